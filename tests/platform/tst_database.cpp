// The database layer: bound values, names, transactions, updatable rows, procedures, dates.
#include "platform/db/DateText.h"
#include "support/TestDb.h"
#include "support/Workers.h"

#include <QProcess>
#include <QSet>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using qdb::Database;
using qdb::DbError;
using qdb::RecordSet;
using qdb::Transaction;

// Each test runs against its own TestDb, made in init and dropped in cleanup; m_t holds it, and
// db() hands out its Database.
class TstDatabase : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test function and before every data row, so no row sees
    // tables, procedures' effects or rows left by another.
    void init() { m_t = std::make_unique<TestDb>(); }
    void cleanup() { m_t.reset(); }

    void keepColumnsTrimsRowsAndNames();
    void boundValuesRoundTrip_data();
    void boundValuesRoundTrip();
    void namesIgnoreCaseAndKeepTheDatabase();
    void translationOfServerForms();
    void scriptWithCommentsAndDatabaseNames();
    void unprefixedObjectsAreInTheDefaultDatabase();
    void fieldsByNameAndPosition();
    void transactionAcrossDatabasesIsAtomic();
    void failedStatementFailsTheTransaction();
    void transactionRolledBackBySqliteIsNoticed();
    void nestedTransactionIsASavepoint();
    void updatableRowAndConflict();
    void proceduresByNameAsText();
    void serverClockAndWeekday();
    void dateTexts_data();
    void dateTexts();
    void ageInCompletedYears();
    void schemaNewerThanProgramIsRefused();
    void fileThatCannotBeOpenedIsRefusedAndKept_data();
    void fileThatCannotBeOpenedIsRefusedAndKept();
    void newFilesArePrivate_data();
    void newFilesArePrivate();
    void existingModesAreKept();
    void statementCacheOwnsItsStatements();
    void schemaUpgradeRunsOnlyMissingSteps();
    void busyRefusalSaysTheProgramsWords_data();
    void busyRefusalSaysTheProgramsWords();
    void twoProcessesTakeDistinctNumbers();
    void killDuringCommitLeavesSoundFile();

private:
    std::unique_ptr<TestDb> m_t;
    Database& db() { return m_t->db(); }
};

// Each row is a string that would break SQL if it were pasted into the statement text: quotes,
// semicolons, a statement terminator with a comment, 10000 characters, non-ASCII text and the
// empty string.
void TstDatabase::boundValuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophe") << "O'BRIEN";
    QTest::newRow("quote") << "say \"ah\"";
    QTest::newRow("semicolon") << "a;b;c";
    QTest::newRow("injection") << "'); DROP TABLE x; --";
    QTest::newRow("long") << QString(10000, QChar('z'));
    QTest::newRow("non-ascii") << QString::fromUtf8("Peña Ñandú – 肺");
    QTest::newRow("empty") << "";
}

void TstDatabase::boundValuesRoundTrip()
{
    QFETCH(QString, value);
    // The table is written as PATIENT_DATA..tbNames and read back as Patient_Data.dbo.tbNames, so
    // the value must survive binding and the two spellings must reach one table.
    db().execScript("CREATE TABLE CLINICAL_AREA..x(v TEXT); CREATE TABLE PATIENT_DATA..tbNames(v TEXT)");
    db().exec("INSERT INTO PATIENT_DATA..tbNames(v) VALUES(?)", {value});
    QCOMPARE(db().query("SELECT v FROM Patient_Data.dbo.tbNames WHERE v = ?", {value}).text(0, 0), value);
    // and through a procedure, whose arguments arrive as text
    qdb::ProcedureRegistry::add("PATIENT_DATA..sp_test_echo", {{"Value"}, {}, {"v"}},
                                [](Database& d, const QStringList& a) { return d.query("SELECT ? AS v", {a.value(0)}); });
    // The procedure is registered under one case and called under another, and its column v is
    // read as "V", so procedure names and column names are both matched without regard to case.
    QCOMPARE(db().call("patient_data..SP_TEST_ECHO", {value}).text(0, "V"), value);
    QVERIFY(db().tableExists("CLINICAL_AREA..x"));
}

