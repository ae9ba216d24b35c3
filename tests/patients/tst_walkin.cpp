// Walk-in registration: the numbering, the checks before a save, the one-transaction save (also
// from eight processes at once), the registration window and the older walk-in window.
#include "PatientFixture.h"
#include "core/Openers.h"
#include "patients/Openers.h"
#include "patients/WalkInRules.h"
#include "patients/WalkInSaver.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/frmAddWalkIn.h"
#include "patients/frmPatients.h"
#include "platform/components/CodeSearch.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListGrid.h"
#include "support/Workers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QtTest>

using namespace fixture;
using namespace modGlobals;

namespace {

// Procedure name every save in this file passes to walkin::registerWalkIn. The StandIn spies and
// failures below replace the procedure registered under this same name, so they see each add call
// the save makes.
const QString kAdd = QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient");
const QString kNucAdd = QStringLiteral("RADIOLOGY..sp_nucaddcashpatient");

// Replaces a procedure for the life of the object, keeping its signature; the stand-in may call the
// real one.
class StandIn {
public:
    // Looks up the procedure already registered under name and keeps a copy in m_real. The name
    // must be registered beforehand, because the result of find is dereferenced directly. The
    // replacement lambda captures this and reaches m_real through it, so the StandIn has to stay
    // where it was built until it is destroyed.
    StandIn(const QString& name, std::function<qdb::RecordSet(qdb::Procedure&, qdb::Database&, const QStringList&)> fn)
        : m_name(name), m_real(*qdb::ProcedureRegistry::find(name))
    {
        // Each call under name goes to fn, with the kept real procedure as its first argument. A
        // spy can therefore record the arguments and still run the real add, or throw instead of
        // calling it.
        qdb::ProcedureRegistry::add(name, [this, fn](qdb::Database& db, const QStringList& a) { return fn(m_real, db, a); });
    }
    // Re-registers the kept procedure when the object leaves scope, so the replacement also ends
    // when a failed QCOMPARE returns from the test early.
    ~StandIn() { qdb::ProcedureRegistry::add(m_name, m_real); }

private:
    QString m_name;
    qdb::Procedure m_real;
};

// Sets lastopd, and sets transnum to lastopd without its first character: "W41" gives transnum
// "41", and "" gives "". The UPDATE has no WHERE, so it touches every row, and it changes nothing
// once the row has been deleted.
void setCounter(qdb::Database& db, const QString& lastopd)
{
    db.exec("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = ?, transnum = ?", {lastopd, lastopd.mid(1)});
}

// Reads both counter columns as one "lastopd/transnum" text, such as "W41/41", so one comparison
// checks that they moved together.
QString counter(qdb::Database& db)
{
    return db.scalar("SELECT lastopd || '/' || transnum FROM PATIENT_DATA..tbLastWalkInNum").toString();
}

// Counts every walk-in row, whatever its number.
qlonglong walkIns(qdb::Database& db) { return db.scalar("SELECT count(*) FROM PATIENT_DATA..tbCashPatient").toLongLong(); }

// Entry values that checkEntry accepts: the "a whole entry" row of entryChecks expects no refusal
// for them, and every save below that uses them expects to succeed. birthRequired keeps the
// struct's default.
walkin::EntryCheck goodCheck()
{
    walkin::EntryCheck c;
    c.lastName = "DELA CRUZ";
    c.firstName = "JUAN";
    c.birthEmpty = false;
    c.birthDate = QDate(1990, 1, 2);
    c.age = "36";
    return c;
}

// The birth date is month/day/year text without leading zeros, the form the add procedure receives
// in the twelve values below. civilStatus "2" is MARRIED among the codes init inserts.
walkin::WalkInRecord goodRecord(const QString& last = "DELA CRUZ")
{
    walkin::WalkInRecord r;
    r.lastName = last;
    r.firstName = "JUAN";
    r.middleName = "SANTOS";
    r.house = "12 RIZAL ST.";
    r.barangay = "SAN ROQUE";
    r.zipCode = "4000";
    r.sex = "M";
    r.birthDate = "1/2/1990";
    r.civilStatus = "2";
    r.age = "36";
    return r;
}

} // namespace

// Each slot runs against a new TestDb made in init and dropped in cleanup, so no walk-in, counter
// value or trail text carries from one test to the next.
class TstWalkIn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { scripted(); }
    void init();
    void cleanup();

    void nextNumber_data();
    void nextNumber();
    void entryChecks_data();
    void entryChecks();

    void numbersThroughTheSave_data();
    void numbersThroughTheSave();
    void emptyCounterSavesNothing();
    void theAddProcedureGetsTheTwelveValues();
    void townComesFromAZipOfOneTown();
    void failureAfterTheCounterLeavesEverythingAsItWas();
    void busyDatabaseRefusesTheWalkInWhole();
    void eightWorkstationsNeverShareANumber();
    void stressChild();

    void saveAndCloseQuestion_data();
    void saveAndCloseQuestion();
    void newEntryOverTwoShowings();
    void refusalsKeepTheEntry_data();
    void refusalsKeepTheEntry();
    void clearEntryKeepsTheZip();
    void registryOpenerGivesNewEntryBack();
    void keyboardEntry();
    void birthDateLeaveChecks_data();
    void birthDateLeaveChecks();
    void zipLookUpAndTownList();

    void olderWindowNeverOverwritesAFiledWalkIn();
    void olderWindowHandsTheWalkInToTheRequestWindow();
    void olderWindowIgnoreForgetsTheCodes();

private:
    // Valid only between init and cleanup; db() dereferences it without a check.
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // Filled by the frmOutRequest opener that olderWindowHandsTheWalkInToTheRequestWindow
    // registers, with one handle per hand-over; cleared in init.
    QList<openers::OutRequest> m_outRequests;
};

void TstWalkIn::init()
{
    // The database comes first because session(db()) and the inserts below need it. Openers are
    // cleared and registered again, so an opener a test adds itself (frmOutRequest) is gone for
    // the next test; a new clsCodeSearch is also put in place for each test.
    m_t = std::make_unique<TestDb>();
    resetScripts();
    openers::clear();
    patients::registerOpeners();
    m_outRequests.clear();
    gobjCodeSearch.reset(new clsCodeSearch);
    session(db());
    // Zip 4000 has one town and 4001 has two. The first lets the windows settle a town without a
    // list. The second makes the window show the pick list (zipLookUpAndTownList) or leaves the
    // saved town empty (townComesFromAZipOfOneTown).
    for (const QVariantList& t : {QVariantList{"4000", "CALAMBA", "LAGUNA"}, QVariantList{"4001", "LOS BANOS", "LAGUNA"},
                                  QVariantList{"4001", "BAY", "LAGUNA"}})
        db().exec("INSERT INTO BUILD_FILE..tbCoTown(ZipCode, Town, Province) VALUES(?, ?, ?)", t);
    // Codes the windows send for civil status: the first option sends "0", and "MAR" typed in the
    // older window settles on "2".
    db().exec("INSERT INTO BUILD_FILE..tbCoCivilStatus(CivilStatusID, CivilStatus) VALUES('0', 'CHILD'), ('1', 'SINGLE'), "
              "('2', 'MARRIED')");
}

