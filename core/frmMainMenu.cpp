/*
 * Implements the program's main window: a client area painted with the window colour or a client
 * picture, an outlook-style bar of group buttons and icon buttons kept as growing control arrays,
 * a status bar with user, server, date and clock, and notice buttons driven by timers. The first
 * setVisible(true) runs Form_Load under a guard, which loads the characters, the client logo, the
 * splash, the bar, the drug components and the client's menu switches; a failure there unloads the
 * window and quits. Closing runs Form_Unload, which stops the timers and hides the characters,
 * then EndSession, which waits until no other ordinary window is visible. The bar methods share
 * m_openGroup, m_iconBase and the arrays cmdMainMenu, fltSubMenu and lblSubMenus, and all of them
 * rely on element 0 of each array already existing.
 */
#include "core/frmMainMenu.h"

#include "core/ActivityTrail.h"
#include "core/OutlookBar.h"
#include "core/clsCheckAccess.h"
#include "core/frmshow.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/agent/AgentControl.h"
#include "platform/agent/Character.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

using namespace modGlobals;

namespace {

const QColor kWindowBlue = qui::vbColor(0x00832C16); // the window and the outlook bar
const QColor kFace = qui::vbColor(0xFFC0C0); // group and icon buttons
const QColor kGreen = qui::vbColor(0x80FF80); // GOLNEX / GOLVEX

// The client area: the window's colour, or its background picture (GOLNEX, GOLVEX) covering it.
class Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent) : QWidget(parent) { setObjectName("Canvas"); }
    void setPicture(const QImage& img)
    {
        m_picture = img;
        update();
    }
    const QImage& picture() const { return m_picture; }

protected:
    // The blue is painted first so any part the picture leaves bare still shows the window colour.
    // The picture is then scaled by the larger of the two ratios, so it fills both directions and
    // the overflow is cut at the right or bottom. Example: a 1000x500 picture on a 1600x900 area
    // gives ratios 1.6 and 1.8, so the scale is 1.8, the picture is drawn at 1800x900 and 200
    // pixels are cut at the right.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kWindowBlue);
        if (!m_picture.isNull()) {
            // The picture covers the whole client area, whatever the screen, from its top left.
            const qreal scale = qMax(qreal(width()) / m_picture.width(), qreal(height()) / m_picture.height());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(0, 0, m_picture.width() * scale, m_picture.height() * scale), m_picture);
        }
    }

private:
    QImage m_picture;
};

// Only the face colour varies between buttons; the pressed state always turns white.
QString groupButtonStyle(const QColor& face)
{
    return QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid #5a5a8c;"
                          " border-radius: 2px; font-family: Verdana; font-size: 8.25pt; font-weight: bold; }"
                          "QPushButton:pressed { background-color: white; }")
        .arg(face.name());
}

// A disabled button, such as an icon button whose entry is still running, shows its face darkened
// through darker(115).
QString iconButtonStyle(const QColor& face)
{
    return QStringLiteral("QToolButton { background-color: %1; border: 1px solid transparent; border-radius: 3px; }"
                          "QToolButton:hover { border: 1px solid #ffffff; }"
                          "QToolButton:pressed { background-color: white; }"
                          "QToolButton:disabled { background-color: %2; }")
        .arg(face.name(), face.darker(115).name());
}

// The program's version as "major.minor.revision" (each a plain integer): the project's version.
QString versionText()
{
    // Missing parts become "0", and parts that are not numbers become 0 through toInt, with
    // leading zeros dropped: "2.5" gives "2.5.0" and "2.05" gives "2.5.0".
    const QStringList parts = QStringLiteral(QUELLORA_VERSION).split('.');
    auto part = [&](int i) { return i < parts.size() ? QString::number(parts[i].toInt()) : QStringLiteral("0"); };
    return part(0) + "." + part(1) + "." + part(2);
}

} // namespace

