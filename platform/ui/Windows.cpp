#include "platform/ui/Windows.h"

#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Script.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QWindow>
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

// While a window is shown modally, the window system keeps it over the window that opened it: the
// opener's window is its transient parent (without it, X11 window managers take a parentless
// dialog as transient for the program's hidden leader window, and a click on the main window can
// bury the window's own opener). Only the native windows are tied: the widget keeps no parent, and
// so its ownership, deletion, font and palette. What was there before comes back at the end.
class TransientFor {
public:
    TransientFor(QWidget* w, QWidget* opener)
    {
        QWidget* over = opener ? opener->window() : nullptr;
        if (!over || over == w || !over->windowHandle())
            return;
        w->winId(); // the native window, created now so that its showing reads the tie
        m_window = w->windowHandle();
        if (!m_window)
            return;
        m_before = m_window->transientParent();
        m_window->setTransientParent(over->windowHandle());
    }
    ~TransientFor()
    {
        if (m_window)
            m_window->setTransientParent(m_before);
    }
    TransientFor(const TransientFor&) = delete;
    TransientFor& operator=(const TransientFor&) = delete;

private:
    QPointer<QWindow> m_window;
    QPointer<QWindow> m_before;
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
        const TransientFor over(w, opener);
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
