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

struct sqlite3;
struct sqlite3_stmt;

namespace qdb {

using Params = QVariantList;
class Database;

// A stored procedure of the embedded hospital database: a C++ function that takes its arguments
// positionally as text (a null QString for an argument not given) and returns its result.
using Procedure = std::function<RecordSet(Database&, const QStringList& args)>;

// The procedures of the hospital database, registered by full name ("CLINICAL_AREA..sp_x").
// Look-up ignores case and the owner part ("CLINICAL_AREA.dbo.sp_x").
class ProcedureRegistry {
public:
    static void add(const QString& fullName, Procedure proc);
    static const Procedure* find(const QString& name);
    static QStringList names();
    static QString canonical(const QString& name);  // "clinical_area.dbo.Sp_X" -> "CLINICAL_AREA..SP_X"
};

// The databases of the hospital, all kept in one SQLite file. "PATIENT_DATA..tbX" and
// "Patient_Data.dbo.tbX" both name the table stored as "PATIENT_DATA.tbX".
const QStringList& hospitalDatabases();

// The one connection to the hospital database file. Every value is a bound parameter.
class Database {
public:
    // Opens (creating when absent) the file; WAL, synchronous FULL, busy timeout, foreign keys.
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return m_path; }

    RecordSet query(const QString& sql, const Params& params = {});
    int exec(const QString& sql, const Params& params = {});           // rows changed
    QVariant scalar(const QString& sql, const Params& params = {});   // first column of first row, or null
    void execScript(const QString& sql);                               // several statements, no values
    qlonglong lastInsertId() const;

    // A stored procedure by name, arguments as text. Unknown procedure -> DbError.
    RecordSet call(const QString& procedure, const QVariantList& args = {});

    // An updatable result of one table: SELECT * FROM table [WHERE where] [ORDER BY orderBy].
    RecordSet queryTable(const QString& table, const QString& where = {}, const Params& params = {},
                         const QString& orderBy = {});

    bool tableExists(const QString& table);

    // The server clock (getdate()). Tests may fix it.
    QDateTime now() const;
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    bool inTransaction() const { return m_depth > 0; }
    // Rolls back every open level (the action guard calls this after a failure).
    void rollbackAll();

    // The statement as SQLite runs it: DATABASE..object names mapped, [names] quoted, etc.
    QString translate(const QString& sql);
    static QString internalName(const QString& dbObject);  // "Patient_Data..tbX" -> "PATIENT_DATA.tbX"

    sqlite3* handle() const { return m_db; }

    // The program-wide connection (set by whoever opened it; null when none).
    static Database* current();
    static void setCurrent(Database* db);

private:
    friend class Transaction;
    friend class RecordSet;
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
    QHash<QString, sqlite3_stmt*> m_stmts;
    QSet<QString> m_defaultTables;  // upper-case object names of CLINICAL_AREA (the default database)
    bool m_tablesKnown = false;
    std::function<QDateTime()> m_clock;

    int m_depth = 0;          // open transaction levels (1 = BEGIN, >1 = savepoints)
    int m_brokenFrom = 0;     // lowest level that failed (0 = none)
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

} // namespace qdb
