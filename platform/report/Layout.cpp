/*
 * Lays a report template out as a Document of placed texts, rules and pictures, with a spreadsheet
 * copy of its rows. layoutReport builds an Engine, which is also the ExprContext its formulas
 * read. Engine::run goes through page set-up, the report header, the sorted rows with group
 * headers and footers, further sections, subreports and cross-tabs, then the report footer, moving
 * m_y down each page and breaking pages in ensure and newPage. Formulas read the current section
 * m_s and its cur, curPos and scope, so every switch saves and restores them. Page bands are
 * placed as each page finishes; page-count texts are refitted at the end.
 */
#include "platform/report/Layout.h"

#include "platform/db/Money.h"
#include "platform/report/Format.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace qrep {

// Portrait sizes are in points (1/72 inch), and Landscape swaps width and height. Custom here has
// no size of its own and takes the A4 figures.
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
    if (tp.paper != Paper::Custom || tp.paperMm.isEmpty())
        return pageSizePoints(tp.paper, tp.orientation);
    // A custom size in millimetres is converted at 72/25.4 points per millimetre and rounded to
    // two decimals: 210 mm gives 595.2756, stored as 595.28.
    const QSizeF portrait(std::round(tp.paperMm.width() * 72.0 / 25.4 * 100) / 100,
                          std::round(tp.paperMm.height() * 72.0 / 25.4 * 100) / 100);
    return tp.orientation == Orientation::Landscape ? portrait.transposed() : portrait;
}

