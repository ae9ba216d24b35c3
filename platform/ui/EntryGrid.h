#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <QVariantHash>
#include <vector>

#include "platform/db/Money.h"

namespace qui {

class EntryGridModel;
class EntryGridDelegate;

// The editable entry grid of the request windows: lines are typed cell by cell, appended and deleted.
//
// Numbering: rows and columns count from 0 and include the fixed ones, as the window's code writes
// them: with one fixed row and one fixed column, row 0 is the header row (its texts are the column
// headers), column 0 the fixed leading column, and data rows are 1 .. Rows() - 1.
//
// Shape: SetRows/SetCols/SetFixedRows/SetFixedCols take effect at once (Relayout() applies the
// column widths again and is harmless to call after them). Rows grown are empty; rows cut lose
// their texts, editors, locks and hidden values. SetColumnWidths takes twips (15 twips = 1 pixel),
// column 0 first; a width of 0 hides the column (the cursor never stops in it).
//
// Cells: CellText is "" for a cell never set or out of range. SetCellText stores text, a number
// (a double as its shortest exact decimal, 150.0 -> "150", a qdb::Money as "1500.00") or anything
// else as its text; writing a cell that is being edited drops the edit (the written value wins).
// SetColumnKind(col, 4): the column takes only what a number is typed as: digits, one ".", a
// leading "-" (no thousands separators). Kind 0 takes any text.
// SetCellEditor(row, col, kind, items): kind 3 a text cell with a button at its right (click, or F4
// / Alt+Down on the cell, raises ButtonClick); kind 2 a drop-down list of the lines of `items`
// (each line ends with CR LF; typing a letter, F4 or Alt+Down opens it); kind 0 a plain text cell.
//
// Locks: LockColumn/UnlockColumn refuse or allow typing in a whole column (the cursor may still
// stand on a locked cell; code may still write it). LockCell/UnlockCell set one line's own lock of a
// cell, which wins over its column's either way; ClearCellLock gives the cell back to its column.
// The fixed column is never typed into. A line's locks, editors and hidden values move with it.
//
// Hidden values: SetRowValue(row, key, value) keeps a value with a line (a nurse request number,
// an applied mark-up); it moves when lines above are deleted and goes with its line on F3.
//
// Totals: ColumnTotal(col, first, last) adds the cells of rows first..last (clamped to the data
// rows) as money: an empty cell, or text that is no amount, counts 0; more than two decimals round
// half away from zero per cell. It is exact (qdb::Money, no double).
//
// Appending (SetAppendRows(true), the Boolean setting): one empty last row is kept. As soon as a
// non-empty text is stored into a non-fixed cell of the last row (typed or written by code) a new
// empty row is added, with row 1's cell editors (the column kinds and column locks hold for every
// row anyway). When a line is emptied so that it and the row after it, the last, are both blank
// (no text, no hidden value) and the cursor is not on the last row, the last row is dropped, so
// there is still one empty last row only. Without appending the grid never adds rows by itself.
//
// Keys:
// - A typed character starts an edit of the current cell when it may be typed into (it replaces
//   the cell's text); F2 and a double click edit it keeping the text.
// - Enter: an open edit is stored first (CellChange when the text changed), then KeyPress(13) is
//   raised. When the KeyPress handler set neither Row nor Col, the cursor then moves right to the
//   next visible cell that the row does not lock, or, when there is none, to the first non-fixed
//   column of the next row (staying put on the last row). KeyPress is raised for Enter only.
// - Tab / Shift+Tab store the edit and move to the next / previous cell that is not locked, across
//   rows. Tab from the last such cell gives the focus to the Save button (SetSaveButton), or to the
//   next control when none is set; Shift+Tab from the first leaves to the previous control.
// - Arrows, Page Up/Down, Home/End and clicks move the cursor (an open edit is stored first); the
//   cursor never stops in a fixed or hidden column.
// - The focus moving to another control of the window (a click, Tab, a setFocus()) stores an open
//   edit (qui::focusLeftTo). While the window is not the active window (a message box, another window,
//   another program) and while a list's popup or a menu is open, the edit stays open with its text,
//   caret and selection; nothing is stored, and typing goes on when the window is back.
// - F3 deletes the current line with its hidden values, locks and editors (never the empty last row
//   while appending; without appending, any line but the only one) and raises CellChange(row, -1);
//   the cursor stays at the same row and column, now on the line that followed. An open edit is
//   dropped first.
// - The cancel key (SetCancelKey(27): Esc) drops an open edit; without it Esc does nothing in an
//   edit. The help key (SetHelpKey(112)) is kept and does nothing.
//
// Events (Qt signals; connect them through qui::connectGuarded):
// - EnterCell(row, col): the current cell changed, by the user, by code (SetRow/SetCol) or by the
//   move after Enter. It is raised once, for the cell current when the running handler returns:
//   moves made inside a grid event handler (KeyPress, ButtonClick, CellChange, GotFocus) raise it
//   after that handler; moves made by code outside any grid event raise it once the event loop runs
//   again; moves made inside the EnterCell handler itself raise no further EnterCell. A move that
//   ends where the last EnterCell was raised raises none.
// - ButtonClick(row, col): a kind-3 cell's button was pressed, or an item was chosen in a kind-2
//   list (the chosen text is stored first, CellChange before ButtonClick).
// - CellChange(row, col): the text of a data cell (row >= FixedRows) changed, typed or written by
//   code; col -1 after an F3 deletion of that row. Row()/Col() stay the current cell meanwhile.
// - KeyPress(keyAscii): 13, Enter in a data cell, after its text was stored.
// - GotFocus(): the grid (or its editor) got the keyboard focus from another control; not when its
//   window only gets the activation back with the focus still in the grid (qui::focusMovedTo).
//
// Row/Col: setting either stores an open edit first. Setting a fixed or out-of-range index (as
// Col = 0) only stores the open edit and moves nothing; it still counts as "set" for the move after
// Enter. Row()/Col() of a grid without data cells are FixedRows()/FixedCols().
//
// Colours: grid lines light grey (&H00C0C0C0), the header row, the fixed column and the current cell
// in the system highlight colours, cells white; each can be set.
//
// Settings of the grids whose window lays its own editors over the current cell (all off by default):
// - SetCodeOnly(true): the grid opens no editor of its own and takes no typed text; cells change only
//   by SetCellText. Arrows and clicks still move the cursor; Enter raises KeyPress(13) only.
// - SetImmediateCellEvents(true): every change of the current cell, by the user or by code (SetRow,
//   SetCol, the move after Enter), raises LeaveCell(old row, old col) and then EnterCell(new row,
//   new col) at once, before the call that moved returns; moves made inside those handlers raise
//   their own pair, in the order they are made.
// - SetRedraw(false) stops painting until SetRedraw(true).
// - CellRect(row, col): the cell's rectangle in the grid's own coordinates (an empty rectangle for a
//   cell out of range or in a hidden column), for laying an editor over it.
// Columns of width 0 keep their texts and hidden values; only the cursor and painting skip them.
// Amount columns (off by default): SetColumnFitsContents(col, true) makes the column as wide as
// SetColumnWidths sets it, and wider where a cell's text would be cut, so that every cell shows whole
// (an amount, however large). A text stored widens it at once, or lets it back towards its set width
// when the widest text is gone; a line deleted and SetColumnWidths/Relayout fit it again.
// Request slip settings (each off by default; the request windows' grids use none of them):
// - SetColumnMaxLength(col, n): the user types at most n characters into the column's editor (0: no limit);
//   the cell's text the editor opens with is kept whole (qui::limitTyping).
// - SetColumnCharacters(col, chars): the editor of the column takes only these characters (typed or
//   pasted), in place of its kind's own filter ("": the kind's filter).
// - SetUpperCase(true): letters typed into the editor become capitals as they are typed.
// - SetEditorLook(name, back, font): the editor's objectName, back colour and font.
// - SetStoreOnEnterOnly(true): a typed text reaches its cell only through Enter; any other way of
//   leaving the edit (a click on another cell, an arrow, Tab, a move by code) drops it. The focus
//   moving to another control of the window keeps the text in the open editor: when the focus comes
//   back into the grid (a click on the editor, Tab, Shift+Tab) typing goes on after it. Row/Col set by
//   code drop an open edit instead of storing it.
// - SetHomeEndToUnlocked(true): Home and End (also inside an edit) move to the nearest column to
//   the left / right that is visible and not locked in the current row, staying put when there is
//   none; an open edit is left as the switch above says (at the edge the editor opens again with the
//   cell's text).
// - SetDeleteKeyToWindow(true): F3 is not the grid's: it deletes nothing and reaches the window.
// - DeleteRow(row): removes a data line (with its values, locks and editors) as long as another
//   data line remains; the current cell stays on its row and column where it can; CellChange(row, -1).
// - TextBeforeEnter(): inside a KeyPress(13) handler, the cell's text before Enter stored the edit.
// - EditCurrentCell(text): opens the editor on the current cell holding `text`, all selected (for
//   a locked, fixed or hidden cell nothing happens).
class EntryGrid : public QTableView {
    Q_OBJECT
public:
    enum EditorKind { TextEditor = 0, ListEditor = 2, ButtonEditor = 3 };
    enum ColumnKind { AnyText = 0, NumbersOnly = 4 };

