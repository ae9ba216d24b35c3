#pragma once
#include "patients/PatientLookupRecord.h"

#include <QString>

// The cash-patient look-up class. Its one program-wide instance, gobjCashPatientSearch, is also
// where every window writes its activity trail.
class clsCashPatientSearch {
public:
    clsCashPatientSearch() = default;
    virtual ~clsCashPatientSearch() = default;
    clsCashPatientSearch(const clsCashPatientSearch&) = delete;
    clsCashPatientSearch& operator=(const clsCashPatientSearch&) = delete;

    // Appends text ("Open Request Entry Form; ", "Click Save; ", ...) to the activity trail of
    // this run's session row (glngLogSequence on gcnLog) when that row is open and belongs to
    // employeeCode; otherwise the text is lost. Never fails the caller's action.
    void Update_LogFile(const QString& employeeCode, const QString& text);

    // The walk-in look-up: finds one walk-in (cash) patient by hospital number. A key that names
    // exactly one is taken at once; otherwise, when the caller allows it, the chooser frmPatientList
    // ("Walk In Patients", with its "&Add Cash Patient" button) lists them. A failed call leaves the
    // record as it was. Look-ups write nothing to the activity trail.
    bool ValidatePatient(const QString& AdmNum, bool ViewList);

    QString HospitalNumber() const { return m_rec.HospitalNumber; }
    QString LastName() const { return m_rec.LastName; }
    QString FirstName() const { return m_rec.FirstName; }
    QString MiddleName() const { return m_rec.MiddleName; }
    QString Sex() const { return m_rec.Sex; }
    QString BirthDate() const { return m_rec.BirthDate; }
    QString Age() const { return m_rec.Age; }
    QString HouseStreet() const { return m_rec.HouseStreet; }
    QString Barangay() const { return m_rec.Barangay; }
    QString Town() const { return m_rec.Town; }
    QString Province() const { return m_rec.Province; }
    QString CivilStatus() const { return m_rec.CivilStatus; }

    static constexpr const char* kProcedure = "RADIOLOGY..spGlobal_CashPatients";
    static constexpr const char* kQueryTemplate = "RADIOLOGY..spGlobal_CashPatients '#1','#2','#3'";

private:
    PatientLookupRecord m_rec;
};
