// The opener registry: windows of one subsystem opened by another by name, with typed hand-overs.
#include "core/Openers.h"
#include "platform/ui/MsgBox.h"

#include <QWidget>
#include <QtTest>

class TstOpeners : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        openers::clear();
        qui::MsgScript::enable();
        qui::MsgScript::reset();
    }

    // The caller's hand-over reaches the window, and what the window gives back reaches the caller.
    void handOverGoesBothWays()
    {
        openers::add<openers::DischargeNotice>("frmDischargeNotice", [](openers::DischargeNotice& h) {
            QVERIFY(h.Modal);
            h.Valid = true;
            h.IDNum = "300001";
        });
        openers::DischargeNotice list;
        QVERIFY(openers::open("FRMDISCHARGENOTICE ", list)); // names compare without case or blanks
        QVERIFY(list.Valid);
        QCOMPARE(list.IDNum, QString("300001"));
        QVERIFY(qui::MsgScript::texts().isEmpty());
        QCOMPARE(openers::registered(), QStringList{"frmDischargeNotice"});
    }

    // A window no subsystem registers is told as not available, and nothing else happens.
    void unregisteredWindowSaysNotAvailable()
    {
        openers::Request request;
        QVERIFY(!openers::open("frmRequest", request));
        QVERIFY(qui::MsgScript::texts().isEmpty());
        QVERIFY(!openers::openOrTell("frmRequest", "Request Entry", request));
        QCOMPARE(qui::MsgScript::texts(), QStringList{"Request Entry is not available yet."});
        QCOMPARE(qui::msgIcon(qui::MsgScript::shown().first().buttons), int(qui::vbInformation));
    }

    // Opening a window with another window's hand-over is a programming fault: it is refused loudly
    // (the action guard tells it), never run with the wrong struct.
    void wrongHandOverIsRefused()
    {
        bool ran = false;
        openers::add<openers::Request>("frmRequest", [&](openers::Request&) { ran = true; });
        openers::OutRequest wrong;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, openers::open("frmRequest", wrong));
        QVERIFY(!ran);
    }

    // Registering again replaces the opener (a test may put a stand-in in place).
    void registeringAgainReplaces()
    {
        int which = 0;
        openers::add<openers::Plain>("frmNebulization", [&](openers::Plain&) { which = 1; });
        openers::add<openers::Plain>("frmNebulization", [&](openers::Plain&) { which = 2; });
        QVERIFY(openers::openOrTell<openers::Plain>("frmNebulization", "Nebulization"));
        QCOMPARE(which, 2);
    }
};

QTEST_MAIN(TstOpeners)
#include "tst_openers.moc"
