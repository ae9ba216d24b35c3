// The validation dialogs driven by keys, the lock screen and the unlock by another user, and the
// access code in front of a JAT discharge clearance.
#include "MainWindowFixture.h"
#include "core/frmDeletePassword.h"
#include "core/frmPassCode.h"
#include "core/frmStandBy.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/modStoredProcs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace modGlobals;
using qui::ModalScript;
using qui::MsgScript;

namespace {

// What a person does in a dialog: keys typed into its boxes, then a finishing key.
struct Typing {
    // Typed into the first box, after which type() presses Return there before moving to the
    // password box.
    QString user;
    QString password;
    Qt::Key finish = Qt::Key_Return; // in the password box; Key_Escape: Esc there
};

// Keys typed; a character beyond Latin-1 (no key event of QTest carries it) arrives as an input method would put it.
void keys(QLineEdit* box, const QString& text)
{
    // Iterating a QString yields UTF-16 code units, so a character outside the Basic Multilingual
    // Plane arrives as two surrogate units, each above 0xFF and each inserted separately.
    for (QChar c : text) {
        // Units up to 0xFF go through QTest::keyClicks so the widget receives genuine key events;
        // anything higher skips key events and lands through insert().
        if (c.unicode() > 0xFF)
            box->insert(QString(c));
        else
            QTest::keyClicks(box, QString(c));
    }
}

// Keys are sent to each box by pointer rather than to the focused widget, so whatever Return in
// the user box does to focus, the password still lands in the password box.
void type(QLineEdit* user, QLineEdit* password, const Typing& t)
{
    keys(user, t.user);
    QTest::keyClick(user, Qt::Key_Return);
    keys(password, t.password);
    QTest::keyClick(password, t.finish);
}

} // namespace

// QTest calls initTestCase once, then init, the test function and cleanup around every function
// and every data row.
class TstValidation : public QObject {
    Q_OBJECT
private slots:
    // The fixture lives for the whole class, so database changes such as the XR01 user and the
    // charge slip counter persist from one test or row to the next.
    void initTestCase() { f.setUp(); }
    void cleanupTestCase() { f.tearDown(); }
    // Runs before every row, so each row starts as the fixture's user with the validator globals
    // holding known values.
    void init()
    {
        // The fixture's user is the one logged in (an unlock of another test switched it).
        if (!gobjCurrentUser || gobjCurrentUser->EmployeeCode() != MainWindowFixture::kUser) {
            // The new user replaces gobjCurrentUser only after its login succeeds; the department
            // code is set before the login call.
            auto* u = new clsCurrentUser;
            u->setPasswordDeptcode("PA");
            QVERIFY(u->login(MainWindowFixture::kUser, "Breathe-42"));
            gobjCurrentUser.reset(u);
        }
        // Reset separately because the unlock rows change gstrEmployeeCode even when
        // gobjCurrentUser is later restored.
        gstrEmployeeCode = MainWindowFixture::kUser;
        f.registerOpeners();
        // Non-empty values let the dialog tests prove that loading a dialog empties the validator
        // globals, rather than finding them already empty.
        gstrValidatorID = "OLD";
        gstrValidatorName = "OLD NAME";
    }
    // Closes whatever windows a test left open so the next test starts with none.
    void cleanup() { f.closeWindows(); }

    void coSigner_data();
    void coSigner();
    void coSignerRefusedThenEsc();
    void passCode_data();
    void passCode();
    void deletePassword_data();
    void deletePassword();
    void deletePasswordCloseBoxAfterAnAcceptance();
    void dialogsRefuseAnOpenTransaction();

    void unlock_data();
    void unlock();
    void lockScreenIgnoresEscAndClose();
    void chargeSlipLabelShowsTheNextNumber();

    void dischargeClearanceFollowsTheAccessCode_data();
    void dischargeClearanceFollowsTheAccessCode();

private:
    MainWindowFixture f;
};

