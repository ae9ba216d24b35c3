// The editable entry grid, driven by keys as a person types a request's lines.
#include "platform/ui/EntryGrid.h"
#include "platform/ui/MsgBox.h"

#include "support/RealMessage.h"

#include <QtTest>
#include <QtWidgets>

using qui::EntryGrid;

namespace {

// The request window's grid: 15 columns, header row, fixed column 0, row 1's editors, number
// columns, locked columns, the four settings.
struct Fixture {
    QWidget window;
    EntryGrid* grid;
    QPushButton* save;
    QLineEdit* before;
    QStringList events;

    Fixture()
    {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        grid = new EntryGrid(&window);
        save = new QPushButton(QStringLiteral("&Save"), &window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(save);
        grid->SetHelpKey(112);
        grid->SetSaveButton(save);
        grid->SetCancelKey(27);
        grid->SetAppendRows(true);
        grid->SetFixedCols(1);
        grid->SetFixedRows(0);
        grid->SetCols(15);
        grid->Relayout();
        grid->SetFixedRows(1);
        grid->SetRows(2);
        grid->Relayout();
        grid->SetColumnWidths({100, 1000, 1000, 4000, 1500, 1000, 1000, 1000, 10, 10, 10, 10, 10, 10, 10});
        const QStringList headers{"",
                                  "Dept.",
                                  "Code",
                                  "Examimantion Description",
                                  "Type",
                                  "Price",
                                  "Quantity",
                                  "Amount",
                                  "ReaderID",
                                  "Reader's Name",
                                  "Fee",
                                  "WithItems",
                                  "LocationID",
                                  "",
                                  "InventoryCode"};
        for (int c = 1; c < 15; ++c)
            grid->SetCellText(0, c, headers.at(c));
        grid->SetCellEditor(1, 1, 3, "");
        grid->SetCellEditor(1, 2, 3, "");
        grid->SetCellEditor(1, 4, 2, "ROUTINE\r\nSTAT\r\n");
        grid->SetColumnKind(6, 4);
        grid->SetColumnKind(7, 4);
        for (int c : {3, 7, 11, 12, 5, 13, 14, 9, 10, 8})
            grid->LockColumn(c);
        window.resize(1000, 400);
        window.show();
        grid->setFocus();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
        record();
    }

    void record()
    {
        QObject::connect(grid, &EntryGrid::EnterCell, grid,
                         [this](int r, int c) { events << QStringLiteral("Enter %1,%2").arg(r).arg(c); });
        QObject::connect(grid, &EntryGrid::CellChange, grid,
                         [this](int r, int c) { events << QStringLiteral("Change %1,%2").arg(r).arg(c); });
        QObject::connect(grid, &EntryGrid::ButtonClick, grid,
                         [this](int r, int c) { events << QStringLiteral("Button %1,%2").arg(r).arg(c); });
        QObject::connect(grid, &EntryGrid::KeyPress, grid, [this](int k) { events << QStringLiteral("Key %1").arg(k); });
        QObject::connect(grid, &EntryGrid::GotFocus, grid, [this] { events << QStringLiteral("Focus"); });
    }

    // Keys go where the focus is: the grid or its open editor.
    QWidget* target() const
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f : grid;
    }
    void type(const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClick(target(), ch.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(target(), k, m); }
    QString cell() const { return QStringLiteral("%1,%2").arg(grid->Row()).arg(grid->Col()); }
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void go(int row, int col)
    {
        grid->SetRow(row);
        grid->SetCol(col);
        settle();
        events.clear();
    }
    // A full line, typed: Dept., Code, then the rest set as the look-up would.
    void line(int row, const QString& dept, const QString& code, const QString& amount)
    {
        grid->SetCellText(row, 1, dept);
        grid->SetCellText(row, 2, code);
        grid->SetCellText(row, 7, amount);
    }
};

} // namespace

class TstUiEntryGrid : public QObject {
    Q_OBJECT
private slots:
    void shapeAfterSetUp();
    void settingsForAWindowsOwnEditors();
    void typedTextAppendsWithRowOnesEditors();
    void enterWithoutHandlerMove_data();
    void enterWithoutHandlerMove();
    void enterWithHandlerMoveRaisesEnterCellOnce();
    void codeMovesOutsideHandlersRaiseOneEnterCell();
    void enterCellHandlerMoveIsNotAnnouncedAgain();
    void rowLockWinsOverColumn_data();
    void rowLockWinsOverColumn();
    void numberColumnsRefuseLettersAndSeparators();
    void f3DeletesTheLineWithItsHiddenValues();
    void f3LeavesTheEmptyLastRow();
    void emptiedLineDropsTheSpareRow();
    void choiceAndButtonRaiseButtonClick();
    void cancelKeyDropsTheEdit();
    void colZeroStoresTheEditAndMovesNothing();
    void tabFromTheLastCellGoesToSave();
    void gotFocusFromAnotherControl();
    void totalsOverEmptyCells();
    void writtenValuesAsText_data();
    void writtenValuesAsText();
    void slipSettings();
    void editStaysOpenWhileTheWindowIsAway_data();
    void editStaysOpenWhileTheWindowIsAway();
    void accessKeyStoresTheEditFirst_data();
    void accessKeyStoresTheEditFirst();
};

void TstUiEntryGrid::shapeAfterSetUp()
{
    Fixture f;
    QCOMPARE(f.grid->Rows(), 2);
    QCOMPARE(f.grid->Cols(), 15);
    QCOMPARE(f.grid->FixedRows(), 1);
    QCOMPARE(f.grid->FixedCols(), 1);
    QCOMPARE(f.cell(), QString("1,1"));
    QCOMPARE(f.grid->model()->headerData(3, Qt::Horizontal).toString(), QString("Examimantion Description"));
    QCOMPARE(f.grid->CellText(0, 9), QString("Reader's Name"));
    QCOMPARE(f.grid->CellText(1, 13), QString());
    QCOMPARE(f.grid->CellText(7, 40), QString());
    QCOMPARE(f.grid->GridLineColor(), QColor(0xC0, 0xC0, 0xC0));
    QVERIFY(f.grid->IsCellLocked(1, 0)); // the fixed column
    QVERIFY(f.grid->IsCellLocked(1, 3));
    QVERIFY(!f.grid->IsCellLocked(1, 6));
    // A narrow column keeps its own width (100 twips), not the header's usual minimum.
    QVERIFY(f.grid->columnWidth(0) < 10);
    QVERIFY(f.grid->columnWidth(8) <= 1);
}

void TstUiEntryGrid::typedTextAppendsWithRowOnesEditors()
{
    Fixture f;
    f.type("PA");
    QVERIFY(f.grid->IsEditing());
    QCOMPARE(f.grid->Rows(), 2); // nothing is stored while typing
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->CellText(1, 1), QString("PA"));
    QCOMPARE(f.grid->Rows(), 3);
    QCOMPARE(f.events, QStringList({"Change 1,1", "Key 13", "Enter 1,2"}));
    QCOMPARE(f.grid->CellEditorKind(2, 1), int(EntryGrid::ButtonEditor));
    QCOMPARE(f.grid->CellEditorKind(2, 4), int(EntryGrid::ListEditor));
    QCOMPARE(f.grid->CellEditorItems(2, 4), QStringList({"ROUTINE", "STAT"}));
    // More text in the same line appends nothing; text into the new last row (here by code) does.
    f.type("X1");
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->Rows(), 3);
    f.grid->SetCellText(2, 1, "MD");
    QCOMPARE(f.grid->Rows(), 4);
    QCOMPARE(f.grid->CellText(3, 1), QString());
}

