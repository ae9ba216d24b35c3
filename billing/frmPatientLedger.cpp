/*
 * Picks a patient by type and number and prints that patient's departmental statement of account.
 * Clicking the type list, or pressing Enter in it (caught by the event filter), enables the number
 * box and gives it the focus. Enter in the box then takes one of two paths. Inpatient (index 0)
 * validates the admission through gobjPatientSearch. Any other index checks the registered OPD
 * search and opens the out-patient picker. Either path ends in printLedger, which opens
 * soa_departmental.rpt against BILLING. m_loading stops Form_Load's own call of the click handler
 * from moving the focus.
 */
#include "billing/frmPatientLedger.h"

#include "billing/CashPictures.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>

using namespace modGlobals;
using qui::Tw;

frmPatientLedger::frmPatientLedger(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Patient's QEL Ledger"));
    setFixedSize(qui::twSize(9540, 2055));

    QLabel* band = qui::label(this, "", QString(), Tw{0, 0, 9540, 495});
    qui::setBackColor(band, qui::rgb(224, 224, 224));
    QLabel* title = qui::label(this, "lblTitle", QStringLiteral("Patient's Ledger"), Tw{120, 90, 4000, 315});
    title->setFont(qui::designFont(QStringLiteral("Tahoma"), 9.75, true));
    qui::setForeColor(title, qui::rgb(0, 0, 255));
    cashpictures::put(qui::label(this, "imgLedger", QString(), Tw{8940, 15, 480, 465}), cashpictures::Picture::Ledger, 28);

    QGroupBox* fra = qui::frame(this, "Frame1", QString(), Tw{60, 495, 9420, 1500});
    qui::label(fra, "", QStringLiteral("Patient Type"), Tw{120, 180, 1200, 255});
    cboPatientType = qui::comboBox(fra, "cboPatientType", qui::ComboStyle::DropDownList, Tw{1380, 150, 1800, 315});
    cboPatientType->addItems({QStringLiteral("Inpatient"), QStringLiteral("Outpatient")});
    // Nothing is selected until Form_Load picks Inpatient.
    cboPatientType->setCurrentIndex(-1);
    qui::label(fra, "", QStringLiteral("Admission #"), Tw{120, 540, 1200, 255});
    txtRequestEntry = qui::textBox(fra, "txtRequestEntry", Tw{1380, 510, 1800, 315});
    // The box stays disabled until EnablePatientEntry runs.
    txtRequestEntry->setEnabled(false);
    qui::installUpperCase(txtRequestEntry);
    qui::label(fra, "", QStringLiteral("Hospital #"), Tw{120, 900, 1200, 255});
    qui::label(fra, "", QStringLiteral("Station"), Tw{120, 1200, 1200, 255});
    qui::label(fra, "", QStringLiteral("Name"), Tw{3360, 180, 900, 255});
    qui::label(fra, "", QStringLiteral("Room"), Tw{3360, 540, 900, 255});
    qui::label(fra, "", QStringLiteral("Doctor"), Tw{3360, 900, 900, 255});
    // The first two boxes sit beside Hospital # and Station. The other three sit beside Name, Room
    // and Doctor.
    const Tw places[5] = {
        {1380, 870, 1800, 285}, {1380, 1170, 1800, 285}, {4320, 150, 4920, 285}, {4320, 510, 4920, 285}, {4320, 870, 4920, 285}};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "lblRequestEntry_" + QByteArray::number(i);
        lblRequestEntry[i] = qui::label(fra, name.constData(), QString(), places[i]);
        lblRequestEntry[i]->setFrameShape(QFrame::Panel);
        lblRequestEntry[i]->setFrameShadow(QFrame::Sunken);
    }

    qui::connectGuarded(cboPatientType, &QComboBox::activated, this, tr("Patient Type"), &frmPatientLedger::cboPatientType_Click);
    qui::connectGuarded(txtRequestEntry, &QLineEdit::returnPressed, this, tr("Print the ledger"),
                        &frmPatientLedger::txtRequestEntry_Enter);
    // With the filter installed, Enter in the type list acts like a pick.
    cboPatientType->installEventFilter(this);
    qui::focusOnShow(this, cboPatientType);
}

void frmPatientLedger::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Each program-made show centres the window on the primary screen's available area. With no
    // screen it stays where it is.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // Each program-made show runs Form_Load again, which puts the type back to Inpatient.
    Form_Load();
}

