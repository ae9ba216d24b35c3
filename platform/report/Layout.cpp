#include "platform/report/Layout.h"

#include "platform/db/Money.h"
#include "platform/report/Format.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace qrep {

QSizeF pageSizePoints(Paper paper, Orientation o)
{
    QSizeF portrait;
    switch (paper) {
    case Paper::A4: portrait = QSizeF(595.28, 841.89); break;
    case Paper::Letter: portrait = QSizeF(612, 792); break;
    case Paper::HalfLetter: portrait = QSizeF(396, 612); break;
    case Paper::Legal: portrait = QSizeF(612, 1008); break;
    case Paper::A5: portrait = QSizeF(419.53, 595.28); break;
    case Paper::Custom: portrait = QSizeF(595.28, 841.89); break;
    }
    return o == Orientation::Landscape ? portrait.transposed() : portrait;
}

QSizeF pageSizePoints(const Template& tp)
{
    if (tp.paper != Paper::Custom || tp.paperMm.isEmpty()) return pageSizePoints(tp.paper, tp.orientation);
    const QSizeF portrait(std::round(tp.paperMm.width() * 72.0 / 25.4 * 100) / 100,
                          std::round(tp.paperMm.height() * 72.0 / 25.4 * 100) / 100);
    return tp.orientation == Orientation::Landscape ? portrait.transposed() : portrait;
}

