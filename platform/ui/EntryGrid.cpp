/*
 * Implements an editable grid of text cells on a QTableView. EntryGrid keeps its own lines, each
 * with cells (text, editor kind, list items, lock) and per-row values. EntryGridModel shows the
 * non-fixed rows to the view and uses row 0 as the header, while EntryGridDelegate builds the cell
 * editors and takes the grid's keys while an edit is open. Every edit reaches the lines through
 * store(), which widens fitting columns, appends or trims trailing lines and emits CellChange. A
 * move of the current cell is announced by EnterCell either at once (immediate mode) or once per
 * batch, when the outermost Dispatch scope ends or a queued flush runs at depth 0. In
 * store-on-Enter-only mode only CommitEdit writes an editor's text, and every other way out drops
 * it.
 */
#include "platform/ui/EntryGrid.h"

#include "platform/ui/Focus.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypingLimit.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace qui {

namespace {

// A button's access key clicks it without moving the focus, so the open edit of a grid of the same
// window would not be stored before the button's action runs, as a click on the button stores it. This
// filter stores it first (a store-on-Enter-only grid keeps its text in the editor, as on a click).
class AccessKeyStore : public QObject {
public:
    // Adds one application-wide filter, the first time any grid is made. The static pointer keeps
    // later grids from adding a second one, and nothing is installed before a QApplication exists.
    static void install()
    {
        static AccessKeyStore* filter = nullptr;
        if (!filter && qApp) {
            filter = new AccessKeyStore(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Qt delivers a button's access key to the button as a Shortcut event, so only those
        // events sent to widgets matter here.
        if (event->type() != QEvent::Shortcut || !object->isWidgetType())
            return false;
        auto* button = qobject_cast<QAbstractButton*>(object);
        if (!button || !button->isEnabled())
            return false;
        // Each grid of the button's window with an open edit stores it, except grids that contain
        // the button and store-on-Enter-only grids. Returning false lets the button still handle
        // the key, so its action runs after the store.
        for (EntryGrid* grid : button->window()->findChildren<EntryGrid*>()) {
            if (grid->IsEditing() && !grid->StoreOnEnterOnly() && !grid->isAncestorOf(button))
                grid->CommitEdit();
        }
        return false;
    }

private:
    using QObject::QObject;
};

// Return or keypad Enter with no other modifier, so Shift+Enter or Ctrl+Enter is not Enter here.
bool isEnter(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Only F4 alone or Alt+Down alone count; F4 with a modifier or Alt+Shift+Down do not open a list
// or press a button.
bool isDropKey(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier) ||
           (k->key() == Qt::Key_Down && k->modifiers() == Qt::AltModifier);
}

// A key code as the window gives it (27 Esc, 112 F1 ...) to Qt's key.
int qtKey(int code)
{
    // Esc, Enter and Tab codes map to their Qt keys, and 112 to 123 map to F1 onwards (115 gives
    // Key_F1 + 3, F4). Any other code is returned unchanged.
    if (code == 27)
        return Qt::Key_Escape;
    if (code == 13)
        return Qt::Key_Return;
    if (code == 9)
        return Qt::Key_Tab;
    if (code >= 112 && code <= 123)
        return Qt::Key_F1 + (code - 112);
    return code;
}

} // namespace

// The grid's cells as the view reads them; the grid keeps the lines.
class EntryGridModel : public QAbstractTableModel {
public:
    // Holds no data of its own: every answer reads the grid's lines through m_g. The grid must
    // therefore wrap every change of m_lines in the begin/end helpers or cellChanged below.
    explicit EntryGridModel(EntryGrid* g) : QAbstractTableModel(g), m_g(g) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // Fixed rows are not model rows, so view row 0 is grid row m_fixedRows. A grid with more
        // fixed rows than rows shows no rows at all.
        return parent.isValid() ? 0 : qMax(0, m_g->m_rows - m_g->m_fixedRows);
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_g->m_cols; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Adds the fixed rows back to reach the line, e.g. view row 0 of a grid with one fixed row
        // reads m_lines[1].
        const int row = index.row() + m_g->m_fixedRows;
        const int col = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return m_g->m_lines[size_t(row)].cells[size_t(col)].text;
        // Fixed columns take the fixed colours. Other cells take the cell background and leave
        // their foreground to the style, where the selection colours come from the style sheet.
        case Qt::BackgroundRole: return QBrush(col < m_g->m_fixedCols ? m_g->m_fixedBack : m_g->m_cellBack);
        case Qt::ForegroundRole:
            if (col < m_g->m_fixedCols)
                return QBrush(m_g->m_fixedFore);
            return {};
        case Qt::TextAlignmentRole:
            // Numbers-only columns are right-aligned; every other column is left-aligned.
            if (m_g->ColumnKind(col) == EntryGrid::NumbersOnly)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default: return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        // The view's edits go through store() rather than into the line directly, so width
        // fitting, appending, trimming and CellChange all follow.
        m_g->store(index.row() + m_g->m_fixedRows, index.column(), value.toString());
        return true;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the first fixed row supplies column headers, and other fixed rows are never shown.
        // Without a fixed row, reshape hides the header.
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || m_g->m_fixedRows == 0 || m_g->m_rows == 0)
            return {};
        if (section < 0 || section >= m_g->m_cols)
            return {};
        return m_g->m_lines[0].cells[size_t(section)].text;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const int row = index.row() + m_g->m_fixedRows;
        // Fixed columns can be neither selected nor edited. Other cells are selectable, and
        // editable unless IsCellLocked reports them locked.
        if (index.column() < m_g->m_fixedCols)
            return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!m_g->IsCellLocked(row, index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Takes a grid row. A fixed row gives a negative model row and so an invalid index, which
    // callers test for.
    QModelIndex cell(int row, int col) const { return index(row - m_g->m_fixedRows, col); }

    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginAppend(int modelRow) { beginInsertRows(QModelIndex(), modelRow, modelRow); }
    void endAppend() { endInsertRows(); }
    void beginRemove(int modelRow) { beginRemoveRows(QModelIndex(), modelRow, modelRow); }
    void endRemove() { endRemoveRows(); }
    void cellChanged(int row, int col)
    {
        // A change in row 0 refreshes that header section. Other fixed rows have nothing on screen
        // to refresh.
        if (row < m_g->m_fixedRows) {
            if (row == 0)
                emit headerDataChanged(Qt::Horizontal, col, col);
            return;
        }
        const QModelIndex i = cell(row, col);
        emit dataChanged(i, i);
    }

private:
    EntryGrid* m_g;
};

// Editors of the cells (a line of text, or the list of a kind-2 cell), the button of a kind-3
// cell, and the grid's keys while an edit is open.
class EntryGridDelegate : public QStyledItemDelegate {
public:
    explicit EntryGridDelegate(EntryGrid* g) : QStyledItemDelegate(g), m_g(g) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int row = index.row() + m_g->m_fixedRows;
        const int col = index.column();
        QWidget* editor;
        // List cells get a combo box of the cell's items. Choosing an entry, even the one already
        // shown, goes to choiceMade, which stores it and emits ButtonClick.
        if (m_g->CellEditorKind(row, col) == EntryGrid::ListEditor) {
            auto* box = new QComboBox(parent);
            box->addItems(m_g->CellEditorItems(row, col));
            QObject::connect(box, &QComboBox::activated, m_g, [g = m_g, box](int) { g->choiceMade(box); });
            editor = box;
        } else {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            // A column's own characters take precedence over numbers-only. The validator accepts
            // any run of only those characters, with regex metacharacters escaped.
            if (const QString chars = m_g->ColumnCharacters(col); !chars.isEmpty()) {
                const QRegularExpression only(QStringLiteral("[%1]*").arg(QRegularExpression::escape(chars)));
                line->setValidator(new QRegularExpressionValidator(only, line));
            } else if (m_g->ColumnKind(col) == EntryGrid::NumbersOnly) {
                // Allows an optional leading minus and at most one point, e.g. -12.50 or .5. A
                // lone "-" is accepted while typing.
                static const QRegularExpression number(QStringLiteral("-?[0-9]*\\.?[0-9]*"));
                line->setValidator(new QRegularExpressionValidator(number, line));
            }
            // A maximum length of 0 means no limit.
            if (const int max = m_g->ColumnMaxLength(col); max > 0)
                qui::limitTyping(line, max);
            if (m_g->m_upperCase)
                installUpperCase(line);
            // Editors take a set name, font and background only after SetEditorLook has been
            // called.
            if (m_g->m_editorLook) {
                line->setObjectName(m_g->m_editorName);
                line->setFont(m_g->m_editorFont);
                line->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(m_g->m_editorBack.name()));
            }
            editor = line;
        }
        // Records the open editor; IsEditing, CommitEdit and dropEdit all go by m_editor.
        m_g->m_editor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        // A list selects the entry equal to the cell text. A text not in the list leaves no entry
        // selected (index -1).
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findText(text));
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // In store-on-Enter-only mode, Qt's own commits (leaving the cell, losing the focus) store
        // nothing. Only CommitEdit, which sets m_committing, gets through.
        if (m_g->m_enterOnly && !m_g->m_committing)
            return; // only Enter (CommitEdit) stores
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // A list with no entry selected leaves the cell as it was.
            if (box->currentIndex() >= 0)
                model->setData(index, box->currentText(), Qt::EditRole);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            model->setData(index, line->text(), Qt::EditRole);
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QRect r = option.rect;
        // In a button cell the editor ends one pixel left of the button, so the button stays
        // visible and clickable during the edit.
        if (m_g->CellEditorKind(index.row() + m_g->m_fixedRows, index.column()) == EntryGrid::ButtonEditor)
            r.setRight(m_g->buttonRect(option.rect).left() - 1);
        editor->setGeometry(r);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // Button cells draw the usual cell, then a raised "..." push button at its right edge; a
        // cell too narrow for one gets none.
        if (m_g->CellEditorKind(index.row() + m_g->m_fixedRows, index.column()) != EntryGrid::ButtonEditor)
            return;
        const QRect b = m_g->buttonRect(option.rect);
        if (b.isEmpty())
            return;
        QStyleOptionButton button;
        button.rect = b;
        button.text = QStringLiteral("...");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.palette = option.palette;
        m_g->style()->drawControl(QStyle::CE_PushButton, &button, painter, m_g);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            QWidget* to = focusLeftTo(static_cast<QWidget*>(object), event);
            // The window losing the activation (a message, another window, another program), or a
            // popup or menu opening: the edit stays open as it is, text, caret and selection.
            if (!to)
                return false;
            // Store-on-Enter-only: the typed text waits in its editor while another control of the
            // window has the focus (a click on another cell still leaves it).
            if (m_g->m_enterOnly && to != m_g && !m_g->isAncestorOf(to))
                return false;
            // Otherwise Qt's own handling: the edit is stored (dropped under store-on-Enter-only) and closed.
        }
        // QLineEdit selects all its text only for tab, backtab and shortcut focus reasons. The
        // event is therefore swallowed and a copy with OtherFocusReason is sent instead.
        if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(object)) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
                // Back into an edit kept open: typing goes on after its text, which a Tab would select.
                QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
                QApplication::sendEvent(object, &in);
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // A combo box editor keeps F4 and Alt+Down for its own popup, so the drop keys pass
            // through to it.
            const bool list = qobject_cast<QComboBox*>(object) != nullptr;
            // Enter, Tab and Esc are taken from the editor and run by the grid, so they act the
            // same whether or not an edit is open.
            if (isEnter(k)) {
                m_g->enterKey();
                return true;
            }
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                m_g->tabKey(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                m_g->escapeKey();
                return true;
            }
            if (k->key() == Qt::Key_F3) {
                if (m_g->m_f3ToWindow)
                    return false; // the editor ignores it; it reaches the window
                // The deletion runs inside a Dispatch scope, so the EnterCell for where the cursor
                // lands comes after it.
                EntryGrid::Dispatch d(m_g);
                m_g->deleteCurrentLine();
                return true;
            }
            // Only with m_homeEnd set do Home and End move between cells; otherwise they move the
            // caret inside the editor.
            if (m_g->m_homeEnd && (k->key() == Qt::Key_Home || k->key() == Qt::Key_End) && k->modifiers() == Qt::NoModifier) {
                m_g->homeEndKey(k->key() == Qt::Key_Home);
                return true;
            }
            if (isDropKey(k) && !list) {
                m_g->buttonKey();
                return true;
            }
            // The isDropKey test matters only for a list editor, whose Alt+Down must open its
            // popup rather than move the grid.
            if (!isDropKey(k) && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || k->key() == Qt::Key_PageUp ||
                                  k->key() == Qt::Key_PageDown)) {
                // Up and down leave the cell: the grid stores the edit and moves.
                QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text());
                // The copy goes to the grid, whose QTableView key handling moves the current cell.
                // currentChanged then stores the edit, or drops it in store-on-Enter-only mode.
                QApplication::sendEvent(m_g, &copy);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    EntryGrid* m_g;
};