void TstUiEntryGrid::enterWithoutHandlerMove_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Dept. to Code") << 1 << ""
                                   << "1,2";
    QTest::newRow("Code skips the locked description") << 2 << ""
                                                       << "1,4";
    QTest::newRow("Type skips the locked Price") << 4 << ""
                                                 << "1,6";
    QTest::newRow("line's Price unlocked") << 4 << "unlock 5"
                                           << "1,5";
    QTest::newRow("Quantity: rest locked, Dept. of next row") << 6 << ""
                                                              << "2,1";
    QTest::newRow("line's Amount unlocked") << 6 << "unlock 7"
                                            << "1,7";
    QTest::newRow("column unlocked, line locks it") << 6 << "column 7, lock 7"
                                                    << "2,1";
    QTest::newRow("on a locked cell") << 3 << ""
                                      << "1,4";
}

void TstUiEntryGrid::enterWithoutHandlerMove()
{
    QFETCH(int, col);
    QFETCH(QString, setUp);
    QFETCH(QString, expected);
    Fixture f;
    f.line(1, "PA", "ABG", ""); // a second (empty) row exists
    if (setUp.contains("column 7"))
        f.grid->UnlockColumn(7);
    if (setUp.contains("unlock 5"))
        f.grid->UnlockCell(1, 5);
    if (setUp.contains("unlock 7"))
        f.grid->UnlockCell(1, 7);
    if (setUp.contains("lock 7") && !setUp.contains("unlock"))
        f.grid->LockCell(1, 7);
    f.go(1, col);
    f.key(Qt::Key_Return);
    QCOMPARE(f.cell(), expected);
    QCOMPARE(f.events, QStringList({"Key 13", "Enter " + expected}));
}

