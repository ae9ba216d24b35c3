#pragma once
#include "platform/db/RecordSet.h"
#include "platform/report/Document.h"
#include "platform/report/Template.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <functional>

// The one layout engine: a template and its data become a Document.
namespace qrep {

struct LayoutInput {
    const Template* tp = nullptr;
    const qdb::RecordSet* detail = nullptr;  // rows of the detail table
    QString detailName;
    // The value of a field of another table's first row ("Table.Field"); ok = false when unknown.
    std::function<QVariant(const QString& table, const QString& field, bool* ok)> tableField;
    QHash<QString, QString> parameters;  // upper-case name -> text as shown
    QHash<QString, QVariant> parameterValues;  // upper-case name -> value as held (formulas read it)
    QHash<QString, ValueType> parameterTypes;
    QHash<QString, QString> formulas;    // upper-case name -> value
    QString title, comments;
    QDateTime printed;
    // The picture a band names (null when there is none to be had).
    std::function<QImage(const QString& source)> picture;
};

// Lays the report out on pages. Throws ReportError when a text names a field the data lacks.
Document layoutReport(const LayoutInput& in);

// The page size in points.
QSizeF pageSizePoints(Paper paper, Orientation o);
// The page size in points of a template (its Custom size included).
QSizeF pageSizePoints(const Template& tp);

} // namespace qrep
