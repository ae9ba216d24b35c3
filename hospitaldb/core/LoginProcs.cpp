#include "hospitaldb/Passwords.h"
#include "hospitaldb/core/Core.h"
#include "platform/db/BusyWait.h"

#include <QtGlobal>

namespace hdb {

namespace {

// (user ID, password, department code) -> EmployeeID, LastName, FirstName, MiddleName: one row
// exactly when the user exists, belongs to the department and the password verifies; no row
// otherwise, after the same work (the time taken does not tell which user IDs exist, nor their
// departments). A successful check renews a hash made with weaker settings than today's; a failure
// to renew (a busy database included) is only a warning (the login itself succeeded).
qdb::RecordSet checkLogin(qdb::Database& db, const QStringList& a)
{
    static const QStringList columns{"EmployeeID", "LastName", "FirstName", "MiddleName"};
    const QString userId = arg(a, 0);
    const QString password = arg(a, 1);
    if (!verifyLogin(db, userId, password, arg(a, 2)))
        return qdb::RecordSet(columns, {});
    try {
        // Renewed only when the database takes it at once: a login never waits on another
        // workstation's save for it (the next login renews it then).
        const qdb::BusyWait noWait(db, 0);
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
