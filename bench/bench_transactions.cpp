// The charge slip search and the request transaction list on a large hospital (1,000,000 patients,
// 2,000,000 charged request lines, 100,000 paid cash assessment lines over five years):
//  - opening frmTransaction, which lists today's transactions as it loads, to the window painted;
//  - the transaction search (spPulmo_RequestTransaction) by a slip number, a slip number's first
//    digits, a patient (admission) number, a hospital number, an OR number, a last-name prefix and
//    "LAST, FIRST"; the number of rows each gives is reported beside its time;
//  - the same slip number as one bare prepared SQLite statement, and ShowList in the window (the
//    search, the binding and the painting) for the name prefix.
//
// The hospital file is made once and kept: $QUELLORA_BENCH_TRANSACTIONS_DB, or
// <temp>/quellora-bench-transactions-<patients>.db. Set QUELLORA_BENCH_PATIENTS to change the size (the
// request lines are twice the patients).
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/db/DateText.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/frmTransaction.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

using bench::patientCount;

struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = patientCount();
    QString today; // the empty text
    QString slip, slipDigits, admission, hospNum, orNumber, lastName, lastFirst;
    QString commonPrefix{QStringLiteral("DEL")}; // a prefix of many of the generated last names

    Hospital()
    {
        QElapsedTimer t;
        t.start();
        db = bench::keptHospital("transactions", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, patients / 5, 0, patients * 2);
        });
        fillCash();
        fillToday();
        std::fprintf(
            stderr, "%s ready in %.1f s: %lld request lines, %lld cash assessment lines, %lld of them today\n",
            qPrintable(db->path()), t.elapsed() / 1000.0,
            db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster").toLongLong(),
            db->scalar("SELECT count(*) FROM BILLING..tbCashAssessment").toLongLong(),
            db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE transdate >= ?", {qdt::storage(db->now().date())})
                .toLongLong());

        // The texts searched for: a slip in the middle of the numbers, one of its patient's numbers,
        // a receipt, the last name of a patient with requests.
        const qdb::RecordSet r = db->query("SELECT RefNum, IDNum, HospNum FROM CLINICAL_AREA..tbPulmoMaster "
                                           "ORDER BY RequestNum LIMIT 1 OFFSET ?",
                                           {patients});
        slip = r.text(0, 0);
        slipDigits = slip.chopped(3); // "C123456PA" -> "C123456": the slip and no other
        admission = r.text(0, 1);
        hospNum = r.text(0, 2);
        const qdb::RecordSet m = db->query("SELECT LastName, FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {hospNum});
        lastName = m.text(0, 0).left(3);
        lastFirst = m.text(0, 0) + ", " + m.text(0, 1).left(2);
        orNumber = db->scalar("SELECT Ornumber FROM BILLING..tbCashAssessment WHERE Ornumber <> '' ORDER BY LineID LIMIT 1 "
                              "OFFSET 5000")
                       .toString();
        modGlobals::gstrEmployeeCode = "1002";
    }

    // 100,000 paid cash assessment lines (two per receipt) of walk-ins over the five years.
    void fillCash()
    {
        if (db->scalar("SELECT count(*) FROM BILLING..tbCashAssessment").toLongLong() >= 100000)
            return;
        qdb::Transaction tx(*db);
        const QDateTime now = db->now();
        for (int i = 0; i < 50000; ++i) {
            const QDateTime at = now.addSecs(-qint64(i) * 3153); // about five years back
            const QString hosp = QStringLiteral("W%1").arg(200001 + i % 20000);
            for (int line = 0; line < 2; ++line)
                db->exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, "
                         "UserID, RefNum, IdNum, HospNum, DoctorName, Ornumber, Printed) "
                         "VALUES(?, ?, 'PA', ?, 1, 350, '1002', ?, 'CASH', ?, 'DR. ROSARIO LUNA', ?, ?)",
                         {QStringLiteral("WALKIN%1, PATIENT").arg(i % 20000), qdt::storage(at), line ? "101" : "102",
                          QStringLiteral("PA%1").arg(900001 + i), hosp, QStringLiteral("OR%1").arg(700001 + i),
                          i % 3 ? QVariant("Y") : QVariant()});
        }
        tx.commit();
    }

    // A file made on an earlier day has no transaction of today: the last day's slips are charged
    // again today under new numbers.
    void fillToday()
    {
        const QString today = qdt::storage(db->now().date());
        if (db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE transdate >= ?", {today}).toLongLong() > 0)
            return;
        qdb::Transaction tx(*db);
        const QString last = db->scalar("SELECT max(transdate) FROM CLINICAL_AREA..tbPulmoMaster").toString().left(10);
        db->exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, PatientType, "
                 "RefNum, UserID, RequestStatus, transdate) "
                 "SELECT 'T' || RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, PatientType, 'T' || RefNum, UserID, 'X', "
                 "       ? || substr(transdate, 11) FROM CLINICAL_AREA..tbPulmoMaster WHERE transdate >= ? AND transdate < ?",
                 {today, last, last + "~"});
        tx.commit();
    }
};

