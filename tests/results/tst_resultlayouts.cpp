// One result row, two windows: at VOKA, GOLNEX and GOLVEX the client's own window and then the default
// window open on the same request, each with its own boxes. A window opened on a result another window
// saved shows none of its values, asks before a save replaces it (naming the window it was saved in),
// and never prints it on its own form; a result of its own, or one an earlier version saved without a
// window's name, loads and saves as before.
#include "support/results/ResultWindowFixture.h"
#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"
#include "results/Dispatch.h"
#include "results/ResultForm.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace modGlobals;

class TstResultLayouts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void otherWindowsResultOpensEmpty_data();
    void otherWindowsResultOpensEmpty();
    void replacingItIsAskedByName_data();
    void replacingItIsAskedByName();
    void ownOrUnnamedResultLoads_data();
    void ownOrUnnamedResultLoads();
    void otherWindowsResultPrintsNothing_data();
    void otherWindowsResultPrintsNothing();
    void unnamedResultPrintsUnderThePrintingWindowsLabels_data();
    void unnamedResultPrintsUnderThePrintingWindowsLabels();
    void emptyWindowSaysWhereTheResultIs_data();
    void emptyWindowSaysWhereTheResultIs();
    void noteGoesOnceThisWindowReplacedTheResult();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    QString newRequest()
    {
        const QString number = QString::number(m_next++);
        resultfixture::addChargedRequest(db(), number, "A");
        return number;
    }
    // The whole stored result of the request, column by column.
    QStringList stored(const QString& request)
    {
        const qdb::RecordSet r = db().query("SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
        QStringList out;
        for (int c = 0; c < r.columnCount() && r.rowCount() == 1; ++c)
            out << r.columnName(c) + "=" + r.text(0, c);
        return out;
    }
    // Result Entry at `client`: the client's own window keys its result and saves it; `second` then
    // acts on the default window the dispatch opens after it.
    void keyInClientWindow(const QString& client, const QString& request, const std::function<void(ResultForm*)>& second);
    // The client's window saves its result; then `second` acts on the default window, reached by the
    // same Result Entry (`inquiry` false) or by a Result Inquiry afterwards.
    void reachDefaultWindow(const QString& client, const QString& request, bool inquiry,
                            const std::function<void(ResultForm*)>& second);
    // A request resulted in `window` (its blood gas values and interpretation).
    QString resultSavedIn(const QString& window)
    {
        const QString request = newRequest();
        db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, IdNum, ItemID, PatientType, transdate, "
                  "resultdate, Result1, Interpretation, Layout) "
                  "SELECT RequestNum, HospNum, IDNum, ItemID, PatientType, transdate, '2026-03-05 10:00:00', '7.41', 'MILD', ? "
                  "FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
                  {window, request});
        db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?", {request});
        return request;
    }
    int m_next = 960001;
};

namespace {

// The client's window of each client kind, and what a user knows it by: its caption and the labels it
// starts with.
QString clientWindow(const QString& client) { return client == "VOKA" ? "frmResult_VOKA" : "frmABGResult"; }
QStringList knownBy(const QString& client)
{
    return client == "VOKA" ? QStringList{"\"Result Entry\"", "pH, PCO2"} : QStringList{"\"Pulmonary Result\"", "Sample #"};
}

// A technician's result in the client's window: blood gas values in its own boxes.
void keyIn(ResultForm* w)
{
    const QStringList values{"7.39", "38", "95", "98", "0.6", "0.4", "24.8", "24.9", "26.1",
                             "37.9 C TYMPANIC", "13.1", "28%", "20", "R RADIAL", "SITE"};
    for (int i = 0; i < w->txtEntry.size(); ++i)
        w->txtEntry[i]->setText(values.value(i));
    w->txtResult->setPlainText("NORMAL ACID-BASE BALANCE");
    if (w->txtSample) {
        w->txtSample->setText("S-1");
        w->txtAccession->setText("A-1");
        w->txtTemp->setText("37.9 C TYMPANIC");
        w->txtResult19->setText("21%");
    }
    w->txtPulmonologist->setText("IGNACIO"); // the fifteen-value windows ask for one
}

// A window as for a new result of its own: the patient and request header, nothing of the result's
// values.
void expectOnlyTheHeader(ResultForm* w, const QString& request)
{
    QCOMPARE(w->txtRequestNum->text(), request);
    QVERIFY(!w->txtLname->text().isEmpty());
    QVERIFY(!w->txtExamName->text().isEmpty());
    QVERIFY(!w->txtTransDate->text().isEmpty());
    QVERIFY(!w->txtResultDate->text().isEmpty());
    for (int i = 0; i < w->txtEntry.size(); ++i)
        QVERIFY2(w->txtEntry[i]->text().isEmpty(), qPrintable(QString("box %1: %2").arg(i).arg(w->txtEntry[i]->text())));
    for (int k = 0; k < w->chkABG.size(); ++k)
        QVERIFY2(!w->chkABG[k]->isChecked(), qPrintable(w->chkABG[k]->text()));
    QVERIFY(w->txtResult->toPlainText().isEmpty());
    if (w->txtCaseNum)
        QVERIFY(w->txtCaseNum->text().isEmpty());
    QVERIFY(w->txtPulmonologist->text().isEmpty());
    QVERIFY(w->PulmonologistCode.isEmpty());
    QVERIFY(!w->IsDirty);
}

} // namespace

