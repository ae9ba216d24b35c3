/*
 * Holds the walk-in rules as functions over plain values and the structs of the header: the number
 * counter, ages, the checks and value lists for the add and update procedures, and the search
 * list's widths and closed-bill refusal. The callers pass in today's date and the recordset rows,
 * so each answer depends only on the arguments given.
 */
#include "patients/WalkInRules.h"

#include "platform/db/DateText.h"
#include "platform/db/RecordSet.h"

#include <cmath>
#include <limits>

namespace walkin {

qlonglong leadingValue(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    qlonglong n = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // n*10+9 stays within qlonglong only while n is at most (max-9)/10; past that, reading
        // stops and the digits read so far are the value.
        if (n > (std::numeric_limits<qlonglong>::max() - 9) / 10)
            break; // far beyond any counter: the value read so far
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

std::optional<NextNumber> nextNumber(const QString& lastopd)
{
    if (lastopd.isEmpty())
        return std::nullopt;
    // A blank first character trims to an empty prefix, so " 123" gives "124". Digits after a
    // non-digit are dropped, so "X12A" gives "X13".
    const QString prefix = lastopd.left(1).trimmed();
    const QString digits = QString::number(leadingValue(lastopd.mid(1)) + 1);
    return NextNumber{prefix + digits, digits};
}

int AgeInYears(const QString& birthDate, const QDate& today)
{
    const QDate d = qdt::parseDate(birthDate);
    // Text that is not a real date gives 0 rather than an age built from part of a date.
    if (!d.isValid())
        return 0;
    return qdt::ageOn(d, today);
}

QStringList addValues(const QString& mode, const QString& number, const WalkInRecord& r)
{
    // The order here is the add procedure's parameter order; moving one field shifts every later
    // value.
    return {mode,       number,    r.lastName, r.firstName, r.middleName,  r.house,
            r.barangay, r.zipCode, r.sex,      r.birthDate, r.civilStatus, r.age};
}

QString namesMissingText() { return QStringLiteral("Enter the patient's last name and first name."); }
QString birthDateMissingText() { return QStringLiteral("Enter Birth Date."); }
QString birthDateInvalidText() { return QStringLiteral("The birth date is not a valid date (mm/dd/yyyy)."); }
QString birthDateFutureText() { return QStringLiteral("The birth date cannot be after today."); }
QString ageInvalidText() { return QStringLiteral("The age must be a whole number from 0 to 150."); }
QString notSavedText() { return QStringLiteral("Data Not Successfully Saved!"); }

bool saveAvailable(const QString& lastName, const QString& firstName)
{
    return !lastName.trimmed().isEmpty() && !firstName.trimmed().isEmpty();
}

static bool ageValid(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true; // no age typed: sent empty
    bool ok = false;
    const int n = t.toInt(&ok);
    // toInt accepts a leading '+', so "+5" is refused explicitly; the range is 0 to 150 inclusive.
    return ok && n >= 0 && n <= 150 && !t.startsWith(QLatin1Char('+'));
}

QString checkEntry(const EntryCheck& c, const QDate& today)
{
    // The checks run in a fixed order and the first failure gives the message: the names, then the
    // birth date, then the age.
    if (!saveAvailable(c.lastName, c.firstName))
        return namesMissingText();
    if (c.birthEmpty) {
        // An empty date passes when the window does not require one; a birth date equal to today
        // also passes.
        if (c.birthRequired)
            return birthDateMissingText();
    } else if (!c.birthDate) {
        return birthDateInvalidText();
    } else if (*c.birthDate > today) {
        return birthDateFutureText();
    }
    if (!ageValid(c.age))
        return ageInvalidText();
    return QString();
}

LoadedWalkIn loadedWalkIn(const qdb::RecordSet& rs, int row)
{
    LoadedWalkIn w;
    w.hospNum = rs.text(row, "HospNum");
    w.lastName = rs.text(row, "LastName");
    w.firstName = rs.text(row, "FirstName");
    w.middleName = rs.text(row, "MiddleName");
    const QString birth = rs.text(row, "BirthDate").trimmed();
    if (!birth.isEmpty()) {
        const QDate d = qdt::parseDate(birth);
        if (d.isValid())
            w.birthDate = d;
    }
    w.age = rs.text(row, "Age");
    // The comparison is case-sensitive after trimming: only "M" gives 0, so "m" or an empty sex
    // gives FEMALE.
    w.sexIndex = rs.text(row, "Sex").trimmed() == QLatin1String("M") ? 0 : 1;
    const QString civil = rs.text(row, "CivilStatusID").trimmed();
    bool ok = false;
    const int c = civil.toInt(&ok);
    // A code that is not a number, or one outside 0..5, falls back to 1.
    w.civilIndex = ok && c >= 0 && c <= 5 ? c : 1;
    w.address1 = rs.text(row, "Address1");
    w.address2 = rs.text(row, "Address2");
    w.address3 = rs.text(row, "Address3");
    w.zipCode = rs.text(row, "ZipCode");
    return w;
}

std::optional<int> ageCorrection(const std::optional<QDate>& birth, const QString& ageText, const QDate& today)
{
    if (!birth)
        return std::nullopt;
    const int age = qdt::ageOn(*birth, today);
    bool ok = false;
    const int typed = ageText.trimmed().toInt(&ok);
    // A typed age that is not a number never matches, so the computed age is returned for it. None
    // is returned only when the typed number equals the computed age.
    if (ok && typed == age)
        return std::nullopt;
    return age;
}

QString ageUpdatedText(int age) { return QStringLiteral("The patient's age will be updated to %1.").arg(age); }

QStringList updateValues(const WalkInUpdate& u)
{
    // A missing birth date is sent as empty text and civilIndex as its number text, in the update
    // procedure's parameter order.
    return {u.hospNum,
            u.lastName,
            u.firstName,
            u.middleName,
            u.birthDate ? u.birthDate->toString(QStringLiteral("MM/dd/yyyy")) : QString(""),
            u.age,
            u.sex,
            QString::number(u.civilIndex),
            u.address1,
            u.address2,
            u.zipCode};
}

QList<int> searchColumnWidths(int listWidthTw)
{
    // Example: W = 6500 gives 6500 / 13 + 350 = 850, so the widths are 300, 850, 850, 3400, 2050
    // and 2050; lround rounds a half away from zero.
    const int c1 = int(std::lround(listWidthTw / 13.0 + 350));
    return {300, c1, c1, 4 * c1, c1 + 1200, c1 + 1200};
}

// A billing date made only of blanks counts as none, and in-patients are never refused.
bool closedBillRefused(bool outPatient, const QString& billingDate) { return outPatient && !billingDate.trimmed().isEmpty(); }

QString closedBillText()
{
    return QStringLiteral("Cannot post charges because the patient's account has already been closed. \r\n"
                          "Please contact BILLING DEPARTMENT for further instructions.");
}

} // namespace walkin
