#include "hospitaldb/patients/Patients.h"

#include "platform/db/DateText.h"

#include <QChar>
#include <QDate>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sqlite3.h>
#include <tuple>

// The patient look-up procedures: the lists in front of request entry, the look-up classes' three
// procedures and their choosers, and the cash lists.
//
// Texts are compared without regard to case (the name and number columns are NOCASE). A name or
// number search is a prefix search: "SA" finds SANTOS and SALAZAR. Blanks around a name or number are
// not part of it ("DOE, JOHN" finds JOHN DOE). A name may be given as "last, first".
//
// Dates come back as the workstation shows them: "MM/dd/yyyy hh:mm AM" for moments, "MM/dd/yyyy" for
// birth and billing dates; ages are completed years on the server's today.
namespace hdb {

namespace {

using qdb::Database;
using qdb::ProcedureRegistry;
using qdb::RecordSet;

// "last, first" -> both parts trimmed; without a comma the whole text is the last name.
struct NameKey {
    QString last;
    QString first;
};

NameKey nameKey(const QString& text)
{
    const int p = int(text.indexOf(QLatin1Char(',')));
    if (p < 0)
        return {text.trimmed(), QString()};
    return {text.left(p).trimmed(), text.mid(p + 1).trimmed()};
}

// The end of a prefix range: every text that starts with the prefix sorts below it.
QString prefixEnd(const QString& prefix) { return prefix + QChar(0xDBFF) + QChar(0xDFFF); }

// A prefix condition on a NOCASE column that an index on it serves ("" adds nothing).
void addPrefix(QString& where, qdb::Params& params, const QString& column, const QString& prefix)
{
    if (prefix.isEmpty())
        return;
    where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(column);
    params << prefix << prefixEnd(prefix);
}

// 'yyyy-MM-dd HH:mm:ss' -> "MM/dd/yyyy hh:mm AM"; 'yyyy-MM-dd' -> "MM/dd/yyyy"; null stays null.
QVariant usMomentAnyForm(const QVariant& stored)
{
    if (stored.isNull())
        return stored;
    const QString s = stored.toString().trimmed();
    if (s.isEmpty())
        return QString();
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        QString out = s.mid(5, 2) + QLatin1Char('/') + s.mid(8, 2) + QLatin1Char('/') + s.left(4);
        if (s.size() >= 16 && s.at(13) == QLatin1Char(':')) {
            const int h = s.mid(11, 2).toInt();
            const int h12 = h % 12 == 0 ? 12 : h % 12;
            out += QStringLiteral(" %1:%2 %3")
                       .arg(h12, 2, 10, QLatin1Char('0'))
                       .arg(s.mid(14, 2))
                       .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
        }
        return out;
    }
    const QDateTime t = qdt::parse(s);
    return t.isValid() ? QVariant(qdt::saveStamp(t)) : QVariant(s);
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// "MM/dd/yyyy" from the 'yyyy-MM-dd' at the start of s, written at p (10 characters).
QChar* putUsDay(QChar* p, const QString& s)
{
    const QChar* in = s.constData();
    *p++ = in[5];
    *p++ = in[6];
    *p++ = QLatin1Char('/');
    *p++ = in[8];
    *p++ = in[9];
    *p++ = QLatin1Char('/');
    for (int i = 0; i < 4; ++i)
        *p++ = in[i];
    return p;
}

// As usMomentAnyForm, the storage form written directly (a list shapes thousands of them).
QVariant usMoment(const QVariant& stored)
{
    if (stored.isNull())
        return stored;
    const QString s = stored.toString().trimmed();
    const qsizetype n = s.size();
    if (n < 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-'))
        return usMomentAnyForm(stored);
    if (n < 16 || s.at(13) != QLatin1Char(':')) {
        QString out(10, Qt::Uninitialized);
        putUsDay(out.data(), s);
        return out;
    }
    if (!isDigit(s.at(11)) || !isDigit(s.at(12)))
        return usMomentAnyForm(stored);
    const int h = (s.at(11).unicode() - '0') * 10 + (s.at(12).unicode() - '0');
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    QString out(19, Qt::Uninitialized);
    QChar* p = putUsDay(out.data(), s);
    *p++ = QLatin1Char(' ');
    *p++ = QLatin1Char(char('0' + h12 / 10));
    *p++ = QLatin1Char(char('0' + h12 % 10));
    *p++ = QLatin1Char(':');
    *p++ = s.at(14);
    *p++ = s.at(15);
    *p++ = QLatin1Char(' ');
    *p++ = QLatin1Char(h < 12 ? 'A' : 'P');
    *p++ = QLatin1Char('M');
    return out;
}

// 'yyyy-MM-dd...' -> "MM/dd/yyyy"; null stays null.
QVariant usDay(const QVariant& stored)
{
    if (stored.isNull())
        return stored;
    const QString s = stored.toString().trimmed();
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        QString out(10, Qt::Uninitialized);
        putUsDay(out.data(), s);
        return out;
    }
    const QDate d = qdt::parseDate(s);
    return d.isValid() ? QVariant(qdt::usDate(d)) : QVariant(s);
}

// A valid day as year, month and day.
struct Day {
    int y, m, d;
    explicit Day(const QDate& date) : y(date.year()), m(date.month()), d(date.day()) {}
    Day(int year, int month, int day) : y(year), m(month), d(day) {}
};

// Completed years on `today` of a birth on `birth`, as qdt::ageOn counts them.
int yearsOn(const Day& birth, const Day& today)
{
    const int y = birth.y, m = birth.m, d = birth.d;
    const int ty = today.y, tm = today.m, td = today.d;
    if (std::make_tuple(ty, tm, td) < std::make_tuple(y, m, d))
        return 0;
    int years = ty - y;
    if (tm < m || (tm == m && td < d))
        --years;
    return years;
}

// The age in completed years on `today` of a birth date as stored; null when it is no date.
QVariant ageOfBirth(const QVariant& stored, const QDate& today)
{
    if (stored.isNull())
        return QVariant();
    const QString s = stored.toString();
    if (s.size() == 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-') && today.isValid()) {
        // 'yyyy-MM-dd', read without making a QDateTime (that asks the time zone, row by row)
        int v[3] = {0, 0, 0};
        bool digits = true;
        const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
        for (int k = 0; k < 3 && digits; ++k) {
            for (int i = from[k]; i < from[k] + len[k]; ++i) {
                if (!isDigit(s.at(i))) {
                    digits = false;
                    break;
                }
                v[k] = v[k] * 10 + (s.at(i).unicode() - '0');
            }
        }
        if (digits && QDate::isValid(v[0], v[1], v[2]))
            return QString::number(yearsOn(Day(v[0], v[1], v[2]), Day(today)));
    }
    const QDate b = qdt::parseDate(s);
    return b.isValid() ? QVariant(QString::number(qdt::ageOn(b, today))) : QVariant();
}

// How a raw column becomes a column of the result. Shared: a text that repeats from row to row
// (names, places, the kind of stay) is one string shared by the rows that have it.
enum class Shape { Keep, Shared, Moment, Day, AgeOfBirth };

struct OutColumn {
    QString name;
    int from; // raw column
    Shape shape = Shape::Keep;
};

QStringList names(const QList<OutColumn>& cols)
{
    QStringList n;
    n.reserve(cols.size());
    for (const OutColumn& c : cols)
        n << c.name;
    return n;
}

// The result in the column order and shapes the callers read, from a result read as it is. Ages
// are taken on `today`.
RecordSet shaped(const RecordSet& raw, const QList<OutColumn>& out, const QDate& today)
{
    std::vector<QVariantList> rows;
    rows.reserve(size_t(raw.rowCount()));
    for (int r = 0; r < raw.rowCount(); ++r) {
        QVariantList row;
        row.reserve(out.size());
        for (const OutColumn& c : out) {
            const QVariant v = raw.value(r, c.from);
            switch (c.shape) {
            case Shape::Keep:
            case Shape::Shared: row << v; break;
            case Shape::Moment: row << usMoment(v); break;
            case Shape::Day: row << usDay(v); break;
            case Shape::AgeOfBirth: row << ageOfBirth(v, today); break;
            }
        }
        rows.push_back(std::move(row));
    }
    return RecordSet(names(out), std::move(rows));
}

// A field as Database::query reads it.
QVariant fieldValue(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(st, c)));
    }
    case SQLITE_BLOB: {
        const char* b = static_cast<const char*>(sqlite3_column_blob(st, c));
        return QVariant(QByteArray(b, sqlite3_column_bytes(st, c)));
    }
    default: return QVariant();
    }
}

