// The patient look-ups on a large hospital (1,000,000 patients, 200,000 admissions of which 5,000 are
// admitted now, 200,000 out-patient registrations of which 20,000 are open, 20,000 walk-ins): every
// search of the in-patient list, every chooser search by a name prefix or a number, as the procedure
// call alone and as the list filling its grid (every match listed; the "rows" counter says how many).
// The query plans are printed first.
//
// The hospital file is made once and kept: $QUELLORA_BENCH_LOOKUP_DB, or
// <temp>/quellora-bench-lookup-<patients>.db. Set QUELLORA_BENCH_PATIENTS to change the size.
//
// $QUELLORA_BENCH_LOOKUP_DUMP names a folder: every chooser search by name (each prefix, each flag, a
// few more forms) is written there in full before the timings, one file per search, so that two
// builds' results can be compared with diff.
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "patients/PatientChooser.h"
#include "patients/ProcCall.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/frmListPatient.h"
#include "patients/frmPatientList.h"
#include "patients/frmRegisteredOPD.h"
#include "platform/ui/ListGrid.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

using bench::patientCount;

// The large hospital, plus four keys taken from it for the number searches, which are read after
// the file is opened or filled.
struct Hospital {
    std::unique_ptr<qdb::Database> db;
    // patients and admissions are default member initializers, so they are set before the
    // constructor body runs the filling lambda that reads them through this; 1,000,000 patients
    // gives 200,000 admissions.
    int patients = patientCount();
    int admissions = patients / 5;
    QString admitted; // an admission of a patient admitted now
    QString admittedHosp; // that patient's hospital number
    QString openOpd; // an open out-patient registration
    QString walkIn; // a walk-in's hospital number

    Hospital()
    {
        db = bench::keptHospital("lookup", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, admissions);
            // The account standing of every admission: one in twenty placed under cash basis.
            qdb::Transaction tx(d);
            // OR IGNORE leaves any tbPatient2 row already present for an IdNum as it is, so only
            // missing rows get a standing.
            d.exec("INSERT OR IGNORE INTO PATIENT_DATA..tbPatient2(IdNum, AskCashbasis) "
                   "SELECT IdNum, CASE WHEN abs(random()) % 20 = 0 THEN 1 ELSE 0 END FROM PATIENT_DATA..tbPatient");
            tx.commit();
            // ANALYZE after filling gives the planner statistics, so the plans printed by
            // printPlans and the timings use them.
            d.execScript("ANALYZE");
        });
        // Ordered by IdNum, so every run on a kept file picks the same admission, the 2,001st with
        // no DcrDate.
        admitted =
            db->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 1 OFFSET 2000")
                .toString();
        admittedHosp = db->scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {admitted}).toString();
        openOpd = db->scalar("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL LIMIT 1 OFFSET 5000").toString();
        walkIn = db->scalar("SELECT HospNum FROM PATIENT_DATA..tbCashPatient LIMIT 1 OFFSET 3000").toString();
    }
};

// Built on the first call and kept to exit; main calls it before anything else so the filling is
// never timed.
Hospital& hospital()
{
    static Hospital h;
    return h;
}

// Name prefixes of two or more letters, and "last, first" forms.
const QStringList& prefixes()
{
    // Eight entries, so nPrefixes is 8 and every DenseRange below runs arguments 0 to 7.
    static const QStringList p{"SA", "REY", "DELA C", "GO", "TOR", "O'N", "MA", "VILLA"};
    return p;
}

// The statements a call sends (caught through SQLite's trace).
void printPlan(const QString& title, const std::function<void()>& call)
{
    bench::printPlan(hospital().db->handle(), title, call);
}

// Every procedure call in this file goes through here to the shared hospital database.
qdb::RecordSet run(const ProcCall& c) { return c.run(*hospital().db); }

// ---- frmListPatient's searches: the procedure alone -------------------------------------------------

void BM_ListSearch(benchmark::State& state, const QString& searchBy, const QString& text)
{
    // The call is built once outside the loop, so only its execution is timed; the search is
    // always over in-patients.
    const ProcCall call = *frmListPatient::searchCall("In-Patient", searchBy, text);
    qint64 rows = 0;
    for (auto _ : state)
        rows = run(call).rowCount();
    state.counters["rows"] = double(rows);
}

