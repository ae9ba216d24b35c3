#pragma once
#include "hospitaldb/HospitalDb.h"
#include "platform/db/Money.h"

#include <QTemporaryDir>
#include <memory>

// A fresh hospital database file for one test: the schema (and, when asked, the demo hospital),
// copied from a template built once per test program. It becomes the program-wide connection.
class TestDb {
public:
    explicit TestDb(bool demo = false);
    ~TestDb();
    qdb::Database& db() { return *m_db; }
    qdb::Database* operator->() { return m_db.get(); }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<qdb::Database> m_db;
};

// The highest price of the hospital's price lists (the exams' and other revenues' rates, the stock
// items' selling prices): the largest line a save accepts is 9,999 of it.
qdb::Money highestListPrice(qdb::Database& db);
