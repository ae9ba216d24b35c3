// The receivable patient search: the closed-account test by the number's kind, the age and sex it
// hands over, and the hand-over to receivable entry.
#include "billing/ReceivableSearchRules.h"
#include "billing/frmReceivableSearch.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/db/DateText.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;

// Qt Test runs initTestCase once, then init and cleanup around each test slot. Every test shares
// the one database that initTestCase fills.
class TstReceivableSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Each test ends with qui::resetWindows, so the next test's search window comes from
    // qui::fresh rather than one left over.
    void cleanup() { qui::resetWindows(); }

    void closedAccount_data();
    void closedAccount();
    void ageAndSex_data();
    void ageAndSex();
    void selectHandsTheHeaderOver();
    void closedAccountIsRefused();
    void searchFindingNothingDisablesSelect();

private:
    qdb::Database& db() { return m_t->db(); }
    // Makes a new search window, shows it, types the text and presses Return, as a person would.
    // Callers read the grid and the Select button straight after, so the search has run by the
    // time this returns.
    frmReceivableSearch* search(const QString& text)
    {
        frmReceivableSearch* w = qui::fresh<frmReceivableSearch>();
        w->show();
        w->txtSearch->setText(text);
        QTest::keyClick(w->txtSearch, Qt::Key_Return);
        return w;
    }
    // Made in initTestCase and kept across all tests; released last in cleanupTestCase.
    std::unique_ptr<TestDb> m_t;
};

void TstReceivableSearch::initTestCase()
{
    // Messages are scripted, so the tests read their texts through MsgScript::texts and no person
    // has to answer them.
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    auto& d = db();
    // Both patients share the surname RECEIVO, so a search for it lists both. HR1's sex is a
    // lowercase 'm', which sexOf does not take as "M", so it is handed over as "F".
    d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) VALUES "
           "('HR1', 'RECEIVO', 'ANA', 'CRUZ', 'm', '1990-01-15'), ('HR2', 'RECEIVO', 'BEN', 'LIM', 'M', '1985-06-01')");
    // Admission 880001 has LateCharges 1 and stays open. Admission 880002 has LateCharges 0 and
    // counts as closed, as the closedAccount rows expect.
    d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum, AccountNum1, LateCharges) VALUES "
           "('880001', 'HR1', '2026-03-01 09:30:00', '2N-201', 'C0001', 'C0001', 1), "
           "('880002', 'HR2', '2026-03-01 10:30:00', '2N-202', 'C0001', 'C0001', 0)");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum) VALUES ('880001'), ('880002')");
    // A registration number (it starts with a letter) whose LateCharges is NULL; closedAccount
    // expects it not to count as closed.
    d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, AccountNum, Wexmora, OPDStatus, LateCharges) VALUES "
           "('R88B', 'HR2', '2026-03-05 14:05:00', 'C0001', 0, 'A', NULL)");
}

void TstReceivableSearch::cleanupTestCase()
{
    // Windows go first and the database last, so nothing made during the tests outlives the data
    // it was made from.
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
    m_t.reset();
}

void TstReceivableSearch::init()
{
    // Each test starts with empty message and modal scripts and no openers registered. That is why
    // selectHandsTheHeaderOver first sees the "not available" message.
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    openers::clear();
}

// The rows trace the rule. 880002 is closed because its admission has LateCharges 0. 990099 starts
// with a digit but has no admission row, so it is not closed. ZZ404 has no row anywhere and is not
// closed either.
void TstReceivableSearch::closedAccount_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<bool>("closed");
    QTest::newRow("admission, late charges allowed") << "880001" << false;
    QTest::newRow("admission, late charges false") << "880002" << true;
    QTest::newRow("registration, Null flag") << "R88B" << false;
    QTest::newRow("digits looked up among admissions only") << "990099" << false;
    QTest::newRow("no patient row") << "ZZ404" << false;
}

void TstReceivableSearch::closedAccount()
{
    QFETCH(QString, idNum);
    QFETCH(bool, closed);
    db().exec("UPDATE PATIENT_DATA..tbOutPatient SET LateCharges = 0 WHERE IdNum = '880002'"); // not read for a number
    QCOMPARE(qui::instance<frmReceivableSearch>()->IsAccountClosed(idNum), closed);
    // For every row here, a number is an admission number exactly when its first character is a
    // digit. Every row is non-empty, so at(0) always has a character to read.
    QCOMPARE(receivablesearch::isAdmissionNumber(idNum), idNum.at(0).isDigit());
}