    explicit EntryGrid(QWidget* parent = nullptr);
    ~EntryGrid() override;

    // ---- shape
    int Rows() const { return m_rows; }
    void SetRows(int rows);
    int Cols() const { return m_cols; }
    void SetCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int n);
    void Relayout();
    void SetColumnWidths(const QList<int>& twips);

    // ---- current cell
    int Row() const;
    int Col() const;
    void SetRow(int row);
    void SetCol(int col);

    // ---- cells
    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QVariant& value);
    void SetCellEditor(int row, int col, int kind, const QString& items = QString());
    int CellEditorKind(int row, int col) const;
    QStringList CellEditorItems(int row, int col) const;
    void SetColumnKind(int col, int kind);
    int ColumnKind(int col) const;
    void LockColumn(int col);
    void UnlockColumn(int col);
    bool IsColumnLocked(int col) const;
    void LockCell(int row, int col);
    void UnlockCell(int row, int col);
    void ClearCellLock(int row, int col);
    // Whether typing into the cell is refused (fixed cells always are).
    bool IsCellLocked(int row, int col) const;
    qdb::Money ColumnTotal(int col, int firstRow, int lastRow) const;

    // ---- hidden values of a line
    void SetRowValue(int row, const QString& key, const QVariant& value);
    QVariant RowValue(int row, const QString& key) const;

    // ---- settings
    void SetHelpKey(int keyCode) { m_helpKey = keyCode; } // 112: kept, no effect
    int HelpKey() const { return m_helpKey; }
    void SetCancelKey(int keyCode) { m_cancelKey = keyCode; } // 27: Esc drops an open edit
    int CancelKey() const { return m_cancelKey; }
    void SetSaveButton(QWidget* button) { m_saveButton = button; }
    QWidget* SaveButton() const { return m_saveButton; }
    void SetAppendRows(bool on);
    bool AppendRows() const { return m_append; }

    // ---- request slip settings (see above; all off by default)
    void SetColumnMaxLength(int col, int length);
    int ColumnMaxLength(int col) const;
    void SetColumnCharacters(int col, const QString& chars);
    QString ColumnCharacters(int col) const;
    void SetUpperCase(bool on) { m_upperCase = on; }
    bool UpperCase() const { return m_upperCase; }
    void SetEditorLook(const QString& name, const QColor& back, const QFont& font);
    void SetStoreOnEnterOnly(bool on) { m_enterOnly = on; }
    bool StoreOnEnterOnly() const { return m_enterOnly; }
    void SetHomeEndToUnlocked(bool on) { m_homeEnd = on; }
    bool HomeEndToUnlocked() const { return m_homeEnd; }
    void SetDeleteKeyToWindow(bool on) { m_f3ToWindow = on; }
    bool DeleteKeyToWindow() const { return m_f3ToWindow; }
    void DeleteRow(int row);
    QString TextBeforeEnter() const { return m_beforeEnter; }
    void EditCurrentCell(const QString& text);
    // The open editor (null when none).
    QWidget* Editor() const { return m_editor; }

    // ---- colours
    void SetGridLineColor(const QColor& c);
    void SetCellBackColor(const QColor& c);
    void SetFixedColors(const QColor& back, const QColor& fore);
    void SetSelectionColors(const QColor& back, const QColor& fore);
    QColor GridLineColor() const { return m_gridColor; }
    QColor CellBackColor() const { return m_cellBack; }

    // ---- windows with their own cell editors (see above; all off by default)
    void SetCodeOnly(bool on);
    bool CodeOnly() const { return m_codeOnly; }
    void SetImmediateCellEvents(bool on) { m_immediate = on; }
    bool ImmediateCellEvents() const { return m_immediate; }
    void SetRedraw(bool on);
    bool Redraw() const { return m_redraw; }
    // Row and column set in one move (one LeaveCell/EnterCell pair); an open edit is left as Row/Col leave it.
    void SetRowCol(int row, int col);
    QRect CellRect(int row, int col) const;

    // ---- amount columns (see above; off by default)
    void SetColumnFitsContents(int col, bool on);
    bool ColumnFitsContents(int col) const;

    // ---- editing
    bool IsEditing() const;
    // Stores an open edit (CellChange when its text changed); nothing when none is open.
    void CommitEdit();

