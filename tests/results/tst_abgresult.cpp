// The arterial blood gas window of GOLNEX and GOLVEX: its 28-argument values statement and how the
// named boxes come back, "&Save" and "P&rint / Save", the co-signer, the saved result saved again,
// the two pickers and its keys.
#include "support/results/ResultWindowFixture.h"
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "results/ResultForm.h"
#include "results/ResultLayout.h"
#include "support/TestDb.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

using namespace modGlobals;

class TstAbgResult : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void valuesArguments();
    void saveStaysOpenThenPrintSaveCloses();
    void savedResultComesBackAndSavesWhatWasLoaded();
    void coSignerLeftThenGiven();
    void enterMovesOnlyFromValuesAndSampleType();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    QString trail()
    {
        return db()
            .scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence})
            .toString();
    }
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    QString newRequest(const QString& doctor = QString(""))
    {
        const QString number = QString::number(m_next++);
        resultfixture::addChargedRequest(db(), number, "A", doctor);
        return number;
    }
    void openResult(const QString& request, bool showRecord, const std::function<void(ResultForm*)>& action)
    {
        resultfixture::openResult(db(), "frmABGResult", request, showRecord, action);
    }
    // Fills every box of the window, the hidden ones too, with its own text.
    static void fill(ResultForm* w, const QString& tag);

    QList<QStringList> m_header, m_values; // the arguments of each header and values save
    qdb::Procedure m_realHeader, m_realValues;
    int m_next = 970001;
};

void TstAbgResult::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    resultfixture::setUp();
    // The saves' arguments as the procedures receive them.
    m_realHeader = *qdb::ProcedureRegistry::find("Clinical_Area..sp_pulmosaveresult");
    m_realValues = *qdb::ProcedureRegistry::find("Clinical_Area..sp_PulmoSaveEntry");
    qdb::ProcedureRegistry::add("Clinical_Area..sp_pulmosaveresult", [this](qdb::Database& d, const QStringList& a) {
        m_header << a;
        return m_realHeader(d, a);
    });
    qdb::ProcedureRegistry::add("Clinical_Area..sp_PulmoSaveEntry", [this](qdb::Database& d, const QStringList& a) {
        m_values << a;
        return m_realValues(d, a);
    });
    // A co-signer whose name is stored in mixed case.
    db().exec("UPDATE PASSWORD..tbPasswordMaster SET LastName = 'Cunanan', FirstName = 'Joel', MiddleName = 'Pangan' "
              "WHERE EmployeeID = '1003'");
}

void TstAbgResult::cleanupTestCase()
{
    qdb::ProcedureRegistry::add("Clinical_Area..sp_pulmosaveresult", m_realHeader);
    qdb::ProcedureRegistry::add("Clinical_Area..sp_PulmoSaveEntry", m_realValues);
    resultfixture::tearDown();
    m_t.reset();
}

void TstAbgResult::init()
{
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    m_header.clear();
    m_values.clear();
    gstrClientName = "GOLNEX";
    gblnAllowValidate = false;
    glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
}

void TstAbgResult::cleanup()
{
    qui::resetWindows();
    QCOMPARE(qui::ModalScript::pending(), 0);
}

void TstAbgResult::fill(ResultForm* w, const QString& tag)
{
    for (int i = 0; i < w->txtEntry.size(); ++i)
        w->txtEntry[i]->setText(QString("%1v%2").arg(tag).arg(i));
    w->txtSample->setText(tag + "S");
    w->txtAccession->setText(tag + "A");
    w->txtSampleType->setText(tag + "ARTERIAL");
    w->txtTemp->setText(tag + "37");
    w->txtResult19->setText(tag + "21%");
    w->txtResult->setPlainText(tag + "NORMAL ABG");
}

// The statement after its first argument "1": request, sample, accession, the two times, sample type,
// temperature, boxes 0-3, two empty, boxes 4-8, seven empty, interpretation, FIO2; the header's result
// text stays empty; the boxes are read back from Result1-4 and Result7-11.
void TstAbgResult::valuesArguments()
{
    const results::ResultLayout& l = results::arterialLayout();
    QCOMPARE(l.boxes.size(), 9);
    results::ResultInput in;
    in.requestNum = "R1";
    for (int i = 0; i < 9; ++i)
        in.values << QString(" b%1 ").arg(i);
    in.sample = "S";
    in.accession = "A";
    in.timeAnalysis = "3/5/2026 9:15:00 AM";
    in.timeDrawn = "3/5/2026 9:00:00 AM";
    in.sampleType = "T";
    in.temperature = "37";
    in.fio2 = "21";
    in.interpretation = "it's fine";
    in.pulmonologistCode = "P1";
    in.user = "U1";
    const QStringList a = results::valuesArguments(l, in);
    QCOMPARE(a.size() + 1, 28);
    QStringList expected{"R1",
                         "S",
                         "A",
                         "3/5/2026 9:15:00 AM",
                         "3/5/2026 9:00:00 AM",
                         "T",
                         "37",
                         " b0 ",
                         " b1 ",
                         " b2 ",
                         " b3 ",
                         "",
                         "",
                         " b4 ",
                         " b5 ",
                         " b6 ",
                         " b7 ",
                         " b8 "};
    expected << QStringList(7, QString("")) << "it's fine"
             << "21";
    QCOMPARE(a, expected);
    QCOMPARE(results::headerResultText(l, in), QString(""));
    QStringList columns;
    for (int i = 0; i < 9; ++i)
        columns << results::valueColumn(l, i);
    QCOMPARE(columns,
             (QStringList{"Result1", "Result2", "Result3", "Result4", "Result7", "Result8", "Result9", "Result10", "Result11"}));
}

