#pragma once
#include "DbError.h"
#include "RecordSet.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_mutex;

namespace qdb {

using Params = QVariantList;
class Database;

// A stored procedure of the embedded hospital database: a C++ function that takes its arguments
// positionally as text (a null QString for an argument not given) and returns its result.
using Procedure = std::function<RecordSet(Database&, const QStringList& args)>;

// What a stored procedure declares of itself: its parameters by name (in order), the argument
// counts it accepts (optional trailing parameters: {12, 14, 15} takes the first 12, 14 or 15 of
// them; empty: exactly as many as it names), and the columns of its result in order (none when it
// returns no rows; "Room|Registered" where the arguments choose the name of a column).
// Database::call refuses any other count before the procedure runs.
struct ProcedureSignature {
    QStringList params;
    QList<int> counts;
    QStringList columns;

    bool accepts(int argCount) const;
    QList<int> acceptedCounts() const; // counts, or {params.size()} when none are given
    QString countsText() const; // "3", "1 or 2", "12, 14 or 15"
};

// The procedures of the hospital database, registered by full name ("CLINICAL_AREA..sp_x") with
// their signature. Look-up ignores case and the owner part ("CLINICAL_AREA.dbo.sp_x").
class ProcedureRegistry {
public:
    static void add(const QString& fullName, ProcedureSignature signature, Procedure proc);
    // Replaces the function of a registered procedure and keeps its signature (tests put a stand-in
    // in place); a name not registered yet is added without a signature, taking any argument count.
    static void add(const QString& fullName, Procedure proc);
    static const Procedure* find(const QString& name);
    // The declared signature, or null for an unknown or undeclared procedure.
    static const ProcedureSignature* signature(const QString& name);
    static QStringList names();
    static QString canonical(const QString& name); // "clinical_area.dbo.Sp_X" -> "CLINICAL_AREA..SP_X"
};

// A prepared statement, finalized when its owner lets it go (moved, never copied).
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* st) : m_st(st) {}
    ~Statement();
    Statement(Statement&& o) noexcept : m_st(o.m_st) { o.m_st = nullptr; }
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_st; }
    explicit operator bool() const { return m_st != nullptr; }

private:
    sqlite3_stmt* m_st = nullptr;
};

// What the user is told when the database stays busy past the wait (another workstation holds its
// write lock): "The hospital database is busy (another workstation is saving). Nothing was saved;
// try again.", never SQLite's own text. busyText(notDone) puts the action's own words in the place
// of "Nothing was saved" ("The charge slip was not printed").
QString busyText(const QString& notDone = QString());

// The databases of the hospital, all kept in one SQLite file. "PATIENT_DATA..tbX" and
// "Patient_Data.dbo.tbX" both name the table stored as "PATIENT_DATA.tbX".
const QStringList& hospitalDatabases();

// The one connection to the hospital database file. Every value is a bound parameter.
class Database {
public:
    // Opens (creating when absent) the file; WAL, synchronous FULL, busy timeout, foreign keys.
    // A new file (and its -wal and -shm files) is readable and writable by its owner only; an
    // existing file keeps its mode. A file that is not a database, or that cannot be opened, throws
    // a DbError whose what() says so in the user's words and names the file; the file is left as
    // it was.
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return m_path; }

    // How long a statement waits for another connection's lock before it is refused as busy
    // (10 seconds unless changed).
    void setBusyTimeout(int ms);
    int busyTimeout() const { return m_busyTimeoutMs; }
    // The words a busy refusal says now (see BusyWords): busyText() unless an action chose its own.
    QString busyWords() const { return m_busyWords.isEmpty() ? busyText() : m_busyWords; }
    // The error of a failed SQLite call on this connection: a busy refusal in the program's words
    // (busyWords()), any other failure in SQLite's.
    DbError errorOf(const QString& where, int rc, const QString& sqliteText) const;

    RecordSet query(const QString& sql, const Params& params = {});
    int exec(const QString& sql, const Params& params = {}); // rows changed
    QVariant scalar(const QString& sql, const Params& params = {}); // first column of first row, or null
    void execScript(const QString& sql); // several statements, no values
    qlonglong lastInsertId() const;

    // A stored procedure by name, arguments as text. Unknown procedure, or an argument count the
    // procedure does not declare -> DbError naming it (before anything runs).
    RecordSet call(const QString& procedure, const QVariantList& args = {});

    // An updatable result of one table: SELECT * FROM table [WHERE where] [ORDER BY orderBy].
    RecordSet queryTable(const QString& table, const QString& where = {}, const Params& params = {}, const QString& orderBy = {});

    bool tableExists(const QString& table);

    // The server clock (getdate()). Tests may fix it.
    QDateTime now() const;
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    const std::function<QDateTime()>& clock() const { return m_clock; } // empty: the system clock

    bool inTransaction() const { return m_depth > 0; }
    // Rolls back every open level (the action guard calls this after a failure).
    void rollbackAll();

    // The statement as SQLite runs it: DATABASE..object names mapped, [names] quoted, etc.
    QString translate(const QString& sql);
    static QString internalName(const QString& dbObject); // "Patient_Data..tbX" -> "PATIENT_DATA.tbX"

    sqlite3* handle() const { return m_db; }

    // The program-wide connection (set by whoever opened it; null when none).
    static Database* current();
    static void setCurrent(Database* db);

