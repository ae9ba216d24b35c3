#pragma once
#include "hospitaldb/HospitalDb.h"

// The parts of the hospital database, one folder per subsystem (see docs/hospitaldb.md): each
// folder's Schema.cpp defines its modules (their schema steps), Demo.cpp their demo rows and
// Procs.cpp (or *Procs.cpp) their stored procedures with declared signatures.
namespace hdb {
Module coreModule(); // core/: settings, sessions, change log, users, holidays
Module patientsModule(); // patients/: patients, admissions, out-patients, walk-ins, rooms, doctors, companies
Module codesModule(); // codes/: exams, other-section items, revenue codes, stock, dosages, civil statuses, towns
Module stationModule(); // ward/: nurse requests, log book, discharge notices (STATION)
Module lookupModule(); // patients/: patient look-up and patient list procedures
Module reportsModule(); // reports/: the procedures behind the report option windows
Module requestsModule(); // requests/: the charge slip counter and print buffer
Module billingModule(); // billing/: the patients' bill lines
Module assessmentModule(); // billing/AssessmentSchema.cpp: the cash assessments with their receipts
Module resultsModule(); // results/: the results of the charged requests, the log book, stock interpretations
Module wardRecordsModule(); // ward/RecordsSchema.cpp: nebulization, therapists, station logs and their procedures
Module activityModule(); // activity/: a demo hospital's work of this and last month
Module cardioModule(); // billing/CardioSchema.cpp: the heart station's exams, requests and bills
} // namespace hdb
