// The access check: a user's saved rights against a RightsID, read afresh at every check.
#include "core/clsCheckAccess.h"
#include "core/modGlobals.h"
#include "support/TestDb.h"

#include <QtTest>

// Each test gets a new TestDb in init and drops it, with the globals, in cleanup, so rights saved
// by one row or test never carry into the next.
class TstAccess : public QObject {
    Q_OBJECT
private slots:
    void init() { m_t = std::make_unique<TestDb>(); }
    void cleanup()
    {
        modGlobals::ReleaseAll();
        m_t.reset();
    }

    void withRights_data();
    void withRights();
    void aChangedRightCountsAtTheNextCheck();
    void dumpHoldsOneRowPerSavedRight();
    void rightsItemsOneToTwenty();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // Rights are saved as one pipe-separated text per employee, such as "|1|2|5". INSERT OR
    // REPLACE keeps one row per employee, so saving again replaces that employee's whole list.
    void saveRights(const QString& employee, const QString& rights)
    {
        db().exec("INSERT OR REPLACE INTO CLINICAL_AREA..tbPulmoUserRights(EmployeeID, EmployeeRights) VALUES(?, ?)",
                  {employee, rights});
    }
};

// The rows show that ids are matched whole: "|15" does not grant 5, and "|1" does not grant 15.
// The form id is trimmed before matching, but the user id is not, so "1002 " finds no row.
void TstAccess::withRights_data()
{
    QTest::addColumn<QString>("saved"); // the user's EmployeeRights; "-" for no row
    QTest::addColumn<QString>("userId"); // as the caller passes it
    QTest::addColumn<QString>("formId");
    QTest::addColumn<bool>("granted");

    QTest::newRow("granted") << "|1|2|5"
                             << "1002"
                             << "5" << true;
    QTest::newRow("first of the list") << "|1|2|5"
                                       << "1002"
                                       << "1" << true;
    QTest::newRow("not granted") << "|1|2|5"
                                 << "1002"
                                 << "3" << false;
    QTest::newRow("form id trimmed") << "|1|2|5"
                                     << "1002"
                                     << " 5 " << true;
    QTest::newRow("user id not trimmed") << "|1|2|5"
                                         << "1002 "
                                         << "5" << false;
    QTest::newRow("15 is not 1 or 5") << "|15"
                                      << "1002"
                                      << "5" << false;
    QTest::newRow("1 is not 15") << "|1"
                                 << "1002"
                                 << "15" << false;
    QTest::newRow("20") << "|20"
                        << "1002"
                        << "20" << true;
    QTest::newRow("2 is not 20") << "|20"
                                 << "1002"
                                 << "2" << false;
    QTest::newRow("empty rights") << ""
                                  << "1002"
                                  << "1" << false;
    QTest::newRow("no saved rights") << "-"
                                     << "1002"
                                     << "1" << false;
    QTest::newRow("empty form id") << "|1|2"
                                   << "1002"
                                   << "" << false;
    QTest::newRow("another user's rights") << "|1|2|5"
                                           << "1003"
                                           << "5" << false;
}

void TstAccess::withRights()
{
    QFETCH(QString, saved);
    QFETCH(QString, userId);
    QFETCH(QString, formId);
    QFETCH(bool, granted);
    // "-" stands for no saved row at all, as distinct from an empty rights text.
    if (saved != "-")
        saveRights("1002", saved);
    // Employee 1004's row is present in every row of the test, and granted never depends on it.
    saveRights("1004", "|3|4"); // someone else's rights never count
    clsCheckAccess check;
    // Copies are taken to show afterwards that WithRights leaves its arguments unchanged.
    const QString u = userId, f = formId;
    QCOMPARE(check.WithRights(userId, formId), granted);
    QCOMPARE(userId, u); // arguments unchanged
    QCOMPARE(formId, f);
}

// One clsCheckAccess object is used throughout. Because the rights are read afresh at each check,
// every edit to the saved row counts at the very next call.
void TstAccess::aChangedRightCountsAtTheNextCheck()
{
    clsCheckAccess check;
    saveRights("1002", "|3|8");
    QVERIFY(check.WithRights("1002", "8"));
    saveRights("1002", "|3"); // withdrawn in the editor
    QVERIFY(!check.WithRights("1002", "8"));
    QVERIFY(check.WithRights("1002", "3"));
    saveRights("1002", "|3|8|16"); // granted again, and one more
    QVERIFY(check.WithRights("1002", "8"));
    QVERIFY(check.WithRights("1002", "16"));
    db().exec("DELETE FROM CLINICAL_AREA..tbPulmoUserRights WHERE EmployeeID = '1002'");
    QVERIFY(!check.WithRights("1002", "3")); // no saved rights at all
}

// "|5|5|7||9" leaves three dump rows (5, 7 and 9): the repeated 5 appears once and the empty item
// between the pipes is dropped. A second check adds no rows. The query casts RightsID to a number
// so that, for example, 9 would sort before 10.
void TstAccess::dumpHoldsOneRowPerSavedRight()
{
    saveRights("1002", "|5|5|7||9");
    clsCheckAccess check;
    QVERIFY(check.WithRights("1002", "5"));
    QVERIFY(check.WithRights("1002", "5")); // a second check adds nothing
    const qdb::RecordSet rs = db().query("SELECT RightsID FROM CLINICAL_AREA..tbPulmoDumpUserRights "
                                         "WHERE EmployeeID = '1002' ORDER BY CAST(RightsID AS INTEGER)");
    QCOMPARE(rs.rowCount(), 3);
    QCOMPARE(rs.text(0, 0), QString("5"));
    QCOMPARE(rs.text(1, 0), QString("7"));
    QCOMPARE(rs.text(2, 0), QString("9"));
}

// The test database holds 20 active settings items with ids 1 to 20, each with a non-empty
// description.
void TstAccess::rightsItemsOneToTwenty()
{
    const qdb::RecordSet rs = db().query("SELECT ItemID, Description FROM CLINICAL_AREA..tbPulmoUserSettings "
                                         "WHERE Status = 'A' ORDER BY CAST(ItemID AS INTEGER)");
    QCOMPARE(rs.rowCount(), 20);
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(rs.text(i, 0), QString::number(i + 1));
        QVERIFY(!rs.text(i, 1).isEmpty());
    }
}

QTEST_MAIN(TstAccess)
#include "tst_access.moc"
