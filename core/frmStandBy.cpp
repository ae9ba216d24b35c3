/*
 * Shows a frameless, application-modal lock screen that stays up until a new login succeeds.
 * UNLOCK runs a fresh clsCurrentUser login with the department code "PA". Only when that login
 * connects does the session switch to the new employee and the global current user get replaced;
 * the main menu, if it is loaded, then shows its user panel and is maximized. reject ignores Esc,
 * and closeEvent refuses a close while the window is visible unless m_unlocked is set during the
 * accept.
 */
#include "core/frmStandBy.h"

#include "core/OutlookBar.h"
#include "core/frmMainMenu.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <memory>

using namespace modGlobals;

frmStandBy::frmStandBy(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStandBy"));
    // A fixed border of its own and no control box: the window manager gives it no frame, so no
    // window manager offers a close button on it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Quellora"));
    setWindowModality(Qt::ApplicationModal);
    setModal(true);
    // The size is in pixels, not twips; the dark grey window colour shows as a 3-pixel border
    // around the picture.
    setFixedSize(480, 330);
    setAutoFillBackground(true);
    QPalette frame = palette();
    frame.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(frame);
    const int b = 3; // the border

    picBackground = qui::label(this, "picBackground", QString());
    // The picture is inset by b on each side, giving 474 by 324 pixels at (3, 3).
    picBackground->setGeometry(b, b, 480 - 2 * b, 330 - 2 * b);
    picBackground->setPixmap(outlook::splashPicture());
    picBackground->setScaledContents(true);

    // Two empty coloured strips at the top.
    const QColor strips[2] = {QColor(0, 0, 128), QColor(0, 128, 128)};
    for (int i = 0; i < 2; ++i) {
        auto* s = new QFrame(this);
        s->setObjectName(QStringLiteral("shpStrip_%1").arg(i));
        // Each strip is 12 pixels tall, the second directly under the first, at y = 15.
        s->setGeometry(b, b + i * 12, 480 - 2 * b, 12);
        s->setAutoFillBackground(true);
        QPalette p = s->palette();
        p.setColor(QPalette::Window, strips[i]);
        s->setPalette(p);
    }

    lblStandBy = qui::label(this, "lblStandBy", QStringLiteral("STAND BY"));
    lblStandBy->setGeometry(90, 90, 300, 90);
    lblStandBy->setAlignment(Qt::AlignCenter);
    lblStandBy->setFrameShape(QFrame::Box);
    lblStandBy->setLineWidth(3);
    lblStandBy->setAutoFillBackground(true);
    QPalette banner = lblStandBy->palette();
    banner.setColor(QPalette::Window, QColor(255, 255, 192));
    banner.setColor(QPalette::WindowText, Qt::black);
    lblStandBy->setPalette(banner);
    QFont f = lblStandBy->font();
    f.setPointSize(32);
    f.setBold(true);
    lblStandBy->setFont(f);

    cmdOK = qui::button(this, "cmdOK", QStringLiteral("&UNLOCK"));
    cmdOK->setGeometry(180, 240, 120, 40);
    qui::onClick(cmdOK, this, &frmStandBy::cmdOK_Click);
    qui::focusOnShow(this, cmdOK);
}

void frmStandBy::cmdOK_Click()
{
    // A new login; the one who locked stays logged in until another login has succeeded.
    auto user = std::make_unique<clsCurrentUser>();
    user->setPasswordDeptcode(QStringLiteral("PA"));
    user->showmain();
    // A failed login leaves the old user in place; the unique_ptr deletes the new object on
    // return.
    if (!user->Connected())
        return; // the lock stays up
    // The session is switched to the new employee code while gobjCurrentUser still holds the
    // previous user.
    modMain::SwitchSession(user->EmployeeCode());
    // release hands the new user over to the global, whose reset replaces the previous one.
    gobjCurrentUser.reset(user.release());
    if (qui::isLoaded<frmMainMenu>()) {
        frmMainMenu* m = qui::instance<frmMainMenu>();
        m->ShowUserPanel();
        m->setWindowState(m->windowState() | Qt::WindowMaximized);
    }
    // m_unlocked is true only while accept runs, so the close check lets this close through and a
    // later showing is locked again.
    m_unlocked = true;
    accept();
    m_unlocked = false;
}

void frmStandBy::reject()
{
    // Esc closes nothing.
}

void frmStandBy::closeEvent(QCloseEvent* e)
{
    // A close while the window is visible and not unlocking is ignored, for example Alt+F4; once
    // the window is hidden, a close goes on to QDialog.
    if (!m_unlocked && isVisible())
        e->ignore();
    else
        QDialog::closeEvent(e);
}
