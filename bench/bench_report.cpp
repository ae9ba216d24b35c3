// The report runtime on a 100,000-line grouped report with totals: from opening to the viewer painted
// with page 1, the layout alone, the .xls, .rtf and PDF exports; and a one-page charge slip (logo,
// 20 lines, half-letter) from openReport to its PDF.
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Rows in the bench table. All their dates fall inside the period that openReport fills.
constexpr int kRows = 100000;

// Template for the big report: rows of a date period grouped by department, with group totals of
// quantity and amount, a grand total and "Page n of m" footers.
const char* const kTemplate = R"(
report paper=A4 size=9
parameter From type=date
parameter To type=date
table Exams location=CLINICAL_AREA.dbo.tbBenchExam
query Exams
    SELECT ExamDate, Department, Patient, Exam, Quantity, Amount FROM {Exams}
    WHERE ExamDate BETWEEN {?From} AND {?To}
end
pageheader center="{#title}" size=12 bold
pageheader center="{#comments}"
pageheader left="Period: {?From} to {?To}"
pageheader line
column Date source=ExamDate type=date width=24
column Patient width=50
column Exam width=50
column Qty source=Quantity type=number width=14
column Amount type=money width=26
group Department
groupheader Department left="Department: {Department}" bold
groupfooter Department left="Total {Department}" totals bold
total Qty sum
total Amount sum
reportfooter left="Grand total" totals bold
pagefooter right="Page {#page} of {#pages}"
)";

// Data for the big report, kept in a temporary directory and built once.
struct Data {
    QTemporaryDir dir;
    std::unique_ptr<qdb::Database> db;
    Data()
    {
        db = std::make_unique<qdb::Database>(dir.path() + "/bench.db");
        // Made current before any report opens, because openReport below names no database.
        qdb::Database::setCurrent(db.get());
        db->execScript("CREATE TABLE CLINICAL_AREA..tbBenchExam (ExamDate TEXT, Department TEXT, Patient TEXT, "
                       "Exam TEXT, Quantity INTEGER, Amount REAL)");
        qdb::Transaction t(*db);
        // i mod 6 spreads the rows over six departments, about 16,667 each, so the report has six
        // groups.
        const char* depts[] = {"ICU", "OPD", "WARD", "ER", "PEDIA", "OB"};
        // Dates run from 2017-03-01 to 2017-03-28 (1 + i mod 28), and there are 40 exam names.
        // Quantity runs 1 to 3, and amount from 250.00 up to 250 + 96 × 12.75 = 1,474.00.
        for (int i = 0; i < kRows; ++i)
            db->exec("INSERT INTO CLINICAL_AREA..tbBenchExam VALUES (?, ?, ?, ?, ?, ?)",
                     {QStringLiteral("2017-03-%1").arg(1 + i % 28, 2, 10, QChar('0')), depts[i % 6],
                      QStringLiteral("PATIENT NUMBER %1, GIVEN NAME").arg(i), QStringLiteral("ARTERIAL BLOOD GAS %1").arg(i % 40),
                      1 + i % 3, 250.0 + (i % 97) * 12.75});
        // One commit for all 100,000 inserts.
        t.commit();
    }
};

// Built on first use and shared by every big-report benchmark.
Data& data()
{
    static Data d;
    return d;
}

// A fresh report on each call, with title, comments, log-on and the period filled in, ready for
// the query and layout.
std::shared_ptr<qrep::Report> openReport()
{
    auto r = std::make_shared<qrep::Report>();
    r->loadText(kTemplate, "BenchCensus.rpt");
    r->setTitle("ST. QUELLORA GENERAL HOSPITAL");
    r->setComments("12 Harbor Road, Port Quell");
    r->logOnAll("CLINICAL_AREA");
    r->fillParameters({"03/01/2017", "03/31/2017"});
    return r;
}

