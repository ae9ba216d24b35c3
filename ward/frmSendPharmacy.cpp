/*
 * Takes one pharmacy request for one patient. The patient and hospital boxes are filled according
 * to PatientType ("I", "O" or "W") and PatIdNum; items are picked into the grid by drug or generic
 * lookup, and Save hands every grid row to sender::saveRequests. Each row keeps, in a hidden
 * per-row value, whether its code was found as a generic, and SaveRequests sends that flag with
 * the line. mblnDirty is raised by lookups and cell edits and lowered only by a successful save;
 * while it is raised, closing asks for confirmation. mblnLookupFailed carries a failed code lookup
 * to the next cell entry, which sends the editor back to the Code column.
 */
#include "ward/frmSendPharmacy.h"

#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypingLimit.h"
#include "ward/SenderSaver.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

using namespace modGlobals;

namespace {

// This key names the per-row value, which holds "1" for a generic, "0" for a drug, or nothing
// after a failed lookup.
const char* kGeneric = "generic"; // the line's own generic flag

void trail(const QString& text) { ActivityTrail::Write(gstrEmployeeCode, text); }

} // namespace

frmSendPharmacy::frmSendPharmacy(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Send Request to Pharmacy"));
    setFixedSize(qui::twSize(9735, 7575));
    setAttribute(Qt::WA_DeleteOnClose);

    using qui::Tw;
    QLabel* heading = qui::label(this, "lblHeading", QStringLiteral("Pharmacy Request Entry"), Tw{120, 60, 9480, 375});
    heading->setFont(qui::designFont(QStringLiteral("Arial"), 12, true));

    QGroupBox* fraPatient = qui::frame(this, "fraPatient", QStringLiteral("Patient's Information"), Tw{120, 480, 4680, 2640});
    // Each box is a read-only text box with its caption to the left, and the caption width shifts
    // the box: a left of 120 with a caption of 1300 puts the box at 1440 twips.
    auto box = [](QWidget* parent, const char* name, const QString& caption, int top, int left = 120, int width = 3000,
                  int captionWidth = 1300) {
        qui::label(parent, "", caption, Tw{left, top + 45, captionWidth, 255});
        QLineEdit* b = qui::textBox(parent, name, Tw{left + captionWidth + 20, top, width, 315});
        b->setReadOnly(true);
        return b;
    };
    txtLname = box(fraPatient, "txtLname", QStringLiteral("Family Name "), 270);
    txtFname = box(fraPatient, "txtFname", QStringLiteral("Given Name  "), 630);
    txtMname = box(fraPatient, "txtMname", QStringLiteral("Middle Name "), 990);
    for (QLineEdit* b : {txtLname, txtFname, txtMname})
        qui::limitTyping(b, 30);
    txtBdate = box(fraPatient, "txtBdate", QStringLiteral("Birth Date"), 1350, 120, 1200);
    txtAge = box(fraPatient, "txtAge", QStringLiteral("Age"), 1350, 2700, 600);
    txtWeight = box(fraPatient, "txtWeight", QStringLiteral("Weight"), 1710, 120, 1200);
    txtHeight = box(fraPatient, "txtHeight", QStringLiteral("Height"), 1710, 2700, 600);
    txtSex = box(fraPatient, "txtSex", QStringLiteral("Sex"), 1980, 120, 600);

    // The doctor on a row of its own, below the amount.
    QGroupBox* fraHospital = qui::frame(this, "fraHospital", QStringLiteral("Hospital Information"), Tw{4920, 480, 4695, 2640});
    txtHospNum = box(fraHospital, "txtHospNum", QStringLiteral("Hospital No."), 270, 120, 2860, 1440);
    qui::limitTyping(txtHospNum, 15);
    txtIdNum = box(fraHospital, "txtIdNum", QStringLiteral("Admission No."), 630, 120, 2860, 1440);
    qui::limitTyping(txtIdNum, 20);
    txtAdmDate = box(fraHospital, "txtAdmDate", QStringLiteral("Admission Date"), 990, 120, 2860, 1440);
    qui::limitTyping(txtAdmDate, 20);
    txtRoom = box(fraHospital, "txtRoom", QStringLiteral("Room No."), 1350, 120, 1200);
    txtOrNo = box(fraHospital, "txtOrNo", QStringLiteral("OR No."), 1350, 2700, 600);
    txtAmount = box(fraHospital, "txtAmount", QStringLiteral("Amount"), 1710, 2700, 600);
    // OR No. and Amount are disabled and are not filled anywhere in this form.
    txtOrNo->setEnabled(false);
    txtAmount->setEnabled(false);
    qui::label(fraHospital, "", QStringLiteral("Doctor"), Tw{120, 2115, 1440, 255});
    txtDoctor = qui::textBox(fraHospital, "txtDoctor", Tw{1580, 2070, 2620, 315});
    // The doctor box is the only one left editable, and each edit in it runs the doctor search.
    qui::installUpperCase(txtDoctor);
    cmdDoctor = qui::button(fraHospital, "cmdDoctor", QStringLiteral("..."), Tw{4200, 2070, 375, 315});

    QGroupBox* fraExams = qui::frame(this, "fraExams", QStringLiteral("Exams Requested"), Tw{120, 3180, 9495, 3720});
    grdInput = new qui::EntryGrid(fraExams);
    grdInput->setObjectName(QStringLiteral("grdInput"));
    grdInput->setGeometry(qui::twRect(120, 270, 9255, 3330));
    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"), Tw{6840, 6990, 1335, 435});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Exit"), Tw{8280, 6990, 1335, 435});
    // Save stays off until an item lookup is made through the Code column.
    cmdSave->setEnabled(false);

    qui::onClick(cmdDoctor, this, &frmSendPharmacy::cmdDoctor_Click);
    // textEdited fires only for the user's own edits, so the setText in cmdDoctor_Click does not
    // start the search again.
    qui::connectGuarded(txtDoctor, &QLineEdit::textEdited, this, tr("Doctor"), &frmSendPharmacy::txtDoctor_Edited);
    qui::onClick(cmdSave, this, &frmSendPharmacy::cmdSave_Click);
    qui::onClick(cmdClose, this, &frmSendPharmacy::cmdClose_Click);
    qui::connectGuarded(grdInput, &qui::EntryGrid::ButtonClick, this, tr("Look up the item"),
                        &frmSendPharmacy::grdInput_ButtonClick);
    qui::connectGuarded(grdInput, &qui::EntryGrid::KeyPress, this, tr("Look up the item"), &frmSendPharmacy::grdInput_KeyPress);
    qui::connectGuarded(grdInput, &qui::EntryGrid::EnterCell, this, tr("Exams Requested"), &frmSendPharmacy::grdInput_EnterCell);
    qui::connectGuarded(grdInput, &qui::EntryGrid::CellChange, this, tr("Exams Requested"),
                        &frmSendPharmacy::grdInput_CellChange);
}

