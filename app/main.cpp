#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/ui/Windows.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quellora");
    qdt::fixWorkstationLocale();

    const modMain::StartupOutcome outcome = modMain::Main();
    int rc = 0;
    if (outcome == modMain::StartupOutcome::Started)
        rc = app.exec();  // as long as a window is open
    else if (outcome == modMain::StartupOutcome::NoSettings || outcome == modMain::StartupOutcome::Failed)
        rc = 1;

    modGlobals::ReleaseAll();
    qui::resetWindows();
    qcomp::closeApplicationConnection();
    return rc;
}
