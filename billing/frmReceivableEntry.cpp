/*
 * Builds the Receivable Entry window and runs its whole flow. Form_Load fills the patient and
 * hospital boxes from the billed-patient call and prepares the entry grid, which may be pre-filled
 * with nurse-communication exams or with the items of a cash OR number. Grid events send a Code or
 * Reader button press, or Enter, to lookup helpers that fill the current row through fillItem or
 * pickDoctorRow, and each change to Amount refreshes the gross total. Save_Data collects the
 * header boxes and every grid row, lets receivablesave::check refuse them, and passes them to
 * receivablesave::save; Save and Print then writes and shows the charge slip. mblnDirty,
 * mblnSaving and mblnSaved are shared by the save path and closeEvent, which uses them to decide
 * whether closing asks first.
 */
#include "billing/frmReceivableEntry.h"

#include "core/ActivityTrail.h"
#include "core/ChargePricing.h"
#include "core/DoctorCode.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "core/modStoredProcs.h"
#include "patients/clsCashPatientSearch.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Reason.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypingLimit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

using namespace modGlobals;
using qui::Tw;

namespace {

// Every query and call in this file goes through this one shared connection, so a rollback in
// cmdSavePrint_Click acts on the same connection the save used.
qdb::Database& db() { return modGlobals::connection(); }

// Grid column indexes start at 1 because column 0 is made the fixed row-header column. cCols (12)
// matches the SetCols(12) call. The last three columns hold the reader and are given zero width.
enum Col { cDept = 1, cCode, cDesc, cType, cQty, cPrice, cAmount, cRevenue, cReader, cReaderName, cReaderFee, cCols };

// Formats an amount through pricing::rate and returns its plain text, which is the form the grid's
// Amount and Amt/Item cells hold.
QString price5(double v) { return pricing::rate(v).plain(); }

} // namespace

