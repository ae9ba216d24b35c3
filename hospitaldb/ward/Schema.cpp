#include "Modules.h"

#include "platform/db/DateText.h"

#include <QDateTime>

// The nursing stations' database as this department meets it: the requests that ward nurses send
// (the communication file), the stations' log book, and the discharge notices; with the procedures
// behind the main window's pending-request and discharge-notice polls.
//
// Request status (RecordStatus, both tables): '' (or null) waiting for the department, "X" charged,
// "W" resulted, "R" revoked; the status lists also meet "C" and "1".
// Dates are stored as 'yyyy-MM-dd HH:mm:ss' text.
namespace hdb {

namespace {

// A request waits for the department while its status is empty. The same expression is in the
// index, so the count reads the index only.
const char* kWaiting = "coalesce(RecordStatus, '') = ''";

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

// The demo: requests waiting from the wards and discharge notices, for patients of the demo
// hospital (admitted in-patients and today's out-patients), so that a new user sees the notices.
void fillDemo(qdb::Database& db)
{
    const QDateTime now = db.now();
    auto at = [&](int minutesAgo) { return qdt::storage(now.addSecs(-60 * minutesAgo)); };

    // Exams of the department to ask for (with a price), when the exam master is there.
    struct Exam { QString id, name; double price; };
    QList<Exam> exams;
    if (db.tableExists("BUILD_FILE..tbCoQelExam")) {
        const qdb::RecordSet rs = db.query(
            "SELECT QelExamID, QelExam, coalesce(RateA, 0) FROM BUILD_FILE..tbCoQelExam "
            "WHERE RevenueID = ? ORDER BY QelExamID LIMIT 6", {"PA"});
        for (int r = 0; r < rs.rowCount(); ++r)
            exams.append({rs.text(r, 0), rs.text(r, 1), rs.value(r, 2).toDouble()});
    }
    if (exams.isEmpty())
        exams = {{"ABG", "ARTERIAL BLOOD GAS ANALYSIS", 1850}, {"NEB", "NEBULIZATION", 350},
                 {"PEF", "PEAK EXPIRATORY FLOW", 600}};

    struct Patient { QString id, hosp, type, doctor; };
    QList<Patient> pats;
    if (db.tableExists("PATIENT_DATA..tbPatient")) {
        const qdb::RecordSet in = db.query(
            "SELECT IdNum, HospNum, coalesce(DoctorID1, '') FROM PATIENT_DATA..tbPatient "
            "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum LIMIT 5");
        for (int r = 0; r < in.rowCount(); ++r)
            pats.append({in.text(r, 0), in.text(r, 1), "I", in.text(r, 2)});
    }
    if (db.tableExists("PATIENT_DATA..tbOutPatient")) {
        const qdb::RecordSet out = db.query(
            "SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient WHERE BillingDate IS NULL "
            "ORDER BY AdmDate DESC, IdNum LIMIT 1");
        for (int r = 0; r < out.rowCount(); ++r)
            pats.append({out.text(r, 0), out.text(r, 1), "O", ""});
    }
    if (pats.isEmpty())
        return;  // no patients to ask for

    const QStringList nurses{"R. ALCANTARA, RN", "M. VILLANUEVA, RN", "J. SORIANO, RN", "L. DELA ROSA, RN"};
    const QStringList remarks{"PATIENT DYSPNEIC, PLEASE ATTEND", "FOR MORNING ROUNDS", "POST-OP, ON O2 AT 2 LPM",
                              "AS PER DR. ORDER", ""};
    int reqNo = 1000;
    int ref = 500;
    // Pending requests: one or two lines each, the first of them STAT.
    for (int p = 0; p < pats.size() && p < 4; ++p) {
        const Patient& pt = pats[p];
        const QString refNum = QStringLiteral("NR%1").arg(++ref);
        const int lines = (p % 2 == 0) ? 2 : 1;
        for (int l = 0; l < lines; ++l) {
            const Exam& ex = exams[(p + l) % exams.size()];
            db.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, "
                    "RevenueID, ItemID, ItemName, Type, Quantity, Amount, DoctorID, RequestDate, RequestingNurse, "
                    "Remarks, RefNurseReq, ControlNum, RequestCode, StationID, IsCash, RecordStatus) "
                    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                    {QString::number(++reqNo), pt.id, pt.hosp, pt.type, "PA", ex.id, ex.name,
                     p == 0 ? "STAT" : "ROUTINE", 1.0, ex.price, pt.doctor, at(90 - 20 * p),
                     nurses[p % nurses.size()], remarks[p % remarks.size()], refNum,
                     QStringLiteral("CF-%1").arg(7300 + p), p == 3 ? "00" : "01",
                     pt.type == "I" ? "NS2" : "OPD", p == 3 ? "Y" : "N", ""});
        }
    }
    // One request already charged, so the lists show a processed line as well.
    const Patient& done = pats.first();
    db.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, "
            "ItemID, ItemName, Quantity, Amount, RequestDate, RequestingNurse, RefNurseReq, RecordStatus, "
            "referencenum, processby, processdate) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {QString::number(++reqNo), done.id, done.hosp, done.type, "PA", exams.first().id, exams.first().name,
             1.0, exams.first().price, at(60 * 26), nurses.first(), QStringLiteral("NR%1").arg(++ref), "X",
             "C1PA", "DEMO", at(60 * 25)});

    // Discharge notices: one waiting for this department, one already cleared.
    QList<Patient> inPats;
    for (const Patient& pt : pats)
        if (pt.type == "I")
            inPats.append(pt);
    for (int i = 0; i < inPats.size() && i < 2; ++i) {
        const Patient& pt = inPats[inPats.size() - 1 - i];
        const bool cleared = i == 1;
        db.exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, HospNum, NoticeDate, OrderedDate, "
                "DischargeNurse, Remarks, PAClearDate, PAClearBy, PAClearRemarks) VALUES(?,?,?,?,?,?,?,?,?)",
                {pt.id, pt.hosp, at(45 + 300 * i), at(60 + 300 * i), nurses[(i + 1) % nurses.size()],
                 cleared ? "MAY GO HOME, FOLLOW-UP IN 1 WEEK" : "MAY GO HOME TODAY",
                 cleared ? QVariant(at(200)) : QVariant(), cleared ? QVariant("DEMO") : QVariant(),
                 cleared ? QVariant("NO PENDING EXAMS") : QVariant()});
    }
}

