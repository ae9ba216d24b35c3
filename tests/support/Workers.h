#pragma once
#include "platform/db/DbError.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QProcess;

// Tests that run several processes on one database file (several workstations at once).
namespace testsupport {

// A worker's retries of busy refusals. A workstation whose action is refused because the database
// stayed busy past the wait (another one held it) tries again, as its user would; the retries are
// bounded (`limit` tries of one action), counted, and told on standard error when the worker ends:
// "busy refusals retried: 3 (at most 1 in a row)". Past the limit the refusal is thrown on.
class BusyRetries {
public:
    explicit BusyRetries(int limit = 20) : m_limit(limit) {}
    ~BusyRetries();
    BusyRetries(const BusyRetries&) = delete;
    BusyRetries& operator=(const BusyRetries&) = delete;

    // Runs attempt until it ends without a busy refusal (a qdb::DbError whose busy() is true).
    template<class F>
    decltype(auto) run(F&& attempt)
    {
        for (int tries = 1;; ++tries) {
            try {
                return attempt();
            } catch (const qdb::DbError& e) {
                if (!e.busy() || tries >= m_limit)
                    throw;
                note(tries);
            }
        }
    }

    // Runs attempt until refusedBusy(result) is false (an action that answers a refusal instead of
    // throwing it); past the limit the last result is returned.
    template<class F, class P>
    auto runWhile(F&& attempt, P&& refusedBusy)
    {
        for (int tries = 1;; ++tries) {
            auto result = attempt();
            if (!refusedBusy(result) || tries >= m_limit)
                return result;
            note(tries);
        }
    }

    int retried() const { return m_retried; }
    QString tally() const;

private:
    void note(int tries);
    int m_limit;
    int m_retried = 0;
    int m_mostInARow = 0;
};

// A worker process waited for: what it wrote and how it ended.
struct WorkerEnd {
    QString name;
    bool finished = false; // false: it did not end in time and was killed
    bool crashed = false;
    int exitCode = 0;
    QByteArray out; // standard output (everything, when the channels were merged)
    QByteArray err; // standard error

    bool ok() const { return finished && !crashed && exitCode == 0; }
    // For a failure message: how it ended and everything it wrote, so a worker's own error is shown.
    QString story() const;
};

// Waits for the worker (killing it after timeoutMs) and reads what it wrote.
WorkerEnd awaitWorker(QProcess& p, const QString& name, int timeoutMs = 300000);

// The busy tallies the workers wrote (their "busy refusals retried" lines), one line for the log.
QString busyTallies(const QList<WorkerEnd>& workers);

} // namespace testsupport
