// The report catalogue of the menus and the outlook bar: each entry's right, period, file check,
// template, parameters, caption and export offer; the census, audit and statistical buttons; and
// every template of the catalogue rendering rows on the demo hospital.
#include "core/MainWindowFixture.h"
#include "core/OutlookBar.h"
#include "core/frmDailyReport.h"
#include "core/frmDateEntry.h"
#include "core/modMainReports.h"
#include "platform/db/DateText.h"
#include "platform/db/Money.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <tuple>

using namespace modGlobals;
using qui::MsgScript;

namespace {

// What a viewer showed.
struct Shown {
    // viewer stays false and rows stays -1 unless the scripted viewer handler ran, so a test that
    // never reached a viewer fails on either check rather than reading stale values.
    bool viewer = false;
    QString caption, file;
    QStringList params;
    int rows = -1;
};

// The windows shown modally, without the main window's splash.
QStringList shownWindows()
{
    // With "frmshow" dropped, callers can compare the whole list, or its first or only element,
    // directly against "frmDateEntry" or an empty list.
    QStringList l = qui::ModalScript::shownClasses();
    l.removeAll("frmshow");
    return l;
}

} // namespace

// One fixture serves every test function: initTestCase fills the demo work once, cleanup closes
// the windows after each function and data row, so each test opens its own main window on the same
// shared database.
class TstReportCatalogue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        f.setUp();
        // Later tests depend on this data: menuEntries, statisticalReport and the template rows
        // all require at least one row in the period from the first of last month to today.
        hdb::fillWorkDemo(f.db()); // this and last month of work, as the program's demo hospital has
        modMain::SetAppPath(qEnvironmentVariable("QUELLORA_SOURCE_DIR"));
    }
    void cleanupTestCase() { f.tearDown(); }
    // Runs after every test function and data row, so a dialog or viewer left open by one row
    // cannot be the window the next row's scripts act on.
    void cleanup() { f.closeWindows(); }

    void menuEntries_data();
    void menuEntries();
    void refusedBeforeThePeriod_data();
    void refusedBeforeThePeriod();
    void missingFileAfterThePeriod_data();
    void missingFileAfterThePeriod();
    void dailyIncomeMarker_data();
    void dailyIncomeMarker();
    void auditReport_data();
    void auditReport();
    void statisticalReport();
    void censusOfToday_data();
    void censusOfToday();
    void censusRebuildsOnlyItsDate();
    void revokedAssessmentsLeftOut();
    void auditLinesOfOneSlipInSavedOrder();
    void paidExamsCountedOnce();
    void everyTemplateRendersRowsOnTheDemo_data();
    void everyTemplateRendersRowsOnTheDemo();
    void incomeSummaryPrintsItsTotalLinesWhole();

private:
    // m_from and m_to are set only by scriptPeriod and read by value(), so value("F") and
    // value("T") mean the dialog's dates only after scriptPeriod has run in the same test.
    MainWindowFixture f;
    QDate m_from, m_to;

    // The period dialog confirmed with the first of last month to today; the viewer looked at.
    void scriptPeriod()
    {
        m_to = QDate::currentDate();
        // The first of the current month moved back one month: in mid-March this gives the first
        // of February, and in January it gives the first of December of the year before, because
        // addMonths rolls the year.
        m_from = QDate(m_to.year(), m_to.month(), 1).addMonths(-1);
        qui::ModalScript::once<frmDateEntry>([this](frmDateEntry* w) {
            w->dtStart->setDate(m_from);
            w->dtEnd->setDate(m_to);
            // Button 0 confirms the dates. An unscripted period dialog ends cancelled, which is
            // what refusedBeforeThePeriod relies on when it expects gstrDateFrom to read "CANCEL".
            w->cmdDate_Click(0);
        });
    }
    // The handler holds s by reference, so the Shown must still exist when the entry is triggered;
    // every caller keeps it as a local variable and triggers within the same scope.
    static void scriptViewer(Shown& s)
    {
        qui::ModalScript::once<frmReportViewer>([&s](frmReportViewer* v) {
            s.viewer = true;
            s.caption = v->windowTitle();
            // Only the file name is kept, so the comparisons do not depend on which application
            // path ReportPath resolved against.
            s.file = QFileInfo(v->report()->path()).fileName();
            // Parameters without a value are skipped and the others are kept in index order, so
            // params holds only the values actually passed, in the order they were passed.
            for (int i = 0; i < v->report()->parameterCount(); ++i)
                if (v->report()->parameterHasValue(i))
                    s.params << v->report()->parameterValue(i).toString();
            // Only the first table is counted; tests use rows > 0 as proof that the template's
            // query read demo data.
            s.rows = v->report()->tableData(0).rowCount();
        });
    }
    // Turns one code of the params column into the value the report should receive. For example,
    // "F,T,PA,Ad,Co,Cl" gives from, to, "PA", gstrAddress, gstrCompany, gstrClientName, with the
    // dates in short form.
    QString value(const QString& symbol) const
    {
        if (symbol == "F")
            return qdt::shortDate(m_from);
        if (symbol == "T")
            return qdt::shortDate(m_to);
        if (symbol == "Co")
            return gstrCompany;
        if (symbol == "Ad")
            return gstrAddress;
        if (symbol == "U")
            return gobjCurrentUser->employeename();
        if (symbol == "Cl")
            return gstrClientName;
        // Codes such as "PA", "A" or "Pulmonary Department" are not symbols, so they are expected
        // verbatim as parameter values.
        return symbol; // a literal
    }
};

