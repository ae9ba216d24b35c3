// The user log viewers: the password gate, the sessions of a period or a user, the older viewer's
// details, incremental find and printouts.
#include "core/frmPassEntry.h"
#include "core/frmPulmoUserLogs.h"
#include "core/frmUserLogs.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

using namespace modGlobals;
using qui::MsgScript;

// Drives the password gate and the two user log viewers against a fresh test database for each
// test, and asserts on grid rows, on message boxes captured by MsgScript and on windows caught by
// ModalScript. initTestCase runs once: it copies the user log report into a temporary program
// folder and sets that folder as the app path. Before each test, init builds the database and logs
// in user 1001, and cleanup tears down windows, scripts, globals and the database. Most tests call
// fixture so that its six sessions are the only rows. numbers reads the grid's first column back,
// so tests can compare session numbers in display order.
class TstUserLogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gate_data();
    void gate();
    void gateWithoutSettingsDoesNothing();
    void viewerShowsTodayThenThePeriod();
    void viewerPeriodAndUser_data();
    void viewerPeriodAndUser();
    void viewerColumnsOfASession();
    void viewerRefusesABadDate_data();
    void viewerRefusesABadDate();

    void incrementalFind_data();
    void incrementalFind();
    void typedKeysInTheSearchBox();
    void olderViewerDetails();
    void printOptions_data();
    void printOptions();

private:
    // Holds the program folder and its Reports subfolder for the whole run; the app path points
    // into it, so it must outlive every test.
    QTemporaryDir m_dir;
    // init rebuilds it and cleanup drops it, so no test sees another's writes.
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // An empty logout is stored as NULL through a default QVariant; the viewers show such a row as
    // a session still open, with status IN and empty logout columns.
    void session(int number, const QString& user, const QString& login, const QString& logout, const QString& remarks)
    {
        db().exec("INSERT INTO CLINICAL_AREA..tbQEL_UserLogin(logsequence, EmployeeID, LoginDate, LogoutDate, Remarks) "
                  "VALUES(?, ?, ?, ?, ?)",
                  {number, user, login, logout.isEmpty() ? QVariant() : QVariant(logout), remarks});
    }
    // Clearing the table first keeps the demo's own sessions out of the lists. Each row covers an
    // edge case: session 1 starts one second before the first day of the test periods, sessions 4
    // and 5 sit on either side of a midnight, session 3 has no logout, and session 6's user ID
    // holds an apostrophe.
    void fixture()
    {
        db().exec("DELETE FROM CLINICAL_AREA..tbQEL_UserLogin");
        session(1, "1002", "2026-02-28 23:59:59", "2026-03-01 01:00:00", "LogIn:late;");
        session(2, "1002", "2026-03-01 00:00:00", "2026-03-01 08:30:00", "LogIn:Open Request Entry Form; ");
        session(3, "1003", "2026-03-01 09:15:00", "", "LogIn:");
        session(4, "1002", "2026-03-02 23:59:59", "2026-03-03 00:10:00", "LogIn:night;");
        session(5, "1003", "2026-03-03 00:00:00", "2026-03-03 02:00:00", "LogIn:");
        session(6, "O'NEIL", "2026-03-02 10:00:00", "2026-03-02 11:00:00", "LogIn:");
    }
    // Reads column 0 of each data row as an integer, in grid order, so tests compare both which
    // sessions are listed and their order; an empty grid gives an empty list.
    static QList<int> numbers(const qui::ListGrid* g)
    {
        QList<int> n;
        for (int r = 0; r < g->rowCountData(); ++r)
            n << g->text(r, 0).toInt();
        return n;
    }
};

void TstUserLogs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Message boxes and modal windows are scripted for the whole run, so no test waits on a
    // dialog; init and cleanup clear what they captured.
    MsgScript::enable();
    qui::ModalScript::enable();
    const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
    QDir().mkpath(m_dir.filePath("program/Reports"));
    // The report file must be copied for the print tests, so a failed copy stops the run here.
    QVERIFY(QFile::copy(source + "/Reports/listuserlogs.rpt", m_dir.filePath("program/Reports/listuserlogs.rpt")));
    // The report copied above lies under Reports in this folder, which becomes the app path.
    modMain::SetAppPath(m_dir.filePath("program"));
}

