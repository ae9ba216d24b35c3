/*
 * Makes pure decisions for the ward's record windows. It sets how a communication row is coloured
 * and which reference it yields. It checks quantities and works out the proportional amount of a
 * charge cancellation, then picks the cancellation path and what it reverses. It also formats
 * stored nebulization dates. Amounts pass through `qdb::Money` in centavos, and dates through
 * `qdt::parse` and a US English locale.
 */
#include "ward/WardRules.h"

#include "platform/db/DateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace wardrules {

CommLook commLook(const CommRow& row)
{
    CommLook look;
    if (row.printed.trimmed() == QLatin1String("P"))
        look.back = QColor(255, 192, 255);
    if (row.highlight.trimmed() == QLatin1String("Y")) {
        look.back = QColor(192, 255, 192);
        look.fore = QColor(255, 0, 0);
        look.bold = true;
    }
    return look;
}

QString commReference(const CommRow& row, bool jat) { return jat ? row.controlNum : row.reference; }

bool chooseRefused(const CommRow& row, bool jat) { return jat && row.code.trimmed() == QLatin1String("00"); }

double leadingNumber(const QString& text)
{
    // Only the leading numeric run is read, and no exponent, so "1e3" gives 1.
    static const QRegularExpression lead(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = lead.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QuantityCheck checkTypedQuantity(const QString& textBeforeKey, int chargedQty)
{
    const double n = leadingNumber(textBeforeKey);
    if (n > chargedQty)
        return QuantityCheck::Higher;
    // Higher is tested first, so with a charged quantity of 0 any positive text is Higher. Empty
    // or non-numeric text reads 0 and gives Zero.
    if (n == 0)
        return QuantityCheck::Zero;
    return QuantityCheck::Fine;
}

std::optional<int> cancelQuantity(const QString& text, int chargedQty)
{
    // At most nine digits keeps `toInt` in range. Any sign other than a leading plus, and any
    // decimal point, fails the match.
    static const QRegularExpression whole(QStringLiteral("^\\s*\\+?(\\d{1,9})\\s*$"));
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int q = m.captured(1).toInt();
    // Only text equal to that same quantity is accepted, so a charge of 0 accepts "0".
    if (chargedQty <= 0)
        return q == chargedQty ? std::optional<int>(q) : std::nullopt;
    if (q < 1 || q > chargedQty)
        return std::nullopt;
    return q;
}

qdb::Money reversedAmount(qdb::Money charged, int quantity, int chargedQty)
{
    if (chargedQty <= 0 || quantity == chargedQty)
        return charged;
    qint64 c = 0;
    // The helper multiplies before dividing, on centavos. For 10.00 charged over 3 with 1
    // cancelled, that is 1000 x 1 / 3, which rounds to 333 centavos. If the helper reports
    // failure, the full charge is returned.
    if (!qdb::mulDivRounded(charged.centavos(), quantity, chargedQty, &c))
        return charged;
    return qdb::Money::fromCentavos(c);
}

QString plainAmountText(qdb::Money amount)
{
    QString s = amount.plain();
    // "12.00" becomes "12" and "12.50" becomes "12.5"; "12.55" stays as it is.
    if (s.endsWith(QLatin1String(".00")))
        s.chop(3);
    else if (s.contains(QLatin1Char('.')) && s.endsWith(QLatin1Char('0')))
        s.chop(1);
    return s;
}

CancelPath cancelPath(const QString& chargeSlip, bool admissionOpens, bool billClosed)
{
    // Any slip starting with "OR", in any case, is a cash slip whatever the admission or bill
    // state.
    if (chargeSlip.left(2).toUpper() == QLatin1String("OR"))
        return CancelPath::Cash;
    if (!admissionOpens)
        return CancelPath::OutPatient;
    return billClosed ? CancelPath::ClosedBill : CancelPath::InPatient;
}

Reversal reversalOf(CancelPath path, const QString& revenueID, const QString& itemDept, const QString& idNum)
{
    switch (path) {
    case CancelPath::InPatient:
        // An in-patient item of department PA always reverses its bill line. Otherwise revenue
        // departments other than PA and MD reverse their stock card.
        if (itemDept == QLatin1String("PA"))
            return Reversal::BillLine;
        return revenueID != QLatin1String("PA") && revenueID != QLatin1String("MD") ? Reversal::StockCard : Reversal::BillLine;
    case CancelPath::OutPatient:
        // Out-patient numbers beginning with "T" reverse nothing.
        if (idNum.startsWith(QLatin1Char('T')))
            return Reversal::None;
        if (revenueID == QLatin1String("PA") || revenueID == QLatin1String("MD"))
            return Reversal::BillLine;
        return Reversal::StockCard;
    default: return Reversal::None;
    }
}

QString patientClass(const QString& room) { return room == QLatin1String("OPD") ? QStringLiteral("O") : QStringLiteral("I"); }

QVariantList nebulizationListRow(const QVariantList& stored)
{
    enum { DateOrder = 1, DateGiven = 3, TimeGiven = 4 };
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    QVariantList shown = stored;
    const auto show = [&](int col, const QString& format) {
        // Columns past the end of the row, or holding null, are left as they are.
        if (col >= shown.size() || shown[col].isNull())
            return;
        const QDateTime t = qdt::parse(shown[col].toString().trimmed());
        if (t.isValid())
            shown[col] = us.toString(t, format);
    };
    show(DateOrder, QStringLiteral("MM/dd/yyyy hh:mm AP"));
    show(DateGiven, QStringLiteral("MM/dd/yyyy"));
    show(TimeGiven, QStringLiteral("hh:mm AP"));
    return shown;
}

} // namespace wardrules