frmReceivableEntry::frmReceivableEntry(QWidget* parent) : QWidget(parent)
{
    // When a close is accepted, the window is deleted. Nothing may use this object after close()
    // returns with the event accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Receivable Entry"));
    setFixedSize(qui::twSize(8760 - 120, 6915 - 405));

    QGroupBox* fraPatient = qui::frame(this, "fraPatient", QStringLiteral("Patient's Information"), Tw{120, 30, 8400, 1200});
    // Helper for a caption plus a read-only box. The caption sits 30 twips lower than the box so
    // its text lines up with the box's text.
    auto box = [](QWidget* p, const char* label, const char* name, int x, int y, int lw, int w) {
        qui::label(p, "", QString::fromLatin1(label), Tw{x, y + 30, lw, 255});
        QLineEdit* b = qui::textBox(p, name, Tw{x + lw, y, w, 285});
        b->setReadOnly(true);
        return b;
    };
    txtLname = box(fraPatient, "Family Name", "txtLname", 120, 240, 1260, 2220);
    txtFname = box(fraPatient, "Given Name", "txtFname", 120, 540, 1260, 2220);
    txtMname = box(fraPatient, "Middle Name", "txtMname", 120, 840, 1260, 2220);
    txtBdate = box(fraPatient, "Birth Date", "txtBdate", 3720, 240, 960, 1200);
    txtAge = box(fraPatient, "Age", "txtAge", 3720, 540, 960, 1200);
    txtSex = box(fraPatient, "Sex", "txtSex", 3720, 840, 960, 1200);
    txtHeight = box(fraPatient, "Height", "txtHeight", 6000, 240, 840, 1300);
    txtWeight = box(fraPatient, "Weight", "txtWeight", 6000, 540, 840, 1300);
    for (QLineEdit* b : {txtLname, txtFname, txtMname})
        qui::limitTyping(b, 30);

    QGroupBox* fraHospital = qui::frame(this, "fraHospital", QStringLiteral("Hospital Information"), Tw{120, 1260, 8400, 960});
    txtHospNum = box(fraHospital, "Hospital No.", "txtHospNum", 120, 240, 1100, 1400);
    txtIdNum = box(fraHospital, "Admission No.", "txtIdNum", 2700, 240, 1320, 1300);
    txtAdmDate = box(fraHospital, "Admission Date", "txtAdmDate", 5400, 240, 1440, 1440);
    txtRoom = box(fraHospital, "Room No.", "txtRoom", 120, 570, 1100, 1000);
    qui::limitTyping(txtHospNum, 15);
    qui::limitTyping(txtIdNum, 20);
    qui::limitTyping(txtAdmDate, 15);
    lblOrNo = qui::label(fraHospital, "lblOrNo", QStringLiteral("OR No."), Tw{2280, 600, 660, 255});
    txtOrNo = qui::textBox(fraHospital, "txtOrNo", Tw{2940, 570, 1140, 285});
    qui::label(fraHospital, "", QStringLiteral("Amount"), Tw{4140, 600, 700, 255});
    txtAmount = qui::textBox(fraHospital, "txtAmount", Tw{4860, 570, 1000, 285});
    // The OR number and the cash amount stay disabled unless Form_Load finds CashBasis set.
    for (QWidget* w : {static_cast<QWidget*>(lblOrNo), static_cast<QWidget*>(txtOrNo), static_cast<QWidget*>(txtAmount)})
        w->setEnabled(false);
    txtOrNo->setReadOnly(true);
    txtAmount->setReadOnly(true);
    qui::label(fraHospital, "", QStringLiteral("Doctor"), Tw{5940, 600, 600, 255});
    txtDoctorID = qui::textBox(fraHospital, "txtDoctorID", Tw{6540, 570, 600, 285});
    cmdDoctor = qui::button(fraHospital, "cmdDoctor", QStringLiteral("..."), Tw{7170, 570, 300, 285});
    txtDoctor = qui::textBox(fraHospital, "txtDoctor", Tw{7500, 570, 800, 285});
    // The doctor's name box is read-only by default. Only txtDoctorID_Enter with the code "0"
    // makes it typeable.
    txtDoctor->setReadOnly(true);
    qui::installUpperCase(txtDoctor);

    QGroupBox* fraExams = qui::frame(this, "fraExams", QStringLiteral("Exams Requested"), Tw{120, 2250, 8400, 3420});
    chkPortable = qui::checkBox(fraExams, "chkPortable", QStringLiteral("Portable"), Tw{120, 240, 1200, 255});
    qui::label(fraExams, "", QStringLiteral("Gross Amount"), Tw{5280, 240, 1320, 255});
    txtGross = qui::textBox(fraExams, "txtGross", Tw{6600, 210, 1680, 285});
    txtGross->setReadOnly(true);
    txtGross->setAlignment(Qt::AlignRight);
    txtGross->setText(QStringLiteral("0.00"));
    grdInput = new qui::EntryGrid(fraExams);
    grdInput->setObjectName(QStringLiteral("grdInput"));
    grdInput->setGeometry(qui::twRect(120, 570, 8160, 2760));

    fmSenior = new QFrame(this);
    fmSenior->setObjectName(QStringLiteral("fmSenior"));
    fmSenior->setGeometry(qui::twRect(120, 5760, 2400, 495));
    QLabel* senior = qui::label(fmSenior, "", QStringLiteral("Senior Citizen"), Tw{60, 60, 2280, 375});
    senior->setFont(qui::designFont(QStringLiteral("Times New Roman"), 12, true));
    senior->setStyleSheet(QStringLiteral("color: red; font-style: italic;"));
    fmSenior->setVisible(false);

    cmdSavePrint = qui::button(this, "cmdSavePrint", QStringLiteral("Save and &Print"), Tw{3600, 5760, 1600, 495});
    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"), Tw{5280, 5760, 1500, 495});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Exit"), Tw{6870, 5760, 1500, 495});
    // Both save buttons start disabled. They are enabled by a Code lookup in grdInput_ButtonClick
    // or by the nurse or cash paths of Form_Load.
    cmdSavePrint->setEnabled(false);
    cmdSave->setEnabled(false);

    qui::onClick(cmdDoctor, this, &frmReceivableEntry::cmdDoctor_Click);
    qui::connectGuarded(txtDoctorID, &QLineEdit::returnPressed, this, tr("Doctor"), &frmReceivableEntry::txtDoctorID_Enter);
    qui::connectGuarded(grdInput, &qui::EntryGrid::ButtonClick, this, tr("Look up"), &frmReceivableEntry::grdInput_ButtonClick);
    qui::connectGuarded(grdInput, &qui::EntryGrid::KeyPress, this, tr("Enter"), &frmReceivableEntry::grdInput_KeyPress);
    qui::connectGuarded(grdInput, &qui::EntryGrid::CellChange, this, tr("Total"), &frmReceivableEntry::grdInput_CellChange);
    qui::connectGuarded(grdInput, &qui::EntryGrid::EnterCell, this, tr("Enter a cell"), &frmReceivableEntry::grdInput_EnterCell);
    qui::onClick(cmdSave, this, &frmReceivableEntry::cmdSave_Click);
    qui::onClick(cmdSavePrint, this, &frmReceivableEntry::cmdSavePrint_Click);
    qui::onClick(cmdClose, this, &frmReceivableEntry::cmdClose_Click);
}

// Writes one activity-log line under the global employee code through the cash-patient search
// object.
void frmReceivableEntry::trail(const QString& text) { gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, text); }

