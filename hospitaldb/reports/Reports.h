#pragma once
#include "hospitaldb/Modules.h"

// The procedures behind the report option windows (module "reports").
namespace hdb {
void registerReportProcedures(); // Procs.cpp
void registerCatalogueProcedures(); // CatalogueProcs.cpp: the catalogue's census and report procedures
} // namespace hdb
