#include "hospitaldb/core/Core.h"

namespace hdb {

namespace {

// The rights items: one per guarded entry of the main window.
const char* const kRightsItems[][2] = {
    {"1", "ASSESSMENT"},
    {"2", "CHARGE ENTRY (OUT-PATIENT)"},
    {"3", "IN-PATIENT REQUEST ENTRY"},
    {"4", "DISCHARGE NOTICE"},
    {"5", "PHARMACY AND CSR REQUEST ENTRY"},
    {"6", "RESULT ENTRY"},
    {"7", "RESULT INQUIRY"},
    {"8", "REQUEST CANCELLATION"},
    {"9", "RE-PRINT CHARGESLIP"},
    {"10", "PATIENT'S LEDGER"},
    {"11", "CENSUS BY STATION"},
    {"12", "ALL PATIENT CENSUS"},
    {"13", "RESERVED"},
    {"14", "AUDIT REPORT"},
    {"15", "STATISTICAL REPORT"},
    {"16", "MONTHLY REPORT"},
    {"17", "DAILY INCOME REPORT"},
    {"18", "ASSESSMENT STATUS"},
    {"19", "PHARMACY AND CSR REQUEST STATUS"},
    {"20", "RESULT CANCELLATION"},
};

// Hospital settings (one row each, never written by the program); login sessions, whose Remarks
// hold the activity trail; the change log; users (the employee code is the user ID, and only an
// argon2id hash of the password is kept); access rights (the rights items, each user's saved rights
// "|1|2|5" and their one-row-per-right form); holidays (a date, or a month and day of every year when
// Yearly is set).
void createCore(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE PATIENT_DATA..tbHospitalInfo(
    Company TEXT,
    Address1 TEXT,
    Title TEXT,
    TinNo TEXT,
    MtsServerName TEXT,
    ClientName TEXT,
    IsAllowWalkInEntry INTEGER NOT NULL DEFAULT 0,
    ByGeneric INTEGER NOT NULL DEFAULT 0,
    OPDPassword TEXT);
CREATE TABLE CLINICAL_AREA..tbHospitalInfo(
    IsMarkup INTEGER NOT NULL DEFAULT 0,
    IsWexmora INTEGER NOT NULL DEFAULT 0,
    IsAllowValidate INTEGER NOT NULL DEFAULT 0,
    IsAllowVedid INTEGER NOT NULL DEFAULT 0,
    IsAllowMarkup INTEGER NOT NULL DEFAULT 0,
    HolidayRate REAL NOT NULL DEFAULT 0,
    IsHolidayRate INTEGER NOT NULL DEFAULT 0,
    IsInterNationalRate INTEGER NOT NULL DEFAULT 0,
    IsAllowChargeCashBasis INTEGER NOT NULL DEFAULT 0,
    isAllowERRate INTEGER NOT NULL DEFAULT 0,
    isAllowICURate INTEGER NOT NULL DEFAULT 0,
    isAllowHMORate INTEGER NOT NULL DEFAULT 0,
    AllowZeroOnHand INTEGER NOT NULL DEFAULT 0,
    IsAllowAssessmentRateG INTEGER NOT NULL DEFAULT 0,
    AllowHMOSocializedPricing INTEGER NOT NULL DEFAULT 0,
    IsAllowHMOPriceToAllPatients INTEGER NOT NULL DEFAULT 0,
    IsCommunicationButtonEnable INTEGER NOT NULL DEFAULT 0,
    IsAllowPostToCash INTEGER NOT NULL DEFAULT 0);

CREATE TABLE CLINICAL_AREA..tbQEL_UserLogin(
    logsequence INTEGER NOT NULL,
    EmployeeID TEXT NOT NULL,
    LoginDate TEXT,
    LogoutDate TEXT,
    Remarks TEXT);
CREATE UNIQUE INDEX ux_tbQEL_UserLogin_logsequence ON CLINICAL_AREA..tbQEL_UserLogin(logsequence);
CREATE INDEX ix_tbQEL_UserLogin_Employee ON CLINICAL_AREA..tbQEL_UserLogin(EmployeeID, LogoutDate);
CREATE INDEX ix_tbQEL_UserLogin_LoginDate ON CLINICAL_AREA..tbQEL_UserLogin(LoginDate);

CREATE TABLE BUILD_FILE..tbUserUpdateLog(
    LogID INTEGER PRIMARY KEY,
    EmployeeID TEXT NOT NULL,
    Module TEXT,
    Action TEXT,
    LogDate TEXT NOT NULL);
CREATE INDEX ix_tbUserUpdateLog_Employee ON BUILD_FILE..tbUserUpdateLog(EmployeeID, LogDate);
CREATE INDEX ix_tbUserUpdateLog_LogDate ON BUILD_FILE..tbUserUpdateLog(LogDate);

CREATE TABLE PASSWORD..tbPasswordMaster(
    EmployeeID TEXT PRIMARY KEY,
    LastName TEXT NOT NULL DEFAULT '',
    FirstName TEXT NOT NULL DEFAULT '',
    MiddleName TEXT NOT NULL DEFAULT '',
    DeptCode TEXT NOT NULL DEFAULT '',
    Position TEXT NOT NULL DEFAULT '',
    CheckUserSettings INTEGER NOT NULL DEFAULT 0,
    PasswordHash TEXT NOT NULL);
CREATE INDEX ix_tbPasswordMaster_Dept ON PASSWORD..tbPasswordMaster(DeptCode, LastName COLLATE NOCASE);

CREATE TABLE CLINICAL_AREA..tbPulmoUserSettings(
    ItemID TEXT PRIMARY KEY,
    Description TEXT NOT NULL DEFAULT '',
    Status TEXT NOT NULL DEFAULT 'A');
CREATE TABLE CLINICAL_AREA..tbPulmoUserRights(
    EmployeeID TEXT PRIMARY KEY,
    EmployeeRights TEXT NOT NULL DEFAULT '',
    UpdatedBy TEXT,
    UpdateDate TEXT);
CREATE TABLE CLINICAL_AREA..tbPulmoDumpUserRights(
    RightsID TEXT NOT NULL,
    EmployeeID TEXT NOT NULL);
CREATE UNIQUE INDEX ux_tbPulmoDumpUserRights ON CLINICAL_AREA..tbPulmoDumpUserRights(EmployeeID, RightsID);

CREATE TABLE BUILD_FILE..tbHoliday(
    HolidayDate TEXT NOT NULL,
    HolidayName TEXT,
    HolidayGreeting TEXT,
    Yearly INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX ux_tbHoliday_Date ON BUILD_FILE..tbHoliday(HolidayDate);
CREATE INDEX ix_tbHoliday_MonthDay ON BUILD_FILE..tbHoliday(substr(HolidayDate, 6), Yearly);
)");
    for (const auto& item : kRightsItems)
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoUserSettings(ItemID, Description, Status) VALUES(?, ?, 'A')",
                {QString::fromLatin1(item[0]), QString::fromLatin1(item[1])});
}

// The user log viewers read one user's sessions of a period.
void indexSessionsByUserAndLogin(qdb::Database& db)
{
    db.exec("CREATE INDEX ix_tbQEL_UserLogin_EmployeeLogin ON CLINICAL_AREA..tbQEL_UserLogin(EmployeeID, LoginDate)");
}

} // namespace

// Settings, session rows, change log, users and passwords, access rights, holidays. Its schema
// steps, in order (the module's version is their number); never change a step that has shipped.
Module coreModule()
{
    Module m;
    m.name = "core";
    m.steps = {createCore, indexSessionsByUserAndLogin};
    m.demo = demoCore;
    m.registerProcedures = registerCoreProcedures;
    return m;
}

} // namespace hdb
