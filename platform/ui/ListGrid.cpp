/*
 * Shows a stored procedure's result in a read-only QTableView through ListGridModel, which keeps
 * the RecordSet and reads each cell only when the view asks for it. A bind or an emptying goes the
 * same way: the model replaces its rows and columns, the kept header texts and the column widths
 * in twips are applied again, and then the first row is made current. The model holds the cells'
 * own colours, the window's row-look function and the fixed first column's face. The
 * QTableWidgetItem snapshots handed out by item() are cached in the grid and dropped whenever the
 * shape or the look changes. SearchBoxLink carries a Down arrow from a search box into its list.
 */
#include "platform/ui/ListGrid.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/Twips.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTableWidgetItem>
#include <algorithm>

namespace qui {

namespace {

// Only integer and floating QVariant types count, so a number held as a string stays left-aligned.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// Drops a single leading alignment mark: "<Code" gives "Code" and ">Amount" gives "Amount", while
// " Name" keeps its leading space because that space comes first.
QString withoutAlignMark(const QString& part)
{
    if (!part.isEmpty() && QStringLiteral("<^>").contains(part.at(0)))
        return part.mid(1);
    return part;
}

// The row goes in the high 32 bits and the column in the low 32 bits, so row 2, column 3 gives
// 0x0000000200000003 and every cell gets its own key.
quint64 cellKey(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

// Down arrow from a search box into its list.
class SearchBoxLink : public QObject {
public:
    SearchBoxLink(QLineEdit* box, ListGrid* grid) : QObject(box), m_grid(grid) { box->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !m_grid)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Masking out KeypadModifier lets the keypad's Down act too; any other modifier, such as
        // Shift+Down, is left to the box.
        if (k->key() != Qt::Key_Down || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // A list that found nothing has only its blank row: the focus stays in the box.
        if (!m_grid->isVisibleTo(m_grid->window()) || m_grid->rowCountData() == 0)
            return false;
        // Returning true consumes the key, so the box does not handle it as well.
        m_grid->setCurrentRowIndex(0);
        m_grid->setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    QPointer<ListGrid> m_grid;
};

} // namespace

// The grid's cells: the bound result (read as the view asks), the header texts, the colours the
// window gave single cells, and the shape (the empty state's one row, columns added after the bind).
class ListGridModel : public QAbstractTableModel {
public:
    // An invalid colour on either side means the cell has no colour of its own there, and the row
    // look or the default shows.
    struct Colors {
        QColor back;
        QColor fore;
    };

    explicit ListGridModel(QObject* parent) : QAbstractTableModel(parent) {}

    // A flat table: a valid parent never has children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_cols; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int row = index.row();
        const int col = index.column();
        switch (role) {
        case Qt::DisplayRole: return text(row, col);
        case Qt::TextAlignmentRole: {
            const int sc = sourceColumn(col);
            // The alignment follows the type of the value in the result, so the empty row, a fixed
            // column 0 and columns added after the bind keep the default alignment.
            if (!m_empty && sc >= 0 && isNumber(m_rs.value(row, sc)))
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        }
        case Qt::BackgroundRole: {
            const QColor c = backColor(row, col);
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        case Qt::ForegroundRole: {
            const QColor c = foreColor(row, col);
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        case Qt::DecorationRole: {
            const QPixmap p = picture(row, col);
            return p.isNull() ? QVariant() : QVariant(p);
        }
        // Bold applies only from the look's fromColumn on; a null QFont value leaves the view's
        // own font.
        case Qt::FontRole: {
            const ListGrid::RowLook* l = look(row);
            if (!l || !l->bold || col < l->fromColumn)
                return {};
            QFont f;
            f.setBold(true);
            return f;
        }
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return m_headers.value(section); // blank, never numbered
        // The vertical header is numbered from 1, although the grid hides it.
        return QString::number(section + 1);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        if (m_fixed && index.column() == 0)
            return Qt::ItemIsEnabled; // not selectable, not part of the row's highlight
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    // ---- reading

    bool isEmpty() const { return m_empty; }
    bool fixed() const { return m_fixed; }

    // Text for the empty row, for a row out of range or for a column with no source field is
    // always "".
    QString text(int row, int col) const
    {
        if (m_empty || row < 0 || row >= m_rows)
            return QString();
        const int sc = sourceColumn(col);
        return sc < 0 ? QString() : m_rs.text(row, sc);
    }

    QString header(int col) const { return m_headers.value(col); }

    // Order of precedence: the cell's own colour, then the row look from fromColumn on, then the
    // button face for the fixed column 0. A fixed grid whose cell (3,0) has no own colour and no
    // look therefore paints with m_face.
    QColor backColor(int row, int col) const
    {
        const auto it = m_colors.find(cellKey(row, col));
        if (it != m_colors.end() && it->second.back.isValid())
            return it->second.back;
        if (const ListGrid::RowLook* l = look(row); l && col >= l->fromColumn && l->back.isValid())
            return l->back;
        if (m_fixed && col == 0 && row >= 0 && row < m_rows)
            return m_face.color();
        return QColor();
    }

    QColor foreColor(int row, int col) const
    {
        const auto it = m_colors.find(cellKey(row, col));
        if (it != m_colors.end() && it->second.fore.isValid())
            return it->second.fore;
        // The look's fore colour is returned as given; when it is invalid the view keeps its
        // default text colour.
        if (const ListGrid::RowLook* l = look(row); l && col >= l->fromColumn)
            return l->fore;
        return QColor();
    }

    QPixmap picture(int row, int col) const
    {
        const ListGrid::RowLook* l = look(row);
        // A picture shows only in the single column pictureColumn of a row that has a look.
        return l && col == l->pictureColumn ? l->picture : QPixmap();
    }

    void setLook(std::function<ListGrid::RowLook(int)> fn)
    {
        m_look = std::move(fn);
        // Resetting the cached row makes the next paint call the new function rather than reuse
        // the old look.
        m_lookRow = -1;
        if (m_rows > 0 && m_cols > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
    }

    // ---- changing

    // The result in place of whatever was shown; a result without rows leaves the empty row.
    void take(qdb::RecordSet&& rs, bool fixed)
    {
        // The old result goes first: m_shownFields set to 0 makes sourceColumn return -1 while the
        // columns change, so the view never reads a field past the old result.
        m_lookRow = -1;
        // Removing every row also clears all cell colours, because dropColors sees m_rows == 0.
        setRows(0);
        m_rs = qdb::RecordSet();
        m_shownFields = 0;
        m_fixed = fixed;
        const int off = fixed ? 1 : 0;
        setColumns(rs.columnCount() + off);
        QStringList headers;
        headers.reserve(m_cols);
        if (fixed)
            headers << QString();
        headers << rs.columns();
        setHeaders(headers);
        const int rows = rs.rowCount();
        // The fields are counted only after the columns exist, so a column added later by
        // setColumns gets no field and reads "".
        m_shownFields = rs.columnCount();
        m_rs = std::move(rs);
        m_empty = rows == 0;
        // A result without rows leaves one row with m_empty true, and that row's cells read as "".
        setRows(m_empty ? 1 : rows);
    }

    // The empty state: `columns` blank columns and, when there is a column, the one empty row.
    void clear(int columns)
    {
        // Same order as take(). With columns == 0 no row is left, which is the grid's state at
        // construction.
        m_lookRow = -1;
        setRows(0);
        m_rs = qdb::RecordSet();
        m_shownFields = 0;
        m_empty = true;
        setColumns(columns);
        setHeaders(QStringList(columns, QString()));
        setRows(columns > 0 ? 1 : 0);
    }

    void setFixed(bool on)
    {
        // Only column 0's face colour and flags depend on this, so only that column is repainted.
        m_fixed = on;
        if (m_rows > 0 && m_cols > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, 0));
    }

    // Header texts from column 0; columns beyond the list keep theirs.
    void setHeaders(const QStringList& labels)
    {
        // Labels beyond the column count are ignored; no column is added here.
        const int n = qMin(int(labels.size()), m_cols);
        for (int c = 0; c < n; ++c)
            m_headers[c] = labels.at(c);
        if (n > 0)
            emit headerDataChanged(Qt::Horizontal, 0, n - 1);
    }

    // A column out of range is ignored.
    void setHeader(int col, const QString& label)
    {
        if (col < 0 || col >= m_cols)
            return;
        m_headers[col] = label;
        emit headerDataChanged(Qt::Horizontal, col, col);
    }

    // Adds blank columns at the right or drops the last ones; adding columns to a grid without rows
    // adds no row.
    void setColumns(int n)
    {
        // A negative count is treated as 0.
        n = qMax(0, n);
        if (n < m_cols) {
            beginRemoveColumns(QModelIndex(), n, m_cols - 1);
            m_cols = n;
            m_headers.resize(n);
            // Example: a fixed grid with 5 columns and 4 fields cut to 3 columns keeps min(4, 3 -
            // 1) = 2 fields.
            m_shownFields = qMin(m_shownFields, qMax(0, n - (m_fixed ? 1 : 0))); // a dropped field stays out
            // m_cols is already n here, so at n == 0 dropColors clears every colour.
            dropColors([n](int, int c) { return c >= n; });
            endRemoveColumns();
        } else if (n > m_cols) {
            // New columns get empty headers, and m_shownFields is left as it was, so their cells
            // are blank.
            beginInsertColumns(QModelIndex(), m_cols, n - 1);
            m_cols = n;
            m_headers.resize(n);
            endInsertColumns();
        }
    }

    // Makes the list empty when it has no row and a column is added (setHeaders on a new grid).
    void ensureEmptyRow()
    {
        // Only a grid with no row at all gets the empty row; a bound result is left as it is.
        if (m_rows > 0)
            return;
        m_empty = true;
        setRows(1);
    }

    void setColors(int row, int col, const QColor& back, const QColor& fore)
    {
        // operator[] creates the entry on first use; an invalid argument keeps what the cell had
        // on that side.
        Colors& c = m_colors[cellKey(row, col)];
        if (back.isValid())
            c.back = back;
        if (fore.isValid())
            c.fore = fore;
    }

    void cellsChanged(int row, int firstCol, int lastCol)
    {
        // Only the colour roles are announced, so the view repaints these cells without reading
        // their text again.
        emit dataChanged(index(row, firstCol), index(row, lastCol), {Qt::BackgroundRole, Qt::ForegroundRole});
    }

    void setFace(const QBrush& face)
    {
        m_face = face;
        // The face shows only in a fixed column 0, and setFixed(true) repaints that column.
        if (m_fixed)
            setFixed(true);
    }

private:
    // The row's look (the last row asked is kept: the view asks for each cell of a row in turn).
    const ListGrid::RowLook* look(int row) const
    {
        // The empty list's row is never passed to the window's function.
        if (!m_look || m_empty || row < 0 || row >= m_rows)
            return nullptr;
        // The function is called once per row, because the view asks for a row's cells one after
        // another. The cache is mutable because data() is const.
        if (row != m_lookRow) {
            m_lookCache = m_look(row);
            m_lookRow = row;
        }
        return &m_lookCache;
    }

    // Example: in a fixed grid with 3 fields, column 0 gives -1, column 1 gives field 0, and
    // column 4 gives -1 because field 3 is not shown.
    int sourceColumn(int col) const
    {
        const int sc = col - (m_fixed ? 1 : 0);
        return sc >= 0 && sc < m_shownFields && col < m_cols ? sc : -1;
    }

    void setRows(int n)
    {
        // Rows are removed from the end, and the colours of the removed rows go with them between
        // the begin and end calls.
        if (n < m_rows) {
            beginRemoveRows(QModelIndex(), n, m_rows - 1);
            m_rows = n;
            dropColors([n](int r, int) { return r >= n; });
            endRemoveRows();
        } else if (n > m_rows) {
            beginInsertRows(QModelIndex(), m_rows, n - 1);
            m_rows = n;
            endInsertRows();
        }
    }

    template<class Pred>
    void dropColors(Pred gone)
    {
        if (m_colors.empty())
            return;
        // With no row or no column left, no cell remains, so every colour is cleared at once.
        if (m_rows == 0 || m_cols == 0) {
            m_colors.clear();
            return;
        }
        for (auto it = m_colors.begin(); it != m_colors.end();) {
            // Splits the key back into the row from the high half and the column from the low
            // half, as cellKey packed them.
            if (gone(int(it->first >> 32), int(it->first & 0xffffffffu)))
                it = m_colors.erase(it);
            else
                ++it;
        }
    }

    qdb::RecordSet m_rs;
    int m_shownFields = 0; // the result's fields in the grid (a column dropped since the bind takes its field)
    int m_rows = 0;
    int m_cols = 0;
    bool m_empty = true;
    bool m_fixed = false;
    QStringList m_headers;
    // Keyed by cellKey, holding only the cells that were given a colour.
    std::unordered_map<quint64, Colors> m_colors;
    QBrush m_face;
    std::function<ListGrid::RowLook(int)> m_look;
    mutable ListGrid::RowLook m_lookCache;
    mutable int m_lookRow = -1;
};

// The model is a child of the grid and is deleted with it.
ListGrid::ListGrid(QWidget* parent) : QTableView(parent)
{
    m_model = new ListGridModel(this);
    // The fixed column's face follows the palette's button brush, and changeEvent refreshes it.
    m_model->setFace(palette().button());
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false); // Tab leaves the list for the next control
    setWordWrap(false);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus 6 pixels, and rows cannot be resized.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);

    // An invalid index arrives as row and column -1, for example when there was no current cell
    // before.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                emit currentCellChanged(now.row(), now.column(), before.row(), before.column());
            });
    connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex& i) { emit cellPressed(i.row(), i.column()); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { emit cellClicked(i.row(), i.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row(), i.column()); });
    // The grid starts with no columns and no rows; setCurrentRowIndex(0) then returns false.
    setEmptyState(0);
}

ListGrid::~ListGrid() = default;

// The copy is made here, and the rvalue form then takes it over.
void ListGrid::bind(const qdb::RecordSet& rs, bool fixedFirstColumn) { bind(qdb::RecordSet(rs), fixedFirstColumn); }

void ListGrid::bind(qdb::RecordSet&& rs, bool fixedFirstColumn)
{
    // Painting stays off while rows and columns are replaced, and the caller's earlier state is
    // restored afterwards, even when it was off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // Snapshots copied from the old result would show stale cells.
    dropSnapshots();
    m_fixedFirst = fixedFirstColumn;
    m_model->take(std::move(rs), fixedFirstColumn);
    // Runs after take(), which wrote the column names, so kept headers replace them. An empty kept
    // list writes nothing, and the names stay.
    applyKeptHeaders();
    // The columns were recreated, so the stored twip widths and hidden columns are applied again.
    applyWidths();
    setCurrentRowIndex(0);
    scrollToTop();
    setUpdatesEnabled(updates);
}

// -1 keeps the current column count. clear() leaves m_fixed unchanged, so a fixed first column
// stays.
void ListGrid::clearList(int columns) { setEmptyState(columns < 0 ? columnCount() : columns); }

void ListGrid::setEmptyState(int columns)
{
    dropSnapshots();
    m_model->clear(columns);
    applyKeptHeaders();
    applyWidths();
    setCurrentRowIndex(0);
}

void ListGrid::setHeaders(const QStringList& labels)
{
    // Columns only grow here. A grid with no rows gets its empty row, and that row becomes
    // current.
    if (labels.size() > columnCount()) {
        dropSnapshots();
        m_model->setColumns(int(labels.size()));
        m_model->ensureEmptyRow();
        applyWidths();
        if (currentRow() < 0)
            setCurrentRowIndex(0);
    }
    m_model->setHeaders(labels);
}

void ListGrid::keepHeaders(const QStringList& labels)
{
    // Written at once, and written again after every bind and every change to the empty state.
    m_keptHeaders = labels;
    applyKeptHeaders();
}

void ListGrid::applyKeptHeaders() { m_model->setHeaders(m_keptHeaders); }

QString ListGrid::headerText(int col) const { return m_model->header(col); }

void ListGrid::setFormatString(const QString& format)
{
    // Example: "<Code|>Amount" gives two columns headed "Code" and "Amount". Spaces around a part
    // are kept.
    QStringList parts = format.split(QLatin1Char('|'));
    for (QString& p : parts)
        p = withoutAlignMark(p);
    // setEmptyState writes the kept headers first; setHeaders then writes the format's texts over
    // them.
    setEmptyState(int(parts.size()));
    setHeaders(parts);
}

void ListGrid::setColumnWidthsTw(const QList<int>& twips)
{
    m_widthsTw = twips;
    applyWidths();
}

void ListGrid::setColumnWidthTw(int col, int twips)
{
    if (col < 0)
        return;
    // Columns before col that had no width are padded with -1, so applyWidths leaves them as they
    // are.
    while (m_widthsTw.size() <= col)
        m_widthsTw.append(-1); // not given: the column keeps its width
    m_widthsTw[col] = twips;
    applyWidths();
}

void ListGrid::widenToContents(int col)
{
    if (col < 0 || col >= columnCount() || isColumnHidden(col))
        return;
    // What the cells' delegate needs to draw each text without cutting it (margins included).
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Starts from the header's size hint, so the header text shows whole as well. The empty row is
    // measured too.
    int need = std::max(0, horizontalHeader()->sectionSizeHint(col));
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex i = m_model->index(r, col);
        need = std::max(need, itemDelegateForIndex(i)->sizeHint(option, i).width());
    }
    if (showGrid())
        need += 1; // the grid line takes a pixel of the cell
    // The width is stored in twips (15 twips to a pixel at 96 dpi), so it is applied again after
    // each bind. A column that is already wide enough is left unchanged.
    if (need > columnWidth(col))
        setColumnWidthTw(col, need * 15);
}

