// The main window's menu bar and the dispatcher of its outlook bar and menus: each entry checks its
// access right and opens its window, pop-up menu or report.
#include "core/Dispatcher.h"

#include "core/OutlookBar.h"
#include "core/frmMainMenu.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

// ---- Windows of the other subsystems ----------------------------------------------------------
// Each opener returns false while its window does not exist in the program yet.

#define QL_NO_WINDOW(fn) \
    static bool fn() { return false; }

#if __has_include("billing/frmAssessment.h")
#include "billing/frmAssessment.h"
static bool openAssessment() { dispatch::showModalOrFront(qui::instance<frmAssessment>()); return true; }
#else
QL_NO_WINDOW(openAssessment)
#endif

#if __has_include("billing/frmListAssessment.h")
#include "billing/frmListAssessment.h"
static bool openListAssessment() { dispatch::showModalOrFront(qui::instance<frmListAssessment>()); return true; }
#else
QL_NO_WINDOW(openListAssessment)
#endif

#if __has_include("billing/frmPatientLedger.h")
#include "billing/frmPatientLedger.h"
static bool openPatientLedger() { dispatch::showModalOrFront(qui::instance<frmPatientLedger>()); return true; }
#else
QL_NO_WINDOW(openPatientLedger)
#endif

#if __has_include("ward/frmPHEntry.h")
#include "ward/frmPHEntry.h"
static bool openPHEntry(bool modal)
{
    auto* w = qui::instance<frmPHEntry>();
    modal ? dispatch::showModalOrFront(w) : qui::showModeless(w);
    return true;
}
#else
static bool openPHEntry(bool) { return false; }
#endif

#if __has_include("ward/frmCSEntry.h")
#include "ward/frmCSEntry.h"
static bool openCSEntry(bool modal)
{
    auto* w = qui::instance<frmCSEntry>();
    modal ? dispatch::showModalOrFront(w) : qui::showModeless(w);
    return true;
}
#else
static bool openCSEntry(bool) { return false; }
#endif

#if __has_include("ward/frmPHStatus.h")
#include "ward/frmPHStatus.h"
static bool openPHStatus() { dispatch::showModalOrFront(qui::instance<frmPHStatus>()); return true; }
#else
QL_NO_WINDOW(openPHStatus)
#endif

#if __has_include("ward/frmCSRStatus.h")
#include "ward/frmCSRStatus.h"
static bool openCSRStatus() { dispatch::showModalOrFront(qui::instance<frmCSRStatus>()); return true; }
#else
QL_NO_WINDOW(openCSRStatus)
#endif

#if __has_include("ward/frmNebulization.h")
#include "ward/frmNebulization.h"
static bool openNebulization() { dispatch::showModalOrFront(qui::instance<frmNebulization>()); return true; }
#else
QL_NO_WINDOW(openNebulization)
#endif

#if __has_include("ward/frmCommunication.h")
#include "ward/frmCommunication.h"
static bool openCommunicationModeless() { qui::showModeless(qui::instance<frmCommunication>()); return true; }
#else
QL_NO_WINDOW(openCommunicationModeless)
#endif

#if __has_include("results/frmResultEntry.h")
#include "results/frmResultEntry.h"
static bool openResultEntry() { dispatch::showModalOrFront(qui::instance<frmResultEntry>()); return true; }
#else
QL_NO_WINDOW(openResultEntry)
#endif

#if __has_include("results/frmResultInquiry.h")
#include "results/frmResultInquiry.h"
static bool openResultInquiry() { dispatch::showModalOrFront(qui::instance<frmResultInquiry>()); return true; }
#else
QL_NO_WINDOW(openResultInquiry)
#endif

#if __has_include("results/frmCancelResult.h")
#include "results/frmCancelResult.h"
static bool openCancelResult() { dispatch::showModalOrFront(qui::instance<frmCancelResult>()); return true; }
#else
QL_NO_WINDOW(openCancelResult)
#endif

#if __has_include("requests/frmRePrinting.h")
#include "requests/frmRePrinting.h"
static bool openRePrinting() { dispatch::showModalOrFront(qui::instance<frmRePrinting>()); return true; }
#else
QL_NO_WINDOW(openRePrinting)
#endif

