/*
 * Builds and shows the drug list's pick list. Connecting probes the three stock tables, and every
 * ShowList form ends in the three-value one. That form settles the caption, an optional
 * stock-location heading and the fixed item conditions. It then hands the pick-list window a query
 * function of the search text, which builds one parameterised SELECT of items (in generic mode
 * joined by UNION ALL with generic-name rows) and sorts it. The chosen row's key is returned, or
 * an empty string when the window closes without a choice.
 */
#include "platform/components/DrugList.h"
#include "platform/components/PickList.h"

#include "platform/db/Database.h"
#include "platform/ui/Windows.h"

bool clsDrugList::InitConnection(qdb::Database* connection)
{
    m_connection = connection;
    // The connection is kept even when the probe fails; m_connected only records the probe's
    // result, and db() still hands out the kept connection.
    m_connected = qcomp::probeConnection(connection, QStringLiteral("drug list"),
                                         {QStringLiteral("SELECT ItemID FROM INVENTORY..tbInvMaster LIMIT 1"),
                                          QStringLiteral("SELECT ItemID FROM INVENTORY..tbInvent LIMIT 1"),
                                          QStringLiteral("SELECT GenericID FROM INVENTORY..tbInvGeneric LIMIT 1")});
    return m_connected;
}

qdb::Database& clsDrugList::db() const { return qcomp::componentDb(m_connection, QStringLiteral("drug list")); }

QString clsDrugList::ShowList(const qcomp::KeyText& search, bool flag) { return ShowList(search, flag, QString()); }

// The location form always passes flag true, so a list for a location shows active items only.
QString clsDrugList::ShowList(const qcomp::KeyText& search, const QString& location) { return ShowList(search, true, location); }