void ListGrid::applyWidths()
{
    // Widths for columns the grid does not have yet are kept and used once those columns exist; -1
    // means no width was given.
    for (int c = 0; c < m_widthsTw.size() && c < columnCount(); ++c) {
        const int w = m_widthsTw.at(c);
        if (w < 0)
            continue;
        // 0 hides the column, and a positive width shows a hidden column again.
        setColumnHidden(c, w == 0);
        // At least one pixel, so a very small twip width does not collapse the column.
        if (w > 0)
            setColumnWidth(c, qMax(1, tw(w)));
    }
}

void ListGrid::setFixedFirstColumn(bool on)
{
    m_fixedFirst = on;
    m_model->setFixed(on);
    // The bound result is dropped: the grid goes back to the empty state with the same column
    // count.
    setEmptyState(columnCount());
}

QString ListGrid::text(int row, int col) const
{
    if (col < 0 || col >= columnCount())
        return QString();
    return m_model->text(row, col);
}

// The empty row is a row of the view but not a data row, so it counts as 0 here.
int ListGrid::rowCountData() const { return m_model->isEmpty() ? 0 : m_model->rowCount(); }
bool ListGrid::isEmptyList() const { return m_model->isEmpty(); }
int ListGrid::rowCount() const { return m_model->rowCount(); }
int ListGrid::columnCount() const { return m_model->columnCount(); }
int ListGrid::currentRow() const { return currentIndex().row(); }
int ListGrid::currentColumn() const { return currentIndex().column(); }

