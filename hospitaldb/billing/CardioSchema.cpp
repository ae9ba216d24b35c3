/*
 * Builds the heart station's module: one schema step that creates its exam, request and bill-line
 * tables plus the billing side's receivable-info table, a demo filler, and the registration of
 * five stored procedures that read and write those tables. Requests are either listed from the
 * nurses' communication file rows addressed to "HS" or read back from the heart station's own
 * requests by their RefNum (the charge slip or the cashier's OR number). Saves go through
 * sp_hrtaddrequest and sp_addbill, which turn amounts and quantities sent as text into numbers and
 * throw DbError on bad input. A receivable save ends with sp_Pars_UpdateReceivableOtherInfo.
 */
#include "hospitaldb/Modules.h"
#include "hospitaldb/billing/BillingArgs.h"
#include "platform/db/DateText.h"
#include "platform/db/Money.h"

// The heart station (module "cardio"): its exams, the requests charged to it (from the receivable
// entry, or paid at the cashier under an OR number), its bill lines, and the billing update a
// receivable save ends with. The nurses' requests to the heart station are the stations'
// communication file rows addressed to "HS".
namespace hdb {

namespace {

using qdb::DbError;

// Creates four tables. The heart station's requests are keyed by request number, its bill lines
// are numbered by an INTEGER PRIMARY KEY, and the receivable info holds one row per admission.
void createCardio(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE CARDIO..tbHrtExam(
    ExamID    TEXT PRIMARY KEY COLLATE NOCASE,
    Exam      TEXT NOT NULL,
    RevenueID TEXT NOT NULL COLLATE NOCASE,   -- "HK", "HM", "HN", "HP"
    RateA     REAL NOT NULL DEFAULT 0);
CREATE TABLE CARDIO..tbHrtMaster(
    RequestNum      TEXT PRIMARY KEY COLLATE NOCASE,
    HospNum         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    IdNum           TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ItemID          TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Amount          REAL NOT NULL DEFAULT 0,
    DoctorID        TEXT NOT NULL DEFAULT '',
    PatientType     TEXT NOT NULL DEFAULT 'I',
    RefNum          TEXT NOT NULL DEFAULT '' COLLATE NOCASE,  -- charge slip reference, or the cashier's OR number
    UserID          TEXT NOT NULL DEFAULT '',
    NurseRequestNum TEXT NOT NULL DEFAULT '',
    Formtype        TEXT NOT NULL DEFAULT '',
    Quantity        REAL NOT NULL DEFAULT 1,
    ChargeFlag      TEXT NOT NULL DEFAULT '0',
    Remarks         TEXT NOT NULL DEFAULT '',
    ReaderFee       REAL NOT NULL DEFAULT 0,
    OtherDoctor     TEXT NOT NULL DEFAULT '',
    Reader1         TEXT NOT NULL DEFAULT '',
    Reader2         TEXT NOT NULL DEFAULT '',
    Reader3         TEXT NOT NULL DEFAULT '',
    RevenueID       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Processed       TEXT NOT NULL DEFAULT 'N',
    RequestStatus   TEXT NOT NULL DEFAULT 'X',
    TransDate       TEXT NOT NULL);
CREATE INDEX ix_tbHrtMaster_Ref ON CARDIO..tbHrtMaster(RefNum);
CREATE INDEX ix_tbHrtMaster_IdNum ON CARDIO..tbHrtMaster(IdNum);
CREATE TABLE CARDIO..tbHrtBill(
    TransID     INTEGER PRIMARY KEY,
    PatientType TEXT NOT NULL DEFAULT 'I',
    IdNum       TEXT NOT NULL COLLATE NOCASE,
    TransDate   TEXT NOT NULL,
    RefNum      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ItemID      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Amount      REAL NOT NULL DEFAULT 0,
    RevenueID   TEXT NOT NULL DEFAULT '',
    UserID      TEXT NOT NULL DEFAULT '',
    Quantity    REAL NOT NULL DEFAULT 1,
    DeptRevenue TEXT NOT NULL DEFAULT '',
    ChargeKind  TEXT NOT NULL DEFAULT '',
    DoctorID    TEXT NOT NULL DEFAULT '',
    DoctorName  TEXT NOT NULL DEFAULT '');
CREATE INDEX ix_tbHrtBill_IdNum ON CARDIO..tbHrtBill(IdNum);
CREATE TABLE BILLING..tbReceivableInfo(
    IdNum      TEXT PRIMARY KEY COLLATE NOCASE,
    OtherInfo  TEXT NOT NULL DEFAULT '0',
    UpdateDate TEXT NOT NULL);
)");
}

// Throws DbError naming `where` when the text does not parse as money after trimming.
double amountArg(const QString& where, const QString& text) { return billingargs::amount(where, text); }
// Calls with emptyIsZero left false, so an empty quantity throws rather than reading as 0.
double quantityArg(const QString& where, const QString& text) { return billingargs::quantity(where, text); }

// Each procedure gets its arguments as a string list in the order its declared parameter names
// give, and returns a RecordSet with the declared result columns, or an empty one.
void registerCardioProcedures()
{
    // The heart station's items a nurse requested for the admission and nobody charged yet.
    qdb::ProcedureRegistry::add(
        "Cardio..sp_hrtcommsearchexam", {{"IdNum"}, {}, {"ItemID", "Exam", "Quantity", "Amount", "Requestnum"}},
        [](qdb::Database& db, const QStringList& a) {
            // Only rows of the admission addressed to "HS" whose RecordStatus is null or empty
            // count as still waiting. The exam name falls back to the row's own ItemName when the
            // item is not a heart-station exam. Ordering is by text, so "HS10" sorts before "HS2".
            const qdb::RecordSet rs =
                db.query("SELECT c.ItemID, coalesce(e.Exam, c.ItemName), c.Quantity, c.Amount, c.RequestNum "
                         "FROM STATION..tbNurseCommunicationFile c LEFT JOIN CARDIO..tbHrtExam e ON e.ExamID = c.ItemID "
                         "WHERE c.IdNum = ? AND c.RevenueID = 'HS' AND coalesce(c.RecordStatus, '') = '' ORDER BY c.RequestNum",
                         {arg(a, 0).trimmed()});
            // Copies the rows into a RecordSet that carries the declared column names, including
            // "Requestnum" with that casing.
            std::vector<QVariantList> rows;
            for (int i = 0; i < rs.rowCount(); ++i)
                rows.push_back({rs.value(i, 0), rs.value(i, 1), rs.value(i, 2), rs.value(i, 3), rs.value(i, 4)});
            return qdb::RecordSet(QStringList{"ItemID", "Exam", "Quantity", "Amount", "Requestnum"}, std::move(rows));
        });
    // The heart-station lines paid under a cashier's OR number.
    qdb::ProcedureRegistry::add(
        "Cardio..sp_hrtgetcashexam", {{"OrNumber"}, {}, {"RevenueID", "ItemID", "Exam", "Quantity", "Amount"}},
        [](qdb::Database& db, const QStringList& a) {
            // Rows with RequestStatus 'R' are left out. A request saved through sp_hrtaddrequest
            // gets the column default 'X', so it is listed. A missing exam gives an empty name.
            const qdb::RecordSet rs =
                db.query("SELECT m.RevenueID, m.ItemID, coalesce(e.Exam, ''), m.Quantity, m.Amount FROM CARDIO..tbHrtMaster m "
                         "LEFT JOIN CARDIO..tbHrtExam e ON e.ExamID = m.ItemID WHERE m.RefNum = ? AND m.RequestStatus <> 'R' "
                         "ORDER BY m.RequestNum",
                         {arg(a, 0).trimmed()});
            std::vector<QVariantList> rows;
            for (int i = 0; i < rs.rowCount(); ++i)
                rows.push_back({rs.value(i, 0), rs.value(i, 1), rs.value(i, 2), rs.value(i, 3), rs.value(i, 4)});
            return qdb::RecordSet(QStringList{"RevenueID", "ItemID", "Exam", "Quantity", "Amount"}, std::move(rows));
        });
    // One heart-station request (21 values), charged ("X") with the server time of its save.
    qdb::ProcedureRegistry::add(
        "Cardio..sp_hrtaddrequest",
        {{"HospNum",   "IdNum",       "RequestNum",      "ItemID",   "Amount",   "DoctorID",   "PatientType",
          "RefNum",    "UserID",      "NurseRequestNum", "Formtype", "Quantity", "ChargeFlag", "Remarks",
          "ReaderFee", "OtherDoctor", "Reader1",         "Reader2",  "Reader3",  "RevenueID",  "Processed"},
         {},
         {}},
        [](qdb::Database& db, const QStringList& a) {
            // Named in every error this procedure throws.
            const QString where = QStringLiteral("sp_hrtaddrequest");
            // An empty request number is refused here. A duplicate one fails at the table's
            // primary key instead.
            if (arg(a, 2).trimmed().isEmpty())
                throw DbError(where, QStringLiteral("the request number is empty"));
            // Key fields are trimmed, while the other text fields are stored as sent. The amount
            // must parse as money and the quantity as a number. An empty reader fee stores 0.0,
            // but any other reader fee must parse as money. RequestStatus is not set, so it takes
            // 'X', and TransDate is the server time of the save.
            db.exec("INSERT INTO CARDIO..tbHrtMaster(HospNum, IdNum, RequestNum, ItemID, Amount, DoctorID, PatientType, RefNum, "
                    "UserID, NurseRequestNum, Formtype, Quantity, ChargeFlag, Remarks, ReaderFee, OtherDoctor, Reader1, Reader2, "
                    "Reader3, RevenueID, Processed, TransDate) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?)",
                    {arg(a, 0).trimmed(),
                     arg(a, 1).trimmed(),
                     arg(a, 2).trimmed(),
                     arg(a, 3).trimmed(),
                     amountArg(where, arg(a, 4)),
                     arg(a, 5),
                     arg(a, 6),
                     arg(a, 7).trimmed(),
                     arg(a, 8),
                     arg(a, 9),
                     arg(a, 10),
                     quantityArg(where, arg(a, 11)),
                     arg(a, 12),
                     arg(a, 13),
                     arg(a, 14).trimmed().isEmpty() ? 0.0 : amountArg(where, arg(a, 14)),
                     arg(a, 15),
                     arg(a, 16),
                     arg(a, 17),
                     arg(a, 18),
                     arg(a, 19).trimmed(),
                     arg(a, 20),
                     qdt::storage(db.now())});
            // Returns an empty RecordSet.
            return qdb::RecordSet();
        });
    // One heart-station bill line (13 values), dated as sent.
    qdb::ProcedureRegistry::add(
        "Cardio..sp_addbill",
        {{"PatientType", "IdNum", "TransDate", "RefNum", "ItemID", "Amount", "RevenueID", "UserID", "Quantity", "DeptRevenue",
          "ChargeKind", "DoctorID", "DoctorName"},
         {},
         {}},
        [](qdb::Database& db, const QStringList& a) {
            // Named in every error this procedure throws.
            const QString where = QStringLiteral("sp_addbill");
            // The date sent is parsed, and if valid it is stored in the storage format rather than
            // as the sent text. Unparsable text stops the save before anything is inserted.
            const QDateTime when = qdt::parse(arg(a, 2).trimmed());
            if (!when.isValid())
                throw DbError(where, QStringLiteral("the date \"%1\" is no date").arg(arg(a, 2)));
            // Unlike requests, the quantity here must parse, so an empty quantity throws.
            db.exec("INSERT INTO CARDIO..tbHrtBill(PatientType, IdNum, TransDate, RefNum, ItemID, Amount, RevenueID, UserID, "
                    "Quantity, DeptRevenue, ChargeKind, DoctorID, DoctorName) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {arg(a, 0), arg(a, 1).trimmed(), qdt::storage(when), arg(a, 3).trimmed(), arg(a, 4).trimmed(),
                     amountArg(where, arg(a, 5)), arg(a, 6), arg(a, 7), quantityArg(where, arg(a, 8)), arg(a, 9), arg(a, 10),
                     arg(a, 11), arg(a, 12)});
            // Returns an empty RecordSet.
            return qdb::RecordSet();
        });
    // The patient's receivable was updated: the flag and the server time of the update.
    qdb::ProcedureRegistry::add(
        "Billing..sp_Pars_UpdateReceivableOtherInfo", {{"IdNum", "OtherInfo"}, {}, {}},
        [](qdb::Database& db, const QStringList& a) {
            // Upserts one row per admission. For example, a first call with ("A1", "1") inserts
            // the row, and a later call with ("A1", "0") overwrites both OtherInfo and UpdateDate
            // on that same row.
            db.exec("INSERT INTO BILLING..tbReceivableInfo(IdNum, OtherInfo, UpdateDate) VALUES(?, ?, ?) "
                    "ON CONFLICT(IdNum) DO UPDATE SET OtherInfo = excluded.OtherInfo, UpdateDate = excluded.UpdateDate",
                    {arg(a, 0).trimmed(), arg(a, 1).trimmed(), qdt::storage(db.now())});
            // Returns an empty RecordSet.
            return qdb::RecordSet();
        });
}

