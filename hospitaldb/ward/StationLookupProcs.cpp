#include "hospitaldb/Passwords.h"
#include "hospitaldb/ward/Ward.h"
#include "platform/db/DateText.h"
#include "platform/db/Scrambler.h"

// The station look-ups that request pricing and the ward request windows share (the patient's
// admission type, the room's class, the two duplicate checks of a ward line), the stations' module
// grants (STATION..tbUserModuleAccess) and the access check by station module.
namespace hdb {

void createUserModuleAccess(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS STATION..tbUserModuleAccess(
    EmployeeID TEXT NOT NULL,
    ModuleID   TEXT NOT NULL,
    PRIMARY KEY(EmployeeID, ModuleID));
CREATE INDEX IF NOT EXISTS ix_NurseLog_Item ON STATION..tbNurseLogBook(IdNum, ItemID, RevenueID);
)");
}

// Two users hold the discharge clearance module ("29"); a waiting and a processed (today) line of
// the pharmacy and of central supply for the first admitted patients.
void fillStationLookupDemo(qdb::Database& db)
{
    for (const char* user : {"1001", "1002"})
        if (!db.query("SELECT 1 FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?", {QString::fromLatin1(user)}).isEmpty())
            db.exec("INSERT INTO STATION..tbUserModuleAccess(EmployeeID, ModuleID) VALUES(?, ?) ON CONFLICT DO NOTHING",
                    {QString::fromLatin1(user), "29"});
    if (!db.tableExists("PATIENT_DATA..tbPatient") || !db.tableExists("INVENTORY..tbInvMaster"))
        return;
    const qdb::RecordSet pats = db.query("SELECT IdNum, HospNum, coalesce(DoctorID1, '') FROM PATIENT_DATA..tbPatient "
                                         "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum LIMIT 2");
    const QDateTime now = db.now();
    struct Line {
        const char* dept;
        const char* location;
        int minutesAgo;
        bool processed;
    };
    const Line lines[] = {{"PH", "20", 50, false}, {"CS", "21", 40, false}, {"PH", "20", 30, true}, {"CS", "21", 20, true}};
    int n = 0;
    for (int p = 0; p < pats.rowCount(); ++p) {
        for (const Line& l : lines) {
            const qdb::RecordSet item = db.query("SELECT m.ItemID, m.ItemName, m.SellingPriceIn FROM INVENTORY..tbInvMaster m "
                                                 "JOIN INVENTORY..tbInvent s ON s.ItemID = m.ItemID AND s.LocationID = ? "
                                                 "ORDER BY m.ItemID LIMIT 1 OFFSET ?",
                                                 {QString::fromLatin1(l.location), p});
            if (item.isEmpty())
                continue;
            // Saved by the request slip; a processed one issued by the pharmacy or central supply.
            const QDateTime when = now.addSecs(-60 * l.minutesAgo);
            const QString dept = QString::fromLatin1(l.dept);
            const qlonglong row =
                saveDemoSlipRow(db, pats.text(p, 1), pats.text(p, 0), QStringLiteral("I"), dept, item.text(0, 0), item.text(0, 1),
                                1, item.text(0, 2), dept == QLatin1String("PH") ? QStringLiteral("PRN") : QString(""),
                                pats.text(p, 2), QString(""), QStringLiteral("1002"), when);
            ++n;
            if (l.processed)
                db.exec("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X', referencenum = ?, processby = ?, "
                        "processdate = ? WHERE LogID = ?",
                        {QStringLiteral("%1-%2").arg(dept == QLatin1String("PH") ? "RX" : "CSR").arg(900 + n),
                         dept == QLatin1String("PH") ? "PHARMACY" : "CSR", qdt::storage(when), row});
        }
    }
}