frmMainMenu::frmMainMenu(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmMainMenu");
    qui::setMainWindow(this); // the window every other window goes back to when its opener is gone
    setWindowIcon(QIcon(outlook::programIcon()));
    setWindowTitle(QStringLiteral("Quellora"));
    // A fixed single border: no maximise button; the window opens maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    // The order matters: buildNotices places its widgets on m_canvas, which buildDesign sets.
    buildDesign();
    buildMenus();
    buildNotices();
}

frmMainMenu::~frmMainMenu()
{
    // The application-wide filter is installed only while waiting for the last window, so it is
    // removed here if the window is destroyed while still waiting.
    if (m_waitingForLastWindow)
        qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// Design
// ---------------------------------------------------------------------------------------------

void frmMainMenu::buildDesign()
{
    auto* canvas = new Canvas(this);
    m_canvas = canvas;
    setCentralWidget(canvas);

    picMainMenu = new QWidget(canvas);
    picMainMenu->setObjectName("picMainMenu");
    qui::placeTw(picMainMenu, 0, 0, outlook::kBarWidth, outlook::kBarHeight);
    qui::setBackColor(picMainMenu, kWindowBlue);

    // Element 0 of each control array exists from design; LayoutMainButtons makes the rest.
    cmdMainMenu << newGroupButton(0);
    fltSubMenu << newIconButton(0);
    lblSubMenus << newIconLabel(0);

    picLogo = new QLabel(canvas);
    picLogo->setObjectName("picLogo");
    qui::placeTw(picLogo, 2280, 930, 9615, 7395);
    picLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4 = new QLabel("Next Chargeslip # :", picLogo);
    Label4->setObjectName("Label4");
    lblChargeslip = new QLabel(picLogo);
    lblChargeslip->setObjectName("lblChargeslip");
    for (QLabel* l : {Label4, lblChargeslip}) {
        QFont f("Tahoma");
        f.setPointSizeF(18);
        l->setFont(f);
        l->hide();
    }
    qui::placeTw(Label4, 240, 120, 3600, 450);
    qui::placeTw(lblChargeslip, 3960, 120, 2400, 450);

    labelnext = new QLabel("Today is Holiday", canvas);
    labelnext->setObjectName("labelnext");
    QFont lf("Comic Sans MS");
    lf.setPointSizeF(18);
    lf.setBold(true);
    labelnext->setFont(lf);
    qui::setForeColor(labelnext, Qt::red);
    qui::placeTw(labelnext, 11640, 120, 4200, 525);

    btnTransaction = new QToolButton(canvas);
    btnTransaction->setObjectName("btnTransaction");
    btnTransaction->setIcon(QIcon(outlook::icon(21)));
    btnTransaction->setIconSize(QSize(32, 32));
    btnTransaction->setAutoRaise(true);
    btnTransaction->setToolTip("Print Request Form");
    qui::placeTw(btnTransaction, 2760, 120, 1005, 525);
    // Stays hidden until applyMenuSwitches shows it for the TRAVO client, together with Label2.
    btnTransaction->hide();
    // The click runs under qui::guard with the button's caption as the action name.
    connect(btnTransaction, &QToolButton::clicked, this,
            [this] { qui::guard(this, "Print Request Form", [this] { btnTransaction_Click(); }); });
    Label2 = new QLabel("Print Request Form", canvas);
    Label2->setObjectName("Label2");
    QFont f2("Tahoma");
    f2.setPointSizeF(9.75);
    Label2->setFont(f2);
    qui::setForeColor(Label2, Qt::white);
    Label2->setAlignment(Qt::AlignCenter);
    qui::placeTw(Label2, 2400, 660, 1725, 255);
    Label2->hide();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);
    // The panels hold the user, server, date and time; the server panel stretches most and the
    // user panel next, and the date and time panels are centred.
    const int stretch[4] = {3, 4, 1, 1};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        if (i >= 2)
            panel->setAlignment(Qt::AlignCenter);
        StatusBar1->addPermanentWidget(panel, stretch[i]);
        StatusBarPanels << panel;
    }
    // Filled once now so the date and time panels are not empty before the first tick; the timer
    // itself starts in Form_Load.
    updateClock();
    tmrClock.setObjectName("tmrClock");
    tmrClock.setInterval(1000);
    connect(&tmrClock, &QTimer::timeout, this, &frmMainMenu::updateClock);

    Frame1 = new QFrame(canvas);
    Frame1->setObjectName("Frame1");
    Frame1->hide();
}