namespace {

constexpr qreal kPtPerMm = 72.0 / 25.4;
constexpr qreal kPad = 2.0;        // points of room either side of a cell's text
constexpr qreal kRuleHeight = 6.0;  // a rule line's band height

int compareKeys(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    auto numeric = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt
            || t == QMetaType::ULongLong;
    };
    if (numeric(a) && numeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool looksNumeric(const QString& pattern)
{
    for (QChar c : pattern)
        if (c.isLetter()) return false;
    return pattern.contains('#') || pattern.contains('0');
}

struct Totals {
    std::vector<double> sum;
    std::vector<qdb::Money> money;  // sums of money columns, exact
    std::vector<long long> count;
    void reset(size_t n)
    {
        sum.assign(n, 0.0);
        money.assign(n, qdb::Money());
        count.assign(n, 0);
    }
};

// A text placeholder that can only be filled once the number of pages is known.
struct Fixup {
    int page;
    size_t item;
    QString text;
    int record;
};

class Engine {
public:
    explicit Engine(const LayoutInput& in) : m_in(in), m_tp(*in.tp), m_rs(*in.detail) {}

    Document run()
    {
        setUpPage();
        setUpColumns();
        setUpGroups();
        sortRecords();

        m_grand.reset(size_t(m_tp.totals.size()));
        m_groupTotals.assign(size_t(m_tp.groups.size()), Totals());
        for (Totals& t : m_groupTotals) t.reset(size_t(m_tp.totals.size()));

        const int first = m_order.empty() ? -1 : m_order.front();
        for (const BandLine& b : m_tp.pageHeader) sheetBand(b, first, nullptr, true);
        if (m_tp.headings) sheetHeadings();

        newPage(first);
        for (const BandLine& b : m_tp.reportHeader) band(b, first, nullptr);

        const int groups = int(m_tp.groups.size());
        for (size_t i = 0; i < m_order.size(); ++i) {
            const int rec = m_order[i];
            int changed = groups;  // first group level whose value changes here
            if (i == 0) changed = 0;
            else {
                const int prev = m_order[i - 1];
                for (int g = 0; g < groups; ++g)
                    if (compareKeys(m_rs.value(prev, m_groupField[size_t(g)]), m_rs.value(rec, m_groupField[size_t(g)])) != 0) {
                        changed = g;
                        break;
                    }
            }
            if (i > 0)
                for (int g = groups - 1; g >= changed; --g) groupFooter(g, m_order[i - 1]);
            if (changed < groups) {
                qreal need = detailHeight();
                for (int g = changed; g < groups; ++g)
                    for (const BandLine& b : m_tp.groups[g].header) need += bandHeight(b);
                ensure(need, rec);
                for (int g = changed; g < groups; ++g) groupHeader(g, rec);
            }
            detail(rec);
        }
        if (!m_order.empty())
            for (int g = groups - 1; g >= 0; --g) groupFooter(g, m_order.back());
        const int last = m_order.empty() ? -1 : m_order.back();
        for (const BandLine& b : m_tp.reportFooter) band(b, last, &m_grand);

        finishPages();
        return std::move(m_doc);
    }

private:
    // ---- set-up -------------------------------------------------------------------------------
    void setUpPage()
    {
        m_doc.name = m_tp.name;
        m_doc.pageSize = pageSizePoints(m_tp);
        m_doc.landscape = m_tp.orientation == Orientation::Landscape;
        const QMarginsF& mm = m_tp.marginsMm;
        m_doc.margins = QMarginsF(mm.left() * kPtPerMm, mm.top() * kPtPerMm, mm.right() * kPtPerMm, mm.bottom() * kPtPerMm);
        m_doc.margin = m_doc.margins.left();
        m_left = m_doc.margins.left();
        m_right = m_doc.pageSize.width() - m_doc.margins.right();
        m_top = m_doc.margins.top();
        m_bottom = m_doc.pageSize.height() - m_doc.margins.bottom();
        if (m_right - m_left < 20 * kPtPerMm)
            throw ReportError(QStringLiteral("Report %1: the margins leave less than 20 mm across the page.").arg(m_tp.name));
        m_base = DocFont{m_tp.fontFamily, m_tp.fontSize, false, false};
        m_baseFont = m_doc.fontIndex(m_base);
        DocFont bold = m_base;
        bold.bold = true;
        m_boldFont = m_doc.fontIndex(bold);

        qreal header = 0;
        for (const BandLine& b : m_tp.pageHeader) header += bandHeight(b);
        if (m_tp.headings && !m_tp.columns.isEmpty()) header += lineHeight(m_base.size) + 3;
        qreal footer = 0;
        for (const BandLine& b : m_tp.pageFooter) footer += bandHeight(b);
        m_bodyTop = m_top + header;
        m_bodyBottom = m_bottom - footer;
        if (m_bodyBottom - m_bodyTop < 3 * lineHeight(m_base.size))
            throw ReportError(QStringLiteral("Report %1: the page header and footer leave no room for the report's lines.")
                                  .arg(m_tp.name));
    }

    void setUpColumns()
    {
        const qreal width = m_right - m_left;
        qreal fixed = 0;
        int autos = 0;
        for (const ColumnDef& c : m_tp.columns) {
            if (c.widthMm > 0) fixed += c.widthMm * kPtPerMm;
            else ++autos;
        }
        qreal autoWidth = autos ? std::max((width - fixed) / autos, 10 * kPtPerMm) : 0;
        const qreal total = fixed + autoWidth * autos;
        const qreal shrink = total > width ? width / total : 1.0;
        qreal x = m_left;
        for (const ColumnDef& c : m_tp.columns) {
            const qreal w = (c.widthMm > 0 ? c.widthMm * kPtPerMm : autoWidth) * shrink;
            m_colX.push_back(x);
            m_colW.push_back(w);
            m_doc.sheet.columnWidthsMm.push_back(w / kPtPerMm);
            x += w;
            const int f = m_rs.columnIndex(c.source);
            if (f < 0 && m_rs.columnCount() > 0)
                throw ReportError(QStringLiteral("Report %1: the column \"%2\" reads the field \"%3\", which table %4 does not return.")
                                      .arg(m_tp.name, c.heading, c.source, m_in.detailName));
            m_colField.push_back(f);
        }
        if (m_tp.columns.isEmpty()) m_doc.sheet.columnWidthsMm.push_back((m_right - m_left) / kPtPerMm);
        for (const TotalDef& t : m_tp.totals) m_totalCol.push_back(m_tp.columnIndex(t.column));
    }

    void setUpGroups()
    {
        for (const GroupDef& g : m_tp.groups) {
            const int f = m_rs.columnIndex(g.by);
            if (f < 0 && m_rs.columnCount() > 0)
                throw ReportError(QStringLiteral("Report %1: the group \"%2\" is by the field \"%3\", which table %4 does not return.")
                                      .arg(m_tp.name, g.name, g.by, m_in.detailName));
            m_groupField.push_back(f);
        }
        m_openNode.assign(m_groupField.size(), -1);
    }

    void sortRecords()
    {
        m_order.resize(size_t(m_rs.rowCount()));
        for (int i = 0; i < m_rs.rowCount(); ++i) m_order[size_t(i)] = i;
        if (m_groupField.empty()) return;
        std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
            for (int f : m_groupField) {
                const int c = compareKeys(m_rs.value(a, f), m_rs.value(b, f));
                if (c) return c < 0;
            }
            return false;
        });
    }

