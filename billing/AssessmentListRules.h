#pragma once
#include <QString>

// The assessment list's reading of an assessment's status text.
namespace assessmentlist {

enum class Status { Open, Paid, Revoked };

// Paid when the text holds the capital letters "OR" anywhere (an OR number) or is "PAID"; revoked when
// it is "REVOKED"; open otherwise.
inline Status statusOf(const QString& text)
{
    if (text.contains(QLatin1String("OR"), Qt::CaseSensitive) || text == QLatin1String("PAID"))
        return Status::Paid;
    if (text == QLatin1String("REVOKED"))
        return Status::Revoked;
    return Status::Open;
}

} // namespace assessmentlist
