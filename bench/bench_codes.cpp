// The code search, drug and drug list components on a large master file: 20,000 doctors, 5,000
// exams, 50,000 stock items kept at three locations. Each look-up as a caller makes it, and the
// stock-card posting (one movement in its own transaction, so one synchronous commit).
//
// The file is made in the temporary folder and deleted at the end.
#include "hospitaldb/HospitalDb.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Master {
    QTemporaryDir dir;
    std::unique_ptr<qdb::Database> db;

    Master()
    {
        db = hdb::open(dir.filePath("codes.db"));
        qdb::Database::setCurrent(db.get());
        // One transaction around all of the roughly 120,000 inserts below, so they are committed
        // once rather than one commit per statement.
        qdb::Transaction tx(*db);
        // Thirteen surnames picked by i % 13. For example, doctor 12345 gets 12345 % 13 = 8, which
        // is "TOMAS", so the name is "TOMAS12345", the name the unique-name search looks up. Code
        // "210000" is doctor 10000.
        static const char* const last[] = {"SANTOS", "REYES", "CRUZ",    "BAUTISTA", "OCAMPO", "GARCIA",    "MENDOZA",
                                           "TORRES", "TOMAS", "ANDRADA", "CASTILLO", "FLORES", "VILLANUEVA"};
        for (int i = 0; i < 20000; ++i)
            db->exec("INSERT OR IGNORE INTO BUILD_FILE..tbCoDoctor(DoctorID, LastName, FirstName, MiddleName) VALUES(?,?,?,?)",
                     {QString::number(200000 + i), QString("%1%2").arg(last[i % 13]).arg(i, 5, 10, QChar('0')),
                      QString("FIRST%1").arg(i), ""});
        // Exam IDs run from X00000 to X04999. RevenueID is "PA" only when i % 5 is 0, so X04995
        // (4995 % 5 = 0) is one of the 1,000 exams in section PA.
        for (int i = 0; i < 5000; ++i)
            db->exec("INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam, RevenueID, RateA) VALUES(?,?,?,?)",
                     {QString("X%1").arg(i, 5, 10, QChar('0')), QString("EXAM NUMBER %1").arg(i), i % 5 ? "LB" : "PA", 100 + i});
        // Items 500000 to 549999 are PH when odd and CS when even, and are stocked at location
        // "20" unless i % 3 is 0, then at "21". For example, 524001 (i = 24001, 24001 % 3 = 1) is
        // a PH item at location 20, the one the drug search and the stock card use.
        for (int i = 0; i < 50000; ++i) {
            const QString id = QString::number(500000 + i);
            db->exec("INSERT INTO INVENTORY..tbInvMaster(ItemID, ItemName, ItemType, SellingPriceIn, SellingPriceOut)"
                     " VALUES(?,?,?,?,?)",
                     {id, QString("ITEM %1 %2").arg(last[i % 13]).arg(i), i % 2 ? "PH" : "CS", 10.0, 12.0});
            db->exec("INSERT INTO INVENTORY..tbInvent(ItemID, LocationID, OnHand) VALUES(?,?,?)", {id, i % 3 ? "20" : "21", 1e9});
        }
        tx.commit();
        // ANALYZE runs after the commit so SQLite's planner has statistics for tables of these
        // sizes.
        db->exec("ANALYZE");
    }
    // Clears the current database that the constructor set, before the database member is
    // destroyed.
    ~Master() { qdb::Database::setCurrent(nullptr); }
};

// Built on the first call. Every benchmark calls this before its timed loop, so building the file
// is never timed.
Master& master()
{
    static Master m;
    return m;
}

void BM_CodeSearchDoctorByCode(benchmark::State& state)
{
    master();
    clsCodeSearch cs;
    for (auto _ : state)
        benchmark::DoNotOptimize(cs.SearchListing("210000", clsCodeSearch::Doctors));
}
BENCHMARK(BM_CodeSearchDoctorByCode)->Unit(benchmark::kMicrosecond);

void BM_CodeSearchDoctorByUniqueName(benchmark::State& state)
{
    master();
    clsCodeSearch cs;
    for (auto _ : state)
        benchmark::DoNotOptimize(cs.SearchListing("TOMAS12345", clsCodeSearch::Doctors));
}
BENCHMARK(BM_CodeSearchDoctorByUniqueName)->Unit(benchmark::kMicrosecond);

void BM_CodeSearchExamOfSection(benchmark::State& state)
{
    master();
    clsCodeSearch cs;
    // Only exams with RevenueID "PA" qualify here, and X04995 is one of them.
    cs.setOtherSectionID("PA");
    for (auto _ : state)
        benchmark::DoNotOptimize(cs.SearchListing("X04995", clsCodeSearch::QelExams));
}
BENCHMARK(BM_CodeSearchExamOfSection)->Unit(benchmark::kMicrosecond);

// The pick list filled for a name prefix (the list is closed by the script at once).
void BM_CodeSearchPickListDoctors(benchmark::State& state)
{
    master();
    // The script closes the pick list as soon as it opens, so each iteration returns instead of
    // waiting for a choice. "SANTOS" is the surname of 1,539 doctors (every i with i % 13 = 0).
    qui::ModalScript::enable();
    qui::ModalScript::on("frmCodeSearch", [](QWidget* w) { w->close(); });
    clsCodeSearch cs;
    for (auto _ : state)
        benchmark::DoNotOptimize(cs.SearchListing("SANTOS", clsCodeSearch::Doctors));
}
BENCHMARK(BM_CodeSearchPickListDoctors)->Unit(benchmark::kMicrosecond);

void BM_SearchDrugAtLocation(benchmark::State& state)
{
    master();
    clsDrug drug;
    drug.InitConnect(master().db.get());
    for (auto _ : state)
        benchmark::DoNotOptimize(drug.Drug().SearchDrug("524001", "20"));
}
BENCHMARK(BM_SearchDrugAtLocation)->Unit(benchmark::kMicrosecond);

void BM_DrugListByGeneric(benchmark::State& state)
{
    master();
    // The drug list window is closed at once by the same kind of script.
    qui::ModalScript::enable();
    qui::ModalScript::on("frmDrugList", [](QWidget* w) { w->close(); });
    clsListGeneric list;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.ShowList("ITEM TOMAS 4", true, "20"));
}
BENCHMARK(BM_DrugListByGeneric)->Unit(benchmark::kMicrosecond);

void BM_AppendStockCard(benchmark::State& state)
{
    master();
    clsDrug drug;
    // Each iteration posts the same single movement for item 524001 at location 20, with the same
    // arguments every time.
    for (auto _ : state)
        drug.Drug().AppendStockCard("H1", "A1", "524001", "", "C1PA", 1, 0, 10, "E1", "PRN", "", "20", "", "301", 0, "PH", "PH",
                                    "");
}
BENCHMARK(BM_AppendStockCard)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Resets the windows after the benchmarks, while the application object still exists.
    qui::resetWindows();
    return 0;
}
