// TRAVO's peak flow window: the height and three trials as typed, the result date box that keeps its
// time of day, the save and print that close the window, the statements it sends and what a reopened
// result shows.
#include "support/results/ResultWindowFixture.h"
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "results/Dispatch.h"
#include "results/Openers.h"
#include "results/ResultForm.h"
#include "results/ResultLayout.h"
#include "support/TestDb.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;

namespace {

// Records the arguments of every call of a procedure and runs the procedure itself.
class CallSpy {
public:
    // Copies the procedure registered under the name so it can be run and put back later; the name
    // must already be registered, since the result of find is dereferenced.
    explicit CallSpy(const QString& name) : m_name(name), m_original(*qdb::ProcedureRegistry::find(name))
    {
        // Replaces the registration with a wrapper that captures this, so the spy must outlive
        // every call made while it is installed. Arguments are recorded before the original runs,
        // so a call that then fails is still counted.
        qdb::ProcedureRegistry::add(m_name, [this](qdb::Database& db, const QStringList& a) {
            calls << a;
            return m_original(db, a);
        });
    }
    // Puts the original procedure back when the spy leaves scope, after the test's last assertion,
    // so later tests run the plain procedure.
    ~CallSpy() { qdb::ProcedureRegistry::add(m_name, m_original); }
    // One entry per call, in call order, each holding that call's arguments as strings.
    QList<QStringList> calls;

private:
    QString m_name;
    qdb::Procedure m_original;
};

} // namespace

// QtTest runs initTestCase once, then init, one test slot and cleanup for each test, then
// cleanupTestCase. The slot resultDateThatIsNoDateIsRefused runs once for each row of its _data
// slot.
class TstResultPeak : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void valuesStatementAndReportParameters();
    void newResultIsSavedAsTypedAndCloses();
    void resultDateMovedToAnotherDayKeepsItsTime();
    void savedResultReopensAndSavesWithModeOne();
    void noPulmonologistAfterAWindowWithOne();
    void printSavesShowsTheReportAndCloses();
    void closeAfterTypingWritesOnlyClickCancel();
    void resultDateThatIsNoDateIsRefused_data();
    void resultDateThatIsNoDateIsRefused();

private:
    // Created in initTestCase and released in cleanupTestCase after the fixture's teardown, so
    // every test shares one database.
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // Reads the Remarks of the session row opened in init; tests check only how it ends, because
    // earlier entries of the session come before it.
    QString trail()
    {
        return db()
            .scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence})
            .toString();
    }
    QString status(const QString& request)
    {
        return db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request}).toString();
    }
    qdb::RecordSet result(const QString& request)
    {
        return db().query("SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
    }
    // A peak flow request ("B") in "X", with its nurse communication file and log book rows.
    QString newRequest();
    void openPeak(const QString& request, bool showRecord, const std::function<void(ResultForm*)>& action);
    // Takes the lowest DoctorID, so repeated calls give the same doctor while the table is
    // unchanged; noPulmonologistAfterAWindowWithOne relies on this when it compares against a
    // second call.
    QString doctor() { return db().scalar("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY 1 LIMIT 1").toString(); }
    // Kept across test functions because one object runs them all, so each newRequest gets a
    // number no earlier test used: 970001, then 970002, and so on.
    int m_next = 970001;
};

void TstResultPeak::initTestCase()
{
    // Turns on the message box script whose texts() and shown() the tests check.
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    // Runs after the database exists; cleanupTestCase undoes it in the reverse order.
    resultfixture::setUp();
}

void TstResultPeak::cleanupTestCase()
{
    resultfixture::tearDown();
    m_t.reset();
}

void TstResultPeak::init()
{
    // Both scripts are reset per test, so texts() and shownClasses() hold only the current test's
    // windows and messages.
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    // The client name selects TRAVO's layouts; openPeak also opens with "TRAVO".
    gstrClientName = "TRAVO";
    // Fixed server clock of 2026-03-05 14:35:12. It is the default result date and time seen as
    // "2026-03-05 14:35:12" when stored and "03/05/2026 02:35 PM" when printed.
    db().setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 35, 12)); });
    // A new session per test, so trail() starts empty of earlier tests' clicks.
    glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
}

