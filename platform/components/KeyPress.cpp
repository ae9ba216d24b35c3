#include "platform/components/KeyPress.h"

#include <QChar>

int KeyPress::AllUppers(int keyAscii)
{
    if (keyAscii >= 'a' && keyAscii <= 'z')
        return keyAscii - ('a' - 'A');
    if (keyAscii < 128 || keyAscii > 0xFFFF)
        return keyAscii;
    const QChar c{char16_t(keyAscii)};
    if (!c.isLower())
        return keyAscii;
    const char32_t up = QChar::toUpper(char32_t(keyAscii));
    // A capital outside the 16-bit range cannot travel as a key code: keep the key as typed.
    return up <= 0xFFFF ? int(up) : keyAscii;
}
