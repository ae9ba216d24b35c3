// The three patient look-up classes and their choosers.
#include "PatientFixture.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/clsOutpatientSearch.h"
#include "patients/clsRegularPatientSearch.h"
#include "patients/frmAddWalkIn.h"
#include "patients/frmPatientList.h"
#include "patients/frmRegisteredOPD.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;

using namespace fixture;

// Unlike the list tests, init adds no rows: each test inserts only the patients it needs.
class TstLookupClasses : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { scripted(); }
    void init()
    {
        m_t = std::make_unique<TestDb>();
        db().setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(15, 0)); });
        resetScripts();
    }
    void cleanup()
    {
        resetScripts();
        // Globals go before the database so no object outlives the connection it uses.
        modGlobals::ReleaseAll();
        m_t.reset();
    }

    void outPatientAccountChecks_data();
    void outPatientAccountChecks();
    void outPatientRecordFields();
    void outPatientChooserClosedFillsNothing();
    void isWexmoraPatient_data();
    void isWexmoraPatient();

    void regularAndCashExactHit_data();
    void regularAndCashExactHit();
    void withoutListNoMatchFailsSilently_data();
    void withoutListNoMatchFailsSilently();
    void cashChooserArgumentsAndChoice();
    void regularChooserSetup();
    void chosenPatientGoneFailsWithMessage();
    void failedLookupKeepsEarlierRecord();

    void registeredOpdFlagSense();
    void chooserSearchText();
    void emptyListLeavesSelectDisabled();
    void addCashPatientRegistersAndListsTheNewPatient();
    void longListListsEveryMatch_data();
    void longListListsEveryMatch();
    void currentTickedAtEveryShowing_data();
    void currentTickedAtEveryShowing();

    void templateBecomesCall_data();
    void templateBecomesCall();
    void badTemplateIsRefused_data();
    void badTemplateIsRefused();

    void screenshots();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
};

// ---- clsOutpatientSearch ---------------------------------------------------------------------------

void TstLookupClasses::outPatientAccountChecks_data()
{
    QTest::addColumn<bool>("chooser"); // chosen in the list (else: the key names it exactly)
    QTest::addColumn<bool>("wexmoraOn"); // the hospital's Wexmora setting
    QTest::addColumn<bool>("member"); // the registration belongs to the programme
    QTest::addColumn<bool>("closed"); // the account has a billing date
    QTest::addColumn<bool>("personal"); // account number = hospital number
    QTest::addColumn<bool>("allowCash"); // gblnAllowChargeCashBasis
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("messages");

    const QString closed = clsOutpatientSearch::closedAccountText();
    const QString personal = clsOutpatientSearch::personalAccountText();
    //                                  chooser wex    member closed personal allow  accepted
    QTest::newRow("open company account") << true << false << false << false << false << false << true << QStringList();
    QTest::newRow("closed") << true << false << false << true << false << false << false << QStringList{closed};
    QTest::newRow("personal") << true << false << false << false << true << false << false << QStringList{personal};
    QTest::newRow("personal, cash basis allowed") << true << false << false << false << true << true << true << QStringList();
    // Without cash-basis permission both refusals are shown, closed first; with it only the closed
    // message remains and the account is still refused.
    QTest::newRow("closed and personal: both messages")
        << true << false << false << true << true << false << false << QStringList{closed, personal};
    QTest::newRow("closed and personal, cash basis allowed")
        << true << false << false << true << true << true << false << QStringList{closed};
    // With the Wexmora setting off, being a programme member changes nothing and a closed account
    // is refused.
    QTest::newRow("setting off: membership counts for nothing")
        << true << false << true << true << false << false << false << QStringList{closed};
    // With the setting on, a member passes even a closed personal account without any message.
    QTest::newRow("programme member, closed and personal")
        << true << true << true << true << true << false << true << QStringList();
    QTest::newRow("setting on, not a member, closed")
        << true << true << false << true << false << false << false << QStringList{closed};
    QTest::newRow("setting on, not a member, closed and personal")
        << true << true << false << true << true << true << false << QStringList{closed};
    // With the setting on and not a member, a personal account is refused although cash basis is
    // allowed.
    QTest::newRow("setting on, not a member, personal (cash basis setting not asked)")
        << true << true << false << false << true << true << false << QStringList{personal};
    QTest::newRow("setting on, not a member, open") << true << true << false << false << false << false << true << QStringList();
    // When the key names the registration exactly no chooser opens, and neither the closed nor the
    // personal check refuses it.
    QTest::newRow("exact hit: closed and personal pass")
        << false << false << false << true << true << false << true << QStringList();
    QTest::newRow("exact hit, setting on: closed passes")
        << false << true << false << true << false << false << true << QStringList();
}

