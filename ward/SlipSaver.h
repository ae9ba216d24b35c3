#pragma once
#include "ward/SlipRules.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace qdb {
class Database;
}

// The save of a pharmacy or central-supply request slip, without a window: each complete row
// becomes one log book row (STATION..Nurse_AppendNurseLogBook), the pharmacy slip adds its change
// log entry, all in one transaction dated with the server's clock read inside it.
namespace slip {

struct SaveResult {
    bool saved = false;
    bool failed = false; // a statement failed (rolled back); false for a refusal before writing
    bool busy = false; // failed because the database stayed busy: the message is the program's busy words
    QString message; // the refusal or the failure, as the window shows it ("" after a pharmacy save)
    int rowsWritten = 0;
    QDateTime serverNow; // the server clock the rows carry (gdtmServerDate)
};

// Refuses a slip without a complete row, or with a filled row that is not complete (named by its
// row number), before anything is written. A failing statement rolls the whole save back and
// answers "Error While Saving Pharmacy Requests  " + the reason (a busy database: the program's busy
// words); nothing of that save remains.
SaveResult saveSlip(qdb::Database& db, const SlipHeader& header, const QList<SlipRow>& rows, Twin t);

// The refusals of the save, before the transaction ("" when the rows may be saved).
QString slipRefusal(const QList<SlipRow>& rows, Twin t);

} // namespace slip