// Windows are run down before the database. Posted deleteLater requests are delivered now, since
// no event loop runs between tests; then the globals are released and the openers cleared. Only
// after that is the TestDb destroyed.
void TstWalkIn::cleanup()
{
    resetScripts();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modGlobals::ReleaseAll();
    openers::clear();
    m_t.reset();
}

// ---- Numbers and checks ------------------------------------------------------------------------

void TstWalkIn::nextNumber_data()
{
    // Each row gives the stored lastopd, the whole next number and its digits alone. In these rows
    // the prefix is the first character, trimmed, so a blank gives none. The digits are read up to
    // the first non-digit, blanks skipped, and one is added: "W12A7" reads 12 and gives W13,
    // "X0009" reads 9 and gives X10, and "W" alone reads nothing and gives W1.
    QTest::addColumn<QString>("lastopd");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("digits");
    QTest::newRow("carries past nines, no fixed width") << "X999"
                                                        << "X1000"
                                                        << "1000";
    QTest::newRow("leading zeros dropped") << "X0009"
                                           << "X10"
                                           << "10";
    QTest::newRow("a fresh counter") << "W0"
                                     << "W1"
                                     << "1";
    QTest::newRow("prefix alone") << "W"
                                  << "W1"
                                  << "1";
    QTest::newRow("blank prefix trimmed away") << " 41"
                                               << "42"
                                               << "42";
    QTest::newRow("reading stops at a letter") << "W12A7"
                                               << "W13"
                                               << "13";
    QTest::newRow("blanks before the digits") << "W  15"
                                              << "W16"
                                              << "16";
}

// Besides each row, an empty lastopd yields no number at all; the save refuses in that case (see
// emptyCounterSavesNothing).
void TstWalkIn::nextNumber()
{
    QFETCH(QString, lastopd);
    QFETCH(QString, number);
    QFETCH(QString, digits);
    const std::optional<walkin::NextNumber> n = walkin::nextNumber(lastopd);
    QVERIFY(n);
    QCOMPARE(n->number, number);
    QCOMPARE(n->digits, digits);
    QVERIFY(!walkin::nextNumber(QString()));
}

void TstWalkIn::entryChecks_data()
{
    // field names which value of goodCheck a row replaces; an empty field changes none, and an
    // empty refusal means the entry is accepted. The rows fix these bounds: age is a whole number
    // from 0 to 150 or empty; a birth date may be today but not tomorrow; an empty birth date is
    // refused only when birthRequired is set.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("birthRequired");
    QTest::addColumn<QString>("refusal");
    // Both dates are in the MM/dd/yyyy form that entryChecks parses back, and both are worked out
    // when the rows are built.
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    const QString tomorrow = QDate::currentDate().addDays(1).toString("MM/dd/yyyy");
    QTest::newRow("a whole entry") << ""
                                   << "" << true << "";
    // Blanks alone count as a missing name.
    QTest::newRow("no last name") << "last"
                                  << "  " << true << walkin::namesMissingText();
    QTest::newRow("no first name") << "first"
                                   << "" << true << walkin::namesMissingText();
    QTest::newRow("no birth date") << "birth"
                                   << "" << true << "Enter Birth Date.";
    QTest::newRow("no birth date, older window") << "birth"
                                                 << "" << false << "";
    // birthRequired is false here, yet incomplete and impossible dates are still refused: the date
    // check does not hang on it.
    QTest::newRow("incomplete birth date") << "birth"
                                           << "03/1_/19__" << false << walkin::birthDateInvalidText();
    QTest::newRow("impossible birth date") << "birth"
                                           << "02/30/2020" << false << walkin::birthDateInvalidText();
    QTest::newRow("born today") << "birth" << today << true << "";
    QTest::newRow("born tomorrow") << "birth" << tomorrow << true << walkin::birthDateFutureText();
    QTest::newRow("age 0") << "age"
                           << "0" << true << "";
    QTest::newRow("age 150") << "age"
                             << "150" << true << "";
    QTest::newRow("age 151") << "age"
                             << "151" << true << walkin::ageInvalidText();
    QTest::newRow("age -1") << "age"
                            << "-1" << true << walkin::ageInvalidText();
    QTest::newRow("age 3.5") << "age"
                             << "3.5" << true << walkin::ageInvalidText();
    QTest::newRow("age in words") << "age"
                                  << "TEN" << true << walkin::ageInvalidText();
    QTest::newRow("no age") << "age"
                            << "" << true << "";
}

void TstWalkIn::entryChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, birthRequired);
    QFETCH(QString, refusal);
    // Starts from goodCheck and changes one field. For a birth date, birthEmpty follows the text,
    // while birthDate is set only when the text parses. So "03/1_/19__" and "02/30/2020" reach
    // checkEntry as not empty yet without a date, which is the case the invalid-date refusal
    // covers.
    walkin::EntryCheck c = goodCheck();
    c.birthRequired = birthRequired;
    if (field == "last")
        c.lastName = value;
    if (field == "first")
        c.firstName = value;
    if (field == "age")
        c.age = value;
    if (field == "birth") {
        c.birthEmpty = value.isEmpty();
        const QDate d = QDate::fromString(value, "MM/dd/yyyy");
        c.birthDate = d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    // checkEntry gives the refusal text, or an empty string when the entry passes, and the row's
    // text is compared whole.
    QCOMPARE(walkin::checkEntry(c, QDate::currentDate()), refusal);
}

// ---- The save ----------------------------------------------------------------------------------

void TstWalkIn::numbersThroughTheSave_data()
{
    // Rows: the starting counter, walk-ins already filed under later numbers, the number expected
    // and the counter expected afterwards.
    QTest::addColumn<QString>("lastopd");
    QTest::addColumn<QStringList>("filed");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("after");
    QTest::newRow("X999") << "X999" << QStringList{} << "X1000"
                          << "X1000/1000";
    QTest::newRow("X0009") << "X0009" << QStringList{} << "X10"
                           << "X10/10";
    // W1001 and W1002 are taken, so the save moves past both to W1003, and the counter stays at
    // W1003: skipped numbers are used up, not handed out later.
    QTest::newRow("next one filed elsewhere: skipped, stays consumed") << "W1000" << QStringList{"W1001", "W1002"} << "W1003"
                                                                       << "W1003/1003";
}

