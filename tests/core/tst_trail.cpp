// The activity trail and the session rows it lives in.
#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "patients/clsCashPatientSearch.h"
#include "platform/db/DateText.h"
#include "support/TestDb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

using namespace modGlobals;

class TstTrail : public QObject {
    Q_OBJECT
private slots:
    void init() { m_t = std::make_unique<TestDb>(); }
    void cleanup()
    {
        modGlobals::ReleaseAll();
        m_t.reset();
    }

    void textsAreAppendedInOrder();
    void nullRemarksTakeTheTextAlone();
    void textIsLostWithoutThisRunsOpenRow_data();
    void textIsLostWithoutThisRunsOpenRow();
    void textsKeepApostrophes();
    void trailFailureNeverFailsTheAction();
    void callersRollbackTakesTheText();
    void sessionNumbersAreUniqueAcrossWorkstations();
    void closingNeedsTheNumber();
    void changeLogRowCarriesItsOwnSaveTime();
    void busyDatabaseKeepsTextsInOrder_data();
    void busyDatabaseKeepsTextsInOrder();
    void keptTextsAreWrittenAtTheNextStart();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    QString remarks(qlonglong n)
    {
        return db().scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {n}).toString();
    }
    QStringList filesBeside(const QString& pattern) const
    {
        return QDir(m_t->dir()).entryList({"hospital.db." + pattern}, QDir::Files);
    }
    void startSession(const QString& employee)
    {
        gstrEmployeeCode = employee;
        glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), employee, "LogIn:", "3/5/2018 9:05:12 AM");
    }
};

void TstTrail::textsAreAppendedInOrder()
{
    startSession("1002");
    QCOMPARE(glngLogSequence, 1LL);
    // the server time of the save, not the login time passed
    QVERIFY(qAbs(qdt::parse(db().scalar("SELECT LoginDate FROM CLINICAL_AREA..tbQEL_UserLogin").toString())
                     .secsTo(QDateTime::currentDateTime())) < 60);
    gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, "Open Request Entry Form; ");
    gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, "Click Save; ");
    gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, "Exit Request Entry Form; ");
    QCOMPARE(remarks(1), QString("LogIn:Open Request Entry Form; Click Save; Exit Request Entry Form; "));
}

void TstTrail::nullRemarksTakeTheTextAlone()
{
    startSession("1002");
    db().exec("UPDATE CLINICAL_AREA..tbQEL_UserLogin SET Remarks = NULL");
    gobjCashPatientSearch->Update_LogFile("1002", "Open User Logs;");
    QCOMPARE(remarks(1), QString("Open User Logs;"));
}

void TstTrail::textIsLostWithoutThisRunsOpenRow_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("session closed") << "closed";
    QTest::newRow("no session this run") << "none";
    QTest::newRow("another employee's code") << "other";
    QTest::newRow("no connection") << "no connection";
}

// An earlier run of the same employee left its row open: this run's trail never goes there.
void TstTrail::textIsLostWithoutThisRunsOpenRow()
{
    QFETCH(QString, situation);
    db().exec("INSERT INTO CLINICAL_AREA..tbQEL_UserLogin(logsequence, EmployeeID, LoginDate, Remarks) "
              "VALUES(5, '1002', '2024-01-01 08:00:00', 'LogIn:')");
    startSession("1002");
    QCOMPARE(glngLogSequence, 6LL);
    QString employee = "1002";
    if (situation == "closed")
        ActivityTrail::CloseSession(db(), "1002", glngLogSequence);
    if (situation == "none")
        glngLogSequence = 0;
    if (situation == "other")
        employee = "1003";
    if (situation == "no connection") {
        qdb::Database::setCurrent(nullptr);
    }
    gobjCashPatientSearch->Update_LogFile(employee, "Click Save; ");
    QCOMPARE(remarks(5), QString("LogIn:"));
    QCOMPARE(remarks(6), QString("LogIn:"));
}

void TstTrail::textsKeepApostrophes()
{
    startSession("1002");
    const QString text = "UPDATE PRECAUTIONS: O'BRIEN'S ALLERGY'); DROP TABLE x; -- for ID Number 123 by 1001;";
    gobjCashPatientSearch->Update_LogFile("1002", text);
    QCOMPARE(remarks(1), "LogIn:" + text);
}

