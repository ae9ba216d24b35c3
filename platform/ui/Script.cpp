#include "platform/ui/Script.h"

#include <QByteArray>
#include <QtGlobal>

namespace qui {

namespace {
int& modeState()
{
    static int state = -1;  // -1 not yet decided, 0 off, 1 on
    return state;
}
} // namespace

bool scriptedMode()
{
    int& s = modeState();
    if (s < 0)
        s = qgetenv("QUELLORA_TEST_SCRIPT") == "1" ? 1 : 0;
    return s == 1;
}

void setScriptedMode(bool on)
{
    modeState() = on ? 1 : 0;
}

} // namespace qui
