#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// The department access code ("Access Code Entry") asked before a patient is cleared for discharge
// (client JAT): a user granted the station's discharge module ("29") with the right password.
// Accepted: gstrValidatorID and gstrValidatorName are set and the dialog closes; the discharge-notice
// opener then shows the clearance window. Refused: "Invalid Password! (-)", the focus back in the
// password. Esc closes it with gstrValidatorID empty.
class frmPassCode : public QDialog {
    Q_OBJECT
public:
    explicit frmPassCode(QWidget* parent = nullptr);

    // Shows it modally (never while a transaction is open: that throws); true when a code was accepted.
    static bool Run();

    QLabel* lblHeading = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtAccessCode = nullptr;
    bool Accepted = false; // the last showing ended with an accepted code

    void Form_Load();
    bool ValidateAccessCode();
    void txtUserID_Enter();
    void txtAccessCode_Enter();

protected:
    void showEvent(QShowEvent* e) override;
};
