#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qui {
class ListGrid;
}

// "List of Patients" in front of the pharmacy request sender: admitted patients searched by last
// name (or "LAST,FIRST"), admission or hospital number, or all; Process refuses a closed or
// cash-basis account, opens the admission and shows frmSendPharmacy for it, then closes. Nothing in
// the program opens this finder.
class frmListPharmacy : public QWidget {
    Q_OBJECT
public:
    explicit frmListPharmacy(QWidget* parent = nullptr);

    void Form_Load();
    void Search(); // tlbbtnSearch, Enter in txtTextSearch
    void cmdProcess_Click(); // also a double click or Enter in the list
    void cmdClose_Click();

    QComboBox* cboPatientType = nullptr;
    QComboBox* cboSearchBy = nullptr;
    QLineEdit* txtTextSearch = nullptr;
    QToolButton* tlbbtnSearch = nullptr;
    qui::ListGrid* mfgrdPatient = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_listed = false;
    bool m_exitWritten = false;
};