// (client, entry) -> right 16, period, file check, template, parameters, caption, export.
void TstReportCatalogue::menuEntries_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("right16");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("params"); // F From, T To, Co Company, Ad Address, U User, Cl Client, else literal
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("offersExport");

    // A literal table is shorter to read than a chain of newRow calls; each Row becomes one data
    // row, and its const char* fields turn into the QString columns.
    struct Row {
        const char* client;
        const char* entry;
        bool right16;
        const char* file;
        const char* params;
        const char* caption;
        bool offersExport;
    };
    // One entry can differ by client: mnuMonthRepMonth under "BEZ" opens PulmoMonthly.RPT with an
    // export offer, but under the empty client or "VOKA" it opens PulmoMonthly.rpt with its own
    // caption and parameters and no export offer.
    const Row rows[] = {
        {"GOLNEX", "mnuABGMonth", false, "PulmoMonthly.rpt", "F,T", "ABG Daily Report", false},
        {"GOLVEX", "mnuABGDaily", false, "ABGMonthlyReport.rpt", "F,T,Co,Ad,U", "ABG Monthly Report", false},
        {"", "mnuABGReport", false, "PulmoResultABGMonthly.rpt", "F,T,Co,Ad", "Monthly Report", false},
        {"GOLNEX", "mnuProcedureStat", false, "StatisticalReport.rpt", "F,T,Co,Ad,U", "Statistical Report", false},
        {"GOLVEX", "mnuMedsSuppliesDaily", false, "PulmoMonthlyINV.rpt", "F,T,Co,Ad", "Daily Report", false},
        {"GOLNEX", "mnuMedsSuppliesStat", false, "StatisticalReportMedsSupplies.rpt", "F,T,Co,Ad,U", "Statistical Report", false},
        {"", "mnuDoctorContribution", false, "DoctorsContribution.rpt", "Co,Ad,Pulmonary Department,F,T",
         "Doctor Contribution Report", false},
        {"BEZ", "mnuMonthRepMonth", true, "PulmoMonthly.RPT", "F,T,Co", "Monthly Report", true},
        {"", "mnuMonthRepMonth", true, "PulmoMonthly.rpt", "F,T,PA,Ad,Co,Cl", "Monthly REPORT", false},
        {"VOKA", "mnuMonthRepMonth", true, "PulmoMonthly.rpt", "F,T,PA,Ad,Co,Cl", "Monthly REPORT", false},
        {"", "mnuMonthDiagnostic", true, "ReportStatistical.rpt", "F,T,PA,Ad,Co", "INCOME REPORT", false},
        {"BEZ", "menuIncomeReportDetailed", true, "IncomeReport_Detailed.RPT", "F,T,PA,Co,Ad", "Monthly Report", true},
        {"", "menuIncomeReportDetailed", true, "ReportIncome.rpt", "F,T,PA,Ad,Co", "INCOME REPORT", false},
        {"", "menuIncomeReportSummary", true, "IncomeReport_Summary.RPT", "F,T,PA,Co,Ad", "Monthly Report", true},
        {"", "mnuCommission", true, "CommissionReport.rpt", "F,T,Ad,Co", "COMMISSION REPORT", false},
        {"", "mnuPharmaRequest", true, "rptStatusReport.rpt", "F,T,Co", "Pharmacy Request Report", false},
        {"BEZ", "mnuABGExam", true, "CensusReport_Exams.RPT", "F,T,Co,Ad,U", "Monthly Report", true},
        {"BEZ", "mnuProcedureCensus", true, "CensusReport_Procedures.RPT", "F,T,Co,Ad,U", "Monthly Report", true},
        {"BEZ", "mnuSuppliesCensus", true, "CensusReport_Supplies.RPT", "F,T,Co,Ad,U", "Monthly Report", true},
        {"VOKA", "mnuInSummary", false, "PulmoMonthlyReport_InPatient.rpt", "F,T,Co,Ad", "In Patient Summary Report", false},
        {"VOKA", "mnuOutSummary", false, "PulmoMonthlyReport_OutPatient.rpt", "F,T,Co,Ad", "Out Patient Summary Report", false},
        {"VOKA", "mnuCashSummary", false, "PulmoMonthlyReport_Cash.rpt", "F,T,Co,Ad", "Cash Patient Summary Report", false},
        {"VOKA", "mnuPrepaid", false, "PulmoMonthlyReport_Prepaid.rpt", "F,T,Co,Ad", "Prepaid Summary Report", false},
        {"", "mnuPromissory", true, "PromissoryNote.RPT", "F,T,Co", "Monthly Report", true},
        {"VOKA", "menuRental", false, "RentalReport.rpt", "Co,Ad,F,T,U", "Rental Report", false},
        {"", "mnuMonthlyReportSupplies", false, "PulmoMonthlyINV.rpt", "F,T,Co,Ad", "Monthly Report Supplies", false},
        {"BEZ", "mnuInPatient", false, "IncomeReport_Newer.rpt", "F,T,PA,Co,Ad", "In-Patient Income Report", false},
        {"GOLNEX", "mnuOutPatient", false, "IncomeReport_OPDNewer.rpt", "F,T,PA,Co,Ad", "Out-Patient Income Report", false},
        {"GOLNEX", "mnuProcedureStatistical", false, "StatisticalReport.rpt", "F,T,Co,Ad,U", "Statistical Report", false},
        {"GOLVEX", "mnuMedsStat", false, "StatisticalReportMedsSupplies.rpt", "F,T,Co,Ad,U", "Statistical Report", false},
        {"VUL", "mnuCharge", false, "PulmoDailyIncomeReport.RPT", "A,F,T,U", "Daily Income Report (CHARGE PATIENTS)", false},
        {"VUL", "mnuCash", false, "PulmoDailyIncomeReport.RPT", "B,F,T,U", "Daily Income Report (CASH PATIENTS)", false},
        {"VUL", "mnuAll", false, "PulmoDailyIncomeReport.RPT", "C,F,T,U", "Daily Income Report (ALL PATIENTS)", false},
    };
    // Rows are named "client entry", so rows for the empty client get a leading space, and the
    // same entry under different clients still gets distinct names.
    for (const Row& r : rows)
        QTest::addRow("%s %s", r.client, r.entry)
            << r.client << r.entry << r.right16 << r.file << r.params << r.caption << r.offersExport;
}

void TstReportCatalogue::menuEntries()
{
    QFETCH(QString, client);
    QFETCH(QString, entry);
    QFETCH(bool, right16);
    QFETCH(QString, file);
    QFETCH(QString, params);
    QFETCH(QString, caption);
    QFETCH(bool, offersExport);

    // Without any right: an entry that checks right 16 refuses before the period dialog; one that
    // checks none runs as with it.
    f.setRights({});
    frmMainMenu* w = f.openMainWindow(client);
    w->findChild<QAction*>(entry)->trigger();
    // A refusing entry shows exactly one message and nothing else; an entry with no right check
    // shows no message before the period dialog.
    QCOMPARE(MsgScript::texts(), right16 ? QStringList{"Access denied"} : QStringList());
    // value(0) returns an empty string on an empty list, so a refusal is checked without first()
    // failing on no windows.
    QCOMPARE(shownWindows().value(0), right16 ? QString() : QString("frmDateEntry"));
    // Closing here lets the second phase open a new main window with the new rights, so no dialog
    // from the first phase is left open.
    f.closeWindows();

    f.setRights({"16"});
    w = f.openMainWindow(client);
    // Both scripts must be in place before trigger(), because the period dialog and the viewer are
    // modal and open inside the trigger call itself.
    scriptPeriod();
    Shown shown;
    scriptViewer(shown);
    // Answering No to the export question lets the entry finish without exporting, and the last
    // compare checks that this question was the only message shown.
    if (offersExport)
        MsgScript::push(qui::vbNo);
    auto* action = w->findChild<QAction*>(entry);
    QVERIFY(action);
    action->trigger();

    // If no viewer opened, the failure message lists every message shown, which is usually a
    // refusal or a missing-file notice.
    QVERIFY2(shown.viewer, qPrintable(MsgScript::texts().join(" | ")));
    QCOMPARE(shownWindows().first(), QString("frmDateEntry"));
    // The catalogue mixes ".RPT" and ".rpt" for the same templates, as in the two PulmoMonthly
    // rows, so names are compared without case.
    QCOMPARE(shown.file.toLower(), file.toLower()); // one file, whatever the case of its name
    QCOMPARE(shown.caption, caption);
    QStringList expected;
    // Each code expands through value(), so the expected list has the same length and order as the
    // params column.
    for (const QString& p : params.split(','))
        expected << value(p);
    QCOMPARE(shown.params, expected);
    QVERIFY2(shown.rows > 0, "the template reads rows on the demo");
    QCOMPARE(MsgScript::texts(), offersExport ? QStringList{"Do you wish to export the report?"} : QStringList());
}