// The caller's save goes through although its trail text could not be written.
void TstTrail::trailFailureNeverFailsTheAction()
{
    startSession("1002");
    db().execScript("CREATE TABLE CLINICAL_AREA..tbTestSave(v TEXT)");
    db().exec("CREATE TRIGGER trTestTrailFails BEFORE UPDATE OF Remarks ON CLINICAL_AREA..tbQEL_UserLogin "
              "BEGIN SELECT RAISE(ABORT, 'the trail cannot be written'); END");
    {
        qdb::Transaction tx(db());
        db().exec("INSERT INTO CLINICAL_AREA..tbTestSave(v) VALUES('saved')");
        gobjCashPatientSearch->Update_LogFile("1002", "Click Save; ");
        db().exec("INSERT INTO CLINICAL_AREA..tbTestSave(v) VALUES('after')");
        tx.commit();
    }
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbTestSave").toInt(), 2);
    gobjCashPatientSearch->Update_LogFile("1002", "Click Close; "); // outside a transaction too
    QCOMPARE(remarks(1), QString("LogIn:"));
}

void TstTrail::callersRollbackTakesTheText()
{
    startSession("1002");
    gobjCashPatientSearch->Update_LogFile("1002", "Open Request Entry Form; ");
    {
        qdb::Transaction tx(db());
        gobjCashPatientSearch->Update_LogFile("1002", "Click Save; ");
        tx.rollback();
    }
    gobjCashPatientSearch->Update_LogFile("1002", "Click Close; ");
    QCOMPARE(remarks(1), QString("LogIn:Open Request Entry Form; Click Close; "));
}

// Two workstations that read the same next number still write distinct session rows.
void TstTrail::sessionNumbersAreUniqueAcrossWorkstations()
{
    qdb::Database other(m_t->path());
    const QVariant expected = db().scalar("Select Max(logsequence) + 1  as LogSequence from Clinical_Area..tbQEL_UserLogin");
    QVERIFY(expected.isNull());
    const qlonglong a = ActivityTrail::OpenSession(db(), expected, "1002", "LogIn:", "");
    const qlonglong b = ActivityTrail::OpenSession(other, expected, "1003", "LogIn:", "");
    QCOMPARE(a, 1LL);
    QCOMPARE(b, 2LL);
    QVERIFY_THROWS_EXCEPTION(qdb::DbError,
                             db().exec("INSERT INTO CLINICAL_AREA..tbQEL_UserLogin(logsequence, EmployeeID) VALUES(2, 'x')"));
    QCOMPARE(db().scalar("SELECT EmployeeID FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = 2").toString(),
             QString("1003"));
}

void TstTrail::closingNeedsTheNumber()
{
    startSession("1002");
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, db().call("Clinical_Area..SP_QEL_UserLogin_Update", {"1002"}));
    QVERIFY(db().scalar("SELECT LogoutDate FROM CLINICAL_AREA..tbQEL_UserLogin").isNull());
    db().setClock([] { return QDateTime(QDate(2024, 2, 3), QTime(17, 30)); });
    ActivityTrail::CloseSession(db(), "1002", glngLogSequence);
    QCOMPARE(db().scalar("SELECT LogoutDate FROM CLINICAL_AREA..tbQEL_UserLogin").toString(), QString("2024-02-03 17:30:00"));
}

void TstTrail::changeLogRowCarriesItsOwnSaveTime()
{
    QDateTime now(QDate(2024, 2, 3), QTime(9, 0));
    db().setClock([&now] { return now; });
    db().call("BUILD_FILE..spBuild_LogUserUpdate", {"1002", "PA", "IPD SAVE REQUEST 0001'23"});
    now = now.addSecs(75);
    db().call("BUILD_FILE..spBuild_LogUserUpdate", {"1001", "User Rights", "SAVE/EDIT USER RIGHTS; EmployeeCode:1002"});
    const qdb::RecordSet rs =
        db().query("SELECT EmployeeID, Module, Action, LogDate FROM BUILD_FILE..tbUserUpdateLog ORDER BY LogID");
    QCOMPARE(rs.rowCount(), 2);
    QCOMPARE(rs.text(0, "Action"), QString("IPD SAVE REQUEST 0001'23"));
    QCOMPARE(rs.text(0, "LogDate"), QString("2024-02-03 09:00:00"));
    QCOMPARE(rs.text(1, "Module"), QString("User Rights"));
    QCOMPARE(rs.text(1, "LogDate"), QString("2024-02-03 09:01:15"));
}

