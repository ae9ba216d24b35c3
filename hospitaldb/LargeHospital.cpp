/*
 * Fills an installed hospital file with a large, reproducible population for benchmarks: master
 * patients, admissions, out-patient registrations and walk-ins, and optionally charged requests
 * with their results. fillLargeActivity adds a month of request lines, department users and login
 * sessions. Every choice comes from an Rng with a fixed seed, so the same arguments give the same
 * rows as long as the draws keep their order. Each fill runs in one transaction, and ANALYZE runs
 * after the commit.
 */
#include "LargeHospital.h"
#include "hospitaldb/DemoDay.h"
#include "hospitaldb/codes/Codes.h"
#include "hospitaldb/patients/Demo.h"
#include "hospitaldb/requests/Requests.h"
#include "hospitaldb/results/Results.h"
#include "platform/db/DateText.h"

#include <QDateTime>
#include <QStringList>

namespace hdb {

using namespace patientdemo;

void fillLargeHospital(qdb::Database& db, int patients, int admissions, int outPatients, int walkIns, int requests)
{
    // Any negative count stands for as many out-patients as admissions.
    if (outPatients < 0)
        outPatients = admissions;
    qdb::Transaction tx(db);
    if (db.scalar("SELECT count(*) FROM BUILD_FILE..tbCoDoctor").toInt() == 0)
        fillPatientReference(db);

    QStringList doctors, rooms, accounts;
    // The keys are read in key order, so a random index picks the same row each run.
    const qdb::RecordSet ds = db.query("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID");
    for (int r = 0; r < ds.rowCount(); ++r)
        doctors << ds.text(r, 0);
    const qdb::RecordSet rs = db.query("SELECT RoomID FROM BUILD_FILE..tbCoRoom ORDER BY RoomID");
    for (int r = 0; r < rs.rowCount(); ++r)
        rooms << rs.text(r, 0);
    const qdb::RecordSet cs = db.query("SELECT AccountNum FROM BUILD_FILE..tbCoCompany ORDER BY AccountNum");
    for (int r = 0; r < cs.rowCount(); ++r)
        accounts << cs.text(r, 0);
    // Every stay draws a room, a company and a doctor, so each list needs at least one entry.
    if (doctors.isEmpty() || rooms.isEmpty() || accounts.isEmpty())
        throw qdb::DbError(QStringLiteral("large hospital"), QStringLiteral("doctors, rooms and companies are needed"));

    // Adding, removing or reordering any rng call changes every row drawn after it.
    Rng rng(0x5EED1234u);
    const QDateTime now = db.now();
    const QDate today = now.date();
    // Today's moments keep their order within the part of the day that has passed.
    auto stamp = [&](int daysAgo, int minuteOfDay) {
        // Example with now at 12:00: stamp(0, 600), 10:00 today, becomes 05:00. A stamp on an
        // earlier day comes back unchanged.
        return qdt::storage(demoMoment(QDateTime(today.addDays(-daysAgo), QTime(0, 0).addSecs(60 * minuteOfDay)), now));
    };
    auto hospNum = [](int i) { return QString::number(1000001 + i); };

    for (int i = 0; i < patients; ++i) {
        const bool male = rng.chance(50);
        const QString first =
            QString::fromLatin1(male ? maleName(rng.below(maleNameCount())) : femaleName(rng.below(femaleNameCount())));
        const QDate birth = today.addDays(-rng.below(90 * 365));
        const Town& t = town(rng.below(townCount()));
        // A braced list is evaluated left to right, so the draws inside it keep a fixed order.
        // SeniorCitizen is 1 from 60*365 days of age on.
        db.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, "
                "HouseStreet, Barangay, Town, Province, ZipCode, BloodType, SeniorCitizen, RegDate) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {hospNum(i), QString::fromLatin1(lastName(rng.below(lastNameCount()))), first,
                 QString::fromLatin1(lastName(rng.below(lastNameCount()))), male ? "M" : "F", qdt::storage(birth),
                 QString::number(rng.below(6)),
                 QStringLiteral("%1 %2").arg(1 + rng.below(300)).arg(QString::fromLatin1(street(rng.below(streetCount())))),
                 QString::fromLatin1(barangay(rng.below(barangayCount()))), QString::fromLatin1(t.town),
                 QString::fromLatin1(t.province), QString::fromLatin1(t.zip), "O+", birth.daysTo(today) >= 60 * 365 ? 1 : 0,
                 stamp(rng.below(3650), 480)});
    }

    // Admissions: the oldest first; the last one in forty are still admitted.
    const int current = admissions > 0 ? qMax(1, admissions / 40) : 0;
    for (int i = 0; i < admissions; ++i) {
        // current is admissions/40 with a minimum of one. For example, 100 admissions leave i = 98
        // and 99 still admitted.
        const bool admitted = i >= admissions - current;
        // Closed stays run from 1816 days back for i = 0 toward 16 days; for example, i = 50 of
        // 100 is 916 days back. The product is taken in qint64 so a large count cannot overflow an
        // int.
        const int daysAgo = admitted ? rng.below(15) : 16 + int((qint64(admissions - i) * 1800) / qMax(1, admissions));
        const QString hosp = hospNum(rng.below(qMax(1, patients)));
        // Four stays in ten are charged to the patient's own hospital number; the rest go to a
        // random company account.
        const QString acct = rng.chance(40) ? hosp : accounts.at(rng.below(int(accounts.size())));
        const QString adm = stamp(daysAgo, rng.below(1440));
        // A closed stay is discharged and billed at 10:00, three days after its admission; an open
        // one has neither and carries LateCharges.
        const QVariant dcr = admitted ? QVariant() : QVariant(stamp(daysAgo - 3, 600));
        const QString id = QString::number(4000001 + i);
        db.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AccountNum, "
                "AccountNum1, DoctorID1, LateCharges) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, hosp, adm, dcr, dcr, rooms.at(rng.below(int(rooms.size()))), acct, acct,
                 doctors.at(rng.below(int(doctors.size()))), admitted ? 1 : 0});
        db.exec("INSERT INTO PATIENT_DATA..tbPatientHistory(IDNum, Weight, Height) VALUES(?, ?, ?)",
                {id, QString::number(40 + rng.below(60)), QString::number(140 + rng.below(50))});
    }

    for (int i = 0; i < outPatients; ++i) {
        // The last outPatients/10, rounded down, are today's open registrations; for example, i =
        // 90 to 99 of 100.
        const bool todays = i >= outPatients - outPatients / 10;
        const int daysAgo = todays ? 0 : 1 + int((qint64(outPatients - i) * 1800) / qMax(1, outPatients));
        const QString hosp = hospNum(rng.below(qMax(1, patients)));
        const QString acct = rng.chance(40) ? hosp : accounts.at(rng.below(int(accounts.size())));
        // Registrations fall between 07:00 and 16:59; the closed ones are discharged at 18:00 of
        // the same day.
        const QString adm = stamp(daysAgo, 420 + rng.below(600));
        const QVariant dcr = todays ? QVariant() : QVariant(stamp(daysAgo, 1080));
        db.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum, DoctorID1, "
                "Wexmora, OPDStatus, LateCharges) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {QString::number(6000001 + i) + "B", hosp, adm, dcr, dcr, acct, doctors.at(rng.below(int(doctors.size()))), 0,
                 todays ? "A" : "D", todays ? 1 : 0});
    }

    // Any negative count means one walk-in for every fifty patients, rounded down.
    if (walkIns < 0)
        walkIns = patients / 50;
    for (int i = 0; i < walkIns; ++i) {
        const bool male = rng.chance(50);
        db.exec(
            "INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName, MiddleName, Sex, Age, CivilStatus, RegDate) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
            {QStringLiteral("W%1").arg(100001 + i), QString::fromLatin1(lastName(rng.below(lastNameCount()))),
             QString::fromLatin1(male ? maleName(rng.below(maleNameCount())) : femaleName(rng.below(femaleNameCount()))),
             QString::fromLatin1(lastName(rng.below(lastNameCount()))), male ? "M" : "F", QString::number(rng.below(90)), "1",
             stamp(rng.below(1800), 600)});
    }
    // The counter is set to the last number written; for example, 20 walk-ins leave W100020 and
    // 100020.
    if (walkIns > 0)
        db.exec("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = ?, transnum = ?",
                {QStringLiteral("W%1").arg(100000 + walkIns), QString::number(100000 + walkIns)});
    if (requests > 0 && db.scalar("SELECT count(*) FROM BUILD_FILE..tbCoQelExam").toInt() == 0) {
        demoCodes(db); // the requests charge the demo hospital's exams
        demoExamMaster(db);
    }
    if (requests > 0) {
        // The requests draw from their own seed, so their rows do not depend on how many draws the
        // patient fill made.
        fillLargeRequests(db, requests, 0xC4A96E5u);
        fillLargeResults(db); // every resulted request has its result
    }
    tx.commit();
    // ANALYZE runs after the commit and refreshes SQLite's planner statistics over the new rows.
    db.execScript("ANALYZE");
}

