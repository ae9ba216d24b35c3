#pragma once
#include <QString>

namespace cashpatient {

// The surname part of a Cash Link name: the text before the first comma; without a comma, the text
// before the first blank; the whole name when it has neither.
inline QString surname(const QString& patientName)
{
    const int comma = patientName.indexOf(QLatin1Char(','));
    if (comma >= 0)
        return patientName.left(comma);
    const int blank = patientName.indexOf(QLatin1Char(' '));
    return blank >= 0 ? patientName.left(blank) : patientName;
}

// The civil status option of a code "0" .. "5"; -1 (the window's default, Single) for anything else.
inline int civilOption(const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok && code.trimmed().size() == 1 && n >= 0 && n <= 5 ? n : -1;
}

} // namespace cashpatient