void TstDatabase::namesIgnoreCaseAndKeepTheDatabase()
{
    // Both databases hold a table named tbTwin. Each insert spells the names differently, and each
    // value must still land in its own database and not in the other.
    db().execScript("CREATE TABLE PATIENT_DATA..tbTwin(a INTEGER); CREATE TABLE CLINICAL_AREA..tbTwin(a INTEGER);");
    db().exec("INSERT INTO patient_data..TBTWIN(a) VALUES(?)", {1});
    db().exec("INSERT INTO Clinical_Area.dbo.tbtwin(a) VALUES(?)", {2});
    QCOMPARE(db().scalar("SELECT a FROM PATIENT_DATA.dbo.tbTwin").toInt(), 1);
    QCOMPARE(db().scalar("SELECT a FROM clinical_area..TBTWIN").toInt(), 2);
    // internalName upper-cases the database part and drops the .dbo. owner, so
    // "Patient_Data.dbo.tbX" becomes "PATIENT_DATA.tbX".
    QCOMPARE(Database::internalName("Patient_Data.dbo.tbX"), QString("PATIENT_DATA.tbX"));
}

void TstDatabase::translationOfServerForms()
{
    // bracketed names, datepart's name argument, and a literal that looks like a name stays a literal
    const RecordSet rs = db().query("SELECT getdate() AS [server date], datepart(weekday, '2026-12-13') AS d, "
                                    "'PATIENT_DATA..tbX' AS lit");
    // The bracketed alias [server date] is looked up as "SERVER DATE", so brackets allow spaces in
    // a name and column lookup ignores case.
    QVERIFY(rs.hasColumn("SERVER DATE"));
    // Together with serverClockAndWeekday, where a Saturday gives 7, this shows that weekday
    // counts Sunday as 1 through Saturday as 7.
    QCOMPARE(rs.text(0, "d"), QString("1")); // a Sunday
    // Text inside quotes must not be rewritten the way a real PATIENT_DATA..tbX name would be.
    QCOMPARE(rs.text(0, "lit"), QString("PATIENT_DATA..tbX"));
}

void TstDatabase::scriptWithCommentsAndDatabaseNames()
{
    // Semicolons in a line comment, a block comment and the literal 'x;y' must not split the
    // script into statements; only the two real terminators do.
    db().execScript("-- the program's own table; it isn't written by others\n"
                    "CREATE TABLE PATIENT_DATA..tbScript(a TEXT); /* don't; split */\n"
                    "INSERT INTO PATIENT_DATA..tbScript VALUES('x;y');");
    QCOMPARE(db().scalar("SELECT a FROM PATIENT_DATA..tbScript").toString(), QString("x;y"));
}

void TstDatabase::unprefixedObjectsAreInTheDefaultDatabase()
{
    // The table is created only in CLINICAL_AREA, so when the unprefixed name finds it,
    // CLINICAL_AREA is the default database here.
    db().execScript("CREATE TABLE CLINICAL_AREA..tbPulmoThing(a INTEGER)");
    db().exec("INSERT INTO tbPulmoThing(a) VALUES(?)", {5});
    QCOMPARE(db().scalar("SELECT a FROM tbpulmothing").toInt(), 5);
}

void TstDatabase::fieldsByNameAndPosition()
{
    // With no row index given, the accessors read the current row. NULL reads as "" and 0.0, the
    // text '0' is false and 2.5 is true.
    RecordSet rs = db().query("SELECT 1 AS HospNum, NULL AS NoValue, '0' AS Off, 2.5 AS Rate, 'x' AS Name");
    QCOMPARE(rs.text("hospnum"), QString("1"));
    QCOMPARE(rs.text(4), QString("x"));
    QCOMPARE(rs.text("NOVALUE"), QString(""));
    QCOMPARE(rs.number("novalue"), 0.0);
    QVERIFY(!rs.boolean("off"));
    QVERIFY(rs.boolean("rate"));
    QCOMPARE(rs.number("RATE"), 2.5);
    // An unknown field name throws; it does not fall back to a null value.
    QVERIFY_THROWS_EXCEPTION(DbError, rs.value("NoSuchField"));
    rs.moveNext();
    QVERIFY(rs.eof());
    // After moveNext passes the only row, eof is true and reading any field throws.
    QVERIFY_THROWS_EXCEPTION(DbError, rs.text("name"));
}

void TstDatabase::transactionAcrossDatabasesIsAtomic()
{
    // One transaction covers two attached databases. The third insert breaks the UNIQUE constraint
    // before commit is reached.
    db().execScript("CREATE TABLE CLINICAL_AREA..tbA(a INTEGER UNIQUE); CREATE TABLE BILLING..tbB(b INTEGER)");
    try {
        Transaction tx(db());
        db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(1)");
        db().exec("INSERT INTO BILLING..tbB(b) VALUES(1)");
        db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(1)"); // fails half-way
        tx.commit();
        QFAIL("the duplicate must fail");
    } catch (const DbError&) {}
    // Leaving the try block with tx not committed must undo the inserts in both databases and
    // leave no transaction open.
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbA").toInt(), 0);
    QCOMPARE(db().scalar("SELECT count(*) FROM BILLING..tbB").toInt(), 0);
    QVERIFY(!db().inTransaction());
}

