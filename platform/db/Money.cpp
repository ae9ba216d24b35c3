/*
 * Turns text and doubles into exact fixed-point integers and does rounded arithmetic on them. scan
 * splits text into a sign, a digit string and a power of ten, and toUnits scales that to a chosen
 * number of decimals, rounding half away from zero. The parse and fromDouble methods of Decimal
 * and Money are built on these two. mulDivRounded carries products and quotients in 128 bits and
 * rounds once; times, percent, dividedBy, percentOf, leadingAmount and percentage go through it,
 * while amountOf does its own combined 128-bit product. The cell helpers read loose text and fall
 * back to zero rather than fail.
 */
#include "platform/db/Money.h"

#include <cmath>
#include <limits>

namespace qdb {

namespace {

// Reads [sign] digits [, digits...] [. digits] [e[sign]digits] into a sign, digit string and a
// power of ten. The thousands commas must sit between groups of three.
bool scan(const QString& text, bool* negative, QString* digits, int* exp10)
{
    const QString s = text.trimmed();
    int i = 0;
    const int n = int(s.size());
    *negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) {
        *negative = s[i] == '-';
        ++i;
    }
    QString intPart, frac;
    bool commas = false;
    int sinceComma = -1;
    while (i < n && (s[i].isDigit() || s[i] == ',')) {
        if (s[i] == ',') {
            if (intPart.isEmpty() || (sinceComma >= 0 && sinceComma != 3))
                return false;
            commas = true;
            sinceComma = 0;
        } else {
            // isDigit also accepts non-ASCII digits, and this rejects them.
            if (s[i].unicode() > '9')
                return false;
            intPart += s[i];
            if (sinceComma >= 0)
                ++sinceComma;
        }
        ++i;
    }
    // The group after the last comma must have three digits, so "1,23" fails.
    if (commas && sinceComma != 3)
        return false;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() <= '9')
            frac += s[i++];
    }
    // At least one digit is needed: "." and "-" alone fail.
    if (intPart.isEmpty() && frac.isEmpty())
        return false;
    int e = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < n && (s[i] == '-' || s[i] == '+')) {
            eneg = s[i] == '-';
            ++i;
        }
        QString ed;
        while (i < n && s[i].isDigit() && s[i].unicode() <= '9')
            ed += s[i++];
        // An exponent has one to three digits, which keeps e small enough for the shifts below.
        if (ed.isEmpty() || ed.size() > 3)
            return false;
        e = eneg ? -ed.toInt() : ed.toInt();
    }
    // Trailing characters reject the text: "12abc" fails. For "1,234.56" the result is digits
    // "123456" and exp10 -2.
    if (i != n)
        return false;
    *digits = intPart + frac;
    *exp10 = e - int(frac.size());
    // No leading zeros that could overflow the count of digits.
    int lead = 0;
    // At least one digit is kept, so "000" becomes "0".
    while (lead < digits->size() - 1 && (*digits)[lead] == '0')
        ++lead;
    digits->remove(0, lead);
    return true;
}

// digits * 10^exp10 expressed in units of 10^-scale, rounded half away from zero.
bool toUnits(const QString& digits, int exp10, int scale, qint64* out)
{
    // "1,234.56" at scale 2 gives shift 0, hence 123456 units.
    int shift = exp10 + scale; // multiply the digit string by 10^shift
    QString d = digits;
    if (shift >= 0) {
        // Eighteen decimal digits always fit in qint64. Longer strings fail unless they are all
        // zeros, which give 0.
        if (d.size() + shift > 18) {
            bool allZero = true;
            for (QChar c : d)
                allZero = allZero && c == '0';
            if (!allZero)
                return false;
            *out = 0;
            return true;
        }
        d += QString(shift, QChar('0'));
        *out = d.toLongLong();
        return true;
    }
    // For "0.125" at scale 2 (digits "125", exp10 -3): drop is 1, kept is "12", and the first
    // dropped digit is '5', so the result is 13. The sign is applied by the caller, which makes
    // this rounding half away from zero.
    const int drop = -shift;
    // When every digit lies below the first dropped place, the value is under a tenth of a unit.
    if (drop > d.size()) {
        *out = 0;
        return true;
    } // below half a unit even before rounding
    const QString kept = d.left(d.size() - drop);
    const QChar first = d[d.size() - drop];
    if (kept.size() > 18)
        return false;
    qint64 v = kept.isEmpty() ? 0 : kept.toLongLong();
    if (first >= '5')
        ++v;
    *out = v;
    return true;
}

} // namespace

