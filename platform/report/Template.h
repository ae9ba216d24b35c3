#pragma once
#include "platform/report/Expr.h"

#include <QColor>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <stdexcept>

// The report template: what a Reports/<name>.rpt file declares (see docs/report-templates.md).
namespace qrep {

// Every failure of the report runtime: a missing or unreadable template, a bad line in it, an unknown
// parameter or table, a value a parameter field rejects, a refused log-on, a failed export.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString message() const { return m_text; }

private:
    QString m_text;
};

enum class ValueType { Text, Number, Money, Date, DateTime };
enum class Align { Left, Center, Right };
// Custom: the template's own size in millimetres (Template::paperMm).
enum class Paper { A4, Letter, HalfLetter, Legal, A5, Custom };
enum class Orientation { Portrait, Landscape };

ValueType valueTypeFromName(const QString& name, bool* ok);
// The portrait size of a named paper in millimetres (Custom: empty).
QSizeF paperSizeMm(Paper p);
QString valueTypeName(ValueType t);

struct FontStyle {
    qreal size = 0; // points; 0 = the report's size
    bool bold = false;
    bool italic = false;
};

// Conditions on a printed line: hidden where `hide` holds, coloured where `colorIf` holds (always,
// when it is empty and a colour is given), bold where `boldIf` holds.
struct Conditions {
    Expr hide, colorIf, boldIf;
    QRgb color = 0xFF000000;
    bool hasColor = false;
    bool any() const { return !hide.isEmpty() || !colorIf.isEmpty() || !boldIf.isEmpty() || hasColor; }
};

// One line of a band (report header, page header, group header/footer, report footer, page footer).
struct BandLine {
    enum Kind { Text, Rule, Blank, Picture, Subreport, CrossTab };
    Kind kind = Text;
    QString crossTab; // CrossTab: the name of the block it prints
    // Subreport: the template (beside this one, or beside the program) and the formulas whose values
    // fill its parameter fields in order (usually fields of the current row).
    QString subreport;
    QVector<Expr> subreportArgs;
    // Picture: its source (":/..." a resource of the program, else a file beside the template or
    // the program; {placeholders} allowed), the box it is scaled into (mm) and where the box sits.
    QString picture;
    qreal pictureWidthMm = 0, pictureHeightMm = 0;
    Align pictureAlign = Align::Left;
    QString left, center, right; // texts with {placeholders}
    bool totals = false; // the scope's totals are printed in their columns on this line
    bool wrap = false; // texts longer than their room continue on further lines
    FontStyle font;
    Conditions cond;
};

struct ParameterDef {
    QString name;
    ValueType type = ValueType::Text;
};

struct TableDef {
    QString name;
    QString location; // "DATABASE.owner.object", "DATABASE..object" or "object"
    QString query; // SQL; {?Param} binds a parameter field, {Table} names a table's location
    bool procedure = false; // filled by calling its location as a stored procedure
    QStringList procedureArgs; // parameter field names, in order
};

struct FormulaDef {
    QString name;
    QString value;
};

struct ColumnDef {
    QString heading;
    QString source; // field of the detail table
    ValueType type = ValueType::Text;
    QString format; // number pattern ("#,##0.00") or date pattern ("MM/dd/yyyy"); empty = the type's
    Align align = Align::Left;
    qreal widthMm = 0; // 0 = an equal share of what the other columns leave
    bool wrap = false; // a longer text continues on further lines (the row grows)
    Expr expr; // a computed column: its formula (source is then unused)
};

// A computed field: a formula over the row's fields, usable wherever a field is.
struct ComputeDef {
    QString name;
    Expr expr;
    ValueType type = ValueType::Text;
    bool typed = false; // the type was given (else the formula's result shows as it comes)
};

struct GroupDef {
    enum Order { Auto, Text, Number, Date, Month };
    QString name;
    QString by; // field of the detail table (or a computed field)
    QVector<BandLine> header, footer;
    Order order = Auto; // how group values compare (Auto: numbers as numbers, else text)
    bool descending = false;
    bool newPage = false; // each group after the first starts a page
    bool keepTogether = false; // a group that fits on a page is not split over two
    bool repeatHeader = false; // the header is printed again on each page the group continues on
};

struct TotalDef {
    enum Func { Sum, Count, Distinct, Avg, Min, Max };
    QString column; // heading-independent column name: the column's source field
    Func func = Sum;
};

struct Template;

// A cross-tab block: one line per distinct value of `rows`, one column per distinct value of
// `columns`, each cell the aggregate of `value` over the rows with both; totals per line and column.
struct CrossTabDef {
    QString name;
    QString table; // empty: the report's detail table
    QString rows, columns, value;
    QString func = QStringLiteral("sum"); // sum, count or distinct
    ValueType type = ValueType::Number; // of the cells: number or money
    QString format; // of the cells ("" = the type's: #,##0.00 or #,##0)
    GroupDef::Order rowOrder = GroupDef::Auto, columnOrder = GroupDef::Auto;
    QString rowTitle, totalTitle = QStringLiteral("Total");
    qreal rowWidthMm = 0; // 0: a quarter of the width
};

// A further section of rows after the report's detail: its own table, columns, groups and totals;
// its header and footer lines are the body's report header and footer.
struct SectionDef {
    QString name;
    QString table;
    std::shared_ptr<Template> body;
};

struct Template {
    QString name; // base name of the file
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    qreal fontSize = 9;
    QSizeF paperMm; // portrait width x height of a Custom paper
    QMarginsF marginsMm{12, 12, 12, 12}; // left, top, right, bottom
    bool headings = true;

    QVector<ParameterDef> parameters;
    QVector<TableDef> tables;
    QString detailTable; // empty = the first table
    QVector<FormulaDef> formulas;
    QVector<ComputeDef> computes;
    Conditions detailStyle; // conditions on the detail lines
    QVector<SectionDef> sections;
    QVector<CrossTabDef> crossTabs;

    QVector<BandLine> reportHeader, pageHeader, reportFooter, pageFooter;
    QVector<ColumnDef> columns;
    QVector<GroupDef> groups;
    QVector<TotalDef> totals;

    int columnIndex(const QString& name) const; // by source field or heading, any case; -1 when none
};

// Reads a template text; errors name the file and line. `origin` is used in messages only.
Template parseTemplate(const QString& text, const QString& origin);

// True for a name that may stand in SQL as a database, owner or object name.
bool isPlainName(const QString& s);
// Checks a table location ("DB.owner.object", "DB..object", "object"); throws ReportError.
void checkLocation(const QString& location, const QString& what);

} // namespace qrep
