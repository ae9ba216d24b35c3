// Result inquiry and result cancellation on the large hospital (1,000,000 patients, 2,000,000 charged
// request lines, the resulted ones with their results, a walk-in for every fifty patients):
//  - "List of Patients": the master-file search by family and given name, by family name alone (every
//    patient of that name, as the list shows them all), by its first three letters, by hospital number,
//    and the walk-in search by family name; each through the procedure and bound into the window's grid, painted;
//  - "List of Results": one patient's resulted exams (the procedure, then the window's load with the
//    patient's age and sex and its grid, painted);
//  - one result cancellation through the saver (audit row with the copy of the result, delete, status,
//    commit);
// each beside the same work as bare prepared SQLite statements (the cancellation at the same
// durability). The cancelled results are put back after the run.
//
// The plans printed first are of the statements prepared before binding: there a name search shows a
// scan of the name index, while a bound 'text%' pattern searches it by range (SQLite's LIKE
// optimisation on the NOCASE column), as the figures show.
//
// The hospital file is the result benchmarks' one, made once and kept: $QUELLORA_BENCH_RESULTS_DB, or
// <temp>/quellora-bench-results-<patients>.db. QUELLORA_BENCH_PATIENTS changes the size.
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/DateText.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "results/ResultCancel.h"
#include "results/frmResultInquiry.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace modGlobals;

namespace {

using bench::patientCount;

constexpr int kCancelPool = 3000; // resulted requests the cancellation benchmark may take back

struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = patientCount();
    QString family, given; // a patient's names
    QString hospNum; // a master-file patient with resulted exams (the most of any patient)
    QString cashFamily; // a walk-in's family name
    QStringList pool; // resulted requests for the cancellation benchmark

    Hospital()
    {
        QElapsedTimer t;
        t.start();
        db = bench::keptHospital("results", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, patients / 5, 0, patients * 2);
        });
        // The walk-ins of the large hospital (the results file is made without them).
        if (db->scalar("SELECT count(*) FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W100001'").toInt() == 0)
            hdb::fillLargeHospital(*db, 0, 0, 0, patients / 50, 0);
        const qdb::RecordSet p =
            db->query("SELECT r.HospNum, m.LastName, m.FirstName FROM CLINICAL_AREA..tbPulmoMaster r "
                      "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum WHERE r.RequestStatus = 'W' "
                      "GROUP BY r.HospNum ORDER BY count(*) DESC, r.HospNum LIMIT 1");
        hospNum = p.text(0, 0);
        family = p.text(0, 1);
        given = p.text(0, 2);
        cashFamily = db->scalar("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W100001'").toString();
        const qdb::RecordSet w = db->query("SELECT r.RequestNum FROM CLINICAL_AREA..tbPulmoMaster r "
                                           "JOIN CLINICAL_AREA..tbPulmoResult s ON s.RequestNum = r.RequestNum "
                                           "WHERE r.RequestStatus = 'W' ORDER BY r.RequestNum LIMIT ?",
                                           {kCancelPool});
        for (int r = 0; r < w.rowCount(); ++r)
            pool << w.text(r, 0);
        std::fprintf(stderr,
                     "%s ready in %.1f s: %lld patients, %lld walk-ins, %lld request lines, %lld results; patient %s (%s, %s), "
                     "walk-in family %s\n",
                     qPrintable(db->path()), t.elapsed() / 1000.0,
                     db->scalar("SELECT count(*) FROM PATIENT_DATA..tbMaster").toLongLong(),
                     db->scalar("SELECT count(*) FROM PATIENT_DATA..tbCashPatient").toLongLong(),
                     db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster").toLongLong(),
                     db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult").toLongLong(), qPrintable(hospNum),
                     qPrintable(family), qPrintable(given), qPrintable(cashFamily));
    }
};

Hospital& hospital()
{
    static Hospital h;
    return h;
}

enum class Search { FamilyGiven, Family, Prefix, HospNum, CashFamily };

QString typed(const Hospital& h, Search s)
{
    switch (s) {
    case Search::FamilyGiven:
        return h.family + "," + h.given;
    case Search::Family:
        return h.family;
    case Search::Prefix:
        return h.family.left(3);
    case Search::HospNum:
        return h.hospNum;
    case Search::CashFamily:
        return h.cashFamily;
    }
    return {};
}

