#include "platform/ui/Keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <utility>

namespace qui {

namespace {

const char* const kKeepEnter = "qui_keepEnter";

bool isEnter(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool commandModifiers(const QKeyEvent* k) { return k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier); }

// Upper-cases printable text typed into one box.
class UpperCaseFilter : public QObject {
    Q_OBJECT
public:
    explicit UpperCaseFilter(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* box = qobject_cast<QLineEdit*>(o);
        auto* k = static_cast<QKeyEvent*>(e);
        if (!box || box->isReadOnly() || commandModifiers(k))
            return false;
        const QString text = k->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        const QString upper = text.toUpper();
        if (upper == text)
            return false;
        box->insert(upper); // replaces the selection, keeps the caret after the text, obeys limits
        return true;
    }
};

// The key preview of one window: sees every key meant for a control of the window.
class WindowKeys : public QObject {
    Q_OBJECT
public:
    explicit WindowKeys(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("qui_windowKeys"));
        qApp->installEventFilter(this);
    }

    static WindowKeys* of(QWidget* window)
    {
        if (auto* k = window->findChild<WindowKeys*>(QStringLiteral("qui_windowKeys"), Qt::FindDirectChildrenOnly))
            return k;
        return new WindowKeys(window);
    }

    bool enterAsTab = false;
    bool apostrophe = false;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (w != m_window && !m_window->isAncestorOf(w))
            return false;
        auto* k = static_cast<QKeyEvent*>(e);

        if (apostrophe && k->text() == QLatin1String("'") && w != m_window) {
            QKeyEvent back(QEvent::KeyPress, Qt::Key_QuoteLeft, k->modifiers(), QStringLiteral("`"), k->isAutoRepeat(),
                           ushort(k->count()));
            QApplication::sendEvent(w, &back);
            return true;
        }

        if (enterAsTab && isEnter(k)) {
            if (w != m_window) {
                // On its way to the control (or to a frame around it): remember where it started.
                if (k != m_key || !m_origin || !w->isAncestorOf(m_origin)) {
                    m_key = k;
                    m_origin = w;
                }
                return false;
            }
            // The key came back up to the window: no control used it.
            QWidget* origin = (k == m_key && m_origin) ? m_origin.data() : QApplication::focusWidget();
            m_key = nullptr;
            m_origin = nullptr;
            if (origin && origin != m_window && m_window->isAncestorOf(origin) && moveOn(origin)) {
                k->accept();
                return true;
            }
        }
        return false;
    }

private:
    bool moveOn(QWidget* from)
    {
        if (from->property(kKeepEnter).toBool() || qobject_cast<QTextEdit*>(from) || qobject_cast<QPlainTextEdit*>(from) ||
            qobject_cast<QAbstractItemView*>(from))
            return false;
        if (auto* b = qobject_cast<QAbstractButton*>(from)) {
            b->click();
            return true;
        }
        for (QWidget* n = from->nextInFocusChain(); n && n != from; n = n->nextInFocusChain()) {
            if (n->window() != m_window || n->focusProxy())
                continue;
            if ((n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && n->isVisibleTo(m_window)) {
                n->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }

    QWidget* m_window;
    const QKeyEvent* m_key = nullptr;
    QPointer<QWidget> m_origin;
};

// Whether a control takes typed characters as text.
bool takesText(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o) ||
           qobject_cast<const QAbstractSpinBox*>(o) || qobject_cast<const QComboBox*>(o);
}

// Takes the character out of an Alt key that no access key or shortcut took, on its way to a text
// box: the box and the window still get the key, without its text.
class AltTypesNothing : public QObject {
public:
    explicit AltTypesNothing(QApplication* app) : QObject(app) { app->installEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || e == m_bare)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) != Qt::AltModifier || k->text().isEmpty() ||
            !takesText(o))
            return false;
        QKeyEvent bare(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(), k->nativeModifiers(),
                       QString(), k->isAutoRepeat(), ushort(k->count()), k->device());
        const QKeyEvent* outer = std::exchange(m_bare, &bare);
        QCoreApplication::sendEvent(o, &bare); // on to the box, and up to its window when the box ignores it
        m_bare = outer;
        k->accept(); // the bare key has been everywhere the key would go
        return true;
    }

private:
    const QKeyEvent* m_bare = nullptr;
};

void altTypesNothing()
{
    static QPointer<AltTypesNothing> rule;
    if (!rule)
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) // a program with windows
            rule = new AltTypesNothing(app);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(altTypesNothing)

void installUpperCase(QLineEdit* box)
{
    if (box && !box->findChild<UpperCaseFilter*>(QString(), Qt::FindDirectChildrenOnly))
        new UpperCaseFilter(box);
}

void installEnterAsTab(QWidget* window)
{
    if (window)
        WindowKeys::of(window)->enterAsTab = true;
}

void keepEnter(QWidget* control)
{
    if (control)
        control->setProperty(kKeepEnter, true);
}

void installApostropheToBackquote(QWidget* window)
{
    if (window)
        WindowKeys::of(window)->apostrophe = true;
}

} // namespace qui

#include "Keys.moc"
