#pragma once
#include <QString>
#include <optional>

namespace qdb {
class Database;
}

// The charge slip's reprint and the next charge slip number, without windows: each runs in one
// write transaction and throws on a failed statement (nothing of it stays then).
namespace chargeslips {

// Puts the stored lines of the slip `reference` into the print buffer under that reference (its
// earlier rows there replaced), each through Clinical_Area..sp_pulmosavechargeslip with the
// description followed by one blank, and writes the change log "REPRINT CHARGESLIP " + the slip's
// number under employeeCode and department, all in one transaction. Returns the slip's number as
// its lines give it; "" when the reference has no stored line (nothing written).
QString refillForReprint(qdb::Database& db, const QString& reference, const QString& employeeCode, const QString& department);

// The next charge slip number as typed: a whole number from 1 (blanks around it allowed);
// nullopt otherwise.
std::optional<qint64> parseSlipNumber(const QString& typed);

// True when a slip reference carries the number: the laboratory's ("C" + n + "W", through
// Laboratory..Verifiy_Chargeslip), this department's ("C" + n + "PA", "C" + n + "R") or a number
// already issued.
bool slipNumberInUse(qdb::Database& db, const QString& number);

enum class SlipSetting {
    Stored, // the counter holds the number now
    NotANumber, // not a whole number from 1
    InUse, // a reference carries it, or it is not above the highest number issued
};

// "Charge Slip Number Already Exist, Try Another One."
QString inUseText();
// What the window says for a text that is no slip number.
QString notANumberText();

// Checks the typed number and stores it as the counter's next number, check and update in one
// write transaction (a save that draws a number meanwhile waits, and is then counted in).
SlipSetting setNextSlipNumber(qdb::Database& db, const QString& typed);

} // namespace chargeslips
