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
//
// Appending never waits on another workstation's save either. A text the database does not take at
// once (another connection holds its write lock) is kept in memory, in the order the texts were
// made, and written from a timer as soon as the database takes it; a later text never overtakes a
// kept one. Kept texts still go to their row when it was closed after they were made. When the
// program ends (modGlobals::ReleaseAll) with texts still kept, they get one last try and the rest is
// written to a small file beside the database file ("<file>.kept-trail-<time>-<process>", readable by
// its owner only); the next start (modMain::Main) takes such files and writes their texts first.
namespace ActivityTrail {

// Writes a session row (number, employee, remarks, login time) and returns its number: one more
// than the largest, 1 on an empty table, taken in the transaction that writes the row.
// `expected` is the number read before (GetNextLogSequence; null on an empty table).
qlonglong OpenSession(qdb::Database& db, const QVariant& expected, const QString& employeeCode, const QString& remarks,
                      const QString& loginTime);

// Closes the session row with that number (its logout time is the server's now).
void CloseSession(qdb::Database& db, const QString& employeeCode, qlonglong session);

// Appends text to the Remarks of the open session row `session` of employeeCode. Never throws and
// never waits for the database: a busy refusal keeps the text for later (see above); any other
// failure is only written to the program's warning output.
void Append(qdb::Database* db, const QString& employeeCode, const QString& text, qlonglong session) noexcept;

// The texts kept because the database was busy, oldest first (tests, and the warning output).
QStringList Kept();

// The retry timer's handler: writes the kept texts, in order and in one transaction, when the
// program's connection takes the write lock at once (never inside another transaction).
void WriteKept() noexcept;

// The program ends: a last try for the kept texts on `db` (without waiting; null: no connection
// left), the rest to a file beside their database file. Then nothing is kept in memory.
void KeepUntilNextStart(qdb::Database* db) noexcept;

// A start: takes the texts an earlier run kept beside this database file (each file once, even when
// two workstations start together), before any text of this run, and writes them when it can.
void TakeKeptFromEarlierRuns(qdb::Database& db) noexcept;

// The trail of this run: appends text to this run's session row (glngLogSequence) on the program's
// connection. Every window's trail goes through here (clsCashPatientSearch::Update_LogFile too).
void Write(const QString& employeeCode, const QString& text) noexcept;

} // namespace ActivityTrail
