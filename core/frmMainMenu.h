#pragma once
#include "platform/db/RecordSet.h"

#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;
class clsCheckAccess;
namespace catalogue {
struct Entry;
}
namespace qagent {
class AgentControl;
class Character;
} // namespace qagent

// The program's one main window: the outlook bar on its left (five group buttons, each opening a
// column of icon buttons), the menu bar, the status bar, the client's logo and the nurse notices.
// Every other window opens from here, most after an access check ("Access denied" otherwise).
//
// The window is loaded (Form_Load) when it is first shown, before it becomes visible; closing it
// runs Form_Unload. Controls carry their design names as object names.
//
// The procedures of the pending-request and discharge notices (timers, blink, characters and list
// openers) are in Notices.cpp; the dispatcher, the menu handlers and the opening of other windows
// in Dispatcher.cpp.
class frmMainMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainMenu(QWidget* parent = nullptr);
    ~frmMainMenu() override;

    // ---- Controls --------------------------------------------------------------------------
    QWidget* picMainMenu = nullptr; // the outlook bar
    QList<QPushButton*> cmdMainMenu; // group buttons (one more element than groups)
    QList<QToolButton*> fltSubMenu; // icon buttons of the open group (7 slots)
    QList<QLabel*> lblSubMenus; // their captions
    QLabel* picLogo = nullptr;
    QLabel* Label4 = nullptr; // "Next Chargeslip # :" (hidden)
    QLabel* lblChargeslip = nullptr; // next charge slip number (hidden)
    QStatusBar* StatusBar1 = nullptr;
    QList<QLabel*> StatusBarPanels; // panels 1 to 4: user, server, date, time
    QLabel* labelnext = nullptr; // "Today is Holiday" (hidden by the splash window)
    QToolButton* btnTransaction = nullptr; // client TRAVO
    QLabel* Label2 = nullptr; // "Print Request Form"
    QPushButton* cmdPending = nullptr; // client VUL
    QPushButton* cmdCommunication = nullptr; // pending notice when the communication button is on
    QLabel* Label1 = nullptr; // "Nurse Pending Requests"
    QFrame* Frame1 = nullptr; // hidden: holds the timers and the agent controls

    QTimer tmrLight; // 50 ms: holiday marquee
    QTimer tmrMerlin; // 3000 ms: repeats the discharge announcement
    QTimer tmrNotice; // 3000 ms: discharge-notice poll
    QTimer Timer1; // 1000 ms: pending-request poll
    QTimer Timer2; // 50 ms: blink of the pending notice
    QTimer tmrDoc1; // not used
    QTimer tmrClock; // keeps the status bar's date and time current

    qagent::AgentControl* Agent1 = nullptr; // "merlin"
    qagent::AgentControl* Agent2 = nullptr; // "Vedid"
    // The "Vedid" character (null when its file could not be loaded).
    qagent::Character* Vedid = nullptr;

    // ---- Menus -----------------------------------------------------------------------------
    QMenu* mnuStat = nullptr; // "Statistical Report" (hidden title, pop-up)
    QAction* mnuProcedureStatistical = nullptr;
    QAction* mnuMedsStat = nullptr;
    QMenu* mnuAuditReport = nullptr; // "AuditReport" (title for BEZ, pop-up)
    QAction* mnuInPatient = nullptr;
    QAction* mnuOutPatient = nullptr;
    QMenu* mnuReportMonthly = nullptr; // "Monthly Report"
    QMenu* mnuProcedure = nullptr;
    QAction* mnuABGMonth = nullptr;
    QAction* mnuABGDaily = nullptr;
    QAction* mnuProcedureStat = nullptr;
    QMenu* mnuMedsSupplies = nullptr;
    QAction* mnuMedsSuppliesDaily = nullptr;
    QAction* mnuMedsSuppliesStat = nullptr;
    QAction* mnuMedsSupsSep = nullptr;
    QAction* mnuDoctorContribution = nullptr;
    QAction* mnuMonthRepMonth = nullptr;
    QAction* mnuMonthDiagnostic = nullptr;
    QMenu* mnuMonthIncome = nullptr;
    QAction* menuIncomeReportDetailed = nullptr;
    QAction* menuIncomeReportSummary = nullptr;
    QAction* mnuCommission = nullptr;
    QAction* mnuPharmaRequest = nullptr;
    QAction* mnuABGReport = nullptr;
    QMenu* mnuCensus = nullptr;
    QAction* mnuABGExam = nullptr;
    QAction* mnuProcedureCensus = nullptr;
    QAction* mnuSuppliesCensus = nullptr;
    QAction* mnuPromissory = nullptr;
    QMenu* mnuSummary = nullptr;
    QAction* mnuInSummary = nullptr;
    QAction* mnuOutSummary = nullptr;
    QAction* mnuCashSummary = nullptr;
    QAction* mnuPrepaid = nullptr;
    QAction* menuRental = nullptr;
    QAction* mnuMonthlyReportSupplies = nullptr;
    QAction* mnuLedgerSep = nullptr;
    QAction* mnuLedger = nullptr; // "Patient Ledger" Ctrl+P
    QMenu* mnuReport = nullptr; // "Daily Income Report" (hidden, disabled title, pop-up)
    QAction* mnuCharge = nullptr;
    QAction* mnuCash = nullptr;
    QAction* mnuAll = nullptr;
    QAction* mnuUserLog = nullptr; // "User Log", an item on the bar itself
    QMenu* mnuOthers = nullptr;
    QAction* mnuNebulization = nullptr; // Ctrl+N
    QMenu* mnuFile = nullptr; // "File Maintenance"
    QAction* mnuChargeslipSetting = nullptr; // Ctrl+C, hidden
    QAction* mnuCancelResult = nullptr;
    QAction* mnuLock = nullptr; // Ctrl+L
    QAction* mnuFileSep = nullptr; // hidden separator
    QAction* mnuPending = nullptr; // F1
    QAction* mnuInRequest = nullptr; // F2
    QAction* mnuPHEntry = nullptr; // F3
    QAction* mnuCSEntry = nullptr; // F4
    QAction* mnuCancellation = nullptr; // F5
    QAction* mnuSearchChargeSlip = nullptr; // F6, hidden

    // ---- Load and unload (Part of the window) ----------------------------------------------
    void Form_Load();
    // The status bar's USER panel: the login component's user (again after an unlock).
    void ShowUserPanel();
    void Form_Unload();
    bool loaded() const { return m_loaded; }
    bool unloaded() const { return m_unloaded; }

    // ---- Outlook bar -----------------------------------------------------------------------
    void BuildMainButtons();
    void LayoutMainButtons(const QStringList& captions);
    void cmdMainMenu_Click(int index);
    void MoveMainButtons(int index);
    void FillSubMenu();
    void ShowSubButtons(const QStringList& captions);
    void SetSubButtonTips(const QStringList& tips);
    void fltSubMenu_Click(int index);
    void fltSubMenu_MouseMove(int index);
    int openGroup() const { return m_openGroup; }
    int iconBase() const { return m_iconBase; }

    // ---- Dispatcher and menu handlers (Dispatcher.cpp) -------------------------------------
    void RunSubMenu(int index);
    void OpenOutPatientCharge();
    void OpenInPatientList(const QString& caption);
    void OpenCashLink();
    void btnTransaction_Click();
    void mnuLedger_Click();
    void mnuNebulization_Click();
    void mnuChargeslipSetting_Click();
    void mnuCancelResult_Click();
    void mnuLock_Click();
    void mnuPending_Click();
    void mnuInRequest_Click();
    void mnuPHEntry_Click();
    void mnuCSEntry_Click();
    void mnuCancellation_Click();
    void mnuSearchChargeSlip_Click();
    void mnuUserLog_Click();
    // A report entry of the menus (by its action).
    void reportEntry_Click(QAction* entry);
    // The report catalogue: an entry of the menus in its seven steps; the census buttons (the
    // procedure for today, then its report); the audit and statistical reports of the outlook bar.
    void RunReportEntry(const catalogue::Entry& e);
    void RunCensus(const QString& procedure, const QString& file, const QString& caption);
    void RunAuditReport();
    void RunStatisticalReport();
    // The pop-up menu opened last by an outlook-bar button (tests look at it).
    QMenu* lastPopup() const { return m_lastPopup; }

    // ---- Notices (Notices.cpp) -------------------------------------------------------------
    void Timer1_Timer();
    void Timer2_Timer();
    void tmrNotice_Timer();
    void tmrMerlin_Timer();
    void tmrLight_Timer();
    void AnnouncePendingRequest();
    void AnnounceDischargeNotice();
    void Agent1_Click();
    void Agent2_Click();
    void ShowCommunicationList();
    void cmdCommunication_Click();
    void Label1_Click();
    void cmdPending_Click();
    void OpenDischargeNotice();
    int blinkStep() const { return m_blinkStep; }
    // The "merlin" character (null when its file could not be loaded).
    qagent::Character* merlin() const;

    // True while windows other than this one are open (message boxes, modeless windows); the
    // session is then ended when the last of them closes.
    bool otherWindowsOpen() const;

protected:
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildDesign();
    void buildMenus();
    void buildNotices();
    void loadCharacters();
    void showClientLogo();
    void applyMenuSwitches();
    void updateClock();
    void EndSession();
    QPushButton* newGroupButton(int index);
    QToolButton* newIconButton(int index);
    QLabel* newIconLabel(int index);
    bool checkRight(const QString& rightsId);
    void popup(QMenu* menu);
    void listOpener(int which);
    void pollFailed(bool& flag, const char* what, const std::exception& e);

    bool m_loaded = false;
    bool m_loading = false;
    bool m_unloaded = false;
    bool m_sessionEnded = false;
    bool m_waitingForLastWindow = false;
    int m_openGroup = 0;
    int m_iconBase = 1;
    int m_blinkStep = 0;
    int m_marquee = 0;
    bool m_pendingPollFailed = false; // a failing poll is told once, until it works again
    bool m_noticePollFailed = false;
    std::unique_ptr<clsCheckAccess> m_access; // made on first use
    qdb::RecordSet m_pending; // the pending recordset of the polls and openers
    QPointer<QMenu> m_lastPopup;
    QWidget* m_canvas = nullptr; // the window's client area (colour or background picture)
};
