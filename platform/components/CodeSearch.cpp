/*
 * Looks up entries in six fixed code lists (towns, doctors, civil statuses, dosages, other-section
 * items and department exams) and loads the chosen row into a per-list record of clsCodeSearch.
 * Each list is described by a KindSpec from specOf(), and whereOf() turns a spec, a section and a
 * typed key into SQL conditions with bound values. SearchListing() first tries to settle the key
 * without asking: a single exact code, or in search mode a single candidate, goes straight to
 * fill(). Otherwise it opens the modal pick list with a query narrowed by the key and fills the
 * record from the row picked. m_cancelled, the records and the section fields carry results and
 * state between calls.
 */
#include "platform/components/CodeSearch.h"

#include "platform/db/Database.h"
#include "platform/ui/Windows.h"

#include <stdexcept>

namespace {

// A name a key may begin with: a column, or a composed form of it (as windows write names back:
// "LAST, FIRST", "TOWN, PROVINCE - ZIP") that begins with that column up to a separator. A composed
// form is tried only when the key holds its separator, and its column's index narrows the search.
struct NameTerm {
    QString column;
    QString composed; // "" for the column alone
    // The character whose presence in the key turns on the composed form. The key's text before
    // the first such character must then match column as a prefix.
    QChar separator;
};

// How one list kind is stored and shown. Table and column names are fixed texts of this file; every
// value (key, section) is bound.
struct KindSpec {
    // The pick list's title; for a sectioned item list it is replaced by the section's name.
    QString caption;
    QString table;
    QString keyCol; // identifies a row (what the pick list returns)
    QString codeCol; // the entry's code, matched whole by a key
    QList<NameTerm> names; // matched by their beginning
    QString activeCond; // leaves inactive entries out of candidates and lists ("" none)
    QString sectionCol; // filtered by OtherSectionID ("" not sectioned)
    QString listColumns; // the pick list's columns
    int listKeyColumn = 0; // position of keyCol among them
    // The pick list's ORDER BY clause.
    QString order;
    // One width for each column of listColumns, in the same order.
    QList<int> widthsTw;
};

// Returns one of six function-local statics, so the reference, and pointers taken to it, stay
// valid for the rest of the program. An unknown kind throws std::invalid_argument.
const KindSpec& specOf(int kind)
{
    // Towns are identified by TownID but matched by ZipCode. The composed term lets a written-back
    // key such as "SAN JOSE, ILOILO - 5000" match, with the Town prefix "SAN JOSE" narrowing the
    // rows. The key column, TownID, is the fourth list column, hence 3.
    static const KindSpec towns{
        QStringLiteral("Towns and Zip Codes"),
        QStringLiteral("BUILD_FILE..tbCoTown"),
        QStringLiteral("TownID"),
        QStringLiteral("ZipCode"),
        {{QStringLiteral("Town"), {}, {}},
         {QStringLiteral("Town"), QStringLiteral("Town || ', ' || Province || ' - ' || ZipCode"), QLatin1Char(',')},
         {QStringLiteral("Province"), {}, {}}},
        QString(),
        QString(),
        QStringLiteral("ZipCode AS [Zip Code], Town, Province, TownID AS [No.]"),
        3,
        QStringLiteral("Town, Province, ZipCode"),
        {1200, 3600, 3300, 0}};
    // Doctors match by code, last name or first name, and also by "LAST, FIRST" or "LAST,FIRST"
    // (tried when the key holds a comma) or "FIRST LAST" (tried when it holds a space). Inactive
    // doctors are left out of candidates and lists.
    static const KindSpec doctors{
        QStringLiteral("Doctors"),
        QStringLiteral("BUILD_FILE..tbCoDoctor"),
        QStringLiteral("DoctorID"),
        QStringLiteral("DoctorID"),
        {{QStringLiteral("LastName"), {}, {}},
         {QStringLiteral("FirstName"), {}, {}},
         {QStringLiteral("LastName"), QStringLiteral("LastName || ', ' || FirstName"), QLatin1Char(',')},
         {QStringLiteral("LastName"), QStringLiteral("LastName || ',' || FirstName"), QLatin1Char(',')},
         {QStringLiteral("FirstName"), QStringLiteral("FirstName || ' ' || LastName"), QLatin1Char(' ')}},
        QStringLiteral("Active <> 0"),
        QString(),
        QStringLiteral("DoctorID AS Code, LastName AS [Last Name], FirstName AS [First Name], "
                       "MiddleName AS [Middle Name], Specialty"),
        0,
        QStringLiteral("LastName, FirstName, DoctorID"),
        {1000, 2200, 2200, 1800, 2200}};
    static const KindSpec civil{QStringLiteral("Civil Status"),
                                QStringLiteral("BUILD_FILE..tbCoCivilStatus"),
                                QStringLiteral("CivilStatusID"),
                                QStringLiteral("CivilStatusID"),
                                {{QStringLiteral("CivilStatus"), {}, {}}},
                                QString(),
                                QString(),
                                QStringLiteral("CivilStatusID AS Code, CivilStatus AS [Civil Status]"),
                                0,
                                QStringLiteral("CivilStatusID"),
                                {1000, 3000}};
    static const KindSpec dosages{QStringLiteral("Dosages"),
                                  QStringLiteral("BUILD_FILE..tbCoDosage"),
                                  QStringLiteral("DosageID"),
                                  QStringLiteral("DosageID"),
                                  {{QStringLiteral("Dosage"), {}, {}}},
                                  QString(),
                                  QString(),
                                  QStringLiteral("DosageID AS Code, Dosage AS Description, Frequency AS [A Day]"),
                                  0,
                                  QStringLiteral("DosageID"),
                                  {1200, 3600, 1000}};
    // Items and exams both use RevenueID as their section and skip inactive rows; the SQL printf
    // shows their rates with two decimals.
    static const KindSpec others{QStringLiteral("Other Section Items"),
                                 QStringLiteral("BUILD_FILE..tbCoOtherRevenue"),
                                 QStringLiteral("OtherRevenueID"),
                                 QStringLiteral("OtherRevenueID"),
                                 {{QStringLiteral("OtherRevenue"), {}, {}}},
                                 QStringLiteral("Active <> 0"),
                                 QStringLiteral("RevenueID"),
                                 QStringLiteral("OtherRevenueID AS Code, OtherRevenue AS Item, RevenueID AS Section, "
                                                "printf('%.2f', RateA) AS [Rate A], printf('%.2f', Outpatient) AS [Out-Patient]"),
                                 0,
                                 QStringLiteral("OtherRevenue, OtherRevenueID"),
                                 {1100, 4200, 800, 1100, 1200}};
    static const KindSpec exams{QStringLiteral("Department Exams"),
                                QStringLiteral("BUILD_FILE..tbCoQelExam"),
                                QStringLiteral("QelExamID"),
                                QStringLiteral("QelExamID"),
                                {{QStringLiteral("QelExam"), {}, {}}},
                                QStringLiteral("Active <> 0"),
                                QStringLiteral("RevenueID"),
                                QStringLiteral("QelExamID AS Code, QelExam AS Exam, printf('%.2f', RateA) AS [Rate A], "
                                               "printf('%.2f', Outpatient) AS [Out-Patient]"),
                                0,
                                QStringLiteral("QelExam, QelExamID"),
                                {1100, 4600, 1100, 1200}};

    switch (kind) {
    case clsCodeSearch::Towns: return towns;
    case clsCodeSearch::Doctors: return doctors;
    case clsCodeSearch::CivilStatuses: return civil;
    case clsCodeSearch::Dosages: return dosages;
    case clsCodeSearch::OtherRevenues: return others;
    case clsCodeSearch::QelExams: return exams;
    default: throw std::invalid_argument(QStringLiteral("code search: there is no list of kind %1").arg(kind).toStdString());
    }
}

// The conditions every candidate meets, and their values: active, in the section, and (when the
// text is not empty) a code or name that begins with the text.
QString whereOf(const KindSpec& s, const QString& section, const QString& text, qdb::Params& params)
{
    // Each ? is appended together with its value, so the i-th placeholder always gets the i-th
    // value. A composed term adds two of each.
    QStringList conds;
    if (!s.activeCond.isEmpty())
        conds << s.activeCond;
    if (!s.sectionCol.isEmpty() && !section.isEmpty()) {
        conds << s.sectionCol + QStringLiteral(" = ?");
        params << section;
    }
    if (!text.isEmpty()) {
        // The same prefix pattern serves the code and every plain name. ESCAPE '\\' makes a
        // backslash in the pattern escape the character after it.
        const QString pattern = qcomp::likePrefix(text);
        QStringList any{s.codeCol + QStringLiteral(" LIKE ? ESCAPE '\\'")};
        params << pattern;
        for (const NameTerm& n : s.names) {
            if (n.composed.isEmpty()) {
                any << n.column + QStringLiteral(" LIKE ? ESCAPE '\\'");
                params << pattern;
            } else if (text.contains(n.separator)) {
                any << QStringLiteral("(%1 LIKE ? ESCAPE '\\' AND (%2) LIKE ? ESCAPE '\\')").arg(n.column, n.composed);
                params << qcomp::likePrefix(text.section(n.separator, 0, 0).trimmed()) << pattern;
            }
        }
        // All match alternatives are ORed inside one parenthesis and then ANDed with the active
        // and section conditions.
        conds << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // An empty string when there is no condition, so callers can append the result directly after
    // the table name.
    return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

// A name written into a doctor box ("DR. JUAN SANTOS") is looked up without its title.
QString withoutTitle(const QString& key)
{
    // The titles are tried in this order, so "DR. JUAN" loses four characters, and "DR.JUAN" and
    // "DR JUAN" lose three each. A key that is only a title, such as "DR.", is kept, and "DRAKE"
    // matches none of them.
    static const QStringList titles{QStringLiteral("DR. "), QStringLiteral("DR."), QStringLiteral("DR ")};
    for (const QString& t : titles)
        if (key.startsWith(t, Qt::CaseInsensitive) && key.size() > t.size())
            return key.mid(t.size()).trimmed();
    return key;
}

} // namespace

double ClassRates::rate(const QString& roomClass) const
{
    // Only a single letter from A to I, in either case and with spaces around it allowed, picks a
    // rate: " b " gives RateB, while "", "AB" or "J" give 0.
    const QString c = roomClass.trimmed().toUpper();
    if (c.size() != 1)
        return 0;
    switch (c.at(0).toLatin1()) {
    case 'A': return RateA;
    case 'B': return RateB;
    case 'C': return RateC;
    case 'D': return RateD;
    case 'E': return RateE;
    case 'F': return RateF;
    case 'G': return RateG;
    case 'H': return RateH;
    case 'I': return RateI;
    default: return 0;
    }
}

void clsCodeSearch::Initialize_Classes()
{
    // Clears the cancel flag and all six result records; the section fields and search mode are
    // left as they are.
    m_cancelled = false;
    m_address = {};
    m_doctor = {};
    m_civil = {};
    m_dosage = {};
    m_other = {};
    m_exam = {};
}

qdb::Database& clsCodeSearch::db() const
{
    // The current database, when one is set, takes precedence over m_connection. With neither, the
    // search cannot run and throws qdb::DbError.
    if (qdb::Database* d = qdb::Database::current())
        return *d;
    if (m_connection)
        return *m_connection;
    throw qdb::DbError(QStringLiteral("code search"), QStringLiteral("there is no database connection"));
}

void clsCodeSearch::clearRecord(int kind)
{
    // Resets only the record of that kind; an unknown kind changes nothing.
    switch (kind) {
    case Towns: m_address = {}; break;
    case Doctors: m_doctor = {}; break;
    case CivilStatuses: m_civil = {}; break;
    case Dosages: m_dosage = {}; break;
    case OtherRevenues: m_other = {}; break;
    case QelExams: m_exam = {}; break;
    default: break;
    }
}

bool clsCodeSearch::SearchListing(const qcomp::KeyText& keyText, int kind)
{
    // specOf() runs first, so an unknown kind throws before the flag or any record is touched.
    const KindSpec& s = specOf(kind);
    m_cancelled = false;
    // The kind's record is emptied up front, so it is empty after any false return.
    clearRecord(kind);

    qdb::Database& d = db();
    QString key = keyText.text.trimmed();
    if (kind == Doctors)
        key = withoutTitle(key);
    QString section;
    // An item search uses m_otherSectionID as it stands. An exam search copies it into
    // m_examSectionID only while m_sectionFresh is set. Both searches clear the flag, so later
    // exam searches keep m_examSectionID until the flag is set again.
    if (kind == OtherRevenues) {
        section = m_otherSectionID.trimmed();
        m_sectionFresh = false;
    } else if (kind == QelExams) {
        // The department's exams, whatever section an item search left behind.
        if (m_sectionFresh)
            m_examSectionID = m_otherSectionID.trimmed();
        m_sectionFresh = false;
        section = m_examSectionID;
    }

    auto keysOf = [](const qdb::RecordSet& rs) {
        QStringList keys;
        for (int r = 0; r < rs.rowCount(); ++r)
            keys << rs.text(r, 0);
        return keys;
    };

    if (!key.isEmpty()) {
        // A whole code names its entry, whether active or not.
        qdb::Params exactParams{key};
        // The exact match ignores activeCond, so an inactive entry is still found by its full
        // code; the section still applies.
        QString exactSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(s.keyCol, s.table, s.codeCol);
        if (!section.isEmpty()) {
            exactSql += QStringLiteral(" AND %1 = ?").arg(s.sectionCol);
            exactParams << section;
        }
        // LIMIT 2 is enough to tell none, one and several apart.
        const QStringList exact = keysOf(d.query(exactSql + QStringLiteral(" LIMIT 2"), exactParams));
        // In search mode a single exact match is filled without showing the list. Outside search
        // mode a found key still leads to the list.
        if (m_searchMode && exact.size() == 1)
            return fill(kind, exact.first());

        qdb::Params params;
        const QString where = whereOf(s, section, key, params);
        const QStringList cands =
            keysOf(d.query(QStringLiteral("SELECT %1 FROM %2%3 LIMIT 2").arg(s.keyCol, s.table, where), params));
        // m_cancelled stays false here, unlike the case where the list is closed without a choice.
        if (cands.isEmpty() && exact.isEmpty())
            return false; // nothing to choose: no list, not cancelled
        // A single prefix candidate is taken only when no exact code matched. For example, key
        // "12" with no code 12 and exactly one row whose code or name begins with "12" fills that
        // row at once.
        if (m_searchMode && exact.isEmpty() && cands.size() == 1)
            return fill(kind, cands.first());
    } else {
        qdb::Params params;
        const QString where = whereOf(s, section, QString(), params);
        // With no key, the list opens only if the kind has at least one row meeting the active and
        // section conditions.
        if (d.query(QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(s.table, where), params).isEmpty())
            return false; // an empty list
    }

    // The pick list, narrowed by the key.
    QString caption = s.caption;
    // For a sectioned item list, the caption becomes the section's Revenue text. When that section
    // is not found, it becomes the plain caption plus " - " and the section id.
    if (kind == OtherRevenues && !section.isEmpty()) {
        const qdb::RecordSet rev =
            d.query(QStringLiteral("SELECT Revenue FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"), {section});
        caption = rev.isEmpty() ? caption + QStringLiteral(" - ") + section : rev.text(0, 0);
    }
    const KindSpec* sp = &s;
    // The query handed to the pick list applies the candidate conditions for whatever text it is
    // given, with the list's columns and order. It holds the spec by pointer (specOf returns
    // statics), the section by value and the database by reference.
    auto query = [sp, section, &d](const QString& text) {
        qdb::Params params;
        const QString where = whereOf(*sp, section, text, params);
        return d.query(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4").arg(sp->listColumns, sp->table, where, sp->order),
                       params);
    };
    frmCodeSearch* w = qui::instance<frmCodeSearch>();
    // The window gets the caption, the company name, the key, the query, the key column's position
    // and the widths, and is then shown modally.
    w->prepare(caption, m_companyName, key, query, s.listKeyColumn, s.widthsTw);
    qui::showModal(w);
    // Closing the list without a choice is the only path that sets m_cancelled.
    if (!w->chosen()) {
        m_cancelled = true;
        return false;
    }
    return fill(kind, w->chosenKey());
}

bool clsCodeSearch::fill(int kind, const QString& rowKey)
{
    const KindSpec& s = specOf(kind);
    // The row is read again by its key with every column, because the list showed only some of
    // them. An empty result means the row is gone since it was listed.
    const qdb::RecordSet rs = db().query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(s.table, s.keyCol), {rowKey});
    if (rs.isEmpty())
        return false; // gone since it was listed

    // Copies the nine class rates, RateA to RateI, from which ClassRates::rate() later picks by
    // letter.
    auto rates = [&rs](ClassRates& r) {
        r.RateA = rs.number("RateA");
        r.RateB = rs.number("RateB");
        r.RateC = rs.number("RateC");
        r.RateD = rs.number("RateD");
        r.RateE = rs.number("RateE");
        r.RateF = rs.number("RateF");
        r.RateG = rs.number("RateG");
        r.RateH = rs.number("RateH");
        r.RateI = rs.number("RateI");
    };

    switch (kind) {
    case Towns:
        // A town's result code is its zip code, not the TownID that identifies its row.
        m_address.ResultCode = rs.text("ZipCode");
        m_address.Town = rs.text("Town");
        m_address.Province = rs.text("Province");
        break;
    case Doctors:
        m_doctor.ResultCode = rs.text("DoctorID");
        m_doctor.LastName = rs.text("LastName");
        m_doctor.FirstName = rs.text("FirstName");
        m_doctor.MiddleName = rs.text("MiddleName");
        break;
    case CivilStatuses:
        m_civil.ResultCode = rs.text("CivilStatusID");
        m_civil.CivilStatus = rs.text("CivilStatus");
        break;
    case Dosages:
        m_dosage.ResultCode = rs.text("DosageID");
        m_dosage.Frequency = rs.number("Frequency");
        break;
    case OtherRevenues:
        m_other.ResultCode = rs.text("OtherRevenueID");
        m_other.OtherRevenue = rs.text("OtherRevenue");
        m_other.Outpatient = rs.number("Outpatient");
        m_other.Fixrate = rs.text("FixRate");
        rates(m_other);
        // An item fill also sets the exam record's Fixrate, which keeps the item's value until an
        // exam fill or a clearing of the exam record replaces it.
        m_exam.Fixrate = m_other.Fixrate;
        break;
    case QelExams:
        m_exam.ResultCode = rs.text("QelExamID");
        m_exam.QelExam = rs.text("QelExam");
        m_exam.Fixrate = rs.text("FixRate");
        m_exam.Outpatient = rs.number("Outpatient");
        m_exam.Formtype = rs.text("Formtype");
        rates(m_exam);
        break;
    default: return false;
    }
    return true;
}
