#pragma once
#include "platform/db/Money.h"

#include <QList>
#include <QString>
#include <optional>

// How the request windows price a line, over plain values: no widget, no query. The windows (and
// the facts loader) gather the switches, the patient's facts and the record's rates into these
// structs and write the answers back into the grid.
namespace pricing {

using qdb::Decimal;
using qdb::Money;

// ---- Numbers of the grid's cells ----

// The leading decimal number of a cell's text (platform/db/Money.h).
using qdb::leadingNumber;
// The leading number of a cell as an amount, rounded half away from zero to the centavo.
Money leadingAmount(const QString& text);
// A rate of the database or a component: null counts 0; the value rounds half away from zero to
// the centavo at 15 significant digits.
Money rate(const std::optional<double>& value);
// A percentage as an exact decimal of at most four places (a REAL setting such as HolidayRate).
Decimal percentage(double value);

// quantity x price x (100 + pct) / 100, rounded once (platform/db/Money.h).
using qdb::amountOf;

// ---- Switches and rates ----

// The hospital's switches that pricing reads (start-up settings).
struct Switches {
    QString clientName; // gstrClientName, compared exactly
    bool isWexmora = false; // gblnIsWexmora
    bool internationalRate = false; // gblnInternationalRate
    bool allowICURate = false; // gblnAllowICURate
    bool allowERRate = false; // gblnAllowERRate
    bool allowHMORate = false; // gblnAllowHMORate
    bool hmoSocializedPricing = false; // gblnHMOSocializedPricing (the out-patient chain reloads it first)
    bool hmoPriceToAllPatients = false; // gblnHMOPriceToAllPatients
    bool isMarkup = false; // gblnIsMarkup: Stat and Holiday boxes in use
    bool allowMarkup = false; // gblnAllowMarkup: the Mark-up Fee box
    Decimal holidayRate; // gdblHolidayRate
    bool holidayToday = false; // gblnHolidayToday
};

// The rates of an exam or an other-section item record (null rates count 0).
struct Rates {
    Money outpatient;
    Money byClass[9]; // RateA .. RateI
    Money a() const { return byClass[0]; }
    Money f() const { return byClass[5]; }
    Money h() const { return byClass[7]; }
    Money i() const { return byClass[8]; }
    // The rate of a class letter A to I; nullopt for any other text (upper case only).
    std::optional<Money> ofClass(const QString& letter) const;
};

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

// ---- Lines of the grid ----

// One data row of the entry grid as the surcharge, holiday and mark-up rules see it.
struct PriceRow {
    QString dept; // column 1
    QString type; // column 4
    QString price; // column 5
    QString quantity; // column 6
    QString amount; // column 7
    std::optional<Decimal> markup; // the mark-up applied to this line (hidden row value)
};

inline bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// ---- Stat and holiday surcharges ----

// Both boxes 50, one 30, neither 0.
int surchargePercent(bool stat, bool holiday);

struct PassResult {
    QList<int> priced; // indexes of the rows the pass set
    Money gross; // exact sum of every row's Amount afterwards
    std::optional<Money> lastWorkPrice; // the surcharged price of the last row priced
};
// Every row with an Amount and a Price: Amount := Quantity x Price x (100 + p) / 100 in "0.00",
// its mark-up cleared. A row with a blank Amount or a blank Price is left as it stands.
PassResult surchargePass(QList<PriceRow>& rows, int pct);
// After a Stat box change: the priced rows' Type.
void markType(QList<PriceRow>& rows, const QList<int>& priced, bool stat);

// The holiday rate on one row: a "PA" row with a Price and an Amount gets Price raised by the rate
// (rounded once) and Amount := Quantity x Price; its mark-up cleared. Returns the raised price, or
// nullopt when the row was not changed.
std::optional<Money> applyHolidayRate(PriceRow& row, const Decimal& rate);

// One marquee step: the caption to show (nullopt: leave it), the next position.
struct MarqueeStep {
    std::optional<QString> caption;
    int nextPos = 0;
};
MarqueeStep marqueeStep(int pos, const QString& greeting);

// ---- Mark-up fee ----

// The percentage of a picker row's text: nullopt when empty, not a number or outside 0..1,000.
std::optional<Decimal> markupPercent(const QString& text);
// A pick: every "PA" row gets Amount := Quantity x Price x (100 + pct) / 100 and keeps pct as its
// mark-up; other rows keep theirs. Returns the last marked-up unit price, if any.
std::optional<Money> markupPick(QList<PriceRow>& rows, const Decimal& pct);
// Unchecking: every "PA" row gets Amount := Quantity x Price, its mark-up cleared.
void markupUncheck(QList<PriceRow>& rows);

// The exact sum of the rows' Amount (a blank or unreadable cell counts 0).
Money gross(const QList<PriceRow>& rows);

} // namespace pricing