#if __has_include("requests/frmChargeslipsetting.h")
#include "requests/frmChargeslipsetting.h"
static bool openChargeslipsetting() { dispatch::showModalOrFront(qui::instance<frmChargeslipsetting>()); return true; }
#else
QL_NO_WINDOW(openChargeslipsetting)
#endif

#if __has_include("requests/frmChargeSlipSearch.h")
#include "requests/frmChargeSlipSearch.h"
static bool openChargeSlipSearch() { dispatch::showModalOrFront(qui::instance<frmChargeSlipSearch>()); return true; }
#else
QL_NO_WINDOW(openChargeSlipSearch)
#endif

#if __has_include("requests/frmTransaction.h")
#include "requests/frmTransaction.h"
static bool openTransaction() { dispatch::showModalOrFront(qui::instance<frmTransaction>()); return true; }
#else
QL_NO_WINDOW(openTransaction)
#endif

#if __has_include("patients/frmListCashComm.h")
#include "patients/frmListCashComm.h"
static bool openListCashComm() { dispatch::showModalOrFront(qui::instance<frmListCashComm>()); return true; }
#else
QL_NO_WINDOW(openListCashComm)
#endif

#if __has_include("core/frmUserRights.h")
#include "core/frmUserRights.h"
static bool openUserRights() { dispatch::showModalOrFront(qui::instance<frmUserRights>()); return true; }
#else
QL_NO_WINDOW(openUserRights)
#endif

#if __has_include("core/frmStandBy.h")
#include "core/frmStandBy.h"
static bool openStandBy() { dispatch::showModalOrFront(qui::instance<frmStandBy>()); return true; }
#else
QL_NO_WINDOW(openStandBy)
#endif

#if __has_include("core/frmPassEntry.h")
#include "core/frmPassEntry.h"
static bool openPassEntry() { dispatch::showModalOrFront(qui::instance<frmPassEntry>()); return true; }
#else
QL_NO_WINDOW(openPassEntry)
#endif

// The in-patient list in front of request entry: loaded first (its own load fills its lists), then
// its patient-type list is fixed to in-patients, the walk-in button hidden, both walk-in captions
// emptied, and it is shown modally.
#if __has_include("patients/frmListPatient.h")
#include "patients/frmListPatient.h"
static bool openInPatientList()
{
    auto* w = qui::instance<frmListPatient>();
    [](auto* o) {
        if constexpr (requires { o->Form_Load(); })
            if (!o->isVisible()) o->Form_Load();
        if constexpr (requires { o->cboPatientType->setEnabled(false); o->cboPatientType->setCurrentIndex(0); }) {
            o->cboPatientType->setEnabled(false);
            o->cboPatientType->setCurrentIndex(0);
        }
        if constexpr (requires { o->cmdAddCashPatient->setVisible(false); })
            o->cmdAddCashPatient->setVisible(false);
        if constexpr (requires { o->lblCashPatient[0]->setText(QString()); o->lblCashPatient[1]->setText(QString()); }) {
            o->lblCashPatient[0]->setText(QString(""));
            o->lblCashPatient[1]->setText(QString(""));
        }
    }(w);
    dispatch::showModalOrFront(w);
    return true;
}
#else
QL_NO_WINDOW(openInPatientList)
#endif

// Out-patient charge entry: the out-patient look-up, the closed-bill test, then the request window.
#if __has_include("requests/frmOutRequest.h")
#include "requests/frmOutRequest.h"
static bool showOutRequest(const QString& idNumber)
{
    auto* w = qui::instance<frmOutRequest>();
    const bool set = QL_HANDOVER_SET(w, IdNumber, idNumber) && QL_HANDOVER_SET(w, CashBasis, false)
                     && QL_HANDOVER_SET(w, CashOrNum, QString("")) && QL_HANDOVER_SET(w, CashPrice, 0.0)
                     && QL_HANDOVER_SET(w, NurseCommnunication, false) && QL_HANDOVER_SET(w, ShowListPatient, true);
    if (!set)
        return false;
    dispatch::showModalOrFront(w);
    return true;
}
#else
static bool showOutRequest(const QString&) { return false; }
#endif

