// The code search, drug and drug list components: what settles an entry, when the pick list shows,
// what its closing means, stock items by location and status, and the stock-card movement.
#include "platform/components/CodeSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/db/DateText.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <limits>
#include <memory>

namespace {

// Reads column col of every data row in the pick list's grid, top to bottom, so tests can compare
// both which codes were offered and their order.
QStringList listed(const qcomp::PickListWindow* w, int col = 0)
{
    QStringList out;
    for (int r = 0; r < w->grdList->rowCountData(); ++r)
        out << w->grdList->text(r, col);
    return out;
}

// A pick-list script: remembers what was listed, then chooses `key` (or closes the list when empty).
template<class W>
void scriptPick(QStringList* seen, const QString& key, int col = 0)
{
    // Registers a handler for the next window of type W only. It copies the listing into seen when
    // seen is given, then clicks Cancel for an empty key, or selects the matching row and clicks
    // Select. If the key is not listed, QVERIFY2 fails and returns from the handler before Select
    // is clicked.
    qui::ModalScript::once<W>([seen, key, col](W* w) {
        if (seen)
            *seen = listed(w, col);
        if (key.isEmpty()) {
            w->cmdCancel->click();
            return;
        }
        QVERIFY2(w->selectKey(key), qPrintable("not listed: " + key));
        w->cmdSelect->click();
    });
}

} // namespace

// Each test slot runs against the fresh database that init builds and cleanup drops, so rows
// written by one test are never seen by the next.
class TstCodeComponents : public QObject {
    Q_OBJECT
private slots:
    // Modal scripting is turned on once for the whole run. init and cleanup only reset it, so a
    // handler left over from one test cannot answer another test's window.
    void initTestCase() { qui::ModalScript::enable(); }
    void init();
    void cleanup();

    // Each *_data slot supplies rows to the slot of the same name, and QtTest runs that slot once
    // for each row.
    void keySettlesOneEntryWithoutList_data();
    void keySettlesOneEntryWithoutList();
    void keyNeedingTheList_data();
    void keyNeedingTheList();
    void listClosedWithoutChoiceIsCancelled_data();
    void listClosedWithoutChoiceIsCancelled();
    void nothingMatchedIsNotCancelled_data();
    void nothingMatchedIsNotCancelled();
    void settingsAndRecordsKeepTheirState();
    void examSearchAfterItemSearch_data();
    void examSearchAfterItemSearch();
    void searchModeOffAlwaysShowsTheList();
    void itemSearchCarriesItsFixedRateFlag();
    void unknownKindIsRefused();

    // Item lookups by location and status, generic lookups, and stock-card posting through
    // clsDrug.
    void searchDrugByLocationAndStatus_data();
    void searchDrugByLocationAndStatus();
    void failedSearchLeavesNoStaleItem();
    void genericSearch_data();
    void genericSearch();
    void stockCardMovementUsesTheServerTimeOfItsSave();
    void stockCardRefusalWritesNothing_data();
    void stockCardRefusalWritesNothing();
    void stockCardFollowsTheCallersTransaction();
    void connectFailsWithoutStockTables();

    // Contents and return values of the medicine pick lists.
    void drugListContents_data();
    void drugListContents();
    void drugListReturnsChoiceOrEmpty();

    void demoHospitalHasTheDepartmentsCodes();

private:
    // Owned test database. init replaces it, cleanup releases it, and the demo test swaps in a
    // TestDb built with true.
    std::unique_ptr<TestDb> m_t;
    // Dereferences m_t, so it is only valid between init and cleanup.
    qdb::Database& db() { return m_t->db(); }
};

