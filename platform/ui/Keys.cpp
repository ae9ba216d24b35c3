#include "platform/ui/Keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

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

} // namespace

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
