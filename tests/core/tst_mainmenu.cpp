// The main window: outlook bar geometry, client switches, the dispatcher's rights, menus and keys,
// load failures and the end of the session.
#include "core/MainWindowFixture.h"

#include "core/OutlookBar.h"
#include "core/modMainReports.h"
#include "patients/frmListPatient.h"
#include "patients/frmRegisteredOPD.h"
#include "platform/db/DateText.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

using namespace modGlobals;

using qui::MsgScript;

namespace {

// Texts of the visible, non-separator actions in menu order, as a person reads a menu bar or a
// menu.
QStringList visibleTexts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        if (a->isVisible() && !a->isSeparator())
            out << a->text();
    return out;
}

// Labels of the icon slots that would be visible on the window; isVisibleTo answers this even
// while the window itself is hidden.
QStringList visibleIcons(frmMainMenu* w)
{
    QStringList out;
    for (int i = 0; i < w->fltSubMenu.size(); ++i)
        if (w->fltSubMenu[i]->isVisibleTo(w))
            out << w->lblSubMenus[i]->text();
    return out;
}

} // namespace

class TstMainMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The shared fixture is set up once for all tests; each test opens its main windows
        // through it.
        f.setUp();
        // The census reports open their templates from the project's Reports folder.
        modMain::SetAppPath(qEnvironmentVariable("QUELLORA_SOURCE_DIR"));
    }
    void cleanupTestCase() { f.tearDown(); }
    // QtTest calls cleanup after every test function and after every data row, so each row starts
    // with no windows left open.
    void cleanup() { f.closeWindows(); }

    void outlookArithmetic_data();
    void outlookArithmetic();
    void outlookBarOpensOneGroupAtATime();
    void iconsAndCursorResources();
    void logoFilesBesideTheProgram();
    void clientSwitches_data();
    void clientSwitches();
    void dispatcherChecksRights_data();
    void dispatcherChecksRights();
    void everyEntryOpensItsWindowOrSaysNotAvailable_data();
    void everyEntryOpensItsWindowOrSaysNotAvailable();
    void inPatientListIsPrepared();
    void chargeEntryAndClosedBills_data();
    void chargeEntryAndClosedBills();
    void menuEntriesCheckRights_data();
    void menuEntriesCheckRights();
    void pressWhileEntryRunsDoesNothing();
    void shortcutsOfHiddenItemsDoNotAct();
    void quitQuestion_data();
    void quitQuestion();
    void sessionEndsWithTheLastWindow();
    void drugComponentsThatCannotConnect_data();
    void drugComponentsThatCannotConnect();
    void captionAndStatusBar();
    void screenshots();

private:
    // Shared by every test except drugComponentsThatCannotConnect, which builds a fixture of its
    // own and then sets this one up again.
    MainWindowFixture f;
};

// ---- Outlook bar -------------------------------------------------------------------------------

void TstMainMenu::outlookArithmetic_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QList<int>>("groupTops");
    QTest::addColumn<QList<int>>("iconTops");
    QTest::addColumn<QList<int>>("labelTops");
    // The worked example: File Maintenance open.
    QTest::newRow("File Maintenance") << 2 << QList<int>{0, 375, 750, 7485, 7860} << QList<int>{1350, 2150, 2950, 3750, 4550}
                                      << QList<int>{1950, 2750, 3550, 4350, 5150};
    // With the first group open, every other group sits at the bottom, the first of them at 7860 -
    // 3 * 375 = 6735. The six icons start at 0 + 600.
    QTest::newRow("Data Entry") << 0 << QList<int>{0, 6735, 7110, 7485, 7860} << QList<int>{600, 1400, 2200, 3000, 3800, 4600}
                                << QList<int>{1200, 2000, 2800, 3600, 4400, 5200};
    // With the last group open no group lies below it, so all five stack from the top and its two
    // icons start at 1500 + 600.
    QTest::newRow("Quit Application, the last")
        << 4 << QList<int>{0, 375, 750, 1125, 1500} << QList<int>{2100, 2900} << QList<int>{2700, 3500};
}

void TstMainMenu::outlookArithmetic()
{
    QFETCH(int, group);
    QFETCH(QList<int>, groupTops);
    QFETCH(QList<int>, iconTops);
    QFETCH(QList<int>, labelTops);
    // groupTops gives every group's top for the open group; iconTops and labelTops take the open
    // group's top and its number of entries.
    const QList<int> tops = outlook::groupTops(group);
    QCOMPARE(tops, groupTops);
    const int n = int(outlook::entries(group).size());
    QCOMPARE(outlook::iconTops(tops[group], n), iconTops);
    QCOMPARE(outlook::labelTops(tops[group], n), labelTops);
}

void TstMainMenu::outlookBarOpensOneGroupAtATime()
{
    f.setRights({});
    frmMainMenu* w = f.openMainWindow();
    // Six group-button elements (one never shown) and seven icon slots.
    QCOMPARE(w->cmdMainMenu.size(), 6);
    // The sixth group button is never shown, so only five groups are laid out.
    QVERIFY(!w->cmdMainMenu[5]->isVisibleTo(w));
    QCOMPARE(w->fltSubMenu.size(), 7);
    QCOMPARE(w->openGroup(), 0);
    QCOMPARE(visibleIcons(w), outlook::captions(outlook::DataEntry));
    // The base number of the open group's icons; it becomes 20 once the third group opens.
    QCOMPARE(w->iconBase(), 1);

    w->cmdMainMenu_Click(2); // the worked example, on the widgets
    QCOMPARE(w->iconBase(), 20);
    QCOMPARE(visibleIcons(w), outlook::captions(outlook::FileMaintenance));
    // The same tops as the first data row of outlookArithmetic, now read back from the widgets
    // after conversion with qui::tw.
    const QList<int> groupTops{0, 375, 750, 7485, 7860};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(w->cmdMainMenu[i]->y(), qui::tw(groupTops[i]));
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(w->fltSubMenu[i]->y(), qui::tw(1350 + 800 * i));
        QCOMPARE(w->lblSubMenus[i]->y(), qui::tw(1950 + 800 * i));
        QCOMPARE(w->fltSubMenu[i]->height(), qui::tw(600));
    }
    QCOMPARE(w->fltSubMenu[2]->toolTip(), QString("Patient's LEdger"));

    // The open group's button again changes nothing.
    w->cmdMainMenu[3]->move(0, 1);
    // Button 3 was moved off its place first. If clicking the open group laid the bar out again,
    // the button would be back at its computed top instead of y = 1.
    w->cmdMainMenu_Click(2);
    QCOMPARE(w->cmdMainMenu[3]->y(), 1);

    w->cmdMainMenu_Click(1);
    QCOMPARE(visibleIcons(w), (QStringList{"Result Entry", "Result Inquiry"}));
    w->cmdMainMenu_Click(3);
    // The fourth group fills all seven slots, the last being CSR Request Status.
    QCOMPARE(visibleIcons(w).size(), 7);
    QCOMPARE(w->fltSubMenu[6]->toolTip(), QString("CSR Request Status"));
    w->cmdMainMenu_Click(4);
    QCOMPARE(w->fltSubMenu[0]->toolTip(), QString("Exit Application"));
    QCOMPARE(visibleIcons(w), (QStringList{"Quit Application", "User Rights"}));
}

