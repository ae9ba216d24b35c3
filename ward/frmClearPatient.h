#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTextEdit;

// "Clear Patient": the earliest discharge notice of one admission and its clearance by this
// department. An uncleared notice is cleared with Save (the remarks are kept); a cleared one is shown
// read-only. Modal, after the notice list.
class frmClearPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmClearPatient(QWidget* parent = nullptr);

    QString IDNum; // written by the opener: the admission
    QString UserID; // written by the opener: who clears
    QString UserName; // the name shown with UserID in "Cleared by"

    void Form_Load();
    void cmdSave_Click();
    void cmdIgnore_Click();

    QLineEdit *txtSname = nullptr, *txtFname = nullptr, *txtMname = nullptr;
    QLineEdit *txtHospNo = nullptr, *txtAdmNo = nullptr, *txtAdmDate = nullptr, *txtRoomNo = nullptr, *txtDoctor = nullptr;
    QLineEdit *txtNoticeDate = nullptr, *txtOrderDate = nullptr, *txtDischargeNurse = nullptr;
    QTextEdit* txtRemarks = nullptr;
    QLineEdit *txtClearedBy = nullptr, *txtClearDate = nullptr;
    QTextEdit* txtClearRemarks = nullptr;
    QPushButton *cmdSave = nullptr, *cmdIgnore = nullptr;

    void done(int r) override;

private:
    void CloseForm();
    void trail(const QString& text);
};
