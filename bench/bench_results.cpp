// Result entry on a large hospital (1,000,000 patients, 2,000,000 charged request lines, the
// resulted ones with their results, 10,000 exams waiting for a result):
//  - the worklist: every pending exam (empty text) and a last-name prefix, through the procedure and
//    bound into the list grid, beside the same list as one bare prepared SQLite statement;
//  - one result save (header, values, the request, its communication file and log book rows, commit),
//    beside the same writes as bare prepared SQLite statements at the same durability;
//  - one result slip laid out and written as a PDF;
//  - opening a saved result in the default blood gas window (load and first painting).
//
// The hospital file is made once and kept: $QUELLORA_BENCH_RESULTS_DB, or
// <temp>/quellora-bench-results-<patients>.db. QUELLORA_BENCH_PATIENTS changes the size.
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "results/ResultForm.h"
#include "results/ResultLayout.h"
#include "results/ResultSaver.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace modGlobals;

namespace {

using bench::patientCount;

constexpr int kPending = 10000;

struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = patientCount();
    QString prefix; // a last name's first letters, of a patient with a pending exam
    QStringList saveRequests; // resulted exams with their log book rows, saved over and over
    QString savedRequest; // a resulted exam of the default layout
    QTemporaryDir out;

    Hospital()
    {
        QElapsedTimer t;
        t.start();
        // The lambda only fills a new file. A kept file comes back already filled, so the steps
        // below must also work on a file an earlier run has prepared: pending() returns early, and
        // the log book insert skips rows that already exist.
        db = bench::keptHospital("results", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, patients / 5, 0, patients * 2);
        });
        // Runs before the counts are printed, so the printed pending count is the one after
        // topping up to kPending.
        pending();
        std::fprintf(stderr, "%s ready in %.1f s: %lld request lines, %lld results, %lld exams pending\n", qPrintable(db->path()),
                     t.elapsed() / 1000.0, db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster").toLongLong(),
                     db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult").toLongLong(),
                     db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestStatus = 'X' "
                                "AND Formtype <> ''")
                         .toLongLong());
        // There is no ORDER BY, so this takes whichever pending row SQLite returns first. left(3)
        // keeps a shorter name whole.
        prefix = db->scalar("SELECT t.LastName FROM CLINICAL_AREA..tbPulmoMaster r JOIN CLINICAL_AREA..tbPulmoTransaction t "
                            "ON t.HospNum = r.HospNum AND t.RefNum = r.RefNum WHERE r.RequestStatus = 'X' LIMIT 1")
                     .toString()
                     .left(3);
        // The insert below repeats this subquery, with the same filter, order and limit, so the
        // log book rows it adds belong to exactly these up to 200 requests.
        const qdb::RecordSet saved = db->query("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoResult "
                                               "WHERE Layout = 'frmResultVer3' ORDER BY RequestNum LIMIT 200");
        for (int r = 0; r < saved.rowCount(); ++r)
            saveRequests << saved.text(r, 0);
        // value(0) gives an empty string instead of failing when the list is empty.
        savedRequest = saveRequests.value(0);
        // Their log book rows, as the request save writes them.
        db->exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, HospNum, RevenueID, RequestingDept, ItemID, "
                 "RequestDate, RecordStatus) "
                 "SELECT r.RequestNum, r.IDNum, r.HospNum, 'PA', 'PA', r.ItemID, r.transdate, 'W' "
                 "FROM CLINICAL_AREA..tbPulmoMaster r WHERE r.RequestNum IN (SELECT RequestNum FROM CLINICAL_AREA..tbPulmoResult "
                 "WHERE Layout = 'frmResultVer3' ORDER BY RequestNum LIMIT 200) "
                 "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseLogBook l WHERE l.IdNum = r.IDNum AND l.RequestNum = r.RequestNum)");
    }

    // 10,000 exams waiting for their result: resulted ones taken back to "X" (their results removed).
    void pending()
    {
        // Uses the same condition as the pending count printed in the constructor: status 'X' and
        // a non-empty Formtype.
        const int have =
            db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestStatus = 'X' AND Formtype <> ''").toInt();
        // On a kept file that already has enough pending exams, nothing is turned back again. This
        // keeps the pending count at kPending across runs.
        if (have >= kPending)
            return;
        // Groups the three statements, so removing the results and changing the status are
        // committed together.
        qdb::Transaction tx(*db);
        // Takes back only the missing number, choosing the highest request numbers first. Example:
        // with 3,000 pending, 7,000 resulted exams are picked. The temp table fixes that set, so
        // the DELETE and the UPDATE work on the same rows.
        db->exec("CREATE TEMP TABLE back AS SELECT RequestNum FROM CLINICAL_AREA..tbPulmoMaster "
                 "WHERE RequestStatus = 'W' AND Formtype <> '' ORDER BY RequestNum DESC LIMIT ?",
                 {kPending - have});
        db->exec("DELETE FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum IN (SELECT RequestNum FROM temp.back)");
        db->exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'X' WHERE RequestNum IN (SELECT RequestNum FROM temp.back)");
        db->exec("DROP TABLE temp.back");
        tx.commit();
    }
};

