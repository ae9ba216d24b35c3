// The bound list grid: binding a result of 10,000 rows and 8 columns (numbers, names, dates, nulls),
// hidden and on the screen, a bind followed by painting the grid, and for comparison the same
// result written cell by cell into a table of widget items.
#include "platform/db/RecordSet.h"
#include "platform/ui/ListGrid.h"

#include <QApplication>
#include <QTableWidget>
#include <benchmark/benchmark.h>

namespace {

qdb::RecordSet result(int rows)
{
    static const char* last[] = {"SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES"};
    std::vector<QVariantList> data;
    data.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        data.push_back({QString::number(4000001 + r), QString::fromLatin1(last[r % 8]), QStringLiteral("FIRST %1").arg(r % 977),
                        QStringLiteral("MIDDLE %1").arg(r % 331),
                        QStringLiteral("03/%1/2026 09:%2 AM").arg(1 + r % 28, 2, 10, QChar('0')).arg(r % 60, 2, 10, QChar('0')),
                        QString::number(1000001 + r * 7), r % 5 == 0 ? QVariant() : QVariant(double(r) * 12.5),
                        r % 40 == 0 ? QStringLiteral("Not Okey") : QStringLiteral("Okey")});
    }
    return qdb::RecordSet({"IdNum", "LastName", "FirstName", "MiddleName", "AdmDate", "HospNum", "Amount", "Status"},
                          std::move(data));
}

const qdb::RecordSet& bigResult()
{
    static const qdb::RecordSet rs = result(10000);
    return rs;
}

// Two results bound in turn, so that each bind replaces a full list.
const qdb::RecordSet& otherResult()
{
    static const qdb::RecordSet rs = result(9999);
    return rs;
}

void BM_Bind(benchmark::State& state)
{
    const bool shown = state.range(0) != 0;
    qui::ListGrid g;
    g.resize(900, 500);
    g.setColumnWidthsTw({200, 1000, 2000, 2000, 2000, 1500});
    if (shown) {
        g.show();
        QApplication::processEvents();
    }
    bool flip = false;
    for (auto _ : state) {
        g.bind(flip ? otherResult() : bigResult(), true);
        flip = !flip;
    }
    state.counters["rows"] = double(g.rowCountData());
    state.SetLabel(shown ? "on the screen" : "hidden");
}
BENCHMARK(BM_Bind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A bind, the list window's row colours (one row in forty) and the grid painted.
void BM_BindColourPaint(benchmark::State& state)
{
    qui::ListGrid g;
    g.resize(900, 500);
    g.show();
    QApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        g.bind(flip ? otherResult() : bigResult(), true);
        for (int r = 0; r < g.rowCountData(); ++r)
            if (g.text(r, 8) == QLatin1String("Not Okey"))
                g.setRowColors(r, QColor(255, 192, 192));
        benchmark::DoNotOptimize(g.grab());
        flip = !flip;
    }
    state.counters["rows"] = double(g.rowCountData());
}
BENCHMARK(BM_BindColourPaint)->Unit(benchmark::kMillisecond);

// For comparison: one widget item per cell, as a table of items is filled.
void BM_ItemPerCell(benchmark::State& state)
{
    QTableWidget t;
    t.resize(900, 500);
    bool flip = false;
    for (auto _ : state) {
        const qdb::RecordSet& rs = flip ? otherResult() : bigResult();
        t.setRowCount(0);
        t.setColumnCount(rs.columnCount() + 1);
        t.setRowCount(rs.rowCount());
        for (int r = 0; r < rs.rowCount(); ++r)
            for (int c = 0; c < rs.columnCount(); ++c)
                t.setItem(r, c + 1, new QTableWidgetItem(rs.text(r, c)));
        flip = !flip;
    }
    state.counters["rows"] = double(t.rowCount());
}
BENCHMARK(BM_ItemPerCell)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bigResult();
    otherResult();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
