// The report calls of the program: opening a template into gobjReport (log-on, parameters by
// position, relocation), showing it, the export offer, and the three period dialogs.
#include "core/frmDailyReport.h"
#include "core/frmDateEntry.h"
#include "core/frmExport.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace modGlobals;

using qrep::Report;
using qrep::ReportError;

namespace {

// Items read through a location naming another database (X), notes through an unqualified one.
const char* const kPlain = R"rpt(
report paper=A4
parameter First
parameter Second
parameter Third
table Items location=X.dbo.tbRptItem
query Items
    SELECT Code, Name, Amount FROM {Items} ORDER BY Code
end
table Notes location=tbRptNote
query Notes
    SELECT Note FROM {Notes}
end
pageheader center="{#title}" bold
pageheader center="{#comments}"
pageheader left="{?First} / {?Second} / {?Third}"
column Code width=30
column Name
column Amount type=money align=right width=30
total Amount sum
reportfooter left="Total" totals
pagefooter left="{Notes.Note}" right="Page {#page} of {#pages}"
)rpt";

// The same report with every location qualified, so that it can be relocated.
const char* const kMoved = R"rpt(
report paper=A4
parameter First
parameter Second
parameter Third
table Items location=X.dbo.tbRptItem
query Items
    SELECT Kind, Code, Name, Amount FROM {Items} ORDER BY Kind, Code
end
table Notes location=PATIENT_DATA..tbRptNote
query Notes
    SELECT Note FROM {Notes}
end
pageheader center="{#title}" bold
pageheader center="{#comments}"
pageheader left="{?First} / {?Second} / {?Third}"
column Code width=30
column Name
column Amount type=money align=right width=30
group Kind
groupheader Kind left="Kind {Kind}" bold
total Amount sum
reportfooter left="Total" totals
pagefooter left="{Notes.Note}" right="Page {#page} of {#pages}"
)rpt";

// The monthly report the period dialog frmExport opens.
const char* const kMonthly = R"rpt(
report paper=A4
parameter DayAfter
parameter Company
parameter EndDate
table Items location=CLINICAL_AREA.dbo.tbRptItem
query Items
    SELECT Kind, Code, Name, Amount FROM {Items} ORDER BY Kind, Code
end
pageheader center="{?Company}" bold
pageheader center="PULMO MONTHLY REPORT up to {?EndDate} (next day {?DayAfter})"
column Code width=30
column Name
column Amount type=money align=right width=30
group Kind
groupheader Kind left="Kind {Kind}" bold
total Amount sum
reportfooter left="Total" totals
)rpt";

// Creates the parent folders first, because the Reports folder under the program folder does not
// exist before initTestCase writes into it. A failed QVERIFY here returns only from this helper,
// so the caller goes on, but the test is still marked failed.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Truncate makes a rerun in the same folder replace an earlier template instead of leaving old
    // text after the new end.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// On the box of a check box (its middle may lie beyond its text).
QPoint tickPoint(QWidget* box) { return QPoint(6, box->height() / 2); }

// The window painted its contents: its picture holds more than a colour or two.
bool painted(QWidget* w)
{
    // grab renders the widget as it stands now, so the check sees what would be on screen after
    // the script's changes.
    const QImage picture = w->grab().toImage();
    // A widget with no area grabs as a null image, which counts as not painted.
    if (picture.isNull())
        return false;
    // Samples every second pixel in both directions and stops as soon as a third colour turns up.
    // For example, a blank window with only a background and a border gives two colours and
    // returns false; the first text or control adds a third and returns true.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height() && colours.size() <= 2; y += 2)
        for (int x = 0; x < picture.width() && colours.size() <= 2; x += 2)
            colours.insert(picture.pixel(x, y));
    return colours.size() > 2;
}

} // namespace

// QtTest runs the private slots as test functions. initTestCase runs once, and init and cleanup
// run around every test function and every data row, so each row gets a fresh database and empty
// scripts.
class TstReportCalls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openFillsParametersByPosition_data();
    void openFillsParametersByPosition();
    void openLogsEveryTableOnWithoutMovingIt();
    void relocatedOpenAndOneTable();
    void failuresRaiseToTheCaller();
    void templatePathsIgnoreCase();
    void showReportInAViewer();
    void showReportDirectPrint();
    void showReportTellsWhetherPrinted_data();
    void showReportTellsWhetherPrinted();
    void exportOffer_data();
    void exportOffer();
    void exportOfferFailureSaysWhy();
    void missingFileMessage();

    void dateEntry_data();
    void dateEntry();
    void dailyReportList();
    void dailyReport_data();
    void dailyReport();
    void exportDialog_data();
    void exportDialog();
    void exportPeriod_data();
    void exportPeriod();
    void periodDialogsFocusTheirFirstDate_data();
    void periodDialogsFocusTheirFirstDate();

private:
    // Built in init and dropped in cleanup, so each test sees only the rows init inserts plus
    // whatever that test adds.
    std::unique_ptr<TestDb> m_t;
    QTemporaryDir m_dir; // the program's folder and the home folder of the tests
    // Both paths go through ReportPath, as the program does, so they follow whatever AppPath
    // initTestCase set.
    QString plainPath() const { return modMain::ReportPath("Plain.rpt"); }
    QString movedPath() const { return modMain::ReportPath("Moved.rpt"); }
};

