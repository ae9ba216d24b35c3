/*
 * Makes a demo file come out the same at whatever hour it is built. DemoDay pins the database
 * clock at the day's last second while the generators run. finish() then gives the clock back and
 * rewrites the file's moments of that day through demoMoment(). The rewrite runs in moveTheDay():
 * it lifts the triggers off, registers demo_moment() over movedText(), runs one UPDATE per column
 * of every table through Raw, and then puts the triggers back.
 */
#include "hospitaldb/DemoDay.h"
#include "platform/db/DateText.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace hdb {

QDateTime demoDayEnd(const QDateTime& now) { return QDateTime(now.date(), QTime(23, 59, 59)); }

QDateTime demoMoment(const QDateTime& made, const QDateTime& now)
{
    const QDateTime start(now.date(), QTime(0, 0));
    const QDateTime end = demoDayEnd(now);
    if (!made.isValid() || made < start)
        return made;
    // end.secsTo(now) is zero or negative, so a moment after the day shifts back by exactly as
    // much as the day's end was pulled to now.
    if (made > end)
        return made.addSecs(end.secsTo(now));
    const qint64 day = start.secsTo(end);
    const qint64 past = qBound<qint64>(0, start.secsTo(now), day);
    // Scales the moment's offset into the day by past/day. Example with now at 12:00: past is
    // 43200, so a moment made at 18:00 (64800 s) becomes 64800*43200/86399 = 32400 s, 09:00, and
    // 23:59:59 becomes 12:00. The integer division truncates, so order is kept but close moments
    // may meet.
    return start.addSecs(start.secsTo(made) * past / day);
}

namespace {

QString quoted(const QString& name)
{
    // Quotes an SQL identifier by doubling any double quote inside it, so a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A text with its moments moved: a stock card's stamp, or the database's moment texts wherever
// they stand in it (a whole value, or a result kept as text).
QString movedText(const QString& text, const QDateTime& now)
{
    // The stock pattern is anchored, so only a value that is a stock stamp and nothing else is
    // moved this way.
    static const QRegularExpression stock(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4}) (\\d{2}):(\\d{2})$"));
    if (const QRegularExpressionMatch m = stock.match(text); m.hasMatch()) {
        const QDateTime t(QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()),
                          QTime(m.captured(4).toInt(), m.captured(5).toInt()));
        // An impossible date such as month 13 gives an invalid QDateTime, and the text is kept as
        // it was.
        return t.isValid() ? qdt::stockStamp(demoMoment(t, now)) : text;
    }
    static const QRegularExpression moment(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})"));
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = moment.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QDateTime t(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                          QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()));
        out += text.mid(from, m.capturedStart() - from);
        out += t.isValid() ? qdt::storage(demoMoment(t, now)) : m.captured();
        from = m.capturedEnd();
    }
    // from stays 0 only when nothing matched, because a match always ends past position 0; in that
    // case the text itself is returned, not the empty out.
    return from == 0 ? text : out + text.mid(from);
}

// demo_moment(text): movedText() as an SQL function; its user data is the moment the demo is made at.
void fnDemoMoment(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // NULL and numbers are handed back as they came, so the UPDATE leaves them unchanged.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    // The user data points at the QDateTime on moveTheDay()'s frame, which outlives every call.
    const QDateTime& now = *static_cast<const QDateTime*>(sqlite3_user_data(ctx));
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString text = QString::fromUtf8(utf8, sqlite3_value_bytes(argv[0]));
    const QByteArray moved = movedText(text, now).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since moved is freed on return.
    sqlite3_result_text(ctx, moved.constData(), int(moved.size()), SQLITE_TRANSIENT);
}

// Statements run on the connection as they are written (the names already the stored ones).
class Raw {
public:
    explicit Raw(qdb::Database& db) : m_db(db) {}

    void exec(const QString& sql)
    {
        char* message = nullptr;
        const int rc = sqlite3_exec(m_db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
            sqlite3_free(message);
            throw m_db.errorOf(sql, rc, text);
        }
    }

    // The rows of a query, each column as text.
    QList<QStringList> rows(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(m_db.handle(), sql.toUtf8().constData(), -1, &st, nullptr);
        if (rc != SQLITE_OK)
            throw m_db.errorOf(sql, rc, QString::fromUtf8(sqlite3_errmsg(m_db.handle())));
        QList<QStringList> out;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out << row;
        }
        // The statement is finalized before the result code is checked, so an error leaves no open
        // statement behind.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw m_db.errorOf(sql, rc, QString::fromUtf8(sqlite3_errmsg(m_db.handle())));
        return out;
    }

private:
    qdb::Database& m_db;
};

// Every moment of `now`'s day in the file moved to demoMoment(). The triggers that keep the look-up
// tables are taken out while it runs (every table is moved on its own, the look-up tables too) and
// put back as they were.
void moveTheDay(qdb::Database& db, const QDateTime& now)
{
    Raw raw(db);
    // Dropping the triggers keeps the per-table UPDATEs from firing them. Their texts are read
    // first, in rowid order, so they can be recreated afterwards.
    const QList<QStringList> triggers =
        raw.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND sql IS NOT NULL ORDER BY rowid"));
    for (const QStringList& t : triggers)
        raw.exec(QStringLiteral("DROP TRIGGER ") + quoted(t[0]));

    QDateTime context = now;
    sqlite3_create_function_v2(db.handle(), "demo_moment", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &context, fnDemoMoment, nullptr,
                               nullptr, nullptr);
    // Drop is declared after context, so it unregisters demo_moment before context dies, even when
    // a statement throws.
    struct Drop {
        sqlite3* h;
        ~Drop() { sqlite3_create_function_v2(h, "demo_moment", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr); }
    } drop{db.handle()};

    const QString day = qdt::storage(now.date());
    const QString stockDay = qdt::usDate(now.date()) + QLatin1Char(' ');
    const QList<QStringList> tables =
        raw.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
    for (const QStringList& t : tables) {
        const QString table = quoted(t[0]);
        for (const QStringList& column :
             raw.rows(QStringLiteral("SELECT name FROM pragma_table_info(%1)")
                          .arg(QLatin1Char('\'') + QString(t[0]).replace(QLatin1Char('\''), QLatin1String("''")) +
                               QLatin1Char('\'')))) {
            const QString c = quoted(column[0]);
            // Only texts that contain today's storage date, or that begin with today's stock date
            // and a blank, reach demo_moment. Every other value is left alone.
            raw.exec(QStringLiteral("UPDATE %1 SET %2 = demo_moment(%2) WHERE typeof(%2) = 'text' AND "
                                    "(instr(%2, '%3') > 0 OR substr(%2, 1, %4) = '%5')")
                         .arg(table, c, day)
                         .arg(stockDay.size())
                         .arg(stockDay));
        }
    }
    for (const QStringList& t : triggers)
        raw.exec(t[1]);
}

} // namespace

DemoDay::DemoDay(qdb::Database& db) : m_db(db), m_now(db.now()), m_clock(db.clock())
{
    const QDateTime end = demoDayEnd(m_now);
    // From here on, db.now() returns the day's last second. m_now was read through the old clock
    // before this point.
    m_db.setClock([end] { return end; });
}

DemoDay::~DemoDay()
{
    // A DemoDay dropped without finish(), as when an exception unwinds, gives the clock back here.
    if (!m_finished)
        m_db.setClock(m_clock);
}

void DemoDay::finish()
{
    // The flag is set and the clock restored before the rewrite, so the clock is already back if
    // moveTheDay() throws.
    m_finished = true;
    m_db.setClock(m_clock);
    moveTheDay(m_db, m_now);
}

} // namespace hdb
