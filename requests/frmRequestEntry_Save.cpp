// The request windows' Save and Print commands, the request save and the charge slip print.
#include "requests/frmRequestEntry.h"

#include "core/DoctorCode.h"
#include "core/frmMainMenu.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "core/modStoredProcs.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Reason.h"
#include "platform/ui/Windows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

using namespace modGlobals;

namespace {

// Runs `f` when the scope ends, however it ends; a failure of `f` itself is not told (it must not
// replace the failure that ends the scope).
template<class F>
struct AtExit {
    F f;
    ~AtExit()
    {
        try {
            f();
        } catch (...) {}
    }
};
template<class F>
AtExit(F) -> AtExit<F>;

} // namespace

void RequestEntryWindow::connectSaveCommands()
{
    // Both commands save first: a failure of either is told as the save's.
    qui::onClick(cmdSave, this, &RequestEntryWindow::cmdSave_Click);
    qui::connectGuarded(cmdSavePrint, &QPushButton::clicked, this, tr("Save"), &RequestEntryWindow::cmdSavePrint_Click);
}

QList<saverules::Row> RequestEntryWindow::saveRows() const
{
    QList<saverules::Row> rows;
    for (int r = 1; r < grdInput->Rows(); ++r) {
        saverules::Row row;
        row.row = r;
        row.dept = grdInput->CellText(r, 1);
        row.code = grdInput->CellText(r, 2);
        row.description = grdInput->CellText(r, 3);
        row.type = grdInput->CellText(r, 4);
        row.quantity = grdInput->CellText(r, 6);
        row.amount = grdInput->CellText(r, 7);
        row.withItems = grdInput->CellText(r, 11);
        row.locationID = grdInput->CellText(r, 12);
        row.inventoryCode = grdInput->CellText(r, 14);
        row.nurseRequestNum = grdInput->RowValue(r, QString::fromLatin1(kNurseReqKey)).toString();
        row.markupPct = grdInput->RowValue(r, QString::fromLatin1(kMarkupKey)).toString();
        row.lookedUp = linelookup::fromValue(grdInput->RowValue(r, QString::fromLatin1(kLookedUpKey)));
        rows.append(row);
    }
    return rows;
}

requestsave::Header RequestEntryWindow::saveHeader() const
{
    requestsave::Header h;
    h.inPatient = isInPatient();
    h.hospNum = txtHospNum->text();
    h.idNum = txtIdNum->text();
    h.patIdNum = patientNumber();
    h.room = txtRoom->text();
    h.doctorID = doctorcode::normalized(txtDoctorID->text());
    h.doctorName = txtDoctor->text();
    h.nurseMode = NurseCommnunication;
    h.revenueID = gstrRevenueID;
    h.csRevenueID = gstrCSRevenueID;
    h.phRevenueID = gstrPHRevenueID;
    return h;
}

void RequestEntryWindow::tellRefusal(const saverules::Refusal& r)
{
    qui::msgBox(r.text, qui::vbOKOnly | r.icon, r.title);
    if (r.focusDoctor) {
        txtDoctorID->setFocus();
        txtDoctorID->selectAll();
    } else if (r.row > 0 && r.col > 0) {
        if (r.openEditor)
            mblnLookupFailed = false; // an earlier failed look-up sends the cursor nowhere else now
        grdInput->SetRowCol(r.row, r.col);
        grdInput->setFocus(Qt::OtherFocusReason);
        if (r.openEditor)
            grdInput->EditCurrentCell(grdInput->CellText(r.row, r.col));
    }
}

bool RequestEntryWindow::saveChecksPass()
{
    const QString code = doctorcode::normalized(txtDoctorID->text());
    const std::optional<doctorcode::Names> doctor = doctorcode::namesOf(connection(), code);
    const saverules::Refusal r = saverules::checkCommand(
        txtDoctor->text(), code, [this](const QString& c) { return doctorcode::isListed(connection(), c); }, saveRows());
    if (r) {
        tellRefusal(r);
        return false;
    }
    // A Dept. or Code typed over and left without Enter: the line holds another item's name and price.
    if (const saverules::Refusal stale = saverules::staleLine(saveRows(), gstrRevenueID)) {
        tellRefusal(stale);
        return false;
    }
    // A code typed without Enter saves its own doctor's name, as Enter would have shown it, not the
    // name an earlier code left in the name box.
    doctorcode::Boxes boxes{code, txtDoctor->text(), m_doctorNameCode, doctor.has_value(), QString()};
    if (doctor)
        boxes.listedName = QStringLiteral("DR. ") + doctor->first + QLatin1Char(' ') + doctor->last;
    if (const QString name = doctorcode::nameToSave(boxes); name != txtDoctor->text()) {
        txtDoctor->setText(name);
        m_doctorNameCode = code;
    }
    return true;
}

