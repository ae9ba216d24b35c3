// The pharmacy and supply requests without windows: the slip rules, the save to the log book (its
// exact arguments and stored rows, refusals, a failure that leaves nothing), the status listing and
// the revoke.
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "support/TestDb.h"
#include "ward/RequestRevoke.h"
#include "ward/SlipRules.h"
#include "ward/SlipSaver.h"

#include <QtTest>

using slip::SlipRow;
using slip::Twin;

Q_DECLARE_METATYPE(slip::Twin)
Q_DECLARE_METATYPE(slip::QuantityCheck)

namespace {

// Builds a slip row with a fixed description and remarks; the last field 150.5 times the default
// quantity 2 gives the default amount 301.00, the same product lineAmount yields in amounts().
SlipRow item(const QString& code, const QString& qty = "2", const QString& amount = "301.00", const QString& freq = "BID")
{
    return {code, "SALBUTAMOL NEBULE", freq, qty, amount, "AFTER MEALS", "0", "150.5"};
}

// The hospital and admission numbers carry surrounding blanks so the tests show them trimmed:
// logBookArguments and the stored rows hold 100001 and 300001.
slip::SlipHeader header()
{
    slip::SlipHeader h;
    h.hospNum = " 100001 ";
    h.idNum = " 300001 ";
    h.patientType = "I";
    h.doctorId = "D01";
    h.employeeCode = "1002";
    h.clientName = "VUL";
    h.revenueId = "PA";
    return h;
}

// Reads the first column of the first row as an int, so it suits the count(*) queries below.
int count(qdb::Database& db, const QString& sql, const QVariantList& p = {}) { return db.scalar(sql, p).toInt(); }

} // namespace

class TstPharmacyRequests : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test opens a TestDb, so the procedures the saver and the status
    // listings call are registered first.
    void initTestCase() { hdb::registerProcedures(); }

    void completeAndQualifiedRows_data();
    void completeAndQualifiedRows();
    void duplicateSkipsCurrentAndLastRows_data();
    void duplicateSkipsCurrentAndLastRows();
    void confinedRefusals_data();
    void confinedRefusals();
    void quantities_data();
    void quantities();
    void amounts();
    void logBookArgumentsOfBothTwins();

    void saveWritesOneLogBookRowPerCompleteRow();
    void saveRefusesEmptyOrIncompleteSlips();
    void failureOnTheThirdRowLeavesNothing();

    void statusListsShowTheDepartmentsRows();
    void revokeByStatus_data();
    void revokeByStatus();
    void revokeWithoutLogBookRowChangesNothing();
};

// Pharmacy completeness needs Freq. and supply completeness does not; a row qualifies as soon as
// any field holds more than blanks, so a price alone qualifies yet completes neither twin.
void TstPharmacyRequests::completeAndQualifiedRows_data()
{
    QTest::addColumn<SlipRow>("row");
    QTest::addColumn<bool>("pharmacyComplete");
    QTest::addColumn<bool>("supplyComplete");
    QTest::addColumn<bool>("qualified");
    QTest::newRow("full") << item("100101") << true << true << true;
    QTest::newRow("no Freq.: supply only") << item("100101", "2", "301.00", "") << false << true << true;
    QTest::newRow("no quantity") << item("100101", "") << false << false << true;
    QTest::newRow("blank") << SlipRow{} << false << false << false;
    QTest::newRow("blanks only") << SlipRow{" ", "  ", "", "", "", "", "", ""} << false << false << false;
    QTest::newRow("a price only") << SlipRow{"", "", "", "", "", "", "", "10"} << false << false << true;
}

void TstPharmacyRequests::completeAndQualifiedRows()
{
    QFETCH(SlipRow, row);
    QFETCH(bool, pharmacyComplete);
    QFETCH(bool, supplyComplete);
    QFETCH(bool, qualified);
    QCOMPARE(slip::completeRow(row, Twin::Pharmacy), pharmacyComplete);
    QCOMPARE(slip::completeRow(row, Twin::Supply), supplyComplete);
    QCOMPARE(slip::qualifiedRow(row), qualified);
}