void TstUiEntryGrid::enterWithHandlerMoveRaisesEnterCellOnce()
{
    Fixture f;
    QObject::connect(f.grid, &EntryGrid::KeyPress, f.grid, [&f] {
        f.grid->SetCellText(f.grid->Row(), 3, "ARTERIAL BLOOD GAS");
        f.grid->SetCol(4); // two moves: only the last cell is entered
        f.grid->SetCol(7);
    });
    f.type("PA");
    f.key(Qt::Key_Return);
    QCOMPARE(f.cell(), QString("1,7"));
    QCOMPARE(f.events, QStringList({"Change 1,1", "Key 13", "Change 1,3", "Enter 1,7"}));

    // A handler that puts the cursor back where it is: no move after Enter, no EnterCell.
    f.events.clear();
    QObject::disconnect(f.grid, &EntryGrid::KeyPress, f.grid, nullptr);
    f.record();
    QObject::connect(f.grid, &EntryGrid::KeyPress, f.grid, [&f] { f.grid->SetCol(f.grid->Col()); });
    f.key(Qt::Key_Return);
    QCOMPARE(f.cell(), QString("1,7"));
    QCOMPARE(f.events, QStringList({"Key 13"}));
}

void TstUiEntryGrid::codeMovesOutsideHandlersRaiseOneEnterCell()
{
    Fixture f;
    f.line(1, "PA", "ABG", "");
    f.settle();
    f.events.clear();
    f.grid->SetRow(2);
    f.grid->SetCol(4);
    QVERIFY(f.events.isEmpty()); // raised when the running code returns to the event loop
    f.settle();
    QCOMPARE(f.events, QStringList({"Enter 2,4"}));
    f.grid->SetCol(4);
    f.settle();
    QCOMPARE(f.events, QStringList({"Enter 2,4"}));
}

void TstUiEntryGrid::enterCellHandlerMoveIsNotAnnouncedAgain()
{
    Fixture f;
    QObject::connect(f.grid, &EntryGrid::EnterCell, f.grid, [&f](int, int c) {
        if (c == 3)
            f.grid->SetCol(1);
    });
    f.go(1, 2);
    f.key(Qt::Key_Right);
    QCOMPARE(f.cell(), QString("1,1"));
    QCOMPARE(f.events, QStringList({"Enter 1,3"}));
    f.key(Qt::Key_Right); // from Dept. to Code: announced as usual
    QCOMPARE(f.events, QStringList({"Enter 1,3", "Enter 1,2"}));
}

void TstUiEntryGrid::rowLockWinsOverColumn_data()
{
    QTest::addColumn<bool>("columnLocked");
    QTest::addColumn<int>("own"); // 1 the line locks, -1 the line unlocks, 0 the column decides
    QTest::addColumn<bool>("typed");
    QTest::newRow("column locked") << true << 0 << false;
    QTest::newRow("column locked, line unlocks") << true << -1 << true;
    QTest::newRow("column unlocked, line locks") << false << 1 << false;
    QTest::newRow("column unlocked") << false << 0 << true;
}

void TstUiEntryGrid::rowLockWinsOverColumn()
{
    QFETCH(bool, columnLocked);
    QFETCH(int, own);
    QFETCH(bool, typed);
    Fixture f;
    f.line(1, "PA", "ABG", "100");
    f.line(2, "MD", "D1", "200");
    columnLocked ? f.grid->LockColumn(7) : f.grid->UnlockColumn(7);
    if (own > 0)
        f.grid->LockCell(1, 7);
    if (own < 0)
        f.grid->UnlockCell(1, 7);
    f.go(1, 7);
    f.type("250");
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->CellText(1, 7), QString(typed ? "250" : "100"));
    // The other line follows its column only.
    f.go(2, 7);
    f.type("300");
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->CellText(2, 7), QString(columnLocked ? "200" : "300"));
    // The line's lock stays with it when the line above goes.
    f.grid->SetCellText(3, 1, "EQ");
    f.go(1, 1);
    f.key(Qt::Key_F3); // the former line 2 is now line 1; the locks of line 1 went with it
    QCOMPARE(f.grid->CellText(1, 1), QString("MD"));
    QCOMPARE(f.grid->IsCellLocked(1, 7), columnLocked);
}

