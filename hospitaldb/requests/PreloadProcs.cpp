#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/requests/Requests.h"

// The lines of a ward nurse's request that request entry takes over (the nurse-request mode of
// the request windows).
namespace hdb {

void registerPreloadProcedures()
{
    using qdb::Database;
    using qdb::ProcedureRegistry;

    // The pending lines of a nurse's request to this department: with the admission and the
    // request's reference, that request's lines; with a registration number alone, every pending
    // line of the registration. The reference is the request's own (RefNurseReq) or the control
    // number of the station's form, which the communication list hands on for client JAT. In the
    // order the nurse wrote them. Columns: the requesting
    // doctor's code and name ("DR. " and the names joined by single blanks, empty without a doctor
    // on file), the line's own revenue (this department's exams "PA"; a stocked item its stock
    // revenue), item code, description, type, quantity, amount, and the nurse's request number.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_pulmocommsearchexam",
        {{"IdNum", "RefNurseReq"},
         {1, 2},
         {"DoctorID", "DoctorName", "RevenueID", "ItemID", "Exam", "Type", "Quantity", "Amount", "Requestnum"}},
        [](Database& db, const QStringList& a) {
            const bool byReference = a.size() >= 2;
            QString sql = QStringLiteral(R"(
SELECT c.DoctorID,
       CASE WHEN d.DoctorID IS NULL THEN ''
            ELSE 'DR. ' || trim(trim(d.FirstName || ' ' || d.MiddleName) || ' ' || d.LastName) END AS DoctorName,
       CASE WHEN EXISTS (SELECT 1 FROM BUILD_FILE..tbCoQelExam x WHERE x.QelExamID = c.ItemID) THEN c.RevenueID
            ELSE coalesce((SELECT r.RevenueID FROM INVENTORY..tbInvMaster i
                           JOIN BUILD_FILE..tbCoRevenueCode r ON r.StockCardRevenueID = i.ItemType AND r.PAActive = 'Y'
                           WHERE i.ItemID = c.ItemID ORDER BY r.RevenueID LIMIT 1), c.RevenueID) END AS RevenueID,
       c.ItemID, c.ItemName AS Exam, c.Type, c.Quantity, c.Amount, c.RequestNum AS Requestnum
FROM STATION..tbNurseCommunicationFile c
LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = c.DoctorID
WHERE c.IdNum = ? AND c.RevenueID = ? AND coalesce(c.RecordStatus, '') = '' %1
ORDER BY c.RequestDate, c.rowid
)")
                              .arg(byReference ? QStringLiteral("AND (c.RefNurseReq = ? OR (? <> '' AND c.ControlNum = ?))")
                                               : QString());
            QVariantList params{arg(a, 0).trimmed(), QStringLiteral("PA")};
            if (byReference)
                params << arg(a, 1).trimmed() << arg(a, 1).trimmed() << arg(a, 1).trimmed();
            return db.query(sql, params);
        });
}

} // namespace hdb