// Order matters here: SetAppPath must come before any ReportPath call. The monthly template is
// written with an upper-case extension, so opening it as PulmoMonthly.rpt later depends on
// case-insensitive lookup.
void TstReportCalls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Turned on once for the whole run. The tests then answer message boxes with push and
    // pushClose, drive modal windows with once, and read back what was shown.
    qui::MsgScript::enable();
    qui::ModalScript::enable();
    modMain::SetAppPath(m_dir.filePath("program"));
    writeFile(m_dir.filePath("program/Reports/Plain.rpt"), kPlain);
    writeFile(m_dir.filePath("program/Reports/Moved.rpt"), kMoved);
    writeFile(m_dir.filePath("program/Reports/PulmoMonthly.RPT"), kMonthly);
    // Exports and print files go to this home's documents folder.
    qputenv("HOME", m_dir.filePath("home").toUtf8());
    // QStandardPaths reads the user-dirs settings under the config home on XDG platforms, so
    // pointing it inside the temporary home keeps the real user's documents folder out of the
    // exports.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("home/.config").toUtf8());
    // The home folder must exist before anything asks for the documents folder beneath it.
    QDir().mkpath(m_dir.filePath("home"));
}

// The three items add up to 1850 + 5200 + 98.5 = 7148.5, which the relocated report prints as its
// total "7,148.50". The one note is the text the page footer shows.
void TstReportCalls::init()
{
    m_t = std::make_unique<TestDb>();
    // The tables live in CLINICAL_AREA, the database every open below logs on to. Templates that
    // name X or PATIENT_DATA can read these rows only after relocation.
    m_t->db().execScript(R"(
CREATE TABLE CLINICAL_AREA..tbRptItem(Kind TEXT, Code TEXT, Name TEXT, Amount REAL);
CREATE TABLE CLINICAL_AREA..tbRptNote(Note TEXT);
INSERT INTO CLINICAL_AREA..tbRptItem VALUES('EXAM', 'ABG', 'ARTERIAL BLOOD GAS', 1850);
INSERT INTO CLINICAL_AREA..tbRptItem VALUES('EXAM', 'PFT', 'PULMONARY FUNCTION TEST', 5200);
INSERT INTO CLINICAL_AREA..tbRptItem VALUES('SUPPLY', '200201', 'NEBULIZER KIT ADULT', 98.5);
INSERT INTO CLINICAL_AREA..tbRptNote VALUES('Checked by the ward');
)");
    // OpenReport puts these two globals into the report's title and comments. Both hold an
    // apostrophe, so quoting in the filled text is exercised too.
    gstrCompany = "ST. LUKE'S GENERAL HOSPITAL";
    gstrAddress = "12 O'Brien Street, Cebu";
}

// Runs after every test function, including a failed one, so a script a failing test left unused
// cannot answer the next test's dialog. The database is dropped last.
void TstReportCalls::cleanup()
{
    qui::resetWindows();
    qui::ModalScript::reset();
    qui::MsgScript::reset();
    modGlobals::ReleaseAll();
    m_t.reset();
}

// ---- OpenReport and its kin ---------------------------------------------------------------------

void TstReportCalls::openFillsParametersByPosition_data()
{
    // The rows check that values past the template's three parameters are ignored and that missing
    // ones leave the later parameters without any value.
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QStringList>("values"); // the three fields afterwards; "-" = no value

    QTest::newRow("five for three") << QVariantList{"a", "b", "c", "d", "e"} << QStringList{"a", "b", "c"};
    QTest::newRow("three for three") << QVariantList{"a", "b", "c"} << QStringList{"a", "b", "c"};
    QTest::newRow("two for three") << QVariantList{"a", "b"} << QStringList{"a", "b", "-"};
    // A value with an apostrophe must reach the parameter unchanged.
    QTest::newRow("one") << QVariantList{"O'BRIEN"} << QStringList{"O'BRIEN", "-", "-"};
    QTest::newRow("none") << QVariantList{} << QStringList{"-", "-", "-"};
}

// The value at position k fills parameter k. For "two for three", parameters 0 and 1 get a and b,
// and parameter 2 reports no value at all rather than an empty string.
void TstReportCalls::openFillsParametersByPosition()
{
    QFETCH(QVariantList, params);
    QFETCH(QStringList, values);
    modMain::OpenReport(plainPath(), "CLINICAL_AREA", params);
    QVERIFY(gobjReport);
    QCOMPARE(gobjReport->parameterCount(), 3);
    for (int k = 0; k < 3; ++k) {
        // hasValue is checked for all three parameters; the value is compared only where one is
        // expected.
        QCOMPARE(gobjReport->parameterHasValue(k), values[k] != "-");
        if (values[k] != "-")
            QCOMPARE(gobjReport->parameterValue(k).toString(), values[k]);
    }
}

// OpenReport sets the log-on database of every table but leaves each table's location as the
// template wrote it. Only the unqualified location gets the database as its effective prefix.
void TstReportCalls::openLogsEveryTableOnWithoutMovingIt()
{
    modMain::OpenReport(plainPath(), "CLINICAL_AREA", {"a", "b", "c"});
    Report& r = *gobjReport;
    QCOMPARE(r.title(), gstrCompany);
    QCOMPARE(r.comments(), gstrAddress);
    QCOMPARE(r.tableCount(), 2);
    // Both tables log on to the database given, the one naming another database included; only the
    // unqualified one reads from it.
    QCOMPARE(r.logOnDatabase(0), QString("CLINICAL_AREA"));
    QCOMPARE(r.logOnDatabase(1), QString("CLINICAL_AREA"));
    QCOMPARE(r.tableLocation(0), QString("X.dbo.tbRptItem"));
    QCOMPARE(r.effectiveLocation(1), QString("CLINICAL_AREA..tbRptNote"));

    // A second open replaces the report.
    Report* first = gobjReport.get();
    modMain::OpenReport(movedPath(), "CLINICAL_AREA", {});
    QVERIFY(gobjReport.get() != first);
    // name() is the template's file name without its extension.
    QCOMPARE(gobjReport->name(), QString("Moved"));
}

