// The fifteen-value blood gas windows (GAV, VOKA, BEZ) and the one with a time of collection (JAT):
// their required pulmonologist, their values statement, where the interpretation goes, what Print
// and Save leave open, their exit text and the time of collection.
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
#include "platform/db/DateText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "results/Openers.h"
#include "results/ResultForm.h"
#include "results/ResultLayout.h"
#include "support/TestDb.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

using namespace modGlobals;

class TstFifteenValue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void valuesArguments_data();
    void valuesArguments();
    void windowSavesPrintsAndCloses_data();
    void windowSavesPrintsAndCloses();
    void savedResultReopensAndWritesTheExitText();
    void timeOfCollectionRoundTrips();

private:
    // Owns the test database, created in initTestCase and dropped in cleanupTestCase; db()
    // dereferences it without a check, so it only works between those two calls.
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // Reads the Remarks of the login row that init opens for each test, so the trail holds only
    // the clicks of the running test.
    QString trail()
    {
        return db()
            .scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence})
            .toString();
    }
    QString newRequest();
    void openResult(const QString& window, const QString& request, bool showRecord,
                    const std::function<void(ResultForm*)>& action);
    // Sets both the shown name and the code, since the saved row's pulmonologist column is checked
    // against "D001" while the refusal test only blanks the text box.
    static void pickPulmonologist(ResultForm* w)
    {
        w->txtPulmonologist->setText("REYES, ANA M");
        w->PulmonologistCode = "D001";
    }
    // Each newRequest takes the next number and adds one, so every request in a run gets its own
    // number and its own rows.
    int m_next = 950001;
};

void TstFifteenValue::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    resultfixture::setUp();
    resultfixture::registerWindowsNothingOpens();
}

void TstFifteenValue::cleanupTestCase()
{
    resultfixture::tearDown();
    m_t.reset();
}

void TstFifteenValue::init()
{
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    // Each test starts with no client name, co-signing off, no scripted messages or modal
    // handlers, and a fresh login session for trail().
    gstrClientName = "";
    gblnAllowValidate = false;
    glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
}

void TstFifteenValue::cleanup()
{
    qui::resetWindows();
    // A handler queued for a modal window that never opened leaves pending() above zero and fails
    // the test here.
    QCOMPARE(qui::ModalScript::pending(), 0);
}

QString TstFifteenValue::newRequest()
{
    const QString number = QString::number(m_next++);
    resultfixture::addChargedRequest(db(), number, "A");
    return number;
}

void TstFifteenValue::openResult(const QString& window, const QString& request, bool showRecord,
                                 const std::function<void(ResultForm*)>& action)
{
    // Tests pass showRecord true to reopen a result they already saved and false to enter a new
    // one.
    resultfixture::openResult(db(), window, request, showRecord, action);
}

// The values statement: request number, the fifteen boxes as typed, pulmonologist, user (and the
// time of collection for JAT); never the interpretation, which goes into the header.
void TstFifteenValue::valuesArguments_data()
{
    QTest::addColumn<QString>("window");
    // The arity counts the save mode, which valuesArguments does not return, so the test compares
    // a.size() + 1 against it: 18 + 1 = 19 for the three plain windows.
    QTest::addColumn<int>("arity"); // with the save mode
    QTest::newRow("GAV") << "frmResultVer1" << 19;
    QTest::newRow("VOKA") << "frmResult_VOKA" << 19;
    QTest::newRow("BEZ") << "frmResult_BEZ" << 19;
    // JAT adds the time of collection after the user, giving 19 + 1 = 20.
    QTest::newRow("JAT") << "frmResult_JAT" << 20;
}

void TstFifteenValue::valuesArguments()
{
    QFETCH(QString, window);
    QFETCH(int, arity);
    const results::ResultLayout* l = nullptr;
    // Picks the layout whose window name matches the row; if none matches, l stays null and the
    // QVERIFY below fails before anything dereferences it.
    for (const results::ResultLayout* c :
         {&results::gavLayout(), &results::vokaLayout(), &results::bezLayout(), &results::jatLayout()})
        if (c->window == window)
            l = c;
    QVERIFY(l);
    QCOMPARE(l->boxes.size(), 15);
    results::ResultInput in;
    in.requestNum = "R1";
    in.interpretation = "NORMAL";
    for (int i = 0; i < 15; ++i)
        in.values << QString(" v%1 ").arg(i);
    in.pulmonologistCode = "D001";
    in.user = "1002";
    // The padded time is expected back trimmed in a[18], while the padded values at a[1..15] must
    // come back unchanged.
    in.timeCollect = " 3/5/2026 9:15:00 AM ";
    const QStringList a = results::valuesArguments(*l, in);
    QCOMPARE(a.size() + 1, arity);
    QCOMPARE(a[0], QString("R1"));
    QCOMPARE(a.mid(1, 15), in.values);
    QCOMPARE(a[16], QString("D001"));
    QCOMPARE(a[17], QString("1002"));
    // The interpretation is never an argument of the values statement; headerResultText hands it
    // to the header instead.
    QVERIFY(!a.contains("NORMAL"));
    if (arity == 20)
        QCOMPARE(a[18], QString("3/5/2026 9:15:00 AM"));
    QCOMPARE(results::headerResultText(*l, in), QString("NORMAL"));
}

