/*
 * The cancel function runs its refusal checks before anything is written, then does all the writes
 * in one transaction. It picks a cancel path from the charge slip and the admission, and revokes
 * the request row only while it is still charged. Then it reverses the charge as a bill line or a
 * stock-card entry, updates cash for the cash and out-patient paths, and writes the change log
 * row. Any exception inside the transaction ends in a Failed result with its reason, and nothing
 * is committed.
 */
#include "ward/CancelSaver.h"

#include "core/modMain.h"
#include "core/modStoredProcs.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Reason.h"
#include "ward/WardRules.h"

namespace cancelsave {

namespace {

using namespace wardrules;

// The department code passed to the stored procedures and the change log; doctor bill lines also
// carry it.
const QString kDept = QStringLiteral("PA");

// Refusals come before the transaction opens, so a Refused result means nothing was written.
Result refusal(const QString& text, int style) { return {Outcome::Refused, text, style, QStringLiteral("Message")}; }

// The exam's rows in the ward's communication file and log book, charged or resulted (stage "1"),
// become revoked.
void revokeNurseRows(qdb::Database& db, const Request& r, const QString& patientClass)
{
    // Each lookup passes stage "1". Only the first row it returns is marked "R" and written back.
    qdb::RecordSet comm = db.call(QStringLiteral("CLINICAL_AREA..sp_PulmoCheckNursecommunicationfile"),
                                  {QStringLiteral("1"), patientClass, kDept, r.itemID.trimmed(), r.patIdNum, r.nurseRequestNum});
    if (!comm.isEmpty()) {
        comm.moveFirst();
        comm.setValue(QStringLiteral("RecordStatus"), QStringLiteral("R"));
        comm.update(db);
    }
    qdb::RecordSet log = db.call(QStringLiteral("CLINICAL_AREA..sp_PulmoCheckNurseLogbook"),
                                 {QStringLiteral("1"), patientClass, r.idNum, kDept, r.itemID.trimmed(), r.nurseRequestNum});
    if (!log.isEmpty()) {
        log.moveFirst();
        log.setValue(QStringLiteral("RecordStatus"), QStringLiteral("R"));
        log.update(db);
    }
}

// The bill line carries the negated amount. For example, a reversed 150.00 is sent as -150.00. The
// quantity is negated only on request: with quantity 2, the out-patient path sends "-2" and other
// paths send "2". Only items of department "MD" name this department; the rest send an empty
// string.
void billLine(qdb::Database& db, const Request& r, const QString& patientClass, const QDateTime& serverDate, qdb::Money amount,
              int quantity, bool negateQuantity)
{
    const bool doctor = r.itemDept == QLatin1String("MD");
    db.call(QStringLiteral("CLINICAL_AREA..sp_PulmoAddBill"),
            {patientClass, r.idNum, qdt::saveStamp(serverDate), r.chargeSlip.trimmed(), r.itemID.trimmed(), (-amount).plain(),
             r.itemDept, r.userCode, QString::number(negateQuantity ? -quantity : quantity), doctor ? kDept : QString(""),
             r.itemKind, r.room.trimmed()});
}

} // namespace

Result cancel(qdb::Database& db, const Request& r)
{
    // 1. A patient this department has cleared for discharge: the charges are billing's now.
    if (modStoredProcs::IsClearedForDischarge(db, r.idNum.trimmed()))
        return refusal(QStringLiteral("Patient is already cleared in your department. \nPlease refer to Billing department for "
                                      "further instructions"),
                       qui::vbOKOnly | qui::vbExclamation);
    // 2. A reason (blanks count as one).
    if (r.reason.isEmpty())
        return refusal(QStringLiteral("Please Enter Reason for Cancellation."), qui::vbOKOnly | qui::vbInformation);
    // 3. The quantity: a whole number from 1 to the charged quantity.
    const std::optional<int> quantity = cancelQuantity(r.quantity, r.chargedQty);
    // With a charged quantity above zero the message gives the allowed range; otherwise it says
    // only a whole cancellation is possible.
    if (!quantity)
        return refusal(r.chargedQty > 0
                           ? QStringLiteral("Please enter a whole quantity from 1 to %1.").arg(r.chargedQty)
                           : QStringLiteral("This request can only be cancelled whole: quantity %1.").arg(r.chargedQty),
                       qui::vbOKOnly | qui::vbInformation);
    // The same reversed amount goes into both the bill line and the stock card, so the two
    // reversals agree.
    const qdb::Money amount = reversedAmount(r.chargedAmount, *quantity, r.chargedQty);
    const QString klass = patientClass(r.room);

    try {
        qdb::Transaction tx(db);
        clsAdmission admission;
        // For slips beginning "OR" the admission is never looked up. BillClosed is asked only when
        // an open admission was found.
        const bool opens = r.chargeSlip.left(2).toUpper() != QLatin1String("OR") && admission.OpenAdmission(r.idNum.trimmed());
        const CancelPath path = cancelPath(r.chargeSlip, opens, opens && admission.BillClosed());
        // On the closed-bill path nothing is reversed or revoked, but the change log row below is
        // still written and committed.
        if (path != CancelPath::ClosedBill) {
            // The server's clock, read once, stamps the bill line.
            const QDateTime serverDate = db.now();
            // The request row: only a request still charged ("X") is revoked; one cancelled or resulted
            // meanwhile stops the cancellation, so nothing is reversed twice.
            const int changed = db.exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET reasoncancellation = ?, requeststatus = 'R' "
                                        "WHERE requestnum = ? AND requeststatus = 'X'",
                                        {r.reason, r.requestNum.trimmed()});
            // Throwing here, inside the try, turns the cancellation into a Failed result and
            // nothing is committed.
            if (changed == 0)
                throw qdb::DbError(QStringLiteral("cancellation"),
                                   QStringLiteral("Request %1 is no longer charged: it was cancelled or given a result on "
                                                  "another workstation since this window opened it.")
                                       .arg(r.requestNum.trimmed()));
            // The cash path never touches the nurse rows, and only items of department "PA" have
            // them.
            if (path != CancelPath::Cash && r.itemDept == QLatin1String("PA"))
                revokeNurseRows(db, r, klass);
            switch (reversalOf(path, r.revenueID, r.itemDept, r.idNum)) {
            // Only the out-patient path negates the bill line's quantity.
            case Reversal::BillLine: billLine(db, r, klass, serverDate, amount, *quantity, path == CancelPath::OutPatient); break;
            case Reversal::StockCard:
                // The stock card gets the quantity and amount both negated, returning the items.
                modMain::PostStockCard(r.stockCardRevenueID, r.hospNum, r.idNum.trimmed(), r.itemID.trimmed(),
                                       r.chargeSlip.trimmed(), -double(*quantity), -amount, QString(""), r.locationID,
                                       r.room.trimmed());
                break;
            case Reversal::None: break;
            }
            if (path == CancelPath::Cash || path == CancelPath::OutPatient)
                db.call(QStringLiteral("BILLING..spGlobal_CashUpdate"), {r.chargeSlip, kDept, r.itemID, QString("")});
        }
        // The change log row is written on every path, including a closed bill.
        db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
                {r.userCode, kDept, QStringLiteral("CANCEL REQUEST ") + r.chargeSlip});
        tx.commit();
        // The closed-bill notice comes only after the log row is committed, and it closes the
        // window like a revocation.
        if (path == CancelPath::ClosedBill)
            return {Outcome::ClosedBill,
                    QStringLiteral("Patient`s account has already been closed.\nIf you have charges to adjust, pls. notify the "
                                   "billing for further instructions."),
                    qui::vbOKOnly, QStringLiteral("Message")};
        return {Outcome::Revoked, QStringLiteral("Data Successfully Revoked."), qui::vbOKOnly, QStringLiteral("Message")};
    } catch (const std::exception& e) {
        // Any std::exception, not only database errors, ends here with its reason text appended.
        return {Outcome::Failed, QStringLiteral("Data Not Successfully Revoked!") + qui::reasonText(e), qui::vbOKOnly,
                QStringLiteral("Warning")};
    }
}

} // namespace cancelsave