void TstMainMenu::iconsAndCursorResources()
{
    // Icon numbers run by group in tens (1-6, 10-11, 20-24, 30-36, 40-41). Each must load at 32 by
    // 32 device-independent pixels.
    const QList<int> shown{1, 2, 3, 4, 5, 6, 10, 11, 20, 21, 22, 23, 24, 30, 31, 32, 33, 34, 35, 36, 40, 41};
    for (int n : shown) {
        const QPixmap pm = outlook::icon(n);
        QVERIFY2(!pm.isNull(), qPrintable(QString::number(n)));
        QCOMPARE(pm.deviceIndependentSize().toSize(), QSize(32, 32));
    }
    // 7, 25 and 26 also exist although they are left out of the list above; 8 has no icon and
    // gives a null pixmap.
    for (int n : {7, 25, 26})
        QVERIFY(outlook::hasIcon(n));
    QVERIFY(outlook::icon(8).isNull());
    // Cursor 101 is a 32 by 32 bitmap cursor with its hot spot at (12, 1); moving the mouse over
    // an icon slot puts it on that slot.
    const QCursor hand = outlook::cursor(101);
    QCOMPARE(hand.shape(), Qt::BitmapCursor);
    QCOMPARE(hand.hotSpot(), QPoint(12, 1));
    QCOMPARE(hand.pixmap().size(), QSize(32, 32));

    f.setRights({});
    frmMainMenu* w = f.openMainWindow();
    w->fltSubMenu_MouseMove(0);
    QCOMPARE(w->fltSubMenu[0]->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(w->fltSubMenu[0]->cursor().hotSpot(), QPoint(12, 1));
}

// The logo pictures lie beside the program.
void TstMainMenu::logoFilesBesideTheProgram()
{
    const QImage logo(outlook::besideProgram("VisualQEL.JPG"));
    QCOMPARE(logo.size(), qui::twSize(9615, 7395)); // the size of picLogo
    const QImage background(outlook::besideProgram("QEL_GOLNEX.jpg"));
    // The background must cover at least 1280 by 800, the size at which screenshots grabs the main
    // window.
    QVERIFY(background.width() >= 1280 && background.height() >= 800);
}

// ---- Client switches ---------------------------------------------------------------------------

void TstMainMenu::clientSwitches_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("logo"); // picLogo shown (else the background picture)
    QTest::addColumn<QStringList>("titles"); // visible titles of the menu bar
    QTest::addColumn<QStringList>("monthly");
    QTest::addColumn<bool>("pending"); // cmdPending
    QTest::addColumn<bool>("transaction"); // btnTransaction with "Print Request Form"
    QTest::addColumn<int>("dailyItems");
    QTest::addColumn<bool>("auditPopup"); // Audit Report pops up without right 14

    // Menu-bar titles for most clients; only one row shows AuditReport in place of Monthly Report.
    const QStringList bar{"Monthly Report", "User Log", "Others", "File Maintenance"};
    const QStringList common{"Monthly Report", "Income Report", "Monthly ABG Report", "Pulmonary Monthly Report Supplies",
                             "Patient Ledger"};
    const QStringList gol{"Procedures", "Medicines and Supplies", "Monthly ABG Report", "Pulmonary Monthly Report Supplies",
                          "Patient Ledger"};
    // The first two client codes show the background picture instead of the logo and have monthly
    // entries of their own. They also let a user without right 14 open the Audit Report popup.
    QTest::newRow("GOLNEX") << "GOLNEX" << false << bar << gol << false << false << 2 << true;
    QTest::newRow("GOLVEX") << "GOLVEX" << false << bar << gol << false << false << 2 << true;
    QTest::newRow("BEZ") << "BEZ" << true << QStringList{"AuditReport", "User Log", "Others", "File Maintenance"}
                         << QStringList{"Monthly Report", "Income Report", "Monthly Census Report", "Patient Ledger"} << false
                         << false << 2 << false;
    QTest::newRow("VOKA") << "VOKA" << true << bar << QStringList{"Monthly Report",          "Income Report",
                                                                  "Monthly ABG Report",      "Pulmonary Summary Report",
                                                                  "Equipment Rental Report", "Pulmonary Monthly Report Supplies",
                                                                  "Patient Ledger"}
                          << false << false << 2 << false;
    // Only the exact code shows cmdPending and a third daily item. "vul" and "VUL " below get the
    // defaults, so codes match with their case and blanks.
    QTest::newRow("VUL") << "VUL" << true << bar << common << true << false << 3 << false;
    QTest::newRow("TRAVO") << "TRAVO" << true << bar << common << false << true << 2 << false;
    QTest::newRow("JAT") << "JAT" << true << bar << common << false << false << 2 << false;
    QTest::newRow("another code") << "MERIDIAN" << true << bar << common << false << false << 2 << false;
    // An empty or unknown code takes every default.
    QTest::newRow("empty") << "" << true << bar << common << false << false << 2 << false;
    QTest::newRow("vul in lower case") << "vul" << true << bar << common << false << false << 2 << false;
    QTest::newRow("VUL with a blank") << "VUL " << true << bar << common << false << false << 2 << false;
}