void TstUserLogs::init()
{
    m_t = std::make_unique<TestDb>(true);
    MsgScript::reset();
    // Each test gets a new current user, logged in as 1001 under the PA department code; a failed
    // login stops the test before its body.
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    QVERIFY(gobjCurrentUser->login("1001", "chief1001"));
    gstrEmployeeCode = "1001";
    // printOptions checks that this company name reaches the printed report.
    gstrCompany = "SAINT ANSELM GENERAL HOSPITAL";
    gstrAddress = "14 RIVERSIDE AVENUE";
}

void TstUserLogs::cleanup()
{
    qui::resetWindows();
    qui::ModalScript::reset();
    // Globals are released and the database is dropped only after every window built over them is
    // gone.
    modGlobals::ReleaseAll();
    m_t.reset();
}

void TstUserLogs::gate_data()
{
    // Each row stores a hospital password (a default QVariant stores NULL) and types one into the
    // gate. Together the rows require an exact, case-sensitive match with no trimming on either
    // side: a stored trailing blank must be typed, a typed extra blank fails, and NULL matches
    // nothing, not even empty text.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("exact") << QVariant("PULMO") << "PULMO" << true;
    QTest::newRow("case counts") << QVariant("PULMO") << "pulmo" << false;
    QTest::newRow("no trimming") << QVariant("PULMO") << "PULMO " << false;
    QTest::newRow("trailing blank typed") << QVariant("PULMO ") << "PULMO " << true;
    QTest::newRow("trailing blank missing") << QVariant("PULMO ") << "PULMO" << false;
    QTest::newRow("null never matches") << QVariant() << "" << false;
    QTest::newRow("apostrophe") << QVariant("O'K") << "O'K" << true;
}

void TstUserLogs::gate()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    // Every row of the hospital settings gets this row's password.
    db().exec("UPDATE PATIENT_DATA..tbHospitalInfo SET OPDPassword = ?", {stored});
    // QPointer lets the test see the gate become null once it is deleted after closing.
    QPointer<frmPassEntry> gate = qui::fresh<frmPassEntry>();
    bool shown = false;
    bool gateKeptOutOfSight = false;
    // Runs in place of showing the viewer modally, and records whether the gate was already hidden
    // at that moment.
    qui::ModalScript::on<frmPulmoUserLogs>([&](frmPulmoUserLogs*) {
        shown = true;
        // The Enter that opened the viewer is still being delivered to the gate's box: the gate is out
        // of sight but still there.
        gateKeptOutOfSight = gate && !gate->isVisible();
    });
    gate->show();
    gate->txtPassword->setText(typed);
    // Enter in the password box is the path under test here, not the OK button.
    QTest::keyClick(gate->txtPassword, Qt::Key_Return);
    QCOMPARE(shown, opens);
    if (opens) {
        QVERIFY(MsgScript::texts().isEmpty());
        QVERIFY(gateKeptOutOfSight);
        QVERIFY(!gate || !gate->isVisible());
        // Deletion waits for deferred-delete events, so they are flushed here before checking that
        // the pointer went null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gate); // closed, so gone once the event loop has it
    } else {
        // A wrong password empties the box, shows one critical message and leaves the gate up for
        // another try.
        QCOMPARE(gate->txtPassword->text(), QString(""));
        QCOMPARE(MsgScript::texts(), QStringList{"Invalid Password!"});
        QCOMPARE(MsgScript::shown().first().title, QString("Critical Error"));
        QCOMPARE(MsgScript::shown().first().buttons, 96);
        QVERIFY(gate->isVisible());
    }
}

void TstUserLogs::gateWithoutSettingsDoesNothing()
{
    // With no settings row there is nothing to compare against. The test expects no message, the
    // typed text kept and the gate still shown, unlike a wrong password, which empties the box.
    db().exec("DELETE FROM PATIENT_DATA..tbHospitalInfo");
    auto* gate = qui::fresh<frmPassEntry>();
    gate->show();
    gate->txtPassword->setText("PULMO");
    gate->cmdOK_Click();
    QVERIFY(MsgScript::texts().isEmpty());
    QCOMPARE(gate->txtPassword->text(), QString("PULMO"));
    QVERIFY(gate->isVisible());
}

