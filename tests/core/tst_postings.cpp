// The postings that run inside a caller's save: the stock-card movement, the charge slip number and
// the keyed clearing of the charge slip print buffer.
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modStoredProcs.h"
#include "platform/components/Drug.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "support/TestDb.h"
#include "support/Workers.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

using namespace modGlobals;

namespace {

// When this variable is set, main runs slipWorker on the named database file instead of the tests.
const char* kWorkerEnv = "QUELLORA_TEST_SLIP_WORKER"; // the database file a worker process takes numbers from
// Half of the numbers, 250 per worker, are taken inside a save that writes a print buffer row.
const int kWorkerNumbers = 500;

// A workstation taking charge slip numbers: half of them inside a save that also writes a print
// buffer row, half alone. Prints each number on its own line; a draw refused because the database
// stayed busy is drawn again (counted on standard error).
int slipWorker(const QString& path)
{
    // Each worker opens its own connection, so the workers compete for the counter like separate
    // workstations.
    qdb::Database db(path);
    testsupport::BusyRetries retries;
    QTextStream out(stdout);
    for (int i = 0; i < kWorkerNumbers; ++i) {
        const QString n = retries.run([&] {
            // Odd draws take a number alone, and even draws take it inside a transaction together
            // with an insert, so both paths race each other.
            if (i % 2 == 1)
                return modStoredProcs::NextChargeSlipNumber(db);
            qdb::Transaction tx(db);
            const QString taken = modStoredProcs::NextChargeSlipNumber(db);
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID) VALUES(?, 'X')", {taken});
            // The number and its row are committed together; the destructor of an uncommitted
            // Transaction rolls back, which would give the counter step back.
            tx.commit();
            return taken;
        });
        out << n << '\n';
    }
    return 0;
}

} // namespace

class TstPostings : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh demo database and user 1002 logged in for department PA; the server
    // date is fixed to a start-up time that a posting must not use.
    void init()
    {
        m_t = std::make_unique<TestDb>(true);
        gobjDrug.reset(new clsDrug);
        gobjCurrentUser.reset(new clsCurrentUser);
        gobjCurrentUser->setPasswordDeptcode("PA");
        QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
        gstrEmployeeCode = "1002";
        gstrServerDate = "1/2/2020 7:00:00 AM"; // start-up's time: never the posting's
    }
    void cleanup()
    {
        // Globals are released before the database they use is destroyed.
        modGlobals::ReleaseAll();
        m_t.reset();
    }

    void stockCardIsDatedByTheServerAtEachPosting();
    void reversalReturnsStock();
    void failingPostingLeavesNothingOfTheSave_data();
    void failingPostingLeavesNothingOfTheSave();
    void callersRollbackUndoesThePosting();

    void chargeSlipNumberIsTheOneShown();
    void chargeSlipNumberRollsBackWithTheSave();
    void chargeSlipCounterWithoutRow();
    void chargeSlipNumbersAreUniqueAcrossProcesses();

    void keyedPrintsKeepEachOthersRows();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    double onHand(const QString& item, const QString& loc)
    {
        return db().scalar("SELECT OnHand FROM INVENTORY..tbInvent WHERE ItemID = ? AND LocationID = ?", {item, loc}).toDouble();
    }
    // A stocked item of location 20.
    QString stockedItem()
    {
        // The lowest ItemID of location 20 is taken, so every run picks the same item.
        return db().scalar("SELECT ItemID FROM INVENTORY..tbInvent WHERE LocationID = '20' ORDER BY ItemID LIMIT 1").toString();
    }
    int count(const char* table)
    {
        // The table name is spliced into the SQL and comes only from the test's own literals.
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
};

void TstPostings::stockCardIsDatedByTheServerAtEachPosting()
{
    // The database clock is replaced by this lambda, so each posting reads the current value of
    // clock.
    QDateTime clock(QDate(2026, 3, 12), QTime(9, 15));
    db().setClock([&clock] { return clock; });
    const QString item = stockedItem();
    const double before = onHand(item, "20");
    modMain::PostStockCard("PH", "100001", "300001", item, "C2001R", 2, qdb::Money::fromCentavos(22450), "", "20", "2S-211");
    // 09:15:00 plus 125 seconds gives 09:17:05 for the second posting's TransDate; its StatedDate
    // keeps minutes only, 09:17.
    clock = clock.addSecs(125);
    modMain::PostStockCard("PH", "100001", "300001", item, "C2002R", 1, qdb::Money::fromCentavos(11225), "", "20", "2S-211");
    const qdb::RecordSet rs = db().query("SELECT TransDate, StatedDate, HospNum, IdNum, ItemID, RefNum, Quantity, QuantityIn, "
                                         "Amount, UserID, Dosage, Remarks, LocationID, RequestNum, RoomID, UnitCost, "
                                         "RevenueID, InventoryCode, OrNum, LotNo, ExpiryDate, Batch, TransType "
                                         "FROM INVENTORY..tbInvStockCard ORDER BY StockCardID");
    QCOMPARE(rs.rowCount(), 2);
    QCOMPARE(rs.text(0, "TransDate"), QString("2026-03-12 09:15:00"));
    QCOMPARE(rs.text(1, "TransDate"), QString("2026-03-12 09:17:05"));
    QCOMPARE(rs.text(0, "StatedDate"), QString("03/12/2026 09:15"));
    QCOMPARE(rs.text(1, "StatedDate"), QString("03/12/2026 09:17"));
    // From HospNum on, the first row holds quantity 2, amount 224.5 from 22450 centavos, user 1002
    // from the login, and location 20 with room 2S-211.
    QCOMPARE(rs.row(0).mid(2),
             (QVariantList{"100001", "300001", item, "C2001R", 2.0,  0.0, 224.5,      "1002",     "PRN",      "", "20",
                           "",       "2S-211", 0.0,  "PH",     "PH", "",  QVariant(), QVariant(), QVariant(), "O"}));
    // The two postings take out 2 + 1 = 3 units.
    QCOMPARE(onHand(item, "20"), before - 3);
}