void TstCodeComponents::init()
{
    // A new database for each test keeps stock-card rows and OnHand changes from one test out of
    // the next.
    m_t = std::make_unique<TestDb>();
    // Clears handlers and recorded window classes, so shownClasses() starts empty for every test.
    qui::ModalScript::reset();
    qui::MsgScript::reset();
    qdb::Database& d = db();
    // The fixture is shaped around edge cases. IPPB is an inactive PA exam and LABX sits in
    // section LB. Doctor 1004 is inactive. Zip 3200 has two towns, and one town name appears in
    // two provinces. Item 100112 is inactive, 200216 is stocked at both locations, and generic
    // 9099 has no items.
    d.execScript(R"(
INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam, RevenueID, FixRate, RateA, RateC, RateH, Outpatient, Formtype, Active) VALUES
 ('ABG', 'ARTERIAL BLOOD GAS ANALYSIS', 'PA', 'Y', 1850, 2220, 2128, 1800, 'A', 1),
 ('ABGE', 'ARTERIAL BLOOD GAS WITH ELECTROLYTES', 'PA', 'Y', 2400, 2880, 2760, 2300, 'A', 1),
 ('PEF', 'PEAK EXPIRATORY FLOW MEASUREMENT', 'PA', 'Y', 450, 540, 518, 450, 'B', 1),
 ('MV', 'MECHANICAL VENTILATOR CARE', 'PA', 'N', 3500, 4200, 4025, 3500, '', 1),
 ('IPPB', 'IPPB TREATMENT', 'PA', 'Y', 500, 600, 575, 500, '', 0),
 ('LABX', 'A LABORATORY EXAM', 'LB', 'Y', 100, 100, 100, 100, '', 1);
INSERT INTO BUILD_FILE..tbCoOtherRevenue(OtherRevenueID, OtherRevenue, RevenueID, FixRate, RateA, RateB, Outpatient) VALUES
 ('EQ001', 'NEBULIZER MACHINE', 'EQ', 'Y', 150, 165, 150),
 ('EQ002', 'MECHANICAL VENTILATOR RENTAL', 'EQ', 'N', 2800, 3080, 2800),
 ('OX001', 'OXYGEN VIA NASAL CANNULA', 'OX', 'Y', 60, 66, 60);
INSERT INTO BUILD_FILE..tbCoRevenueCode(RevenueID, Revenue, PAActive) VALUES ('EQ', 'PULMONARY EQUIPMENT', 'Y');
INSERT INTO BUILD_FILE..tbCoDoctor(DoctorID, LastName, FirstName, MiddleName, Active) VALUES
 ('1001', 'SANTOS', 'JUAN', 'REYES', 1),
 ('1002', 'SANTIAGO', 'MARIA', 'CRUZ', 1),
 ('1003', 'O''BRIEN', 'PATRICK', '', 1),
 ('1004', 'ABAD', 'LUIS', '', 0),
 ('1010', 'DIZON', 'ANA', '', 1);
INSERT INTO BUILD_FILE..tbCoDosage(DosageID, Dosage, Frequency) VALUES ('TID', 'THREE TIMES A DAY', 3), ('BID', 'TWICE A DAY', 2);
INSERT INTO BUILD_FILE..tbCoCivilStatus(CivilStatusID, CivilStatus) VALUES
 ('0','Child'), ('1','Single'), ('2','Married'), ('3','Widow/er'), ('4','Separated'), ('5','Divorced');
INSERT INTO BUILD_FILE..tbCoTown(ZipCode, Town, Province) VALUES
 ('3100', 'NORTH DISTRICT', 'RIVER PROVINCE'), ('3102', 'SAN ISIDRO', 'RIVER PROVINCE'),
 ('3142', 'SAN ISIDRO', 'COASTAL PROVINCE'), ('3200', 'EAST TOWN', 'HILL PROVINCE'), ('3200', 'WEST TOWN', 'HILL PROVINCE');
INSERT INTO INVENTORY..tbInvLocation(LocationID, Location) VALUES ('20', 'PHARMACY'), ('21', 'CENTRAL SUPPLY ROOM');
INSERT INTO INVENTORY..tbInvGeneric(GenericID, GenericName, ClassificationName) VALUES
 ('9001', 'SALBUTAMOL', 'BRONCHODILATOR'), ('9003', 'BUDESONIDE', 'INHALED CORTICOSTEROID'), ('9099', 'UNSTOCKED', '');
INSERT INTO INVENTORY..tbInvMaster(ItemID, ItemName, GenericID, ItemType, SellingPriceIn, SellingPriceOut, Inactive) VALUES
 ('100101', 'SALBUTAMOL 2.5MG NEBULE', '9001', 'PH', 28, 32, 0),
 ('100112', 'SALBUTAMOL RESPIRATOR SOLUTION', '9001', 'PH', 260, 300, 1),
 ('100105', 'BUDESONIDE 500MCG NEBULE', '9003', 'PH', 95, 110, 0),
 ('200201', 'NEBULIZER KIT ADULT', NULL, 'CS', 85, 98, 0),
 ('200216', 'SPACER DEVICE WITH MASK', NULL, 'CS', 450, 517, 0);
INSERT INTO INVENTORY..tbInvent(ItemID, LocationID, OnHand) VALUES
 ('100101', '20', 100), ('100112', '20', 5), ('100105', '21', 10), ('200201', '21', 40),
 ('200216', '20', 12), ('200216', '21', 20);
)");
}

void TstCodeComponents::cleanup()
{
    // Windows and scripts are cleared before the database goes, because m_t.reset() comes last.
    qui::resetWindows();
    qui::ModalScript::reset();
    m_t.reset();
}

// ---------------------------------------------------------------------------------------------
// Code search
// ---------------------------------------------------------------------------------------------

// Reads the record of the kind as "code|name".
static QString recordOf(const clsCodeSearch& cs, int kind)
{
    // Builds one comparable "code|name" string per kind. Doctors join last name, comma, first
    // name, a space and the middle name, so a doctor without a middle name ends in a space. Any
    // other kind gives an empty string.
    switch (kind) {
    case clsCodeSearch::Towns:
        return cs.AddressRecord().ResultCode + "|" + cs.AddressRecord().Town + ", " + cs.AddressRecord().Province;
    case clsCodeSearch::Doctors:
        return cs.DoctorRecord().ResultCode + "|" + cs.DoctorRecord().LastName + "," + cs.DoctorRecord().FirstName + " " +
               cs.DoctorRecord().MiddleName;
    case clsCodeSearch::CivilStatuses: return cs.CivilStatusRecord().ResultCode + "|" + cs.CivilStatusRecord().CivilStatus;
    case clsCodeSearch::Dosages: return cs.DosageRecord().ResultCode + "|" + QString::number(cs.DosageRecord().Frequency);
    case clsCodeSearch::OtherRevenues: return cs.OtherRevenueRecord().ResultCode + "|" + cs.OtherRevenueRecord().OtherRevenue;
    case clsCodeSearch::QelExams: return cs.QELExamRecord().ResultCode + "|" + cs.QELExamRecord().QelExam;
    }
    return {};
}

