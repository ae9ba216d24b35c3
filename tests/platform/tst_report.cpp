// The report runtime: templates, parameter fields, tables and relocation, layout, exports, viewer.
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/report/Document.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/XlsWriter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "support/DrawnText.h"

#include <QLabel>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>
#include <freexl.h>
#include <memory>
#include <sys/stat.h>

using qrep::Report;
using qrep::ReportError;

namespace {

QString dataDir() { return qEnvironmentVariable("QUELLORA_SOURCE_DIR") + "/tests/platform/data"; }

const char* const kThreeParams = R"(
report
parameter A
parameter B
parameter C type=number
table T location=CLINICAL_AREA..tbRptExam
query T
    SELECT * FROM {T} WHERE Patient = {?A} OR Patient = {?B} OR Amount = {?C}
end
)";

// A fresh database file with the fixture tables, the program-wide connection while it lives.
class Fixture {
public:
    Fixture()
    {
        m_db = std::make_unique<qdb::Database>(m_dir.path() + "/hospital.db");
        qdb::Database::setCurrent(m_db.get());
        m_db->execScript(R"(
            CREATE TABLE CLINICAL_AREA..tbRptExam (ExamDate TEXT, Department TEXT, Patient TEXT, Amount REAL);
            CREATE TABLE CLINICAL_AREA..tbRptHospital (Name TEXT);
        )");
        m_db->exec("INSERT INTO CLINICAL_AREA..tbRptHospital (Name) VALUES (?)", {"ST. QUELLORA GENERAL HOSPITAL"});
        const char* depts[] = {"OPD", "ICU", "WARD"};
        for (int i = 0; i < 60; ++i) {
            QString patient = QStringLiteral("PATIENT %1").arg(i, 2, 10, QChar('0'));
            if (i == 7)
                patient = QStringLiteral("O'BRIEN, ANA");
            if (i == 8)
                patient = QStringLiteral("PE\u00d1A, JOS\u00c9 {JR}");
            const QVariant amount = i == 10 ? QVariant() : QVariant(100 + i * 12.5);
            m_db->exec("INSERT INTO CLINICAL_AREA..tbRptExam VALUES (?, ?, ?, ?)",
                       {QStringLiteral("2017-03-%1").arg(1 + i % 28, 2, 10, QChar('0')), depts[i % 3], patient, amount});
        }
        // Outside the period.
        m_db->exec("INSERT INTO CLINICAL_AREA..tbRptExam VALUES ('2017-04-02', 'ICU', 'LATE PATIENT', 999)");
    }
    ~Fixture()
    {
        if (qdb::Database::current() == m_db.get())
            qdb::Database::setCurrent(nullptr);
    }
    qdb::Database& db() { return *m_db; }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<qdb::Database> m_db;
};

// The fixture report opened as the program's callers open it: title and comments, relocated,
// logged on, parameters by position.
std::shared_ptr<Report> openCensus()
{
    auto r = std::make_shared<Report>();
    r->load(dataDir() + "/ExamCensus.rpt");
    r->setTitle(QStringLiteral("ST. QUELLORA GENERAL HOSPITAL"));
    r->setComments(QStringLiteral("12 Harbor Road, Port Quell"));
    r->relocateAll(QStringLiteral("CLINICAL_AREA"));
    r->logOnAll(QStringLiteral("CLINICAL_AREA"));
    r->fillParameters({QStringLiteral("03/01/2017"), QStringLiteral("3/31/2017"), QStringLiteral("Pulmonary")});
    r->setPrintDate(QDateTime(QDate(2017, 3, 31), QTime(14, 5, 9)));
    return r;
}

// Every cell of the first worksheet, as libfreexl reads it: numbers as double, texts as QString.
std::vector<std::vector<QVariant>> readXls(const QString& path, QString* error)
{
    std::vector<std::vector<QVariant>> out;
    const void* h = nullptr;
    int rc = freexl_open(path.toLocal8Bit().constData(), &h);
    if (rc != FREEXL_OK) {
        *error = QStringLiteral("freexl_open: %1").arg(rc);
        freexl_close(h);
        return out;
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    if ((rc = freexl_select_active_worksheet(h, 0)) != FREEXL_OK ||
        (rc = freexl_worksheet_dimensions(h, &rows, &cols)) != FREEXL_OK) {
        *error = QStringLiteral("worksheet: %1").arg(rc);
        freexl_close(h);
        return out;
    }
    out.assign(rows, std::vector<QVariant>(cols));
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if ((rc = freexl_get_cell_value(h, r, c, &v)) != FREEXL_OK) {
                *error = QStringLiteral("cell %1,%2: %3").arg(r).arg(c).arg(rc);
                freexl_close(h);
                return out;
            }
            switch (v.type) {
            case FREEXL_CELL_INT: out[r][c] = double(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: out[r][c] = v.value.double_value; break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: out[r][c] = QString::fromUtf8(v.value.text_value); break;
            default: break;
            }
        }
    freexl_close(h);
    return out;
}

// What the sheet holds, in the same shape.
std::vector<std::vector<QVariant>> expectedCells(const qrep::Sheet& s)
{
    int cols = s.columnCount();
    for (const auto& r : s.rows)
        cols = std::max(cols, int(r.size()));
    std::vector<std::vector<QVariant>> out(s.rows.size(), std::vector<QVariant>(size_t(cols)));
    for (size_t r = 0; r < s.rows.size(); ++r)
        for (size_t c = 0; c < s.rows[r].size(); ++c) {
            const QVariant& v = s.rows[r][c].value;
            if (!v.isValid())
                continue;
            out[r][c] = v.typeId() == QMetaType::Double ? QVariant(v.toDouble()) : QVariant(v.toString().left(qrep::kXlsMaxText));
        }
    return out;
}

// The text of a PDF as pdftotext reads it, keeping the layout ("" when it cannot be read).
QString textOfPdf(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString describe(const std::vector<std::vector<QVariant>>& cells, size_t r)
{
    QStringList parts;
    for (const QVariant& v : cells[r])
        parts << (v.isValid() ? v.toString() : QStringLiteral("_"));
    return parts.join(" | ");
}

} // namespace

class TstReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { m_fx = std::make_unique<Fixture>(); }
    void cleanup()
    {
        frmReportViewer::setSaveDialog(nullptr);
        qui::MsgScript::reset();
        m_fx.reset();
    }

    void parametersByPosition_data();
    void parametersByPosition();
    void parametersByNameAndType_data();
    void parametersByNameAndType();
    void relocation_data();
    void relocation();
    void logOnResolvesUnqualifiedLocations();
    void templateLookupIgnoresCase_data();
    void templateLookupIgnoresCase();
    void badTemplatesAreRefused_data();
    void badTemplatesAreRefused();
    void queryValuesAreBound();
    void procedureTable();
    void formulaFields();
    void goldenText();
    void goldenFeatures_data();
    void goldenFeatures();
    void wrappedTextInEveryOutput();
    void figuresPrintWholeInNarrowRooms();
    void textsTooLongForTheirRoom_data();
    void textsTooLongForTheirRoom();
    void bandLineTextsShareTheLine_data();
    void bandLineTextsShareTheLine();
    void picturesScaledIntoTheirBox();
    void conditionsColourAndBoldEveryOutput();
    void subreportFailuresAreTold();
    void crossTabInTheSheet();
    void badFormulasAreRefused_data();
    void badFormulasAreRefused();
    void groupsAndTotals();
    void pageSizes_data();
    void pageSizes();
    void xlsReadsBackWithFreexl();
    void xlsLargeStringsAndSectors();
    void xlsRowLimit();
    void rtfReadsBackWithUnrtf();
    void pdfAndPrintFallback();
    void pagesToPrint_data();
    void pagesToPrint();
    void viewerPrintAsksWhereAPrinterIs();
    void viewerWindow();
    void viewerExports();
    void modelessViewerOwnsItsReport();
    void longReportShowsPageOneFirst();
    void openAndShowAsCallersDo();
    void stampedExportNames_data();
    void stampedExportNames();

private:
    std::unique_ptr<Fixture> m_fx;
    QTemporaryDir m_home;
};

void TstReport::initTestCase()
{
    // The user's documents folder of the print fallback lies in a scratch home.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toLocal8Bit());
    qui::MsgScript::enable();
}

// ---- parameter fields -------------------------------------------------------------------------

void TstReport::parametersByPosition_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("expected"); // A, B, C after filling; "-" = no value
    QTest::addColumn<int>("filled");
    QTest::newRow("five for three") << QVariantList{"a", "b", "3", "d", "e"} << QStringList{"a", "b", "3"} << 3;
    QTest::newRow("two for three") << QVariantList{"a", "b"} << QStringList{"a", "b", "-"} << 2;
    QTest::newRow("none") << QVariantList{} << QStringList{"-", "-", "-"} << 0;
}

void TstReport::parametersByPosition()
{
    QFETCH(QVariantList, values);
    QFETCH(QStringList, expected);
    QFETCH(int, filled);
    Report r;
    r.loadText(kThreeParams, "Three.rpt");
    QCOMPARE(r.parameterCount(), 3);
    QCOMPARE(r.parameterName(2), QStringLiteral("C"));
    QCOMPARE(r.fillParameters(values), filled);
    for (int i = 0; i < 3; ++i) {
        const QString got = r.parameterHasValue(i) ? r.parameterText(i) : QStringLiteral("-");
        QCOMPARE(got, expected[i]);
    }
    // A later short or empty list leaves the fields it does not reach as they were.
    r.setParameter(2, 7);
    r.fillParameters({});
    QCOMPARE(r.parameterValue(2).toDouble(), 7.0);
    r.fillParameters({"x"});
    QCOMPARE(r.parameterText(0), QStringLiteral("x"));
    QCOMPARE(r.parameterValue(2).toDouble(), 7.0);
    // The query runs with a field left without value (bound as null).
    QCOMPARE(r.tableData(0).columnCount(), 4);
}

void TstReport::parametersByNameAndType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown"); // "!" = refused
    QTest::newRow("date as typed") << "from" << QVariant("3/1/2017") << "03/01/2017";
    QTest::newRow("date with time") << "FROM" << QVariant("03/01/2017 02:05:09 PM") << "03/01/2017";
    QTest::newRow("QDate") << "To" << QVariant(QDate(2017, 12, 31)) << "12/31/2017";
    QTest::newRow("not a date") << "From" << QVariant("31/31/2017") << "!";
    QTest::newRow("unknown name") << "Until" << QVariant("x") << "!";
    QTest::newRow("text keeps apostrophe") << "unit" << QVariant("O'Brien Wing") << "O'Brien Wing";
    QTest::newRow("empty date is no date") << "To" << QVariant("") << "";
}

