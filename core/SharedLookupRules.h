#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QVariant>
#include <array>

// The decisions of the shared look-ups (modGlobals, modMain, modStoredProcs), over the rows their
// procedures return; no window, no database.
namespace sharedlookups {

// STATION..sp_Nurse_Get_PatientType's answer.
struct PatientTypeRow {
    bool found = false;
    QVariant isSpecial; // 0, 1, "9", ... as the procedure gives it
};

// The price class of an in-patient item: a letter, or "the room's class" (roomClass = true).
struct PriceClass {
    QString letter;
    bool roomClass = false;
};

// No row: "A". isSpecial 0: "A" for patient type "O" (as given, untrimmed), else the room's class.
// isSpecial 1 or "9": "F". Anything else: the room's class.
PriceClass decidePriceClass(const PatientTypeRow& row, const QString& patientType);

// An admission type that prices exams at rate F: the value 9 (number or text).
bool isSpecialAdmissionType(const QVariant& isSpecial);

// An out-patient plan "C" or "I".
bool isPlanCI(const QVariant& hosPlan);

// BUILD_FILE..tbCoLaserExam's fees of one exam, ProfFeeA .. ProfFeeE (null: no fee).
struct LaserExamRow {
    bool found = false;
    std::array<QVariant, 5> fees;
};

// The professional fee by fee class: "A".."E" their own column, any other class ProfFeeA; a null fee,
// no row, or an exam type other than "LR" give 0.
qdb::Money laserExamFee(const QString& examType, const LaserExamRow& row, const QString& feeClass);

// The charge slip reference of counter value n: "C" + n + "R".
QString chargeSlipReference(qlonglong n);

// The texts the look-ups show.
QString alreadyRequestedMessage(const QString& requestDate);
QString repeatQuestion(const QString& processDate);
QString currentChargesWarning(const QString& itemCode, const QString& itemName, const QString& dateCharge);
// True when the charges on the bill call for the warning: an amount above 0.
bool chargedAlready(const QVariant& amount);

} // namespace sharedlookups
