// The date box that can hold no date: what it holds for what was typed, the calendar, and when it
// tells that the user has left it.
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

class TstDateBox : public QObject {
    Q_OBJECT
private slots:
    void typedDigits_data();
    void typedDigits();
    void setDateAndNull();
    void calendarPicksADate();
    void leavingIsToldOnlyForAMoveInsideTheWindow();
    void pickerCalendarKeys_data();
    void pickerCalendarKeys();
};

void TstDateBox::typedDigits_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QDate>("date"); // invalid: none
    QTest::newRow("nothing") << "" << true << QDate();
    QTest::newRow("a whole date, month first") << "03152026" << false << QDate(2026, 3, 15);
    QTest::newRow("leap day") << "02292024" << false << QDate(2024, 2, 29);
    QTest::newRow("no such day") << "02292023" << false << QDate();
    QTest::newRow("month 13") << "13012020" << false << QDate();
    QTest::newRow("incomplete") << "0315" << false << QDate();
    QTest::newRow("letters are not taken") << "ab" << true << QDate();
}

void TstDateBox::typedDigits()
{
    QFETCH(QString, digits);
    QFETCH(bool, isNull);
    QFETCH(QDate, date);
    qui::DateBox box;
    box.setCursorPosition(0);
    QTest::keyClicks(&box, digits);
    QCOMPARE(box.isNull(), isNull);
    QCOMPARE(box.date().value_or(QDate()), date);
    QCOMPARE(box.isInvalid(), !isNull && !date.isValid());
}

void TstDateBox::setDateAndNull()
{
    qui::DateBox box;
    box.setDate(QDate(1999, 12, 31));
    QCOMPARE(box.displayText(), QString("12/31/1999"));
    QCOMPARE(box.date(), std::optional<QDate>(QDate(1999, 12, 31)));
    box.setNull();
    QVERIFY(box.isNull());
    QCOMPARE(box.displayText(), QString("__/__/____"));
    box.setDate(QDate()); // an invalid date empties it too
    QVERIFY(box.isNull());
}

void TstDateBox::calendarPicksADate()
{
    qui::DateBox* box = qui::dateBox(nullptr, "dtpTest", qui::Tw{0, 0, 1800, 315});
    QCOMPARE(box->objectName(), QString("dtpTest"));
    box->show();
    QTest::keyClick(box, Qt::Key_F4);
    QVERIFY(box->calendar() && box->calendar()->isVisible());
    QCOMPARE(box->calendar()->selectedDate(), QDate::currentDate()); // none held: today
    emit box->calendar()->activated(QDate(2020, 1, 31));
    QVERIFY(!box->calendar()->isVisible());
    QCOMPARE(box->date(), std::optional<QDate>(QDate(2020, 1, 31)));
    delete box;
}

void TstDateBox::leavingIsToldOnlyForAMoveInsideTheWindow()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new qui::DateBox(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    QTRY_VERIFY(window.isActiveWindow());
    QSignalSpy left(box, &qui::DateBox::left);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    QTRY_COMPARE(left.size(), 1);
    QCOMPARE(left.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(other));
    // the calendar taking the focus is not leaving the box
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F4);
    QCoreApplication::processEvents();
    emit box->calendar()->activated(QDate(2021, 5, 6));
    QCoreApplication::processEvents();
    QCOMPARE(left.size(), 1);
    QVERIFY(box->hasFocus());
}

