// The pharmacy and supply requests on the large hospital plus 10,000 pharmacy requests of the
// department: the status list's LoadRequests (the listing procedure, and the window filling its
// list), and a 20-line pharmacy slip save (server clock, 20 log book rows, change log, commit at
// synchronous FULL) against bare prepared SQLite writing the same rows at the same durability.
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/db/DateText.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "ward/SlipSaver.h"
#include "ward/frmRequestStatus.h"

#include "BenchSupport.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace modGlobals;

namespace {

// Size of the bench's own request set. The setup adds a batch only when fewer "BENCH" rows than
// this exist.
const int kRequests = 10000;

// Fixture shared by every benchmark here: the kept database, the admission that the saves post to,
// and the 20 slip rows that each save writes.
struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = bench::patientCount();
    QString idNum, hospNum;
    QList<slip::SlipRow> rows;

    Hospital()
    {
        // The fill lambda builds the large hospital and refreshes planner statistics. Everything
        // after this call runs on each start, whether or not the lambda ran.
        db = bench::keptHospital("pharmacy", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, -1, -1, 2 * patients);
            d.execScript("ANALYZE");
        });
        // The bench's own requests: 10,000 pharmacy lines of admitted patients, in every status
        // (remarks "BENCH"); the rows earlier runs' saves wrote are dropped first.
        db->exec("DELETE FROM STATION..tbNurseLogBook WHERE RevenueID = 'PH' AND RequestingDept = 'PA' AND Remarks <> 'BENCH'");
        // The bare save logs the action "SAVE PHARMACY REQUEST " plus the admission, which this
        // pattern matches. Its log book rows carry empty remarks, which the delete above matches.
        db->exec("DELETE FROM BUILD_FILE..tbUserUpdateLog WHERE Action LIKE 'SAVE PHARMACY REQUEST %'");
        // The whole batch of 10,000 is added only when the count is under 10,000, so a kept file
        // that already holds the set skips the slow loop.
        if (db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook WHERE RevenueID = 'PH' AND Remarks = 'BENCH'").toInt() <
            kRequests) {
            // At most 2,000 admitted patients in IdNum order. With 2,000 rows, each patient gets
            // five of the 10,000 requests.
            const qdb::RecordSet pats =
                db->query("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 2000");
            const qdb::RecordSet items =
                db->query("SELECT ItemID, ItemName, SellingPriceIn FROM INVENTORY..tbInvMaster WHERE ItemType = 'PH' LIMIT 10");
            // Request i takes slot i mod 8, and three slots are empty. Of 10,000 requests, 1,250
            // land in each slot, so 3,750 have an empty status and 1,250 have each other status.
            const QStringList statuses{"", "", "", "X", "1", "R", "C", "W"};
            // One transaction around all 20,000 statements, so the loop commits once.
            qdb::Transaction tx(*db);
            // The clock is read once, and request i is dated i minutes before it. The oldest
            // request (i = 9,999) is about 6.9 days back.
            const QDateTime now = db->now();
            for (int i = 0; i < kRequests; ++i) {
                const int p = i % pats.rowCount();
                const int it = i % items.rowCount();
                // RequestNum comes from the subquery before the counter update below, so each row
                // takes LastNum + 1. Amount is twice the selling price, matching Quantity 2.
                db->exec(
                    "INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, HospNum, PatientType, RevenueID, RequestingDept, "
                    "ItemID, ItemName, Description, Quantity, Amount, Frequency, RequestDate, UserID, RecordStatus, Remarks) "
                    "VALUES((SELECT LastNum + 1 FROM STATION..tbStationRequestNum), ?, ?, 'I', 'PH', 'PA', ?, ?, ?, 2, ?, "
                    "'BID', ?, '1002', ?, 'BENCH')",
                    {pats.text(p, 0), pats.text(p, 1), items.text(it, 0), items.text(it, 1), items.text(it, 1),
                     2 * items.value(it, 2).toDouble(), qdt::storage(now.addSecs(-60 * i)), statuses[i % statuses.size()]});
                // Kept after the insert so the first row gets the old LastNum + 1 and each later
                // row the next number.
                db->exec("UPDATE STATION..tbStationRequestNum SET LastNum = LastNum + 1");
            }
            tx.commit();
            // Statistics are refreshed after the 10,000 new rows so the status procedure's plans
            // account for them.
            db->execScript("ANALYZE");
        }
        // The 101st admitted patient by IdNum. Both save benchmarks post every save to this
        // admission.
        idNum = db->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 1 OFFSET 100")
                    .toString();
        hospNum = db->scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {idNum}).toString();
        // Twenty rows with codes 100100 to 100119 (i is zero-padded to two digits), quantity "2"
        // and price "301.00". The bare save binds these as numbers.
        for (int i = 0; i < 20; ++i)
            rows << slip::SlipRow{
                QStringLiteral("1001%1").arg(i, 2, 10, QLatin1Char('0')), "ITEM", "BID", "2", "301.00", "", "0", "150.5"};
        gstrEmployeeCode = "1002";
        gstrRevenueID = "PA";
    }
};

