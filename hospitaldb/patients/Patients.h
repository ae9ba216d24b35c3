#pragma once
#include "hospitaldb/Modules.h"

// The patients part of the hospital database (modules "patients" and "lookup"): the patient files,
// the names of the current stays, and the patient look-up procedures.
namespace hdb {
void registerLookupProcedures(); // LookupProcs.cpp
void registerWalkInProcedures(); // WalkInProcs.cpp: registration, the walk-in update, the stations' search
} // namespace hdb