// The texts of a Shared column met so far, each one string: the previous row's is tried first (the
// lists are in name order), then the others, up to a couple of thousand of them.
class SharedTexts {
public:
    QVariant value(sqlite3_stmt* st, int c)
    {
        if (sqlite3_column_type(st, c) != SQLITE_TEXT)
            return fieldValue(st, c);
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        if (m_last >= 0 && m_slots[size_t(m_last)].is(t, n))
            return QVariant(m_slots[size_t(m_last)].value);
        quint32 h = 2166136261u; // FNV-1a
        for (int i = 0; i < n; ++i)
            h = (h ^ quint8(t[i])) * 16777619u;
        if (2 * (m_used + 1) > m_slots.size()) {
            if (m_slots.size() >= kMaxSlots)
                return QVariant(QString::fromUtf8(t, n)); // full: the rest are not shared
            grow();
        }
        const size_t i = find(h, t, n);
        Entry& e = m_slots[i];
        if (!e.used) {
            e.used = true;
            e.hash = h;
            e.bytes = QByteArray(t, n);
            e.value = QString::fromUtf8(t, n);
            ++m_used;
        }
        m_last = qsizetype(i);
        return QVariant(e.value);
    }

private:
    struct Entry {
        bool used = false;
        quint32 hash = 0;
        QByteArray bytes;
        QString value;
        bool is(const char* t, int n) const { return bytes.size() == n && std::memcmp(bytes.constData(), t, size_t(n)) == 0; }
    };
    static constexpr size_t kMaxSlots = 4096;

    // The slot of the text, or the free slot where it goes.
    size_t find(quint32 h, const char* t, int n) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Entry& e = m_slots[i];
            if (!e.used || (e.hash == h && e.is(t, n)))
                return i;
        }
    }

    void grow()
    {
        std::vector<Entry> old(m_slots.empty() ? 64 : m_slots.size() * 2);
        old.swap(m_slots);
        for (Entry& e : old) {
            if (e.used)
                m_slots[find(e.hash, e.bytes.constData(), int(e.bytes.size()))] = std::move(e);
        }
        m_last = -1;
    }

    std::vector<Entry> m_slots;
    qsizetype m_last = -1;
    size_t m_used = 0;
};

