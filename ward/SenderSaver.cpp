/*
 * Saves pharmacy requests from the older sender, for admitted patients only. Lines are filtered
 * and checked before anything is written. Each kept line then takes its own reference from a
 * database counter and is written as one communication row and one log book row, all in one
 * transaction. Refusals leave `failed` false, while bad quantities and database errors set it. A
 * busy database also sets `busy` and shows its reason.
 */
#include "ward/SenderSaver.h"

#include "platform/db/Database.h"
#include "platform/db/Money.h"

namespace sender {

namespace {

// A line is blank only when all five visible columns are whitespace; the generic flag is not
// looked at, so a line holding only that flag is skipped.
bool blank(const SenderLine& l)
{
    return l.code.trimmed().isEmpty() && l.description.trimmed().isEmpty() && l.dosage.trimmed().isEmpty() &&
           l.quantity.trimmed().isEmpty() && l.remark.trimmed().isEmpty();
}

SenderResult failure()
{
    SenderResult r;
    r.failed = true;
    r.message = QStringLiteral("Data Not Successfully Saved.");
    return r;
}

} // namespace

// Only a number above zero yields text. With a point, trailing zeros go and then a bare point:
// "2.500" gives "2.5" and "3.00" gives "3". Text without a point keeps its zeros, so "10" stays
// "10".
QString plainQuantity(const QString& text)
{
    const std::optional<qdb::Decimal> d = qdb::Decimal::parse(text.trimmed());
    if (!d || d->units <= 0)
        return QString();
    QString s = d->toString();
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

SenderResult saveRequests(qdb::Database& db, const SenderInput& in)
{
    SenderResult r;
    if (in.patientType != QLatin1String("I")) {
        r.message = QStringLiteral("Pharmacy requests are sent from here for admitted patients only. Nothing was saved.");
        return r;
    }
    QList<SenderLine> lines;
    for (int i = 0; i < in.lines.size(); ++i) {
        const SenderLine& l = in.lines[i];
        if (blank(l))
            continue;
        if (l.code.trimmed().isEmpty()) {
            r.message = QStringLiteral("Row %1 has no code: enter the item or empty the row.").arg(i + 1);
            return r;
        }
        lines << l;
    }
    if (lines.isEmpty()) {
        r.message = QStringLiteral("There is no request to save.");
        return r;
    }
    // Every quantity is checked before the transaction opens, so one bad quantity fails the whole
    // save with nothing written.
    for (const SenderLine& l : lines)
        if (plainQuantity(l.quantity).isEmpty())
            return failure();
    try {
        qdb::Transaction tx(db);
        for (const SenderLine& l : lines) {
            // The counter is read, then incremented by a separate call inside the same
            // transaction. The value read plus "PH" is this line's reference, so 1234 gives
            // "1234PH".
            const qdb::RecordSet n = db.call("CLINICAL_AREA..sp_pulmogetphrefnum");
            if (n.isEmpty())
                throw qdb::DbError(QStringLiteral("CLINICAL_AREA..sp_pulmogetphrefnum"), QStringLiteral("no reference number"));
            db.call("CLINICAL_AREA..sp_pulmophincrefnum");
            const QString ref = n.text(0, 0).trimmed() + QStringLiteral("PH");
            const QString qty = plainQuantity(l.quantity);
            db.call("CLINICAL_AREA..sp_pulmophaddnursecommunication",
                    {in.hospNum, in.idNum, QStringLiteral("I"), l.code, qty, l.dosage, in.doctorId, in.employeeCode, ref,
                     l.remark, l.generic});
            db.call("CLINICAL_AREA..sp_pulmophaddnurselogbook", {in.hospNum, in.idNum, QStringLiteral("I"), l.code, qty, l.dosage,
                                                                 in.employeeCode, ref, l.remark, l.generic, l.description});
            r.references << ref;
        }
        tx.commit();
    } catch (const qdb::DbError& e) {
        SenderResult f = failure();
        if (e.busy()) {
            f.busy = true;
            f.message = e.reason();
        }
        return f;
    }
    r.saved = true;
    r.message = QStringLiteral("Data Successfully Saved!");
    return r;
}

} // namespace sender
