#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class frmOutPatient;
struct DeptPatientRecord;
struct DeptInpatientRecord;
namespace qui {
class ListGrid;
}

// "Cash Patient Listing": finds the patient of a Cash Link item among the walk-ins, out-patients or
// in-patients and fills the cash request posting window with the patient and the item's lines.
class frmCashPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmCashPatient(QWidget* parent = nullptr);

    void setPatientName(const QString& name) { m_patientName = name; }

    void Form_Load();
    void cboSearchBy_Click();
    void cmdSearch_Click();
    void cmdDisplay_Click();
    void cmdAddNew_Click();
    void cmdClose_Click();

    void FillFromOutpatient(frmOutPatient* w, const DeptPatientRecord& p);
    void FillFromInpatient(frmOutPatient* w, const DeptInpatientRecord& p);

    QLabel* lblPatientName = nullptr;
    QComboBox* cboSearchBy = nullptr;
    QLineEdit* txtName = nullptr;
    QToolButton* cmdSearch = nullptr;
    qui::ListGrid* grdOutPatient = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdDisplay = nullptr;
    QPushButton* cmdClose = nullptr;
    // The Cash Link item (hidden): its key, item, description and amount.
    QLineEdit* txtAssessNum = nullptr;
    QLineEdit* txtItemID = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtAmount = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void fillPatientPart(frmOutPatient* w, const DeptPatientRecord& p, const QString& room);
    void fillFromWalkIn(frmOutPatient* w);
    void showPosting(frmOutPatient* w);
    void trail(const QString& text);

    QString m_patientName;
};
