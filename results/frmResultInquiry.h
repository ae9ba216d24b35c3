#pragma once
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace qui {
class ListGrid;
}

// "List of Patients": the result inquiry's patient search by family name or hospital number.
class frmResultInquiry : public QWidget {
    Q_OBJECT
public:
    explicit frmResultInquiry(QWidget* parent = nullptr);

    void Form_Load();
    void tlbbtnSearch_Click();
    void cmdCashPatient_Click();
    void cmdProcess_Click();
    void cmdClose_Click();
    void txtTextSearch_Change();

    bool CashMode = false;

    QComboBox* cboSearchBy = nullptr;
    QLineEdit* txtTextSearch = nullptr;
    QToolButton* tlbbtnSearch = nullptr;
    qui::ListGrid* mfgrdPatient = nullptr;
    QPushButton *cmdProcess = nullptr, *cmdClose = nullptr, *cmdCashPatient = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void search(const QString& procedure, bool cash);
};

// "List of Results": the chosen patient's resulted exams; an exam reopens in its result window.
class frmResultInq : public QWidget {
    Q_OBJECT
public:
    explicit frmResultInq(QWidget* parent = nullptr);

    // False when the patient has no resulted exam any more (the window is not shown).
    bool Form_Load();
    void cmdProcess_Click();
    void tlbView_Click();
    void tlbNextPatient_Click();
    void cmdExit_Click();

    QString PatHospNum;
    QString CashPatient; // "Y" walk-in, "N" master file
    QString Requestnum;

    QLineEdit *txtLname = nullptr, *txtFname = nullptr, *txtMname = nullptr, *txtHospNum = nullptr, *txtSex = nullptr,
              *txtAge = nullptr;
    QToolButton *tlbView = nullptr, *tlbNextPatient = nullptr;
    qui::ListGrid* ssdbgrdExams = nullptr;
    QPushButton *cmdProcess = nullptr, *cmdExit = nullptr;
};

namespace results {
// The family and given name a "Last Name" search sends: the text before the first comma and
// everything after it, untrimmed (no comma: the whole text and "").
QPair<QString, QString> inquiryNames(const QString& text);
} // namespace results
