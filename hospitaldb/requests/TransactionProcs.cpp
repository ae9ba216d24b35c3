#include "hospitaldb/LineNameSql.h"
#include "hospitaldb/PatientNameSql.h"
#include "hospitaldb/requests/Requests.h"
#include "platform/db/DateText.h"

#include <QStringBuilder>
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

// A transaction's fields, each a text held as the list's cell will hold it (the cells are handed
// on, not copied: a name search lists thousands of rows).
struct Transaction {
    QVariant hospNum, idNum, name, kind, doctor, sortDate, reference, printed;
};

// The text a field of a Transaction holds (every field is made from a QString).
const QString& fieldText(const QVariant& field)
{
    Q_ASSERT(field.typeId() == QMetaType::QString);
    return *static_cast<const QString*>(field.constData());
}

// The patient's name as listed ("LAST, FIRST MIDDLE") from the patient's record %1.
const char* const kPatientName = kPatientNameSql;

// The kind of a charge slip as listed (IPD, OPD, WALK-IN) from its patient type %1.
const char* const kKind = "CASE upper(trim(%1)) WHEN 'I' THEN 'IPD' WHEN 'O' THEN 'OPD' WHEN 'W' THEN 'WALK-IN' "
                          "ELSE upper(trim(%1)) END";

// The columns of a transaction as a statement gives them: those of struct Transaction, the doctor
// as the row has it (trimmed; empty: the doctor of the doctors' file by the ninth column, the
// doctor's number). A charge slip's from its aggregate row t (HospNum, IDNum, transdate, RefNum,
// Printed, DoctorName, DoctorID), its name %1 and its kind %2.
const char* const kSlipColumns = "t.HospNum, t.IDNum, %1, %2, trim(t.DoctorName), t.transdate, t.RefNum, t.Printed, t.DoctorID";

