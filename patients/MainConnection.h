#pragma once
#include "core/modGlobals.h"

namespace patientlookup {

// The shared connection the program's own statements run on (gcnMain), or the login's connection
// before start-up has set it.
inline qdb::Database& mainConnection() { return gcnMain ? *gcnMain : loginConnection(); }

} // namespace patientlookup
