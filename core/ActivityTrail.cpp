#include "core/ActivityTrail.h"

#include "core/modGlobals.h"
#include "platform/db/BusyWait.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <deque>

namespace ActivityTrail {

namespace {

const char* const kAppend = "Clinical_Area..sp_QEL_UpdateLogRemarks";

// How often the kept texts are tried again while the database stays busy.
constexpr int kRetryMs = 250;

// A text the database did not take when it was made.
struct Line {
    QString employee;
    QString text;
    qlonglong session = 0;
    QString made; // server time it was made, as stored ("yyyy-MM-dd HH:mm:ss")
};

void warnLost(const Line& l, const QString& why)
{
    qWarning("activity trail: \"%s\" was not recorded: %s", qPrintable(l.text), qPrintable(why));
}

// The texts waiting for the database, oldest first, all of one database file.
struct Waiting {
    QString path; // the database file they belong to
    std::deque<Line> lines;
    QStringList takenFiles; // files of earlier runs whose texts are in `lines`
    QPointer<QTimer> timer;

    void startTimer()
    {
        if (!timer && QCoreApplication::instance()) {
            timer = new QTimer(QCoreApplication::instance());
            timer->setInterval(kRetryMs);
            QObject::connect(timer, &QTimer::timeout, timer, [] { WriteKept(); });
        }
        if (timer && !timer->isActive())
            timer->start();
    }

    // Everything kept has gone to the database (or to a file): the taken files are done with.
    void settled()
    {
        if (timer)
            timer->stop();
        for (const QString& f : std::as_const(takenFiles))
            QFile::remove(f);
        takenFiles.clear();
    }

    // Writes the kept texts in one transaction, each in a savepoint of its own: a text that fails
    // otherwise than busy is lost alone (as when written at once); busy leaves every text kept.
    void write(qdb::Database& db)
    {
        if (lines.empty()) {
            settled();
            return;
        }
        if (db.inTransaction() || db.path() != path)
            return;
        const size_t n = lines.size();
        try {
            const qdb::BusyWait noWait(db, 0);
            qdb::Transaction tx(db);
            QList<std::pair<Line, QString>> lost;
            for (size_t i = 0; i < n; ++i) {
                const Line& l = lines[i];
                try {
                    qdb::Transaction one(db);
                    db.call(kAppend, {l.employee, l.text, l.session, l.made});
                    one.commit();
                } catch (const qdb::DbError& e) {
                    if (e.busy())
                        throw;
                    lost.append({l, e.message()});
                }
            }
            tx.commit();
            for (const auto& [l, why] : std::as_const(lost))
                warnLost(l, why);
            lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(n));
        } catch (const std::exception&) {
            // Busy, or the commit failed: all of them stay kept, in order, for the next try.
        }
        if (lines.empty())
            settled();
    }

    // Writes the kept texts to a new file beside the database file; true when they are there.
    bool toFile() const
    {
        const QFileInfo db(path);
        const QString stem = db.absoluteDir().filePath(db.fileName());
        const QString unique = QStringLiteral("%1-%2")
                                   .arg(QDateTime::currentMSecsSinceEpoch(), 16, 10, QLatin1Char('0'))
                                   .arg(QCoreApplication::applicationPid());
        QJsonArray items;
        for (const Line& l : lines)
            items.append(QJsonObject{{"employee", l.employee}, {"text", l.text}, {"session", l.session}, {"made", l.made}});
        const QByteArray data = QJsonDocument(QJsonObject{{"lines", items}}).toJson(QJsonDocument::Compact);
        // Written under another name first, so that a start never reads half a file.
        const QString partial = stem + ".partial-trail-" + unique;
        QFile f(partial);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const bool written = f.write(data) == data.size() && f.flush();
        f.close();
        if (!written || !QFile::rename(partial, stem + ".kept-trail-" + unique)) {
            QFile::remove(partial);
            return false;
        }
        return true;
    }

    // The texts of another database file: kept for it in a file, and this one starts empty.
    void switchTo(const QString& newPath)
    {
        if (newPath == path)
            return;
        if (!lines.empty())
            KeepUntilNextStart(nullptr);
        path = newPath;
    }
};

Waiting& kept()
{
    static Waiting k;
    return k;
}

} // namespace