void TstResultLayouts::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    resultfixture::setUp();
    resultfixture::registerWindowsNothingOpens();
}

void TstResultLayouts::cleanupTestCase()
{
    gobjReport.reset();
    resultfixture::tearDown();
    m_t.reset();
}

void TstResultLayouts::init()
{
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    gblnAllowValidate = false;
    glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
}

void TstResultLayouts::cleanup()
{
    qui::resetWindows();
    QCOMPARE(qui::ModalScript::pending(), 0);
}

void TstResultLayouts::keyInClientWindow(const QString& client, const QString& request,
                                         const std::function<void(ResultForm*)>& second)
{
    gstrClientName = client;
    qui::ModalScript::once(clientWindow(client), [&](QWidget* win) {
        auto* w = static_cast<ResultForm*>(win);
        keyIn(w);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QVERIFY(w->IsSaved);
        w->close();
    });
    qui::ModalScript::once("frmResultVer3", [&](QWidget* w) {
        QCOMPARE(db().scalar("SELECT Layout FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request}).toString(),
                 clientWindow(client));
        second(static_cast<ResultForm*>(w));
    });
    results::OpenResultForm(db(), client, results::DispatchSource::Worklist, request, false);
    QCOMPARE(qui::ModalScript::pending(), 0);
}

void TstResultLayouts::reachDefaultWindow(const QString& client, const QString& request, bool inquiry,
                                          const std::function<void(ResultForm*)>& second)
{
    if (!inquiry) {
        keyInClientWindow(client, request, second);
        return;
    }
    keyInClientWindow(client, request, [](ResultForm* w) { w->close(); });
    qui::ModalScript::once(clientWindow(client), [](QWidget* w) { w->close(); });
    qui::ModalScript::once("frmResultVer3", [&](QWidget* w) { second(static_cast<ResultForm*>(w)); });
    results::OpenResultForm(db(), client, results::DispatchSource::Inquiry, request, true);
}

void TstResultLayouts::otherWindowsResultOpensEmpty_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("defaultSaves"); // the default window saves the result, not the client's own
    QTest::newRow("GOLNEX, arterial then default") << "GOLNEX" << false;
    QTest::newRow("VOKA, fifteen values then default") << "VOKA" << false;
    QTest::newRow("VOKA, default then fifteen values") << "VOKA" << true;
}

// Result Inquiry on a result one window of the client's pair saved at Result Entry (the other closed
// untouched): that window shows it, the other opens with the patient and the request only, as for a
// new result of its own.
void TstResultLayouts::otherWindowsResultOpensEmpty()
{
    QFETCH(QString, client);
    QFETCH(bool, defaultSaves);
    const QString request = newRequest();
    const QString saver = defaultSaves ? "frmResultVer3" : clientWindow(client);
    const QStringList pair{clientWindow(client), "frmResultVer3"};
    gstrClientName = client;
    for (const QString& window : pair)
        qui::ModalScript::once(window, [&, window](QWidget* win) {
            auto* w = static_cast<ResultForm*>(win);
            if (window == saver) {
                keyIn(w);
                QVERIFY(w->SaveResult());
            }
            w->close();
        });
    results::OpenResultForm(db(), client, results::DispatchSource::Worklist, request, false);
    QCOMPARE(qui::ModalScript::pending(), 0);
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    for (const QString& window : pair)
        qui::ModalScript::once(window, [&, window](QWidget* win) {
            auto* w = static_cast<ResultForm*>(win);
            QVERIFY(w->ShowRecord);
            if (window == saver) {
                QCOMPARE(w->txtEntry[0]->text(), QString("7.39"));
                QCOMPARE(w->txtResult->toPlainText(), QString("NORMAL ACID-BASE BALANCE"));
                if (w->IsDirty && w->layout().askOnExitWhenDirty) // a saved interpretation: asked before closing
                    qui::MsgScript::push(qui::vbYes);
            } else {
                expectOnlyTheHeader(w, request);
            }
            w->close();
        });
    results::OpenResultForm(db(), client, results::DispatchSource::Inquiry, request, true);
    QCOMPARE(qui::ModalScript::shownClasses(), pair);
    QStringList told = qui::MsgScript::texts();
    told.removeAll("Are you sure you want to exit without saving?");
    QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
}

