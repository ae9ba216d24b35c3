#include "requests/Pricing.h"

#include <limits>

namespace pricing {

namespace {

bool classAtoE(const QString& c) { return c.size() == 1 && c[0] >= QLatin1Char('A') && c[0] <= QLatin1Char('E'); }

} // namespace

Money leadingAmount(const QString& text)
{
    const Decimal d = leadingNumber(text);
    qint64 c = 0;
    if (!qdb::mulDivRounded(d.units, 100, qdb::kPow10[d.scale], &c))
        return Money{};
    return Money::fromCentavos(c);
}

Money rate(const std::optional<double>& value)
{
    if (!value)
        return Money{};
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
    qdb::mulDivRounded(d->units, 1, qdb::kPow10[d->scale - 4], &u);
    return Decimal{u, 4};
}

std::optional<Money> Rates::ofClass(const QString& letter) const
{
    if (letter.size() != 1 || letter[0] < QLatin1Char('A') || letter[0] > QLatin1Char('I'))
        return std::nullopt;
    return byClass[letter[0].unicode() - 'A'];
}

// ---- In-patient ----

InPatientNeeds inPatientNeeds(const Switches& s, const QString& patientKind, const QString& roomClass)
{
    InPatientNeeds n;
    const bool in = patientKind == QLatin1String("I");
    n.priceClass = in && s.clientName == QLatin1String("BEZ");
    n.radiologyHmo = in && s.clientName == QLatin1String("LUWO");
    n.wexmora = s.isWexmora;
    n.international = s.internationalRate && classAtoE(roomClass);
    n.internationalRoomRate = n.international;
    n.hmo = s.hmoSocializedPricing || s.hmoPriceToAllPatients;
    n.icu = s.allowICURate || n.hmo;
    n.icuRate = s.allowICURate || s.hmoPriceToAllPatients;
    n.hmoIcuRate = s.hmoSocializedPricing;
    return n;
}

Money inPatientExamPrice(const Switches& s, const InPatientFacts& f, const Rates& r)
{
    Money price;
    // 1. Base.
    if (f.patientKind != QLatin1String("I")) {
        price = r.outpatient;
    } else if (s.clientName == QLatin1String("BEZ")) {
        price = r.ofClass(f.priceClass).value_or(price);
    } else if (s.clientName == QLatin1String("LUWO") && f.radiologyHmo) {
        price = r.h();
    } else {
        price = r.ofClass(f.roomClass).value_or(price);
    }
    // 2. Wexmora.
    if (s.isWexmora && f.wexmora)
        price = r.f();
    // 3. International company: the HMO rate of the room class, classes A to E only.
    if (s.internationalRate && f.international && classAtoE(f.roomClass))
        price = f.internationalRoomRate;
    // 4. Intensive care.
    if (s.allowICURate && f.icu)
        price = f.icuRate;
    // 5. Socialized HMO pricing.
    if (s.hmoSocializedPricing) {
        if (f.hmo && f.icu)
            price = f.hmoIcuRate;
        else if (f.hmo)
            price = r.ofClass(f.roomClass) ? f.internationalRoomRate : price;
        else
            price = r.ofClass(f.roomClass).value_or(price);
    }
    // 6. HMO price to all patients.
    if (s.hmoPriceToAllPatients) {
        if (f.hmo)
            price = r.h();
        else if (f.icu)
            price = f.icuRate;
        else
            price = r.ofClass(f.roomClass).value_or(price);
    }
    return price;
}

// ---- Out-patient ----

OutPatientNeeds outPatientNeeds(const Switches& s, bool endsInB)
{
    OutPatientNeeds n;
    const bool luwo = s.clientName == QLatin1String("LUWO");
    const bool socialized = s.hmoSocializedPricing && endsInB;
    n.hmo = (!luwo && s.allowHMORate) || socialized || s.hmoPriceToAllPatients;
    n.er = (!luwo && !s.allowHMORate && s.allowERRate) || socialized || s.hmoPriceToAllPatients;
    n.erRate = !luwo && !s.allowHMORate && s.allowERRate;
    n.planCI = !luwo && !s.allowHMORate;
    n.wexmora = s.isWexmora;
    n.international = s.internationalRate;
    n.internationalA = s.internationalRate;
    n.internationalH = socialized;
    n.internationalI = socialized;
    return n;
}

Money outPatientExamPrice(const Switches& s, const OutPatientFacts& f, const Rates& r)
{
    Money price;
    // 1. Base.
    if (s.clientName == QLatin1String("LUWO"))
        price = f.isHmo == QLatin1String("Y") ? r.h() : r.a();
    else if (s.allowHMORate)
        price = f.hmo ? r.h() : r.a();
    else if (s.allowERRate && f.er)
        price = f.erRate;
    else
        price = f.planCI ? r.h() : r.a();
    // 2. Wexmora.
    if (s.isWexmora && f.wexmora)
        price = r.f();
    // 3. International company, whatever the class.
    if (s.internationalRate && f.international)
        price = f.internationalA;
    // 4. Socialized HMO pricing, numbers ending in "B".
    if (s.hmoSocializedPricing && f.endsInB) {
        if (f.hmo && f.er)
            price = f.internationalI;
        else if (f.hmo)
            price = f.internationalH;
        else
            price = r.a();
    }
    // 5. HMO price to all patients.
    if (s.hmoPriceToAllPatients) {
        if (f.hmo)
            price = r.h();
        else if (f.er)
            price = r.i();
        else
            price = r.a();
    }
    return price;
}

Money equipmentPrice(bool inPatientWindow, const QString& patientKind, const QString& roomClass, bool wexmoraPatient,
                     const Rates& r)
{
    Money price;
    if (!inPatientWindow)
        price = r.a();
    else if (patientKind == QLatin1String("I"))
        price = r.ofClass(roomClass).value_or(Money{});
    else
        price = r.outpatient;
    if (wexmoraPatient)
        price = r.f();
    return price;
}

bool supplyNeedsCompanyPrice(const QString& clientName) { return clientName == QLatin1String("VOKA"); }

Money supplyPrice(const SupplyFacts& f)
{
    if (supplyNeedsCompanyPrice(f.clientName) && f.companyAccount && f.companyPrice)
        return *f.companyPrice;
    return f.sellingPrice;
}

// ---- Surcharges ----

int surchargePercent(bool stat, bool holiday)
{
    if (stat && holiday)
        return 50;
    return (stat || holiday) ? 30 : 0;
}

Money gross(const QList<PriceRow>& rows)
{
    Money sum;
    for (const PriceRow& r : rows)
        sum += leadingAmount(r.amount);
    return sum;
}

PassResult surchargePass(QList<PriceRow>& rows, int pct)
{
    PassResult res;
    const Decimal p = Decimal::whole(pct);
    for (int i = 0; i < rows.size(); ++i) {
        PriceRow& row = rows[i];
        if (isBlank(row.amount) || isBlank(row.price))
            continue;
        const Money price = leadingAmount(row.price);
        const std::optional<Money> amount = amountOf(leadingNumber(row.quantity), price, p);
        if (!amount)
            continue; // no amount fits: the line keeps what it has
        row.amount = amount->plain();
        row.markup.reset();
        res.priced.append(i);
        res.lastWorkPrice = amountOf(Decimal::whole(1), price, p);
    }
    res.gross = gross(rows);
    return res;
}

void markType(QList<PriceRow>& rows, const QList<int>& priced, bool stat)
{
    for (int i : priced)
        rows[i].type = stat ? QStringLiteral("STAT") : QStringLiteral("ROUTINE");
}

std::optional<Money> applyHolidayRate(PriceRow& row, const Decimal& rate)
{
    if (row.dept != QLatin1String("PA") || isBlank(row.price) || isBlank(row.amount))
        return std::nullopt;
    const std::optional<Money> raised = amountOf(Decimal::whole(1), leadingAmount(row.price), rate);
    if (!raised)
        return std::nullopt;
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
    if (!d || d->scale > 4 || d->units < 0)
        return std::nullopt;
    if (d->units > 1000 * qdb::kPow10[d->scale])
        return std::nullopt;
    return d;
}

std::optional<Money> markupPick(QList<PriceRow>& rows, const Decimal& pct)
{
    std::optional<Money> last;
    for (PriceRow& row : rows) {
        if (row.dept != QLatin1String("PA"))
            continue;
        const Money price = leadingAmount(row.price);
        const std::optional<Money> amount = amountOf(leadingNumber(row.quantity), price, pct);
        if (!amount)
            continue;
        row.amount = amount->plain();
        row.markup = pct;
        last = amountOf(Decimal::whole(1), price, pct);
    }
    return last;
}

void markupUncheck(QList<PriceRow>& rows)
{
    for (PriceRow& row : rows) {
        if (row.dept != QLatin1String("PA"))
            continue;
        const std::optional<Money> amount = amountOf(leadingNumber(row.quantity), leadingAmount(row.price));
        if (!amount)
            continue;
        row.amount = amount->plain();
        row.markup.reset();
    }
}

} // namespace pricing