void TstReportCalls::relocatedOpenAndOneTable()
{
    modMain::OpenReportRelocated(movedPath(), "CLINICAL_AREA", {"a", "b", "c"});
    Report& r = *gobjReport;
    QCOMPARE(r.tableLocation(0), QString("CLINICAL_AREA.dbo.tbRptItem"));
    QCOMPARE(r.tableLocation(1), QString("CLINICAL_AREA..tbRptNote"));
    QCOMPARE(r.logOnDatabase(0), QString("CLINICAL_AREA"));
    // The relocated report reads its rows, with title, comments and parameters in place.
    const QString text = r.toText();
    // "7,148.50" is the sum of the three rows inserted in init, and "a / b / c" is the third page
    // header filled from the parameters.
    for (const QString& s : {gstrCompany, gstrAddress, QString("a / b / c"), QString("NEBULIZER KIT ADULT"), QString("7,148.50"),
                             QString("Checked by the ward")})
        QVERIFY2(text.contains(s), qPrintable(s + " missing from:\n" + text));

    // One table at a time, by position or by name, as the ledger window does.
    modMain::OpenReport(movedPath(), "CLINICAL_AREA", {});
    // Relocating by position touches only that table; the notes table still points at
    // PATIENT_DATA.
    modMain::RelocateReportTable(*gobjReport, 0, "CLINICAL_AREA");
    QCOMPARE(gobjReport->tableLocation(0), QString("CLINICAL_AREA.dbo.tbRptItem"));
    QCOMPARE(gobjReport->tableLocation(1), QString("PATIENT_DATA..tbRptNote"));
    // The table name matches regardless of case ("notes" finds Notes), and the database is written
    // into the location exactly as passed. The log-on database still reads CLINICAL_AREA.
    modMain::RelocateReportTable(*gobjReport, "notes", "Clinical_Area");
    QCOMPARE(gobjReport->tableLocation(1), QString("Clinical_Area..tbRptNote"));
    QCOMPARE(gobjReport->logOnDatabase(1), QString("CLINICAL_AREA"));
    // A table name that is not in the report throws ReportError rather than being skipped.
    QVERIFY_THROWS_EXCEPTION(ReportError, modMain::RelocateReportTable(*gobjReport, "NoSuchTable", "CLINICAL_AREA"));
}

// Neither open function catches failures. Whether gobjReport changes depends on whether the
// failure came before or after the template was opened.
void TstReportCalls::failuresRaiseToTheCaller()
{
    modMain::OpenReport(plainPath(), "CLINICAL_AREA", {"a"});
    Report* before = gobjReport.get();

    // A missing template: the caller gets the failure, gobjReport keeps the report it held.
    QVERIFY_THROWS_EXCEPTION(ReportError, modMain::OpenReport(modMain::ReportPath("NoSuch.rpt"), "CLINICAL_AREA", {}));
    QCOMPARE(gobjReport.get(), before);
    // The relocating variant fails the same way on a missing file, also before gobjReport is
    // replaced.
    QVERIFY_THROWS_EXCEPTION(ReportError, modMain::OpenReportRelocated(modMain::ReportPath("NoSuch.rpt"), "CLINICAL_AREA", {}));
    QCOMPARE(gobjReport.get(), before);

    // A failure after the open (a location without "." relocated, a database that does not exist):
    // gobjReport holds the newly opened report.
    QVERIFY_THROWS_EXCEPTION(ReportError, modMain::OpenReportRelocated(plainPath(), "CLINICAL_AREA", {}));
    QVERIFY(gobjReport.get() != before);
    QCOMPARE(gobjReport->name(), QString("Plain"));
    // A database name shaped like a date makes the open fail as well.
    QVERIFY_THROWS_EXCEPTION(ReportError, modMain::OpenReport(plainPath(), "03/01/2017", {}));

    // Showing with no report open fails too, and no window opens.
    gobjReport.reset();
    // ShowReport checks for an open report before creating any window, so a std::logic_error comes
    // back and no modal class is recorded.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, modMain::ShowReport(false, "X", false));
    QVERIFY(qui::ModalScript::shownClasses().isEmpty());
}

void TstReportCalls::templatePathsIgnoreCase()
{
    // Backslashes, forward slashes and any mix of case in the folder, the name or the extension
    // must all reach the same file.
    const QString program = modMain::AppPath();
    for (const QString& p : {program + "\\Reports\\Plain.rpt", program + "\\reports\\PLAIN.RPT", program + "/REPORTS/plain.Rpt",
                             program + "\\reports\\PulmoMonthly.rpt"}) {
        QVERIFY2(modMain::FileExists(p), qPrintable(p));
        modMain::OpenReport(p, "CLINICAL_AREA", {});
        QVERIFY(gobjReport);
    }
    // A shorter extension must not match by prefix.
    QVERIFY(!modMain::FileExists(program + "\\Reports\\Plain.rp"));
    QVERIFY(!modMain::FileExists(program + "\\Reports")); // a folder is not a file
    // ReportPath always joins with forward slashes and keeps the given name's case.
    QCOMPARE(modMain::ReportPath("X.RPT"), program + "/Reports/X.RPT");
}

// ---- ShowReport ---------------------------------------------------------------------------------

