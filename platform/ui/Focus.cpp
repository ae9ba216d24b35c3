#include "platform/ui/Focus.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qui {

namespace {

const char* const kFilterName = "qui_focusOnShow";

// A window that takes the keyboard when active: not a popup, a tool tip or a window that asks never
// to be activated (the characters' floating windows).
bool takesKeyboard(const QWidget* w)
{
    if (!w || w->testAttribute(Qt::WA_ShowWithoutActivating) || (w->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

class FocusOnShow : public QObject {
public:
    FocusOnShow(QWidget* window, QWidget* control, bool everyActivation, std::function<void()> reveal)
        : QObject(window), m_window(window), m_control(control), m_everyActivation(everyActivation), m_reveal(std::move(reveal))
    {
        setObjectName(QString::fromLatin1(kFilterName));
        window->installEventFilter(this);
        if (everyActivation)
            m_watch = new AwayWatch(window);
    }
    ~FocusOnShow() override { delete m_watch.data(); }

    QWidget* control() const { return m_control.data(); }

    // The window got the program back from a modal window of its own.
    void returned()
    {
        if (!returning())
            return;
        m_away = false;
        place();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_window)
            return false;
        switch (e->type()) {
        case QEvent::Show:
            if (!e->spontaneous()) {
                m_awaitingActivation = true;
                m_away = false;
                place();
                // After the window system has mapped the window: ask for it to be active.
                QTimer::singleShot(0, this, [this] { activate(); });
            }
            break;
        case QEvent::WindowActivate:
            if (m_awaitingActivation || returning()) {
                m_awaitingActivation = false;
                m_away = false;
                place();
            }
            break;
        case QEvent::WindowDeactivate: m_away = m_everyActivation; break;
        case QEvent::Hide:
            if (!e->spontaneous()) {
                m_awaitingActivation = false;
                m_away = false;
            }
            break;
        default: break;
        }
        return false;
    }

private:
    // Away since the window lost the activation, and another window of the program had it meanwhile
    // (a message box is none): its return places the focus.
    bool returning() const { return m_away && m_watch && m_watch->metProgramWindow(); }

    bool usable() const
    {
        return m_control && m_window && m_control->isEnabled() && m_control->isVisibleTo(m_window) &&
               m_control->focusPolicy() != Qt::NoFocus;
    }

    void place()
    {
        if (m_reveal && m_control && m_control->isEnabled())
            m_reveal();
        if (usable())
            m_control->setFocus(Qt::ActiveWindowFocusReason);
    }

    void activate()
    {
        if (!m_window || !m_window->isVisible())
            return;
        if (!m_window->isActiveWindow()) {
            m_window->raise();
            m_window->activateWindow();
        }
        if (m_window->isActiveWindow() && m_awaitingActivation) {
            m_awaitingActivation = false;
            place();
        }
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_control;
    const bool m_everyActivation;
    const std::function<void()> m_reveal;
    QPointer<AwayWatch> m_watch;
    bool m_awaitingActivation = false;
    bool m_away = false; // lost the activation and not given the focus back yet
};

// Sees every focus change of the program: where each window's focus was when the window lost the
// activation, for telling a window's return from a move of the focus.
class FocusMoves : public QObject {
public:
    explicit FocusMoves(QApplication* app) : QObject(app) { app->installEventFilter(this); }

    // None in a program without windows.
    static FocusMoves* instance()
    {
        static QPointer<FocusMoves> moves;
        if (!moves)
            if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
                moves = new FocusMoves(app);
        return moves;
    }

    bool moved(const QWidget* control, Qt::FocusReason reason) const
    {
        if (reason == Qt::PopupFocusReason)
            return false; // a popup or menu closed over the control
        if (reason != Qt::ActiveWindowFocusReason)
            return true;
        // Back to the control the window left, or to the control it is a part of (a grid whose in-cell
        // editor had the focus and was closed meanwhile).
        for (const QPointer<QWidget>& held : m_parked.value(control->window()))
            if (held.data() == control)
                return false;
        return true;
    }

    bool movedTo(const QWidget* now) const { return now != m_lastIn || m_lastMoved; }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            QWidget* window = w->window();
            if (reason == Qt::ActiveWindowFocusReason) {
                Held held;
                for (QWidget* c = w; c && c != window; c = c->parentWidget())
                    held << c;
                m_parked.insert(window, held);
            } else if (reason != Qt::PopupFocusReason && !m_parked.value(window).isEmpty() &&
                       m_parked.value(window).constFirst() == w) {
                m_parked.remove(window); // it has left the control since
            }
            break;
        }
        case QEvent::FocusIn:
            m_lastIn = w;
            m_lastMoved = moved(w, static_cast<QFocusEvent*>(e)->reason());
            break;
        case QEvent::Show:
        case QEvent::Hide:
            // A window shown anew starts afresh (the focus a closing window loses comes after its hide).
            if (w->isWindow() && !e->spontaneous())
                m_parked.remove(w);
            break;
        default: break;
        }
        return false;
    }

private:
    // The control that had the focus when its window lost the activation, and the controls it is part of.
    using Held = QList<QPointer<QWidget>>;
    QHash<const QWidget*, Held> m_parked; // by window
    QPointer<const QWidget> m_lastIn;
    bool m_lastMoved = true;
};

void watchFocusMoves() { FocusMoves::instance(); }

FocusOnShow* filterOf(const QWidget* window)
{
    QObject* o = window ? window->findChild<QObject*>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly) : nullptr;
    return static_cast<FocusOnShow*>(o);
}

