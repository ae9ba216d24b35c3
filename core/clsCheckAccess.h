#pragma once
#include <QString>

// The access check of the guarded entries of the main window.
class clsCheckAccess {
public:
    // True when the user may use the entry FormID (a RightsID "1" to "20"): the user's saved rights
    // are put in their one-row-per-right form (CLINICAL_AREA..spPulmo_GetSavedUserRights) and a row
    // for the right is looked for. Nothing is remembered between checks, so a right granted or
    // withdrawn counts from the next check. FormID is taken without surrounding blanks, UserID as
    // given (an employee code with a trailing blank finds no rights). A database failure throws
    // qdb::DbError (the calling action's guard reports it).
    bool WithRights(const QString& UserID, const QString& FormID);
};
