// The window platform: message service, modal scripting, window registry, action guard, key
// filters, twips and colours.
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextStart.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypingLimit.h"
#include "platform/ui/Windows.h"

#include "support/RealMessage.h"
#include "support/ScriptedChild.h"

#include <QtTest>
#include <QtWidgets>
#include <optional>

using namespace qui;

// A plain window that counts how often it is shown and how often its load ran.
class frmProbe : public QWidget {
    Q_OBJECT
public:
    frmProbe()
    {
        auto* lay = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        txtName->setObjectName("txtName");
        lay->addWidget(txtName);
        ++constructed;
    }
    ~frmProbe() override { ++destroyed; }
    QLineEdit* txtName;
    int shows = 0;
    bool closeOnShow = false;
    static inline int constructed = 0;
    static inline int destroyed = 0;

protected:
    void showEvent(QShowEvent* e) override
    {
        if (!e->spontaneous())
            ++shows;
        if (closeOnShow) // a window that finds nothing to show and closes itself
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
};

// A window whose load names the control that takes the focus: not the first of its tab order.
class frmFocusProbe : public QWidget {
    Q_OBJECT
public:
    frmFocusProbe()
    {
        cboKind = comboBox(this, "cboKind", ComboStyle::DropDownList, Tw{120, 120, 2000, 345});
        cboKind->addItems({"A", "B"});
        txtSearch = textBox(this, "txtSearch", Tw{120, 600, 3000, 345});
        cmdGo = button(this, "cmdGo", "&Go", Tw{3300, 600, 1000, 345});
        resize(400, 200);
        focusOnShow(this, txtSearch);
    }
    QComboBox* cboKind;
    QLineEdit* txtSearch;
    QPushButton* cmdGo;
    void cmdGo_Click() { ++clicks; }
    void fail(const QString& why) { throw std::runtime_error(why.toStdString()); }
    void boom() { fail("no patient"); }
    int clicks = 0;
};

class dlgProbe : public QDialog {
    Q_OBJECT
public:
    dlgProbe() { setWindowTitle("Probe dialog"); }
};

// Whether scripted mode was on before this program's set-up turned it on.
static bool s_scriptedAtStart = false;

class TstUi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void scriptedMessagesAreRecordedAndAnswered();
    void closeBoxAnswer_data();
    void closeBoxAnswer();
    void realMessageBox_data();
    void realMessageBox();

    void registryKeepsOneInstanceUntilReset();
    void freshWindowsAreNewEachTime();
    void modelessWindowIsBroughtToFrontNotShownTwice();
    void modalScriptRunsActionAndReturns();
    void modalScriptOrderAndDialogResult();
    void modalWindowThatClosesOnLoadSkipsItsAction();
    void modalOfOpenWindowIsRefused();
    void unscriptedModalFailsLoudly();
    void environmentCannotAnswerQuestions();
    void realModalWindowRunsItsOwnLoop();
    void modalWindowStandsOverItsOpener();
    void modalWindowIsADialogToTheWindowManager_data();
    void modalWindowIsADialogToTheWindowManager();

    void guardRollsBackAndTellsOnce_data();
    void guardRollsBackAndTellsOnce();
    void nestedGuardsReportOnceAtTheOuterAction();
    void modalWindowGuardsItsOwnActions();
    void handlerFromNestedEventLoopGuardsItself();

    void upperCaseWhileTyping();
    void filledTextShowsFromItsStart_data();
    void filledTextShowsFromItsStart();
    void apostropheBecomesBackquote();
    void enterMovesToNextField();
    void typingLimitCutsOnlyTheUsersInput_data();
    void typingLimitCutsOnlyTheUsersInput();

    void twips_data();
    void twips();
    void colours_data();
    void colours();

    void factoriesNameCaptionAndPlace();
    void layoutPlacedControlsKeepTheirSize();
    void actionTextOfAControl_data();
    void actionTextOfAControl();
    void guardedConnectTellsFailureOnce_data();
    void guardedConnectTellsFailureOnce();
    void guardedConnectPassesSignalArguments();
    void focusGoesToTheNamedControlWhenShown();
    void focusOnShowKeepsTheUsersPlaceOnReactivation();
    void focusOnShowSkipsAnUnusableControl();
    void focusOnActivationOnEachReturn_data();
    void focusOnActivationOnEachReturn();
    void focusOnActivationLeavesTheOpenersLastWord();
    void focusInIsAMoveNotAReturn_data();
    void focusInIsAMoveNotAReturn();
    void altWithALetterTypesNothing_data();
    void altWithALetterTypesNothing();
    void focusOutIsALeaveOnlyToAnotherControl_data();
    void focusOutIsALeaveOnlyToAnotherControl();
};

void TstUi::initTestCase()
{
    QCoreApplication::setApplicationName("Quellora");
    s_scriptedAtStart = MsgScript::enabled() || ModalScript::enabled();
    MsgScript::enable();
}

void TstUi::cleanup()
{
    resetWindows();
    MsgScript::enable();
    MsgScript::reset();
    ModalScript::reset();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// --- message service ---------------------------------------------------------------------------

void TstUi::scriptedMessagesAreRecordedAndAnswered()
{
    MsgScript::push(vbNo);
    QCOMPARE(msgBox("Delete this line?", vbYesNo + vbQuestion, "Message"), int(vbNo));
    // Queue empty: the default button answers (the first, or the one vbDefaultButton2 names).
    QCOMPARE(msgBox("Saved."), int(vbOK));
    QCOMPARE(msgBox("Print?", vbYesNo + vbDefaultButton2), int(vbNo));
    QCOMPARE(msgBox("Continue?", vbYesNoCancel + vbDefaultButton3), int(vbCancel));

    const auto& shown = MsgScript::shown();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0].text, QString("Delete this line?"));
    QCOMPARE(shown[0].title, QString("Message"));
    QCOMPARE(shown[0].buttons, vbYesNo + vbQuestion);
    QCOMPARE(shown[0].answer, int(vbNo));
    QCOMPARE(shown[1].title, QString("Quellora")); // no title: the application title
    QCOMPARE(MsgScript::texts(), QStringList({"Delete this line?", "Saved.", "Print?", "Continue?"}));
    QCOMPARE(MsgScript::pending(), 0);

    MsgScript::reset();
    QVERIFY(MsgScript::shown().isEmpty());
}

void TstUi::closeBoxAnswer_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK only") << int(vbOKOnly) << int(vbOK);
    QTest::newRow("OK/Cancel") << int(vbOKCancel) << int(vbCancel);
    QTest::newRow("Yes/No/Cancel, default Yes") << int(vbYesNoCancel) << int(vbCancel);
    QTest::newRow("Retry/Cancel") << int(vbRetryCancel) << int(vbCancel);
    QTest::newRow("Yes/No, default Yes") << int(vbYesNo) << int(vbNo);
    QTest::newRow("Abort/Retry/Ignore, default Retry") << vbAbortRetryIgnore + vbDefaultButton2 << int(vbAbort);
}

// The close box gives its fixed answer, never the default nor an earlier answer.
void TstUi::closeBoxAnswer()
{
    QFETCH(int, style);
    QFETCH(int, answer);
    QCOMPARE(msgCloseAnswer(style), answer);
    MsgScript::push(msgAnswers(style).last());
    MsgScript::pushClose();
    msgBox("first", style);
    QCOMPARE(msgBox("second", style), answer);
}

void TstUi::realMessageBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("icon");
    QTest::newRow("Esc on Yes/No is No") << vbYesNo + vbQuestion << int(Qt::Key_Escape) << int(vbNo)
                                         << int(QMessageBox::Question);
    QTest::newRow("Esc on Yes/No/Cancel is Cancel")
        << vbYesNoCancel + vbExclamation << int(Qt::Key_Escape) << int(vbCancel) << int(QMessageBox::Warning);
    QTest::newRow("Enter takes default button 2")
        << vbOKCancel + vbCritical + vbDefaultButton2 << int(Qt::Key_Return) << int(vbCancel) << int(QMessageBox::Critical);
    QTest::newRow("Enter on OK only") << vbOKOnly + vbInformation << int(Qt::Key_Return) << int(vbOK)
                                      << int(QMessageBox::Information);
}

