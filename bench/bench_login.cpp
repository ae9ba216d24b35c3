// Login: one argon2id password verification, and a whole login (verification, user record).
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Passwords.h"
#include "platform/components/clsCurrentUser.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Holds a temporary database with the schema installed and one user, "2001" with password "correct
// horse" in department PA, and makes it the current database, because BM_Login's login call is
// given no database.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<qdb::Database> db;
    Fixture()
    {
        db = std::make_unique<qdb::Database>(dir.path() + "/bench.db");
        hdb::install(*db, false);
        hdb::addUser(*db, {"2001", "BENCH", "USER", "", "PA", "THERAPIST", false}, "correct horse");
        qdb::Database::setCurrent(db.get());
    }
};

// A function-local static, so the fixture is built once, on the first benchmark that calls it, and
// shared by all four.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_VerifyPassword(benchmark::State& state)
{
    qdb::Database& db = *fixture().db;
    for (auto _ : state)
        benchmark::DoNotOptimize(hdb::verifyPassword(db, "2001", "correct horse"));
}
// MinTime(2.0) keeps each benchmark running for at least two seconds, so a slow verification still
// gets several iterations.
BENCHMARK(BM_VerifyPassword)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WrongPassword(benchmark::State& state)
{
    qdb::Database& db = *fixture().db;
    for (auto _ : state)
        benchmark::DoNotOptimize(hdb::verifyPassword(db, "2001", "wrong horse"));
}
BENCHMARK(BM_WrongPassword)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UnknownUser(benchmark::State& state)
{
    qdb::Database& db = *fixture().db;
    hdb::verifyPassword(db, "nobody", "x"); // the decoy hash is made once
    for (auto _ : state)
        benchmark::DoNotOptimize(hdb::verifyPassword(db, "nobody", "correct horse"));
}
BENCHMARK(BM_UnknownUser)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Login(benchmark::State& state)
{
    // Called only for its side effect: the database must be current before login runs.
    fixture();
    for (auto _ : state) {
        // Built inside the loop, so each iteration times a fresh user object as well as its login.
        clsCurrentUser user;
        user.setPasswordDeptcode("PA");
        benchmark::DoNotOptimize(user.login("2001", "correct horse"));
    }
}
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