void registerStationLookupProcedures()
{
    using qdb::Database;
    using qdb::ProcedureRegistry;

    // The admission type of a patient: isSpecial is the admission's type ("9", "1", ...) or 0 when
    // it has none; an out-patient registration gives 0; a number on no file gives no row.
    ProcedureRegistry::add("STATION..sp_Nurse_Get_PatientType", {{"IdNum", "PatientType"}, {}, {"isSpecial"}},
                           [](Database& db, const QStringList& a) {
                               const QString id = arg(a, 0).trimmed();
                               qdb::RecordSet rs = db.query("SELECT CASE WHEN trim(coalesce(AdmissionTypeID, '')) = '' THEN '0' "
                                                            "ELSE trim(AdmissionTypeID) END AS isSpecial "
                                                            "FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?",
                                                            {id});
                               if (!rs.isEmpty())
                                   return rs;
                               return db.query("SELECT '0' AS isSpecial FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?", {id});
                           });

    ProcedureRegistry::add(
        "STATION..sp_Nurse_Get_RoomClassification", {{"RoomID"}, {}, {"RoomClassID"}}, [](Database& db, const QStringList& a) {
            return db.query("SELECT RoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?", {arg(a, 0).trimmed()});
        });

    // A line of the patient for the item, addressed to the department, that still waits.
    ProcedureRegistry::add("STATION..Nurse_CheckExamStatus", {{"IdNum", "ItemID", "DeptCode"}, {}, {"RequestDate"}},
                           [](Database& db, const QStringList& a) {
                               const qdb::RecordSet rs =
                                   db.query("SELECT RequestDate FROM STATION..tbNurseLogBook WHERE IdNum = ? AND ItemID = ? "
                                            "AND RevenueID = ? AND coalesce(RecordStatus, '') = '' "
                                            "ORDER BY RequestDate LIMIT 1",
                                            {arg(a, 0).trimmed(), arg(a, 1).trimmed(), arg(a, 2).trimmed()});
                               std::vector<QVariantList> rows;
                               if (!rs.isEmpty())
                                   rows.push_back({qdt::saveStamp(qdt::parse(rs.text(0, 0)))});
                               return qdb::RecordSet(QStringList{"RequestDate"}, std::move(rows));
                           });

    // A line of the patient for the item, addressed to the department, processed today (the
    // server's day); the latest.
    ProcedureRegistry::add("STATION..Nurse_CheckExam_Posted", {{"IdNum", "ItemID", "DeptCode"}, {}, {"processdate"}},
                           [](Database& db, const QStringList& a) {
                               const QDate today = db.now().date();
                               const qdb::RecordSet rs =
                                   db.query("SELECT processdate FROM STATION..tbNurseLogBook WHERE IdNum = ? AND ItemID = ? "
                                            "AND RevenueID = ? AND coalesce(RecordStatus, '') NOT IN ('', 'R') "
                                            "AND processdate >= ? AND processdate < ? ORDER BY processdate DESC LIMIT 1",
                                            {arg(a, 0).trimmed(), arg(a, 1).trimmed(), arg(a, 2).trimmed(), qdt::storage(today),
                                             qdt::storage(today.addDays(1))});
                               std::vector<QVariantList> rows;
                               if (!rs.isEmpty())
                                   rows.push_back({qdt::saveStamp(qdt::parse(rs.text(0, 0)))});
                               return qdb::RecordSet(QStringList{"processdate"}, std::move(rows));
                           });

    // A user granted the station module, with the right password (sent scrambled): the user's name.
    ProcedureRegistry::add(
        "Station..sp_Check_User_Department_Access",
        {{"UserID", "Password", "Module"}, {}, {"LastName", "FirstName", "MiddleName"}}, [](Database& db, const QStringList& a) {
            const QStringList cols{"LastName", "FirstName", "MiddleName"};
            const QString user = arg(a, 0).trimmed();
            const QString plain = qdb::unscrambleStrict(QString::fromLatin1(qdb::kScramblerKey), arg(a, 1));
            const bool verified = verifyPassword(db, user, plain.isNull() ? QString() : plain) && !plain.isNull();
            const bool granted = !db.query("SELECT 1 FROM STATION..tbUserModuleAccess WHERE EmployeeID = ? AND ModuleID = ?",
                                           {user, arg(a, 2).trimmed()})
                                      .isEmpty();
            if (!verified || !granted)
                return qdb::RecordSet(cols, {});
            return db.query("SELECT LastName, FirstName, MiddleName FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?",
                            {user});
        });
}

} // namespace hdb
