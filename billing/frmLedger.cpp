#include "billing/frmLedger.h"

#include "billing/CashPictures.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace modGlobals;
using qui::Tw;

namespace {
// These are the patient keys reportValues fills; the constructor seeds each with an empty string,
// so fieldValue finds them even before any search.
const char* const kPatientFields[] = {"PATIENT",    "ADDRESS1", "ADDRESS2", "ACCTNO",       "COMPANY",    "ADMISSION",
                                      "HOSPITALNO", "ROOM",     "ADMITTED", "ADMITTEDTIME", "DISCHARGED", "DISCHARGEDTIME"};
}

frmLedger::frmLedger(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Patient's Ledger"));
    setFixedSize(qui::twSize(7710, 2160));

    QGroupBox* fra = qui::frame(this, "Frame1", QStringLiteral("Search Patient"), Tw{60, 0, 7590, 1560});
    QFont italic = fra->font();
    italic.setItalic(true);
    fra->setFont(italic);
    qui::setForeColor(fra, qui::rgb(0, 0, 255));
    qui::label(fra, "", QStringLiteral("Patient Code:"), Tw{120, 300, 1460, 255});
    cmbPatientCode = qui::comboBox(fra, "cmbPatientCode", qui::ComboStyle::DropDownList, Tw{1620, 270, 1700, 315});
    cmbPatientCode->addItems({QStringLiteral("Inpatient"), QStringLiteral("Outpatient")});
    qui::label(fra, "", QStringLiteral("Admission No.:"), Tw{120, 690, 1460, 255});
    txtIDNum = qui::textBox(fra, "txtIDNum", Tw{1620, 660, 1700, 315});
    qui::label(fra, "", QStringLiteral("Hospital No.:"), Tw{120, 1080, 1460, 255});
    txtHospNum = qui::textBox(fra, "txtHospNum", Tw{1620, 1050, 1700, 315});
    qui::label(fra, "", QStringLiteral("Last Name:"), Tw{3440, 300, 1340, 255});
    txtLastName = qui::textBox(fra, "txtLastName", Tw{4800, 270, 2640, 315});
    qui::label(fra, "", QStringLiteral("First Name:"), Tw{3440, 690, 1340, 255});
    txtFirstName = qui::textBox(fra, "txtFirstName", Tw{4800, 660, 2640, 315});
    qui::label(fra, "", QStringLiteral("Middle Name:"), Tw{3440, 1080, 1340, 255});
    txtMiddleName = qui::textBox(fra, "txtMiddleName", Tw{4800, 1050, 2640, 315});
    for (QLineEdit* b : {txtHospNum, txtLastName, txtFirstName, txtMiddleName})
        b->setReadOnly(true);
    // Only the admission box is typed into; the other four are read-only and filled by the lookup.
    qui::installUpperCase(txtIDNum);
    cmdView = qui::button(this, "cmdView", QStringLiteral("&View"), Tw{4800, 1620, 1380, 435});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{6240, 1620, 1380, 435});
    for (QPushButton* b : {cmdView, cmdClose})
        b->setFlat(true);
    cashpictures::put(cmdView, cashpictures::Picture::Display, 18);
    cashpictures::put(cmdClose, cashpictures::Picture::Close, 18);

    cmbPatientCode->installEventFilter(this);
    qui::connectGuarded(txtIDNum, &QLineEdit::returnPressed, this, tr("Search"), &frmLedger::txtIdNum_Enter);
    qui::onClick(cmdView, this, &frmLedger::cmdView_Click);
    qui::onClick(cmdClose, this, &frmLedger::cmdClose_Click);
    qui::focusOnShow(this, cmbPatientCode);
    for (const char* f : kPatientFields)
        m_values.insert(QString::fromLatin1(f), QString());
}

void frmLedger::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        Form_Load();
}

// Inpatient is index 0, so each show by the program starts on Inpatient.
void frmLedger::Form_Load() { cmbPatientCode->setCurrentIndex(0); }

