#include "hospitaldb/Modules.h"
#include "hospitaldb/requests/Requests.h"

// The department's request side (module "requests"): the charge slip counter and the charge slip
// print buffer, the charged requests with their own counter, and the slip numbers issued.
namespace hdb {

namespace {

// The counter (one row: the next charge slip number) and the print buffer, whose rows are keyed by
// the reference of the slip they print, so that two prints never take or delete each other's rows.
void createSlipTables(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoSlip(
    SlipID     INTEGER PRIMARY KEY CHECK (SlipID = 1),  -- one row only
    chargeslip INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoChargeSlip(
    LineID       INTEGER PRIMARY KEY,
    SlipRef      TEXT NOT NULL COLLATE NOCASE,  -- the slip's reference (the report's fourth parameter)
    ItemID       TEXT NOT NULL DEFAULT '',
    Description  TEXT NOT NULL DEFAULT '',
    Quantity     REAL NOT NULL DEFAULT 0,
    RoutinePrice REAL NOT NULL DEFAULT 0,
    Amount       REAL NOT NULL DEFAULT 0,
    UserID       TEXT NOT NULL DEFAULT '',
    Remarks      TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS ix_tbPulmoChargeSlip_Ref ON CLINICAL_AREA..tbPulmoChargeSlip(SlipRef);
)");
    if (db.query("SELECT 1 FROM CLINICAL_AREA..tbPulmoSlip").isEmpty())
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoSlip(SlipID, chargeslip) VALUES(1, 1)");
}

// The charged requests (one row per charged line), the request-number counter (one row: the next
// number) and the charge slip numbers issued (a number is never issued twice).
//
// The three writers of the print buffer (the request slip, the cash assessment slip, the receivable
// slip) each write item, description, quantity, routine price, amount, user and a remark: the
// buffer's columns above hold all of them.
void createRequestTables(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoMaster(
    RequestNum         TEXT PRIMARY KEY COLLATE NOCASE,   -- the line's request number
    HospNum            TEXT NOT NULL COLLATE NOCASE,
    IDNum              TEXT NOT NULL COLLATE NOCASE,      -- admission or registration number
    ItemID             TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Amount             REAL NOT NULL DEFAULT 0,           -- line amount
    DoctorID           TEXT NOT NULL DEFAULT '',
    PatientType        TEXT NOT NULL DEFAULT 'I',         -- "I" in-patient, "O" out-patient
    RefNum             TEXT NOT NULL DEFAULT '' COLLATE NOCASE,  -- the charge slip reference
    UserID             TEXT NOT NULL DEFAULT '',
    NurseRequestNum    TEXT NOT NULL DEFAULT '',          -- the ward's request it fulfils, or its own number
    Formtype           TEXT NOT NULL DEFAULT '',          -- "A" blood gas, "B" peak flow
    Quantity           REAL NOT NULL DEFAULT 1,
    ChargeFlag         TEXT NOT NULL DEFAULT '',
    RevenueID          TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    StatFlag           TEXT NOT NULL DEFAULT '',
    Remarks            TEXT NOT NULL DEFAULT '',          -- the save's sixteenth value (always empty)
    ReaderFee          REAL NOT NULL DEFAULT 0,           -- the save's seventeenth value (always 0)
    DoctorName         TEXT NOT NULL DEFAULT '',          -- the requesting doctor's name as shown
    RequestStatus      TEXT NOT NULL DEFAULT 'X',         -- "X" charged, "W" resulted, "R" revoked
    transdate          TEXT NOT NULL,                     -- server time of the save
    reasoncancellation TEXT,
    Printed            TEXT);
CREATE INDEX IF NOT EXISTS ix_tbPulmoMaster_Ref ON CLINICAL_AREA..tbPulmoMaster(HospNum, RefNum);
CREATE INDEX IF NOT EXISTS ix_tbPulmoMaster_RefOnly ON CLINICAL_AREA..tbPulmoMaster(RefNum);
CREATE INDEX IF NOT EXISTS ix_tbPulmoMaster_IdNum ON CLINICAL_AREA..tbPulmoMaster(IDNum, ItemID);
CREATE INDEX IF NOT EXISTS ix_tbPulmoMaster_Status ON CLINICAL_AREA..tbPulmoMaster(RequestStatus, transdate);

CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoRequestNum(
    CounterID  INTEGER PRIMARY KEY CHECK (CounterID = 1),  -- one row only
    Requestnum INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoIssuedSlip(
    ChargeSlip INTEGER PRIMARY KEY,                        -- a number is issued once
    RefNum     TEXT NOT NULL UNIQUE COLLATE NOCASE,
    IssuedAt   TEXT NOT NULL);
)");
    if (db.query("SELECT 1 FROM CLINICAL_AREA..tbPulmoRequestNum").isEmpty())
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoRequestNum(CounterID, Requestnum) VALUES(1, 1)");
}

// Each charged line keeps the description its charge slip printed, so that a reprint gives the same
// slip even after the revenue or item is renamed.
void addSlipDescriptions(qdb::Database& db)
{
    db.exec("ALTER TABLE CLINICAL_AREA..tbPulmoMaster ADD COLUMN SlipDescription TEXT NOT NULL DEFAULT ''");
}

} // namespace

Module requestsModule()
{
    Module m;
    m.name = "requests";
    m.steps = {createSlipTables,      createRequestTables,   createPricingTables, addSlipDescriptions,
               addTransactionIndexes, createLaboratorySlips, addTransactionNames};
    m.demo = [](qdb::Database& db) {
        demoRequests(db);
        demoPricing(db);
        demoLaboratorySlips(db);
    };
    m.registerProcedures = [] {
        registerRequestLookupProcedures();
        registerPricingProcedures();
        registerPreloadProcedures();
        registerTransactionProcedures();
        registerReprintProcedures();
        registerRequestSaveProcedures();
    };
    return m;
}

} // namespace hdb
