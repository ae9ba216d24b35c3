// Start-up: its outcomes, the settings, the holiday of today, the department, the login component
// and its passwords.
#include "core/frmMainMenu.h"
#include "core/frmshow.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Passwords.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/BusyWait.h"
#include "platform/db/DateText.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sodium.h>

using namespace modGlobals;

using modMain::StartupOutcome;

// Registers StartupOutcome with Qt's meta-type system so it can be a data column and be read back
// by QFETCH; addColumn<StartupOutcome> would not compile without it.
Q_DECLARE_METATYPE(modMain::StartupOutcome)

namespace {

// Queues a one-shot handler that runs when the next frmLogin is shown: it fills both fields and
// presses OK. It must be called before the code that opens the dialog, such as modMain::Main. The
// lambda captures by value, so the strings outlive this helper's return.
void scriptLogin(const QString& id, const QString& password)
{
    qui::ModalScript::once<frmLogin>([=](frmLogin* d) {
        d->txtUserID->setText(id);
        d->txtPassword->setText(password);
        d->cmdOK->click();
    });
}

// Presses Cancel on the next login dialog. As the first data row shows, Main then returns
// NotLoggedIn and writes no session row.
void scriptCancel()
{
    qui::ModalScript::once<frmLogin>([](frmLogin* d) { d->cmdCancel->click(); });
}

// Counts every session row, open or closed, of any employee. It is used to see how many rows a
// start wrote.
int sessionRows(qdb::Database& db) { return db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbQEL_UserLogin").toInt(); }

} // namespace

// Each slot runs against a fresh TestDb made in init and dropped in cleanup, so rows and globals
// from one start never reach the next.
class TstStartup : public QObject {
    Q_OBJECT
private slots:
    // Enabled once for the whole run, so message boxes and modal dialogs are answered by queued
    // scripts instead of waiting for a user.
    void initTestCase()
    {
        qui::MsgScript::enable();
        qui::ModalScript::enable();
    }
    // Resetting both scripts drops handlers and recorded messages left by the previous slot, so
    // they cannot answer or be counted in this one. The splash handler uses on, not once, so every
    // splash shown is closed.
    void init()
    {
        m_t = std::make_unique<TestDb>(true);
        qui::MsgScript::reset();
        qui::ModalScript::reset();
        // The main window's splash closes itself at its timer's first tick.
        qui::ModalScript::on<frmshow>([](frmshow* w) { w->Timer1_Timer(); });
    }
    // Globals go first, because some of them, gcnLog and gcnMain, refer to the test database. The
    // database is destroyed last.
    void cleanup()
    {
        modGlobals::ReleaseAll();
        qui::resetWindows();
        m_t.reset();
    }

    // Each _data slot supplies the rows for the slot of the same name that follows it.
    void startupOutcomes_data();
    void startupOutcomes();
    void databaseThatCannotBeBroughtUpToDate_data();
    void databaseThatCannotBeBroughtUpToDate();
    void wrongPasswordKeepsTheDialog();
    void normalStartWritesTheSessionAndExitClosesIt();
    void settingsMapEveryColumnToItsGlobal();
    void settingsTexts();
    void clientCodeIsComparedExactly_data();
    void clientCodeIsComparedExactly();
    void greeting_data();
    void greeting();
    void holidayStatusKeepsTheStartDay();
    void setDepartment_data();
    void setDepartment();
    void nextLogSequence();
    void passwordsAreHashed();
    void weakHashIsRenewedAtLogin();
    void unlockKeepsTheConnectionAndSwitchesTheSession();
    void startsWhileAnotherWorkstationSaves_data();
    void startsWhileAnotherWorkstationSaves();
    void lookAtTheWindows();

private:
    // Owns the database of the current slot. It is null outside init and cleanup.
    std::unique_ptr<TestDb> m_t;
    // Valid only while m_t is set, that is, between init and cleanup.
    qdb::Database& db() { return m_t->db(); }
};

// setup names a change made to the database before the start. messages is the count of message
// boxes shown, rows is the count of session rows afterwards, and number is the expected
// glngLogSequence.
void TstStartup::startupOutcomes_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("login");
    QTest::addColumn<StartupOutcome>("outcome");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("number"); // the session row written (0: none)

