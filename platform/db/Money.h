#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <optional>

// Exact amounts of money: a signed 64-bit count of centavos. Nothing is held or computed in a
// double. A value from a REAL column is rounded half away from zero to the centavo as it is read;
// typed text is read as decimal text; a product, a quotient or a percentage is rounded once, half
// away from zero; a sum is exact.
namespace qdb {

// Powers of ten that fit in 64 bits (10^0 to 10^18): the scales of decimals and centavos.
inline constexpr qint64 kPow10[] = {1LL,
                                    10LL,
                                    100LL,
                                    1000LL,
                                    10000LL,
                                    100000LL,
                                    1000000LL,
                                    10000000LL,
                                    100000000LL,
                                    1000000000LL,
                                    10000000000LL,
                                    100000000000LL,
                                    1000000000000LL,
                                    10000000000000LL,
                                    100000000000000LL,
                                    1000000000000000LL,
                                    10000000000000000LL,
                                    100000000000000000LL,
                                    1000000000000000000LL};

// An exact decimal number: units / 10^scale (a quantity "1.5", a percentage "12.5").
struct Decimal {
    qint64 units = 0;
    int scale = 0; // 0..18

    static Decimal whole(qint64 n) { return Decimal{n, 0}; }
    // Decimal text: optional sign, digits (with "," between thousands), optional "." and decimals.
    static std::optional<Decimal> parse(const QString& text);
    // The shortest decimal that reads back as `v` to 15 significant digits (how a REAL column's
    // value was typed); nullopt for infinities, NaN and magnitudes beyond 10^15.
    static std::optional<Decimal> fromDouble(double v);
    double toDouble() const;
    QString toString() const; // plain: "-12.5"
    bool isZero() const { return units == 0; }
};

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCentavos(qint64 c)
    {
        Money m;
        m.m_c = c;
        return m;
    }
    static Money fromPesos(qint64 p) { return fromCentavos(p * 100); }
    // A REAL value rounded half away from zero to the centavo. nullopt for NaN, infinities and
    // amounts beyond what 64 bits of centavos hold.
    static std::optional<Money> fromDouble(double v);
    // Decimal text ("1,234.56", "-0.125", "12"); more than two decimals round half away from zero.
    // nullopt for anything else (empty text included).
    static std::optional<Money> parse(const QString& text);
    // What a user typed as an amount: decimal text of at most two decimals ("12.50", "1,000");
    // nullopt for a third decimal that is not zero ("10.125"), for which parse would round.
    static std::optional<Money> parseTyped(const QString& text);
    // A database or report value: integers are pesos, doubles round as fromDouble, text parses.
    // nullopt for null and for what is no amount.
    static std::optional<Money> fromValue(const QVariant& v);

    constexpr qint64 centavos() const { return m_c; }
    // For a spreadsheet cell or a chart only, never for further computing.
    double toDouble() const { return double(m_c) / 100.0; }

    // "#,##0.00": "-1,234.50"
    QString toString() const;
    // "0.00" with no grouping: "-1234.50" (how an amount is bound as text)
    QString plain() const;

    Money operator-() const { return fromCentavos(-m_c); }
    Money operator+(Money o) const { return fromCentavos(m_c + o.m_c); }
    Money operator-(Money o) const { return fromCentavos(m_c - o.m_c); }
    Money& operator+=(Money o)
    {
        m_c += o.m_c;
        return *this;
    }
    Money& operator-=(Money o)
    {
        m_c -= o.m_c;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

    // Times a whole quantity (exact) or a decimal one (rounded once).
    Money times(qint64 quantity) const { return fromCentavos(m_c * quantity); }
    Money times(const Decimal& factor) const;
    // `percent` per cent of this amount ("12.5" -> 12.5 %), rounded once.
    Money percent(const Decimal& percent) const;
    // This amount divided by n (an average), rounded once; n = 0 gives nullopt.
    std::optional<Money> dividedBy(qint64 n) const;
    // `part` as a percentage of `whole` with `decimals` decimals, rounded once; nullopt when whole is 0.
    static std::optional<Decimal> percentOf(Money part, Money whole, int decimals = 2);

private:
    qint64 m_c = 0;
};

// a * num / den rounded half away from zero; false on overflow of 64 bits or den == 0.
bool mulDivRounded(qint64 a, qint64 num, qint64 den, qint64* out);

// ---- Numbers of grid cells and rates ----

// The leading decimal number of a cell's text ("12.5 pcs" -> 12.5, "1,234" -> 1, "abc" -> 0).
Decimal leadingNumber(const QString& text);
// The leading number of a cell as an amount, rounded half away from zero to the centavo.
Money leadingAmount(const QString& text);
// A rate of the database or a component: null counts 0; the value rounds half away from zero to
// the centavo at 15 significant digits.
Money rate(const std::optional<double>& value);
// A percentage as an exact decimal of at most four places (a REAL setting such as HolidayRate).
Decimal percentage(double value);
// quantity x price x (100 + pct) / 100, rounded once half away from zero; nullopt on overflow.
std::optional<Money> amountOf(const Decimal& quantity, Money price, const Decimal& pct = Decimal{});

} // namespace qdb

Q_DECLARE_METATYPE(qdb::Money)