void TstReportCalls::showReportInAViewer()
{
    // The three values fill First, Second and Third; the viewer's title comes only from
    // ShowReport's second argument.
    modMain::OpenReportRelocated(movedPath(), "CLINICAL_AREA", {"JAN", "2017", "ALL"});
    Report* opened = gobjReport.get();
    // A failed check inside the lambda returns only from the lambda, so seen proves that the
    // script ran at all.
    bool seen = false;
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
        seen = true;
        QCOMPARE(v->windowTitle(), QString("Monthly Report"));
        QVERIFY(v->windowState() & Qt::WindowMaximized);
        QCOMPARE(v->report().get(), opened); // the viewer shows gobjReport itself
        QCOMPARE(gobjReport.get(), opened); // which lives while the window is open
        QVERIFY(!v->showGroupTree());
        QVERIFY(!v->CRViewer1->displayGroupTree());
        // The viewer opens zoomed to page width, compared through the enum's integer value.
        QCOMPARE(v->CRViewer1->zoomLevel(), int(qrep::ReportView::PageWidth));
        QVERIFY(v->CRViewer1->pageCount() >= 1);
        // The viewer is given a real size first, so painted samples a full page area instead of a
        // tiny default window.
        v->resize(1100, 800);
        QVERIFY(painted(v));
    });
    // With the last argument false, ShowReport shows the viewer modally and returns whether a
    // print happened; closing the window returns false.
    QVERIFY(!modMain::ShowReport(false, "Monthly Report", false)); // closed without printing
    QVERIFY(seen);
    QCOMPARE(qui::ModalScript::shownClasses(), QStringList{"frmReportViewer"});
    // Closing the viewer releases the report, so gobjReport is empty afterwards.
    QVERIFY(!gobjReport); // emptied when the window unloaded
    QVERIFY(qui::MsgScript::texts().isEmpty());
}

void TstReportCalls::showReportDirectPrint()
{
    // With a real printer present, the direct print would send paper to it, so the test runs only
    // where no printer exists.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed: the print would go to it");
    modMain::OpenReportRelocated(movedPath(), "CLINICAL_AREA", {"a", "b", "c"});
    // The last argument true prints at once without any window. The true result means the pages
    // went out, here as a PDF.
    QVERIFY(modMain::ShowReport(false, "Monthly Report", true)); // printed: its PDF was made
    QVERIFY(qui::ModalScript::shownClasses().isEmpty()); // no window of any kind
    QVERIFY(!gobjReport);
    // No printer: the pages went to a PDF in the documents folder, and the user was told where.
    QCOMPARE(qui::MsgScript::shown().size(), 1);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The PDF is named after the template ("Moved") with a variable middle part, so it is found by
    // pattern.
    const QStringList pdfs = QDir(docs).entryList({"Moved.*.pdf"}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(qui::MsgScript::texts()[0], qrep::savedInsteadText(QDir(docs).filePath(pdfs[0])));
    // Removed so that a later test looking for Moved.*.pdf in the same folder finds only its own
    // file.
    QFile::remove(QDir(docs).filePath(pdfs[0]));
}

// The viewer's Print counts as printed once the pages went out (here: the PDF that stands in for a
// missing printer); an export alone, or closing the viewer, does not.
void TstReportCalls::showReportTellsWhetherPrinted_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("printed");
    QTest::newRow("Print") << "print" << true;
    QTest::newRow("exported only") << "export" << false;
    QTest::newRow("closed") << "close" << false;
}

void TstReportCalls::showReportTellsWhetherPrinted()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed: the print would go to it");
    QFETCH(QString, action);
    QFETCH(bool, printed);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The print hook accepts only in the "print" row. The save hook returns a fixed file in the
    // documents folder, so the export button runs without a file chooser.
    qrep::setPrintDialog([&](QPrinter&, QWidget*) { return action == "print"; });
    frmReportViewer::setSaveDialog([&](QWidget*, const QString&, const QString&) { return QDir(docs).filePath("x.xls"); });
    modMain::OpenReportRelocated(movedPath(), "CLINICAL_AREA", {"a", "b", "c"});
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
        if (action == "export")
            v->imgExcel_Click();
        else if (action == "print")
            v->cmdPrint_Click();
    });
    // Both hooks are cleared straight after ShowReport and before QCOMPARE, because a failing
    // compare returns at once and would otherwise leave the hooks set for later tests.
    const bool answer = modMain::ShowReport(false, "Monthly Report", false);
    qrep::setPrintDialog(nullptr);
    frmReportViewer::setSaveDialog(nullptr);
    QCOMPARE(answer, printed);
    // Cleans up both the PDF from Print and the spreadsheet from export, whichever this row made.
    for (const QString& f : QDir(docs).entryList({"Moved.*.pdf", "x.xls"}, QDir::Files))
        QFile::remove(QDir(docs).filePath(f));
}

// ---- the export offer ---------------------------------------------------------------------------

void TstReportCalls::exportOffer_data()
{
    // The close box must count the same as No.
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(qui::vbYes);
    QTest::newRow("no") << int(qui::vbNo);
    QTest::newRow("close box") << int(qui::MsgScript::CloseBox);
}

