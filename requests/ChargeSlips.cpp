/*
 * Runs the charge slip's reprint and its next-number counter directly on the database.
 * refillForReprint copies a slip's stored lines back into the print buffer and logs the reprint.
 * setNextSlipNumber checks a typed number with parseSlipNumber and slipNumberInUse before writing
 * the counter. Both hold a busy message and a transaction for the whole run and commit only at the
 * end, so an early return leaves no write behind.
 */
#include "requests/ChargeSlips.h"

#include "platform/db/Database.h"

namespace chargeslips {

QString refillForReprint(qdb::Database& db, const QString& reference, const QString& employeeCode, const QString& department)
{
    const qdb::BusyWords busy(db, qdb::busyText(QStringLiteral("The charge slip was not reprinted")));
    qdb::Transaction tx(db);
    const qdb::RecordSet lines = db.call(QStringLiteral("CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum"), {reference});
    if (lines.isEmpty())
        return QString();
    // The statements use the trimmed slip number from the first row's first column, but the caller
    // gets it as read, blanks included.
    const QString slipNumber = lines.text(0, 0); // "charge slip no."
    // Deleting the rows under that number first means the saves below leave only this slip's
    // current lines there.
    db.exec(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ?"), {slipNumber.trimmed()});
    for (int r = 0; r < lines.rowCount(); ++r) {
        db.call(QStringLiteral("Clinical_Area..sp_pulmosavechargeslip"),
                {lines.text(r, "code"), lines.text(r, "Examination") + QLatin1Char(' '), lines.text(r, "Quantity"),
                 lines.text(r, "Amount"), lines.text(r, "Remarks"), slipNumber.trimmed()});
    }
    db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            {employeeCode, department, QStringLiteral("REPRINT CHARGESLIP ") + slipNumber.trimmed()});
    tx.commit();
    return slipNumber;
}

std::optional<qint64> parseSlipNumber(const QString& typed)
{
    const QString t = typed.trimmed();
    // Twelve digits at most keeps toLongLong inside qint64, and the digit loop refuses signs,
    // decimals and inner blanks.
    if (t.isEmpty() || t.size() > 12)
        return std::nullopt;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const qint64 n = t.toLongLong();
    // Leading zeros pass, so " 0042 " gives 42, while "0" or "000" gives 0 and is refused.
    return n >= 1 ? std::optional<qint64>(n) : std::nullopt;
}

bool slipNumberInUse(qdb::Database& db, const QString& number)
{
    // For number 42 the laboratory is asked about "C42W", and the query then looks for "C42PA" or
    // "C42R" as a reference, or 42 as an issued number.
    if (!db.call(QStringLiteral("Laboratory..Verifiy_Chargeslip"), {QStringLiteral("C") + number + QStringLiteral("W")})
             .isEmpty())
        return true;
    const QString pa = QStringLiteral("C") + number + QStringLiteral("PA");
    const QString r = QStringLiteral("C") + number + QStringLiteral("R");
    return !db.query(QStringLiteral("SELECT 1 FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum IN (?1, ?2) "
                                    "UNION ALL SELECT 1 FROM CLINICAL_AREA..tbPulmoIssuedSlip WHERE RefNum IN (?1, ?2) "
                                    "OR ChargeSlip = CAST(?3 AS INTEGER) LIMIT 1"),
                     {pa, r, number})
                .isEmpty();
}

QString inUseText() { return QStringLiteral("Charge Slip Number Already Exist, Try Another One."); }

QString notANumberText() { return QStringLiteral("Charge Slip Number must be a whole number from 1."); }

SlipSetting setNextSlipNumber(qdb::Database& db, const QString& typed)
{
    const std::optional<qint64> n = parseSlipNumber(typed);
    if (!n)
        return SlipSetting::NotANumber;
    // Rebuilding the text from the parsed value drops leading zeros, so "0042" is checked as 42's
    // references.
    const QString number = QString::number(*n);
    const qdb::BusyWords busy(db, qdb::busyText(QStringLiteral("The charge slip number was not changed")));
    qdb::Transaction tx(db);
    // The saves count up from the counter: a number at or below one already issued would be
    // issued again.
    const qint64 highest =
        db.scalar(QStringLiteral("SELECT coalesce(max(ChargeSlip), 0) FROM CLINICAL_AREA..tbPulmoIssuedSlip")).toLongLong();
    // With 100 the highest issued, 100 gives InUse and 101 goes on to the reference checks.
    if (*n <= highest || slipNumberInUse(db, number))
        return SlipSetting::InUse; // rolled back: nothing was written
    // There is no WHERE clause, so every row of the counter table takes the number.
    db.exec(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = ?"), {*n});
    tx.commit();
    return SlipSetting::Stored;
}

} // namespace chargeslips
