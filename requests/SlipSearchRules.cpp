/*
 * Each rule is a function of one row's texts with no shared state; the "OR" prefix test decides
 * both a row's colours and which table a print marks.
 */
#include "requests/SlipSearchRules.h"

#include "platform/ui/Twips.h"

namespace slipsearch {

// left(2) of a shorter text returns the text whole, so an empty reference or "O" counts as a
// charge reference.
bool isCashReference(const QString& reference) { return reference.left(2) == QLatin1String("OR"); }

RowColors rowColors(const QString& reference)
{
    if (isCashReference(reference))
        return {qui::vbColor(0x00C0C0FF), QColor()};
    return {qui::vbColor(0x00FF8080), qui::vbColor(0x80000005)};
}

int markerPicture(const QString& printedFlag) { return printedFlag == QLatin1String("Y") ? 2 : 1; }

QString markerAfterSearch(bool found) { return found ? QString() : QStringLiteral("0"); }

PrintStep decidePrint(const QString& hospitalNumber, const QString& marker)
{
    // A hospital number of only spaces counts as none; this test comes first, so a blank row
    // reports no patient even after a search that found nothing.
    if (hospitalNumber.trimmed().isEmpty())
        return PrintStep::NoPatient;
    if (marker == QLatin1String("0"))
        return PrintStep::SelectPatient;
    return PrintStep::Print;
}

PrintedTable printedTable(const QString& reference)
{
    return isCashReference(reference) ? PrintedTable::CashAssessment : PrintedTable::RequestRows;
}

} // namespace slipsearch
