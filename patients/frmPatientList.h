#pragma once
#include "patients/PatientChooser.h"

// The chooser of the regular and walk-in look-ups: lists patients with the query template its
// opener gives, and can register a walk-in patient and then list the new patient.
class frmPatientList : public PatientChooser {
    Q_OBJECT
public:
    explicit frmPatientList(QWidget* parent = nullptr);

    // Written by the opener before the window is shown
    QString ListCaption; // the window's caption and banner
    QString CurrentCaption; // caption of the "Current Registration Only" box; empty hides it
    QString PatientQuery; // "PROC '#1','#2','#3'": #1 flag, #2 search type, #3 search text
    bool EnableAddPatient = false; // shows "&Add Cash Patient"

    // The call PatientQuery names, with the three values in place of its placeholders.
    ProcCall spPatientList(const QString& strCurrent, const QString& strType, const QString& strCriteria) const;

    void cmdAddWalkIn_Click();

    QPushButton* cmdAddWalkIn = nullptr;

protected:
    QString currentFlag() const override;
    ProcCall statement(const QString& strCurrent, const QString& strType, const QString& strCriteria) override;
    void prepareShowing() override;
};