// After saving, the counter's two columns must agree with the number given (X999 leaves
// X1000/1000), and the new row must sit under that number. Mode "0" is returned even when numbers
// were skipped.
void TstWalkIn::numbersThroughTheSave()
{
    QFETCH(QString, lastopd);
    QFETCH(QStringList, filed);
    QFETCH(QString, number);
    QFETCH(QString, after);
    setCounter(db(), lastopd);
    for (const QString& f : filed)
        walkIn(db(), f, "ELSEWHERE", "FILED");
    const walkin::SaveResult r = walkin::registerWalkIn(db(), kAdd, goodCheck(), goodRecord());
    QVERIFY2(r.saved, qPrintable(r.message));
    QCOMPARE(r.number, number);
    QCOMPARE(r.mode, QString("0"));
    QCOMPARE(counter(db()), after);
    QCOMPARE(db().scalar("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?", {number}).toString(),
             QString("DELA CRUZ"));
    for (const QString& f : filed) // the walk-ins filed before are as they were
        QCOMPARE(db().scalar("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?", {f}).toString(),
                 QString("ELSEWHERE"));
}

// Two ways the counter yields no number: a blank lastopd, which nextNumber rejects, and no counter
// row at all. Either way nothing is saved, the warning carries the title "Warning", and no
// transaction is left open on the connection.
void TstWalkIn::emptyCounterSavesNothing()
{
    for (const QString& lastopd : {QString(""), QString("<no row>")}) {
        // The first pass blanks the row and the second deletes it. The order matters: after the
        // delete, setCounter would find no row to blank.
        if (lastopd.isEmpty())
            setCounter(db(), "");
        else
            db().exec("DELETE FROM PATIENT_DATA..tbLastWalkInNum");
        const walkin::SaveResult r = walkin::registerWalkIn(db(), kAdd, goodCheck(), goodRecord());
        QVERIFY(!r.saved);
        QCOMPARE(r.message, QString("Data Not Successfully Saved!"));
        QCOMPARE(r.title, QString("Warning"));
        QCOMPARE(walkIns(db()), 0);
        QVERIFY(!db().inTransaction());
    }
}

void TstWalkIn::theAddProcedureGetsTheTwelveValues()
{
    QList<QStringList> calls;
    // Records each call's arguments and still runs the real procedure, so the save completes and
    // the counter moves.
    StandIn spy(kAdd, [&calls](qdb::Procedure& real, qdb::Database& d, const QStringList& a) {
        calls << a;
        return real(d, a);
    });
    // In order, the twelve values are the mode, number, last, first and middle name, house,
    // barangay, zip, sex letter, birth date (month/day/year without leading zeros), civil status
    // code and age. The town is not among them. A fresh counter gives W1.
    frmAddWalkIn* w = qui::instance<frmAddWalkIn>();
    // Runs inside showModal once the window is up. cmdSave_Click saves and closes the window,
    // which ends showModal.
    qui::ModalScript::once<frmAddWalkIn>([](frmAddWalkIn* a) {
        a->txtLastName->setText("O'BRIEN");
        a->txtFirstName->setText("ANA");
        a->txtMiddleName->setText("REYES");
        a->optSex[1]->setChecked(true);
        a->mskBdate->setDate(QDate(1984, 3, 7));
        a->txtAge->setText("42");
        a->optCivil[0]->setChecked(true); // Child: "0"
        a->txtHouse->setText("7 MABINI");
        a->txtBarangay->setText("POBLACION");
        a->txtZipCode->setText("4000");
        a->txtTown->setText("CALAMBA, LAGUNA");
        a->cmdSave_Click();
    });
    qui::showModal(w);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0],
             (QStringList{"0", "W1", "O'BRIEN", "ANA", "REYES", "7 MABINI", "POBLACION", "4000", "F", "3/7/1984", "0", "42"}));
    // Single is "1"; a walk-in found under the number rewrites it ("1")
    db().exec("INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName) VALUES('W2', 'OLD')");
    // Pins lastopd at W1 (transnum is left alone), so the next number the save tries is W2, the
    // one just filed.
    db().exec("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = 'W1'");
    walkin::WalkInRecord r = goodRecord();
    r.civilStatus = "1";
    // the counter's next number W2 is filed: the save skips it, so the mode stays "0"
    QVERIFY(walkin::registerWalkIn(db(), kAdd, goodCheck(), r).saved);
    // Index 0 is the mode, 1 the number and 10 the civil status code.
    QCOMPARE(calls.last().value(0), QString("0"));
    QCOMPARE(calls.last().value(1), QString("W3"));
    QCOMPARE(calls.last().value(10), QString("1"));
    // The older row under W2 keeps its name.
    QCOMPARE(db().scalar("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W2'").toString(), QString("OLD"));
}

void TstWalkIn::townComesFromAZipOfOneTown()
{
    // Three saves, with zip 4000 (one town), 4001 (two towns) and no zip. Only the single-town zip
    // fills Town and Province, and coalesce lets a NULL town and an empty one both read "". The
    // month/day/year birth text comes back stored in year-month-day form.
    walkin::WalkInRecord r = goodRecord();
    QVERIFY(walkin::registerWalkIn(db(), kAdd, goodCheck(), r).saved);
    r.zipCode = "4001"; // two towns: neither is taken
    QVERIFY(walkin::registerWalkIn(db(), kAdd, goodCheck(), r).saved);
    r.zipCode = "";
    QVERIFY(walkin::registerWalkIn(db(), kAdd, goodCheck(), r).saved);
    // Ordered by RegDate and then HospNum, so the rows come back W1, W2 and W3 in the order saved.
    const qdb::RecordSet rs =
        db().query("SELECT HospNum, coalesce(Town, ''), coalesce(Province, ''), BirthDate, Sex, CivilStatus, "
                   "RegDate IS NOT NULL FROM PATIENT_DATA..tbCashPatient ORDER BY RegDate, HospNum");
    QCOMPARE(rs.rowCount(), 3);
    QCOMPARE(rs.text(0, 1), QString("CALAMBA"));
    QCOMPARE(rs.text(0, 2), QString("LAGUNA"));
    QCOMPARE(rs.text(1, 1), QString(""));
    QCOMPARE(rs.text(2, 1), QString(""));
    QCOMPARE(rs.text(0, 3), QString("1990-01-02"));
    QCOMPARE(rs.text(0, 4), QString("M"));
    QCOMPARE(rs.text(0, 5), QString("2"));
}