bool mulDivRounded(qint64 a, qint64 num, qint64 den, qint64* out)
{
    if (den == 0)
        return false;
    // The product of two 64-bit values always fits in 128 bits.
    __int128 p = __int128(a) * num;
    bool neg = (p < 0) != (den < 0);
    __int128 pa = p < 0 ? -p : p;
    __int128 da = den < 0 ? -__int128(den) : __int128(den);
    __int128 q = pa / da, r = pa % da;
    // Rounding is half away from zero: 5/2 gives 3 and -5/2 gives -3.
    if (r * 2 >= da)
        ++q;
    if (q > std::numeric_limits<qint64>::max())
        return false;
    *out = neg ? -qint64(q) : qint64(q);
    return true;
}

std::optional<Decimal> Decimal::parse(const QString& text)
{
    bool neg;
    QString digits;
    int e;
    if (!scan(text, &neg, &digits, &e))
        return std::nullopt;
    // The scale is the number of decimals the text carries after its exponent, so "1.50" gives
    // scale 2 and "1e3" gives scale 0 with 1000 units.
    int scale = std::max(0, -e);
    if (scale > 18) {
        // Keep 18 decimals (rounded).
        scale = 18;
    }
    qint64 u;
    if (!toUnits(digits, e, scale, &u))
        return std::nullopt;
    Decimal d{neg ? -u : u, scale};
    // Trailing zeros are stripped, so "1.50" is stored as units 15, scale 1.
    while (d.scale > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.scale;
    }
    return d;
}

std::optional<Decimal> Decimal::fromDouble(double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        return std::nullopt;
    // Fifteen significant digits drop the binary noise, so 0.1 reads as "0.1". The text may come
    // out in exponent form, which scan accepts.
    return parse(QString::number(v, 'g', 15));
}

double Decimal::toDouble() const { return double(units) / double(kPow10[scale]); }

QString Decimal::toString() const
{
    if (scale == 0)
        return QString::number(units);
    const bool neg = units < 0;
    // This negates without overflowing the smallest qint64. For units -125 at scale 2 the result
    // is "-1.25"; for 5 at scale 2, padding gives "005" and then "0.05".
    const quint64 a = neg ? quint64(-(units + 1)) + 1 : quint64(units);
    QString s = QString::number(a).rightJustified(scale + 1, '0');
    s.insert(s.size() - scale, '.');
    return neg ? '-' + s : s;
}

std::optional<Money> Money::fromDouble(double v)
{
    // At 9e16 pesos, times 100 still fits below the qint64 maximum.
    if (!std::isfinite(v) || std::fabs(v) >= 9e16)
        return std::nullopt;
    // Far from half a centavo, the nearest centavo is plain to see (at these magnitudes a double
    // holds the centavos to better than a millionth).
    const double hundred = v * 100.0;
    // Below 1e9 centavos, a fraction that is not within a millionth of a half rounds directly.
    // -1.234 gives -123.4, whose floor is -124 with a fraction of 0.6, so the result is -123.
    if (std::fabs(hundred) < 1e9) {
        const double fl = std::floor(hundred);
        const double frac = hundred - fl;
        if (std::fabs(frac - 0.5) > 1e-6)
            return fromCentavos(qint64(frac < 0.5 ? fl : fl + 1));
    }
    // Near a half: the decimal the value stands for (15 significant digits), rounded once.
    bool neg;
    QString digits;
    int e;
    // For 12.345, the value times 100 is 1234.4999…, which is near a half, so the text "12.345" is
    // used instead and rounds to 1235.
    if (!scan(QString::number(v, 'g', 15), &neg, &digits, &e))
        return std::nullopt;
    qint64 c;
    if (!toUnits(digits, e, 2, &c))
        return std::nullopt;
    return fromCentavos(neg ? -c : c);
}

