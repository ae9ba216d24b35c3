#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

// The stat request form: a small window with the heading "STAT REQUEST FORM" on a coloured band and
// a hidden panel with the remarks box and a Save button whose press does nothing. No window, menu or
// procedure of the program opens it.
class frmStatForm : public QDialog {
    Q_OBJECT
public:
    explicit frmStatForm(QWidget* parent = nullptr);

    QLabel* lblHeading = nullptr;
    QFrame* fraRemarks = nullptr;
    QLabel* lblRemarks = nullptr;
    QTextEdit* txtRemarks = nullptr;
    QPushButton* cmdSave = nullptr;

public slots:
    void cmdSave_Click() {}
};
