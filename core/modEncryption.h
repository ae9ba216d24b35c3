#pragma once
#include <QString>

// The password scrambler as the validation dialogs call it (the algorithm, key and start byte are
// platform/db's, shared with the database's checks).
namespace modEncryption {

// Mode "E" scrambles, "D" unscrambles, any other mode gives "". A text with a character outside
// Windows-1252 cannot be carried: mode "E" gives a null text.
QString ScrambleText(const QString& mode, const QString& key, const QString& text);

// The key every dialog passes.
QString Key();

} // namespace modEncryption