void TstLookupClasses::outPatientAccountChecks()
{
    QFETCH(bool, chooser);
    QFETCH(bool, wexmoraOn);
    QFETCH(bool, member);
    QFETCH(bool, closed);
    QFETCH(bool, personal);
    QFETCH(bool, allowCash);
    QFETCH(bool, accepted);
    QFETCH(QStringList, messages);

    master(db(), "100001", "SANTOS", "MARIA");
    // The account number equal to the hospital number makes the account personal; a billing date
    // closes it; the last value is the programme flag.
    registration(db(), "500001B", "100001", personal ? QVariant("100001") : QVariant("C0001"),
                 closed ? QVariant("2026-03-05 16:10:00") : QVariant(), member ? 1 : 0);
    gblnIsWexmora = wexmoraOn;
    gblnAllowChargeCashBasis = allowCash;

    bool chooserShown = false;
    // The chooser is modal; this script runs while it is shown and selects its only row.
    qui::ModalScript::once<frmRegisteredOPD>([&](frmRegisteredOPD* w) {
        chooserShown = true;
        // opened with an empty first search text: the open registrations by an empty last name
        QCOMPARE(w->lastCall(), (ProcCall{"Clinical_Area..spGlobal_RegisteredOPD", {"0", "0", ""}}));
        QCOMPARE(w->grdTable->rowCountData(), 1);
        QCOMPARE(w->grdTable->text(0, 1), QString("500001B"));
        w->cmdSelect_Click();
    });

    clsOutpatientSearch search;
    // An empty key opens the chooser; the exact registration number finds the patient without it.
    QCOMPARE(search.ValidatePatient(chooser ? "" : "500001B"), accepted);
    QCOMPARE(chooserShown, chooser);
    QCOMPARE(qui::MsgScript::texts(), messages);
    // Every message has the title Message and only an OK button; the closed-account one has the
    // exclamation icon and the personal one the information icon.
    for (const qui::ShownMessage& m : qui::MsgScript::shown()) {
        QCOMPARE(m.title, QString("Message"));
        QCOMPARE(qui::msgButtons(m.buttons), int(qui::vbOKOnly));
        QCOMPARE(qui::msgIcon(m.buttons),
                 int(m.text == clsOutpatientSearch::closedAccountText() ? qui::vbExclamation : qui::vbInformation));
    }
    // A refused look-up fills no field, so every property stays empty.
    QCOMPARE(search.IdNumber(), accepted ? QString("500001B") : QString());
    QCOMPARE(search.HospitalNumber(), accepted ? QString("100001") : QString());
    // The billing date is given as month/day/year only for an accepted closed account.
    QCOMPARE(search.BillingDate(), accepted && closed ? QString("03/05/2026") : QString());
}

void TstLookupClasses::outPatientRecordFields()
{
    // The sixth master value is the birth date used for BirthDate and Age.
    master(db(), "100001", "SANTOS", "MARIA", "DELA CRUZ", QVariant(), "1980-05-17");
    registration(db(), "500001B", "100001", "C0003", QVariant(), 0, "2026-03-05 14:05:00");
    master(db(), "100002", "REYES", "JUAN", "", "");
    registration(db(), "500002B", "100002", "100002", "2026-03-06 00:30:00", 0, "2026-03-05 00:15:00", "2026-03-05 23:59:00");
    // Company is found by account number in this table; an account without a row gives an empty
    // company.
    db().exec("INSERT INTO BUILD_FILE..tbCoCompany(AccountNum, Company) VALUES('C0003', 'PACIFIC RIM ASSURANCE')");

    clsOutpatientSearch a;
    QVERIFY(a.ValidatePatient("500001B"));
    QCOMPARE(a.IdNumber(), QString("500001B"));
    QCOMPARE(a.HospitalNumber(), QString("100001"));
    QCOMPARE(a.LastName(), QString("SANTOS"));
    QCOMPARE(a.FirstName(), QString("MARIA"));
    QCOMPARE(a.MiddleName(), QString("DELA CRUZ"));
    QCOMPARE(a.AccountNum(), QString("C0003"));
    QCOMPARE(a.Company(), QString("PACIFIC RIM ASSURANCE"));
    // Dates come as MM/dd/yyyy and times as a two-digit twelve-hour clock with AM or PM and no
    // blank.
    QCOMPARE(a.AdmDate(), QString("03/05/2026"));
    QCOMPARE(a.AdmTime(), QString("02:05PM"));
    QCOMPARE(a.DcrDate(), QString()); // not discharged
    QCOMPARE(a.DcrTime(), QString());
    QCOMPARE(a.BillingDate(), QString());
    QCOMPARE(a.Sex(), QString("F"));
    QCOMPARE(a.BirthDate(), QString("05/17/1980"));
    QCOMPARE(a.Age(), QString("45")); // completed years on the server's today
    QCOMPARE(a.Town(), QString("RIVERSIDE"));
    QCOMPARE(a.CivilStatus(), QString("1")); // none recorded

    clsOutpatientSearch b;
    QVERIFY(b.ValidatePatient("500002B"));
    // Fifteen minutes after midnight is shown as 12:15AM, not 00:15.
    QCOMPARE(b.AdmTime(), QString("12:15AM"));
    QCOMPARE(b.DcrDate(), QString("03/05/2026"));
    // One minute before midnight is shown as 11:59PM.
    QCOMPARE(b.DcrTime(), QString("11:59PM"));
    QCOMPARE(b.BillingDate(), QString("03/06/2026"));
    // The second registration's account equals its hospital number, with no company row, so
    // Company is empty.
    QCOMPARE(b.Company(), QString());
    QCOMPARE(b.CivilStatus(), QString("1")); // empty text
    QVERIFY(qui::MsgScript::shown().isEmpty());
}

