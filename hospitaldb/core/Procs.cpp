#include "hospitaldb/core/Core.h"
#include "platform/db/DateText.h"

#include <QSet>

namespace hdb {

namespace {

// A positive whole number given as text, or 0.
qlonglong sessionNumber(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

qdb::RecordSet holidayOfToday(qdb::Database& db)
{
    const QString today = qdt::storage(db.now().date());
    return db.query("SELECT HolidayName, HolidayGreeting FROM BUILD_FILE..tbHoliday WHERE HolidayDate = ? "
                    "UNION ALL "
                    "SELECT HolidayName, HolidayGreeting FROM BUILD_FILE..tbHoliday "
                    "WHERE substr(HolidayDate, 6) = ? AND Yearly <> 0 AND HolidayDate <> ?",
                    {today, today.mid(5), today});
}

void registerSessionProcedures()
{
    using qdb::Database;
    using qdb::ProcedureRegistry;
    using qdb::RecordSet;

    // (session number as the caller expects it, employee code, remarks, login time, workstation)
    // -> logsequence. The number is taken inside the transaction that writes the row: one more than
    // the largest in the table, 1 on an empty table. It is the caller's number unless another
    // workstation took that one first. LoginDate is the server time of this save, like LogoutDate:
    // the login time the caller passes is not used.
    ProcedureRegistry::add(
        "CLINICAL_AREA..SP_QEL_UserLogin",
        {{"LogSequence", "EmployeeID", "Remarks", "LoginDate", "Workstation"}, {4, 5}, {"logsequence"}},
        [](Database& db, const QStringList& a) {
            const QString employee = arg(a, 1);
            if (employee.isEmpty())
                throw qdb::DbError(QString(), QStringLiteral("a session needs the employee code"));
            qdb::Transaction tx(db);
            const QDateTime loginTime = db.now();
            const qlonglong number =
                db.scalar("SELECT coalesce(max(logsequence), 0) + 1 FROM CLINICAL_AREA..tbQEL_UserLogin").toLongLong();
            db.exec("INSERT INTO CLINICAL_AREA..tbQEL_UserLogin(logsequence, EmployeeID, LoginDate, LogoutDate, Remarks) "
                    "VALUES(?, ?, ?, NULL, ?)",
                    {number, employee, qdt::storage(loginTime), arg(a, 2)});
            tx.commit();
            return RecordSet({"logsequence"}, {{QVariant(number)}});
        });

    // (employee code, session number): closes the session row with that number (a session row is
    // known by its number only: the same employee may be logged in elsewhere).
    ProcedureRegistry::add(
        "CLINICAL_AREA..SP_QEL_UserLogin_Update", {{"EmployeeID", "LogSequence"}, {}, {}},
        [](Database& db, const QStringList& a) {
            const qlonglong n = sessionNumber(arg(a, 1));
            if (!n)
                throw qdb::DbError(QString(), QStringLiteral("the number of the session to close is missing"));
            db.exec("UPDATE CLINICAL_AREA..tbQEL_UserLogin SET LogoutDate = ? WHERE logsequence = ? AND LogoutDate IS NULL",
                    {qdt::storage(db.now()), n});
            return RecordSet();
        });

    // (employee code, text, session number[, made at]): appends the text to the Remarks of that
    // session row while it is open and belongs to the employee. Otherwise (no such open row, no
    // number) nothing changes: the text is lost. A text the database could not take when it was made
    // is written later with the moment it was made ("yyyy-MM-dd HH:mm:ss", server time): it still
    // goes to its row when the row was closed since, no earlier than that moment.
    ProcedureRegistry::add("CLINICAL_AREA..sp_QEL_UpdateLogRemarks", {{"EmployeeID", "Remarks", "LogSequence", "MadeAt"}, {3, 4}, {}},
                           [](Database& db, const QStringList& a) {
                               const qlonglong n = sessionNumber(arg(a, 2));
                               const QString text = arg(a, 1);
                               const QString made = arg(a, 3).trimmed();
                               if (!n || text.isEmpty())
                                   return RecordSet();
                               db.exec("UPDATE CLINICAL_AREA..tbQEL_UserLogin SET Remarks = coalesce(Remarks, '') || ? "
                                       "WHERE logsequence = ? AND EmployeeID = ? AND (LogoutDate IS NULL OR LogoutDate >= ?)",
                                       {text, n, arg(a, 0), made.isEmpty() ? QVariant() : QVariant(made)});
                               return RecordSet();
                           });

    // (employee code): leaves in tbPulmoDumpUserRights exactly one row per right named in the
    // employee's saved rights. Writes only when they differ from what is there.
    ProcedureRegistry::add(
        "CLINICAL_AREA..spPulmo_GetSavedUserRights", {{"EmployeeID"}, {}, {}}, [](Database& db, const QStringList& a) {
            const QString employee = arg(a, 0);
            QSet<QString> saved;
            const QString text =
                db.scalar("SELECT EmployeeRights FROM CLINICAL_AREA..tbPulmoUserRights WHERE EmployeeID = ?", {employee})
                    .toString();
            for (const QString& part : text.split('|', Qt::SkipEmptyParts))
                if (!part.trimmed().isEmpty())
                    saved.insert(part.trimmed());
            QSet<QString> dumped;
            const RecordSet have =
                db.query("SELECT RightsID FROM CLINICAL_AREA..tbPulmoDumpUserRights WHERE EmployeeID = ?", {employee});
            for (int r = 0; r < have.rowCount(); ++r)
                dumped.insert(have.text(r, 0));
            if (dumped == saved && have.rowCount() == dumped.size())
                return RecordSet();
            qdb::Transaction tx(db);
            db.exec("DELETE FROM CLINICAL_AREA..tbPulmoDumpUserRights WHERE EmployeeID = ?", {employee});
            for (const QString& id : std::as_const(saved))
                db.exec("INSERT INTO CLINICAL_AREA..tbPulmoDumpUserRights(RightsID, EmployeeID) VALUES(?, ?)", {id, employee});
            tx.commit();
            return RecordSet();
        });

    // () -> HolidayName, HolidayGreeting of the server's today; no row on an ordinary day.
    const qdb::ProcedureSignature holiday{{}, {}, {"HolidayName", "HolidayGreeting"}};
    ProcedureRegistry::add("BUILD_FILE..Build_GetHolidayToday", holiday,
                           [](Database& db, const QStringList&) { return holidayOfToday(db); });
    ProcedureRegistry::add("BUILD_FILE..global_VerifyHoliday", holiday,
                           [](Database& db, const QStringList&) { return holidayOfToday(db); });

    // (employee code, module, action text): one change-log row with the server time of its save.
    ProcedureRegistry::add(
        "BUILD_FILE..spBuild_LogUserUpdate", {{"EmployeeID", "Module", "Action"}, {}, {}},
        [](Database& db, const QStringList& a) {
            db.exec("INSERT INTO BUILD_FILE..tbUserUpdateLog(EmployeeID, Module, Action, LogDate) VALUES(?, ?, ?, ?)",
                    {arg(a, 0), arg(a, 1), arg(a, 2), qdt::storage(db.now())});
            return RecordSet();
        });
}

} // namespace

void registerCoreProcedures()
{
    registerSessionProcedures();
    registerLoginProcedures();
    registerAccessProcedures();
    registerRightsProcedures();
    registerLogProcedures();
}

} // namespace hdb
