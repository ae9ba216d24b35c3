#pragma once
#include "platform/db/Money.h"

#include <QString>

namespace qdb {
class Database;
}

// The cancellation of one charged request, without its window: the checks, then one transaction that
// marks the request revoked with its reason and reverses what the charge produced (bill line,
// stock-card return, cash update, the exam's nurse rows), with its change log row.
namespace cancelsave {

// What the cancellation window shows and keeps of the request.
struct Request {
    QString idNum; // txtIdNum as shown
    QString hospNum; // txtHospNum as shown
    QString room; // txtRoom
    QString chargeSlip; // txtCslip as shown
    QString quantity; // txtQuantity as it stands
    QString reason; // txtReason as typed
    QString patIdNum, requestNum;
    QString itemID, revenueID, stockCardRevenueID, locationID, itemDept, itemKind, nurseRequestNum;
    qdb::Money chargedAmount; // the request row's Amount
    int chargedQty = 0; // the request row's Quantity, whole
    QString userCode; // the login's current user
};

enum class Outcome {
    Refused, // a check failed before anything began: nothing written, the window stays
    Failed, // the transaction failed and was rolled back: the window stays
    Revoked, // cancelled and committed
    ClosedBill, // the admission's bill is closed: only the change log row was committed
};

struct Result {
    Outcome outcome = Outcome::Refused;
    QString message;
    int style = 0; // qui message box style
    QString title;
    bool closesWindow() const { return outcome == Outcome::Revoked || outcome == Outcome::ClosedBill; }
};

// Cancels the request. Never shows a dialog; the caller shows the result's message.
Result cancel(qdb::Database& db, const Request& r);

} // namespace cancelsave