void TstReportCalls::exportOffer()
{
    QFETCH(int, answer);
    modMain::OpenReportRelocated(movedPath(), "CLINICAL_AREA", {"a", "b", "c"});
    // ExportFileName joins the documents folder, the template's base name and the time as
    // yyyy.MM.dd.hh.mm.ss with ".xls". So 14:05:09 ends the name with "14.05.09.xls".
    const QDateTime when(QDate(2017, 3, 3), QTime(14, 5, 9));
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = QDir(docs).filePath("Moved.2017.03.03.14.05.09.xls");
    QCOMPARE(modMain::ExportFileName(movedPath(), when), file);
    // A Windows-style path with backslashes still yields only the base name after the last
    // backslash, with its case kept.
    QCOMPARE(modMain::ExportFileName("C:\\App\\Reports\\CensusReport_Exams.RPT", when),
             QDir(docs).filePath("CensusReport_Exams.2017.03.03.14.05.09.xls"));
    // 23:00:00 gives "23.00.00", not "11.00.00": the hour uses the 24-hour clock.
    QCOMPARE(modMain::ExportFileName("x\\Reports\\R.rpt", QDateTime(QDate(2017, 12, 31), QTime(23, 0, 0))),
             QDir(docs).filePath("R.2017.12.31.23.00.00.xls")); // hours 00 to 23
    // Removed before the offer so that the file's existence afterwards shows what this run did.
    QFile::remove(file);

    // The queued answer goes to the next message box, which is the offer's question.
    answer == qui::MsgScript::CloseBox ? qui::MsgScript::pushClose() : qui::MsgScript::push(answer);
    const bool exported = modMain::OfferExport(movedPath(), when);

    const QList<qui::ShownMessage>& shown = qui::MsgScript::shown();
    QVERIFY(shown.size() >= 1);
    QCOMPARE(shown[0].text, QString("Do you wish to export the report?"));
    QCOMPARE(shown[0].title, QString("Export Report to Disk"));
    QCOMPARE(shown[0].buttons, int(qui::vbYesNo));
    // Only Yes exports, and only then does the file exist.
    QCOMPARE(exported, answer == qui::vbYes);
    QCOMPARE(QFile::exists(file), answer == qui::vbYes);
    // The offer never releases the report, whatever the answer.
    QVERIFY(gobjReport); // the caller goes on to show it
    if (answer != qui::vbYes) {
        QCOMPARE(shown.size(), 1);
        return;
    }
    // After a successful export a second message reports the path with native separators.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, "Report was successfully exported to " + QDir::toNativeSeparators(file));
    QCOMPARE(shown[1].title, QString("Information"));
    QCOMPARE(shown[1].buttons, int(qui::vbOKOnly | qui::vbInformation));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // An OLE2 compound file (the Excel 97-2003 container).
    QCOMPARE(f.read(8), QByteArray::fromHex("D0CF11E0A1B11AE1"));
    f.close();
    QFile::remove(file);
}

void TstReportCalls::exportOfferFailureSaysWhy()
{
    // The documents folder cannot be made: a file stands where it should be.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The real documents folder is moved aside and a plain file takes its name, so the export
    // cannot create or write into the folder.
    const QString aside = docs + ".aside";
    QDir().rename(docs, aside);
    writeFile(docs, "not a folder");
    modMain::OpenReportRelocated(movedPath(), "CLINICAL_AREA", {});
    qui::MsgScript::push(qui::vbYes);
    const bool exported = modMain::OfferExport(movedPath());
    // The folder is restored right after the offer and before any check, so a failing check cannot
    // leave the home folder broken for later tests.
    QFile::remove(docs);
    QDir().rename(aside, docs);

    QVERIFY(!exported);
    const QStringList texts = qui::MsgScript::texts();
    // Two messages: the question, then the failure message instead of the success one.
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[1].startsWith("The report could not be exported to " + QDir::toNativeSeparators(docs)), qPrintable(texts[1]));
    QVERIFY(!texts[1].contains("successfully"));
    QCOMPARE(qui::MsgScript::shown()[1].buttons, int(qui::vbOKOnly | qui::vbCritical));

    // Nothing open to export: said as well, not a crash.
    gobjReport.reset();
    // reset clears the messages already recorded, so the count below covers only this second
    // offer.
    qui::MsgScript::reset();
    qui::MsgScript::push(qui::vbYes);
    QVERIFY(!modMain::OfferExport(movedPath()));
    QCOMPARE(qui::MsgScript::texts().size(), 2);
    QVERIFY(qui::MsgScript::texts()[1].startsWith("The report could not be exported"));
}

void TstReportCalls::missingFileMessage()
{
    // initTestCase never writes this template, so the path is known to be missing.
    const QString path = modMain::ReportPath("CommissionReport.rpt");
    QVERIFY(!modMain::FileExists(path));
    modMain::ReportMissingFile(path);
    QCOMPARE(qui::MsgScript::shown().size(), 1);
    const qui::ShownMessage& m = qui::MsgScript::shown()[0];
    // The message quotes the path exactly as given, including its wording.
    QCOMPARE(m.text, "The file " + path + " does not exists. Please inform Technical Support.");
    QCOMPARE(m.buttons, int(qui::vbOKOnly | qui::vbCritical));
    // The title must start with a non-space character and end with a space and a number with one
    // dot in it.
    QVERIFY2(QRegularExpression("^\\S.* \\d+\\.\\d+$").match(m.title).hasMatch(), qPrintable(m.title));
}

// ---- frmDateEntry -------------------------------------------------------------------------------

void TstReportCalls::dateEntry_data()
{
    QTest::addColumn<QString>("how"); // "ok", "cancel", "close box", "esc then ok"
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    QTest::newRow("ok writes both dates") << "ok"
                                          << "3/1/2017"
                                          << "12/31/2017";
    // Cancel writes CANCEL into gstrDateFrom and leaves gstrDateTo as it was.
    QTest::newRow("cancel keeps the end") << "cancel"
                                          << "CANCEL"
                                          << "old to";
    QTest::newRow("close box is cancel") << "close box"
                                         << "CANCEL"
                                         << "old to";
    // Escape and Return neither close the dialog nor write anything; only the OK click afterwards
    // writes both dates.
    QTest::newRow("esc and enter do nothing") << "keys then ok"
                                              << "3/1/2017"
                                              << "12/31/2017";
}

