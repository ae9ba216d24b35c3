/*
 * Implements the request entry window shared by the in-patient (frmRequest) and out-patient
 * (frmOutRequest) forms; a Kind record sets the title, size, log texts, captions and reader column
 * width of each. The constructor lays out four bands (patient, hospital, the exams grid, and
 * totals with buttons) and connects the timers, check boxes and grid. Form_Load fills the header
 * through requestrules, sets up the grid, loads the nurse's lines or blanks, asks for the CDF
 * figures, logs the opening and starts the surcharge timer. The Lookup functions fill a line.
 * Stat, holiday and mark-up repricing reads the grid into PriceRow lists, changes a copy through
 * the pricing functions and writes back only what differs.
 */
#include "requests/frmRequestEntry.h"

#include "core/DoctorCode.h"

#include "platform/components/CodeSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "requests/PriceFacts.h"

#include "core/Openers.h"
#include "core/frmMainMenu.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modStoredProcs.h"
#include "patients/clsCashPatientSearch.h"
#include "platform/agent/Character.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Focus.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Reason.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypingLimit.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <utility>

using namespace modGlobals;
using qui::Tw;

namespace {
// Fifteen grid columns, 0 to 14; the width and heading lists in Initialize_TableInput each hold
// this many entries.
constexpr int kCols = 15;
}

const RequestEntryWindow::Kind& RequestEntryWindow::inPatientKind()
{
    // A function-local static, so the reference m_kind holds stays valid for every window; the
    // in-patient design is 11355 by 7830 twips.
    static const Kind k{requestrates::Kind::InPatient,
                        "Request Entry",
                        11355,
                        7830,
                        "Open Request Entry Form; ",
                        "Exit Request Entry Form; ",
                        "Dept. Codes:  PA - Pulmonary   RU-Pulmo Supplies; TM-Pulmo Meds",
                        "Reader's Name",
                        "Fee",
                        10,
                        false};
    return k;
}

const RequestEntryWindow::Kind& RequestEntryWindow::outPatientKind()
{
    // Differs from the in-patient kind in its size, texts, a reader column width of 0 and the
    // tooltip-coloured cells.
    static const Kind k{requestrates::Kind::OutPatient,
                        "OutPatient Request Entry",
                        11250,
                        7980,
                        "Open Out-Patient Request Entry Form; ",
                        "Exit Out-Patient Request Entry Form; ",
                        "Dept. Codes:  PA - Pulmonary  RU-Pulmo Supplies; TM-Pulmo Meds",
                        "Reader` Name",
                        "Reader Fee",
                        0,
                        true};
    return k;
}