// A field as the program's results read it as text (a null is ""). The connection is held by the
// reader (the value is read without taking it again).
QString cellText(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QString::number(sqlite3_value_double(v), 'g', 15);
    case SQLITE_NULL: return QString("");
    default: return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// The texts of a column that repeats few values (kind, doctor, printed flag): each read once, then
// shared by the rows that have it.
class RepeatedTexts {
public:
    QString value(sqlite3_value* v)
    {
        if (sqlite3_value_type(v) != SQLITE_TEXT)
            return cellText(v);
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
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

// The doctors of the doctors' file as a transaction shows them ("DR. FIRST MIDDLE LAST"), by their
// numbers as the file compares them (capitals and small letters alike), read once when a row asks.
class Doctors {
public:
    explicit Doctors(qdb::Database& db) : m_db(db) {}

    // The doctor shown for a row whose own doctor's name is empty: by the number (utf-8), or "".
    // The numbers met so far are kept as the rows give them (a list names a few doctors).
    QString of(QByteArrayView id)
    {
        for (const auto& [seen, shown] : m_seen)
            if (seen == id)
                return shown;
        if (!m_loaded) {
            m_loaded = true;
            const RecordSet rs = m_db.query(
                "SELECT DoctorID, 'DR. ' || trim(trim(trim(FirstName) || ' ' || trim(MiddleName)) || ' ' || trim(LastName)) "
                "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID IS NOT NULL");
            for (int r = 0; r < rs.rowCount(); ++r)
                m_shown.insert(QByteArray(key(rs.text(r, 0).toUtf8())), rs.text(r, 1));
        }
        QString shown = m_shown.value(key(id), QString(""));
        if (m_seen.size() < 256)
            m_seen.emplace_back(QByteArray(id.data(), id.size()), shown);
        return shown;
    }

private:
    // The number as the file's NOCASE compares it: A-Z as a-z, every other byte as it is.
    const QByteArray& key(QByteArrayView id)
    {
        m_key.resize(id.size()); // the one buffer, kept from row to row
        char* k = m_key.data();
        for (qsizetype i = 0; i < id.size(); ++i) {
            const char c = id[i];
            k[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
        return m_key;
    }

    qdb::Database& m_db;
    bool m_loaded = false;
    QHash<QByteArray, QString> m_shown;
    std::vector<std::pair<QByteArray, QString>> m_seen;
    QByteArray m_key;
};

void readTransactions(const RecordSet& rs, Doctors& doctors, std::vector<Transaction>& out)
{
    out.reserve(out.size() + std::size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r) {
        QString doctor = rs.text(r, 4);
        if (doctor.isEmpty())
            doctor = rs.value(r, 8).isNull() ? QString("") : doctors.of(rs.text(r, 8).toUtf8());
        out.push_back(
            {rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), doctor, rs.text(r, 5), rs.text(r, 6), rs.text(r, 7)});
    }
}

// The transactions a statement gives (the columns of kSlipColumns), read straight from it: a name
// search lists thousands. Inside a transaction the statement goes through Database::query, which
// keeps the transaction's state.
void readTransactions(qdb::Database& db, const QString& sql, const qdb::Params& params, Doctors& doctors,
                      std::vector<Transaction>& out)
{
    bool texts = true;
    for (const QVariant& p : params)
        texts = texts && (p.isNull() || p.typeId() == QMetaType::QString);
    if (db.inTransaction() || !texts) {
        readTransactions(db.query(sql, params), doctors, out);
        return;
    }
    const QString where = sql.simplified().left(300);
    const qdb::Statement st = qdb::prepareTextStatement(db, where, sql, params);
    sqlite3_stmt* raw = st.get();
    sqlite3* h = db.handle();
    int rc = SQLITE_OK;
    if (sqlite3_column_count(raw) != 9)
        throw qdb::DbError(where, QStringLiteral("the statement does not give the nine columns of a transaction"));
    // The connection is held for the whole reading: each call on the statement then finds it held,
    // and the values of a row are read as they are.
    const qdb::ConnectionHold held(db);
    std::array<RepeatedTexts, 3> repeated; // kind, the row's doctor, printed flag
    for (;;) {
        rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw qdb::DbError(where, QString::fromUtf8(sqlite3_errmsg(h)), rc);
        QString doctor = repeated[1].value(sqlite3_column_value(raw, 4));
        if (doctor.isEmpty()) {
            sqlite3_value* id = sqlite3_column_value(raw, 8);
            doctor =
                sqlite3_value_type(id) == SQLITE_NULL
                    ? QString("")
                    : doctors.of(QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(id)), sqlite3_value_bytes(id)));
        }
        Transaction& t = out.emplace_back();
        t.hospNum = QVariant(cellText(sqlite3_column_value(raw, 0)));
        t.idNum = QVariant(cellText(sqlite3_column_value(raw, 1)));
        t.name = QVariant(cellText(sqlite3_column_value(raw, 2)));
        t.kind = QVariant(repeated[0].value(sqlite3_column_value(raw, 3)));
        t.doctor = QVariant(doctor);
        t.sortDate = QVariant(cellText(sqlite3_column_value(raw, 5)));
        t.reference = QVariant(cellText(sqlite3_column_value(raw, 6)));
        t.printed = QVariant(repeated[2].value(sqlite3_column_value(raw, 7)));
    }
}

// The charge slips of the request rows that `where` picks, one per patient and reference, with the
// patient's and the requesting doctor's names.
void chargeSlips(qdb::Database& db, const QString& where, const qdb::Params& params, Doctors& doctors,
                 std::vector<Transaction>& out)
{
    const QString name =
        "coalesce(" + QString::fromLatin1(kPatientName).arg("m") + ", " + QString::fromLatin1(kPatientName).arg("c") + ", '')";
    readTransactions(db,
                     "SELECT " + QString::fromLatin1(kSlipColumns).arg(name, QString::fromLatin1(kKind).arg("t.PatientType")) +
                         " FROM (SELECT r.HospNum, r.RefNum, max(r.IDNum) AS IDNum, max(r.PatientType) AS PatientType, "
                         "             max(r.transdate) AS transdate, min(coalesce(r.Printed, '')) AS Printed, "
                         "             max(r.DoctorName) AS DoctorName, max(r.DoctorID) AS DoctorID "
                         "      FROM CLINICAL_AREA..tbPulmoMaster r WHERE " +
                         where +
                         " GROUP BY r.RefNum, r.HospNum) t "
                         "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = t.HospNum "
                         "LEFT JOIN PATIENT_DATA..tbCashPatient c ON m.HospNum IS NULL AND c.HospNum = t.HospNum",
                     params, doctors, out);
}

// The charge slips of the patients whose names (master file or walk-in) `where` picks over the
// slips by name (tbPulmoTransaction t); a patient under both names comes twice.
void chargeSlipsByName(qdb::Database& db, const QString& where, const qdb::Params& params, Doctors& doctors,
                       std::vector<Transaction>& out)
{
    // Room for them first (the count reads the pages the list then reads again): the list is not
    // moved from place to place as it grows.
    out.reserve(
        out.size() +
        std::size_t(db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoTransaction t WHERE " + where, params).toLongLong()));
    readTransactions(db,
                     "SELECT " + QString::fromLatin1(kSlipColumns).arg("t.PatientName", "t.Kind") +
                         " FROM CLINICAL_AREA..tbPulmoTransaction t WHERE " + where,
                     params, doctors, out);
}

// The paid cash assessments that `where` picks, one per patient and official receipt; `index`, when
// given, is the index the search goes by (the walk-ins' patient number "CASH" is on most lines: by
// the statistics of a file the patient-number index looks no better than a walk of every line).
void cashReceipts(qdb::Database& db, const QString& where, const qdb::Params& params, Doctors& doctors,
                  std::vector<Transaction>& out, const QString& index = {})
{
    readTransactions(db,
                     "SELECT a.HospNum, max(a.IdNum), trim(max(a.PatientName)), 'CASH', trim(max(a.DoctorName)), "
                     "       max(a.TransDate), a.Ornumber, min(coalesce(a.Printed, '')), NULL "
                     "FROM BILLING..tbCashAssessment a " +
                         (index.isEmpty() ? QString() : "INDEXED BY " + index + ' ') +
                         "WHERE coalesce(a.Ornumber, '') <> '' AND (" + where + ") GROUP BY a.HospNum, a.Ornumber",
                     params, doctors, out);
}

// A moment in the stored form "yyyy-MM-dd HH:mm:ss" as the number yyyyMMddHHmmss, else -1.
qint64 storedMoment(const QString& stored)
{
    if (stored.size() != 19)
        return -1;
    qint64 n = 0;
    for (int i = 0; i < 19; ++i) {
        const char16_t c = stored[i].unicode();
        if (i == 4 || i == 7) {
            if (c != u'-')
                return -1;
        } else if (i == 10) {
            if (c != u' ')
                return -1;
        } else if (i == 13 || i == 16) {
            if (c != u':')
                return -1;
        } else if (c >= u'0' && c <= u'9') {
            n = n * 10 + (c - u'0');
        } else {
            return -1;
        }
    }
    return n;
}

// The transactions a search text finds, newest first, each once:
//  - an empty text: today's transactions (by the server's clock);
//  - any other text (blanks around it ignored): the references that begin with it, the patient
//    (admission, registration) or hospital number that is the text, and the patients whose last
//    name begins with it ("LAST, FIRST": that last name, first names beginning with FIRST).
struct Found {
    std::vector<Transaction> rows; // as the searches gave them
    std::vector<int> order; // the rows listed, in order
};

Found findTransactions(qdb::Database& db, const QString& searchText)
{
    const QString text = searchText.trimmed();
    std::vector<Transaction> found;
    std::vector<std::size_t> runs{0}; // where each search's rows begin (and the end)
    Doctors doctors(db);
    // Each search's rows, one run after another.
    const auto slips = [&](const QString& where, const qdb::Params& params) {
        chargeSlips(db, where, params, doctors, found);
        runs.push_back(found.size());
    };
    const auto receipts = [&](const QString& where, const qdb::Params& params, const QString& index = {}) {
        cashReceipts(db, where, params, doctors, found, index);
        runs.push_back(found.size());
    };
    if (text.isEmpty()) {
        // Both ends of the day: the planner then takes the date index, not a walk of every row.
        const QDate today = db.now().date();
        const qdb::Params day{qdt::storage(today), qdt::storage(today.addDays(1))};
        slips(QStringLiteral("r.transdate >= ? AND r.transdate < ?"), day);
        receipts(QStringLiteral("a.TransDate >= ? AND a.TransDate < ?"), day);
    } else {
        const qdb::Params prefix{text, prefixEnd(text)};
        slips(QStringLiteral("r.RefNum >= ? AND r.RefNum < ?"), prefix);
        slips(QStringLiteral("r.IDNum = ?"), {text});
        slips(QStringLiteral("r.HospNum = ?"), {text});
        receipts(QStringLiteral("a.Ornumber >= ? AND a.Ornumber < ?"), prefix);
        receipts(QStringLiteral("a.IdNum = ? AND a.IdNum <> 'CASH'"), {text}, QStringLiteral("ix_tbCashAssessment_IdNum"));
        receipts(QStringLiteral("a.HospNum = ?"), {text});
        receipts(QStringLiteral("a.PatientName >= ? AND a.PatientName < ?"), prefix);

        const int comma = text.indexOf(QLatin1Char(','));
        const QString last = (comma < 0 ? text : text.left(comma)).trimmed();
        const QString first = comma < 0 ? QString() : text.mid(comma + 1).trimmed();
        if (!last.isEmpty()) {
            // The slips under the patients' names (master file and walk-ins).
            const QString byName = comma < 0 ? QStringLiteral("t.LastName >= ?1 AND t.LastName < ?2")
                                             : QStringLiteral("t.LastName = ?1 AND t.FirstName >= ?2 AND t.FirstName < ?3");
            const qdb::Params names = comma < 0 ? qdb::Params{last, prefixEnd(last)} : qdb::Params{last, first, prefixEnd(first)};
            chargeSlipsByName(db, byName, names, doctors, found);
            runs.push_back(found.size());
        }
    }

    // Newest first; each transaction once (a text can be a reference and a name at once: the same
    // transaction then comes from two searches, side by side after sorting). Each search's rows
    // are sorted (unless they come sorted), then the runs are merged in turn, as one stable sort
    // of them all would order them. The stored moments "yyyy-MM-dd HH:mm:ss" are compared as
    // numbers, as their texts compare (-1: another form, compared as a text).
    std::vector<qint64> moments(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        moments[i] = storedMoment(fieldText(found[i].sortDate));
    const auto newer = [&found, &moments](int x, int y) {
        const Transaction& a = found[std::size_t(x)];
        const Transaction& b = found[std::size_t(y)];
        const qint64 ma = moments[std::size_t(x)], mb = moments[std::size_t(y)];
        if (ma >= 0 && mb >= 0) {
            if (ma != mb)
                return ma > mb;
        } else if (const int c = fieldText(a.sortDate).compare(fieldText(b.sortDate)); c != 0) {
            return c > 0;
        }
        if (const int c = fieldText(a.reference).compare(fieldText(b.reference), Qt::CaseInsensitive); c != 0)
            return c > 0;
        return fieldText(a.hospNum).compare(fieldText(b.hospNum), Qt::CaseInsensitive) < 0;
    };
    std::vector<int> order(found.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    for (std::size_t p = 1; p < runs.size(); ++p) {
        const auto from = order.begin() + qsizetype(runs[p - 1]), to = order.begin() + qsizetype(runs[p]);
        if (!std::is_sorted(from, to, newer))
            std::stable_sort(from, to, newer);
        if (p > 1)
            std::inplace_merge(order.begin(), from, to, newer);
    }
    Found out;
    out.order.reserve(order.size());
    for (int i : order) {
        const Transaction& t = found[std::size_t(i)];
        if (!out.order.empty()) {
            const Transaction& last = found[std::size_t(out.order.back())];
            if (fieldText(last.sortDate) == fieldText(t.sortDate) &&
                fieldText(last.reference).compare(fieldText(t.reference), Qt::CaseInsensitive) == 0 &&
                fieldText(last.hospNum).compare(fieldText(t.hospNum), Qt::CaseInsensitive) == 0)
                continue;
        }
        out.order.push_back(i);
    }
    out.rows = std::move(found);
    return out;
}

// The date of a stored moment as the list shows it ("MM/dd/yyyy"; a text that is no date as it is).
// The stored form "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" of a valid moment, as the list shows
// thousands of them, has its digits moved, no date made (making one reads the time zone); a day
// shown is kept for the next row of that day.
class DisplayDates {
public:
    QString value(const QString& stored)
    {
        const int day = storedDay(stored);
        if (day < 0)
            return slow(stored);
        if (const auto it = m_shown.constFind(day); it != m_shown.cend())
            return *it;
        QString shown(10, Qt::Uninitialized);
        QChar* o = shown.data();
        const int from[] = {5, 6, -1, 8, 9, -1, 0, 1, 2, 3};
        for (int i = 0; i < 10; ++i)
            o[i] = from[i] < 0 ? QChar(u'/') : stored[from[i]];
        m_shown.insert(day, shown);
        return shown;
    }

private:
    static QString slow(const QString& stored)
    {
        const QDate d = qdt::parseDate(stored);
        return d.isValid() ? qdt::usDate(d) : stored;
    }

    // The day yyyyMMdd of a valid moment in the stored form, of a year of four digits; else -1.
    static int storedDay(const QString& stored)
    {
        const qsizetype n = stored.size();
        if ((n != 10 && n != 19) || stored[4] != u'-' || stored[7] != u'-')
            return -1;
        static constexpr int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9};
        static constexpr int kTimeDigits[] = {11, 12, 14, 15, 17, 18};
        for (int i : kDigits)
            if (stored[i] < u'0' || stored[i] > u'9')
                return -1;
        if (n == 19) {
            if (stored[10] != u' ' || stored[13] != u':' || stored[16] != u':')
                return -1;
            for (int i : kTimeDigits)
                if (stored[i] < u'0' || stored[i] > u'9')
                    return -1;
        }
        auto num = [&stored](int from, int len) {
            int v = 0;
            for (int i = from; i < from + len; ++i)
                v = v * 10 + (stored[i].unicode() - '0');
            return v;
        };
        const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
        const bool valid =
            y >= 1000 && (n == 10 || QTime::isValid(num(11, 2), num(14, 2), num(17, 2))) && QDate::isValid(y, m, d);
        return valid ? y * 10000 + m * 100 + d : -1;
    }

    QHash<int, QString> m_shown; // by day
};

// The rows of a list of transactions: a key (reference "/" hospital number), the hospital number,
// the patient number, the name, the kind, the doctor, the sort date, the date shown (when `date`),
// the reference, the printed flag (when `date`). The rows are made in the order the searches read
// them, then put in the list's order (a long list is made walking its fields in memory order).
std::vector<QVariantList> listed(Found& found, bool date)
{
    DisplayDates dates;
    std::vector<QVariantList> made(found.rows.size());
    std::vector<bool> listedRow(found.rows.size(), false);
    for (int i : found.order)
        listedRow[std::size_t(i)] = true;
    for (std::size_t i = 0; i < found.rows.size(); ++i) {
        if (!listedRow[i])
            continue;
        Transaction& t = found.rows[i];
        QVariantList& row = made[i];
        row.reserve(date ? 10 : 8);
        row.append(QVariant(QString(fieldText(t.reference) % QLatin1Char('/') % fieldText(t.hospNum))));
        const QVariant shown = date ? QVariant(dates.value(fieldText(t.sortDate))) : QVariant();
        row.append(std::move(t.hospNum));
        row.append(std::move(t.idNum));
        row.append(std::move(t.name));
        row.append(std::move(t.kind));
        row.append(std::move(t.doctor));
        row.append(std::move(t.sortDate));
        if (date)
            row.append(shown);
        row.append(std::move(t.reference));
        if (date)
            row.append(std::move(t.printed));
    }
    std::vector<QVariantList> rows;
    rows.reserve(found.order.size());
    for (int i : found.order)
        rows.push_back(std::move(made[std::size_t(i)]));
    return rows;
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
               "Kind, transdate, Printed, DoctorName, DoctorID, PatientName) "
               "SELECT coalesce(s.LastName, ''), coalesce(s.FirstName, ''), t.HospNum, t.RefNum, '%2', t.IDNum, %6, "
               "t.transdate, t.Printed, t.DoctorName, t.DoctorID, coalesce(%4, %5, '') "
               "FROM (SELECT r.HospNum, r.RefNum, max(r.IDNum) AS IDNum, max(r.PatientType) AS PatientType, "
               "             max(r.transdate) AS transdate, min(coalesce(r.Printed, '')) AS Printed, "
               "             max(r.DoctorName) AS DoctorName, max(r.DoctorID) AS DoctorID "
               "      FROM CLINICAL_AREA..tbPulmoMaster r WHERE %1 GROUP BY r.HospNum, r.RefNum) t "
               "JOIN %3 s ON s.HospNum = t.HospNum "
               "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = t.HospNum "
               "LEFT JOIN PATIENT_DATA..tbCashPatient c ON m.HospNum IS NULL AND c.HospNum = t.HospNum;")
        .arg(where, source, patients, QString::fromLatin1(kPatientName).arg(QLatin1Char('m')),
             QString::fromLatin1(kPatientName).arg(QLatin1Char('c')), QString::fromLatin1(kKind).arg("t.PatientType"));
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
    Kind        TEXT,                         -- IPD, OPD, WALK-IN (of max(PatientType)), as listed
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

namespace {

// The lines of one transaction's request form: the patient's request rows under the charge slip
// reference, or the lines of the paid assessment (not revoked) under the official receipt; an exam
// paid by receipt prints once, as the assessment's line, not again as the request row the department
// posted under the same receipt. Each line is named as every printed line is (lineNameSql), else by
// what its slip printed (a request row's description, the revenue's name), else by its code.
RecordSet requestFormLines(qdb::Database& db, const QStringList& a)
{
    checkDepartment(QStringLiteral("spPulmo_RequestFormLines"), arg(a, 0));
    return db.query("SELECT r.RequestNum AS RequestNo, r.transdate AS TransDate, r.ItemID AS Code, "
                    "coalesce(" +
                        lineNameSql(QStringLiteral("r.RevenueID"), QStringLiteral("r.ItemID"), QStringLiteral("?1")) +
                        ", nullif(r.SlipDescription, ''), r.ItemID) AS Examination, "
                        "r.Quantity AS Quantity, r.Amount AS Amount, "
                        "CASE r.RequestStatus WHEN 'R' THEN 'REVOKED' WHEN 'W' THEN 'DONE' ELSE '' END AS Status "
                        "FROM CLINICAL_AREA..tbPulmoMaster r "
                        "WHERE r.HospNum = ?2 AND r.RefNum = ?3 "
                        "AND NOT EXISTS (SELECT 1 FROM BILLING..tbCashAssessment p "
                        "WHERE p.HospNum = ?2 AND p.Ornumber = ?3 AND p.Ornumber <> '' AND p.Status <> 'REVOKED') "
                        "UNION ALL "
                        "SELECT a.RefNum, a.TransDate, a.ItemID, coalesce(" +
                        lineNameSql(QStringLiteral("a.RevenueID"), QStringLiteral("a.ItemID"), QStringLiteral("?1")) +
                        ", a.ItemID), a.Quantity, a.Amount, '' "
                        "FROM BILLING..tbCashAssessment a "
                        "WHERE a.HospNum = ?2 AND a.Ornumber = ?3 AND a.Ornumber <> '' AND a.Status <> 'REVOKED' "
                        "ORDER BY 2, 1",
                    {arg(a, 0).trimmed(), arg(a, 1), arg(a, 2)});
}

} // namespace

void registerTransactionProcedures()
{
    // The request form's lines: department code, hospital number, reference (charge slip or OR
    // number). See requestFormLines.
    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_RequestFormLines",
                           {{"RevenueID", "HospNum", "RefNum"},
                            {},
                            {"RequestNo", "TransDate", "Code", "Examination", "Quantity", "Amount", "Status"}},
                           requestFormLines);

    // The request transaction list: department code, search text (see findTransactions). Columns:
    // a key of the row, the hospital number, the patient number, the patient's name, the kind
    // (IPD, OPD, CASH), the requesting doctor, the sort date (stored form), the date "MM/dd/yyyy",
    // the reference (charge slip or OR number) and the printed flag ("Y" once every row of the
    // transaction is printed, else "").
    ProcedureRegistry::add("Clinical_area..spPulmo_RequestTransaction", {{"RevenueID", "SearchText"}, {}, transactionColumns()},
                           [](qdb::Database& db, const QStringList& a) {
                               checkDepartment(QStringLiteral("spPulmo_RequestTransaction"), arg(a, 0));
                               Found found = findTransactions(db, arg(a, 1));
                               return RecordSet(transactionColumns(), listed(found, true));
                           });

    // The charge slip search: the same transactions, the reference in the eighth column.
    ProcedureRegistry::add("Clinical_area..spPulmo_RequestTransaction_chargeslip",
                           {{"RevenueID", "SearchText"}, {}, chargeSlipColumns()}, [](qdb::Database& db, const QStringList& a) {
                               checkDepartment(QStringLiteral("spPulmo_RequestTransaction_chargeslip"), arg(a, 0));
                               Found found = findTransactions(db, arg(a, 1));
                               return RecordSet(chargeSlipColumns(), listed(found, false));
                           });
}

} // namespace hdb
