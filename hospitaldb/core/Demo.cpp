/*
 * Loads the demo hospital's two settings rows, its users and their rights, and the yearly
 * holidays. Each user is created through addUser with a plain password and then gets a row of
 * rights, written as numbers set off by '|'.
 */
#include "hospitaldb/Passwords.h"
#include "hospitaldb/core/Core.h"
#include "platform/db/DateText.h"

namespace hdb {

// The demo hospital's settings, its five users (all of the department "PA") with their rights, and
// the yearly holidays.
void demoCore(qdb::Database& db)
{
    db.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo(Company, Address1, Title, TinNo, MtsServerName, ClientName, "
            "IsAllowWalkInEntry, ByGeneric, OPDPassword) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"SAINT ANSELM GENERAL HOSPITAL", "14 RIVERSIDE AVENUE, NORTH DISTRICT", "RESPIRATORY THERAPY DEPARTMENT",
             "004-218-337-000", "", "", 1, 0, "PULMO"});
    // The eighteen values match the column list by position, so a column added here needs its
    // value at the same place.
    db.exec("INSERT INTO CLINICAL_AREA..tbHospitalInfo(IsMarkup, IsWexmora, IsAllowValidate, IsAllowVedid, IsAllowMarkup, "
            "HolidayRate, IsHolidayRate, IsInterNationalRate, IsAllowChargeCashBasis, isAllowERRate, isAllowICURate, "
            "isAllowHMORate, AllowZeroOnHand, IsAllowAssessmentRateG, AllowHMOSocializedPricing, "
            "IsAllowHMOPriceToAllPatients, IsCommunicationButtonEnable, IsAllowPostToCash) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {1, 0, 0, 1, 1, 30.0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0});

    // Each entry pairs a user record with the plain password that addUser receives and the user's
    // rights text.
    struct DemoUser {
        UserRecord user;
        const char* password;
        const char* rights;
    };
    // Rights are pipe-led texts such as "|2|3|...|8|..."; the access checks split them on '|' and
    // skip the empty parts. So only 1001 and 1002 hold right "8", the cancellation right.
    const DemoUser users[] = {
        {{"1001", "ALMAZAN", "RICARDO", "TUAZON", "PA", "CHIEF RESPIRATORY THERAPIST", true},
         "chief1001",
         "|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20"},
        {{"1002", "BELMONTE", "CLARISSA", "DIZON", "PA", "RESPIRATORY THERAPIST", false}, "therapy1002", "|2|3|4|5|6|7|8|9|19"},
        {{"1003", "CUNANAN", "JOEL", "PANGAN", "PA", "RESPIRATORY THERAPIST", false}, "therapy1003", "|3|5|6|7|9"},
        {{"1004", "DELA PAZ", "MARIBEL", "SORIANO", "PA", "BILLING CLERK", false}, "clerk1004", "|1|2|9|10|17|18"},
        {{"1005", "ESGUERRA", "NOEL", "RAMOS", "PA", "THERAPIST TRAINEE", false}, "trainee1005", "|6|7"},
    };
    for (const DemoUser& u : users) {
        addUser(db, u.user, QString::fromLatin1(u.password));
        // UpdatedBy names 1001, the chief, who is the first user added.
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
    // Every holiday is stored with Yearly = 1, and the names and greetings are read as UTF-8 text.
    for (const auto& h : holidays)
        db.exec("INSERT INTO BUILD_FILE..tbHoliday(HolidayDate, HolidayName, HolidayGreeting, Yearly) VALUES(?, ?, ?, 1)",
                {QString::fromLatin1(h[0]), QString::fromUtf8(h[1]), QString::fromUtf8(h[2])});
}

} // namespace hdb
