#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LineNameSql.h"
#include "platform/db/DateText.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"

// The list of cash assessments (one row per assessment number), its revoke, and the slip lines of an
// assessment for a reprint.
namespace hdb {

namespace {

using qdb::Database;
using qdb::ProcedureRegistry;
using qdb::RecordSet;

// The status an assessment shows: the cashier's OR number once paid, "REVOKED", else "OPEN".
const char* const kStatus = "CASE WHEN max(coalesce(a.Ornumber, '')) <> '' THEN max(a.Ornumber) "
                            "WHEN max(coalesce(a.Status, '')) = 'REVOKED' THEN 'REVOKED' ELSE 'OPEN' END";

// A picker's date as the workstation writes it (its time left out): the day's start, and the next
// day's start, so that the period includes the whole end day.
QString dayStart(const QString& text)
{
    const QDate d = qdt::parse(text.trimmed()).date();
    return d.isValid() ? qdt::storage(d) : QString();
}

RecordSet assessments(Database& db, const QStringList& a)
{
    const QString name = arg(a, 0).trimmed();
    const QString from = dayStart(arg(a, 1));
    const QDate endDay = qdt::parse(arg(a, 2).trimmed()).date();
    if (from.isEmpty() || !endDay.isValid())
        throw qdb::DbError(QStringLiteral("sp_PulmoAssessment"), QStringLiteral("the period's dates are not dates"));
    const QString until = qdt::storage(endDay.addDays(1));
    // The total is summed in whole centavos; the date and the total are shown as the program shows
    // them elsewhere ("MM/dd/yyyy", "2,750.00").
    RecordSet rs = db.query(
        QStringLiteral("SELECT max(a.PatientName) AS \"Patient Name\", min(a.TransDate) AS \"Date\", "
                       "max(a.DoctorName) AS \"Doctor\", a.RefNum AS \"Assessment #\", "
                       "sum(CAST(round(a.Amount * 100) AS INTEGER)) AS \"Total\", ") +
            QLatin1String(kStatus) +
            QStringLiteral(" AS \"Status\", max(a.UserID) AS \"User\", "
                           "CASE WHEN max(a.IdNum) IN ('', 'CASH') THEN max(a.HospNum) ELSE max(a.IdNum) END AS \"IdNum\" "
                           "FROM BILLING..tbCashAssessment a "
                           "WHERE a.TransDate >= ? AND a.TransDate < ? AND a.PatientName LIKE ? "
                           "GROUP BY a.RefNum ORDER BY min(a.TransDate), a.RefNum"),
        {from, until, name + "%"});
    std::vector<QVariantList> rows;
    rows.reserve(size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVariantList row = rs.row(r);
        const QDate date = qdt::parseDate(row[1].toString());
        if (date.isValid())
            row[1] = qdt::usDate(date);
        row[4] = qdb::Money::fromCentavos(row[4].toLongLong()).toString();
        rows.push_back(std::move(row));
    }
    return RecordSet(rs.columns(), std::move(rows));
}

} // namespace

void registerAssessmentListProcedures()
{
    const qdb::ProcedureSignature list{{"PatientName", "StartDate", "EndDate"},
                                       {},
                                       {"Patient Name", "Date", "Doctor", "Assessment #", "Total", "Status", "User", "IdNum"}};
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoAssessment", list, assessments);
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoAssessmentByName", list, assessments);

    // Revokes an open assessment: its status is read again inside the revoke, so one paid or revoked
    // meanwhile is refused and nothing changes.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_PulmoAssessmentByAssessnum", {{"AssessNum"}, {}, {}}, [](Database& db, const QStringList& a) {
            const QString number = arg(a, 0).trimmed();
            qdb::Transaction tx(db);
            const RecordSet status = db.query(QStringLiteral("SELECT ") + QLatin1String(kStatus) +
                                                  " FROM BILLING..tbCashAssessment a WHERE a.RefNum = ?",
                                              {number});
            const QString s = status.isEmpty() ? QString() : status.text(0, 0);
            if (db.scalar("SELECT count(*) FROM BILLING..tbCashAssessment WHERE RefNum = ?", {number}).toInt() == 0)
                throw qdb::DbError(QStringLiteral("sp_PulmoAssessmentByAssessnum"),
                                   QStringLiteral("There is no assessment %1.").arg(number));
            if (s != "OPEN")
                throw qdb::DbError(QStringLiteral("sp_PulmoAssessmentByAssessnum"),
                                   QStringLiteral("The assessment %1 is %2 and cannot be revoked.")
                                       .arg(number, s == "REVOKED" ? QStringLiteral("already revoked") : QStringLiteral("paid")));
            db.exec("UPDATE BILLING..tbCashAssessment SET Status = 'REVOKED' WHERE RefNum = ?", {number});
            tx.commit();
            return RecordSet();
        });

    // The slip lines of an assessment in the print buffer, under its number: written from the
    // assessment's lines only when its own print left none, as that print writes them (department and
    // code joined; each line named from its own file by its revenue, else its code; price = amount /
    // quantity); the number of lines there afterwards.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_PulmoAssessmentSlipLines", {{"AssessNum", "UserID", "RevenueID"}, {}, {"Lines"}},
        [](Database& db, const QStringList& a) {
            const QString number = arg(a, 0).trimmed();
            const QString department = arg(a, 2).trimmed();
            if (department.isEmpty())
                throw qdb::DbError(QStringLiteral("sp_PulmoAssessmentSlipLines"), QStringLiteral("no department code given"));
            qdb::Transaction tx(db);
            if (db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ?", {number}).toInt() == 0)
                db.exec(
                    "INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID, Description, Quantity, RoutinePrice, Amount, "
                    "UserID, Remarks) "
                    "SELECT a.RefNum, a.RevenueID || a.ItemID, coalesce(" +
                        lineNameSql(QStringLiteral("a.RevenueID"), QStringLiteral("a.ItemID"), QStringLiteral("?1")) +
                        ", a.ItemID), a.Quantity, "
                        "CASE WHEN a.Quantity <> 0 THEN round(a.Amount / a.Quantity, 2) ELSE a.Amount END, a.Amount, ?2, '' "
                        "FROM BILLING..tbCashAssessment a WHERE a.RefNum = ?3 ORDER BY a.LineNo, a.LineID",
                    {department, arg(a, 1).trimmed(), number});
            const QVariant lines = db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ?", {number});
            tx.commit();
            return RecordSet(QStringList{"Lines"}, {QVariantList{lines}});
        });
}

} // namespace hdb
