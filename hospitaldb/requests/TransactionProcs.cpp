#include "hospitaldb/requests/Requests.h"
#include "platform/db/DateText.h"

#include <algorithm>
#include <array>
#include <sqlite3.h>

// The department's transactions as the charge slip search and the request transaction list show
// them: one row per patient and reference, from the charged request rows (the charge slip
// reference) and from the paid cash assessments (the official receipt number).
namespace hdb {

namespace {

using qdb::ProcedureRegistry;
using qdb::RecordSet;

// The upper end of the texts that begin with prefix, for a range over a NOCASE index.
QString prefixEnd(const QString& prefix) { return prefix + QChar(0xDBFF) + QChar(0xDFFF); }

struct Transaction {
    QString hospNum, idNum, name, kind, doctor, sortDate, reference, printed;
};

// The fields of a transaction in the order of struct Transaction, formed by the statement (the
// patient's "LAST, FIRST MIDDLE", the kind IPD / OPD / WALK-IN, the doctor as shown or "DR. " and
// the name from the doctors' file): a long list is read as it is shown, with no work per row here.
const char* const kPatientName = "CASE WHEN trim(%1.LastName) = '' THEN trim(%1.FirstName || ' ' || %1.MiddleName) "
                                 "WHEN trim(%1.FirstName || ' ' || %1.MiddleName) = '' THEN trim(%1.LastName) "
                                 "ELSE trim(%1.LastName) || ', ' || trim(trim(%1.FirstName) || ' ' || trim(%1.MiddleName)) END";

// The columns of a charge slip as listed, from its aggregate row t (HospNum, IDNum, PatientType,
// transdate, RefNum, Printed, DoctorName, DoctorID) and its doctor d.
const char* const kSlipColumns =
    "t.HospNum, t.IDNum, %1, "
    "CASE upper(trim(t.PatientType)) WHEN 'I' THEN 'IPD' WHEN 'O' THEN 'OPD' WHEN 'W' THEN 'WALK-IN' "
    "     ELSE upper(trim(t.PatientType)) END, "
    "CASE WHEN trim(t.DoctorName) <> '' THEN trim(t.DoctorName) WHEN d.DoctorID IS NULL THEN '' "
    "     ELSE 'DR. ' || trim(trim(trim(d.FirstName) || ' ' || trim(d.MiddleName)) || ' ' || trim(d.LastName)) END, "
    "t.transdate, t.RefNum, t.Printed";

// A field as the program's results read it as text (a null is "").
QString cellText(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return QString::number(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT: return QString::number(sqlite3_column_double(st, c), 'g', 15);
    case SQLITE_NULL: return QString("");
    default: return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    }
}

// The texts of a column that repeats few values (kind, doctor, printed flag): each read once, then
// shared by the rows that have it.
class RepeatedTexts {
public:
    QString value(sqlite3_stmt* st, int c)
    {
        if (sqlite3_column_type(st, c) != SQLITE_TEXT)
            return cellText(st, c);
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        const QByteArrayView bytes(t, n);
        for (const auto& [key, text] : m_seen)
            if (key == bytes)
                return text;
        QString text = QString::fromUtf8(t, n);
        if (m_seen.size() < 256)
            m_seen.emplace_back(QByteArray(t, n), text);
        return text;
    }

private:
    std::vector<std::pair<QByteArray, QString>> m_seen;
};

void readTransactions(const RecordSet& rs, std::vector<Transaction>& out)
{
    out.reserve(out.size() + std::size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 4), rs.text(r, 5), rs.text(r, 6),
                       rs.text(r, 7)});
}

