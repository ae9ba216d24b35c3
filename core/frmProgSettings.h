#pragma once
#include "core/RightsEditor.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qui {
class ListGrid;
}

// The access settings: the list of rights items (number, description, active or not), searched,
// added to and edited. Reached from the user rights window by F12.
class frmProgSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmProgSettings(QWidget* parent = nullptr);

    QLabel* lblHeader = nullptr;
    QLineEdit* txtSearchText = nullptr;
    QPushButton* cmdSearch = nullptr;
    qui::ListGrid* grdAccess = nullptr;
    QGroupBox* fmeProperties = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtDescription = nullptr;
    QCheckBox* chkStatus = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void SearchProgramAccess();
    void FormatAccessGrid();
    void ClearFields();

    void cmdSearch_Click();
    void grdAccess_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdClose_Click();

protected:
    void done(int r) override; // the unload, by any way of closing

private:
    void showItem(const QString& code, const userrights::StoredItem& item);
    bool m_unloaded = false;
    // The item the fields show as the window read it (from the grid, or as this window saved it): a
    // save of a change writes only over this.
    QString m_readCode;
    std::optional<userrights::StoredItem> m_readItem;
};
