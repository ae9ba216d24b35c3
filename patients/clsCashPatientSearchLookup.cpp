/*
 * Walk-in look-up, done by patientlookup::lookupWithChooser with the cash procedure, the "Walk In
 * Patients" chooser title and Kind::Cash.
 */
#include "patients/clsCashPatientSearch.h"

#include "core/modGlobals.h"

bool clsCashPatientSearch::ValidatePatient(const QString& AdmNum, bool ViewList)
{
    return patientlookup::lookupWithChooser(modGlobals::connection(), kProcedure, AdmNum, ViewList,
                                            QStringLiteral("Walk In Patients"), kQueryTemplate, true, patientlookup::Kind::Cash,
                                            m_rec);
}