// The box a person sees: icon, buttons, title, plain text, and the keys' answers.
void TstUi::realMessageBox()
{
    QFETCH(int, style);
    QFETCH(int, key);
    QFETCH(int, answer);
    QFETCH(int, icon);
    MsgScript::disable();

    QString title, text;
    int buttons = -1, seenIcon = -1;
    Qt::WindowFlags flags;
    bool fixedSize = false;
    Qt::TextFormat format = Qt::AutoText;
    QImage picture;
    int tries = 0;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++tries > 500)
                for (QWidget* w : QApplication::topLevelWidgets())
                    w->close();
            return;
        }
        poll.stop();
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        buttons = int(box->buttons().size());
        seenIcon = box->icon();
        picture = box->grab().toImage();
        flags = box->windowFlags();
        fixedSize = box->minimumSize() == box->maximumSize();
        QTest::keyClick(box, Qt::Key(key));
    });
    poll.start();
    const int got = msgBox("<b>Patient</b> O'BRIEN", style);
    MsgScript::enable();

    // The box was painted: text, icon and buttons on its background (more than a colour or two).
    QVERIFY(!picture.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height() && colours.size() <= 2; y += 2)
        for (int x = 0; x < picture.width() && colours.size() <= 2; x += 2)
            colours.insert(picture.pixel(x, y));
    QVERIFY2(colours.size() > 2, "the message box painted nothing");

    QCOMPARE(got, answer);
    QCOMPARE(title, QString("Quellora"));
    QCOMPARE(text, QString("<b>Patient</b> O'BRIEN"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(buttons, int(msgAnswers(style).size()));
    QCOMPARE(seenIcon, icon);
    // A dialog to the window manager: a title and a close box, no minimise or maximise, fixed size.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(fixedSize);
}

// --- registry and showing ----------------------------------------------------------------------

void TstUi::registryKeepsOneInstanceUntilReset()
{
    QVERIFY(!isLoaded<frmProbe>());
    frmProbe* a = instance<frmProbe>();
    QVERIFY(isLoaded<frmProbe>());
    QCOMPARE(instance<frmProbe>(), a);
    QVERIFY(a->parent() == nullptr);

    QPointer<frmProbe> gone(a);
    resetWindows();
    QVERIFY(gone.isNull());
    QVERIFY(!isLoaded<frmProbe>());

    frmProbe* b = instance<frmProbe>();
    QVERIFY(b);
    QCOMPARE(b->shows, 0);
    unload<frmProbe>();
    QVERIFY(!isLoaded<frmProbe>());

    // A window deleted behind the registry's back is made again, not handed out dangling.
    delete instance<frmProbe>();
    QVERIFY(!isLoaded<frmProbe>());
    QVERIFY(instance<frmProbe>() != nullptr);
}

void TstUi::freshWindowsAreNewEachTime()
{
    ModalScript::on("frmProbe", [](QWidget*) {});
    frmProbe* a = fresh<frmProbe>();
    frmProbe* b = fresh<frmProbe>();
    QVERIFY(a != b);
    QPointer<frmProbe> pa(a), pb(b);
    showModal(a);
    QVERIFY(pa); // still readable right after the showing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pa.isNull()); // a closed fresh window goes away by itself
    QVERIFY(pb);
    resetWindows();
    QVERIFY(pb.isNull()); // one never shown goes at reset
}

void TstUi::modelessWindowIsBroughtToFrontNotShownTwice()
{
    frmProbe* w = instance<frmProbe>();
    showModeless(w);
    w->txtName->setText("KEPT");
    showModeless(instance<frmProbe>());
    QVERIFY(w->isVisible());
    QCOMPARE(w->shows, 1);
    QCOMPARE(w->txtName->text(), QString("KEPT"));
    QCOMPARE(w->windowModality(), Qt::NonModal);
    QCOMPARE(ModalScript::shownModeless(), QStringList({"frmProbe", "frmProbe"}));

    w->showMinimized();
    showModeless(w);
    QVERIFY(!w->isMinimized());
}

void TstUi::modalScriptRunsActionAndReturns()
{
    bool visibleInAction = false;
    bool modalInAction = false;
    ModalScript::on<frmProbe>([&](frmProbe* w) {
        visibleInAction = w->isVisible();
        modalInAction = w->isModal();
        QTest::keyClicks(w->txtName, "SMITH");
    });
    frmProbe* w = instance<frmProbe>();
    QCOMPARE(showModal(w), 0);
    QVERIFY(visibleInAction);
    QVERIFY(modalInAction);
    QVERIFY(!w->isVisible()); // closed when the action left it open
    QCOMPARE(w->windowModality(), Qt::NonModal);
    QCOMPARE(w->shows, 1);
    QCOMPARE(w->txtName->text(), QString("SMITH")); // the opener reads it after the showing
    QCOMPARE(ModalScript::shownClasses(), QStringList({"frmProbe"}));

    showModal(w); // persistent: runs again
    QCOMPARE(w->shows, 2);
}

void TstUi::modalScriptOrderAndDialogResult()
{
    QStringList order;
    ModalScript::on<dlgProbe>([&](dlgProbe* d) {
        order << "persistent";
        d->accept();
    });
    ModalScript::once<dlgProbe>([&](dlgProbe*) { order << "first"; }); // left open: closed = rejected
    ModalScript::once<dlgProbe>([&](dlgProbe* d) {
        order << "second";
        // a modal window opened from inside a modal window
        ModalScript::once<frmProbe>([&](frmProbe*) { order << "nested"; });
        showModal(instance<frmProbe>());
        d->accept();
    });
    QCOMPARE(ModalScript::pending("dlgProbe"), 2);

    dlgProbe* d = instance<dlgProbe>();
    QCOMPARE(showModal(d), int(QDialog::Rejected));
    QCOMPARE(showModal(d), int(QDialog::Accepted));
    QCOMPARE(showModal(d), int(QDialog::Accepted));
    QCOMPARE(order, QStringList({"first", "second", "nested", "persistent"}));
    QCOMPARE(ModalScript::pending(), 0);
    QCOMPARE(ModalScript::shownClasses(), QStringList({"dlgProbe", "dlgProbe", "frmProbe", "dlgProbe"}));
}

void TstUi::modalWindowThatClosesOnLoadSkipsItsAction()
{
    bool ran = false;
    ModalScript::on("frmProbe", [&](QWidget*) { ran = true; });
    frmProbe* w = instance<frmProbe>();
    w->closeOnShow = true;
    showModal(w);
    QVERIFY(!ran);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->windowModality(), Qt::NonModal);
}

void TstUi::modalOfOpenWindowIsRefused()
{
    ModalScript::on("frmProbe", [](QWidget*) {});
    frmProbe* w = instance<frmProbe>();
    showModeless(w);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, showModal(w));
    QVERIFY(w->isVisible());
    QCOMPARE(w->shows, 1);
}

// Run in a child process: a modal window with no script must stop the program, not hang it.
void TstUi::unscriptedModalFailsLoudly()
{
    if (testsupport::inScriptedChild("unscriptedModalFailsLoudly")) {
        showModal(instance<frmProbe>());
        QFAIL("showModal returned without a script");
    }
    const testsupport::ChildRun run = testsupport::runScriptedChild("unscriptedModalFailsLoudly");
    QVERIFY2(run.finished, qPrintable(run.output));
    QVERIFY2(run.crashed || run.exitCode != 0, qPrintable(run.output));
    QVERIFY2(run.output.contains("frmProbe was shown modally with no script"), qPrintable(run.output));
    QVERIFY2(!run.output.contains("showModal returned"), qPrintable(run.output));
}

// No setting outside the program turns scripted mode on: with the variable that once did, a fresh
// process starts with real message boxes (this program's set-up turns scripted mode on only after
// noting the state it found).
void TstUi::environmentCannotAnswerQuestions()
{
    if (qEnvironmentVariableIsSet("QUI_CHILD_SCRIPT_AT_START")) {
        qInfo("scripted at start: %d", int(s_scriptedAtStart));
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUI_CHILD_SCRIPT_AT_START", "1");
    env.insert("QUELLORA_TEST_SCRIPT", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"environmentCannotAnswerQuestions"});
    QVERIFY(child.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(out));
    QVERIFY2(out.contains("scripted at start: 0"), qPrintable(out));
}

