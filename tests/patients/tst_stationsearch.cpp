// The stations' patient search window: the search on every key, the search boxes, the marked row,
// the row check and the closed-bill refusal, over STATION..spKidney_GetPatient.
#include "PatientFixture.h"
#include "patients/WalkInRules.h"
#include "patients/frmSearchPatient.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/ListGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace fixture;
using namespace modGlobals;

class TstStationSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { scripted(); }
    void init();
    void cleanup();

    void procedure_data();
    void procedure();
    void columnWidths_data();
    void columnWidths();
    void searchesWithTheTextsBeforeTheKey();
    void enteringABoxEmptiesBoxes_data();
    void enteringABoxEmptiesBoxes();
    void emptyListIsDisabled();
    void markerMovesWithTheClick();
    void rowCheck_data();
    void rowCheck();
    void blinkAndLinks();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    frmSearchPatient* shown();
    QList<QStringList> m_calls;
    qdb::Procedure m_real;
};

void TstStationSearch::init()
{
    // Each test gets a fresh database, because rowCheck deletes a patient row.
    m_t = std::make_unique<TestDb>();
    resetScripts();
    // A new clsPatientSearch is made for each test.
    gobjPatientSearch.reset(new clsPatientSearch);
    // Class A is the starting room class; rowCheck sets Z beforehand to see which class a row
    // check writes.
    gstrRoomClassID = "A";
    // Room 2N-201 is of class B, the class that rowCheck expects in-patient rows to set.
    db().exec("INSERT INTO BUILD_FILE..tbCoRoomClass(RoomClassID, RoomClass) VALUES('B', 'SEMI-PRIVATE')");
    db().exec("INSERT INTO BUILD_FILE..tbCoRoom(RoomID, RoomClassID) VALUES('2N-201', 'B')");
    master(db(), "100001", "DOE", "JOHN");
    master(db(), "100002", "DOMINGO", "ANA");
    master(db(), "100003", "O'BRIEN", "PAT");
    master(db(), "100004", "DELA CRUZ", "LUZ");
    master(db(), "100005", "ABAD", "REY");
    master(db(), "100006", "DOE", "JANE");
    admission(db(), "300001", "100001");
    admission(db(), "300002", "100002", "2026-03-05 08:00:00"); // billed
    admission(db(), "300003", "100003");
    admission(db(), "300004", "100004");
    admission(db(), "300005", "100005");
    // This admission has a fourth date and is left out of every in-patient list: six patients but
    // five rows.
    admission(db(), "300009", "100006", QVariant(), 0, "2026-03-04 10:00:00"); // discharged: not a current stay
    // Out-patient registrations use the hospital number as the account.
    registration(db(), "500001B", "100001", "100001");
    registration(db(), "500002B", "100002", "100002", "2026-03-05 16:00:00"); // bill closed
    m_calls.clear();
    // The real procedure is kept, then wrapped so each call's arguments are recorded before the
    // call is passed on.
    m_real = *qdb::ProcedureRegistry::find("STATION..spKidney_GetPatient");
    qdb::ProcedureRegistry::add("STATION..spKidney_GetPatient", [this](qdb::Database& d, const QStringList& a) {
        m_calls << a;
        return m_real(d, a);
    });
}

void TstStationSearch::cleanup()
{
    // The real procedure is put back so the next init wraps it and not this wrapper, which holds
    // this test's m_real.
    qdb::ProcedureRegistry::add("STATION..spKidney_GetPatient", m_real);
    resetScripts();
    // Deferred deletes are run before the globals and the database are released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modGlobals::ReleaseAll();
    m_t.reset();
}

frmSearchPatient* TstStationSearch::shown()
{
    // The window is shown and made active, so that focus and key events reach it.
    frmSearchPatient* w = qui::instance<frmSearchPatient>();
    w->show();
    QApplication::setActiveWindow(w);
    return w;
}