void TstReportCatalogue::refusedBeforeThePeriod_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("refused");
    // Only the first two entries check right 16; rights "1" and "2" below do not include it, so
    // only these two rows are refused.
    QTest::newRow("Commission Report") << "mnuCommission" << true;
    QTest::newRow("Income Summary") << "menuIncomeReportSummary" << true;
    QTest::newRow("Monthly ABG Report: no right of its own") << "mnuABGReport" << false;
    QTest::newRow("Supplies: no right of its own") << "mnuMonthlyReportSupplies" << false;
}

// Without right 16 the entries that check it refuse before any dialog; the others ask the period
// (cancelled here: nothing more happens, no message).
void TstReportCatalogue::refusedBeforeThePeriod()
{
    QFETCH(QString, entry);
    QFETCH(bool, refused);
    // Rights are given, but not right 16, so the refusal comes from that one right check and not
    // from having no rights at all.
    f.setRights({"1", "2"});
    frmMainMenu* w = f.openMainWindow();
    w->findChild<QAction*>(entry)->trigger();
    QCOMPARE(MsgScript::texts(), refused ? QStringList{"Access denied"} : QStringList());
    QCOMPARE(shownWindows(), refused ? QStringList() : QStringList{"frmDateEntry"});
    // The flag is compared both ways: entries that ask for the period leave gstrDateFrom at
    // "CANCEL" after the unscripted dialog closes, while refused entries never open the dialog.
    QCOMPARE(gstrDateFrom == "CANCEL", !refused);
}

void TstReportCatalogue::missingFileAfterThePeriod_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::newRow("Monthly Report") << "mnuMonthRepMonth"
                                    << "PulmoMonthly.rpt";
    QTest::newRow("Diagnostic Report") << "mnuMonthDiagnostic"
                                       << "ReportStatistical.rpt";
    QTest::newRow("Detailed") << "menuIncomeReportDetailed"
                              << "ReportIncome.rpt";
    QTest::newRow("Commission Report") << "mnuCommission"
                                       << "CommissionReport.rpt";
}

void TstReportCatalogue::missingFileAfterThePeriod()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    // An existing but empty Reports folder makes the template lookup fail on the file itself and
    // not on its folder.
    QTemporaryDir empty;
    QDir(empty.path()).mkdir("Reports");
    modMain::SetAppPath(empty.path());
    f.setRights({"16"});
    frmMainMenu* w = f.openMainWindow();
    scriptPeriod();
    w->findChild<QAction*>(entry)->trigger();
    // The path is restored before any check, because a failing QCOMPARE returns early and would
    // otherwise leave later tests resolving templates in a directory that is deleted when this
    // function ends.
    modMain::SetAppPath(qEnvironmentVariable("QUELLORA_SOURCE_DIR"));
    // The period dialog still appears, so the file check comes after the dates are confirmed and
    // not before.
    QCOMPARE(shownWindows(), QStringList{"frmDateEntry"});
    const QString path = empty.path() + "/Reports/" + file;
    // The message shows the full path, made up of the application path, "/Reports/" and the
    // template name.
    QCOMPARE(MsgScript::texts(), QStringList{modMain::MissingFileText(path)});
    QCOMPARE(MsgScript::shown().first().title, modMain::MissingFileTitle());
    // The notice is a critical message with an OK button only.
    QCOMPARE(MsgScript::shown().first().buttons, int(qui::vbOKOnly | qui::vbCritical));
}

void TstReportCatalogue::dailyIncomeMarker_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("marker"); // gstrDateFrom before the entry
    QTest::addColumn<QString>("group"); // "" nothing opens
    QTest::addColumn<QString>("caption");
    QTest::newRow("charge, cancelled before") << "mnuCharge"
                                              << "CANCEL"
                                              << ""
                                              << "";
    QTest::newRow("cash, cancelled before") << "mnuCash"
                                            << "CANCEL"
                                            << ""
                                            << "";
    QTest::newRow("charge") << "mnuCharge"
                            << "3/1/2026"
                            << "A"
                            << "Daily Income Report (CHARGE PATIENTS)";
    QTest::newRow("cash") << "mnuCash"
                          << "3/1/2026"
                          << "B"
                          << "Daily Income Report (CASH PATIENTS)";
}

// Outside VUL the daily income entries ask no period: they stop while the last period dialog was
// cancelled, else print today's income with their one value.
void TstReportCatalogue::dailyIncomeMarker()
{
    QFETCH(QString, entry);
    QFETCH(QString, marker);
    QFETCH(QString, group);
    QFETCH(QString, caption);
    // "VOKA" is not "VUL", so these entries take the path without a period dialog, unlike the
    // "VUL" rows of menuEntries.
    frmMainMenu* w = f.openMainWindow("VOKA");
    // The marker is set directly, in place of running a period dialog, so each row starts with
    // exactly the state it names.
    gstrDateFrom = marker;
    Shown shown;
    scriptViewer(shown);
    w->findChild<QAction*>(entry)->trigger();
    QVERIFY(MsgScript::texts().isEmpty());
    QCOMPARE(shown.viewer, !group.isEmpty());
    if (group.isEmpty()) {
        QVERIFY(shownWindows().isEmpty());
        // The viewer script was never used, so it is dropped here; otherwise a viewer opened by a
        // later test would run this row's handler against a Shown that no longer exists.
        qui::ModalScript::reset();
        return;
    }
    // The group letter is the only parameter with a value: A for charge patients and B for cash
    // patients, the same letters as in the "VUL" rows of menuEntries.
    QCOMPARE(shown.params, QStringList{group});
    QCOMPARE(shown.caption, caption);
    QVERIFY(!shownWindows().contains("frmDateEntry"));
}

