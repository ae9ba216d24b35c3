// Request entry on a large hospital (1,000,000 patients, 200,000 admissions of which 5,000 are
// admitted now, 200,000 out-patient registrations, 2,000,000 charged request lines with their bill
// lines):
//  - the opener's show to the window painted, for "Request Entry" (an admission with precautions)
//    and "OutPatient Request Entry";
//  - a typed code resolved: clsRevenueCode.ValidateRevenue's exact hit among 1,000 revenue codes (with
//    50,000 stock items in the file) and the line's revenue cells written, beside the same look-up
//    as one bare prepared SQLite statement;
//  - one keystroke on a 200-line grid: a character, and Enter in Amount with the total refreshed.
//
// The hospital file is made once and kept: $QUELLORA_BENCH_REQUESTS_DB, or
// <temp>/quellora-bench-requests-<patients>.db. Set QUELLORA_BENCH_PATIENTS to change the size (the
// request lines are twice the patients).
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/components/PatientComponents.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "core/clsRevenueCode.h"
#include "requests/frmRequestEntry.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace modGlobals;

namespace {

using bench::patientCount;

struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = patientCount();
    QString admission, registration;

    Hospital()
    {
        db = bench::keptHospital("requests", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, patients / 5, 0, patients * 2);
            // 1,000 revenue codes and 50,000 stock items.
            qdb::Transaction tx(d);
            for (int i = 0; i < 1000; ++i)
                d.exec("INSERT OR IGNORE INTO BUILD_FILE..tbCoRevenueCode(RevenueID, Revenue, PAActive, LocationID, InvCode, "
                       "WithItems, SearchInventory) VALUES(?, ?, 'Y', ?, 'INV', 'Y', 1)",
                       {QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("REVENUE NUMBER %1").arg(i),
                        i % 2 ? QVariant("21") : QVariant()});
            for (int i = 0; i < 50000; ++i)
                d.exec("INSERT OR IGNORE INTO INVENTORY..tbInvMaster(ItemID, ItemName, ItemType, SellingPriceIn) "
                       "VALUES(?, ?, 'CS', 10)",
                       {QStringLiteral("B%1").arg(i), QStringLiteral("BENCH ITEM %1").arg(i)});
            tx.commit();
        });
        admission = db->scalar("SELECT p.IdNum FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NULL "
                               "ORDER BY p.IdNum LIMIT 1 OFFSET 100")
                        .toString();
        db->exec("INSERT INTO PATIENT_DATA..tbPatientHistory(IDNum, Precautions) VALUES(?, 'FALL PRECAUTION') "
                 "ON CONFLICT(IDNum) DO UPDATE SET Precautions = excluded.Precautions",
                 {admission});
        registration = db->scalar("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL "
                                  "ORDER BY IdNum LIMIT 1 OFFSET 100")
                           .toString();
        gobjPatientSearch.reset(new clsPatientSearch);
        gstrEmployeeCode = "1002";
        glngLogSequence = ActivityTrail::OpenSession(*db, QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
        std::fprintf(stderr, "request lines: %lld; bill lines: %lld; admission %s, registration %s\n",
                     db->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster").toLongLong(),
                     db->scalar("SELECT count(*) FROM BILLING..tbBillTransaction").toLongLong(), qPrintable(admission),
                     qPrintable(registration));
    }
};

Hospital& hospital()
{
    static Hospital h;
    return h;
}

