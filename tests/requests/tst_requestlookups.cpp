// The look-ups of request entry without its windows: the request tables, the revenue code search
// and its code list, the exam master record, the rate queries, the patient header and the grid's
// line rules.
#include "core/modGlobals.h"
#include "core/modStoredProcs.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/DateText.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/RateQueries.h"
#include "requests/RequestRules.h"
#include "core/clsLoadExam.h"
#include "core/clsRevenueCode.h"
#include "core/frmSearch.h"
#include "support/TestDb.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using qdb::Money;
using requestrates::Kind;

// Registers GridLine with the meta-type system so that QList<GridLine> can be a QTest data column
// and be read back with QFETCH in duplicateItem.
Q_DECLARE_METATYPE(requestrules::GridLine)

namespace {
// Money::parse's result is dereferenced without a check, so callers pass only literals it accepts,
// such as the 100.50 compared with exam X2's class A rate.
Money pesos(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
} // namespace

// QTest runs each private slot in the order declared, and runs a slot once per row of its _data
// slot. All slots share one database, set up by initTestCase and filled once by addFixture.
class TstRequestLookups : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test. Every test reads the shared database built here, and the demo
    // test expects it to already hold a week of requests. The fixture rows are added only once, so
    // a test that adds rows of its own must remove them.
    void initTestCase()
    {
        // Message boxes and modal windows are scripted from the start, so that a box shown by the
        // code under test returns at once instead of waiting for a click.
        qui::MsgScript::enable();
        qui::ModalScript::enable();
        m_t = std::make_unique<TestDb>(true);
        addFixture();
    }
    // The database is dropped last, after the windows and the globals have been released.
    void cleanupTestCase()
    {
        qui::resetWindows();
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    void init()
    {
        qdb::Database::setCurrent(&db()); // a test of its own database leaves none current
        // Clearing both scripts before each test means texts(), shown() and shownClasses() report
        // only what that test caused.
        qui::MsgScript::reset();
        qui::ModalScript::reset();
    }

    void requestTablesHoldTheirNumbersOnce();
    void demoHasAWeekOfRequestsWithBills();
    void largeHospitalGainsRequestRows();
    // Each name_data slot fills the rows that the slot of the same name runs with, one run per
    // newRow.
    void searchRevenueModes_data();
    void searchRevenueModes();
    void validateRevenueExactMatch();
    void validateRevenuePartialOpensTheList_data();
    void validateRevenuePartialOpensTheList();
    void validateRevenueNoMatchKeepsMembers();
    void codeListQueryIsBound_data();
    void codeListQueryIsBound();
    void codeListKeys();
    void codeListHeadingAndSearchText();
    void loadExam_data();
    void loadExam();
    void loadExamUnknownKeepsThePrevious();
    void profFeeText_data();
    void profFeeText();
    void rateQueries_data();
    void rateQueries();
    void rates_data();
    void rates();
    void header_data();
    void header();
    void age_data();
    void age();
    void precautions_data();
    void precautions();
    void flashSteps();
    void duplicateItem_data();
    void duplicateItem();
    void total_data();
    void total();

private:
    // Owns the shared database from initTestCase until cleanupTestCase; db() dereferences it, so
    // it may be called only between those two.
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    void addFixture();
};

// Stays R1..R4 (admissions) and R5B..R7B (registrations) with known rooms, accounts and flags;
// exams X1 (nulls) and X2 (all set); revenue codes for the search.
void TstRequestLookups::addFixture()
{
    auto& d = db();
    // The company flags come in upper case, lower case and empty form because the rate queries
    // read them case-sensitively: K3's 'y' gives no international rate.
    d.exec("INSERT INTO BUILD_FILE..tbCoCompany(AccountNum, Company, InterNational, IsHMO) VALUES "
           "('K1', 'PERSONAL', '', ''), ('K2', 'Personal', 'Y', 'Y'), ('K3', 'ACME', 'y', '')");
    // Stations 'ICU', 'icu' and NULL let the ICU check show that only the exact upper-case station
    // counts.
    d.exec("INSERT INTO BUILD_FILE..tbCoRoom(RoomID, RoomClassID, StationID) VALUES "
           "('R-ICU', 'C', 'ICU'), ('R-LOW', 'C', 'icu'), ('R-NONE', 'A', NULL)");
    // H1's apostrophe exercises quoting in the header read. H2 has a null birth date and an empty
    // blood type.
    d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, BloodType) VALUES "
           "('H1', 'O''BRIEN', 'ANNA', 'CRUZ', 'F', '1990-03-15', 'A+'), ('H2', 'LIM', 'BEN', '', 'M', NULL, '')");
    // R3's AccountNum is its own hospital number H1, R4's accounts are empty, and R1/R2 carry
    // company accounts. These are the cases the company-price and header rows below trace.
    d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum, AccountNum1, DoctorID1) VALUES "
           "('R1', 'H1', '2026-01-02 08:00:00', 'R-ICU', 'K1', 'K1', NULL), "
           "('R2', 'H2', '2026-01-03 08:00:00', 'R-LOW', 'K2', 'K2', NULL), "
           "('R3', 'H1', '2026-01-04 08:00:00', 'R-NONE', 'H1', 'K3', NULL), "
           "('R4', 'H2', '2026-01-05 08:00:00', 'R-NONE', '', '', NULL)");
    // R1 'QV', R2 lower 'qv' and R3 NULL. R4 has no row at all.
    d.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AdmissionTypeID) VALUES ('R1', 'QV'), ('R2', 'qv'), ('R3', NULL)");
    d.exec("INSERT INTO PATIENT_DATA..tbPatientHistory(IDNum, Weight, Height, Precautions) VALUES "
           "('R1', '55', '160', 'FALL PRECAUTION'), ('R2', NULL, NULL, NULL)");
    // R6B's hospital number H9 has no master row, an empty admission date and an account equal to
    // its own number. R5B sets Wexmora to 1 and has an ER number. R7B leaves both null.
    d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, AccountNum, ERNum, Wexmora) VALUES "
           "('R5B', 'H1', '2026-02-01 09:00:00', 'K2', 'ER-1', 1), ('R6B', 'H9', '', 'H9', '', 0), "
           "('R7B', 'H2', '2026-02-03 09:00:00', 'K3', NULL, NULL)");
    // R1B has history but no registration row, so a precaution read can only find it through the
    // out-patient history table.
    d.exec("INSERT INTO PATIENT_DATA..tbOutPatientHistory(IDNum, Precautions) VALUES ('R5B', 'ISOLATION'), ('R1B', 'X')");
    // X1 has a lower-case 'y' FixRate, no HMORateA but HMORateB 50, a ProfFeeB of 10, and nulls
    // for classification, status and professional fees. X2 sets every column; its RateI is 777.25
    // and its IcuRate is 440.4.
    d.exec(
        "INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam, FixRate, RateA, RateB, RateC, RateD, RateE, RateI, "
        "HMORateA, HMORateB, HMOICURate, IcuRate, Status, Classification, WithPF, ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, "
        "ProfFeeE) "
        "VALUES ('X1', 'NULL EXAM', 'y', 100, 200, 300, 400, 500, 0, NULL, 50, NULL, NULL, NULL, NULL, NULL, NULL, 10, NULL, "
        "NULL, NULL), "
        "('X2', 'FULL EXAM', 'Y', 100.5, 200, 300, 400, 500, 777.25, 110, 220, 330, 440.4, 'A', 'B', 1, 1500, 312.5, 0.1, 2, 3)");
    // RateC null through an update (the column is NOT NULL in the table: a null is what another
    // program may give through the procedure, so the procedure's reading is tested with a stand-in).
    d.exec("INSERT INTO BUILD_FILE..tbCoRevenueCode(RevenueID, Revenue, PAActive, LocationID, InvCode, WithItems, "
           "SearchInventory) VALUES "
           "('ZA1', 'ZETA ONE', 'Y', NULL, NULL, 'N', 0), ('ZA2', 'ZETA TWO', 'Y', '30', 'INV', 'Y', 1), "
           "('ZB', 'O''NEIL FUND', 'Y', NULL, NULL, 'N', 0), ('ZX', 'ZETA HIDDEN', 'N', NULL, NULL, 'N', 0), "
           "('Q_1', 'UNDERSCORE', 'Y', NULL, NULL, 'N', 0), ('QA1', 'QUIET', 'Y', NULL, NULL, 'N', 0)");
}

