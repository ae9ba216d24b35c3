#include "hospitaldb/reports/Reports.h"

namespace hdb {

// Its schema steps, in order (the module's version is their number).
Module reportsModule()
{
    Module m;
    m.name = "reports";
    m.steps = {
        [](qdb::Database& db) {
            // The supplies of the exam-and-supply list are looked up by kind.
            db.execScript(R"(
CREATE INDEX ix_tbInvMaster_Type ON INVENTORY..tbInvMaster(ItemType, Inactive, ItemName COLLATE NOCASE);
)");
        },
        [](qdb::Database& db) {
            // The census of a day: the in-patients staying that day (by station and room) and the
            // out-patients registered that day, rebuilt by the census procedures.
            db.execScript(R"(
CREATE TABLE PATIENT_DATA..tbCensus(
    CensusDate  TEXT NOT NULL,
    PatientType TEXT NOT NULL,
    StationID   TEXT NOT NULL DEFAULT '',
    RoomID      TEXT NOT NULL DEFAULT '',
    IdNum       TEXT NOT NULL COLLATE NOCASE,
    HospNum     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PatientName TEXT NOT NULL DEFAULT '',
    AdmDate     TEXT,
    DoctorID    TEXT NOT NULL DEFAULT '');
CREATE UNIQUE INDEX ux_tbCensus ON PATIENT_DATA..tbCensus(CensusDate, PatientType, IdNum);
)");
        },
    };
    m.registerProcedures = registerReportProcedures;
    return m;
}

} // namespace hdb
