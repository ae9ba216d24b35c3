#pragma once
#include <QString>
#include <QVariant>

namespace qdb {
class Database;
}

// The login session rows of CLINICAL_AREA..tbQEL_UserLogin and the activity trail in their Remarks.
//
// A session row is known by its own number (logsequence), taken when the row is written and kept in
// glngLogSequence for the run. The trail is appended to that row only, and only while it is open and
// belongs to the employee named; otherwise the text is lost. Appending never fails the caller's
// action: inside the caller's transaction it runs in a savepoint of its own, so that its failure
// leaves the caller's work intact (and a rollback of the caller's work takes the text with it).
namespace ActivityTrail {

// Writes a session row (number, employee, remarks, login time) and returns its number: one more
// than the largest, 1 on an empty table, taken in the transaction that writes the row.
// `expected` is the number read before (GetNextLogSequence; null on an empty table).
qlonglong OpenSession(qdb::Database& db, const QVariant& expected, const QString& employeeCode, const QString& remarks,
                      const QString& loginTime);

// Closes the session row with that number (its logout time is the server's now).
void CloseSession(qdb::Database& db, const QString& employeeCode, qlonglong session);

// Appends text to the Remarks of the open session row `session` of employeeCode. Never throws;
// a failure is only written to the program's warning output.
void Append(qdb::Database* db, const QString& employeeCode, const QString& text, qlonglong session) noexcept;

// The trail of this run: appends text to this run's session row (glngLogSequence) on the program's
// connection. Every window's trail goes through here (clsCashPatientSearch::Update_LogFile too).
void Write(const QString& employeeCode, const QString& text) noexcept;

} // namespace ActivityTrail