// The transactions a statement gives (columns in the order of struct Transaction), read straight
// from it: a name search lists thousands. Inside a transaction the statement goes through
// Database::query, which keeps the transaction's state.
void readTransactions(qdb::Database& db, const QString& sql, const qdb::Params& params, std::vector<Transaction>& out)
{
    bool texts = true;
    for (const QVariant& p : params)
        texts = texts && (p.isNull() || p.typeId() == QMetaType::QString);
    if (db.inTransaction() || !texts) {
        readTransactions(db.query(sql, params), out);
        return;
    }
    const QString where = sql.simplified().left(300);
    sqlite3* h = db.handle();
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf = db.translate(sql).toUtf8();
    int rc = sqlite3_prepare_v2(h, utf.constData(), int(utf.size()), &raw, nullptr);
    const qdb::Statement st(raw);
    if (rc != SQLITE_OK)
        throw qdb::DbError(where, QString::fromUtf8(sqlite3_errmsg(h)), rc);
    if (!st || sqlite3_column_count(raw) != 8)
        throw qdb::DbError(where, QStringLiteral("the statement does not give the eight columns of a transaction"));
    if (sqlite3_bind_parameter_count(raw) != params.size())
        throw qdb::DbError(where, QStringLiteral("the statement takes %1 value(s) but %2 were given")
                                      .arg(sqlite3_bind_parameter_count(raw))
                                      .arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        if (params[i].isNull()) {
            rc = sqlite3_bind_null(raw, i + 1);
        } else {
            const QByteArray v = params[i].toString().toUtf8();
            rc = sqlite3_bind_text64(raw, i + 1, v.constData(), sqlite3_uint64(v.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            throw qdb::DbError(where, QString::fromUtf8(sqlite3_errmsg(h)), rc);
    }
    std::array<RepeatedTexts, 3> repeated; // kind, doctor, printed
    for (;;) {
        rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw qdb::DbError(where, QString::fromUtf8(sqlite3_errmsg(h)), rc);
        out.push_back({cellText(raw, 0), cellText(raw, 1), cellText(raw, 2), repeated[0].value(raw, 3), repeated[1].value(raw, 4),
                       cellText(raw, 5), cellText(raw, 6), repeated[2].value(raw, 7)});
    }
}

// The charge slips of the request rows that `where` picks, one per patient and reference, with the
// patient's and the requesting doctor's names.
void chargeSlips(qdb::Database& db, const QString& where, const qdb::Params& params, std::vector<Transaction>& out)
{
    const QString name =
        "coalesce(" + QString::fromLatin1(kPatientName).arg("m") + ", " + QString::fromLatin1(kPatientName).arg("c") + ", '')";
    readTransactions(db,
                     "SELECT " + QString::fromLatin1(kSlipColumns).arg(name) +
                         " FROM (SELECT r.HospNum, r.RefNum, max(r.IDNum) AS IDNum, max(r.PatientType) AS PatientType, "
                         "             max(r.transdate) AS transdate, min(coalesce(r.Printed, '')) AS Printed, "
                         "             max(r.DoctorName) AS DoctorName, max(r.DoctorID) AS DoctorID "
                         "      FROM CLINICAL_AREA..tbPulmoMaster r WHERE " +
                         where +
                         " GROUP BY r.RefNum, r.HospNum) t "
                         "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = t.HospNum "
                         "LEFT JOIN PATIENT_DATA..tbCashPatient c ON m.HospNum IS NULL AND c.HospNum = t.HospNum "
                         "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = t.DoctorID",
                     params, out);
}

// The charge slips of the patients whose names (master file or walk-in) `where` picks over the
// slips by name (tbPulmoTransaction t); a patient under both names comes twice.
void chargeSlipsByName(qdb::Database& db, const QString& where, const qdb::Params& params, std::vector<Transaction>& out)
{
    readTransactions(db,
                     "SELECT " + QString::fromLatin1(kSlipColumns).arg("t.PatientName") +
                         " FROM CLINICAL_AREA..tbPulmoTransaction t "
                         "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = t.DoctorID WHERE " +
                         where,
                     params, out);
}

// The paid cash assessments that `where` picks, one per patient and official receipt; `index`, when
// given, is the index the search goes by (the walk-ins' patient number "CASH" is on most lines: by
// the statistics of a file the patient-number index looks no better than a walk of every line).
void cashReceipts(qdb::Database& db, const QString& where, const qdb::Params& params, std::vector<Transaction>& out,
                  const QString& index = {})
{
    readTransactions(db,
                     "SELECT a.HospNum, max(a.IdNum), trim(max(a.PatientName)), 'CASH', trim(max(a.DoctorName)), "
                     "       max(a.TransDate), a.Ornumber, min(coalesce(a.Printed, '')) "
                     "FROM BILLING..tbCashAssessment a " +
                         (index.isEmpty() ? QString() : "INDEXED BY " + index + ' ') +
                         "WHERE coalesce(a.Ornumber, '') <> '' AND (" + where + ") GROUP BY a.HospNum, a.Ornumber",
                     params, out);
}

// The transactions a search text finds, newest first, each once:
//  - an empty text: today's transactions (by the server's clock);
//  - any other text (blanks around it ignored): the references that begin with it, the patient
//    (admission, registration) or hospital number that is the text, and the patients whose last
//    name begins with it ("LAST, FIRST": that last name, first names beginning with FIRST).
std::vector<Transaction> findTransactions(qdb::Database& db, const QString& searchText)
{
    const QString text = searchText.trimmed();
    std::vector<Transaction> found;
    if (text.isEmpty()) {
        // Both ends of the day: the planner then takes the date index, not a walk of every row.
        const QDate today = db.now().date();
        const qdb::Params day{qdt::storage(today), qdt::storage(today.addDays(1))};
        chargeSlips(db, QStringLiteral("r.transdate >= ? AND r.transdate < ?"), day, found);
        cashReceipts(db, QStringLiteral("a.TransDate >= ? AND a.TransDate < ?"), day, found);
    } else {
        const qdb::Params prefix{text, prefixEnd(text)};
        chargeSlips(db, QStringLiteral("r.RefNum >= ? AND r.RefNum < ?"), prefix, found);
        chargeSlips(db, QStringLiteral("r.IDNum = ?"), {text}, found);
        chargeSlips(db, QStringLiteral("r.HospNum = ?"), {text}, found);
        cashReceipts(db, QStringLiteral("a.Ornumber >= ? AND a.Ornumber < ?"), prefix, found);
        cashReceipts(db, QStringLiteral("a.IdNum = ? AND a.IdNum <> 'CASH'"), {text}, found,
                     QStringLiteral("ix_tbCashAssessment_IdNum"));
        cashReceipts(db, QStringLiteral("a.HospNum = ?"), {text}, found);
        cashReceipts(db, QStringLiteral("a.PatientName >= ? AND a.PatientName < ?"), prefix, found);

        const int comma = text.indexOf(QLatin1Char(','));
        const QString last = (comma < 0 ? text : text.left(comma)).trimmed();
        const QString first = comma < 0 ? QString() : text.mid(comma + 1).trimmed();
        if (!last.isEmpty()) {
            // The slips under the patients' names (master file and walk-ins).
            const QString byName = comma < 0 ? QStringLiteral("t.LastName >= ?1 AND t.LastName < ?2")
                                             : QStringLiteral("t.LastName = ?1 AND t.FirstName >= ?2 AND t.FirstName < ?3");
            const qdb::Params names = comma < 0 ? qdb::Params{last, prefixEnd(last)} : qdb::Params{last, first, prefixEnd(first)};
            chargeSlipsByName(db, byName, names, found);
        }
    }

    // Newest first; each transaction once (a text can be a reference and a name at once: the same
    // transaction then comes from two searches, side by side after sorting).
    std::vector<int> order(found.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&found](int x, int y) {
        const Transaction& a = found[std::size_t(x)];
        const Transaction& b = found[std::size_t(y)];
        if (const int c = a.sortDate.compare(b.sortDate); c != 0)
            return c > 0;
        if (const int c = a.reference.compare(b.reference, Qt::CaseInsensitive); c != 0)
            return c > 0;
        return a.hospNum.compare(b.hospNum, Qt::CaseInsensitive) < 0;
    });
    std::vector<Transaction> unique;
    unique.reserve(found.size());
    for (int i : order) {
        Transaction& t = found[std::size_t(i)];
        if (!unique.empty() && unique.back().sortDate == t.sortDate &&
            unique.back().reference.compare(t.reference, Qt::CaseInsensitive) == 0 &&
            unique.back().hospNum.compare(t.hospNum, Qt::CaseInsensitive) == 0)
            continue;
        unique.push_back(std::move(t));
    }
    return unique;
}

QString displayDate(const QString& stored)
{
    // The stored form "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" of a valid moment, as the list shows
    // thousands of them: the digits moved, no date made (making one reads the time zone).
    const qsizetype n = stored.size();
    if ((n == 10 || n == 19) && stored[4] == u'-' && stored[7] == u'-') {
        static constexpr int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9};
        static constexpr int kTimeDigits[] = {11, 12, 14, 15, 17, 18};
        bool digits = true;
        for (int i : kDigits)
            digits = digits && stored[i].isDigit() && stored[i].unicode() < 128;
        if (n == 19) {
            digits = digits && stored[10] == u' ' && stored[13] == u':' && stored[16] == u':';
            for (int i : kTimeDigits)
                digits = digits && stored[i].isDigit() && stored[i].unicode() < 128;
        }
        auto num = [&stored](int from, int len) {
            int v = 0;
            for (int i = from; i < from + len; ++i)
                v = v * 10 + (stored[i].unicode() - '0');
            return v;
        };
        if (digits) {
            const int y = num(0, 4);
            const bool timeValid = n == 10 || QTime::isValid(num(11, 2), num(14, 2), num(17, 2));
            if (y >= 1000 && timeValid && QDate::isValid(y, num(5, 2), num(8, 2))) {
                QString out(10, Qt::Uninitialized);
                QChar* o = out.data();
                const int from[] = {5, 6, -1, 8, 9, -1, 0, 1, 2, 3};
                for (int i = 0; i < 10; ++i)
                    o[i] = from[i] < 0 ? QChar(u'/') : stored[from[i]];
                return out;
            }
        }
    }
    const QDate d = qdt::parseDate(stored);
    return d.isValid() ? qdt::usDate(d) : stored;
}

void checkDepartment(const QString& procedure, const QString& department)
{
    if (department.trimmed().isEmpty())
        throw qdb::DbError(procedure, QStringLiteral("no department code given"));
}

const QStringList& transactionColumns()
{
    static const QStringList c{"Key",    "HospNum",  "IDNum", "PatientName", "Type",
                               "Doctor", "SortDate", "Date",  "Reference",   "Printed"};
    return c;
}

const QStringList& chargeSlipColumns()
{
    static const QStringList c{"Key", "HospNum", "IDNum", "PatientName", "Type", "Doctor", "SortDate", "Reference"};
    return c;
}

} // namespace