RequestEntryWindow::RequestEntryWindow(const Kind& kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setAttribute(Qt::WA_DeleteOnClose); // each opening starts from a fresh window
    // Fixed single border, no minimise, maximise or close box: only its own buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString::fromLatin1(kind.title));
    // The design's size includes the title bar and borders (about 405 and 120 twips).
    setFixedSize(qui::twSize(kind.widthTw - 120, kind.heightTw - 405));
    const bool in = isInPatient();
    // Frames are the design width less 360 twips, e.g. 10995 for the in-patient window, and start
    // 120 twips from the left.
    const int w = kind.widthTw - 360;

    // 1. Patient's Information
    fraPatient = qui::frame(this, "fraPatient", QStringLiteral("Patient's Information"), Tw{120, 30, w, 1200});
    // Lays out one row of three caption and box pairs at x 120, 4800 and 7800 twips; the captions
    // sit 30 twips below the boxes' top to line up the text, and the new boxes are returned
    // through the pointer arguments.
    auto row3 = [&](QWidget* parent, int y, const char* l1, const char* n1, const char* l2, const char* n2, const char* l3,
                    const char* n3, QLineEdit** b1, QLineEdit** b2, QLineEdit** b3) {
        qui::label(parent, "", QString::fromLatin1(l1), Tw{120, y + 30, 1200, 255});
        *b1 = qui::textBox(parent, n1, Tw{1320, y, 3300, 285});
        qui::label(parent, "", QString::fromLatin1(l2), Tw{4800, y + 30, 1000, 255});
        *b2 = qui::textBox(parent, n2, Tw{5820, y, 1800, 285});
        qui::label(parent, "", QString::fromLatin1(l3), Tw{7800, y + 30, 1000, 255});
        *b3 = qui::textBox(parent, n3, Tw{8820, y, 1800, 285});
    };
    row3(fraPatient, 240, "Family Name ", "txtLname", "Birth Date", "txtBdate", "Age", "txtAge", &txtLname, &txtBdate, &txtAge);
    row3(fraPatient, 540, "Given Name  ", "txtFname", "Height", "txtHeight", "Weight", "txtWeight", &txtFname, &txtHeight,
         &txtWeight);
    row3(fraPatient, 840, "Middle Name ", "txtMname", "Sex", "txtSex", "Blood Type", "txtBloodType", &txtMname, &txtSex,
         &txtBloodType);

    // 2. Hospital Information
    fraHospital = qui::frame(this, "fraHospital", QStringLiteral("Hospital Information"), Tw{120, 1260, w, 1200});
    qui::label(fraHospital, "", QStringLiteral("Hospital No."), Tw{120, 270, 1200, 255});
    txtHospNum = qui::textBox(fraHospital, "txtHospNum", Tw{1320, 240, 1800, 285});
    qui::limitTyping(txtHospNum, 15);
    qui::label(fraHospital, "", QStringLiteral("Admission No."), Tw{3300, 270, 1320, 255});
    txtIdNum = qui::textBox(fraHospital, "txtIdNum", Tw{4620, 240, 1680, 285});
    qui::limitTyping(txtIdNum, 20);
    qui::label(fraHospital, "", QStringLiteral("Admission Date"), Tw{6420, 270, 1500, 255});
    txtAdmDate = qui::textBox(fraHospital, "txtAdmDate", Tw{7950, 240, 2670, 285});
    qui::label(fraHospital, "", QStringLiteral("Room No."), Tw{120, 570, 1200, 255});
    txtRoom = qui::textBox(fraHospital, "txtRoom", Tw{1320, 540, 1800, 285});
    lblOrNum = qui::label(fraHospital, "lblOrNum", QStringLiteral("OR No."), Tw{3300, 570, 1320, 255});
    txtOrNo = qui::textBox(fraHospital, "txtOrNo", Tw{4620, 540, 1680, 285});
    lblAmount = qui::label(fraHospital, "lblAmount", QStringLiteral("Amount"), Tw{6480, 570, 1300, 255});
    txtAmount = qui::textBox(fraHospital, "txtAmount", Tw{7800, 540, 1800, 285});
    qui::label(fraHospital, "", QStringLiteral("Doctor"), Tw{120, 870, 1200, 255});
    txtDoctorID = qui::textBox(fraHospital, "txtDoctorID", Tw{1320, 840, 1200, 285});
    cmdDoctor = qui::button(fraHospital, "cmdDoctor", QStringLiteral("..."), Tw{2550, 840, 375, 285});
    // Both kinds share the hospital frame but lay out its second and third rows differently:
    // in-patients show Company where OR No. and Amount stand and hide those two; out-patients show
    // OR No. and Amount disabled and put Company after the doctor.
    if (in) {
        qui::label(fraHospital, "", QStringLiteral("Company"), Tw{3300, 570, 1320, 255});
        txtCompany = qui::textBox(fraHospital, "txtCompany", Tw{4620, 540, 6000, 285});
        txtCompany->setEnabled(false);
        txtCompany->setReadOnly(true);
        txtDoctor = qui::textBox(fraHospital, "txtDoctor", Tw{2970, 840, 7650, 285});
        for (QWidget* c : {static_cast<QWidget*>(lblOrNum), static_cast<QWidget*>(txtOrNo), static_cast<QWidget*>(lblAmount),
                           static_cast<QWidget*>(txtAmount)})
            c->setVisible(false);
    } else {
        txtDoctor = qui::textBox(fraHospital, "txtDoctor", Tw{2970, 840, 4200, 285});
        qui::label(fraHospital, "", QStringLiteral("Company"), Tw{7320, 870, 900, 255});
        txtCompany = qui::textBox(fraHospital, "txtCompany", Tw{8220, 840, 2400, 285});
        txtOrNo->setEnabled(false);
        txtAmount->setEnabled(false);
    }
    // OR No. and Amount are read-only in both kinds, whatever their visibility.
    txtOrNo->setReadOnly(true);
    txtAmount->setReadOnly(true);
    txtDoctor->setEnabled(false);
    // Every header box is read-only except the doctor ID and the out-patient company box, which
    // are left editable.
    for (QLineEdit* b : {txtLname, txtFname, txtMname, txtBdate, txtHeight, txtSex, txtAge, txtWeight, txtBloodType, txtHospNum,
                         txtIdNum, txtAdmDate, txtRoom})
        b->setReadOnly(true);

    // 3. Exams Requested
    const int examsH = kind.heightTw - 405 - 2520 - 1020;
    fraExams = qui::frame(this, "fraExams", QStringLiteral("Exams Requested"), Tw{120, 2490, w, examsH});
    cmdPrecaution = qui::button(fraExams, "cmdPrecaution", QStringLiteral("Pr&ecaution"), Tw{120, 210, 1500, 345});
    lblWexmora = qui::label(fraExams, "lblWexmora", QStringLiteral("WEXMORA PATIENT"), Tw{1740, 250, 3000, 285});
    QFont banner = lblWexmora->font();
    banner.setBold(true);
    lblWexmora->setFont(banner);
    qui::setForeColor(lblWexmora, qui::rgb(192, 0, 0));
    lblWexmora->setVisible(false);
    cmdCDF = qui::button(fraExams, "cmdCDF", QStringLiteral("&View Patient's CDF"), Tw{4860, 210, 2200, 345});
    cmdCDF->setVisible(false);
    // Placed at the frame's right edge here, then moved to a fixed x of 9480 further down.
    chkStatFee = qui::checkBox(fraExams, "chkStatFee", QStringLiteral("Mark-up Fee"), Tw{w - 1900, 240, 1700, 285});
    chkStatFee->setVisible(false);
    // The grid takes the frame less the 600 twips above it and 420 for the row of labels and boxes
    // below it, e.g. 3885 - 1020 = 2865 twips for in-patients.
    const int gridH = examsH - 600 - 420;
    grdInput = new qui::EntryGrid(fraExams);
    grdInput->setObjectName(QStringLiteral("grdInput"));
    grdInput->setGeometry(qui::twRect(120, 600, w - 240, gridH));
    // The picker lies over the grid inside the exams frame, at slightly different places for each
    // kind, and stays hidden until Mark-up Fee is ticked.
    pctMarkup = new QWidget(fraExams);
    pctMarkup->setObjectName(QStringLiteral("pctMarkup"));
    // The mark-up picker: a title strip with its close button over the list of mark-ups.
    pctMarkup->setGeometry(in ? qui::twRect(4440, 990, 3375, 2385) : qui::twRect(4200, 960, 3375, 2385));
    pctMarkup->setAutoFillBackground(true);
    pctMarkup->setVisible(false);
    // The picker's title strip; ToolbarButton1 on it hides the picker without changing any price.
    Image2 = qui::label(pctMarkup, "Image2", QStringLiteral("Mark-up Fee"), Tw{0, 0, 3375, 360});
    Image2->setAutoFillBackground(true);
    qui::setBackColor(Image2, qui::rgb(0, 0, 128));
    qui::setForeColor(Image2, qui::rgb(255, 255, 255));
    ToolbarButton1 = qui::toolButton(pctMarkup, "ToolbarButton1", QStringLiteral("Close"), Tw{3030, 60, 255, 255});
    ToolbarButton1->setText(QStringLiteral("x"));
    grdMarkup = qui::grid(pctMarkup, "grdMarkup", Tw{30, 420, 3285, 1875});
    // Replaces the earlier position, at y 240 for in-patients and 120 for out-patients; only the
    // top-left is taken, so the 1700 by 285 size stays.
    chkStatFee->move(qui::twRect(9480, in ? 240 : 120, 1575, 375).topLeft());
    qui::label(fraExams, "", QStringLiteral("F3 - Delete Line"), Tw{120, 600 + gridH + 90, 2000, 255});
    // Stat and Holiday sit on the line below the grid, toward the frame's right.
    chkStat = qui::checkBox(fraExams, "chkStat", QStringLiteral("&Stat"), Tw{w - 4800, 600 + gridH + 60, 900, 285});
    chkHoliday = qui::checkBox(fraExams, "chkHoliday", QStringLiteral("&Holiday/Sunday/After 5 P.M."),
                               Tw{w - 3780, 600 + gridH + 60, 3600, 285});

    // 4. Bottom band
    const int band = 2490 + examsH + 60;
    // The legend and the stock labels beside it in a smaller type, so that both fit left of the total.
    QFont small = font();
    // One point smaller than the window's font; the legend and both stock labels share it.
    small.setPointSizeF(small.pointSizeF() - 1);
    lblLegend = qui::label(this, "", QString::fromLatin1(kind.legend), Tw{120, band + 30, 5700, 255});
    lblLegend->setFont(small);
    // The two stock labels stand one over the other, both above the buttons' top.
    lblCS = qui::label(this, "lblCS", QStringLiteral("CS - Pulmo Supplies"), Tw{5820, band + 15, 1700, 225});
    lblPH = qui::label(this, "lblPH", QStringLiteral("PH - Pulmo Meds"), Tw{5820, band + 240, 1700, 225});
    lblCS->setFont(small);
    lblPH->setFont(small);
    // The total takes the band's room right of the stock labels, so that a large total shows whole in
    // the design's type; one too large even for that is shown in a smaller size of it.
    qui::label(this, "", QStringLiteral("Total Charges:"), Tw{7560, band + 60, 1320, 255});
    // The band starts 60 twips below the exams frame (6435 for in-patients); the total box runs
    // from x 8880 to the frames' right edge at w + 120, e.g. 11115 - 8880 = 2235 twips wide.
    txtGross = qui::textBox(this, "txtGross", Tw{8880, band, w + 120 - 8880, 375});
    txtGross->setReadOnly(true);
    txtGross->setAlignment(Qt::AlignRight);
    QFont gross(QStringLiteral("Verdana"));
    gross.setPointSize(12);
    gross.setBold(true);
    txtGross->setFont(gross);
    qui::setForeColor(txtGross, qui::rgb(255, 0, 0));
    qui::keepTextWhole(txtGross);
    txtGross->setText(QStringLiteral("0.00"));
    // The holiday greeting line below the legend; ApplyHolidayRate fills it and Timer2 scrolls it.
    lblHoliday = qui::label(this, "lblHoliday", QString(), Tw{120, band + 600, 5400, 255});
    cmdSavePrint = qui::button(this, "cmdSavePrint", QStringLiteral("P&rint"), Tw{w - 4080, band + 480, 1300, 420});
    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"), Tw{w - 2700, band + 480, 1300, 420});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{w - 1320, band + 480, 1300, 420});

    // Timer1 repeats the surcharge pass every second, Timer2 steps the holiday greeting every 250
    // ms and Timer3 flashes the Precaution button every 50 ms; none of them starts here.
    Timer1.setInterval(1000);
    Timer2.setInterval(250);
    Timer3.setInterval(50);
    Timer3.setObjectName(QStringLiteral("Timer3"));
    qui::connectGuarded(&Timer3, &QTimer::timeout, this, tr("Precaution"), &RequestEntryWindow::Timer3_Timer);
    qui::connectGuarded(&Timer1, &QTimer::timeout, this, tr("Surcharge"), &RequestEntryWindow::Timer1_Timer);
    qui::connectGuarded(&Timer2, &QTimer::timeout, this, tr("Holiday"), &RequestEntryWindow::Timer2_Timer);
    // A change of state made by code runs the same reaction as a click; the same state runs nothing.
    qui::connectGuarded(chkStat, &QCheckBox::toggled, this, tr("Stat"), &RequestEntryWindow::chkStat_Click);
    qui::connectGuarded(chkHoliday, &QCheckBox::toggled, this, tr("Holiday"), &RequestEntryWindow::chkHoliday_Click);
    qui::connectGuarded(chkStatFee, &QCheckBox::toggled, this, tr("Mark-up Fee"), &RequestEntryWindow::chkStatFee_Click);
    // Only clicks on rows inside the bound data pick a mark-up; grdMarkup_Click checks the row
    // range.
    qui::connectGuarded(grdMarkup, &QTableView::clicked, this, tr("Mark-up Fee"),
                        [this](const QModelIndex& i) { grdMarkup_Click(i.row()); });
    qui::onClick(ToolbarButton1, this, &RequestEntryWindow::ToolbarButton1_Click);
    qui::onClick(cmdClose, this, &RequestEntryWindow::cmdClose_Click);
    connectSaveCommands();
    qui::onClick(cmdPrecaution, this, &RequestEntryWindow::cmdPrecaution_Click);
    qui::onClick(cmdCDF, this, &RequestEntryWindow::cmdCDF_Click);
    qui::connectGuarded(grdInput, &qui::EntryGrid::CellChange, this, tr("Request line"),
                        &RequestEntryWindow::grdInput_CellChange);
    wireEditing();
}