void TstMainMenu::clientSwitches()
{
    QFETCH(QString, client);
    QFETCH(bool, logo);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, monthly);
    QFETCH(bool, pending);
    QFETCH(bool, transaction);
    QFETCH(int, dailyItems);
    QFETCH(bool, auditPopup);

    f.setRights({});
    frmMainMenu* w = f.openMainWindow(client);
    QCOMPARE(w->picLogo->isVisibleTo(w), logo);
    // A visible logo also needs a non-null pixmap, read from the file beside the program; a hidden
    // one has none.
    QCOMPARE(w->picLogo->pixmap().isNull(), !logo); // the logo file beside the program was read
    const QColor bar = w->picMainMenu->palette().color(QPalette::Window);
    // The bar colour and Label1's text colour switch together with the logo.
    QCOMPARE(bar, logo ? qui::vbColor(0x00832C16) : qui::vbColor(0x80FF80));
    QCOMPARE(w->Label1->palette().color(QPalette::WindowText), logo ? QColor(Qt::white) : QColor(Qt::black));
    QCOMPARE(visibleTexts(w->menuBar()->actions()), titles);
    QCOMPARE(visibleTexts(w->mnuReportMonthly->actions()), monthly);
    QCOMPARE(w->cmdPending->isVisibleTo(w), pending);
    QCOMPARE(w->btnTransaction->isVisibleTo(w), transaction);
    QCOMPARE(w->Label2->isVisibleTo(w), transaction);
    // Only the count of daily income items is compared: two, or three for one client.
    QCOMPARE(visibleTexts(w->mnuReport->actions()).size(), dailyItems);

    // Audit Report for a user without right 14.
    w->cmdMainMenu_Click(outlook::Reports);
    // No rights are set here, so Audit Report opens its popup only for the clients whose row says
    // so. For the others the only message is "Access denied" and no popup is left.
    w->fltSubMenu_Click(0);
    if (auditPopup) {
        QCOMPARE(w->lastPopup(), w->mnuAuditReport);
        QCOMPARE(visibleTexts(w->mnuAuditReport->actions()), (QStringList{"In-Patient", "Out-Patient"}));
        QVERIFY(MsgScript::texts().isEmpty());
        w->mnuAuditReport->close();
    } else {
        QCOMPARE(MsgScript::texts(), QStringList{"Access denied"});
        QVERIFY(!w->lastPopup());
    }
    // The transaction button of another client hides itself when pressed (it cannot be seen).
    if (!transaction) {
        w->btnTransaction_Click();
        QVERIFY(!w->btnTransaction->isVisibleTo(w));
    }
}

// ---- Dispatcher --------------------------------------------------------------------------------

void TstMainMenu::dispatcherChecksRights_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expect"); // "denied", "window:<class>", "popup:<menu>", "message:<text>"

    // Each row is an outlook entry: its group, its slot, the single right it needs, and what
    // opening it shows.
    struct Row {
        const char* name;
        int group, index;
        const char* right;
        const char* window;
    };
    const Row rows[] = {
        {"Assessment", 0, 0, "1", "window:frmAssessment"},
        {"Charge Entry", 0, 1, "2", "window:clsOutpatientSearch/frmRegisteredOPD"},
        {"In-Patient Request Entry", 0, 2, "3", "window:frmListPatient"},
        {"Discharge Notice", 0, 3, "4", "window:frmDischargeNotice"},
        {"Pharmacy Request Entry", 0, 4, "5", "window:frmPHEntry"},
        {"CSR Request Entry", 0, 5, "5", "window:frmCSEntry"},
        {"Result Entry", 1, 0, "6", "window:frmResultEntry"},
        {"Result Inquiry", 1, 1, "7", "window:frmResultInquiry"},
        {"Request Cancellation", 2, 0, "8", "window:frmResultEntry"},
        {"Re-Print Chargeslip", 2, 1, "9", "window:frmRePrinting"},
        {"Patient's Ledger", 2, 2, "10", "window:frmPatientLedger"},
        {"Census by Station", 2, 3, "11", "shown:frmReportViewer"},
        {"All Patient Census", 2, 4, "12", "shown:frmReportViewer"},
        {"Audit Report", 3, 0, "14", "shown:frmDailyReport"},
        {"Statistical Report", 3, 1, "15", "shown:frmDateEntry"},
        {"Monthly Report", 3, 2, "16", "popup:mnuReportMonthly"},
        {"Daily Income Report", 3, 3, "17", "popup:mnuReport"},
        {"Assessment Status", 3, 4, "18", "window:frmListAssessment"},
        {"Pharmacy Request Status", 3, 5, "19", "window:frmPHStatus"},
        {"CSR Request Status", 3, 6, "19", "window:frmCSRStatus"},
    };
    // Each entry yields two rows: one granted with its own right, and one refused with right 13
    // alone, which guards no entry listed here.
    for (const Row& r : rows) {
        QTest::addRow("%s granted", r.name) << "" << QStringList{r.right} << r.group << r.index << r.window;
        QTest::addRow("%s refused", r.name) << "" << QStringList{"13"} << r.group << r.index << "denied";
    }
    // One right guards several entries; the right of the neighbour opens nothing.
    QTest::newRow("right 5 opens CSR Request Entry") << "" << QStringList{"5"} << 0 << 5 << "window:frmCSEntry";
    // Right 18 (Assessment Status) does not open slot 5 of the fourth group, which needs right 19.
    QTest::newRow("right 18 is not right 19") << "" << QStringList{"18"} << 3 << 5 << "denied";
    // The client changes the rules: for this code Audit Report needs no right, while Statistical
    // Report needs right 15 and then opens mnuStat instead of a window.
    QTest::newRow("Audit Report GOLNEX, no right") << "GOLNEX" << QStringList{} << 3 << 0 << "popup:mnuAuditReport";
    QTest::newRow("Statistical Report GOLNEX, no right") << "GOLNEX" << QStringList{} << 3 << 1 << "denied";
    QTest::newRow("Statistical Report GOLNEX, right 15") << "GOLNEX" << QStringList{"15"} << 3 << 1 << "popup:mnuStat";
    QTest::newRow("Monthly Report BEZ, right 16") << "BEZ" << QStringList{"16"} << 3 << 2 << "popup:mnuReportMonthly";
    // "userSettings" and "nocash" are not rights. The test takes them out of the list and turns
    // them into the fixture's user-settings flag and into the cash-request data.
    QTest::newRow("User Rights without the permission") << "" << QStringList{"1", "2", "3"} << 4 << 1 << "denied";
    QTest::newRow("User Rights with the permission") << "" << QStringList{"userSettings"} << 4 << 1 << "window:frmUserRights";
    // With no cash request waiting, the cash link says "No Data to Process." in a box titled
    // "Message". With one waiting (request code 00), it opens frmListCashComm.
    QTest::newRow("cash link, no waiting cash request") << "" << QStringList{"nocash"} << 0 << 6 << "message:No Data to Process.";
    QTest::newRow("cash link with a waiting cash request") << "" << QStringList{} << 0 << 6 << "window:frmListCashComm";
}

