// The main window's pending-request and discharge notices: polls, blink, the characters, the list
// openers, and the nursing-station procedures behind them.
#include "core/MainWindowFixture.h"

#include "core/Notices.h"
#include "platform/agent/AgentControl.h"
#include "platform/agent/Character.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QPushButton>

using namespace modGlobals;

using qui::MsgScript;

// One fixture serves the whole class: it is set up once before the first test and torn down after
// the last, while cleanup closes the windows each test opened.
class TstNotices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { f.setUp(); }
    void cleanupTestCase() { f.tearDown(); }
    void init();
    void cleanup() { f.closeWindows(); }

    void demoHospitalHasNotices();
    void stationProcedures();
    void pendingCountUsesItsIndex();
    void pendingPoll_data();
    void pendingPoll();
    void blinkFollowsTheTable_data();
    void blinkFollowsTheTable();
    void vedidSequenceIsNotRepeatedWhilePlaying();
    void dischargePoll_data();
    void dischargePoll();
    void listOpeners_data();
    void listOpeners();
    void dischargeNoticeOpener();
    void merlinClickAsksRightFour_data();
    void merlinClickAsksRightFour();
    void failingPollIsToldOnce();
    void holidayMarquee();

private:
    void setPending(int lines);
    MainWindowFixture f;
};

// The two global switches and the user's rights are reset before each test, so one row's settings
// cannot carry into the next.
void TstNotices::init()
{
    gblnCommunicationButton = false;
    gblnAllowVedid = false;
    f.setRights({});
}

// Waiting requests: `lines` request lines of one in-patient, nothing else waiting.
void TstNotices::setPending(int lines)
{
    // Every line still waiting (null or empty status) is marked 'X' so it no longer counts, and
    // lines left by an earlier call, whose numbers start with T, are removed; only the lines
    // inserted below then wait.
    f.db().exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' WHERE coalesce(RecordStatus, '') = ''");
    f.db().exec("DELETE FROM STATION..tbNurseCommunicationFile WHERE RequestNum LIKE 'T%'");
    // All lines share admission A1 and request R1, so together they form one waiting request; only
    // RequestNum (T0, T1, …) and the minute of the request time differ.
    for (int i = 0; i < lines; ++i)
        f.db().exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, "
                    "ItemID, ItemName, RequestDate, RefNurseReq) VALUES(?, 'A1', 'H1', 'I', 'PA', 'ABG', 'ABG', ?, 'R1')",
                    {QString("T%1").arg(i), QString("2025-01-01 08:0%1:00").arg(i)});
}

void TstNotices::demoHospitalHasNotices()
{
    // TestDb(true) loads the demo hospital, and the checks below make sure its data feeds both
    // polls and the request list, which the other tests depend on.
    TestDb demo(true);
    QVERIFY(demo->call("Clinical_area..sp_PulmoCheckPending").number("TotalPending") > 0);
    QVERIFY(demo->call("Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount ").number("recCount") > 0);
    const qdb::RecordSet list = demo->call("Clinical_Area..sp_PulmoCommunication");
    QVERIFY(list.rowCount() >= 3);
    QVERIFY(list.columnCount() >= 14);
    for (int r = 0; r < list.rowCount(); ++r)
        QVERIFY2(!list.text(r, 1).isEmpty(), "every waiting request names its patient");
    // The current database is pointed back at the fixture's, so the tests that follow query it and
    // not this temporary one.
    qdb::Database::setCurrent(&f.db());
}

