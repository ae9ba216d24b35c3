/*
 * Checks and posts outpatient charges. validate() refuses a window snapshot before anything is
 * written. post() first rechecks the doctor codes against the database. In one transaction it then
 * settles the reference: the typed O.R. number, or a newly drawn charge-slip number. It writes one
 * request per line of the revenue department, plus doctors' charges when there is no O.R. number.
 * Under an O.R. number, a line no longer waiting rolls everything back and returns the refusal
 * text instead of throwing.
 */
#include "billing/CashPosting.h"

#include "core/DoctorCode.h"
#include "core/modStoredProcs.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace cashposting {

namespace {

// The numeric value of an amount text is 0: an empty text or one whose leading number is 0.
bool amountIsZero(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    // Only the leading run of digits, points, commas and one opening sign is read. "1,250.00 pcs"
    // reads 1250 and is not zero; "abc" or "-" reads nothing, fails to parse and counts as zero.
    while (end < t.size() &&
           (t[end].isDigit() || t[end] == '.' || t[end] == ',' || (end == 0 && (t[end] == '-' || t[end] == '+'))))
        ++end;
    const QString number = t.left(end).remove(',');
    bool ok = false;
    const double v = number.toDouble(&ok);
    return !ok || v == 0.0;
}

} // namespace

QString notWaitingText(const QString& exam, const QString& orNo)
{
    return QStringLiteral("The exam '") + exam.trimmed() + QStringLiteral("' is no longer waiting to be posted under O.R. Number ") +
           orNo.trimmed() + QStringLiteral(": it was posted or changed on another workstation. Nothing was saved.");
}

// Case-sensitive and untrimmed: "or12" and " OR12" are not O.R. numbers.
bool isOrNumber(const QString& orNo) { return orNo.left(2) == QLatin1String("OR"); }

Check validate(const Header& header, const QList<Line>& lines)
{
    bool anyEntry = false;
    for (const Line& l : lines)
        anyEntry = anyEntry || !l.exam.isEmpty();
    if (!anyEntry)
        return {Check::NoEntries, -1, QStringLiteral("There are no entries to be saved."), QString()};
    // Zero amounts are tolerated under an O.R. number. Otherwise the first coded line with a zero
    // amount is refused, reported by its 0-based index.
    if (!isOrNumber(header.orNo)) {
        for (int i = 0; i < lines.size(); ++i)
            if (!lines[i].code.trimmed().isEmpty() && amountIsZero(lines[i].amount))
                return {Check::ZeroAmount, i,
                        QStringLiteral("Please indicate the quantity for the exam '") + lines[i].exam.trimmed() + "'.",
                        QStringLiteral("Outpatient Charges")};
    }
    if (const QString unknown =
            doctorcode::refusal({doctorcode::normalized(header.doctorID), QString(), QString(), header.doctorListed, QString()});
        !unknown.isEmpty())
        return {Check::UnknownDoctor, -1, unknown, QStringLiteral("Message")};
    return {};
}

Result post(qdb::Database& db, const Header& header, const QList<Line>& lines)
{
    const bool orNumber = isOrNumber(header.orNo);
    const QString doctorID = doctorcode::normalized(header.doctorID);
    doctorcode::requireListed(db, doctorID); // a charge never carries a code that names no doctor
    // Fee codes are verified only without an O.R. number, because only then are MD lines posted
    // below. Rows are numbered from 1.
    if (!orNumber) // nor a doctor's charge one for no doctor (under an OR number fees are not posted here)
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].department == QLatin1String("MD") && !lines[i].code.trimmed().isEmpty())
                doctorcode::requireFeeListed(db, i + 1, lines[i].department, lines[i].code);
    Result result;
    qdb::Transaction tx(db);
    result.reference = orNumber ? header.orNo.trimmed() : modStoredProcs::NextChargeSlipNumber(db);
    for (const Line& l : lines) {
        if (l.code.trimmed().isEmpty())
            continue;
        if (l.department == header.revenueID) {
            if (orNumber) {
                // The receipt's paid line, read again here: one that no longer waits marks nothing.
                const qdb::RecordSet marked =
                    db.call("Clinical_Area..sp_PulmoUpdateCash", {header.orNo, l.code, header.revenueID});
                // An empty answer or a Marked value other than 1 means the line was taken
                // elsewhere. The rollback leaves the reference empty to signal the refusal.
                if (marked.isEmpty() || marked.value(0, "Marked").toInt() != 1) {
                    tx.rollback(); // nothing written, no number drawn
                    return {QString(), {}, notWaitingText(l.exam, header.orNo)};
                }
            }
            // The request number is read and then incremented inside the same transaction, so a
            // rollback returns it too.
            const qdb::RecordSet num = db.call("Clinical_Area..sp_pulmogetrequestnum");
            if (num.isEmpty())
                throw qdb::DbError(QStringLiteral("sp_pulmogetrequestnum"), QStringLiteral("the request counter has no row"));
            const QString requestNumber = QString::number(num.value(0, "Requestnum").toLongLong());
            db.call("Clinical_Area..Sp_pulmoincrequestnum");
            db.call("Clinical_Area..sp_PulmoAddRequest",
                    {header.hospNo, header.opdNo, requestNumber, l.code, l.amount, doctorID, QStringLiteral("O"),
                     result.reference, header.userID, QString(""), QString(""), l.quantity, QString(""), header.revenueID});
            if (header.nursingRequest)
                db.call("RADIOLOGY..spRadio_InNurseUpdate", {header.hospNo, header.opdNo, l.code, header.revenueID});
            result.requestNumbers << requestNumber;
        } else if (l.department == QLatin1String("MD") && !orNumber) {
            db.call("RADIOLOGY..spRadio_DoctorCharge",
                    {QStringLiteral("O"), result.reference, header.opdNo, l.code, l.amount, header.userID});
        }
    }
    tx.commit();
    return result;
}

} // namespace cashposting