void TstReportCalls::dateEntry()
{
    QFETCH(QString, how);
    QFETCH(QString, from);
    QFETCH(QString, to);
    // Both globals are seeded with known values so the checks show which of them the dialog wrote.
    gstrDateFrom = "old from";
    gstrDateTo = "old to";
    bool ran = false;
    qui::ModalScript::once<frmDateEntry>([&](frmDateEntry* w) {
        ran = true;
        QCOMPARE(w->windowTitle(), QString("Date Entry"));
        QCOMPARE(w->dtStart->date(), QDate::currentDate()); // both today at load
        QCOMPARE(w->dtEnd->date(), QDate::currentDate());
        // The dialog has no close button in its title bar.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        // Both buttons carry no text.
        QVERIFY(w->cmdDate[0]->text().isEmpty() && w->cmdDate[1]->text().isEmpty());
        w->dtStart->setDate(QDate(2017, 3, 1));
        w->dtEnd->setDate(QDate(2017, 12, 31));
        if (how == "ok")
            QTest::mouseClick(w->cmdDate[0], Qt::LeftButton);
        if (how == "cancel")
            QTest::mouseClick(w->cmdDate[1], Qt::LeftButton);
        if (how == "keys then ok") {
            QTest::keyClick(w, Qt::Key_Escape);
            QTest::keyClick(w, Qt::Key_Return);
            // After Escape and Return the dialog is still open and the start global is untouched.
            QVERIFY(w->isVisible());
            QCOMPARE(gstrDateFrom, QString("old from"));
            QTest::mouseClick(w->cmdDate[0], Qt::LeftButton);
        }
        if (how == "ok")
            QVERIFY(painted(w));
    });
    // instance returns the form; showModal blocks until it closes, running the script registered
    // with once while it is shown.
    qui::showModal(qui::instance<frmDateEntry>());
    QVERIFY(ran);
    QCOMPARE(gstrDateFrom, from);
    QCOMPARE(gstrDateTo, to);
}

// ---- frmDailyReport -----------------------------------------------------------------------------

namespace {
// In this fixture, IPPB (Active 0), XR01 (revenue XR), 200299 (Inactive 1) and 100101 (type PH)
// are the rows the list leaves out.
void addListFixture(qdb::Database& db)
{
    db.execScript(R"(
INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam, RevenueID, Active) VALUES('MIPMEP', 'MAXIMAL RESPIRATORY PRESSURES', 'PA', 1);
INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam, RevenueID, Active) VALUES('ABG', 'ARTERIAL BLOOD GAS ANALYSIS', 'PA', 1);
INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam, RevenueID, Active) VALUES('IPPB', 'IPPB TREATMENT', 'PA', 0);
INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam, RevenueID, Active) VALUES('XR01', 'CHEST X-RAY', 'XR', 1);
INSERT INTO INVENTORY..tbInvMaster(ItemID, ItemName, ItemType, Inactive) VALUES('200203', 'NASAL CANNULA ADULT', 'CS', 0);
INSERT INTO INVENTORY..tbInvMaster(ItemID, ItemName, ItemType, Inactive) VALUES('200201', 'NEBULIZER KIT ADULT', 'CS', 0);
INSERT INTO INVENTORY..tbInvMaster(ItemID, ItemName, ItemType, Inactive) VALUES('200299', 'OLD MASK', 'CS', 1);
INSERT INTO INVENTORY..tbInvMaster(ItemID, ItemName, ItemType, Inactive) VALUES('100101', 'SALBUTAMOL NEBULE', 'PH', 0);
)");
}
} // namespace

void TstReportCalls::dailyReportList()
{
    addListFixture(m_t->db());
    // The department's active exams, then the active supplies, each by name.
    const qdb::RecordSet rs = m_t->db().call("Clinical_Area..spPulmo_ListofExamsSupply", {});
    QStringList ids;
    for (int r = 0; r < rs.rowCount(); ++r)
        ids << rs.text(r, "ItemID");
    // Exams come before supplies, and each group is sorted by name: ARTERIAL before MAXIMAL, NASAL
    // before NEBULIZER.
    QCOMPARE(ids, (QStringList{"ABG", "MIPMEP", "200203", "200201"}));

    qui::ModalScript::once<frmDailyReport>([&](frmDailyReport* w) {
        QCOMPARE(w->windowTitle(), QString("Daily Transaction Report"));
        // Each entry reads code, two spaces, a dash and the name. The shown text is a prompt that
        // is not one of the four entries.
        QCOMPARE(w->cboProcedure->count(), 4);
        QCOMPARE(w->cboProcedure->itemText(0), QString("ABG  - ARTERIAL BLOOD GAS ANALYSIS"));
        QCOMPARE(w->cboProcedure->itemText(3), QString("200201  - NEBULIZER KIT ADULT"));
        QCOMPARE(w->cboProcedure->currentText(), QString("List of Exams/Procedure"));
        QVERIFY(!w->fraProcedure->isVisible());
        QCOMPARE(w->dtpReportDate->date(), QDate::currentDate());
        QCOMPARE(w->dtpEndDate->date(), QDate::currentDate());
        QStringList captions;
        for (QPushButton* b : w->cmdOptions)
            captions << b->text();
        QCOMPARE(captions, (QStringList{"&IN Patients", "&OUT Patients", "&CASH Patients", "&ALL Patients", "E&xit"}));

        // The check box shows and hides the list, and says so in gstrPerExam at once.
        QTest::mouseClick(w->chkOption, Qt::LeftButton, {}, tickPoint(w->chkOption));
        QVERIFY(w->fraProcedure->isVisible());
        QCOMPARE(gstrPerExam, QString("OK"));
        QVERIFY(painted(w));
        QTest::mouseClick(w->chkOption, Qt::LeftButton, {}, tickPoint(w->chkOption));
        QVERIFY(!w->fraProcedure->isVisible());
        QCOMPARE(gstrPerExam, QString("NO"));
        // Any of the patient buttons closes the dialog, which ends the modal show below.
        QTest::mouseClick(w->cmdOptions[0], Qt::LeftButton);
    });
    qui::showModal(qui::instance<frmDailyReport>());
    // No script is left pending, so the registered script did run.
    QCOMPARE(qui::ModalScript::pending(), 0);
    QVERIFY(qui::MsgScript::texts().isEmpty());
}