void TstNotices::stationProcedures()
{
    // TestDb(false) gives empty tables, so every row the procedures return comes from the inserts
    // below.
    TestDb t(false); // schema only
    qdb::Database& db = t.db();
    db.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName) VALUES('H7', 'O''BRIEN', 'ANNE', 'C')");
    db.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID) VALUES('A7', 'H7', '2025-01-01', '305')");
    // The lambda inserts one request line of admission A7, defaulting to department PA, not paid
    // at the cashier and not printed.
    auto add = [&](const QString& num, const QString& item, const QString& type, const QVariant& status,
                   const QString& dept = "PA", const QString& cash = "N", const QString& printed = "") {
        db.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, ItemID, "
                "ItemName, Type, RequestDate, RequestingNurse, Remarks, RefNurseReq, ControlNum, RequestCode, IsCash, "
                "PrintStatus, RecordStatus) VALUES(?, 'A7', 'H7', 'I', ?, ?, ?, ?, '2025-02-03 09:15:00', 'NURSE A', "
                "'SOB', 'NR9', 'CF-1', '00', ?, ?, ?)",
                {num, dept, item, item, type, cash, printed, status});
    };
    add("1", "ABG", "STAT", QVariant(), "PA", "N", "P"); // null status: waiting
    add("2", "NEB", "ROUTINE", "", "PA", "Y"); // waiting, paid at the cashier
    add("3", "PEF", "ROUTINE", "X"); // charged
    add("4", "CBC", "ROUTINE", "", "LB"); // for another department
    // Row 5 is inserted without its status columns and then given status 'R', which is neither
    // empty nor null, so it is not waiting.
    db.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, ItemID, "
            "ItemName, RequestDate) VALUES('5', 'A7', 'H7', 'I', 'PA', 'O2', 'OXYGEN', '2025-02-03 09:15:00')");
    db.exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R' WHERE RequestNum = '5'");

    // Of the five lines only 1 (null status) and 2 (empty status) are waiting PA lines: 3 is
    // charged, 4 belongs to LB and 5 has status R, so the count is 2.
    QCOMPARE(db.call("Clinical_area..sp_PulmoCheckPending").number("TotalPending"), 2.0);
    const qdb::RecordSet rs = db.call("Clinical_Area..sp_PulmoCommunication");
    QCOMPARE(rs.rowCount(), 1); // one row per request, its lines together
    const QStringList expected{
        "A7", "O'BRIEN, ANNE C", "H7", "305", "ABG, NEB", "02/03/2025 09:15", "SOB", "NURSE A", "I", "00", "NR9", "CF-1", "P",
        "Y"};
    for (int c = 0; c < expected.size(); ++c)
        QCOMPARE(rs.text(0, c), expected[c]);

    // The cash link lists the one waiting line paid at the cashier, NEB.
    const qdb::RecordSet cash = db.call("Clinical_Area..sp_pulmocashlink");
    QCOMPARE(cash.rowCount(), 1);
    QCOMPARE(cash.text(0, "ItemID"), QString("NEB"));

    db.exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, HospNum, NoticeDate) VALUES('A7', 'H7', '2025-02-03 10:00:00')");
    db.exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, HospNum, NoticeDate, PAClearDate) "
            "VALUES('A8', 'H8', '2025-02-03 10:00:00', '2025-02-03 11:00:00')");
    // A8's notice has a PAClearDate, so only A7's counts.
    QCOMPARE(db.call("Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount ").number("recCount"), 1.0);
    // a second notice of an admission is kept; the admission still waits once
    db.exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, NoticeDate) VALUES('A7', '2025-02-04 10:00:00')");
    QCOMPARE(db.call("Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount ").number("recCount"), 1.0);

    // The cancel-request procedure is checked only when the pulmonary master table does not exist,
    // and it must then return nothing.
    if (!db.tableExists("CLINICAL_AREA..tbPulmoMaster"))
        QVERIFY(db.call("Clinical_Area..sp_PulmoGetCancelRequest").isEmpty());
    qdb::Database::setCurrent(&f.db());
}

void TstNotices::pendingCountUsesItsIndex()
{
    // EXPLAIN QUERY PLAN returns the plan rows; their last column holds the detail text, which
    // must name the index. The WHERE clause must keep the coalesce(RecordStatus, '') form for that
    // index to be chosen.
    const qdb::RecordSet plan =
        f.db().query("EXPLAIN QUERY PLAN SELECT count(*) AS TotalPending FROM STATION..tbNurseCommunicationFile "
                     "WHERE RevenueID = ? AND coalesce(RecordStatus, '') = ''",
                     {"PA"});
    QString text;
    for (int r = 0; r < plan.rowCount(); ++r)
        text += plan.text(r, plan.columnCount() - 1) + "\n";
    QVERIFY2(text.contains("ix_NurseComm_Waiting"), qPrintable(text));
}

void TstNotices::pendingPoll_data()
{
    QTest::addColumn<int>("pending");
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("vedid");
    // Three nested loops give 2 × 2 × 2 = 8 rows, covering every mix of pending lines, button
    // switch and character switch.
    for (int pending : {0, 3})
        for (bool button : {false, true})
            for (bool vedid : {false, true})
                QTest::addRow("pending %d, button %s, Vedid %s", pending, button ? "on" : "off", vedid ? "on" : "off")
                    << pending << button << vedid;
}

