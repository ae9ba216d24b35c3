// The demo hospital's results of every layout: each opens through the inquiry's dispatch (or, for
// the windows nothing opens, directly) in the window that saved it and shows its values; the
// arterial blood gas results read back by name; the cancelled demo result is audited and back in "X";
// JAT's "O2 Supplementation" is printed with its label, and the other layouts print as before.
#include "support/results/ResultWindowFixture.h"
#include "platform/db/DateText.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "results/Dispatch.h"
#include "results/ResultCancel.h"
#include "results/ResultLayout.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace modGlobals;

class TstResultDemo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void demoResultOpensInItsWindow_data();
    void demoResultOpensInItsWindow();
    void arterialBloodGasReadsBackByName();
    void cancelledDemoResultIsAudited();
    void printedLabels_data();
    void printedLabels();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // The first demo request whose result the window saved.
    QString demoRequest(const QString& window)
    {
        return db()
            .scalar("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoResult WHERE Layout = ? ORDER BY RequestNum LIMIT 1", {window})
            .toString();
    }
};

void TstResultDemo::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    resultfixture::setUp();
    resultfixture::registerWindowsNothingOpens();
}

void TstResultDemo::cleanupTestCase()
{
    gobjReport.reset();
    resultfixture::tearDown();
    m_t.reset();
}

void TstResultDemo::init()
{
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    gstrClientName = "";
}

void TstResultDemo::cleanup()
{
    qui::resetWindows();
    QCOMPARE(qui::ModalScript::pending(), 0);
}

// Each layout's demo result, opened as the inquiry opens it under the client code that has the window
// (BEZ and JAT, which nothing opens, directly): every box shows its stored value, the interpretation
// and the pulmonologist come back, and the layout's own fields too (the peak flow window: its height
// and trials); saved again untouched, the window stores exactly what the demo stored.
void TstResultDemo::demoResultOpensInItsWindow_data()
{
    QTest::addColumn<QString>("client"); // "-" : a window nothing opens, opened directly
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("after"); // windows the dispatch opens after it
    QTest::newRow("GAV") << "GAV" << "frmResultVer1" << QStringList{};
    QTest::newRow("VOKA") << "VOKA" << "frmResult_VOKA" << QStringList{"frmResultVer3"};
    QTest::newRow("NEXOW") << "NEXOW" << "frmResultVer2" << QStringList{};
    QTest::newRow("TRAVO") << "TRAVO" << "frmResult" << QStringList{};
    QTest::newRow("TRAVO peak flow") << "TRAVO" << "frmResultPeak" << QStringList{};
    QTest::newRow("GOLNEX") << "GOLNEX" << "frmABGResult" << QStringList{"frmResultVer3"};
    QTest::newRow("BEZ") << "-" << "frmResult_BEZ" << QStringList{};
    QTest::newRow("JAT") << "-" << "frmResult_JAT" << QStringList{};
    QTest::newRow("default") << "" << "frmResultVer3" << QStringList{};
}

