#include "platform/ui/DateBox.h"

#include "platform/ui/Focus.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

namespace qui {

namespace {
const QString kFormat = QStringLiteral("MM/dd/yyyy");

// The keys that open a calendar: F4, and Alt+Down (from the keypad too), as in the date box.
bool opensCalendar(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_F4 && !(m & (Qt::AltModifier | Qt::ControlModifier))) ||
           (k->key() == Qt::Key_Down && (m & Qt::AltModifier) && !(m & Qt::ControlModifier));
}

// The calendar keys of one date picker (installCalendarKeys). The calendar is the picker's own
// drop-down (the one its arrow opens): the keys open it as the arrow does.
class CalendarKeys : public QObject {
public:
    explicit CalendarKeys(QDateTimeEdit* picker) : QObject(picker), m_picker(picker)
    {
        setObjectName(QStringLiteral("qui_calendarKeys"));
        picker->installEventFilter(this);
        watchPopup();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_picker && e->type() == QEvent::KeyPress && m_picker->calendarPopup() &&
            opensCalendar(static_cast<QKeyEvent*>(e))) {
            open();
            return true; // never a step of the field
        }
        if (o == m_popup && e->type() == QEvent::Show)
            m_before = m_picker->dateTime();
        // Esc closes the calendar: the picker goes back to the date it had when it opened (moving
        // in the calendar has shown each day in the picker meanwhile).
        if (o == m_popup && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel) &&
            m_before.isValid())
            m_picker->setDateTime(m_before);
        return false;
    }

private:
    // The drop-down of the picker's calendar, made when first needed.
    QWidget* watchPopup()
    {
        if (m_popup)
            return m_popup;
        QCalendarWidget* calendar = m_picker->calendarPopup() ? m_picker->calendarWidget() : nullptr;
        QWidget* popup = calendar ? calendar->window() : nullptr;
        if (!popup || popup == m_picker->window())
            return nullptr;
        m_popup = popup;
        popup->installEventFilter(this);
        return popup;
    }

    void open()
    {
        if (m_picker->isReadOnly() || !m_picker->isEnabled())
            return;
        QWidget* popup = watchPopup();
        if (!popup || popup->isVisible())
            return;
        QCalendarWidget* calendar = m_picker->calendarWidget();
        if (calendar->selectedDate() != m_picker->date())
            calendar->setSelectedDate(m_picker->date());
        // Under the picker, or over it where the screen ends below; inside the screen.
        const QSize size = popup->sizeHint();
        QPoint at = m_picker->mapToGlobal(QPoint(0, m_picker->height()));
        QScreen* screen = QGuiApplication::screenAt(at);
        if (!screen)
            screen = m_picker->screen();
        if (screen) {
            const QRect room = screen->availableGeometry();
            if (at.y() + size.height() > room.bottom())
                at.setY(m_picker->mapToGlobal(QPoint(0, 0)).y() - size.height());
            at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - size.width())));
            at.setY(qMax(at.y(), room.top()));
        }
        popup->move(at);
        popup->show();
    }

    QDateTimeEdit* m_picker;
    QPointer<QWidget> m_popup;
    QDateTime m_before;
};

} // namespace

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    setToolTip(QStringLiteral("mm/dd/yyyy (F4: calendar)"));
}

std::optional<QDate> DateBox::date() const
{
    const QDate d = QDate::fromString(displayText(), kFormat);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool DateBox::isNull() const
{
    for (const QChar c : displayText())
        if (c.isDigit())
            return false;
    return true;
}

void DateBox::setDate(const std::optional<QDate>& d)
{
    if (d && d->isValid())
        setText(d->toString(kFormat));
    else
        clear();
}

void DateBox::showCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(objectName() + QStringLiteral("_calendar"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::pick);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::pick);
    }
    const QDate on = date().value_or(QDate::currentDate());
    m_calendar->setSelectedDate(on);
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateBox::pick(const QDate& d)
{
    setDate(d);
    if (m_calendar)
        m_calendar->hide();
    setFocus(Qt::PopupFocusReason);
}

void DateBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DateBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The calendar, a menu or another window: the user has not left the box.
    QWidget* next = focusLeftTo(this, e);
    if (!next)
        return;
    QPointer<QWidget> to(next);
    QTimer::singleShot(0, this, [this, to] { emit left(to.data()); });
}

DateBox* dateBox(QWidget* parent, const char* name, const Tw& at)
{
    auto* box = new DateBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (at.isSet())
        placeTw(box, at.left, at.top, at.width, at.height);
    return box;
}

QDateEdit* datePicker(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(kFormat);
    d->setCalendarPopup(true);
    d->setMinimumDate(QDate(1900, 1, 1));
    d->setMaximumDate(QDate(9999, 12, 31));
    d->setMinimumWidth(120);
    installCalendarKeys(d);
    return d;
}

void installCalendarKeys(QDateTimeEdit* picker)
{
    if (picker && !picker->findChild<CalendarKeys*>(QStringLiteral("qui_calendarKeys"), Qt::FindDirectChildrenOnly))
        new CalendarKeys(picker);
}

} // namespace qui