void TstResultLayouts::replacingItIsAskedByName_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("inquiry"); // the default window from Result Inquiry (ShowRecord True), else next in the chain
    QTest::newRow("GOLNEX, in the chain") << "GOLNEX" << false;
    QTest::newRow("GOLNEX, from the inquiry") << "GOLNEX" << true;
    QTest::newRow("VOKA, in the chain") << "VOKA" << false;
    QTest::newRow("VOKA, from the inquiry") << "VOKA" << true;
}

// A save of the default window over the client window's result asks first, naming that window, No
// the default: No writes nothing and keeps what was typed; Yes saves it as the default window's.
void TstResultLayouts::replacingItIsAskedByName()
{
    QFETCH(QString, client);
    QFETCH(bool, inquiry);
    const QString request = newRequest();
    QStringList before;
    const auto secondWindow = [&](ResultForm* w) {
        QVERIFY(qui::MsgScript::texts().contains("Data Successfully Saved!")); // the client window's save
        qui::MsgScript::reset();
        before = stored(request);
        w->txtEntry[10]->setText("7.40");
        w->chkABG[1]->setChecked(true);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton); // no answer given: the default button
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtEntry[10]->text(), QString("7.40"));
        QCOMPARE(qui::MsgScript::texts().size(), 1);
        const qui::ShownMessage question = qui::MsgScript::shown()[0];
        for (const QString& name : knownBy(client))
            QVERIFY2(question.text.contains(name), qPrintable(question.text));
        QCOMPARE(question.buttons, int(qui::vbYesNo | qui::vbQuestion | qui::vbDefaultButton2));
        QCOMPARE(question.title, QString("Message"));
        QCOMPARE(question.answer, int(qui::vbNo));
        QCOMPARE(stored(request), before);
        qui::MsgScript::push(qui::vbYes);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(qui::MsgScript::texts().value(2), QString("Data Successfully Saved!"));
    };
    reachDefaultWindow(client, request, inquiry, secondWindow);
    const qdb::RecordSet r =
        db().query("SELECT Layout, Result11, Interpret FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
    QCOMPARE(r.text(0, "Layout"), QString("frmResultVer3"));
    QCOMPARE(r.text(0, "Result11"), QString("7.40"));
    QVERIFY(r.text(0, "Interpret").startsWith("0|1|0|"));
}

void TstResultLayouts::ownOrUnnamedResultLoads_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("layout"); // as stored with the result
    QTest::newRow("default window, its own") << "frmResultVer3" << "frmResultVer3";
    QTest::newRow("default window, an older file's") << "frmResultVer3" << "";
    QTest::newRow("arterial window, its own") << "frmABGResult" << "frmABGResult";
    QTest::newRow("arterial window, an older file's") << "frmABGResult" << "";
}

// A result the window saved itself, or one saved before results were marked with their window, opens
// with its values and is saved again without a question.
void TstResultLayouts::ownOrUnnamedResultLoads()
{
    QFETCH(QString, window);
    QFETCH(QString, layout);
    const QString request = newRequest();
    db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, IdNum, ItemID, PatientType, transdate, resultdate, "
              "Result1, Interpretation, Layout) "
              "SELECT RequestNum, HospNum, IDNum, ItemID, PatientType, transdate, '2026-03-05 10:00:00', '7.41', 'MILD', ? "
              "FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
              {layout, request});
    db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?", {request});
    resultfixture::openResult(db(), window, request, true, [&](ResultForm* w) {
        QCOMPARE(w->txtEntry[0]->text(), QString("7.41"));
        QCOMPARE(w->txtResult->toPlainText(), QString("MILD"));
        w->txtEntry[0]->setText("7.42");
        QVERIFY(w->SaveResult());
        w->close();
    });
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Data Successfully Saved!"});
    QCOMPARE(db().scalar("SELECT Result1 || ' ' || Layout FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request})
                 .toString(),
             "7.42 " + window);
}