void TstWalkIn::failureAfterTheCounterLeavesEverythingAsItWas()
{
    setCounter(db(), "W41");
    // The add procedure throws inside the save, after the counter step. The checks after showModal
    // show that the whole save was undone: the counter is still W41/41, there is no walk-in and no
    // transaction is open.
    StandIn fail(kAdd, [](qdb::Procedure&, qdb::Database&, const QStringList&) -> qdb::RecordSet {
        throw qdb::DbError("CLINICAL_AREA..sp_Pulmoaddcashpatient", "disk I/O error");
    });
    frmAddWalkIn* w = qui::instance<frmAddWalkIn>();
    // Set before showing, to show that a failed save leaves the flag as it was.
    w->NewEntry = true; // an earlier registration
    qui::ModalScript::once<frmAddWalkIn>([this](frmAddWalkIn* a) {
        a->txtLastName->setText("REYES");
        a->txtFirstName->setText("LUZ");
        a->mskBdate->setDate(QDate(2001, 5, 6));
        // The trail is read inside the script, after the window has written its opening text, so
        // only what the save writes is compared.
        const QString trailAtOpen = trail(db());
        qui::MsgScript::reset();
        a->cmdSave_Click();
        // Exactly one warning, titled Warning: the DbError's own text is not shown to the user.
        QCOMPARE(qui::MsgScript::texts(), QStringList{"Data Not Successfully Saved!"});
        QCOMPARE(qui::MsgScript::shown().value(0).title, QString("Warning"));
        QVERIFY(a->isVisible());
        QCOMPARE(a->txtLastName->text(), QString("REYES"));
        QCOMPARE(a->mskBdate->date(), std::optional<QDate>(QDate(2001, 5, 6)));
        QCOMPARE(trail(db()), trailAtOpen); // no "Click Save; "
        QVERIFY(a->NewEntry); // untouched
        qui::MsgScript::push(qui::vbYes); // the close that ends the script: leave the entry
    });
    qui::showModal(w);
    QCOMPARE(counter(db()), QString("W41/41"));
    QCOMPARE(walkIns(db()), 0);
    QVERIFY(!db().inTransaction());
}

// Another workstation holds the database past the wait: the registration is refused whole in the
// program's words, the window keeps what was typed, and the same Save registers once it is free.
void TstWalkIn::busyDatabaseRefusesTheWalkInWhole()
{
    setCounter(db(), "W41");
    // A short busy wait makes the save give up quickly while the second connection holds its
    // transaction. It is set back to 10000 once the window closes.
    db().setBusyTimeout(30);
    frmAddWalkIn* w = qui::instance<frmAddWalkIn>();
    qui::ModalScript::once<frmAddWalkIn>([this](frmAddWalkIn* a) {
        a->txtLastName->setText("REYES");
        a->txtFirstName->setText("LUZ");
        a->mskBdate->setDate(QDate(2001, 5, 6));
        qui::MsgScript::reset();
        {
            // A second connection on the same file holds a transaction open for this inner block
            // only. The block ends before the retry, which releases it.
            qdb::Database other(m_t->path()); // another workstation, in the middle of its save
            qdb::Transaction hold(other);
            a->cmdSave_Click();
        }
        // The busy text is shown once, and the retry that succeeds adds no message, as the list
        // checked after showModal also shows.
        QCOMPARE(qui::MsgScript::texts(), QStringList{qdb::busyText()});
        QVERIFY(a->isVisible());
        QCOMPARE(a->txtLastName->text(), QString("REYES"));
        QCOMPARE(a->txtFirstName->text(), QString("LUZ"));
        QCOMPARE(a->mskBdate->date(), std::optional<QDate>(QDate(2001, 5, 6)));
        // The refused save moved neither the counter nor the rows.
        QCOMPARE(counter(db()), QString("W41/41"));
        QCOMPARE(walkIns(db()), 0);
        a->cmdSave_Click(); // tried again
        QVERIFY(!a->isVisible());
    });
    qui::showModal(w);
    db().setBusyTimeout(10000);
    QCOMPARE(qui::MsgScript::texts(), QStringList{qdb::busyText()});
    QCOMPARE(counter(db()), QString("W42/42"));
    QCOMPARE(walkIns(db()), 1);
    QVERIFY(!db().inTransaction());
}

// Eight processes, each registering 200 walk-ins through the save at once on one file.
void TstWalkIn::eightWorkstationsNeverShareANumber()
{
    // 8 × 200 = 1600 saves in all. A fresh database's counter stands at W0, so a run without gaps
    // ends at W1600.
    const int processes = 8;
    const int each = 200;
    QList<QProcess*> running;
    for (int p = 0; p < processes; ++p) {
        // Each child is this same test binary, run with the stressChild slot only. The environment
        // carries the database path, the count and a name, which is written as the first name of
        // each of that child's walk-ins. The offscreen platform needs no display, and merged
        // channels give awaitWorker one stream for its report.
        auto* proc = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUELLORA_WALKIN_STRESS_DB", m_t->path());
        env.insert("QUELLORA_WALKIN_STRESS_COUNT", QString::number(each));
        env.insert("QUELLORA_WALKIN_STRESS_NAME", QStringLiteral("P%1").arg(p));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        proc->setProcessEnvironment(env);
        proc->setProcessChannelMode(QProcess::MergedChannels);
        proc->start(QCoreApplication::applicationFilePath(), {"stressChild"});
        running << proc;
    }
    QList<testsupport::WorkerEnd> ends;
    // Waits for every child before any check, so the database is read only after all writes have
    // ended.
    for (int p = 0; p < processes; ++p)
        ends << testsupport::awaitWorker(*running[p], QStringLiteral("P%1").arg(p));
    for (const testsupport::WorkerEnd& w : std::as_const(ends))
        QVERIFY2(w.ok(), qPrintable(w.story()));
    // The busy tallies are printed for information; nothing is asserted on them.
    qInfo("%s", qPrintable(testsupport::busyTallies(ends)));
    // Rows, distinct numbers, the counter and the highest number must all equal 1600. So no two
    // saves received the same number, and the counter agrees with the highest number given.
    QCOMPARE(walkIns(db()), qlonglong(processes * each));
    QCOMPARE(db().scalar("SELECT count(DISTINCT HospNum) FROM PATIENT_DATA..tbCashPatient").toLongLong(),
             qlonglong(processes * each));
    QCOMPARE(counter(db()), QStringLiteral("W%1/%1").arg(processes * each));
    QCOMPARE(db().scalar("SELECT max(CAST(substr(HospNum, 2) AS INTEGER)) FROM PATIENT_DATA..tbCashPatient").toInt(),
             processes * each);
    // All 200 saves of each child are present under its own first name.
    for (int p = 0; p < processes; ++p)
        QCOMPARE(
            db().scalar("SELECT count(*) FROM PATIENT_DATA..tbCashPatient WHERE FirstName = ?", {QStringLiteral("P%1").arg(p)})
                .toInt(),
            each);
}