// When the outermost Dispatch scope ends (m_depth back to 0), the current cell is announced if it
// changed. Handlers therefore run after a whole key or click has been handled.
EntryGrid::Dispatch::~Dispatch()
{
    if (--grid->m_depth == 0)
        grid->flushEnterCell();
}

EntryGrid::EntryGrid(QWidget* parent) : QTableView(parent)
{
    m_gridColor = vbColor(0x00C0C0C0);
    m_cellBack = QColor(Qt::white);
    const QPalette pal = QApplication::palette();
    // Fixed cells and the selection both start in the application palette's highlight colours.
    m_fixedBack = pal.color(QPalette::Highlight);
    m_fixedFore = pal.color(QPalette::HighlightedText);
    m_selBack = m_fixedBack;
    m_selFore = m_fixedFore;

    // All grids share the access-key filter, and install() adds it only once.
    AccessKeyStore::install();
    m_model = new EntryGridModel(this);
    m_delegate = new EntryGridDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Typing, a double click or the platform's edit key open an edit; SetCodeOnly turns all of
    // them off.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab is not the view's own cell move: event() and the delegate send it to tabKey instead.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(1); // a narrow marker column keeps its width
    // Stays hidden until reshape finds a fixed row to use as the header.
    horizontalHeader()->hide();
    applyStyle();

    // Emits GotFocus when the focus comes into the grid or its editor from outside and
    // focusMovedTo accepts the move. It runs inside a Dispatch scope, so an EnterCell it causes
    // follows it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inside = [this](QWidget* w) {
            return w && (w == this || isAncestorOf(w) || (m_editor && (w == m_editor || m_editor->isAncestorOf(w))));
        };
        // Not when the window only gets the activation back with the focus still in the grid, nor
        // when a list's popup closes over it.
        if (inside(now) && !inside(old) && focusMovedTo(now)) {
            Dispatch d(this);
            emit GotFocus();
        }
    });
}