void TstLookupClasses::outPatientChooserClosedFillsNothing()
{
    master(db(), "100001", "SANTOS", "MARIA");
    registration(db(), "500001B", "100001", "C0001");
    qui::ModalScript::once<frmRegisteredOPD>([](frmRegisteredOPD* w) {
        QCOMPARE(w->txtSearch->text(), QString("SANTOS")); // a name is no number: the list opens with it
        // Closing the chooser leaves Valid false, so the look-up fails without a message.
        w->cmdClose_Click();
    });
    clsOutpatientSearch s;
    QVERIFY(!s.ValidatePatient("SANTOS"));
    QCOMPARE(s.IdNumber(), QString());
    QVERIFY(!qui::instance<frmRegisteredOPD>()->Valid);
    QVERIFY(qui::MsgScript::shown().isEmpty());
}

void TstLookupClasses::isWexmoraPatient_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: no registration
    QTest::addColumn<bool>("member");
    // A null flag counts as no membership; any non-zero value counts as membership.
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::Int)) << false;
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("2") << QVariant(2) << true;
    // Without a registration the answer is false.
    QTest::newRow("no registration") << QVariant() << false;
}

void TstLookupClasses::isWexmoraPatient()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, member);
    master(db(), "100001", "SANTOS", "MARIA");
    if (stored.isValid())
        registration(db(), "500001B", "100001", "C0001", QVariant(), stored);
    QCOMPARE(clsOutpatientSearch().isWexmoraPatient("500001B"), member);
}

// ---- clsRegularPatientSearch and clsCashPatientSearch ------------------------------------------------

void TstLookupClasses::regularAndCashExactHit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("hosp");
    QTest::addColumn<QString>("idNumber");
    QTest::newRow("regular: admission") << "regular"
                                        << "300001"
                                        << "100001"
                                        << "300001";
    QTest::newRow("regular: out-patient registration") << "regular"
                                                       << "500001B"
                                                       << "100002"
                                                       << "500001B";
    // Blanks around the key are trimmed before the exact look-up.
    QTest::newRow("regular: blanks around the key") << "regular"
                                                    << " 300001 "
                                                    << "100001"
                                                    << "300001";
    // A walk-in is found by its hospital number; IdNumber stays empty because a walk-in has no
    // admission or registration.
    QTest::newRow("cash") << "cash"
                          << "W1001"
                          << "W1001"
                          << "";
    // The walk-in number is matched in any case and returned as stored.
    QTest::newRow("cash: any case") << "cash"
                                    << "w1001"
                                    << "W1001"
                                    << "";
}

void TstLookupClasses::regularAndCashExactHit()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QString, hosp);
    QFETCH(QString, idNumber);
    master(db(), "100001", "SANTOS", "MARIA");
    master(db(), "100002", "REYES", "JUAN", "", QVariant());
    admission(db(), "300001", "100001");
    registration(db(), "500001B", "100002", "C0001");
    walkIn(db(), "W1001", "GARCIA", "ANA");

    if (kind == "regular") {
        clsRegularPatientSearch s;
        // The second argument allows the chooser, but an exact hit returns without showing any
        // window.
        QVERIFY(s.ValidatePatient(key, true));
        QCOMPARE(s.HospitalNumber(), hosp);
        QCOMPARE(s.IdNumber(), idNumber);
        QVERIFY(!s.LastName().isEmpty());
        QVERIFY(!s.CivilStatus().isEmpty());
    } else {
        clsCashPatientSearch s;
        QVERIFY(s.ValidatePatient(key, true));
        QCOMPARE(s.HospitalNumber(), hosp);
        QCOMPARE(s.LastName(), QString("GARCIA"));
        // Age and birth date come from the walk-in helper's default birth date, with age in
        // completed years by the fixed clock.
        QCOMPARE(s.Age(), QString("36"));
        QCOMPARE(s.BirthDate(), QString("01/02/1990"));
        // No civil status stored gives "1", as for out-patients.
        QCOMPARE(s.CivilStatus(), QString("1"));
    }
    QVERIFY(qui::ModalScript::shownClasses().isEmpty()); // no window
    QVERIFY(qui::MsgScript::shown().isEmpty());
}

