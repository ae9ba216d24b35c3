#pragma once
#include "patients/PatientLookupRecord.h"

#include <QString>

// Finds one registered out-patient visit by registration number. A key that names exactly one
// registration is taken at once; otherwise the chooser frmRegisteredOPD lists the registrations,
// and a registration chosen there must pass the account checks (closed account, personal account,
// the Wexmora programme) before it is taken.
//
// The caller makes a new object for each look-up, calls ValidatePatient and reads the record when it
// returned True. A failed call leaves the record as it was.
class clsOutpatientSearch {
public:
    bool ValidatePatient(const QString& AdmNum);
    // True when the registration belongs to the Wexmora programme.
    bool isWexmoraPatient(const QString& strAdmNum);

    QString IdNumber() const { return m_rec.IdNumber; }
    QString HospitalNumber() const { return m_rec.HospitalNumber; }
    QString LastName() const { return m_rec.LastName; }
    QString FirstName() const { return m_rec.FirstName; }
    QString MiddleName() const { return m_rec.MiddleName; }
    QString AccountNum() const { return m_rec.AccountNum; }
    QString Company() const { return m_rec.Company; }
    QString AdmDate() const { return m_rec.AdmDate; }
    QString AdmTime() const { return m_rec.AdmTime; }
    QString DcrDate() const { return m_rec.DcrDate; }
    QString DcrTime() const { return m_rec.DcrTime; }
    QString BillingDate() const { return m_rec.BillingDate; }
    QString Sex() const { return m_rec.Sex; }
    QString BirthDate() const { return m_rec.BirthDate; }
    QString Age() const { return m_rec.Age; }
    QString HouseStreet() const { return m_rec.HouseStreet; }
    QString Barangay() const { return m_rec.Barangay; }
    QString Town() const { return m_rec.Town; }
    QString Province() const { return m_rec.Province; }
    QString CivilStatus() const { return m_rec.CivilStatus; }

    // The two refusals, as the account checks show them.
    static QString closedAccountText();
    static QString personalAccountText();

private:
    // The account checks on a chosen registration; shows the refusals' messages.
    bool accountAccepted(const qdb::RecordSet& rs, const QString& chosen);

    PatientLookupRecord m_rec;
};