EntryGrid::~EntryGrid() = default;

// ---------------------------------------------------------------- shape

void EntryGrid::reshape(int rows, int cols, int fixedRows, int fixedCols)
{
    // Negative sizes count as 0.
    rows = qMax(0, rows);
    cols = qMax(0, cols);
    // Remembers the current cell before the reset, so it can be restored clamped into the new data
    // area. E.g. (5, 3) after shrinking to 4 rows with one fixed row becomes (3, 3).
    const int keepRow = Row();
    const int keepCol = Col();
    // Drops an open edit without storing it, since its index may not survive the reset.
    dropEdit();
    m_model->beginReset();
    // Existing lines keep their cells, texts and row values; new lines and cells start empty.
    m_lines.resize(size_t(rows));
    for (Line& l : m_lines)
        l.cells.resize(size_t(cols));
    // New columns start with 0 lock and kind, while old columns keep their settings.
    m_colLocked.resize(size_t(cols), 0);
    m_colKind.resize(size_t(cols), 0);
    m_rows = rows;
    m_cols = cols;
    m_fixedRows = qMax(0, fixedRows); // kept as given: the shape may come after
    m_fixedCols = qMax(0, fixedCols);
    m_model->endReset();
    horizontalHeader()->setVisible(m_fixedRows > 0);
    applyWidths();
    // Places the cursor only when at least one data row and one data column exist.
    if (m_fixedRows < m_rows && m_fixedCols < m_cols)
        setCurrent(qBound(m_fixedRows, keepRow, m_rows - 1), qBound(m_fixedCols, keepCol, m_cols - 1));
    // Queues the EnterCell for the new position, unless an open Dispatch scope will flush it.
    if (m_depth == 0)
        scheduleFlush();
}

void EntryGrid::SetRows(int rows) { reshape(rows, m_cols, m_fixedRows, m_fixedCols); }
void EntryGrid::SetCols(int cols) { reshape(m_rows, cols, m_fixedRows, m_fixedCols); }
void EntryGrid::SetFixedRows(int n) { reshape(m_rows, m_cols, n, m_fixedCols); }
void EntryGrid::SetFixedCols(int n) { reshape(m_rows, m_cols, m_fixedRows, n); }

void EntryGrid::Relayout()
{
    applyWidths();
    viewport()->update();
}

void EntryGrid::SetColumnWidths(const QList<int>& twips)
{
    m_widthsTw = twips;
    applyWidths();
}

