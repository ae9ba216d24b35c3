// The bound list grid of the list windows.
#include "platform/db/RecordSet.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/Twips.h"

#include <QtTest>
#include <QtWidgets>

using namespace qui;
using qdb::RecordSet;

namespace {

RecordSet patients()
{
    return RecordSet({"HospNum", "IdNum", "PatientName", "Amount", "Status"},
                     {{"000123", "A-1", "DELA CRUZ, JUAN", 150.5, "Okey"},
                      {"000124", "A-2", "O'BRIEN, MARY", 20, "Not Okey"},
                      {"000125", QVariant(), "SANTOS, ANA", 0, "Okey"}});
}

} // namespace

class TstUiListGrid : public QObject {
    Q_OBJECT
private slots:
    void bindShowsTheResult_data();
    void bindShowsTheResult();
    void emptyResultLeavesHeaderAndOneEmptyRow();
    void widthsHideAndStayAcrossBinds();
    void windowHeaders();
    void enterAndDoubleClickActivate();
    void downArrowFromSearchBox();
    void arrowsShowTheChosenRowBesideTheFixedColumn();
    void colours();
    void coloursGoWithTheRows();
    void cellSignals();
    void tenThousandRows();
    void pictureShowsHeaderRowsAndColours();
    void pictureOfTheEmptyList();
};

void TstUiListGrid::bindShowsTheResult_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::newRow("no fixed column") << false;
    QTest::newRow("fixed first column") << true;
}