// "List of Patients": the search as the window runs it (its procedure, the grid bound), then painted.
void BM_PatientSearch(benchmark::State& state, Search s)
{
    Hospital& h = hospital();
    frmResultInquiry w;
    w.Form_Load();
    w.resize(w.size());
    w.cboSearchBy->setCurrentIndex(s == Search::HospNum ? 1 : 0);
    w.txtTextSearch->setText(typed(h, s));
    for (auto _ : state) {
        if (s == Search::CashFamily)
            w.cmdCashPatient_Click();
        else
            w.tlbbtnSearch_Click();
        w.mfgrdPatient->grab();
    }
    state.counters["rows"] = w.mfgrdPatient->rowCountData();
    if (w.mfgrdPatient->isEmptyList())
        state.SkipWithError("nothing found");
}

// The same list as one bare prepared statement (number and name of each patient), read to the end.
void BM_BarePatientSearch(benchmark::State& state, Search s)
{
    Hospital& h = hospital();
    sqlite3* c = h.db->handle();
    const char* name = "CASE WHEN trim(p.LastName) = '' THEN trim(p.FirstName || ' ' || p.MiddleName) "
                       "WHEN trim(p.FirstName || ' ' || p.MiddleName) = '' THEN trim(p.LastName) "
                       "ELSE trim(p.LastName) || ', ' || trim(trim(p.FirstName) || ' ' || trim(p.MiddleName)) END";
    const QString table = s == Search::CashFamily ? "\"PATIENT_DATA.tbCashPatient\"" : "\"PATIENT_DATA.tbMaster\"";
    const QString sql = s == Search::HospNum
                            ? QString("SELECT p.HospNum, %1 FROM %2 p WHERE p.HospNum = ?1").arg(name, table)
                            : QString("SELECT p.HospNum, %1 FROM %2 p WHERE p.LastName LIKE ?1 AND p.FirstName LIKE ?2 "
                                      "ORDER BY p.LastName, p.FirstName, p.MiddleName, p.HospNum")
                                  .arg(name, table);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c, sql.toUtf8().constData(), -1, &st, nullptr);
    const QString family = s == Search::FamilyGiven ? h.family : typed(h, s); // what goes before the comma
    const QByteArray a1 = (s == Search::HospNum ? h.hospNum : family + "%").toUtf8();
    const QByteArray a2 = (s == Search::FamilyGiven ? h.given + "%" : QString("%")).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, a1.constData(), int(a1.size()), SQLITE_STATIC);
        if (s != Search::HospNum)
            sqlite3_bind_text(st, 2, a2.constData(), int(a2.size()), SQLITE_STATIC);
        rows = bench::readAll(st, 2);
    }
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}

// One patient's resulted exams: the procedure alone, and "List of Results" loaded (the procedure, the
// patient's age and sex, the grid) and painted.
void BM_PatientResults(benchmark::State& state, bool window)
{
    Hospital& h = hospital();
    int rows = 0;
    if (!window) {
        for (auto _ : state)
            rows = h.db->call("Clinical_Area..sp_pulmogetpatresult", {QString("N"), h.hospNum}).rowCount();
    } else {
        frmResultInq w;
        w.PatHospNum = h.hospNum;
        w.CashPatient = "N";
        for (auto _ : state) {
            if (!w.Form_Load())
                state.SkipWithError("no results");
            w.grab();
        }
        rows = w.ssdbgrdExams->rowCountData();
    }
    state.counters["rows"] = rows;
}

void BM_BarePatientResults(benchmark::State& state)
{
    Hospital& h = hospital();
    sqlite3* c = h.db->handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c,
                       "SELECT p.LastName, p.FirstName, p.MiddleName, r.RequestNum, r.transdate, e.QelExam, "
                       "coalesce(res.UserID, r.UserID) FROM \"CLINICAL_AREA.tbPulmoMaster\" r "
                       "JOIN \"PATIENT_DATA.tbMaster\" p ON p.HospNum = r.HospNum "
                       "LEFT JOIN \"BUILD_FILE.tbCoQelExam\" e ON e.QelExamID = r.ItemID "
                       "LEFT JOIN \"CLINICAL_AREA.tbPulmoResult\" res ON res.RequestNum = r.RequestNum "
                       "WHERE r.HospNum = ?1 AND r.RequestStatus = 'W' ORDER BY r.transdate DESC, r.RequestNum",
                       -1, &st, nullptr);
    const QByteArray hosp = h.hospNum.toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, hosp.constData(), int(hosp.size()), SQLITE_STATIC);
        rows = bench::readAll(st, 7);
    }
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}

