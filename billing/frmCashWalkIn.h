#pragma once
#include "platform/db/Database.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
namespace qui {
class ListGrid;
}

// "PATIENT'S LIST": the in-patient picker of the cash assessment. It lists the current admissions and
// open out-patient registrations whose last name starts with the searched name, and takes only a
// patient under cash basis, writing the choice straight into the assessment window's boxes.
class frmCashWalkIn : public QDialog {
    Q_OBJECT
public:
    explicit frmCashWalkIn(QWidget* parent = nullptr);

    void Form_Load();
    qdb::RecordSet PatientList(const QString& name);
    void Search();
    void Pick();
    void cmdSearch_Click();
    void cmdCancel_Click();

    // The cash-basis rules, over what the database answers: an admission is under cash basis unless
    // its okeyqel flag is set; a registration when its account number is numeric. No row: accepted.
    static bool admissionUnderCashBasis(const QVariant& okeyqel);
    static bool registrationUnderCashBasis(bool found, const QVariant& accountNum);

    QLineEdit* txtCash = nullptr;
    QToolButton* cmdSearch = nullptr;
    qui::ListGrid* MSHflexCash = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdRegister = nullptr;

    QString mstrIdNum; // the IdNum of the row being picked
    QString mstrRoomID; // the room found for it

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
