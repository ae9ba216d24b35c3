/*
 * Turns a laid-out Document into output: a PDF file that replaces its target only once written
 * whole, or pages sent to a system printer, either the default one directly or after a print
 * dialog. Both paths build a zero-margin page layout from the document's size and orientation and
 * paint every page through Document::paint. When the workstation has no printer, the print
 * functions write an owner-only PDF into the documents folder under a time-stamped name that never
 * reuses an existing file, and printReport then tells the user where it went. The dialog can be
 * swapped through a process-wide hook held in a function-local static.
 */
#include "platform/report/Printing.h"

#include "platform/db/DateText.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>

namespace qrep {

static QPageLayout layoutOf(const Document& doc)
{
    // QPageSize takes portrait sides and the orientation goes to QPageLayout separately, so a
    // landscape size is swapped back first: a landscape 842 x 595 pt page becomes 595 x 842.
    const QSizeF portrait = doc.landscape ? doc.pageSize.transposed() : doc.pageSize;
    // A standard size where the page is one (to the point); any other paper exactly as laid out.
    QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    // FuzzyMatch may snap the size to a nearby standard paper; when that moved either side by more
    // than one point, the size is rebuilt with ExactMatch so custom paper keeps its own
    // dimensions.
    const QSizeF got = size.size(QPageSize::Point);
    if (std::abs(got.width() - portrait.width()) > 1 || std::abs(got.height() - portrait.height()) > 1)
        size = QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch);
    // Zero margins keep painter coordinates starting at the paper's corner, as setFullPage(true)
    // does for the printers below.
    return QPageLayout(size, doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void writePdf(const Document& doc, const QString& path, bool ownerOnly)
{
    // A blank or whitespace-only path is refused before any file is touched.
    if (path.trimmed().isEmpty())
        throw ReportError(QStringLiteral("No file name was given for the PDF."));
    // QSaveFile writes to a temporary file and renames it onto path only in commit(); any throw
    // before commit leaves an existing file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
    // Set on the file being written, before it takes the final name: never readable by others.
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ReportError(QStringLiteral("The file %1 cannot be made private: %2").arg(path, file.errorString()));
    {
        // The inner scope destroys the painter and the PDF writer before commit(), so the whole
        // PDF is on the device when it is renamed into place.
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        pdf.setTitle(doc.name);
        pdf.setCreator(QStringLiteral("Quellora"));
        pdf.setPageLayout(layoutOf(doc));
        QPainter p;
        if (!p.begin(&pdf))
            throw ReportError(QStringLiteral("The PDF %1 cannot be started.").arg(path));
        // The first page exists once begin() succeeds, so newPage() is asked for only before the
        // second and later pages; with zero pages nothing is painted.
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0 && !pdf.newPage())
                throw ReportError(QStringLiteral("The PDF %1 cannot take another page.").arg(path));
            doc.paint(p, i);
        }
        if (!p.end())
            throw ReportError(QStringLiteral("The PDF %1 could not be finished.").arg(path));
    }
    // A failed commit discards the temporary file and leaves path unchanged.
    if (!file.commit())
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
}

QString fallbackPdfPath(const QString& reportName, const QDateTime& when)
{
    // ".rpt" is appended so that stampedFileName's base-name step strips only that suffix: a
    // report named "Ward.List" keeps both parts of its name.
    const QString first = stampedFileName(documentsFolder(), reportName + QStringLiteral(".rpt"), when, QStringLiteral("pdf"));
    QString path = first;
    // chopped(4) drops ".pdf" and a counter is added until the name is free: "X.stamp.pdf" is
    // taken, so "X.stamp-2.pdf", then "X.stamp-3.pdf" are tried.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = first.chopped(4) + QStringLiteral("-%1.pdf").arg(n);
    return path;
}

QString savedInsteadText(const QString& pdfPath)
{
    return QStringLiteral("No printer is installed on this workstation. The report was saved as %1").arg(pdfPath);
}