// Outside scripted mode a plain window gets a modal local loop that ends when it hides.
void TstUi::realModalWindowRunsItsOwnLoop()
{
    MsgScript::disable();
    frmProbe* w = instance<frmProbe>();
    bool wasModal = false;
    QTimer::singleShot(20, w, [&] {
        wasModal = QApplication::activeModalWidget() == w;
        w->close();
    });
    QTimer::singleShot(5000, w, [w] { w->hide(); }); // never wait for ever
    QElapsedTimer t;
    t.start();
    showModal(w);
    MsgScript::enable();
    QVERIFY(wasModal);
    QVERIFY(t.elapsed() < 4000);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->windowModality(), Qt::NonModal);
}

// While shown modally a window stands over the window that opened it: the opener's window is its
// transient parent (the active modal window when there is one, else the active window), for that
// showing only. The widget itself gets no parent.
void TstUi::modalWindowStandsOverItsOpener()
{
    MsgScript::disable();
    auto scriptedAgain = qScopeGuard([] { MsgScript::enable(); });
    frmFocusProbe* opener = instance<frmFocusProbe>();
    showModeless(opener);
    QVERIFY(QTest::qWaitForWindowActive(opener));
    frmProbe* w = instance<frmProbe>();
    dlgProbe* d = instance<dlgProbe>();
    QWindow *overW = nullptr, *overD = nullptr;
    // Each window is read once it is up and active, then closed.
    auto whenUp = [](QTimer& t, QWidget* window, std::function<void()> act) {
        t.setInterval(10);
        connect(&t, &QTimer::timeout, [&t, window, act] {
            if (QApplication::activeModalWidget() != window || !window->isActiveWindow())
                return;
            t.stop();
            act();
        });
        t.start();
    };
    QTimer inW, inD;
    whenUp(inW, w, [&] {
        overW = w->windowHandle()->transientParent();
        whenUp(inD, d, [&] {
            overD = d->windowHandle()->transientParent();
            d->reject();
        });
        showModal(d); // a window the modal window opens
        w->close();
    });
    QTimer giveUp; // never wait for ever
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, [] {
        while (QWidget* up = QApplication::activeModalWidget())
            up->hide();
    });
    giveUp.start(20000);
    showModal(w);
    QCOMPARE(overW, opener->windowHandle());
    QCOMPARE(overD, w->windowHandle());
    QVERIFY(overW && overD);
    QCOMPARE(w->parent(), nullptr);
    QCOMPARE(w->windowHandle()->transientParent(), nullptr); // for that showing only
    QCOMPARE(d->windowHandle()->transientParent(), nullptr);
}

void TstUi::modalWindowIsADialogToTheWindowManager_data()
{
    QTest::addColumn<int>("made"); // the window's own flags
    QTest::addColumn<int>("type"); // its window type when shown modally
    QTest::addColumn<int>("buttons"); // the title-bar hints it keeps (minimise, maximise, close)
    QTest::addColumn<bool>("fixed"); // kept at the size it opens at
    const int title = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const int close = Qt::WindowCloseButtonHint, min = Qt::WindowMinimizeButtonHint, max = Qt::WindowMaximizeButtonHint;
    const int window = Qt::Window, dialog = Qt::Dialog, tool = Qt::Tool;
    auto row = [](const char* name, int made, int type, int buttons, bool fixed) {
        QTest::newRow(name) << made << type << buttons << fixed;
    };
    row("plain window, title and close box", window | title | close, dialog, close, true);
    row("plain window, minimise too", window | title | min | close, dialog, close, true);
    row("plain window, maximise box", window | title | max | close, dialog, max | close, false);
    row("plain window, the defaults", window, dialog, close, false);
    row("dialog without control box", dialog | title, dialog, 0, true);
    row("tool window", tool | title | close, tool, close, true);
    row("frameless dialog", dialog | Qt::FramelessWindowHint, dialog, 0, false);
}

// A window shown modally is a dialog to the window manager: the dialog type for a plain window, no
// minimise button, and no maximise or resizing where the window declares no maximise button.
void TstUi::modalWindowIsADialogToTheWindowManager()
{
    QFETCH(int, made);
    QFETCH(int, type);
    QFETCH(int, buttons);
    QFETCH(bool, fixed);
    ModalScript::enable();
    frmProbe* w = instance<frmProbe>();
    w->setWindowFlags(Qt::WindowFlags(made));
    w->resize(320, 210);
    Qt::WindowFlags shown;
    QSize minimum, maximum, size;
    ModalScript::once<frmProbe>([&](frmProbe* p) {
        shown = p->windowFlags();
        minimum = p->minimumSize();
        maximum = p->maximumSize();
        size = p->size();
    });
    showModal(w);
    QCOMPARE(int(shown & Qt::WindowType_Mask), type);
    const Qt::WindowFlags titleButtons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    QCOMPARE(int(shown & titleButtons), buttons);
    QCOMPARE(size, QSize(320, 210));
    QCOMPARE(minimum == maximum, fixed);
    if (fixed)
        QCOMPARE(maximum, size);
}

// --- action guard ------------------------------------------------------------------------------

void TstUi::guardRollsBackAndTellsOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // The procedure (or the save's step) a failure came from goes to the log, not into the message.
    QTest::newRow("procedure error") << 0 << "Save failed: no such patient";
    QTest::newRow("statement error") << 1 << "Save failed: UNIQUE constraint failed";
    QTest::newRow("std exception") << 2 << "Save failed: the quantity is not a number";
    QTest::newRow("anything else") << 3 << "Save failed: unexpected error";
}

void TstUi::guardRollsBackAndTellsOnce()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    qdb::Database db(dir.filePath("guard.db"));
    qdb::Database::setCurrent(&db);
    auto restore = qScopeGuard([] { qdb::Database::setCurrent(nullptr); });
    db.execScript("CREATE TABLE CLINICAL_AREA..tbUiProbe(v TEXT)");
    frmProbe* w = instance<frmProbe>();
    w->txtName->setText("typed by the user");

    std::optional<qdb::Transaction> tx; // a transaction still open when the failure comes
    Hourglass outer;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = guard(w, "Save", [&] {
        tx.emplace(db);
        db.exec("INSERT INTO CLINICAL_AREA..tbUiProbe(v) VALUES (?)", {"lost"});
        Hourglass inner;
        switch (kind) {
        case 0: throw qdb::DbError("CLINICAL_AREA..sp_pulmoaddrequest", "no such patient");
        case 1: throw qdb::DbError("INSERT INTO tbX VALUES (?)", "UNIQUE constraint failed", 19);
        case 2: throw std::invalid_argument("the quantity is not a number");
        default: throw 42;
        }
    });
    QVERIFY(!ok);
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbUiProbe").toInt(), 0);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QCOMPARE(MsgScript::shown().size(), 1);
    QCOMPARE(MsgScript::shown()[0].text, message);
    QCOMPARE(MsgScript::shown()[0].title, QString("Quellora"));
    QCOMPARE(msgIcon(MsgScript::shown()[0].buttons), int(vbCritical));
    QCOMPARE(w->txtName->text(), QString("typed by the user"));
    tx.reset(); // the transaction's own end after the rollback is harmless
    outer.release();

    // The same action succeeding: true, no message, the write stays.
    MsgScript::reset();
    QVERIFY(guard(w, "Save", [&] {
        qdb::Transaction ok(db);
        db.exec("INSERT INTO CLINICAL_AREA..tbUiProbe(v) VALUES (?)", {"kept"});
        ok.commit();
    }));
    QVERIFY(MsgScript::shown().isEmpty());
    QCOMPARE(db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbUiProbe").toInt(), 1);
}

void TstUi::nestedGuardsReportOnceAtTheOuterAction()
{
    bool afterInner = false;
    QVERIFY(!guard(nullptr, "Process", [&] {
        guard(nullptr, "Search", [] { throw std::runtime_error("lost connection"); });
        afterInner = true;
    }));
    QVERIFY(!afterInner);
    QCOMPARE(MsgScript::texts(), QStringList({"Process failed: lost connection"}));
}