#if __has_include("patients/clsOutpatientSearch.h")
#include "patients/clsOutpatientSearch.h"
// False when a window it needs is not there yet.
static bool openOutPatientCharge()
{
    clsOutpatientSearch search;
    if (!search.ValidatePatient(QString("")))
        return true;  // nothing chosen, or refused by the look-up's own account checks
    // A closed bill of a visit registered today takes no charges; a visit of an earlier day does.
    if (!search.BillingDate().trimmed().isEmpty() && qdt::parseDate(search.AdmDate()) == QDate::currentDate()) {
        qui::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. ") + "\n"
                        + QStringLiteral("Please contact BILLING DEPARTMENT for further instructions."),
                    qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Closed Bill"));
        return true;
    }
    return showOutRequest(search.IdNumber());
}
#else
QL_NO_WINDOW(openOutPatientCharge)
#endif

// ---- The menu bar -----------------------------------------------------------------------------

namespace {

// A report entry of the menus and whether it checks right "16" itself.
struct ReportItem {
    QAction* frmMainMenu::*member;
    bool right16;
};

QAction* item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {})
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

QMenu* submenu(QMenu* parent, const char* name, const QString& caption)
{
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

} // namespace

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
    auto report = [this](QAction* a, bool right16) {
        a->setProperty("right", right16 ? QStringLiteral("16") : QString());
        connect(a, &QAction::triggered, this, [this, a] { reportEntry_Click(a); });
    };
    auto handler = [this](QAction* a, void (frmMainMenu::*fn)()) {
        connect(a, &QAction::triggered, this, [this, a, fn] {
            qui::guard(this, a->text(), [this, fn] { (this->*fn)(); });
        });
    };

    // "Statistical Report": a pop-up of the outlook bar only.
    mnuStat = title("mnuStat", "Statistical Report");
    mnuProcedureStatistical = item(mnuStat, "mnuProcedureStatistical", "Procedure");
    mnuMedsStat = item(mnuStat, "mnuMedsStat", "Medicines and Supplies");
    mnuStat->menuAction()->setVisible(false);

    // "AuditReport": a title for BEZ, a pop-up for GOLNEX and GOLVEX.
    mnuAuditReport = title("mnuAuditReport", "AuditReport");
    mnuInPatient = item(mnuAuditReport, "mnuInPatient", "In-Patient");
    mnuOutPatient = item(mnuAuditReport, "mnuOutPatient", "Out-Patient");
    mnuAuditReport->menuAction()->setVisible(false);

    // "Monthly Report".
    mnuReportMonthly = title("mnuReportMonthly", "Monthly Report");
    mnuProcedure = submenu(mnuReportMonthly, "mnuProcedure", "Procedures");
    mnuABGMonth = item(mnuProcedure, "mnuABGMonth", "ABG Monthly");
    mnuABGDaily = item(mnuProcedure, "mnuABGDaily", "ABG Daily");
    mnuProcedureStat = item(mnuProcedure, "mnuProcedureStat", "Statistical Report");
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
    mnuLedger = item(mnuReportMonthly, "mnuLedger", "Patient Ledger", QKeySequence(Qt::CTRL | Qt::Key_P));
    handler(mnuLedger, &frmMainMenu::mnuLedger_Click);

    // "Daily Income Report": a pop-up of the outlook bar only (hidden and disabled title).
    mnuReport = title("mnuReport", "Daily Income Report");
    mnuCharge = item(mnuReport, "mnuCharge", "Charge Patients (In/Out)");
    mnuCash = item(mnuReport, "mnuCash", "Cash Patients");
    mnuAll = item(mnuReport, "mnuAll", "All Patients");
    mnuAll->setVisible(false);
    mnuReport->menuAction()->setVisible(false);
    mnuReport->menuAction()->setEnabled(false);

    // "User Log", an item on the bar itself.
    mnuUserLog = bar->addAction("User Log");
    mnuUserLog->setObjectName("mnuUserLog");
    handler(mnuUserLog, &frmMainMenu::mnuUserLog_Click);

    // "Others".
    mnuOthers = title("mnuOthers", "Others");
    mnuNebulization = item(mnuOthers, "mnuNebulization", "Nebulization", QKeySequence(Qt::CTRL | Qt::Key_N));
    handler(mnuNebulization, &frmMainMenu::mnuNebulization_Click);

    // "File Maintenance".
    mnuFile = title("mnuFile", "File Maintenance");
    mnuChargeslipSetting = item(mnuFile, "mnuChargeslipSetting", "Change Chargeslip Settings", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuChargeslipSetting->setVisible(false);
    handler(mnuChargeslipSetting, &frmMainMenu::mnuChargeslipSetting_Click);
    mnuCancelResult = item(mnuFile, "mnuCancelResult", "Result Cancellation");
    handler(mnuCancelResult, &frmMainMenu::mnuCancelResult_Click);
    mnuLock = item(mnuFile, "mnuLock", "Lock Computer", QKeySequence(Qt::CTRL | Qt::Key_L));
    handler(mnuLock, &frmMainMenu::mnuLock_Click);
    mnuFileSep = mnuFile->addSeparator();
    mnuFileSep->setObjectName("mnuFileSep");
    mnuFileSep->setVisible(false);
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

    // The report entries (Parts of the report catalogue), with the right each checks itself.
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
    for (const ReportItem& r : reports)
        report(this->*r.member, r.right16);
}

