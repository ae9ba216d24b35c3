#pragma once
#include "platform/db/Database.h"

namespace hdb {

// Fills an installed hospital database with a large hospital, for benchmarks: `patients` patients of
// the master file (hospital numbers from 1000001), `admissions` admissions spread over five years of
// which one in forty is still admitted (admission numbers from 4000001), `outPatients` out-patient
// registrations (numbers from 6000001B; -1: as many as admissions, a tenth of them today) and
// `walkIns` walk-in patients (W100001 upwards; -1: one for every fifty patients). The doctors, rooms and companies of the
// demo hospital are added when the file has none. Runs in one transaction; deterministic.
// `requests` charged request lines (tbPulmoMaster, each with its bill line) are spread over one stay
// in ten of the five years (on the demo hospital's exams, added when the file has none).
void fillLargeHospital(qdb::Database& db, int patients, int admissions, int outPatients = -1, int walkIns = -1, int requests = 0);

// Adds to a large hospital (filled by fillLargeHospital) the work the reports and the user log
// viewers read: `monthLines` charged request lines of the last thirty days (with their bill lines and
// results), and `sessions` login sessions with typical trails spread over five years (17,000 a month
// for a million), of two hundred users of the department. Runs in one transaction; deterministic.
void fillLargeActivity(qdb::Database& db, int monthLines, int sessions);

} // namespace hdb
