/*
 * Fills the patients' demo data. Fixed name, street, barangay and town lists are reached through
 * index accessors that wrap around. fillPatientReference writes doctors, companies, room classes
 * and rooms. fillPatientDemo calls it first, then reads the rooms back to hand out beds. With one
 * Rng built from a fixed seed, it then writes the master patients, admissions, out-patient
 * registrations and walk-ins. Every date is counted back from db.now(), so the data always sits
 * around the server's today.
 */
#include "hospitaldb/patients/Demo.h"
#include "platform/db/DateText.h"

#include <QDateTime>
#include <QStringList>
#include <iterator>

namespace hdb {
namespace patientdemo {

namespace {
// Serves both last names and middle names in makePerson. It includes names with blanks and one
// with an apostrophe.
const char* const kLast[] = {
    "SANTOS",   "REYES",    "CRUZ",       "BAUTISTA",   "OCAMPO",     "GARCIA",    "MENDOZA",    "TORRES",      "TOMAS",
    "ANDRADA",  "CASTILLO", "FLORES",     "VILLANUEVA", "RAMOS",      "CASTRO",    "RIVERA",     "AQUINO",      "NAVARRO",
    "SALAZAR",  "MERCADO",  "DELA CRUZ",  "GONZALES",   "LOPEZ",      "PEREZ",     "DOMINGO",    "MANALO",      "PASCUAL",
    "SORIANO",  "VALDEZ",   "SISON",      "AGUILAR",    "MARQUEZ",    "GUTIERREZ", "FERNANDEZ",  "DIZON",       "TOLENTINO",
    "ROSALES",  "PADILLA",  "GALANG",     "LIM",        "TAN",        "GO",        "VILLAREAL",  "MACARAEG",    "DE LEON",
    "ESPIRITU", "JAVIER",   "LACSON",     "MAGBANUA",   "NEPOMUCENO", "OBRERO",    "PANGANIBAN", "QUIAMBAO",    "SAMONTE",
    "TIONGSON", "UMALI",    "VERGARA",    "YAMBAO",     "ZAMORA",     "ABELLANA",  "BALTAZAR",   "CABRERA",     "DUMALAGAN",
    "ENRIQUEZ", "FAJARDO",  "GATCHALIAN", "HERNANDEZ",  "ILAGAN",     "JIMENEZ",   "LAGMAN",     "MALLARI",     "NOCHE",
    "ORTEGA",   "PUNZALAN", "ROXAS",      "SALVADOR",   "TRINIDAD",   "URBANO",    "VELASCO",    "DEL ROSARIO", "O'NEAL",
};
// Given names for sex "M", read through maleName by nameOf.
const char* const kMale[] = {
    "JOSE",     "JUAN",      "ANTONIO", "RAMON",   "EDUARDO", "MIGUEL",  "RAFAEL",   "CARLOS",   "ROBERTO", "DANILO",
    "ERNESTO",  "FERDINAND", "GABRIEL", "HONORIO", "ISIDRO",  "JERICHO", "KENNETH",  "LEONARDO", "MARIO",   "NESTOR",
    "OSCAR",    "PAOLO",     "RODEL",   "SERGIO",  "TEODORO", "VICENTE", "WILFREDO", "ARNEL",    "BENJIE",  "CRISANTO",
    "DIOSDADO", "EMMANUEL",  "FELIPE",  "GILBERT", "HECTOR",  "JOEL",    "LORENZO",  "MARVIN",
};
// Given names for sex "F", read through femaleName by nameOf.
const char* const kFemale[] = {
    "MARIA",    "ANA",      "ROSARIO", "CARMEN",   "LOURDES",  "TERESITA", "CORAZON",  "ELENA",   "FLORDELIZA",
    "GLORIA",   "HELEN",    "IMELDA",  "JOSEFINA", "KRISTINE", "LORNA",    "MARICEL",  "NORMA",   "OFELIA",
    "PATRICIA", "REMEDIOS", "SOLEDAD", "TERESA",   "VIRGINIA", "WILMA",    "ANGELICA", "BEATRIZ", "CECILIA",
    "DOLORES",  "ESTRELLA", "FE",      "GRACE",    "JOCELYN",  "LIGAYA",   "MILAGROS", "NENITA",  "PILAR",
};
const char* const kBarangay[] = {
    "POBLACION", "SAN ROQUE", "SANTO NINO", "BAGONG SILANG", "MALIGAYA",    "SAN JOSE",    "STA. LUCIA", "BATASAN",
    "MABINI",    "RIZAL",     "BONIFACIO",  "MAHARLIKA",     "SAN ANTONIO", "STO. CRISTO", "BALIBAGO",
};
// A selection of the towns of the zip-code list (BUILD_FILE..tbCoTown).
const Town kTowns[] = {
    {"RIVERSIDE", "RIVER PROVINCE", "3101"},     {"SAN ISIDRO", "RIVER PROVINCE", "3102"},
    {"SANTA CRUZ", "RIVER PROVINCE", "3103"},    {"BAGONG BAYAN", "RIVER PROVINCE", "3104"},
    {"SAN ROQUE", "RIVER PROVINCE", "3106"},     {"SAN JOSE", "HIGHLAND PROVINCE", "3120"},
    {"BUENAVISTA", "HIGHLAND PROVINCE", "3122"}, {"SANTA ROSA", "HIGHLAND PROVINCE", "3123"},
    {"PUERTO BAGO", "COASTAL PROVINCE", "3140"}, {"SANTA MARIA", "COASTAL PROVINCE", "3143"},
    {"CENTRAL CITY", "METRO DISTRICT", "3160"},  {"EAST GATE", "METRO DISTRICT", "3161"},
};
// Street names; makePerson puts a house number in front of one to make HouseStreet.
const char* const kStreet[] = {
    "RIZAL ST.",      "MABINI ST.",      "BONIFACIO AVE.",  "LUNA ST.",    "DEL PILAR ST.", "JACINTO ST.",
    "SAMPAGUITA ST.", "ILANG-ILANG ST.", "MAGSAYSAY BLVD.", "QUEZON AVE.", "ACACIA LANE",   "NARRA ST.",
};
} // namespace

// Each count comes from std::size of its array, so adding an entry needs no other change. Each
// accessor wraps its index with %, so lastName(lastNameCount()) returns kLast[0].
int lastNameCount() { return int(std::size(kLast)); }
const char* lastName(int i) { return kLast[i % lastNameCount()]; }
int maleNameCount() { return int(std::size(kMale)); }
const char* maleName(int i) { return kMale[i % maleNameCount()]; }
int femaleNameCount() { return int(std::size(kFemale)); }
const char* femaleName(int i) { return kFemale[i % femaleNameCount()]; }
int barangayCount() { return int(std::size(kBarangay)); }
const char* barangay(int i) { return kBarangay[i % barangayCount()]; }
int townCount() { return int(std::size(kTowns)); }
// Returns a reference into the static array, so the Town stays valid for the whole run.
const Town& town(int i) { return kTowns[i % townCount()]; }
int streetCount() { return int(std::size(kStreet)); }
const char* street(int i) { return kStreet[i % streetCount()]; }

} // namespace patientdemo

using namespace patientdemo;

namespace {

// One doctor row; id becomes tbCoDoctor.DoctorID, and the admissions and registrations below take
// it as DoctorID1.
struct DemoDoctor {
    const char* id;
    const char* last;
    const char* first;
    const char* middle;
    const char* specialty;
};

// The department's attending and referring doctors.
const DemoDoctor kDoctors[] = {
    {"1001", "ALCANTARA", "RENATO", "BUENAVENTURA", "PULMONOLOGY"},
    {"1002", "BELMONTE", "CYNTHIA", "DELGADO", "PULMONOLOGY"},
    {"1003", "CORDERO", "MANUEL", "ESTRADA", "INTERNAL MEDICINE"},
    {"1004", "DAVID", "LUISA", "FRANCISCO", "PEDIATRICS"},
    {"1005", "ESCOBAR", "ARTURO", "GALVEZ", "CARDIOLOGY"},
    {"1006", "FONTANILLA", "MERCEDES", "HIDALGO", "INTERNAL MEDICINE"},
    {"1007", "GUEVARRA", "PATRICIO", "IBARRA", "GENERAL SURGERY"},
    {"1008", "HIPOLITO", "ROSALINDA", "JOVEN", "ANESTHESIOLOGY"},
    {"1009", "IGNACIO", "BENEDICTO", "LAUREL", "PULMONOLOGY"},
    {"1010", "JACOBO", "ESPERANZA", "MONTES", "FAMILY MEDICINE"},
    {"1011", "LABRADOR", "FRANCISCO", "NATIVIDAD", "CRITICAL CARE"},
    {"1012", "MADRIGAL", "AURORA", "OLIVARES", "PEDIATRICS"},
    {"1013", "NARVAEZ", "CELSO", "PALMA", "INTERNAL MEDICINE"},
    {"1014", "OLAGUER", "DIANA", "QUIRINO", "OBSTETRICS"},
    {"1015", "PAGDANGANAN", "EFREN", "RAMIREZ", "NEUROLOGY"},
    {"1016", "QUINTOS", "FILOMENA", "SALCEDO", "INTERNAL MEDICINE"},
    {"1017", "RAGASA", "GREGORIO", "TABUENA", "ONCOLOGY"},
    {"1018", "SAMSON", "HERMINIA", "UBALDO", "PULMONOLOGY"},
    {"1019", "TAMAYO", "IGNATIUS", "VALENCIA", "CARDIOLOGY"},
    {"1020", "UNTALAN", "JOSEFA", "YULO", "FAMILY MEDICINE"},
    {"1021", "VALERIO", "KARLO", "ZABALA", "GENERAL SURGERY"},
    {"1022", "YUSON", "LEONORA", "ABAD", "PEDIATRICS"},
    {"1023", "ZULUETA", "MARCIANO", "BRIONES", "CRITICAL CARE"},
    {"1024", "ARELLANO", "NATIVIDAD", "CAMACHO", "INTERNAL MEDICINE"},
    {"1025", "BERNARDO", "OLIMPIO", "DIMAANO", "NEPHROLOGY"},
    {"1026", "CAYABYAB", "PERPETUA", "EVANGELISTA", "PULMONOLOGY"},
    {"1027", "DE GUZMAN", "QUIRINO", "FERRER", "EMERGENCY MEDICINE"},
    {"1028", "ESTRELLA", "RUFINO", "GALICIA", "INTERNAL MEDICINE"},
    {"1029", "FAUSTINO", "SOCORRO", "HONRADO", "GERIATRICS"},
    {"1030", "GERONIMO", "TRISTAN", "ISIDRO", "RADIOLOGY"},
};

// id is the RoomClassID that each Wing's cls in insertRooms must name.
struct DemoRoomClass {
    const char* id;
    const char* name;
};
const DemoRoomClass kRoomClasses[] = {
    {"A", "WARD"}, {"B", "SEMI-PRIVATE"}, {"C", "PRIVATE"}, {"D", "SUITE"}, {"E", "EXECUTIVE SUITE"}, {"F", "SERVICE (CHARITY)"},
};

// hmo "Y" marks an HMO company; Clinical_Area..fn_IsHMO answers "Y" for an admission or
// registration whose account is such a company. An empty string marks a company that is not one.
struct DemoCompany {
    const char* account;
    const char* company;
    const char* international;
    const char* hmo;
};
// C0001, C0002, C0003 and C0009 are the HMO companies; C0003 and C0004 are the international ones.
const DemoCompany kCompanies[] = {
    {"C0001", "NORTHSTAR HEALTH PLAN", "", "Y"},         {"C0002", "MERIDIAN CARE HMO", "", "Y"},
    {"C0003", "PACIFIC RIM ASSURANCE", "Y", "Y"},        {"C0004", "GLOBAL TRAVELERS MEDICAL", "Y", ""},
    {"C0005", "RIVERSIDE ELECTRIC COOPERATIVE", "", ""}, {"C0006", "BAYVIEW SHIPPING LINES", "", ""},
    {"C0007", "HIGHLAND AGRI-VENTURES", "", ""},         {"C0008", "PROVINCIAL GOVERNMENT EMPLOYEES", "", ""},
    {"C0009", "UNITY MUTUAL BENEFIT ASSN.", "", "Y"},    {"C0010", "EASTWIND BPO SERVICES", "", ""},
};

// Picks a given name from the male or the female list, whichever matches the sex.
QString nameOf(Rng& rng, bool male)
{
    return QString::fromLatin1(male ? maleName(rng.below(maleNameCount())) : femaleName(rng.below(femaleNameCount())));
}

// Writes the room classes before the rooms that refer to them.
void insertRooms(qdb::Database& db)
{
    for (const DemoRoomClass& c : kRoomClasses)
        db.exec("INSERT INTO BUILD_FILE..tbCoRoomClass(RoomClassID, RoomClass) VALUES(?, ?)", {c.id, c.name});
    // A run of count rooms numbered from first, all of class cls and each with beds beds.
    struct Wing {
        const char* station;
        const char* prefix;
        int first;
        int count;
        const char* cls;
        int beds;
    };
    // 44 rooms with 118 beds in all (2N alone has 8 rooms of 6 beds, so 48). That is enough for
    // the 60 patients admitted now, who each take one bed.
    const Wing wings[] = {
        {"2N", "2N-", 201, 8, "A", 6}, {"2S", "2S-", 211, 6, "B", 2},   {"3N", "3N-", 301, 8, "C", 1},
        {"3S", "3S-", 311, 4, "D", 1}, {"4E", "4E-", 401, 2, "E", 1},   {"5W", "5W-", 501, 4, "F", 8},
        {"ICU", "ICU-", 1, 6, "C", 1}, {"NICU", "NICU-", 1, 3, "B", 1}, {"PICU", "PICU-", 1, 3, "B", 1},
    };
    for (const Wing& w : wings) {
        for (int i = 0; i < w.count; ++i) {
            // A room ID is the prefix plus its number: 2N-201 to 2N-208, and ICU-1 to ICU-6.
            const QString id = QString::fromLatin1(w.prefix) + QString::number(w.first + i);
            db.exec("INSERT INTO BUILD_FILE..tbCoRoom(RoomID, RoomClassID, StationID, Description, Beds) VALUES(?, ?, ?, ?, ?)",
                    {id, w.cls, w.station, QStringLiteral("ROOM %1").arg(id), w.beds});
        }
    }
}

// One generated person; the text fields hold what is stored, and age is whole years on today.
struct DemoPerson {
    QString last, first, middle, sex, birth, civil, house, barangay, town, province, zip, blood;
    int age = 0;
};

// The draws happen in a fixed order (sex, names, age, days, civil status, address, blood type).
// Changing that order changes every person that follows from the same seed.
DemoPerson makePerson(Rng& rng, const QDate& today)
{
    DemoPerson p;
    const bool male = rng.chance(50);
    p.sex = male ? "M" : "F";
    p.last = QString::fromLatin1(lastName(rng.below(lastNameCount())));
    p.first = nameOf(rng, male);
    // Some people get a second given name of the same sex, joined with a blank.
    if (rng.chance(25))
        p.first += " " + nameOf(rng, male);
    p.middle = QString::fromLatin1(lastName(rng.below(lastNameCount())));
    // Ages from newborns to the very old, weighted to adults (the department's patients).
    int age = rng.chance(12) ? rng.below(12) : 18 + rng.below(72);
    // Birth is the drawn number of years back, then some extra days further back.
    const QDate birth = today.addYears(-age).addDays(-rng.below(365));
    p.birth = qdt::storage(birth);
    // The stored age is taken again from the birth date, so it always agrees with BirthDate even
    // after the extra days.
    p.age = qdt::ageOn(birth, today);
    // Anyone under 18 gets civil status "0"; adults get a code from 1 upward.
    p.civil = p.age < 18 ? "0" : QString::number(1 + rng.below(5));
    if (rng.chance(5))
        p.civil = ""; // civil status not recorded
    p.house = QStringLiteral("%1 %2").arg(1 + rng.below(250)).arg(QString::fromLatin1(street(rng.below(streetCount()))));
    p.barangay = QString::fromLatin1(barangay(rng.below(barangayCount())));
    const Town& t = town(rng.below(townCount()));
    p.town = QString::fromLatin1(t.town);
    p.province = QString::fromLatin1(t.province);
    p.zip = QString::fromLatin1(t.zip);
    // Seven entries, the last one empty (blood type unknown); the 7 passed to below must match the
    // array.
    static const char* const blood[] = {"O+", "A+", "B+", "AB+", "O-", "A-", ""};
    p.blood = QString::fromLatin1(blood[rng.below(7)]);
    return p;
}

// Any room, with repeats allowed; only discharged admissions use it, since they hold no bed now.
QString room(Rng& rng, const QStringList& rooms) { return rooms.at(rng.below(int(rooms.size()))); }

} // namespace

// Doctors, companies and rooms, written one statement at a time.
void fillPatientReference(qdb::Database& db)
{
    for (const DemoDoctor& d : kDoctors)
        db.exec("INSERT INTO BUILD_FILE..tbCoDoctor(DoctorID, LastName, FirstName, MiddleName, Specialty) VALUES(?, ?, ?, ?, ?)",
                {d.id, d.last, d.first, d.middle, d.specialty});
    for (const DemoCompany& c : kCompanies)
        db.exec("INSERT INTO BUILD_FILE..tbCoCompany(AccountNum, Company, InterNational, IsHMO) VALUES(?, ?, ?, ?)",
                {c.account, c.company, c.international, c.hmo});
    insertRooms(db);
}

void fillPatientDemo(qdb::Database& db)
{
    // A fixed seed, so every demo build draws from the same start.
    Rng rng(20261212);
    const QDateTime now = db.now();
    const QDate today = now.date();
    // A stored date and time on the day daysAgo days before today.
    auto stamp = [&](int daysAgo, int hour, int minute) {
        return qdt::storage(QDateTime(today.addDays(-daysAgo), QTime(hour, minute)));
    };

    fillPatientReference(db);
    QStringList rooms, beds; // every room, and one entry per bed
    // Reading the rooms in RoomID order keeps the room and bed picks tied to the same random
    // draws.
    const qdb::RecordSet rs = db.query("SELECT RoomID, Beds FROM BUILD_FILE..tbCoRoom ORDER BY RoomID");
    for (int r = 0; r < rs.rowCount(); ++r) {
        rooms << rs.text(r, 0);
        // A room appears once per bed; 2N-201, with 6 beds, appears six times.
        for (int b = 0; b < rs.value(r, 1).toInt(); ++b)
            beds << rs.text(r, 0);
    }
    // Admitted patients take free beds, no bed twice.
    auto freeBed = [&]() { return beds.takeAt(rng.below(int(beds.size()))); };

    // 170 patients of the master file, hospital numbers 100001 upwards.
    const int masterCount = 170;
    // hospNums[i] is hospital number 100001 + i; the patient ranges below refer to these indexes.
    QStringList hospNums;
    for (int i = 0; i < masterCount; ++i) {
        const DemoPerson p = makePerson(rng, today);
        const QString hosp = QString::number(100001 + i);
        hospNums << hosp;
        // SeniorCitizen is 1 from age 60 up; RegDate lies at least 400 days back.
        db.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, "
                "HouseStreet, Barangay, Town, Province, ZipCode, BloodType, SeniorCitizen, RegDate) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {hosp, p.last, p.first, p.middle, p.sex, p.birth, p.civil, p.house, p.barangay, p.town, p.province, p.zip,
                 p.blood, p.age >= 60 ? 1 : 0, stamp(400 + rng.below(2000), 9, 0)});
    }

    // A self-paying patient's account number is the hospital number itself. Otherwise it is one of
    // the companies, so fn_IsHMO may answer "Y".
    auto account = [&](const QString& hosp) -> QString {
        if (rng.chance(40))
            return hosp; // personal (self-paying) account
        return QString::fromLatin1(kCompanies[rng.below(int(std::size(kCompanies)))].account);
    };
    auto doctor = [&]() { return QString::fromLatin1(kDoctors[rng.below(int(std::size(kDoctors)))].id); };
    auto weight = [&]() { return QString::number(8 + rng.below(80)); };
    auto height = [&]() { return QString::number(60 + rng.below(120)); };

    // Admissions: patients 0..59 are admitted now; 60..79 were admitted and went home earlier; some of
    // the admitted ones were admitted before too.
    int admNo = 300001;
    // Admission numbers count up from 300001 across all three loops.
    auto admit = [&](const QString& hosp, int daysAgo, bool discharged, bool billed, bool cashBasis) {
        const QString id = QString::number(admNo++);
        const QString acct = account(hosp);
        // Admission times fall between 6 o'clock and before 20 o'clock.
        const QString adm = stamp(daysAgo, 6 + rng.below(14), rng.below(60));
        QVariant dcr, bill;
        if (discharged)
            dcr = stamp(daysAgo - 2 - rng.below(3), 10 + rng.below(6), rng.below(60));
        if (billed)
            bill = discharged ? dcr : QVariant(stamp(0, 8, rng.below(60)));
        // LateCharges is 1 only while the bill is still open.
        db.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AccountNum, "
                "AccountNum1, DoctorID1, LateCharges) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, hosp, adm, dcr, bill, discharged ? room(rng, rooms) : freeBed(), acct, acct, doctor(), billed ? 0 : 1});
        db.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AdmissionTypeID, AskCashbasis, okeyqel) VALUES(?, ?, ?, ?)",
                {id, rng.chance(5) ? "9" : "", cashBasis ? 1 : 0, QVariant()});
        db.exec("INSERT INTO PATIENT_DATA..tbPatientHistory(IDNum, Weight, Height, Precautions) VALUES(?, ?, ?, ?)",
                {id, weight(), height(), rng.chance(15) ? QVariant("FALL PRECAUTION") : QVariant()});
    };
    // Earlier stays begin at least 40 days ago, so they end well before today.
    for (int i = 60; i < 80; ++i)
        admit(hospNums[i], 40 + rng.below(300), true, true, false);
    // Patients 0 to 11 also get an older stay, at least 200 days back, before the current one.
    for (int i = 0; i < 12; ++i)
        admit(hospNums[i], 200 + rng.below(300), true, true, false);
    for (int i = 0; i < 60; ++i) {
        // For i below 60 this selects 5, 17, 29, 41 and 53.
        const bool billed = (i % 12 == 5); // five whose bill billing has already closed
        // This selects 7, 22, 37 and 52.
        const bool cashBasis = (i % 15 == 7); // four placed on cash basis
        admit(hospNums[i], rng.below(15), false, billed, cashBasis);
    }

    // Out-patient registrations: patients 80..169 (and a few former in-patients); 30 today, the rest
    // over the last year.
    int regNo = 500001;
    // Registration numbers count up from 500001 with a "B" suffix, as in 500001B.
    auto register_ = [&](const QString& hosp, int daysAgo, bool closed) {
        const QString id = QString::number(regNo++) + "B";
        const QString acct = account(hosp);
        const QString adm = stamp(daysAgo, 7 + rng.below(10), rng.below(60));
        QVariant dcr, bill;
        // A visit on an earlier day was closed that day at 17 o'clock; a visit today has no
        // DcrDate.
        if (daysAgo > 0)
            dcr = stamp(daysAgo, 17, rng.below(60));
        if (closed)
            bill = daysAgo > 0 ? dcr : QVariant(stamp(0, 16, rng.below(60)));
        db.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum, DoctorID1, "
                "HosPlan, ERNum, Wexmora, OPDStatus, LateCharges) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, hosp, adm, dcr, bill, acct, doctor(), rng.chance(10) ? QVariant(rng.chance(50) ? "C" : "I") : QVariant(),
                 rng.chance(10) ? QVariant(QStringLiteral("ER-%1").arg(regNo)) : QVariant(), rng.chance(8) ? 1 : 0,
                 daysAgo == 0 ? "A" : "D", closed ? 0 : 1});
        db.exec("INSERT INTO PATIENT_DATA..tbOutPatientHistory(IDNum, Weight, Height, Precautions) VALUES(?, ?, ?, ?)",
                {id, weight(), height(), QVariant()});
    };
    // Thirty visits today; of these only 83, 93 and 103 are already billed.
    for (int i = 80; i < 110; ++i)
        register_(hospNums[i], 0, i % 10 == 3);
    // Patients 110 to 169, sixty of them, each have one visit in the past year.
    for (int i = 110; i < masterCount; ++i)
        register_(hospNums[i], 1 + rng.below(365), rng.chance(60));
    // Patients 60 to 69, discharged earlier, also had a billed out-patient visit within the last
    // 30 days.
    for (int i = 60; i < 70; ++i)
        register_(hospNums[i], 1 + rng.below(30), true);

    // Walk-in (cash) patients W1001 .. W1035; the counter stands at the last one. Some were filed
    // without a birth date (their age as told), some without a civil status.
    const int walkIns = 35;
    for (int i = 0; i < walkIns; ++i) {
        const DemoPerson p = makePerson(rng, today);
        // Walk-ins 5, 12, 19, 26 and 33 have no BirthDate. Their Age text is still written.
        const QVariant birth = i % 7 == 5 ? QVariant() : QVariant(p.birth);
        // Walk-ins 6, 13, 20, 27 and 34 have no CivilStatus.
        const QVariant civil = i % 7 == 6 ? QVariant() : QVariant(p.civil);
        db.exec(
            "INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, CivilStatus, "
            "HouseStreet, Barangay, Town, Province, ZipCode, RegDate) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {QStringLiteral("W%1").arg(1001 + i), p.last, p.first, p.middle, p.sex, birth, QString::number(p.age), civil, p.house,
             p.barangay, p.town, p.province, p.zip, stamp(i < 10 ? 0 : rng.below(200), 8 + rng.below(9), rng.below(60))});
    }
    // The counter is set to the last number issued: W1035 and 1035 for the 35 walk-ins.
    db.exec("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = ?, transnum = ?",
            {QStringLiteral("W%1").arg(1000 + walkIns), QString::number(1000 + walkIns)});
}

} // namespace hdb
