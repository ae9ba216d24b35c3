#include "TestDb.h"

#include <QFile>

static QString templateFile(bool demo)
{
    static QTemporaryDir dir;
    static QString paths[2];
    QString& p = paths[demo ? 1 : 0];
    if (p.isEmpty()) {
        p = dir.path() + (demo ? "/demo.db" : "/schema.db");
        {
            qdb::Database db(p);
            hdb::install(db, demo);
            db.execScript("PRAGMA wal_checkpoint(TRUNCATE)");
        }
    }
    return p;
}

TestDb::TestDb(bool demo)
{
    m_path = m_dir.path() + "/hospital.db";
    QFile::copy(templateFile(demo), m_path);
    QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    hdb::registerProcedures();
    m_db = std::make_unique<qdb::Database>(m_path);
    qdb::Database::setCurrent(m_db.get());
}

TestDb::~TestDb()
{
    if (qdb::Database::current() == m_db.get())
        qdb::Database::setCurrent(nullptr);
}
