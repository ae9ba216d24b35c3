#include "hospitaldb/Modules.h"
#include "hospitaldb/patients/Demo.h"
#include "hospitaldb/patients/Patients.h"

namespace hdb {

void registerPatientAccountProcedures(); // AccountProcs.cpp

// Patients and their stays: the patient master file, admissions, out-patient registrations, walk-in
// (cash) patients with their counter, rooms and room classes, doctors, and the companies that carry
// patients' accounts.
//
// Numbers: a hospital number is digits only; an admission number is digits only; an out-patient
// registration number is digits followed by "B"; a walk-in hospital number is one prefix letter
// followed by digits, so it never names a patient of the master file.
// Dates are stored as 'yyyy-MM-dd HH:mm:ss' text, birth dates as 'yyyy-MM-dd'.
Module patientsModule()
{
    Module m;
    m.name = "patients";
    m.steps = {
        [](qdb::Database& db) {
            db.execScript(R"(
CREATE TABLE BUILD_FILE..tbCoDoctor(
    DoctorID    TEXT PRIMARY KEY COLLATE NOCASE,
    LastName    TEXT NOT NULL COLLATE NOCASE,
    FirstName   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    MiddleName  TEXT NOT NULL DEFAULT '',
    Specialty   TEXT NOT NULL DEFAULT '',
    Active      INTEGER NOT NULL DEFAULT 1);
CREATE INDEX ix_tbCoDoctor_Name ON BUILD_FILE..tbCoDoctor(LastName, FirstName);

CREATE TABLE BUILD_FILE..tbCoRoomClass(
    RoomClassID TEXT PRIMARY KEY COLLATE NOCASE,
    RoomClass   TEXT NOT NULL);

CREATE TABLE BUILD_FILE..tbCoRoom(
    RoomID      TEXT PRIMARY KEY COLLATE NOCASE,
    RoomClassID TEXT NOT NULL COLLATE NOCASE,
    StationID   TEXT,
    Description TEXT NOT NULL DEFAULT '',
    Beds        INTEGER NOT NULL DEFAULT 1);
CREATE INDEX ix_tbCoRoom_Class ON BUILD_FILE..tbCoRoom(RoomClassID);

CREATE TABLE BUILD_FILE..tbCoCompany(
    AccountNum    TEXT PRIMARY KEY COLLATE NOCASE,
    Company       TEXT NOT NULL,
    InterNational TEXT NOT NULL DEFAULT '',
    IsHMO         TEXT NOT NULL DEFAULT '');

CREATE TABLE PATIENT_DATA..tbMaster(
    HospNum       TEXT PRIMARY KEY COLLATE NOCASE,
    LastName      TEXT NOT NULL COLLATE NOCASE,
    FirstName     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    MiddleName    TEXT NOT NULL DEFAULT '',
    Sex           TEXT,
    BirthDate     TEXT,
    CivilStatus   TEXT,
    HouseStreet   TEXT,
    Barangay      TEXT,
    Town          TEXT,
    Province      TEXT,
    ZipCode       TEXT,
    BloodType     TEXT,
    SeniorCitizen INTEGER NOT NULL DEFAULT 0,
    RegDate       TEXT);
-- Covers the name search: a type-ahead walks it in name order and joins the stays by HospNum.
CREATE UNIQUE INDEX ix_tbMaster_Name ON PATIENT_DATA..tbMaster(LastName, FirstName, MiddleName, HospNum);

CREATE TABLE PATIENT_DATA..tbPatient(
    IdNum       TEXT PRIMARY KEY COLLATE NOCASE,
    HospNum     TEXT NOT NULL COLLATE NOCASE,
    AdmDate     TEXT NOT NULL,
    DcrDate     TEXT,
    BillingDate TEXT,
    RoomID      TEXT COLLATE NOCASE,
    AccountNum  TEXT COLLATE NOCASE,
    AccountNum1 TEXT COLLATE NOCASE,
    DoctorID1   TEXT COLLATE NOCASE,
    LateCharges INTEGER);
CREATE INDEX ix_tbPatient_HospNum ON PATIENT_DATA..tbPatient(HospNum, AdmDate DESC);
CREATE INDEX ix_tbPatient_Admitted ON PATIENT_DATA..tbPatient(AdmDate) WHERE DcrDate IS NULL;

CREATE TABLE PATIENT_DATA..tbPatient2(
    IdNum           TEXT PRIMARY KEY COLLATE NOCASE,
    AdmissionTypeID TEXT,
    AskCashbasis    INTEGER,
    okeyqel         INTEGER);

CREATE TABLE PATIENT_DATA..tbPatientHistory(
    IDNum       TEXT PRIMARY KEY COLLATE NOCASE,
    Weight      TEXT,
    Height      TEXT,
    Precautions TEXT);

CREATE TABLE PATIENT_DATA..tbOutPatient(
    IdNum       TEXT PRIMARY KEY COLLATE NOCASE,
    HospNum     TEXT NOT NULL COLLATE NOCASE,
    AdmDate     TEXT NOT NULL,
    DcrDate     TEXT,
    BillingDate TEXT,
    AccountNum  TEXT COLLATE NOCASE,
    DoctorID1   TEXT COLLATE NOCASE,
    HosPlan     TEXT,
    ERNum       TEXT,
    Wexmora     INTEGER,
    OPDStatus   TEXT,
    LateCharges INTEGER);
CREATE INDEX ix_tbOutPatient_HospNum ON PATIENT_DATA..tbOutPatient(HospNum, AdmDate DESC);
CREATE INDEX ix_tbOutPatient_AdmDate ON PATIENT_DATA..tbOutPatient(AdmDate);

CREATE TABLE PATIENT_DATA..tbOutPatientHistory(
    IDNum       TEXT PRIMARY KEY COLLATE NOCASE,
    Weight      TEXT,
    Height      TEXT,
    Precautions TEXT);

CREATE TABLE PATIENT_DATA..tbCashPatient(
    HospNum     TEXT PRIMARY KEY COLLATE NOCASE,
    LastName    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    FirstName   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    MiddleName  TEXT NOT NULL DEFAULT '',
    Sex         TEXT,
    BirthDate   TEXT,
    Age         TEXT,
    CivilStatus TEXT,
    HouseStreet TEXT,
    Barangay    TEXT,
    Town        TEXT,
    Province    TEXT,
    ZipCode     TEXT,
    RegDate     TEXT);
CREATE INDEX ix_tbCashPatient_Name ON PATIENT_DATA..tbCashPatient(LastName, FirstName);

CREATE TABLE PATIENT_DATA..tbLastWalkInNum(
    lastopd  TEXT NOT NULL,
    transnum TEXT NOT NULL);
)");
            // The walk-in counter is one row; the first walk-in of a new hospital gets W1.
            db.exec("INSERT INTO PATIENT_DATA..tbLastWalkInNum(lastopd, transnum) VALUES(?, ?)", {"W0", "0"});
        },
    };
    m.demo = [](qdb::Database& db) { fillPatientDemo(db); };
    m.registerProcedures = [] {
        registerPatientAccountProcedures();
        registerWalkInProcedures();
    };
    return m;
}

} // namespace hdb
