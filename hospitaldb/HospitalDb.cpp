#include "HospitalDb.h"
#include "DemoDay.h"
#include "platform/db/BusyWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace hdb {

void registerProcedures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const Module& m : modules())
            if (m.registerProcedures)
                m.registerProcedures();
    });
}

// Refuses a file written by a newer program: a part of it at a version this program does not know.
static void refuseNewer(qdb::Database& db, const qdb::RecordSet& stored)
{
    for (int r = 0; r < stored.rowCount(); ++r) {
        const QString name = stored.text(r, 0);
        const int version = int(stored.value(r, 1).toLongLong());
        for (const Module& m : modules()) {
            if (m.name.compare(name, Qt::CaseInsensitive) == 0 && version > int(m.steps.size()))
                throw qdb::DbError(QString(), QStringLiteral("The hospital database cannot be opened: %1 was written by a newer "
                                                             "version of the program (its part \"%2\" is at version %3; this "
                                                             "program knows version %4). The file was left unchanged.")
                                                  .arg(db.path(), name)
                                                  .arg(version)
                                                  .arg(m.steps.size()));
        }
    }
}

// A step of bringing a part of the file up to date failed (the transaction is rolled back): what the
// user is told, in the words of the other refusals of a file.
static QString upgradeFailure(const QString& path, const QString& part, int from, int to)
{
    return QStringLiteral("The hospital database cannot be opened: %1 cannot be brought up to date for this version of "
                          "the program (its part \"%2\" could not be taken from version %3 to version %4). The file was "
                          "left unchanged.")
        .arg(path, part, QString::number(from), QString::number(to));
}

// Whether every part of the schema is installed at this program's version, read without taking the
// write lock (another workstation may hold it for a while). A file written by a newer program is
// refused here already.
static bool schemaIsCurrent(qdb::Database& db)
{
    if (db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'quellora_schema'").toLongLong() == 0)
        return false;
    const qdb::RecordSet stored = db.query("SELECT module, version FROM quellora_schema");
    refuseNewer(db, stored);
    for (const Module& m : modules()) {
        bool current = false;
        for (int r = 0; r < stored.rowCount() && !current; ++r)
            current = m.name.compare(stored.text(r, 0), Qt::CaseInsensitive) == 0 &&
                      int(stored.value(r, 1).toLongLong()) == int(m.steps.size());
        if (!current)
            return false;
    }
    return true;
}

void install(qdb::Database& db, bool demo, bool work)
{
    registerProcedures();
    // An installed, current file is left as it is: no write transaction, so a start never waits on
    // another workstation's save. Only a new file or an older schema is written (and checked again
    // under the write lock, as another workstation may have brought it up to date meanwhile).
    if (schemaIsCurrent(db))
        return;
    qdb::Transaction tx(db);
    db.execScript("CREATE TABLE IF NOT EXISTS quellora_schema(module TEXT PRIMARY KEY COLLATE NOCASE, version INTEGER NOT NULL);"
                  "CREATE TABLE IF NOT EXISTS quellora_meta(key TEXT PRIMARY KEY, value TEXT);");
    const bool fresh = db.query("SELECT 1 FROM quellora_schema").isEmpty();
    if (fresh && demo)
        db.exec("INSERT OR REPLACE INTO quellora_meta(key, value) VALUES('demo', '1')");
    const bool demoFile = db.query("SELECT 1 FROM quellora_meta WHERE key = 'demo' AND value = '1'").rowCount() > 0;
    // A new demo file is the same demo at every hour of the day: made as at the day's end, then its
    // moments of the day brought before now.
    std::optional<DemoDay> demoDay;
    if (fresh && demo)
        demoDay.emplace(db);

    // Refuse a file written by a newer program before changing anything.
    refuseNewer(db, db.query("SELECT module, version FROM quellora_schema"));
    for (const Module& m : modules()) {
        const QVariant v = db.scalar("SELECT version FROM quellora_schema WHERE module = ?", {m.name});
        const int have = v.isNull() ? 0 : int(v.toLongLong());
        for (int s = have; s < int(m.steps.size()); ++s) {
            try {
                m.steps[size_t(s)](db);
            } catch (const qdb::DbError& e) {
                if (e.busy())
                    throw; // told as a start that must wait
                // The user reads what could not be done; the step's statement and its failure stay in
                // the error for the log.
                throw qdb::DbError(e.message(), upgradeFailure(db.path(), m.name, have, int(m.steps.size())), e.code());
            }
        }
        if (have < int(m.steps.size()))
            db.exec("INSERT OR REPLACE INTO quellora_schema(module, version) VALUES(?, ?)", {m.name, qlonglong(m.steps.size())});
        if (have == 0 && demoFile && m.demo)
            m.demo(db);
        if (have == 0 && demoFile && work && m.workDemo)
            m.workDemo(db);
    }
    if (demoDay)
        demoDay->finish();
    tx.commit();
}

// Creates the missing folders of dir, each readable, writable and searchable by its owner only
// (whatever the umask); folders that exist keep their mode.
static void makePrivateFolders(const QString& dir)
{
    QStringList missing;
    QString d = QDir::cleanPath(dir);
    while (!d.isEmpty() && !QFileInfo::exists(d)) {
        missing.prepend(d);
        const QString up = QFileInfo(d).path();
        if (up == d)
            break;
        d = up;
    }
    for (const QString& m : std::as_const(missing)) {
        const QByteArray p = QFile::encodeName(m);
        if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
            throw qdb::DbError(QString(), QStringLiteral("The hospital database cannot be created: the folder %1 cannot be "
                                                         "made (%2).")
                                              .arg(m, QString::fromLocal8Bit(std::strerror(errno))));
        ::chmod(p.constData(), 0700);
    }
}

std::unique_ptr<qdb::Database> open(const QString& path)
{
    const QFileInfo fi(path);
    makePrivateFolders(fi.absolutePath());
    const bool existed = fi.exists() && fi.size() > 0;
    auto db = std::make_unique<qdb::Database>(path);
    // A start that must write (a new file, a schema to add) and finds the database held by another
    // workstation past the wait says so as a start, not as a failed save.
    const qdb::BusyWords words(*db, qdb::startBusyText());
    install(*db, !existed, true);
    return db;
}

void fillWorkDemo(qdb::Database& db)
{
    qdb::Transaction tx(db);
    for (const Module& m : modules())
        if (m.workDemo)
            m.workDemo(db);
    tx.commit();
}

QString defaultPath()
{
    const QString env = qEnvironmentVariable("QUELLORA_DATABASE");
    if (!env.isEmpty())
        return env;
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + "/.local/share";
    return base + "/quellora/hospital.db";
}

} // namespace hdb