void TstReportCalls::dailyReport_data()
{
    // patientClass is always the button's index as text, with the close box also giving "4".
    // itemCode is "List" when the box is not ticked.
    QTest::addColumn<int>("button"); // -1: the close box
    QTest::addColumn<bool>("perExam"); // check box ticked
    QTest::addColumn<QString>("choice"); // an entry's code, typed text ("=text"), or "" for none
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("patientClass");
    QTest::addColumn<QString>("itemCode");
    QTest::addColumn<QString>("perExamOut");

    QTest::newRow("in-patients") << 0 << false << ""
                                 << "3/1/2017"
                                 << "0"
                                 << "List"
                                 << "NO";
    QTest::newRow("out-patients per exam") << 1 << true << "ABG"
                                           << "3/1/2017"
                                           << "1"
                                           << "ABG"
                                           << "OK";
    QTest::newRow("cash, long code kept whole") << 2 << true << "MIPMEP"
                                                << "3/1/2017"
                                                << "2"
                                                << "MIPMEP"
                                                << "OK";
    QTest::newRow("all, a supply") << 3 << true << "200201"
                                   << "3/1/2017"
                                   << "3"
                                   << "200201"
                                   << "OK";
    // The first five characters of "PFT   lung" are "PFT" followed by two spaces, and the code
    // written is "PFT". A code chosen from the list, like the six-character MIPMEP, is kept whole.
    QTest::newRow("typed text: five characters") << 3 << true << "=PFT   lung"
                                                 << "3/1/2017"
                                                 << "3"
                                                 << "PFT"
                                                 << "OK";
    // Exit writes CANCEL as the start date but still writes the class, the item and the per-exam
    // flag.
    QTest::newRow("exit") << 4 << true << "ABG"
                          << "CANCEL"
                          << "4"
                          << "ABG"
                          << "OK";
    QTest::newRow("close box is exit") << -1 << false << ""
                                       << "CANCEL"
                                       << "4"
                                       << "List"
                                       << "NO";
}

void TstReportCalls::dailyReport()
{
    QFETCH(int, button);
    QFETCH(bool, perExam);
    QFETCH(QString, choice);
    QFETCH(QString, from);
    QFETCH(QString, patientClass);
    QFETCH(QString, itemCode);
    QFETCH(QString, perExamOut);
    addListFixture(m_t->db());
    // All five globals are seeded, so every check below shows a value the dialog wrote.
    gstrDateFrom = gstrDateTo = gstrPatientClass = gstrReportItemCode = gstrPerExam = "old";

    qui::ModalScript::once<frmDailyReport>([&](frmDailyReport* w) {
        w->dtpReportDate->setDate(QDate(2017, 3, 1));
        w->dtpEndDate->setDate(QDate(2017, 3, 31));
        if (perExam)
            QTest::mouseClick(w->chkOption, Qt::LeftButton, {}, tickPoint(w->chkOption));
        if (choice.startsWith('=')) {
            w->cboProcedure->lineEdit()->clear();
            QTest::keyClicks(w->cboProcedure->lineEdit(), choice.mid(1));
        } else if (!choice.isEmpty()) {
            // Entries carry their codes as item data, so a code finds its entry without parsing
            // the text.
            const int i = w->cboProcedure->findData(choice);
            QVERIFY(i >= 0);
            w->cboProcedure->setCurrentIndex(i);
        }
        if (button >= 0)
            QTest::mouseClick(w->cmdOptions[size_t(button)], Qt::LeftButton);
    });
    qui::showModal(qui::instance<frmDailyReport>());
    QCOMPARE(gstrDateFrom, from);
    // The end date is written in every row, including Exit and the close box.
    QCOMPARE(gstrDateTo, QString("3/31/2017"));
    QCOMPARE(gstrPatientClass, patientClass);
    QCOMPARE(gstrReportItemCode, itemCode);
    QCOMPARE(gstrPerExam, perExamOut);
    // Every way out, the close box included, leaves the dialog hidden.
    QVERIFY(!qui::instance<frmDailyReport>()->isVisible());
}

// ---- frmExport ----------------------------------------------------------------------------------

void TstReportCalls::exportDialog_data()
{
    // Offsets from today, because the dialog checks the period against the current date.
    QTest::addColumn<int>("startDays"); // from today
    QTest::addColumn<int>("endDays");
    QTest::addColumn<bool>("valid");

    QTest::newRow("today to today opens the report") << 0 << 0 << true;
    QTest::newRow("a month up to today") << -30 << 0 << true;
    QTest::newRow("end tomorrow") << 0 << 1 << false;
    QTest::newRow("start after end") << -1 << -2 << false;
}

