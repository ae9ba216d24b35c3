#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;
namespace qui {
class EntryGrid;
}

// The eight-line assessment grid: up to eight items of other sections, looked up by code and priced
// at their first rate, with quantities, line amounts and the total. It has no caption and no opener;
// nothing is saved or printed (its buttons are idle).
class frmAssess : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLines = 8;
    static constexpr int kCols = 6;

    explicit frmAssess(QWidget* parent = nullptr);

    void InitGrid();
    void MoveToNextCell();
    void ComputeLineAmount();
    void RefreshGross();
    bool IsCodeInOtherRow(int row, const QString& code) const;
    bool LookupOtherRevenue(const QString& key);
    bool CommitEntryCell();

    QLineEdit* txtSname = nullptr;
    qui::EntryGrid* grdTable = nullptr;
    QLineEdit* txtEntry = nullptr;
    QLineEdit* txtGross = nullptr;
    QPushButton *cmdSave = nullptr, *cmdPrint = nullptr, *cmdClose = nullptr;

    bool mblnColLocked[kCols + 1] = {};
    bool mblnColLookup[kCols + 1] = {};
    int mintColKeyFilter[kCols + 1] = {};
    bool mblnAllowMoreRows = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showEditor();
    void hideEditor();
    void txtEntry_Enter();
    bool m_laying = false;
};
