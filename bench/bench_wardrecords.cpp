// The ward's records on a large hospital (QUELLORA_BENCH_PATIENTS patients, a fifth of them admitted
// and a fifth registered as out-patients, twice as many charged request lines with their bills):
//  - the communication list read, bound and painted with 10,000 waiting requests, beside the same
//    query stepped through by bare prepared SQLite;
//  - the cancellation of an in-patient exam (request row, its two nurse rows, the reversing bill line
//    and the change log, committed at synchronous FULL), beside bare prepared SQLite writing the same
//    rows in one transaction at the same durability.
//
// The hospital file is made once and kept: $QUELLORA_BENCH_WARD_DB, or
// <temp>/quellora-bench-ward-<patients>.db.
#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "ward/CancelSaver.h"
#include "ward/frmCommunication.h"

#include "BenchSupport.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace modGlobals;

namespace {

using bench::patientCount;

// Holds the kept ward file and what the benchmarks reuse from it. It is built once, through
// hospital(), before any benchmark runs.
struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = patientCount();
    QStringList admissions; // open admissions for the cancellations
    // The first PA exam by QelExamID. Every waiting request and every charged exam uses it, so the
    // cancellation finds one item throughout.
    QString exam;
    // A running number for charged exams, shared by the BX, BY and BZ prefixes. charge()
    // increments it before use, so a file holding 40 such rows gives BX41 next.
    qint64 next = 0;