// The current index counts rows from 1, matching the existing comment's numbering.
void TstPharmacyRequests::duplicateSkipsCurrentAndLastRows_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("duplicate");
    // rows: 1 "100101", 2 "100102", 3 (last) "100103"
    QTest::newRow("another row") << 2 << " 100101" << true;
    // Row 1 holds 100101 itself, so the current row is never its own duplicate; the case before
    // shows a leading blank in the code still matches row 1.
    QTest::newRow("the current row") << 1 << "100101" << false;
    QTest::newRow("the last row") << 1 << "100103" << false;
    QTest::newRow("nowhere") << 3 << "100199" << false;
}

void TstPharmacyRequests::duplicateSkipsCurrentAndLastRows()
{
    QFETCH(int, current);
    QFETCH(QString, code);
    QFETCH(bool, duplicate);
    // The code list, the current row and the entered code are all duplicateCode needs; the last
    // entry of the list is skipped as well as the current one.
    QCOMPARE(slip::duplicateCode({"100101", "100102", "100103"}, current, code), duplicate);
}

// The expected texts show the order of checks: no row refuses nothing, a cash-basis flag of 1 or
// "1" refuses both twins, and only after that does okeyqel refuse the pharmacy alone.
void TstPharmacyRequests::confinedRefusals_data()
{
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QVariant>("ask");
    QTest::addColumn<QVariant>("okeyqel");
    QTest::addColumn<QString>("pharmacy");
    QTest::addColumn<QString>("supply");
    const QString cash = "Patient's account has been placed under cash basis.";
    const QString closed = "Patient's account has already been closed.";
    const QString red = "This patient is under red tag.";
    QTest::newRow("no row") << false << QVariant(1) << QVariant(0) << ""
                            << "";
    QTest::newRow("cash basis") << true << QVariant(1) << QVariant(0) << cash << cash;
    QTest::newRow("cash basis as text") << true << QVariant("1") << QVariant() << cash << cash;
    QTest::newRow("okeyqel 0") << true << QVariant(0) << QVariant(0) << closed << "";
    // 1 gives the red-tag refusal while the boolean true below refuses nothing, so the value is
    // not read as a plain integer; false still refuses like 0.
    QTest::newRow("okeyqel 1") << true << QVariant() << QVariant(1) << red << "";
    QTest::newRow("okeyqel true") << true << QVariant() << QVariant(true) << ""
                                  << "";
    QTest::newRow("okeyqel 'True'") << true << QVariant() << QVariant("True") << ""
                                    << "";
    QTest::newRow("okeyqel false") << true << QVariant() << QVariant(false) << closed << "";
    QTest::newRow("okeyqel null") << true << QVariant() << QVariant() << ""
                                  << "";
    // With ask 0 and okeyqel 2 neither rule applies, so nothing is refused.
    QTest::newRow("okeyqel 2") << true << QVariant(0) << QVariant(2) << ""
                               << "";
}

void TstPharmacyRequests::confinedRefusals()
{
    QFETCH(bool, hasRow);
    QFETCH(QVariant, ask);
    QFETCH(QVariant, okeyqel);
    QFETCH(QString, pharmacy);
    QFETCH(QString, supply);
    // The flags go in as hasRow, ask, okeyqel; the same set is judged for both twins.
    const slip::ConfinedFlags f{hasRow, ask, okeyqel};
    QCOMPARE(slip::confinedRefusal(f, Twin::Pharmacy), pharmacy);
    QCOMPARE(slip::confinedRefusal(f, Twin::Supply), supply);
    // Out-patients: a row whose flag is not 0 (blank included) is cash basis.
    QCOMPARE(slip::opdCashBasis(false, QVariant()), false);
    QCOMPARE(slip::opdCashBasis(true, QVariant()), true);
    QCOMPARE(slip::opdCashBasis(true, QVariant(0)), false);
    // A registration counts as active only with a row whose status is not R; the trailing blank in
    // "R " is ignored.
    QCOMPARE(slip::registrationActive(true, "R "), false);
    QCOMPARE(slip::registrationActive(false, ""), false);
    QCOMPARE(slip::registrationActive(true, ""), true);
}

