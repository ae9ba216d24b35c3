#include "platform/report/Format.h"

#include "platform/db/DateText.h"

#include <QLocale>
#include <cmath>

namespace qrep {

QString defaultFormat(ValueType t)
{
    switch (t) {
    case ValueType::Money: return QStringLiteral("#,##0.00");
    case ValueType::Date: return QStringLiteral("MM/dd/yyyy");
    case ValueType::DateTime: return QStringLiteral("MM/dd/yyyy hh:mm AP");
    default: return QString();
    }
}

QString formatNumber(double v, const QString& pattern)
{
    if (!std::isfinite(v)) return QString();
    if (pattern.isEmpty() || pattern.compare("General", Qt::CaseInsensitive) == 0) {
        QString s = QString::number(v, 'g', 15);
        if (s.contains('e') && std::fabs(v) < 1e15) s = QString::number(v, 'f', 0);
        return s == "-0" ? QStringLiteral("0") : s;
    }
    const int dot = int(pattern.indexOf('.'));
    const bool grouping = pattern.left(dot < 0 ? pattern.size() : dot).contains(',');
    int minDec = 0, maxDec = 0;
    if (dot >= 0) {
        for (int i = dot + 1; i < pattern.size(); ++i) {
            if (pattern[i] == '0') { ++minDec; ++maxDec; }
            else if (pattern[i] == '#') ++maxDec;
            else break;
        }
    }
    int minInt = 0;
    for (int i = 0; i < (dot < 0 ? pattern.size() : dot); ++i)
        if (pattern[i] == '0') ++minInt;

    const bool negative = v < 0;
    QString digits = QString::number(std::fabs(v), 'f', maxDec);
    QString intPart = digits, decPart;
    const int p = int(digits.indexOf('.'));
    if (p >= 0) { intPart = digits.left(p); decPart = digits.mid(p + 1); }
    while (decPart.size() > minDec && decPart.endsWith('0')) decPart.chop(1);
    if (intPart == "0" && minInt == 0 && !decPart.isEmpty()) intPart.clear();
    while (intPart.size() < minInt) intPart.prepend('0');
    if (grouping) {
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, ',');
    }
    QString out = intPart;
    if (!decPart.isEmpty()) out += '.' + decPart;
    if (out.isEmpty()) out = QStringLiteral("0");
    const bool allZero = !out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative && !allZero ? '-' + out : out;
}

bool numberOf(const QVariant& v, double* out)
{
    if (v.isNull() || !v.isValid()) return false;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        *out = v.toDouble();
        return true;
    default: break;
    }
    bool ok = false;
    const double d = v.toString().trimmed().remove(',').toDouble(&ok);
    if (ok) *out = d;
    return ok;
}

QDateTime dateOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QDateTime();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return qdt::parse(v.toString());
}

QString formatValue(const QVariant& v, ValueType type, const QString& pattern)
{
    if (v.isNull() || !v.isValid()) return QString();
    switch (type) {
    case ValueType::Number:
    case ValueType::Money: {
        double d;
        if (!numberOf(v, &d)) return v.toString();
        return formatNumber(d, pattern.isEmpty() ? defaultFormat(type) : pattern);
    }
    case ValueType::Date:
    case ValueType::DateTime: {
        const QDateTime t = dateOf(v);
        if (!t.isValid()) return v.toString();
        static const QLocale us(QLocale::English, QLocale::UnitedStates);
        return us.toString(t, pattern.isEmpty() ? defaultFormat(type) : pattern);
    }
    case ValueType::Text:
        break;
    }
    if (v.typeId() == QMetaType::Double) return formatNumber(v.toDouble(), QString());
    return v.toString();
}

} // namespace qrep