signals:
    void EnterCell(int row, int col);
    void LeaveCell(int row, int col); // with SetImmediateCellEvents only
    void ButtonClick(int row, int col);
    void CellChange(int row, int col);
    void KeyPress(int keyAscii);
    void GotFocus();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString&) override {}
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class EntryGridModel;
    friend class EntryGridDelegate;

    struct Cell {
        QString text;
        qint8 lock = 0; // 0 the column's, 1 locked, -1 unlocked
        qint8 editor = 0; // EditorKind
        QStringList items;
    };
    struct Line {
        std::vector<Cell> cells;
        QVariantHash values;
    };
    // Counts the grid event handlers running; EnterCell is raised when the outermost returns.
    struct Dispatch {
        explicit Dispatch(EntryGrid* g) : grid(g) { ++g->m_depth; }
        ~Dispatch();
        EntryGrid* grid;
    };

    bool inRange(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
    bool isDataCell(int row, int col) const { return inRange(row, col) && row >= m_fixedRows; }
    bool isHiddenColumn(int col) const;
    int firstDataColumn() const;
    void reshape(int rows, int cols, int fixedRows, int fixedCols);
    void setCurrent(int row, int col);
    void store(int row, int col, const QString& text);
    void appendRow();
    void trimTrailing();
    bool lineBlank(int row) const;
    void deleteCurrentLine();
    void enterKey();
    void tabKey(bool forward);
    void escapeKey();
    void buttonKey();
    void choiceMade(QWidget* editor);
    void dropEdit();
    void leaveEdit(); // store an open edit, or drop it under SetStoreOnEnterOnly
    void homeEndKey(bool home);
    void removeLine(int row);
    void flushEnterCell();
    void scheduleFlush();
    void applyWidths();
    int neededWidth(int row, int col) const; // pixels that show the cell's text whole
    int setWidth(int col) const; // pixels SetColumnWidths gives the column
    void fitColumn(int col); // a column that fits its contents, to its widest cell
    void applyStyle();
    QRect buttonRect(const QRect& cell) const;
    static QString textOf(const QVariant& v);

    EntryGridModel* m_model = nullptr;
    EntryGridDelegate* m_delegate = nullptr;
    std::vector<Line> m_lines;
    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    QList<int> m_widthsTw;
    std::vector<qint8> m_colLocked;
    std::vector<qint8> m_colKind;

    int m_helpKey = 0;
    int m_cancelKey = 0;
    QPointer<QWidget> m_saveButton;
    bool m_append = false;

    std::vector<int> m_colMaxLength;
    std::vector<QString> m_colChars;
    std::vector<qint8> m_colFits;
    bool m_upperCase = false;
    QString m_editorName;
    QColor m_editorBack;
    QFont m_editorFont;
    bool m_editorLook = false;
    bool m_enterOnly = false;
    bool m_homeEnd = false;
    bool m_f3ToWindow = false;
    bool m_committing = false;
    QString m_beforeEnter;

    QColor m_gridColor;
    QColor m_cellBack;
    QColor m_fixedBack;
    QColor m_fixedFore;
    QColor m_selBack;
    QColor m_selFore;

    QPointer<QWidget> m_editor;
    int m_depth = 0;
    bool m_flushQueued = false;
    quint64 m_moveSerial = 0;
    int m_announcedRow = -1;
    int m_announcedCol = -1;

    bool m_codeOnly = false;
    bool m_immediate = false;
    bool m_redraw = true;
};

} // namespace qui
