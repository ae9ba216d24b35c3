#include "hospitaldb/Modules.h"

// The bill lines' own hospital number: a posting names the stay; the line keeps the patient too, so
// a patient's lines are found without going through the stays.
namespace hdb {

void addBillHospitalNumber(qdb::Database& db)
{
    db.execScript(R"(
ALTER TABLE BILLING..tbBillTransaction ADD COLUMN HospNum TEXT NOT NULL DEFAULT '' COLLATE NOCASE;
CREATE INDEX IF NOT EXISTS ix_tbBillTransaction_HospNum ON BILLING..tbBillTransaction(HospNum);
)");
    const qdb::RecordSet lines =
        db.query("SELECT b.TransID, coalesce(p.HospNum, o.HospNum, '') FROM BILLING..tbBillTransaction b "
                 "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IdNum = b.IdNum "
                 "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = b.IdNum");
    for (int r = 0; r < lines.rowCount(); ++r)
        db.exec("UPDATE BILLING..tbBillTransaction SET HospNum = ? WHERE TransID = ?", {lines.text(r, 1), lines.value(r, 0)});
}

} // namespace hdb
