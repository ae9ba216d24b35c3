/*
 * Parses the line-oriented report template language into a Template, and also holds helpers for
 * its value types, paper sizes and table locations. Each line is split by LineReader::tokenize
 * into plain words and key=value tokens, and the first word chooses the statement. Band lines go
 * through bandLineFrom and conditionFrom. Errors throw ReportError naming the origin and line
 * number. Statements after a "section" line fill that section's own Template through the cur
 * pointer, while tables, parameters, formulas, cross-tabs and the report's own bands always go to
 * the report. Once all lines are read, parseTemplate checks the whole template: a report line,
 * declared cross-tabs, at least one table, and queries or calls with known parameters.
 */
#include "platform/report/Template.h"

#include <QRegularExpression>
#include <functional>

namespace qrep {

// Case-insensitive. An unknown name sets *ok false and yields Text, so callers must test ok; ok
// must not be null, as it is written unconditionally.
ValueType valueTypeFromName(const QString& name, bool* ok)
{
    const QString n = name.toLower();
    *ok = true;
    if (n == "text" || n == "string")
        return ValueType::Text;
    if (n == "number")
        return ValueType::Number;
    if (n == "money")
        return ValueType::Money;
    if (n == "date")
        return ValueType::Date;
    if (n == "datetime")
        return ValueType::DateTime;
    *ok = false;
    return ValueType::Text;
}

// Portrait width by height in millimetres. Custom has no fixed size and gives an empty QSizeF;
// parseTemplate keeps a custom size in paperMm.
QSizeF paperSizeMm(Paper p)
{
    switch (p) {
    case Paper::A4: return QSizeF(210, 297);
    case Paper::Letter: return QSizeF(215.9, 279.4);
    case Paper::HalfLetter: return QSizeF(139.7, 215.9);
    case Paper::Legal: return QSizeF(215.9, 355.6);
    case Paper::A5: return QSizeF(148, 210);
    case Paper::Custom: break;
    }
    return QSizeF();
}

// Gives the lower-case names valueTypeFromName accepts; "string" is read but never written.
QString valueTypeName(ValueType t)
{
    switch (t) {
    case ValueType::Text: return QStringLiteral("text");
    case ValueType::Number: return QStringLiteral("number");
    case ValueType::Money: return QStringLiteral("money");
    case ValueType::Date: return QStringLiteral("date");
    case ValueType::DateTime: return QStringLiteral("datetime");
    }
    return QString();
}

// Matches a column's source before its heading, both case-insensitively, and returns -1 when none
// matches. For a column with heading "Total" and source "amt", both "AMT" and "total" find it, but
// a source match in any column wins over a heading match.
int Template::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].source.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].heading.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// One identifier: a letter, '_' or '#' first, then letters, digits, '_', '#', '$' or '@'. "#tmp"
// and "a$b" pass; "2x", "a-b" and an empty string fail.
bool isPlainName(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_#][A-Za-z0-9_#$@]*$"));
    return re.match(s).hasMatch();
}

// Accepts "table" or "db.owner.table", where only the middle part may be empty ("db..table"). Two
// parts such as "owner.table" are rejected. The error message starts with `what`.
void checkLocation(const QString& location, const QString& what)
{
    const QStringList parts = location.split('.');
    bool good = parts.size() == 1 || parts.size() == 3;
    if (good) {
        for (int i = 0; i < parts.size(); ++i) {
            const bool ownerPart = parts.size() == 3 && i == 1;
            if (ownerPart && parts[i].isEmpty())
                continue;
            if (!isPlainName(parts[i]))
                good = false;
        }
    }
    if (!good)
        throw ReportError(QStringLiteral("%1: \"%2\" is not a table location (DATABASE.owner.table, "
                                         "DATABASE..table or table).")
                              .arg(what, location));
}

namespace {

struct Token {
    QString key; // empty for a plain word
    QString value; // the word, or the value after "key="
};

// Carries the template origin and line number so every error on a line names where it happened.
class LineReader {
public:
    LineReader(const QString& origin, int line) : m_origin(origin), m_line(line) {}

    // Never returns: it throws, which lets callers end a value-returning branch with it.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(QStringLiteral("Report template %1, line %2: %3").arg(m_origin).arg(m_line).arg(what));
    }

