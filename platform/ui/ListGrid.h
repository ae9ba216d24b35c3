#pragma once
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QTableView>
#include <QTableWidgetItem>
#include <functional>
#include <memory>
#include <unordered_map>

namespace qdb {
class RecordSet;
}
class QLineEdit;

namespace qui {

class ListGridModel;

// The read-only list of a list window, filled from a stored procedure's result.
//
// The grid shows the result through a table model: a bind keeps the result and the model reads its
// cells as the view paints them, so ten thousand rows cost no more to bind than ten.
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
class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);
    ~ListGrid() override;

    // Shows the result: its columns in their order, the column names as the header row (or the
    // kept headers, see keepHeaders), the first row current. fixedFirstColumn adds an empty, fixed
    // column 0 before the result's columns. Column widths set earlier stay (see setColumnWidthsTw).
    // The grid keeps its own copy of the result (the rvalue form takes it over).
    void bind(const qdb::RecordSet& rs, bool fixedFirstColumn = false);
    void bind(qdb::RecordSet&& rs, bool fixedFirstColumn = false);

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
    // The header text of a column ("" out of range).
    QString headerText(int col) const;

    // Column widths in twips by grid column, from column 0; 0 hides the column. The widths stay
    // with the grid and are applied again after each bind(); columns beyond the list keep theirs.
    void setColumnWidthsTw(const QList<int>& twips);
    void setColumnWidthTw(int col, int twips);
    // Widens a shown column, when needed, until every cell of the list and its header show whole
    // (no text cut); a column wide enough keeps its width. The width stays as setColumnWidthTw keeps it.
    void widenToContents(int col);

    bool hasFixedFirstColumn() const { return m_fixedFirst; }
    void setFixedFirstColumn(bool on);

    // The text of a cell ("" for the empty row, a cell out of range, or a null field).
    QString text(int row, int col) const;
    // The current row's cell.
    QString currentText(int col) const { return text(currentRowIndex(), col); }

    int rowCountData() const;
    bool isEmptyList() const;
    int currentRowIndex() const { return currentRow(); }
    // Makes a row current (whole row selected) and scrolls it into view; false when out of range.
    bool setCurrentRowIndex(int row);
    // Leaves no row current nor selected (currentRowIndex() is -1) until the user or the window
    // picks one: for a list whose chosen row went away on a reload.
    void clearCurrentRow();

    // Colours of one cell, or of every cell of a row (an invalid colour leaves that colour as is).
    void setCellColors(int row, int col, const QColor& back, const QColor& fore = QColor());
    void setRowColors(int row, const QColor& back, const QColor& fore = QColor());
    // The cell's own colours (invalid when the cell has none: the grid's colours show).
    QColor cellBackColor(int row, int col) const;
    QColor cellForeColor(int row, int col) const;

    // How a data row looks, asked as the grid paints it (a long list costs nothing to colour): the
    // back and text colours of its cells from column fromColumn on (an invalid colour leaves that
    // colour as is), and a picture shown in column pictureColumn. Colours a cell was given with
    // setCellColors come first. The empty list's row is never asked. The function stays for every
    // later bind; an empty function takes it away.
    struct RowLook {
        QColor back;
        QColor fore;
        int fromColumn = 0;
        QPixmap picture;
        int pictureColumn = 0;
        bool bold = false; // bold text from column fromColumn on
    };
    void setRowLook(std::function<RowLook(int row)> look);
    // The picture a cell shows (null when none).
    QPixmap cellPicture(int row, int col) const;

    // The grid's shape and current cell, by grid row and column (the empty row counts as a row).
    int rowCount() const;
    int columnCount() const;
    // Adds empty columns or drops columns at the right; the rows stay.
    void setColumnCount(int columns);
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int col);

    // A read-only picture of a cell or a header cell as the grid shows it (text, alignment, flags,
    // colours), for code that reads the grid cell by cell; nullptr out of range. The grid owns it;
    // it stays valid until the grid's rows or columns change. Writing to it changes nothing.
    const QTableWidgetItem* item(int row, int col) const;
    const QTableWidgetItem* horizontalHeaderItem(int col) const;

signals:
    void activated(int row);
    // As the view's own signals, by row and column.
    void currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void cellPressed(int row, int col);
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void bindModel(); // after the model took the result
    void setEmptyState(int columns);
    void applyWidths();
    void applyKeptHeaders();
    void dropSnapshots() const;
    const QTableWidgetItem* snapshot(int row, int col) const; // row -1: the header

    ListGridModel* m_model = nullptr;
    bool m_fixedFirst = false;
    QList<int> m_widthsTw;
    QStringList m_keptHeaders;
    mutable std::unordered_map<quint64, std::unique_ptr<QTableWidgetItem>> m_snapshots;
};

// Down arrow in the search box moves into the list: its first row becomes current and the list takes
// the focus (when the list is visible in its window and holds a row; else the box keeps the focus).
void linkSearchBox(QLineEdit* box, ListGrid* grid);

} // namespace qui