namespace {

constexpr qreal kPtPerMm = 72.0 / 25.4;
constexpr qreal kPad = 2.0; // points of room either side of a cell's text
constexpr qreal kRuleHeight = 6.0; // a rule line's band height
constexpr qreal kGap = 4.0; // points between the rooms of two texts of one band line
constexpr qreal kSpare = 0.05; // points a text's room has beyond its measured width
constexpr QRgb kBlack = 0xFF000000;
// Stands for the number of pages in a text laid out before it is known.
constexpr QChar kPagesMark(0xE000);

// A pattern counts as numeric when it has no letters and at least one '#' or '0'. "#,##0.00" is
// numeric; "MM/dd/yyyy" is taken as a date pattern.
bool looksNumeric(const QString& pattern)
{
    for (QChar c : pattern)
        if (c.isLetter())
            return false;
    return pattern.contains('#') || pattern.contains('0');
}

// The rooms of a band line's left, centre and right texts, from x to x.
struct LineRooms {
    std::pair<qreal, qreal> left, center, right;
};

// Shares the room [x0, x1] between a line's left, centre and right texts, which need the widths
// wl, wc and wr (negative: no such text). Where all fit, each has at least what it needs; else a
// text that needs less than its share keeps what it needs and the others share the rest, a gap
// apart. The centre text stays centred, between rooms of one width for the left and the right.
LineRooms shareLine(qreal x0, qreal x1, qreal wl, qreal wc, qreal wr)
{
    const bool hasLeft = wl >= 0, hasCenter = wc >= 0, hasRight = wr >= 0;
    // With a single text, or with left and right alone missing, every text keeps the whole room.
    LineRooms rooms{{x0, x1}, {x0, x1}, {x0, x1}};
    const qreal width = x1 - x0;
    if (hasCenter && (hasLeft || hasRight)) {
        // The sides take the larger of the two needs, so both side rooms are equally wide and the
        // centre stays centred.
        const qreal side = std::max(hasLeft ? wl : 0, hasRight ? wr : 0);
        const qreal avail = std::max<qreal>(width - 2 * kGap, 0);
        qreal center = avail / 3, sides = avail / 3;
        // Example: x0 0, x1 500, wl 60, wc 100, wr 40. Then side is 60, avail is 492, and 100 +
        // 120 fits. The left room is [0, 60], the right [440, 500] and the centre [64, 436] around
        // 250.
        if (wc + 2 * side <= avail) {
            sides = side;
            center = avail - 2 * sides;
        } else if (wc <= avail / 3) {
            center = wc;
            sides = (avail - center) / 2;
        } else if (side <= avail / 3) {
            sides = side;
            center = avail - 2 * sides;
        }
        const qreal mid = (x0 + x1) / 2;
        rooms.left = {x0, x0 + sides};
        rooms.right = {x1 - sides, x1};
        rooms.center = {mid - center / 2, mid + center / 2};
    } else if (hasLeft && hasRight) {
        const qreal avail = std::max<qreal>(width - kGap, 0);
        qreal left = avail / 2;
        if (wl <= avail / 2)
            left = wl;
        else if (wr <= avail / 2)
            left = avail - wr;
        rooms.left = {x0, x0 + left};
        rooms.right = {x0 + left + kGap, x1};
    }
    return rooms;
}

// A scope of aggregates: positions [begin, end) of the sorted rows.
struct Scope {
    // Positions index the section's sorted order, not record numbers, and end is exclusive.
    int begin = 0, end = 0;
};

// A text placeholder that can only be filled once the number of pages is known.
struct Fixup {
    int page;
    // The index into the page's texts; texts are only appended to in this code, so it stays valid
    // until finishPages.
    size_t item;
    QString text;
    int record;
};

// Returns a number as it stands, an English month name or abbreviation ("March", "mar") as 1 to
// 12, or else a date's month. NaN stands for no value, which sorts first.
double monthNumber(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nan("");
    double d;
    if (numberOf(v, &d))
        return d;
    const QString s = v.toString().trimmed();
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    for (int m = 1; m <= 12; ++m)
        if (s.compare(us.monthName(m), Qt::CaseInsensitive) == 0 ||
            s.compare(us.monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
            return m;
    const QDateTime t = dateOf(v);
    return t.isValid() ? t.date().month() : std::nan("");
}

// A group key made ready for comparing.
struct GKey {
    // Null keys sort first, numeric keys compare by num, and the rest compare by text without
    // regard to case.
    bool null = true, numeric = false;
    double num = 0;
    QString text;
};

// Lays out one report and answers its formulas: evaluate calls back into field, parameter and
// aggregate, which read the section and record the layout has made current.
class Engine : public ExprContext {
    using RunKey = std::pair<const ExprNode*, int>;
    // What belongs to one section of rows (the report's detail, a further section or a subreport):
    // its template, rows, columns, groups, sort order and formula state.
    struct Sec {
        const Template* tp = nullptr;
        const qdb::RecordSet* rs = nullptr;
        QString detailName;
        // Reads a field of another of the report's tables ("Table.Field"), setting ok to false
        // when there is none.
        std::function<QVariant(const QString& table, const QString& field, bool* ok)> tableField;
        // Each column's left edge and width in points, in template order.
        std::vector<qreal> colX, colW;
        // Per column, the record-set column index and compute index (-1 when not used); the same
        // per group; totalCol is each total's column. order holds record numbers in sorted order;
        // openNode and open hold, per group level, the open outline node and the position where
        // the group began (-1 when closed).
        std::vector<int> colField, colCompute, groupField, groupCompute, totalCol, order, openNode, open;
        // Per group, per record number: the prepared key for text and typed comparison.
        std::vector<std::vector<GKey>> keys;
        // Per group, per record: numeric keys, filled only for Number, Date and Month orders and
        // empty otherwise; compareGroup checks which.
        std::vector<std::vector<double>> keyNum;
        // Per group, per sorted position: the [begin, end) positions of the group instance holding
        // that position.
        std::vector<std::vector<int>> groupBegin, groupEnd;
        // cur is the record formulas read (-1: none, so fields give null); curPos is its position
        // while a detail row is laid out, else -1.
        int cur = -1, curPos = -1;
        // The rows an aggregate without a group name covers.
        Scope scope;
        // Computed field names, upper-cased, so lookups ignore case.
        QHash<QString, int> computeIndex;
        // Upper-cased names of fields read as exact amounts: Money columns by their source and
        // typed Money computes by name.
        QSet<QString> moneyFields;
        std::vector<std::vector<Value>> computeCache;
        // Per compute and record: 0 not yet computed, 2 being computed (so a field that needs
        // itself is caught), 1 cached.
        std::vector<std::vector<char>> computeDone;
        // Keyed by the argument node, function name and scope bounds, so an aggregate repeated in
        // a group's header and footer is computed once.
        std::map<std::tuple<const ExprNode*, QString, int, int>, Value> aggCache;
        // Per argument node and scope start, the last position summed and the sum so far.
        std::map<RunKey, std::pair<int, Value>> running;
        bool flowHeadings = false; // its column headings print in the flow (not in the page header)
        bool inRows = false; // its rows are being laid out (headings repeat on a new page)
        const SubreportData* sub = nullptr; // a subreport's own parameter fields
    };

public:
    explicit Engine(const LayoutInput& in) : m_in(in), m_main(*in.tp)
    {
        m_mainSec.tp = in.tp;
        m_mainSec.rs = in.detail;
        m_mainSec.detailName = in.detailName;
        m_mainSec.tableField = in.tableField;
    }

    // Runs the whole layout and hands back the document.
    Document run()
    {
        // The page comes first: column widths need the margins, and band heights need the base
        // font.
        setUpPage();
        prepareSection(true);

        const int n = int(m_s->order.size());
        const Scope all{0, n};
        const int first = m_s->order.empty() ? -1 : m_s->order.front();
        m_s->scope = all;
        // Page header lines go only to the sheet here, once and without page numbers; finishPage
        // places them on each page.
        for (const BandLine& b : m_main.pageHeader)
            sheetBand(b, first, nullptr, true);
        if (m_s->tp->headings && !m_s->flowHeadings)
            sheetHeadings();
        // Marks the rows above as the sheet's heading block.
        m_doc.sheet.headingRows = int(m_doc.sheet.rows.size());

        // The first page is opened with the first sorted record, which its page bands read.
        newPage(first);
        for (const BandLine& b : m_main.reportHeader)
            band(b, first, nullptr);
        runRows();

        // Further sections, one after the other, each with its own header, headings and footer.
        for (int k = 0; k < m_main.sections.size(); ++k) {
            const SectionDef& def = m_main.sections[k];
            Sec sec;
            sec.tp = def.body.get();
            // Section k takes the k-th entry of sectionRows; a section without a record set stops
            // the layout.
            sec.rs = k < int(m_in.sectionRows.size()) ? m_in.sectionRows[size_t(k)] : nullptr;
            if (!sec.rs)
                throw ReportError(QStringLiteral("Report %1: the section %2 has no rows to lay out.").arg(m_main.name, def.name));
            sec.detailName = def.table;
            // Every further section reads other tables through the main section's lookup.
            sec.tableField = m_mainSec.tableField;
            runSection(sec);
        }

        // Back to the main section for the report footer: cur -1 gives null fields, and the scope
        // over all rows gives the footer's totals.
        m_s = &m_mainSec;
        const int last = m_s->order.empty() ? -1 : m_s->order.back();
        m_s->scope = all;
        m_s->cur = -1;
        for (const BandLine& b : m_main.reportFooter)
            band(b, last, &all);

        // Finishes the last page and fills in the page counts now that they are known.
        finishPages();
        return std::move(m_doc);
    }

    // Lays out another section (or a subreport) in the flow, then returns to the section before.
    void runSection(Sec& sec)
    {
        // m_s is restored on both paths, since sec lives in the caller's frame and m_s must not
        // point at it afterwards.
        Sec* before = m_s;
        m_s = &sec;
        try {
            prepareSection(false);
            const int n = int(m_s->order.size());
            const Scope all{0, n};
            m_s->scope = all;
            // With no rows the header reads record -1, so its fields give null.
            const int first = n ? m_s->order.front() : -1;
            for (const BandLine& b : m_s->tp->reportHeader)
                band(b, first, nullptr);
            runRows();
            m_s->scope = all;
            m_s->cur = -1;
            const int last = n ? m_s->order.back() : -1;
            for (const BandLine& b : m_s->tp->reportFooter)
                band(b, last, &all);
        } catch (...) {
            m_s = before;
            throw;
        }
        m_s = before;
    }

    void prepareSection(bool main)
    {
        // The order matters: computeIndex is filled first because columns and groups look computes
        // up in it, and groups must be set up before sortRecords reads groupField.
        setUpFields();
        setUpColumns(main);
        setUpGroups();
        sortRecords();
        // Sections and subreports print headings in the flow; the main section does so only when
        // the page header cannot, because further sections follow.
        m_s->flowHeadings = !main || !m_main.sections.isEmpty();
    }

    // The rows of the current section with their groups, headers, footers and totals.
    void runRows()
    {
        const int n = int(m_s->order.size());
        const Scope all{0, n};
        if (m_s->flowHeadings && m_s->tp->headings && !m_s->tp->columns.isEmpty() && n > 0) {
            // The headings need their own line and the first detail line on one page, so they are
            // never left alone at a page's foot.
            ensure(lineHeight(m_base.size) + 3 + detailHeight(), m_s->order.front());
            flowHeadings();
        }
        m_s->inRows = true;
        const int groups = int(m_s->tp->groups.size());
        m_s->open.assign(size_t(groups), -1);
        for (int i = 0; i < n; ++i) {
            const int rec = m_s->order[size_t(i)];
            if (m_s == &m_mainSec)
                m_lastMainRecord = rec;
            // Inner levels break wherever an outer one does, so every level from changed inward
            // starts a new instance at this row.
            int changed = groups; // first group level whose value changes here
            for (int g = 0; g < groups; ++g)
                if (m_s->groupBegin[size_t(g)][size_t(i)] == i) {
                    changed = g;
                    break;
                }
            // Footers close innermost first, for the previous row, before any header opens.
            if (i > 0)
                for (int g = groups - 1; g >= changed; --g)
                    groupFooter(g, i - 1);
            if (changed < groups) {
                // Only one page break, even if several levels ask for one, and none at the top of
                // a body, which would leave a page blank.
                bool broke = false;
                for (int g = changed; g < groups && i > 0 && !broke; ++g)
                    if (m_s->tp->groups[g].newPage && m_y > m_bodyTop + 0.01) {
                        newPage(rec);
                        broke = true;
                    }
                // The headers of all opening levels plus the first detail line must fit together;
                // keepTogether raises this to the whole group's height.
                qreal need = detailHeight();
                for (int g = changed; g < groups; ++g)
                    for (const BandLine& b : m_s->tp->groups[g].header)
                        need += bandHeight(b);
                for (int g = changed; g < groups; ++g)
                    if (m_s->tp->groups[g].keepTogether)
                        need = std::max(need, groupHeight(g, i));
                // A block taller than a whole page body asks only for one detail line, so the
                // layout goes on instead of breaking forever.
                if (need <= m_bodyBottom - m_bodyTop + 0.01)
                    ensure(need, rec);
                else
                    ensure(detailHeight(), rec);
                for (int g = changed; g < groups; ++g)
                    groupHeader(g, i);
            }
            // Detail formulas see all rows as their scope; curPos lets running totals and named
            // groups find the row.
            m_s->scope = all;
            m_s->curPos = i;
            detail(rec);
            m_s->curPos = -1;
        }
        // After the last row every open level closes, innermost first.
        if (n > 0)
            for (int g = groups - 1; g >= 0; --g)
                groupFooter(g, n - 1);
        m_s->inRows = false;
    }

    // The section's column headings in the flow, under a rule, and as a row of the sheet.
    void flowHeadings()
    {
        const qreal h = lineHeight(m_base.size);
        // Headings use the bold base font, and names too wide for their column are shortened.
        for (int c = 0; c < m_s->tp->columns.size(); ++c) {
            const QRectF r(m_s->colX[size_t(c)] + kPad, m_y, m_s->colW[size_t(c)] - 2 * kPad, h);
            page().texts.push_back(fitted(r, m_s->tp->columns[c].heading, m_s->tp->columns[c].align, m_boldFont, kBlack,
                                          TextMeasure::Kind::Name));
        }
        page().rules.push_back(RuleItem{QLineF(m_left, m_y + h + 1.5, m_right, m_y + h + 1.5), 0.75});
        // The rule sits 1.5 points below the text line, and 3 points of advance leave room for it.
        m_y += h + 3;
        // Headings repeated on a new page are not added to the sheet a second time.
        if (!m_repeating)
            sheetHeadings();
    }

    // A key of a cross-tab's line or column: how it shows and how it sorts.
    struct CtKey {
        QString text;
        double num = 0; // for typed orders (NaN: no value)
    };

    // The shown text is the key's identity, so values showing the same text share a line or
    // column. num is milliseconds for Date, 1 to 12 for Month, and the number for Number or Auto;
    // it is NaN when there is none.
    static CtKey ctKey(const QVariant& v, GroupDef::Order order)
    {
        CtKey k;
        k.text = shown(v, QString());
        double d;
        if (order == GroupDef::Date) {
            const QDateTime t = dateOf(v);
            k.num = t.isValid() ? double(t.toMSecsSinceEpoch()) : std::nan("");
        } else if (order == GroupDef::Month) {
            k.num = monthNumber(v);
        } else if (order == GroupDef::Number || order == GroupDef::Auto) {
            k.num = numberOf(v, &d) ? d : std::nan("");
        }
        return k;
    }

    // The cross-tab named `name`, laid out here: a heading line, a line per row value with its
    // total, and the column totals with the grand total.
    void crossTab(const QString& name)
    {
        const CrossTabDef* ct = nullptr;
        // Names match without regard to case; with several of one name, the last one declared is
        // used.
        for (const CrossTabDef& c : m_main.crossTabs)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                ct = &c;
        if (!ct)
            throw ReportError(QStringLiteral("Report %1: no cross-tab \"%2\" is declared.").arg(m_main.name, name));
        // An empty table name means the report's own detail rows; other tables come from the
        // tableRows callback.
        const qdb::RecordSet* rs = ct->table.isEmpty() ? m_mainSec.rs : (m_in.tableRows ? m_in.tableRows(ct->table) : nullptr);
        if (!rs)
            throw ReportError(QStringLiteral("Report %1: the cross-tab %2 has no table to read.").arg(m_main.name, name));
        const int fr = rs->columnIndex(ct->rows), fc = rs->columnIndex(ct->columns), fv = rs->columnIndex(ct->value);
        // A record set with no columns is not checked. Then fr is negative, no entry is read, and
        // only the heading and total lines appear.
        if (rs->columnCount() > 0 && (fr < 0 || fc < 0 || fv < 0))
            throw ReportError(
                QStringLiteral("Report %1: the cross-tab %2 names a field its table does not return.").arg(m_main.name, name));
        const bool money = ct->type == ValueType::Money;

        // Distinct line and column keys, then every cell's aggregate.
        std::vector<CtKey> rowKeys, colKeys;
        QHash<QString, int> rowIndex, colIndex;
        std::vector<std::tuple<int, int, Value>> entries;
        // Keys are numbered in order of first appearance, and each row adds one entry of (line,
        // column, value).
        for (int r = 0; r < rs->rowCount() && fr >= 0; ++r) {
            const QVariant rv = rs->value(r, fr), cv = rs->value(r, fc);
            const CtKey rk = ctKey(rv, ct->rowOrder), ck = ctKey(cv, ct->columnOrder);
            auto ri = rowIndex.constFind(rk.text);
            if (ri == rowIndex.constEnd()) {
                ri = rowIndex.insert(rk.text, int(rowKeys.size()));
                rowKeys.push_back(rk);
            }
            auto ci = colIndex.constFind(ck.text);
            if (ci == colIndex.constEnd()) {
                ci = colIndex.insert(ck.text, int(colKeys.size()));
                colKeys.push_back(ck);
            }
            entries.emplace_back(ri.value(), ci.value(), valueOf(rs->value(r, fv), money));
        }
        auto sorted = [](const std::vector<CtKey>& keys, GroupDef::Order order) {
            std::vector<int> idx(keys.size());
            for (size_t i = 0; i < idx.size(); ++i)
                idx[i] = int(i);
            // A typed order sorts numerically only when every key has a number or is empty. Keys
            // without a number go first, and the stable sort keeps first-appearance order among
            // equals.
            const bool numeric = order != GroupDef::Text && std::all_of(keys.begin(), keys.end(), [&](const CtKey& k) {
                                     return !std::isnan(k.num) || k.text.isEmpty();
                                 });
            std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
                const CtKey &x = keys[size_t(a)], &y = keys[size_t(b)];
                if (numeric) {
                    const bool xn = std::isnan(x.num), yn = std::isnan(y.num);
                    if (xn || yn)
                        return !xn ? false : !yn;
                    return x.num < y.num;
                }
                return QString::compare(x.text, y.text, Qt::CaseInsensitive) < 0;
            });
            return idx;
        };
        const std::vector<int> rowOrder = sorted(rowKeys, ct->rowOrder), colOrder = sorted(colKeys, ct->columnOrder);
        const size_t nr = rowKeys.size(), nc = colKeys.size();
        // Cells are row-major (line r, column c at r * nc + c) and stay null until a value is
        // added, so empty cells print blank.
        std::vector<Value> cell(nr * nc), rowTotal(nr), colTotal(nc);
        Value grand;
        std::vector<QSet<QString>> distinctCell(ct->func == "distinct" ? nr * nc : 0),
            distinctRow(ct->func == "distinct" ? nr : 0), distinctCol(ct->func == "distinct" ? nc : 0);
        QSet<QString> distinctAll;
        for (const auto& [ri, ci, v] : entries) {
            if (v.isNull())
                continue;
            const size_t k = size_t(ri) * nc + size_t(ci);
            // A sum adds numbers and amounts only, and a count counts every non-null value.
            if (ct->func == "sum") {
                if (v.kind != Value::Number && v.kind != Value::Money)
                    continue;
                cell[k] = add(cell[k], v);
                rowTotal[size_t(ri)] = add(rowTotal[size_t(ri)], v);
                colTotal[size_t(ci)] = add(colTotal[size_t(ci)], v);
                grand = add(grand, v);
            } else if (ct->func == "count") {
                const Value one = Value::ofNumber(1);
                cell[k] = add(cell[k], one);
                rowTotal[size_t(ri)] = add(rowTotal[size_t(ri)], one);
                colTotal[size_t(ci)] = add(colTotal[size_t(ci)], one);
                grand = add(grand, one);
            } else {
                // Distinct counts go by the value's shown text, per cell, line, column and
                // overall.
                const QString t = v.toText();
                distinctCell[k].insert(t);
                distinctRow[size_t(ri)].insert(t);
                distinctCol[size_t(ci)].insert(t);
                distinctAll.insert(t);
            }
        }
        // Empty distinct cells stay blank, while line and column totals show their count, 0
        // included.
        if (ct->func == "distinct") {
            for (size_t k = 0; k < nr * nc; ++k)
                if (!distinctCell[k].isEmpty())
                    cell[k] = Value::ofNumber(double(distinctCell[k].size()));
            for (size_t i = 0; i < nr; ++i)
                rowTotal[i] = Value::ofNumber(double(distinctRow[i].size()));
            for (size_t i = 0; i < nc; ++i)
                colTotal[i] = Value::ofNumber(double(distinctCol[i].size()));
            grand = Value::ofNumber(double(distinctAll.size()));
        }
        // The declared format wins; otherwise money sums use "#,##0.00" and everything else
        // "#,##0".
        const QString pattern = !ct->format.isEmpty()
                                    ? ct->format
                                    : (money && ct->func == "sum" ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0"));
        auto text = [&](const Value& v) { return v.isNull() ? QString() : v.format(pattern); };

        // Widths: the line heading, then the columns and the total share what is left.
        const qreal width = m_right - m_left;
        // The line heading takes its declared width, else a quarter of the line, but at most 60%.
        // Example: width 500 and three columns give headW 125 and cellW 375 / 4 = 93.75.
        const qreal headW = std::min(width * 0.6, ct->rowWidthMm > 0 ? ct->rowWidthMm * kPtPerMm : width / 4);
        const qreal cellW = (width - headW) / qreal(nc + 1);
        const qreal h = detailHeight();
        // One printed line: the heading left-aligned and shortened if needed, each non-empty cell
        // right-aligned as a figure, and page breaks handled by placeLines.
        auto line = [&](const QString& head, const std::vector<QString>& cells, bool isBold) {
            const int font = isBold ? m_boldFont : m_baseFont;
            std::vector<std::vector<TextItem>> lines(1);
            QRectF r(m_left + kPad, 0, headW - 2 * kPad, h);
            if (!head.isEmpty())
                lines[0].push_back(fitted(r, head, Align::Left, font, kBlack, TextMeasure::Kind::Name));
            for (size_t i = 0; i < cells.size(); ++i) {
                if (cells[i].isEmpty())
                    continue;
                const QRectF c(m_left + headW + cellW * qreal(i) + kPad, 0, cellW - 2 * kPad, h);
                lines[0].push_back(fitted(c, cells[i], Align::Right, font, kBlack, TextMeasure::Kind::Figure));
            }
            placeLines(lines, h, -1);
        };
        // Numbers and amounts go to the sheet as numbers with the pattern, so a spreadsheet can
        // compute with them; other cells go as text.
        auto sheetRow = [&](const QString& head, const std::vector<Value>& values, const std::vector<QString>& texts,
                            bool isBold) {
            std::vector<Cell> row;
            row.push_back(Cell{head.isEmpty() ? QVariant() : QVariant(head), QString(), isBold});
            for (size_t i = 0; i < texts.size(); ++i) {
                if (i < values.size() && values[i].kind == Value::Number)
                    row.push_back(Cell{values[i].number, pattern, isBold});
                else if (i < values.size() && values[i].kind == Value::Money)
                    row.push_back(Cell{values[i].money.toDouble(), pattern, isBold});
                else
                    row.push_back(Cell{texts[i].isEmpty() ? QVariant() : QVariant(texts[i]), QString(), isBold});
            }
            m_doc.sheet.rows.push_back(std::move(row));
        };

        std::vector<QString> heads;
        for (int c : colOrder)
            heads.push_back(colKeys[size_t(c)].text.isEmpty() ? QStringLiteral("(none)") : colKeys[size_t(c)].text);
        heads.push_back(ct->totalTitle);
        // The heading, a rule and at least one line must share a page.
        ensure(h * 3 + 3, -1);
        line(ct->rowTitle, heads, true);
        page().rules.push_back(RuleItem{QLineF(m_left, m_y + 1, m_right, m_y + 1), 0.5});
        m_y += 3;
        // The sheet's heading row carries texts only, so its values are left empty.
        sheetRow(ct->rowTitle, {}, heads, true);
        for (int r : rowOrder) {
            std::vector<QString> texts;
            std::vector<Value> values;
            for (int c : colOrder) {
                const Value& v = cell[size_t(r) * nc + size_t(c)];
                values.push_back(v);
                texts.push_back(text(v));
            }
            values.push_back(rowTotal[size_t(r)]);
            texts.push_back(text(rowTotal[size_t(r)]));
            const QString head = rowKeys[size_t(r)].text.isEmpty() ? QStringLiteral("(none)") : rowKeys[size_t(r)].text;
            line(head, texts, false);
            sheetRow(head, values, texts, false);
        }
        std::vector<QString> texts;
        std::vector<Value> values;
        for (int c : colOrder) {
            values.push_back(colTotal[size_t(c)]);
            texts.push_back(text(colTotal[size_t(c)]));
        }
        values.push_back(grand);
        texts.push_back(text(grand));
        // The totals line keeps its rule with it on one page.
        ensure(h + 3, -1);
        page().rules.push_back(RuleItem{QLineF(m_left, m_y + 1, m_right, m_y + 1), 0.5});
        m_y += 3;
        line(ct->totalTitle, texts, true);
        sheetRow(ct->totalTitle, values, texts, true);
    }

    // A subreport in the flow: its template run with the values of the band's formulas.
    void subreport(const BandLine& b, int record)
    {
        // Without a subreport callback, subreport lines print nothing.
        if (!m_in.subreport)
            return;
        // At most four subreports nest inside one another; the next one stops the layout.
        if (m_depth >= 4)
            throw ReportError(QStringLiteral("Report %1: subreports are nested too deep (%2).").arg(m_main.name, b.subreport));
        QVariantList params;
        // The band's formulas are evaluated at its record and passed on as QVariants.
        for (const Expr& e : b.subreportArgs)
            params << evalAt(e, record).toVariant();
        SubreportData d = m_in.subreport(b.subreport, params);
        // m_keep holds the subreport's template and rows until the Engine ends.
        m_keep.push_back(d.tp);
        m_keep.push_back(d.rows);
        Sec sec;
        sec.tp = d.tp.get();
        sec.rs = d.rows.get();
        sec.detailName = d.detailName;
        sec.tableField = d.tableField;
        // sec.sub points at the local d, which lives only until this call returns.
        sec.sub = &d;
        // The depth is restored on both paths, so an error does not leave it raised.
        ++m_depth;
        try {
            runSection(sec);
        } catch (...) {
            --m_depth;
            throw;
        }
        --m_depth;
    }

    // ---- formulas ---------------------------------------------------------------------------------
    Value field(const QString& rawName, bool* found) override
    {
        *found = true;
        // A "Table.Field" name that is not the section's own table is read through tableField; the
        // section's own prefix is stripped.
        QString name = rawName;
        if (name.contains('.')) {
            const QString table = name.section('.', 0, 0), f = name.section('.', 1);
            if (table.compare(m_s->detailName, Qt::CaseInsensitive) != 0) {
                bool ok = false;
                const QVariant v = m_s->tableField ? m_s->tableField(table, f, &ok) : QVariant();
                *found = ok;
                return valueOf(v, false);
            }
            name = f;
        }
        // A computed field hides a record-set column of the same name.
        const auto c = m_s->computeIndex.constFind(name.toUpper());
        if (c != m_s->computeIndex.constEnd())
            return computed(c.value(), m_s->cur);
        const int f = m_s->rs->columnIndex(name);
        if (f < 0) {
            *found = m_s->rs->columnCount() == 0;
            return Value();
        }
        // Outside a row (cur -1) a known field reads null.
        if (m_s->cur < 0)
            return Value();
        return valueOf(m_s->rs->value(m_s->cur, f), m_s->moneyFields.contains(name.toUpper()));
    }

    // Inside a subreport its own parameters are read. A parameter without a declared type is
    // treated as text, and date types are parsed by dateOf.
    Value parameter(const QString& name, bool* found) override
    {
        const QString key = name.toUpper();
        const auto& values = m_s->sub ? m_s->sub->parameterValues : m_in.parameterValues;
        const auto& types = m_s->sub ? m_s->sub->parameterTypes : m_in.parameterTypes;
        *found = values.contains(key);
        const QVariant v = values.value(key);
        const ValueType t = types.value(key, ValueType::Text);
        if (t == ValueType::Date || t == ValueType::DateTime)
            return Value::ofDate(dateOf(v));
        return valueOf(v, t == ValueType::Money);
    }

    // Formula fields come as texts in the input, so their value is a text.
    Value formula(const QString& name, bool* found) override
    {
        const QString key = name.toUpper();
        *found = m_in.formulas.contains(key);
        return Value::ofText(m_in.formulas.value(key));
    }

    QDateTime printDate() override { return m_in.printed; }

    Value aggregate(const QString& func, const ExprNode* arg, const QString& group) override
    {
        // Without a group name the scope the layout has set is used: a group's rows in its header
        // and footer, else every row.
        Scope sc = m_s->scope;
        if (!group.isEmpty()) {
            int g = -1;
            for (int k = 0; k < m_s->tp->groups.size(); ++k)
                if (m_s->tp->groups[k].name.compare(group, Qt::CaseInsensitive) == 0)
                    g = k;
            // Several groups matching the name: the last one wins. A group named "report" hides
            // the report scope. Example: the named group covers positions 5 to 9 around position
            // 7, giving scope [5, 10).
            if (g >= 0) {
                // The group around the current row (in a band: the first row of the band's scope).
                const int pos = m_s->curPos >= 0 ? m_s->curPos : m_s->scope.begin;
                if (pos < 0 || pos >= int(m_s->order.size()))
                    sc = Scope{0, 0};
                else
                    sc = Scope{m_s->groupBegin[size_t(g)][size_t(pos)], m_s->groupEnd[size_t(g)][size_t(pos)]};
            } else if (group.compare(QLatin1String("report"), Qt::CaseInsensitive) == 0) {
                sc = Scope{0, int(m_s->order.size())};
            } else {
                throw ReportError(QStringLiteral("Report %1: a formula names no group \"%2\".").arg(m_main.name, group));
            }
        }
        // Evaluates the argument as if record were the current one, then puts cur back.
        auto at = [&](int record) {
            const int saved = m_s->cur;
            m_s->cur = record;
            Value v = evaluate(arg, *this);
            m_s->cur = saved;
            return v;
        };
        if (func == "running") {
            // Outside a detail row (in a band), running acts as a plain sum over the scope.
            if (m_s->curPos < 0)
                return rangeAggregate(QStringLiteral("sum"), at, sc.begin, sc.end);
            // Kept from row to row: each row adds its own value.
            RunKey key{arg, sc.begin};
            auto it = m_s->running.find(key);
            // A stored sum is reused only while the rows go forward; at or before the stored
            // position it is summed again from the scope's start. Example: 120 stored at position
            // 4, now at 6: positions 5 and 6 are added to 120.
            if (it == m_s->running.end() || it->second.first >= m_s->curPos) {
                Value acc;
                for (int p = sc.begin; p <= m_s->curPos; ++p)
                    acc = add(acc, at(m_s->order[size_t(p)]));
                m_s->running[key] = {m_s->curPos, acc};
                return acc;
            }
            Value acc = it->second.second;
            for (int p = it->second.first + 1; p <= m_s->curPos; ++p)
                acc = add(acc, at(m_s->order[size_t(p)]));
            it->second = {m_s->curPos, acc};
            return acc;
        }
        if (func == "percent") {
            // The part is the current record's value (null in a band without one); the whole is
            // the scope's sum.
            const Value part = m_s->cur >= 0 ? at(m_s->cur) : Value();
            const Value whole = cachedAggregate(QStringLiteral("sum"), arg, sc, at);
            if (part.isNull() || whole.isNull())
                return Value();
            if (part.kind == Value::Money && whole.kind == Value::Money) {
                const auto d = qdb::Money::percentOf(part.money, whole.money, 6);
                return d ? Value::ofNumber(d->toDouble()) : Value();
            }
            // Example: part 25 of a whole of 200 gives 12.5. A zero whole, or a mix of number and
            // amount, gives null.
            if (part.kind != Value::Number || whole.kind != Value::Number || whole.number == 0)
                return Value();
            return Value::ofNumber(part.number * 100.0 / whole.number);
        }
        return cachedAggregate(func, arg, sc, at);
    }

private:
    template<class At>
    Value cachedAggregate(const QString& func, const ExprNode* arg, const Scope& sc, At& at)
    {
        // The cache is never cleared while the section is laid out, so each (formula, function,
        // scope) is computed once per section.
        const auto key = std::make_tuple(arg, func, sc.begin, sc.end);
        auto it = m_s->aggCache.find(key);
        if (it != m_s->aggCache.end())
            return it->second;
        Value v = rangeAggregate(func, at, sc.begin, sc.end);
        m_s->aggCache.emplace(key, v);
        return v;
    }

    // sum, count, distinct, avg, min or max of the values at positions [begin, end); nulls skipped.
    template<class At>
    Value rangeAggregate(const QString& func, At& at, int begin, int end)
    {
        // Nulls are skipped and every other value counts toward count; sum and avg add numbers and
        // amounts only. Example: avg of 10, 20 and null gives 30 / 2 = 15. An empty sum is the
        // number 0. Any other name throws, but only once a non-null value is reached.
        Value acc;
        long long count = 0;
        QSet<QString> seen;
        for (int p = begin; p < end; ++p) {
            const Value v = at(m_s->order[size_t(p)]);
            if (v.isNull())
                continue;
            ++count;
            if (func == "sum" || func == "avg") {
                if (v.kind != Value::Number && v.kind != Value::Money)
                    continue;
                acc = add(acc, v);
            } else if (func == "distinct") {
                seen.insert(v.toText());
            } else if (func == "min") {
                if (acc.isNull() || compareValues(v, acc) < 0)
                    acc = v;
            } else if (func == "max") {
                if (acc.isNull() || compareValues(v, acc) > 0)
                    acc = v;
            } else if (func != "count") {
                throw ReportError(QStringLiteral("Report %1: unknown aggregate %2().").arg(m_main.name, func));
            }
        }
        if (func == "count")
            return Value::ofNumber(double(count));
        if (func == "distinct")
            return Value::ofNumber(double(seen.size()));
        if (func == "avg") {
            if (count == 0 || acc.isNull())
                return Value();
            if (acc.kind == Value::Money) {
                // An amount is divided by Money itself; a division it cannot do gives null.
                const auto m = acc.money.dividedBy(count);
                return m ? Value::ofMoney(*m) : Value();
            }
            return Value::ofNumber(acc.number / double(count));
        }
        if (func == "sum" && acc.isNull())
            return Value::ofNumber(0);
        return acc;
    }

    Value computed(int index, int record)
    {
        if (record < 0)
            return Value();
        // Each compute's per-record cache is sized on first use, one slot per row of the record
        // set.
        auto& cache = m_s->computeCache[size_t(index)];
        if (cache.empty()) {
            cache.resize(size_t(m_s->rs->rowCount()));
            m_s->computeDone[size_t(index)].assign(size_t(m_s->rs->rowCount()), 0);
        }
        auto& done = m_s->computeDone[size_t(index)];
        if (done[size_t(record)] == 1)
            return cache[size_t(record)];
        // A compute that reads itself for the same record, directly or through others, finds its
        // own mark 2 and stops the layout.
        if (done[size_t(record)] == 2)
            throw ReportError(QStringLiteral("Report %1: the computed field \"%2\" depends on itself.")
                                  .arg(m_main.name, m_s->tp->computes[index].name));
        done[size_t(record)] = 2;
        const int saved = m_s->cur;
        m_s->cur = record;
        Value v;
        try {
            v = evaluate(m_s->tp->computes[index].expr, *this);
        } catch (...) {
            m_s->cur = saved;
            done[size_t(record)] = 0;
            throw;
        }
        m_s->cur = saved;
        const ComputeDef& cd = m_s->tp->computes[index];
        // A typed compute is converted to its declared type before it is cached.
        if (cd.typed)
            v = convert(v, cd.type);
        cache[size_t(record)] = v;
        done[size_t(record)] = 1;
        return v;
    }

    static Value convert(const Value& v, ValueType t)
    {
        if (v.isNull())
            return v;
        switch (t) {
        // An amount is made by Money::fromValue from a number or from text; what it cannot read
        // becomes null.
        case ValueType::Money: {
            if (v.kind == Value::Money)
                return v;
            const auto m = qdb::Money::fromValue(v.kind == Value::Number ? QVariant(v.number) : QVariant(v.toText()));
            return m ? Value::ofMoney(*m) : Value();
        }
        case ValueType::Number: {
            if (v.kind == Value::Number)
                return v;
            if (v.kind == Value::Money)
                return Value::ofNumber(v.money.toDouble());
            double d;
            return numberOf(v.toText(), &d) ? Value::ofNumber(d) : Value();
        }
        // A value that is not already a date is parsed from its text; an unreadable one becomes
        // null, since ofDate turns an invalid moment into Null.
        case ValueType::Date:
        case ValueType::DateTime: return v.kind == Value::Date ? v : Value::ofDate(dateOf(v.toText()));
        case ValueType::Text: return Value::ofText(v.toText());
        }
        return v;
    }

    Value evalAt(const Expr& e, int record)
    {
        // The error message gains the "Report <name>: " prefix; cur is put back before it is
        // thrown again.
        const int saved = m_s->cur;
        m_s->cur = record;
        Value v;
        try {
            v = evaluate(e, *this);
        } catch (const ReportError& err) {
            m_s->cur = saved;
            throw ReportError(QStringLiteral("Report %1: %2").arg(m_main.name, err.message()));
        }
        m_s->cur = saved;
        return v;
    }

    // The value of column c in a record: its field, its computed field or its formula.
    QVariant columnValue(int c, int record)
    {
        // Formula columns are converted to the column's type; computed columns keep their own
        // type; plain fields come back raw. Record -1 gives an invalid value.
        const ColumnDef& col = m_s->tp->columns[c];
        if (!col.expr.isEmpty())
            return toCellVariant(convert(evalAt(col.expr, record), col.type), col.type);
        const int ci = m_s->colCompute[size_t(c)];
        if (ci >= 0)
            return toCellVariant(computedAt(ci, record), col.type);
        const int f = m_s->colField[size_t(c)];
        return f >= 0 && record >= 0 ? m_s->rs->value(record, f) : QVariant();
    }
    Value computedAt(int ci, int record)
    {
        try {
            return computed(ci, record);
        } catch (const ReportError& err) {
            // An error already carrying a "Report " prefix, for instance from evalAt inside the
            // compute, is passed on as it is, so the prefix is not doubled.
            if (err.message().startsWith(QStringLiteral("Report ")))
                throw;
            throw ReportError(QStringLiteral("Report %1: %2").arg(m_main.name, err.message()));
        }
    }
    static QVariant toCellVariant(const Value& v, ValueType t)
    {
        // A Text column shows a non-text value as text, so a computed number in such a column is
        // not written with a number pattern.
        if (t == ValueType::Text && v.kind != Value::Text && !v.isNull())
            return v.toText();
        return v.toVariant();
    }
    // Totals read columns through this, so dates and amounts keep their kinds for min, max, sum
    // and avg.
    Value columnValueAsValue(int c, int record)
    {
        const ColumnDef& col = m_s->tp->columns[c];
        const QVariant v = columnValue(c, record);
        if (col.type == ValueType::Date || col.type == ValueType::DateTime)
            return Value::ofDate(dateOf(v));
        return valueOf(v, col.type == ValueType::Money);
    }

    // ---- set-up -------------------------------------------------------------------------------
    void setUpPage()
    {
        // Margins are given in millimetres and are kept in points.
        m_doc.name = m_main.name;
        m_doc.pageSize = pageSizePoints(m_main);
        m_doc.landscape = m_main.orientation == Orientation::Landscape;
        const QMarginsF& mm = m_main.marginsMm;
        m_doc.margins = QMarginsF(mm.left() * kPtPerMm, mm.top() * kPtPerMm, mm.right() * kPtPerMm, mm.bottom() * kPtPerMm);
        m_doc.margin = m_doc.margins.left();
        m_left = m_doc.margins.left();
        m_right = m_doc.pageSize.width() - m_doc.margins.right();
        m_top = m_doc.margins.top();
        m_bottom = m_doc.pageSize.height() - m_doc.margins.bottom();
        // At least 20 mm must remain across the page.
        if (m_right - m_left < 20 * kPtPerMm)
            throw ReportError(QStringLiteral("Report %1: the margins leave less than 20 mm across the page.").arg(m_main.name));
        m_base = DocFont{m_main.fontFamily, m_main.fontSize, false, false};
        m_baseFont = m_doc.fontIndex(m_base);
        DocFont bold = m_base;
        bold.bold = true;
        m_boldFont = m_doc.fontIndex(bold);

        // A first estimate from full band heights; newPage sets each page's own body, where hidden
        // lines take no room and wrapped ones take more.
        qreal header = 0;
        for (const BandLine& b : m_main.pageHeader)
            header += bandHeight(b);
        if (pageHeadings())
            header += lineHeight(m_base.size) + 3;
        qreal footer = 0;
        for (const BandLine& b : m_main.pageFooter)
            footer += bandHeight(b);
        m_bodyTop = m_top + header;
        m_bodyBottom = m_bottom - footer;
        // At least three base lines must fit between page header and footer.
        if (m_bodyBottom - m_bodyTop < 3 * lineHeight(m_base.size))
            throw ReportError(
                QStringLiteral("Report %1: the page header and footer leave no room for the report's lines.").arg(m_main.name));
    }

    void setUpFields()
    {
        for (int i = 0; i < m_s->tp->computes.size(); ++i)
            m_s->computeIndex.insert(m_s->tp->computes[i].name.toUpper(), i);
        m_s->computeCache.resize(size_t(m_s->tp->computes.size()));
        m_s->computeDone.resize(size_t(m_s->tp->computes.size()));
        for (const ColumnDef& c : m_s->tp->columns)
            if (c.type == ValueType::Money && c.expr.isEmpty())
                m_s->moneyFields.insert(c.source.toUpper());
        for (const ComputeDef& c : m_s->tp->computes)
            if (c.typed && c.type == ValueType::Money)
                m_s->moneyFields.insert(c.name.toUpper());
    }

    void setUpColumns(bool main)
    {
        // Example: width 500 with fixed 480 and two auto columns gives auto width max(10, 28.35) =
        // 28.35 each, a total of 536.7 and shrink 500 / 536.7 ≈ 0.93 on every column.
        const qreal width = m_right - m_left;
        qreal fixed = 0;
        int autos = 0;
        for (const ColumnDef& c : m_s->tp->columns) {
            if (c.widthMm > 0)
                fixed += c.widthMm * kPtPerMm;
            else
                ++autos;
        }
        qreal autoWidth = autos ? std::max((width - fixed) / autos, 10 * kPtPerMm) : 0;
        const qreal total = fixed + autoWidth * autos;
        const qreal shrink = total > width ? width / total : 1.0;
        qreal x = m_left;
        for (const ColumnDef& c : m_s->tp->columns) {
            const qreal w = (c.widthMm > 0 ? c.widthMm * kPtPerMm : autoWidth) * shrink;
            m_s->colX.push_back(x);
            m_s->colW.push_back(w);
            // Only the main section's widths, in millimetres, go to the sheet.
            if (main)
                m_doc.sheet.columnWidthsMm.push_back(w / kPtPerMm);
            x += w;
            const int ci = c.expr.isEmpty() ? m_s->computeIndex.value(c.source.toUpper(), -1) : -1;
            m_s->colCompute.push_back(ci);
            // A column reads a compute first, then a record-set column. A missing field stops the
            // layout unless the record set has no columns.
            const int f = c.expr.isEmpty() && ci < 0 ? m_s->rs->columnIndex(c.source) : -1;
            if (c.expr.isEmpty() && ci < 0 && f < 0 && m_s->rs->columnCount() > 0)
                throw ReportError(
                    QStringLiteral("Report %1: the column \"%2\" reads the field \"%3\", which table %4 does not return.")
                        .arg(m_main.name, c.heading, c.source, m_s->detailName));
            m_s->colField.push_back(f);
        }
        // Without columns the sheet gets one column as wide as the line.
        if (main && m_s->tp->columns.isEmpty())
            m_doc.sheet.columnWidthsMm.push_back((m_right - m_left) / kPtPerMm);
        for (const TotalDef& t : m_s->tp->totals)
            m_s->totalCol.push_back(m_s->tp->columnIndex(t.column));
    }

    void setUpGroups()
    {
        for (const GroupDef& g : m_s->tp->groups) {
            // A group goes by a compute of that name first, else by a record-set column; the same
            // error rule as for columns applies.
            const int ci = m_s->computeIndex.value(g.by.toUpper(), -1);
            const int f = ci >= 0 ? -1 : m_s->rs->columnIndex(g.by);
            if (ci < 0 && f < 0 && m_s->rs->columnCount() > 0)
                throw ReportError(
                    QStringLiteral("Report %1: the group \"%2\" is by the field \"%3\", which table %4 does not return.")
                        .arg(m_main.name, g.name, g.by, m_s->detailName));
            m_s->groupField.push_back(f);
            m_s->groupCompute.push_back(ci);
        }
    }

    QVariant groupValue(int g, int record)
    {
        const int ci = m_s->groupCompute[size_t(g)];
        if (ci >= 0) {
            const Value v = computedAt(ci, record);
            // Money computes are grouped by their double, so they compare as numbers.
            return v.kind == Value::Money ? QVariant(v.money.toDouble()) : v.toVariant();
        }
        const int f = m_s->groupField[size_t(g)];
        return f >= 0 ? m_s->rs->value(record, f) : QVariant();
    }

    // Group keys, typed as the group asks, and the sorted order of the rows.
    void sortRecords()
    {
        const int rows = m_s->rs->rowCount();
        m_s->order.resize(size_t(rows));
        for (int i = 0; i < rows; ++i)
            m_s->order[size_t(i)] = i;
        const int groups = int(m_s->tp->groups.size());
        m_s->keys.assign(size_t(groups), {});
        m_s->keyNum.assign(size_t(groups), {});
        for (int g = 0; g < groups; ++g) {
            const GroupDef::Order order = m_s->tp->groups[g].order;
            auto& num = m_s->keyNum[size_t(g)];
            // Number, Date and Month orders compare by keyNum; other orders compare by the GKey
            // built below.
            if (order == GroupDef::Number || order == GroupDef::Date || order == GroupDef::Month)
                num.resize(size_t(rows));
            auto& keys = m_s->keys[size_t(g)];
            keys.resize(size_t(rows));
            for (int r = 0; r < rows; ++r) {
                QVariant v = groupValue(g, r);
                if (order == GroupDef::Number) {
                    double d;
                    num[size_t(r)] = numberOf(v, &d) ? d : std::nan("");
                } else if (order == GroupDef::Date) {
                    const QDateTime t = dateOf(v);
                    num[size_t(r)] = t.isValid() ? double(t.toMSecsSinceEpoch()) : std::nan("");
                } else if (order == GroupDef::Month) {
                    num[size_t(r)] = monthNumber(v);
                } else if (order == GroupDef::Text && !v.isNull()) {
                    // Text order makes every key text, so numbers compare as text: 10 sorts before
                    // 9.
                    v = v.toString();
                }
                // Compared without making texts again and again: null, number, text.
                GKey& k = keys[size_t(r)];
                k.null = v.isNull() || !v.isValid();
                const int t = v.typeId();
                // Only typed integer and double values compare as numbers; anything else compares
                // as case-insensitive text.
                k.numeric = !k.null && (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double ||
                                        t == QMetaType::UInt || t == QMetaType::ULongLong);
                if (k.numeric)
                    k.num = v.toDouble();
                if (!k.null)
                    k.text = v.toString();
            }
        }
        // The sort is stable, so rows with equal keys keep the record set's order; descending
        // reverses one level only.
        if (groups > 0)
            std::stable_sort(m_s->order.begin(), m_s->order.end(), [&](int a, int b) {
                for (int g = 0; g < groups; ++g) {
                    int c = compareGroup(g, a, b);
                    if (m_s->tp->groups[g].descending)
                        c = -c;
                    if (c)
                        return c < 0;
                }
                return false;
            });
        // Where each group around a row begins and ends (a group ends where any outer one does).
        m_s->groupBegin.assign(size_t(groups), std::vector<int>(size_t(rows)));
        m_s->groupEnd.assign(size_t(groups), std::vector<int>(size_t(rows)));
        for (int g = 0; g < groups; ++g) {
            int start = 0;
            // A level breaks where it or any outer level changes. Example: keys (A,1), (A,1),
            // (B,1) break the inner level at position 2 too.
            for (int i = 0; i < rows; ++i) {
                bool brk = i == 0;
                for (int k = 0; k <= g && !brk; ++k)
                    if (compareGroup(k, m_s->order[size_t(i - 1)], m_s->order[size_t(i)]) != 0)
                        brk = true;
                if (brk)
                    start = i;
                m_s->groupBegin[size_t(g)][size_t(i)] = start;
            }
            int end = rows;
            // Walking back, each position gets the next break after it. Example: begins 0, 0, 2
            // give ends 2, 2, 3.
            for (int i = rows - 1; i >= 0; --i) {
                m_s->groupEnd[size_t(g)][size_t(i)] = end;
                if (m_s->groupBegin[size_t(g)][size_t(i)] == i)
                    end = i;
            }
        }
    }

    // a and b are record numbers. Keys without a value (NaN or null) sort before all others and
    // are equal to each other.
    int compareGroup(int g, int a, int b) const
    {
        const auto& num = m_s->keyNum[size_t(g)];
        if (!num.empty()) {
            const double x = num[size_t(a)], y = num[size_t(b)];
            const bool xn = std::isnan(x), yn = std::isnan(y);
            if (xn || yn)
                return xn == yn ? 0 : (xn ? -1 : 1);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const GKey& x = m_s->keys[size_t(g)][size_t(a)];
        const GKey& y = m_s->keys[size_t(g)][size_t(b)];
        if (x.null || y.null)
            return x.null == y.null ? 0 : (x.null ? -1 : 1);
        if (x.numeric && y.numeric)
            return x.num < y.num ? -1 : (x.num > y.num ? 1 : 0);
        const int c = QString::compare(x.text, y.text, Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    // ---- texts --------------------------------------------------------------------------------
    static QString shown(const QVariant& v, const QString& pattern)
    {
        if (v.isNull() || !v.isValid())
            return QString();
        // With no pattern, a double shows in the general number form and anything else as its own
        // text.
        if (pattern.isEmpty())
            return v.typeId() == QMetaType::Double ? formatNumber(v.toDouble(), QString()) : v.toString();
        // A pattern that looks numeric formats as a number, any other as a date; a value that is
        // neither shows as it stands.
        return formatValue(v, looksNumeric(pattern) ? ValueType::Number : ValueType::Date, pattern);
    }

    QString fieldText(int record, const QString& name, const QString& pattern, const QString& whole)
    {
        // A computed field is written by its Value's own formatting with the pattern.
        const int ci = m_s->computeIndex.value(name.toUpper(), -1);
        if (ci >= 0) {
            const Value v = computedAt(ci, record);
            return v.format(pattern);
        }
        const int f = m_s->rs->columnIndex(name);
        if (f < 0) {
            if (m_s->rs->columnCount() == 0)
                return QString();
            // The error names the whole placeholder, braces included, as the template wrote it.
            throw ReportError(QStringLiteral("Report %1: the text \"%2\" names the field \"%3\", which table %4 does not return.")
                                  .arg(m_main.name, whole, name, m_s->detailName));
        }
        if (record < 0)
            return QString();
        const QVariant v = m_s->rs->value(record, f);
        // Fields read as amounts use Money's exact text under an empty or numeric pattern; a value
        // Money cannot read falls through to shown.
        if (m_s->moneyFields.contains(name.toUpper()) && (pattern.isEmpty() || looksNumeric(pattern)))
            if (const auto m = qdb::Money::fromValue(v))
                return formatMoney(*m, pattern);
        return shown(v, pattern);
    }

    QString formulaText(const QString& text, int record, const QString& pattern)
    {
        // Each distinct formula text is parsed once and kept for the Engine's life.
        auto it = m_exprCache.find(text);
        if (it == m_exprCache.end()) {
            try {
                it = m_exprCache.insert(text, Expr::parse(text));
            } catch (const ReportError& e) {
                throw ReportError(QStringLiteral("Report %1: %2").arg(m_main.name, e.message()));
            }
        }
        return evalAt(it.value(), record).format(pattern);
    }

    // Fills the {placeholders} of a text. `deferred` is set when it needs the number of pages
    // (pages < 0 means: not known yet).
    QString resolve(const QString& s, int record, int page, int pages, bool* deferred = nullptr)
    {
        // A text without braces needs no work.
        if (!s.contains('{') && !s.contains('}'))
            return s;
        QString out;
        const int n = int(s.size());
        for (int i = 0; i < n; ++i) {
            const QChar c = s[i];
            // "{{" and "}}" stand for literal braces.
            if (c == '}' && i + 1 < n && s[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            if (c != '{') {
                out += c;
                continue;
            }
            if (i + 1 < n && s[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            const int end = int(s.indexOf('}', i + 1));
            // A "{" with no closing brace is kept with the rest of the text, as it stands.
            if (end < 0) {
                out += s.mid(i);
                break;
            }
            const QString whole = s.mid(i, end - i + 1);
            QString name = s.mid(i + 1, end - i - 1).trimmed();
            i = end;
            QString pattern;
            // "{name|pattern}": the name is trimmed, and the pattern is taken as written after the
            // first bar.
            const int bar = int(name.indexOf('|'));
            if (bar >= 0) {
                pattern = name.mid(bar + 1);
                name = name.left(bar).trimmed();
            }
            // The prefixes are "=" for a formula, "?" for a parameter's shown text, "@" for a
            // formula field, and "#" for a special field.
            if (name.startsWith('=')) {
                out += formulaText(name.mid(1), record, pattern);
            } else if (name.startsWith('?')) {
                out += (m_s->sub ? m_s->sub->parameters : m_in.parameters).value(name.mid(1).toUpper());
            } else if (name.startsWith('@')) {
                out += m_in.formulas.value(name.mid(1).toUpper());
            } else if (name.startsWith('#')) {
                const QString k = name.mid(1).toLower();
                if (k == "title")
                    out += m_in.title;
                else if (k == "comments")
                    out += m_in.comments;
                else if (k == "page")
                    out += QString::number(page + 1);
                else if (k == "pages") {
                    // Example: "Page {#page} of {#pages}" on page index 0 before the count is
                    // known gives "Page 1 of " followed by the mark, with deferred set.
                    if (pages < 0) {
                        if (deferred)
                            *deferred = true;
                        out += kPagesMark;
                    } else
                        out += QString::number(pages);
                } else if (k == "printdate")
                    out += shown(m_in.printed, pattern.isEmpty() ? QStringLiteral("MM/dd/yyyy") : pattern);
                else if (k == "printtime")
                    out += shown(m_in.printed, pattern.isEmpty() ? QStringLiteral("hh:mm AP") : pattern);
                else if (k == "report")
                    out += m_main.name;
                else
                    throw ReportError(QStringLiteral("Report %1: unknown special field \"%2\".").arg(m_main.name, whole));
            } else if (name.contains('.')) {
                const QString table = name.section('.', 0, 0), field = name.section('.', 1);
                // The section's own table is read like a plain field; any other table must have
                // the field, or the layout stops.
                if (table.compare(m_s->detailName, Qt::CaseInsensitive) == 0) {
                    out += fieldText(record, field, pattern, whole);
                } else {
                    bool ok = false;
                    const QVariant v = m_s->tableField ? m_s->tableField(table, field, &ok) : QVariant();
                    if (!ok)
                        throw ReportError(QStringLiteral("Report %1: the text \"%2\" names no field of the report's tables.")
                                              .arg(m_main.name, whole));
                    out += shown(v, pattern);
                }
            } else {
                out += fieldText(record, name, pattern, whole);
            }
        }
        return out;
    }

    // ---- conditions -----------------------------------------------------------------------------
    bool hidden(const Conditions& c, int record) { return !c.hide.isEmpty() && evalAt(c.hide, record).truth(); }
    // The colour and boldness the conditions give a line.
    void styleOf(const Conditions& c, int record, QRgb* color, bool* bold)
    {
        // A colour applies when one is set and its condition is empty or true; the bold condition
        // can only turn bold on.
        if (c.hasColor && (c.colorIf.isEmpty() || evalAt(c.colorIf, record).truth()))
            *color = c.color;
        if (!c.boldIf.isEmpty() && evalAt(c.boldIf, record).truth())
            *bold = true;
    }

    // ---- pages --------------------------------------------------------------------------------
    // The column headings print under the page header, unless the report has further sections
    // (then each section prints its own in the flow).
    bool pageHeadings() const { return m_main.headings && !m_main.columns.isEmpty() && m_main.sections.isEmpty(); }

    // Rules take 6 points, blank lines one base line, pictures their height, and text lines one
    // line of their own font size. Wrapped lines are multiplied elsewhere.
    qreal bandHeight(const BandLine& b) const
    {
        if (b.kind == BandLine::Rule)
            return kRuleHeight;
        if (b.kind == BandLine::Blank)
            return lineHeight(m_base.size);
        if (b.kind == BandLine::Picture)
            return b.pictureHeightMm * kPtPerMm;
        return lineHeight(b.font.size > 0 ? b.font.size : m_base.size);
    }
    qreal detailHeight() const { return lineHeight(m_base.size); }

    // The height a group from position i takes, as far as it can be told before laying it out
    // (one line a row, its header and footer lines; nested groups' lines included).
    qreal groupHeight(int g, int i) const
    {
        const int end = m_s->groupEnd[size_t(g)][size_t(i)];
        qreal h = detailHeight() * qreal(end - i);
        // Example: five rows holding two inner groups, with one header and one footer line per
        // level, give 5h + 2h + 4h = 11h. Hidden and wrapped lines are not counted.
        for (int k = g; k < m_s->tp->groups.size(); ++k) {
            int instances = 0;
            for (int p = i; p < end; ++p)
                if (m_s->groupBegin[size_t(k)][size_t(p)] == p)
                    ++instances;
            for (const BandLine& b : m_s->tp->groups[k].header)
                h += bandHeight(b) * instances;
            for (const BandLine& b : m_s->tp->groups[k].footer)
                h += bandHeight(b) * instances;
        }
        return h;
    }

    void newPage(int record)
    {
        // The previous page is finished first: its page header and footer are placed and pageDone
        // sees it.
        if (!m_doc.pages.empty())
            finishPage(m_doc.pageCount() - 1);
        m_doc.pages.emplace_back();
        // A page begun in a further section or a subreport records the main section's last record,
        // so its page bands read main fields.
        m_pageFirstRecord.push_back(m_s == &m_mainSec ? record : m_lastMainRecord);
        // The page's own header and footer: a hidden line takes no room, a wrapped one more.
        const int p = pageNo();
        const int rec = m_pageFirstRecord.back();
        // Each page's own header and footer heights set its body; the body keeps at least one
        // line.
        inMainSection([&] {
            qreal header = 0, footer = 0;
            for (const BandLine& b : m_main.pageHeader)
                header += pageBandHeight(b, rec, p);
            if (pageHeadings())
                header += lineHeight(m_base.size) + 3;
            for (const BandLine& b : m_main.pageFooter)
                footer += pageBandHeight(b, rec, p);
            m_bodyTop = m_top + header;
            m_bodyBottom = std::max(m_bottom - footer, m_bodyTop + lineHeight(m_base.size));
        });
        m_pageBody.emplace_back(m_bodyTop, m_bodyBottom);
        m_y = m_bodyTop;
        // Groups that go on over the break show their header again.
        if (m_repeating)
            return;
        // m_repeating stops repeated headings or headers from repeating again when they themselves
        // break a page, and makes band skip subreports and cross-tabs meanwhile.
        m_repeating = true;
        if (m_s->inRows && m_s->flowHeadings && m_s->tp->headings && !m_s->tp->columns.isEmpty())
            flowHeadings();
        const Scope saved = m_s->scope;
        // Open groups with repeatHeader show their header lines again, each with its own group's
        // scope, on the page only and not in the sheet.
        for (int g = 0; g < int(m_s->open.size()); ++g) {
            const int begin = m_s->open[size_t(g)];
            if (begin < 0 || !m_s->tp->groups[g].repeatHeader)
                continue;
            m_s->scope = Scope{begin, m_s->groupEnd[size_t(g)][size_t(begin)]};
            for (const BandLine& b : m_s->tp->groups[g].header)
                band(b, m_s->order[size_t(begin)], nullptr, false);
        }
        m_s->scope = saved;
        m_repeating = false;
    }

    void ensure(qreal h, int record)
    {
        // Breaks only below the body's top, so a block taller than a page starts at the top
        // instead of breaking again; 0.01 absorbs rounding.
        if (m_y + h > m_bodyBottom + 0.01 && m_y > m_bodyTop + 0.01)
            newPage(record);
    }

    Page& page() { return m_doc.pages.back(); }
    int pageNo() const { return int(m_doc.pages.size()) - 1; }

    // A text in its room, by the one rule for texts longer than their room: a figure (an amount,
    // quantity, count, number, date or time) is printed whole, in a smaller size of its own face
    // where it must be; names and descriptions are shortened with "…" (see TextMeasure::fit).
    TextItem fitted(const QRectF& r, const QString& text, Align a, int font, QRgb color, TextMeasure::Kind kind)
    {
        const DocFont df = m_doc.fonts[size_t(font)];
        const TextMeasure::Fitted f = m_measure.fit(df, text, r.width(), kind);
        int index = font;
        // When the figure had to shrink, a font of the smaller size is registered and used.
        if (!qFuzzyCompare(f.size, df.size)) {
            DocFont smaller = df;
            smaller.size = f.size;
            index = m_doc.fontIndex(smaller);
        }
        return TextItem{r, f.text, a, index, color};
    }

    Value totalValue(int t, const Scope& sc)
    {
        const TotalDef& def = m_s->tp->totals[t];
        const int c = m_s->totalCol[size_t(t)];
        // names is indexed by def.func.
        static const char* names[] = {"sum", "count", "distinct", "avg", "min", "max"};
        const QString func = QLatin1String(names[def.func]);
        // The key has a null node and the function plus column number, such as "sum3", which sets
        // it apart from formulas' entries.
        const auto key = std::make_tuple(static_cast<const ExprNode*>(nullptr), func + QString::number(c), sc.begin, sc.end);
        auto it = m_s->aggCache.find(key);
        if (it != m_s->aggCache.end())
            return it->second;
        auto at = [&](int record) { return columnValueAsValue(c, record); };
        Value v = rangeAggregate(func, at, sc.begin, sc.end);
        // A Money column with no amounts sums to the number 0; it becomes a zero amount so it
        // prints in money form.
        if (v.kind == Value::Number && m_s->tp->columns[c].type == ValueType::Money && def.func != TotalDef::Count &&
            def.func != TotalDef::Distinct)
            v = Value::ofMoney(qdb::Money()); // no amount at all: 0.00
        m_s->aggCache.emplace(key, v);
        return v;
    }

    QString totalPattern(int t) const
    {
        const TotalDef& def = m_s->tp->totals[t];
        // Counts always print as whole numbers with grouping; other totals use the column's
        // format, else its type's default.
        if (def.func == TotalDef::Count || def.func == TotalDef::Distinct)
            return QStringLiteral("#,##0");
        const ColumnDef& col = m_s->tp->columns[m_s->totalCol[size_t(t)]];
        return col.format.isEmpty() ? defaultFormat(col.type) : col.format;
    }

    QString totalText(int t, const Scope& sc)
    {
        const Value v = totalValue(t, sc);
        const ColumnDef& col = m_s->tp->columns[m_s->totalCol[size_t(t)]];
        // Dates from min or max are written as their column's type.
        if (v.kind == Value::Date)
            return formatValue(v.date, col.type, totalPattern(t));
        return v.format(totalPattern(t));
    }

    DocFont fontOf(const BandLine& b, bool bold) const
    {
        DocFont df = m_base;
        if (b.font.size > 0)
            df.size = b.font.size;
        // The line's own bold, or bold from its conditions, makes it bold; italic comes only from
        // the line.
        df.bold = b.font.bold || bold;
        df.italic = b.font.italic;
        return df;
    }

    // The texts of a text band line laid out across the line, each line's items at y = 0: the totals
    // in their columns, and the left, centre and right texts each in the room the others and the
    // totals leave it, so that nothing is drawn over anything else. A `wrap` line's texts continue
    // on further lines; on other lines a text is set into its room (a figure smaller, a name
    // shortened). A text that waits for the number of pages holds pagesMark() and is set into its
    // room once that is known (finishPages); it stays on the first line.
    std::vector<std::vector<TextItem>> bandTexts(const BandLine& b, int record, int pageIndex, const Scope* totals)
    {
        const qreal h = bandHeight(b);
        QRgb color = 0xFF000000;
        bool bold = false;
        styleOf(b.cond, record, &color, &bold);
        const DocFont df = fontOf(b, bold);
        const int font = m_doc.fontIndex(df);
        std::vector<std::vector<TextItem>> lines(1);
        qreal x0 = m_left, x1 = m_right;
        // Totals sit in their columns; the line's texts then get the widest room the totals leave.
        if (b.totals && totals && !m_s->totalCol.empty()) {
            std::vector<std::pair<qreal, qreal>> taken;
            for (size_t t = 0; t < m_s->totalCol.size(); ++t) {
                const int c = m_s->totalCol[t];
                const qreal cx = m_s->colX[size_t(c)], cw = m_s->colW[size_t(c)];
                taken.emplace_back(cx, cx + cw);
                const QString text = totalText(int(t), *totals);
                if (!text.isEmpty())
                    lines[0].push_back(fitted(QRectF(cx, 0, cw, h).adjusted(kPad, 0, -kPad, 0), text, m_s->tp->columns[c].align,
                                              font, color, TextMeasure::Kind::Figure));
            }
            std::sort(taken.begin(), taken.end());
            const std::pair<qreal, qreal> free = freeRoom(taken);
            x0 = free.first;
            x1 = free.second;
        }

        const QString* raws[3] = {&b.left, &b.center, &b.right};
        const Align aligns[3] = {Align::Left, Align::Center, Align::Right};
        QString texts[3];
        bool deferred[3] = {false, false, false};
        qreal widths[3] = {-1, -1, -1};
        int present = 0;
        for (int k = 0; k < 3; ++k) {
            if (raws[k]->isEmpty())
                continue;
            // Until finishPages, m_pagesKnown is -1, so a page-count placeholder is deferred.
            texts[k] = resolve(*raws[k], record, pageIndex, m_pagesKnown, &deferred[k]);
            if (!texts[k].isEmpty())
                ++present;
        }
        // A text alone on the line has the whole room; else the rooms go by the texts' widths.
        if (present > 1) {
            qreal sum = 0;
            for (int k = 0; k < 3; ++k)
                if (!texts[k].isEmpty()) {
                    // No glyph is wider than 1.1 em: most lines are told apart without measuring.
                    widths[k] = texts[k].size() * df.size * 1.1 + 2 * kPad;
                    sum += widths[k];
                }
            // A text given just its width is measured again in that room: a little to spare keeps
            // the rounding of the room from breaking it or shortening it.
            if (sum + 2 * kGap > x1 - x0)
                for (int k = 0; k < 3; ++k)
                    if (!texts[k].isEmpty())
                        widths[k] = m_measure.width(df, QString(texts[k]).replace(kPagesMark, QStringLiteral("9999"))) +
                                    2 * kPad + kSpare;
        }
        // Example: at 10 points, a five-character text is first estimated at 5 × 10 × 1.1 + 4 = 59
        // points.
        const LineRooms rooms = shareLine(x0, x1, widths[0], widths[1], widths[2]);
        const std::pair<qreal, qreal>* spans[3] = {&rooms.left, &rooms.center, &rooms.right};
        for (int k = 0; k < 3; ++k) {
            if (texts[k].isEmpty())
                continue;
            const QRectF r = QRectF(spans[k]->first, 0, spans[k]->second - spans[k]->first, h).adjusted(kPad, 0, -kPad, 0);
            // A text holding the mark is placed unfitted; finishPages fits it once the count
            // replaces the mark.
            if (deferred[k]) {
                lines[0].push_back(TextItem{r, texts[k], aligns[k], font, color});
            } else if (b.wrap) {
                // Each wrapped part goes to the line of its number, in the same room as the first.
                const QStringList parts = m_measure.wrap(df, texts[k], r.width());
                if (lines.size() < size_t(parts.size()))
                    lines.resize(size_t(parts.size()));
                for (int n = 0; n < parts.size(); ++n)
                    if (!parts[n].isEmpty())
                        lines[size_t(n)].push_back(TextItem{r, parts[n], aligns[k], font, color});
            } else {
                lines[0].push_back(fitted(r, texts[k], aligns[k], font, color, TextMeasure::Kind::Line));
            }
        }
        return lines;
    }

    // The room a band line's texts have beside its totals (`taken`: the totals' columns, sorted):
    // before the first total; where a total stands in the first column, the widest room the totals
    // leave.
    std::pair<qreal, qreal> freeRoom(const std::vector<std::pair<qreal, qreal>>& taken) const
    {
        // A first total away from the left margin leaves the room before it. Example: with the
        // margin at 40 and one total at [300, 360], the texts get [40, 300].
        if (taken.front().first > m_left + 0.01)
            return {m_left, taken.front().first};
        std::pair<qreal, qreal> best{m_left, m_left};
        qreal from = m_left;
        // Example: margins 40 and 560 with totals at [40, 100] and [300, 360] give [100, 300]; the
        // 200 points after 360 do not beat it.
        for (const auto& [a, z] : taken) {
            if (a - from > best.second - best.first)
                best = {from, a};
            from = std::max(from, z);
        }
        if (m_right - from > best.second - best.first)
            best = {from, m_right};
        return best;
    }

    // A text that waits for the number of pages is set into its room once that is known.
    void pushText(Page& pg, int pageIndex, TextItem t, int record)
    {
        const bool waits = t.text.contains(kPagesMark);
        pg.texts.push_back(std::move(t));
        // The index of the text just added is recorded for finishPages.
        if (waits)
            m_fixups.push_back(Fixup{pageIndex, pg.texts.size() - 1, QString(), record});
    }

    // Places one band line at `y` on page `pageIndex` (a page header's or footer's line, all on
    // that page) and gives the height it took.
    qreal placeBand(Page& pg, int pageIndex, qreal y, const BandLine& b, int record, const Scope* totals)
    {
        const qreal h = bandHeight(b);
        // A rule is drawn across the line at the middle of its band.
        if (b.kind == BandLine::Rule) {
            pg.rules.push_back(RuleItem{QLineF(m_left, y + h / 2, m_right, y + h / 2), 0.5});
            return h;
        }
        if (b.kind == BandLine::Blank)
            return h;
        if (b.kind == BandLine::Picture) {
            // A picture is never wider than the line and is placed by its own alignment.
            const qreal w = std::min(b.pictureWidthMm * kPtPerMm, m_right - m_left);
            qreal x = m_left;
            if (b.pictureAlign == Align::Center)
                x = (m_left + m_right - w) / 2;
            else if (b.pictureAlign == Align::Right)
                x = m_right - w;
            // The source is resolved with a page count of 1, so a picture never waits for the
            // number of pages.
            const QString source = resolve(b.picture, record, pageIndex, 1).trimmed();
            PictureItem pic;
            pic.box = QRectF(x, y, w, h);
            // The shown name is the file name, with backslashes read as separators.
            pic.name = QFileInfo(QString(source).replace('\\', '/')).fileName();
            if (!source.isEmpty() && m_in.picture)
                pic.image = m_in.picture(source);
            pg.pictures.push_back(std::move(pic));
            return h;
        }
        std::vector<std::vector<TextItem>> lines = bandTexts(b, record, pageIndex, totals);
        for (size_t k = 0; k < lines.size(); ++k)
            for (TextItem& t : lines[k]) {
                // Wrapped lines stack one band height apart.
                t.rect.moveTop(y + h * qreal(k));
                pushText(pg, pageIndex, std::move(t), record);
            }
        return h * qreal(lines.size());
    }

    // The height a page header's or footer's line takes on page `pageIndex`: none when hidden,
    // more than one line when its texts wrap.
    qreal pageBandHeight(const BandLine& b, int record, int pageIndex)
    {
        if (hidden(b.cond, record))
            return 0;
        if (b.kind == BandLine::Text && b.wrap)
            return bandHeight(b) * qreal(bandTexts(b, record, pageIndex, nullptr).size());
        return bandHeight(b);
    }

    // Places lines of items (each line's items at y = 0) from the current position: all on this page
    // when they fit, else from the top of the next; a block taller than a whole page runs on over
    // further pages line by line.
    void placeLines(std::vector<std::vector<TextItem>>& lines, qreal lh, int record)
    {
        ensure(lh * qreal(lines.size()), record);
        for (auto& line : lines) {
            // Each line may start a page of its own when the block is taller than a body; record
            // goes to newPage as the new page's first record.
            if (m_y + lh > m_bodyBottom + 0.01 && m_y > m_bodyTop + 0.01)
                newPage(record);
            for (TextItem& t : line) {
                t.rect.moveTop(m_y);
                pushText(page(), pageNo(), std::move(t), record);
            }
            m_y += lh;
        }
    }

    void band(const BandLine& b, int record, const Scope* totals, bool toSheet = true)
    {
        // A hidden line takes no room and gets no sheet row.
        if (hidden(b.cond, record))
            return;
        if (b.kind == BandLine::Subreport) {
            // While headers repeat on a new page, subreports and cross-tabs are not run again.
            if (!m_repeating)
                subreport(b, record);
            return;
        }
        if (b.kind == BandLine::CrossTab) {
            if (!m_repeating)
                crossTab(b.crossTab);
            return;
        }
        const qreal h = bandHeight(b);
        // One line must fit before anything is measured for this page.
        ensure(h, record);
        if (b.kind == BandLine::Text) {
            const int at = pageNo();
            std::vector<std::vector<TextItem>> lines = bandTexts(b, record, at, totals);
            if (lines.size() > 1) {
                // A wrapped line keeps together where it can: on the next page it is laid out again
                // with that page's number.
                ensure(h * qreal(lines.size()), record);
                // When keeping the lines together moved them to a new page, they are laid out
                // again so page numbers match.
                if (pageNo() != at)
                    lines = bandTexts(b, record, pageNo(), totals);
            }
            placeLines(lines, h, record);
        } else {
            placeBand(page(), pageNo(), m_y, b, record, totals);
            m_y += h;
        }
        // The same line is copied to the sheet, unless the caller asks otherwise.
        if (toSheet)
            sheetBand(b, record, totals, false);
    }

    void groupHeader(int g, int pos)
    {
        const int record = m_s->order[size_t(pos)];
        GroupNode node;
        // The outline node takes the group value's text, "(none)" when empty; its parent is the
        // enclosing level's open node.
        node.label = shown(groupValue(g, record), QString());
        if (node.label.isEmpty())
            node.label = QStringLiteral("(none)");
        node.level = g;
        node.parent = g > 0 ? m_s->openNode[size_t(g - 1)] : -1;
        node.page = pageNo();
        node.y = m_y;
        m_doc.groups.push_back(node);
        if (m_s->openNode.size() < size_t(g + 1))
            m_s->openNode.resize(size_t(g + 1), -1);
        m_s->openNode[size_t(g)] = int(m_doc.groups.size()) - 1;
        // Header aggregates cover the whole group, from this position to its end.
        m_s->scope = Scope{pos, m_s->groupEnd[size_t(g)][size_t(pos)]};
        for (const BandLine& b : m_s->tp->groups[g].header)
            band(b, record, nullptr);
        // The group counts as open only after its header, so a page break inside the header does
        // not repeat it.
        m_s->open[size_t(g)] = pos;
    }

    void groupFooter(int g, int lastPos)
    {
        // Closed first, so a page break inside the footer does not repeat the header.
        m_s->open[size_t(g)] = -1;
        // The footer's totals cover the group from its first position through its last row.
        const Scope sc{m_s->groupBegin[size_t(g)][size_t(lastPos)], lastPos + 1};
        m_s->scope = sc;
        for (const BandLine& b : m_s->tp->groups[g].footer)
            band(b, m_s->order[size_t(lastPos)], &sc);
    }

    void detail(int rec)
    {
        // Without columns the rows feed groups, totals and formulas but print no lines.
        if (m_s->tp->columns.isEmpty())
            return;
        if (hidden(m_s->tp->detailStyle, rec))
            return;
        QRgb color = 0xFF000000;
        bool bold = false;
        styleOf(m_s->tp->detailStyle, rec, &color, &bold);
        const int font = bold ? m_boldFont : m_baseFont;
        const DocFont df = m_doc.fonts[size_t(font)]; // a copy: a figure set smaller adds a font
        const qreal h = detailHeight();
        std::vector<std::vector<TextItem>> lines(1);
        // The sheet row has at least one cell, matching sheetBand.
        std::vector<Cell> row(size_t(std::max(1, int(m_s->tp->columns.size()))));
        for (int c = 0; c < m_s->tp->columns.size(); ++c) {
            const ColumnDef& col = m_s->tp->columns[c];
            const QVariant v = columnValue(c, rec);
            const QString pattern = col.format.isEmpty() ? defaultFormat(col.type) : col.format;
            std::optional<qdb::Money> money;
            if (col.type == ValueType::Money)
                money = qdb::Money::fromValue(v);
            // Money columns write from the exact amount; a value Money cannot read shows as its
            // own text.
            const QString text = col.type == ValueType::Money
                                     ? (money ? formatMoney(*money, pattern) : (v.isNull() ? QString() : v.toString()))
                                     : formatValue(v, col.type, pattern);
            if (!text.isEmpty()) {
                const QRectF r(m_s->colX[size_t(c)] + kPad, 0, m_s->colW[size_t(c)] - 2 * kPad, h);
                if (col.wrap) {
                    const QStringList parts = m_measure.wrap(df, text, r.width());
                    if (lines.size() < size_t(parts.size()))
                        lines.resize(size_t(parts.size()));
                    for (int k = 0; k < parts.size(); ++k)
                        if (!parts[k].isEmpty())
                            lines[size_t(k)].push_back(TextItem{r, parts[k], col.align, font, color});
                } else {
                    // Text columns are shortened as names; every other type is kept whole as a
                    // figure, set smaller where it must be.
                    lines[0].push_back(fitted(r, text, col.align, font, color,
                                              col.type == ValueType::Text ? TextMeasure::Kind::Name : TextMeasure::Kind::Figure));
                }
            }
            Cell& cell = row[size_t(c)];
            cell.wrap = col.wrap;
            cell.bold = bold;
            cell.color = color;
            double d;
            // Amounts and numbers go to the sheet as numbers with the pattern; other values go as
            // the shown text.
            if (col.type == ValueType::Money) {
                if (const auto& m = money) {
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
        // All lines of one row keep together when they fit on one page.
        placeLines(lines, h, rec);
        m_doc.sheet.rows.push_back(std::move(row));
    }

    // ---- the sheet ------------------------------------------------------------------------------
    void sheetHeadings()
    {
        if (m_s->tp->columns.isEmpty())
            return;
        std::vector<Cell> row;
        for (const ColumnDef& c : m_s->tp->columns)
            row.push_back(Cell{c.heading, QString(), true});
        m_doc.sheet.rows.push_back(std::move(row));
    }

    void sheetBand(const BandLine& b, int record, const Scope* totals, bool skipPageNumbers)
    {
        // Only text lines reach the sheet.
        if (b.kind != BandLine::Text)
            return;
        if (hidden(b.cond, record))
            return;
        QRgb color = 0xFF000000;
        bool bold = b.font.bold;
        styleOf(b.cond, record, &color, &bold);
        // The sheet row has one cell per column, at least one.
        const int cols = std::max(1, int(m_s->tp->columns.size()));
        std::vector<Cell> row(static_cast<size_t>(cols));
        auto put = [&](int c, const QString& raw) {
            if (raw.isEmpty())
                return;
            // "{#page" matches both {#page} and {#pages}; the sheet has no pages, so such texts
            // are left out of its copy of the page header.
            if (skipPageNumbers && raw.contains(QStringLiteral("{#page"), Qt::CaseInsensitive))
                return;
            // Texts are resolved for page index 0 with a count of 1, so nothing waits.
            const QString text = resolve(raw, record, 0, 1);
            if (text.isEmpty())
                return;
            // A text takes the first free cell from c on, and is dropped when none is left.
            while (c < cols && row[size_t(c)].value.isValid())
                ++c;
            if (c >= cols)
                return;
            row[size_t(c)] = Cell{text, QString(), bold, b.wrap, color};
        };
        if (b.totals && totals) {
            for (size_t t = 0; t < m_s->totalCol.size(); ++t) {
                const Value v = totalValue(int(t), *totals);
                Cell& cell = row[size_t(m_s->totalCol[t])];
                if (v.kind == Value::Number)
                    cell = Cell{v.number, totalPattern(int(t)), bold, false, color};
                else if (v.kind == Value::Money)
                    cell = Cell{v.money.toDouble(), totalPattern(int(t)), bold, false, color};
                else if (!v.isNull())
                    cell = Cell{totalText(int(t), *totals), QString(), bold, false, color};
            }
        }
        put(0, b.left);
        put(0, b.center);
        if (!b.right.isEmpty()) {
            const int last = cols - 1;
            // Example: four columns with a total in the last. The left text takes cell 0, and the
            // right text, finding the last cell taken, takes the first free cell, cell 1.
            put(row[size_t(last)].value.isValid() ? 0 : last, b.right);
        }
        bool any = false;
        for (const Cell& c : row)
            any = any || c.value.isValid();
        if (any)
            m_doc.sheet.rows.push_back(std::move(row));
    }

    // ---- page headers and footers (once the number of pages is known) --------------------------
    // The page header, the column headings and the page footer of page p, placed as soon as the
    // page is full (the number of pages comes later); the page is then handed to whoever watches.
    void finishPage(int p)
    {
        Page& pg = m_doc.pages[size_t(p)];
        // The page's bands read the record that started it.
        const int rec = m_pageFirstRecord[size_t(p)];
        inMainSection([&] {
            qreal y = m_top;
            for (const BandLine& b : m_main.pageHeader)
                if (!hidden(b.cond, rec))
                    y += placeBand(pg, p, y, b, rec, nullptr);
            if (pageHeadings()) {
                const qreal h = lineHeight(m_base.size);
                for (int c = 0; c < m_s->tp->columns.size(); ++c) {
                    const QRectF r(m_s->colX[size_t(c)] + kPad, y, m_s->colW[size_t(c)] - 2 * kPad, h);
                    pg.texts.push_back(fitted(r, m_s->tp->columns[c].heading, m_s->tp->columns[c].align, m_boldFont, kBlack,
                                              TextMeasure::Kind::Name));
                }
                pg.rules.push_back(RuleItem{QLineF(m_left, y + h + 1.5, m_right, y + h + 1.5), 0.75});
            }
            // The footer starts at the body's bottom set for this page in newPage.
            y = m_pageBody[size_t(p)].second;
            for (const BandLine& b : m_main.pageFooter)
                if (!hidden(b.cond, rec))
                    y += placeBand(pg, p, y, b, rec, nullptr);
        });
        // A pageDone callback that returns false stops the layout with LayoutCancelled.
        if (m_in.pageDone && !m_in.pageDone(pg, m_doc.fonts))
            throw LayoutCancelled();
    }

    // Runs f with the report's own detail as the current section, over all its rows (page headers
    // and footers read it so), then returns to where the layout was.
    template<class F>
    void inMainSection(F f)
    {
        Sec* before = m_s;
        m_s = &m_mainSec;
        const Scope scope = m_s->scope;
        const int pos = m_s->curPos, cur = m_s->cur;
        // Page bands see every row as their scope, and curPos -1 makes aggregates use that scope.
        m_s->scope = Scope{0, int(m_s->order.size())};
        m_s->curPos = -1;
        auto restore = [&] {
            m_s->scope = scope;
            m_s->curPos = pos;
            m_s->cur = cur;
            m_s = before;
        };
        // The saved section and its state come back on both paths.
        try {
            f();
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }

    void finishPages()
    {
        // The last page is finished while the count is still unknown, so its waiting texts also
        // hold the mark and are filled below.
        if (!m_doc.pages.empty())
            finishPage(m_doc.pageCount() - 1);
        const int pages = m_doc.pageCount();
        m_pagesKnown = pages;
        for (const Fixup& f : m_fixups) {
            TextItem& t = m_doc.pages[size_t(f.page)].texts[f.item];
            const QString text = QString(t.text).replace(kPagesMark, QString::number(pages));
            // Each waiting text is refitted in its room as a line, now with the real count.
            t = fitted(t.rect, text, t.align, t.font, t.color, TextMeasure::Kind::Line);
        }
    }

    // The input is held by reference, so it must outlive the Engine.
    const LayoutInput& m_in;
    const Template& m_main;
    Sec m_mainSec;
    // The section formulas and layout currently read; it points back at m_mainSec after each
    // switch.
    Sec* m_s = &m_mainSec;
    std::vector<std::shared_ptr<const void>> m_keep; // subreports' templates and rows while laid out
    Document m_doc;
    TextMeasure m_measure;
    DocFont m_base;
    int m_baseFont = 0, m_boldFont = 0;
    // Page positions in points; m_y is the next free height in the current page body.
    qreal m_left = 0, m_right = 0, m_top = 0, m_bottom = 0, m_bodyTop = 0, m_bodyBottom = 0, m_y = 0;
    // Per page, the record its page header and footer read.
    std::vector<int> m_pageFirstRecord;
    std::vector<std::pair<qreal, qreal>> m_pageBody; // each page's body: from its header to its footer
    int m_lastMainRecord = -1;
    std::vector<Fixup> m_fixups;
    // The number of pages, or -1 while it is not yet known.
    int m_pagesKnown = -1;
    bool m_repeating = false;
    // Parsed "{=formula}" texts, keyed by the formula text.
    QHash<QString, Expr> m_exprCache;
    int m_depth = 0; // subreports within subreports
};

} // namespace

// Lets other code recognise a text that still waits for the number of pages.
QChar pagesMark() { return kPagesMark; }

Document layoutReport(const LayoutInput& in)
{
    // A template and a detail record set are both required; each call lays the report out with a
    // fresh Engine.
    if (!in.tp || !in.detail)
        throw ReportError(QStringLiteral("The report has no template or no data to lay out."));
    return Engine(in).run();
}

} // namespace qrep
