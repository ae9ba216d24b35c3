#include "hospitaldb/HospitalDb.h"

// What the patients' accounts tell request pricing: whether the company that carries the account of
// an admission or out-patient registration is an HMO.
namespace hdb {

void registerPatientAccountProcedures()
{
    // Clinical_Area.dbo.fn_IsHMO: always one row; IsHmo "Y" when the account company of the
    // admission (or registration) is an HMO, else "N".
    qdb::ProcedureRegistry::add(
        "Clinical_Area..fn_IsHMO", {{"IdNum"}, {}, {"IsHmo"}}, [](qdb::Database& db, const QStringList& a) {
            const QString id = arg(a, 0).trimmed();
            const QVariant hmo =
                db.scalar("SELECT 1 FROM BUILD_FILE..tbCoCompany c WHERE upper(trim(c.IsHMO)) = 'Y' AND c.AccountNum IN ("
                          "SELECT AccountNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?1 "
                          "UNION ALL SELECT AccountNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?1)",
                          {id});
            return qdb::RecordSet(QStringList{"IsHmo"}, {{hmo.isNull() ? QStringLiteral("N") : QStringLiteral("Y")}});
        });
}

} // namespace hdb
