// The walk-in file update window: the search, the load (nulls as empty), the age check, the zip
// look-up, and the save with its change-log row in one transaction.
#include "PatientFixture.h"
#include "patients/WalkInRules.h"
#include "patients/WalkInSaver.h"
#include "patients/frmWalkInUpdate.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DeptSearch.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace fixture;
using namespace modGlobals;

namespace {

void fullWalkIn(qdb::Database& db, const QString& hosp, const QString& last, const QVariant& birth, const QVariant& age,
                const QVariant& sex, const QVariant& civil, const QVariant& zip = QVariant())
{
    db.exec("INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, CivilStatus, "
            "HouseStreet, Barangay, Town, Province, ZipCode) VALUES(?, ?, 'ANA', 'REYES', ?, ?, ?, ?, NULL, NULL, NULL, NULL, ?)",
            {hosp, last, sex, birth, age, civil, zip});
}

qlonglong changeLogRows(qdb::Database& db) { return db.scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog").toLongLong(); }

} // namespace

class TstWalkInUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { scripted(); }
    void init();
    void cleanup();

    void listProcedure_data();
    void listProcedure();
    void searchAndEdit();
    void loadMapsValues_data();
    void loadMapsValues();
    void roundTripWithNulls();
    void ageCheck_data();
    void ageCheck();
    void saveWritesTheChangeLogAndSearchesAgain();
    void failureAfterTheUpdateLeavesNoChange();
    void walkInGoneSinceTheLoad();
    void zipLookUps();
    void enterMovesThroughTheFields();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    frmWalkInUpdate* shown();
};

void TstWalkInUpdate::init()
{
    // A new TestDb per run, so every test function and every data row starts from the same four
    // walk-ins; it must exist before session(db()) and the inserts below use it.
    m_t = std::make_unique<TestDb>();
    resetScripts();
    gobjCodeSearch.reset(new clsCodeSearch);
    gobjDeptSearch.reset(new clsLumiket);
    // This value comes back as the Module column of the change-log row that
    // saveWritesTheChangeLogAndSearchesAgain expects.
    gstrRevenueID = "PA";
    session(db());
    // The only town row: zip 4000 is what the zip look-ups turn into "CALAMBA, LAGUNA", and it is
    // also how W1001's address shows after a load.
    db().exec("INSERT INTO BUILD_FILE..tbCoTown(ZipCode, Town, Province) VALUES('4000', 'CALAMBA', 'LAGUNA')");
    // W1001 is the fully filled walk-in, with an apostrophe in its last name; fullWalkIn leaves
    // Town and Province NULL, so the next statement sets them.
    fullWalkIn(db(), "W1001", "O'BRIEN", "1980-05-17", "45", "M", "2", "4000");
    db().exec("UPDATE PATIENT_DATA..tbCashPatient SET Town = 'CALAMBA', Province = 'LAGUNA' WHERE HospNum = 'W1001'");
    // W1002 has every optional field NULL; the "nulls" load row and roundTripWithNulls depend on
    // this.
    fullWalkIn(db(), "W1002", "SANTOS", QVariant(), QVariant(), QVariant(), QVariant());
    // W1003 has an empty, not NULL, civil status. By last name the order is ABAD, O'BRIEN,
    // SANTIAGO, SANTOS, so the full list is W1010, W1001, W1003, W1002.
    fullWalkIn(db(), "W1003", "SANTIAGO", "2001-02-03", "25", "F", "");
    // W1010 has no birth date but does have an age, a sex letter other than M or F, and civil
    // status "4".
    fullWalkIn(db(), "W1010", "ABAD", QVariant(), "7", "X", "4");
}

void TstWalkInUpdate::cleanup()
{
    resetScripts();
    // Widgets queued with deleteLater are destroyed here, before the globals are released and the
    // database is dropped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modGlobals::ReleaseAll();
    m_t.reset();
}

frmWalkInUpdate* TstWalkInUpdate::shown()
{
    frmWalkInUpdate* w = qui::instance<frmWalkInUpdate>();
    w->show();
    return w;
}

