#pragma once

#include <functional>

class QWidget;

namespace qui {

// Gives control the keyboard focus each time window is shown: at the showing (so the window's
// first activation lands there) and once more when the window system has activated the window,
// which it is asked to do. A window shown modally after its load, or activated late by a window
// manager, so has its control ready for typing without a click. Later activations (the user
// switching back to the window) keep whatever had the focus then.
//
// A window calls it from its load, with the control its design names; a second call replaces the
// first (and a call of focusOnActivation() replaces it too). A control that is hidden or disabled
// at the showing is skipped (the window's own order applies then).
void focusOnShow(QWidget* window, QWidget* control);

// As focusOnShow(), and besides: each time the window becomes active again from another window of
// the program that takes the keyboard (a dialog, list or picker it opened, another open window the
// user went to), control takes the focus again. Coming back from a message box, or from another
// program, leaves the focus where it was (or where the handler that showed the message then puts
// it); the characters' floating windows, which never take the keyboard, do not count either.
//
// When a modal window the window opened closes, the focus moves at once, before the opener's next
// statement: a handler that then puts the focus elsewhere itself has the last word.
//
// `reveal`, when given, runs each time before the control takes the focus (a window shows the tab
// page the control stands on).
void focusOnActivation(QWidget* window, QWidget* control, std::function<void()> reveal = {});

// The control focusOnShow() or focusOnActivation() gave window (nullptr when none).
QWidget* initialFocus(const QWidget* window);

// Whether window is a message box (qui::msgBox or any other QMessageBox). A window that acts when it
// becomes active again asks this of the window it lost the activation to: a message it showed is
// no other window it comes back from.
bool isMessage(const QWidget* window);

namespace detail {
// A modal window has closed and the program goes back to `opener` (any widget of the window that
// was active when it opened): that window's activation rule applies now when the window lost the
// activation to it. Called by the modal showing.
void returnedTo(QWidget* opener);
} // namespace detail

} // namespace qui
