#pragma once
#include "platform/report/Document.h"

#include <QByteArray>
#include <QString>

// Excel 97-2003 workbooks (BIFF8 records in an OLE2 compound file), written by our own code.
namespace qrep {

// The most rows and columns a BIFF8 worksheet holds.
constexpr int kXlsMaxRows = 65536;
constexpr int kXlsMaxColumns = 256;
// The longest text a cell of ours holds (as a database text field of the server holds at most).
constexpr int kXlsMaxText = 8000;

// The BIFF8 "Workbook" stream of a workbook holding the sheet's cells: numbers as NUMBER records with
// their number format, texts through the shared string table (LABELSST). Rows beyond what one
// worksheet holds continue on further worksheets ("Name (2)", ...), each starting with the sheet's
// heading rows again. More columns than a worksheet holds throws ReportError.
QByteArray xlsWorkbookStream(const Sheet& sheet, const QString& sheetName);

// An OLE2 compound file (version 3, 512-byte sectors) holding one stream named `streamName`
// under its root. The stream is padded to 4096 bytes so that it never lives in the mini stream.
QByteArray compoundFile(const QByteArray& stream, const QString& streamName);

// Writes the workbook to `path` (replacing it only once it has been written whole).
// Failures throw ReportError saying why.
void writeXls(const Sheet& sheet, const QString& sheetName, const QString& path);

// Writes bytes to a file as a whole; failures throw ReportError naming the file.
void writeWholeFile(const QString& path, const QByteArray& bytes);

} // namespace qrep