// The rows argument counts the header row, so the default of 2 gives the header plus a single
// entry line. Append-rows mode is switched on so the grid can grow past that count.
void frmReceivableEntry::Initialize_TableInput(int rows)
{
    grdInput->SetHelpKey(112);
    grdInput->SetCancelKey(27);
    grdInput->SetSaveButton(cmdSave);
    grdInput->SetAppendRows(true);
    grdInput->SetFixedRows(1);
    grdInput->SetFixedCols(0);
    grdInput->SetCols(12);
    grdInput->Relayout();
    // Fixed columns are set to 0 while the column count is set and laid out, and only then to 1.
    // Column 0 therefore ends up as the one fixed column.
    grdInput->SetFixedCols(1);
    grdInput->SetRows(rows);
    grdInput->Relayout();
    grdInput->SetColumnWidths({400, 1000, 1000, 2800, 1400, 1000, 1500, 1500, 0, 0, 0, 0});
    const QStringList heads = {"", "Dept.ID", "Code", "Description", "Type", "Quantity", "Amt/Item", "Amount", "Revenue"};
    // Headers start at column 1 and stop after Revenue. Column 0 and the three hidden reader
    // columns get no caption.
    for (int c = 1; c < heads.size(); ++c)
        grdInput->SetCellText(0, c, heads[c]);
    // Every active revenue code except HS becomes an entry in the Dept.ID drop-down. Each entry
    // ends with CRLF, which is the item separator the list editor is given.
    const qdb::RecordSet rs = db().query(
        QStringLiteral("Select RevenueID from Build_File..tbcorevenuecode where PAActive = 'Y' and revenueid <> 'HS' "));
    QString items;
    for (int i = 0; i < rs.rowCount(); ++i)
        items += rs.text(i, 0) + QStringLiteral("\r\n");
    grdInput->SetCellEditor(1, cDept, qui::EntryGrid::ListEditor, items);
    grdInput->SetCellEditor(1, cCode, qui::EntryGrid::ButtonEditor);
    grdInput->SetCellEditor(1, cType, qui::EntryGrid::ListEditor, QStringLiteral("STAT/BEDSIDE\r\nSTATION\r\n"));
    // Quantity, Amount and Amt/Item accept only numbers. Description, Type, Amount, Revenue, Price
    // and the reader columns start locked, so only Dept.ID, Code and Quantity are open at first.
    for (int c : {cQty, cAmount, cPrice})
        grdInput->SetColumnKind(c, qui::EntryGrid::NumbersOnly);
    for (int c : {cDesc, cType, cAmount, cRevenue, cPrice, cReader, cReaderName, cReaderFee})
        grdInput->LockColumn(c);
}

bool frmReceivableEntry::Is_SeniorCitizen(const QString& hospNum)
{
    const qdb::RecordSet rs =
        db().query(QStringLiteral("SELECT SeniorCitizen FROM PATIENT_DATA..tbMaster Where HospNum = ?"), {hospNum});
    // True only when a master row exists and its first field reads as the integer 1. A missing
    // patient or any other value hides the Senior Citizen banner.
    return !rs.isEmpty() && rs.value(0, 0).toLongLong() == 1;
}