    Hospital()
    {
        // The fill runs only when the kept file is first made. It gets a fifth of the patients as
        // admissions, a fifth as out-patients, and twice the patients as request lines.
        db = bench::keptHospital("ward", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, patients / 5, 0, patients * 2);
        });
        // Admissions still open and not cleared for discharge: their charges can be cancelled.
        const qdb::RecordSet in =
            db->query("SELECT p.IdNum, p.HospNum FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NULL "
                      "AND p.BillingDate IS NULL AND NOT EXISTS (SELECT 1 FROM "
                      "STATION..tbNurseDischargeNotice n WHERE n.IdNum = p.IdNum) ORDER BY p.IdNum LIMIT 2000");
        // At most 2000 admissions, in IdNum order.
        for (int r = 0; r < in.rowCount(); ++r)
            admissions << in.text(r, 0);
        exam = db->scalar("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' ORDER BY QelExamID LIMIT 1")
                   .toString();
        // 10,000 waiting requests of the admitted patients (a few lines each), some printed, some STAT.
        const int waiting = db->scalar("SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE RevenueID = 'PA' AND "
                                       "coalesce(RecordStatus, '') = ''")
                                .toInt();
        // The count is of rows, and each request has two rows. A kept file that already holds the
        // 10,000 requests therefore skips this refill.
        if (waiting < 10000) {
            qdb::Transaction tx(*db);
            // Earlier BW rows are removed first, so a refill never leaves duplicate request
            // numbers.
            db->exec("DELETE FROM STATION..tbNurseCommunicationFile WHERE RequestNum LIKE 'BW%'");
            for (int i = 0; i < 10000; ++i) {
                // Requests are dealt round the open admissions. With 2000 of them, request 2500
                // goes to admission 500, and each admission gets five requests.
                const QString id = in.text(i % in.rowCount(), 0), hosp = in.text(i % in.rowCount(), 1);
                for (int l = 0; l < 2; ++l)
                    db->exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, "
                             "ItemID, ItemName, Type, RequestDate, RequestingNurse, Remarks, RefNurseReq, ControlNum, "
                             "RequestCode, PrintStatus, RecordStatus) VALUES(?, ?, ?, 'I', 'PA', ?, 'ARTERIAL BLOOD GAS', ?, ?, "
                             "'R. ALCANTARA, RN', 'PLEASE ATTEND', ?, ?, '01', ?, '')",
                             {QStringLiteral("BW%1-%2").arg(i).arg(l), id, hosp, exam, i % 7 == 0 ? "STAT" : "ROUTINE",
                              qdt::storage(QDateTime(QDate(2026, 3, 5), QTime(0, 0)).addSecs(i)), QStringLiteral("BWR%1").arg(i),
                              QStringLiteral("CF-%1").arg(i), i % 3 == 0 ? "P" : ""});
            }
            tx.commit();
        }
        // The globals are set before the cancellations and the log session that read them.
        gstrEmployeeCode = "1002";
        gstrRevenueID = "PA";
        gstrDeptRevenueID = "PA";
        // The log session is opened once. Its sequence stays in glngLogSequence for every later
        // cancellation.
        glngLogSequence = ActivityTrail::OpenSession(*db, QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
        // The exams charged by earlier runs (every prefix shares one count): a kept file never gets a number twice.
        next = db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum LIKE 'BX%' OR "
                          "RequestNum LIKE 'BY%' OR RequestNum LIKE 'BZ%'")
                   .toLongLong();
        std::fprintf(stderr, "waiting requests: %lld; request lines: %lld\n",
                     db->scalar("SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE coalesce(RecordStatus, '') = ''")
                         .toLongLong(),
                     db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster").toLongLong());
    }

    // A charged exam of an admission with its two nurse rows ("X").
    QString charge(const QString& prefix)
    {
        // The number is bumped first. With next at 40 and prefix "BX", the exam is BX41.
        const QString n = QStringLiteral("%1%2").arg(prefix).arg(++next);
        // The admission is picked by the new number modulo the list. BX41 with 2000 admissions
        // takes admissions[41].
        const QString id = admissions[int(next % admissions.size())];
        // The request row is inserted with status 'X' and slip "C<number>PA", the slip the
        // cancellation request names. The later UPDATE matches requeststatus = 'X'.
        db->exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, PatientType, RefNum, "
                 "UserID, NurseRequestNum, Quantity, RevenueID, RequestStatus, transdate) "
                 "VALUES(?, '', ?, ?, 1850, 'I', ?, '1002', ?, 1, 'PA', 'X', '2026-03-05 08:00:00')",
                 {n, id, exam, "C" + n + "PA", n});
        // Both nurse tables get an 'X' row under the same request number, matching the
        // cancellation's RecordStatus IN ('X', 'W').
        for (const char* table : {"STATION..tbNurseCommunicationFile", "STATION..tbNurseLogBook"})
            db->exec(QStringLiteral("INSERT INTO %1(RequestNum, IdNum, PatientType, RevenueID, ItemID, RequestDate, "
                                    "RecordStatus) VALUES(?, ?, 'I', 'PA', ?, '2026-03-05 07:00:00', 'X')")
                         .arg(QLatin1String(table)),
                     {n, id, exam});
        return n;
    }
};

Hospital& hospital()
{
    // A function-local static, so the file is opened and topped up on the first call only. Later
    // calls reuse it.
    static Hospital h;
    return h;
}

void BM_LoadCommunicationFile(benchmark::State& state)
{
    hospital();
    // The window is shown once and kept across iterations, so only the reload and repaint are
    // timed.
    frmCommunication* w = qui::instance<frmCommunication>();
    w->show();
    for (auto _ : state) {
        // The list is reloaded from the waiting requests on every iteration.
        w->LoadCommunicationFile();
        w->repaint(); // bound and painted with its colours
    }
    // The row count from the last reload. The window is hidden, not unloaded, and resetWindows()
    // clears it at exit.
    state.counters["rows"] = w->mfgrdPatient->rowCountData();
    w->hide();
}

