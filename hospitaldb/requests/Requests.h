#pragma once
#include "hospitaldb/Modules.h"

// The request side of the hospital database (module "requests"). Nothing outside hospitaldb/
// includes this.
namespace hdb {
void demoRequests(qdb::Database& db); // Demo.cpp
void demoRequestHistory(qdb::Database& db); // Demo.cpp: a week of charged requests and their bills
void registerRequestLookupProcedures(); // LookupProcs.cpp
void createPricingTables(qdb::Database& db); // PricingProcs.cpp: mark-ups, company prices
void demoPricing(qdb::Database& db); // PricingProcs.cpp
void registerPricingProcedures(); // PricingProcs.cpp: daily charges, company price
void registerRequestSaveProcedures(); // SaveProcs.cpp: counters, request rows, ward rows, bills, slip lines
// Adds `count` charged requests (with their bill lines) spread over the stays of a large hospital,
// numbered after the highest request number there; advances the counters past them.
void fillLargeRequests(qdb::Database& db, int count, quint32 seed); // Demo.cpp
} // namespace hdb