void TstUiEntryGrid::numberColumnsRefuseLettersAndSeparators()
{
    Fixture f;
    f.go(1, 6);
    f.type("1,5a0.5.2");
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->CellText(1, 6), QString("150.52"));
    f.go(1, 3 + 2); // Price is locked: typing starts no edit
    f.type("9");
    QVERIFY(!f.grid->IsEditing());
    QCOMPARE(f.grid->CellText(1, 5), QString());
    f.go(1, 2); // a text column takes anything
    f.type("a-1,");
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->CellText(1, 2), QString("a-1,"));
}

void TstUiEntryGrid::f3DeletesTheLineWithItsHiddenValues()
{
    Fixture f;
    f.line(1, "PA", "ABG", "100");
    f.line(2, "PA", "PEF", "200");
    f.line(3, "MD", "D1", "300");
    f.grid->SetRowValue(1, "NurseReqNum", "N-1");
    f.grid->SetRowValue(2, "NurseReqNum", "N-2");
    f.grid->SetRowValue(3, "NurseReqNum", "N-3");
    f.grid->SetRowValue(3, "Markup", 10);
    QCOMPARE(f.grid->Rows(), 5);
    f.go(2, 2);
    f.key(Qt::Key_F3);
    QCOMPARE(f.grid->Rows(), 4);
    QCOMPARE(f.events, QStringList({"Change 2,-1"})); // same cell, no EnterCell
    QCOMPARE(f.cell(), QString("2,2"));
    QCOMPARE(f.grid->CellText(2, 2), QString("D1"));
    QCOMPARE(f.grid->RowValue(1, "NurseReqNum").toString(), QString("N-1"));
    QCOMPARE(f.grid->RowValue(2, "NurseReqNum").toString(), QString("N-3"));
    QCOMPARE(f.grid->RowValue(2, "Markup").toInt(), 10);
    QVERIFY(!f.grid->RowValue(3, "NurseReqNum").isValid());
    QCOMPARE(f.grid->ColumnTotal(7, 1, f.grid->Rows() - 1), qdb::Money::fromPesos(400));

    // F3 in an open edit drops the edit and deletes the line.
    f.go(1, 2);
    f.type("ZZ");
    f.key(Qt::Key_F3);
    QCOMPARE(f.grid->Rows(), 3);
    QCOMPARE(f.grid->CellText(1, 2), QString("D1"));
    QVERIFY(!f.grid->IsEditing());
    QCOMPARE(f.grid->RowValue(1, "NurseReqNum").toString(), QString("N-3"));
}

void TstUiEntryGrid::f3LeavesTheEmptyLastRow()
{
    Fixture f;
    f.line(1, "PA", "ABG", "100");
    f.go(2, 1);
    f.key(Qt::Key_F3);
    QCOMPARE(f.grid->Rows(), 3);
    QVERIFY(f.events.isEmpty());
    // The only line goes; the empty row stays and becomes current.
    f.go(1, 1);
    f.key(Qt::Key_F3);
    QCOMPARE(f.grid->Rows(), 2);
    QCOMPARE(f.cell(), QString("1,1"));
    QCOMPARE(f.grid->CellText(1, 1), QString());
    f.key(Qt::Key_F3);
    QCOMPARE(f.grid->Rows(), 2);
}

void TstUiEntryGrid::emptiedLineDropsTheSpareRow()
{
    Fixture f;
    f.type("XX");
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->Rows(), 3);
    // The window's check refuses the department and empties the cell: one empty last row again.
    f.grid->SetRow(1);
    f.grid->SetCol(1);
    f.grid->SetCellText(1, 1, "");
    QCOMPARE(f.grid->Rows(), 2);
    // A line with a hidden value is not blank: the row after it stays.
    f.grid->SetCellText(1, 1, "PA");
    f.grid->SetRowValue(1, "NurseReqNum", "N-9");
    f.grid->SetCellText(1, 1, "");
    QCOMPARE(f.grid->Rows(), 3);
}