void ListGrid::setColumnCount(int columns)
{
    // An unchanged count leaves the snapshots and widths alone.
    if (columns == columnCount())
        return;
    dropSnapshots();
    m_model->setColumns(columns);
    applyKeptHeaders();
    applyWidths();
}

void ListGrid::setCurrentCell(int row, int col) { setCurrentIndex(m_model->index(row, col)); }

bool ListGrid::setCurrentRowIndex(int row)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return false;
    // Starts past the fixed column when another column exists, then skips hidden columns but never
    // goes past the last one. Example: a fixed grid of 4 columns with column 1 hidden starts at
    // column 2.
    int col = m_fixedFirst && columnCount() > 1 ? 1 : 0;
    while (col < columnCount() - 1 && isColumnHidden(col))
        ++col;
    const QModelIndex index = m_model->index(row, col);
    // The current index is set with NoUpdate, so nothing is selected; the empty row is never
    // highlighted.
    if (isEmptyList()) {
        // The empty row is current but not shown as a chosen row.
        clearSelection();
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        return true;
    }
    setCurrentIndex(index);
    selectRow(row);
    scrollTo(index);
    return true;
}

void ListGrid::clearCurrentRow()
{
    // Clearing the selection model removes the current index as well as the selection.
    if (selectionModel())
        selectionModel()->clear();
}

