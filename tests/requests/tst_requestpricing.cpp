// The request windows' surcharges, holiday rate, marquee and mark-up fee, driven as the grid and the
// boxes drive them, in both windows.
#include "core/ActivityTrail.h"
#include "core/DoctorCode.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/PickList.h"
#include "platform/db/Database.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "requests/frmRequestEntry.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace modGlobals;

// Drives both request windows through scripted modal opens. Each test sets lines in grdInput by
// column (1 department, 2 code, 4 type, 5 Price, 6 Quantity, 7 Amount, 12 location, 13 base
// price), triggers one pricing path, and compares the cells, the gross total and the recorded
// messages.
class TstRequestPricing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Message boxes go through MsgScript from here on, so the tests can read their texts and
        // titles through MsgScript::texts() and shown(), and init() clears them.
        qui::MsgScript::enable();
        // The test database lives for the whole case. cleanupTestCase() releases it last, after
        // the windows and globals that may still reach it.
        m_t = std::make_unique<TestDb>(true);
        gobjPatientSearch.reset(new clsPatientSearch);
        // The employee code is the one ActivityTrail::OpenSession receives in init() for every
        // test.
        gstrEmployeeCode = "1002";
        auto& d = m_t->db();
        d.exec("INSERT INTO BUILD_FILE..tbCoCompany(AccountNum, Company) VALUES ('PK1', 'PERSONAL')");
        // Room PR-B has room class B, which gives the in-patient exam prices in lookupExam their
        // class B rate, for example SPIRO at 1,760 instead of 1,600.
        d.exec("INSERT INTO BUILD_FILE..tbCoRoom(RoomID, RoomClassID, StationID) VALUES ('PR-B', 'B', 'W1')");
        d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) VALUES "
               "('PH1', 'REYES', 'ANA', 'CRUZ', 'F', '1990-03-15')");
        // PE1 is the in-patient that open("I") loads. Its hospital number PH1 is the first
        // argument the daily-charges procedure records.
        d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum, AccountNum1) VALUES "
               "('PE1', 'PH1', '2026-01-02 08:00:00', 'PR-B', 'PK1', 'PK1')");
        // PE5B is the out-patient that open("O") loads. supplyItem temporarily points its
        // AccountNum at PH1 and then restores it to PK1.
        d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, AccountNum) VALUES "
               "('PE5B', 'PH1', '2026-02-01 09:00:00', 'PK1')");
        // The mark-up choices (key, percentage, description) with a row of no usable percentage.
        d.exec("CREATE TABLE IF NOT EXISTS BUILD_FILE..tbcoMarkup(MarkupID TEXT, Percentage TEXT, Description TEXT)");
        // Clearing the table first keeps the four rows below the only choices, even if the table
        // survived an earlier run. markup counts exactly 4 rows in grdMarkup.
        d.exec("DELETE FROM BUILD_FILE..tbcoMarkup");
        // M3 and M4 are the two rows a pick must ignore: a percentage that is not a number, and
        // 1001, which is above 1,000 %. The markup test clicks rows 2 and 3 and expects no change.
        d.exec("INSERT INTO BUILD_FILE..tbcoMarkup VALUES ('M1', '10', 'TEN'), ('M2', '20', 'TWENTY'), "
               "('M3', 'abc', 'BAD'), ('M4', '1001', 'TOO MUCH')");
        // The request openers must be registered before open() can show frmRequest or
        // frmOutRequest by name.
        requests::registerOpeners();
        gobjCodeSearch.reset(new clsCodeSearch);
        gobjDrug.reset(new clsDrug);
        gobjDrugList.reset(new clsListdrugs);
        // Company prices: the nebulizer kit has one at the supply room.
        qdb::ProcedureRegistry::add("INVENTORY..sp_Get_CompanyPrice", [](qdb::Database&, const QStringList& a) {
            // Only item 20201 at location 21 has a company price. Shown at two decimals, 70.125
            // becomes the "70.13" the VOKA row of supplyItem expects. Every other pair gets an
            // empty record set.
            if (a == QStringList{"20201", "21"})
                return qdb::RecordSet({"CompanyPrice"}, {{70.125}});
            // An empty record set means no company row. supplyItem's "VOKA company without a row"
            // (item 20203) expects the ordinary selling price of 45.00 in that case.
            return qdb::RecordSet({"CompanyPrice"}, {});
        });
        // The revenue ID is set once for the whole case and is not reset in cleanup().
        gstrRevenueID = QStringLiteral("PA");
        // Earlier charges of the day: SPIRO and EQ002 were charged to every patient today.
        qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_Pulmo_SearchDailyCharges", [this](qdb::Database&, const QStringList& a) {
            // Each call is recorded as its arguments joined with '|'. lookupExam asserts exactly
            // one call per lookup, as "PH1|" followed by the upper-cased key.
            m_dailyAsked << a.join(QLatin1Char('|'));
            // The second argument is the item key. Only SPIRO and EQ002 return a remark, so only
            // those lookups should show the daily warning.
            if (a.value(1) != QLatin1String("SPIRO") && a.value(1) != QLatin1String("EQ002"))
                return qdb::RecordSet({"Remarks"}, {});
            return qdb::RecordSet({"Remarks"}, {{QStringLiteral("Charged today at 08:00, ref 1")}});
        });
    }
    void cleanupTestCase()
    {
        // Windows are reset before the openers are cleared and the globals released, so no window
        // outlives what it was opened with.
        qui::resetWindows();
        openers::clear();
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    void init()
    {
        qui::MsgScript::reset();
        qui::ModalScript::reset();
        // Each test opens a new activity-trail session. The date text is fixed, so the log does
        // not depend on the clock.
        glngLogSequence = ActivityTrail::OpenSession(m_t->db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
        // Both mark-up flags are on by default. boxesDoNothingWithoutTheSetting turns gblnIsMarkup
        // off to show the Stat and Holiday boxes then leave the grid alone.
        gblnIsMarkup = true;
        gblnAllowMarkup = true;
        // A 10 % holiday rate with the two-letter greeting "AB" gives the holidayRate marquee its
        // short, countable sequence of steps.
        gdblHolidayRate = 10;
        gstrHolidayGreeting = QStringLiteral("AB");
    }
    void cleanup()
    {
        qui::resetWindows();
        // These globals are reset after every test so a data row of one test, such as lookupExam's
        // holiday flag or supplyItem's client name, cannot change the next.
        gblnIsMarkup = gblnAllowMarkup = false;
        gblnHolidayToday = false;
        gstrClientName.clear();
        m_dailyAsked.clear();
        gdblHolidayRate = 0;
        gstrHolidayGreeting.clear();
    }

    // Each pricing test with a _data twin runs once per window: "I" opens frmRequest for PE1 and
    // "O" opens frmOutRequest for PE5B.
    void surchargeBoxes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("frmRequest") << "I";
        QTest::newRow("frmOutRequest") << "O";
    }
    // Price 100, Quantity 2: Stat 260.00, Holiday too 300.00, un-Stat 260.00 ROUTINE, un-Holiday 200.00.
    void surchargeBoxes()
    {
        QFETCH(QString, kind);
        QVERIFY(open(kind, [](RequestEntryWindow* w) {
            // Price 100 times Quantity 2 gives the base amount of 200 that each surcharge step
            // below is measured against.
            setLine(w, 1, "PA", "100.00", "2", "200.00");
            setLine(w, 2, "RU", "", "1", "75.00"); // an amount typed on a revenue without items
            struct Step {
                QCheckBox* box;
                bool on;
                const char* amount;
                const char* type;
                const char* gross;
            } steps[] = {{w->chkStat, true, "260.00", "STAT", "335.00"},
                         {w->chkHoliday, true, "300.00", "STAT", "375.00"},
                         {w->chkStat, false, "260.00", "ROUTINE", "335.00"},
                         {w->chkHoliday, false, "200.00", "ROUTINE", "275.00"}};
            // The steps run in order and each starts from the previous state. The third step
            // therefore has Holiday still on, which is why its amount stays 260 while the type
            // falls back to ROUTINE.
            for (const Step& st : steps) {
                st.box->setChecked(st.on);
                QCOMPARE(w->grdInput->CellText(1, 7), QString::fromLatin1(st.amount));
                QCOMPARE(w->grdInput->CellText(1, 4), QString::fromLatin1(st.type));
                QCOMPARE(w->grdInput->CellText(2, 7), QStringLiteral("75.00"));
                QCOMPARE(w->txtGross->text(), QString::fromLatin1(st.gross));
            }
            // The tick with a box checked undoes a typed amount; with none it changes nothing.
            w->chkStat->setChecked(true);
            // A typed 999.00 is overwritten by the next Timer1 tick, which recomputes the line
            // from Price and Quantity while either box is checked.
            w->grdInput->SetCellText(1, 7, "999.00");
            w->Timer1_Timer();
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("260.00"));
            w->chkStat->setChecked(false);
            w->grdInput->SetCellText(1, 7, "999.00");
            w->Timer1_Timer();
            // With both boxes off, the tick keeps the typed amount. Repricing happens only while a
            // box is checked.
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("999.00"));
            // No tick while the save runs.
            w->chkHoliday->setChecked(true);
            w->grdInput->SetCellText(1, 7, "999.00");
            // While mblnSaving is set, Timer1_Timer must not touch the grid, so a save never races
            // a repricing. The flag is cleared again before close.
            w->mblnSaving = true;
            w->Timer1_Timer();
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("999.00"));
            w->mblnSaving = false;
            w->close();
        }));
    }

    void boxesDoNothingWithoutTheSetting()
    {
        // With gblnIsMarkup off, checking Stat must change neither the amount (still 200 = 100 ×
        // 2) nor the type cell, even after a tick.
        gblnIsMarkup = false;
        QVERIFY(open("I", [](RequestEntryWindow* w) {
            setLine(w, 1, "PA", "100.00", "2", "200.00");
            w->chkStat->setChecked(true); // as the nurse-request preload sets it
            w->Timer1_Timer();
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("200.00"));
            QCOMPARE(w->grdInput->CellText(1, 4), QString());
            w->close();
        }));
    }

    // 10 % on 200: Price and Amount 220.00, column 13 keeps 200; Stat then 286.00; the marquee runs.
    void holidayRate()
    {
        QVERIFY(open("I", [](RequestEntryWindow* w) {
            setLine(w, 1, "PA", "200.00", "1", "200.00");
            // Column 13 holds the base price. ApplyHolidayRate raises Price and Amount from it,
            // while column 13 itself must keep 200.
            w->grdInput->SetCellText(1, 13, "200.00");
            w->grdInput->SetRow(1);
            // The mark-up panel is made visible first to prove that applying the holiday rate
            // hides it.
            w->pctMarkup->setVisible(true);
            w->ApplyHolidayRate();
            QCOMPARE(w->grdInput->CellText(1, 5), QStringLiteral("220.00"));
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("220.00"));
            QCOMPARE(w->grdInput->CellText(1, 13), QStringLiteral("200.00"));
            // After the rate is applied, the current grid column is 4.
            QCOMPARE(w->grdInput->Col(), 4);
            QVERIFY(!w->pctMarkup->isVisible());
            // Timer2 drives the holiday marquee. Its first step, taken when the rate is applied,
            // leaves the label empty.
            QVERIFY(w->Timer2.isActive());
            QCOMPARE(w->lblHoliday->text(), QString()); // the first step of an opening
            QStringList shown;
            for (int i = 0; i < 4; ++i) {
                w->Timer2_Timer();
                shown << w->lblHoliday->text();
            }
            // With the greeting "AB", the marquee grows one letter per tick and then shrinks: "A",
            // "AB", then "AB", "A".
            QCOMPARE(shown, (QStringList{"A", "AB", "AB", "A"}));
            w->chkStat->setChecked(true);
            // Stat then works on the holiday price: 220 × 1.3 = 286.
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("286.00"));
            w->close();
        }));
    }

    void holidayRateOnAnotherRow()
    {
        QVERIFY(open("O", [](RequestEntryWindow* w) {
            // An EQ (equipment) line gets no holiday rate: its 1,234.50 stays, and the marquee
            // label stays empty.
            setLine(w, 1, "EQ", "1234.50", "1", "1234.50");
            w->grdInput->SetRow(1);
            w->ApplyHolidayRate();
            QCOMPARE(w->grdInput->CellText(1, 5), QStringLiteral("1234.50"));
            // The gross total is shown with a thousands separator, unlike the grid cells.
            QCOMPARE(w->txtGross->text(), QStringLiteral("1,234.50"));
            QCOMPARE(w->lblHoliday->text(), QString());
            w->close();
        }));
    }

    void markup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("frmRequest") << "I";
        QTest::newRow("frmOutRequest") << "O";
    }
    // Price 200 Quantity 3: 10 % gives 660.00 and unchecking 600.00; the MD line keeps its amount.
    void markup()
    {
        QFETCH(QString, kind);
        QVERIFY(open(kind, [](RequestEntryWindow* w) {
            // The mark-up check box is present in both windows, not only the in-patient one.
            QVERIFY(w->chkStatFee->isVisibleTo(w));
            setLine(w, 1, "PA", "200.00", "3", "600.00");
            // An MD (doctor's fee) line has no Price, so a mark-up pick leaves its 500.00
            // unchanged and stores no mark-up key on it.
            setLine(w, 2, "MD", "", "1", "500.00");
            w->chkStatFee->setChecked(true);
            QVERIFY(w->pctMarkup->isVisible());
            // All four tbcoMarkup rows are listed, the two unusable ones included. Only a pick
            // decides whether a row applies.
            QCOMPARE(w->grdMarkup->rowCountData(), 4);
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("600.00")); // nothing until a pick
            w->grdMarkup_Click(2); // "abc": nothing changes
            w->grdMarkup_Click(3); // beyond 1,000 %: nothing changes
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("600.00"));
            QVERIFY(w->pctMarkup->isVisible());
            w->grdMarkup_Click(0);
            // Picking row 0 (10 %) gives 600 × 1.1 = 660 and hides the panel. The gross is 660 +
            // 500 = 1,160.
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("660.00"));
            // The applied percentage is stored as the line's kMarkupKey row value, here "10". The
            // MD line gets none.
            QCOMPARE(w->grdInput->RowValue(1, RequestEntryWindow::kMarkupKey).toString(), QStringLiteral("10"));
            QVERIFY(!w->grdInput->RowValue(2, RequestEntryWindow::kMarkupKey).isValid());
            QCOMPARE(w->grdInput->CellText(2, 7), QStringLiteral("500.00"));
            QCOMPARE(w->txtGross->text(), QStringLiteral("1,160.00"));
            QVERIFY(!w->pctMarkup->isVisible());
            // A typed quantity ends the line's mark-up; a pick sets it again.
            w->grdInput->SetCellText(1, 6, "2");
            w->grdInput->SetCellText(1, 6, "3");
            QVERIFY(!w->grdInput->RowValue(1, RequestEntryWindow::kMarkupKey).isValid());
            w->chkStatFee->setChecked(false);
            // Unchecking the box brings the line back to Price × Quantity, 200 × 3 = 600.
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("600.00"));
            QVERIFY(!w->grdInput->RowValue(1, RequestEntryWindow::kMarkupKey).isValid());
            // The window still holds the last picked percentage in mdblMarkupPct after the box is
            // unchecked.
            QCOMPARE(w->mdblMarkupPct.toString(), QStringLiteral("10")); // survives unchecking
            // A second pick replaces the first; the close button leaves the amounts.
            w->chkStatFee->setChecked(true);
            w->grdMarkup_Click(1);
            // Picking row 1 (20 %) replaces the 10 %: 600 × 1.2 = 720, not 660 × 1.2.
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("720.00"));
            w->chkStatFee->setChecked(false);
            w->chkStatFee->setChecked(true);
            // The panel's close button hides it without a pick, so the amount stays at the 600.00
            // the uncheck restored.
            w->ToolbarButton1_Click();
            QVERIFY(!w->pctMarkup->isVisible());
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("600.00"));
            // A surcharge pass sets the amount afresh and clears the line's mark-up.
            w->grdMarkup_Click(0);
            w->chkStat->setChecked(true);
            // The Stat pass recomputes from Price × Quantity and ignores the picked mark-up: 600 ×
            // 1.3 = 780, not 660 × 1.3.
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("780.00"));
            QVERIFY(!w->grdInput->RowValue(1, RequestEntryWindow::kMarkupKey).isValid());
            w->close();
        }));
    }

    void emptyMarkupTableShowsAnEmptyPanel()
    {
        // The rows are copied to a keep table before the delete, so the other tests still find the
        // four choices once they are copied back at the end.
        m_t->db().exec("CREATE TABLE IF NOT EXISTS BUILD_FILE..tbcoMarkupKeep AS SELECT * FROM BUILD_FILE..tbcoMarkup");
        m_t->db().exec("DELETE FROM BUILD_FILE..tbcoMarkup");
        QVERIFY(open("I", [](RequestEntryWindow* w) {
            w->chkStatFee->setChecked(true);
            QVERIFY(w->pctMarkup->isVisible());
            QCOMPARE(w->grdMarkup->rowCountData(), 0);
            // Clicking row 0 of an empty list must not fail. No line is read or changed.
            w->grdMarkup_Click(0);
            w->close();
        }));
        m_t->db().exec("INSERT INTO BUILD_FILE..tbcoMarkup SELECT * FROM BUILD_FILE..tbcoMarkupKeep");
    }

    void lookupExam_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("holiday");
        // Price and Amount are both expected to equal this value, since each lookup sets Quantity
        // to 1.
        QTest::addColumn<QString>("price"); // Price and Amount
        QTest::addColumn<QString>("base"); // column 13
        QTest::addColumn<QString>("flag");
        // The column that must be locked when the item has a fixed price (flag Y). It is 5 for PA
        // exams and 7 for equipment and oxygen.
        QTest::addColumn<int>("lockedCol");
        QTest::addColumn<bool>("locked");
        // SPIRO 1,600 (class B 1,760, fixed); EQ002 2,800 (class B 3,080, not fixed); OX001 60 (66, fixed).
        QTest::newRow("in: exam by room class B") << "I"
                                                  << "PA"
                                                  << "spiro" << false << "1760.00"
                                                  << "1760.00"
                                                  << "Y" << 5 << true;
        // The out-patient window uses the plain rate, 1,600 for SPIRO, with no room-class rate.
        QTest::newRow("out: exam RateA") << "O"
                                         << "PA"
                                         << "SPIRO" << false << "1600.00"
                                         << "1600.00"
                                         << "Y" << 5 << true;
        // A holiday raises the class B price by the 10 % rate: 1,760 × 1.1 = 1,936. Column 13
        // keeps 1,760.
        QTest::newRow("in: holiday 10 %") << "I"
                                          << "PA"
                                          << "SPIRO" << true << "1936.00"
                                          << "1760.00"
                                          << "Y" << 5 << true;
        QTest::newRow("in: unfixed exam") << "I"
                                          << "PA"
                                          << "MV" << false << "3850.00"
                                          << "3850.00"
                                          << "N" << 5 << false;
        // Equipment gets no holiday rate even on a holiday, so it keeps its class B price of
        // 3,080.
        QTest::newRow("in: equipment, no holiday") << "I"
                                                   << "EQ"
                                                   << "EQ002" << true << "3080.00"
                                                   << "3080.00"
                                                   << "N" << 7 << false;
        QTest::newRow("out: equipment RateA") << "O"
                                              << "EQ"
                                              << "EQ002" << false << "2800.00"
                                              << "2800.00"
                                              << "N" << 7 << false;
        QTest::newRow("in: oxygen fixed") << "I"
                                          << "OX"
                                          << "OX001" << false << "66.00"
                                          << "66.00"
                                          << "Y" << 7 << true;
    }
    void lookupExam()
    {
        QFETCH(QString, kind);
        QFETCH(QString, dept);
        QFETCH(QString, key);
        QFETCH(bool, holiday);
        QFETCH(QString, price);
        QFETCH(QString, base);
        QFETCH(QString, flag);
        QFETCH(int, lockedCol);
        QFETCH(bool, locked);
        // The holiday flag must be set before the window opens, because it decides whether
        // LookupExam adds the holiday rate.
        gblnHolidayToday = holiday;
        QVERIFY(open(kind, [&](RequestEntryWindow* w) {
            w->grdInput->SetCellText(1, 1, dept);
            w->grdInput->SetRow(1);
            w->LookupExam(key);
            QVERIFY(!w->mblnLookupFailed);
            QCOMPARE(w->grdInput->CellText(1, 0), flag);
            QCOMPARE(w->grdInput->CellText(1, 1), dept);
            // A lower-case key such as "spiro" is stored upper-cased in the Code cell.
            QCOMPARE(w->grdInput->CellText(1, 2), key.toUpper());
            QCOMPARE(w->grdInput->CellText(1, 5), price);
            QCOMPARE(w->grdInput->CellText(1, 6), QStringLiteral("1"));
            QCOMPARE(w->grdInput->CellText(1, 7), price);
            QCOMPARE(w->grdInput->CellText(1, 13), base);
            // A fixed-price item (flag Y) locks the cell named by lockedCol. An unfixed one leaves
            // it open for editing.
            QCOMPARE(w->grdInput->IsCellLocked(1, lockedCol), locked);
            QVERIFY(!w->grdInput->CellText(1, 3).isEmpty());
            // The daily warning, once, asked with the hospital number.
            const bool charged = key.toUpper() == QLatin1String("SPIRO") || key == QLatin1String("EQ002");
            QCOMPARE(qui::MsgScript::texts(),
                     charged ? QStringList{QStringLiteral("Charged today at 08:00, ref 1")} : QStringList{});
            // Exactly one daily-charges query is made per lookup, whether or not it returns a
            // remark.
            QCOMPARE(m_dailyAsked, QStringList{QStringLiteral("PH1|") + key.toUpper()});
            QCOMPARE(w->lblHoliday->text().isEmpty(), true); // first marquee step, or cleared
            w->close();
        }));
    }

    void lookupFailures()
    {
        QVERIFY(open("I", [&](RequestEntryWindow* w) {
            setLine(w, 1, "PA", "1760.00", "1", "1760.00");
            w->grdInput->SetCellText(1, 2, "SPIRO");
            // A duplicate writes no cell of its line.
            w->grdInput->SetRows(3);
            w->grdInput->SetCellText(2, 1, "PA");
            w->grdInput->SetRow(2);
            w->LookupExam("SPIRO");
            QVERIFY(w->mblnLookupFailed);
            QCOMPARE(qui::MsgScript::texts(), QStringList{"You have already entered that item code"});
            QCOMPARE(w->grdInput->CellText(2, 2), QString());
            QCOMPARE(w->grdInput->CellText(2, 5), QString());
            QCOMPARE(w->grdInput->Col(), 2);
            // Not found: current column 1.
            qui::MsgScript::reset();
            w->LookupExam("NOSUCHEXAM");
            QVERIFY(w->mblnLookupFailed);
            QCOMPARE(qui::MsgScript::texts(), QStringList{"Item Code does not exist."});
            // An unknown exam code leaves the current column at 1.
            QCOMPARE(w->grdInput->Col(), 1);
            // An unknown equipment item: column 2.
            qui::MsgScript::reset();
            w->grdInput->SetCellText(2, 1, "EQ");
            w->LookupExam("NOSUCHITEM");
            QCOMPARE(qui::MsgScript::texts(), QStringList{"Item Code does not exist."});
            // An unknown equipment code gives the same message but leaves the current column at 2.
            QCOMPARE(w->grdInput->Col(), 2);
            // "Md" opens the doctor list in this window; closing it is a failure, and no tick
            // reprices under it.
            qui::MsgScript::reset();
            w->grdInput->SetCellText(2, 1, "PA");
            // Stat is checked and the amount typed to 5.00, so a repricing tick would be visible
            // if one ran while the doctor list is open.
            w->chkStat->setChecked(true);
            w->grdInput->SetCellText(1, 7, "5.00");
            bool listed = false;
            qui::ModalScript::once("frmCodeSearch", [&](QWidget* list) {
                listed = true;
                // The tick runs while the doctor list is showing. The 5.00 still in place
                // afterwards shows that no repricing happened under the list.
                w->Timer1_Timer();
                static_cast<qcomp::PickListWindow*>(list)->cmdCancel_Click();
            });
            w->LookupExam("Md");
            QVERIFY(listed);
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("5.00"));
            // Closing the list without a pick counts as a lookup failure and shows the doctor-code
            // message.
            QCOMPARE(qui::MsgScript::texts(), QStringList{"Doctor code not exist!"});
            w->chkStat->setChecked(false);
            w->close();
        }));
    }

    void mixedCaseMdIsAnExamKeyOutside()
    {
        QVERIFY(open("O", [&](RequestEntryWindow* w) {
            w->grdInput->SetCellText(1, 1, "PA");
            w->grdInput->SetRow(1);
            // In the out-patient window, "Md" is looked up as an exam code: no doctor list opens
            // and the code is simply not found.
            w->LookupExam("Md");
            QCOMPARE(qui::ModalScript::shownClasses().count("frmCodeSearch"), 0);
            QCOMPARE(qui::MsgScript::texts(), QStringList{"Item Code does not exist."});
            w->close();
        }));
    }

    // A doctor's fee code the search gives no doctor for is told; the Price cell opens all the same.
    void doctorFeeNotFoundStillOpensThePrice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code"); // typed in the Code cell ("": the list opens and is closed)
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("in: list closed") << "I"
                                         << ""
                                         << "Invalid Doctor!"
                                         << "Invalid Code";
        QTest::newRow("in: code 9999") << "I"
                                       << "9999" << "Line 1: the doctor's fee code \"9999\" names no doctor in the list of doctors. Enter a doctor's code from the list." << "Invalid Code";
        QTest::newRow("out: code ABC") << "O"
                                       << "ABC" << "Line 1: the doctor's fee code \"ABC\" names no doctor in the list of doctors. Enter a doctor's code from the list." << "Invalid Code";
    }
    void doctorFeeNotFoundStillOpensThePrice()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QVERIFY(open(kind, [&](RequestEntryWindow* w) {
            w->grdInput->SetCellText(1, 1, "MD");
            w->grdInput->SetCellText(1, 2, code);
            w->grdInput->SetRow(1);
            // Only an empty code opens the search list. The script closes it, and the pending
            // count of 0 below checks that it was used.
            if (code.isEmpty())
                qui::ModalScript::once("frmCodeSearch",
                                       [](QWidget* list) { static_cast<qcomp::PickListWindow*>(list)->cmdCancel_Click(); });
            w->LookupDoctorFee(code);
            QCOMPARE(qui::ModalScript::pending("frmCodeSearch"), 0);
            QCOMPARE(qui::MsgScript::texts(), QStringList{message});
            QCOMPARE(qui::MsgScript::shown().first().title, title);
            // Whether or not a doctor is found, the Price cell (column 5) is left unlocked so a
            // fee can be typed.
            QVERIFY(!w->grdInput->IsCellLocked(1, 5));
            // The typed code stays in its cell after the message.
            QCOMPARE(w->grdInput->CellText(1, 2), code);
            w->close();
        }));
    }

    void supplyItem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("location");
        // When the lookup refuses the item, Price, base price, Code, location and Quantity are all
        // expected empty.
        QTest::addColumn<QString>("price"); // "" when refused
        QTest::addColumn<QString>("message");
        // The same item 20201 at location 21 costs 85.00 in the in-patient window and 98.00 in the
        // out-patient one.
        QTest::newRow("in: selling price in") << "I"
                                              << ""
                                              << "20201"
                                              << "21"
                                              << "85.00"
                                              << "";
        QTest::newRow("out: selling price out") << "O"
                                                << ""
                                                << "20201"
                                                << "21"
                                                << "98.00"
                                                << "";
        QTest::newRow("unknown") << "I"
                                 << ""
                                 << "999999"
                                 << "21"
                                 << ""
                                 << "Item not found on file.";
        // Item 20201 has no stock record at location 20, so it is reported as not on file there.
        QTest::newRow("not stocked there") << "I"
                                           << ""
                                           << "20201"
                                           << "20"
                                           << ""
                                           << "Item not found on file.";
        QTest::newRow("inactive") << "I"
                                  << ""
                                  << "10112"
                                  << "20"
                                  << ""
                                  << "Record is inactive...please reenter...";
        QTest::newRow("VOKA company with a row") << "I"
                                                 << "VOKA"
                                                 << "20201"
                                                 << "21"
                                                 << "70.13"
                                                 << "";
        // The VOKA client with no company row for 20203 falls back to the selling price, 45.00.
        QTest::newRow("VOKA company without a row") << "I"
                                                    << "VOKA"
                                                    << "20203"
                                                    << "21"
                                                    << "45.00"
                                                    << "";
        // With the out-patient's AccountNum set to the hospital number PH1, the company price is
        // not used and the ordinary out-patient price of 98.00 applies.
        QTest::newRow("VOKA own account") << "O"
                                          << "VOKA"
                                          << "20201"
                                          << "21"
                                          << "98.00"
                                          << "";
    }
    void supplyItem()
    {
        QFETCH(QString, kind);
        QFETCH(QString, client);
        QFETCH(QString, code);
        QFETCH(QString, location);
        QFETCH(QString, price);
        QFETCH(QString, message);
        // The client name is cleared again in cleanup(), so only the VOKA rows see it.
        gstrClientName = client;
        // PE1 is charged to the company account PK1; PE5B's registration too, unless told apart.
        if (kind == "O")
            m_t->db().exec("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'PH1' WHERE IdNum = 'PE5B'");
        QVERIFY(open(kind, [&](RequestEntryWindow* w) {
            w->grdInput->SetCellText(1, 1, "CS");
            w->grdInput->SetRow(1);
            const bool ok = w->LookupSupplyItem(code, location);
            // LookupSupplyItem returns true exactly when a price was written, which the data
            // encodes as a non-empty price.
            QCOMPARE(ok, !price.isEmpty());
            QCOMPARE(qui::MsgScript::texts(), message.isEmpty() ? QStringList{} : QStringList{message});
            QCOMPARE(w->grdInput->CellText(1, 5), price);
            // The base price in column 13 is written with the same value as Price, so later
            // surcharges start from it.
            QCOMPARE(w->grdInput->CellText(1, 13), price);
            QCOMPARE(w->grdInput->CellText(1, 2), ok ? code : QString());
            QCOMPARE(w->grdInput->CellText(1, 12), ok ? location : QString());
            QCOMPARE(w->grdInput->CellText(1, 6), ok ? QStringLiteral("1") : QString());
            w->close();
        }));
        m_t->db().exec("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'PK1' WHERE IdNum = 'PE5B'");
    }

    void supplyByNameOpensTheDrugList()
    {
        QVERIFY(open("I", [&](RequestEntryWindow* w) {
            w->grdInput->SetRow(1);
            bool listed = false;
            // The scripted list picks 20203 by key and confirms. LookupSupplyItem then fills the
            // line from that pick.
            qui::ModalScript::once("frmDrugList", [&](QWidget* list) {
                listed = true;
                auto* l = static_cast<qcomp::PickListWindow*>(list);
                QVERIFY(l->selectKey("20203"));
                l->cmdSelect_Click();
            });
            // A text that is not an item code, such as "NASAL", opens the drug list instead of
            // being looked up directly.
            QVERIFY(w->LookupSupplyItem("NASAL", "21"));
            QVERIFY(listed);
            QCOMPARE(w->grdInput->CellText(1, 2), QStringLiteral("20203"));
            QCOMPARE(w->grdInput->CellText(1, 3), QStringLiteral("NASAL CANNULA ADULT"));
            w->close();
        }));
    }

