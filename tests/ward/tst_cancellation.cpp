// The request cancellation: its rules, every path of the saver with what each writes and reverses,
// the refusals before anything begins, a failure that leaves everything as it was, a second
// cancellation, and the window's header sources, quantity box and ends.
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"
#include "ward/CancelSaver.h"
#include "ward/Openers.h"
#include "ward/WardRules.h"
#include "ward/frmCancel.h"

#include <QLineEdit>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace modGlobals;
using qdb::Money;

namespace {

// The clock the database is given in initTestCase, so the date a save writes is exact and can be
// compared as text.
const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 5, 12));

// One charged request to set up. An empty nurseReq means no nurse rows are written. The slip's
// prefix steers the saver: "OR..." is a cash receipt, "C...PA" is a charge slip.
struct Charge {
    QString request, hosp, id, kind, slip, item, revenue;
    double quantity = 5;
    double amount = 1000;
    QString nurseReq;
};

} // namespace

// The database and its rows live for the whole program, from initTestCase to cleanupTestCase.
// Every test and data row therefore uses its own request numbers and slips, and it undoes any
// change that would alter later tests.
class TstCancellation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Only the windows are reset between tests. Rows written by one test stay in the database.
    void cleanup() { qui::resetWindows(); }

    void quantityRules_data();
    void quantityRules();
    void pathRules_data();
    void pathRules();
    void everyPathWritesAndReverses_data();
    void everyPathWritesAndReverses();
    void cashRequestClearsThePostedMark();
    void clearedPatientIsRefusedBeforeTheReason();
    void emptyReasonIsRefused();
    void failingBillStatementLeavesEverythingUnchanged();
    void secondCancellationIsRefused();
    void windowHeaderSources_data();
    void windowHeaderSources();
    void windowLowersTheQuantityAndCancels();
    void overLimitKeyShowsOneMessage();

private:
    // Created once, with the demo hospital, in initTestCase.
    std::unique_ptr<TestDb> m_t;
    // The first exam, doctor and stock item of the demo data. They are the items the charges use,
    // chosen by revenue (PA, MD, CS).
    QString m_exam, m_doctor, m_supply;
    qdb::Database& db() { return m_t->db(); }
    // `where` is pasted into the SQL as text and its values are bound from p. The default "1"
    // counts every row.
    int count(const QString& table, const QString& where = QString("1"), const QVariantList& p = {})
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), p).toInt();
    }
    // The tests read 'X' as charged and 'R' as revoked.
    QString status(const QString& request)
    {
        return db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request}).toString();
    }
    // The remarks of the session that init opens, so the text holds only what the current test
    // wrote.
    QString trail()
    {
        return db()
            .scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence})
            .toString();
    }
    // A charged request with its nurse rows (charged, "X") and, for a slip "C...", its bill line.
    void charge(const Charge& c)
    {
        // The request row always starts as charged ('X'), entered by user 1002.
        db().exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, PatientType, RefNum, "
                  "UserID, NurseRequestNum, Quantity, RevenueID, RequestStatus, transdate) "
                  "VALUES(?, ?, ?, ?, ?, ?, ?, '1002', ?, ?, ?, 'X', '2026-03-05 08:00:00')",
                  {c.request, c.hosp, c.id, c.item, c.amount, c.kind, c.slip, c.nurseReq, c.quantity, c.revenue});
        // The nurse rows carry the same request number, item and slip. Only charges with a
        // nurseReq get them, and in the data rows that means exams (PA) alone.
        if (!c.nurseReq.isEmpty()) {
            db().exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, ItemID, "
                      "RequestDate, RecordStatus, referencenum) VALUES(?, ?, ?, ?, 'PA', ?, '2026-03-05 07:00:00', 'X', ?)",
                      {c.nurseReq, c.id, c.hosp, c.kind, c.item, c.slip});
            db().exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, HospNum, PatientType, RevenueID, ItemID, "
                      "RequestDate, RecordStatus, referencenum) VALUES(?, ?, ?, ?, 'PA', ?, '2026-03-05 07:00:00', 'X', ?)",
                      {c.nurseReq, c.id, c.hosp, c.kind, c.item, c.slip});
        }
    }
    // Builds the saver's input from a Charge. A CS charge is treated as stock from location 21,
    // the location m_supply was picked from. The item's department is PA for exams, the revenue
    // itself for stock, and MD otherwise. Only exams get item kind "D", which becomes the bill
    // line's ChargeKind.
    cancelsave::Request request(const Charge& c, const QString& room, const QString& quantity, const QString& reason)
    {
        cancelsave::Request r;
        r.idNum = c.id;
        r.hospNum = c.hosp;
        r.room = room;
        r.chargeSlip = c.slip;
        r.quantity = quantity;
        r.reason = reason;
        r.patIdNum = c.id;
        r.requestNum = c.request;
        r.itemID = c.item;
        r.revenueID = c.revenue;
        const bool stock = c.revenue == "CS";
        r.stockCardRevenueID = stock ? "CS" : "";
        r.locationID = stock ? "21" : "";
        r.itemDept = c.revenue == "PA" ? "PA" : (stock ? c.revenue : "MD");
        r.itemKind = c.revenue == "PA" ? "D" : "";
        r.nurseRequestNum = c.nurseReq;
        r.chargedAmount = Money::fromValue(c.amount).value();
        r.chargedQty = int(c.quantity);
        r.userCode = "1002";
        return r;
    }
};