void RequestEntryWindow::SaveRequest()
{
    mblnSaved = false;
    // Everything that can be refused is refused before the co-signer is asked and before BEGIN; the
    // revenue refresh reads only, and the grid takes its answers after the commit.
    const requestsave::Prepared p = requestsave::prepare(connection(), saveRows(), gstrRevenueID);
    if (p.refusal) {
        tellRefusal(p.refusal);
        return;
    }
    // 1. The saving user.
    if (gblnAllowValidate) {
        if (frmTransaction_UserValidation::Run().isEmpty())
            return; // refused: nothing written, the lines stay as typed
        mstrSaveUser = gstrValidatorID;
        mstrSaveUserName = gstrValidatorName;
    } else {
        mstrSaveUser = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;
        mstrSaveUserName = gobjCurrentUser ? gobjCurrentUser->employeename() : QString();
    }
    // 2.-7. One transaction.
    requestsave::Result res;
    {
        qui::Hourglass wait;
        const QScopedValueRollback<bool> saving(mblnSaving, true);
        res = requestsave::save(connection(), saveHeader(), p.lines, mstrSaveUser);
        // Committed: the grid takes the refreshed revenue cells and the billed quantity.
        for (const requestsave::Line& l : p.lines) {
            const int r = l.cells.row;
            grdInput->SetCellText(r, 1, l.cells.dept);
            grdInput->SetCellText(r, 14, l.cells.inventoryCode);
            grdInput->SetCellText(r, 3, l.cells.description);
            grdInput->SetCellText(r, 11, l.cells.withItems);
            grdInput->SetCellText(r, 12, l.cells.locationID);
            if (saverules::quantityFactor(grdInput->CellText(r, 6)) != l.quantity ||
                grdInput->CellText(r, 6).trimmed() != QString::number(l.quantity))
                grdInput->SetCellText(r, 6, QString::number(l.quantity));
        }
    }
    mstrRefNum = res.reference;
    m_savedLines = p.lines; // what the slip prints: the lines as stored, whatever the grid shows later
    mstrFormType = res.formType;
    mvarServerNow = res.serverNow;
    mblnDirty = false;
    mblnSaved = true;
    // Never saved twice.
    cmdSave->setEnabled(false);
    cmdSavePrint->setEnabled(false);
    // 8.
    qui::msgBox(saverules::successText(isInPatient(), mstrRefNum), qui::vbOKOnly, QStringLiteral("Message"));
}

void RequestEntryWindow::PrintChargeSlip()
{
    // Only this slip's rows are replaced, in one transaction with its lines: the lines the save
    // stored, never the grid (which a tick may have repriced since).
    requestsave::writeChargeSlip(connection(),
                                 isInPatient() ? QStringLiteral("CLINICAL_AREA..sp_PulmoSaveChargeSlip2")
                                               : QStringLiteral("Clinical_Area..sp_PulmoSaveChargeSlip2"),
                                 mstrRefNum, mstrSaveUser, m_savedLines);
    modMain::OpenReport(modMain::AppPath() + QStringLiteral("\\Reports\\ChargeSlipNew.rpt"), QStringLiteral("CLINICAL_AREA"),
                        {gstrCompany, gstrAddress, mstrSaveUserName, mstrRefNum, txtIdNum->text(), gstrRevenueID});
    modMain::ShowReport(false, QStringLiteral("Charge Slip Printing"), false);
}

// The request is committed before its slip prints: a failing print is told, and the slip can be
// printed again from the charge slip reprint.
void RequestEntryWindow::printAfterSave()
{
    try {
        PrintChargeSlip();
    } catch (const std::exception& e) {
        if (qdb::Database* db = qdb::Database::current(); db && db->inTransaction())
            db->rollbackAll();
        qui::msgBox(QStringLiteral("The request was saved under %1, but its charge slip could not be printed: %2\n\n"
                                   "Print it from the charge slip reprint.")
                        .arg(mstrRefNum, qui::reasonText(e)),
                    qui::vbOKOnly | qui::vbCritical, QStringLiteral("Message"));
    }
}

void RequestEntryWindow::cmdSave_Click()
{
    if (!settleLines() || !saveChecksPass())
        return;
    if (isInPatient()) {
        // The main window's poll runs again whatever the save's outcome.
        const AtExit poll{[] {
            if (qui::isLoaded<frmMainMenu>())
                qui::instance<frmMainMenu>()->Timer1.start();
        }};
        SaveRequest();
        trail(QStringLiteral("Click Save; "));
    } else {
        trail(QStringLiteral("Click Save; "));
        const AtExit label{[] { modStoredProcs::ShowNextChargeSlip(); }};
        SaveRequest();
    }
    if (mblnSaved)
        close(); // last: a refused or failed save leaves the window open with its lines
}

void RequestEntryWindow::cmdSavePrint_Click()
{
    if (!settleLines() || !saveChecksPass())
        return;
    {
        const AtExit after{[this] {
            if (isInPatient()) {
                if (qui::isLoaded<frmMainMenu>())
                    qui::instance<frmMainMenu>()->Timer1.start();
            } else {
                modStoredProcs::ShowNextChargeSlip();
            }
        }};
        SaveRequest();
        if (mblnSaved)
            printAfterSave();
        trail(QStringLiteral("Click Save and Print; "));
    }
    if (mblnSaved)
        close();
}