void TstReport::parametersByNameAndType()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    Report r;
    r.load(dataDir() + "/ExamCensus.rpt");
    if (shown == "!") {
        QVERIFY_THROWS_EXCEPTION(ReportError, r.setParameter(name, value));
        for (int i = 0; i < r.parameterCount(); ++i)
            QVERIFY(!r.parameterHasValue(i));
        return;
    }
    r.setParameter(name, value);
    QCOMPARE(r.parameterText(r.parameterIndex(name)), shown);
    // Out of range by position is refused too.
    QVERIFY_THROWS_EXCEPTION(ReportError, r.setParameter(3, "x"));
    QVERIFY_THROWS_EXCEPTION(ReportError, r.parameterName(-1));
}

// ---- tables -------------------------------------------------------------------------------------

void TstReport::relocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("expected"); // "!" = refused
    QTest::newRow("owner kept") << "X.dbo.tbT"
                                << "CLINICAL_AREA"
                                << "CLINICAL_AREA.dbo.tbT";
    QTest::newRow("no owner") << "BILLING..tbT"
                              << "Clinical_Area"
                              << "Clinical_Area..tbT";
    QTest::newRow("no database") << "tbT"
                                 << "CLINICAL_AREA"
                                 << "!";
    QTest::newRow("date as database") << "X.dbo.tbT"
                                      << "03/12/2026"
                                      << "!";
    QTest::newRow("injection") << "X.dbo.tbT"
                               << "A; DROP TABLE x"
                               << "!";
}

void TstReport::relocation()
{
    QFETCH(QString, location);
    QFETCH(QString, database);
    QFETCH(QString, expected);
    Report r;
    r.loadText(QStringLiteral("report\ntable T location=%1\nquery T\nSELECT 1 AS One FROM {T}\nend\n").arg(location), "R.rpt");
    if (expected == "!") {
        QVERIFY_THROWS_EXCEPTION(ReportError, r.relocate("t", database));
        QCOMPARE(r.tableLocation(0), location);
        return;
    }
    r.relocate("t", database);
    QCOMPARE(r.tableLocation(0), expected);
}

void TstReport::logOnResolvesUnqualifiedLocations()
{
    Report r;
    r.load(dataDir() + "/ExamCensus.rpt");
    r.fillParameters({"03/01/2017", "03/31/2017", "x"});
    // Log-on keeps every stored location, also one naming another database...
    r.logOnAll("Patient_Data");
    QCOMPARE(r.tableLocation(0), QStringLiteral("X.dbo.tbRptExam"));
    QCOMPARE(r.logOnDatabase(0), QStringLiteral("PATIENT_DATA"));
    QCOMPARE(r.effectiveLocation(1), QStringLiteral("CLINICAL_AREA.dbo.tbRptHospital"));
    // ...so the stored "X" database fails at run time, with a message naming the table.
    try {
        r.document();
        QFAIL("a report on a database that does not exist ran");
    } catch (const ReportError& e) {
        QVERIFY2(e.message().contains("Exams") && e.message().contains("X.dbo.tbRptExam"), qPrintable(e.message()));
    }
    // An unknown database is a refused log-on.
    QVERIFY_THROWS_EXCEPTION(ReportError, r.logOnAll("NOWHERE"));
    // An unqualified location reads from the log-on database.
    Report u;
    u.loadText("report\ntable T location=tbRptHospital\nquery T\nSELECT Name FROM {T}\nend\n", "U.rpt");
    u.logOnAll("clinical_area");
    QCOMPARE(u.effectiveLocation(0), QStringLiteral("CLINICAL_AREA..tbRptHospital"));
    QCOMPARE(u.tableData(0).text(0, "name"), QStringLiteral("ST. QUELLORA GENERAL HOSPITAL"));
}

void TstReport::templateLookupIgnoresCase_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::newRow("as stored") << "/Reports/ExamCensus.rpt" << true;
    QTest::newRow("upper-case extension") << "\\Reports\\ExamCensus.RPT" << true;
    QTest::newRow("lower-case folder") << "\\reports\\examcensus.rpt" << true;
    QTest::newRow("mixed slashes") << "/REPORTS\\EXAMCENSUS.Rpt" << true;
    QTest::newRow("missing") << "\\Reports\\Nothing.rpt" << false;
    QTest::newRow("folder is no file") << "\\Reports" << false;
}

void TstReport::templateLookupIgnoresCase()
{
    QFETCH(QString, asked);
    QFETCH(bool, found);
    QTemporaryDir app;
    QVERIFY(QDir(app.path()).mkdir("Reports"));
    QVERIFY(QFile::copy(dataDir() + "/ExamCensus.rpt", app.path() + "/Reports/ExamCensus.rpt"));
    const QString path = app.path() + asked;
    QCOMPARE(qrep::fileExists(path), found);
    Report r;
    if (found) {
        r.load(path);
        QCOMPARE(r.name(), QStringLiteral("ExamCensus"));
        QCOMPARE(r.path(), app.path() + "/Reports/ExamCensus.rpt");
    } else {
        try {
            r.load(path);
            QFAIL("a missing template opened");
        } catch (const ReportError& e) {
            QCOMPARE(e.message(), QStringLiteral("The report template \"%1\" does not exist.").arg(path));
        }
    }
}

void TstReport::badTemplatesAreRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");
    QTest::newRow("no report line") << "table T location=a\nquery T\nSELECT 1\nend\n"
                                    << "no \"report\" line";
    QTest::newRow("unknown statement") << "report\nbanner x\n"
                                       << "line 2: unknown statement \"banner\"";
    QTest::newRow("query without end") << "report\ntable T location=a\nquery T\nSELECT 1\n"
                                       << "no \"end\" line";
    QTest::newRow("unknown parameter in query")
        << "report\ntable T location=a\nquery T\nSELECT * FROM {T} WHERE x = {?Nope}\nend\n"
        << "no parameter field \"Nope\"";
    QTest::newRow("unknown parameter in text")
        << "report\ntable T location=a\nquery T\nSELECT 1\nend\npageheader left=\"{?Nope}\"\n"
        << "no parameter field \"Nope\"";
    QTest::newRow("bad location") << "report\ntable T location=\"a b\"\n"
                                  << "is not a table location";
    QTest::newRow("sum of text") << "report\ncolumn Name\ntotal Name sum\n"
                                 << "can only be counted";
    QTest::newRow("unclosed quote") << "report\npageheader left=\"abc\n"
                                    << "line 2: a quoted text is not closed";
}

void TstReport::badTemplatesAreRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, says);
    Report r;
    try {
        r.loadText(text, "Bad.rpt");
        QFAIL("a bad template opened");
    } catch (const ReportError& e) {
        QVERIFY2(e.message().contains(says), qPrintable(e.message()));
    }
    QVERIFY(!r.isLoaded());
}

void TstReport::queryValuesAreBound()
{
    // A value with an apostrophe and SQL in it reaches the query as a value, never as text of it.
    Report r;
    r.loadText(kThreeParams, "Three.rpt");
    r.fillParameters({"O'BRIEN, ANA", "x' OR '1'='1", "0"});
    const qdb::RecordSet& rs = r.tableData(0);
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.text(0, "Patient"), QStringLiteral("O'BRIEN, ANA"));
    // Changing a parameter runs the query again.
    r.setParameter("A", "PATIENT 00");
    QCOMPARE(r.tableData(0).text(0, "Patient"), QStringLiteral("PATIENT 00"));
}

void TstReport::procedureTable()
{
    QStringList seen;
    qdb::ProcedureRegistry::add("CLINICAL_AREA..spRptDepartments", [&seen](qdb::Database& db, const QStringList& args) {
        seen = args;
        return db.query("SELECT Department, COUNT(*) AS Exams FROM CLINICAL_AREA..tbRptExam "
                        "WHERE ExamDate BETWEEN ? AND ? GROUP BY Department ORDER BY Department",
                        {qdt::storage(qdt::parseDate(args.value(0))), qdt::storage(qdt::parseDate(args.value(1)))});
    });
    Report r;
    r.loadText(R"(
report
parameter Since type=date
parameter Until type=date
table D location=CLINICAL_AREA..spRptDepartments
call D Since Until
column Department
column Exams type=number
total Exams sum
reportfooter left="All" totals
)",
               "Departments.rpt");
    r.logOnAll("CLINICAL_AREA");
    r.fillParameters({"3/1/2017", "3/31/2017"});
    const QStringList lines = r.document().pageLines(0);
    QCOMPARE(seen, (QStringList{"03/01/2017", "03/31/2017"}));
    QVERIFY2(lines.contains("ICU 20") && lines.contains("OPD 20") && lines.contains("All 60"), qPrintable(lines.join('\n')));
}

void TstReport::formulaFields()
{
    auto r = openCensus();
    QCOMPARE(r->formulaNames(), QStringList{"PreparedBy"});
    QCOMPARE(r->formula("preparedby"), QStringLiteral("Records Office"));
    r->setFormula("PREPAREDBY", "Billing Section");
    QVERIFY(r->document().pageText(0).contains("Prepared by Billing Section"));
    QVERIFY_THROWS_EXCEPTION(ReportError, r->setFormula("Nope", "x"));
}

// ---- layout -------------------------------------------------------------------------------------