void TstMainMenu::dispatcherChecksRights()
{
    QFETCH(QString, client);
    QFETCH(QStringList, rights);
    QFETCH(int, group);
    QFETCH(int, index);
    QFETCH(QString, expect);

    // removeAll returns how many entries it removed, so each pseudo-right becomes a flag and only
    // numbered rights reach setRights.
    const bool userSettings = rights.removeAll("userSettings") > 0;
    if (rights.removeAll("nocash") > 0)
        f.db().exec("UPDATE STATION..tbNurseCommunicationFile SET IsCash = 'N'");
    else
        f.db().exec("UPDATE STATION..tbNurseCommunicationFile SET IsCash = 'Y' WHERE RequestCode = '00'");
    f.setRights(rights, userSettings);
    // The flag is set to the opposite of what each entry must leave: true before Result Entry and
    // false before Request Cancellation. The check after opening therefore proves that the entry
    // set it itself.
    gblnCancellationMode = group == outlook::Results; // the entries set it themselves
    frmMainMenu* w = f.openMainWindow(client);
    w->cmdMainMenu_Click(group);
    w->fltSubMenu_Click(index);

    // The entry's caption, empty for a slot beyond the group's entries; the cash link is checked
    // against "Cash Link" instead.
    const QString caption = outlook::entries(group).value(index).caption;
    if (expect == "denied") {
        QCOMPARE(MsgScript::texts(), QStringList{"Access denied"});
        QCOMPARE(MsgScript::shown().first().buttons, qui::vbOKOnly | qui::vbCritical);
        QCOMPARE(MsgScript::shown().first().title, QCoreApplication::applicationName());
        // A refused entry opens no window; the splash window frmshow may be the only one recorded.
        QVERIFY(qui::ModalScript::shownClasses().isEmpty() || qui::ModalScript::shownClasses() == QStringList{"frmshow"});
        QVERIFY(!w->lastPopup());
    } else if (expect.startsWith("window:")) {
        // A "window:" value may carry a second class after '/', the window seen first; it is
        // passed to opened as the third argument.
        const QString cls = expect.mid(7).section('/', 0, 0);
        QVERIFY2(MainWindowFixture::opened(cls, group == 0 && index == 6 ? QString("Cash Link") : caption,
                                           expect.mid(7).section('/', 1)),
                 qPrintable(MsgScript::texts().join(" | ")));
        if (cls == "frmResultEntry")
            QCOMPARE(gblnCancellationMode, group == outlook::FileMaintenance);
    } else if (expect.startsWith("shown:")) {
        QVERIFY2(qui::ModalScript::shownClasses().contains(expect.mid(6)),
                 qPrintable(qui::ModalScript::shownClasses().join(" ")));
        QVERIFY2(MsgScript::texts().isEmpty(), qPrintable(MsgScript::texts().join(" | ")));
    } else if (expect.startsWith("popup:")) {
        QVERIFY(w->lastPopup());
        QCOMPARE(w->lastPopup()->objectName(), expect.mid(6));
        QVERIFY(w->lastPopup()->isVisible());
        QVERIFY(w->lastPopup()->isEnabled()); // its entries can be chosen
        QVERIFY(MsgScript::texts().isEmpty());
        w->lastPopup()->close();
    } else {
        QCOMPARE(MsgScript::texts(), QStringList{expect.mid(8)});
        QCOMPARE(MsgScript::shown().first().title, QString("Message"));
    }
    // The button takes presses again once its entry is done.
    QVERIFY(w->fltSubMenu[index]->isEnabled());
}

// Every outlook-bar button, menu item and notice opener, and what it does today for a user with every
// right: opens its window (registered by its subsystem) or says "<caption> is not available yet.".
// The windows still to be built are the rows marked false; each lands with its own window.
void TstMainMenu::everyEntryOpensItsWindowOrSaysNotAvailable_data()
{
    QTest::addColumn<QString>("entry"); // "bar:<group>:<index>", "menu:<action>", "notice:<opener>"
    QTest::addColumn<QString>("window"); // the window the registry opens ("" for a report)
    QTest::addColumn<QString>("shown"); // what a person sees open first ("" the window itself)
    QTest::addColumn<QString>("caption"); // of the "not available yet" message
    QTest::addColumn<bool>("available");

    struct Row {
        const char* entry;
        const char* window;
        const char* shown;
        const char* caption;
        bool available;
    };
    // Each row lists an entry, the registered window it opens, the window seen first when another
    // comes up before it, and the caption used in the not-available message.
    const Row rows[] = {
        {"bar:0:0", "frmAssessment", "", "Assessment", true},
        {"bar:0:1", "clsOutpatientSearch", "frmRegisteredOPD", "Charge Entry", true},
        {"bar:0:2", "frmListPatient", "", "In-Patient Request Entry", true},
        {"bar:0:3", "frmDischargeNotice", "", "Discharge Notice", true},
        {"bar:0:4", "frmPHEntry", "", "Pharmacy Request Entry", true},
        {"bar:0:5", "frmCSEntry", "", "CSR Request Entry", true},
        {"bar:0:6", "frmListCashComm", "", "Cash Link", true},
        {"bar:1:0", "frmResultEntry", "", "Result Entry", true},
        {"bar:1:1", "frmResultInquiry", "", "Result Inquiry", true},
        {"bar:2:0", "frmResultEntry", "", "Request Cancellation", true},
        {"bar:2:1", "frmRePrinting", "", "Re-Print Chargeslip", true},
        {"bar:2:2", "frmPatientLedger", "", "Patient's Ledger", true},
        {"bar:3:4", "frmListAssessment", "", "Assessment Status", true},
        {"bar:3:5", "frmPHStatus", "", "Pharmacy Request Status", true},
        {"bar:3:6", "frmCSRStatus", "", "CSR Request Status", true},
        {"bar:4:1", "frmUserRights", "", "User Rights", true},
        {"menu:mnuLedger", "frmPatientLedger", "", "Patient Ledger", true},
        {"menu:mnuNebulization", "frmNebulization", "", "Nebulization", true},
        {"menu:mnuChargeslipSetting", "frmChargeslipsetting", "", "Change Chargeslip Settings", true},
        {"menu:mnuCancelResult", "frmCancelResult", "", "Result Cancellation", true},
        {"menu:mnuLock", "frmStandBy", "", "Lock Computer", true},
        {"menu:mnuPending", "frmCommunication", "", "Pending Request", true},
        {"menu:mnuInRequest", "frmListPatient", "", "In-Patient Request Entry", true},
        {"menu:mnuPHEntry", "frmPHEntry", "", "Pharmacy Request Entry", true},
        {"menu:mnuCSEntry", "frmCSEntry", "", "CSR Request Entry", true},
        {"menu:mnuSearchChargeSlip", "frmChargeSlipSearch", "", "Search ChargeSlip", true},
        {"menu:mnuUserLog", "frmPassEntry", "", "User Log", true},
        {"menu:btnTransaction", "frmTransaction", "", "Print Request Form", true},
        {"notice:ShowCommunicationList", "frmCommunication", "", "Communication File", true},
        {"notice:cmdCommunication", "frmCommunication", "", "Communication File", true},
        {"notice:cmdPending", "frmCommunication", "", "Communication File", true},
        {"notice:Agent1", "frmDischargeNotice", "", "Discharge Notice", true},
        // Request Cancellation (F5) first asks for a cancellable request, which only charged
        // requests give: its window is the one of "bar:2:0".
    };
    // The entry strings double as the data tags.
    for (const Row& r : rows)
        QTest::newRow(r.entry) << r.entry << r.window << r.shown << r.caption << r.available;
}

