#include "hospitaldb/requests/Requests.h"
#include "platform/db/DateText.h"

#include <algorithm>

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

// The charge slips of the request rows that `where` picks, one per patient and reference, with the
// patient's and the requesting doctor's names.
void chargeSlips(qdb::Database& db, const QString& where, const qdb::Params& params, std::vector<Transaction>& out)
{
    const RecordSet rs =
        db.query("SELECT t.HospNum, t.IDNum, coalesce(" + QString::fromLatin1(kPatientName).arg("m") + ", " +
                     QString::fromLatin1(kPatientName).arg("c") +
                     ", ''), "
                     "       CASE upper(trim(t.PatientType)) WHEN 'I' THEN 'IPD' WHEN 'O' THEN 'OPD' WHEN 'W' THEN 'WALK-IN' "
                     "            ELSE upper(trim(t.PatientType)) END, "
                     "       CASE WHEN trim(t.DoctorName) <> '' THEN trim(t.DoctorName) WHEN d.DoctorID IS NULL THEN '' "
                     "            ELSE 'DR. ' || trim(trim(trim(d.FirstName) || ' ' || trim(d.MiddleName)) || ' ' || "
                     "trim(d.LastName)) END, "
                     "       t.transdate, t.RefNum, t.Printed "
                     "FROM (SELECT r.HospNum, r.RefNum, max(r.IDNum) AS IDNum, max(r.PatientType) AS PatientType, "
                     "             max(r.transdate) AS transdate, min(coalesce(r.Printed, '')) AS Printed, "
                     "             max(r.DoctorName) AS DoctorName, max(r.DoctorID) AS DoctorID "
                     "      FROM CLINICAL_AREA..tbPulmoMaster r WHERE " +
                     where +
                     " GROUP BY r.RefNum, r.HospNum) t "
                     "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = t.HospNum "
                     "LEFT JOIN PATIENT_DATA..tbCashPatient c ON m.HospNum IS NULL AND c.HospNum = t.HospNum "
                     "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = t.DoctorID",
                 params);
    out.reserve(out.size() + std::size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 4), rs.text(r, 5), rs.text(r, 6),
                       rs.text(r, 7)});
}

// The paid cash assessments that `where` picks, one per patient and official receipt.
void cashReceipts(qdb::Database& db, const QString& where, const qdb::Params& params, std::vector<Transaction>& out)
{
    const RecordSet rs = db.query("SELECT a.HospNum, max(a.IdNum), trim(max(a.PatientName)), 'CASH', trim(max(a.DoctorName)), "
                                  "       max(a.TransDate), a.Ornumber, min(coalesce(a.Printed, '')) "
                                  "FROM BILLING..tbCashAssessment a WHERE coalesce(a.Ornumber, '') <> '' AND (" +
                                      where + ") GROUP BY a.HospNum, a.Ornumber",
                                  params);
    out.reserve(out.size() + std::size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 4), rs.text(r, 5), rs.text(r, 6),
                       rs.text(r, 7)});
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
        cashReceipts(db, QStringLiteral("a.IdNum = ? AND a.IdNum <> 'CASH'"), {text}, found);
        cashReceipts(db, QStringLiteral("a.HospNum = ?"), {text}, found);
        cashReceipts(db, QStringLiteral("a.PatientName >= ? AND a.PatientName < ?"), prefix, found);

        const int comma = text.indexOf(QLatin1Char(','));
        const QString last = (comma < 0 ? text : text.left(comma)).trimmed();
        const QString first = comma < 0 ? QString() : text.mid(comma + 1).trimmed();
        if (!last.isEmpty()) {
            // The patients by name (master file and walk-ins), then their request rows.
            const QString byName = comma < 0 ? QStringLiteral("LastName >= ?1 AND LastName < ?2")
                                             : QStringLiteral("LastName = ?1 AND FirstName >= ?3 AND FirstName < ?4");
            const qdb::Params names =
                comma < 0 ? qdb::Params{last, prefixEnd(last)} : qdb::Params{last, QString(), first, prefixEnd(first)};
            chargeSlips(db,
                        "r.HospNum IN (SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE " + byName +
                            " UNION ALL SELECT HospNum FROM PATIENT_DATA..tbCashPatient WHERE " + byName + ")",
                        names, found);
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