// The child of eightWorkstationsNeverShareANumber (skipped in an ordinary run).
void TstWalkIn::stressChild()
{
    const QString path = qEnvironmentVariable("QUELLORA_WALKIN_STRESS_DB");
    // Without the path variable this is an ordinary run, so the slot skips.
    if (path.isEmpty())
        QSKIP("runs as a child of eightWorkstationsNeverShareANumber");
    const int count = qEnvironmentVariableIntValue("QUELLORA_WALKIN_STRESS_COUNT");
    const QString name = qEnvironmentVariable("QUELLORA_WALKIN_STRESS_NAME");
    qdb::Database shared(path);
    walkin::EntryCheck check = goodCheck();
    check.firstName = name;
    walkin::WalkInRecord r = goodRecord();
    r.firstName = name;
    testsupport::BusyRetries retries; // a save refused as busy is made again, as its user would
    for (int i = 0; i < count; ++i) {
        // runWhile repeats the save as long as its result is marked busy. The result it ends with
        // must be saved, so any other refusal fails the child, and awaitWorker reports that to the
        // parent.
        const walkin::SaveResult res = retries.runWhile([&] { return walkin::registerWalkIn(shared, kAdd, check, r); },
                                                        [](const walkin::SaveResult& s) { return s.busy; });
        QVERIFY2(res.saved, qPrintable(QStringLiteral("save %1 of %2 refused: %3").arg(i).arg(name, res.message)));
    }
}

// ---- The registration windows ------------------------------------------------------------------------

// Save availability, the unsaved-entry flag and the close question, in both windows.
void TstWalkIn::saveAndCloseQuestion_data()
{
    // fields are objectName=value pairs applied in order; saveAvailable is cmdSave's state
    // afterwards, and asks says whether closing asks first.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("fields"); // name=value, in order
    QTest::addColumn<bool>("saveAvailable");
    QTest::addColumn<bool>("asks");
    for (const QString win : {"frmAddWalkIn", "frmPatients"}) {
        // The row name carries the window, so the rows of the two windows stay apart in the
        // output.
        auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s: %s", qPrintable(win), name) << win; };
        // The rows show that Save needs both names and nothing else. The close question follows
        // whether any box holds text now: text typed and then removed asks nothing, while a house
        // number or an age alone asks.
        row("nothing typed") << QStringList{} << false << false;
        row("last name only") << QStringList{"txtLastName=CRUZ"} << false << true;
        row("both names") << QStringList{"txtLastName=CRUZ", "txtFirstName=ANA"} << true << true;
        row("names, then the barangay emptied")
            << QStringList{"txtLastName=CRUZ", "txtFirstName=ANA", "txtBarangay=X", "txtBarangay="} << true << true;
        row("a house number only") << QStringList{"txtHouse=12"} << false << true;
        row("typed and emptied again") << QStringList{"txtLastName=CRUZ", "txtLastName="} << false << false;
        row("the age only") << QStringList{"txtAge=4"} << false << true;
    }
}

void TstWalkIn::saveAndCloseQuestion()
{
    QFETCH(QString, window);
    QFETCH(QStringList, fields);
    QFETCH(bool, saveAvailable);
    QFETCH(bool, asks);
    // Both windows are driven through findChild by object name, so each needs boxes and a cmdSave
    // named as the rows spell them.
    QWidget* w = window == "frmAddWalkIn" ? static_cast<QWidget*>(qui::instance<frmAddWalkIn>())
                                          : static_cast<QWidget*>(qui::instance<frmPatients>());
    w->show();
    for (const QString& f : fields)
        w->findChild<QLineEdit*>(f.section('=', 0, 0))->setText(f.section('=', 1));
    QCOMPARE(w->findChild<QPushButton*>("cmdSave")->isEnabled(), saveAvailable);
    qui::MsgScript::reset();
    // An answer is queued before closing. If no question comes, it stays unused and the reset
    // removes it.
    qui::MsgScript::push(qui::vbNo);
    w->close();
    if (!asks) {
        QVERIFY(qui::MsgScript::texts().isEmpty());
        QVERIFY(!w->isVisible());
        qui::MsgScript::reset();
        return;
    }
    // No keeps the window and the entry; the Yes pushed next lets it close.
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Are you sure you want to exit?"});
    QCOMPARE(qui::MsgScript::shown().value(0).title, QString("Message"));
    QVERIFY(w->isVisible()); // No: the entry stays
    qui::MsgScript::push(qui::vbYes);
    w->close();
    QVERIFY(!w->isVisible());
}

void TstWalkIn::newEntryOverTwoShowings()
{
    // Three showings of one window instance.
    frmAddWalkIn* w = qui::instance<frmAddWalkIn>();
    qui::ModalScript::once<frmAddWalkIn>([](frmAddWalkIn* a) {
        a->txtLastName->setText("CRUZ");
        a->txtFirstName->setText("ANA");
        a->mskBdate->setDate(QDate(2000, 2, 29));
        a->cmdSave_Click();
    });
    qui::showModal(w);
    // After a save, NewEntry is true and the window is closed.
    QVERIFY(w->NewEntry);
    QVERIFY(!w->isVisible());
    // saved without leaving the birth date: its age is written all the same
    QCOMPARE(db().scalar("SELECT Age FROM PATIENT_DATA..tbCashPatient WHERE LastName = 'CRUZ'").toString(),
             QString::number(qdt::ageOn(QDate(2000, 2, 29), QDate::currentDate())));
    // a later showing closed with the close box still reports the save; it starts empty
    qui::ModalScript::once<frmAddWalkIn>([](frmAddWalkIn* a) {
        QCOMPARE(a->txtLastName->text(), QString(""));
        QVERIFY(!a->mskBdate->date());
        // A later showing starts with the defaults optSex[0] and optCivil[1], the same ones Clear
        // restores.
        QVERIFY(a->optCivil[1]->isChecked() && a->optSex[0]->isChecked());
    });
    qui::showModal(w);
    // A showing closed with nothing done leaves NewEntry at true from the earlier save.
    QVERIFY(w->NewEntry);
    // Exit w/o Saving reports False, and with nothing unsaved writes the exit text twice
    qui::ModalScript::once<frmAddWalkIn>([](frmAddWalkIn* a) { a->cmdExit_Click(); });
    qui::showModal(w);
    // Exit sets NewEntry back to false, and the three showings filed only one walk-in.
    QVERIFY(!w->NewEntry);
    // Each showing writes its opening text, the save writes "Click Save; " and each close writes
    // its exit text.
    QCOMPARE(trail(db()), QString("Open Walk-In Patient Form; Click Save; Exit Walk-In Patient Form; "
                                  "Open Walk-In Patient Form; Exit Walk-In Patient Form; "
                                  "Open Walk-In Patient Form; Exit Walk-In Patient Form; Exit Walk-In Patient Form; "));
    QCOMPARE(walkIns(db()), 1);
}