    // Words separated by blanks; "quoted text" with \" and \\ escapes; key=value and key="value".
    QVector<Token> tokenize(const QString& s) const
    {
        QVector<Token> out;
        int i = 0;
        const int n = int(s.size());
        while (i < n) {
            while (i < n && s[i].isSpace())
                ++i;
            if (i >= n)
                break;
            if (s[i] == '#')
                break; // comment to the end of the line
            Token t;
            QString cur;
            bool sawEq = false;
            while (i < n && !s[i].isSpace()) {
                if (s[i] == '"') {
                    ++i;
                    bool closed = false;
                    while (i < n) {
                        if (s[i] == '\\' && i + 1 < n && (s[i + 1] == '"' || s[i + 1] == '\\')) {
                            cur += s[i + 1];
                            i += 2;
                            continue;
                        }
                        if (s[i] == '"') {
                            closed = true;
                            ++i;
                            break;
                        }
                        cur += s[i++];
                    }
                    if (!closed)
                        fail(QStringLiteral("a quoted text is not closed"));
                    continue;
                }
                if (s[i] == '=' && !sawEq && !cur.isEmpty() && t.key.isEmpty()) {
                    sawEq = true;
                    t.key = cur.toLower();
                    cur.clear();
                    ++i;
                    continue;
                }
                cur += s[i++];
            }
            t.value = cur;
            out << t;
        }
        return out;
    }

private:
    QString m_origin;
    int m_line;
};

// Accepts both spellings of centre, any case; anything else fails the line.
Align alignFrom(const QString& s, const LineReader& r)
{
    const QString a = s.toLower();
    if (a == "left")
        return Align::Left;
    if (a == "center" || a == "centre")
        return Align::Center;
    if (a == "right")
        return Align::Right;
    r.fail(QStringLiteral("unknown alignment \"%1\"").arg(s));
}

// Zero passes here; negatives and non-numbers fail, and callers add their own upper bounds.
qreal numberFrom(const QString& s, const LineReader& r, const QString& what)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || v < 0)
        r.fail(QStringLiteral("%1 \"%2\" is not a number").arg(what, s));
    return v;
}

// Re-throws an expression parse error with the origin and line prepended.
Expr exprFrom(const QString& text, const LineReader& r)
{
    try {
        return Expr::parse(text);
    } catch (const ReportError& e) {
        r.fail(e.message());
    }
}

// hide=, colorif=, boldif=, color=; false when the token is none of them.
bool conditionFrom(const Token& t, Conditions& c, const LineReader& r)
{
    if (t.key == "hide")
        c.hide = exprFrom(t.value, r);
    else if (t.key == "colorif" || t.key == "colourif")
        c.colorIf = exprFrom(t.value, r);
    else if (t.key == "boldif")
        c.boldIf = exprFrom(t.value, r);
    else if (t.key == "color" || t.key == "colour") {
        // QColor reads names such as "red" or "#rrggbb"; only the opaque RGB is stored, and
        // hasColor marks it as set.
        const QColor col(t.value);
        if (!col.isValid())
            r.fail(QStringLiteral("unknown colour \"%1\"").arg(t.value));
        c.color = col.rgb();
        c.hasColor = true;
    } else {
        // False lets a caller try its own settings or report an unknown one.
        return false;
    }
    return true;
}