// Checks the keys of the request tables, then deletes its own rows so that the shared counts read
// by the next test stay as built.
void TstRequestLookups::requestTablesHoldTheirNumbersOnce()
{
    auto& d = db();
    // Each call inserts a master line for R1 stamped with the current time in storage form.
    const auto add = [&](const QString& number) {
        d.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, transdate) VALUES(?, 'H1', 'R1', ?)",
               {number, qdt::storage(d.now())});
    };
    add("T-1");
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, add("t-1")); // a request number is unique, whatever its case
    // No status was given in the insert, so the column's default is what comes back.
    QCOMPARE(d.scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 'T-1'").toString(),
             QStringLiteral("X"));
    d.exec("INSERT INTO CLINICAL_AREA..tbPulmoIssuedSlip(ChargeSlip, RefNum, IssuedAt) VALUES(9, 'C9PA', '')");
    // Same slip number with a different reference: the slip number alone must be unique.
    QVERIFY_THROWS_EXCEPTION(
        qdb::DbError,
        d.exec("INSERT INTO CLINICAL_AREA..tbPulmoIssuedSlip(ChargeSlip, RefNum, IssuedAt) VALUES(9, 'C9XPA', '')"));
    // A new slip whose reference differs only in case is refused as well, so references are
    // compared without regard to case.
    QVERIFY_THROWS_EXCEPTION(
        qdb::DbError,
        d.exec("INSERT INTO CLINICAL_AREA..tbPulmoIssuedSlip(ChargeSlip, RefNum, IssuedAt) VALUES(10, 'c9pa', '')"));
    // The counter table refuses a row with CounterID 2.
    QVERIFY_THROWS_EXCEPTION(qdb::DbError,
                             d.exec("INSERT INTO CLINICAL_AREA..tbPulmoRequestNum(CounterID, Requestnum) VALUES(2, 5)"));
    // Both deletions are needed by the demo test that follows. It expects exactly 206 lines, and
    // slip 9 would make min(ChargeSlip) 9 instead of 1001.
    d.exec("DELETE FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 'T-1'");
    d.exec("DELETE FROM CLINICAL_AREA..tbPulmoIssuedSlip WHERE ChargeSlip = 9");
}

