/*
 * Answers whether a user holds one right: the database first spreads the user's saved rights into
 * rows, then the right's row is looked for.
 */
#include "core/clsCheckAccess.h"

#include "core/modGlobals.h"
#include "platform/db/Database.h"

bool clsCheckAccess::WithRights(const QString& UserID, const QString& FormID)
{
    qdb::Database& db = modGlobals::connection();
    db.call("CLINICAL_AREA..spPulmo_GetSavedUserRights", {UserID});
    const qdb::RecordSet rs = db.query(
        "SELECT * FROM CLINICAL_AREA..tbPulmoDumpUserRights WHERE RightsID = ? and EmployeeID = ? ", {FormID.trimmed(), UserID});
    return !rs.isEmpty();
}
