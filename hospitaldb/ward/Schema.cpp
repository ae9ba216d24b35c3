#include "hospitaldb/ward/Ward.h"

// The nursing stations' database as this department meets it: the requests that ward nurses send
// (the communication file), the stations' log book, and the discharge notices; with the procedures
// behind the main window's pending-request and discharge-notice polls.
//
// Request status (RecordStatus, both tables): '' (or null) waiting for the department, "X" charged,
// "W" resulted, "R" revoked; the status lists also meet "C" and "1".
// Dates are stored as 'yyyy-MM-dd HH:mm:ss' text.
namespace hdb {

namespace {

void createTables(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE STATION..tbNurseCommunicationFile(
    RequestNum      TEXT NOT NULL COLLATE NOCASE,     -- the nurse's request number of the line
    IdNum           TEXT NOT NULL COLLATE NOCASE,     -- admission or out-patient registration number
    HospNum         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PatientType     TEXT NOT NULL DEFAULT 'I',        -- "I" in-patient, "O" out-patient
    RevenueID       TEXT NOT NULL COLLATE NOCASE,     -- department addressed ("PA")
    ItemID          TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ItemName        TEXT NOT NULL DEFAULT '',
    Type            TEXT NOT NULL DEFAULT 'ROUTINE',  -- "STAT" or "ROUTINE"
    Quantity        REAL NOT NULL DEFAULT 1,
    Amount          REAL NOT NULL DEFAULT 0,
    DoctorID        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    RequestDate     TEXT NOT NULL,
    RequestingNurse TEXT NOT NULL DEFAULT '',
    Remarks         TEXT NOT NULL DEFAULT '',
    RefNurseReq     TEXT NOT NULL DEFAULT '' COLLATE NOCASE, -- the request's reference (all its lines)
    ControlNum      TEXT NOT NULL DEFAULT '',         -- the station's control number of the request form
    RequestCode     TEXT NOT NULL DEFAULT '',         -- "00": another doctor's request or order
    StationID       TEXT NOT NULL DEFAULT '',
    IsCash          TEXT NOT NULL DEFAULT 'N',        -- "Y": the patient pays at the cashier first
    PrintStatus     TEXT NOT NULL DEFAULT '',         -- "P" once the request form was printed
    RecordStatus    TEXT DEFAULT '',
    referencenum    TEXT,                             -- charge slip reference once charged
    processby       TEXT,
    processdate     TEXT);
CREATE UNIQUE INDEX ux_NurseComm_Request ON STATION..tbNurseCommunicationFile(IdNum, RequestNum);
CREATE INDEX ix_NurseComm_Waiting ON STATION..tbNurseCommunicationFile(RevenueID, coalesce(RecordStatus, ''));
CREATE INDEX ix_NurseComm_Ref ON STATION..tbNurseCommunicationFile(IdNum, RefNurseReq);

CREATE TABLE STATION..tbNurseLogBook(
    LogID         INTEGER PRIMARY KEY,
    RequestNum    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    IdNum         TEXT NOT NULL COLLATE NOCASE,
    HospNum       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PatientType   TEXT NOT NULL DEFAULT 'I',
    RevenueID     TEXT NOT NULL COLLATE NOCASE,       -- department addressed ("PA", "PH", "CS")
    RequestingDept TEXT NOT NULL DEFAULT '' COLLATE NOCASE, -- department that wrote the row
    ItemID        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ItemName      TEXT NOT NULL DEFAULT '',
    Description   TEXT NOT NULL DEFAULT '',
    Quantity      REAL NOT NULL DEFAULT 1,
    Amount        REAL NOT NULL DEFAULT 0,
    Frequency     TEXT NOT NULL DEFAULT '',
    DoctorID      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    RequestDate   TEXT NOT NULL,
    UserID        TEXT NOT NULL DEFAULT '',
    Remarks       TEXT NOT NULL DEFAULT '',
    IsGeneric     TEXT NOT NULL DEFAULT '0',
    LocationID    TEXT NOT NULL DEFAULT '',
    RecordStatus  TEXT DEFAULT '',
    referencenum  TEXT,
    processby     TEXT,
    processdate   TEXT,
    resultby      TEXT,
    resultdate    TEXT);
CREATE INDEX ix_NurseLog_Request ON STATION..tbNurseLogBook(IdNum, RequestNum);
CREATE INDEX ix_NurseLog_Dept ON STATION..tbNurseLogBook(RevenueID, RequestDate);

CREATE TABLE STATION..tbNurseDischargeNotice(
    IdNum          TEXT NOT NULL COLLATE NOCASE,      -- admission number
    HospNum        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    NoticeDate     TEXT NOT NULL,                     -- when the ward posted the notice
    OrderedDate    TEXT,                              -- when the doctor ordered the discharge
    DischargeNurse TEXT NOT NULL DEFAULT '',
    Remarks        TEXT NOT NULL DEFAULT '',
    PAClearDate    TEXT,                              -- this department's clearance: date, user, remarks
    PAClearBy      TEXT,
    PAClearRemarks TEXT);
CREATE UNIQUE INDEX ux_DischargeNotice_IdNum ON STATION..tbNurseDischargeNotice(IdNum);
CREATE INDEX ix_DischargeNotice_Open ON STATION..tbNurseDischargeNotice(PAClearDate, NoticeDate);
)");
}

// More than one notice of an admission is kept (a ward may post a second one); the earliest, by
// NoticeDate and then the order of posting, decides the admission's clearance. The look-up by
// admission keeps its index.
void allowSeveralNotices(qdb::Database& db)
{
    db.execScript(R"(
DROP INDEX ux_DischargeNotice_IdNum;
CREATE INDEX ix_DischargeNotice_IdNum ON STATION..tbNurseDischargeNotice(IdNum, NoticeDate);
)");
}

} // namespace

// Its schema steps, in order (the module's version is their number); never change a step that has
// shipped: add one.
Module stationModule()
{
    Module m;
    m.name = "station";
    m.steps = {createTables, allowSeveralNotices, createUserModuleAccess};
    m.steps.push_back(createPharmacyRequests);
    m.demo = [](qdb::Database& db) {
        fillStationDemo(db);
        fillStationLookupDemo(db);
        fillPharmacyDemo(db);
    };
    m.registerProcedures = [] {
        registerStationProcedures();
        registerStationLookupProcedures();
        registerPharmacyProcedures();
    };
    return m;
}

} // namespace hdb