void frmReceivableEntry::Form_Load()
{
    // 1.-2.
    mblnSaved = mblnSaving = false;
    move(0, 0);
    // The admission number always comes from SearchRowAdmission. Any earlier value of IdNumber is
    // overwritten here.
    IdNumber = SearchRowAdmission;
    // 3.-4.
    const qdb::RecordSet row = db().call(QStringLiteral("RAdiology..spGlobal_BilledPatients"), {IdNumber});
    // When the billed-patient call returns no row, every header box stays empty. The grid is still
    // built after this.
    if (!row.isEmpty()) {
        txtIdNum->setText(IdNumber);
        txtHospNum->setText(row.text(0, "HospNum"));
        txtAdmDate->setText(row.text(0, "AdmDate"));
        // Cash patients take their names, age and sex from the billed-patient row itself. Other
        // patients load them from the patient master by hospital number, and they stay empty if
        // that load fails.
        if (CashBasis) {
            txtLname->setText(row.text(0, "LastName"));
            txtFname->setText(row.text(0, "FirstName"));
            txtMname->setText(row.text(0, "MiddleName"));
            txtAge->setText(row.text(0, "Age"));
            txtSex->setText(row.text(0, "Sex"));
            // An empty BirthDate leaves the box as it was rather than clearing it.
            if (!row.text(0, "BirthDate").isEmpty())
                txtBdate->setText(row.text(0, "BirthDate"));
        } else {
            clsPatientMaster master;
            if (master.LoadPatient(row.text(0, "HospNum"))) {
                txtLname->setText(master.LastName());
                txtFname->setText(master.FirstName());
                txtMname->setText(master.MiddleName());
                txtAge->setText(master.Age());
                txtSex->setText(master.Sex());
                txtBdate->setText(master.BirthDate());
            }
        }
        txtRoom->setText(row.text(0, "RoomID"));
    }
    // 5.
    Initialize_TableInput();
    // 6.
    mstrNurseReqNums = QStringList(6, QString());
    if (NurseCommnunication) {
        const qdb::RecordSet rs = db().call(QStringLiteral("Cardio..sp_hrtcommsearchexam"), {IdNumber});
        const int n = rs.rowCount();
        if (n > 0) {
            // The grid is rebuilt with one row per exam plus the header and one blank line. With 3
            // exams it has rows 0 to 4, and rows 1 to 3 are filled.
            Initialize_TableInput(n + 2);
            for (int c : {cCode, cDesc, cType, cQty, cAmount, cRevenue})
                grdInput->LockColumn(c);
            // Only Dept.ID and Amt/Item stay editable on pre-filled nurse rows, so the staff can
            // reprice an exam but cannot change what it is.
            grdInput->UnlockColumn(cPrice);
            // The list is resized to n+1 so that entry r holds the request number of grid row r.
            // Entry 0, the header row, stays empty.
            mstrNurseReqNums = QStringList(n + 1, QString());
            for (int i = 0; i < n; ++i) {
                const int r = i + 1;
                grdInput->SetCellText(r, cDept, QStringLiteral("HS"));
                grdInput->SetCellText(r, cCode, rs.text(i, "ItemID"));
                grdInput->SetCellText(r, cDesc, rs.text(i, "Exam"));
                grdInput->SetCellText(r, cType, QStringLiteral("STATION"));
                grdInput->SetCellText(r, cQty, rs.text(i, "Quantity"));
                grdInput->SetCellText(r, cAmount, pricing::rate(rs.value(i, "Amount").toDouble()).plain());
                grdInput->SetCellText(r, cPrice, pricing::rate(rs.value(i, "Amount").toDouble()).plain());
                grdInput->SetCellText(r, cRevenue, QStringLiteral("HS"));
                mstrNurseReqNums[r] = rs.text(i, "Requestnum");
            }
            RefreshTotal();
        }
        // Even when no nurse exams are found, this path enables saving and marks the form dirty,
        // so closing it asks "Save changes?".
        grdInput->SetRowCol(1, cDept);
        cmdSave->setEnabled(true);
        cmdSavePrint->setEnabled(true);
        mblnDirty = true;
    }
    // 7.
    if (CashBasis) {
        for (QWidget* w : {static_cast<QWidget*>(lblOrNo), static_cast<QWidget*>(txtOrNo), static_cast<QWidget*>(txtAmount)})
            w->setEnabled(true);
        txtOrNo->setText(CashOrNum);
        // If NurseCommnunication and CashBasis are both set and the OR number has items, this
        // rebuild replaces the nurse rows loaded above.
        const qdb::RecordSet rs = db().call(QStringLiteral("Cardio..sp_hrtgetcashexam"), {CashOrNum});
        const int n = rs.rowCount();
        qdb::Money sum;
        if (n > 0) {
            Initialize_TableInput(n + 2);
            // Every column from Dept.ID through Revenue is locked, so a cash OR's items cannot be
            // edited here. Amt/Item is left empty on these rows.
            for (int c = cDept; c <= cRevenue; ++c)
                grdInput->LockColumn(c);
            for (int i = 0; i < n; ++i) {
                const int r = i + 1;
                const qdb::Money amount = pricing::rate(rs.value(i, "Amount").toDouble());
                grdInput->SetCellText(r, cDept, rs.text(i, "RevenueID"));
                grdInput->SetCellText(r, cCode, rs.text(i, "ItemID"));
                grdInput->SetCellText(r, cDesc, rs.text(i, "Exam"));
                grdInput->SetCellText(r, cType, QStringLiteral("STATION"));
                grdInput->SetCellText(r, cQty, rs.text(i, "Quantity"));
                grdInput->SetCellText(r, cAmount, amount.plain());
                grdInput->SetCellText(r, cRevenue, QStringLiteral("HS"));
                sum += amount;
            }
        }
        // The gross total and the cash amount both show the OR's summed item amounts. With no
        // items, both show a default Money's text.
        txtGross->setText(sum.toString());
        txtAmount->setText(sum.toString());
        cmdSave->setEnabled(true);
        cmdSavePrint->setEnabled(true);
    }
    // 8.
    fmSenior->setVisible(Is_SeniorCitizen(txtHospNum->text().trimmed()));
    // 9.
    trail(QStringLiteral("Open Recievable Entry Form; "));
    // Focus starts on Save and Print for cash ORs, since their lines are fixed, and on the grid
    // otherwise.
    qui::focusOnActivation(this, CashBasis ? static_cast<QWidget*>(cmdSavePrint) : grdInput);
}