void TstMainMenu::everyEntryOpensItsWindowOrSaysNotAvailable()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    QFETCH(QString, shown);
    QFETCH(QString, caption);
    QFETCH(bool, available);

    QStringList every;
    // Rights 1 to 20 plus the user-settings permission give a user every right, and one cash
    // request is made to wait so the cash link opens its list.
    for (int r = 1; r <= 20; ++r)
        every << QString::number(r);
    f.setRights(every, true);
    f.db().exec("UPDATE STATION..tbNurseCommunicationFile SET IsCash = 'Y' WHERE RequestCode = '00'");
    // The transaction button is visible only for the client code that shows it (as clientSwitches
    // checks), so that row opens the window with that code.
    frmMainMenu* w = f.openMainWindow(entry == "menu:btnTransaction" ? QString("TRAVO") : QString(""));
    const QString kind = entry.section(':', 0, 0), name = entry.section(':', 1);
    if (kind == "bar") {
        // For "bar:2:1", name is "2:1": the group is its first section, and the index is the
        // entry's third section.
        const int group = name.section(':', 0, 0).toInt(), index = entry.section(':', 2).toInt();
        w->cmdMainMenu_Click(group);
        w->fltSubMenu_Click(index);
    } else if (kind == "menu" || kind == "report") {
        if (name == "btnTransaction") {
            w->btnTransaction_Click();
        } else {
            // Menu items are found by object name among the window's children; a missing name
            // fails the row.
            auto* action = w->findChild<QAction*>(name);
            QVERIFY(action);
            if (kind == "report")
                caption = action->text();
            action->trigger();
        }
    } else if (name == "ShowCommunicationList") {
        w->ShowCommunicationList();
    } else if (name == "cmdCommunication") {
        w->cmdCommunication_Click();
    } else if (name == "cmdPending") {
        w->cmdPending_Click();
    } else if (name == "Agent1") {
        w->Agent1_Click();
    }

    // The registry must agree with the row: a listed window is registered exactly when it is
    // marked available. A row with no window skips this check.
    if (!window.isEmpty())
        QCOMPARE(openers::isRegistered(window), available);
    if (available) {
        QVERIFY2(MainWindowFixture::opened(window, caption, shown), qPrintable(MsgScript::texts().join(" | ")));
    } else {
        // An unavailable entry must show the message that openers::notAvailableText builds from
        // its caption.
        QVERIFY2(MsgScript::texts().contains(openers::notAvailableText(caption)), qPrintable(MsgScript::texts().join(" | ")));
    }
}

// The in-patient list opens for in-patients only: its patient kind fixed, the walk-in side hidden.
void TstMainMenu::inPatientListIsPrepared()
{
    f.setRights({"3"});
    frmMainMenu* w = f.openMainWindow();
    bool checked = false;
    // Runs once when the list window is shown. It records whether the patient kind is disabled at
    // index 0, the add-cash button is hidden and both cash-patient labels are empty, then closes
    // the window; checked stays false if the list never shows.
    qui::ModalScript::once<frmListPatient>([&](frmListPatient* l) {
        checked = !l->cboPatientType->isEnabled() && l->cboPatientType->currentIndex() == 0 &&
                  !l->cmdAddCashPatient->isVisible() && l->lblCashPatient[0]->text().isEmpty() &&
                  l->lblCashPatient[1]->text().isEmpty();
        l->close();
    });
    // The single list instance is first put into a state another opener could leave it in, so the
    // checks prove that F2 fixes the kind and clears the walk-in side again.
    auto* list = qui::instance<frmListPatient>(); // left as another opener could leave it
    list->cboPatientType->setEnabled(true);
    list->cboPatientType->setCurrentIndex(1);
    list->lblCashPatient[0]->setText("DOE, JANE");
    list->lblCashPatient[1]->setText("OR-1");
    w->mnuInRequest->trigger(); // F2: prepared as by the outlook bar
    QVERIFY(checked);
    QVERIFY(MsgScript::texts().isEmpty());
}

// A closed bill of a visit registered today takes no charges; one registered earlier does. (A
// closed visit gets this far only for a patient of the Wexmora programme: the look-up refuses the
// others itself.)
void TstMainMenu::chargeEntryAndClosedBills_data()
{
    QTest::addColumn<int>("registeredDaysAgo");
    QTest::addColumn<bool>("billClosed");
    QTest::addColumn<bool>("closedBillMessage");
    QTest::newRow("closed, registered today") << 0 << true << true;
    QTest::newRow("closed, registered yesterday") << 1 << true << false;
    QTest::newRow("open, registered today") << 0 << false << false;
}