void TstCancellation::initTestCase()
{
    // Messages are recorded rather than shown, so the tests can read their texts without a person
    // answering them.
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    gobjPatientSearch.reset(new clsPatientSearch);
    gobjDrug.reset(new clsDrug);
    gobjCodeSearch.reset(new clsCodeSearch);
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
    gstrEmployeeCode = "1002";
    gstrRevenueID = "PA";
    gstrDeptRevenueID = "PA";
    qdb::Database& d = db();
    m_exam =
        d.scalar("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' ORDER BY QelExamID LIMIT 1").toString();
    m_doctor = d.scalar("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 1").toString();
    m_supply = d.scalar("SELECT ItemID FROM INVENTORY..tbInvent WHERE LocationID = '21' ORDER BY ItemID LIMIT 1").toString();
    // Every test depends on these three items, so demo data lacking any of them stops the run
    // here.
    QVERIFY(!m_exam.isEmpty() && !m_doctor.isEmpty() && !m_supply.isEmpty());
    // Patient H1 has an apostrophe in the surname, which the window test expects to see unescaped.
    // H1 has an open admission E1 in room 301 and a billed admission E2. It also has an
    // out-patient visit E5B, and W1 is added as a cash patient.
    d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) VALUES "
           "('H1', 'O''BRIEN', 'ANNA', 'CRUZ', 'F', '1990-03-15')");
    d.exec(
        "INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID) VALUES ('E1', 'H1', '2026-03-01 08:00:00', '301')");
    // E2's BillingDate is what makes the "closed bill" row take the closed-bill path.
    d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, BillingDate) VALUES "
           "('E2', 'H1', '2026-02-01 08:00:00', '302', '2026-03-04 10:00:00')");
    d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate) VALUES ('E5B', 'H1', '2026-03-05 07:30:00')");
    d.exec("INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName, MiddleName) VALUES ('W1', 'O''BRIEN', 'ANNA', "
           "'CRUZ')");
    d.setClock([] { return kNow; });
    // Registers the ward windows by name, so openers::open("frmCancel", ...) can find them.
    ward::registerOpeners();
}

void TstCancellation::cleanupTestCase()
{
    // Windows, openers and components are released before the database, which is the last thing
    // freed.
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
    m_t.reset();
}

void TstCancellation::init()
{
    // Clears the recorded messages, so texts().value(0) in a test is that test's first message.
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    qui::ModalScript::enable();
    // The window tests check whether a revoke set this flag, so it must start false.
    gblnCancellationMode = false;
    // A new activity session for each test, so trail() reads only this test's remarks.
    glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
}

// ---- Rules ------------------------------------------------------------------------------------------

void TstCancellation::quantityRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("charged");
    // A refused text has no accepted quantity, and nothing about its amount is checked.
    QTest::addColumn<int>("accepted"); // -1: refused
    // The expected reversal is 1,000.00 × accepted ÷ charged, in centavos. For example, 2 of 5
    // gives 400.00, which is 40000.
    QTest::addColumn<qlonglong>("reversedCentavos"); // of 1,000.00, when accepted
    QTest::newRow("full") << "5" << 5 << 5 << 100000LL;
    QTest::newRow("2 of 5") << "2" << 5 << 2 << 40000LL;
    // 1,000 × 1 ÷ 3 = 333.333..., which becomes 33333 centavos. For 2 of 3, 666.666... becomes
    // 66667.
    QTest::newRow("1 of 3 rounds once") << "1" << 3 << 1 << 33333LL;
    QTest::newRow("2 of 3 rounds once") << "2" << 3 << 2 << 66667LL;
    QTest::newRow("zero") << "0" << 5 << -1 << 0LL;
    QTest::newRow("negative") << "-1" << 5 << -1 << 0LL;
    QTest::newRow("above the charge") << "6" << 5 << -1 << 0LL;
    QTest::newRow("a fraction") << "2.5" << 5 << -1 << 0LL;
    QTest::newRow("no number") << "abc" << 5 << -1 << 0LL;
    QTest::newRow("empty") << "" << 5 << -1 << 0LL;
    // With nothing charged, only "0" is accepted, and it reverses the whole amount.
    QTest::newRow("charged 0: whole only") << "0" << 0 << 0 << 100000LL;
    QTest::newRow("charged 0: no other") << "1" << 0 << -1 << 0LL;
}

