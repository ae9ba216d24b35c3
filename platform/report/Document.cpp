/*
 * Lays out and renders report pages made of pictures, rules and single-line texts positioned in
 * points, and turns them into plain text. TextMeasure measures at twenty device pixels per point,
 * using cached font metrics and a per-font table of character advances. On those measurements it
 * builds elision, shrink-to-fit and word wrapping, and fit keeps numbers and times whole by
 * shrinking them or cutting before them. Document::paint draws one page scaled onto a painter in
 * three passes: pictures, then rules, then texts, so texts sit on top. pageText, toText and
 * pageLines group a page's items into rows by their top edge, giving a character-grid or
 * joined-line rendering.
 */
#include "platform/report/Document.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace qrep {

qreal lineHeight(qreal size)
{
    // Example: 10 pt gives 14.0 and 8.3 pt gives ceil(116.2) / 10 = 11.7, so the height is rounded
    // up.
    return std::ceil(size * 14.0) / 10.0; // 1.4 times the font size, to a tenth of a point
}

// Returns the position of an equal font in fonts, appending the font when none matches, so equal
// fonts share one number.
int Document::fontIndex(const DocFont& f)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == f)
            return int(i);
    fonts.push_back(f);
    return int(fonts.size()) - 1;
}

static QFont qfontFor(const DocFont& f)
{
    QFont q(f.family);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    // With hinting and kerning off, a text's width is the sum of its character advances, which
    // quickWidth relies on.
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    return q;
}

// Text is measured at 20 device pixels per point, so widths hold to a twentieth of a point.
static constexpr qreal kMeasureScale = 20.0;

const QFontMetricsF& TextMeasure::metrics(const DocFont& f)
{
    for (auto& e : m_cache)
        if (e.first == f)
            return e.second;
    QFont q = qfontFor(f);
    // Example: 9.5 pt is measured with a 190-pixel font; any size that rounds to under one pixel
    // still gets one.
    q.setPixelSize(std::max(1, int(std::lround(f.size * kMeasureScale))));
    m_cache.emplace_back(f, QFontMetricsF(q));
    return m_cache.back().second;
}

qreal TextMeasure::width(const DocFont& f, const QString& text) { return metrics(f).horizontalAdvance(text) / kMeasureScale; }

// Adds cached per-character advances without shaping; it gives -1 when any character lies outside
// Latin-1, where the 256-entry table has no slot, and a table entry of -1 means not yet measured.
qreal TextMeasure::quickWidth(const DocFont& f, const QString& text)
{
    std::vector<qreal>* adv = nullptr;
    for (auto& e : m_advances)
        if (e.first == f)
            adv = &e.second;
    if (!adv) {
        m_advances.emplace_back(f, std::vector<qreal>(256, -1));
        adv = &m_advances.back().second;
    }
    qreal w = 0;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 256)
            return -1;
        qreal& a = (*adv)[u];
        if (a < 0)
            a = metrics(f).horizontalAdvance(c) / kMeasureScale;
        w += a;
    }
    return w;
}

QString TextMeasure::elide(const DocFont& f, const QString& text, qreal width)
{
    if (text.isEmpty())
        return text;
    // Most texts are far shorter than their room: no glyph is wider than 1.1 em.
    if (text.size() * f.size * 1.1 <= width)
        return text;
    // Kerning is off: the advances add up to the width (ligatures only narrow it).
    const qreal quick = quickWidth(f, text);
    // Within 2% either side of the room, the sum of advances may differ from the shaped width, so
    // only clear cases are decided here and the rest are measured in full below.
    if (quick >= 0 && quick <= width * 0.98)
        return text;
    if (quick >= 0 && quick > width * 1.02) {
        // Clearly too long: cut where the advances and the ellipsis fill the room, without shaping.
        const QString ellipsis(QChar(0x2026));
        // room is what is left after the ellipsis; the loop keeps whole characters while their
        // advances fit, so a room smaller than the ellipsis gives the ellipsis alone.
        const qreal room = width - metrics(f).horizontalAdvance(ellipsis) / kMeasureScale;
        qreal used = 0;
        int n = 0;
        while (n < text.size()) {
            const qreal a = quickWidth(f, QString(text[n]));
            if (used + a > room)
                break;
            used += a;
            ++n;
        }
        return n > 0 ? text.left(n) + ellipsis : ellipsis;
    }
    const QFontMetricsF& m = metrics(f);
    // The shaped measure and the elision work in measuring pixels, so the room is scaled up by
    // kMeasureScale.
    if (m.horizontalAdvance(text) <= width * kMeasureScale)
        return text;
    return m.elidedText(text, Qt::ElideRight, width * kMeasureScale);
}

