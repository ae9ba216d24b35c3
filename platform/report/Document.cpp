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
    return std::ceil(size * 14.0) / 10.0; // 1.4 times the font size, to a tenth of a point
}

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
    q.setPixelSize(std::max(1, int(std::lround(f.size * kMeasureScale))));
    m_cache.emplace_back(f, QFontMetricsF(q));
    return m_cache.back().second;
}

qreal TextMeasure::width(const DocFont& f, const QString& text) { return metrics(f).horizontalAdvance(text) / kMeasureScale; }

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
    if (quick >= 0 && quick <= width * 0.98)
        return text;
    if (quick >= 0 && quick > width * 1.02) {
        // Clearly too long: cut where the advances and the ellipsis fill the room, without shaping.
        const QString ellipsis(QChar(0x2026));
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
    if (m.horizontalAdvance(text) <= width * kMeasureScale)
        return text;
    return m.elidedText(text, Qt::ElideRight, width * kMeasureScale);
}

QStringList TextMeasure::wrap(const DocFont& f, const QString& text, qreal width)
{
    QStringList out;
    const QFontMetricsF& m = metrics(f);
    const qreal room = std::max<qreal>(width, 1) * kMeasureScale;
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
    for (const QString& para : paragraphs) {
        if (para.trimmed().isEmpty()) {
            out << QString();
            continue;
        }
        if (para.size() * f.size * 1.1 <= width || m.horizontalAdvance(para) <= room) {
            out << para;
            continue;
        }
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
                int n = 1;
                while (n < word.size() && m.horizontalAdvance(word.left(n + 1)) <= room)
                    ++n;
                out << word.left(n);
                word = word.mid(n);
            }
            line = word;
        }
        if (!line.isEmpty())
            out << line;
    }
    if (out.isEmpty())
        out << QString();
    return out;
}

QRectF fitInto(const QSizeF& size, const QRectF& box)
{
    if (size.isEmpty() || box.isEmpty())
        return QRectF(box.center(), QSizeF());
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
    const qreal dpiY = p.device() ? p.device()->logicalDpiY() : 96;

    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PictureItem& pic : pg.pictures) {
        if (pic.image.isNull())
            continue;
        const QRectF r = fitInto(pic.image.size(), pic.box);
        p.drawImage(QRectF(origin + r.topLeft() * scale, r.size() * scale), pic.image);
    }
    for (const RuleItem& r : pg.rules) {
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
            p.setFont(qfonts.at(size_t(t.font)));
        }
        const QRectF r(origin + t.rect.topLeft() * scale, t.rect.size() * scale);
        int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        flags |= t.align == Align::Right ? Qt::AlignRight : t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        p.drawText(r, flags, t.text);
    }
    p.restore();
}

void Document::paint(QPainter& p, int pageNo) const
{
    const qreal scale = p.device() ? p.device()->logicalDpiX() / 72.0 : 1.0;
    paint(p, pageNo, scale);
}

namespace {
constexpr qreal kCharPt = 5.0; // one character of the text rendering per 5 points

struct Row {
    qreal y = 0;
    std::vector<const TextItem*> texts;
    std::vector<const RuleItem*> rules;
};

// `extra` receives the stand-in texts of the page's pictures.
std::vector<Row> rowsOf(const Page& pg, std::vector<TextItem>& extra)
{
    std::map<long, Row> rows;
    extra.clear();
    extra.reserve(pg.pictures.size());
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
        r.y = l.line.y1();
        r.rules.push_back(&l);
    }
    std::vector<Row> out;
    for (auto& e : rows) {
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
            if (t->align == Align::Right)
                start = int(std::lround((t->rect.right() - margin) / kCharPt)) - len;
            else if (t->align == Align::Center)
                start = int(std::lround((t->rect.center().x() - margin) / kCharPt)) - len / 2;
            else
                start = int(std::lround((t->rect.left() - margin) / kCharPt));
            start = std::max(start, 0);
            // Never over another text of the line: at least one blank after it.
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty() && !line.contains(QRegularExpression(QStringLiteral("^-+$")))) {
                int used = int(line.size());
                while (used > 0 && line[used - 1] == ' ')
                    --used;
                if (start < used + 1 && used > 0)
                    start = used + 1;
            }
            if (line.size() < start)
                line = line.leftJustified(start, ' ');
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
        QStringList parts;
        for (const TextItem* t : r.texts)
            parts << t->text.simplified();
        if (!parts.isEmpty())
            out << parts.join(' ');
    }
    return out;
}

} // namespace qrep
