/*
 * Builds the re-printing dialog and takes a patient from a typed number to a reprinted slip.
 * Form_Load selects Inpatient and opens the number box. Enter in that box or the browse button
 * runs LoadChargeSlips. LoadChargeSlips finds the patient through the admission search, or for
 * out-patients through Search_RegisteredOPD and the picker. It then fills the header labels and
 * binds the patient's slips. cmdRePrint_Click refills the print buffer for the current slip and
 * opens the report with m_listedNumber, the number the list was loaded for.
 */
#include "requests/frmRePrinting.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/PatientComponents.h"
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
#include "requests/ChargeSlips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace modGlobals;
using qui::Tw;

frmRePrinting::frmRePrinting(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Re-Printing of ChargeSlip"));
    // A fixed tool window without control box; Esc and "C&lose" end it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    setFont(f);
    setFixedSize(qui::twSize(10200, 6600));

    qui::label(this, "", QStringLiteral("Patient Type"), Tw{120, 150, 1400, 255});
    cboPatientType = qui::comboBox(this, "cboPatientType", qui::ComboStyle::DropDownList, Tw{1560, 120, 2000, 315});
    cboPatientType->addItems({QStringLiteral("Inpatient"), QStringLiteral("Outpatient")});
    // No item is chosen until Form_Load picks Inpatient.
    cboPatientType->setCurrentIndex(-1);
    qui::label(this, "", QStringLiteral("Admission No."), Tw{120, 550, 1400, 255});
    txtRequestEntry0 = qui::textBox(this, "txtRequestEntry_0", Tw{1560, 520, 2000, 315});
    // The number box stays disabled until a patient type has been confirmed.
    txtRequestEntry0->setEnabled(false);
    qui::installUpperCase(txtRequestEntry0);
    cmdBrowse = qui::button(this, "cmdBrowse", QStringLiteral("..."), Tw{3600, 520, 400, 315});

    // Each entry pairs a caption with a framed value label; its index is the lblRequestEntry key
    // (0, 4, 5 or 6) that the loaders and clearPatient use.
    const struct {
        int index;
        const char* caption;
        Tw label, value;
    } heads[] = {
        {0, "Hospital No.", {4200, 150, 1300, 255}, {5520, 120, 1500, 315}},
        {4, "Room", {7200, 150, 700, 255}, {7920, 120, 2100, 315}},
        {5, "Name", {4200, 550, 1300, 255}, {5520, 520, 4500, 315}},
        {6, "Company", {4200, 950, 1300, 255}, {5520, 920, 4500, 315}},
    };
    for (const auto& h : heads) {
        qui::label(this, "", QString::fromLatin1(h.caption), h.label);
        // Object names keep the index, e.g. "lblRequestEntry_4" for the room.
        const QByteArray name = "lblRequestEntry_" + QByteArray::number(h.index);
        QLabel* l = qui::label(this, name.constData(), QString(), h.value);
        l->setFrameShape(QFrame::StyledPanel);
        lblRequestEntry[h.index] = l;
    }

    grdInput = qui::grid(this, "grdInput", Tw{120, 1440, 9960, 4320});
    grdInput->setColumnWidthsTw({2000, 1500, 800, 3100, 1000, 1200});
    cmdRePrint = qui::button(this, "cmdRePrint", QStringLiteral("&Re-print"), Tw{7080, 5940, 1440, 495});
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("C&lose"), Tw{8640, 5940, 1440, 495});

    // The filter handles only Enter; activated covers a choice made with the mouse or from the
    // open list.
    cboPatientType->installEventFilter(this);
    qui::connectGuarded(cboPatientType, &QComboBox::activated, this, tr("Patient Type"), &frmRePrinting::EnablePatientEntry);
    // The typed number is the key: for in-patients it goes to ValidateAdmission, for out-patients
    // the box is searched as it stands.
    qui::connectGuarded(txtRequestEntry0, &QLineEdit::returnPressed, this, tr("List the charge slips"),
                        [this] { LoadChargeSlips(txtRequestEntry0->text()); });
    qui::onClick(cmdBrowse, this, &frmRePrinting::cmdBrowse_Click);
    qui::onClick(cmdRePrint, this, &frmRePrinting::cmdRePrint_Click);
    qui::onClick(cmdCancel, this, [this] { close(); });
}

void frmRePrinting::Form_Load()
{
    move(0, 0);
    // While m_loading is set, EnablePatientEntry leaves the focus alone; focusOnShow places it on
    // the type box instead.
    m_loading = true;
    cboPatientType->setCurrentIndex(0); // "Inpatient"
    EnablePatientEntry();
    // Re-enabled after EnablePatientEntry disabled it, so on opening the type can still be
    // changed; the user's first confirmed choice locks it.
    cboPatientType->setEnabled(true);
    m_loading = false;
    qui::focusOnShow(this, cboPatientType);
}

void frmRePrinting::EnablePatientEntry()
{
    cboPatientType->setEnabled(false);
    txtRequestEntry0->setEnabled(true);
    // During Form_Load the focus is left for focusOnShow.
    if (!m_loading)
        txtRequestEntry0->setFocus(Qt::OtherFocusReason);
}

// Browse searches with the fixed key "0" instead of the typed text.
void frmRePrinting::cmdBrowse_Click() { LoadChargeSlips(QStringLiteral("0")); }

