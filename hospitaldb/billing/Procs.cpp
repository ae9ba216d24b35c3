#include "hospitaldb/HospitalDb.h"
#include "platform/db/DateText.h"
#include "platform/db/DbError.h"

namespace hdb {

void registerCdfProcedures(); // CdfProcs.cpp
void registerLedgerProcedures(); // LedgerProcs.cpp
void registerAssessmentListProcedures(); // AssessmentListProcs.cpp
void registerCashPostingProcedures(); // CashPostingProcs.cpp
namespace {

// The posted mark of the receipt's assessed line of the item.
void clearPostedMark(qdb::Database& db, const QString& orNumber, const QString& itemID)
{
    db.exec("UPDATE BILLING..tbCashAssessment SET Posted = NULL WHERE Ornumber = ? AND ItemID = ?", {orNumber, itemID});
}

} // namespace

void registerBillingProcedures()
{
    registerCdfProcedures();
    registerLedgerProcedures();
    registerAssessmentListProcedures();
    registerCashPostingProcedures();
    // The charges of the item already on the admission's bill under the revenue code: the sum of its
    // lines (a reversed charge sums to 0) and the date of the latest, "MM/dd/yyyy hh:mm:ss AM". No
    // row when the bill has no such line.
    qdb::ProcedureRegistry::add(
        "Reports..sp_Check_CurrentCharges", {{"IdNum", "RevenueID", "ItemID"}, {}, {"Amount", "DateCharge"}},
        [](qdb::Database& db, const QStringList& a) {
            const qdb::RecordSet rs = db.query("SELECT sum(Amount), max(TransDate), count(*) FROM BILLING..tbBillTransaction "
                                               "WHERE IdNum = ? AND RevenueID = ? AND ItemID = ?",
                                               {arg(a, 0).trimmed(), arg(a, 1).trimmed(), arg(a, 2).trimmed()});
            std::vector<QVariantList> rows;
            if (rs.value(0, 2).toLongLong() > 0)
                rows.push_back({rs.value(0, 0), qdt::saveStamp(qdt::parse(rs.text(0, 1)))});
            return qdb::RecordSet(QStringList{"Amount", "DateCharge"}, std::move(rows));
        });

    // The cash side of a cancelled request: the reversal is recorded under the reference (a cashier's
    // receipt "OR..." or a charge slip), and a receipt's assessed line of the item loses its posted
    // mark, so that billing sees the charge as no longer served.
    qdb::ProcedureRegistry::add(
        "BILLING..spGlobal_CashUpdate", {{"RefNum", "RevenueID", "ItemID", "Remarks"}, {}, {}},
        [](qdb::Database& db, const QStringList& a) {
            const QString ref = arg(a, 0).trimmed();
            if (ref.isEmpty())
                throw qdb::DbError(QStringLiteral("spGlobal_CashUpdate"), QStringLiteral("the reference is empty"));
            db.exec("INSERT INTO BILLING..tbCashReversal(RefNum, RevenueID, ItemID, Remarks, TransDate) VALUES(?, ?, ?, ?, ?)",
                    {ref, arg(a, 1).trimmed(), arg(a, 2).trimmed(), arg(a, 3), qdt::storage(db.now())});
            if (ref.left(2).compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0)
                clearPostedMark(db, ref, arg(a, 2).trimmed());
            return qdb::RecordSet();
        });
}

} // namespace hdb