void TstUi::modalWindowGuardsItsOwnActions()
{
    ModalScript::on("frmProbe", [](QWidget* w) { guard(w, "Search", [] { throw std::runtime_error("no rows"); }); });
    bool returned = false;
    QVERIFY(guard(nullptr, "Open", [&] {
        showModal(instance<frmProbe>());
        returned = true;
    }));
    QVERIFY(returned); // the opener carries on after the window's own failure
    QCOMPARE(MsgScript::texts(), QStringList({"Search failed: no rows"}));
}

// A poll timer firing while a guarded action spins an event loop fails on its own: its failure
// neither crosses the event loop nor ends the action that is waiting.
void TstUi::handlerFromNestedEventLoopGuardsItself()
{
    bool pollResult = true, after = false;
    QVERIFY(guard(nullptr, "Print", [&] {
        QTimer::singleShot(0, [&] { pollResult = guard(nullptr, "Poll", [] { throw std::runtime_error("server gone"); }); });
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        after = true;
    }));
    QVERIFY(!pollResult);
    QVERIFY(after);
    QCOMPARE(MsgScript::texts(), QStringList({"Poll failed: server gone"}));

    // After a message box (a loop of its own) the action's own calls are part of it again.
    MsgScript::disable();
    QStringList boxes;
    QTimer answer; // a person pressing Enter on each box that comes up
    connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start(10);
    const bool printed = guard(nullptr, "Print", [&] {
        msgBox("Print the slip?", vbYesNo);
        guard(nullptr, "Search", [] { throw std::runtime_error("no rows"); });
    });
    MsgScript::enable();
    QVERIFY(!printed);
    QCOMPARE(boxes, QStringList({"Print the slip?", "Print failed: no rows"}));
}

// --- keys --------------------------------------------------------------------------------------

void TstUi::upperCaseWhileTyping()
{
    QLineEdit box;
    installUpperCase(&box);
    installUpperCase(&box); // twice changes nothing
    QSignalSpy edited(&box, &QLineEdit::textEdited);
    QTest::keyClicks(&box, "dela cruz, ");
    QKeyEvent enye(QEvent::KeyPress, Qt::Key_Ntilde, Qt::NoModifier, QString::fromUtf8("ñ"));
    QApplication::sendEvent(&box, &enye);
    QTest::keyClicks(&box, "1");
    QCOMPARE(box.text(), QString::fromUtf8("DELA CRUZ, Ñ1"));
    QVERIFY(edited.count() > 0);

    box.setText("XYZ");
    box.setCursorPosition(1);
    QTest::keyClick(&box, Qt::Key_A, Qt::NoModifier);
    QCOMPARE(box.text(), QString("XAYZ"));
    QCOMPARE(box.cursorPosition(), 2);

    box.setSelection(0, 2); // typing replaces the selection
    QTest::keyClicks(&box, "b");
    QCOMPARE(box.text(), QString("BYZ"));

    box.setMaxLength(4);
    box.setCursorPosition(1);
    QTest::keyClicks(&box, "qrs");
    QCOMPARE(box.text(), QString("BQYZ"));

    box.setText("ab"); // text set by the program is left as it is
    QCOMPARE(box.text(), QString("ab"));
    box.setReadOnly(true);
    QTest::keyClicks(&box, "c");
    QCOMPARE(box.text(), QString("ab"));
}

// A box's length limit (10 here) cuts what the user types, pastes or inserts; a text the program puts
// in stays whole, and the user's edits never make it longer.
void TstUi::typingLimitCutsOnlyTheUsersInput_data()
{
    QTest::addColumn<bool>("area"); // a text area in place of a text box
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    const QString name = "MONTEMAYOR-VILLAFUERTE-ZALDIVAR";
    for (const bool area : {false, true}) {
        const char* kind = area ? "text area: " : "text box: ";
        auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QString::fromLatin1(kind) + QLatin1String(what))) << area; };
        row("set by the program") << "set" << name;
        row("typed past the limit") << "typed" << "MONTEMAYOR";
        row("pasted past the limit") << "pasted" << "ABCMONTEMA";
        row("typed in the middle of a full text") << "middle" << "ABCDEFGHIJ";
        row("typed after a long text set by the program") << "after set" << name;
        row("a long text shortened by the user, then typed") << "shortened" << name.chopped(1);
    }
    QTest::newRow("text box: inserted at the caret, upper-case filter") << false << "upper" << "MONTEMAYOR";
    QTest::newRow("text box: number validator set before the limit") << false << "number" << "12.5678901";
    QTest::newRow("text box: Enter on a long text set by the program") << false << "enter" << name;
    QTest::newRow("text box: a program text set while its signals are blocked") << false << "blocked" << name;
}

void TstUi::typingLimitCutsOnlyTheUsersInput()
{
    QFETCH(bool, area);
    QFETCH(QString, how);
    QFETCH(QString, expected);
    const QString name = "MONTEMAYOR-VILLAFUERTE-ZALDIVAR";
    QWidget window;
    window.resize(400, 200);
    QLineEdit* box = area ? nullptr : textBox(&window, "txtLname", Tw{120, 120, 3000, 315});
    QTextEdit* text = area ? textArea(&window, "txtRemarks", Tw{120, 600, 3000, 900}) : nullptr;
    QWidget* typedInto = area ? static_cast<QWidget*>(text) : box;
    if (how == "number")
        box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), box));
    if (how == "upper")
        installUpperCase(box);
    if (area)
        limitTyping(text, 10);
    else
        limitTyping(box, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    typedInto->setFocus();
    auto set = [&](const QString& t) {
        if (area)
            text->setPlainText(t);
        else
            box->setText(t);
    };
    auto toEnd = [&] {
        if (area)
            text->moveCursor(QTextCursor::End);
        else
            box->end(false);
    };
    int enters = 0;
    if (box)
        connect(box, &QLineEdit::returnPressed, box, [&enters] { ++enters; });

    if (how == "set") {
        set(name);
    } else if (how == "typed" || how == "upper") {
        QTest::keyClicks(typedInto, how == "upper" ? name.toLower() : name);
    } else if (how == "pasted") {
        QTest::keyClicks(typedInto, "ABC");
        QGuiApplication::clipboard()->setText(name);
        QTest::keyClick(typedInto, Qt::Key_V, Qt::ControlModifier);
    } else if (how == "middle") {
        QTest::keyClicks(typedInto, "ABCDEFGHIJ");
        if (area) {
            QTextCursor c = text->textCursor();
            c.setPosition(3);
            text->setTextCursor(c);
        } else {
            box->setCursorPosition(3);
        }
        QTest::keyClicks(typedInto, "XY");
    } else if (how == "after set") {
        set(name);
        toEnd();
        QTest::keyClicks(typedInto, "XY");
    } else if (how == "shortened") {
        set(name);
        toEnd();
        QTest::keyClick(typedInto, Qt::Key_Backspace);
        QTest::keyClicks(typedInto, "XY");
    } else if (how == "number") {
        QTest::keyClicks(box, "12.5AB678901234");
    } else if (how == "enter") {
        set(name);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(enters, 1);
        QVERIFY(box->hasAcceptableInput());
    } else if (how == "blocked") {
        QTest::keyClicks(box, "ABC");
        {
            const QSignalBlocker quiet(box);
            box->setText(name);
        }
        box->end(false);
        QTest::keyClicks(box, "XY");
    }
    QCOMPARE(area ? text->toPlainText() : box->text(), expected);
}

void TstUi::apostropheBecomesBackquote()
{
    QWidget window;
    auto* name = new QLineEdit(&window);
    auto* remarks = new QPlainTextEdit(&window);
    installUpperCase(name);
    installApostropheToBackquote(&window);
    QLineEdit elsewhere; // a box of another window is not touched
    QTest::keyClicks(name, "o'brien");
    QTest::keyClicks(remarks, "it's");
    QTest::keyClicks(&elsewhere, "o'b");
    QCOMPARE(name->text(), QString("O`BRIEN"));
    QCOMPARE(remarks->toPlainText(), QString("it`s"));
    QCOMPARE(elsewhere.text(), QString("o'b"));
}