void TstUiListGrid::bindShowsTheResult()
{
    QFETCH(bool, fixed);
    const int off = fixed ? 1 : 0;
    ListGrid g;
    g.bind(patients(), fixed);
    QCOMPARE(g.columnCount(), 5 + off);
    QCOMPARE(g.rowCountData(), 3);
    QVERIFY(!g.isEmptyList());
    QCOMPARE(g.horizontalHeaderItem(off)->text(), QString("HospNum"));
    QCOMPARE(g.horizontalHeaderItem(4 + off)->text(), QString("Status"));
    QCOMPARE(g.text(1, off), QString("000124"));
    QCOMPARE(g.text(1, 2 + off), QString("O'BRIEN, MARY"));
    QCOMPARE(g.text(2, 1 + off), QString()); // null field
    QCOMPARE(g.text(0, 3 + off), QString("150.5"));
    QCOMPARE(g.text(3, 0), QString()); // out of range
    QCOMPARE(g.text(0, 99), QString());
    QCOMPARE(g.currentRowIndex(), 0);
    // Numbers stand at the right, texts at the left.
    QCOMPARE(g.item(0, 3 + off)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    QCOMPARE(g.item(0, 2 + off)->textAlignment() & Qt::AlignHorizontal_Mask, 0);
    QCOMPARE(g.headerText(2 + off), QString("PatientName"));
    QVERIFY(!g.item(3, 0));
    QVERIFY(!g.horizontalHeaderItem(5 + off));
    if (fixed) {
        QCOMPARE(g.text(0, 0), QString());
        QCOMPARE(g.horizontalHeaderItem(0)->text(), QString());
        QVERIFY(!(g.item(0, 0)->flags() & Qt::ItemIsSelectable));
    }
    // Read-only, whole rows.
    QCOMPARE(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    g.setCurrentRowIndex(2);
    QCOMPARE(g.selectionModel()->selectedRows(off).size(), 1);
    QCOMPARE(g.selectionModel()->selectedIndexes().size(), 5); // every result column, not the fixed one
    QCOMPARE(g.currentText(2 + off), QString("SANTOS, ANA"));
    QVERIFY(!g.setCurrentRowIndex(3));

    // Binding again replaces everything (fewer rows, other columns).
    g.bind(RecordSet({"Code"}, {{"X"}}), fixed);
    QCOMPARE(g.columnCount(), 1 + off);
    QCOMPARE(g.rowCountData(), 1);
    QCOMPARE(g.text(0, off), QString("X"));
    QCOMPARE(g.text(1, off), QString());
}

void TstUiListGrid::emptyResultLeavesHeaderAndOneEmptyRow()
{
    ListGrid g;
    QVERIFY(g.isEmptyList()); // before any binding
    g.bind(patients(), true);
    g.bind(RecordSet({"HospNum", "IdNum"}, {}), true);
    QVERIFY(g.isEmptyList());
    QCOMPARE(g.rowCountData(), 0);
    QCOMPARE(g.rowCount(), 1);
    QCOMPARE(g.columnCount(), 3);
    QCOMPARE(g.horizontalHeaderItem(1)->text(), QString("HospNum"));
    QCOMPARE(g.currentRowIndex(), 0); // the empty row is current
    QCOMPARE(g.text(0, 1), QString());

    // The window paints the current cell even of the empty row; that does not make it a data row.
    g.setCellColors(0, 1, rgb(255, 192, 255));
    QCOMPARE(g.cellBackColor(0, 1), rgb(255, 192, 255));
    QVERIFY(g.isEmptyList());

    g.bind(patients());
    g.clearList(6);
    QVERIFY(g.isEmptyList());
    QCOMPARE(g.columnCount(), 6);
    QCOMPARE(g.rowCount(), 1);
    QCOMPARE(g.text(0, 0), QString());
    QCOMPARE(g.horizontalHeaderItem(2)->text(), QString()); // blank, not numbered
}

void TstUiListGrid::widthsHideAndStayAcrossBinds()
{
    ListGrid g;
    g.setColumnWidthsTw({0, 1500, 3000, 0}); // given before any column exists
    g.bind(patients());
    QVERIFY(g.isColumnHidden(0));
    QVERIFY(!g.isColumnHidden(1));
    QCOMPARE(g.columnWidth(1), 100);
    QCOMPARE(g.columnWidth(2), 200);
    QVERIFY(g.isColumnHidden(3));
    QVERIFY(!g.isColumnHidden(4)); // beyond the list: untouched
    QCOMPARE(g.currentColumn(), 1); // the current cell is a visible one

    g.setColumnWidth(4, 77); // a width the list does not give, as the user dragged it
    g.bind(patients());
    QVERIFY(g.isColumnHidden(0));
    QCOMPARE(g.columnWidth(2), 200);
    QCOMPARE(g.columnWidth(4), 77);

    g.setColumnWidthTw(0, 600);
    QVERIFY(!g.isColumnHidden(0));
    QCOMPARE(g.columnWidth(0), 40);
    QVERIFY(g.isColumnHidden(3));
}

void TstUiListGrid::windowHeaders()
{
    ListGrid g;
    // Headers written before the first search, then the result's names.
    g.setHeaders({"Hosp. No.", "Adm. No.", "Patient Name", "Billed Date", "Discharge Date"});
    QCOMPARE(g.columnCount(), 5);
    QVERIFY(g.isEmptyList());
    QCOMPARE(g.horizontalHeaderItem(4)->text(), QString("Discharge Date"));
    g.bind(patients());
    QCOMPARE(g.horizontalHeaderItem(0)->text(), QString("HospNum"));

    // A window that writes its own header row keeps it through every search.
    g.keepHeaders({"", "Adm #", "Last Name"});
    g.bind(patients(), true);
    QCOMPARE(g.horizontalHeaderItem(1)->text(), QString("Adm #"));
    QCOMPARE(g.horizontalHeaderItem(3)->text(), QString("PatientName"));
    g.bind(RecordSet({"a", "b"}, {}), true);
    QCOMPARE(g.horizontalHeaderItem(2)->text(), QString("Last Name"));
    g.keepHeaders({});
    g.bind(patients(), true);
    QCOMPARE(g.horizontalHeaderItem(1)->text(), QString("HospNum"));

    g.setFormatString(" | Name |>Id. Num | Hosp. Num ");
    QCOMPARE(g.columnCount(), 4);
    QVERIFY(g.isEmptyList());
    QCOMPARE(g.horizontalHeaderItem(1)->text(), QString(" Name "));
    QCOMPARE(g.horizontalHeaderItem(2)->text(), QString("Id. Num "));
}

void TstUiListGrid::enterAndDoubleClickActivate()
{
    ListGrid g;
    g.resize(600, 300);
    g.bind(patients(), true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy spy(&g, &ListGrid::activated);

    g.setCurrentRowIndex(1);
    QTest::keyClick(g.viewport(), Qt::Key_Return);
    QTest::keyClick(&g, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);

    const QPoint onRow2 = g.visualRect(g.model()->index(2, 2)).center();
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, onRow2);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(0).toInt(), 2);
    QCOMPARE(g.currentRowIndex(), 2);

    const QPoint onFixed = g.visualRect(g.model()->index(0, 0)).center();
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, onFixed);
    QCOMPARE(spy.count(), 4);
    QCOMPARE(g.currentRowIndex(), 0);

    QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 280)); // below the rows
    QCOMPARE(spy.count(), 4);

    // The empty list's row is activated too; the window decides what that means.
    g.bind(RecordSet({"a"}, {}));
    QTest::keyClick(&g, Qt::Key_Return);
    QCOMPARE(spy.count(), 5);
    QCOMPARE(spy.at(4).at(0).toInt(), 0);
}

void TstUiListGrid::downArrowFromSearchBox()
{
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    auto* g = new ListGrid(&window);
    lay->addWidget(box);
    lay->addWidget(g);
    linkSearchBox(box, g);
    g->bind(patients());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    g->setCurrentRowIndex(2);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), g);
    QCOMPARE(g->currentRowIndex(), 0);

    g->hide(); // a hidden list does not take the key
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), box);
}

