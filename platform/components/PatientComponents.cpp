/*
 * Loads patient records from the program's current connection: an admission with its patient,
 * room, doctor, company and history; a patient master row; and an out-patient visit. Shared
 * helpers in qcomp turn stored date values into moments, date text, time text and ages, with a
 * fast path for the usual stored formats. Once a connection is found, each Open or Load method
 * clears its fields before looking up, so a failed look-up leaves nothing from the previous
 * record. It then fills the fields from one row by column position. The connection functions
 * accept a connection string only when it names the file already open and the three patient tables
 * can be read.
 */
#include "platform/components/PatientComponents.h"

#include "platform/db/Database.h"
#include "platform/db/DateText.h"

#include <QFileInfo>
#include <QLocale>

namespace qcomp {

// Throws instead of returning null, so the Open and Load methods fail before clearing anything
// when no connection is open.
qdb::Database& patientDb()
{
    qdb::Database* db = qdb::Database::current();
    if (!db)
        throw qdb::DbError(QStringLiteral("patient look-up"), QStringLiteral("no database connection is open"));
    return *db;
}

namespace {
// Stored moments are 'yyyy-MM-dd' or 'yyyy-MM-dd HH:mm:ss'; those are read directly (look-ups run
// on every key a user types), anything else through the general reader.
bool digits(const QString& s, int from, int n)
{
    // The callers check the string's length first, so every index read here exists.
    for (int i = from; i < from + n; ++i)
        if (!s.at(i).isDigit())
            return false;
    return true;
}
int number(const QString& s, int from, int n)
{
    int v = 0;
    // Assumes digits() has already approved the same range; any other character would give a wrong
    // number rather than an error.
    for (int i = from; i < from + n; ++i)
        v = v * 10 + (s.at(i).unicode() - '0');
    return v;
}
// A stored moment as its date and time of day, read without building a QDateTime (whose local-time
// conversion consults the time zone on every call).
struct Stamp {
    QDate date;
    QTime time;
};
Stamp storedStamp(const QVariant& stored)
{
    const QString s = qdb::RecordSet::toText(stored).trimmed();
    if (s.isEmpty())
        return {};
    // The fast path reads 'yyyy-MM-dd' as midnight and 'yyyy-MM-dd HH:mm:ss' (space or 'T' between
    // the parts). An out-of-range field, such as month 13, makes the QDate invalid and sends the
    // text on to the general readers below.
    if (s.size() >= 10 && digits(s, 0, 4) && s.at(4) == QLatin1Char('-') && digits(s, 5, 2) && s.at(7) == QLatin1Char('-') &&
        digits(s, 8, 2)) {
        const QDate d(number(s, 0, 4), number(s, 5, 2), number(s, 8, 2));
        if (s.size() == 10 && d.isValid())
            return {d, QTime(0, 0)};
        if (s.size() == 19 && d.isValid() && (s.at(10) == QLatin1Char(' ') || s.at(10) == QLatin1Char('T')) && digits(s, 11, 2) &&
            digits(s, 14, 2) && digits(s, 17, 2)) {
            const QTime t(number(s, 11, 2), number(s, 14, 2), number(s, 17, 2));
            if (t.isValid())
                return {d, t};
        }
    }
    // The fallback tries a full moment first, then a bare date at midnight. An unreadable value
    // gives an empty Stamp, whose invalid date makes every caller return empty.
    const QDateTime t = qdt::parse(s);
    if (t.isValid())
        return {t.date(), t.time()};
    const QDate d = qdt::parseDate(s);
    return d.isValid() ? Stamp{d, QTime(0, 0)} : Stamp{};
}
} // namespace

QDateTime moment(const QVariant& stored)
{
    const Stamp st = storedStamp(stored);
    return st.date.isValid() ? QDateTime(st.date, st.time) : QDateTime();
}

QString dateText(const QVariant& stored)
{
    const Stamp st = storedStamp(stored);
    return st.date.isValid() ? qdt::usDate(st.date) : QString();
}

QString timeText(const QVariant& stored)
{
    const Stamp st = storedStamp(stored);
    // The C locale keeps the AM/PM marker the same on every system. With AP, hh is a 12-hour
    // field, so a date-only value shows as "12:00AM".
    return st.date.isValid() ? QLocale::c().toString(st.time, QStringLiteral("hh:mmAP")) : QString();
}

QString ageText(qdb::Database& db, const QVariant& storedBirthDate)
{
    const Stamp birth = storedStamp(storedBirthDate);
    if (!birth.date.isValid())
        return QString();
    // The age is counted up to the connection's now() date by qdt::ageOn; a blank or unreadable
    // birth date gives empty text rather than 0.
    return QString::number(qdt::ageOn(birth.date, db.now().date()));
}

QString civilStatusText(const QVariant& stored)
{
    const QString s = qdb::RecordSet::toText(stored).trimmed();
    // A blank civil status reads as "1".
    return s.isEmpty() ? QStringLiteral("1") : s;
}

QString joinFilled(const QStringList& parts)
{
    // Each part is trimmed and blank parts are dropped, so {" A ", "", "B"} becomes "A, B" with no
    // doubled separators.
    QStringList filled;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            filled << p.trimmed();
    return filled.join(QStringLiteral(", "));
}

} // namespace qcomp

