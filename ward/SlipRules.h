#pragma once
#include "platform/db/Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The rules of the pharmacy and central-supply request slips, over plain values: which row is
// complete, which code is a duplicate, which patient is refused, what a quantity is worth, and the
// log book row a saved line becomes. The windows read their grid and boxes into these structs.
namespace slip {

// The two twin windows.
enum class Twin { Pharmacy, Supply };

// Department addressed ("PH" / "CS") and stock location ("20" / "21") of a window.
QString department(Twin t);
QString stockLocation(Twin t);
// The drug list's location of the pharmacy window: "196" for client JAT, else "20".
QString pharmacyListLocation(const QString& clientName);

// One row of the slip, by grid column.
struct SlipRow {
    QString code; // 1
    QString description; // 2
    QString freq; // 3
    QString quantity; // 4
    QString amount; // 5
    QString remarks; // 6
    QString generic; // 7: "1" generic, "0" item
    QString unitPrice; // 8
};

// Complete: Code, Quantity, Amount (and, in the pharmacy window, Freq.) are not empty (untrimmed).
bool completeRow(const SlipRow& row, Twin t);
// Qualified: some cell of columns 1 to 8 is not blank.
bool qualifiedRow(const SlipRow& row);
// Filled but not complete: text in columns 1 to 6, yet not complete (the save names it).
bool incompleteRow(const SlipRow& row, Twin t);

// The duplicate test: codes[i] is the Code cell of data row i + 1; rows 1 .. count - 1 (every data
// row but the last) are compared, the current row skipped; trimmed, exact.
bool duplicateCode(const QStringList& codes, int currentRow, const QString& code);

// A flag of the patient records compared with a number, as the account tests do: a number (or
// number text) equals itself; a Boolean (or "True"/"False") counts -1 / 0; null or blank equals
// nothing.
std::optional<qint64> flagNumber(const QVariant& v);

// The in-patient account flags (PATIENT_DATA..tbPatient2) of an accepted confined patient.
struct ConfinedFlags {
    bool hasRow = false;
    QVariant askCashbasis;
    QVariant okeyqel;
};
// The refusal of a confined patient ("" when accepted): cash basis, then (pharmacy only) closed
// account (okeyqel 0) and red tag (okeyqel 1).
QString confinedRefusal(const ConfinedFlags& f, Twin t);

// The out-patient flag: refused when a row exists and its AskCashbasis is not 0 (blank counts as not 0).
bool opdCashBasis(bool hasRow, const QVariant& askCashbasis);
// A registration is active when it exists and its trimmed OPDStatus is not "R".
bool registrationActive(bool hasRow, const QString& opdStatus);

// The quantity step: the entry against the stock on hand.
enum class QuantityCheck { Accepted, OverStock, NotAboveZero };
QuantityCheck checkQuantity(const QString& entry, double stockOnHand);
// "Available stockOnhand for this item is : (3) ..." with the stock written as a number.
QString stockMessage(double stockOnHand);
// quantity x unit price, rounded once; nullopt when either is no number.
std::optional<qdb::Money> lineAmount(const QString& quantity, const QString& unitPrice);

// What the save needs of the window besides the rows.
struct SlipHeader {
    QString hospNum; // Hosp. No. box
    QString idNum; // Adm. No. box
    QString patientType; // "I" or "O": the accepted patient's kind
    QString doctorId; // the confined patient's attending doctor; "" for out-patients
    QString employeeCode; // the login component's current user
    QString clientName; // gstrClientName
    QString revenueId; // gstrRevenueID ("PA")
};

// The arguments of STATION..Nurse_AppendNurseLogBook for one complete row: 25 (pharmacy) or 22.
QVariantList logBookArguments(const SlipHeader& h, const SlipRow& row, Twin t, const QDateTime& serverNow);

// Whether a status list line may be revoked, and the refusal when not.
struct RevokeCheck {
    bool allowed = false;
    QString refusal;
};
RevokeCheck revokeCheck(const QString& recordStatus);
// The icon key of a status: "revoke" for "R" and "C", "paid" for "1" and "X", else "pending".
QString statusIcon(const QString& recordStatus);

} // namespace slip