void TstUiEntryGrid::choiceAndButtonRaiseButtonClick()
{
    Fixture f;
    f.line(1, "PA", "ABG", "");
    f.go(1, 4);
    f.type("s"); // the list opens on the key and takes the item it begins
    QCOMPARE(f.grid->CellText(1, 4), QString("STAT"));
    QCOMPARE(f.events, QStringList({"Change 1,4", "Button 1,4"}));
    QVERIFY(!f.grid->IsEditing());

    // The button of a Code cell: the typed text is stored first.
    f.go(1, 2);
    f.type("PEF");
    f.key(Qt::Key_F4);
    QCOMPARE(f.events, QStringList({"Change 1,2", "Button 1,2"}));
    QCOMPARE(f.grid->CellText(1, 2), QString("PEF"));

    // A click on the button at the cell's right edge.
    f.go(2, 1);
    const QRect r = f.grid->visualRect(f.grid->model()->index(0, 2)); // row 1, Code
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 3, r.center().y()));
    QCOMPARE(f.events, QStringList({"Button 1,2", "Enter 1,2"}));
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 5, r.center().y()));
    QCOMPARE(f.events.size(), 2); // the text part only selects
    // A plain cell has no button.
    f.go(1, 6);
    f.key(Qt::Key_F4);
    QVERIFY(f.events.isEmpty());
}

void TstUiEntryGrid::cancelKeyDropsTheEdit()
{
    Fixture f;
    f.grid->SetCellText(1, 2, "ABG");
    f.go(1, 2);
    f.type("PEF");
    f.key(Qt::Key_Escape);
    QVERIFY(!f.grid->IsEditing());
    QCOMPARE(f.grid->CellText(1, 2), QString("ABG"));
    QVERIFY(f.events.isEmpty());
    // Without the cancel key Esc leaves the edit open.
    f.grid->SetCancelKey(0);
    f.type("PEF");
    f.key(Qt::Key_Escape);
    QVERIFY(f.grid->IsEditing());
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->CellText(1, 2), QString("PEF"));
}

void TstUiEntryGrid::colZeroStoresTheEditAndMovesNothing()
{
    Fixture f;
    f.go(1, 6);
    f.type("3");
    f.grid->SetCol(0);
    QVERIFY(!f.grid->IsEditing());
    QCOMPARE(f.grid->CellText(1, 6), QString("3"));
    QCOMPARE(f.cell(), QString("1,6"));
    f.settle();
    QCOMPARE(f.events, QStringList({"Change 1,6"}));
    // Col = 0 in the key handler counts as placing the cursor: no move after Enter.
    QObject::connect(f.grid, &EntryGrid::KeyPress, f.grid, [&f] { f.grid->SetCol(0); });
    f.key(Qt::Key_Return);
    QCOMPARE(f.cell(), QString("1,6"));
    // A click on the fixed column moves nothing either.
    const QRect r = f.grid->visualRect(f.grid->model()->index(0, 0));
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(f.cell(), QString("1,6"));
}

void TstUiEntryGrid::tabFromTheLastCellGoesToSave()
{
    Fixture f;
    f.line(1, "PA", "ABG", "");
    f.go(1, 6);
    f.key(Qt::Key_Tab); // Quantity -> Dept. of the next row (the rest of line 1 is locked)
    QCOMPARE(f.cell(), QString("2,1"));
    QVERIFY(f.grid->hasFocus());
    f.type("MD");
    f.key(Qt::Key_Tab);
    QCOMPARE(f.grid->CellText(2, 1), QString("MD"));
    QCOMPARE(f.cell(), QString("2,2"));
    QCOMPARE(f.grid->Rows(), 4);
    f.key(Qt::Key_Backtab);
    QCOMPARE(f.cell(), QString("2,1"));
    f.go(2, 6);
    f.type("2");
    f.key(Qt::Key_Tab); // the typed line appended a row: Tab goes on into it
    QCOMPARE(f.grid->CellText(2, 6), QString("2"));
    QCOMPARE(f.cell(), QString("3,1"));
    f.go(3, 6); // the last typeable cell of the grid
    f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.save);
    QCOMPARE(f.cell(), QString("3,6"));
    QVERIFY(!f.events.contains("Key 13"));
}

