// The cash side's part of the hospital database: assessment numbering, line numbers and the billed
// patients' search.
#include "support/TestDb.h"

#include <QtTest>

class TstAssessmentDb : public QObject {
    Q_OBJECT
private slots:
    // The demo holds PA3001..PA3007: the counter gives 3008 next; old lines are numbered per assessment.
    void counterStandsAboveTheNumbersHeld()
    {
        TestDb t(true);
        QCOMPARE(t->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toLongLong(), 3008);
        QCOMPARE(t->scalar("SELECT count(*) FROM BILLING..tbCashAssessment WHERE LineNo IS NULL").toInt(), 0);
        QCOMPARE(t->scalar("SELECT group_concat(LineNo) FROM BILLING..tbCashAssessment WHERE RefNum = 'PA3002'").toString(),
                 QString("1,2"));
        QCOMPARE(t->scalar("SELECT count(*) FROM BILLING..tbCashAssessment WHERE Status = 'REVOKED'").toInt(), 2);
    }

    // Two saves of one number collide at their first line.
    void oneNumberCannotBeSavedTwice()
    {
        TestDb t(true);
        const char* insert = "INSERT INTO BILLING..tbCashAssessment(TransDate, RefNum, LineNo) VALUES('2026-01-01', ?, 1)";
        t->exec(insert, {"PA9001"});
        QVERIFY_THROWS_EXCEPTION(qdb::DbError, t->exec(insert, {"PA9001"}));
    }

    // By admission number, then by last-name prefix; the number's stay is listed once.
    void billedPatientsByNumberOrName()
    {
        TestDb t(true);
        const qdb::RecordSet any = t->query("SELECT p.IdNum, m.LastName FROM PATIENT_DATA..tbPatient p "
                                            "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum ORDER BY p.IdNum LIMIT 1");
        QVERIFY(!any.isEmpty());
        const qdb::RecordSet byNumber = t->call("RADIOLOGY..spGlobal_BilledPatients", {any.text(0, 0)});
        QVERIFY(byNumber.rowCount() >= 1);
        QCOMPARE(byNumber.text(0, "IdNum"), any.text(0, 0));
        QCOMPARE(byNumber.text(0, "PatientType"), QString("I"));
        const qdb::RecordSet byName = t->call("RADIOLOGY..spGlobal_BilledPatients", {any.text(0, 1).left(3).toLower()});
        QVERIFY(byName.rowCount() >= 1);
        for (int i = 0; i < byName.rowCount(); ++i)
            QVERIFY(byName.text(i, "LastName").startsWith(any.text(0, 1).left(3), Qt::CaseInsensitive));
        QVERIFY(t->call("RADIOLOGY..spGlobal_BilledPatients", {""}).isEmpty());
        QVERIFY(t->call("RADIOLOGY..spGlobal_BilledPatients", {"ZZZ'Q"}).isEmpty());
    }
};

QTEST_MAIN(TstAssessmentDb)
#include "tst_assessmentdb.moc"