void TstPostings::reversalReturnsStock()
{
    const QString item = stockedItem();
    const double before = onHand(item, "20");
    modMain::PostStockCard("PH", "100001", "300001", item, "C2001R", 4, qdb::Money::fromCentavos(40000), "", "20", "");
    // A posting with negated quantity and amount puts the stock back, and the amounts sum to zero.
    modMain::PostStockCard("PH", "100001", "300001", item, "C2001R", -4, qdb::Money::fromCentavos(-40000), "", "20", "");
    QCOMPARE(onHand(item, "20"), before);
    QCOMPARE(db().scalar("SELECT sum(Amount) FROM INVENTORY..tbInvStockCard").toDouble(), 0.0);
}

void TstPostings::failingPostingLeavesNothingOfTheSave_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<bool>("drug");
    QTest::newRow("item not on file") << "NOSUCH" << 1.0 << true;
    // NaN makes the quantity not a number, and the empty item means the stocked one is used, so
    // only the quantity is at fault.
    QTest::newRow("quantity not a number") << "" << std::numeric_limits<double>::quiet_NaN() << true;
    QTest::newRow("no drug component") << "" << 1.0 << false;
}

// A save that posts its lines: the failing posting throws, and the save's own rows go with it.
void TstPostings::failingPostingLeavesNothingOfTheSave()
{
    QFETCH(QString, item);
    QFETCH(double, quantity);
    QFETCH(bool, drug);
    const QString good = stockedItem();
    // An empty item takes the good item, so the failure comes from the quantity or the missing
    // drug component alone.
    if (item.isEmpty())
        item = good;
    if (!drug)
        gobjDrug.reset();
    const double before = onHand(good, "20");
    bool thrown = false;
    try {
        qdb::Transaction tx(db());
        db().exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID) VALUES('C2001R', 'A')");
        // With the drug component in place a successful posting comes first, so the rollback must
        // undo it along with the save's own row.
        if (drug)
            modMain::PostStockCard("PH", "100001", "300001", good, "C2001R", 1, qdb::Money::fromPesos(10), "", "20", "");
        modMain::PostStockCard("PH", "100001", "300001", item, "C2001R", quantity, qdb::Money::fromPesos(10), "", "20", "");
        tx.commit();
    } catch (const std::exception&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(count("INVENTORY..tbInvStockCard"), 0);
    QCOMPARE(count("CLINICAL_AREA..tbPulmoChargeSlip"), 0);
    // The failure rolls back the posting's stock change as well as its stock card row.
    QCOMPARE(onHand(good, "20"), before);
}

void TstPostings::callersRollbackUndoesThePosting()
{
    const QString item = stockedItem();
    const double before = onHand(item, "20");
    {
        // The Transaction leaves scope without commit, so its destructor rolls back the posting
        // made inside it.
        qdb::Transaction tx(db());
        modMain::PostStockCard("PH", "100001", "300001", item, "C2001R", 1, qdb::Money::fromPesos(10), "", "20", "");
        QCOMPARE(count("INVENTORY..tbInvStockCard"), 1);
        // the save fails later
    }
    QCOMPARE(count("INVENTORY..tbInvStockCard"), 0);
    QCOMPARE(onHand(item, "20"), before);
}

void TstPostings::chargeSlipNumberIsTheOneShown()
{
    const QString shown = db().scalar("Select chargeslip from CLINICAL_AREA..tbPulmoSlip").toString();
    // The counter holds the next number to hand out, formatted as C<n>R.
    QVERIFY(shown.toInt() > 1000); // the demo hospital's slips came before
    QCOMPARE(modStoredProcs::NextChargeSlipNumber(), "C" + shown + "R");
    QCOMPARE(modStoredProcs::NextChargeSlipNumber(), QString("C%1R").arg(shown.toInt() + 1));
    // Two draws advance the counter by 2.
    QCOMPARE(db().scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toInt(), shown.toInt() + 2);
}