    // ---- texts --------------------------------------------------------------------------------
    QVariant fieldValue(int record, const QString& field, const QString& placeholder)
    {
        const int f = m_rs.columnIndex(field);
        if (f < 0) {
            if (m_rs.columnCount() == 0) return QVariant();
            throw ReportError(QStringLiteral("Report %1: the text \"%2\" names the field \"%3\", which table %4 does not return.")
                                  .arg(m_tp.name, placeholder, field, m_in.detailName));
        }
        return record < 0 ? QVariant() : m_rs.value(record, f);
    }

    static QString shown(const QVariant& v, const QString& pattern)
    {
        if (v.isNull() || !v.isValid()) return QString();
        if (pattern.isEmpty())
            return v.typeId() == QMetaType::Double ? formatNumber(v.toDouble(), QString()) : v.toString();
        return formatValue(v, looksNumeric(pattern) ? ValueType::Number : ValueType::Date, pattern);
    }

    // Fills the {placeholders} of a text. `deferred` is set when it needs the number of pages
    // (pages < 0 means: not known yet).
    QString resolve(const QString& s, int record, int page, int pages, bool* deferred = nullptr)
    {
        if (!s.contains('{') && !s.contains('}')) return s;
        QString out;
        const int n = int(s.size());
        for (int i = 0; i < n; ++i) {
            const QChar c = s[i];
            if (c == '}' && i + 1 < n && s[i + 1] == '}') { out += '}'; ++i; continue; }
            if (c != '{') { out += c; continue; }
            if (i + 1 < n && s[i + 1] == '{') { out += '{'; ++i; continue; }
            const int end = int(s.indexOf('}', i + 1));
            if (end < 0) { out += s.mid(i); break; }
            const QString whole = s.mid(i, end - i + 1);
            QString name = s.mid(i + 1, end - i - 1).trimmed();
            i = end;
            QString pattern;
            const int bar = int(name.indexOf('|'));
            if (bar >= 0) { pattern = name.mid(bar + 1); name = name.left(bar).trimmed(); }
            if (name.startsWith('?')) {
                out += m_in.parameters.value(name.mid(1).toUpper());
            } else if (name.startsWith('@')) {
                out += m_in.formulas.value(name.mid(1).toUpper());
            } else if (name.startsWith('#')) {
                const QString k = name.mid(1).toLower();
                if (k == "title") out += m_in.title;
                else if (k == "comments") out += m_in.comments;
                else if (k == "page") out += QString::number(page + 1);
                else if (k == "pages") {
                    if (pages < 0) { if (deferred) *deferred = true; out += whole; }
                    else out += QString::number(pages);
                } else if (k == "printdate") out += shown(m_in.printed, pattern.isEmpty() ? QStringLiteral("MM/dd/yyyy") : pattern);
                else if (k == "printtime") out += shown(m_in.printed, pattern.isEmpty() ? QStringLiteral("hh:mm AP") : pattern);
                else if (k == "report") out += m_tp.name;
                else throw ReportError(QStringLiteral("Report %1: unknown special field \"%2\".").arg(m_tp.name, whole));
            } else if (name.contains('.')) {
                const QString table = name.section('.', 0, 0), field = name.section('.', 1);
                if (table.compare(m_in.detailName, Qt::CaseInsensitive) == 0) {
                    out += shown(fieldValue(record, field, whole), pattern);
                } else {
                    bool ok = false;
                    const QVariant v = m_in.tableField ? m_in.tableField(table, field, &ok) : QVariant();
                    if (!ok)
                        throw ReportError(QStringLiteral("Report %1: the text \"%2\" names no field of the report's tables.")
                                              .arg(m_tp.name, whole));
                    out += shown(v, pattern);
                }
            } else {
                out += shown(fieldValue(record, name, whole), pattern);
            }
        }
        return out;
    }

