/*
 * Converts between dates or moments and a fixed set of month-first texts, always through one
 * English (United States) locale, so the output and the parsing do not depend on the machine's
 * settings. Parsing first tries a hand-written reader for the storage form, then a list of formats
 * with a time, then date-only formats. parse prefers a time and gives midnight for a bare date;
 * parseDate prefers a bare date and otherwise keeps the date of a moment. ageOn counts completed
 * years, and fixWorkstationLocale makes the same locale the program's default.
 */
#include "DateText.h"

#include <QLocale>

namespace qdt {

static const QLocale& c()
{
    // A function-local static is built once, on the first call, and every formatter and parser
    // shares it.
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
}

QString saveStamp(const QDateTime& t) { return c().toString(t, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")); }
QString stockStamp(const QDateTime& t) { return c().toString(t, QStringLiteral("MM/dd/yyyy HH:mm")); }
QString usDate(const QDate& d) { return c().toString(d, QStringLiteral("MM/dd/yyyy")); }
QString ymdSlash(const QDate& d) { return c().toString(d, QStringLiteral("yyyy/MM/dd")); }
QString shortDate(const QDate& d) { return c().toString(d, QStringLiteral("M/d/yyyy")); }
QString fileStamp(const QDateTime& t) { return c().toString(t, QStringLiteral("yyyy.MM.dd.hh.mm.ss")); }
QString storage(const QDateTime& t) { return c().toString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString storage(const QDate& d) { return c().toString(d, QStringLiteral("yyyy-MM-dd")); }

// Declared ahead because parse and parseDate call it before its definition.
static QDate dateOnly(const QString& s);

static QDateTime withTimeOnly(const QString& s)
{
    // The first format that gives a valid moment wins, so the order of this list decides between
    // formats that could read the same text.
    static const char* const withTime[] = {
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm",    "MM/dd/yyyy hh:mm:ss AP",
        "M/d/yyyy h:mm:ss AP", "MM/dd/yyyy hh:mm AP", "M/d/yyyy h:mm AP",        "MM/dd/yyyy HH:mm:ss", "M/d/yyyy H:mm:ss",
        "MM/dd/yyyy HH:mm",    "M/d/yyyy H:mm",       "yyyy/MM/dd HH:mm:ss",
    };
    for (const char* f : withTime) {
        const QDateTime t = c().toDateTime(s, QString::fromLatin1(f));
        if (t.isValid())
            return t;
    }
    return QDateTime();
}

// The storage form "yyyy-MM-dd[ HH:mm:ss]" is by far the most common: read it without the locale.
static bool fastStorage(const QString& s, QDateTime* out)
{
    const int n = int(s.size());
    // Length 10 is a bare date and 19 a date with seconds; anything else, such as a "T" or
    // milliseconds, goes to the format lists.
    if ((n != 10 && n != 19) || s[4] != '-' || s[7] != '-')
        return false;
    // Reads a fixed-width run of ASCII digits, so "2026-03-12" gives y 2026, mo 3, d 12; any other
    // character rejects the text.
    auto num = [&s](int from, int len, int* v) {
        int r = 0;
        for (int i = from; i < from + len; ++i) {
            const QChar c = s[i];
            if (c < '0' || c > '9')
                return false;
            r = r * 10 + (c.unicode() - '0');
        }
        *v = r;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, se = 0;
    if (!num(0, 4, &y) || !num(5, 2, &mo) || !num(8, 2, &d))
        return false;
    // A bare date leaves h, mi and se at 0, which gives midnight.
    if (n == 19 && (s[10] != ' ' || s[13] != ':' || s[16] != ':' || !num(11, 2, &h) || !num(14, 2, &mi) || !num(17, 2, &se)))
        return false;
    const QDate date(y, mo, d);
    const QTime time(h, mi, se);
    // QDate and QTime reject values such as month 13 or Feb 30, so such texts fall through to the
    // slower format lists.
    if (!date.isValid() || !time.isValid())
        return false;
    *out = QDateTime(date, time);
    return true;
}

QDateTime parse(const QString& text)
{
    const QString s = text.trimmed();
    // Blank text gives an invalid moment without trying any format.
    if (s.isEmpty())
        return QDateTime();
    QDateTime fast;
    if (fastStorage(s, &fast))
        return fast;
    const QDateTime t = withTimeOnly(s);
    if (t.isValid())
        return t;
    const QDate d = dateOnly(s);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QDate parseDate(const QString& text)
{
    const QString s = text.trimmed();
    QDateTime fast;
    if (fastStorage(s, &fast))
        return fast.date();
    const QDate d = dateOnly(s);
    if (d.isValid())
        return d;
    // When only a moment fits, its date is kept; an invalid moment yields an invalid date.
    return withTimeOnly(s).date();
}

static QDate dateOnly(const QString& s)
{
    static const char* const fmts[] = {"yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy", "yyyy/MM/dd", "yyyy/M/d", "M/d/yy"};
    for (const char* f : fmts) {
        QDate d = c().toDate(s, QString::fromLatin1(f));
        if (d.isValid()) {
            // A two-digit year read before 1950 moves up a century, so "3/4/25", if read as 1925,
            // becomes 2025, while 1950 to 1999 stay.
            if (QByteArray(f) == "M/d/yy" && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return QDate();
}

int ageOn(const QDate& birth, const QDate& day)
{
    // Invalid dates, or a day before the birth, count as age 0.
    if (!birth.isValid() || !day.isValid() || day < birth)
        return 0;
    int years = day.year() - birth.year();
    // Born 2000-05-20: on 2026-05-19 this gives 26 - 1 = 25, and on 2026-05-20 it gives 26. A Feb
    // 29 birth is not yet a year older on Feb 28.
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --years;
    return years;
}

// Only locales that are default-constructed after this call take the US formats.
void fixWorkstationLocale() { QLocale::setDefault(c()); }

} // namespace qdt
