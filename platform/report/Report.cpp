/*
 * Holds an opened report template together with the inputs that turn it into a Document: parameter
 * values, table locations and database log-ons, formula texts and page settings. load and loadText
 * find a template file even when its name differs in case, check every name it uses, and only then
 * replace the report's state. Setters drop cached results: parameter and table changes discard
 * fetched rows and the document, while layout-only changes discard just the document, and both
 * stop a running background layout, since the worker reads the template and the rows. fetch runs
 * each table's compiled query or procedure once, document lays the rows out or collects the layout
 * started by startLayout, and exportTo and printing consume that document.
 */
#include "platform/report/Report.h"

#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/report/Format.h"
#include "platform/report/Layout.h"
#include "platform/report/Printing.h"
#include "platform/report/RtfWriter.h"
#include "platform/report/XlsWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <chrono>
#include <mutex>

namespace qrep {

// ---------------------------------------------------------------------------------------------
// Template files
// ---------------------------------------------------------------------------------------------

QString findTemplate(const QString& path)
{
    // Backslashes become '/', so a path written in Windows form still splits into components.
    QString p = path.trimmed();
    p.replace('\\', '/');
    if (p.isEmpty())
        return QString();
    // A path that names an existing file as written is taken directly; the component walk below is
    // only for names whose case differs from the disk.
    if (QFileInfo(p).isFile())
        return QFileInfo(p).absoluteFilePath();
    // Absolute paths are walked from the root, relative ones from the current directory.
    const bool absolute = p.startsWith('/');
    const QStringList parts = p.split('/', Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QDir::currentPath();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == ".")
            continue;
        const QDir dir(cur);
        // ".." is resolved on the path text through cleanPath, not checked against the disk.
        if (part == "..") {
            cur = QDir::cleanPath(dir.absoluteFilePath(part));
            continue;
        }
        const bool last = i == parts.size() - 1;
        QString found;
        // An exact name is preferred; otherwise the directory listing, hidden and system entries
        // included, is searched case-insensitively and the first match in name order wins, so
        // "reports/WARD.RPT" can resolve to "Reports/Ward.rpt".
        if (QFileInfo::exists(dir.absoluteFilePath(part))) {
            found = part;
        } else {
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
        }
        // One component with no match ends the search with an empty result.
        if (found.isEmpty())
            return QString();
        cur = dir.absoluteFilePath(found);
        // Every component but the last must be a directory, and the final result must be a file,
        // not a directory.
        if (!last && !QFileInfo(cur).isDir())
            return QString();
    }
    return QFileInfo(cur).isFile() ? cur : QString();
}

bool fileExists(const QString& path) { return !findTemplate(path).isEmpty(); }

QString documentsFolder()
{
    // When the platform gives no documents location, the home directory is used; either way the
    // folder is created if missing and a failure throws.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    if (!QDir().mkpath(folder))
        throw ReportError(QStringLiteral("The documents folder %1 cannot be made.").arg(folder));
    return folder;
}

QString stampedFileName(const QString& folder, const QString& reportPath, const QDateTime& when, const QString& suffix)
{
    // Backslashes are turned to '/' first so a Windows-style path splits on any platform;
    // completeBaseName drops only the last suffix, so "C:\r\Ward.List.rpt" gives "Ward.List"
    // followed by the time stamp and the suffix. A path with no base name falls back to "Report".
    QString base = QFileInfo(QString(reportPath).replace('\\', '/')).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Report");
    return QDir(folder).filePath(base + '.' + qdt::fileStamp(when) + '.' + suffix);
}

std::shared_ptr<Report> openReport(const QString& path, const QString& database, const QVariantList& parameters,
                                   const QString& title, const QString& comments, bool relocate, qdb::Database* server)
{
    auto r = std::make_shared<Report>();
    // Steps run in this order: load, title and comments, then each table is relocated (when asked)
    // before it logs on, and parameters are filled last, by position; any failure throws and the
    // report is not returned.
    r->load(path);
    r->setTitle(title);
    r->setComments(comments);
    for (int i = 0; i < r->tableCount(); ++i) {
        if (relocate)
            r->relocate(i, database);
        r->logOn(i, database, server);
    }
    r->fillParameters(parameters);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------

void Report::load(const QString& path)
{
    const QString real = findTemplate(path);
    if (real.isEmpty())
        throw ReportError(QStringLiteral("The report template \"%1\" does not exist.").arg(path));
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report template \"%1\" cannot be read: %2").arg(real, f.errorString()));
    const QByteArray bytes = f.readAll();
    // readAll reports no error itself, so the device error is checked after it.
    if (f.error() != QFileDevice::NoError)
        throw ReportError(QStringLiteral("The report template \"%1\" cannot be read: %2").arg(real, f.errorString()));
    // The resolved path is passed as the name, so messages and the report's name come from the
    // file actually found.
    loadText(QString::fromUtf8(bytes), real);
    m_path = real;
}

