#pragma once
#include "platform/ui/Controls.h"

#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <optional>

class QDateEdit;
class QDateTimeEdit;

namespace qui {

// A date picker that can hold no date. The date is typed month first into the box "__/__/____"
// (digits only, the slashes are in place); F4 or Alt+Down opens a calendar to pick one, Esc closes
// it. An empty box holds no date; so does a box whose digits are incomplete or name no day
// (02/30/2026): isNull() tells the two apart.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date the box holds: none when it is empty, incomplete or not a day of the calendar.
    std::optional<QDate> date() const;
    // No digit typed ("__/__/____").
    bool isNull() const;
    // Every digit typed but no day of the calendar, or some digits missing.
    bool isInvalid() const { return !isNull() && !date(); }
    // Shows the date ("MM/dd/yyyy"), or empties the box for none or an invalid date.
    void setDate(const std::optional<QDate>& d);
    void setNull() { setDate(std::nullopt); }

    // Opens the calendar under the box, on the box's date (today when it holds none).
    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }

signals:
    // The focus went to another control of the same window (the window's leave-checks run on it).
    // Sent after the move has finished, so a handler may give the focus back.
    void left(QWidget* next);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void pick(const QDate& d);

    QPointer<QCalendarWidget> m_calendar;
};

// The factory, as the other controls' (platform/ui/Controls.h).
DateBox* dateBox(QWidget* parent, const char* name, const Tw& at = {});

// A date picker with a calendar to drop down ("MM/dd/yyyy", any day from 1900 on), as the report
// dialogs show it; it has the calendar keys (installCalendarKeys).
QDateEdit* datePicker(QWidget* parent, const char* name);

// Gives a date picker that has a calendar (calendarPopup) the date box's keys: F4 and Alt+Down open
// the calendar on the picker's date and change no date; in the calendar, Esc closes it and the
// picker keeps the date it had when the calendar opened, Enter or a click on a day sets that day.
// Up and Down without Alt still step the field under the caret.
void installCalendarKeys(QDateTimeEdit* picker);

} // namespace qui
