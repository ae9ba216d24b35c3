/*
 * Filters typed key codes and trims text for the user search box. AllowOnlyChars folds letters to
 * upper case and passes keys from a list. FilterSeparatorKey blocks separators at the start and a
 * second comma. Both it and TrimUpper strip spaces only.
 */
#include "core/modCDF.h"

namespace modCDF {

QString DigitChars() { return QStringLiteral("1234567890"); }

QString LetterChars() { return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); }

int AllowOnlyChars(const QString& allowed, int& keyCode)
{
    // For example, 'b' (98) becomes 'B' (66).
    if (keyCode >= 'a' && keyCode <= 'z')
        keyCode -= 'a' - 'A';
    // These control keys pass whatever allowed holds, even when it is empty.
    if (keyCode == 8 || keyCode == 9 || keyCode == 13 || keyCode == 27)
        return keyCode;
    for (const QChar c : allowed)
        if (c.unicode() == keyCode)
            return keyCode;
    return 0;
}

namespace {
// Blanks are spaces; a tab or a line break stays.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}
} // namespace

int FilterSeparatorKey(const QString& text, int keyCode)
{
    if (trimBlanks(text).isEmpty())
        return keyCode == ',' || keyCode == ' ' ? 0 : keyCode;
    // Only the comma is limited to one; spaces may repeat.
    if (keyCode == ',' && text.contains(u','))
        return 0;
    return keyCode;
}

bool IsLetter(QString& text)
{
    if (text.isEmpty())
        return false;
    text.truncate(1);
    const char16_t c = text.at(0).toUpper().unicode();
    return c >= u'A' && c <= u'Z';
}

QString TrimUpper(const QString& text) { return trimBlanks(text).toUpper(); }

} // namespace modCDF