    // ---- pages --------------------------------------------------------------------------------
    qreal bandHeight(const BandLine& b) const
    {
        if (b.kind == BandLine::Rule) return kRuleHeight;
        if (b.kind == BandLine::Blank) return lineHeight(m_base.size);
        if (b.kind == BandLine::Picture) return b.pictureHeightMm * kPtPerMm;
        return lineHeight(b.font.size > 0 ? b.font.size : m_base.size);
    }
    qreal detailHeight() const { return lineHeight(m_base.size); }

    void newPage(int record)
    {
        m_doc.pages.emplace_back();
        m_pageFirstRecord.push_back(record);
        m_y = m_bodyTop;
    }

    void ensure(qreal h, int record)
    {
        if (m_y + h > m_bodyBottom + 0.01 && m_y > m_bodyTop + 0.01) newPage(record);
    }

    Page& page() { return m_doc.pages.back(); }
    int pageNo() const { return int(m_doc.pages.size()) - 1; }

    void addText(Page& pg, int pageIndex, const QRectF& r, const QString& raw, Align a, int font, int record,
                 const DocFont& df)
    {
        bool deferred = false;
        const QString text = resolve(raw, record, pageIndex, m_pagesKnown, &deferred);
        if (text.isEmpty()) return;
        const QRectF inner = r.adjusted(kPad, 0, -kPad, 0);
        pg.texts.push_back(TextItem{inner, m_measure.elide(df, text, inner.width()), a, font});
        if (deferred) m_fixups.push_back(Fixup{pageIndex, pg.texts.size() - 1, raw, record});
    }

    QString totalText(int t, const Totals& acc) const
    {
        const TotalDef& def = m_tp.totals[t];
        if (def.func == TotalDef::Count) return formatNumber(double(acc.count[size_t(t)]), QStringLiteral("#,##0"));
        const ColumnDef& col = m_tp.columns[m_totalCol[size_t(t)]];
        const QString pattern = col.format.isEmpty() ? defaultFormat(col.type) : col.format;
        if (col.type == ValueType::Money) return formatMoney(acc.money[size_t(t)], pattern);
        return formatNumber(acc.sum[size_t(t)], pattern);
    }

    // Places one band line at the current position of page `pageIndex` (or of the flow).
    void placeBand(Page& pg, int pageIndex, qreal y, const BandLine& b, int record, const Totals* totals)
    {
        const qreal h = bandHeight(b);
        if (b.kind == BandLine::Rule) {
            pg.rules.push_back(RuleItem{QLineF(m_left, y + h / 2, m_right, y + h / 2), 0.5});
            return;
        }
        if (b.kind == BandLine::Blank) return;
        if (b.kind == BandLine::Picture) {
            const qreal w = std::min(b.pictureWidthMm * kPtPerMm, m_right - m_left);
            qreal x = m_left;
            if (b.pictureAlign == Align::Center) x = (m_left + m_right - w) / 2;
            else if (b.pictureAlign == Align::Right) x = m_right - w;
            const QString source = resolve(b.picture, record, pageIndex, 1).trimmed();
            PictureItem pic;
            pic.box = QRectF(x, y, w, h);
            pic.name = QFileInfo(QString(source).replace('\\', '/')).fileName();
            if (!source.isEmpty() && m_in.picture) pic.image = m_in.picture(source);
            pg.pictures.push_back(std::move(pic));
            return;
        }
        DocFont df = m_base;
        if (b.font.size > 0) df.size = b.font.size;
        df.bold = b.font.bold;
        df.italic = b.font.italic;
        const int font = m_doc.fontIndex(df);
        qreal leftEnd = m_right;
        if (b.totals && totals) {
            for (size_t t = 0; t < m_totalCol.size(); ++t) {
                const int c = m_totalCol[t];
                leftEnd = std::min(leftEnd, m_colX[size_t(c)]);
                addText(pg, pageIndex, QRectF(m_colX[size_t(c)], y, m_colW[size_t(c)], h), totalText(int(t), *totals),
                        m_tp.columns[c].align, font, -1, df);
            }
            if (leftEnd <= m_left) leftEnd = m_right;
        }
        if (!b.left.isEmpty()) addText(pg, pageIndex, QRectF(m_left, y, leftEnd - m_left, h), b.left, Align::Left, font, record, df);
        if (!b.center.isEmpty()) addText(pg, pageIndex, QRectF(m_left, y, m_right - m_left, h), b.center, Align::Center, font, record, df);
        if (!b.right.isEmpty()) addText(pg, pageIndex, QRectF(m_left, y, m_right - m_left, h), b.right, Align::Right, font, record, df);
    }