// The heart station's exams and revenue codes, nurse requests for one admission, and one receipt paid
// at the cashier.
void demoCardio(qdb::Database& db)
{
    // Pairs a revenue code with its display name.
    struct Rev {
        const char *id, *name;
    };
    // DO NOTHING keeps any revenue code already present, together with its name, as it is.
    for (const Rev& r : {Rev{"HK", "ECG"}, Rev{"HM", "2D ECHO"}, Rev{"HN", "HOLTER MONITORING"}, Rev{"HP", "STRESS TEST"}})
        db.exec("INSERT INTO BUILD_FILE..tbCoRevenueCode(RevenueID, Revenue, PAActive, WithItems) VALUES(?, ?, 'Y', 'Y') "
                "ON CONFLICT(RevenueID) DO NOTHING",
                {r.id, r.name});
    // Each exam row holds the ID, name, revenue code and rate, so e[2] is the revenue and e[3] the
    // rate below.
    const QList<QVariantList> exams = {{"HK01", "ECG 12 LEADS", "HK", 450.0},
                                       {"HM01", "2D ECHO WITH DOPPLER", "HM", 2800.0},
                                       {"HN01", "24-HOUR HOLTER", "HN", 3500.0},
                                       {"HP01", "TREADMILL STRESS TEST", "HP", 2500.0}};
    // Inserts the four exams into the heart station's exam table.
    for (const QVariantList& e : exams)
        db.exec("INSERT INTO CARDIO..tbHrtExam(ExamID, Exam, RevenueID, RateA) VALUES(?, ?, ?, ?)", e);
    // Picks two admissions that are neither discharged nor billed. With fewer than two, the demo
    // stops after the exams.
    const qdb::RecordSet adm = db.query("SELECT p.IdNum, p.HospNum FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NULL "
                                        "AND p.BillingDate IS NULL ORDER BY p.IdNum LIMIT 2");
    if (adm.rowCount() < 2)
        return;
    // Server time used to date the demo rows an hour and two hours back.
    const QDateTime now = db.now();
    int n = 0;
    // Adds requests "HS1" (ECG) and "HS2" (holter) for the first admission, dated an hour back.
    // RecordStatus is left unset, so sp_hrtcommsearchexam lists both.
    for (const QVariantList& e : {exams[0], exams[2]})
        db.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, ItemID, "
                "ItemName, Quantity, Amount, RequestDate, RequestingNurse, RefNurseReq) "
                "VALUES(?, ?, ?, 'I', 'HS', ?, ?, 1, ?, ?, 'NURSE ABAD', 'HSR1')",
                {QStringLiteral("HS%1").arg(++n), adm.text(0, 0), adm.text(0, 1), e[0], e[1], e[3],
                 qdt::storage(now.addSecs(-3600))});
    // Restarts the counter so the paid requests are numbered "H1" and "H2".
    n = 0;
    // Adds the ECG and the 2D echo for the second admission under OR600001, dated two hours back.
    // RequestStatus defaults to 'X', so sp_hrtgetcashexam("OR600001") returns both lines.
    for (const QVariantList& e : {exams[0], exams[1]})
        db.exec(
            "INSERT INTO CARDIO..tbHrtMaster(RequestNum, HospNum, IdNum, ItemID, Amount, PatientType, RefNum, UserID, "
            "Quantity, RevenueID, TransDate) VALUES(?, ?, ?, ?, ?, 'I', 'OR600001', '1002', 1, ?, ?)",
            {QStringLiteral("H%1").arg(++n), adm.text(1, 1), adm.text(1, 0), e[0], e[3], e[2], qdt::storage(now.addSecs(-7200))});
}

} // namespace

// Describes the module: its name, a single schema step, the demo filler, and the procedure
// registration.
Module cardioModule()
{
    Module m;
    m.name = "cardio";
    m.steps = {createCardio};
    m.demo = demoCardio;
    m.registerProcedures = registerCardioProcedures;
    return m;
}

} // namespace hdb
