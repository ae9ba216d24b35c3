/*
 * Installs each kind of template database once per process and gives each TestDb its own copy as
 * the current database. It also finds the highest list price across the exam, other-revenue and
 * inventory tables.
 */
#include "TestDb.h"

#include <QFile>

static QString templateFile(bool demo)
{
    // Static, so slot 0 (schema only) and slot 1 (demo) are each installed at most once.
    static QTemporaryDir dir;
    static QString paths[2];
    QString& p = paths[demo ? 1 : 0];
    if (p.isEmpty()) {
        p = dir.path() + (demo ? "/demo.db" : "/schema.db");
        {
            qdb::Database db(p);
            hdb::install(db, demo);
            // Moves the write-ahead log into the main file so that the copy holds all installed
            // data.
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
    // Clears the current database only while it is still this one.
    if (qdb::Database::current() == m_db.get())
        qdb::Database::setCurrent(nullptr);
}

qdb::Money highestListPrice(qdb::Database& db)
{
    const QString rates = "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, Outpatient";
    const QVariant highest = db.scalar(
        "SELECT max(p) FROM (SELECT max(" + rates +
        ", coalesce(HMORateA, 0), coalesce(HMORateB, 0), coalesce(HMORateC, 0), coalesce(HMORateD, 0), "
        "coalesce(HMORateE, 0), coalesce(HMORateF, 0), coalesce(HMORateG, 0), coalesce(HMORateH, 0), coalesce(HMORateI, 0), "
        "coalesce(HMOICURate, 0), coalesce(IcuRate, 0)) AS p FROM BUILD_FILE..tbCoQelExam "
        "UNION ALL SELECT max(" +
        rates +
        ") FROM BUILD_FILE..tbCoOtherRevenue "
        "UNION ALL SELECT max(SellingPriceIn, SellingPriceOut) FROM INVENTORY..tbInvMaster)");
    return qdb::Money::fromValue(highest).value_or(qdb::Money());
}
