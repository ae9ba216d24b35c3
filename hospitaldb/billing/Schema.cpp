#include "hospitaldb/Modules.h"
#include "hospitaldb/requests/Requests.h"
#include "platform/db/DateText.h"

// The patients' bills (module "billing"): the bill lines the department posts to an admission or
// registration, and the check of the charges already on the bill.
namespace hdb {

namespace {

// One bill line per posting (sp_pulmoaddbill); a negative amount reverses a line.
void createBillTransaction(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS BILLING..tbBillTransaction(
    TransID     INTEGER PRIMARY KEY,
    PatientType TEXT NOT NULL DEFAULT 'I',
    IdNum       TEXT NOT NULL COLLATE NOCASE,
    TransDate   TEXT NOT NULL,                -- server time of the posting
    RefNum      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ItemID      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Amount      REAL NOT NULL DEFAULT 0,
    RevenueID   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    UserID      TEXT NOT NULL DEFAULT '',
    Quantity    REAL NOT NULL DEFAULT 1,
    DeptRevenue TEXT NOT NULL DEFAULT '',
    ChargeKind  TEXT NOT NULL DEFAULT '',
    RoomID      TEXT NOT NULL DEFAULT '',
    MarkupPct   REAL,
    DoctorID    TEXT NOT NULL DEFAULT '',
    DoctorName  TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS ix_tbBillTransaction_Item ON BILLING..tbBillTransaction(IdNum, RevenueID, ItemID);
CREATE INDEX IF NOT EXISTS ix_tbBillTransaction_Ref ON BILLING..tbBillTransaction(RefNum);
)");
}

// The cash updates of cancelled requests (spGlobal_CashUpdate): one row per cancelled charge, with
// the reference (the cashier's receipt or the charge slip), the department and the item.
void createCashReversal(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS BILLING..tbCashReversal(
    ReversalID INTEGER PRIMARY KEY,
    RefNum     TEXT NOT NULL COLLATE NOCASE,
    RevenueID  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ItemID     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Remarks    TEXT NOT NULL DEFAULT '',
    TransDate  TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS ix_tbCashReversal_Ref ON BILLING..tbCashReversal(RefNum, ItemID);
)");
}

// A charge already posted today to the first admitted patient, for the first exam of the department:
// saved through request entry two hours ago.
void demoBills(qdb::Database& db)
{
    const qdb::RecordSet pat = db.query("SELECT IdNum FROM PATIENT_DATA..tbPatient "
                                        "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum LIMIT 1");
    const qdb::RecordSet exam = db.query("SELECT QelExamID, RateA FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' "
                                         "ORDER BY QelExamID LIMIT 1");
    if (pat.isEmpty() || exam.isEmpty())
        return;
    const DemoLine line{
        QStringLiteral("PA"), exam.text(0, 0), 1, qdb::Money::fromValue(exam.value(0, 1)).value_or(qdb::Money()), false, {}};
    saveDemoRequest(db, demoStay(db, pat.text(0, 0)), {line}, QStringLiteral("1002"), db.now().addSecs(-7200));
}

} // namespace

void registerBillingProcedures(); // Procs.cpp
void addBillHospitalNumber(qdb::Database& db); // BillLines.cpp
void addCdfTables(qdb::Database& db); // CdfProcs.cpp
void demoCdf(qdb::Database& db);
void createPulmoLedger(qdb::Database& db); // LedgerProcs.cpp
void createRadiologyPostingRows(qdb::Database& db); // CashPostingProcs.cpp
void demoClosedAccount(qdb::Database& db);

// The reports of a period read the postings by their date.
void indexBillsByDate(qdb::Database& db)
{
    db.exec("CREATE INDEX ix_tbBillTransaction_TransDate ON BILLING..tbBillTransaction(TransDate)");
}

Module billingModule()
{
    Module m;
    m.name = "billing";
    m.steps = {createBillTransaction, addBillHospitalNumber, createCashReversal, addCdfTables, createPulmoLedger,
               createRadiologyPostingRows, indexBillsByDate};
    m.demo = [](qdb::Database& db) {
        demoBills(db);
        demoRequestHistory(db);
        demoCdf(db);
        demoClosedAccount(db);
    };
    m.registerProcedures = registerBillingProcedures;
    return m;
}

} // namespace hdb
