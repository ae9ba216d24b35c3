#include "platform/ui/Windows.h"

#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Script.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QWindow>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace qui {

namespace {

struct Registry {
    std::map<std::type_index, QPointer<QWidget>> instances;
    QList<QPointer<QWidget>> fresh;
};

Registry& registry()
{
    static Registry r;
    return r;
}

struct Scripts {
    QHash<QString, ModalScript::Action> persistent;
    QHash<QString, QQueue<ModalScript::Action>> oneShot;
    QStringList shownModal;
    QStringList shownModeless;
};

Scripts& scripts()
{
    static Scripts s;
    return s;
}

// Ends a local event loop when the watched window hides or is destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : m_loop(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A minimised window gets a spontaneous hide but stays visible: it is still open.
        if (e->type() == QEvent::Hide && o->isWidgetType() && !static_cast<QWidget*>(o)->isVisible())
            m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};

[[noreturn]] void refuseSecondShowing(QWidget* w)
{
    w->raise();
    w->activateWindow();
    const QString title = w->windowTitle().isEmpty() ? windowClassName(w) : w->windowTitle();
    throw std::runtime_error(QStringLiteral("the window \"%1\" is already open").arg(title).toStdString());
}

ModalScript::Action takeAction(const QString& cls)
{
    Scripts& s = scripts();
    auto q = s.oneShot.find(cls);
    if (q != s.oneShot.end() && !q->isEmpty()) {
        ModalScript::Action a = q->dequeue();
        if (q->isEmpty())
            s.oneShot.erase(q);
        return a;
    }
    return s.persistent.value(cls);
}

// A window shown modally is a dialog to the window manager, whatever it was made as: a plain window
// gets the dialog window type (kept over the program's windows, no task-bar entry, no minimise) with
// the title-bar buttons it declares; a tool or frameless window keeps its type. A window that
// declares its buttons without a maximise button keeps the size it opens at, so that no window
// manager offers to maximise or resize it.
void asModalDialog(QWidget* w)
{
    const Qt::WindowFlags f = w->windowFlags();
    if (w->windowType() == Qt::Window) {
        // Flags of a plain window that declares none get the dialog's defaults (title, close box).
        const Qt::WindowFlags declared = (f & Qt::CustomizeWindowHint) ? f : Qt::WindowFlags();
        w->setWindowFlags(((declared & ~Qt::WindowType_Mask) | Qt::Dialog) & ~Qt::WindowMinimizeButtonHint);
    }
    const Qt::WindowFlags now = w->windowFlags();
    if ((now & Qt::CustomizeWindowHint) && !(now & Qt::WindowMaximizeButtonHint) && w->minimumSize() != w->maximumSize()) {
        if (!w->testAttribute(Qt::WA_Resized))
            w->adjustSize();
        w->setFixedSize(w->size());
    }
}

QPointer<QWidget>& theMainWindow()
{
    static QPointer<QWidget> w;
    return w;
}

// The windows shown by showModal() and showModeless() that are still up, in the order of their
// showings.
QList<QPointer<QWidget>>& shownWindows()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

// Whether the program has the keyboard: the window the window system activated last is one of the
// program's windows (a message box, a menu included). Qt forgets its active window as soon as that
// window hides, before the window system names the next one (if it names any), so Qt's active window
// cannot tell a message box just answered from another program that took the keyboard; the window
// system's last word can. Watched from the first window the program shows.
class KeyboardOwner : public QObject {
public:
    static void watch() { instance(); }
    static bool program() { return instance()->m_program || QApplication::activeWindow(); }

private:
    static KeyboardOwner* instance()
    {
        static QPointer<KeyboardOwner> owner;
        if (!owner)
            owner = new KeyboardOwner;
        return owner;
    }

    KeyboardOwner() : QObject(QCoreApplication::instance())
    {
        m_program = ours(QGuiApplication::focusWindow()) || QApplication::activeWindow();
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) { m_program = ours(w); });
    }

    // A window of the program's widgets; none when another program has the keyboard.
    static bool ours(const QWindow* w)
    {
        while (w && w->parent())
            w = w->parent();
        if (!w)
            return false;
        const QWidgetList tops = QApplication::topLevelWidgets();
        return std::any_of(tops.cbegin(), tops.cend(), [w](const QWidget* t) { return t->windowHandle() == w; });
    }

    bool m_program = false;
};

bool standsUp(const QWidget* over, const QWidget* w) { return over && over != w && over->isVisible() && !w->isAncestorOf(over); }

// The window w stands over, shown from opener: the opener's window while it is up, else the main
// window.
QWidget* windowUnder(QWidget* w, QWidget* opener)
{
    QWidget* over = opener ? opener->window() : nullptr;
    if (standsUp(over, w))
        return over;
    QWidget* main = theMainWindow();
    return standsUp(main, w) ? main : nullptr;
}

