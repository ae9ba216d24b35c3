#pragma once
#include <QDialog>
#include <QMap>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qui {
class ListGrid;
}

// "Re-Printing of ChargeSlip": the charge slips of one admission or registered out-patient, and a
// chosen slip printed again as it first printed. The patient type is fixed once chosen; an
// out-patient is found through the out-patient picker. Re-print refills the print buffer with the
// slip's stored lines and its change log in one transaction, then shows ChargeSlipNew.rpt.
class frmRePrinting : public QDialog {
    Q_OBJECT
public:
    explicit frmRePrinting(QWidget* parent = nullptr);

    void Form_Load();
    void EnablePatientEntry();
    void LoadChargeSlips(const QString& key);
    bool Search_RegisteredOPD();
    void cmdRePrint_Click();
    void cmdBrowse_Click();

    // The patient number whose slips the list shows ("" while it shows none): the slip's fifth
    // value, whatever is typed over it later.
    QString listedNumber() const { return m_listedNumber; }

    // The list's column of the slip's amount.
    static constexpr int kAmountColumn = 4;

    QComboBox* cboPatientType = nullptr; // "Inpatient", "Outpatient"
    QLineEdit* txtRequestEntry0 = nullptr; // txtRequestEntry(0)
    QPushButton* cmdBrowse = nullptr;
    QMap<int, QLabel*> lblRequestEntry; // 0 hospital no., 4 room, 5 name, 6 company
    qui::ListGrid* grdInput = nullptr;
    QPushButton* cmdRePrint = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearPatient();

    bool m_loading = false;
    QString m_listedNumber;
};
