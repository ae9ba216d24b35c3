#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// "Patient's QEL Ledger": prints the departmental ledger of an in-patient (by admission number) or
// of a registered out-patient (picked in the out-patient picker).
class frmPatientLedger : public QDialog {
    Q_OBJECT
public:
    explicit frmPatientLedger(QWidget* parent = nullptr);

    // Written from the out-patient picker's choice; nothing here reads them.
    QString Company;
    QString AccountNum;

    void Form_Load();
    void cboPatientType_Click();
    void txtRequestEntry_Enter();
    void EnablePatientEntry();
    // Lists the registered out-patients matching the entry box and lets the user pick one. True when
    // one was picked (its number, hospital number and dates are then in the boxes); a search that
    // finds nobody says "OPD Patient Not Found!".
    bool Search_RegisteredOPD();
    // 0 closes the window; 1 empties the entry and the value labels and goes back to the list.
    void ResetEntry(int mode);

    QComboBox* cboPatientType = nullptr;
    QLineEdit* txtRequestEntry = nullptr;
    QLabel* lblRequestEntry[5] = {};

    // The ledger's parameters: the patient number, the hospital address, the department, the number.
    static QVariantList ledgerParameters(const QString& patientNumber);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void printLedger(const QString& patientNumber, const QString& caption);

    bool m_loading = false;
    QString m_pickedIdNum; // the picker's IDNum after a choice
};