void TstCodeComponents::keySettlesOneEntryWithoutList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("record");
    // A lower-case key with surrounding blanks still settles ABG, so the key is trimmed and
    // matched without regard to case.
    QTest::newRow("exam code, other case and blanks") << 25 << "PA"
                                                      << " abg "
                                                      << "ABG|ARTERIAL BLOOD GAS ANALYSIS";
    // ABG is also a prefix of ABGE, yet the exact code settles the search without showing the
    // list.
    QTest::newRow("exam code beats longer codes") << 25 << "PA"
                                                  << "ABG"
                                                  << "ABG|ARTERIAL BLOOD GAS ANALYSIS";
    QTest::newRow("exam, one name begins so") << 25 << "PA"
                                              << "PEAK EXP"
                                              << "PEF|PEAK EXPIRATORY FLOW MEASUREMENT";
    // An inactive exam is still found by its exact stored code. The same exam is no candidate for
    // the prefix IPP in nothingMatchedIsNotCancelled.
    QTest::newRow("stored code of an inactive exam") << 25 << "PA"
                                                     << "IPPB"
                                                     << "IPPB|IPPB TREATMENT";
    // With an empty section no section filter applies, so LABX from section LB is found.
    QTest::newRow("exam of any section when none is set") << 25 << ""
                                                          << "LABX"
                                                          << "LABX|A LABORATORY EXAM";
    QTest::newRow("doctor code") << 1 << ""
                                 << "1001"
                                 << "1001|SANTOS,JUAN REYES";
    QTest::newRow("stored code of a doctor no longer active") << 1 << ""
                                                              << "1004"
                                                              << "1004|ABAD,LUIS ";
    // The apostrophe in the key is matched as text inside the last name.
    QTest::newRow("doctor by last name with apostrophe") << 1 << ""
                                                         << "O'BRI"
                                                         << "1003|O'BRIEN,PATRICK ";
    // The key is written first name then last name with a title in front, yet it still resolves to
    // doctor 1001.
    QTest::newRow("doctor as the name box shows him") << 1 << ""
                                                      << "DR. JUAN SANTOS"
                                                      << "1001|SANTOS,JUAN REYES";
    // A "last, partial first" key narrows to one doctor even though two last names start with
    // SANT.
    QTest::newRow("doctor as last, first") << 1 << ""
                                           << "SANTIAGO, MA"
                                           << "1002|SANTIAGO,MARIA CRUZ";
    QTest::newRow("dosage code") << 16 << ""
                                 << "TID"
                                 << "TID|3";
    QTest::newRow("dosage by description") << 16 << ""
                                           << "TWICE"
                                           << "BID|2";
    QTest::newRow("civil status code") << 13 << ""
                                       << "2"
                                       << "2|Married";
    QTest::newRow("civil status name") << 13 << ""
                                       << "WID"
                                       << "3|Widow/er";
    // Kind 0 rows match zip codes and town names and fill AddressRecord.
    QTest::newRow("zip code") << 0 << ""
                              << "3100"
                              << "3100|NORTH DISTRICT, RIVER PROVINCE";
    // The "town, province - zip" form names its province and zip, so it settles on 3142 even
    // though the town name also exists under zip 3102.
    QTest::newRow("town as a window writes it back") << 0 << ""
                                                     << "SAN ISIDRO, COASTAL PROVINCE - 3142"
                                                     << "3142|SAN ISIDRO, COASTAL PROVINCE";
    // Kind 21 searches other-revenue items within the section set by setOtherSectionID.
    QTest::newRow("equipment item") << 21 << "EQ"
                                    << "EQ001"
                                    << "EQ001|NEBULIZER MACHINE";
    QTest::newRow("oxygen item by name") << 21 << "OX"
                                         << "OXY"
                                         << "OX001|OXYGEN VIA NASAL CANNULA";
}

void TstCodeComponents::keySettlesOneEntryWithoutList()
{
    QFETCH(int, kind);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, record);
    clsCodeSearch cs;
    // Search mode on lets a single match settle without the window.
    // searchModeOffAlwaysShowsTheList shows the opposite case.
    cs.setSearchMode(true);
    cs.setOtherSectionID(section);
    QVERIFY(cs.SearchListing(key, kind));
    QVERIFY(!cs.Cancelled());
    QCOMPARE(recordOf(cs, kind), record);
    // No window of any class was shown during this search.
    QVERIFY(qui::ModalScript::shownClasses().isEmpty());

    // The same through a text box holding the key.
    QLineEdit box;
    box.setText(key);
    // viaBox is a second searcher that uses the QLineEdit overload. It must reach the same record
    // from the box's text.
    clsCodeSearch viaBox;
    viaBox.setOtherSectionID(section);
    QVERIFY(viaBox.SearchListing(&box, kind));
    QCOMPARE(recordOf(viaBox, kind), record);
    QCOMPARE(box.text(), key); // the box is never written to
}

void TstCodeComponents::keyNeedingTheList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expectListed");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QString>("record");
    // The expected lists also fix the order. The list leaves out the inactive IPPB and the LB exam
    // LABX.
    QTest::newRow("empty key lists the section's active exams") << 25 << "PA"
                                                                << "" << QStringList{"ABG", "ABGE", "MV", "PEF"} << "MV"
                                                                << "MV|MECHANICAL VENTILATOR CARE";
    QTest::newRow("prefix of two exams") << 25 << "PA"
                                         << "ARTERIAL" << QStringList{"ABG", "ABGE"} << "ABGE"
                                         << "ABGE|ARTERIAL BLOOD GAS WITH ELECTROLYTES";
    // Equipment comes by name, not by code, so EQ002 (MECHANICAL...) is listed before EQ001
    // (NEBULIZER...).
    QTest::newRow("equipment only") << 21 << "EQ"
                                    << "" << QStringList{"EQ002", "EQ001"} << "EQ002"
                                    << "EQ002|MECHANICAL VENTILATOR RENTAL";
    QTest::newRow("active doctors beginning SANT") << 1 << ""
                                                   << "SANT" << QStringList{"1002", "1001"} << "1002"
                                                   << "1002|SANTIAGO,MARIA CRUZ";
    // The whole doctor list is ordered by last name and leaves out inactive doctor 1004.
    QTest::newRow("whole doctor list without the inactive") << 1 << ""
                                                            << "" << QStringList{"1010", "1003", "1002", "1001"} << "1010"
                                                            << "1010|DIZON,ANA ";
    // Both rows show 3200, so indexOf cannot tell them apart. An empty choose makes the handler
    // take row 1, and the empty record leads to the fixed WEST TOWN check further down.
    QTest::newRow("one zip, two towns") << 0 << ""
                                        << "3200" << QStringList{"3200", "3200"} << ""
                                        << "";
    // The two provinces come out coastal first, so 3142 is listed before 3102.
    QTest::newRow("town name in two provinces") << 0 << ""
                                                << "SAN ISIDRO" << QStringList{"3142", "3102"} << "3102"
                                                << "3102|SAN ISIDRO, RIVER PROVINCE";
    QTest::newRow("civil statuses") << 13 << ""
                                    << "" << QStringList{"0", "1", "2", "3", "4", "5"} << "5"
                                    << "5|Divorced";
}

