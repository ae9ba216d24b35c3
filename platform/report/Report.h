#pragma once
#include "platform/db/RecordSet.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/report/Template.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace qdb {
class Database;
}

// The report runtime: a template opened from Reports/, its parameter fields, tables and formula
// fields, run against the hospital database and laid out into a Document.
namespace qrep {

// The real path of a template, its folders and name matched without regard to case and with "\" or
// "/" as separator ("<dir>\Reports\X.RPT" finds "<dir>/Reports/X.rpt"); empty when there is none.
QString findTemplate(const QString& path);
// True when `path`, matched as findTemplate matches it, is an existing file.
bool fileExists(const QString& path);

enum class ExportFormat { Excel, RichText, Pdf };

// The user's documents folder (made when missing); failures throw ReportError.
QString documentsFolder();
// "<folder>/<base name of reportPath>.<yyyy.MM.dd.hh.mm.ss>.<suffix>", as exports are named.
QString stampedFileName(const QString& folder, const QString& reportPath, const QDateTime& when, const QString& suffix);

class Report;
// The usual opening of a report: the template at `path` (found without regard to case), its title and
// comments, every table logged on to `database` (each first pointed at it when `relocate`), then the
// parameter fields filled by position. Any failure throws ReportError and returns no report.
std::shared_ptr<Report> openReport(const QString& path, const QString& database, const QVariantList& parameters,
                                   const QString& title, const QString& comments, bool relocate = false,
                                   qdb::Database* server = nullptr);

class Report {
public:
    Report() = default;
    ~Report();
    Report(Report&&) = default;
    Report& operator=(Report&&) = default;

    // Opens a template; a missing file, an unreadable one or a bad line throws ReportError.
    void load(const QString& path);
    // Reads a template from text (`name` stands for its file name in messages and exports).
    void loadText(const QString& text, const QString& name);
    bool isLoaded() const { return m_loaded; }
    QString path() const { return m_path; }
    QString name() const { return m_tp.name; }
    const Template& layout() const { return m_tp; }

    // Title and comments, filled by the caller ({#title} and {#comments} in the layout).
    QString title() const { return m_title; }
    void setTitle(const QString& t);
    QString comments() const { return m_comments; }
    void setComments(const QString& c);

    // Parameter fields, in template order, counted from 0.
    int parameterCount() const { return int(m_tp.parameters.size()); }
    QString parameterName(int index) const;
    int parameterIndex(const QString& name) const; // any case; -1 when none
    ValueType parameterType(int index) const;
    // Gives a field its current value. Text is read as the field's type ("03/12/2026" for a date);
    // a value the field rejects, an unknown name or index throws ReportError.
    void setParameter(int index, const QVariant& value);
    void setParameter(const QString& name, const QVariant& value);
    void clearParameter(int index);
    bool parameterHasValue(int index) const;
    QVariant parameterValue(int index) const; // as the field holds it (null when none)
    QString parameterText(int index) const; // as the report shows it
    // Fills fields by position: element k to field k. Elements beyond the last field are ignored; with
    // fewer elements the later fields are left as they are; an empty list touches nothing.
    // Returns the number of fields given a value.
    int fillParameters(const QVariantList& values);

    // Tables, in template order.
    int tableCount() const { return int(m_tables.size()); }
    QString tableName(int index) const;
    int tableIndex(const QString& name) const; // any case; -1 when none
    QString tableLocation(int index) const; // as the template has it, or as relocated
    void setTableLocation(int index, const QString& location);
    // Points a table at another database: the database name followed by the old location from its
    // first "." on ("X.dbo.tbT" -> "CLINICAL_AREA.dbo.tbT"). A location without "." throws.
    void relocate(int index, const QString& database);
    void relocate(const QString& table, const QString& database);
    void relocateAll(const QString& database);
    // Logs a table on: its queries run on `server` (nullptr: the program-wide connection), and an
    // unqualified location ("tbT") resolves to `database`. An unknown database throws ReportError.
    void logOn(int index, const QString& database, qdb::Database* server = nullptr);
    void logOnAll(const QString& database, qdb::Database* server = nullptr);
    QString logOnDatabase(int index) const; // empty until logged on
    // The object the table's query reads: its location, completed with the log-on database.
    QString effectiveLocation(int index) const;

