// The shared look-ups of request pricing, the age, the ward-line checks, the server clock, the
// stock-card revenue codes and the receivable entry's look-ups.
#include "core/SharedLookupRules.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modStoredProcs.h"
#include "platform/db/DateText.h"
#include "platform/ui/MsgBox.h"
#include "support/TestDb.h"

#include <QtTest>

using namespace modGlobals;
using sharedlookups::LaserExamRow;
using sharedlookups::PatientTypeRow;

// Tests of the shared look-ups. One demo database is built in initTestCase and shared by every
// test function, so a test that changes rows either restores them itself or uses a
// qdb::Transaction.
class TstSharedLookups : public QObject {
    Q_OBJECT
private slots:
    // Message scripting is switched on before the database is built, so any box raised from here
    // on is recorded in MsgScript rather than shown. addPatients needs the database, so it must
    // come after make_unique.
    void initTestCase()
    {
        qui::MsgScript::enable();
        m_t = std::make_unique<TestDb>(true);
        addPatients();
    }
    // ReleaseAll runs while the test database still exists; m_t is reset last.
    void cleanupTestCase()
    {
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    // Each test function and data row starts with an empty record of shown messages, so shown()
    // and texts() count only that row's own calls.
    void init() { qui::MsgScript::reset(); }

    // Each _data slot fills a table and QtTest runs the slot of the same name once per row.
    void priceClassRule_data();
    void priceClassRule();
    void laserFeeRule_data();
    void laserFeeRule();
    void lookupDefaults_data();
    void lookupDefaults();
    void reloadHMOSocializedPricing();
    void ageInYears_data();
    void ageInYears();
    void alreadyRequested();
    void repeatOfAProcessedLine_data();
    void repeatOfAProcessedLine();
    void serverDateAndRevenueCodes();
    void currentChargesWarning();
    void showNextChargeSlipWithoutMainWindow();

private:
    std::unique_ptr<TestDb> m_t;
    // Valid only between initTestCase and cleanupTestCase, since m_t is null outside them.
    qdb::Database& db() { return m_t->db(); }

    // Admissions T1..T6 and out-patients T7B..T9B with known types, accounts and plans.
    void addPatients()
    {
        // Each row is IdNum, RoomID, AccountNum and AdmissionTypeID. T1 has a null type, T2 an
        // empty one, T3 type 1, T4 type 9, T5 type 3 with no account, and T6 type 0 in a room the
        // room table does not have.
        const QList<QVariantList> adm = {{"T1", "2S-211", "C0001", QVariant()}, {"T2", "2S-211", "C0005", ""},
                                         {"T3", "2S-211", "100001", "1"},       {"T4", "2S-211", "C0002", "9"},
                                         {"T5", "2S-211", QVariant(), "3"},     {"T6", "NOROOM", QVariant(), "0"}};
        for (const QVariantList& a : adm) {
            // All six admissions share HospNum 100001. The type goes to tbPatient2 in a second
            // insert keyed by the same IdNum.
            db().exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum) "
                      "VALUES(?, '100001', '2026-01-01 08:00:00', ?, ?)",
                      {a[0], a[1], a[2]});
            db().exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AdmissionTypeID) VALUES(?, ?)", {a[0], a[3]});
        }
        // Each row is IdNum, HosPlan and AccountNum, bound in that order. T9B has neither a plan
        // nor an account.
        const QList<QVariantList> opd = {{"T7B", "C", "C0009"}, {"T8B", "I", "C0010"}, {"T9B", QVariant(), QVariant()}};
        for (const QVariantList& o : opd)
            db().exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, HosPlan, AccountNum) "
                      "VALUES(?, '100002', '2026-01-01 08:00:00', ?, ?)",
                      o);
    }
};

