// The entry grid of the request windows with 200 lines, on the screen: one keystroke handled, as
// the window handles it, and the grid painted again. A character that opens the cell's edit; Enter
// in an Amount cell, which stores the text, raises CellChange (the window refreshes the total over
// every line) and KeyPress, moves the cursor and raises EnterCell; Enter in Quantity, whose handler
// computes the line's amount and puts the cursor on Amount.
#include "platform/db/Money.h"
#include "platform/ui/EntryGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

// A key pressed and released where the focus is, as the keyboard sends it.
void press(QWidget* target, int key, const QString& text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

struct RequestGrid {
    QWidget window;
    qui::EntryGrid* grid;
    QLineEdit* gross;
    bool dirty = false;
    int enters = 0;

    explicit RequestGrid(int lines)
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new qui::EntryGrid(&window);
        gross = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(gross);
        grid->SetHelpKey(112);
        grid->SetCancelKey(27);
        grid->SetAppendRows(true);
        grid->SetFixedCols(1);
        grid->SetCols(15);
        grid->SetFixedRows(1);
        grid->SetRows(2);
        grid->Relayout();
        grid->SetColumnWidths({100, 1000, 1000, 4000, 1500, 1000, 1000, 1000, 10, 10, 10, 10, 10, 10, 10});
        grid->SetCellEditor(1, 1, 3);
        grid->SetCellEditor(1, 2, 3);
        grid->SetCellEditor(1, 4, 2, QStringLiteral("ROUTINE\r\nSTAT\r\n"));
        grid->SetColumnKind(6, 4);
        grid->SetColumnKind(7, 4);
        for (int c : {3, 7, 11, 12, 5, 13, 14, 9, 10, 8})
            grid->LockColumn(c);
        for (int r = 1; r <= lines; ++r) {
            grid->SetCellText(r, 0, QStringLiteral("N"));
            grid->SetCellText(r, 1, QStringLiteral("PA"));
            grid->SetCellText(r, 2, QStringLiteral("EX%1").arg(r, 4, 10, QChar('0')));
            grid->SetCellText(r, 3, QStringLiteral("PULMONARY FUNCTION TEST %1").arg(r));
            grid->SetCellText(r, 4, QStringLiteral("ROUTINE"));
            grid->SetCellText(r, 5, QStringLiteral("%1.50").arg(100 + r));
            grid->SetCellText(r, 6, QStringLiteral("1"));
            grid->SetCellText(r, 7, QStringLiteral("%1.50").arg(100 + r));
            grid->UnlockCell(r, 7);
            grid->SetRowValue(r, QStringLiteral("NurseReqNum"), QStringLiteral("NR%1").arg(r));
        }
        // The window's handlers, as the request window has them.
        QObject::connect(grid, &qui::EntryGrid::CellChange, grid, [this] {
            dirty = true;
            if (grid->Col() == 7)
                gross->setText(grid->ColumnTotal(7, 1, grid->Rows() - 1).toString());
        });
        QObject::connect(grid, &qui::EntryGrid::KeyPress, grid, [this] {
            ++enters;
            const int row = grid->Row();
            if (grid->Col() == 6) {
                const auto price = qdb::Money::parse(grid->CellText(row, 5));
                const int qty = qMax(1, grid->CellText(row, 6).toInt());
                grid->SetCellText(row, 7, QVariant::fromValue(price.value_or(qdb::Money()).times(qty)));
                grid->SetCol(7);
            } else if (grid->Col() == 7) {
                gross->setText(grid->ColumnTotal(7, 1, grid->Rows() - 1).toString());
            }
        });
        QObject::connect(grid, &qui::EntryGrid::EnterCell, grid, [this] {
            if (grid->Col() == 3)
                grid->SetCol(1);
        });
        window.resize(1100, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        QApplication::processEvents();
    }

    void at(int row, int col)
    {
        grid->SetRow(row);
        grid->SetCol(col);
        QApplication::processEvents();
    }
    QWidget* target() const
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f : grid;
    }
    void type(const QString& text)
    {
        for (QChar ch : text)
            press(target(), ch.unicode(), QString(ch));
    }
};

void BM_Character(benchmark::State& state)
{
    RequestGrid g(int(state.range(0)));
    g.at(150, 6);
    for (auto _ : state) {
        press(g.target(), Qt::Key_3, QStringLiteral("3")); // opens the edit and types
        QApplication::processEvents();
        state.PauseTiming();
        press(g.target(), Qt::Key_Escape);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = g.grid->Rows();
}
BENCHMARK(BM_Character)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_EnterAmountWithTotal(benchmark::State& state)
{
    RequestGrid g(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.at(150, 7);
        g.type(QString::number(200 + (n++ % 50)));
        QApplication::processEvents();
        state.ResumeTiming();
        press(g.target(), Qt::Key_Return, QStringLiteral("\r")); // store, CellChange + total, KeyPress, move, EnterCell
        QApplication::processEvents();
    }
    state.counters["rows"] = g.grid->Rows();
    state.SetLabel(g.gross->text().toStdString());
}
BENCHMARK(BM_EnterAmountWithTotal)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_EnterQuantity(benchmark::State& state)
{
    RequestGrid g(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.at(199, 6);
        g.type(QString::number(1 + (n++ % 9)));
        QApplication::processEvents();
        state.ResumeTiming();
        press(g.target(), Qt::Key_Return, QStringLiteral("\r")); // the amount computed, cursor to Amount
        QApplication::processEvents();
    }
    state.counters["rows"] = g.grid->Rows();
}
BENCHMARK(BM_EnterQuantity)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
