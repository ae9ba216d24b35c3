// Walk-in registration and the searches of the walk-in and station windows on a large hospital
// (1,000,000 patients, 200,000 admissions of which 5,000 are admitted now, 200,000 out-patient
// registrations of which 20,000 are open, 100,000 walk-ins): the stations' patient search by a name
// prefix (in- and out-patients) and with no text (every current stay), the walk-in list by name and
// by number, each as the procedure alone and as the window filling its list; and one registration
// save, committed at synchronous FULL. The "rows" counter says how many rows each lists. The query
// plans are printed first.
//
// The hospital file is made once and kept: $QUELLORA_BENCH_WALKIN_DB, or
// <temp>/quellora-bench-walkin-<patients>.db. Set QUELLORA_BENCH_PATIENTS to change the size.
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "patients/WalkInSaver.h"
#include "patients/frmSearchPatient.h"
#include "patients/frmWalkInUpdate.h"
#include "platform/ui/ListGrid.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

using bench::patientCount;

struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = patientCount();
    int admissions = patients / 5;
    int walkIns = patients / 10;
    QString walkIn; // a walk-in's hospital number

    Hospital()
    {
        db = bench::keptHospital("walkin",
                                 [this](qdb::Database& d) { hdb::fillLargeHospital(d, patients, admissions, -1, walkIns); });
        walkIn = db->scalar("SELECT HospNum FROM PATIENT_DATA..tbCashPatient LIMIT 1 OFFSET 30000").toString();
        std::fprintf(stderr, "current stays: %lld in-patients, %lld out-patients; walk-ins: %lld\n",
                     db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'I'").toLongLong(),
                     db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'O'").toLongLong(),
                     db->scalar("SELECT count(*) FROM PATIENT_DATA..tbCashPatient").toLongLong());
    }
};

Hospital& hospital()
{
    static Hospital h;
    return h;
}

// Name prefixes of two or more letters (those of the look-up benchmark).
const QStringList& prefixes()
{
    static const QStringList p{"SA", "REY", "DELA C", "GO", "TOR", "O'N", "MA", "VILLA"};
    return p;
}

void printPlan(const QString& title, const std::function<void()>& call)
{
    bench::printPlan(hospital().db->handle(), title, call);
}

qdb::RecordSet call(const char* procedure, const QStringList& args)
{
    QVariantList v;
    for (const QString& a : args)
        v << a;
    return hospital().db->call(QString::fromLatin1(procedure), v);
}

void BM_Call(benchmark::State& state, const char* procedure, const QStringList& args)
{
    qint64 rows = 0;
    for (auto _ : state)
        rows = call(procedure, args).rowCount();
    state.counters["rows"] = double(rows);
}

// frmSearchPatient's search filling its list.
void BM_StationFill(benchmark::State& state, bool outPatients, const QString& lastName)
{
    frmSearchPatient w;
    w.resize(1366, 768);
    w.optPatientType[outPatients ? 1 : 0]->setChecked(true);
    w.txtSearch[0]->setText(lastName);
    for (auto _ : state)
        w.SearchPatients();
    state.counters["rows"] = double(w.MSHFlexList->rowCountData());
    state.SetLabel(lastName.toStdString());
}

// frmWalkInUpdate's search filling its list.
void BM_WalkInFill(benchmark::State& state, const QString& text)
{
    frmWalkInUpdate w;
    w.txtSearch->setText(text);
    for (auto _ : state)
        w.Search();
    state.counters["rows"] = double(w.grdTable->rowCountData());
    state.SetLabel(text.toStdString());
}

