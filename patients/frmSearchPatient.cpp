/*
 * Builds the patient search window and lays out its left column and result list in twips on each
 * resize. It reruns the STATION..spKidney_GetPatient query whenever the patient type changes, a
 * key is typed in a search box, Search is clicked or the window is resized. A click or
 * double-click on a row goes to rowCheck. rowCheck marks the row for the marker delegate, enables
 * the procedure links and checks the numbers through gobjPatientSearch, setting gstrRoomClassID on
 * success. A timer swaps the header picture, and hovering a link recolours the links and moves the
 * arrow picture beside it.
 */
#include "patients/frmSearchPatient.h"

#include "core/modGlobals.h"
#include "patients/WalkInRules.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

using namespace modGlobals;
using qui::Tw;

namespace {

// Paints the marker column: ">" on the marked row.
class MarkerDelegate : public QStyledItemDelegate {
public:
    // The window is kept so the marker text is asked for at paint time; the marker follows
    // m_marked without any change to the model.
    MarkerDelegate(const frmSearchPatient* w, QObject* parent) : QStyledItemDelegate(parent), m_w(w) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The cell's model text is replaced, so column 0 shows only the marker; HasDisplay makes
        // the style draw that text even when the model held none.
        option->text = m_w->markerText(index.row());
        option->features |= QStyleOptionViewItem::HasDisplay;
    }

private:
    const frmSearchPatient* m_w;
};

// Width of the left column (header, patient type, search panel) in twips; the list starts 100
// twips to its right.
const int kHeaderWidthTw = 3600;
const int kHeaderHeightTw = 900;

} // namespace