void TstWalkInUpdate::listProcedure_data()
{
    // The by column takes "0" for a last-name search and "1" for a hospital-number search, as the
    // row names show.
    QTest::addColumn<QString>("by");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("every walk-in in name order") << "0"
                                                 << "" << QStringList{"W1010", "W1001", "W1003", "W1002"};
    QTest::newRow("last name prefix") << "0"
                                      << "sant" << QStringList{"W1003", "W1002"};
    QTest::newRow("apostrophe") << "0"
                                << "O'BRIEN" << QStringList{"W1001"};
    // "SANTOS, AN" matches a last-name prefix and a first-name prefix together, so only SANTOS,
    // ANA is returned.
    QTest::newRow("last, first") << "0"
                                 << "SANTOS, AN" << QStringList{"W1002"};
    // The match ignores case, and "W1010" fails the "w100" prefix at its fourth character. That
    // leaves O'BRIEN, SANTIAGO and SANTOS, still listed in name order.
    QTest::newRow("number prefix, in name order") << "1"
                                                  << "w100" << QStringList{"W1001", "W1003", "W1002"};
    QTest::newRow("nobody") << "0"
                            << "ZED" << QStringList{};
}

void TstWalkInUpdate::listProcedure()
{
    QFETCH(QString, by);
    QFETCH(QString, text);
    QFETCH(QStringList, numbers);
    // The stored procedure is called directly, without the form; only the hospital numbers in
    // column 0 are compared.
    const qdb::RecordSet rs = db().call("PATIENT_DATA..spGlobal_ListWalkIn", {by, text});
    QCOMPARE(rs.columns(), (QStringList{"HospNum", "LastName", "FirstName", "MiddleName"}));
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << rs.text(r, 0);
    QCOMPARE(got, numbers);
}

void TstWalkInUpdate::searchAndEdit()
{
    frmWalkInUpdate* w = shown();
    // The tab texts end in trailing spaces, and these are compared exactly.
    QCOMPARE(w->ssWalkIn->tabText(0), QString("&Search Entry     "));
    QCOMPARE(w->ssWalkIn->tabText(1), QString("&Edit Entry     "));
    QVERIFY(w->cmdEdit->isEnabled());
    QVERIFY(!w->cmdSave->isEnabled()); // nothing loaded
    QVERIFY(!w->cmbSearchBy->isEnabled());
    w->txtSearch->setText("ZED");
    QTest::keyClick(w->txtSearch, Qt::Key_Return);
    // A search that finds no one turns Edit off; a search with results turns it on again.
    QVERIFY(!w->cmdEdit->isEnabled());
    w->txtSearch->clear();
    QTest::keyClicks(w->txtSearch, "sant");
    // Text typed into the search box is shown in upper case.
    QCOMPARE(w->txtSearch->text(), QString("SANT"));
    QTest::keyClick(w->txtSearch, Qt::Key_Return);
    QVERIFY(w->cmdEdit->isEnabled());
    QCOMPARE(w->grdTable->rowCountData(), 2);
    // Column 1 of the grid holds the hospital number. SANTIAGO comes before SANTOS, so row 0 is
    // W1003 and row 1 is W1002.
    QCOMPARE(w->grdTable->text(0, 1), QString("W1003"));
    QCOMPARE(w->grdTable->headerText(1), QString("Hospital #"));
    w->grdTable->setCurrentRowIndex(1);
    emit w->grdTable->activated(1); // Enter or a double click: Edit
    QCOMPARE(w->ssWalkIn->currentIndex(), 1);
    QCOMPARE(w->txtHospNum->text(), QString("W1002"));
    QVERIFY(w->cmdSave->isEnabled());
    // The trail must end with these entries, in this order, once the window opens and Edit runs.
    QVERIFY(trail(db()).endsWith("Open Update WalkIn File Form; Click Edit; "));
    w->cmdClose_Click();
    QVERIFY(trail(db()).endsWith("Click Exit; Exit Update WalkIn File Form; "));
}