// Reads the demo data built into the shared database, with the fixture's rows and nothing of the
// previous test.
void TstRequestLookups::demoHasAWeekOfRequestsWithBills()
{
    auto& d = db();
    const int lines = d.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster").toInt();
    // The week's 200 lines, today's charge of the first admission, the ward's request taken over, the
    // CDF patient's exam and the ward records' three requests to cancel (cash, out-patient, closed bill).
    QCOMPARE(lines, 206);
    // Every line but a cash one has its bill line under its slip, and the counters stand after the
    // last numbers.
    QCOMPARE(d.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster m WHERE RefNum NOT LIKE 'OR%' AND NOT EXISTS (SELECT 1 FROM "
                      "BILLING..tbBillTransaction b WHERE b.RefNum = m.RefNum AND b.ItemID = m.ItemID AND b.IdNum = m.IDNum)")
                 .toInt(),
             0);
    // The counter holds the next request number, one past the largest issued. The cast shows that
    // request numbers are stored as numeric text.
    QCOMPARE(d.scalar("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum").toLongLong(),
             d.scalar("SELECT max(CAST(RequestNum AS INTEGER)) + 1 FROM CLINICAL_AREA..tbPulmoMaster").toLongLong());
    QCOMPARE(d.scalar("SELECT min(ChargeSlip) FROM CLINICAL_AREA..tbPulmoIssuedSlip").toLongLong(), 1001);
    // The slip counter only has to stand beyond the last issued slip here; the large-hospital
    // build below requires it to be exactly one past.
    QVERIFY(d.scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong() >
            d.scalar("SELECT max(ChargeSlip) FROM CLINICAL_AREA..tbPulmoIssuedSlip").toLongLong());
    // Compares storage-form text, so the check relies on that form sorting in time order; the
    // oldest line is at most eight days old.
    QVERIFY(d.scalar("SELECT min(transdate) FROM CLINICAL_AREA..tbPulmoMaster").toString() >= qdt::storage(d.now().addDays(-8)));
    QVERIFY(d.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestStatus = 'X'").toInt() > 0);
    // Wexmora admissions, and the exam master's new fields have values.
    QCOMPARE(d.scalar("SELECT count(*) FROM PATIENT_DATA..tbPatient2 t JOIN PATIENT_DATA..tbPatient p ON p.IdNum = t.IdNum "
                      "WHERE t.AdmissionTypeID = 'QV' AND p.DcrDate IS NULL AND p.IdNum NOT LIKE 'R%'")
                 .toInt(),
             2);
    // Any exam with professional fees turned on and a positive class A fee satisfies this.
    QVERIFY(d.scalar("SELECT count(*) FROM BUILD_FILE..tbCoQelExam WHERE WithPF = 1 AND ProfFeeA > 0").toInt() > 0);
}

// Builds a separate database without the demo data, so every count read here comes from
// fillLargeHospital alone.
void TstRequestLookups::largeHospitalGainsRequestRows()
{
    // A database of its own; init makes the shared one current again for the next test.
    TestDb t(false);
    hdb::fillLargeHospital(t.db(), 300, 200, 100, 0, 1001);
    // The build must give 1001 request lines and a bill transaction for each of them.
    QCOMPARE(t->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster").toInt(), 1001);
    QCOMPARE(t->scalar("SELECT count(*) FROM BILLING..tbBillTransaction").toInt(), 1001);
    // Here the slip counter must be exactly one past the largest issued slip.
    QCOMPARE(t->scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong(),
             t->scalar("SELECT max(ChargeSlip) + 1 FROM CLINICAL_AREA..tbPulmoIssuedSlip").toLongLong());
    // Every request line must carry the hospital number of its admission or registration. IS NOT
    // treats nulls as values, so a line with no stay at all also counts as a mismatch unless its
    // own HospNum is null.
    QCOMPARE(t->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster m "
                       "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IdNum = m.IDNum "
                       "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = m.IDNum "
                       "WHERE coalesce(p.HospNum, o.HospNum) IS NOT m.HospNum")
                 .toInt(),
             0);
}

// The revenue search takes a mode and a text. Mode 1 is an exact, trimmed, case-blind code match;
// mode 2 returns one count row; mode 0 lists the rows in name order. Inactive code ZX ('N') is
// never found. For "ZETA" the count is 2: no code starts with it, but ZETA ONE and ZETA TWO are
// active names.
void TstRequestLookups::searchRevenueModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes"); // mode 1 and 0: the codes in order; mode 2: the count
    QTest::newRow("exact") << "1"
                           << "ZA1" << QStringList{"ZA1"};
    QTest::newRow("exact ignores case and blanks") << "1"
                                                   << "  za2 " << QStringList{"ZA2"};
    QTest::newRow("exact is no prefix") << "1"
                                        << "ZA" << QStringList{};
    QTest::newRow("exact skips inactive") << "1"
                                          << "ZX" << QStringList{};
    QTest::newRow("count by code or name") << "2"
                                           << "ZETA" << QStringList{"2"};
    // "Z" counts ZA1, ZA2 and ZB. ZX starts with Z too but is inactive, so the count is 3.
    QTest::newRow("count code prefix") << "2"
                                       << "Z" << QStringList{"3"};
    // By name O'NEIL FUND sorts first, so ZB leads the two ZETA codes.
    QTest::newRow("list in name order") << "0"
                                        << "z" << QStringList{"ZB", "ZA1", "ZA2"};
    QTest::newRow("apostrophe is searched") << "0"
                                            << "O'N" << QStringList{"ZB"};
    // Under LIKE an underscore would also match QA1. Only Q_1 is expected, so the underscore is
    // searched as a plain character.
    QTest::newRow("underscore is no wildcard") << "0"
                                               << "Q_" << QStringList{"Q_1"};
    QTest::newRow("nothing") << "2"
                             << "NOPE" << QStringList{"0"};
}

// Calls the procedure directly, with its two arguments bound rather than pasted into text.
void TstRequestLookups::searchRevenueModes()
{
    QFETCH(QString, mode);
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    const qdb::RecordSet rs = db().call("CLINICAL_AREA..spPulmo_SearchRevenue", {mode, text});
    QStringList got;
    // Mode 2 must return exactly one row, whose recCount is compared as text; the other modes
    // collect RevenueID row by row.
    if (mode == "2") {
        QCOMPARE(rs.rowCount(), 1);
        got << rs.text(0, "recCount");
    } else {
        for (int r = 0; r < rs.rowCount(); ++r)
            got << rs.text(r, "RevenueID");
    }
    // When the list comes back with exactly two columns, the name column must come first.
    if (mode == "0" && rs.columnCount() == 2)
        QCOMPARE(rs.columnName(0), QStringLiteral("Revenue"));
    QCOMPARE(got, codes);
}

// An exact, active code fills every member and opens no list.
void TstRequestLookups::validateRevenueExactMatch()
{
    clsRevenueCode rc;
    QVERIFY(rc.ValidateRevenue("ZA2"));
    QCOMPARE(rc.RevenueID(), QStringLiteral("ZA2"));
    QCOMPARE(rc.Revenue(), QStringLiteral("ZETA TWO"));
    QCOMPARE(rc.WithItems(), QStringLiteral("Y"));
    QVERIFY(rc.SearchInventory());
    QCOMPARE(rc.LocationID(), QStringLiteral("30"));
    QCOMPARE(rc.InventoryCode(), QStringLiteral("INV"));
    QVERIFY(qui::ModalScript::shownClasses().isEmpty()); // no list for an exact match
    // A second validation overwrites every member: nulls become empty strings, and SearchInventory
    // 0 reads false.
    QVERIFY(rc.ValidateRevenue("ZA1")); // null location and inventory: empty
    QCOMPARE(rc.LocationID(), QString(""));
    QCOMPARE(rc.InventoryCode(), QString(""));
    QVERIFY(!rc.SearchInventory());
}