void TstStationSearch::procedure_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("numbers"); // admission numbers in order
    // The arguments are the patient kind, last name, hospital number and admission number. A with
    // no text lists ABAD, DELA CRUZ, DOE JOHN, DOMINGO, O'BRIEN.
    QTest::newRow("every admitted patient, in name order")
        << QStringList{"A", "", "", ""} << QStringList{"300005", "300004", "300001", "300002", "300003"};
    // Lowercase "do" matches DOE and DOMINGO; discharged DOE JANE stays out.
    QTest::newRow("last name prefix") << QStringList{"A", "do", "", ""} << QStringList{"300001", "300002"};
    QTest::newRow("apostrophe in the name") << QStringList{"A", "O'B", "", ""} << QStringList{"300003"};
    QTest::newRow("blanks around the text") << QStringList{"A", " DOM ", "", ""} << QStringList{"300002"};
    // 10000 is a prefix of all six hospital numbers, yet the discharged stay is still left out.
    QTest::newRow("hospital number prefix") << QStringList{"A", "", "10000", ""}
                                            << QStringList{"300005", "300004", "300001", "300002", "300003"};
    QTest::newRow("admission number") << QStringList{"A", "", "", "300004"} << QStringList{"300004"};
    // The three texts narrow the list together.
    QTest::newRow("all three") << QStringList{"A", "D", "100001", "3000"} << QStringList{"300001"};
    // O lists the out-patient registrations instead of admissions.
    QTest::newRow("out-patients") << QStringList{"O", "", "", ""} << QStringList{"500001B", "500002B"};
    QTest::newRow("nobody") << QStringList{"A", "ZZ", "", ""} << QStringList{};
}

void TstStationSearch::procedure()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, numbers);
    QVariantList v;
    for (const QString& a : args)
        v << a;
    const qdb::RecordSet rs = db().call("STATION..spKidney_GetPatient", v);
    // The five columns are fixed; column 1 holds the admission number compared below.
    QCOMPARE(rs.columns(), (QStringList{"Hospital #", "Admission #", "Patient Name", "admission date", "Billing Date"}));
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << rs.text(r, 1);
    QCOMPARE(got, numbers);
    // Unbilled 300001 shows an empty billing date, while billed 300002's 2026-03-05 08:00 shows as
    // 03/05/2026 08:00 AM.
    if (!numbers.isEmpty() && numbers[0] == "300001" && args[1] == "do") {
        QCOMPARE(rs.text(0, 2), QString("DOE, JOHN CRUZ"));
        QCOMPARE(rs.text(0, 3), QString("03/01/2026 09:30 AM"));
        QCOMPARE(rs.text(0, 4), QString(""));
        QCOMPARE(rs.text(1, 4), QString("03/05/2026 08:00 AM"));
    }
    if (args[0] == "O") {
        // The closed bill of 500002B, 2026-03-05 16:00, shows as 04:00 PM.
        QCOMPARE(rs.text(1, 4), QString("03/05/2026 04:00 PM"));
        QCOMPARE(rs.text(0, 3), QString("03/05/2026 02:05 PM"));
    }
}

void TstStationSearch::columnWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("widths");
    // The first width stays 300 in every row, and the other five grow with the width given.
    QTest::newRow("13000") << 13000 << QList<int>{300, 1350, 1350, 5400, 2550, 2550};
    // 6507 and 6505 differ by only two, yet give 851 against 850, so each share is rounded to the
    // nearest value and not cut down.
    QTest::newRow("rounded to the nearest") << 6500 + 7 << QList<int>{300, 851, 851, 3404, 2051, 2051};
    QTest::newRow("rounded down") << 6505 << QList<int>{300, 850, 850, 3400, 2050, 2050};
}

void TstStationSearch::columnWidths()
{
    QFETCH(int, width);
    QFETCH(QList<int>, widths);
    QCOMPARE(walkin::searchColumnWidths(width), widths);
}

