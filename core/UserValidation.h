#pragma once
#include <QString>

namespace qdb {
class Database;
}

// The checks of the validation dialogs, without a window: the user ID (trimmed) and the password
// (trimmed, then scrambled) go to the database's procedure, which answers with a row or none. A
// password the scrambler cannot carry is refused like a wrong one (the procedure still runs, so the
// refusal takes the same time).
namespace uservalidation {

struct Answer {
    bool accepted = false;
    QString name; // "LAST, FIRST MIDDLE" of an accepted co-signer; VerifyName of a cancellation
};

// Clinical_area..spPulmo_CheckUserAccess: a co-signer of this department.
Answer checkUserAccess(qdb::Database& db, const QString& userId, const QString& password);
// Station..sp_Check_User_Department_Access: a user granted the station module.
Answer checkDepartmentAccess(qdb::Database& db, const QString& userId, const QString& password, const QString& module);
// Clinical_Area..spPulmo_CheckIfCancel: a user of the department who may cancel.
Answer checkIfCancel(qdb::Database& db, const QString& department, const QString& userId, const QString& password);

// The name of a check's row: LastName + ", " + FirstName + " " + MiddleName.
QString validatorName(const QString& last, const QString& first, const QString& middle);

// A dialog is never shown while a transaction is open (the caller asks before it begins): throws
// std::logic_error naming the dialog.
void requireNoTransaction(const char* dialog);

} // namespace uservalidation