// A new result: the window shows the login's name, hides the pulmonologist and boxes 4, 6, 8; "&Save"
// stores it, moves the statuses and stays open; "P&rint / Save" saves again with save mode "1",
// prints the four-parameter form and closes after the viewer.
void TstAbgResult::saveStaysOpenThenPrintSaveCloses()
{
    const QString request = newRequest();
    QString printed, viewerCaption;
    qui::ModalScript::on<frmReportViewer>([&](frmReportViewer* v) {
        printed = v->report()->toText();
        viewerCaption = v->windowTitle();
    });
    bool openAfterSave = false, openAfterPrint = true;
    openResult(request, false, [&](ResultForm* w) {
        QCOMPARE(w->windowTitle(), QString("Pulmonary Result"));
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(w->sstbResultEntry->tabText(0), QString("Profile"));
        QCOMPARE(w->sstbResultEntry->tabText(1), QString("Interpretation"));
        QVERIFY(w->sstbResultEntry->isTabEnabled(1));
        QCOMPARE(w->txtResult->objectName(), QString("txtInterpretation"));
        QCOMPARE(w->txtEntry[5]->objectName(), QString("txtResult_5"));
        for (int i = 0; i < 9; ++i)
            QCOMPARE(w->txtEntry[i]->isVisibleTo(w), i != 4 && i != 6 && i != 8);
        QVERIFY(!w->txtPulmonologist->isVisibleTo(w) && !w->cmdPulmonologist->isVisibleTo(w));
        QCOMPARE(w->cmdPrint->text(), QString("P&rint / Save"));
        QCOMPARE(w->cmdSave->text(), QString("&Save"));
        QCOMPARE(w->cmdCancel->objectName(), QString("cmdClose"));
        QCOMPARE(w->txtUserName->text(), gobjCurrentUser->employeename());
        // Both pickers start at the server's clock.
        QVERIFY(qAbs(w->txtTimeAnalysis->dateTime().secsTo(db().now())) < 120);
        QVERIFY(qAbs(w->txtTimeDrawn->dateTime().secsTo(db().now())) < 120);
        QVERIFY(!w->IsSaved);
        fill(w, "");
        w->txtEntry[0]->setText("7.41");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        openAfterSave = w->isVisible();
        QVERIFY(w->IsSaved);
        QVERIFY(!w->IsDirty);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        openAfterPrint = w->isVisible();
    });
    QVERIFY(openAfterSave);
    QVERIFY(!openAfterPrint);
    QCOMPARE(qui::MsgScript::texts(), (QStringList{"Data Successfully Saved!", "Data Successfully Saved!"}));
    for (const qui::ShownMessage& m : qui::MsgScript::shown())
        QCOMPARE(m.title + "/" + QString::number(m.buttons), QString("Message/%1").arg(qui::vbOKOnly));
    // Save modes 0 then 1; both values statements begin with "1"; the header's result text is empty
    // and its user is the one logged in.
    QCOMPARE(m_header.size(), 2);
    QCOMPARE(m_header[0][0] + m_header[1][0], QString("01"));
    QCOMPARE(m_header[0][10] + m_header[1][10], QString(""));
    QCOMPARE(m_header[1][8], QString("1002"));
    QCOMPARE(m_values.size(), 2);
    QCOMPARE(m_values[0][0] + m_values[1][0], QString("11"));
    QCOMPARE(m_values[0].size(), 28);
    // Stored where the window reads it back; the arguments always empty stay empty.
    const qdb::RecordSet r = db().query("SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
    QCOMPARE(r.text(0, "Result1"), QString("7.41"));
    QCOMPARE(r.text(0, "Result9"), QString("v6"));
    QCOMPARE(r.text(0, "Result11"), QString("v8"));
    QCOMPARE(r.text(0, "SampleType"), QString("ARTERIAL"));
    QCOMPARE(r.text(0, "Result19"), QString("21%"));
    QCOMPARE(r.text(0, "Interpretation"), QString("NORMAL ABG"));
    QCOMPARE(r.text(0, "Layout"), QString("frmABGResult"));
    for (const char* empty : {"Result5", "Result6", "Result12", "Result18", "pulmonologist"})
        QCOMPARE(QString(empty) + "=" + r.text(0, empty), QString(empty) + "=");
    QCOMPARE(text("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request}), QString("W"));
    QCOMPARE(text("SELECT RecordStatus || '/' || resultby FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}),
             QString("W/1002"));
    // The form: caption, values, the printed name in capitals.
    QCOMPARE(viewerCaption, QString("ABG Analysis"));
    QVERIFY2(printed.contains("7.41") && printed.contains("ARTERIAL") && printed.contains("NORMAL ABG") &&
                 printed.contains("ABG ANALYSIS") && printed.contains(gobjCurrentUser->employeename().toUpper()),
             qPrintable(printed));
    QVERIFY2(trail().endsWith("Open Result Entry Form; Click Save; Click Save and Print; "), qPrintable(trail()));
    // The blood gas report of the period finds the values by this layout's labels.
    const QDate today = qdt::parse(r.text(0, "resultdate")).date();
    const qdb::RecordSet gas =
        db().call("CLINICAL_AREA..rpt_ABGMonthlyReport", {today.toString("MM/dd/yyyy"), today.addDays(1).toString("MM/dd/yyyy")});
    QStringList found;
    for (int i = 0; i < gas.rowCount(); ++i)
        if (gas.text(i, "pH") == "7.41")
            found << QStringList{gas.text(i, "pCO2"), gas.text(i, "pO2"), gas.text(i, "HCO3"), gas.text(i, "BE"),
                                 gas.text(i, "O2Sat")}
                         .join(",");
    QCOMPARE(found, QStringList{"v1,v2,v7,v5,v3"});
}

// A saved result without a doctor, opened after one with a doctor: every box comes back (the hidden
// ones and both times included), a stored time that does not read shows the result date, and a save
// without a change sends back what was loaded, with an empty doctor code, moves no status and leaves
// the columns it always sends empty as another layout left them.
void TstAbgResult::savedResultComesBackAndSavesWhatWasLoaded()
{
    const QString doctor = text("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY 1 LIMIT 1");
    const QString withDoctor = newRequest(doctor), without = newRequest();
    const QDateTime analysed(QDate(2026, 3, 4), QTime(22, 45, 10)), drawn(QDate(2026, 3, 4), QTime(22, 30));
    for (const QString& request : {withDoctor, without})
        openResult(request, false, [&](ResultForm* w) {
            fill(w, request == withDoctor ? "d" : "");
            w->txtTimeAnalysis->setDateTime(analysed);
            w->txtTimeDrawn->setDateTime(drawn);
            QTest::mouseClick(w->cmdSave, Qt::LeftButton);
            w->close();
        });
    QCOMPARE(text("SELECT TimeAnalysis || '/' || TimeDrawn FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {without}),
             QString("2026-03-04 22:45:10/2026-03-04 22:30:00"));
    const QStringList firstValues = m_values.last();
    m_header.clear();
    m_values.clear();
    // The log book row set back, to tell a status step that should not run.
    db().exec("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X', resultby = NULL WHERE RequestNum = ?", {without});
    // What another layout stored in the columns this window always sends empty stays.
    db().exec("UPDATE CLINICAL_AREA..tbPulmoResult SET Result5 = 'other', Result12 = 'other' WHERE RequestNum = ?", {without});
    openResult(withDoctor, true, [&](ResultForm* w) {
        QCOMPARE(w->DoctorCode, doctor);
        w->close();
    });
    openResult(without, true, [&](ResultForm* w) {
        QCOMPARE(w->txtTimeAnalysis->dateTime(), analysed);
        QCOMPARE(w->txtTimeDrawn->dateTime(), drawn);
        QCOMPARE(w->txtEntry[4]->text(), QString("v4"));
        QCOMPARE(w->txtEntry[8]->text(), QString("v8"));
        QCOMPARE(w->txtSample->text(), QString("S"));
        QCOMPARE(w->txtResult19->text(), QString("21%"));
        QCOMPARE(w->txtResult->toPlainText(), QString("NORMAL ABG"));
        QVERIFY(w->DoctorCode.isEmpty());
        QVERIFY(!w->IsDirty);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QVERIFY(w->isVisible());
        w->close();
    });
    QCOMPARE(m_values.size(), 1);
    QCOMPARE(m_values[0], firstValues);
    QCOMPARE(m_header[0][0], QString("1"));
    QCOMPARE(m_header[0][9], QString(""));
    QCOMPARE(text("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {without}), QString("W"));
    QCOMPARE(text("SELECT RecordStatus || coalesce(resultby, '') FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {without}),
             QString("X"));
    QCOMPARE(text("SELECT Result5 || '/' || Result12 FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {without}),
             QString("other/other"));
    // Times never stored, or stored unreadable, show the result date.
    db().exec("UPDATE CLINICAL_AREA..tbPulmoResult SET TimeAnalysis = 'garbled', TimeDrawn = NULL WHERE RequestNum = ?",
              {without});
    const QDateTime resultDate =
        qdt::parse(text("SELECT resultdate FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {without}));
    QVERIFY(resultDate.isValid());
    openResult(without, true, [&](ResultForm* w) {
        QCOMPARE(w->txtTimeAnalysis->dateTime(), resultDate);
        QCOMPARE(w->txtTimeDrawn->dateTime(), resultDate);
        w->close();
    });
    // Closing after typing asks nothing and writes no exit text.
    QVERIFY(qui::MsgScript::texts().count("Data Successfully Saved!") == 3);
    QVERIFY(!trail().contains("Exit Result Entry Form; "));
    QVERIFY(!trail().contains("Click Cancel; "));
}

// Co-signing on. Left with Esc: nothing written, no message, "Click Save and Print; " still written,
// nothing printed, the window open with its input. Given: the header and the log book carry the
// co-signer, the form prints the co-signer's name in capitals, txtUserName keeps the login's name,
// and "&Cancel" closes without a trail text.
void TstAbgResult::coSignerLeftThenGiven()
{
    gblnAllowValidate = true;
    const QString request = newRequest();
    QStringList printed;
    qui::ModalScript::on<frmReportViewer>([&](frmReportViewer* v) { printed << v->report()->toText(); });
    openResult(request, false, [&](ResultForm* w) {
        fill(w, "");
        qui::ModalScript::once<frmTransaction_UserValidation>([](frmTransaction_UserValidation* d) { d->reject(); });
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QVERIFY(!w->IsSaved);
        QCOMPARE(w->txtSample->text(), QString("S"));
        QVERIFY(qui::MsgScript::texts().isEmpty());
        QVERIFY(printed.isEmpty());
        QCOMPARE(text("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}), QString("0"));
        QCOMPARE(text("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request}), QString("X"));
        QVERIFY(trail().endsWith("Click Save and Print; "));
        const auto coSign = [](frmTransaction_UserValidation* d) {
            QTest::keyClicks(d->txtUserID, "1003");
            QTest::keyClick(d->txtUserID, Qt::Key_Return);
            QTest::keyClicks(d->txtAccessCode, "therapy1003");
            QTest::keyClick(d->txtAccessCode, Qt::Key_Return);
        };
        qui::ModalScript::once<frmTransaction_UserValidation>(coSign);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QVERIFY(w->IsSaved && w->isVisible());
        qui::ModalScript::once<frmTransaction_UserValidation>(coSign);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        QCOMPARE(w->txtUserName->text(), gobjCurrentUser->employeename());
    });
    gblnAllowValidate = false;
    QCOMPARE(m_header.size(), 2);
    QCOMPARE(m_header[0][8] + "/" + m_header[1][8], QString("1003/1003"));
    QCOMPARE(text("SELECT UserID FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}), QString("1003"));
    QCOMPARE(text("SELECT resultby FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {request}), QString("1003"));
    QCOMPARE(printed.size(), 1);
    QVERIFY2(printed[0].contains("CUNANAN, JOEL PANGAN") && !printed[0].contains("Cunanan"), qPrintable(printed[0]));
    // "&Cancel" writes nothing to the trail.
    openResult(request, true, [&](ResultForm* w) {
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QVERIFY2(trail().endsWith("Open Result Entry Form; "), qPrintable(trail()));
}

// Enter moves on from the value boxes and the sample type only; a typed apostrophe becomes a
// backquote.
void TstAbgResult::enterMovesOnlyFromValuesAndSampleType()
{
    const QString request = newRequest();
    openResult(request, false, [&](ResultForm* w) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const struct {
            QWidget* from;
            QWidget* to;
        } moves[] = {{w->txtSampleType, w->txtTemp}, {w->txtEntry[0], w->txtEntry[1]}, {w->txtEntry[3], w->txtEntry[5]},
                     {w->txtSample, w->txtSample},   {w->txtTemp, w->txtTemp},         {w->txtResult19, w->txtResult19}};
        for (const auto& m : moves) {
            m.from->setFocus();
            QTest::keyClick(m.from, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), m.to->objectName());
        }
        QTest::keyClicks(w->txtSample, "O'B");
        QCOMPARE(w->txtSample->text(), QString("O`B"));
        w->close();
    });
}

QTEST_MAIN(TstAbgResult)
#include "tst_abgresult.moc"