void frmMainMenu::reportEntry_Click(QAction* entry)
{
    qui::guard(this, entry->text(), [this, entry] {
        const QString right = entry->property("right").toString();
        if (!right.isEmpty() && !checkRight(right))
            return;
        notAvailable(entry->text());
    });
}

// ---- The dispatcher ---------------------------------------------------------------------------

void frmMainMenu::RunSubMenu(int index)
{
    const QList<outlook::Entry>& entries = outlook::entries(m_openGroup);
    const QString caption = index < entries.size() ? entries[index].caption : QString();
    // The right first, before anything else happens (but for the entries that test none).
    auto granted = [&](const char* right) { return checkRight(QString::fromLatin1(right)); };
    auto open = [&](bool opened) {
        if (!opened)
            notAvailable(caption);
    };
    const bool golnex = modMain::IsClient("GOLNEX") || modMain::IsClient("GOLVEX");

    switch (m_openGroup) {
    case outlook::DataEntry:
        switch (index) {
        case 0: if (granted("1")) open(openAssessment()); return;
        case 1: if (granted("2")) OpenOutPatientCharge(); return;
        case 2: if (granted("3")) open(openInPatientList()); return;
        case 3: if (granted("4")) OpenDischargeNotice(); return;
        case 4: if (granted("5")) open(openPHEntry(true)); return;
        case 5: if (granted("5")) open(openCSEntry(true)); return;
        case 6: {
            // The cash link: no button reaches it, and it tests no right.
            const qdb::RecordSet rs = gcnMain ? gcnMain->call("Clinical_Area..sp_pulmocashlink")
                                              : modGlobals::loginConnection().call("Clinical_Area..sp_pulmocashlink");
            if (rs.isEmpty())
                qui::msgBox(QStringLiteral("No Data to Process."), qui::vbOKOnly, QStringLiteral("Message"));
            else if (!openListCashComm())
                notAvailable(QStringLiteral("Cash Link"));
            return;
        }
        }
        return;
    case outlook::Results:
        switch (index) {
        case 0:
            if (granted("6")) {
                gblnCancellationMode = false;
                open(openResultEntry());
            }
            return;
        case 1: if (granted("7")) open(openResultInquiry()); return;
        }
        return;
    case outlook::FileMaintenance:
        switch (index) {
        case 0:
            if (granted("8")) {
                gblnCancellationMode = true;
                open(openResultEntry());
            }
            return;
        case 1: if (granted("9")) open(openRePrinting()); return;
        case 2: if (granted("10")) open(openPatientLedger()); return;
        case 3: if (granted("11")) notAvailable(caption); return;  // census report
        case 4: if (granted("12")) notAvailable(caption); return;
        }
        return;
    case outlook::Reports:
        switch (index) {
        case 0:
            if (golnex)
                popup(mnuAuditReport);
            else if (granted("14"))
                notAvailable(caption);  // the transaction report
            return;
        case 1:
            if (!granted("15"))
                return;
            if (golnex)
                popup(mnuStat);
            else
                notAvailable(caption);  // the statistical report
            return;
        case 2: if (granted("16")) popup(mnuReportMonthly); return;
        case 3: if (granted("17")) popup(mnuReport); return;
        case 4: if (granted("18")) open(openListAssessment()); return;
        case 5: if (granted("19")) open(openPHStatus()); return;
        case 6: if (granted("19")) open(openCSRStatus()); return;
        }
        return;
    case outlook::QuitApplication:
        switch (index) {
        case 0:
            if (qui::msgBox(QStringLiteral("Are you sure you want to exit the program?"),
                            qui::vbYesNo | qui::vbQuestion, QStringLiteral("Message")) == qui::vbYes)
                close();
            return;
        case 1:
            if (gobjCurrentUser && gobjCurrentUser->CheckUserSettings())
                open(openUserRights());
            else
                qui::msgBox(QStringLiteral("Access denied"), qui::vbOKOnly | qui::vbCritical);
            return;
        }
        return;
    }
}