void TstUiEntryGrid::gotFocusFromAnotherControl()
{
    Fixture f;
    f.before->setFocus();
    f.settle();
    f.events.clear();
    f.grid->setFocus();
    f.settle();
    QCOMPARE(f.events, QStringList({"Focus"}));
    // Into its own editor and back: still the grid's focus.
    f.type("P");
    f.key(Qt::Key_Return);
    QCOMPARE(f.events.count("Focus"), 1);
    // Back from a message with the focus in an open editor: the window's return, no move.
    f.type("X");
    QVERIFY(f.grid->IsEditing());
    QVERIFY(!answerRealMessage(Qt::Key_Escape, [&f] { qui::msgBox(&f.window, "Enter a code.", qui::vbOKOnly, "Message"); }).isEmpty());
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_VERIFY(f.grid->isAncestorOf(QApplication::focusWidget()) || f.grid->hasFocus());
    f.settle();
    QCOMPARE(f.events.count("Focus"), 1);
    // A cell's list dropped down and closed: no move either.
    f.go(1, 4);
    f.key(Qt::Key_F4);
    QComboBox* list = nullptr;
    QTRY_VERIFY((list = f.grid->findChild<QComboBox*>()) && list->view()->isVisible());
    QTest::keyClick(list->view(), Qt::Key_Escape);
    QTRY_VERIFY(!list->view()->isVisible());
    QTRY_VERIFY(f.grid->isAncestorOf(QApplication::focusWidget()));
    f.settle();
    QCOMPARE(f.events.count("Focus"), 0);
}

void TstUiEntryGrid::totalsOverEmptyCells()
{
    Fixture f;
    f.line(1, "PA", "ABG", "150.00");
    f.line(2, "PA", "PEF", "");
    f.line(3, "MD", "D1", "1,500.50");
    f.line(4, "OX", "O2", "0.1");
    f.grid->SetCellText(5, 7, "0.2"); // in the last row: appends
    QCOMPARE(f.grid->Rows(), 7);
    const int last = f.grid->Rows() - 1;
    QCOMPARE(f.grid->ColumnTotal(7, 1, last), qdb::Money::fromCentavos(165080));
    QCOMPARE(f.grid->ColumnTotal(7, 2, 2), qdb::Money());
    QCOMPARE(f.grid->ColumnTotal(7, 0, 99), qdb::Money::fromCentavos(165080)); // header and beyond: clamped
    QCOMPARE(f.grid->ColumnTotal(6, 1, last), qdb::Money());
    QCOMPARE(f.grid->ColumnTotal(99, 1, last), qdb::Money());
}

void TstUiEntryGrid::writtenValuesAsText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole double") << QVariant(150.0) << "150";
    QTest::newRow("double sum") << QVariant(0.1 + 0.2) << "0.3";
    QTest::newRow("money") << QVariant::fromValue(qdb::Money::fromCentavos(150050)) << "1500.50";
    QTest::newRow("int") << QVariant(7) << "7";
    QTest::newRow("text") << QVariant(QString("1,500.00")) << "1,500.00";
    QTest::newRow("null") << QVariant() << "";
}

void TstUiEntryGrid::writtenValuesAsText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    Fixture f;
    f.grid->SetCellText(1, 5, "x");
    f.events.clear();
    f.grid->SetCellText(1, 5, value);
    QCOMPARE(f.grid->CellText(1, 5), text);
    QCOMPARE(f.events, QStringList({"Change 1,5"}));
}

