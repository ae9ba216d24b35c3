// The cash assessment on the large hospital with 100,000 assessment lines: an 8-line save against
// bare prepared SQLite writing the same rows in one transaction at the same durability; the slip
// from its buffer lines to the PDF written where no printer exists; and the in-patient picker's
// list for a common three-letter last-name prefix.
#include "billing/AssessmentSaver.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/db/DateText.h"
#include "platform/db/Money.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace modGlobals;

namespace {

using bench::patientCount;

struct Hospital {
    std::unique_ptr<qdb::Database> db;
    // Set before the constructor body runs, so the fill lambda below can read it through `this`.
    int patients = patientCount();
    assessmentsave::Header header;
    QList<assessmentsave::Line> lines;
    QString prefix;

    Hospital()
    {
        // keptHospital runs the lambda only when the file is new or holds too few patients, so the
        // 100,000 assessment lines and the statistics come with the file and are not added again
        // on a kept one.
        db = bench::keptHospital("assessment", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, -1, -1, 2 * patients);
            addAssessmentLines(d, 100000);
            // ANALYZE runs after every row is in, so the planner has statistics for the plans main
            // prints and for the timed queries.
            d.execScript("ANALYZE");
        });
        // Process globals, not stored in the file, so they are set on every run whether or not the
        // hospital was made just now.
        gstrEmployeeCode = "1002";
        gstrRevenueID = "PA";
        header.lastName = "DELA CRUZ";
        header.firstName = "JUAN";
        header.middleName = "A";
        header.idNum = "CASH";
        header.hospNum = "W1001";
        header.doctorID = "0";
        header.doctorName = "DR. ANA MARIA REYES";
        // The first six PA exams by id become exam lines: the first STAT, the rest ROUTINE, each
        // quantity 1 at 1850.00.
        const qdb::RecordSet e =
            db->query("SELECT QelExamID, QelExam FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' ORDER BY QelExamID LIMIT 6");
        for (int r = 0; r < e.rowCount(); ++r)
            lines << assessmentsave::Line{"PA",   e.text(r, 0), e.text(r, 1), r == 0 ? "STAT" : "ROUTINE",
                                          "1850", "1",          "1850.00",    "1850.00", std::nullopt};
        // Two doctors become fee lines of 750.00 with no quantity; with six exams that makes the 8
        // lines the save benchmarks name.
        const qdb::RecordSet d = db->query("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 2");
        for (int r = 0; r < d.rowCount(); ++r)
            lines << assessmentsave::Line{"MD", d.text(r, 0), "(PF) DR. X", "", "", "", "750.00", "", std::nullopt};
        // The most common three-letter start of a current patient's last name.
        prefix = db->scalar("SELECT substr(m.LastName, 1, 3) AS p FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                            "ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL GROUP BY p ORDER BY count(*) DESC LIMIT 1")
                     .toString();
    }

    static void addAssessmentLines(qdb::Database& db, int n)
    {
        qdb::Transaction tx(db);
        // One timestamp for every row, taken once.
        const QString now = qdt::storage(db.now());
        for (int i = 0; i < n; ++i)
            db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, "
                    "RefNum, IdNum, StatFlag, DoctorID, HospNum, DoctorName, LineNo, Ornumber) "
                    "VALUES('BENCH, PATIENT', ?, 'PA', 'X', 1, 100, '1002', ?, 'CASH', 'N', '0', ?, 'DR. X', ?, ?)",
                    {now, QStringLiteral("PA%1").arg(100000 + i / 4), QStringLiteral("W%1").arg(i / 4), i % 4 + 1,
                     i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("OR%1").arg(i / 4))});
        // Moves the counter past the numbers just used. With n = 100000 the last is PA124999 and
        // the counter becomes at least 125001; max() never lowers a counter that is already
        // higher.
        db.exec("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = max(AssessmentNum, ?)", {100000 + n / 4 + 1});
        tx.commit();
    }
};

// A function-local static, so the fixture and any long fill are built once per process, on first
// use. main calls it before any benchmark runs, so the making is never timed.
Hospital& hospital()
{
    static Hospital h;
    return h;
}