// Each row gives the typed user and password, the validator ID and name expected afterwards, and
// whether the dialog refuses and stays open with a message.
void TstValidation::coSigner_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("id"); // gstrValidatorID after
    QTest::addColumn<QString>("name"); // gstrValidatorName after
    QTest::addColumn<bool>("refused");
    QTest::newRow("accepted") << "1003"
                              << "therapy1003"
                              << "1003"
                              << "CUNANAN, JOEL PANGAN" << false;
    // Blanks are trimmed before lookup, so " 1003 " and " therapy1003  " are accepted exactly like
    // the first row.
    QTest::newRow("blanks around both") << "  1003 "
                                        << " therapy1003  "
                                        << "1003"
                                        << "CUNANAN, JOEL PANGAN" << false;
    // Apostrophes are removed from both boxes, so "10'03" becomes "1003", "therapy'1003" becomes
    // "therapy1003", and the row is accepted.
    QTest::newRow("apostrophes dropped") << "10'03"
                                         << "therapy'1003"
                                         << "1003"
                                         << "CUNANAN, JOEL PANGAN" << false;
    QTest::newRow("wrong password") << "1003"
                                    << "therapy1002"
                                    << ""
                                    << "" << true;
    QTest::newRow("unknown user") << "7777"
                                  << "therapy1003"
                                  << ""
                                  << "" << true;
    // XR01 is added with department "XR" while init sets the password department to "PA", so a
    // correct password is still refused.
    QTest::newRow("another department") << "XR01"
                                        << "xray-01"
                                        << ""
                                        << "" << true;
    // Refused with the same single message as a wrong password.
    QTest::newRow("character outside the code page") << "1003" << QString::fromUtf8("therapy1003\xE6\x97\xA5") << ""
                                                     << "" << true;
}

void TstValidation::coSigner()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    // Added only when absent, because the fixture's database keeps it from one row to the next and
    // a second insert would duplicate it.
    if (f.db().query("SELECT 1 FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = 'XR01'").isEmpty())
        hdb::addUser(f.db(), {"XR01", "RAMOS", "LINA", "", "XR", "TECHNOLOGIST", false}, "xray-01");
    bool openAfter = false;
    QString typedUser, typedPassword;
    // The script runs while the dialog is shown modally, recording its visibility and box contents
    // before Run returns.
    ModalScript::once<frmTransaction_UserValidation>([&](frmTransaction_UserValidation* w) {
        QCOMPARE(gstrValidatorID, QString("")); // emptied at load
        QCOMPARE(gstrValidatorName, QString(""));
        type(w->txtUserID, w->txtAccessCode, {user, password});
        openAfter = w->isVisible();
        typedUser = w->txtUserID->text();
        typedPassword = w->txtAccessCode->text();
    });
    // Run returns the accepted validator ID, or "" when the dialog is refused or dismissed.
    const QString answer = frmTransaction_UserValidation::Run();
    QCOMPARE(answer, id);
    QCOMPARE(gstrValidatorID, id);
    QCOMPARE(gstrValidatorName, name);
    QCOMPARE(openAfter, refused);
    // Holds in every row, so apostrophes are stripped from the boxes themselves, not only from the
    // lookup.
    QVERIFY(!typedUser.contains('\'') && !typedPassword.contains('\''));
    if (refused) {
        // remove() changes the local copy; the refused rows carry no blanks, so only apostrophe
        // stripping could alter the box, and "7777" compares as "7777".
        QCOMPARE(typedUser, user.remove('\'')); // kept as typed
        // Exactly one message per refusal: one Return in the password box produces one check.
        QCOMPARE(MsgScript::shown().size(), 1);
        QCOMPARE(MsgScript::shown()[0].text, QString("Unauthorized User for this department"));
        QCOMPARE(MsgScript::shown()[0].title, QString("Message"));
        QCOMPARE(MsgScript::shown()[0].buttons, int(qui::vbInformation));
    } else {
        QVERIFY(MsgScript::shown().isEmpty());
    }
}

