#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Modules.h"
#include "hospitaldb/requests/Requests.h"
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

// The first open out-patient registration charged to a company account (the account request entry
// takes) has a CDF of 5,000.00, of which 1,200.00 was utilized, and a bill of laboratory and medicine
// lines with a credit, and an exam of the department charged through request entry.
void demoCdf(qdb::Database& db)
{
    const qdb::RecordSet opd =
        db.query("SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
                 "AND coalesce(AccountNum, '') <> '' AND AccountNum <> HospNum AND coalesce(Wexmora, 0) = 0 "
                 "ORDER BY IdNum LIMIT 1");
    if (opd.isEmpty())
        return;
    const QString id = opd.text(0, 0), hosp = opd.text(0, 1);
    const QDateTime at = db.now().addSecs(-3600);
    // The other departments' lines, under their own slips.
    struct Line {
        const char* revenue;
        const char* item;
        double amount;
        const char* location;
    };
    const Line lines[] = {
        {"LB", "LB1001", 850.0, ""}, {"PH", "PH2040", 412.5, "113"}, {"PH", "PH2041", 230.0, "12"}, {"CP", "", -300.0, ""}};
    for (const Line& l : lines)
        db.exec("INSERT INTO BILLING..tbBillTransaction(PatientType, IdNum, HospNum, TransDate, RefNum, ItemID, Amount, "
                "RevenueID, UserID, Quantity, ChargeKind, LocationID) VALUES('O', ?, ?, ?, ?, ?, ?, ?, '1002', 1, 'D', ?)",
                {id, hosp, qdt::storage(at), QString::fromLatin1(l.revenue) + "1900", l.item, l.amount, l.revenue, l.location});
    const qdb::RecordSet exam = db.query("SELECT QelExamID, RateA FROM BUILD_FILE..tbCoQelExam WHERE QelExamID = 'SPIRO'");
    if (!exam.isEmpty())
        saveDemoRequest(db, demoStay(db, id),
                        {{QStringLiteral("PA"),
                          exam.text(0, 0),
                          1,
                          qdb::Money::fromValue(exam.value(0, 1)).value_or(qdb::Money()),
                          false,
                          {}}},
                        QStringLiteral("1002"), at.addSecs(600));
    db.exec("INSERT INTO BILLING..tbParsCDFTransaction(HospNum, TransDate, Amount, Remarks) VALUES(?, ?, 5000, 'CDF')",
            {hosp, qdt::storage(at)});
    db.exec("INSERT INTO BILLING..tbParsCDFUtilized(HospNum, TransDate, RefNum, Amount) VALUES(?, ?, 'CP1900', 1200)",
            {hosp, qdt::storage(at)});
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