void TstLookupClasses::withoutListNoMatchFailsSilently_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("regular, empty key") << "regular"
                                        << "";
    QTest::newRow("regular, a name") << "regular"
                                     << "SANTOS";
    QTest::newRow("cash, empty key") << "cash"
                                     << "";
    QTest::newRow("cash, unknown number") << "cash"
                                          << "W9";
}

void TstLookupClasses::withoutListNoMatchFailsSilently()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    master(db(), "100001", "SANTOS", "MARIA");
    admission(db(), "300001", "100001");
    walkIn(db(), "W1001", "SANTOS", "ANA");
    walkIn(db(), "W1002", "SANTOS", "BEA");
    // With the chooser not allowed, a key that names no patient exactly fails silently, even a
    // name that two walk-ins share.
    const bool found = kind == "regular" ? clsRegularPatientSearch().ValidatePatient(key, false)
                                         : clsCashPatientSearch().ValidatePatient(key, false);
    QVERIFY(!found);
    QVERIFY(qui::ModalScript::shownClasses().isEmpty());
    QVERIFY(qui::MsgScript::shown().isEmpty());
}

void TstLookupClasses::cashChooserArgumentsAndChoice()
{
    walkIn(db(), "W1001", "SMITH", "ANA");
    walkIn(db(), "W1002", "SMITH", "BEA");
    walkIn(db(), "W123", "JONES", "CARL");
    qui::ModalScript::once<frmPatientList>([](frmPatientList* w) {
        QCOMPARE(w->windowTitle(), QString("Walk In Patients"));
        // The label repeats the title followed by four blanks.
        QCOMPARE(w->lblLabel0->text(), QString("Walk In Patients    "));
        QVERIFY(w->cmdAddWalkIn->isVisible());
        // The current-only box is hidden for walk-ins, yet the first argument is still sent as
        // "1".
        QVERIFY(!w->chkCurrent->isVisible());
        // The arguments are the current flag, the search-by index and the text; index 0 searches
        // by name.
        QCOMPARE(w->lastCall(), (ProcCall{"RADIOLOGY..spGlobal_CashPatients", {"1", "0", "SMITH"}}));
        QCOMPARE(w->grdTable->rowCountData(), 2);
        // Index 1 searches by number, which makes the second argument "1".
        w->cmbSearch->setCurrentIndex(1); // "Admission #"
        w->txtSearch->setText("123");
        QTest::keyClick(w->txtSearch, Qt::Key_Return);
        QCOMPARE(w->lastCall(), (ProcCall{"RADIOLOGY..spGlobal_CashPatients", {"1", "1", "123"}}));
        QCOMPARE(w->grdTable->rowCountData(), 0); // numbers are exact: W123 is not 123
        w->cmbSearch->setCurrentIndex(0);
        // "Last, first" narrows the name search to the walk-in whose first name starts with B.
        w->txtSearch->setText("SMITH, B");
        // LoadList runs the same search as Return.
        w->LoadList();
        QCOMPARE(w->grdTable->rowCountData(), 1);
        QCOMPARE(w->grdTable->text(0, 1), QString("W1002"));
        w->cmdSelect_Click();
    });
    clsCashPatientSearch s;
    QVERIFY(s.ValidatePatient("SMITH", true));
    QCOMPARE(s.HospitalNumber(), QString("W1002"));
    QCOMPARE(s.FirstName(), QString("BEA"));
    // ResultCode holds the chosen number, which the search class reads back as its hospital
    // number.
    QCOMPARE(qui::instance<frmPatientList>()->ResultCode, QString("W1002"));
}

void TstLookupClasses::regularChooserSetup()
{
    master(db(), "100001", "SANTOS", "MARIA");
    master(db(), "100002", "SANTOS", "JUAN");
    admission(db(), "300001", "100001");
    // The sixth value is the discharge time, so this admission is not a current stay.
    admission(db(), "300002", "100002", QVariant(), 0, "2026-03-04 10:00:00"); // went home
    registration(db(), "500001B", "100002", "C0001");
    qui::ModalScript::once<frmPatientList>([](frmPatientList* w) {
        QCOMPARE(w->windowTitle(), QString("Regular Patients"));
        QVERIFY(!w->cmdAddWalkIn->isVisible());
        // The regular search passes its query template to the chooser, where '#1' to '#3' are
        // replaced by the three arguments.
        QCOMPARE(w->PatientQuery, QString("Clinical_Area..spGlobal_RegularPatients '#1','#2','#3'"));
        // the hidden box stays ticked: current stays only (not the discharged admission)
        QCOMPARE(w->lastCall(), (ProcCall{"Clinical_Area..spGlobal_RegularPatients", {"1", "0", "SANTOS"}}));
        QCOMPARE(w->grdTable->rowCountData(), 2);
        QSet<QString> numbers{w->grdTable->text(0, 1), w->grdTable->text(1, 1)};
        // Compared as a set because the two rows may come in either order.
        QCOMPARE(numbers, (QSet<QString>{"300001", "500001B"}));
        w->grdTable->setCurrentRowIndex(w->grdTable->text(0, 1) == "300001" ? 0 : 1);
        emit w->grdTable->activated(w->grdTable->currentRowIndex()); // a double click selects
    });
    clsRegularPatientSearch s;
    QVERIFY(s.ValidatePatient("SANTOS", true));
    QCOMPARE(s.IdNumber(), QString("300001"));
    QCOMPARE(s.HospitalNumber(), QString("100001"));
}

