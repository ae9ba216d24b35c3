// Result inquiry: the patient search's arguments, the patient's resulted exams, and View through the
// dispatch from the inquiry (saved results, the log book and "W" rows, its messages).
#include "support/results/ResultWindowFixture.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/frmResultInquiry.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace modGlobals;

class TstResultInquiry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void familyAndGivenNames_data();
    void familyAndGivenNames();
    void findsAPatientAndReopensAResult_data();
    void findsAPatientAndReopensAResult();
    void viewBeforeAChoice_data();
    void viewBeforeAChoice();
    void cashPatientHasNoAgeAndSex();
    void keyboardAlone();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // A resulted request ("W", with a result row) of a master-file patient; its hospital number.
    QString resulted(QString* request);
};

void TstResultInquiry::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    resultfixture::setUp();
}

void TstResultInquiry::cleanupTestCase()
{
    resultfixture::tearDown();
    m_t.reset();
}

void TstResultInquiry::init()
{
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    gstrClientName = "";
}

void TstResultInquiry::cleanup()
{
    qui::resetWindows();
    QCOMPARE(qui::ModalScript::pending(), 0);
}

QString TstResultInquiry::resulted(QString* request)
{
    const qdb::RecordSet r = db().query("SELECT r.RequestNum, r.HospNum FROM CLINICAL_AREA..tbPulmoMaster r "
                                        "JOIN CLINICAL_AREA..tbPulmoResult s ON s.RequestNum = r.RequestNum "
                                        "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum "
                                        "WHERE r.RequestStatus = 'W' AND r.Formtype = 'A' ORDER BY r.RequestNum LIMIT 1");
    *request = r.text(0, 0);
    return r.text(0, 1);
}

void TstResultInquiry::familyAndGivenNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("given");
    QTest::newRow("comma") << "ABC, DEF" << "ABC" << " DEF";
    QTest::newRow("no comma") << "ABC" << "ABC" << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("two commas") << "A,B,C" << "A" << "B,C";
}

void TstResultInquiry::familyAndGivenNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, family);
    QFETCH(QString, given);
    const auto names = results::inquiryNames(typed);
    QCOMPARE(names.first, family);
    QCOMPARE(names.second, given);
}

// By name and by hospital number the patient is found; Process lists the resulted exams; Select Exam
// reopens the saved result in the client's window(s), VOKA's first, then the default one.
void TstResultInquiry::findsAPatientAndReopensAResult_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("byNumber");
    QTest::addColumn<QStringList>("windows");
    QTest::newRow("GAV by name") << "GAV" << false << QStringList{"frmResultVer1"};
    QTest::newRow("default by number") << "" << true << QStringList{"frmResultVer3"};
    QTest::newRow("VOKA: two windows") << "VOKA" << false << QStringList{"frmResult_VOKA", "frmResultVer3"};
}

void TstResultInquiry::findsAPatientAndReopensAResult()
{
    QFETCH(QString, client);
    QFETCH(bool, byNumber);
    QFETCH(QStringList, windows);
    gstrClientName = client;
    QString request;
    const QString hosp = resulted(&request);
    QVERIFY(!request.isEmpty());
    const QString last = db().scalar("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {hosp}).toString();
    QStringList opened;
    for (const QString& name : windows)
        qui::ModalScript::once(name, [&, name](QWidget* w) {
            auto* r = static_cast<ResultForm*>(w);
            QVERIFY(r->ShowRecord);
            QCOMPARE(r->txtRequestNum->text(), request);
            opened << name;
            // The default window asks before closing over an interpretation it did not save.
            if (r->IsDirty && r->layout().askOnExitWhenDirty)
                qui::MsgScript::push(qui::vbYes);
            w->close();
        });
    qui::ModalScript::once<frmResultInq>([&](frmResultInq* w) {
        QCOMPARE(w->txtHospNum->text(), hosp);
        QVERIFY(!w->txtSex->text().isEmpty());
        int row = -1;
        for (int k = 0; k < w->ssdbgrdExams->rowCountData(); ++k)
            if (w->ssdbgrdExams->text(k, 1) == request)
                row = k;
        QVERIFY(row >= 0);
        w->ssdbgrdExams->setCurrentRowIndex(row);
        QTest::mouseClick(w->cmdProcess, Qt::LeftButton);
        w->close();
    });
    qui::ModalScript::once<frmResultInquiry>([&](frmResultInquiry* w) {
        if (byNumber) {
            w->cboSearchBy->setCurrentIndex(1);
            QTest::keyClicks(w->txtTextSearch, hosp);
        } else {
            QTest::keyClicks(w->txtTextSearch, last.toLower());
        }
        QVERIFY(w->cmdProcess->isEnabled());
        QTest::keyClick(w->txtTextSearch, Qt::Key_Return);
        QVERIFY(!w->mfgrdPatient->isEmptyList());
        int row = -1;
        for (int k = 0; k < w->mfgrdPatient->rowCountData(); ++k)
            if (w->mfgrdPatient->text(k, 0) == hosp)
                row = k;
        QVERIFY(row >= 0);
        w->mfgrdPatient->setCurrentRowIndex(row);
        QTest::mouseClick(w->cmdProcess, Qt::LeftButton);
        w->close();
    });
    openers::Plain h;
    QVERIFY(openers::open("frmResultInquiry", h));
    QCOMPARE(opened, windows);
    QVERIFY2(!qui::MsgScript::texts().join('|').contains("No "), qPrintable(qui::MsgScript::texts().join('|')));
}

// "View Exams" before any exam was chosen: one "No data found." for every client, two for TRAVO and GAV.
void TstResultInquiry::viewBeforeAChoice_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<int>("messages");
    QTest::newRow("TRAVO") << "TRAVO" << 2;
    QTest::newRow("GAV") << "GAV" << 2;
    QTest::newRow("NEXOW") << "NEXOW" << 1;
    QTest::newRow("default") << "" << 1;
}

