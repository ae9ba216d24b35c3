#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QVariant>

namespace qdb {
class Database;
}

class clsDrug;

// The selling prices of the item that Drug.SearchDrug found.
class clsDrugInvent {
public:
    double SellingPriceIn() const { return m_in; } // in-patient selling price
    double SellingPriceOut() const { return m_out; } // out-patient selling price
private:
    friend class clsDrugItem;
    double m_in = 0;
    double m_out = 0;
};

// A generic name (the common name of the items that share an active ingredient).
class clsDrugGeneric {
public:
    // True when the code is a generic name's code; with a location, only when an item of that generic
    // is stocked there. The found generic is kept until the next search (a failed one clears it).
    bool Search(const QString& code, const QString& location = QString());
    QString GenericName() const { return m_name; }
    QString ClassificationName() const { return m_class; }
    QString GenericCode() const { return m_code; }

private:
    friend class clsDrugItem;
    explicit clsDrugGeneric(clsDrug* owner) : m_owner(owner) {}
    clsDrug* m_owner;
    QString m_code, m_name, m_class;
};

// The Drug object of the drug component: one stock item (a medicine or a supply).
class clsDrugItem {
public:
    // True when the item exists, and with a location when it is stocked there (it has a stock row
    // at the location, whatever its quantity). The code is taken without surrounding blanks and
    // without regard to case. The found item is kept until the next search; a failed search clears
    // it, so nothing stale is read after False.
    bool SearchDrug(const QString& code, const QString& location = QString());

    bool Status() const { return m_inactive; } // True: the item is inactive
    QString DrugCode() const { return m_code; }
    QString DrugName() const { return m_name; }
    const clsDrugInvent& Invent() const { return m_invent; }
    clsDrugGeneric& generic() { return m_generic; }

    // Writes one stock-card movement, in the argument order of the stock-card posting:
    //  1 hospital number, 2 admission or visit number, 3 item code, 4 the poster's date text (kept
    //  as stated; the movement is dated with the server time of its own save), 5 charge slip
    //  reference, 6 quantity, 7 quantity received, 8 amount, 9 employee code, 10 dosage ("PRN"),
    //  11 remarks, 12 stock location, 13 request number, 14 room, 15 unit cost, 16 revenue code of the
    //  stock card, 17 inventory code, 18 OR number, 19 lot number, 20 expiry date, 21 batch (19-21
    //  optional: null when not given), 22 movement type ("O" issue, "I" receipt).
    // The location's quantity on hand goes down by the quantity of an issue (up for a receipt; a
    // reversal posts a negative quantity) when the item has a stock row there. Runs in its own
    // transaction, or inside the caller's (where a failing statement fails the caller's
    // transaction). Returns true; a refused movement (unknown item, a quantity or amount that is not
    // a finite number, an unknown movement type) writes nothing, and it or a database failure throws
    // qdb::DbError, so that the caller's save fails whole.
    bool AppendStockCard(const QString& hospNum, const QString& idNum, const QString& itemId, const QString& statedDate,
                         const QString& refNum, double quantity, int quantityIn, double amount, const QString& userId,
                         const QString& dosage, const QString& remarks, const QString& locationId, const QString& requestNum,
                         const QString& roomId, int unitCost, const QString& revenueId, const QString& inventoryCode,
                         const QString& orNum, const QVariant& lotNo = QVariant(), const QVariant& expiryDate = QVariant(),
                         const QVariant& batch = QVariant(), const QString& transType = QStringLiteral("O"));
    // The same with the amount as Money (argument 8), as the stock-card posting passes it; it is
    // stored as its exact decimal text.
    bool AppendStockCard(const QString& hospNum, const QString& idNum, const QString& itemId, const QString& statedDate,
                         const QString& refNum, double quantity, int quantityIn, qdb::Money amount, const QString& userId,
                         const QString& dosage, const QString& remarks, const QString& locationId, const QString& requestNum,
                         const QString& roomId, int unitCost, const QString& revenueId, const QString& inventoryCode,
                         const QString& orNum, const QVariant& lotNo = QVariant(), const QVariant& expiryDate = QVariant(),
                         const QVariant& batch = QVariant(), const QString& transType = QStringLiteral("O"));

private:
    friend class clsDrug;
    explicit clsDrugItem(clsDrug* owner) : m_owner(owner), m_generic(owner) {}
    void clear();

    clsDrug* m_owner;
    bool m_inactive = false;
    QString m_code, m_name;
    clsDrugInvent m_invent;
    clsDrugGeneric m_generic;
};

// The drug component (gobjDrug): stock items with their prices, generic names and stock-card
// postings. It works on the program's connection.
class clsDrug {
public:
    clsDrug() : m_drug(this) {}
    clsDrug(const clsDrug&) = delete;
    clsDrug& operator=(const clsDrug&) = delete;

    // Connects the component: True when the connection is open and the stock tables can be read.
    bool InitConnect(qdb::Database* connection);
    bool Connected() const { return m_connected; }

    clsDrugItem& Drug() { return m_drug; }

    // The connection in use: the program's one connection while it is open, else the one given to
    // InitConnect. Throws qdb::DbError when there is none.
    qdb::Database& db() const;

private:
    qdb::Database* m_connection = nullptr;
    bool m_connected = false;
    clsDrugItem m_drug;
};
