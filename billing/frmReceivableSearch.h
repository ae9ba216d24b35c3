#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace qui {
class ListGrid;
}

// The billed-patient search in front of receivable entry: lists billed patients by a search text,
// refuses a closed account and opens receivable entry with the patient's header.
class frmReceivableSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmReceivableSearch(QWidget* parent = nullptr);

    // Set by an opener before showing (none does today).
    void setListCaption(const QString& caption);
    void setCurrentCaption(const QString& caption);
    void setPatientRecord(const QString& text);
    QString PatientQuery; // kept, changes nothing
    bool EnableAddPatient = false; // kept, changes nothing

    void SearchBilledPatients();
    void FormatGrid();
    void SelectPatient();
    bool IsAccountClosed(const QString& idNum);

    // What SelectPatient hands the receivable entry window, by its box names.
    struct PatientHeader {
        QString txtHospNum, txtIdNum, txtLname, txtFname, txtMname, txtRoom, txtBdate, txtAge, txtSex;
    };
    PatientHeader headerOfCurrentRow();

    QLabel* lblBanner = nullptr;
    QComboBox* cmbSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    qui::ListGrid* grdTable = nullptr;
    QCheckBox* chkCurrent = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
};