// How long a window may take over its trail while another workstation holds the write lock: far
// below the connection's busy wait, which the trail must not sit through.
constexpr qint64 kNoWaitMs = 4000;

void TstTrail::busyDatabaseKeepsTextsInOrder_data()
{
    QTest::addColumn<bool>("closedMeanwhile");
    QTest::addColumn<QString>("expected");
    QTest::newRow("row still open") << false << "LogIn:Open List of Patient Form; Click Save; Click Close; Exit Form; ";
    // Texts made while the row was open still go to it; the one made after it closed is lost.
    QTest::newRow("row closed before they are written") << true << "LogIn:Open List of Patient Form; Click Save; Click Close; ";
}

// Another workstation holds the write lock: the texts made meanwhile cost no wait, and go to the
// session's trail in the order they were made once the lock is let go.
void TstTrail::busyDatabaseKeepsTextsInOrder()
{
    QFETCH(bool, closedMeanwhile);
    QFETCH(QString, expected);
    QDateTime now(QDate(2024, 2, 3), QTime(9, 0));
    db().setClock([&now] { return now; });
    startSession("1002");
    QVERIFY(db().busyTimeout() > 2 * kNoWaitMs);

    qdb::Database other(m_t->path());
    other.execScript("BEGIN IMMEDIATE");
    QElapsedTimer waited;
    waited.start();
    for (const char* text : {"Open List of Patient Form; ", "Click Save; ", "Click Close; "})
        gobjCashPatientSearch->Update_LogFile("1002", text);
    QVERIFY2(waited.elapsed() < kNoWaitMs, qPrintable(QString("the trail held the window %1 ms").arg(waited.elapsed())));
    QCOMPARE(remarks(1), QString("LogIn:"));
    QCOMPARE(ActivityTrail::Kept(), QStringList({"Open List of Patient Form; ", "Click Save; ", "Click Close; "}));
    other.execScript("COMMIT");

    // Before the kept texts are retried: the session may close, and a new text may be made; the
    // new one never goes ahead of them.
    now = now.addSecs(5);
    if (closedMeanwhile)
        ActivityTrail::CloseSession(db(), "1002", glngLogSequence);
    now = now.addSecs(5);
    gobjCashPatientSearch->Update_LogFile("1002", "Exit Form; ");
    QTRY_COMPARE_WITH_TIMEOUT(remarks(1), expected, 20000);
    QTRY_VERIFY(ActivityTrail::Kept().isEmpty());
}

// The program ends while the database is busy: the kept texts wait in a file beside the database
// file, and the next start writes them ahead of its own.
void TstTrail::keptTextsAreWrittenAtTheNextStart()
{
    startSession("1002");
    qdb::Database other(m_t->path());
    other.execScript("BEGIN IMMEDIATE");
    ActivityTrail::Write("1002", "Open User Logs;");
    ActivityTrail::Write("1002", "Exit program;");
    modGlobals::ReleaseAll(); // the program ends
    QVERIFY(ActivityTrail::Kept().isEmpty());
    const QStringList files = filesBeside("kept-trail-*");
    QCOMPARE(files.size(), 1);
    QCOMPARE(QFile(QDir(m_t->dir()).filePath(files.first())).permissions() & 0x0077, QFileDevice::Permissions());

    // A start while the database is still busy takes the file and ends again: the texts are kept
    // once, in a new file, not twice.
    ActivityTrail::TakeKeptFromEarlierRuns(db());
    QCOMPARE(ActivityTrail::Kept(), QStringList({"Open User Logs;", "Exit program;"}));
    modGlobals::ReleaseAll();
    QCOMPARE(filesBeside("*-trail-*").size(), 1);
    QCOMPARE(filesBeside("kept-trail-*").size(), 1);
    QCOMPARE(remarks(1), QString("LogIn:"));

    other.execScript("COMMIT");
    glngLogSequence = 1;
    gstrEmployeeCode = "1002";
    // the next start
    ActivityTrail::TakeKeptFromEarlierRuns(db());
    ActivityTrail::Write("1002", "Open Request Entry Form; ");
    QTRY_COMPARE_WITH_TIMEOUT(remarks(1), QString("LogIn:Open User Logs;Exit program;Open Request Entry Form; "), 20000);
    QTRY_VERIFY(filesBeside("*-trail-*").isEmpty());
}

QTEST_MAIN(TstTrail)
#include "tst_trail.moc"