void TstResultPeak::cleanup()
{
    qui::resetWindows();
    // Fails the test if a queued handler was never used, for example when openPeak's frmResultPeak
    // window did not open.
    QCOMPARE(qui::ModalScript::pending(), 0);
}

QString TstResultPeak::newRequest()
{
    // Takes the current number, then advances it for the next request.
    const QString number = QString::number(m_next++);
    resultfixture::addChargedRequest(db(), number, "B");
    // The nurse communication file row the first save moves to "W" as well.
    db().exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, RevenueID, ItemID, RequestDate, "
              "RecordStatus) "
              "SELECT RequestNum, IDNum, HospNum, 'PA', ItemID, transdate, 'X' FROM CLINICAL_AREA..tbPulmoMaster "
              "WHERE RequestNum = ?",
              {number});
    return number;
}

// Opens the request as TRAVO's worklist (a new result) or result inquiry (the saved one) does.
void TstResultPeak::openPeak(const QString& request, bool showRecord, const std::function<void(ResultForm*)>& action)
{
    // Set from inside the handler, which runs only if a window of that class opens during
    // OpenResultForm.
    bool shown = false;
    // The handler is queued before the window opens; the window is modal, so action runs while it
    // is on screen and OpenResultForm returns only after it closes.
    qui::ModalScript::once("frmResultPeak", [&](QWidget* w) {
        shown = true;
        action(static_cast<ResultForm*>(w));
    });
    // With showRecord true the inquiry source opens the saved result; otherwise the worklist
    // source opens a new one.
    results::OpenResultForm(db(), QStringLiteral("TRAVO"),
                            showRecord ? results::DispatchSource::Inquiry : results::DispatchSource::Worklist, request,
                            showRecord);
    QVERIFY(shown);
}

// Nine arguments: the trials as typed, the height cleaned of apostrophes; an empty header result
// text; the report gets the request number alone.
void TstResultPeak::valuesStatementAndReportParameters()
{
    const results::ResultLayout& l = results::peakLayout();
    // The peak layout is the one TRAVO uses for item type "B".
    QCOMPARE(results::layoutWindow("TRAVO", "B"), l.window);
    results::ResultInput in;
    in.requestNum = "R1";
    in.interpretation = "left over";
    in.resultDate = "3/7/2026 2:35:12 PM";
    // The second trial keeps its spaces and the third stays empty; neither is trimmed or dropped.
    in.trials = {"320 L/min", " 340 ", ""};
    in.pulmonologistCode = "D001";
    in.user = "1002";
    // The apostrophe becomes a backquote ("5`6\""), while the double quote is kept.
    in.height = "5'6\"";
    // Eight values come back. The interpretation "left over" is not among them. With the save mode
    // put in front, the procedure gets nine: 0 mode, 1 request, 2 date, 3 to 5 trials, 6
    // pulmonologist, 7 user, 8 height.
    QCOMPARE(results::valuesArguments(l, in),
             (QStringList{"R1", "3/7/2026 2:35:12 PM", "320 L/min", " 340 ", "", "D001", "1002", "5`6\""}));
    QCOMPARE(results::headerResultText(l, in), QString());
    QCOMPARE(results::valuesProcedure(l), QString("Clinical_area..sp_PulmoSaveResultPeak"));
    // Only the request number goes to the report; company and address are not passed for this
    // layout.
    QCOMPARE(results::printParameters(l, "R1", gstrCompany, gstrAddress), (QVariantList{"R1"}));
}

