/*
 * Turns a laid-out Document into Rich Text Format bytes. It writes a header first (font table,
 * colour table, title, paper and margins). Then each page's texts, rules and pictures are bucketed
 * into lines by their top edge, and each line becomes one paragraph. A text's horizontal place
 * becomes a tab stop (left, right or centre by its alignment), and the paragraph's spacing before
 * reproduces the vertical gap to the previous line. Pages are separated by \page, and writeRtf
 * stores the bytes as a file.
 */
#include "platform/report/RtfWriter.h"

#include "platform/report/XlsWriter.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <map>

namespace qrep {

namespace {

// Points to twips (20 per point), rounded to nearest: 10.5 pt gives 210.
int twips(qreal points) { return int(std::lround(points * 20)); }

QByteArray escaped(const QString& s)
{
    QByteArray out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        const ushort u = c.unicode();
        // The three RTF control characters take a backslash so they are read as text.
        if (u == '\\' || u == '{' || u == '}') {
            out.append('\\');
            out.append(char(u));
        } else if (u == '\t') {
            out.append("\\tab ");
        } else if (u < 0x20) {
            out.append(' ');
        } else if (u < 0x80) {
            out.append(char(u));
        } else if (u >= 0xA0 && u <= 0xFF) { // the same in code page 1252
            out.append("\\'" + QByteArray::number(u, 16));
        } else {
            // In a group of its own, so that a reader skipping the fallback "?" can take no more.
            out.append("{\\u" + QByteArray::number(qint16(u)) + "?}");
        }
    }
    return out;
}

// One text of a line together with the tab position it hangs on, used to order a line's texts left
// to right.
struct RowItem {
    const TextItem* text = nullptr;
    qreal anchor = 0; // tab position from the left margin, points
};

} // namespace

