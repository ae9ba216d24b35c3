// The facts loader of request pricing on a small fixture: each fact read through its query, and
// only the queries the switches, the client and the patient kind make the rules read.
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "requests/PriceFacts.h"
#include "support/TestDb.h"

#include <QtTest>
#include <sqlite3.h>

using qdb::Money;

namespace {

// The statements a call sends on the connection.
int statementsOf(qdb::Database& db, const std::function<void()>& call)
{
    // The trace callback is a lambda with no capture, so that it can be passed as a plain function
    // pointer; it cannot reach a local, so it counts into this static instead, and the counter is
    // set back to zero on every call.
    static int sent = 0;
    sent = 0;
    // SQLITE_TRACE_STMT calls back each time a statement starts to run on this handle, so the
    // count is the number of statements the call sends, not the number of rows they return.
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void*, void*, void*) {
            ++sent;
            return 0;
        },
        nullptr);
    call();
    // A mask of 0 turns tracing off again before returning, so statements from later tests never
    // add to a counter nobody reads.
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    return sent;
}

} // namespace

class TstPriceFacts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestDb>(true);
        auto& d = m_t->db();
        qdb::Database::setCurrent(&d);
        // FK1 is an ordinary account; FK2 is marked both international and HMO, which the
        // international case below relies on.
        d.exec("INSERT INTO BUILD_FILE..tbCoCompany(AccountNum, Company, InterNational, IsHMO) VALUES "
               "('FK1', 'PERSONAL', '', ''), ('FK2', 'GLOBEX', 'Y', 'Y')");
        d.exec("INSERT INTO BUILD_FILE..tbCoRoom(RoomID, RoomClassID, StationID) VALUES "
               "('FR-ICU', 'C', 'ICU'), ('FR-WARD', 'B', 'W1')");
        // FA1 lies in an ICU room on FK1 and FA2 in a ward on FK2, so each patient exercises a
        // different group of fact queries.
        d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum, AccountNum1) VALUES "
               "('FA1', 'FH1', '2026-01-02 08:00:00', 'FR-ICU', 'FK1', 'FK1'), "
               "('FA2', 'FH2', '2026-01-03 08:00:00', 'FR-WARD', 'FK2', 'FK2')");
        d.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AdmissionTypeID) VALUES ('FA1', 'QV'), ('FA2', '')");
        // Every rate column of the one exam FX holds a different figure, so each expected value
        // shows which column was read; IcuRate 440.4 comes back as the Money 440.40.
        d.exec("INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam, FixRate, RateA, RateB, RateC, RateD, RateE, "
               "RateI, HMORateA, HMORateB, HMOICURate, IcuRate) VALUES "
               "('FX', 'FACT EXAM', 'N', 100, 200, 300, 400, 500, 900, 110, 220, 330, 440.4)");
    }
    void cleanupTestCase() { m_t.reset(); }

    void inPatientAsksOnlyWhatCounts_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("statements");
        QTest::newRow("no switch, ordinary client") << "" << 0;
        QTest::newRow("Wexmora") << "wexmora" << 1;
        QTest::newRow("ICU rate") << "icu" << 2; // the test, then the rate of an ICU patient
    }
    void inPatientAsksOnlyWhatCounts()
    {
        QFETCH(QString, setting);
        QFETCH(int, statements);
        pricing::Switches s;
        s.isWexmora = setting == QLatin1String("wexmora");
        s.allowICURate = setting == QLatin1String("icu");
        pricing::InPatientFacts f;
        const int sent = statementsOf(m_t->db(), [&] {
            // The admission number is given with blanks around it, yet the facts still come out as
            // FA1's (Wexmora through type QV, ICU through its room), so the lookup matches despite
            // the blanks.
            f = pricefacts::inPatientFacts(m_t->db(), s, QStringLiteral(" FA1 "), QStringLiteral("I"), QStringLiteral("FR-ICU"),
                                           QStringLiteral("C"), QStringLiteral("FX"));
        });
        QCOMPARE(sent, statements);
        QCOMPARE(f.wexmora, s.isWexmora); // FA1 is of admission type QV
        QCOMPARE(f.icu, s.allowICURate); // FA1 lies in an ICU room
        // With the ICU switch off the rate is never asked for and stays the empty Money.
        QCOMPARE(f.icuRate, s.allowICURate ? *Money::parse("440.40") : Money{});
    }

    void internationalRateOfTheRoomClass()
    {
        pricing::Switches s;
        s.internationalRate = true;
        // FA2's account is international, and room class B reads the HMO rate of class B (220),
        // not RateB (200).
        const pricing::InPatientFacts f =
            pricefacts::inPatientFacts(m_t->db(), s, QStringLiteral("FA2"), QStringLiteral("I"), QStringLiteral("FR-WARD"),
                                       QStringLiteral("B"), QStringLiteral("FX"));
        QVERIFY(f.international);
        QCOMPARE(f.internationalRoomRate, Money::fromPesos(220));
        // Class F is never priced internationally: nothing is asked.
        const int sent = statementsOf(m_t->db(), [&] {
            pricefacts::inPatientFacts(m_t->db(), s, QStringLiteral("FA2"), QStringLiteral("I"), QStringLiteral("FR-WARD"),
                                       QStringLiteral("F"), QStringLiteral("FX"));
        });
        QCOMPARE(sent, 0);
    }

    void outPatientLuwoAsksNothing()
    {
        pricing::Switches s;
        s.clientName = QStringLiteral("LUWO");
        s.allowHMORate = s.allowERRate = true;
        pricing::OutPatientFacts f;
        const int sent = statementsOf(m_t->db(), [&] {
            // None of the facts come from the database here: "FB1B" ending in B gives endsInB, and
            // the "Y" passed in becomes isHmo as it is, even with the HMO and ER switches on.
            f = pricefacts::outPatientFacts(m_t->db(), s, QStringLiteral("FB1B"), QStringLiteral("Y"), QStringLiteral("FX"));
        });
        QCOMPARE(sent, 0);
        QVERIFY(f.endsInB);
        QCOMPARE(f.isHmo, QStringLiteral("Y"));
    }

    void recordRatesRound()
    {
        ClassRates r;
        r.RateA = 2.675;
        r.RateI = 1.005;
        // Each rate is rounded to centavos, half away from zero: 2.675 gives 2.68, 1.005 gives
        // 1.01 and 0.125 gives 0.13, even though 2.675 and 1.005 sit just below those halves as
        // binary doubles.
        const pricing::Rates rates = pricefacts::ratesOf(r, 0.125);
        QCOMPARE(rates.a(), *Money::parse("2.68"));
        QCOMPARE(rates.i(), *Money::parse("1.01"));
        QCOMPARE(rates.outpatient, *Money::parse("0.13"));
    }

    void switchesAsTheyStand()
    {
        modGlobals::gdblHolidayRate = 12.5;
        modGlobals::gstrClientName = QStringLiteral("BEZ");
        // The switches are read from the globals at the moment of the call, and the holiday rate
        // keeps its decimal 12.5.
        const pricing::Switches s = pricefacts::switches();
        QCOMPARE(s.holidayRate.toString(), QStringLiteral("12.5"));
        QCOMPARE(s.clientName, QStringLiteral("BEZ"));
        // The globals are put back so that later tests reading the switches see their defaults.
        modGlobals::gdblHolidayRate = 0;
        modGlobals::gstrClientName.clear();
    }

private:
    // One fixture database serves every test of the class; cleanupTestCase releases it.
    std::unique_ptr<TestDb> m_t;
};

QTEST_GUILESS_MAIN(TstPriceFacts)
#include "tst_pricefacts.moc"