void TstCancellation::quantityRules()
{
    QFETCH(QString, text);
    QFETCH(int, charged);
    QFETCH(int, accepted);
    QFETCH(qlonglong, reversedCentavos);
    // cancelQuantity returns no value when it refuses the text.
    const std::optional<int> q = wardrules::cancelQuantity(text, charged);
    QCOMPARE(q.has_value(), accepted >= 0);
    if (q) {
        QCOMPARE(*q, accepted);
        QCOMPARE(wardrules::reversedAmount(Money::fromPesos(1000), *q, charged).centavos(), reversedCentavos);
    }
}

void TstCancellation::pathRules_data()
{
    QTest::addColumn<QString>("slip");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("path");
    using P = wardrules::CancelPath;
    // An OR receipt goes the cash way whatever the admission state.
    QTest::newRow("OR slip") << "OR500101" << true << false << int(P::Cash);
    // The OR check ignores case and is made before the admission, so "or77" is cash even with no
    // admission.
    QTest::newRow("or in lower case") << "or77" << false << false << int(P::Cash);
    QTest::newRow("open admission") << "C100PA" << true << false << int(P::InPatient);
    // An open admission whose bill is closed takes the closed-bill path instead of the in-patient
    // one.
    QTest::newRow("closed bill") << "C100PA" << true << true << int(P::ClosedBill);
    QTest::newRow("no admission") << "C100PA" << false << false << int(P::OutPatient);
}

void TstCancellation::pathRules()
{
    QFETCH(QString, slip);
    QFETCH(bool, opens);
    QFETCH(bool, closed);
    QFETCH(int, path);
    // The same result is checked for each data row.
    QCOMPARE(int(wardrules::cancelPath(slip, opens, closed)), path);
    // The key checks of the quantity box, on the text before the key.
    QCOMPARE(wardrules::checkTypedQuantity("", 5), wardrules::QuantityCheck::Zero);
    // Only an empty box (Zero) and a number above the charge (Higher) are flagged as a key is
    // typed. Negative or non-numeric text passes that check and is refused only by cancelQuantity
    // when the request is saved.
    QCOMPARE(wardrules::checkTypedQuantity("7", 5), wardrules::QuantityCheck::Higher);
    QCOMPARE(wardrules::checkTypedQuantity("-2", 5), wardrules::QuantityCheck::Fine);
    QCOMPARE(wardrules::checkTypedQuantity("3x", 5), wardrules::QuantityCheck::Fine);
}

// ---- The saver --------------------------------------------------------------------------------------