void EntryGrid::applyWidths()
{
    // Widths are in twips. A width of 0 or less hides the column, and columns past the list keep
    // their current width.
    for (int c = 0; c < m_widthsTw.size() && c < m_cols; ++c) {
        const int w = m_widthsTw.at(c);
        setColumnHidden(c, w <= 0);
        if (w > 0)
            setColumnWidth(c, qMax(1, tw(w)));
    }
    // Content-fitting columns are refitted after the set widths, because a fit never goes below
    // the set width.
    for (int c = 0; c < m_cols && size_t(c) < m_colFits.size(); ++c)
        fitColumn(c);
}

int EntryGrid::neededWidth(int row, int col) const
{
    // What the cells' delegate needs to draw the text without cutting it (its margins included),
    // and the pixel of the grid line.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex i = m_model->cell(row, col);
    // The width is the delegate's size hint for this one cell, plus one pixel when grid lines are
    // drawn.
    return itemDelegateForIndex(i)->sizeHint(option, i).width() + (showGrid() ? 1 : 0);
}

int EntryGrid::setWidth(int col) const
{
    // Gives the column's set width in pixels, or the header's default width when none was set.
    return col < m_widthsTw.size() ? qMax(1, tw(m_widthsTw.at(col))) : horizontalHeader()->defaultSectionSize();
}

void EntryGrid::fitColumn(int col)
{
    // Fits the column to its widest non-empty data cell, never below the set width. Header texts
    // in fixed rows are not measured.
    if (!ColumnFitsContents(col) || col >= m_cols || isHiddenColumn(col))
        return;
    int width = setWidth(col);
    for (int r = m_fixedRows; r < m_rows; ++r)
        if (!m_lines[size_t(r)].cells[size_t(col)].text.isEmpty())
            width = qMax(width, neededWidth(r, col));
    setColumnWidth(col, width);
}

void EntryGrid::SetColumnFitsContents(int col, bool on)
{
    if (col < 0)
        return;
    // The flags grow on demand, so they may be set before the columns exist.
    if (size_t(col) >= m_colFits.size())
        m_colFits.resize(size_t(col) + 1, 0);
    m_colFits[size_t(col)] = on;
    applyWidths();
}

bool EntryGrid::ColumnFitsContents(int col) const { return col >= 0 && size_t(col) < m_colFits.size() && m_colFits[size_t(col)]; }

bool EntryGrid::isHiddenColumn(int col) const { return isColumnHidden(col); }

int EntryGrid::firstDataColumn() const
{
    // Returns the first visible column after the fixed ones. When all are hidden it still returns
    // m_fixedCols, which equals m_cols on a grid without data columns.
    for (int c = m_fixedCols; c < m_cols; ++c)
        if (!isHiddenColumn(c))
            return c;
    return m_fixedCols;
}

// ---------------------------------------------------------------- current cell

int EntryGrid::Row() const
{
    const QModelIndex i = currentIndex();
    // Row and Col use grid numbering, with fixed rows counted. With no current cell they give the
    // top-left data cell.
    return i.isValid() ? i.row() + m_fixedRows : m_fixedRows;
}

int EntryGrid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : m_fixedCols;
}

void EntryGrid::setCurrent(int row, int col)
{
    const QModelIndex i = m_model->cell(row, col);
    if (!i.isValid())
        return;
    // Moves the cursor and the selection together and scrolls the cell into view. A fixed or
    // out-of-range row gives an invalid index and changes nothing.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

void EntryGrid::SetRow(int row)
{
    // m_moveSerial counts moves made by code, so enterKey can tell whether its KeyPress handler
    // placed the cursor. The edit is left even when the row is out of range.
    ++m_moveSerial;
    leaveEdit();
    if (row < m_fixedRows || row >= m_rows)
        return;
    setCurrent(row, qMax(Col(), m_fixedCols));
}

void EntryGrid::SetCol(int col)
{
    ++m_moveSerial;
    leaveEdit();
    if (col < m_fixedCols || col >= m_cols)
        return;
    setCurrent(Row(), col);
}

void EntryGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // In store-on-Enter-only mode the edit is dropped before Qt's handling can store it.
    if (m_enterOnly)
        dropEdit();
    QTableView::currentChanged(current, previous); // stores an open edit of the cell left
    // In immediate mode LeaveCell and EnterCell follow each change, even inside a batch. Otherwise
    // the announcement waits for the Dispatch scope or the queued flush.
    if (m_immediate) {
        if (previous.isValid())
            emit LeaveCell(previous.row() + m_fixedRows, previous.column());
        if (current.isValid()) {
            m_announcedRow = current.row() + m_fixedRows;
            m_announcedCol = current.column();
            emit EnterCell(m_announcedRow, m_announcedCol);
        }
        return;
    }
    if (m_depth == 0)
        scheduleFlush();
}

void EntryGrid::SetCodeOnly(bool on)
{
    // Code-only turns off every edit trigger, and keyPressEvent then lets only cursor keys
    // through. Enter still emits KeyPress but no longer advances.
    m_codeOnly = on;
    if (on) {
        dropEdit();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    }
}

void EntryGrid::SetRedraw(bool on)
{
    // While redraw is off the viewport paints nothing; turning it on repaints once.
    m_redraw = on;
    viewport()->setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void EntryGrid::SetRowCol(int row, int col)
{
    ++m_moveSerial;
    leaveEdit();
    if (row < m_fixedRows || row >= m_rows || col < m_fixedCols || col >= m_cols)
        return;
    setCurrent(row, col);
}

QRect EntryGrid::CellRect(int row, int col) const
{
    // Returns an empty rectangle for fixed rows, hidden columns and cells off the grid. Otherwise
    // it gives the cell's rectangle in the grid's coordinates, offset from the viewport's by the
    // header.
    if (!inRange(row, col) || row < m_fixedRows || isHiddenColumn(col))
        return {};
    const QRect r = visualRect(m_model->cell(row, col));
    return r.translated(viewport()->geometry().topLeft());
}

void EntryGrid::scheduleFlush()
{
    // At most one flush is queued at a time. If a Dispatch scope is open when the flush runs, it
    // does nothing, and that scope's end flushes instead.
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flushQueued = false;
            if (m_depth == 0)
                flushEnterCell();
        },
        Qt::QueuedConnection);
}