void BM_ListByName(benchmark::State& state)
{
    // state.range(0) is the DenseRange argument, an index into prefixes().
    const QString prefix = prefixes().at(int(state.range(0)));
    BM_ListSearch(state, "Last Name", prefix);
    state.SetLabel(prefix.toStdString());
}

// ---- frmListPatient filling its grid -----------------------------------------------------------------

void BM_ListFill(benchmark::State& state, const QString& searchBy, const QString& text)
{
    // One form for all iterations: each Search() refills the same grid, replacing the previous
    // result.
    frmListPatient w;
    w.cboPatientType->setCurrentIndex(0);
    // If searchBy is not in the list, findText gives -1 and the combo is left with no current
    // item.
    w.cboSearchBy->setCurrentIndex(w.cboSearchBy->findText(searchBy));
    w.txtTextSearch->setText(text);
    for (auto _ : state)
        w.Search();
    state.counters["rows"] = double(w.mfgrdPatient->rowCountData());
}

// ---- The choosers ------------------------------------------------------------------------------------

void BM_Chooser(benchmark::State& state, const char* procedure, const QString& flag, const QString& type, const QString& text)
{
    // Arguments go in the order flag, type, text; registerAll passes type "0" for a name and "1"
    // for a number.
    const ProcCall call{QString::fromLatin1(procedure), {flag, type, text}};
    qint64 rows = 0;
    for (auto _ : state)
        rows = run(call).rowCount();
    state.counters["rows"] = double(rows);
}

void BM_ChooserByName(benchmark::State& state, const char* procedure, const char* flag)
{
    const QString prefix = prefixes().at(int(state.range(0)));
    BM_Chooser(state, procedure, flag, "0", prefix);
    state.SetLabel(prefix.toStdString());
}

// A chooser filling its grid for a name prefix, "Current Registration Only" ticked or not, with
// every match listed: frmRegisteredOPD (out-patient registrations) or frmPatientList (the regular
// patients' or the walk-ins' query).
void BM_ChooserFill(benchmark::State& state, const char* kind, bool ticked)
{
    // The base type gives both kinds of chooser the search combo, the tick box, the text box, the
    // grid and LoadList used below.
    std::unique_ptr<PatientChooser> w;
    if (qstrcmp(kind, "opd") == 0) {
        w = std::make_unique<frmRegisteredOPD>();
    } else {
        auto list = std::make_unique<frmPatientList>();
        // "regular" gets the regular patients' procedure with its three placeholders; any other
        // kind here, which is "cash", gets the walk-ins' query template.
        list->PatientQuery = qstrcmp(kind, "regular") == 0
                                 ? QStringLiteral("Clinical_Area..spGlobal_RegularPatients '#1','#2','#3'")
                                 : QString::fromLatin1(clsCashPatientSearch::kQueryTemplate);
        w = std::move(list);
    }
    // The search combo is filled here, and index 0, "Last Name", makes LoadList search by name.
    w->cmbSearch->addItems({"Last Name", "Admission #"});
    w->cmbSearch->setCurrentIndex(0);
    w->chkCurrent->setChecked(ticked);
    w->txtSearch->setText(prefixes().at(int(state.range(0))));
    for (auto _ : state)
        w->LoadList();
    state.counters["rows"] = double(w->grdTable->rowCountData());
    state.SetLabel(w->txtSearch->text().toStdString());
}