// Rows for the hand-over values: an age of "0" or "" is listed as empty. The sex is trimmed, so "
// M " gives "M", while "m" and "F" both give "F".
void TstReceivableSearch::ageAndSex_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("sexOut");
    QTest::newRow("age listed") << "36"
                                << "36"
                                << "M"
                                << "M";
    QTest::newRow("age 0") << "0"
                           << ""
                           << " M "
                           << "M";
    QTest::newRow("no age") << ""
                            << ""
                            << "m"
                            << "F";
    QTest::newRow("female") << "12"
                            << "12"
                            << "F"
                            << "F";
}

void TstReceivableSearch::ageAndSex()
{
    QFETCH(QString, age);
    QFETCH(QString, listed);
    QFETCH(QString, sex);
    QFETCH(QString, sexOut);
    QCOMPARE(receivablesearch::listedAge(age), listed);
    QCOMPARE(receivablesearch::sexOf(sex), sexOut);
}

void TstReceivableSearch::selectHandsTheHeaderOver()
{
    openers::ReceivableEntry got;
    int currentColumn = -1;
    // The search for RECEIVO lists both patients, so Select is enabled.
    frmReceivableSearch* w = search("RECEIVO");
    QVERIFY(w->cmdSelect->isEnabled());
    QVERIFY(w->grdTable->columnCount() >= 20);
    QCOMPARE(w->grdTable->headerText(2), QString("Adm. #"));
    int row = -1;
    // The row holding 880001 is found by its admission number in column 2, so the test does not
    // depend on the order of the rows.
    for (int r = 0; r < w->grdTable->rowCountData(); ++r)
        if (w->grdTable->text(r, 2) == "880001")
            row = r;
    QVERIFY(row >= 0);
    w->grdTable->setCurrentCell(row, 4);
    w->SelectPatient(); // receivable entry not registered yet
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Receivable Entry is not available yet."});
    // From here on, opening frmReceivableEntry records the header it receives and the grid's
    // current column at that moment.
    openers::add<openers::ReceivableEntry>("frmReceivableEntry", [&](openers::ReceivableEntry& h) {
        got = h;
        currentColumn = w->grdTable->currentColumn();
    });
    // The cell is set again because the first SelectPatient may have moved the current column.
    w->grdTable->setCurrentCell(row, 4);
    QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
    QCOMPARE(currentColumn, 2); // the receivable window reads the admission number from the current cell
    QCOMPARE(got.AdmissionNumber, QString("880001"));
    QCOMPARE(got.HospNum, QString("HR1"));
    QCOMPARE(got.LastName, QString("RECEIVO"));
    QCOMPARE(got.Sex, QString("F")); // "m" is not "M"
    // The expected age counts from the birth date to the database's own clock, not the machine's.
    QCOMPARE(got.Age, QString::number(qdt::ageOn(QDate(1990, 1, 15), db().now().date())));
    QVERIFY(w->isVisible()); // stays open beneath
}

void TstReceivableSearch::closedAccountIsRefused()
{
    bool opened = false;
    openers::add<openers::ReceivableEntry>("frmReceivableEntry", [&](openers::ReceivableEntry&) { opened = true; });
    // Searching by the number 880002 lists only its one admission. That admission has LateCharges
    // 0, so Select must show the closed-account message and never reach the registered opener.
    frmReceivableSearch* w = search("880002");
    QCOMPARE(w->grdTable->rowCountData(), 1);
    w->grdTable->setCurrentRowIndex(0);
    QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
    QVERIFY(!opened);
    QCOMPARE(qui::MsgScript::texts(),
             QStringList{"Patient`s account has already been closed.\r\nIf you have charges to make, pls. notify the "
                         "Credit/Collections for further instructions."});
}

void TstReceivableSearch::searchFindingNothingDisablesSelect()
{
    frmReceivableSearch* w = search("RECEIVO");
    QVERIFY(w->cmdSelect->isEnabled());
    // A second search that finds nothing must empty the grid and disable Select without showing
    // any message.
    w->txtSearch->setText("NOBODY-HERE");
    QTest::keyClick(w->txtSearch, Qt::Key_Return);
    QVERIFY(!w->cmdSelect->isEnabled());
    QCOMPARE(w->grdTable->rowCountData(), 0);
    QCOMPARE(qui::MsgScript::texts(), QStringList{});
}

QTEST_MAIN(TstReceivableSearch)
#include "tst_receivablesearch.moc"
