#pragma once

#include <QObject>
#include <functional>

class QEvent;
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

// What a window met while it was not the active window, for code that acts when it becomes active
// again (a child of the window; read it when the window is activated). Whether it lost the
// activation to a message box, and whether another window of the program that takes the keyboard has
// had the activation since it lost it: the window it lost it to, or one taken up while it was away
// (a modal window a handler opens once its message is answered, before the window system gives the
// window back). Message boxes, another program's windows and the characters' floating windows are
// none of those windows.
class AwayWatch : public QObject {
public:
    explicit AwayWatch(QWidget* window);
    bool leftForMessage() const { return m_leftForMessage; }
    bool metProgramWindow() const { return m_metProgramWindow; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void seen(const QWidget* active);

    QWidget* m_window;
    bool m_leftForMessage = false;
    bool m_metProgramWindow = false;
};

// Whether a focus-in is a move of the focus to the control: a Tab, a click, a setFocus() of the
// program, the window's first showing, the activation rule placing the focus on a control other
// than the one that had it. The window getting the activation back (from a message box, another
// window of the program or another program) with the focus on the control that had it when the
// window lost the activation is no move, nor is a popup or menu closing over the control. Handlers
// the windows run "when the control gets the focus" run on a move only.
//
// focusMovedIn() is asked from an event filter or focusInEvent(), with the QEvent::FocusIn the
// control receives (false for any other event). focusMovedTo() is asked from a handler of
// QApplication::focusChanged(old, now), which Qt emits right after it sent `now` its focus-in.
bool focusMovedIn(const QWidget* control, const QEvent* e);
bool focusMovedTo(const QWidget* now);

// Whether a focus-out is the focus leaving the control: the focus moves to another control of the
// same window (a Tab, a click, an access key, a setFocus() of the program, the activation rule placing
// it). A message box, another window of the program or another program taking the activation is no
// leave, nor is a popup or menu opening over the control, the focus going nowhere (a window closing)
// or a move to a part of the control itself. Handlers the windows run "when the focus leaves the
// control" (LostFocus) run on a leave only; a window's own exceptions (moves to a button that runs
// no leave check) come on top.
//
// focusLeftTo() is asked from an event filter or focusOutEvent(), with the QEvent::FocusOut the
// control receives: the control the focus went to, or nullptr when the focus-out is no leave (or the
// event no focus-out). focusLeft() says the same as a yes or no. focusMovedFrom() is asked from a
// handler of QApplication::focusChanged(old, now).
QWidget* focusLeftTo(const QWidget* control, const QEvent* e);
bool focusLeft(const QWidget* control, const QEvent* e);
bool focusMovedFrom(const QWidget* old, const QWidget* now);

namespace detail {
// A modal window has closed and the program goes back to `opener` (any widget of the window that
// was active when it opened): that window's activation rule applies now when the window lost the
// activation to it. Called by the modal showing.
void returnedTo(QWidget* opener);
} // namespace detail

} // namespace qui