Hospital& hospital()
{
    // A function-local static is built on its first call, which main makes before any benchmark
    // runs. It is destroyed after main returns.
    static Hospital h;
    return h;
}

void BM_Worklist(benchmark::State& state, bool byName)
{
    Hospital& h = hospital();
    // A single grid is reused by every iteration, so the timing covers the query, the bind and the
    // painting, not building the widget.
    qui::ListGrid grid;
    grid.resize(800, 400);
    int rows = 0;
    for (auto _ : state) {
        // byName chooses between the patient prefix and empty text. The empty text lists every
        // pending exam.
        qdb::RecordSet rs = h.db->call("Clinical_Area..sp_pulmoGetResultsEntry", {byName ? h.prefix : QString("")});
        // The row count is read before rs is moved into the grid.
        rows = rs.rowCount();
        grid.bind(std::move(rs));
        grid.setColumnWidthsTw({2200, 2200, 2200, 3500, 2000, 1000, 1000, 1000});
        // grab() renders the widget into a pixmap, which forces a full paint even on the offscreen
        // platform.
        grid.grab();
    }
    state.counters["rows"] = rows;
}

// The same list as one bare prepared statement (names, exam, request), read to the end.
void BM_BareWorklist(benchmark::State& state)
{
    Hospital& h = hospital();
    // The bare SQL names its tables as quoted "CLINICAL_AREA.tbPulmoMaster", where the qdb calls
    // write CLINICAL_AREA..tbPulmoMaster.
    sqlite3* c = h.db->handle();
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT t.LastName, t.FirstName, coalesce(m.MiddleName, ''), e.QelExam, r.transdate, r.RequestNum, r.RefNum, r.HospNum, "
        "r.IDNum FROM \"CLINICAL_AREA.tbPulmoMaster\" r "
        "JOIN \"CLINICAL_AREA.tbPulmoTransaction\" t ON t.HospNum = r.HospNum AND t.RefNum = r.RefNum "
        "LEFT JOIN \"PATIENT_DATA.tbMaster\" m ON m.HospNum = r.HospNum "
        "LEFT JOIN \"BUILD_FILE.tbCoQelExam\" e ON e.QelExamID = r.ItemID "
        "WHERE r.RequestStatus = 'X' AND r.Formtype <> '' ORDER BY t.LastName, t.FirstName, r.transdate";
    // Prepared once, outside the timed loop, so each iteration only steps the statement and reads
    // its rows.
    sqlite3_prepare_v2(c, sql, -1, &st, nullptr);
    int rows = 0;
    for (auto _ : state)
        rows = bench::readAll(st, 9);
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}

