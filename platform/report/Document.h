#pragma once
#include "platform/report/Template.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <vector>

class QPainter;

// A report laid out: pages of positioned texts and rules (in points, 1/72 inch, from the page's top
// left corner), the group tree, and the report's rows as a sheet of cells. The viewer, the printer,
// the PDF and the exports all work from one Document.
namespace qrep {

struct DocFont {
    QString family;
    qreal size = 9; // points
    bool bold = false;
    bool italic = false;
    bool operator==(const DocFont& o) const
    {
        return family == o.family && qFuzzyCompare(size, o.size) && bold == o.bold && italic == o.italic;
    }
};

struct TextItem {
    QRectF rect; // the text is drawn inside it (vertically centred): the layout made it fit
    QString text;
    Align align = Align::Left;
    int font = 0; // index into Document::fonts()
    QRgb color = 0xFF000000;
};

struct RuleItem {
    QLineF line;
    qreal width = 0.5;
};

// A picture scaled into its box (keeping its proportions, centred); a picture that could not be
// read leaves the box empty.
struct PictureItem {
    QRectF box;
    QImage image; // null: an empty box
    QString name; // the file's name, as the plain text shows it
};

struct Page {
    std::vector<TextItem> texts;
    std::vector<RuleItem> rules;
    std::vector<PictureItem> pictures;
};

// One group of the report as the viewer's group tree lists it.
struct GroupNode {
    QString label;
    int level = 0; // 0 = outermost group
    int parent = -1; // index of the enclosing group's node
    int page = 0; // page (from 0) where the group starts
    qreal y = 0; // its top on that page
};

// A cell of the sheet: a number (double) or a text; a null value is an empty cell.
struct Cell {
    QVariant value;
    QString numberFormat; // for numbers: the pattern the report shows them with ("" = general)
    bool bold = false;
    bool wrap = false; // a long text wraps inside its cell
    QRgb color = 0xFF000000;
};

struct Sheet {
    std::vector<qreal> columnWidthsMm;
    std::vector<std::vector<Cell>> rows;
    int headingRows = 0; // the first rows (page header, column headings): repeated on each worksheet
    int columnCount() const { return int(columnWidthsMm.size()); }
};

class Document {
public:
    QString name; // the report's name (file base name)
    QSizeF pageSize; // points
    bool landscape = false;
    qreal margin = 0; // points: the left margin (where the plain text's lines start)
    QMarginsF margins; // points: left, top, right, bottom
    std::vector<DocFont> fonts;
    std::vector<Page> pages;
    std::vector<GroupNode> groups;
    Sheet sheet;

    int pageCount() const { return int(pages.size()); }
    int fontIndex(const DocFont& f); // adds the font when new

    // Paints page `page` with `scale` device pixels per point, its top left corner at `origin`.
    void paint(QPainter& p, int page, qreal scale, QPointF origin = QPointF()) const;
    // Paints page `page` filling the painter's device at the device's resolution (printer, PDF).
    void paint(QPainter& p, int page) const;

    // The pages as plain text (one character per 5 points across, one line per printed line). A
    // picture shows as "[name]", an empty picture box as "[ ]".
    QString pageText(int page) const;
    QString toText() const;

    // Text lines of a page as they read left to right (items of a line joined by one blank).
    QStringList pageLines(int page) const;
};

// True when the whole text is a figure: every word of it a number, an amount, a date or a time
// ("1,234.50", "(12.00)", "11/01/2026", "03:27:56 PM", "Nov 1, 2026"), with at least one digit.
bool isFigure(const QString& text);

// Where a picture of `size` lands scaled into `box` (proportions kept, centred).
QRectF fitInto(const QSizeF& size, const QRectF& box);

// The height of a printed line in a font of `size` points.
qreal lineHeight(qreal size);

// Measures text for the layout, independently of any screen or printer.
class TextMeasure {
public:
    qreal width(const DocFont& f, const QString& text);
    QString elide(const DocFont& f, const QString& text, qreal width);

    // What a text is, for setting it into a room too narrow for it.
    enum class Kind {
        Figure, // an amount, quantity, count, number, date or time
        Line, // a line of a band: labels and the fields' values
        Name, // a name, a description, a heading: a figure only when its whole text is one
    };
    struct Fitted {
        QString text; // the text as printed: whole, or shortened with "…"
        qreal size = 0; // the size it is printed in: the font's own, or a smaller one of its face
    };
    // A text set into a room `room` points wide: whole in its own size where it fits. A figure is
    // never cut: it is set in the largest smaller size of its face that holds it whole, and so is a
    // name whose whole text is a figure and a line whose cut would take a figure or part of one.
    // Any other text is shortened with "…", the cut going before a word that holds a digit, so that
    // no number is printed in part.
    Fitted fit(const DocFont& f, const QString& text, qreal room, Kind kind);
    // The text broken into lines no wider than `width`: at blanks where it can, inside a word
    // longer than a line where it must, and at every line break of the text. At least one line.
    QStringList wrap(const DocFont& f, const QString& text, qreal width);

private:
    const QFontMetricsF& metrics(const DocFont& f);
    // The sum of the characters' advances (Latin-1 texts; -1 otherwise): never less than the text's
    // width less a little, so a text well under its room needs no shaping.
    qreal quickWidth(const DocFont& f, const QString& text);
    std::vector<std::pair<DocFont, QFontMetricsF>> m_cache;
    std::vector<std::pair<DocFont, std::vector<qreal>>> m_advances;
};

} // namespace qrep