void TstWalkInUpdate::loadMapsValues_data()
{
    QTest::addColumn<QString>("hosp");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("civil");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("town");
    // A load maps stored codes to display text: sex "M" shows MALE, civil status "2" shows
    // MARRIED, the date is shown as MM/dd/yyyy, and the address joins Town and Province.
    QTest::newRow("all filled") << "W1001"
                                << "MALE"
                                << "MARRIED"
                                << "05/17/1980"
                                << "45"
                                << "CALAMBA, LAGUNA";
    // NULL sex and NULL civil status show the first entry of each list (FEMALE, SINGLE); a NULL
    // date and a NULL age show empty.
    QTest::newRow("nulls") << "W1002"
                           << "FEMALE"
                           << "SINGLE"
                           << ""
                           << ""
                           << "";
    QTest::newRow("empty civil status") << "W1003"
                                        << "FEMALE"
                                        << "SINGLE"
                                        << "02/03/2001"
                                        << "25"
                                        << "";
    // Sex "X" falls back to FEMALE, and civil status "4" shows SEPARATED.
    QTest::newRow("other sex letter") << "W1010"
                                      << "FEMALE"
                                      << "SEPARATED"
                                      << ""
                                      << "7"
                                      << "";
}

void TstWalkInUpdate::loadMapsValues()
{
    QFETCH(QString, hosp);
    QFETCH(QString, sex);
    QFETCH(QString, civil);
    QFETCH(QString, birth);
    QFETCH(QString, age);
    QFETCH(QString, town);
    frmWalkInUpdate* w = shown();
    w->LoadWalkIn(hosp);
    QCOMPARE(w->txtHospNum->text(), hosp);
    QCOMPARE(w->cmbSex->currentText(), sex);
    QCOMPARE(w->cmbCivil->currentText(), civil);
    // An empty birth date is an empty optional, so it is compared as "".
    QCOMPARE(w->dtpBirthDate->date() ? w->dtpBirthDate->date()->toString("MM/dd/yyyy") : QString(""), birth);
    QCOMPARE(w->txtAge->text(), age);
    QCOMPARE(w->txtAddress3->text(), town);
    // an unknown number changes nothing
    w->LoadWalkIn("W9999");
    QCOMPARE(w->txtHospNum->text(), hosp);
}

// A walk-in with nulls loads as empty and is saved back with sex "F" and civil status "1".
void TstWalkInUpdate::roundTripWithNulls()
{
    frmWalkInUpdate* w = shown();
    w->LoadWalkIn("W1002");
    QList<QStringList> calls;
    // The real procedure is kept so the registry can wrap it to record each argument list and then
    // put it back right after the save, before any QCOMPARE can return early.
    const qdb::Procedure real = *qdb::ProcedureRegistry::find("PATIENT_DATA..spGlobal_UpdateWalkIn");
    qdb::ProcedureRegistry::add("PATIENT_DATA..spGlobal_UpdateWalkIn", [&](qdb::Database& d, const QStringList& a) {
        calls << a;
        return real(d, a);
    });
    w->cmdSave_Click();
    qdb::ProcedureRegistry::add("PATIENT_DATA..spGlobal_UpdateWalkIn", real);
    QCOMPARE(calls.size(), 1);
    // Fields that loaded empty are passed as empty strings. FEMALE and SINGLE save as "F" and "1".
    QCOMPARE(calls[0], (QStringList{"W1002", "SANTOS", "ANA", "REYES", "", "", "F", "1", "", "", ""}));
    const qdb::RecordSet rs =
        db().query("SELECT BirthDate, Age, Sex, CivilStatus FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W1002'");
    // The empty birth date is stored as NULL, while the empty age is stored as "".
    QVERIFY(rs.value(0, 0).isNull());
    QCOMPARE(rs.text(0, 1), QString(""));
    QCOMPARE(rs.text(0, 2), QString("F"));
    QCOMPARE(rs.text(0, 3), QString("1"));
}

void TstWalkInUpdate::ageCheck_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("age"); // "" : no message
    // Each row is set relative to today, so every case holds on whatever day the test runs.
    const QDate today = QDate::currentDate();
    QTest::newRow("the age typed is right") << today.addYears(-40) << "40"
                                            << "";
    // Example: two years ago plus one day means the birthday has not come yet, so 1 year is
    // complete; the typed 2 is replaced by 1 and a message is shown.
    QTest::newRow("completed years, not the years' difference") << today.addYears(-2).addDays(1) << "2"
                                                                << "1";
    QTest::newRow("another number") << today.addYears(-40) << "39"
                                    << "40";
    QTest::newRow("no age") << today.addYears(-5) << ""
                            << "5";
    // An invalid QDate becomes an empty optional, so no check is done and the typed "12" stays.
    QTest::newRow("no date: nothing") << QDate() << "12"
                                      << "";
}