void TstCancellation::everyPathWritesAndReverses_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("revenue");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("state"); // of the request afterwards
    QTest::addColumn<int>("nurseRevoked"); // rows of the two nurse tables now "R"
    // An empty DeptRevenue or ChargeKind means the column is expected empty.
    QTest::addColumn<QString>("bill"); // "amount|quantity|RevenueID|DeptRevenue|ChargeKind|PatientType", "" none
    QTest::addColumn<QString>("stock"); // "quantity|amount", "" none
    QTest::addColumn<int>("cashUpdates");
    QTest::addColumn<QString>("message");

    QTest::newRow("in-patient exam") << "E1"
                                     << "I"
                                     << "301"
                                     << "PA"
                                     << "5"
                                     << "R" << 2 << "-1000|5|PA||D|I"
                                     << "" << 0 << "Data Successfully Revoked.";
    // 1,000.00 × 2 ÷ 5 = 400.00 reversed. The in-patient bill line keeps the quantity positive.
    QTest::newRow("in-patient exam, 2 of 5") << "E1"
                                             << "I"
                                             << "301"
                                             << "PA"
                                             << "2"
                                             << "R" << 2 << "-400|2|PA||D|I"
                                             << "" << 0 << "Data Successfully Revoked.";
    // A doctor's fee goes to the bill under MD with the department PA, has no charge kind and has
    // no nurse rows.
    QTest::newRow("in-patient doctor's fee") << "E1"
                                             << "I"
                                             << "301"
                                             << "MD"
                                             << "5"
                                             << "R" << 0 << "-1000|5|MD|PA||I"
                                             << "" << 0 << "Data Successfully Revoked.";
    // In-patient stock is reversed on the stock card, with quantity and amount both negative, and
    // no bill line is written.
    QTest::newRow("in-patient supply, 2 of 5") << "E1"
                                               << "I"
                                               << "301"
                                               << "CS"
                                               << "2"
                                               << "R" << 0 << ""
                                               << "-2|-400" << 0 << "Data Successfully Revoked.";
    // A closed bill writes nothing and the request stays charged. The window still closes.
    QTest::newRow("closed bill") << "E2"
                                 << "I"
                                 << "302"
                                 << "PA"
                                 << "5"
                                 << "X" << 0 << ""
                                 << "" << 0
                                 << "Patient`s account has already been closed.\nIf you have charges to adjust, pls. notify "
                                    "the billing for further instructions.";
    // Out-patient lines are negative in both amount and quantity, and a cash reversal row is added
    // as well.
    QTest::newRow("out-patient exam, 2 of 5") << "E5B"
                                              << "O"
                                              << "OPD"
                                              << "PA"
                                              << "2"
                                              << "R" << 2 << "-400|-2|PA||D|O"
                                              << "" << 1 << "Data Successfully Revoked.";
    QTest::newRow("out-patient supply") << "E5B"
                                        << "O"
                                        << "OPD"
                                        << "CS"
                                        << "5"
                                        << "R" << 0 << ""
                                        << "-5|-1000" << 1 << "Data Successfully Revoked.";
    // T77 is none of the patients added in initTestCase. This charge writes only the request, its
    // nurse rows and one cash reversal.
    QTest::newRow("T number: request and cash update only") << "T77"
                                                            << "O"
                                                            << "OPD"
                                                            << "PA"
                                                            << "5"
                                                            << "R" << 2 << ""
                                                            << "" << 1 << "Data Successfully Revoked.";
}

void TstCancellation::everyPathWritesAndReverses()
{
    QFETCH(QString, id);
    QFETCH(QString, kind);
    QFETCH(QString, room);
    QFETCH(QString, revenue);
    QFETCH(QString, quantity);
    QFETCH(QString, state);
    QFETCH(int, nurseRevoked);
    QFETCH(QString, bill);
    QFETCH(QString, stock);
    QFETCH(int, cashUpdates);
    QFETCH(QString, message);

    // Gives each data row its own numbers, since init and cleanup run around each row but the
    // database is kept. The first row gets request P1, slip C71PA and nurse number NR1.
    static int n = 0;
    const QString tag = QString::number(++n);
    Charge c{"P" + tag,
             "H1",
             id,
             kind,
             "C7" + tag + "PA",
             revenue == "PA" ? m_exam : (revenue == "MD" ? m_doctor : m_supply),
             revenue,
             5,
             1000,
             revenue == "PA" ? "NR" + tag : QString()};
    charge(c);
    // Counted before the save, so the checks see only rows this save added.
    const int bills = count("BILLING..tbBillTransaction"), stocks = count("INVENTORY..tbInvStockCard");
    // The reason is a single space. It passes the save (only "" is refused in
    // emptyReasonIsRefused) and is stored exactly as given.
    const cancelsave::Result r = cancelsave::cancel(db(), request(c, room, quantity, " "));
    QCOMPARE(r.message, message);
    // Every row closes the window, the closed-bill refusal included.
    QVERIFY(r.closesWindow());
    QCOMPARE(status(c.request), state);
    if (state == "R")
        QCOMPARE(db().scalar("SELECT reasoncancellation FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {c.request})
                     .toString(),
                 QString(" "));
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "RequestNum = ? AND RecordStatus = 'R'", {c.nurseReq}) +
                 count("STATION..tbNurseLogBook", "RequestNum = ? AND RecordStatus = 'R'", {c.nurseReq}),
             nurseRevoked);
    QCOMPARE(count("BILLING..tbBillTransaction") - bills, bill.isEmpty() ? 0 : 1);
    if (!bill.isEmpty()) {
        // The newest bill line, which is the one this save wrote.
        const qdb::RecordSet b = db().query("SELECT Amount, Quantity, RevenueID, DeptRevenue, ChargeKind, PatientType, RefNum, "
                                            "TransDate, RoomID FROM BILLING..tbBillTransaction ORDER BY TransID DESC LIMIT 1");
        const QStringList want = bill.split('|');
        // Amounts are compared as Money values, so 1000 and "1000.00" match.
        QCOMPARE(Money::fromValue(b.value(0, 0)).value(), Money::parse(want[0]).value());
        QCOMPARE(b.value(0, 1).toDouble(), want[1].toDouble());
        QCOMPARE(b.text(0, 2), want[2]);
        QCOMPARE(b.text(0, 3), want[3]);
        QCOMPARE(b.text(0, 4), want[4]);
        QCOMPARE(b.text(0, 5), want[5]);
        QCOMPARE(b.text(0, 6), c.slip);
        // The date comes from the database clock set in initTestCase, not from the charge's date.
        // The room is the one given to the save.
        QCOMPARE(b.text(0, 7), QString("2026-03-05 09:05:12"));
        QCOMPARE(b.text(0, 8), room);
    }
    QCOMPARE(count("INVENTORY..tbInvStockCard") - stocks, stock.isEmpty() ? 0 : 1);
    if (!stock.isEmpty()) {
        const qdb::RecordSet s = db().query("SELECT Quantity, Amount, RefNum, ItemID FROM INVENTORY..tbInvStockCard "
                                            "ORDER BY StockCardID DESC LIMIT 1");
        QCOMPARE(s.value(0, 0).toDouble(), stock.section('|', 0, 0).toDouble());
        QCOMPARE(Money::fromValue(s.value(0, 1)).value(), Money::parse(stock.section('|', 1, 1)).value());
        QCOMPARE(s.text(0, 2), c.slip);
    }
    QCOMPARE(count("BILLING..tbCashReversal", "RefNum = ?", {c.slip}), cashUpdates);
    // Each row writes exactly one user-update entry, the closed-bill refusal included. The failed
    // saves below write none.
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "Action = ?", {"CANCEL REQUEST " + c.slip}), 1);
}