// Reads PatientType and PatIdNum, so both must be set before this runs. An unknown kind, or a
// patient who is not found, leaves the boxes empty, but the grid is still set up.
void frmSendPharmacy::Form_Load()
{
    mblnLookupFailed = false;
    move(0, 0);
    qdb::Database& db = modGlobals::connection();
    // Confined patients come from the shared admission component, which must exist. The first
    // attending doctor's code becomes the doctor ID.
    if (PatientType == QLatin1String("I")) {
        if (!gobjPatientSearch)
            throw std::logic_error("the patient search component has not been created");
        clsAdmission& a = gobjPatientSearch->Admission();
        if (a.OpenAdmission(PatIdNum)) {
            txtLname->setText(a.Patient().LastName);
            txtFname->setText(a.Patient().FirstName);
            txtMname->setText(a.Patient().MiddleName);
            txtBdate->setText(a.Patient().BirthDate);
            txtSex->setText(a.Patient().Sex);
            txtAge->setText(a.Age());
            txtHospNum->setText(a.HospitalNumber());
            txtIdNum->setText(PatIdNum);
            txtAdmDate->setText(a.AdmissionDate());
            txtRoom->setText(a.Room().text());
            mstrDoctorID = a.AttendingDoctor1().code;
            txtDoctor->setText(a.AttendingDoctor1().CompleteName);
            txtWeight->setText(a.History().Weight);
            txtHeight->setText(a.History().Height);
        }
    } else if (PatientType == QLatin1String("O")) {
        // Out-patients come from the out-patient search procedure. Names, age, sex and birth date
        // then come from the patient master, loaded by the returned hospital number, and stay
        // empty if it does not load.
        const qdb::RecordSet rs = db.call("Clinical_Area..sp_pulmosearchoutpatient", {PatIdNum});
        if (!rs.isEmpty()) {
            txtIdNum->setText(PatIdNum);
            txtHospNum->setText(rs.text(0, "HospNum"));
            txtAdmDate->setText(rs.text(0, "AdmDate"));
            mstrDoctorID = rs.text(0, "doctorid1");
            if (gobjPatientSearch && gobjPatientSearch->PatientMaster().LoadPatient(rs.text(0, "HospNum"))) {
                const clsPatientMaster& m = gobjPatientSearch->PatientMaster();
                txtLname->setText(m.LastName());
                txtFname->setText(m.FirstName());
                txtMname->setText(m.MiddleName());
                txtAge->setText(m.Age());
                txtSex->setText(m.Sex());
                txtBdate->setText(m.BirthDate());
            }
            txtRoom->setText(QStringLiteral("OPD"));
        }
    } else if (PatientType == QLatin1String("W")) {
        // Walk-in patients come from the cash-patient procedure, with today's date as the
        // admission date; the doctor ID is left as it was.
        const qdb::RecordSet rs = db.call("Clinical_Area..sp_pulmosearchcashpatient", {PatIdNum});
        if (!rs.isEmpty()) {
            txtIdNum->setText(PatIdNum);
            txtHospNum->setText(rs.text(0, "HospNum"));
            txtAdmDate->setText(qdt::usDate(QDate::currentDate()));
            txtLname->setText(rs.text(0, "LastName"));
            txtFname->setText(rs.text(0, "FirstName"));
            txtMname->setText(rs.text(0, "MiddleName"));
            txtAge->setText(rs.text(0, "Age"));
            txtSex->setText(rs.text(0, "Sex"));
            txtBdate->setText(rs.text(0, "BirthDate"));
            txtRoom->setText(QStringLiteral("OPD"));
        }
    }
    trail(QStringLiteral("Open Send Request to Pharmacy Form; "));
    Initialize_TableInput();
    qui::focusOnActivation(this, grdInput);
}

