#pragma once
#include <QDialog>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qui {
class ListGrid;
}

// "User Rights": grants rights items to one user of the department. A user is searched by code or
// name, chosen from the grid, and the items marked in the list are saved as the user's rights. F12
// leads to the list of items itself (frmProgSettings).
class frmUserRights : public QDialog {
    Q_OBJECT
public:
    explicit frmUserRights(QWidget* parent = nullptr);

    QLabel* lblHeader = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtEmployeeID = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLineEdit* txtEmployee = nullptr;
    QGroupBox* fmeUsers = nullptr;
    qui::ListGrid* grdUsers = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QListWidget* lstRights = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void LoadRightsList();
    void SearchUsers();
    void FormatUserGrid();
    void LoadUserRights();

    void cmdSearch_Click();
    void grdUsers_DblClick();
    void chkSelectAll_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void ShowProgramSettings(); // F12

    // The user chosen from the grid whose rights the list shows ("" when none).
    QString chosenEmployee() const { return m_chosen; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void clearMarks();
    QString m_chosen;
    // The chosen user's saved rights text as LoadUserRights read it: a save writes only over these.
    std::optional<QString> m_readRights;
};