void TstCancellation::cashRequestClearsThePostedMark()
{
    // A cash patient with one unit at 500.00 on receipt OR777001 and no nurse rows.
    Charge c{"Q0", "W1", "W1", "W", "OR777001", m_exam, "PA", 1, 500, {}};
    charge(c);
    // Two lines of the same receipt: the exam's line posted "Q0" (this request) and another item's
    // line posted "Q9".
    db().exec(
        "INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, RefNum, HospNum, "
        "Ornumber, LineNo, Posted) VALUES('O''BRIEN, ANNA', '2026-03-05 08:00:00', 'PA', ?, 1, 500, 'PA9001', 'W1', "
        "'OR777001', 1, 'Q0'), ('O''BRIEN, ANNA', '2026-03-05 08:00:00', 'PA', 'OTHER', 1, 90, 'PA9001', 'W1', 'OR777001', "
        "2, 'Q9')",
        {m_exam});
    const int bills = count("BILLING..tbBillTransaction"), stocks = count("INVENTORY..tbInvStockCard");
    const cancelsave::Result r = cancelsave::cancel(db(), request(c, "OPD", "1", "PAID TWICE"));
    QCOMPARE(r.message, QString("Data Successfully Revoked."));
    QCOMPARE(status("Q0"), QString("R"));
    QCOMPARE(count("BILLING..tbCashReversal", "RefNum = 'OR777001' AND RevenueID = 'PA' AND ItemID = ?", {m_exam}), 1);
    // The receipt's line of the item loses its posted mark; its other line keeps it.
    QCOMPARE(count("BILLING..tbCashAssessment", "Ornumber = 'OR777001' AND Posted IS NULL AND ItemID = ?", {m_exam}), 1);
    QCOMPARE(count("BILLING..tbCashAssessment", "Ornumber = 'OR777001' AND Posted = 'Q9'"), 1);
    QCOMPARE(count("BILLING..tbBillTransaction"), bills);
    QCOMPARE(count("INVENTORY..tbInvStockCard"), stocks);
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "Action = 'CANCEL REQUEST OR777001'"), 1);
}

