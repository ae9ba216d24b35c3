#pragma once
#include <QByteArray>
#include <QString>

// The password scrambler: how the validation dialogs send a password to the database, and how the
// database's checks read it back. A scrambled text is the start byte in two upper-case hexadecimal
// digits, then two characters per character of the text (a blank and one digit below 16).
//
// Characters are taken by their Windows-1252 code. A text with a character that has no such code
// cannot be carried: scrambling it gives a null text, which the checks refuse like a wrong
// password.
namespace qdb {

// The key the dialogs pass with every password: 13 upper-case letters.
inline constexpr const char kScramblerKey[] = "VENTILAMBOREX";
// The start byte written at the head of every scrambled text.
inline constexpr unsigned char kScramblerStart = 0x4B;

// Mode "E" scrambles, "D" unscrambles (case-sensitive); any other mode gives the empty text. A text
// that cannot be carried (see above) gives a null text in mode "E"; in mode "D" a text that is no
// scrambled text gives a null text.
QString scrambleText(const QString& mode, const QString& key, const QString& text);

// The text in mode "D" only when it is exactly what mode "E" makes of some text with this key and
// the start byte (a forged or damaged text is refused); null otherwise.
QString unscrambleStrict(const QString& key, const QString& scrambled);

// Windows-1252: false when a character has no code there.
bool toCp1252(const QString& text, QByteArray* out);
QString fromCp1252(const QByteArray& bytes);

} // namespace qdb