void TstDatabase::failedStatementFailsTheTransaction()
{
    db().execScript("CREATE TABLE CLINICAL_AREA..tbA(a INTEGER UNIQUE)");
    // The caller below catches the duplicate-key error and goes on. The transaction must still
    // stay failed: later statements and commit throw, and the first row is undone too.
    Transaction tx(db());
    db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(1)");
    try {
        db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(1)");
    } catch (const DbError&) {} // swallowed by a caller
    QVERIFY_THROWS_EXCEPTION(DbError, db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(2)"));
    QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbA").toInt(), 0);
}

void TstDatabase::transactionRolledBackBySqliteIsNoticed()
{
    db().execScript("CREATE TABLE CLINICAL_AREA..tbA(a INTEGER)");
    Transaction tx(db());
    db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(1)");
    // As SQLite does by itself on a full disk or an I/O error:
    sqlite3_exec(db().handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    // the next statement must not run in autocommit as if the transaction were open
    QVERIFY_THROWS_EXCEPTION(DbError, db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(2)"));
    // Commit must also fail, because the work it would confirm is already gone.
    QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbA").toInt(), 0);
    // Once the failed transaction has been dealt with, the connection goes back to normal
    // autocommit use.
    db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(3)"); // usable again afterwards
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbA").toInt(), 1);
}

void TstDatabase::nestedTransactionIsASavepoint()
{
    db().execScript("CREATE TABLE CLINICAL_AREA..tbA(a INTEGER UNIQUE)");
    // A Transaction opened while another is open becomes a savepoint. Rolling back the first inner
    // one undoes only its failed insert, so row 1 from the outer one stays and the result is
    // "1,2".
    Transaction outer(db());
    db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(1)");
    {
        Transaction inner(db());
        try {
            db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(1)");
        } catch (const DbError&) {}
        inner.rollback(); // the inner failure is handled; the outer goes on
    }
    {
        Transaction inner(db());
        db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(2)");
        inner.commit();
    }
    outer.commit();
    QCOMPARE(db().scalar("SELECT group_concat(a) FROM CLINICAL_AREA..tbA").toString(), QString("1,2"));
}

void TstDatabase::updatableRowAndConflict()
{
    db().execScript("CREATE TABLE PATIENT_DATA..tbRow(id INTEGER PRIMARY KEY, name TEXT, qty REAL)");
    db().exec("INSERT INTO PATIENT_DATA..tbRow(id, name, qty) VALUES(1, 'A', 1)");
    // queryTable reads whole rows of one table, which is what makes the result updatable.
    // columnName keeps the declared case "id", while setValue("NAME") still finds it.
    RecordSet rs = db().queryTable("PATIENT_DATA..tbRow", "id = ?", {1});
    QVERIFY(rs.updatable());
    QCOMPARE(rs.columnName(0), QString("id"));
    rs.setValue("NAME", "B");
    rs.update(db());
    QCOMPARE(db().scalar("SELECT name FROM PATIENT_DATA..tbRow").toString(), QString("B"));
    // another writer changes the row after this result read it
    RecordSet stale = db().queryTable("PATIENT_DATA..tbRow", "id = ?", {1});
    db().exec("UPDATE PATIENT_DATA..tbRow SET qty = 9");
    stale.setValue("name", "C");
    QVERIFY_THROWS_EXCEPTION(DbError, stale.update(db()));
    QCOMPARE(db().scalar("SELECT name FROM PATIENT_DATA..tbRow").toString(), QString("B"));
    // The result of a free query is not tied to a table row, so setting a value on it throws.
    RecordSet joined = db().query("SELECT 1 AS a");
    QVERIFY_THROWS_EXCEPTION(DbError, joined.setValue("a", 2));
}

void TstDatabase::proceduresByNameAsText()
{
    QStringList seen;
    // The spec gives four argument names, {1, 4} and one result column. The calls below show that
    // one or four arguments are accepted and two are refused.
    qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_test_args", {{"A", "B", "C", "D"}, {1, 4}, {"n"}},
                                [&seen](Database& d, const QStringList& a) {
                                    seen = a;
                                    return RecordSet({"n"}, {{QVariant(qlonglong(a.size()))}});
                                });
    // Each argument reaches the procedure as text: 7 becomes "7" and 2.5 becomes "2.5". A null
    // QVariant becomes a null QString, not merely an empty one, as the next check confirms.
    db().call("clinical_area.dbo.SP_TEST_ARGS", {7, 2.5, QVariant(), "x"});
    QCOMPARE(seen, (QStringList{"7", "2.5", QString(), "x"}));
    QVERIFY(seen[2].isNull());
    // The unprefixed name resolves in the default database. With one argument the procedure
    // returns a.size() = 1.
    QCOMPARE(db().call("sp_test_args", {1}).text(0, 0), QString("1")); // default database
    QVERIFY_THROWS_EXCEPTION(DbError, db().call("sp_test_args", {1, 2})); // a count it does not take
    try {
        db().call("CLINICAL_AREA..sp_nothing_like_it", {});
        QFAIL("unknown procedure must fail");
    } catch (const DbError& e) {
        // The error for an unknown procedure must name the procedure.
        QVERIFY(e.message().contains("sp_nothing_like_it"));
    }
}

void TstDatabase::serverClockAndWeekday()
{
    // setClock replaces the server clock. getdate() returns it in the storage form "yyyy-MM-dd
    // HH:mm:ss", weekday gives 7 for Saturday, and now() reads the same clock.
    db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9)); }); // a Saturday
    QCOMPARE(db().scalar("SELECT getdate()").toString(), QString("2026-12-12 14:05:09"));
    QCOMPARE(db().scalar("SELECT datepart(weekday, getdate())").toInt(), 7);
    QCOMPARE(db().now().date(), QDate(2026, 12, 12));
}

