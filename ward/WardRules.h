#pragma once
#include "platform/db/Money.h"

#include <QColor>
#include <QString>
#include <QVariantList>
#include <optional>

// The decisions of the ward's record windows over the rows they show; no window, no database.
namespace wardrules {

// ---- Communication list -----------------------------------------------------------------------

// One row of the communication list, by position.
struct CommRow {
    QString number; // 0: admission or registration number
    QString remarks; // 6
    QString nurse; // 7
    QString kind; // 8: "I" or "O"
    QString code; // 9: "00" another doctor's request or order
    QString reference; // 10: the request's reference
    QString controlNum; // 11: the station form's control number (the reference for client JAT)
    QString printed; // 12: "P" once printed
    QString highlight; // 13: "Y" highlighted
};

// How a row looks: printed rows pink; highlighted rows light green with bold red text (a row both
// printed and highlighted ends green).
struct CommLook {
    QColor back;
    QColor fore;
    bool bold = false;
};
CommLook commLook(const CommRow& row);

// The reference the request window takes: position 11 for client JAT, 10 for every other client.
QString commReference(const CommRow& row, bool jat);

// Client JAT may not choose another doctor's request or order ("00"): it is recognized instead.
bool chooseRefused(const CommRow& row, bool jat);

// ---- Request cancellation ----------------------------------------------------------------------

// The leading number of a text as the quantity box reads it ("3abc" -> 3, "" -> 0, "-2" -> -2).
double leadingNumber(const QString& text);

// What a key press in the quantity box finds in the text before the key.
enum class QuantityCheck { Fine, Higher, Zero };
QuantityCheck checkTypedQuantity(const QString& textBeforeKey, int chargedQty);

// The quantity to cancel: a whole number from 1 to the charged quantity; nullopt otherwise. A charged
// quantity not above 0 is cancelled whole only: the box must still show it.
std::optional<int> cancelQuantity(const QString& text, int chargedQty);

// The amount reversed for a quantity: the charged amount x quantity / charged quantity, rounded once;
// the full quantity reverses exactly the charged amount. A charged quantity not above 0 reverses the
// whole amount.
qdb::Money reversedAmount(qdb::Money charged, int quantity, int chargedQty);

// The price box's text for an amount: a plain number without grouping or needless decimals.
QString plainAmountText(qdb::Money amount);

// The path of a cancellation.
enum class CancelPath { Cash, InPatient, ClosedBill, OutPatient };
CancelPath cancelPath(const QString& chargeSlip, bool admissionOpens, bool billClosed);

// What is reversed on the in-patient and out-patient paths.
enum class Reversal { None, BillLine, StockCard };
Reversal reversalOf(CancelPath path, const QString& revenueID, const QString& itemDept, const QString& idNum);

// The patient class of a cancellation: "O" when the room reads exactly "OPD", else "I".
QString patientClass(const QString& room);

// ---- Nebulization record -----------------------------------------------------------------------

// A stored nebulization row (the table's columns in order) as the record's list shows it: the order
// "MM/dd/yyyy hh:mm AM", the day given "MM/dd/yyyy", the time given "hh:mm AM"; the other columns,
// and a text that is no date, as stored.
QVariantList nebulizationListRow(const QVariantList& stored);

} // namespace wardrules
