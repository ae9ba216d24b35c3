/*
 * Wraps one SQLite file as the hospital database and lets statements written in a multi-database
 * SQL dialect run on it. Each hospital database's objects are tables named "DATABASE.object" in
 * the one file; translate() rewrites statement texts to those names, turns [bracketed] names into
 * quoted ones and date-part names into texts, and the connection provides getdate, datepart, qdate
 * and qdatetime as SQL functions. run() is the single path behind query, exec and scalar: it
 * checks the transaction state, translates and prepares through caches, binds and steps, and marks
 * the table list stale after CREATE, DROP or ALTER. Stored procedures are C++ functions in a
 * process-wide registry that call() looks up by canonical name. Transaction nests through
 * savepoints and shares m_depth and m_brokenFrom with the Database, so a failure stops commits at
 * and inside its level.
 */
#include "Database.h"
#include "BusyWait.h"
#include "DateText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdb {

// ---------------------------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------------------------

const QStringList& hospitalDatabases()
{
    // The eleven names that translate() and internalName() accept as database prefixes; any other
    // first part is left as written.
    static const QStringList dbs{"CLINICAL_AREA", "PATIENT_DATA", "BUILD_FILE", "BILLING",  "STATION", "RADIOLOGY",
                                 "INVENTORY",     "LABORATORY",   "CARDIO",     "PASSWORD", "REPORTS"};
    return dbs;
}

// The comparison ignores case, so "billing" counts as BILLING.
static bool isHospitalDatabase(const QString& w) { return hospitalDatabases().contains(w.toUpper()); }

// Examples: "billing..tbBills" and "billing.dbo.tbBills" both give "BILLING.tbBills", dropping the
// owner; "tbDrugs" gives "CLINICAL_AREA.tbDrugs"; a two-part name, or a three-part name whose
// first part is not a hospital database, comes back trimmed as given. The object part keeps its
// case.
QString Database::internalName(const QString& dbObject)
{
    const QString s = dbObject.trimmed();
    const QStringList parts = s.split('.');
    // DB..obj -> [DB, "", obj];  DB.owner.obj -> [DB, owner, obj];  obj -> [obj]
    if (parts.size() == 3 && isHospitalDatabase(parts[0]))
        return parts[0].toUpper() + "." + parts[2];
    if (parts.size() == 1)
        return "CLINICAL_AREA." + parts[0];
    return s;
}

// ---------------------------------------------------------------------------------------------
// Procedures
// ---------------------------------------------------------------------------------------------

namespace {
// One registry entry. `declared` is set only by the add() that takes a signature; an add() of the
// function alone leaves it false.
struct Registered {
    Procedure proc;
    ProcedureSignature signature;
    bool declared = false;
};
} // namespace

// The registry and its mutex are function-local statics, built on first use whatever order static
// initialisers run in; every access below takes the mutex.
static QHash<QString, Registered>& procedures()
{
    static QHash<QString, Registered> p;
    return p;
}
static QMutex& procMutex()
{
    static QMutex m;
    return m;
}

// Without explicit counts, the only accepted count is the number of named parameters.
QList<int> ProcedureSignature::acceptedCounts() const { return counts.isEmpty() ? QList<int>{int(params.size())} : counts; }

bool ProcedureSignature::accepts(int argCount) const
{
    if (counts.isEmpty())
        return argCount == params.size();
    return counts.contains(argCount);
}

// Example: counts {2, 3, 4} give "2, 3 or 4", and one count gives just that number.
// acceptedCounts() always has at least one entry.
QString ProcedureSignature::countsText() const
{
    const QList<int> c = acceptedCounts();
    QStringList parts;
    for (int n : c)
        parts << QString::number(n);
    if (parts.size() <= 1)
        return parts.value(0);
    const QString last = parts.takeLast();
    return parts.join(", ") + " or " + last;
}

// Keys are upper case with "..", so "billing.dbo.sp_X", "BILLING..sp_x" and, for a one-part name,
// "sp_x" (as CLINICAL_AREA..SP_X) each map to a single key. Unlike internalName(), any first part
// is accepted here.
QString ProcedureRegistry::canonical(const QString& name)
{
    const QStringList parts = name.trimmed().split('.');
    if (parts.size() == 3)
        return parts[0].toUpper() + ".." + parts[2].toUpper();
    if (parts.size() == 1)
        return "CLINICAL_AREA.." + parts[0].toUpper();
    return name.trimmed().toUpper();
}

void ProcedureRegistry::add(const QString& fullName, ProcedureSignature signature, Procedure proc)
{
    QMutexLocker lock(&procMutex());
    // Replaces any earlier entry of the same name, function and signature alike, and marks it
    // declared.
    procedures().insert(canonical(fullName), Registered{std::move(proc), std::move(signature), true});
}

void ProcedureRegistry::add(const QString& fullName, Procedure proc)
{
    QMutexLocker lock(&procMutex());
    // operator[] creates the entry when it is missing. A signature declared earlier is kept, and
    // only the function is replaced.
    Registered& r = procedures()[canonical(fullName)];
    r.proc = std::move(proc);
}

