#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace qrep {
class Report;
}

// The report calls every window makes: open a template from Reports/ into gobjReport, log its tables
// on, fill its parameter fields by position, show it in a new viewer window (or print it at once),
// and the offer to export it as a spreadsheet into the user's documents folder.
//
// A typical caller:
//     qui::showModal(qui::instance<frmDateEntry>());
//     if (gstrDateFrom == "CANCEL") return;
//     modMain::OpenReport(modMain::ReportPath("X.rpt"), "CLINICAL_AREA", {gstrDateFrom, gstrDateTo, gstrCompany});
//     modMain::ShowReport(false, "X Report", false);
//
// OpenReport, OpenReportRelocated, RelocateReportTable and ShowReport trap nothing and show nothing:
// a missing or unreadable template, an unknown database, a value a parameter field rejects, a
// location without "." when relocating, or a failed print throws (qrep::ReportError, qdb::DbError)
// to the caller, whose action guard tells the user.
namespace modMain {

// The program's folder (where Reports/ is installed beside the program).
QString AppPath();
// Makes AppPath() answer `folder` instead (tests); empty goes back to the program's folder.
void SetAppPath(const QString& folder);
// AppPath() + "/Reports/" + fileName.
QString ReportPath(const QString& fileName);

// Opens the template at `path` (folders and name matched without regard to case) into gobjReport:
// title = gstrCompany, comments = gstrAddress, every table logged on to `database` through the login
// connection (its location kept as the template has it), then element k of `params` to parameter
// field k: extra elements are ignored, fields beyond the list keep no value, an empty list touches
// no field. When the open itself fails gobjReport keeps the previous report; after a later failure
// it holds the newly opened one.
void OpenReport(const QString& path, const QString& database, const QVariantList& params);

// As OpenReport, but every table is first pointed at `database` ("X.dbo.tbT" -> "<database>.dbo.tbT").
void OpenReportRelocated(const QString& path, const QString& database, const QVariantList& params);

// Points one table of an open report at `database` and logs it on there.
void RelocateReportTable(qrep::Report& report, int table, const QString& database);
void RelocateReportTable(qrep::Report& report, const QString& table, const QString& database);

// Shows gobjReport in a new modal frmReportViewer titled `caption` (zoomed to the page width, the
// group tree as asked) and returns once the window has closed; gobjReport is then empty.
// directPrint: prints gobjReport at once on the default printer with no dialog, empties gobjReport
// and shows no window (where no printer is installed a PDF is written and the user told where).
// Returns true when the report was printed (sent to a printer, or its PDF written where no printer
// is installed); false when the viewer was closed without printing. Callers may ignore it.
bool ShowReport(bool showGroupTree, const QString& caption, bool directPrint);

// True when `path` names an existing file (folders and name matched without regard to case, as
// OpenReport finds templates).
bool FileExists(const QString& path);

// "The file <path> does not exists. Please inform Technical Support."
QString MissingFileText(const QString& path);
// The title of that message: the application title, a blank, "<major>.<minor>".
QString MissingFileTitle();
// Shows the missing-file message (stop icon, OK).
void ReportMissingFile(const QString& path);

// The folder exports are written to: the user's documents folder.
QString ExportFolder();
// "<ExportFolder>/<base name of reportPath>.<yyyy.MM.dd.hh.mm.ss>.xls"
QString ExportFileName(const QString& reportPath, const QDateTime& when);

// The export offer, for the report gobjReport holds (opened from reportPath): the file name is made
// first (from `when`, or the current time when not given), then "Do you wish to export the report?"
// (Yes/No, titled "Export Report to Disk"). Yes writes the Excel workbook and then says
// "Report was successfully exported to <file>"; a failed export says why instead and loses nothing
// else. Returns true when the file was written. The caller goes on to show the report either way.
bool OfferExport(const QString& reportPath, const QDateTime& when = QDateTime());

} // namespace modMain
