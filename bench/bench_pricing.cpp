// Request pricing on the large hospital (bench::patientCount() patients, twice as many request lines):
//  - 100 exam lines priced from code to price, the code search's record and every rate question
//    included, with every pricing switch on, in each request window; the statements sent per line
//    are printed;
//  - one Stat surcharge pass over 200 priced lines of the window (what the one-second tick runs).
//
// The hospital file is made once and kept: $QUELLORA_BENCH_PRICING_DB, or
// <temp>/quellora-bench-pricing-<patients>.db.
#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/PatientComponents.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Windows.h"
#include "requests/frmRequestEntry.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QCheckBox>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace modGlobals;

namespace {

struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = bench::patientCount();
    QString admission, registration;
    QStringList exams;

    Hospital()
    {
        db = bench::keptHospital("pricing", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, patients / 5, 0, patients * 2);
        });
        admission = db->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                               "ORDER BY IdNum LIMIT 1 OFFSET 100")
                        .toString();
        registration = db->scalar("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL "
                                  "ORDER BY IdNum LIMIT 1 OFFSET 100")
                           .toString();
        const qdb::RecordSet rs = db->query("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA'");
        for (int i = 0; i < rs.rowCount(); ++i)
            exams << rs.value(i, 0).toString();
        gobjPatientSearch.reset(new clsPatientSearch);
        gobjCodeSearch.reset(new clsCodeSearch);
        gstrEmployeeCode = "1002";
        gstrRevenueID = "PA";
        glngLogSequence = ActivityTrail::OpenSession(*db, QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
        // Every pricing switch on.
        gblnIsWexmora = gblnInternationalRate = gblnAllowICURate = gblnAllowERRate = true;
        gblnHMOSocializedPricing = gblnHMOPriceToAllPatients = gblnIsMarkup = true;
        gblnAllowHMORate = false; // on, it hides the emergency-room branch of the out-patient base step
        std::fprintf(stderr, "admission %s, registration %s, %lld exams\n", qPrintable(admission), qPrintable(registration),
                     qlonglong(exams.size()));
    }
};

Hospital& hospital()
{
    static Hospital h;
    return h;
}

template<class W>
W* openWindow()
{
    Hospital& h = hospital();
    W* w = qui::instance<W>();
    if constexpr (std::is_same_v<W, frmRequest>)
        w->PatIdNum = h.admission;
    else
        w->IdNumber = h.registration;
    w->Form_Load();
    return w;
}

// 100 exam lines: the code search's record of each code, then the window's price chain.
template<class W>
void BM_Price100(benchmark::State& state)
{
    Hospital& h = hospital();
    W* w = openWindow<W>();
    auto price100 = [&] {
        qint64 sum = 0;
        for (int i = 0; i < 100; ++i) {
            const QString code = h.exams[i % h.exams.size()];
            gobjCodeSearch->setSearchMode(true);
            gobjCodeSearch->setOtherSectionID(gstrRevenueID);
            if (!gobjCodeSearch->SearchListing(code, clsCodeSearch::QelExams))
                state.SkipWithError("exam not found");
            sum += w->examPrice(code).centavos();
        }
        return sum;
    };
    const QStringList sent = bench::statementsOf(h.db->handle(), [&] { price100(); });
    state.counters["statements/line"] = sent.size() / 100.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(price100());
    w->close();
}

// One surcharge pass over 200 priced lines of the window.
void BM_SurchargePass(benchmark::State& state)
{
    frmRequest* w = openWindow<frmRequest>();
    w->grdInput->SetRows(201);
    for (int r = 1; r <= 200; ++r) {
        w->grdInput->SetCellText(r, 1, "PA");
        w->grdInput->SetCellText(r, 5, QString::number(100 + r) + ".50");
        w->grdInput->SetCellText(r, 6, QString::number(1 + r % 3));
        w->grdInput->SetCellText(r, 7, "1.00");
    }
    bool on = false;
    for (auto _ : state) {
        on = !on;
        w->chkStat->setChecked(on); // each pass changes every amount
    }
    w->close();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    hospital();
    auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinTime(0.5); };
    ms(benchmark::RegisterBenchmark("price 100 exam lines/Request Entry", BM_Price100<frmRequest>));
    ms(benchmark::RegisterBenchmark("price 100 exam lines/OutPatient Request Entry", BM_Price100<frmOutRequest>));
    ms(benchmark::RegisterBenchmark("surcharge pass/200 lines", BM_SurchargePass));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qui::resetWindows();
    modGlobals::ReleaseAll();
    return 0;
}