void TstCodeComponents::keyNeedingTheList()
{
    QFETCH(int, kind);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QStringList, expectListed);
    QFETCH(QString, choose);
    QFETCH(QString, record);
    clsCodeSearch cs;
    cs.setCompanyName("SAINT ANSELM GENERAL HOSPITAL");
    cs.setOtherSectionID(section);
    QStringList seen;
    QString title;
    // The handler records the listing and the hospital label, selects the row whose code is choose
    // (or row 1), then clicks Select.
    qui::ModalScript::once<frmCodeSearch>([&](frmCodeSearch* w) {
        seen = listed(w);
        title = w->lblHospital->text();
        // by the code shown; two towns of one zip code: the second row (told apart by a hidden key)
        QVERIFY(w->grdList->setCurrentRowIndex(choose.isEmpty() ? 1 : int(seen.indexOf(choose))));
        w->cmdSelect->click();
    });
    QVERIFY(cs.SearchListing(key, kind));
    QCOMPARE(qui::ModalScript::shownClasses(), QStringList{"frmCodeSearch"});
    QCOMPARE(seen, expectListed);
    // The company name set on the searcher is what the window's hospital label shows.
    QCOMPARE(title, QString("SAINT ANSELM GENERAL HOSPITAL"));
    QVERIFY(!cs.Cancelled());
    // This is the zip-3200 row: picking row 1 must give the second town of that zip, not the
    // first.
    if (record.isEmpty())
        QCOMPARE(recordOf(cs, kind), QString("3200|WEST TOWN, HILL PROVINCE"));
    else
        QCOMPARE(recordOf(cs, kind), record);
}

void TstCodeComponents::listClosedWithoutChoiceIsCancelled_data()
{
    // Each row names one way the list is closed without a choice. All of them must count as
    // cancelled.
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("close box") << "close";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Select on an empty list") << "empty";
}

void TstCodeComponents::listClosedWithoutChoiceIsCancelled()
{
    QFETCH(QString, how);
    clsCodeSearch cs;
    cs.setOtherSectionID("PA");
    // A successful search first fills the exam record, so the end of the test can check that the
    // cancelled search clears it.
    QVERIFY(cs.SearchListing("ABG", 25)); // a record from before
    qui::ModalScript::once<frmCodeSearch>([how](frmCodeSearch* w) {
        if (how == "cancel") {
            w->cmdCancel->click();
        } else if (how == "close") {
            w->close();
        } else if (how == "esc") {
            QTest::keyClick(w->grdList, Qt::Key_Escape);
        } else {
            // The "empty" case shows that an empty list cannot be chosen from. Select is disabled,
            // and calling its click slot or pressing Return on the grid both leave the window
            // open, so only closing it ends the search.
            QTest::keyClicks(w->txtSearch, "ZZ"); // narrows the list to nothing
            QCOMPARE(w->grdList->rowCountData(), 0);
            QVERIFY(!w->cmdSelect->isEnabled());
            w->cmdSelect_Click();
            QTest::keyClick(w->grdList, Qt::Key_Return);
            QVERIFY(w->isVisible());
            w->close();
        }
    });
    // An empty key shows the list. Closing it without a choice returns false with Cancelled set.
    QVERIFY(!cs.SearchListing("", 25));
    QVERIFY(cs.Cancelled());
    QCOMPARE(cs.QELExamRecord().ResultCode, QString()); // nothing stale after False
}

void TstCodeComponents::nothingMatchedIsNotCancelled_data()
{
    // When nothing matches, the search returns false but Cancelled stays false and no window is
    // shown. Callers can tell this apart from the user closing the list.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("unknown exam") << 25 << "PA"
                                  << "ZZZ";
    // Exam codes are limited to the section: LABX belongs to LB, not PA.
    QTest::newRow("exam of another section") << 25 << "PA"
                                             << "LABX";
    QTest::newRow("equipment code asked as oxygen") << 21 << "OX"
                                                    << "EQ001";
    // A prefix does not reach an inactive exam, although the exact code IPPB does.
    QTest::newRow("inactive exam is no candidate") << 25 << "PA"
                                                   << "IPP";
    // The key is compared literally, so % and _ are ordinary characters, not SQL wildcards.
    QTest::newRow("wildcard typed is a character") << 1 << ""
                                                   << "%";
    QTest::newRow("underscore typed is a character") << 1 << ""
                                                     << "SANT_";
    // A quoted key must match nothing and must not widen the query.
    QTest::newRow("injection text") << 1 << ""
                                    << "' OR 1=1 --";
    // Section PA has no other-revenue items. Even an empty key, which would otherwise list the
    // whole section, finds nothing and shows no window.
    QTest::newRow("section without items, empty key") << 21 << "PA"
                                                      << "";
}

void TstCodeComponents::nothingMatchedIsNotCancelled()
{
    QFETCH(int, kind);
    QFETCH(QString, section);
    QFETCH(QString, key);
    clsCodeSearch cs;
    cs.setOtherSectionID(section);
    QVERIFY(!cs.SearchListing(key, kind));
    QVERIFY(!cs.Cancelled());
    QVERIFY(qui::ModalScript::shownClasses().isEmpty());
}

void TstCodeComponents::settingsAndRecordsKeepTheirState()
{
    clsCodeSearch cs;
    cs.setOtherSectionID("EQ");
    QVERIFY(cs.SearchListing("1001", clsCodeSearch::Doctors)); // kind 1 does not use the section
    QVERIFY(cs.SearchListing("EQ001", clsCodeSearch::OtherRevenues));
    QCOMPARE(cs.OtherSectionID(), QString("EQ"));
    // OX001 belongs to section OX, so the search fails while the setting is still EQ.
    QVERIFY(!cs.SearchListing("OX001", clsCodeSearch::OtherRevenues)); // still EQ
    // Each kind keeps its own record, so the failed item search leaves the doctor record alone.
    QCOMPARE(cs.DoctorRecord().ResultCode, QString("1001")); // other kinds keep theirs

    // Cancels the next pick list, which this empty dosage key brings up.
    scriptPick<frmCodeSearch>(nullptr, QString());
    QVERIFY(!cs.SearchListing("", clsCodeSearch::Dosages));
    QVERIFY(cs.Cancelled());
    // Cancelled is reset by each new call, so the settled TID search clears the earlier cancel.
    QVERIFY(cs.SearchListing("TID", clsCodeSearch::Dosages)); // the next call starts afresh
    QVERIFY(!cs.Cancelled());

    // The section an item search used is not carried over to the department's exams.
    QVERIFY(cs.SearchListing("ABG", clsCodeSearch::QelExams));
    QCOMPARE(cs.QELExamRecord().QelExam, QString("ARTERIAL BLOOD GAS ANALYSIS"));
    QCOMPARE(cs.OtherSectionID(), QString("EQ")); // the setting itself stays as set

    // Initialize_Classes clears the stored records but keeps the OtherSectionID setting.
    cs.Initialize_Classes();
    QCOMPARE(cs.DoctorRecord().ResultCode, QString());
    QCOMPARE(cs.OtherSectionID(), QString("EQ"));
}

