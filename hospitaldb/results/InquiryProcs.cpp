#include "hospitaldb/PatientNameSql.h"
#include "hospitaldb/results/Results.h"

// The result inquiry's lists: patients of the master file or walk-ins by family (and given) name or
// hospital number, and a patient's resulted requests.
namespace hdb {

namespace {

// Kind "L" (family and given name prefixes) or "H" (hospital number) over the patient table
// `table` (alias p); column 0 the hospital number, 1 the name.
qdb::RecordSet findPatients(qdb::Database& db, const char* table, const QStringList& a)
{
    const QString name = QString::fromLatin1(kPatientNameSql).arg("p");
    const QString kind = arg(a, 0).trimmed().toUpper();
    const QString head = "SELECT p.HospNum AS [Hosp. No.], " + name + " AS [Patient Name] FROM " + QString::fromLatin1(table) + " p ";
    if (kind == QLatin1String("H"))
        return db.query(head + "WHERE p.HospNum = ?", {arg(a, 3).trimmed()});
    if (kind != QLatin1String("L"))
        throw qdb::DbError(QString::fromLatin1(table), QStringLiteral("unknown search kind '%1' (L or H)").arg(arg(a, 0)));
    return db.query(head + "WHERE p.LastName LIKE ? ESCAPE '\\' AND p.FirstName LIKE ? ESCAPE '\\' "
                           "ORDER BY p.LastName, p.FirstName, p.MiddleName, p.HospNum",
                    {prefixPattern(arg(a, 1).trimmed()), prefixPattern(arg(a, 2).trimmed())});
}

} // namespace

void registerInquiryProcedures()
{
    const qdb::ProcedureSignature patients{{"SearchKind", "LastName", "FirstName", "HospNum"}, {}, {"Hosp. No.", "Patient Name"}};
    qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_pulmogetpatient", patients, [](qdb::Database& db, const QStringList& a) {
        return findPatients(db, "PATIENT_DATA..tbMaster", a);
    });
    qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_pulmocashgetpatient", patients, [](qdb::Database& db, const QStringList& a) {
        return findPatients(db, "PATIENT_DATA..tbCashPatient", a);
    });

    // A patient's resulted requests ("W"), newest first; "Y" names the walk-in, "N" the master file.
    qdb::ProcedureRegistry::add(
        "CLINICAL_AREA..sp_pulmogetpatresult",
        {{"CashPatient", "HospNum"},
         {},
         {"last name", "first name", "middle name", "Trans. No.", "trans. date", "Exam", "user id"}},
        [](qdb::Database& db, const QStringList& a) {
            const bool cash = arg(a, 0).trimmed().toUpper() == QLatin1String("Y");
            const QString table = cash ? QStringLiteral("PATIENT_DATA..tbCashPatient") : QStringLiteral("PATIENT_DATA..tbMaster");
            return db.query("SELECT p.LastName AS [last name], p.FirstName AS [first name], p.MiddleName AS [middle name], "
                            "r.RequestNum AS [Trans. No.], r.transdate AS [trans. date], e.QelExam AS [Exam], "
                            "coalesce(res.UserID, r.UserID) AS [user id] "
                            "FROM CLINICAL_AREA..tbPulmoMaster r JOIN " +
                                table +
                                " p ON p.HospNum = r.HospNum "
                                "LEFT JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = r.ItemID "
                                "LEFT JOIN CLINICAL_AREA..tbPulmoResult res ON res.RequestNum = r.RequestNum "
                                "WHERE r.HospNum = ? AND r.RequestStatus = 'W' ORDER BY r.transdate DESC, r.RequestNum",
                            {arg(a, 1).trimmed()});
        });
}

} // namespace hdb
