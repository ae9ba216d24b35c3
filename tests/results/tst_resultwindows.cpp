// The result windows as their openers show them: the worklist's search and Process in both modes,
// the blood gas windows' loads, saves, prints, exit questions and refusals.
#include "support/results/ResultWindowFixture.h"
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/frmDeletePassword.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "results/Openers.h"
#include "results/Dispatch.h"
#include "results/ResultForm.h"
#include "results/frmListInterpretations.h"
#include "results/frmCancelResult.h"
#include "results/frmResultEntry.h"
#include "results/frmResultInquiry.h"
#include "support/RealMessage.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

using namespace modGlobals;

class TstResultWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void worklistSearchesAndKeepsItsRows();
    void processOpensTheLayoutsWindow_data();
    void processOpensTheLayoutsWindow();
    void processWithoutARowOrPassword();
    void cancellationModeHandsTheRequestOver();
    void defaultWindowSavesAndLeavesTheWorklist();
    void printOnly_data();
    void printOnly();
    void printOnlyResultTakesItsValuesLater();
    void revokedWhileOpenWritesNothing_data();
    void revokedWhileOpenWritesNothing();
    void valuesTakeTheFocusInIndexOrder_data();
    void valuesTakeTheFocusInIndexOrder();
    void rangeHeadings_data();
    void rangeHeadings();
    void nexowOpensInTheInterpretation();
    void nexowBackFromThePickerInTheInterpretation();
    void doctorFromThePickerShowsFromItsStart_data();
    void doctorFromThePickerShowsFromItsStart();
    void doctorBoxKeepsTheUsersPlaceAfterAMessage();
    void noLabelIsCut_data();
    void noLabelIsCut();
    void exitQuestionFollowsTheInterpretation();
    void replacingAResultSavedElsewhereIsAsked();
    void refusedCoSignerKeepsTheWindow();
    void travoWindowPrintsAndStays();
    void failedSaveShowsOneMessageAndPrintsNothing();
    void savedResultOpensWithoutAPickList();
    void interpretationPickerFillsItsOpener();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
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
    // A fresh exam request of layout "A" (or "B") in "X" with its log book row.
    QString newRequest(const QString& formtype = "A");
    // Opens the result window `window` for the request as the dispatch does; `action` runs while it shows.
    void openResult(const QString& window, const QString& request, bool showRecord,
                    const std::function<void(ResultForm*)>& action);
    int m_next = 900001;
};

void TstResultWindows::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    resultfixture::setUp();
    resultfixture::registerWindowsNothingOpens();
}

void TstResultWindows::cleanupTestCase()
{
    resultfixture::tearDown();
    m_t.reset();
}

void TstResultWindows::init()
{
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    gstrClientName = "";
    gblnAllowValidate = false;
    gblnCancellationMode = false;
    glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
}

void TstResultWindows::cleanup()
{
    qui::resetWindows();
    QCOMPARE(qui::ModalScript::pending(), 0);
}

QString TstResultWindows::newRequest(const QString& formtype)
{
    const QString number = QString::number(m_next++);
    resultfixture::addChargedRequest(db(), number, formtype);
    return number;
}

void TstResultWindows::openResult(const QString& window, const QString& request, bool showRecord,
                                  const std::function<void(ResultForm*)>& action)
{
    resultfixture::openResult(db(), window, request, showRecord, action);
}

// Searches list the charged exams; a search without rows says so and keeps the earlier rows.
void TstResultWindows::worklistSearchesAndKeepsItsRows()
{
    const QString request = newRequest();
    const QString name = db().scalar("SELECT LastName FROM PATIENT_DATA..tbMaster m JOIN CLINICAL_AREA..tbPulmoMaster r "
                                     "ON r.HospNum = m.HospNum WHERE r.RequestNum = ?",
                                     {request})
                             .toString();
    int rows = 0;
    QString kept;
    qui::ModalScript::once<frmResultEntry>([&](frmResultEntry* w) {
        QCOMPARE(w->windowTitle(), QString("List of Patients "));
        QCOMPARE(w->cboSearchBy->currentText(), QString("Last Name"));
        QVERIFY(w->mfgrdPatient->isEmptyList());
        QTest::keyClicks(w->txtTextSearch, name.toLower());
        QCOMPARE(w->txtTextSearch->text(), name.toUpper());
        QTest::keyClick(w->txtTextSearch, Qt::Key_Return);
        rows = w->mfgrdPatient->rowCountData();
        QTest::keyClicks(w->txtTextSearch, "ZZZZZZ");
        QTest::mouseClick(w->cmdRefresh, Qt::LeftButton);
        QCOMPARE(qui::MsgScript::texts().value(0), QString("No Patient Found."));
        QVERIFY(w->txtTextSearch->text().isEmpty());
        kept = w->mfgrdPatient->text(0, 5);
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    });
    QVERIFY(openers::openOrTell<openers::Plain>("frmResultEntry", "Result Entry"));
    QVERIFY(rows >= 1);
    QVERIFY(!kept.isEmpty());
    QVERIFY(trail().contains("Open Process Entry (List of Patient) Form; Click Refresh; Click Close; "
                             "Exit Process Entry (List of Patient) Form; "));
}