// The window as designed; typed text kept as typed (apostrophes as backquotes, Enter staying in the
// box); Save writes header and values with save mode "0", moves the three rows to "W" and closes.
void TstResultPeak::newResultIsSavedAsTypedAndCloses()
{
    const QString request = newRequest();
    const QString pulmonologist = doctor();
    CallSpy header("CLINICAL_AREA..sp_pulmosaveresult"), values("CLINICAL_AREA..sp_PulmoSaveResultPeak");
    bool open = true;
    openPeak(request, false, [&](ResultForm* w) {
        QCOMPARE(w->windowTitle(), QString("Pulmonary Result"));
        // Without a close button the window can be left only through its own buttons.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(w->cmdPrint->text(), QString("P&rint"));
        QCOMPARE(w->cmdSave->text(), QString("&Save"));
        QCOMPARE(w->cmdCancel->text(), QString("C&lose"));
        // Left to right: Print, Save, Close.
        QVERIFY(w->cmdPrint->x() < w->cmdSave->x() && w->cmdSave->x() < w->cmdCancel->x());
        QVERIFY(!w->cmdListInterpretations->isVisibleTo(w));
        QVERIFY(!w->sstbResultEntry);
        QVERIFY(w->txtPulmonologist->isVisibleTo(w) && w->cmdPulmonologist->isVisibleTo(w));
        // The background picture is stretched to fill the whole window.
        QVERIFY(w->picBackground && !w->picBackground->pixmap().isNull() && w->picBackground->hasScaledContents());
        QCOMPARE(w->picBackground->size(), w->size());
        QCOMPARE(w->fraPeak->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(w->fraPatient->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(w->txtTrials.size(), 3);
        QVERIFY(w->resultDateBox());
        // The date box starts on the fixed clock's day.
        QCOMPARE(w->resultDateBox()->date(), std::optional<QDate>(QDate(2026, 3, 5)));

        // The window must be active for key events to reach it and for focusWidget to reflect
        // them.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->txtHeight->setFocus();
        // Typed as "5'6 ft", the text reads "5`6 ft", as checked after the tabbing.
        QTest::keyClicks(w->txtHeight, "5'6 ft");
        // Enter leaves focus in the same box instead of moving on.
        QTest::keyClick(w->txtHeight, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtHeight);
        w->txtTrials[0]->setFocus();
        QTest::keyClicks(w->txtTrials[0], "320 L/min");
        QTest::keyClick(w->txtTrials[0], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtTrials[0]);
        // keyClicks sends to the given box directly, so this text lands in the second trial while
        // focus stays on the first.
        QTest::keyClicks(w->txtTrials[1], "  335  ");
        // Tab goes down the peak flow frame, then to the buttons.
        QTest::keyClick(w->txtTrials[0], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->txtTrials[1]);
        w->txtTrials[2]->setFocus();
        QTest::keyClick(w->txtTrials[2], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->cmdPrint);
        QCOMPARE(w->txtHeight->text(), QString("5`6 ft"));
        // Sets both the shown name and the code directly, bypassing the picker button.
        w->txtPulmonologist->setText("PICKED");
        w->PulmonologistCode = pulmonologist;
        // Typing does not set IsDirty, and Save still goes ahead.
        QVERIFY(!w->IsDirty);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        // Read inside the action, while the window object still exists.
        open = w->isVisible();
    });
    QVERIFY(!open);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Data Successfully Saved!"});
    QCOMPARE(qui::MsgScript::shown()[0].title, QString("Message"));
    // The buttons value equals vbOKOnly exactly, so no icon flag is added.
    QCOMPARE(qui::MsgScript::shown()[0].buttons, int(qui::vbOKOnly)); // no icon
    QCOMPARE(header.calls.size(), 1);
    // Save mode "0" marks a new result for the header procedure.
    QCOMPARE(header.calls[0].value(0), QString("0"));
    QCOMPARE(header.calls[0].value(10), QString());
    QCOMPARE(values.calls.size(), 1);
    // Mode first, then the eight values from valuesArguments.
    QCOMPARE(values.calls[0].size(), 9);
    QCOMPARE(values.calls[0].value(0), QString("0"));

    const qdb::RecordSet r = result(request);
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(r.text(0, "Height"), QString("5`6 ft"));
    QCOMPARE(r.text(0, "trial1"), QString("320 L/min"));
    QCOMPARE(r.text(0, "trial2"), QString("  335  "));
    QCOMPARE(r.text(0, "trial3"), QString());
    QCOMPARE(r.text(0, "pulmonologist"), pulmonologist);
    // Both user columns hold 1002.
    QCOMPARE(r.text(0, "RT"), QString("1002"));
    QCOMPARE(r.text(0, "UserID"), QString("1002"));
    QCOMPARE(r.text(0, "Interpretation"), QString());
    QCOMPARE(r.text(0, "Layout"), QString("frmResultPeak"));
    // No date was typed, so the fixed clock's date and time are stored.
    QCOMPARE(r.text(0, "resultdate"), QString("2026-03-05 14:35:12"));
    // All three rows move from "X" to "W": the request, the nurse communication file row and the
    // log book row, whose resultby is also set.
    QCOMPARE(status(request), QString("W"));
    QCOMPARE(db().scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?", {request}).toString(),
             QString("W"));
    const qdb::RecordSet log =
        db().query("SELECT RecordStatus, resultby FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request});
    QCOMPARE(log.text(0, 0), QString("W"));
    QCOMPARE(log.text(0, 1), QString("1002"));
    QVERIFY2(trail().endsWith("Open Result Entry Form; Click Save; "), qPrintable(trail()));
}

// A new result's date moved to another day in the date box keeps the time of day the window was
// given (the server's clock at loading), in the header, the values statement and the log book row.
void TstResultPeak::resultDateMovedToAnotherDayKeepsItsTime()
{
    const QString request = newRequest();
    CallSpy values("CLINICAL_AREA..sp_PulmoSaveResultPeak");
    openPeak(request, false, [&](ResultForm* w) {
        qui::DateBox* box = w->resultDateBox();
        box->setFocus();
        // Selecting everything first lets the typed digits replace the whole date, month then day
        // then year.
        box->selectAll();
        QTest::keyClicks(box, "03072026");
        QCOMPARE(box->date(), std::optional<QDate>(QDate(2026, 3, 7)));
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    });
    QCOMPARE(values.calls.size(), 1);
    // The day is 7 March, but the time stays 2:35:12 PM from the clock at loading; the argument
    // form is M/D/YYYY h:mm:ss AP.
    QCOMPARE(values.calls[0].value(2), QString("3/7/2026 2:35:12 PM"));
    // The same moved date and kept time are stored as 2026-03-07 14:35:12 in both the result and
    // the log book row.
    QCOMPARE(result(request).text(0, "resultdate"), QString("2026-03-07 14:35:12"));
    QCOMPARE(db().scalar("SELECT resultdate FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}).toString(),
             QString("2026-03-07 14:35:12"));
}

// A saved result reopened shows its height, trials, date and pulmonologist; saved again it sends save
// mode "1" to both procedures and changes no status.
void TstResultPeak::savedResultReopensAndSavesWithModeOne()
{
    const QString request = newRequest();
    const QString pulmonologist = doctor();
    const qdb::RecordSet d =
        db().query("SELECT LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?", {pulmonologist});
    // A saved result written directly: dated 2026-03-04 08:05:09, second trial empty, DoctorID
    // empty, pulmonologist set.
    db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, IdNum, ItemID, PatientType, transdate, resultdate, "
              "DoctorID, pulmonologist, Height, trial1, trial2, trial3, Interpretation, Layout) "
              "SELECT RequestNum, HospNum, IDNum, ItemID, PatientType, transdate, '2026-03-04 08:05:09', '', ?, '170 cm', "
              "'410 L/min', '', '395', '', 'frmResultPeak' FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
              {pulmonologist, request});
    // Only the request is marked "W"; the log book and nurse communication rows stay "X", and the
    // resave below leaves them that way.
    db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?", {request});
    CallSpy header("CLINICAL_AREA..sp_pulmosaveresult"), values("CLINICAL_AREA..sp_PulmoSaveResultPeak");
    openPeak(request, true, [&](ResultForm* w) {
        QCOMPARE(w->txtHeight->text(), QString("170 cm"));
        QCOMPARE(w->txtTrials[0]->text(), QString("410 L/min"));
        QCOMPARE(w->txtTrials[1]->text(), QString());
        QCOMPARE(w->txtTrials[2]->text(), QString("395"));
        QCOMPARE(w->resultDateBox()->date(), std::optional<QDate>(QDate(2026, 3, 4)));
        // The pulmonologist is shown as "LastName, FirstName MiddleName".
        QCOMPARE(w->txtPulmonologist->text(), d.text(0, 0) + ", " + d.text(0, 1) + " " + d.text(0, 2));
        QCOMPARE(w->txtRequestNum->text(), request);
        // Typing into the empty second trial is the only change before saving again.
        QTest::keyClicks(w->txtTrials[1], "400");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    });
    QCOMPARE(header.calls.size(), 1);
    // Mode "1" for an existing result, in both procedures.
    QCOMPARE(header.calls[0].value(0), QString("1"));
    QCOMPARE(values.calls.size(), 1);
    QCOMPARE(values.calls[0].value(0), QString("1"));
    // The stored time of 8:05:09 AM is kept, not replaced by the fixed clock's time.
    QCOMPARE(values.calls[0].value(2), QString("3/4/2026 8:05:09 AM"));
    const qdb::RecordSet r = result(request);
    QCOMPARE(r.text(0, "trial2"), QString("400"));
    QCOMPARE(r.text(0, "resultdate"), QString("2026-03-04 08:05:09"));
    QCOMPARE(r.text(0, "pulmonologist"), pulmonologist);
    QCOMPARE(status(request), QString("W"));
    QCOMPARE(db().scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}).toString(),
             QString("X"));
    QCOMPARE(db().scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?", {request}).toString(),
             QString("X"));
}

// The pulmonologist picked in one opening is not carried into the next: argument 7 goes empty.
void TstResultPeak::noPulmonologistAfterAWindowWithOne()
{
    // Two separate requests, opened one after the other in new windows.
    const QString first = newRequest(), second = newRequest();
    CallSpy values("CLINICAL_AREA..sp_PulmoSaveResultPeak");
    openPeak(first, false, [&](ResultForm* w) {
        w->txtPulmonologist->setText("PICKED");
        w->PulmonologistCode = doctor();
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    });
    openPeak(second, false, [&](ResultForm* w) {
        // The second window starts with no code and no name, even though the first saved one.
        QVERIFY(w->PulmonologistCode.isEmpty());
        QVERIFY(w->txtPulmonologist->text().isEmpty());
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    });
    QCOMPARE(values.calls.size(), 2);
    // Argument 6 is the pulmonologist code, present for the first save and empty for the second.
    QCOMPARE(values.calls[0].value(6), doctor());
    QCOMPARE(values.calls[1].value(6), QString());
    QCOMPARE(result(second).text(0, "pulmonologist"), QString());
}

// Print saves first, then shows the peak flow form with the request number as its one parameter,
// then the window closes.
void TstResultPeak::printSavesShowsTheReportAndCloses()
{
    const QString request = newRequest();
    // The patient's last name, to be looked for in the printed text.
    const QString patient = db().scalar("SELECT m.LastName FROM PATIENT_DATA..tbMaster m JOIN CLINICAL_AREA..tbPulmoMaster r "
                                        "ON r.HospNum = m.HospNum WHERE r.RequestNum = ?",
                                        {request})
                                .toString();
    QString printed, caption;
    int parameters = -1;
    QVariant parameter;
    bool savedBeforeViewer = false;
    // Runs while the report viewer is open, so a result row and status "W" at that moment show the
    // save finished before the report appeared.
    qui::ModalScript::on<frmReportViewer>([&](frmReportViewer* v) {
        savedBeforeViewer = result(request).rowCount() == 1 && status(request) == "W";
        caption = v->windowTitle();
        parameters = v->report()->parameterCount();
        parameter = v->report()->parameterValue(0);
        printed = v->report()->toText();
    });
    bool open = true;
    openPeak(request, false, [&](ResultForm* w) {
        w->txtHeight->setText("165 cm");
        for (int i = 0; i < 3; ++i)
            w->txtTrials[i]->setText(QString("3%1 L/min").arg(i + 1));
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        open = w->isVisible();
    });
    QVERIFY(!open);
    QVERIFY(savedBeforeViewer);
    QCOMPARE(caption, QString("Peak Expiratory Flow Rate (PEFR) Result"));
    QCOMPARE(parameters, 1);
    QCOMPARE(parameter.toString(), request);
    // The printed text must hold each value, including the clock's date in MM/dd/yyyy hh:mm AP
    // form.
    for (const QString& s : {patient, request, QString("165 cm"), QString("31 L/min"), QString("32 L/min"), QString("33 L/min"),
                             QString("03/05/2026 02:35 PM"), QString("PEAK EXPIRATORY FLOW RATE (PEFR) RESULT")})
        QVERIFY2(printed.contains(s), qPrintable(s + " not in:\n" + printed));
    // Print shows the same saved message as Save.
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Data Successfully Saved!"});
    // Print is logged as its own entry, not as a separate Save.
    QVERIFY(trail().endsWith("Open Result Entry Form; Click Save and Print; "));
}

// Close after typing asks nothing, writes nothing but "Click Cancel; " and loses the entries.
void TstResultPeak::closeAfterTypingWritesOnlyClickCancel()
{
    const QString request = newRequest();
    bool open = true;
    openPeak(request, false, [&](ResultForm* w) {
        // Text is sent straight to the boxes without giving them focus first.
        QTest::keyClicks(w->txtTrials[0], "300");
        QTest::keyClicks(w->txtHeight, "160");
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        open = w->isVisible();
    });
    QVERIFY(!open);
    QVERIFY(qui::MsgScript::texts().isEmpty());
    QVERIFY2(trail().endsWith("Open Result Entry Form; Click Cancel; "), qPrintable(trail()));
    // Closing adds no exit entry after the cancel click.
    QVERIFY(!trail().contains("Exit Result Entry Form"));
    // No result is stored and the request stays "X".
    QCOMPARE(result(request).rowCount(), 0);
    QCOMPARE(status(request), QString("X"));
}

void TstResultPeak::resultDateThatIsNoDateIsRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("digits"); // typed into the emptied date box
    QTest::addColumn<QString>("message");
    // An emptied box gives the empty message for both Save and Print.
    QTest::newRow("Save, empty") << "cmdSave"
                                 << ""
                                 << "The result date is empty. Please enter the date of the result.";
    QTest::newRow("Print, empty") << "cmdPrint"
                                  << ""
                                  << "The result date is empty. Please enter the date of the result.";
    // February 30 is not a day of the calendar; the message quotes the box's text "02/30/2026".
    QTest::newRow("Save, no day of the calendar")
        << "cmdSave"
        << "02302026"
        << "The result date \"02/30/2026\" is not a date. Please enter the date and time of the result.";
    // Four digits leave the year as placeholders, which the message shows as "____".
    QTest::newRow("Save, digits missing")
        << "cmdSave"
        << "0305"
        << "The result date \"03/05/____\" is not a date. Please enter the date and time of the result.";
}