// A text the program puts into a box shows from its first character, whatever put it there; what
// the user types stays where it is typed, also when a handler rewrites it during the key.
void TstUi::filledTextShowsFromItsStart_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("fromStart");
    QTest::newRow("set by the program") << "set" << true;
    QTest::newRow("an entry chosen in a combo's box") << "combo entry" << true;
    QTest::newRow("an Enter look-up fills the box typed into") << "enter" << true;
    QTest::newRow("a list opened while typing gives a name") << "list while typing" << true;
    QTest::newRow("typed by the user") << "typed" << false;
    QTest::newRow("typed into a combo's box, rewritten while typed") << "combo typed" << false;
    QTest::newRow("rewritten while typed") << "reformatted" << false;
    QTest::newRow("rewritten while typed, upper-case filter") << "reformatted upper" << false;
    QTest::newRow("pasted by the user") << "pasted" << false;
    QTest::newRow("inserted at the caret") << "inserted" << false;
    QTest::newRow("undone from the box's menu") << "menu undo" << false;
}

void TstUi::filledTextShowsFromItsStart()
{
    QFETCH(QString, how);
    QFETCH(bool, fromStart);
    const QString name = "DAVID-VILLANUEVA, LUISA FRANCISCA DE LOS SANTOS";
    QWidget window;
    window.resize(300, 120);
    QLineEdit* box = textBox(&window, "txtDoctor", Tw{120, 120, 1500, 315});
    QComboBox* combo = comboBox(&window, "cboDoctor", ComboStyle::DropDownCombo, Tw{120, 600, 1500, 315});
    combo->addItems({"SANTOS, JUAN", name});
    combo->setCurrentIndex(-1);
    if (how.startsWith("combo"))
        box = combo->lineEdit();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(box->fontMetrics().horizontalAdvance(name) > 2 * box->width()); // wider than its box
    QWidget* typedInto = how.startsWith("combo") ? static_cast<QWidget*>(combo) : box;
    typedInto->setFocus();

    // A handler that rewrites the text as it is typed: capitals, and no double blank.
    auto reformat = [box](const QString& t) {
        QString again = t.toUpper();
        again.replace("  ", " ");
        if (again != t)
            box->setText(again);
    };
    QString typed = name.toLower();
    typed.replace(" ", "  ");
    if (how == "set") {
        typedInto->clearFocus();
        box->setText(name);
    } else if (how == "combo entry") {
        combo->setCurrentIndex(1);
    } else if (how == "enter") {
        // The look-up runs on Enter and fills the box with the whole name.
        connect(box, &QLineEdit::returnPressed, box, [box, name] { box->setText(name); });
        QTest::keyClicks(box, "dav");
        QTest::keyClick(box, Qt::Key_Return);
    } else if (how == "list while typing") {
        // Each key runs a look-up; it opens a list, and the chosen name fills the box.
        connect(box, &QLineEdit::textEdited, box, [box, name] {
            QDialog list(box->window());
            QTimer::singleShot(0, &list, &QDialog::accept);
            if (list.exec() == QDialog::Accepted)
                box->setText(name);
        });
        QTest::keyClicks(box, "d");
    } else if (how == "typed") {
        QTest::keyClicks(box, name);
    } else if (how == "combo typed") {
        connect(box, &QLineEdit::textEdited, box, reformat);
        QTest::keyClicks(combo, typed);
    } else if (how == "reformatted") {
        connect(box, &QLineEdit::textEdited, box, reformat);
        QTest::keyClicks(box, typed);
    } else if (how == "reformatted upper") {
        installUpperCase(box);
        connect(box, &QLineEdit::textChanged, box, reformat);
        QTest::keyClicks(box, typed);
    } else if (how == "pasted") {
        QGuiApplication::clipboard()->setText(name);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (how == "inserted") {
        box->setText(name.left(20));
        box->end(false);
        box->insert(name.mid(20)); // as a key filter or a button writes at the caret
    } else if (how == "menu undo") {
        box->setText(name.left(20));
        box->end(false);
        QTest::keyClicks(box, name.mid(20));
        QCoreApplication::processEvents(); // the user turns to the menu after typing
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box, &menuKey);
        auto* menu = box->findChild<QMenu*>();
        QVERIFY(menu);
        QAction* undo = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith("&Undo"))
                undo = a;
        QVERIFY(undo && undo->isEnabled());
        menu->hide();
        undo->trigger(); // back to the text as it was typed up to the last key
        QCOMPARE(box->text(), name.left(20));
        QCOMPARE(box->cursorPosition(), 20);
        return;
    }
    QCOMPARE(box->text(), name);
    box->repaint(); // the box scrolls its text as it paints
    const int caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    if (fromStart) {
        QCOMPARE(box->cursorPosition(), 0);
        QVERIFY2(caret < box->width() / 4, qPrintable(QString::number(caret))); // the first letters show
    } else {
        QCOMPARE(box->cursorPosition(), int(name.size()));
        QVERIFY2(caret > box->width() / 2, qPrintable(QString::number(caret))); // the last letters show
    }
}

void TstUi::enterMovesToNextField()
{
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* disabled = new QLineEdit(&window);
    auto* frame = new QGroupBox("Frame", &window);
    auto* inFrame = new QLineEdit(frame);
    (new QVBoxLayout(frame))->addWidget(inFrame);
    auto* search = new QLineEdit(&window);
    auto* grid = new ListGrid(&window);
    auto* button = new QPushButton("Go", &window);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(disabled), static_cast<QWidget*>(frame),
                       static_cast<QWidget*>(search), static_cast<QWidget*>(grid), static_cast<QWidget*>(button)})
        lay->addWidget(w);
    disabled->setEnabled(false);
    grid->bind(qdb::RecordSet({"Code"}, {{"X1"}}));
    installEnterAsTab(&window);

    // The search box runs its search on Enter (its own handler takes the key).
    int searches = 0;
    struct EatEnter : QObject {
        int* n;
        explicit EatEnter(int* c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
                ++*n;
                return true;
            }
            return false;
        }
    } eat(&searches);
    search->installEventFilter(&eat);
    QSignalSpy activated(grid, &ListGrid::activated);
    QSignalSpy clicked(button, &QPushButton::clicked);

    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), inFrame); // the disabled box is skipped
    QTest::keyClick(inFrame, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(searches, 1);
    QCOMPARE(QApplication::focusWidget(), search); // its own handler kept the key
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(QApplication::focusWidget(), grid);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    keepEnter(first);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), first);
}

// --- twips and colours -------------------------------------------------------------------------

void TstUi::twips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("inch") << 1440 << 96;
    QTest::newRow("rounds down") << 7 << 0;
    QTest::newRow("rounds up") << 8 << 1;
    QTest::newRow("window width") << 10995 << 733;
    QTest::newRow("zero") << 0 << 0;
}

void TstUi::twips()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(tw(twips), pixels);
    QWidget parent;
    QWidget child(&parent);
    placeTw(&child, twips, 150, 1500, twips);
    QCOMPARE(child.geometry(), QRect(pixels, 10, 100, pixels));
}

void TstUi::colours_data()
{
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("light red") << quint32(0x00C0C0FF) << QColor(255, 192, 192);
    QTest::newRow("blue is the high byte") << quint32(0x00FF0000) << QColor(0, 0, 255);
    QTest::newRow("button face") << quint32(0x8000000F) << QApplication::palette().color(QPalette::Button);
    QTest::newRow("window background") << quint32(0x80000005) << QApplication::palette().color(QPalette::Base);
}

void TstUi::colours()
{
    QFETCH(quint32, stored);
    QFETCH(QColor, colour);
    QCOMPARE(vbColor(stored), colour);
    QCOMPARE(rgb(255, 192, 255), QColor(255, 192, 255));
    QCOMPARE(rgb(300, -1, 0), QColor(255, 0, 0));

    // A window's colour is not passed on to the text boxes in it.
    QWidget window;
    QLineEdit box(&window);
    setBackColor(&window, colour);
    setBackColor(&box, Qt::yellow);
    setForeColor(&box, Qt::blue);
    QCOMPARE(window.palette().color(QPalette::Window), colour);
    QCOMPARE(box.palette().color(QPalette::Base), QColor(Qt::yellow));
    QCOMPARE(box.palette().color(QPalette::Text), QColor(Qt::blue));
    QVERIFY(window.autoFillBackground());
}

// --- control factories, guarded connections, focus at showing ------------------------------------

