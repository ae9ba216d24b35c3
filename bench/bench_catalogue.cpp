// The report catalogue and the user log viewer on a large hospital (1,000,000 patients, 200,000
// charged request lines over five years and 100,000 in the last thirty days, 1,000,000 login sessions
// over five years):
//  - each catalogue template over the last thirty days: from opening the report (the period dialog's
//    OK) to the viewer painted with page 1 (later pages are laid out in the background);
//  - the user log viewer's SEARCH to the first rows painted, for one day, one user's month and a whole
//    month of sessions; and the same sessions read by one bare prepared SQLite statement;
//  - the rows of the three largest reports' procedures alone, without the report.
//
// QUELLORA_BENCH_PLANS set: the query plans of the three largest reports are printed first;
// QUELLORA_BENCH_DUMP names a folder that gets their rows and pages as text (to compare two builds).
// The hospital file is made once and kept: $QUELLORA_BENCH_CATALOGUE_DB, or
// <temp>/quellora-bench-catalogue-<patients>.db. QUELLORA_BENCH_PATIENTS changes the number of patients
// (the five years' request lines are a fifth of them; the month and the sessions stay).
#include "core/ReportCatalogue.h"
#include "core/frmPulmoUserLogs.h"
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/db/DateText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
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
    QDate today, monthAgo;
    QString user; // a user with sessions in the last month

    Hospital()
    {
        QElapsedTimer t;
        t.start();
        db = bench::keptHospital("catalogue", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, patients / 5, -1, patients / 5);
            hdb::fillLargeActivity(d, 100000, 1000000);
        });
        today = db->now().date();
        monthAgo = today.addDays(-30);
        user = db->scalar("SELECT EmployeeID FROM CLINICAL_AREA..tbQEL_UserLogin WHERE LoginDate >= ? LIMIT 1",
                          {qdt::storage(monthAgo)})
                   .toString();
        std::fprintf(
            stderr, "%s ready in %.1f s: %lld request lines, %lld of the last 30 days, %lld sessions\n", qPrintable(db->path()),
            t.elapsed() / 1000.0, db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster").toLongLong(),
            db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE transdate >= ?", {qdt::storage(monthAgo)})
                .toLongLong(),
            db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbQEL_UserLogin").toLongLong());
    }
};

Hospital& hospital()
{
    static Hospital h;
    return h;
}

// The templates of the source tree ($QUELLORA_SOURCE_DIR or above the build).
QString reportsFolder() { return bench::programFolder(QStringLiteral("PulmoMonthly.rpt")) + QStringLiteral("/Reports/"); }

// The values a catalogue entry passes, by the template's parameter names.
QVariantList valuesFor(const qrep::Report& r, const Hospital& h)
{
    QVariantList v;
    for (int i = 0; i < r.parameterCount(); ++i) {
        const QString n = r.parameterName(i).toLower();
        v << (n == "from"         ? QVariant(qdt::shortDate(h.monthAgo))
              : n == "to"         ? QVariant(qdt::shortDate(h.today))
              : n == "group"      ? QVariant("C")
              : n == "class"      ? QVariant("3")
              : n == "item"       ? QVariant("ABG")
              : n == "kind"       ? QVariant("1")
              : n == "argument"   ? QVariant(h.user)
              : n == "censusdate" ? QVariant(qdt::usDate(h.today))
                                  : QVariant(QStringLiteral("x")));
    }
    return v;
}

// How the window that prints a template opens it: the database its tables log on to, and whether
// they are first pointed at it (the catalogue's relocated entries, the ledger, the user log list).
struct Opening {
    QString database = QStringLiteral("CLINICAL_AREA");
    bool relocated = false;
};

Opening openingOf(const QString& file)
{
    static const QHash<QString, Opening> others{
        {QStringLiteral("qelledger.rpt"), {QStringLiteral("CLINICAL_AREA"), true}}, // frmLedger
        {QStringLiteral("listuserlogs.rpt"), {QStringLiteral("Clinical_Area"), true}}, // frmUserLogs
        {QStringLiteral("soa_departmental.rpt"), {QStringLiteral("BILLING"), false}}, // frmPatientLedger
    };
    const auto other = others.constFind(file.toLower());
    if (other != others.cend())
        return *other;
    Opening o;
    for (const catalogue::Entry& e : catalogue::entries())
        if (e.file.compare(file, Qt::CaseInsensitive) == 0)
            o.relocated = o.relocated || e.relocated;
    return o;
}

