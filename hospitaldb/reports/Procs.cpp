#include "hospitaldb/reports/Reports.h"

// The procedures behind the report option windows.
namespace hdb {

namespace {

using qdb::Database;
using qdb::ProcedureRegistry;

// The department's own revenue code: its exams are the ones billed under it.
constexpr auto kDepartmentRevenue = "PA";

// The department's active exams (by name), then the active supplies of the stock master (by name):
// ItemID, ItemName, ItemKind ("EXAM" or "SUPPLY"). No arguments.
qdb::RecordSet listOfExamsSupply(Database& db, const QStringList&)
{
    return db.query(QStringLiteral("SELECT ItemID, ItemName, ItemKind FROM ("
                                   "  SELECT QelExamID AS ItemID, QelExam AS ItemName, 'EXAM' AS ItemKind, 0 AS Part"
                                   "  FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = ? AND Active <> 0"
                                   "  UNION ALL"
                                   "  SELECT ItemID, ItemName, 'SUPPLY', 1"
                                   "  FROM INVENTORY..tbInvMaster WHERE ItemType = ? AND Inactive = 0"
                                   ") ORDER BY Part, ItemName COLLATE NOCASE, ItemID"),
                    {QString::fromLatin1(kDepartmentRevenue), QStringLiteral("CS")});
}

} // namespace

void registerReportProcedures()
{
    ProcedureRegistry::add(QStringLiteral("CLINICAL_AREA..spPulmo_ListofExamsSupply"),
                           {{}, {}, {"ItemID", "ItemName", "ItemKind"}}, listOfExamsSupply);
    registerCatalogueProcedures();
}

} // namespace hdb