void TstUi::factoriesNameCaptionAndPlace()
{
    QWidget w;
    QLabel* l = label(&w, "lblName", "Patient &Name", Tw{120, 90, 2160, 255});
    QCOMPARE(l->objectName(), QString("lblName"));
    QCOMPARE(l->text(), QString("Patient &Name"));
    QCOMPARE(l->geometry(), QRect(8, 6, 144, 17));
    QCOMPARE(l->parentWidget(), &w);
    QVERIFY(label(&w, "", "LEGEND")->objectName().isEmpty());

    QPushButton* b = button(&w, "cmdProcess", "&Process", Tw{7320, 6360, 1620, 495});
    QCOMPARE(b->objectName(), QString("cmdProcess"));
    QCOMPARE(b->geometry(), QRect(488, 424, 108, 33));
    QVERIFY(!b->autoDefault());

    QComboBox* list = comboBox(&w, "cboList");
    QVERIFY(!list->isEditable());
    QComboBox* combo = comboBox(&w, "cboCombo", ComboStyle::DropDownCombo);
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);

    QCOMPARE(textBox(&w, "txtName")->objectName(), QString("txtName"));
    QTextEdit* area = textArea(&w, "txtRemarks");
    QVERIFY(!area->acceptRichText());
    QVERIFY(area->tabChangesFocus());
    QCOMPARE(checkBox(&w, "chkOption", "per Exam")->text(), QString("per Exam"));
    QCOMPARE(optionButton(&w, "optIn", "&In")->objectName(), QString("optIn"));
    QCOMPARE(frame(&w, "fraProcedure", "Procedure")->title(), QString("Procedure"));
    QCOMPARE(toolButton(&w, "tlbbtnSearch", "Search Patient")->toolTip(), QString("Search Patient"));
    ListGrid* g = grid(&w, "grdList", Tw{120, 1260, 10635, 5040});
    QCOMPARE(g->objectName(), QString("grdList"));
    QCOMPARE(g->geometry(), QRect(8, 84, 709, 336));
    QCOMPARE(w.findChild<QWidget*>("grdList"), g);
}

void TstUi::layoutPlacedControlsKeepTheirSize()
{
    // Without a rectangle the factory leaves the place to a layout: nothing is moved or sized.
    QWidget w;
    QLineEdit* t = textBox(&w, "txtName");
    QCOMPARE(t->pos(), QPoint(0, 0));
    auto* lay = new QVBoxLayout(&w);
    lay->setContentsMargins(20, 20, 20, 20);
    lay->addWidget(t);
    w.resize(300, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(t->x(), 20);
}

void TstUi::actionTextOfAControl_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("action");
    QTest::newRow("access key") << "&Process"
                                << ""
                                << "Process";
    QTest::newRow("blank at the end") << "&In-Patient Cash "
                                      << ""
                                      << "In-Patient Cash";
    QTest::newRow("key inside") << "C&lose Window"
                                << ""
                                << "Close Window";
    QTest::newRow("written ampersand") << "Save && &Print"
                                       << ""
                                       << "Save & Print";
    QTest::newRow("picture button") << ""
                                    << "OK"
                                    << "OK";
    QTest::newRow("nothing but a name") << ""
                                        << ""
                                        << "cmdX";
}

void TstUi::actionTextOfAControl()
{
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(QString, action);
    QWidget w;
    QPushButton* b = button(&w, "cmdX", caption);
    b->setToolTip(toolTip);
    QCOMPARE(actionText(b), action);
    QCOMPARE(actionText(nullptr), QString());
}

void TstUi::guardedConnectTellsFailureOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    QTest::newRow("button, member") << "click member"
                                    << "Go failed: no patient";
    QTest::newRow("button, callable") << "click callable"
                                      << "Go failed: no patient";
    QTest::newRow("signal, member") << "return member"
                                    << "Search failed: no patient";
    QTest::newRow("signal, callable") << "return callable"
                                      << "Search failed: no patient";
}

void TstUi::guardedConnectTellsFailureOnce()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    frmFocusProbe w;
    if (how == "click member")
        onClick(w.cmdGo, &w, &frmFocusProbe::boom);
    else if (how == "click callable")
        onClick(w.cmdGo, &w, [] { throw qdb::DbError("", "no patient"); });
    else if (how == "return member")
        connectGuarded(w.txtSearch, &QLineEdit::returnPressed, &w, QString("Search"), &frmFocusProbe::boom);
    else
        connectGuarded(w.txtSearch, &QLineEdit::returnPressed, &w, QString("Search"),
                       [] { throw std::runtime_error("no patient"); });
    w.show();
    if (how.startsWith("click"))
        w.cmdGo->click();
    else
        emit w.txtSearch->returnPressed();
    QCOMPARE(MsgScript::texts(), QStringList{message}); // told once, at the connection
    QCOMPARE(msgIcon(MsgScript::shown().first().buttons), int(vbCritical));
    QVERIFY(w.isVisible()); // the window stays with its input

    // The next press runs again: a failure does not break the connection.
    MsgScript::reset();
    if (how.startsWith("click"))
        w.cmdGo->click();
    else
        emit w.txtSearch->returnPressed();
    QCOMPARE(MsgScript::texts().size(), 1);
}

void TstUi::guardedConnectPassesSignalArguments()
{
    frmFocusProbe w;
    QStringList seen;
    connectGuarded(w.txtSearch, &QLineEdit::textEdited, &w, QString("Type"), [&seen](const QString& t) { seen << t; });
    onClick(w.cmdGo, &w, &frmFocusProbe::cmdGo_Click); // clicked(bool) reaches a handler without arguments
    int currentSeen = -2;
    connectGuarded(w.cboKind, &QComboBox::currentIndexChanged, &w, QString("Kind"), [&currentSeen](int i) { currentSeen = i; });
    QTest::keyClicks(w.txtSearch, "AB");
    w.cmdGo->click();
    w.cmdGo->click();
    w.cboKind->setCurrentIndex(1);
    QCOMPARE(seen, (QStringList{"A", "AB"}));
    QCOMPARE(w.clicks, 2);
    QCOMPARE(currentSeen, 1);
    QVERIFY(MsgScript::shown().isEmpty());

    // A handler that runs inside another guarded action passes its failure to it: one message.
    connectGuarded(w.txtSearch, &QLineEdit::returnPressed, &w, QString("Search"), [&w] { w.fail("inner"); });
    onClick(w.cmdGo, &w, [&w] { emit w.txtSearch->returnPressed(); });
    w.cmdGo->click();
    QCOMPARE(MsgScript::texts(), QStringList{"Go failed: inner"});
}

