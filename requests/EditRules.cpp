/*
 * Checks and rewrites the cells of a charge line being edited, using only each function's
 * arguments. The quantity, amount and price checks return a Verdict, and their messages are kept
 * beside them. amountOf and preloadedLine derive money through the pricing rules. codeLookup and
 * columnAfterDepartment choose a department's lookup and the next column, and enterCell applies
 * the cursor rules in a fixed order.
 */
#include "requests/EditRules.h"

#include "core/ChargePricing.h"
#include "requests/SaveRules.h"

namespace editrules {

QuantityCheck checkQuantity(const QString& quantity, bool priced)
{
    const QString t = quantity.trimmed();
    if (t.isEmpty())
        return {priced ? Verdict::Refused : Verdict::Blank, 0, QString()};
    // Grouped digits ("1,000") are no quantity here: the column takes digits, one "." and a sign.
    if (t.contains(QLatin1Char(',')))
        return {};
    // The one rule of the billed quantity, the save's.
    const std::optional<qint64> factor = saverules::quantityFactor(t);
    if (!factor)
        return {};
    // The text is rebuilt from the factor, so the cell shows the quantity exactly as the save
    // reads it.
    return {Verdict::Accepted, *factor, QString::number(*factor)};
}

QString quantityMessage() { return QStringLiteral("Please enter a quantity from 1 to 9,999."); }

Verdict checkAmount(const QString& amount)
{
    const QString t = amount.trimmed();
    if (t.isEmpty())
        return Verdict::Blank;
    if (t.contains(QLatin1Char(',')))
        return Verdict::Refused;
    // At most two decimals: an amount is money, not a rounded figure.
    const std::optional<qdb::Money> m = qdb::Money::parseTyped(t);
    // Unparsable text, a negative amount or one above maxAmount() is Refused.
    if (!m || *m < qdb::Money() || *m > maxAmount())
        return Verdict::Refused;
    return Verdict::Accepted;
}

QString amountMessage() { return QStringLiteral("Please enter an amount from 0.00 to 9,999,999.99."); }

Verdict checkPrice(const QString& price) { return checkAmount(price); }

QString priceMessage() { return QStringLiteral("Please enter a price from 0.00 to 9,999,999.99."); }

std::optional<qdb::Money> amountOf(const QString& price, qint64 factor, int pct)
{
    // An unreadable price gives nullopt; otherwise the amount comes from the pricing rule of a
    // line, with the factor as its quantity.
    const std::optional<qdb::Money> p = qdb::Money::parse(price.trimmed());
    if (!p)
        return std::nullopt;
    pricing::PriceRow line;
    line.price = p->plain();
    line.quantity = QString::number(factor);
    return pricing::lineAmount(line, pct);
}

AmountCheck amountAgainstPrice(const QString& price, const QString& amount, bool writeZero)
{
    AmountCheck c;
    const QString a = amount.trimmed();
    // An unreadable price or amount counts as zero. For example, price "150" with a blank amount
    // and writeZero makes the amount "0"; since 150 > 0, belowPrice is set and the amount becomes
    // "150".
    c.amount = a.isEmpty() && writeZero ? QStringLiteral("0") : amount;
    const qdb::Money p = qdb::Money::parse(price.trimmed()).value_or(qdb::Money());
    const qdb::Money m = qdb::Money::parse(a).value_or(qdb::Money());
    if (p > m) {
        c.belowPrice = true;
        c.amount = price;
    }
    return c;
}

CodeLookup codeLookup(const QString& dept, const QString& revenueID, const QString& locationID)
{
    using linelookup::Lookup;
    // The order of the tests decides the result: dept "EQ" whose revenueID is also "EQ" gets Exam,
    // not OtherRevenue. Only the stock item lookup sets the third field true.
    if (dept == QLatin1String("MD"))
        return {Lookup::Doctor, QString(), false};
    if (!revenueID.isEmpty() && dept == revenueID)
        return {Lookup::Exam, revenueID, false};
    if (dept == QLatin1String("EQ") || dept == QLatin1String("OX"))
        return {Lookup::OtherRevenue, dept, false};
    if (!locationID.isEmpty())
        return {Lookup::StockItem, locationID, true};
    return {};
}

int columnAfterDepartment(const Revenue& r, const QString& phRevenue, const QString& csRevenue, const QString& paRevenue)
{
    if (r.withItems == QLatin1String("Y") || r.searchInventory)
        return 2;
    if (r.revenueID == phRevenue || r.revenueID == csRevenue || r.revenueID == paRevenue)
        return 2;
    return 7;
}

EnterCellResult enterCell(const EnterCellState& s)
{
    EnterCellResult r;
    r.col = s.col;
    r.backToCode = s.backToCode;
    r.lookupFailed = s.lookupFailed;
    // 1. The description and the revenue's hidden columns are never typed: back to Dept.
    if (r.col == 3 || r.col == 11 || r.col == 12)
        r.col = 1;
    // 2.-4. A line that is not fixed rate opens its Amount (and its Price once entered).
    if (s.notFixedRate && (r.col == 6 || r.col == 7))
        r.unlockAmount = true;
    if (s.notFixedRate && r.col == 5)
        r.unlockPrice = true;
    // 5.
    if (r.backToCode) {
        if (r.col == 4)
            r.col = 2;
        r.backToCode = false;
    }
    // 6. The in-patient window keeps the flag while the cursor stays on Dept.
    if (r.lookupFailed && (!s.inPatient || r.col != 1)) {
        r.lookupFailed = false;
        r.col = 1;
    }
    return r;
}

PreloadedLine preloadedLine(const QString& quantity, qdb::Money amount)
{
    const QuantityCheck q = checkQuantity(quantity, true);
    // A refused quantity counts as 1. Quantity "4" with amount 100 gives price 25, and a failed
    // division keeps the whole amount as the price.
    const qint64 factor = q.verdict == Verdict::Accepted ? q.factor : 1;
    const qdb::Money price = amount.dividedBy(factor).value_or(amount);
    return {QString::number(factor), price.plain(), amount.plain()};
}

QString doctorName(const QString& first, const QString& middle, const QString& last)
{
    QStringList parts;
    for (const QString& p : {first, middle, last})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    // Parts are trimmed and blank ones skipped, so ("x", " ", "y") gives "DR. x y", and all blank
    // gives "DR. ".
    return QStringLiteral("DR. ") + parts.join(QLatin1Char(' '));
}

} // namespace editrules