frmSearchPatient::frmSearchPatient(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Patient List"));
    resize(qui::twSize(8550, 6285));

    fraHeader = qui::frame(this, "fraHeader", QString());
    imgBlink = qui::label(fraHeader, "imgBlink", QString(), Tw{120, 240, 480, 480});
    QLabel* title = qui::label(fraHeader, "lblTitle", QStringLiteral("Patient Searching"), Tw{660, 300, 2280, 360});
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 1);
    title->setFont(tf);
    QLabel* picture = qui::label(fraHeader, "imgHeader", QString(), Tw{3060, 270, 420, 420});
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(qui::tw(420)));

    fraPatientType = qui::frame(this, "fraPatientType", QString());
    qui::label(fraPatientType, "", QStringLiteral("Patient Type"), Tw{120, 120, 2000, 255});
    optPatientType[0] =
        qui::optionButton(fraPatientType, "optPatientType_0", QStringLiteral("In Patient"), Tw{120, 450, 1500, 285});
    optPatientType[1] =
        qui::optionButton(fraPatientType, "optPatientType_1", QStringLiteral("Out Patient"), Tw{1800, 450, 1600, 285});
    optPatientType[0]->setChecked(true);

    picPanel = new QWidget(this);
    picPanel->setObjectName("picPanel");
    qui::setBackColor(picPanel, qui::rgb(255, 255, 255));
    qui::label(picPanel, "", QStringLiteral("Search Category"), Tw{120, 120, 3000, 255});
    const char* boxNames[3] = {"txtSearch_0", "txtSearch_1", "txtSearch_2"};
    const QString captions[3] = {QStringLiteral("Enter Lastname :"), QStringLiteral("Enter Hospital Number :"),
                                 QStringLiteral("Enter Admission Number :")};
    // Each caption-and-box pair sits 660 twips below the previous one: the third box is at 750 +
    // 2*660 = 2070, above the Search button at 2520.
    for (int i = 0; i < 3; ++i) {
        qui::label(picPanel, "", captions[i], Tw{120, 480 + i * 660, 3300, 255});
        txtSearch[i] = qui::textBox(picPanel, boxNames[i], Tw{120, 750 + i * 660, 3300, 315});
        txtSearch[i]->installEventFilter(this);
    }
    cmdSearch = qui::button(picPanel, "cmdSearch", QStringLiteral("&Search"), Tw{2160, 2520, 1260, 435});
    qui::label(picPanel, "", QStringLiteral("Clinical Procedures"), Tw{120, 3120, 3000, 255});

    // Three labels under the link panel, past the panel's left edge: practically hidden.
    const char* procNames[3] = {"lblProcedures_0", "lblProcedures_1", "lblProcedures_2"};
    const char* linkNames[3] = {"Label7_0", "Label7_1", "Label7_2"};
    const QString links[3] = {QStringLiteral("Send Requests / Post charges"), QStringLiteral("View Clinical Results"),
                              QStringLiteral("Clinical Summary")};
    for (int i = 0; i < 3; ++i) {
        lblProcedures[i] = qui::label(picPanel, procNames[i], links[i], Tw{-2080, 3420 + i * 540, 2200, 255});
        lblProcedures[i]->setMouseTracking(true);
        lblProcedures[i]->installEventFilter(this);
    }
    Frame3 = new QWidget(picPanel);
    Frame3->setObjectName("Frame3");
    // Frame3 holds the visible links; its own mouse events reset the hover colours when the
    // pointer is on the frame but not on a link.
    qui::placeTw(Frame3, 120, 3420, 3300, 1800);
    qui::setBackColor(Frame3, qui::rgb(255, 255, 255));
    Frame3->setMouseTracking(true);
    Frame3->installEventFilter(this);
    for (int i = 0; i < 3; ++i) {
        Label7[i] = qui::label(Frame3, linkNames[i], links[i], Tw{120, 240 + i * 540, 2200, 480});
        Label7[i]->setWordWrap(true);
        Label7[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label7[i]->setMouseTracking(true);
        Label7[i]->installEventFilter(this);
    }
    Image2 = qui::label(Frame3, "Image2", QString(), Tw{2340, 240, 780, 255});
    Image2->setPixmap(style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(qui::tw(255)));
    Image2->hide();

    MSHFlexList = qui::grid(this, "MSHFlexList");
    MSHFlexList->setContextMenuPolicy(Qt::NoContextMenu); // a right click shows nothing
    MSHFlexList->setItemDelegateForColumn(0, new MarkerDelegate(this, MSHFlexList));
    for (QLineEdit* box : txtSearch)
        qui::linkSearchBox(box, MSHFlexList); // Down arrow: into the list

    tmrBlink = new QTimer(this);
    tmrBlink->setObjectName("tmrBlink");
    tmrBlink->setInterval(500);
    // Each timeout flips the header picture, so it blinks every 500 ms for as long as the window
    // lives.
    connect(tmrBlink, &QTimer::timeout, this, &frmSearchPatient::tmrBlink_Timer);

    qui::onClick(cmdSearch, this, &frmSearchPatient::SearchPatients);
    for (QRadioButton* o : optPatientType)
        qui::connectGuarded(o, &QRadioButton::clicked, this, tr("Search"), &frmSearchPatient::SearchPatients);
    qui::connectGuarded(MSHFlexList, &qui::ListGrid::cellClicked, this, tr("Choose"), &frmSearchPatient::MSHFlexList_Click);
    qui::connectGuarded(MSHFlexList, &qui::ListGrid::activated, this, tr("Choose"), &frmSearchPatient::MSHFlexList_DblClick);

    Form_Load();
}

void frmSearchPatient::Form_Load()
{
    // Restored, it stands in the middle of the screen; it opens maximised.
    if (QScreen* sc = screen())
        move(sc->availableGeometry().center() - rect().center());
    setWindowState(windowState() | Qt::WindowMaximized);
    // The m_images index matches m_blink, so image 0 shows now and the timer's first tick shows
    // image 1.
    m_images[0] = style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(qui::tw(480));
    m_images[1] = style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(qui::tw(480));
    imgBlink->setPixmap(m_images[0]);
    linksBlue();
    // The links stay disabled until a row has been checked; rowCheck enables them.
    Frame3->setEnabled(false);
    for (QLabel* l : lblProcedures)
        l->setEnabled(false);
    tmrBlink->start();
    qui::focusOnShow(this, txtSearch[0]);
}