void TstWalkInUpdate::ageCheck()
{
    QFETCH(QDate, birth);
    QFETCH(QString, typed);
    QFETCH(QString, age);
    frmWalkInUpdate* w = shown();
    w->dtpBirthDate->setDate(birth.isValid() ? std::optional<QDate>(birth) : std::nullopt);
    w->txtAge->setText(typed);
    // The lost-focus handler is called directly; the check runs only in this handler.
    w->dtpBirthDate_LostFocus();
    if (age.isEmpty()) {
        QVERIFY(qui::MsgScript::texts().isEmpty());
        QCOMPARE(w->txtAge->text(), typed);
    } else {
        QCOMPARE(qui::MsgScript::texts(), QStringList{"The patient's age will be updated to " + age + "."});
        QCOMPARE(w->txtAge->text(), age);
    }
}

void TstWalkInUpdate::saveWritesTheChangeLogAndSearchesAgain()
{
    frmWalkInUpdate* w = shown();
    // Search followed by Edit loads the single O'BRIEN hit, so the form works on W1001.
    w->txtSearch->setText("O'B");
    w->Search();
    w->cmdEdit_Click();
    w->txtFirstName->setText("PATRICK");
    // Sex index 1 saves "F". Civil index 5 saves "5", which is displayed as DIVORCED.
    w->cmbSex->setCurrentIndex(1);
    w->cmbCivil->setCurrentIndex(5);
    w->dtpBirthDate->setDate(QDate(1981, 6, 7));
    w->txtAge->setText("44");
    w->cmdSave_Click();
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Patient's information has been updated."});
    QCOMPARE(qui::MsgScript::shown().value(0).buttons, int(qui::vbOKOnly | qui::vbInformation));
    const qdb::RecordSet rs = db().query(
        "SELECT FirstName, Sex, CivilStatus, BirthDate, Age, Town FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W1001'");
    // Town was not edited, and the save writes it back unchanged.
    QCOMPARE(rs.row(0), (QVariantList{"PATRICK", "F", "5", "1981-06-07", "44", "CALAMBA"}));
    const qdb::RecordSet log = db().query("SELECT EmployeeID, Module, Action FROM BUILD_FILE..tbUserUpdateLog");
    QCOMPARE(log.rowCount(), 1);
    // This is the only log row. Its action text ends with the hospital number that was saved.
    QCOMPARE(log.row(0), (QVariantList{"1002", "PA", "UPDATE WALK-IN FILE W1001"}));
    // the entry emptied, tab 0, the same search again
    QCOMPARE(w->ssWalkIn->currentIndex(), 0);
    QCOMPARE(w->txtHospNum->text(), QString(""));
    QVERIFY(!w->dtpBirthDate->date());
    QCOMPARE(w->cmbCivil->currentText(), QString("DIVORCED")); // the lists keep their choice
    // Running the "O'B" search again shows the saved first name in grid column 3.
    QCOMPARE(w->grdTable->rowCountData(), 1);
    QCOMPARE(w->grdTable->text(0, 3), QString("PATRICK"));
    QVERIFY(!w->cmdSave->isEnabled());
    QVERIFY(trail(db()).endsWith("Click Edit; Click Save; "));
}

