#pragma once
#include "core/LineLookup.h"
#include "platform/db/Money.h"

#include <QString>
#include <optional>

// The decisions of the request windows' grid editing, over plain values: the windows read the
// current cell and line into these and act on the answers.
namespace editrules {

// ---- Typed numbers ----

// The largest amount a line takes.
inline qdb::Money maxAmount() { return qdb::Money::fromCentavos(999999999); }

enum class Verdict {
    Accepted, // the value stands (quantity: as `text`, written back when it differs)
    Blank, // an empty cell, left as it is
    Refused, // the message is shown and the cell gets its earlier text back
};

// A committed Quantity: a number whose billed quantity is the line factor, by the save's rule
// (saverules::quantityFactor: 0 or less counts 1, a fraction rounds to the whole number, halves to
// the even neighbour); `text` is that factor. A factor of 0 or above 9,999, grouped digits and
// anything that is no number are refused. An empty cell is refused on a priced line (the amount
// needs a quantity) and left blank on a line without a Price.
struct QuantityCheck {
    Verdict verdict = Verdict::Refused;
    qint64 factor = 0;
    QString text;
};
QuantityCheck checkQuantity(const QString& quantity, bool priced);
QString quantityMessage();

// A typed Amount: money from 0 to 9,999,999.99 with at most two decimals, taken as typed (an empty
// cell is blank).
Verdict checkAmount(const QString& amount);
QString amountMessage();
// A typed Price (a doctor's fee, a line that is not fixed rate): the same money as an Amount.
Verdict checkPrice(const QString& price);
QString priceMessage();

// The line amount of a Price and a factor with the surcharge `pct` the boxes give (the pricing
// rule of every line, pricing::lineAmount); nullopt when the line has no Price.
std::optional<qdb::Money> amountOf(const QString& price, qint64 factor, int pct = 0);

// Step D: the Amount of a line against its Price. An empty or unreadable Amount counts 0 and an
// empty Price counts 0. `amount` is the text the cell is to hold afterwards; `belowPrice` asks for
// "You cannot enter amount lesser than the price."
struct AmountCheck {
    QString amount;
    bool belowPrice = false;
};
AmountCheck amountAgainstPrice(const QString& price, const QString& amount, bool writeZero);

// ---- The look-up of a line's code ----

// How the window looks up the Code of a line (Enter, the cell button), by its Dept. as the cell
// holds it and the location its department check left (column 12): "MD" in the doctor list; the
// department's own revenue (`revenueID`) among its exams; "EQ" and "OX" among the other revenues of
// that section; any other department with a location among the stock items held there (an inactive
// item refused); any other department looks nothing up (its code stands as typed). The request save
// asks the same of each line, with the department and location of its revenue refresh.
using CodeLookup = linelookup::CodeLookup;
CodeLookup codeLookup(const QString& dept, const QString& revenueID, const QString& locationID);

// ---- Cursor ----

// Where the department check sends the cursor after a success: Code (2) for a revenue with items,
// searched in the inventory, or one of the department's own codes (PA, the supplies and the
// medicines revenues); else Amount (7), which is then typed.
struct Revenue {
    QString revenueID;
    QString withItems;
    bool searchInventory = false;
};
int columnAfterDepartment(const Revenue& r, const QString& phRevenue, const QString& csRevenue, const QString& paRevenue);

// The cell entered and the window's flags; the answer is where the cursor stands afterwards and
// what the cell entry unlocks on its own line.
struct EnterCellState {
    int col = 1;
    bool notFixedRate = false; // column 0 of the line is "N"
    bool backToCode = false; // mblnBackToCode
    bool lookupFailed = false; // mblnLookupFailed
    bool inPatient = true;
};
struct EnterCellResult {
    int col = 1;
    bool unlockAmount = false;
    bool unlockPrice = false;
    bool backToCode = false; // the flags afterwards
    bool lookupFailed = false;
};
EnterCellResult enterCell(const EnterCellState& s);

// ---- Preloaded lines ----

// A nurse's request line as the grid takes it: the quantity is the line factor (a factor the
// quantity rule refuses counts 1); the amount is the nurse's amount, which also stays with the line
// as its base amount for repricing; the price shown is that amount divided by the quantity,
// rounded to the centavo (for display: nothing multiplies it back).
struct PreloadedLine {
    QString quantity;
    QString price;
    QString amount;
};
PreloadedLine preloadedLine(const QString& quantity, qdb::Money amount);

// "DR. " and the name parts joined by single blanks (empty parts left out).
QString doctorName(const QString& first, const QString& middle, const QString& last);

} // namespace editrules
