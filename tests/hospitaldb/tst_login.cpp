// The login check PASSWORD..sp_QEL_CheckLogin: who gets a row, that a refusal tells nothing by the
// time it takes, and that a hash made with weaker settings is renewed by a successful check.
#include "hospitaldb/Passwords.h"
#include "support/TestDb.h"

#include <QtTest>
#include <ctime>
#include <sodium.h>

class TstLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { m_t.reset(); }

    void check_data();
    void check();
    void refusalTakesAsLongAsAWrongPassword_data();
    void refusalTakesAsLongAsAWrongPassword();
    void weakHashIsRenewedOnSuccess();

private:
    qdb::RecordSet check(const QString& user, const QString& password, const QString& dept)
    {
        return m_t->db().call("Password..sp_QEL_CheckLogin", {user, password, dept});
    }
    // The processor time this thread spends on one check (the hash runs on the calling thread), so
    // that time spent waiting for a busy machine's cores does not count.
    static qint64 threadNanoseconds()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    qint64 fastest(const QString& user, const QString& password, const QString& dept, int tries = 3)
    {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < tries; ++i) {
            const qint64 start = threadNanoseconds();
            check(user, password, dept);
            best = std::min(best, threadNanoseconds() - start);
        }
        return best;
    }
    std::unique_ptr<TestDb> m_t;
};

void TstLogin::initTestCase() { QVERIFY(sodium_init() >= 0); }

void TstLogin::init()
{
    m_t = std::make_unique<TestDb>(true); // the demo users, all of department "PA"
    hdb::addUser(m_t->db(), {"O'HARA", "O'HARA", "SEAN", "", "PA", "RESPIRATORY THERAPIST", false}, "sean's pw");
    hdb::addUser(m_t->db(), {"2001", "RADIO", "RITA", "M", "XR", "RADIOLOGIC TECHNOLOGIST", false}, "xray2001");
}

void TstLogin::check_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("row"); // empty: no row

    QTest::newRow("right password") << "1002"
                                    << "therapy1002"
                                    << "PA" << QStringList{"1002", "BELMONTE", "CLARISSA", "DIZON"};
    QTest::newRow("department in other case") << "1002"
                                              << "therapy1002"
                                              << "pa" << QStringList{"1002", "BELMONTE", "CLARISSA", "DIZON"};
    QTest::newRow("wrong password") << "1002"
                                    << "therapy1003"
                                    << "PA" << QStringList{};
    QTest::newRow("password in other case") << "1002"
                                            << "THERAPY1002"
                                            << "PA" << QStringList{};
    QTest::newRow("unknown user") << "9999"
                                  << "therapy1002"
                                  << "PA" << QStringList{};
    QTest::newRow("user of another department") << "2001"
                                                << "xray2001"
                                                << "PA" << QStringList{};
    QTest::newRow("department user at another department") << "1002"
                                                           << "therapy1002"
                                                           << "XR" << QStringList{};
    QTest::newRow("empty user") << ""
                                << "therapy1002"
                                << "PA" << QStringList{};
    QTest::newRow("empty password") << "1002"
                                    << ""
                                    << "PA" << QStringList{};
    QTest::newRow("empty department") << "1002"
                                      << "therapy1002"
                                      << "" << QStringList{};
    QTest::newRow("all empty") << ""
                               << ""
                               << "" << QStringList{};
    QTest::newRow("apostrophe in the user ID") << "O'HARA"
                                               << "sean's pw"
                                               << "PA" << QStringList{"O'HARA", "O'HARA", "SEAN", ""};
    QTest::newRow("apostrophe that would end a pasted text") << "1002' OR '1'='1"
                                                             << "x' OR '1'='1"
                                                             << "PA" << QStringList{};
    QTest::newRow("user ID with a blank") << "1002 "
                                          << "therapy1002"
                                          << "PA" << QStringList{};
}

void TstLogin::check()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, dept);
    QFETCH(QStringList, row);
    const qdb::RecordSet rs = check(user, password, dept);
    QCOMPARE(rs.columns(), (QStringList{"EmployeeID", "LastName", "FirstName", "MiddleName"}));
    QCOMPARE(rs.rowCount(), row.isEmpty() ? 0 : 1);
    for (int c = 0; c < row.size(); ++c)
        QCOMPARE(rs.text(0, c), row[c]);
}

void TstLogin::refusalTakesAsLongAsAWrongPassword_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("dept");
    QTest::newRow("unknown user") << "9999"
                                  << "PA";
    QTest::newRow("user of another department") << "2001"
                                                << "PA";
    QTest::newRow("empty user") << ""
                                << "PA";
}

// A refusal verifies a password hash too (a decoy): it takes as long as a wrong password, give or
// take the machine's noise, so the time does not tell which user IDs exist.
void TstLogin::refusalTakesAsLongAsAWrongPassword()
{
    QFETCH(QString, user);
    QFETCH(QString, dept);
    // The two are timed in turns, so that a machine that gets busier or quieter meanwhile weighs on
    // both alike; each keeps its fastest try.
    qint64 wrong = std::numeric_limits<qint64>::max();
    qint64 refused = wrong;
    for (int round = 0; round < 4; ++round) {
        wrong = std::min(wrong, fastest("1002", "not the password", "PA", 1));
        refused = std::min(refused, fastest(user, "not the password", dept, 1));
    }
    QVERIFY2(refused * 3 > wrong, qPrintable(QStringLiteral("%1 ns against %2 ns").arg(refused).arg(wrong)));
}

void TstLogin::weakHashIsRenewedOnSuccess()
{
    qdb::Database& db = m_t->db();
    char weak[crypto_pwhash_argon2id_STRBYTES];
    const QByteArray pw("therapy1003");
    QCOMPARE(crypto_pwhash_argon2id_str(weak, pw.constData(), pw.size(), crypto_pwhash_argon2id_OPSLIMIT_MIN,
                                        crypto_pwhash_argon2id_MEMLIMIT_MIN),
             0);
    db.exec("UPDATE PASSWORD..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = '1003'", {QString::fromLatin1(weak)});
    auto hash = [&](const char* user) {
        return db.scalar("SELECT PasswordHash FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?", {user}).toString();
    };

    QCOMPARE(check("1003", "wrong", "PA").rowCount(), 0);
    QCOMPARE(hash("1003"), QString::fromLatin1(weak)); // a refusal renews nothing
    QCOMPARE(check("1003", "therapy1003", "PA").rowCount(), 1);
    const QByteArray renewed = hash("1003").toLatin1();
    QVERIFY(renewed != QByteArray(weak));
    const hdb::PasswordSettings s = hdb::passwordSettings();
    QCOMPARE(crypto_pwhash_argon2id_str_needs_rehash(renewed.constData(), s.opslimit, s.memlimit), 0);
    QCOMPARE(check("1003", "therapy1003", "PA").rowCount(), 1); // and it still verifies

    const QString current = hash("1002");
    QCOMPARE(check("1002", "therapy1002", "PA").rowCount(), 1);
    QCOMPARE(hash("1002"), current); // a hash of today's settings stays
}

QTEST_GUILESS_MAIN(TstLogin)
#include "tst_login.moc"