// Today's transactions, and a patient's transactions read from the index alone (a name search
// gathers the slips of thousands of patients: no row of the table is read for them).
void addTransactionIndexes(qdb::Database& db)
{
    db.execScript(R"(
CREATE INDEX IF NOT EXISTS ix_tbPulmoMaster_TransDate ON CLINICAL_AREA..tbPulmoMaster(transdate);
CREATE INDEX IF NOT EXISTS ix_tbPulmoMaster_Transaction ON CLINICAL_AREA..tbPulmoMaster(
    HospNum, RefNum, transdate, IDNum, PatientType, DoctorID, DoctorName, Printed);
)");
}

namespace {

// The aggregate row of each charge slip (patient and reference) among the request rows that `where`
// picks, under the name of its patient in the file `patients` (source "M" the master file, "C" the
// walk-ins), with the patient's name as the list shows it.
QString slipNames(const QString& where, const QString& source, const QString& patients)
{
    return QStringLiteral(
               "INSERT INTO CLINICAL_AREA..tbPulmoTransaction(LastName, FirstName, HospNum, RefNum, NameSource, IDNum, "
               "PatientType, transdate, Printed, DoctorName, DoctorID, PatientName) "
               "SELECT coalesce(s.LastName, ''), coalesce(s.FirstName, ''), t.HospNum, t.RefNum, '%2', t.IDNum, t.PatientType, "
               "t.transdate, t.Printed, t.DoctorName, t.DoctorID, coalesce(%4, %5, '') "
               "FROM (SELECT r.HospNum, r.RefNum, max(r.IDNum) AS IDNum, max(r.PatientType) AS PatientType, "
               "             max(r.transdate) AS transdate, min(coalesce(r.Printed, '')) AS Printed, "
               "             max(r.DoctorName) AS DoctorName, max(r.DoctorID) AS DoctorID "
               "      FROM CLINICAL_AREA..tbPulmoMaster r WHERE %1 GROUP BY r.HospNum, r.RefNum) t "
               "JOIN %3 s ON s.HospNum = t.HospNum "
               "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = t.HospNum "
               "LEFT JOIN PATIENT_DATA..tbCashPatient c ON m.HospNum IS NULL AND c.HospNum = t.HospNum;")
        .arg(where, source, patients, QString::fromLatin1(kPatientName).arg(QLatin1Char('m')),
             QString::fromLatin1(kPatientName).arg(QLatin1Char('c')));
}

// The rows of the slips that `where` picks (over tbPulmoMaster r), made again from the request rows.
QString remakeSlips(const QString& where, const QString& key)
{
    return QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoTransaction WHERE %1;\n    ").arg(key) +
           slipNames(where, QStringLiteral("M"), QStringLiteral("PATIENT_DATA..tbMaster")) + QStringLiteral("\n    ") +
           slipNames(where, QStringLiteral("C"), QStringLiteral("PATIENT_DATA..tbCashPatient"));
}

QString remakeSlip(const QString& row)
{
    return remakeSlips(QStringLiteral("r.HospNum = %1.HospNum AND r.RefNum = %1.RefNum").arg(row),
                       QStringLiteral("HospNum = %1.HospNum AND RefNum = %1.RefNum").arg(row));
}

QString remakePatient(const QString& hospNums)
{
    return remakeSlips(QStringLiteral("r.HospNum IN (%1)").arg(hospNums), QStringLiteral("HospNum IN (%1)").arg(hospNums));
}

} // namespace

