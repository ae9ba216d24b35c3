#include "hospitaldb/reports/Reports.h"

namespace hdb {

// Its schema steps, in order (the module's version is their number).
Module reportsModule()
{
    Module m;
    m.name = "reports";
    m.steps = {
        [](qdb::Database& db) {
            // The supplies of the exam-and-supply list are looked up by kind.
            db.execScript(R"(
CREATE INDEX ix_tbInvMaster_Type ON INVENTORY..tbInvMaster(ItemType, Inactive, ItemName COLLATE NOCASE);
)");
        },
    };
    m.registerProcedures = registerReportProcedures;
    return m;
}

} // namespace hdb
