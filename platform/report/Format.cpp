/*
 * Turns field values into the text a report shows. formatValue picks the path from the column's
 * ValueType: numberOf and dateOf read the number or moment out of whatever QVariant the database
 * produced, and formatNumber, formatMoney, a fixed MM/dd/yyyy writer or a US English QLocale then
 * write it. dateOf tries a fast reader for the stored date layout before falling back to
 * qdt::parse. Null or invalid input gives empty text.
 */
#include "platform/report/Format.h"

#include "platform/db/DateText.h"
#include "platform/db/Money.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace qrep {

// Number and Text get no pattern, which formatNumber reads as its general form.
QString defaultFormat(ValueType t)
{
    switch (t) {
    case ValueType::Money: return QStringLiteral("#,##0.00");
    case ValueType::Date: return QStringLiteral("MM/dd/yyyy");
    case ValueType::DateTime: return QStringLiteral("MM/dd/yyyy hh:mm AP");
    default: return QString();
    }
}

QString formatNumber(double v, const QString& pattern)
{
    // NaN and infinities print as empty text.
    if (!std::isfinite(v))
        return QString();
    if (pattern.isEmpty() || pattern.compare("General", Qt::CaseInsensitive) == 0) {
        QString s = QString::number(v, 'g', 15);
        // 'g' with 15 significant digits uses an exponent only from 1e15 upward or for tiny
        // values. Anything below 1e15 is rewritten with no decimals, so 1e-7 (written "1e-07")
        // shows as "0", while 1e16 keeps its exponent.
        if (s.contains('e') && std::fabs(v) < 1e15)
            s = QString::number(v, 'f', 0);
        // A small negative value rounds to "-0" through the branch above; it is shown as "0".
        return s == "-0" ? QStringLiteral("0") : s;
    }
    const int dot = int(pattern.indexOf('.'));
    // Grouping is on when a comma stands before the dot, or anywhere in a pattern with no dot.
    // Both "#,##0.00" and "#,##0" group.
    const bool grouping = pattern.left(dot < 0 ? pattern.size() : dot).contains(',');
    int minDec = 0, maxDec = 0;
    // After the dot, each '0' is a required decimal and each '#' an optional one, up to the first
    // other character: "0.0#" gives minDec 1 and maxDec 2.
    if (dot >= 0) {
        for (int i = dot + 1; i < pattern.size(); ++i) {
            if (pattern[i] == '0') {
                ++minDec;
                ++maxDec;
            } else if (pattern[i] == '#')
                ++maxDec;
            else
                break;
        }
    }
    // Zeros before the dot are required integer digits: "#,##0" keeps at least one, and "000" pads
    // 7 to "007".
    int minInt = 0;
    for (int i = 0; i < (dot < 0 ? pattern.size() : dot); ++i)
        if (pattern[i] == '0')
            ++minInt;

    const bool negative = v < 0;
    // The absolute value is rounded here; the sign is put back at the end, so padding and grouping
    // see digits only.
    QString digits = QString::number(std::fabs(v), 'f', maxDec);
    QString intPart = digits, decPart;
    const int p = int(digits.indexOf('.'));
    if (p >= 0) {
        intPart = digits.left(p);
        decPart = digits.mid(p + 1);
    }
    // Optional decimals ending in zero are dropped: 2.50 with "0.0#" becomes "2.5", while with
    // "0.00" it stays "2.50".
    while (decPart.size() > minDec && decPart.endsWith('0'))
        decPart.chop(1);
    // With no required integer digit, a lone leading zero goes: 0.5 with "#.##" gives ".5".
    if (intPart == "0" && minInt == 0 && !decPart.isEmpty())
        intPart.clear();
    while (intPart.size() < minInt)
        intPart.prepend('0');
    if (grouping) {
        // Puts a comma every three digits from the right, so "1234567" becomes "1,234,567". The
        // loop stops above position 0, so no comma leads.
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, ',');
    }
    QString out = intPart;
    if (!decPart.isEmpty())
        out += '.' + decPart;
    if (out.isEmpty())
        out = QStringLiteral("0");
    // A result with no non-zero digit loses its minus: -0.004 with "0.00" gives "0.00".
    const bool allZero = !out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative && !allZero ? '-' + out : out;
}

QString formatMoney(const qdb::Money& m, const QString& pattern)
{
    // The default money pattern and "0.00" are written by Money from the exact amount; any other
    // pattern goes through a double.
    if (pattern.isEmpty() || pattern == QLatin1String("#,##0.00"))
        return m.toString();
    if (pattern == QLatin1String("0.00"))
        return m.plain();
    return formatNumber(m.toDouble(), pattern);
}