// A result date box that holds no whole date refuses Save and Print with a message: nothing written,
// nothing printed, the window open with what was typed.
void TstResultPeak::resultDateThatIsNoDateIsRefused()
{
    QFETCH(QString, button);
    QFETCH(QString, digits);
    QFETCH(QString, message);
    const QString request = newRequest();
    openPeak(request, false, [&](ResultForm* w) {
        QTest::keyClicks(w->txtTrials[0], "300");
        // Clearing and putting the cursor at 0 makes the typed digits fill the box from the month
        // onward.
        w->resultDateBox()->clear();
        w->resultDateBox()->setFocus();
        w->resultDateBox()->setCursorPosition(0);
        QTest::keyClicks(w->resultDateBox(), digits);
        // The button is found by the object name given in the data row.
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        // After the refusal the window is still open and keeps the typed trial.
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtTrials[0]->text(), QString("300"));
        QCOMPARE(qui::MsgScript::texts(), QStringList{message});
        // No transaction is left open after the refusal.
        QVERIFY(!db().inTransaction());
        // Close ends the modal window, so openPeak can return and cleanup finds no queued handler
        // left.
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    });
    // The Print row did not open the report viewer.
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmReportViewer"));
    QCOMPARE(result(request).rowCount(), 0);
    QCOMPARE(status(request), QString("X"));
    QCOMPARE(db().scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}).toString(),
             QString("X"));
}

// Creates the application and runs every slot; the included moc file is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstResultPeak)
#include "tst_resultpeak.moc"