QPushButton* frmMainMenu::newGroupButton(int index)
{
    auto* b = new QPushButton(picMainMenu);
    b->setObjectName(QStringLiteral("cmdMainMenu_%1").arg(index));
    b->setFocusPolicy(Qt::NoFocus);
    // A new element takes the design of element 0.
    const QColor face = cmdMainMenu.isEmpty() ? kFace : cmdMainMenu[0]->property("face").value<QColor>();
    b->setProperty("face", face);
    b->setStyleSheet(groupButtonStyle(face));
    qui::placeTw(b, 0, 0, outlook::kGroupButtonWidth, outlook::kGroupButtonHeight);
    // Only element 0 starts visible; LayoutMainButtons shows the elements that get a caption.
    b->setVisible(index == 0);
    connect(b, &QPushButton::clicked, this, [this, index] {
        // The action name is read at click time with the accelerator ampersands removed; value()
        // gives null for an index no longer in the array, and the name is then empty.
        qui::guard(this, cmdMainMenu.value(index) ? cmdMainMenu[index]->text().remove('&') : QString(),
                   [this, index] { cmdMainMenu_Click(index); });
    });
    return b;
}

QToolButton* frmMainMenu::newIconButton(int index)
{
    auto* b = new QToolButton(picMainMenu);
    b->setObjectName(QStringLiteral("fltSubMenu_%1").arg(index));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QColor face = fltSubMenu.isEmpty() ? kFace : fltSubMenu[0]->property("face").value<QColor>();
    b->setProperty("face", face);
    b->setStyleSheet(iconButtonStyle(face));
    // The first element is placed from the design constants; later ones copy its geometry, which
    // ShowSubButtons then moves.
    if (fltSubMenu.isEmpty())
        qui::placeTw(b, outlook::kIconLeft, outlook::kIconTop, outlook::kIconWidth, outlook::kIconDesignHeight);
    else
        b->setGeometry(fltSubMenu[0]->geometry());
    b->setVisible(index == 0);
    b->setMouseTracking(true);
    // Mouse tracking together with the filter lets eventFilter see moves over the button and set
    // its cursor.
    b->installEventFilter(this);
    connect(b, &QToolButton::clicked, this, [this, index] { fltSubMenu_Click(index); });
    return b;
}

QLabel* frmMainMenu::newIconLabel(int index)
{
    auto* l = new QLabel(picMainMenu);
    l->setObjectName(QStringLiteral("lblSubMenus_%1").arg(index));
    QFont f("Verdana");
    f.setPointSizeF(8.25);
    l->setFont(f);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    qui::setForeColor(l, Qt::white);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // The caption lets mouse clicks pass through to the icon button under it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A dark halo keeps the white captions readable on the light bar of GOLNEX and GOLVEX too.
    auto* halo = new QGraphicsDropShadowEffect(l);
    halo->setBlurRadius(3);
    halo->setOffset(1, 1);
    halo->setColor(QColor(0, 0, 0, 220));
    l->setGraphicsEffect(halo);
    if (lblSubMenus.isEmpty())
        qui::placeTw(l, outlook::kLabelLeft, outlook::kLabelDesignTop, outlook::kLabelWidth, outlook::kLabelHeight);
    else
        l->setGeometry(lblSubMenus[0]->geometry());
    l->setVisible(index == 0);
    return l;
}