void frmSendPharmacy::Initialize_TableInput()
{
    qui::EntryGrid* g = grdInput;
    g->SetSaveButton(cmdSave);
    g->SetHelpKey(112);
    g->SetCancelKey(27);
    // There are six columns: the fixed number column, then Code, Description, Dosage, Quantity and
    // Remark. Row 0 holds the headings and row 1 is the first entry row.
    g->SetCols(6);
    g->SetRows(2);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetColumnWidths({400, 1000, 3000, 1500, 1000, 2000});
    const QStringList headings{"", "Exam Code", "Examimantion Description", "Dosage", "Quantity", "Remark"};
    for (int c = 0; c < headings.size(); ++c)
        g->SetCellText(0, c, headings[c]);
    // The button editor is set on the first entry row's Code cell, and its clicks arrive in
    // grdInput_ButtonClick.
    g->SetCellEditor(1, 1, qui::EntryGrid::ButtonEditor);
    g->SetColumnKind(4, qui::EntryGrid::NumbersOnly);
    // The description column is locked, so it changes only through LookUpDrug.
    g->LockColumn(2);
    // Further entry rows: the grid keeps one empty row below the last filled one.
    g->SetAppendRows(true);
    g->SetRow(1);
    g->SetCol(1);
}

// The drug list receives the typed text, or an empty one from the button. The returned code is
// tried as a generic first and only then as a drug, so a code that exists as both is stored as the
// generic. mblnDirty is raised before the list opens, even if nothing is chosen.
void frmSendPharmacy::LookUpDrug(const QString& text)
{
    if (!gobjDrug || !gobjDrugList)
        throw std::logic_error("the drug components have not been created");
    const int row = grdInput->Row();
    mblnDirty = true;
    const QString code = gobjDrugList->ShowList(text, false);
    clsDrugItem& drug = gobjDrug->Drug();
    // The code is a generic's, else an item's; the line keeps what it was found as.
    if (!code.isEmpty() && drug.generic().Search(code)) {
        grdInput->SetCellText(row, 1, code);
        grdInput->SetCellText(row, 2, drug.generic().GenericName());
        // mintGenericFlag outlives this row: SaveRequests uses it as the fallback for any row
        // without its own flag.
        mintGenericFlag = 1;
    } else if (!code.isEmpty() && drug.SearchDrug(code)) {
        grdInput->SetCellText(row, 1, drug.DrugCode());
        grdInput->SetCellText(row, 2, drug.DrugName());
        mintGenericFlag = 0;
    } else {
        // Nothing found: the row no longer names an item (the code stays as typed).
        grdInput->SetCellText(row, 2, QString());
        grdInput->SetRowValue(row, QString::fromLatin1(kGeneric), QVariant());
        // The flag makes the next grdInput_EnterCell move the editor back to column 1, so the user
        // retypes the code.
        mblnLookupFailed = true;
        return;
    }
    grdInput->SetRowValue(row, QString::fromLatin1(kGeneric), QString::number(mintGenericFlag));
    mblnLookupFailed = false;
    grdInput->SetCol(2);
}