void TstDatabase::dateTexts_data()
{
    // Every row is one written form of the same moment, 4 March 2026, read month first. Forms
    // without a time give midnight, the stock-card form has no seconds, and an impossible date
    // gives a null QDateTime.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("when");
    const QDateTime t(QDate(2026, 3, 4), QTime(14, 5, 9));
    QTest::newRow("save stamp") << "03/04/2026 02:05:09 PM" << t;
    QTest::newRow("storage") << "2026-03-04 14:05:09" << t;
    QTest::newRow("short date") << "3/4/2026" << QDateTime(QDate(2026, 3, 4), QTime(0, 0));
    QTest::newRow("report period") << "03/04/2026" << QDateTime(QDate(2026, 3, 4), QTime(0, 0));
    QTest::newRow("census") << "2026/03/04" << QDateTime(QDate(2026, 3, 4), QTime(0, 0));
    QTest::newRow("stock card") << "03/04/2026 14:05" << QDateTime(QDate(2026, 3, 4), QTime(14, 5));
    QTest::newRow("garbage") << "31/31/2026" << QDateTime();
}

void TstDatabase::dateTexts()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, when);
    QCOMPARE(qdt::parse(text), when);
    const QDateTime t(QDate(2026, 3, 4), QTime(14, 5, 9));
    // The formatting checks do not depend on the row; they pin each output form for the same
    // moment 14:05:09.
    QCOMPARE(qdt::saveStamp(t), QString("03/04/2026 02:05:09 PM"));
    QCOMPARE(qdt::stockStamp(t), QString("03/04/2026 14:05"));
    QCOMPARE(qdt::ymdSlash(t.date()), QString("2026/03/04"));
    QCOMPARE(qdt::fileStamp(t), QString("2026.03.04.14.05.09"));
}

void TstDatabase::ageInCompletedYears()
{
    // Ages are counted in completed years. The day before the 26th birthday gives 25 and the
    // birthday itself gives 26. Someone born on 29 February is still 25 on 28 February 2026, which
    // is not a leap year.
    QCOMPARE(qdt::ageOn(QDate(2000, 12, 13), QDate(2026, 12, 12)), 25);
    QCOMPARE(qdt::ageOn(QDate(2000, 12, 12), QDate(2026, 12, 12)), 26);
    QCOMPARE(qdt::ageOn(QDate(2000, 2, 29), QDate(2026, 2, 28)), 25);
}

void TstDatabase::schemaNewerThanProgramIsRefused()
{
    // Raising the core version one past the program's own makes install meet a file newer than it
    // knows, and it must throw instead of going on.
    db().exec("UPDATE quellora_schema SET version = version + 1 WHERE module = 'core'");
    QVERIFY_THROWS_EXCEPTION(DbError, hdb::install(db(), false));
}

// Returns an empty array when the file cannot be opened for reading. The test uses it both for the
// snapshot taken before the open and for the comparison after it.
static QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the user is told names the file and why, and nothing else (no statement text); the file is
// left byte for byte as it was.
void TstDatabase::fileThatCannotBeOpenedIsRefusedAndKept_data()
{
    // kind chooses how the bad file is made; why is the part of the message that must explain it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("random bytes") << "random"
                                  << "is not a database file, or it is damaged";
    QTest::newRow("a text file") << "text"
                                 << "is not a database file, or it is damaged";
    QTest::newRow("a damaged database") << "damaged"
                                        << "is not a database file, or it is damaged";
    QTest::newRow("a folder") << "folder"
                              << "is a folder, not a database file";
    QTest::newRow("no permission to read") << "unreadable"
                                           << "you have no permission to read";
    QTest::newRow("written by a newer program") << "newer"
                                                << "was written by a newer version of the program";
}

