#pragma once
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
// and returns false. The window stays open with what the user typed.
//
// Guards nest: a guard inside another one (a handler that calls another guarded handler) passes the
// failure on to the outermost guard, so a failure rolls back the whole action and shows one message.
// A modal window shown inside a guarded action starts afresh: its own handlers' guards are outermost.
bool guard(QWidget* window, const QString& action, const std::function<void()>& body);

// "<action> failed: <reason>"
QString failureText(const QString& action, const QString& reason);

namespace detail {
// Guards running on the stack (outside any modal window shown by them).
int& guardDepth();

// Clears the guard depth for the life of a modal showing, and puts it back afterwards.
class GuardBoundary {
public:
    GuardBoundary() : m_saved(guardDepth()) { guardDepth() = 0; }
    ~GuardBoundary() { guardDepth() = m_saved; }
    GuardBoundary(const GuardBoundary&) = delete;
    GuardBoundary& operator=(const GuardBoundary&) = delete;
private:
    int m_saved;
};
} // namespace detail

} // namespace qui
