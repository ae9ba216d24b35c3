#include "hospitaldb/HospitalDb.h"
#include "platform/db/DateText.h"

namespace hdb {

void registerCdfProcedures(); // CdfProcs.cpp
void registerLedgerProcedures(); // LedgerProcs.cpp
void registerAssessmentListProcedures(); // AssessmentListProcs.cpp
void registerCashPostingProcedures(); // CashPostingProcs.cpp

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
}

} // namespace hdb
