/*
 * Shows one patient's assessment lines and posts them as cash requests. The constructor builds the
 * read-only patient part and the exam grid and runs Form_Load once. After that, setPatient fills
 * the patient fields and loadLines fills the grid, and loadLines' key also becomes the O.R.
 * number. Save collects lines() and header() and passes them to cashposting::validate, whose
 * outcome steers the focus to the field at fault; only then does cashposting::post run. A refusal
 * from either step keeps the dialog open, and success closes it. Opening, Save, Close and the exit
 * are each written to the activity trail.
 */
#include "billing/frmOutPatient.h"

#include "billing/CashPatientRules.h"
#include "billing/CashPictures.h"
#include "core/ActivityTrail.h"
#include "core/DoctorCode.h"
#include "core/clsLoadExam.h"
#include "core/modGlobals.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Focus.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace modGlobals;
using qui::Tw;

namespace {
// The columns whose cells take the in-cell editor.
bool hasEditor(int col) { return col == 1 || col == 2 || col == 4 || col == 5 || col == 8; }
} // namespace

frmOutPatient::frmOutPatient(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Out-Patient Request Entry"));
    setFixedSize(qui::twSize(11760, 8400));

    QGroupBox* fraName = qui::frame(this, "fraName", QStringLiteral("Patient's Name"), Tw{120, 60, 5700, 1300});
    qui::label(fraName, "", QStringLiteral("Last Name "), Tw{120, 270, 1280, 255});
    txtSname = qui::textBox(fraName, "txtSname", Tw{1440, 240, 4140, 315});
    qui::label(fraName, "", QStringLiteral("First Name  "), Tw{120, 630, 1280, 255});
    txtFname = qui::textBox(fraName, "txtFname", Tw{1440, 600, 4140, 315});
    qui::label(fraName, "", QStringLiteral("Middle Name "), Tw{120, 990, 1280, 255});
    txtMname = qui::textBox(fraName, "txtMname", Tw{1440, 960, 4140, 315});

    QGroupBox* fraHosp = qui::frame(this, "fraHospital", QStringLiteral("Hospital Information"), Tw{5940, 60, 5700, 1300});
    qui::label(fraHosp, "", QStringLiteral("Hospital No."), Tw{120, 270, 1280, 255});
    txtHospNo = qui::textBox(fraHosp, "txtHospNo", Tw{1440, 240, 4140, 315});
    qui::label(fraHosp, "", QStringLiteral("Room No."), Tw{120, 630, 1280, 255});
    txtRoomNo = qui::textBox(fraHosp, "txtRoomNo", Tw{1440, 600, 4140, 315});
    qui::label(fraHosp, "", QStringLiteral("OPD No."), Tw{120, 990, 1280, 255});
    txtOPDNo = qui::textBox(fraHosp, "txtOPDNo", Tw{1440, 960, 4140, 315});

    QGroupBox* fraSex = qui::frame(this, "fraSex", QString(), Tw{120, 1400, 2400, 700});
    qui::label(fraSex, "", QStringLiteral("Sex"), Tw{120, 120, 600, 255});
    optSex[0] = qui::optionButton(fraSex, "optSex_0", QStringLiteral("Male"), Tw{120, 390, 1000, 255});
    optSex[1] = qui::optionButton(fraSex, "optSex_1", QStringLiteral("Female"), Tw{1200, 390, 1100, 255});
    QGroupBox* fraBirth = qui::frame(this, "fraBirth", QString(), Tw{2580, 1400, 3240, 700});
    qui::label(fraBirth, "", QStringLiteral("Birth Date"), Tw{120, 90, 1100, 255});
    txtBirth = qui::textBox(fraBirth, "txtBirth", Tw{120, 360, 1800, 315});
    qui::label(fraBirth, "", QStringLiteral("Age"), Tw{2040, 90, 600, 255});
    txtAge = qui::textBox(fraBirth, "txtAge", Tw{2040, 360, 1000, 315});
    QGroupBox* fraCivil = qui::frame(this, "fraCivil", QString(), Tw{5940, 1400, 5700, 700});
    // The caption on the left, the six options in two rows of three beside it.
    qui::label(fraCivil, "", QStringLiteral("Civil Status"), Tw{120, 90, 1020, 255});
    // The order of the options matters. setPatient checks the button at cashpatient::civilOption's
    // index, and Form_Load's default, index 1, is "Single".
    const char* civil[6] = {"Child", "Single", "Married", "Widow/er", "Separated", "Divorced"};
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "optCivil_" + QByteArray::number(i);
        // Index modulo 3 picks the column and index divided by 3 picks the row. For example, i = 4
        // ("Separated") lands at x = 1200 + 1·1480 = 2680 and y = 60 + 1·300 = 360.
        optCivil[i] = qui::optionButton(fraCivil, name.constData(), QString::fromLatin1(civil[i]),
                                        Tw{1200 + (i % 3) * 1480, 60 + (i / 3) * 300, 1440, 285});
    }
    QGroupBox* fraAddress = qui::frame(this, "fraAddress", QStringLiteral("Address"), Tw{120, 2160, 11520, 700});
    qui::label(fraAddress, "", QStringLiteral("House No./Street"), Tw{120, 300, 1620, 255});
    txtHouse = qui::textBox(fraAddress, "txtHouse", Tw{1800, 270, 2440, 315});
    qui::label(fraAddress, "", QStringLiteral("Barangay"), Tw{4340, 300, 900, 255});
    txtBarangay = qui::textBox(fraAddress, "txtBarangay", Tw{5280, 270, 2300, 315});
    qui::label(fraAddress, "", QStringLiteral("Province/Town"), Tw{7680, 300, 1440, 255});
    txtTown = qui::textBox(fraAddress, "txtTown", Tw{9180, 270, 2220, 315});
    for (QLineEdit* b :
         {txtSname, txtFname, txtMname, txtHospNo, txtRoomNo, txtOPDNo, txtBirth, txtAge, txtHouse, txtBarangay, txtTown})
        b->setReadOnly(true);
    // The patient part is what the listing found: its option buttons cannot be changed either.
    for (QRadioButton* o : optSex)
        o->setAttribute(Qt::WA_TransparentForMouseEvents), o->setFocusPolicy(Qt::NoFocus);
    for (QRadioButton* o : optCivil)
        o->setAttribute(Qt::WA_TransparentForMouseEvents), o->setFocusPolicy(Qt::NoFocus);

    QGroupBox* fraExams = qui::frame(this, "fraExams", QStringLiteral("Examinations"), Tw{120, 2920, 11520, 4700});
    qui::label(fraExams, "", QStringLiteral("Attending Doctor"), Tw{120, 300, 1620, 255});
    txtDoctorID = qui::textBox(fraExams, "txtDoctorID", Tw{1800, 270, 900, 315});
    cmdDoctor = qui::button(fraExams, "cmdDoctor", QStringLiteral("..."), Tw{2720, 270, 300, 315}); // no action
    txtDoctor = qui::textBox(fraExams, "txtDoctor", Tw{3040, 270, 3420, 315});
    qui::label(fraExams, "", QStringLiteral("O.R. Number"), Tw{6600, 300, 1200, 255});
    txtOrNo = qui::textBox(fraExams, "txtOrNo", Tw{7800, 270, 2000, 315});
    // loadLines writes the Cash Link key here. The user cannot change it.
    txtOrNo->setReadOnly(true);
    chkPortable = qui::checkBox(fraExams, "chkPortable", QStringLiteral("Portable"), Tw{9960, 300, 1300, 255});
    // The grid and txtEntry share fraExams as their parent, so grdTable_EnterCell can map a cell's
    // rectangle straight into the editor's coordinates.
    grdTable = new qui::EntryGrid(fraExams);
    grdTable->setObjectName("grdTable");
    grdTable->setGeometry(qui::twRect(120, 720, 11280, 3400));
    // txtEntry is the in-cell editor. It is a frameless cyan box that lies over the current cell
    // and stays hidden until a cell that takes an editor is entered.
    txtEntry = qui::textBox(fraExams, "txtEntry");
    txtEntry->setFrame(false);
    qui::setBackColor(txtEntry, qui::rgb(0, 255, 255));
    txtEntry->setVisible(false);
    qui::label(fraExams, "", QStringLiteral("Total:"), Tw{8400, 4230, 900, 255});
    txtTotal = qui::textBox(fraExams, "txtTotal", Tw{9300, 4200, 2100, 315});
    txtTotal->setReadOnly(true);

    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"), Tw{6840, 7740, 1500, 495});
    cmdPrint = qui::button(this, "cmdPrint", QStringLiteral("Save/&Print"), Tw{8460, 7740, 1500, 495});
    cmdPrint->setEnabled(false);
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{10080, 7740, 1500, 495});
    cashpictures::put(cmdSave, cashpictures::Picture::Save, 20);
    cashpictures::put(cmdPrint, cashpictures::Picture::Print, 20);
    cashpictures::put(cmdClose, cashpictures::Picture::Close, 20);

    // Both entering a cell and the grid gaining focus (for example by Tab) place the editor over
    // the current cell.
    qui::connectGuarded(grdTable, &qui::EntryGrid::EnterCell, this, tr("Enter a cell"), &frmOutPatient::grdTable_EnterCell);
    qui::connectGuarded(grdTable, &qui::EntryGrid::GotFocus, this, tr("Enter a cell"), &frmOutPatient::grdTable_EnterCell);
    qui::onClick(cmdSave, this, &frmOutPatient::cmdSave_Click);
    qui::onClick(cmdClose, this, &frmOutPatient::cmdClose_Click);
    Form_Load(); // loaded (grid set up, opening text written) when the listing first fills it
}