void ListGrid::setCellColors(int row, int col, const QColor& back, const QColor& fore)
{
    // Out-of-range cells are ignored. Colours stay until their row or column is removed or the
    // grid is bound again.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return;
    m_model->setColors(row, col, back, fore);
    m_model->cellsChanged(row, col, col);
}

void ListGrid::setRowColors(int row, const QColor& back, const QColor& fore)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    // Every column gets the colours, including a fixed column 0.
    for (int c = 0; c < columnCount(); ++c)
        m_model->setColors(row, c, back, fore);
    m_model->cellsChanged(row, 0, columnCount() - 1);
}

QColor ListGrid::cellBackColor(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QColor();
    return m_model->backColor(row, col);
}

QColor ListGrid::cellForeColor(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QColor();
    return m_model->foreColor(row, col);
}

void ListGrid::setRowLook(std::function<RowLook(int row)> look)
{
    // Snapshots hold copies of the old look's colours.
    dropSnapshots();
    m_model->setLook(std::move(look));
}

QPixmap ListGrid::cellPicture(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QPixmap();
    return m_model->picture(row, col);
}

const QTableWidgetItem* ListGrid::item(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return nullptr;
    return snapshot(row, col);
}

const QTableWidgetItem* ListGrid::horizontalHeaderItem(int col) const
{
    if (col < 0 || col >= columnCount())
        return nullptr;
    return snapshot(-1, col);
}

