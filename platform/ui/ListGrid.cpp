#include "platform/ui/ListGrid.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace qui {

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString withoutAlignMark(const QString& part)
{
    if (!part.isEmpty() && QStringLiteral("<^>").contains(part.at(0)))
        return part.mid(1);
    return part;
}

// Down arrow from a search box into its list.
class SearchBoxLink : public QObject {
public:
    SearchBoxLink(QLineEdit* box, ListGrid* grid) : QObject(box), m_grid(grid)
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !m_grid)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Down || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!m_grid->isVisibleTo(m_grid->window()) || m_grid->rowCount() == 0)
            return false;
        m_grid->setCurrentRowIndex(0);
        m_grid->setFocus(Qt::OtherFocusReason);
        return true;
    }
private:
    QPointer<ListGrid> m_grid;
};

} // namespace

ListGrid::ListGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);  // Tab leaves the list for the next control
    setWordWrap(false);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setEmptyState(0);
}

void ListGrid::bind(const qdb::RecordSet& rs, bool fixedFirstColumn)
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    m_fixedFirst = fixedFirstColumn;
    const int off = m_fixedFirst ? 1 : 0;
    const int cols = rs.columnCount() + off;
    const int rows = rs.rowCount();

    setRowCount(0);
    setColumnCount(cols);
    QStringList headers;
    if (m_fixedFirst)
        headers << QString();
    headers << rs.columns();
    setHorizontalHeaderLabels(headers);

    if (rows == 0) {
        m_empty = true;
        setRowCount(1);
    } else {
        m_empty = false;
        setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < rs.columnCount(); ++c) {
                auto* item = new QTableWidgetItem(rs.text(r, c));
                if (isNumber(rs.value(r, c)))
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                setItem(r, c + off, item);
            }
        }
    }
    styleFixedColumn();
    applyKeptHeaders();
    applyWidths();
    setCurrentRowIndex(0);
    scrollToTop();
    setUpdatesEnabled(updates);
}

void ListGrid::clearList(int columns)
{
    setEmptyState(columns < 0 ? columnCount() : columns);
}

void ListGrid::setEmptyState(int columns)
{
    setRowCount(0);
    setColumnCount(columns);
    setHorizontalHeaderLabels(QStringList(columns, QString()));  // blank, not numbered
    setRowCount(columns > 0 ? 1 : 0);
    m_empty = true;
    styleFixedColumn();
    applyKeptHeaders();
    applyWidths();
    setCurrentRowIndex(0);
}

void ListGrid::setHeaders(const QStringList& labels)
{
    if (labels.size() > columnCount()) {
        const int old = columnCount();
        setColumnCount(int(labels.size()));
        for (int c = old; c < columnCount(); ++c)
            setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
        if (rowCount() == 0) {
            setRowCount(1);
            m_empty = true;
        }
        styleFixedColumn();
        applyWidths();
        if (currentRow() < 0)
            setCurrentRowIndex(0);
    }
    for (int c = 0; c < labels.size(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(labels.at(c)));
}

void ListGrid::keepHeaders(const QStringList& labels)
{
    m_keptHeaders = labels;
    applyKeptHeaders();
}

void ListGrid::applyKeptHeaders()
{
    for (int c = 0; c < m_keptHeaders.size() && c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(m_keptHeaders.at(c)));
}

void ListGrid::setFormatString(const QString& format)
{
    QStringList parts = format.split(QLatin1Char('|'));
    for (QString& p : parts)
        p = withoutAlignMark(p);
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
    while (m_widthsTw.size() <= col)
        m_widthsTw.append(-1);  // not given: the column keeps its width
    m_widthsTw[col] = twips;
    applyWidths();
}

void ListGrid::applyWidths()
{
    for (int c = 0; c < m_widthsTw.size() && c < columnCount(); ++c) {
        const int w = m_widthsTw.at(c);
        if (w < 0)
            continue;
        setColumnHidden(c, w == 0);
        if (w > 0)
            setColumnWidth(c, qMax(1, tw(w)));
    }
}

void ListGrid::setFixedFirstColumn(bool on)
{
    m_fixedFirst = on;
    setEmptyState(columnCount());
}

void ListGrid::styleFixedColumn()
{
    if (!m_fixedFirst || columnCount() == 0)
        return;
    const QBrush face = palette().button();
    for (int r = 0; r < rowCount(); ++r) {
        auto* item = new QTableWidgetItem(QString());
        item->setFlags(Qt::ItemIsEnabled);  // not selectable, not part of the row's highlight
        item->setBackground(face);
        setItem(r, 0, item);
    }
}

QString ListGrid::text(int row, int col) const
{
    if (m_empty || row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QString();
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

bool ListGrid::setCurrentRowIndex(int row)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return false;
    int col = m_fixedFirst && columnCount() > 1 ? 1 : 0;
    while (col < columnCount() - 1 && isColumnHidden(col))
        ++col;
    if (m_empty) {
        // The empty row is current but not shown as a chosen row.
        clearSelection();
        selectionModel()->setCurrentIndex(model()->index(row, col), QItemSelectionModel::NoUpdate);
        return true;
    }
    setCurrentCell(row, col);
    selectRow(row);
    if (QTableWidgetItem* it = item(row, col))
        scrollToItem(it);
    return true;
}

QTableWidgetItem* ListGrid::cell(int row, int col)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem(QString());
        setItem(row, col, it);
    }
    return it;
}

void ListGrid::setCellColors(int row, int col, const QColor& back, const QColor& fore)
{
    QTableWidgetItem* it = cell(row, col);
    if (!it)
        return;
    if (back.isValid())
        it->setBackground(back);
    if (fore.isValid())
        it->setForeground(fore);
}

void ListGrid::setRowColors(int row, const QColor& back, const QColor& fore)
{
    for (int c = 0; c < columnCount(); ++c)
        setCellColors(row, c, back, fore);
}

QColor ListGrid::cellBackColor(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QColor();
    const QTableWidgetItem* it = item(row, col);
    return it && it->background().style() != Qt::NoBrush ? it->background().color() : QColor();
}

void ListGrid::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();  // the list's own key: never a move to the next field
        const int row = currentRow();
        if (row >= 0)
            emit activated(row);
        return;
    }
    QTableWidget::keyPressEvent(e);
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableWidget::mouseDoubleClickEvent(e);
    const QModelIndex index = indexAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || !index.isValid())
        return;
    if (currentRow() != index.row())
        setCurrentRowIndex(index.row());
    emit activated(index.row());
}

void linkSearchBox(QLineEdit* box, ListGrid* grid)
{
    if (box && grid)
        new SearchBoxLink(box, grid);
}

} // namespace qui