void frmMainMenu::OpenOutPatientCharge()
{
    if (!openOutPatientCharge())
        notAvailable(QStringLiteral("Charge Entry"));
}

void frmMainMenu::btnTransaction_Click()
{
    if (!modMain::IsClient("TRAVO")) {
        btnTransaction->hide();
        return;
    }
    if (!openTransaction())
        notAvailable(QStringLiteral("Print Request Form"));
}

// ---- Menu handlers ----------------------------------------------------------------------------

void frmMainMenu::mnuLedger_Click()
{
    if (checkRight("10") && !openPatientLedger())
        notAvailable(QStringLiteral("Patient Ledger"));
}

void frmMainMenu::mnuNebulization_Click()
{
    if (!openNebulization())
        notAvailable(QStringLiteral("Nebulization"));
}

void frmMainMenu::mnuChargeslipSetting_Click()
{
    if (!openChargeslipsetting())
        notAvailable(QStringLiteral("Change Chargeslip Settings"));
}

void frmMainMenu::mnuCancelResult_Click()
{
    if (checkRight("20") && !openCancelResult())
        notAvailable(QStringLiteral("Result Cancellation"));
}

void frmMainMenu::mnuLock_Click()
{
    if (!openStandBy())
        notAvailable(QStringLiteral("Lock Computer"));
}

void frmMainMenu::mnuPending_Click()
{
    // Shown beside the main window without a right and without looking for rows first.
    if (!openCommunicationModeless())
        notAvailable(QStringLiteral("Pending Request"));
}

void frmMainMenu::mnuInRequest_Click()
{
    if (checkRight("3") && !openInPatientList())
        notAvailable(QStringLiteral("In-Patient Request Entry"));
}

void frmMainMenu::mnuPHEntry_Click()
{
    if (!openPHEntry(false))
        notAvailable(QStringLiteral("Pharmacy Request Entry"));
}

void frmMainMenu::mnuCSEntry_Click()
{
    if (!openCSEntry(false))
        notAvailable(QStringLiteral("CSR Request Entry"));
}

void frmMainMenu::mnuCancellation_Click()
{
    if (!checkRight("8"))
        return;
    qdb::RecordSet rs = gcnMain ? gcnMain->call("Clinical_Area..sp_PulmoGetCancelRequest")
                                : modGlobals::loginConnection().call("Clinical_Area..sp_PulmoGetCancelRequest");
    if (rs.isEmpty()) {
        qui::msgBox(QStringLiteral("No Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    rs = {};
    gblnCancellationMode = true;
    if (!openResultEntry())
        notAvailable(QStringLiteral("Request Cancellation"));
}

void frmMainMenu::mnuSearchChargeSlip_Click()
{
    if (!openChargeSlipSearch())
        notAvailable(QStringLiteral("Search ChargeSlip"));
}

void frmMainMenu::mnuUserLog_Click()
{
    if (!openPassEntry())
        notAvailable(QStringLiteral("User Log"));
}
