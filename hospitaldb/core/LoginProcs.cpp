#include "hospitaldb/Passwords.h"
#include "hospitaldb/core/Core.h"

#include <QtGlobal>

namespace hdb {

namespace {

// (user ID, password, department code) -> EmployeeID, LastName, FirstName, MiddleName: one row
// exactly when the user exists, belongs to the department and the password verifies; no row
// otherwise, after the same work (the time taken does not tell which user IDs exist, nor their
// departments). A successful check renews a hash made with weaker settings than today's; a failure
// to renew is only a warning (the login itself succeeded).
qdb::RecordSet checkLogin(qdb::Database& db, const QStringList& a)
{
    static const QStringList columns{"EmployeeID", "LastName", "FirstName", "MiddleName"};
    const QString userId = arg(a, 0);
    const QString password = arg(a, 1);
    if (!verifyLogin(db, userId, password, arg(a, 2)))
        return qdb::RecordSet(columns, {});
    try {
        rehashIfNeeded(db, userId, password);
    } catch (const std::exception& e) {
        qWarning("The password hash of user %s could not be renewed: %s", qPrintable(userId), e.what());
    }
    const qdb::RecordSet rs = db.query("SELECT EmployeeID, LastName, FirstName, MiddleName "
                                       "FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?",
                                       {userId});
    return qdb::RecordSet(columns, rs.isEmpty() ? std::vector<QVariantList>{} : std::vector<QVariantList>{rs.row(0)});
}

} // namespace

void registerLoginProcedures()
{
    qdb::ProcedureRegistry::add("PASSWORD..sp_QEL_CheckLogin",
                                {{"UserID", "Password", "DeptCode"}, {}, {"EmployeeID", "LastName", "FirstName", "MiddleName"}},
                                checkLogin);
}

} // namespace hdb