void fillLargeActivity(qdb::Database& db, int monthLines, int sessions)
{
    qdb::Transaction tx(db);
    if (monthLines > 0) {
        fillLargeMonthRequests(db, monthLines, 0x5EED2026u);
        fillLargeResults(db);
    }
    // Two hundred users of the department (no password: they never log in here).
    for (int u = 0; u < 200; ++u)
        db.exec("INSERT INTO PASSWORD..tbPasswordMaster(EmployeeID, LastName, FirstName, MiddleName, DeptCode, Position, "
                "PasswordHash) VALUES(?, ?, ?, ?, 'PA', 'RESPIRATORY THERAPIST', '') ON CONFLICT(EmployeeID) DO NOTHING",
                {QStringLiteral("B%1").arg(2001 + u), QString::fromLatin1(lastName(u % lastNameCount())),
                 QString::fromLatin1(femaleName(u % femaleNameCount())),
                 QString::fromLatin1(lastName((u * 7) % lastNameCount()))});
    // rng.below(8) picks among these eight steps, so that bound must match the array's size.
    static const char* const steps[] = {
        "Open Request Entry Form; ", "Click Save; ",    "Click Print; ", "Exit Request Entry Form; ",
        "Open Result Entry Form; ",  "Open User Logs;", "Click Close; ", "Open Assessment Form; "};
    Rng rng(0x10C5u);
    // Sequence numbers continue after the highest one stored, which is 0 in an empty log.
    qlonglong number = db.scalar("SELECT coalesce(max(logsequence), 0) FROM CLINICAL_AREA..tbQEL_UserLogin").toLongLong();
    const QDateTime now = db.now();
    const qint64 span = 5LL * 365 * 24 * 3600;
    for (int s = 0; s < sessions; ++s) {
        // In login order, evenly over the five years up to now.
        const QDateTime in = now.addSecs(-span + span * s / qMax(1, sessions) - rng.below(600));
        // A session lasts from 15 minutes to just under 8 hours 15 minutes.
        const QDateTime out = in.addSecs(900 + rng.below(8 * 3600));
        QString trail = QStringLiteral("LogIn:");
        // A trail holds 2 to 9 random steps after its LogIn prefix.
        for (int k = 2 + rng.below(8); k > 0; --k)
            trail += QString::fromLatin1(steps[rng.below(8)]);
        // A session whose end would fall at or after now gets a NULL LogoutDate, as if still
        // logged in.
        db.exec("INSERT INTO CLINICAL_AREA..tbQEL_UserLogin(logsequence, EmployeeID, LoginDate, LogoutDate, Remarks) "
                "VALUES(?, ?, ?, ?, ?)",
                {++number, QStringLiteral("B%1").arg(2001 + rng.below(200)), qdt::storage(in),
                 out < now ? QVariant(qdt::storage(out)) : QVariant(), trail});
    }
    tx.commit();
    db.execScript("ANALYZE");
}

} // namespace hdb
