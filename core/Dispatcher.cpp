// The main window's menu bar and the dispatcher of its outlook bar and menus: each entry checks its
// access right and opens its window, pop-up menu or report.
#include "core/Openers.h"
#include "core/OutlookBar.h"
#include "core/ReportCatalogue.h"
#include "core/frmDailyReport.h"
#include "core/frmDateEntry.h"
#include "core/frmMainMenu.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using namespace modGlobals;

// ---- Windows of the other subsystems ----------------------------------------------------------
// Every window of another subsystem opens through the opener registry, by its name; one that is not
// registered says "<caption> is not available yet.".

namespace {

// Shows a window that takes nothing, modally or beside the main window.
void openPlain(const QString& window, const QString& caption, bool modal = true)
{
    openers::Plain h;
    // With modal false the window opens beside the main window rather than blocking it. The menu
    // handlers for Pending Request, Pharmacy and CSR entry use this.
    h.Modal = modal;
    // Whether the window was found is not reported back here. Callers that need the outcome, such
    // as OpenOutPatientCharge, call openOrTell themselves.
    openers::openOrTell(window, caption, h);
}

} // namespace

// ---- The menu bar -----------------------------------------------------------------------------

namespace {

// A report entry of the menus and whether it checks right "16" itself.
struct ReportItem {
    // A pointer to a frmMainMenu QAction field. The table in buildMenus can then name each field
    // before it is assigned and read it through this->*member once every item exists.
    QAction* frmMainMenu::*member;
    // True puts "16" in the action's "right" property; false leaves that property empty.
    bool right16;
};

// The object name set here is the key reportEntry_Click passes to catalogue::entryFor, so renaming
// an item breaks its report lookup. The shortcut is set only when one is given, because the
// default key is empty.
QAction* item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {})
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

// The name goes on both the menu and its menuAction, so the action found by that name is the one
// that hides or shows the submenu.
QMenu* submenu(QMenu* parent, const char* name, const QString& caption)
{
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

} // namespace

