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
void registerPreloadProcedures(); // PreloadProcs.cpp: the lines of a nurse's request
void addTransactionIndexes(qdb::Database& db); // TransactionProcs.cpp: the transaction searches' indexes
void addTransactionNames(qdb::Database& db); // TransactionProcs.cpp: the charge slips by their patients' names
void registerTransactionProcedures(); // TransactionProcs.cpp: the charge slip search and transaction list
void registerRequestSaveProcedures(); // SaveProcs.cpp: counters, request rows, ward rows, bills, slip lines
// Adds `count` charged requests (with their bill lines) spread over the stays of a large hospital,
// numbered after the highest request number there; advances the counters past them.
void createLaboratorySlips(qdb::Database& db); // ReprintProcs.cpp: the laboratory's slip references
void demoLaboratorySlips(qdb::Database& db); // ReprintProcs.cpp
void registerReprintProcedures(); // ReprintProcs.cpp: slip lists, slip lines, the print buffer, the laboratory check
void fillLargeRequests(qdb::Database& db, int count, quint32 seed); // Demo.cpp
// Demo.cpp: `count` charged request lines of the last thirty days over one stay in ten (the large hospital's month)
void fillLargeMonthRequests(qdb::Database& db, int count, quint32 seed);
} // namespace hdb