// A refusal leaves the dialog usable: Esc in the user box still closes it and Run returns "".
void TstValidation::coSignerRefusedThenEsc()
{
    ModalScript::once<frmTransaction_UserValidation>([](frmTransaction_UserValidation* w) {
        type(w->txtUserID, w->txtAccessCode, {"1003", "nope"});
        QVERIFY(w->isVisible());
        QTest::keyClick(w->txtUserID, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(frmTransaction_UserValidation::Run(), QString(""));
    // Esc right away, at the dialog itself
    ModalScript::once<frmTransaction_UserValidation>([](frmTransaction_UserValidation* w) {
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(frmTransaction_UserValidation::Run(), QString(""));
}

// The finishing key is held as an int column and cast back to Qt::Key when typed.
void TstValidation::passCode_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("finish");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("message");
    // Blanks around both values are trimmed, so 1002 is accepted.
    QTest::newRow("granted") << " 1002 "
                             << " therapy1002 " << int(Qt::Key_Return) << true << false;
    // A correct password for a user without the grant gets the same "Invalid Password! (-)"
    // message as a wrong one.
    QTest::newRow("not granted module 29") << "1003"
                                           << "therapy1003" << int(Qt::Key_Return) << false << true;
    QTest::newRow("wrong password") << "1001"
                                    << "therapy1002" << int(Qt::Key_Return) << false << true;
    // Unlike the co-signer dialog, the box keeps the apostrophes, and the lookup with them fails.
    QTest::newRow("apostrophe taken as typed") << "10'02"
                                               << "x'y" << int(Qt::Key_Return) << false << true;
    // Esc in the password box closes without a message, and Run returns false.
    QTest::newRow("Esc") << "1002"
                         << "therapy1002" << int(Qt::Key_Escape) << false << false;
}

void TstValidation::passCode()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, finish);
    QFETCH(bool, accepted);
    QFETCH(bool, message);
    QString typed;
    bool openAfter = false;
    ModalScript::once<frmPassCode>([&](frmPassCode* w) {
        QCOMPARE(gstrValidatorID, QString(""));
        type(w->txtUserID, w->txtAccessCode, {user, password, Qt::Key(finish)});
        typed = w->txtUserID->text();
        openAfter = w->isVisible();
    });
    QCOMPARE(frmPassCode::Run(), accepted);
    // The box holds exactly what was typed, blanks and apostrophes included, in every row.
    QCOMPARE(typed, user);
    // Only an acceptance sets the validator globals; otherwise they stay as emptied at load, not
    // "OLD".
    QCOMPARE(gstrValidatorID, accepted ? QString("1002") : QString(""));
    QCOMPARE(gstrValidatorName, accepted ? QString("BELMONTE, CLARISSA DIZON") : QString(""));
    QCOMPARE(openAfter, message);
    // Message rows expect exactly one text; the others expect none at all.
    QCOMPARE(MsgScript::texts(), message ? QStringList{"Invalid Password! (-)"} : QStringList{});
    if (message) {
        QCOMPARE(MsgScript::shown()[0].title, QString("Message"));
        QCOMPARE(MsgScript::shown()[0].buttons, int(qui::vbInformation));
    }
}

// "how" names the finishing action: Return in the password box, a click on cmdEnter, Esc, or
// closing the window.
void TstValidation::deletePassword_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("how"); // "enter", "button", "esc", "close"
    QTest::addColumn<bool>("proceed");
    QTest::addColumn<bool>("message");
    // 1002 and 1001 hold right 8 and 1003 does not; VerifyID is compared with the trimmed user, so
    // " 1002" gives "1002".
    QTest::newRow("right 8, Enter") << " 1002"
                                    << "therapy1002 "
                                    << "enter" << true << false;
    QTest::newRow("right 8, the Enter button") << "1001"
                                               << "chief1001"
                                               << "button" << true << false;
    QTest::newRow("no right 8") << "1003"
                                << "therapy1003"
                                << "enter" << false << true;
    QTest::newRow("wrong password") << "1002"
                                    << "therapy1003"
                                    << "button" << false << true;
    // Apostrophes are kept as typed, and the lookup with them fails with the message.
    QTest::newRow("apostrophe taken as typed") << "O'NEIL"
                                               << "it's"
                                               << "enter" << false << true;
    QTest::newRow("Esc") << "1002"
                         << "therapy1002"
                         << "esc" << false << false;
    QTest::newRow("close box") << "1002"
                               << "therapy1002"
                               << "close" << false << false;
}

void TstValidation::deletePassword()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, how);
    QFETCH(bool, proceed);
    QFETCH(bool, message);
    bool openAfter = false;
    ModalScript::once<frmDeletePassword>([&](frmDeletePassword* w) {
        // OKProceed starts false at every showing, before anything is typed.
        QCOMPARE(w->OKProceed, false);
        QTest::keyClicks(w->txtUserID, user);
        QTest::keyClick(w->txtUserID, Qt::Key_Return);
        QTest::keyClicks(w->txtPassword, password);
        if (how == "enter")
            QTest::keyClick(w->txtPassword, Qt::Key_Return);
        else if (how == "button")
            QTest::mouseClick(w->cmdEnter, Qt::LeftButton);
        else if (how == "esc")
            QTest::keyClick(w->txtPassword, Qt::Key_Escape);
        else
            w->close();
        // True only when a refused attempt leaves the dialog up with its message.
        openAfter = w->isVisible();
    });
    QCOMPARE(frmDeletePassword::Run(), proceed);
    // The fields read below are those left on the form by the showing that just finished.
    frmDeletePassword* w = qui::instance<frmDeletePassword>();
    QCOMPARE(w->OKProceed, proceed);
    // On success VerifyID is the trimmed ID; on every failure or dismissal it is "".
    QCOMPARE(w->VerifyID, proceed ? user.trimmed() : QString(""));
    if (proceed)
        QCOMPARE(w->VerifyName,
                 user.trimmed() == "1002" ? QString("BELMONTE, CLARISSA DIZON") : QString("ALMAZAN, RICARDO TUAZON"));
    QCOMPARE(openAfter, message);
    QCOMPARE(MsgScript::texts(), message ? QStringList{"Password not valid!"} : QStringList{});
    if (message) {
        // This dialog titles its message with the application name, unlike "Message" in the other
        // two dialogs.
        QCOMPARE(MsgScript::shown()[0].title, QCoreApplication::applicationName());
        QCOMPARE(MsgScript::shown()[0].buttons, int(qui::vbInformation));
    }
}

