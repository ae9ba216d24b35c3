#pragma once
#include "Database.h"

namespace qdb {

// What a start is told when it must write (a new file, a schema to add, its session row) and the
// database stays busy past the wait: "The hospital database is busy (another workstation is saving
// to it). The program cannot start until it is free; please try again in a moment."
QString startBusyText();

// While it lives, a statement on `db` waits at most `ms` for another connection's lock (0: not at
// all) before it is refused as busy; the wait before it comes back when it ends. For work that must
// never hold a window and can be done later instead.
class BusyWait {
public:
    BusyWait(Database& db, int ms) : m_db(db), m_saved(db.busyTimeout()) { db.setBusyTimeout(ms); }
    ~BusyWait() { m_db.setBusyTimeout(m_saved); }
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

private:
    Database& m_db;
    int m_saved;
};

} // namespace qdb
