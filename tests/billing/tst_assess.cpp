// The eight-line assessment grid: codes in upper case, the item looked up and priced at its first
// rate, quantities filtered, amount and total, a duplicate refused, and the eight-line limit.
#include "billing/frmAssess.h"
#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;

class TstAssess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // With MsgScript enabled, the tests compare the texts of the messages the window raises.
        qui::MsgScript::enable();
        m_t = std::make_unique<TestDb>(true);
        gobjCodeSearch.reset(new clsCodeSearch);
        gobjCodeSearch->setOtherSectionID(QString());
        // The two lowest-numbered revenue items with a positive RateA are used. m_price is the
        // first item's RateA, which the grid's Price must match.
        const qdb::RecordSet rs = m_t->db().query("SELECT OtherRevenueID, RateA FROM BUILD_FILE..tbCoOtherRevenue "
                                                  "WHERE RateA > 0 ORDER BY OtherRevenueID LIMIT 2");
        // The tests stop here if the database holds fewer than two such items.
        QCOMPARE(rs.rowCount(), 2);
        m_item = rs.text(0, 0);
        m_item2 = rs.text(1, 0);
        m_price = *qdb::Money::fromValue(rs.value(0, 1));
    }
    void cleanupTestCase()
    {
        qui::resetWindows();
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    // Each test starts with no recorded messages, so its comparison of texts sees only its own.
    void init() { qui::MsgScript::reset(); }

    // Shown, the editor stands over the cell it edits (line 1's code), and every heading is whole.
    void editorStandsOverTheCellItEdits()
    {
        // Unloading first gives this test a newly loaded window on row 1, column 1.
        qui::unload<frmAssess>();
        frmAssess* w = qui::instance<frmAssess>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->grdTable->Row(), 1);
        QCOMPARE(w->grdTable->Col(), 1);
        QVERIFY(!w->txtEntry->isHidden());
        // The editor's centre is mapped into viewport coordinates so columnAt and rowAt can name
        // the cell under it. rowAt 0 stands for grid row 1, because heading row 0 lies outside the
        // viewport.
        const QPoint c = w->grdTable->viewport()->mapFrom(w->txtEntry->parentWidget(), w->txtEntry->geometry().center());
        QCOMPARE(w->grdTable->columnAt(c.x()), 1);
        QCOMPARE(w->grdTable->rowAt(c.y()), 0);
        QCOMPARE(w->grdTable->CellText(0, 1), QString("Exam Code"));
    }

    void walkOfALine()
    {
        frmAssess* w = qui::instance<frmAssess>();
        w->show();
        w->grdTable->SetRowCol(1, 1);
        QVERIFY(!w->txtEntry->isHidden());
        // Lower case is typed to show that the cell holds the code in upper case.
        QTest::keyClicks(w->txtEntry, m_item.toLower());
        QCOMPARE(w->grdTable->CellText(1, 1), m_item.toUpper());
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
        // After Enter on the code, column 3 holds m_price and the cursor passes over it to
        // Quantity.
        QCOMPARE(w->grdTable->CellText(1, 3), m_price.plain());
        QCOMPARE(w->grdTable->Col(), 4); // the price is skipped
        // The letter in "2x" is dropped, leaving 2 in the Quantity cell.
        QTest::keyClicks(w->txtEntry, "2x");
        QCOMPARE(w->grdTable->CellText(1, 4), QString("2"));
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
        // The Amount is price times two; with one line, the gross equals it.
        QCOMPARE(w->grdTable->CellText(1, 5), m_price.times(2).plain());
        QCOMPARE(w->txtGross->text(), m_price.times(2).plain());
        QCOMPARE(w->grdTable->Row(), 2);
        QCOMPARE(w->grdTable->Col(), 1);
        // The same item on another line is refused and its code emptied.
        QTest::keyClicks(w->txtEntry, m_item);
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
        QCOMPARE(qui::MsgScript::texts(), QStringList({"Exam already selected."}));
        QCOMPARE(w->grdTable->CellText(2, 1), QString());
        QCOMPARE(w->grdTable->Col(), 1);
        // Up on line 1 does nothing.
        w->grdTable->SetRowCol(1, 1);
        QTest::keyClick(w->txtEntry, Qt::Key_Up);
        QCOMPARE(w->grdTable->Row(), 1);
        qui::unload<frmAssess>();
    }

    void eightLinesOnly()
    {
        frmAssess* w = qui::instance<frmAssess>();
        w->show();
        // Row 8, column 4 is the quantity of the last allowed line. Enter there would open a ninth
        // line, which is refused; Rows stays 9 because it counts the heading row.
        w->grdTable->SetRowCol(8, 4);
        QTest::keyClicks(w->txtEntry, "1");
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
        QCOMPARE(qui::MsgScript::texts(), QStringList({"Data entry is limited to 8 items only."}));
        QCOMPARE(w->grdTable->Row(), 8);
        QCOMPARE(w->grdTable->Rows(), 9);
        QTest::keyClick(w->txtEntry, Qt::Key_Down);
        QCOMPARE(w->grdTable->Row(), 8);
        qui::unload<frmAssess>();
    }

private:
    std::unique_ptr<TestDb> m_t;
    QString m_item, m_item2;
    qdb::Money m_price;
};

QTEST_MAIN(TstAssess)
#include "tst_assess.moc"
