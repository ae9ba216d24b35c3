/*
 * Builds a frameless, fixed-size window that searches transactions through a stored procedure,
 * lists them with a colour and a processed or unprocessed picture on each row, and prints the
 * current row's request form. The constructor lays out the controls and wires the search box, the
 * two toolbar buttons and the list's activation. It then loads the list once under a guard, so a
 * failure is reported instead of thrown. ShowList fills the grid and sets m_marker, which
 * Label2_Click reads to decide whether printing may go ahead. A printed report then marks the
 * transaction, and the event filter routes character keys in the list and left clicks on the Print
 * label into that same Label2_Click.
 */
#include "requests/frmTransaction.h"

#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "requests/RequestForm.h"
#include "requests/SlipSearchPictures.h"
#include "requests/SlipSearchRules.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

using qui::Tw;
using namespace modGlobals;

namespace {

const QColor kNavy = qui::vbColor(0x00800000);
const QColor kPurple = qui::vbColor(0x00800080);

} // namespace

frmTransaction::frmTransaction(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QString());
    setFixedSize(qui::twSize(11040, 7380));
    setAttribute(Qt::WA_DeleteOnClose);
    qui::setBackColor(this, qui::vbColor(0x80000005));

    // Must be filled before legend() and before any row is drawn: the row look and the legend both
    // index this list, with 0 for unprocessed and 1 for processed.
    ImageList1 = {slipsearch::pictures::unprocessed(), slipsearch::pictures::processed()};

    lblSearch = qui::label(this, "lblSearch", QStringLiteral("Search Patient"), Tw{60, 195, 1530, 255});
    lblSearch->setFont(qui::designFont(QStringLiteral("Arial"), 9, true));
    qui::setForeColor(lblSearch, kNavy);
    txtTextSearch = qui::textBox(this, "txtTextSearch", Tw{1620, 135, 4455, 345});
    txtTextSearch->setFont(qui::designFont(QStringLiteral("MS Sans Serif"), 9.75, false));
    qui::installUpperCase(txtTextSearch);
    tlbbtnSearch = qui::toolButton(this, "tlbbtnSearch", QStringLiteral("Search Patient"), Tw{6150, 60, 495, 480});
    tlbbtnSearch->setIcon(slipsearch::pictures::search());
    tlbbtnSearch->setIconSize(QSize(24, 24));
    tlbbtnSearch->setAutoRaise(true);
    ToolbarButton2 = qui::toolButton(this, "ToolbarButton2", QStringLiteral("Close"), Tw{10620, 60, 330, 330});
    ToolbarButton2->setIcon(slipsearch::pictures::close());
    ToolbarButton2->setIconSize(QSize(14, 14));
    ToolbarButton2->setAutoRaise(true);

    fraList = qui::frame(this, "fraList", QString(), Tw{120, 600, 10800, 5400});
    qui::setBackColor(fraList, Qt::white);
    grdList = qui::grid(fraList, "grdList", Tw{60, 60, 10680, 5280});
    grdList->setIconSize(QSize(12, 12));
    qui::linkSearchBox(txtTextSearch, grdList);
    // Sends the list's key presses through eventFilter, where character keys print.
    grdList->installEventFilter(this);
    // Each row's colours come from its reference cell and apply from column 1 on; its picture goes
    // in column 0. markerPicture is 1-based, so a result of 1 picks ImageList1[0]; a result of 0
    // gives index -1, and QList::value then returns an empty pixmap.
    grdList->setRowLook([this](int row) {
        const slipsearch::RowColors c = slipsearch::rowColors(grdList->text(row, kReferenceColumn));
        qui::ListGrid::RowLook look;
        look.back = c.back;
        look.fore = c.fore;
        look.fromColumn = 1;
        look.picture = ImageList1.value(slipsearch::markerPicture(grdList->text(row, kPrintedColumn)) - 1);
        look.pictureColumn = 0;
        return look;
    });

    // Runs after ImageList1 is set, because the legend copies its two pictures.
    legend();

    imgHint = qui::label(this, "imgHint", QString(), Tw{120, 6900, 270, 270});
    imgHint->setPixmap(slipsearch::pictures::hint());
    lblHint =
        qui::label(this, "lblHint", QStringLiteral("Double-click on the patient you want to process."), Tw{450, 6930, 5000, 255});
    lblHint->setFont(qui::designFont(QStringLiteral("Arial"), 9, true));
    qui::setForeColor(lblHint, kNavy);

    // The picture and Label2 share one rectangle; Label2 paints no background of its own, so the
    // picture shows behind its text as a button face.
    const Tw face{8340, 6690, 2580, 555};
    imgButton = qui::label(this, "imgButton", QString(), face);
    imgButton->setPixmap(slipsearch::pictures::buttonFace(qui::twSize(face.width, face.height)));
    Label2 = qui::label(this, "Label2", QStringLiteral("Print Request Form"), face);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(qui::designFont(QStringLiteral("Tahoma"), 9.75, true));
    qui::setForeColor(Label2, kNavy);
    Label2->setAutoFillBackground(false);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setMouseTracking(true);
    // The filter gives the label its press and hover colours and turns a left click on it into a
    // print.
    Label2->installEventFilter(this);

    qui::connectGuarded(txtTextSearch, &QLineEdit::returnPressed, this, tr("Search"), &frmTransaction::ShowList);
    qui::onClick(tlbbtnSearch, this, &frmTransaction::tlbbtnSearch_Click);
    qui::onClick(ToolbarButton2, this, &frmTransaction::ToolbarButton2_Click);
    // Double-clicking or otherwise activating a row prints, under the same guard caption as the
    // label click.
    qui::connectGuarded(grdList, &qui::ListGrid::activated, this, tr("Print Request Form"), &frmTransaction::Label2_Click);

    // The load lists today's transactions; a failure is told and leaves the list empty.
    qui::guard(this, tr("List the transactions"), [this] { Form_Load(); });
}