// A text field that is plain ASCII with no blank at either end: its characters are its bytes, and
// trimming it changes nothing.
bool plainAscii(const char* t, int n)
{
    if (n == 0)
        return false;
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (blank(t[0]) || blank(t[n - 1]))
        return false;
    for (int i = 0; i < n; ++i) {
        if (quint8(t[i]) >= 0x80)
            return false;
    }
    return true;
}

bool isDigitByte(char c) { return c >= '0' && c <= '9'; }

// usMoment and usDay of a stored text read as bytes: the storage form is written straight from
// them; any other value goes through the QVariant forms.
QVariant momentField(sqlite3_stmt* st, int c, bool dayOnly)
{
    if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        if (n >= 10 && t[4] == '-' && t[7] == '-' && plainAscii(t, n)) {
            const bool time = !dayOnly && n >= 16 && t[13] == ':';
            if (!time || (isDigitByte(t[11]) && isDigitByte(t[12]))) {
                QString out(time ? 19 : 10, Qt::Uninitialized);
                QChar* p = out.data();
                const char day[10] = {t[5], t[6], '/', t[8], t[9], '/', t[0], t[1], t[2], t[3]};
                for (char ch : day)
                    *p++ = QLatin1Char(ch);
                if (time) {
                    const int h = (t[11] - '0') * 10 + (t[12] - '0');
                    const int h12 = h % 12 == 0 ? 12 : h % 12;
                    const char rest[9] = {
                        ' ', char('0' + h12 / 10), char('0' + h12 % 10), ':', t[14], t[15], ' ', h < 12 ? 'A' : 'P', 'M'};
                    for (char ch : rest)
                        *p++ = QLatin1Char(ch);
                }
                return out;
            }
        }
    }
    const QVariant v = fieldValue(st, c);
    return dayOnly ? usDay(v) : usMoment(v);
}

// The ages already written, one string each.
class AgeTexts {
public:
    explicit AgeTexts(const QDate& today) : m_today(today), m_day(today.isValid() ? Day(today) : Day(0, 0, 0)) {}

    QVariant value(sqlite3_stmt* st, int c)
    {
        const QDate& today = m_today;
        if (sqlite3_column_type(st, c) == SQLITE_TEXT && sqlite3_column_bytes(st, c) == 10 && today.isValid()) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            bool digits = t[4] == '-' && t[7] == '-';
            for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
                digits = digits && isDigitByte(t[i]);
            if (digits) {
                const int y = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
                const int m = (t[5] - '0') * 10 + (t[6] - '0');
                const int d = (t[8] - '0') * 10 + (t[9] - '0');
                if (QDate::isValid(y, m, d))
                    return age(yearsOn(Day(y, m, d), m_day));
            }
        }
        const QVariant v = ageOfBirth(fieldValue(st, c), today);
        bool ok = false;
        const int years = v.isNull() ? -1 : v.toString().toInt(&ok);
        return ok ? age(years) : v;
    }

private:
    QVariant age(int years)
    {
        if (years < 0 || years >= int(std::size(m_ages)))
            return QString::number(years);
        if (m_ages[years].isNull())
            m_ages[years] = QString::number(years);
        return QVariant(m_ages[years]);
    }
    QDate m_today;
    Day m_day;
    QString m_ages[200];
};

// The result of a statement in the column order and shapes the callers read, read straight from
// the statement into its rows (a chooser lists tens of thousands of them): no row of raw values
// first, and the texts that repeat shared. Every value is bound; the statement is the program's,
// as Database::query runs it. Inside a transaction the statement goes through Database::query, which
// keeps the transaction's state.
RecordSet shapedQuery(Database& db, const QString& sql, const qdb::Params& params, const QList<OutColumn>& out,
                      const QDate& today)
{
    bool texts = true;
    for (const QVariant& p : params)
        texts = texts && (p.isNull() || p.typeId() == QMetaType::QString);
    if (db.inTransaction() || !texts)
        return shaped(db.query(sql, params), out, today);

    const QString where = sql.simplified().left(300);
    const qdb::Statement st = qdb::prepareTextStatement(db, where, sql, params);
    sqlite3_stmt* raw = st.get();
    sqlite3* h = db.handle();
    int rc = SQLITE_OK;

    const int columns = sqlite3_column_count(raw);
    // The connection is held for the whole reading: each call on the statement then finds it held.
    const qdb::ConnectionHold held(db);
    std::vector<SharedTexts> shared(size_t(out.size()));
    AgeTexts ages(today);
    std::vector<QVariantList> rows;
    for (;;) {
        rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw qdb::DbError(where, QString::fromUtf8(sqlite3_errmsg(h)), rc);
        QVariantList row(out.size());
        QVariant* field = row.data();
        for (qsizetype i = 0; i < out.size(); ++i) {
            const OutColumn& c = out.at(i);
            if (c.from >= columns)
                continue; // stays null
            switch (c.shape) {
            case Shape::Keep: field[i] = fieldValue(raw, c.from); break;
            case Shape::Shared: field[i] = shared[size_t(i)].value(raw, c.from); break;
            case Shape::Moment: field[i] = momentField(raw, c.from, false); break;
            case Shape::Day: field[i] = momentField(raw, c.from, true); break;
            case Shape::AgeOfBirth: field[i] = ages.value(raw, c.from); break;
            }
        }
        rows.push_back(std::move(row));
    }
    return RecordSet(names(out), std::move(rows));
}

