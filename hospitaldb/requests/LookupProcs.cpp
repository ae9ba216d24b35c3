#include "hospitaldb/requests/Requests.h"
#include "platform/db/DateText.h"

// The look-ups of request entry: the revenue codes of the department, one exam of the exam master,
// an out-patient registration with its doctor and account, the HMO class of a stay, and the age
// function of the patient header.
namespace hdb {

namespace {

using qdb::ProcedureRegistry;
using qdb::RecordSet;

QString completeDoctorName(const QString& first, const QString& middle, const QString& last)
{
    const QString name = QStringList{first, middle, last}.join(QLatin1Char(' ')).simplified();
    return name.isEmpty() ? QString() : QStringLiteral("DR. ") + name;
}

// A LIKE pattern for "begins with text" that takes the text literally (% and _ are not wild).
QString beginsWith(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t + QLatin1Char('%');
}

} // namespace

void registerRequestLookupProcedures()
{
    // The department's revenue codes (PAActive 'Y'), by mode:
    //  '1' the revenue whose code is the text, ignoring case and surrounding blanks: RevenueID,
    //      Revenue, WithItems, SearchInventory, LocationID, InvCode (no row, or one);
    //  '2' one row, recCount: how many revenues have a code or a name beginning with the text;
    //  '0' those revenues, name first and code second, in name order (every match).
    // The declared columns are those of the pick list ('0').
    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_SearchRevenue", {{"Mode", "SearchText"}, {}, {"Revenue", "RevenueID"}},
                           [](qdb::Database& db, const QStringList& a) {
                               const QString mode = arg(a, 0).trimmed();
                               const QString text = arg(a, 1).trimmed();
                               if (mode == QLatin1String("1"))
                                   return db.query("SELECT RevenueID, Revenue, WithItems, SearchInventory, LocationID, InvCode "
                                                   "FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ? AND PAActive = 'Y'",
                                                   {text});
                               const QString where = QStringLiteral("PAActive = 'Y' AND (RevenueID LIKE ?1 ESCAPE '\\' OR "
                                                                    "Revenue LIKE ?1 ESCAPE '\\')");
                               if (mode == QLatin1String("2"))
                                   return db.query("SELECT count(*) AS recCount FROM BUILD_FILE..tbCoRevenueCode WHERE " + where,
                                                   {beginsWith(text)});
                               if (mode == QLatin1String("0"))
                                   return db.query("SELECT Revenue, RevenueID FROM BUILD_FILE..tbCoRevenueCode WHERE " + where +
                                                       " ORDER BY Revenue COLLATE NOCASE, RevenueID",
                                                   {beginsWith(text)});
                               throw qdb::DbError(QStringLiteral("spPulmo_SearchRevenue"),
                                                  QStringLiteral("unknown search mode '%1' (1, 2 or 0)").arg(mode));
                           });

    // One exam of the department's exam master by its code; no row when there is none.
    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_LoadExamEntry",
                           {{"ItemID"},
                            {},
                            {"ExamID", "Exam", "RateA", "RateB", "RateC", "RateD", "RateE", "Status", "Classification",
                             "ProfFeeA", "ProfFeeB", "ProfFeeC", "ProfFeeD", "ProfFeeE", "WithPF"}},
                           [](qdb::Database& db, const QStringList& a) {
                               return db.query(
                                   "SELECT QelExamID AS ExamID, QelExam AS Exam, RateA, RateB, RateC, RateD, RateE, Status, "
                                   "Classification, ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, ProfFeeE, WithPF "
                                   "FROM BUILD_FILE..tbCoQelExam WHERE QelExamID = ?",
                                   {arg(a, 0).trimmed()});
                           });

    // An out-patient registration: its patient, date ("MM/dd/yyyy"), doctor, account with its company
    // and plan, and whether the company is an HMO ("Y"/"N"). No row for an unknown number.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_pulmosearchoutpatient",
        {{"IdNum"}, {}, {"HospNum", "AdmDate", "doctorid1", "Doctor", "AccountNum", "Class", "Company", "IsHmo"}},
        [](qdb::Database& db, const QStringList& a) {
            const RecordSet rs =
                db.query("SELECT o.HospNum, o.AdmDate, coalesce(o.DoctorID1, ''), d.FirstName, d.MiddleName, d.LastName, "
                         "coalesce(o.AccountNum, ''), coalesce(o.HosPlan, ''), coalesce(c.Company, ''), "
                         "CASE WHEN upper(trim(coalesce(c.IsHMO, ''))) = 'Y' THEN 'Y' ELSE 'N' END "
                         "FROM PATIENT_DATA..tbOutPatient o "
                         "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = o.DoctorID1 "
                         "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = o.AccountNum "
                         "WHERE o.IdNum = ?",
                         {arg(a, 0).trimmed()});
            std::vector<QVariantList> rows;
            for (int r = 0; r < rs.rowCount(); ++r) {
                const QDate adm = qdt::parseDate(rs.text(r, 1));
                rows.push_back({rs.text(r, 0), adm.isValid() ? qdt::usDate(adm) : QString(), rs.text(r, 2),
                                completeDoctorName(rs.text(r, 3), rs.text(r, 4), rs.text(r, 5)), rs.text(r, 6), rs.text(r, 7),
                                rs.text(r, 8), rs.text(r, 9)});
            }
            return RecordSet(QStringList{"HospNum", "AdmDate", "doctorid1", "Doctor", "AccountNum", "Class", "Company", "IsHmo"},
                             std::move(rows));
        });

    // The radiology HMO test of a stay (admission, or out-patient registration): Class "P" when the
    // company that carries its account is an HMO, "C" otherwise; no row for an unknown number.
    ProcedureRegistry::add(
        "RADIOLOGY..Radiology_CheckIfHMO", {{"IdNum"}, {}, {"Class"}}, [](qdb::Database& db, const QStringList& a) {
            return db.query("SELECT CASE WHEN upper(trim(coalesce(c.IsHMO, ''))) = 'Y' THEN 'P' ELSE 'C' END AS Class "
                            "FROM (SELECT AccountNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?1 "
                            "      UNION ALL SELECT AccountNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?1 LIMIT 1) s "
                            "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = s.AccountNum",
                            {arg(a, 0).trimmed()});
        });

    // Clinical_Area.dbo.fn_ComputeAge(birth date, as of): the age in completed years on the day,
    // always one row; Age is null when either date cannot be read or the birth is after the day.
    ProcedureRegistry::add("Clinical_Area..fn_ComputeAge", {{"BirthDate", "AsOf"}, {}, {"Age"}},
                           [](qdb::Database&, const QStringList& a) {
                               const QDate birth = qdt::parseDate(arg(a, 0).trimmed());
                               const QDate day = qdt::parseDate(arg(a, 1).trimmed());
                               QVariant age;
                               if (birth.isValid() && day.isValid() && birth <= day)
                                   age = QString::number(qdt::ageOn(birth, day));
                               return RecordSet(QStringList{"Age"}, {{age}});
                           });
}

} // namespace hdb
