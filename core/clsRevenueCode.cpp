/*
 * Checks a typed revenue code with CLINICAL_AREA..spPulmo_SearchRevenue. When there is no single
 * exact match, it counts the candidates and lets the user choose one in frmSearch, then loads that
 * one by an exact search. take copies the row into the members only when validation succeeds.
 */
#include "core/clsRevenueCode.h"

#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "core/frmSearch.h"

namespace {

const QString kSearch = QStringLiteral("CLINICAL_AREA..spPulmo_SearchRevenue");

bool flagOf(const QVariant& v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

} // namespace

bool clsRevenueCode::ValidateRevenue(const QString& code)
{
    qdb::Database& db = modGlobals::connection();
    qdb::RecordSet rs = db.call(kSearch, {QStringLiteral("1"), code});
    // Mode "1" is the exact search; any result other than one row (none, or several) leads to the
    // count and the list.
    if (rs.rowCount() != 1) {
        const qdb::RecordSet count = db.call(kSearch, {QStringLiteral("2"), code});
        // Mode "2" gives the count of matches; when there are none, the check ends with a message
        // and false.
        if (count.number("recCount") <= 0) {
            qui::msgBox(QStringLiteral("Item does not exists."), qui::vbExclamation);
            return false;
        }
        frmSearch* list = qui::instance<frmSearch>();
        list->SearchCaption = QStringLiteral("Revenue Codes");
        // The list opens with the typed code as its criteria.
        list->Criteria = code;
        list->Query = QStringLiteral("spPulmo_SearchRevenue '0','##'");
        list->DisableSearch = false;
        qui::showModal(list);
        // A list closed without a choice leaves the members unchanged.
        if (!list->Valid())
            return false;
        rs = db.call(kSearch, {QStringLiteral("1"), list->ResultCode()});
        if (rs.isEmpty())
            return false; // the chosen revenue is gone (made inactive meanwhile)
    }
    take(rs);
    return true;
}

void clsRevenueCode::take(const qdb::RecordSet& rs)
{
    m_revenueID = rs.text(0, "RevenueID");
    m_revenue = rs.text(0, "Revenue");
    m_withItems = rs.text(0, "WithItems");
    // SearchInventory reads "true", "y" or a nonzero number as set.
    m_searchInventory = flagOf(rs.value(0, "SearchInventory"));
    m_locationID = rs.text(0, "LocationID");
    m_inventoryCode = rs.text(0, "InvCode");
}
