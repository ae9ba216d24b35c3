/*
 * Lists the in-patients charged on cash basis from one stored procedure and lets the user pick one
 * for request entry. The constructor builds the window and runs the load at once, so closedAtLoad
 * is already known before any opener shows the window. The opener then writes PatOrNum and
 * PatAmount, which Choose copies into the request. Entering a row enables Choose. Choose, or
 * activating a row, opens the admission, hands it to the request window and closes this list,
 * which deletes it.
 */
#include "patients/frmListCashInPatient.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QLabel>
#include <QPushButton>
#include <stdexcept>

using namespace modGlobals;

frmListCashInPatient::frmListCashInPatient(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("List of Patients"));
    setFixedSize(qui::twSize(9525, 6570));
    setAttribute(Qt::WA_DeleteOnClose);

    using qui::Tw;
    mfgrdPatient = qui::grid(this, "mfgrdPatient", Tw{120, 120, 9285, 5400});
    qui::label(this, "", QStringLiteral("Double click patient or Click button to choose."), Tw{120, 5700, 5000, 255});
    cmdChoose = qui::button(this, "cmdChoose", QStringLiteral("&Choose"), Tw{6120, 5880, 1560, 495});
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("C&ancel"), Tw{7800, 5880, 1560, 495}); // has no action
    cmdChoose->setEnabled(false);

    // Both a current-cell change and a mouse press count as entering a row, so either one makes
    // Choose available.
    qui::connectGuarded(mfgrdPatient, &qui::ListGrid::currentCellChanged, this, tr("Choose"),
                        &frmListCashInPatient::mfgrdPatient_EnterCell);
    qui::connectGuarded(mfgrdPatient, &qui::ListGrid::cellPressed, this, tr("Choose"),
                        &frmListCashInPatient::mfgrdPatient_EnterCell);
    // Activating a row chooses it directly, whether or not Choose is enabled yet.
    qui::connectGuarded(mfgrdPatient, &qui::ListGrid::activated, this, tr("Choose"), &frmListCashInPatient::cmdChoose_Click);
    qui::onClick(cmdChoose, this, &frmListCashInPatient::cmdChoose_Click);

    // The load lists the patients; a failure is told and leaves the window empty.
    qui::guard(this, tr("List the patients"), [this] { Form_Load(); });
}

void frmListCashInPatient::Form_Load()
{
    move(0, 0);
    const qdb::RecordSet rs = modGlobals::connection().call("Clinical_Area..sp_pulmoget_cashinpatient");
    // With no rows the grid is never bound and Choose stays disabled; the flag tells the opener to
    // discard the window instead of showing it.
    if (rs.isEmpty()) {
        qui::msgBox(QStringLiteral("No data to process."), qui::vbOKOnly, QStringLiteral("Message"));
        m_closedAtLoad = true;
        return;
    }
    mfgrdPatient->bind(rs);
    mfgrdPatient->setColumnWidthsTw({1000, 1000, 2500, 2500, 2500});
    cmdChoose->setEnabled(false); // until a row is entered
    qui::focusOnShow(this, mfgrdPatient);
}

void frmListCashInPatient::mfgrdPatient_EnterCell(int row)
{
    // A row of -1 means there is no current row, and Choose is left as it is; nothing here
    // disables it again.
    if (row >= 0)
        cmdChoose->setEnabled(true);
}

void frmListCashInPatient::cmdChoose_Click()
{
    // Column 1 of the current row holds the admission number, and padding is trimmed before the
    // lookup.
    const QString admission = mfgrdPatient->currentText(1).trimmed();
    if (!gobjPatientSearch)
        throw std::logic_error("the patient search component has not been created");
    // When the admission cannot be opened, the window stays open so that another row can be
    // chosen.
    if (!gobjPatientSearch->Admission().OpenAdmission(admission)) {
        qui::msgBox(QStringLiteral("No Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    openers::Request request;
    request.PatIdNum = admission;
    request.CashBasis = true;
    request.CashOrNum = PatOrNum;
    request.CashPrice = PatAmount;
    request.NurseCommnunication = false;
    request.PatientType = QStringLiteral("I");
    openers::openOrTell("frmRequest", QStringLiteral("Request Entry"), request);
    close();
}
