// Patient look-ups on a large hospital (1,000,000 patients, 200,000 admissions, 200,000 out-patient
// registrations): by number and by the beginning of a name, through the components and, as the
// baseline, the same statement prepared once with SQLite directly, its values copied out as text.
//
// The hospital file is made once and kept: $QUELLORA_BENCH_PATIENTS_DB, or
// <temp>/quellora-bench-patients-<patients>.db. Set QUELLORA_BENCH_PATIENTS to change the size.
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/PatientComponents.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

using bench::patientCount;

struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = patientCount();
    int admissions = patients / 5;

    Hospital()
    {
        db = bench::keptHospital("patients", [this](qdb::Database& d) { hdb::fillLargeHospital(d, patients, admissions); });
    }
};

Hospital& hospital()
{
    static Hospital h;
    return h;
}

QString hospNum(int i) { return QString::number(1000001 + (qint64(i) * 7919) % hospital().patients); }
QString admNum(int i) { return QString::number(4000001 + (qint64(i) * 7919) % hospital().admissions); }

const QStringList& prefixes()
{
    static const QStringList p{"SAN", "REY", "DELA C", "GO", "VILLA", "MAN", "TOR", "CAS", "PAD", "O'N", "LIM,JO", "B"};
    return p;
}

// The statement a component sends, as SQLite prepared it (its last one).
QByteArray statementOf(const std::function<void()>& call)
{
    const QStringList sent = bench::statementsOf(hospital().db->handle(), call);
    return sent.isEmpty() ? QByteArray() : sent.last().toUtf8();
}

// The baseline: the prepared statement, stepped, every column copied out as text.
struct Prepared {
    sqlite3_stmt* st = nullptr;
    explicit Prepared(const QByteArray& sql)
    {
        if (sqlite3_prepare_v2(hospital().db->handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(hospital().db->handle()));
    }
    ~Prepared() { sqlite3_finalize(st); }
    int run(const QList<QByteArray>& values, int intLast = -1)
    {
        for (int i = 0; i < values.size(); ++i)
            sqlite3_bind_text(st, i + 1, values[i].constData(), int(values[i].size()), SQLITE_TRANSIENT);
        if (intLast >= 0)
            sqlite3_bind_int(st, int(values.size()) + 1, intLast);
        int rows = 0;
        QStringList row;
        while (sqlite3_step(st) == SQLITE_ROW) {
            row.clear();
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
            ++rows;
        }
        sqlite3_reset(st);
        return rows;
    }
};

// ---------------------------------------------------------------------------------------------

void BM_LoadPatient(benchmark::State& state)
{
    hospital();
    clsPatientSearch search;
    int i = 0, found = 0;
    for (auto _ : state)
        found += search.PatientMaster().LoadPatient(hospNum(i++)) ? 1 : 0;
    if (found != i)
        state.SkipWithError("a patient was not found");
}
BENCHMARK(BM_LoadPatient)->Unit(benchmark::kMicrosecond);

void BM_LoadPatient_Prepared(benchmark::State& state)
{
    clsPatientSearch search;
    Prepared p(statementOf([&] { search.PatientMaster().LoadPatient(hospNum(0)); }));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(p.run({hospNum(i++).toUtf8()}));
}
BENCHMARK(BM_LoadPatient_Prepared)->Unit(benchmark::kMicrosecond);

void BM_OpenAdmission(benchmark::State& state)
{
    hospital();
    clsPatientSearch search;
    int i = 0, found = 0;
    for (auto _ : state)
        found += search.Admission().OpenAdmission(admNum(i++)) ? 1 : 0;
    if (found != i)
        state.SkipWithError("an admission was not found");
}
BENCHMARK(BM_OpenAdmission)->Unit(benchmark::kMicrosecond);

void BM_OpenAdmission_Prepared(benchmark::State& state)
{
    clsPatientSearch search;
    Prepared p(statementOf([&] { search.Admission().OpenAdmission(admNum(0)); }));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(p.run({admNum(i++).toUtf8()}));
}
BENCHMARK(BM_OpenAdmission_Prepared)->Unit(benchmark::kMicrosecond);

// Type-ahead: the first 50 in-patients (205) or out-patients (204) whose name begins with the text,
// as the department search's list runs it on every key typed.
void BM_NameSearch50(benchmark::State& state)
{
    hospital();
    clsLumiket dept;
    const int listing = int(state.range(0));
    int i = 0;
    qint64 rows = 0;
    for (auto _ : state)
        rows += dept.ListPatients(prefixes().at(i++ % prefixes().size()), listing, 50).rowCount();
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NameSearch50)->Arg(205)->Arg(204)->Unit(benchmark::kMicrosecond);

void BM_NameSearch50_Prepared(benchmark::State& state)
{
    clsLumiket dept;
    const int listing = int(state.range(0));
    // One statement per form of the text (last name only, or "LAST,FIRST"): the values are the
    // range bounds of each part and the limit.
    Prepared lastOnly(statementOf([&] { dept.ListPatients("SAN", listing, 50); }));
    Prepared lastFirst(statementOf([&] { dept.ListPatients("LIM,JO", listing, 50); }));
    const QString top = QString(QChar(0xDBFF)) + QChar(0xDFFF);
    int i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const QString key = prefixes().at(i++ % prefixes().size());
        const int comma = key.indexOf(',');
        if (comma < 0) {
            rows += lastOnly.run({key.toUtf8(), (key + top).toUtf8()}, 50);
        } else {
            const QString last = key.left(comma), first = key.mid(comma + 1);
            rows += lastFirst.run({last.toUtf8(), (last + top).toUtf8(), first.toUtf8(), (first + top).toUtf8()}, 50);
        }
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NameSearch50_Prepared)->Arg(205)->Arg(204)->Unit(benchmark::kMicrosecond);

// The pick list's full list for a name (up to 500 rows) and the admitted in-patients (empty text).
void BM_PickList(benchmark::State& state)
{
    hospital();
    clsLumiket dept;
    const QString text = state.range(0) == 0 ? QString() : QStringLiteral("SANTOS");
    for (auto _ : state)
        benchmark::DoNotOptimize(dept.ListPatients(text, clsLumiket::InPatients, 500).rowCount());
}
BENCHMARK(BM_PickList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The query plans of the look-ups, printed once.
void BM_ShowPlans(benchmark::State& state)
{
    clsPatientSearch search;
    clsLumiket dept;
    const QList<std::pair<const char*, std::function<void()>>> calls{
        {"LoadPatient", [&] { search.PatientMaster().LoadPatient(hospNum(1)); }},
        {"OpenAdmission", [&] { search.Admission().OpenAdmission(admNum(1)); }},
        {"name 205", [&] { dept.ListPatients("SAN", 205, 50); }},
        {"name,first 204", [&] { dept.ListPatients("LIM,JO", 204, 50); }},
        {"number 205", [&] { dept.ListPatients("1000002", 205, 50); }},
        {"admitted 205", [&] { dept.ListPatients("", 205, 500); }},
    };
    for (const auto& [name, call] : calls) {
        const QByteArray sql = "EXPLAIN QUERY PLAN " + statementOf(call);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(hospital().db->handle(), sql.constData(), -1, &st, nullptr);
        std::fprintf(stderr, "-- %s\n", name);
        while (sqlite3_step(st) == SQLITE_ROW)
            std::fprintf(stderr, "   %s\n", sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
    }
    for (auto _ : state) {}
}
BENCHMARK(BM_ShowPlans)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