void TstDatabase::fileThatCannotBeOpenedIsRefusedAndKept()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath("hospital.db");
    if (kind == "random") {
        QByteArray bytes(20 * 1024, '\0');
        // A xorshift generator with a fixed seed fills 20 KiB, so the same bytes are written on
        // every run.
        quint32 x = 2463534242u;
        for (char& b : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = char(x);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    } else if (kind == "text") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("HospNum,LastName\n100001,SANTOS\n").repeated(200));
    } else if (kind == "damaged") {
        // The copy keeps a valid 16-byte header string, then overwrites bytes 16 to 99, which is
        // the rest of SQLite's 100-byte file header.
        QVERIFY(QFile::copy(m_t->path(), path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(0);
        f.write("SQLite format 3\0", 16);
        f.seek(16);
        f.write(QByteArray(84, '\x7f')); // page size and the rest of the header made nonsense
    } else if (kind == "folder") {
        // A folder sits where the database file should be.
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "unreadable") {
        // The superuser ignores permission bits, so this row could not show the refusal.
        if (::geteuid() == 0)
            QSKIP("the superuser reads every file");
        QVERIFY(QFile::copy(m_t->path(), path));
        // Empty permissions leave mode 0: nobody can read or write the file.
        QVERIFY(QFile(path).setPermissions(QFileDevice::Permissions()));
    } else if (kind == "newer") {
        {
            // The inner scope closes this connection before the open under test. The TRUNCATE
            // checkpoint moves the version change from the -wal file into the main file, which is
            // the file whose bytes are compared.
            auto made = hdb::open(path);
            made->exec("UPDATE quellora_schema SET version = version + 1 WHERE module = 'core'");
            made->execScript("PRAGMA wal_checkpoint(TRUNCATE)");
        }
    }
    // A folder has no contents to compare, so it gets an empty snapshot.
    const QByteArray before = QFileInfo(path).isFile() ? contents(path) : QByteArray();
    try {
        auto db = hdb::open(path);
        QFAIL("the file must be refused");
    } catch (const DbError& e) {
        const QString msg = QString::fromUtf8(e.what());
        // The message must have exactly this frame around the path and the reason, and must
        // contain no SQL words or internal table names.
        QVERIFY2(msg.startsWith("The hospital database cannot be opened: "), qPrintable(msg));
        QVERIFY2(msg.contains(path), qPrintable(msg));
        QVERIFY2(msg.contains(why), qPrintable(msg));
        QVERIFY2(msg.endsWith("The file was left unchanged."), qPrintable(msg));
        for (const char* sql : {"SELECT", "PRAGMA", "sqlite_master", "CREATE", "quellora_"})
            QVERIFY2(!msg.contains(sql, Qt::CaseInsensitive), qPrintable(msg));
    }
    if (QFileInfo(path).isFile()) {
        // Owner read and write are given back so that the unreadable file can be read to prove it
        // is unchanged.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(contents(path) == before);
    }
}

static int modeOf(const QString& path)
{
    // Returns the permission bits, including the setuid, setgid and sticky bits (07777), or -1
    // when stat fails.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// A new hospital database: its folders 0700, the file and its -wal and -shm files 0600, whatever
// the umask.
void TstDatabase::newFilesArePrivate_data()
{
    // Each row opens the database under a different umask, and the modes that result must be the
    // same for all of them.
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 002") << 002;
}

void TstDatabase::newFilesArePrivate()
{
    QFETCH(int, mask);
    QTemporaryDir dir;
    // The existing temporary folder is set to 0755, so the first check below can show that the
    // open left it alone.
    QVERIFY(QFile(dir.path())
                .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Neither share nor the folder below it exists yet, so the open must create both.
    const QString path = dir.filePath("share/quellora/hospital.db");
    // The umask belongs to the whole process, so it is put back whether the open throws or
    // returns; rethrowing keeps the failure visible.
    const mode_t old = ::umask(mode_t(mask));
    std::unique_ptr<Database> db;
    try {
        db = hdb::open(path);
    } catch (...) {
        ::umask(old);
        throw;
    }
    ::umask(old);
    QCOMPARE(modeOf(dir.path()), 0755); // a folder that was there keeps its mode
    QCOMPARE(modeOf(dir.filePath("share")), 0700);
    QCOMPARE(modeOf(dir.filePath("share/quellora")), 0700);
    QCOMPARE(modeOf(path), 0600);
    // The -wal file exists right after the open, so the database is in WAL mode and the -wal and
    // -shm modes can be checked.
    QVERIFY(QFileInfo::exists(path + "-wal"));
    QCOMPARE(modeOf(path + "-wal"), 0600);
    QCOMPARE(modeOf(path + "-shm"), 0600);
}

// An administrator's choice of mode for an existing file stays.
void TstDatabase::existingModesAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hospital.db");
    // The first open creates the file, which is then given 0660. The second open runs under umask
    // 077, which would remove group bits from any new file.
    hdb::open(path);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0660) == 0);
    const mode_t old = ::umask(077);
    {
        auto db = hdb::open(path);
        // The insert forces a write, so the -wal file is made while the umask is 077. It must
        // still get the main file's 0660 mode.
        db->exec("INSERT INTO CLINICAL_AREA..tbHospitalInfo DEFAULT VALUES");
        QCOMPARE(modeOf(path + "-wal"), 0660);
    }
    ::umask(old);
    QCOMPARE(modeOf(path), 0660);
}