void TstResultWindows::processOpensTheLayoutsWindow_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QStringList>("windows");
    QTest::newRow("default") << "" << QStringList{"frmResultVer3"};
    QTest::newRow("TRAVO") << "TRAVO" << QStringList{"frmResult"};
    QTest::newRow("NEXOW") << "NEXOW" << QStringList{"frmResultVer2"};
    QTest::newRow("GOLNEX") << "GOLNEX" << QStringList{"frmABGResult", "frmResultVer3"};
}

// Process hands the grid's request to the client's window, ShowRecord False; "Click Process; " follows.
void TstResultWindows::processOpensTheLayoutsWindow()
{
    QFETCH(QString, client);
    QFETCH(QStringList, windows);
    gstrClientName = client;
    const QString request = newRequest();
    QStringList opened;
    for (const QString& w : windows)
        qui::ModalScript::once(w, [&, w](QWidget* win) {
            auto* f = static_cast<ResultForm*>(win);
            QCOMPARE(f->PatRequestNum, request);
            QVERIFY(!f->ShowRecord);
            QCOMPARE(f->txtRequestNum->text(), request);
            QVERIFY(!f->txtLname->text().isEmpty());
            opened << w;
        });
    qui::ModalScript::once<frmResultEntry>([&](frmResultEntry* w) {
        w->cboSearchBy->setCurrentIndex(1); // Charge Slip
        w->txtTextSearch->setText("C" + request + "PA");
        w->tlbbtnSearch_Click();
        QCOMPARE(w->mfgrdPatient->rowCountData(), 1);
        QTest::mouseClick(w->cmdProcess, Qt::LeftButton);
    });
    openers::openOrTell<openers::Plain>("frmResultEntry", "Result Entry");
    QCOMPARE(opened, windows);
    QVERIFY(trail().contains("Click Process; "));
}

// Process before any search does nothing; a request that left "X" opens nothing (VOKA: "No data
// found."); VUL's password dialog left ends Process.
void TstResultWindows::processWithoutARowOrPassword()
{
    const QString request = newRequest();
    qui::ModalScript::once<frmResultEntry>([&](frmResultEntry* w) {
        w->cmdProcess_Click();
        QVERIFY(qui::MsgScript::texts().isEmpty());
        w->cboSearchBy->setCurrentIndex(1);
        w->txtTextSearch->setText("C" + request + "PA");
        w->tlbbtnSearch_Click();
        db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?", {request});
        gstrClientName = "VOKA";
        w->cmdProcess_Click();
        QCOMPARE(qui::MsgScript::texts(), QStringList{"No data found."});
        gstrClientName = "BEZ";
        w->cmdProcess_Click();
        QCOMPARE(qui::MsgScript::texts().size(), 1);
        gstrClientName = "VUL";
        db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'X' WHERE RequestNum = ?", {request});
        qui::ModalScript::once<frmDeletePassword>([](frmDeletePassword* d) { d->close(); });
        w->cmdProcess_Click();
        QCOMPARE(qui::ModalScript::shownClasses().count("frmResultVer3"), 0);
    });
    openers::openOrTell<openers::Plain>("frmResultEntry", "Result Entry");
}

// Request cancellation lists any line in "X" and hands its three numbers to frmCancel; while no
// window is registered for it the user is told.
void TstResultWindows::cancellationModeHandsTheRequestOver()
{
    gblnCancellationMode = true;
    const QString request = newRequest();
    const qdb::RecordSet r =
        db().query("SELECT HospNum, IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request});
    auto process = [&] {
        qui::ModalScript::once<frmResultEntry>([&](frmResultEntry* w) {
            w->cboSearchBy->setCurrentIndex(2); // Admission No.
            w->txtTextSearch->setText(r.text(0, 1));
            w->tlbbtnSearch_Click();
            for (int i = 0; i < w->mfgrdPatient->rowCountData(); ++i)
                if (w->mfgrdPatient->text(i, 5) == request)
                    w->mfgrdPatient->setCurrentRowIndex(i);
            w->cmdProcess_Click();
        });
        openers::openOrTell<openers::Plain>("frmResultEntry", "Request Cancellation");
    };
    process();
    QVERIFY(qui::MsgScript::texts().contains(openers::notAvailableText("Request Cancellation")));
    QList<openers::CancelRequest> handed;
    openers::add<openers::CancelRequest>("frmCancel", [&](openers::CancelRequest& h) { handed << h; });
    process();
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed[0].PatHospNum, r.text(0, 0));
    QCOMPARE(handed[0].PatIdNum, r.text(0, 1));
    QCOMPARE(handed[0].PatRequestNum, request);
    QVERIFY(!trail().contains("Click Process; "));
}