namespace {

using qcomp::patientDb;

QString completeDoctorName(const QString& first, const QString& middle, const QString& last)
{
    // simplified() collapses the gap a missing middle name leaves, so "A", "", "B" gives "DR. A
    // B". When all three parts are blank, no "DR." prefix is added.
    const QString name = QStringList{first, middle, last}.join(QLatin1Char(' ')).simplified();
    return name.isEmpty() ? QString() : QStringLiteral("DR. ") + name;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Admission
// ---------------------------------------------------------------------------------------------

void clsAdmission::clear()
{
    m_idNumber.clear();
    m_hospitalNumber.clear();
    m_admissionDate.clear();
    m_age.clear();
    m_admitted = QDateTime();
    m_room = {};
    m_patient = {};
    m_doctor = {};
    m_account = {};
    m_history = {};
    // The billing date resets to 0, the same value OpenAdmission stores for a blank billing date.
    m_billingDate = 0;
}

bool clsAdmission::OpenAdmission(const QString& idNum)
{
    qdb::Database& db = patientDb();
    const QString key = idNum.trimmed();
    // Clearing comes before the blank-key test, so a blank number also wipes the previous
    // admission.
    clear();
    if (key.isEmpty())
        return false;
    // One row: the admission with its patient, room, doctor, company and history.
    const qdb::RecordSet rs =
        db.query("SELECT a.IdNum, a.HospNum, a.AdmDate, a.BillingDate, a.RoomID, r.RoomClassID, "
                 "m.LastName, m.FirstName, m.MiddleName, m.BirthDate, m.Sex, "
                 "a.DoctorID1, d.FirstName, d.MiddleName, d.LastName, a.AccountNum, c.Company, h.Weight, h.Height "
                 "FROM PATIENT_DATA..tbPatient a "
                 "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
                 "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID "
                 "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = a.DoctorID1 "
                 "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = a.AccountNum "
                 "LEFT JOIN PATIENT_DATA..tbPatientHistory h ON h.IDNum = a.IdNum "
                 "WHERE a.IdNum = ?",
                 {key});
    if (rs.isEmpty())
        return false;
    // The column numbers below follow the SELECT list order, so adding or moving a selected column
    // means renumbering them. The LEFT JOINs let an admission load with empty room, doctor,
    // company or history fields.
    m_idNumber = rs.text(0, 0);
    m_hospitalNumber = rs.text(0, 1);
    m_admitted = qcomp::moment(rs.value(0, 2));
    m_admissionDate = qcomp::dateText(rs.value(0, 2));
    const QString billed = rs.text(0, 3).trimmed();
    if (billed.isEmpty()) {
        m_billingDate = 0;
    } else {
        // A stored text that is not a date still marks the bill closed.
        const QDateTime t = qcomp::moment(billed);
        // A readable billing date is kept as a QDateTime variant, and unreadable text is kept as
        // it is.
        m_billingDate = t.isValid() ? QVariant(t) : QVariant(billed);
    }
    m_room.RoomID = rs.text(0, 4);
    m_room.RoomClassID = rs.text(0, 5);
    m_patient.LastName = rs.text(0, 6);
    m_patient.FirstName = rs.text(0, 7);
    m_patient.MiddleName = rs.text(0, 8);
    m_patient.BirthDate = qcomp::dateText(rs.value(0, 9));
    m_patient.Sex = rs.text(0, 10);
    // The birth date column feeds both the birth-date text and the age, so the two come from the
    // same reading.
    m_age = qcomp::ageText(db, rs.value(0, 9));
    m_doctor.code = rs.text(0, 11);
    m_doctor.CompleteName = completeDoctorName(rs.text(0, 12), rs.text(0, 13), rs.text(0, 14));
    m_account.AccountNumber = rs.text(0, 15);
    m_account.Company = rs.text(0, 16);
    m_history.Weight = rs.text(0, 17);
    m_history.Height = rs.text(0, 18);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Patient master
// ---------------------------------------------------------------------------------------------

void clsPatientMaster::clear()
{
    m_hospitalNumber.clear();
    m_lastName.clear();
    m_firstName.clear();
    m_middleName.clear();
    m_age.clear();
    m_birthDate.clear();
    m_sex.clear();
    m_bloodType.clear();
    m_civilStatus.clear();
    m_address = {};
}

bool clsPatientMaster::LoadPatient(const QString& hospNum)
{
    qdb::Database& db = patientDb();
    const QString key = hospNum.trimmed();
    clear();
    if (key.isEmpty())
        return false;
    const qdb::RecordSet rs = db.query("SELECT HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, BloodType, CivilStatus, "
                                       "HouseStreet, Barangay, Town, Province, ZipCode "
                                       "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?",
                                       {key});
    if (rs.isEmpty())
        return false;
    m_hospitalNumber = rs.text(0, 0);
    m_lastName = rs.text(0, 1);
    m_firstName = rs.text(0, 2);
    m_middleName = rs.text(0, 3);
    m_birthDate = qcomp::dateText(rs.value(0, 4));
    m_age = qcomp::ageText(db, rs.value(0, 4));
    m_sex = rs.text(0, 5);
    m_bloodType = rs.text(0, 6);
    m_civilStatus = qcomp::civilStatusText(rs.value(0, 7));
    m_address.HouseStreet = rs.text(0, 8);
    m_address.Barangay = rs.text(0, 9);
    m_address.Town = rs.text(0, 10);
    m_address.Province = rs.text(0, 11);
    m_address.ZipCode = rs.text(0, 12);
    // The complete address joins house and street, barangay, town and province, skipping blanks;
    // the zip code is not part of it.
    m_address.CompleteAddress =
        qcomp::joinFilled({m_address.HouseStreet, m_address.Barangay, m_address.Town, m_address.Province});
    return true;
}

// ---------------------------------------------------------------------------------------------
// Out-patient registration
// ---------------------------------------------------------------------------------------------

bool clsOutPatientVisit::OpenOutPatient(const QString& idNum, const QString& hospNum)
{
    qdb::Database& db = patientDb();
    const QString key = idNum.trimmed();
    const QString hosp = hospNum.trimmed();
    // Only these four fields are cleared, and this happens before the blank-key test.
    m_idNumber.clear();
    m_hospitalNumber.clear();
    m_admissionDate.clear();
    m_dischargeDate.clear();
    if (key.isEmpty())
        return false;
    const qdb::RecordSet rs =
        db.query("SELECT IdNum, HospNum, AdmDate, DcrDate FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?", {key});
    if (rs.isEmpty())
        return false;
    // When a hospital number is given, the visit must belong to it, compared without regard to
    // case. A mismatch returns false with the fields already cleared.
    if (!hosp.isEmpty() && rs.text(0, 1).compare(hosp, Qt::CaseInsensitive) != 0)
        return false;
    m_idNumber = rs.text(0, 0);
    m_hospitalNumber = rs.text(0, 1);
    m_admissionDate = qcomp::dateText(rs.value(0, 2));
    m_dischargeDate = qcomp::dateText(rs.value(0, 3));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Connections
// ---------------------------------------------------------------------------------------------

bool patientFilesReadable(const QString& connectionString)
{
    qdb::Database* db = qdb::Database::current();
    // Unlike patientDb(), a missing connection gives false here instead of throwing.
    if (!db)
        return false;
    QString path = connectionString.trimmed();
    // A "Data Source=" prefix (12 characters) is stripped and its value ends at the first ';'. For
    // example, "Data Source= a.db ;x" leaves "a.db", while a plain path is used as given.
    if (path.startsWith(QStringLiteral("Data Source="), Qt::CaseInsensitive)) {
        path = path.mid(12);
        const int semi = path.indexOf(QLatin1Char(';'));
        if (semi >= 0)
            path = path.left(semi);
        path = path.trimmed();
    }
    if (!path.isEmpty()) {
        const QFileInfo named(path), open(db->path());
        // canonicalFilePath() is empty for a file that does not exist, so a named but missing file
        // fails. A blank connection string skips the comparison and only probes the tables.
        const QString a = named.canonicalFilePath(), b = open.canonicalFilePath();
        if (a.isEmpty() || a != b)
            return false; // another database than the program's connection
    }
    // Any one table that cannot be read turns the DbError into false.
    try {
        db->query("SELECT 1 FROM PATIENT_DATA..tbMaster LIMIT 1");
        db->query("SELECT 1 FROM PATIENT_DATA..tbPatient LIMIT 1");
        db->query("SELECT 1 FROM PATIENT_DATA..tbOutPatient LIMIT 1");
        return true;
    } catch (const qdb::DbError&) {
        return false;
    }
}

bool clsPatient::OpenConnection(const QString& connectionString)
{
    // The string is stored, but the check and all later look-ups use the program's current
    // connection.
    m_connectionString = connectionString;
    return patientFilesReadable(connectionString);
}

bool clsPatientSearch::InitConnection(const QString& connectionString, const QString&)
{
    // The second argument is ignored.
    m_connectionString = connectionString;
    return patientFilesReadable(connectionString);
}

// The found record stays loaded in m_admission, so the caller can read it after true; after false,
// its fields are cleared.
bool clsPatientSearch::ValidateAdmission(const QString& idNum) { return m_admission.OpenAdmission(idNum); }

bool clsPatientSearch::ValidatePatient(const QString& hospNum) { return m_master.LoadPatient(hospNum); }