// An entry equal to the stock is accepted (3 against 3); with stock 0, as when no stock row
// exists, any positive quantity is over stock.
void TstPharmacyRequests::quantities_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<double>("stock");
    QTest::addColumn<slip::QuantityCheck>("check");
    QTest::newRow("within stock") << "3" << 3.0 << slip::QuantityCheck::Accepted;
    QTest::newRow("above stock") << "5" << 3.0 << slip::QuantityCheck::OverStock;
    QTest::newRow("no stock row") << "1" << 0.0 << slip::QuantityCheck::OverStock;
    QTest::newRow("zero") << "0" << 3.0 << slip::QuantityCheck::NotAboveZero;
    QTest::newRow("negative") << "-1" << 3.0 << slip::QuantityCheck::NotAboveZero;
    QTest::newRow("empty") << "" << 3.0 << slip::QuantityCheck::NotAboveZero;
    // Entries that do not read as one plain number, such as 1/2 or 1.2.3, fall into NotAboveZero
    // rather than a separate case.
    QTest::newRow("a slash") << "1/2" << 3.0 << slip::QuantityCheck::NotAboveZero;
    QTest::newRow("two points") << "1.2.3" << 3.0 << slip::QuantityCheck::NotAboveZero;
}

void TstPharmacyRequests::quantities()
{
    QFETCH(QString, entry);
    QFETCH(double, stock);
    QFETCH(slip::QuantityCheck, check);
    QCOMPARE(slip::checkQuantity(entry, stock), check);
}

void TstPharmacyRequests::amounts()
{
    // Quantity times price in centavos: 2 × 150.5 = 301.00, held as 30100.
    QCOMPARE(slip::lineAmount("2", "150.5"), std::optional<qdb::Money>(qdb::Money::fromCentavos(30100)));
    QCOMPARE(slip::lineAmount("3", "10"), std::optional<qdb::Money>(qdb::Money::fromCentavos(3000)));
    // 0.5 × 0.25 = 0.125, that is 12.5 centavos, which becomes 13.
    QCOMPARE(slip::lineAmount("0.5", "0.25"), std::optional<qdb::Money>(qdb::Money::fromCentavos(13))); // rounded once
    // A quantity that is not a number gives no amount at all rather than zero.
    QVERIFY(!slip::lineAmount("x", "10"));
    QCOMPARE(slip::stockMessage(3), QString("Available stockOnhand for this item is : (3) \n Please enter quantity not greater "
                                            "than the stock onhand"));
}

// The pharmacy twin yields 25 arguments and the supply twin 22; the index checks below pin the
// places where the two differ.
void TstPharmacyRequests::logBookArgumentsOfBothTwins()
{
    // 14:05:09 on 5 March comes out as "03/05/2026 02:05:09 PM", month first on a 12-hour clock.
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 5, 9));
    slip::SlipHeader h = header();
    const QVariantList ph = slip::logBookArguments(h, item("100101"), Twin::Pharmacy, at);
    const QStringList expectedPh{"100001",
                                 "300001",
                                 "I",
                                 "100101",
                                 "301.00",
                                 "2",
                                 "BID",
                                 " ",
                                 "03/05/2026 02:05:09 PM",
                                 "PH",
                                 "D01",
                                 " ",
                                 "1002",
                                 "AFTER MEALS",
                                 "SALBUTAMOL NEBULE",
                                 "PA",
                                 "Y",
                                 "0",
                                 "0",
                                 "0",
                                 "0",
                                 "0",
                                 "",
                                 "",
                                 ""};
    // The arguments are compared as text, so the variant types inside the list do not matter here.
    QStringList got;
    for (const QVariant& v : ph)
        got << v.toString();
    QCOMPARE(got, expectedPh);
    // Only the client name changes, and the last of the 25 arguments follows it.
    h.clientName = "JAT";
    QCOMPARE(slip::logBookArguments(h, item("100101"), Twin::Pharmacy, at).at(24).toString(), QString("196"));

    // A supply row without Freq. still yields arguments, and the department code CS appears at
    // both index 7 and index 9.
    const QVariantList cs = slip::logBookArguments(h, item("200201", "3", "30.00", ""), Twin::Supply, at);
    QCOMPARE(cs.size(), 22);
    QCOMPARE(cs.at(7).toString(), QString("CS"));
    QCOMPARE(cs.at(9).toString(), QString("CS"));
    QCOMPARE(cs.at(11).toString(), QString(""));
    QCOMPARE(cs.at(16).toString(), QString("N"));
    QCOMPARE(cs.at(21).toString(), QString("0"));
}