// A look-up's result: a search by name lists every match, read straight from its statement; a
// number finds a row or none, through the connection's prepared statement.
RecordSet lookupResult(Database& db, bool byNumber, const QString& sql, const qdb::Params& params, const QList<OutColumn>& out,
                       const QDate& today)
{
    return byNumber ? shaped(db.query(sql, params), out, today) : shapedQuery(db, sql, params, out, today);
}

// ---- The patient lists in front of request entry (sp_pulmoget_patient*) ---------------------------

// Columns of every list: 0 hospital number, 1 admission (or registration) number, 2 name,
// 3 billed date (closed account), 4 discharge date (hidden), 5 account standing ("Not Okey": placed
// under cash basis), 6 room (walk-ins: the day they registered).
const QList<OutColumn>& listColumns()
{
    static const QList<OutColumn> cols = {
        {"Hosp. No.", 0},
        {"Adm. No.", 1},
        {"Patient Name", 2},
        {"Billed Date", 3, Shape::Day},
        {"Discharge Date", 4, Shape::Day},
        {"Standing", 5, Shape::Shared},
        {"Room", 6, Shape::Shared},
    };
    return cols;
}

enum class ListBy { All, LastName, FirstName, IdNum, HospNum };

RecordSet patientList(Database& db, const QStringList& a, ListBy by)
{
    const QString kind = arg(a, 0).trimmed().toUpper();
    const QString text = arg(a, 1);
    QString where;
    qdb::Params params;
    QString sql;
    const QString name =
        QStringLiteral("coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || coalesce(m.MiddleName, '')");

    if (kind == QLatin1String("W")) {
        // Walk-in patients: the walk-in file. Listing them all lists today's.
        switch (by) {
        case ListBy::All:
            where += " AND m.RegDate >= ?";
            params << qdt::storage(db.now().date());
            break;
        case ListBy::LastName: addPrefix(where, params, "m.LastName", nameKey(text).last); break;
        case ListBy::FirstName:
            addPrefix(where, params, "m.LastName", arg(a, 1).trimmed());
            addPrefix(where, params, "m.FirstName", arg(a, 2).trimmed());
            break;
        case ListBy::IdNum:
        case ListBy::HospNum: addPrefix(where, params, "m.HospNum", text.trimmed()); break;
        }
        sql = QStringLiteral("SELECT m.HospNum, '' AS IdNum, %1 AS PatientName, NULL, NULL, '' AS Standing, "
                             "m.RegDate FROM PATIENT_DATA..tbCashPatient m WHERE 1 = 1%2 "
                             "ORDER BY m.LastName, m.FirstName, m.HospNum")
                  .arg(name, where);
        QList<OutColumn> cols = listColumns();
        cols[6] = {"Registered", 6, Shape::Moment};
        return shaped(db.query(sql, params), cols, QDate());
    }

    // In-patients (admitted, not yet discharged) and out-patients (open registrations). By name
    // the names of the current stays lead (a few thousand), not the patients of that name.
    const bool out = kind == QLatin1String("O");
    const QString stayKind = out ? QStringLiteral("O") : QStringLiteral("I");
    const QString stay = out ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
    QString from;
    QString order = QStringLiteral(" ORDER BY m.LastName, m.FirstName, a.IdNum");
    if (by == ListBy::IdNum || by == ListBy::HospNum) {
        addPrefix(where, params, by == ListBy::IdNum ? "a.IdNum" : "a.HospNum", text.trimmed());
        from = QStringLiteral("%1 a JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum").arg(stay);
    } else {
        where += QStringLiteral(" AND s.Kind = ?");
        params << stayKind;
        if (by == ListBy::LastName) {
            const NameKey k = nameKey(text);
            addPrefix(where, params, "s.LastName", k.last);
            addPrefix(where, params, "s.FirstName", k.first);
        } else if (by == ListBy::FirstName) {
            addPrefix(where, params, "s.LastName", arg(a, 1).trimmed());
            addPrefix(where, params, "s.FirstName", arg(a, 2).trimmed());
        }
        from = QStringLiteral("CLINICAL_AREA..tbLookupStay s CROSS JOIN %1 a ON a.IdNum = s.IdNum "
                              "CROSS JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum")
                   .arg(stay);
        order = QStringLiteral(" ORDER BY s.LastName, s.FirstName, s.IdNum");
    }
    sql = QStringLiteral("SELECT a.HospNum, a.IdNum, %1 AS PatientName, a.BillingDate, a.DcrDate, "
                         "CASE WHEN %2 THEN 'Not Okey' ELSE 'Okey' END AS Standing, %3 "
                         "FROM %4 LEFT JOIN PATIENT_DATA..tbPatient2 p2 ON p2.IdNum = a.IdNum "
                         "WHERE a.DcrDate IS NULL%5%6")
              .arg(name, out ? QStringLiteral("coalesce(p2.AskCashbasis, 0) <> 0") : QStringLiteral("p2.AskCashbasis = 1"),
                   out ? QStringLiteral("'OPD' AS Room") : QStringLiteral("a.RoomID"), from, where, order);
    return shaped(db.query(sql, params), listColumns(), QDate());
}

