#pragma once
#include <QDialog>
#include <QString>
#include <QVariantList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace qui {
class ListGrid;
}

// The code list: a modal list of codes that its caller's query gives for a search text, narrowed as
// the user types; the caller reads back whether a row was chosen and its code (clsRevenueCode).
//
// Query names a procedure and its quoted arguments ("spPulmo_SearchRevenue '0','##'"); every "##"
// in an argument stands for the search text, and the arguments are bound, never pasted into SQL.
// The close box counts as Cancel.
class frmSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmSearch(QWidget* parent = nullptr);

    QString SearchCaption;
    QString Query;
    QString Criteria;
    bool DisableSearch = false;
    QString ResultCode() const { return m_resultCode; }
    bool Valid() const { return m_valid; }

    // Runs Query with Criteria and lists the result; Select is available while it has a row.
    void RunQuery();

    // A query as a procedure call: its name and its arguments, every "##" replaced by the search text
    // (exactly, every occurrence). Throws std::invalid_argument for a text that is no such call.
    struct Call {
        QString procedure;
        QVariantList args;
    };
    static Call parseQuery(const QString& query, const QString& criteria);

    void cmdSelect_Click();
    void cmdCancel_Click();

    QLabel* lblTitle = nullptr;
    QLabel* lblSTitle = nullptr;
    QLabel* lblHospital = nullptr;
    QLineEdit* txtSearchStr = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* fraDispWinFrame = nullptr;
    qui::ListGrid* grdDispWindow = nullptr;
    QCheckBox* chkAutoSearch = nullptr;
    QLabel* lblHelpTip = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override; // Esc and the close box: Cancel

private:
    void Form_Load();
    void txtSearchStr_Change();
    // A row the user makes current puts its name into the search box (and runs no search).
    void grdDispWindow_RowChange();
    void selectTopRow();

    QString m_resultCode;
    bool m_valid = false;
    bool m_pendingSearch = false;
    bool m_loaded = false;
    bool m_quiet = false; // a search or the load moves the current row: the box keeps its text
};