// found says whether a patient-type row exists, and isSpecial is that row's value, in both text
// and number form. letter is the expected class, where "room" means the result must defer to the
// room's class.
void TstSharedLookups::priceClassRule_data()
{
    QTest::addColumn<bool>("found");
    QTest::addColumn<QVariant>("isSpecial");
    QTest::addColumn<QString>("patientType");
    QTest::addColumn<QString>("letter"); // "room": the room's class
    // With no row, the class is A even for an in-patient, and the room is not consulted.
    QTest::newRow("no row: A without the room") << false << QVariant() << "I"
                                                << "A";
    QTest::newRow("0, out-patient") << true << QVariant("0") << "O"
                                    << "A";
    QTest::newRow("0 number, out-patient") << true << QVariant(0) << "O"
                                           << "A";
    // "0" gives A only for the exact type "O". An in-patient, or "O " with a trailing blank, falls
    // to the room class, so the type is not trimmed here.
    QTest::newRow("0, in-patient: room") << true << QVariant("0") << "I"
                                         << "room";
    QTest::newRow("0, out-patient with a blank: room") << true << QVariant("0") << "O "
                                                       << "room";
    // "1" and "9", as text or number, give F whatever the patient type. Any other value, numeric
    // or not, defers to the room.
    QTest::newRow("1") << true << QVariant("1") << "I"
                       << "F";
    QTest::newRow("1 number, out-patient") << true << QVariant(1) << "O"
                                           << "F";
    QTest::newRow("text 9") << true << QVariant("9") << "O"
                            << "F";
    QTest::newRow("other type: room") << true << QVariant("3") << "O"
                                      << "room";
    QTest::newRow("text that is no number: room") << true << QVariant("X") << "I"
                                                  << "room";
}

void TstSharedLookups::priceClassRule()
{
    QFETCH(bool, found);
    QFETCH(QVariant, isSpecial);
    QFETCH(QString, patientType);
    QFETCH(QString, letter);
    // decidePriceClass is pure: it takes the row as a value and touches no database.
    const sharedlookups::PriceClass c = sharedlookups::decidePriceClass(PatientTypeRow{found, isSpecial}, patientType);
    // A room-class result is mapped to the word "room", so one column can hold both kinds of
    // expectation.
    QCOMPARE(c.roomClass ? QString("room") : c.letter, letter);
}

// Fees are compared in whole centavos, as integers, so no floating comparison is needed. The
// expected values match the five fees of the row built in laserFeeRule.
void TstSharedLookups::laserFeeRule_data()
{
    QTest::addColumn<QString>("examType");
    QTest::addColumn<QString>("feeClass");
    QTest::addColumn<qint64>("centavos");
    for (const char* c : {"A", "B", "D", "E"}) {
        // For example, class E's fee of 800.005 is expected as 80001 centavos, so the half centavo
        // rounds up.
        const qint64 expected = QMap<QString, qint64>{{"A", 150000}, {"B", 135050}, {"D", 100000}, {"E", 80001}}[c];
        QTest::addRow("class %s", c) << "LR" << c << expected;
    }
    // Class C's fee is null and yields 0 rather than falling back. G, an empty class and
    // lower-case b all take A's 150000, so the class match is case-sensitive. Only exam type LR is
    // priced; HS gives 0 for any class.
    QTest::newRow("null fee of class C") << "LR"
                                         << "C" << qint64(0);
    QTest::newRow("class G takes A") << "LR"
                                     << "G" << qint64(150000);
    QTest::newRow("empty class takes A") << "LR"
                                         << "" << qint64(150000);
    QTest::newRow("lower-case b takes A") << "LR"
                                          << "b" << qint64(150000);
    QTest::newRow("other exam type") << "HS"
                                     << "B" << qint64(0);
}

void TstSharedLookups::laserFeeRule()
{
    QFETCH(QString, examType);
    QFETCH(QString, feeClass);
    QFETCH(qint64, centavos);
    // The five fees stand for classes A to E in order, with C null.
    const LaserExamRow row{true, {QVariant(1500.0), QVariant(1350.5), QVariant(), QVariant(1000), QVariant(800.005)}};
    QCOMPARE(sharedlookups::laserExamFee(examType, row, feeClass).centavos(), centavos);
    // A default LaserExamRow, with found false, gives 0 for every exam type and class.
    QCOMPARE(sharedlookups::laserExamFee(examType, LaserExamRow{}, feeClass).centavos(), qint64(0));
}

