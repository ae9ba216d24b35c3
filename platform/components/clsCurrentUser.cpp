/*
 * Implements the login component and its dialog. showmain() checks that start-up has opened a
 * database and then shows frmLogin modally. The dialog's OK passes the typed ID and password to
 * login(), which calls the stored login procedure with the department code; when a row comes back,
 * login() records the employee code and name and sets Connected. sqlconnection(),
 * ConnectionString() and CheckUserSettings() refuse, or answer false, until a login has succeeded;
 * ServerName() works without one.
 */
#include "platform/components/clsCurrentUser.h"

#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextStart.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypingLimit.h"
#include "platform/ui/Windows.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>
#include <memory>

namespace {

// The program's connection, opened by start-up before the login.
qdb::Database& programConnection()
{
    // With no current connection the error has an empty place and names the missing database.
    if (qdb::Database* db = qdb::Database::current())
        return *db;
    throw qdb::DbError(QString(), QStringLiteral("there is no hospital database open"));
}

} // namespace

// ---------------------------------------------------------------------------------------------

void clsCurrentUser::showmain()
{
    // Connected is cleared before the dialog appears, so a user who cancels, or who finds no
    // database open, is left logged out even after an earlier login.
    m_connected = false;
    if (!qdb::Database::current()) {
        qui::msgBox(QStringLiteral("There is no hospital database open."), qui::vbOKOnly | qui::vbCritical);
        return;
    }
    // The dialog lives on the stack for this one showing and keeps a pointer to this component,
    // which outlives it.
    frmLogin dialog(this);
    qui::showModal(&dialog);
}

qdb::Database& clsCurrentUser::sqlconnection() const
{
    if (!m_connected)
        throw qdb::DbError(QString(), QStringLiteral("nobody is logged in"));
    return programConnection();
}

// Example: a database file at /data/hosp.db gives "Data Source=/data/hosp.db". Nobody being logged
// in throws, because sqlconnection() does.
QString clsCurrentUser::ConnectionString() const { return QStringLiteral("Data Source=") + sqlconnection().path(); }

QString clsCurrentUser::ServerName() const
{
    const qdb::Database* db = qdb::Database::current();
    // Needs no login; with no database open the answer is the host name followed by a bare ":".
    return QSysInfo::machineHostName() + ":" + (db ? db->path() : QString());
}

bool clsCurrentUser::CheckUserSettings() const
{
    // Without a login the answer is false and no query runs; otherwise the flag is read from the
    // user's row at every call.
    if (!m_connected)
        return false;
    return qdb::RecordSet::toBoolean(sqlconnection().scalar(
        "SELECT CheckUserSettings FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?", {m_employeeCode}));
}

bool clsCurrentUser::login(const QString& userId, const QString& password, QString* reason)
{
    // The ID is trimmed but the password is not, so blanks typed in a password count as part of
    // it.
    const QString id = userId.trimmed();
    auto refuse = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // Both empty checks come before any database call. Each refusal fills *reason only when the
    // caller passed a place for it.
    if (id.isEmpty())
        return refuse(QStringLiteral("Please enter your user ID."));
    if (password.isEmpty())
        return refuse(QStringLiteral("Please enter your password."));
    // One row only for the right password of a user of this department; anyone else is refused
    // alike, in the same time.
    const qdb::RecordSet rs = programConnection().call("PASSWORD..sp_QEL_CheckLogin", {id, password, m_deptCode});
    if (rs.isEmpty())
        return refuse(QStringLiteral("The user ID or password is not correct."));
    // Only the first row is read. The name is trimmed, so an empty middle name leaves no trailing
    // blank: last "A", first "B", middle "" gives "A, B".
    m_employeeCode = rs.text(0, "EmployeeID");
    m_employeeName = (rs.text(0, "LastName") + ", " + rs.text(0, "FirstName") + " " + rs.text(0, "MiddleName")).trimmed();
    m_connected = true;
    if (reason)
        reason->clear();
    return true;
}

// ---------------------------------------------------------------------------------------------

frmLogin::frmLogin(clsCurrentUser* user, QWidget* parent) : QDialog(parent), m_user(user)
{
    setObjectName("frmLogin");
    setWindowTitle(QStringLiteral("Log In - %1").arg(QCoreApplication::applicationName()));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* heading = new QLabel(QStringLiteral("Respiratory Therapy Department"), this);
    heading->setObjectName("lblHeading");
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    heading->setFont(f);
    auto* note = new QLabel(QStringLiteral("Please log in with your user ID and password."), this);
    note->setObjectName("lblNote");

    txtUserID = new QLineEdit(this);
    qui::showFromStart(txtUserID);
    txtUserID->setObjectName("txtUserID");
    // Typing is limited to 20 characters in the user ID and 128 in the password.
    qui::limitTyping(txtUserID, 20);
    txtPassword = new QLineEdit(this);
    qui::showFromStart(txtPassword);
    txtPassword->setObjectName("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    qui::limitTyping(txtPassword, 128);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&User ID:"), txtUserID);
    form->addRow(QStringLiteral("&Password:"), txtPassword);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(note);
    layout->addSpacing(qui::tw(120));
    layout->addLayout(form);
    layout->addSpacing(qui::tw(120));
    layout->addLayout(buttons);
    setMinimumWidth(qui::tw(5400));
    // The height is fixed to the layout's hint once every widget is in place; the width may grow
    // from its 5400-twip minimum.
    setFixedHeight(sizeHint().height());

    // Enter in the user ID moves on to the password; Enter in the password logs in. (No default
    // button: the dialog would press it as well.)
    connect(txtUserID, &QLineEdit::returnPressed, txtPassword, [this] { txtPassword->setFocus(); });
    connect(txtPassword, &QLineEdit::returnPressed, this, &frmLogin::cmdOK_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    // The dialog opens with the cursor in the user ID.
    txtUserID->setFocus();
}

void frmLogin::cmdOK_Click()
{
    qui::guard(this, QStringLiteral("Log in"), [this] {
        QString reason;
        if (m_user->login(txtUserID->text(), txtPassword->text(), &reason)) {
            // The password box is emptied on both paths, so the typed password stays neither after
            // a refusal nor in the closed dialog.
            txtPassword->clear();
            accept();
            return;
        }
        qui::msgBox(this, reason, qui::vbOKOnly | qui::vbExclamation);
        txtPassword->clear();
        (txtUserID->text().trimmed().isEmpty() ? txtUserID : txtPassword)->setFocus();
    });
}

void frmLogin::cmdCancel_Click() { reject(); }
