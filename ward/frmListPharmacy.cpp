/*
 * Searches admitted patients and passes the chosen one to frmSendPharmacy. Search maps the patient
 * type to a one-letter kind and picks a stored procedure from the search field and text. It binds
 * the result to the grid and enables Process once a non-empty list has been shown. Process checks
 * the chosen row against the listpatient rules and opens the admission in the global patient
 * search component. It then shows a new frmSendPharmacy modally and closes this window. User steps
 * and the window's exit are written to the activity trail under the global employee code.
 */
#include "ward/frmListPharmacy.h"

#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "patients/ListPatientRules.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"
#include "ward/frmSendPharmacy.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <stdexcept>

using namespace modGlobals;

namespace {
void trail(const QString& text) { ActivityTrail::Write(gstrEmployeeCode, text); }
} // namespace

frmListPharmacy::frmListPharmacy(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("List of Patients"));
    setFixedSize(qui::twSize(10935, 6945));
    // The widget is deleted once it closes, so each opening builds a new window with m_listed and
    // m_exitWritten false.
    setAttribute(Qt::WA_DeleteOnClose);

    using qui::Tw;
    qui::label(this, "", QStringLiteral("Patient Type"), Tw{120, 165, 1200, 255});
    cboPatientType = qui::comboBox(this, "cboPatientType", qui::ComboStyle::DropDownList, Tw{1320, 120, 1800, 315});
    qui::label(this, "", QStringLiteral("Search By"), Tw{3240, 165, 1000, 255});
    cboSearchBy = qui::comboBox(this, "cboSearchBy", qui::ComboStyle::DropDownCombo, Tw{4260, 120, 1800, 315});
    qui::label(this, "", QStringLiteral("Search Text"), Tw{120, 585, 1200, 255});
    txtTextSearch = qui::textBox(this, "txtTextSearch", Tw{1320, 540, 4740, 315});
    qui::installUpperCase(txtTextSearch);
    tlbbtnSearch = qui::toolButton(this, "tlbbtnSearch", QStringLiteral("Search Patient"), Tw{6180, 510, 1000, 375});
    tlbbtnSearch->setText(QStringLiteral("Search"));
    mfgrdPatient = qui::grid(this, "mfgrdPatient", Tw{120, 1020, 10695, 5100});
    qui::linkSearchBox(txtTextSearch, mfgrdPatient);
    qui::label(this, "", QStringLiteral("Double click the patient's name or click Process button."), Tw{120, 6300, 6000, 255});
    cmdProcess = qui::button(this, "cmdProcess", QStringLiteral("&Process"), Tw{7920, 6240, 1335, 435});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{9360, 6240, 1335, 435});

    qui::onClick(tlbbtnSearch, this, &frmListPharmacy::Search);
    qui::connectGuarded(txtTextSearch, &QLineEdit::returnPressed, this, tr("Search Patient"), &frmListPharmacy::Search);
    qui::connectGuarded(mfgrdPatient, &qui::ListGrid::activated, this, tr("Process"), &frmListPharmacy::cmdProcess_Click);
    qui::onClick(cmdProcess, this, &frmListPharmacy::cmdProcess_Click);
    qui::onClick(cmdClose, this, &frmListPharmacy::cmdClose_Click);
}

void frmListPharmacy::Form_Load()
{
    move(0, 0);
    cboPatientType->addItems({QStringLiteral("In-Patient"), QStringLiteral("Out-Patient"), QStringLiteral("Walk-In")});
    cboPatientType->setCurrentIndex(0);
    cboPatientType->setEnabled(false); // locked on "In-Patient"
    cboSearchBy->addItems({QStringLiteral("Last Name"), QStringLiteral("Admission No."), QStringLiteral("Hospital No.")});
    cboSearchBy->setCurrentIndex(0);
    mfgrdPatient->setFormatString(QStringLiteral("Hosp. No.   |Adm. No.  |Patient Name                                    "
                                                 "|Billed Date       |Heart Status                "));
    cmdProcess->setEnabled(false);
    qui::focusOnActivation(this, txtTextSearch);
    trail(QStringLiteral("Open List of Patient(in Pharmacy) Form; "));
}