void TstRequestLookups::validateRevenuePartialOpensTheList_data()
{
    // "how" picks what the scripted list window does: choose a row, press Cancel, or close the
    // window.
    QTest::addColumn<QString>("how"); // select, cancel, close
    QTest::addColumn<bool>("valid");
    QTest::newRow("select the second row") << "select" << true;
    QTest::newRow("cancel") << "cancel" << false;
    QTest::newRow("close box counts as cancel") << "close" << false;
}

void TstRequestLookups::validateRevenuePartialOpensTheList()
{
    QFETCH(QString, how);
    QFETCH(bool, valid);
    clsRevenueCode rc;
    QVERIFY(rc.ValidateRevenue("QA1")); // the previous revenue
    // A use of the list that chose a row, so that its old answer would be there to reuse.
    qui::ModalScript::once("frmSearch", [](QWidget* w) { static_cast<frmSearch*>(w)->cmdSelect_Click(); });
    // "ZETA" is no code, so the list opens and the script selects without moving the row. ZA1
    // (ZETA ONE, first by name) becomes the current revenue, and a refused list below must leave
    // it in place.
    QVERIFY(rc.ValidateRevenue("ZETA"));
    QStringList listed;
    // The second list is scripted to check its caption and search text, record the code column of
    // every row, and then act as "how" says.
    qui::ModalScript::once("frmSearch", [&](QWidget* w) {
        auto* s = static_cast<frmSearch*>(w);
        QCOMPARE(s->windowTitle(), QStringLiteral("Revenue Codes"));
        QCOMPARE(s->txtSearchStr->text(), QStringLiteral("ZA"));
        for (int r = 0; r < s->grdDispWindow->rowCountData(); ++r)
            listed << s->grdDispWindow->text(r, 2);
        if (how == "select") {
            // Row 1 in name order is ZETA TWO, so a selection makes ZA2 current.
            s->grdDispWindow->setCurrentRowIndex(1);
            s->cmdSelect_Click();
        } else if (how == "cancel") {
            s->cmdCancel_Click();
        } else {
            // Closing the window without a button must give the same result as Cancel.
            s->close();
        }
    });
    const bool ok = rc.ValidateRevenue("ZA");
    // "ZA" lists only the active codes with that prefix, ZA1 and ZA2.
    QCOMPARE(listed, (QStringList{"ZA1", "ZA2"}));
    QCOMPARE(ok, valid); // never the previous use's answer
    // A cancel or close keeps ZA1 from the earlier selection; a selection gives ZA2.
    QCOMPARE(rc.RevenueID(), valid ? QStringLiteral("ZA2") : QStringLiteral("ZA1"));
}

// A failed lookup shows one exclamation message and leaves every member as it was: empty on a
// fresh object, ZA2 and location 30 after a good one.
void TstRequestLookups::validateRevenueNoMatchKeepsMembers()
{
    clsRevenueCode rc;
    QVERIFY(!rc.ValidateRevenue("NOPE"));
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Item does not exists."});
    // msgIcon takes the icon part out of the button flags that the scripted box recorded.
    QCOMPARE(qui::msgIcon(qui::MsgScript::shown().first().buttons), int(qui::vbExclamation));
    QCOMPARE(rc.RevenueID(), QString());
    QVERIFY(rc.ValidateRevenue("ZA2"));
    QVERIFY(!rc.ValidateRevenue("NOPE'S")); // an apostrophe is searched, not an error
    QCOMPARE(rc.RevenueID(), QStringLiteral("ZA2"));
    QCOMPARE(rc.LocationID(), QStringLiteral("30"));
}

// parseQuery turns a list query into a procedure name and bound arguments. Every ## becomes the
// criteria, each quoted item becomes one argument, a doubled quote turns into one, and blanks
// around commas are dropped. For "db..spX  '##-##' , '1'" with "A" it gives db..spX with "A-A" and
// "1". An empty procedure marks a row that must throw.
void TstRequestLookups::codeListQueryIsBound_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("revenue list") << "spPulmo_SearchRevenue '0','##'"
                                  << "ZE"
                                  << "spPulmo_SearchRevenue" << QStringList{"0", "ZE"};
    QTest::newRow("apostrophe stays one argument") << "spX '##'"
                                                   << "O'N"
                                                   << "spX" << QStringList{"O'N"};
    QTest::newRow("every ## and blanks") << "db..spX  '##-##' , '1'"
                                         << "A"
                                         << "db..spX" << QStringList{"A-A", "1"};
    QTest::newRow("doubled quote") << "spX 'it''s ##'"
                                   << "x"
                                   << "spX" << QStringList{"it's x"};
    QTest::newRow("no arguments") << "spX"
                                  << "x"
                                  << "spX" << QStringList{};
    // Text that is not a procedure call followed by quoted arguments is refused.
    QTest::newRow("pasted SQL refused") << "select * from t where a = '##'"
                                        << "x"
                                        << "" << QStringList{};
    QTest::newRow("unclosed quote refused") << "spX '##"
                                            << "x"
                                            << "" << QStringList{};
}

// Rows with an empty procedure expect std::invalid_argument; the others compare the procedure name
// and each argument as text.
void TstRequestLookups::codeListQueryIsBound()
{
    QFETCH(QString, query);
    QFETCH(QString, criteria);
    QFETCH(QString, procedure);
    QFETCH(QStringList, args);
    if (procedure.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, frmSearch::parseQuery(query, criteria));
        return;
    }
    const frmSearch::Call call = frmSearch::parseQuery(query, criteria);
    QCOMPARE(call.procedure, procedure);
    QStringList got;
    for (const QVariant& v : call.args)
        got << v.toString();
    QCOMPARE(got, args);
}

// The revenue code list as the validator shows it for a typed "Z".
static void showRevenueCodes(frmSearch& w)
{
    // Caption, criteria and query are set before show(). codeListKeys finds the three active Z
    // codes listed as soon as the window is exposed.
    w.SearchCaption = "Revenue Codes";
    w.Criteria = "Z";
    w.Query = "spPulmo_SearchRevenue '0','##'";
    w.show();
}

