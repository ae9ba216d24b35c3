#pragma once
#include "platform/db/Database.h"

#include <QString>

// The one password store of the hospital: PASSWORD..tbPasswordMaster keeps, for each user, an
// argon2id hash of the password (libsodium's encoded form, which carries its own salt and settings)
// and never the password itself, nor anything it could be recovered from.
//
// Settings of new hashes: argon2id, opslimit 2, memlimit 64 MiB (libsodium's "interactive" level).
// A stored hash made with other settings keeps verifying; a login upgrades it (rehashIfNeeded).
namespace hdb {

struct PasswordSettings {
    unsigned long long opslimit;
    size_t memlimit;
};
PasswordSettings passwordSettings();

// The encoded argon2id hash of a password ("$argon2id$v=19$m=65536,t=2,p=1$..."). Throws
// qdb::DbError when the password is empty or the hash cannot be made (out of memory).
QString hashPassword(const QString& plain);

// True when plain is the password of the user whose employee code is exactly userId (no trimming,
// no case folding). An unknown user, a user without a hash or a wrong password give false; an
// unknown user costs the same time as a wrong password.
bool verifyPassword(qdb::Database& db, const QString& userId, const QString& plain);

// True when userId is a user of the department deptCode (compared without regard to case or
// surrounding blanks) and plain is that user's password. Every refusal (unknown user, a user of
// another department, no hash, wrong password, empty texts) costs the same time as a wrong password.
bool verifyLogin(qdb::Database& db, const QString& userId, const QString& plain, const QString& deptCode);

// Stores a new password for the user (its hash). False when there is no such user.
bool setPassword(qdb::Database& db, const QString& userId, const QString& plain);

// After a successful verification: stores a fresh hash when the stored one was made with weaker
// settings than passwordSettings(). Returns true when it did.
bool rehashIfNeeded(qdb::Database& db, const QString& userId, const QString& plain);

// A user of the department programs.
struct UserRecord {
    QString employeeId; // the employee code, also the user ID typed at login
    QString lastName, firstName, middleName;
    QString deptCode = "PA";
    QString position;
    bool checkUserSettings = false; // may edit the users' access rights
};

// Adds a user with a password (tests, demo data, user administration). Throws qdb::DbError when
// the employee code is taken or empty.
void addUser(qdb::Database& db, const UserRecord& user, const QString& plain);

} // namespace hdb
