// What request pricing reads from the database: the day's charges of an item, company prices and the
// mark-up choices of the demo hospital.
#include "support/TestDb.h"

#include <QtTest>

class TstPricingProcs : public QObject {
    Q_OBJECT
private slots:
    // Only today's charges of that item to that hospital number count, revoked ones not; the remark
    // names the time and the charge slip.
    void dailyChargesAreTodaysOnly()
    {
        TestDb t(true);
        t->setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(15, 0)); });
        auto charge = [&](const char* num, const char* hosp, const char* item, const char* when, const char* status) {
            t->exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, RefNum, transdate, "
                    "RequestStatus) VALUES(?, ?, 'X1', ?, 'C77R', ?, ?)",
                    {num, hosp, item, when, status});
        };
        charge("T1", "H9", "ABG", "2026-03-05 08:15:00", "X");
        charge("T2", "H9", "ABG", "2026-03-04 23:59:00", "X"); // yesterday
        charge("T3", "H9", "PFT", "2026-03-05 09:00:00", "R"); // revoked
        charge("T4", "H8", "ABG", "2026-03-05 10:00:00", "X"); // another patient
        qdb::RecordSet rs = t->call("CLINICAL_AREA..sp_Pulmo_SearchDailyCharges", {" H9 ", "abg"});
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.text(0, "Remarks"), QString("Already charged today at 08:15, charge slip C77R (request T1)."));
        QVERIFY(t->call("CLINICAL_AREA..sp_Pulmo_SearchDailyCharges", {"H9", "PFT"}).isEmpty());
        QVERIFY(t->call("CLINICAL_AREA..sp_Pulmo_SearchDailyCharges", {"H'9", "ABG"}).isEmpty());
    }

    void companyPriceAndMarkups()
    {
        TestDb t(true);
        t->exec("INSERT INTO INVENTORY..tbInvCompanyPrice(ItemID, LocationID, CompanyPrice) VALUES('X1', 'R', 70.125)");
        const qdb::RecordSet price = t->call("INVENTORY..sp_Get_CompanyPrice", {"x1", "r"});
        QCOMPARE(price.rowCount(), 1);
        QCOMPARE(price.number("CompanyPrice"), 70.125);
        QVERIFY(t->call("INVENTORY..sp_Get_CompanyPrice", {"X1", "S"}).isEmpty());
        QVERIFY(t->scalar("SELECT count(*) FROM INVENTORY..tbInvCompanyPrice").toInt() > 1); // demo prices
        // The picker reads the table whole: key, percentage, description.
        const qdb::RecordSet markups = t->query("SELECT * FROM Build_file..tbcoMarkup ORDER BY Percentage");
        QCOMPARE(markups.columns(), (QStringList{"MarkupID", "Percentage", "Description"}));
        QCOMPARE(markups.rowCount(), 3);
        QCOMPARE(markups.value(2, 1).toDouble(), 30.0);
    }
};

QTEST_MAIN(TstPricingProcs)
#include "tst_pricingprocs.moc"