void EntryGrid::flushEnterCell()
{
    // Nothing is announced in immediate mode, where currentChanged already did it, or when there
    // is no current cell.
    if (m_immediate || !currentIndex().isValid())
        return;
    const int row = Row();
    const int col = Col();
    // A cell already announced is not announced again, e.g. after a move away and back within one
    // batch.
    if (row == m_announcedRow && col == m_announcedCol)
        return;
    m_announcedRow = row;
    m_announcedCol = col;
    // m_depth is raised during the signal, so moves made by the handler queue no other flush.
    ++m_depth;
    emit EnterCell(row, col);
    --m_depth;
    // Moves the handler made are its own: they raise no second EnterCell.
    m_announcedRow = Row();
    m_announcedCol = Col();
}

QModelIndex EntryGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QModelIndex i = QTableView::moveCursor(action, modifiers);
    // Qt's moves (Left, Home) may land in a fixed column. They are pushed to the first visible
    // data column, or the cursor stays put when there is none.
    if (i.isValid() && i.column() < m_fixedCols) {
        int c = firstDataColumn();
        if (c >= m_cols)
            return currentIndex();
        i = m_model->index(i.row(), c);
    }
    return i;
}

// ---------------------------------------------------------------- cells

QString EntryGrid::textOf(const QVariant& v)
{
    // Null or invalid values give an empty cell and Money gives its plain form. Doubles go through
    // qdb::Decimal when it converts them, else 15 significant digits; bools give True or False,
    // and anything else gives QVariant's own string.
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.userType() == qMetaTypeId<qdb::Money>())
        return v.value<qdb::Money>().plain();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        if (const auto d = qdb::Decimal::fromDouble(v.toDouble()))
            return d->toString();
        return QString::number(v.toDouble(), 'g', 15);
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

QString EntryGrid::CellText(int row, int col) const
{
    // Cells off the grid read as empty. Fixed rows are readable, and row 0 holds the header texts.
    return inRange(row, col) ? m_lines[size_t(row)].cells[size_t(col)].text : QString();
}

void EntryGrid::SetCellText(int row, int col, const QVariant& value)
{
    if (!inRange(row, col)) {
        qWarning("EntryGrid::SetCellText: cell (%d, %d) is outside the grid (%d x %d)", row, col, m_rows, m_cols);
        return;
    }
    // Dropping an open edit of the same cell first means a later commit of that editor cannot
    // overwrite the value just written.
    if (m_editor && currentIndex() == m_model->cell(row, col))
        dropEdit(); // the written value wins over the edit
    store(row, col, textOf(value));
}

void EntryGrid::store(int row, int col, const QString& text)
{
    Cell& cell = m_lines[size_t(row)].cells[size_t(col)];
    // An unchanged text does nothing: no repaint, no width change and no CellChange.
    if (cell.text == text)
        return;
    cell.text = text;
    m_model->cellChanged(row, col);
    // Header texts in fixed rows are shown, but they cause no fitting, no appending and no
    // CellChange.
    if (row < m_fixedRows)
        return;
    if (ColumnFitsContents(col) && !isHiddenColumn(col)) {
        // Wider at once for a text that needs it; back towards the set width when a text that widened
        // the column may have gone.
        const int need = neededWidth(row, col);
        // E.g. with a set width of 80 and a text needing 120, the column grows to 120 at once.
        // When a later text needs only 60, the refit falls back to the widest remaining need, at
        // least 80.
        if (need > columnWidth(col))
            setColumnWidth(col, need);
        else if (columnWidth(col) > setWidth(col))
            fitColumn(col);
    }
    if (!text.isEmpty()) {
        // In append mode, text in any data column of the last line adds a blank line below it, so
        // one is always ready. Clearing a text may trim the surplus blank lines.
        if (m_append && row == m_rows - 1 && col >= m_fixedCols)
            appendRow();
    } else {
        trimTrailing();
    }
    // Emitted inside a Dispatch scope, so an EnterCell from moves made by its handler comes after
    // it.
    Dispatch d(this);
    emit CellChange(row, col);
}

void EntryGrid::appendRow()
{
    // The new line copies editor kinds and list items from the first data line, but not texts,
    // locks or row values.
    Line line;
    line.cells.resize(size_t(m_cols));
    if (m_fixedRows < m_rows) {
        const Line& first = m_lines[size_t(m_fixedRows)];
        for (size_t c = 0; c < line.cells.size(); ++c) {
            line.cells[c].editor = first.cells[c].editor;
            line.cells[c].items = first.cells[c].items;
        }
    }
    // Inserted as a new model row after the last one, so the view keeps its current cell and any
    // open edit.
    m_model->beginAppend(m_rows - m_fixedRows);
    m_lines.push_back(std::move(line));
    ++m_rows;
    m_model->endAppend();
}

bool EntryGrid::lineBlank(int row) const
{
    const Line& l = m_lines[size_t(row)];
    // A line holding any row value counts as used, even with every text empty.
    if (!l.values.isEmpty())
        return false;
    for (const Cell& c : l.cells)
        if (!c.text.isEmpty())
            return false;
    return true;
}

void EntryGrid::trimTrailing()
{
    if (!m_append)
        return;
    while (m_rows - m_fixedRows >= 2 && Row() < m_rows - 1 && lineBlank(m_rows - 1) && lineBlank(m_rows - 2)) {
        m_model->beginRemove(m_rows - 1 - m_fixedRows);
        m_lines.pop_back();
        --m_rows;
        m_model->endRemove();
    }
}