void TstPostings::chargeSlipNumberRollsBackWithTheSave()
{
    const QString next = QString("C%1R").arg(db().scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toInt());
    {
        qdb::Transaction tx(db());
        // A number drawn in a transaction that rolls back is handed out again by the next draw.
        QCOMPARE(modStoredProcs::NextChargeSlipNumber(), next);
    }
    QCOMPARE(modStoredProcs::NextChargeSlipNumber(), next);
}

void TstPostings::chargeSlipCounterWithoutRow()
{
    // The counter is one row: a second one is refused.
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, db().exec("INSERT INTO CLINICAL_AREA..tbPulmoSlip(SlipID, chargeslip) VALUES(2, 5)"));
    db().exec("DELETE FROM CLINICAL_AREA..tbPulmoSlip");
    try {
        // With the row deleted, a draw must throw a DbError naming the table and leave no
        // transaction open.
        modStoredProcs::NextChargeSlipNumber();
        QFAIL("a number was taken from no counter");
    } catch (const qdb::DbError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("CLINICAL_AREA..tbPulmoSlip"), e.what());
    }
    QVERIFY(!db().inTransaction());
}

void TstPostings::chargeSlipNumbersAreUniqueAcrossProcesses()
{
    // Eight workers each take 500 numbers, 4000 in all.
    const int workers = 8;
    const int first = db().scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toInt();
    QList<QProcess*> procs;
    for (int i = 0; i < workers; ++i) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWorkerEnv, m_t->path());
        p->setProcessEnvironment(env);
        // Each worker runs this same test executable with the variable set, so its main goes to
        // slipWorker.
        p->start(QCoreApplication::applicationFilePath(), {});
        procs << p;
    }
    QList<testsupport::WorkerEnd> ends;
    for (int i = 0; i < workers; ++i)
        ends << testsupport::awaitWorker(*procs[i], QString::number(i));
    for (const testsupport::WorkerEnd& w : std::as_const(ends))
        QVERIFY2(w.ok(), qPrintable(w.story()));
    qInfo("%s", qPrintable(testsupport::busyTallies(ends)));
    QSet<QString> numbers;
    int total = 0;
    for (const testsupport::WorkerEnd& w : std::as_const(ends)) {
        const QStringList lines = QString::fromLatin1(w.out).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == kWorkerNumbers, qPrintable(w.story()));
        total += int(lines.size());
        for (const QString& l : lines)
            numbers.insert(l);
    }
    QCOMPARE(total, workers * kWorkerNumbers);
    // The set of numbers is as large as the total, so no number was handed out twice.
    QCOMPARE(int(numbers.size()), workers * kWorkerNumbers);
    // Every number from first to first + 3999 appears, so there are no gaps.
    for (int n = first; n < first + workers * kWorkerNumbers; ++n)
        QVERIFY2(numbers.contains(QStringLiteral("C%1R").arg(n)), qPrintable(QString::number(n)));
    QCOMPARE(db().scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toInt(), first + workers * kWorkerNumbers);
    // Only the even draws wrote a print row: 8 × 250 = 2000.
    QCOMPARE(count("CLINICAL_AREA..tbPulmoChargeSlip"), workers * kWorkerNumbers / 2);
}

void TstPostings::keyedPrintsKeepEachOthersRows()
{
    // A second connection to the same file plays another workstation.
    qdb::Database other(m_t->path()); // a second workstation
    auto write = [](qdb::Database& d, const QString& ref, int lines) {
        qdb::Transaction tx(d);
        // Clearing is keyed by slip reference, so a reprint replaces only its own rows before
        // writing the new ones.
        modStoredProcs::ClearPulmoChargeSlip(d, ref);
        for (int i = 0; i < lines; ++i)
            d.exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID, Amount) VALUES(?, ?, 100)",
                   {ref, QString::number(i)});
        tx.commit();
    };
    write(db(), "C2001R", 3);
    write(other, "C2002R", 2);
    auto lines = [&](const char* ref) {
        return db()
            .scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ?", {QString::fromLatin1(ref)})
            .toInt();
    };
    QCOMPARE(lines("C2001R"), 3);
    QCOMPARE(lines("C2002R"), 2);
    // Printed again (a reprint): its old rows are replaced, the other print's stay.
    write(db(), "C2001R", 1);
    QCOMPARE(lines("C2001R"), 1);
    QCOMPARE(lines("C2002R"), 2);
    // The overload without a database is given the reference with blanks around it and is still
    // expected to clear C2002R.
    modStoredProcs::ClearPulmoChargeSlip(" C2002R ");
    QCOMPARE(lines("C2002R"), 0);
    QCOMPARE(lines("C2001R"), 1);
}

int main(int argc, char** argv)
{
    // In worker mode a failure is printed to standard error and the process exits with 2.
    if (qEnvironmentVariableIsSet(kWorkerEnv)) {
        QCoreApplication app(argc, argv);
        try {
            return slipWorker(qEnvironmentVariable(kWorkerEnv));
        } catch (const std::exception& e) {
            fprintf(stderr, "%s\n", e.what());
            return 2;
        }
    }
    // Otherwise the test class runs under a full QApplication.
    QApplication app(argc, argv);
    TstPostings tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_postings.moc"