// The fixture laid out as text. After a deliberate layout change, QUELLORA_UPDATE_GOLDEN=1 rewrites
// the golden file; read the difference before committing it.
void TstReport::goldenText()
{
    auto r = openCensus();
    const QString text = r->toText();
    const QString goldenPath = dataDir() + "/ExamCensus.golden.txt";
    if (qEnvironmentVariableIntValue("QUELLORA_UPDATE_GOLDEN")) {
        QFile f(goldenPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QFile f(goldenPath);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(goldenPath));
    const QStringList want = QString::fromUtf8(f.readAll()).split('\n');
    const QStringList got = text.split('\n');
    for (int i = 0; i < std::min(want.size(), got.size()); ++i)
        QVERIFY2(got[i] == want[i], qPrintable(QStringLiteral("line %1:\n got: %2\nwant: %3").arg(i + 1).arg(got[i], want[i])));
    QCOMPARE(got.size(), want.size());
}

// One small fixture and template per feature (data/<name>.sql, data/<name>.rpt), laid out as text
// and compared with data/<name>.golden.txt (QUELLORA_UPDATE_GOLDEN=1 rewrites it, as above).
static std::shared_ptr<Report> openFeature(qdb::Database& db, const QString& name)
{
    QFile sql(dataDir() + "/" + name + ".sql");
    if (sql.open(QIODevice::ReadOnly))
        db.execScript(QString::fromUtf8(sql.readAll()));
    auto r = std::make_shared<Report>();
    r->load(dataDir() + "/" + name + ".rpt");
    r->setTitle(QStringLiteral("ST. QUELLORA GENERAL HOSPITAL"));
    r->logOnAll(QStringLiteral("CLINICAL_AREA"));
    r->setPrintDate(QDateTime(QDate(2017, 3, 31), QTime(14, 5, 9)));
    return r;
}

static void compareGolden(const QString& text, const QString& goldenPath)
{
    if (qEnvironmentVariableIntValue("QUELLORA_UPDATE_GOLDEN")) {
        QFile f(goldenPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QFile f(goldenPath);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(goldenPath));
    const QStringList want = QString::fromUtf8(f.readAll()).split('\n');
    const QStringList got = text.split('\n');
    for (int i = 0; i < std::min(want.size(), got.size()); ++i)
        QVERIFY2(got[i] == want[i], qPrintable(QStringLiteral("line %1:\n got: %2\nwant: %3").arg(i + 1).arg(got[i], want[i])));
    QCOMPARE(got.size(), want.size());
}

void TstReport::goldenFeatures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantList>("parameters");
    QTest::newRow("money totals exact") << "MoneyTotals" << QVariantList();
    QTest::newRow("wrapped texts") << "Wrap" << QVariantList();
    QTest::newRow("half-letter paper, margins per side") << "HalfLetter" << QVariantList();
    QTest::newRow("pictures") << "Picture" << QVariantList();
    QTest::newRow("formulas and conditions") << "Formula" << QVariantList{12.5};
    QTest::newRow("aggregates") << "Aggregates" << QVariantList();
    QTest::newRow("groups by month and date") << "GroupOrder" << QVariantList();
    QTest::newRow("page per group, repeated header, keep together") << "PagePerGroup" << QVariantList();
    QTest::newRow("two detail sections") << "Sections" << QVariantList();
    QTest::newRow("subreport per row") << "SubreportMain" << QVariantList();
    QTest::newRow("cross-tab") << "CrossTab" << QVariantList();
}

void TstReport::goldenFeatures()
{
    QFETCH(QString, name);
    QFETCH(QVariantList, parameters);
    auto r = openFeature(m_fx->db(), name);
    r->fillParameters(parameters);
    compareGolden(r->toText(), dataDir() + "/" + name + ".golden.txt");
}

// The 456-character interpretation prints whole: every word in the PDF (read back with pdftotext),
// the .rtf (unrtf) and the viewer's pages; in the .xls it is one wrapped cell holding all of it.
void TstReport::wrappedTextInEveryOutput()
{
    auto r = openFeature(m_fx->db(), QStringLiteral("Wrap"));
    const QString interp = r->tableData(0).value(0, "Interpretation").toString();
    QVERIFY(interp.size() >= 400);
    const QStringList words = interp.split(' ', Qt::SkipEmptyParts);

    auto wordsMissing = [&](QString text) {
        // A PDF's ligatures ("fi" drawn as one glyph) read back as their compatibility characters.
        text = text.normalized(QString::NormalizationForm_KC).simplified();
        QStringList missing;
        int from = 0; // in order, each once
        for (const QString& w : words) {
            const int at = int(text.indexOf(w, from));
            if (at < 0)
                missing << w;
            else
                from = at + int(w.size());
        }
        return missing;
    };
    QVERIFY2(wordsMissing(r->toText()).isEmpty(), qPrintable(wordsMissing(r->toText()).join(' ')));

    const QString pdf = m_fx->dir() + "/wrap.pdf";
    r->exportPdf(pdf);
    const QString pdfText = textOfPdf(pdf);
    QVERIFY(!pdfText.isEmpty());
    QVERIFY2(wordsMissing(pdfText).isEmpty(), qPrintable(wordsMissing(pdfText).join(' ') + "\n" + pdfText));
    QProcess p;

    const QString rtf = m_fx->dir() + "/wrap.rtf";
    r->exportTo(rtf, qrep::ExportFormat::RichText);
    p.start("unrtf", {"--text", rtf});
    QVERIFY(p.waitForFinished(30000));
    const QString rtfText = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(wordsMissing(rtfText).isEmpty(), qPrintable(wordsMissing(rtfText).join(' ')));

    const QString xls = m_fx->dir() + "/wrap.xls";
    r->exportTo(xls, qrep::ExportFormat::Excel);
    QString error;
    const auto cells = readXls(xls, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    bool whole = false;
    for (const auto& row : cells)
        for (const QVariant& v : row)
            whole = whole || v.toString() == interp;
    QVERIFY(whole);
    // The sheet marks the column's cells as wrapped.
    bool wrapped = false;
    for (const auto& row : r->document().sheet.rows)
        if (row.size() > 2 && row[2].value.toString() == interp)
            wrapped = row[2].wrap;
    QVERIFY(wrapped);
}

// Figures in rooms too narrow for them print whole, in a smaller size of their face, in the PDF
// (read back with pdftotext) as in the viewer's pages: the amounts, the twelve-figure total, the
// quantities, the login times kept as text, the date-times and the date that ends the footer's
// label. Only the names are still shortened with "…".
void TstReport::figuresPrintWholeInNarrowRooms()
{
    auto r = openFeature(m_fx->db(), QStringLiteral("Figures"));
    r->fillParameters({QStringLiteral("11/01/2026"), QStringLiteral("11/30/2026")});
    const qrep::Document& d = r->document();
    const QString pdf = m_fx->dir() + "/figures.pdf";
    r->exportPdf(pdf);
    const QString printed = textOfPdf(pdf);
    QVERIFY(!printed.isEmpty());
    const QString shown = d.toText();

    const QRegularExpression cutFigure(QStringLiteral("\\d[,.:/-]?\u2026"));
    for (const QString& text : {printed, shown}) {
        QCOMPARE(text.count(QStringLiteral("99,999,999.99")), 12);
        QCOMPARE(text.count(QStringLiteral("11/01/2026 03:27:56 PM")), 24); // the login, the charge
        for (const char* whole : {"1,199,999,999.88", "119,988", "as of 11/30/2026", "9,999"})
            QVERIFY2(text.contains(QLatin1String(whole)), qPrintable(QString(whole) + " in\n" + text));
        QVERIFY2(!text.contains(cutFigure), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("DELA CRUZ")), 12);
        QVERIFY2(!text.contains(QStringLiteral("CONCEPCION")), qPrintable(text)); // a name may be shortened
    }
    // In the pages, every figure's item in a size of its own face, smaller than the report's.
    int smaller = 0;
    for (const qrep::TextItem& t : d.pages.at(0).texts) {
        const qrep::DocFont& f = d.fonts.at(size_t(t.font));
        QCOMPARE(f.family, QStringLiteral("DejaVu Sans"));
        if (f.size < 8) {
            QVERIFY2(qrep::isFigure(t.text) || t.text.endsWith(QStringLiteral("11/30/2026")), qPrintable(t.text));
            QVERIFY2(f.size >= 5, qPrintable(QString::number(f.size)));
            ++smaller;
        }
    }
    QVERIFY(smaller >= 12 * 3 + 3);
}

// The rule for a text longer than its room, the room measured from what should still fit: a figure
// (or a line whose cut would take one) is set whole in a smaller size that holds it; a name is
// shortened, but never inside or against a number it holds.
void TstReport::textsTooLongForTheirRoom_data()
{
    using Kind = qrep::TextMeasure::Kind;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fits"); // what the room holds at the font's own size
    QTest::addColumn<QString>("printed"); // "" for the whole text set smaller
    const QString e(QChar(0x2026));
    QTest::newRow("an amount") << int(Kind::Figure) << "1,199,999,999.88" << "1,199,999,999" << "";
    QTest::newRow("a date and time kept as text") << int(Kind::Name) << "11/01/2026 03:27:56 PM" << "11/01/2026 03:27" << "";
    QTest::newRow("a line cut in its date") << int(Kind::Line) << "Total unpaid as of 11/30/2026" << "Total unpaid as of 11/3" + e << "";
    QTest::newRow("a line cut before its date") << int(Kind::Line) << "Total unpaid as of 11/30/2026" << "Total unpaid" + e << "";
    QTest::newRow("a line of names") << int(Kind::Line) << "Printed by: DELA CRUZ, MARIA" << "Printed by: DELA" + e
                                     << "Printed by: DELA" + e;
    QTest::newRow("a name") << int(Kind::Name) << "DELA CRUZ-SANTIAGO, MARIA" << "DELA CRUZ" + e << "DELA CRUZ" + e;
    QTest::newRow("a dose in a description") << int(Kind::Name) << "SALINE 0.9% 500 ML" << "SALINE 0.9" + e << "SALINE" + e;
    QTest::newRow("a number against the cut") << int(Kind::Name) << "ROOM 301 EAST WING" << "ROOM 301 " + e << "ROOM" + e;
}

void TstReport::textsTooLongForTheirRoom()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, fits);
    QFETCH(QString, printed);
    qrep::TextMeasure m;
    qrep::DocFont f{QStringLiteral("DejaVu Sans"), 8, true};
    const qreal room = m.width(f, fits) + 0.01;
    QVERIFY(m.width(f, text) > room);
    const qrep::TextMeasure::Fitted out = m.fit(f, text, room, qrep::TextMeasure::Kind(kind));
    if (printed.isEmpty()) {
        QCOMPARE(out.text, text);
        QVERIFY2(out.size < 8, qPrintable(QString::number(out.size)));
        qrep::DocFont smaller = f;
        smaller.size = out.size;
        QVERIFY(m.width(smaller, text) <= room);
        smaller.size = out.size + 0.1; // the largest size that holds it
        QVERIFY(m.width(smaller, text) > room);
    } else {
        QCOMPARE(out.text, printed);
        QCOMPARE(out.size, 8.0);
    }
}

