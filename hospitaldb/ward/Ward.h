#pragma once
#include "hospitaldb/Modules.h"

#include <QDateTime>

// The nursing stations' part of the hospital database (module "station"): the wards' requests, the
// stations' log book and the discharge notices.
namespace hdb {
void fillStationDemo(qdb::Database& db); // Demo.cpp
// Demo.cpp: one row of a pharmacy ("PH") or central-supply ("CS") request slip saved at `at` by
// `user`, as the slip's save writes it; gives the row's LogID.
qlonglong saveDemoSlipRow(qdb::Database& db, const QString& hospNum, const QString& idNum, const QString& patientType,
                          const QString& department, const QString& itemId, const QString& description, qint64 quantity,
                          const QString& amount, const QString& frequency, const QString& doctorId, const QString& remarks,
                          const QString& user, const QDateTime& at);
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