void TstUi::focusGoesToTheNamedControlWhenShown()
{
    // Shown modeless: the named control has the focus once the window is active, not the first
    // control of the tab order.
    frmFocusProbe* w = instance<frmFocusProbe>();
    QCOMPARE(initialFocus(w), w->txtSearch);
    showModeless(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_COMPARE(QApplication::focusWidget(), w->txtSearch);
    QTest::keyClicks(QApplication::focusWidget(), "DOE");
    QCOMPARE(w->txtSearch->text(), QString("DOE"));
    w->close();

    // Shown modally after its load, as a main window shows a list: typing reaches the control.
    QWidget* focused = nullptr;
    ModalScript::once<frmFocusProbe>([&focused](frmFocusProbe* p) {
        QTRY_VERIFY(p->isActiveWindow());
        focused = QApplication::focusWidget();
        QTest::keyClicks(focused, "X");
    });
    w->txtSearch->clear();
    w->cboKind->setFocus(); // where the focus was left last time does not count
    showModal(w);
    QCOMPARE(focused, w->txtSearch);
    QCOMPARE(w->txtSearch->text(), QString("X"));
}

void TstUi::focusOnShowKeepsTheUsersPlaceOnReactivation()
{
    frmFocusProbe* w = instance<frmFocusProbe>();
    showModeless(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_COMPARE(QApplication::focusWidget(), w->txtSearch);
    w->cmdGo->setFocus(Qt::TabFocusReason); // the user moves on

    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->cmdGo); // switching back keeps the user's place
}

void TstUi::focusOnShowSkipsAnUnusableControl()
{
    frmFocusProbe* w = instance<frmFocusProbe>();
    w->txtSearch->setEnabled(false);
    showModeless(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(QApplication::focusWidget() != w->txtSearch);
    w->close();

    focusOnShow(w, nullptr); // no named control any more
    QCOMPARE(initialFocus(w), nullptr);
    focusOnShow(w, w->cmdGo);
    focusOnShow(w, w->cboKind); // a second call replaces the first
    QCOMPARE(initialFocus(w), w->cboKind);
    QCOMPARE(w->findChildren<QObject*>("qui_focusOnShow", Qt::FindDirectChildrenOnly).size(), 1);
}

// A window whose rule is "each time it becomes active": back from another window of the program
// (one the user went to, or a modal one it opened) the named control has the focus again; back from
// a message box it showed, from another program, or from a window that never takes the keyboard,
// the user's place stays.
void TstUi::focusOnActivationOnEachReturn_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("returns");
    QTest::newRow("another window of the program") << "window" << true;
    QTest::newRow("a modal window it opened") << "modal" << true;
    QTest::newRow("a message box it showed") << "message" << false;
    QTest::newRow("a modal window opened once a message is answered") << "message, then modal" << true;
    QTest::newRow("a window that never takes the keyboard") << "floating" << false;
    QTest::newRow("another program") << "program" << false;
}

void TstUi::focusOnActivationOnEachReturn()
{
    QFETCH(QString, from);
    QFETCH(bool, returns);
    frmFocusProbe* w = instance<frmFocusProbe>();
    focusOnActivation(w, w->txtSearch);
    QCOMPARE(initialFocus(w), w->txtSearch);
    showModeless(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_COMPARE(QApplication::focusWidget(), w->txtSearch);
    w->cmdGo->setFocus(Qt::TabFocusReason); // the user moves on

    QWidget other;
    other.resize(100, 100);
    QWindow foreign;
    if (from == "message, then modal") {
        // The handler goes on to a modal window before the window system gives the window back.
        QVERIFY(!answerRealMessage(Qt::Key_Escape, [w] { msgBox(w, "Choose the exam.", vbOKOnly, "Message"); }).isEmpty());
        dlgProbe d;
        ModalScript::once<dlgProbe>([](dlgProbe* p) { QTRY_VERIFY(p->isActiveWindow()); });
        showModal(&d);
    } else if (from == "modal") {
        dlgProbe d;
        ModalScript::once<dlgProbe>([](dlgProbe* p) { QTRY_VERIFY(p->isActiveWindow()); });
        showModal(&d);
        // At once, before the window system gives the window back.
        QCOMPARE(w->focusWidget(), w->txtSearch);
    } else if (from == "message") {
        // A real box, answered as a person would once it is up and active.
        QVERIFY(!answerRealMessage(Qt::Key_Escape, [w] { msgBox(w, "No patient data.", vbOKOnly, "Message"); }).isEmpty());
        // The caret is where the user left it, at once and after the window system gives the window back.
        QCOMPARE(w->focusWidget(), w->cmdGo);
    } else if (from == "program") {
        // A window that is none of the program's widgets takes the activation, as another program's would.
        foreign.resize(100, 100);
        foreign.show();
        foreign.requestActivate();
        QTRY_VERIFY(!w->isActiveWindow());
        QCOMPARE(QApplication::activeWindow(), nullptr);
    } else {
        if (from == "floating") {
            other.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
            other.setAttribute(Qt::WA_ShowWithoutActivating);
        }
        other.show();
        other.activateWindow();
    }
    QTRY_VERIFY(!w->isActiveWindow());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), returns ? static_cast<QWidget*>(w->txtSearch) : w->cmdGo);
}

// A handler that puts the focus somewhere itself once the modal window it opened has closed has the
// last word, also after the window system has given the window back.
void TstUi::focusOnActivationLeavesTheOpenersLastWord()
{
    frmFocusProbe* w = instance<frmFocusProbe>();
    focusOnActivation(w, w->txtSearch);
    showModeless(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    dlgProbe d;
    ModalScript::once<dlgProbe>([](dlgProbe* p) { QTRY_VERIFY(p->isActiveWindow()); });
    showModal(&d);
    w->cboKind->setFocus(); // the opener's next statement
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->cboKind);
}

// Counts the focus-ins of one box that are moves, as a window's "gets the focus" handler runs: from
// an event filter and from QApplication::focusChanged.
class MoveCount : public QObject {
public:
    explicit MoveCount(QWidget* box) : m_box(box)
    {
        box->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now == m_box && focusMovedTo(now))
                ++changed;
        });
    }
    int filtered = 0;
    int changed = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_box && focusMovedIn(m_box, e))
            ++filtered;
        return false;
    }

private:
    QWidget* m_box;
};

// A box's "gets the focus" handling runs when the focus moves to it, not when its window only gets
// the activation back with the focus still there, nor when a menu closes over it.
void TstUi::focusInIsAMoveNotAReturn_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("runs");
    QTest::newRow("Tab into the box") << "tab" << 1;
    QTest::newRow("a click into the box") << "click" << 1;
    QTest::newRow("the window's first showing") << "first showing" << 1;
    QTest::newRow("the window shown again after it closed") << "shown again" << 1;
    QTest::newRow("a real message box answered") << "message" << 0;
    QTest::newRow("another window of the program shown and closed") << "window" << 0;
    QTest::newRow("the user back from another program") << "program" << 0;
    QTest::newRow("its context menu closed") << "menu" << 0;
    QTest::newRow("a popup with a focus of its own closed") << "popup" << 0;
    QTest::newRow("the activation rule placing it, the user elsewhere") << "activation rule" << 1;
}

void TstUi::focusInIsAMoveNotAReturn()
{
    QFETCH(QString, how);
    QFETCH(int, runs);
    frmFocusProbe* w = instance<frmFocusProbe>();
    QLineEdit* box = w->txtSearch;
    MoveCount count(box);
    if (how == "activation rule")
        focusOnActivation(w, box);
    showModeless(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(count.filtered, 1); // the first showing
    QCOMPARE(count.changed, 1);
    if (how != "first showing") {
        count.filtered = count.changed = 0;
        QTest::keyClicks(box, "DOE");
        box->setCursorPosition(1);
    }

    QWidget other;
    other.resize(100, 100);
    QWindow foreign;
    if (how == "tab") {
        w->cboKind->setFocus(Qt::OtherFocusReason);
        count.filtered = count.changed = 0;
        QTest::keyClick(w->cboKind, Qt::Key_Tab);
    } else if (how == "click") {
        w->cmdGo->setFocus(Qt::OtherFocusReason);
        count.filtered = count.changed = 0;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    } else if (how == "shown again") {
        w->close();
        count.filtered = count.changed = 0;
        showModeless(w);
    } else if (how == "message") {
        QVERIFY(!answerRealMessage(Qt::Key_Escape, [w] { msgBox(w, "No patient data.", vbOKOnly, "Message"); }).isEmpty());
    } else if (how == "window" || how == "activation rule") {
        if (how == "activation rule")
            w->cmdGo->setFocus(Qt::TabFocusReason); // the user moves on
        count.filtered = count.changed = 0;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.close();
    } else if (how == "program") {
        foreign.resize(100, 100);
        foreign.show();
        foreign.requestActivate();
        QTRY_VERIFY(!w->isActiveWindow());
    } else if (how == "menu") {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5));
        QApplication::sendEvent(box, &menu); // the box's own menu
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
    } else if (how == "popup") {
        // A list or calendar that takes the focus while it is open: the focus goes into it and
        // back to the box when it closes, with a focusChanged each way.
        QWidget popup(w, Qt::Popup);
        auto* inside = new QLineEdit(&popup);
        inside->setFocus();
        popup.setGeometry(QRect(box->mapToGlobal(QPoint(0, box->height())), QSize(120, 40)));
        popup.show();
        QTRY_VERIFY(inside->hasFocus());
        popup.close();
        QVERIFY(!QApplication::activePopupWidget());
    }
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(count.filtered, runs);
    // A menu takes no focus: Qt sends the box its focus-out and focus-in but emits no focusChanged,
    // so a focusChanged handler never sees it (the popup row covers a popup that takes the focus).
    if (how != "menu")
        QCOMPARE(count.changed, runs);
    if (!runs) { // what the user left in the box stays as it was
        QCOMPARE(box->text(), QString("DOE"));
        QCOMPARE(box->cursorPosition(), 1);
        QVERIFY(!box->hasSelectedText());
    }
}