// The texts of a band line share it: each has the room the line's other texts and totals leave it,
// none is drawn over another (boxes of what is drawn, as measured), two texts of a line stand the gap
// apart, and on a `wrap` line each prints whole on as many lines as it needs; a centre text stays
// centred. A page header grows with its wrapped lines, and a hidden page header or footer line takes
// no room: the body starts right under the visible header, the footer ends at the bottom margin.
void TstReport::bandLineTextsShareTheLine_data()
{
    QTest::addColumn<QString>("lines"); // band lines of the template under test
    QTest::addColumn<QStringList>("whole"); // texts printed whole (a wrapped text's lines joined)
    QTest::addColumn<QStringList>("shortened"); // texts printed shortened with "…", by their start
    // "A|B": B's line directly under A's, no blank between (the column headings' rule aside);
    // "A|": A's line ends at the page's bottom margin.
    QTest::addColumn<QStringList>("below");
    QTest::addColumn<QStringList>("single"); // texts that fit their room: each on one line, as it is
    QTest::addColumn<QStringList>("centred"); // texts whose room is centred on the line, by their start
    QTest::addColumn<QStringList>("apart"); // "A|B": A left of B on one line, the gap between (by their start)
    const QString tech = QStringLiteral("Technician: CUNANAN-PANGILINAN, JOEL ANTHONY PANGAN");
    const QString pulmo = QStringLiteral("Pulmonologist: SANTOS-VILLAREAL, MARIA CONCEPCION DE LOS REYES");
    const QString diagnosis = QStringLiteral("Diagnosis: COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK; CHRONIC OBSTRUCTIVE "
                                             "PULMONARY DISEASE IN ACUTE EXACERBATION");
    const QString hospital = QStringLiteral("OUR LADY OF THE HOLY ROSARY AND SAINT VINCENT MEMORIAL MEDICAL CENTER, INC.");
    const QStringList none;
    QTest::newRow("a long left and a long right text") << QStringLiteral("reportfooter left=\"%1\" right=\"%2\"").arg(tech, pulmo)
                                                       << none << QStringList{"Technician:", "Pulmonologist:"} << none << none
                                                       << none << QStringList{"Technician:|Pulmonologist:"};
    QTest::newRow("the same, wrapped") << QStringLiteral("reportfooter left=\"%1\" right=\"%2\" wrap").arg(tech, pulmo)
                                       << QStringList{tech, pulmo} << none << none << none << none
                                       << QStringList{"Technician:|Pulmonologist:"};
    QTest::newRow("a short left beside a long wrapped right")
        << QStringLiteral("reportfooter left=\"Case No.: 2026-0001\" right=\"%1\" wrap").arg(diagnosis)
        << QStringList{"Case No.: 2026-0001", diagnosis} << none << none << QStringList{"Case No.: 2026-0001"} << none
        << QStringList{"Case No.:|Diagnosis:"};
    QTest::newRow("a centre text between left and right")
        << QStringLiteral("reportfooter left=\"%1\" center=\"CHARGE SLIP\" right=\"%2\" wrap").arg(tech, pulmo)
        << QStringList{tech, "CHARGE SLIP", pulmo} << none << none << QStringList{"CHARGE SLIP"} << QStringList{"CHARGE SLIP"}
        << QStringList{"Technician:|CHARGE SLIP", "CHARGE SLIP|Pulmonologist:"};
    // The short left text leaves room it does not need: the centre text does not take it.
    QTest::newRow("a long centre text between two short side texts")
        << QStringLiteral("reportfooter left=\"Ref. No.: 2026-0001\" center=\"%1\" right=\"Printed: 11/30/2026 03:27 PM\" wrap")
               .arg(hospital)
        << QStringList{"Ref. No.: 2026-0001", hospital, "Printed: 11/30/2026 03:27 PM"} << none << none
        << QStringList{"Ref. No.: 2026-0001", "Printed: 11/30/2026 03:27 PM"} << QStringList{"OUR LADY"}
        << QStringList{"Ref. No.:|OUR LADY", "OUR LADY|Printed:"};
    QTest::newRow("a total in the first column beside a label")
        << QStringLiteral("reportfooter left=\"Grand total of the period\" totals bold")
        << QStringList{"Grand total of the period", "625.00"} << none << none << QStringList{"Grand total of the period"}
        << none << none;
    QTest::newRow("a page header: the hospital's name wrapped, a hidden line")
        << QStringLiteral("pageheader center=\"%1\" size=12 bold wrap\n"
                          "pageheader left=\"Charge slip no.: 1\" hide=\"1 = 1\"\n"
                          "pageheader left=\"Assessment no.: PA1\" right=\"Patient no.: 2026\"")
               .arg(hospital)
        << QStringList{hospital, "Assessment no.: PA1"} << none << QStringList{"INC.|Assessment no.: PA1"}
        << QStringList{"Assessment no.: PA1", "Patient no.: 2026"} << QStringList{"OUR LADY"}
        << QStringList{"Assessment no.:|Patient no.:"};
    QTest::newRow("a hidden last page header line: the rows start under the headings")
        << QStringLiteral("pageheader left=\"Assessment no.: PA1\"\n"
                          "pageheader left=\"Charge slip no.: 1\" hide=\"1 = 1\"")
        << none << none << QStringList{"Assessment no.: PA1|Amount", "Amount|100.00"} << none << none << none;
    QTest::newRow("a hidden page footer line: the footer ends at the bottom margin")
        << QStringLiteral("pagefooter left=\"Continued on the next page\" hide=\"1 = 1\"\n"
                          "pagefooter right=\"Page {#page} of {#pages}\"")
        << none << none << QStringList{"Page 1 of 1|"} << none << none << none;
    // A short text beside a long one has just its own width, and still prints on one line.
    for (const char* number : {"Trans. No.: 700108", "Trans. No.: 1", "Admission No.: 300033", "Room: ICU-301"})
        QTest::newRow(qPrintable(QStringLiteral("a long name beside \"%1\"").arg(number)))
            << QStringLiteral("reportfooter left=\"Patient: %1\" right=\"%2\" wrap").arg(pulmo.repeated(2), number) << none
            << none << none << QStringList{number} << none << QStringList{QStringLiteral("Patient:|") + number};
}

void TstReport::bandLineTextsShareTheLine()
{
    QFETCH(QString, lines);
    QFETCH(QStringList, whole);
    QFETCH(QStringList, shortened);
    QFETCH(QStringList, below);
    QFETCH(QStringList, single);
    QFETCH(QStringList, centred);
    QFETCH(QStringList, apart);
    Report r;
    r.loadText(QStringLiteral("report paper=Letter font=\"DejaVu Sans\" size=9 margins=15\n"
                              "table T location=CLINICAL_AREA..tbRptExam\n"
                              "query T\nSELECT Patient, Amount FROM {T} WHERE Amount IS NOT NULL ORDER BY Amount LIMIT 5\nend\n"
                              "column Amount type=money align=right width=30\ncolumn Patient\ntotal Amount sum\n") +
                   lines + '\n',
               "Shared.rpt");
    r.logOnAll(QStringLiteral("CLINICAL_AREA"));
    const qrep::Document& d = r.document();
    QCOMPARE(d.pageCount(), 1);
    const std::vector<qrep::TextItem>& items = d.pages[0].texts;

    qrep::TextMeasure m;
    auto drawn = [&](const qrep::TextItem& t) { return drawnBox(t, d, m); };
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            const QRectF o = drawn(items[i]).intersected(drawn(items[j]));
            QVERIFY2(o.width() <= 0.1 || o.height() <= 0.1,
                     qPrintable(QStringLiteral("\"%1\" over \"%2\"").arg(items[i].text, items[j].text)));
        }

    // A text's lines share its room, one under the other: every item with the lines that follow it.
    QStringList texts;
    for (const qrep::TextItem& first : items) {
        QString text = first.text;
        QRectF last = first.rect;
        texts << text;
        for (bool more = true; more;) {
            more = false;
            for (const qrep::TextItem& t : items)
                if (qAbs(t.rect.left() - last.left()) < 0.01 && qAbs(t.rect.width() - last.width()) < 0.01 &&
                    qAbs(t.rect.top() - last.bottom()) < 0.01) {
                    text += ' ' + t.text;
                    texts << text;
                    last = t.rect;
                    more = true;
                    break;
                }
        }
    }
    for (const QString& w : whole)
        QVERIFY2(texts.contains(w), qPrintable(w + " not whole in:\n" + texts.join('\n')));
    for (const QString& s : shortened) {
        bool found = false;
        for (const qrep::TextItem& t : items)
            found = found || (t.text.startsWith(s) && t.text.endsWith(QChar(0x2026)));
        QVERIFY2(found, qPrintable(s + " not shortened"));
    }
    for (const QString& text : single) {
        bool found = false;
        for (const qrep::TextItem& t : items)
            found = found || t.text == text;
        QVERIFY2(found, qPrintable(text + " not on one line in:\n" + texts.join('\n')));
    }
    for (const QString& pair : below) {
        const QString above = pair.section('|', 0, 0), under = pair.section('|', 1);
        const qrep::TextItem* a = nullptr;
        const qrep::TextItem* b = nullptr;
        for (const qrep::TextItem& t : items) {
            if (t.text.contains(above))
                a = &t;
            if (t.text.startsWith(under))
                b = &t;
        }
        QVERIFY2(a && (b || under.isEmpty()), qPrintable(pair));
        if (under.isEmpty()) {
            const qreal end = d.pageSize.height() - d.margins.bottom();
            QVERIFY2(qAbs(a->rect.bottom() - end) < 0.01,
                     qPrintable(QStringLiteral("%1 ends at %2, the bottom margin at %3").arg(above).arg(a->rect.bottom()).arg(
                         end)));
            continue;
        }
        // The column headings' rule keeps a few points under them; a blank line is a whole line.
        const qreal between = b->rect.top() - a->rect.bottom();
        QVERIFY2(
            between > -0.01 && between < b->rect.height() / 2,
            qPrintable(
                QStringLiteral("%1 ends at %2, %3 starts at %4").arg(above).arg(a->rect.bottom()).arg(under).arg(b->rect.top())));
    }
    // A text's first line, by its start.
    auto startingWith = [&](const QString& start) -> const qrep::TextItem* {
        for (const qrep::TextItem& t : items)
            if (t.text.startsWith(start))
                return &t;
        return nullptr;
    };
    const qreal middle = (d.margins.left() + d.pageSize.width() - d.margins.right()) / 2;
    for (const QString& text : centred) {
        const qrep::TextItem* t = startingWith(text);
        QVERIFY2(t, qPrintable(text));
        const qreal at = t->rect.center().x();
        QVERIFY2(qAbs(at - middle) < 0.01,
                 qPrintable(QStringLiteral("%1 centred at %2, the line's middle at %3").arg(text).arg(at).arg(middle)));
    }
    // Two texts of a line are the 4-point gap between their rooms and 2 points inside each apart.
    for (const QString& pair : apart) {
        const QString left = pair.section('|', 0, 0), right = pair.section('|', 1);
        const qrep::TextItem* a = startingWith(left);
        const qrep::TextItem* b = startingWith(right);
        QVERIFY2(a && b && qAbs(a->rect.top() - b->rect.top()) < 0.01, qPrintable(pair));
        const qreal between = b->rect.left() - a->rect.right();
        QVERIFY2(between > 8 - 0.01, qPrintable(QStringLiteral("%1 and %2 %3 pt apart").arg(left, right).arg(between)));
    }
}