// An acceptance must not carry over: each showing resets both the answer Run returns and
// OKProceed.
void TstValidation::deletePasswordCloseBoxAfterAnAcceptance()
{
    ModalScript::once<frmDeletePassword>([](frmDeletePassword* w) {
        QTest::keyClicks(w->txtUserID, "1002");
        QTest::keyClicks(w->txtPassword, "therapy1002");
        QTest::keyClick(w->txtPassword, Qt::Key_Return);
    });
    QVERIFY(frmDeletePassword::Run());
    // The next showing is closed by its close box: it never reuses the earlier answer.
    ModalScript::once<frmDeletePassword>([](frmDeletePassword* w) { w->close(); });
    QVERIFY(!frmDeletePassword::Run());
    // The form's field agrees with the second Run, so a caller reading OKProceed sees the latest
    // answer.
    QVERIFY(!qui::instance<frmDeletePassword>()->OKProceed);
}

// With a transaction open on the fixture's connection, each Run throws std::logic_error before
// showing anything.
void TstValidation::dialogsRefuseAnOpenTransaction()
{
    qdb::Transaction tx(f.db());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, frmTransaction_UserValidation::Run());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, frmPassCode::Run());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, frmDeletePassword::Run());
    // Empty because none of the three dialogs was shown.
    QVERIFY(ModalScript::shownClasses().isEmpty());
}

void TstValidation::unlock_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("cancel");
    // The same user and both failures leave the session as it was; only "another user" switches
    // it.
    QTest::addColumn<QString>("employee"); // gstrEmployeeCode after; "" : the lock stays
    QTest::newRow("the same user") << MainWindowFixture::kUser << "Breathe-42" << false << MainWindowFixture::kUser;
    QTest::newRow("another user") << "1002"
                                  << "therapy1002" << false << "1002";
    QTest::newRow("wrong password") << "1002"
                                    << "therapy1003" << false << "";
    QTest::newRow("cancelled login") << "1002"
                                     << "therapy1002" << true << "";
}