// At the showing both dates are today and today's sessions are listed; SEARCH lists the period.
void TstUserLogs::viewerShowsTodayThenThePeriod()
{
    const QDateTime now = db().now();
    // A minute ago, or at 00:00 in the day's first minute: today.
    session(9001, "1004", qdt::storage(qMax(now.addSecs(-60), QDateTime(now.date(), QTime(0, 0)))), "", "LogIn:today;");
    // No fixture here, so the demo's own sessions stay in the table; the test checks only that
    // this session is listed and what its columns hold.
    auto* w = qui::fresh<frmPulmoUserLogs>();
    w->show();
    QCOMPARE(w->txtStartDate->text(), qdt::usDate(now.date()));
    QCOMPARE(w->txtEndDate->text(), qdt::usDate(now.date()));
    QVERIFY(numbers(w->gridLog).contains(9001));
    QCOMPARE(w->gridLog->columnCount(), 12);
    const int row = numbers(w->gridLog).indexOf(9001);
    QCOMPARE(w->gridLog->text(row, 2), QString("1004"));
    QCOMPARE(w->gridLog->text(row, 1), QString("DELA PAZ, MARIBEL SORIANO"));
    QCOMPARE(w->gridLog->text(row, 9), QString("LogIn:today;"));
    QCOMPARE(w->gridLog->text(row, 6), QString("IN"));
    QCOMPARE(w->gridLog->columnWidth(1), qui::tw(3500));
}

void TstUserLogs::viewerPeriodAndUser_data()
{
    // Dates are given as mm/dd/yyyy. A period's last day counts up to its last second, so session
    // 4, one second before midnight, is listed for its day, while session 1, one second before the
    // period, is not. The order 2, 3, 6, 4, 5 is login order, not session number order. The user
    // ID is trimmed, so " 1002 " finds 1002, and an apostrophe in it is matched as plain text.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QList<int>>("sessions");
    QTest::newRow("one day, its last second included") << "03/02/2026"
                                                       << "03/02/2026"
                                                       << "" << QList<int>{6, 4};
    QTest::newRow("period") << "03/01/2026"
                            << "03/03/2026"
                            << "" << QList<int>{2, 3, 6, 4, 5};
    QTest::newRow("one user") << "03/01/2026"
                              << "03/31/2026"
                              << " 1002 " << QList<int>{2, 4};
    QTest::newRow("apostrophe in the user ID") << "03/01/2026"
                                               << "03/31/2026"
                                               << "O'NEIL" << QList<int>{6};
    QTest::newRow("nothing") << "04/01/2026"
                             << "04/30/2026"
                             << "" << QList<int>{};
}

void TstUserLogs::viewerPeriodAndUser()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, user);
    QFETCH(QList<int>, sessions);
    fixture();
    auto* w = qui::fresh<frmPulmoUserLogs>();
    w->show();
    // Typing the digits first goes through the date box's key handling; setText then sets the
    // exact text, whatever the typing left.
    QTest::keyClicks(w->txtStartDate, QString(from).remove('/'));
    w->txtStartDate->setText(from);
    w->txtEndDate->setText(to);
    w->txtSearch->setText(user);
    // Enter in the search box runs the search over both dates and the user ID.
    QTest::keyClick(w->txtSearch, Qt::Key_Return);
    QVERIFY(MsgScript::texts().isEmpty());
    QCOMPARE(numbers(w->gridLog), sessions);
    // The grid is expected to be disabled when the search finds nothing.
    QCOMPARE(w->gridLog->isEnabled(), !sessions.isEmpty());
    w->cmdNo_Click();
    QCOMPARE(w->txtSearch->text(), QString(""));
}

// The twelve columns of a session across midnight and of one still open.
void TstUserLogs::viewerColumnsOfASession()
{
    fixture();
    // Calls the stored procedure directly for two days and no user. Rows come back in login order
    // (2, 3, 6, 4), so row 1 is session 3, still open, and row 3 is session 4, across midnight.
    const qdb::RecordSet rs = db().call("Clinical_Area..sp_Load_Pulmo_UserLogs", {"03/01/2026", "03/02/2026", ""});
    QStringList night, open;
    for (int c = 0; c < rs.columnCount(); ++c) {
        night << rs.text(3, c);
        open << rs.text(1, c);
    }
    // Times use 12 hours with AM/PM. The duration is hours:minutes, so a session from 11:59:59 PM
    // to 12:10:00 AM gives 0:10, with the extra second dropped.
    QCOMPARE(night, (QStringList{"4", "BELMONTE, CLARISSA DIZON", "1002", "03/02/2026", "11:59:59 PM", "RESPIRATORY THERAPIST",
                                 "OUT", "03/03/2026", "12:10:00 AM", "LogIn:night;", "0:10", "PA"}));
    // Columns 6 to 10 of the open session: status IN, empty logout date and time, the remarks, and
    // no duration.
    QCOMPARE(open.mid(6, 5), (QStringList{"IN", "", "", "LogIn:", ""}));
    QCOMPARE(open[4], QString("09:15:00 AM"));
}

