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

// A resulted request as the cancellation window shows it.
struct CancelRow {
    QString requestNum, hospNum, idNum, refNum, patientName, revenueID, itemID, exam;
};

// The request with a result row, or in "W" without one (left by "  Print Only"); nothing for another
// request (never resulted, cancelled already, unknown).
std::optional<CancelRow> retrieveForCancel(qdb::Database& db, const QString& transNum);

struct CancelInput {
    CancelRow row; // as retrieved
    QString cancelledBy;
    QString reason;
};

// One transaction: the audit row (with the deleted result row as JSON and the server's time), the
// deletion, and the status back to "X" when it is "W" (a revoked request stays revoked). Any failure
// throws with everything rolled back.
void cancelResult(qdb::Database& db, const CancelInput& in);

} // namespace results