void Report::loadText(const QString& text, const QString& name)
{
    // Stopped first because a background worker reads the template and rows about to be replaced.
    stopLayout();
    Template tp = parseTemplate(text, name);
    // The report's name is the file's base name; a name without one, such as a bare label, is used
    // whole.
    tp.name = QFileInfo(name).completeBaseName();
    if (tp.name.isEmpty())
        tp.name = name;

    // Built aside and taken over only when whole: a bad template leaves this report as it was.
    Report r;
    r.m_tp = std::move(tp);
    r.m_path = name;
    // One entry per declared parameter, all unset until setParameter is called.
    r.m_params.assign(size_t(r.m_tp.parameters.size()), Param());
    for (const TableDef& d : r.m_tp.tables)
        r.m_tables.push_back(Table{d, QString(), nullptr, false});
    for (const FormulaDef& f : r.m_tp.formulas)
        r.m_formulas.insert(f.name.toUpper(), f.value);
    r.m_loaded = true;
    // checkNames throws before the move below, so a template with a bad name leaves this report's
    // previous state in place.
    r.checkNames();
    *this = std::move(r);
}

void Report::checkNames() const
{
    const QString name = m_path;

    // Every name a query or text uses must exist: a typo is told at open, not at print.
    for (int t = 0; t < tableCount(); ++t)
        compile(t, false);
    if (!m_tp.detailTable.isEmpty() && tableIndex(m_tp.detailTable) < 0)
        throw ReportError(
            QStringLiteral("Report template %1: the detail table \"%2\" is not declared.").arg(name, m_tp.detailTable));
    auto checkText = [&](const QString& s) {
        // "{{" is an escaped brace: both characters are skipped, so "{{x}" names no field.
        for (int i = int(s.indexOf('{')); i >= 0; i = int(s.indexOf('{', i + 1))) {
            if (i + 1 < s.size() && s[i + 1] == '{') {
                ++i;
                continue;
            }
            const int end = int(s.indexOf('}', i));
            // An unclosed brace ends the scan without an error.
            if (end < 0)
                break;
            // Only the part before the first '|' is the field name; the rest of the field is not
            // checked here.
            QString n = s.mid(i + 1, end - i - 1).section('|', 0, 0).trimmed();
            // An expression is parsed only to report its syntax error at open; its result is
            // discarded.
            if (n.startsWith('=')) {
                try {
                    (void)Expr::parse(n.mid(1));
                } catch (const ReportError& e) {
                    throw ReportError(QStringLiteral("Report template %1: the text \"%2\": %3").arg(name, s, e.message()));
                }
                continue;
            }
            // Parameter and formula names are matched case-insensitively; a name with no prefix is
            // not checked here.
            if (n.startsWith('?') && parameterIndex(n.mid(1)) < 0)
                throw ReportError(QStringLiteral("Report template %1: the text \"%2\" names no parameter field \"%3\".")
                                      .arg(name, s, n.mid(1)));
            if (n.startsWith('@') && !m_formulas.contains(n.mid(1).toUpper()))
                throw ReportError(
                    QStringLiteral("Report template %1: the text \"%2\" names no formula field \"%3\".").arg(name, s, n.mid(1)));
        }
    };
    auto checkBand = [&](const QVector<BandLine>& lines) {
        for (const BandLine& b : lines) {
            checkText(b.left);
            checkText(b.center);
            checkText(b.right);
        }
    };
    checkBand(m_tp.reportHeader);
    checkBand(m_tp.pageHeader);
    checkBand(m_tp.reportFooter);
    checkBand(m_tp.pageFooter);
    for (const GroupDef& g : m_tp.groups) {
        checkBand(g.header);
        checkBand(g.footer);
    }
}

void Report::checkLoaded() const
{
    if (!m_loaded)
        throw ReportError(QStringLiteral("No report is open."));
}

void Report::setTitle(const QString& t)
{
    m_title = t;
    invalidateLayout();
}

void Report::setComments(const QString& c)
{
    m_comments = c;
    invalidateLayout();
}

// ---------------------------------------------------------------------------------------------
// Parameter fields
// ---------------------------------------------------------------------------------------------

void Report::checkParameterIndex(int index) const
{
    checkLoaded();
    if (index < 0 || index >= parameterCount())
        throw ReportError(QStringLiteral("Report %1 has no parameter field number %2 (it has %3).")
                              .arg(name())
                              .arg(index)
                              .arg(parameterCount()));
}

QString Report::parameterName(int index) const
{
    checkParameterIndex(index);
    return m_tp.parameters[index].name;
}

