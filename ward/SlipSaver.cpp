/*
 * Validates and saves a request slip. `slipRefusal` scans the rows before any write. `saveSlip`
 * then reads the server clock and appends one log book row per complete row, adding a change log
 * entry for pharmacy slips, all in one transaction. Database errors give a result with `failed`
 * set and the row count reset.
 */
#include "ward/SlipSaver.h"

#include "platform/db/Database.h"

namespace slip {

QString slipRefusal(const QList<SlipRow>& rows, Twin t)
{
    bool any = false;
    for (int i = 0; i < rows.size(); ++i) {
        // The first incomplete row is reported, numbered from 1, so later rows are named only once
        // it is fixed.
        if (incompleteRow(rows[i], t))
            return QStringLiteral("Row %1 is not complete: enter its %2 or delete the row before saving.")
                .arg(i + 1)
                .arg(t == Twin::Pharmacy ? QStringLiteral("code, frequency and quantity") : QStringLiteral("code and quantity"));
        any = any || completeRow(rows[i], t);
    }
    if (!any)
        return QStringLiteral("There is no complete request to save.");
    return QString();
}

SaveResult saveSlip(qdb::Database& db, const SlipHeader& header, const QList<SlipRow>& rows, Twin t)
{
    SaveResult r;
    if (const QString refusal = slipRefusal(rows, t); !refusal.isEmpty()) {
        r.message = refusal;
        return r;
    }
    try {
        qdb::Transaction tx(db);
        // The clock is read once, so every row carries the same stamp, which the result also
        // returns.
        r.serverNow = db.now();
        for (const SlipRow& row : rows) {
            if (!completeRow(row, t))
                continue;
            db.call("STATION..Nurse_AppendNurseLogBook", logBookArguments(header, row, t, r.serverNow));
            ++r.rowsWritten;
        }
        if (t == Twin::Pharmacy)
            db.call("BUILD_FILE..spBuild_LogUserUpdate",
                    {header.employeeCode, header.revenueId, QStringLiteral("SAVE PHARMACY REQUEST ") + header.idNum.trimmed()});
        tx.commit();
    } catch (const qdb::DbError& e) {
        // The counted rows were not committed, so the count goes back to 0.
        r.rowsWritten = 0;
        r.failed = true;
        r.busy = e.busy();
        r.message = e.busy() ? e.reason() : QStringLiteral("Error While Saving Pharmacy Requests  ") + e.reason();
        return r;
    }
    r.saved = true;
    if (t == Twin::Supply)
        r.message = QStringLiteral("Data Successfully Saved.");
    return r;
}

} // namespace slip
