// The charge slip reprint and the out-patient picker on a large hospital (1,000,000 patients,
// 200,000 admissions, 200,000 out-patient registrations, 2,000,000 charged request lines):
//  - one patient's slip list (sp_pulmo_getchargeslip) and one slip's lines (sp_pulmo_getchargeslipbyrefnum);
//  - the picker's type-ahead (sp_Search_SubRegisteredOPD) for texts of three or more characters;
//  - Re-print clicked to the viewer painted (buffer refill, change log, report opened and shown).
//
// The hospital file is made once and kept: $QUELLORA_BENCH_REPRINT_DB, or
// <temp>/quellora-bench-reprint-<patients>.db. Set QUELLORA_BENCH_PATIENTS to change the size.
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "hospitaldb/Passwords.h"
#include "patients/Openers.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "requests/frmRePrinting.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace modGlobals;

namespace {

using bench::patientCount;

struct Hospital {
    std::unique_ptr<qdb::Database> db;
    // The fill sizes derive from this count: 1,000,000 patients give 200,000 admissions, 200,000
    // out-patient registrations and 2,000,000 request lines, through patients / 5, patients / 5
    // and patients * 2 below.
    int patients = patientCount();
    QStringList stays; // stays with charge slips, the most slips first
    QStringList refs; // slip references spread over the file

    Hospital()
    {
        // The filler lambda captures this so it can read patients, which is already set because
        // member initialisers run before the constructor body.
        db = bench::keptHospital("reprint", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, patients / 5, 0, patients * 2);
        });
        // The rowid modulus spreads the picks over the whole table instead of taking neighbouring
        // rows. With 2,000,000 lines about 2,006 rows qualify and LIMIT keeps 200. One stay owns
        // many lines, so an IDNum can appear more than once.
        const qdb::RecordSet s = db->query("SELECT IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE rowid % 997 = 0 LIMIT 200");
        for (int r = 0; r < s.rowCount(); ++r)
            stays << s.text(r, 0);
        // A second prime modulus picks a different spread of rows for the slip references than the
        // one used for the stays.
        const qdb::RecordSet f = db->query("SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE rowid % 991 = 0 LIMIT 200");
        for (int r = 0; r < f.rowCount(); ++r)
            refs << f.text(r, 0);
    }
};

// The function-local static is built on the first call and shared by main and every benchmark.
// Because main calls this first, the slow fill finishes before any timing starts.
Hospital& hospital()
{
    static Hospital h;
    return h;
}

void BM_SlipList(benchmark::State& state)
{
    Hospital& h = hospital();
    int i = 0;
    qint64 rows = 0, calls = 0;
    for (auto _ : state) {
        // The index cycles through the sampled stays, so successive calls look up different
        // patients instead of repeating one cached query.
        const qdb::RecordSet rs = h.db->call("CLINICAL_AREA..sp_pulmo_getchargeslip", {h.stays[i++ % h.stays.size()]});
        rows += rs.rowCount();
        ++calls;
    }
    // qMax keeps the division defined when no iteration ran. For example, 600 rows over 200 calls
    // reports 3 slips per list.
    state.counters["slips/list"] = double(rows) / double(qMax<qint64>(1, calls));
}

void BM_SlipLines(benchmark::State& state)
{
    Hospital& h = hospital();
    int i = 0;
    qint64 rows = 0, calls = 0;
    for (auto _ : state) {
        const qdb::RecordSet rs = h.db->call("CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum", {h.refs[i++ % h.refs.size()]});
        rows += rs.rowCount();
        ++calls;
    }
    state.counters["lines/slip"] = double(rows) / double(qMax<qint64>(1, calls));
}

// The search text is fixed for each registration. The counter reports the row count of the last
// call, and every call returns the same count.
void BM_TypeAhead(benchmark::State& state, const QString& text)
{
    Hospital& h = hospital();
    int rows = 0;
    for (auto _ : state)
        rows = h.db->call("CLINICAL_AREA..sp_Search_SubRegisteredOPD", {text}).rowCount();
    state.counters["rows"] = rows;
}

