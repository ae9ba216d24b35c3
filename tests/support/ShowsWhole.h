#pragma once
#include <QList>
#include <QString>

class QLineEdit;
namespace qui {
class EntryGrid;
}

// Whether texts show whole, measured through the widgets' own fonts and sizes as they draw them.
// Each answer is empty when everything shows whole, else it says what is cut and by how much.

// The cells of the given columns on lines first to last of an entry grid; with inView, each of those
// columns must also end inside the grid's view.
QString cutCells(const qui::EntryGrid* grid, int first, int last, const QList<int>& columns, bool inView);

// The text of a line edit.
QString cutBoxText(const QLineEdit* box);