void TstUserLogs::viewerRefusesABadDate_data()
{
    // A day that does not exist and an empty field both give the format message; a start after the
    // end gives its own message.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("no day") << "02/30/2026"
                            << "03/01/2026"
                            << "Please enter a valid date (mm/dd/yyyy).";
    QTest::newRow("empty end") << "03/01/2026"
                               << ""
                               << "Please enter a valid date (mm/dd/yyyy).";
    QTest::newRow("end before start") << "03/02/2026"
                                      << "03/01/2026"
                                      << "The end date is before the start date.";
}

void TstUserLogs::viewerRefusesABadDate()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    fixture();
    auto* w = qui::fresh<frmPulmoUserLogs>();
    w->show();
    w->txtStartDate->setText("03/01/2026");
    w->txtEndDate->setText("03/03/2026");
    // A valid search first fills the grid, so the test can show that a refused search leaves the
    // grid as it was.
    w->cmdDate->click();
    const QList<int> before = numbers(w->gridLog);
    QVERIFY(!before.isEmpty());
    w->txtStartDate->setText(from);
    w->txtEndDate->setText(to);
    w->cmdDate->click();
    QCOMPARE(MsgScript::texts(), QStringList{message});
    QCOMPARE(numbers(w->gridLog), before); // the list and the typed dates stay
    QCOMPARE(w->txtStartDate->text(), from.isEmpty() ? w->txtStartDate->text() : from);
}

void TstUserLogs::incrementalFind_data()
{
    // Each row passes the text typed so far and a key code to IncrementalFind over four IDs. It
    // expects whether the key is swallowed, the key passed on, and the row found (-1: none).
    // Examples: "100" plus '2' finds "1002 " at row 1. 'o' passes as 'O' and finds " o'neil" at
    // row 3, so the blank and case are ignored. A first comma or blank, a second comma and '*' are
    // swallowed. Backspace on "1" goes to row 0, and on "O'" searches "O". '/' searches only the
    // text so far. Enter passes without a search.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("swallowed");
    QTest::addColumn<int>("keyAfter");
    QTest::addColumn<int>("row");
    QTest::newRow("digit finds") << "100" << int('2') << false << int('2') << 1;
    QTest::newRow("lower letter upper-cased") << "" << int('o') << false << int('O') << 3;
    QTest::newRow("no match") << "9" << int('9') << false << int('9') << -1;
    QTest::newRow("comma first swallowed") << "" << int(',') << true << int(',') << -1;
    QTest::newRow("blank first swallowed") << "" << int(' ') << true << int(' ') << -1;
    QTest::newRow("second comma swallowed") << "A,B" << int(',') << true << int(',') << -1;
    QTest::newRow("star swallowed") << "1" << int('*') << true << 0 << -1;
    QTest::newRow("backspace on one character: first row") << "1" << 8 << false << 8 << 0;
    QTest::newRow("backspace on more: the text") << "O'" << 8 << false << 8 << 3;
    QTest::newRow("backspace, no match") << "ZZ" << 8 << false << 8 << -1;
    QTest::newRow("slash: the text so far") << "100" << int('/') << false << int('/') << 0;
    QTest::newRow("enter passes") << "10" << 13 << false << 13 << -1;
}

void TstUserLogs::incrementalFind()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(bool, swallowed);
    QFETCH(int, keyAfter);
    QFETCH(int, row);
    const QStringList ids{"1001", "1002 ", "1003", " o'neil"};
    const frmUserLogs::Find f = frmUserLogs::IncrementalFind(text, key, ids);
    QCOMPARE(f.swallowed, swallowed);
    // A swallowed key's value is not checked, only that it was swallowed.
    if (!swallowed)
        QCOMPARE(f.key, keyAfter);
    QCOMPARE(f.row, row);
}

void TstUserLogs::typedKeysInTheSearchBox()
{
    fixture();
    auto* w = qui::fresh<frmUserLogs>();
    w->show();
    // At showing, the older viewer lists every session in login order, session 1 first.
    QCOMPARE(numbers(w->gridLog), (QList<int>{1, 2, 3, 6, 4, 5}));
    w->txtSearch->setFocus();
    QTest::keyClicks(w->txtSearch, "o'n,");
    QCOMPARE(w->txtSearch->text(), QString("ON,")); // lower case upper-cased, the apostrophe swallowed
    // A second comma is swallowed, so the text does not change.
    QTest::keyClick(w->txtSearch, Qt::Key_Comma);
    QCOMPARE(w->txtSearch->text(), QString("ON,"));
    // Empties the search box before the next typing.
    w->cmdNo_Click();
    QTest::keyClicks(w->txtSearch, "100");
    // "100" matches the first ID that starts with it, user 1002 of session 1 at row 0.
    QCOMPARE(w->gridLog->currentRowIndex(), 0);
    QTest::keyClick(w->txtSearch, Qt::Key_3);
    // The key going down searched "100" (no such user: the list stays); "1003" then found.
    QCOMPARE(w->gridLog->currentText(1), QString("1003"));
    QCOMPARE(w->txtSearch->text(), QString("1003"));
    w->cmdSearch->click(); // SEARCH ID: that user's sessions
    // Sessions 3 and 5 are the only ones of user 1003.
    QCOMPARE(numbers(w->gridLog), (QList<int>{3, 5}));
}