void registerStationProcedures()
{
    using qdb::Database;
    using qdb::ProcedureRegistry;

    // How many requests of the wards wait for this department.
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoCheckPending", [](Database& db, const QStringList&) {
        return db.query(QStringLiteral("SELECT count(*) AS TotalPending FROM STATION..tbNurseCommunicationFile "
                                       "WHERE RevenueID = ? AND %1").arg(kWaiting),
                        {"PA"});
    });

    // The waiting requests, one row per request (its lines together), oldest first. Positions:
    // 0 patient number, 1 name, 2 hospital number, 3 room, 4 what is asked for, 5 request date,
    // 6 the nurse's remarks, 7 requesting nurse, 8 patient kind, 9 request code, 10 request
    // reference, 11 control number of the station's form, 12 "P" once printed, 13 "Y" for a STAT
    // request (highlighted).
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoCommunication", [](Database& db, const QStringList&) {
        return db.query(QStringLiteral(R"(
SELECT c.IdNum AS [ID Number],
       coalesce(m.LastName || ', ' || m.FirstName || CASE WHEN coalesce(m.MiddleName, '') = '' THEN ''
                ELSE ' ' || m.MiddleName END, '') AS [Patient Name],
       c.HospNum AS [Hosp. No.],
       coalesce(a.RoomID, CASE WHEN c.PatientType = 'O' THEN 'OPD' ELSE '' END) AS [Room],
       group_concat(c.ItemName, ', ') AS [Request],
       strftime('%m/%d/%Y %H:%M', min(c.RequestDate)) AS [Request Date],
       max(c.Remarks) AS [Remarks],
       max(c.RequestingNurse) AS [Requesting Nurse],
       c.PatientType AS [Type],
       max(c.RequestCode) AS [Code],
       c.RefNurseReq AS [Reference],
       max(c.ControlNum) AS [Control No.],
       max(c.PrintStatus) AS [Printed],
       CASE WHEN max(c.Type = 'STAT') = 1 THEN 'Y' ELSE '' END AS [Stat]
FROM STATION..tbNurseCommunicationFile c
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum
LEFT JOIN PATIENT_DATA..tbPatient a ON a.IdNum = c.IdNum AND c.PatientType = 'I'
WHERE c.RevenueID = ? AND %1
GROUP BY c.IdNum, c.RefNurseReq, c.HospNum, c.PatientType
ORDER BY min(c.RequestDate), c.IdNum
)").arg(QString(kWaiting).replace("RecordStatus", "c.RecordStatus")),
                        {"PA"});
    });

    // How many discharge notices wait for this department's clearance.
    ProcedureRegistry::add("CLINICAL_AREA..sp_Pulmo_LoadDischargeNoticeCount", [](Database& db, const QStringList&) {
        return db.query("SELECT count(*) AS recCount FROM STATION..tbNurseDischargeNotice WHERE PAClearDate IS NULL");
    });

    // Charged requests that can still be cancelled (status "X"), newest first. The request table
    // belongs to request entry; before it exists there is nothing to cancel.
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoGetCancelRequest", [](Database& db, const QStringList&) {
        if (!db.tableExists("CLINICAL_AREA..tbPulmoMaster"))
            return qdb::RecordSet(QStringList{"RequestNum"}, {});
        return db.query("SELECT * FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestStatus = ? "
                        "ORDER BY RequestNum DESC", {"X"});
    });

    // Cash link: waiting requests of patients who pay at the cashier before they are served.
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmocashlink", [](Database& db, const QStringList&) {
        return db.query(QStringLiteral(R"(
SELECT c.IdNum, c.HospNum,
       coalesce(m.LastName || ', ' || m.FirstName, '') AS PatientName,
       c.ItemID, c.ItemName, c.Amount, c.RequestNum
FROM STATION..tbNurseCommunicationFile c
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum
WHERE c.RevenueID = ? AND c.IsCash = 'Y' AND %1
ORDER BY c.RequestDate
)").arg(QString(kWaiting).replace("RecordStatus", "c.RecordStatus")),
                        {"PA"});
    });
}

} // namespace

Module stationModule()
{
    Module m;
    m.name = "station";
    m.steps = {createTables};
    m.demo = fillDemo;
    m.registerProcedures = registerStationProcedures;
    return m;
}

} // namespace hdb