    // A cancelled login writes nothing and leaves the sequence at 0.
    QTest::newRow("login cancelled") << "" << false << StartupOutcome::NotLoggedIn << 0 << 0 << 0;
    QTest::newRow("first session") << "" << true << StartupOutcome::Started << 0 << 1 << 1;
    // Two rows numbered 41 and 7 already exist. The next number is the highest plus one, 42, and
    // the table then holds 3 rows.
    QTest::newRow("next session") << "rows" << true << StartupOutcome::Started << 0 << 3 << 42;
    // The session row is written before the patient search fails, so one row exists and stays
    // open.
    QTest::newRow("patient search fails") << "no patient files" << true << StartupOutcome::PatientSearchFailed << 0 << 1 << 1;
    // Missing settings stop the start before the session row: no row is written, and one message
    // names the empty table.
    QTest::newRow("no hospital settings") << "no settings" << true << StartupOutcome::NoSettings << 1 << 0 << 0;
    QTest::newRow("no department settings") << "no department settings" << true << StartupOutcome::NoSettings << 1 << 0 << 0;
}

void TstStartup::startupOutcomes()
{
    QFETCH(QString, setup);
    QFETCH(bool, login);
    QFETCH(StartupOutcome, outcome);
    QFETCH(int, messages);
    QFETCH(int, rows);
    QFETCH(int, number);

    // Each setup branch damages exactly one thing, so the outcome can be traced to it.
    if (setup == "rows") {
        db().exec("INSERT INTO CLINICAL_AREA..tbQEL_UserLogin(logsequence, EmployeeID, LoginDate, LogoutDate, Remarks) "
                  "VALUES(41, '1003', '2024-01-02 08:00:00', '2024-01-02 17:00:00', 'LogIn:Exit program;'), "
                  "(7, '1004', '2023-01-02 08:00:00', NULL, 'LogIn:')");
    } else if (setup == "no patient files") {
        // Renaming the table makes the patient search fail while every other table stays usable.
        db().execScript("ALTER TABLE PATIENT_DATA..tbOutPatient RENAME TO tbOutPatientGone");
    } else if (setup == "no settings") {
        // An empty settings table is refused like a missing one.
        db().exec("DELETE FROM PATIENT_DATA..tbHospitalInfo");
    } else if (setup == "no department settings") {
        db().exec("DELETE FROM Clinical_area..tbHospitalInfo");
    }
    // The script is queued before Main, which shows the login dialog modally.
    if (login)
        scriptLogin("1002", "therapy1002");
    else
        scriptCancel();

    // Main runs the whole start: login, settings, session row and main window.
    QCOMPARE(modMain::Main(), outcome);
    QCOMPARE(qui::MsgScript::shown().size(), messages);
    // The message must name the table that was emptied. Only the "no settings" row empties
    // PATIENT_DATA, so the other table is expected for the department row.
    if (messages)
        QVERIFY(qui::MsgScript::texts().first().contains(setup == "no settings" ? "PATIENT_DATA..tbHospitalInfo"
                                                                                : "Clinical_area..tbHospitalInfo"));
    // The main menu is shown modeless only when the start succeeded.
    QCOMPARE(qui::ModalScript::shownModeless().contains("frmMainMenu"), outcome == StartupOutcome::Started);
    QCOMPARE(sessionRows(db()), rows);
    // glngLogSequence holds the number of the row this start wrote, or 0 when it wrote none.
    QCOMPARE(glngLogSequence, qlonglong(number));
    if (number) {
        const qdb::RecordSet r =
            db().query("SELECT EmployeeID, LogoutDate, Remarks, LoginDate FROM CLINICAL_AREA..tbQEL_UserLogin "
                       "WHERE logsequence = ?",
                       {number});
        QCOMPARE(r.text(0, "EmployeeID"), QString("1002"));
        QVERIFY(r.value(0, "LogoutDate").isNull()); // open (also when the patient search failed)
        QCOMPARE(r.text(0, "Remarks"), QString("LogIn:"));
        // LoginDate is the time of the save, so it must lie within a minute of now. qAbs accepts a
        // difference in either direction.
        QVERIFY(qAbs(qdt::parse(r.text(0, "LoginDate")).secsTo(QDateTime::currentDateTime())) < 60);
    }
}

// A file whose record of a part's version was lowered by hand: opening it runs that part's later
// steps again on tables that already have them, and the start stops. The user reads why in the
// program's words, as the other refusals of a file; the statement that failed goes to the log; the
// file stays as it was.
void TstStartup::databaseThatCannotBeBroughtUpToDate_data()
{
    // part is a module name in quellora_schema. lowered is the version written back into the copy
    // so that later steps run again.
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("lowered");
    QTest::addColumn<QString>("statement"); // in the log
    QTest::newRow("an index made again") << "billing" << 6 << "CREATE INDEX ix_tbBillTransaction_TransDate ON";
    QTest::newRow("a column added again") << "requests" << 3 << "ALTER TABLE .*tbPulmoMaster ADD COLUMN SlipDescription";
}

