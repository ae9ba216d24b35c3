/*
 * Decides the pricing and billing answers of the shared look-ups from the values their procedures
 * return, and builds the texts those look-ups show; nothing here reads a database or a window.
 * Values that may come as a number or as text are compared through equalsNumber, so 1, 1.0 and " 1
 * " count alike.
 */
#include "core/SharedLookupRules.h"

namespace sharedlookups {

namespace {

// A value compared as the number n: a number, or a text that reads as one.
bool equalsNumber(const QVariant& v, double n)
{
    // A null never matches, so a null isSpecial matches neither 0 nor 1 in decidePriceClass and
    // ends in the room's class.
    if (v.isNull())
        return false;
    bool ok = false;
    // Example: the text " 9 " trims to "9" and reads as 9.0, equal to n = 9; "9a" does not read as
    // a number and gives false.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d == n;
}

} // namespace

PriceClass decidePriceClass(const PatientTypeRow& row, const QString& patientType)
{
    if (!row.found)
        return {QStringLiteral("A"), false};
    // For isSpecial 0, only the exact, untrimmed type "O" gets class A; "O " or any other type
    // takes the room's class.
    if (equalsNumber(row.isSpecial, 0))
        return patientType == QLatin1String("O") ? PriceClass{QStringLiteral("A"), false} : PriceClass{QString(), true};
    // The number 1 matches in any form, but 9 matches only when its text form is exactly "9", so "
    // 9" falls through to the room's class.
    if (equalsNumber(row.isSpecial, 1) || row.isSpecial.toString() == QLatin1String("9"))
        return {QStringLiteral("F"), false};
    return {QString(), true};
}

bool isSpecialAdmissionType(const QVariant& isSpecial) { return equalsNumber(isSpecial, 9); }

bool isPlanCI(const QVariant& hosPlan)
{
    const QString p = hosPlan.toString();
    return p == QLatin1String("C") || p == QLatin1String("I");
}

qdb::Money laserExamFee(const QString& examType, const LaserExamRow& row, const QString& feeClass)
{
    if (examType != QLatin1String("LR") || !row.found)
        return qdb::Money();
    static const QString classes = QStringLiteral("ABCDE");
    // Only a one-letter class is looked up; "" or "AB" give -1. Example: "C" gives 2 (ProfFeeC),
    // and "Z" gives -1.
    const int i = feeClass.size() == 1 ? int(classes.indexOf(feeClass)) : -1;
    // Any class outside A to E falls back to index 0, ProfFeeA.
    const QVariant& fee = row.fees[size_t(i < 0 ? 0 : i)];
    // When fromValue yields no amount, the fee is 0.
    return qdb::Money::fromValue(fee).value_or(qdb::Money());
}

// Example: n = 42 gives "C42R", with no padding.
QString chargeSlipReference(qlonglong n) { return QLatin1Char('C') + QString::number(n) + QLatin1Char('R'); }

QString alreadyRequestedMessage(const QString& requestDate)
{
    return QStringLiteral("Item is already requested. Time: ") + requestDate.trimmed();
}

QString repeatQuestion(const QString& processDate)
{
    return QStringLiteral("This Request has been PROCCESSED TODAY AT ") + processDate.trimmed() +
           QStringLiteral("! Do you wish to REPEAT it ?");
}

QString currentChargesWarning(const QString& itemCode, const QString& itemName, const QString& dateCharge)
{
    return QStringLiteral("Patient was already charged with (") + itemCode + QStringLiteral(") ") + itemName +
           QStringLiteral(" at ") + dateCharge;
}

// An amount that gives no value counts as 0, so only an amount strictly above 0 calls for the
// warning.
bool chargedAlready(const QVariant& amount) { return qdb::Money::fromValue(amount).value_or(qdb::Money()) > qdb::Money(); }

} // namespace sharedlookups