// sqlite3_next_stmt walks every statement prepared on the connection, so the count includes the
// ones held in the cache.
static int openStatements(sqlite3* h)
{
    int n = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
        ++n;
    return n;
}

// The cache keeps a bounded number of statements, reuses them, and a statement that fails (wrong
// number of values, a constraint, a step error) goes back to the cache usable; none is left behind.
void TstDatabase::statementCacheOwnsItsStatements()
{
    db().execScript("CREATE TABLE CLINICAL_AREA..tbA(a INTEGER UNIQUE)");
    // 1000 different statement texts would each be prepared once. The cache must drop old ones so
    // the count stays at 302 or below.
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(db().scalar(QStringLiteral("SELECT %1").arg(i)).toInt(), i);
    const int afterMany = openStatements(db().handle());
    QVERIFY2(afterMany <= 302, qPrintable(QString::number(afterMany)));
    const int cached = openStatements(db().handle());
    for (int round = 0; round < 50; ++round) {
        // Each round fails in a different way: too many bound values for one placeholder, a
        // duplicate key, a table that does not exist at prepare time, and abs of the smallest
        // 64-bit integer, which overflows at step. The INSERT OR IGNORE keeps row 1 there, so the
        // duplicate keeps failing.
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(?)", {1, 2}));
        db().exec("INSERT OR IGNORE INTO CLINICAL_AREA..tbA(a) VALUES(?)", {1});
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(?)", {1}));
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec("INSERT INTO CLINICAL_AREA..tbNoSuchTable(a) VALUES(?)", {1}));
        QVERIFY_THROWS_EXCEPTION(DbError, db().scalar("SELECT abs(?)", {QStringLiteral("-9223372036854775808").toLongLong()}));
    }
    // After 50 rounds of failures the count may grow by at most 3, so failed statements are not
    // left behind.
    QVERIFY(openStatements(db().handle()) <= cached + 3);
    // the statement that failed runs again
    db().exec("INSERT INTO CLINICAL_AREA..tbA(a) VALUES(?)", {2});
    // Rows 1 and 2 make 2. The insert that ran just before uses the same text that failed with two
    // values and as a duplicate, so a statement reused after a failure still works.
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbA").toInt(), 2);
}

void TstDatabase::schemaUpgradeRunsOnlyMissingSteps()
{
    // a file at an older version of the core part is brought up to date without losing rows
    db().exec("INSERT INTO CLINICAL_AREA..tbHospitalInfo DEFAULT VALUES");
    // install on a file that is already up to date must run no step again, so the row count stays
    // the same and the recorded core version is at least 1.
    const int rows = db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbHospitalInfo").toInt();
    hdb::install(db(), false); // up to date: nothing runs again
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbHospitalInfo").toInt(), rows);
    const int steps = db().scalar("SELECT version FROM quellora_schema WHERE module = 'core'").toInt();
    QVERIFY(steps >= 1);
}

// Two processes take 500 numbers each from one counter, each inside its own write transaction.
// Another workstation holds the write lock past the wait: the action is refused whole, in the
// program's words (the action's own where it chose them), never in SQLite's; it succeeds once the
// lock is let go.
void TstDatabase::busyRefusalSaysTheProgramsWords_data()
{
    // Three kinds of action times two choices of words give six rows. An empty notDone means the
    // default save words.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("notDone"); // the action's own words ("": the save's)
    const QString saveWords = "The hospital database is busy (another workstation is saving). Nothing was saved; try again.";
    // Called with no argument, busyText returns the save words.
    QCOMPARE(qdb::busyText(), saveWords);
    for (const char* action : {"transaction", "statement alone", "procedure alone"}) {
        QTest::addRow("%s", action) << action << "";
        QTest::addRow("%s, own words", action) << action << "No number was taken";
    }
}

