/*
 * Passes activity-trail text to ActivityTrail::Write under the given employee code.
 */
#include "patients/clsCashPatientSearch.h"

#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"

void clsCashPatientSearch::Update_LogFile(const QString& employeeCode, const QString& text)
{
    ActivityTrail::Write(employeeCode, text);
}