// Together the rows give the rule. A section that was set and then used by a kind-21 item search
// does not filter later exam searches. An exam search keeps the section it last used, and a
// section set after the last item search does count. With none of these, every section is
// searched.
void TstCodeComponents::examSearchAfterItemSearch_data()
{
    // Set-ups and searches before the exam search; the exam search's key; the exam found ("" none).
    QTest::addColumn<QStringList>("before"); // "set:XX" sets OtherSectionID, "21:KEY", "25:KEY" search
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("found");
    QTest::newRow("equipment line, then an exam") << QStringList{"set:PA", "25:PEF", "set:EQ", "21:EQ001"} << "ABG"
                                                  << "ABG";
    QTest::newRow("oxygen line, then an exam") << QStringList{"set:PA", "25:PEF", "set:OX", "21:OX001"} << "MV"
                                               << "MV";
    QTest::newRow("only an item search before") << QStringList{"set:EQ", "21:EQ001"} << "ABG"
                                                << "ABG";
    // PA was used by the earlier exam search, so LABX from LB stays out of reach after the EQ item
    // search.
    QTest::newRow("the department's section still holds") << QStringList{"set:PA", "25:PEF", "set:EQ", "21:EQ001"} << "LABX"
                                                          << "";
    QTest::newRow("a section set for the exam search counts") << QStringList{"set:EQ", "21:EQ001", "set:LB"} << "LABX"
                                                              << "LABX";
    // Two item searches in different sections still leave the PA filter of the ABG search in
    // force.
    QTest::newRow("an item search between keeps it")
        << QStringList{"set:PA", "25:ABG", "set:OX", "21:OX001", "set:EQ", "21:EQ002"} << "LABX"
        << "";
}

void TstCodeComponents::examSearchAfterItemSearch()
{
    QFETCH(QStringList, before);
    QFETCH(QString, key);
    QFETCH(QString, found);
    clsCodeSearch cs;
    for (const QString& step : before) {
        // A step is split at its first colon: "set" changes the section, anything else is a kind
        // number searched with the rest as key.
        const QString what = step.section(':', 0, 0);
        const QString arg = step.section(':', 1);
        if (what == "set")
            cs.setOtherSectionID(arg);
        else
            QVERIFY2(cs.SearchListing(arg, what.toInt()), qPrintable(step));
    }
    // The return value must be true exactly when an exam is expected. The record code must then
    // equal it, or be empty after a failure.
    QCOMPARE(cs.SearchListing(key, clsCodeSearch::QelExams), !found.isEmpty());
    QCOMPARE(cs.QELExamRecord().ResultCode, found);
    QVERIFY(qui::ModalScript::shownClasses().isEmpty());
}

void TstCodeComponents::searchModeOffAlwaysShowsTheList()
{
    clsCodeSearch cs;
    // With search mode off, even an exact code opens the list. Here ABG also lists ABGE, which has
    // the same prefix.
    cs.setSearchMode(false);
    cs.setOtherSectionID("PA");
    QStringList seen;
    scriptPick<frmCodeSearch>(&seen, "ABG");
    QVERIFY(cs.SearchListing("ABG", 25));
    QCOMPARE(seen, (QStringList{"ABG", "ABGE"}));
    QCOMPARE(cs.QELExamRecord().QelExam, QString("ARTERIAL BLOOD GAS ANALYSIS"));
    // When the key matches nothing, no window opens, so the count of shown windows stays at one.
    QVERIFY(!cs.SearchListing("ZZZ", 25)); // nothing to list: no window
    QCOMPARE(qui::ModalScript::shownClasses().size(), 1);
}

void TstCodeComponents::itemSearchCarriesItsFixedRateFlag()
{
    clsCodeSearch cs;
    cs.setOtherSectionID("PA");
    QVERIFY(cs.SearchListing("ABG", 25));
    // ABG's fixture row has FixRate 'Y', Formtype 'A', RateC 2220 and Outpatient 1800.
    QCOMPARE(cs.QELExamRecord().Fixrate, QString("Y"));
    QCOMPARE(cs.QELExamRecord().Formtype, QString("A"));
    // rate takes the rate letter without regard to case. A letter with no rate, such as Z, gives 0
    // instead of failing.
    QCOMPARE(cs.QELExamRecord().rate("c"), 2220.0);
    QCOMPARE(cs.QELExamRecord().rate("Z"), 0.0);
    QCOMPARE(cs.QELExamRecord().Outpatient, 1800.0);
    cs.setOtherSectionID("EQ");
    // The other-revenue search sets Fixrate on the exam record to EQ002's 'N', while that record's
    // ResultCode still reads ABG.
    QVERIFY(cs.SearchListing("EQ002", 21));
    QCOMPARE(cs.OtherRevenueRecord().RateB, 3080.0);
    QCOMPARE(cs.OtherRevenueRecord().RateI, 0.0); // no value: 0, never a failure
    QCOMPARE(cs.QELExamRecord().Fixrate, QString("N"));
    QCOMPARE(cs.QELExamRecord().ResultCode, QString("ABG"));
}

void TstCodeComponents::unknownKindIsRefused()
{
    clsCodeSearch cs;
    // Kind 7 is not one of the listed kinds, so SearchListing throws std::invalid_argument instead
    // of returning false.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, cs.SearchListing("X", 7));
}

// ---------------------------------------------------------------------------------------------
// Drug component
// ---------------------------------------------------------------------------------------------