namespace {

// A word of a text: where it ends and what it is.
struct Word {
    qsizetype end = 0;
    enum Kind { Number, TimeMark, Month, Other } kind = Other;
};

// A number word has at least one digit and otherwise only the listed marks, so "2.5", "(12%)" and
// "03:27:56" count but "2.5MG" does not.
bool isNumberWord(QStringView w)
{
    static const QString marks = QStringLiteral(".,:/-+()%#$\u20B1");
    bool digit = false;
    for (QChar c : w) {
        if (c.isDigit())
            digit = true;
        else if (!marks.contains(c))
            return false;
    }
    return digit;
}

bool isTimeMark(QStringView w)
{
    for (const char* m : {"AM", "PM", "A.M.", "P.M."})
        if (w.compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isMonthWord(QStringView w)
{
    // Trailing dots and commas are dropped first, so "Jan." and "March," match.
    while (!w.isEmpty() && (w.back() == '.' || w.back() == ','))
        w.chop(1);
    if (w.size() < 3 || w.size() > 9)
        return false;
    static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    for (const char* m : months) {
        const QLatin1String name(m);
        // Either the full name or its first three letters, in any case: "sep" and "SEPTEMBER"
        // match, "sept" does not.
        if (w.compare(name, Qt::CaseInsensitive) == 0 || w.compare(name.left(3), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Calls f(word) for the words of the text (runs between blanks) in order, until f returns false.
template <class F>
void forEachWord(const QString& text, F f)
{
    const qsizetype n = text.size();
    Word::Kind previous = Word::Other;
    for (qsizetype i = 0; i < n;) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        const qsizetype begin = i;
        while (i < n && !text[i].isSpace())
            ++i;
        Word w;
        w.end = i;
        const QStringView v = QStringView(text).mid(begin, i - begin);
        // A word is tested as a number first; AM or PM counts as a time mark only right after a
        // number word, so a lone "PM" is Other.
        if (isNumberWord(v))
            w.kind = Word::Number;
        else if (previous == Word::Number && isTimeMark(v))
            w.kind = Word::TimeMark; // "PM" after "03:27:56" belongs to the time
        else if (isMonthWord(v))
            w.kind = Word::Month;
        previous = w.kind;
        if (!f(w))
            break;
    }
}

// Whether keeping only the first `kept` characters of the text takes away a figure or part of one.
bool cutsFigure(const QString& text, qsizetype kept)
{
    bool cuts = false;
    forEachWord(text, [&](const Word& w) {
        // Stops at the first number or time-mark word that ends past kept, so any figure not
        // wholly inside the kept prefix makes this true; for example "ROOM 301" with kept 6 gives
        // true, since "301" ends at 8.
        cuts = w.end > kept && (w.kind == Word::Number || w.kind == Word::TimeMark);
        return !cuts;
    });
    return cuts;
}

// A name or description shortened to its first `kept` characters and "…" (`shortened`): a number
// in it ("2.5MG", "ROOM 301") is never printed in part, nor with the ellipsis against it, so the cut
// then goes before the word that holds it.
QString shortenedBeforeNumber(const QString& text, const QString& shortened, qsizetype kept)
{
    // Moves an end position back over blanks.
    auto blanksOff = [&text](qsizetype end) {
        while (end > 0 && text[end - 1].isSpace())
            --end;
        return end;
    };
    // The word the cut touches: the one it goes through, or the one it follows.
    const qsizetype end = blanksOff(kept);
    qsizetype begin = end, after = end;
    while (begin > 0 && !text[begin - 1].isSpace())
        --begin;
    while (after < text.size() && !text[after].isSpace())
        ++after;
    // Example: "TAB 2.5MG" with kept 6 touches "2.5MG" at 4..9, which has a digit, so the result
    // is "TAB…"; any digit counts, and a digit in the first word gives "…" alone.
    for (qsizetype i = begin; i < after; ++i)
        if (text[i].isDigit())
            return text.left(blanksOff(begin)) + QChar(0x2026);
    return shortened;
}

} // namespace

bool isFigure(const QString& text)
{
    bool number = false, other = false;
    // Stops at the first Other word, so the result is true only when every word is a number, time
    // mark or month and at least one is a number: "12 PM" and "5 Mar" are figures, "ROOM 301" is
    // not, and an empty text is not.
    forEachWord(text, [&](const Word& w) {
        other = w.kind == Word::Other;
        number = number || w.kind == Word::Number;
        return !other;
    });
    return number && !other;
}

TextMeasure::Fitted TextMeasure::fit(const DocFont& f, const QString& text, qreal room, Kind kind)
{
    const QString shortened = elide(f, text, room);
    // Nothing was cut, or the room is under one point, in which case the elided text is returned
    // as it is.
    if (shortened == text || room < 1)
        return Fitted{shortened, f.size};
    // kept is the length before the ellipsis, which elide appends as a single character.
    const qsizetype kept = shortened.size() - 1;
    // Figure always keeps the whole text, Name only when the whole text is a figure, and Line only
    // when the cut would drop a figure; every other case shortens, moving the cut before any word
    // with a digit.
    const bool whole = kind == Kind::Figure || (kind == Kind::Name && isFigure(text)) ||
                       (kind == Kind::Line && cutsFigure(text, kept));
    if (!whole)
        return Fitted{shortenedBeforeNumber(text, shortened, kept), f.size};
    // The largest size, in tenths of a point, that holds it: the width goes with the size.
    DocFont smaller = f;
    const qreal full = width(f, text);
    // Starts from the size scaled by room over full width: size 10, width 120 and room 100 give
    // floor(83.33) = 83 tenths, then the size steps down a tenth at a time until the text fits.
    int tenths = int(std::floor(f.size * 10 * (full > room ? room / full : 1)));
    for (; tenths > 5; --tenths) {
        smaller.size = tenths / 10.0;
        if (width(smaller, text) <= room)
            break;
    }
    // The search stops at 5 tenths, so the size never goes below 0.5 pt even if the text still
    // does not fit; the text itself is never cut here.
    return Fitted{text, std::max(tenths, 5) / 10.0};
}

QStringList TextMeasure::wrap(const DocFont& f, const QString& text, qreal width)
{
    QStringList out;
    const QFontMetricsF& m = metrics(f);
    const qreal room = std::max<qreal>(width, 1) * kMeasureScale;
    // CRLF becomes LF before splitting, so no carriage return is left in a line, and each
    // paragraph starts a new line.
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
    for (const QString& para : paragraphs) {
        // A blank paragraph keeps its place as an empty line.
        if (para.trimmed().isEmpty()) {
            out << QString();
            continue;
        }
        // The same quick test as in elide, then the shaped width; a paragraph that fits is kept
        // with its blanks as written.
        if (para.size() * f.size * 1.1 <= width || m.horizontalAdvance(para) <= room) {
            out << para;
            continue;
        }
        // Runs of blanks collapse, because a paragraph that has to wrap is rejoined with single
        // blanks.
        const QStringList words = para.split(' ', Qt::SkipEmptyParts);
        QString line;
        for (QString word : words) {
            const QString tried = line.isEmpty() ? word : line + ' ' + word;
            if (m.horizontalAdvance(tried) <= room) {
                line = tried;
                continue;
            }
            if (!line.isEmpty()) {
                out << line;
                line.clear();
            }
            // A word longer than a whole line is cut where it must be.
            while (m.horizontalAdvance(word) > room && word.size() > 1) {
                // n starts at 1, so each cut line gets at least one character even when that
                // character alone is wider than the room, and the loop always progresses.
                int n = 1;
                while (n < word.size() && m.horizontalAdvance(word.left(n + 1)) <= room)
                    ++n;
                out << word.left(n);
                word = word.mid(n);
            }
            // What is left of the word, or the whole word when it fits a line, starts the next
            // line.
            line = word;
        }
        if (!line.isEmpty())
            out << line;
    }
    // An empty text still gives one empty line.
    if (out.isEmpty())
        out << QString();
    return out;
}

QRectF fitInto(const QSizeF& size, const QRectF& box)
{
    // An empty picture or box gives a zero-sized rectangle at the box's center, which draws
    // nothing.
    if (size.isEmpty() || box.isEmpty())
        return QRectF(box.center(), QSizeF());
    // Scaled to the largest size that keeps its aspect ratio inside the box, then centered: a
    // 200x100 image in a 100x100 box becomes 100x50, placed 25 below the box's top.
    const QSizeF s = size.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height());
}

void Document::paint(QPainter& p, int pageNo, qreal scale, QPointF origin) const
{
    if (pageNo < 0 || pageNo >= pageCount())
        return;
    const Page& pg = pages[size_t(pageNo)];
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Falls back to 96 dpi when the painter has no device.
    const qreal dpiY = p.device() ? p.device()->logicalDpiY() : 96;

    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Pictures, then rules, then texts, so later items are drawn over earlier ones.
    for (const PictureItem& pic : pg.pictures) {
        if (pic.image.isNull())
            continue;
        const QRectF r = fitInto(pic.image.size(), pic.box);
        p.drawImage(QRectF(origin + r.topLeft() * scale, r.size() * scale), pic.image);
    }
    for (const RuleItem& r : pg.rules) {
        // A rule is at least 0.6 device pixels wide so that a hairline stays visible at small
        // scales, and flat caps end it exactly at its points.
        p.setPen(QPen(Qt::black, std::max<qreal>(r.width * scale, 0.6), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QLineF(origin + r.line.p1() * scale, origin + r.line.p2() * scale));
    }

    std::vector<QFont> qfonts;
    qfonts.reserve(fonts.size());
    for (const DocFont& f : fonts) {
        QFont q = qfontFor(f);
        // A point size that comes out as `size * scale` pixels on this device.
        q.setPointSizeF(std::max<qreal>(f.size * scale * 72.0 / dpiY, 0.5));
        qfonts.push_back(q);
    }
    p.setPen(Qt::black);
    int current = -1;
    // pen and current hold the last color and font set, so the painter changes only when a text
    // differs from the one before; the pen starts as opaque black, matching setPen above.
    QRgb pen = 0xFF000000;
    for (const TextItem& t : pg.texts) {
        if (t.text.isEmpty())
            continue;
        if (t.color != pen) {
            pen = t.color;
            p.setPen(QColor::fromRgb(pen));
        }
        if (t.font != current) {
            current = t.font;
            // at() throws when a text's font number has no entry in fonts.
            p.setFont(qfonts.at(size_t(t.font)));
        }
        const QRectF r(origin + t.rect.topLeft() * scale, t.rect.size() * scale);
        // Never clipped to its box: a screen rounds the glyphs' advances to its pixels, so a text
        // laid out to fill its room exactly may come out a pixel or two wider there.
        int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        flags |= t.align == Align::Right ? Qt::AlignRight : t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        p.drawText(r, flags, t.text);
    }
    p.restore();
}

void Document::paint(QPainter& p, int pageNo) const
{
    // Maps points to device pixels: at 96 dpi one point is 1.333 pixels.
    const qreal scale = p.device() ? p.device()->logicalDpiX() / 72.0 : 1.0;
    paint(p, pageNo, scale);
}

namespace {
constexpr qreal kCharPt = 5.0; // one character of the text rendering per 5 points

// A line of the text rendering, holding its rules and its texts ordered left to right.
struct Row {
    qreal y = 0;
    std::vector<const TextItem*> texts;
    std::vector<const RuleItem*> rules;
};

// `extra` receives the stand-in texts of the page's pictures.
std::vector<Row> rowsOf(const Page& pg, std::vector<TextItem>& extra)
{
    // Keyed by the top edge in tenths of a point, so items whose tops round to the same tenth
    // share a row, and the map yields rows from top to bottom.
    std::map<long, Row> rows;
    extra.clear();
    // The rows keep pointers into extra, so it is reserved before filling and must outlive the
    // returned rows.
    extra.reserve(pg.pictures.size());
    // Each picture stands in as "[name]", or as "[ ]" when it has no image, at the top-left of its
    // box.
    for (const PictureItem& pic : pg.pictures)
        extra.push_back(TextItem{QRectF(pic.box.topLeft(), QSizeF(pic.box.width(), 1)),
                                 pic.image.isNull() ? QStringLiteral("[ ]") : '[' + pic.name + ']', Align::Left, 0});
    for (const TextItem& t : extra) {
        Row& r = rows[std::lround(t.rect.top() * 10)];
        r.y = t.rect.top();
        r.texts.push_back(&t);
    }
    for (const TextItem& t : pg.texts) {
        if (t.text.isEmpty())
            continue;
        Row& r = rows[std::lround(t.rect.top() * 10)];
        r.y = t.rect.top();
        r.texts.push_back(&t);
    }
    for (const RuleItem& l : pg.rules) {
        Row& r = rows[std::lround(std::min(l.line.y1(), l.line.y2()) * 10)];
        // A rule joins the row of its upper end; y ends up as the value of the last item added to
        // the row.
        r.y = l.line.y1();
        r.rules.push_back(&l);
    }
    std::vector<Row> out;
    for (auto& e : rows) {
        // The stable sort keeps insertion order, pictures before texts, for items at the same left
        // edge.
        std::stable_sort(e.second.texts.begin(), e.second.texts.end(),
                         [](const TextItem* a, const TextItem* b) { return a->rect.left() < b->rect.left(); });
        out.push_back(std::move(e.second));
    }
    return out;
}
} // namespace

QString Document::pageText(int pageNo) const
{
    if (pageNo < 0 || pageNo >= pageCount())
        return QString();
    QStringList lines;
    std::vector<TextItem> extra;
    for (const Row& r : rowsOf(pages[size_t(pageNo)], extra)) {
        QString line;
        for (const RuleItem* l : r.rules) {
            // Columns count from the margin at five points each: a rule from margin + 20 to margin
            // + 70 fills columns 4 to 13 with dashes.
            const int a = int(std::lround((std::min(l->line.x1(), l->line.x2()) - margin) / kCharPt));
            const int b = int(std::lround((std::max(l->line.x1(), l->line.x2()) - margin) / kCharPt));
            if (line.size() < b)
                line = line.leftJustified(b, ' ');
            for (int i = std::max(a, 0); i < b; ++i)
                line[i] = '-';
        }
        for (const TextItem* t : r.texts) {
            const int len = int(t->text.size());
            int start;
            // Example: a right-aligned text of 4 characters whose box ends 100 points past the
            // margin starts at column 20 - 4 = 16, while a centered text is placed around its
            // center column.
            if (t->align == Align::Right)
                start = int(std::lround((t->rect.right() - margin) / kCharPt)) - len;
            else if (t->align == Align::Center)
                start = int(std::lround((t->rect.center().x() - margin) / kCharPt)) - len / 2;
            else
                start = int(std::lround((t->rect.left() - margin) / kCharPt));
            start = std::max(start, 0);
            // Never over another text of the line: at least one blank after it.
            const QString trimmed = line.trimmed();
            // A line made only of dashes may be written over, but once the line holds a text, a
            // new text is pushed right to start at least one blank after it.
            if (!trimmed.isEmpty() && !line.contains(QRegularExpression(QStringLiteral("^-+$")))) {
                int used = int(line.size());
                while (used > 0 && line[used - 1] == ' ')
                    --used;
                if (start < used + 1 && used > 0)
                    start = used + 1;
            }
            if (line.size() < start)
                line = line.leftJustified(start, ' ');
            // Overwrites len characters at start and keeps what lies beyond, so a text can replace
            // the dashes of a rule on its row.
            line = line.left(start) + t->text + line.mid(start + len);
        }
        while (line.endsWith(' '))
            line.chop(1);
        lines << line;
    }
    return lines.join('\n');
}

QString Document::toText() const
{
    QString out;
    for (int i = 0; i < pageCount(); ++i) {
        // Each page is headed by its one-based number.
        out += QStringLiteral("=== page %1 ===\n").arg(i + 1);
        out += pageText(i);
        out += '\n';
    }
    return out;
}

QStringList Document::pageLines(int pageNo) const
{
    QStringList out;
    if (pageNo < 0 || pageNo >= pageCount())
        return out;
    std::vector<TextItem> extra;
    for (const Row& r : rowsOf(pages[size_t(pageNo)], extra)) {
        // Each row becomes its texts, left to right, with inner blanks collapsed and joined by one
        // blank; a row with only rules gives no line.
        QStringList parts;
        for (const TextItem* t : r.texts)
            parts << t->text.simplified();
        if (!parts.isEmpty())
            out << parts.join(' ');
    }
    return out;
}

} // namespace qrep
