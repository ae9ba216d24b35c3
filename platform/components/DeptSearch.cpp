/*
 * Finds an in-patient or out-patient by typed text and fills the component's record of the chosen
 * one. PatientListing asks ListPatients for at most two rows to tell none, one and several matches
 * apart; one row goes straight to fill, several open the frmDeptSearch pick list, which queries
 * again through ListPatients with no row limit. ListPatients chooses its query by the shape of the
 * key (empty, number or name), and fill reads the full patient by admission or registration
 * number. Every query goes through db(), which prefers the program's current connection to the one
 * set on the component.
 */
#include "platform/components/DeptSearch.h"

#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Windows.h"

#include <limits>
#include <stdexcept>

namespace {

// The end of the range of texts that begin with a prefix: the prefix followed by the highest
// character. "LastName >= prefix AND LastName < end" finds the names that begin with the prefix
// through the name index (NOCASE, so in any letter case), with no wildcard in the typed text.
QString prefixEnd(const QString& prefix)
{
    // Appending the highest code point keeps every text that starts with the prefix below the end
    // bound: "DELA" gives the range from "DELA" up to "DELA" plus U+10FFFF, which holds "DELA
    // CRUZ" but not "DELB".
    return prefix + QChar(0xDBFF) + QChar(0xDFFF); // U+10FFFF
}

// A text with a digit and without blanks or commas is a number (admission, registration or hospital
// number); anything else is a name.
bool looksLikeNumber(const QString& key)
{
    // "A-1023" has a digit and no blank or comma, so it is a number; "SANTOS" has no digit and "12
    // B" has a blank, so both are names.
    bool digit = false;
    for (const QChar c : key) {
        if (c.isSpace() || c == QLatin1Char(','))
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

// The name condition of a typed "LAST" or "LAST,FIRST"; each part is a beginning.
QString nameCondition(const QString& key, qdb::Params& params)
{
    // A key without a comma is all last name; "CRUZ, JU" splits into last "CRUZ" and first "JU".
    // The parameters are appended in the order their placeholders appear, and the caller appends
    // the limit after them, so this order must stay.
    const int comma = key.indexOf(QLatin1Char(','));
    const QString last = (comma < 0 ? key : key.left(comma)).trimmed();
    const QString first = comma < 0 ? QString() : key.mid(comma + 1).trimmed();
    QStringList conds;
    if (!last.isEmpty()) {
        conds << QStringLiteral("m.LastName >= ? AND m.LastName < ?");
        params << last << prefixEnd(last);
    }
    if (!first.isEmpty()) {
        conds << QStringLiteral("m.FirstName >= ? AND m.FirstName < ?");
        params << first << prefixEnd(first);
    }
    // A key of only a comma leaves both parts empty; "1 = 1" then lists every patient, up to the
    // limit.
    return conds.isEmpty() ? QStringLiteral("1 = 1") : conds.join(QStringLiteral(" AND "));
}

// coalesce turns a missing part into "", so one null does not make the whole name null, and trim
// drops the trailing blank when there is no middle name.
const QString kName = QStringLiteral("trim(coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || "
                                     "coalesce(m.MiddleName, '')) AS [Patient Name]");

} // namespace

// The current connection wins over m_connection; with neither, DbError is thrown instead of
// handing back a null reference.
qdb::Database& clsLumiket::db() const
{
    if (qdb::Database* cur = qdb::Database::current())
        return *cur;
    if (m_connection)
        return *m_connection;
    throw qdb::DbError(QStringLiteral("department search"), QStringLiteral("no database connection is open"));
}

void clsLumiket::Initialize_Classes()
{
    m_cancelled = false;
    m_out = {};
    m_in = {};
    // The embedded code search holds the town record, so it is emptied as well.
    m_codes.Initialize_Classes();
}

qdb::RecordSet clsLumiket::ListPatients(const QString& text, int listing, int limit) const
{
    // The listing is checked before any database access, so a wrong number throws even with no
    // connection open.
    if (listing != InPatients && listing != OutPatients)
        throw std::invalid_argument(
            QStringLiteral("department search: there is no patient listing %1").arg(listing).toStdString());
    qdb::Database& d = db();
    const QString key = text.trimmed();
    const bool in = listing == InPatients;
    const QString stays = in ? QStringLiteral("PATIENT_DATA..tbPatient") : QStringLiteral("PATIENT_DATA..tbOutPatient");
    const QString columns = in ? QStringLiteral("SELECT a.IdNum AS [Adm. No.], a.HospNum AS [Hosp. No.], %1, a.RoomID AS Room, "
                                                "strftime('%m/%d/%Y', a.AdmDate) AS Admitted, "
                                                "coalesce(strftime('%m/%d/%Y', a.DcrDate), '') AS Discharged ")
                                     .arg(kName)
                               : QStringLiteral("SELECT a.IdNum AS [Reg. No.], a.HospNum AS [Hosp. No.], %1, "
                                                "strftime('%m/%d/%Y', a.AdmDate) AS Registered, "
                                                "CASE WHEN a.AccountNum = a.HospNum THEN 'PERSONAL' "
                                                "ELSE coalesce(c.Company, a.AccountNum, '') END AS Account ")
                                     .arg(kName);
    // Only the out-patient columns show the account's company, so only that query joins the
    // company table; for in-patients the %2 slot gets "".
    const QString company =
        in ? QString() : QStringLiteral(" LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = a.AccountNum");

    qdb::Params params;
    QString sql;
    if (key.isEmpty()) {
        // The admitted in-patients, or today's out-patients.
        QString cond;
        if (in) {
            cond = QStringLiteral("a.DcrDate IS NULL");
        } else {
            cond = QStringLiteral("a.AdmDate >= ?");
            // "Today" is the database's now(), from midnight on, so every registration of that day
            // qualifies whatever its time.
            params << qdt::storage(QDateTime(d.now().date(), QTime(0, 0)));
        }
        sql = columns + QStringLiteral("FROM %1 a LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum%2 WHERE %3 "
                                       "ORDER BY m.LastName, m.FirstName, a.AdmDate DESC LIMIT ?")
                            .arg(stays, company, cond);
    } else if (looksLikeNumber(key)) {
        // The key is compared to both the stay's number and the hospital number, so a hospital
        // number lists all of that patient's stays, newest first.
        sql = columns + QStringLiteral("FROM %1 a LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum%2 "
                                       "WHERE a.IdNum = ? OR a.HospNum = ? ORDER BY a.AdmDate DESC LIMIT ?")
                            .arg(stays, company);
        params << key << key;
    } else {
        const QString cond = nameCondition(key, params);
        // In the order of the name index, so that the first rows come without sorting every match;
        // a patient's stays follow the stays' index (newest first).
        sql = columns + QStringLiteral("FROM PATIENT_DATA..tbMaster m JOIN %1 a ON a.HospNum = m.HospNum%2 WHERE %3 "
                                       "ORDER BY m.LastName, m.FirstName, m.MiddleName, m.HospNum LIMIT ?")
                            .arg(stays, company, cond);
    }
    // A zero or negative limit still asks for one row. This value goes last because LIMIT is the
    // last placeholder in all three queries.
    params << qMax(1, limit);
    return d.query(sql, params);
}

// The values are read below by column position, so the order of the SELECT columns must match
// those indexes.
bool clsLumiket::fill(int listing, const QString& idNum)
{
    qdb::Database& d = db();
    const bool in = listing == InPatients;
    const qdb::RecordSet rs =
        d.query(in ? QStringLiteral(
                         "SELECT a.HospNum, a.IdNum, m.LastName, m.FirstName, m.MiddleName, m.BirthDate, m.Sex, m.CivilStatus, "
                         "m.HouseStreet, m.Barangay, m.Town, m.Province, a.AccountNum, c.Company, a.AdmDate, a.DcrDate, "
                         "a.RoomID, r.RoomClassID, d.FirstName, d.MiddleName, d.LastName, a.DoctorID1 "
                         "FROM PATIENT_DATA..tbPatient a "
                         "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
                         "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = a.AccountNum "
                         "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID "
                         "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = a.DoctorID1 "
                         "WHERE a.IdNum = ?")
                   : QStringLiteral(
                         "SELECT a.HospNum, a.IdNum, m.LastName, m.FirstName, m.MiddleName, m.BirthDate, m.Sex, m.CivilStatus, "
                         "m.HouseStreet, m.Barangay, m.Town, m.Province, a.AccountNum, c.Company, a.AdmDate, a.DcrDate "
                         "FROM PATIENT_DATA..tbOutPatient a "
                         "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
                         "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = a.AccountNum "
                         "WHERE a.IdNum = ?"),
                {idNum});
    // A number with no stay row answers False and leaves the record as PatientListing emptied it.
    if (rs.isEmpty())
        return false;
    DeptPatientRecord rec;
    rec.HospitalNumber = rs.text(0, 0);
    rec.IdNumber = rs.text(0, 1);
    rec.LastName = rs.text(0, 2);
    rec.FirstName = rs.text(0, 3);
    rec.MiddleName = rs.text(0, 4);
    rec.BirthDate = qcomp::dateText(rs.value(0, 5));
    // The age is worked out against the database's date, not the workstation's.
    rec.Age = qcomp::ageText(d, rs.value(0, 5));
    rec.Sex = rs.text(0, 6);
    rec.CivilStatus = qcomp::civilStatusText(rs.value(0, 7));
    rec.HouseStreet = rs.text(0, 8);
    rec.Barangay = rs.text(0, 9);
    rec.Town = rs.text(0, 10);
    rec.Province = rs.text(0, 11);
    rec.AccountNum = rs.text(0, 12);
    rec.Company = rs.text(0, 13);
    rec.AdmDate = qcomp::dateText(rs.value(0, 14));
    rec.AdmTime = qcomp::timeText(rs.value(0, 14));
    rec.DcrDate = qcomp::dateText(rs.value(0, 15));
    rec.DcrTime = qcomp::timeText(rs.value(0, 15));
    if (in) {
        // Resetting first keeps an earlier patient's room and doctor out of the record; the shared
        // fields are then copied in through the base part.
        m_in = DeptInpatientRecord();
        static_cast<DeptPatientRecord&>(m_in) = rec;
        m_in.RoomID = rs.text(0, 16);
        m_in.RoomClassID = rs.text(0, 17);
        // simplified closes the gap a missing part leaves: "JUAN", "", "CRUZ" reads "JUAN CRUZ". A
        // row with no doctor gives "" and so gets no "DR. " prefix.
        const QString doctor = QStringList{rs.text(0, 18), rs.text(0, 19), rs.text(0, 20)}.join(QLatin1Char(' ')).simplified();
        m_in.AttendingDr = doctor.isEmpty() ? QString() : QStringLiteral("DR. ") + doctor;
        m_in.AttendingDrID = rs.text(0, 21);
    } else {
        m_out = rec;
    }
    return true;
}

bool clsLumiket::PatientListing(const qcomp::KeyText& text, int listing, bool showList)
{
    if (listing != InPatients && listing != OutPatients)
        throw std::invalid_argument(
            QStringLiteral("department search: there is no patient listing %1").arg(listing).toStdString());
    const bool in = listing == InPatients;
    // The flag and this listing's record are emptied first, so a False answer never leaves an
    // earlier patient behind; the other listing's record stays as it was.
    m_cancelled = false;
    if (in)
        m_in = {};
    else
        m_out = {};

    const QString key = text.text.trimmed();
    // Two rows are enough to tell one match from several without reading the whole list.
    const qdb::RecordSet first = ListPatients(key, listing, 2);
    if (first.isEmpty())
        return false;
    // Column 0 of ListPatients is the admission or registration number that fill expects.
    if (first.rowCount() == 1)
        return fill(listing, first.text(0, 0));
    if (!showList)
        return false;

    // The list queries through this component with the same listing and no row cap. The last list
    // has one entry per column of the listing's query: six for in-patients, five for out-patients.
    frmDeptSearch* w = qui::instance<frmDeptSearch>();
    w->prepare(
        in ? QStringLiteral("In-Patients") : QStringLiteral("Out-Patients"), m_hospital, key,
        [this, listing](const QString& t) { return ListPatients(t, listing, std::numeric_limits<int>::max()); }, 0,
        in ? QList<int>{1100, 1100, 3300, 1000, 1200, 1200} : QList<int>{1100, 1100, 3300, 1200, 3000});
    qui::showModal(w);
    // Closing without a choice is the only case that sets Cancelled.
    if (!w->chosen()) {
        m_cancelled = true;
        return false;
    }
    return fill(listing, w->chosenKey());
}