// The results the cancellation benchmarks take back, kept aside to be put back afterwards.
struct PoolGuard {
    Hospital& h;
    explicit PoolGuard(Hospital& hospital) : h(hospital)
    {
        h.db->exec("DROP TABLE IF EXISTS temp.kept");
        h.db->exec("CREATE TEMP TABLE kept AS SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum IN ("
                   "SELECT r.RequestNum FROM CLINICAL_AREA..tbPulmoMaster r JOIN CLINICAL_AREA..tbPulmoResult s "
                   "ON s.RequestNum = r.RequestNum WHERE r.RequestStatus = 'W' ORDER BY r.RequestNum LIMIT ?)",
                   {kCancelPool});
    }
    ~PoolGuard()
    {
        qdb::Transaction tx(*h.db);
        h.db->exec("INSERT INTO CLINICAL_AREA..tbPulmoResult SELECT * FROM temp.kept k WHERE NOT EXISTS ("
                   "SELECT 1 FROM CLINICAL_AREA..tbPulmoResult x WHERE x.RequestNum = k.RequestNum)");
        h.db->exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum IN (SELECT RequestNum FROM temp.kept)");
        h.db->exec("DELETE FROM CLINICAL_AREA..tbPulmoCancelledResults WHERE RequestNum IN (SELECT RequestNum FROM temp.kept) "
                   "AND CancelledBy = 'BENCH'");
        tx.commit();
        h.db->exec("DROP TABLE temp.kept");
    }
};

// One cancellation through the saver: the audit row with the result's copy, the delete, the status,
// the commit (the retrieve that fills the window is outside the timing, as it runs before the user
// types the reason).
void BM_Cancel(benchmark::State& state)
{
    Hospital& h = hospital();
    PoolGuard guard(h);
    int i = 0;
    for (auto _ : state) {
        if (i >= h.pool.size()) {
            state.SkipWithError("pool used up");
            break;
        }
        state.PauseTiming();
        const std::optional<results::CancelRow> row = results::retrieveForCancel(*h.db, h.pool[i++]);
        state.ResumeTiming();
        if (!row) {
            state.SkipWithError("not retrieved");
            break;
        }
        results::cancelResult(*h.db, {*row, QStringLiteral("BENCH"), QStringLiteral("WRONG PATIENT SAMPLE")});
    }
}

