// Down in a search box moves into the result list under it: the list's first row becomes current and
// the list takes the focus, in every window that has a search box over a result list. A list that
// found nothing keeps the focus in the box.
#include "support/TestDb.h"

#include "billing/frmCashPatient.h"
#include "billing/frmCashWalkIn.h"
#include "billing/frmListAssessment.h"
#include "core/frmProgSettings.h"
#include "core/frmPulmoUserLogs.h"
#include "core/frmUserLogs.h"
#include "core/frmUserRights.h"
#include "core/modGlobals.h"
#include "patients/frmListCashComm.h"
#include "patients/frmSearchPatient.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "results/frmResultInquiry.h"
#include "ward/frmRequestStatus.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A window with its search box and the list of what the box finds, and what the clerk types.
struct SearchWindow {
    QWidget* window = nullptr;
    QLineEdit* box = nullptr;
    qui::ListGrid* list = nullptr;
    QString typed = QStringLiteral("SISON");
    // The window's own search, run on what was typed; without one the list is given three rows.
    std::function<void()> search = {};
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
    QTest::newRow("Cash Assessment's PATIENT'S LIST") << MakeWindow([] {
        modGlobals::gstrCashSearchName = QStringLiteral("ROSALES");
        frmCashWalkIn* w = qui::instance<frmCashWalkIn>();
        w->Form_Load();
        return SearchWindow{w, w->txtCash, w->MSHflexCash};
    });
    QTest::newRow("Cash Patient listing") << MakeWindow([] {
        frmCashPatient* w = qui::instance<frmCashPatient>();
        return SearchWindow{w, w->txtName, w->grdOutPatient};
    });
    QTest::newRow("List of Cash Patients") << MakeWindow([] {
        frmListCashComm* w = qui::instance<frmListCashComm>();
        return SearchWindow{w, w->txtTextSearch, w->grdPatient};
    });
    QTest::newRow("List of Assessment Entries") << MakeWindow([] {
        frmListAssessment* w = qui::instance<frmListAssessment>();
        return SearchWindow{w, w->txtAssesNo, w->mfgrdPatient};
    });
    QTest::newRow("List of Assessment Entries, nothing found") << MakeWindow([] {
        frmListAssessment* w = qui::instance<frmListAssessment>();
        return SearchWindow{w, w->txtAssesNo, w->mfgrdPatient, QStringLiteral("ZZQX"),
                            [w] { QTest::keyClick(w->txtAssesNo, Qt::Key_Return); }};
    });
    QTest::newRow("Patient List, by last name") << MakeWindow([] {
        frmSearchPatient* w = qui::instance<frmSearchPatient>();
        return SearchWindow{w, w->txtSearch[0], w->MSHFlexList};
    });
    QTest::newRow("User Logs") << MakeWindow([] {
        frmPulmoUserLogs* w = qui::instance<frmPulmoUserLogs>();
        return SearchWindow{w, w->txtSearch, w->gridLog};
    });
    QTest::newRow("User Logs Viewer") << MakeWindow([] {
        // Every key in its box searches the sessions of the user ID typed, Down too: three of 1002's.
        qdb::Database::current()->exec(
            "INSERT INTO CLINICAL_AREA..tbQEL_UserLogin(logsequence, EmployeeID, LoginDate, LogoutDate, Remarks) VALUES"
            "(1, '1002', '2024-01-02 08:00:00', '2024-01-02 17:00:00', 'LogIn:'),"
            "(2, '1002', '2024-01-03 08:00:00', '2024-01-03 17:00:00', 'LogIn:'),"
            "(3, '1002', '2024-01-04 08:00:00', NULL, 'LogIn:')");
        frmUserLogs* w = qui::instance<frmUserLogs>();
        return SearchWindow{w, w->txtSearch, w->gridLog, QStringLiteral("1002")};
    });
    QTest::newRow("User Rights, once a search shows its list") << MakeWindow([] {
        frmUserRights* w = qui::instance<frmUserRights>();
        w->fmeUsers->show();
        return SearchWindow{w, w->txtEmployeeID, w->grdUsers};
    });
    QTest::newRow("Access Settings") << MakeWindow([] {
        frmProgSettings* w = qui::instance<frmProgSettings>();
        return SearchWindow{w, w->txtSearchText, w->grdAccess};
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
    s.box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(s.box->hasFocus());
    QTest::keyClicks(s.box, s.typed); // a window may search as the keys come
    if (s.search) {
        s.search();
        QCOMPARE(qui::MsgScript::texts(), QStringList{QStringLiteral("No Patient/s Found!")});
        QCOMPARE(s.list->rowCountData(), 0);
        QTRY_VERIFY(s.box->hasFocus());

        // Nothing to move into: the focus stays in the box and the next key reaches it.
        QTest::keyClick(s.box, Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.box));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QCOMPARE(s.box->text(), s.typed + QStringLiteral("A"));
        return;
    }
    // What the search found: three rows, as many columns as the list shows, the last one current.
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
    QVERIFY(s.box->hasFocus());

    QTest::keyClick(s.box, Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.list));
    QVERIFY(s.list->rowCountData() > 0);
    QCOMPARE(s.list->currentRowIndex(), 0);
    QCOMPARE(s.box->text(), s.typed); // the search is as it was
}

QTEST_MAIN(TstSearchDown)
#include "tst_searchdown.moc"