void TstLookupClasses::chosenPatientGoneFailsWithMessage()
{
    walkIn(db(), "W1001", "SMITH", "ANA");
    walkIn(db(), "W1002", "SMITH", "BEA");
    qui::ModalScript::once<frmPatientList>([this](frmPatientList* w) {
        w->grdTable->setCurrentRowIndex(0);
        // another workstation removes the patient before the choice is read again
        db().exec("DELETE FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?", {w->grdTable->text(0, 1)});
        w->cmdSelect_Click();
    });
    clsCashPatientSearch s;
    QVERIFY(!s.ValidatePatient("SMITH", true));
    QCOMPARE(s.HospitalNumber(), QString());
    // The message names the number read from the chosen row.
    QCOMPARE(qui::MsgScript::texts(), QStringList{"The patient with number W1001 could not be found."});
}

void TstLookupClasses::failedLookupKeepsEarlierRecord()
{
    walkIn(db(), "W1001", "SMITH", "ANA");
    clsCashPatientSearch s;
    QVERIFY(s.ValidatePatient("W1001", false));
    // The failed look-up leaves the fields of the earlier hit in place.
    QVERIFY(!s.ValidatePatient("W404", false));
    QCOMPARE(s.HospitalNumber(), QString("W1001"));
}

// ---- The choosers ----------------------------------------------------------------------------------

void TstLookupClasses::registeredOpdFlagSense()
{
    master(db(), "100001", "SANTOS", "MARIA");
    registration(db(), "500001B", "100001", "C0001");
    registration(db(), "500002B", "100001", "C0001", QVariant(), 0, "2026-02-01 09:00:00", "2026-02-01 17:00:00");
    qui::ModalScript::once<frmRegisteredOPD>([](frmRegisteredOPD* w) {
        QCOMPARE(w->windowTitle(), QString("Registered Outpatients"));
        QCOMPARE(w->lblLabel0->text(), QString("Registered Outpatients    "));
        // frmRegisteredOPD starts ticked and sends "0" for ticked, the reverse of frmPatientList.
        QVERIFY(w->chkCurrent->isChecked());
        QCOMPARE(w->lastCall().args.value(0), QString("0"));
        // Only the open registration is listed; the second was discharged.
        QCOMPARE(w->grdTable->rowCountData(), 1); // the open registration only
        w->chkCurrent->click(); // unticked: every registration
        QCOMPARE(w->lastCall().args.value(0), QString("1"));
        QCOMPARE(w->grdTable->rowCountData(), 2);
        w->chkCurrent->click();
        QCOMPARE(w->lastCall().args.value(0), QString("0"));
        QCOMPARE(w->grdTable->horizontalHeaderItem(1)->text(), QString("Adm #"));
        QCOMPARE(w->grdTable->horizontalHeaderItem(5)->text(), QString("Adm. Date"));
        // Six columns, with the admission number in column 1 and the admission date in column 5.
        QCOMPARE(w->grdTable->columnCount(), 6);
        w->cmdClose_Click();
    });
    clsOutpatientSearch s;
    // The empty key opens the chooser, and closing it refuses the look-up.
    QVERIFY(!s.ValidatePatient(""));

    // frmPatientList sends the box as it reads: ticked "1", unticked "0"
    frmPatientList* list = qui::instance<frmPatientList>();
    list->PatientQuery = "Clinical_Area..spGlobal_RegularPatients '#1','#2','#3'";
    // Setting a caption makes the current-only box visible, which the next script checks.
    list->CurrentCaption = "Current Registration Only";
    qui::ModalScript::once<frmPatientList>([](frmPatientList* w) {
        QVERIFY(w->chkCurrent->isVisible());
        QCOMPARE(w->lastCall().args.value(0), QString("1"));
        w->chkCurrent->click();
        QCOMPARE(w->lastCall().args.value(0), QString("0"));
    });
    qui::showModal(list);
}

