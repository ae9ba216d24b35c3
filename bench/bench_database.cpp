// The cost of the database layer against SQLite used directly.
#include "hospitaldb/HospitalDb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// One million rows built once and shared through big(). The temporary folder is declared before
// the database, so it is destroyed after it.
struct BigTable {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<qdb::Database> db;
    BigTable()
    {
        path = dir.path() + "/bench.db";
        db = std::make_unique<qdb::Database>(path);
        // The baseline below reaches this same table as the quoted name "PATIENT_DATA.tbBench".
        db->execScript("CREATE TABLE PATIENT_DATA..tbBench(HospNum TEXT PRIMARY KEY, LastName TEXT, FirstName TEXT, "
                       "BirthDate TEXT, Sex TEXT, Balance REAL)");
        qdb::Transaction tx(*db);
        for (int i = 0; i < 1000000; ++i)
            db->exec("INSERT INTO PATIENT_DATA..tbBench VALUES(?, ?, ?, ?, ?, ?)",
                     {QString::number(1000000 + i), "LAST" + QString::number(i % 5000), "FIRST" + QString::number(i % 700),
                      "1970-01-01", i % 2 ? "M" : "F", i * 0.5});
        tx.commit();
        // Registers the procedure that the call benchmarks use. It takes HospNum and returns the
        // six columns of the matching row.
        qdb::ProcedureRegistry::add("PATIENT_DATA..sp_bench_get",
                                    {{"HospNum"}, {}, {"HospNum", "LastName", "FirstName", "BirthDate", "Sex", "Balance"}},
                                    [](qdb::Database& d, const QStringList& a) {
                                        return d.query("SELECT * FROM PATIENT_DATA..tbBench WHERE HospNum = ?", {hdb::arg(a, 0)});
                                    });
    }
};

BigTable& big()
{
    static BigTable t;
    return t;
}

void BM_ProcedureCall(benchmark::State& state)
{
    qdb::Database& db = *big().db;
    int i = 0;
    for (auto _ : state) {
        // The key steps by 7919 modulo one million: 1000000, 1007919, 1015838, and so on. 7919
        // shares no factor with one million, so every key is visited before any repeats, and
        // successive lookups are spread across the index.
        const qdb::RecordSet rs = db.call("PATIENT_DATA..sp_bench_get", {QString::number(1000000 + (i++ * 7919) % 1000000)});
        benchmark::DoNotOptimize(rs.rowCount());
    }
}
BENCHMARK(BM_ProcedureCall);

// A wrong argument count, refused before the procedure runs.
void BM_ProcedureCallRefused(benchmark::State& state)
{
    qdb::Database& db = *big().db;
    for (auto _ : state) {
        try {
            // Two arguments where the procedure declares one. The DbError is caught on every
            // iteration.
            db.call("PATIENT_DATA..sp_bench_get", {QStringLiteral("1000001"), QStringLiteral("extra")});
        } catch (const qdb::DbError& e) {
            benchmark::DoNotOptimize(e.code());
        }
    }
}
BENCHMARK(BM_ProcedureCallRefused);

// Baseline: the same query as a prepared, reused statement, stepped and its columns copied out.
void BM_PreparedBaseline(benchmark::State& state)
{
    sqlite3* h = big().db->handle();
    sqlite3_stmt* st = nullptr;
    // Prepared once outside the loop and reused, so the loop measures binding, stepping and
    // copying only.
    sqlite3_prepare_v2(h, "SELECT * FROM \"PATIENT_DATA.tbBench\" WHERE HospNum = ?", -1, &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        const QByteArray key = QByteArray::number(1000000 + (i++ * 7919) % 1000000);
        // SQLITE_TRANSIENT makes SQLite copy the key, because the key's buffer is freed at the end
        // of each iteration.
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        std::vector<QVariantList> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVariantList r;
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                // Each column is converted by its storage type into a QVariant, so the baseline
                // also pays for copying the values out.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: r << qlonglong(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: r << sqlite3_column_double(st, c); break;
                case SQLITE_NULL: r << QVariant(); break;
                default:
                    r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                           sqlite3_column_bytes(st, c));
                }
            }
            rows.push_back(std::move(r));
        }
        // Reset readies the statement for the next bind without preparing it again.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(rows.size());
    }
    sqlite3_finalize(st);
}
BENCHMARK(BM_PreparedBaseline);

// Opening the demo hospital (schema check included) and reading the settings rows.
void BM_OpenDemoAndReadSettings(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/demo.db";
    // The first open creates the file outside the timed loop, so the iterations only reopen an
    // existing file.
    hdb::open(path); // created once with the demo data
    for (auto _ : state) {
        // The database is opened fresh each iteration and released when the iteration's scope
        // ends.
        auto db = hdb::open(path);
        const qdb::RecordSet a = db->query("SELECT * FROM PATIENT_DATA..tbHospitalInfo");
        const qdb::RecordSet b = db->query("SELECT * FROM CLINICAL_AREA..tbHospitalInfo");
        benchmark::DoNotOptimize(a.rowCount() + b.rowCount());
    }
}
BENCHMARK(BM_OpenDemoAndReadSettings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
