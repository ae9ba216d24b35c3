#pragma once
#include <QString>
#include <QVariant>

// The receivable patient search's rules over one listed patient.
namespace receivablesearch {

// The patient file the closed-account test reads: admissions for a number, registrations otherwise.
inline bool isAdmissionNumber(const QString& idNum)
{
    bool ok = false;
    const QString t = idNum.trimmed();
    t.toDouble(&ok);
    return ok && !t.isEmpty();
}

// The account is closed when its LateCharges flag is false; a Null flag, or no patient row at all,
// counts as open.
inline bool isClosed(bool rowFound, const QVariant& lateCharges)
{
    if (!rowFound || lateCharges.isNull())
        return false;
    const QString t = lateCharges.toString().trimmed().toLower();
    return t == "0" || t == "false" || t.isEmpty();
}

// The listed age when it is a number other than zero; empty when the age must be worked out from
// the birth date.
inline QString listedAge(const QString& age)
{
    bool ok = false;
    const double n = age.trimmed().toDouble(&ok);
    return ok && n != 0.0 ? age.trimmed() : QString();
}

// "M" for "M" (blanks around it cut), "F" for anything else ("m" included).
inline QString sexOf(const QString& text)
{
    return text.trimmed() == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("F");
}

// The closed-account message (a grave accent in place of the apostrophe).
inline QString closedAccountText()
{
    return QStringLiteral("Patient`s account has already been closed.\r\n"
                          "If you have charges to make, pls. notify the Credit/Collections for further instructions.");
}

} // namespace receivablesearch