// The trail is written under the global employee code, while header() takes the user from
// gobjCurrentUser.
void frmOutPatient::trail(const QString& text) { ActivityTrail::Write(gstrEmployeeCode, text); }

void frmOutPatient::Form_Load()
{
    InitTable();
    // These defaults hold until setPatient sets the patient's own sex and civil status.
    optSex[0]->setChecked(true);
    optCivil[1]->setChecked(true);
    trail(QStringLiteral("Open Out-Patient Request Entry Form; "));
    qui::focusOnShow(this, txtDoctorID);
}

void frmOutPatient::InitTable()
{
    // The steps run in this order: clear the fixed counts, set 9 columns by 2 rows, fix one column
    // and the header row, then relayout. Calling it again, as loadLines does with initTable,
    // brings a grid of any size back to the header and one blank line.
    grdTable->SetFixedRows(0);
    grdTable->SetFixedCols(0);
    grdTable->SetCols(9);
    grdTable->SetRows(2);
    grdTable->SetFixedCols(1);
    grdTable->SetFixedRows(1);
    grdTable->Relayout();
    // Columns 0 and 8 have blank headings. Classification, column 7, gets width 0 below, so it
    // stays hidden even though loadLines fills it.
    const char* headers[9] = {"", "Department", "Code", "Exam", "Price", "Quantity", "Amount", "Classifiction", ""};
    for (int c = 0; c < 9; ++c) {
        grdTable->SetCellText(0, c, QString::fromLatin1(headers[c]));
        grdTable->SetCellText(1, c, QString());
        grdTable->LockColumn(c); // what is typed into the in-cell editor never reaches the grid
    }
    // The department column takes the width of its heading (the grid's default width cuts it).
    grdTable->SetColumnWidths({200, 1200, 1000, 3000, 1000, 1000, 1000, 0, 1000});
}

