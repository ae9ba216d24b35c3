/*
 * Holds the slip rules as pure functions over plain values: department and location codes per
 * twin, row completeness, duplicate codes, patient refusals, quantity and amount arithmetic over
 * `qdb::Decimal` and `qdb::Money`, the log book procedure's arguments, and status handling.
 * `flagNumber` is the shared reading of loosely typed account flags that `confinedRefusal` and
 * `opdCashBasis` build on. The savers call these functions, and nothing here touches the database.
 */
#include "ward/SlipRules.h"

#include "platform/db/DateText.h"

namespace slip {

QString department(Twin t) { return t == Twin::Pharmacy ? QStringLiteral("PH") : QStringLiteral("CS"); }

QString stockLocation(Twin t) { return t == Twin::Pharmacy ? QStringLiteral("20") : QStringLiteral("21"); }

QString pharmacyListLocation(const QString& clientName)
{
    return clientName == QLatin1String("JAT") ? QStringLiteral("196") : QStringLiteral("20");
}

bool completeRow(const SlipRow& row, Twin t)
{
    // Cells are tested for emptiness without trimming, so a cell holding one space counts as
    // filled.
    return !row.amount.isEmpty() && !row.quantity.isEmpty() && (t == Twin::Supply || !row.freq.isEmpty()) && !row.code.isEmpty();
}

bool qualifiedRow(const SlipRow& row)
{
    for (const QString* c :
         {&row.code, &row.description, &row.freq, &row.quantity, &row.amount, &row.remarks, &row.generic, &row.unitPrice})
        if (!c->trimmed().isEmpty())
            return true;
    return false;
}

bool incompleteRow(const SlipRow& row, Twin t)
{
    if (completeRow(row, t))
        return false;
    // The generic flag and unit price are not looked at here. A row with only those set is neither
    // complete nor incomplete, so `slipRefusal` passes it and the save skips it.
    for (const QString* c : {&row.code, &row.description, &row.freq, &row.quantity, &row.amount, &row.remarks})
        if (!c->trimmed().isEmpty())
            return true;
    return false;
}

bool duplicateCode(const QStringList& codes, int currentRow, const QString& code)
{
    const QString c = code.trimmed();
    // Indexes are 1-based like the grid rows, and the loop stops before the last entry. With four
    // codes, rows 1 to 3 are compared and `currentRow` is skipped.
    for (int i = 1; i <= codes.size() - 1; ++i)
        if (i != currentRow && c == codes.at(i - 1).trimmed())
            return true;
    return false;
}

std::optional<qint64> flagNumber(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    // True maps to -1, not 1, so a Boolean flag never matches the `== 1` tests in
    // `confinedRefusal`.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return -1;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    const std::optional<qdb::Decimal> d = qdb::Decimal::parse(t);
    if (!d)
        return std::nullopt;
    // Text without decimals returns its units directly. With decimals, "3.00" (300 units, scale 2)
    // gives 300 / 100 = 3, while "2.50" leaves 250 % 100 = 50 and gives nullopt.
    if (d->scale == 0)
        return d->units;
    // a fraction equals no whole number
    return d->units % qdb::kPow10[d->scale] == 0 ? std::optional<qint64>(d->units / qdb::kPow10[d->scale]) : std::nullopt;
}

QString confinedRefusal(const ConfinedFlags& f, Twin t)
{
    if (!f.hasRow)
        return QString();
    // Cash basis is tested first and for both twins, so it wins over the pharmacy-only okeyqel
    // refusals.
    if (flagNumber(f.askCashbasis) == 1)
        return QStringLiteral("Patient's account has been placed under cash basis.");
    if (t == Twin::Pharmacy) {
        const std::optional<qint64> ok = flagNumber(f.okeyqel);
        if (ok == 0)
            return QStringLiteral("Patient's account has already been closed.");
        if (ok == 1)
            return QStringLiteral("This patient is under red tag.");
    }
    return QString();
}

bool opdCashBasis(bool hasRow, const QVariant& askCashbasis) { return hasRow && flagNumber(askCashbasis) != 0; }

bool registrationActive(bool hasRow, const QString& opdStatus) { return hasRow && opdStatus.trimmed() != QLatin1String("R"); }

QuantityCheck checkQuantity(const QString& entry, double stockOnHand)
{
    const std::optional<qdb::Decimal> q = qdb::Decimal::parse(entry.trimmed());
    // An entry that is no plain number (empty, "1/2", "1.2.3") is refused as not above zero.
    if (!q)
        return QuantityCheck::NotAboveZero;
    // Stock is compared before the zero test. With 3 on hand, "5" is OverStock, "0" and "-1" are
    // NotAboveZero, and "2" is Accepted.
    if (q->toDouble() > stockOnHand)
        return QuantityCheck::OverStock;
    if (q->units <= 0)
        return QuantityCheck::NotAboveZero;
    return QuantityCheck::Accepted;
}

QString stockMessage(double stockOnHand)
{
    QString n;
    // When `fromDouble` gives no value, the stock is written with up to 15 significant digits
    // instead.
    if (const auto d = qdb::Decimal::fromDouble(stockOnHand))
        n = d->toString();
    else
        n = QString::number(stockOnHand, 'g', 15);
    return QStringLiteral("Available stockOnhand for this item is : (") + n + QStringLiteral(") ") + QLatin1Char('\n') +
           QStringLiteral(" Please enter quantity not greater than the stock onhand");
}

std::optional<qdb::Money> lineAmount(const QString& quantity, const QString& unitPrice)
{
    const std::optional<qdb::Decimal> q = qdb::Decimal::parse(quantity.trimmed());
    if (!q)
        return std::nullopt;
    const QString p = unitPrice.trimmed();
    // An empty unit price counts as zero money, so the amount is zero rather than nullopt. A
    // non-empty price that does not parse gives nullopt.
    const std::optional<qdb::Money> price = p.isEmpty() ? std::optional<qdb::Money>(qdb::Money{}) : qdb::Money::parse(p);
    if (!price)
        return std::nullopt;
    return qdb::amountOf(*q, *price);
}

QVariantList logBookArguments(const SlipHeader& h, const SlipRow& row, Twin t, const QDateTime& serverNow)
{
    const bool ph = t == Twin::Pharmacy;
    // These 22 values follow the procedure's parameter order. Where pharmacy rows send single
    // spaces and "Y", supply rows send "CS", empty text and "N".
    QVariantList a{h.hospNum.trimmed(),
                   h.idNum.trimmed(),
                   h.patientType,
                   row.code,
                   row.amount,
                   row.quantity,
                   row.freq,
                   ph ? QStringLiteral(" ") : QStringLiteral("CS"),
                   qdt::saveStamp(serverNow),
                   department(t),
                   h.doctorId,
                   ph ? QStringLiteral(" ") : QString(""),
                   h.employeeCode,
                   row.remarks,
                   row.description,
                   h.revenueId,
                   ph ? QStringLiteral("Y") : QStringLiteral("N"),
                   row.generic.trimmed(),
                   QStringLiteral("0"),
                   QStringLiteral("0"),
                   QStringLiteral("0"),
                   QStringLiteral("0")};
    // Only the pharmacy twin appends these three, giving 25 values in all; the last is "196" for
    // client JAT, as in `pharmacyListLocation`.
    if (ph)
        a << QString("") << QString("") << (h.clientName == QLatin1String("JAT") ? QStringLiteral("196") : QString(""));
    return a;
}

RevokeCheck revokeCheck(const QString& recordStatus)
{
    // The comparisons are exact and untrimmed, so any other status, empty text included, may be
    // revoked.
    if (recordStatus == QLatin1String("R"))
        return {false, QStringLiteral("Request was already revoked.")};
    if (recordStatus == QLatin1String("1") || recordStatus == QLatin1String("X"))
        return {false, QStringLiteral("Cannot revoked processed or paid requests.")};
    return {true, QString()};
}

QString statusIcon(const QString& recordStatus)
{
    // Unlike `revokeCheck`, "C" is grouped with "R" here.
    if (recordStatus == QLatin1String("R") || recordStatus == QLatin1String("C"))
        return QStringLiteral("revoke");
    if (recordStatus == QLatin1String("1") || recordStatus == QLatin1String("X"))
        return QStringLiteral("paid");
    return QStringLiteral("pending");
}

} // namespace slip
