/*
 * Forwards the dialogs' scramble calls and key to platform/db's scrambler.
 */
#include "core/modEncryption.h"

#include "platform/db/Scrambler.h"

namespace modEncryption {

QString ScrambleText(const QString& mode, const QString& key, const QString& text) { return qdb::scrambleText(mode, key, text); }

QString Key() { return QString::fromLatin1(qdb::kScramblerKey); }

} // namespace modEncryption