// The list's statement stepped through by bare prepared SQLite, every column read.
void BM_BareCommunicationQuery(benchmark::State& state)
{
    Hospital& h = hospital();
    // The ".." table names go through the database's translate before the text reaches sqlite3
    // directly. The query makes one row per admission and nurse request. A group is STAT when any
    // of its lines is STAT: BWR7's two lines are both STAT, so its Stat is 'Y'.
    const QString sql = h.db->translate(QStringLiteral(R"(SELECT g.IdNum,
       coalesce(m.LastName || ', ' || m.FirstName || CASE WHEN coalesce(m.MiddleName, '') = '' THEN ''
                ELSE ' ' || m.MiddleName END, ''), g.HospNum,
       coalesce(a.RoomID, CASE WHEN g.PatientType = 'O' THEN 'OPD' ELSE '' END), g.Request,
       strftime('%m/%d/%Y %H:%M', g.FirstDate), g.Remarks, g.Nurse, g.PatientType, g.Code, g.RefNurseReq, g.ControlNum,
       g.Printed, g.Stat
FROM (SELECT c.IdNum, c.RefNurseReq, c.HospNum, c.PatientType, group_concat(c.ItemName, ', ') AS Request,
             min(c.RequestDate) AS FirstDate, max(c.Remarks) AS Remarks, max(c.RequestingNurse) AS Nurse,
             max(c.RequestCode) AS Code, max(c.ControlNum) AS ControlNum, max(c.PrintStatus) AS Printed,
             CASE WHEN max(c.Type = 'STAT') = 1 THEN 'Y' ELSE '' END AS Stat
      FROM STATION..tbNurseCommunicationFile c
      WHERE c.RevenueID = 'PA' AND coalesce(c.RecordStatus, '') = ''
      GROUP BY c.IdNum, c.RefNurseReq, c.HospNum, c.PatientType) g
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = g.HospNum
LEFT JOIN PATIENT_DATA..tbPatient a ON a.IdNum = g.IdNum AND g.PatientType = 'I'
ORDER BY g.FirstDate, g.IdNum)"));
    sqlite3_stmt* st = nullptr;
    const QByteArray q = sql.toUtf8();
    // The persistent flag marks the statement for long reuse across the iterations. A failed
    // prepare ends the benchmark with SQLite's message.
    if (sqlite3_prepare_v3(h.db->handle(), q.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h.db->handle()));
        return;
    }
    int rows = 0;
    for (auto _ : state)
        rows = bench::readAll(st, 14);
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}

