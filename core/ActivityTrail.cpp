#include "core/ActivityTrail.h"

#include "core/modGlobals.h"
#include "platform/db/Database.h"

namespace ActivityTrail {

qlonglong OpenSession(qdb::Database& db, const QVariant& expected, const QString& employeeCode, const QString& remarks,
                      const QString& loginTime)
{
    const QString number = expected.isNull() ? QString("") : expected.toString();
    const qdb::RecordSet rs = db.call("Clinical_Area..SP_QEL_UserLogin", {number, employeeCode, remarks, loginTime, QString("")});
    return rs.isEmpty() ? 0 : rs.value(0, 0).toLongLong();
}

void CloseSession(qdb::Database& db, const QString& employeeCode, qlonglong session)
{
    db.call("Clinical_Area..SP_QEL_UserLogin_Update", {employeeCode, session});
}

void Append(qdb::Database* db, const QString& employeeCode, const QString& text, qlonglong session) noexcept
{
    if (!db || session <= 0 || text.isEmpty())
        return;
    try {
        qdb::Transaction tx(*db);
        db->call("Clinical_Area..sp_QEL_UpdateLogRemarks", {employeeCode, text, session});
        tx.commit();
    } catch (const std::exception& e) {
        qWarning("activity trail: \"%s\" was not recorded: %s", qPrintable(text), e.what());
    } catch (...) {
        qWarning("activity trail: \"%s\" was not recorded", qPrintable(text));
    }
}

} // namespace ActivityTrail

void ActivityTrail::Write(const QString& employeeCode, const QString& text) noexcept
{
    Append(qdb::Database::current(), employeeCode, text, modGlobals::glngLogSequence);
}
