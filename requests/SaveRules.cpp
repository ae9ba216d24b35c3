/*
 * Rules for the request grid, working on plain values: when a row counts as blank, the Save/Print
 * command checks in their fixed order, whether a looked-up line is stale, quantity and amount
 * parsing, and the texts and flags a saved line carries. Every check returns a Refusal whose empty
 * text means pass. Each walk stops at the first failing line, so the caller shows one message and
 * moves the cursor to that row. The doctor list is reached only through the DoctorListed callback.
 */
#include "requests/SaveRules.h"

#include "core/DoctorCode.h"
#include "platform/ui/MsgBox.h"
#include "requests/EditRules.h"
#include "requests/Pricing.h"

namespace saverules {

namespace {

// Whitespace alone counts as blank.
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// Leaves col at 0, so the cursor goes to the row without choosing a cell.
Refusal lineRefusal(const QString& text, const QString& title, int row)
{
    Refusal r;
    r.text = text;
    r.title = title;
    r.icon = qui::vbInformation;
    r.row = row;
    return r;
}

} // namespace

// Type and Quantity are not looked at: a row holding only a Quantity is blank.
bool isBlank(const Row& r) { return blank(r.dept) && blank(r.code) && blank(r.description) && blank(r.amount); }

Refusal feeLineCheck(const Row& row, const DoctorListed& listed)
{
    // Lines that are not fee lines pass without asking the doctor list.
    if (!doctorcode::isFeeLine(row.dept))
        return {};
    // The list is asked with the normalized code; an empty text from feeLineRefusal means the line
    // passes.
    const QString text = doctorcode::feeLineRefusal(row.row, row.dept, row.code, listed(doctorcode::normalized(row.code)));
    if (text.isEmpty())
        return {};
    Refusal r = lineRefusal(text, QStringLiteral("Message"), row.row);
    r.col = 2; // Code
    return r;
}

Refusal staleLine(const QList<Row>& rows, const QString& revenueID)
{
    for (const Row& row : rows) {
        if (isBlank(row))
            continue;
        linelookup::Stale stale = linelookup::staleness(row.dept, row.code, row.lookedUp);
        if (stale == linelookup::Stale::None)
            continue;
        // Enter on a code that its department's look-up has no location for looks nothing up.
        if (stale == linelookup::Stale::Code &&
            editrules::codeLookup(row.dept, revenueID, row.locationID).lookup == linelookup::Lookup::Free)
            stale = linelookup::Stale::Dept;
        Refusal r = lineRefusal(linelookup::staleText(row.row, row.dept, row.code, stale), QStringLiteral("Message"), row.row);
        r.col = stale == linelookup::Stale::Dept ? 1 : 2;
        r.openEditor = true;
        return r;
    }
    return {};
}

Refusal checkCommand(const QString& doctorName, const QString& doctorID, const DoctorListed& listed, const QList<Row>& rows)
{
    const QString code = doctorcode::normalized(doctorID);
    // `listed` is asked only when the code must be listed, because && stops early.
    const bool doctorListed = doctorcode::mustBeListed(code) && listed(code);
    const QString unknownDoctor = doctorcode::refusal({code, doctorName, QString(), doctorListed, QString()});
    // Both boxes empty gives the "Incomplete Data" text; otherwise the doctor check's own message
    // decides.
    if ((doctorName.isEmpty() && code.isEmpty()) || !unknownDoctor.isEmpty()) {
        Refusal r;
        r.text = unknownDoctor.isEmpty() ? QStringLiteral("Incomplete Data. Enter requesting doctor.") : unknownDoctor;
        r.title = QStringLiteral("Message");
        r.icon = qui::vbInformation;
        r.focusDoctor = true;
        return r;
    }
    int lines = 0;
    for (const Row& row : rows) {
        if (isBlank(row))
            continue;
        ++lines;
        // The line checks run in this order: description without code or Dept., code without
        // Dept., Dept. without code, zero amount, fee line. The first that fails is returned.
        if (!blank(row.description) && blank(row.code) && blank(row.dept))
            return lineRefusal(QStringLiteral("Please check your entry for RevenueID and Code."), QString(), row.row);
        if (!blank(row.code) && blank(row.dept))
            return lineRefusal(QStringLiteral("RevenueID is Missing. Please check your entry."), QString(), row.row);
        if (!blank(row.dept) && blank(row.code))
            return lineRefusal(QStringLiteral("Code is Missing. Please check your entry."), QString(), row.row);
        // A blank amount passes here; only a filled one whose leading number is zero is refused.
        if (!blank(row.amount) && pricing::leadingNumber(row.amount).isZero())
            return lineRefusal(QStringLiteral("You cannot post zero amount. Please check your entry."), QStringLiteral("Message"),
                               row.row);
        if (const Refusal fee = feeLineCheck(row, listed))
            return fee;
    }
    // Every row was blank, so the refusal names row 0.
    if (lines == 0)
        return lineRefusal(emptyRequestText(), QStringLiteral("Message"), 0);
    return {};
}

std::optional<qint64> quantityFactor(const QString& quantity)
{
    const std::optional<qdb::Decimal> q = qdb::Decimal::parse(quantity.trimmed());
    if (!q)
        return std::nullopt;
    // Zero and negative quantities bill one unit.
    if (q->units <= 0)
        return 1;
    // The number is units scaled by 10^scale. For "2.5": units 25, unit 10, whole 2, rest 5. Since
    // rest*2 equals unit and 2 is even, the result stays 2. "3.5" gives 4 and "2.6" gives 3.
    const qint64 unit = qdb::kPow10[q->scale];
    qint64 whole = q->units / unit;
    const qint64 rest = q->units % unit;
    if (rest * 2 > unit || (rest * 2 == unit && whole % 2 != 0))
        ++whole;
    // A positive value that rounds to 0 ("0.4") is refused, and so is anything above 9,999.
    if (whole < 1 || whole > 9999)
        return std::nullopt;
    return whole;
}

std::optional<qdb::Money> lineAmount(const QString& amount)
{
    const std::optional<qdb::Money> m = qdb::Money::parse(amount.trimmed());
    // 999999999 centavos is 9,999,999.99; negative amounts are refused.
    if (!m || *m < qdb::Money{} || *m > qdb::Money::fromCentavos(999999999))
        return std::nullopt;
    return m;
}

QString badQuantityText(int row)
{
    return QStringLiteral("Line %1: the Quantity must be a number from 1 to 9,999. Please check your entry.").arg(row);
}

QString badAmountText(int row)
{
    return QStringLiteral("Line %1: the Amount must be an amount from 0.00 to 9,999,999.99. Please check your entry.").arg(row);
}

QString unknownRevenueText(int row, const QString& dept)
{
    return QStringLiteral("Line %1: the Dept. \"%2\" names no department revenue code. Please check your entry.")
        .arg(row)
        .arg(dept.trimmed());
}

QString emptyRequestText() { return QStringLiteral("There is no charge to save. Please enter the request's lines."); }

QString chargeFlag(const QString& dept, bool inPatient, const QString& revenueID)
{
    // Own exams give "0". In-patient "OX" and out-patient "RU" or "RN" give ""; any other
    // department gives "1".
    if (dept == revenueID)
        return QStringLiteral("0");
    if (inPatient)
        return dept == QLatin1String("OX") ? QString("") : QStringLiteral("1");
    return (dept == QLatin1String("RU") || dept == QLatin1String("RN")) ? QString("") : QStringLiteral("1");
}

QString statFlag(const QString& type) { return type == QLatin1String("STAT") ? QStringLiteral("Y") : QStringLiteral("N"); }

QString changeLogAction(bool inPatient, const QString& patIdNum, const QString& reference)
{
    // The in-patient entry names the patient's id; the out-patient entry names the slip reference.
    return inPatient ? QStringLiteral("IPD SAVE REQUEST ") + patIdNum.trimmed() : QStringLiteral("SAVE OPD CHARGES ") + reference;
}

QString successText(bool inPatient, const QString& reference)
{
    return (inPatient ? QStringLiteral("Data Successfully Saved! ChargesLip No.:  ")
                      : QStringLiteral("Data Successfully Saved! ChargeSlip No. : ")) +
           reference;
}

QString requestReference(qlonglong slipNumber) { return QStringLiteral("C%1PA").arg(slipNumber); }

} // namespace saverules
