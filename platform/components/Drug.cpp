/*
 * Reads drugs and generics from the inventory tables and posts stock movements to the stock card.
 * InitConnect keeps the connection and probes the four inventory tables it needs. clsDrugItem and
 * clsDrugGeneric reach the database through their owner's db() and fill their own fields, which
 * stay empty after a failed lookup. The double overload of AppendStockCard turns the amount into
 * Money and passes it on to the Money overload, which changes the location's on-hand count and
 * writes the stock card row in one transaction.
 */
#include "platform/components/Drug.h"
#include "platform/components/PickList.h"

#include "platform/db/Database.h"
#include "platform/db/DateText.h"

#include <cmath>
#include <optional>

bool clsDrug::InitConnect(qdb::Database* connection)
{
    // The connection is kept even when the probe fails; the probe's result is what InitConnect
    // returns.
    m_connection = connection;
    m_connected = qcomp::probeConnection(connection, QStringLiteral("drug component"),
                                         {QStringLiteral("SELECT ItemID FROM INVENTORY..tbInvMaster LIMIT 1"),
                                          QStringLiteral("SELECT ItemID FROM INVENTORY..tbInvent LIMIT 1"),
                                          QStringLiteral("SELECT GenericID FROM INVENTORY..tbInvGeneric LIMIT 1"),
                                          QStringLiteral("SELECT StockCardID FROM INVENTORY..tbInvStockCard LIMIT 1")});
    return m_connected;
}

qdb::Database& clsDrug::db() const { return qcomp::componentDb(m_connection, QStringLiteral("drug component")); }

void clsDrugItem::clear()
{
    m_inactive = false;
    m_code.clear();
    m_name.clear();
    m_invent = clsDrugInvent();
}