void TstResultInquiry::viewBeforeAChoice()
{
    QFETCH(QString, client);
    QFETCH(int, messages);
    gstrClientName = client;
    QString request;
    const QString hosp = resulted(&request);
    frmResultInq* w = qui::fresh<frmResultInq>();
    w->PatHospNum = hosp;
    w->CashPatient = "N";
    QVERIFY(w->Form_Load());
    QTest::mouseClick(w->tlbView, Qt::LeftButton);
    QCOMPARE(qui::MsgScript::texts(), QStringList(messages, "No data found."));
    w->close();
}

// A walk-in's results: found by the cash search, listed without age and sex.
void TstResultInquiry::cashPatientHasNoAgeAndSex()
{
    QString request;
    resulted(&request);
    const QString cash = db().scalar("SELECT HospNum FROM PATIENT_DATA..tbCashPatient ORDER BY HospNum LIMIT 1").toString();
    QVERIFY(!cash.isEmpty());
    db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET HospNum = ? WHERE RequestNum = ?", {cash, request});
    frmResultInq* w = qui::fresh<frmResultInq>();
    w->PatHospNum = cash;
    w->CashPatient = "Y";
    QVERIFY(w->Form_Load());
    QVERIFY(!w->txtLname->text().isEmpty());
    QVERIFY(w->txtAge->text().isEmpty() && w->txtSex->text().isEmpty());
    QCOMPARE(w->ssdbgrdExams->text(0, 1), request);
    w->close();
    // Nothing listed for the master file under that number.
    w = qui::fresh<frmResultInq>();
    w->PatHospNum = cash;
    w->CashPatient = "N";
    QVERIFY(!w->Form_Load());
    delete w;
}

// By keyboard alone: the search box has the focus at the opening; the patient list, entered by Tab,
// enables Process (with the search box emptied too) and Enter there lists the results, whose exam
// list has the focus; arrows choose an exam and Enter reopens it. Back in the list of results the
// focus is where the user left it; back in the patient search it is in the search box, as each time
// that window becomes active.
void TstResultInquiry::keyboardAlone()
{
    QString request;
    const QString hosp = resulted(&request);
    const auto focused = [] {
        const QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString("(none)");
    };
    QString opened, examsFocus, examsFocusBack;
    qui::ModalScript::once("frmResultVer3", [&](QWidget* w) {
        opened = static_cast<ResultForm*>(w)->txtRequestNum->text();
        if (static_cast<ResultForm*>(w)->IsDirty)
            qui::MsgScript::push(qui::vbYes);
        w->close();
    });
    qui::ModalScript::once<frmResultInq>([&](frmResultInq* w) {
        QTRY_VERIFY(w->isActiveWindow());
        examsFocus = focused();
        for (int k = 0; k < w->ssdbgrdExams->rowCountData() && w->ssdbgrdExams->currentText(1) != request; ++k)
            QTest::keyClick(w->ssdbgrdExams, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(w->isActiveWindow());
        examsFocusBack = focused();
        w->close();
    });
    qui::ModalScript::once<frmResultInquiry>([&](frmResultInquiry* w) {
        QTRY_VERIFY(w->isActiveWindow());
        QCOMPARE(focused(), QString("txtTextSearch"));
        w->cboSearchBy->setCurrentIndex(1);
        QTest::keyClicks(w->txtTextSearch, hosp);
        QTest::keyClick(w->txtTextSearch, Qt::Key_Return);
        QCOMPARE(w->mfgrdPatient->currentText(0), hosp);
        w->txtTextSearch->clear();
        QVERIFY(!w->cmdProcess->isEnabled());
        for (int k = 0; k < 4 && focused() != "mfgrdPatient"; ++k)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focused(), QString("mfgrdPatient"));
        QVERIFY(w->cmdProcess->isEnabled());
        QTest::keyClick(w->mfgrdPatient, Qt::Key_Return);
        w->activateWindow(); // as the window manager gives it back
        QTRY_VERIFY(w->isActiveWindow());
        QCOMPARE(focused(), QString("txtTextSearch"));
        w->close();
    });
    openers::Plain h;
    QVERIFY(openers::open("frmResultInquiry", h));
    QCOMPARE(examsFocus, QString("ssdbgrdExams"));
    QCOMPARE(opened, request);
    QCOMPARE(examsFocusBack, QString("ssdbgrdExams"));
}

QTEST_MAIN(TstResultInquiry)
#include "tst_resultinquiry.moc"
