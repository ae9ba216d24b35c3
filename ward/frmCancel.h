#pragma once
#include "platform/db/Money.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

// "Request Cancellation": one charged request (status "X") of the department, opened from the result
// worklist in cancellation mode with the patient's and the request's numbers. It shows the patient and
// the request, lets the user lower the quantity (a credit memo) and asks for a reason; "&Cancel" runs
// the cancellation (cancelsave::cancel). Modal, at the top-left corner of the screen.
class frmCancel : public QDialog {
    Q_OBJECT
public:
    explicit frmCancel(QWidget* parent = nullptr);

    // Written by the opener before the load.
    QString PatHospNum, PatIdNum, PatRequestNum;

    // Read from the request row by the load.
    QString ItemID, RevenueID, StockCardRevenueID, LocationID, ItemDept, ItemKind, NurseRequestNum;
    int ChargedQty = 0;
    qdb::Money ChargedAmount;

    void Form_Load();
    void cmdCM_Click();
    void cmdRevoke_Click();
    void cmdCancel_Click();
    // The quantity box: a key press checks the text before the key; leaving it checks the upper bound.
    void txtQuantity_KeyPress();
    void txtQuantity_LostFocus();

    QLineEdit *txtLname = nullptr, *txtFname = nullptr, *txtMname = nullptr;
    QLineEdit *txtHospNum = nullptr, *txtIdNum = nullptr, *txtAdmDate = nullptr, *txtRoom = nullptr;
    QLineEdit *txtRequestNum = nullptr, *txtTransDate = nullptr;
    QLineEdit *txtCslip = nullptr, *txtDesc = nullptr, *txtQuantity = nullptr, *txtPrice = nullptr;
    QTextEdit* txtReason = nullptr;
    QToolButton* cmdCM = nullptr;
    QPushButton *cmdRevoke = nullptr, *cmdCancel = nullptr;

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void loadPatient();
    void loadRequest();
    void resetQuantity(const QString& message);
    void showPrice();
    void ExitCancellation();
    void trail(const QString& text);
};
