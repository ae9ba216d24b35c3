#include "HospitalDb.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace hdb {

void registerProcedures() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const Module& m : modules())
            if (m.registerProcedures) m.registerProcedures();
    });
}

void install(qdb::Database& db, bool demo) {
    registerProcedures();
    qdb::Transaction tx(db);
    db.execScript("CREATE TABLE IF NOT EXISTS quellora_schema(module TEXT PRIMARY KEY COLLATE NOCASE, version INTEGER NOT NULL);"
                  "CREATE TABLE IF NOT EXISTS quellora_meta(key TEXT PRIMARY KEY, value TEXT);");
    const bool fresh = db.query("SELECT 1 FROM quellora_schema").isEmpty();
    if (fresh && demo) db.exec("INSERT OR REPLACE INTO quellora_meta(key, value) VALUES('demo', '1')");
    const bool demoFile = db.query("SELECT 1 FROM quellora_meta WHERE key = 'demo' AND value = '1'").rowCount() > 0;

    // Refuse a file written by a newer program before changing anything.
    const qdb::RecordSet stored = db.query("SELECT module, version FROM quellora_schema");
    for (int r = 0; r < stored.rowCount(); ++r) {
        const QString name = stored.text(r, 0);
        const int version = int(stored.value(r, 1).toLongLong());
        for (const Module& m : modules()) {
            if (m.name.compare(name, Qt::CaseInsensitive) == 0 && version > int(m.steps.size()))
                throw qdb::DbError(db.path(), QStringLiteral("the database file was written by a newer version of the program "
                                                             "(part \"%1\" is at version %2, this program knows %3); "
                                                             "it was left unchanged").arg(name).arg(version).arg(m.steps.size()));
        }
    }
    for (const Module& m : modules()) {
        const QVariant v = db.scalar("SELECT version FROM quellora_schema WHERE module = ?", {m.name});
        const int have = v.isNull() ? 0 : int(v.toLongLong());
        for (int s = have; s < int(m.steps.size()); ++s) m.steps[size_t(s)](db);
        if (have < int(m.steps.size()))
            db.exec("INSERT OR REPLACE INTO quellora_schema(module, version) VALUES(?, ?)", {m.name, qlonglong(m.steps.size())});
        if (have == 0 && demoFile && m.demo) m.demo(db);
    }
    tx.commit();
}

std::unique_ptr<qdb::Database> open(const QString& path) {
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    const bool existed = fi.exists() && fi.size() > 0;
    auto db = std::make_unique<qdb::Database>(path);
    install(*db, !existed);
    return db;
}

QString defaultPath() {
    const QString env = qEnvironmentVariable("QUELLORA_DATABASE");
    if (!env.isEmpty()) return env;
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
    return base + "/quellora/hospital.db";
}

} // namespace hdb
