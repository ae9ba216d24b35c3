#pragma once
#include "platform/db/Money.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct ClassRates;
namespace qdb {
class Database;
}

// What every charge window prices with: the hospital's switches, a record's rates, the rows of an
// entry grid as the surcharge, holiday and mark-up rules see them, and the passes over those rows.
// Pure functions over plain values, except `switches()` (the start-up settings as they stand) and
// the two emergency-room queries.
namespace pricing {

using qdb::amountOf;
using qdb::Decimal;
using qdb::leadingAmount;
using qdb::leadingNumber;
using qdb::Money;
using qdb::percentage;
using qdb::rate;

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
    bool allowAssessmentRateG = false; // gblnAllowAssessmentRateG: every assessed exam at RateG
    Decimal holidayRate; // gdblHolidayRate
    bool holidayToday = false; // gblnHolidayToday
};

// The hospital's switches as they stand now.
Switches switches();

// The rates of an exam or an other-section item record (null rates count 0).
struct Rates {
    Money outpatient;
    Money byClass[9]; // RateA .. RateI
    Money a() const { return byClass[0]; }
    Money e() const { return byClass[4]; }
    Money f() const { return byClass[5]; }
    Money g() const { return byClass[6]; }
    Money h() const { return byClass[7]; }
    Money i() const { return byClass[8]; }
    // The rate of a class letter A to I; nullopt for any other text (upper case only).
    std::optional<Money> ofClass(const QString& letter) const;
};

// The rates of a code search record (RateA..RateI and Outpatient), rounded to the centavo.
Rates ratesOf(const ClassRates& r, double outpatient);

// ---- Emergency-room rate ----

// The out-patient visit came through the emergency room: its ERNum is neither null nor empty.
bool Check_IfERRate(qdb::Database& db, const QString& number);
// RateI of the exam master row; 0 without a row or with a null rate.
Money GetERRate(qdb::Database& db, const QString& examCode);

// ---- Lines of the grid ----

// One data row of an entry grid as the surcharge, holiday and mark-up rules see it.
struct PriceRow {
    QString dept; // Department
    QString type; // Type
    QString price; // Price
    QString quantity; // Quantity
    QString amount; // Amount
    std::optional<Decimal> markup; // the mark-up applied to this line (hidden row value)
    // A line charged a requested amount (a nurse's preloaded line): repricing multiplies this amount,
    // not Quantity x Price (Price only shows it per unit, rounded). None on every other line.
    std::optional<Money> base;
};

inline bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// A number as plain decimal text without trailing zeros ("300.00" -> "300", "12.50" -> "12.5").
QString plainNumber(const Decimal& d);

// Which rows a mark-up acts on.
using RowFilter = std::function<bool(const PriceRow&)>;
// The department's own exam rows ("PA").
bool isExamRow(const PriceRow& row);

// ---- Stat and holiday surcharges ----

// The surcharge of the Stat and Holiday boxes as they stand: both 50, one 30, neither 0.
int surchargePercent(bool stat, bool holiday);

// A line's amount as its Price, Quantity and the surcharge `pct` give it at this moment: Quantity x
// Price x (100 + pct) / 100 (a line with a base amount: base x (100 + pct) / 100), rounded once.
// The one rule behind a change of Quantity or Price, the surcharge passes and what a save stores.
// nullopt for a line without a Price (a doctor's fee typed into Amount keeps its Amount) and when
// no amount fits.
std::optional<Money> lineAmount(const PriceRow& row, int pct);

struct PassResult {
    QList<int> priced; // indexes of the rows the pass set
    Money gross; // exact sum of every row's Amount afterwards
    std::optional<Money> lastWorkPrice; // the surcharged price of the last row priced
};
// Every row with an Amount and a Price: Amount := Quantity x Price x (100 + p) / 100 in "0.00"
// (a row with a base amount: base x (100 + p) / 100), rounded once, its mark-up cleared. A row with
// a blank Amount or a blank Price is left as it stands.
PassResult surchargePass(QList<PriceRow>& rows, int pct);
// After a Stat box change: the priced rows' Type.
void markType(QList<PriceRow>& rows, const QList<int>& priced, bool stat);

// The holiday rate on one row: a "PA" row with a Price and an Amount gets Price raised by the rate
// (rounded once) and Amount := Quantity x Price; its mark-up cleared. A row with a base amount has
// the base raised instead (rounded once): Amount := that, Price := it per unit, rounded. Returns the
// raised price, or nullopt when the row was not changed.
std::optional<Money> applyHolidayRate(PriceRow& row, const Decimal& rate);
// The holiday price of a unit price: price x (100 + rate) / 100, rounded once.
std::optional<Money> holidayPrice(Money price, const Decimal& rate);

// One marquee step: the caption to show (nullopt: leave it), the next position.
struct MarqueeStep {
    std::optional<QString> caption;
    int nextPos = 0;
};
MarqueeStep marqueeStep(int pos, const QString& greeting);

// ---- Mark-up fee ----

// The percentage of a picker row's text: nullopt when empty, not a number or outside 0..1,000.
std::optional<Decimal> markupPercent(const QString& text);
// A pick: every row the filter takes gets Amount := Quantity x Price x (100 + pct) / 100 (a base
// amount: base x (100 + pct) / 100) and keeps pct as its mark-up; other rows keep theirs. Returns
// the last marked-up unit price, if any.
std::optional<Money> markupPick(QList<PriceRow>& rows, const Decimal& pct, const RowFilter& acts = isExamRow);
// Unchecking: every row the filter takes gets Amount := Quantity x Price (a base amount: the base),
// its mark-up cleared.
void markupUncheck(QList<PriceRow>& rows, const RowFilter& acts = isExamRow);

// The exact sum of the rows' Amount (a blank or unreadable cell counts 0).
Money gross(const QList<PriceRow>& rows);

} // namespace pricing