void TstReportCatalogue::auditReport_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("perExam");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("values");
    QTest::addColumn<bool>("offersExport");
    // The count of parameter values differs by row: the default audit passes dates, class and
    // address (4 values); "BEZ" adds the company at index 3, and the per-exam report also passes 5
    // values.
    QTest::newRow("others, all lines") << "" << false << "PulmoMonthlyReport.RPT" << 4 << false;
    QTest::newRow("BEZ, all lines") << "BEZ" << false << "PulmoMonthlyReport.RPT" << 5 << true;
    QTest::newRow("others, per exam") << "" << true << "PulmoMonthlyReport_PerExam.RPT" << 5 << false;
}

void TstReportCatalogue::auditReport()
{
    QFETCH(QString, client);
    QFETCH(bool, perExam);
    QFETCH(QString, file);
    QFETCH(int, values);
    QFETCH(bool, offersExport);
    // The audit button is reached through the outlook bar, so right 14 is the only right given.
    f.setRights({"14"});
    frmMainMenu* w = f.openMainWindow(client);
    // Forty days back reaches into last month, where the demo work begins, so the report has rows
    // even early in the current month.
    const QDate to = QDate::currentDate(), from = to.addDays(-40);
    qui::ModalScript::once<frmDailyReport>([&](frmDailyReport* d) {
        d->dtpReportDate->setDate(from);
        d->dtpEndDate->setDate(to);
        if (perExam) {
            d->chkOption->setChecked(true);
            d->chkOption_Click();
            // findData returns -1 when no item has "ABG" as its data; index 0 is then used so that
            // the per-exam row still runs with the first procedure listed.
            d->cboProcedure->setCurrentIndex(d->cboProcedure->findData("ABG"));
            if (d->cboProcedure->currentIndex() < 0)
                d->cboProcedure->setCurrentIndex(0);
        }
        // Option 3 shows up as the third parameter "3", the class for all patients, which the
        // class-3 rows of paidExamsCountedOnce show to be the sum of classes 0 to 2.
        d->cmdOptions_Click(3); // all patients
    });
    Shown shown;
    scriptViewer(shown);
    if (offersExport)
        MsgScript::push(qui::vbNo);
    // Sub-button 0 of the Reports group opens the audit dialog; statisticalReport uses sub-button
    // 1 of the same group.
    w->cmdMainMenu_Click(outlook::Reports);
    w->fltSubMenu_Click(0);
    QVERIFY2(shown.viewer, qPrintable(MsgScript::texts().join(" | ")));
    QCOMPARE(shown.file, file);
    QCOMPARE(shown.caption, QString("Transaction Report"));
    QCOMPARE(shown.params.size(), values);
    // The audit report passes its dates in usDate form, while the catalogue entries pass them in
    // shortDate form through value().
    QCOMPARE(shown.params.mid(0, 3), (QStringList{qdt::usDate(from), qdt::usDate(to), "3"}));
    QCOMPARE(shown.params.last(), gstrAddress);
    // Only "BEZ" puts the company at index 3; for the others, index 3 is the address, which the
    // check above already covers as the last value.
    if (client == "BEZ")
        QCOMPARE(shown.params[3], gstrCompany);
    QVERIFY(shown.rows > 0);
    QCOMPARE(MsgScript::texts(), offersExport ? QStringList{"Do you wish to export the report?"} : QStringList());
}

void TstReportCatalogue::statisticalReport()
{
    f.setRights({"15"});
    frmMainMenu* w = f.openMainWindow();
    scriptPeriod();
    Shown shown;
    scriptViewer(shown);
    w->cmdMainMenu_Click(outlook::Reports);
    w->fltSubMenu_Click(1);
    QVERIFY2(shown.viewer, qPrintable(MsgScript::texts().join(" | ")));
    QCOMPARE(shown.file, QString("PulmoStatisticalReport.RPT"));
    // The statistical button passes from, to and the company, with no address or user.
    QCOMPARE(shown.params, (QStringList{value("F"), value("T"), gstrCompany}));
    QCOMPARE(shown.caption, QString("Statistical Report"));
    QVERIFY(shown.rows > 0);
}

void TstReportCatalogue::censusOfToday_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption");
    // The index is the sub-button within the FileMaintenance group; each census has its own right,
    // "11" or "12", given alone.
    QTest::newRow("by station") << 3 << "11"
                                << "PATIENT_DATA..sp_adm_censusbystation"
                                << "CensusByStation.RPT"
                                << "Census by Station";
    QTest::newRow("all patients") << 4 << "12"
                                  << "patient_data..sp_adm_censusallpatient"
                                  << "GrandCensus.RPT"
                                  << "All Patients Census";
}

// The census procedure runs for today ("yyyy/mm/dd", ""), then the report opens with today "mm/dd/yyyy".
void TstReportCatalogue::censusOfToday()
{
    QFETCH(int, index);
    QFETCH(QString, right);
    QFETCH(QString, procedure);
    QFETCH(QString, file);
    QFETCH(QString, caption);
    f.setRights({right});
    frmMainMenu* w = f.openMainWindow();
    // The registered procedure is copied by value, so it can be both called from the wrapper and
    // put back unchanged afterwards.
    const qdb::Procedure original = *qdb::ProcedureRegistry::find(procedure);
    QStringList args;
    // The wrapper records the arguments and then runs the real procedure, so the census still
    // writes the rows the report then reads.
    qdb::ProcedureRegistry::add(procedure, [&](qdb::Database& db, const QStringList& a) {
        args = a;
        return original(db, a);
    });
    Shown shown;
    scriptViewer(shown);
    w->cmdMainMenu_Click(outlook::FileMaintenance);
    w->fltSubMenu_Click(index);
    // The original is restored before any check: a failing compare returns early, and it would
    // leave a wrapper in place that writes to this function's args after they are gone.
    qdb::ProcedureRegistry::add(procedure, original);
    const QDate today = QDate::currentDate();
    // The census gets today as year/month/day with slashes plus an empty second argument, while
    // the report gets today as month/day/year.
    QCOMPARE(args, (QStringList{qdt::ymdSlash(today), ""}));
    QVERIFY(shown.viewer);
    QCOMPARE(shown.file, file);
    QCOMPARE(shown.params, QStringList{qdt::usDate(today)});
    QCOMPARE(shown.caption, caption);
    QVERIFY(shown.rows > 0);
}