void frmOutPatient::grdTable_EnterCell()
{
    // The editor shows only on columns 1, 2, 4, 5 and 8 of a data row. On the header row or any
    // other column it is hidden.
    const int col = grdTable->Col(), row = grdTable->Row();
    if (!hasEditor(col) || row < 1) {
        txtEntry->setVisible(false);
        return;
    }
    // The cell's rectangle is in viewport coordinates. It is mapped into fraExams so the overlay
    // covers the cell exactly.
    const QRect cell = grdTable->visualRect(grdTable->model()->index(row, col));
    const QPoint at = grdTable->viewport()->mapTo(txtEntry->parentWidget(), cell.topLeft());
    txtEntry->setGeometry(QRect(at, cell.size()));
    txtEntry->setText(grdTable->CellText(row, col));
    txtEntry->setVisible(true);
    txtEntry->raise();
    txtEntry->selectAll();
    txtEntry->setFocus();
}

void frmOutPatient::setPatient(const PatientPart& p)
{
    txtHospNo->setText(p.hospNo);
    txtOPDNo->setText(p.opdNo);
    txtSname->setText(p.lastName);
    txtFname->setText(p.firstName);
    txtMname->setText(p.middleName);
    txtRoomNo->setText(p.room);
    txtBirth->setText(p.birthDate);
    txtAge->setText(p.age);
    // Any value other than "M", including an empty one, checks Female.
    optSex[p.sex == QLatin1String("M") ? 0 : 1]->setChecked(true);
    // A negative index means the status matched no option. The option checked before stays
    // checked, which is Single unless something changed it.
    if (const int civil = cashpatient::civilOption(p.civilStatus); civil >= 0)
        optCivil[civil]->setChecked(true);
    txtHouse->setText(p.house);
    txtBarangay->setText(p.barangay);
    txtTown->setText(p.town);
}

