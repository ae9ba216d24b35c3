#include "hospitaldb/requests/Requests.h"

#include "platform/db/Database.h"
#include "platform/db/DateText.h"

// What request pricing reads from the database: the mark-up choices, the company prices of stock
// items, and the charges of an item already made to a patient today.
namespace hdb {

using qdb::ProcedureRegistry;

void createPricingTables(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbcoMarkup(
    MarkupID    TEXT PRIMARY KEY COLLATE NOCASE,
    Percentage  REAL NOT NULL,
    Description TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS INVENTORY..tbInvCompanyPrice(
    ItemID       TEXT NOT NULL COLLATE NOCASE,
    LocationID   TEXT NOT NULL COLLATE NOCASE,
    CompanyPrice REAL NOT NULL,
    PRIMARY KEY(ItemID, LocationID));
CREATE INDEX IF NOT EXISTS ix_tbPulmoMaster_HospItem ON CLINICAL_AREA..tbPulmoMaster(HospNum, ItemID, transdate);
)");
}

void demoPricing(qdb::Database& db)
{
    db.execScript(R"(
INSERT INTO BUILD_FILE..tbcoMarkup(MarkupID, Percentage, Description) VALUES
    ('M10', 10, 'TEN PERCENT'), ('M20', 20, 'TWENTY PERCENT'), ('M30', 30, 'THIRTY PERCENT')
    ON CONFLICT(MarkupID) DO NOTHING;
INSERT INTO INVENTORY..tbInvCompanyPrice(ItemID, LocationID, CompanyPrice)
    SELECT i.ItemID, i.LocationID, round(m.SellingPriceIn * 0.9, 2)
    FROM INVENTORY..tbInvent i JOIN INVENTORY..tbInvMaster m ON m.ItemID = i.ItemID
    WHERE i.ItemID IN (SELECT ItemID FROM INVENTORY..tbInvMaster ORDER BY ItemID LIMIT 4)
    ON CONFLICT(ItemID, LocationID) DO NOTHING;
)");
}

void registerPricingProcedures()
{
    // (hospital number, item code) -> Remarks: one row per charge of the item to that hospital number
    // today (by the server's clock), not revoked, newest first, each worded for the user.
    ProcedureRegistry::add("CLINICAL_AREA..sp_Pulmo_SearchDailyCharges", {{"HospNum", "ItemID"}, {}, {"Remarks"}},
                           [](qdb::Database& db, const QStringList& a) {
                               const QString today = qdt::storage(db.now().date());
                               const qdb::RecordSet rs = db.query(
                                   "SELECT RequestNum, RefNum, transdate FROM CLINICAL_AREA..tbPulmoMaster "
                                   "WHERE HospNum = ? AND ItemID = ? AND RequestStatus <> 'R' "
                                   "AND transdate >= ? AND transdate < ? ORDER BY transdate DESC",
                                   {arg(a, 0).trimmed(), arg(a, 1).trimmed(), today, qdt::storage(db.now().date().addDays(1))});
                               std::vector<QVariantList> rows;
                               for (int r = 0; r < rs.rowCount(); ++r)
                                   rows.push_back({QStringLiteral("Already charged today at %1, charge slip %2 (request %3).")
                                                       .arg(rs.text(r, 2).mid(11, 5), rs.text(r, 1), rs.text(r, 0))});
                               return qdb::RecordSet(QStringList{"Remarks"}, std::move(rows));
                           });
    // (item code, location) -> CompanyPrice, when the item has a company price there.
    ProcedureRegistry::add("INVENTORY..sp_Get_CompanyPrice", {{"ItemID", "LocationID"}, {}, {"CompanyPrice"}},
                           [](qdb::Database& db, const QStringList& a) {
                               return db.query("SELECT CompanyPrice FROM INVENTORY..tbInvCompanyPrice "
                                               "WHERE ItemID = ? AND LocationID = ?",
                                               {arg(a, 0).trimmed(), arg(a, 1).trimmed()});
                           });
}

} // namespace hdb
