#include "hospitaldb/PatientNameSql.h"
#include "hospitaldb/results/Results.h"

// Result cancellation: the audit table of cancelled results and the patient's name as one row.
namespace hdb {

// One row per cancelled result: who, when and why, and the deleted result row itself (CancelledResult,
// its columns as JSON), so that nothing is deleted without a trace.
void createCancelledResults(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE CLINICAL_AREA..tbPulmoCancelledResults(
    CancelID             INTEGER PRIMARY KEY,
    Hospnum              TEXT,
    Idnum                TEXT,
    PatientName          TEXT,
    RequestNum           TEXT COLLATE NOCASE,
    RevenueID            TEXT,
    ItemCode             TEXT,
    Itemname             TEXT,
    CancelledBy          TEXT,
    CancelledDate        TEXT,                 -- server time of the cancellation
    ReasonOfCancellation TEXT,
    CancelledResult      TEXT);                -- the deleted tbPulmoResult row, as JSON
CREATE INDEX ix_tbPulmoCancelledResults_Request ON CLINICAL_AREA..tbPulmoCancelledResults(RequestNum);
)");
}

void registerCancelProcedures()
{
    // PATIENT_DATA.dbo.fn_GetPatientName(hospital number): the master file's name, else the walk-in's,
    // else ""; always one row.
    qdb::ProcedureRegistry::add("PATIENT_DATA..fn_GetPatientName", {{"HospNum"}, {}, {"PatientName"}},
                           [](qdb::Database& db, const QStringList& a) {
                               const QString m = QString::fromLatin1(kPatientNameSql).arg("m");
                               const QString c = QString::fromLatin1(kPatientNameSql).arg("c");
                               const QVariant name = db.scalar(
                                   "SELECT coalesce((SELECT " + m + " FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = ?1), "
                                   "(SELECT " + c + " FROM PATIENT_DATA..tbCashPatient c WHERE c.HospNum = ?1), '')",
                                   {arg(a, 0).trimmed()});
                               return qdb::RecordSet(QStringList{"PatientName"}, {{name}});
                           });
}

} // namespace hdb