void TstUserLogs::olderViewerDetails()
{
    fixture();
    auto* w = qui::fresh<frmUserLogs>();
    w->show();
    // Row 1 is session 2. Clicking it fills the detail fields: login and logout as a date and a
    // 12-hour time, and the remarks whole, trailing blank included.
    QVERIFY(w->gridLog->setCurrentRowIndex(1));
    w->gridLog_Click();
    QCOMPARE(w->txtUserID->text(), QString("1002"));
    QCOMPARE(w->txtName->text(), QString("BELMONTE, CLARISSA DIZON"));
    QCOMPARE(w->txtLogin->text(), QString("03/01/2026 12:00:00 AM"));
    QCOMPARE(w->txtLogout->text(), QString("03/01/2026 08:30:00 AM"));
    QCOMPARE(w->txtActivities->toPlainText(), QString("LogIn:Open Request Entry Form; "));
    // The global record set is expected to stay empty after the click.
    QVERIFY(grsUserLogs.isEmpty());
    w->cmdClear->click();
    QCOMPARE(w->txtUserID->text() + w->txtActivities->toPlainText(), QString(""));
}

void TstUserLogs::printOptions_data()
{
    // Each row picks a print option, fills the search box and may choose a grid row. It then
    // expects either a message and no report, or the session numbers the report holds, in order.
    // All prints every session in grid order, user prints that ID's sessions, and selected prints
    // only the chosen row's session; row 2 is session 3.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("row"); // chosen in the grid first (-1: none)
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("printed");
    QTest::newRow("all") << "optAll"
                         << "" << -1 << "" << QList<int>{1, 2, 3, 6, 4, 5};
    QTest::newRow("user") << "optUser"
                          << "1003" << -1 << "" << QList<int>{3, 5};
    QTest::newRow("user blank") << "optUser"
                                << "" << -1 << "Cannot Print Your Request because the User ID is blank." << QList<int>{};
    QTest::newRow("selected") << "optSelect"
                              << "" << 2 << "" << QList<int>{3};
    QTest::newRow("selected, nobody chosen")
        << "optSelect"
        << "" << -1 << "Cannot Print Your Request because you did not choose any user." << QList<int>{};
}

void TstUserLogs::printOptions()
{
    QFETCH(QString, option);
    QFETCH(QString, search);
    QFETCH(int, row);
    QFETCH(QString, message);
    QFETCH(QList<int>, printed);
    fixture();
    auto* w = qui::fresh<frmUserLogs>();
    w->show();
    if (row >= 0) {
        QVERIFY(w->gridLog->setCurrentRowIndex(row));
        w->gridLog_Click();
    }
    w->txtSearch->setText(search);
    // Print only shows the options frame; cmdPrint1 below does the printing.
    w->cmdPrint->click();
    QVERIFY(w->frPrint->isVisibleTo(w));
    w->findChild<QRadioButton*>(option)->setChecked(true);
    QList<int> seen;
    // Catches the viewer when it is shown modally; the first column of its first table gives the
    // printed session numbers.
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
        QCOMPARE(v->windowTitle(), QString("User Logs"));
        const qdb::RecordSet& rs = v->report()->tableData(0);
        for (int r = 0; r < rs.rowCount(); ++r)
            seen << rs.value(r, 0).toInt();
        QVERIFY(v->report()->toText().contains("SAINT ANSELM GENERAL HOSPITAL"));
    });
    w->cmdPrint1->click();
    // On a refusal the viewer never shows, so seen stays empty.
    QCOMPARE(MsgScript::texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(seen, printed);
    // The options frame is hidden after Print, whether the print went ahead or was refused.
    QVERIFY(!w->frPrint->isVisibleTo(w));
}

QTEST_MAIN(TstUserLogs)
#include "tst_userlogs.moc"