// ---- The look-up classes' procedures --------------------------------------------------------------

// The record columns of an out-patient registration (spGlobal_RegisteredOPD); column 0 is the
// number the chooser hands back.
const QList<OutColumn>& opdColumns()
{
    static const QList<OutColumn> cols = {
        {"IDNum", 0},
        {"LastName", 1, Shape::Shared},
        {"FirstName", 2, Shape::Shared},
        {"MiddleName", 3, Shape::Shared},
        {"AdmDate", 4, Shape::Moment},
        {"HospNum", 5},
        {"AccountNum", 6},
        {"Company", 7, Shape::Shared},
        {"DcrDate", 8, Shape::Moment},
        {"BillingDate", 9, Shape::Moment},
        {"Sex", 10, Shape::Shared},
        {"BirthDate", 11, Shape::Day},
        {"Age", 11, Shape::AgeOfBirth},
        {"HouseStreet", 12},
        {"Barangay", 13, Shape::Shared},
        {"Town", 14, Shape::Shared},
        {"Province", 15, Shape::Shared},
        {"CivilStatus", 16, Shape::Shared},
    };
    return cols;
}

const char* kPersonColumns = "m.LastName, m.FirstName, m.MiddleName";
const char* kPersonDetails = "m.Sex, m.BirthDate, m.HouseStreet, m.Barangay, m.Town, m.Province, m.CivilStatus";

// Arguments of the three: (1) current-registration flag, (2) "0" by name or "1" by number,
// (3) the text. A number is looked up exactly, whatever the flag: a chosen row is found again by
// its number. The flag narrows the name searches only.
struct LookupArgs {
    QString flag;
    bool byNumber;
    QString text;
};

LookupArgs lookupArgs(const QStringList& a)
{
    return {arg(a, 0).trimmed(), arg(a, 1).trimmed() == QLatin1String("1"), arg(a, 2).trimmed()};
}

// Registered out-patients. Flag "0": open registrations only (not yet discharged); any other value:
// every registration.
RecordSet registeredOpd(Database& db, const QStringList& a)
{
    const LookupArgs la = lookupArgs(a);
    QString from, where, tail;
    qdb::Params params;
    if (la.byNumber) {
        from = QStringLiteral("PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum");
        where = QStringLiteral(" AND o.IdNum = ?");
        params << la.text;
    } else if (la.flag == QLatin1String("0")) {
        // the names of the open registrations lead, then the registrations and their patients
        const NameKey k = nameKey(la.text);
        addPrefix(where, params, "s.LastName", k.last);
        addPrefix(where, params, "s.FirstName", k.first);
        from = QStringLiteral("CLINICAL_AREA..tbLookupStay s CROSS JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = s.IdNum "
                              "CROSS JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum");
        where += QStringLiteral(" AND s.Kind = 'O' AND o.DcrDate IS NULL");
        tail = QStringLiteral(" ORDER BY s.LastName, s.FirstName, o.AdmDate");
    } else {
        // every registration: one range of the stays by name, in the list's order (name, then the
        // patient's hospital number, the latest registration first)
        const NameKey k = nameKey(la.text);
        addPrefix(where, params, "n.LastName", k.last);
        addPrefix(where, params, "n.FirstName", k.first);
        const QString sql =
            QStringLiteral("SELECT n.IdNum, n.LastName, n.FirstName, n.MiddleName, n.AdmDate, n.HospNum, n.AccountNum, "
                           "c.Company, n.DcrDate, n.BillingDate, n.Sex, n.BirthDate, n.HouseStreet, n.Barangay, n.Town, "
                           "n.Province, n.CivilStatus FROM CLINICAL_AREA..tbLookupEveryStay n "
                           "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = n.AccountNum "
                           "WHERE n.Kind = 'O'%1 ORDER BY n.LastName, n.FirstName, n.HospNum, n.AdmDate DESC, n.IdNum")
                .arg(where);
        return shapedQuery(db, sql, params, opdColumns(), db.now().date());
    }
    const QString sql = QStringLiteral("SELECT o.IdNum, %1, o.AdmDate, o.HospNum, o.AccountNum, c.Company, o.DcrDate, "
                                       "o.BillingDate, %2 FROM %3 "
                                       "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = o.AccountNum "
                                       "WHERE 1 = 1%4%5")
                            .arg(kPersonColumns, kPersonDetails, from, where, tail);
    return lookupResult(db, la.byNumber, sql, params, opdColumns(), db.now().date());
}

// Regular patients: the patients of the master file with a stay, admissions and out-patient
// registrations alike. Flag "1": current stays only (admitted now, or a registration still open);
// any other value: every stay.
const QList<OutColumn>& regularColumns()
{
    static const QList<OutColumn> cols = {
        {"IDNum", 0},
        {"LastName", 1, Shape::Shared},
        {"FirstName", 2, Shape::Shared},
        {"MiddleName", 3, Shape::Shared},
        {"AdmDate", 4, Shape::Moment},
        {"HospNum", 5},
        {"PatientType", 6, Shape::Shared},
        {"Room", 7, Shape::Shared},
        {"Sex", 8, Shape::Shared},
        {"BirthDate", 9, Shape::Day},
        {"Age", 9, Shape::AgeOfBirth},
        {"HouseStreet", 10},
        {"Barangay", 11, Shape::Shared},
        {"Town", 12, Shape::Shared},
        {"Province", 13, Shape::Shared},
        {"CivilStatus", 14, Shape::Shared},
        {"DcrDate", 15, Shape::Moment},
    };
    return cols;
}