// The 40 x 20 logo drawn into its 30 x 30 mm box: full width, half height, centred; the missing
// signature leaves its box empty and fails nothing; the .rtf carries the logo as PNG.
void TstReport::picturesScaledIntoTheirBox()
{
    auto r = openFeature(m_fx->db(), QStringLiteral("Picture"));
    const qrep::Document& d = r->document();
    QCOMPARE(d.pageCount(), 1);
    const auto& pics = d.pages[0].pictures;
    QCOMPARE(int(pics.size()), 4);
    QCOMPARE(pics[0].image.size(), QSize(40, 20));
    QVERIFY(pics[1].image.isNull()); // absent file: an empty box
    QVERIFY(!pics[2].image.isNull()); // from resources
    QVERIFY(pics[3].image.isNull()); // "NEBULIZATION.png" does not exist
    const qreal k = 72.0 / 25.4;
    QCOMPARE(qRound(pics[0].box.width() / k), 30);
    QCOMPARE(qRound(pics[1].box.right()), qRound(d.pageSize.width() - d.margins.right()));
    const QRectF drawn = qrep::fitInto(pics[0].image.size(), pics[0].box);
    QCOMPARE(qRound(drawn.width() / k), 30);
    QCOMPARE(qRound(drawn.height() / k), 15);
    QCOMPARE(drawn.center(), pics[0].box.center());

    // Painted: red in the middle of the box, white above the picture inside the box.
    QImage img(d.pageSize.toSize() * 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        d.paint(p, 0, 2.0);
    }
    const QPoint mid = (pics[0].box.center() * 2).toPoint();
    QCOMPARE(QColor(img.pixel(mid)).red(), 200);
    QCOMPARE(img.pixel((QPointF(pics[0].box.center().x(), pics[0].box.top() + 3) * 2).toPoint()), QColor(Qt::white).rgb());

    const QString rtf = m_fx->dir() + "/pic.rtf";
    r->exportTo(rtf, qrep::ExportFormat::RichText);
    QFile f(rtf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("\\pngblip"));
    r->exportPdf(m_fx->dir() + "/pic.pdf");
    r->exportTo(m_fx->dir() + "/pic.xls", qrep::ExportFormat::Excel);
}

// The revoked line is red and the large one bold in the laid-out pages (so in viewer, printer and
// PDF), the .rtf colours and bolds them, and the .xls still reads back with them.
void TstReport::conditionsColourAndBoldEveryOutput()
{
    auto r = openFeature(m_fx->db(), QStringLiteral("Formula"));
    r->setParameter(QStringLiteral("Discount"), 0);
    const qrep::Document& d = r->document();
    auto itemOf = [&](const QString& text) -> const qrep::TextItem* {
        for (const qrep::TextItem& t : d.pages[0].texts)
            if (t.text == text)
                return &t;
        return nullptr;
    };
    QVERIFY(itemOf("CPT") && itemOf("ABG") && itemOf("NEBULIZATION"));
    QCOMPARE(QColor(itemOf("CPT")->color), QColor(Qt::red));
    QCOMPARE(QColor(itemOf("NEBULIZATION")->color), QColor(Qt::black));
    QVERIFY(d.fonts[size_t(itemOf("ABG")->font)].bold);
    QVERIFY(!d.fonts[size_t(itemOf("NEBULIZATION")->font)].bold);
    QVERIFY(!itemOf("SPIROMETRY")); // the zero line is hidden
    QVERIFY(d.pageLines(0).contains("Nothing was revoked") == false);

    const QString rtf = m_fx->dir() + "/cond.rtf";
    r->exportTo(rtf, qrep::ExportFormat::RichText);
    QFile f(rtf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.contains("\\red255\\green0\\blue0;"));
    QVERIFY(bytes.contains("\\cf2 CPT}"));
    QVERIFY(bytes.contains("\\b ABG}"));

    const QString xls = m_fx->dir() + "/cond.xls";
    r->exportTo(xls, qrep::ExportFormat::Excel);
    QString error;
    const auto cells = readXls(xls, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    bool sawCpt = false, sawSpiro = false;
    for (const auto& row : cells)
        for (const QVariant& v : row) {
            sawCpt = sawCpt || v.toString() == "CPT";
            sawSpiro = sawSpiro || v.toString() == "SPIROMETRY";
        }
    QVERIFY(sawCpt);
    QVERIFY(!sawSpiro);
}

// The .xls of the cross-tabs, read back: counts and fees as numbers, the totals per line and
// column and the grand totals where the pages have them.
void TstReport::crossTabInTheSheet()
{
    auto r = openFeature(m_fx->db(), QStringLiteral("CrossTab"));
    const QString xls = m_fx->dir() + "/crosstab.xls";
    r->exportTo(xls, qrep::ExportFormat::Excel);
    QString error;
    const auto cells = readXls(xls, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    auto rowStarting = [&](const QString& head, int nth) -> const std::vector<QVariant>* {
        for (const auto& row : cells)
            if (!row.empty() && row[0].toString() == head && nth-- == 0)
                return &row;
        return nullptr;
    };
    // Days 1 to 12 and the total: the count's total line holds 4, 3, 4, ... and 41 in all.
    const auto* counts = rowStarting("Total", 0);
    QVERIFY(counts);
    QCOMPARE(counts->at(1).typeId(), QMetaType::Double);
    QCOMPARE(counts->at(1).toDouble(), 4.0);
    QCOMPARE(counts->at(13).toDouble(), 41.0);
    const auto* icu = rowStarting("ICU", 0);
    QVERIFY(icu);
    QCOMPARE(icu->at(13).toDouble(), 11.0); // the row total
    // Fees: the ABG line's total, each station's total and the grand total, exact to the centavo.
    const auto* abg = rowStarting("ABG", 0);
    QVERIFY(abg);
    QCOMPARE(abg->at(5).toDouble(), 1981.75);
    const auto* all = rowStarting("All", 0);
    QVERIFY(all);
    for (int c = 1; c <= 4; ++c)
        QCOMPARE(all->at(size_t(c)).toDouble(), 1505.0);
    QCOMPARE(all->at(5).toDouble(), 6020.0);
    // The headings are texts: the stations in order.
    const auto* heads = rowStarting("Fees by kind", 0);
    QVERIFY(heads);
    QCOMPARE(heads->at(1).toString(), QStringLiteral("ER"));
    QCOMPARE(heads->at(5).toString(), QStringLiteral("All"));
}

// A subreport that is not there, or one that runs itself without end, fails the layout with a
// message; nothing is left half-done in the report.
void TstReport::subreportFailuresAreTold()
{
    m_fx->db().execScript("CREATE TABLE CLINICAL_AREA..tbRptS (K TEXT); INSERT INTO CLINICAL_AREA..tbRptS VALUES ('A');");
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QString& text) {
        QFile f(dir.path() + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    const QString head = "report\ntable S location=CLINICAL_AREA..tbRptS\nquery S\n SELECT K FROM {S}\nend\ncolumn K\n";
    write("Missing.rpt", head + "reportfooter subreport=\"Nope.rpt\"\n");
    write("Loop.rpt", head + "parameter P\nreportfooter subreport=\"loop.RPT\" with=\"K\"\n");
    for (const char* name : {"Missing.rpt", "Loop.rpt"}) {
        Report r;
        r.load(dir.path() + "/" + name);
        r.logOnAll("CLINICAL_AREA");
        try {
            r.document();
            QFAIL(name);
        } catch (const ReportError& e) {
            QVERIFY2(e.message().contains("Nope.rpt") || e.message().contains("too deep"), qPrintable(e.message()));
        }
    }
}

// Formulas compute over fetched fields only: anything else is refused when the template opens or,
// for a name only the data can tell, when it is laid out. A field holding SQL is only text.
void TstReport::badFormulasAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("atOpen");
    QTest::newRow("no such function") << "reportfooter left=\"{=query('SELECT 1')}\"" << true;
    QTest::newRow("file function") << "compute X expr=\"readfile('/etc/passwd')\"" << true;
    QTest::newRow("syntax") << "compute X expr=\"1 +\"" << true;
    QTest::newRow("unclosed text") << "reportfooter left=\"{='abc}\"" << true;
    QTest::newRow("unknown field") << "column X expr=\"Nope * 2\"" << false;
    QTest::newRow("text times number") << "column X expr=\"Item * 2\"" << false;
    QTest::newRow("unknown group") << "column X expr=\"sum(Amount, Nowhere)\"" << false;
    QTest::newRow("bad colour") << "detailstyle color=notacolour" << true;
    QTest::newRow("undeclared cross-tab") << "reportfooter crosstab=Nowhere" << true;
    QTest::newRow("cross-tab without columns") << "crosstab C rows=Item value=Amount" << true;
    QTest::newRow("section without table") << "section S" << true;
    QTest::newRow("section footer outside a section") << "sectionfooter left=x" << true;
    QTest::newRow("self reference") << "compute X expr=\"X + 1\"\ncolumn X" << false;
}

void TstReport::badFormulasAreRefused()
{
    QFETCH(QString, line);
    QFETCH(bool, atOpen);
    m_fx->db().execScript("CREATE TABLE CLINICAL_AREA..tbRptF (Item TEXT, Amount REAL);"
                          "INSERT INTO CLINICAL_AREA..tbRptF VALUES ('DROP TABLE tbRptF', 5);");
    const QString text = "report\ntable F location=CLINICAL_AREA..tbRptF\nquery F\n SELECT * FROM {F}\nend\n"
                         "column Item\ncolumn Amount type=money\n" +
                         line + "\n";
    Report r;
    if (atOpen) {
        QVERIFY_THROWS_EXCEPTION(ReportError, r.loadText(text, "Bad.rpt"));
        return;
    }
    r.loadText(text, "Bad.rpt");
    r.logOnAll("CLINICAL_AREA");
    QVERIFY_THROWS_EXCEPTION(ReportError, r.document());

    // The SQL in a field is shown as the text it is; the table is still there.
    Report ok;
    ok.loadText("report\ntable F location=CLINICAL_AREA..tbRptF\nquery F\n SELECT * FROM {F}\nend\n"
                "column Item expr=\"upper(Item) & '!'\"\n",
                "Ok.rpt");
    ok.logOnAll("CLINICAL_AREA");
    QVERIFY(ok.toText().contains("DROP TABLE TBRPTF!"));
    QCOMPARE(m_fx->db().query("SELECT count(*) FROM CLINICAL_AREA..tbRptF").value(0, 0).toInt(), 1);
}

void TstReport::groupsAndTotals()
{
    auto r = openCensus();
    const qrep::Document& d = r->document();
    QCOMPARE(d.pageCount(), 2);
    // Groups in order of their value, each once, on the page where it starts.
    QCOMPARE(int(d.groups.size()), 3);
    QCOMPARE(d.groups[0].label, QStringLiteral("ICU"));
    QCOMPARE(d.groups[2].label, QStringLiteral("WARD"));
    QCOMPARE(d.groups[0].page, 0);
    // Totals: 20 patients per department (the late exam is outside the period); the sum skips the
    // exam without an amount (row 10, ICU).
    const QStringList all = d.pageLines(0) + d.pageLines(1);
    double icu = 0, opd = 0;
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 1 && i != 10)
            icu += 100 + i * 12.5;
        if (i % 3 == 0)
            opd += 100 + i * 12.5;
    }
    QVERIFY2(all.contains(QStringLiteral("Total ICU 20 %1").arg(QLocale(QLocale::English).toString(icu, 'f', 2))),
             qPrintable(all.join('\n')));
    QVERIFY2(all.contains(QStringLiteral("Total OPD 20 %1").arg(QLocale(QLocale::English).toString(opd, 'f', 2))),
             qPrintable(all.join('\n')));
    double grand = 0;
    for (int i = 0; i < 60; ++i)
        if (i != 10)
            grand += 100 + i * 12.5;
    QVERIFY2(all.contains(QStringLiteral("Grand total 60 %1").arg(QLocale(QLocale::English).toString(grand, 'f', 2))),
             qPrintable(all.join('\n')));
    // Every page has its header and "Page N of M".
    QVERIFY(d.pageLines(0).contains("EXAM CENSUS - Pulmonary"));
    QVERIFY(d.pageLines(1).contains("EXAM CENSUS - Pulmonary"));
    QVERIFY(d.pageLines(1).last().endsWith("Page 2 of 2"));
    // Parameters shown as dates.
    QVERIFY(d.pageLines(0).contains("Period: 03/01/2017 to 03/31/2017 Prepared by Records Office"));

    // A period without exams: one page with its header, no group, zero totals.
    r->fillParameters({"01/01/2016", "01/31/2016"});
    const qrep::Document& empty = r->document();
    QCOMPARE(empty.pageCount(), 1);
    QVERIFY(empty.groups.empty());
    QVERIFY(empty.pageLines(0).contains("Grand total 0 0.00"));
    QVERIFY(empty.pageLines(0).last().endsWith("Page 1 of 1"));
}

