/*
 * One process-wide switch, off until a caller turns it on.
 */
#include "platform/ui/Script.h"

namespace qui {

namespace {
bool g_scripted = false;
} // namespace

bool scriptedMode() { return g_scripted; }

void setScriptedMode(bool on) { g_scripted = on; }

} // namespace qui
