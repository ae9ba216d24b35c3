#include "hospitaldb/core/Core.h"
#include "platform/db/DateText.h"

#include <sqlite3.h>

namespace hdb {

namespace {

using qdb::Database;
using qdb::RecordSet;

// A date the viewer sends as "mm/dd/yyyy" (other date texts of the program too); refused when it
// names no day.
QDate dayOf(const QString& text, const QString& proc, const char* which)
{
    const QDate d = qdt::parseDate(text);
    if (!d.isValid())
        throw qdb::DbError(proc, QStringLiteral("the %1 date '%2' is not a date (mm/dd/yyyy)").arg(QLatin1String(which), text));
    return d;
}

QString cellText(sqlite3_stmt* st, int col)
{
    const auto* t = reinterpret_cast<const char16_t*>(sqlite3_column_text16(st, col));
    return t ? QString::fromUtf16(t, sqlite3_column_bytes16(st, col) / 2) : QString("");
}

// A moment as stored ("yyyy-MM-dd HH:mm:ss"), read by position: a month of sessions is read at once.
// Any other text is read the slow way.
struct Moment {
    QDate date;
    int secs = -1; // seconds of the day; -1: no moment
    bool valid() const { return secs >= 0; }
};

Moment momentOf(const QString& s)
{
    auto num = [&s](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) {
            const char16_t c = s.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    if (s.size() == 19 && s.at(4) == u'-' && s.at(7) == u'-' && s.at(10) == u' ') {
        const QDate d(num(0, 4), num(5, 2), num(8, 2));
        const int h = num(11, 2), m = num(14, 2), sec = num(17, 2);
        if (d.isValid() && h >= 0 && h < 24 && m >= 0 && sec >= 0)
            return {d, h * 3600 + m * 60 + sec};
    }
    const QDateTime t = qdt::parse(s);
    return t.isValid() ? Moment{t.date(), t.time().msecsSinceStartOfDay() / 1000} : Moment{};
}

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

// "mm/dd/yyyy" and "hh:mm:ss AM" of a moment ("" for none).
QString dayText(const Moment& t)
{
    return t.valid() ? two(t.date.month()) + u'/' + two(t.date.day()) + u'/' + QString::number(t.date.year()) : QString("");
}
QString timeText(const Moment& t)
{
    if (!t.valid())
        return QString("");
    const int h = t.secs / 3600, h12 = h % 12 == 0 ? 12 : h % 12;
    return two(h12) + u':' + two(t.secs / 60 % 60) + u':' + two(t.secs % 60) +
           (h < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

// Hours and minutes between login and logout, "h:mm" ("" while the session is open).
QString duration(const Moment& in, const Moment& out)
{
    if (!in.valid() || !out.valid())
        return QString("");
    const qint64 secs = in.date.daysTo(out.date) * 86400 + out.secs - in.secs;
    if (secs < 0)
        return QString("");
    const qint64 minutes = secs / 60;
    return QString::number(minutes / 60) + u':' + two(int(minutes % 60));
}

const QStringList kViewerColumns = {"LogNo",  "EmployeeName", "UserID",     "LoginDate",  "LoginTime", "Position",
                                    "Status", "LogoutDate",   "LogoutTime", "Activities", "Hours",     "Department"};

// The viewer's sessions: (start date, end date, user ID) -> the twelve columns above, the sessions
// logged in from the start date to the end of the end date, of one user when a user ID is given
// (surrounding blanks ignored), in login order. Read straight from the statement: a month holds
// thousands of sessions.
RecordSet loadPulmoUserLogs(Database& db, const QStringList& a)
{
    const QString proc = QStringLiteral("Clinical_Area..sp_Load_Pulmo_UserLogs");
    const QDate from = dayOf(arg(a, 0), proc, "start");
    const QDate to = dayOf(arg(a, 1), proc, "end");
    const QString user = arg(a, 2).trimmed();
    const QString lower = qdt::storage(from), upper = qdt::storage(to.addDays(1));
    QString sql = QStringLiteral(
        "SELECT l.logsequence, coalesce(p.LastName || ', ' || p.FirstName || ' ' || p.MiddleName, ''), l.EmployeeID, "
        "l.LoginDate, coalesce(p.Position, ''), l.LogoutDate, coalesce(l.Remarks, ''), coalesce(p.DeptCode, '') "
        "FROM CLINICAL_AREA..tbQEL_UserLogin l LEFT JOIN PASSWORD..tbPasswordMaster p ON p.EmployeeID = l.EmployeeID ");
    qdb::Params params;
    if (user.isEmpty()) {
        sql += QStringLiteral("WHERE l.LoginDate >= ? AND l.LoginDate < ? ");
        params = {lower, upper};
    } else {
        sql += QStringLiteral("WHERE l.EmployeeID = ? AND l.LoginDate >= ? AND l.LoginDate < ? ");
        params = {user, lower, upper};
    }
    sql += QStringLiteral("ORDER BY l.LoginDate, l.logsequence");

    std::vector<QVariantList> rows;
    auto add = [&rows](qlonglong number, const QString& name, const QString& id, const QString& login, const QString& position,
                       const QString& logout, const QString& remarks, const QString& dept) {
        const Moment in = momentOf(login), out = momentOf(logout);
        rows.push_back({QVariant(number), QVariant(name), QVariant(id), QVariant(dayText(in)), QVariant(timeText(in)),
                        QVariant(position), QVariant(out.valid() ? QStringLiteral("OUT") : QStringLiteral("IN")),
                        QVariant(dayText(out)), QVariant(timeText(out)), QVariant(remarks), QVariant(duration(in, out)),
                        QVariant(dept)});
    };
    if (db.inTransaction()) {
        const RecordSet rs = db.query(sql, params);
        for (int r = 0; r < rs.rowCount(); ++r)
            add(rs.value(r, 0).toLongLong(), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 4), rs.text(r, 5),
                rs.text(r, 6), rs.text(r, 7));
        return RecordSet(kViewerColumns, std::move(rows));
    }
    const QString where = proc;
    const qdb::Statement st = qdb::prepareTextStatement(db, where, sql, params);
    sqlite3_stmt* raw = st.get();
    const qdb::ConnectionHold held(db);
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw qdb::DbError(where, QString::fromUtf8(sqlite3_errmsg(db.handle())), rc);
        add(sqlite3_column_int64(raw, 0), cellText(raw, 1), cellText(raw, 2), cellText(raw, 3), cellText(raw, 4),
            cellText(raw, 5), cellText(raw, 6), cellText(raw, 7));
    }
    return RecordSet(kViewerColumns, std::move(rows));
}

// The older viewer's search: (kind, argument, unused) ->
//   "3" every session, "1" the sessions of one user ID (surrounding blanks ignored): LogNo, EmployeeID,
//       Name, LoginDate, LogoutDate, Position, in login order;
//   "2" one session by its number: EmployeeID, Name, LoginDate, LogoutDate, Remarks.
// Dates as "mm/dd/yyyy hh:mm:ss AM".
RecordSet searchUserLogs(Database& db, const QStringList& a, bool forReport)
{
    const QString proc = QStringLiteral("Clinical_Area..sp_QEL_Search_User");
    const QString kind = arg(a, 0).trimmed();
    const QString argument = arg(a, 1).trimmed();
    const QString select = QStringLiteral(
        "SELECT l.logsequence, l.EmployeeID, coalesce(p.LastName || ', ' || p.FirstName || ' ' || p.MiddleName, ''), "
        "l.LoginDate, l.LogoutDate, coalesce(p.Position, ''), coalesce(l.Remarks, '') "
        "FROM CLINICAL_AREA..tbQEL_UserLogin l LEFT JOIN PASSWORD..tbPasswordMaster p ON p.EmployeeID = l.EmployeeID ");
    RecordSet rs;
    if (kind == QLatin1String("3"))
        rs = db.query(select + QStringLiteral("ORDER BY l.LoginDate, l.logsequence"));
    else if (kind == QLatin1String("1"))
        rs = db.query(select + QStringLiteral("WHERE l.EmployeeID = ? ORDER BY l.LoginDate, l.logsequence"), {argument});
    else if (kind == QLatin1String("2"))
        rs = db.query(select + QStringLiteral("WHERE l.logsequence = ?"), {argument.toLongLong()});
    else
        throw qdb::DbError(proc, QStringLiteral("unknown search kind '%1' (1, 2 or 3)").arg(kind));
    auto stamp = [](const QString& s) {
        const QDateTime t = qdt::parse(s);
        return QVariant(t.isValid() ? qdt::saveStamp(t) : QString(""));
    };
    std::vector<QVariantList> rows;
    rows.reserve(size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (forReport)
            rows.push_back({rs.value(r, 0), QVariant(rs.text(r, 1)), QVariant(rs.text(r, 2)), stamp(rs.text(r, 3)),
                            stamp(rs.text(r, 4)), QVariant(rs.text(r, 6))});
        else if (kind == QLatin1String("2"))
            rows.push_back({QVariant(rs.text(r, 1)), QVariant(rs.text(r, 2)), stamp(rs.text(r, 3)), stamp(rs.text(r, 4)),
                            QVariant(rs.text(r, 6))});
        else
            rows.push_back({rs.value(r, 0), QVariant(rs.text(r, 1)), QVariant(rs.text(r, 2)), stamp(rs.text(r, 3)),
                            stamp(rs.text(r, 4)), QVariant(rs.text(r, 5))});
    }
    if (forReport)
        return RecordSet({"LogNo", "EmployeeID", "Name", "LoginDate", "LogoutDate", "Remarks"}, std::move(rows));
    if (kind == QLatin1String("2"))
        return RecordSet({"EmployeeID", "Name", "LoginDate", "LogoutDate", "Remarks"}, std::move(rows));
    return RecordSet({"LogNo", "EmployeeID", "Name", "LoginDate", "LogoutDate", "Position"}, std::move(rows));
}

} // namespace

void registerLogProcedures()
{
    using qdb::ProcedureRegistry;
    ProcedureRegistry::add("CLINICAL_AREA..sp_Load_Pulmo_UserLogs", {{"StartDate", "EndDate", "UserID"}, {}, kViewerColumns},
                           loadPulmoUserLogs);
    ProcedureRegistry::add("CLINICAL_AREA..sp_QEL_Search_User",
                           {{"LogSearchKind", "LogSearchArgument", "LogSearchExtra"},
                            {},
                            {"LogNo", "EmployeeID", "Name", "LoginDate", "LogoutDate", "Position"}},
                           [](Database& db, const QStringList& a) { return searchUserLogs(db, a, false); });
    // The printout of the sessions (listuserlogs.rpt): the same kinds, each with its trail.
    ProcedureRegistry::add("CLINICAL_AREA..rpt_listuserlogs",
                           {{"LogSearchKind", "LogSearchArgument", "LogSearchExtra"},
                            {},
                            {"LogNo", "EmployeeID", "Name", "LoginDate", "LogoutDate", "Remarks"}},
                           [](Database& db, const QStringList& a) { return searchUserLogs(db, a, true); });
}

} // namespace hdb