// A failure after the walk-in was updated (the change log) leaves the walk-in as it was, and no log row.
void TstWalkInUpdate::failureAfterTheUpdateLeavesNoChange()
{
    frmWalkInUpdate* w = shown();
    w->LoadWalkIn("W1001");
    w->txtLastName->setText("CHANGED");
    const qdb::Procedure real = *qdb::ProcedureRegistry::find("BUILD_FILE..spBuild_LogUserUpdate");
    qdb::ProcedureRegistry::add("BUILD_FILE..spBuild_LogUserUpdate", [](qdb::Database&, const QStringList&) -> qdb::RecordSet {
        throw qdb::DbError("BUILD_FILE..spBuild_LogUserUpdate", "database is locked");
    });
    // click() goes through the button's clicked signal, unlike the direct cmdSave_Click calls in
    // the other tests.
    w->cmdSave->click(); // through the guard
    qdb::ProcedureRegistry::add("BUILD_FILE..spBuild_LogUserUpdate", real);
    QCOMPARE(qui::MsgScript::texts().size(), 1);
    QVERIFY(qui::MsgScript::texts()[0].startsWith("Save failed"));
    QCOMPARE(db().scalar("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W1001'").toString(),
             QString("O'BRIEN"));
    QCOMPARE(changeLogRows(db()), 0);
    // The failed save must not leave a transaction open on the connection.
    QVERIFY(!db().inTransaction());
    QCOMPARE(w->txtLastName->text(), QString("CHANGED")); // the entry stays
    QCOMPARE(w->txtHospNum->text(), QString("W1001"));
}

void TstWalkInUpdate::walkInGoneSinceTheLoad()
{
    frmWalkInUpdate* w = shown();
    w->LoadWalkIn("W1003");
    // The row is deleted after the load, so the save finds no walk-in to update.
    db().exec("DELETE FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W1003'");
    w->cmdSave_Click();
    // The message is built from the shared walkin text helper, and no change-log row is written.
    QCOMPARE(qui::MsgScript::texts(), QStringList{walkin::notOnFileText("W1003")});
    QCOMPARE(changeLogRows(db()), 0);
    QCOMPARE(w->txtHospNum->text(), QString("W1003"));
    // and an age out of range is refused before anything is written
    qui::MsgScript::reset();
    w->LoadWalkIn("W1001");
    w->txtAge->setText("400");
    w->cmdSave_Click();
    QCOMPARE(qui::MsgScript::texts(), QStringList{walkin::ageInvalidText()});
    // The stored age is still the value from init.
    QCOMPARE(db().scalar("SELECT Age FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W1001'").toString(), QString("45"));
}

void TstWalkInUpdate::zipLookUps()
{
    frmWalkInUpdate* w = shown();
    w->LoadWalkIn("W1002");
    // The zip field is on the Edit tab.
    w->ssWalkIn->setCurrentIndex(1);
    w->txtZipCode->setText("4000");
    // Enter on the zip field looks up the tbCoTown row added in init.
    QTest::keyClick(w->txtZipCode, Qt::Key_Return);
    QCOMPARE(w->txtAddress3->text(), QString("CALAMBA, LAGUNA"));
    QCOMPARE(w->txtZipCode->text(), QString("4000"));
    // the button asks the department search's list
    w->txtZipCode->clear();
    w->txtAddress3->clear();
    // This script answers the modal code-search dialog once by pressing Select; since 4000 is the
    // only town row, that row is the one picked.
    qui::ModalScript::once("frmCodeSearch", [](QWidget* pick) { static_cast<frmCodeSearch*>(pick)->cmdSelect_Click(); });
    w->cmdZipCode_Click();
    QCOMPARE(w->txtZipCode->text(), QString("4000"));
    QCOMPARE(w->txtAddress3->text(), QString("CALAMBA, LAGUNA"));
}

// Enter walks the edit fields in the order of the design.
void TstWalkInUpdate::enterMovesThroughTheFields()
{
    frmWalkInUpdate* w = shown();
    // Focus changes only reach a window that is active, so the test waits until it is active
    // before pressing keys.
    QApplication::setActiveWindow(w);
    QTRY_VERIFY(w->isActiveWindow());
    w->LoadWalkIn("W1001");
    w->ssWalkIn->setCurrentIndex(1);
    const QList<QWidget*> order{w->txtLastName, w->txtFirstName, w->txtMiddleName, w->dtpBirthDate, w->cmbSex,
                                w->cmbCivil,    w->txtAddress1,  w->txtAddress2,   w->txtZipCode};
    w->txtLastName->setFocus();
    for (int i = 1; i < order.size(); ++i) {
        // Each Enter is sent to whichever widget has focus, and focus must move to the next widget
        // in order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    QTest::keyClick(w->txtZipCode, Qt::Key_Return); // the zip look-up: one town, focus to Save
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->cmdSave));
}

QTEST_MAIN(TstWalkInUpdate)
#include "tst_walkinupdate.moc"
