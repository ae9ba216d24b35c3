#pragma once
#include "platform/report/Template.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace qdb {
class Money;
}

// How the report runtime turns field values into text.
namespace qrep {

// The pattern a column of this type uses when the template gives none ("" = general number).
QString defaultFormat(ValueType t);

// A number with a pattern of "#", "0", "," and "." ("#,##0.00", "#,##0", "0.00"); an empty pattern
// or "General" writes the number plainly (up to 15 significant digits).
QString formatNumber(double v, const QString& pattern);

// A field value as the report shows it. Null values show as empty text. Dates are read from what the
// database stores ("yyyy-MM-dd HH:mm:ss") or from a QDate/QDateTime; a text that is no date is shown
// as it stands.
QString formatValue(const QVariant& v, ValueType type, const QString& pattern);

// An exact amount with a number pattern ("#,##0.00" and "0.00" written from the centavos).
QString formatMoney(const qdb::Money& m, const QString& pattern);

// The number in a value; false for null and for text that is no number.
bool numberOf(const QVariant& v, double* out);
// The moment in a value; invalid when none.
QDateTime dateOf(const QVariant& v);

} // namespace qrep