void TstResultDemo::demoResultOpensInItsWindow()
{
    QFETCH(QString, client);
    QFETCH(QString, window);
    QFETCH(QStringList, after);
    const QString request = demoRequest(window);
    QVERIFY2(!request.isEmpty(), qPrintable(window));
    const qdb::RecordSet stored = db().call("CLINICAL_AREA..sp_PulmoRetrieveResults", {request});
    QCOMPARE(stored.rowCount(), 1);
    QStringList opened;
    const auto check = [&](ResultForm* w) {
        opened << window;
        QCOMPARE(w->txtRequestNum->text(), request);
        QVERIFY(!w->txtExamName->text().isEmpty());
        if (w->txtHeight) { // the peak flow values
            const qdb::RecordSet p = db().query(
                "SELECT Height, trial1, trial2, trial3 FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
            QVERIFY(!p.text(0, "Height").isEmpty());
            QCOMPARE(w->txtHeight->text(), p.text(0, "Height"));
            for (int k = 0; k < 3; ++k)
                QCOMPARE(w->txtTrials[k]->text(), p.text(0, k + 1));
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
            return;
        }
        int filled = 0;
        for (int i = 0; i < w->txtEntry.size(); ++i) {
            const int column = w->layout().boxes[i].column ? w->layout().boxes[i].column : i + 1;
            QCOMPARE(w->txtEntry[i]->text(), stored.text(0, QString("Result%1").arg(column)));
            filled += !w->txtEntry[i]->text().isEmpty();
        }
        QVERIFY(filled >= 6);
        // The values stand in their boxes: the one labelled pH holds a pH.
        int pH = -1;
        for (int i = 0; i < w->layout().boxes.size(); ++i)
            if (w->layout().boxes[i].label.compare("pH", Qt::CaseInsensitive) == 0)
                pH = i;
        QVERIFY(pH >= 0);
        QVERIFY2(w->txtEntry[pH]->text().startsWith("7."), qPrintable(w->txtEntry[pH]->text()));
        QCOMPARE(w->txtResult->toPlainText(), stored.text(0, "Interpretation"));
        QVERIFY(!w->txtResult->toPlainText().isEmpty());
        if (window == "frmABGResult") { // the named boxes, read back by name
            QCOMPARE(w->txtSample->text(), stored.text(0, "SampleNum"));
            QCOMPARE(w->txtAccession->text(), stored.text(0, "AccessionNum"));
            QCOMPARE(w->txtSampleType->text(), stored.text(0, "SampleType"));
            QCOMPARE(w->txtTemp->text(), stored.text(0, "Temperature"));
            QCOMPARE(w->txtResult19->text(), stored.text(0, "Result19"));
            QCOMPARE(w->txtTimeAnalysis->dateTime(), qdt::parse(stored.text(0, "TimeAnalysis")));
            QCOMPARE(w->txtTimeDrawn->dateTime(), qdt::parse(stored.text(0, "TimeDrawn")));
        } else if (window != "frmResultVer3") // the demo's reading pulmonologist
            QVERIFY2(w->txtPulmonologist->text().contains("IGNACIO"), qPrintable(w->txtPulmonologist->text()));
        if (w->txtTimeCollect)
            QCOMPARE(w->txtTimeCollect->dateTime(), qdt::parse(stored.text(0, "TimeCollect")));
        if (w->txtDiagnosis)
            QCOMPARE(w->txtDiagnosis->text(), QString("PNEUMONIA"));
        for (int k = 0; k < w->chkABG.size(); ++k)
            QCOMPARE(w->chkABG[k]->isChecked(), results::loadFlags(stored.text(0, window == "frmResultVer2" ? "ABG" : "Interpret"),
                                                                   int(w->chkABG.size()))[k]);
        // Saved again untouched, the window stores what the demo stored: the demo wrote its values as
        // this window's save writes them.
        const QStringList kept{"SampleNum", "AccessionNum", "TimeAnalysis", "TimeDrawn", "SampleType", "Temperature", "Result1",  "Result2",  "Result3",  "Result4",  "Result5",  "Result6",   "Result7",
                               "Result8",  "Result9",  "Result10", "Result11", "Result12", "Result13",  "Result14",
                               "Result15", "Result16", "Result17", "Result18", "Result19", "Interpretation",
                               "Interpret", "ABG",     "Diagnosis", "CaseNum", "TimeCollect", "pulmonologist", "Layout"};
        const QString columns = kept.join(", ");
        const auto row = [&] {
            const qdb::RecordSet r =
                db().query("SELECT " + columns + " FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
            QStringList out;
            for (int c = 0; c < kept.size(); ++c)
                out << kept[c] + "=" + r.text(0, c);
            return out;
        };
        const QStringList before = row();
        QVERIFY(w->SaveResult());
        QCOMPARE(row(), before);
        w->close();
    };
    for (const QString& next : after)
        qui::ModalScript::once(next, [&, next](QWidget* w) {
            opened << next;
            if (static_cast<ResultForm*>(w)->IsDirty)
                qui::MsgScript::push(qui::vbYes);
            w->close();
        });
    if (client == "-") {
        resultfixture::openResult(db(), window, request, true, check);
    } else {
        qui::ModalScript::once(window, [&](QWidget* w) { check(static_cast<ResultForm*>(w)); });
        results::OpenResultForm(db(), client, results::DispatchSource::Inquiry, request, true);
    }
    QCOMPARE(opened, QStringList{window} + after);
    QVERIFY2(!qui::MsgScript::texts().join('|').contains("No "), qPrintable(qui::MsgScript::texts().join('|')));
}

// GOLNEX's results, stored by the 28-argument values statement: the hidden boxes 4, 6 and 8 (Result8,
// Result10, Result11) hold values, the always-empty arguments stay empty, the sample was drawn before
// its analysis, the header names the saving user and the log book lists the request as resulted.
void TstResultDemo::arterialBloodGasReadsBackByName()
{
    const QString request = demoRequest("frmABGResult");
    QVERIFY(!request.isEmpty());
    const qdb::RecordSet r = db().call("CLINICAL_AREA..sp_PulmoRetrieveResults", {request});
    const QDateTime analysed = qdt::parse(r.text(0, "TimeAnalysis")), drawn = qdt::parse(r.text(0, "TimeDrawn"));
    QVERIFY(analysed.isValid() && drawn.isValid() && drawn < analysed);
    for (const char* c : {"Result8", "Result10", "Result11", "Result19", "Interpretation"})
        QVERIFY2(!r.text(0, c).isEmpty(), c);
    for (const char* c : {"Result5", "Result6", "Result12", "Result18"})
        QVERIFY2(r.text(0, c).isEmpty(), c);
    const qdb::RecordSet h = db().call("CLINICAL_AREA..sp_pulmosearchresult", {request});
    QVERIFY(!h.text(0, "UserID").isEmpty());
    QCOMPARE(db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoLogBook WHERE RequestNum = ?", {request}).toString(),
             QString("W"));
}

// The cancelled demo result: its audit row keeps the deleted result whole, the request waits in "X",
// and the cancellation finds nothing more to take back.
void TstResultDemo::cancelledDemoResultIsAudited()
{
    const qdb::RecordSet a = db().query("SELECT RequestNum, PatientName, ReasonOfCancellation, CancelledResult, CancelledDate "
                                        "FROM CLINICAL_AREA..tbPulmoCancelledResults");
    QCOMPARE(a.rowCount(), 1);
    const QString request = a.text(0, "RequestNum");
    QVERIFY(!a.text(0, "PatientName").isEmpty() && !a.text(0, "ReasonOfCancellation").isEmpty());
    QVERIFY(qdt::parse(a.text(0, "CancelledDate")).isValid());
    const QJsonObject copy = QJsonDocument::fromJson(a.text(0, "CancelledResult").toUtf8()).object();
    QCOMPARE(copy.value("RequestNum").toString(), request);
    QVERIFY(!copy.value("Result11").toString().isEmpty());
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toInt(), 0);
    QCOMPARE(db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request}).toString(),
             QString("X"));
    QVERIFY(!results::retrieveForCancel(db(), request));
}

