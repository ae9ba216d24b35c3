/*
 * stillWaiting asks whether a line of the request still has no status. revoke runs the revoke
 * procedure and the change log row in one transaction. When the procedure reports zero or returns
 * no row, revoke returns without committing.
 */
#include "ward/CommRequests.h"

#include "platform/db/Database.h"

namespace commfile {

bool stillWaiting(qdb::Database& db, const RequestKey& key)
{
    // A blank and a null RecordStatus both count as waiting, through coalesce.
    return db
        .query("SELECT 1 FROM STATION..tbNurseCommunicationFile WHERE IdNum = ? AND RefNurseReq = ? AND RevenueID = 'PA' "
               "AND coalesce(RecordStatus, '') = '' LIMIT 1",
               {key.number.trimmed(), key.reference.trimmed()})
        .rowCount() > 0;
}

bool revoke(qdb::Database& db, const RequestKey& key, const QString& user, const QString& module)
{
    qdb::Transaction tx(db);
    const qdb::RecordSet done = db.call(QStringLiteral("CLINICAL_AREA..spPulmo_RevokeNurseRequest"),
                                        {key.code.trimmed(), key.number.trimmed(), key.reference.trimmed()});
    if (done.isEmpty() || done.value(0, 0).toInt() == 0)
        return false; // the transaction rolls back: nothing was changed
    db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            {user, module, QStringLiteral("REVOKE COMM.REQUEST FORM ") + key.number.trimmed()});
    tx.commit();
    return true;
}

} // namespace commfile
