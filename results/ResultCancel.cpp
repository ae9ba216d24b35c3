#include "results/ResultCancel.h"

#include "platform/db/Database.h"
#include "platform/db/DateText.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace results {

namespace {

// The request and its result row as a cancellation sees them; an empty set for a request with
// neither a result row nor the status "W".
qdb::RecordSet readRequest(qdb::Database& db, const QString& transNum)
{
    return db.query("SELECT B.HospNum, B.IDNum, B.RequestNum, B.RevenueID, B.RefNum, B.ItemID, C.QelExam AS Exam, "
                    "B.RequestStatus, A.RequestNum IS NOT NULL AS HasResult, A.resultdate, A.SavedAt "
                    "FROM CLINICAL_AREA..tbPulmoMaster B "
                    "LEFT JOIN CLINICAL_AREA..tbPulmoResult A ON A.RequestNum = B.RequestNum "
                    "INNER JOIN BUILD_FILE..tbCoQelExam C ON B.ItemID = C.QelExamID "
                    "WHERE B.RequestNum = ? AND (A.RequestNum IS NOT NULL OR B.RequestStatus = 'W')",
                    {transNum});
}

// True when the row read now is the request as it was retrieved: its status, and the same result
// row (or still none).
bool unchanged(const qdb::RecordSet& now, const CancelRow& retrieved)
{
    return !now.isEmpty() && now.text(0, "RequestStatus") == retrieved.status &&
           now.value(0, "HasResult").toBool() == retrieved.hasResult && now.text(0, "resultdate") == retrieved.resultDate &&
           now.text(0, "SavedAt") == retrieved.savedAt;
}

} // namespace

QString changedMeanwhileText()
{
    return QStringLiteral("This result was changed or cancelled on another workstation. Retrieve it again.");
}

std::optional<CancelRow> retrieveForCancel(qdb::Database& db, const QString& transNum)
{
    const qdb::RecordSet rs = readRequest(db, transNum);
    if (rs.isEmpty())
        return std::nullopt;
    CancelRow r;
    r.requestNum = rs.text(0, "RequestNum");
    r.hospNum = rs.text(0, "HospNum");
    r.idNum = rs.text(0, "IDNum");
    r.refNum = rs.text(0, "RefNum");
    // The patient's name as the name function gives it (master file, then walk-ins).
    r.patientName = db.call("PATIENT_DATA..fn_GetPatientName", {r.hospNum}).text(0, "PatientName");
    r.revenueID = rs.text(0, "RevenueID");
    r.itemID = rs.text(0, "ItemID");
    r.exam = rs.text(0, "Exam");
    r.status = rs.text(0, "RequestStatus");
    r.hasResult = rs.value(0, "HasResult").toBool();
    r.resultDate = rs.text(0, "resultdate");
    r.savedAt = rs.text(0, "SavedAt");
    return r;
}

CancelOutcome cancelResult(qdb::Database& db, const CancelInput& in)
{
    qdb::Transaction tx(db);
    const QString request = in.row.requestNum;
    // Another workstation may have cancelled, revoked or saved it again since it was retrieved.
    if (!unchanged(readRequest(db, request), in.row)) {
        tx.rollback();
        return {false, changedMeanwhileText()};
    }
    // The result row kept whole in the audit row.
    const qdb::RecordSet result = db.query("SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
    QString copy;
    if (!result.isEmpty()) {
        QJsonObject o;
        for (int c = 0; c < result.columnCount(); ++c)
            o.insert(result.columnName(c), QJsonValue::fromVariant(result.value(0, c)));
        copy = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    db.exec("INSERT INTO CLINICAL_AREA..tbPulmoCancelledResults(Hospnum, Idnum, PatientName, RequestNum, RevenueID, ItemCode, "
            "Itemname, CancelledBy, CancelledDate, ReasonOfCancellation, CancelledResult) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {in.row.hospNum, in.row.idNum, in.row.patientName, request, in.row.revenueID, in.row.itemID, in.row.exam,
             in.cancelledBy, qdt::storage(db.now()), in.reason, copy.isEmpty() ? QVariant() : QVariant(copy)});
    db.exec("DELETE FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
    db.exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'X' WHERE RequestNum = ? AND RequestStatus = 'W'", {request});
    tx.commit();
    return {true, {}};
}

} // namespace results
