#pragma once
#include <QTimer>
#include <QWidget>

class QLabel;

// The splash window: borderless, without a title bar or task-bar entry, centred on the screen,
// showing the splash picture with the program's version (when it has one) at its foot. The main
// window shows it modally while it loads; it closes itself one second after it was loaded.
class frmshow : public QWidget {
    Q_OBJECT
public:
    explicit frmshow(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* lblVersion = nullptr; // "Version <applicationVersion>", hidden when there is none
    QTimer Timer1; // 1000 ms, switched on by the load

    void Form_Load();
    // The first tick: the timer off, the main window's holiday label hidden, the window closed.
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* e) override;
};