void TstPharmacyRequests::saveWritesOneLogBookRowPerCompleteRow()
{
    TestDb t;
    // A blank row between two complete ones cuts nothing off; the change log names the admission.
    const slip::SaveResult r =
        slip::saveSlip(t.db(), header(), {item("100101"), SlipRow{}, item("100102", "1", "12.00")}, Twin::Pharmacy);
    // The message is printed if the save fails, to show the reason.
    QVERIFY2(r.saved, qPrintable(r.message));
    // The blank middle row is skipped rather than ending the slip, so both complete rows are
    // written.
    QCOMPARE(r.rowsWritten, 2);
    const qdb::RecordSet rs = t->query(
        "SELECT RequestNum, IdNum, HospNum, PatientType, RevenueID, RequestingDept, ItemID, Description, Quantity, Amount, "
        "Frequency, DoctorID, UserID, Remarks, IsGeneric, LocationID, RecordStatus, RequestDate FROM STATION..tbNurseLogBook "
        "WHERE RevenueID = 'PH' ORDER BY LogID");
    QCOMPARE(rs.rowCount(), 2);
    QCOMPARE(rs.text(0, 1), QString("300001"));
    QCOMPARE(rs.text(0, 2), QString("100001"));
    QCOMPARE(rs.text(0, 3), QString("I"));
    // RequestingDept holds the header's revenueId (PA), while RevenueID holds the twin's code
    // (PH), which the WHERE clause selects on.
    QCOMPARE(rs.text(0, 5), QString("PA"));
    QCOMPARE(rs.text(0, 6), QString("100101"));
    QCOMPARE(rs.text(0, 7), QString("SALBUTAMOL NEBULE"));
    QCOMPARE(rs.value(0, 8).toDouble(), 2.0);
    QCOMPARE(rs.value(0, 9).toDouble(), 301.0);
    QCOMPARE(rs.text(0, 10), QString("BID"));
    QCOMPARE(rs.text(0, 11), QString("D01"));
    QCOMPARE(rs.text(0, 12), QString("1002"));
    QCOMPARE(rs.text(0, 14), QString("0"));
    // A new request is stored with a blank status, the status revokeByStatus treats as pending and
    // revocable.
    QCOMPARE(rs.text(0, 16), QString(""));
    // RequestDate is the server time the save reports back, in storage form, so the test needs no
    // clock of its own.
    QCOMPARE(rs.text(0, 17), qdt::storage(r.serverNow));
    QVERIFY(rs.text(1, 0).toLongLong() == rs.text(0, 0).toLongLong() + 1); // successive station numbers
    // One change-log row for the whole save, naming the trimmed admission number, not one per
    // written row.
    QCOMPARE(count(t.db(), "SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE Action = ?", {"SAVE PHARMACY REQUEST 300001"}),
             1);

    // The supply slip saves a row without Freq. and says so.
    const slip::SaveResult s = slip::saveSlip(t.db(), header(), {item("200201", "3", "30.00", "")}, Twin::Supply);
    QVERIFY(s.saved);
    QCOMPARE(s.message, QString("Data Successfully Saved."));
    QCOMPARE(count(t.db(), "SELECT count(*) FROM STATION..tbNurseLogBook WHERE RevenueID = 'CS' AND ItemID = '200201'"), 1);
}

