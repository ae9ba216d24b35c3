#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The lock screen ("STAND BY"), shown application-modal from the main window's Lock Computer
// (Ctrl+L): while it is up no window of the program takes input. It has no close box; Esc and the
// window manager's close do nothing. "&UNLOCK" asks for a login: a user who logs in (the one who
// locked, or another: then the session switches to that user) closes it; a wrong or cancelled
// login leaves it up.
class frmStandBy : public QDialog {
    Q_OBJECT
public:
    explicit frmStandBy(QWidget* parent = nullptr);

    QLabel* picBackground = nullptr;
    QLabel* lblStandBy = nullptr;
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();

public slots:
    void reject() override; // Esc: nothing

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_unlocked = false;
};
