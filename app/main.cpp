#include "billing/Openers.h"
#include "core/CoreOpeners.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "hospitaldb/HospitalDb.h"
#include "patients/Openers.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "results/Openers.h"
#include "ward/Openers.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quellora");
    QApplication::setApplicationVersion(QStringLiteral(QUELLORA_VERSION));
    qdt::fixWorkstationLocale();

    // The hospital database: the program's one connection, handed to every layer above. A file that
    // cannot be opened is told by its reason; the statement behind it goes to the log.
    std::unique_ptr<qdb::Database> database;
    try {
        database = hdb::open(hdb::defaultPath());
    } catch (const std::exception& e) {
        modMain::TellDatabaseNotOpened(e);
        return 1;
    }
    qdb::Database::setCurrent(database.get());

    // The windows each subsystem opens for the others.
    core::registerOpeners();
    patients::registerOpeners();
    requests::registerOpeners();
    results::registerOpeners();
    billing::registerOpeners();
    ward::registerOpeners();

    const modMain::StartupOutcome outcome = modMain::Main();
    int rc = 0;
    if (outcome == modMain::StartupOutcome::Started)
        rc = app.exec(); // as long as a window is open
    else if (outcome == modMain::StartupOutcome::NoSettings || outcome == modMain::StartupOutcome::Failed)
        rc = 1;

    modGlobals::ReleaseAll();
    qui::resetWindows();
    qdb::Database::setCurrent(nullptr);
    return rc;
}
