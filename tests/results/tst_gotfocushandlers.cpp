// The windows' "gets the focus" handlers, each by what it visibly does: it runs when the user enters
// its control with Tab, and not when the window only gets the activation back with the focus still
// there (a real message box answered). The windows come from several subsystems; this program links
// them all.
#include "core/frmDeletePassword.h"
#include "core/frmSearch.h"
#include "core/frmUserLogs.h"
#include "core/modGlobals.h"
#include "patients/PatientFixture.h"
#include "patients/frmDisplayOutPatient.h"
#include "patients/frmSearchPatient.h"
#include "platform/components/PatientComponents.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "results/frmResultInquiry.h"
#include "support/RealMessage.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QtTest>
#include <functional>

using namespace modGlobals;

namespace {

// One window's handler: the control it watches, how the test undoes its effect, and whether the
// effect is there.
struct Handler {
    QWidget* window = nullptr;
    QWidget* control = nullptr;
    std::function<void()> undo;
    std::function<bool()> done;
};

} // namespace

class TstGotFocusHandlers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void runsOnAMoveNotOnAReturn_data();
    void runsOnAMoveNotOnAReturn();

private:
    Handler open(const QString& window);
    std::unique_ptr<TestDb> m_t;
};

void TstGotFocusHandlers::initTestCase()
{
    fixture::scripted();
    m_t = std::make_unique<TestDb>(false);
    qdb::Database& db = m_t->db();
    fixture::master(db, "H1", "SANTOS", "MARIA");
    fixture::master(db, "H2", "SANTOS", "JOSE");
    fixture::registration(db, "R1", "H1", "A100", QVariant(), 0, "2026-03-01 08:00:00");
    fixture::registration(db, "R3", "H2", "A100", QVariant(), 0, "2026-03-03 09:00:00");
}

void TstGotFocusHandlers::cleanupTestCase()
{
    qui::resetWindows();
    m_t.reset();
}

void TstGotFocusHandlers::init()
{
    fixture::resetScripts();
    gobjPatientSearch.reset(new clsPatientSearch);
    gstrRoomClassID = "A";
}

void TstGotFocusHandlers::cleanup()
{
    qui::resetWindows();
    fixture::resetScripts();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Handler TstGotFocusHandlers::open(const QString& window)
{
    Handler h;
    if (window == "frmSearchPatient") {
        // Entering the hospital number box empties the other two search boxes.
        auto* w = qui::instance<frmSearchPatient>();
        h.window = w;
        h.control = w->txtSearch[1];
        h.undo = [w] {
            w->txtSearch[0]->setText("A");
            w->txtSearch[1]->setText("B");
            w->txtSearch[2]->setText("C");
        };
        h.done = [w] { return w->txtSearch[0]->text().isEmpty() && w->txtSearch[2]->text().isEmpty() && w->txtSearch[1]->text() == "B"; };
    } else if (window == "frmDisplayOutPatient, the list") {
        // Entering the list writes its current row's name into the search box and selects the row.
        auto* w = qui::instance<frmDisplayOutPatient>();
        w->ensureLoaded();
        w->Mode = 1;
        w->txtSearchStr->setText("SANTOS"); // lists both registrations
        h.window = w;
        h.control = w->grdDispWindow;
        h.undo = [w] {
            w->grdDispWindow->setCurrentRowIndex(1);
            const QSignalBlocker quiet(w->txtSearchStr);
            w->txtSearchStr->setText("ZZZ");
            w->grdDispWindow->clearSelection();
        };
        h.done = [w] {
            return w->txtSearchStr->text() == w->grdDispWindow->currentText(1) && w->txtSearchStr->text().startsWith("SANTOS, ") &&
                   w->grdDispWindow->selectionModel()->isRowSelected(w->grdDispWindow->currentIndex().row());
        };
    } else if (window == "frmSearch") {
        // Entering the search box selects its whole text.
        auto* w = qui::instance<frmSearch>();
        w->SearchCaption = QStringLiteral("Revenue Codes");
        w->Query = QStringLiteral("spPulmo_SearchRevenue '0','##'");
        h.window = w;
        h.control = w->txtSearchStr;
        h.undo = [w] {
            w->txtSearchStr->setText("DOE");
            w->txtSearchStr->setCursorPosition(1);
        };
        h.done = [w] { return w->txtSearchStr->selectedText() == "DOE"; };
    } else if (window == "frmUserLogs") {
        // Entering the search box turns SEARCH ID on and the date search off.
        auto* w = qui::instance<frmUserLogs>();
        h.window = w;
        h.control = w->txtSearch;
        h.undo = [w] {
            w->cmdDate->setEnabled(true);
            w->cmdSearch->setEnabled(false);
        };
        h.done = [w] { return !w->cmdDate->isEnabled() && w->cmdSearch->isEnabled(); };
    } else if (window == "frmResultInquiry") {
        // Entering the patient list enables Process.
        auto* w = qui::instance<frmResultInquiry>();
        w->Form_Load();
        h.window = w;
        h.control = w->mfgrdPatient;
        h.undo = [w] { w->cmdProcess->setEnabled(false); };
        h.done = [w] { return w->cmdProcess->isEnabled(); };
    } else if (window == "frmDeletePassword") {
        // The password box shows bullets once it has been entered.
        auto* w = qui::instance<frmDeletePassword>();
        h.window = w;
        h.control = w->txtPassword;
        h.undo = [w] { w->txtPassword->setStyleSheet(QString()); };
        h.done = [w] { return w->txtPassword->styleSheet().contains("lineedit-password-character"); };
    }
    return h;
}

void TstGotFocusHandlers::runsOnAMoveNotOnAReturn_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("frmSearchPatient: the other search boxes emptied") << "frmSearchPatient";
    QTest::newRow("frmDisplayOutPatient: the row written to the box and selected") << "frmDisplayOutPatient, the list";
    QTest::newRow("frmSearch: the search text selected") << "frmSearch";
    QTest::newRow("frmUserLogs: SEARCH ID on, the date search off") << "frmUserLogs";
    QTest::newRow("frmResultInquiry: Process enabled") << "frmResultInquiry";
    QTest::newRow("frmDeletePassword: the password shown as bullets") << "frmDeletePassword";
}

void TstGotFocusHandlers::runsOnAMoveNotOnAReturn()
{
    QFETCH(QString, window);
    const Handler h = open(window);
    QVERIFY(h.window && h.control);
    h.window->show();
    h.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.window));

    // The control before it in the Tab order has the focus; Tab enters the control.
    QWidget* before = h.control;
    do
        before = before->previousInFocusChain();
    while (before != h.control && !(before->window() == h.window && before->isVisible() && before->isEnabled() &&
                                    (before->focusPolicy() & Qt::TabFocus)));
    QVERIFY(before != h.control);
    before->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(before->hasFocus());
    h.undo();
    QVERIFY(!h.done());
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(h.control->hasFocus());
    QVERIFY2(h.done(), "Tab into the control runs the handler");

    // A message answered with the focus on the control: the window only gets the activation back.
    h.undo();
    QVERIFY(!answerRealMessage(Qt::Key_Escape, [&h] { qui::msgBox(h.window, "No patient data.", qui::vbOKOnly, "Message"); })
                 .isEmpty());
    h.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.window));
    QTRY_VERIFY(h.control->hasFocus());
    QVERIFY2(!h.done(), "the message's return runs no handler");
}

QTEST_MAIN(TstGotFocusHandlers)
#include "tst_gotfocushandlers.moc"