// Every look-up on the database, as its callers call it.
void TstSharedLookups::lookupDefaults_data()
{
    // lookup picks the function called in lookupDefaults, and args are passed in order. Blanks
    // around an ID or room, as in " T1 ", check that the function trims them.
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("price class: not on file") << "price" << QStringList{"NOPE", "I", "2S-211"} << "A";
    // T1 has no type and is an in-patient, so it takes room 2S-211's class, B. T6's room is not on
    // file, so the result is empty rather than a default.
    QTest::newRow("price class: no type, in-patient, room class") << "price" << QStringList{" T1 ", "I", " 2S-211 "} << "B";
    QTest::newRow("price class: no type, out-patient") << "price" << QStringList{"T2", "O", "2S-211"} << "A";
    QTest::newRow("price class: type 1") << "price" << QStringList{"T3", "I", "2S-211"} << "F";
    QTest::newRow("price class: type 9") << "price" << QStringList{"T4", "O", "2S-211"} << "F";
    QTest::newRow("price class: type 3: room") << "price" << QStringList{"T5", "O", "2S-211"} << "B";
    QTest::newRow("price class: room not found") << "price" << QStringList{"T6", "I", "NOROOM"} << "";
    QTest::newRow("price class: out-patient registration") << "price" << QStringList{"T7B", "O", ""} << "A";
    // Only type 9 counts as special. A patient with no row is not special.
    QTest::newRow("special: 9") << "special" << QStringList{"T4"} << "true";
    QTest::newRow("special: 1") << "special" << QStringList{"T3"} << "false";
    QTest::newRow("special: none") << "special" << QStringList{"NOPE"} << "false";
    QTest::newRow("plan C") << "plan" << QStringList{"T7B"} << "true";
    QTest::newRow("plan I") << "plan" << QStringList{"T8B"} << "true";
    QTest::newRow("no plan") << "plan" << QStringList{"T9B"} << "false";
    QTest::newRow("plan: not an out-patient") << "plan" << QStringList{"T1"} << "false";
    // Both the admission and the out-patient tables are searched. T2's company account, T3's
    // personal account and T5's missing account are all false.
    QTest::newRow("HMO admission") << "hmo" << QStringList{" T1 "} << "true";
    QTest::newRow("HMO out-patient") << "hmo" << QStringList{"T7B"} << "true";
    QTest::newRow("company, no HMO") << "hmo" << QStringList{"T2"} << "false";
    QTest::newRow("personal account") << "hmo" << QStringList{"T3"} << "false";
    QTest::newRow("no account") << "hmo" << QStringList{"T5"} << "false";
    QTest::newRow("HMO: not on file") << "hmo" << QStringList{"NOPE"} << "false";
    QTest::newRow("room class") << "room" << QStringList{"2S-211"} << "B";
    QTest::newRow("room class: unknown") << "room" << QStringList{"999"} << "";
    QTest::newRow("room class id") << "roomid" << QStringList{"2S-211"} << "B";
    QTest::newRow("room class id: unknown") << "roomid" << QStringList{"999"} << "";
    QTest::newRow("fixed rate") << "fixed" << QStringList{"FIX"} << "true";
    QTest::newRow("not a fixed rate") << "fixed" << QStringList{"VAR"} << "false";
    QTest::newRow("fixed rate: unknown") << "fixed" << QStringList{"NONE"} << "false";
    // Laser fees from the database come back as text with a thousands separator and two decimals.
    // A missing exam or a non-LR exam type gives "0.00".
    QTest::newRow("laser fee C") << "laser" << QStringList{"LR", "LR01", "C"} << "1,200.00";
    QTest::newRow("laser fee E") << "laser" << QStringList{"LR", "LR02", "E"} << "750.50";
    QTest::newRow("laser fee: null C") << "laser" << QStringList{"LR", "LR02", "C"} << "0.00";
    QTest::newRow("laser fee: G") << "laser" << QStringList{"LR", "LR03", "G"} << "2,500.25";
    QTest::newRow("laser fee: no exam") << "laser" << QStringList{"LR", "LR99", "A"} << "0.00";
    QTest::newRow("laser fee: not LR") << "laser" << QStringList{"HS", "LR01", "A"} << "0.00";
}