// Every QAction field used by the reports table at the end must be assigned above it. The table
// dereferences the fields when it runs, so an unassigned one would be read as it stands.
void frmMainMenu::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MenuBar");
    auto title = [bar](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // One slot serves every report entry. The triggering action is passed along, so
    // reportEntry_Click can tell the entries apart by object name.
    auto report = [this](QAction* a, bool right16) {
        a->setProperty("right", right16 ? QStringLiteral("16") : QString());
        connect(a, &QAction::triggered, this, [this, a] { reportEntry_Click(a); });
    };
    // Each plain menu handler runs inside qui::guard, which is given the action's text along with
    // the member function to call.
    auto handler = [this](QAction* a, void (frmMainMenu::*fn)()) {
        connect(a, &QAction::triggered, this, [this, a, fn] { qui::guard(this, a->text(), [this, fn] { (this->*fn)(); }); });
    };

    // "Statistical Report": a pop-up of the outlook bar only.
    mnuStat = title("mnuStat", "Statistical Report");
    mnuProcedureStatistical = item(mnuStat, "mnuProcedureStatistical", "Procedure");
    mnuMedsStat = item(mnuStat, "mnuMedsStat", "Medicines and Supplies");
    // Hidden from the bar. RunSubMenu still pops it up from Reports entry 1 for GOLNEX and GOLVEX.
    mnuStat->menuAction()->setVisible(false);

    // "AuditReport": a title for BEZ, a pop-up for GOLNEX and GOLVEX.
    mnuAuditReport = title("mnuAuditReport", "AuditReport");
    mnuInPatient = item(mnuAuditReport, "mnuInPatient", "In-Patient");
    mnuOutPatient = item(mnuAuditReport, "mnuOutPatient", "Out-Patient");
    // Hidden from the bar. Reports entry 0 pops it up for GOLNEX and GOLVEX instead of running the
    // audit report directly.
    mnuAuditReport->menuAction()->setVisible(false);

    // "Monthly Report".
    mnuReportMonthly = title("mnuReportMonthly", "Monthly Report");
    mnuProcedure = submenu(mnuReportMonthly, "mnuProcedure", "Procedures");
    mnuABGMonth = item(mnuProcedure, "mnuABGMonth", "ABG Monthly");
    mnuABGDaily = item(mnuProcedure, "mnuABGDaily", "ABG Daily");
    mnuProcedureStat = item(mnuProcedure, "mnuProcedureStat", "Statistical Report");
    // The Procedures submenu is hidden, but its three items stay wired through the reports table
    // below.
    mnuProcedure->menuAction()->setVisible(false);
    mnuMedsSupplies = submenu(mnuReportMonthly, "mnuMedsSupplies", "Medicines and Supplies");
    mnuMedsSuppliesDaily = item(mnuMedsSupplies, "mnuMedsSuppliesDaily", "Daily Report");
    mnuMedsSuppliesStat = item(mnuMedsSupplies, "mnuMedsSuppliesStat", "Statistical Report");
    mnuMedsSupplies->menuAction()->setVisible(false);
    mnuMedsSupsSep = mnuReportMonthly->addSeparator();
    mnuMedsSupsSep->setObjectName("mnuMedsSupsSep");
    mnuMedsSupsSep->setVisible(false);
    mnuDoctorContribution = item(mnuReportMonthly, "mnuDoctorContribution", "Doctor Contribution Report");
    mnuDoctorContribution->setVisible(false);
    mnuMonthRepMonth = item(mnuReportMonthly, "mnuMonthRepMonth", "Monthly Report");
    mnuMonthDiagnostic = item(mnuReportMonthly, "mnuMonthDiagnostic", "Diagnostic Report");
    mnuMonthDiagnostic->setVisible(false);
    mnuMonthIncome = submenu(mnuReportMonthly, "mnuMonthIncome", "Income Report");
    menuIncomeReportDetailed = item(mnuMonthIncome, "menuIncomeReportDetailed", "Detailed");
    menuIncomeReportSummary = item(mnuMonthIncome, "menuIncomeReportSummary", "Summary");
    mnuCommission = item(mnuReportMonthly, "mnuCommission", "Commission Report");
    mnuCommission->setVisible(false);
    mnuPharmaRequest = item(mnuReportMonthly, "mnuPharmaRequest", "Requesting Status Report");
    mnuPharmaRequest->setVisible(false);
    mnuABGReport = item(mnuReportMonthly, "mnuABGReport", "Monthly ABG Report");
    mnuCensus = submenu(mnuReportMonthly, "mnuCensus", "Monthly Census Report");
    mnuABGExam = item(mnuCensus, "mnuABGExam", "ABG Exam");
    mnuProcedureCensus = item(mnuCensus, "mnuProcedureCensus", "Procedure Census Report");
    mnuSuppliesCensus = item(mnuCensus, "mnuSuppliesCensus", "Supplies Census Report");
    mnuPromissory = item(mnuReportMonthly, "mnuPromissory", "Promissory Note Reports");
    mnuSummary = submenu(mnuReportMonthly, "mnuSummary", "Pulmonary Summary Report");
    mnuInSummary = item(mnuSummary, "mnuInSummary", "In Patient Summary Report");
    mnuOutSummary = item(mnuSummary, "mnuOutSummary", "Out Patient Summary Report");
    mnuCashSummary = item(mnuSummary, "mnuCashSummary", "Cash Patient Summary Report");
    mnuPrepaid = item(mnuSummary, "mnuPrepaid", "Prepaid Summary Report");
    menuRental = item(mnuReportMonthly, "menuRental", "Equipment Rental Report");
    mnuMonthlyReportSupplies = item(mnuReportMonthly, "mnuMonthlyReportSupplies", "Pulmonary Monthly Report Supplies");
    mnuLedgerSep = mnuReportMonthly->addSeparator();
    mnuLedgerSep->setObjectName("mnuLedgerSep");
    // Patient Ledger is the only item of Monthly Report with its own handler. The handler checks
    // right "10"; the others run through the catalogue.
    mnuLedger = item(mnuReportMonthly, "mnuLedger", "Patient Ledger", QKeySequence(Qt::CTRL | Qt::Key_P));
    handler(mnuLedger, &frmMainMenu::mnuLedger_Click);

    // "Daily Income Report": a pop-up of the outlook bar only (hidden and disabled title).
    mnuReport = title("mnuReport", "Daily Income Report");
    mnuCharge = item(mnuReport, "mnuCharge", "Charge Patients (In/Out)");
    mnuCash = item(mnuReport, "mnuCash", "Cash Patients");
    mnuAll = item(mnuReport, "mnuAll", "All Patients");
    mnuAll->setVisible(false);
    // The menu is popped up from Reports entry 3. Hiding and disabling its title keeps it off the
    // bar without affecting the pop-up.
    mnuReport->menuAction()->setVisible(false);
    mnuReport->menuAction()->setEnabled(false);

    // "User Log", an item on the bar itself.
    mnuUserLog = bar->addAction("User Log");
    // User Log is an action on the bar itself, with no menu beneath it.
    mnuUserLog->setObjectName("mnuUserLog");
    handler(mnuUserLog, &frmMainMenu::mnuUserLog_Click);

    // "Others".
    mnuOthers = title("mnuOthers", "Others");
    mnuNebulization = item(mnuOthers, "mnuNebulization", "Nebulization", QKeySequence(Qt::CTRL | Qt::Key_N));
    handler(mnuNebulization, &frmMainMenu::mnuNebulization_Click);

    // "File Maintenance".
    mnuFile = title("mnuFile", "File Maintenance");
    mnuChargeslipSetting =
        item(mnuFile, "mnuChargeslipSetting", "Change Chargeslip Settings", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuChargeslipSetting->setVisible(false);
    handler(mnuChargeslipSetting, &frmMainMenu::mnuChargeslipSetting_Click);
    mnuCancelResult = item(mnuFile, "mnuCancelResult", "Result Cancellation");
    handler(mnuCancelResult, &frmMainMenu::mnuCancelResult_Click);
    mnuLock = item(mnuFile, "mnuLock", "Lock Computer", QKeySequence(Qt::CTRL | Qt::Key_L));
    handler(mnuLock, &frmMainMenu::mnuLock_Click);
    mnuFileSep = mnuFile->addSeparator();
    mnuFileSep->setObjectName("mnuFileSep");
    mnuFileSep->setVisible(false);
    // F1 to F5 reach the request windows directly from the keyboard, each through the same handler
    // as its menu item.
    mnuPending = item(mnuFile, "mnuPending", "Pending Request", QKeySequence(Qt::Key_F1));
    handler(mnuPending, &frmMainMenu::mnuPending_Click);
    mnuInRequest = item(mnuFile, "mnuInRequest", "In-Patient Request Entry", QKeySequence(Qt::Key_F2));
    handler(mnuInRequest, &frmMainMenu::mnuInRequest_Click);
    mnuPHEntry = item(mnuFile, "mnuPHEntry", "Pharmacy Request Entry", QKeySequence(Qt::Key_F3));
    handler(mnuPHEntry, &frmMainMenu::mnuPHEntry_Click);
    mnuCSEntry = item(mnuFile, "mnuCSEntry", "CSR Request Entry", QKeySequence(Qt::Key_F4));
    handler(mnuCSEntry, &frmMainMenu::mnuCSEntry_Click);
    mnuCancellation = item(mnuFile, "mnuCancellation", "Request Cancellation", QKeySequence(Qt::Key_F5));
    handler(mnuCancellation, &frmMainMenu::mnuCancellation_Click);
    mnuSearchChargeSlip = item(mnuFile, "mnuSearchChargeSlip", "Search ChargeSlip", QKeySequence(Qt::Key_F6));
    mnuSearchChargeSlip->setVisible(false);
    handler(mnuSearchChargeSlip, &frmMainMenu::mnuSearchChargeSlip_Click);

    // The report entries of the catalogue, each with the right it checks itself.
    const ReportItem reports[] = {
        {&frmMainMenu::mnuProcedureStatistical, false},
        {&frmMainMenu::mnuMedsStat, false},
        {&frmMainMenu::mnuInPatient, false},
        {&frmMainMenu::mnuOutPatient, false},
        {&frmMainMenu::mnuABGMonth, false},
        {&frmMainMenu::mnuABGDaily, false},
        {&frmMainMenu::mnuProcedureStat, false},
        {&frmMainMenu::mnuMedsSuppliesDaily, false},
        {&frmMainMenu::mnuMedsSuppliesStat, false},
        {&frmMainMenu::mnuDoctorContribution, false},
        {&frmMainMenu::mnuMonthRepMonth, true},
        {&frmMainMenu::mnuMonthDiagnostic, true},
        {&frmMainMenu::menuIncomeReportDetailed, true},
        {&frmMainMenu::menuIncomeReportSummary, true},
        {&frmMainMenu::mnuCommission, true},
        {&frmMainMenu::mnuPharmaRequest, true},
        {&frmMainMenu::mnuABGReport, false},
        {&frmMainMenu::mnuABGExam, true},
        {&frmMainMenu::mnuProcedureCensus, true},
        {&frmMainMenu::mnuSuppliesCensus, true},
        {&frmMainMenu::mnuPromissory, true},
        {&frmMainMenu::mnuInSummary, false},
        {&frmMainMenu::mnuOutSummary, false},
        {&frmMainMenu::mnuCashSummary, false},
        {&frmMainMenu::mnuPrepaid, false},
        {&frmMainMenu::menuRental, false},
        {&frmMainMenu::mnuMonthlyReportSupplies, false},
        {&frmMainMenu::mnuCharge, false},
        {&frmMainMenu::mnuCash, false},
        {&frmMainMenu::mnuAll, false},
    };
    // Runs last, after every field named in the table has been assigned above.
    for (const ReportItem& r : reports)
        report(this->*r.member, r.right16);
}

// Looks up the catalogue entry by the action's object name and the client name. When the catalogue
// has no entry for that pair, the click does nothing and no message is shown.
void frmMainMenu::reportEntry_Click(QAction* entry)
{
    qui::guard(this, entry->text(), [this, entry] {
        if (const catalogue::Entry* e = catalogue::entryFor(entry->objectName(), gstrClientName))
            RunReportEntry(*e);
    });
}

// ---- The report catalogue ---------------------------------------------------------------------

namespace {

// The period dialog; false when it was cancelled.
bool askPeriod()
{
    // The dialog's outcome is read only from gstrDateFrom: the text "CANCEL" there means it was
    // cancelled.
    qui::showModal(qui::instance<frmDateEntry>());
    return gstrDateFrom != QLatin1String("CANCEL");
}

} // namespace

// Checks run in a fixed order. An entry with right16 and Ask::Period stops before the period
// dialog when the user lacks right "16". A missing report file stops the entry before anything is
// opened.
void frmMainMenu::RunReportEntry(const catalogue::Entry& e)
{
    // 1. The right, 2. the period (or the marker a cancelled period dialog left), 3. the file.
    if (e.right16 && !checkRight(QStringLiteral("16")))
        return;
    // Period entries show the date dialog themselves. Marker entries show none and only test the
    // "CANCEL" value an earlier dialog left in gstrDateFrom.
    if (e.ask == catalogue::Ask::Period && !askPeriod())
        return;
    if (e.ask == catalogue::Ask::Marker && gstrDateFrom == QLatin1String("CANCEL"))
        return;
    const QString path = modMain::ReportPath(e.file);
    // The existence check runs only for entries marked fileCheck. A missing file is reported and
    // the report is not opened.
    if (e.fileCheck && !modMain::FileExists(path)) {
        modMain::ReportMissingFile(path);
        return;
    }
    // 4. The values as they are now (after an unlock: the new user's name), 5. open, 6. export, 7. show.
    const QVariantList params =
        catalogue::parameters(e, {gstrDateFrom, gstrDateTo, gstrCompany, gstrAddress,
                                  gobjCurrentUser ? gobjCurrentUser->employeename() : QString(""), gstrClientName});
    // Relocated entries go through OpenReportRelocated; the rest use OpenReport. Both receive the
    // same area name and parameters.
    if (e.relocated)
        modMain::OpenReportRelocated(path, QStringLiteral("CLINICAL_AREA"), params);
    else
        modMain::OpenReport(path, QStringLiteral("CLINICAL_AREA"), params);
    // The export offer comes after the report is opened and before it is shown.
    if (e.exportOffer)
        modMain::OfferExport(path);
    modMain::ShowReport(false, e.caption, false);
}

// Calls the stored procedure with today's date and an empty second argument. It then opens the
// report with today's date in qdt::usDate form and shows it under the given caption.
void frmMainMenu::RunCensus(const QString& procedure, const QString& file, const QString& caption)
{
    const QDate today = QDate::currentDate();
    gobjCurrentUser->sqlconnection().call(procedure, {qdt::ymdSlash(today), QString("")});
    modMain::OpenReport(modMain::ReportPath(file), QStringLiteral("CLINICAL_AREA"), {qdt::usDate(today)});
    modMain::ShowReport(false, caption, false);
}

// Reads the globals left after frmDailyReport closes. A "CANCEL" in gstrDateFrom ends the report
// before anything is opened.
void frmMainMenu::RunAuditReport()
{
    qui::showModal(qui::instance<frmDailyReport>());
    if (gstrDateFrom == QLatin1String("CANCEL"))
        return;
    // The stored date texts are parsed and formatted again with qdt::usDate before they are passed
    // to the report.
    const QString from = qdt::usDate(qdt::parseDate(gstrDateFrom));
    const QString to = qdt::usDate(qdt::parseDate(gstrDateTo));
    const bool bez = modMain::IsClient(QStringLiteral("BEZ"));
    QString path;
    // When gstrPerExam is "OK", the per-exam file is used with the item code among its five
    // parameters. Otherwise BEZ passes gstrCompany as a fifth parameter, and other clients pass
    // four.
    if (gstrPerExam == QLatin1String("OK")) {
        path = modMain::ReportPath(QStringLiteral("PulmoMonthlyReport_PerExam.RPT"));
        modMain::OpenReport(path, QStringLiteral("CLINICAL_AREA"), {from, to, gstrPatientClass, gstrReportItemCode, gstrAddress});
    } else {
        path = modMain::ReportPath(QStringLiteral("PulmoMonthlyReport.RPT"));
        if (bez)
            modMain::OpenReport(path, QStringLiteral("CLINICAL_AREA"), {from, to, gstrPatientClass, gstrCompany, gstrAddress});
        else
            modMain::OpenReport(path, QStringLiteral("CLINICAL_AREA"), {from, to, gstrPatientClass, gstrAddress});
    }
    // Export is offered only for BEZ, whichever file was opened.
    if (bez)
        modMain::OfferExport(path);
    modMain::ShowReport(false, QStringLiteral("Transaction Report"), false);
}

// Not used for GOLNEX or GOLVEX, which get the mnuStat pop-up instead. Here the period dialog
// comes first, and a cancel ends the report.
void frmMainMenu::RunStatisticalReport()
{
    if (!askPeriod())
        return;
    modMain::OpenReport(modMain::ReportPath(QStringLiteral("PulmoStatisticalReport.RPT")), QStringLiteral("CLINICAL_AREA"),
                        {gstrDateFrom, gstrDateTo, gstrCompany});
    modMain::ShowReport(false, QStringLiteral("Statistical Report"), false);
}

// ---- The dispatcher ---------------------------------------------------------------------------

void frmMainMenu::RunSubMenu(int index)
{
    // The entries are fetched for the group that is open now, so an index means something only
    // within m_openGroup. A negative index is ignored.
    const QList<outlook::Entry>& entries = outlook::entries(m_openGroup);
    if (index < 0)
        return;
    // Out-of-range indexes do nothing, with one exception: index 6 of Data Entry opens the cash
    // link, without a right check.
    if (index >= entries.size()) {
        // The cash link of Data Entry: no button reaches it, and it tests no right.
        if (m_openGroup == outlook::DataEntry && index == 6)
            OpenCashLink();
        return;
    }
    const outlook::Entry& entry = entries[index];
    const QString& caption = entry.caption;
    // GOLVEX is treated the same as GOLNEX for both pop-ups below.
    const bool golnex = modMain::IsClient("GOLNEX") || modMain::IsClient("GOLVEX");
    // The entry's right first, before anything else happens; the Audit Report of GOLNEX and GOLVEX
    // is a pop-up that tests none.
    const bool auditPopup = m_openGroup == outlook::Reports && index == 0 && golnex;
    // An empty right means no check. For example, GOLNEX's Reports entry 0 skips its right and
    // pops up mnuAuditReport. For BEZ the same entry tests its right before RunAuditReport runs.
    if (!entry.right.isEmpty() && !auditPopup && !checkRight(entry.right))
        return;

    switch (m_openGroup) {
    case outlook::DataEntry:
        switch (index) {
        case 0: openPlain("frmAssessment", caption); return;
        case 1: OpenOutPatientCharge(); return;
        case 2: OpenInPatientList(caption); return;
        case 3: OpenDischargeNotice(); return;
        case 4: openPlain("frmPHEntry", caption); return;
        case 5: openPlain("frmCSEntry", caption); return;
        }
        return;
    case outlook::Results:
        switch (index) {
        case 0:
            // frmResultEntry serves both entry and cancellation. The global flag is set on every
            // path before the window opens, so the mode of a previous opening does not carry over.
            gblnCancellationMode = false;
            openPlain("frmResultEntry", caption);
            return;
        case 1: openPlain("frmResultInquiry", caption); return;
        }
        return;
    case outlook::FileMaintenance:
        switch (index) {
        case 0:
            // The same window as Results entry 0, opened in cancellation mode.
            gblnCancellationMode = true;
            openPlain("frmResultEntry", caption);
            return;
        case 1: openPlain("frmRePrinting", caption); return;
        case 2: openPlain("frmPatientLedger", caption); return;
        case 3:
            // Both census entries go through RunCensus and differ only in procedure, file and
            // caption.
            RunCensus(QStringLiteral("PATIENT_DATA..sp_adm_censusbystation"), QStringLiteral("CensusByStation.RPT"),
                      QStringLiteral("Census by Station"));
            return;
        case 4:
            RunCensus(QStringLiteral("patient_data..sp_adm_censusallpatient"), QStringLiteral("GrandCensus.RPT"),
                      QStringLiteral("All Patients Census"));
            return;
        }
        return;
    case outlook::Reports:
        switch (index) {
        case 0:
            if (golnex)
                popup(mnuAuditReport);
            else
                RunAuditReport();
            return;
        case 1:
            if (golnex)
                popup(mnuStat);
            else
                RunStatisticalReport();
            return;
        case 2: popup(mnuReportMonthly); return;
        case 3: popup(mnuReport); return;
        case 4: openPlain("frmListAssessment", caption); return;
        case 5: openPlain("frmPHStatus", caption); return;
        case 6: openPlain("frmCSRStatus", caption); return;
        }
        return;
    case outlook::QuitApplication:
        switch (index) {
        case 0:
            // The main window closes only on Yes; any other answer leaves it open.
            if (qui::msgBox(QStringLiteral("Are you sure you want to exit the program?"), qui::vbYesNo | qui::vbQuestion,
                            QStringLiteral("Message")) == qui::vbYes)
                close();
            return;
        case 1:
            // The rights editor opens only when a current user exists and CheckUserSettings
            // returns true. Otherwise access is refused with a message.
            if (gobjCurrentUser && gobjCurrentUser->CheckUserSettings())
                openPlain("frmUserRights", caption);
            else
                qui::msgBox(QStringLiteral("Access denied"), qui::vbOKOnly | qui::vbCritical);
            return;
        }
        return;
    }
}

void frmMainMenu::OpenCashLink()
{
    // Only whether the procedure returns anything is tested. An empty result stops the cash link
    // with a message.
    if (gcnMain->call("Clinical_Area..sp_pulmocashlink").isEmpty())
        qui::msgBox(QStringLiteral("No Data to Process."), qui::vbOKOnly, QStringLiteral("Message"));
    else
        openPlain("frmListCashComm", QStringLiteral("Cash Link"));
}

void frmMainMenu::OpenInPatientList(const QString& caption)
{
    // A default InPatientList handle is used. Both the Data Entry button and the F2 menu item
    // reach the window through here.
    openers::InPatientList h;
    openers::openOrTell("frmListPatient", caption, h);
}

void frmMainMenu::OpenOutPatientCharge()
{
    const QString caption = QStringLiteral("Charge Entry");
    openers::OutPatientLookup lookup;
    // Stops when the look-up is not registered or when nothing was chosen in it.
    if (!openers::openOrTell("clsOutpatientSearch", caption, lookup) || !lookup.Chosen)
        return; // nothing chosen, or refused by the look-up's own account checks
    // A closed bill of a visit registered today takes no charges; a visit of an earlier day does.
    if (!lookup.BillingDate.trimmed().isEmpty() && qdt::parseDate(lookup.AdmDate) == QDate::currentDate()) {
        // The refusal needs both conditions: a non-blank billing date and an admission date of
        // today. A visit admitted on an earlier day goes on to the request window even with a
        // billing date.
        qui::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. ") + "\n" +
                        QStringLiteral("Please contact BILLING DEPARTMENT for further instructions."),
                    qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Closed Bill"));
        return;
    }
    // Charge entry from here is never on a cash basis. The cash fields are left empty and default,
    // and the patient list is shown.
    openers::OutRequest request;
    request.IdNumber = lookup.IdNumber;
    request.CashBasis = false;
    request.CashOrNum = QString("");
    request.CashPrice = qdb::Money();
    request.NurseCommnunication = false;
    request.ShowListPatient = true;
    openers::openOrTell("frmOutRequest", caption, request);
}

void frmMainMenu::btnTransaction_Click()
{
    // For any client but TRAVO, a click hides the button and opens nothing.
    if (!modMain::IsClient("TRAVO")) {
        btnTransaction->hide();
        return;
    }
    openPlain("frmTransaction", QStringLiteral("Print Request Form"));
}

// ---- Menu handlers ----------------------------------------------------------------------------

void frmMainMenu::mnuLedger_Click()
{
    // Right "10" guards the ledger. The Data Entry outlook route to the same window checks the
    // entry's own right instead.
    if (checkRight("10"))
        openPlain("frmPatientLedger", QStringLiteral("Patient Ledger"));
}

void frmMainMenu::mnuNebulization_Click() { openPlain("frmNebulization", QStringLiteral("Nebulization")); }

void frmMainMenu::mnuChargeslipSetting_Click()
{
    openPlain("frmChargeslipsetting", QStringLiteral("Change Chargeslip Settings"));
}

void frmMainMenu::mnuCancelResult_Click()
{
    // Right "20" guards result cancellation.
    if (checkRight("20"))
        openPlain("frmCancelResult", QStringLiteral("Result Cancellation"));
}

// The lock window opens modally, without a right check.
void frmMainMenu::mnuLock_Click() { openPlain("frmStandBy", QStringLiteral("Lock Computer")); }

void frmMainMenu::mnuPending_Click()
{
    // Shown beside the main window without a right and without looking for rows first.
    openPlain("frmCommunication", QStringLiteral("Pending Request"), false);
}

void frmMainMenu::mnuInRequest_Click()
{
    // Right "3" is checked before the in-patient list opens.
    if (checkRight("3"))
        OpenInPatientList(QStringLiteral("In-Patient Request Entry"));
}

// Opens beside the main window with no right check, unlike the Data Entry outlook entry for the
// same window, which tests its right and opens modally.
void frmMainMenu::mnuPHEntry_Click() { openPlain("frmPHEntry", QStringLiteral("Pharmacy Request Entry"), false); }

// Opens beside the main window with no right check, unlike the Data Entry outlook entry, which
// tests its right and opens modally.
void frmMainMenu::mnuCSEntry_Click() { openPlain("frmCSEntry", QStringLiteral("CSR Request Entry"), false); }

void frmMainMenu::mnuCancellation_Click()
{
    if (!checkRight("8"))
        return;
    // Runs only after right "8" passes. When the procedure returns nothing, cancellation mode is
    // left unchanged and the window does not open.
    if (gcnMain->call("Clinical_Area..sp_PulmoGetCancelRequest").isEmpty()) {
        qui::msgBox(QStringLiteral("No Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    gblnCancellationMode = true;
    openPlain("frmResultEntry", QStringLiteral("Request Cancellation"));
}

void frmMainMenu::mnuSearchChargeSlip_Click() { openPlain("frmChargeSlipSearch", QStringLiteral("Search ChargeSlip")); }

// User Log opens the frmPassEntry window modally, without a right check of its own here.
void frmMainMenu::mnuUserLog_Click() { openPlain("frmPassEntry", QStringLiteral("User Log")); }