// A census rebuilds its date's rows only, in one go: a fixed date's census, run twice, and another
// day's rows untouched.
void TstReportCatalogue::censusRebuildsOnlyItsDate()
{
    qdb::Database& db = f.db();
    // A row on the day before the census date must survive, and a row on the census date must be
    // replaced, so the KEEP/STALE count below ends at 1.
    db.exec("INSERT INTO PATIENT_DATA..tbCensus(CensusDate, PatientType, IdNum) VALUES('2017-03-02', 'I', 'KEEP')");
    db.exec("INSERT INTO PATIENT_DATA..tbCensus(CensusDate, PatientType, IdNum) VALUES('2017-03-03', 'I', 'STALE')");
    // Traced for a census on the 3rd: C17A is admitted on the 1st and not discharged, so it is in;
    // C17B left on the 2nd, so it is out; C17C is admitted and discharged on the 3rd, so it is in;
    // C17D arrives on the 4th, so it is out. This gives "C17A,C17C".
    db.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, DcrDate, RoomID) "
            "VALUES('C17A', 'H17A', '2017-03-01 10:00:00', NULL, NULL), ('C17B', 'H17B', '2017-03-01 10:00:00', "
            "'2017-03-02 12:00:00', NULL), ('C17C', 'H17C', '2017-03-03 23:00:00', '2017-03-03 23:30:00', NULL), "
            "('C17D', 'H17D', '2017-03-04 00:00:00', NULL, NULL)");
    // Running twice checks that a rerun replaces the date's rows; if it added to them, ids would
    // list C17A and C17C twice.
    for (int run = 0; run < 2; ++run)
        db.call("PATIENT_DATA..sp_adm_censusbystation", {"2017/03/03", ""});
    // The ordered subquery fixes the group_concat order, so the result can be compared as one
    // string.
    const QString ids = db.scalar("SELECT group_concat(IdNum, ',') FROM (SELECT IdNum FROM PATIENT_DATA..tbCensus "
                                  "WHERE CensusDate = '2017-03-03' AND IdNum LIKE 'C17%' ORDER BY IdNum)")
                            .toString();
    QCOMPARE(ids, QString("C17A,C17C"));
    QCOMPARE(db.scalar("SELECT count(*) FROM PATIENT_DATA..tbCensus WHERE IdNum IN ('KEEP', 'STALE')").toInt(), 1);
    // The report for that date returns one row per in-patient census row, so it reads the rebuilt
    // rows and nothing else.
    QCOMPARE(
        db.call("CLINICAL_AREA..rpt_CensusByStation", {"03/03/2017"}).rowCount(),
        db.scalar("SELECT count(*) FROM PATIENT_DATA..tbCensus WHERE CensusDate = '2017-03-03' AND PatientType = 'I'").toInt());
    // An impossible date such as the 30th of February raises a DbError and does not build an empty
    // census.
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, db.call("PATIENT_DATA..sp_adm_censusbystation", {"2017/02/30", ""}));
}

// Unpaid open assessments are promissory notes, revoked ones are not; a revoked paid one counts in no
// cash income.
void TstReportCatalogue::revokedAssessmentsLeftOut()
{
    qdb::Database& db = f.db();
    // All three lines are stamped now, so reports run for today include them, whatever the demo
    // data holds.
    const QString now = qdt::storage(db.now());
    // A null OR number makes a line unpaid; only PA90003 carries a receipt, and it is revoked.
    auto line = [&](const QString& ref, const QVariant& orNumber, const QString& status) {
        db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, "
                "RefNum, IdNum, HospNum, Ornumber, LineNo, Status) VALUES('X, Y', ?, 'PA', 'ABG', 1, 1850, '1002', ?, 'CASH', "
                "'W9', ?, 1, ?)",
                {now, ref, orNumber, status});
    };
    line("PA90001", QVariant(), "OPEN");
    line("PA90002", QVariant(), "REVOKED");
    line("PA90003", "OR90003", "REVOKED");
    const QString today = qdt::usDate(db.now().date());
    auto refs = [&](const QString& proc, const QStringList& args, const QString& column) {
        QStringList out;
        const qdb::RecordSet rs = db.call(proc, QVariantList(args.begin(), args.end()));
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, column);
        return out;
    };
    const QStringList notes = refs("CLINICAL_AREA..rpt_PromissoryNote", {today, today}, "RefNum");
    QVERIFY(notes.contains("PA90001"));
    QVERIFY(!notes.contains("PA90002"));
    // Group B of the daily income report and class 2 of the audit report are the cash views, so a
    // revoked receipt must be absent from both.
    QVERIFY(!refs("CLINICAL_AREA..rpt_PulmoDailyIncomeReport", {"B", today, today}, "Reference").contains("OR90003"));
    QVERIFY(!refs("CLINICAL_AREA..rpt_PulmoMonthlyReport", {today, today, "2"}, "Reference").contains("OR90003"));
    // The lines are deleted because the database is shared, and later tests sum whole days.
    db.exec("DELETE FROM BILLING..tbCashAssessment WHERE RefNum IN ('PA90001', 'PA90002', 'PA90003')");
}

// Lines of one date and reference print in the order they were saved, whatever order an index of
// the lines would give them; the cash lines of a later receipt follow.
void TstReportCatalogue::auditLinesOfOneSlipInSavedOrder()
{
    qdb::Database& db = f.db();
    const QString at = "2016-05-05 09:00:00";
    // Four request lines share a date and reference but mix statuses and patient kinds, and they
    // are saved TIE1 to TIE4. If an index on item or status set the order, it would differ from
    // the saved order.
    for (const auto& [item, status, kind] :
         {std::tuple{"TIE1", "X", "I"}, std::tuple{"TIE2", "W", "I"}, std::tuple{"TIE3", "X", "O"}, std::tuple{"TIE4", "W", "I"}})
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, PatientType, RefNum, "
                "RequestStatus, transdate) VALUES(?, 'HTIE', 'ITIE', ?, 100, ?, 'CTIE', ?, ?)",
                {QStringLiteral("R") + item, item, kind, status, at});
    // The cash line TIE0 sorts before TIE1 by item, yet it is expected last, so receipts follow
    // the request lines and are not merged into them by sorting.
    db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, RefNum, "
            "IdNum, HospNum, Ornumber, LineNo, Status) VALUES('X, Y', ?, 'PA', 'TIE0', 1, 100, '1002', 'PATIE', 'CASH', 'W9', "
            "'CTIE0', 1, 'OPEN')",
            {at});
    // Class "3" gives all lines, so both the request lines and the cash assessment appear.
    const qdb::RecordSet rs = db.call("CLINICAL_AREA..rpt_PulmoMonthlyReport", {"05/05/2016", "05/05/2016", "3"});
    QStringList items;
    for (int r = 0; r < rs.rowCount(); ++r)
        items << rs.text(r, "Item");
    QCOMPARE(items, QStringList({"TIE1", "TIE2", "TIE3", "TIE4", "TIE0"}));
    // The column set is fixed; rows and sum in paidExamsCountedOnce read "Reference" and "Amount"
    // by these names.
    QCOMPARE(rs.columns(), QStringList({"TransDate", "Kind", "IdNum", "Patient", "Reference", "Item", "Quantity", "Amount"}));
    db.exec("DELETE FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'CTIE'");
    db.exec("DELETE FROM BILLING..tbCashAssessment WHERE RefNum = 'PATIE'");
}