// The two windows pass different Kind records; each also adds its own rate checks below.
frmRequest::frmRequest(QWidget* parent) : RequestEntryWindow(inPatientKind(), parent) {}
frmOutRequest::frmOutRequest(QWidget* parent) : RequestEntryWindow(outPatientKind(), parent) {}

// Every log line is written under the global employee code through the cash patient search
// component.
void RequestEntryWindow::trail(const QString& text) { gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, text); }

void RequestEntryWindow::Form_Load()
{
    // 1.-3.
    mblnLookupFailed = false;
    // The flags and the doctor code are reset before the header is read.
    mblnSaving = false;
    m_doctorNameCode.clear();
    move(0, 0);
    lblHoliday->setText(QString());
    // 4. The patient header.
    requestrules::Header h;
    if (isInPatient()) {
        // The in-patient header comes from the admission already chosen in gobjPatientSearch;
        // without that component the load throws instead of showing an empty header.
        if (!gobjPatientSearch)
            throw std::logic_error("the patient search component has not been created");
        h = requestrules::inPatientHeader(gobjPatientSearch->Admission(), PatIdNum);
    } else {
        clsPatientMaster master;
        // Out-patients read the shared component's patient master when the component exists, else
        // a blank local one, with IdNumber as the key.
        clsPatientMaster& m = gobjPatientSearch ? gobjPatientSearch->PatientMaster() : master;
        h = requestrules::outPatientHeader(connection(), m, IdNumber);
    }
    // When the header is not found nothing is written, and every header box stays empty.
    if (h.found) {
        txtLname->setText(h.lastName);
        txtFname->setText(h.firstName);
        txtMname->setText(h.middleName);
        txtBdate->setText(h.birthDate);
        // The age is computed only when the patient record itself was found, which is narrower
        // than the header being found.
        if (h.patientFound)
            txtAge->setText(ComputeAge(txtBdate->text()));
        txtSex->setText(h.sex);
        txtBloodType->setText(h.bloodType);
        txtWeight->setText(h.weight);
        txtHeight->setText(h.height);
        txtHospNum->setText(h.hospNum);
        txtIdNum->setText(h.idNum);
        txtAdmDate->setText(h.admDate);
        txtRoom->setText(h.room);
        mstrDoctorID = h.doctorID;
        txtDoctorID->setText(mstrDoctorID);
        txtDoctor->setText(h.doctor);
        m_doctorNameCode = mstrDoctorID;
        txtCompany->setText(h.company);
        mstrRoomClass = h.roomClass;
        mstrIsHmo = h.isHmo;
    }
    // 5. The grid: the heading row and one empty line.
    int rows = 2;
    // rows is passed by reference; only the in-patient grid uses its value.
    Initialize_TableInput(rows);
    // 6. The nurse's lines in nurse-request mode; otherwise six empty numbers.
    if (NurseCommnunication)
        PreloadNurseRequest();
    else
        mstrNurseReqNums = QStringList(6, QString());
    // 7. The out-patient window shows the CDF button when the patient has a CDF balance (cash billing
    // works it out); the in-patient window never asks, so its button stays hidden.
    m_cdf = openers::CdfSummary();
    if (!isInPatient()) {
        m_cdf.IdNum = txtIdNum->text().trimmed();
        m_cdf.HospNum = txtHospNum->text().trimmed();
        // ComputeCDF fills m_cdf in place, Show included; cmdCDF_Click later hands the same
        // figures to the viewer.
        openers::open("ComputeCDF", m_cdf);
    }
    cmdCDF->setVisible(m_cdf.Show);
    // 8.
    trail(QString::fromLatin1(m_kind.openText));
    // 9.
    grdInput->SetRow(1);
    grdInput->SetCol(1);
    // 10.
    refreshPrecaution();
    // Timer1 starts on every load, but its handler does nothing until Stat or Holiday is ticked.
    Timer1.start();
    qui::focusOnShow(this, grdInput);
}

