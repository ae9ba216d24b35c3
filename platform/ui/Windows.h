#pragma once
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <typeindex>

// The window registry and the two ways of showing a window.
//
// Every window class has one program-wide instance, made on first use (parent nullptr) and kept
// until the program ends, unload<W>() or resetWindows(). Windows that get a new instance for each
// showing (the report viewer) come from fresh<W>().
namespace qui {

namespace detail {
QWidget* registeredWindow(std::type_index type);
void registerWindow(std::type_index type, QWidget* w);
void unloadWindow(std::type_index type);
void trackFreshWindow(QWidget* w);

template<class W>
constexpr void checkWindowClass()
{
    static_assert(std::is_base_of_v<QWidget, W>, "a window is a QWidget");
    static_assert(QtPrivate::HasQ_OBJECT_Macro<W>::Value,
                  "a window class needs Q_OBJECT: modal scripts find windows by class name");
}
} // namespace detail

// The program-wide instance of W, made when first asked for.
template<class W>
W* instance()
{
    detail::checkWindowClass<W>();
    if (QWidget* w = detail::registeredWindow(std::type_index(typeid(W))))
        return static_cast<W*>(w);
    W* w = new W();
    detail::registerWindow(std::type_index(typeid(W)), w);
    return w;
}

// True while W's program-wide instance exists.
template<class W>
bool isLoaded()
{
    return detail::registeredWindow(std::type_index(typeid(W))) != nullptr;
}

// Deletes W's program-wide instance (its members are lost); the next instance<W>() makes a new one.
template<class W>
void unload()
{
    detail::unloadWindow(std::type_index(typeid(W)));
}

// A new instance of W for one showing. It deletes itself (later, from the event loop) once closed,
// so the opener can still read it right after a modal showing returns.
template<class W>
W* fresh()
{
    detail::checkWindowClass<W>();
    W* w = new W();
    w->setAttribute(Qt::WA_DeleteOnClose);
    detail::trackFreshWindow(w);
    return w;
}

// Deletes every window of the registry and every fresh window still alive (tests, between cases).
void resetWindows();

// The program's main window: a window whose opener is gone or hidden stands over it.
void setMainWindow(QWidget* w);
QWidget* mainWindow();

// Every window shown by showModal() or showModeless() stands over a visible window of the program:
// the window it was opened from (the active modal window, else the active window), or the main window
// when that one is gone or hidden, also when it hides later while w is up. The window system keeps w
// over it (its transient parent), and when w closes the activation and the keyboard go back to it,
// unless a window of the program shown after w and still up, a modal window still up, or another
// window that has the activation already, keeps it. Only the program's own keyboard goes back: w
// closed while another program is active (from a task bar) activates no window. standsOver() tells
// that window while w is shown (nullptr when none).
QWidget* standsOver(const QWidget* w);

// Shows w modally and returns when it has closed (hidden). A QDialog runs its exec() and the
// result is returned; any other window is made application-modal and a local event loop runs until
// it hides; 0 is returned. A window shown modally is a dialog to the window manager: a plain window
// gets the dialog window type without a minimise button, and a window that declares its title-bar
// buttons (Qt::CustomizeWindowHint) without a maximise button keeps the size it opens at. While it
// is shown, it stands over the window that opened it (standsOver()). Asking for a modal showing of
// a window that is already open (modeless) throws std::runtime_error: it is brought to the front
// instead.
//
// In scripted mode no event loop runs: see ModalScript.
int showModal(QWidget* w);

// Shows w modeless, standing over the window it was opened from (standsOver()); when it is already
// open it is raised and activated instead, never shown twice. A minimised window is restored.
void showModeless(QWidget* w);

// The class name by which scripts know a window: its metaObject()->className() without namespace.
QString windowClassName(const QWidget* w);

// Test scripting of modal windows (scripted mode only).
//
// When a window of a registered class is shown modally, it is shown (so its load and show handlers
// run, and the events they posted are delivered); then, if it is still open, the action runs with it (it fills controls, presses buttons);
// then, if the window is still open, it is closed as with its close box (and hidden if it refuses),
// and showModal() returns as if a person had done all that. No nested event loop runs.
//
// A one-shot action (once) is used by the next showing of its class; several queue up in order and
// go ahead of the persistent action (on) of the class. A modal showing in scripted mode with no
// action registered stops the program with a message naming the window (no test hangs on it).
class ModalScript {
public:
    using Action = std::function<void(QWidget*)>;

    static void enable(); // turns scripted mode on (the same switch as MsgScript::enable)
    static bool enabled();

    static void on(const QString& className, Action action); // persistent
    static void once(const QString& className, Action action); // one-shot

    template<class W>
    static void on(std::function<void(W*)> action)
    {
        on(QString::fromLatin1(W::staticMetaObject.className()).section(QLatin1String("::"), -1),
           [action](QWidget* w) { action(static_cast<W*>(w)); });
    }
    template<class W>
    static void once(std::function<void(W*)> action)
    {
        once(QString::fromLatin1(W::staticMetaObject.className()).section(QLatin1String("::"), -1),
             [action](QWidget* w) { action(static_cast<W*>(w)); });
    }

    // One-shot actions not yet used (of one class, or of all when empty).
    static int pending(const QString& className = QString());

    // Classes of the windows shown modally (every mode), in order.
    static QStringList shownClasses();
    // Classes of the windows shown or brought to the front by showModeless(), in order.
    static QStringList shownModeless();

    static void reset(); // drops every action and forgets the windows shown
};

} // namespace qui
