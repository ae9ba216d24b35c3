/*
 * Prices a line with two exam chains, one for in-patients and one for out-patients. Each chain
 * starts from a base price, and later steps overwrite it in a fixed order, so the last step that
 * applies wins. The needs functions follow the conditions the chains read, which lets the facts
 * loader skip unused queries. Equipment and supply prices are single choices, with one override
 * each.
 */
#include "requests/Pricing.h"

namespace pricing {

namespace {

// Exactly one upper-case letter from A to E: "AA", "a" and "F" all give false.
bool classAtoE(const QString& c) { return c.size() == 1 && c[0] >= QLatin1Char('A') && c[0] <= QLatin1Char('E'); }

} // namespace

// ---- In-patient ----

InPatientNeeds inPatientNeeds(const Switches& s, const QString& patientKind, const QString& roomClass)
{
    InPatientNeeds n;
    // Only the exact kind "I" counts as in-patient, so the BEZ and LUWO facts are asked for no
    // other kind.
    const bool in = patientKind == QLatin1String("I");
    n.priceClass = in && s.clientName == QLatin1String("BEZ");
    n.radiologyHmo = in && s.clientName == QLatin1String("LUWO");
    n.wexmora = s.isWexmora;
    n.international = s.internationalRate && classAtoE(roomClass);
    n.internationalRoomRate = n.international;
    n.hmo = s.hmoSocializedPricing || s.hmoPriceToAllPatients;
    // Intensive care status is read by step 4 and, whenever HMO status is needed, by steps 5 and
    // 6.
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
        // Any kind other than "I" takes the Outpatient rate, whatever the client.
        price = r.outpatient;
    } else if (s.clientName == QLatin1String("BEZ")) {
        // When ofClass gives no rate for the price class, the price stays the zero it started
        // with.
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
        // For example, an HMO patient in ICU takes hmoIcuRate. An HMO patient in a class ofClass
        // knows takes the international room rate, while an unknown class keeps the earlier steps'
        // price. A non-HMO patient takes the class rate, or else keeps the earlier price.
        if (f.hmo && f.icu)
            price = f.hmoIcuRate;
        else if (f.hmo)
            price = r.ofClass(f.roomClass) ? f.internationalRoomRate : price;
        else
            price = r.ofClass(f.roomClass).value_or(price);
    }
    // 6. HMO price to all patients.
    if (s.hmoPriceToAllPatients) {
        // The last step, so when it is switched on its answer replaces all the steps before it.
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
    // Socialized pricing applies only to registration numbers ending in "B".
    const bool socialized = s.hmoSocializedPricing && endsInB;
    n.hmo = (!luwo && s.allowHMORate) || socialized || s.hmoPriceToAllPatients;
    // The ER flag is needed by the base step (not LUWO, HMO rate off, ER rate on) and by steps 4
    // and 5.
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
        // For example, an HMO patient with the ER flag takes rate "I", one without it takes "H",
        // and a non-HMO patient falls back to RateA.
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
    // The out-patient window always starts from RateA, whatever the patient kind.
    if (!inPatientWindow)
        price = r.a();
    else if (patientKind == QLatin1String("I"))
        price = r.ofClass(roomClass).value_or(Money{});
    else
        price = r.outpatient;
    // The Wexmora override applies even when the class rate was zero.
    if (wexmoraPatient)
        price = r.f();
    return price;
}

bool supplyNeedsCompanyPrice(const QString& clientName) { return clientName == QLatin1String("VOKA"); }

Money supplyPrice(const SupplyFacts& f)
{
    // The company price is used only for VOKA, a company account and a present price; any other
    // case takes the selling price.
    if (supplyNeedsCompanyPrice(f.clientName) && f.companyAccount && f.companyPrice)
        return *f.companyPrice;
    return f.sellingPrice;
}

} // namespace pricing