// One save of a new result of the default layout: header, values, the status step, commit.
void BM_Save(benchmark::State& state)
{
    Hospital& h = hospital();
    if (h.saveRequests.isEmpty()) {
        state.SkipWithError("no resulted exam of the default layout left to save over (a larger hospital has them)");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Cycles round-robin through the saved requests. i is incremented before the values are
        // built, so the first save writes "1" to "18", the next "2" to "19", and so on. Each save
        // therefore writes new data.
        const QString request = h.saveRequests[i++ % h.saveRequests.size()];
        // This lookup sits inside the timed loop, so it counts toward the save time.
        const qdb::RecordSet r = h.db->query("SELECT HospNum, IDNum, ItemID, NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster "
                                             "WHERE RequestNum = ?",
                                             {request});
        results::ResultInput in;
        in.requestNum = request;
        for (int v = 0; v < 18; ++v)
            in.values << QString::number(v + i);
        in.flags = QList<bool>(18, false);
        in.user = "1002";
        results::ResultSaveInput s;
        s.layout = "frmResultVer3";
        s.header = {r.text(0, 0), r.text(0, 1), request, r.text(0, 2), "3/5/2026 9:00:00 AM", "3/5/2026 10:30:00 AM", "I", "1002",
                    "",           ""};
        s.valuesArguments = results::valuesArguments(results::defaultLayout(), in);
        // Every request in the list was taken from tbPulmoResult, so its header row already
        // exists. headerMayExist lets each repeated "new" save meet that row.
        s.newResult = true;
        s.status = {"I", r.text(0, 2), r.text(0, 1), r.text(0, 1), r.text(0, 3), "3/5/2026 10:30:00 AM", "1002"};
        s.headerMayExist = true;
        if (!results::saveResult(*h.db, s).saved)
            state.SkipWithError("not saved");
    }
}