// Typing narrows the list with the upper-case text; a row's name fills the box without a search;
// Enter chooses the top visible row.
void TstRequestLookups::codeListKeys()
{
    frmSearch w;
    showRevenueCodes(w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // ZB, ZA1 and ZA2, the active codes beginning with Z.
    QCOMPARE(w.grdDispWindow->rowCountData(), 3);
    // Both the title and the subtitle take the caption.
    QCOMPARE(w.lblTitle->text(), QStringLiteral("Revenue Codes"));
    QCOMPARE(w.lblSTitle->text(), QStringLiteral("Revenue Codes"));
    w.txtSearchStr->setFocus();
    // The cursor goes to the end so that typed letters are appended to the "Z" already in the box.
    w.txtSearchStr->end(false);
    // The lower-case keys are stored upper-case in both the box and Criteria, and "ZETA T" leaves
    // only ZETA TWO.
    QTest::keyClicks(w.txtSearchStr, "eta t");
    QCOMPARE(w.txtSearchStr->text(), QStringLiteral("ZETA T"));
    QCOMPARE(w.Criteria, QStringLiteral("ZETA T"));
    QCOMPARE(w.grdDispWindow->rowCountData(), 1);
    QVERIFY(w.cmdSelect->isEnabled());
    // "ZETA TX" matches nothing, and with no row the select button is disabled.
    QTest::keyClicks(w.txtSearchStr, "X");
    QCOMPARE(w.grdDispWindow->rowCountData(), 0);
    QVERIFY(!w.cmdSelect->isEnabled());
    QTest::keyClick(w.txtSearchStr, Qt::Key_Return); // nothing to choose: stays open
    QVERIFY(w.isVisible());
    // After clearing, "Q" lists Q_1 and QA1; by name QUIET sorts before UNDERSCORE.
    w.txtSearchStr->clear();
    QTest::keyClick(w.txtSearchStr, Qt::Key_Q);
    QCOMPARE(w.grdDispWindow->rowCountData(), 2); // QUIET, UNDERSCORE by name
    // Moving to row 1 puts that row's name in the box. A search for "UNDERSCORE" would leave one
    // row, so the two rows still shown prove no search ran.
    w.grdDispWindow->setCurrentRowIndex(1);
    QCOMPARE(w.txtSearchStr->text(), QStringLiteral("UNDERSCORE")); // the row's name, and no new search
    QCOMPARE(w.grdDispWindow->rowCountData(), 2);
    w.txtSearchStr->setFocus();
    // Enter chooses the row shown at the top. rowAt(0) maps that display position back to a data
    // row, and column 2 holds its code.
    QTest::keyClick(w.txtSearchStr, Qt::Key_Return);
    QVERIFY(w.Valid());
    QCOMPARE(w.ResultCode(), w.grdDispWindow->text(w.grdDispWindow->rowAt(0), 2));
}

// The heading row is bold; the search box selects its whole text whenever it gets the focus: by
// code, by a click, or as its window becomes active again.
void TstRequestLookups::codeListHeadingAndSearchText()
{
    frmSearch w;
    showRevenueCodes(w);
    // The window is made active so that focus can arrive with the active-window reason used by the
    // third way.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.grdDispWindow->horizontalHeader()->font().bold());
    w.txtSearchStr->setText("ZETA");
    // Three ways to give the box focus: a focus call, a mouse click inside the box, and a focus
    // call with the reason an activated window uses.
    const std::function<void()> ways[] = {[&] { w.txtSearchStr->setFocus(Qt::OtherFocusReason); },
                                          [&] { QTest::mouseClick(w.txtSearchStr, Qt::LeftButton, {}, QPoint(5, 5)); },
                                          [&] { w.txtSearchStr->setFocus(Qt::ActiveWindowFocusReason); }};
    for (const auto& enter : ways) {
        // Before each way, focus moves to the grid and the selection is cleared, and events are
        // processed. Any selection seen afterwards therefore comes only from the box gaining
        // focus.
        w.grdDispWindow->setFocus(Qt::OtherFocusReason);
        w.txtSearchStr->deselect();
        QCoreApplication::processEvents();
        QVERIFY(!w.txtSearchStr->hasFocus());
        enter();
        QCoreApplication::processEvents();
        QVERIFY(w.txtSearchStr->hasFocus());
        QCOMPARE(w.txtSearchStr->selectedText(), QStringLiteral("ZETA"));
    }
}

// Rates are compared in centavos, so X2's RateA 100.5 must read 10050. Fees are plain text, so
// null becomes 0 and 312.5 keeps its single decimal. X1's null classification reads "A", its null
// WithPF reads false and its null status reads empty.
void TstRequestLookups::loadExam_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("rates"); // A..E in centavos
    QTest::addColumn<QString>("classification");
    QTest::addColumn<bool>("withPF");
    QTest::addColumn<QString>("fees");
    QTest::addColumn<QString>("status");
    QTest::newRow("nulls") << "X1"
                           << "NULL EXAM"
                           << "10000 20000 30000 40000 50000"
                           << "A" << false << "0 10 0 0 0"
                           << "";
    QTest::newRow("all set") << "X2"
                             << "FULL EXAM"
                             << "10050 20000 30000 40000 50000"
                             << "B" << true << "1500 312.5 0.1 2 3"
                             << "A";
    // The code is looked up without regard to case: "x2" loads X2.
    QTest::newRow("code case") << "x2"
                               << "FULL EXAM"
                               << "10050 20000 30000 40000 50000"
                               << "B" << true << "1500 312.5 0.1 2 3"
                               << "A";
}

void TstRequestLookups::loadExam()
{
    QFETCH(QString, code);
    QFETCH(QString, exam);
    QFETCH(QString, rates);
    QFETCH(QString, classification);
    QFETCH(bool, withPF);
    QFETCH(QString, fees);
    QFETCH(QString, status);
    clsLoadExam e;
    e.LoadExam(code);
    QVERIFY(e.Found());
    QCOMPARE(e.Exam(), exam);
    // The five rates are joined as centavo counts, so a rounding of any of them shows in the
    // comparison.
    const QString got = QStringList{QString::number(e.RateA().centavos()), QString::number(e.RateB().centavos()),
                                    QString::number(e.RateC().centavos()), QString::number(e.RateD().centavos()),
                                    QString::number(e.RateE().centavos())}
                            .join(' ');
    QCOMPARE(got, rates);
    QCOMPARE(e.Classification(), classification);
    QCOMPARE(e.WithPF(), withPF);
    QCOMPARE((QStringList{e.ProfFeeA(), e.ProfFeeB(), e.ProfFeeC(), e.ProfFeeD(), e.ProfFeeE()}.join(' ')), fees);
    QCOMPARE(e.Status(), status);
    // Section ID and section stay empty after every load in these rows.
    QCOMPARE(e.SectionID(), QString());
    QCOMPARE(e.Section(), QString());
}

