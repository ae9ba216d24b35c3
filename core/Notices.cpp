// The pending-request and discharge notices of the main window: polls, blink, the characters'
// announcements and the lists behind the notices.
#include "core/Notices.h"

#include "core/Openers.h"
#include "core/frmMainMenu.h"
#include "core/frmPassCode.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/agent/AgentControl.h"
#include "platform/agent/Character.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Reason.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QLabel>
#include <QPushButton>

using namespace modGlobals;

// Steps 2 and 3 of the discharge notice opener: the list, then the clearance of the chosen patient.
// For client JAT the clearance follows an accepted department access code, once: the code dialog is
// shown (modally) after an accepted notice, and only its acceptance opens the clearance, with the
// accepted user. For every other client the clearance names the login's current user.
static void showDischargeNotices()
{
    openers::DischargeNotice list;
    if (!openers::openOrTell("frmDischargeNotice", QStringLiteral("Discharge Notice"), list) || !list.Valid)
        return;
    openers::ClearPatient clear;
    clear.IDNum = list.IDNum;
    if (modMain::IsClient(QStringLiteral("JAT"))) {
        if (!frmPassCode::Run())
            return;
        clear.UserID = gstrValidatorID;
    } else {
        clear.UserID = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;
    }
    openers::openOrTell("frmClearPatient", QStringLiteral("Discharge Notice"), clear);
}

namespace notices {

QColor blinkColor(int step) { return qui::vbColor(kBlink[size_t(qBound(0, step, 11))]); }

Marquee marqueeTick(int n)
{
    static const QString text = QStringLiteral("Today is Holiday");
    if (n > 16)
        return {QString(), 1};
    return {text.left(n), n + 1};
}

} // namespace notices

qagent::Character* frmMainMenu::merlin() const { return Agent1 ? Agent1->find("merlin") : nullptr; }

// A poll runs every few seconds: its failure is told once, not at every tick, and the poll goes on.
void frmMainMenu::pollFailed(bool& flag, const char* what, const std::exception& e)
{
    qWarning("%s failed: %s", what, e.what());
    if (flag)
        return;
    flag = true;
    qui::msgBox(qui::failureText(QString::fromLatin1(what), qui::reasonText(e)), qui::vbOKOnly | qui::vbCritical);
}

// ---------------------------------------------------------------------------------------------
// Pending requests
// ---------------------------------------------------------------------------------------------

void frmMainMenu::Timer1_Timer()
{
    try {
        m_pending = gcnMain->call("Clinical_area..sp_PulmoCheckPending");
        m_pendingPollFailed = false;
    } catch (const std::exception& e) {
        m_pending = {};
        pollFailed(m_pendingPollFailed, "Checking the pending requests", e);
        return;
    }
    if (!m_pending.isEmpty() && m_pending.number("TotalPending") > 0) {
        cmdCommunication->setVisible(gblnCommunicationButton);
        Label1->setVisible(true);
        if (!Timer2.isActive())
            Timer2.start();
        if (gblnAllowVedid)
            AnnouncePendingRequest();
    } else {
        Timer2.stop();
        Label1->setVisible(false);
        cmdCommunication->setVisible(false);
        if (Vedid) {
            Vedid->Stop();
            Vedid->Hide();
        }
    }
    m_pending = {};
}

void frmMainMenu::Timer2_Timer()
{
    QWidget* target = gblnCommunicationButton ? static_cast<QWidget*>(cmdCommunication) : Label1;
    qui::setBackColor(target, notices::blinkColor(m_blinkStep));
    m_blinkStep = notices::nextBlinkStep(m_blinkStep);
}

void frmMainMenu::AnnouncePendingRequest()
{
    // A new announcement waits until the last one has played: the character's queue stays short.
    if (!Vedid || Vedid->busy())
        return;
    using S = qagent::Character::Step;
    Vedid->queue({S::play("Wave"), S::show(), S::moveTo(1150, 200), S::play("MailCheckFull"), S::speak(notices::kPendingWords),
                  S::play("MailNext"), S::speak(notices::kPendingWords), S::speak(notices::kPendingWords), S::play("MailReturn"),
                  S::play("GetAttention"), S::speak(notices::kPendingWords), S::speak(notices::kCheckWords),
                  S::speak(notices::kPendingWords), S::speak(notices::kCheckWords), S::play("idle1_1")});
}

