#pragma once
#include <QDialog>
#include <QMap>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
struct DeptPatientRecord;

// "Patient's Ledger": finds an in-patient or out-patient through the department search and shows
// the department's ledger of the patient, its report fields filled by name.
class frmLedger : public QDialog {
    Q_OBJECT
public:
    explicit frmLedger(QWidget* parent = nullptr);

    // The twelve report values of a found patient, by report field name (upper case).
    static QMap<QString, QString> reportValues(const DeptPatientRecord& patient, const QString& roomID, bool inPatient);
    // The value of every report field by its name (any case): the hospital, the title, the user and
    // the twelve patient values; an empty text for TIN; no value (null) for any other name.
    QVariant fieldValue(const QString& fieldName) const;

    void Form_Load();
    void txtIdNum_Enter();
    void cmdView_Click();
    void cmdClose_Click();
    void PrintLedger();

    QComboBox* cmbPatientCode = nullptr;
    QLineEdit* txtIDNum = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QMap<QString, QString> m_values; // the last successful search's report values
};