RecordSet regularPatients(Database& db, const QStringList& a)
{
    const LookupArgs la = lookupArgs(a);
    const bool current = la.flag == QLatin1String("1");
    auto part = [&](bool admission, qdb::Params& params) {
        const QString table =
            admission ? QStringLiteral("PATIENT_DATA..tbPatient") : QStringLiteral("PATIENT_DATA..tbOutPatient");
        QString where;
        QString from = QStringLiteral("%1 s LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum").arg(table);
        if (la.byNumber) {
            where = QStringLiteral(" AND s.IdNum = ?");
            params << la.text;
        } else {
            const NameKey k = nameKey(la.text);
            if (current) {
                // the names of the current stays lead, then the stays and their patients
                where += admission ? QStringLiteral(" AND n.Kind = 'I'") : QStringLiteral(" AND n.Kind = 'O'");
                addPrefix(where, params, "n.LastName", k.last);
                addPrefix(where, params, "n.FirstName", k.first);
                where += QStringLiteral(" AND s.DcrDate IS NULL");
                from = QStringLiteral("CLINICAL_AREA..tbLookupStay n CROSS JOIN %1 s ON s.IdNum = n.IdNum "
                                      "CROSS JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum")
                           .arg(table);
            } else {
                addPrefix(where, params, "m.LastName", k.last);
                addPrefix(where, params, "m.FirstName", k.first);
            }
        }
        return QStringLiteral("SELECT s.IdNum, %1, s.AdmDate, s.HospNum, '%2', %3, %4, s.DcrDate "
                              "FROM %5 WHERE 1 = 1%6")
            .arg(kPersonColumns, admission ? QStringLiteral("I") : QStringLiteral("O"),
                 admission ? QStringLiteral("s.RoomID") : QStringLiteral("'OPD'"), kPersonDetails, from, where);
    };
    qdb::Params params;
    const NameKey k = nameKey(la.text);
    if (!la.byNumber && !current && !(k.last.isEmpty() && k.first.isEmpty())) {
        // Every stay by name: the admissions' and the registrations' ranges of the stays by name,
        // merged in the list's order (name; admissions before registrations; the patient's hospital
        // number; the latest stay first).
        auto everyStay = [&](bool admission) {
            QString where;
            addPrefix(where, params, "n.LastName", k.last);
            addPrefix(where, params, "n.FirstName", k.first);
            return QStringLiteral("SELECT n.IdNum, n.LastName, n.FirstName, n.MiddleName, n.AdmDate, n.HospNum, n.Kind, %1, "
                                  "n.Sex, n.BirthDate, n.HouseStreet, n.Barangay, n.Town, n.Province, n.CivilStatus, n.DcrDate "
                                  "FROM CLINICAL_AREA..tbLookupEveryStay n WHERE n.Kind = '%2'%3")
                .arg(admission ? QStringLiteral("n.RoomID") : QStringLiteral("'OPD'"),
                     admission ? QStringLiteral("I") : QStringLiteral("O"), where);
        };
        const QString sql = everyStay(true) + QStringLiteral(" UNION ALL ") + everyStay(false) +
                            QStringLiteral(" ORDER BY LastName, FirstName, Kind, HospNum, AdmDate DESC, IdNum");
        return shapedQuery(db, sql, params, regularColumns(), db.now().date());
    }
    // Numbers, the current stays, and every stay of every patient (no name at all: the stays of
    // patients without a record too, their names empty).
    QString sql = part(true, params) + QStringLiteral(" UNION ALL ") + part(false, params);
    if (!la.byNumber)
        sql = QStringLiteral("SELECT * FROM (%1) ORDER BY 2, 3").arg(sql);
    return lookupResult(db, la.byNumber, sql, params, regularColumns(), db.now().date());
}

// Walk-in (cash) patients, by hospital number or name. Every walk-in is a registered patient: the
// flag changes nothing.
const QList<OutColumn>& cashColumns()
{
    static const QList<OutColumn> cols = {
        {"HospNum", 0},
        {"LastName", 1, Shape::Shared},
        {"FirstName", 2, Shape::Shared},
        {"MiddleName", 3, Shape::Shared},
        {"RegDate", 4, Shape::Moment},
        {"Sex", 5, Shape::Shared},
        {"BirthDate", 6, Shape::Day},
        {"Age", 7, Shape::Shared},
        {"HouseStreet", 8},
        {"Barangay", 9, Shape::Shared},
        {"Town", 10, Shape::Shared},
        {"Province", 11, Shape::Shared},
        {"CivilStatus", 12, Shape::Shared},
        {"ZipCode", 13, Shape::Shared},
    };
    return cols;
}

const char* kCashSelect = "SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.RegDate, m.Sex, m.BirthDate, m.Age, "
                          "m.HouseStreet, m.Barangay, m.Town, m.Province, m.CivilStatus, m.ZipCode "
                          "FROM PATIENT_DATA..tbCashPatient m WHERE 1 = 1";