// Works on a copy of the database file, so the shared test database is never refused or changed.
void TstStartup::databaseThatCannotBeBroughtUpToDate()
{
    QFETCH(QString, part);
    QFETCH(int, lowered);
    QFETCH(QString, statement);
    // The temporary directory and the copy inside it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("hospital.db");
    // A TRUNCATE checkpoint moves the write-ahead log into the main file, so copying that single
    // file carries every committed change.
    db().execScript("PRAGMA wal_checkpoint(TRUNCATE)");
    QVERIFY(QFile::copy(m_t->path(), path));
    {
        // Inner scope: the copy's connection closes, and its checkpoint folds the lowered version
        // into the file, before the bytes are read and hdb::open runs.
        qdb::Database file(path);
        const int current = file.scalar("SELECT version FROM quellora_schema WHERE module = ?", {part}).toInt();
        // Guards the premise: if the part were not above the lowered version, nothing would be run
        // again and the refusal would prove nothing.
        QVERIFY2(current > lowered, qPrintable(QString("%1 is at version %2").arg(part).arg(current)));
        file.exec("UPDATE quellora_schema SET version = ? WHERE module = ?", {lowered, part});
        file.execScript("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    // Returns an empty array when the file cannot be opened. The check that follows rules out
    // comparing two empty results at the end.
    auto contents = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = contents(path);
    QVERIFY(!before.isEmpty());

    // As app/main.cpp starts.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^start-up failed: .*" + statement));
    try {
        // The open must throw. Reaching QFAIL means the file was accepted.
        auto opened = hdb::open(path);
        QFAIL("the file must be refused");
    } catch (const std::exception& e) {
        // Hands the exception to the same report the program gives at start-up.
        modMain::TellDatabaseNotOpened(e);
    }
    const QStringList told = qui::MsgScript::texts();
    QCOMPARE(told.size(), 1);
    const QString msg = told.first();
    QVERIFY2(msg.startsWith("The hospital database cannot be opened: " + path + " cannot be brought up to date"), qPrintable(msg));
    QVERIFY2(msg.contains(QString("its part \"%1\"").arg(part)), qPrintable(msg));
    QVERIFY2(msg.endsWith("The file was left unchanged."), qPrintable(msg));
    // The user's message must carry no SQL words, error text or internal table names. Those go
    // only to the log.
    for (const char* sql : {"CREATE", "ALTER", "INDEX", "COLUMN", "already exists", "duplicate", "tbPulmoMaster",
                            "tbBillTransaction", "quellora_"})
        QVERIFY2(!msg.contains(sql, Qt::CaseInsensitive), qPrintable(msg));
    // A byte-for-byte comparison shows the refused open wrote nothing to the file.
    QVERIFY(contents(path) == before);
}

void TstStartup::wrongPasswordKeepsTheDialog()
{
    bool stayedOpen = false;
    // The handler runs while the dialog is open, so it can try twice within one start.
    qui::ModalScript::once<frmLogin>([&](frmLogin* d) {
        d->txtUserID->setText(" 1002 ");
        d->txtPassword->setText("therapy1003"); // another user's password
        d->cmdOK->click();
        // Read right after the first click: a wrong password must leave the dialog visible.
        stayedOpen = d->isVisible();
        QVERIFY(d->txtPassword->text().isEmpty());
        // The ID is left exactly as typed, blanks included. The password field is cleared.
        QCOMPARE(d->txtUserID->text(), QString(" 1002 "));
        d->txtPassword->setText("therapy1002");
        d->cmdOK->click();
    });
    QCOMPARE(modMain::Main(), StartupOutcome::Started);
    QVERIFY(stayedOpen);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"The user ID or password is not correct."});
    // The ID " 1002 " logs in as "1002", so blanks around the ID are dropped.
    QCOMPARE(gstrEmployeeCode, QString("1002"));
    QCOMPARE(gobjCurrentUser->employeename(), QString("BELMONTE, CLARISSA DIZON"));
}

