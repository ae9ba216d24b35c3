#pragma once
#include <QString>
#include <optional>

namespace qdb {
class Database;
}

// Result cancellation without a window: the retrieval of a resulted request and the cancellation
// itself (audit row with a copy of the result, the result row deleted, the request back to "X"), in
// one transaction.
namespace results {

// A resulted request as the cancellation window shows it, and what the cancellation finds again
// before it writes: the request's status and its result row as retrieved.
struct CancelRow {
    QString requestNum, hospNum, idNum, refNum, patientName, revenueID, itemID, exam;
    QString status; // RequestStatus
    bool hasResult = false; // a result row (none: left in "W" by "  Print Only")
    QString resultDate, savedAt; // the result row's result date and last save
};

// The request with a result row, or in "W" without one (left by "  Print Only"); nothing for another
// request (never resulted, cancelled already, unknown).
std::optional<CancelRow> retrieveForCancel(qdb::Database& db, const QString& transNum);

struct CancelInput {
    CancelRow row; // as retrieved
    QString cancelledBy;
    QString reason;
};

struct CancelOutcome {
    bool cancelled = false;
    QString refusal; // why nothing was written (a message for the user)
};

// One transaction: the request is read again, and unless it stands as it was retrieved (same status,
// the same result row) nothing is written and the refusal says so. Then the audit row (with the
// deleted result row as JSON and the server's time), the deletion, and the status back to "X" when
// it is "W" (a revoked request stays revoked). Any failure throws with everything rolled back.
CancelOutcome cancelResult(qdb::Database& db, const CancelInput& in);

// The refusal of a cancellation whose request changed after it was retrieved.
QString changedMeanwhileText();

} // namespace results