// One day holds an in-patient's charge, an out-patient's charge, an out-patient's exam paid through
// a cash assessment (its request line posted under the receipt), a walk-in's paid exam, a revoked
// request line and a revoked paid assessment. Every report that sets charges beside cash counts each
// paid exam once: its classes do not overlap and "all" is their sum; nothing revoked counts. The
// statistical reports count each exam in exactly one of their columns.
void TstReportCatalogue::paidExamsCountedOnce()
{
    qdb::Database& db = f.db();
    const QString at = "2016-06-01 10:00:00", day = "06/01/2016";
    // gas is an exam of form type 'A' and walk is one of any other type; the statistical
    // expectations below hang on this split.
    const QString gas = db.scalar("SELECT min(QelExamID) FROM BUILD_FILE..tbCoQelExam WHERE Formtype = 'A'").toString();
    const QString walk = db.scalar("SELECT min(QelExamID) FROM BUILD_FILE..tbCoQelExam WHERE Formtype <> 'A'").toString();
    QVERIFY(!gas.isEmpty() && !walk.isEmpty());
    struct Line {
        const char* request;
        const char* kind;
        const char* hospNum;
        const char* idNum;
        QString item;
        int amount;
        const char* ref;
        const char* status;
    };
    // RPX3 is the request posted under receipt ORPX3, so it must count once as cash and not again
    // as an out-patient charge. RPX5 shares C9002PA with RPX2 but is revoked, so C9002PA must
    // total 2,000.00 and not 7,000.00.
    const Line lines[] = {
        {"RPX1", "I", "HPX1", "IPX1", gas, 1000, "C9001PA", "X"},  // in-patient charge
        {"RPX2", "O", "HPX2", "OPX2", walk, 2000, "C9002PA", "X"}, // out-patient charge
        {"RPX3", "O", "HPX3", "OPX3", walk, 3000, "ORPX3", "W"},   // out-patient, paid by receipt
        {"RPX4", "W", "HPX4", "WPX4", gas, 4000, "ORPX4", "X"},    // walk-in, paid by receipt
        {"RPX5", "O", "HPX2", "OPX2", gas, 5000, "C9002PA", "R"},  // revoked
    };
    for (const Line& l : lines) {
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Quantity, Amount, PatientType, "
                "RefNum, RequestStatus, transdate) VALUES(?, ?, ?, ?, 1, ?, ?, ?, ?, ?)",
                {l.request, l.hospNum, l.idNum, l.item, l.amount, l.kind, l.ref, l.status, at});
        // Only the gas exams get result rows, which is why the result-based reports below count
        // just RPX1 and RPX4.
        if (l.item == gas)
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, IdNum, ItemID, PatientType, resultdate) "
                    "VALUES(?, ?, ?, ?, ?, ?)",
                    {l.request, l.hospNum, l.idNum, l.item, l.kind, at});
    }
    auto assessment = [&](const char* ref, const char* idNum, const char* hospNum, const QString& item, int amount,
                          const char* receipt, const char* status) {
        db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, "
                "RefNum, IdNum, HospNum, Ornumber, LineNo, Status) VALUES('X, Y', ?, 'PA', ?, 1, ?, '1002', ?, ?, ?, ?, 1, ?)",
                {at, item, amount, ref, idNum, hospNum, receipt, status});
    };
    assessment("PAPX3", "OPX3", "HPX3", walk, 3000, "ORPX3", "OPEN");
    assessment("PAPX4", "CASH", "HPX4", gas, 4000, "ORPX4", "OPEN");
    // PAPX6 is a paid but revoked assessment; it must not appear in any cash total.
    assessment("PAPX6", "CASH", "HPX6", gas, 6000, "ORPX6", "REVOKED");

    // The rows of a procedure as "reference amount" (or the named columns), and a column's sum.
    auto rows = [&](const QString& proc, const QVariantList& args, const QStringList& columns = {"Reference", "Amount"}) {
        QStringList out;
        const qdb::RecordSet rs = db.call(proc, args);
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (const QString& c : columns)
                cells << (c == "Amount" ? qdb::Money::fromValue(rs.value(r, c)).value_or(qdb::Money()).toString()
                                        : rs.text(r, c));
            out << cells.join(' ');
        }
        // Rows are sorted, so the comparisons check which rows appear and not the report's order.
        out.sort();
        return out;
    };
    auto sum = [&](const QString& proc, const QVariantList& args, const QString& column) {
        qint64 total = 0;
        const qdb::RecordSet rs = db.call(proc, args);
        for (int r = 0; r < rs.rowCount(); ++r)
            total += column == "Amount" ? qdb::Money::fromValue(rs.value(r, column)).value_or(qdb::Money()).centavos()
                                        : rs.value(r, column).toLongLong();
        return total;
    };

    // The transaction report, all lines and per exam: in-patients, out-patients, cash, all.
    const QStringList in{"C9001PA 1,000.00"}, out{"C9002PA 2,000.00"}, cash{"ORPX3 3,000.00", "ORPX4 4,000.00"};
    QStringList all = in + out + cash;
    all.sort();
    const QString audit = "CLINICAL_AREA..rpt_PulmoMonthlyReport";
    QCOMPARE(rows(audit, {day, day, "0"}), in);
    QCOMPARE(rows(audit, {day, day, "1"}), out);
    QCOMPARE(rows(audit, {day, day, "2"}), cash);
    QCOMPARE(rows(audit, {day, day, "3"}), all);
    QCOMPARE(sum(audit, {day, day, "3"}, "Amount"), qint64(1000000));
    const QString perExam = "CLINICAL_AREA..rpt_PulmoMonthlyReport_PerExam";
    // For each exam, the union of classes 0, 1 and 2 must equal class 3, row for row, so no class
    // overlaps another and none is missing from "all".
    for (const QString& item : {gas, walk}) {
        QStringList parts;
        for (const char* c : {"0", "1", "2"})
            parts += rows(perExam, {day, day, c, item});
        parts.sort();
        QCOMPARE(rows(perExam, {day, day, "3", item}), parts);
    }
    QCOMPARE(rows(perExam, {day, day, "3", gas}), (QStringList{"C9001PA 1,000.00", "ORPX4 4,000.00"}));
    QCOMPARE(rows(perExam, {day, day, "3", walk}), (QStringList{"C9002PA 2,000.00", "ORPX3 3,000.00"}));
    // As printed: the report's total is the sum of its classes.
    modMain::OpenReport(modMain::ReportPath("PulmoMonthlyReport.RPT"), "CLINICAL_AREA", {day, day, "3", "x"});
    const QString printed = gobjReport->toText().simplified();
    // The report is released once its text is read; each later OpenReport replaces gobjReport.
    gobjReport.reset();
    QVERIFY2(printed.contains("Total 4 10,000.00"), qPrintable(printed));

    // The daily income report: no receipt among the charges; all patients are charges plus cash.
    const QString daily = "CLINICAL_AREA..rpt_PulmoDailyIncomeReport";
    // Group A holds the two charges only; the receipts ORPX3 and ORPX4 must not appear among them.
    QCOMPARE(rows(daily, {"A", day, day}), (QStringList{"C9001PA 1,000.00", "C9002PA 2,000.00"}));
    QCOMPARE(rows(daily, {"B", day, day}), cash);
    QCOMPARE(rows(daily, {"C", day, day}), all);
    QCOMPARE(sum(daily, {"C", day, day}, "Amount"), sum(daily, {"A", day, day}, "Amount") + sum(daily, {"B", day, day}, "Amount"));

    // The summaries by kind (in-patients', out-patients' charges, walk-ins' cash, prepaid) part the
    // exams; the in-patient and out-patient income reports hold the charges only.
    qint64 lineCount = 0, amount = 0;
    for (const char* base : {"PulmoMonthlyReport_InPatient", "PulmoMonthlyReport_OutPatient", "PulmoMonthlyReport_Cash",
                             "PulmoMonthlyReport_Prepaid"}) {
        lineCount += sum(QStringLiteral("CLINICAL_AREA..rpt_") + base, {day, day}, "Lines");
        amount += sum(QStringLiteral("CLINICAL_AREA..rpt_") + base, {day, day}, "Amount");
    }
    // The four summaries together count the four live lines once each and 10,000.00 in all, so no
    // exam is in two summaries.
    QCOMPARE(lineCount, qint64(4));
    QCOMPARE(amount, qint64(1000000));
    // The in-patient income report holds RPX1's 1,000.00 only (100000 centavos), and the
    // out-patient one holds RPX2's 2,000.00 only, without the paid RPX3.
    QCOMPARE(sum("CLINICAL_AREA..rpt_IncomeReport_Newer", {day, day}, "Amount"), qint64(100000));
    QCOMPARE(sum("CLINICAL_AREA..rpt_IncomeReport_OPDNewer", {day, day}, "Amount"), qint64(200000));

    // The request form of the paid out-patient's receipt prints the exam once.
    modMain::OpenReport(modMain::ReportPath("RequestForm.rpt"), "Clinical_Area", {"PA", "HPX3", "ORPX3", "x"});
    const QString form = gobjReport->toText();
    gobjReport.reset();
    // The form for HPX3 and ORPX3 must show that exam's 3,000.00, and never the 6,000.00 of the
    // revoked assessment.
    QVERIFY2(form.contains("3,000.00") && !form.contains("6,000.00"), qPrintable(form));

    // Statistical counts: in-patients and the others (out-patients and walk-ins) add up to the total
    // on every row; every exam once (the walk-in's among the out-patients).
    struct Counts {
        const char* base;
        qint64 in, others;
    };
    // Traced: gas lines RPX1 (in) and RPX4 (walk-in) and walk lines RPX2 and RPX3 (out) give 1 and
    // 3 for the all-exam reports; CensusReport_Exams and PulmoResultABGMonthly count 1 and 1, and
    // CensusReport_Procedures counts 0 and 2.
    for (const Counts& c : {Counts{"StatisticalReport", 1, 3}, Counts{"PulmoStatisticalReport", 1, 3},
                            Counts{"CensusReport_Exams", 1, 1}, Counts{"CensusReport_Procedures", 0, 2},
                            Counts{"PulmoResultABGMonthly", 1, 1}}) {
        const QString proc = QStringLiteral("CLINICAL_AREA..rpt_") + c.base;
        for (const QString& row : rows(proc, {day, day}, {"Examination", "InPatient", "OutPatient", "Total"})) {
            // Values are read from the end, because the Examination name may contain spaces and so
            // split into more than one field.
            const QStringList v = row.split(' ');
            QVERIFY2(v[v.size() - 3].toInt() + v[v.size() - 2].toInt() == v.last().toInt(), qPrintable(c.base + (" " + row)));
        }
        QCOMPARE(sum(proc, {day, day}, "InPatient"), c.in);
        QCOMPARE(sum(proc, {day, day}, "OutPatient"), c.others);
        QCOMPARE(sum(proc, {day, day}, "Total"), c.in + c.others);
    }

    // Results are removed before their request lines, and everything keyed on the RPX and PAPX
    // prefixes goes, so the shared database returns to the demo data.
    db.exec("DELETE FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum LIKE 'RPX%'");
    db.exec("DELETE FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum LIKE 'RPX%'");
    db.exec("DELETE FROM BILLING..tbCashAssessment WHERE RefNum LIKE 'PAPX%'");
}

