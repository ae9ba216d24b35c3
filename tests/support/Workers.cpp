/*
 * Reports on worker processes that share one database file. A BusyRetries counts the busy refusals
 * it retried and writes its tally line to standard error when it is destroyed. awaitWorker waits
 * for one process and gathers its end state and output into a WorkerEnd. busyTallies then picks
 * those tally lines out of every worker's output for the parent test's log, and story turns a
 * failed WorkerEnd into a message.
 */
#include "Workers.h"

#include <QProcess>
#include <QStringList>
#include <cstdio>

namespace testsupport {

BusyRetries::~BusyRetries()
{
    std::fprintf(stderr, "%s\n", qPrintable(tally()));
    // Flushed at once so the tally reaches the parent's pipe even if the process ends right after.
    std::fflush(stderr);
}

QString BusyRetries::tally() const
{
    return QStringLiteral("busy refusals retried: %1 (at most %2 in a row)").arg(m_retried).arg(m_mostInARow);
}

void BusyRetries::note(int tries)
{
    // `tries` is how many tries of the current action were refused so far, so the largest value
    // seen is the longest run of refusals.
    ++m_retried;
    if (tries > m_mostInARow)
        m_mostInARow = tries;
}

QString WorkerEnd::story() const
{
    QString how;
    if (!finished)
        how = QStringLiteral("did not end in time (killed)");
    else if (crashed)
        how = QStringLiteral("crashed");
    else
        how = QStringLiteral("ended with exit code %1").arg(exitCode);
    // When the worker wrote to standard error, all of it is kept and only the last 2,000 bytes of
    // standard output follow; the whole text is then cut to its last 8,000 characters.
    const QString wrote = QString::fromLocal8Bit(err.isEmpty() ? out : err + "\n" + out.right(2000));
    return QStringLiteral("worker %1 %2; it wrote:\n%3").arg(name, how, wrote.right(8000));
}

WorkerEnd awaitWorker(QProcess& p, const QString& name, int timeoutMs)
{
    WorkerEnd w;
    w.name = name;
    w.finished = p.waitForFinished(timeoutMs);
    if (!w.finished) {
        // After the kill it waits up to 10 seconds more, so the exit status and the output can
        // still be read.
        p.kill();
        p.waitForFinished(10000);
    }
    w.crashed = p.exitStatus() == QProcess::CrashExit;
    w.exitCode = p.exitCode();
    w.out = p.readAllStandardOutput(); // everything, when the channels are merged
    // With merged channels everything was already read from standard output, and err stays empty.
    if (p.processChannelMode() != QProcess::MergedChannels)
        w.err = p.readAllStandardError();
    return w;
}

QString busyTallies(const QList<WorkerEnd>& workers)
{
    QStringList lines;
    for (const WorkerEnd& w : workers) {
        // Both streams are searched, since the tally goes to standard error but lands in `out`
        // when the channels are merged.
        for (const QByteArray& stream : {w.err, w.out}) {
            for (const QByteArray& l : stream.split('\n')) {
                if (l.trimmed().startsWith("busy refusals retried:"))
                    lines << w.name + QLatin1String(": ") + QString::fromLatin1(l.trimmed());
            }
        }
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace testsupport
