#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Modules.h"
#include "platform/db/DateText.h"

// The patients' CDF in the billing database: the bill lines' ledger group, issuing location and
// hemodialysis mark, the CDF amounts on record per patient and what has been utilized of them, and
// the procedures the CDF summary reads.
namespace hdb {

void addCdfTables(qdb::Database& db)
{
    db.execScript(R"(
ALTER TABLE BILLING..tbBillTransaction ADD COLUMN LGRP TEXT NOT NULL DEFAULT '';
ALTER TABLE BILLING..tbBillTransaction ADD COLUMN LocationID TEXT NOT NULL DEFAULT '';
ALTER TABLE BILLING..tbBillTransaction ADD COLUMN hemorequest INTEGER NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS BILLING..tbParsCDFTransaction(
    TransID     INTEGER PRIMARY KEY,
    HospNum     TEXT NOT NULL COLLATE NOCASE,
    TransDate   TEXT NOT NULL,
    Amount      REAL NOT NULL DEFAULT 0,
    Remarks     TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS ix_tbParsCDFTransaction_HospNum ON BILLING..tbParsCDFTransaction(HospNum);
CREATE TABLE IF NOT EXISTS BILLING..tbParsCDFUtilized(
    TransID     INTEGER PRIMARY KEY,
    HospNum     TEXT NOT NULL COLLATE NOCASE,
    TransDate   TEXT NOT NULL,
    RefNum      TEXT NOT NULL DEFAULT '',
    Amount      REAL NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS ix_tbParsCDFUtilized_HospNum ON BILLING..tbParsCDFUtilized(HospNum);
)");
}

// The first open out-patient registration has a CDF of 5,000.00, of which 1,200.00 was utilized, and a
// bill of laboratory, medicine and department lines.
void demoCdf(qdb::Database& db)
{
    const qdb::RecordSet opd = db.query("SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient "
                                        "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum LIMIT 1");
    if (opd.isEmpty())
        return;
    const QString id = opd.text(0, 0), hosp = opd.text(0, 1);
    const QString at = qdt::storage(db.now().addSecs(-3600));
    struct Line {
        const char* revenue;
        const char* item;
        double amount;
        const char* location;
    };
    const Line lines[] = {{"LB", "LB1001", 850.0, ""},
                          {"PH", "PH2040", 412.5, "113"},
                          {"PH", "PH2041", 230.0, "12"},
                          {"PA", "100101", 1500.0, ""},
                          {"CP", "", -300.0, ""}};
    for (const Line& l : lines)
        db.exec("INSERT INTO BILLING..tbBillTransaction(PatientType, IdNum, HospNum, TransDate, RefNum, ItemID, Amount, "
                "RevenueID, UserID, Quantity, ChargeKind, LocationID) VALUES('O', ?, ?, ?, 'C1900R', ?, ?, ?, '1002', 1, 'D', ?)",
                {id, hosp, at, l.item, l.amount, l.revenue, l.location});
    db.exec("INSERT INTO BILLING..tbParsCDFTransaction(HospNum, TransDate, Amount, Remarks) VALUES(?, ?, 5000, 'CDF')",
            {hosp, at});
    db.exec("INSERT INTO BILLING..tbParsCDFUtilized(HospNum, TransDate, RefNum, Amount) VALUES(?, ?, 'C1900R', 1200)",
            {hosp, at});
}

void registerCdfProcedures()
{
    // A patient's bill lines in the order they were posted: the admission's (first argument) or the
    // registration's (second argument, when the first is empty).
    const auto transactions = [](qdb::Database& db, const QStringList& a) {
        const QString id = arg(a, 0).trimmed().isEmpty() ? arg(a, 1).trimmed() : arg(a, 0).trimmed();
        return db.query("SELECT RevenueID, Amount, ItemID, ChargeKind AS DrCr, LGRP, LocationID, hemorequest "
                        "FROM BILLING..tbBillTransaction WHERE IdNum = ? ORDER BY TransID",
                        {id});
    };
    const QStringList columns{"RevenueID", "Amount", "ItemID", "DrCr", "LGRP", "LocationID", "hemorequest"};
    qdb::ProcedureRegistry::add("billing..sp_billing_search_for_patient_transactions_Kidney",
                                {{"IdNum", "RegistrationNum"}, {}, columns}, transactions);
    qdb::ProcedureRegistry::add("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated",
                                {{"IdNum", "RegistrationNum"}, {}, columns}, transactions);

    // What has been utilized of the patient's CDF: always one row (0 when nothing).
    qdb::ProcedureRegistry::add("Billing..sp_Pars_Get_UtilizedCDF", {{"HospNum"}, {}, {"Amount"}},
                                [](qdb::Database& db, const QStringList& a) {
                                    return db.query("SELECT coalesce(sum(Amount), 0) AS Amount FROM BILLING..tbParsCDFUtilized "
                                                    "WHERE HospNum = ?",
                                                    {arg(a, 0).trimmed()});
                                });
}

} // namespace hdb
