// Where the keyboard goes when a window of the program closes: every window stands over a visible
// window of the program (its opener, or the main window once the opener is gone), and the activation
// goes back to that window when it closes. The windows here are made and opened as the program's
// are: a notice list (a tool dialog shown modally) that closes right after a message it showed; a
// log viewer shown modally by a password gate that has just closed itself; a request window opened
// modeless by a modeless list that closes as soon as it has opened it. A window closed from outside
// (the window manager's close) while another program has the keyboard leaves it to that program.
#include "support/RealMessage.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

using namespace qui;

// The main window.
class frmMainProbe : public QWidget {
    Q_OBJECT
public:
    frmMainProbe()
    {
        setWindowTitle("Main");
        resize(400, 300);
        setMainWindow(this);
    }
};

// A list that refuses its selection with a message and closes after it.
class frmNoticeProbe : public QDialog {
    Q_OBJECT
public:
    frmNoticeProbe()
    {
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        cmdSelect = new QPushButton("&Select", this);
        connect(cmdSelect, &QPushButton::clicked, this, [this] {
            msgBox(this, "The patient still have pending requests. ", vbOKOnly | vbInformation);
            close();
        });
    }
    QPushButton* cmdSelect;
};

// The log viewer, and the gate that closes itself before showing it.
class frmLogsProbe : public QDialog {
    Q_OBJECT
};

class frmGateProbe : public QDialog {
    Q_OBJECT
public:
    std::function<void(frmLogsProbe*)> whileShown;
    void ok()
    {
        close();
        frmLogsProbe* logs = fresh<frmLogsProbe>();
        QTimer::singleShot(0, logs, [this, logs] { whileShown(logs); });
        showModal(logs);
    }
};

// A modeless request window, and the modeless list that opens it and closes.
class frmRequestProbe : public QWidget {
    Q_OBJECT
public:
    frmRequestProbe() { resize(300, 200); }
};

class frmListProbe : public QWidget {
    Q_OBJECT
public:
    frmListProbe() { resize(300, 200); }
    void choose()
    {
        showModeless(instance<frmRequestProbe>());
        close();
    }
};

class TstUiWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MsgScript::disable(); }
    void cleanup() { resetWindows(); }
    void closingGivesTheKeyboardBack_data();
    void closingGivesTheKeyboardBack();
};

namespace {

bool activeIs(QWidget* w)
{
    return QApplication::activeWindow() == w;
}

// The window the window system keeps w over.
QWindow* transientOf(QWidget* w) { return w->windowHandle() ? w->windowHandle()->transientParent() : nullptr; }

} // namespace

void TstUiWindows::closingGivesTheKeyboardBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("elsewhere"); // another program has the keyboard when the window closes
    QTest::newRow("a list closing after its message") << "notice" << false;
    QTest::newRow("a viewer opened by a gate that closed") << "logs" << false;
    QTest::newRow("a modeless window whose opener closed") << "request" << false;
    QTest::newRow("a viewer closed from outside, another program active") << "logs" << true;
    QTest::newRow("a modeless window closed from outside, another program active") << "request" << true;
}

void TstUiWindows::closingGivesTheKeyboardBack()
{
    QFETCH(QString, kind);
    QFETCH(bool, elsewhere);
    frmMainProbe* main = instance<frmMainProbe>();
    showModeless(main);
    QVERIFY(QTest::qWaitForWindowActive(main));

    bool shown = false;
    QWindow* tie = nullptr;
    bool overMain = false;
    // A window that is none of the program's widgets takes the activation, as another program's would.
    QWindow foreign;
    foreign.resize(100, 100);
    auto goElsewhere = [&foreign] {
        foreign.show();
        foreign.requestActivate();
        return QTest::qWaitFor([&foreign] { return QGuiApplication::focusWindow() == &foreign; }) &&
               !QApplication::activeWindow();
    };
    if (kind == "notice") {
        frmNoticeProbe* w = instance<frmNoticeProbe>();
        QTimer::singleShot(0, w, [&, w] {
            shown = true;
            tie = transientOf(w);
            overMain = standsOver(w) == main;
            QTRY_VERIFY(activeIs(w));
            QVERIFY(!answerRealMessage(Qt::Key_Return, [w] { w->cmdSelect->click(); }).isEmpty());
            if (w->isVisible())
                w->close(); // the test goes on as it should have
        });
        showModal(w);
        QVERIFY2(shown, "the notice was shown");
    } else if (kind == "logs") {
        frmGateProbe* gate = fresh<frmGateProbe>();
        gate->whileShown = [&](frmLogsProbe* logs) {
            shown = true;
            tie = transientOf(logs);
            overMain = standsOver(logs) == main;
            QTRY_VERIFY(activeIs(logs));
            const bool away = !elsewhere || goElsewhere();
            logs->close(); // as the window manager's close
            QVERIFY(away);
        };
        QTimer::singleShot(0, gate, [gate] { gate->ok(); });
        showModal(gate);
        QVERIFY2(shown, "the logs window was shown");
    } else {
        frmListProbe* list = instance<frmListProbe>();
        showModeless(list);
        QTRY_VERIFY(activeIs(list));
        list->choose();
        frmRequestProbe* w = instance<frmRequestProbe>();
        QVERIFY2(w->isVisible(), "choosing opens the request window");
        QTRY_VERIFY(activeIs(w)); // the list closing leaves the request window the keyboard
        QVERIFY(!list->isVisible());
        overMain = standsOver(w) == main;
        tie = transientOf(w);
        if (elsewhere)
            QVERIFY(goElsewhere());
        w->close();
    }
    QVERIFY2(overMain, "the window stands over the main window");
    QCOMPARE(tie, main->windowHandle());
    if (elsewhere) {
        // An activation asked for is queued in the window system: let it be delivered.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), nullptr);
        QCOMPARE(QGuiApplication::focusWindow(), &foreign);
        return;
    }
    QTRY_VERIFY2(activeIs(main), qPrintable(QString("active: %1").arg(QApplication::activeWindow()
                                                                         ? QApplication::activeWindow()->metaObject()->className()
                                                                         : "none")));
}

QTEST_MAIN(TstUiWindows)
#include "tst_ui_windows.moc"
