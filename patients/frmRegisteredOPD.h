#pragma once
#include "patients/PatientChooser.h"

// The chooser of the out-patient look-up: the registered out-patients, by last name or
// registration number, the open registrations only while "Current Registration Only" is ticked.
class frmRegisteredOPD : public PatientChooser {
    Q_OBJECT
public:
    explicit frmRegisteredOPD(QWidget* parent = nullptr);

    // The call for the flag ("0" open registrations only, "1" all), the search type and the text.
    static ProcCall spOutpatient(const QString& strCurrent, const QString& strType, const QString& strCriteria);

protected:
    QString currentFlag() const override;
    ProcCall statement(const QString& strCurrent, const QString& strType, const QString& strCriteria) override;
    QStringList ownHeaders() const override;
};
