#include "platform/ui/Focus.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qui {

namespace {

const char* const kFilterName = "qui_focusOnShow";

class FocusOnShow : public QObject {
public:
    FocusOnShow(QWidget* window, QWidget* control) : QObject(window), m_window(window), m_control(control)
    {
        setObjectName(QString::fromLatin1(kFilterName));
        window->installEventFilter(this);
    }

    QWidget* control() const { return m_control.data(); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_window)
            return false;
        switch (e->type()) {
        case QEvent::Show:
            if (!e->spontaneous()) {
                m_awaitingActivation = true;
                place();
                // After the window system has mapped the window: ask for it to be active.
                QTimer::singleShot(0, this, [this] { activate(); });
            }
            break;
        case QEvent::WindowActivate:
            if (m_awaitingActivation) {
                m_awaitingActivation = false;
                place();
            }
            break;
        case QEvent::Hide:
            if (!e->spontaneous())
                m_awaitingActivation = false;
            break;
        default: break;
        }
        return false;
    }

private:
    bool usable() const
    {
        return m_control && m_window && m_control->isEnabled() && m_control->isVisibleTo(m_window) &&
               m_control->focusPolicy() != Qt::NoFocus;
    }

    void place()
    {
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
    bool m_awaitingActivation = false;
};

FocusOnShow* filterOf(const QWidget* window)
{
    QObject* o = window ? window->findChild<QObject*>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly) : nullptr;
    return static_cast<FocusOnShow*>(o);
}

} // namespace

void focusOnShow(QWidget* window, QWidget* control)
{
    if (!window)
        return;
    delete filterOf(window);
    if (!control)
        return;
    new FocusOnShow(window, control);
    if (window->isVisible())
        control->setFocus(Qt::OtherFocusReason);
}

QWidget* initialFocus(const QWidget* window)
{
    const FocusOnShow* f = filterOf(window);
    return f ? f->control() : nullptr;
}

} // namespace qui