// Only a Dosage text that is not blank is searched. A hit writes the listing's result code into
// Dosage and its frequency into column 4, the Quantity column, replacing what was there.
void frmSendPharmacy::dosageLookup(int row)
{
    if (!gobjCodeSearch)
        throw std::logic_error("the code search component has not been created");
    const QString key = grdInput->CellText(row, 3);
    mblnDirty = true;
    if (key.trimmed().isEmpty() || !gobjCodeSearch->SearchListing(key, 16))
        return;
    grdInput->SetCellText(row, 3, gobjCodeSearch->DosageRecord().ResultCode);
    grdInput->SetCellText(row, 4, gobjCodeSearch->DosageRecord().Frequency);
}

void frmSendPharmacy::cmdDoctor_Click()
{
    if (!gobjCodeSearch)
        throw std::logic_error("the code search component has not been created");
    // A miss leaves both the box text and the doctor ID unchanged.
    if (!gobjCodeSearch->SearchListing(txtDoctor->text(), 1))
        return;
    const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
    // The name is written as "Last,First Middle", with no space after the comma.
    txtDoctor->setText(d.LastName + QLatin1Char(',') + d.FirstName + QLatin1Char(' ') + d.MiddleName);
    mstrDoctorID = d.ResultCode;
    mblnDirty = true;
}

void frmSendPharmacy::txtDoctor_Edited() { cmdDoctor_Click(); }

void frmSendPharmacy::grdInput_ButtonClick(int, int col)
{
    if (col != 1)
        return;
    LookUpDrug(QString());
    // Save is enabled after any lookup attempt, whether an item was found or not.
    cmdSave->setEnabled(true);
}