// ---- Doctor ---------------------------------------------------------------------------------------

void frmReceivableEntry::cmdDoctor_Click()
{
    // Searches the doctor list with the typed code after normalizing it the same way Save_Data
    // does.
    gobjCodeSearch->setSearchMode(true);
    if (!gobjCodeSearch->SearchListing(doctorcode::normalized(txtDoctorID->text()), clsCodeSearch::Doctors)) {
        if (gobjCodeSearch->Cancelled())
            return; // the list closed without a choice: nothing changes
        // Nothing in the list answers the code: the name box no longer shows a doctor of it.
        m_doctorNameCode.clear();
        doctorcode::tellUnknown(txtDoctorID, txtDoctor, qui::vbInformation, QStringLiteral("Message"));
        return;
    }
    const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
    txtDoctor->setText(d.LastName + QLatin1Char(',') + d.FirstName + QLatin1Char(' ') + d.MiddleName);
    // On a match, the code box gets the code the search returned. mstrDoctorID and
    // m_doctorNameCode are updated with it, so the name box is known to belong to this code.
    txtDoctorID->setText(d.ResultCode);
    mstrDoctorID = d.ResultCode;
    m_doctorNameCode = d.ResultCode;
}

void frmReceivableEntry::txtDoctorID_Enter()
{
    // Only the code "0" skips the search. It opens the name box for a typed name and disables the
    // "..." button until the window closes.
    const QString code = doctorcode::normalized(txtDoctorID->text());
    if (code != QLatin1String("0")) {
        cmdDoctor_Click();
        return;
    }
    cmdDoctor->setEnabled(false);
    txtDoctor->setReadOnly(false);
    txtDoctor->clear();
    txtDoctor->setFocus();
    // Records "0" as the code the name box was filled for, so Save_Data's nameToSave treats the
    // typed name as belonging to code 0.
    m_doctorNameCode = code;
}

// ---- Lines ----------------------------------------------------------------------------------------

void frmReceivableEntry::fillItem(int r, const QString& code, const QString& name, double rateA, const QString& revenue)
{
    // Every looked-up item starts as a STATION line with quantity 1. The user can then change the
    // type and quantity before pressing Enter to recompute the amount.
    grdInput->SetCellText(r, cCode, code);
    grdInput->SetCellText(r, cDesc, name);
    grdInput->SetCellText(r, cType, QStringLiteral("STATION"));
    grdInput->SetCellText(r, cQty, QStringLiteral("1"));
    // The current-charges warning is skipped when the OR box starts with "OR". Exam lines, which
    // carry revenue "LR", are checked under "PA".
    if (!txtOrNo->text().startsWith(QLatin1String("OR")))
        modStoredProcs::WarnCurrentCharges(txtIdNum->text(), revenue == QLatin1String("LR") ? QStringLiteral("PA") : revenue,
                                           code, name);
    // A portable exam adds 500 to the item's rate. For a rate of 1200 with Portable ticked, Amount
    // and Amt/Item both read the formatted 1700.
    const QString price = price5(rateA + (chkPortable->isChecked() ? 500.0 : 0.0));
    grdInput->SetCellText(r, cAmount, price);
    grdInput->SetCellText(r, cPrice, price);
    grdInput->SetCellText(r, cRevenue, revenue);
    // The cursor moves to Type so STAT/BEDSIDE can be chosen before the quantity is confirmed.
    grdInput->SetCol(cType);
}

// A doctor picked from the whole list turns the current row into a doctor's fee ("MD", "STATION",
// quantity 1, no price); a cancelled pick is told and the cursor goes back to Dept.ID.
bool frmReceivableEntry::pickDoctorRow()
{
    const int r = grdInput->Row();
    gobjCodeSearch->setSearchMode(true);
    // An empty search code lists every doctor. The row gets no Amount or Amt/Item here; the caller
    // decides whether those columns open for typing.
    if (gobjCodeSearch->SearchListing(QString(), clsCodeSearch::Doctors)) {
        const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
        grdInput->SetCellText(r, cDept, QStringLiteral("MD"));
        grdInput->SetCellText(r, cCode, d.ResultCode);
        grdInput->SetCellText(r, cDesc, d.LastName + QLatin1Char(',') + d.FirstName + QLatin1Char(' ') + d.MiddleName);
        grdInput->SetCellText(r, cType, QStringLiteral("STATION"));
        grdInput->SetCellText(r, cQty, QStringLiteral("1"));
        grdInput->SetCellText(r, cRevenue, QStringLiteral("MD"));
        return true;
    }
    if (gobjCodeSearch->Cancelled()) {
        qui::msgBox(QStringLiteral("Doctor code not exist!"), qui::vbOKOnly, QStringLiteral("Message"));
        grdInput->SetCol(cDept);
    }
    // A failed search that was not cancelled returns false without a message and leaves the row
    // and cursor as they were.
    return false;
}

