#pragma once
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace qui {

// The action guard that wraps every button, menu and key handler of a window:
//
//   void frmX::cmdSave_Click() { qui::guard(this, "Save", [&] { ... }); }
//
// runs body and returns true when it ends normally. When it throws (qdb::DbError, any
// std::exception, anything else), the guard
//   - rolls back every open transaction level of qdb::Database::current(),
//   - takes away every override cursor (hourglass) still set,
//   - shows one message, "<action> failed: <reason>", titled with the application title and with
//     the critical icon,
// and returns false. The window stays open with what the user typed. A refusal because the database
// stayed busy (qdb::DbError::busy()) is told in its own words alone, with the exclamation icon: the
// user tries the action again.
//
// Guards nest: a guard called from inside another one (a handler that calls another guarded handler)
// passes the failure on to the outermost guard, so a failure rolls back the whole action and shows
// one message. A handler that runs from an event loop spun inside a guarded action (a modal window,
// a message box, a timer firing during processEvents()) is an action of its own: its guard is
// outermost and a failure never crosses the event loop. (After a bare processEvents() or an event
// loop of one's own inside a guarded action, a guarded handler the action then calls reports its own
// failure; modal windows and message boxes shown through this platform have no such effect.)
bool guard(QWidget* window, const QString& action, const std::function<void()>& body);

// "<action> failed: <reason>"
QString failureText(const QString& action, const QString& reason);

namespace detail {
// The guards running on the stack: for each, the event-loop pass it began in.
QList<quint64>& guardFrames();
// Counts the passes of the event loop (nested loops and processEvents() included).
quint64 eventPass();

// Makes the guards of a modal showing or message box independent of the guard that showed it:
// clears the running guards for its life and puts them back afterwards.
class GuardBoundary {
public:
    GuardBoundary() : m_saved(guardFrames()) { guardFrames().clear(); }
    ~GuardBoundary()
    {
        guardFrames() = m_saved;
        if (!guardFrames().isEmpty())
            guardFrames().last() = eventPass(); // the outer action carries on where it was
    }
    GuardBoundary(const GuardBoundary&) = delete;
    GuardBoundary& operator=(const GuardBoundary&) = delete;

private:
    QList<quint64> m_saved;
};
} // namespace detail

} // namespace qui