    // A band line whose texts wrap: each text broken into lines in its room; the totals, if any,
    // on the first line. False (nothing placed) when a text needs the number of pages.
    bool wrappedBand(const BandLine& b, int record, const Totals* totals)
    {
        const qreal h = bandHeight(b);
        DocFont df = m_base;
        if (b.font.size > 0) df.size = b.font.size;
        df.bold = b.font.bold;
        df.italic = b.font.italic;
        const int font = m_doc.fontIndex(df);
        std::vector<std::vector<TextItem>> lines(1);
        qreal leftEnd = m_right;
        if (b.totals && totals) {
            for (size_t t = 0; t < m_totalCol.size(); ++t) {
                const int c = m_totalCol[t];
                leftEnd = std::min(leftEnd, m_colX[size_t(c)]);
                const QRectF r = QRectF(m_colX[size_t(c)], 0, m_colW[size_t(c)], h).adjusted(kPad, 0, -kPad, 0);
                lines[0].push_back(TextItem{r, m_measure.elide(df, totalText(int(t), *totals), r.width()), m_tp.columns[c].align, font});
            }
            if (leftEnd <= m_left) leftEnd = m_right;
        }
        auto put = [&](const QString& raw, qreal x0, qreal x1, Align a) -> bool {
            if (raw.isEmpty()) return true;
            bool deferred = false;
            const QString text = resolve(raw, record, pageNo(), m_pagesKnown, &deferred);
            if (deferred) return false;
            if (text.isEmpty()) return true;
            const QRectF r = QRectF(x0, 0, x1 - x0, h).adjusted(kPad, 0, -kPad, 0);
            const QStringList parts = m_measure.wrap(df, text, r.width());
            if (lines.size() < size_t(parts.size())) lines.resize(size_t(parts.size()));
            for (int k = 0; k < parts.size(); ++k)
                if (!parts[k].isEmpty()) lines[size_t(k)].push_back(TextItem{r, parts[k], a, font});
            return true;
        };
        if (!put(b.left, m_left, leftEnd, Align::Left) || !put(b.center, m_left, m_right, Align::Center)
            || !put(b.right, m_left, m_right, Align::Right))
            return false;
        placeLines(lines, h, record);
        return true;
    }

    void band(const BandLine& b, int record, const Totals* totals)
    {
        if (b.wrap && b.kind == BandLine::Text && wrappedBand(b, record, totals)) {
            sheetBand(b, record, totals, false);
            return;
        }
        const qreal h = bandHeight(b);
        ensure(h, record);
        placeBand(page(), pageNo(), m_y, b, record, totals);
        m_y += h;
        sheetBand(b, record, totals, false);
    }

    void groupHeader(int g, int record)
    {
        m_groupTotals[size_t(g)].reset(size_t(m_tp.totals.size()));
        GroupNode node;
        node.label = shown(m_rs.value(record, m_groupField[size_t(g)]), QString());
        if (node.label.isEmpty()) node.label = QStringLiteral("(none)");
        node.level = g;
        node.parent = g > 0 ? m_openNode[size_t(g - 1)] : -1;
        node.page = pageNo();
        node.y = m_y;
        m_doc.groups.push_back(node);
        m_openNode[size_t(g)] = int(m_doc.groups.size()) - 1;
        for (const BandLine& b : m_tp.groups[g].header) band(b, record, nullptr);
    }

    void groupFooter(int g, int record)
    {
        for (const BandLine& b : m_tp.groups[g].footer) band(b, record, &m_groupTotals[size_t(g)]);
    }

