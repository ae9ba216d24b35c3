// Down in a search box moves into the result list under it: the list's first row becomes current and
// the list takes the focus, in every window that has a search box over a result list.
#include "support/TestDb.h"

#include "core/modGlobals.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "results/frmResultInquiry.h"
#include "ward/frmRequestStatus.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A window with its search box and the list of what the box finds.
struct SearchWindow {
    QWidget* window = nullptr;
    QLineEdit* box = nullptr;
    qui::ListGrid* list = nullptr;
};
using MakeWindow = std::function<SearchWindow()>;

} // namespace

Q_DECLARE_METATYPE(MakeWindow)

class TstSearchDown : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qui::MsgScript::enable();
        m_t = std::make_unique<TestDb>(true);
        modGlobals::gstrRevenueID = "PA";
    }
    void cleanupTestCase()
    {
        qui::resetWindows();
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    void cleanup()
    {
        qui::resetWindows();
        qui::MsgScript::reset();
    }

    void downMovesIntoTheList_data();
    void downMovesIntoTheList();

private:
    std::unique_ptr<TestDb> m_t;
};

void TstSearchDown::downMovesIntoTheList_data()
{
    QTest::addColumn<MakeWindow>("make");
    QTest::newRow("Result Inquiry's List of Patients") << MakeWindow([] {
        frmResultInquiry* w = qui::instance<frmResultInquiry>();
        w->Form_Load();
        return SearchWindow{w, w->txtTextSearch, w->mfgrdPatient};
    });
    QTest::newRow("Pharmacy Request Status") << MakeWindow([] {
        frmRequestStatus* w = qui::instance<frmPHStatus>();
        return SearchWindow{w, w->txtSearch, w->lvwListAssessment};
    });
    QTest::newRow("CSR Request Status") << MakeWindow([] {
        frmRequestStatus* w = qui::instance<frmCSRStatus>();
        return SearchWindow{w, w->txtSearch, w->lvwListAssessment};
    });
}

void TstSearchDown::downMovesIntoTheList()
{
    QFETCH(MakeWindow, make);
    const SearchWindow s = make();
    QVERIFY(s.window && s.box && s.list);
    s.window->show();
    QApplication::setActiveWindow(s.window);
    QTRY_VERIFY(s.window->isActiveWindow());
    // What a search found: three rows, as many columns as the list shows.
    const int columns = qMax(1, s.list->columnCount());
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QString("C%1").arg(c);
    std::vector<QVariantList> rows;
    for (int r = 0; r < 3; ++r) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << QString("R%1C%2").arg(r).arg(c);
        rows.push_back(row);
    }
    s.list->bind(qdb::RecordSet(names, std::move(rows)));
    s.list->setCurrentRowIndex(2);
    s.box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(s.box->hasFocus());
    QTest::keyClicks(s.box, "SISON");

    QTest::keyClick(s.box, Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.list));
    QCOMPARE(s.list->currentRowIndex(), 0);
    QCOMPARE(s.box->text(), QString("SISON")); // the search is as it was
}

QTEST_MAIN(TstSearchDown)
#include "tst_searchdown.moc"
