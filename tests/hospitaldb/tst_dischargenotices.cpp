// Discharge notices: a ward may post more than one notice of an admission; the earliest (by
// NoticeDate, then the order of posting) decides whether the admission waits for clearance. What
// the department still has to do for an admission holds its clearance up.
#include "support/TestDb.h"

#include <QtTest>

class TstDischargeNotices : public QObject {
    Q_OBJECT
private slots:
    void earliestNoticeDecides_data();
    void earliestNoticeDecides();
    void olderFileIsUpgraded();
    void pendingRequests_data();
    void pendingRequests();
};

void TstDischargeNotices::earliestNoticeDecides_data()
{
    QTest::addColumn<QString>("firstDate");
    QTest::addColumn<bool>("firstCleared");
    QTest::addColumn<QString>("secondDate");
    QTest::addColumn<bool>("secondCleared");
    QTest::addColumn<int>("waiting");
    const QString early = "2026-03-05 08:00:00", late = "2026-03-05 14:00:00";
    QTest::newRow("earlier cleared, later open") << early << true << late << false << 0;
    QTest::newRow("earlier open, later cleared") << early << false << late << true << 1;
    QTest::newRow("both open") << early << false << late << false << 1;
    QTest::newRow("both cleared") << early << true << late << true << 0;
    QTest::newRow("posted later but dated earlier, cleared") << late << false << early << true << 0;
    QTest::newRow("posted later but dated earlier, open") << late << true << early << false << 1;
    QTest::newRow("same date: first posted cleared") << early << true << early << false << 0;
    QTest::newRow("same date: first posted open") << early << false << early << true << 1;
}

void TstDischargeNotices::earliestNoticeDecides()
{
    QFETCH(QString, firstDate);
    QFETCH(bool, firstCleared);
    QFETCH(QString, secondDate);
    QFETCH(bool, secondCleared);
    QFETCH(int, waiting);
    TestDb t;
    auto post = [&](const QString& id, const QString& date, bool cleared) {
        t->exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, HospNum, NoticeDate, PAClearDate) VALUES(?, 'H1', ?, ?)",
                {id, date, cleared ? QVariant("2026-03-05 15:00:00") : QVariant()});
    };
    post("300001", firstDate, firstCleared);
    post("300001", secondDate, secondCleared); // a second notice of the same admission is kept
    post("300002", "2026-03-04 09:00:00", false); // another admission, waiting
    QCOMPARE(t->scalar("SELECT count(*) FROM STATION..tbNurseDischargeNotice WHERE IdNum = '300001'").toInt(), 2);
    QCOMPARE(t->call("Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount ").number("recCount"), double(waiting + 1));
}

// A file made before several notices were allowed: opening it drops the unique index and keeps the
// look-up by admission indexed; its notices stay.
void TstDischargeNotices::olderFileIsUpgraded()
{
    TestDb t;
    t->execScript("DROP INDEX ix_DischargeNotice_IdNum;"
                  "CREATE UNIQUE INDEX ux_DischargeNotice_IdNum ON STATION..tbNurseDischargeNotice(IdNum);");
    t->exec("UPDATE quellora_schema SET version = 1 WHERE module = 'station'");
    t->exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, NoticeDate) VALUES('300001', '2026-03-05 08:00:00')");
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, t->exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, NoticeDate) "
                                                   "VALUES('300001', '2026-03-05 09:00:00')"));
    hdb::install(t.db(), false);
    int latest = 0; // the station module's version: every step it has
    for (const hdb::Module& m : hdb::modules())
        if (m.name == "station")
            latest = int(m.steps.size());
    QVERIFY(latest >= 2);
    QCOMPARE(t->scalar("SELECT version FROM quellora_schema WHERE module = 'station'").toInt(), latest);
    t->exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, NoticeDate) VALUES('300001', '2026-03-05 09:00:00')");
    QCOMPARE(t->scalar("SELECT count(*) FROM STATION..tbNurseDischargeNotice").toInt(), 2);
    const qdb::RecordSet plan = t->query("EXPLAIN QUERY PLAN SELECT PAClearDate FROM STATION..tbNurseDischargeNotice "
                                         "WHERE IdNum = ? ORDER BY NoticeDate, rowid LIMIT 1",
                                         {"300001"});
    QString text;
    for (int r = 0; r < plan.rowCount(); ++r)
        text += plan.text(r, plan.columnCount() - 1) + "\n";
    QVERIFY2(text.contains("ix_DischargeNotice_IdNum"), qPrintable(text));
}

// One line of the admission, charged by the request save (and then resulted or revoked) or sent by a
// ward: whether it holds the clearance up.
void TstDischargeNotices::pendingRequests_data()
{
    QTest::addColumn<QString>("source"); // "charge": a charged line; "ward": a ward's request
    QTest::addColumn<QString>("revenue");
    QTest::addColumn<QString>("formtype");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("pending");
    QTest::newRow("exam waiting for its result") << "charge" << "PA" << "A" << "X" << true;
    QTest::newRow("peak flow waiting for its result") << "charge" << "PA" << "B" << "X" << true;
    QTest::newRow("exam resulted") << "charge" << "PA" << "A" << "W" << false;
    QTest::newRow("exam revoked") << "charge" << "PA" << "A" << "R" << false;
    QTest::newRow("oxygen") << "charge" << "OX" << "" << "X" << false;
    QTest::newRow("equipment") << "charge" << "EQ" << "" << "X" << false;
    QTest::newRow("supply") << "charge" << "RU" << "" << "X" << false;
    QTest::newRow("doctor's fee") << "charge" << "MD" << "" << "X" << false;
    QTest::newRow("ward request waiting") << "ward" << "PA" << "" << "" << true;
    QTest::newRow("ward request charged") << "ward" << "PA" << "" << "X" << false;
    QTest::newRow("ward request revoked") << "ward" << "PA" << "" << "R" << false;
    QTest::newRow("another department's ward request") << "ward" << "LB" << "" << "" << false;
}

void TstDischargeNotices::pendingRequests()
{
    QFETCH(QString, source);
    QFETCH(QString, revenue);
    QFETCH(QString, formtype);
    QFETCH(QString, status);
    QFETCH(bool, pending);
    TestDb t;
    if (source == "charge") {
        t->call("CLINICAL_AREA..sp_pulmoaddrequest", {"H1", "300001", "5001", "1001", "500", "D1", "I", "C12PA", "1002", "5001",
                                                      formtype, "1", "", revenue, "N", "", "0", "DR. CRUZ"});
        t->exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = ? WHERE RequestNum = '5001'", {status});
    } else {
        t->exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, RevenueID, ItemID, RequestDate, "
                "RecordStatus) VALUES('N1', '300001', 'H1', ?, '1001', '2026-03-05 08:00:00', ?)",
                {revenue, status});
    }
    // Another admission's waiting exam never counts.
    t->call("CLINICAL_AREA..sp_pulmoaddrequest", {"H2", "300002", "5002", "1001", "500", "D1", "I", "C13PA", "1002", "5002", "A",
                                                  "1", "", "PA", "N", "", "0", "DR. CRUZ"});
    const qdb::RecordSet rs = t->call("RADIOLOGY..spRadio_PendingRequestPatient", {"300001 ", "PA"});
    QCOMPARE(!rs.isEmpty(), pending);
}

QTEST_GUILESS_MAIN(TstDischargeNotices)
#include "tst_dischargenotices.moc"