const QTableWidgetItem* ListGrid::snapshot(int row, int col) const
{
    // The key's row is row + 1, so the header (-1) is key row 0 and data row r is key row r + 1.
    // The same item is refreshed on each call until dropSnapshots deletes it.
    std::unique_ptr<QTableWidgetItem>& slot = m_snapshots[cellKey(row + 1, col)];
    if (!slot)
        slot = std::make_unique<QTableWidgetItem>();
    if (row < 0) {
        slot->setText(headerText(col));
        return slot.get();
    }
    const QModelIndex index = m_model->index(row, col);
    slot->setText(text(row, col));
    slot->setFlags(m_model->flags(index));
    // The same roles the view paints with are copied, so the item matches what is shown.
    for (int role : {int(Qt::TextAlignmentRole), int(Qt::BackgroundRole), int(Qt::ForegroundRole), int(Qt::DecorationRole),
                     int(Qt::FontRole)})
        slot->setData(role, m_model->data(index, role));
    return slot.get();
}

// Deletes every item handed out by item() or horizontalHeaderItem().
void ListGrid::dropSnapshots() const { m_snapshots.clear(); }

void ListGrid::keyPressEvent(QKeyEvent* e)
{
    // Only plain Enter or keypad Enter counts; Enter with Shift, Ctrl or Alt goes on to
    // QTableView.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept(); // the list's own key: never a move to the next field
        const int row = currentRow();
        // With no current row, Enter is consumed and nothing is emitted.
        if (row >= 0)
            emit activated(row);
        return;
    }
    QTableView::keyPressEvent(e);
}