// The reprint window listing the slips of the stay with the most lines; each iteration clicks
// Re-print and ends when the viewer has painted page 1.
void BM_ReprintToViewer(benchmark::State& state)
{
    Hospital& h = hospital();
    // Picks the in-patient stay with the most request lines, so the grid holds the heaviest list.
    // The pick runs before the loop and is not timed.
    const QString stay = h.db->scalar("SELECT IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE PatientType = 'I' "
                                      "GROUP BY IDNum ORDER BY count(*) DESC LIMIT 1")
                             .toString();
    // The window is loaded, shown, set to patient type 0 and filled once, outside the loop, so
    // only the Re-print click is measured.
    frmRePrinting* w = qui::instance<frmRePrinting>();
    w->Form_Load();
    w->show();
    w->cboPatientType->setCurrentIndex(0);
    w->EnablePatientEntry();
    w->txtRequestEntry0->setText(stay);
    w->LoadChargeSlips(stay);
    // An empty grid would make the row modulus below divide by zero, so the benchmark stops here.
    if (w->grdInput->rowCountData() == 0) {
        state.SkipWithError("no slips listed");
        return;
    }
    // Runs when a modal frmReportViewer opens. grab() renders the widget, so the painting of page
    // 1 counts inside the timed click, and DoNotOptimize keeps the grab from being dropped.
    qui::ModalScript::on<frmReportViewer>([](frmReportViewer* v) {
        const QPixmap shot = v->grab(); // page 1 painted
        benchmark::DoNotOptimize(shot.cacheKey());
    });
    int row = 0;
    for (auto _ : state) {
        // The row cycles so each click reprints a different slip of the listed stay.
        w->grdInput->setCurrentRowIndex(row++ % w->grdInput->rowCountData());
        w->cmdRePrint_Click();
        // Deferred deletions from the click are flushed untimed, so windows closed by the report
        // do not pile up or get charged to the next iteration.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["slips listed"] = w->grdInput->rowCountData();
    qui::ModalScript::reset();
    w->close();
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform so the benchmark runs without a display, unless the
    // caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Hospital& h = hospital();

    // A logged-in user, the settings, the report folder; modal windows run scripted.
    try {
        // On a kept file the user already exists and addUser throws. The exception is swallowed so
        // later runs proceed.
        hdb::addUser(*h.db, {"BR01", "BENCH", "REPRINT", "", "PA", "THERAPIST", false}, "Bench-2026");
    } catch (const std::exception&) {
        // made by an earlier run
    }
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    // A failed login is only reported; the benchmarks still run.
    if (!gobjCurrentUser->login("BR01", "Bench-2026"))
        std::fprintf(stderr, "bench user could not log in\n");
    gstrEmployeeCode = "BR01";
    gstrRevenueID = "PA";
    gobjPatientSearch.reset(new clsPatientSearch);
    modMain::SetAppPath(bench::programFolder());
    qui::MsgScript::enable();
    qui::ModalScript::enable();
    openers::clear();
    patients::registerOpeners();
    requests::registerOpeners();

    // Sets a microsecond unit and at least 0.5 s of measuring for each registration it wraps.
    auto us = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond)->MinTime(0.5); };
    us(benchmark::RegisterBenchmark("slip list/one patient", BM_SlipList));
    us(benchmark::RegisterBenchmark("slip lines/by reference", BM_SlipLines));
    // Each text is registered as its own benchmark, and the lambda captures a QString copy so the
    // text outlives the loop.
    for (const char* text : {"SAN", "REY", "DELA C", "MAN", "GO ", "SANTOS, M", "CRUZ, JO"})
        us(benchmark::RegisterBenchmark(qPrintable(QStringLiteral("picker type-ahead/%1").arg(QString::fromLatin1(text))),
                                        [t = QString::fromLatin1(text)](benchmark::State& s) { BM_TypeAhead(s, t); }));
    us(benchmark::RegisterBenchmark("picker type-ahead/registration number", [](benchmark::State& s) {
        // The registration number is read inside the benchmark body before BM_TypeAhead's loop, so
        // the query is not timed.
        BM_TypeAhead(s, hospital().db->scalar("SELECT IdNum FROM PATIENT_DATA..tbOutPatient LIMIT 1 OFFSET 777").toString());
    }));
    benchmark::RegisterBenchmark("re-print/click to viewer painted", BM_ReprintToViewer)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    // When the variable is set, the query plans of the three stored procedures are printed before
    // the runs. value(0) yields an empty string rather than failing if a list is empty.
    if (qEnvironmentVariableIsSet("QUELLORA_BENCH_PLANS")) {
        sqlite3* raw = h.db->handle();
        bench::printPlan(raw, "type-ahead SAN", [&] { h.db->call("CLINICAL_AREA..sp_Search_SubRegisteredOPD", {"SAN"}); });
        bench::printPlan(raw, "slip list", [&] { h.db->call("CLINICAL_AREA..sp_pulmo_getchargeslip", {h.stays.value(0)}); });
        bench::printPlan(raw, "slip lines",
                         [&] { h.db->call("CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum", {h.refs.value(0)}); });
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Windows and globals are released only after all benchmarks finish, since the benchmarks
    // share them.
    qui::resetWindows();
    modGlobals::ReleaseAll();
    return 0;
}
