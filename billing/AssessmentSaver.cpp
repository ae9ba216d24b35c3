/*
 * Runs the cash assessment's checks and writes on snapshots of the window: Header for the boxes,
 * Line for each grid row. A caller runs buttonChecks, then nameCheck, then lineChecks. save()
 * first verifies the doctor codes and every item code against the database. Only then does it open
 * one transaction, draw the assessment number inside it, write the numbered lines and the change
 * log, and commit. writeSlip() is a separate transaction that replaces the print buffer's rows for
 * a number already saved.
 */
#include "billing/AssessmentSaver.h"

#include "billing/AssessmentPricing.h"
#include "core/DoctorCode.h"
#include "core/modStoredProcs.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"

namespace assessmentsave {

namespace {

// Every comparison below goes through this trim, so blanks typed around a cell count as nothing.
QString t(const QString& s) { return s.trimmed(); }

// A cell's amount: decimal text ("3,000.00"), else the number at its start.
pricing::Money amountOf(const QString& cell) { return pricing::Money::parse(t(cell)).value_or(pricing::leadingAmount(cell)); }

// A line's code names an item of its department, as that department's Enter finds items: the
// department as the revenue codes hold it, with their location of its items (whatever a caller's
// grid holds).
void requireKnownItem(qdb::Database& db, int row, const Line& l)
{
    // The department must match exactly one revenue row; none or several are both refused as an
    // unknown department.
    const qdb::RecordSet rev = db.call(QStringLiteral("CLINICAL_AREA..spPulmo_SearchRevenue"), {QStringLiteral("1"), l.dept});
    if (rev.rowCount() != 1)
        throw qdb::DbError(QString(), unknownDepartmentText(row, l.dept));
    // The item is looked up with the revenue row's own RevenueID and LocationID, not the text
    // typed in the grid.
    linelookup::requireKnown(db, row, l.dept, l.code, codeLookupOf(rev.text(0, "RevenueID"), rev.text(0, "LocationID")));
}

} // namespace

CodeLookup codeLookupOf(const QString& dept, const QString& location)
{
    const QString d = t(dept);
    // Trimmed and case-insensitive, so " md " is a doctor's fee and "pa" the exam list. A
    // department with no location gets a default CodeLookup.
    if (d.compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0)
        return {linelookup::Lookup::Doctor, QString(), false};
    if (d.compare(QLatin1String("PA"), Qt::CaseInsensitive) == 0)
        return {linelookup::Lookup::Exam, QStringLiteral("PA"), false};
    if (!t(location).isEmpty())
        return {linelookup::Lookup::StockItem, t(location), false};
    return {};
}

// Quantity, Price and Amount are ignored: a row holding only them still counts as blank.
bool isBlank(const Line& l) { return t(l.dept).isEmpty() && t(l.code).isEmpty() && t(l.particular).isEmpty(); }

std::optional<Refusal> buttonChecks(const Header& h, const QList<Line>& lines, const DoctorListed& listed)
{
    const QString doctorID = doctorcode::normalized(h.doctorID); // a code of blanks is none
    // Either a doctor code or a typed name satisfies this first test.
    if (h.doctorName.isEmpty() && doctorID.isEmpty())
        return Refusal{QStringLiteral("Incomplete Data. Enter requesting doctor."), qui::vbInformation, QStringLiteral("Message"),
                       Focus::DoctorID};
    if (const QString unknown = doctorcode::refusal({doctorID, h.doctorName, QString(), h.doctorListed, QString()});
        !unknown.isEmpty())
        return Refusal{unknown, qui::vbInformation, QStringLiteral("Message"), Focus::DoctorID};
    // Rows are tested in grid order, and within a row in the order below. The first refusal is
    // returned with its 1-based row number.
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const bool dept = !t(l.dept).isEmpty(), code = !t(l.code).isEmpty(), particular = !t(l.particular).isEmpty();
        // A Particular with neither Department nor Code is reported before the single-missing
        // cases.
        if (particular && !dept && !code)
            return Refusal{QStringLiteral("Please check your entry for Department Code and Item Code."), qui::vbInformation, {}};
        if (code && !dept)
            return Refusal{QStringLiteral("Department Code is Missing. Please check your entry."), qui::vbInformation, {}};
        if (dept && !code)
            return Refusal{QStringLiteral("Item Code is Missing. Please check your entry."), qui::vbInformation, {}};
        if (doctorcode::isFeeLine(l.dept)) {
            // The fee line's code is normalised before asking the doctor list, as the requesting
            // doctor's code is.
            const QString unknown = doctorcode::feeLineRefusal(i + 1, l.dept, l.code, listed(doctorcode::normalized(l.code)));
            if (!unknown.isEmpty())
                return Refusal{unknown, qui::vbInformation, QStringLiteral("Message"), Focus::Code, i + 1};
        }
    }
    // A line holds the name and price of the pair it was looked up for, not of what was typed over it.
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (isBlank(l))
            continue;
        // The cursor goes to the Department cell when the department was typed over, otherwise to
        // the Code cell.
        if (const linelookup::Stale stale = linelookup::staleness(l.dept, l.code, l.lookedUp); stale != linelookup::Stale::None)
            return Refusal{linelookup::staleText(i + 1, l.dept, l.code, stale), qui::vbInformation, QStringLiteral("Message"),
                           stale == linelookup::Stale::Dept ? Focus::Dept : Focus::Code, i + 1};
    }
    return std::nullopt;
}