void registerAll()
{
    Hospital& h = hospital();
    // Applied to every registration: times in milliseconds, and at least half a second of runs
    // each.
    auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinTime(0.5); };
    const int nPrefixes = int(prefixes().size());

    // An empty text lists every in-patient.
    ms(benchmark::RegisterBenchmark("list/all", [](benchmark::State& s) { BM_ListSearch(s, "Last Name", ""); }));
    ms(benchmark::RegisterBenchmark("list/last name", BM_ListByName)->DenseRange(0, nPrefixes - 1));
    // No space after the comma here; the chooser plans use "SANTOS, MA" with one.
    ms(benchmark::RegisterBenchmark("list/last, first", [](benchmark::State& s) { BM_ListSearch(s, "Last Name", "SANTOS,MA"); }));
    // h refers to the static Hospital from hospital(), which outlives every benchmark run.
    ms(benchmark::RegisterBenchmark("list/admission no.",
                                    [&h](benchmark::State& s) { BM_ListSearch(s, "Admission No.", h.admitted); }));
    ms(benchmark::RegisterBenchmark("list/hospital no.",
                                    [&h](benchmark::State& s) { BM_ListSearch(s, "Hospital No.", h.admittedHosp); }));

    ms(benchmark::RegisterBenchmark("fill/all", [](benchmark::State& s) { BM_ListFill(s, "Last Name", ""); }));
    ms(benchmark::RegisterBenchmark("fill/last name SA", [](benchmark::State& s) { BM_ListFill(s, "Last Name", "SA"); }));
    ms(benchmark::RegisterBenchmark("fill/admission no.",
                                    [&h](benchmark::State& s) { BM_ListFill(s, "Admission No.", h.admitted); }));

    const char* opd = "Clinical_Area..spGlobal_RegisteredOPD";
    const char* regular = "Clinical_Area..spGlobal_RegularPatients";
    const char* cash = "RADIOLOGY..spGlobal_CashPatients";
    // For the out-patient chooser, flag "0" is labelled open registrations and "1" all; for
    // regular patients "1" is current stays and "0" every stay.
    ms(benchmark::RegisterBenchmark("opd/name, open", [opd](benchmark::State& s) {
           BM_ChooserByName(s, opd, "0");
       })->DenseRange(0, nPrefixes - 1));
    ms(benchmark::RegisterBenchmark("opd/name, all", [opd](benchmark::State& s) {
           BM_ChooserByName(s, opd, "1");
       })->DenseRange(0, nPrefixes - 1));
    ms(benchmark::RegisterBenchmark("opd/number", [opd, &h](benchmark::State& s) { BM_Chooser(s, opd, "0", "1", h.openOpd); }));
    ms(benchmark::RegisterBenchmark("regular/name, current", [regular](benchmark::State& s) {
           BM_ChooserByName(s, regular, "1");
       })->DenseRange(0, nPrefixes - 1));
    ms(benchmark::RegisterBenchmark("regular/name, every stay", [regular](benchmark::State& s) {
           BM_ChooserByName(s, regular, "0");
       })->DenseRange(0, nPrefixes - 1));
    ms(benchmark::RegisterBenchmark("regular/number",
                                    [regular, &h](benchmark::State& s) { BM_Chooser(s, regular, "0", "1", h.admitted); }));
    ms(benchmark::RegisterBenchmark("cash/name", [cash](benchmark::State& s) {
           BM_ChooserByName(s, cash, "1");
       })->DenseRange(0, nPrefixes - 1));
    ms(benchmark::RegisterBenchmark("cash/number", [cash, &h](benchmark::State& s) { BM_Chooser(s, cash, "0", "1", h.walkIn); }));
    // Three kinds by two tick states, less cash unticked, gives five families of eight prefixes
    // each, 40 benchmarks.
    for (const char* kind : {"opd", "regular", "cash"}) {
        for (bool ticked : {true, false}) {
            if (qstrcmp(kind, "cash") == 0 && !ticked)
                continue; // the walk-ins' query reads no flag
            const std::string name = std::string("chooser fill/") + kind + (ticked ? ", ticked" : ", unticked");
            ms(benchmark::RegisterBenchmark(name.c_str(), [kind, ticked](benchmark::State& s) {
                   BM_ChooserFill(s, kind, ticked);
               })->DenseRange(0, nPrefixes - 1));
        }
    }
}

