#include "hospitaldb/results/Results.h"
#include "platform/db/DateText.h"

// Demo rows of the results: the stock interpretations, the log book rows that the request save
// writes for today's charged exams, and a result for every resulted request ("W" means resulted).
namespace hdb {

namespace {

// A result for every request in "W" that has none (`where` narrows the requests, over
// tbPulmoMaster r): its header, and values by its exam's layout (blood gas values for "A", peak
// flow for "B"), dated an hour after the request.
void writeResults(qdb::Database& db, const QString& where)
{
    db.exec(
        QStringLiteral(
            "INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, IdNum, ItemID, PatientType, transdate, resultdate, "
            "DoctorID, UserID, SavedAt, Interpretation, Result1, Result2, Result3, Result4, Result5, Result6, Result7, "
            "Result8, Result9, Result10, Result11, Result12, Result13, Result14, Result15, Result16, Result17, Result18, "
            "pulmonologist, RT, CaseNum, Interpret, Height, trial1, trial2, trial3, Layout) "
            "SELECT r.RequestNum, r.HospNum, r.IDNum, r.ItemID, r.PatientType, r.transdate, "
            "       datetime(r.transdate, '+1 hour'), r.DoctorID, r.UserID, datetime(r.transdate, '+1 hour'), "
            "       CASE r.Formtype WHEN 'A' THEN 'Normal acid-base balance. Adequate oxygenation.' ELSE '' END, "
            "       CASE r.Formtype WHEN 'A' THEN '21%' END, CASE r.Formtype WHEN 'A' THEN '18' END, "
            "       CASE r.Formtype WHEN 'A' THEN '37.0' END, CASE r.Formtype WHEN 'A' THEN 'L RADIAL' END, "
            "       CASE r.Formtype WHEN 'A' THEN '14.2' END, CASE r.Formtype WHEN 'A' THEN '1' END, "
            "       CASE r.Formtype WHEN 'A' THEN 'ROOM AIR' END, NULL, NULL, NULL, "
            "       CASE r.Formtype WHEN 'A' THEN '7.41' END, CASE r.Formtype WHEN 'A' THEN '39' END, "
            "       CASE r.Formtype WHEN 'A' THEN '92' END, CASE r.Formtype WHEN 'A' THEN '24.6' END, "
            "       CASE r.Formtype WHEN 'A' THEN '0.4' END, CASE r.Formtype WHEN 'A' THEN '97' END, NULL, NULL, "
            "       coalesce(r.DoctorID, ''), r.UserID, '', "
            "       CASE r.Formtype WHEN 'A' THEN '0|1|0|0|0|0|0|0|0|0|1|0|0|0|0|0|0|0|' END, "
            "       CASE r.Formtype WHEN 'B' THEN '165 cm' END, CASE r.Formtype WHEN 'B' THEN '320' END, "
            "       CASE r.Formtype WHEN 'B' THEN '340' END, CASE r.Formtype WHEN 'B' THEN '335' END, "
            "       CASE r.Formtype WHEN 'A' THEN 'frmResultVer3' WHEN 'B' THEN 'frmResultPeak' ELSE '' END "
            "FROM CLINICAL_AREA..tbPulmoMaster r "
            "WHERE r.RequestStatus = 'W' AND %1 "
            "AND NOT EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoResult x WHERE x.RequestNum = r.RequestNum)")
            .arg(where.isEmpty() ? QStringLiteral("1") : where));
}

} // namespace

void fillResultsDemo(qdb::Database& db)
{
    db.execScript(R"(
INSERT INTO CLINICAL_AREA..tbPulmoInterpretation(InterpretationCode, Interpretation) VALUES
    ('001', 'Normal acid-base balance. Adequate oxygenation.'),
    ('002', 'Respiratory acidosis, uncompensated, with mild hypoxemia.'),
    ('003', 'Respiratory alkalosis, partially compensated. Adequate oxygenation.'),
    ('004', 'Metabolic acidosis, fully compensated. Inadequate oxygenation.'),
    ('005', 'Metabolic alkalosis, uncompensated. More than adequate oxygenation.'),
    ('006', 'Mixed respiratory and metabolic acidosis with moderate hypoxemia.');
)");
    // Today's charged exams have the log book row the request save writes for a line keyed here.
    const QString today = qdt::storage(db.now().date());
    db.exec("INSERT INTO STATION..tbNurseLogBook(HospNum, IdNum, ItemID, ItemName, Description, Amount, UserID, processby, "
            "referencenum, RevenueID, RequestingDept, PatientType, RequestNum, Quantity, Remarks, RequestDate, processdate, "
            "RecordStatus) "
            "SELECT r.HospNum, r.IDNum, r.ItemID, r.SlipDescription, r.SlipDescription, r.Amount, r.UserID, r.UserID, r.RefNum, "
            "       'PA', 'PA', r.PatientType, r.RequestNum, r.Quantity, '', r.transdate, r.transdate, 'X' "
            "FROM CLINICAL_AREA..tbPulmoMaster r "
            "WHERE r.RequestStatus = 'X' AND r.transdate >= ? AND r.NurseRequestNum = r.RequestNum "
            "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseLogBook l WHERE l.IdNum = r.IDNum AND l.RequestNum = r.RequestNum)",
            {today});
    writeResults(db, QString());
}

void fillLargeResults(qdb::Database& db) { writeResults(db, QString()); }

} // namespace hdb