void TstCodeComponents::searchDrugByLocationAndStatus_data()
{
    // Each row gives an item code, a location (empty means any), and the expected found, Status
    // and SellingPriceIn. A failed search must report inactive false and price 0.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("inactive");
    QTest::addColumn<double>("priceIn");
    QTest::newRow("medicine at the pharmacy") << "100101"
                                              << "20" << true << false << 28.0;
    QTest::newRow("any location") << "100105"
                                  << "" << true << false << 95.0;
    // 100105 is only stocked at location 21, so location 20 does not find it.
    QTest::newRow("item at another location") << "100105"
                                              << "20" << false << false << 0.0;
    QTest::newRow("supply at central supply") << "200201"
                                              << "21" << true << false << 85.0;
    QTest::newRow("supply not kept at the pharmacy") << "200201"
                                                     << "20" << false << false << 0.0;
    // 200216 has stock rows at both locations; asking for 20 finds it.
    QTest::newRow("kept at both") << "200216"
                                  << "20" << true << false << 450.0;
    // An inactive item is still found, and Status() reports it as inactive.
    QTest::newRow("inactive item is found, with Status") << "100112"
                                                         << "20" << true << true << 260.0;
    // Both the code and the location are trimmed. The DrugCode check later compares against the
    // trimmed code.
    QTest::newRow("blanks around the code") << " 100101 "
                                            << " 20 " << true << false << 28.0;
    QTest::newRow("unknown code") << "999999"
                                  << "" << false << false << 0.0;
    // 9001 is a generic code, not an item code, so no item is found.
    QTest::newRow("a generic's code is no item") << "9001"
                                                 << "" << false << false << 0.0;
    QTest::newRow("empty code") << ""
                                << "20" << false << false << 0.0;
}

void TstCodeComponents::searchDrugByLocationAndStatus()
{
    QFETCH(QString, code);
    QFETCH(QString, location);
    QFETCH(bool, found);
    QFETCH(bool, inactive);
    QFETCH(double, priceIn);
    clsDrug drug;
    // InitConnect must succeed against the fixture database before the search.
    QVERIFY(drug.InitConnect(&db()));
    QCOMPARE(drug.Drug().SearchDrug(code, location), found);
    QCOMPARE(drug.Drug().Status(), inactive);
    QCOMPARE(drug.Drug().Invent().SellingPriceIn(), priceIn);
    if (found)
        QCOMPARE(drug.Drug().DrugCode(), code.trimmed());
}

void TstCodeComponents::failedSearchLeavesNoStaleItem()
{
    clsDrug drug;
    // 100112 is inactive and stocked only at 20, so Status() is true after this search.
    QVERIFY(drug.Drug().SearchDrug("100112"));
    QVERIFY(drug.Drug().Status());
    // The failed search at 21 must clear the name, Status and prices left by the previous hit, not
    // keep them.
    QVERIFY(!drug.Drug().SearchDrug("100112", "21"));
    QCOMPARE(drug.Drug().DrugName(), QString());
    QVERIFY(!drug.Drug().Status());
    QCOMPARE(drug.Drug().Invent().SellingPriceOut(), 0.0);
}

void TstCodeComponents::genericSearch_data()
{
    // A generic search with a location succeeds only if one of the generic's items is stocked
    // there. 9003's only item is at 21, and 9099 has no items at all.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("result");
    QTest::newRow("generic") << "9001"
                             << ""
                             << "SALBUTAMOL(BRONCHODILATOR)";
    QTest::newRow("generic stocked at the location") << "9001"
                                                     << "20"
                                                     << "SALBUTAMOL(BRONCHODILATOR)";
    QTest::newRow("generic not stocked there") << "9003"
                                               << "20"
                                               << "";
    QTest::newRow("generic without items at a location") << "9099"
                                                         << "21"
                                                         << "";
    QTest::newRow("an item's code is no generic") << "100101"
                                                  << ""
                                                  << "";
}

void TstCodeComponents::genericSearch()
{
    QFETCH(QString, code);
    QFETCH(QString, location);
    QFETCH(QString, result);
    clsDrug drug;
    const bool found = drug.Drug().generic().Search(code, location);
    QCOMPARE(found, !result.isEmpty());
    // On success the name is compared as "name(classification)". On failure GenericName itself
    // must be empty.
    QCOMPARE(found ? drug.Drug().generic().GenericName() + "(" + drug.Drug().generic().ClassificationName() + ")"
                   : drug.Drug().generic().GenericName(),
             result);
}

void TstCodeComponents::stockCardMovementUsesTheServerTimeOfItsSave()
{
    // An injected clock stands in for the server time. Each save reads it, and the clock is moved
    // an hour between the two posts.
    QDateTime clock(QDate(2026, 3, 12), QTime(9, 15, 0));
    db().setClock([&clock] { return clock; });
    const QString startupStamp = qdt::stockStamp(QDateTime(QDate(2026, 3, 12), QTime(7, 0)));
    clsDrug drug;
    QVERIFY(drug.InitConnect(&db()));
    auto post = [&](double qty, double amount) {
        // The arguments are positional. The checks below show that they land in HospNum, IdNum,
        // ItemID, StatedDate, RefNum, Quantity, Amount, UserID, Dosage, LocationID, RoomID,
        // RevenueID and InventoryCode. TransType defaults to "O" when not passed.
        return drug.Drug().AppendStockCard("H001", "A100", "100101", startupStamp, "C12PA", qty, 0, amount, "E01", "PRN", "",
                                           "20", "", "301", 0, "PH", "PH", "");
    };
    QVERIFY(post(4, 112));
    clock = clock.addSecs(3600);
    QVERIFY(post(-4, -112)); // the reversal of a cancelled line

    const qdb::RecordSet rs = db().query("SELECT TransDate, StatedDate, HospNum, IdNum, ItemID, RefNum, Quantity, Amount,"
                                         " UserID, Dosage, LocationID, RoomID, RevenueID, InventoryCode, TransType,"
                                         " BalanceAfter, LotNo FROM INVENTORY..tbInvStockCard ORDER BY StockCardID");
    QCOMPARE(rs.rowCount(), 2);
    // TransDate is the clock's reading at each save, not the startup stamp passed in. The second
    // row is exactly one hour after the first.
    QCOMPARE(rs.text(0, "TransDate"), QString("2026-03-12 09:15:00"));
    QCOMPARE(rs.text(1, "TransDate"), QString("2026-03-12 10:15:00"));
    QCOMPARE(rs.text(0, "StatedDate"), startupStamp);
    // Columns 2 to 14 of the first row, from HospNum through TransType, in the SELECT's order.
    QCOMPARE(rs.row(0).mid(2, 13),
             (QVariantList{"H001", "A100", "100101", "C12PA", 4.0, 112.0, "E01", "PRN", "20", "301", "PH", "PH", "O"}));
    // A positive quantity draws stock down: 100 on hand − 4 = 96. The reversal then gives 96 −
    // (−4) = 100.
    QCOMPARE(rs.value(0, "BalanceAfter").toDouble(), 96.0);
    QCOMPARE(rs.value(1, "BalanceAfter").toDouble(), 100.0);
    // The empty lot argument is stored as NULL, not as an empty string.
    QVERIFY(rs.value(0, "LotNo").isNull());
    // After the post and its reversal, OnHand at the pharmacy is back to the fixture's 100.
    QCOMPARE(db().scalar("SELECT OnHand FROM INVENTORY..tbInvent WHERE ItemID = '100101' AND LocationID = '20'").toDouble(),
             100.0);
}

