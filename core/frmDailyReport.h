#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

// The options of the transaction report ("Daily Transaction Report"): the period, the patient class
// (one button per class, and "E&xit"), and optionally one exam or supply from the department's list.
// Every button writes gstrDateFrom, gstrDateTo, gstrPatientClass (the button's index), gstrReportItemCode
// and gstrPerExam; "E&xit" then writes "CANCEL" into gstrDateFrom. Closing the window by its close box
// is the same as "E&xit". Shown modally by the main window's transaction report button.
class frmDailyReport : public QDialog {
    Q_OBJECT
public:
    explicit frmDailyReport(QWidget* parent = nullptr);

    QLabel* lblHeading = nullptr;
    QLabel* lblStart = nullptr;
    QLabel* lblEnd = nullptr;
    QDateEdit* dtpReportDate = nullptr;
    QDateEdit* dtpEndDate = nullptr;
    QCheckBox* chkOption = nullptr;
    QGroupBox* fraProcedure = nullptr;
    QComboBox* cboProcedure = nullptr;
    std::array<QPushButton*, 5> cmdOptions{}; // IN, OUT, CASH, ALL, Exit

    static constexpr int kExit = 4;
    static QString initialProcedureText() { return QStringLiteral("List of Exams/Procedure"); }

    void Form_Load();
    void chkOption_Click();
    void cmdOptions_Click(int index);

    // The item code the report is asked for: the code of the chosen entry, or the first five
    // characters of the typed text, trimmed ("List" when nothing was chosen).
    QString itemCode() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void fillProcedures();
    void answer(int index);
    bool m_answered = false;
};