// With a fixed first column, the arrows and Tab into the list choose whole rows that are shown as
// chosen: the current cell never stays in the fixed column, where no row is highlighted.
void TstUiListGrid::arrowsShowTheChosenRowBesideTheFixedColumn()
{
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* g = new ListGrid(&window);
    lay->addWidget(before);
    lay->addWidget(g);
    g->bind(patients(), true);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    g->setCurrentCell(0, 0); // a click on the fixed cell leaves the current cell there
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g);
    for (int row : {1, 2, 1}) {
        QTest::keyClick(g, row == 1 && g->currentRowIndex() == 2 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(g->currentRowIndex(), row);
        QVERIFY(g->currentIndex().column() > 0);
        const QModelIndexList chosen = g->selectionModel()->selectedIndexes();
        QCOMPARE(chosen.size(), 5);
        for (const QModelIndex& i : chosen)
            QCOMPARE(i.row(), row);
    }
    QTest::keyClick(g, Qt::Key_Left); // never back into the fixed column
    QVERIFY(g->currentIndex().column() > 0);
    QCOMPARE(g->selectionModel()->selectedIndexes().size(), 5);
}

void TstUiListGrid::colours()
{
    ListGrid g;
    g.bind(patients());
    for (int r = 0; r < g.rowCountData(); ++r)
        if (g.text(r, 4).trimmed() == "Not Okey")
            g.setRowColors(r, rgb(255, 192, 192));
    for (int c = 0; c < g.columnCount(); ++c)
        QCOMPARE(g.cellBackColor(1, c), rgb(255, 192, 192));
    QCOMPARE(g.cellBackColor(0, 0), QColor());
    g.setCellColors(2, 1, QColor(), Qt::red); // an invalid colour leaves that colour alone
    QCOMPARE(g.item(2, 1)->foreground().color(), QColor(Qt::red));
    QCOMPARE(g.cellBackColor(2, 1), QColor());
    g.setCellColors(9, 9, Qt::red); // out of range: nothing
}

void TstUiListGrid::coloursGoWithTheRows()
{
    ListGrid g;
    g.bind(patients(), true);
    g.setRowColors(2, rgb(255, 192, 192), Qt::blue);
    g.setCellColors(0, 2, rgb(255, 192, 255));
    QCOMPARE(g.cellForeColor(2, 3), QColor(Qt::blue));
    // A new list has no colours of the old one, even where a row of the same number is listed.
    g.bind(patients(), true);
    QCOMPARE(g.cellBackColor(2, 3), QColor());
    QCOMPARE(g.cellForeColor(2, 3), QColor());
    QCOMPARE(g.cellBackColor(0, 2), QColor());
    // The fixed column shows the face of a button, whatever the bind.
    QCOMPARE(g.cellBackColor(2, 0), g.palette().button().color());

    // Columns dropped at the right take their colours with them; the rest keep theirs.
    g.setRowColors(1, rgb(192, 255, 192));
    g.setColumnCount(3);
    g.setColumnCount(6);
    QCOMPARE(g.cellBackColor(1, 2), rgb(192, 255, 192));
    QCOMPARE(g.cellBackColor(1, 4), QColor());
    QCOMPARE(g.text(1, 4), QString()); // the field is out of the grid once its column was dropped
    QCOMPARE(g.text(1, 2), QString("A-2"));

    g.clearList();
    QCOMPARE(g.cellBackColor(0, 2), QColor());
}

void TstUiListGrid::cellSignals()
{
    ListGrid g;
    g.resize(600, 300);
    g.bind(patients(), true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy current(&g, &ListGrid::currentCellChanged);
    QSignalSpy pressed(&g, &ListGrid::cellPressed);

    g.setCurrentRowIndex(2);
    QVERIFY(!current.isEmpty());
    QCOMPARE(current.last().at(0).toInt(), 2);
    QCOMPARE(current.last().at(1).toInt(), 0); // the row's first column on the screen
    QCOMPARE(current.first().at(2).toInt(), 0); // from the first row
    QCOMPARE(g.currentRow(), 2);
    QCOMPARE(g.currentColumn(), 0);

    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(g.model()->index(1, 3)).center());
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 1);
    QCOMPARE(pressed.at(0).at(1).toInt(), 3);
    QCOMPARE(g.currentRowIndex(), 1);
    QCOMPARE(g.selectionModel()->selectedRows(1).size(), 1);
}