void RequestEntryWindow::Initialize_TableInput(int& rows)
{
    grdInput->SetHelpKey(112);
    grdInput->SetSaveButton(cmdSave);
    grdInput->SetCancelKey(27);
    grdInput->SetAppendRows(true);
    // Fixed rows go to 0 and back to 1 around a Relayout, ending with the heading row fixed;
    // in-patients get rows lines in all, out-patients always 2.
    grdInput->SetFixedCols(1);
    grdInput->SetFixedRows(0);
    grdInput->SetCols(kCols);
    if (!isInPatient())
        grdInput->SetRows(1);
    grdInput->Relayout();
    grdInput->SetFixedRows(1);
    // E.g. rows = 2 gives the heading row and one empty data line.
    grdInput->SetRows(isInPatient() ? rows : 2);
    grdInput->Relayout();
    // The three reader columns (8 to 10) take the Kind's width, 10 twips for in-patients and 0 for
    // out-patients; columns 11 to 14 are 10 twips, all but out of view.
    const int r = m_kind.readerWidthTw;
    // Price and Amount hold the largest amount a line may have (9999999.99) whole, Dept., Type and the
    // description giving them the room, so that every column stays in view beside the vertical scroll
    // bar; a larger amount (a line the save refuses) widens its column.
    grdInput->SetColumnWidths({100, 800, 1000, 3640, 1260, 1260, 1000, 1260, r, r, r, 10, 10, 10, 10});
    // Price (5) and Amount (7) may grow past these widths as their amounts get longer.
    grdInput->SetColumnFitsContents(5, true);
    grdInput->SetColumnFitsContents(7, true);
    const QStringList headers = {"",
                                 "Dept.",
                                 "Code",
                                 "Examimantion Description",
                                 "Type",
                                 "Price",
                                 "Quantity",
                                 "Amount",
                                 "ReaderID",
                                 QString::fromLatin1(m_kind.readerName),
                                 QString::fromLatin1(m_kind.readerFee),
                                 "WithItems",
                                 "LocationID",
                                 "",
                                 "InventoryCode"};
    // Column 0 is the fixed column and has no heading, so the loop starts at 1.
    for (int c = 1; c < kCols; ++c)
        grdInput->SetCellText(0, c, headers[c]);
    // The editors are set on row 1, the one data line that exists now.
    grdInput->SetCellEditor(1, 1, qui::EntryGrid::ButtonEditor);
    grdInput->SetCellEditor(1, 2, qui::EntryGrid::ButtonEditor);
    // Type offers ROUTINE and STAT; the list text is CR-LF separated, with a separator after the
    // last item too.
    grdInput->SetCellEditor(1, 4, qui::EntryGrid::ListEditor, QStringLiteral("ROUTINE\r\nSTAT\r\n"));
    grdInput->SetColumnKind(5, qui::EntryGrid::NumbersOnly); // a typed Price is a number too
    grdInput->SetColumnKind(6, qui::EntryGrid::NumbersOnly);
    grdInput->SetColumnKind(7, qui::EntryGrid::NumbersOnly);
    // Description, Amount and the hidden columns are locked; the lookups unlock Price or Amount on
    // single lines whose item allows typing.
    for (int c : {3, 7, 11, 12, 5, 13, 14, 9, 10, 8})
        grdInput->LockColumn(c);
    // When the Kind asks for it, the cells take the palette's tooltip background.
    if (m_kind.tooltipCells)
        grdInput->SetCellBackColor(palette().color(QPalette::ToolTipBase));
    // 7.-10.
    if (!gblnIsMarkup) {
        // Without mark-ups the two boxes are hidden, and their handlers return at once as well.
        chkStat->setVisible(false);
        chkHoliday->setVisible(false);
    }
    // The Wexmora banner relies on the ID box, which Form_Load fills before it calls this
    // function.
    if (gblnIsWexmora && isWexmoraPatient(txtIdNum->text().trimmed()))
        lblWexmora->setVisible(true);
    // Loads the supply and medicine revenue IDs that the two stock labels below show.
    modMain::LoadStockCardRevenueIDs();
    if (!gstrCSRevenueID.isEmpty()) {
        lblCS->setText(gstrCSRevenueID + QStringLiteral(" - Pulmo Supplies"));
        lblPH->setText(gstrPHRevenueID + QStringLiteral(" - Pulmo Meds"));
    } else {
        lblCS->setText(QString());
        lblPH->setText(QString());
    }
    // The Mark-up Fee box, hidden in the constructor, appears only when mark-ups are allowed.
    if (gblnAllowMarkup)
        chkStatFee->setVisible(true);
}

void frmOutRequest::Initialize_TableInput()
{
    // Always 2.
    int rows = 2;
    RequestEntryWindow::Initialize_TableInput(rows);
}

QString RequestEntryWindow::ComputeAge(const QString& birthDate)
{
    // The age is measured to the date the connection reports, not the workstation's clock.
    return requestrules::computeAge(connection(), birthDate, connection().now().date());
}

QString RequestEntryWindow::GetPrecaution(const QString& number)
{
    // A failing lookup is reported with its reason and treated as no precaution, so the load goes
    // on.
    try {
        return modStoredProcs::GetPrecaution(connection(), number);
    } catch (const std::exception& e) {
        qui::msgBox(qui::reasonText(e) + QStringLiteral("\n\nPlease notify the IT department."), qui::vbOKOnly | qui::vbCritical,
                    QStringLiteral("Warning"));
        return QString();
    }
}

void RequestEntryWindow::refreshPrecaution()
{
    const bool has = !GetPrecaution(txtIdNum->text().trimmed()).isEmpty();
    // The button shows, and Timer3 flashes it, only while the patient has a precaution; a patient
    // without one stops any flashing.
    cmdPrecaution->setVisible(has);
    if (has)
        Timer3.start();
    else
        Timer3.stop();
}

void RequestEntryWindow::Timer3_Timer()
{
    // Each tick sets one of the two gradient colours, chosen by flashColour's first flag,
    // repaints, and then advances mintFlashStep.
    const requestrules::FlashColour c = requestrules::flashColour(mintFlashStep);
    (c.first ? m_faceFirst : m_faceSecond) = c.colour;
    paintPrecautionFace();
    mintFlashStep = requestrules::nextFlashStep(mintFlashStep);
}

