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
    void colours();
    void screenshot();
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
    QCOMPARE(g.text(2, 1 + off), QString());  // null field
    QCOMPARE(g.text(0, 3 + off), QString("150.5"));
    QCOMPARE(g.text(3, 0), QString());        // out of range
    QCOMPARE(g.text(0, 99), QString());
    QCOMPARE(g.currentRowIndex(), 0);
    if (fixed) {
        QCOMPARE(g.text(0, 0), QString());
        QCOMPARE(g.horizontalHeaderItem(0)->text(), QString());
        QVERIFY(!(g.item(0, 0)->flags() & Qt::ItemIsSelectable));
    }
    // Read-only, whole rows.
    QCOMPARE(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    g.setCurrentRowIndex(2);
    QCOMPARE(g.selectionModel()->selectedRows(off).size(), 1);
    QCOMPARE(g.selectionModel()->selectedIndexes().size(), 5);  // every result column, not the fixed one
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
    QVERIFY(g.isEmptyList());  // before any binding
    g.bind(patients(), true);
    g.bind(RecordSet({"HospNum", "IdNum"}, {}), true);
    QVERIFY(g.isEmptyList());
    QCOMPARE(g.rowCountData(), 0);
    QCOMPARE(g.rowCount(), 1);
    QCOMPARE(g.columnCount(), 3);
    QCOMPARE(g.horizontalHeaderItem(1)->text(), QString("HospNum"));
    QCOMPARE(g.currentRowIndex(), 0);  // the empty row is current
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
    QCOMPARE(g.horizontalHeaderItem(2)->text(), QString());  // blank, not numbered
}

void TstUiListGrid::widthsHideAndStayAcrossBinds()
{
    ListGrid g;
    g.setColumnWidthsTw({0, 1500, 3000, 0});  // given before any column exists
    g.bind(patients());
    QVERIFY(g.isColumnHidden(0));
    QVERIFY(!g.isColumnHidden(1));
    QCOMPARE(g.columnWidth(1), 100);
    QCOMPARE(g.columnWidth(2), 200);
    QVERIFY(g.isColumnHidden(3));
    QVERIFY(!g.isColumnHidden(4));  // beyond the list: untouched
    QCOMPARE(g.currentColumn(), 1);  // the current cell is a visible one

    g.bind(patients());
    QVERIFY(g.isColumnHidden(0));
    QCOMPARE(g.columnWidth(2), 200);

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

    QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 280));  // below the rows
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

    g->hide();  // a hidden list does not take the key
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), box);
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
    g.setCellColors(2, 1, QColor(), Qt::red);  // an invalid colour leaves that colour alone
    QCOMPARE(g.item(2, 1)->foreground().color(), QColor(Qt::red));
    QCOMPARE(g.cellBackColor(2, 1), QColor());
    g.setCellColors(9, 9, Qt::red);  // out of range: nothing
}

void TstUiListGrid::screenshot()
{
    ListGrid g;
    g.resize(tw(9000), tw(2400));
    g.setColumnWidthsTw({200, 1000, 600, 2500, 1000, 1200});
    g.bind(patients(), true);
    g.setRowColors(1, rgb(255, 192, 192));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QVERIFY(g.grab().save("/tmp/ui/listgrid.png"));
    g.bind(RecordSet({"HospNum", "PatientName"}, {}), true);
    QVERIFY(g.grab().save("/tmp/ui/listgrid-empty.png"));
}

QTEST_MAIN(TstUiListGrid)
#include "tst_ui_listgrid.moc"