void frmMainMenu::buildNotices()
{
    QWidget* canvas = m_canvas;
    Label1 = new QLabel("Nurse Pending Requests", canvas);
    Label1->setObjectName("Label1");
    Label1->setToolTip("Nurse Pending Requests");
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    qui::setForeColor(Label1, Qt::white);
    qui::placeTw(Label1, 11640, 2010, 3240, 315);
    Label1->setCursor(Qt::PointingHandCursor);
    // The filter makes Label1 clickable: eventFilter runs Label1_Click on its mouse release and
    // consumes the event.
    Label1->installEventFilter(this);
    Label1->hide();

    cmdCommunication = new QPushButton(canvas);
    cmdCommunication->setObjectName("cmdCommunication");
    cmdCommunication->setToolTip("Nurse Pending Requests");
    cmdCommunication->setIcon(QIcon(outlook::communicationPicture()));
    cmdCommunication->setIconSize(QSize(40, 40));
    cmdCommunication->setFocusPolicy(Qt::NoFocus);
    qui::placeTw(cmdCommunication, 12780, 930, 960, 960);
    cmdCommunication->hide();
    connect(cmdCommunication, &QPushButton::clicked, this, [this] { cmdCommunication_Click(); });

    cmdPending = new QPushButton(canvas);
    cmdPending->setObjectName("cmdPending");
    cmdPending->setToolTip("Nurse Pending Requests");
    cmdPending->setIcon(QIcon(outlook::pendingPicture()));
    cmdPending->setIconSize(QSize(40, 40));
    cmdPending->setFocusPolicy(Qt::NoFocus);
    qui::placeTw(cmdPending, 12780, 2460, 960, 960);
    cmdPending->hide();
    connect(cmdPending, &QPushButton::clicked, this, [this] { cmdPending_Click(); });

    // tmrLight (the holiday marquee of labelnext) is made but never started: the splash hides
    // labelnext during the load and nothing shows it again, so a 50 ms timer would only rewrite an
    // invisible caption twenty times a second for the whole run. Its handler stays, tested.
    struct T {
        QTimer* t;
        const char* name;
        int ms;
        void (frmMainMenu::*handler)();
    };
    const T timers[] = {
        {&tmrLight, "tmrLight", 50, &frmMainMenu::tmrLight_Timer},
        {&tmrMerlin, "tmrMerlin", 3000, &frmMainMenu::tmrMerlin_Timer},
        {&tmrNotice, "tmrNotice", 3000, &frmMainMenu::tmrNotice_Timer},
        {&Timer1, "Timer1", 1000, &frmMainMenu::Timer1_Timer},
        {&Timer2, "Timer2", 50, &frmMainMenu::Timer2_Timer},
        {&tmrDoc1, "tmrDoc1", 1000, nullptr},
    };
    for (const T& t : timers) {
        t.t->setObjectName(QString::fromLatin1(t.name));
        t.t->setInterval(t.ms);
        // Only names and intervals are set here; Form_Load starts Timer1.
        if (t.handler)
            connect(t.t, &QTimer::timeout, this, t.handler);
    }
}

void frmMainMenu::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    // A fixed US English locale keeps the date and time in one form whatever the workstation's
    // locale; 9:05 in the evening shows as "9:05 PM".
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    StatusBarPanels[2]->setText(us.toString(now.date(), QStringLiteral("M/d/yyyy")));
    StatusBarPanels[3]->setText(us.toString(now.time(), QStringLiteral("h:mm AP")));
}

// ---------------------------------------------------------------------------------------------
// Load and unload
// ---------------------------------------------------------------------------------------------