// The charge slips under their patients' names (last, first), one row per slip and name (a patient
// in the master file and among the walk-ins under one number is under both names), with the
// columns the transaction list shows, kept by triggers as the request rows and the patients change:
// a search by a name prefix reads one range of it, in order, and no request row.
void addTransactionNames(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE CLINICAL_AREA..tbPulmoTransaction(
    LastName    TEXT NOT NULL COLLATE NOCASE,
    FirstName   TEXT NOT NULL COLLATE NOCASE,
    HospNum     TEXT NOT NULL COLLATE NOCASE,
    RefNum      TEXT NOT NULL COLLATE NOCASE,
    NameSource  TEXT NOT NULL,                -- "M" the master file's name, "C" the walk-in's
    IDNum       TEXT,                         -- the slip's request rows: max(IDNum)
    PatientType TEXT,                         -- max(PatientType)
    transdate   TEXT,                         -- max(transdate)
    Printed     TEXT,                         -- min(coalesce(Printed, ''))
    DoctorName  TEXT,                         -- max(DoctorName)
    DoctorID    TEXT,                         -- max(DoctorID)
    PatientName TEXT NOT NULL,                -- "LAST, FIRST MIDDLE" as listed (master file first)
    PRIMARY KEY (LastName, FirstName, HospNum, RefNum, NameSource)) WITHOUT ROWID;
CREATE INDEX ix_tbPulmoTransaction_Ref ON CLINICAL_AREA..tbPulmoTransaction(HospNum, RefNum);
)");
    QStringList triggers;
    triggers << QStringLiteral("CREATE TRIGGER trg_PulmoTransaction_RowIn AFTER INSERT ON CLINICAL_AREA..tbPulmoMaster\n"
                               "BEGIN\n    %1\nEND;")
                    .arg(remakeSlip(QStringLiteral("NEW")));
    triggers << QStringLiteral(
                    "CREATE TRIGGER trg_PulmoTransaction_RowChange AFTER UPDATE OF HospNum, RefNum, IDNum, PatientType, "
                    "transdate, Printed, DoctorName, DoctorID ON CLINICAL_AREA..tbPulmoMaster\n"
                    "BEGIN\n    %1\n    %2\nEND;")
                    .arg(remakeSlip(QStringLiteral("OLD")), remakeSlip(QStringLiteral("NEW")));
    triggers << QStringLiteral("CREATE TRIGGER trg_PulmoTransaction_RowOut AFTER DELETE ON CLINICAL_AREA..tbPulmoMaster\n"
                               "BEGIN\n    %1\nEND;")
                    .arg(remakeSlip(QStringLiteral("OLD")));
    // A patient written, renamed, renumbered or removed (in either file): the slips under the
    // numbers concerned are made again. A patient with no request row has nothing to do.
    for (const char* file : {"Master", "CashPatient"}) {
        const QString table = QStringLiteral("PATIENT_DATA..tb%1").arg(QLatin1String(file));
        const QString hasSlips = QStringLiteral("EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoMaster WHERE HospNum = %1.HospNum)");
        triggers << QStringLiteral("CREATE TRIGGER trg_PulmoTransaction_%1In AFTER INSERT ON %2 WHEN %3\n"
                                   "BEGIN\n    %4\nEND;")
                        .arg(QLatin1String(file), table, hasSlips.arg(QStringLiteral("NEW")),
                             remakePatient(QStringLiteral("NEW.HospNum")));
        triggers << QStringLiteral("CREATE TRIGGER trg_PulmoTransaction_%1Change AFTER UPDATE OF HospNum, LastName, FirstName, "
                                   "MiddleName ON %2 WHEN %3 OR %4\nBEGIN\n    %5\nEND;")
                        .arg(QLatin1String(file), table, hasSlips.arg(QStringLiteral("OLD")), hasSlips.arg(QStringLiteral("NEW")),
                             remakePatient(QStringLiteral("OLD.HospNum, NEW.HospNum")));
        triggers << QStringLiteral("CREATE TRIGGER trg_PulmoTransaction_%1Out AFTER DELETE ON %2 WHEN %3\n"
                                   "BEGIN\n    %4\nEND;")
                        .arg(QLatin1String(file), table, hasSlips.arg(QStringLiteral("OLD")),
                             remakePatient(QStringLiteral("OLD.HospNum")));
    }
    for (const QString& t : triggers)
        db.exec(t);
    // The slips already there.
    db.exec(slipNames(QStringLiteral("1"), QStringLiteral("M"), QStringLiteral("PATIENT_DATA..tbMaster")));
    db.exec(slipNames(QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("PATIENT_DATA..tbCashPatient")));
}

