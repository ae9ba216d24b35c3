#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Password Entry": the gate of the user log viewer. The hospital's viewer password, typed exactly,
// opens the viewer.
class frmPassEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmPassEntry(QWidget* parent = nullptr);

    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
};