void TstMainMenu::chargeEntryAndClosedBills()
{
    QFETCH(int, registeredDaysAgo);
    QFETCH(bool, billClosed);
    QFETCH(bool, closedBillMessage);
    f.setRights({"2"});
    // The visit is registered today or earlier, at 8:30. A closed bill gets a billing date an hour
    // after registration; an open one gets NULL.
    const QDateTime reg = QDateTime(QDate::currentDate().addDays(-registeredDaysAgo), QTime(8, 30));
    f.db().exec("INSERT OR REPLACE INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName) VALUES('HX1', 'REYES', 'ANA')");
    f.db().exec("INSERT OR REPLACE INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, BillingDate, Wexmora) "
                "VALUES('OX1', 'HX1', ?, ?, 1)",
                {qdt::storage(reg), billClosed ? QVariant(qdt::storage(reg.addSecs(3600))) : QVariant()});
    // gblnIsWexmora is forced on only for the click and restored right after it, before any check
    // can fail and leave it set.
    const bool wexmora = gblnIsWexmora;
    gblnIsWexmora = true;
    frmMainMenu* w = f.openMainWindow();
    // Stands in for the patient search: it picks visit OX1, marks the choice valid and hides
    // itself.
    qui::ModalScript::once<frmRegisteredOPD>([](frmRegisteredOPD* c) {
        c->ResultCode = "OX1";
        c->Valid = true;
        c->hide();
    });
    // No group is clicked first; the first group is open, so slot 1 is Charge Entry.
    w->fltSubMenu_Click(1);
    gblnIsWexmora = wexmora;
    // Only a bill closed on the day of registration refuses charges, with the Closed Bill box and
    // no frmOutRequest. Otherwise frmOutRequest opens as Charge Entry.
    if (closedBillMessage) {
        QCOMPARE(MsgScript::texts(), QStringList{"Cannot post charges because the patient's account has already been closed. \n"
                                                 "Please contact BILLING DEPARTMENT for further instructions."});
        QCOMPARE(MsgScript::shown().first().title, QString("Closed Bill"));
        QCOMPARE(MsgScript::shown().first().buttons, qui::vbOKOnly | qui::vbExclamation);
        QVERIFY(!qui::ModalScript::shownClasses().contains("frmOutRequest"));
    } else {
        QVERIFY2(MainWindowFixture::opened("frmOutRequest", "Charge Entry"), qPrintable(MsgScript::texts().join(" | ")));
    }
}

// ---- Menu bar ----------------------------------------------------------------------------------

void TstMainMenu::menuEntriesCheckRights_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QStringList>("messages");

    // Each row names a menu action by its object name and gives the user's rights. The expected
    // result is either the messages in order or a single "window:<class>" entry.
    QTest::newRow("Patient Ledger, no right 10") << "mnuLedger" << QStringList{} << QStringList{"Access denied"};
    QTest::newRow("Result Cancellation, no right 20") << "mnuCancelResult" << QStringList{"8"} << QStringList{"Access denied"};
    QTest::newRow("In-Patient Request Entry, no right 3") << "mnuInRequest" << QStringList{} << QStringList{"Access denied"};
    QTest::newRow("Request Cancellation, no right 8") << "mnuCancellation" << QStringList{} << QStringList{"Access denied"};
    QTest::newRow("Request Cancellation, nothing to cancel")
        << "mnuCancellation" << QStringList{"8"} << QStringList{"No Patient Found."};
    QTest::newRow("Monthly Report entry, no right 16") << "mnuMonthRepMonth" << QStringList{} << QStringList{"Access denied"};
    // An empty list means no message at all: the entry went on to ask for the period.
    QTest::newRow("Monthly Report entry, right 16: the period is asked")
        << "mnuMonthRepMonth" << QStringList{"16"} << QStringList{};
    QTest::newRow("Monthly ABG Report checks no right: the period is asked") << "mnuABGReport" << QStringList{} << QStringList{};
    QTest::newRow("Nebulization checks no right") << "mnuNebulization" << QStringList{} << QStringList{"window:frmNebulization"};
    QTest::newRow("Pending Request checks no right") << "mnuPending" << QStringList{} << QStringList{"window:frmCommunication"};
    QTest::newRow("Pharmacy Request Entry (F3)") << "mnuPHEntry" << QStringList{} << QStringList{"window:frmPHEntry"};
    QTest::newRow("CSR Request Entry (F4)") << "mnuCSEntry" << QStringList{} << QStringList{"window:frmCSEntry"};
    QTest::newRow("Lock Computer") << "mnuLock" << QStringList{} << QStringList{"window:frmStandBy"};
    QTest::newRow("User Log") << "mnuUserLog" << QStringList{} << QStringList{"window:frmPassEntry"};
}

void TstMainMenu::menuEntriesCheckRights()
{
    QFETCH(QString, item);
    QFETCH(QStringList, rights);
    QFETCH(QStringList, messages);
    f.setRights(rights);
    if (QString(QTest::currentDataTag()).contains("nothing to cancel")) // the demo's charged requests are resulted
        f.db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestStatus = 'X'");
    frmMainMenu* w = f.openMainWindow();
    auto* action = w->findChild<QAction*>(item);
    QVERIFY(action);
    action->trigger();
    if (messages.size() == 1 && messages.first().startsWith("window:")) {
        const QString cls = messages.first().mid(7);
        // The window may carry the action's text or "Communication File", the caption
        // frmCommunication opens with from Pending Request.
        QVERIFY2(MainWindowFixture::opened(cls, action->text()) || MainWindowFixture::opened(cls, "Communication File"),
                 qPrintable(MsgScript::texts().join(" | ")));
        return;
    }
    QCOMPARE(MsgScript::texts(), messages);
}

// A press that arrives while the entry of its button still runs (a modal window or message box is up)
// does nothing: the entry runs once.
void TstMainMenu::pressWhileEntryRunsDoesNothing()
{
    f.setRights({});
    frmMainMenu* w = f.openMainWindow();
    // The original rights procedure is kept so the wrapper can call through to it and the test can
    // put it back.
    const qdb::Procedure original = *qdb::ProcedureRegistry::find("CLINICAL_AREA..spPulmo_GetSavedUserRights");
    int checks = 0;
    bool disabledWhileRunning = false;
    // The wrapper runs on each rights check. On the first one it records whether slot 0 is
    // disabled and presses the slot again while the first press is still inside its entry.
    qdb::ProcedureRegistry::add("CLINICAL_AREA..spPulmo_GetSavedUserRights", [&](qdb::Database& db, const QStringList& a) {
        if (++checks == 1) {
            disabledWhileRunning = !w->fltSubMenu[0]->isEnabled();
            w->fltSubMenu_Click(0); // the second press
        }
        return original(db, a);
    });
    w->fltSubMenu_Click(0);
    // The original is restored before the checks, so a failing check leaves no wrapper behind for
    // later tests.
    qdb::ProcedureRegistry::add("CLINICAL_AREA..spPulmo_GetSavedUserRights", original);
    // A single rights check means the second press did nothing; the one "Access denied" comes from
    // the first press.
    QCOMPARE(checks, 1);
    QVERIFY(disabledWhileRunning);
    QCOMPARE(MsgScript::texts(), QStringList{"Access denied"});
    QVERIFY(w->fltSubMenu[0]->isEnabled());
}

