#include "core/modMainReports.h"

#include "core/modGlobals.h"
#include "platform/db/DateText.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Reason.h"
#include "platform/ui/Windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <memory>

using namespace modGlobals;

namespace modMain {

namespace {

QString& appPathOverride()
{
    static QString folder;
    return folder;
}

// Element k of the list to parameter field k.
void fillByPosition(qrep::Report& report, const QVariantList& params)
{
    if (params.isEmpty())
        return; // an empty list touches no field
    report.fillParameters(params);
}

// Steps shared by both openers: a new report from the template, its title and comments, its tables
// (relocated first when asked) logged on, its parameters filled.
void openInto(const QString& path, const QString& database, const QVariantList& params, bool relocate)
{
    auto report = std::make_unique<qrep::Report>();
    report->load(path); // a failure leaves gobjReport as it was
    gobjReport.reset(report.release());
    qrep::Report& r = *gobjReport;

    r.setTitle(gstrCompany);
    r.setComments(gstrAddress);
    for (int i = 0; i < r.tableCount(); ++i) {
        if (relocate)
            r.relocate(i, database);
        // The login connection is asked again for every table (an unlock may have changed it).
        r.logOn(i, database, &modGlobals::connection());
    }
    fillByPosition(r, params);
}

} // namespace

QString AppPath()
{
    if (!appPathOverride().isEmpty())
        return appPathOverride();
    return QCoreApplication::applicationDirPath();
}

void SetAppPath(const QString& folder) { appPathOverride() = folder; }

QString ReportPath(const QString& fileName) { return QDir(AppPath()).filePath(QStringLiteral("Reports/") + fileName); }

void OpenReport(const QString& path, const QString& database, const QVariantList& params)
{
    openInto(path, database, params, false);
}

void OpenReportRelocated(const QString& path, const QString& database, const QVariantList& params)
{
    openInto(path, database, params, true);
}

void RelocateReportTable(qrep::Report& report, int table, const QString& database)
{
    report.relocate(table, database);
    report.logOn(table, database, &modGlobals::connection());
}

void RelocateReportTable(qrep::Report& report, const QString& table, const QString& database)
{
    const int i = report.tableIndex(table);
    if (i < 0)
        throw qrep::ReportError(QStringLiteral("Report %1 has no table \"%2\".").arg(report.name(), table));
    RelocateReportTable(report, i, database);
}

bool ShowReport(bool showGroupTree, const QString& caption, bool directPrint)
{
    qrep::Report& report = *gobjReport; // no open report: the guard names gobjReport

    if (directPrint) {
        const qrep::PrintOutcome out = qrep::printReport(report, nullptr);
        gobjReport.reset();
        return out.printed || !out.pdfPath.isEmpty();
    }

    // gobjReport owns the report for as long as the window shows it; the window lets go of it when
    // it unloads, and gobjReport is emptied then (unless something opened another report meanwhile).
    // What the window printed is read as it unloads, or after the showing when it is still there.
    qrep::Report* shown = &report;
    auto* viewer = qui::fresh<frmReportViewer>();
    auto printed = std::make_shared<bool>(false);
    viewer->setReport(std::shared_ptr<qrep::Report>(shown, [](qrep::Report*) {}));
    QObject::connect(viewer, &frmReportViewer::unloaded, viewer, [viewer, shown, printed] {
        *printed = viewer->printed();
        viewer->setReport(nullptr);
        if (gobjReport.get() == shown)
            gobjReport.reset();
    });
    viewer->setShowGroupTree(showGroupTree);
    viewer->setWindowTitle(caption);
    viewer->setDirectPrint(false);
    viewer->CRViewer1->setZoomLevel(qrep::ReportView::PageWidth);
    const QPointer<frmReportViewer> alive(viewer);
    qui::showModal(viewer);
    return alive ? alive->printed() : *printed;
}

bool FileExists(const QString& path) { return qrep::fileExists(path); }

QString MissingFileText(const QString& path)
{
    return QStringLiteral("The file ") + path + QStringLiteral(" does not exists. Please inform Technical Support.");
}

QString MissingFileTitle()
{
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty())
        title = QStringLiteral("Quellora");
    const QStringList parts = QCoreApplication::applicationVersion().split('.');
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    if (QCoreApplication::applicationVersion().isEmpty())
        return title + QStringLiteral(" 1.0");
    return title + ' ' + QString::number(major) + '.' + QString::number(minor);
}

void ReportMissingFile(const QString& path)
{
    qui::msgBox(MissingFileText(path), qui::vbOKOnly | qui::vbCritical, MissingFileTitle());
}

QString ExportFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString ExportFileName(const QString& reportPath, const QDateTime& when)
{
    const QString base = QFileInfo(QString(reportPath).replace('\\', '/')).completeBaseName();
    return QDir(ExportFolder()).filePath(base + '.' + qdt::fileStamp(when) + QStringLiteral(".xls"));
}

bool OfferExport(const QString& reportPath, const QDateTime& when)
{
    // The name is made before the question, from the moment the offer starts.
    const QString file = ExportFileName(reportPath, when.isValid() ? when : QDateTime::currentDateTime());
    if (qui::msgBox(QStringLiteral("Do you wish to export the report?"), qui::vbYesNo, QStringLiteral("Export Report to Disk")) !=
        qui::vbYes)
        return false;
    try {
        qrep::Report& report = *gobjReport;
        const QString folder = QFileInfo(file).absolutePath();
        if (!QDir().mkpath(folder))
            throw qrep::ReportError(QStringLiteral("the folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder)));
        report.exportTo(file, qrep::ExportFormat::Excel);
    } catch (const std::exception& e) {
        // The report still opens afterwards; the user learns the file was not written, and why.
        const QString why = qui::reasonText(e);
        qui::msgBox(QStringLiteral("The report could not be exported to ") + QDir::toNativeSeparators(file) + ".\n" + why,
                    qui::vbOKOnly | qui::vbCritical, QStringLiteral("Export Report to Disk"));
        return false;
    }
    qui::msgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(file),
                qui::vbOKOnly | qui::vbInformation, QStringLiteral("Information"));
    return true;
}

} // namespace modMain
