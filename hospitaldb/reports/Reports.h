#pragma once
#include "hospitaldb/Modules.h"

// The procedures behind the report option windows (module "reports").
namespace hdb {
void registerReportProcedures(); // Procs.cpp
} // namespace hdb