void BM_CancelInPatientExam(benchmark::State& state)
{
    Hospital& h = hospital();
    for (auto _ : state) {
        // Charging the exam and reading its admission back stay outside the timed part. Only
        // cancel() is measured.
        state.PauseTiming();
        const QString n = h.charge(QStringLiteral("BX"));
        const QString id = h.db->scalar("SELECT IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {n}).toString();
        cancelsave::Request r;
        r.idNum = id;
        // Empty, as charge() wrote HospNum.
        r.hospNum = "";
        r.room = "301";
        r.chargeSlip = "C" + n + "PA";
        r.quantity = "1";
        r.reason = "BENCH";
        r.patIdNum = id;
        r.requestNum = n;
        r.itemID = h.exam;
        r.revenueID = "PA";
        r.itemDept = "PA";
        r.itemKind = "D";
        r.nurseRequestNum = n;
        // 1850 matches the Amount charge() wrote, with a quantity of 1.
        r.chargedAmount = qdb::Money::fromPesos(1850);
        r.chargedQty = 1;
        r.userCode = "1002";
        state.ResumeTiming();
        const cancelsave::Result res = cancelsave::cancel(*h.db, r);
        // Any outcome other than Revoked stops this benchmark with the returned message.
        if (res.outcome != cancelsave::Outcome::Revoked) {
            state.SkipWithError(qPrintable(res.message));
            return;
        }
    }
}

// The same rows written by bare prepared SQLite in one transaction at the same durability.
void BM_BareCancelInPatientExam(benchmark::State& state)
{
    Hospital& h = hospital();
    // Statements are used by index: 0 opens the write, 1 commits, and 2 to 6 are the writes in
    // cancel order. text() binds a statement's parameter by its 1-based position.
    bench::Bare b(
        h.db->handle(),
        {"BEGIN IMMEDIATE", "COMMIT",
         "UPDATE \"CLINICAL_AREA.tbPulmoMaster\" SET reasoncancellation = ?, requeststatus = 'R' WHERE requestnum = ? AND "
         "requeststatus = 'X'",
         "UPDATE \"STATION.tbNurseCommunicationFile\" SET RecordStatus = 'R' WHERE IdNum = ? AND RequestNum = ? AND "
         "RecordStatus IN ('X', 'W')",
         "UPDATE \"STATION.tbNurseLogBook\" SET RecordStatus = 'R' WHERE IdNum = ? AND RequestNum = ? AND RecordStatus IN ('X', "
         "'W')",
         "INSERT INTO \"BILLING.tbBillTransaction\"(PatientType, IdNum, HospNum, TransDate, RefNum, ItemID, Amount, RevenueID, "
         "UserID, Quantity, DeptRevenue, ChargeKind, RoomID) VALUES('I', ?, '', ?, ?, ?, -1850, 'PA', '1002', 1, '', 'D', '301')",
         "INSERT INTO \"BUILD_FILE.tbUserUpdateLog\"(EmployeeID, Module, Action, LogDate) VALUES('1002', 'PA', ?, ?)"});
    // If a statement fails to prepare, the benchmark is skipped with the error, before any row is
    // written.
    if (!b.ok()) {
        state.SkipWithError(b.error.constData());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString n = h.charge(QStringLiteral("BY"));
        const QString id = h.db->scalar("SELECT IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {n}).toString();
        state.ResumeTiming();
        // The stamp is taken inside the timed part, as the saver's own stamp would be.
        const QString stamp = qdt::storage(QDateTime::currentDateTime());
        // BEGIN IMMEDIATE takes the write lock before the first update, so no write can fail
        // partway for want of it.
        b.run(0);
        b.text(2, 1, "BENCH");
        b.text(2, 2, n);
        b.run(2);
        // Both nurse tables are bound alike: the admission, then the request number.
        for (int i : {3, 4}) {
            b.text(i, 1, id);
            b.text(i, 2, n);
            b.run(i);
        }
        // The bill line reverses the charge with a fixed -1850 and the same slip.
        b.text(5, 1, id);
        b.text(5, 2, stamp);
        b.text(5, 3, "C" + n + "PA");
        b.text(5, 4, h.exam);
        b.run(5);
        b.text(6, 1, "CANCEL REQUEST C" + n + "PA");
        b.text(6, 2, stamp);
        b.run(6);
        // COMMIT comes last, so all five writes land together at the connection's synchronous
        // level.
        b.run(1);
    }
}

} // namespace

// MinTime is in seconds. The writes get more time than the reads.
BENCHMARK(BM_LoadCommunicationFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareCommunicationQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CancelInPatientExam)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareCancelInPatientExam)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quellora");
    // The locale is fixed before any date text is made or read.
    qdt::fixWorkstationLocale();
    // Message boxes go through the script instead of opening a window that would wait.
    qui::MsgScript::enable();
    // The file is built here, so its setup is not inside any timed loop.
    hospital();
    bench::printPlan(hospital().db->handle(), "communication list",
                     [] { qdb::Database::current()->call("Clinical_Area..sp_pulmoCommunication"); });
    // This plan charges a BZ exam, which uses one number from the shared count, and then cancels
    // it.
    bench::printPlan(hospital().db->handle(), "cancellation of an in-patient exam", [] {
        Hospital& h = hospital();
        const QString n = h.charge(QStringLiteral("BZ"));
        cancelsave::Request r;
        r.idNum = r.patIdNum =
            h.db->scalar("SELECT IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {n}).toString();
        r.room = "301";
        r.chargeSlip = "C" + n + "PA";
        r.quantity = "1";
        r.reason = "PLAN";
        r.requestNum = r.nurseRequestNum = n;
        r.itemID = h.exam;
        r.revenueID = r.itemDept = "PA";
        r.itemKind = "D";
        r.chargedAmount = qdb::Money::fromPesos(1850);
        r.chargedQty = 1;
        r.userCode = "1002";
        cancelsave::cancel(*h.db, r);
    });
    // Benchmark flags are parsed only after the plans are printed.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Windows are released before the globals they may use.
    qui::resetWindows();
    modGlobals::ReleaseAll();
    return 0;
}