    // Places lines of items (each line's items at y = 0) from the current position: all on this page
    // when they fit, else from the top of the next; a block taller than a whole page runs on over
    // further pages line by line.
    void placeLines(std::vector<std::vector<TextItem>>& lines, qreal lh, int record)
    {
        ensure(lh * qreal(lines.size()), record);
        for (auto& line : lines) {
            if (m_y + lh > m_bodyBottom + 0.01 && m_y > m_bodyTop + 0.01) newPage(record);
            for (TextItem& t : line) {
                t.rect.moveTop(m_y);
                page().texts.push_back(std::move(t));
            }
            m_y += lh;
        }
    }

    void detail(int rec)
    {
        const qreal h = detailHeight();
        std::vector<std::vector<TextItem>> lines(1);
        std::vector<Cell> row(size_t(std::max(1, int(m_tp.columns.size()))));
        for (int c = 0; c < m_tp.columns.size(); ++c) {
            const ColumnDef& col = m_tp.columns[c];
            const QVariant v = m_colField[size_t(c)] >= 0 ? m_rs.value(rec, m_colField[size_t(c)]) : QVariant();
            const QString pattern = col.format.isEmpty() ? defaultFormat(col.type) : col.format;
            const QString text = formatValue(v, col.type, pattern);
            if (!text.isEmpty()) {
                const QRectF r(m_colX[size_t(c)] + kPad, 0, m_colW[size_t(c)] - 2 * kPad, h);
                if (col.wrap) {
                    const QStringList parts = m_measure.wrap(m_base, text, r.width());
                    if (lines.size() < size_t(parts.size())) lines.resize(size_t(parts.size()));
                    for (int k = 0; k < parts.size(); ++k)
                        if (!parts[k].isEmpty()) lines[size_t(k)].push_back(TextItem{r, parts[k], col.align, m_baseFont});
                } else {
                    lines[0].push_back(TextItem{r, m_measure.elide(m_base, text, r.width()), col.align, m_baseFont});
                }
            }
            Cell& cell = row[size_t(c)];
            cell.wrap = col.wrap;
            double d;
            if (col.type == ValueType::Money) {
                if (const auto m = qdb::Money::fromValue(v)) {
                    cell.value = m->toDouble();
                    cell.numberFormat = pattern;
                } else if (!text.isEmpty()) {
                    cell.value = text;
                }
            } else if (col.type == ValueType::Number && numberOf(v, &d)) {
                cell.value = d;
                cell.numberFormat = pattern;
            } else if (!text.isEmpty()) {
                cell.value = text;
            }
        }
        placeLines(lines, h, rec);
        m_doc.sheet.rows.push_back(std::move(row));

        for (size_t t = 0; t < m_totalCol.size(); ++t) {
            const int f = m_colField[size_t(m_totalCol[t])];
            const QVariant v = f >= 0 ? m_rs.value(rec, f) : QVariant();
            auto add = [&](Totals& acc) {
                double d;
                if (m_tp.totals[int(t)].func == TotalDef::Sum) {
                    if (m_tp.columns[m_totalCol[t]].type == ValueType::Money) {
                        if (const auto m = qdb::Money::fromValue(v)) acc.money[t] += *m;
                    } else if (numberOf(v, &d)) {
                        acc.sum[t] += d;
                    }
                } else if (!v.isNull() && v.isValid()) {
                    ++acc.count[t];
                }
            };
            add(m_grand);
            for (Totals& g : m_groupTotals) add(g);
        }
    }

    // ---- the sheet ------------------------------------------------------------------------------
    void sheetHeadings()
    {
        if (m_tp.columns.isEmpty()) return;
        std::vector<Cell> row;
        for (const ColumnDef& c : m_tp.columns) row.push_back(Cell{c.heading, QString(), true});
        m_doc.sheet.rows.push_back(std::move(row));
    }