void TstResultLayouts::otherWindowsResultPrintsNothing_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("inquiry");
    QTest::addColumn<QString>("button");
    QTest::newRow("GOLNEX, in the chain, Print Only") << "GOLNEX" << false << "cmdPrintOnly";
    QTest::newRow("GOLNEX, from the inquiry, Print Only") << "GOLNEX" << true << "cmdPrintOnly";
    QTest::newRow("GOLNEX, from the inquiry, Save/Print answered No") << "GOLNEX" << true << "cmdPrint";
    QTest::newRow("VOKA, in the chain, Save/Print answered No") << "VOKA" << false << "cmdPrint";
    QTest::newRow("VOKA, from the inquiry, Print Only") << "VOKA" << true << "cmdPrintOnly";
}

// The default window never prints the client window's result on its form: it says so and prints
// nothing, writes nothing, and stays open.
void TstResultLayouts::otherWindowsResultPrintsNothing()
{
    QFETCH(QString, client);
    QFETCH(bool, inquiry);
    QFETCH(QString, button);
    const QString request = newRequest();
    qui::ModalScript::on<frmReportViewer>([](frmReportViewer* v) { v->close(); });
    QStringList before;
    const auto secondWindow = [&](ResultForm* w) {
        qui::MsgScript::reset();
        before = stored(request);
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton); // a question: No, its default
        QVERIFY(w->isVisible());
        const QString told = qui::MsgScript::texts().value(button == "cmdPrint" ? 1 : 0);
        QVERIFY2(told.contains("nothing was printed", Qt::CaseInsensitive), qPrintable(qui::MsgScript::texts().join('\n')));
        for (const QString& name : knownBy(client))
            QVERIFY2(told.contains(name), qPrintable(told));
        QCOMPARE(stored(request), before);
        w->close();
    };
    reachDefaultWindow(client, request, inquiry, secondWindow);
    QVERIFY2(!qui::ModalScript::shownClasses().contains("frmReportViewer"), qPrintable(qui::ModalScript::shownClasses().join(' ')));
    QCOMPARE(db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request}).toString(),
             QString("W"));
}

void TstResultLayouts::unnamedResultPrintsUnderThePrintingWindowsLabels_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("findings"); // the ticked check box the form names ("" : the form has none)
    QTest::newRow("default window, Print Only") << "frmResultVer3" << "Findings: Normal Acid - Base Balance";
    QTest::newRow("TRAVO's window") << "frmResult" << "";
    QTest::newRow("NEXOW's window") << "frmResultVer2" << "Findings: NC";
    QTest::newRow("GAV's window") << "frmResultVer1" << "";
    QTest::newRow("VOKA's window") << "frmResult_VOKA" << "";
    QTest::newRow("BEZ's window") << "frmResult_BEZ" << "";
    QTest::newRow("JAT's window") << "frmResult_JAT" << "";
}

// A result saved before results named their window prints its values under the labels of the window
// that prints it: the default window's "  Print Only", and each other window's form as it opens it.
void TstResultLayouts::unnamedResultPrintsUnderThePrintingWindowsLabels()
{
    QFETCH(QString, window);
    QFETCH(QString, findings);
    const QString request = newRequest();
    const auto value = [](int i) { return QString("v%1").arg(i + 1, 2, 10, QChar('0')); };
    QString sets;
    for (int i = 0; i < 19; ++i)
        sets += QString(", Result%1 = '%2'").arg(i + 1).arg(value(i));
    db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, IdNum, ItemID, PatientType, transdate, resultdate, "
              "Interpret, ABG, Layout) "
              "SELECT RequestNum, HospNum, IDNum, ItemID, PatientType, transdate, '2026-03-05 10:00:00', "
              "?, '0|1|0|0|0|', '' FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
              {"0|1|" + QString("0|").repeated(16), request});
    db().exec("UPDATE CLINICAL_AREA..tbPulmoResult SET " + sets.mid(2) + " WHERE RequestNum = ?", {request});
    db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?", {request});
    QString printed;
    if (window == "frmResultVer3") {
        qui::ModalScript::on<frmReportViewer>([&](frmReportViewer* v) {
            printed = v->report()->toText();
            v->close();
        });
        resultfixture::openResult(db(), window, request, true,
                                  [](ResultForm* w) { QTest::mouseClick(w->cmdPrintOnly, Qt::LeftButton); });
    } else {
        results::openResultReport(*results::layoutOf(window), request, QString());
        printed = gobjReport->toText();
        gobjReport.reset();
    }
    const QStringList lines = printed.split('\n');
    const QList<results::ValueBox>& boxes = results::layoutOf(window)->boxes;
    for (int i = 0; i < boxes.size(); ++i) {
        const QString label = boxes[i].label.trimmed().remove(QRegularExpression(":$"));
        if (label.isEmpty())
            continue;
        bool found = false;
        for (const QString& line : lines)
            found = found || (line.contains(label + " ") && line.contains(value(i)));
        QVERIFY2(found, qPrintable(QString("%1 %2 not printed in\n%3").arg(label, value(i), printed)));
    }
    if (!findings.isEmpty())
        QVERIFY2(printed.contains(findings), qPrintable(printed));
    QVERIFY2(qui::MsgScript::texts().isEmpty(), qPrintable(qui::MsgScript::texts().join('\n')));
}