// Matching is case-insensitive and ignores surrounding spaces; -1 means no such parameter.
int Report::parameterIndex(const QString& n) const
{
    for (int i = 0; i < parameterCount(); ++i)
        if (m_tp.parameters[i].name.compare(n.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ValueType Report::parameterType(int index) const
{
    checkParameterIndex(index);
    return m_tp.parameters[index].type;
}

void Report::setParameter(int index, const QVariant& value)
{
    checkParameterIndex(index);
    const ParameterDef& def = m_tp.parameters[index];
    auto reject = [&](const QString& why) {
        throw ReportError(QStringLiteral("Report %1: the parameter field %2 rejects the value \"%3\": %4")
                              .arg(name(), def.name, value.toString(), why));
    };
    QVariant v;
    // A null or invalid value is stored as null but still counts as set, so parameterHasValue
    // turns true.
    const bool isNull = value.isNull() || !value.isValid();
    const QString text = isNull ? QString() : value.toString();
    switch (def.type) {
    case ValueType::Text:
        if (!isNull) {
            // A date given to a text parameter is stored as its US-form text, not as the QDate's
            // default string.
            if (value.typeId() == QMetaType::QDate)
                v = qdt::usDate(value.toDate());
            else
                v = text;
        }
        break;
    case ValueType::Number:
    case ValueType::Money:
        // Blank text is treated as null rather than rejected; "12.5" becomes 12.5, "abc" throws.
        if (!isNull && !text.trimmed().isEmpty()) {
            double d;
            if (!numberOf(value, &d))
                reject(QStringLiteral("it is not a number."));
            v = d;
        }
        break;
    case ValueType::Date:
    case ValueType::DateTime:
        if (!isNull && !text.trimmed().isEmpty()) {
            QDateTime t;
            // QDate and QDateTime are taken as they are; any other value is parsed from its text,
            // and an unparseable one throws.
            if (value.typeId() == QMetaType::QDate)
                t = QDateTime(value.toDate(), QTime(0, 0));
            else if (value.typeId() == QMetaType::QDateTime)
                t = value.toDateTime();
            else
                t = qdt::parse(text);
            if (!t.isValid())
                reject(QStringLiteral("it is not a date."));
            // A Date parameter keeps midnight as its time, so "2/3 14:20" keeps only the day.
            if (def.type == ValueType::Date)
                t.setTime(QTime(0, 0));
            v = t;
        }
        break;
    }
    // The value is stored only after conversion succeeded; a rejected value leaves the previous
    // one in place.
    m_params[size_t(index)] = Param{v, true};
    invalidateData();
}

void Report::setParameter(const QString& n, const QVariant& value)
{
    checkLoaded();
    const int i = parameterIndex(n);
    if (i < 0)
        throw ReportError(QStringLiteral("Report %1 has no parameter field \"%2\".").arg(name(), n));
    setParameter(i, value);
}

void Report::clearParameter(int index)
{
    checkParameterIndex(index);
    m_params[size_t(index)] = Param();
    invalidateData();
}

bool Report::parameterHasValue(int index) const
{
    checkParameterIndex(index);
    return m_params[size_t(index)].has;
}

QVariant Report::parameterValue(int index) const
{
    checkParameterIndex(index);
    return m_params[size_t(index)].value;
}

QString Report::parameterText(int index) const
{
    const QVariant v = parameterValue(index);
    // The index was already checked by parameterValue, so the template entry can be read directly.
    const ValueType t = m_tp.parameters[index].type;
    return formatValue(v, t, defaultFormat(t));
}

int Report::fillParameters(const QVariantList& values)
{
    checkLoaded();
    int k = 0;
    // Values are taken by position and the shorter list wins: 3 parameters and 5 values set 3 and
    // return 3. A rejected value throws and leaves the earlier ones set.
    for (; k < parameterCount() && k < values.size(); ++k)
        setParameter(k, values[k]);
    return k;
}

QVariant Report::bindValue(int i) const
{
    // Converts a parameter for binding into a query: dates go to the database's storage form,
    // other types pass as stored.
    const QVariant& v = m_params[size_t(i)].value;
    if (v.isNull())
        return QVariant();
    switch (m_tp.parameters[i].type) {
    case ValueType::Date: return qdt::storage(v.toDateTime().date());
    case ValueType::DateTime: return qdt::storage(v.toDateTime());
    default: return v;
    }
}

QVariant Report::procedureArg(int i) const
{
    // Procedure arguments are passed as text: dates in US form, date-times as a save stamp,
    // numbers formatted with no pattern.
    const QVariant& v = m_params[size_t(i)].value;
    if (v.isNull())
        return QVariant();
    switch (m_tp.parameters[i].type) {
    case ValueType::Date: return qdt::usDate(v.toDateTime().date());
    case ValueType::DateTime: return qdt::saveStamp(v.toDateTime());
    case ValueType::Number:
    case ValueType::Money: return formatNumber(v.toDouble(), QString());
    default: return v.toString();
    }
}

// ---------------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------------

void Report::checkTableIndex(int index) const
{
    checkLoaded();
    if (index < 0 || index >= tableCount())
        throw ReportError(
            QStringLiteral("Report %1 has no table number %2 (it has %3).").arg(name()).arg(index).arg(tableCount()));
}

QString Report::tableName(int index) const
{
    checkTableIndex(index);
    return m_tables[size_t(index)].def.name;
}

int Report::tableIndex(const QString& n) const
{
    for (int i = 0; i < tableCount(); ++i)
        if (m_tables[size_t(i)].def.name.compare(n.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString Report::tableLocation(int index) const
{
    checkTableIndex(index);
    return m_tables[size_t(index)].def.location;
}

void Report::setTableLocation(int index, const QString& location)
{
    checkTableIndex(index);
    // The new location is validated before it replaces the old one, so a rejected location changes
    // nothing.
    checkLocation(location.trimmed(), QStringLiteral("Report %1, table %2").arg(name(), tableName(index)));
    m_tables[size_t(index)].def.location = location.trimmed();
    invalidateData();
}

void Report::relocate(int index, const QString& database)
{
    checkTableIndex(index);
    const QString old = m_tables[size_t(index)].def.location;
    // Only the part before the first dot is replaced: "OLD.dbo.Visits" relocated to "NEW" becomes
    // "NEW.dbo.Visits". A location without a dot throws.
    const int dot = int(old.indexOf('.'));
    if (dot < 0)
        throw ReportError(QStringLiteral("Report %1: the location \"%2\" of table %3 names no database; it cannot be relocated.")
                              .arg(name(), old, tableName(index)));
    const QString db = database.trimmed();
    if (!isPlainName(db))
        throw ReportError(QStringLiteral("Report %1: \"%2\" is not a database name; table %3 cannot be relocated to it.")
                              .arg(name(), database, tableName(index)));
    setTableLocation(index, db + old.mid(dot));
}

void Report::relocate(const QString& table, const QString& database)
{
    checkLoaded();
    const int i = tableIndex(table);
    if (i < 0)
        throw ReportError(QStringLiteral("Report %1 has no table \"%2\".").arg(name(), table));
    relocate(i, database);
}

void Report::relocateAll(const QString& database)
{
    for (int i = 0; i < tableCount(); ++i)
        relocate(i, database);
}

void Report::logOn(int index, const QString& database, qdb::Database* server)
{
    checkTableIndex(index);
    const QString db = database.trimmed();
    // Only databases listed by qdb::hospitalDatabases are accepted; the name is stored
    // upper-cased. A null server makes fetch fall back to qdb::Database::current().
    if (!qdb::hospitalDatabases().contains(db.toUpper()))
        throw ReportError(QStringLiteral("Report %1: table %2 cannot log on to \"%3\": there is no such database.")
                              .arg(name(), tableName(index), database));
    Table& t = m_tables[size_t(index)];
    t.logOnDb = db.toUpper();
    t.server = server;
    t.loggedOn = true;
    invalidateData();
}

void Report::logOnAll(const QString& database, qdb::Database* server)
{
    for (int i = 0; i < tableCount(); ++i)
        logOn(i, database, server);
}

QString Report::logOnDatabase(int index) const
{
    checkTableIndex(index);
    return m_tables[size_t(index)].logOnDb;
}

QString Report::effectiveLocation(int index) const
{
    checkTableIndex(index);
    const Table& t = m_tables[size_t(index)];
    // A location that already contains a dot is used as written; a bare name on a table that is
    // logged on is qualified: "Visits" on "ward" gives "WARD..Visits".
    if (t.def.location.contains('.') || !t.loggedOn)
        return t.def.location;
    return t.logOnDb + ".." + t.def.location;
}

// The query with {?Param} made a bound "?" and {Table} the table's location. Quoted literals
// and [names] are left alone.
Report::Compiled Report::compile(int table, bool bind) const
{
    const Table& t = m_tables[size_t(table)];
    Compiled c;
    // A procedure table's SQL is its location alone; each argument must name a parameter, and the
    // arguments bind in declared order.
    if (t.def.procedure) {
        for (const QString& a : t.def.procedureArgs) {
            const int p = parameterIndex(a);
            if (p < 0)
                throw ReportError(
                    QStringLiteral("Report %1: table %2 calls with an unknown parameter \"%3\".").arg(name(), t.def.name, a));
            if (bind)
                c.binds << procedureArg(p);
        }
        c.sql = effectiveLocation(table);
        return c;
    }
    const QString& q = t.def.query;
    const int n = int(q.size());
    for (int i = 0; i < n; ++i) {
        const QChar ch = q[i];
        // A quoted literal, with doubled quotes kept inside it, is copied verbatim, so braces in
        // it are not read as fields; an unclosed quote copies the rest of the query.
        if (ch == '\'') {
            int j = i + 1;
            while (j < n) {
                if (q[j] == '\'') {
                    if (j + 1 < n && q[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            c.sql += q.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (ch != '{') {
            c.sql += ch;
            continue;
        }
        const int end = int(q.indexOf('}', i));
        if (end < 0)
            throw ReportError(
                QStringLiteral("Report %1: the query of table %2 has a \"{\" without \"}\".").arg(name(), t.def.name));
        const QString ref = q.mid(i + 1, end - i - 1).trimmed();
        i = end;
        // "select * from {Visits} where d > {?From}" becomes "select * from WARD..Visits where d >
        // ?" with one bound value, when Visits is logged on to WARD; placeholders bind in the
        // order they appear.
        if (ref.startsWith('?')) {
            const int p = parameterIndex(ref.mid(1));
            if (p < 0)
                throw ReportError(QStringLiteral("Report %1: the query of table %2 names no parameter field \"%3\".")
                                      .arg(name(), t.def.name, ref.mid(1)));
            c.sql += '?';
            if (bind)
                c.binds << bindValue(p);
        } else {
            // Any other reference must name a declared table, matched case-insensitively, and is
            // replaced by that table's effective location.
            const int other = tableIndex(ref);
            if (other < 0)
                throw ReportError(
                    QStringLiteral("Report %1: the query of table %2 names no table \"%3\".").arg(name(), t.def.name, ref));
            c.sql += effectiveLocation(other);
        }
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Formula fields, page
// ---------------------------------------------------------------------------------------------

QStringList Report::formulaNames() const
{
    QStringList out;
    for (const FormulaDef& f : m_tp.formulas)
        out << f.name;
    return out;
}

QString Report::formula(const QString& n) const
{
    checkLoaded();
    const auto it = m_formulas.constFind(n.trimmed().toUpper());
    if (it == m_formulas.constEnd())
        throw ReportError(QStringLiteral("Report %1 has no formula field \"%2\".").arg(name(), n));
    return it.value();
}

void Report::setFormula(const QString& n, const QString& value)
{
    checkLoaded();
    const QString key = n.trimmed().toUpper();
    // Only formulas declared in the template can be changed; the lookup ignores case.
    if (!m_formulas.contains(key))
        throw ReportError(QStringLiteral("Report %1 has no formula field \"%2\".").arg(name(), n));
    m_formulas.insert(key, value);
    invalidateLayout();
}

void Report::setPaper(Paper p)
{
    stopLayout(); // the layout reads the template
    m_tp.paper = p;
    invalidateLayout();
}

void Report::setPaperSize(const QSizeF& mm)
{
    // Each side must lie between 50 and 1200 mm; a valid size also switches the paper to Custom.
    if (mm.width() < 50 || mm.height() < 50 || mm.width() > 1200 || mm.height() > 1200)
        throw ReportError(QStringLiteral("Report %1: a paper of %2 x %3 mm is out of range (50 to 1200 mm a side).")
                              .arg(name())
                              .arg(mm.width())
                              .arg(mm.height()));
    stopLayout();
    m_tp.paper = Paper::Custom;
    m_tp.paperMm = mm;
    invalidateLayout();
}

void Report::setMargins(const QMarginsF& mm)
{
    // Every margin must lie between 0 and 50 mm; one bad side rejects all four.
    for (qreal v : {mm.left(), mm.top(), mm.right(), mm.bottom()})
        if (v < 0 || v > 50)
            throw ReportError(QStringLiteral("Report %1: margins run from 0 to 50 mm.").arg(name()));
    stopLayout();
    m_tp.marginsMm = mm;
    invalidateLayout();
}

void Report::setOrientation(Orientation o)
{
    stopLayout(); // the layout reads the template
    m_tp.orientation = o;
    invalidateLayout();
}

void Report::setPrintDate(const QDateTime& t)
{
    m_printDate = t;
    invalidateLayout();
}

// ---------------------------------------------------------------------------------------------
// Data and output
// ---------------------------------------------------------------------------------------------

void Report::invalidateLayout()
{
    stopLayout();
    m_doc.reset();
}

void Report::invalidateData()
{
    stopLayout();
    m_fetched = false;
    m_data.clear();
    m_doc.reset();
}

void Report::refresh() { invalidateData(); }

void Report::fetch()
{
    // Rows are fetched once until invalidateData clears the flag.
    if (m_fetched)
        return;
    checkLoaded();
    // Results collect in a local vector and replace m_data only when every table succeeded, so a
    // failure leaves no partly fetched data behind.
    std::vector<qdb::RecordSet> data;
    for (int i = 0; i < tableCount(); ++i) {
        const Table& t = m_tables[size_t(i)];
        // A table logged on with a server uses it; otherwise the current database, and with
        // neither the fetch throws.
        qdb::Database* db = t.server ? t.server : qdb::Database::current();
        if (!db)
            throw ReportError(QStringLiteral("Report %1: table %2 is not logged on to a database.").arg(name(), t.def.name));
        const Compiled c = compile(i, true);
        try {
            data.push_back(t.def.procedure ? db->call(c.sql, c.binds) : db->query(c.sql, c.binds));
        } catch (const std::exception& e) {
            throw ReportError(QStringLiteral("Report %1, table %2 (%3): %4")
                                  .arg(name(), t.def.name, effectiveLocation(i), QString::fromUtf8(e.what())));
        }
    }
    m_data = std::move(data);
    m_fetched = true;
}

const qdb::RecordSet& Report::tableData(int index)
{
    checkTableIndex(index);
    fetch();
    return m_data[size_t(index)];
}

LayoutInput Report::layoutInput()
{
    // With no detail table named, the first table is the detail; a named one was checked to exist
    // at load.
    const int detail = m_tp.detailTable.isEmpty() ? 0 : tableIndex(m_tp.detailTable);
    LayoutInput in;
    in.tp = &m_tp;
    // The input holds pointers into m_tp and m_data, valid only until those change; this is why
    // every invalidation stops the background layout first.
    in.detail = &m_data[size_t(detail)];
    in.detailName = tableName(detail);
    // A table field reads the first row; ok is true when the column exists even if the table has
    // no rows, which gives a null value.
    in.tableField = [this](const QString& table, const QString& field, bool* ok) -> QVariant {
        const int i = tableIndex(table);
        *ok = false;
        if (i < 0)
            return QVariant();
        const qdb::RecordSet& rs = m_data[size_t(i)];
        const int c = rs.columnIndex(field);
        if (c < 0)
            return QVariant();
        *ok = true;
        return rs.rowCount() > 0 ? rs.value(0, c) : QVariant();
    };
    for (int i = 0; i < parameterCount(); ++i) {
        // Parameter maps are keyed by upper-cased name, for case-insensitive lookup during layout.
        in.parameters.insert(parameterName(i).toUpper(), parameterText(i));
        in.parameterValues.insert(parameterName(i).toUpper(), parameterValue(i));
        in.parameterTypes.insert(parameterName(i).toUpper(), parameterType(i));
    }
    in.formulas = m_formulas;
    in.title = m_title;
    in.comments = m_comments;
    // A print date set through setPrintDate is used; otherwise the time of this call.
    in.printed = m_printDate ? *m_printDate : QDateTime::currentDateTime();
    in.picture = [this](const QString& source) { return picture(source); };
    in.tableRows = [this](const QString& table) -> const qdb::RecordSet* {
        const int i = tableIndex(table);
        return i < 0 ? nullptr : &m_data[size_t(i)];
    };
    for (const SectionDef& sec : m_tp.sections) {
        // One row set per section, in section order, found through the section's table name.
        in.sectionRows.push_back(&m_data[size_t(tableIndex(sec.table))]);
        in.sectionTables << sec.table;
    }
    in.subreport = [this](const QString& file, const QVariantList& params) -> SubreportData {
        // Subreports are found beside this report's template or the application, and cached per
        // resolved path, so one file opens once per report.
        const QString path = besideFile(file);
        if (path.isEmpty())
            throw ReportError(QStringLiteral("Report %1: the subreport %2 does not exist.").arg(name(), file));
        auto& sub = m_subreports[path];
        if (!sub) {
            auto r = std::make_shared<Report>();
            r->load(path);
            // Its tables read where this report's first table reads.
            const Table& t0 = m_tables.front();
            // A new subreport logs every table on to this report's first table's database and
            // server, or to a fixed default database when that table is not logged on.
            for (int i = 0; i < r->tableCount(); ++i)
                r->logOn(i, t0.loggedOn ? t0.logOnDb : QStringLiteral("CLINICAL_AREA"), t0.server);
            sub = r;
        }
        Report& r = *sub;
        // Every parameter is cleared before the new values are filled, so values from a previous
        // run do not linger past the given list.
        for (int i = 0; i < r.parameterCount(); ++i)
            r.clearParameter(i);
        r.fillParameters(params);
        // refresh forces a new fetch, since the parameters may have changed.
        r.refresh();
        r.fetch();
        SubreportData d;
        // The aliasing shared_ptr keeps the subreport alive for as long as its template is in use.
        d.tp = std::shared_ptr<const Template>(sub, &sub->m_tp);
        const int detail = r.m_tp.detailTable.isEmpty() ? 0 : r.tableIndex(r.m_tp.detailTable);
        // A copy: the same subreport may run again (nested) while these rows are laid out.
        d.rows = std::make_shared<const qdb::RecordSet>(r.m_data[size_t(detail)]);
        d.detailName = r.tableName(detail);
        for (int i = 0; i < r.parameterCount(); ++i) {
            d.parameters.insert(r.parameterName(i).toUpper(), r.parameterText(i));
            d.parameterValues.insert(r.parameterName(i).toUpper(), r.parameterValue(i));
            d.parameterTypes.insert(r.parameterName(i).toUpper(), r.parameterType(i));
        }
        // The first rows of its other tables, as they are now.
        auto firstRows = std::make_shared<QHash<QString, QVariantMap>>();
        for (int i = 0; i < r.tableCount(); ++i) {
            const qdb::RecordSet& rs = r.m_data[size_t(i)];
            QVariantMap row;
            for (int c = 0; c < rs.columnCount(); ++c)
                row.insert(rs.columnName(c).toUpper(), rs.rowCount() > 0 ? rs.value(0, c) : QVariant());
            firstRows->insert(r.tableName(i).toUpper(), row);
        }
        d.tableField = [firstRows](const QString& table, const QString& field, bool* ok) -> QVariant {
            const auto t = firstRows->constFind(table.toUpper());
            *ok = t != firstRows->constEnd() && t->contains(field.toUpper());
            return *ok ? t->value(field.toUpper()) : QVariant();
        };
        return d;
    };
    return in;
}

const Document& Report::document()
{
    if (m_doc)
        return *m_doc;
    // A background layout is joined and its state moved out before the error check, so a failed
    // layout is cleared and the next call lays out again.
    if (m_bg) {
        m_bg->worker.join();
        std::unique_ptr<Background> bg = std::move(m_bg);
        if (bg->error)
            std::rethrow_exception(bg->error);
        m_doc = std::move(bg->result);
        return *m_doc;
    }
    // Without a background layout the rows are fetched and laid out on the calling thread.
    fetch();
    m_doc = layoutReport(layoutInput());
    return *m_doc;
}

// Whether any band of the template (or of its sections) runs a subreport: those read the database,
// which only this thread may use.
static bool runsSubreports(const Template& tp)
{
    auto in = [](const QVector<BandLine>& lines) {
        for (const BandLine& b : lines)
            if (b.kind == BandLine::Subreport)
                return true;
        return false;
    };
    if (in(tp.reportHeader) || in(tp.pageHeader) || in(tp.reportFooter) || in(tp.pageFooter))
        return true;
    for (const GroupDef& g : tp.groups)
        if (in(g.header) || in(g.footer))
            return true;
    // Section bodies are templates of their own and are searched recursively.
    for (const SectionDef& s : tp.sections)
        if (s.body && runsSubreports(*s.body))
            return true;
    return false;
}

void Report::startLayout()
{
    // Does nothing when a document exists or a layout is already running.
    if (m_doc || m_bg)
        return;
    fetch();
    // A short report is laid out at once (in a moment); so is one with subreports.
    size_t rows = 0;
    for (const qdb::RecordSet& rs : m_data)
        rows += size_t(rs.rowCount());
    // Up to 5000 rows in all tables together are laid out at once; 3 tables of 2000 rows give 6000
    // and go to the background, unless subreports must run on this thread.
    if (rows < 5000 || runsSubreports(m_tp)) {
        document();
        return;
    }
    auto bg = std::make_unique<Background>();
    Background* b = bg.get();
    LayoutInput in = layoutInput();
    // Called by the layout after each page: the page is appended, the font list replaced, waiters
    // woken, and the return value says whether to go on, which is false once cancel is set.
    in.pageDone = [b](const Page& page, const std::vector<DocFont>& fonts) {
        std::lock_guard<std::mutex> lock(b->mu);
        b->pages.push_back(page);
        b->fonts = fonts;
        b->cv.notify_all();
        return !b->cancel.load();
    };
    // The input is kept in Background so it outlives this call; the raw pointer b stays valid
    // because m_bg owns it until the worker is joined.
    b->input = std::move(in);
    m_bg = std::move(bg);
    b->worker = std::thread([b] {
        try {
            Document d = layoutReport(b->input);
            std::lock_guard<std::mutex> lock(b->mu);
            b->result = std::move(d);
        } catch (const LayoutCancelled&) {
            std::lock_guard<std::mutex> lock(b->mu);
            b->error = std::make_exception_ptr(ReportError(QStringLiteral("The layout was stopped.")));
        } catch (...) {
            std::lock_guard<std::mutex> lock(b->mu);
            b->error = std::current_exception();
        }
        // done is set under the lock only after result or error is stored, so a waiter woken by it
        // sees either one.
        std::lock_guard<std::mutex> lock(b->mu);
        b->done = true;
        b->cv.notify_all();
    });
}

void Report::stopLayout()
{
    if (!m_bg)
        return;
    // The flag is read at the worker's next page callback; join waits for it to finish before its
    // state is freed.
    m_bg->cancel = true;
    m_bg->worker.join();
    m_bg.reset();
}

Report::~Report() { stopLayout(); }

bool Report::layoutFinished() const
{
    if (m_doc)
        return true;
    if (!m_bg)
        return false;
    std::lock_guard<std::mutex> lock(m_bg->mu);
    return m_bg->done;
}

int Report::pagesReady() const
{
    if (m_doc)
        return m_doc->pageCount();
    if (!m_bg)
        return 0;
    std::lock_guard<std::mutex> lock(m_bg->mu);
    return int(m_bg->pages.size());
}

bool Report::waitForPages(int n, int timeoutMs)
{
    // Returns true at once when the document is complete or no background layout runs.
    if (m_doc || !m_bg)
        return true;
    std::unique_lock<std::mutex> lock(m_bg->mu);
    const auto ready = [&] { return m_bg->done || int(m_bg->pages.size()) >= n; };
    // A negative timeout waits without limit; otherwise the result says whether n pages or the end
    // arrived in time.
    if (timeoutMs < 0)
        m_bg->cv.wait(lock, ready);
    else
        m_bg->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    return ready();
}

void Report::preview(Document& into) const
{
    if (!m_bg)
        return;
    std::lock_guard<std::mutex> lock(m_bg->mu);
    const LayoutInput& in = m_bg->input;
    // Page setup is copied only into an empty document; the margins are converted from millimetres
    // to points by 72/25.4, so 10 mm gives about 28.35 pt.
    if (into.pages.empty()) {
        into.name = in.tp->name;
        into.pageSize = pageSizePoints(*in.tp);
        into.landscape = in.tp->orientation == Orientation::Landscape;
        const qreal k = 72.0 / 25.4;
        into.margins = QMarginsF(in.tp->marginsMm.left() * k, in.tp->marginsMm.top() * k, in.tp->marginsMm.right() * k,
                                 in.tp->marginsMm.bottom() * k);
        into.margin = into.margins.left();
    }
    into.fonts = m_bg->fonts;
    // Only pages that into does not hold yet are appended, so calling this repeatedly grows the
    // same preview.
    for (size_t p = into.pages.size(); p < m_bg->pages.size(); ++p) {
        Page page = m_bg->pages[p];
        // The total page count is unknown while the layout runs, so its mark shows as an ellipsis.
        for (TextItem& t : page.texts)
            t.text.replace(pagesMark(), QStringLiteral("…"));
        into.pages.push_back(std::move(page));
    }
}

QString Report::besideFile(const QString& name) const
{
    const QString s = QString(name).replace('\\', '/');
    QStringList candidates;
    // A relative name is tried beside the report's template first, then beside the application; an
    // absolute name is tried alone, with case-insensitive matching through findTemplate.
    if (QDir::isAbsolutePath(s))
        candidates << s;
    else {
        if (!m_path.isEmpty())
            candidates << QFileInfo(m_path).absoluteDir().filePath(s);
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(s);
    }
    for (const QString& c : candidates) {
        const QString found = findTemplate(c);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QImage Report::picture(const QString& source)
{
    // The layout may run in the background: one picture cache at a time.
    static std::mutex mu;
    // The mutex is static, shared by every Report, so the background worker and the main thread
    // never touch a picture cache at the same time.
    std::lock_guard<std::mutex> lock(mu);
    const auto cached = m_pictures.constFind(source);
    if (cached != m_pictures.constEnd())
        return cached.value();
    QImage img;
    // A ":/" source is loaded from Qt resources; any other source is looked up beside the
    // template.
    if (source.startsWith(QStringLiteral(":/"))) {
        img.load(source);
    } else {
        const QString found = besideFile(source);
        if (!found.isEmpty())
            img.load(found);
    }
    // A picture that failed to load is cached as a null image, so it is not looked up again.
    m_pictures.insert(source, img);
    return img;
}

void Report::exportTo(const QString& path, ExportFormat format)
{
    // document() may lay the report out on this thread first; errors from layout or the writers
    // throw.
    const Document& doc = document();
    switch (format) {
    case ExportFormat::Excel: writeXls(doc.sheet, doc.name, path); break;
    case ExportFormat::RichText: writeRtf(doc, path); break;
    // Exported PDFs get the default permissions, unlike the fallback print PDFs.
    case ExportFormat::Pdf: writePdf(doc, path); break;
    }
}

} // namespace qrep
