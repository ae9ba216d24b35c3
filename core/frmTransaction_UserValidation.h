#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// The co-signer's access code dialog ("Access Code Entry"), shown modally before a save when the
// hospital co-signs (gblnAllowValidate). It leaves ValidatedUser: gstrValidatorID (the trimmed user
// ID, empty when the user gave up or was refused) and gstrValidatorName.
//
// Keys are previewed: a typed apostrophe is dropped; Esc anywhere closes it with gstrValidatorID
// empty; Enter in the user ID moves on; Enter in the password checks.
class frmTransaction_UserValidation : public QDialog {
    Q_OBJECT
public:
    explicit frmTransaction_UserValidation(QWidget* parent = nullptr);

    // Shows the dialog modally (callers ask before their save begins: showing it while a transaction
    // is open throws) and returns the trimmed gstrValidatorID ("" when nobody co-signed).
    static QString Run();

    QLabel* lblHeading = nullptr;
    QLabel* lblLine = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtAccessCode = nullptr;

    void Form_Load();
    // The check of the typed user and password: True (and gstrValidatorName set) when accepted.
    bool ValidateAccessCode();
    void txtUserID_Enter();
    void txtAccessCode_Enter();

public slots:
    void reject() override; // Esc

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