bool frmReceivableEntry::LookupDoctorFee()
{
    if (!pickDoctorRow())
        return false;
    // The fee is typed.
    grdInput->UnlockColumn(cAmount);
    grdInput->UnlockColumn(cPrice);
    grdInput->SetCol(cQty);
    return true;
}

bool frmReceivableEntry::LookupExam(const QString& code)
{
    const int r = grdInput->Row();
    gobjCodeSearch->setSearchMode(true);
    // The code "MD" typed on a PA row also turns the row into a doctor's fee. Unlike
    // LookupDoctorFee, Amount and Amt/Item are not unlocked here.
    if (code.compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0) {
        if (!pickDoctorRow())
            return false;
        grdInput->SetCol(cQty);
        return true;
    }
    // Exams are searched within the global revenue section. Each exam line is saved under revenue
    // "LR", whatever Dept.ID shows.
    gobjCodeSearch->setOtherSectionID(gstrRevenueID);
    if (gobjCodeSearch->SearchListing(code, clsCodeSearch::QelExams)) {
        const QELExamRecordData& e = gobjCodeSearch->QELExamRecord();
        fillItem(r, e.ResultCode, e.QelExam, e.RateA, QStringLiteral("LR"));
        return true;
    }
    // A cancelled search stays silent. Only a search that ran and found nothing is told, and the
    // cursor goes back to Dept.ID.
    if (!gobjCodeSearch->Cancelled()) {
        qui::msgBox(QStringLiteral("Item Code does not exist."), qui::vbOKOnly, QStringLiteral("Message"));
        grdInput->SetCol(cDept);
    }
    return false;
}

bool frmReceivableEntry::LookupOtherRevenue(const QString& code)
{
    const int r = grdInput->Row();
    const QString dept = grdInput->CellText(r, cDept);
    gobjCodeSearch->setSearchMode(true);
    // The row's own Dept.ID is both the section searched and the revenue written to the line, so
    // an empty Dept.ID searches with an empty section.
    gobjCodeSearch->setOtherSectionID(dept);
    if (gobjCodeSearch->SearchListing(code, clsCodeSearch::OtherRevenues)) {
        const OtherRevenueRecordData& o = gobjCodeSearch->OtherRevenueRecord();
        fillItem(r, o.ResultCode, o.OtherRevenue, o.RateA, dept);
        return true;
    }
    if (!gobjCodeSearch->Cancelled()) {
        qui::msgBox(QStringLiteral("Item Code does not exist."), qui::vbOKOnly, QStringLiteral("Message"));
        grdInput->SetCol(cDept);
    }
    return false;
}

void frmReceivableEntry::grdInput_ButtonClick(int row, int col)
{
    const QString dept = grdInput->CellText(row, cDept);
    if (col == cCode) {
        const QString code = grdInput->CellText(row, cCode);
        // Dispatch by the row's Dept.ID: PA goes to exams, MD to doctor fees, RN, RU and HN to
        // nothing, and any other code to the other-revenue search.
        if (dept == QLatin1String("PA"))
            LookupExam(code);
        else if (dept == QLatin1String("MD"))
            LookupDoctorFee();
        else if (dept != QLatin1String("RN") && dept != QLatin1String("RU") && dept != QLatin1String("HN"))
            LookupOtherRevenue(code);
        // The save buttons are enabled after any Code button press, whether or not the lookup
        // filled the row.
        cmdSave->setEnabled(true);
        cmdSavePrint->setEnabled(true);
        return;
    }
    // Only heart-station (HS) rows take a reader. A cancelled or failed search leaves the reader
    // cells unchanged.
    if (col == cReader && dept == QLatin1String("HS")) {
        gobjCodeSearch->setSearchMode(true);
        if (!gobjCodeSearch->SearchListing(grdInput->CellText(row, cReader), clsCodeSearch::Doctors))
            return;
        const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
        grdInput->SetCellText(row, cReader, d.ResultCode);
        grdInput->SetCellText(row, cReaderName,
                              QStringLiteral("DR. ") + d.LastName + QLatin1Char(',') + d.FirstName + QLatin1Char(' ') +
                                  d.MiddleName);
        // The reader's fee is looked up from the row's department and code and the room's class
        // ID, which is derived from the trimmed room number.
        grdInput->SetCellText(row, cReaderFee,
                              modStoredProcs::GetLaserExamProfFee(dept, grdInput->CellText(row, cCode),
                                                                  modStoredProcs::GetRoomClassID(txtRoom->text().trimmed()))
                                  .plain());
        grdInput->SetCol(cReaderName);
    }
}