void TstReportCatalogue::everyTemplateRendersRowsOnTheDemo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("values");
    // This is the same period as scriptPeriod: the first of last month to today, in shortDate
    // form.
    const QDate to = QDate::currentDate(), from = QDate(to.year(), to.month(), 1).addMonths(-1);
    const QString f = qdt::shortDate(from), t = qdt::shortDate(to);
    // Dates come first, and "x" fills the other positions a template may read, up to six values.
    const QStringList ft{f, t, "x", "x", "x", "x"};
    for (const char* file : {"PulmoMonthly.rpt",
                             "ABGMonthlyReport.rpt",
                             "PulmoResultABGMonthly.rpt",
                             "StatisticalReport.rpt",
                             "PulmoStatisticalReport.RPT",
                             "StatisticalReportMedsSupplies.rpt",
                             "PulmoMonthlyINV.rpt",
                             "CommissionReport.rpt",
                             "ReportStatistical.rpt",
                             "ReportIncome.rpt",
                             "IncomeReport_Detailed.RPT",
                             "IncomeReport_Summary.RPT",
                             "IncomeReport_Newer.rpt",
                             "IncomeReport_OPDNewer.rpt",
                             "rptStatusReport.rpt",
                             "CensusReport_Exams.RPT",
                             "CensusReport_Procedures.RPT",
                             "CensusReport_Supplies.RPT",
                             "PulmoMonthlyReport_InPatient.rpt",
                             "PulmoMonthlyReport_OutPatient.rpt",
                             "PulmoMonthlyReport_Cash.rpt",
                             "PulmoMonthlyReport_Prepaid.rpt",
                             "PromissoryNote.RPT"})
        QTest::newRow(file) << file << ft;
    // These two templates take their dates in the positions the catalogue gives them, fourth and
    // fifth for one and third and fourth for the other.
    QTest::newRow("DoctorsContribution.rpt") << "DoctorsContribution.rpt" << QStringList{"x", "x", "x", f, t};
    QTest::newRow("RentalReport.rpt") << "RentalReport.rpt" << QStringList{"x", "x", f, t, "x"};
    // The daily income report runs once for each group letter, and the audit report once for each
    // class, so every variant must find rows.
    for (const char* g : {"A", "B", "C"})
        QTest::addRow("PulmoDailyIncomeReport.RPT %s", g) << "PulmoDailyIncomeReport.RPT" << QStringList{g, f, t, "x"};
    for (const char* c : {"0", "1", "2", "3"})
        QTest::addRow("PulmoMonthlyReport.RPT class %s", c) << "PulmoMonthlyReport.RPT" << QStringList{f, t, c, "x"};
    QTest::newRow("PulmoMonthlyReport_PerExam.RPT") << "PulmoMonthlyReport_PerExam.RPT" << QStringList{f, t, "3", "ABG", "x"};
    // The user log template takes "3" and two empty values ahead of company and address, with no
    // period.
    QTest::newRow("listuserlogs.rpt") << "listuserlogs.rpt" << QStringList{"3", "", "", gstrCompany, gstrAddress};
}