// The same writes as bare prepared statements in one immediate transaction: the result row read as
// the copy's source, the audit row, the delete, the status.
void BM_BareCancel(benchmark::State& state)
{
    Hospital& h = hospital();
    PoolGuard guard(h);
    sqlite3* c = h.db->handle();
    // The copy: every column of the result row as one JSON object.
    QStringList pairs;
    const qdb::RecordSet cols = h.db->query("SELECT name FROM pragma_table_info('CLINICAL_AREA.tbPulmoResult')");
    for (int k = 0; k < cols.rowCount(); ++k)
        pairs << QString("'%1', \"%1\"").arg(cols.text(k, 0));
    const QByteArray copySql =
        QString("SELECT json_object(%1) FROM \"CLINICAL_AREA.tbPulmoResult\" WHERE RequestNum = ?1").arg(pairs.join(", ")).toUtf8();
    bench::Bare b(c, {copySql.constData(),
                      "INSERT INTO \"CLINICAL_AREA.tbPulmoCancelledResults\"(RequestNum, CancelledBy, CancelledDate, "
                      "ReasonOfCancellation, CancelledResult) VALUES(?1, 'BENCH', datetime('now'), 'WRONG', ?2)",
                      "DELETE FROM \"CLINICAL_AREA.tbPulmoResult\" WHERE RequestNum = ?1",
                      "UPDATE \"CLINICAL_AREA.tbPulmoMaster\" SET RequestStatus = 'X' WHERE RequestNum = ?1 "
                      "AND RequestStatus = 'W'"},
                  0);
    if (!b.ok()) {
        state.SkipWithError(b.error.constData());
        return;
    }
    sqlite3_stmt *copy = b[0], *audit = b[1], *del = b[2], *status = b[3];
    int i = 0;
    for (auto _ : state) {
        if (i >= h.pool.size()) {
            state.SkipWithError("pool used up");
            break;
        }
        const QByteArray r = h.pool[i++].toUtf8();
        sqlite3_exec(c, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(copy, 1, r.constData(), int(r.size()), SQLITE_STATIC);
        QByteArray json;
        if (sqlite3_step(copy) == SQLITE_ROW)
            json = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(copy, 0)));
        sqlite3_reset(copy);
        sqlite3_bind_text(audit, 1, r.constData(), int(r.size()), SQLITE_STATIC);
        sqlite3_bind_text(audit, 2, json.constData(), int(json.size()), SQLITE_STATIC);
        for (sqlite3_stmt* st : {audit, del, status}) {
            if (st != audit)
                sqlite3_bind_text(st, 1, r.constData(), int(r.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qdt::fixWorkstationLocale();
    benchmark::Initialize(&argc, argv);
    qui::MsgScript::enable();
    Hospital& h = hospital();
    gobjPatient.reset(new clsPatient);
    gobjAdmission = gobjPatient->clsAdmission();
    gobjPatientMaster = gobjPatient->clsPatientMaster();
    gstrEmployeeCode = "1002";
    const auto plan = [&](const QString& title, const QString& proc, const QVariantList& args) {
        bench::printPlan(h.db->handle(), title, [&] { h.db->call(proc, args); });
    };
    plan("patients by family and given name", "Clinical_Area..sp_pulmogetpatient", {"L", h.family, h.given, ""});
    plan("patients by hospital number", "Clinical_Area..sp_pulmogetpatient", {"H", "", "", h.hospNum});
    plan("walk-ins by family name", "Clinical_Area..sp_pulmocashgetpatient", {"L", h.cashFamily, "", ""});
    plan("a patient's resulted exams", "Clinical_Area..sp_pulmogetpatresult", {"N", h.hospNum});
    auto ms = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    ms(benchmark::RegisterBenchmark("patients/family and given name, list filled", BM_PatientSearch, Search::FamilyGiven));
    ms(benchmark::RegisterBenchmark("patients/bare SQLite, family and given name", BM_BarePatientSearch, Search::FamilyGiven));
    ms(benchmark::RegisterBenchmark("patients/family name alone (every match), list filled", BM_PatientSearch, Search::Family));
    ms(benchmark::RegisterBenchmark("patients/bare SQLite, family name alone", BM_BarePatientSearch, Search::Family));
    ms(benchmark::RegisterBenchmark("patients/three letters of a family name, list filled", BM_PatientSearch, Search::Prefix));
    ms(benchmark::RegisterBenchmark("patients/bare SQLite, three letters", BM_BarePatientSearch, Search::Prefix));
    ms(benchmark::RegisterBenchmark("patients/hospital number, list filled", BM_PatientSearch, Search::HospNum));
    ms(benchmark::RegisterBenchmark("patients/bare SQLite, hospital number", BM_BarePatientSearch, Search::HospNum));
    ms(benchmark::RegisterBenchmark("patients/walk-ins by family name, list filled", BM_PatientSearch, Search::CashFamily));
    ms(benchmark::RegisterBenchmark("patients/bare SQLite, walk-ins by family name", BM_BarePatientSearch, Search::CashFamily));
    ms(benchmark::RegisterBenchmark("results/one patient's exams (procedure)", BM_PatientResults, false));
    ms(benchmark::RegisterBenchmark("results/List of Results loaded and painted", BM_PatientResults, true));
    ms(benchmark::RegisterBenchmark("results/bare SQLite, one patient's exams", BM_BarePatientResults));
    // A cancellation changes the file: a bounded number of runs, each on its own request.
    benchmark::RegisterBenchmark("cancel/one result (audit, delete, status, commit)", BM_Cancel)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("cancel/bare SQLite, same writes", BM_BareCancel)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qui::resetWindows();
    return 0;
}