void frmReceivableEntry::grdInput_KeyPress(int key)
{
    // Only key code 13 does anything. Every other key leaves the row and the total untouched.
    if (key != 13)
        return;
    const int r = grdInput->Row();
    const int c = grdInput->Col();
    // Enter on Code or Reader acts like the cell's button, so typing a code and pressing Enter
    // runs the same lookup.
    if (c == cCode || c == cReader) {
        grdInput_ButtonClick(r, c);
    } else if (c == cQty || c == cPrice) {
        // An unreadable Amt/Item counts as zero. The quantity uses only its leading number, so "2
        // pcs" gives 2.
        const qdb::Money price = qdb::Money::parse(grdInput->CellText(r, cPrice).trimmed()).value_or(qdb::Money{});
        const qdb::Decimal qty = pricing::leadingNumber(grdInput->CellText(r, cQty));
        // STAT/BEDSIDE rows pass 25 as the percentage to pricing::amountOf, and other types pass
        // none. If amountOf gives no result, the Amount cell reads zero.
        const qdb::Decimal pct =
            grdInput->CellText(r, cType) == QLatin1String("STAT/BEDSIDE") ? qdb::Decimal::whole(25) : qdb::Decimal{};
        grdInput->SetCellText(r, cAmount, pricing::amountOf(qty, price, pct).value_or(qdb::Money{}).plain());
        grdInput->SetCol(cAmount);
    }
    // The gross total is refreshed after every Enter, including Enter on columns that change
    // nothing.
    RefreshTotal();
}

void frmReceivableEntry::grdInput_CellChange(int row, int col)
{
    Q_UNUSED(row);
    // Recomputing is skipped while Save_Data holds mblnSaving, so Amount changes made during a
    // save do not rewrite the gross box.
    if (col == cAmount && !mblnSaving)
        RefreshTotal();
}

void frmReceivableEntry::grdInput_EnterCell(int row, int col)
{
    if (col != cPrice)
        return;
    // Price locking is decided each time a price cell is entered. Because locking covers the whole
    // column, the code of the row being entered decides it.
    if (modStoredProcs::IsFixedRate(grdInput->CellText(row, cCode)))
        grdInput->LockColumn(cPrice);
    else
        grdInput->UnlockColumn(cPrice);
}

// Sums Amount from row 1 to the last row, leaving out the header row 0.
void frmReceivableEntry::RefreshTotal() { txtGross->setText(grdInput->ColumnTotal(cAmount, 1, grdInput->Rows() - 1).plain()); }

// ---- Save -----------------------------------------------------------------------------------------

QList<receivablesave::Line> frmReceivableEntry::saveLines() const
{
    QList<receivablesave::Line> lines;
    // Every grid row after the header becomes a line, blank ones included, each carrying its grid
    // row number. Dropping or refusing lines is left to receivablesave.
    for (int r = 1; r < grdInput->Rows(); ++r)
        lines.append({r, grdInput->CellText(r, cDept), grdInput->CellText(r, cCode), grdInput->CellText(r, cDesc),
                      grdInput->CellText(r, cQty), grdInput->CellText(r, cAmount)});
    return lines;
}