QString clsDrugList::ShowList(const qcomp::KeyText& search, bool flag, const QString& location)
{
    const QString loc = location.trimmed();
    const bool activeOnly = flag;
    const bool medicinesOnly = m_drugsOnly;
    const bool generic = m_generic;
    qdb::Database& d = db();

    QString caption = m_title.trimmed();
    if (caption.isEmpty())
        caption = medicinesOnly ? QStringLiteral("List of Medicines") : QStringLiteral("List of Medicines and Supplies");
    QString hospital;
    if (!loc.isEmpty()) {
        const qdb::RecordSet l =
            d.query(QStringLiteral("SELECT Location FROM INVENTORY..tbInvLocation WHERE LocationID = ?"), {loc});
        // An unknown location code does not fail the list: the heading falls back to "location "
        // plus the code.
        hospital = QStringLiteral("Stock of ") + (l.isEmpty() ? QStringLiteral("location ") + loc : l.text(0, 0));
    }

    // Conditions on an item M (no values: both are fixed texts).
    QString itemConds;
    // itemConds holds only fixed text and no placeholders, so it can be pasted into both the item
    // query and the generics' EXISTS test without changing the parameter list.
    if (activeOnly)
        itemConds += QStringLiteral(" AND M.Inactive = 0");
    if (medicinesOnly)
        itemConds += QStringLiteral(" AND M.ItemType = 'PH'");
    auto query = [=, &d](const QString& text) {
        const QString pattern = qcomp::likePrefix(text);
        qdb::Params p;
        // The item drives each query (its code and name indexes narrow it); stock is looked up per item.
        const QString stocked =
            loc.isEmpty()
                ? QString()
                : QStringLiteral(
                      " AND EXISTS (SELECT 1 FROM INVENTORY..tbInvent S WHERE S.ItemID = M.ItemID AND S.LocationID = ?)");
        // Without a location, On Hand sums the item's rows at every location (0 when it has none).
        // With a location, it is that one row's OnHand, and the stocked test has already required
        // such a row.
        const QString onHand =
            loc.isEmpty()
                ? QStringLiteral("(SELECT coalesce(sum(T.OnHand), 0) FROM INVENTORY..tbInvent T WHERE T.ItemID = M.ItemID)")
                : QStringLiteral("(SELECT T.OnHand FROM INVENTORY..tbInvent T WHERE T.ItemID = M.ItemID AND T.LocationID = ?)");

        QString items =
            QStringLiteral("SELECT M.ItemID AS Code, M.ItemName AS Description,"
                           " CASE M.ItemType WHEN 'PH' THEN 'MEDICINE' ELSE 'SUPPLY' END AS Kind, M.Unit AS Unit,"
                           " printf('%.2f', M.SellingPriceIn) AS [Price In], printf('%.2f', M.SellingPriceOut) AS [Price Out],"
                           " %1 AS [On Hand], CASE WHEN M.Inactive <> 0 THEN 'INACTIVE' ELSE '' END AS Status,"
                           " %2 AS SortName, 1 AS SortRank"
                           " FROM INVENTORY..tbInvMaster M LEFT JOIN INVENTORY..tbInvGeneric G ON G.GenericID = M.GenericID"
                           " WHERE 1 = 1")
                .arg(onHand, generic ? QStringLiteral("coalesce(G.GenericName, M.ItemName)") : QStringLiteral("M.ItemName"));
        // Parameters must follow the placeholders in text order: the On Hand location first, then
        // the two or three name patterns, then the stocked location, then the generics' two
        // patterns and location. For example, generic mode with text and a location binds loc,
        // pattern, pattern, pattern, loc, pattern, pattern, loc, which is eight values.
        if (!loc.isEmpty())
            p << loc;
        // An empty search text adds no name condition, so every item passing the flag, type and
        // location conditions is listed.
        if (!text.isEmpty()) {
            items += generic ? QStringLiteral(" AND (M.ItemID LIKE ? ESCAPE '\\' OR M.ItemName LIKE ? ESCAPE '\\'"
                                              " OR M.GenericID IN (SELECT G2.GenericID FROM INVENTORY..tbInvGeneric G2"
                                              " WHERE G2.GenericName LIKE ? ESCAPE '\\'))")
                             : QStringLiteral(" AND (M.ItemID LIKE ? ESCAPE '\\' OR M.ItemName LIKE ? ESCAPE '\\')");
            p << pattern << pattern;
            if (generic)
                p << pattern;
        }
        items += itemConds + stocked;
        if (!loc.isEmpty())
            p << loc;

        QString sql = items;
        if (generic) {
            // Generic rows fill the same ten columns as item rows, and the outer query uses the
            // first SELECT's column names. SortName is the generic name and SortRank is 0. Items
            // in generic mode sort by their generic name with rank 1, so each generic row lands
            // directly above its own items.
            QString gens = QStringLiteral("SELECT G.GenericID, G.GenericName || CASE WHEN G.ClassificationName <> ''"
                                          " THEN ' (' || G.ClassificationName || ')' ELSE '' END, 'GENERIC', '', '', '', '', '',"
                                          " G.GenericName, 0"
                                          " FROM INVENTORY..tbInvGeneric G WHERE 1 = 1");
            if (!text.isEmpty()) {
                gens += QStringLiteral(" AND (G.GenericID LIKE ? ESCAPE '\\' OR G.GenericName LIKE ? ESCAPE '\\')");
                p << pattern << pattern;
            }
            // a generic is listed while one of its items would be
            gens += QStringLiteral(" AND EXISTS (SELECT 1 FROM INVENTORY..tbInvMaster M WHERE M.GenericID = G.GenericID%1%2)")
                        .arg(itemConds, stocked);
            if (!loc.isEmpty())
                p << loc;
            sql += QStringLiteral(" UNION ALL ") + gens;
        }
        // The outer SELECT drops SortName and SortRank after ordering by them, leaving the eight
        // shown columns; Description and Code break ties.
        return d.query(QStringLiteral("SELECT Code, Description, Kind, Unit, [Price In], [Price Out], [On Hand], Status"
                                      " FROM (%1) ORDER BY SortName, SortRank, Description, Code")
                           .arg(sql),
                       p);
    };

    frmDrugList* w = qui::instance<frmDrugList>();
    // The eight widths match the eight columns of the outer SELECT, one each.
    w->prepare(caption, hospital, search.text.trimmed(), query, 0, {1100, 4400, 1100, 900, 1000, 1000, 1000, 1000});
    qui::showModal(w);
    return w->chosen() ? w->chosenKey() : QString();
}