void TstStartup::normalStartWritesTheSessionAndExitClosesIt()
{
    scriptLogin("1001", "chief1001");
    QCOMPARE(modMain::Main(), StartupOutcome::Started);

    // Globals of the login and the components.
    QCOMPARE(gstrEmployeeCode, QString("1001"));
    // The addresses are compared: both connections are the test database itself, not further
    // connections.
    QCOMPARE(&*gcnLog, &db());
    QCOMPARE(&*gcnMain, &db());
    QCOMPARE(gstrRevenueID, QString("PA"));
    QCOMPARE(gstrLocationCode, QString("R"));
    QCOMPARE(gstrLoginRemarks, QString("LogIn:"));
    QVERIFY(gobjKeyPress && gobjPatient && gobjPatientSearch && gobjCodeSearch && gobjDeptSearch && gobjDrug && gobjFSO);
    QVERIFY(gobjAdmission && gobjPatientMaster);
    QVERIFY(gobjDrugList); // made by the main window's load
    QCOMPARE(gobjCodeSearch->CompanyName(), QString("SAINT ANSELM GENERAL HOSPITAL"));
    QVERIFY(gobjCodeSearch->SearchMode());
    QCOMPARE(gobjDeptSearch->Hospital(), QString("SAINT ANSELM GENERAL HOSPITAL"));
    QCOMPARE(gobjDeptSearch->RevenueID(), QString("PA"));
    QVERIFY(gobjCurrentUser->CheckUserSettings());
    // The server name is the host name and the database path joined by a colon.
    QCOMPARE(gobjCurrentUser->ServerName(), QSysInfo::machineHostName() + ":" + db().path());

    // The main window names the user and the server; closing it ends the session.
    auto* w = qui::instance<frmMainMenu>();
    QVERIFY(w->isVisible());
    QVERIFY(w->windowTitle().startsWith("Quellora. Version: "));
    QCOMPARE(w->StatusBarPanels[0]->text(), QString("USER: ALMAZAN, RICARDO TUAZON"));
    // Row 1 is this start's row, the table being empty before. Closing the main window appends
    // "Exit program;" to it and sets its LogoutDate.
    w->close();
    const qdb::RecordSet r = db().query("SELECT Remarks, LogoutDate FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = 1");
    QCOMPARE(r.text(0, "Remarks"), QString("LogIn:Exit program;"));
    QVERIFY(!r.value(0, "LogoutDate").isNull());
}

// Each switch column turns on its own global and no other; 2 counts as on.
void TstStartup::settingsMapEveryColumnToItsGlobal()
{
    // Ties a switch column to the global it must set. The address lets each global be told apart
    // from the others.
    struct Switch {
        const char* table;
        const char* column;
        bool* global;
    };
    const Switch switches[] = {
        {"PATIENT_DATA..tbHospitalInfo", "IsAllowWalkInEntry", &gblnAllowWalkInEntry},
        {"PATIENT_DATA..tbHospitalInfo", "ByGeneric", &gblnByGeneric},
        {"Clinical_area..tbHospitalInfo", "IsMarkup", &gblnIsMarkup},
        {"Clinical_area..tbHospitalInfo", "IsWexmora", &gblnIsWexmora},
        {"Clinical_area..tbHospitalInfo", "IsAllowValidate", &gblnAllowValidate},
        {"Clinical_area..tbHospitalInfo", "IsAllowVedid", &gblnAllowVedid},
        {"Clinical_area..tbHospitalInfo", "IsAllowMarkup", &gblnAllowMarkup},
        {"Clinical_area..tbHospitalInfo", "IsHolidayRate", &gblnHolidayRate},
        {"Clinical_area..tbHospitalInfo", "IsInterNationalRate", &gblnInternationalRate},
        {"Clinical_area..tbHospitalInfo", "IsAllowChargeCashBasis", &gblnAllowChargeCashBasis},
        {"Clinical_area..tbHospitalInfo", "isAllowERRate", &gblnAllowERRate},
        {"Clinical_area..tbHospitalInfo", "isAllowICURate", &gblnAllowICURate},
        {"Clinical_area..tbHospitalInfo", "isAllowHMORate", &gblnAllowHMORate},
        {"Clinical_area..tbHospitalInfo", "AllowZeroOnHand", &gblnAllowZeroOnHand},
        {"Clinical_area..tbHospitalInfo", "IsAllowAssessmentRateG", &gblnAllowAssessmentRateG},
        {"Clinical_area..tbHospitalInfo", "AllowHMOSocializedPricing", &gblnHMOSocializedPricing},
        {"Clinical_area..tbHospitalInfo", "IsAllowHMOPriceToAllPatients", &gblnHMOPriceToAllPatients},
        {"Clinical_area..tbHospitalInfo", "IsCommunicationButtonEnable", &gblnCommunicationButton},
        {"Clinical_area..tbHospitalInfo", "IsAllowPostToCash", &gblnAllowPostToCash},
    };
    // Sets every switch to 0, so in each round only one column is on.
    auto clearAll = [&] {
        for (const Switch& s : switches)
            db().exec(QStringLiteral("UPDATE %1 SET %2 = 0").arg(s.table, s.column));
    };
    // For each switch in turn: clear all of them, turn this one on, read, then check that only the
    // global with the same address is true.
    for (const Switch& on : switches) {
        clearAll();
        db().exec(QStringLiteral("UPDATE %1 SET %2 = 2").arg(on.table, on.column));
        QVERIFY(modMain::ReadHospitalSettings(db()));
        for (const Switch& s : switches)
            QVERIFY2(*s.global == (s.global == on.global),
                     qPrintable(QStringLiteral("%1 on: %2 reads %3").arg(on.column, s.column).arg(*s.global)));
    }
}