// The template opened as its window opens it, with the values its parameter fields name.
std::shared_ptr<qrep::Report> openAsItsWindow(const QString& file, const Hospital& h)
{
    const QString path = reportsFolder() + file;
    qrep::Report probe;
    probe.load(path);
    const Opening o = openingOf(file);
    return qrep::openReport(path, o.database, valuesFor(probe, h), "LARGE GENERAL HOSPITAL", "1 MAIN STREET", o.relocated,
                            h.db.get());
}

// A template that cannot be opened or shown reports itself as this benchmark's error; the run goes on.
void BM_ReportPage1(benchmark::State& state, const QString& file)
{
    Hospital& h = hospital();
    int rows = 0;
    for (auto _ : state) {
        try {
            auto r = openAsItsWindow(file, h);
            frmReportViewer w;
            w.setReport(r);
            w.setShowGroupTree(false);
            w.setWindowTitle(file);
            w.show();
            const QPixmap shot = w.grab(); // page 1 painted
            benchmark::DoNotOptimize(shot.cacheKey());
            rows = r->tableData(0).rowCount();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["rows"] = rows;
}

// The rows of a report's procedure alone (the statement and the rows read into memory), without
// the report: what of the time to page 1 is the database's.
void BM_ReportRows(benchmark::State& state, const QString& procedure, const QStringList& rest, bool periodFirst)
{
    Hospital& h = hospital();
    QVariantList args;
    if (!periodFirst)
        args << rest.value(0);
    args << qdt::usDate(h.monthAgo) << qdt::usDate(h.today);
    for (int i = periodFirst ? 0 : 1; i < rest.size(); ++i)
        args << rest[i];
    int rows = 0;
    for (auto _ : state)
        rows = h.db->call(procedure, args).rowCount();
    state.counters["rows"] = rows;
}

// SEARCH in the viewer: the period's (and user's) sessions bound to the grid, the grid painted.
void BM_UserLogsSearch(benchmark::State& state, int what)
{
    Hospital& h = hospital();
    const QDate day = h.today.addDays(-3);
    frmPulmoUserLogs w;
    w.show();
    int rows = 0;
    for (auto _ : state) {
        if (what == 0) { // one day
            w.txtStartDate->setDate(day);
            w.txtEndDate->setDate(day);
            w.txtSearch->clear();
        } else if (what == 1) { // one user's month
            w.txtStartDate->setDate(h.monthAgo);
            w.txtEndDate->setDate(h.today);
            w.txtSearch->setText(h.user);
        } else { // a month, every user
            w.txtStartDate->setDate(h.monthAgo);
            w.txtEndDate->setDate(h.today);
            w.txtSearch->clear();
        }
        w.LoadUserLogs();
        const QPixmap shot = w.gridLog->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
        rows = w.gridLog->rowCountData();
    }
    state.counters["rows"] = rows;
}

// The same month of sessions (every user) stepped through by one bare prepared statement.
void BM_UserLogsBareSqlite(benchmark::State& state)
{
    Hospital& h = hospital();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        h.db->translate(QStringLiteral("SELECT l.logsequence, p.LastName, l.EmployeeID, l.LoginDate, l.LogoutDate, l.Remarks "
                                       "FROM CLINICAL_AREA..tbQEL_UserLogin l LEFT JOIN PASSWORD..tbPasswordMaster p "
                                       "ON p.EmployeeID = l.EmployeeID WHERE l.LoginDate >= ? AND l.LoginDate < ? "
                                       "ORDER BY l.LoginDate, l.logsequence"))
            .toUtf8();
    sqlite3_prepare_v2(h.db->handle(), sql.constData(), -1, &st, nullptr);
    const QByteArray lo = qdt::storage(h.monthAgo).toUtf8(), hi = qdt::storage(h.today.addDays(1)).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, lo.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, hi.constData(), -1, SQLITE_STATIC);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 5));
            ++rows;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}