// The font table is built from the distinct families, the colour table from the distinct text
// colours. Each page is then emitted line by line in top-to-bottom order, because std::map
// iterates its keys ascending.
QByteArray rtfBytes(const Document& doc)
{
    QByteArray out;
    // Distinct families in first-use order; a family's place in this list is its \fN number, which
    // familyIndex looks up again.
    std::vector<QString> families;
    for (const DocFont& f : doc.fonts)
        if (std::find(families.begin(), families.end(), f.family) == families.end())
            families.push_back(f.family);
    // With no fonts at all, one family is still listed so that \deff0 names a real font.
    if (families.empty())
        families.push_back(QStringLiteral("DejaVu Sans"));

    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (size_t i = 0; i < families.size(); ++i)
        out += "{\\f" + QByteArray::number(int(i)) + "\\fswiss\\fcharset0 " + escaped(families[i]) + ";}";
    out += "}\n";
    // Colours the texts use: black first (\\cf1), then each other in order of first use.
    std::vector<QRgb> colors{0xFF000000};
    for (const Page& pg : doc.pages)
        for (const TextItem& t : pg.texts)
            if (std::find(colors.begin(), colors.end(), t.color) == colors.end())
                colors.push_back(t.color);
    // The lone ';' defines entry 0 as the reader's automatic colour, so colours start at \cf1;
    // that is why colorIndex adds one.
    out += "{\\colortbl;";
    for (QRgb c : colors)
        out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
               QByteArray::number(qBlue(c)) + ';';
    out += "}\n";
    auto colorIndex = [&](QRgb c) { return int(std::find(colors.begin(), colors.end(), c) - colors.begin()) + 1; };
    out += "{\\info{\\title " + escaped(doc.name) + "}}\n";
    out += "\\paperw" + QByteArray::number(twips(doc.pageSize.width())) + "\\paperh" +
           QByteArray::number(twips(doc.pageSize.height())) + "\\margl" + QByteArray::number(twips(doc.margins.left())) +
           "\\margr" + QByteArray::number(twips(doc.margins.right())) + "\\margt" + QByteArray::number(twips(doc.margins.top())) +
           "\\margb" + QByteArray::number(twips(doc.margins.bottom()) / 2) + (doc.landscape ? "\\landscape" : "") + "\n";

    // at() makes a font index outside doc.fonts throw std::out_of_range rather than read past the
    // vector.
    auto fontOf = [&](int idx) -> const DocFont& { return doc.fonts.at(size_t(idx)); };
    auto familyIndex = [&](const QString& fam) {
        return int(std::find(families.begin(), families.end(), fam) - families.begin());
    };

    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page& pg = doc.pages[size_t(p)];
        // Lines of the page by their top, texts and rules alike.
        struct Line {
            std::vector<const TextItem*> first;
            std::vector<const RuleItem*> second;
            std::vector<const PictureItem*> pictures;
        };
        // Keyed by top in tenths of a point, so items whose tops round to the same tenth share a
        // line: tops 72.03 and 72.04 both give key 720. Empty texts are dropped, and a rule is
        // placed at its upper end.
        std::map<long, Line> rows;
        for (const TextItem& t : pg.texts)
            if (!t.text.isEmpty())
                rows[std::lround(t.rect.top() * 10)].first.push_back(&t);
        for (const RuleItem& r : pg.rules)
            rows[std::lround(std::min(r.line.y1(), r.line.y2()) * 10)].second.push_back(&r);
        for (const PictureItem& pic : pg.pictures)
            rows[std::lround(pic.box.top() * 10)].pictures.push_back(&pic);

        qreal y = doc.margins.top(); // where the previous paragraph ended
        for (auto& [key, row] : rows) {
            const qreal top = key / 10.0;
            // The gap from the previous paragraph's end becomes \sb. Example: previous end at 36
            // pt and this top at 50 pt gives 14 pt, written as \sb280. Overlaps clamp to 0.
            const qreal before = std::max<qreal>(0, top - y);
            if (!row.pictures.empty()) {
                // Pictures as PNG, each at its place across the line and at the size it prints.
                qreal height = 0;
                QByteArray body;
                QByteArray stops;
                for (const PictureItem* pic : row.pictures) {
                    height = std::max(height, pic->box.height());
                    // A picture without an image still widens the line's height but writes
                    // nothing.
                    if (pic->image.isNull())
                        continue;
                    const QRectF r = fitInto(pic->image.size(), pic->box);
                    QByteArray png;
                    QBuffer buf(&png);
                    buf.open(QIODevice::WriteOnly);
                    pic->image.save(&buf, "PNG");
                    // Only a picture starting more than one point right of doc.margin gets a tab
                    // stop and a \tab; one at the margin starts the paragraph.
                    const int at = twips(r.left() - doc.margin);
                    if (at > 20) {
                        stops += "\\tx" + QByteArray::number(at);
                        body += "\\tab ";
                    }
                    // \picw and \pich are the image's own pixels, \picwgoal and \pichgoal the
                    // fitted print size in twips, and the PNG data follows as hex.
                    body += "{\\pict\\pngblip\\picw" + QByteArray::number(pic->image.width()) + "\\pich" +
                            QByteArray::number(pic->image.height()) + "\\picwgoal" + QByteArray::number(twips(r.width())) +
                            "\\pichgoal" + QByteArray::number(twips(r.height())) + "\n" + png.toHex() + "}";
                }
                out += "\\pard\\plain" + stops + "\\sb" + QByteArray::number(twips(before)) + "\\sa0 " + body + "\\par\n";
                y = top + height;
                // A line holding texts or rules as well goes on to the text code below. Its \sb
                // still uses the gap computed before the pictures.
                if (row.first.empty() && row.second.empty())
                    continue;
            }
            if (row.first.empty()) { // a rule: an empty paragraph with a bottom border
                // \sl-60 with \slmult0 fixes the line at exactly 3 pt, and the 2-point font (\fs4)
                // keeps it from growing. This matches the y = top + 3 below.
                out += "\\pard\\plain\\sb" + QByteArray::number(twips(before)) +
                       "\\sa0\\sl-60\\slmult0\\brdrb\\brdrs\\brdrw10\\fs4\\par\n";
                y = top + 3;
                continue;
            }
            qreal height = 0;
            std::vector<RowItem> items;
            for (const TextItem* t : row.first) {
                // The tallest text of the line sets the exact line spacing written after the loop.
                height = std::max(height, t->rect.height());
                RowItem ri;
                ri.text = t;
                // A right-aligned text hangs on its right edge, a centred one on its centre,
                // others on their left edge, all measured from doc.margin.
                if (t->align == Align::Right)
                    ri.anchor = t->rect.right() - doc.margin;
                else if (t->align == Align::Center)
                    ri.anchor = t->rect.center().x() - doc.margin;
                else
                    ri.anchor = t->rect.left() - doc.margin;
                items.push_back(ri);
            }
            // Stable, so texts with equal anchors keep the page's order.
            std::stable_sort(items.begin(), items.end(), [](const RowItem& a, const RowItem& b) { return a.anchor < b.anchor; });
            QByteArray stops, body;
            // Tab stops must rise across a paragraph; this holds the last one set, starting below
            // any position.
            int lastStop = -1;
            for (size_t i = 0; i < items.size(); ++i) {
                const RowItem& ri = items[i];
                const int pos = twips(ri.anchor);
                // The first text, if left-aligned and within one point of the margin, needs no
                // tab.
                const bool atMargin = i == 0 && ri.text->align == Align::Left && pos < 20;
                if (!atMargin) {
                    // A text whose stop is not right of the previous one gets a blank instead of a
                    // tab and follows the previous text. Two texts anchored at 100 pt both give
                    // 2000 twips, so the second is joined with a space.
                    if (pos > lastStop) {
                        if (ri.text->align == Align::Right)
                            stops += "\\tqr";
                        else if (ri.text->align == Align::Center)
                            stops += "\\tqc";
                        stops += "\\tx" + QByteArray::number(pos);
                        lastStop = pos;
                        body += "\\tab ";
                    } else {
                        body += ' ';
                    }
                }
                const DocFont& f = fontOf(ri.text->font);
                // \fs is in half-points, so a 9 pt font gives \fs18. Black texts carry no \cf;
                // other colours use their colour-table entry.
                body += "{\\f" + QByteArray::number(familyIndex(f.family)) + "\\fs" +
                        QByteArray::number(int(std::lround(f.size * 2))) + (f.bold ? "\\b" : "") + (f.italic ? "\\i" : "") +
                        (ri.text->color != 0xFF000000 ? "\\cf" + QByteArray::number(colorIndex(ri.text->color)) : QByteArray()) +
                        ' ' + escaped(ri.text->text) + '}';
            }
            // A negative \sl with \slmult0 means an exact line height: here the tallest text's
            // height in twips.
            out += "\\pard\\plain" + stops + "\\sb" + QByteArray::number(twips(before)) + "\\sa0\\sl-" +
                   QByteArray::number(twips(height)) + "\\slmult0 " + body + "\\par\n";
            y = top + height;
        }
        // Breaks go between pages only, so no empty page follows the last.
        if (p + 1 < doc.pageCount())
            out += "\\page\n";
    }
    out += "}\n";
    return out;
}

// Builds the whole RTF in memory and hands it to writeWholeFile in one piece.
void writeRtf(const Document& doc, const QString& path) { writeWholeFile(path, rtfBytes(doc)); }

} // namespace qrep