void TstStartup::settingsTexts()
{
    // TinNo is stored as NULL to show that it reads back as an empty string that is not null.
    db().exec("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = ?, Address1 = ?, Title = ?, TinNo = NULL, "
              "MtsServerName = ?, ClientName = ?",
              {"ST. JUDE'S", "1 MAIN ST", "PULMO", "MTS1", "GAV"});
    db().exec("UPDATE Clinical_area..tbHospitalInfo SET HolidayRate = 12.5");
    // Fixing the clock at 21:05:12 on 5 March 2018 makes gstrServerDate predictable:
    // month/day/year without leading zeros and a 12-hour time with PM, "3/5/2018 9:05:12 PM".
    db().setClock([] { return QDateTime(QDate(2018, 3, 5), QTime(21, 5, 12)); });
    QVERIFY(modMain::ReadHospitalSettings(db()));
    QCOMPARE(gstrCompany, QString("ST. JUDE'S"));
    QCOMPARE(gstrAddress, QString("1 MAIN ST"));
    QCOMPARE(gstrTitle, QString("PULMO"));
    QVERIFY(!gstrTinNo.isNull());
    QCOMPARE(gstrTinNo, QString(""));
    QCOMPARE(gstrMtsServerName, QString("MTS1"));
    QCOMPARE(gstrClientName, QString("GAV"));
    QCOMPARE(gdblHolidayRate, 12.5);
    QCOMPARE(gstrServerDate, QString("3/5/2018 9:05:12 PM"));
}

void TstStartup::clientCodeIsComparedExactly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("isVul");
    QTest::newRow("VUL") << "VUL" << true;
    QTest::newRow("lower case") << "vul" << false;
    QTest::newRow("trailing blank") << "VUL " << false;
    QTest::newRow("empty") << "" << false;
}

void TstStartup::clientCodeIsComparedExactly()
{
    QFETCH(QString, stored);
    QFETCH(bool, isVul);
    db().exec("UPDATE PATIENT_DATA..tbHospitalInfo SET ClientName = ?", {stored});
    QVERIFY(modMain::ReadHospitalSettings(db()));
    QCOMPARE(gstrClientName, stored); // kept as stored
    // IsClient compares the stored code exactly. "vul", "VUL " and "" all give false, while
    // gstrClientName keeps them as stored.
    QCOMPARE(modMain::IsClient("VUL"), isVul);
    // A code that was never stored is false in every row.
    QVERIFY(!modMain::IsClient("JAT"));
}

void TstStartup::greeting_data()
{
    QTest::addColumn<QDate>("today");
    // Empty name or greeting fields go into the table as NULL.
    QTest::addColumn<QString>("holiday"); // "date|name|greeting|yearly", or empty
    QTest::addColumn<QString>("expected");
    // 2024-06-12 is a Wednesday, 2024-06-16 a Sunday.
    QTest::newRow("holiday with greeting") << QDate(2024, 6, 12) << "2024-06-12|Founders' Day|Happy Founders' Day!|0"
                                           << "Happy Founders' Day!";
    // Without a greeting, the text falls back to "Today is <name>.". With neither a name nor a
    // greeting, that gives "Today is .".
    QTest::newRow("holiday without greeting") << QDate(2024, 6, 12) << "2024-06-12|Founders' Day||0"
                                              << "Today is Founders' Day.";
    QTest::newRow("holiday without name or greeting") << QDate(2024, 6, 12) << "2024-06-12|||0"
                                                      << "Today is .";
    // A holiday on a Sunday shows its greeting instead of the Sunday text.
    QTest::newRow("holiday on a Sunday") << QDate(2024, 6, 16) << "2024-06-16|Flag Day|Hoist the flag!|0"
                                         << "Hoist the flag!";
    // A yearly holiday matches the month and day of any year. A one-off holiday needs the full
    // date.
    QTest::newRow("yearly holiday") << QDate(2024, 6, 12) << "1999-06-12|Founders' Day|Happy Founders' Day!|1"
                                    << "Happy Founders' Day!";
    QTest::newRow("one-off holiday of another year") << QDate(2024, 6, 12) << "1999-06-12|Founders' Day|Happy!|0"
                                                     << "";
    QTest::newRow("Sunday") << QDate(2024, 6, 16) << ""
                            << "Today is Sunday.";
    QTest::newRow("ordinary day") << QDate(2024, 6, 12) << ""
                                  << "";
}

