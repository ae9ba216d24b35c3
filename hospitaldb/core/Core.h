#pragma once
#include "hospitaldb/Modules.h"

// The core part of the hospital database: settings, sessions, change log, users, rights, holidays.
namespace hdb {
void demoCore(qdb::Database& db); // Demo.cpp
void registerCoreProcedures(); // Procs.cpp
void registerLoginProcedures(); // LoginProcs.cpp
void registerAccessProcedures(); // AccessProcs.cpp: the validation dialogs' checks
void registerLogProcedures(); // LogProcs.cpp: the user log viewers' sessions
void registerRightsProcedures(); // RightsProcs.cpp: the rights editors' users, saves and items
} // namespace hdb
