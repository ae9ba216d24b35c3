#include "hospitaldb/Passwords.h"
#include "hospitaldb/core/Core.h"
#include "platform/db/Scrambler.h"

// The checks behind the validation dialogs: the dialogs send the user ID and the password in the
// program's scrambled form; each check reads the password back in memory only and verifies it
// against the user's stored hash. Nothing here keeps, logs or compares a password as text.
namespace hdb {

namespace {

const QStringList kNameColumns{"LastName", "FirstName", "MiddleName"};

// The password the scrambled text carries; null for a text that is no scrambled text, so that the
// check refuses it (after the same work as a wrong password).
QString readBack(const QString& scrambled) { return qdb::unscrambleStrict(QString::fromLatin1(qdb::kScramblerKey), scrambled); }

// A department user whose password verifies: one row when accepted. The hash is verified whether or
// not the text could be read back, so a refusal takes the time of a wrong password.
bool departmentUser(qdb::Database& db, const QString& userId, const QString& scrambled, const QString& dept)
{
    const QString plain = readBack(scrambled);
    const bool ok = verifyLogin(db, userId, plain.isNull() ? QString() : plain, dept);
    return ok && !plain.isNull();
}

qdb::RecordSet nameOf(qdb::Database& db, const QString& userId)
{
    const qdb::RecordSet rs = db.query("SELECT LastName, FirstName, MiddleName FROM PASSWORD..tbPasswordMaster "
                                       "WHERE EmployeeID = ?",
                                       {userId});
    return qdb::RecordSet(kNameColumns, rs.isEmpty() ? std::vector<QVariantList>{} : std::vector<QVariantList>{rs.row(0)});
}

bool holdsRight(qdb::Database& db, const QString& userId, const QString& right)
{
    const QString rights =
        db.scalar("SELECT EmployeeRights FROM CLINICAL_AREA..tbPulmoUserRights WHERE EmployeeID = ?", {userId}).toString();
    return rights.split(QLatin1Char('|'), Qt::SkipEmptyParts).contains(right);
}

} // namespace

void registerAccessProcedures()
{
    using qdb::Database;
    using qdb::ProcedureRegistry;

    // The co-signer check: a user of this department ("PA") with the right password.
    ProcedureRegistry::add("Clinical_area..spPulmo_CheckUserAccess", {{"UserID", "Password"}, {}, kNameColumns},
                           [](Database& db, const QStringList& a) {
                               const QString user = arg(a, 0).trimmed();
                               if (!departmentUser(db, user, arg(a, 1), QStringLiteral("PA")))
                                   return qdb::RecordSet(kNameColumns, {});
                               return nameOf(db, user);
                           });

    // The cancellation password: a user of the department given, holding the cancellation right
    // ("8"), with the right password. VerifyName is the user's name, "LAST, FIRST MIDDLE".
    ProcedureRegistry::add("Clinical_Area..spPulmo_CheckIfCancel", {{"DeptCode", "UserID", "Password"}, {}, {"VerifyName"}},
                           [](Database& db, const QStringList& a) {
                               const QStringList cols{"VerifyName"};
                               const QString user = arg(a, 1).trimmed();
                               if (!departmentUser(db, user, arg(a, 2), arg(a, 0)) || !holdsRight(db, user, QStringLiteral("8")))
                                   return qdb::RecordSet(cols, {});
                               const qdb::RecordSet n = nameOf(db, user);
                               QString name = n.text(0, 0) + ", " + n.text(0, 1);
                               if (!n.text(0, 2).isEmpty())
                                   name += " " + n.text(0, 2);
                               return qdb::RecordSet(cols, {{name}});
                           });
}

} // namespace hdb
