#include "Modules.h"
#include "Passwords.h"
#include "platform/db/DateText.h"

#include <QSet>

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
void createCore(qdb::Database& db) {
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

void demoCore(qdb::Database& db) {
    db.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo(Company, Address1, Title, TinNo, MtsServerName, ClientName, "
            "IsAllowWalkInEntry, ByGeneric, OPDPassword) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"SAINT ANSELM GENERAL HOSPITAL", "14 RIVERSIDE AVENUE, NORTH DISTRICT", "RESPIRATORY THERAPY DEPARTMENT",
             "004-218-337-000", "", "", 1, 0, "PULMO"});
    db.exec("INSERT INTO CLINICAL_AREA..tbHospitalInfo(IsMarkup, IsWexmora, IsAllowValidate, IsAllowVedid, IsAllowMarkup, "
            "HolidayRate, IsHolidayRate, IsInterNationalRate, IsAllowChargeCashBasis, isAllowERRate, isAllowICURate, "
            "isAllowHMORate, AllowZeroOnHand, IsAllowAssessmentRateG, AllowHMOSocializedPricing, "
            "IsAllowHMOPriceToAllPatients, IsCommunicationButtonEnable, IsAllowPostToCash) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {1, 0, 0, 1, 0, 30.0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0});

    struct DemoUser {
        UserRecord user;
        const char* password;
        const char* rights;
    };
    const DemoUser users[] = {
        {{"1001", "ALMAZAN", "RICARDO", "TUAZON", "PA", "CHIEF RESPIRATORY THERAPIST", true}, "chief1001",
         "|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20"},
        {{"1002", "BELMONTE", "CLARISSA", "DIZON", "PA", "RESPIRATORY THERAPIST", false}, "therapy1002",
         "|2|3|4|5|6|7|8|9|19"},
        {{"1003", "CUNANAN", "JOEL", "PANGAN", "PA", "RESPIRATORY THERAPIST", false}, "therapy1003", "|3|5|6|7|9"},
        {{"1004", "DELA PAZ", "MARIBEL", "SORIANO", "PA", "BILLING CLERK", false}, "clerk1004", "|1|2|9|10|17|18"},
        {{"1005", "ESGUERRA", "NOEL", "RAMOS", "PA", "THERAPIST TRAINEE", false}, "trainee1005", "|6|7"},
    };
    for (const DemoUser& u : users) {
        addUser(db, u.user, QString::fromLatin1(u.password));
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoUserRights(EmployeeID, EmployeeRights, UpdatedBy, UpdateDate) "
                "VALUES(?, ?, ?, ?)",
                {u.user.employeeId, QString::fromLatin1(u.rights), "1001", qdt::storage(db.now())});
    }

    const char* const holidays[][3] = {
        {"2000-01-01", "New Year's Day", "Happy New Year!"},
        {"2000-05-01", "Labor Day", ""},
        {"2000-11-01", "All Saints' Day", ""},
        {"2000-11-30", "Heroes' Day", "A solemn Heroes' Day to all."},
        {"2000-12-25", "Christmas Day", "Merry Christmas!"},
        {"2000-12-31", "New Year's Eve", "Have a safe New Year's Eve!"},
    };
    for (const auto& h : holidays)
        db.exec("INSERT INTO BUILD_FILE..tbHoliday(HolidayDate, HolidayName, HolidayGreeting, Yearly) VALUES(?, ?, ?, 1)",
                {QString::fromLatin1(h[0]), QString::fromUtf8(h[1]), QString::fromUtf8(h[2])});
}