void TstMainMenu::shortcutsOfHiddenItemsDoNotAct()
{
    f.setRights({});
    // Nothing to announce: no character window comes up (the test platform activates every window
    // shown, even one that asks not to be).
    f.db().exec("UPDATE STATION..tbNurseDischargeNotice SET PAClearDate = coalesce(PAClearDate, '2025-01-01 00:00:00')");
    // gblnAllowVedid is switched off only while the window opens, then restored.
    const bool vedid = gblnAllowVedid;
    gblnAllowVedid = false;
    frmMainMenu* w = f.openMainWindow();
    gblnAllowVedid = vedid;
    // The window is made active so the key clicks reach its shortcuts.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->mnuInRequest->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(w->mnuChargeslipSetting->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier); // hidden "Change Chargeslip Settings"
    QTest::keyClick(w, Qt::Key_F6); // hidden "Search ChargeSlip"
    QVERIFY(MsgScript::texts().isEmpty());
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmChargeslipsetting"));

    QTest::keyClick(w, Qt::Key_F2); // a user without right 3
    QCOMPARE(MsgScript::texts(), QStringList{"Access denied"});
    MsgScript::reset();
    // F5 (Request Cancellation) also checks its right first, so a user with no rights is refused.
    QTest::keyClick(w, Qt::Key_F5);
    QCOMPARE(MsgScript::texts(), QStringList{"Access denied"});
}

// ---- Leaving -----------------------------------------------------------------------------------

void TstMainMenu::quitQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(qui::vbNo);
    // Closing the box is scripted as MsgScript::CloseBox and must behave like No.
    QTest::newRow("close box") << int(MsgScript::CloseBox);
    QTest::newRow("Yes") << int(qui::vbYes);
}

void TstMainMenu::quitQuestion()
{
    QFETCH(int, answer);
    f.setRights({}); // Quit needs no right
    frmMainMenu* w = f.openMainWindow();
    const qlonglong session = glngLogSequence;
    w->cmdMainMenu_Click(outlook::QuitApplication);
    // The answer is queued before the click, so the question box gets it when it comes up.
    if (answer == MsgScript::CloseBox)
        MsgScript::pushClose();
    else
        MsgScript::push(answer);
    w->fltSubMenu_Click(0);
    QCOMPARE(MsgScript::texts(), QStringList{"Are you sure you want to exit the program?"});
    QCOMPARE(MsgScript::shown().first().title, QString("Message"));
    QCOMPARE(MsgScript::shown().first().buttons, qui::vbYesNo | qui::vbQuestion);
    const bool yes = answer == qui::vbYes;
    // Only Yes hides the window, closes the session and ends its trail with "Exit program;".
    QCOMPARE(w->isVisible(), !yes);
    QCOMPARE(f.sessionClosed(session), yes);
    QCOMPARE(f.trail(session).endsWith("Exit program;"), yes);
}

// Closing the main window closes no other window; the session ends with the last window.
void TstMainMenu::sessionEndsWithTheLastWindow()
{
    f.setRights({});
    frmMainMenu* w = f.openMainWindow();
    const qlonglong session = glngLogSequence;
    QDialog other; // a window opened modeless from the menus
    other.setWindowTitle("Communication File");
    other.show();
    w->close(); // the close box asks nothing
    QVERIFY(MsgScript::texts().isEmpty());
    QVERIFY(other.isVisible());
    QVERIFY(!f.sessionClosed(session));
    // The drug list stays loaded while another window is still open.
    QVERIFY(gobjDrugList);
    QVERIFY(!f.trail(session).contains("Exit program;"));
    // Closing the main window stops both of its timers.
    QVERIFY(!w->Timer1.isActive() && !w->tmrNotice.isActive());

    other.close();
    // Closing the last window ends the session: the exit is written to the trail once, and the
    // drug list is released.
    QVERIFY(f.sessionClosed(session));
    QCOMPARE(f.trail(session), QString("LogIn:Exit program;"));
    QVERIFY(!gobjDrugList);
}

void TstMainMenu::drugComponentsThatCannotConnect_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");
    QTest::newRow("drug list") << "INVENTORY..tbInvent"
                               << "Cannot load supplies list.";
    QTest::newRow("drug component") << "INVENTORY..tbInvStockCard"
                                    << "Cannot load supplies information.";
}

void TstMainMenu::drugComponentsThatCannotConnect()
{
    QFETCH(QString, table);
    QFETCH(QString, message);
    MainWindowFixture g; // a database of its own: a table goes
    g.setUp();
    // Dropping the table makes the matching load fail when the window is shown.
    g.db().execScript(QString("DROP TABLE %1").arg(table));
    g.setRights({});
    // These globals are set by hand to the state the main window expects at login: an empty
    // client, a new drug object and an open session.
    gstrClientName = "";
    gobjDrug.reset(new clsDrug);
    glngLogSequence = ActivityTrail::OpenSession(g.db(), modMain::GetNextLogSequence(), MainWindowFixture::kUser,
                                                 "LogIn:", "1/1/2025 8:00:00 AM");
    const qlonglong session = glngLogSequence;
    // The splash window's timer handler runs as soon as the splash is shown, without waiting for
    // the timer.
    qui::ModalScript::on("frmshow", [](QWidget* w) { static_cast<frmshow*>(w)->Timer1_Timer(); });
    auto* w = qui::instance<frmMainMenu>();
    w->show();
    // The only message is the load failure, in an OK box with the critical icon. The window then
    // unloads, its timer stops, the session closes and the drug list is freed.
    QCOMPARE(MsgScript::texts(), QStringList{message});
    QCOMPARE(MsgScript::shown().first().buttons, qui::vbOKOnly | qui::vbCritical);
    QVERIFY(!w->isVisible());
    QVERIFY(w->unloaded());
    QVERIFY(!w->Timer1.isActive());
    QVERIFY(g.sessionClosed(session));
    QVERIFY(!gobjDrugList);
    g.tearDown();
    // The fixture of this test is torn down and the shared one set up again for the tests that
    // follow.
    f.setUp(); // the shared fixture again
}