void TstCodeComponents::stockCardRefusalWritesNothing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("type");
    QTest::newRow("item not on file") << "555555" << 1.0 << "O";
    // A NaN or infinite quantity is refused, along with an unknown item and an unknown movement
    // type.
    QTest::newRow("quantity not a number") << "100101" << std::numeric_limits<double>::quiet_NaN() << "O";
    QTest::newRow("infinite quantity") << "100101" << std::numeric_limits<double>::infinity() << "O";
    QTest::newRow("unknown movement type") << "100101" << 1.0 << "X";
}

void TstCodeComponents::stockCardRefusalWritesNothing()
{
    QFETCH(QString, item);
    QFETCH(double, quantity);
    QFETCH(QString, type);
    clsDrug drug;
    // The movement type is the last argument, after three defaulted ones. Each refusal throws
    // qdb::DbError.
    QVERIFY_THROWS_EXCEPTION(qdb::DbError,
                             drug.Drug().AppendStockCard("H001", "A100", item, "", "C1PA", quantity, 0, 10, "E01", "PRN", "",
                                                         "20", "", "", 0, "PH", "PH", "", {}, {}, {}, type));
    // A refusal leaves no stock-card row and does not touch OnHand, so nothing half-written
    // remains.
    QCOMPARE(db().scalar("SELECT count(*) FROM INVENTORY..tbInvStockCard").toInt(), 0);
    QCOMPARE(db().scalar("SELECT OnHand FROM INVENTORY..tbInvent WHERE ItemID = '100101' AND LocationID = '20'").toDouble(),
             100.0);
}

void TstCodeComponents::stockCardFollowsTheCallersTransaction()
{
    clsDrug drug;
    {
        // The Transaction leaves scope without any commit call. The checks after the block require
        // both the stock-card row and the OnHand change to be gone.
        qdb::Transaction tx(db());
        drug.Drug().AppendStockCard("H001", "A100", "200201", "", "C1PA", 2, 0, 170, "E01", "PRN", "", "21", "", "", 0, "CS",
                                    "CS", "");
        // the caller's save fails later: nothing of the movement stays
    }
    QCOMPARE(db().scalar("SELECT count(*) FROM INVENTORY..tbInvStockCard").toInt(), 0);
    QCOMPARE(db().scalar("SELECT OnHand FROM INVENTORY..tbInvent WHERE ItemID = '200201'").toDouble(), 40.0);

    // An item kept nowhere at the location: the movement is written, no stock row is made up.
    QVERIFY(drug.Drug().AppendStockCard("H001", "A100", "200201", "", "C2PA", 1, 0, 85, "E01", "PRN", "", "20", "", "", 0, "CS",
                                        "CS", ""));
    // No tbInvent row is created. 200201 still has only its location-21 row, and BalanceAfter is
    // NULL because no balance exists.
    QCOMPARE(db().scalar("SELECT count(*) FROM INVENTORY..tbInvent WHERE ItemID = '200201'").toInt(), 1);
    QVERIFY(db().scalar("SELECT BalanceAfter FROM INVENTORY..tbInvStockCard").isNull());
}

void TstCodeComponents::connectFailsWithoutStockTables()
{
    QTemporaryDir dir;
    // A database file in a temporary directory holds none of the stock tables.
    qdb::Database bare(dir.path() + "/bare.db");
    qdb::Database* before = qdb::Database::current();
    // The current database is cleared so both connects can only see bare. It is restored before
    // any QVERIFY, because a failing QVERIFY returns from the test and would otherwise leave it
    // null.
    qdb::Database::setCurrent(nullptr);
    clsDrug drug;
    clsListdrugs list;
    const bool drugOk = drug.InitConnect(&bare);
    const bool listOk = list.InitConnection(&bare);
    qdb::Database::setCurrent(before);
    QVERIFY(!drugOk);
    QVERIFY(!listOk);
    // The same objects still connect after a failed InitConnect, so a failure leaves them
    // reusable.
    QVERIFY(drug.InitConnect(&db()));
    QVERIFY(list.InitConnection(&db()));
}

// ---------------------------------------------------------------------------------------------
// Drug list
// ---------------------------------------------------------------------------------------------

void TstCodeComponents::drugListContents_data()
{
    // flag true lists active items only. drugsOnly keeps only medicines (type PH). An empty
    // location means every location. The generic list shows each generic's code followed by its
    // items.
    QTest::addColumn<bool>("byGeneric");
    QTest::addColumn<bool>("drugsOnly");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("codes");
    // At the pharmacy the inactive 100112 is left out, and 200216 is in because it is also stocked
    // at 20.
    QTest::newRow("items of the pharmacy, active") << false << false << "" << true << "20" << QStringList{"100101", "200216"};
    QTest::newRow("inactive too") << false << false << "SAL" << false << "20" << QStringList{"100101", "100112"};
    QTest::newRow("central supply") << false << false << "" << true << "21" << QStringList{"100105", "200201", "200216"};
    // Medicines only at location 21 leaves out the supplies 200201 and 200216.
    QTest::newRow("medicines only") << false << true << "" << true << "21" << QStringList{"100105"};
    QTest::newRow("every location") << false << false << "NEB" << true << "" << QStringList{"200201"};
    // Searching by generic name gives row 9001 and then its active item 100101. The inactive
    // 100112 is left out because flag is true.
    QTest::newRow("by generic name") << true << false << "SAL" << true << "" << QStringList{"9001", "100101"};
    // Budesonide's only item is at 21, so at 20 neither the generic nor the item is listed.
    QTest::newRow("generic at a location without its items") << true << false << "BUD" << true << "20" << QStringList{};
    QTest::newRow("generic name finds its items") << true << false << "BUDES" << true << "21" << QStringList{"9003", "100105"};
    // A typed percent sign is matched as a literal character and matches no name.
    QTest::newRow("typed percent is literal") << false << false << "%" << true << "" << QStringList{};
}