// An unknown code on a fresh object leaves the classification empty, so the "A" given to a null
// classification comes only with a found row.
void TstRequestLookups::loadExamUnknownKeepsThePrevious()
{
    clsLoadExam e;
    e.LoadExam("NOPE");
    QVERIFY(!e.Found());
    QCOMPARE(e.Classification(), QString());
    e.LoadExam("X2");
    // A code with an apostrophe is searched as text and not found. Found turns false while X2's
    // values stay.
    e.LoadExam("NOPE'S");
    QVERIFY(!e.Found());
    QCOMPARE(e.Exam(), QStringLiteral("FULL EXAM"));
    QCOMPARE(e.RateA(), pesos("100.50"));
    QCOMPARE(e.Classification(), QStringLiteral("B"));
    // RevenueID is a plain public member, set and read directly.
    e.RevenueID = "PA";
    QCOMPARE(e.RevenueID, QStringLiteral("PA"));
}

// plainNumber drops trailing zeros and uses no grouping: -20.10 gives -20.1 and 1234567.80 gives
// 1234567.8, while 0.05 stays as it is.
void TstRequestLookups::profFeeText_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << "1500"
                           << "1500";
    QTest::newRow("half") << "312.5"
                          << "312.5";
    QTest::newRow("centavos") << "0.05"
                              << "0.05";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("negative") << "-20.10"
                              << "-20.1";
    QTest::newRow("no grouping") << "1234567.80"
                                 << "1234567.8";
}

void TstRequestLookups::profFeeText()
{
    QFETCH(QString, amount);
    QFETCH(QString, text);
    QCOMPARE(clsLoadExam::plainNumber(*Money::parse(amount)), text);
}

// The answers follow from the fixture flags. FixRate counts only 'Y'. A stay whose account equals
// its own hospital number is no company price (R3's H1, R6B's H9), while an empty account (R4) is.
// Wexmora reads 'QV' exactly for admissions and the Wexmora flag for registrations. The HMO check
// trims the number. The international rate reads the company of AccountNum1 for admissions and of
// AccountNum for registrations, and only 'Y' counts. ICU needs station 'ICU'. ER needs a non-empty
// ER number.
void TstRequestLookups::rateQueries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("answer");
    QTest::newRow("fixrate Y") << "fix"
                               << "X2" << true;
    QTest::newRow("fixrate lower y is not fixed") << "fix"
                                                  << "X1" << false;
    QTest::newRow("fixrate unknown exam") << "fix"
                                          << "NOPE" << false;
    QTest::newRow("company: own number") << "companyI"
                                         << "R3" << false;
    QTest::newRow("company: company") << "companyI"
                                      << "R1" << true;
    QTest::newRow("company: empty account") << "companyI"
                                            << "R4" << true;
    QTest::newRow("company: unknown") << "companyI"
                                      << "NOPE" << false;
    QTest::newRow("company out: own") << "companyO"
                                      << "R6B" << false;
    QTest::newRow("company out: company") << "companyO"
                                          << "R5B" << true;
    QTest::newRow("wexmora in QV") << "wexI"
                                   << "R1" << true;
    QTest::newRow("wexmora in lower qv") << "wexI"
                                         << "R2" << false;
    QTest::newRow("wexmora in null") << "wexI"
                                     << "R3" << false;
    QTest::newRow("wexmora out 1") << "wexO"
                                   << "R5B" << true;
    QTest::newRow("wexmora out null") << "wexO"
                                      << "R7B" << false;
    QTest::newRow("hmo P") << "hmo"
                           << "R2" << true;
    QTest::newRow("hmo not") << "hmo"
                             << "R1" << false;
    QTest::newRow("hmo trims") << "hmo"
                               << " R2 " << true;
    QTest::newRow("hmo no row") << "hmo"
                                << "NOPE" << false;
    QTest::newRow("international in via AccountNum1") << "intlI"
                                                      << "R2" << true;
    QTest::newRow("international in lower y") << "intlI"
                                              << "R3" << false;
    QTest::newRow("international out via AccountNum") << "intlO"
                                                      << "R5B" << true;
    QTest::newRow("international out none") << "intlO"
                                            << "R6B" << false;
    QTest::newRow("icu") << "icu"
                         << "R1" << true;
    QTest::newRow("icu lower case") << "icu"
                                    << "R2" << false;
    QTest::newRow("icu null station") << "icu"
                                      << "R3" << false;
    QTest::newRow("er") << "er"
                        << "R5B" << true;
    QTest::newRow("er empty") << "er"
                              << "R6B" << false;
    QTest::newRow("er null") << "er"
                             << "R7B" << false;
}

// Dispatches each query name to its function in requestrates; a name not listed fails the row.
void TstRequestLookups::rateQueries()
{
    QFETCH(QString, query);
    QFETCH(QString, number);
    QFETCH(bool, answer);
    using namespace requestrates;
    auto& d = db();
    bool got = false;
    if (query == "fix")
        got = IsFixrateComm(d, number);
    else if (query == "companyI")
        got = GetCompanyPrice(d, Kind::InPatient, number);
    else if (query == "companyO")
        got = GetCompanyPrice(d, Kind::OutPatient, number);
    else if (query == "wexI")
        got = isWexmoraPatient(d, Kind::InPatient, number);
    else if (query == "wexO")
        got = isWexmoraPatient(d, Kind::OutPatient, number);
    else if (query == "hmo")
        got = Check_IfHMO(d, number);
    else if (query == "intlI")
        got = Check_IfInterNationalRate(d, Kind::InPatient, number);
    else if (query == "intlO")
        got = Check_IfInterNationalRate(d, Kind::OutPatient, number);
    else if (query == "icu")
        got = Check_IfICURate(d, number);
    else if (query == "er")
        got = Check_IfERRate(d, number);
    else
        QFAIL("unknown query");
    QCOMPARE(got, answer);
}