void TstStartup::greeting()
{
    QFETCH(QDate, today);
    QFETCH(QString, holiday);
    QFETCH(QString, expected);
    // Only the row's own holiday, if any, is in the table.
    db().exec("DELETE FROM BUILD_FILE..tbHoliday");
    if (!holiday.isEmpty()) {
        const QStringList f = holiday.split('|');
        // Empty parts become NULL, not empty strings, which the rows without a name or greeting
        // rely on.
        db().exec("INSERT INTO BUILD_FILE..tbHoliday(HolidayDate, HolidayName, HolidayGreeting, Yearly) VALUES(?, ?, ?, ?)",
                  {f[0], f[1].isEmpty() ? QVariant() : f[1], f[2].isEmpty() ? QVariant() : f[2], f[3].toInt()});
    }
    // The database clock decides what today is: 10:00 on the row's date.
    db().setClock([today] { return QDateTime(today, QTime(10, 0)); });
    QCOMPARE(modMain::GetHolidayGreeting(), expected);
    // IsSunday follows the same database clock.
    QCOMPARE(modMain::IsSunday(), today.dayOfWeek() == Qt::Sunday);
    QVERIFY(!gblnHolidayToday); // the greeting leaves the holiday globals alone
}

void TstStartup::holidayStatusKeepsTheStartDay()
{
    db().exec("DELETE FROM BUILD_FILE..tbHoliday");
    db().exec("INSERT INTO BUILD_FILE..tbHoliday(HolidayDate, HolidayName, HolidayGreeting) VALUES('2024-06-12', 'Founders'' "
              "Day', 'Hi!')");
    // 23:59 on the day before. Adding 120 seconds gives 00:01 on the holiday.
    QDateTime now(QDate(2024, 6, 11), QTime(23, 59));
    db().setClock([&now] { return now; });

    // The captured now is changed afterwards. The clock lambda reads it by reference, so each call
    // sees the new time.
    QVERIFY(!modMain::CheckHolidayToday()); // the day before
    now = now.addSecs(120); // past midnight: the holiday
    QVERIFY(modMain::CheckHolidayToday());
    QCOMPARE(gstrHolidayName, QString("Founders' Day"));
    QCOMPARE(gstrHolidayGreeting, QString("Hi!"));
    now = now.addDays(1); // the day after: still the start day's status
    QVERIFY(modMain::CheckHolidayToday());
    QCOMPARE(gstrHolidayName, QString("Founders' Day"));
}

// Only the exact code "8" changes the globals. "08", "9" and "8 " leave them alone.
void TstStartup::setDepartment_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("changes");
    QTest::newRow("8") << "8" << true;
    QTest::newRow("08") << "08" << false;
    QTest::newRow("9") << "9" << false;
    QTest::newRow("8 with a blank") << "8 " << false;
}

void TstStartup::setDepartment()
{
    QFETCH(QString, code);
    QFETCH(bool, changes);
    // Giving each global "old" and clearing the flag lets a change be told from no change.
    gstrLocationCode = gstrRevenueID = gstrDeptRevenueID = "old";
    gblnDeptFlag = false;
    const QString given = code;
    modGlobals::SetDepartment(code);
    // The argument must come back unchanged, for example not trimmed.
    QCOMPARE(code, given);
    QCOMPARE(gstrLocationCode, QString(changes ? "R" : "old"));
    QCOMPARE(gstrRevenueID, QString(changes ? "PA" : "old"));
    QCOMPARE(gstrDeptRevenueID, QString(changes ? "PA" : "old"));
    QCOMPARE(gblnDeptFlag, changes);
}

void TstStartup::nextLogSequence()
{
    // With no rows, the highest number plus one is null, not 1.
    QVERIFY(modMain::GetNextLogSequence().isNull());
    db().exec(
        "INSERT INTO CLINICAL_AREA..tbQEL_UserLogin(logsequence, EmployeeID, Remarks) VALUES(9, '1001', ''), (4, '1002', '')");
    // The rows 9 and 4 give 10: the highest number plus one, not the row count plus one.
    QCOMPARE(modMain::GetNextLogSequence().toLongLong(), 10LL);
}