// A window laying its own editors: typing changes no cell, moves raise leave then enter at once,
// Enter moves nothing, a width-0 column keeps its text, cells report their place.
void TstUiEntryGrid::settingsForAWindowsOwnEditors()
{
    Fixture f;
    f.grid->SetCodeOnly(true);
    f.grid->SetImmediateCellEvents(true);
    QObject::connect(f.grid, &EntryGrid::LeaveCell, f.grid,
                     [&f](int r, int c) { f.events << QStringLiteral("Leave %1,%2").arg(r).arg(c); });
    f.grid->SetColumnWidths({100, 1000, 1000, 4000, 1500, 1000, 1000, 1000, 0, 10, 10, 10, 10, 10, 10});
    f.grid->SetRowCol(1, 1);
    f.events.clear();
    f.grid->SetRowCol(1, 2);
    QCOMPARE(f.events, QStringList({"Leave 1,1", "Enter 1,2"})); // before any event loop runs
    f.events.clear();
    f.grid->setFocus();
    f.type("AB");
    QVERIFY(!f.grid->IsEditing());
    QCOMPARE(f.grid->CellText(1, 2), QString());
    QCOMPARE(f.grid->Rows(), 2);
    f.key(Qt::Key_Return);
    QCOMPARE(f.events, QStringList({"Key 13"}));
    QCOMPARE(f.cell(), QString("1,2"));
    f.grid->SetCellText(1, 8, "kept");
    f.grid->Relayout();
    QCOMPARE(f.grid->CellText(1, 8), QString("kept"));
    QVERIFY(f.grid->CellRect(1, 8).isEmpty());
    const QRect r = f.grid->CellRect(1, 2);
    QVERIFY(r.width() > 0 && r.height() > 0);
    QVERIFY(f.grid->CellRect(1, 1).right() <= r.left());
    f.grid->SetRedraw(false);
    QVERIFY(!f.grid->Redraw());
    f.grid->SetRedraw(true);
}

// The request slip's settings: a typed text reaches its cell only by Enter (a move drops it; the
// text before Enter is told), capitals up to the column's length, Home/End to the nearest unlocked
// column, F3 left to the window, DeleteRow of a given line.
void TstUiEntryGrid::slipSettings()
{
    Fixture f;
    f.grid->SetAppendRows(false);
    f.grid->SetStoreOnEnterOnly(true);
    f.grid->SetHomeEndToUnlocked(true);
    f.grid->SetDeleteKeyToWindow(true);
    f.grid->SetUpperCase(true);
    f.grid->SetColumnMaxLength(2, 3);
    f.grid->SetCellText(1, 2, "ABG");
    f.go(1, 2);
    f.type("pef");
    f.grid->SetCol(6);
    f.settle();
    QCOMPARE(f.grid->CellText(1, 2), QString("ABG"));
    QString before;
    QObject::connect(f.grid, &EntryGrid::KeyPress, f.grid, [&](int) { before = f.grid->TextBeforeEnter(); });
    f.go(1, 2);
    f.type("pefx");
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->CellText(1, 2), QString("PEF"));
    QCOMPARE(before, QString("ABG"));
    // The limit is the user's: a cell's text longer than it opens whole in the editor and is kept.
    f.grid->SetCellText(1, 2, "0.25");
    f.go(1, 2);
    f.key(Qt::Key_F2); // edit keeping the text
    auto* editor = qobject_cast<QLineEdit*>(f.grid->Editor());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("0.25"));
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->CellText(1, 2), QString("0.25"));

    f.go(1, 6);
    f.key(Qt::Key_Home);
    QCOMPARE(f.cell(), QString("1,4")); // Amount (5) is locked
    f.key(Qt::Key_End);
    QCOMPARE(f.cell(), QString("1,6"));
    f.go(1, 1);
    f.key(Qt::Key_Home);
    QCOMPARE(f.cell(), QString("1,1"));

    f.grid->SetRows(4);
    f.grid->SetCellText(3, 1, "CS");
    f.go(2, 1);
    f.key(Qt::Key_F3);
    QCOMPARE(f.grid->Rows(), 4);
    f.grid->DeleteRow(2);
    QCOMPARE(f.grid->Rows(), 3);
    QCOMPARE(f.grid->CellText(2, 1), QString("CS"));
    QVERIFY(f.events.contains("Change 2,-1"));
}

void TstUiEntryGrid::editStaysOpenWhileTheWindowIsAway_data()
{
    QTest::addColumn<bool>("slip");
    QTest::addColumn<QString>("away");
    QTest::newRow("default grid, a message from a timer") << false << "message";
    QTest::newRow("default grid, another window") << false << "window";
    QTest::newRow("slip grid, a message from a timer") << true << "message";
    QTest::newRow("slip grid, another window") << true << "window";
}