void TstCodeComponents::drugListContents()
{
    QFETCH(bool, byGeneric);
    QFETCH(bool, drugsOnly);
    QFETCH(QString, search);
    QFETCH(bool, flag);
    QFETCH(QString, location);
    QFETCH(QStringList, codes);
    std::unique_ptr<clsDrugList> list;
    if (byGeneric)
        list = std::make_unique<clsListGeneric>();
    else
        list = std::make_unique<clsListdrugs>();
    // generic() tells the generic list apart from the item list behind the same clsDrugList
    // pointer.
    QCOMPARE(list->generic(), byGeneric);
    QVERIFY(list->InitConnection(&db()));
    list->setListTitle("List Of Medicines");
    list->setDrugsORCSR(drugsOnly);
    QStringList seen;
    QString title;
    qui::ModalScript::once<frmDrugList>([&](frmDrugList* w) {
        seen = listed(w);
        title = w->windowTitle();
        w->cmdCancel->click();
    });
    // The handler cancels, so ShowList returns an empty string. The title comes from setListTitle.
    QCOMPARE(list->ShowList(search, flag, location), QString());
    QCOMPARE(seen, codes);
    QCOMPARE(title, QString("List Of Medicines"));
}

void TstCodeComponents::drugListReturnsChoiceOrEmpty()
{
    clsListdrugs list;
    QLineEdit editor;
    editor.setText("SPACER");
    scriptPick<frmDrugList>(nullptr, "200216");
    // The editor's text SPACER is the search. The return value is the chosen item code, and the
    // editor itself is not changed.
    QCOMPARE(list.ShowList(&editor, "20"), QString("200216")); // two values: the box and a location
    QCOMPARE(editor.text(), QString("SPACER"));

    // Narrowing the list by typing, then Enter on the row.
    qui::ModalScript::once<frmDrugList>([](frmDrugList* w) {
        // The initial search X is cleared and NEB is typed. The list narrows as keys arrive,
        // leaving only 200201.
        w->txtSearch->clear();
        QTest::keyClicks(w->txtSearch, "NEB");
        QCOMPARE(listed(w), QStringList{"200201"});
        // Return in the search box moves focus into the list, and Return on the grid makes the
        // choice.
        QTest::keyClick(w->txtSearch, Qt::Key_Return); // into the list
        QTest::keyClick(w->grdList, Qt::Key_Return); // chooses
    });
    QCOMPARE(list.ShowList("X", false), QString("200201"));

    scriptPick<frmDrugList>(nullptr, QString());
    // Closing without a choice returns an empty string and shows no message box.
    QCOMPARE(list.ShowList("SAL", true, "20"), QString()); // closed without a choice
    QVERIFY(qui::MsgScript::shown().isEmpty());
}

void TstCodeComponents::demoHospitalHasTheDepartmentsCodes()
{
    // Replaces the fixture with a TestDb built with true. The checks then need the codes the
    // departments use, including items 10101 and 20201.
    m_t = std::make_unique<TestDb>(true);
    clsCodeSearch cs;
    cs.setOtherSectionID("PA");
    QVERIFY(cs.SearchListing("ABG", 25));
    QCOMPARE(cs.QELExamRecord().Formtype, QString("A"));
    QVERIFY(cs.SearchListing("PEF", 25));
    QCOMPARE(cs.QELExamRecord().Formtype, QString("B"));
    cs.setOtherSectionID("OX");
    QVERIFY(cs.SearchListing("OX001", 21));
    QVERIFY(cs.SearchListing("TID", 16));
    QVERIFY(cs.SearchListing("5", 13));
    QCOMPARE(cs.CivilStatusRecord().CivilStatus, QString("Divorced"));
    QVERIFY(cs.SearchListing("3100", 0));
    clsDrug drug;
    QVERIFY(drug.InitConnect(&db()));
    QVERIFY(drug.Drug().SearchDrug("10101", "20"));
    QVERIFY(drug.Drug().SearchDrug("20201", "21"));
    // A revenue code active for PA must map stock-card revenue CS back to itself.
    QCOMPARE(db().scalar("SELECT RevenueID FROM build_file..tbcorevenuecode WHERE paactive = 'Y' AND stockcardrevenueid = 'CS'")
                 .toString(),
             QString("CS"));

    // Only when the screenshots variable is set, the exam list and the generic list are each
    // opened, grabbed to PNG files in that directory, and cancelled.
    if (!qEnvironmentVariableIsEmpty("QUELLORA_SCREENSHOTS")) {
        const QString dir = qEnvironmentVariable("QUELLORA_SCREENSHOTS");
        cs.setCompanyName("SAINT ANSELM GENERAL HOSPITAL");
        cs.setOtherSectionID("PA");
        qui::ModalScript::once<frmCodeSearch>([dir](frmCodeSearch* w) {
            w->grab().save(dir + "/frmCodeSearch.png");
            w->cmdCancel->click();
        });
        cs.SearchListing("", 25);
        clsListGeneric list;
        list.setListTitle("List Of Medicines");
        qui::ModalScript::once<frmDrugList>([dir](frmDrugList* w) {
            w->grab().save(dir + "/frmDrugList.png");
            w->cmdCancel->click();
        });
        list.ShowList("", true, "20");
    }
}

// QTEST_MAIN creates the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstCodeComponents)
#include "tst_codecomponents.moc"