void registerTransactionProcedures()
{
    // The request transaction list: department code, search text (see findTransactions). Columns:
    // a key of the row, the hospital number, the patient number, the patient's name, the kind
    // (IPD, OPD, CASH), the requesting doctor, the sort date (stored form), the date "MM/dd/yyyy",
    // the reference (charge slip or OR number) and the printed flag ("Y" once every row of the
    // transaction is printed, else "").
    ProcedureRegistry::add("Clinical_area..spPulmo_RequestTransaction", {{"RevenueID", "SearchText"}, {}, transactionColumns()},
                           [](qdb::Database& db, const QStringList& a) {
                               checkDepartment(QStringLiteral("spPulmo_RequestTransaction"), arg(a, 0));
                               std::vector<QVariantList> rows;
                               for (const Transaction& t : findTransactions(db, arg(a, 1))) {
                                   rows.push_back({t.reference + QLatin1Char('/') + t.hospNum, t.hospNum, t.idNum, t.name, t.kind,
                                                   t.doctor, t.sortDate, displayDate(t.sortDate), t.reference, t.printed});
                               }
                               return RecordSet(transactionColumns(), std::move(rows));
                           });

    // The charge slip search: the same transactions, the reference in the eighth column.
    ProcedureRegistry::add("Clinical_area..spPulmo_RequestTransaction_chargeslip",
                           {{"RevenueID", "SearchText"}, {}, chargeSlipColumns()}, [](qdb::Database& db, const QStringList& a) {
                               checkDepartment(QStringLiteral("spPulmo_RequestTransaction_chargeslip"), arg(a, 0));
                               std::vector<QVariantList> rows;
                               for (const Transaction& t : findTransactions(db, arg(a, 1)))
                                   rows.push_back({t.reference + QLatin1Char('/') + t.hospNum, t.hospNum, t.idNum, t.name, t.kind,
                                                   t.doctor, t.sortDate, t.reference});
                               return RecordSet(chargeSlipColumns(), std::move(rows));
                           });
}

} // namespace hdb
