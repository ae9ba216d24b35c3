/*
 * Pricing helpers for charge rows. They snapshot the global pricing switches, map class letters to
 * rates and read the ER flag and ER rate from the database. They also reprice lists of PriceRow
 * for stat or holiday surcharges, holiday rates and mark-ups. Each repriced row gets its amount
 * through rowAmount, rounded once, and written back as plain text; gross then totals the amount
 * texts.
 */
#include "core/ChargePricing.h"

#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/db/Database.h"

namespace pricing {

Switches switches()
{
    using namespace modGlobals;
    // Copies the global flags into one value so the pricing rules read a single snapshot.
    Switches s;
    s.clientName = gstrClientName;
    s.isWexmora = gblnIsWexmora;
    s.internationalRate = gblnInternationalRate;
    s.allowICURate = gblnAllowICURate;
    s.allowERRate = gblnAllowERRate;
    s.allowHMORate = gblnAllowHMORate;
    s.hmoSocializedPricing = gblnHMOSocializedPricing;
    s.hmoPriceToAllPatients = gblnHMOPriceToAllPatients;
    s.isMarkup = gblnIsMarkup;
    s.allowMarkup = gblnAllowMarkup;
    s.allowAssessmentRateG = gblnAllowAssessmentRateG;
    s.holidayRate = percentage(gdblHolidayRate);
    s.holidayToday = gblnHolidayToday;
    return s;
}

std::optional<Money> Rates::ofClass(const QString& letter) const
{
    if (letter.size() != 1 || letter[0] < QLatin1Char('A') || letter[0] > QLatin1Char('I'))
        return std::nullopt;
    return byClass[letter[0].unicode() - 'A'];
}

Rates ratesOf(const ClassRates& r, double outpatient)
{
    Rates out;
    out.outpatient = rate(outpatient);
    const double byClass[9] = {r.RateA, r.RateB, r.RateC, r.RateD, r.RateE, r.RateF, r.RateG, r.RateH, r.RateI};
    for (int i = 0; i < 9; ++i)
        out.byClass[i] = rate(byClass[i]);
    return out;
}

// ---- Emergency-room rate ----

bool Check_IfERRate(qdb::Database& db, const QString& number)
{
    // coalesce treats a null and an empty ERNum alike, both giving 'N'.
    const qdb::RecordSet rs = db.query(QStringLiteral("Select Case When coalesce(ERNum,'') <> '' Then 'Y' Else 'N' End As ERNum "
                                                      "from PATIENT_DATA..tboutpatient where IDNum = ?"),
                                       {number});
    // An outpatient with no row counts as not ER.
    return !rs.isEmpty() && rs.text(0, 0) == QLatin1String("Y");
}

Money GetERRate(qdb::Database& db, const QString& examCode)
{
    const qdb::RecordSet rs = db.query(QStringLiteral("Select * from Build_File..tbcoQELExam where QELExamID = ?"), {examCode});
    // An unknown exam or a null RateI gives a zero rate.
    if (rs.isEmpty())
        return Money{};
    const QVariant v = rs.value(0, "RateI");
    return v.isNull() ? Money{} : Money::fromValue(v).value_or(Money{});
}

// ---- Rows ----

bool isExamRow(const PriceRow& row) { return row.dept == QLatin1String("PA"); }

QString plainNumber(const Decimal& d)
{
    QString s = d.toString();
    // Zeros are trimmed only after a decimal point: "12.500" gives "12.5", "12.00" gives "12", and
    // "1200" is unchanged.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

namespace {

// A row's amount at a percentage, rounded once: its base amount x (100 + pct) / 100 when it has
// one, else Quantity x Price x (100 + pct) / 100.
std::optional<Money> rowAmount(const PriceRow& row, const Decimal& pct)
{
    if (row.base)
        return amountOf(Decimal::whole(1), *row.base, pct);
    return amountOf(leadingNumber(row.quantity), leadingAmount(row.price), pct);
}

} // namespace

Money gross(const QList<PriceRow>& rows)
{
    Money sum;
    for (const PriceRow& r : rows)
        sum += leadingAmount(r.amount);
    return sum;
}

int surchargePercent(bool stat, bool holiday)
{
    // Stat and holiday together give 50, either alone gives 30, and neither gives 0.
    if (stat && holiday)
        return 50;
    return (stat || holiday) ? 30 : 0;
}

std::optional<Money> lineAmount(const PriceRow& row, int pct)
{
    if (isBlank(row.price))
        return std::nullopt;
    return rowAmount(row, Decimal::whole(pct));
}

PassResult surchargePass(QList<PriceRow>& rows, int pct)
{
    PassResult res;
    const Decimal p = Decimal::whole(pct);
    for (int i = 0; i < rows.size(); ++i) {
        PriceRow& row = rows[i];
        // Rows with a blank amount or price are skipped, not zeroed, yet they still count in the
        // gross below.
        if (isBlank(row.amount) || isBlank(row.price))
            continue;
        const Money price = leadingAmount(row.price);
        const std::optional<Money> amount = lineAmount(row, pct);
        if (!amount)
            continue; // no amount fits: the line keeps what it has
        row.amount = amount->plain();
        row.markup.reset();
        res.priced.append(i);
        // One unit of this row's price at the surcharge, e.g. price 200 at 30 gives 260; the last
        // priced row's value is kept.
        res.lastWorkPrice = amountOf(Decimal::whole(1), price, p);
    }
    res.gross = gross(rows);
    return res;
}

void markType(QList<PriceRow>& rows, const QList<int>& priced, bool stat)
{
    // Only rows the pass priced get a type.
    for (int i : priced)
        rows[i].type = stat ? QStringLiteral("STAT") : QStringLiteral("ROUTINE");
}

std::optional<Money> holidayPrice(Money price, const Decimal& rate) { return amountOf(Decimal::whole(1), price, rate); }

std::optional<Money> applyHolidayRate(PriceRow& row, const Decimal& rate)
{
    // Only PA (exam) rows with both a price and an amount take the holiday rate.
    if (row.dept != QLatin1String("PA") || isBlank(row.price) || isBlank(row.amount))
        return std::nullopt;
    if (row.base) {
        // The requested amount is raised; the price per unit shown follows it.
        const std::optional<Money> base = holidayPrice(*row.base, rate);
        if (!base)
            return std::nullopt;
        const Decimal q = leadingNumber(row.quantity);
        // A whole positive quantity divides the raised base, e.g. 300 at rate 10 gives 330, and
        // over 3 units gives 110. Any other quantity keeps the whole base as the unit price.
        const std::optional<Money> unit = q.scale == 0 && q.units > 0 ? base->dividedBy(q.units) : base;
        row.base = *base;
        row.amount = base->plain();
        row.price = unit.value_or(*base).plain();
        row.markup.reset();
        return unit;
    }
    const std::optional<Money> raised = holidayPrice(leadingAmount(row.price), rate);
    if (!raised)
        return std::nullopt;
    // Without a base, the price is raised first and the amount is worked out again from the
    // quantity.
    const std::optional<Money> amount = amountOf(leadingNumber(row.quantity), *raised);
    if (!amount)
        return std::nullopt;
    row.price = raised->plain();
    row.amount = amount->plain();
    row.markup.reset();
    return raised;
}

MarqueeStep marqueeStep(int pos, const QString& greeting)
{
    MarqueeStep st;
    // A position past the greeting's end gives an empty caption and restarts at 1. Otherwise the
    // caption is the first pos characters, e.g. pos 2 of "Hello" shows "He".
    if (pos > greeting.size()) {
        st.nextPos = 1;
        return st;
    }
    st.caption = greeting.left(pos);
    st.nextPos = pos + 1;
    return st;
}

// ---- Mark-up ----

std::optional<Decimal> markupPercent(const QString& text)
{
    const std::optional<Decimal> d = Decimal::parse(text.trimmed());
    // Accepts at most 4 decimals and no negative. The bound compares scaled units, e.g. "12.5" is
    // 125 against 10000, so the limit is 1000 percent.
    if (!d || d->scale > 4 || d->units < 0)
        return std::nullopt;
    if (d->units > 1000 * qdb::kPow10[d->scale])
        return std::nullopt;
    return d;
}

std::optional<Money> markupPick(QList<PriceRow>& rows, const Decimal& pct, const RowFilter& acts)
{
    std::optional<Money> last;
    for (PriceRow& row : rows) {
        if (!acts(row))
            continue;
        const Money price = leadingAmount(row.price);
        const std::optional<Money> amount = rowAmount(row, pct);
        if (!amount)
            continue;
        row.amount = amount->plain();
        // The row remembers its percentage until markupUncheck or another pass clears it.
        row.markup = pct;
        // The result is the unit price at pct of the last row that took the mark-up; nullopt when
        // none did.
        last = amountOf(Decimal::whole(1), price, pct);
    }
    return last;
}

void markupUncheck(QList<PriceRow>& rows, const RowFilter& acts)
{
    for (PriceRow& row : rows) {
        if (!acts(row))
            continue;
        // A zero percentage restores the plain amount from the base or from quantity times price.
        const std::optional<Money> amount = rowAmount(row, Decimal{});
        if (!amount)
            continue;
        row.amount = amount->plain();
        row.markup.reset();
    }
}

} // namespace pricing