// A list of ten thousand rows reads back cell by cell, scrolls to its last row and binds again.
void TstUiListGrid::tenThousandRows()
{
    const int rows = 10000;
    std::vector<QVariantList> data;
    data.reserve(rows);
    for (int r = 0; r < rows; ++r)
        data.push_back({QString::number(1000000 + r), QStringLiteral("NAME %1").arg(r), r * 2, QVariant()});
    ListGrid g;
    g.resize(600, 300);
    g.bind(RecordSet({"HospNum", "Name", "Twice", "Empty"}, std::move(data)), true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCOMPARE(g.rowCountData(), rows);
    QCOMPARE(g.rowCount(), rows);
    QCOMPARE(g.text(rows - 1, 1), QString("1009999"));
    QCOMPARE(g.text(rows - 1, 3), QString("19998"));
    QCOMPARE(g.text(5000, 4), QString());
    QVERIFY(g.setCurrentRowIndex(rows - 1));
    QVERIFY(g.viewport()->rect().intersects(g.visualRect(g.model()->index(rows - 1, 2))));
    QVERIFY(!g.viewport()->rect().intersects(g.visualRect(g.model()->index(0, 2))));

    g.bind(patients(), true);
    QCOMPARE(g.rowCount(), 3);
    QCOMPARE(g.currentRowIndex(), 0);
    QVERIFY(g.viewport()->rect().intersects(g.visualRect(g.model()->index(0, 2))));
}

namespace {

// The colour of the picture of a grid at a point of its list (inside the cell, clear of its text).
QColor pixelInCell(const ListGrid& g, const QImage& picture, int row, int col)
{
    const QRect cell = g.visualRect(g.model()->index(row, col));
    const QPoint p = g.viewport()->mapTo(&g, QPoint(cell.right() - 3, cell.center().y()));
    return picture.pixelColor(p);
}

// How many colours the header strip of the picture has above a column (its face, its text, lines).
int headerColours(const ListGrid& g, const QImage& picture, int col)
{
    const QHeaderView* h = g.horizontalHeader();
    const int x0 = h->sectionViewportPosition(col);
    QSet<QRgb> seen;
    for (int x = x0 + 2; x < x0 + h->sectionSize(col) - 2; ++x)
        for (int y = 2; y < h->height() - 2; ++y)
            seen.insert(picture.pixel(h->mapTo(&g, QPoint(x, y))));
    return int(seen.size());
}

} // namespace

// The grid as it paints: the header row with its texts, the fixed column in the face colour, a
// row of the window's colour, and every row of the list.
void TstUiListGrid::pictureShowsHeaderRowsAndColours()
{
    ListGrid g;
    g.resize(tw(9000), tw(2400));
    g.setColumnWidthsTw({200, 1000, 600, 2500, 1000, 1200});
    g.bind(patients(), true);
    g.setRowColors(1, rgb(255, 192, 192));
    g.setCellColors(2, 3, rgb(192, 255, 192));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QImage picture = g.grab().toImage();

    QVERIFY(g.horizontalHeader()->isVisible());
    QVERIFY(headerColours(g, picture, 3) > 2); // "PatientName" written on the header's face
    QCOMPARE(pixelInCell(g, picture, 1, 3), rgb(255, 192, 192));
    QCOMPARE(pixelInCell(g, picture, 1, 5), rgb(255, 192, 192));
    QCOMPARE(pixelInCell(g, picture, 2, 3), rgb(192, 255, 192));
    QCOMPARE(pixelInCell(g, picture, 2, 2), g.palette().base().color());
    QCOMPARE(pixelInCell(g, picture, 2, 0), g.palette().button().color());
    // The current row is shown chosen, in neither the list's nor a row's colour.
    const QColor chosen = pixelInCell(g, picture, 0, 3);
    QVERIFY(chosen != g.palette().base().color());
    QVERIFY(chosen != rgb(255, 192, 192));
    // The three rows are painted, and nothing below them.
    const QRect last = g.visualRect(g.model()->index(2, 2));
    QVERIFY(g.viewport()->rect().contains(last));
    QCOMPARE(g.indexAt(last.center() + QPoint(0, last.height())), QModelIndex());
}

void TstUiListGrid::pictureOfTheEmptyList()
{
    ListGrid g;
    g.resize(tw(9000), tw(2400));
    g.bind(patients(), true);
    g.bind(RecordSet({"HospNum", "PatientName"}, {}), true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QImage picture = g.grab().toImage();
    QVERIFY(headerColours(g, picture, 2) > 2); // the header stays
    QCOMPARE(pixelInCell(g, picture, 0, 2), g.palette().base().color()); // the empty row, not chosen
    QCOMPARE(pixelInCell(g, picture, 0, 0), g.palette().button().color());
    QCOMPARE(g.model()->rowCount(), 1);
}

QTEST_MAIN(TstUiListGrid)
#include "tst_ui_listgrid.moc"
