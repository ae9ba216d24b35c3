#pragma once
#include "hospitaldb/Modules.h"

// The department's results (module "results"): one result row per charged request, the department's
// log book, the stock interpretations and the procedures of the result windows. Nothing outside
// hospitaldb/ includes this.
namespace hdb {
// Procs.cpp: the saved result, its saves, the stock interpretations
void registerResultProcedures();
void registerWorklistProcedures(); // WorklistProcs.cpp: the result worklist and the cancellation list
void fillResultsDemo(qdb::Database& db); // Demo.cpp
// Demo.cpp: a result for every resulted request of the large hospital
void fillLargeResults(qdb::Database& db);
// The columns of sp_PulmoRetrieveResults, in order.
const QStringList& retrieveColumns();
} // namespace hdb
