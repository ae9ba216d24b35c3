#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QVariant>

namespace qdb {
class Database;
}

// The charge slip counter and print buffer, and the look-ups of the receivable entry.
namespace modStoredProcs {

// Deletes the print buffer's rows of the slip whose reference is given (the fourth parameter of
// ChargeSlipNew.rpt), and only those: another workstation's print keeps its rows. Runs as a
// savepoint of the caller's transaction (or as its own); throws on failure.
void ClearPulmoChargeSlip(const QString& slipReference);
void ClearPulmoChargeSlip(qdb::Database& db, const QString& slipReference);

// Takes the next charge slip number and advances the counter, in one statement inside the caller's
// transaction (or its own): "C" + n + "R", n being the number lblChargeslip showed. Two savers never
// get the same number. Throws when the counter row is missing (naming the table) or on any failure.
QString NextChargeSlipNumber();
QString NextChargeSlipNumber(qdb::Database& db);

// Shows the next number in the main window's (hidden) lblChargeslip; nothing changes without a row.
void ShowNextChargeSlip();

// True when the other-revenue item has a fixed rate (FixRate "Y").
bool IsFixedRate(const QString& otherRevenueCode);

// The class of the room, "" when the room is not on file.
QString GetRoomClassID(const QVariant& room);

// The professional fee of a laser exam by fee class (exam type "LR" only; any other type gives 0).
qdb::Money GetLaserExamProfFee(const QString& examType, const QString& examCode, const QString& feeClass);

// Warns (title "WARNING!") when the admission's bill already carries a charge of the item.
void WarnCurrentCharges(const QString& admission, const QString& revenueCode, const QString& itemCode, const QString& itemName);

// A patient number whose last character is "B" (upper case) is an out-patient registration; any
// other number is an admission.
bool IsOutPatientNumber(const QString& number);
// The precautions of the patient number (blanks around it ignored): from the out-patient history for
// a registration, else from the in-patient history; "" when there is no history row or no text.
// Throws qdb::DbError when the query fails.
QString GetPrecaution(qdb::Database& db, const QString& number);

// True when this department has cleared the admission for discharge: the admission's earliest
// discharge notice carries a clear date.
bool IsClearedForDischarge(qdb::Database& db, const QString& admissionNumber);

} // namespace modStoredProcs
