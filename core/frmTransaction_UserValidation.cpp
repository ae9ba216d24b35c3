/*
 * Implements the co-signer's access-code dialog. Run refuses to open while a transaction is open,
 * shows the dialog modally and returns gstrValidatorID trimmed. Every show runs Form_Load, which
 * empties the validator globals and both boxes. Enter in the ID box moves to the password box.
 * Enter in the password box checks the pair through uservalidation::checkUserAccess: on acceptance
 * the ID is stored and the dialog closes; on refusal the ID is emptied, a message appears and the
 * dialog stays open. Esc empties the ID and closes, and a key filter drops typed apostrophes.
 */
#include "core/frmTransaction_UserValidation.h"

#include "core/UserValidation.h"
#include "core/modGlobals.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace modGlobals;

frmTransaction_UserValidation::frmTransaction_UserValidation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTransaction_UserValidation"));
    // No title bar and no control box: a border of its own, so that no window manager offers a
    // close button on it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QString());
    setModal(true);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("fraBorder"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(2);
    lblHeading = qui::label(this, "lblHeading", QStringLiteral("Access Code Entry"));
    QFont hf = lblHeading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 4);
    lblHeading->setFont(hf);
    lblLine = qui::label(this, "lblLine", QStringLiteral("Please sign in to validate user..."));
    QLabel* lblUser = qui::label(this, "", QStringLiteral("User Code / ID"));
    QLabel* lblPass = qui::label(this, "", QStringLiteral("User Password"));
    txtUserID = qui::textBox(this, "txtUserID");
    txtAccessCode = qui::textBox(this, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    // The selector names the password box by object name, so no other line edit in the dialog is
    // affected.
    setStyleSheet(QStringLiteral("QLineEdit#txtAccessCode { lineedit-password-character: 42; }")); // "*"

    auto* grid = new QGridLayout;
    grid->addWidget(lblUser, 0, 0);
    grid->addWidget(txtUserID, 0, 1);
    grid->addWidget(lblPass, 1, 0);
    grid->addWidget(txtAccessCode, 1, 1);
    auto* box = new QVBoxLayout(panel);
    box->addWidget(lblHeading);
    box->addWidget(lblLine);
    box->addLayout(grid);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    setMinimumWidth(360);

    // Keys previewed by the window: the apostrophe is dropped wherever it is typed.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(txtUserID), static_cast<QWidget*>(txtAccessCode)})
        w->installEventFilter(this);
    const QString action = QStringLiteral("Access Code Entry");
    qui::connectGuarded(txtUserID, &QLineEdit::returnPressed, this, action, &frmTransaction_UserValidation::txtUserID_Enter);
    qui::connectGuarded(txtAccessCode, &QLineEdit::returnPressed, this, action,
                        &frmTransaction_UserValidation::txtAccessCode_Enter);
}

QString frmTransaction_UserValidation::Run()
{
    uservalidation::requireNoTransaction("The co-signer's access code dialog");
    // The globals are written by the handlers before showModal returns, so reading gstrValidatorID
    // right after it gives this showing's outcome.
    qui::showModal(qui::instance<frmTransaction_UserValidation>());
    return gstrValidatorID.trimmed();
}

void frmTransaction_UserValidation::showEvent(QShowEvent* e)
{
    // Form_Load runs on every show, not only the first. A reopened dialog therefore starts blank,
    // and an earlier validator's ID or name never carries into this call.
    Form_Load();
    QDialog::showEvent(e);
}

void frmTransaction_UserValidation::Form_Load()
{
    gstrValidatorID = QString("");
    gstrValidatorName = QString("");
    txtUserID->clear();
    txtAccessCode->clear();
    qui::focusOnShow(this, txtUserID);
}

bool frmTransaction_UserValidation::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only a key whose text is exactly one apostrophe is dropped. Returning true consumes the
        // event, so the box never receives it.
        if (k->text() == QLatin1String("'"))
            return true; // dropped
    }
    return QDialog::eventFilter(watched, e);
}

bool frmTransaction_UserValidation::ValidateAccessCode()
{
    // The texts are passed as typed, without trimming. Trimming happens only when the ID is stored
    // after acceptance.
    const uservalidation::Answer a = uservalidation::checkUserAccess(connection(), txtUserID->text(), txtAccessCode->text());
    // A refusal also empties the name, so a name from an earlier acceptance never survives.
    gstrValidatorName = a.accepted ? a.name : QString("");
    return a.accepted;
}

void frmTransaction_UserValidation::txtUserID_Enter() { txtAccessCode->setFocus(Qt::TabFocusReason); }

void frmTransaction_UserValidation::txtAccessCode_Enter()
{
    if (ValidateAccessCode()) {
        // The ID is set before accept() so that Run finds it filled once the modal loop ends.
        gstrValidatorID = txtUserID->text().trimmed();
        accept();
        return;
    }
    // After a refusal the boxes keep their text and the dialog stays up for another try. Only Esc
    // leaves without a validator.
    gstrValidatorID = QString("");
    qui::msgBox(this, QStringLiteral("Unauthorized User for this department"), qui::vbInformation | qui::vbOKOnly,
                QStringLiteral("Message"));
}

void frmTransaction_UserValidation::reject()
{
    // The ID is emptied before the base reject closes the dialog, so Run returns "" when the user
    // gives up.
    gstrValidatorID = QString("");
    QDialog::reject();
}