// The result slip of each fifteen-value layout prints its labelled boxes: JAT's box 14 with its
// label, the other layouts as before (no JAT label, their own last box).
void TstResultDemo::printedLabels_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    QTest::newRow("JAT") << "frmResult_JAT" << QStringList{"O2 Supplementation", "NASAL CANNULA 2 LPM", "T.V.", "O2 Sat."}
                         << QStringList{};
    QTest::newRow("GAV") << "frmResultVer1" << QStringList{"Ventilator Set-Up", "ROOM AIR"}
                         << QStringList{"O2 Supplementation"};
    QTest::newRow("VOKA") << "frmResult_VOKA" << QStringList{"Site", "R RADIAL"} << QStringList{"O2 Supplementation"};
    QTest::newRow("BEZ") << "frmResult_BEZ" << QStringList{"pO2 (a/A)"} << QStringList{"O2 Supplementation"};
}

void TstResultDemo::printedLabels()
{
    QFETCH(QString, window);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    const QString request = demoRequest(window);
    modMain::OpenReport(modMain::ReportPath("Pulmo_PrintResult.rpt"), "CLINICAL_AREA", {request, gstrCompany, gstrAddress});
    QVERIFY(gobjReport);
    const QString text = gobjReport->toText();
    for (const QString& p : printed)
        QVERIFY2(text.contains(p), qPrintable(p + " missing from\n" + text));
    for (const QString& p : notPrinted)
        QVERIFY2(!text.contains(p), qPrintable(p + " printed in\n" + text));
    // One line per label of the layout, in box order: the JAT slip ends with box 14.
    const int rows = db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResultLabel WHERE Layout = ? AND Kind = 'V'", {window})
                         .toInt();
    QCOMPARE(rows, window == "frmResult_JAT" ? 11 : window == "frmResult_BEZ" ? 11 : 15);
}

QTEST_MAIN(TstResultDemo)
#include "tst_resultdemo.moc"