void TstSharedLookups::lookupDefaults()
{
    QFETCH(QString, lookup);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    // Every data row runs this slot again, so the two revenue rows are inserted only when neither
    // is already present.
    if (db().scalar("SELECT count(*) FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID IN ('FIX', 'VAR')").toInt() == 0) {
        db().exec("INSERT INTO BUILD_FILE..tbCoOtherRevenue(OtherRevenueID, OtherRevenue, RevenueID, FixRate) "
                  "VALUES('FIX', 'F', 'PA', 'Y'), ('VAR', 'V', 'PA', 'N')");
    }
    // This guards the demo data on which every expected "B" in the table depends.
    const QString room = db().scalar("SELECT RoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = '2S-211'").toString();
    QCOMPARE(room, QString("B")); // the demo hospital's room 2S-211
    // Booleans become the same words the expected column uses.
    auto b = [](bool v) { return v ? QString("true") : QString("false"); };
    QString got;
    // An unknown lookup name leaves got empty, which only an empty expectation would match.
    if (lookup == "price")
        got = GetPatientPriceClass(args[0], args[1], args[2]);
    else if (lookup == "special")
        got = b(IsSpecialAdmission(args[0]));
    else if (lookup == "plan")
        got = b(IsOutPatientPlanCI(args[0]));
    else if (lookup == "hmo")
        got = b(IsHMOPatient(args[0]));
    else if (lookup == "room")
        got = GetRoomClass(args[0]);
    else if (lookup == "roomid")
        got = modStoredProcs::GetRoomClassID(args[0]);
    else if (lookup == "fixed")
        got = b(modStoredProcs::IsFixedRate(args[0]));
    else if (lookup == "laser")
        got = modStoredProcs::GetLaserExamProfFee(args[0], args[1], args[2]).toString();
    QCOMPARE(got, expected);
    // No look-up may raise a message box, even when nothing is found.
    QVERIFY(qui::MsgScript::texts().isEmpty());
}

void TstSharedLookups::reloadHMOSocializedPricing()
{
    // The global is cleared first, so the true that follows can only come from the settings row.
    gblnHMOSocializedPricing = false;
    db().exec("UPDATE CLINICAL_AREA..tbHospitalInfo SET AllowHMOSocializedPricing = 1");
    ReloadHMOSocializedPricing();
    QVERIFY(gblnHMOSocializedPricing);
    // No settings row: the global keeps its value.
    qdb::Transaction tx(db());
    db().exec("DELETE FROM CLINICAL_AREA..tbHospitalInfo");
    ReloadHMOSocializedPricing();
    QVERIFY(gblnHMOSocializedPricing);
    // The rollback brings the row back before the final update sets it to 0.
    tx.rollback();
    db().exec("UPDATE CLINICAL_AREA..tbHospitalInfo SET AllowHMOSocializedPricing = 0");
    ReloadHMOSocializedPricing();
    QVERIFY(!gblnHMOSocializedPricing);
}

void TstSharedLookups::ageInYears_data()
{
    // Birth dates come as M/D/Y, with or without leading zeros, or in stored ISO form. Only full
    // years count, so 29 February 2000 is 24 on 28 February 2025 and 25 on 1 March.
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("age");
    QTest::newRow("12/31 on 1/1: not a year yet") << "12/31/2025" << QDate(2026, 1, 1) << 0;
    QTest::newRow("on the birthday") << "03/05/1990" << QDate(2026, 3, 5) << 36;
    QTest::newRow("the day before") << "3/5/1990" << QDate(2026, 3, 4) << 35;
    QTest::newRow("stored form") << "1990-03-05" << QDate(2026, 3, 6) << 36;
    QTest::newRow("29 February on 28 February") << "02/29/2000" << QDate(2025, 2, 28) << 24;
    QTest::newRow("29 February on 1 March") << "02/29/2000" << QDate(2025, 3, 1) << 25;
    QTest::newRow("born today") << "06/15/2026" << QDate(2026, 6, 15) << 0;
    // Text that does not parse, an empty string, a 30 February and a future birth date all give 0.
    QTest::newRow("not a date") << "NOT A DATE" << QDate(2026, 1, 1) << 0;
    QTest::newRow("empty") << "" << QDate(2026, 1, 1) << 0;
    QTest::newRow("impossible date") << "02/30/2000" << QDate(2026, 1, 1) << 0;
    QTest::newRow("born in the future") << "01/01/2030" << QDate(2026, 1, 1) << 0;
}

void TstSharedLookups::ageInYears()
{
    QFETCH(QString, birth);
    QFETCH(QDate, today);
    QFETCH(int, age);
    QCOMPARE(modMain::AgeInYears(birth, today), age);
    // Without a day given, today is the server's day.
    db().setClock([today] { return QDateTime(today, QTime(0, 5)); });
    QCOMPARE(modMain::AgeInYears(birth), age);
    db().setClock({});
}

