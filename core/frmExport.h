#pragma once
#include <QDialog>

class QDate;
class QDateEdit;
class QLabel;
class QPushButton;

// A period dialog ("Date Entry") that opens the monthly report itself: "&Ok" checks the period (the
// end no later than today, the start no later than the end; otherwise "Invalid Report Period..."
// and the window stays), opens Reports/PulmoMonthly.rpt on CLINICAL_AREA with the day after the end
// date, gstrCompany and the end date, closes, and shows the report with its group tree.
// No window or menu opens it.
class frmExport : public QDialog {
    Q_OBJECT
public:
    explicit frmExport(QWidget* parent = nullptr);

    QLabel* lblStart = nullptr;
    QLabel* lblEnd = nullptr;
    QDateEdit* dtStart = nullptr;
    QDateEdit* dtEnd = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    static QString reportFile() { return QStringLiteral("PulmoMonthly.rpt"); }
    static QString invalidPeriodText() { return QStringLiteral("Invalid Report Period..."); }
    // The period &Ok accepts: the end no later than today and the start no later than the end.
    static bool periodIsValid(const QDate& start, const QDate& end, const QDate& today);

    void Form_Load();
    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