void TstLookupClasses::chooserSearchText()
{
    walkIn(db(), "W1001", "Smith", "ANA");
    frmPatientList* w = qui::instance<frmPatientList>();
    // The walk-in template, so the three arguments go to the cash procedure.
    w->PatientQuery = clsCashPatientSearch::kQueryTemplate;
    w->PatientRecord = "  Smith "; // the opener's text keeps its case; blanks are not sent
    qui::ModalScript::once<frmPatientList>([](frmPatientList* w) {
        QCOMPARE(w->txtSearch->text(), QString("  Smith "));
        // The search is run at show time with the opener's text trimmed.
        QCOMPARE(w->lastCall().args.value(2), QString("Smith"));
        w->txtSearch->clear();
        QTest::keyClicks(w->txtSearch, "o'br"); // typed text turns upper case; an apostrophe is a value
        QTest::keyClick(w->txtSearch, Qt::Key_Return);
        // The apostrophe stays inside the argument value, not quoted into the statement.
        QCOMPARE(w->lastCall().args.value(2), QString("O'BR"));
        // No walk-in name starts with the typed text.
        QCOMPARE(w->grdTable->rowCountData(), 0);
    });
    qui::showModal(w);
}

void TstLookupClasses::emptyListLeavesSelectDisabled()
{
    qui::ModalScript::once<frmRegisteredOPD>([](frmRegisteredOPD* w) {
        QVERIFY(w->grdTable->isEmptyList());
        QVERIFY(!w->cmdSelect->isEnabled());
        emit w->grdTable->activated(0); // double click and Enter do nothing
        QVERIFY(w->isVisible());
        QVERIFY(!w->Valid);
        w->reject(); // Esc: as Close
        QVERIFY(!w->isVisible());
    });
    clsOutpatientSearch s;
    QVERIFY(!s.ValidatePatient("NOBODY"));
    QVERIFY(qui::MsgScript::shown().isEmpty());
}

void TstLookupClasses::addCashPatientRegistersAndListsTheNewPatient()
{
    walkIn(db(), "W1001", "SMITH", "ANA");
    // first showing: left without saving; second: O'BRIEN registered
    qui::ModalScript::once<frmAddWalkIn>([](frmAddWalkIn* a) { a->cmdExit_Click(); });
    qui::ModalScript::once<frmAddWalkIn>([](frmAddWalkIn* a) {
        a->txtLastName->setText("O'BRIEN");
        a->txtFirstName->setText("PAT");
        a->mskBdate->setDate(QDate(1990, 1, 2));
        a->cmdSave_Click();
    });
    qui::ModalScript::once<frmPatientList>([](frmPatientList* w) {
        const ProcCall before = w->lastCall();
        w->cmdAddWalkIn->click();
        // NewEntry stays false when the form is left without saving.
        QVERIFY(!qui::instance<frmAddWalkIn>()->NewEntry);
        QCOMPARE(w->lastCall(), before); // nothing saved: the list is not loaded again
        w->cmdAddWalkIn->click();
        QVERIFY(qui::instance<frmAddWalkIn>()->NewEntry);
        // After a save the chooser takes the new last name as its search text and runs the search
        // with it.
        QCOMPARE(w->txtSearch->text(), QString("O'BRIEN"));
        QCOMPARE(w->lastCall().args.value(2), QString("O'BRIEN"));
        QCOMPARE(w->grdTable->rowCountData(), 1);
        // The new walk-in gets the number the save generates; only it matches the new name.
        QCOMPARE(w->grdTable->text(0, 1), QString("W1"));
        w->cmdClose_Click();
    });
    // Closing the chooser after an empty key refuses the look-up without a message.
    QVERIFY(!clsCashPatientSearch().ValidatePatient("", true));
    QVERIFY(qui::MsgScript::texts().isEmpty());
}

// The choosers list every match by name, however many (no row cap, no hint), in name order.
void TstLookupClasses::longListListsEveryMatch_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("walk-ins") << "cash";
    QTest::newRow("open out-patient registrations") << "opd";
    QTest::newRow("current stays") << "regular";
}