void frmMainMenu::Agent2_Click() { ShowCommunicationList(); }

void frmMainMenu::ShowCommunicationList() { listOpener(0); }

void frmMainMenu::cmdCommunication_Click() { listOpener(1); }

void frmMainMenu::Label1_Click() { listOpener(1); }

void frmMainMenu::cmdPending_Click() { listOpener(2); }

// The three openers of the communication file: A (the Vedid character), B (the notice button and
// label, key F2) and C (the pending button). They differ in what they do when nothing is waiting
// and in how a failure is told.
void frmMainMenu::listOpener(int which)
{
    const bool trapped = which != 1;
    auto body = [this, which] {
        m_pending = gcnMain->call("Clinical_Area..sp_PulmoCommunication");
        if (m_pending.isEmpty()) {
            if (which != 2 && Vedid) {
                Vedid->Stop();
                Vedid->Hide();
            }
            qui::msgBox(notices::kNoData, which == 0 ? qui::vbOKOnly : qui::vbOKOnly | qui::vbInformation,
                        QStringLiteral("Message"));
        } else {
            openers::Plain file;
            file.Modal = false;
            openers::openOrTell("frmCommunication", QStringLiteral("Communication File"), file);
        }
        m_pending = {};
    };
    if (!trapped) {
        qui::guard(this, QStringLiteral("Nurse Pending Requests"), body);
        return;
    }
    try {
        body();
    } catch (const std::exception& e) {
        m_pending = {};
        qui::msgBox(qui::reasonText(e), qui::vbOKOnly);
    }
}

// ---------------------------------------------------------------------------------------------
// Discharge notices
// ---------------------------------------------------------------------------------------------

void frmMainMenu::tmrNotice_Timer()
{
    tmrNotice.stop();
    try {
        qdb::RecordSet rs = modGlobals::connection().call("Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount ");
        m_noticePollFailed = false;
        if (!rs.isEmpty() && rs.number("recCount") > 0) {
            tmrMerlin.stop();
            AnnounceDischargeNotice();
            tmrMerlin.start();
        } else {
            tmrMerlin.stop();
            if (qagent::Character* m = merlin())
                m->Hide();
        }
    } catch (const std::exception& e) {
        pollFailed(m_noticePollFailed, "Checking the discharge notices", e);
    }
    if (!m_unloaded)
        tmrNotice.start();
}

void frmMainMenu::tmrMerlin_Timer() { AnnounceDischargeNotice(); }

void frmMainMenu::AnnounceDischargeNotice()
{
    qagent::Character* m = merlin();
    if (!m || m->busy())
        return;
    using S = qagent::Character::Step;
    m->queue({S::show(), S::moveTo(200, 1), S::play("announce"), S::speak(notices::kDischargeWords)});
}

void frmMainMenu::Agent1_Click()
{
    // The click opens what the Discharge Notice entry opens, so it asks the same right: a user
    // without it cannot clear patients through the character.
    qui::guard(this, QStringLiteral("Discharge Notice"), [this] {
        if (checkRight(QStringLiteral("4")))
            OpenDischargeNotice();
    });
}

void frmMainMenu::OpenDischargeNotice()
{
    // The list is on screen: the character stops announcing it.
    tmrNotice.stop();
    tmrMerlin.stop();
    if (qagent::Character* m = merlin()) {
        m->Stop();
        m->Hide();
    }
    struct Restart {
        frmMainMenu* w;
        ~Restart() { w->tmrNotice_Timer(); } // an immediate poll: tmrNotice on again, tmrMerlin with notices
    } restart{this};
    showDischargeNotices();
}

void frmMainMenu::tmrLight_Timer()
{
    const notices::Marquee m = notices::marqueeTick(m_marquee);
    if (!m.caption.isNull())
        labelnext->setText(m.caption);
    m_marquee = m.next;
}
