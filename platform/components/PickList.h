#pragma once
#include "platform/db/RecordSet.h"

namespace qdb {
class Database;
}

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qui {
class ListGrid;
}

// What the code search and drug list components share: the key they are handed and the modal pick
// list they show.
namespace qcomp {

// A search key as callers hand it over: a text, or the text box that holds the typed text (a null
// box is an empty key). Only the text is used; the box is never written to.
struct KeyText {
    KeyText(const QString& s) : text(s) {}
    KeyText(const char* s) : text(QString::fromUtf8(s)) {}
    KeyText(const QLineEdit* box);
    QString text;
};

// Escapes % _ and \ so that a typed text matches literally in "LIKE ? ESCAPE '\'" (the pattern is
// the text followed by %).
QString likePrefix(const QString& text);

// The modal pick list: a title, the hospital's name, a search box that narrows the list as the user
// types, the list itself (every row the query gives, however many), Select and Cancel. The owner hands it a query for a search text and the
// position of the column that identifies a row; the window returns that column of the chosen row.
//
// Enter or a double-click on a row, or Select, chooses the current row; Select is available only
// while the list has a row. Cancel, Esc and the close box end without a choice. Down arrow moves from
// the search box into the list; Enter in the search box runs the search and moves into the list.
class PickListWindow : public QDialog {
    Q_OBJECT
public:
    using Query = std::function<qdb::RecordSet(const QString& searchText)>;

    explicit PickListWindow(QWidget* parent = nullptr);

    // Sets up the next showing. widthsTw: column widths in twips (0 hides a column, such as a row
    // key the user need not see).
    void prepare(const QString& caption, const QString& hospital, const QString& searchText, Query query, int keyColumn,
                 const QList<int>& widthsTw);

    // After the showing: whether a row was chosen, and its key column.
    bool chosen() const { return m_chosen; }
    QString chosenKey() const { return m_chosenKey; }

    // Runs the search for the search box's text and lists the result.
    void runSearch();
    // Makes the row whose key column is `key` current (false when the list has no such row).
    bool selectKey(const QString& key);

    void cmdSelect_Click();
    void cmdCancel_Click();

    QLabel* lblTitle = nullptr;
    QLabel* lblHospital = nullptr;
    QLineEdit* txtSearch = nullptr;
    qui::ListGrid* grdList = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void txtSearch_Return();
    void choose(int row);

    Query m_query;
    int m_keyColumn = 0;
    bool m_chosen = false;
    QString m_chosenKey;
};

// The connection a drug component works on: the program's own, else the one it was handed.
qdb::Database& componentDb(qdb::Database* handed, const QString& who);
// True when every probe statement runs on the component's connection (its tables can be read).
bool probeConnection(qdb::Database* handed, const QString& who, const QStringList& probes);

} // namespace qcomp