void RequestEntryWindow::paintPrecautionFace()
{
    // A colour not yet set falls back to the palette's button colour, so the face can be drawn
    // before both halves are known.
    const QColor a = m_faceFirst.isValid() ? m_faceFirst : palette().color(QPalette::Button);
    const QColor b = m_faceSecond.isValid() ? m_faceSecond : palette().color(QPalette::Button);
    // The style sheet replaces the whole face: a vertical gradient from the first colour at the
    // top to the second at the bottom.
    cmdPrecaution->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #808080; background: "
                                                "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }")
                                     .arg(a.name(), b.name()));
}

void RequestEntryWindow::cmdPrecaution_Click()
{
    // The precautions window belongs to the ward subsystem.
    openers::Precautions h;
    h.IDNum = txtIdNum->text().trimmed();
    openers::openOrTell("frmPrecautions", QStringLiteral("Precautions"), h);
    // Checked again after the precautions window call, so a precaution added or removed there
    // shows or hides the button.
    refreshPrecaution();
}

void RequestEntryWindow::cmdCDF_Click()
{
    // A copy, so Modal is set only for this viewing and m_cdf stays as loaded.
    openers::CdfSummary figures = m_cdf; // the load's figures
    figures.Modal = true;
    openers::openOrTell("frmCdfViewing", QStringLiteral("Patient's CDF"), figures);
}

QList<requestrules::GridLine> RequestEntryWindow::gridLines() const
{
    QList<requestrules::GridLine> lines;
    // Data lines only: list index 0 is grid row 1, and each entry carries Dept., Code and Amount.
    for (int r = 1; r < grdInput->Rows(); ++r)
        lines.append({grdInput->CellText(r, 1), grdInput->CellText(r, 2), grdInput->CellText(r, 7)});
    return lines;
}

bool RequestEntryWindow::IsDuplicateItem(const QString& code, const QString& dept)
{
    // Passes the current row as well, so isDuplicateItem knows which line is being entered.
    return requestrules::isDuplicateItem(gridLines(), grdInput->Row(), code, dept);
}

void RequestEntryWindow::showTotal()
{
    // Sums Amount from row 1 to the last row, leaving out the heading row 0.
    mdblGross = grdInput->ColumnTotal(7, 1, grdInput->Rows() - 1);
    txtGross->setText(mdblGross.toString());
}

void RequestEntryWindow::grdInput_CellChange(int row, int col)
{
    // Any cell change, including one made by code, marks the request as changed; Form_Unload logs
    // the exit only then.
    mblnDirty = true;
    // A price, quantity or amount set by anything but the pricing rules ends the line's mark-up and
    // its base amount.
    if (!m_writingPrices && row >= 1 && (col == 5 || col == 6 || col == 7)) {
        // m_writingPrices is set only inside writePriceRows, so a repricing pass keeps the mark-up
        // and base it has just written.
        grdInput->SetRowValue(row, QString::fromLatin1(kMarkupKey), QVariant());
        grdInput->SetRowValue(row, QString::fromLatin1(kBaseKey), QVariant());
    }
    lineChanged(row, col);
    if (!mblnSaving && !m_writingPrices) // a pricing pass sets the total once at its end
        showTotal();
}

bool RequestEntryWindow::IsFixrateComm(const QString& examCode) { return requestrates::IsFixrateComm(connection(), examCode); }
bool RequestEntryWindow::GetCompanyPrice(const QString& number)
{
    return requestrates::GetCompanyPrice(connection(), m_kind.kind, number);
}
bool RequestEntryWindow::isWexmoraPatient(const QString& number)
{
    return requestrates::isWexmoraPatient(connection(), m_kind.kind, number);
}
bool RequestEntryWindow::Check_IfInterNationalRate(const QString& number)
{
    return requestrates::Check_IfInterNationalRate(connection(), m_kind.kind, number);
}
qdb::Money RequestEntryWindow::GetInterNationalRate(const QString& examCode, const QString& cls)
{
    return requestrates::GetInterNationalRate(connection(), m_kind.kind, examCode, cls);
}
// The HMO and ICU checks exist only on the in-patient window, and the ER rates only on the
// out-patient one.
bool frmRequest::Check_IfHMO(const QString& number) { return requestrates::Check_IfHMO(connection(), number); }
bool frmRequest::Check_IfICURate(const QString& number) { return requestrates::Check_IfICURate(connection(), number); }
qdb::Money frmRequest::GetICURate(const QString& examCode) { return requestrates::GetICURate(connection(), examCode); }
bool frmOutRequest::Check_IfERRate(const QString& number) { return requestrates::Check_IfERRate(connection(), number); }
qdb::Money frmOutRequest::GetERRate(const QString& examCode) { return requestrates::GetERRate(connection(), examCode); }

// ---- Lookups ----