// An empty pulmonologist refuses Save and Print with the layout's message; given one, Print saves
// (header, values, status), shows the layout's report with its caption, and the window stays or closes.
void TstFifteenValue::windowSavesPrintsAndCloses_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("saveMessage");
    QTest::addColumn<QString>("printMessage");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("printedHeading");
    QTest::addColumn<bool>("closesAfterPrint");
    QTest::addColumn<bool>("analyzer");
    const QString doctor = "Please enter requesting doctor";
    // Only GAV shows the analyzer frame; GAV and JAT stay open after printing, VOKA and BEZ close.
    QTest::newRow("GAV") << "frmResultVer1" << doctor << doctor << "Arterial Blood Gas Official Result"
                         << "Arterial Blood Gas Result" << false << true;
    QTest::newRow("VOKA") << "frmResult_VOKA" << doctor << doctor << "Arterial Blood Gas Official Result"
                          << "Arterial Blood Gas Result" << true << false;
    QTest::newRow("BEZ") << "frmResult_BEZ" << doctor << doctor << "ABG Analysis" << "ABG ANALYSIS" << true << false;
    // JAT's save and print refusals differ only in the capital P, so both messages are listed
    // separately.
    QTest::newRow("JAT") << "frmResult_JAT" << "Please enter pulmonologist" << "Please enter Pulmonologist"
                         << "ABG ANALYSIS RESULT" << "Arterial Blood Gas Result" << false << false;
}

void TstFifteenValue::windowSavesPrintsAndCloses()
{
    QFETCH(QString, window);
    QFETCH(QString, saveMessage);
    QFETCH(QString, printMessage);
    QFETCH(QString, caption);
    QFETCH(QString, printedHeading);
    QFETCH(bool, closesAfterPrint);
    QFETCH(bool, analyzer);
    const QString request = newRequest();
    QString printed, viewerCaption;
    qui::ModalScript::on<frmReportViewer>([&](frmReportViewer* v) {
        printed = v->report()->toText();
        viewerCaption = v->windowTitle();
    });
    bool visibleAfterPrint = true;
    openResult(window, request, false, [&](ResultForm* w) {
        QCOMPARE(w->windowTitle(), QString("Result Entry"));
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
        // Layouts without an analyzer frame leave fraAnalyzer null, so it is tested before its
        // visibility is read.
        QCOMPARE(w->fraAnalyzer != nullptr && w->fraAnalyzer->isVisibleTo(w), analyzer);
        QVERIFY(w->sstbResultEntry->isTabEnabled(1));
        // A name of spaces only counts as empty: both Save and Print refuse with the layout's
        // message and store nothing.
        w->txtPulmonologist->setText("   ");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        QCOMPARE(qui::MsgScript::texts(), (QStringList{saveMessage, printMessage}));
        QVERIFY(w->isVisible());
        // Cleared so that the one message checked after the callback is the save's own.
        qui::MsgScript::reset();
        pickPulmonologist(w);
        // Box i is stored in Result(i+1): V0 lands in Result1, the 7.41 put in box 3 in Result4
        // and V14 in Result15.
        for (int i = 0; i < 15; ++i)
            w->txtEntry[i]->setText(QString("V%1").arg(i));
        w->txtEntry[3]->setText("7.41");
        // Typed key by key into the interpretation, which is later read back from the header row.
        QTest::keyClicks(w->txtResult, "NORMAL ABG");
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        visibleAfterPrint = w->isVisible();
    });
    QCOMPARE(qui::MsgScript::texts(), (QStringList{"Data Successfully Saved!"}));
    // With closesAfterPrint true (VOKA, BEZ) the window is gone after the viewer; GAV and JAT
    // leave it open.
    QCOMPARE(visibleAfterPrint, !closesAfterPrint);
    QCOMPARE(viewerCaption, caption);
    QVERIFY2(printed.contains("7.41") && printed.contains(printedHeading), qPrintable(printed));
    const qdb::RecordSet r = db().query("SELECT Result1, Result4, Result15, Interpretation, pulmonologist, RT, Layout "
                                        "FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?",
                                        {request});
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(r.text(0, "Result1"), QString("V0"));
    QCOMPARE(r.text(0, "Result4"), QString("7.41"));
    QCOMPARE(r.text(0, "Result15"), QString("V14"));
    QCOMPARE(r.text(0, "Interpretation"), QString("NORMAL ABG"));
    QCOMPARE(r.text(0, "pulmonologist"), QString("D001"));
    QCOMPARE(r.text(0, "Layout"), window);
    QCOMPARE(db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request}).toString(),
             QString("W"));
    // The save cleared IsDirty: no exit text, whatever closed the window.
    QVERIFY(trail().contains("Click Save and Print; "));
    // Print saved first and cleared IsDirty, so neither the window closing nor the test teardown
    // writes the exit text.
    QVERIFY(!trail().contains("Exit Result Entry Form; "));
}