// One registration: the number taken, the mode read, the add procedure, committed (synchronous FULL).
void BM_Register(benchmark::State& state)
{
    walkin::EntryCheck c;
    c.lastName = "BENCH";
    c.firstName = "MARK";
    c.birthEmpty = false;
    c.birthDate = QDate(1990, 1, 2);
    c.age = "36";
    walkin::WalkInRecord r;
    r.lastName = "BENCH";
    r.firstName = "MARK";
    r.sex = "M";
    r.birthDate = "1/2/1990";
    r.civilStatus = "1";
    r.age = "36";
    r.zipCode = "3101";
    for (auto _ : state) {
        const walkin::SaveResult res = walkin::registerWalkIn(*hospital().db, "CLINICAL_AREA..sp_Pulmoaddcashpatient", c, r);
        if (!res.saved)
            state.SkipWithError(qPrintable(res.message));
    }
    state.counters["synchronous"] = hospital().db->scalar("PRAGMA synchronous").toDouble();
}

void registerAll()
{
    Hospital& h = hospital();
    auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinTime(0.5); };
    for (const QString& p : prefixes()) {
        const std::string label = p.toStdString();
        ms(benchmark::RegisterBenchmark(("station/in " + label).c_str(), [p](benchmark::State& s) {
            BM_Call(s, "STATION..spKidney_GetPatient", {"A", p, "", ""});
        }));
        ms(benchmark::RegisterBenchmark(("station/out " + label).c_str(), [p](benchmark::State& s) {
            BM_Call(s, "STATION..spKidney_GetPatient", {"O", p, "", ""});
        }));
        ms(benchmark::RegisterBenchmark(("walk-ins/name " + label).c_str(), [p](benchmark::State& s) {
            BM_Call(s, "PATIENT_DATA..spGlobal_ListWalkIn", {"0", p});
        }));
    }
    ms(benchmark::RegisterBenchmark("walk-ins/number", [&h](benchmark::State& s) {
        BM_Call(s, "PATIENT_DATA..spGlobal_ListWalkIn", {"1", h.walkIn});
    }));
    ms(benchmark::RegisterBenchmark("walk-ins/load",
                                    [&h](benchmark::State& s) { BM_Call(s, "PATIENT_DATA..spGlobal_LoadWalkIn", {h.walkIn}); }));
    for (const QString& p : prefixes()) {
        const std::string label = p.toStdString();
        ms(benchmark::RegisterBenchmark(("station fill/in " + label).c_str(),
                                        [p](benchmark::State& s) { BM_StationFill(s, false, p); }));
        ms(benchmark::RegisterBenchmark(("station fill/out " + label).c_str(),
                                        [p](benchmark::State& s) { BM_StationFill(s, true, p); }));
        ms(benchmark::RegisterBenchmark(("walk-in fill/name " + label).c_str(),
                                        [p](benchmark::State& s) { BM_WalkInFill(s, p); }));
    }
    ms(benchmark::RegisterBenchmark("station fill/in, every stay", [](benchmark::State& s) { BM_StationFill(s, false, ""); }));
    ms(benchmark::RegisterBenchmark("station fill/out, every stay", [](benchmark::State& s) { BM_StationFill(s, true, ""); }));
    ms(benchmark::RegisterBenchmark("register/save", BM_Register));
}

void printPlans()
{
    Hospital& h = hospital();
    printPlan("station: in-patients by name", [] { call("STATION..spKidney_GetPatient", {"A", "SA", "", ""}); });
    printPlan("station: out-patients by name", [] { call("STATION..spKidney_GetPatient", {"O", "SA", "", ""}); });
    printPlan("station: every in-patient", [] { call("STATION..spKidney_GetPatient", {"A", "", "", ""}); });
    printPlan("station: by hospital and admission number", [] {
        call("STATION..spKidney_GetPatient", {"A", "", "1000", "4000"});
    });
    printPlan("walk-ins: by name", [] { call("PATIENT_DATA..spGlobal_ListWalkIn", {"0", "SA"}); });
    printPlan("walk-ins: by number", [&h] { call("PATIENT_DATA..spGlobal_ListWalkIn", {"1", h.walkIn}); });
    printPlan("walk-ins: load", [&h] { call("PATIENT_DATA..spGlobal_LoadWalkIn", {h.walkIn}); });
    std::fprintf(stderr, "\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    hospital();
    printPlans();
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modGlobals::ReleaseAll();
    return 0;
}