void TstReportCatalogue::everyTemplateRendersRowsOnTheDemo()
{
    QFETCH(QString, file);
    QFETCH(QStringList, values);
    QVariantList params;
    for (const QString& v : values)
        params << v;
    // Every template is opened against the same database name, with the row's values passed as
    // strings.
    modMain::OpenReport(modMain::ReportPath(file), "CLINICAL_AREA", params);
    QVERIFY(gobjReport);
    QVERIFY2(gobjReport->tableData(0).rowCount() > 0, qPrintable(file));
    const QString text = gobjReport->toText();
    // Every rendered report must print gstrCompany somewhere.
    QVERIFY(text.contains(gstrCompany));
    // Only the ABG monthly template is checked for the demo's result values, as they appear beside
    // its labels.
    if (file == "ABGMonthlyReport.rpt") // the values by their layout's labels
        QVERIFY(text.contains("7.41") && text.contains("24.6") && text.contains("Normal acid-base balance."));
    gobjReport.reset();
}

// The Income Report (Summary) as printed (its PDF read back with pdftotext): each revenue's total
// line shows "Total" and the revenue's whole name, a name longer than the line's room on further
// lines, and nothing on the pages is cut.
void TstReportCatalogue::incomeSummaryPrintsItsTotalLinesWhole()
{
    // The name is made longer than a total line can hold, so that it has to wrap onto further
    // lines.
    const QString longName = "LABORATORY AND BLOOD GAS ANALYSIS OF THE RESPIRATORY CARE AND PULMONARY FUNCTION SERVICES";
    const QString laboratory = f.db().scalar("SELECT Revenue FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = 'LB'").toString();
    f.db().exec("UPDATE BUILD_FILE..tbCoRevenueCode SET Revenue = ? WHERE RevenueID = 'LB'", {longName});
    // The guard puts the old revenue name back on any exit, including an early return from a
    // failed check.
    const auto restore = qScopeGuard(
        [&] { f.db().exec("UPDATE BUILD_FILE..tbCoRevenueCode SET Revenue = ? WHERE RevenueID = 'LB'", {laboratory}); });
    const QDate to = QDate::currentDate(), from = QDate(to.year(), to.month(), 1).addMonths(-1);
    modMain::OpenReport(modMain::ReportPath("IncomeReport_Summary.RPT"), "CLINICAL_AREA",
                        {qdt::shortDate(from), qdt::shortDate(to), "PA", gstrCompany, gstrAddress});
    QVERIFY(gobjReport);
    // Distinct revenue names are collected from the report's rows, one per revenue total line that
    // the PDF should show.
    const qdb::RecordSet& rows = gobjReport->tableData(0);
    QStringList revenues;
    for (int r = 0; r < rows.rowCount(); ++r)
        if (!revenues.contains(rows.text(r, "Revenue")))
            revenues << rows.text(r, "Revenue");
    // More than two revenues, including the long one, make sure the check covers ordinary names as
    // well as the wrapped one.
    QVERIFY(revenues.size() > 2);
    QVERIFY(revenues.contains(longName));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("IncomeReport_Summary.pdf");
    // The report is exported and then released before pdftotext runs.
    gobjReport->exportPdf(pdf);
    gobjReport.reset();

    QProcess p;
    // With -layout, pdftotext keeps the page columns, and "-" sends the text to standard output;
    // the wait is capped at two minutes.
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& revenue : std::as_const(revenues)) {
        // "Total" and the name on the total line; a name wrapped goes on under the line's totals.
        const QStringList words = revenue.split(' ', Qt::SkipEmptyParts);
        // For "AND BLOOD GAS" the pattern is \bTotal AND, then [\s\d.,-]+BLOOD, then
        // [\s\d.,-]+GAS, then (\s|$). Only spaces, line breaks and figures may lie between the
        // words, so the name's wrapped parts may sit under the totals, but any other text breaks
        // the match.
        QString pattern = "\\bTotal " + QRegularExpression::escape(words[0]);
        for (qsizetype k = 1; k < words.size(); ++k)
            pattern += "[\\s\\d.,-]+" + QRegularExpression::escape(words[k]);
        QVERIFY2(text.contains(QRegularExpression(pattern + "(\\s|$)")), qPrintable("Total " + revenue + " in\n" + text));
    }
    // A horizontal ellipsis in the text would show that something on the pages was cut short.
    QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text)); // nothing cut
}

QTEST_MAIN(TstReportCatalogue)
#include "tst_reportcatalogue.moc"