void TstReport::pageSizes_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("customMm");
    QTest::addColumn<QMarginsF>("marginsMm");
    QTest::addColumn<QSizeF>("points");
    const QMarginsF usual(12, 12, 12, 12);
    QTest::newRow("A4 portrait") << int(qrep::Paper::A4) << int(qrep::Orientation::Portrait) << QSizeF() << usual
                                 << QSizeF(595.28, 841.89);
    QTest::newRow("letter landscape") << int(qrep::Paper::Letter) << int(qrep::Orientation::Landscape) << QSizeF() << usual
                                      << QSizeF(792, 612);
    QTest::newRow("half-letter") << int(qrep::Paper::HalfLetter) << int(qrep::Orientation::Portrait) << QSizeF()
                                 << QMarginsF(20, 5, 8, 15) << QSizeF(396, 612);
    QTest::newRow("legal landscape") << int(qrep::Paper::Legal) << int(qrep::Orientation::Landscape) << QSizeF() << usual
                                     << QSizeF(1008, 612);
    QTest::newRow("slip 100 x 150 mm") << int(qrep::Paper::Custom) << int(qrep::Orientation::Portrait) << QSizeF(100, 150)
                                       << QMarginsF(5, 5, 5, 5) << QSizeF(283.46, 425.2);
}

void TstReport::pageSizes()
{
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(QSizeF, customMm);
    QFETCH(QMarginsF, marginsMm);
    QFETCH(QSizeF, points);
    auto r = openCensus();
    if (customMm.isValid())
        r->setPaperSize(customMm);
    else
        r->setPaper(qrep::Paper(paper));
    r->setOrientation(qrep::Orientation(orientation));
    r->setMargins(marginsMm);
    const qrep::Document& d = r->document();
    QCOMPARE(d.pageSize, points);
    // Every text stays on the page, inside the margins of its side, and the first text of the body
    // starts at the left margin.
    const qreal k = 72.0 / 25.4;
    const QRectF inside =
        QRectF(QPointF(0, 0), points)
            .adjusted(marginsMm.left() * k, marginsMm.top() * k, -marginsMm.right() * k, -marginsMm.bottom() * k);
    qreal leftmost = 1e9;
    for (const qrep::Page& p : d.pages)
        for (const qrep::TextItem& t : p.texts) {
            QVERIFY2(inside.adjusted(-0.01, -0.01, 0.01, 0.01).contains(t.rect), qPrintable(t.text));
            leftmost = std::min(leftmost, t.rect.left());
        }
    QVERIFY(leftmost < inside.left() + 3);
    // The PDF has pages of that size, whatever it is.
    const QString pdf = m_fx->dir() + "/size.pdf";
    r->exportPdf(pdf);
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = re.match(out);
    QVERIFY2(m.hasMatch(), qPrintable(out));
    QVERIFY2(std::abs(m.captured(1).toDouble() - points.width()) < 1 && std::abs(m.captured(2).toDouble() - points.height()) < 1,
             qPrintable(out));
    // Nonsense is refused.
    QVERIFY_THROWS_EXCEPTION(ReportError, r->setPaperSize(QSizeF(10, 3000)));
    QVERIFY_THROWS_EXCEPTION(ReportError, r->setMargins(QMarginsF(-1, 0, 0, 0)));
}

// ---- exports ------------------------------------------------------------------------------------

