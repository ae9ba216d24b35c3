#include "hospitaldb/ward/Ward.h"

// The procedures behind the main window's pending-request and discharge-notice polls, and the
// cancellation and cash lists that read the wards' requests.
namespace hdb {

namespace {

// A request waits for the department while its status is empty. The same expression is in the
// index, so the count reads the index only.
const char* kWaiting = "coalesce(RecordStatus, '') = ''";

} // namespace

void registerStationProcedures()
{
    using qdb::Database;
    using qdb::ProcedureRegistry;

    // How many requests of the wards wait for this department.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_PulmoCheckPending", {{}, {}, {"TotalPending"}}, [](Database& db, const QStringList&) {
            return db.query(QStringLiteral("SELECT count(*) AS TotalPending FROM STATION..tbNurseCommunicationFile "
                                           "WHERE RevenueID = ? AND %1")
                                .arg(kWaiting),
                            {"PA"});
        });

    // The waiting requests, one row per request (its lines together), oldest first. Positions:
    // 0 patient number, 1 name, 2 hospital number, 3 room, 4 what is asked for, 5 request date,
    // 6 the nurse's remarks, 7 requesting nurse, 8 patient kind, 9 request code, 10 request
    // reference, 11 control number of the station's form, 12 "P" once printed, 13 "Y" for a STAT
    // request (highlighted).
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoCommunication",
                           {{},
                            {},
                            {"ID Number", "Patient Name", "Hosp. No.", "Room", "Request", "Request Date", "Remarks",
                             "Requesting Nurse", "Type", "Code", "Reference", "Control No.", "Printed", "Stat"}},
                           [](Database& db, const QStringList&) {
                               // The lines are grouped into requests first; each request then looks its
                               // patient up once.
                               return db.query(QStringLiteral(R"(
SELECT g.IdNum AS [ID Number],
       coalesce(m.LastName || ', ' || m.FirstName || CASE WHEN coalesce(m.MiddleName, '') = '' THEN ''
                ELSE ' ' || m.MiddleName END, '') AS [Patient Name],
       g.HospNum AS [Hosp. No.],
       coalesce(a.RoomID, CASE WHEN g.PatientType = 'O' THEN 'OPD' ELSE '' END) AS [Room],
       g.Request AS [Request],
       strftime('%m/%d/%Y %H:%M', g.FirstDate) AS [Request Date],
       g.Remarks AS [Remarks],
       g.Nurse AS [Requesting Nurse],
       g.PatientType AS [Type],
       g.Code AS [Code],
       g.RefNurseReq AS [Reference],
       g.ControlNum AS [Control No.],
       g.Printed AS [Printed],
       g.Stat AS [Stat]
FROM (SELECT c.IdNum, c.RefNurseReq, c.HospNum, c.PatientType, group_concat(c.ItemName, ', ') AS Request,
             min(c.RequestDate) AS FirstDate, max(c.Remarks) AS Remarks, max(c.RequestingNurse) AS Nurse,
             max(c.RequestCode) AS Code, max(c.ControlNum) AS ControlNum, max(c.PrintStatus) AS Printed,
             CASE WHEN max(c.Type = 'STAT') = 1 THEN 'Y' ELSE '' END AS Stat
      FROM STATION..tbNurseCommunicationFile c
      WHERE c.RevenueID = ? AND %1
      GROUP BY c.IdNum, c.RefNurseReq, c.HospNum, c.PatientType) g
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = g.HospNum
LEFT JOIN PATIENT_DATA..tbPatient a ON a.IdNum = g.IdNum AND g.PatientType = 'I'
ORDER BY g.FirstDate, g.IdNum
)")
                                                   .arg(QString(kWaiting).replace("RecordStatus", "c.RecordStatus")),
                                               {"PA"});
                           });

    // How many admissions wait for this department's clearance: the earliest notice of an
    // admission (by NoticeDate, then the order of posting) decides, as everywhere clearance is read.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_Pulmo_LoadDischargeNoticeCount", {{}, {}, {"recCount"}}, [](Database& db, const QStringList&) {
            return db.query("SELECT count(*) AS recCount FROM STATION..tbNurseDischargeNotice n WHERE n.PAClearDate IS NULL "
                            "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseDischargeNotice e WHERE e.IdNum = n.IdNum "
                            "AND (e.NoticeDate < n.NoticeDate OR (e.NoticeDate = n.NoticeDate AND e.rowid < n.rowid)))");
        });

    // Charged requests that can still be cancelled (status "X"), newest first; the caller asks only
    // whether there is one. The request table belongs to request entry; before it exists there is
    // nothing to cancel.
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoGetCancelRequest", {{}, {}, {"RequestNum"}},
                           [](Database& db, const QStringList&) {
                               if (!db.tableExists("CLINICAL_AREA..tbPulmoMaster"))
                                   return qdb::RecordSet(QStringList{"RequestNum"}, {});
                               return db.query("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestStatus = ? "
                                               "ORDER BY RequestNum DESC",
                                               {"X"});
                           });

    // Cash link: waiting requests of patients who pay at the cashier before they are served.
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmocashlink",
                           {{}, {}, {"IdNum", "HospNum", "PatientName", "ItemID", "ItemName", "Amount", "RequestNum"}},
                           [](Database& db, const QStringList&) {
                               return db.query(QStringLiteral(R"(
SELECT c.IdNum, c.HospNum,
       coalesce(m.LastName || ', ' || m.FirstName, '') AS PatientName,
       c.ItemID, c.ItemName, c.Amount, c.RequestNum
FROM STATION..tbNurseCommunicationFile c
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum
WHERE c.RevenueID = ? AND c.IsCash = 'Y' AND %1
ORDER BY c.RequestDate
)")
                                                   .arg(QString(kWaiting).replace("RecordStatus", "c.RecordStatus")),
                                               {"PA"});
                           });
}

} // namespace hdb