void TstSharedLookups::alreadyRequested()
{
    // The demo's waiting pharmacy line of the first admitted patient.
    const qdb::RecordSet w = db().query("SELECT IdNum, ItemID, RequestDate FROM STATION..tbNurseLogBook "
                                        "WHERE RevenueID = 'PH' AND coalesce(RecordStatus, '') = '' ORDER BY IdNum LIMIT 1");
    QVERIFY(!w.isEmpty());
    // The padded IDs and department show that the arguments are trimmed. A match returns true and
    // shows one OK-only box stamped with the request time.
    QVERIFY(modMain::IsAlreadyRequested(" " + w.text(0, 0) + " ", w.text(0, 1) + " ", " PH"));
    QCOMPARE(qui::MsgScript::shown().size(), 1);
    const qui::ShownMessage m = qui::MsgScript::shown().first();
    QCOMPARE(m.text, "Item is already requested. Time: " + qdt::saveStamp(qdt::parse(w.text(0, 2))));
    QCOMPARE(m.title, QString("Message"));
    QCOMPARE(m.buttons, int(qui::vbOKOnly));
    qui::MsgScript::reset();
    // A different department or an unknown patient returns false and shows nothing.
    QVERIFY(!modMain::IsAlreadyRequested(w.text(0, 0), w.text(0, 1), "CS")); // other department
    QVERIFY(!modMain::IsAlreadyRequested("NOPE", w.text(0, 1), "PH"));
    QVERIFY(qui::MsgScript::texts().isEmpty());
}

void TstSharedLookups::repeatOfAProcessedLine_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("declined");
    // Yes means the repeat goes ahead. No, or closing the box, counts as refusing.
    QTest::newRow("Yes: repeat") << int(qui::vbYes) << false;
    QTest::newRow("No: refused") << int(qui::vbNo) << true;
    QTest::newRow("close box: No") << int(qui::MsgScript::CloseBox) << true;
}

void TstSharedLookups::repeatOfAProcessedLine()
{
    QFETCH(int, answer);
    QFETCH(bool, declined);
    // A line central supply processed, and processed again just now (whatever the hour the test runs).
    const qdb::RecordSet line = db().query("SELECT LogID FROM STATION..tbNurseLogBook "
                                           "WHERE RevenueID = 'CS' AND RecordStatus = 'X' ORDER BY IdNum LIMIT 1");
    QVERIFY(!line.isEmpty());
    // Setting processdate to the server's now makes the line count as processed today, whatever
    // the hour.
    db().exec("UPDATE STATION..tbNurseLogBook SET processdate = ? WHERE LogID = ?", {qdt::storage(db().now()), line.text(0, 0)});
    const qdb::RecordSet p =
        db().query("SELECT IdNum, ItemID, processdate FROM STATION..tbNurseLogBook WHERE LogID = ?", {line.text(0, 0)});
    // The reply is queued before the call, so the scripted box answers the question the call asks.
    if (answer == qui::MsgScript::CloseBox)
        qui::MsgScript::pushClose();
    else
        qui::MsgScript::push(answer);
    // The return value is true when the repeat is refused.
    QCOMPARE(modMain::ConfirmRepeatPostedExam(p.text(0, 0), p.text(0, 1), "CS"), declined);
    QCOMPARE(qui::MsgScript::shown().size(), 1);
    const qui::ShownMessage m = qui::MsgScript::shown().first();
    // The exact text, the trailing space in the title and the button flags are all compared.
    QCOMPARE(m.text, "This Request has been PROCCESSED TODAY AT " + qdt::saveStamp(qdt::parse(p.text(0, 2))) +
                         "! Do you wish to REPEAT it ?");
    QCOMPARE(m.title, QString("Message "));
    QCOMPARE(m.buttons, int(qui::vbYesNo | qui::vbCritical));

    // Processed on another day, or not at all: no question.
    qui::MsgScript::reset();
    // With the clock a day ahead, the processing time is no longer today, so no question is asked.
    // An item with no line also gives false.
    db().setClock([] { return QDateTime::currentDateTime().addDays(1); });
    QVERIFY(!modMain::ConfirmRepeatPostedExam(p.text(0, 0), p.text(0, 1), "CS"));
    db().setClock({});
    QVERIFY(!modMain::ConfirmRepeatPostedExam(p.text(0, 0), "NOITEM", "CS"));
    QVERIFY(qui::MsgScript::shown().isEmpty());
}