// A saved result comes back (values, interpretation from the header, pulmonologist); with its
// interpretation unsaved-dirty, Cancel writes its text and the exit text without a question; Save
// closes the window.
void TstFifteenValue::savedResultReopensAndWritesTheExitText()
{
    const QString request = newRequest();
    openResult("frmResultVer1", request, false, [&](ResultForm* w) {
        pickPulmonologist(w);
        w->txtEntry[14]->setText("AC MODE");
        QTest::keyClicks(w->txtResult, "MILD HYPOXEMIA");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        // Unlike Print in GAV, a successful Save from this window closes it.
        QVERIFY(!w->isVisible());
    });
    openResult("frmResultVer1", request, true, [&](ResultForm* w) {
        QCOMPARE(w->txtEntry[14]->text(), QString("AC MODE"));
        QCOMPARE(w->txtResult->toPlainText(), QString("MILD HYPOXEMIA"));
        QCOMPARE(w->PulmonologistCode, QString("D001"));
        // The reopened window is already dirty after loading its saved interpretation, so Cancel
        // writes both its click and the exit text.
        QVERIFY(w->IsDirty);
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    // Only the first save showed a message; Cancel on the dirty window asks no question.
    QCOMPARE(qui::MsgScript::texts(), (QStringList{"Data Successfully Saved!"}));
    QVERIFY2(trail().endsWith("Click Cancel; Exit Result Entry Form; "), qPrintable(trail()));
}

// The time of collection: a new result shows the server's time; a changed picker is stored, read
// back, and printed; a stored time that does not read shows the result date.
void TstFifteenValue::timeOfCollectionRoundTrips()
{
    const QString request = newRequest();
    const QDateTime picked(QDate(2026, 3, 4), QTime(22, 45));
    openResult("frmResult_JAT", request, false, [&](ResultForm* w) {
        QVERIFY(w->txtTimeCollect);
        // A new JAT result starts its time of collection within two minutes of the database
        // server's clock.
        QVERIFY(qAbs(w->txtTimeCollect->dateTime().secsTo(db().now())) < 120);
        // JAT hides boxes 10 and 13 of its fifteen.
        QVERIFY(!w->txtEntry[10]->isVisibleTo(w) && !w->txtEntry[13]->isVisibleTo(w));
        pickPulmonologist(w);
        w->txtTimeCollect->setDateTime(picked);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    });
    // The picker's value is stored as text in year-month-day order with seconds, here 22:45
    // becoming "2026-03-04 22:45:00".
    QCOMPARE(db().scalar("SELECT TimeCollect FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toString(),
             QString("2026-03-04 22:45:00"));
    // Hidden boxes keep what they hold through a save from this window.
    db().exec("UPDATE CLINICAL_AREA..tbPulmoResult SET Result12 = 'kept' WHERE RequestNum = ?", {request});
    // Box 11 reads Result12, so the value written straight into the table shows up in the window
    // and is sent back unchanged by the next save.
    openResult("frmResult_JAT", request, true, [&](ResultForm* w) {
        QCOMPARE(w->txtTimeCollect->dateTime(), picked);
        QCOMPARE(w->txtEntry[11]->text(), QString("kept"));
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    });
    QCOMPARE(db().scalar("SELECT Result12 FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toString(),
             QString("kept"));
    // A stored time that does not parse makes the picker fall back to the row's result date,
    // compared here after parsing with the same qdt::parse.
    db().exec("UPDATE CLINICAL_AREA..tbPulmoResult SET TimeCollect = 'garbled' WHERE RequestNum = ?", {request});
    const QDateTime resultDate = qdt::parse(
        db().scalar("SELECT resultdate FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toString());
    openResult("frmResult_JAT", request, true, [&](ResultForm* w) {
        QCOMPARE(w->txtTimeCollect->dateTime(), resultDate);
        w->close();
    });
}

QTEST_MAIN(TstFifteenValue)
#include "tst_fifteenvalue.moc"