    void sheetBand(const BandLine& b, int record, const Totals* totals, bool skipPageNumbers)
    {
        if (b.kind != BandLine::Text) return;
        const int cols = std::max(1, int(m_tp.columns.size()));
        std::vector<Cell> row(static_cast<size_t>(cols));
        auto put = [&](int c, const QString& raw) {
            if (raw.isEmpty()) return;
            if (skipPageNumbers && raw.contains(QStringLiteral("{#page"), Qt::CaseInsensitive)) return;
            const QString text = resolve(raw, record, 0, 1);
            if (text.isEmpty()) return;
            while (c < cols && row[size_t(c)].value.isValid()) ++c;
            if (c >= cols) return;
            row[size_t(c)] = Cell{text, QString(), b.font.bold, b.wrap};
        };
        if (b.totals && totals) {
            for (size_t t = 0; t < m_totalCol.size(); ++t) {
                const TotalDef& def = m_tp.totals[int(t)];
                const ColumnDef& col = m_tp.columns[m_totalCol[t]];
                Cell& cell = row[size_t(m_totalCol[t])];
                if (def.func == TotalDef::Count) {
                    cell = Cell{double(totals->count[t]), QStringLiteral("#,##0"), b.font.bold};
                } else if (col.type == ValueType::Money) {
                    cell = Cell{totals->money[t].toDouble(), col.format.isEmpty() ? defaultFormat(col.type) : col.format, b.font.bold};
                } else {
                    cell = Cell{totals->sum[t], col.format.isEmpty() ? defaultFormat(col.type) : col.format, b.font.bold};
                }
            }
        }
        put(0, b.left);
        put(0, b.center);
        if (!b.right.isEmpty()) {
            const int last = cols - 1;
            put(row[size_t(last)].value.isValid() ? 0 : last, b.right);
        }
        bool any = false;
        for (const Cell& c : row) any = any || c.value.isValid();
        if (any) m_doc.sheet.rows.push_back(std::move(row));
    }

    // ---- page headers and footers (once the number of pages is known) --------------------------
    void finishPages()
    {
        const int pages = m_doc.pageCount();
        m_pagesKnown = pages;
        for (const Fixup& f : m_fixups) {
            TextItem& t = m_doc.pages[size_t(f.page)].texts[f.item];
            const QString text = resolve(f.text, f.record, f.page, pages);
            DocFont df = m_doc.fonts[size_t(t.font)];
            t.text = m_measure.elide(df, text, t.rect.width());
        }
        for (int p = 0; p < pages; ++p) {
            Page& pg = m_doc.pages[size_t(p)];
            const int rec = m_pageFirstRecord[size_t(p)];
            qreal y = m_top;
            for (const BandLine& b : m_tp.pageHeader) {
                placeBand(pg, p, y, b, rec, nullptr);
                y += bandHeight(b);
            }
            if (m_tp.headings && !m_tp.columns.isEmpty()) {
                DocFont bold = m_base;
                bold.bold = true;
                const qreal h = lineHeight(m_base.size);
                for (int c = 0; c < m_tp.columns.size(); ++c) {
                    const QRectF r(m_colX[size_t(c)] + kPad, y, m_colW[size_t(c)] - 2 * kPad, h);
                    pg.texts.push_back(TextItem{r, m_measure.elide(bold, m_tp.columns[c].heading, r.width()),
                                                m_tp.columns[c].align, m_boldFont});
                }
                pg.rules.push_back(RuleItem{QLineF(m_left, y + h + 1.5, m_right, y + h + 1.5), 0.75});
            }
            y = m_bodyBottom;
            for (const BandLine& b : m_tp.pageFooter) {
                placeBand(pg, p, y, b, rec, nullptr);
                y += bandHeight(b);
            }
        }
    }

    const LayoutInput& m_in;
    const Template& m_tp;
    const qdb::RecordSet& m_rs;
    Document m_doc;
    TextMeasure m_measure;
    DocFont m_base;
    int m_baseFont = 0, m_boldFont = 0;
    qreal m_left = 0, m_right = 0, m_top = 0, m_bottom = 0, m_bodyTop = 0, m_bodyBottom = 0, m_y = 0;
    std::vector<qreal> m_colX, m_colW;
    std::vector<int> m_colField, m_groupField, m_totalCol, m_order, m_pageFirstRecord, m_openNode;
    Totals m_grand;
    std::vector<Totals> m_groupTotals;
    std::vector<Fixup> m_fixups;
    int m_pagesKnown = -1;
};

} // namespace

Document layoutReport(const LayoutInput& in)
{
    if (!in.tp || !in.detail) throw ReportError(QStringLiteral("The report has no template or no data to lay out."));
    return Engine(in).run();
}

} // namespace qrep