void TstReportCalls::exportDialog()
{
    QFETCH(int, startDays);
    QFETCH(int, endDays);
    QFETCH(bool, valid);
    const QDate today = QDate::currentDate();
    const QDate end = today.addDays(endDays);
    bool viewerShown = false;
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
        viewerShown = true;
        QCOMPARE(v->windowTitle(), QString("Pulmo Monthly Report"));
        QVERIFY(v->showGroupTree());
        QVERIFY(v->CRViewer1->displayGroupTree());
        Report& r = *v->report();
        QCOMPARE(r.logOnDatabase(0), QString("CLINICAL_AREA"));
        // Parameter 0 is the day after the end date, so an end on the last day of a month gives
        // the first of the next month. Both dates use two-digit months and days.
        QCOMPARE(r.parameterValue(0).toString(), end.addDays(1).toString("MM/dd/yyyy"));
        QCOMPARE(r.parameterValue(1).toString(), gstrCompany);
        QCOMPARE(r.parameterValue(2).toString(), end.toString("MM/dd/yyyy"));
        QVERIFY(r.toText().contains("NEBULIZER KIT ADULT"));
        // By the time the viewer is up, the dialog has closed and the busy cursor is gone.
        QVERIFY(!qui::instance<frmExport>()->isVisible()); // the dialog unloaded first
        QVERIFY(!QGuiApplication::overrideCursor()); // the pointer is normal again
        v->resize(1100, 800);
        QVERIFY(painted(v));
    });
    qui::ModalScript::once<frmExport>([&](frmExport* w) {
        QCOMPARE(w->windowTitle(), QString("Date Entry"));
        QCOMPARE(w->dtStart->date(), today);
        QCOMPARE(w->dtEnd->date(), today);
        w->dtStart->setDate(today.addDays(startDays));
        w->dtEnd->setDate(end);
        if (startDays == 0 && endDays == 0)
            QVERIFY(painted(w));
        QTest::mouseClick(w->cmdOk, Qt::LeftButton);
        // On an invalid period the click only shows the message and the dialog stays visible.
        QCOMPARE(w->isVisible(), !valid); // an invalid period keeps the window open
    });
    qui::showModal(qui::instance<frmExport>());
    QCOMPARE(viewerShown, valid);
    // An invalid period gives exactly one message with only an OK button; a valid one gives none.
    QCOMPARE(qui::MsgScript::texts(), valid ? QStringList{} : QStringList{"Invalid Report Period..."});
    if (!valid) {
        QCOMPARE(qui::MsgScript::shown()[0].buttons, int(qui::vbOKOnly));
        // The viewer script never ran on an invalid period, so it is cleared here rather than left
        // pending.
        qui::ModalScript::reset(); // the unused viewer script
    }
    // Valid or not, no report stays open after the dialog: the viewer releases it when it closes.
    QVERIFY(!gobjReport);
}

void TstReportCalls::exportPeriod_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("valid");
    // A fixed "today" passed in makes these rows independent of the clock.
    const QDate today(2026, 3, 5);
    QTest::newRow("one day, today") << today << today << true;
    QTest::newRow("a month up to yesterday") << today.addMonths(-1) << today.addDays(-1) << true;
    QTest::newRow("ends tomorrow") << today << today.addDays(1) << false;
    // An end date after today is invalid even when the start lies well before it.
    QTest::newRow("ends next year") << today.addYears(-1) << today.addYears(1) << false;
    QTest::newRow("start after end") << today.addDays(-1) << today.addDays(-2) << false;
    QTest::newRow("start after end across a year") << QDate(2026, 1, 1) << QDate(2025, 12, 31) << false;
    // A null start date is invalid on its own.
    QTest::newRow("no start date") << QDate() << today << false;
}

void TstReportCalls::exportPeriod()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, valid);
    QCOMPARE(frmExport::periodIsValid(start, end, QDate(2026, 3, 5)), valid);
}

// Each period dialog, shown modally, has the focus in its start date: the dates can be typed at once.
void TstReportCalls::periodDialogsFocusTheirFirstDate_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("Date Entry") << "frmDateEntry"
                                << "dtStart";
    QTest::newRow("Daily Transaction Report") << "frmDailyReport"
                                              << "dtpReportDate";
    QTest::newRow("Date Entry of the monthly report") << "frmExport"
                                                      << "dtStart";
}

void TstReportCalls::periodDialogsFocusTheirFirstDate()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QString focused = "(none)";
    // QTRY_VERIFY waits until the dialog is active, because focus settles only then. reject closes
    // the dialog so that showModal returns.
    auto look = [&](QDialog* w) {
        QTRY_VERIFY(w->isActiveWindow());
        QWidget* f = QApplication::focusWidget();
        focused = f ? f->objectName() : QString("(none)");
        w->reject();
    };
    // This form of once matches the window by class name, so one lambda serves all three dialogs.
    qui::ModalScript::once(window, [&](QWidget* w) { look(static_cast<QDialog*>(w)); });
    if (window == "frmDateEntry") {
        frmDateEntry* w = qui::instance<frmDateEntry>();
        w->cmdDate[1]->setFocus(); // where the focus was left last time does not count
        qui::showModal(w);
    } else if (window == "frmDailyReport") {
        qui::showModal(qui::instance<frmDailyReport>());
    } else {
        qui::showModal(qui::instance<frmExport>());
    }
    // The object name of the focused widget must be the dialog's first date field.
    QCOMPARE(focused, control);
}

// QTEST_MAIN builds the program's main function, which runs the private slots in the order they
// are declared.
QTEST_MAIN(TstReportCalls)
#include "tst_reportcalls.moc"