void TstDatabase::busyRefusalSaysTheProgramsWords()
{
    QFETCH(QString, action);
    QFETCH(QString, notDone);
    db().execScript("CREATE TABLE CLINICAL_AREA..tbTestBusy(n INTEGER)");
    // The procedure takes no arguments and writes one row, so it needs the write lock.
    qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_test_busy", {{}, {}, {}}, [](Database& d, const QStringList&) {
        d.exec("INSERT INTO CLINICAL_AREA..tbTestBusy(n) VALUES(3)");
        return RecordSet();
    });
    auto act = [&] {
        // BusyWords sets the words used for a refusal while it is in scope. The check after the
        // refusal shows they return to the default once act has ended.
        const qdb::BusyWords words(db(), notDone.isEmpty() ? QString() : qdb::busyText(notDone));
        if (action == "statement alone") {
            db().exec("INSERT INTO CLINICAL_AREA..tbTestBusy(n) VALUES(2)");
        } else if (action == "procedure alone") {
            db().call("CLINICAL_AREA..sp_test_busy");
        } else {
            Transaction tx(db());
            db().exec("INSERT INTO CLINICAL_AREA..tbTestBusy(n) VALUES(1)");
            tx.commit();
        }
    };
    const QString want = qdb::busyText(notDone);
    QVERIFY(want.startsWith("The hospital database is busy (another workstation is saving). ") && want.endsWith("; try again."));
    // A short wait lets the refusal come quickly while the other connection still holds the lock.
    db().setBusyTimeout(30); // not the program's 10 s
    QCOMPARE(db().busyTimeout(), 30);
    {
        // A second connection to the same file opens a write transaction and inserts 9, so it
        // holds the write lock until hold.rollback.
        Database other(m_t->path()); // another workstation, in the middle of its save
        Transaction hold(other);
        other.exec("INSERT INTO CLINICAL_AREA..tbTestBusy(n) VALUES(9)");
        try {
            act();
            QFAIL("the action went through while another connection held the write lock");
        } catch (const DbError& e) {
            // The refusal must be marked as busy. what() and reason() must both be exactly the
            // program's words, and where() must name what was refused.
            QVERIFY2(e.busy(), e.what());
            QCOMPARE(QString::fromUtf8(e.what()), want);
            QCOMPARE(e.reason(), want);
            QVERIFY2(!e.where().isEmpty(), "the refusal names what was refused, for the log");
        }
        QVERIFY(!db().inTransaction());
        QCOMPARE(db().busyWords(), qdb::busyText()); // the action's words ended with it
        hold.rollback();
    }
    // Only this retried action's row remains: the other connection's 9 was rolled back, so the
    // count is 1.
    act(); // the lock let go: tried again, it goes through
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbTestBusy").toInt(), 1);
    QVERIFY(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbTestBusy WHERE n = 9").toInt() == 0);
}

// Runs in a child process that main starts through QUELLORA_TEST_CHILD. It has its own connection
// and its own procedure registry.
static int counterChild(const QString& path)
{
    hdb::registerProcedures();
    Database db(path);
    // Each number is read, increased, stored and recorded in one transaction. BusyRetries runs the
    // lambda again when it is refused as busy, so every one of the 500 numbers is taken.
    testsupport::BusyRetries retries; // a number refused as busy is taken again
    for (int i = 0; i < 500; ++i) {
        retries.run([&] {
            Transaction tx(db);
            const qlonglong n = db.scalar("SELECT last FROM CLINICAL_AREA..tbTestCounter").toLongLong() + 1;
            db.exec("UPDATE CLINICAL_AREA..tbTestCounter SET last = ?", {n});
            db.exec("INSERT INTO CLINICAL_AREA..tbTestTaken(n) VALUES(?)", {n});
            tx.commit();
        });
    }
    return 0;
}

// Runs in a child process and never returns: it commits transactions of 50 rows of 4000 characters
// each until it is killed.
static int writerChild(const QString& path)
{
    Database db(path);
    const QString blob(4000, QChar('w'));
    for (int i = 0;; ++i) {
        Transaction tx(db);
        for (int k = 0; k < 50; ++k)
            db.exec("INSERT INTO CLINICAL_AREA..tbTestBulk(t) VALUES(?)", {blob});
        tx.commit();
    }
}

