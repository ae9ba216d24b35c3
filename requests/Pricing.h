#pragma once
#include "core/ChargePricing.h"

#include <QList>
#include <QString>
#include <optional>

// How the request windows price a line, over plain values: no widget, no query. The windows (and
// the facts loader) gather the switches, the patient's facts and the record's rates into these
// structs and write the answers back into the grid.
namespace pricing {

// ---- In-patient exam chain ----

// What the in-patient chain asks of the patient and the rate queries. The loader fills only what
// the switches, the client and the patient kind need (see the needs function).
struct InPatientFacts {
    QString patientKind; // "I" for an in-patient
    QString roomClass; // mstrRoomClass
    QString priceClass; // GetPatientPriceClass (client BEZ, kind "I")
    bool radiologyHmo = false; // Check_IfHMO (client LUWO, kind "I")
    bool wexmora = false; // isWexmoraPatient
    bool international = false; // Check_IfInterNationalRate
    Money internationalRoomRate; // GetInterNationalRate(code, roomClass)
    bool icu = false; // Check_IfICURate
    Money icuRate; // GetICURate(code)
    bool hmo = false; // IsHMOPatient
    Money hmoIcuRate; // GetInterNationalRate(code, "HMOICURATE")
};

// Which facts the chain reads for these switches and this patient kind and client.
struct InPatientNeeds {
    bool priceClass = false, radiologyHmo = false, wexmora = false, international = false, internationalRoomRate = false,
         icu = false, icuRate = false, hmo = false, hmoIcuRate = false;
};
InPatientNeeds inPatientNeeds(const Switches& s, const QString& patientKind, const QString& roomClass);

// The six steps: base (kind, client BEZ/LUWO, class), Wexmora, international (classes A-E),
// intensive care, socialized HMO pricing, HMO price to all patients.
Money inPatientExamPrice(const Switches& s, const InPatientFacts& f, const Rates& r);

// ---- Out-patient exam chain ----

struct OutPatientFacts {
    QString isHmo; // mstrIsHmo (client LUWO)
    bool endsInB = false; // the trimmed registration number ends in "B" (upper case)
    bool hmo = false; // IsHMOPatient
    bool er = false; // Check_IfERRate
    Money erRate; // GetERRate(code)
    bool planCI = false; // IsOutPatientPlanCI
    bool wexmora = false; // isWexmoraPatient
    bool international = false; // Check_IfInterNationalRate
    Money internationalA; // GetInterNationalRate(code, "A")
    Money internationalH; // GetInterNationalRate(code, "H")
    Money internationalI; // GetInterNationalRate(code, "I")
};

struct OutPatientNeeds {
    bool hmo = false, er = false, erRate = false, planCI = false, wexmora = false, international = false, internationalA = false,
         internationalH = false, internationalI = false;
};
// `s.hmoSocializedPricing` is the setting as reloaded before the chain.
OutPatientNeeds outPatientNeeds(const Switches& s, bool endsInB);

// The five steps: base (client LUWO, HMO rate, ER rate, plan C/I), Wexmora, international,
// socialized (numbers ending in "B"), HMO price to all patients.
Money outPatientExamPrice(const Switches& s, const OutPatientFacts& f, const Rates& r);

// ---- Equipment and oxygen ----

// In-patient window: kind "I" the rate of the room class (0 outside A-I), else Outpatient;
// out-patient window: RateA. A Wexmora patient takes RateF whatever the switch says.
Money equipmentPrice(bool inPatientWindow, const QString& patientKind, const QString& roomClass, bool wexmoraPatient,
                     const Rates& r);

// ---- Supplies and medicines ----

struct SupplyFacts {
    QString clientName;
    bool companyAccount = false; // GetCompanyPrice of the number (asked for client VOKA only)
    std::optional<Money> companyPrice; // the row of sp_Get_CompanyPrice, if any
    Money sellingPrice; // SellingPriceIn (in-patient window) or SellingPriceOut
};
// VOKA with a company account: the company price when the item has one, else the selling price.
bool supplyNeedsCompanyPrice(const QString& clientName);
Money supplyPrice(const SupplyFacts& f);

} // namespace pricing