void TstValidation::unlock()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, cancel);
    QFETCH(QString, employee);
    frmMainMenu* m = f.openMainWindow();
    // Set after the main window opens, so every row starts as the fixture's user.
    gstrEmployeeCode = MainWindowFixture::kUser;
    const qlonglong first = glngLogSequence;
    const QString panel = m->StatusBarPanels[0]->text();
    const int sessionsBefore = f.db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbQEL_UserLogin").toInt();
    bool lockedAfterLogin = false;

    // The login is scripted by class name and cast by hand; cancel clicks cmdCancel, otherwise
    // both boxes are filled directly before clicking OK.
    ModalScript::once("frmLogin", [&](QWidget* w) {
        auto* login = static_cast<frmLogin*>(w);
        if (cancel) {
            login->cmdCancel->click();
            return;
        }
        login->txtUserID->setText(user);
        login->txtPassword->setText(password);
        login->cmdOK->click();
    });
    // The login's script runs during this key press, since Space activates the focused UNLOCK
    // button and opens the login; lockedAfterLogin then records whether the lock outlived it.
    ModalScript::once<frmStandBy>([&](frmStandBy* w) {
        QCOMPARE(w->cmdOK->text(), QString("&UNLOCK"));
        QVERIFY(w->isModal());
        QTest::keyClick(w->cmdOK, Qt::Key_Space); // "&UNLOCK" by the keyboard
        lockedAfterLogin = w->isVisible();
    });
    // Both scripts run before trigger returns, because each window is shown modally.
    m->mnuLock->trigger(); // Ctrl+L
    QVERIFY(ModalScript::shownClasses().contains("frmStandBy"));
    QVERIFY(ModalScript::shownClasses().contains("frmLogin"));
    // The lock stays up exactly in the wrong password and cancelled rows.
    QCOMPARE(lockedAfterLogin, employee.isEmpty());

    const int sessions = f.db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbQEL_UserLogin").toInt();
    // Covers both rows where the lock stays and the same user unlocking: no new session in either
    // case.
    if (employee.isEmpty() || employee == MainWindowFixture::kUser) {
        // Nothing switched: the same session row, still open, the same user everywhere.
        QCOMPARE(glngLogSequence, first);
        QCOMPARE(gstrEmployeeCode, QString(MainWindowFixture::kUser));
        QVERIFY(!f.sessionClosed(first));
        QCOMPARE(sessions, sessionsBefore);
        QCOMPARE(m->StatusBarPanels[0]->text(), panel);
        QCOMPARE(gobjCurrentUser->EmployeeCode(), QString(MainWindowFixture::kUser));
        return;
    }
    // Another user: the first row closed, the new user's opened, and from now on the trail, the
    // status bar and the login component name the new user.
    QVERIFY(f.sessionClosed(first));
    // Switching opens a new session row with its own sequence, still open, and adds exactly one
    // row.
    QVERIFY(glngLogSequence != first);
    QVERIFY(!f.sessionClosed(glngLogSequence));
    QCOMPARE(sessions, sessionsBefore + 1);
    QCOMPARE(f.db()
                 .scalar("SELECT EmployeeID FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence})
                 .toString(),
             employee);
    QCOMPARE(gstrEmployeeCode, employee);
    QCOMPARE(gobjCurrentUser->EmployeeCode(), employee);
    QCOMPARE(m->StatusBarPanels[0]->text(), QString("USER: BELMONTE, CLARISSA DIZON"));
    // Saved so the write below can be shown to touch only the new session's trail.
    const QString firstTrail = f.trail(first);
    // Written with gstrEmployeeCode, which is now 1002, so the text must reach the new sequence's
    // trail.
    ActivityTrail::Write(gstrEmployeeCode, "Open Request Entry Form; ");
    QVERIFY(f.trail(glngLogSequence).endsWith("Open Request Entry Form; "));
    QCOMPARE(f.trail(first), firstTrail);
    // Closing the first row left its employee as the fixture's user.
    QVERIFY(f.db()
                .query("SELECT 1 FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ? AND EmployeeID = ?",
                       {first, QString(MainWindowFixture::kUser)})
                .rowCount() == 1);
    // The connection is the application's: it stays open and usable.
    QVERIFY(f.db().scalar("SELECT 1").toInt() == 1);
}