std::optional<Money> Money::parse(const QString& text)
{
    bool neg;
    QString digits;
    int e;
    if (!scan(text, &neg, &digits, &e))
        return std::nullopt;
    qint64 c;
    if (!toUnits(digits, e, 2, &c))
        return std::nullopt;
    return fromCentavos(neg ? -c : c);
}

std::optional<Money> Money::parseTyped(const QString& text)
{
    bool neg;
    QString digits;
    int e;
    // Exponent notation is refused outright.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive) || !scan(text, &neg, &digits, &e))
        return std::nullopt;
    // Digits below the centavo must all be zero: the amount is taken as typed, never rounded.
    for (int i = int(digits.size()) - 1, place = e; i >= 0 && place < -2; --i, ++place)
        if (digits[i] != QLatin1Char('0'))
            return std::nullopt;
    qint64 c;
    if (!toUnits(digits, e, 2, &c))
        return std::nullopt;
    return fromCentavos(neg ? -c : c);
}

std::optional<Money> Money::fromValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    // A Money already held in the variant is returned as it is.
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // Integers, including bool, count as whole pesos; the ±9e16 limit keeps p × 100 within 64
    // bits.
    case QMetaType::Bool: {
        const qint64 p = v.toLongLong();
        if (p > 90000000000000000LL || p < -90000000000000000LL)
            return std::nullopt;
        return fromPesos(p);
    }
    case QMetaType::Double:
    case QMetaType::Float: return fromDouble(v.toDouble());
    // Strings and any other type are read as decimal text.
    default: return parse(v.toString());
    }
}

static QString centavosText(qint64 c, bool grouping)
{
    const bool neg = c < 0;
    const quint64 a = neg ? quint64(-(c + 1)) + 1 : quint64(c);
    QString whole = QString::number(a / 100);
    if (grouping)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, ',');
    // Cents are padded, so 5 becomes "05".
    const QString cents = QString::number(a % 100).rightJustified(2, '0');
    return (neg ? QStringLiteral("-") : QString()) + whole + '.' + cents;
}

QString Money::toString() const { return centavosText(m_c, true); }
QString Money::plain() const { return centavosText(m_c, false); }

Money Money::times(const Decimal& factor) const
{
    qint64 out = 0;
    // Example: 1000 centavos times units 15, scale 1, gives 1000 × 15 / 10 = 1500.
    mulDivRounded(m_c, factor.units, kPow10[factor.scale], &out);
    return fromCentavos(out);
}

Money Money::percent(const Decimal& pct) const
{
    qint64 out = 0;
    // units / 10^scale / 100; scale <= 16 keeps the denominator in 64 bits.
    if (pct.scale <= 16)
        mulDivRounded(m_c, pct.units, kPow10[pct.scale] * 100, &out);
    else
        mulDivRounded(m_c, pct.units / kPow10[pct.scale - 16], kPow10[16] * 100, &out);
    // 12.5 % of 1000 centavos: 1000 × 125 / (10 × 100) = 125.
    return fromCentavos(out);
}

std::optional<Money> Money::dividedBy(qint64 n) const
{
    qint64 out;
    // n = 0 fails through den == 0.
    if (!mulDivRounded(m_c, 1, n, &out))
        return std::nullopt;
    return fromCentavos(out);
}

std::optional<Decimal> Money::percentOf(Money part, Money whole, int decimals)
{
    if (whole.m_c == 0 || decimals < 0 || decimals > 12)
        return std::nullopt;
    qint64 out;
    // part 250 and whole 1000 with 2 decimals: 250 × 10000 / 1000 = 2500, which is 25.00. The cap
    // of 12 decimals keeps 100 × 10^decimals within 64 bits.
    if (!mulDivRounded(part.m_c, 100 * kPow10[decimals], whole.m_c, &out))
        return std::nullopt;
    return Decimal{out, decimals};
}