// D, O, E typed into the last-name box: three searches, with "", "D" and "DO".
void TstStationSearch::searchesWithTheTextsBeforeTheKey()
{
    frmSearchPatient* w = shown();
    w->txtSearch[0]->setFocus();
    m_calls.clear();
    QTest::keyClicks(w->txtSearch[0], "DOE");
    // Each key searches with the text as it stood before that key, so the full "DOE" has not been
    // searched yet.
    QCOMPARE(m_calls.size(), 3);
    QCOMPARE(m_calls[0], (QStringList{"A", "", "", ""}));
    QCOMPARE(m_calls[1], (QStringList{"A", "D", "", ""}));
    QCOMPARE(m_calls[2], (QStringList{"A", "DO", "", ""}));
    // "DO" lists DOE JOHN and DOMINGO.
    QCOMPARE(w->MSHFlexList->rowCountData(), 2); // the list of "DO"
    // the patient kind chooses the procedure's first argument
    m_calls.clear();
    // Clicking the out-patient button searches again with O and the whole text, now "DOE".
    w->optPatientType[1]->click();
    QCOMPARE(m_calls.value(0), (QStringList{"O", "DOE", "", ""}));
    // In the window's list the number is in column 2.
    QCOMPARE(w->MSHFlexList->text(0, 2), QString("500001B"));
}

void TstStationSearch::enteringABoxEmptiesBoxes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QStringList>("after");
    // Entering the last-name box empties all three boxes; entering either of the others empties
    // only the other two.
    QTest::newRow("last name: all three") << 0 << QStringList{"", "", ""};
    QTest::newRow("hospital number: the other two") << 1 << QStringList{"", "B", ""};
    QTest::newRow("admission number: the other two") << 2 << QStringList{"", "", "C"};
}

void TstStationSearch::enteringABoxEmptiesBoxes()
{
    QFETCH(int, box);
    QFETCH(QStringList, after);
    frmSearchPatient* w = shown();
    // The test waits for activation, because focus changes only follow once the window is active.
    QTRY_VERIFY(w->isActiveWindow());
    // The list takes the focus first, so the box then gets a real focus-in.
    w->MSHFlexList->setFocus();
    w->txtSearch[0]->setText("A");
    w->txtSearch[1]->setText("B");
    w->txtSearch[2]->setText("C");
    w->txtSearch[box]->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w->txtSearch[box]->hasFocus());
    QCOMPARE((QStringList{w->txtSearch[0]->text(), w->txtSearch[1]->text(), w->txtSearch[2]->text()}), after);
}

void TstStationSearch::emptyListIsDisabled()
{
    frmSearchPatient* w = shown();
    w->txtSearch[0]->setText("ZZ");
    // ZZ finds nobody: the list is emptied and disabled.
    w->SearchPatients();
    QVERIFY(w->MSHFlexList->isEmptyList());
    QVERIFY(!w->MSHFlexList->isEnabled());
    w->txtSearch[0]->setText("D");
    w->SearchPatients();
    QVERIFY(w->MSHFlexList->isEnabled());
    // D matches DOE, DOMINGO and DELA CRUZ.
    QCOMPARE(w->MSHFlexList->rowCountData(), 3);
    // The header text starts with a blank; the name is in column 3.
    QCOMPARE(w->MSHFlexList->headerText(3), QString(" Patient Name"));
}

// Clicking row 3 and then row 5 leaves ">" only on row 5; a search clears the mark.
void TstStationSearch::markerMovesWithTheClick()
{
    frmSearchPatient* w = shown();
    // With empty boxes all five admitted patients are listed.
    w->SearchPatients();
    QCOMPARE(w->MSHFlexList->rowCountData(), 5);
    // Frame3 stays disabled until a row is marked.
    QVERIFY(!w->Frame3->isEnabled());
    w->MSHFlexList->setCurrentRowIndex(2);
    w->MSHFlexList_Click();
    QCOMPARE(w->markerText(2), QString(">"));
    w->MSHFlexList->setCurrentRowIndex(4);
    w->MSHFlexList_Click();
    QCOMPARE(w->markerText(4), QString(">"));
    QCOMPARE(w->markerText(2), QString(""));
    QVERIFY(w->Frame3->isEnabled() && w->lblProcedures[0]->isEnabled());
    // Clicking these rows shows no message.
    QVERIFY(qui::MsgScript::texts().isEmpty());
    w->SearchPatients();
    // A new search clears the mark.
    QCOMPARE(w->markedRow(), -1);
}

