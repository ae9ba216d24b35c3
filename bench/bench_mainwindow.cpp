// The main window: from the login dialog's OK (password verified) to the main window painted, on the
// demo hospital (the one-second splash left out); and one pending-request poll tick with 10,000 nurse
// requests on file.
#include "core/frmMainMenu.h"
#include "core/frmshow.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Passwords.h"
#include "platform/components/Drug.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace modGlobals;

namespace {

struct Hospital {
    QTemporaryDir dir;
    std::unique_ptr<qdb::Database> db;
    explicit Hospital(int extraRequests, int waiting)
    {
        db = hdb::open(dir.path() + "/hospital.db"); // the demo hospital
        hdb::addUser(*db, {"BM01", "BENCH", "USER", "", "PA", "THERAPIST", false}, "correct horse");
        qdb::Transaction tx(*db);
        for (int i = 0; i < extraRequests; ++i)
            db->exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, "
                     "ItemID, ItemName, RequestDate, RefNurseReq, RecordStatus) VALUES(?, ?, 'H', 'I', ?, 'ABG', 'ABG', ?, ?, ?)",
                     {QString("B%1").arg(i), QString("A%1").arg(i % 500), i % 3 ? "PA" : "LB",
                      qdt::storage(QDateTime::currentDateTime().addSecs(-i)), QString("R%1").arg(i / 2),
                      i < waiting ? QString("") : QString("X")});
        tx.commit();
        qdb::Database::setCurrent(db.get());
    }
};

void scriptWindows()
{
    qui::MsgScript::enable();
    qui::ModalScript::enable();
    qui::ModalScript::on<frmshow>([](frmshow* w) { w->Timer1_Timer(); }); // the splash second left out
}

// Main() with the login dialog answered; the clock starts when OK has verified the password.
void BM_LoginToMainWindowPainted(benchmark::State& state)
{
    Hospital h(0, 0);
    scriptWindows();
    for (auto _ : state) {
        QElapsedTimer clock;
        qui::ModalScript::once<frmLogin>([&](frmLogin* d) {
            d->txtUserID->setText("BM01");
            d->txtPassword->setText("correct horse");
            d->cmdOK->click(); // the password is verified here
            clock.start();
        });
        if (modMain::Main() != modMain::StartupOutcome::Started) {
            state.SkipWithError("start-up did not reach the main window");
            break;
        }
        auto* w = qui::instance<frmMainMenu>();
        w->repaint(); // painted now, not at the next turn of the event loop
        QApplication::processEvents();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);

        w->close();
        qui::resetWindows();
        modGlobals::ReleaseAll();
        qui::MsgScript::reset();
    }
}
BENCHMARK(BM_LoginToMainWindowPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One tick of the pending-request poll (the window shown, the notice lit, the character busy).
void BM_PendingPollTick(benchmark::State& state)
{
    Hospital h(int(state.range(0)), int(state.range(1)));
    scriptWindows();
    hdb::addUser(*h.db, {"BM02", "BENCH", "TWO", "", "PA", "THERAPIST", false}, "correct horse");
    qdb::Database::setCurrent(h.db.get());
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    gobjCurrentUser->login("BM02", "correct horse");
    gstrEmployeeCode = "BM02";
    modMain::ReadHospitalSettings(*h.db);
    gblnAllowVedid = true;
    gobjDrug.reset(new clsDrug);
    auto* w = qui::instance<frmMainMenu>();
    w->show();
    w->Timer1.stop();
    for (auto _ : state)
        w->Timer1_Timer();
    state.counters["waiting"] = double(state.range(1));
    w->close();
    qui::resetWindows();
    modGlobals::ReleaseAll();
}
BENCHMARK(BM_PendingPollTick)->Args({10000, 200})->Args({10000, 10000})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quellora");
    qdt::fixWorkstationLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
