/*
 * Prices the cash assessment's lines from plain values, leaving the number arithmetic to the
 * pricing helpers. examNeeds tells a caller which patient facts to gather before examBasePrice
 * reads them. The line helpers turn Price and Quantity texts into Amount texts and a gross. The
 * Stat, Holiday, timer and mark-up passes rewrite the rows of a grid snapshot in place.
 */
#include "billing/AssessmentPricing.h"

namespace assessmentpricing {

namespace {

// Exact, case-sensitive match of three station codes; only BEZ admissions consult it.
bool isIntensiveStation(const QString& s)
{
    return s == QLatin1String("ICU") || s == QLatin1String("NUR") || s == QLatin1String("PICU");
}

// The rate of a room class A to G; nullopt for any other class.
std::optional<Money> classAtoG(const pricing::Rates& r, const QString& cls)
{
    // Only a single capital letter from A to G passes: "a", "AA" or "" give nullopt, which callers
    // turn into a zero price.
    if (cls.size() != 1 || cls[0] < QLatin1Char('A') || cls[0] > QLatin1Char('G'))
        return std::nullopt;
    return r.ofClass(cls);
}

} // namespace

bool isNumericText(const QString& text)
{
    const QString s = text.trimmed();
    int i = 0;
    // At most one leading sign is consumed, so "+" alone has no digit and is refused, and "--1"
    // fails on its second sign.
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    int points = 0;
    for (; i < s.size(); ++i) {
        // A second point makes ++points exceed 1 and falls to the refusal: " -12.5 " is numeric,
        // "1.2.3" and "." are not.
        if (s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            ++digits;
        else if (s[i] == QLatin1Char('.') && ++points <= 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

ExamNeeds examNeeds(const pricing::Switches& s, const QString& idNum)
{
    ExamNeeds n;
    // For other clients, or a numeric IdNum (an admission), nothing extra is needed and every flag
    // stays false.
    if (s.clientName != QLatin1String("BEZ") || isNumericText(idNum))
        return n;
    n.erVisit = s.allowERRate;
    n.erRate = s.allowERRate;
    n.planCI = true;
    return n;
}

Money examBasePrice(const pricing::Switches& s, const ExamFacts& f, const pricing::Rates& r)
{
    if (s.clientName != QLatin1String("BEZ")) {
        if (s.allowAssessmentRateG)
            return r.g();
        if (f.idNum.endsWith(QLatin1Char('B')))
            return r.a();
        return classAtoG(r, f.roomClass).value_or(Money{});
    }
    if (isNumericText(f.idNum)) {
        if (isIntensiveStation(f.stationID))
            return r.e();
        return classAtoG(r, f.roomClass).value_or(Money{});
    }
    // f.erVisit and f.erRate hold values only when examNeeds asked the caller for them.
    if (s.allowERRate && f.erVisit)
        return f.erRate;
    return f.planCI ? r.h() : r.a();
}

QString priceEditableFlag(const QString& fixrate)
{
    // Only exactly "N" gives "Y"; "n", "" or any other text gives "N".
    return fixrate == QLatin1String("N") ? QStringLiteral("Y") : QStringLiteral("N");
}

QString lineAmount(const QString& price, const QString& quantity, int pct)
{
    // Each text is read only up to its first non-number, so "2 pcs" counts as 2. An amount the
    // helper cannot form yields a zero Money.
    return pricing::amountOf(pricing::leadingNumber(quantity), pricing::leadingAmount(price), Decimal::whole(pct))
        .value_or(Money{})
        .plain();
}

// Without the boxes in use, no surcharge applies whatever Stat and Holiday hold.
int surchargeNow(bool boxesInUse, bool stat, bool holiday) { return boxesInUse ? pricing::surchargePercent(stat, holiday) : 0; }

std::optional<QString> computedAmount(const PriceRow& row, int pct)
{
    // A line with neither Price nor Amount is still computed, so a fresh row shows a zero amount.
    if (pricing::isBlank(row.price) && !pricing::isBlank(row.amount))
        return std::nullopt;
    return lineAmount(row.price, row.quantity, pct);
}

bool quantityAccepted(const QString& quantity)
{
    const QString q = quantity.trimmed();
    if (q.isEmpty())
        return true;
    const std::optional<Decimal> d = Decimal::parse(q);
    // The limit scales with the decimals: "12.5" parses to 125 units at scale 1 and must stay at
    // or below 99990. "0", negative values and five decimals are refused.
    return d && d->units > 0 && d->scale <= 4 && d->units <= 9999 * qdb::kPow10[d->scale];
}

QString grossText(const QList<PriceRow>& rows) { return pricing::gross(rows).toString(); }

bool applyHoliday(PriceRow& row, const Decimal& rate)
{
    // Only "PA" rows with a Price qualify. A failed raise or amount returns false before any field
    // is written, so the row is never half-changed.
    if (row.dept != QLatin1String("PA") || pricing::isBlank(row.price))
        return false;
    const std::optional<Money> raised = pricing::holidayPrice(pricing::leadingAmount(row.price), rate);
    if (!raised)
        return false;
    const Decimal qty = pricing::isBlank(row.quantity) ? Decimal::whole(1) : pricing::leadingNumber(row.quantity);
    const std::optional<Money> amount = pricing::amountOf(qty, *raised);
    if (!amount)
        return false;
    // Writes happen only after both results exist. Any mark-up is dropped because Amount is now
    // the plain Quantity x raised price.
    row.price = raised->plain();
    row.amount = amount->plain();
    row.type = QStringLiteral("ROUTINE");
    row.markup.reset();
    return true;
}

std::optional<QString> priceForType(const QString& dept, const QString& type, const QString& routinePrice)
{
    // Both early returns keep the current price. Only an unparsable RoutinePrice falls back to
    // "0".
    if (dept == QLatin1String("MD"))
        return std::nullopt;
    if (dept == QLatin1String("PA") && type == QLatin1String("STAT"))
        return std::nullopt;
    // A plain number without a fixed number of decimals: "300", "12.5".
    const std::optional<Decimal> d = Decimal::parse(routinePrice.trimmed());
    return d ? pricing::plainNumber(*d) : QStringLiteral("0");
}

bool isPriced(const PriceRow& row) { return !pricing::isBlank(row.price) && !pricing::isBlank(row.amount); }

pricing::PassResult statClick(QList<PriceRow>& rows, bool ticked)
{
    // The Stat box sets 30 % or none, then marks the Type of exactly the rows the pass priced.
    pricing::PassResult res = pricing::surchargePass(rows, ticked ? 30 : 0);
    pricing::markType(rows, res.priced, ticked);
    return res;
}

pricing::PassResult holidayClick(QList<PriceRow>& rows, bool ticked) { return pricing::surchargePass(rows, ticked ? 30 : 0); }

std::optional<pricing::PassResult> timerPass(QList<PriceRow>& rows, bool stat, bool holiday)
{
    if (!stat && !holiday)
        return std::nullopt;
    // Both boxes give 50 % and one box gives 30 %, so the timer reapplies the combined rate the
    // clicks set separately.
    return pricing::surchargePass(rows, stat && holiday ? 50 : 30);
}

bool takesMarkup(const PriceRow& row) { return row.dept != QLatin1String("MD") && isPriced(row); }

// Both mark-up passes share takesMarkup, so doctors' fees and unpriced rows stay out of each.
void applyMarkup(QList<PriceRow>& rows, const Decimal& pct) { pricing::markupPick(rows, pct, takesMarkup); }

void removeMarkup(QList<PriceRow>& rows) { pricing::markupUncheck(rows, takesMarkup); }

} // namespace assessmentpricing