void TstLookupClasses::longListListsEveryMatch()
{
    QFETCH(QString, kind);
    const int n = 1203; // well past the old cap of 500 rows
    {
        // One transaction holds the thousands of inserts until commit.
        qdb::Transaction tx(db());
        for (int i = 0; i < n; ++i) {
            // inserted out of name order: the list sorts them
            const int k = (i * 7) % n;
            // Zero-padding to four digits makes text order equal number order, so row r must hold
            // N r.
            const QString first = QStringLiteral("N%1").arg(k, 4, 10, QChar('0'));
            const QString hosp = QString::number(200000 + i);
            if (kind == "cash") {
                // Walk-ins need no master row, so the rest of the loop is skipped.
                walkIn(db(), QStringLiteral("W%1").arg(5000 + i), "SMITH", first);
                continue;
            }
            master(db(), hosp, "SMITH", first);
            if (kind == "opd")
                registration(db(), QStringLiteral("%1B").arg(600000 + i), hosp, "C0001");
            else
                admission(db(), QString::number(300000 + i), hosp);
        }
        master(db(), "199999", "SMYTHE", "ZED"); // another name: not listed
        admission(db(), "299999", "199999");
        registration(db(), "599999B", "199999", "C0001");
        walkIn(db(), "W4999", "SMYTHE", "ZED");
        tx.commit();
    }
    auto check = [n](PatientChooser* w) {
        QCOMPARE(w->grdTable->rowCountData(), n);
        // Column 3 holds the first name: the first, middle (601) and last (1202) rows prove every
        // match is listed in name order.
        QCOMPARE(w->grdTable->text(0, 3), QString("N0000"));
        QCOMPARE(w->grdTable->text(n / 2, 3), QStringLiteral("N%1").arg(n / 2, 4, 10, QChar('0')));
        QCOMPARE(w->grdTable->text(n - 1, 3), QStringLiteral("N%1").arg(n - 1, 4, 10, QChar('0')));
        QVERIFY(!w->findChild<QLabel*>("lblLimit"));
        // Setting the last row current must succeed, which needs every row to be there.
        QVERIFY(w->grdTable->setCurrentRowIndex(n - 1));
        w->cmdSelect_Click();
    };
    QString chosen;
    if (kind == "opd") {
        qui::ModalScript::once<frmRegisteredOPD>([&](frmRegisteredOPD* w) { check(w); });
        frmRegisteredOPD* w = qui::instance<frmRegisteredOPD>();
        w->PatientRecord = "SMITH";
        qui::showModal(w);
        // ResultCode is read after the modal showing returns.
        chosen = w->ResultCode;
    } else {
        qui::ModalScript::once<frmPatientList>([&](frmPatientList* w) { check(w); });
        frmPatientList* w = qui::instance<frmPatientList>();
        w->PatientQuery = kind == "cash" ? QString(clsCashPatientSearch::kQueryTemplate)
                                         : QStringLiteral("Clinical_Area..spGlobal_RegularPatients '#1','#2','#3'");
        w->PatientRecord = "SMITH";
        qui::showModal(w);
        chosen = w->ResultCode;
    }
    QVERIFY(!chosen.isEmpty()); // the last row can be chosen
}

// "Current Registration Only" is ticked whenever the chooser opens, even after the user unticked it
// at the last showing of the same window: the list opens with the open stays only.
void TstLookupClasses::currentTickedAtEveryShowing_data()
{
    QTest::addColumn<QString>("kind");
    // What each chooser sends for a ticked box: frmRegisteredOPD "0", frmPatientList "1".
    QTest::addColumn<QString>("tickedFlag");
    QTest::newRow("registered out-patients") << "opd"
                                             << "0";
    QTest::newRow("regular patients") << "regular"
                                      << "1";
}

void TstLookupClasses::currentTickedAtEveryShowing()
{
    QFETCH(QString, kind);
    QFETCH(QString, tickedFlag);
    master(db(), "100001", "SANTOS", "MARIA");
    registration(db(), "500001B", "100001", "C0001");
    admission(db(), "300001", "100001");
    master(db(), "100002", "SANTOS", "JUAN");
    registration(db(), "500002B", "100002", "C0001", QVariant(), 0, "2026-02-01 09:00:00", "2026-02-01 17:00:00");
    admission(db(), "300002", "100002", QVariant(), 0, "2026-03-04 10:00:00"); // went home

    const int open = kind == "opd" ? 1 : 2; // the open registration (and the admission, for regular)
    // Every stay: two registrations, plus two admissions for the regular chooser.
    const int every = kind == "opd" ? 2 : 4;
    const QString unticked = tickedFlag == "0" ? "1" : "0";
    // The first showing unticks the box and closes; the second, on the same window instance, must
    // open ticked again with only the open stays.
    QList<std::function<void(PatientChooser*)>> showings{[&](PatientChooser* w) {
                                                             QVERIFY(w->chkCurrent->isChecked());
                                                             QCOMPARE(w->grdTable->rowCountData(), open);
                                                             w->chkCurrent->click(); // the user wants the closed stays too
                                                             QCOMPARE(w->lastCall().args.value(0), unticked);
                                                             QCOMPARE(w->grdTable->rowCountData(), every);
                                                             w->cmdClose_Click();
                                                         },
                                                         [&](PatientChooser* w) {
                                                             QVERIFY(w->chkCurrent->isChecked());
                                                             QCOMPARE(w->lastCall().args.value(0), tickedFlag);
                                                             QCOMPARE(w->grdTable->rowCountData(), open);
                                                             w->cmdClose_Click();
                                                         }};
    for (const auto& showing : showings) {
        if (kind == "opd") {
            // The showing is captured by reference, which is sound because the modal showing ends
            // within this iteration.
            qui::ModalScript::once<frmRegisteredOPD>([&](frmRegisteredOPD* w) { showing(w); });
            frmRegisteredOPD* w = qui::instance<frmRegisteredOPD>();
            w->PatientRecord = "SANTOS";
            qui::showModal(w);
        } else {
            qui::ModalScript::once<frmPatientList>([&](frmPatientList* w) { showing(w); });
            frmPatientList* w = qui::instance<frmPatientList>();
            w->PatientQuery = "Clinical_Area..spGlobal_RegularPatients '#1','#2','#3'";
            w->CurrentCaption = "Current Registration Only";
            w->PatientRecord = "SANTOS";
            qui::showModal(w);
        }
        // A failed check inside a script only returns from that lambda, so the loop stops here
        // instead of running the next showing.
        QVERIFY(!QTest::currentTestFailed());
    }
    // Two showings were recorded, one per entry in the list.
    QCOMPARE(qui::ModalScript::shownClasses().size(), 2);
}

