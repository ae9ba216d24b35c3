#include "ward/DischargeClearance.h"

#include "platform/db/Database.h"

namespace discharge {

QString pendingMessage()
{
    return QStringLiteral("The patient still have pending requests. ") +
           QStringLiteral("Please process the requests before clearing the patient for discharge.");
}

bool hasPendingRequests(qdb::Database& db, const QString& admission, const QString& revenueID)
{
    return !db.call(QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient"), {admission, revenueID}).isEmpty();
}

Result clear(qdb::Database& db, const QString& admission, const QString& userID, const QString& remarks, const QString& revenueID)
{
    qdb::Transaction tx(db);
    // A request charged or sent since the list was read keeps the patient from clearance.
    if (hasPendingRequests(db, admission, revenueID))
        return {false, pendingMessage()};
    QString text = remarks;
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    const qdb::RecordSet done =
        db.call(QStringLiteral("Clinical_Area..sp_Pulmo_ClearPatientForDischarge"), {admission, userID, text});
    // Cleared meanwhile from another workstation (or no notice at all): nothing to record.
    if (done.isEmpty() || done.value(0, 0).toInt() == 0)
        return {false, QStringLiteral("The patient has no discharge notice waiting for clearance.")};
    db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            {userID, revenueID, QStringLiteral("DISCHARGE NOTICE(CLEAR PATIENT) ") + admission});
    tx.commit();
    return {true, {}};
}

} // namespace discharge