private:
    // Filled by the daily-charges procedure set up in initTestCase and emptied in cleanup(), so
    // each test sees only its own queries.
    QStringList m_dailyAsked;
    std::unique_ptr<TestDb> m_t;
    // Writes one grid line by column (department, Price, Quantity, Amount), first growing the grid
    // when the row index is not below Rows().
    static void setLine(RequestEntryWindow* w, int row, const char* dept, const char* price, const char* qty, const char* amount)
    {
        if (w->grdInput->Rows() <= row)
            w->grdInput->SetRows(row + 1);
        w->grdInput->SetCellText(row, 1, QString::fromLatin1(dept));
        w->grdInput->SetCellText(row, 5, QString::fromLatin1(price));
        w->grdInput->SetCellText(row, 6, QString::fromLatin1(qty));
        w->grdInput->SetCellText(row, 7, QString::fromLatin1(amount));
    }
    // Arms a one-shot modal script for the window's class and then opens it. The action therefore
    // runs while the window is shown, and the result is whether openers::open succeeded.
    bool open(const QString& kind, const std::function<void(RequestEntryWindow*)>& action)
    {
        const char* cls = kind == "I" ? "frmRequest" : "frmOutRequest";
        qui::ModalScript::once(cls, [&](QWidget* w) { action(static_cast<RequestEntryWindow*>(w)); });
        // The in-patient window is opened for PE1 as type "I". The out-patient one is opened for
        // PE5B with ShowListPatient set.
        if (kind == "I") {
            openers::Request h;
            h.PatIdNum = "PE1";
            h.PatientType = "I";
            return openers::open("frmRequest", h);
        }
        openers::OutRequest h;
        h.IdNumber = "PE5B";
        h.ShowListPatient = true;
        return openers::open("frmOutRequest", h);
    }
};

QTEST_MAIN(TstRequestPricing)
#include "tst_requestpricing.moc"