// Opening, the query, the viewer window and page 1 painted (the later pages are laid out in the
// background meanwhile; dropping the report stops them).
void BM_ShowReportPage1(benchmark::State& state)
{
    data();
    for (auto _ : state) {
        auto r = openReport();
        // Made and destroyed each iteration, so each pass includes opening the viewer and dropping
        // the report.
        frmReportViewer w;
        w.setReport(r);
        w.setShowGroupTree(false);
        w.setWindowTitle("Monthly Report");
        w.show(); // loads: page width, page 1 laid out
        const QPixmap shot = w.grab(); // page 1 painted
        benchmark::DoNotOptimize(shot.cacheKey());
        // Page count at the moment of the grab.
        state.counters["pagesShown"] = w.CRViewer1->pageCount();
    }
}
BENCHMARK(BM_ShowReportPage1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From opening to the whole PDF written: query, layout of every page, PDF.
void BM_OpenToPdf(benchmark::State& state)
{
    data();
    const QString path = data().dir.path() + "/whole.pdf";
    for (auto _ : state) {
        auto r = openReport();
        r->exportPdf(path);
        state.counters["pages"] = r->document().pageCount();
    }
}
// Two fixed iterations, since each one lays out and writes every page.
BENCHMARK(BM_OpenToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// From opening to the whole .xls written (more than one worksheet's rows).
void BM_OpenToXls(benchmark::State& state)
{
    data();
    const QString path = data().dir.path() + "/whole.xls";
    for (auto _ : state) {
        auto r = openReport();
        r->exportTo(path, qrep::ExportFormat::Excel);
        // Rows of the sheet that the export built.
        state.counters["rows"] = double(r->document().sheet.rows.size());
    }
}
BENCHMARK(BM_OpenToXls)->Unit(benchmark::kMillisecond)->Iterations(2);

// Reading the rows alone.
void BM_FetchRows(benchmark::State& state)
{
    data();
    auto r = openReport();
    for (auto _ : state) {
        // Reruns the query on the same report each iteration.
        r->refresh();
        benchmark::DoNotOptimize(r->tableData(0).rowCount());
    }
}
BENCHMARK(BM_FetchRows)->Unit(benchmark::kMillisecond);

// The layout alone (rows already read).
void BM_LayoutAllPages(benchmark::State& state)
{
    data();
    auto r = openReport();
    // Reads the rows and lays out once before the loop, so the loop times layouts only.
    r->document();
    int n = 0;
    for (auto _ : state) {
        r->setTitle(QStringLiteral("TITLE %1").arg(++n)); // drops the layout, keeps the rows
        benchmark::DoNotOptimize(r->document().pageCount());
    }
}
BENCHMARK(BM_LayoutAllPages)->Unit(benchmark::kMillisecond);

void BM_ExportXls(benchmark::State& state)
{
    data();
    auto r = openReport();
    // The layout is built before timing starts, and each iteration overwrites the same file.
    r->document();
    const QString path = data().dir.path() + "/bench.xls";
    for (auto _ : state)
        r->exportTo(path, qrep::ExportFormat::Excel);
    // Size of the last file written.
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_ExportXls)->Unit(benchmark::kMillisecond);

void BM_ExportRtf(benchmark::State& state)
{
    data();
    auto r = openReport();
    r->document();
    const QString path = data().dir.path() + "/bench.rtf";
    for (auto _ : state)
        r->exportTo(path, qrep::ExportFormat::RichText);
}
BENCHMARK(BM_ExportRtf)->Unit(benchmark::kMillisecond);

void BM_ExportPdf(benchmark::State& state)
{
    data();
    auto r = openReport();
    r->document();
    const QString path = data().dir.path() + "/bench.pdf";
    for (auto _ : state)
        r->exportPdf(path);
    // Page count of the laid-out document.
    state.counters["pages"] = r->document().pageCount();
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- the charge slip ------------------------------------------------------------------------------

const char* const kSlip = R"(
report paper=HalfLetter size=8 margins=8 marginleft=12
parameter SlipNo
table Hospital location=CLINICAL_AREA..tbBenchHospital
query Hospital
    SELECT Name, Address FROM {Hospital}
end
table Lines location=CLINICAL_AREA..tbBenchSlip
query Lines
    SELECT Line, Item, Qty, Price, Remarks FROM {Lines} WHERE SlipNo = {?SlipNo} ORDER BY Line
end
detail Lines
compute Amount type=money expr="money(Price) * Qty"
reportheader picture="BenchLogo.png" width=20 height=20 align=center
reportheader center="{Hospital.Name}" bold size=10
reportheader center="{Hospital.Address}"
reportheader center="CHARGE SLIP No. {?SlipNo}" bold
reportheader line
column Item width=45
column Qty type=number width=10
column Price type=money width=18
column Amount type=money width=20
column Remarks wrap
total Amount sum
reportfooter line
reportfooter left="Total" totals bold
reportfooter left="Prepared by: ____________________" right="Printed {#printdate}"
)";

// Slip data: 500 slips of 20 lines (10,000 rows), numbered CS000000 to CS000499. The index matches
// the Lines query's slip filter and line order.
struct SlipData {
    QTemporaryDir dir;
    std::unique_ptr<qdb::Database> db;
    QString path;
    SlipData()
    {
        db = std::make_unique<qdb::Database>(dir.path() + "/slip.db");
        db->execScript("CREATE TABLE CLINICAL_AREA..tbBenchHospital (Name TEXT, Address TEXT);"
                       "CREATE TABLE CLINICAL_AREA..tbBenchSlip (SlipNo TEXT, Line INTEGER, Item TEXT, Qty REAL, "
                       "Price REAL, Remarks TEXT);"
                       "CREATE INDEX ixBenchSlip ON CLINICAL_AREA..tbBenchSlip (SlipNo, Line);");
        db->exec(
            "INSERT INTO CLINICAL_AREA..tbBenchHospital VALUES ('ST. QUELLORA GENERAL HOSPITAL', '12 Harbor Road, Port Quell')");
        qdb::Transaction t(*db);
        // Remarks go only on lines with i mod 5 = 0, four per slip. Qty runs 1 to 3 and price
        // 125.50 to 144.50, so line i = 4 comes to 2 × 129.50 = 259.00 under the template's Amount
        // expression.
        for (int s = 0; s < 500; ++s)
            for (int i = 0; i < 20; ++i)
                db->exec("INSERT INTO CLINICAL_AREA..tbBenchSlip VALUES (?, ?, ?, ?, ?, ?)",
                         {QStringLiteral("CS%1").arg(s, 6, 10, QChar('0')), i + 1,
                          QStringLiteral("NEBULIZATION TREATMENT %1").arg(i), 1 + i % 3, 125.5 + i,
                          i % 5 == 0 ? QStringLiteral("Repeat session after assessment") : QString()});
        t.commit();
        // Written to a file because qrep::openReport takes a template path.
        path = dir.path() + "/ChargeSlip.rpt";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(kSlip);
        f.close();
        // A 300 × 300 logo saved next to the template under the name the template refers to.
        QImage logo(300, 300, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        logo.save(dir.path() + "/BenchLogo.png");
    }
};

SlipData& slip()
{
    static SlipData d;
    return d;
}

// openReport (template, log-on, parameter) to the PDF file written.
void BM_ChargeSlipToPdf(benchmark::State& state)
{
    SlipData& d = slip();
    int n = 0;
    for (auto _ : state) {
        // Cycles through the 500 slips. SlipData is never made current, so its database is passed
        // here.
        auto r = qrep::openReport(d.path, "CLINICAL_AREA", {QStringLiteral("CS%1").arg(n++ % 500, 6, 10, QChar('0'))}, QString(),
                                  QString(), false, d.db.get());
        r->exportPdf(d.dir.path() + "/slip.pdf");
        // Pages of the one slip.
        state.counters["pages"] = r->document().pageCount();
    }
}
BENCHMARK(BM_ChargeSlipToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is set, so the viewer can be shown and grabbed
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
