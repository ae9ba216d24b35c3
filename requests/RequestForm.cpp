/*
 * Marks one transaction's request form printed with a single update whose table depends on the
 * reference.
 */
#include "requests/RequestForm.h"

#include "platform/db/Database.h"
#include "requests/SlipSearchRules.h"

namespace requestform {

int markPrinted(qdb::Database& db, const QString& hospitalNumber, const QString& reference)
{
    // References classed as cash assessments update by Ornumber; any other reference updates the
    // request rows by Refnum.
    if (slipsearch::printedTable(reference) == slipsearch::PrintedTable::CashAssessment)
        return db.exec("UPDATE Billing..tbcashAssessment SET Printed = 'Y' "
                       "WHERE HospNum = ? AND Ornumber = ? AND coalesce(Printed, '') = ''",
                       {hospitalNumber, reference});
    return db.exec("UPDATE Clinical_Area..tbPulmoMaster SET Printed = 'Y' "
                   "WHERE HospNum = ? AND Refnum = ? AND coalesce(Printed, '') = ''",
                   {hospitalNumber, reference});
}

} // namespace requestform