void TstStartup::passwordsAreHashed()
{
    const QString stored =
        db().scalar("SELECT PasswordHash FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = '1004'").toString();
    // The stored value is an encoded Argon2id hash.
    QVERIFY(stored.startsWith("$argon2id$"));
    QVERIFY(!stored.contains("clerk1004"));
    // No column anywhere holds the password.
    const qdb::RecordSet all = db().query("SELECT * FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = '1004'");
    for (int c = 0; c < all.columnCount(); ++c)
        QVERIFY(all.text(0, c) != "clerk1004");

    // Both the ID and the password must match exactly. Case, a trailing blank or an unknown ID
    // each fail.
    QVERIFY(hdb::verifyPassword(db(), "1004", "clerk1004"));
    QVERIFY(!hdb::verifyPassword(db(), "1004", "CLERK1004"));
    QVERIFY(!hdb::verifyPassword(db(), "1004", "clerk1004 "));
    QVERIFY(!hdb::verifyPassword(db(), "1004 ", "clerk1004"));
    QVERIFY(!hdb::verifyPassword(db(), "9999", "clerk1004"));
    // Hashing an empty password throws rather than storing a hash.
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, hdb::hashPassword(""));

    clsCurrentUser user;

    // Users outside "PA" are refused, as user 2001 in "LB" shows below.
    user.setPasswordDeptcode("PA");
    QString reason;
    QVERIFY(!user.login("1004", "wrong", &reason));
    QCOMPARE(reason, QString("The user ID or password is not correct."));
    // A failed login leaves the component unconnected, and asking for its connection throws.
    QVERIFY(!user.Connected());
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, user.sqlconnection());
    // An empty ID has its own reason, separate from a wrong password.
    QVERIFY(!user.login("", "clerk1004", &reason));
    QCOMPARE(reason, QString("Please enter your user ID."));
    // A leading blank in the ID is dropped, and EmployeeCode holds "1004".
    QVERIFY(user.login(" 1004", "clerk1004", &reason));
    QCOMPARE(user.EmployeeCode(), QString("1004"));
    QVERIFY(!user.CheckUserSettings());
    QCOMPARE(user.serverpassword(), QString());

    // A user of another department is refused like a wrong password.
    hdb::addUser(db(), {"2001", "OTHER", "DEPT", "", "LB", "TECHNOLOGIST", false}, "labs2001");
    clsCurrentUser other;
    other.setPasswordDeptcode("PA");
    QVERIFY(!other.login("2001", "labs2001", &reason));
    QCOMPARE(reason, QString("The user ID or password is not correct."));
    QVERIFY(!other.Connected());
}

void TstStartup::weakHashIsRenewedAtLogin()
{
    // crypto_pwhash_STRBYTES is the buffer size libsodium needs for an encoded hash.
    char weak[crypto_pwhash_STRBYTES];
    // Hashes the 11-byte password with one pass and 8192 × 1024 bytes (8 MiB) of memory.
    QVERIFY(crypto_pwhash_str_alg(weak, "trainee1005", 11, 1, 8192 * 1024, crypto_pwhash_ALG_ARGON2ID13) == 0);
    db().exec("UPDATE PASSWORD..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = '1005'", {QString::fromLatin1(weak)});
    clsCurrentUser user;
    user.setPasswordDeptcode("PA");
    // A login with the right password replaces the hash.
    QVERIFY(user.login("1005", "trainee1005"));
    const QString renewed =
        db().scalar("SELECT PasswordHash FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = '1005'").toString();
    QVERIFY(renewed != QString::fromLatin1(weak));
    // The new hash is encoded with m=65536 KiB (64 MiB) and t=2, both above the weak hash's 8 MiB
    // and one pass.
    QVERIFY(renewed.contains("m=65536,t=2"));
    QVERIFY(hdb::verifyPassword(db(), "1005", "trainee1005"));
}

// An unlock by another user: a new login component on the same connection, then the session moves
// to the new user.
void TstStartup::startsWhileAnotherWorkstationSaves_data()
{
    QTest::addColumn<bool>("letGoAtLogin");
    QTest::addColumn<StartupOutcome>("outcome");
    // The lock is released inside the login handler, before the session row is written, so the
    // start succeeds.
    QTest::newRow("let go while the login window is open") << true << StartupOutcome::Started;
    // The lock outlasts the 300 ms wait, so the start fails with the busy text.
    QTest::newRow("held past the session row's wait") << false << StartupOutcome::Failed;
}