// The arrows and the focus taken by Tab never leave the current cell in the fixed first column: a
// cell there cannot be chosen, so the row would move without being shown as the chosen one.
QModelIndex ListGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    // The base result is kept unless the move lands on column 0 of a fixed grid that has another
    // column.
    if (!m_fixedFirst || !to.isValid() || to.column() != 0 || columnCount() < 2)
        return to;
    // Same choice of column as setCurrentRowIndex: the first shown column after the fixed one, or
    // the last column.
    int col = 1;
    while (col < columnCount() - 1 && isColumnHidden(col))
        ++col;
    return to.siblingAtColumn(col);
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The base class runs first, so its double-click handling and signals come before activated.
    QTableView::mouseDoubleClickEvent(e);
    const QModelIndex index = indexAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || !index.isValid())
        return;
    // Makes the clicked row current and selected before the window acts on it.
    if (currentRow() != index.row())
        setCurrentRowIndex(index.row());
    emit activated(index.row());
}

void ListGrid::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    // The model pointer is null until the constructor has created the model.
    if (e->type() == QEvent::PaletteChange && m_model)
        m_model->setFace(palette().button());
}

void linkSearchBox(QLineEdit* box, ListGrid* grid)
{
    // A null box or grid links nothing. The filter lives as long as the box does.
    if (box && grid)
        new SearchBoxLink(box, grid);
}

} // namespace qui