// ---- Query templates -------------------------------------------------------------------------------

void TstLookupClasses::templateBecomesCall_data()
{
    QTest::addColumn<QString>("tmpl");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("args");
    // Each '#n' is replaced by the n-th value, counted from 1, and the quotes around it are
    // removed.
    QTest::newRow("cash") << "RADIOLOGY..spGlobal_CashPatients '#1','#2','#3'" << QStringList{"1", "0", "SMITH"}
                          << "RADIOLOGY..spGlobal_CashPatients" << QStringList{"1", "0", "SMITH"};
    // Blanks are trimmed, placeholders keep their order and unused values are dropped: '#3','#1'
    // over a, b, c gives c, a.
    QTest::newRow("blanks and order") << "  Clinical_Area..spX  '#3' , '#1'  " << QStringList{"a", "b", "c"}
                                      << "Clinical_Area..spX" << QStringList{"c", "a"};
    // A substituted value stays one argument even when it holds quotes and commas.
    QTest::newRow("values stay values") << "X..sp '#3'" << QStringList{"", "", "O'BRIEN','1"} << "X..sp"
                                        << QStringList{"O'BRIEN','1"};
    // Substitution is a single pass: a value that looks like a placeholder is not replaced again.
    QTest::newRow("a value holding a placeholder is not read again")
        << "X..sp '#1','#2'" << QStringList{"#2", "b"} << "X..sp" << QStringList{"#2", "b"};
    // A doubled quote becomes one, an unquoted 7 stays as text, and a placeholder inside a quoted
    // literal is replaced in place: '%#3%' gives %Z%.
    QTest::newRow("literal arguments and quotes")
        << "X..sp 'A''B',7,'%#3%'" << QStringList{"", "", "Z"} << "X..sp" << QStringList{"A'B", "7", "%Z%"};
    QTest::newRow("no arguments") << "X..sp" << QStringList{} << "X..sp" << QStringList{};
}

void TstLookupClasses::templateBecomesCall()
{
    QFETCH(QString, tmpl);
    QFETCH(QStringList, values);
    QFETCH(QString, procedure);
    QFETCH(QStringList, args);
    const ProcCall c = ProcCall::fromTemplate(tmpl, values);
    QCOMPARE(c.procedure, procedure);
    QCOMPARE(c.args, args);
}

void TstLookupClasses::badTemplateIsRefused_data()
{
    QTest::addColumn<QString>("tmpl");
    QTest::newRow("empty") << "";
    QTest::newRow("statement") << "SELECT * FROM PATIENT_DATA..tbMaster";
    // An unclosed quote is refused.
    QTest::newRow("open quote") << "X..sp '#1";
    // Arguments must be separated by commas.
    QTest::newRow("missing comma") << "X..sp '#1' '#2'";
    // A quote inside the procedure name is refused.
    QTest::newRow("name with a quote") << "X..sp';DROP '#1'";
}

void TstLookupClasses::badTemplateIsRefused()
{
    QFETCH(QString, tmpl);
    // Every malformed template throws std::invalid_argument instead of building a call.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ProcCall::fromTemplate(tmpl, {"1", "0", "A"}));
}

void TstLookupClasses::screenshots()
{
    // Pictures are saved only when this environment variable names a folder.
    const QString dir = qEnvironmentVariable("QUELLORA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("set QUELLORA_SCREENSHOTS to a folder to save pictures of the windows");
    master(db(), "100001", "SANTOS", "MARIA");
    master(db(), "100002", "SALAZAR", "JUAN");
    registration(db(), "500001B", "100001", "C0001");
    registration(db(), "500002B", "100002", "100002");
    walkIn(db(), "W1001", "SMITH", "ANA");
    qui::ModalScript::once<frmRegisteredOPD>([dir](frmRegisteredOPD* w) {
        QVERIFY(w->grab().save(dir + "/frmRegisteredOPD.png"));
        w->cmdClose_Click();
    });
    // The empty key opens the out-patient chooser, whose script saves its picture and closes it.
    clsOutpatientSearch().ValidatePatient("");
    qui::ModalScript::once<frmPatientList>([dir](frmPatientList* w) {
        QVERIFY(w->grab().save(dir + "/frmPatientList.png"));
        w->cmdClose_Click();
    });
    // "S" names no walk-in exactly, so the cash chooser opens and its script saves the picture.
    clsCashPatientSearch().ValidatePatient("S", true);
}

QTEST_MAIN(TstLookupClasses)
#include "tst_lookupclasses.moc"
