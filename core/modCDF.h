#pragma once
#include <QString>

// Key filters of the user search box: which typed keys a box lets through, and the small text
// helpers its incremental find uses. Key codes are character codes (8 backspace, 9 tab, 13 Enter,
// 27 Esc); 0 means the key is swallowed.
namespace modCDF {

QString DigitChars();  // "1234567890"
QString LetterChars(); // "ABCDEFGHIJKLMNOPQRSTUVWXYZ"

// A lower-case letter is first turned into its upper case (keyCode changes too). The result is that
// code when it is one of the allowed characters or backspace, tab, Enter or Esc; otherwise 0.
int AllowOnlyChars(const QString& allowed, int& keyCode);

// A comma or a blank as the first character of a box is swallowed, and a second comma too.
int FilterSeparatorKey(const QString& text, int keyCode);

// False for an empty text. Otherwise the text is cut to its first character, and the result tells
// whether that character is a letter "A" to "Z" in either case.
bool IsLetter(QString& text);

// The text without its leading and trailing blanks, in upper case.
QString TrimUpper(const QString& text);

} // namespace modCDF
