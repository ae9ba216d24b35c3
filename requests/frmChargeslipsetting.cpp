/*
 * Builds the frameless charge slip setting dialog and routes its Proceed action. The constructor
 * draws a banner, a warning icon, the notice and the number box, plus a raised panel that holds
 * the "Proceed" label. It then sends that label's mouse events and the box's key presses through
 * eventFilter. Form_Load runs on each show requested by code and fills the box from the stored
 * number. Proceed passes the text to chargeslips::setNextSlipNumber. It either says why the number
 * was refused, or accepts the dialog and asks the stored-procedure module to show the next slip
 * number.
 */
#include "requests/frmChargeslipsetting.h"

#include "core/modGlobals.h"
#include "core/modStoredProcs.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "requests/ChargeSlips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>

using namespace modGlobals;
using qui::Tw;

namespace {
// The Proceed caption is kNavy at rest and kPurple while pressed; mouse moves switch it between
// the two.
const QColor kNavy = qui::vbColor(0x00800000);
const QColor kPurple = qui::vbColor(0x00800080);
} // namespace

frmChargeslipsetting::frmChargeslipsetting(QWidget* parent) : QDialog(parent)
{
    // No title bar: no caption, no control box.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    qui::setBackColor(this, qui::vbColor(0x80000005));
    setFixedSize(qui::twSize(5400, 3000));

    picBanner = qui::label(this, "picBanner", QStringLiteral("  Charge Slip Setting"), Tw{0, 0, 5400, 600});
    QFont bf(QStringLiteral("Tahoma"));
    bf.setPointSizeF(12);
    bf.setBold(true);
    picBanner->setFont(bf);
    qui::setBackColor(picBanner, qui::rgb(0, 0, 128));
    qui::setForeColor(picBanner, qui::rgb(255, 255, 255));
    picIcon = qui::label(this, "picIcon", QString(), Tw{180, 780, 480, 480});
    // The current style's warning icon, sized to fill the 480-twip label.
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(qui::tw(480), qui::tw(480)));
    lblNotice =
        qui::label(this, "lblNotice", QStringLiteral("Please Check Charge Slip Number Sequence before you click PROCEED button."),
                   Tw{780, 760, 4440, 540});
    lblNotice->setWordWrap(true);
    qui::label(this, "", QStringLiteral("Charge Slip"), Tw{780, 1500, 1300, 330});
    txtChargeslip = qui::textBox(this, "txtChargeslip", Tw{2100, 1440, 2400, 390});
    QFont tf(QStringLiteral("Tahoma"));
    tf.setPointSizeF(11.25);
    txtChargeslip->setFont(tf);

    // A band along the bottom holds the raised Proceed panel; the label inside the panel takes the
    // clicks, and there is no button.
    auto* band = new QFrame(this);
    band->setObjectName("picBand");
    qui::placeTw(band, 0, 2280, 5400, 720);
    qui::setBackColor(band, qui::rgb(212, 208, 200));
    picButton = new QFrame(band);
    picButton->setObjectName("picButton");
    picButton->setFrameShape(QFrame::Panel);
    picButton->setFrameShadow(QFrame::Raised);
    picButton->setLineWidth(2);
    qui::placeTw(picButton, 3720, 120, 1440, 480);
    Label2 = qui::label(picButton, "Label2", QStringLiteral("Proceed"), Tw{30, 30, 1380, 420});
    Label2->setAlignment(Qt::AlignCenter);
    QFont pf(QStringLiteral("Tahoma"));
    pf.setPointSizeF(9.75);
    pf.setBold(true);
    Label2->setFont(pf);
    // Mouse tracking lets moves reach the filter without a button held down; each move then flips
    // the caption colour.
    Label2->setMouseTracking(true);
    Label2->setCursor(Qt::PointingHandCursor);
    // Sets both the colour and m_purple, so the filter's toggle starts from a known state.
    setProceedColor(false);

    // Both filters are installed on the dialog itself, so the label's and the box's events pass
    // through eventFilter before the widgets see them.
    Label2->installEventFilter(this);
    txtChargeslip->installEventFilter(this);
}

void frmChargeslipsetting::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, e.g. restoring after a minimise; only a show
    // requested by code reloads the number, so a restore never overwrites text being typed.
    if (!e->spontaneous())
        qui::guard(this, tr("Open"), [this] { Form_Load(); });
}

void frmChargeslipsetting::Form_Load()
{
    const qdb::RecordSet rs = connection().query(QStringLiteral("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip"));
    // Only the first row is read; an empty table leaves the box as it is, which is empty in a new
    // dialog.
    if (!rs.isEmpty())
        txtChargeslip->setText(rs.text(0, "chargeslip"));
    // The box is neither focused nor selected here: it is the window's only control, and takes the
    // focus as the window is activated, its text whole.
}

bool frmChargeslipsetting::Get_Refnum(const QString& number) { return chargeslips::slipNumberInUse(connection(), number); }

void frmChargeslipsetting::Proceed()
{
    // Each refusal returns before accept(), so the dialog stays open with the typed text for
    // another try.
    switch (chargeslips::setNextSlipNumber(connection(), txtChargeslip->text())) {
    case chargeslips::SlipSetting::NotANumber:
        qui::msgBox(chargeslips::notANumberText(), qui::vbOKOnly | qui::vbInformation, QStringLiteral("Message"));
        return;
    case chargeslips::SlipSetting::InUse:
        qui::msgBox(chargeslips::inUseText(), qui::vbOKOnly | qui::vbInformation, QStringLiteral("Message"));
        return;
    case chargeslips::SlipSetting::Stored: break;
    }
    // The dialog is accepted before ShowNextChargeSlip runs, so the number appears with this
    // dialog already closed.
    accept();
    modStoredProcs::ShowNextChargeSlip();
}

void frmChargeslipsetting::setProceedColor(bool purple)
{
    m_purple = purple;
    qui::setForeColor(Label2, purple ? kPurple : kNavy);
}

bool frmChargeslipsetting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label2) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: setProceedColor(true); return true;
        // Every move flips the colour, so moving over the caption switches it back and forth;
        // returning true keeps the label itself from handling the event.
        case QEvent::MouseMove: setProceedColor(!m_purple); return true;
        case QEvent::MouseButtonRelease:
            // Proceed runs only when the release lands inside the label, so pressing and dragging
            // off cancels it; the colour stays purple either way.
            if (Label2->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                qui::guard(this, tr("Proceed"), [this] { Proceed(); });
            return true;
        default: break;
        }
    }
    // Enter in the box runs the same guarded Proceed as a click, and the key is consumed so it
    // never reaches the dialog's own Enter handling.
    if (watched == txtChargeslip && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            qui::guard(this, tr("Proceed"), [this] { Proceed(); });
            return true;
        }
    }
    // Every other event, Esc included, passes on to QDialog, whose Esc handling rejects the dialog
    // and leaves the counter unchanged.
    return QDialog::eventFilter(watched, event);
}