void TstReport::xlsReadsBackWithFreexl()
{
    auto r = openCensus();
    const QString path = m_fx->dir() + "/census.xls";
    r->exportTo(path, qrep::ExportFormat::Excel);
    QString error;
    const auto cells = readXls(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto want = expectedCells(r->document().sheet);
    QCOMPARE(cells.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        QVERIFY2(cells[i] == want[i],
                 qPrintable(QStringLiteral("row %1:\n got: %2\nwant: %3").arg(i).arg(describe(cells, i), describe(want, i))));
    // The same cells the screen shows: the headings, a detail line, the grand total as a number.
    const QStringList lines = r->document().pageLines(0);
    QVERIFY(lines.contains(QStringLiteral("Date Patient Amount")));
    bool headings = false, detail = false, grand = false;
    for (const auto& row : cells) {
        headings = headings || (row[0] == QVariant("Date") && row[1] == QVariant("Patient") && row[2] == QVariant("Amount"));
        detail = detail || (row[0] == QVariant("03/02/2017") && row[1] == QVariant("PATIENT 01") && row[2] == QVariant(112.5));
        grand = grand || (row[0] == QVariant("Grand total") && row[1] == QVariant(60.0));
    }
    QVERIFY(headings && detail && grand);
    QVERIFY(lines.contains(QStringLiteral("03/02/2017 PATIENT 01 112.50")));
}

void TstReport::xlsLargeStringsAndSectors()
{
    // Enough distinct texts to fill the string table's CONTINUE records (texts longer than a record,
    // texts outside Latin-1, one over the longest cell text, which is cut) and a file beyond the reach
    // of the header's 109 FAT sectors, which needs DIFAT sectors.
    qrep::Sheet s;
    s.columnWidthsMm = {30, 30, 30};
    for (int i = 0; i < 9000; ++i) {
        QString t = QStringLiteral("%1 %2").arg(i).arg(QString(QChar(i % 2 ? 0x3B1 : 'a')).repeated(400 + i % 300));
        if (i == 5)
            t = QString(QChar('z')).repeated(20000);
        if (i == 6)
            t = QString(QChar(0x3B1)).repeated(9000);
        s.rows.push_back({qrep::Cell{t, QString(), false}, qrep::Cell{double(i) / 3, QStringLiteral("#,##0.000"), false},
                          qrep::Cell{QStringLiteral("same"), QString(), true}});
    }
    const QString path = m_fx->dir() + "/large.xls";
    qrep::writeXls(s, "Large", path);
    QVERIFY(QFileInfo(path).size() > 109 * 128 * 512);
    QString error;
    const auto cells = readXls(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto want = expectedCells(s);
    QCOMPARE(cells.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        QVERIFY2(cells[i] == want[i], qPrintable(QStringLiteral("row %1 differs").arg(i)));
}

void TstReport::xlsRowLimit()
{
    // 150,000 rows under two heading rows: three worksheets, each starting with the headings, the
    // rows continuing in order, none lost or doubled.
    qrep::Sheet s;
    s.columnWidthsMm = {30, 30};
    s.rows.push_back({qrep::Cell{QStringLiteral("CENSUS"), QString(), true}});
    s.rows.push_back({qrep::Cell{QStringLiteral("No."), QString(), true}, qrep::Cell{QStringLiteral("Name"), QString(), true}});
    s.headingRows = 2;
    const int body = 150000;
    for (int i = 0; i < body; ++i)
        s.rows.push_back({qrep::Cell{double(i), QStringLiteral("#,##0"), false},
                          qrep::Cell{QStringLiteral("P%1").arg(i % 7), QString(), false}});
    const QString path = m_fx->dir() + "/long.xls";
    qrep::writeXls(s, "Census", path);

    const void* h = nullptr;
    QCOMPARE(freexl_open(path.toLocal8Bit().constData(), &h), FREEXL_OK);
    unsigned int count = 0;
    QCOMPARE(freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count), FREEXL_OK);
    QCOMPARE(count, 3u);
    int next = 0;
    for (unsigned short k = 0; k < count; ++k) {
        const char* name = nullptr;
        QCOMPARE(freexl_get_worksheet_name(h, k, &name), FREEXL_OK);
        QCOMPARE(QString::fromUtf8(name), k == 0 ? QStringLiteral("Census") : QStringLiteral("Census (%1)").arg(k + 1));
        QCOMPARE(freexl_select_active_worksheet(h, k), FREEXL_OK);
        unsigned int rows = 0;
        unsigned short cols = 0;
        QCOMPARE(freexl_worksheet_dimensions(h, &rows, &cols), FREEXL_OK);
        QVERIFY(rows <= unsigned(qrep::kXlsMaxRows));
        FreeXL_CellValue v;
        QCOMPARE(freexl_get_cell_value(h, 1, 1, &v), FREEXL_OK);
        QCOMPARE(QString::fromUtf8(v.value.text_value), QStringLiteral("Name"));
        for (unsigned r = 2; r < rows; ++r) {
            QCOMPARE(freexl_get_cell_value(h, r, 0, &v), FREEXL_OK);
            QCOMPARE(v.type, FREEXL_CELL_DOUBLE);
            if (int(v.value.double_value) != next)
                QFAIL(
                    qPrintable(QStringLiteral("sheet %1 row %2: %3, want %4").arg(k).arg(r).arg(v.value.double_value).arg(next)));
            ++next;
        }
    }
    freexl_close(h);
    QCOMPARE(next, body);
}

void TstReport::rtfReadsBackWithUnrtf()
{
    auto r = openCensus();
    const QString path = m_fx->dir() + "/census.rtf";
    r->exportTo(path, qrep::ExportFormat::RichText);
    // unrtf reads the file; its HTML rendering keeps every character, and Qt reads that as text.
    QProcess unrtf;
    unrtf.start("unrtf", {"--html", path});
    QVERIFY(unrtf.waitForFinished(30000));
    QCOMPARE(unrtf.exitCode(), 0);
    QTextDocument html;
    html.setHtml(QString::fromUtf8(unrtf.readAllStandardOutput()));
    QStringList got;
    for (const QString& l : html.toPlainText().split('\n')) {
        const QString s = l.simplified();
        if (!s.isEmpty())
            got << s;
    }
    QStringList want;
    const qrep::Document& d = r->document();
    for (int p = 0; p < d.pageCount(); ++p)
        want += d.pageLines(p);
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i)
        QCOMPARE(got[i], want[i]);
    QVERIFY(want.contains(QStringLiteral("03/09/2017 PE\u00d1A, JOS\u00c9 {JR} 200.00")));
}

void TstReport::pdfAndPrintFallback()
{
    auto r = openCensus();
    const QString path = m_fx->dir() + "/census.pdf";
    r->exportPdf(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>"),
             qsizetype(2));
    // An unwritable path fails with a reason, and leaves nothing behind.
    QVERIFY_THROWS_EXCEPTION(ReportError, r->exportPdf(m_fx->dir() + "/no/such/folder/x.pdf"));

    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed: the fallback is not taken");
    qui::MsgScript::reset();
    // The printed file holds patients' data: its owner's only, whatever the umask; the documents
    // folder keeps the mode it has.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    QCOMPARE(::chmod(QFile::encodeName(documents).constData(), 0751), 0);
    const mode_t umaskBefore = ::umask(022);
    auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const qrep::PrintOutcome out = qrep::printReport(*r);
    QVERIFY(!out.printed);
    QVERIFY(out.pdfPath.startsWith(documents + "/ExamCensus."));
    QVERIFY(out.pdfPath.endsWith(".pdf"));
    QVERIFY(QFileInfo(out.pdfPath).size() > 1000);
    QCOMPARE(qui::MsgScript::texts(), QStringList{qrep::savedInsteadText(out.pdfPath)});
    // A second print in the same second gets its own file.
    const qrep::PrintOutcome again = qrep::printDocument(r->document());
    ::umask(umaskBefore);
    QVERIFY(again.pdfPath != out.pdfPath && QFile::exists(again.pdfPath));
    QCOMPARE(modeOf(out.pdfPath), 0600);
    QCOMPARE(modeOf(again.pdfPath), 0600);
    QCOMPARE(modeOf(documents), 0751);
}

// ---- the viewer windows -------------------------------------------------------------------------

void TstReport::pagesToPrint_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QList<int>>("sent");
    QTest::newRow("all") << 3 << 0 << 0 << 1 << QList<int>{0, 1, 2};
    QTest::newRow("a range") << 5 << 2 << 3 << 1 << QList<int>{1, 2};
    QTest::newRow("two copies collated") << 2 << 0 << 0 << 2 << QList<int>{0, 1, 0, 1};
    QTest::newRow("range past the end") << 3 << 2 << 9 << 1 << QList<int>{1, 2};
    QTest::newRow("from only") << 4 << 3 << 0 << 1 << QList<int>{2, 3};
    QTest::newRow("empty range") << 3 << 3 << 2 << 1 << QList<int>{};
    QTest::newRow("no pages") << 0 << 0 << 0 << 3 << QList<int>{};
}

void TstReport::pagesToPrint()
{
    QFETCH(int, pages);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(QList<int>, sent);
    const std::vector<int> got = qrep::pagesToPrint(pages, from, to, copies);
    QCOMPARE(QList<int>(got.begin(), got.end()), sent);
}

// "&Print" goes through the printer dialog where a printer is installed (cancelling keeps the window
// open); with none, both it and a caller's direct print give the PDF in the documents folder.
void TstReport::viewerPrintAsksWhereAPrinterIs()
{
    int asked = 0;
    qrep::setPrintDialog([&](QPrinter&, QWidget*) {
        ++asked;
        return false;
    });
    auto r = openCensus();
    frmReportViewer w;
    w.setReport(r);
    w.show();
    qui::MsgScript::reset();
    w.cmdPrint_Click();
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QCOMPARE(asked, 0);
        QCOMPARE(qui::MsgScript::texts().size(), 1);
        QVERIFY(qui::MsgScript::texts().first().startsWith("No printer is installed on this workstation."));
        QVERIFY(!w.isVisible());
    } else {
        QCOMPARE(asked, 1);
        QVERIFY(w.isVisible()); // cancelled: nothing printed, the window stays
    }
    qrep::setPrintDialog(nullptr);
    // A caller's direct print never asks.
    qrep::setPrintDialog([&](QPrinter&, QWidget*) {
        ++asked;
        return true;
    });
    const int before = asked;
    const qrep::PrintOutcome out = qrep::printDocument(r->document());
    QCOMPARE(asked, before);
    QVERIFY(out.printed || QFile::exists(out.pdfPath));
    qrep::setPrintDialog(nullptr);
}

void TstReport::viewerWindow()
{
    auto r = openCensus();
    bool unloaded = false;
    {
        frmReportViewer w;
        QObject::connect(&w, &frmReportViewer::unloaded, [&] { unloaded = true; });
        QCOMPARE(w.windowTitle(), QStringLiteral("VIEW REPORT"));
        w.setReport(r);
        w.setShowGroupTree(true);
        w.setWindowTitle("Monthly Report");
        w.show();
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(w.cmdPrint->text(), QStringLiteral("&Print"));
        QCOMPARE(w.cmdMore->text(), QStringLiteral("&More"));
        QCOMPARE(w.CRViewer1->pageCount(), 2);
        QCOMPARE(w.CRViewer1->zoomLevel(), int(qrep::ReportView::PageWidth));
        QCOMPARE(w.CRViewer1->pageLabel()->text(), QStringLiteral("Page 1 of 2"));
        QVERIFY(w.CRViewer1->groupTree()->isVisible());
        QCOMPARE(w.CRViewer1->groupTree()->topLevelItemCount(), 3);
        // The viewer fills the window; page width fills the viewer.
        QCOMPARE(w.CRViewer1->geometry(), w.rect());
        const QScrollArea* area = w.CRViewer1->findChild<QScrollArea*>("pageArea");
        const qreal pageWidth = w.CRViewer1->scale() * r->document().pageSize.width();
        QVERIFY2(pageWidth > area->viewport()->width() * 0.85 && pageWidth <= area->viewport()->width(),
                 qPrintable(QStringLiteral("%1 in %2").arg(pageWidth).arg(area->viewport()->width())));
        // Pages to move through.
        w.CRViewer1->showLastPage();
        QCOMPARE(w.CRViewer1->currentPage(), 1);
        w.CRViewer1->showNextPage();
        QCOMPARE(w.CRViewer1->currentPage(), 1);
        w.CRViewer1->showFirstPage();
        QCOMPARE(w.CRViewer1->pageLabel()->text(), QStringLiteral("Page 1 of 2"));
        // "&More" shows and hides the panel with its three icons.
        QVERIFY(!w.pctMore->isVisible());
        QTest::mouseClick(w.cmdMore, Qt::LeftButton);
        QVERIFY(w.pctMore->isVisible());
        QCOMPARE(w.lblPrint->text(), QStringLiteral("Print report without closing the report window"));
        QCOMPARE(w.lblExcel->text(), QStringLiteral("Export Report to Microsoft Excel Document"));
        QCOMPARE(w.lblRTF->text(), QStringLiteral("Export Report to Rich Text Format"));
        QVERIFY(w.grab().save(m_fx->dir() + "/report-viewer.png"));
        w.CRViewer1->setZoomLevel(qrep::ReportView::WholePage);
        QVERIFY(w.grab().save(m_fx->dir() + "/report-viewer-whole.png"));
        w.cmdMore_Click();
        QVERIFY(!w.pctMore->isVisible());
        w.close();
        QVERIFY(unloaded);
    }
    // The bare viewer: caption, one viewer filling it, group tree off.
    frmViewReport v;
    QCOMPARE(v.windowTitle(), QStringLiteral("View Report"));
    v.CRViewer1->setReportSource(r);
    v.CRViewer1->setDisplayGroupTree(false);
    v.CRViewer1->viewReport();
    v.show();
    QCOMPARE(v.CRViewer1->geometry(), v.rect());
    QVERIFY(!v.CRViewer1->groupTree()->isVisible());
    QCOMPARE(v.CRViewer1->pageCount(), 2);
}

