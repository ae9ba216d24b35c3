#include "platform/ui/DateBox.h"

#include "platform/ui/Focus.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace qui {

namespace {
const QString kFormat = QStringLiteral("MM/dd/yyyy");
}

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

} // namespace qui