void RequestEntryWindow::LookupDoctorFee(const QString& code)
{
    // m_busy counts lookups in progress; repricingHeld holds off the surcharge timer while it is
    // above zero, and the rollback lowers it however the function returns.
    const QScopedValueRollback<int> busy(m_busy, m_busy + 1);
    const int r = grdInput->Row();
    gobjCodeSearch->setSearchMode(true);
    if (gobjCodeSearch->SearchListing(code, clsCodeSearch::Doctors)) {
        const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
        // A found doctor turns the line into a zero-priced fee line of quantity 1; the fee itself
        // is typed afterwards.
        grdInput->SetCellText(r, 2, d.ResultCode);
        grdInput->SetCellText(r, 3, d.LastName + QLatin1Char(',') + d.FirstName);
        grdInput->SetCellText(r, 7, QStringLiteral("0"));
        grdInput->SetCellText(r, 6, QStringLiteral("1"));
        grdInput->SetCellText(r, 5, QStringLiteral("0"));
        grdInput->SetCellText(r, 13, QStringLiteral("0"));
        stampLookedUp(r, d.ResultCode);
    } else if (gobjCodeSearch->Cancelled()) {
        // A cancelled search and an unknown code differ only in the message shown.
        qui::msgBox(QStringLiteral("Invalid Doctor!"), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Invalid Code"));
    } else {
        // Nothing in the list answers the code: told in the words the save refuses the line with.
        qui::msgBox(doctorcode::unknownFeeText(r, code), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Invalid Code"));
    }
    // The fee cell opens for any MD line, even after a failed lookup.
    if (grdInput->CellText(r, 1) == QLatin1String("MD"))
        grdInput->UnlockCell(r, 5); // the fee is typed
}

void RequestEntryWindow::WarnDailyCharges(const QString& code)
{
    const qdb::RecordSet rs =
        connection().call(QStringLiteral("Clinical_Area..sp_Pulmo_SearchDailyCharges"), {txtHospNum->text().trimmed(), code});
    // Only the first row's Remarks is shown; no row means no daily charge and no message.
    if (!rs.isEmpty())
        qui::msgBox(rs.value(0, QStringLiteral("Remarks")).toString(), qui::vbOKOnly | qui::vbInformation,
                    QStringLiteral("Message"));
}

bool RequestEntryWindow::LookupSupplyItem(const QString& code, const QString& location)
{
    const QScopedValueRollback<int> busy(m_busy, m_busy + 1);
    // The line written is the grid's current row when the call starts.
    const int r = grdInput->Row();
    gobjDrugList->setDrugsORCSR(false);
    const QString typed = code.trimmed();
    // A typed number is used as the item code directly; any other text opens the drug list
    // filtered by it and takes its choice, e.g. "123" goes straight to SearchDrug while "GAUZE"
    // shows the list.
    const QString itemCode = qdb::Decimal::parse(typed).has_value() ? typed : gobjDrugList->ShowList(code, true, location);
    clsDrugItem& drug = gobjDrug->Drug();
    if (!drug.SearchDrug(itemCode, location)) {
        qui::msgBox(QStringLiteral("Item not found on file."), qui::vbOKOnly | qui::vbInformation);
        return false;
    }
    if (drug.Status()) {
        qui::msgBox(QStringLiteral("Record is inactive...please reenter..."), qui::vbOKOnly | qui::vbExclamation,
                    QStringLiteral("Message"));
        return false;
    }
    pricing::SupplyFacts f;
    f.clientName = gstrClientName;
    // In-patients and out-patients read different selling prices from the item's inventory record.
    f.sellingPrice = pricing::rate(isInPatient() ? drug.Invent().SellingPriceIn() : drug.Invent().SellingPriceOut());
    // The company price is looked up only for clients that need it, and only when the patient's
    // account has company pricing; otherwise f.companyPrice stays unset.
    if (pricing::supplyNeedsCompanyPrice(gstrClientName)) {
        f.companyAccount = GetCompanyPrice(txtIdNum->text());
        if (f.companyAccount) {
            const qdb::RecordSet rs = connection().call(QStringLiteral("Inventory..sp_Get_CompanyPrice"), {itemCode, location});
            if (!rs.isEmpty())
                f.companyPrice = pricing::rate(rs.value(0, QStringLiteral("CompanyPrice")).toDouble());
        }
    }
    // Price (5) and the base price (13) get the same text; Amount is not written here.
    const QString text = pricing::supplyPrice(f).plain();
    grdInput->SetCellText(r, 2, itemCode);
    grdInput->SetCellText(r, 3, drug.DrugName());
    grdInput->SetCellText(r, 5, text);
    grdInput->SetCellText(r, 13, text);
    // The location goes to the hidden LocationID column 12.
    grdInput->SetCellText(r, 12, location);
    grdInput->SetCellText(r, 6, QStringLiteral("1"));
    stampLookedUp(r, itemCode);
    return true;
}

qdb::Money RequestEntryWindow::examPrice(const QString& code)
{
    const QELExamRecordData& x = gobjCodeSearch->QELExamRecord();
    const pricing::Rates rates = pricefacts::ratesOf(x, x.Outpatient);
    // In-patient prices depend on the ID, patient type, room and room class; out-patient prices
    // depend on the ID and the HMO flag.
    if (isInPatient()) {
        const pricing::Switches s = pricefacts::switches();
        return pricing::inPatientExamPrice(
            s, pricefacts::inPatientFacts(connection(), s, txtIdNum->text(), PatientType, txtRoom->text(), mstrRoomClass, code),
            rates);
    }
    ReloadHMOSocializedPricing(); // the out-patient chain reads the setting afresh
    const pricing::Switches s = pricefacts::switches();
    return pricing::outPatientExamPrice(s, pricefacts::outPatientFacts(connection(), s, txtIdNum->text(), mstrIsHmo, code),
                                        rates);
}

void RequestEntryWindow::LookupExam(const QString& key)
{
    const QScopedValueRollback<int> busy(m_busy, m_busy + 1);
    const int r = grdInput->Row();
    const bool in = isInPatient();
    gobjCodeSearch->setSearchMode(true);
    // The in-patient window accepts "MD" in any case, e.g. "Md"; the out-patient window accepts
    // only "MD" or "md".
    const bool doctorKey = in ? key.compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0
                              : (key == QLatin1String("MD") || key == QLatin1String("md"));
    const QString dept = grdInput->CellText(r, 1);
    if (doctorKey) {
        // An empty search text opens the whole doctor list; the typed key is not used as a filter.
        if (!gobjCodeSearch->SearchListing(QString(), clsCodeSearch::Doctors)) {
            // A failure that was not cancelled returns silently, with mblnLookupFailed unchanged.
            if (gobjCodeSearch->Cancelled()) {
                mblnLookupFailed = true;
                qui::msgBox(QStringLiteral("Doctor code not exist!"), qui::vbOKOnly, QStringLiteral("Message"));
            }
            return;
        }
        const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
        grdInput->SetCellText(r, 2, d.ResultCode);
        grdInput->SetCellText(r, 3, d.LastName + QLatin1Char(',') + d.FirstName + QLatin1Char(' ') + d.MiddleName);
        grdInput->SetCellText(r, 6, QStringLiteral("1"));
        grdInput->SetCellText(r, 1, QStringLiteral("MD"));
        stampLookedUp(r, d.ResultCode); // now a doctor's fee line
        grdInput->UnlockCell(r, 5); // an MD line's fee is typed
        // The cursor moves on to Amount for in-patients and to Type for out-patients.
        grdInput->SetCol(in ? 7 : 4);
        return;
    }
    // EQ and OX lines are priced from the other revenues of their own section; every other dept.
    // is looked up as an exam under the window's revenue ID.
    if (dept == QLatin1String("EQ") || dept == QLatin1String("OX")) {
        gobjCodeSearch->setOtherSectionID(dept == QLatin1String("OX") ? QStringLiteral("OX") : QStringLiteral("EQ"));
        if (!gobjCodeSearch->SearchListing(key, clsCodeSearch::OtherRevenues)) {
            mblnLookupFailed = true;
            qui::msgBox(QStringLiteral("Item Code does not exist."), qui::vbOKOnly, QStringLiteral("Message"));
            grdInput->SetCol(2);
            return;
        }
        mblnLookupFailed = false;
        // A local copy, unlike the doctor record above, which is read through a reference.
        const OtherRevenueRecordData o = gobjCodeSearch->OtherRevenueRecord();
        grdInput->SetCellText(r, 2, o.ResultCode);
        grdInput->SetCellText(r, 3, o.OtherRevenue);
        grdInput->SetCellText(r, 6, QStringLiteral("1"));
        WarnDailyCharges(o.ResultCode);
        // Equipment prices depend on the patient kind, the type, the room class and a Wexmora
        // check.
        const qdb::Money price = pricing::equipmentPrice(
            in, PatientType, mstrRoomClass, pricefacts::equipmentWexmora(connection(), m_kind.kind, txtIdNum->text()),
            pricefacts::ratesOf(o, o.Outpatient));
        // The item's own fixed-rate flag governs its own Amount.
        if (o.Fixrate == QLatin1String("N"))
            grdInput->UnlockCell(r, 7);
        else
            grdInput->LockCell(r, 7);
        const QString text = price.plain();
        // Column 0 keeps the fixed-rate flag; Price, Amount and the base price all start from the
        // same text, e.g. a price of 500.00 shows 500.00 in columns 5, 7 and 13.
        grdInput->SetCellText(r, 0, o.Fixrate);
        grdInput->SetCellText(r, 13, text);
        grdInput->SetCellText(r, 5, text);
        grdInput->SetCellText(r, 7, text);
        stampLookedUp(r, o.ResultCode);
        return;
    }
    gobjCodeSearch->setOtherSectionID(gstrRevenueID);
    if (!gobjCodeSearch->SearchListing(key, clsCodeSearch::QelExams)) {
        mblnLookupFailed = true;
        const bool cancelled = gobjCodeSearch->Cancelled();
        qui::msgBox(QStringLiteral("Item Code does not exist."), qui::vbOKOnly, QStringLiteral("Message"));
        grdInput->SetCol(cancelled ? 2 : 1);
        return;
    }
    mblnLookupFailed = false;
    // A local copy, so the values written below stay those of this search.
    const QELExamRecordData x = gobjCodeSearch->QELExamRecord();
    // Duplicates are checked with the window's revenue ID as the dept.; EQ and OX items go through
    // no duplicate check.
    if (IsDuplicateItem(x.ResultCode, gstrRevenueID)) {
        mblnLookupFailed = true;
        qui::msgBox(QStringLiteral("You have already entered that item code"), qui::vbOKOnly, QStringLiteral("Message"));
        grdInput->SetCol(2);
        return;
    }
    grdInput->SetCellText(r, 2, x.ResultCode);
    grdInput->SetCellText(r, 3, x.QelExam);
    grdInput->SetCellText(r, 6, QStringLiteral("1"));
    // In-patients see the daily-charge warning before pricing and out-patients after it; only the
    // order differs.
    if (in)
        WarnDailyCharges(x.ResultCode);
    const qdb::Money price = examPrice(x.ResultCode);
    // In-patient lines get the revenue ID as Dept.; out-patient lines keep what was typed.
    if (in)
        grdInput->SetCellText(r, 1, gstrRevenueID);
    if (x.Fixrate == QLatin1String("N"))
        grdInput->UnlockCell(r, 5);
    else
        grdInput->LockCell(r, 5);
    if (!in)
        WarnDailyCharges(x.ResultCode);
    const QString text = price.plain();
    grdInput->SetCellText(r, 0, x.Fixrate);
    grdInput->SetCellText(r, 13, text);
    grdInput->SetCellText(r, 5, text);
    grdInput->SetCellText(r, 7, text);
    stampLookedUp(r, x.ResultCode);
    // On a holiday the new line is raised at once and the greeting shown; otherwise any old
    // greeting is cleared.
    if (gblnHolidayToday)
        ApplyHolidayRate();
    else
        lblHoliday->setText(QString());
}

// ---- Stat and holiday surcharges ----

QList<pricing::PriceRow> RequestEntryWindow::priceRows() const
{
    // List element i stands for grid row i + 1; writePriceRows relies on the same mapping.
    QList<pricing::PriceRow> rows;
    for (int r = 1; r < grdInput->Rows(); ++r) {
        pricing::PriceRow row{grdInput->CellText(r, 1), grdInput->CellText(r, 4), grdInput->CellText(r, 5),
                              grdInput->CellText(r, 6), grdInput->CellText(r, 7), std::nullopt};
        // The mark-up and base amount are stored as row values outside the cells; an invalid value
        // means none.
        const QVariant m = grdInput->RowValue(r, QString::fromLatin1(kMarkupKey));
        if (m.isValid())
            row.markup = qdb::Decimal::parse(m.toString());
        const QVariant base = grdInput->RowValue(r, QString::fromLatin1(kBaseKey));
        if (base.isValid())
            row.base = qdb::Money::parse(base.toString());
        rows.append(row);
    }
    return rows;
}

void RequestEntryWindow::writePriceRows(const QList<pricing::PriceRow>& before, const QList<pricing::PriceRow>& after)
{
    // While this is set, grdInput_CellChange neither clears mark-ups nor updates the total; the
    // rollback resets it on return.
    const QScopedValueRollback<bool> writing(m_writingPrices, true);
    // Only rows present in both lists are written, and only cells whose text differs, so unchanged
    // cells raise no CellChange.
    for (int i = 0; i < after.size() && i < before.size(); ++i) {
        const int r = i + 1;
        if (after[i].type != before[i].type)
            grdInput->SetCellText(r, 4, after[i].type);
        if (after[i].price != before[i].price)
            grdInput->SetCellText(r, 5, after[i].price);
        if (after[i].amount != before[i].amount)
            grdInput->SetCellText(r, 7, after[i].amount);
        // Mark-ups compare first by presence, then by their text.
        if (after[i].markup.has_value() != before[i].markup.has_value() ||
            (after[i].markup && after[i].markup->toString() != before[i].markup->toString()))
            grdInput->SetRowValue(r, QString::fromLatin1(kMarkupKey),
                                  after[i].markup ? QVariant(after[i].markup->toString()) : QVariant());
        if (after[i].base != before[i].base)
            grdInput->SetRowValue(r, QString::fromLatin1(kBaseKey),
                                  after[i].base ? QVariant(after[i].base->plain()) : QVariant());
    }
}

bool RequestEntryWindow::repricingHeld() const
{
    // A line being typed (an open cell editor, a typed value being checked), a look-up or the save.
    if (m_busy > 0 || mblnSaving || m_checking || grdInput->IsEditing())
        return true;
    // Any dialog in front of the window (a message, a list, the co-signer, the slip's viewer): the
    // lines stand still until it closes.
    const QWidget* modal = QApplication::activeModalWidget();
    // Any modal widget other than this window holds repricing, including a dialog this window
    // opened.
    return modal && modal != this;
}

bool RequestEntryWindow::surcharge(bool markStat, bool tick)
{
    const QList<pricing::PriceRow> before = priceRows();
    QList<pricing::PriceRow> after = before;
    // The pass reprices the copy by the percentage the two boxes give, and returns the gross and
    // the last working price.
    const pricing::PassResult res =
        pricing::surchargePass(after, pricing::surchargePercent(chkStat->isChecked(), chkHoliday->isChecked()));
    // Only a Stat click marks Type, on the lines the pass priced, with the box's new state.
    if (markStat)
        pricing::markType(after, res.priced, chkStat->isChecked());
    bool changed = false;
    // The loop stops at the first difference; a change in Price or base alone does not count.
    for (int i = 0; i < after.size() && !changed; ++i)
        changed = after[i].amount != before[i].amount || after[i].type != before[i].type ||
                  after[i].markup.has_value() != before[i].markup.has_value();
    // A box click leaves the cell it stood on; a tick that changed nothing moves nothing.
    if (!tick || changed)
        grdInput->SetCol(0);
    if (changed)
        writePriceRows(before, after);
    if (res.lastWorkPrice)
        mdblWorkPrice = *res.lastWorkPrice;
    // The total is set even when no line changed, from the pass's own gross rather than a sum of
    // the grid.
    mdblGross = res.gross;
    // Shown with plain(), unlike showTotal, which uses toString().
    txtGross->setText(mdblGross.plain());
    return changed;
}

int RequestEntryWindow::surchargeNow() const
{
    // 0 whenever mark-ups are off, whatever the boxes show.
    return gblnIsMarkup ? pricing::surchargePercent(chkStat->isChecked(), chkHoliday->isChecked()) : 0;
}

bool RequestEntryWindow::settleLines()
{
    // A cell still being typed is stored and checked as leaving it would.
    if (grdInput->IsEditing()) {
        // Any value other than -1 after CommitEdit means the typed cell was refused; exchange
        // reads it and puts -1 back in one step.
        m_refusedCol = -1;
        grdInput->CommitEdit();
        if (std::exchange(m_refusedCol, -1) != -1)
            return false; // refused and told: nothing is saved
    }
    // The tick's repricing now, not a second later.
    if (surchargeNow() != 0)
        surcharge(false, true);
    return true;
}

void RequestEntryWindow::chkStat_Click()
{
    // With mark-ups off, ticking the boxes changes no price.
    if (!gblnIsMarkup)
        return;
    // A Stat click also sets Type on the priced lines; a Holiday click leaves Type as it is.
    surcharge(true, false);
}

void RequestEntryWindow::chkHoliday_Click()
{
    if (!gblnIsMarkup)
        return;
    surcharge(false, false);
}

void RequestEntryWindow::Timer1_Timer()
{
    // The pass runs once a second only while a box is ticked and nothing holds repricing; with
    // neither ticked the timer fires and does nothing.
    if (!gblnIsMarkup || (!chkStat->isChecked() && !chkHoliday->isChecked()) || repricingHeld())
        return;
    surcharge(false, true); // the same pass, Type untouched
}

void RequestEntryWindow::ApplyHolidayRate()
{
    const int r = grdInput->Row();
    grdInput->SetCol(0);
    // Only a data row is raised; on the heading row or outside the grid only the total and the
    // greeting are updated.
    if (r >= 1 && r < grdInput->Rows()) {
        const QList<pricing::PriceRow> before = priceRows();
        QList<pricing::PriceRow> after = before;
        if (const std::optional<qdb::Money> raised =
                pricing::applyHolidayRate(after[r - 1], pricing::percentage(gdblHolidayRate))) {
            mdblWorkPrice = *raised;
            writePriceRows(before, after);
        }
    }
    showTotal();
    pctMarkup->setVisible(false);
    grdInput->SetCol(4);
    lblHoliday->setText(gstrHolidayGreeting);
    Timer2.start();
    // One step now, so the greeting starts moving at once; Timer2 repeats the step every 250 ms.
    Timer2_Timer();
}

void RequestEntryWindow::Timer2_Timer()
{
    // mintMarqueePos carries the scroll position between ticks; a step that gives no caption
    // leaves the label as it is.
    const pricing::MarqueeStep st = pricing::marqueeStep(mintMarqueePos, gstrHolidayGreeting);
    if (st.caption)
        lblHoliday->setText(*st.caption);
    mintMarqueePos = st.nextPos;
}

// ---- Mark-up fee ----

void RequestEntryWindow::chkStatFee_Click()
{
    // Ticking only opens the picker; prices change once a mark-up is picked.
    if (chkStatFee->isChecked()) {
        pctMarkup->setVisible(true);
        pctMarkup->raise();
        Get_Markup();
        return;
    }
    const QList<pricing::PriceRow> before = priceRows();
    QList<pricing::PriceRow> after = before;
    grdInput->SetCol(1);
    // Unticking takes the mark-ups off every line and closes the picker.
    pricing::markupUncheck(after);
    writePriceRows(before, after);
    showTotal();
    pctMarkup->setVisible(false);
}

void RequestEntryWindow::Get_Markup()
{
    const qdb::RecordSet rs = connection().query(QStringLiteral("SELECT * FROM Build_file..tbcoMarkup"));
    grdMarkup->bind(rs, true); // an empty table shows an empty list
    // Columns 0 and 1 are 1 twip wide and out of sight; grdMarkup_Click reads the percentage from
    // column 2.
    grdMarkup->setColumnWidthsTw({1, 1, 1000, 2000});
}

void RequestEntryWindow::grdMarkup_Click(int row)
{
    // Rows outside the bound data are ignored.
    if (row < 0 || row >= grdMarkup->rowCountData())
        return;
    const std::optional<qdb::Decimal> pct = pricing::markupPercent(grdMarkup->text(row, 2));
    if (!pct)
        return; // no usable percentage: nothing changes
    mdblMarkupPct = *pct;
    const QList<pricing::PriceRow> before = priceRows();
    QList<pricing::PriceRow> after = before;
    grdInput->SetCol(1);
    // markupPick returns the last working price only when it priced a line.
    if (const std::optional<qdb::Money> last = pricing::markupPick(after, *pct))
        mdblWorkPrice = *last;
    // Written even when no line was priced; writePriceRows compares and writes only the changed
    // cells.
    writePriceRows(before, after);
    showTotal();
    pctMarkup->setVisible(false);
}

void RequestEntryWindow::ToolbarButton1_Click() { pctMarkup->setVisible(false); }

void RequestEntryWindow::cmdClose_Click()
{
    // Logged on every Close click, before the unload's own exit log.
    trail(QStringLiteral("Click Exit; "));
    close();
}

void RequestEntryWindow::closeEvent(QCloseEvent* e)
{
    // Form_Unload runs before the base handling, and the event is never ignored, so the window
    // always closes and deletes itself.
    Form_Unload();
    QWidget::closeEvent(e);
}

void RequestEntryWindow::Form_Unload()
{
    // Guarded so that a second close event neither stops the timers again nor logs the exit twice.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The timers stop first, so no tick reaches a window that is closing.
    for (QTimer* t : {&Timer1, &Timer2, &Timer3})
        t->stop();
    // The exit text is logged only if some grid cell changed.
    if (mblnDirty)
        trail(QString::fromLatin1(m_kind.exitText));
    // The in-patient list re-locks itself when its hand-over returns (it opened this window).
    if (!isInPatient() && qui::isLoaded<frmMainMenu>()) {
        // Only the out-patient window does this, and only when the main menu is loaded and has a
        // character to stop.
        if (qagent::Character* vedid = qui::instance<frmMainMenu>()->Vedid)
            vedid->StopAll();
    }
}