void TstNotices::pendingPoll()
{
    QFETCH(int, pending);
    QFETCH(bool, button);
    QFETCH(bool, vedid);
    setPending(pending);
    gblnCommunicationButton = button;
    gblnAllowVedid = vedid;
    frmMainMenu* w = f.openMainWindow();
    QVERIFY(w->Vedid);
    w->Vedid->Show(); // shown from before: a tick with nothing pending sends it away
    // One tick of the pending poll is called directly, without waiting for the timer.
    w->Timer1_Timer();

    // The label shows whenever something waits, the button only when its switch is also on, and
    // the blink timer runs only while something waits; the poll timer keeps running in every row.
    QCOMPARE(w->Label1->isVisibleTo(w), pending > 0);
    QCOMPARE(w->cmdCommunication->isVisibleTo(w), pending > 0 && button);
    QCOMPARE(w->Timer2.isActive(), pending > 0);
    QVERIFY(w->Timer1.isActive());
    if (pending == 0) {
        // Stop, then Hide: the queue holds the Hide alone.
        QCOMPARE(w->Vedid->waitingCount() + (w->Vedid->playing() ? 1 : 0), 1);
        QCOMPARE(w->Vedid->playing().value_or(qagent::Character::Kind::Hide), qagent::Character::Kind::Hide);
    } else if (vedid) {
        QVERIFY(w->Vedid->busy());
        QVERIFY(w->Vedid->waitingCount() >= 8); // the announcement
    } else {
        QCOMPARE(w->Vedid->waitingCount(), 1); // only the Show of this test: Vedid is left alone
    }
    // No row may raise a message box.
    QVERIFY(MsgScript::texts().isEmpty());
}

void TstNotices::blinkFollowsTheTable_data()
{
    QTest::addColumn<bool>("button");
    QTest::newRow("the label blinks") << false;
    QTest::newRow("the button blinks") << true;
}

void TstNotices::blinkFollowsTheTable()
{
    QFETCH(bool, button);
    setPending(3);
    gblnCommunicationButton = button;
    frmMainMenu* w = f.openMainWindow();
    const QColor labelBefore = w->Label1->palette().color(QPalette::Window);
    const QColor buttonBefore = w->cmdCommunication->palette().color(QPalette::Button);
    // The test's own copy of the twelve blink steps; the step wraps after twelve, so ticks 12 and
    // 13 reuse entries 0 and 1.
    const quint32 table[12] = {0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040,
                               0x004040, 0x008080, 0x00C0C0, 0x00FFFF, 0x80FFFF, 0xC0FFFF};
    // Fourteen ticks check the step before each tick equals tick % 12, for example step 1 before
    // tick 13, and that the control then shows that entry.
    for (int tick = 0; tick < 14; ++tick) {
        QCOMPARE(w->blinkStep(), tick % 12);
        w->Timer2_Timer();
        const QColor shown =
            button ? w->cmdCommunication->palette().color(QPalette::Button) : w->Label1->palette().color(QPalette::Window);
        QCOMPARE(shown, qui::vbColor(table[tick % 12]));
    }
    // The other control keeps its colour.
    if (button)
        QCOMPARE(w->Label1->palette().color(QPalette::Window), labelBefore);
    else
        QCOMPARE(w->cmdCommunication->palette().color(QPalette::Button), buttonBefore);
    // Off, the last colour stays.
    setPending(0);
    // The last tick painted table[13 % 12] = table[1]; a poll finding nothing stops the blink
    // timer without painting again, so that entry stays.
    w->Timer1_Timer();
    QVERIFY(!w->Timer2.isActive());
    const QColor last =
        button ? w->cmdCommunication->palette().color(QPalette::Button) : w->Label1->palette().color(QPalette::Window);
    QCOMPARE(last, qui::vbColor(table[1]));
}

// With requests waiting every tick would start the announcement again; a new one waits until the
// last has played, so the character's queue stays bounded.
void TstNotices::vedidSequenceIsNotRepeatedWhilePlaying()
{
    setPending(2);
    gblnAllowVedid = true;
    frmMainMenu* w = f.openMainWindow();
    // The count is taken after the window's opening poll has queued the announcement.
    const int queued = w->Vedid->waitingCount();
    QVERIFY(queued >= 8);
    // Five more ticks with requests still waiting must not lengthen the queue.
    for (int tick = 0; tick < 5; ++tick)
        w->Timer1_Timer();
    QCOMPARE(w->Vedid->waitingCount(), queued);
    // Once StopAll empties the queue, the next tick queues an announcement of the same length
    // again.
    w->Vedid->StopAll();
    w->Timer1_Timer(); // played out: the next tick announces again
    QCOMPARE(w->Vedid->waitingCount(), queued);
}

void TstNotices::dischargePoll_data()
{
    QTest::addColumn<bool>("notices");
    QTest::newRow("a notice waits") << true;
    QTest::newRow("no notice") << false;
}