bool frmLedger::eventFilter(QObject* o, QEvent* e)
{
    // Enter, or the letter I or O, in the list moves on to the admission box.
    if (o == cmbPatientCode && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text().toUpper();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || t == "I" || t == "O") {
            if (t == "I")
                cmbPatientCode->setCurrentIndex(0);
            else if (t == "O")
                cmbPatientCode->setCurrentIndex(1);
            if (txtIDNum->isVisible())
                txtIDNum->setFocus();
            // The key is consumed, so the combo box never runs its own letter search or opens its
            // list.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

QMap<QString, QString> frmLedger::reportValues(const DeptPatientRecord& p, const QString& roomID, bool inPatient)
{
    // The patient name is written "LAST, FIRST MIDDLE", and a blank middle name leaves a trailing
    // space.
    return {{"PATIENT", p.LastName + ", " + p.FirstName + " " + p.MiddleName},
            {"ADDRESS1", p.HouseStreet + ", " + p.Barangay},
            {"ADDRESS2", p.Town + ", " + p.Province},
            {"ACCTNO", p.AccountNum},
            {"COMPANY", p.Company},
            {"ADMISSION", p.IdNumber},
            {"HOSPITALNO", p.HospitalNumber},
            {"ROOM", inPatient ? roomID : QStringLiteral("OP")},
            {"ADMITTED", p.AdmDate},
            {"ADMITTEDTIME", p.AdmTime},
            {"DISCHARGED", p.DcrDate},
            {"DISCHARGEDTIME", p.DcrTime}};
}

void frmLedger::txtIdNum_Enter()
{
    // Index 0 means Inpatient, matching the order of the items added in the constructor.
    const bool inPatient = cmbPatientCode->currentIndex() == 0;
    if (!gobjDeptSearch->PatientListing(txtIDNum->text(), inPatient ? clsLumiket::InPatients : clsLumiket::OutPatients, true)) {
        // A failed out-patient lookup leaves View as it was, so an earlier patient's values can
        // still be printed.
        if (inPatient)
            cmdView->setEnabled(false);
        return;
    }
    const DeptPatientRecord& p =
        inPatient ? static_cast<const DeptPatientRecord&>(gobjDeptSearch->Inpatient()) : gobjDeptSearch->Outpatient();
    txtIDNum->setText(p.IdNumber);
    txtHospNum->setText(p.HospitalNumber);
    txtLastName->setText(p.LastName);
    txtFirstName->setText(p.FirstName);
    txtMiddleName->setText(p.MiddleName);
    cmdView->setEnabled(true);
    if (cmdView->isVisible())
        cmdView->setFocus();
    // The in-patient room is read in either case, and reportValues ignores it for out-patients.
    m_values = reportValues(p, gobjDeptSearch->Inpatient().RoomID, inPatient);
}

QVariant frmLedger::fieldValue(const QString& fieldName) const
{
    // Names are matched upper-cased, so the report's parameter names need not match in case.
    const QString name = fieldName.toUpper();
    if (name == "HOSPITAL")
        return gstrCompany;
    if (name == "ADDRESS")
        return gstrAddress;
    if (name == "TIN")
        return QString("");
    if (name == "TITLE")
        return QStringLiteral("Patient's QEL Ledger");
    if (name == "USERID")
        return gobjCurrentUser->EmployeeCode();
    // Names outside the fixed header fields and the patient keys give a null value, which
    // PrintLedger skips, leaving that report parameter as the report set it.
    if (m_values.contains(name))
        return m_values.value(name);
    return QVariant();
}

void frmLedger::cmdView_Click()
{
    // The wait cursor lasts for the object's scope, so it covers the stored procedure, the report
    // load and the hand-off to the viewer.
    qui::Hourglass wait;
    PrintLedger();
}

void frmLedger::PrintLedger()
{
    // The ledger rows of this user and patient, then the report over them.
    connection().call(
        QStringLiteral("Clinical_Area..spPulmo_Ledger"),
        {cmbPatientCode->currentText().left(1), m_values.value("ADMISSION"), gstrRevenueID, gobjCurrentUser->EmployeeCode()});
    modMain::OpenReportRelocated(modMain::ReportPath(QStringLiteral("QELLedger.rpt")), QStringLiteral("CLINICAL_AREA"), {});
    qrep::Report& report = *gobjReport;
    for (int i = 0; i < report.parameterCount(); ++i) {
        const QVariant v = fieldValue(report.parameterName(i));
        if (!v.isNull())
            report.setParameter(i, v);
    }
    // The report is released into a shared pointer before the dialog closes, so the modeless
    // viewer keeps it alive.
    std::shared_ptr<qrep::Report> shown = gobjReport.releaseShared();
    close();
    frmViewReport::showModeless(shown, QStringLiteral("PATIENT'S LEDGER"));
}

void frmLedger::cmdClose_Click() { close(); }