void TstValidation::lockScreenIgnoresEscAndClose()
{
    f.openMainWindow();
    bool stillUp = false;
    ModalScript::once<frmStandBy>([&](frmStandBy* w) {
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClick(w->cmdOK, Qt::Key_Escape);
        w->close();
        stillUp = w->isVisible();
        // The window has no close button and is application modal, so Esc on the window or the
        // button and close() all leave it up.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
    });
    qui::instance<frmMainMenu>()->mnuLock->trigger();
    QVERIFY(stillUp);
}

void TstValidation::chargeSlipLabelShowsTheNextNumber()
{
    frmMainMenu* m = f.openMainWindow();
    // Sets the counter on every row of the table to 4321.
    f.db().exec("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = 4321");
    modStoredProcs::ShowNextChargeSlip();
    QCOMPARE(m->lblChargeslip->text(), QString("4321"));
    // The label's text is updated even though it is hidden.
    QVERIFY(!m->lblChargeslip->isVisible());
    // No counter row: the label keeps its caption.
    f.db().exec("DELETE FROM CLINICAL_AREA..tbPulmoSlip");
    modStoredProcs::ShowNextChargeSlip();
    QCOMPARE(m->lblChargeslip->text(), QString("4321"));
    // Puts back a counter row, since later tests share the fixture's database.
    f.db().exec("INSERT INTO CLINICAL_AREA..tbPulmoSlip(SlipID, chargeslip) VALUES(1, 2001)");
}

void TstValidation::dischargeClearanceFollowsTheAccessCode_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("user"); // "" : Esc in the access code dialog
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("clearedBy"); // "" : no clearance shown
    QTest::newRow("JAT, accepted") << "JAT"
                                   << "1002"
                                   << "therapy1002"
                                   << "1002";
    QTest::newRow("JAT, refused then Esc") << "JAT"
                                           << "1003"
                                           << "therapy1003"
                                           << "";
    // No user: the script types nothing and Esc closes the access code dialog at once.
    QTest::newRow("JAT, Esc") << "JAT"
                              << ""
                              << ""
                              << "";
    // Clients other than JAT skip the access code dialog, and the clearance names the logged-in
    // user.
    QTest::newRow("other client: the login's user") << "VUL"
                                                    << ""
                                                    << "" << MainWindowFixture::kUser;
}

void TstValidation::dischargeClearanceFollowsTheAccessCode()
{
    QFETCH(QString, client);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, clearedBy);
    // The client code passed here decides whether the access code dialog appears.
    frmMainMenu* m = f.openMainWindow(client);
    // Stand-ins of the ward's windows: the list gives back a chosen admission, the clearance notes who.
    openers::add<openers::DischargeNotice>("frmDischargeNotice", [](openers::DischargeNotice& h) {
        h.Valid = true;
        h.IDNum = "300001";
    });
    QStringList cleared;
    // Records admission, user and validator name for each clearance opened; an empty list means
    // none was.
    openers::add<openers::ClearPatient>(
        "frmClearPatient", [&](openers::ClearPatient& h) { cleared << h.IDNum + "/" + h.UserID + "/" + gstrValidatorName; });
    // A refused attempt leaves the dialog open with its message, so Esc is needed then, as it is
    // when nothing was typed.
    ModalScript::once<frmPassCode>([&](frmPassCode* w) {
        if (!user.isEmpty())
            type(w->txtUserID, w->txtAccessCode, {user, password});
        if (w->isVisible())
            QTest::keyClick(w->txtAccessCode, Qt::Key_Escape);
    });
    m->OpenDischargeNotice();
    // The access code dialog is shown only for client JAT.
    QCOMPARE(ModalScript::shownClasses().contains("frmPassCode"), client == "JAT");
    if (clearedBy.isEmpty()) {
        QVERIFY(cleared.isEmpty());
        return;
    }
    QCOMPARE(cleared.size(), 1);
    // The first two parts are admission and clearing user, for example "300001/1002" for the
    // accepted JAT row.
    QCOMPARE(cleared[0].section('/', 0, 1), "300001/" + clearedBy);
    if (client == "JAT")
        QCOMPARE(cleared[0].section('/', 2), QString("BELMONTE, CLARISSA DIZON"));
}

// Q_OBJECT is declared in this .cpp, so its moc output is included here, after QTEST_MAIN.
QTEST_MAIN(TstValidation)
#include "tst_validation.moc"