bool clsDrugItem::SearchDrug(const QString& code, const QString& location)
{
    // Clearing first means a failed search never leaves an earlier item's code, name or prices
    // behind.
    clear();
    const QString c = code.trimmed();
    const QString loc = location.trimmed();
    // An empty code answers False without a query.
    if (c.isEmpty())
        return false;
    qdb::Database& d = m_owner->db();
    // With a location, the join keeps only items stocked there, so an item on file but not kept at
    // that location answers False.
    const qdb::RecordSet rs =
        loc.isEmpty() ? d.query(QStringLiteral("SELECT ItemID, ItemName, Inactive, SellingPriceIn, SellingPriceOut"
                                               " FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                                {c})
                      : d.query(QStringLiteral("SELECT M.ItemID, M.ItemName, M.Inactive, M.SellingPriceIn, M.SellingPriceOut"
                                               " FROM INVENTORY..tbInvMaster M"
                                               " JOIN INVENTORY..tbInvent S ON S.ItemID = M.ItemID AND S.LocationID = ?"
                                               " WHERE M.ItemID = ?"),
                                {loc, c});
    if (rs.isEmpty())
        return false;
    m_code = rs.text("ItemID");
    m_name = rs.text("ItemName");
    m_inactive = rs.boolean("Inactive");
    m_invent.m_in = rs.number("SellingPriceIn");
    m_invent.m_out = rs.number("SellingPriceOut");
    return true;
}

bool clsDrugGeneric::Search(const QString& code, const QString& location)
{
    m_code.clear();
    m_name.clear();
    m_class.clear();
    const QString c = code.trimmed();
    const QString loc = location.trimmed();
    if (c.isEmpty())
        return false;
    qdb::Database& d = m_owner->db();
    // With a location, a generic is found only when at least one of its items is stocked there;
    // EXISTS keeps it one row however many items qualify.
    const qdb::RecordSet rs =
        loc.isEmpty()
            ? d.query(QStringLiteral("SELECT GenericID, GenericName, ClassificationName FROM INVENTORY..tbInvGeneric"
                                     " WHERE GenericID = ?"),
                      {c})
            : d.query(QStringLiteral("SELECT G.GenericID, G.GenericName, G.ClassificationName FROM INVENTORY..tbInvGeneric G"
                                     " WHERE G.GenericID = ? AND EXISTS (SELECT 1 FROM INVENTORY..tbInvMaster M"
                                     " JOIN INVENTORY..tbInvent S ON S.ItemID = M.ItemID AND S.LocationID = ?"
                                     " WHERE M.GenericID = G.GenericID)"),
                      {c, loc});
    if (rs.isEmpty())
        return false;
    m_code = rs.text("GenericID");
    m_name = rs.text("GenericName");
    m_class = rs.text("ClassificationName");
    return true;
}

bool clsDrugItem::AppendStockCard(const QString& hospNum, const QString& idNum, const QString& itemId, const QString& statedDate,
                                  const QString& refNum, double quantity, int quantityIn, double amount, const QString& userId,
                                  const QString& dosage, const QString& remarks, const QString& locationId,
                                  const QString& requestNum, const QString& roomId, int unitCost, const QString& revenueId,
                                  const QString& inventoryCode, const QString& orNum, const QVariant& lotNo,
                                  const QVariant& expiryDate, const QVariant& batch, const QString& transType)
{
    // fromDouble gives no value when the amount cannot be held as Money; either failure throws
    // before any database work.
    const std::optional<qdb::Money> money = qdb::Money::fromDouble(amount);
    if (!std::isfinite(amount) || !money)
        throw qdb::DbError(QStringLiteral("stock card"),
                           QStringLiteral("the quantity and amount of item %1 must be numbers").arg(itemId.trimmed()));
    return AppendStockCard(hospNum, idNum, itemId, statedDate, refNum, quantity, quantityIn, *money, userId, dosage, remarks,
                           locationId, requestNum, roomId, unitCost, revenueId, inventoryCode, orNum, lotNo, expiryDate, batch,
                           transType);
}

bool clsDrugItem::AppendStockCard(const QString& hospNum, const QString& idNum, const QString& itemId, const QString& statedDate,
                                  const QString& refNum, double quantity, int quantityIn, qdb::Money amount,
                                  const QString& userId, const QString& dosage, const QString& remarks, const QString& locationId,
                                  const QString& requestNum, const QString& roomId, int unitCost, const QString& revenueId,
                                  const QString& inventoryCode, const QString& orNum, const QVariant& lotNo,
                                  const QVariant& expiryDate, const QVariant& batch, const QString& transType)
{
    const QString where = QStringLiteral("stock card");
    const QString item = itemId.trimmed();
    const QString loc = locationId.trimmed();
    // Trimming and upper-casing lets " o" count as "O"; any other type throws before the database
    // is touched.
    const QString type = transType.trimmed().toUpper();
    if (!std::isfinite(quantity))
        throw qdb::DbError(where, QStringLiteral("the quantity and amount of item %1 must be numbers").arg(item));
    if (type != QLatin1String("O") && type != QLatin1String("I"))
        throw qdb::DbError(where, QStringLiteral("unknown movement type \"%1\"").arg(transType));

    qdb::Database& d = m_owner->db();
    // Its own transaction when alone; inside the caller's, a failing statement fails the caller's
    // transaction (which then cannot commit), so no savepoint of its own is needed there.
    std::optional<qdb::Transaction> tx;
    // Only when no transaction is open does this call start its own, and only then does it commit
    // at the end.
    if (!d.inTransaction())
        tx.emplace(d);
    // A stock item, or an item of the department's other revenues (equipment, oxygen), which the
    // request save posts to the stock card too.
    if (d.query(QStringLiteral("SELECT 1 FROM INVENTORY..tbInvMaster WHERE ItemID = ?1 "
                               "UNION ALL SELECT 1 FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = ?1"),
                {item})
            .isEmpty())
        throw qdb::DbError(where, QStringLiteral("item %1 is not on file").arg(item.isEmpty() ? QStringLiteral("(none)") : item));

    // The location's stock, when the item is kept there.
    QVariant balance;
    // "O" takes stock out: a quantity of 5 lowers OnHand by 5, while "I" raises it by 5.
    const double change = type == QLatin1String("O") ? -quantity : quantity;
    // The update touches a row only where the item is kept at the location; otherwise, as for
    // other-revenue items, balance stays null and the stock card row stores no balance.
    if (d.exec(QStringLiteral("UPDATE INVENTORY..tbInvent SET OnHand = OnHand + ? WHERE ItemID = ? AND LocationID = ?"),
               {change, item, loc}) > 0)
        balance =
            d.scalar(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvent WHERE ItemID = ? AND LocationID = ?"), {item, loc});

    // Null or invalid values are stored as NULL, any other value as its text.
    auto nullable = [](const QVariant& v) { return (v.isNull() || !v.isValid()) ? QVariant() : QVariant(v.toString()); };
    // TransDate is the database's time, while StatedDate is stored as the caller gave it. A
    // failing insert throws before the commit below is reached.
    d.exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard(TransDate, StatedDate, HospNum, IdNum, ItemID, RefNum,"
                          " Quantity, QuantityIn, Amount, UserID, Dosage, Remarks, LocationID, RequestNum, RoomID, UnitCost,"
                          " RevenueID, InventoryCode, OrNum, LotNo, ExpiryDate, Batch, TransType, BalanceAfter)"
                          " VALUES(?,?,?,?,?,?, ?,?,?,?,?,?,?,?,?,?, ?,?,?,?,?,?,?,?)"),
           {qdt::storage(d.now()),
            statedDate,
            hospNum.trimmed(),
            idNum.trimmed(),
            item,
            refNum.trimmed(),
            quantity,
            quantityIn,
            amount.plain(),
            userId,
            dosage,
            remarks,
            loc,
            requestNum,
            roomId,
            unitCost,
            revenueId.trimmed(),
            inventoryCode.trimmed(),
            orNum,
            nullable(lotNo),
            nullable(expiryDate),
            nullable(batch),
            type,
            balance});
    // Inside the caller's transaction nothing is committed here; the caller's own commit keeps the
    // stock change and the row together.
    if (tx)
        tx->commit();
    // Every failure throws, so a call that returns always returns True.
    return true;
}