// A report shown modeless is handed over: the caller's handle lets go at once (as the program does
// right after showing it), and the window keeps the report until it closes. Under the address
// checker any use of a deleted report fails the test.
void TstReport::modelessViewerOwnsItsReport()
{
    modGlobals::Handle<Report> handle("gobjReport");
    handle.reset(new Report());
    handle->load(dataDir() + "/ExamCensus.rpt");
    handle->relocateAll(QStringLiteral("CLINICAL_AREA"));
    handle->logOnAll(QStringLiteral("CLINICAL_AREA"));
    handle->fillParameters({QStringLiteral("03/01/2017"), QStringLiteral("3/31/2017"), QStringLiteral("Pulmonary")});
    std::shared_ptr<Report> shared = handle.releaseShared();
    QVERIFY(!handle);
    std::weak_ptr<Report> watch = shared;
    QPointer<frmViewReport> w = frmViewReport::showModeless(std::move(shared), QStringLiteral("Census"));
    handle.reset(); // what the caller does next: nothing of the report is left in its hands
    QVERIFY(!watch.expired());
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Census"));
    // The window keeps working on the report: paging repaints from its pages.
    w->CRViewer1->showNextPage();
    QCOMPARE(w->CRViewer1->currentPage(), 1);
    QVERIFY(!w->grab().isNull());
    QCOMPARE(w->CRViewer1->reportSource()->name(), QStringLiteral("ExamCensus"));
    // Closed, the window lets go; it is deleted from the event loop, and the report with it.
    w->close();
    QVERIFY(watch.expired());
    QTRY_VERIFY(w.isNull());

    // An empty handle hands over nothing, and a viewer is never opened on nothing.
    QVERIFY(!handle.releaseShared());
    QVERIFY_THROWS_EXCEPTION(ReportError, frmViewReport::showModeless(nullptr, QString()));
}

// A long report: the viewer shows page 1 while the rest is laid out ("of N+"), then every page with
// the number of pages filled in; the pages are those the whole layout gives. A report dropped while
// it is being laid out stops cleanly.
void TstReport::longReportShowsPageOneFirst()
{
    {
        qdb::Transaction t(m_fx->db());
        for (int i = 0; i < 20000; ++i)
            m_fx->db().exec("INSERT INTO CLINICAL_AREA..tbRptExam VALUES (?, ?, ?, ?)",
                            {QStringLiteral("2017-03-%1").arg(1 + i % 28, 2, 10, QChar('0')), QStringLiteral("D%1").arg(i % 40),
                             QStringLiteral("LONG PATIENT %1").arg(i), 10 + i % 100});
        t.commit();
    }
    auto r = openCensus();
    qrep::ReportView view;
    view.setReportSource(r);
    view.viewReport();
    QVERIFY(view.pageCount() >= 1);
    const QStringList first = view.document()->pageLines(0);
    if (view.layingOut()) {
        QVERIFY2(view.pageLabel()->text().endsWith("+"), qPrintable(view.pageLabel()->text()));
        QVERIFY(first.last().contains(QStringLiteral("Page 1 of …")));
    }
    view.showNextPage(); // paging works while the rest is laid out
    view.waitForLayout();
    QVERIFY(!view.layingOut());
    const qrep::Document& whole = r->document();
    QCOMPARE(view.document(), &whole);
    QVERIFY(whole.pageCount() > 100);
    QCOMPARE(view.pageLabel()->text(), QStringLiteral("Page %1 of %2").arg(view.currentPage() + 1).arg(whole.pageCount()));
    QStringList expected = first;
    expected.last().replace(QStringLiteral("Page 1 of …"), QStringLiteral("Page 1 of %1").arg(whole.pageCount()));
    QCOMPARE(whole.pageLines(0), expected);
    QVERIFY(whole.pageLines(whole.pageCount() - 1).join(' ').contains("Grand total"));
    QVERIFY(view.groupTree()->topLevelItemCount() == 43); // D0..D39 and the three departments

    // Dropped while laying out: the layout stops, nothing is left running.
    auto again = openCensus();
    again->startLayout();
    again.reset();
    auto third = openCensus();
    third->startLayout();
    third->setTitle(QStringLiteral("CHANGED")); // stops the layout; the next document() is fresh
    QVERIFY(third->document().pageLines(0).contains("CHANGED"));
}

void TstReport::viewerExports()
{
    auto r = openCensus();
    frmReportViewer w;
    w.setReport(r);
    w.show();
    QStringList filters;
    QString answer;
    QStringList previous;
    frmReportViewer::setSaveDialog([&](QWidget*, const QString& filter, const QString& prev) {
        filters << filter;
        previous << prev;
        return answer;
    });
    // The print icon exports a spreadsheet, as the Excel icon does.
    answer = m_fx->dir() + "/fromPrintIcon";
    w.imgPrint_Click();
    QVERIFY(QFile::exists(answer + ".xls"));
    answer = m_fx->dir() + "/fromExcel.xls";
    w.imgExcel_Click();
    answer = m_fx->dir() + "/fromRtf.rtf";
    QTest::mouseClick(w.cmdMore, Qt::LeftButton);
    QTest::mouseClick(w.imgRTF, Qt::LeftButton);
    QCOMPARE(filters, (QStringList{"Microsof Excel (*.xls)", "Microsof Excel (*.xls)", "Rich Text Format (*.rtf)"}));
    QCOMPARE(previous.at(1), m_fx->dir() + "/fromPrintIcon.xls");
    for (const char* f : {"/fromPrintIcon.xls", "/fromExcel.xls"}) {
        QFile x(m_fx->dir() + f);
        QVERIFY(x.open(QIODevice::ReadOnly));
        QCOMPARE(x.read(8).toHex(), QByteArray("d0cf11e0a1b11ae1"));
    }
    QVERIFY(QFile(answer).size() > 0);
    QVERIFY(qui::MsgScript::texts().isEmpty()); // nothing is shown after a successful export
    // Cancel ends the export; a failed one says why; the window stays open.
    answer.clear();
    w.imgExcel_Click();
    QVERIFY(qui::MsgScript::texts().isEmpty());
    answer = m_fx->dir() + "/no/such/folder/x.xls";
    w.imgExcel_Click();
    QCOMPARE(qui::MsgScript::texts().size(), 1);
    QVERIFY2(qui::MsgScript::texts()[0].startsWith("Export Report failed: "), qPrintable(qui::MsgScript::texts()[0]));
    QVERIFY(w.isVisible());
    // "&Print" prints (here, with no printer, into a PDF the user is told of) and closes the window.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        qui::MsgScript::reset();
        w.cmdPrint_Click();
        QCOMPARE(qui::MsgScript::texts().size(), 1);
        QVERIFY(qui::MsgScript::texts()[0].startsWith("No printer is installed"));
        QVERIFY(!w.isVisible());
    }
}

void TstReport::openAndShowAsCallersDo()
{
    // Opened relocated with five values for three fields: the first three are used.
    auto r = qrep::openReport(dataDir() + "\\EXAMCENSUS.RPT", "CLINICAL_AREA",
                              {"03/01/2017", "03/31/2017", "Pulmonary", "extra", "more"}, "ST. QUELLORA", "Port Quell", true);
    QCOMPARE(r->tableLocation(0), QStringLiteral("CLINICAL_AREA.dbo.tbRptExam"));
    QCOMPARE(r->logOnDatabase(1), QStringLiteral("CLINICAL_AREA"));
    QCOMPARE(r->parameterText(2), QStringLiteral("Pulmonary"));
    QCOMPARE(r->document().pageLines(0).mid(0, 2), (QStringList{"ST. QUELLORA", "Port Quell"}));
    // A missing template raises to the caller.
    QVERIFY_THROWS_EXCEPTION(ReportError, qrep::openReport(dataDir() + "/Nothing.rpt", "CLINICAL_AREA", {}, "", ""));

    // Shown in a new modal viewer window with the caller's caption, at page width.
    qui::ModalScript::enable();
    QString caption;
    int pages = 0;
    bool maximised = false, tree = true;
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* w) {
        caption = w->windowTitle();
        pages = w->CRViewer1->pageCount();
        maximised = w->windowState() & Qt::WindowMaximized;
        tree = w->CRViewer1->displayGroupTree();
    });
    qrep::showReport(r, false, "Monthly Report", false);
    QCOMPARE(caption, QStringLiteral("Monthly Report"));
    QCOMPARE(pages, 2);
    QVERIFY(maximised);
    QVERIFY(!tree);
    QCOMPARE(qui::ModalScript::shownClasses().last(), QStringLiteral("frmReportViewer"));
    qui::ModalScript::reset();
}

void TstReport::stampedExportNames_data()
{
    QTest::addColumn<QString>("reportPath");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper-case extension") << "C:\\Quellora\\Reports\\CensusReport_Exams.RPT"
                                          << "/docs/CensusReport_Exams.2017.03.03.14.05.09.xls";
    QTest::newRow("forward slashes") << "/opt/q/reports/PulmoMonthly.rpt"
                                     << "/docs/PulmoMonthly.2017.03.03.14.05.09.xls";
}

void TstReport::stampedExportNames()
{
    QFETCH(QString, reportPath);
    QFETCH(QString, expected);
    QCOMPARE(qrep::stampedFileName("/docs", reportPath, QDateTime(QDate(2017, 3, 3), QTime(14, 5, 9)), "xls"), expected);
}

QTEST_MAIN(TstReport)
#include "tst_report.moc"
