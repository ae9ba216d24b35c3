// The date box that can hold no date: what it holds for what was typed, the calendar, and when it
// tells that the user has left it.
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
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
#include "tst_ui_datebox.moc"
