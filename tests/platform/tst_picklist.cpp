// The pick list of the code search, drug list and department search: every row its query gives.
#include "platform/components/PickList.h"
#include "platform/ui/ListGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TstPickList : public QObject {
    Q_OBJECT
private slots:
    void listsEveryRow_data();
    void listsEveryRow();
};

void TstPickList::listsEveryRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("count");
    QTest::newRow("none") << 0 << "Nothing matches the search text.";
    QTest::newRow("one") << 1 << "1 record";
    QTest::newRow("the old cap") << 500 << "500 records";
    QTest::newRow("past the old cap") << 2501 << "2501 records";
}

void TstPickList::listsEveryRow()
{
    QFETCH(int, rows);
    QFETCH(QString, count);
    QString searched;
    // Each call records the search text it received and returns `rows` rows, each with a code
    // zero-padded to five digits ("K00000", "K00001", …) and a description.
    auto query = [rows, &searched](const QString& text) {
        searched = text;
        std::vector<QVariantList> data;
        for (int r = 0; r < rows; ++r)
            data.push_back({QStringLiteral("K%1").arg(r, 5, 10, QChar('0')), QStringLiteral("ITEM %1").arg(r)});
        return qdb::RecordSet({"Code", "Description"}, std::move(data));
    };
    qcomp::PickListWindow w;
    w.prepare("Items", "", " AB ", query, 0, {1000, 3000});
    // The search text reaches the query trimmed: " AB " arrives as "AB".
    QCOMPARE(searched, QString("AB"));
    QCOMPARE(w.grdList->rowCountData(), rows);
    QCOMPARE(w.lblCount->text(), count);
    // Selecting is possible only when the query returned at least one row.
    QCOMPARE(w.cmdSelect->isEnabled(), rows > 0);
    // With no rows there is nothing to select, so the check ends here.
    if (rows == 0)
        return;
    // The key of the final row, e.g. 2501 rows give "K02500", so the row past 2500 must still be
    // present and selectable.
    const QString last = QStringLiteral("K%1").arg(rows - 1, 5, 10, QChar('0'));
    QVERIFY(w.selectKey(last));
    w.cmdSelect_Click();
    QVERIFY(w.chosen());
    QCOMPARE(w.chosenKey(), last);
}

QTEST_MAIN(TstPickList)
#include "tst_picklist.moc"