// Reads tokens from `first` on. Later settings overwrite earlier ones, and the last of line,
// blank, picture=, subreport= or crosstab= decides the kind. The checks after the loop reject a
// kind combined with settings it cannot hold.
BandLine bandLineFrom(const QVector<Token>& toks, int first, const LineReader& r)
{
    BandLine b;
    for (int i = first; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (t.key.isEmpty()) {
            const QString w = t.value.toLower();
            if (w == "line" || w == "rule")
                b.kind = BandLine::Rule;
            else if (w == "blank")
                b.kind = BandLine::Blank;
            else if (w == "bold")
                b.font.bold = true;
            else if (w == "italic")
                b.font.italic = true;
            else if (w == "totals")
                b.totals = true;
            else if (w == "wrap")
                b.wrap = true;
            else
                r.fail(QStringLiteral("unknown word \"%1\"").arg(t.value));
        } else if (t.key == "left")
            b.left = t.value;
        else if (t.key == "center" || t.key == "centre")
            b.center = t.value;
        else if (t.key == "right")
            b.right = t.value;
        else if (t.key == "size")
            b.font.size = numberFrom(t.value, r, QStringLiteral("size"));
        else if (t.key == "picture") {
            b.kind = BandLine::Picture;
            b.picture = t.value;
        } else if (t.key == "subreport") {
            b.kind = BandLine::Subreport;
            b.subreport = t.value;
        } else if (t.key == "crosstab") {
            b.kind = BandLine::CrossTab;
            b.crossTab = t.value;
        } else if (t.key == "with") {
            // with="a b" yields two arguments, each parsed as its own expression, so an argument
            // cannot contain a blank.
            for (const QString& a : t.value.split(' ', Qt::SkipEmptyParts))
                b.subreportArgs << exprFrom(a, r);
        } else if (conditionFrom(t, b.cond, r)) {
        } else if (t.key == "width")
            b.pictureWidthMm = numberFrom(t.value, r, QStringLiteral("width"));
        else if (t.key == "height")
            b.pictureHeightMm = numberFrom(t.value, r, QStringLiteral("height"));
        else if (t.key == "align")
            b.pictureAlign = alignFrom(t.value, r);
        else
            r.fail(QStringLiteral("unknown setting \"%1\"").arg(t.key));
    }
    if (b.kind == BandLine::CrossTab && (!b.left.isEmpty() || !b.center.isEmpty() || !b.right.isEmpty() || b.totals))
        r.fail(QStringLiteral("a cross-tab line holds no texts"));
    if (b.kind == BandLine::Subreport &&
        (b.subreport.trimmed().isEmpty() || !b.left.isEmpty() || !b.center.isEmpty() || !b.right.isEmpty() || b.totals))
        r.fail(QStringLiteral("a subreport line names its template and holds no texts"));
    if (b.kind != BandLine::Subreport && !b.subreportArgs.isEmpty())
        r.fail(QStringLiteral("with= belongs to a subreport line"));
    if (b.kind == BandLine::Picture) {
        if (b.picture.trimmed().isEmpty())
            r.fail(QStringLiteral("a picture line names no picture"));
        // Both sizes must be set, above 0 and at most 1000 mm.
        if (b.pictureWidthMm <= 0 || b.pictureHeightMm <= 0 || b.pictureWidthMm > 1000 || b.pictureHeightMm > 1000)
            r.fail(QStringLiteral("a picture needs width= and height= in millimetres"));
        if (!b.left.isEmpty() || !b.center.isEmpty() || !b.right.isEmpty() || b.totals)
            r.fail(QStringLiteral("a picture line holds no texts"));
    }
    return b;
}

} // namespace

