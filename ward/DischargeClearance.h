#pragma once
#include <QString>

namespace qdb {
class Database;
}

// The department's clearance of an admission for discharge, without its window.
namespace discharge {

// The list's refusal of an admission the department still has requests of.
QString pendingMessage();

// True while the department still has requests of the admission to process.
bool hasPendingRequests(qdb::Database& db, const QString& admission, const QString& revenueID);

struct Result {
    bool cleared = false;
    QString message; // the refusal when not cleared
};

// One transaction: the pending requests are checked again, every uncleared notice of the admission
// is cleared by userID with the remarks (apostrophes become backquotes), and the change log row names
// userID. A failing statement rolls everything back and throws.
Result clear(qdb::Database& db, const QString& admission, const QString& userID, const QString& remarks,
             const QString& revenueID);

} // namespace discharge