    // Formula (text) fields a caller may read and set by name ({@Name} in the layout).
    QStringList formulaNames() const;
    QString formula(const QString& name) const;
    void setFormula(const QString& name, const QString& value);

    Paper paper() const { return m_tp.paper; }
    Orientation orientation() const { return m_tp.orientation; }
    void setPaper(Paper p);
    // Any paper: its portrait width and height in millimetres.
    void setPaperSize(const QSizeF& mm);
    QSizeF paperSizeMm() const { return m_tp.paper == Paper::Custom ? m_tp.paperMm : qrep::paperSizeMm(m_tp.paper); }
    // Margins in millimetres (left, top, right, bottom).
    void setMargins(const QMarginsF& mm);
    void setOrientation(Orientation o);

    // The moment printed by {#printdate}; the current time unless set.
    void setPrintDate(const QDateTime& t);

    // Runs the tables' queries (once, until something they depend on changes) and lays the report out.
    // Database failures and layout faults throw ReportError.
    const Document& document();
    // Reads the rows here and lays the report out in the background (a report with subreports is laid
    // out at once); document() then waits for the layout. Pages show while it runs: see preview().
    void startLayout();
    bool layoutFinished() const;
    int pagesReady() const;
    // Waits until n pages are laid out or the layout is over (timeoutMs < 0: no limit); true when so.
    bool waitForPages(int n, int timeoutMs = -1);
    // Adds to `into` the pages laid out since it was last given (a number of pages not yet known
    // shows as "…").
    void preview(Document& into) const;

    // Forgets fetched rows: the next document() reads the database again.
    void refresh();
    // A picture a band names: ":/..." from the program's resources; a path as it stands when absolute,
    // else beside the template, else beside the program (names matched without regard to case).
    // Null when there is none or it cannot be read.
    QImage pictureFor(const QString& source) { return picture(source); }
    const qdb::RecordSet& tableData(int index);

    QString toText() { return document().toText(); }

    // Writes the report to a file. Failures throw ReportError saying why.
    void exportTo(const QString& path, ExportFormat format);
    void exportPdf(const QString& path) { exportTo(path, ExportFormat::Pdf); }

private:
    struct Param {
        QVariant value;
        bool has = false;
    };
    struct Table {
        TableDef def;
        QString logOnDb;
        qdb::Database* server = nullptr;
        bool loggedOn = false;
    };
    struct Compiled {
        QString sql;
        QVariantList binds;
    };

    void checkLoaded() const;
    void checkNames() const;
    void checkParameterIndex(int index) const;
    void checkTableIndex(int index) const;
    Compiled compile(int table, bool bind) const;
    QVariant bindValue(int param) const;
    QVariant procedureArg(int param) const;
    void fetch();
    void invalidateData();
    void invalidateLayout();
    void stopLayout();
    LayoutInput layoutInput();
    // A layout running in the background, and what it has handed out so far.
    struct Background {
        std::thread worker;
        mutable std::mutex mu;
        std::condition_variable cv;
        LayoutInput input;
        std::vector<Page> pages;
        std::vector<DocFont> fonts;
        std::atomic<bool> cancel{false};
        bool done = false;
        std::exception_ptr error;
        std::optional<Document> result;
    };
    std::unique_ptr<Background> m_bg;

    bool m_loaded = false;
    QString m_path;
    Template m_tp;
    QString m_title, m_comments;
    std::vector<Param> m_params;
    std::vector<Table> m_tables;
    QHash<QString, QString> m_formulas; // upper-case name -> value
    std::optional<QDateTime> m_printDate;

    QImage picture(const QString& source);
    // A file a template names (a picture, a subreport): beside this template, else beside the program.
    QString besideFile(const QString& name) const;
    std::map<QString, std::shared_ptr<Report>> m_subreports; // by template path
    QHash<QString, QImage> m_pictures; // by source, null when none was found

    bool m_fetched = false;
    std::vector<qdb::RecordSet> m_data;
    std::optional<Document> m_doc;
};

} // namespace qrep
