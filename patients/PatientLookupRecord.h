#pragma once
#include <QString>
#include <QVariant>

namespace qdb {
class Database;
class RecordSet;
} // namespace qdb

// The patient that a look-up class yields. Every field is text; a fresh record is all empty.
struct PatientLookupRecord {
    QString IdNumber; // registration or admission number (not of walk-ins)
    QString HospitalNumber;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString AccountNum; // out-patients: the charge account ("" when none)
    QString Company;
    QString AdmDate; // "MM/dd/yyyy"
    QString AdmTime; // "hh:mmAM"
    QString DcrDate; // "" while not discharged
    QString DcrTime;
    QString BillingDate; // "" while the account is open
    QString Sex;
    QString BirthDate;
    QString Age;
    QString HouseStreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString CivilStatus; // "0".."5"; "1" when none is recorded
};

// What the three look-up classes share.
namespace patientlookup {

// Which fields a class fills from a row.
enum class Kind { OutPatient, Regular, Cash };

// "MM/dd/yyyy" and "hh:mmAM" of a date value as the procedures give it; "" for null or empty.
QString dateText(const QVariant& v);
QString timeText(const QVariant& v);

// The record of row `row`. False (and `out` untouched) when the row lacks the number or the
// patient's last name, so that no half-filled patient is handed on.
bool fillRecord(const qdb::RecordSet& rs, int row, Kind kind, PatientLookupRecord& out);

// "The patient with number X could not be found." (title "Message"): a chosen patient that the
// second look-up no longer finds, or finds without a name.
void showNotFound(const QString& number);

// The pattern of the regular and cash classes: the key looked up as a number; exactly one row is
// the patient; otherwise (viewList) the chooser frmPatientList with the class's caption, query
// template and add button, then the chosen number looked up again. True: `out` holds the patient.
bool lookupWithChooser(qdb::Database& db, const QString& procedure, const QString& key, bool viewList, const QString& caption,
                       const QString& queryTemplate, bool enableAdd, Kind kind, PatientLookupRecord& out);

} // namespace patientlookup