// Lines are split on '\n' only. A trailing '\r' is a blank to the tokenizer and is trimmed when
// looking for "end", so CRLF text parses the same. Order matters: groups and tables must be
// declared above the lines that name them.
Template parseTemplate(const QString& text, const QString& origin)
{
    Template tp;
    // Never set back to the report: once a section starts, every later column, group, total,
    // compute and detailstyle line belongs to the latest section.
    Template* cur = &tp; // where columns, groups, totals and the like go: the report or its last section
    const QStringList lines = text.split('\n');
    bool sawReport = false;
    for (int ln = 0; ln < lines.size(); ++ln) {
        const LineReader r(origin, ln + 1);
        const QVector<Token> toks = r.tokenize(lines[ln]);
        if (toks.isEmpty())
            continue;
        if (!toks[0].key.isEmpty())
            r.fail(QStringLiteral("a line starts with a statement name"));
        const QString kw = toks[0].value.toLower();
        // Fails when the token is missing or is a key=value rather than a plain word.
        auto word = [&](int i, const QString& what) -> QString {
            if (i >= toks.size() || !toks[i].key.isEmpty())
                r.fail(QStringLiteral("%1 expected").arg(what));
            return toks[i].value;
        };
        auto requireName = [&](const QString& n, const QString& what) {
            if (!isPlainName(n))
                r.fail(QStringLiteral("\"%1\" is not a valid %2 name").arg(n, what));
        };
        // Looks only in the current report or section, so a group header cannot name a group of
        // another level.
        auto groupNamed = [&](const QString& n) -> GroupDef& {
            for (GroupDef& g : cur->groups)
                if (g.name.compare(n, Qt::CaseInsensitive) == 0)
                    return g;
            r.fail(QStringLiteral("no group \"%1\" is declared above").arg(n));
        };
        // Tables are always looked up at report level, even inside a section, and the declared
        // spelling is what callers store.
        auto tableNamed = [&](const QString& n) -> TableDef& {
            for (TableDef& t : tp.tables)
                if (t.name.compare(n, Qt::CaseInsensitive) == 0)
                    return t;
            r.fail(QStringLiteral("no table \"%1\" is declared above").arg(n));
        };

        // May appear more than once; settings add up and the last value of each wins.
        if (kw == "report") {
            sawReport = true;
            for (int i = 1; i < toks.size(); ++i) {
                const Token& t = toks[i];
                if (t.key == "paper") {
                    // Hyphens are dropped and case ignored, so "Half-Letter" is HalfLetter and
                    // "210X297" is a custom size.
                    const QString p = t.value.toLower().remove('-');
                    if (p == "a4")
                        tp.paper = Paper::A4;
                    else if (p == "letter")
                        tp.paper = Paper::Letter;
                    else if (p == "halfletter")
                        tp.paper = Paper::HalfLetter;
                    else if (p == "legal")
                        tp.paper = Paper::Legal;
                    else if (p == "a5")
                        tp.paper = Paper::A5;
                    else {
                        // "<width>x<height>" in millimetres, as the paper is fed (portrait).
                        const QStringList wh = p.split('x');
                        bool okW = false, okH = false;
                        const double w = wh.size() == 2 ? wh[0].toDouble(&okW) : 0;
                        const double h = wh.size() == 2 ? wh[1].toDouble(&okH) : 0;
                        if (!okW || !okH)
                            r.fail(QStringLiteral("unknown paper \"%1\" (A4, Letter, HalfLetter, Legal, A5 or "
                                                  "<width>x<height> in millimetres)")
                                       .arg(t.value));
                        if (w < 50 || h < 50 || w > 1200 || h > 1200)
                            r.fail(QStringLiteral("paper \"%1\" out of range (50 to 1200 mm a side)").arg(t.value));
                        tp.paper = Paper::Custom;
                        tp.paperMm = QSizeF(w, h);
                    }
                } else if (t.key == "orientation") {
                    const QString o = t.value.toLower();
                    if (o == "portrait")
                        tp.orientation = Orientation::Portrait;
                    else if (o == "landscape")
                        tp.orientation = Orientation::Landscape;
                    else
                        r.fail(QStringLiteral("unknown orientation \"%1\"").arg(t.value));
                } else if (t.key == "font") {
                    tp.fontFamily = t.value;
                } else if (t.key == "size") {
                    tp.fontSize = numberFrom(t.value, r, QStringLiteral("size"));
                    if (tp.fontSize < 4 || tp.fontSize > 72)
                        r.fail(QStringLiteral("size out of range (4 to 72)"));
                } else if (t.key == "margins" || t.key == "marginleft" || t.key == "margintop" || t.key == "marginright" ||
                           t.key == "marginbottom") {
                    const qreal m = numberFrom(t.value, r, t.key);
                    if (m > 50)
                        r.fail(QStringLiteral("%1 out of range (0 to 50 mm)").arg(t.key));
                    // Order matters: "margins=10 marginleft=20" gives left 20 and 10 elsewhere,
                    // but "marginleft=20 margins=10" gives 10 all round.
                    if (t.key == "margins")
                        tp.marginsMm = QMarginsF(m, m, m, m);
                    else if (t.key == "marginleft")
                        tp.marginsMm.setLeft(m);
                    else if (t.key == "margintop")
                        tp.marginsMm.setTop(m);
                    else if (t.key == "marginright")
                        tp.marginsMm.setRight(m);
                    else
                        tp.marginsMm.setBottom(m);
                } else if (t.key == "headings") {
                    // Any value but "off" turns headings on.
                    tp.headings = t.value.compare("off", Qt::CaseInsensitive) != 0;
                } else {
                    r.fail(QStringLiteral("unknown setting \"%1\"").arg(t.key.isEmpty() ? t.value : t.key));
                }
            }
        } else if (kw == "parameter") {
            ParameterDef p;
            p.name = word(1, QStringLiteral("parameter name"));
            requireName(p.name, QStringLiteral("parameter"));
            for (const ParameterDef& q : tp.parameters)
                if (q.name.compare(p.name, Qt::CaseInsensitive) == 0)
                    r.fail(QStringLiteral("parameter \"%1\" declared twice").arg(p.name));
            for (int i = 2; i < toks.size(); ++i) {
                if (toks[i].key != "type")
                    r.fail(QStringLiteral("unknown setting \"%1\"").arg(toks[i].value));
                // Each type= overrides the previous one; with none, the default type of
                // ParameterDef stands.
                bool ok;
                p.type = valueTypeFromName(toks[i].value, &ok);
                if (!ok)
                    r.fail(QStringLiteral("unknown type \"%1\"").arg(toks[i].value));
            }
            tp.parameters << p;
        } else if (kw == "table") {
            TableDef t;
            t.name = word(1, QStringLiteral("table name"));
            requireName(t.name, QStringLiteral("table"));
            for (const TableDef& o : tp.tables)
                if (o.name.compare(t.name, Qt::CaseInsensitive) == 0)
                    r.fail(QStringLiteral("table \"%1\" declared twice").arg(t.name));
            for (int i = 2; i < toks.size(); ++i) {
                if (toks[i].key != "location")
                    r.fail(QStringLiteral("unknown setting \"%1\"").arg(toks[i].value));
                t.location = toks[i].value;
            }
            if (t.location.isEmpty())
                r.fail(QStringLiteral("table \"%1\" has no location").arg(t.name));
            // A bad location is reported with this line's number instead of bare.
            try {
                checkLocation(t.location, QStringLiteral("table ") + t.name);
            } catch (const ReportError& e) {
                r.fail(e.message());
            }
            tp.tables << t;
        } else if (kw == "query") {
            TableDef& t = tableNamed(word(1, QStringLiteral("table name")));
            QStringList body;
            int end = ln + 1;
            // The body is taken raw up to a line that is only "end" in any case, so '#' and quotes
            // inside SQL are kept. Setting ln to the end line makes the loop's increment resume
            // after it.
            while (end < lines.size() && lines[end].trimmed().compare("end", Qt::CaseInsensitive) != 0)
                body << lines[end++];
            if (end >= lines.size())
                r.fail(QStringLiteral("the query of \"%1\" has no \"end\" line").arg(t.name));
            t.query = body.join('\n').trimmed();
            // A later query or call on the same table replaces the earlier one.
            t.procedure = false;
            ln = end;
        } else if (kw == "call") {
            TableDef& t = tableNamed(word(1, QStringLiteral("table name")));
            t.procedure = true;
            t.procedureArgs.clear();
            // Names are checked against the parameters only after every line is read, so
            // parameters may be declared after the call.
            for (int i = 2; i < toks.size(); ++i)
                t.procedureArgs << word(i, QStringLiteral("parameter name"));
        } else if (kw == "detail") {
            tp.detailTable = tableNamed(word(1, QStringLiteral("table name"))).name;
        } else if (kw == "formula") {
            FormulaDef f;
            f.name = word(1, QStringLiteral("formula name"));
            requireName(f.name, QStringLiteral("formula"));
            for (int i = 2; i < toks.size(); ++i) {
                if (toks[i].key != "value")
                    r.fail(QStringLiteral("unknown setting \"%1\"").arg(toks[i].value));
                // The value is kept as text; the last value= wins, and a repeated formula name is
                // not rejected here.
                f.value = toks[i].value;
            }
            tp.formulas << f;
        } else if (kw == "compute") {
            ComputeDef c;
            c.name = word(1, QStringLiteral("field name"));
            requireName(c.name, QStringLiteral("field"));
            for (const ComputeDef& o : cur->computes)
                if (o.name.compare(c.name, Qt::CaseInsensitive) == 0)
                    r.fail(QStringLiteral("field \"%1\" computed twice").arg(c.name));
            for (int i = 2; i < toks.size(); ++i) {
                const Token& t = toks[i];
                if (t.key == "expr")
                    c.expr = exprFrom(t.value, r);
                else if (t.key == "type") {
                    bool ok;
                    c.type = valueTypeFromName(t.value, &ok);
                    if (!ok)
                        r.fail(QStringLiteral("unknown type \"%1\"").arg(t.value));
                    c.typed = true;
                } else
                    r.fail(QStringLiteral("unknown setting \"%1\"").arg(t.key.isEmpty() ? t.value : t.key));
            }
            // Checked only after all settings, so expr= may come anywhere on the line.
            if (c.expr.isEmpty())
                r.fail(QStringLiteral("field \"%1\" has no expr=").arg(c.name));
            cur->computes << c;
        } else if (kw == "detailstyle") {
            for (int i = 1; i < toks.size(); ++i)
                if (!conditionFrom(toks[i], cur->detailStyle, r))
                    r.fail(QStringLiteral("unknown setting \"%1\"").arg(toks[i].key.isEmpty() ? toks[i].value : toks[i].key));
        } else if (kw == "section") {
            SectionDef sec;
            sec.name = word(1, QStringLiteral("section name"));
            requireName(sec.name, QStringLiteral("section"));
            // The section body copies the report's name and font as they stand on this line; a
            // later report line does not reach sections already started.
            sec.body = std::make_shared<Template>();
            sec.body->name = tp.name;
            sec.body->fontFamily = tp.fontFamily;
            sec.body->fontSize = tp.fontSize;
            for (int i = 2; i < toks.size(); ++i) {
                const Token& t = toks[i];
                if (t.key == "table")
                    sec.table = tableNamed(t.value).name;
                else if (t.key == "headings")
                    sec.body->headings = t.value.compare("off", Qt::CaseInsensitive) != 0;
                else
                    r.fail(QStringLiteral("unknown setting \"%1\"").arg(t.key.isEmpty() ? t.value : t.key));
            }
            if (sec.table.isEmpty())
                r.fail(QStringLiteral("section \"%1\" names no table=").arg(sec.name));
            tp.sections << sec;
            // Points into the heap-held Template, not into the SectionDef, so cur stays valid when
            // later sections make tp.sections grow.
            cur = tp.sections.back().body.get();
        } else if (kw == "crosstab") {
            CrossTabDef ct;
            ct.name = word(1, QStringLiteral("cross-tab name"));
            requireName(ct.name, QStringLiteral("cross-tab"));
            auto orderFrom = [&](const QString& v) {
                const QString w = v.toLower();
                if (w == "text")
                    return GroupDef::Text;
                if (w == "number")
                    return GroupDef::Number;
                if (w == "date")
                    return GroupDef::Date;
                if (w == "month")
                    return GroupDef::Month;
                r.fail(QStringLiteral("unknown order \"%1\" (text, number, date or month)").arg(v));
            };
            for (int i = 2; i < toks.size(); ++i) {
                const Token& t = toks[i];
                if (t.key == "table")
                    ct.table = tableNamed(t.value).name;
                else if (t.key == "rows")
                    ct.rows = t.value;
                else if (t.key == "columns")
                    ct.columns = t.value;
                else if (t.key == "value")
                    ct.value = t.value;
                else if (t.key == "func") {
                    ct.func = t.value.toLower();
                    if (ct.func != "sum" && ct.func != "count" && ct.func != "distinct")
                        r.fail(QStringLiteral("unknown cross-tab function \"%1\" (sum, count or distinct)").arg(t.value));
                } else if (t.key == "type") {
                    bool ok;
                    ct.type = valueTypeFromName(t.value, &ok);
                    if (!ok || (ct.type != ValueType::Number && ct.type != ValueType::Money))
                        r.fail(QStringLiteral("a cross-tab's cells are of type number or money"));
                } else if (t.key == "format")
                    ct.format = t.value;
                else if (t.key == "roworder")
                    ct.rowOrder = orderFrom(t.value);
                else if (t.key == "columnorder")
                    ct.columnOrder = orderFrom(t.value);
                else if (t.key == "rowtitle")
                    ct.rowTitle = t.value;
                else if (t.key == "totaltitle")
                    ct.totalTitle = t.value;
                else if (t.key == "rowwidth")
                    ct.rowWidthMm = numberFrom(t.value, r, QStringLiteral("rowwidth"));
                else
                    r.fail(QStringLiteral("unknown setting \"%1\"").arg(t.key.isEmpty() ? t.value : t.key));
            }
            if (ct.rows.isEmpty() || ct.columns.isEmpty())
                r.fail(QStringLiteral("a cross-tab needs rows= and columns="));
            // Counting needs no value column: count or distinct with no value= counts the rows
            // field, but sum must name what it adds.
            if (ct.value.isEmpty()) {
                if (ct.func == "sum")
                    r.fail(QStringLiteral("a cross-tab that sums needs value="));
                ct.value = ct.rows;
            }
            // Cross-tabs always go to the report level, even inside a section, and band lines in
            // sections look them up there.
            for (const CrossTabDef& o : tp.crossTabs)
                if (o.name.compare(ct.name, Qt::CaseInsensitive) == 0)
                    r.fail(QStringLiteral("cross-tab \"%1\" declared twice").arg(ct.name));
            tp.crossTabs << ct;
        } else if (kw == "sectionheader" || kw == "sectionfooter") {
            // Section bands are the section body's report header and footer, which need a section
            // above them.
            if (cur == &tp)
                r.fail(QStringLiteral("%1 belongs after a section statement").arg(kw));
            (kw == "sectionheader" ? cur->reportHeader : cur->reportFooter) << bandLineFrom(toks, 1, r);
        } else if (kw == "reportheader") {
            // Report and page bands are always the top report's, even after a section line.
            tp.reportHeader << bandLineFrom(toks, 1, r);
        } else if (kw == "pageheader") {
            tp.pageHeader << bandLineFrom(toks, 1, r);
        } else if (kw == "reportfooter") {
            tp.reportFooter << bandLineFrom(toks, 1, r);
        } else if (kw == "pagefooter") {
            tp.pageFooter << bandLineFrom(toks, 1, r);
        } else if (kw == "column") {
            ColumnDef c;
            c.heading = word(1, QStringLiteral("column heading"));
            // The source defaults to the heading; source= overrides it.
            c.source = c.heading;
            bool alignSet = false;
            for (int i = 2; i < toks.size(); ++i) {
                const Token& t = toks[i];
                if (t.key == "source")
                    c.source = t.value;
                else if (t.key == "type") {
                    bool ok;
                    c.type = valueTypeFromName(t.value, &ok);
                    if (!ok)
                        r.fail(QStringLiteral("unknown type \"%1\"").arg(t.value));
                } else if (t.key == "format")
                    c.format = t.value;
                else if (t.key == "align") {
                    c.align = alignFrom(t.value, r);
                    alignSet = true;
                } else if (t.key == "width")
                    c.widthMm = numberFrom(t.value, r, QStringLiteral("width"));
                else if (t.key.isEmpty() && t.value.compare("wrap", Qt::CaseInsensitive) == 0)
                    c.wrap = true;
                else if (t.key == "expr")
                    c.expr = exprFrom(t.value, r);
                else
                    r.fail(QStringLiteral("unknown setting \"%1\"").arg(t.key.isEmpty() ? t.value : t.key));
            }
            // Number and money columns are right-aligned unless align= was given, whatever its
            // position on the line.
            if (!alignSet && (c.type == ValueType::Number || c.type == ValueType::Money))
                c.align = Align::Right;
            cur->columns << c;
        } else if (kw == "group") {
            GroupDef g;
            g.name = word(1, QStringLiteral("group name"));
            for (const GroupDef& o : cur->groups)
                if (o.name.compare(g.name, Qt::CaseInsensitive) == 0)
                    r.fail(QStringLiteral("group \"%1\" declared twice").arg(g.name));
            // By default a group breaks on the field of its own name; unlike other names, a group
            // name is not checked as a plain name.
            g.by = g.name;
            for (int i = 2; i < toks.size(); ++i) {
                const Token& t = toks[i];
                const QString w = t.value.toLower();
                if (t.key == "by")
                    g.by = t.value;
                else if (t.key == "order") {
                    if (w == "text")
                        g.order = GroupDef::Text;
                    else if (w == "number")
                        g.order = GroupDef::Number;
                    else if (w == "date")
                        g.order = GroupDef::Date;
                    else if (w == "month")
                        g.order = GroupDef::Month;
                    else
                        r.fail(QStringLiteral("unknown order \"%1\" (text, number, date or month)").arg(t.value));
                } else if (t.key.isEmpty() && (w == "descending" || w == "desc"))
                    g.descending = true;
                else if (t.key.isEmpty() && (w == "ascending" || w == "asc"))
                    g.descending = false;
                else if (t.key.isEmpty() && w == "newpage")
                    g.newPage = true;
                else if (t.key.isEmpty() && w == "keep")
                    g.keepTogether = true;
                else if (t.key.isEmpty() && w == "repeat")
                    g.repeatHeader = true;
                else
                    r.fail(QStringLiteral("unknown setting \"%1\"").arg(t.key.isEmpty() ? t.value : t.key));
            }
            cur->groups << g;
        } else if (kw == "groupheader") {
            // Settings start after the group name, hence index 2.
            groupNamed(word(1, QStringLiteral("group name"))).header << bandLineFrom(toks, 2, r);
        } else if (kw == "groupfooter") {
            groupNamed(word(1, QStringLiteral("group name"))).footer << bandLineFrom(toks, 2, r);
        } else if (kw == "total") {
            TotalDef t;
            t.column = word(1, QStringLiteral("column"));
            // The column is looked up by source or heading in the current level only, so a total
            // names a column declared above it.
            if (cur->columnIndex(t.column) < 0)
                r.fail(QStringLiteral("no column \"%1\" is declared above").arg(t.column));
            const QString f = word(2, QStringLiteral("sum, count, distinct, avg, min or max")).toLower();
            if (f == "sum")
                t.func = TotalDef::Sum;
            else if (f == "count")
                t.func = TotalDef::Count;
            else if (f == "distinct")
                t.func = TotalDef::Distinct;
            else if (f == "avg" || f == "average")
                t.func = TotalDef::Avg;
            else if (f == "min")
                t.func = TotalDef::Min;
            else if (f == "max")
                t.func = TotalDef::Max;
            else
                r.fail(QStringLiteral("unknown total \"%1\" (sum, count, distinct, avg, min or max)").arg(f));
            // Sum and avg need a number or money column; count, distinct, min and max take any
            // column. A total on a text column "Name" with sum fails, with count passes.
            if (t.func == TotalDef::Sum || t.func == TotalDef::Avg) {
                const ValueType vt = cur->columns[cur->columnIndex(t.column)].type;
                if (vt != ValueType::Number && vt != ValueType::Money)
                    r.fail(QStringLiteral("column \"%1\" is not a number column: it can only be counted").arg(t.column));
            }
            cur->totals << t;
        } else {
            r.fail(QStringLiteral("unknown statement \"%1\"").arg(toks[0].value));
        }
    }
    if (!sawReport)
        throw ReportError(QStringLiteral("Report template %1: no \"report\" line; this is not a report template.").arg(origin));
    // Every cross-tab line names a declared block.
    std::function<void(const Template&)> checkCrossTabs = [&](const Template& t) {
        auto lines = [&](const QVector<BandLine>& v) {
            for (const BandLine& b : v) {
                if (b.kind != BandLine::CrossTab)
                    continue;
                bool found = false;
                for (const CrossTabDef& c : tp.crossTabs)
                    found = found || c.name.compare(b.crossTab, Qt::CaseInsensitive) == 0;
                if (!found)
                    throw ReportError(
                        QStringLiteral("Report template %1: no cross-tab \"%2\" is declared.").arg(origin, b.crossTab));
            }
        };
        lines(t.reportHeader);
        lines(t.pageHeader);
        lines(t.reportFooter);
        lines(t.pageFooter);
        for (const GroupDef& g : t.groups) {
            lines(g.header);
            lines(g.footer);
        }
        for (const SectionDef& sec : t.sections)
            checkCrossTabs(*sec.body);
    };
    checkCrossTabs(tp);
    if (tp.tables.isEmpty())
        throw ReportError(QStringLiteral("Report template %1 declares no table.").arg(origin));
    // A call alone is enough for a table; without one it needs a non-empty query body.
    for (const TableDef& t : tp.tables) {
        if (!t.procedure && t.query.isEmpty())
            throw ReportError(
                QStringLiteral("Report template %1: table \"%2\" has neither a query nor a call.").arg(origin, t.name));
        for (const QString& a : t.procedureArgs) {
            bool found = false;
            for (const ParameterDef& p : tp.parameters)
                found = found || p.name.compare(a, Qt::CaseInsensitive) == 0;
            if (!found)
                throw ReportError(QStringLiteral("Report template %1: the call of table \"%2\" names no parameter \"%3\".")
                                      .arg(origin, t.name, a));
        }
    }
    return tp;
}

} // namespace qrep
