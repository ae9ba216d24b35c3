/*
 * Shows the hospital's name and address, a welcome naming the logged-in user and the session
 * number, the holiday greeting when today is a holiday, and the user and server in the status bar.
 * Closing the window runs Form_Unload once: it writes "Exit program;" to the log file, closes the
 * login session and releases the drug list.
 */
#include "core/frmMainMenuPlaceholder.h"

#include "core/modGlobals.h"
#include "core/modMain.h"
#include "patients/clsCashPatientSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

frmMainMenuPlaceholder::frmMainMenuPlaceholder(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmMainMenu");
    setWindowTitle(QStringLiteral("Quellora"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(qui::tw(600), qui::tw(600), qui::tw(600), qui::tw(600));

    lblCompany = new QLabel(gstrCompany + "\n" + gstrAddress, central);
    lblCompany->setObjectName("lblCompany");
    lblCompany->setAlignment(Qt::AlignCenter);
    QFont f = lblCompany->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.6);
    lblCompany->setFont(f);

    // With no current user the name is empty, so the welcome reads "Welcome, ." and the USER panel
    // shows only its prefix.
    const QString name = gobjCurrentUser ? gobjCurrentUser->employeename() : QString();
    lblWelcome = new QLabel(QStringLiteral("Respiratory Therapy Department\n\nWelcome, %1.\nSession no. %2")
                                .arg(name).arg(glngLogSequence),
                            central);
    lblWelcome->setObjectName("lblWelcome");
    lblWelcome->setAlignment(Qt::AlignCenter);

    // On a normal day the label is created with empty text, so the layout stays the same whether
    // or not there is a greeting.
    lblHoliday = new QLabel(modMain::CheckHolidayToday() ? gstrHolidayGreeting : QString(), central);
    lblHoliday->setObjectName("lblHoliday");
    lblHoliday->setAlignment(Qt::AlignCenter);

    // The stretches above and below the labels centre the block vertically in the window.
    layout->addStretch();
    layout->addWidget(lblCompany);
    layout->addSpacing(qui::tw(300));
    layout->addWidget(lblWelcome);
    layout->addWidget(lblHoliday);
    layout->addStretch();
    setCentralWidget(central);

    lblStatusUser = new QLabel(QStringLiteral("USER: ") + name, this);
    lblStatusUser->setObjectName("lblStatusUser");
    lblStatusServer = new QLabel(QStringLiteral("SERVER: ") + (gobjCurrentUser ? gobjCurrentUser->ServerName() : QString()), this);
    lblStatusServer->setObjectName("lblStatusServer");
    // With stretch factors 1 and 2, the server panel takes twice as much of the status bar's spare
    // width as the user panel.
    statusBar()->addWidget(lblStatusUser, 1);
    statusBar()->addWidget(lblStatusServer, 2);
    resize(qui::tw(12000), qui::tw(8000));
}

void frmMainMenuPlaceholder::Form_Unload()
{
    // Both closeEvent and direct callers reach this method, and the flag keeps the log entry and
    // the session close to one run.
    if (m_unloaded) return;
    m_unloaded = true;
    gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, QStringLiteral("Exit program;"));
    // A failed session close is only warned about, so the drug list is still released and the
    // window still closes.
    try {
        modMain::CloseLoginSession();
    } catch (const std::exception& e) {
        qWarning("the session row was not closed: %s", e.what());
    }
    gobjDrugList.reset();
}

void frmMainMenuPlaceholder::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    // The close is always accepted; unloading never keeps the window open.
    e->accept();
}