// Every window the program shows stands over a visible window of the program: its opener, or the
// main window once the opener is gone or hidden. The window system keeps it over that window (its
// native window's transient parent; without it, X11 window managers take a parentless dialog as
// transient for the program's hidden leader window, and a click on the main window can bury the
// window's own opener). When the window closes, the activation and the keyboard go back to that
// window, also when a message of the window's was answered just before: the window manager's own
// choice can fall on no window of the program then. A window of the program shown after it and
// still up, or a modal window still up, keeps the activation instead; so does another window that
// already has it. All this only while the program has the keyboard: a window closed from outside
// (a task bar's close, a key sent to it) while another program is active activates nothing, and
// that program keeps the keyboard.
//
// Only the native windows are tied: the widget keeps no parent, and so its ownership, deletion,
// font and palette. The transient parent the window had before comes back when it closes.
class StandsOver : public QObject {
public:
    static StandsOver* of(QWidget* w)
    {
        if (auto* s = w->findChild<StandsOver*>(QStringLiteral("qui_standsOver"), Qt::FindDirectChildrenOnly))
            return s;
        return new StandsOver(w);
    }

    // w is being shown from opener.
    void shown(QWidget* opener)
    {
        KeyboardOwner::watch();
        QList<QPointer<QWidget>>& list = shownWindows();
        list.removeAll(QPointer<QWidget>());
        list.removeAll(QPointer<QWidget>(m_w));
        list.append(m_w);
        m_w->winId(); // the native window, created now so that its showing reads the tie
        m_window = m_w->windowHandle();
        if (m_window && !m_tied) {
            m_before = m_window->transientParent();
            m_tied = true;
        }
        standOver(windowUnder(m_w, opener));
    }

    QWidget* over() const { return m_over; }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Hide)
            return false;
        if (o == m_w && !m_w->isVisible()) // a minimised window is still open
            closed();
        else if (o == m_over && !m_over->isVisible() && m_w->isVisible())
            standOver(windowUnder(m_w, nullptr)); // its opener went first: over the main window
        return false;
    }

private:
    explicit StandsOver(QWidget* w) : QObject(w), m_w(w)
    {
        setObjectName(QStringLiteral("qui_standsOver"));
        w->installEventFilter(this);
    }

    void standOver(QWidget* over)
    {
        if (m_over && m_over != over)
            m_over->removeEventFilter(this);
        m_over = over;
        if (over)
            over->installEventFilter(this);
        if (m_window)
            m_window->setTransientParent(over && over->windowHandle() ? over->windowHandle() : m_before.data());
    }

    void closed()
    {
        QList<QPointer<QWidget>>& list = shownWindows();
        list.removeAll(QPointer<QWidget>());
        const qsizetype at = list.indexOf(QPointer<QWidget>(m_w));
        QWidget* target = m_over && m_over->isVisible() ? m_over.data() : windowUnder(m_w, nullptr);
        // A window shown after this one and still up is where the keyboard is going.
        qsizetype targetAt = target ? list.indexOf(QPointer<QWidget>(target)) : -1;
        for (qsizetype i = list.size() - 1; at >= 0 && i > at; --i)
            if (list.at(i) && list.at(i)->isVisible()) {
                target = list.at(i);
                targetAt = i;
                break;
            }
        // A modal window still up keeps the keyboard, unless the target came after it.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != m_w && modal->isVisible() && modal != target && targetAt <= list.indexOf(QPointer<QWidget>(modal)))
            target = modal;
        if (at >= 0)
            list.removeAt(at);
        if (m_over)
            m_over->removeEventFilter(this);
        m_over = nullptr;
        if (m_window)
            m_window->setTransientParent(m_before);
        m_tied = false;

        if (!KeyboardOwner::program())
            return; // another program has the keyboard: it keeps it
        QWidget* active = QApplication::activeWindow();
        if (active && active != m_w && active->isVisible() && active != target)
            return; // another window has the activation already
        if (target && target != active)
            target->activateWindow();
    }

    QWidget* m_w;
    QPointer<QWidget> m_over;
    QPointer<QWindow> m_window;
    QPointer<QWindow> m_before;
    bool m_tied = false;
};

