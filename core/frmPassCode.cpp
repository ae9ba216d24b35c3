/*
 * Asks for a user ID and password in a frameless modal dialog and checks them against department
 * module "29". Run shows the dialog and returns its Accepted flag. Every showing first runs
 * Form_Load, which clears both boxes, the validator globals and Accepted. Pressing Enter in the
 * user ID box moves the focus to the password box. Pressing Enter in the password box validates
 * the pair: success sets gstrValidatorID and gstrValidatorName and closes the dialog, and refusal
 * clears the ID and asks again.
 */
#include "core/frmPassCode.h"

#include "core/UserValidation.h"
#include "core/modGlobals.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace modGlobals;

frmPassCode::frmPassCode(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassCode"));
    // No border, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setModal(true);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    lblHeading = qui::label(panel, "lblHeading", QStringLiteral("Access Code Entry"));
    QFont hf = lblHeading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 4);
    lblHeading->setFont(hf);
    QLabel* lblUser = qui::label(panel, "", QStringLiteral("User ID"));
    QLabel* lblPass = qui::label(panel, "", QStringLiteral("Password"));
    txtUserID = qui::textBox(panel, "txtUserID");
    txtAccessCode = qui::textBox(panel, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    setStyleSheet(QStringLiteral("QLineEdit#txtAccessCode { lineedit-password-character: 42; }")); // "*"

    auto* grid = new QGridLayout;
    grid->addWidget(lblUser, 0, 0);
    grid->addWidget(txtUserID, 0, 1);
    grid->addWidget(lblPass, 1, 0);
    grid->addWidget(txtAccessCode, 1, 1);
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(lblHeading);
    inner->addLayout(grid);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    setMinimumWidth(320);

    const QString action = QStringLiteral("Access Code Entry");
    qui::connectGuarded(txtUserID, &QLineEdit::returnPressed, this, action, &frmPassCode::txtUserID_Enter);
    qui::connectGuarded(txtAccessCode, &QLineEdit::returnPressed, this, action, &frmPassCode::txtAccessCode_Enter);
}

bool frmPassCode::Run()
{
    uservalidation::requireNoTransaction("The access code dialog");
    frmPassCode* w = qui::instance<frmPassCode>();
    qui::showModal(w);
    // Accepted is read after showModal returns, so it describes the showing that just ended.
    return w->Accepted;
}

void frmPassCode::showEvent(QShowEvent* e)
{
    // Form_Load runs before the base show handling, so each showing of a reused dialog starts with
    // empty boxes and cleared globals.
    Form_Load();
    QDialog::showEvent(e);
}

void frmPassCode::Form_Load()
{
    gstrValidatorID = QString("");
    gstrValidatorName = QString("");
    // Closing with Esc or without a valid code leaves Accepted false, so Run returns false.
    Accepted = false;
    txtUserID->clear();
    txtAccessCode->clear();
    qui::focusOnShow(this, txtUserID);
}

bool frmPassCode::ValidateAccessCode()
{
    const uservalidation::Answer a =
        uservalidation::checkDepartmentAccess(connection(), txtUserID->text(), txtAccessCode->text(), QStringLiteral("29"));
    // On a refused check the name is cleared, so a name from an earlier successful check does not
    // remain.
    gstrValidatorName = a.accepted ? a.name : QString("");
    return a.accepted;
}

void frmPassCode::txtUserID_Enter() { txtAccessCode->setFocus(Qt::TabFocusReason); }

void frmPassCode::txtAccessCode_Enter()
{
    if (ValidateAccessCode()) {
        // The ID is written only after a successful check, taken from the user ID box with its
        // spaces trimmed.
        gstrValidatorID = txtUserID->text().trimmed();
        Accepted = true;
        // accept() ends the modal loop and returns control to Run.
        accept();
        return;
    }
    // A refused attempt leaves gstrValidatorID empty, even if an earlier attempt in the same
    // showing had set it.
    gstrValidatorID = QString("");
    qui::msgBox(this, QStringLiteral("Invalid Password! (") + QStringLiteral("-") + QStringLiteral(")"),
                qui::vbInformation | qui::vbOKOnly, QStringLiteral("Message"));
    // The user ID is kept and the focus goes back to the password, so only the password has to be
    // typed again.
    txtAccessCode->setFocus(Qt::OtherFocusReason);
}
