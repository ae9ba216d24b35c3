// The session row: LoginDate and LogoutDate are the server times of their own saves, whatever
// login time the caller passes.
#include "platform/db/DateText.h"
#include "support/TestDb.h"

#include <QtTest>

class TstSessions : public QObject {
    Q_OBJECT
private slots:
    void timesAreTheServersOwn_data();
    void timesAreTheServersOwn();
};

// Each row passes a different login time: past, future, a date-time value, empty, not a date, or
// null. None of them may reach the saved row.
void TstSessions::timesAreTheServersOwn_data()
{
    QTest::addColumn<QVariant>("passed");
    QTest::newRow("an earlier time") << QVariant("3/5/2018 9:05:12 AM");
    QTest::newRow("a later time") << QVariant("12/31/2030 11:59:59 PM");
    QTest::newRow("the time of the workstation") << QVariant(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    QTest::newRow("empty") << QVariant(QString(""));
    QTest::newRow("not a time") << QVariant("yesterday");
    QTest::newRow("null") << QVariant();
}

void TstSessions::timesAreTheServersOwn()
{
    QFETCH(QVariant, passed);
    TestDb t;
    QDateTime clock(QDate(2026, 3, 5), QTime(9, 30, 15));
    // The lambda captures clock by reference, so moving clock forward also moves the server time
    // the procedures read.
    t->setClock([&clock] { return clock; });
    // The first argument is null. The first cell of the result is the new log sequence, which is 1
    // on an empty session table.
    const qlonglong n =
        t->call("Clinical_Area..SP_QEL_UserLogin", {QVariant(), "1002", "LogIn:", passed, ""}).value(0, 0).toLongLong();
    QCOMPARE(n, 1LL);
    auto field = [&](const char* f) {
        return t->scalar(QStringLiteral("SELECT %1 FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?").arg(f), {n})
            .toString();
    };
    QCOMPARE(field("LoginDate"), QString("2026-03-05 09:30:15"));
    QVERIFY(field("LogoutDate").isEmpty());
    // Five hours and seven seconds later: 09:30:15 plus 18007 s is 14:30:22, the LogoutDate
    // expected below.
    clock = clock.addSecs(3600 * 5 + 7);
    t->call("Clinical_Area..SP_QEL_UserLogin_Update", {"1002", n});
    QCOMPARE(field("LogoutDate"), QString("2026-03-05 14:30:22"));
    QCOMPARE(field("LoginDate"), QString("2026-03-05 09:30:15"));
}

QTEST_GUILESS_MAIN(TstSessions)
#include "tst_sessions.moc"