// A window with a box of each kind that takes typed text, and an access key.
class frmAltProbe : public QWidget {
public:
    frmAltProbe()
    {
        txtName = textBox(this, "txtName", Tw{120, 120, 3000, 345});
        cboDoctor = comboBox(this, "cboDoctor", ComboStyle::DropDownCombo, Tw{120, 600, 3000, 345});
        grdLines = new EntryGrid(this);
        placeTw(grdLines, 120, 1080, 4000, 1200);
        grdLines->SetCols(3);
        grdLines->SetFixedCols(1);
        grdLines->SetFixedRows(1);
        grdLines->SetRows(2);
        grdLines->Relayout();
        txtInterpretation = textArea(this, "txtInterpretation", Tw{120, 2400, 4000, 900});
        dtpBirth = dateBox(this, "dtpBirth", Tw{120, 3420, 1800, 345});
        cmdGo = button(this, "cmdGo", "&Go", Tw{3300, 3420, 1000, 345});
        connect(cmdGo, &QPushButton::clicked, this, [this] { ++clicks; });
        resize(320, 300);
    }
    QLineEdit* txtName;
    QComboBox* cboDoctor;
    EntryGrid* grdLines;
    QTextEdit* txtInterpretation;
    DateBox* dtpBirth;
    QPushButton* cmdGo;
    int clicks = 0;
};

// What the box a key goes to shows.
static QString shownText(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->displayText();
    if (auto* c = qobject_cast<QComboBox*>(box))
        return c->currentText();
    if (auto* t = qobject_cast<QTextEdit*>(box))
        return t->toPlainText();
    return QString();
}

// Alt with a letter that no access key takes types nothing into any text box; the box and its window
// still see the key. Access keys, Alt+Down and characters typed with AltGr work as before.
void TstUi::altWithALetterTypesNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+Q into a line edit") << "line edit" << int(Qt::Key_Q) << alt << "q" << "";
    QTest::newRow("Alt+Shift+Q into a line edit") << "line edit" << int(Qt::Key_Q) << int(alt | Qt::ShiftModifier) << "Q" << "";
    QTest::newRow("Alt+Q into an editable combo") << "combo" << int(Qt::Key_Q) << alt << "q" << "";
    QTest::newRow("Alt+Q into a grid's cell editor") << "grid" << int(Qt::Key_Q) << alt << "q" << "";
    QTest::newRow("Alt+Q into a multi-line box") << "multi-line" << int(Qt::Key_Q) << alt << "q" << "";
    QTest::newRow("Alt+1 into a date box") << "date" << int(Qt::Key_1) << alt << "1" << "";
    // AltGr reaches the program on X11 as the group switch, without Alt (a German layout's AltGr+Q
    // arrives as Key_At with GroupSwitchModifier and the text "@"); elsewhere as Ctrl+Alt.
    const int altGr = Qt::GroupSwitchModifier;
    QTest::newRow("AltGr @ into a line edit") << "line edit" << int(Qt::Key_At) << altGr << "@" << "@";
    QTest::newRow("AltGr € into a multi-line box") << "multi-line" << 0x20AC /* the key of a character is its code */ << altGr << "€" << "€";
    QTest::newRow("AltGr @ sent as Ctrl+Alt") << "line edit" << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::AltModifier)
                                             << "@" << "@";
    QTest::newRow("Alt+G, the window's access key") << "access key" << int(Qt::Key_G) << alt << "g" << "";
    QTest::newRow("Alt+Down, a date box's calendar") << "calendar" << int(Qt::Key_Down) << alt << "" << "";
}

void TstUi::altWithALetterTypesNothing()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    frmAltProbe w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtName->setText("AB");
    w.cboDoctor->setEditText("AB");
    w.txtInterpretation->setPlainText("AB");
    w.txtInterpretation->moveCursor(QTextCursor::End);

    QWidget* box = w.txtName;
    if (control == "combo") {
        box = w.cboDoctor;
    } else if (control == "multi-line") {
        box = w.txtInterpretation;
    } else if (control == "date" || control == "calendar") {
        box = w.dtpBirth;
    } else if (control == "grid") {
        w.grdLines->setFocus(Qt::TabFocusReason);
        w.grdLines->SetRowCol(1, 1);
        QTest::keyClick(w.windowHandle(), 'A'); // typing opens the cell's editor
        QTRY_VERIFY(w.grdLines->IsEditing());
        QTest::keyClick(w.windowHandle(), 'B');
        box = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(box));
    }
    box->setFocus(Qt::TabFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(box)) // after the text; at the date box's first digit
        line->setCursorPosition(line->inputMask().isEmpty() ? int(line->text().size()) : 0);
    QTRY_VERIFY(box->hasFocus());
    const QString before = shownText(box);

    QList<int> seen; // the keys the box's own handler sees
    struct Seen : QObject {
        QList<int>* keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                *keys << static_cast<QKeyEvent*>(e)->key();
            return false;
        }
    } watch;
    watch.keys = &seen;
    box->installEventFilter(&watch);

    QTest::sendKeyEvent(QTest::Click, w.windowHandle(), Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    box->removeEventFilter(&watch);

    if (control == "access key") {
        QTRY_COMPARE(w.clicks, 1);
    } else if (control == "calendar") {
        QTRY_VERIFY(w.dtpBirth->calendar() && w.dtpBirth->calendar()->isVisible());
        w.dtpBirth->calendar()->hide();
    } else {
        QVERIFY(seen.contains(key));
    }
    QCOMPARE(shownText(box), before + typed);
}

// Counts a box's leaves as its "when the focus leaves" handling sees them: from the focus-outs it
// receives, and from QApplication::focusChanged.
class LeaveCount : public QObject {
public:
    explicit LeaveCount(QWidget* box) : m_box(box)
    {
        box->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (old == m_box && focusMovedFrom(old, now))
                ++changed;
        });
    }
    int filtered = 0;
    int changed = 0;
    QPointer<QWidget> to;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_box)
            return false;
        if (QWidget* next = focusLeftTo(m_box, e)) {
            ++filtered;
            to = next;
        }
        return false;
    }

private:
    QWidget* m_box;
};

// A box's "when the focus leaves" handling runs when the focus moves to another control of its
// window, not when a message, another window or another program takes the activation, nor when a
// menu opens over it.
void TstUi::focusOutIsALeaveOnlyToAnotherControl_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("runs");
    QTest::newRow("Tab out of the box") << "tab" << 1;
    QTest::newRow("a click on a button") << "click" << 1;
    QTest::newRow("a real message box shown and answered") << "message" << 0;
    QTest::newRow("another window of the program activated") << "window" << 0;
    QTest::newRow("another program activated") << "program" << 0;
    QTest::newRow("its context menu opened and closed") << "menu" << 0;
}

void TstUi::focusOutIsALeaveOnlyToAnotherControl()
{
    QFETCH(QString, how);
    QFETCH(int, runs);
    frmFocusProbe* w = instance<frmFocusProbe>();
    QLineEdit* box = w->txtSearch;
    showModeless(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, "DOE");
    LeaveCount count(box);

    QWidget other;
    other.resize(100, 100);
    QWindow foreign;
    if (how == "tab") {
        QTest::keyClick(box, Qt::Key_Tab);
    } else if (how == "click") {
        QTest::mouseClick(w->cmdGo, Qt::LeftButton);
    } else if (how == "message") {
        QVERIFY(!answerRealMessage(Qt::Key_Escape, [w] { msgBox(w, "No patient data.", vbOKOnly, "Message"); }).isEmpty());
    } else if (how == "window") {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.close();
    } else if (how == "program") {
        foreign.resize(100, 100);
        foreign.show();
        foreign.requestActivate();
        QTRY_VERIFY(!w->isActiveWindow());
    } else if (how == "menu") {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5));
        QApplication::sendEvent(box, &menu); // the box's own menu
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
    }
    if (runs) {
        QTRY_COMPARE(QApplication::focusWidget(), w->cmdGo);
        QCOMPARE(count.to.data(), w->cmdGo);
    } else {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->text(), QString("DOE"));
    }
    QCOMPARE(count.filtered, runs);
    if (how != "menu") // Qt emits no focusChanged for a menu: the focus widget stays the box
        QCOMPARE(count.changed, runs);
}

QTEST_MAIN(TstUi)
#include "tst_ui.moc"
