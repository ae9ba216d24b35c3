#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qui {
class ListGrid;
}

// "List of Cash Patients" (Cash Link): the cash items the department still has to process.
// Choose hands the row to the cash patient window; the list stays open until "C&lose Window".
class frmListCashComm : public QDialog {
    Q_OBJECT
public:
    explicit frmListCashComm(QWidget* parent = nullptr);

    // Eight columns, the first fixed and empty (grid column k is the result's k-th column).
    void FormatGrid();
    void cmdSearch_Click();
    void cmdChoose_Click();
    void cmdCancel_Click();

    QLabel* lblBanner = nullptr;
    QLineEdit* txtTextSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    qui::ListGrid* grdPatient = nullptr;
    QPushButton* cmdChoose = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