namespace {

bool isDigitChar(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

Decimal leadingNumber(const QString& text)
{
    const QString s = text.trimmed();
    int i = 0;
    const int n = int(s.size());
    bool neg = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        neg = s[i] == QLatin1Char('-');
        ++i;
    }
    qint64 units = 0;
    int scale = 0;
    int digits = 0;
    while (i < n && isDigitChar(s[i])) {
        // Leading zeros do not count toward the 18 digits.
        if (digits < 18) { // beyond 18 significant digits the cell is no sane number
            units = units * 10 + (s[i].unicode() - '0');
            if (units != 0)
                ++digits;
        }
        ++i;
    }
    // Reading stops at the first character that is neither a digit nor the point, so "1,234" gives
    // 1 and text without digits gives 0.
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigitChar(s[i])) {
            if (digits < 18 && scale < 18) {
                units = units * 10 + (s[i].unicode() - '0');
                ++scale;
                if (units != 0)
                    ++digits;
            }
            ++i;
        }
    }
    return Decimal{neg ? -units : units, scale};
}

Money leadingAmount(const QString& text)
{
    const Decimal d = leadingNumber(text);
    qint64 c = 0;
    // "12.345": 12345 × 100 / 1000 = 1234.5, which rounds to 1235 centavos. A failure gives zero.
    if (!mulDivRounded(d.units, 100, kPow10[d.scale], &c))
        return Money{};
    return Money::fromCentavos(c);
}

Money rate(const std::optional<double>& value)
{
    if (!value)
        return Money{};
    // A value fromDouble refuses counts as zero.
    return Money::fromDouble(*value).value_or(Money{});
}

Decimal percentage(double value)
{
    const std::optional<Decimal> d = Decimal::fromDouble(value);
    if (!d)
        return Decimal{};
    if (d->scale <= 4)
        return *d;
    qint64 u = 0;
    // More than four places round to four: 12.34567 (units 1234567, scale 5) becomes units 123457,
    // scale 4.
    mulDivRounded(d->units, 1, kPow10[d->scale - 4], &u);
    return Decimal{u, 4};
}

std::optional<Money> amountOf(const Decimal& quantity, Money price, const Decimal& pct)
{
    // centavos x q.units x (100 x 10^ps + p.units) / (10^qs x 100 x 10^ps), all in 128 bits.
    if (quantity.scale > 18 || pct.scale > 8 || quantity.scale < 0 || pct.scale < 0)
        return std::nullopt;
    // Here (100 + pct) is scaled by 10^ps: 12.5 % gives 1000 + 125 = 1125. A negative factor means
    // below -100 %.
    const __int128 factor = __int128(100) * kPow10[pct.scale] + pct.units;
    if (factor < 0)
        return std::nullopt;
    const __int128 pq = __int128(price.centavos()) * quantity.units; // |pq| < 2^126
    // Refuses a pq so large that pq × factor would overflow 128 bits.
    const __int128 limit = (~__uint128_t(0) >> 1) / (factor == 0 ? 1 : factor);
    if (pq > limit || pq < -limit)
        return std::nullopt; // the product does not fit
    const __int128 num = pq * factor;
    // Quantity 1.5, price 1000 centavos and 12.5 %: 15000 × 1125 / 10000 = 1687.5, which rounds to
    // 1688.
    const __int128 den = __int128(kPow10[quantity.scale]) * 100 * kPow10[pct.scale];
    const bool neg = num < 0;
    const __int128 a = neg ? -num : num;
    __int128 q = a / den;
    if ((a % den) * 2 >= den)
        ++q;
    if (q > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return Money::fromCentavos(neg ? -qint64(q) : qint64(q));
}

} // namespace qdb
