#pragma once
#include "patients/WalkInRules.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace qui {
class DateBox;
class ListGrid;
} // namespace qui

// "Update Walk-In File": finds walk-in patients by last name, loads one and writes the corrected
// record back with its change-log row, in one transaction. Nothing in the program opens it.
class frmWalkInUpdate : public QWidget {
    Q_OBJECT
public:
    explicit frmWalkInUpdate(QWidget* parent = nullptr);

    void Search(); // Enter in txtSearch
    void LoadWalkIn(const QString& hospNum); // no row: nothing changes
    void ClearEntry();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void cmdZipCode_Click();
    void txtZipCode_Return();
    void dtpBirthDate_LostFocus();

    walkin::WalkInUpdate entry() const;

    QTabWidget* ssWalkIn = nullptr;
    QComboBox* cmbSearchBy = nullptr;
    QLineEdit* txtSearch = nullptr;
    qui::ListGrid* grdTable = nullptr;
    QPushButton* cmdEdit = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    qui::DateBox* dtpBirthDate = nullptr;
    QLineEdit* txtAge = nullptr;
    QComboBox* cmbSex = nullptr;
    QComboBox* cmbCivil = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtZipCode = nullptr;
    QToolButton* cmdZipCode = nullptr;
    QLineEdit* txtAddress3 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void focusIfVisible(QWidget* w);
    void refreshSave();
    void trail(const QString& text);
};