// With pageCount 5, from 2, to 0 and copies 2, the range becomes 2..5 and the result is
// 1,2,3,4,1,2,3,4. A range lying beyond the last page, or from above to, yields an empty list;
// copies of 0 or less count as 1.
std::vector<int> pagesToPrint(int pageCount, int from, int to, int copies)
{
    std::vector<int> out;
    if (pageCount <= 0)
        return out;
    int first = 1, last = pageCount;
    // Either bound alone narrows the range; the other stays open at its end.
    if (from > 0 || to > 0) {
        first = std::max(1, from > 0 ? from : 1);
        last = std::min(pageCount, to > 0 ? to : pageCount);
    }
    for (int c = 0; c < std::max(1, copies); ++c)
        for (int p = first; p <= last; ++p)
            out.push_back(p - 1);
    return out;
}

static PrintDialog& printDialogHook()
{
    // Starts empty, so the real QPrintDialog is used until setPrintDialog stores a callable.
    static PrintDialog hook;
    return hook;
}

// Passing an empty function (or nullptr) brings the real dialog back.
void setPrintDialog(PrintDialog dialog) { printDialogHook() = std::move(dialog); }

// Sends the chosen pages to a printer made ready (layout, range, copies).
static void printOn(QPrinter& printer, const Document& doc, const QString& name, int from, int to, int copies)
{
    QPainter p;
    if (!p.begin(&printer))
        throw ReportError(QStringLiteral("The printer %1 cannot be used.").arg(name));
    // begin() already opened the first page; each later page needs newPage(), so pages go out one
    // after another even across copies.
    bool first = true;
    for (int page : pagesToPrint(doc.pageCount(), from, to, copies)) {
        if (!first && !printer.newPage())
            throw ReportError(QStringLiteral("The printer %1 refused a page.").arg(name));
        first = false;
        doc.paint(p, page);
    }
    // The result of end() is not tested; the printer state read next is what decides failure.
    p.end();
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw ReportError(QStringLiteral("Printing on %1 failed.").arg(name));
}

PrintOutcome printDocumentWithDialog(const Document& doc, QWidget* parent)
{
    PrintOutcome out;
    // With no printer installed, the PDF is written instead and made owner-only; the outcome
    // carries pdfPath with printed left false.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        out.pdfPath = fallbackPdfPath(doc.name, QDateTime::currentDateTime());
        writePdf(doc, out.pdfPath, true);
        return out;
    }
    // The default printer is used when one is set; otherwise the first installed printer.
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                             : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    // Full-page mode puts the painter's origin at the paper's corner rather than at the printable
    // area, matching the zero margins of layoutOf.
    printer.setFullPage(true);
    printer.setDocName(doc.name);
    printer.setPageLayout(layoutOf(doc));
    // The range is at least 1..1, so a document with no pages still gives the dialog a valid
    // range.
    printer.setFromTo(1, std::max(1, doc.pageCount()));
    // A stored hook replaces the dialog entirely; it must leave its choices in printer and return
    // whether to print.
    const bool chosen = printDialogHook() ? printDialogHook()(printer, parent) : [&] {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, std::max(1, doc.pageCount()));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen) {
        out.cancelled = true;
        return out;
    }
    // Without an explicit page range, 0 and 0 are passed, which pagesToPrint reads as all pages.
    const bool range = printer.printRange() == QPrinter::PageRange;
    // Copies the printer does not make itself are sent as many times.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    printOn(printer, doc, printer.printerName(), range ? printer.fromPage() : 0, range ? printer.toPage() : 0, copies);
    out.printed = true;
    out.printer = printer.printerName();
    return out;
}

PrintOutcome printDocument(const Document& doc)
{
    PrintOutcome out;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty()) {
        out.pdfPath = fallbackPdfPath(doc.name, QDateTime::currentDateTime());
        writePdf(doc, out.pdfPath, true);
        return out;
    }
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        info = printers.first();
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(doc.name);
    printer.setPageLayout(layoutOf(doc));
    // Without a dialog every page is printed once.
    printOn(printer, doc, info.printerName(), 0, 0, 1);
    out.printed = true;
    out.printer = info.printerName();
    return out;
}

PrintOutcome printReport(Report& report, QWidget* parent, bool withDialog)
{
    // Printing errors propagate as ReportError; only the fallback PDF case produces a message
    // here.
    const PrintOutcome out = withDialog ? printDocumentWithDialog(report.document(), parent) : printDocument(report.document());
    if (!out.pdfPath.isEmpty())
        qui::msgBox(parent, savedInsteadText(out.pdfPath), qui::vbInformation);
    return out;
}

} // namespace qrep