void TstWalkIn::refusalsKeepTheEntry_data()
{
    // Digits are typed into the masked box as a user would type them. "0312" fills only the month
    // and the day, while "02302020" is a full but impossible date.
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("message");
    QTest::newRow("no birth date") << ""
                                   << ""
                                   << "Enter Birth Date.";
    QTest::newRow("incomplete") << "0312"
                                << "" << walkin::birthDateInvalidText();
    QTest::newRow("not a day") << "02302020"
                               << "" << walkin::birthDateInvalidText();
    QTest::newRow("after today") << QDate::currentDate().addDays(3).toString("MMddyyyy") << "" << walkin::birthDateFutureText();
    QTest::newRow("age out of range") << "01021990"
                                      << "200" << walkin::ageInvalidText();
}

// After each refusal the window stays with its names and nothing is filed. The counter keeps the
// fresh database's W0/0, and NewEntry stays false.
void TstWalkIn::refusalsKeepTheEntry()
{
    QFETCH(QString, birth);
    QFETCH(QString, age);
    QFETCH(QString, message);
    frmAddWalkIn* w = qui::instance<frmAddWalkIn>();
    w->show();
    w->txtLastName->setText("CRUZ");
    w->txtFirstName->setText("ANA");
    w->mskBdate->clear();
    // The box is cleared with the cursor at the start, so the typed digits fill the mask from its
    // first place.
    w->mskBdate->setCursorPosition(0);
    QTest::keyClicks(w->mskBdate, birth);
    w->txtAge->setText(age);
    qui::MsgScript::reset();
    w->cmdSave_Click();
    QCOMPARE(qui::MsgScript::texts(), QStringList{message});
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtLastName->text(), QString("CRUZ"));
    QCOMPARE(walkIns(db()), 0);
    QCOMPARE(counter(db()), QString("W0/0"));
    QVERIFY(!w->NewEntry);
    // The names are still typed, so closing asks, and Yes lets it close.
    qui::MsgScript::push(qui::vbYes);
    w->close();
}

void TstWalkIn::clearEntryKeepsTheZip()
{
    // Clear empties every box but the zip and resets the date and the option defaults. That turns
    // Save off, because the names are gone, while the zip left behind still counts as unsaved.
    frmAddWalkIn* w = qui::instance<frmAddWalkIn>();
    w->show();
    for (QLineEdit* box :
         {w->txtLastName, w->txtFirstName, w->txtMiddleName, w->txtAge, w->txtHouse, w->txtBarangay, w->txtTown, w->txtZipCode})
        box->setText("X1");
    w->mskBdate->setDate(QDate(1970, 1, 1));
    // optCivil[3] and optSex[1] differ from the defaults, so the reset can be seen.
    w->optCivil[3]->setChecked(true);
    w->optSex[1]->setChecked(true);
    w->cmdIgnore_Click();
    for (QLineEdit* box : {w->txtLastName, w->txtFirstName, w->txtMiddleName, w->txtAge, w->txtHouse, w->txtBarangay, w->txtTown})
        QCOMPARE(box->text(), QString(""));
    QCOMPARE(w->txtZipCode->text(), QString("X1"));
    QVERIFY(w->mskBdate->isNull());
    QVERIFY(w->optCivil[1]->isChecked() && w->optSex[0]->isChecked());
    QVERIFY(!w->cmdSave->isEnabled());
    QVERIFY(w->unsavedEntry()); // the zip code is still typed
    QVERIFY(trail(db()).endsWith("Click Clear; "));
    qui::MsgScript::push(qui::vbYes);
    w->close();
}

void TstWalkIn::registryOpenerGivesNewEntryBack()
{
    // The opener fills PatOrNum and PatAmount from the handle before the window shows, and hands
    // NewEntry back after it closes; open returns true both times here.
    QVERIFY(openers::isRegistered("frmAddWalkIn"));
    qui::ModalScript::once<frmAddWalkIn>([](frmAddWalkIn* a) {
        QCOMPARE(a->PatOrNum, QString("OR-77"));
        QCOMPARE(a->PatAmount, qdb::Money::fromPesos(250));
        a->txtLastName->setText("SY");
        a->txtFirstName->setText("LEE");
        a->mskBdate->setDate(QDate(1999, 9, 9));
        a->cmdSave_Click();
    });
    openers::AddWalkIn h;
    h.PatOrNum = "OR-77";
    h.PatAmount = qdb::Money::fromPesos(250);
    QVERIFY(openers::open("frmAddWalkIn", h));
    QVERIFY(h.NewEntry);
    // Only the walk-in window was shown modally: saving opened no list.
    QCOMPARE(qui::ModalScript::shownClasses(), QStringList{"frmAddWalkIn"});
    qui::ModalScript::once<frmAddWalkIn>([](frmAddWalkIn* a) { a->cmdExit_Click(); });
    // A fresh handle, closed with Exit, comes back false.
    openers::AddWalkIn again;
    QVERIFY(openers::open("frmAddWalkIn", again));
    QVERIFY(!again.NewEntry);
}