// Each call runs once under SQLite's trace before any timing; the last traces the discharge
// clearance check on a form.
void printPlans()
{
    Hospital& h = hospital();
    printPlan("list: all", [] { run(*frmListPatient::searchCall("In-Patient", "Last Name", "")); });
    printPlan("list: last name", [] { run(*frmListPatient::searchCall("In-Patient", "Last Name", "SA")); });
    printPlan("list: last, first", [] { run(*frmListPatient::searchCall("In-Patient", "Last Name", "SANTOS,MA")); });
    printPlan("list: admission no.", [&h] { run(*frmListPatient::searchCall("In-Patient", "Admission No.", h.admitted)); });
    printPlan("list: hospital no.", [&h] { run(*frmListPatient::searchCall("In-Patient", "Hospital No.", h.admittedHosp)); });
    printPlan("opd: name, open", [] { run({"Clinical_Area..spGlobal_RegisteredOPD", {"0", "0", "SA"}}); });
    printPlan("opd: name, all", [] { run({"Clinical_Area..spGlobal_RegisteredOPD", {"1", "0", "SA"}}); });
    printPlan("opd: last, first, all", [] { run({"Clinical_Area..spGlobal_RegisteredOPD", {"1", "0", "SANTOS, MA"}}); });
    printPlan("opd: number", [&h] { run({"Clinical_Area..spGlobal_RegisteredOPD", {"0", "1", h.openOpd}}); });
    printPlan("regular: name, current", [] { run({"Clinical_Area..spGlobal_RegularPatients", {"1", "0", "SA"}}); });
    printPlan("regular: name, every stay", [] { run({"Clinical_Area..spGlobal_RegularPatients", {"0", "0", "SA"}}); });
    printPlan("regular: last, first, every stay", [] {
        run({"Clinical_Area..spGlobal_RegularPatients", {"0", "0", "SANTOS, MA"}});
    });
    printPlan("regular: number", [&h] { run({"Clinical_Area..spGlobal_RegularPatients", {"0", "1", h.admitted}}); });
    printPlan("cash: name", [] { run({"RADIOLOGY..spGlobal_CashPatients", {"1", "0", "SA"}}); });
    printPlan("cash: number", [&h] { run({"RADIOLOGY..spGlobal_CashPatients", {"0", "1", h.walkIn}}); });
    printPlan("discharge clearance", [&h] {
        frmListPatient w;
        w.IsClearedForDischarge(h.admitted);
    });
    // A blank line separates the plans from the benchmark table.
    std::fprintf(stderr, "\n");
}

// Every chooser search by name, written out in full: "<procedure> flag <flag> <text>.txt", one line
// per row, fields separated by tabs, a null as \N.
void dumpChooserResults(const QString& folder)
{
    // If the folder cannot be made, the failure shows at open below, which stops the program
    // through qFatal.
    QDir().mkpath(folder);
    // Eight prefixes plus seven more forms make 15 texts; 3 procedures by 2 flags by 15 gives 90
    // files.
    QStringList texts = prefixes();
    texts << "SANTOS, MA"
          << "santos,ma"
          << "Dela Cruz"
          << "S"
          << "O'"
          << ", MA"
          << "";
    int files = 0;
    for (const char* procedure : {"Clinical_Area..spGlobal_RegisteredOPD", "Clinical_Area..spGlobal_RegularPatients",
                                  "RADIOLOGY..spGlobal_CashPatients"}) {
        for (const char* flag : {"0", "1"}) {
            for (const QString& text : texts) {
                // Type "0" searches by name; only the flag and the text vary.
                const qdb::RecordSet rs = run({QString::fromLatin1(procedure), {flag, "0", text}});
                QString name =
                    QStringLiteral("%1 flag %2 [%3].txt").arg(QString::fromLatin1(procedure).section('.', -1), flag, text);
                // A slash would be taken as a folder separator in the file name.
                name.replace(QLatin1Char('/'), QLatin1Char('_'));
                QFile f(QDir(folder).filePath(name));
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    qFatal("cannot write %s", qPrintable(f.fileName()));
                // The first line holds the column names, tab-separated.
                QByteArray out = rs.columns().join(QLatin1Char('\t')).toUtf8() + '\n';
                for (int r = 0; r < rs.rowCount(); ++r) {
                    QStringList fields;
                    for (const QVariant& v : rs.row(r))
                        fields << (v.isNull() ? QStringLiteral("\\N")
                                              : QString::fromLatin1(v.metaType().name()) + QLatin1Char(':') + v.toString());
                    out += fields.join(QLatin1Char('\t')).toUtf8() + '\n';
                }
                // The whole file is built in memory and written in one call.
                f.write(out);
                ++files;
            }
        }
    }
    std::fprintf(stderr, "wrote %d results to %s\n", files, qPrintable(folder));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The hospital is opened or filled before the dump, the plans and the timings.
    hospital();
    const QString dump = qEnvironmentVariable("QUELLORA_BENCH_LOOKUP_DUMP");
    if (!dump.isEmpty())
        dumpChooserResults(dump);
    printPlans();
    // Registered after Initialize has read the command line, and the names given here are the ones
    // that benchmark filters match.
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modGlobals::ReleaseAll();
    return 0;
}
