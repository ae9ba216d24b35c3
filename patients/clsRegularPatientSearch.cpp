/*
 * Regular-patient look-up, done by patientlookup::lookupWithChooser with the regular procedure,
 * the "Regular Patients" chooser title and Kind::Regular.
 */
#include "patients/clsRegularPatientSearch.h"

#include "core/modGlobals.h"

bool clsRegularPatientSearch::ValidatePatient(const QString& AdmNum, bool ViewList)
{
    return patientlookup::lookupWithChooser(modGlobals::connection(), kProcedure, AdmNum, ViewList,
                                            QStringLiteral("Regular Patients"), kQueryTemplate, false,
                                            patientlookup::Kind::Regular, m_rec);
}