RecordSet cashPatients(Database& db, const QStringList& a)
{
    const LookupArgs la = lookupArgs(a);
    QString where;
    qdb::Params params;
    QString order;
    if (la.byNumber) {
        where = QStringLiteral(" AND m.HospNum = ?");
        params << la.text;
    } else {
        const NameKey k = nameKey(la.text);
        addPrefix(where, params, "m.LastName", k.last);
        addPrefix(where, params, "m.FirstName", k.first);
        order = QStringLiteral(" ORDER BY m.LastName, m.FirstName");
    }
    RecordSet rs =
        lookupResult(db, la.byNumber, QString::fromLatin1(kCashSelect) + where + order, params, cashColumns(), QDate());
    return rs;
}

// ---- The cash lists --------------------------------------------------------------------------------

// Cash link: the items the wards asked for patients who pay at the cashier first, still waiting.
// Columns: assessment number (none until the cashier has assessed the item), patient name, item id,
// description, amount, hospital number, admission number.
// Then the paid cash assessments whose lines are not all posted yet, one row per OR number (in column 1,
// the key their posting goes by).
RecordSet cashLink(Database& db)
{
    const RecordSet ward = db.query("SELECT '' AS AssessNum, "
                                    "coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, '') AS PatientName, "
                                    "c.ItemID, c.ItemName AS Description, c.Amount, c.HospNum, c.IdNum "
                                    "FROM STATION..tbNurseCommunicationFile c "
                                    "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum "
                                    "WHERE c.RevenueID = ? AND c.IsCash = 'Y' AND coalesce(c.RecordStatus, '') = '' "
                                    "ORDER BY c.RequestDate, c.RequestNum",
                                    {"PA"});
    const RecordSet paid =
        db.query("SELECT a.Ornumber, max(a.PatientName), '', 'CASH ASSESSMENT ' || max(a.RefNum), sum(a.Amount), "
                 "max(a.HospNum), max(a.IdNum) FROM BILLING..tbCashAssessment a "
                 "WHERE a.Ornumber IS NOT NULL AND a.Ornumber <> '' AND coalesce(a.Posted, '') = '' "
                 "AND a.Status <> 'REVOKED' AND a.RevenueID = ? GROUP BY a.Ornumber ORDER BY min(a.TransDate), a.Ornumber",
                 {"PA"});
    std::vector<QVariantList> rows;
    for (const RecordSet* rs : {&ward, &paid})
        for (int r = 0; r < rs->rowCount(); ++r)
            rows.push_back(rs->row(r));
    return RecordSet(ward.columns(), std::move(rows));
}

// In-patients whose account billing placed under cash basis: they are charged against an official
// receipt. Columns: hospital number, admission number, name, room, admission date.
RecordSet cashInPatients(Database& db)
{
    const RecordSet raw = db.query(
        "SELECT a.HospNum, a.IdNum, "
        "coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || coalesce(m.MiddleName, '') AS PatientName, "
        "a.RoomID, a.AdmDate "
        "FROM PATIENT_DATA..tbPatient a "
        "JOIN PATIENT_DATA..tbPatient2 p2 ON p2.IdNum = a.IdNum AND p2.AskCashbasis = 1 "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
        "WHERE a.DcrDate IS NULL ORDER BY m.LastName, m.FirstName");
    return shaped(raw, {{"Hosp. No.", 0}, {"Adm. No.", 1}, {"Patient Name", 2}, {"Room", 3}, {"Adm. Date", 4, Shape::Moment}},
                  QDate());
}

// ---- The out-patient picker ----------------------------------------------------------------------

// The picker's list: the registrations whose patient's name starts with the text ("LAST" or
// "LAST, FIRST"), or, for a text with a digit, whose registration or hospital number is the text;
// newest first, every match.
// An empty text matches nothing (the picker never lists the whole hospital).
RecordSet subRegisteredOpd(Database& db, const QStringList& a)
{
    static const QList<OutColumn> out = {
        {"FullName", 0}, {"IDNum", 1}, {"HospNum", 2}, {"BillingDate", 3, Shape::Moment}, {"AdmDate", 4, Shape::Moment}};
    const QString text = arg(a, 0).trimmed();
    if (text.isEmpty())
        return RecordSet(names(out), std::vector<QVariantList>{});
    const NameKey k = nameKey(text);
    QString where;
    qdb::Params params;
    const QString fullName =
        QStringLiteral("coalesce(%1.LastName, '') || ', ' || coalesce(%1.FirstName, '') || ' ' || coalesce(%1.MiddleName, '')");
    QString sql;
    // Names have no digits, numbers do: a text with a digit is a registration or hospital number.
    const bool number = k.first.isEmpty() && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    if (number) {
        const QString byNumber = QStringLiteral("SELECT %1, o.IdNum, o.HospNum, o.BillingDate, o.AdmDate "
                                                "FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m "
                                                "ON m.HospNum = o.HospNum WHERE o.%2 = ?")
                                     .arg(fullName.arg("m"));
        sql = byNumber.arg("IdNum") + QStringLiteral(" UNION ") + byNumber.arg("HospNum");
        params << text << text;
    } else {
        addPrefix(where, params, "n.LastName", k.last);
        addPrefix(where, params, "n.FirstName", k.first);
        sql = QStringLiteral("SELECT %1 AS FullName, n.IdNum, n.HospNum, n.BillingDate, n.AdmDate "
                             "FROM CLINICAL_AREA..tbLookupEveryStay n WHERE n.Kind = 'O'%2")
                  .arg(fullName.arg("n"), where);
    }
    sql += QStringLiteral(" ORDER BY 5 DESC, 2 DESC");
    return shapedQuery(db, sql, params, out, QDate());
}