void frmListPharmacy::Search()
{
    // Index 0, 1 and 2 map to I, O and W; qBound turns a -1 (no selection) into I, so the array is
    // never read out of range. With the combo disabled at index 0, the kind is I.
    const QString kinds[] = {QStringLiteral("I"), QStringLiteral("O"), QStringLiteral("W")};
    const QString kind = kinds[qBound(0, cboPatientType->currentIndex(), 2)];
    const QString text = txtTextSearch->text();
    qdb::Database& db = modGlobals::connection();
    qdb::RecordSet rs;
    const QString by = cboSearchBy->currentText();
    // Empty text lists every patient of the kind whatever Search By says. Search By is an editable
    // combo, so any text other than the two number choices falls through to the name searches. For
    // example, "DELA CRUZ,JUAN" calls the first-name procedure with "DELA CRUZ" and "JUAN",
    // because section(',', 1) takes everything after the first comma.
    if (text.isEmpty())
        rs = db.call("Clinical_Area..sp_pulmoGet_patient", {kind});
    else if (by == QLatin1String("Admission No."))
        rs = db.call("Clinical_Area..sp_pulmoget_patientbyidnum", {kind, text});
    else if (by == QLatin1String("Hospital No."))
        rs = db.call("Clinical_Area..sp_pulmoget_patientbyhospnum", {kind, text});
    else if (text.contains(QLatin1Char(','))) // "Last Name", or a typed field: by last name
        rs = db.call("Clinical_Area..sp_pulmoget_patientbyfirstname",
                     {kind, text.section(QLatin1Char(','), 0, 0), text.section(QLatin1Char(','), 1)});
    else
        rs = db.call("Clinical_Area..sp_pulmoget_patientbylastname", {kind, text});
    // With no rows, the earlier list and the Process button are left as they were; only the search
    // text is cleared.
    if (rs.isEmpty()) {
        qui::msgBox(QStringLiteral("No Existing Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
        txtTextSearch->clear();
        txtTextSearch->setFocus();
        return;
    }
    cmdProcess->setEnabled(true);
    // m_listed records that a non-empty result was bound at least once; Process also checks
    // isEmptyList.
    m_listed = true;
    mfgrdPatient->bind(rs);
    // The fifth column gets width 0, so it is not shown.
    mfgrdPatient->setColumnWidthsTw({1200, 1200, 3000, 2000, 0, 1300, 2000});
}

void frmListPharmacy::cmdProcess_Click()
{
    if (!m_listed || mfgrdPatient->isEmptyList())
        return; // no patient listed yet
    // Only In-Patient rows are processed; any other kind falls through and only writes the trail.
    if (cboPatientType->currentIndex() == 0) {
        // The row is built from grid columns 0, 1, 3 and 5. Column 3 is the billed date, so any
        // non-empty value there means the account is closed.
        const listpatient::ListPatientRow row{mfgrdPatient->currentText(0), mfgrdPatient->currentText(1),
                                              mfgrdPatient->currentText(3), mfgrdPatient->currentText(5)};
        if (!row.billedDate.isEmpty()) {
            qui::msgBox(listpatient::closedAccountText(), qui::vbOKOnly, QStringLiteral("Message"));
        } else if (listpatient::isCashBasis(row)) {
            qui::msgBox(listpatient::cashBasisText(), qui::vbOKOnly, QStringLiteral("Message"));
        } else {
            const QString admission = row.admissionNumber.trimmed();
            // The global search component must exist before this form is used, and its absence is
            // raised as a logic error.
            if (!gobjPatientSearch)
                throw std::logic_error("the patient search component has not been created");
            if (!gobjPatientSearch->Admission().OpenAdmission(admission)) {
                qui::msgBox(QStringLiteral("No Existing Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
            } else {
                qui::unload<frmSendPharmacy>();
                frmSendPharmacy* w = qui::instance<frmSendPharmacy>();
                // PatIdNum and PatientType are set before Form_Load runs. showModal returns only
                // after the sender closes, and the finder then closes.
                w->PatIdNum = admission;
                w->PatientType = QStringLiteral("I");
                w->Form_Load();
                qui::showModal(w);
                trail(QStringLiteral("Click Process; "));
                close();
                // The early return keeps "Click Process" from being written to the trail a second
                // time.
                return;
            }
        }
    }
    trail(QStringLiteral("Click Process; "));
}

void frmListPharmacy::cmdClose_Click()
{
    trail(QStringLiteral("Click Close; "));
    close();
}

void frmListPharmacy::closeEvent(QCloseEvent* e)
{
    // The flag makes the exit entry get written once, however many close events arrive.
    if (!m_exitWritten) {
        m_exitWritten = true;
        trail(QStringLiteral("Exit List of Patient(in Pharmacy) Form; "));
    }
    QWidget::closeEvent(e);
}
