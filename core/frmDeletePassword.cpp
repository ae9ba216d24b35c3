/*
 * Builds and runs the cancellation-password dialog as a shared instance. Run refuses to start
 * while a transaction is open, shows the instance modally and returns its OKProceed. Every show
 * resets OKProceed and VerifyID through Form_Activate. Enter in the ID box moves to the password
 * box, and Enter there or the &Enter button runs the check. A passing check fills VerifyID and
 * VerifyName and accepts; a failing one keeps the window open, so the results stay on the instance
 * for the caller after it closes.
 */
#include "core/frmDeletePassword.h"

#include "core/UserValidation.h"
#include "core/modGlobals.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace modGlobals;

frmDeletePassword::frmDeletePassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDeletePassword"));
    setWindowTitle(QStringLiteral("Password Verification"));
    // Closable, without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    fraID = qui::frame(this, "Frame1", QString());
    QLabel* lblID = qui::label(fraID, "", QStringLiteral("ID"));
    txtUserID = qui::textBox(fraID, "txtUserID");
    txtPassword = qui::textBox(fraID, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdEnter = qui::button(this, "cmdEnter", QStringLiteral("&Enter"));
    lblRemarks = qui::label(this, "lblRemarks", QString());

    auto* grid = new QGridLayout(fraID);
    grid->addWidget(lblID, 0, 0);
    grid->addWidget(txtUserID, 0, 1);
    grid->addWidget(txtPassword, 1, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(fraID);
    box->addWidget(cmdEnter, 0, Qt::AlignRight);
    box->addWidget(lblRemarks);
    setMinimumWidth(320);

    // The filter lets eventFilter restyle the password box when focus moves into it.
    txtPassword->installEventFilter(this);
    const QString action = QStringLiteral("Password Verification");
    // Both Enter keys go through connectGuarded with the dialog's title as the action, so a
    // failure in either handler is reported under that title.
    qui::connectGuarded(txtUserID, &QLineEdit::returnPressed, this, action, &frmDeletePassword::txtUserID_Enter);
    qui::connectGuarded(txtPassword, &QLineEdit::returnPressed, this, action, &frmDeletePassword::cmdEnter_Click);
    qui::onClick(cmdEnter, this, &frmDeletePassword::cmdEnter_Click);
}

bool frmDeletePassword::Run()
{
    // Checked before anything is shown: the call throws when a transaction is open, so the dialog
    // never appears then.
    uservalidation::requireNoTransaction("The password verification");
    frmDeletePassword* w = qui::instance<frmDeletePassword>();
    qui::showModal(w);
    // Read from the instance after the modal loop returns; Esc, the close box, or a failed check
    // the user then abandons all leave the false that Form_Activate set.
    return w->OKProceed;
}

void frmDeletePassword::showEvent(QShowEvent* e)
{
    // Runs before the base show, so the flags are cleared before the window can take any input.
    Form_Activate();
    QDialog::showEvent(e);
}

void frmDeletePassword::Form_Activate()
{
    OKProceed = false;
    VerifyID = QString("");
    qui::focusOnActivation(this, txtUserID);
}

bool frmDeletePassword::eventFilter(QObject* watched, QEvent* e)
{
    // The password box shows bullets once it has the focus.
    if (watched == txtPassword && qui::focusMovedIn(txtPassword, e))
        txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(0x2022));
    return QDialog::eventFilter(watched, e);
}

bool frmDeletePassword::GetPassword(QString& userId, QString& password)
{
    // gstrRevenueID goes to the check together with the entered pair; of the answer only the
    // accepted flag and the name are used.
    const uservalidation::Answer a = uservalidation::checkIfCancel(connection(), gstrRevenueID, userId, password);
    if (a.accepted)
        VerifyName = a.name;
    return a.accepted;
}

void frmDeletePassword::txtUserID_Enter() { txtPassword->setFocus(Qt::TabFocusReason); }

void frmDeletePassword::cmdEnter_Click()
{
    // Both fields are trimmed, so spaces around the entry never count: an ID typed as " abc " with
    // a correct password is stored in VerifyID as "abc".
    QString id = txtUserID->text().trimmed();
    QString password = txtPassword->text().trimmed();
    if (GetPassword(id, password)) {
        OKProceed = true;
        VerifyID = id;
        accept();
        return;
    }
    qui::msgBox(this, QStringLiteral("Password not valid!"), qui::vbInformation | qui::vbOKOnly);
    // Focus goes back to the password box so the user can retype it; the ID stays as typed.
    txtPassword->setFocus(Qt::OtherFocusReason);
}
