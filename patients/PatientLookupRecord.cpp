/*
 * Turns rows of the patient procedures into PatientLookupRecord values and runs the shared
 * look-up-then-choose sequence. Date and time values pass through moment, which accepts a
 * date-time, a date or text, before they are formatted. fillRecord picks the fields by Kind and
 * refuses rows that lack the key fields. lookupWithChooser calls the procedure with the key, falls
 * back to the frmPatientList chooser, and then looks the chosen number up again.
 */
#include "patients/PatientLookupRecord.h"

#include "patients/frmPatientList.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QLocale>

namespace patientlookup {

namespace {

QDateTime moment(const QVariant& v)
{
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A date alone becomes midnight of that day. Any other type is read as text by qdt::parse, and
    // text that cannot be parsed gives an invalid moment, which the callers turn into "".
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return qdt::parse(v.toString());
}

// Text of a value, "" for null.
QString text(const qdb::RecordSet& rs, int row, const QString& field) { return qdb::RecordSet::toText(rs.value(row, field)); }

} // namespace

QString dateText(const QVariant& v)
{
    const QDateTime t = moment(v);
    return t.isValid() ? qdt::usDate(t.date()) : QString();
}

QString timeText(const QVariant& v)
{
    const QDateTime t = moment(v);
    // A fixed US English locale keeps the AM/PM marker in English whatever the workstation's
    // locale. With AP the hours are 12-hour, so 14:05 gives "02:05PM".
    return t.isValid() ? QLocale(QLocale::English, QLocale::UnitedStates).toString(t.time(), QStringLiteral("hh:mmAP"))
                       : QString();
}

bool fillRecord(const qdb::RecordSet& rs, int row, Kind kind, PatientLookupRecord& out)
{
    if (row < 0 || row >= rs.rowCount())
        return false;
    const QString numberField = kind == Kind::Cash ? QStringLiteral("HospNum") : QStringLiteral("IDNum");
    // Only nulls are refused: an empty but non-null number or last name passes and is handed on as
    // "".
    if (rs.value(row, numberField).isNull() || rs.value(row, "HospNum").isNull() || rs.value(row, "LastName").isNull())
        return false;

    PatientLookupRecord r;
    // Cash rows keep IdNumber empty, since their number is the hospital number.
    if (kind != Kind::Cash)
        r.IdNumber = text(rs, row, "IDNum");
    r.HospitalNumber = text(rs, row, "HospNum");
    r.LastName = text(rs, row, "LastName");
    r.FirstName = text(rs, row, "FirstName");
    r.MiddleName = text(rs, row, "MiddleName");
    if (kind == Kind::OutPatient) {
        r.AccountNum = text(rs, row, "AccountNum");
        r.Company = text(rs, row, "Company");
        // The same AdmDate and DcrDate values feed both the date field and the time field.
        r.AdmDate = dateText(rs.value(row, "AdmDate"));
        r.AdmTime = timeText(rs.value(row, "AdmDate"));
        r.DcrDate = dateText(rs.value(row, "DcrDate"));
        r.DcrTime = timeText(rs.value(row, "DcrDate"));
        r.BillingDate = dateText(rs.value(row, "BillingDate"));
    }
    r.Sex = text(rs, row, "Sex");
    r.BirthDate = text(rs, row, "BirthDate");
    r.Age = text(rs, row, "Age");
    r.HouseStreet = text(rs, row, "HouseStreet");
    r.Barangay = text(rs, row, "Barangay");
    r.Town = text(rs, row, "Town");
    r.Province = text(rs, row, "Province");
    r.CivilStatus = text(rs, row, "CivilStatus");
    // text maps null to "", so a null civil status and an empty one both end as "1".
    if (r.CivilStatus.isEmpty())
        r.CivilStatus = QStringLiteral("1");
    out = r;
    return true;
}

void showNotFound(const QString& number)
{
    qui::msgBox(QStringLiteral("The patient with number %1 could not be found.").arg(number), qui::vbOKOnly | qui::vbExclamation,
                QStringLiteral("Message"));
}

bool lookupWithChooser(qdb::Database& db, const QString& procedure, const QString& key, bool viewList, const QString& caption,
                       const QString& queryTemplate, bool enableAdd, Kind kind, PatientLookupRecord& out)
{
    qdb::RecordSet rs = db.call(procedure, {QString(""), QStringLiteral("1"), key});
    // Exactly one row is taken as the patient without showing the chooser. When that row fails
    // fillRecord, the not-found message is shown and the chooser is not offered.
    if (rs.rowCount() == 1) {
        if (fillRecord(rs, 0, kind, out))
            return true;
        showNotFound(key);
        return false;
    }
    // With no rows or several rows and viewList off, the result is false and no message is shown.
    if (!viewList)
        return false;

    frmPatientList* chooser = qui::instance<frmPatientList>();
    chooser->ListCaption = caption;
    // Set empty on every call rather than left at whatever an earlier opener of this window wrote.
    chooser->CurrentCaption = QString();
    chooser->PatientRecord = key;
    chooser->PatientQuery = queryTemplate;
    chooser->EnableAddPatient = enableAdd;
    qui::showModal(chooser);
    if (!chooser->Valid)
        return false;

    const QString chosen = chooser->ResultCode;
    // The second call sends "0" as the first argument instead of the empty text, with the chosen
    // number as the key. Only its first row is read; no row at all ends in the not-found message
    // for the chosen number.
    rs = db.call(procedure, {QStringLiteral("0"), QStringLiteral("1"), chosen});
    if (fillRecord(rs, 0, kind, out))
        return true;
    showNotFound(chosen);
    return false;
}

} // namespace patientlookup