// Every iteration is a full save of the same header and lines, so each one adds another assessment
// to the table.
void BM_AssessmentSave8(benchmark::State& state)
{
    Hospital& h = hospital();
    for (auto _ : state)
        benchmark::DoNotOptimize(assessmentsave::save(*h.db, h.header, h.lines, "1002"));
    // One item per save, so the reported rate is saves per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssessmentSave8)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same rows by bare prepared statements in one BEGIN IMMEDIATE ... COMMIT: the counter, the
// taken-number test, the 8 lines and the change log entry; before it, each line's department looked
// up among the revenue codes in use and its code among the department's items (an exam; a fee line's
// doctor), as the saver checks them.
void BM_BareAssessmentSave8(benchmark::State& state)
{
    Hospital& h = hospital();
    // The statement indices are: 0 BEGIN IMMEDIATE, 1 COMMIT, 2 take a number, 3 taken-number
    // test, 4 line insert, 5 log entry, 6 doctor lookup, 7 revenue code lookup, 8 exam lookup.
    bench::Bare b(h.db->handle(),
                  {"BEGIN IMMEDIATE", "COMMIT",
                   "UPDATE \"BILLING.tbAssessmentNum\" SET AssessmentNum = AssessmentNum + 1 RETURNING AssessmentNum - 1",
                   "SELECT count(*) FROM \"BILLING.tbCashAssessment\" WHERE RefNum = ?",
                   "INSERT INTO \"BILLING.tbCashAssessment\"(Ornumber, PatientName, TransDate, RevenueID, ItemID, Quantity, "
                   "Amount, UserID, RefNum, IdNum, StatFlag, DoctorID, HospNum, DoctorName, LineNo, Status) "
                   "VALUES(NULL, ?, ?, ?, ?, ?, ?, '1002', ?, 'CASH', ?, '0', 'W1001', 'DR. ANA MARIA REYES', ?, 'OPEN')",
                   "INSERT INTO \"BUILD_FILE.tbUserUpdateLog\"(EmployeeID, Module, Action, LogDate) VALUES('1002', 'PA', ?, ?)",
                   "SELECT FirstName, MiddleName, LastName FROM \"BUILD_FILE.tbCoDoctor\" WHERE DoctorID = ?",
                   "SELECT RevenueID, Revenue, WithItems, SearchInventory, LocationID, InvCode FROM \"BUILD_FILE.tbCoRevenueCode\" "
                   "WHERE RevenueID = ? AND PAActive = 'Y'",
                   "SELECT 1 FROM \"BUILD_FILE.tbCoQelExam\" WHERE QelExamID = ? AND RevenueID = ?"});
    // If any statement failed to prepare, the benchmark stops here, before a null statement would
    // be stepped.
    if (!b.ok()) {
        state.SkipWithError(b.error.constData());
        return;
    }
    for (auto _ : state) {
        const QString stamp = qdt::storage(QDateTime::currentDateTime());
        // The lookups are plain reads done before BEGIN. A fee line (MD) looks up its code as a
        // doctor, any other line as an exam of its department.
        for (const assessmentsave::Line& l : h.lines) {
            b.text(7, 1, l.dept);
            b.first(7);
            if (l.dept == "MD") {
                b.text(6, 1, l.code);
                b.first(6);
            } else {
                b.text(8, 1, l.code);
                b.text(8, 2, l.dept);
                b.first(8);
            }
        }
        // BEGIN IMMEDIATE takes the write lock before the counter is read, so no other writer can
        // take the same number in between.
        b.run(0);
        // RETURNING gives the value from before the increment: a counter of 125001 yields PA125001
        // and leaves 125002.
        const QString number = QStringLiteral("PA%1").arg(b.firstNumber(2));
        b.text(3, 1, number);
        // The count only stands in for the saver's check; its value is not used.
        b.firstNumber(3);
        int lineNo = 0;
        for (const assessmentsave::Line& l : h.lines) {
            b.text(4, 1, "DELA CRUZ, JUAN A");
            b.text(4, 2, stamp);
            b.text(4, 3, l.dept);
            b.text(4, 4, l.code);
            // A fee line's empty quantity converts to 0.
            b.num(4, 5, l.quantity.toDouble());
            b.num(4, 6, qdb::Money::parse(l.amount)->toDouble());
            b.text(4, 7, number);
            // A STAT line is stored with flag Y, every other line with N.
            b.text(4, 8, l.type == "STAT" ? "Y" : "N");
            sqlite3_bind_int(b[4], 9, ++lineNo);
            b.run(4);
        }
        b.text(5, 1, "SAVE ASSESSMENT " + number);
        b.text(5, 2, stamp);
        b.run(5);
        // COMMIT ends the transaction opened by statement 0 in this same iteration.
        b.run(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareAssessmentSave8)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A saved assessment's slip: its buffer lines written, the template opened with its six parameters
// and printed; with no printer installed the print is the PDF the program writes instead.
void BM_AssessmentSlipToPdf(benchmark::State& state)
{
    Hospital& h = hospital();
    // One save outside the loop supplies the assessment number the slip prints; each iteration
    // rewrites that number's buffer lines.
    const QString number = assessmentsave::save(*h.db, h.header, h.lines, "1002");
    const QString program = bench::programFolder();
    if (program.isEmpty()) {
        state.SkipWithError("no Reports folder with the template: build the program or set QUELLORA_SOURCE_DIR");
        return;
    }
    modMain::SetAppPath(program);
    // HOME and XDG_CONFIG_HOME point into a temporary folder, so the Documents location the PDF
    // lands in is a fresh one and not the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Each iteration's own milliseconds, kept so the slowest can be reported as max_ms.
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        assessmentsave::writeSlip(*h.db, number, h.lines, "1002");
        modMain::OpenReport(
            modMain::AppPath() + "\\Reports\\ChargeSlipNew.rpt", "CLINICAL_AREA",
            {"ST. LUKE'S GENERAL HOSPITAL", "12 O'Brien Street, Cebu City", "BELMONTE, CLARISSA D.", number, "CASH", "PA"});
        modMain::ShowReport(false, "Respiratory Therapy Assessment", true);
        ms.push_back(t.nsecsElapsed() / 1e6);
        // Timing is paused while the PDFs are listed and removed, so the clean-up is not timed and
        // each check sees only its own iteration's file.
        state.PauseTiming();
        const QStringList pdfs = QDir(docs).entryList({"ChargeSlipNew.*.pdf"}, QDir::Files);
        if (pdfs.isEmpty())
            state.SkipWithError("no PDF was written");
        for (const QString& f : pdfs)
            QFile::remove(QDir(docs).filePath(f));
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
        state.counters["max_ms"] = ms.back();
    // Clears the program path again for the benchmarks that run after this one.
    modMain::SetAppPath(QString());
}
// A fixed 20 iterations, since each one writes and removes a file.
BENCHMARK(BM_AssessmentSlipToPdf)->Unit(benchmark::kMillisecond)->Iterations(20);

// The in-patient picker's list for the commonest three-letter prefix (every row read).
void BM_CashWalkInList3(benchmark::State& state)
{
    Hospital& h = hospital();
    qint64 rows = 0;
    for (auto _ : state) {
        const qdb::RecordSet rs = h.db->call("CLINICAL_AREA..sp_Get_PulmoCashPatient", {h.prefix});
        rows = rs.rowCount();
        benchmark::DoNotOptimize(rs);
    }
    // The rows of the last iteration; every iteration searches the same prefix.
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CashWalkInList3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is already chosen, so windows and the report can be made without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quellora");
    qdt::fixWorkstationLocale();
    qui::MsgScript::enable();
    // Builds, or opens, the hospital before benchmark::Initialize, so neither the making nor
    // ANALYZE falls inside a timing.
    hospital();
    std::fprintf(stderr, "prefix %s\n", qPrintable(hospital().prefix));
    // Prints the query plans of the picker's SELECTs once, before the figures, so a missing index
    // shows next to the timing.
    bench::printPlan(hospital().db->handle(), "cash patient list",
                     [] { hospital().db->call("CLINICAL_AREA..sp_Get_PulmoCashPatient", {hospital().prefix}); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Windows are reset before the globals are released.
    qui::resetWindows();
    modGlobals::ReleaseAll();
    return 0;
}
