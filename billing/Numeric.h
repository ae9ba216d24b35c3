#pragma once
#include <QString>

namespace billing {
// True when the text reads as a number (blanks around it allowed): an admission number, where a
// registration or walk-in number holds a letter.
inline bool isNumeric(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    t.toDouble(&ok);
    return ok && !t.isEmpty();
}
} // namespace billing
