#pragma once
#include "patients/PatientLookupRecord.h"

#include <QString>

// Finds one regular patient (a patient of the master file with a stay: an admission, or an
// out-patient registration) by admission or registration number. A key that names exactly one is
// taken at once; otherwise, when the caller allows it, the chooser frmPatientList ("Regular
// Patients") lists them. A failed call leaves the record as it was.
class clsRegularPatientSearch {
public:
    bool ValidatePatient(const QString& AdmNum, bool ViewList);

    QString HospitalNumber() const { return m_rec.HospitalNumber; }
    QString IdNumber() const { return m_rec.IdNumber; }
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

    static constexpr const char* kProcedure = "Clinical_Area..spGlobal_RegularPatients";
    static constexpr const char* kQueryTemplate = "Clinical_Area..spGlobal_RegularPatients '#1','#2','#3'";

private:
    PatientLookupRecord m_rec;
};
