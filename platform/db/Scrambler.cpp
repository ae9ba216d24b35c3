/*
 * Converts text to and from Windows-1252 bytes and turns those bytes into a chain of two-character
 * hexadecimal pairs. Each output byte depends on the previous output byte and on a key byte taken
 * cyclically. Encoding starts from kScramblerStart, adds the running value to each byte modulo
 * 255, XORs with the key, and feeds the result forward as the next running value. Decoding undoes
 * the XOR and the addition step by step from the same start pair. unscrambleStrict accepts a text
 * only when decoding and then re-encoding reproduce it exactly.
 */
#include "platform/db/Scrambler.h"

#include <QHash>

namespace qdb {

namespace {

// Windows-1252's codes 0x80..0x9F; the five codes it leaves unassigned keep their own value.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives the single-byte code of a character, or -1 when Windows-1252 has none: codes below 0x80
// and in 0xA0..0xFF map to themselves, and 0x80..0x9F are found by a linear search of kHigh.
int codeOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

// The inverse of codeOf for codes 0..0xFF; any code outside 0x80..0x9F is taken as the character
// with that value.
QChar charOf(int code)
{
    if (code >= 0x80 && code < 0xA0)
        return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code));
}

QString hex2(int v)
{
    // right-aligned in two characters: a value below 16 is a blank and one digit
    return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char(' '));
}

// Advances the key position: 1..length, cyclically.
int nextKey(int pos, int length) { return pos < length ? pos + 1 : 1; }

} // namespace

bool toCp1252(const QString& text, QByteArray* out)
{
    QByteArray b;
    b.reserve(text.size());
    for (QChar c : text) {
        const int code = codeOf(c);
        // One character without a code fails the whole text, and *out is left untouched.
        if (code < 0)
            return false;
        b.append(char(code));
    }
    // out may be null, to check only whether the text can be carried.
    if (out)
        *out = b;
    return true;
}

QString fromCp1252(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char b : bytes)
        s.append(charOf(static_cast<unsigned char>(b)));
    return s;
}

QString scrambleText(const QString& mode, const QString& key, const QString& text)
{
    if (mode != QLatin1String("E") && mode != QLatin1String("D"))
        return QString("");
    QByteArray k;
    // An empty key, or one with a character outside Windows-1252, gives a null text, while a bad
    // mode above gives the empty text.
    if (key.isEmpty() || !toCp1252(key, &k))
        return QString();
    if (mode == QLatin1String("E")) {
        QByteArray bytes;
        if (!toCp1252(text, &bytes))
            return QString();
        QString out = hex2(kScramblerStart);
        out.reserve(2 + 2 * int(bytes.size()));
        int running = kScramblerStart;
        int pos = 0;
        for (char ch : bytes) {
            // Example: byte 200 with running value 100 gives (200 + 100) % 255 = 45 before the key
            // XOR; the XORed result, not the input byte, becomes the next running value.
            int v = (static_cast<unsigned char>(ch) + running) % 255;
            // pos goes 1, 2, up to the key length, then back to 1, so the first character uses the
            // first key byte.
            pos = nextKey(pos, int(k.size()));
            v ^= static_cast<unsigned char>(k[pos - 1]);
            out += hex2(v);
            running = v;
        }
        return out;
    }
    { // mode "D"
        if (text.size() < 2)
            return QString();
        bool ok = false;
        // trimmed() removes the blank that hex2 puts before a single digit.
        int running = text.left(2).trimmed().toInt(&ok, 16);
        if (!ok)
            return QString();
        QByteArray bytes;
        int pos = 0;
        for (int j = 2; j < text.size(); j += 2) {
            // A final odd character is read as a one-digit pair; blanks inside a pair are dropped,
            // so " 5" reads as 5.
            const QString piece = text.mid(j, 2).remove(QLatin1Char(' '));
            const int v = piece.toInt(&ok, 16);
            if (!ok || piece.isEmpty() || v < 0 || v > 255)
                return QString();
            pos = nextKey(pos, int(k.size()));
            int c = v ^ static_cast<unsigned char>(k[pos - 1]);
            // Undoes the modulo-255 addition: in the example above 45 <= 100 gives 45 + 255 - 100
            // = 200; otherwise the running value is simply subtracted.
            if (c <= running)
                c = c + 255 - running;
            else
                c = c - running;
            if (c < 0 || c > 255)
                return QString();
            bytes.append(char(c));
            // The running value is the scrambled byte v, as in the encoder.
            running = v;
        }
        return fromCp1252(bytes);
    }
}

QString unscrambleStrict(const QString& key, const QString& scrambled)
{
    // Besides the start pair, the length must be even, so a one-digit final pair that mode "D"
    // would accept is refused here.
    if (scrambled.size() < 2 || scrambled.size() % 2 != 0 || scrambled.left(2) != hex2(kScramblerStart))
        return QString();
    const QString plain = scrambleText(QStringLiteral("D"), key, scrambled);
    if (plain.isNull())
        return QString();
    // Re-encoding rejects texts that decode but are not in the encoder's exact form, such as a
    // pair written "05" instead of " 5" or lower-case hexadecimal digits.
    if (scrambleText(QStringLiteral("E"), key, plain) != scrambled)
        return QString();
    return plain;
}

} // namespace qdb