void EntryGrid::SetCellEditor(int row, int col, int kind, const QString& items)
{
    if (!inRange(row, col))
        return;
    Cell& cell = m_lines[size_t(row)].cells[size_t(col)];
    // Any kind other than list or button becomes a text editor.
    cell.editor = qint8(kind == ListEditor || kind == ButtonEditor ? kind : TextEditor);
    // Items arrive as one string separated by CRLF, and a trailing CRLF adds no empty item
    // ("A\r\nB\r\n" gives A and B). Only list cells keep them.
    QStringList list = items.split(QStringLiteral("\r\n"));
    if (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    cell.items = kind == ListEditor ? list : QStringList();
    m_model->cellChanged(row, col);
}

int EntryGrid::CellEditorKind(int row, int col) const
{
    return inRange(row, col) ? m_lines[size_t(row)].cells[size_t(col)].editor : TextEditor;
}

QStringList EntryGrid::CellEditorItems(int row, int col) const
{
    return inRange(row, col) ? m_lines[size_t(row)].cells[size_t(col)].items : QStringList();
}

void EntryGrid::SetColumnKind(int col, int kind)
{
    // Only numbers-only is kept; any other value sets the column to any text.
    if (col >= 0 && col < m_cols)
        m_colKind[size_t(col)] = qint8(kind == NumbersOnly ? NumbersOnly : AnyText);
}

int EntryGrid::ColumnKind(int col) const { return col >= 0 && col < m_cols ? m_colKind[size_t(col)] : AnyText; }

void EntryGrid::LockColumn(int col)
{
    if (col >= 0 && col < m_cols)
        m_colLocked[size_t(col)] = 1;
}

void EntryGrid::UnlockColumn(int col)
{
    if (col >= 0 && col < m_cols)
        m_colLocked[size_t(col)] = 0;
}

bool EntryGrid::IsColumnLocked(int col) const { return col >= 0 && col < m_cols && m_colLocked[size_t(col)] != 0; }

void EntryGrid::LockCell(int row, int col)
{
    if (inRange(row, col))
        m_lines[size_t(row)].cells[size_t(col)].lock = 1;
}

void EntryGrid::UnlockCell(int row, int col)
{
    if (inRange(row, col))
        m_lines[size_t(row)].cells[size_t(col)].lock = -1;
}

void EntryGrid::ClearCellLock(int row, int col)
{
    if (inRange(row, col))
        m_lines[size_t(row)].cells[size_t(col)].lock = 0;
}

bool EntryGrid::IsCellLocked(int row, int col) const
{
    // Cells off the grid, in fixed rows or in fixed columns always count as locked.
    if (!inRange(row, col) || row < m_fixedRows || col < m_fixedCols)
        return true;
    // A cell's own lock (1 locked, -1 unlocked) overrides its column's. A value of 0 defers to the
    // column, so UnlockCell can open one cell of a locked column.
    const qint8 own = m_lines[size_t(row)].cells[size_t(col)].lock;
    if (own != 0)
        return own > 0;
    return m_colLocked[size_t(col)] != 0;
}

qdb::Money EntryGrid::ColumnTotal(int col, int firstRow, int lastRow) const
{
    qdb::Money total;
    if (col < 0 || col >= m_cols)
        return total;
    // Clamps the rows to the data rows, e.g. rows 1 to 99 on a grid of 5 rows sums rows 1 to 4.
    // Blank cells and texts that Money::parse rejects are skipped.
    const int last = qMin(lastRow, m_rows - 1);
    for (int r = qMax(firstRow, m_fixedRows); r <= last; ++r) {
        const QString t = m_lines[size_t(r)].cells[size_t(col)].text.trimmed();
        if (t.isEmpty())
            continue;
        if (const auto m = qdb::Money::parse(t))
            total += *m;
    }
    return total;
}

void EntryGrid::SetRowValue(int row, const QString& key, const QVariant& value)
{
    // Row values belong to the line and move with it when lines above are deleted. Fixed rows may
    // hold them too, and an invalid value removes the key.
    if (row < 0 || row >= m_rows)
        return;
    QVariantHash& values = m_lines[size_t(row)].values;
    if (value.isValid())
        values.insert(key, value);
    else
        values.remove(key);
}

QVariant EntryGrid::RowValue(int row, const QString& key) const
{
    if (row < 0 || row >= m_rows)
        return {};
    return m_lines[size_t(row)].values.value(key);
}

// Turning append on adds no line by itself; the next text stored in the last line does.
void EntryGrid::SetAppendRows(bool on) { m_append = on; }

// ---------------------------------------------------------------- colours

void EntryGrid::SetGridLineColor(const QColor& c)
{
    m_gridColor = c;
    applyStyle();
}

void EntryGrid::SetCellBackColor(const QColor& c)
{
    // The model reads the cell background through BackgroundRole, so only a repaint is needed
    // here. The other colours live in the style sheet.
    m_cellBack = c;
    viewport()->update();
}

void EntryGrid::SetFixedColors(const QColor& back, const QColor& fore)
{
    m_fixedBack = back;
    m_fixedFore = fore;
    applyStyle();
    viewport()->update();
}

void EntryGrid::SetSelectionColors(const QColor& back, const QColor& fore)
{
    m_selBack = back;
    m_selFore = fore;
    applyStyle();
}

void EntryGrid::applyStyle()
{
    // Header sections take the fixed colours and have borders in the grid-line colour, so they
    // match the fixed cells.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; selection-background-color: %2; "
                                 "selection-color: %3; }"
                                 "QHeaderView::section { background-color: %4; color: %5; "
                                 "border: 0px; border-right: 1px solid %1; border-bottom: 1px solid %1; "
                                 "padding: 1px 3px; }")
                      .arg(m_gridColor.name(), m_selBack.name(), m_selFore.name(), m_fixedBack.name(), m_fixedFore.name()));
}

