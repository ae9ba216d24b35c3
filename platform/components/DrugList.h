#pragma once
#include "platform/components/PickList.h"

#include <QString>

namespace qdb {
class Database;
}

// The drug list component (gobjDrugList): a pick list of stock items for a typed text. Two kinds with
// the same members: clsListGeneric (the hospital lists drugs by generic name) and clsListdrugs (by
// item). It works on the program's connection.
//
// What the list holds:
//   - items whose code or name begins with the search text; in generic mode also the items whose
//     generic name begins with it, and the generic names themselves (rows of kind "GENERIC", whose
//     code is the generic's code);
//   - with a location, only items stocked there (and generics with such an item);
//   - flag True: only active items; False: inactive items too (marked "INACTIVE");
//   - DrugsORCSR True: only medicines; False: medicines and supplies.
class clsDrugList {
public:
    virtual ~clsDrugList() = default;
    clsDrugList(const clsDrugList&) = delete;
    clsDrugList& operator=(const clsDrugList&) = delete;

    // Connects the component: True when the connection is open and the stock tables can be read.
    bool InitConnection(qdb::Database* connection);
    bool Connected() const { return m_connected; }

    void setListTitle(const QString& title) { m_title = title; }
    QString ListTitle() const { return m_title; }
    void setDrugsORCSR(bool medicinesOnly) { m_drugsOnly = medicinesOnly; }
    bool DrugsORCSR() const { return m_drugsOnly; }
    // Generic mode: the list shows generic names beside the items.
    void setGeneric(bool on) { m_generic = on; }
    bool generic() const { return m_generic; }

    // Shows the list for the search text (or the text of the box) and returns the code of the chosen
    // row: an item's code, or in generic mode possibly a generic's code; "" when the list was closed
    // without a choice. The list is shown even when nothing matches, so that the user can search
    // again. The second value is the flag, or, in the two-value form, a stock location text.
    QString ShowList(const qcomp::KeyText& search, bool flag, const QString& location);
    QString ShowList(const qcomp::KeyText& search, bool flag);
    QString ShowList(const qcomp::KeyText& search, const QString& location);
    QString ShowList(const qcomp::KeyText& search, const char* location) { return ShowList(search, QString::fromUtf8(location)); }

    qdb::Database& db() const;

protected:
    explicit clsDrugList(bool generic) : m_generic(generic) {}

private:
    qdb::Database* m_connection = nullptr;
    bool m_connected = false;
    QString m_title;
    bool m_drugsOnly = false;
    bool m_generic;
};

// Lists by generic name (the ByGeneric setting on).
class clsListGeneric : public clsDrugList {
public:
    clsListGeneric() : clsDrugList(true) {}
};

// Lists by item (the ByGeneric setting off).
class clsListdrugs : public clsDrugList {
public:
    clsListdrugs() : clsDrugList(false) {}
};

// The drug list's pick list.
class frmDrugList : public qcomp::PickListWindow {
    Q_OBJECT
public:
    explicit frmDrugList(QWidget* parent = nullptr) : qcomp::PickListWindow(parent) {}
};