void TstStationSearch::rowCheck_data()
{
    QTest::addColumn<bool>("outPatients");
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("roomClass");
    // Z is set before the click, so A or B shows which class the check wrote, and Z shows that it
    // wrote none.
    QTest::newRow("in-patient: the room's class") << false << "300001" << false << QStringList{} << "B";
    // A billed in-patient is not refused.
    QTest::newRow("billed in-patient passes the double-click") << false << "300002" << true << QStringList{} << "B";
    QTest::newRow("open out-patient: class A") << true << "500001B" << true << QStringList{} << "A";
    // A closed out-patient bill is refused only by the double-click; the single click before it
    // shows nothing.
    QTest::newRow("closed out-patient double-clicked")
        << true << "500002B" << true << QStringList{walkin::closedBillText()} << "A";
    // 300004 is deleted after the list was filled, so the row remains but the check finds no
    // record.
    QTest::newRow("admission gone since the search") << false << "300004" << false << QStringList{"No Records Found!"} << "Z";
    QTest::newRow("gone, then double-clicked")
        << false << "300004" << true << QStringList{"No Records Found!", "No Records Found!"} << "Z";
}

void TstStationSearch::rowCheck()
{
    QFETCH(bool, outPatients);
    QFETCH(QString, idNum);
    QFETCH(bool, doubleClick);
    QFETCH(QStringList, messages);
    QFETCH(QString, roomClass);
    frmSearchPatient* w = shown();
    // Clicking the kind button runs the search for that kind.
    w->optPatientType[outPatients ? 1 : 0]->click();
    int row = -1;
    for (int r = 0; r < w->MSHFlexList->rowCountData(); ++r)
        if (w->MSHFlexList->text(r, 2) == idNum)
            row = r;
    QVERIFY(row >= 0);
    // The row is deleted only after the search, so it is still in the list.
    if (idNum == "300004")
        db().exec("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = '300004'");
    gstrRoomClassID = "Z";
    qui::MsgScript::reset();
    w->MSHFlexList->setCurrentRowIndex(row);
    w->MSHFlexList_Click(); // a double-click follows a click
    if (doubleClick)
        w->MSHFlexList_DblClick();
    QCOMPARE(qui::MsgScript::texts(), messages);
    if (messages.contains(walkin::closedBillText())) {
        QCOMPARE(qui::MsgScript::shown().last().title, QString("Closed Bill"));
        // The refusal is shown with OK only and the exclamation icon.
        QCOMPARE(qui::MsgScript::shown().last().buttons, int(qui::vbOKOnly | qui::vbExclamation));
    }
    QCOMPARE(gstrRoomClassID, roomClass);
    // The mark stays on the row even when the check refuses it or finds nothing.
    QCOMPARE(w->markerText(row), QString(">"));
}

void TstStationSearch::blinkAndLinks()
{
    frmSearchPatient* w = shown();
    // Showing the window starts the blink timer at 500 ms.
    QVERIFY(w->tmrBlink->isActive());
    QCOMPARE(w->tmrBlink->interval(), 500);
    QCOMPARE(w->blinkImage(), 0);
    w->tmrBlink_Timer();
    QCOMPARE(w->blinkImage(), 1); // the second image first
    w->tmrBlink_Timer();
    QCOMPARE(w->blinkImage(), 0);
    QVERIFY(w->isMaximized());
    // Hovering Label7[1] turns it red, leaves Label7[0] blue and shows Image2; entering Frame3
    // undoes both.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w->Label7[1], &enter);
    QCOMPARE(w->Label7[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(w->Label7[0]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(w->Image2->isVisibleTo(w));
    QCoreApplication::sendEvent(w->Frame3, &enter);
    QCOMPARE(w->Label7[1]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(!w->Image2->isVisibleTo(w));
}

QTEST_MAIN(TstStationSearch)
#include "tst_stationsearch.moc"
