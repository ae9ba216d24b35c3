#pragma once
#include "platform/db/Database.h"

#include <QDateTime>
#include <functional>

// The demo hospital is made the same at every hour of the day it is made on. Its generators draw
// their random numbers and make their choices as at the day's last second, so the same numbers
// come out in the same order whatever the clock says; afterwards each moment of that day is brought
// into the part of the day that has passed. Only dates and times move with the day and the hour:
// the patients, stays, charges, results and requests, and their numbers and statuses, stay.
namespace hdb {

// The moment the demo of `now`'s day is made as at: the last second of that day.
QDateTime demoDayEnd(const QDateTime& now);

// Where a moment made as at demoDayEnd(now) stands when the demo is made at `now`. A moment before
// that day stays; a moment of the day keeps its place in the day's order, spread over the part of
// the day up to `now` (the day's 00:00 stays, its last second becomes `now`); a moment after the
// day moves back by as much as the day's end moved.
QDateTime demoMoment(const QDateTime& made, const QDateTime& now);

// The demo of a new file. While it lives, the server clock of `db` stands at demoDayEnd() of the
// moment it was made. finish() gives the clock back and moves every moment of the day in the file,
// in every table, to demoMoment(): the database's own moment texts ("yyyy-MM-dd HH:mm:ss", also
// inside longer texts) and the stock card's ("MM/dd/yyyy HH:mm"). Only for a file that holds
// nothing but what was written while it lived.
class DemoDay {
public:
    explicit DemoDay(qdb::Database& db);
    ~DemoDay();
    DemoDay(const DemoDay&) = delete;
    DemoDay& operator=(const DemoDay&) = delete;

    QDateTime now() const { return m_now; }
    void finish();

private:
    qdb::Database& m_db;
    const QDateTime m_now;
    std::function<QDateTime()> m_clock;
    bool m_finished = false;
};

} // namespace hdb