// The international rate reads HMORate<class> for the exam: class A gives X2's 110, class B 220,
// and X1's null HMORateA gives 0 while its HMORateB gives 50. HMOICURATE reads HMOICURate (330)
// only for admissions. J, lower-case a, an empty class and an unknown exam all give 0.00. The ICU
// rate reads IcuRate (440.4) and the ER rate reads RateI (777.25).
void TstRequestLookups::rates_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("amount");
    QTest::newRow("class A") << "intlI"
                             << "X2"
                             << "A"
                             << "110.00";
    QTest::newRow("class B") << "intlO"
                             << "X2"
                             << "B"
                             << "220.00";
    QTest::newRow("null column") << "intlI"
                                 << "X1"
                                 << "A"
                                 << "0.00";
    QTest::newRow("null column, others set") << "intlI"
                                             << "X1"
                                             << "B"
                                             << "50.00";
    QTest::newRow("empty class") << "intlI"
                                 << "X2"
                                 << ""
                                 << "0.00";
    QTest::newRow("after I") << "intlI"
                             << "X2"
                             << "J"
                             << "0.00";
    QTest::newRow("lower a") << "intlI"
                             << "X2"
                             << "a"
                             << "0.00";
    QTest::newRow("icu class in-patient") << "intlI"
                                          << "X2"
                                          << "HMOICURATE"
                                          << "330.00";
    QTest::newRow("icu class out-patient") << "intlO"
                                           << "X2"
                                           << "HMOICURATE"
                                           << "0.00";
    QTest::newRow("unknown exam") << "intlI"
                                  << "NOPE"
                                  << "A"
                                  << "0.00";
    QTest::newRow("icu rate") << "icu"
                              << "X2"
                              << ""
                              << "440.40";
    QTest::newRow("icu rate null") << "icu"
                                   << "X1"
                                   << ""
                                   << "0.00";
    QTest::newRow("icu unknown") << "icu"
                                 << "NOPE"
                                 << ""
                                 << "0.00";
    QTest::newRow("er rate") << "er"
                             << "X2"
                             << ""
                             << "777.25";
    QTest::newRow("er unknown") << "er"
                                << "NOPE"
                                << ""
                                << "0.00";
}

// plain() prints two decimals with no grouping, so X2's 110 reads "110.00".
void TstRequestLookups::rates()
{
    QFETCH(QString, rate);
    QFETCH(QString, exam);
    QFETCH(QString, cls);
    QFETCH(QString, amount);
    using namespace requestrates;
    Money m;
    if (rate == "intlI")
        m = GetInterNationalRate(db(), Kind::InPatient, exam, cls);
    else if (rate == "intlO")
        m = GetInterNationalRate(db(), Kind::OutPatient, exam, cls);
    else if (rate == "icu")
        m = GetICURate(db(), exam);
    else
        m = GetERRate(db(), exam);
    QCOMPARE(m.plain(), amount);
}

// For admissions the company shows the account, a dash and the company name. Exactly PERSONAL
// becomes SELF-PAY, other spellings are kept, and an account with no company row leaves the name
// empty, as in "H1 - ". For registrations the company name stands alone and the room is always
// OPD. Dates read month/day/year.
void TstRequestLookups::header_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name"); // last name
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("admDate");
    QTest::addColumn<QString>("room");
    QTest::newRow("in: PERSONAL is SELF-PAY") << "I"
                                              << "R1" << true << "O'BRIEN"
                                              << "K1 - SELF-PAY"
                                              << "01/02/2026"
                                              << "R-ICU";
    QTest::newRow("in: Personal as it is") << "I"
                                           << "R2" << true << "LIM"
                                           << "K2 - Personal"
                                           << "01/03/2026"
                                           << "R-LOW";
    QTest::newRow("in: other company") << "I"
                                       << "R3" << true << "O'BRIEN"
                                       << "H1 - "
                                       << "01/04/2026"
                                       << "R-NONE";
    QTest::newRow("in: not found") << "I"
                                   << "NOPE" << false << ""
                                   << ""
                                   << ""
                                   << "";
    QTest::newRow("in: a registration is no admission") << "I"
                                                        << "R5B" << false << ""
                                                        << ""
                                                        << ""
                                                        << "";
    QTest::newRow("out: found") << "O"
                                << "R5B" << true << "O'BRIEN"
                                << "Personal"
                                << "02/01/2026"
                                << "OPD";
    // R6B is found, but its hospital number has no master row and its admission date is empty, so
    // only the room is filled.
    QTest::newRow("out: no admission date, master missing") << "O"
                                                            << "R6B" << true << ""
                                                            << ""
                                                            << ""
                                                            << "OPD";
    QTest::newRow("out: registration missing") << "O"
                                               << "NOPEB" << false << ""
                                               << ""
                                               << ""
                                               << "";
}

// The admission header works through a clsAdmission object; the registration header also reads the
// database and fills a clsPatientMaster.
void TstRequestLookups::header()
{
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(bool, found);
    QFETCH(QString, name);
    QFETCH(QString, company);
    QFETCH(QString, admDate);
    QFETCH(QString, room);
    clsAdmission adm;
    clsPatientMaster master;
    const requestrules::Header h =
        kind == "I" ? requestrules::inPatientHeader(adm, number) : requestrules::outPatientHeader(db(), master, number);
    QCOMPARE(h.found, found);
    QCOMPARE(h.lastName, name);
    QCOMPARE(h.company, company);
    QCOMPARE(h.admDate, admDate);
    QCOMPARE(h.room, room);
    // The number is echoed back only when the stay was found.
    QCOMPARE(h.idNum, found ? number : QString());
    // patientFound follows whether a last name came back.
    QCOMPARE(h.patientFound, !name.isEmpty());
    // For registrations isHmo is "Y" or "N" from the account's company: R5B's K2 is an HMO and
    // R6B's H9 has no company.
    if (found && kind == "O")
        QCOMPARE(h.isHmo, number == "R5B" ? QStringLiteral("Y") : QStringLiteral("N"));
}