void TstNotices::dischargePoll()
{
    QFETCH(bool, notices);
    // The bound flag leaves the notice with the lowest IdNum uncleared when a notice should wait
    // and clears it otherwise; the next statement clears every other IdNum, so that notice alone
    // decides the poll.
    f.db().exec("UPDATE STATION..tbNurseDischargeNotice SET PAClearDate = CASE WHEN ? THEN NULL ELSE '2025-01-01 00:00:00' END "
                "WHERE IdNum = (SELECT min(IdNum) FROM STATION..tbNurseDischargeNotice)",
                {notices});
    f.db().exec("UPDATE STATION..tbNurseDischargeNotice SET PAClearDate = '2025-01-01 00:00:00' "
                "WHERE IdNum <> (SELECT min(IdNum) FROM STATION..tbNurseDischargeNotice)");
    frmMainMenu* w = f.openMainWindow(); // the load polls once
    qagent::Character* merlin = w->merlin();
    QVERIFY(merlin);
    // The repeat timer runs only while a notice waits, while the notice poll keeps running either
    // way.
    QCOMPARE(w->tmrMerlin.isActive(), notices);
    QVERIFY(w->tmrNotice.isActive());
    if (notices)
        QVERIFY(merlin->waitingCount() >= 3); // Show, MoveTo, "announce", Speak
    else
        QVERIFY(merlin->waitingCount() <= 1 && !merlin->visible()); // at most a Hide
    if (notices) {
        const int queued = merlin->waitingCount();
        w->tmrMerlin_Timer(); // the repeat waits for the announcement to have played
        QCOMPARE(merlin->waitingCount(), queued);
    }
    // A further notice poll must leave both timers as the opening poll set them.
    w->tmrNotice_Timer();
    QCOMPARE(w->tmrMerlin.isActive(), notices);
    QVERIFY(w->tmrNotice.isActive());
    QVERIFY(MsgScript::texts().isEmpty());
}

void TstNotices::listOpeners_data()
{
    QTest::addColumn<int>("opener"); // 0 A (Vedid click), 1 B (button, label), 2 C (pending button)
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("vedidStopped");
    // With nothing waiting every opener says "No data found." in a box titled Message: A uses a
    // plain OK box, B and C add the information icon, and only A and B stop the character.
    QTest::newRow("A, nothing waiting") << 0 << false << int(qui::vbOKOnly) << true;
    QTest::newRow("B, nothing waiting") << 1 << false << int(qui::vbOKOnly | qui::vbInformation) << true;
    QTest::newRow("C, nothing waiting") << 2 << false << int(qui::vbOKOnly | qui::vbInformation) << false;
    QTest::newRow("A, requests waiting") << 0 << true << 0 << false;
    QTest::newRow("B, requests waiting") << 1 << true << 0 << false;
    QTest::newRow("C, requests waiting") << 2 << true << 0 << false;
}

void TstNotices::listOpeners()
{
    QFETCH(int, opener);
    QFETCH(bool, rows);
    QFETCH(int, style);
    QFETCH(bool, vedidStopped);
    setPending(rows ? 2 : 0);
    gblnAllowVedid = true;
    frmMainMenu* w = f.openMainWindow();
    // The character announces something, whatever the poll found.
    w->Vedid->StopAll();
    // Three queued steps let a stop show up as a shorter queue.
    w->Vedid->queue({qagent::Character::Step::show(), qagent::Character::Step::speak("x"), qagent::Character::Step::speak("y")});
    const int before = w->Vedid->waitingCount();
    QVERIFY(before >= 3);

    switch (opener) {
    case 0: w->Agent2_Click(); break;
    case 1: w->cmdCommunication_Click(); break;
    case 2: w->cmdPending_Click(); break;
    }
    if (rows) {
        QVERIFY2(MainWindowFixture::opened("frmCommunication", "Communication File"), qPrintable(MsgScript::texts().join(" | ")));
        // With requests waiting the list opens and the character's queue is left as it was.
        QCOMPARE(w->Vedid->waitingCount(), before);
        return;
    }
    QCOMPARE(MsgScript::texts(), QStringList{"No data found."});
    QCOMPARE(MsgScript::shown().first().title, QString("Message"));
    QCOMPARE(MsgScript::shown().first().buttons, style);
    QCOMPARE(w->Vedid->waitingCount() < before, vedidStopped);
    if (vedidStopped)
        QCOMPARE(w->Vedid->waitingCount(), 1); // Stop emptied the queue, then Hide
}