bool frmReceivableEntry::Save_Data()
{
    // The cell still being edited is committed first. Otherwise its typed value would not be in
    // the grid when the lines are read.
    grdInput->CommitEdit();
    receivablesave::Header h;
    h.idNum = txtIdNum->text();
    h.hospNum = txtHospNum->text();
    h.room = txtRoom->text();
    h.doctorID = doctorcode::normalized(txtDoctorID->text());
    h.doctorName = txtDoctor->text();
    // Looks the doctor code up in the database. Whether the code is listed is passed to the check
    // and decides the name given to nameToSave.
    const std::optional<doctorcode::Names> doctor = doctorcode::namesOf(db(), h.doctorID);
    h.doctorListed = doctor.has_value();
    h.cashBasis = CashBasis;
    h.nurseMode = NurseCommnunication;
    h.cashOrNum = CashOrNum;
    h.nurseReqNums = mstrNurseReqNums;
    // An empty global revenue ID is saved as "PA".
    h.revenueID = gstrRevenueID.isEmpty() ? QStringLiteral("PA") : gstrRevenueID;
    const QList<receivablesave::Line> lines = saveLines();
    // A refusal shows its own text, buttons and title. It may put focus back on the doctor code.
    // Nothing is saved and the window stays open.
    if (const std::optional<receivablesave::Refusal> r = receivablesave::check(h, lines)) {
        qui::msgBox(r->text, qui::vbOKOnly | r->buttons, r->title);
        if (r->focusDoctor) {
            txtDoctorID->setFocus();
            txtDoctorID->selectAll();
        }
        return false;
    }
    // A code typed without Enter saves its own doctor's name, as the search shows it.
    doctorcode::Boxes boxes{h.doctorID, h.doctorName, m_doctorNameCode, doctor.has_value(), QString()};
    if (doctor)
        boxes.listedName = doctor->last + QLatin1Char(',') + doctor->first + QLatin1Char(' ') + doctor->middle;
    // When the name to save differs from the name box, the box is rewritten first, so the window
    // shows what was saved, and the name code is set to match.
    if (const QString name = doctorcode::nameToSave(boxes); name != h.doctorName) {
        txtDoctor->setText(name);
        h.doctorName = name;
        m_doctorNameCode = h.doctorID;
    }
    mstrDoctorID = txtDoctorID->text().trimmed();
    const QString user = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;
    receivablesave::Result res;
    {
        qui::Hourglass wait;
        // mblnSaving is restored when this block ends, even if the save throws. The exception
        // still leaves Save_Data without clearing mblnDirty.
        const QScopedValueRollback<bool> saving(mblnSaving, true);
        res = receivablesave::save(db(), h, lines, user);
    }
    // The reference number from the save is kept for PrintChargeSlip and for the print-failure
    // message.
    mstrRefNum = res.refNum;
    mblnDirty = false;
    qui::msgBox(QStringLiteral("Data Successfully Saved!"), qui::vbOKOnly, QStringLiteral("Message"));
    return true;
}

void frmReceivableEntry::PrintChargeSlip()
{
    const QString user = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;
    // Cash ORs print under their OR number. Every other slip prints under the reference number the
    // last save returned, so Save_Data must succeed first.
    const QString key = CashBasis ? CashOrNum : mstrRefNum;
    receivablesave::writeSlip(db(), key, saveLines(), user);
    // The report is given the slip key, admission number, the fixed department "PA", user, company
    // and address, in that order.
    modMain::OpenReport(modMain::AppPath() + QStringLiteral("\\Reports\\PulmoChargeSlip_New.rpt"),
                        QStringLiteral("CLINICAL_AREA"),
                        {key, txtIdNum->text(), QStringLiteral("PA"), user, gstrCompany, gstrAddress});
    modMain::ShowReport(false, QStringLiteral("Charge Slip Printing"), false);
}

void frmReceivableEntry::cmdSave_Click()
{
    if (!Save_Data())
        return;
    // mblnSaved lets closeEvent accept without asking. A refused save returns before this and
    // keeps the window open.
    mblnSaved = true;
    trail(QStringLiteral("Click Save; "));
    close();
}

void frmReceivableEntry::cmdSavePrint_Click()
{
    if (!Save_Data())
        return;
    try {
        PrintChargeSlip();
    } catch (const std::exception& e) {
        // The lines are already saved when printing fails. Only a transaction still open from
        // writing the slip is rolled back, and the user is told the key to reprint under.
        if (db().inTransaction())
            db().rollbackAll();
        qui::msgBox(QStringLiteral("The lines were saved under %1, but the charge slip could not be printed: %2")
                        .arg(CashBasis ? CashOrNum : mstrRefNum, qui::reasonText(e)),
                    qui::vbOKOnly | qui::vbCritical, QStringLiteral("Message"));
    }
    // The window closes as saved even when printing failed.
    mblnSaved = true;
    trail(QStringLiteral("Click Save and Print; "));
    close();
}

void frmReceivableEntry::cmdClose_Click()
{
    // Exit marks the form dirty so closeEvent always asks, unless a save already set mblnSaved.
    mblnDirty = true;
    trail(QStringLiteral("Click Exit; "));
    close();
}

void frmReceivableEntry::closeEvent(QCloseEvent* e)
{
    if (mblnSaved || !mblnDirty) {
        e->accept();
        return;
    }
    const int answer = qui::msgBox(QStringLiteral("Save changes?"), qui::vbYesNo, QStringLiteral("Message"));
    trail(QStringLiteral("Exit Recievable Entry Form; "));
    // Yes keeps the window open so a save button can be used. No closes it without saving. The log
    // line is written before either answer is acted on.
    if (answer == qui::vbYes) {
        e->ignore();
        return;
    }
    e->accept();
}
