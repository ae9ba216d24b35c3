#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qdb {
class Database;
}

// The login component (gobjCurrentUser): shows the login dialog, tells who is logged in and gives
// the program's database connection.
//
// The connection belongs to the application, not to a login: start-up opens the hospital database
// (qdb::Database::current()) before the login, and every login (an unlock too) works on that one, so
// that replacing the login component never closes the connection the program keeps working on.
//
// Users are the rows of PASSWORD..tbPasswordMaster; the user ID is the employee code. The database's
// PASSWORD..sp_QEL_CheckLogin checks the password against its argon2id hash and the user's
// department against PasswordDeptcode: a user of another department is refused like a wrong
// password.
class clsCurrentUser {
public:
    clsCurrentUser() = default;
    clsCurrentUser(const clsCurrentUser&) = delete;
    clsCurrentUser& operator=(const clsCurrentUser&) = delete;

    // The department whose program asks for the login ("PA").
    void setPasswordDeptcode(const QString& code) { m_deptCode = code; }
    QString PasswordDeptcode() const { return m_deptCode; }

    // Shows the login dialog (modal) and returns once the user has logged in or given up. With no
    // database open it says so and leaves Connected False.
    void showmain();

    // True after a successful login.
    bool Connected() const { return m_connected; }
    // The program's connection. Throws qdb::DbError when not logged in.
    qdb::Database& sqlconnection() const;
    // "Data Source=<database file>", for the components that take a connection string.
    QString ConnectionString() const;

    QString EmployeeCode() const { return m_employeeCode; }
    // "LASTNAME, FIRSTNAME MIDDLENAME"
    QString employeename() const { return m_employeeName; }
    // Where the data is: host name + ":" + database file path.
    QString ServerName() const;
    // Log-on of report tables: the user ID, and no server password (the embedded database has none;
    // the user's own password is never handed out).
    QString UserID() const { return m_employeeCode; }
    QString serverpassword() const { return QString(); }
    // May edit the users' access rights; read from the user's record at each call.
    bool CheckUserSettings() const;

    // Logs the user in without a dialog (the dialog's OK calls this). False and a reason when the
    // user ID or password is wrong; the reason is the message the dialog shows.
    bool login(const QString& userId, const QString& password, QString* reason = nullptr);

private:
    QString m_deptCode;
    bool m_connected = false;
    QString m_employeeCode;
    QString m_employeeName;
};

// The login dialog of clsCurrentUser: user ID and password, OK and Cancel. OK with a wrong
// password says so and keeps the dialog open; Cancel (or the close box) gives up.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(clsCurrentUser* user, QWidget* parent = nullptr);

    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    clsCurrentUser* m_user;
};
