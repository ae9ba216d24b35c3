#pragma once
#include "platform/report/Document.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class QPrinter;
class QWidget;

// Printing and PDF output of a laid-out report, through the same painting as the viewer.
namespace qrep {

class Report;

// Writes every page to a PDF file (replaced only once written whole). With ownerOnly the file is
// readable and writable by its owner only (0600) whatever the umask, as a print that goes to a file
// is: it holds patients' data. Failures throw ReportError.
void writePdf(const Document& doc, const QString& path, bool ownerOnly = false);

struct PrintOutcome {
    bool printed = false; // sent to a printer
    bool cancelled = false; // the person closed the printer dialog without printing
    QString printer; // its name
    QString pdfPath; // where no printer is installed: the PDF written instead
};

// Prints every page on the workstation's default printer, with no dialog. Where no printer is
// installed, the pages are written as a PDF into the user's documents folder instead (named after the
// report and the time; the file is its owner's only, the folder keeps its mode). Failures throw
// ReportError.
PrintOutcome printDocument(const Document& doc);

// Prints through the printer dialog (printer, copies, page range) over `parent`; where no printer is
// installed, writes the PDF into the documents folder instead, as printDocument does.
PrintOutcome printDocumentWithDialog(const Document& doc, QWidget* parent);

// The printer dialog: true when the person chose to print (the printer holds the choices). Tests
// put their own in place; nullptr restores the real dialog.
using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
void setPrintDialog(PrintDialog dialog);

// The pages (from 0) a print sends, in order: pages `from` to `to` (counted from 1; 0 = all), each
// set of pages `copies` times (collated).
std::vector<int> pagesToPrint(int pageCount, int from, int to, int copies);

// Prints the report as printDocument does (or through the dialog); when a PDF was written instead,
// tells the user where (a message over `parent`).
PrintOutcome printReport(Report& report, QWidget* parent = nullptr, bool withDialog = false);

// The PDF written in place of a print: "<documents>/<name>.<yyyy.MM.dd.hh.mm.ss>.pdf", never an
// existing file's name.
QString fallbackPdfPath(const QString& reportName, const QDateTime& when);

// The text that tells where the print went when no printer is installed.
QString savedInsteadText(const QString& pdfPath);

} // namespace qrep
