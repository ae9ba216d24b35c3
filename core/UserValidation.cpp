/*
 * Runs the database checks of the validation dialogs. Each check passes the trimmed user ID and
 * the scrambled password to a procedure and turns the procedure's first row into an Answer.
 * requireNoTransaction keeps the dialogs from being shown while a transaction is open.
 */
#include "core/UserValidation.h"

#include "core/modEncryption.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"

#include <stdexcept>

namespace uservalidation {

namespace {

// The scrambled password; "" (which no check accepts) when it cannot be carried.
QString scrambled(const QString& password)
{
    const QString s = modEncryption::ScrambleText(QStringLiteral("E"), modEncryption::Key(), password.trimmed());
    // A null result, where the scrambler could not carry the text, becomes "", so the procedure
    // still runs and refuses it.
    return s.isNull() ? QString("") : s;
}

Answer nameAnswer(const qdb::RecordSet& rs)
{
    // No row means not accepted, with an empty name.
    if (rs.isEmpty())
        return {};
    return {true, validatorName(rs.text(0, "LastName"), rs.text(0, "FirstName"), rs.text(0, "MiddleName"))};
}

} // namespace

QString validatorName(const QString& last, const QString& first, const QString& middle)
{
    // Example: "A", "B" and an empty middle name give "A, B ", with a trailing blank.
    return last + QStringLiteral(", ") + first + QStringLiteral(" ") + middle;
}

Answer checkUserAccess(qdb::Database& db, const QString& userId, const QString& password)
{
    return nameAnswer(db.call(QStringLiteral("Clinical_area..spPulmo_CheckUserAccess"), {userId.trimmed(), scrambled(password)}));
}

Answer checkDepartmentAccess(qdb::Database& db, const QString& userId, const QString& password, const QString& module)
{
    return nameAnswer(
        db.call(QStringLiteral("Station..sp_Check_User_Department_Access"), {userId.trimmed(), scrambled(password), module}));
}

Answer checkIfCancel(qdb::Database& db, const QString& department, const QString& userId, const QString& password)
{
    const qdb::RecordSet rs =
        db.call(QStringLiteral("Clinical_Area..spPulmo_CheckIfCancel"), {department, userId.trimmed(), scrambled(password)});
    // Unlike the other checks, this one tests rowCount, and it takes the name from VerifyName
    // rather than from the three name columns.
    if (rs.rowCount() <= 0)
        return {};
    return {true, rs.text(0, "VerifyName")};
}

void requireNoTransaction(const char* dialog)
{
    // With no main connection there is no open transaction to check, so nothing is thrown.
    if (modGlobals::gcnMain && modGlobals::gcnMain->inTransaction())
        throw std::logic_error(std::string(dialog) + " cannot be shown while a save is in progress");
}

} // namespace uservalidation