QString particularOf(const Line& l, const DoctorNames& names)
{
    if (!doctorcode::isFeeLine(l.dept))
        return l.particular;
    const std::optional<doctorcode::Names> doctor = names(doctorcode::normalized(l.code));
    // The name comes from the row's own code, so a row retyped to another doctor prints that
    // doctor.
    return doctor ? doctorcode::feeParticular(doctor->last, doctor->first) : l.particular;
}

QString patientName(const Header& h)
{
    // Each part is trimmed before joining: "Cruz", "Ana", "" give "Cruz, Ana " as saved.
    return t(h.lastName) + QStringLiteral(", ") + t(h.firstName) + QLatin1Char(' ') + t(h.middleName);
}

std::optional<Refusal> nameCheck(const Header& h)
{
    // Only when all three name boxes are blank does the trimmed result reduce to ",". "", "Ana",
    // "" gives ", Ana" and passes.
    if (patientName(h).trimmed() == QLatin1String(","))
        return Refusal{QStringLiteral("Please enter the patient's lastname."), qui::vbExclamation, QStringLiteral("Assessment")};
    return std::nullopt;
}

std::optional<Refusal> lineChecks(const QList<Line>& lines)
{
    bool any = false;
    for (const Line& l : lines) {
        // Rows with an empty Department are passed over whatever else they hold. Both tests check
        // Department untrimmed.
        if (isBlank(l) && l.dept.isEmpty())
            continue;
        if (l.dept.isEmpty())
            continue;
        if (l.code.isEmpty())
            return Refusal{QStringLiteral("itemid not entered"), qui::vbInformation, {}};
        // A Quantity may stay empty. When given, it must lie between 1 and 9,999 at any number of
        // decimals.
        if (!t(l.quantity).isEmpty()) {
            const std::optional<pricing::Decimal> q = pricing::Decimal::parse(t(l.quantity));
            if (!q || q->units <= 0 || q->units > 9999 * qdb::kPow10[q->scale])
                return Refusal{QStringLiteral("The quantity \"%1\" of %2 is not a number from 1 to 9,999.")
                                   .arg(t(l.quantity), t(l.particular)),
                               qui::vbExclamation, QStringLiteral("Assessment")};
        }
        if (!t(l.amount).isEmpty() && !pricing::Money::parse(t(l.amount)))
            return Refusal{QStringLiteral("The amount \"%1\" of %2 is not an amount.").arg(t(l.amount), t(l.particular)),
                           qui::vbExclamation, QStringLiteral("Assessment")};
        // An empty Amount falls back to its leading number, so an empty or zero Amount is refused
        // here with a request for the quantity.
        if (amountOf(l.amount) <= pricing::Money{})
            return Refusal{QStringLiteral("Please enter the quantity for the exam ") + l.particular + QLatin1Char('.'),
                           qui::vbExclamation, QStringLiteral("Assessment")};
    }
    // Any row with a Code counts, so an all-blank grid is refused last.
    for (const Line& l : lines)
        any = any || !l.code.isEmpty();
    if (!any)
        return Refusal{QStringLiteral("There is nothing to save: enter at least one exam, fee or item."), qui::vbExclamation,
                       QStringLiteral("Assessment")};
    return std::nullopt;
}

