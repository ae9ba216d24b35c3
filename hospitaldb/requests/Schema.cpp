#include "hospitaldb/Modules.h"

// The department's request side (module "requests"): the charge slip counter and the charge slip
// print buffer. Request entry adds its own tables here as further steps.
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

} // namespace

Module requestsModule()
{
    Module m;
    m.name = "requests";
    m.steps = {createSlipTables};
    // The demo hospital has printed slips before.
    m.demo = [](qdb::Database& db) { db.exec("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = 2001"); };
    return m;
}

} // namespace hdb
