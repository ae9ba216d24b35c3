#pragma once
#include <QString>

namespace qdb {
class Database;
}

// The revoke of a pharmacy or central-supply request from its status list, without a window.
namespace slip {

struct RevokeResult {
    bool done = false;
    QString message; // "Record Successfully Revoked", a refusal, or "Record Not Successfully Revoked"
};

// In one transaction: the department's log book row of the request (IdNum, trimmed RequestNum,
// RevenueID = dept) is read again and its status checked as the list checks it (another
// workstation may have processed it meanwhile); without such a row nothing changes ("Record Not
// Successfully Revoked"). Otherwise the department's communication file row of the request, when
// there is one, and the log book row become "R". Rows of other departments with the same numbers
// stay as they are.
RevokeResult revokeRequest(qdb::Database& db, const QString& dept, const QString& idNum, const QString& requestNum);

} // namespace slip