QString unknownDepartmentText(int row, const QString& dept)
{
    // The row is the 1-based grid line, and the department appears as codeAsShown renders it.
    return QStringLiteral("Line %1: the department \"%2\" names no revenue code in use. Enter a department from its list.")
        .arg(row)
        .arg(doctorcode::codeAsShown(dept));
}

QString NextAssessmentNumber(qdb::Database& db)
{
    // Each pass advances the counter and reads its previous value. If the counter was 105, the
    // candidate is PA105. If PA105 already exists, the loop draws PA106.
    for (;;) {
        const qdb::RecordSet rs =
            db.query("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = AssessmentNum + 1 RETURNING AssessmentNum - 1");
        // A counter table with no row would otherwise loop forever with no candidate.
        if (rs.isEmpty())
            throw qdb::DbError(QStringLiteral("BILLING..tbAssessmentNum"), QStringLiteral("the assessment counter has no row"));
        const QString candidate = QStringLiteral("PA") + QString::number(rs.value(0, 0).toLongLong());
        if (db.scalar("SELECT count(*) FROM BILLING..tbCashAssessment WHERE RefNum = ?", {candidate}).toLongLong() == 0)
            return candidate;
    }
}

QString save(qdb::Database& db, const Header& h, const QList<Line>& lines, const QString& user)
{
    const QString doctorID = doctorcode::normalized(h.doctorID);
    // The lookups run before the transaction opens, so a refusal draws no number.
    doctorcode::requireListed(db, doctorID); // a charge never carries a code that names no doctor
    for (int i = 0; i < lines.size(); ++i) // nor a line whose code names no item of its department (a fee's: no doctor)
        if (!lines[i].code.isEmpty())
            requireKnownItem(db, i + 1, lines[i]);
    qdb::Transaction tx(db);
    // The number is drawn inside the transaction, so a failure after this point releases the
    // advance with the lines.
    const QString number = NextAssessmentNumber(db);
    // The date comes from the database's clock, not the workstation's.
    const QString date = db.now().toString(QStringLiteral("MM/dd/yyyy"));
    const QString name = patientName(h);
    int lineNo = 0;
    for (const Line& l : lines) {
        if (l.code.isEmpty())
            continue;
        // A Type of exactly "STAT" is stored as "Y" and every other Type as "N".
        db.call(QStringLiteral("Clinical_Area..spPulmo_AssessmentEntry"),
                {QString(""), name, date, l.dept, l.code, l.quantity.trimmed(), amountOf(l.amount).plain(), user, number,
                 t(h.idNum), l.type == QLatin1String("STAT") ? QStringLiteral("Y") : QStringLiteral("N"), doctorID, t(h.hospNum),
                 h.doctorName, QString::number(++lineNo)});
    }
    db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            {user, h.revenueID, QStringLiteral("SAVE ASSESSMENT ") + number});
    tx.commit();
    return number;
}

void writeSlip(qdb::Database& db, const QString& number, const QList<Line>& lines, const QString& user)
{
    // The lambda captures db by reference and is used only inside this call.
    const DoctorNames names = [&db](const QString& code) { return doctorcode::namesOf(db, code); };
    qdb::Transaction tx(db);
    // Clearing and refilling share one transaction, so a failed dump reaches no commit and the
    // number's previous rows are not replaced.
    modStoredProcs::ClearPulmoChargeSlip(db, number);
    for (const Line& l : lines) {
        // Rows with an empty Department, or with nothing in Department, Code and Particular, are
        // left off the slip.
        if (l.dept.isEmpty() || isBlank(l))
            continue;
        // Department and code as saved: the blanks typed around either are no part of them.
        db.call(QStringLiteral("CLINICAL_AREA..spPulmo_DumpChargeSlip"),
                {t(l.dept) + t(l.code), particularOf(l, names), l.quantity.trimmed(), l.routinePrice.trimmed(),
                 amountOf(l.amount).plain(), user, number});
    }
    tx.commit();
}

} // namespace assessmentsave