const Procedure* ProcedureRegistry::find(const QString& name)
{
    QMutexLocker lock(&procMutex());
    auto it = procedures().constFind(canonical(name));
    return it == procedures().constEnd() ? nullptr : &it.value().proc;
}

const ProcedureSignature* ProcedureRegistry::signature(const QString& name)
{
    QMutexLocker lock(&procMutex());
    auto it = procedures().constFind(canonical(name));
    // Null both for an unknown name and for a name registered without a signature.
    return it == procedures().constEnd() || !it.value().declared ? nullptr : &it.value().signature;
}

QStringList ProcedureRegistry::names()
{
    QMutexLocker lock(&procMutex());
    return procedures().keys();
}

// The procedure and its signature (null when undeclared) in one look-up.
static const Registered* findRegistered(const QString& name)
{
    QMutexLocker lock(&procMutex());
    auto it = procedures().constFind(ProcedureRegistry::canonical(name));
    return it == procedures().constEnd() ? nullptr : &it.value();
}

// ---------------------------------------------------------------------------------------------
// Server functions
// ---------------------------------------------------------------------------------------------

static QString argText(sqlite3_value* v)
{
    // A SQL NULL argument gives a null QString.
    const unsigned char* t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

static void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    auto* db = static_cast<Database*>(sqlite3_user_data(ctx));
    // Reads the connection's now(), which uses m_clock when one is set, so the same clock drives
    // the program and SQL getdate(). It is registered with the Database as user data and without
    // DETERMINISTIC, so it is evaluated at each call.
    const QByteArray s = qdt::storage(db->now()).toUtf8();
    sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
}

// datepart(part, date): weekday has Sunday = 1.
static void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // A NULL date gives NULL before the part is examined, so even an unknown part is no error on a
    // NULL date.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString part = argText(argv[0]).toLower();
    const QDateTime t = qdt::parse(argText(argv[1]));
    if (!t.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    int r = 0;
    // Qt counts Monday 1 to Sunday 7; % 7 + 1 makes Sunday 7 % 7 + 1 = 1, Monday 2 and Saturday 6
    // % 7 + 1 = 7.
    if (part == "weekday" || part == "dw")
        r = t.date().dayOfWeek() % 7 + 1;
    else if (part == "year" || part == "yy" || part == "yyyy")
        r = t.date().year();
    else if (part == "month" || part == "mm" || part == "m")
        r = t.date().month();
    else if (part == "day" || part == "dd" || part == "d")
        r = t.date().day();
    else if (part == "hour" || part == "hh")
        r = t.time().hour();
    else if (part == "minute" || part == "mi" || part == "n")
        r = t.time().minute();
    else if (part == "second" || part == "ss" || part == "s")
        r = t.time().second();
    else if (part == "dayofyear" || part == "dy" || part == "y")
        r = t.date().dayOfYear();
    else {
        // An unknown part fails the whole statement instead of giving NULL.
        sqlite3_result_error(ctx, "datepart: unknown date part", -1);
        return;
    }
    sqlite3_result_int(ctx, r);
}

// The date-only storage text of any date text the program sends ("MM/dd/yyyy", ...).
static void fnToDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Text that no known date format reads gives NULL rather than an error.
    const QDate d = qdt::parseDate(argText(argv[0]));
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray s = qdt::storage(d).toUtf8();
    sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
}

// The storage text of a moment given in any of the program's date texts.
static void fnToDateTime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDateTime t = qdt::parse(argText(argv[0]));
    if (!t.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray s = qdt::storage(t).toUtf8();
    sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
}

void Database::registerFunctions()
{
    const int flags = SQLITE_UTF8;
    // getdate takes this connection as user data; the other three take none and are DETERMINISTIC,
    // so SQLite may evaluate them once for equal arguments and use them in indexes.
    sqlite3_create_function_v2(m_db, "getdate", 0, flags, this, fnGetDate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "datepart", 2, flags | SQLITE_DETERMINISTIC, nullptr, fnDatePart, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "qdate", 1, flags | SQLITE_DETERMINISTIC, nullptr, fnToDate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "qdatetime", 1, flags | SQLITE_DETERMINISTIC, nullptr, fnToDateTime, nullptr, nullptr,
                               nullptr);
}

// ---------------------------------------------------------------------------------------------
// Connection
// ---------------------------------------------------------------------------------------------

static Database* g_current = nullptr;
// There is one current connection per process. setCurrent() does not take ownership, and the
// destructor clears the pointer when it points at itself.
Database* Database::current() { return g_current; }
void Database::setCurrent(Database* db) { g_current = db; }