void frmMainMenu::setVisible(bool visible)
{
    // The flags make Form_Load run on the first show only: m_loading blocks a reentrant show
    // during the load (the splash runs a modal loop inside it), and m_unloaded blocks any load
    // once the window has been unloaded.
    if (visible && !m_loaded && !m_loading && !m_unloaded) {
        m_loading = true;
        const bool ok = qui::guard(this, QStringLiteral("Opening the main window"), [this] { Form_Load(); });
        m_loading = false;
        if (!ok && !m_unloaded) {
            // A load that failed half-way leaves no usable window: it unloads, and the program ends.
            Form_Unload();
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    }
    // Once unloaded, the window never shows again.
    if (visible && m_unloaded)
        return;
    QMainWindow::setVisible(visible);
}

void frmMainMenu::ShowUserPanel()
{
    // Without a current user the panel reads just "USER: ".
    StatusBarPanels[0]->setText("USER: " + (gobjCurrentUser ? gobjCurrentUser->employeename() : QString()));
}

void frmMainMenu::Form_Load()
{
    // 1. Who and where.
    ShowUserPanel();
    StatusBarPanels[1]->setText("SERVER: " + (gobjCurrentUser ? gobjCurrentUser->ServerName() : QString()));
    tmrClock.start();
    // 2. The characters.
    loadCharacters();
    // 3. Logo and colours of the client.
    showClientLogo();
    // 4. The splash window, one second.
    qui::showModal(qui::instance<frmshow>());
    // 5. The outlook bar, with "Data Entry" open.
    BuildMainButtons();
    // m_openGroup is set to 4 first because cmdMainMenu_Click returns at once when the index
    // equals the open group; with 4 stored, the call with 0 really lays out and fills group 0.
    m_openGroup = 4;
    cmdMainMenu_Click(0);
    // 6. Drug lists by generic name?
    qdb::Database& cn = modGlobals::connection();
    const qdb::RecordSet byGeneric = cn.query("SELECT ByGeneric FROM PATIENT_DATA..tbHospitalInfo");
    // With no row in the hospital info table, gblnByGeneric keeps the value it already had.
    if (!byGeneric.isEmpty())
        gblnByGeneric = byGeneric.boolean("ByGeneric");
    // 7. The drug list component.
    if (gblnByGeneric)
        gobjDrugList.reset(new clsListGeneric);
    else
        gobjDrugList.reset(new clsListdrugs);
    // 8, 9. Both drug components connect, or the program ends.
    if (!gobjDrugList->InitConnection(&cn)) {
        qui::msgBox(QStringLiteral("Cannot load supplies list."), qui::vbOKOnly | qui::vbCritical);
        Form_Unload();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    // A null gobjDrug counts as a failed connection.
    if (!gobjDrug || !gobjDrug->InitConnect(&cn)) {
        qui::msgBox(QStringLiteral("Cannot load supplies information."), qui::vbOKOnly | qui::vbCritical);
        Form_Unload();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    // 10. First polls.
    tmrNotice_Timer();
    if (gblnCommunicationButton)
        cmdCommunication->show();
    Timer1_Timer();
    Timer1.start();
    // 11. Menus of the client.
    applyMenuSwitches();
    // 12. The holiday of today (for pricing; nothing shows it here).
    modMain::CheckHolidayToday();
    // 13. The caption.
    setWindowTitle("Quellora. Version: " + versionText());
    // Set only at the very end; an early return leaves it false, and m_unloaded then stops
    // setVisible from loading again.
    m_loaded = true;
}

void frmMainMenu::loadCharacters()
{
    // The controls are created and connected once only, so a repeated call only loads the
    // characters that are not loaded yet.
    if (!Agent1) {
        Agent1 = new qagent::AgentControl(this);
        Agent1->setObjectName("Agent1");
        Agent2 = new qagent::AgentControl(this);
        Agent2->setObjectName("Agent2");
        connect(Agent1, &qagent::AgentControl::clicked, this, [this] { Agent1_Click(); });
        connect(Agent2, &qagent::AgentControl::clicked, this, [this] { Agent2_Click(); });
    }
    // A character file that is missing or broken leaves that character out: its notices still
    // light up in the window, only the character does not announce them.
    auto load = [](qagent::AgentControl* control, const QString& name, const QString& file) {
        // A character that find already returns is loaded, and is not loaded a second time.
        if (control->find(name))
            return;
        try {
            control->load(name, outlook::besideProgram(file));
        } catch (const std::exception& e) {
            qWarning("the character %s is not available: %s", qPrintable(name), e.what());
        }
    };
    load(Agent1, "merlin", "merlin.acs");
    load(Agent2, "Vedid", "Vedid.acs");
    // Vedid stays null when its file failed to load; Form_Unload checks it for null before using
    // it.
    Vedid = Agent2->find("Vedid");
}

void frmMainMenu::showClientLogo()
{
    auto* canvas = static_cast<Canvas*>(m_canvas);
    // Every client other than GOLNEX and GOLVEX gets the logo picture on the plain window colour;
    // those two get the full-area picture instead, a green bar and a black notice caption.
    if (!modMain::IsClient("GOLNEX") && !modMain::IsClient("GOLVEX")) {
        picLogo->setVisible(true);
        picLogo->setPixmap(QPixmap(outlook::besideProgram("VisualQEL.JPG")));
        return;
    }
    picLogo->setVisible(false);
    canvas->setPicture(QImage(outlook::besideProgram("QEL_GOLNEX.jpg")));
    qui::setBackColor(picMainMenu, kGreen);
    qui::setForeColor(Label1, Qt::black);
    // Icon button 0, the only one so far: later elements take its face colour.
    fltSubMenu[0]->setProperty("face", kGreen);
    fltSubMenu[0]->setStyleSheet(iconButtonStyle(kGreen));
}

void frmMainMenu::applyMenuSwitches()
{
    auto is = [](const char* code) { return modMain::IsClient(QString::fromLatin1(code)); };
    // The blocks run in order and each one tests the client again, so a later block overrides what
    // an earlier one set for the same menu.
    if (!is("VOKA")) {
        mnuSummary->menuAction()->setVisible(false);
        menuRental->setVisible(false);
    }
    if (!is("BEZ")) {
        mnuCensus->menuAction()->setVisible(false);
        mnuPromissory->setVisible(false);
    }
    if (is("BEZ")) {
        mnuAuditReport->menuAction()->setVisible(true);
        mnuReportMonthly->menuAction()->setVisible(false);
        mnuCensus->menuAction()->setVisible(false);
        mnuPromissory->setVisible(false);
        mnuCensus->menuAction()->setVisible(true);
        mnuMonthlyReportSupplies->setVisible(false);
        mnuABGReport->setVisible(false);
    }
    if (is("GOLNEX") || is("GOLVEX")) {
        mnuMonthRepMonth->setVisible(false);
        mnuMonthIncome->menuAction()->setVisible(false);
        mnuProcedure->menuAction()->setVisible(true);
        mnuMedsSupplies->menuAction()->setVisible(true);
        mnuMedsSupsSep->setVisible(true);
    }
    if (is("VUL")) {
        cmdPending->setVisible(true);
        mnuAll->setVisible(true);
    }
    if (is("TRAVO")) {
        btnTransaction->setVisible(true);
        Label2->setVisible(true);
    }
}

void frmMainMenu::Form_Unload()
{
    // Guarded, so a second call, such as the close event that follows a failed load, does nothing.
    if (m_unloaded)
        return;
    m_unloaded = true;
    for (QTimer* t : {&tmrLight, &tmrMerlin, &tmrNotice, &Timer1, &Timer2, &tmrDoc1, &tmrClock})
        t->stop();
    // The characters belong to this window.
    for (qagent::Character* c : {merlin(), Vedid}) {
        // Each character is checked for null because one whose file failed to load was left out.
        if (c) {
            c->StopAll();
            c->Hide();
        }
    }
    // Windows still open (opened modeless from the menus) go on using the drug list and write to
    // the session's trail: the session ends when the last of them has closed.
    if (otherWindowsOpen()) {
        m_waitingForLastWindow = true;
        qApp->installEventFilter(this);
        // aboutToQuit also ends the session, so it ends even when the program quits while windows
        // are still open; Qt::UniqueConnection keeps a repeated unload from connecting twice.
        connect(qApp, &QCoreApplication::aboutToQuit, this, &frmMainMenu::EndSession, Qt::UniqueConnection);
        return;
    }
    EndSession();
}

void frmMainMenu::EndSession()
{
    // m_sessionEnded makes it run once only, whether it is reached from the filter, from
    // aboutToQuit or directly from Form_Unload.
    if (m_sessionEnded)
        return;
    m_sessionEnded = true;
    if (m_waitingForLastWindow) {
        qApp->removeEventFilter(this);
        m_waitingForLastWindow = false;
    }
    ActivityTrail::Write(gstrEmployeeCode, QStringLiteral("Exit program;"));
    // A failure to close the session row is logged and does not stop the drug list from being
    // released.
    try {
        modMain::CloseLoginSession();
    } catch (const std::exception& e) {
        qWarning("the session row was not closed: %s", e.what());
    }
    gobjDrugList.reset();
}

bool frmMainMenu::otherWindowsOpen() const
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The window itself, hidden widgets and widgets that are not windows are skipped.
        // Tooltips, popups, tool windows (such as the period dialogs), splash screens and the
        // desktop never count either, so only ordinary windows and dialogs keep the session open.
        if (w == this || !w->isVisible() || !w->isWindow())
            continue;
        switch (w->windowType()) {
        case Qt::ToolTip:
        case Qt::Popup:
        case Qt::Tool:
        case Qt::SplashScreen:
        case Qt::Desktop: continue;
        default: break;
        }
        return true;
    }
    return false;
}

void frmMainMenu::closeEvent(QCloseEvent* e)
{
    // Unload runs before the close is accepted, so the timers and characters stop whether the
    // session ends now or later.
    Form_Unload();
    e->accept();
}

void frmMainMenu::keyPressEvent(QKeyEvent* e)
{
    // F2 is also the shortcut of "In-Patient Request Entry", which takes the key first; this
    // handler sees F2 only when the shortcut does not act.
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        cmdCommunication_Click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// Serves three kinds of watched object: icon buttons for their cursor, Label1 for its click, and,
// while m_waitingForLastWindow is set, every window's Hide event, where the first hide that leaves
// no other ordinary window visible ends the session.
bool frmMainMenu::eventFilter(QObject* watched, QEvent* e)
{
    // Both Enter and MouseMove on an icon button set its cursor; events from other objects fall
    // through to the other branches.
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        const int i = fltSubMenu.indexOf(qobject_cast<QToolButton*>(watched));
        if (i >= 0)
            fltSubMenu_MouseMove(i);
    } else if (e->type() == QEvent::MouseButtonRelease && watched == Label1) {
        Label1_Click();
        // Returning true consumes the release, so nothing else handles it.
        return true;
    } else if (m_waitingForLastWindow && e->type() == QEvent::Hide && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->isWindow() && !otherWindowsOpen()) {
        // The last window has closed.
        EndSession();
    }
    // Every event except Label1's release still goes on to the base filter.
    return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------
// Outlook bar
// ---------------------------------------------------------------------------------------------

void frmMainMenu::BuildMainButtons() { LayoutMainButtons(outlook::groupCaptions()); }

void frmMainMenu::LayoutMainButtons(const QStringList& captions)
{
    // The group buttons are stacked from element 0's left edge, each one element-0 height below
    // the one before.
    const QRect first = cmdMainMenu[0]->geometry();
    for (int i = 0; i < captions.size(); ++i) {
        QPushButton* b = cmdMainMenu[i];
        b->move(first.left(), i * first.height());
        b->setVisible(true);
        b->setText(captions[i]);
        // The array always stays one element longer than the number of captions: when the loop
        // reaches the last element it appends another. For example, five captions end with six
        // elements, and the sixth is never shown.
        if (cmdMainMenu.size() == i + 1)
            cmdMainMenu << newGroupButton(i + 1); // one more element than groups, never shown
    }
    // Icon buttons and labels are added in pairs up to outlook::kIconSlots, so the two arrays
    // always have the same size.
    for (int i = fltSubMenu.size(); i < outlook::kIconSlots; ++i) {
        fltSubMenu << newIconButton(i);
        lblSubMenus << newIconLabel(i);
    }
}

void frmMainMenu::cmdMainMenu_Click(int index)
{
    // A click on the group that is already open does nothing.
    if (index == m_openGroup)
        return;
    m_openGroup = index;
    MoveMainButtons(index);
    FillSubMenu();
}

void frmMainMenu::MoveMainButtons(int index)
{
    // One less than the array size because of the extra hidden element.
    const int groups = int(cmdMainMenu.size()) - 1; // the last element is never shown
    const QList<int> tops = outlook::groupTops(index, groups, outlook::kBarHeight, outlook::kGroupButtonHeight);
    for (int i = 0; i < groups; ++i)
        cmdMainMenu[i]->move(cmdMainMenu[i]->x(), qui::tw(tops[i]));
}

void frmMainMenu::FillSubMenu()
{
    // Must be set before ShowSubButtons, which picks each icon as m_iconBase + i.
    m_iconBase = outlook::iconBase(m_openGroup);
    ShowSubButtons(outlook::captions(m_openGroup));
    SetSubButtonTips(outlook::tips(m_openGroup));
}

void frmMainMenu::ShowSubButtons(const QStringList& captions)
{
    const int groups = int(cmdMainMenu.size()) - 1;
    // Icons and labels are stacked below the open group's button. With three captions, the first
    // three icon buttons and labels are placed and shown, and every other slot is hidden.
    const int openTop = outlook::groupTops(m_openGroup, groups)[m_openGroup];
    const QList<int> iconTops = outlook::iconTops(openTop, int(captions.size()));
    const QList<int> labelTops = outlook::labelTops(openTop, int(captions.size()));
    const int left = fltSubMenu[0]->x(), width = fltSubMenu[0]->width();
    // Captions beyond the number of icon slots are not shown.
    for (int i = 0; i < captions.size() && i < fltSubMenu.size(); ++i) {
        QToolButton* b = fltSubMenu[i];
        QFont f("Ms Sans Serif");
        b->setFont(f);
        b->setGeometry(left, qui::tw(iconTops[i]), width, qui::tw(outlook::kIconHeight));
        lblSubMenus[i]->setText(captions[i]);
        lblSubMenus[i]->move(lblSubMenus[i]->x(), qui::tw(labelTops[i]));
        b->setIcon(QIcon(outlook::icon(m_iconBase + i)));
        b->setVisible(true);
        lblSubMenus[i]->setVisible(true);
    }
    for (int i = int(captions.size()); i < fltSubMenu.size(); ++i) {
        fltSubMenu[i]->setVisible(false);
        lblSubMenus[i]->setVisible(false);
    }
}

void frmMainMenu::SetSubButtonTips(const QStringList& tips)
{
    for (int i = 0; i < tips.size() && i < fltSubMenu.size(); ++i)
        fltSubMenu[i]->setToolTip(tips[i]);
}

void frmMainMenu::fltSubMenu_Click(int index)
{
    if (index < 0 || index >= fltSubMenu.size())
        return;
    QToolButton* b = fltSubMenu[index];
    // While its entry runs the button takes no press: a second press never runs it twice.
    if (!b->isEnabled())
        return;
    b->setEnabled(false);
    const QString what = lblSubMenus[index]->text();
    qui::guard(this, what, [this, index] { RunSubMenu(index); });
    // The button is enabled again only if the array still has that index after the entry has run;
    // an entry that failed inside the guard still comes back here.
    if (fltSubMenu.value(index))
        fltSubMenu[index]->setEnabled(true);
}

void frmMainMenu::fltSubMenu_MouseMove(int index)
{
    if (index >= 0 && index < fltSubMenu.size())
        fltSubMenu[index]->setCursor(outlook::cursor(101));
}

// ---------------------------------------------------------------------------------------------
// Shared pieces of the handlers
// ---------------------------------------------------------------------------------------------

bool frmMainMenu::checkRight(const QString& rightsId)
{
    // The access checker is made on first use and then kept for the window's life.
    if (!m_access)
        m_access = std::make_unique<clsCheckAccess>();
    // The login component's current user, read now (after an unlock: the new user).
    const QString user = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : QString();
    // On refusal the user is told "Access denied" and the caller gets false.
    if (m_access->WithRights(user, rightsId))
        return true;
    qui::msgBox(QStringLiteral("Access denied"), qui::vbOKOnly | qui::vbCritical);
    return false;
}

void frmMainMenu::popup(QMenu* menu)
{
    m_lastPopup = menu;
    // popup returns at once; the menu stays open at the cursor without blocking the caller.
    menu->popup(QCursor::pos());
}