// Age counts whole years and rises on the birthday itself: a 1990 birth is 35 the day before its
// 2026 birthday and 36 on it. Month/day/year and storage forms are both read. An empty birth date
// counts as born today. A leap-day birth is not yet one year old on 28 February of the following
// year. Unreadable or future dates give empty text.
void TstRequestLookups::age_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("age");
    QTest::newRow("day before birthday") << "03/15/1990" << QDate(2026, 3, 14) << "35";
    QTest::newRow("on birthday") << "03/15/1990" << QDate(2026, 3, 15) << "36";
    QTest::newRow("storage form") << "1990-03-15" << QDate(2026, 12, 31) << "36";
    QTest::newRow("empty is born today") << "" << QDate(2026, 3, 15) << "0";
    QTest::newRow("leap day") << "02/29/2000" << QDate(2001, 2, 28) << "0";
    QTest::newRow("not a date") << "N/A" << QDate(2026, 3, 15) << "";
    QTest::newRow("future birth") << "01/01/2030" << QDate(2026, 3, 15) << "";
}

void TstRequestLookups::age()
{
    QFETCH(QString, birth);
    QFETCH(QDate, today);
    QFETCH(QString, age);
    QCOMPARE(requestrules::computeAge(db(), birth, today), age);
}

// A number ending in B reads the out-patient history table, anything else the admission history.
// R1B has no registration row but is still found. The number is trimmed, and one with an
// apostrophe simply finds nothing.
void TstRequestLookups::precautions_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("admission") << "R1"
                               << "FALL PRECAUTION";
    QTest::newRow("admission without") << "R2"
                                       << "";
    QTest::newRow("registration ends in B") << "R5B"
                                            << "ISOLATION";
    QTest::newRow("B reads the out-patient table") << "R1B"
                                                   << "X";
    QTest::newRow("trimmed") << " R1 "
                             << "FALL PRECAUTION";
    QTest::newRow("apostrophe") << "O'X"
                                << "";
}

void TstRequestLookups::precautions()
{
    QFETCH(QString, number);
    QFETCH(QString, text);
    QCOMPARE(modStoredProcs::GetPrecaution(db(), number), text);
}

// Twenty-four steps run the cycle twice. The colours darken to (64,64,0) and come back in mirror
// order, and step 12 wraps to 0.
void TstRequestLookups::flashSteps()
{
    // The colours of the twelve steps, in order, and which face each sets.
    const QList<QColor> expected = {QColor(255, 255, 192), QColor(255, 255, 128), QColor(255, 255, 0),   QColor(192, 192, 0),
                                    QColor(128, 128, 0),   QColor(64, 64, 0),     QColor(64, 64, 0),     QColor(128, 128, 0),
                                    QColor(192, 192, 0),   QColor(255, 255, 0),   QColor(255, 255, 128), QColor(255, 255, 192)};
    int step = 0;
    for (int i = 0; i < 24; ++i) {
        const requestrules::FlashColour c = requestrules::flashColour(step);
        QCOMPARE(c.colour, expected[i % 12]);
        // The first five steps of each cycle, up to index 4 with colour (128,128,0), set the first
        // face; the other seven set the second.
        QCOMPARE(c.first, (i % 12) <= 4);
        step = requestrules::nextFlashStep(step);
    }
    QCOMPARE(step, 0);
}

// A GridLine holds department, code and amount, and the current line is counted from 1. A line
// matches only with the same department and code, compared case-sensitively. The current line
// itself is skipped, and lines both above and below it are checked. A blank code never matches.
void TstRequestLookups::duplicateItem_data()
{
    using L = requestrules::GridLine;
    QTest::addColumn<QList<requestrules::GridLine>>("lines");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("duplicate");
    const QList<L> three = {{"PA", "ABG", ""}, {"MD", "ABG", ""}, {"PA", "", ""}};
    QTest::newRow("fresh window: one empty line") << QList<L>{{"", "", ""}} << 1 << "PA"
                                                  << "ABG" << false;
    QTest::newRow("same dept and code above") << three << 3 << "PA"
                                              << "ABG" << true;
    QTest::newRow("same code, other dept") << QList<L>{{"MD", "ABG", ""}, {"", "", ""}} << 2 << "PA"
                                           << "ABG" << false;
    QTest::newRow("dept case counts") << three << 3 << "pa"
                                      << "ABG" << false;
    QTest::newRow("code case counts") << three << 3 << "PA"
                                      << "abg" << false;
    QTest::newRow("a re-committed line finds not itself") << three << 1 << "PA"
                                                          << "ABG" << false;
    QTest::newRow("a line above finds one below") << QList<L>{{"PA", "X", ""}, {"PA", "ABG", ""}, {"", "", ""}} << 1 << "PA"
                                                  << "ABG" << true;
    QTest::newRow("blank codes never match") << three << 1 << "PA"
                                             << "" << false;
}

void TstRequestLookups::duplicateItem()
{
    QFETCH(QList<requestrules::GridLine>, lines);
    QFETCH(int, current);
    QFETCH(QString, dept);
    QFETCH(QString, code);
    QFETCH(bool, duplicate);
    // isDuplicateItem takes the code before the department.
    QCOMPARE(requestrules::isDuplicateItem(lines, current, code, dept), duplicate);
}

// Blank and unreadable amounts count as zero. The total is printed with comma grouping and two
// decimals. Summing 0.10, 0.20 and 0.30 must give exactly 0.60, so the sum is kept in whole
// centavos.
void TstRequestLookups::total_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList{} << "0.00";
    QTest::newRow("empty cells count 0") << QStringList{"", "150", ""} << "150.00";
    QTest::newRow("grouping") << QStringList{"1234.5"} << "1,234.50";
    QTest::newRow("exact centavos") << QStringList{"0.10", "0.20", "0.30"} << "0.60";
    QTest::newRow("unreadable counts 0") << QStringList{"abc", "5"} << "5.00";
}

// Every line gets the same department and code, so only the amounts change the total.
void TstRequestLookups::total()
{
    QFETCH(QStringList, amounts);
    QFETCH(QString, text);
    QList<requestrules::GridLine> lines;
    for (const QString& a : amounts)
        lines.append({"PA", "X", a});
    QCOMPARE(requestrules::totalText(lines), text);
}

// Creates the application object that the window tests need and runs every slot in the class.
QTEST_MAIN(TstRequestLookups)
#include "tst_requestlookups.moc"