// Money counts by its double and the built-in numeric types and Bool by QVariant's conversion
// (true is 1). Anything else is read as trimmed text with commas removed, so " 1,234.50" reads
// 1234.5.
bool numberOf(const QVariant& v, double* out)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (v.userType() == qMetaTypeId<qdb::Money>()) {
        *out = v.value<qdb::Money>().toDouble();
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: *out = v.toDouble(); return true;
    default: break;
    }
    bool ok = false;
    const double d = v.toString().trimmed().remove(',').toDouble(&ok);
    if (ok)
        *out = d;
    return ok;
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm" and "yyyy-MM-dd HH:mm:ss[.zzz]" (with " " or "T"): how the
// database stores dates, read without the general parser (a report reads thousands of them).
static bool storedDate(const QString& s, QDateTime* out)
{
    const int n = int(s.size());
    // The accepted lengths are 10 (date), 16 (with hours and minutes), 19 (with seconds) and 21 or
    // more (with a fraction). Length 20, a dot with no digits, fails.
    if (n != 10 && n != 16 && n != 19 && n < 21)
        return false;
    auto digits = [&](int from, int count, int* value) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const ushort c = s[i].unicode();
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        *value = v;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    // Separators sit at fixed positions, so a single-digit month or day fails here and is left to
    // the general parser.
    if (!digits(0, 4, &y) || s[4] != '-' || !digits(5, 2, &mo) || s[7] != '-' || !digits(8, 2, &d))
        return false;
    if (n > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || !digits(11, 2, &h) || s[13] != ':' || !digits(14, 2, &mi))
            return false;
        if (n > 16 && (s[16] != ':' || !digits(17, 2, &sec)))
            return false;
        if (n > 19) {
            if (s[19] != '.')
                return false;
            for (int i = 20; i < n; ++i)
                if (!s[i].isDigit())
                    return false;
            // Milliseconds come from the first three fraction digits, padded on the right: ".5"
            // gives 500 and ".123456" gives 123.
            ms = s.mid(20, 3).leftJustified(3, '0').toInt();
        }
    }
    // QDate and QTime reject values such as month 13 or minute 61; such texts also go on to
    // qdt::parse.
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid())
        return false;
    *out = QDateTime(date, time);
    return true;
}

QDateTime dateOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A plain date stands for midnight of that day.
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString();
    QDateTime t;
    if (storedDate(s, &t))
        return t;
    return qdt::parse(s);
}

// Dates in the workstation's usual form, written without the locale's pattern machinery.
static QString usDate(const QDate& d)
{
    // Writes the digits straight into a ten-character buffer. formatValue sends only years 1000 to
    // 9999 here, so four year digits suffice.
    QString out(10, QChar('0'));
    auto put = [&](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + i] = QChar('0' + value % 10);
    };
    put(0, d.month(), 2);
    out[2] = '/';
    put(3, d.day(), 2);
    out[5] = '/';
    put(6, d.year(), 4);
    return out;
}

QString formatValue(const QVariant& v, ValueType type, const QString& pattern)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (type) {
    case ValueType::Money:
        if (const auto m = qdb::Money::fromValue(v))
            return formatMoney(*m, pattern);
        // An amount Money cannot read shows as its own text rather than empty.
        return v.toString();
    case ValueType::Number: {
        double d;
        if (!numberOf(v, &d))
            return v.toString();
        return formatNumber(d, pattern.isEmpty() ? defaultFormat(type) : pattern);
    }
    case ValueType::Date:
    case ValueType::DateTime: {
        const QDateTime t = dateOf(v);
        if (!t.isValid())
            return v.toString();
        const QString p = pattern.isEmpty() ? defaultFormat(type) : pattern;
        // Only the default date pattern takes the fast writer; other patterns, and years outside
        // four digits, go through QLocale.
        if (p == QLatin1String("MM/dd/yyyy") && t.date().year() >= 1000 && t.date().year() <= 9999)
            return usDate(t.date());
        // A fixed US English locale keeps month names and AM/PM the same whatever the
        // workstation's locale.
        static const QLocale us(QLocale::English, QLocale::UnitedStates);
        return us.toString(t, p);
    }
    case ValueType::Text: break;
    }
    // For Text columns, a double shows in the general number form rather than in QVariant's own
    // conversion.
    if (v.typeId() == QMetaType::Double)
        return formatNumber(v.toDouble(), QString());
    return v.toString();
}

} // namespace qrep