// A positive whole number given as text, or 0.
qlonglong sessionNumber(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

qdb::RecordSet holidayOfToday(qdb::Database& db) {
    const QString today = qdt::storage(db.now().date());
    return db.query("SELECT HolidayName, HolidayGreeting FROM BUILD_FILE..tbHoliday WHERE HolidayDate = ? "
                    "UNION ALL "
                    "SELECT HolidayName, HolidayGreeting FROM BUILD_FILE..tbHoliday "
                    "WHERE substr(HolidayDate, 6) = ? AND Yearly <> 0 AND HolidayDate <> ?",
                    {today, today.mid(5), today});
}

void registerCore() {
    using qdb::Database;
    using qdb::RecordSet;
    using qdb::ProcedureRegistry;

    // (session number as the caller expects it, employee code, remarks, login time, workstation)
    // -> logsequence. The number is taken inside the transaction that writes the row: one more than
    // the largest in the table, 1 on an empty table. It is the caller's number unless another
    // workstation took that one first.
    ProcedureRegistry::add("CLINICAL_AREA..SP_QEL_UserLogin", [](Database& db, const QStringList& a) {
        const QString employee = arg(a, 1);
        if (employee.isEmpty()) throw qdb::DbError(QString(), QStringLiteral("a session needs the employee code"));
        QDateTime loginTime = qdt::parse(arg(a, 3));
        if (!loginTime.isValid()) loginTime = db.now();
        qdb::Transaction tx(db);
        const qlonglong number =
            db.scalar("SELECT coalesce(max(logsequence), 0) + 1 FROM CLINICAL_AREA..tbQEL_UserLogin").toLongLong();
        db.exec("INSERT INTO CLINICAL_AREA..tbQEL_UserLogin(logsequence, EmployeeID, LoginDate, LogoutDate, Remarks) "
                "VALUES(?, ?, ?, NULL, ?)",
                {number, employee, qdt::storage(loginTime), arg(a, 2)});
        tx.commit();
        return RecordSet({"logsequence"}, {{QVariant(number)}});
    });

    // (employee code, session number): closes the session row with that number (a session row is
    // known by its number only: the same employee may be logged in elsewhere).
    ProcedureRegistry::add("CLINICAL_AREA..SP_QEL_UserLogin_Update", [](Database& db, const QStringList& a) {
        const qlonglong n = sessionNumber(arg(a, 1));
        if (!n) throw qdb::DbError(QString(), QStringLiteral("the number of the session to close is missing"));
        db.exec("UPDATE CLINICAL_AREA..tbQEL_UserLogin SET LogoutDate = ? WHERE logsequence = ? AND LogoutDate IS NULL",
                {qdt::storage(db.now()), n});
        return RecordSet();
    });

    // (employee code, text, session number): appends the text to the Remarks of that session row
    // while it is open and belongs to the employee. Otherwise (no such open row, no number) nothing
    // changes: the text is lost.
    ProcedureRegistry::add("CLINICAL_AREA..sp_QEL_UpdateLogRemarks", [](Database& db, const QStringList& a) {
        const qlonglong n = sessionNumber(arg(a, 2));
        const QString text = arg(a, 1);
        if (!n || text.isEmpty()) return RecordSet();
        db.exec("UPDATE CLINICAL_AREA..tbQEL_UserLogin SET Remarks = coalesce(Remarks, '') || ? "
                "WHERE logsequence = ? AND EmployeeID = ? AND LogoutDate IS NULL",
                {text, n, arg(a, 0)});
        return RecordSet();
    });

    // (employee code): leaves in tbPulmoDumpUserRights exactly one row per right named in the
    // employee's saved rights. Writes only when they differ from what is there.
    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_GetSavedUserRights", [](Database& db, const QStringList& a) {
        const QString employee = arg(a, 0);
        QSet<QString> saved;
        const QString text =
            db.scalar("SELECT EmployeeRights FROM CLINICAL_AREA..tbPulmoUserRights WHERE EmployeeID = ?", {employee}).toString();
        for (const QString& part : text.split('|', Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty()) saved.insert(part.trimmed());
        QSet<QString> dumped;
        const RecordSet have = db.query("SELECT RightsID FROM CLINICAL_AREA..tbPulmoDumpUserRights WHERE EmployeeID = ?", {employee});
        for (int r = 0; r < have.rowCount(); ++r) dumped.insert(have.text(r, 0));
        if (dumped == saved && have.rowCount() == dumped.size()) return RecordSet();
        qdb::Transaction tx(db);
        db.exec("DELETE FROM CLINICAL_AREA..tbPulmoDumpUserRights WHERE EmployeeID = ?", {employee});
        for (const QString& id : std::as_const(saved))
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoDumpUserRights(RightsID, EmployeeID) VALUES(?, ?)", {id, employee});
        tx.commit();
        return RecordSet();
    });

    // () -> HolidayName, HolidayGreeting of the server's today; no row on an ordinary day.
    ProcedureRegistry::add("BUILD_FILE..Build_GetHolidayToday", [](Database& db, const QStringList&) { return holidayOfToday(db); });
    ProcedureRegistry::add("BUILD_FILE..global_VerifyHoliday", [](Database& db, const QStringList&) { return holidayOfToday(db); });

    // (employee code, module, action text): one change-log row with the server time of its save.
    ProcedureRegistry::add("BUILD_FILE..spBuild_LogUserUpdate", [](Database& db, const QStringList& a) {
        db.exec("INSERT INTO BUILD_FILE..tbUserUpdateLog(EmployeeID, Module, Action, LogDate) VALUES(?, ?, ?, ?)",
                {arg(a, 0), arg(a, 1), arg(a, 2), qdt::storage(db.now())});
        return RecordSet();
    });
}

} // namespace

// Settings, session rows, change log, users and passwords, access rights, holidays.
Module coreModule() {
    Module m;
    m.name = "core";
    m.steps = {createCore};
    m.demo = demoCore;
    m.registerProcedures = registerCore;
    return m;
}

} // namespace hdb