// What the user is told when the file cannot be opened: the file and why, in the user's words.
static QString openFailure(const QString& path, int rc)
{
    const QFileInfo fi(path);
    QString why;
    // Extended result codes are on, so they are masked to their primary code;
    // SQLITE_CANTOPEN_ISDIR, for example, lands in the CANTOPEN case.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: why = QStringLiteral("%1 is not a database file, or it is damaged").arg(path); break;
    case SQLITE_CANTOPEN:
        // The causes are tried in order: a missing folder, an existing file that cannot be read, a
        // folder in the file's place, and otherwise a generic text.
        if (!fi.absoluteDir().exists())
            why = QStringLiteral("the folder of %1 does not exist").arg(path);
        else if (fi.exists() && !fi.isReadable())
            why = QStringLiteral("you have no permission to read %1").arg(path);
        else if (fi.isDir())
            why = QStringLiteral("%1 is a folder, not a database file").arg(path);
        else
            why = QStringLiteral("%1 or its folder cannot be read or written").arg(path);
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: why = QStringLiteral("you have no permission to change %1 or its folder").arg(path); break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: why = QStringLiteral("%1 is kept locked by another program").arg(path); break;
    case SQLITE_FULL: why = QStringLiteral("the disk that holds %1 is full").arg(path); break;
    case SQLITE_IOERR: why = QStringLiteral("%1 cannot be read from the disk (an input/output error)").arg(path); break;
    case SQLITE_NOMEM: why = QStringLiteral("there is not enough memory to open %1").arg(path); break;
    default: why = QStringLiteral("%1 cannot be opened (%2)").arg(path, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    return QStringLiteral("The hospital database cannot be opened: %1. The file was left unchanged.").arg(why);
}

// A new database file, readable and writable by its owner only whatever the umask. SQLite gives
// the -wal and -shm files the mode of the database file.
static void createPrivateFile(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    // O_EXCL makes creation fail when the file has appeared in the meantime, so an existing file's
    // mode is never changed here.
    const int fd = ::open(p.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return; // exists after all, or cannot be made: opening reports it
    ::fchmod(fd, 0600);
    ::close(fd);
}

Database::Database(const QString& path) : m_path(path)
{
    const QByteArray p = path.toUtf8();
    // In-memory names such as ":memory:", URIs and the empty path are left to SQLite, with no file
    // created first.
    const bool onDisk = !path.isEmpty() && !path.startsWith(':') && !path.startsWith("file:");
    if (onDisk && !QFileInfo::exists(path))
        createPrivateFile(path);
    // FULLMUTEX opens the connection in serialized mode; ConnectionHold enters this same
    // connection mutex.
    int rc = sqlite3_open_v2(p.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // A constructor that throws runs no destructor, so the half-open handle is closed here before
    // the error is thrown.
    auto refuse = [&](int code) {
        if (m_db)
            sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(QString(), openFailure(path, code), code);
    };
    if (rc != SQLITE_OK)
        refuse(rc);
    // Extended codes are on from here, which is why the code masks result codes with 0xff.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    // The header is read before anything may write: a file that is not a database stays as it was.
    rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        refuse(rc);
    // The functions exist before any statement of the program can run.
    registerFunctions();
    // The file is read through memory mapping (up to 2 GB of it): a report over a month of a large
    // hospital looks up tens of thousands of patients, and each page read that way costs no system
    // call and no copy. Writes still go through the journal as before.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON",
                               "PRAGMA cache_size=-32768", "PRAGMA mmap_size=2147418112"}) {
        rc = sqlite3_exec(m_db, pragma, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            refuse(rc);
    }
}

Database::~Database()
{
    // The current pointer is cleared so that current() never returns a destroyed connection.
    if (g_current == this)
        g_current = nullptr;
    // Cached statements are finalized before the close, and an open transaction is rolled back, so
    // nothing half-done is committed.
    m_stmts.clear();
    if (m_depth > 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
}

QDateTime Database::now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

qlonglong Database::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

QString busyText(const QString& notDone)
{
    // Example: busyText("The visit was not saved") ends "...saving). The visit was not saved; try
    // again.", and an empty argument gives "Nothing was saved".
    return QStringLiteral("The hospital database is busy (another workstation is saving). %1; try again.")
        .arg(notDone.isEmpty() ? QStringLiteral("Nothing was saved") : notDone);
}

QString startBusyText()
{
    return QStringLiteral("The hospital database is busy (another workstation is saving to it). The program cannot start "
                          "until it is free; please try again in a moment.");
}

void Database::setBusyTimeout(int ms)
{
    // A negative wait becomes 0, which means no wait. The stored value is what BusyWait saves and
    // puts back.
    m_busyTimeoutMs = ms < 0 ? 0 : ms;
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
}

DbError Database::errorOf(const QString& where, int rc, const QString& sqliteText) const
{
    // Every busy code, extended ones included, becomes a busy refusal with busyWords(); other
    // codes keep SQLite's message.
    if ((rc & 0xff) == SQLITE_BUSY)
        return DbError::busyRefusal(where, busyWords(), rc);
    return DbError(where, sqliteText, rc);
}

void Database::fail(const QString& where, int rc)
{
    // The message is read first, while it still describes this failure.
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    noteFailure();
    throw errorOf(where, rc, msg);
}

// A failure inside a transaction fails the innermost open level; when SQLite has rolled the whole
// transaction back by itself, every level has failed.
void Database::noteFailure()
{
    if (m_depth == 0)
        return;
    // Example: with levels 1 to 3 open, a failure at depth 3 sets m_brokenFrom to 3, and a mark
    // already at 1 or 2 stays. Committing level 3 then rolls it back and throws, after which level
    // 2 may still commit.
    if (sqlite3_get_autocommit(m_db))
        m_brokenFrom = 1;
    else if (m_brokenFrom == 0 || m_brokenFrom > m_depth)
        m_brokenFrom = m_depth;
}

void Database::checkUsable(const QString& where)
{
    // Autocommit while a level is open means SQLite has ended the transaction itself, so every
    // level is marked failed.
    if (m_depth > 0 && sqlite3_get_autocommit(m_db))
        m_brokenFrom = 1; // rolled back under us
    if (m_brokenFrom > 0)
        throw DbError(where, QStringLiteral("the transaction has already failed and was rolled back; nothing was saved"));
}

// ---------------------------------------------------------------------------------------------
// Translation of the program's statement texts
// ---------------------------------------------------------------------------------------------

void Database::refreshTables()
{
    // Only CLINICAL_AREA tables and views are collected, without their 14-character
    // "CLINICAL_AREA." prefix and in upper case: "CLINICAL_AREA.tbDrugs" becomes "TBDRUGS".
    // translate() checks unprefixed names against this set.
    m_defaultTables.clear();
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type IN ('table','view')", -1, &raw, nullptr);
    const Statement st(raw);
    if (rc == SQLITE_OK && st) {
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
            if (n.startsWith("CLINICAL_AREA.", Qt::CaseInsensitive))
                m_defaultTables.insert(n.mid(14).toUpper());
        }
    }
    // The list counts as known even when the query could not be prepared; run() and execScript()
    // make it unknown again after schema changes.
    m_tablesKnown = true;
}

static bool isWordStart(QChar c) { return c.isLetter() || c == '_' || c == '#' || c == '@'; }
static bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '#' || c == '@' || c == '$'; }

// The text is copied piece by piece: literals, quoted names and comments pass unchanged, and only
// words are rewritten. The result is cached under the exact original text, so the same text
// differing only in spacing has its own entry.
QString Database::translate(const QString& sql)
{
    auto cached = m_translated.constFind(sql);
    if (cached != m_translated.constEnd())
        return cached.value();

    QString out;
    out.reserve(sql.size() + 16);
    const int n = int(sql.size());
    QString prevWord; // last keyword-ish word seen (upper case)
    bool prevWasDot = false;
    int i = 0;
    auto quoted = [](const QString& s) { return "\"" + QString(s).replace("\"", "\"\"") + "\""; };
    while (i < n) {
        const QChar ch = sql[i];
        // A doubled quote '' stays inside the literal; an unterminated literal runs to the end of
        // the text.
        if (ch == '\'') { // string literal, copied as is
            int j = i + 1;
            while (j < n) {
                if (sql[j] == '\'') {
                    if (j + 1 < n && sql[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            prevWord.clear();
            prevWasDot = false;
            continue;
        }
        // Names already quoted are copied unchanged and are never given a prefix.
        if (ch == '"') {
            int j = sql.indexOf('"', i + 1);
            if (j < 0)
                j = n - 1;
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            prevWasDot = false;
            continue;
        }
        // Example: "[Last Name]" becomes "\"Last Name\"", and quoted() doubles any double quote
        // inside. A missing ']' takes the rest of the text.
        if (ch == '[') { // [bracketed name] -> "bracketed name"
            int j = sql.indexOf(']', i + 1);
            if (j < 0)
                j = n - 1;
            out += quoted(sql.mid(i + 1, j - i - 1));
            i = j + 1;
            prevWasDot = false;
            continue;
        }
        if (ch == '/' && i + 1 < n && sql[i + 1] == '*') {
            int j = sql.indexOf("*/", i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        // A line comment runs up to the newline, which is copied by the general path.
        if (ch == '-' && i + 1 < n && sql[i + 1] == '-') {
            int j = sql.indexOf('\n', i);
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        // A word may contain #, @ and $, so temporary tables and variables count as one word.
        if (isWordStart(ch)) {
            int j = i;
            while (j < n && isWordChar(sql[j]))
                ++j;
            const QString word = sql.mid(i, j - i);
            // DATABASE..object or DATABASE.owner.object
            if (!prevWasDot && isHospitalDatabase(word) && j < n && sql[j] == '.') {
                int k = j + 1;
                if (k < n && sql[k] == '.') {
                    ++k;
                } else {
                    while (k < n && isWordChar(sql[k]))
                        ++k; // owner
                    if (k < n && sql[k] == '.')
                        ++k;
                    else
                        k = -1;
                }
                if (k > 0) {
                    int e = k;
                    while (e < n && isWordChar(sql[e]))
                        ++e;
                    if (e > k) {
                        out += quoted(word.toUpper() + "." + sql.mid(k, e - k));
                        i = e;
                        prevWord.clear();
                        prevWasDot = false;
                        continue;
                    }
                }
            }
            // datepart(weekday, x): the part is a name in T-SQL, a text here
            const QString up = word.toUpper();
            // Example: "DATEPART(weekday, d)" becomes "DATEPART('weekday', d)", so fnDatePart
            // receives the part as a text. The rewrite needs a word followed by a comma, and it
            // applies to DATEADD and DATEDIFF alike; the spacing is kept.
            if ((up == "DATEPART" || up == "DATEADD" || up == "DATEDIFF")) {
                int k = j;
                while (k < n && sql[k].isSpace())
                    ++k;
                if (k < n && sql[k] == '(') {
                    int a = k + 1;
                    while (a < n && sql[a].isSpace())
                        ++a;
                    int b = a;
                    while (b < n && isWordChar(sql[b]))
                        ++b;
                    if (b > a && b < n) {
                        int c = b;
                        while (c < n && sql[c].isSpace())
                            ++c;
                        if (c < n && sql[c] == ',') {
                            out += word + sql.mid(j, a - j) + "'" + sql.mid(a, b - a) + "'";
                            i = b;
                            prevWasDot = false;
                            continue;
                        }
                    }
                }
            }
            // An unprefixed object after FROM/JOIN/INTO/UPDATE is in the default database.
            if (!prevWasDot && (prevWord == "FROM" || prevWord == "JOIN" || prevWord == "INTO" || prevWord == "UPDATE") &&
                !(j < n && sql[j] == '.')) {
                if (!m_tablesKnown)
                    refreshTables();
                if (m_defaultTables.contains(up)) {
                    out += quoted("CLINICAL_AREA." + word);
                    i = j;
                    prevWord.clear();
                    continue;
                }
            }
            out += word;
            prevWord = up;
            prevWasDot = false;
            i = j;
            continue;
        }
        if (!ch.isSpace()) {
            prevWasDot = (ch == '.');
            // A comma keeps the remembered word; any other non-space character except a dot
            // forgets it.
            if (ch != ',') {
                if (!prevWasDot)
                    prevWord.clear();
            }
        }
        out += ch;
        ++i;
    }
    // Over 4000 entries, the cache is emptied wholesale instead of trimmed.
    if (m_translated.size() > 4000)
        m_translated.clear();
    m_translated.insert(sql, out);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Statements
// ---------------------------------------------------------------------------------------------

Statement::~Statement() { sqlite3_finalize(m_st); }

Statement& Statement::operator=(Statement&& o) noexcept
{
    // The statement held before is finalized first; moving into itself changes nothing.
    if (this != &o) {
        sqlite3_finalize(m_st);
        m_st = o.m_st;
        o.m_st = nullptr;
    }
    return *this;
}

// The cached statement of a translated text, prepared on first use. The cache owns every
// statement; a full cache is emptied (statements not in use: run() resets each before returning).
sqlite3_stmt* Database::prepare(const QString& translated, const QString& original)
{
    // The key is the translated text, so two original texts that translate alike share one
    // statement.
    auto it = m_stmts.find(translated);
    if (it != m_stmts.end())
        return it->second.get();
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf = translated.toUtf8();
    // PERSISTENT tells SQLite that the statement will be kept and reused.
    const int rc = sqlite3_prepare_v3(m_db, utf.constData(), int(utf.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement st(raw);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        noteFailure();
        // The error shows the original text, simplified and cut to 300 characters, rather than the
        // translated one.
        throw errorOf(original.simplified().left(300), rc, msg);
    }
    // Text holding only blanks or comments prepares to no statement; it is refused and not cached.
    if (!st)
        throw DbError(original.simplified().left(300), QStringLiteral("the statement is empty"));
    if (m_stmts.size() > 300)
        m_stmts.clear();
    return m_stmts.emplace(translated, std::move(st)).first->second.get();
}

void Database::bindAll(sqlite3_stmt* st, const Params& params, const QString& original)
{
    const int want = sqlite3_bind_parameter_count(st);
    // The number of values must equal the statement's parameter count exactly, or nothing is bound
    // and a DbError names both counts.
    if (want != params.size())
        throw DbError(original.simplified().left(300),
                      QStringLiteral("the statement takes %1 value(s) but %2 were given").arg(want).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int idx = i + 1;
        int rc = SQLITE_OK;
        // A null or invalid QVariant binds NULL; bools bind 0 or 1, and every integer type binds
        // as a 64-bit integer.
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(st, idx);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool: rc = sqlite3_bind_int(st, idx, v.toBool() ? 1 : 0); break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::ULong:
            case QMetaType::ULongLong: rc = sqlite3_bind_int64(st, idx, v.toLongLong()); break;
            case QMetaType::Double:
            case QMetaType::Float: rc = sqlite3_bind_double(st, idx, v.toDouble()); break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(st, idx, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // Moments and dates bind as the same storage text that qdate and qdatetime produce, so
            // they compare with stored dates as texts.
            case QMetaType::QDateTime: {
                const QByteArray s = qdt::storage(v.toDateTime()).toUtf8();
                rc = sqlite3_bind_text64(st, idx, s.constData(), sqlite3_uint64(s.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            case QMetaType::QDate: {
                const QByteArray s = qdt::storage(v.toDate()).toUtf8();
                rc = sqlite3_bind_text64(st, idx, s.constData(), sqlite3_uint64(s.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            // Any other type binds as its toString() text.
            default: {
                const QByteArray s = v.toString().toUtf8();
                rc = sqlite3_bind_text64(st, idx, s.constData(), sqlite3_uint64(s.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(original.simplified().left(300), rc);
    }
}

static QVariant columnValue(sqlite3_stmt* st, int c)
{
    // The type comes from each value in the row, not from the column's declared type; NULL gives
    // an invalid QVariant and integers give qlonglong.
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(st, c)));
    }
    case SQLITE_BLOB: {
        const char* b = static_cast<const char*>(sqlite3_column_blob(st, c));
        return QVariant(QByteArray(b, sqlite3_column_bytes(st, c)));
    }
    default: return QVariant();
    }
}

namespace {
// Resets the statement and clears its bindings on every exit, exceptions included, so the cached
// statement ends its read and is ready for the next run.
struct ResetOnExit {
    sqlite3_stmt* st;
    ~ResetOnExit()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};
} // namespace

RecordSet Database::run(const QString& sql, const Params& params, int* changes)
{
    // The statement text for a message is made only when there is one to tell.
    if (m_depth > 0 && (m_brokenFrom > 0 || sqlite3_get_autocommit(m_db)))
        checkUsable(sql.simplified().left(300));
    const QString translated = translate(sql);
    sqlite3_stmt* st = prepare(translated, sql);
    ResetOnExit guard{st};
    bindAll(st, params, sql);

    // Column names come from the prepared statement, so a query that returns no rows still has its
    // columns.
    const int cols = sqlite3_column_count(st);
    QStringList names;
    names.reserve(cols);
    for (int c = 0; c < cols; ++c)
        names << QString::fromUtf8(sqlite3_column_name(st, c));
    std::vector<QVariantList> rows;
    for (;;) {
        // Any code other than ROW or DONE throws through fail() and drops the rows read so far;
        // the guard still resets the statement.
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            QVariantList r;
            r.reserve(cols);
            for (int c = 0; c < cols; ++c)
                r << columnValue(st, c);
            rows.push_back(std::move(r));
        } else if (rc == SQLITE_DONE) {
            break;
        } else {
            fail(sql.simplified().left(300), rc);
        }
    }
    if (changes)
        *changes = sqlite3_changes(m_db);
    // Schema changes: the default database's objects are looked up again.
    if (sqlite3_stmt_readonly(st) == 0) {
        // Example: "CREATE TABLE ..." has the head "CREATE " and makes the table list unknown, so
        // the next unprefixed name reloads it.
        const QString head = translated.trimmed().left(7).toUpper();
        if (head.startsWith("CREATE") || head.startsWith("DROP") || head.startsWith("ALTER"))
            m_tablesKnown = false;
    }
    return RecordSet(std::move(names), std::move(rows));
}

RecordSet Database::query(const QString& sql, const Params& params) { return run(sql, params, nullptr); }

int Database::exec(const QString& sql, const Params& params)
{
    int changed = 0;
    run(sql, params, &changed);
    return changed;
}

QVariant Database::scalar(const QString& sql, const Params& params)
{
    const RecordSet rs = run(sql, params, nullptr);
    // Only the first column of the first row is kept, but the statement runs to the end.
    return rs.value(0, 0);
}

void Database::execScript(const QString& sql)
{
    // Unlike run(), the check always runs: a script inside a failed transaction is refused before
    // anything executes.
    checkUsable(QStringLiteral("script"));
    // The whole script is translated at once (names, comments and literals are understood there),
    // then SQLite runs its statements in order, triggers' bodies included.
    const QByteArray t = translate(sql).toUtf8();
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, t.constData(), nullptr, nullptr, &err);
    // The table list becomes unknown even when the script fails, because the statements before the
    // failing one have already run.
    m_tablesKnown = false;
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        noteFailure();
        throw errorOf(sql.simplified().left(300), rc, msg);
    }
}

RecordSet Database::call(const QString& procedure, const QVariantList& args)
{
    const Registered* reg = findRegistered(procedure);
    // A name registered only with a signature has an empty function and is treated as unknown.
    if (!reg || !reg->proc)
        throw DbError(procedure, QStringLiteral("there is no stored procedure of that name"));
    // An undeclared procedure accepts any number of arguments.
    if (reg->declared && !reg->signature.accepts(int(args.size())))
        throw DbError(procedure, QStringLiteral("the procedure takes %1 argument(s) (%2), but %3 were given")
                                     .arg(reg->signature.countsText(), reg->signature.params.join(", "))
                                     .arg(args.size()));
    const Procedure* p = &reg->proc;
    QStringList text;
    text.reserve(args.size());
    // The arguments become texts: null gives a null string, a double is written with 15
    // significant digits (0.1 gives "0.1"), a bool gives "1" or "0", a moment goes through
    // saveStamp and a date through usDate, and anything else uses toString().
    for (const QVariant& a : args) {
        if (a.isNull() || !a.isValid())
            text << QString();
        else if (a.typeId() == QMetaType::Double)
            text << QString::number(a.toDouble(), 'g', 15);
        else if (a.typeId() == QMetaType::Bool)
            text << (a.toBool() ? "1" : "0");
        else if (a.typeId() == QMetaType::QDateTime)
            text << qdt::saveStamp(a.toDateTime());
        else if (a.typeId() == QMetaType::QDate)
            text << qdt::usDate(a.toDate());
        else
            text << a.toString();
    }
    // An error that already names this procedure passes unchanged. Any other error gets the
    // procedure's name in front, such as "sp_X (UPDATE ...)", and a busy error stays a busy
    // refusal.
    try {
        return (*p)(*this, text);
    } catch (const DbError& e) {
        if (e.where().startsWith(procedure, Qt::CaseInsensitive))
            throw;
        if (e.busy())
            throw DbError::busyRefusal(procedure + (e.where().isEmpty() ? QString() : " (" + e.where() + ")"), e.reason(),
                                       e.code());
        throw DbError(procedure + (e.where().isEmpty() ? QString() : " (" + e.where() + ")"), e.reason(), e.code());
    }
}

RecordSet Database::queryTable(const QString& table, const QString& where, const Params& params, const QString& orderBy)
{
    const QString name = internalName(table);
    // Example: queryTable("BILLING..tbBills", "Status = ?", {"O"}, "") runs SELECT rowid AS
    // "__rowid", * FROM "BILLING.tbBills" WHERE Status = ?. The quoted name passes translate()
    // unchanged.
    QString sql = QStringLiteral("SELECT rowid AS \"__rowid\", * FROM \"%1\"").arg(name);
    if (!where.trimmed().isEmpty())
        sql += " WHERE " + where;
    if (!orderBy.trimmed().isEmpty())
        sql += " ORDER BY " + orderBy;
    RecordSet all = run(sql, params, nullptr);
    QStringList cols = all.columns();
    cols.removeFirst();
    std::vector<QVariantList> rows;
    std::vector<qlonglong> ids;
    rows.reserve(all.m_rows.size());
    ids.reserve(all.m_rows.size());
    // The rowid is split off each row: a row [42, 'A', 3] yields the id 42 and the row ['A', 3].
    // The ids stay parallel to the rows, and m_original keeps the rows as they were read.
    for (auto& r : all.m_rows) {
        ids.push_back(r.first().toLongLong());
        r.removeFirst();
        rows.push_back(std::move(r));
    }
    RecordSet rs(cols, rows);
    rs.m_table = name;
    rs.m_rowIds = std::move(ids);
    rs.m_original = std::move(rows);
    return rs;
}

bool Database::tableExists(const QString& table)
{
    const QString name = internalName(table);
    // The name is compared without case, so "billing..TBBILLS" finds "BILLING.tbBills".
    return query("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE", {name}).rowCount() > 0;
}

void Database::rollbackAll()
{
    // With no transaction open this does nothing. Afterwards, Transaction objects still alive find
    // the depth below their level, and their rollback does nothing.
    if (m_depth == 0)
        return;
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
    m_brokenFrom = 0;
}

// ---------------------------------------------------------------------------------------------
// Transactions
// ---------------------------------------------------------------------------------------------

static void simpleExec(const Database& db, const char* sql, const QString& where)
{
    // Errors pass through errorOf(), so a busy BEGIN becomes a busy refusal. Unlike fail(), this
    // does not mark the transaction as failed.
    char* err = nullptr;
    const int rc = sqlite3_exec(db.handle(), sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw db.errorOf(where, rc, msg);
    }
}

Transaction::Transaction(Database& db) : m_db(db)
{
    if (db.m_depth == 0) {
        // BEGIN IMMEDIATE takes the write lock at once, so a busy database is refused here, after
        // the busy wait, instead of at the first write. A new outermost transaction starts with no
        // failure mark.
        simpleExec(db, "BEGIN IMMEDIATE", QStringLiteral("BEGIN TRANSACTION"));
        db.m_brokenFrom = 0;
    } else {
        db.checkUsable(QStringLiteral("SAVEPOINT"));
        // Inner levels are savepoints named by their depth: at depth 1 this runs "SAVEPOINT q2"
        // and the level becomes 2. None is opened inside a level that has already failed.
        simpleExec(db, QStringLiteral("SAVEPOINT q%1").arg(db.m_depth + 1).toUtf8().constData(), QStringLiteral("SAVEPOINT"));
    }
    // The depth grows only after the statement has succeeded, so a BEGIN or SAVEPOINT that throws
    // leaves it unchanged.
    m_level = ++db.m_depth;
}

Transaction::~Transaction()
{
    // A Transaction that was never committed is rolled back when it goes out of scope; errors are
    // swallowed because a destructor must not throw.
    if (m_active) {
        try {
            rollback();
        } catch (...) {}
    }
}

void Transaction::commit()
{
    if (!m_active)
        throw DbError(QStringLiteral("COMMIT"), QStringLiteral("the transaction is no longer open"));
    // Only the innermost open level can commit.
    if (m_db.m_depth != m_level)
        throw DbError(QStringLiteral("COMMIT"), QStringLiteral("an inner transaction is still open"));
    if (m_db.m_depth > 0 && sqlite3_get_autocommit(m_db.m_db))
        m_db.m_brokenFrom = 1;
    // A mark at or outside this level means the failure covers it: with the mark at 2, a commit of
    // level 2 or 3 rolls back and throws, and once level 2 is rolled back the mark is cleared so
    // level 1 may commit.
    if (m_db.m_brokenFrom > 0 && m_db.m_brokenFrom <= m_level) {
        rollback();
        throw DbError(QStringLiteral("COMMIT"), QStringLiteral("a statement of the transaction failed; nothing was saved"));
    }
    try {
        if (m_level == 1)
            simpleExec(m_db, "COMMIT", QStringLiteral("COMMIT"));
        else
            simpleExec(m_db, QStringLiteral("RELEASE q%1").arg(m_level).toUtf8().constData(), QStringLiteral("RELEASE"));
    } catch (...) {
        // A failed COMMIT or RELEASE rolls this level back before the error goes on, so the depth
        // does not stay at this level.
        rollback();
        throw;
    }
    m_active = false;
    --m_db.m_depth;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // Inner levels still open are closed with this one.
    if (m_db.m_depth < m_level)
        return; // already rolled back from outside
    // The outermost level issues ROLLBACK only while SQLite still has a transaction open, and then
    // resets the shared depth and failure mark.
    if (m_level == 1) {
        if (!sqlite3_get_autocommit(m_db.m_db))
            sqlite3_exec(m_db.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_db.m_depth = 0;
        m_db.m_brokenFrom = 0;
        return;
    }
    // ROLLBACK TO undoes the level's changes but keeps the savepoint, so RELEASE follows to remove
    // it. The depth drops to the enclosing level, and the failure mark is cleared only when it lay
    // at this level or deeper, so a failure further out remains.
    if (!sqlite3_get_autocommit(m_db.m_db)) {
        const QByteArray sp = QStringLiteral("ROLLBACK TO q%1; RELEASE q%1;").arg(m_level).toUtf8();
        sqlite3_exec(m_db.m_db, sp.constData(), nullptr, nullptr, nullptr);
    }
    m_db.m_depth = m_level - 1;
    if (m_db.m_brokenFrom >= m_level)
        m_db.m_brokenFrom = 0;
}

// Prepares outside the statement cache: the text is translated and prepared again at each call,
// and the returned Statement owns and finalizes it. Every value binds as text or NULL whatever its
// type (5 binds as "5"), and the transaction state is not checked.
Statement prepareTextStatement(Database& db, const QString& where, const QString& sql, const Params& params)
{
    sqlite3* h = db.handle();
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf = db.translate(sql).toUtf8();
    int rc = sqlite3_prepare_v2(h, utf.constData(), int(utf.size()), &raw, nullptr);
    Statement st(raw);
    if (rc != SQLITE_OK)
        throw db.errorOf(where, rc, QString::fromUtf8(sqlite3_errmsg(h)));
    if (!st)
        throw DbError(where, QStringLiteral("the statement is empty"));
    if (sqlite3_bind_parameter_count(raw) != params.size())
        throw DbError(where, QStringLiteral("the statement takes %1 value(s) but %2 were given")
                                 .arg(sqlite3_bind_parameter_count(raw))
                                 .arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        if (params[i].isNull()) {
            rc = sqlite3_bind_null(raw, i + 1);
        } else {
            const QByteArray v = params[i].toString().toUtf8();
            rc = sqlite3_bind_text64(raw, i + 1, v.constData(), sqlite3_uint64(v.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            throw DbError(where, QString::fromUtf8(sqlite3_errmsg(h)), rc);
    }
    return st;
}

// Enters the connection's own mutex, which exists because the connection was opened FULLMUTEX, for
// the holder's lifetime, so a run of calls on the handle is not interleaved with another thread's.
ConnectionHold::ConnectionHold(Database& db) : m_mutex(sqlite3_db_mutex(db.handle())) { sqlite3_mutex_enter(m_mutex); }
ConnectionHold::~ConnectionHold() { sqlite3_mutex_leave(m_mutex); }

} // namespace qdb
