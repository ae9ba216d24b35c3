#pragma once
#include "platform/db/DbError.h"
#include "platform/db/Money.h"

#include <QString>

// How the cash side's procedures read an amount or a quantity sent as text.
namespace hdb::billingargs {

inline double amount(const QString& where, const QString& text)
{
    const std::optional<qdb::Money> m = qdb::Money::parse(text.trimmed());
    if (!m)
        throw qdb::DbError(where, QStringLiteral("the amount \"%1\" is not an amount").arg(text));
    return m->toDouble();
}

// Empty is 0 when `emptyIsZero` (a doctor's fee has no quantity).
inline double quantity(const QString& where, const QString& text, bool emptyIsZero = false)
{
    if (emptyIsZero && text.trimmed().isEmpty())
        return 0;
    const std::optional<qdb::Decimal> d = qdb::Decimal::parse(text.trimmed());
    if (!d)
        throw qdb::DbError(where, QStringLiteral("the quantity \"%1\" is not a number").arg(text));
    return d->toDouble();
}

} // namespace hdb::billingargs