int scriptedModal(QWidget* w, const QString& cls)
{
    ModalScript::Action action = takeAction(cls);
    if (!action)
        qFatal("ModalScript: the window %s was shown modally with no script registered for it", qPrintable(cls));

    QPointer<QWidget> win(w);
    const Qt::WindowModality before = w->windowModality();
    w->setWindowModality(Qt::ApplicationModal);
    auto finish = [&] {
        if (!win)
            return;
        if (win->isVisible()) {
            win->close(); // as the close box
            if (win && win->isVisible()) {
                qWarning("ModalScript: %s refused to close; hidden", qPrintable(cls));
                win->hide();
            }
        }
        if (win)
            win->setWindowModality(before);
    };

    try {
        w->show(); // load and show handlers run now
        // What they queued runs before the person would act (a window closing itself at once).
        QCoreApplication::sendPostedEvents();
        if (win && win->isVisible())
            action(win);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (auto* d = qobject_cast<QDialog*>(win.data()))
        return d->result();
    return 0;
}

int realModal(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w))
        return d->exec();

    QPointer<QWidget> win(w);
    const Qt::WindowModality before = w->windowModality();
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(w, &loop);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    if (win && win->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (win) {
        win->removeEventFilter(&watcher);
        win->setWindowModality(before);
    }
    return 0;
}

} // namespace

namespace detail {

QWidget* registeredWindow(std::type_index type)
{
    auto& inst = registry().instances;
    auto it = inst.find(type);
    if (it == inst.end())
        return nullptr;
    if (!it->second) { // deleted by someone else
        inst.erase(it);
        return nullptr;
    }
    return it->second.data();
}

void registerWindow(std::type_index type, QWidget* w) { registry().instances[type] = w; }

void unloadWindow(std::type_index type)
{
    auto& inst = registry().instances;
    auto it = inst.find(type);
    if (it == inst.end())
        return;
    QPointer<QWidget> w = it->second;
    inst.erase(it);
    delete w.data();
}

void trackFreshWindow(QWidget* w)
{
    auto& fresh = registry().fresh;
    fresh.removeAll(QPointer<QWidget>());
    fresh.append(w);
}

} // namespace detail

void resetWindows()
{
    Registry& r = registry();
    // A window's destructor may touch another window and so make it again: repeat until empty.
    for (int round = 0; round < 100 && (!r.instances.empty() || !r.fresh.isEmpty()); ++round) {
        QList<QPointer<QWidget>> doomed = r.fresh;
        r.fresh.clear();
        for (auto& [type, w] : r.instances)
            doomed.append(w);
        r.instances.clear();
        for (const QPointer<QWidget>& w : doomed)
            delete w.data();
    }
}

void setMainWindow(QWidget* w) { theMainWindow() = w; }

QWidget* mainWindow() { return theMainWindow(); }

QWidget* standsOver(const QWidget* w)
{
    if (!w)
        return nullptr;
    auto* s = w->findChild<StandsOver*>(QStringLiteral("qui_standsOver"), Qt::FindDirectChildrenOnly);
    return s && w->isVisible() ? s->over() : nullptr;
}

QString windowClassName(const QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1);
}

int showModal(QWidget* w)
{
    if (!w)
        throw std::invalid_argument("showModal: no window");
    const QString cls = windowClassName(w);
    if (w->isVisible())
        refuseSecondShowing(w);
    scripts().shownModal.append(cls);
    // The window the program goes back to when this one closes.
    QPointer<QWidget> opener = QApplication::activeModalWidget();
    if (!opener)
        opener = QApplication::activeWindow();
    int result = 0;
    {
        detail::GuardBoundary boundary; // the window's own handlers guard their own actions
        asModalDialog(w);
        StandsOver::of(w)->shown(opener);
        result = scriptedMode() ? scriptedModal(w, cls) : realModal(w);
    }
    if (opener && opener != w)
        detail::returnedTo(opener);
    return result;
}

void showModeless(QWidget* w)
{
    if (!w)
        throw std::invalid_argument("showModeless: no window");
    scripts().shownModeless.append(windowClassName(w));
    if (w->isVisible()) {
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
        return;
    }
    // The window it stands over: the one the user was in (the active modal window, else the active
    // window).
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener)
        opener = QApplication::activeWindow();
    StandsOver::of(w)->shown(opener);
    w->show();
    w->raise();
    w->activateWindow();
}

void ModalScript::enable() { setScriptedMode(true); }
bool ModalScript::enabled() { return scriptedMode(); }

void ModalScript::on(const QString& className, Action action) { scripts().persistent.insert(className, std::move(action)); }

void ModalScript::once(const QString& className, Action action) { scripts().oneShot[className].enqueue(std::move(action)); }

int ModalScript::pending(const QString& className)
{
    const Scripts& s = scripts();
    if (!className.isEmpty())
        return int(s.oneShot.value(className).size());
    int n = 0;
    for (const auto& q : s.oneShot)
        n += int(q.size());
    return n;
}

QStringList ModalScript::shownClasses() { return scripts().shownModal; }
QStringList ModalScript::shownModeless() { return scripts().shownModeless; }

void ModalScript::reset()
{
    Scripts& s = scripts();
    s.persistent.clear();
    s.oneShot.clear();
    s.shownModal.clear();
    s.shownModeless.clear();
}

} // namespace qui
