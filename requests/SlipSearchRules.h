#pragma once
#include <QColor>
#include <QString>

// The rules of the charge slip search and the request transaction list, over the texts of one row.
namespace slipsearch {

// A reference whose first two characters are "OR" is a cash transaction (the official receipt of a
// cash assessment); any other is a charge slip reference.
bool isCashReference(const QString& reference);

// The colours of a data row's cells (columns 1 to the last): cash rows &H00C0C0FF with their text
// colour unchanged (invalid fore), charge rows &H00FF8080 with the window-background colour as text.
struct RowColors {
    QColor back;
    QColor fore;
};
RowColors rowColors(const QString& reference);

// The processed marker of the transaction list: picture 2 of the image list for a printed flag of
// exactly "Y", picture 1 for anything else ("y" and a blank included).
int markerPicture(const QString& printedFlag);

// The list's text marker after a search: "0" when the search found nothing, else cleared (a search
// that fills the list lets Print Request Form go ahead again).
QString markerAfterSearch(bool found);

// Print Request Form for the current row, in the order the window checks.
enum class PrintStep {
    NoPatient, // no hospital number in the row (or no row): "No Patient Found." / "Message Alert"
    SelectPatient, // the last search found nothing: "Can't Print Request Form. Please Select Patient."
    Print,
};
PrintStep decidePrint(const QString& hospitalNumber, const QString& marker);

// Which table a print marks: the cash assessments by Ornumber, or the request rows by Refnum.
enum class PrintedTable { CashAssessment, RequestRows };
PrintedTable printedTable(const QString& reference);

} // namespace slipsearch