void TstSharedLookups::serverDateAndRevenueCodes()
{
    const QDateTime fixed(QDate(2026, 3, 5), QTime(14, 7, 9));
    db().setClock([fixed] { return fixed; });
    // LoadServerDate stores the clock's value in gdtmServerDate unchanged, down to the second.
    modMain::LoadServerDate();
    QCOMPARE(gdtmServerDate, fixed);
    db().setClock({});

    modMain::LoadStockCardRevenueIDs();
    QCOMPARE(gstrCSRevenueID, QString("CS"));
    QCOMPARE(gstrPHRevenueID, QString("PH"));
    // An inactive stock-card revenue gives "".
    qdb::Transaction tx(db());
    // Marking CS inactive empties only its global; PH keeps its code.
    db().exec("UPDATE BUILD_FILE..tbCoRevenueCode SET PAActive = 'N' WHERE RevenueID = 'CS'");
    modMain::LoadStockCardRevenueIDs();
    QCOMPARE(gstrCSRevenueID, QString(""));
    QCOMPARE(gstrPHRevenueID, QString("PH"));
}

void TstSharedLookups::currentChargesWarning()
{
    // A demo charge of an exam the patient was charged once (the demo, made for the day it runs, may
    // charge another patient the same exam twice).
    const qdb::RecordSet c =
        db().query("SELECT b.IdNum, b.ItemID, b.Amount, b.TransDate FROM BILLING..tbBillTransaction b WHERE b.RevenueID = 'PA' "
                   "AND b.Amount > 0 AND (SELECT count(*) FROM BILLING..tbBillTransaction x WHERE x.IdNum = b.IdNum "
                   "AND x.RevenueID = b.RevenueID AND x.ItemID = b.ItemID) = 1 ORDER BY b.rowid LIMIT 1");
    QVERIFY(!c.isEmpty());
    // One information box names the item code, the description passed in and the charge's time.
    modStoredProcs::WarnCurrentCharges(c.text(0, 0), "PA", c.text(0, 1), "AN EXAM");
    QCOMPARE(qui::MsgScript::shown().size(), 1);
    const qui::ShownMessage m = qui::MsgScript::shown().first();
    QCOMPARE(m.text,
             "Patient was already charged with (" + c.text(0, 1) + ") AN EXAM at " + qdt::saveStamp(qdt::parse(c.text(0, 3))));
    QCOMPARE(m.title, QString("WARNING!"));
    QCOMPARE(m.buttons, int(qui::vbInformation | qui::vbOKOnly));

    // Other revenue code, other item: nothing. A reversed charge sums to 0: nothing.
    qui::MsgScript::reset();
    // A different revenue code or an item that was never charged raises no warning.
    modStoredProcs::WarnCurrentCharges(c.text(0, 0), "MD", c.text(0, 1), "AN EXAM");
    modStoredProcs::WarnCurrentCharges(c.text(0, 0), "PA", "NOITEM", "AN EXAM");
    qdb::Transaction tx(db());
    // Posting the negative of the amount makes the item's charges sum to 0, and then no warning is
    // raised.
    db().exec("INSERT INTO BILLING..tbBillTransaction(IdNum, TransDate, ItemID, Amount, RevenueID) VALUES(?, ?, ?, ?, 'PA')",
              {c.text(0, 0), qdt::storage(QDateTime::currentDateTime()), c.text(0, 1), -c.value(0, 2).toDouble()});
    modStoredProcs::WarnCurrentCharges(c.text(0, 0), "PA", c.text(0, 1), "AN EXAM");
    QVERIFY(qui::MsgScript::shown().isEmpty());
}

void TstSharedLookups::showNextChargeSlipWithoutMainWindow()
{
    // With no main window, the call creates no top-level widget.
    modStoredProcs::ShowNextChargeSlip(); // no main window: nothing made, nothing fails
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The moc include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TstSharedLookups)
#include "tst_sharedlookups.moc"