void frmOutPatient::loadLines(const QString& cashLinkKey, bool initTable)
{
    // An empty key after trimming returns before the O.R. box or the grid is touched.
    const QString key = cashLinkKey.trimmed();
    if (key.isEmpty())
        return;
    txtOrNo->setText(key);
    const qdb::RecordSet rs = connection().call(QStringLiteral("CLINICAL_AREA..spPulmo_ListOutExams"), {key});
    if (initTable)
        InitTable();
    // The grid gets the header row plus one row per record. Zero records leave only the header,
    // and lines() then returns no lines.
    grdTable->SetRows(1 + rs.rowCount());
    for (int c = 0; c < grdTable->Cols(); ++c)
        grdTable->LockColumn(c);
    // A price or amount that Money cannot read shows as a default Money() instead of the raw
    // value.
    const auto amount = [](const QVariant& v) { return qdb::Money::fromValue(v).value_or(qdb::Money()).plain(); };
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString code = rs.text(r, "Code");
        // The department cell is always the global revenue ID, not a field of the record.
        grdTable->SetCellText(r + 1, 1, gstrRevenueID);
        grdTable->SetCellText(r + 1, 2, code);
        grdTable->SetCellText(r + 1, 3, rs.text(r, "Description"));
        grdTable->SetCellText(r + 1, 4, amount(rs.value(r, "Price")));
        grdTable->SetCellText(r + 1, 5, rs.text(r, "Quantity"));
        grdTable->SetCellText(r + 1, 6, amount(rs.value(r, "Amount")));
        // Each line loads its exam into the shared gobjLoadExam before the classification is read,
        // so it costs one lookup per line.
        gobjLoadExam->LoadExam(code);
        grdTable->SetCellText(r + 1, 7, gobjLoadExam->Classification());
    }
}

QList<cashposting::Line> frmOutPatient::lines() const
{
    QList<cashposting::Line> out;
    // Data starts at row 1, below the header. Each line takes columns 1, 2, 3, 5 and 6
    // (department, code, exam, quantity and amount), so the price and the classification are not
    // passed.
    for (int r = 1; r < grdTable->Rows(); ++r)
        out.append({grdTable->CellText(r, 1), grdTable->CellText(r, 2), grdTable->CellText(r, 3), grdTable->CellText(r, 5),
                    grdTable->CellText(r, 6)});
    return out;
}

cashposting::Header frmOutPatient::header() const
{
    cashposting::Header h;
    h.hospNo = txtHospNo->text();
    h.opdNo = txtOPDNo->text();
    h.orNo = txtOrNo->text();
    // The code is normalized first, so the listing check and the saved header both use the same
    // form of it.
    h.doctorID = doctorcode::normalized(txtDoctorID->text());
    h.doctorListed = doctorcode::isListed(connection(), h.doctorID);
    h.nursingRequest = m_nursingRequest;
    h.revenueID = gstrRevenueID;
    h.userID = gobjCurrentUser->EmployeeCode(); // the user logged in at the moment of the save
    return h;
}

bool frmOutPatient::SaveCashRequests(QString& reference)
{
    const QList<cashposting::Line> rows = lines();
    const cashposting::Header h = header();
    const cashposting::Check check = cashposting::validate(h, rows);
    if (check.outcome == cashposting::Check::NoEntries) {
        qui::msgBox(check.message, qui::vbExclamation | qui::vbOKOnly);
        return false;
    }
    if (check.outcome == cashposting::Check::ZeroAmount) {
        qui::msgBox(check.message, qui::vbInformation | qui::vbOKOnly, check.title);
        txtEntry->setVisible(false);
        grdTable->SetRow(check.row + 1);
        grdTable->SetCol(5);
        grdTable_EnterCell();
        return false;
    }
    if (check.outcome == cashposting::Check::UnknownDoctor) {
        qui::msgBox(check.message, qui::vbInformation | qui::vbOKOnly, check.title);
        txtDoctorID->setFocus();
        txtDoctorID->selectAll();
        return false;
    }
    // Posting runs only after validation passes. A non-empty refusal means the save is reported as
    // failed and reference is left untouched.
    const cashposting::Result posted = cashposting::post(connection(), h, rows);
    if (!posted.refusal.isEmpty()) {
        qui::msgBox(posted.refusal, qui::vbExclamation | qui::vbOKOnly, QStringLiteral("Message"));
        return false;
    }
    reference = posted.reference;
    qui::msgBox(QStringLiteral("Requests has been saved."), qui::vbInformation | qui::vbOKOnly);
    return true;
}

void frmOutPatient::cmdSave_Click()
{
    if (m_saving)
        return; // a second press while the posting runs posts nothing
    // The flag and the disabled button are set before posting. Restore's destructor clears both on
    // every way out of this method, whether it succeeds, fails or throws.
    m_saving = true;
    cmdSave->setEnabled(false);
    struct Restore {
        frmOutPatient* w;
        ~Restore()
        {
            w->m_saving = false;
            w->cmdSave->setEnabled(true);
        }
    } restore{this};
    QString reference;
    // On failure the dialog stays open and Save is enabled again.
    if (SaveCashRequests(reference)) {
        trail(QStringLiteral("Click Save; "));
        close();
    }
}

void frmOutPatient::cmdClose_Click()
{
    trail(QStringLiteral("Click Close; "));
    close();
}

void frmOutPatient::done(int r)
{
    // Every way of closing (Close, Save, the close box, Esc) ends here once.
    if (isVisible())
        trail(QStringLiteral("Exit Out-Patient Request Entry Form; "));
    QDialog::done(r);
}
