#include "hospitaldb/core/Core.h"
#include "platform/db/DateText.h"

namespace hdb {

namespace {

// A LIKE pattern for "begins with the text" (the text's own % and _ taken literally).
QString beginsWith(const QString& text)
{
    QString t = text;
    t.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return t + '%';
}

// A positive whole number given as text, or 0.
qlonglong itemNumber(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

// The rights editors' procedures: the department's users, a user's saved rights, the rights items.
void registerRightsProcedures()
{
    using qdb::Database;
    using qdb::ProcedureRegistry;
    using qdb::RecordSet;

    // (department code, search text) -> EmployeeID, Name ("LAST, FIRST MIDDLE"), Position: the users of
    // the department whose code or last name begins with the text (ignoring case and surrounding
    // blanks), in name order; every user of the department for an empty text.
    ProcedureRegistry::add(
        "CLINICAL_AREA..spPulmo_SearchPulmoUsers", {{"DeptCode", "SearchText"}, {}, {"EmployeeID", "Name", "Position"}},
        [](Database& db, const QStringList& a) {
            return db.query("SELECT EmployeeID, LastName || ', ' || FirstName || ' ' || MiddleName AS Name, Position "
                            "FROM PASSWORD..tbPasswordMaster WHERE DeptCode = ?1 "
                            "AND (EmployeeID LIKE ?2 ESCAPE '\\' OR LastName LIKE ?2 ESCAPE '\\') "
                            "ORDER BY LastName COLLATE NOCASE, FirstName COLLATE NOCASE, EmployeeID",
                            {arg(a, 0).trimmed(), beginsWith(arg(a, 1).trimmed())});
        });

    // (employee code, rights text "|1|2|5", saved by): the user's saved rights, written whole. A code
    // that names no user is refused.
    ProcedureRegistry::add(
        "CLINICAL_AREA..spPulmo_SaveUserRights", {{"EmployeeID", "EmployeeRights", "UpdatedBy"}, {}, {}},
        [](Database& db, const QStringList& a) {
            const QString employee = arg(a, 0).trimmed();
            if (db.query("SELECT 1 FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?", {employee}).isEmpty())
                throw qdb::DbError(QStringLiteral("spPulmo_SaveUserRights"),
                                   QStringLiteral("no user has the employee code '%1'").arg(employee));
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoUserRights(EmployeeID, EmployeeRights, UpdatedBy, UpdateDate) "
                    "VALUES(?1, ?2, ?3, ?4) ON CONFLICT(EmployeeID) DO UPDATE SET EmployeeRights = ?2, UpdatedBy = ?3, "
                    "UpdateDate = ?4",
                    {employee, arg(a, 1), arg(a, 2), qdt::storage(db.now())});
            return RecordSet();
        });

    // (search text) -> ItemID, Description, Status: the items whose number is the text or whose
    // description begins with it (ignoring case and surrounding blanks), by number; every item for an
    // empty text.
    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_SearchProgramAccess",
                           {{"SearchText"}, {}, {"ItemID", "Description", "Status"}}, [](Database& db, const QStringList& a) {
                               const QString text = arg(a, 0).trimmed();
                               return db.query("SELECT ItemID, Description, Status FROM CLINICAL_AREA..tbPulmoUserSettings "
                                               "WHERE ?1 = '' OR ItemID = ?1 OR Description LIKE ?2 ESCAPE '\\' "
                                               "ORDER BY CAST(ItemID AS INTEGER), ItemID",
                                               {text, beginsWith(text)});
                           });

    // (mode, item number, description, status) -> ItemID. Mode "A" adds an item under the next number
    // (one more than the largest), taken inside the transaction that writes it; mode "B" changes the
    // numbered item, which must exist. The description must not be empty; the status is "A" or "I".
    ProcedureRegistry::add(
        "CLINICAL_AREA..spPulmo_SaveProgramSettings",
        {{"AccessSaveMode", "AccessItemID", "Description", "ItemStatus"}, {}, {"ItemID"}},
        [](Database& db, const QStringList& a) {
            const QString mode = arg(a, 0).trimmed().toUpper();
            const QString description = arg(a, 2).trimmed();
            const QString status = arg(a, 3).trimmed().toUpper();
            const QString proc = QStringLiteral("spPulmo_SaveProgramSettings");
            if (description.isEmpty())
                throw qdb::DbError(proc, QStringLiteral("an access item needs a description"));
            if (status != QLatin1String("A") && status != QLatin1String("I"))
                throw qdb::DbError(proc, QStringLiteral("unknown status '%1' (A or I)").arg(status));
            qdb::Transaction tx(db);
            QString item;
            if (mode == QLatin1String("A")) {
                item = QString::number(
                    db.scalar("SELECT coalesce(max(CAST(ItemID AS INTEGER)), 0) + 1 FROM CLINICAL_AREA..tbPulmoUserSettings")
                        .toLongLong());
                db.exec("INSERT INTO CLINICAL_AREA..tbPulmoUserSettings(ItemID, Description, Status) VALUES(?, ?, ?)",
                        {item, description, status});
            } else if (mode == QLatin1String("B")) {
                const qlonglong n = itemNumber(arg(a, 1));
                item = QString::number(n);
                if (!n || db.exec("UPDATE CLINICAL_AREA..tbPulmoUserSettings SET Description = ?, Status = ? WHERE ItemID = ?",
                                  {description, status, item}) == 0)
                    throw qdb::DbError(proc, QStringLiteral("no access item has the number '%1'").arg(arg(a, 1).trimmed()));
            } else {
                throw qdb::DbError(proc, QStringLiteral("unknown mode '%1' (A or B)").arg(mode));
            }
            tx.commit();
            return RecordSet({"ItemID"}, {{QVariant(item)}});
        });
}

} // namespace hdb