bool frmPatientLedger::eventFilter(QObject* o, QEvent* e)
{
    // Enter in the list: the entry box is enabled and takes the focus.
    if (o == cboPatientType && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            qui::guard(this, tr("Patient Type"), [this] { EnablePatientEntry(); });
            // Returning true consumes the key, so the combo box does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmPatientLedger::Form_Load()
{
    // m_loading keeps EnablePatientEntry from giving the box the focus during loading.
    m_loading = true;
    cboPatientType->setCurrentIndex(0);
    cboPatientType_Click();
    cboPatientType->setEnabled(true);
    m_loading = false;
}

void frmPatientLedger::cboPatientType_Click() { EnablePatientEntry(); }

void frmPatientLedger::EnablePatientEntry()
{
    cboPatientType->setEnabled(true);
    txtRequestEntry->setEnabled(true);
    if (!m_loading)
        txtRequestEntry->setFocus();
}

void frmPatientLedger::txtRequestEntry_Enter()
{
    if (cboPatientType->currentIndex() == 0) {
        // If validation fails, the typed text stays. If it succeeds, the box is cleared and the
        // admission's trimmed IdNumber is printed.
        if (!gobjPatientSearch->ValidateAdmission(txtRequestEntry->text()))
            return;
        txtRequestEntry->clear();
        printLedger(gobjPatientSearch->Admission().IdNumber().trimmed(), QStringLiteral("In Patient Ledger"));
        return;
    }
    // A pick closed without a choice prints nothing.
    if (!Search_RegisteredOPD())
        return;
    // The out-patient ledger prints first. Then the box and the three labels the picker wrote are
    // cleared, while the Station and Doctor labels keep their text.
    printLedger(m_pickedIdNum, QStringLiteral("Out Patient Ledger"));
    txtRequestEntry->clear();
    for (int i : {0, 2, 3})
        lblRequestEntry[i]->clear();
}

bool frmPatientLedger::Search_RegisteredOPD()
{
    const QString text = txtRequestEntry->text();
    // This pre-check means an OPD search with no match shows a warning and never opens the picker.
    if (connection().call(QStringLiteral("Clinical_area..sp_Search_SubRegisteredOPD"), {text}).isEmpty()) {
        qui::msgBox(QStringLiteral("OPD Patient Not Found!"), qui::vbOKOnly);
        return false;
    }
    openers::OutPatientPicker pick;
    pick.Mode = 1;
    pick.Proc = true;
    pick.SearchText = text;
    pick.RegisteredOpdLayout = true;
    openers::openOrTell("frmDisplayOutPatient", QStringLiteral("Registered OPD List"), pick);
    // After openOrTell returns, pick.Selected tells whether a row was chosen. Only then are its
    // fields copied into the window.
    if (!pick.Selected)
        return false;
    // What the picker writes back into this window.
    m_pickedIdNum = pick.IDNum;
    txtRequestEntry->setText(pick.IDNum);
    lblRequestEntry[0]->setText(pick.HospNum);
    lblRequestEntry[2]->setText(pick.DcrDate);
    lblRequestEntry[3]->setText(pick.AdmDate);
    Company = pick.Company;
    AccountNum = pick.AccountNum;
    return true;
}

QVariantList frmPatientLedger::ledgerParameters(const QString& patientNumber)
{
    // The patient number is passed twice, first and last, with the address and the trimmed revenue
    // ID between.
    return {patientNumber, gstrAddress, gstrRevenueID.trimmed(), patientNumber};
}

void frmPatientLedger::printLedger(const QString& patientNumber, const QString& caption)
{
    modMain::OpenReport(modMain::ReportPath(QStringLiteral("soa_departmental.rpt")), QStringLiteral("BILLING"),
                        ledgerParameters(patientNumber));
    modMain::ShowReport(false, caption, false);
}

// Mode 0 closes the window. Mode 1 clears the entry and sends the user back to the type list. Any
// other mode does nothing.
void frmPatientLedger::ResetEntry(int mode)
{
    if (mode == 0) {
        close();
        return;
    }
    if (mode == 1) {
        txtRequestEntry->clear();
        txtRequestEntry->setEnabled(false);
        for (QLabel* l : lblRequestEntry)
            l->clear();
        cboPatientType->setEnabled(true);
        cboPatientType->setFocus();
    }
}