// Writes a report's rows (each value with its type) and its pages as text into `folder`, so that two
// builds can be compared on the large hospital.
void dumpReport(const QString& file, const QString& folder)
{
    auto r = openAsItsWindow(file, hospital());
    r->setPrintDate(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    QFile rows(folder + "/" + file + ".rows");
    if (!rows.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const qdb::RecordSet& rs = r->tableData(0);
    rows.write(rs.columns().join('|').toUtf8() + '\n');
    for (int i = 0; i < rs.rowCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant v = rs.value(i, c);
            cells << QString::fromLatin1(v.typeName() ? v.typeName() : "null") + ':' + v.toString();
        }
        rows.write(cells.join('|').toUtf8() + '\n');
    }
    QFile text(folder + "/" + file + ".txt");
    if (text.open(QIODevice::WriteOnly | QIODevice::Truncate))
        text.write(r->toText().toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qui::MsgScript::enable(); // a failure is recorded, never waited on
    const QStringList files = QDir(reportsFolder()).entryList({"*.rpt", "*.RPT"}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        if (f.startsWith("ChargeSlip", Qt::CaseInsensitive) || f.startsWith("RequestForm", Qt::CaseInsensitive))
            continue; // not of the catalogue
        benchmark::RegisterBenchmark(("BM_ReportPage1/" + f).toStdString().c_str(),
                                     [f](benchmark::State& s) { BM_ReportPage1(s, f); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RegisterBenchmark("BM_ReportRows/PulmoDailyIncomeReport.C", [](benchmark::State& s) {
        BM_ReportRows(s, "CLINICAL_AREA..rpt_PulmoDailyIncomeReport", {"C"}, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReportRows/PulmoMonthlyReport.3", [](benchmark::State& s) {
        BM_ReportRows(s, "CLINICAL_AREA..rpt_PulmoMonthlyReport", {"3"}, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReportRows/ABGMonthlyReport", [](benchmark::State& s) {
        BM_ReportRows(s, "CLINICAL_AREA..rpt_ABGMonthlyReport", {}, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_UserLogsSearch/oneDay", [](benchmark::State& s) {
        BM_UserLogsSearch(s, 0);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_UserLogsSearch/oneUsersMonth", [](benchmark::State& s) {
        BM_UserLogsSearch(s, 1);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_UserLogsSearch/month", [](benchmark::State& s) {
        BM_UserLogsSearch(s, 2);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_UserLogsBareSqlite/month", BM_UserLogsBareSqlite)->Unit(benchmark::kMillisecond);
    if (qEnvironmentVariableIsSet("QUELLORA_BENCH_PLANS")) {
        Hospital& h = hospital();
        const QString from = qdt::usDate(h.monthAgo), to = qdt::usDate(h.today);
        bench::printPlan(h.db->handle(), "PulmoDailyIncomeReport, group C", [&] {
            h.db->call("CLINICAL_AREA..rpt_PulmoDailyIncomeReport", {"C", from, to});
        });
        bench::printPlan(h.db->handle(), "PulmoMonthlyReport, class 3", [&] {
            h.db->call("CLINICAL_AREA..rpt_PulmoMonthlyReport", {from, to, "3"});
        });
        bench::printPlan(h.db->handle(), "ABGMonthlyReport", [&] {
            h.db->call("CLINICAL_AREA..rpt_ABGMonthlyReport", {from, to});
        });
    }
    const QString dump = qEnvironmentVariable("QUELLORA_BENCH_DUMP");
    if (!dump.isEmpty())
        for (const QString& f : {QStringLiteral("PulmoDailyIncomeReport.RPT"), QStringLiteral("PulmoMonthlyReport.RPT"),
                                 QStringLiteral("ABGMonthlyReport.rpt")}) {
            try {
                dumpReport(f, dump);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s not dumped: %s\n", qPrintable(f), e.what());
            }
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
