/*
 * Keeps a patient's nebulization log. It finds an inpatient by admission number, or an outpatient
 * through the registered OPD picker. It lists the stored nebulization rows and the three shift
 * therapists, and lets the user add or edit one row in the entry panel. showPatient replaces the
 * shown patient and calls Grid_Initialize, which reads m_rows and the therapist row again for
 * IdNum. Add and Edit open the panel and set Counter; Save passes Counter, the panel's values and
 * the therapists to nebsave::save, keeps the counter it returns and reloads the list.
 */
#include "ward/frmNebulization.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "ward/NebulizationSaver.h"
#include "ward/WardCommon.h"
#include "ward/WardRules.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>

using namespace modGlobals;

namespace {

// Header of the blank grid: a leading fixed column and six named columns. It is set again whenever
// the patient has no rows.
const QString kHeader =
    QStringLiteral("  |  Date Order  |   Doctor's Order   |   Date    |   Time    |   Medicine   |  Remarks         ");

// Read-only patient fields are sunken panel labels rather than text boxes, so they show values but
// take no typing.
QLabel* nameLabel(QWidget* parent, const char* name, const qui::Tw& at)
{
    QLabel* l = qui::label(parent, name, QString(), at);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

frmNebulization::frmNebulization(QWidget* parent) : QDialog(parent)
{
    // No control box: Close (or Esc) closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Nebulization"));
    setFixedSize(qui::twSize(8925, 9390));

    using qui::Tw;
    cboPatientType = qui::comboBox(this, "cboPatientType", qui::ComboStyle::DropDownList, Tw{120, 120, 1800, 315});
    cboPatientType->addItems({QStringLiteral("Inpatient"), QStringLiteral("Outpatient")});
    // Disabled until Form_Load enables it together with the admission entry.
    cboPatientType->setEnabled(false);
    qui::label(this, "", QStringLiteral("Admission #"), Tw{2010, 150, 1155, 255});
    txtRequestEntry = qui::textBox(this, "txtRequestEntry", Tw{3180, 120, 2000, 315});
    txtRequestEntry->setEnabled(false);
    qui::installUpperCase(txtRequestEntry);
    qui::label(this, "", QStringLiteral("Hospital #"), Tw{5340, 150, 1000, 255});
    txtHospNum = nameLabel(this, "txtHospNum", Tw{6360, 120, 2400, 315});
    txtLName = nameLabel(this, "txtLName", Tw{120, 540, 2800, 315});
    txtFName = nameLabel(this, "txtFName", Tw{3000, 540, 2800, 315});
    txtMName = nameLabel(this, "txtMName", Tw{5880, 540, 2880, 315});

    qui::label(this, "", QStringLiteral("7-3 Respiratory Therapist"), Tw{120, 960, 2800, 255});
    qui::label(this, "", QStringLiteral("3-11 Respiratory Therapist"), Tw{3000, 960, 2800, 255});
    qui::label(this, "", QStringLiteral("11-7 Respiratory Therapist"), Tw{5880, 960, 2880, 255});
    txtPulmoTherapist1 = qui::textBox(this, "txtPulmoTherapist1", Tw{120, 1230, 2800, 315});
    txtPulmoTherapist2 = qui::textBox(this, "txtPulmoTherapist2", Tw{3000, 1230, 2800, 315});
    txtPulmoTherapist3 = qui::textBox(this, "txtPulmoTherapist3", Tw{5880, 1230, 2880, 315});

    grdNeb = qui::grid(this, "grdNeb", Tw{120, 1680, 8640, 3960});
    // The first column stays fixed while scrolling; Grid_Initialize gives it width 0.
    grdNeb->setFixedFirstColumn(true);

    pctEntry = new QFrame(this);
    pctEntry->setObjectName(QStringLiteral("pctEntry"));
    static_cast<QFrame*>(pctEntry)->setFrameShape(QFrame::Box);
    pctEntry->setGeometry(qui::twRect(120, 5760, 8640, 2700));
    qui::label(pctEntry, "", QStringLiteral("Order Date"), Tw{120, 120, 1500, 255});
    dtpOrderDate = new QDateTimeEdit(pctEntry);
    dtpOrderDate->setObjectName(QStringLiteral("dtpOrderDate"));
    dtpOrderDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    dtpOrderDate->setGeometry(qui::twRect(120, 390, 2700, 315));
    qui::label(pctEntry, "", QStringLiteral("Date Given"), Tw{2940, 120, 1500, 255});
    dtpDateGiven = new qui::DateBox(pctEntry);
    dtpDateGiven->setObjectName(QStringLiteral("dtpDateGiven"));
    dtpDateGiven->setGeometry(qui::twRect(2940, 390, 1500, 315));
    qui::label(pctEntry, "", QStringLiteral("Time Given"), Tw{4560, 120, 1500, 255});
    dtpTimeGiven = new QTimeEdit(pctEntry);
    dtpTimeGiven->setObjectName(QStringLiteral("dtpTimeGiven"));
    dtpTimeGiven->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    dtpTimeGiven->setGeometry(qui::twRect(4560, 390, 1500, 315));
    qui::label(pctEntry, "", QStringLiteral("Medicine"), Tw{120, 810, 1500, 255});
    txtMedicine = qui::textArea(pctEntry, "txtMedicine", Tw{120, 1080, 4100, 1440});
    qui::label(pctEntry, "", QStringLiteral("Remarks"), Tw{4320, 810, 1500, 255});
    txtRemarks = qui::textArea(pctEntry, "txtRemarks", Tw{4320, 1080, 4100, 1440});
    Image3 = qui::toolButton(pctEntry, "Image3", QStringLiteral("Close the entry"), Tw{8160, 60, 375, 315});
    Image3->setText(QStringLiteral("X"));
    // Hidden until Add or Edit fills it; Image3, Save and a change of patient hide it again.
    pctEntry->hide();

    cmdPrint = qui::button(this, "cmdPrint", QStringLiteral("P&rint"), Tw{120, 8640, 1560, 495});
    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"), Tw{3360, 8640, 1260, 495});
    cmdAdd = qui::button(this, "cmdAdd", QStringLiteral("&Add"), Tw{4740, 8640, 1260, 495});
    cmdEdit = qui::button(this, "cmdEdit", QStringLiteral("&Edit"), Tw{6120, 8640, 1260, 495});
    cmdExit = qui::button(this, "cmdExit", QStringLiteral("C&lose"), Tw{7500, 8640, 1260, 495});
    // Save is enabled only while the entry panel holds a row to save.
    cmdSave->setEnabled(false);

    qui::connectGuarded(cboPatientType, &QComboBox::activated, this, tr("Patient type"), &frmNebulization::EnablePatientEntry);
    qui::connectGuarded(txtRequestEntry, &QLineEdit::returnPressed, this, tr("Find the patient"),
                        &frmNebulization::txtRequestEntry_Enter);
    qui::onClick(cmdAdd, this, &frmNebulization::cmdAdd_Click);
    qui::onClick(cmdEdit, this, &frmNebulization::cmdEdit_Click);
    qui::onClick(cmdSave, this, &frmNebulization::cmdSave_Click);
    qui::onClick(cmdPrint, this, &frmNebulization::cmdPrint_Click);
    qui::onClick(Image3, this, &frmNebulization::Image3_Click);
    qui::onClick(cmdExit, this, [this] { close(); });
    qui::connectGuarded(grdNeb, &qui::ListGrid::activated, this, tr("Edit"), &frmNebulization::cmdEdit_Click);
}

void frmNebulization::Form_Load()
{
    // Loading stops EnablePatientEntry from moving focus while the form is being set up;
    // focusOnShow gives the admission box focus when the window appears.
    Loading = true;
    cboPatientType->setCurrentIndex(0);
    EnablePatientEntry();
    cboPatientType->setEnabled(true);
    grdNeb->setEnabled(false);
    Loading = false;
    grdNeb->setFormatString(kHeader);
    qui::focusOnShow(this, txtRequestEntry);
}

void frmNebulization::EnablePatientEntry()
{
    cboPatientType->setEnabled(true);
    txtRequestEntry->setEnabled(true);
    if (!Loading)
        txtRequestEntry->setFocus();
}

void frmNebulization::clearPatient()
{
    for (QLabel* l : {txtHospNum, txtLName, txtFName, txtMName})
        l->clear();
    for (QLineEdit* t : {txtPulmoTherapist1, txtPulmoTherapist2, txtPulmoTherapist3})
        t->clear();
    pctEntry->hide();
    // With the panel hidden there is nothing to save.
    cmdSave->setEnabled(false);
}

void frmNebulization::showPatient(const QString& idNum, const QString& hospNum)
{
    // The patient found replaces the one shown: names, numbers, therapists and the entry panel.
    clearPatient();
    IdNum = idNum;
    txtRequestEntry->setText(idNum);
    txtHospNum->setText(hospNum);
    // Names come from the master record for the hospital number. With no match the name labels
    // stay empty, so needPatient refuses to go on.
    const qdb::RecordSet m = ward::loginConnection().query("SELECT * FROM Patient_Data..tbMaster WHERE hospnum = ?", {hospNum});
    if (!m.isEmpty()) {
        txtLName->setText(m.text(0, "LastName"));
        txtFName->setText(m.text(0, "FirstName"));
        txtMName->setText(m.text(0, "MiddleName"));
    }
    Grid_Initialize();
}

void frmNebulization::txtRequestEntry_Enter()
{
    // Inpatients are checked by the patient search component, which supplies both numbers; a
    // failed check leaves the shown patient unchanged.
    if (cboPatientType->currentText() == QLatin1String("Inpatient")) {
        clsPatientSearch* search = gobjPatientSearch.get();
        if (!search)
            throw std::logic_error("the patient search component has not been created");
        if (!search->ValidateAdmission(txtRequestEntry->text()))
            return;
        showPatient(search->Admission().IdNumber(), search->Admission().HospitalNumber());
        return;
    }
    // A picker closed without a choice changes nothing.
    if (!Search_RegisteredOPD() || !m_picked)
        return;
    // The picker has already written its choice into the entry and hospital boxes, so both are
    // read back here.
    showPatient(txtRequestEntry->text(), txtHospNum->text());
}

bool frmNebulization::Search_RegisteredOPD()
{
    // Reset first, so a false return or a cancelled picker never leaves an earlier choice flagged.
    m_picked = false;
    // When the procedure finds no registered outpatient for the text, no picker opens and false is
    // returned.
    if (connection().call(QStringLiteral("Clinical_area..sp_Search_SubRegisteredOPD"), {txtRequestEntry->text()}).isEmpty())
        return false;
    openers::OutPatientPicker h;
    h.Mode = 1;
    h.Neb = true;
    h.RegisteredOpdLayout = true;
    h.SearchText = txtRequestEntry->text();
    openers::openOrTell("frmDisplayOutPatient", QStringLiteral("Registered OPD List"), h);
    // The picker's results are read from h once openOrTell returns.
    m_picked = h.Selected;
    if (h.Selected) {
        txtRequestEntry->setText(h.IDNum);
        txtHospNum->setText(h.HospNum);
    }
    // True means the search found rows, even when the user picked nothing; the caller checks
    // m_picked as well.
    return true;
}

void frmNebulization::Grid_Initialize()
{
    // The blank fixed column, the patient key, the doctor's order and the last three columns hidden.
    grdNeb->setColumnWidthsTw({0, 0, 2250, 0, 1500, 1500, 1500, 1500, 1200, 900, 0, 0, 0});
    // m_rows keeps the stored values unformatted, while the grid shows a formatted copy built row
    // by row. Grid row r and m_rows row r therefore describe the same entry, and cmdEdit_Click
    // relies on this.
    m_rows = connection().query("SELECT * FROM Clinical_Area..tbPulmoNebulization WHERE IdNum = ? ORDER BY dateorder", {IdNum});
    if (m_rows.isEmpty()) {
        grdNeb->setEnabled(false);
        // Clearing the list and resetting the header leaves an empty, disabled grid for a patient
        // with no entries.
        grdNeb->clearList();
        grdNeb->setFormatString(kHeader);
    } else {
        std::vector<QVariantList> shown;
        shown.reserve(size_t(m_rows.rowCount()));
        for (int r = 0; r < m_rows.rowCount(); ++r)
            shown.push_back(wardrules::nebulizationListRow(m_rows.row(r)));
        grdNeb->bind(qdb::RecordSet(m_rows.columns(), std::move(shown)), true);
        grdNeb->setEnabled(true);
    }
    const qdb::RecordSet t =
        connection().query("SELECT PulmoTherapist1, PulmoTherapist2, PulmoTherapist3 FROM Clinical_Area..tbPulmoTherapist "
                           "WHERE IdNum = ?",
                           {IdNum});
    // With no therapist row, the boxes keep the empty text that clearPatient left.
    if (!t.isEmpty()) {
        txtPulmoTherapist1->setText(t.text(0, 0));
        txtPulmoTherapist2->setText(t.text(0, 1));
        txtPulmoTherapist3->setText(t.text(0, 2));
    }
}

bool frmNebulization::needPatient()
{
    // A patient counts as shown only when the first-name label is filled and IdNum is set, so an
    // admission without a master record fails here.
    if (!txtFName->text().isEmpty() && !IdNum.isEmpty())
        return true;
    qui::msgBox(this, QStringLiteral("Can't proceed without Patient Name."), qui::vbOKOnly | qui::vbInformation,
                QStringLiteral("Message Alert"));
    return false;
}

void frmNebulization::cmdAdd_Click()
{
    if (!needPatient())
        return;
    pctEntry->show();
    cmdSave->setEnabled(true);
    Counter = 0; // numbered by the save
    const QDateTime now = connection().now();
    dtpOrderDate->setDateTime(now);
    dtpDateGiven->setDate(now.date());
    dtpTimeGiven->setTime(now.time());
    txtMedicine->clear();
    txtRemarks->clear();
}

void frmNebulization::cmdEdit_Click()
{
    if (!needPatient())
        return;
    // An empty column 1 marks a list with no stored entry, such as the header-only grid.
    if (grdNeb->isEmptyList() || grdNeb->currentText(1).isEmpty()) {
        qui::msgBox(this, QStringLiteral("Sorry there's no entry to edit or save"), qui::vbOKOnly | qui::vbInformation,
                    QStringLiteral("Message"));
        return;
    }
    // The entry panel takes the row as stored (the list shows its dates formatted); table column n
    // is grid column n + 1.
    const int row = grdNeb->currentRowIndex();
    // A selection outside m_rows, where the grid and m_rows are out of step, does nothing.
    if (row < 0 || row >= m_rows.rowCount())
        return;
    pctEntry->show();
    dtpOrderDate->setDateTime(qdt::parse(m_rows.text(row, 1)));
    const QDateTime given = qdt::parse(m_rows.text(row, 3));
    // An unparsable stored date empties the date box (nullopt) rather than showing a wrong date.
    dtpDateGiven->setDate(given.isValid() ? std::optional<QDate>(given.date()) : std::nullopt);
    const QDateTime time = qdt::parse(m_rows.text(row, 4));
    // An unparsable stored time falls back to midnight.
    dtpTimeGiven->setTime(time.isValid() ? time.time() : QTime(0, 0));
    txtMedicine->setPlainText(m_rows.text(row, 5));
    txtRemarks->setPlainText(m_rows.text(row, 6));
    // Counter takes the stored row's table column 8, where Add sets 0, and Save passes it on as
    // e.counter.
    Counter = m_rows.text(row, 8).toInt();
    cmdSave->setEnabled(true);
}

void frmNebulization::cmdSave_Click()
{
    if (!needPatient())
        return;
    // The date given is checked before anything is written; on failure focus returns to that box.
    if (dtpDateGiven->isInvalid()) {
        qui::msgBox(this, QStringLiteral("Please enter a valid date given (mm/dd/yyyy)."), qui::vbOKOnly | qui::vbInformation,
                    QStringLiteral("Message Alert"));
        dtpDateGiven->setFocus();
        return;
    }
    nebsave::Entry e;
    e.idNum = IdNum;
    e.counter = Counter;
    e.orderDate = dtpOrderDate->dateTime();
    // An empty date box becomes a null QDate.
    e.dateGiven = dtpDateGiven->date().value_or(QDate());
    e.timeGiven = dtpTimeGiven->time();
    e.medicine = txtMedicine->toPlainText();
    e.remarks = txtRemarks->toPlainText();
    // Uses the current user's employee code when the user object exists, otherwise the global
    // employee code.
    e.userID = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;
    // save returns a counter, which is kept in Counter.
    Counter = nebsave::save(ward::loginConnection(), e,
                            {txtPulmoTherapist1->text(), txtPulmoTherapist2->text(), txtPulmoTherapist3->text()});
    qui::msgBox(this, QStringLiteral("New Record was Saved."), qui::vbOKOnly | qui::vbInformation,
                QStringLiteral("Message Alert"));
    pctEntry->hide();
    // Reloading puts the saved row into both the list and m_rows and keeps them index-aligned for
    // Edit.
    Grid_Initialize();
    cmdSave->setEnabled(false);
}

void frmNebulization::cmdPrint_Click()
{
    if (!needPatient())
        return;
    // Therapist names are saved first, so the stored therapists match the boxes before the report
    // is opened.
    nebsave::saveTherapists(ward::loginConnection(), IdNum,
                            {txtPulmoTherapist1->text(), txtPulmoTherapist2->text(), txtPulmoTherapist3->text()});
    modMain::OpenReport(modMain::ReportPath(QStringLiteral("PrintNebulization.RPT")), QStringLiteral("CLINICAL_AREA"), {IdNum});
    modMain::ShowReport(false, QStringLiteral("Nebulization"), false);
}

void frmNebulization::Image3_Click()
{
    // Closing the panel discards its values without saving.
    pctEntry->hide();
    cmdSave->setEnabled(false);
}
