#pragma once
// What the benchmarks on the large generated hospital share: its size, and the query plans of the
// statements a call sends (printed beside the figures, so a missing index shows).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace bench {

// Patients of the large hospital: $QUELLORA_BENCH_PATIENTS, or a million.
inline int patientCount()
{
    const int n = qEnvironmentVariableIntValue("QUELLORA_BENCH_PATIENTS");
    return n > 0 ? n : 1000000;
}

// The statements `call` sends on the connection h, caught through SQLite's trace.
inline QStringList statementsOf(sqlite3* h, const std::function<void()>& call)
{
    static QStringList sent;
    sent.clear();
    sqlite3_trace_v2(
        h, SQLITE_TRACE_STMT,
        [](unsigned, void*, void* p, void*) {
            sent << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
            return 0;
        },
        nullptr);
    call();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    return sent;
}

// Prints the plan of every SELECT that `call` sends (the session trail's statements left out).
inline void printPlan(sqlite3* h, const QString& title, const std::function<void()>& call)
{
    const QStringList sent = statementsOf(h, call);
    std::fprintf(stderr, "\n== %s\n", qPrintable(title));
    for (const QString& sql : sent) {
        if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || sql.contains(QLatin1String("tbQEL_")))
            continue;
        sqlite3_stmt* st = nullptr;
        const QByteArray q = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
        if (sqlite3_prepare_v2(h, q.constData(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "  (no plan: %s)\n", sqlite3_errmsg(h));
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            std::fprintf(stderr, "  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
    }
}

} // namespace bench