// A registration typed as a user types it: upper-casing, Enter from field to field, the age on Enter
// in the birth date (two fields on), a character in the option frames moving on.
void TstWalkIn::keyboardEntry()
{
    frmAddWalkIn* w = qui::instance<frmAddWalkIn>();
    w->show();
    // Activation is asynchronous, so QTRY waits for it and for the focus to land on the last name.
    QApplication::setActiveWindow(w);
    QTRY_VERIFY(w->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtLastName));
    // Types into whatever holds the focus, so the test also follows where each Enter moves it.
    auto typeAndEnter = [](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    typeAndEnter("o'brien");
    typeAndEnter("pat");
    typeAndEnter("dee");
    // Enter has moved through the last, first and middle name and then to the sex options.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->optSex[0]));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // Female
    QVERIFY(w->optSex[1]->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->mskBdate));
    const QDate birth = QDate::currentDate().addYears(-30).addDays(1); // 29 completed years
    typeAndEnter(birth.toString("MMddyyyy"));
    // Enter in the date fills the age and jumps past txtAge to the civil options; QTRY allows the
    // focus change to arrive late.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->optCivil[1]));
    QCOMPARE(w->txtAge->text(), QString("29"));
    // The lower-case typing was stored upper-cased, with the apostrophe kept.
    QCOMPARE(w->txtLastName->text(), QString("O'BRIEN"));
    QCOMPARE(w->txtMiddleName->text(), QString("DEE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); // Child
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtHouse));
    typeAndEnter("12 rizal");
    typeAndEnter("san roque");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtZipCode));
    typeAndEnter("4000"); // one town: no list
    // The town box shows "town, province", but the row saved below holds only the town.
    QCOMPARE(w->txtTown->text(), QString("CALAMBA, LAGUNA"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtTown));
    QVERIFY(w->cmdSave->isEnabled());
    w->cmdSave->setFocus();
    // Space on the focused button clicks it, the way a keyboard user saves.
    QTest::keyClick(w->cmdSave, Qt::Key_Space);
    QVERIFY(!w->isVisible());
    const qdb::RecordSet rs =
        db().query("SELECT HospNum, LastName, FirstName, Sex, CivilStatus, Age, Town FROM PATIENT_DATA..tbCashPatient");
    QCOMPARE(rs.rowCount(), 1);
    // Sex F comes from the Down key and civil status "0" from the Left key.
    QCOMPARE(rs.row(0), (QVariantList{"W1", "O'BRIEN", "PAT", "F", "0", "29", "CALAMBA"}));
}

void TstWalkIn::birthDateLeaveChecks_data()
{
    // Each row gives the widget focus goes to on leaving, the digits typed, the message expected,
    // where focus must end and the age expected ("AGE" for the one worked out from the typed date,
    // empty for none).
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("birth"); // digits typed
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("age");
    QTest::newRow("empty, on to the age") << "txtAge"
                                          << ""
                                          << "Enter Birth Date."
                                          << "mskBdate"
                                          << "";
    QTest::newRow("not a day") << "txtAge"
                               << "02302001" << walkin::birthDateInvalidText() << "mskBdate"
                               << "";
    // Leaving a good date for txtAge fills the age and moves focus one further, to the civil
    // option named optCivil_1.
    QTest::newRow("a date, on to the age: one further") << "txtAge"
                                                        << "01022001"
                                                        << ""
                                                        << "optCivil_1"
                                                        << "AGE";
    QTest::newRow("a date, back to the names") << "txtLastName"
                                               << "01022001"
                                               << ""
                                               << "txtLastName"
                                               << "AGE";
    // Leaving an empty date for a button raises no message and leaves focus on the button; for
    // Save, the save's own check will speak.
    QTest::newRow("empty, to the town list") << "cmdTown"
                                             << ""
                                             << ""
                                             << "cmdTown"
                                             << "";
    QTest::newRow("empty, to Exit") << "cmdExit"
                                    << ""
                                    << ""
                                    << "cmdExit"
                                    << "";
    QTest::newRow("empty, to Clear") << "cmdIgnore"
                                     << ""
                                     << ""
                                     << "cmdIgnore"
                                     << "";
    QTest::newRow("empty, to Save: the save tells") << "cmdSave"
                                                    << ""
                                                    << ""
                                                    << "cmdSave"
                                                    << "";
}

void TstWalkIn::birthDateLeaveChecks()
{
    QFETCH(QString, next);
    QFETCH(QString, birth);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, age);
    frmAddWalkIn* w = qui::instance<frmAddWalkIn>();
    w->show();
    QApplication::setActiveWindow(w);
    QTRY_VERIFY(w->isActiveWindow());
    w->txtLastName->setText("CRUZ");
    w->txtFirstName->setText("ANA");
    w->mskBdate->setFocus();
    w->mskBdate->setCursorPosition(0);
    QTest::keyClicks(w->mskBdate, birth);
    QWidget* to = w->findChild<QWidget*>(next);
    // Focus moves first, with TabFocusReason, and then the leave handler is called with the
    // target, as if the date box had just lost focus to it.
    to->setFocus(Qt::TabFocusReason);
    qui::MsgScript::reset();
    w->mskBdate_LostFocus(to);
    QCOMPARE(qui::MsgScript::texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    // Focus is compared by object name, which is why the data names the option optCivil_1.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // "AGE" stands for the age from the typed date as of today; any other value must match txtAge
    // exactly.
    QCOMPARE(w->txtAge->text(), age == "AGE" ? QString::number(qdt::ageOn(QDate(2001, 1, 2), QDate::currentDate())) : age);
    qui::MsgScript::push(qui::vbYes);
    w->close();
}

// Enter in the zip code looks it up (several towns: the list); "..." always shows the list; leaving a
// town typed by hand settles it through the list.
void TstWalkIn::zipLookUpAndTownList()
{
    frmAddWalkIn* w = qui::instance<frmAddWalkIn>();
    w->show();
    w->txtZipCode->setText("4001");
    // The two-town zip opens the pick list. The script checks that it has two rows and takes the
    // second.
    qui::ModalScript::once<frmCodeSearch>([](frmCodeSearch* pick) {
        QCOMPARE(pick->grdList->rowCountData(), 2);
        pick->grdList->setCurrentRowIndex(1);
        pick->cmdSelect_Click();
    });
    w->txtZipCode_Return();
    QCOMPARE(w->txtZipCode->text(), QString("4001"));
    // Either town is accepted, because the test does not fix the list's row order.
    QVERIFY(w->txtTown->text() == "BAY, LAGUNA" || w->txtTown->text() == "LOS BANOS, LAGUNA");
    // a zip no town has: nothing changes
    w->txtZipCode->setText("9999");
    const QString town = w->txtTown->text();
    w->txtZipCode_Return();
    // 9999 matches no town, so no list is shown (the count of lists below stays at two) and the
    // town is kept.
    QCOMPARE(w->txtTown->text(), town);
    // the list cancelled: nothing changes
    qui::ModalScript::once<frmCodeSearch>([](frmCodeSearch* pick) { pick->cmdCancel_Click(); });
    w->cmdTown_Click();
    QCOMPARE(w->txtTown->text(), town);
    // Two lists in all: the 4001 lookup and the cancelled "...".
    QCOMPARE(qui::ModalScript::shownClasses(), (QStringList{"frmCodeSearch", "frmCodeSearch"}));
    // a town the list gave is not asked again on leaving; one typed by hand is
    w->txtTown_LostFocus();
    QCOMPARE(qui::ModalScript::shownClasses().size(), 2);
    // Typing marks the town as entered by hand, so leaving it opens the list. The script picks the
    // row with CALAMBA in any column.
    QTest::keyClicks(w->txtTown, "x");
    qui::ModalScript::once<frmCodeSearch>([](frmCodeSearch* pick) {
        for (int r = 0; r < pick->grdList->rowCountData(); ++r)
            for (int c = 0; c < pick->grdList->columnCount(); ++c)
                if (pick->grdList->text(r, c) == "CALAMBA")
                    pick->grdList->setCurrentRowIndex(r);
        pick->cmdSelect_Click();
    });
    w->txtTown_LostFocus();
    QCOMPARE(w->txtTown->text(), QString("CALAMBA, LAGUNA"));
    // Picking a town also rewrites the zip to that town's zip.
    QCOMPARE(w->txtZipCode->text(), QString("4000"));
    qui::MsgScript::push(qui::vbYes);
    w->close();
}