void TstMainMenu::captionAndStatusBar()
{
    f.setRights({});
    frmMainMenu* w = f.openMainWindow();
    QCOMPARE(w->windowTitle(), QString("Quellora. Version: ") + QUELLORA_VERSION); // the project's version
    QCOMPARE(w->StatusBarPanels[0]->text(), QString("USER: DELA CRUZ, MARIA SANTOS"));
    QVERIFY(w->StatusBarPanels[1]->text().startsWith("SERVER: "));
    // The date panel uses the US English month/day/year form without leading zeros.
    QCOMPARE(w->StatusBarPanels[2]->text(),
             QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate::currentDate(), "M/d/yyyy"));
    QVERIFY(w->StatusBarPanels[3]->text().contains(':'));
    QVERIFY(w->tmrClock.isActive());
    QVERIFY(!w->labelnext->isVisible()); // hidden by the splash window
    QVERIFY(w->isMaximized());
    // a fixed single border: no maximise button
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    // The splash window frmshow is shown when the main window opens.
    QVERIFY(qui::ModalScript::shownClasses().contains("frmshow"));
}

// The program's pictures as its windows show them, taken from the resources: every icon, the
// cursor, the notice pictures and the splash have their sizes and are drawn (not blank, more than
// one colour); the bar of the default client and of GOLNEX shows the icons of the open group.
void TstMainMenu::screenshots()
{
    // Drawn: mostly opaque where the picture is, and in several colours.
    auto drawn = [](const QPixmap& pm, int minOpaquePercent) {
        // Converting to ARGB32 makes the alpha readable in the same way for every source format.
        const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        QSet<QRgb> colours;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 200) {
                    ++opaque;
                    colours.insert(img.pixel(x, y));
                }
        // Worked example: a 64 by 64 icon at 10 percent needs opaque * 100 >= 40960, that is at
        // least 410 pixels with alpha above 200, and at least three colours among them.
        return !img.isNull() && opaque * 100 >= img.width() * img.height() * minOpaquePercent && colours.size() >= 3;
    };
    struct Picture {
        QString what;
        QPixmap pm;
        QSize pixels;
        qreal ratio;
        int opaquePercent;
    };
    QList<Picture> pictures;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 10, 11, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33, 34, 35, 36, 40, 41})
        pictures.append({QString("icon %1").arg(n), outlook::icon(n), QSize(64, 64), 2.0, 10});
    pictures.append({"program icon", outlook::programIcon(), QSize(64, 64), 2.0, 50});
    pictures.append({"cursor 101", outlook::cursor(101).pixmap(), QSize(32, 32), 1.0, 20});
    pictures.append({"communication", outlook::communicationPicture(), QSize(64, 64), 2.0, 20});
    pictures.append({"pending", outlook::pendingPicture(), QSize(64, 64), 2.0, 20});
    // The splash must be fully opaque at ratio 1 and sized like the splash window.
    pictures.append({"splash", outlook::splashPicture(), qui::twSize(6855, 3105), 1.0, 100});
    for (const Picture& p : pictures) {
        QVERIFY2(!p.pm.isNull(), qPrintable(p.what));
        QCOMPARE(p.pm.size(), p.pixels);
        QCOMPARE(p.pm.devicePixelRatio(), p.ratio);
        QVERIFY2(drawn(p.pm, p.opaquePercent), qPrintable(p.what));
    }
    // No two icons are the same picture (a wrong number in the resource list would repeat one).
    QSet<QByteArray> seen;
    // Each picture's raw ARGB32 bytes must differ from those of every picture before it in the
    // list.
    for (const Picture& p : pictures) {
        const QImage img = p.pm.toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!seen.contains(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes())),
                 qPrintable(p.what));
        seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    }

    // The splash window shows its picture, and the version line only when there is a version.
    for (const QString& version : {QString(), QString("1.2.3")}) {
        const QString before = QCoreApplication::applicationVersion();
        // The application version is changed only while the splash is built and restored at once;
        // lblVersion shows that the splash reads it at construction.
        QCoreApplication::setApplicationVersion(version);
        frmshow splash;
        QCoreApplication::setApplicationVersion(before);
        QCOMPARE(splash.size(), qui::twSize(6855, 3105));
        QCOMPARE(splash.lblVersion->isVisibleTo(&splash), !version.isEmpty());
        const QImage shot = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = outlook::splashPicture().toImage().convertToFormat(QImage::Format_RGB32);
        if (version.isEmpty()) {
            // Without a version the grab equals the picture. With one, the top 160 rows still
            // match while the whole differs, because the line is drawn below them.
            QCOMPARE(shot, picture);
        } else {
            QCOMPARE(splash.lblVersion->text(), QString("Version 1.2.3"));
            QCOMPARE(shot.copy(0, 0, shot.width(), 160), picture.copy(0, 0, shot.width(), 160));
            QVERIFY(shot != picture); // the line is written on it
        }
    }

    f.setRights({});
    for (const QString& client : {QString(""), QString("GOLNEX")}) {
        frmMainMenu* w = f.openMainWindow(client);
        // The window is taken out of the maximised state and sized 1280 by 800, so the grab has a
        // fixed size on any screen.
        w->setWindowState(Qt::WindowNoState);
        w->resize(1280, 800);
        // Label1 and cmdCommunication are shown and Timer2_Timer is run by hand, then events are
        // processed so that the grab paints them.
        w->Label1->show();
        w->cmdCommunication->setVisible(true);
        w->Timer2_Timer();
        QApplication::processEvents();
        const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(1280, 800));
        // The window icon at 32 by 32 and ratio 2 must equal the program icon.
        QCOMPARE(w->windowIcon().pixmap(QSize(32, 32), 2.0).toImage(), outlook::programIcon().toImage());
        // Each icon button of the open group (Data Entry) carries its icon and shows it: the
        // button's part of the window has the icon's colours, not only the button face.
        const QList<outlook::Entry>& entries = outlook::entries(outlook::DataEntry);
        for (int i = 0; i < entries.size(); ++i) {
            QToolButton* b = w->fltSubMenu[i];
            QVERIFY(b->isVisibleTo(w));
            QCOMPARE(b->icon().pixmap(QSize(32, 32), 2.0).toImage(), outlook::icon(entries[i].icon).toImage());
            const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
            QSet<QRgb> colours;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    colours.insert(shot.pixel(x, y));
            // More than 20 colours in the button's rectangle shows that the icon is drawn, not
            // only the plain button face.
            QVERIFY2(colours.size() > 20,
                     qPrintable(QString("%1 %2: %3 colours").arg(client, entries[i].caption).arg(colours.size())));
        }
        QCOMPARE(w->cmdCommunication->icon().pixmap(QSize(32, 32), 2.0).toImage(), outlook::communicationPicture().toImage());
        // The windows are closed before the next client code opens its own main window.
        f.closeWindows();
    }
}

QTEST_MAIN(TstMainMenu)
#include "tst_mainmenu.moc"
