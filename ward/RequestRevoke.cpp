/*
 * Revokes one ward request for one department inside a single transaction. It reads the
 * department's earliest log book row for the patient and request number and applies the status
 * rule from `revokeCheck`. It then marks the matching communication file row and that log book row
 * "R" before committing.
 */
#include "ward/RequestRevoke.h"

#include "platform/db/Database.h"
#include "ward/SlipRules.h"

namespace slip {

RevokeResult revokeRequest(qdb::Database& db, const QString& dept, const QString& idNum, const QString& requestNum)
{
    // The trimmed number is used for the lookup and for both updates, so all three statements
    // match the same rows.
    const QString number = requestNum.trimmed();
    qdb::Transaction tx(db);
    const qdb::RecordSet log = db.query("SELECT LogID, RecordStatus FROM STATION..tbNurseLogBook "
                                        "WHERE IdNum = ? AND RequestNum = ? AND RevenueID = ? ORDER BY LogID LIMIT 1",
                                        {idNum, number, dept});
    if (log.isEmpty())
        return {false, QStringLiteral("Record Not Successfully Revoked")};
    // A null status is passed as empty text, which `revokeCheck` allows.
    const RevokeCheck check = revokeCheck(log.value(0, 1).isNull() ? QString() : log.text(0, 1));
    if (!check.allowed)
        return {false, check.refusal};
    // (IdNum, RequestNum) is unique in the communication file: one row at most.
    db.exec(
        "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R' WHERE IdNum = ? AND RequestNum = ? AND RevenueID = ?",
        {idNum, number, dept});
    db.exec("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R' WHERE LogID = ?", {log.value(0, 0)});
    tx.commit();
    return {true, QStringLiteral("Record Successfully Revoked")};
}

} // namespace slip
