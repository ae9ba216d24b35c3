#pragma once
#include <QDialog>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;
namespace qui {
class ListGrid;
}

// "List of Assessment Entries": the cash assessments of a period, narrowed by the patient's name;
// reprints an assessment's slip and revokes an open one.
class frmListAssessment : public QDialog {
    Q_OBJECT
public:
    explicit frmListAssessment(QWidget* parent = nullptr);

    void Form_Load();
    void LoadAssessments();
    void LoadAssessmentsByName();
    void cmdPrint_Click();
    void cmdRevoke_Click();
    void mfgrdPatient_DblClick();
    void cmdCancel_Click();

    // A picker's value as the statement takes it: the short date, with the time when not midnight.
    static QString pickerText(const QDateTimeEdit* picker);

    QLineEdit* txtAssesNo = nullptr;
    QPushButton* cmdSearch = nullptr;
    QDateTimeEdit* dtSDate = nullptr;
    QDateTimeEdit* dtEDate = nullptr;
    qui::ListGrid* mfgrdPatient = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdRevoke = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool hasAssessment() const;
    void revoke();
};
