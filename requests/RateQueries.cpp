/*
 * Answers the pricing facts from the database with bound statements. examRow is shared by the two
 * exam-rate readers. rateOf turns a null or unreadable rate into zero. The pure helpers (the
 * column name, the station list and the account test) hold the rules the queries apply, so they
 * can be checked without a connection.
 */
#include "requests/RateQueries.h"

#include "platform/db/Database.h"

namespace requestrates {

namespace {

qdb::RecordSet examRow(qdb::Database& db, const QString& examCode)
{
    // The whole row is fetched so each caller picks its own column by name.
    return db.query(QStringLiteral("Select * from Build_File..tbcoQELExam where QELExamID = ?"), {examCode});
}

} // namespace

QString internationalRateColumn(Kind kind, const QString& cls)
{
    if (cls.size() == 1 && cls[0] >= QLatin1Char('A') && cls[0] <= QLatin1Char('I'))
        return QStringLiteral("HMORate") + cls;
    // For out-patients "HMOICURATE" gives an empty column, so GetInterNationalRate returns 0
    // without a query.
    if (kind == Kind::InPatient && cls == QLatin1String("HMOICURATE"))
        return QStringLiteral("HMOICURate");
    return {};
}

bool isIntensiveCareStation(const QString& station)
{
    return station == QLatin1String("ICU") || station == QLatin1String("NIC") || station == QLatin1String("PICU") ||
           station == QLatin1String("NICU");
}

// Both values come coalesced to empty, so a row with neither number is not a company account.
bool isCompanyAccount(const QString& hospNum, const QString& accountNum) { return accountNum != hospNum; }

qdb::Money rateOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    // A value that cannot be read as money also counts 0.
    return qdb::Money::fromValue(v).value_or(qdb::Money());
}

bool IsFixrateComm(qdb::Database& db, const QString& examCode)
{
    const qdb::RecordSet rs =
        db.query(QStringLiteral("Select FixRate From Build_File..tbcoQelExam Where QelExamID = ?"), {examCode});
    // Only an exact "Y" counts; no row or an empty FixRate gives false.
    return !rs.isEmpty() && rs.text(0, 0) == QLatin1String("Y");
}

bool GetCompanyPrice(qdb::Database& db, Kind kind, const QString& number)
{
    const QString source =
        kind == Kind::InPatient ? QStringLiteral("Patient_data..tbpatient") : QStringLiteral("Patient_data..tboutpatient");
    const qdb::RecordSet rs = db.query(
        QStringLiteral("Select coalesce(HospNum,'') as HospNum, coalesce(AccountNum,'') as AccountNum From %1 Where Idnum = ?")
            .arg(source),
        {number});
    return !rs.isEmpty() && isCompanyAccount(rs.text(0, 0), rs.text(0, 1));
}

bool isWexmoraPatient(qdb::Database& db, Kind kind, const QString& number)
{
    if (kind == Kind::InPatient) {
        const qdb::RecordSet rs = db.query(
            QStringLiteral("Select coalesce(AdmissionTypeID,'') as Wexmora From Patient_Data..tbPatient2 Where Idnum = ?"),
            {number});
        // Only AdmissionTypeID "QV" counts; a missing type comes back empty and gives false.
        return !rs.isEmpty() && rs.text(0, 0) == QLatin1String("QV");
    }
    const qdb::RecordSet rs = db.query(
        QStringLiteral("Select coalesce(Wexmora,0) as Wexmora From Patient_Data..tbOutPatient Where Idnum = ?"), {number});
    // For out-patients any non-zero Wexmora value counts, and null is coalesced to 0.
    return !rs.isEmpty() && rs.value(0, 0).toLongLong() != 0;
}

bool Check_IfHMO(qdb::Database& db, const QString& number)
{
    // The stored procedure receives the trimmed number, and only a Class of exactly "P" gives
    // true.
    const qdb::RecordSet rs = db.call(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), {number.trimmed()});
    return !rs.isEmpty() && rs.text(0, "Class") == QLatin1String("P");
}

bool Check_IfInterNationalRate(qdb::Database& db, Kind kind, const QString& number)
{
    // The left join keeps the patient row when no company matches; the coalesced empty flag then
    // gives false.
    const QString sql =
        kind == Kind::InPatient
            ? QStringLiteral("Select coalesce(y.InterNational,'') as InterNational from Patient_data..tbpatient z "
                             "left join Build_file..tbcoCompany y on z.AccountNum1 = y.AccountNum where z.IDNum = ?")
            : QStringLiteral("Select coalesce(y.InterNational,'') as InterNational from Patient_data..tboutpatient z "
                             "left join Build_file..tbcoCompany y on z.AccountNum = y.AccountNum where z.IDNum = ?");
    const qdb::RecordSet rs = db.query(sql, {number});
    return !rs.isEmpty() && rs.text(0, 0) == QLatin1String("Y");
}

qdb::Money GetInterNationalRate(qdb::Database& db, Kind kind, const QString& examCode, const QString& cls)
{
    const QString column = internationalRateColumn(kind, cls);
    // An unknown class returns 0 before any query runs.
    if (column.isEmpty())
        return {};
    const qdb::RecordSet rs = examRow(db, examCode);
    return rs.isEmpty() ? qdb::Money() : rateOf(rs.value(0, column));
}

bool Check_IfICURate(qdb::Database& db, const QString& number)
{
    const qdb::RecordSet rs = db.query(QStringLiteral("Select B.StationID From PATIENT_DATA..tbPatient A "
                                                      "INNER JOIN BUILD_FILE..TbCoRoom B ON A.RoomID = B.RoomID "
                                                      "Where A.IdNum = ?"),
                                       {number});
    // The inner join drops a patient whose room has no match, and a null station also gives false.
    return !rs.isEmpty() && !rs.value(0, 0).isNull() && isIntensiveCareStation(rs.text(0, 0));
}

qdb::Money GetICURate(qdb::Database& db, const QString& examCode)
{
    const qdb::RecordSet rs = examRow(db, examCode);
    return rs.isEmpty() ? qdb::Money() : rateOf(rs.value(0, "IcuRate"));
}

} // namespace requestrates
