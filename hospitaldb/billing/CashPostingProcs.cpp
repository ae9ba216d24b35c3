#include "hospitaldb/HospitalDb.h"
#include "platform/db/DateText.h"
#include "platform/db/DbError.h"

// The cash request posting: the walk-ins the cash patient listing finds, the paid lines of an
// assessment waiting to be posted, the posted mark of an assessment line, and the radiology rows a
// posting writes (the nursing-station update and the doctor's fee charge).
namespace hdb {

namespace {

using qdb::Database;
using qdb::DbError;
using qdb::ProcedureRegistry;
using qdb::RecordSet;

// A walk-in's civil status as the posting window's option buttons read it ("0" .. "5").
RecordSet cashPatients(Database& db, const QStringList& a)
{
    const QString text = arg(a, 0).trimmed();
    return db.query(
        "SELECT HospNum, HospNum AS IdNum, LastName, FirstName, MiddleName, coalesce(HouseStreet, '') AS HouseStreet, "
        "coalesce(Barangay, '') AS Barangay, coalesce(Town, '') AS Town, coalesce(BirthDate, '') AS BirthDate, "
        "coalesce(Age, '') AS Age, coalesce(CivilStatus, '') AS CivilStatus, coalesce(Sex, '') AS Sex "
        "FROM PATIENT_DATA..tbCashPatient WHERE LastName LIKE ? ORDER BY LastName, FirstName, HospNum",
        {text + "%"});
}

// The department whose lines the cash posting lists: an assessment may also hold doctor's fees
// ("MD") and other departments' items, which are posted by their own departments, never here.
const char* const kDepartment = "PA";

// The lines under a Cash Link key: the paid lines of the department not yet posted under that OR
// number, or the department's lines of the assessment of that number.
RecordSet outExams(Database& db, const QStringList& a)
{
    const QString key = arg(a, 0).trimmed();
    return db.query("SELECT a.ItemID AS Code, coalesce(e.QelExam, a.ItemID) AS Description, "
                    "CASE WHEN a.Quantity <> 0 THEN round(a.Amount / a.Quantity, 2) ELSE a.Amount END AS Price, "
                    "a.Quantity AS Quantity, a.Amount AS Amount "
                    "FROM BILLING..tbCashAssessment a LEFT JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = a.ItemID "
                    "WHERE a.RevenueID = ? AND ((a.Ornumber = ? AND coalesce(a.Posted, '') = '') "
                    "OR (a.RefNum = ? AND coalesce(a.Ornumber, '') = '')) "
                    "ORDER BY a.RefNum, a.LineID",
                    {QString::fromLatin1(kDepartment), key, key});
}

} // namespace

void createRadiologyPostingRows(Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS RADIOLOGY..tbRadioNurseUpdate(
    UpdateID    INTEGER PRIMARY KEY,
    HospNum     TEXT NOT NULL COLLATE NOCASE,
    IdNum       TEXT NOT NULL COLLATE NOCASE,
    ItemID      TEXT NOT NULL DEFAULT '',
    RevenueID   TEXT NOT NULL DEFAULT '',
    UpdateDate  TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS ix_tbRadioNurseUpdate_IdNum ON RADIOLOGY..tbRadioNurseUpdate(IdNum);
CREATE TABLE IF NOT EXISTS RADIOLOGY..tbRadioDoctorCharge(
    ChargeID    INTEGER PRIMARY KEY,
    PatientType TEXT NOT NULL DEFAULT 'O',
    RefNum      TEXT NOT NULL COLLATE NOCASE,
    IdNum       TEXT NOT NULL COLLATE NOCASE,
    ItemID      TEXT NOT NULL DEFAULT '',
    Amount      REAL NOT NULL DEFAULT 0,
    UserID      TEXT NOT NULL DEFAULT '',
    TransDate   TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS ix_tbRadioDoctorCharge_Ref ON RADIOLOGY..tbRadioDoctorCharge(RefNum);
)");
}

// A billed admission whose account billing has closed (no late charges): the receivable search refuses it.
void demoClosedAccount(Database& db)
{
    db.exec("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 0 WHERE IdNum = (SELECT IdNum FROM PATIENT_DATA..tbPatient "
            "WHERE BillingDate IS NOT NULL ORDER BY IdNum LIMIT 1)");
}

void registerCashPostingProcedures()
{
    // A patient's age from the birth date: completed years on the server's day; no row for a text
    // that is no date.
    ProcedureRegistry::add("Laboratory..Lab_GetAge", {{"BirthDate"}, {}, {"Age"}}, [](Database& db, const QStringList& a) {
        const QDate birth = qdt::parseDate(arg(a, 0).trimmed());
        std::vector<QVariantList> rows;
        if (birth.isValid())
            rows.push_back({qdt::ageOn(birth, db.now().date())});
        return RecordSet(QStringList{"Age"}, std::move(rows));
    });
    ProcedureRegistry::add("Clinical_Area..spPulmo_CashPatient",
                           {{"SearchText"},
                            {},
                            {"HospNum", "IdNum", "LastName", "FirstName", "MiddleName", "HouseStreet", "Barangay", "Town",
                             "BirthDate", "Age", "CivilStatus", "Sex"}},
                           cashPatients);
    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_ListOutExams",
                           {{"RefNum"}, {}, {"Code", "Description", "Price", "Quantity", "Amount"}}, outExams);

    // Marks the paid line of the item under the OR number as posted, with the request number its
    // posting takes next (the caller draws it in the same transaction), and says whether it did:
    // Marked 1, or 0 when nothing waits (every such line posted already, or no paid line of the item
    // and department under the receipt at all). A posting refuses a line that marked nothing.
    ProcedureRegistry::add(
        "Clinical_Area..sp_PulmoUpdateCash", {{"CashOrNum", "ItemID", "RevenueID"}, {}, {"Marked"}},
        [](Database& db, const QStringList& a) {
            const QString orNumber = arg(a, 0).trimmed(), item = arg(a, 1).trimmed(), revenue = arg(a, 2).trimmed();
            const QVariant line = db.scalar("SELECT LineID FROM BILLING..tbCashAssessment WHERE Ornumber = ? AND ItemID = ? "
                                            "AND RevenueID = ? AND coalesce(Posted, '') = '' ORDER BY LineID LIMIT 1",
                                            {orNumber, item, revenue});
            if (!line.isNull()) {
                const QVariant next = db.scalar("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum");
                db.exec("UPDATE BILLING..tbCashAssessment SET Posted = ? WHERE LineID = ?", {next.toString(), line});
            }
            return RecordSet(QStringList{"Marked"}, {QVariantList{line.isNull() ? 0 : 1}});
        });

    // The nursing station's copy of a posted line.
    ProcedureRegistry::add(
        "RADIOLOGY..spRadio_InNurseUpdate", {{"HospNum", "IdNum", "ItemID", "RevenueID"}, {}, {}},
        [](Database& db, const QStringList& a) {
            db.exec("INSERT INTO RADIOLOGY..tbRadioNurseUpdate(HospNum, IdNum, ItemID, RevenueID, UpdateDate) "
                    "VALUES(?, ?, ?, ?, ?)",
                    {arg(a, 0).trimmed(), arg(a, 1).trimmed(), arg(a, 2).trimmed(), arg(a, 3).trimmed(), qdt::storage(db.now())});
            return RecordSet();
        });
    // A doctor's fee of a posted slip.
    ProcedureRegistry::add(
        "RADIOLOGY..spRadio_DoctorCharge", {{"PatientType", "RefNum", "IdNum", "ItemID", "Amount", "UserID"}, {}, {}},
        [](Database& db, const QStringList& a) {
            bool ok = false;
            const double amount = arg(a, 4).trimmed().isEmpty() ? 0.0 : arg(a, 4).trimmed().toDouble(&ok);
            if (!arg(a, 4).trimmed().isEmpty() && !ok)
                throw DbError(QStringLiteral("spRadio_DoctorCharge"),
                              QStringLiteral("the amount %1 is no number").arg(arg(a, 4)));
            db.exec("INSERT INTO RADIOLOGY..tbRadioDoctorCharge(PatientType, RefNum, IdNum, ItemID, Amount, UserID, TransDate) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?)",
                    {arg(a, 0).trimmed(), arg(a, 1).trimmed(), arg(a, 2).trimmed(), arg(a, 3).trimmed(), amount, arg(a, 5),
                     qdt::storage(db.now())});
            return RecordSet();
        });
}

} // namespace hdb