// ---- The older walk-in window ----------------------------------------------------------------------

void TstWalkIn::olderWindowNeverOverwritesAFiledWalkIn()
{
    // The counter is at W4 while W5 is filed, so the older window's save moves on to W6 and leaves
    // W5 as it was filed.
    setCounter(db(), "W4");
    walkIn(db(), "W5", "FILED", "BEFORE");
    frmPatients* w = qui::instance<frmPatients>();
    qui::ModalScript::once<frmPatients>([](frmPatients* p) {
        p->txtLastName->setText("NEW");
        p->txtFirstName->setText("PERSON");
        p->cmdSave_Click();
    });
    qui::showModal(w);
    QCOMPARE(db().scalar("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W5'").toString(), QString("FILED"));
    QCOMPARE(db().scalar("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W6'").toString(), QString("NEW"));
    // an empty birth date box is sent empty
    QVERIFY(db().scalar("SELECT BirthDate FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W6'").isNull());
}

void TstWalkIn::olderWindowHandsTheWalkInToTheRequestWindow()
{
    frmPatients* w = qui::instance<frmPatients>();
    w->PatOrNum = "OR-9";
    w->PatAmount = qdb::Money::fromPesos(120);
    // fill runs in both showings. Leaving the date box by hand fills the age, and cboSex index 1
    // saves F.
    auto fill = [](frmPatients* p) {
        p->txtLastName->setText("LIM");
        p->txtFirstName->setText("KIM");
        p->mskBdate->setCursorPosition(0);
        QTest::keyClicks(p->mskBdate, "05061980");
        p->mskBdate_LostFocus();
        p->cboSex->setCurrentIndex(1);
        p->cmdSave_Click();
    };
    // the request window not built yet: told, the walk-in stays saved
    qui::ModalScript::once<frmPatients>(fill);
    qui::showModal(w);
    // With no frmOutRequest opener registered, the window says so, but the walk-in is already
    // saved.
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Out-Patient Request Entry is not available yet."});
    QCOMPARE(walkIns(db()), 1);
    QCOMPARE(db().scalar("SELECT Sex || '/' || BirthDate || '/' || Age FROM PATIENT_DATA..tbCashPatient").toString(),
             QStringLiteral("F/1980-05-06/%1").arg(qdt::ageOn(QDate(1980, 5, 6), QDate::currentDate())));
    // The trail holds only the opening and the save.
    QCOMPARE(trail(db()), QString("Open Walk-In Patient Form; Click Save; "));
    // registered: handed over on cash basis, modeless
    openers::add<openers::OutRequest>("frmOutRequest", [this](openers::OutRequest& h) { m_outRequests << h; });
    qui::MsgScript::reset();
    qui::ModalScript::once<frmPatients>(fill);
    qui::showModal(w);
    QVERIFY(qui::MsgScript::texts().isEmpty());
    QCOMPARE(m_outRequests.size(), 1);
    // This is the second walk-in, so its number is W2; the OR number and the amount come from the
    // window fields set above.
    QCOMPARE(m_outRequests[0].IdNumber, QString("W2"));
    QCOMPARE(m_outRequests[0].CashOrNum, QString("OR-9"));
    QCOMPARE(m_outRequests[0].CashPrice, qdb::Money::fromPesos(120));
    QVERIFY(m_outRequests[0].CashBasis);
    QVERIFY(!m_outRequests[0].NurseCommnunication);
    QVERIFY(!m_outRequests[0].Modal);
}

void TstWalkIn::olderWindowIgnoreForgetsTheCodes()
{
    // The older window keeps a zip and a civil status code beside the text it shows, and Ignore
    // must drop both.
    frmPatients* w = qui::instance<frmPatients>();
    w->show();
    w->txtTown->setText("4000");
    // "4000" is a zip with one town, so it settles without a list and shows "town, province -
    // zip".
    w->cmdTown_Click(); // the key settles one town
    QCOMPARE(w->txtTown->text(), QString("CALAMBA, LAGUNA - 4000"));
    w->txtCivilStatus->setText("MAR");
    w->cmdCivilStatus_Click();
    QCOMPARE(w->txtCivilStatus->text(), QString("MARRIED"));
    QCOMPARE(w->zipCode(), QString("4000"));
    QCOMPARE(w->civilStatusCode(), QString("2"));
    w->cmdIgnore_Click();
    // Ignore cleared both codes and reset the date mask and the sex.
    QCOMPARE(w->zipCode(), QString(""));
    QCOMPARE(w->civilStatusCode(), QString(""));
    QCOMPARE(w->mskBdate->displayText(), QString("__/__/____"));
    QCOMPARE(w->cboSex->currentText(), QString("MALE"));
    // a new town typed that the list does not know: the save sends no zip of the earlier entry
    w->txtLastName->setText("TAN");
    w->txtFirstName->setText("GO");
    w->txtTown->setText("NOWHERE");
    w->cmdTown_Click();
    // The record built for saving carries no zip or civil status from the entry before Ignore.
    QCOMPARE(w->record().zipCode, QString(""));
    QCOMPARE(w->record().civilStatus, QString(""));
    // the birth date box left empty gives the age 0
    w->mskBdate_LostFocus();
    QCOMPARE(w->txtAge->text(), QString("0"));
    QVERIFY(trail(db()).contains("Click Ignore; "));
    // closing with No still writes the exit text and keeps the window
    qui::MsgScript::reset();
    qui::MsgScript::push(qui::vbNo);
    w->close();
    QVERIFY(w->isVisible());
    // The question offers Yes and No with the question icon.
    QCOMPARE(qui::MsgScript::shown().value(0).buttons, int(qui::vbYesNo | qui::vbQuestion));
    QVERIFY(trail(db()).endsWith("Exit Walk-In Patient Form; "));
    qui::MsgScript::push(qui::vbYes);
    w->close();
}

// QTEST_MAIN builds the application and runs the slots named on the command line, or all of them
// when none is named; the stress children are started with stressChild as that name.
QTEST_MAIN(TstWalkIn)
#include "tst_walkin.moc"
