#pragma once
#include "platform/report/Document.h"

#include <QDateTime>
#include <QString>

class QWidget;

// Printing and PDF output of a laid-out report, through the same painting as the viewer.
namespace qrep {

class Report;

// Writes every page to a PDF file (replaced only once written whole). Failures throw ReportError.
void writePdf(const Document& doc, const QString& path);

struct PrintOutcome {
    bool printed = false;  // sent to a printer
    QString printer;       // its name
    QString pdfPath;       // where no printer is installed: the PDF written instead
};

// Prints every page on the workstation's default printer, with no dialog. Where no printer is
// installed, the pages are written as a PDF into the user's documents folder instead (named after the
// report and the time). Failures throw ReportError.
PrintOutcome printDocument(const Document& doc);

// Prints the report as printDocument does; when a PDF was written instead, tells the user where
// (a message over `parent`).
PrintOutcome printReport(Report& report, QWidget* parent = nullptr);

// The PDF written in place of a print: "<documents>/<name>.<yyyy.MM.dd.hh.mm.ss>.pdf", never an
// existing file's name.
QString fallbackPdfPath(const QString& reportName, const QDateTime& when);

// The text that tells where the print went when no printer is installed.
QString savedInsteadText(const QString& pdfPath);

} // namespace qrep