bool frmRePrinting::Search_RegisteredOPD()
{
    const QString text = txtRequestEntry0->text();
    // Returns false only when the procedure finds no registered out-patient for the text; the
    // window is left untouched then.
    if (connection().call(QStringLiteral("CLINICAL_AREA..sp_Search_SubRegisteredOPD"), {text}).isEmpty())
        return false;
    openers::OutPatientPicker h;
    h.Mode = 1;
    h.Proc = false;
    h.SearchText = text;
    // h carries the search text in, and Selected and the picked values are read back from it after
    // the call.
    openers::openOrTell("frmDisplayOutPatient", QStringLiteral("Displayer Window"), h);
    // A picker closed without a choice still counts as found: the labels keep their old text and
    // the typed number is used as it is.
    if (h.Selected) {
        txtRequestEntry0->setText(h.IDNum);
        lblRequestEntry[0]->setText(h.HospNum);
        lblRequestEntry[5]->setText(h.fullname);
        // The company shows as account and company joined by a hyphen, e.g. "123-X", or the
        // account alone when the company is null.
        lblRequestEntry[6]->setText(h.CompanyIsNull ? h.AccountNum : h.AccountNum + QStringLiteral("-") + h.Company);
        lblRequestEntry[4]->setText(QStringLiteral("OPD"));
    }
    return true;
}

void frmRePrinting::LoadChargeSlips(const QString& key)
{
    QString number;
    // The type is read from the combo's text, so anything but "Inpatient", no choice included,
    // takes the out-patient path.
    if (cboPatientType->currentText() == QLatin1String("Inpatient")) {
        // An admission that fails validation leaves everything as it was, the list included.
        if (!gobjPatientSearch->ValidateAdmission(key))
            return;
        clsAdmission& a = gobjPatientSearch->Admission();
        lblRequestEntry[0]->setText(a.HospitalNumber());
        txtRequestEntry0->setText(a.IdNumber());
        lblRequestEntry[4]->setText(a.Room().RoomID);
        // The name shows as "Last, First"; the company line shows the account and company joined
        // by " - ", with a blank company shown as SELF-PAY, e.g. "123 - SELF-PAY".
        lblRequestEntry[5]->setText(a.Patient().LastName + QStringLiteral(", ") + a.Patient().FirstName);
        lblRequestEntry[6]->setText(a.Account().AccountNumber + QStringLiteral(" - ") +
                                    (a.Account().Company.isEmpty() ? QStringLiteral("SELF-PAY") : a.Account().Company));
        number = a.IdNumber();
    } else {
        if (!Search_RegisteredOPD()) {
            qui::msgBox(QStringLiteral("No Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
            return;
        }
        // The box now holds the picked ID if the picker changed it, so the slips are fetched for
        // that ID.
        number = txtRequestEntry0->text().trimmed();
    }
    qdb::RecordSet rs = connection().call(QStringLiteral("CLINICAL_AREA..sp_pulmo_getchargeslip"), {number});
    if (rs.isEmpty()) {
        qui::msgBox(QStringLiteral("No Charges."), qui::vbOKOnly, QStringLiteral("Message"));
        txtRequestEntry0->clear();
        txtRequestEntry0->setFocus(Qt::OtherFocusReason);
        clearPatient();
        // The list goes too: a reprint from it would print another patient's slip.
        grdInput->clearList();
        // With m_listedNumber empty, Re-print does nothing until a later load succeeds.
        m_listedNumber.clear();
        return;
    }
    grdInput->bind(std::move(rs));
    grdInput->setColumnWidthsTw({2000, 1500, 800, 3100, 1000, 1200});
    grdInput->widenToContents(kAmountColumn); // a slip's amount shows whole, however large
    // Set only after a successful bind, so the report's patient number always belongs to the
    // listed slips, whatever is typed into the box later.
    m_listedNumber = number;
}

void frmRePrinting::clearPatient()
{
    for (int i : {0, 4, 5, 6})
        lblRequestEntry[i]->clear();
}

void frmRePrinting::cmdRePrint_Click()
{
    // Nothing happens when there are no rows or no patient has been loaded.
    if (grdInput->isEmptyList() || m_listedNumber.isEmpty())
        return;
    // Column 1 of the current row holds the slip reference.
    const QString reference = grdInput->currentText(1);
    if (reference.trimmed().isEmpty())
        return;
    // Fills the buffer the report reads and returns the slip number, using the current user's
    // employee code and the department's revenue ID.
    const QString slipNumber =
        chargeslips::refillForReprint(connection(), reference, gobjCurrentUser->EmployeeCode(), gstrRevenueID);
    if (slipNumber.isEmpty())
        return; // the reference has no stored line: nothing printed, nothing said
    // The six report values, in order: company, address, employee name, slip number, patient
    // number and revenue ID.
    modMain::OpenReport(modMain::AppPath() + QStringLiteral("\\Reports\\ChargeSlipNew.RPT"), QStringLiteral("CLINICAL_AREA"),
                        {gstrCompany, gstrAddress, gobjCurrentUser->employeename(), slipNumber, m_listedNumber, gstrRevenueID});
    modMain::ShowReport(false, QStringLiteral("QEL Charge Slip"), false);
}

bool frmRePrinting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboPatientType && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter confirms the type just as a mouse choice does; other keys, arrows included, reach
        // the combo as usual.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            qui::guard(this, tr("Patient Type"), [this] { EnablePatientEntry(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
