#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Password Verification": the cancellation password asked before a request is processed (client
// VUL). OKProceed is True only after an accepted ID and password; Esc or the close box leave it
// False.
class frmDeletePassword : public QDialog {
    Q_OBJECT
public:
    explicit frmDeletePassword(QWidget* parent = nullptr);

    // Shows it modally (never while a transaction is open: that throws); returns OKProceed.
    static bool Run();

    QGroupBox* fraID = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdEnter = nullptr;
    QLabel* lblRemarks = nullptr;

    // Public members, kept after the window closes.
    bool OKProceed = false;
    QString VerifyID;
    QString VerifyName;
    qlonglong GetForm = 0; // stored and returned only

    // True when the check accepts the ID and password (both trimmed); VerifyName is then set.
    bool GetPassword(QString& userId, QString& password);

    void Form_Activate();
    void txtUserID_Enter();
    void cmdEnter_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
