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
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "results/Openers.h"
#include "results/ResultForm.h"
#include "results/frmListInterpretations.h"
#include "results/frmResultEntry.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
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

// A new-result window whose request got a result elsewhere asks before replacing it; No writes
// nothing and keeps the window.
void TstResultWindows::replacingAResultSavedElsewhereIsAsked()
{
    const QString request = newRequest();
    openResult("frmResultVer3", request, false, [&](ResultForm* w) {
        db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, Result1, Layout) "
                  "VALUES(?, 'H', 'theirs', 'frmResult')",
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

QTEST_MAIN(TstResultWindows)
#include "tst_resultwindows.moc"
