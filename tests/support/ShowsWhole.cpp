#include "support/ShowsWhole.h"

#include "platform/ui/EntryGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>

QString cutCells(const qui::EntryGrid* g, int first, int last, const QList<int>& columns, bool inView)
{
    // A cell draws its text between margins of the focus frame's and a pixel, and the grid line takes
    // a pixel of it.
    const QFontMetrics cells(g->font());
    const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 1;
    for (int row = first; row <= last; ++row)
        for (int c : columns) {
            const QString text = g->CellText(row, c);
            const int need = cells.horizontalAdvance(text);
            if (need > g->columnWidth(c) - margins)
                return QString("line %1, column %2: \"%3\" needs %4 px, has %5")
                    .arg(row)
                    .arg(c)
                    .arg(text)
                    .arg(need)
                    .arg(g->columnWidth(c) - margins);
        }
    if (inView)
        for (int c : columns) {
            const int end = g->horizontalHeader()->sectionPosition(c) + g->columnWidth(c);
            if (end > g->viewport()->width())
                return QString("column %1 ends at %2 of %3").arg(c).arg(end).arg(g->viewport()->width());
        }
    return QString();
}

QString cutBoxText(const QLineEdit* box)
{
    // A line edit draws its text inside its frame, with two pixels either side and the caret's.
    const int room = box->contentsRect().width() - 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) - 4 -
                     1 - box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box);
    const int need = QFontMetrics(box->font()).horizontalAdvance(box->text());
    return need <= room ? QString() : QString("\"%1\" needs %2 px, has %3").arg(box->text()).arg(need).arg(room);
}
