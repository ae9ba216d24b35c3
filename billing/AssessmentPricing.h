#pragma once
#include "core/ChargePricing.h"

#include <QList>
#include <QString>

// How the cash assessment prices its lines, over plain values: the exam's base price by the
// hospital's rules for the patient at hand, the holiday step, a line's amount and the total, and the
// Stat, Holiday, repricing and mark-up passes over the grid's rows.
namespace assessmentpricing {

using pricing::Decimal;
using pricing::Money;
using pricing::PriceRow;

// A number as the assessment tests an IdNum or an account number: blanks around it allowed, an
// optional sign, digits with at most one point among them (at least one digit). Empty text and null
// are not numeric.
bool isNumericText(const QString& text);

// What the exam's base price asks of the patient.
struct ExamFacts {
    QString idNum; // txtIDNum, trimmed
    QString roomClass; // txtRoomClassID, trimmed
    QString stationID; // mstrStationID
    bool erVisit = false; // Check_IfERRate (client BEZ, an out-patient, ER rate allowed)
    Money erRate; // GetERRate of the exam
    bool planCI = false; // IsOutPatientPlanCI (client BEZ, an out-patient)
};

// Which facts the base price reads for these switches and this IdNum.
struct ExamNeeds {
    bool erVisit = false, erRate = false, planCI = false;
};
ExamNeeds examNeeds(const pricing::Switches& s, const QString& idNum);

// The base price: other clients RateG when every assessment takes it, else RateA for an IdNum ending
// in "B", else the rate of the room class A to G (0 for any other class); client BEZ: an admission
// in the stations ICU, NUR or PICU RateE, any other admission its class's rate; an out-patient the
// ER rate when allowed and the visit came through the emergency room, else RateH on plan C or I,
// else RateA.
Money examBasePrice(const pricing::Switches& s, const ExamFacts& f, const pricing::Rates& r);

// The price-editable flag of an exam: "Y" when its rate is not fixed ("N"), else "N".
QString priceEditableFlag(const QString& fixrate);

// ---- Lines ----

// Price x Quantity, each the number at the start of its text, with the surcharge `pct`, in "0.00".
QString lineAmount(const QString& price, const QString& quantity, int pct = 0);
// The surcharge a line takes at this moment: with the boxes in use (IsMarkup) both boxes 50, one 30,
// neither 0, as the repricing timer keeps it; without them 0.
int surchargeNow(bool boxesInUse, bool stat, bool holiday);
// ComputeLineAmount, after any change of the line's Quantity: Price x Quantity with the surcharge
// `pct`, in "0.00". A line without a Price but with an Amount (a doctor's fee) keeps its Amount
// (nullopt).
std::optional<QString> computedAmount(const PriceRow& row, int pct);
// A Quantity as the line takes it: empty (the amount counts it 0 and the save asks for it) or a
// number from 1 to 9,999 with at most four decimals. Anything else is refused.
bool quantityAccepted(const QString& quantity);
// RefreshGross: the exact sum of the Amount cells, with grouping ("1,234.50").
QString grossText(const QList<PriceRow>& rows);

// The holiday step on the looked-up row: a "PA" row with a Price gets Price raised by the rate and
// Amount := Quantity x new price (an empty Quantity counts 1); its Type becomes "ROUTINE". False when
// the row is not changed.
bool applyHoliday(PriceRow& row, const Decimal& rate);

// The Type editor's price: an "MD" line keeps its price (nullopt); "STAT" on a "PA" line keeps the
// price; any other choice takes the RoutinePrice (0 when it is no number).
std::optional<QString> priceForType(const QString& dept, const QString& type, const QString& routinePrice);

// ---- Surcharges ----

// Rows a pass reprices: a Price and an Amount (a doctor's fee, typed without a price, keeps its fee).
bool isPriced(const PriceRow& row);

// The Stat box clicked: 30 % (ticked) or none on every priced row, its Type "STAT" or "ROUTINE".
pricing::PassResult statClick(QList<PriceRow>& rows, bool ticked);
// The Holiday box clicked: 30 % or none, the Type left alone.
pricing::PassResult holidayClick(QList<PriceRow>& rows, bool ticked);
// The repricing timer: both boxes 50 %, one 30 %; nullopt (nothing done) with neither.
std::optional<pricing::PassResult> timerPass(QList<PriceRow>& rows, bool stat, bool holiday);

// Rows a mark-up acts on: priced rows other than doctors' fees.
bool takesMarkup(const PriceRow& row);
// A mark-up pick: Amount := Quantity x Price x (100 + pct) / 100 on those rows.
void applyMarkup(QList<PriceRow>& rows, const Decimal& pct);
// The Mark-up Fee box unticked: those rows back to Quantity x Price.
void removeMarkup(QList<PriceRow>& rows);

} // namespace assessmentpricing