void TstPharmacyRequests::saveRefusesEmptyOrIncompleteSlips()
{
    TestDb t;
    const int before = count(t.db(), "SELECT count(*) FROM STATION..tbNurseLogBook");
    // A slip of only blank rows is refused without being a failure: saved and failed are both
    // false.
    slip::SaveResult r = slip::saveSlip(t.db(), header(), {SlipRow{}}, Twin::Pharmacy);
    QVERIFY(!r.saved);
    QVERIFY(!r.failed);
    QCOMPARE(r.message, QString("There is no complete request to save."));
    // A pharmacy row without Freq. is named and nothing is saved, the complete row neither.
    r = slip::saveSlip(t.db(), header(), {item("100101"), item("100102", "1", "12.00", "")}, Twin::Pharmacy);
    QVERIFY(!r.saved);
    // Rows are named counting from 1; the refusal comes before anything is written, so the first
    // complete row is not saved either.
    QVERIFY(r.message.startsWith("Row 2 is not complete"));
    QCOMPARE(count(t.db(), "SELECT count(*) FROM STATION..tbNurseLogBook"), before);
    QCOMPARE(count(t.db(), "SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE Action LIKE 'SAVE PHARMACY%'"), 0);
}

void TstPharmacyRequests::failureOnTheThirdRowLeavesNothing()
{
    TestDb t;
    const int before = count(t.db(), "SELECT count(*) FROM STATION..tbNurseLogBook");
    // The request-number counter is read first to show the failed save takes it back too.
    const QString counter = t->scalar("SELECT LastNum FROM STATION..tbStationRequestNum").toString();
    QList<SlipRow> rows;
    for (int i = 1; i <= 5; ++i)
        rows << item(QStringLiteral("10010%1").arg(i));
    // Index 2 is the third row; rows 1 and 2 are valid and would be written first.
    rows[2].quantity = "2x"; // the log book refuses it
    const slip::SaveResult r = slip::saveSlip(t.db(), header(), rows, Twin::Pharmacy);
    QVERIFY(!r.saved);
    // Failed, unlike the refusals above, marks an error raised while writing.
    QVERIFY(r.failed);
    // The window's text and the refusal's reason, without the procedure that refused.
    QVERIFY2(r.message.startsWith("Error While Saving Pharmacy Requests  ") && !r.message.contains("Nurse_AppendNurseLogBook") &&
                 !r.message.contains(".."),
             qPrintable(r.message));
    // Rows 1 and 2, the counter and the change log are all undone, so the save runs as one unit.
    QCOMPARE(count(t.db(), "SELECT count(*) FROM STATION..tbNurseLogBook"), before);
    QCOMPARE(t->scalar("SELECT LastNum FROM STATION..tbStationRequestNum").toString(), counter);
    QCOMPARE(count(t.db(), "SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE Action LIKE 'SAVE PHARMACY%'"), 0);
}

void TstPharmacyRequests::statusListsShowTheDepartmentsRows()
{
    // TestDb(true) gives the demo data that the listings below read.
    TestDb t(true);
    // The demo: both departments' requests in every status, newest first.
    const qdb::RecordSet ph = t->call("CLINICAL_AREA..spPulmo_PHStatus", {""});
    const qdb::RecordSet cs = t->call("CLINICAL_AREA..spPulmo_CSStatus", {""});
    QVERIFY(ph.rowCount() >= 6);
    QVERIFY(cs.rowCount() >= 6);
    QSet<QString> statuses;
    for (int r = 0; r < ph.rowCount(); ++r)
        statuses.insert(ph.text(r, 10));
    QVERIFY(statuses.contains("") && statuses.contains("X") && statuses.contains("R") && statuses.contains("1"));
    // Column 1 is parsed before comparing, so the newest-first order is checked by time, not by
    // text.
    for (int r = 1; r < ph.rowCount(); ++r)
        QVERIFY(qdt::parse(ph.text(r - 1, 1)) >= qdt::parse(ph.text(r, 1)));
    // By admission number, by the beginning of a last name, and nothing for an unknown text.
    const QString id = ph.text(0, 11);
    // Column 11 holds the admission number; searching with it returns only that admission's rows.
    const qdb::RecordSet byId = t->call("CLINICAL_AREA..spPulmo_PHStatus", {id});
    QVERIFY(byId.rowCount() > 0);
    for (int r = 0; r < byId.rowCount(); ++r)
        QCOMPARE(byId.text(r, 11), id);
    // Column 0 holds "LAST, FIRST"; the text before the comma is the last name.
    const QString last = ph.text(0, 0).section(',', 0, 0);
    // Three lower-case letters of the last name still find rows, so the name search is a prefix
    // match that ignores case.
    QVERIFY(t->call("CLINICAL_AREA..spPulmo_PHStatus", {last.left(3).toLower()}).rowCount() > 0);
    // A "%" search text finds nothing, so it is not taken as a pattern matching every name.
    QCOMPARE(t->call("CLINICAL_AREA..spPulmo_PHStatus", {"%"}).rowCount(), 0);
    QCOMPARE(t->call("CLINICAL_AREA..spPulmo_PHStatus", {"ZZZ"}).rowCount(), 0);
}

