#pragma once
#include "hospitaldb/Modules.h"

// The nursing stations' part of the hospital database (module "station"): the wards' requests, the
// stations' log book and the discharge notices.
namespace hdb {
void fillStationDemo(qdb::Database& db); // Demo.cpp
void registerStationProcedures(); // Procs.cpp
// StationLookupProcs.cpp: the shared station look-ups, the module grants and their check
void createUserModuleAccess(qdb::Database& db);
void fillStationLookupDemo(qdb::Database& db);
void registerStationLookupProcedures();
// PharmacyProcs.cpp: the department's pharmacy and supply requests in the log book
void createPharmacyRequests(qdb::Database& db);
void fillPharmacyDemo(qdb::Database& db);
void registerPharmacyProcedures();
} // namespace hdb
