/*
 * Hashes and checks user passwords with libsodium's Argon2id and keeps the encoded hash in the
 * PasswordHash column of PASSWORD..tbPasswordMaster. Each hashing or checking path starts the
 * library through initSodium first. The login checks run a verification even for unknown users, so
 * the reply time does not reveal which IDs exist. rehashIfNeeded rewrites stored hashes whose cost
 * limits differ from passwordSettings.
 */
#include "Passwords.h"

#include <mutex>
#include <sodium.h>

namespace hdb {

static void initSodium()
{
    static std::once_flag once;
    // If sodium_init fails and the lambda throws, call_once leaves the flag unset, so the next
    // call tries again.
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw qdb::DbError(QStringLiteral("passwords"), QStringLiteral("the cryptography library cannot start"));
    });
}

PasswordSettings passwordSettings()
{
    // These limits are the ones rehashIfNeeded compares stored hashes against.
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

QString hashPassword(const QString& plain)
{
    if (plain.isEmpty())
        throw qdb::DbError(QStringLiteral("passwords"), QStringLiteral("a password must not be empty"));
    initSodium();
    const QByteArray utf = plain.toUtf8();
    // The buffer holds the null-terminated encoded string, which is ASCII, so fromLatin1 is
    // enough.
    char out[crypto_pwhash_argon2id_STRBYTES];
    const PasswordSettings s = passwordSettings();
    if (crypto_pwhash_argon2id_str(out, utf.constData(), static_cast<unsigned long long>(utf.size()), s.opslimit, s.memlimit) !=
        0)
        throw qdb::DbError(QStringLiteral("passwords"), QStringLiteral("the password hash cannot be made (out of memory)"));
    return QString::fromLatin1(out);
}

static bool verifyHash(const QString& hash, const QString& plain)
{
    initSodium();
    const QByteArray h = hash.toLatin1();
    const QByteArray utf = plain.toUtf8();
    // Empty or overlong strings are rejected up front, because the verifier reads a
    // null-terminated string shorter than STRBYTES.
    if (h.isEmpty() || h.size() >= crypto_pwhash_argon2id_STRBYTES)
        return false;
    return crypto_pwhash_argon2id_str_verify(h.constData(), utf.constData(), static_cast<unsigned long long>(utf.size())) == 0;
}

// A hash nobody's password matches: verified for unknown users so that they take as long as a
// wrong password and the time does not tell which user IDs exist.
static const QString& decoyHash()
{
    static const QString h = hashPassword(QStringLiteral("decoy password that no user has"));
    return h;
}

bool verifyPassword(qdb::Database& db, const QString& userId, const QString& plain)
{
    const qdb::RecordSet rs = db.query("SELECT PasswordHash FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?", {userId});
    // No row or no stored hash still costs one verification against the decoy, so the time matches
    // a wrong password.
    if (rs.isEmpty() || rs.text(0, 0).isEmpty()) {
        verifyHash(decoyHash(), plain);
        return false;
    }
    return verifyHash(rs.text(0, 0), plain);
}

bool verifyLogin(qdb::Database& db, const QString& userId, const QString& plain, const QString& deptCode)
{
    const qdb::RecordSet rs =
        db.query("SELECT PasswordHash, DeptCode FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?", {userId});
    // The department must be non-blank and match after trimming, ignoring case; a mismatch is
    // treated like an unknown user.
    const bool member = !rs.isEmpty() && !deptCode.trimmed().isEmpty() &&
                        rs.text(0, 1).trimmed().compare(deptCode.trimmed(), Qt::CaseInsensitive) == 0;
    if (!member || rs.text(0, 0).isEmpty()) {
        verifyHash(decoyHash(), plain);
        return false;
    }
    return verifyHash(rs.text(0, 0), plain);
}

bool setPassword(qdb::Database& db, const QString& userId, const QString& plain)
{
    const QString hash = hashPassword(plain);
    // True only if a row changed; for an unknown userId the hash is still computed and false is
    // returned.
    return db.exec("UPDATE PASSWORD..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = ?", {hash, userId}) > 0;
}

bool rehashIfNeeded(qdb::Database& db, const QString& userId, const QString& plain)
{
    initSodium();
    const QByteArray h =
        db.scalar("SELECT PasswordHash FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?", {userId}).toString().toLatin1();
    if (h.isEmpty())
        return false;
    const PasswordSettings s = passwordSettings();
    // Zero means the hash already uses the current limits; an unparsable hash gives -1 and is
    // rewritten. plain is not checked here, so call this only after a successful verify.
    if (crypto_pwhash_argon2id_str_needs_rehash(h.constData(), s.opslimit, s.memlimit) == 0)
        return false;
    return setPassword(db, userId, plain);
}

void addUser(qdb::Database& db, const UserRecord& u, const QString& plain)
{
    if (u.employeeId.trimmed().isEmpty())
        throw qdb::DbError(QStringLiteral("users"), QStringLiteral("a user needs an employee code"));
    // hashPassword runs as an argument, so an empty password throws before any insert;
    // CheckUserSettings is stored as 1 or 0.
    db.exec("INSERT INTO PASSWORD..tbPasswordMaster(EmployeeID, LastName, FirstName, MiddleName, DeptCode, Position, "
            "CheckUserSettings, PasswordHash) VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
            {u.employeeId, u.lastName, u.firstName, u.middleName, u.deptCode, u.position, u.checkUserSettings ? 1 : 0,
             hashPassword(plain)});
}

} // namespace hdb