QRect EntryGrid::buttonRect(const QRect& cell) const
{
    // The "..." button is square up to 18 pixels and sits at the right edge. A cell narrower than
    // twice its width gets none, e.g. a 20-pixel-high cell 30 wide would need 36.
    const int w = qMin(cell.height(), 18);
    if (cell.width() < 2 * w)
        return QRect();
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

// ---------------------------------------------------------------- editing and keys

bool EntryGrid::IsEditing() const { return !m_editor.isNull(); }

void EntryGrid::CommitEdit()
{
    if (!m_editor)
        return;
    // Clearing m_editor before the commit means CellChange handlers see no open edit and a nested
    // CommitEdit does nothing. m_committing lets the store through in store-on-Enter-only mode.
    QWidget* editor = m_editor;
    m_editor = nullptr;
    Dispatch d(this);
    m_committing = true;
    commitData(editor);
    m_committing = false;
    // NoHint leaves the cursor on the cell; any move is up to the caller.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EntryGrid::leaveEdit()
{
    // Code-driven moves leave an edit this way: it is stored normally, or dropped in
    // store-on-Enter-only mode.
    if (m_enterOnly)
        dropEdit();
    else
        CommitEdit();
}

void EntryGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Qt closing an editor on its own, e.g. on a move, also clears m_editor, so IsEditing is true
    // only while an editor is open.
    if (editor == m_editor)
        m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
}

void EntryGrid::dropEdit()
{
    if (!m_editor)
        return;
    QWidget* editor = m_editor;
    m_editor = nullptr;
    // Closing without commitData stores nothing; the hint also has the view call the model's
    // revert.
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void EntryGrid::enterKey()
{
    Dispatch d(this);
    const int row = Row();
    if (row < m_fixedRows || row >= m_rows)
        return;
    // m_beforeEnter holds the cell's text as it was before this Enter stored the edit.
    m_beforeEnter = CellText(row, Col());
    CommitEdit();
    // If the KeyPress(13) handler moves the cursor through SetRow, SetCol or SetRowCol, the serial
    // changes and the grid does not advance.
    const quint64 serial = m_moveSerial;
    emit KeyPress(13);
    if (m_codeOnly || serial != m_moveSerial)
        return; // the handler placed the cursor
    const int r = Row();
    // Enter goes to the next visible, unlocked cell to the right, else to the first data column of
    // the next line; at the end of the last line it stays. E.g. at (2, 1) with column 2 locked and
    // column 3 open, it goes to (2, 3).
    for (int c = Col() + 1; c < m_cols; ++c) {
        if (!isHiddenColumn(c) && !IsCellLocked(r, c)) {
            setCurrent(r, c);
            return;
        }
    }
    if (r + 1 < m_rows)
        setCurrent(r + 1, firstDataColumn());
}

void EntryGrid::tabKey(bool forward)
{
    Dispatch d(this);
    leaveEdit();
    // Tab walks visible, unlocked cells left to right, line by line, and Shift+Tab walks
    // backwards. It wraps to the next line's first column or the previous line's last column.
    const int step = forward ? 1 : -1;
    int r = Row();
    int c = Col() + step;
    while (r >= m_fixedRows && r < m_rows) {
        for (; c >= m_fixedCols && c < m_cols; c += step) {
            if (!isHiddenColumn(c) && !IsCellLocked(r, c)) {
                setCurrent(r, c);
                return;
            }
        }
        r += step;
        c = forward ? m_fixedCols : m_cols - 1;
    }
    // Past the last (or before the first) cell: the focus leaves the grid.
    if (forward && m_saveButton && m_saveButton->isEnabled() && m_saveButton->isVisibleTo(window())) {
        m_saveButton->setFocus(Qt::TabFocusReason);
        return;
    }
    QWidget::focusNextPrevChild(forward);
}

void EntryGrid::escapeKey()
{
    // Drops the edit only when m_cancelKey maps to Esc. Otherwise Esc inside an editor leaves the
    // edit open.
    if (m_cancelKey && qtKey(m_cancelKey) == Qt::Key_Escape)
        dropEdit();
}

void EntryGrid::buttonKey()
{
    Dispatch d(this);
    const int row = Row();
    const int col = Col();
    // Does nothing unless isDataCell accepts the cell. A button cell commits the edit and emits
    // ButtonClick; an unlocked list cell opens an edit if needed and drops down its list.
    if (!isDataCell(row, col))
        return;
    const int kind = CellEditorKind(row, col);
    if (kind == ButtonEditor) {
        CommitEdit();
        emit ButtonClick(row, col);
    } else if (kind == ListEditor && !IsCellLocked(row, col)) {
        if (!m_editor)
            edit(currentIndex());
        if (auto* box = qobject_cast<QComboBox*>(m_editor.data()))
            box->showPopup();
    }
}

void EntryGrid::choiceMade(QWidget* editor)
{
    // Ignores a list that is no longer the open editor. Row and column are read before CommitEdit,
    // whose handlers may move the cursor.
    if (editor != m_editor)
        return;
    Dispatch d(this);
    const int row = Row();
    const int col = Col();
    CommitEdit();
    emit ButtonClick(row, col);
}

void EntryGrid::deleteCurrentLine()
{
    const int row = Row();
    const int col = Col();
    if (row < m_fixedRows || row >= m_rows || !currentIndex().isValid())
        return;
    // In append mode the last line, the blank one for new entries, cannot be deleted; otherwise
    // the only data line cannot be.
    if (m_append ? row == m_rows - 1 : m_rows - m_fixedRows <= 1)
        return;
    dropEdit();
    removeLine(row);
    // The cursor keeps its row number, so it lands on the next line, or on the new last line when
    // the last one went. CellChange with column -1 marks a whole-line deletion.
    setCurrent(qMin(row, m_rows - 1), col);
    emit CellChange(row, -1);
}

void EntryGrid::removeLine(int row)
{
    m_model->beginRemove(row - m_fixedRows);
    m_lines.erase(m_lines.begin() + row);
    --m_rows;
    m_model->endRemove();
    // Deleting a line may remove the widest text, so content-fitting columns are refitted.
    for (int c = 0; c < m_cols && size_t(c) < m_colFits.size(); ++c)
        fitColumn(c);
}

void EntryGrid::DeleteRow(int row)
{
    // Unlike F3, this may delete the last line in append mode, but never the only data line.
    if (row < m_fixedRows || row >= m_rows || m_rows - m_fixedRows <= 1)
        return;
    Dispatch d(this);
    const int cur = Row();
    const int col = Col();
    dropEdit();
    removeLine(row);
    // The cursor stays on its line: a cursor below the deleted row moves up one, e.g. cursor 5
    // after deleting row 3 becomes 4.
    setCurrent(qBound(m_fixedRows, cur > row ? cur - 1 : cur, m_rows - 1), col);
    emit CellChange(row, -1);
}

void EntryGrid::homeEndKey(bool home)
{
    Dispatch d(this);
    const int r = Row();
    int target = Col();
    // The target is the nearest visible, unlocked cell in that direction, not the row's end, e.g.
    // at column 4 with column 3 locked, Home goes to column 2.
    for (int c = Col() + (home ? -1 : 1); c >= m_fixedCols && c < m_cols; c += home ? -1 : 1) {
        if (!isHiddenColumn(c) && !IsCellLocked(r, c)) {
            target = c;
            break;
        }
    }
    const bool editing = !m_editor.isNull();
    leaveEdit();
    if (target == Col() && editing)
        EditCurrentCell(CellText(r, target)); // at the edge: the editor is loaded again from the cell
    else
        setCurrent(r, target);
}

void EntryGrid::SetColumnMaxLength(int col, int length)
{
    if (col < 0)
        return;
    // The list grows on demand, and negative lengths count as 0, meaning no limit.
    if (size_t(col) >= m_colMaxLength.size())
        m_colMaxLength.resize(size_t(col) + 1, 0);
    m_colMaxLength[size_t(col)] = qMax(0, length);
}

int EntryGrid::ColumnMaxLength(int col) const
{
    return col >= 0 && size_t(col) < m_colMaxLength.size() ? m_colMaxLength[size_t(col)] : 0;
}

void EntryGrid::SetColumnCharacters(int col, const QString& chars)
{
    if (col < 0)
        return;
    if (size_t(col) >= m_colChars.size())
        m_colChars.resize(size_t(col) + 1);
    m_colChars[size_t(col)] = chars;
}

QString EntryGrid::ColumnCharacters(int col) const
{
    return col >= 0 && size_t(col) < m_colChars.size() ? m_colChars[size_t(col)] : QString();
}

void EntryGrid::SetEditorLook(const QString& name, const QColor& back, const QFont& font)
{
    // Only editors created after this call take the look.
    m_editorLook = true;
    m_editorName = name;
    m_editorBack = back;
    m_editorFont = font;
}

void EntryGrid::EditCurrentCell(const QString& text)
{
    const QModelIndex i = currentIndex();
    // Does nothing on a locked or hidden cell. Otherwise it opens the editor if needed and
    // replaces its text, all selected, so typing replaces it; a list editor is opened but not
    // changed.
    if (!i.isValid() || IsCellLocked(Row(), Col()) || isHiddenColumn(Col()))
        return;
    if (!m_editor)
        edit(i);
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) {
        line->setText(text);
        line->selectAll();
    }
}

bool EntryGrid::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab reaches event() before QWidget would use it to move the focus, so it is taken here.
        // Tab with Ctrl or Alt goes to Qt's own handling.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return QTableView::event(e);
            tabKey(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QTableView::event(e);
}

void EntryGrid::keyPressEvent(QKeyEvent* e)
{
    Dispatch d(this);
    if (isEnter(e)) {
        e->accept();
        enterKey();
        return;
    }
    if (m_codeOnly) {
        // Only the cursor moves: no edit, no deletion, no list.
        const int k = e->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_PageUp ||
            k == Qt::Key_PageDown || k == Qt::Key_Home || k == Qt::Key_End)
            QTableView::keyPressEvent(e);
        else
            e->ignore();
        return;
    }
    if (e->key() == Qt::Key_F3 && m_f3ToWindow) {
        e->ignore(); // the window's
        return;
    }
    // F3 with a modifier falls through to the view.
    if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier) {
        e->accept();
        deleteCurrentLine();
        return;
    }
    if (m_homeEnd && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End) && e->modifiers() == Qt::NoModifier) {
        e->accept();
        homeEndKey(e->key() == Qt::Key_Home);
        return;
    }
    if (isDropKey(e)) {
        e->accept();
        buttonKey();
        return;
    }
    // Esc with no open edit is left to the window.
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    // Other keys go to the view, which moves the cursor or opens an edit on typing.
    QTableView::keyPressEvent(e);
}