// A discharge notice cleared by the department refuses the save before the reason is checked, so
// the empty reason brings the cleared message and not the reason message.
void TstCancellation::clearedPatientIsRefusedBeforeTheReason()
{
    Charge c{"Q1", "H1", "E1", "I", "C801PA", m_exam, "PA", 1, 500, "NQ1"};
    charge(c);
    db().exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, HospNum, NoticeDate, PAClearDate) "
              "VALUES('E1', 'H1', '2026-03-05 06:00:00', '2026-03-05 07:00:00')");
    const cancelsave::Result r = cancelsave::cancel(db(), request(c, "301", "1", ""));
    // Removed before any check, since a failed QCOMPARE returns at once and would leave E1 cleared
    // for the tests that follow.
    db().exec("DELETE FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'E1'");
    QCOMPARE(int(r.outcome), int(cancelsave::Outcome::Refused));
    QCOMPARE(r.message, QString("Patient is already cleared in your department. \nPlease refer to Billing department for further "
                                "instructions"));
    QCOMPARE(r.style, qui::vbOKOnly | qui::vbExclamation);
    QCOMPARE(status("Q1"), QString("X"));
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "Action = 'CANCEL REQUEST C801PA'"), 0);
}

void TstCancellation::emptyReasonIsRefused()
{
    Charge c{"Q2", "H1", "E1", "I", "C802PA", m_exam, "PA", 1, 500, "NQ2"};
    charge(c);
    const cancelsave::Result r = cancelsave::cancel(db(), request(c, "301", "1", ""));
    QCOMPARE(int(r.outcome), int(cancelsave::Outcome::Refused));
    QCOMPARE(r.message, QString("Please Enter Reason for Cancellation."));
    QCOMPARE(status("Q2"), QString("X"));
}

void TstCancellation::failingBillStatementLeavesEverythingUnchanged()
{
    Charge c{"Q3", "H1", "E1", "I", "C803PA", m_exam, "PA", 1, 500, "NQ3"};
    charge(c);
    // The saver runs its bill step through this registered procedure. The real one is copied so it
    // can be put back.
    const qdb::Procedure* real = qdb::ProcedureRegistry::find("CLINICAL_AREA..sp_pulmoaddbill");
    QVERIFY(real);
    const qdb::Procedure keep = *real;
    qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoaddbill", [](qdb::Database&, const QStringList&) -> qdb::RecordSet {
        throw qdb::DbError("sp_pulmoaddbill", "the bill is locked");
    });
    const int bills = count("BILLING..tbBillTransaction");
    const cancelsave::Result r = cancelsave::cancel(db(), request(c, "301", "1", "WRONG EXAM"));
    // Restored before any check, so a failed comparison cannot leave the throwing procedure in
    // place for later tests.
    qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoaddbill", keep);
    QCOMPARE(int(r.outcome), int(cancelsave::Outcome::Failed));
    // The window's text, then the failure's reason alone: the procedure it came from goes to the log.
    QCOMPARE(r.message, QString("Data Not Successfully Revoked!the bill is locked"));
    QCOMPARE(r.title, QString("Warning"));
    QCOMPARE(status("Q3"), QString("X"));
    // The nurse rows, the bill and the log are all unchanged, which shows the earlier steps of the
    // failed save were undone.
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "RequestNum = 'NQ3' AND RecordStatus = 'X'"), 1);
    QCOMPARE(count("STATION..tbNurseLogBook", "RequestNum = 'NQ3' AND RecordStatus = 'X'"), 1);
    QCOMPARE(count("BILLING..tbBillTransaction"), bills);
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "Action = 'CANCEL REQUEST C803PA'"), 0);
}

void TstCancellation::secondCancellationIsRefused()
{
    // An out-patient exam with no nurse number. The first cancellation revokes it.
    Charge c{"Q4", "H1", "E5B", "O", "C804PA", m_exam, "PA", 1, 500, ""};
    charge(c);
    QCOMPARE(int(cancelsave::cancel(db(), request(c, "OPD", "1", "DUPLICATE")).outcome), int(cancelsave::Outcome::Revoked));
    const int bills = count("BILLING..tbBillTransaction");
    // The request is now 'R', so the second save finds it no longer charged and fails.
    const cancelsave::Result again = cancelsave::cancel(db(), request(c, "OPD", "1", "DUPLICATE"));
    QCOMPARE(int(again.outcome), int(cancelsave::Outcome::Failed));
    // Told in the program's words, with no step name of the save in front of the reason.
    QCOMPARE(again.message, QString("Data Not Successfully Revoked!Request Q4 is no longer charged: it was cancelled or given "
                                    "a result on another workstation since this window opened it."));
    QCOMPARE(count("BILLING..tbBillTransaction"), bills);
    // The cash reversal and the log entry are still the first save's only ones.
    QCOMPARE(count("BILLING..tbCashReversal", "RefNum = 'C804PA'"), 1);
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "Action = 'CANCEL REQUEST C804PA'"), 1);
}