private:
    friend class Transaction;
    friend class RecordSet;
    friend class BusyWords;
    sqlite3_stmt* prepare(const QString& translated, const QString& original);
    void bindAll(sqlite3_stmt* st, const Params& params, const QString& original);
    RecordSet run(const QString& sql, const Params& params, int* changes);
    [[noreturn]] void fail(const QString& where, int rc);
    void checkUsable(const QString& where);
    void noteFailure();
    void refreshTables();
    void registerFunctions();

    QString m_path;
    sqlite3* m_db = nullptr;
    QHash<QString, QString> m_translated;
    std::unordered_map<QString, Statement> m_stmts; // prepared statements by translated text
    QSet<QString> m_defaultTables; // upper-case object names of CLINICAL_AREA (the default database)
    bool m_tablesKnown = false;
    std::function<QDateTime()> m_clock;
    int m_busyTimeoutMs = 10000;
    QString m_busyWords; // "": busyText()

    int m_depth = 0; // open transaction levels (1 = BEGIN, >1 = savepoints)
    int m_brokenFrom = 0; // lowest level that failed (0 = none)
};

// A write transaction: BEGIN IMMEDIATE, rolled back unless committed. A Transaction opened while one
// is open becomes a savepoint of it. A statement that fails inside it fails it: commit() then throws,
// and a transaction SQLite rolled back by itself (busy, full, I/O) is noticed the same way.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();
    bool active() const { return m_active; }

private:
    Database& m_db;
    int m_level;
    bool m_active = true;
};

// While it lives, a busy refusal on `db` says `words` (an action's own, from busyText(notDone)) in
// place of the save's; the words before it come back when it ends. Empty words change nothing.
class BusyWords {
public:
    BusyWords(Database& db, const QString& words) : m_db(db), m_saved(db.m_busyWords)
    {
        if (!words.isEmpty())
            db.m_busyWords = words;
    }
    ~BusyWords() { m_db.m_busyWords = m_saved; }
    BusyWords(const BusyWords&) = delete;
    BusyWords& operator=(const BusyWords&) = delete;

private:
    Database& m_db;
    QString m_saved;
};

// For a long list read straight from SQLite: `sql` (translated) prepared apart from the connection's
// statements, each value bound as text (a null as null). Throws DbError naming `where` when it does
// not prepare, is empty or takes another count of values.
Statement prepareTextStatement(Database& db, const QString& where, const QString& sql, const Params& params);

// Holds the connection's mutex while a statement is stepped through, so each call on it finds the
// connection held already.
class ConnectionHold {
public:
    explicit ConnectionHold(Database& db);
    ~ConnectionHold();
    ConnectionHold(const ConnectionHold&) = delete;
    ConnectionHold& operator=(const ConnectionHold&) = delete;

private:
    sqlite3_mutex* m_mutex;
};

} // namespace qdb