void TstNotices::dischargeNoticeOpener()
{
    // Right "4" is the one that opens the discharge notice list, as merlinClickAsksRightFour
    // checks, and clearing PAClearDate makes every notice wait.
    f.setRights({"4"});
    f.db().exec("UPDATE STATION..tbNurseDischargeNotice SET PAClearDate = NULL");
    frmMainMenu* w = f.openMainWindow();
    w->tmrNotice_Timer(); // the demo's notice: merlin announces it
    QVERIFY(w->tmrMerlin.isActive());
    bool quiet = false;
    // The check runs inside the modal callback because the timers start again once the list
    // closes; closing the list there ends OpenDischargeNotice without a choice.
    qui::ModalScript::once("frmDischargeNotice", [&](QWidget* list) {
        // While the list is open the character is stopped (only its hiding waits), and neither timer runs.
        quiet = !w->tmrMerlin.isActive() && !w->tmrNotice.isActive() && w->merlin()->waitingCount() <= 1 &&
                w->merlin()->balloonText().isEmpty();
        list->close();
    });
    w->OpenDischargeNotice(); // the list is closed without a choice
    QVERIFY(quiet);
    QVERIFY2(MainWindowFixture::opened("frmDischargeNotice", "Discharge Notice"), qPrintable(MsgScript::texts().join(" | ")));
    // Closing without a choice must not go on to the clear-patient window.
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmClearPatient"));
    QVERIFY(w->tmrNotice.isActive()); // polled again at once
    QVERIFY(w->tmrMerlin.isActive()); // the demo's notice still waits
}

void TstNotices::merlinClickAsksRightFour_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("without right 4") << false;
    QTest::newRow("with right 4") << true;
}

void TstNotices::merlinClickAsksRightFour()
{
    QFETCH(bool, granted);
    // Without right 4 the user still holds rights 3 and 5, so other rights alone must not open the
    // list.
    f.setRights(granted ? QStringList{"4"} : QStringList{"3", "5"});
    frmMainMenu* w = f.openMainWindow();
    // The clicked signal is emitted with the character name "merlin", as the agent control would
    // on a click.
    emit w->Agent1->clicked("merlin");
    if (granted)
        QVERIFY(MainWindowFixture::opened("frmDischargeNotice", "Discharge Notice"));
    else {
        QCOMPARE(MsgScript::texts(), QStringList{"Access denied"});
        QVERIFY(!qui::ModalScript::shownClasses().contains("frmDischargeNotice"));
    }
    QVERIFY(w->tmrNotice.isActive());
}

void TstNotices::failingPollIsToldOnce()
{
    frmMainMenu* w = f.openMainWindow();
    // The registered procedure is kept so it can be put back after the failing ticks.
    const qdb::Procedure original = *qdb::ProcedureRegistry::find("CLINICAL_AREA..sp_PulmoCheckPending");
    // The replacement throws a DbError on each call, as a locked database would.
    qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoCheckPending", [](qdb::Database&, const QStringList&) -> qdb::RecordSet {
        throw qdb::DbError("sp_PulmoCheckPending", "database is locked");
    });
    for (int tick = 0; tick < 3; ++tick)
        w->Timer1_Timer();
    qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoCheckPending", original);
    // Three failing ticks raise one message: a failure is told once, and the poll timer keeps
    // running.
    QCOMPARE(MsgScript::texts().size(), 1);
    QVERIFY(MsgScript::texts().first().startsWith("Checking the pending requests failed: "));
    QVERIFY(w->Timer1.isActive());
    // A successful tick raises no new message and lets the next failure be told again.
    w->Timer1_Timer(); // works again: told again at the next failure
    QCOMPARE(MsgScript::texts().size(), 1);
}

void TstNotices::holidayMarquee()
{
    // Each tick returns the caption of step n and the next step. The caption is the first n
    // characters of "Today is Holiday", for example 5 → "Today" and 16 → the whole text; step 17
    // gives a null caption and wraps back to 1.
    QCOMPARE(notices::marqueeTick(0).caption, QString(""));
    QCOMPARE(notices::marqueeTick(0).next, 1);
    QCOMPARE(notices::marqueeTick(5).caption, QString("Today"));
    QCOMPARE(notices::marqueeTick(16).caption, QString("Today is Holiday"));
    QCOMPARE(notices::marqueeTick(16).next, 17);
    QVERIFY(notices::marqueeTick(17).caption.isNull());
    QCOMPARE(notices::marqueeTick(17).next, 1);
}

QTEST_MAIN(TstNotices)
#include "tst_notices.moc"