void frmSearchPatient::linksBlue()
{
    for (QLabel* l : Label7)
        qui::setForeColor(l, qui::rgb(0, 0, 255));
}

void frmSearchPatient::tmrBlink_Timer()
{
    m_blink = 1 - m_blink; // the second image first
    imgBlink->setPixmap(m_images[m_blink]);
}

void frmSearchPatient::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    qui::guard(this, tr("Search"), [this] { Form_Resize(); });
}

void frmSearchPatient::Form_Resize()
{
    // Sizes are in twips at 15 per pixel: a 1200-pixel-wide window gives innerW 18000, so the list
    // starts at 3700 and is 14300 wide.
    const int innerW = width() * 15;
    const int innerH = height() * 15;
    qui::placeTw(fraHeader, 20, 0, kHeaderWidthTw, kHeaderHeightTw);
    qui::placeTw(fraPatientType, 20, kHeaderHeightTw, kHeaderWidthTw, kHeaderHeightTw);
    qui::placeTw(picPanel, 20, 2 * kHeaderHeightTw, kHeaderWidthTw, innerH);
    const int listLeft = kHeaderWidthTw + 100;
    // std::max keeps the width at zero when the window is narrower than the left column.
    qui::placeTw(MSHFlexList, listLeft, 0, std::max(0, innerW - listLeft), innerH);
    // Every resize, including the one from opening maximised, reruns the database search with the
    // current texts.
    SearchPatients();
}

void frmSearchPatient::SearchPatients()
{
    MSHFlexList->setEnabled(true);
    // Painting is paused while headers, widths and rows are replaced, and resumed at the end.
    MSHFlexList->setUpdatesEnabled(false);
    // Clearing the mark means no row shows ">" in the new results until one is clicked.
    m_marked = -1;
    MSHFlexList->keepHeaders({QStringLiteral("  "), QStringLiteral("Hospital #"), QStringLiteral("ADM. Num."),
                              QStringLiteral(" Patient Name"), QStringLiteral("Admission Date"), QStringLiteral("Billing Date")});
    // Column widths are worked out from the list's current width in twips, so they follow each
    // resize.
    MSHFlexList->setColumnWidthsTw(walkin::searchColumnWidths(MSHFlexList->width() * 15));
    const QString kind = optPatientType[0]->isChecked() ? QStringLiteral("A") : QStringLiteral("O");
    // The kind and all three box texts are sent together; any box may be empty, and the procedure
    // decides how they combine.
    qdb::RecordSet rs = modGlobals::connection().call("STATION..spKidney_GetPatient",
                                                      {kind, txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text()});
    const bool none = rs.isEmpty();
    MSHFlexList->bind(std::move(rs), true);
    // A result with no rows leaves the list disabled, so its empty row takes no clicks until a
    // later search finds patients.
    if (none)
        MSHFlexList->setEnabled(false);
    MSHFlexList->setUpdatesEnabled(true);
}

QString frmSearchPatient::markerText(int row) const { return row == m_marked ? QStringLiteral(">") : QString(); }

void frmSearchPatient::txtSearch_GotFocus(int index)
{
    // For index 0 every box is cleared, including itself; for 1 or 2 the test skips the box being
    // entered, e.g. index 2 clears boxes 0 and 1.
    for (int i = 0; i < 3; ++i)
        if (index == 0 || i != index)
            txtSearch[i]->clear();
}