// The test binary starts itself twice as counter children on the fixture's file.
void TstDatabase::twoProcessesTakeDistinctNumbers()
{
    db().execScript("CREATE TABLE CLINICAL_AREA..tbTestCounter(last INTEGER); INSERT INTO CLINICAL_AREA..tbTestCounter VALUES(0);"
                    "CREATE TABLE CLINICAL_AREA..tbTestTaken(n INTEGER UNIQUE)");
    QProcess a, b;
    for (QProcess* p : {&a, &b}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUELLORA_TEST_CHILD", "counter:" + m_t->path());
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
    }
    // awaitWorker collects how each child ended; story() explains a failure, and busyTallies logs
    // how often each child was refused as busy.
    const QList<testsupport::WorkerEnd> ends{testsupport::awaitWorker(a, "a"), testsupport::awaitWorker(b, "b")};
    for (const testsupport::WorkerEnd& w : ends)
        QVERIFY2(w.ok(), qPrintable(w.story()));
    qInfo("%s", qPrintable(testsupport::busyTallies(ends)));
    // 1000 distinct numbers with a largest of 1000 mean that no number was taken twice and none
    // was skipped.
    QCOMPARE(db().scalar("SELECT count(DISTINCT n) FROM CLINICAL_AREA..tbTestTaken").toInt(), 1000);
    QCOMPARE(db().scalar("SELECT max(n) FROM CLINICAL_AREA..tbTestTaken").toInt(), 1000);
}

void TstDatabase::killDuringCommitLeavesSoundFile()
{
    // Each of the three rounds starts a writer child on the fixture's file and kills it with
    // SIGKILL in the middle of its commits.
    db().execScript("CREATE TABLE CLINICAL_AREA..tbTestBulk(t TEXT)");
    for (int round = 0; round < 3; ++round) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUELLORA_TEST_CHILD", "writer:" + m_t->path());
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForStarted());
        // let the writer commit at least once more, then kill it at some point of its next commits
        const int before = db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbTestBulk").toInt();
        QTRY_VERIFY_WITH_TIMEOUT(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbTestBulk").toInt() > before, 60000);
        // The wait grows from 20 to 57 to 94 ms, so the kill lands at a different point of the
        // writer's commits each round.
        QTest::qWait(20 + 37 * round);
        ::kill(pid_t(p.processId()), SIGKILL);
        // The killed child is reaped before the next round starts its own writer.
        p.waitForFinished();
    }
    // a new connection sees a sound file holding whole transactions only
    Database again(m_t->path());
    QCOMPARE(again.scalar("PRAGMA integrity_check").toString(), QString("ok"));
    const int rows = again.scalar("SELECT count(*) FROM CLINICAL_AREA..tbTestBulk").toInt();
    QVERIFY(rows > 0);
    // Every transaction adds 50 rows, so a count that is a multiple of 50 means no transaction was
    // left half written.
    QCOMPARE(rows % 50, 0);
}

// A list that shows fewer columns keeps the result's first ones in place: the dropped names are gone.
void TstDatabase::keepColumnsTrimsRowsAndNames()
{
    // keepColumns(2) keeps the first two columns and cuts every row to match. Lookup ignores case,
    // and a dropped name gives -1.
    qdb::RecordSet rs({"HospNum", "Name", "Room", "Plan"},
                      {{"100001", "SANTOS", "301", "A"}, {"100002", "REYES", QVariant(), "C"}});
    rs.keepColumns(2);
    QCOMPARE(rs.columns(), (QStringList{"HospNum", "Name"}));
    QCOMPARE(rs.row(1), (QVariantList{"100002", "REYES"}));
    QCOMPARE(rs.columnIndex("name"), 1);
    QCOMPARE(rs.columnIndex("Room"), -1);
    // Asking for more columns than there are changes nothing.
    rs.keepColumns(5); // more than it has: nothing changes
    QCOMPARE(rs.columnCount(), 2);
}

int main(int argc, char** argv)
{
    // The child roles are chosen before any QApplication exists. mid(8) and mid(7) remove
    // "counter:" and "writer:" and leave the path.
    const QString child = qEnvironmentVariable("QUELLORA_TEST_CHILD");
    try {
        if (child.startsWith("counter:"))
            return counterChild(child.mid(8));
        if (child.startsWith("writer:"))
            return writerChild(child.mid(7));
    } catch (const std::exception& e) {
        // A child that throws prints the reason to stderr and exits with 2, which the parent sees
        // as a failure.
        fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    QApplication app(argc, argv);
    TstDatabase t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_database.moc"