void frmSendPharmacy::grdInput_KeyPress(int keyAscii)
{
    // Only Enter (13) acts here. In Code it looks up the typed code, in Dosage it runs the dosage
    // search, and other columns ignore it.
    if (keyAscii != 13)
        return;
    const int row = grdInput->Row();
    if (grdInput->Col() == 1) {
        LookUpDrug(grdInput->CellText(row, 1));
        cmdSave->setEnabled(true);
    } else if (grdInput->Col() == 3) {
        dosageLookup(row);
    }
}

void frmSendPharmacy::grdInput_EnterCell(int, int)
{
    // This runs on every cell entry but acts only once after a failed lookup. The flag is cleared
    // before the move, so the entry the move causes does not repeat it.
    if (!mblnLookupFailed)
        return;
    mblnLookupFailed = false;
    grdInput->SetCol(1);
}

void frmSendPharmacy::grdInput_CellChange(int row, int col)
{
    // Row 0 holds the headings and column 0 the row numbers, so only changes in entry cells raise
    // mblnDirty.
    if (row >= 1 && col >= 1)
        mblnDirty = true;
}

void frmSendPharmacy::SaveRequests()
{
    qui::Hourglass wait;
    sender::SenderInput in;
    in.patientType = PatientType;
    in.hospNum = txtHospNum->text();
    in.idNum = txtIdNum->text();
    in.doctorId = mstrDoctorID;
    // The employee code comes from the current user when there is one, otherwise from the global
    // code.
    in.employeeCode = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;
    // Every row from 1 to the last is sent, including any empty one; sender::saveRequests decides
    // which rows are written.
    for (int r = 1; r < grdInput->Rows(); ++r) {
        const QString g = grdInput->RowValue(r, QString::fromLatin1(kGeneric)).toString();
        in.lines << sender::SenderLine{grdInput->CellText(r, 1), grdInput->CellText(r, 2),
                                       grdInput->CellText(r, 3), grdInput->CellText(r, 4),
                                       grdInput->CellText(r, 5), g.isEmpty() ? QString::number(mintGenericFlag) : g};
    }
    const sender::SenderResult res = sender::saveRequests(modGlobals::connection(), in);
    // The hourglass is released before any message box, so the cursor is normal while the message
    // waits.
    wait.release();
    m_saved = res.saved;
    // There are three outcomes. A save shows its message under "Message" and clears mblnDirty; a
    // failure shows it under "Warning"; anything else shows it with the exclamation icon.
    if (res.saved) {
        qui::msgBox(res.message, qui::vbOKOnly, QStringLiteral("Message"));
        mblnDirty = false;
    } else if (res.failed) {
        qui::msgBox(res.message, qui::vbOKOnly, QStringLiteral("Warning"));
    } else {
        qui::msgBox(res.message, qui::vbExclamation, QStringLiteral("Message"));
    }
}

void frmSendPharmacy::cmdSave_Click()
{
    trail(QStringLiteral("Click Save; "));
    SaveRequests();
    // m_saved holds the outcome of the SaveRequests call just made.
    if (m_saved)
        close(); // a save that failed keeps the window and its rows
}

void frmSendPharmacy::cmdClose_Click()
{
    trail(QStringLiteral("Click Exit; "));
    close();
}

void frmSendPharmacy::closeEvent(QCloseEvent* e)
{
    // With unsaved changes, answering No ignores the close and keeps the window open; Yes, or a
    // form without changes, goes on to close it.
    if (mblnDirty && qui::msgBox(QStringLiteral("Are you sure you want to exit?"), qui::vbYesNo | qui::vbQuestion,
                                 QStringLiteral("Message")) == qui::vbNo) {
        if (!m_exitWritten)
            trail(QStringLiteral("Exit Send Request to Pharmacy Form; "));
        e->ignore();
        return;
    }
    // m_exitWritten limits the exit line written here to one per window.
    if (!m_exitWritten) {
        m_exitWritten = true;
        trail(QStringLiteral("Exit Send Request to Pharmacy Form; "));
    }
    QWidget::closeEvent(e);
}
