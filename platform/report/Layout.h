#pragma once
#include "platform/db/RecordSet.h"
#include "platform/report/Document.h"
#include "platform/report/Template.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

// The one layout engine: a template and its data become a Document.
namespace qrep {

// A subreport ready to lay out: its template and the rows of its detail table.
struct SubreportData {
    std::shared_ptr<const Template> tp;
    std::shared_ptr<const qdb::RecordSet> rows;
    QString detailName;
    std::function<QVariant(const QString& table, const QString& field, bool* ok)> tableField;
    QHash<QString, QString> parameters; // its parameter fields, as in LayoutInput
    QHash<QString, QVariant> parameterValues;
    QHash<QString, ValueType> parameterTypes;
};

struct LayoutInput {
    const Template* tp = nullptr;
    const qdb::RecordSet* detail = nullptr; // rows of the detail table
    QString detailName;
    // The value of a field of another table's first row ("Table.Field"); ok = false when unknown.
    std::function<QVariant(const QString& table, const QString& field, bool* ok)> tableField;
    QHash<QString, QString> parameters; // upper-case name -> text as shown
    QHash<QString, QVariant> parameterValues; // upper-case name -> value as held (formulas read it)
    QHash<QString, ValueType> parameterTypes;
    QHash<QString, QString> formulas; // upper-case name -> value
    QString title, comments;
    QDateTime printed;
    // The rows of any table of the report (nullptr when there is no such table).
    std::function<const qdb::RecordSet*(const QString& table)> tableRows;
    // The rows of each further section (in template order) and its table's name.
    std::vector<const qdb::RecordSet*> sectionRows;
    QStringList sectionTables;
    // A subreport's template run with parameter values; throws ReportError when it cannot be.
    std::function<SubreportData(const QString& file, const QVariantList& parameters)> subreport;
    // Called with each page as soon as it is laid out whole (headers and footers in place; a text
    // that needs the number of pages still holds pagesMark() for it). Returning false stops the
    // layout: layoutReport then throws LayoutCancelled.
    std::function<bool(const Page& page, const std::vector<DocFont>& fonts)> pageDone;
    // The picture a band names (null when there is none to be had).
    std::function<QImage(const QString& source)> picture;
};

struct LayoutCancelled {};

// What stands for the number of pages in a page handed out before the number is known.
QChar pagesMark();

// Lays the report out on pages. Throws ReportError when a text names a field the data lacks.
Document layoutReport(const LayoutInput& in);

// The page size in points.
QSizeF pageSizePoints(Paper paper, Orientation o);
// The page size in points of a template (its Custom size included).
QSizeF pageSizePoints(const Template& tp);

} // namespace qrep