Hospital& hospital()
{
    static Hospital h;
    return h;
}

// Opening the transaction list: its load lists today's transactions; then shown and painted.
void BM_OpenTransaction(benchmark::State& state)
{
    hospital();
    int rows = 0;
    for (auto _ : state) {
        auto* w = qui::instance<frmTransaction>();
        w->show();
        w->repaint();
        state.PauseTiming();
        rows = w->grdList->rowCountData();
        qui::unload<frmTransaction>();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_Search(benchmark::State& state, QString Hospital::*text)
{
    Hospital& h = hospital();
    const QString searched = h.*text;
    int rows = 0;
    for (auto _ : state)
        rows = h.db->call("Clinical_area..spPulmo_RequestTransaction", {"PA", searched}).rowCount();
    state.counters["rows"] = rows;
    state.SetLabel(searched.toStdString());
}

// The slip's lines as one bare prepared statement (the procedure's first query, unaggregated).
void BM_SlipBare(benchmark::State& state)
{
    Hospital& h = hospital();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h.db->handle(),
                       "SELECT HospNum, RefNum, IDNum, PatientType, transdate, Printed, DoctorID FROM "
                       "\"CLINICAL_AREA.tbPulmoMaster\" WHERE RefNum >= ? AND RefNum < ?",
                       -1, &st, nullptr);
    const QByteArray from = h.slip.toUtf8(), to = (h.slip + QChar(0xDBFF) + QChar(0xDFFF)).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, to.constData(), int(to.size()), SQLITE_STATIC);
        rows = bench::readAll(st, 7);
    }
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}

// ShowList in the open window for a text: the search, the binding and the painting.
void BM_ShowList(benchmark::State& state, QString Hospital::*text)
{
    Hospital& h = hospital();
    auto* w = qui::instance<frmTransaction>();
    w->show();
    w->txtTextSearch->setText(h.*text);
    for (auto _ : state) {
        w->ShowList();
        w->repaint();
    }
    state.counters["rows"] = w->grdList->rowCountData();
    qui::unload<frmTransaction>();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    qui::MsgScript::enable(); // a search that finds nothing says so without a window
    Hospital& h = hospital();
    bench::printPlan(h.db->handle(), "name prefix " + h.lastName, [&] {
        h.db->call("Clinical_area..spPulmo_RequestTransaction", {"PA", h.lastName});
    });
    bench::printPlan(h.db->handle(), "today", [&] { h.db->call("Clinical_area..spPulmo_RequestTransaction", {"PA", ""}); });
    auto ms = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    ms(benchmark::RegisterBenchmark("open frmTransaction (today's list)", BM_OpenTransaction));
    ms(benchmark::RegisterBenchmark("search/today (empty text)", BM_Search, &Hospital::today));
    for (auto [name, member] : std::initializer_list<std::pair<const char*, QString Hospital::*>>{
             {"search/slip number", &Hospital::slip},
             {"search/slip number without PA", &Hospital::slipDigits},
             {"search/admission number", &Hospital::admission},
             {"search/hospital number", &Hospital::hospNum},
             {"search/OR number", &Hospital::orNumber},
             {"search/last-name prefix", &Hospital::lastName},
             {"search/last-name prefix DEL", &Hospital::commonPrefix},
             {"search/LAST, FIRST", &Hospital::lastFirst}})
        ms(benchmark::RegisterBenchmark(name, BM_Search, member));
    ms(benchmark::RegisterBenchmark("bare SQLite/slip number lines", BM_SlipBare));
    ms(benchmark::RegisterBenchmark("ShowList/last-name prefix", BM_ShowList, &Hospital::lastName));
    ms(benchmark::RegisterBenchmark("ShowList/hospital number", BM_ShowList, &Hospital::hospNum));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qui::resetWindows();
    modGlobals::ReleaseAll();
    return 0;
}