void TstResultLayouts::emptyWindowSaysWhereTheResultIs_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("savedIn");
    QTest::addColumn<bool>("showRecord"); // Result Inquiry; false: the next window of a Result Entry chain
    for (const char* window : {"frmResult", "frmResultVer2", "frmResultVer1", "frmResult_VOKA", "frmResult_BEZ", "frmResult_JAT",
                               "frmABGResult", "frmResultPeak"})
        QTest::newRow(window) << window << "frmResultVer3" << true;
    QTest::newRow("frmResultVer3") << "frmResultVer3" << "frmABGResult" << true;
    QTest::newRow("frmResultVer3, next in the chain") << "frmResultVer3" << "frmResult_VOKA" << false;
}

// A window opened on a result another window saved says so in the window itself, across its top:
// the window it was saved in, and that it is not shown here; the note shows whole and covers nothing.
void TstResultLayouts::emptyWindowSaysWhereTheResultIs()
{
    QFETCH(QString, window);
    QFETCH(QString, savedIn);
    QFETCH(bool, showRecord);
    const QString request = resultSavedIn(savedIn);
    resultfixture::openResult(db(), window, request, showRecord, [&](ResultForm* w) {
        QLabel* note = w->findChild<QLabel*>("lblNotShown");
        QVERIFY(note && note->isVisibleTo(w));
        QCOMPARE(note->text(), QString("The result of this request was saved in the %1, not in this window, and is not shown here.")
                                   .arg(results::windowKnownAs(savedIn)));
        const QRect at(note->mapTo(w, QPoint()), note->size());
        QVERIFY(w->rect().contains(at));
        QVERIFY(note->heightForWidth(note->width()) <= note->height());
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c != note && c != w->picBackground && c->isVisibleTo(w))
                QVERIFY2(!QRect(c->mapTo(w, QPoint()), c->size()).intersects(at),
                         qPrintable(c->metaObject()->className() + QString(" ") + c->objectName()));
        w->close();
    });
    QVERIFY2(qui::MsgScript::texts().isEmpty(), qPrintable(qui::MsgScript::texts().join('\n')));
}

// Once the window's own save replaced the other window's result (the arterial window stays open after
// "&Save"), the note goes and the window is as designed again.
void TstResultLayouts::noteGoesOnceThisWindowReplacedTheResult()
{
    const QString request = resultSavedIn("frmResultVer3");
    resultfixture::openResult(db(), "frmABGResult", request, true, [&](ResultForm* w) {
        const QSize designed = qui::twSize(w->layout().widthTw, w->layout().heightTw);
        QVERIFY(w->lblNotShown->isVisibleTo(w));
        QVERIFY(w->height() > designed.height());
        qui::MsgScript::push(qui::vbYes);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QCOMPARE(qui::MsgScript::texts().value(1), QString("Data Successfully Saved!"));
        QVERIFY(w->isVisible());
        QVERIFY(!w->lblNotShown->isVisibleTo(w));
        QCOMPARE(w->size(), designed);
        QCOMPARE(w->fraPatient->geometry().topLeft(), qui::twRect(120, 60, 0, 0).topLeft());
        w->close();
    });
}

QTEST_MAIN(TstResultLayouts)
#include "tst_resultlayouts.moc"