void frmTransaction::legend()
{
    auto text = [this](const QString& caption, const Tw& at) {
        QLabel* l = qui::label(this, "", caption, at);
        l->setFont(qui::designFont(QStringLiteral("Arial"), 8, true));
        qui::setForeColor(l, kNavy);
        return l;
    };
    // Draws a framed, filled box whose colour matches the row colour it explains.
    auto swatch = [this](const char* name, quint32 colour, const Tw& at) {
        QLabel* s = qui::label(this, name, QString(), at);
        qui::setBackColor(s, qui::vbColor(colour));
        s->setFrameShape(QFrame::Box);
        return s;
    };
    auto picture = [this](const char* name, const QPixmap& pm, const Tw& at) {
        QLabel* p = qui::label(this, name, QString(), at);
        p->setPixmap(pm);
        p->setAlignment(Qt::AlignCenter);
        return p;
    };
    const int top = 6105;
    text(QStringLiteral("LEGEND :"), Tw{120, top, 900, 255});
    swatch("shpCash", 0x00C0C0FF, Tw{1080, top, 375, 225});
    text(QStringLiteral("- Cash Patient"), Tw{1500, top, 1400, 255});
    swatch("shpOutPatient", 0x00FFC0C0, Tw{2940, top, 375, 225});
    text(QStringLiteral("- Out Patient"), Tw{3360, top, 1400, 255});
    // The legend pictures are offset 15 twips upward so they line up with the text beside them.
    picture("imgProcessed", ImageList1.value(1), Tw{4800, top - 15, 255, 255});
    text(QStringLiteral("- Processed"), Tw{5100, top, 1300, 255});
    picture("imgUnProcessed", ImageList1.value(0), Tw{6420, top - 15, 255, 255});
    text(QStringLiteral("- UnProcessed"), Tw{6720, top, 1400, 255});
}

void frmTransaction::Form_Load()
{
    // Focus goes to the search box once the window shows. The first search runs with the box still
    // empty.
    qui::focusOnShow(this, txtTextSearch);
    ShowList();
}