// Lower-case r, "R " with a blank, C, W and blank are all revocable, while exact "R" is already
// revoked, so the status is compared as written, case and blanks included.
void TstPharmacyRequests::revokeByStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("icon");
    QTest::newRow("C") << "C" << true << "Record Successfully Revoked"
                       << "revoke";
    QTest::newRow("W") << "W" << true << "Record Successfully Revoked"
                       << "pending";
    QTest::newRow("r") << "r" << true << "Record Successfully Revoked"
                       << "pending";
    QTest::newRow("R with a blank") << "R " << true << "Record Successfully Revoked"
                                    << "pending";
    QTest::newRow("pending") << "" << true << "Record Successfully Revoked"
                             << "pending";
    QTest::newRow("R") << "R" << false << "Request was already revoked."
                       << "revoke";
    QTest::newRow("1") << "1" << false << "Cannot revoked processed or paid requests."
                       << "paid";
    QTest::newRow("X") << "X" << false << "Cannot revoked processed or paid requests."
                       << "paid";
}

// The status is read again inside the revoke; the communication file row of the department goes
// with it; a PA row with the same admission and request number stays.
void TstPharmacyRequests::revokeByStatus()
{
    QFETCH(QString, status);
    QFETCH(bool, done);
    QFETCH(QString, message);
    QFETCH(QString, icon);
    // The icon depends on the status text alone and is checked before any database exists.
    QCOMPARE(slip::statusIcon(status), icon);
    TestDb t;
    // Inserts a log-book row for request 77 of admission A1, requested by PA, with the given
    // department and status.
    auto log = [&](const char* dept, const QString& st) {
        t->exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, RevenueID, RequestingDept, RequestDate, RecordStatus) "
                "VALUES('77', 'A1', ?, 'PA', '2026-03-05 08:00:00', ?)",
                {dept, st});
    };
    log("PH", status);
    // A PA row with the same admission and request number, which the revoke must leave alone.
    log("PA", "");
    t->exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, RevenueID, RequestDate, RecordStatus) "
            "VALUES('77', 'A1', 'PH', '2026-03-05 08:00:00', '')");
    // The request number " 77 " matches the stored '77', so it is trimmed before use.
    const slip::RevokeResult r = slip::revokeRequest(t.db(), "PH", "A1", " 77 ");
    QCOMPARE(r.done, done);
    QCOMPARE(r.message, message);
    // A revoke sets the status to R; a refused one leaves the original status in place.
    QCOMPARE(t->scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RevenueID = 'PH'").toString(),
             done ? QString("R") : status);
    QCOMPARE(t->scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile").toString(),
             done ? QString("R") : QString(""));
    QCOMPARE(t->scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RevenueID = 'PA'").toString(), QString(""));
}

void TstPharmacyRequests::revokeWithoutLogBookRowChangesNothing()
{
    // Only a communication-file row exists; without the log-book row the revoke changes neither.
    TestDb t;
    t->exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, RevenueID, RequestDate, RecordStatus) "
            "VALUES('78', 'A1', 'PH', '2026-03-05 08:00:00', '')");
    const slip::RevokeResult r = slip::revokeRequest(t.db(), "PH", "A1", "78");
    QVERIFY(!r.done);
    QCOMPARE(r.message, QString("Record Not Successfully Revoked"));
    QCOMPARE(t->scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile").toString(), QString(""));
}

QTEST_MAIN(TstPharmacyRequests)
#include "tst_pharmacyrequests.moc"