// ---- The window -------------------------------------------------------------------------------------

void TstCancellation::windowHeaderSources_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("revenue");
    QTest::addColumn<QString>("admDate");
    QTest::addColumn<QString>("room");
    // "doctor" expects the doctor's "LastName, FirstName" as the description.
    QTest::addColumn<QString>("desc"); // "" : the exam's name
    QTest::newRow("in-patient exam") << "E1"
                                     << "PA"
                                     << "03/01/2026"
                                     << "301"
                                     << "";
    QTest::newRow("out-patient doctor's fee") << "E5B"
                                              << "MD"
                                              << "03/05/2026"
                                              << "OPD"
                                              << "doctor";
}

void TstCancellation::windowHeaderSources()
{
    QFETCH(QString, id);
    QFETCH(QString, revenue);
    QFETCH(QString, admDate);
    QFETCH(QString, room);
    QFETCH(QString, desc);
    static int n = 0;
    const QString tag = QString::number(++n);
    const QString hosp = id == "W1" ? "W1" : "H1";
    // E1 is the in-patient, so every other id is charged as an out-patient. No nurse rows are
    // made.
    Charge c{"W" + tag, hosp, id, id == "E1" ? "I" : "O", "C9" + tag + "PA", revenue == "PA" ? m_exam : m_doctor, revenue,
             5,         1000, {}};
    charge(c);
    QString expectedDesc;
    if (desc.isEmpty())
        expectedDesc = db().scalar("SELECT QelExam FROM BUILD_FILE..tbCoQelExam WHERE QelExamID = ?", {m_exam}).toString();
    else
        expectedDesc =
            db().scalar("SELECT LastName || ', ' || FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?", {m_doctor})
                .toString();
    bool seen = false;
    // Runs once the window shows modally. It checks the header sources, then presses cmdCancel,
    // which closes the window without saving.
    qui::ModalScript::once<frmCancel>([&](frmCancel* w) {
        seen = true;
        QCOMPARE(w->pos(), QPoint(0, 0));
        QCOMPARE(w->txtLname->text(), QString("O'BRIEN"));
        QCOMPARE(w->txtFname->text(), QString("ANNA"));
        QCOMPARE(w->txtHospNum->text(), hosp);
        QCOMPARE(w->txtIdNum->text(), id);
        QVERIFY2(w->txtAdmDate->text().startsWith(admDate), qPrintable(w->txtAdmDate->text()));
        QCOMPARE(w->txtRoom->text(), room);
        QCOMPARE(w->txtCslip->text(), c.slip);
        QCOMPARE(w->txtDesc->text(), expectedDesc);
        QCOMPARE(w->txtQuantity->text(), QString("5"));
        // The header shows the charged price with thousands separators and two decimals.
        QCOMPARE(w->txtPrice->text(), QString("1,000.00"));
        QCOMPARE(w->ItemDept, revenue);
        w->cmdCancel->click();
    });
    openers::CancelRequest h;
    h.PatHospNum = hosp;
    h.PatIdNum = id;
    h.PatRequestNum = c.request;
    QVERIFY(openers::open("frmCancel", h));
    // A failed check inside the script only leaves the script, so `seen` also proves the window
    // opened and the script ran.
    QVERIFY(seen);
    QCOMPARE(status(c.request), QString("X"));
    // Close writes its text, and closing writes it again.
    QVERIFY(trail().endsWith("Open Request Cancellation Form; Exit Request Cancellation Form; Exit Request Cancellation Form; "));
    // Leaving without a revoke does not set the cancellation mode.
    QVERIFY(!gblnCancellationMode);
}