// Function-local static: the fixture is built on the first benchmark's first call, after main has
// made the QApplication, and every benchmark in the run shares it.
Hospital& hospital()
{
    static Hospital h;
    return h;
}

void BM_StatusProcedureAll(benchmark::State& state)
{
    Hospital& h = hospital();
    // The library calls this function more than once, so the flag prints the two plans only on the
    // first call.
    static bool planned = false;
    if (!planned) {
        planned = true;
        // Plans for the all-requests call (argument '') and for 'SAN'. Each is taken on the raw
        // handle while the lambda runs.
        bench::printPlan(h.db->handle(), "spPulmo_PHStatus ''", [&] { h.db->call("CLINICAL_AREA..spPulmo_PHStatus", {""}); });
        bench::printPlan(h.db->handle(), "spPulmo_PHStatus 'SAN'",
                         [&] { h.db->call("CLINICAL_AREA..spPulmo_PHStatus", {"SAN"}); });
    }
    // Holds the last iteration's row count for the counter.
    int rows = 0;
    for (auto _ : state)
        rows = h.db->call("CLINICAL_AREA..spPulmo_PHStatus", {""}).rowCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StatusProcedureAll)->Unit(benchmark::kMillisecond);

// The window's LoadRequests: the listing procedure, each value as text, the list bound.
void BM_LoadRequestsWindow(benchmark::State& state)
{
    // Called so that the database and globals exist before the window opens. The reference is
    // otherwise unused.
    Hospital& h = hospital();
    qui::MsgScript::enable();
    frmPHStatus* w = qui::instance<frmPHStatus>();
    for (auto _ : state) {
        // A null filter, the window's counterpart of the '' procedure call above.
        w->LoadRequests(QString());
        benchmark::DoNotOptimize(w->lvwListAssessment->rowCountData());
    }
    // The row count is read before resetWindows tears the window down.
    state.counters["rows"] = w->lvwListAssessment->rowCountData();
    qui::resetWindows();
    (void)h;
}
BENCHMARK(BM_LoadRequestsWindow)->Unit(benchmark::kMillisecond);

void BM_StatusByAdmission(benchmark::State& state)
{
    Hospital& h = hospital();
    // The admission of one bench request, so the procedure is timed for a single patient.
    // Microseconds suit this smaller result.
    const QString id =
        h.db->scalar("SELECT IdNum FROM STATION..tbNurseLogBook WHERE RevenueID = 'PH' AND Remarks = 'BENCH' LIMIT 1").toString();
    for (auto _ : state)
        benchmark::DoNotOptimize(h.db->call("CLINICAL_AREA..spPulmo_PHStatus", {id}).rowCount());
}
BENCHMARK(BM_StatusByAdmission)->Unit(benchmark::kMicrosecond);

// ---- The 20-line pharmacy save -----------------------------------------------------------------