qlonglong OpenSession(qdb::Database& db, const QVariant& expected, const QString& employeeCode, const QString& remarks,
                      const QString& loginTime)
{
    const QString number = expected.isNull() ? QString("") : expected.toString();
    const qdb::RecordSet rs = db.call("Clinical_Area..SP_QEL_UserLogin", {number, employeeCode, remarks, loginTime, QString("")});
    return rs.isEmpty() ? 0 : rs.value(0, 0).toLongLong();
}

void CloseSession(qdb::Database& db, const QString& employeeCode, qlonglong session)
{
    db.call("Clinical_Area..SP_QEL_UserLogin_Update", {employeeCode, session});
}

void Append(qdb::Database* db, const QString& employeeCode, const QString& text, qlonglong session) noexcept
{
    if (!db || session <= 0 || text.isEmpty())
        return;
    try {
        Waiting& k = kept();
        k.switchTo(db->path());
        Line line{employeeCode, text, session, qdt::storage(db->now())};
        if (k.lines.empty()) {
            try {
                // At once or not now: a window never waits on another workstation's save for it.
                const qdb::BusyWait noWait(*db, 0);
                qdb::Transaction tx(*db);
                db->call(kAppend, {employeeCode, text, session});
                tx.commit();
                return;
            } catch (const qdb::DbError& e) {
                if (!e.busy())
                    throw;
            }
        }
        // Busy, or older texts are still waiting: this one waits behind them.
        k.lines.push_back(std::move(line));
        k.startTimer();
        k.write(*db);
    } catch (const std::exception& e) {
        qWarning("activity trail: \"%s\" was not recorded: %s", qPrintable(text), e.what());
    } catch (...) {
        qWarning("activity trail: \"%s\" was not recorded", qPrintable(text));
    }
}

QStringList Kept()
{
    QStringList texts;
    for (const Line& l : kept().lines)
        texts << l.text;
    return texts;
}

void WriteKept() noexcept
{
    try {
        if (qdb::Database* db = qdb::Database::current())
            kept().write(*db);
    } catch (...) {
    }
}

void KeepUntilNextStart(qdb::Database* db) noexcept
{
    Waiting& k = kept();
    try {
        if (db)
            k.write(*db);
        if (!k.lines.empty()) {
            if (k.toFile()) {
                qWarning("activity trail: %d text(s) kept beside %s until the next start (the database was busy)",
                         int(k.lines.size()), qPrintable(k.path));
            } else {
                for (const Line& l : k.lines)
                    warnLost(l, QStringLiteral("the database was busy and no file could be written beside %1").arg(k.path));
                k.takenFiles.clear(); // their texts are still in those files
            }
        }
    } catch (...) {
    }
    k.lines.clear();
    k.settled();
}

void TakeKeptFromEarlierRuns(qdb::Database& db) noexcept
{
    try {
        Waiting& k = kept();
        k.switchTo(db.path());
        const QFileInfo fi(db.path());
        const QDir dir = fi.absoluteDir();
        std::deque<Line> earlier;
        const QStringList names = dir.entryList({fi.fileName() + ".kept-trail-*"}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            // The rename takes the file for this start alone.
            const QString taken = dir.filePath(QString(name).replace(".kept-trail-", ".taken-trail-") + "-" +
                                               QString::number(QCoreApplication::applicationPid()));
            if (!QFile::rename(dir.filePath(name), taken))
                continue;
            QFile f(taken);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QJsonArray items = QJsonDocument::fromJson(f.readAll()).object().value("lines").toArray();
            for (const QJsonValue& v : items) {
                const QJsonObject o = v.toObject();
                earlier.push_back(Line{o.value("employee").toString(), o.value("text").toString(),
                                       qlonglong(o.value("session").toDouble()), o.value("made").toString()});
            }
            k.takenFiles << taken;
        }
        if (k.takenFiles.isEmpty())
            return;
        k.lines.insert(k.lines.begin(), earlier.begin(), earlier.end());
        k.startTimer();
        k.write(db);
    } catch (...) {
    }
}

} // namespace ActivityTrail

void ActivityTrail::Write(const QString& employeeCode, const QString& text) noexcept
{
    Append(qdb::Database::current(), employeeCode, text, modGlobals::glngLogSequence);
}
