#pragma once
#include <QColor>
#include <QList>
#include <QStringList>
#include <QTableWidget>

namespace qdb {
class RecordSet;
}
class QLineEdit;

namespace qui {

// The read-only list of a list window, filled from a stored procedure's result.
//
// Rows: data rows are numbered from 0; the header row is not a row of the API. (A flex grid's
// row k is row k - 1 here.) Columns are the grid's own: with a fixed first column, the result's
// first column is grid column 1 and column 0 stays empty.
//
// An empty list (before any binding, after clearList(), or bound to a result without rows) shows the
// header and one empty row, as a cleared grid does: isEmptyList() is true, rowCountData() is 0, the
// empty row 0 is current and its cells read as "".
//
// Entering a cell selects the whole row. Enter and a double-click on a row emit activated(row), the
// window's main action; this happens on the empty row too (the window decides what it means).
class ListGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);

    // Shows the result: its columns in their order, the column names as the header row (or the
    // kept headers, see keepHeaders), the first row current. fixedFirstColumn adds an empty, fixed
    // column 0 before the result's columns. Column widths set earlier stay (see setColumnWidthsTw).
    void bind(const qdb::RecordSet& rs, bool fixedFirstColumn = false);

    // Empties the list (header texts too) and leaves the empty state with `columns` columns
    // (-1: as many as now). The fixed first column stays when there is one.
    void clearList(int columns = -1);

    // Writes the header texts now, adding columns when there are fewer; the next bind() replaces
    // them with the result's column names.
    void setHeaders(const QStringList& labels);
    // Header texts that every later bind() keeps in place of the result's column names (a window
    // that writes its own header row). An empty list gives the column names back to bind().
    void keepHeaders(const QStringList& labels);
    // A flex-grid format string " | Name | Id. Num ": one column per part, each part its header
    // text (a leading <, ^ or > alignment mark is dropped). Leaves the empty state.
    void setFormatString(const QString& format);

    // Column widths in twips by grid column, from column 0; 0 hides the column. The widths stay
    // with the grid and are applied again after each bind(); columns beyond the list keep theirs.
    void setColumnWidthsTw(const QList<int>& twips);
    void setColumnWidthTw(int col, int twips);

    bool hasFixedFirstColumn() const { return m_fixedFirst; }
    void setFixedFirstColumn(bool on);

    // The text of a cell ("" for the empty row, a cell out of range, or a null field).
    QString text(int row, int col) const;
    // The current row's cell.
    QString currentText(int col) const { return text(currentRowIndex(), col); }

    int rowCountData() const { return m_empty ? 0 : rowCount(); }
    bool isEmptyList() const { return m_empty; }
    int currentRowIndex() const { return currentRow(); }
    // Makes a row current (whole row selected) and scrolls it into view; false when out of range.
    bool setCurrentRowIndex(int row);

    // Colours of one cell, or of every cell of a row (an invalid colour leaves that colour as is).
    void setCellColors(int row, int col, const QColor& back, const QColor& fore = QColor());
    void setRowColors(int row, const QColor& back, const QColor& fore = QColor());
    QColor cellBackColor(int row, int col) const;

signals:
    void activated(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void setEmptyState(int columns);
    void styleFixedColumn();
    void applyWidths();
    void applyKeptHeaders();
    QTableWidgetItem* cell(int row, int col);

    bool m_fixedFirst = false;
    bool m_empty = true;
    QList<int> m_widthsTw;
    QStringList m_keptHeaders;
};

// Down arrow in the search box moves into the list: its first row becomes current and the list takes
// the focus (when the list is visible in its window).
void linkSearchBox(QLineEdit* box, ListGrid* grid);

} // namespace qui
