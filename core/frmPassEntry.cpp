#include "core/frmPassEntry.h"

#include "core/frmPulmoUserLogs.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace modGlobals;

frmPassEntry::frmPassEntry(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassEntry"));
    setWindowTitle(QStringLiteral("Password Entry"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    txtPassword = qui::textBox(this, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    cmdOK = qui::button(this, "cmdOK", QStringLiteral("Ok"));
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* box = new QVBoxLayout(this);
    box->addWidget(txtPassword);
    box->addLayout(buttons);
    setFixedWidth(300);

    qui::connectGuarded(txtPassword, &QLineEdit::returnPressed, this, QStringLiteral("Ok"), &frmPassEntry::cmdOK_Click);
    qui::onClick(cmdOK, this, &frmPassEntry::cmdOK_Click);
    qui::onClick(cmdCancel, this, &frmPassEntry::cmdCancel_Click);
    qui::focusOnShow(this, txtPassword);
}

void frmPassEntry::cmdOK_Click()
{
    const qdb::RecordSet rs = connection().query("SELECT OPDPassword FROM PATIENT_DATA..tbHospitalInfo");
    if (rs.isEmpty())
        return;
    const QVariant stored = rs.value(0, 0);
    // Compared exactly as typed and stored: no trimming, case counts, a null password never matches.
    if (!stored.isNull() && txtPassword->text() == stored.toString()) {
        txtPassword->clear();
        // The gate goes out of sight first and closes only once the viewer is closed: a closed gate is
        // deleted from the event loop, and the viewer's showing runs what is queued there while the
        // gate's own Enter or click is still being delivered.
        hide();
        qui::showModal(qui::fresh<frmPulmoUserLogs>());
        close();
        return;
    }
    qui::msgBox(this, QStringLiteral("Invalid Password!"), 96, QStringLiteral("Critical Error"));
    txtPassword->clear();
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void frmPassEntry::cmdCancel_Click() { close(); }
