#pragma once
#include <QMainWindow>

class QLabel;

// The main window shown at the end of start-up until the full main window (outlook bar, menus,
// polls) takes its place: the hospital, who is logged in, and the session. Closing it ends the
// session as the main window does: "Exit program;" to the trail, then the session row is closed.
class frmMainMenuPlaceholder : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainMenuPlaceholder(QWidget* parent = nullptr);

    QLabel* lblCompany = nullptr;
    QLabel* lblWelcome = nullptr;
    QLabel* lblHoliday = nullptr;
    QLabel* lblStatusUser = nullptr;
    QLabel* lblStatusServer = nullptr;

    // The unload of the main window (also run by closing it); runs once.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_unloaded = false;
};