void TstCancellation::windowLowersTheQuantityAndCancels()
{
    Charge c{"W9", "H1", "E1", "I", "C990PA", m_exam, "PA", 5, 1000, "NW9"};
    charge(c);
    qui::ModalScript::once<frmCancel>([&](frmCancel* w) {
        // cmdCM makes the quantity box editable.
        w->cmdCM->click();
        QVERIFY(!w->txtQuantity->isReadOnly());
        // A quantity above the charge is refused as it is typed and the charged one comes back.
        w->txtQuantity->setText("7");
        // The key is checked on the text before it, "7" against a charge of 5, so it is refused.
        // This is the test's first message, since init cleared them.
        QTest::keyClick(w->txtQuantity, Qt::Key_1);
        QCOMPARE(qui::MsgScript::texts().value(0), QString("You cannot post a quantity higher than what is originally charged."));
        w->txtQuantity->selectAll();
        // After the refusal the charged quantity is back. Selecting it all makes the typed "2"
        // replace it.
        QTest::keyClick(w->txtQuantity, Qt::Key_2);
        QCOMPARE(w->txtQuantity->text(), QString("2"));
        // The price follows the quantity: 1,000 × 2 ÷ 5 = 400, shown without the header's
        // formatting.
        QCOMPARE(w->txtPrice->text(), QString("400"));
        // Without a reason nothing happens and the window stays.
        w->cmdRevoke->click();
        QCOMPARE(qui::MsgScript::texts().last(), QString("Please Enter Reason for Cancellation."));
        QVERIFY(w->isVisible());
        // The apostrophe in the reason must survive the save, as the check after the window shows.
        w->txtReason->setPlainText("WRONG PATIENT'S EXAM");
        w->cmdRevoke->click();
    });
    openers::CancelRequest h;
    h.PatHospNum = "H1";
    h.PatIdNum = "E1";
    h.PatRequestNum = c.request;
    QVERIFY(openers::open("frmCancel", h));
    QCOMPARE(qui::MsgScript::texts().last(), QString("Data Successfully Revoked."));
    QCOMPARE(status("W9"), QString("R"));
    QCOMPARE(db().scalar("SELECT reasoncancellation FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 'W9'").toString(),
             QString("WRONG PATIENT'S EXAM"));
    QCOMPARE(db().scalar("SELECT Amount FROM BILLING..tbBillTransaction WHERE RefNum = 'C990PA'").toDouble(), -400.0);
    // A completed revoke sets the cancellation mode.
    QVERIFY(gblnCancellationMode);
    QVERIFY(trail().endsWith("Click Cancel Request; Exit Request Cancellation Form; "));
}

// The over-limit key's message, shown as a person sees it, is the only one: the message box taking
// the activation is no leaving of the quantity box.
void TstCancellation::overLimitKeyShowsOneMessage()
{
    // Charged quantity 1, so typing past 1 goes over the limit.
    Charge c{"W8", "H1", "E1", "I", "C980PA", m_exam, "PA", 1, 1000, ""};
    charge(c);
    QStringList shown;
    qui::ModalScript::once<frmCancel>([&](frmCancel* w) {
        // The window must really be active, since the test relies on focus moving to a real
        // message box.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->txtReason->setPlainText("wrong item");
        QTest::mouseClick(w->txtQuantity, Qt::LeftButton);
        QTRY_VERIFY(w->txtQuantity->hasFocus());
        w->txtQuantity->selectAll();
        // The text before this key is "1", which is not above the charge of 1, so "3" is accepted
        // without a message.
        QTest::keyClick(w->txtQuantity, Qt::Key_3);
        QCOMPARE(w->txtQuantity->text(), QString("3"));
        // Every box that comes up is answered with Enter once it is the active window, as a person
        // would (one left inactive for long is answered all the same, so that no run hangs).
        qui::MsgScript::disable();
        QTimer person;
        person.setInterval(10);
        // `up` remembers the box being timed, so the 3-second wait restarts for each new box.
        QPointer<QMessageBox> up;
        QElapsedTimer since;
        QObject::connect(&person, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box != up) {
                up = box;
                since.start();
            }
            if (box->isActiveWindow() || since.elapsed() > 3000) {
                shown << box->text();
                // Cleared after answering, so a box that comes up next is timed from its own
                // appearance.
                up = nullptr;
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        person.start();
        // The text before this key is "3", above the charge, so the message box opens. This call
        // returns only after the timer has answered the box inside its event loop.
        QTest::keyClick(w->txtQuantity, Qt::Key_4);
        person.stop();
        // Turned back on before closing, so any message the close brings is recorded and not
        // shown.
        qui::MsgScript::enable();
        w->close();
    });
    openers::CancelRequest h;
    h.PatHospNum = "H1";
    h.PatIdNum = "E1";
    h.PatRequestNum = c.request;
    QVERIFY(openers::open("frmCancel", h));
    // Exactly one text is expected. A second message would mean the box taking focus was treated
    // as leaving the quantity box.
    QCOMPARE(shown, QStringList({"You cannot post a quantity higher than what is originally charged."}));
}

// Runs the slots in the order they are declared, with init and cleanup around each test and each
// data row.
QTEST_MAIN(TstCancellation)
#include "tst_cancellation.moc"