void EntryGrid::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    // An edit kept open while the focus was on another control of the window: typing goes on in it.
    if (m_editor && m_editor->isVisible() && m_editor->isEnabled())
        m_editor->setFocus(Qt::OtherFocusReason);
}

void EntryGrid::mousePressEvent(QMouseEvent* e)
{
    Dispatch d(this);
    const QModelIndex i = indexAt(e->position().toPoint());
    // A click on a fixed column leaves the edit and is swallowed, so the cursor never lands there.
    if (i.isValid() && i.column() < m_fixedCols) {
        leaveEdit();
        e->accept();
        return;
    }
    // A left click on a button cell's "..." leaves the edit, makes the cell current, takes the
    // focus and emits ButtonClick, all without opening an edit.
    if (i.isValid() && e->button() == Qt::LeftButton && CellEditorKind(i.row() + m_fixedRows, i.column()) == ButtonEditor &&
        buttonRect(visualRect(i)).contains(e->position().toPoint())) {
        e->accept();
        leaveEdit();
        setCurrent(i.row() + m_fixedRows, i.column());
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        emit ButtonClick(i.row() + m_fixedRows, i.column());
        return;
    }
    QTableView::mousePressEvent(e);
}

void EntryGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    Dispatch d(this);
    const QModelIndex i = indexAt(e->position().toPoint());
    // A double click on a fixed column does nothing; elsewhere the view may open an edit.
    if (i.isValid() && i.column() < m_fixedCols) {
        e->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

} // namespace qui
