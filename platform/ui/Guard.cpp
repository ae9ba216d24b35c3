/*
 * Runs a window's action body and, when it throws, rolls back the current database's open
 * transactions, clears every override cursor and shows one message. Nesting is read from a stack
 * of frames, each holding the event-loop pass its guard began in. A guard started in the same pass
 * as the top frame runs its body bare and lets the exception rise to that outer guard. Passes are
 * counted from the dispatcher's awake and aboutToBlock signals, hooked on the first guard call.
 */
#include "platform/ui/Guard.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Reason.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <exception>

namespace qui {

namespace detail {

QList<quint64>& guardFrames()
{
    // One stack shared by every guard and by GuardBoundary, which empties and restores it around
    // modal showings.
    static QList<quint64> frames;
    return frames;
}

namespace {
quint64 g_pass = 0;
QPointer<QAbstractEventDispatcher> g_counted;

// Every pass of an event loop begins with the dispatcher's aboutToBlock() (a loop that waits) or
// awake() (processEvents() that does not wait, and a loop woken up), before it delivers anything.
void countPasses()
{
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    // Connects once per dispatcher instance; a replaced dispatcher is connected anew.
    if (!d || d == g_counted)
        return;
    g_counted = d;
    QObject::connect(d, &QAbstractEventDispatcher::awake, [] { ++g_pass; });
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] { ++g_pass; });
}
} // namespace

quint64 eventPass() { return g_pass; }

} // namespace detail

namespace {

void recover()
{
    if (qdb::Database* db = qdb::Database::current()) {
        try {
            if (db->inTransaction())
                db->rollbackAll();
        } catch (const std::exception& e) {
            qWarning("guard: rollback failed: %s", e.what());
        }
    }
    // Override cursors stack and each restore removes one, so the loop clears nested hourglasses
    // too.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

struct Frame {
    // Pushes on entry and pops in the destructor, so the stack stays balanced even when body
    // throws.
    Frame() { detail::guardFrames().append(detail::eventPass()); }
    ~Frame() { detail::guardFrames().removeLast(); }
};

} // namespace

QString reasonText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const qdb::DbError*>(&e))
        return db->reason();
    return QString::fromUtf8(e.what());
}

QString failureText(const QString& action, const QString& reason)
{
    // Example: ("  Save ", "") gives "Save failed: unknown error".
    const QString what = action.trimmed().isEmpty() ? QStringLiteral("The action") : action.trimmed();
    const QString why = reason.trimmed().isEmpty() ? QStringLiteral("unknown error") : reason.trimmed();
    return what + QLatin1String(" failed: ") + why;
}

bool guard(QWidget* window, const QString& action, const std::function<void()>& body)
{
    detail::countPasses();
    const QList<quint64>& frames = detail::guardFrames();
    // Example: the top frame holds pass 7 and this call also sees 7, so it is nested; a timer
    // firing during processEvents() sees a later pass and is outermost.
    if (!frames.isEmpty() && frames.last() == detail::eventPass()) {
        // Called from inside another guarded action: that one reports the failure.
        Frame frame;
        body();
        return true;
    }

    QString reason;
    QString busy; // a busy refusal's words: told as they stand
    {
        // Scoped so the frame is popped before recovery and the message box run.
        Frame frame;
        try {
            body();
            return true;
        } catch (const qdb::DbError& e) {
            if (e.busy()) {
                qWarning("guard: %s refused, the database stayed busy (%s)", qPrintable(action), qPrintable(e.where()));
                busy = e.reason();
            } else {
                qWarning("guard: %s failed: %s", qPrintable(action), e.what());
            }
            reason = e.reason(); // the procedure or statement went to the log above
        } catch (const std::exception& e) {
            qWarning("guard: %s failed: %s", qPrintable(action), e.what());
            reason = QString::fromUtf8(e.what());
        } catch (...) {
            qWarning("guard: %s failed with an unknown exception", qPrintable(action));
            reason = QStringLiteral("unexpected error");
        }
    }
    recover();
    // A hidden window is no parent for the message.
    QWidget* parent = window && window->isVisible() ? window : nullptr;
    if (!busy.isEmpty())
        msgBox(parent, busy, vbOKOnly | vbExclamation);
    else
        msgBox(parent, failureText(action, reason), vbOKOnly | vbCritical);
    return false;
}

} // namespace qui
