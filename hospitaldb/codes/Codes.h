#pragma once
#include "hospitaldb/Modules.h"

// The master codes part of the hospital database (module "codes"): exams, other-section items,
// revenue codes, stock, dosages, civil statuses, towns. It has no stored procedure yet.
namespace hdb {
void demoCodes(qdb::Database& db); // Demo.cpp
void createLaserExams(qdb::Database& db); // LaserExams.cpp
void demoLaserExams(qdb::Database& db);
void addExamMasterFields(qdb::Database& db); // ExamMaster.cpp
void demoExamMaster(qdb::Database& db);
} // namespace hdb