// From the opener's call to the window painted on the screen, then closed.
template<class W>
void BM_Open(benchmark::State& state)
{
    Hospital& h = hospital();
    for (auto _ : state) {
        W* w = qui::instance<W>();
        if constexpr (std::is_same_v<W, frmRequest>)
            w->PatIdNum = h.admission;
        else
            w->IdNumber = h.registration;
        w->Form_Load();
        w->show();
        w->repaint(); // painted now
        state.PauseTiming();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// A typed Dept. code resolved and its line's cells written.
void BM_TypedCode(benchmark::State& state)
{
    hospital();
    qui::EntryGrid grid;
    grid.SetFixedCols(1);
    grid.SetCols(15);
    grid.SetFixedRows(1);
    grid.SetRows(2);
    int i = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("R%1").arg((i++ * 37) % 1000, 3, 10, QLatin1Char('0'));
        if (!gobjRevenueCode->ValidateRevenue(code))
            state.SkipWithError("not found");
        grid.SetCellText(1, 1, gobjRevenueCode->RevenueID());
        grid.SetCellText(1, 3, gobjRevenueCode->Revenue());
        grid.SetCellText(1, 11, gobjRevenueCode->WithItems());
        grid.SetCellText(1, 12, gobjRevenueCode->LocationID());
        grid.SetCellText(1, 14, gobjRevenueCode->InventoryCode());
    }
}

// The same exact look-up as one bare prepared statement.
void BM_TypedCodeBare(benchmark::State& state)
{
    sqlite3* h = hospital().db->handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT RevenueID, Revenue, WithItems, SearchInventory, LocationID, InvCode FROM "
                       "\"BUILD_FILE.tbCoRevenueCode\" WHERE RevenueID = ? AND PAActive = 'Y'",
                       -1, &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        const QByteArray code = QStringLiteral("R%1").arg((i++ * 37) % 1000, 3, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 6; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++rows;
        }
        sqlite3_reset(st);
        if (rows != 1)
            state.SkipWithError("not found");
    }
    sqlite3_finalize(st);
}

// One keystroke in the request window's grid of 200 lines: a character typed into Quantity, or
// Enter in Amount, which stores the text and refreshes the total of the 200 lines.
void BM_Keystroke(benchmark::State& state, bool enter)
{
    Hospital& h = hospital();
    frmRequest* w = qui::instance<frmRequest>();
    w->PatIdNum = h.admission;
    w->Form_Load();
    w->show();
    qui::EntryGrid* g = w->grdInput;
    for (int r = 1; r <= 200; ++r) {
        g->SetCellText(r, 1, "PA");
        g->SetCellText(r, 2, QStringLiteral("X%1").arg(r));
        g->SetCellText(r, 5, "150");
        g->SetCellText(r, 6, "1");
        g->SetCellText(r, 7, "150.00");
    }
    g->UnlockColumn(7);
    g->setFocus();
    QCoreApplication::processEvents();
    qui::MsgScript::reset();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g->SetRow(100);
        g->SetCol(enter ? 7 : 6);
        QCoreApplication::processEvents();
        if (enter) { // an amount of 151 to 159: not below the line's price of 150, which would be refused
            QWidget* to = g; // the first key opens the cell's editor, which takes the others
            for (const QString& key : {QStringLiteral("1"), QStringLiteral("5"), QString::number(1 + i++ % 9)}) {
                QKeyEvent c(QEvent::KeyPress, Qt::Key_0 + key.toInt(), Qt::NoModifier, key);
                QCoreApplication::sendEvent(to, &c);
                if (QApplication::focusWidget())
                    to = QApplication::focusWidget();
            }
        }
        state.ResumeTiming();
        if (enter) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(g, &k);
        } else {
            QKeyEvent c(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
            QCoreApplication::sendEvent(g, &c);
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!enter) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(g, &esc);
        }
        state.ResumeTiming();
    }
    // A box the window showed was answered at once (nothing waits on it), but the figure is not the
    // keystroke's: say so.
    if (!qui::MsgScript::shown().isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("the window said: ") + qui::MsgScript::texts().join(QStringLiteral(" / "))));
    qui::MsgScript::reset();
    state.counters["rows"] = g->Rows() - 1;
    state.counters["total"] = w->mdblGross.toDouble();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    qui::MsgScript::enable(); // a box the window shows is answered at once, never waited on
    hospital();
    auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinTime(0.5); };
    auto us = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond)->MinTime(0.5); };
    ms(benchmark::RegisterBenchmark("open/Request Entry", BM_Open<frmRequest>));
    ms(benchmark::RegisterBenchmark("open/OutPatient Request Entry", BM_Open<frmOutRequest>));
    us(benchmark::RegisterBenchmark("typed code/ValidateRevenue and cells", BM_TypedCode));
    us(benchmark::RegisterBenchmark("typed code/bare SQLite", BM_TypedCodeBare));
    ms(benchmark::RegisterBenchmark("grid 200 lines/a character", [](benchmark::State& s) { BM_Keystroke(s, false); }));
    ms(benchmark::RegisterBenchmark("grid 200 lines/Enter with the total", [](benchmark::State& s) { BM_Keystroke(s, true); }));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qui::resetWindows();
    modGlobals::ReleaseAll();
    return 0;
}
