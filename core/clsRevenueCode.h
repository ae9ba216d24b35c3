#pragma once
#include <QString>

namespace qdb {
class RecordSet;
}

// The revenue code of a charge line (gobjRevenueCode): validates a typed code and, when it is no
// exact match, lets the user choose one from the code list (frmSearch). After a success the members
// hold the revenue found; a failure leaves them as they were (empty and False before the first).
// A null field reads as empty text (SearchInventory: False).
class clsRevenueCode {
public:
    bool ValidateRevenue(const QString& code);

    QString RevenueID() const { return m_revenueID; }
    QString Revenue() const { return m_revenue; }
    QString WithItems() const { return m_withItems; }
    bool SearchInventory() const { return m_searchInventory; }
    QString LocationID() const { return m_locationID; }
    QString InventoryCode() const { return m_inventoryCode; }

    // Takes the first row of an exact search into the members.
    void take(const qdb::RecordSet& rs);

private:
    QString m_revenueID, m_revenue, m_withItems, m_locationID, m_inventoryCode;
    bool m_searchInventory = false;
};