void BM_SavePharmacy20(benchmark::State& state)
{
    Hospital& h = hospital();
    // The same header is used every iteration, so every save posts to the one admission chosen in
    // the setup.
    slip::SlipHeader header{h.hospNum, h.idNum, "I", "", "1002", "VUL", "PA"};
    for (auto _ : state) {
        const slip::SaveResult r = slip::saveSlip(*h.db, header, h.rows, slip::Twin::Pharmacy);
        // A failed save stops the run with its message instead of timing failures. The return is
        // needed to leave the loop after SkipWithError.
        if (!r.saved) {
            state.SkipWithError(qPrintable(r.message));
            return;
        }
    }
    // Items are slip lines, 20 per save.
    state.SetItemsProcessed(state.iterations() * 20);
}
// Runs for at least three seconds, since each save ends in a synchronous commit.
BENCHMARK(BM_SavePharmacy20)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same rows by bare prepared statements: BEGIN IMMEDIATE, the clock, per row the station number
// and the log book row, the change log entry, COMMIT.
void BM_BarePharmacy20(benchmark::State& state)
{
    Hospital& h = hospital();
    // Indexes into the statement list below, in the same order.
    enum { Begin, Commit, Clock, Number, Row, Log };
    bench::Bare b(
        h.db->handle(),
        {"BEGIN IMMEDIATE", "COMMIT", "SELECT datetime('now', 'localtime')",
         "UPDATE \"STATION.tbStationRequestNum\" SET LastNum = LastNum + 1 WHERE Id = 1 RETURNING LastNum",
         "INSERT INTO \"STATION.tbNurseLogBook\"(RequestNum, IdNum, HospNum, PatientType, RevenueID, RequestingDept, ItemID, "
         "ItemName, Description, Quantity, Amount, Frequency, DoctorID, RequestDate, UserID, Remarks, IsGeneric, LocationID, "
         "RecordStatus) VALUES(?,?,?,'I','PH','PA',?,?,?,?,?,?,'',?,'1002','','0','','')",
         "INSERT INTO \"BUILD_FILE.tbUserUpdateLog\"(EmployeeID, Module, Action, LogDate) VALUES(?,?,?,?)"});
    if (!b.ok()) {
        state.SkipWithError(b.error.constData());
        return;
    }
    sqlite3_stmt *begin = b[Begin], *commit = b[Commit], *clock = b[Clock], *number = b[Number], *row = b[Row], *log = b[Log];
    // Converted once, outside the loop. These arrays live for the whole run, which their
    // SQLITE_STATIC binds require.
    const QByteArray id = h.idNum.toUtf8(), hosp = h.hospNum.toUtf8();
    for (auto _ : state) {
        // Each statement is reset right after stepping so it can run again next iteration.
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_step(clock);
        // Copied before the reset, since the text pointer from sqlite3_column_text is not valid
        // after it.
        const QByteArray now(reinterpret_cast<const char*>(sqlite3_column_text(clock, 0)));
        sqlite3_reset(clock);
        for (const slip::SlipRow& r : h.rows) {
            // The first step yields the RETURNING row with the raised counter. The second runs the
            // statement to its end before the reset.
            sqlite3_step(number);
            const QByteArray n(reinterpret_cast<const char*>(sqlite3_column_text(number, 0)));
            sqlite3_step(number);
            sqlite3_reset(number);
            // These arrays end with each pass, so their binds use SQLITE_TRANSIENT and SQLite
            // copies the text.
            const QByteArray code = r.code.toUtf8(), desc = r.description.toUtf8(), freq = r.freq.toUtf8();
            sqlite3_bind_text(row, 1, n.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 2, id.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(row, 3, hosp.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(row, 4, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 5, desc.constData(), -1, SQLITE_TRANSIENT);
            // Description takes the item text too, as ItemName does.
            sqlite3_bind_text(row, 6, desc.constData(), -1, SQLITE_TRANSIENT);
            // Quantity 2 and amount 301 are the numeric forms of the slip rows' "2" and "301.00".
            sqlite3_bind_double(row, 7, 2);
            sqlite3_bind_double(row, 8, 301);
            sqlite3_bind_text(row, 9, freq.constData(), -1, SQLITE_TRANSIENT);
            // One clock value serves all 20 rows and the save's change-log entry.
            sqlite3_bind_text(row, 10, now.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(row);
            sqlite3_reset(row);
        }
        // Matches the setup's LIKE pattern, so these log rows are removed on the next start.
        const QByteArray action = "SAVE PHARMACY REQUEST " + id;
        sqlite3_bind_text(log, 1, "1002", -1, SQLITE_STATIC);
        sqlite3_bind_text(log, 2, "PA", -1, SQLITE_STATIC);
        sqlite3_bind_text(log, 3, action.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(log, 4, now.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(log);
        sqlite3_reset(log);
        // Only the commit result is checked. A failure is printed and the loop goes on.
        if (sqlite3_step(commit) != SQLITE_DONE)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(b.h));
        sqlite3_reset(commit);
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_BarePharmacy20)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is set, so windows can be made without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quellora");
    qdt::fixWorkstationLocale();
    // Parses the library's flags before any benchmark runs.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