// The same writes as bare prepared statements in one immediate transaction.
void BM_BareSave(benchmark::State& state)
{
    Hospital& h = hospital();
    if (h.saveRequests.isEmpty()) {
        state.SkipWithError("no resulted exam of the default layout left to save over (a larger hospital has them)");
        return;
    }
    sqlite3* c = h.db->handle();
    bench::Bare b(c, {"INSERT INTO \"CLINICAL_AREA.tbPulmoResult\"(RequestNum, HospNum, IdNum, ItemID, resultdate, "
                      "UserID) VALUES(?1, 'H', 'E', 'I', '2026-03-05 10:30:00', '1002') ON CONFLICT(RequestNum) DO UPDATE "
                      "SET HospNum = excluded.HospNum, resultdate = excluded.resultdate, UserID = excluded.UserID",
                      "UPDATE \"CLINICAL_AREA.tbPulmoResult\" SET Result1 = ?2, Result2 = ?2, Result3 = ?2, "
                      "Result11 = ?2, Interpret = '0|', RT = '1002' WHERE RequestNum = ?1",
                      "UPDATE \"CLINICAL_AREA.tbPulmoMaster\" SET RequestStatus = 'W' WHERE RequestNum = ?1",
                      "UPDATE \"STATION.tbNurseCommunicationFile\" SET RecordStatus = 'W' WHERE IdNum = 'x' AND "
                      "RequestNum = ?1",
                      "UPDATE \"STATION.tbNurseLogBook\" SET RecordStatus = 'W', resultdate = '2026-03-05 10:30:00', "
                      "resultby = '1002' WHERE RequestNum = ?1"},
                  0);
    if (!b.ok()) {
        state.SkipWithError(b.error.constData());
        return;
    }
    // The values update is the only statement with a ?2. The loop binds ?2 for it alone.
    sqlite3_stmt* values = b[1];
    int i = 0;
    for (auto _ : state) {
        const QByteArray r = h.saveRequests[i++ % h.saveRequests.size()].toUtf8();
        // IMMEDIATE takes the write lock when the transaction starts. The save commits once, like
        // the procedure path.
        sqlite3_exec(c, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* st : b.st) {
            // SQLITE_TRANSIENT has SQLite copy the text, so the binding does not depend on r's
            // buffer.
            sqlite3_bind_text(st, 1, r.constData(), int(r.size()), SQLITE_TRANSIENT);
            if (st == values)
                sqlite3_bind_int(st, 2, i);
            sqlite3_step(st);
            // Reset lets the same prepared statement run again in the next iteration. Parameters
            // stay bound until rebound.
            sqlite3_reset(st);
        }
        sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void BM_SlipPdf(benchmark::State& state)
{
    Hospital& h = hospital();
    // The same file is overwritten by every iteration.
    const QString pdf = h.out.filePath("slip.pdf");
    for (auto _ : state) {
        modMain::OpenReport(modMain::ReportPath("ABGResult.RPT"), "CLINICAL_AREA",
                            {h.savedRequest, "SAINT ANSELM GENERAL HOSPITAL", "14 RIVERSIDE AVENUE", "RESPIRATORY CARE SECTION",
                             "Arterial Blood Gas Result"});
        // OpenReport leaves the report in gobjReport, which this line reads.
        qrep::writePdf(gobjReport->document(), pdf);
        // Released each iteration, so the next OpenReport builds the report again and the timing
        // includes that.
        gobjReport.reset();
    }
}

void BM_OpenSaved(benchmark::State& state)
{
    Hospital& h = hospital();
    // Looked up once, outside the loop, so only the window's load and first painting are timed.
    const qdb::RecordSet r =
        h.db->query("SELECT HospNum, IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {h.savedRequest});
    for (auto _ : state) {
        auto* w = new frmResultVer3;
        w->PatHospNum = r.text(0, 0);
        w->PatIdNum = r.text(0, 1);
        // The patient and request fields are set before Form_Load, which runs after them.
        w->PatRequestNum = h.savedRequest;
        w->ShowRecord = true;
        w->Form_Load();
        // Forces the first paint, so the timing includes drawing the loaded result.
        w->grab();
        delete w;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so the program runs without a display. A value already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must exist before any widget, grid or window is created.
    QApplication app(argc, argv);
    qdt::fixWorkstationLocale();
    // Removes the benchmark's own flags from argc and argv.
    benchmark::Initialize(&argc, argv);
    qui::MsgScript::enable();
    // The program folder is the one holding ABGResult.RPT, so ReportPath can find the slip.
    modMain::SetAppPath(bench::programFolder(QStringLiteral("ABGResult.RPT")));
    // Builds or opens the hospital before the plans are printed, so its setup time is kept out of
    // every measurement.
    Hospital& h = hospital();
    gobjPatient.reset(new clsPatient);
    gobjAdmission = gobjPatient->clsAdmission();
    gobjPatientMaster = gobjPatient->clsPatientMaster();
    // The same user code that the saves write.
    gstrEmployeeCode = "1002";
    // Prints the query plan of each worklist form once, before timing.
    bench::printPlan(h.db->handle(), "worklist, every pending exam",
                     [&] { h.db->call("Clinical_Area..sp_pulmoGetResultsEntry", {QString("")}); });
    bench::printPlan(h.db->handle(), "worklist, last-name prefix " + h.prefix,
                     [&] { h.db->call("Clinical_Area..sp_pulmoGetResultsEntry", {h.prefix}); });
    auto ms = [](benchmark::internal::Benchmark* b) {
        // Each benchmark runs for at least 0.5 s per repetition, over 5 repetitions, and only
        // their aggregates are reported.
        b->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    ms(benchmark::RegisterBenchmark("worklist/every pending exam, grid filled", BM_Worklist, false));
    ms(benchmark::RegisterBenchmark("worklist/last-name prefix, grid filled", BM_Worklist, true));
    ms(benchmark::RegisterBenchmark("worklist/bare SQLite, every pending exam", BM_BareWorklist));
    ms(benchmark::RegisterBenchmark("save/one result (header, values, 3 status rows, commit)", BM_Save));
    ms(benchmark::RegisterBenchmark("save/bare SQLite, same writes", BM_BareSave));
    ms(benchmark::RegisterBenchmark("print/result slip to PDF", BM_SlipPdf));
    ms(benchmark::RegisterBenchmark("open/saved result in frmResultVer3", BM_OpenSaved));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Windows and the last report are released while the QApplication still exists.
    qui::resetWindows();
    gobjReport.reset();
    return 0;
}