void frmTransaction::ShowList()
{
    // The first argument is always "PA", and the second is the search box text exactly as typed.
    qdb::RecordSet rs = modGlobals::connection().call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"),
                                                      {QStringLiteral("PA"), txtTextSearch->text()});
    // The marker is set before the empty check, so a search that finds nothing still updates it,
    // even though the grid keeps its old rows.
    m_marker = slipsearch::markerAfterSearch(!rs.isEmpty());
    if (rs.isEmpty()) {
        qui::msgBox(QStringLiteral("No Patient Found."), qui::vbOKOnly | qui::vbInformation, QStringLiteral("Message"));
        return;
    }
    grdList->bind(std::move(rs), true);
    // Nine widths are set; the second and eighth columns get zero width.
    grdList->setColumnWidthsTw({250, 0, 1000, 1000, 2500, 800, 2500, 0, 1000});
}

void frmTransaction::Label2_Click()
{
    // The hospital number and reference are read from the current row before the check, so a print
    // always uses the row selected at that moment.
    const QString hospNum = grdList->currentText(kHospNumColumn);
    const QString reference = grdList->currentText(kReferenceColumn);
    // decidePrint chooses between the two refusals and a print, using the hospital number and the
    // marker that the last search left.
    switch (slipsearch::decidePrint(hospNum, m_marker)) {
    case slipsearch::PrintStep::NoPatient:
        qui::msgBox(QStringLiteral("No Patient Found."), qui::vbOKOnly | qui::vbInformation, QStringLiteral("Message Alert"));
        return;
    case slipsearch::PrintStep::SelectPatient:
        qui::msgBox(QStringLiteral("Can't Print Request Form. Please Select Patient."), qui::vbOKOnly | qui::vbInformation,
                    QStringLiteral("Message"));
        return;
    case slipsearch::PrintStep::Print: break;
    }
    // Report parameters in order: revenue ID, hospital number, reference and the current user's
    // name, which is empty when no user object exists.
    modMain::OpenReport(modMain::ReportPath(QStringLiteral("RequestForm.rpt")), QStringLiteral("Clinical_Area"),
                        {gstrRevenueID, hospNum, reference, gobjCurrentUser ? gobjCurrentUser->employeename() : QString()});
    // Only a print marks the transaction: a viewer closed without printing leaves it as it was. The
    // row's marker changes with the next search.
    if (modMain::ShowReport(false, QStringLiteral("Request Form"), false))
        requestform::markPrinted(modGlobals::connection(), hospNum, reference);
}

bool frmTransaction::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdList && e->type() == QEvent::KeyPress) {
        // Any key that yields a character prints (Enter and Esc included); moving keys, Tab and Delete
        // do what they do in any list.
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab and Delete can carry text, so they are excluded by key below. Return, Enter and
        // Escape count as characters even when their text is empty.
        const bool character =
            !k->text().isEmpty() || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape;
        if (character && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab && k->key() != Qt::Key_Delete) {
            qui::guard(this, tr("Print Request Form"), [this] { Label2_Click(); });
            // Returning true consumes the key, so the list does not also act on it.
            return true;
        }
        return false;
    }
    if (watched == Label2) {
        switch (e->type()) {
        // Returning false lets the label still receive the press.
        case QEvent::MouseButtonPress: qui::setForeColor(Label2, kPurple); return false;
        case QEvent::MouseMove:
            // Each mouse move flips the colour by reading the current text colour: navy becomes
            // purple, and anything else becomes navy.
            qui::setForeColor(Label2, Label2->palette().color(QPalette::WindowText) == kNavy ? kPurple : kNavy);
            return false;
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            // A print happens only when the left button is released inside the label, so pressing
            // and dragging off the label does not print.
            if (m->button() == Qt::LeftButton && Label2->rect().contains(m->position().toPoint()))
                qui::guard(this, tr("Print Request Form"), [this] { Label2_Click(); });
            return false;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, e);
}