void frmSearchPatient::rowCheck()
{
    // Column 1 holds the hospital number and column 2 the admission number, matching the headers
    // SearchPatients sets.
    const QString hosp = MSHFlexList->currentText(1);
    const QString adm = MSHFlexList->currentText(2);
    // The links are enabled before the check, so they stay enabled even when the check finds
    // nothing.
    Frame3->setEnabled(true);
    for (QLabel* l : lblProcedures)
        l->setEnabled(true);
    // Repainting the viewport makes the delegate draw ">" on the new row and drop it from the old
    // one.
    m_marked = MSHFlexList->currentRowIndex();
    MSHFlexList->viewport()->update();
    gobjPatientSearch->ValidatePatient(hosp.trimmed()); // its answer decides nothing here
    bool found = false;
    if (optPatientType[0]->isChecked()) {
        // An in-patient needs an admission under that number; the room class comes from that
        // admission's room.
        found = gobjPatientSearch->ValidateAdmission(adm);
        if (found)
            gstrRoomClassID = gobjPatientSearch->Admission().Room().RoomClassID;
    } else {
        // An out-patient is checked by admission and hospital number together, and in this branch
        // always gets room class "A".
        found = gobjPatientSearch->PatientClass().clsOutPatient().OpenOutPatient(adm, hosp);
        if (found)
            gstrRoomClassID = QStringLiteral("A");
    }
    // When either check fails the message is shown and gstrRoomClassID keeps its previous value.
    if (!found)
        qui::msgBox(this, QStringLiteral("No Records Found!"), qui::vbOKOnly);
}

void frmSearchPatient::MSHFlexList_Click()
{
    if (MSHFlexList->isEmptyList())
        return; // the empty row names no patient
    rowCheck();
}

void frmSearchPatient::MSHFlexList_DblClick()
{
    if (MSHFlexList->isEmptyList())
        return;
    // Column 5 is the billing date; closedBillRefused decides from it and whether Out Patient is
    // chosen, and a refusal returns before the row is marked.
    if (walkin::closedBillRefused(optPatientType[1]->isChecked(), MSHFlexList->currentText(5))) {
        qui::msgBox(this, walkin::closedBillText(), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Closed Bill"));
        return;
    }
    rowCheck();
}

bool frmSearchPatient::eventFilter(QObject* watched, QEvent* e)
{
    // Search boxes are handled first; returning false lets the box still take the focus change or
    // the key.
    for (int i = 0; i < 3; ++i) {
        if (watched != txtSearch[i])
            continue;
        if (qui::focusMovedIn(txtSearch[i], e)) {
            txtSearch_GotFocus(i);
        } else if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->text().isEmpty() &&
                   static_cast<QKeyEvent*>(e)->key() != Qt::Key_Tab && static_cast<QKeyEvent*>(e)->key() != Qt::Key_Backtab) {
            // The search runs with the texts as they stand before the key is added.
            qui::guard(this, tr("Search"), [this] { SearchPatients(); });
        }
        return false;
    }
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
        for (int i = 0; i < 3; ++i) {
            if (watched == Label7[i]) {
                linksBlue();
                // Every link is reset to blue first, so only the one under the pointer is red.
                qui::setForeColor(Label7[i], qui::rgb(255, 0, 0));
                // These tops are 240 + i*540, the link rows set in the constructor, so the arrow
                // lines up with the hovered link.
                const int tops[3] = {240, 780, 1320};
                qui::placeTw(Image2, 2340, tops[i], 780, 255);
                Image2->show();
                return false;
            }
            if (watched == lblProcedures[i]) {
                for (int j = 0; j < 3; ++j) {
                    QFont f = lblProcedures[j]->font();
                    // Only the hovered procedure label is underlined; the other two lose theirs.
                    f.setUnderline(j == i);
                    lblProcedures[j]->setFont(f);
                }
                return false;
            }
        }
        // Reached only when the pointer is on Frame3 itself, beside or between the links: the red
        // link and the arrow are cleared.
        if (watched == Frame3) {
            linksBlue();
            Image2->hide();
        }
    }
    return false;
}