QTEST_MAIN(TstDateBox)
// A report dialog's date picker, keys typed into it one after the other: a step is a key ("F4",
// "Alt+Down", "Esc", "Enter", "Right", "Up", "Alt+1"), "month"/"day" (the caret into that field) or
// "click N" (a click on day N of the shown month in the calendar). The picker starts on 03/15/2026.
void TstDateBox::pickerCalendarKeys_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QDate>("date"); // the picker's date at the end
    QTest::addColumn<bool>("open"); // the calendar still open at the end
    const QDate start(2026, 3, 15);
    QTest::newRow("F4 opens on the date") << QStringList{"F4"} << start << true;
    QTest::newRow("Alt+Down opens on the date") << QStringList{"Alt+Down"} << start << true;
    QTest::newRow("Alt+Down in the month field") << QStringList{"month", "Alt+Down"} << start << true;
    QTest::newRow("Esc closes") << QStringList{"F4", "Esc"} << start << false;
    QTest::newRow("Esc after moving in the calendar") << QStringList{"Alt+Down", "Right", "Right", "Esc"} << start << false;
    QTest::newRow("Enter picks the day") << QStringList{"F4", "Right", "Enter"} << start.addDays(1) << false;
    QTest::newRow("a click picks the day") << QStringList{"Alt+Down", "click 20"} << QDate(2026, 3, 20) << false;
    QTest::newRow("reopened after a pick") << QStringList{"F4", "Right", "Enter", "F4"} << start.addDays(1) << true;
    QTest::newRow("Up steps the day") << QStringList{"day", "Up"} << start.addDays(1) << false;
    QTest::newRow("Up steps the month") << QStringList{"month", "Up"} << start.addMonths(1) << false;
    QTest::newRow("Down steps the month back") << QStringList{"month", "Down"} << start.addMonths(-1) << false;
    QTest::newRow("Alt+1 types nothing") << QStringList{"day", "Alt+1"} << start << false;
}

void TstDateBox::pickerCalendarKeys()
{
    QFETCH(QStringList, steps);
    QFETCH(QDate, date);
    QFETCH(bool, open);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QDateEdit* picker = qui::datePicker(&window, "dtStart");
    layout->addWidget(picker);
    layout->addWidget(new QLineEdit(&window));
    picker->setDate(QDate(2026, 3, 15));
    window.show();
    QApplication::setActiveWindow(&window);
    QTRY_VERIFY(window.isActiveWindow());
    picker->setFocus();
    QTRY_VERIFY(picker->hasFocus());
    QCalendarWidget* calendar = picker->calendarWidget();
    QVERIFY(calendar);
    QWidget* popup = calendar->window();
    QVERIFY(popup != &window);

    // Where a person's key goes: into the open calendar, else into the picker.
    auto target = [&]() -> QWidget* {
        if (QWidget* p = QApplication::activePopupWidget())
            return p->focusWidget() ? p->focusWidget() : p;
        return picker;
    };
    for (const QString& step : steps) {
        const QDate before = picker->date();
        const QString text = picker->text();
        if (step == "month" || step == "day") {
            picker->setCurrentSection(step == "month" ? QDateTimeEdit::MonthSection : QDateTimeEdit::DaySection);
        } else if (step == "F4" || step == "Alt+Down") {
            QTest::keyClick(target(), step == "F4" ? Qt::Key_F4 : Qt::Key_Down,
                            step == "F4" ? Qt::NoModifier : Qt::AltModifier);
            QTRY_VERIFY2(popup->isVisible(), qPrintable(step + " opens no calendar"));
            QCOMPARE(QApplication::activePopupWidget(), popup);
            QCOMPARE(picker->date(), before); // opening changes no date
            QCOMPARE(calendar->selectedDate(), before); // on the picker's date
        } else if (step.startsWith("click ")) {
            auto* view = calendar->findChild<QTableView*>();
            QVERIFY(view);
            // The shown month's day N: after its day 1 (the days of the months around it come first).
            const int day = step.mid(6).toInt();
            QModelIndex at;
            bool inMonth = false;
            for (int r = 0; r < view->model()->rowCount() && !at.isValid(); ++r)
                for (int c = 0; c < view->model()->columnCount() && !at.isValid(); ++c) {
                    const QModelIndex i = view->model()->index(r, c);
                    bool number = false;
                    const int shown = i.data().toInt(&number);
                    inMonth = inMonth || (number && shown == 1);
                    if (inMonth && number && shown == day)
                        at = i;
                }
            QVERIFY(at.isValid());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
        } else if (step == "Alt+1") {
            QTest::keyClick(target(), Qt::Key_1, Qt::AltModifier);
            QCOMPARE(picker->text(), text); // no digit typed
        } else {
            const Qt::Key key = step == "Esc"     ? Qt::Key_Escape
                                : step == "Enter" ? Qt::Key_Return
                                : step == "Right" ? Qt::Key_Right
                                : step == "Up"    ? Qt::Key_Up
                                                  : Qt::Key_Down;
            QTest::keyClick(target(), key);
        }
    }
    QCOMPARE(picker->date(), date);
    QTRY_COMPARE(popup->isVisible(), open);
    if (!open)
        QTRY_VERIFY(picker->hasFocus()); // the keyboard is back in the picker
}

#include "tst_ui_datebox.moc"