// The default window keys and saves a new result: header, values, flags, case number; the request
// and its log book row go to "W" and the request leaves the worklist.
void TstResultWindows::defaultWindowSavesAndLeavesTheWorklist()
{
    const QString request = newRequest();
    bool closed = false;
    openResult("frmResultVer3", request, false, [&](ResultForm* w) {
        QCOMPARE(w->windowTitle(), QString("Pulmonary Result"));
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(w->txtEntry.size(), 18);
        QCOMPARE(w->chkABG.size(), 18);
        QVERIFY(!w->txtResult->isVisibleTo(w));
        QCOMPARE(w->txtUserName->text(), db().scalar("SELECT LastName || ', ' || FirstName || ' ' || MiddleName "
                                                     "FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = '1002'")
                                             .toString());
        QVERIFY(!w->txtResultDate->text().isEmpty());
        w->txtEntry[10]->setText("7.41");
        w->txtEntry[0]->setText("21%");
        w->chkABG[1]->setChecked(true);
        w->chkABG[3]->setChecked(true);
        QTest::keyClicks(w->txtCaseNum, "O'B-7");
        QCOMPARE(w->txtCaseNum->text(), QString("O`B-7"));
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        closed = !w->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Data Successfully Saved!"});
    QCOMPARE(qui::MsgScript::shown().value(0).buttons, int(qui::vbOKOnly | qui::vbInformation));
    const qdb::RecordSet r = db().query("SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
    QCOMPARE(r.text(0, "Result1"), QString("21%"));
    QCOMPARE(r.text(0, "Result11"), QString("7.41"));
    QCOMPARE(r.text(0, "Interpret"), QString("0|1|0|1|") + QString("0|").repeated(14));
    QCOMPARE(r.text(0, "CaseNum"), QString("O`B-7"));
    QCOMPARE(r.text(0, "UserID"), QString("1002"));
    QCOMPARE(r.text(0, "Layout"), QString("frmResultVer3"));
    QCOMPARE(status(request), QString("W"));
    QCOMPARE(
        db().scalar("SELECT RecordStatus || resultby FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}).toString(),
        QString("W1002"));
    QVERIFY(trail().contains("Open Result Entry Form; Click Save; "));
    QVERIFY(db().call("Clinical_Area..sp_PulmogetpatientbyChargeSlip", {"C" + request + "PA"}).isEmpty());
}

void TstResultWindows::printOnly_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("new result") << false;
    QTest::newRow("saved result") << true;
}

// "  Print Only": a new request goes to "W" without a result; a saved one is printed as it is. The
// slip prints, then the window closes.
void TstResultWindows::printOnly()
{
    QFETCH(bool, saved);
    const QString request = newRequest();
    if (saved) {
        openResult("frmResultVer3", request, false, [&](ResultForm* w) {
            w->txtEntry[10]->setText("7.30");
            w->cmdSave_Click();
        });
        qui::MsgScript::reset();
    }
    const QString before =
        db().scalar("SELECT SavedAt FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toString();
    QString printed;
    bool closed = false;
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
        QCOMPARE(v->windowTitle(), QString("Arterial Blood Gas Official Result"));
        printed = v->report()->toText();
    });
    openResult("frmResultVer3", request, saved, [&](ResultForm* w) {
        QTest::mouseClick(w->cmdPrintOnly, Qt::LeftButton);
        closed = !w->isVisible();
    });
    QVERIFY(closed);
    QVERIFY(qui::MsgScript::texts().isEmpty());
    QCOMPARE(status(request), QString("W"));
    QCOMPARE(db().scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}).toString(),
             QString("W"));
    QCOMPARE(db().scalar("SELECT SavedAt FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toString(), before);
    QVERIFY(printed.contains("RESPIRATORY CARE SECTION"));
    if (saved)
        QVERIFY2(printed.contains("7.30"), qPrintable(printed));
    // The form names the patient and the request, saved result or not.
    const qdb::RecordSet who = db().query(
        "SELECT m.LastName || ', ' || m.FirstName || ' ' || coalesce(m.MiddleName, ''), r.HospNum, r.IDNum, e.QelExam "
        "FROM CLINICAL_AREA..tbPulmoMaster r JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum "
        "JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = r.ItemID WHERE r.RequestNum = ?",
        {request});
    for (const QString& shown : {"Patient: " + who.text(0, 0), "Hospital No.: " + who.text(0, 1),
                                 "Admission No.: " + who.text(0, 2), "Exam: " + who.text(0, 3), "Trans. No.: " + request,
                                 QString("Trans. date: 03/05/2026 09:00")})
        QVERIFY2(printed.contains(shown), qPrintable(shown + "\n" + printed));
    const QDateTime resulted =
        qdt::parse(db().scalar("SELECT resultdate FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}).toString());
    QVERIFY(resulted.isValid());
    QVERIFY2(printed.contains("Result date: " + resulted.toString("MM/dd/yyyy")), qPrintable(printed));
}

// A request marked resulted by "  Print Only" and reopened later as the result inquiry reopens it:
// the window knows its request, exam and dates, the result keeps the moment it was resulted (the log
// book's, which the printed form showed), and Save writes the values.
void TstResultWindows::printOnlyResultTakesItsValuesLater()
{
    const QString request = newRequest();
    qui::ModalScript::once<frmReportViewer>([](frmReportViewer*) {});
    openResult("frmResultVer3", request, false, [&](ResultForm* w) { QTest::mouseClick(w->cmdPrintOnly, Qt::LeftButton); });
    QCOMPARE(status(request), QString("W"));
    const auto logBookDate = [&] {
        return qdt::parse(
            db().scalar("SELECT resultdate FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}).toString());
    };
    const QDateTime resulted = logBookDate();
    QVERIFY(resulted.isValid());
    // Reopened two hours later by the server's clock.
    const std::function<QDateTime()> clock = db().clock();
    const QDateTime later = resulted.addSecs(2 * 3600);
    db().setClock([later] { return later; });
    auto restoreClock = qScopeGuard([&] { db().setClock(clock); });
    bool closed = false;
    qui::ModalScript::once("frmResultVer3", [&](QWidget* win) {
        auto* w = static_cast<ResultForm*>(win);
        QCOMPARE(w->txtRequestNum->text(), request);
        QVERIFY(!w->txtExamName->text().isEmpty());
        QCOMPARE(w->txtTransDate->text(), QString("3/5/2026 9:00:00 AM"));
        QCOMPARE(qdt::parse(w->txtResultDate->text()), resulted);
        w->txtEntry[10]->setText("7.38");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        closed = !w->isVisible();
    });
    results::OpenResultForm(db(), "", results::DispatchSource::Inquiry, request, true);
    QVERIFY(closed);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Data Successfully Saved!"});
    const qdb::RecordSet r = db().query("SELECT r.Result11, r.ItemID = m.ItemID, r.HospNum = m.HospNum, r.transdate "
                                        "FROM CLINICAL_AREA..tbPulmoResult r JOIN CLINICAL_AREA..tbPulmoMaster m "
                                        "ON m.RequestNum = r.RequestNum WHERE r.RequestNum = ?",
                                        {request});
    QCOMPARE(r.text(0, 0), QString("7.38"));
    QCOMPARE(r.text(0, 1), QString("1"));
    QCOMPARE(r.text(0, 2), QString("1"));
    QCOMPARE(r.text(0, 3), QString("2026-03-05 09:00:00"));
    QCOMPARE(status(request), QString("W"));
    QCOMPARE(
        qdt::parse(db().scalar("SELECT resultdate FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toString()),
        resulted);
    QCOMPARE(logBookDate(), resulted);
}

// A request revoked while its result window is open: Save, Save/Print and Print Only write nothing
// (no header, values or nurse rows), print nothing, say so and keep the window with its values.
void TstResultWindows::revokedWhileOpenWritesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Save") << "cmdSave";
    QTest::newRow("Save/Print") << "cmdPrint";
    QTest::newRow("Print Only") << "cmdPrintOnly";
}

void TstResultWindows::revokedWhileOpenWritesNothing()
{
    QFETCH(QString, button);
    const QString request = newRequest();
    bool open = false;
    openResult("frmResultVer3", request, false, [&](ResultForm* w) {
        w->txtEntry[10]->setText("7.30");
        db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R' WHERE RequestNum = ?", {request});
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        open = w->isVisible();
        QCOMPARE(w->txtEntry[10]->text(), QString("7.30"));
        w->close();
    });
    QVERIFY(open);
    QCOMPARE(qui::MsgScript::texts().size(), 1);
    QVERIFY2(qui::MsgScript::texts()[0].contains("revoked on another workstation"), qPrintable(qui::MsgScript::texts()[0]));
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmReportViewer"));
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toInt(), 0);
    QCOMPARE(status(request), QString("R"));
    QCOMPARE(db().scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}).toString(),
             QString("X"));
}

// Enter walks the shown values in index order: the read-only boxes beside them (normal ranges,
// units) and the locked header boxes take no focus.
void TstResultWindows::valuesTakeTheFocusInIndexOrder_data()
{
    QTest::addColumn<QString>("window");
    for (const char* w : {"frmResultVer3", "frmResult", "frmResultVer1", "frmResult_VOKA", "frmResult_BEZ", "frmResult_JAT"})
        QTest::newRow(w) << w;
}

void TstResultWindows::valuesTakeTheFocusInIndexOrder()
{
    QFETCH(QString, window);
    QStringList walked, values;
    openResult(window, newRequest(), false, [&](ResultForm* w) {
        QTRY_VERIFY(w->isActiveWindow());
        for (const QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->isReadOnly())
                QVERIFY2(e->focusPolicy() == Qt::NoFocus, qPrintable(e->objectName()));
        for (QLineEdit* e : w->txtEntry)
            if (e->isVisibleTo(w))
                values << e->objectName();
        w->findChild<QLineEdit*>(values.first())->setFocus();
        for (int k = 0; k < values.size(); ++k) {
            QWidget* f = QApplication::focusWidget();
            walked << (f ? f->objectName() : QString("(none)"));
            if (f)
                QTest::keyClick(f, Qt::Key_Return);
        }
        w->close();
    });
    QCOMPARE(walked, values);
}

// The headings over the value columns: TRAVO's "Actual Range" over boxes 4 to 10 and "Normal Range"
// over their normal texts; NEXOW's "Results", "Actual Range" and "Normal Range" over the six blood
// values (their labels, boxes and normal ranges).
void TstResultWindows::rangeHeadings_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("firstBox"); // the first value under the headings
    QTest::addColumn<QStringList>("headings"); // over the label, the box and the normal range
    QTest::newRow("TRAVO") << "frmResult" << 4 << QStringList{"", "Actual Range", "Normal Range"};
    QTest::newRow("NEXOW") << "frmResultVer2" << 5 << QStringList{"Results", "Actual Range", "Normal Range"};
}

void TstResultWindows::rangeHeadings()
{
    QFETCH(QString, window);
    QFETCH(int, firstBox);
    QFETCH(QStringList, headings);
    openResult(window, newRequest(), false, [&](ResultForm* w) {
        QWidget* page = w->sstbResultEntry->widget(0);
        QLineEdit* box = w->txtEntry[firstBox];
        QLineEdit* normal = w->txtNormal[firstBox];
        QVERIFY(normal);
        QLabel* label = nullptr; // the box's label: the nearest on its left, on its row
        for (QLabel* l : page->findChildren<QLabel*>())
            if (qAbs(l->geometry().center().y() - box->geometry().center().y()) < 4 && l->geometry().right() <= box->x() &&
                (!label || l->x() > label->x()))
                label = l;
        const QList<QWidget*> columns{label, box, normal};
        for (int c = 0; c < 3; ++c) {
            if (headings[c].isEmpty())
                continue;
            QLabel* heading = nullptr;
            for (QLabel* l : page->findChildren<QLabel*>())
                if (l->text() == headings[c])
                    heading = l;
            QVERIFY2(heading && heading->isVisibleTo(page), qPrintable(headings[c]));
            QVERIFY(columns[c]);
            // Above its column's first row, overlapping the column.
            QVERIFY2(heading->geometry().bottom() < columns[c]->y() && heading->geometry().bottom() > columns[c]->y() - 40,
                     qPrintable(headings[c]));
            QVERIFY2(heading->x() < columns[c]->geometry().right() && heading->geometry().right() > columns[c]->x(),
                     qPrintable(headings[c]));
        }
        if (w->IsDirty)
            qui::MsgScript::push(qui::vbYes);
        w->close();
    });
}

// NEXOW's window opens with the focus in the interpretation box: its tab is shown and typing goes there.
void TstResultWindows::nexowOpensInTheInterpretation()
{
    QString focused, typed;
    openResult("frmResultVer2", newRequest(), false, [&](ResultForm* w) {
        QTRY_VERIFY(w->isActiveWindow());
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("(none)");
        QCOMPARE(w->sstbResultEntry->currentIndex(), 1);
        QTest::keyClicks(QApplication::focusWidget(), "NORMAL ABG");
        typed = w->txtResult->toPlainText();
        qui::MsgScript::push(qui::vbYes);
        w->close();
    });
    QCOMPARE(focused, QString("txtResult"));
    QCOMPARE(typed, QString("NORMAL ABG"));
}

// Back from the doctor picker, NEXOW's window puts the focus in the interpretation box again, as it
// does each time it becomes active.
void TstResultWindows::nexowBackFromThePickerInTheInterpretation()
{
    QString back, doctor;
    openResult("frmResultVer2", newRequest(), false, [&](ResultForm* w) {
        QTRY_VERIFY(w->isActiveWindow());
        w->sstbResultEntry->setCurrentIndex(0);
        w->txtEntry[0]->setFocus(Qt::TabFocusReason); // the user moves on to the values
        w->txtDoctor->clear(); // the picker lists every doctor
        qui::ModalScript::once<frmCodeSearch>([](frmCodeSearch* pick) {
            QTRY_VERIFY(pick->isActiveWindow());
            pick->cmdSelect_Click();
        });
        QTest::mouseClick(w->cmdDoctor, Qt::LeftButton);
        doctor = w->txtDoctor->text();
        w->activateWindow(); // as the window manager gives it back
        QTRY_VERIFY(w->isActiveWindow());
        back = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("(none)");
        if (w->IsDirty)
            qui::MsgScript::push(qui::vbYes);
        w->close();
    });
    QVERIFY(!doctor.isEmpty());
    QCOMPARE(back, QString("txtResult"));
}

// A doctor chosen in the picker shows in the doctor box from the first letter of the name, also a
// name wider than the box: opened by the "..." button (NEXOW's window), or by Enter in the box after
// the first letters (the default window), where the box keeps the focus when the window comes back;
// that return is no move into the box, so the name is not selected anew.
void TstResultWindows::doctorFromThePickerShowsFromItsStart_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("enterInTheBox");
    QTest::newRow("NEXOW, the doctor's button") << "frmResultVer2" << false;
    QTest::newRow("default, Enter in the doctor box") << "frmResultVer3" << true;
}

void TstResultWindows::doctorFromThePickerShowsFromItsStart()
{
    QFETCH(QString, window);
    QFETCH(bool, enterInTheBox);
    db().exec("INSERT OR IGNORE INTO BUILD_FILE..tbCoDoctor(DoctorID, LastName, FirstName, MiddleName) VALUES "
              "('T0901', 'DAVID-VILLANUEVA', 'LUISA FRANCISCA', 'DE LOS SANTOS'), "
              "('T0902', 'DAVID-VILLAREAL', 'JOSE', '')");
    const QString name = "DAVID-VILLANUEVA, LUISA FRANCISCA DE LOS SANTOS";
    QString doctor, selected;
    int caretAt = -1, caretLeft = -1, width = 0;
    bool wider = false;
    openResult(window, newRequest(), false, [&](ResultForm* w) {
        QTRY_VERIFY(w->isActiveWindow());
        qui::ModalScript::once<frmCodeSearch>([](frmCodeSearch* pick) {
            QTRY_VERIFY(pick->isActiveWindow());
            QVERIFY(pick->selectKey("T0901"));
            pick->cmdSelect_Click();
        });
        QLineEdit* box = w->txtDoctor;
        if (enterInTheBox) {
            box->setFocus(Qt::TabFocusReason);
            box->clear();
            QTest::keyClicks(box, "david-villa"); // two doctors: the picker lists them
            QTest::keyClick(box, Qt::Key_Return);
            w->activateWindow(); // as the window manager gives it back
            QTRY_VERIFY(w->isActiveWindow());
            QTRY_VERIFY(box->hasFocus());
            QTest::qWait(20); // what the focus-in handling queues has run
            selected = box->selectedText();
        } else {
            box->clear(); // the picker lists every doctor
            QTest::mouseClick(w->cmdDoctor, Qt::LeftButton);
        }
        doctor = box->text();
        wider = box->fontMetrics().horizontalAdvance(doctor) > box->width();
        caretAt = box->cursorPosition();
        box->repaint(); // the box scrolls its text as it paints
        caretLeft = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        width = box->width();
        if (w->IsDirty)
            qui::MsgScript::push(qui::vbYes);
        w->close();
    });
    QCOMPARE(doctor, name);
    QVERIFY(wider);
    QCOMPARE(caretAt, 0);
    QVERIFY2(caretLeft < width / 4, qPrintable(QString("caret at %1 of %2").arg(caretLeft).arg(width)));
    QVERIFY(selected.isEmpty());
}

// The doctor box selects its name when the focus moves into it, not when its window only gets the
// activation back: the exit question answered No leaves the caret where the user put it, and the next
// key is typed there instead of replacing the name.
void TstResultWindows::doctorBoxKeepsTheUsersPlaceAfterAMessage()
{
    QString question, typed, afterQuestion;
    int caret = -1;
    bool selected = true;
    openResult("frmResultVer2", newRequest(), false, [&](ResultForm* w) {
        QTRY_VERIFY(w->isActiveWindow());
        w->txtResult->setPlainText("NORMAL"); // an interpretation: closing asks first
        w->sstbResultEntry->setCurrentIndex(0);
        QLineEdit* box = w->txtDoctor;
        box->setText("DELA CRUZ, JUAN"); // a name in the box: the click selects it whole
        QVERIFY(!box->hasFocus());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QTRY_VERIFY(box->hasFocus());
        QTRY_COMPARE(box->selectedText(), QString("DELA CRUZ, JUAN")); // once the focus-in handling's queue has run
        QTest::keyClicks(box, "wabc"); // typing replaces the name
        typed = box->text();
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Right);
        question = answerRealMessage(Qt::Key_N, [w] {
            QTest::keyClick(w->windowHandle(), Qt::Key_C, Qt::AltModifier); // the access key clicks Cancel shortly
            QTRY_VERIFY(!w->cmdCancel->isDown());
        });
        QVERIFY(w->isVisible());
        w->activateWindow(); // as the window manager gives it back
        QTRY_VERIFY(w->isActiveWindow());
        QTRY_VERIFY(box->hasFocus());
        QTest::qWait(20); // what the focus-in handling queues has run
        caret = box->cursorPosition();
        selected = box->hasSelectedText();
        QTest::keyClick(box, Qt::Key_Z);
        afterQuestion = box->text();
        qui::MsgScript::push(qui::vbYes);
        w->close();
    });
    QCOMPARE(question, QString("Are you sure you want to exit without saving?"));
    QCOMPARE(typed, QString("WABC"));
    QCOMPARE(caret, 1);
    QVERIFY(!selected);
    QCOMPARE(afterQuestion, QString("WZABC"));
}

// The question on closing follows the interpretation: asked for a saved result with one (No keeps the
// window, the exit text is written either way), not for a new result without one.
void TstResultWindows::exitQuestionFollowsTheInterpretation()
{
    const QString request = newRequest();
    openResult("frmResultVer3", request, false, [&](ResultForm* w) {
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QVERIFY(qui::MsgScript::texts().isEmpty());
    QVERIFY(!trail().contains("Exit Result Entry Form; "));
    db().exec(
        "INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, Interpretation, Layout) "
        "SELECT RequestNum, HospNum, 'Mild hypoxemia', 'frmResultVer3' FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
        {request});
    qui::MsgScript::push(qui::vbNo);
    qui::MsgScript::push(qui::vbYes);
    openResult("frmResultVer3", request, true, [&](ResultForm* w) {
        QVERIFY(w->IsDirty);
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QVERIFY(trail().contains("Exit Result Entry Form; "));
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(qui::MsgScript::texts(),
             (QStringList{"Are you sure you want to exit without saving?", "Are you sure you want to exit without saving?"}));
    QCOMPARE(qui::MsgScript::shown()[0].title, QString("Warning"));
}

// A new-result window whose request got a result elsewhere (the same window on another workstation)
// asks before replacing it; No writes nothing and keeps the window.
void TstResultWindows::replacingAResultSavedElsewhereIsAsked()
{
    const QString request = newRequest();
    openResult("frmResultVer3", request, false, [&](ResultForm* w) {
        db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, Result1, Layout) "
                  "VALUES(?, 'H', 'theirs', 'frmResultVer3')",
                  {request});
        w->txtEntry[0]->setText("mine");
        qui::MsgScript::push(qui::vbNo);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(qui::MsgScript::texts(), QStringList{"This request already has a saved result. Replace it?"});
        QCOMPARE(qui::MsgScript::shown()[0].buttons, int(qui::vbYesNo | qui::vbQuestion | qui::vbDefaultButton2));
        QCOMPARE(db().scalar("SELECT Result1 FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toString(),
                 QString("theirs"));
        QCOMPARE(status(request), QString("X"));
        qui::MsgScript::push(qui::vbYes);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(db().scalar("SELECT Result1 FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toString(),
             QString("mine"));
}

// Co-signing on: the co-signer left with Esc writes nothing and keeps the window with its input; a
// co-signer given is recorded in the header, values and log book.
void TstResultWindows::refusedCoSignerKeepsTheWindow()
{
    gblnAllowValidate = true;
    const QString request = newRequest();
    openResult("frmResultVer3", request, false, [&](ResultForm* w) {
        w->txtEntry[0]->setText("kept");
        qui::ModalScript::once<frmTransaction_UserValidation>([](frmTransaction_UserValidation* d) { d->reject(); });
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtEntry[0]->text(), QString("kept"));
        QVERIFY(!w->IsSaved);
        qui::ModalScript::once<frmTransaction_UserValidation>([](frmTransaction_UserValidation* d) {
            QTest::keyClicks(d->txtUserID, "1003");
            QTest::keyClick(d->txtUserID, Qt::Key_Return);
            QTest::keyClicks(d->txtAccessCode, "therapy1003");
            QTest::keyClick(d->txtAccessCode, Qt::Key_Return);
        });
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    gblnAllowValidate = false;
    QCOMPARE(
        db().scalar("SELECT UserID || '/' || RT FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toString(),
        QString("1003/1003"));
    QCOMPARE(db().scalar("SELECT resultby FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}).toString(),
             QString("1003"));
}

// TRAVO: the interpretation tab is shown disabled; "S&ave and Print" saves, prints its five-parameter
// slip and stays open; a second save runs with save mode "1".
void TstResultWindows::travoWindowPrintsAndStays()
{
    const QString request = newRequest();
    QString printed;
    qui::ModalScript::on<frmReportViewer>([&](frmReportViewer* v) { printed = v->report()->toText(); });
    openResult("frmResult", request, false, [&](ResultForm* w) {
        QVERIFY(!w->sstbResultEntry->isTabEnabled(1));
        QVERIFY(!w->cmdListInterpretations->isVisibleTo(w));
        w->txtEntry[4]->setText("7.44");
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QVERIFY2(printed.contains("7.44") && printed.contains("Pco2"), qPrintable(printed));
        w->txtEntry[4]->setText("7.40");
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        QVERIFY(printed.contains("7.40"));
    });
    QCOMPARE(qui::MsgScript::texts(), (QStringList{"Data Successfully Saved!", "Data Successfully Saved!"}));
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toInt(), 1);
    QVERIFY(trail().contains("Click Save and Print; Click Save and Print; "));
}

// A statement failing inside the save: one failure message, the window open with its input, nothing
// written and nothing printed.
void TstResultWindows::failedSaveShowsOneMessageAndPrintsNothing()
{
    const QString request = newRequest();
    db().execScript("CREATE TRIGGER trg_fail BEFORE UPDATE OF Result1 ON CLINICAL_AREA..tbPulmoResult "
                    "WHEN NEW.Result1 = 'boom' BEGIN SELECT RAISE(ABORT, 'values refused'); END;");
    openResult("frmResultVer2", request, false, [&](ResultForm* w) {
        QCOMPARE(w->chkABG.size(), 5);
        w->txtEntry[0]->setText("boom");
        QTest::keyClicks(w->txtResult, "typed");
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtEntry[0]->text(), QString("boom"));
        QCOMPARE(qui::MsgScript::texts().size(), 1);
        QVERIFY(qui::MsgScript::texts()[0].contains("failed"));
        QVERIFY(!db().inTransaction());
        qui::MsgScript::push(qui::vbYes);
    });
    db().execScript("DROP TRIGGER trg_fail");
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmReportViewer"));
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toInt(), 0);
    QCOMPARE(status(request), QString("X"));
}

// A saved result whose pulmonologist is empty opens without a pick list; its values, flags and
// doctor come back.
void TstResultWindows::savedResultOpensWithoutAPickList()
{
    const QString request = newRequest();
    const QString doctor = db().scalar("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY 1 LIMIT 1").toString();
    db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, IdNum, ItemID, transdate, resultdate, DoctorID, "
              "Result1, Result11, pulmonologist, ABG, Diagnosis, Layout) "
              "SELECT RequestNum, HospNum, IDNum, ItemID, transdate, '2026-03-05 10:00:00', ?, 'MODE', 'SO2', '', '0|1|0|1', "
              "'DX', 'frmResultVer2' FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
              {doctor, request});
    openResult("frmResultVer2", request, true, [&](ResultForm* w) {
        QCOMPARE(w->txtEntry[0]->text(), QString("MODE"));
        QCOMPARE(w->txtEntry[10]->text(), QString("SO2"));
        QVERIFY(w->txtPulmonologist->text().isEmpty());
        QCOMPARE(w->DoctorCode, doctor);
        QVERIFY(!w->txtDoctor->text().isEmpty());
        QCOMPARE(w->txtDiagnosis->text(), QString("DX"));
        QCOMPARE(w->txtResultDate->text(), QString("3/5/2026 10:00:00 AM"));
        QList<bool> flags;
        for (QCheckBox* c : w->chkABG)
            flags << c->isChecked();
        QCOMPARE(flags, (QList<bool>{false, true, false, true, false}));
    });
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmCodeSearch"));
}

// The stock interpretation picker puts the chosen text into its opener's box.
void TstResultWindows::interpretationPickerFillsItsOpener()
{
    const QString request = newRequest();
    openResult("frmResultVer2", request, false, [&](ResultForm* w) {
        qui::ModalScript::once<frmListInterpretations>([](frmListInterpretations* p) {
            p->mshflxgrdInterpretation->setCurrentRowIndex(1);
            p->cmdOK_Click();
        });
        w->cmdListInterpretations_Click();
        QCOMPARE(w->txtResult->toPlainText(), db().scalar("SELECT Interpretation FROM CLINICAL_AREA..tbPulmoInterpretation ORDER "
                                                          "BY InterpretationCode LIMIT 1 OFFSET 1")
                                                  .toString());
        QVERIFY(w->IsDirty);
        qui::MsgScript::push(qui::vbYes);
    });
}

namespace {

// What the window shows cut at its font: a label, check box or option button narrower (or lower)
// than its text, a frame narrower than its title, two frames over each other.
QStringList cutTexts(QWidget* w)
{
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(w) || l->text().isEmpty() || l->wordWrap())
            continue;
        const QFontMetrics fm = l->fontMetrics();
        const int need = fm.horizontalAdvance(l->text()) + qMax(0, l->indent());
        if (need > l->contentsRect().width() || fm.height() > l->contentsRect().height())
            out << QString("label \"%1\": %2x%3 in %4x%5")
                       .arg(l->text())
                       .arg(need)
                       .arg(fm.height())
                       .arg(l->contentsRect().width())
                       .arg(l->contentsRect().height());
    }
    QList<QAbstractButton*> marks;
    for (QCheckBox* c : w->findChildren<QCheckBox*>())
        marks << c;
    for (QRadioButton* r : w->findChildren<QRadioButton*>())
        marks << r;
    for (QAbstractButton* b : marks)
        if (b->isVisibleTo(w) && b->sizeHint().width() > b->width())
            out << QString("option \"%1\": %2 in %3").arg(b->text()).arg(b->sizeHint().width()).arg(b->width());
    const QList<QGroupBox*> frames = w->findChildren<QGroupBox*>();
    for (QGroupBox* f : frames) {
        if (!f->isVisibleTo(w))
            continue;
        if (!f->title().isEmpty() && f->fontMetrics().horizontalAdvance(f->title()) + 16 > f->width())
            out << QString("frame \"%1\" narrower than its title").arg(f->title());
        for (QGroupBox* g : frames)
            if (g != f && g->parentWidget() == f->parentWidget() && g->isVisibleTo(w) && f->objectName() < g->objectName() &&
                f->geometry().intersects(g->geometry()))
                out << QString("frames %1 and %2 overlap").arg(f->objectName(), g->objectName());
    }
    return out;
}

} // namespace

// Every results window at the default font: no label, option or frame title is cut, no two frames
// stand over each other.
void TstResultWindows::noLabelIsCut_data()
{
    QTest::addColumn<QString>("window");
    for (const char* w : {"frmResult", "frmResultVer3", "frmResultVer2", "frmResultVer1", "frmResult_VOKA", "frmResult_BEZ",
                          "frmResult_JAT", "frmABGResult", "frmResultPeak", "frmCancelResult", "frmResultInquiry",
                          "frmResultInq", "frmResultEntry", "frmListInterpretations"})
        QTest::newRow(w) << w;
}

void TstResultWindows::noLabelIsCut()
{
    QFETCH(QString, window);
    QStringList cut;
    if (window.startsWith("frmResult") && window != "frmResultInquiry" && window != "frmResultInq" &&
        window != "frmResultEntry") {
        openResult(window, newRequest(window == "frmResultPeak" ? "B" : "A"), false, [&](ResultForm* w) {
            QCOMPARE(QString(w->metaObject()->className()), window);
            cut = cutTexts(w);
            w->close();
        });
    } else {
        QWidget* w = window == "frmCancelResult"    ? static_cast<QWidget*>(qui::fresh<frmCancelResult>())
                     : window == "frmResultInquiry" ? static_cast<QWidget*>(qui::fresh<frmResultInquiry>())
                     : window == "frmResultInq"     ? static_cast<QWidget*>(qui::fresh<frmResultInq>())
                     : window == "frmResultEntry"   ? static_cast<QWidget*>(qui::fresh<frmResultEntry>())
                                                    : static_cast<QWidget*>(qui::fresh<frmListInterpretations>());
        w->show();
        cut = cutTexts(w);
        w->close();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
}

QTEST_MAIN(TstResultWindows)
#include "tst_resultwindows.moc"
