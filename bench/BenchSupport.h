#pragma once
// What the benchmarks on the large generated hospital share: its size, its file (made once and kept),
// the bare prepared statements of the twin each program times beside the program's own code, and the
// query plans of the statements a call sends (printed beside the figures, so a missing index shows).
#include "hospitaldb/HospitalDb.h"
#include "platform/db/Database.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace bench {

// Patients of the large hospital: $QUELLORA_BENCH_PATIENTS, or a million.
inline int patientCount()
{
    const int n = qEnvironmentVariableIntValue("QUELLORA_BENCH_PATIENTS");
    return n > 0 ? n : 1000000;
}

// The large hospital of one bench program, made once and kept: the file $QUELLORA_BENCH_<NAME>_DB,
// or <temp>/quellora-bench-<name>-<patients>.db. When the file is new or holds fewer patients than
// patientCount(), `make` fills it (the time it took is printed); when `make` throws, the half-made file
// is removed (a later run makes it again) and the error goes on. The database is made the current one.
inline std::unique_ptr<qdb::Database> keptHospital(const QString& name, const std::function<void(qdb::Database&)>& make)
{
    QString path = qEnvironmentVariable(qPrintable(QStringLiteral("QUELLORA_BENCH_%1_DB").arg(name.toUpper())));
    if (path.isEmpty())
        path = QDir::temp().filePath(QStringLiteral("quellora-bench-%1-%2.db").arg(name).arg(patientCount()));
    const bool made = QFileInfo::exists(path);
    std::unique_ptr<qdb::Database> db = hdb::open(path);
    qdb::Database::setCurrent(db.get());
    if (!made || db->scalar("SELECT count(*) FROM PATIENT_DATA..tbMaster").toInt() < patientCount()) {
        QElapsedTimer t;
        t.start();
        try {
            make(*db);
        } catch (...) {
            qdb::Database::setCurrent(nullptr);
            db.reset();
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(path + QLatin1String(suffix));
            throw;
        }
        std::fprintf(stderr, "made %s: %d patients in %.1f s\n", qPrintable(path), patientCount(), t.elapsed() / 1000.0);
    }
    return db;
}

// The folder whose Reports/ holds the templates (the file `probe` among them): $QUELLORA_SOURCE_DIR,
// or the bench program's folder or one above it (the build puts Reports/ beside the program); "" when
// none has it.
inline QString programFolder(const QString& probe = QStringLiteral("ChargeSlipNew.rpt"))
{
    QStringList candidates{qEnvironmentVariable("QUELLORA_SOURCE_DIR")};
    QDir d(QCoreApplication::applicationDirPath());
    for (int up = 0; up < 4 && d.cdUp(); ++up)
        candidates << d.path();
    for (const QString& c : candidates)
        if (!c.isEmpty() && QFileInfo::exists(c + QStringLiteral("/Reports/") + probe))
            return c;
    return QString();
}

// The bare twin of a benchmark: its statements prepared once on the program's own connection (as
// persistent statements unless `flags` says otherwise), so both sides write the same file at the same
// durability; finalised at the end.
struct Bare {
    sqlite3* h;
    std::vector<sqlite3_stmt*> st;
    QByteArray error; // the first statement that failed to prepare, with SQLite's words; empty when all did

    Bare(sqlite3* handle, std::initializer_list<const char*> sql, unsigned flags = SQLITE_PREPARE_PERSISTENT) : h(handle)
    {
        for (const char* s : sql) {
            sqlite3_stmt* p = nullptr;
            if (sqlite3_prepare_v3(h, s, -1, flags, &p, nullptr) != SQLITE_OK && error.isEmpty())
                error = QByteArray(sqlite3_errmsg(h)) + ": " + s;
            st.push_back(p);
        }
    }
    ~Bare()
    {
        for (sqlite3_stmt* s : st)
            sqlite3_finalize(s);
    }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    bool ok() const { return error.isEmpty(); }
    sqlite3_stmt* operator[](int i) const { return st[size_t(i)]; }
    void text(int i, int col, const QString& v)
    {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st[size_t(i)], col, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    void num(int i, int col, double v) { sqlite3_bind_double(st[size_t(i)], col, v); }
    // Steps statement i to its end and resets it; nothing of its rows is read.
    void run(int i)
    {
        sqlite3_stmt* s = st[size_t(i)];
        while (sqlite3_step(s) == SQLITE_ROW) {}
        sqlite3_reset(s);
    }
    // As run(i); the first column of the first row as text ("" for none).
    QString first(int i)
    {
        sqlite3_stmt* s = st[size_t(i)];
        QString value;
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        while (sqlite3_step(s) == SQLITE_ROW) {}
        sqlite3_reset(s);
        return value;
    }
    // As run(i); the first column of the first row as a number (0 for none).
    qint64 firstNumber(int i)
    {
        sqlite3_stmt* s = st[size_t(i)];
        qint64 value = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int64(s, 0);
        while (sqlite3_step(s) == SQLITE_ROW) {}
        sqlite3_reset(s);
        return value;
    }
};

// Steps a prepared read to its end, the first `columns` columns of every row read as text, and resets
// it: the rows.
inline int readAll(sqlite3_stmt* st, int columns)
{
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    sqlite3_reset(st);
    return rows;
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
