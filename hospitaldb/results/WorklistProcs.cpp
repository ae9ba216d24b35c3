#include "hospitaldb/results/Results.h"

#include <sqlite3.h>

// The result worklist: the charged requests (status "X") by patient name, charge slip, admission
// number or hospital number; exam lines only for result entry, every line for request
// cancellation. One row per request: last, first and middle name, exam, date, request number,
// charge slip, hospital number, admission number (the window reads the last three by position).
// The names are those the charge slips are listed under (tbPulmoTransaction); a patient under both
// a master-file and a walk-in name is listed under the master file's.
namespace hdb {

namespace {

using qdb::DbError;
using qdb::ProcedureRegistry;
using qdb::RecordSet;

const QStringList kColumns = {"Last Name",   "First Name",  "Middle Name", "Exam",    "Trans. Date",
                              "Request No.", "Charge Slip", "Hosp. No.",   "Adm. No."};

// A typed text as the start of a LIKE pattern that matches it literally.
QString prefixPattern(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('%');
}

// The worklist rows that `filter` picks (over the request r and its names t); `examsOnly` keeps
// the exam lines (those with a result form).
QString worklistSql(const QString& filter, bool examsOnly)
{
    return QStringLiteral(
               "SELECT t.LastName, t.FirstName, coalesce(m.MiddleName, c.MiddleName, ''), "
               "       coalesce(e.QelExam, nullif(r.SlipDescription, ''), r.ItemID), r.transdate, r.RequestNum, r.RefNum, "
               "       r.HospNum, r.IDNum "
               "FROM CLINICAL_AREA..tbPulmoMaster r INDEXED BY ix_tbPulmoMaster_Status "
               "JOIN CLINICAL_AREA..tbPulmoTransaction t ON t.HospNum = r.HospNum AND t.RefNum = r.RefNum "
               "     AND (t.NameSource = 'M' OR NOT EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoTransaction t2 "
               "          WHERE t2.HospNum = r.HospNum AND t2.RefNum = r.RefNum AND t2.NameSource = 'M')) "
               "LEFT JOIN PATIENT_DATA..tbMaster m ON t.NameSource = 'M' AND m.HospNum = r.HospNum "
               "LEFT JOIN PATIENT_DATA..tbCashPatient c ON t.NameSource = 'C' AND c.HospNum = r.HospNum "
               "LEFT JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = r.ItemID "
               "WHERE r.RequestStatus = 'X'%1 AND (%2) "
               "ORDER BY t.LastName, t.FirstName, r.transdate, r.RequestNum")
        .arg(examsOnly ? QStringLiteral(" AND r.Formtype <> ''") : QString(), filter);
}

QString text(sqlite3_stmt* st, int col)
{
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return QString("");
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col));
}

// The rows read straight from the statement (thousands for an empty text); inside a transaction
// through Database::query, which keeps the transaction's state.
RecordSet readList(qdb::Database& db, const QString& where, const QString& sql, const qdb::Params& params)
{
    if (db.inTransaction()) {
        RecordSet rs = db.query(sql, params);
        return RecordSet(kColumns, [&] {
            std::vector<QVariantList> rows;
            for (int r = 0; r < rs.rowCount(); ++r)
                rows.push_back(rs.row(r));
            return rows;
        }());
    }
    const qdb::Statement st = qdb::prepareTextStatement(db, where, sql, params);
    sqlite3_stmt* raw = st.get();
    std::vector<QVariantList> rows;
    const qdb::ConnectionHold held(db);
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw DbError(where, QString::fromUtf8(sqlite3_errmsg(db.handle())), rc);
        QVariantList row;
        row.reserve(kColumns.size());
        for (int c = 0; c < kColumns.size(); ++c)
            row.append(text(raw, c));
        rows.push_back(std::move(row));
    }
    return RecordSet(kColumns, std::move(rows));
}

// One worklist procedure: its filter over r and t, given the arguments.
struct Kind {
    const char* name;
    QStringList params;
    bool examsOnly;
    QString filter;
    std::function<qdb::Params(const QStringList&)> values;
};

} // namespace

void registerWorklistProcedures()
{
    const auto byLastName = [](const QStringList& a) { return qdb::Params{prefixPattern(arg(a, 0).trimmed())}; };
    const auto byName = [](const QStringList& a) {
        return qdb::Params{prefixPattern(arg(a, 0).trimmed()), prefixPattern(arg(a, 1).trimmed())};
    };
    const auto exact = [](const QStringList& a) { return qdb::Params{arg(a, 0).trimmed()}; };
    const auto slip = [](const QStringList& a) {
        const QString s = arg(a, 0).trimmed();
        return qdb::Params{s, QStringLiteral("C%1PA").arg(s)};
    };
    const QString lastName = QStringLiteral("t.LastName LIKE ? ESCAPE '\\'");
    const QString fullName = QStringLiteral("t.LastName LIKE ? ESCAPE '\\' AND t.FirstName LIKE ? ESCAPE '\\'");
    const QString slipFilter = QStringLiteral("r.RefNum = ? OR r.RefNum = ?");
    const std::vector<Kind> kinds = {
        {"sp_pulmoGetResultsEntry", {"LastName"}, true, lastName, byLastName},
        {"sp_Pulmogetpatientbyfirstname", {"LastName", "FirstName"}, true, fullName, byName},
        {"sp_PulmogetpatientbyChargeSlip", {"RefNum"}, true, slipFilter, slip},
        {"sp_Pulmogetpatientbyidnum", {"IdNum"}, true, QStringLiteral("r.IDNum = ?"), exact},
        {"sp_Pulmogetpatientbyhospnum", {"HospNum"}, true, QStringLiteral("r.HospNum = ?"), exact},
        {"sp_Pulmogetcancelbylastname", {"LastName"}, false, lastName, byLastName},
        {"sp_Pulmogetcancelbyfirstname", {"LastName", "FirstName"}, false, fullName, byName},
        {"sp_PulmogetcancelbyChargeSlip", {"RefNum"}, false, slipFilter, slip},
        {"sp_Pulmogetcancelbyidnum", {"IdNum"}, false, QStringLiteral("r.IDNum = ?"), exact},
        {"sp_Pulmogetcancelbyhospnum", {"HospNum"}, false, QStringLiteral("r.HospNum = ?"), exact},
    };
    for (const Kind& k : kinds) {
        const QString sql = worklistSql(k.filter, k.examsOnly);
        const QString where = QString::fromLatin1(k.name);
        ProcedureRegistry::add(QStringLiteral("CLINICAL_AREA..") + where, {k.params, {}, kColumns},
                               [sql, where, values = k.values](qdb::Database& db, const QStringList& a) {
                                   return readList(db, where, sql, values(a));
                               });
    }
}

} // namespace hdb