void install(QWidget* window, QWidget* control, bool everyActivation, std::function<void()> reveal = {})
{
    if (!window)
        return;
    delete filterOf(window);
    if (!control)
        return;
    new FocusOnShow(window, control, everyActivation, std::move(reveal));
    if (window->isVisible())
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace

void focusOnShow(QWidget* window, QWidget* control) { install(window, control, false); }

void focusOnActivation(QWidget* window, QWidget* control, std::function<void()> reveal)
{
    install(window, control, true, std::move(reveal));
}

QWidget* initialFocus(const QWidget* window)
{
    const FocusOnShow* f = filterOf(window);
    return f ? f->control() : nullptr;
}

AwayWatch::AwayWatch(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    // Another window takes the activation while this one is away.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (!m_window->isActiveWindow())
            seen(QApplication::activeWindow());
    });
}

bool AwayWatch::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_window && e->type() == QEvent::WindowDeactivate) {
        // The application's active window is already the one that took the activation; none when
        // the user went to another program.
        const QWidget* now = QApplication::activeWindow();
        m_leftForMessage = qobject_cast<const QMessageBox*>(now) != nullptr;
        m_metProgramWindow = false;
        seen(now);
    }
    return false;
}

void AwayWatch::seen(const QWidget* active)
{
    if (active && active != m_window && takesKeyboard(active) && !qobject_cast<const QMessageBox*>(active))
        m_metProgramWindow = true;
}

bool focusMovedIn(const QWidget* control, const QEvent* e)
{
    if (!control || !e || e->type() != QEvent::FocusIn)
        return false;
    const FocusMoves* moves = FocusMoves::instance();
    return !moves || moves->moved(control, static_cast<const QFocusEvent*>(e)->reason());
}

bool focusMovedTo(const QWidget* now)
{
    const FocusMoves* moves = FocusMoves::instance();
    return now && (!moves || moves->movedTo(now));
}

bool focusMovedFrom(const QWidget* old, const QWidget* now)
{
    // Another window (a message box, a popup's own window, a window of the program), or none (another
    // program, a window closing): the control has not been left. Nor by the menu bar, which takes the
    // focus only while its menus are worked from the keyboard and then gives it back.
    return old && now && now != old && !old->isAncestorOf(now) && now->window() == old->window() &&
           !qobject_cast<const QMenuBar*>(now);
}

QWidget* focusLeftTo(const QWidget* control, const QEvent* e)
{
    if (!control || !e || e->type() != QEvent::FocusOut)
        return nullptr;
    // A menu opening keeps the focus widget where it was; a list's or picker's popup takes it.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(e)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return nullptr;
    // Qt names the control that takes the focus before it tells the one that loses it.
    QWidget* now = QApplication::focusWidget();
    return focusMovedFrom(control, now) ? now : nullptr;
}

bool focusLeft(const QWidget* control, const QEvent* e) { return focusLeftTo(control, e) != nullptr; }

namespace detail {

void returnedTo(QWidget* opener)
{
    if (FocusOnShow* f = opener ? filterOf(opener->window()) : nullptr)
        f->returned();
}

} // namespace detail

// Watching from the start: a window's return is known from the first activation it loses.
Q_COREAPP_STARTUP_FUNCTION(watchFocusMoves)

} // namespace qui