// An open edit outlives its window's absence (a message box, another window): same text, caret and
// selection, typing goes on, nothing stored. A move to another control of the window stores it (the
// default grid) or keeps it in the editor for the focus's return (store on Enter only).
void TstUiEntryGrid::editStaysOpenWhileTheWindowIsAway()
{
    QFETCH(bool, slip);
    QFETCH(QString, away);
    Fixture f;
    if (slip) {
        f.grid->SetAppendRows(false);
        f.grid->SetStoreOnEnterOnly(true);
        f.grid->SetUpperCase(true);
    }
    const auto typed = [slip](const QString& t) { return slip ? t.toUpper() : t; };
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.go(1, 1);
    f.type("pax");
    f.key(Qt::Key_Left, Qt::ShiftModifier); // "x" selected, the caret before it
    const QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(f.grid->Editor());
    QVERIFY(editor && editor->hasFocus());

    QWidget other;
    other.resize(100, 100);
    if (away == "message") {
        const QString text = answerRealMessage(Qt::Key_Return, [&f] {
            bool answered = false;
            QTimer::singleShot(0, &f.window, [&] {
                qui::msgBox(&f.window, "Enter a code.", qui::vbOKOnly, "Message");
                answered = true;
            });
            QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
        });
        QCOMPARE(text, QString("Enter a code."));
    } else {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_COMPARE(QApplication::focusWidget(), editor.data());
    QCOMPARE(f.grid->Editor(), editor.data());
    QCOMPARE(editor->text(), typed("pax"));
    QCOMPARE(editor->selectedText(), typed("x"));
    QCOMPARE(editor->cursorPosition(), 2);
    f.type("c");
    QCOMPARE(editor->text(), typed("pac"));
    QCOMPARE(f.grid->CellText(1, 1), QString());
    QCOMPARE(f.grid->Rows(), 2); // no row appended
    QVERIFY(!f.events.contains("Change 1,1"));

    // The focus moves on to a button of the window.
    QTest::mouseClick(f.save, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), f.save);
    if (!slip) {
        QCOMPARE(f.grid->CellText(1, 1), QString("pac"));
        QCOMPARE(f.events.count("Change 1,1"), 1);
        QVERIFY(!f.grid->IsEditing());
        return;
    }
    QCOMPARE(f.grid->Editor(), editor.data());
    QCOMPARE(f.grid->CellText(1, 1), QString());
    // Back into the edit, from the control after the grid and from the one before it.
    f.key(Qt::Key_Backtab);
    QTRY_COMPARE(QApplication::focusWidget(), editor.data());
    f.type("d");
    QCOMPARE(editor->text(), QString("PACD"));
    f.before->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), f.before);
    f.key(Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), editor.data());
    f.type("e");
    QCOMPARE(editor->text(), QString("PACDE"));
    QCOMPARE(f.grid->CellText(1, 1), QString());
    QVERIFY(!f.events.contains("Change 1,1"));
    f.key(Qt::Key_Return);
    QCOMPARE(f.grid->CellText(1, 1), QString("PACDE"));
    QCOMPARE(f.events.count("Change 1,1"), 1);
}

void TstUiEntryGrid::accessKeyStoresTheEditFirst_data()
{
    QTest::addColumn<bool>("slip");
    QTest::newRow("default grid: stored before the button acts") << false;
    QTest::newRow("slip grid: the text waits in its editor") << true;
}

// A button's access key runs the button without moving the focus: the open edit is stored first, as a
// click on the button stores it, so the button's action sees what the user typed.
void TstUiEntryGrid::accessKeyStoresTheEditFirst()
{
    QFETCH(bool, slip);
    Fixture f;
    if (slip)
        f.grid->SetStoreOnEnterOnly(true);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QString seenByTheButton = "(not clicked)";
    QObject::connect(f.save, &QPushButton::clicked, f.save, [&] { seenByTheButton = f.grid->CellText(1, 1); });
    f.go(1, 1);
    f.type("pa");
    const QPointer<QWidget> editor = f.grid->Editor();
    QVERIFY(editor);
    QTest::keyClick(f.window.windowHandle(), Qt::Key_S, Qt::AltModifier); // as the window system delivers it
    // The button shows itself pressed for a moment, then clicks.
    if (!slip) {
        QTRY_COMPARE(seenByTheButton, QString("pa"));
        QCOMPARE(f.events.count("Change 1,1"), 1);
        QVERIFY(!f.grid->IsEditing());
        return;
    }
    QTRY_COMPARE(seenByTheButton, QString());
    QCOMPARE(f.grid->Editor(), editor.data());
    QCOMPARE(qobject_cast<QLineEdit*>(editor.data())->text(), QString("pa"));
    QVERIFY(!f.events.contains("Change 1,1"));
}

QTEST_MAIN(TstUiEntryGrid)
#include "tst_ui_entrygrid.moc"
