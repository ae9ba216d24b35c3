#pragma once
#include "HospitalDb.h"

// The parts of the hospital database, each in its own file.
namespace hdb {
Module coreModule();        // settings, sessions, change log, users, holidays, counters
Module patientsModule();    // patients, admissions, out-patients, walk-ins, rooms, doctors, companies
Module codesModule();       // exams, other-section items, revenue codes, stock, dosages, civil statuses, towns
Module stationModule();     // nurse requests, log book, discharge notices (STATION)
Module lookupModule();      // patient look-up and patient list procedures
Module reportsModule();     // the procedures behind the report option windows
} // namespace hdb