// Another workstation holds the write lock while this one starts, as app/main.cpp starts: the
// installed file opens without a write and the login window comes at once. The session row is the
// start's first write: it waits for the lock like a save, and a lock held past the wait is told as a
// start to try again, not as a failed save.
void TstStartup::startsWhileAnotherWorkstationSaves()
{
    QFETCH(bool, letGoAtLogin);
    QFETCH(StartupOutcome, outcome);
    // A second connection to the same file. BEGIN IMMEDIATE makes it take the write lock.
    qdb::Database other(m_t->path());
    other.execScript("BEGIN IMMEDIATE");
    // Tracks whether the lock is still held, so it can be released by a rollback at the end.
    bool held = true;

    QElapsedTimer waited;
    waited.start();
    std::unique_ptr<qdb::Database> opened;
    try {
        opened = hdb::open(m_t->path());
    } catch (const std::exception& e) {
        QFAIL(qPrintable(QString("the start was stopped after %1 ms: %2").arg(waited.elapsed()).arg(e.what())));
    }
    // Opening took under 4 s although the busy wait exceeds 8 s, so opening did not wait for the
    // lock.
    QVERIFY2(waited.elapsed() < 4000, qPrintable(QString("opening waited %1 ms").arg(waited.elapsed())));
    QVERIFY(opened->busyTimeout() > 2 * 4000); // so that opening did not sit through it
    // Shortened to 300 ms, so the held case fails quickly.
    opened->setBusyTimeout(300); // the session row's wait, short here
    // Main uses the current connection. It is set back to the test database at the end.
    qdb::Database::setCurrent(opened.get());

    bool loginWhileHeld = false;
    qui::ModalScript::once<frmLogin>([&](frmLogin* d) {
        // Records that the login dialog came while the lock was still held.
        loginWhileHeld = held;
        if (letGoAtLogin) {
            other.execScript("COMMIT");
            held = false;
        }
        d->txtUserID->setText("1002");
        d->txtPassword->setText("therapy1002");
        d->cmdOK->click();
    });
    QCOMPARE(modMain::Main(), outcome);
    QVERIFY(loginWhileHeld);
    // Releases the lock when the handler did not, so cleanup and the next slot are not blocked.
    if (held)
        other.execScript("ROLLBACK");
    QCOMPARE(qui::MsgScript::texts(), letGoAtLogin ? QStringList() : QStringList{qdb::startBusyText()});
    QCOMPARE(sessionRows(*opened), letGoAtLogin ? 1 : 0);

    // Windows and globals are released, and the current connection goes back to the test database,
    // before opened is destroyed at the end of the scope.
    qui::resetWindows();
    modGlobals::ReleaseAll();
    qdb::Database::setCurrent(&db());
}

void TstStartup::unlockKeepsTheConnectionAndSwitchesTheSession()
{
    scriptLogin("1002", "therapy1002");
    QCOMPARE(modMain::Main(), StartupOutcome::Started);
    // The number of the first user's session row.
    const qlonglong first = glngLogSequence;

    // A fresh login component stands for the unlock by another user.
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    scriptLogin("1003", "therapy1003");
    // Shows the login, answered by the script queued for 1003.
    gobjCurrentUser->showmain();
    QVERIFY(gobjCurrentUser->Connected());
    // The new component keeps the same connection as the first.
    QCOMPARE(&gobjCurrentUser->sqlconnection(), &db());
    QCOMPARE(&*gcnLog, &db());

    // Closes the first session's row with a LogoutDate and opens the next number for 1003.
    modMain::SwitchSession(gobjCurrentUser->EmployeeCode());
    QCOMPARE(gstrEmployeeCode, QString("1003"));
    QCOMPARE(glngLogSequence, first + 1);
    QVERIFY(!db().scalar("SELECT LogoutDate FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {first}).isNull());
    const qdb::RecordSet r = db().query("SELECT EmployeeID, LogoutDate, Remarks FROM CLINICAL_AREA..tbQEL_UserLogin "
                                        "WHERE logsequence = ?",
                                        {glngLogSequence});
    QCOMPARE(r.text(0, "EmployeeID"), QString("1003"));
    QVERIFY(r.value(0, "LogoutDate").isNull());
    QCOMPARE(r.text(0, "Remarks"), QString("LogIn:"));

    // Switching to the user already in session writes no row, so the count stays at 2.
    modMain::SwitchSession("1003"); // the same user again: nothing changes
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbQEL_UserLogin").toInt(), 2);
}

void TstStartup::lookAtTheWindows()
{
    QImage login;
    qui::ModalScript::once<frmLogin>([&](frmLogin* d) {
        d->txtUserID->setText("1001");
        d->txtPassword->setText("chief1001");
        // Grabbed while the dialog is shown, before OK closes it.
        login = d->grab().toImage();
        d->cmdOK->click();
    });
    QCOMPARE(modMain::Main(), StartupOutcome::Started);
    QVERIFY(!login.isNull() && login.width() > 100 && login.height() > 50);
    // The main window shows its dark blue background (&H00832C16&) around the outlook bar.
    const QImage main = qui::instance<frmMainMenu>()->grab().toImage();
    QVERIFY(!main.isNull());
    // Samples every 8th pixel in both directions and counts the exact matches of the background
    // colour. More than 100 must match.
    int blue = 0;
    for (int y = 0; y < main.height(); y += 8)
        for (int x = 0; x < main.width(); x += 8)
            blue += main.pixelColor(x, y) == QColor(0x16, 0x2C, 0x83);
    QVERIFY2(blue > 100, qPrintable(QString::number(blue)));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