// One registration in full, by its number: numbers, stored moments, the account and its company
// (null when the account names no company), and the patient's full name.
RecordSet fullRegisteredOpd(Database& db, const QStringList& a)
{
    return db.query("SELECT o.IdNum AS IDNum, o.HospNum, o.DcrDate, o.AdmDate, c.Company, o.AccountNum, "
                    "coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || coalesce(m.MiddleName, '') "
                    "AS fullname FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
                    "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = o.AccountNum WHERE o.IdNum = ?",
                    {arg(a, 0).trimmed()});
}

} // namespace

void registerLookupProcedures()
{
    auto list = [](ListBy by) { return [by](Database& db, const QStringList& a) { return patientList(db, a, by); }; };
    // The walk-in lists ("W") name column 6 "Registered": it holds the day they registered.
    QStringList listCols = names(listColumns());
    listCols[6] = QStringLiteral("Room|Registered");
    const QStringList kind{"PatientType"};
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoGet_patient", {kind, {}, listCols}, list(ListBy::All));
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoget_patientbylastname", {kind + QStringList{"LastName"}, {}, listCols},
                           list(ListBy::LastName));
    const QStringList byFirst = kind + QStringList{"LastName", "FirstName"};
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoget_patientbyfirstname", {byFirst, {}, listCols}, list(ListBy::FirstName));
    ProcedureRegistry::add("CLINICAL_AREA..get_Pulmopatientbyfirstname", {byFirst, {}, listCols}, list(ListBy::FirstName));
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoget_patientbyidnum", {kind + QStringList{"IdNum"}, {}, listCols},
                           list(ListBy::IdNum));
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoget_patientbyhospnum", {kind + QStringList{"HospNum"}, {}, listCols},
                           list(ListBy::HospNum));

    const QStringList lookup{"CurrentOnly", "SearchType", "Criteria"};
    ProcedureRegistry::add("CLINICAL_AREA..spGlobal_RegisteredOPD", {lookup, {}, names(opdColumns())}, registeredOpd);
    ProcedureRegistry::add("CLINICAL_AREA..spGlobal_RegularPatients", {lookup, {}, names(regularColumns())}, regularPatients);
    ProcedureRegistry::add("RADIOLOGY..spGlobal_CashPatients", {lookup, {}, names(cashColumns())}, cashPatients);

    // One walk-in patient by hospital number (exactly).
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_searchcashpatient", {{"HospNum"}, {}, names(cashColumns())}, [](Database& db, const QStringList& a) {
            return shaped(db.query(QString::fromLatin1(kCashSelect) + " AND m.HospNum = ?", {arg(a, 0).trimmed()}), cashColumns(),
                          QDate());
        });

    // The walk-in header of the ward's and result windows: one walk-in by hospital number (exactly);
    // they read HospNum, the names, Age, Sex and BirthDate by name. No row for an unknown number.
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmosearchcashpatient", {{"HospNum"}, {}, names(cashColumns())},
                           [](Database& db, const QStringList& a) {
                               return shaped(
                                   db.query(QString::fromLatin1(kCashSelect) + " AND m.HospNum = ?", {arg(a, 0).trimmed()}),
                                   cashColumns(), QDate());
                           });

    // The out-patient picker: its type-ahead list, the chosen registration in full, and one walk-in
    // in full (its cash mode).
    ProcedureRegistry::add("CLINICAL_AREA..sp_Search_SubRegisteredOPD",
                           {{"SearchText"}, {}, {"FullName", "IDNum", "HospNum", "BillingDate", "AdmDate"}}, subRegisteredOpd);
    ProcedureRegistry::add("CLINICAL_AREA..sp_Search_FullRegisteredOPD",
                           {{"IdNum"}, {}, {"IDNum", "HospNum", "DcrDate", "AdmDate", "Company", "AccountNum", "fullname"}},
                           fullRegisteredOpd);
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoSearch_FullCashPatient", {{"HospNum"}, {}, names(cashColumns())},
                           [](Database& db, const QStringList& a) {
                               return shaped(
                                   db.query(QString::fromLatin1(kCashSelect) + " AND m.HospNum = ?", {arg(a, 0).trimmed()}),
                                   cashColumns(), QDate());
                           });

    const qdb::ProcedureSignature link{
        {}, {}, {"AssessNum", "PatientName", "ItemID", "Description", "Amount", "HospNum", "IdNum"}};
    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_CashLink", link,
                           [](Database& db, const QStringList&) { return cashLink(db); });
    ProcedureRegistry::add("CLINICAL_AREA..sp_nucashlink", link, [](Database& db, const QStringList&) { return cashLink(db); });
    const qdb::ProcedureSignature inPatients{{}, {}, {"Hosp. No.", "Adm. No.", "Patient Name", "Room", "Adm. Date"}};
    ProcedureRegistry::add("CLINICAL_AREA..get_cashinpatient", inPatients,
                           [](Database& db, const QStringList&) { return cashInPatients(db); });
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoget_cashinpatient", inPatients,
                           [](Database& db, const QStringList&) { return cashInPatients(db); });
}

} // namespace hdb
