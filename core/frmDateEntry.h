#pragma once
#include <QDialog>
#include <array>

class QDateEdit;
class QLabel;
class QPushButton;

// The report-period dialog ("Date Entry"): start and end date, OK and Cancel as picture buttons.
// OK writes gstrDateFrom and gstrDateTo (the workstation's short date, "M/d/yyyy"); Cancel writes
// "CANCEL" into gstrDateFrom and leaves gstrDateTo alone. Shown modally by every opener; it is
// left through its two buttons only (Esc and Enter do nothing; closing it otherwise is a Cancel).
class frmDateEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmDateEntry(QWidget* parent = nullptr);

    QLabel* lblHeading = nullptr;
    QLabel* lblStart = nullptr;
    QLabel* lblEnd = nullptr;
    QDateEdit* dtStart = nullptr;
    QDateEdit* dtEnd = nullptr;
    std::array<QPushButton*, 2> cmdDate{}; // 0 OK, 1 Cancel

    void Form_Load();
    void cmdDate_Click(int index);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_answered = false;
};

namespace reportdialogs {
// A date picker as the period dialogs show it: "MM/dd/yyyy", with a calendar to drop down.
QDateEdit* datePicker(QWidget* parent, const char* name);
// The pictures of the OK and Cancel buttons (a green tick, a red cross).
QIcon okIcon();
QIcon cancelIcon();
} // namespace reportdialogs
