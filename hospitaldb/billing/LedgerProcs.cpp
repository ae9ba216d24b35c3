#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Modules.h"

// The department's ledger of a patient: spPulmo_Ledger copies the patient's bill lines of the
// department into the ledger rows of the user who prints, and the ledger report reads them back by
// user and patient, so two workstations printing at once never see each other's rows.
namespace hdb {

void createPulmoLedger(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoLedger(
    LineID      INTEGER PRIMARY KEY,
    UserID      TEXT NOT NULL COLLATE NOCASE,
    IdNum       TEXT NOT NULL COLLATE NOCASE,
    PatientType TEXT NOT NULL DEFAULT '',
    TransDate   TEXT NOT NULL,
    RefNum      TEXT NOT NULL DEFAULT '',
    ItemID      TEXT NOT NULL DEFAULT '',
    Description TEXT NOT NULL DEFAULT '',
    Quantity    REAL NOT NULL DEFAULT 0,
    Amount      REAL NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS ix_tbPulmoLedger_User ON CLINICAL_AREA..tbPulmoLedger(UserID, IdNum);
)");
}

void registerLedgerProcedures()
{
    // PatientType "I" or "O", the admission or registration number, the department, the user.
    qdb::ProcedureRegistry::add(
        "Clinical_Area..spPulmo_Ledger", {{"PatientType", "IdNum", "RevenueID", "EmployeeID"}, {}, {}},
        [](qdb::Database& db, const QStringList& a) {
            const QString type = arg(a, 0).trimmed().toUpper(), id = arg(a, 1).trimmed(), dept = arg(a, 2).trimmed(),
                          user = arg(a, 3).trimmed();
            qdb::Transaction tx(db);
            db.exec("DELETE FROM CLINICAL_AREA..tbPulmoLedger WHERE UserID = ? AND IdNum = ?", {user, id});
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoLedger(UserID, IdNum, PatientType, TransDate, RefNum, ItemID, "
                    "Description, Quantity, Amount) "
                    "SELECT ?, b.IdNum, ?, b.TransDate, b.RefNum, b.ItemID, coalesce(e.QelExam, b.ItemID), b.Quantity, b.Amount "
                    "FROM BILLING..tbBillTransaction b LEFT JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = b.ItemID "
                    "WHERE b.IdNum = ? AND b.RevenueID = ? ORDER BY b.TransDate, b.TransID",
                    {user, type, id, dept});
            tx.commit();
            return qdb::RecordSet();
        });
}

} // namespace hdb
