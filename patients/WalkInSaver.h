#pragma once
#include "patients/WalkInRules.h"

#include <QString>

namespace qdb {
class Database;
}

// The saves of walk-in registration and of the walk-in file update, without a window: check, one
// transaction with the number taken inside it, commit, then the answer the window tells.
namespace walkin {

// The next walk-in hospital number, taken inside the caller's open transaction: the counter row
// PATIENT_DATA..tbLastWalkInNum is advanced, and again past every number already filed (a skipped
// number stays consumed). Throws qdb::DbError when there is no counter row or it holds no number.
QString NextWalkInHospNum(qdb::Database& db);

struct SaveResult {
    bool saved = false;
    QString message; // the refusal or failure to show ("" after a save)
    QString title; // its title
    QString number; // the walk-in number taken
    QString mode; // "0" new, "1" an existing walk-in rewritten
    bool busy = false; // refused because the database stayed busy: nothing was saved, try again
};

// Registers a walk-in through `procedure` (CLINICAL_AREA..sp_Pulmoaddcashpatient or
// RADIOLOGY..sp_nucaddcashpatient). The entry is checked first (nothing is written on a refusal);
// then, in one transaction: the number, the mode read (always "0" with alwaysInsert), the add
// procedure, commit. A failure rolls everything back and answers "Data Not Successfully Saved!"; a
// database that stayed busy answers qdb::busyText() instead (busy set).
SaveResult registerWalkIn(qdb::Database& db, const QString& procedure, const EntryCheck& check, const WalkInRecord& record,
                          bool alwaysInsert = false);

// Rewrites a loaded walk-in and writes its change-log row ("UPDATE WALK-IN FILE " + number), in one
// transaction. A number no longer filed is refused with a message, and nothing is written.
SaveResult updateWalkIn(qdb::Database& db, const WalkInUpdate& update, const QString& employeeCode, const QString& module);
QString notOnFileText(const QString& hospNum);

} // namespace walkin
