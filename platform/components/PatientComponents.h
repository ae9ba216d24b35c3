#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace qdb {
class Database;
}

// The patient master and patient search components: they find one admission, one patient of the
// master file, or one out-patient registration by its number and keep it as their current record
// until the next call. They read the program's one connection (qdb::Database::current()); with no
// connection open a call throws qdb::DbError.
//
// Numbers are taken without surrounding blanks. A call that finds nothing answers False and empties
// its record, so a caller never reads the previous patient's data after a failed look-up.
//
// Texts: dates "MM/dd/yyyy", ages in completed years on the server's today, "" for a missing value.

// The room of an admission. Its text is the room's code.
struct RoomData {
    QString RoomID;
    QString RoomClassID;
    QString text() const { return RoomID; }
    operator QString() const { return RoomID; }
};

// The patient of an admission.
struct AdmissionPatientData {
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString BirthDate;
    QString Sex; // "M" or "F"
};

// The attending doctor of an admission.
struct AttendingDoctorData {
    QString code; // doctor code ("" when the admission names none)
    QString CompleteName; // "DR. " + first, middle and last names
};

// The account the admission is charged to. A personal account carries the hospital number and no
// company.
struct AccountData {
    QString AccountNumber;
    QString Company;
};

struct HistoryData {
    QString Weight;
    QString Height;
};

// A patient's address; CompleteAddress joins the filled parts with ", ".
struct AddressData {
    QString HouseStreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString ZipCode;
    QString CompleteAddress;
};

// One admission (in-patient stay), found by admission number.
class clsAdmission {
public:
    // True when the number names an admission; then its fields are filled. An out-patient
    // registration number or a walk-in's hospital number is not an admission: False.
    bool OpenAdmission(const QString& idNum);

    QString IdNumber() const { return m_idNumber; }
    QString HospitalNumber() const { return m_hospitalNumber; }
    QString AdmissionDate() const { return m_admissionDate; }
    QDateTime AdmissionDateTime() const { return m_admitted; }
    QString Age() const { return m_age; }
    const RoomData& Room() const { return m_room; }
    const AdmissionPatientData& Patient() const { return m_patient; }
    const AttendingDoctorData& AttendingDoctor1() const { return m_doctor; }
    const AccountData& Account() const { return m_account; }
    const HistoryData& History() const { return m_history; }
    // Compares equal to 0 while the admission's bill is open; once billing has closed it, the
    // moment it was closed (a QDateTime). 0 too before any admission was opened.
    QVariant BillingDate() const { return m_billingDate; }
    bool BillClosed() const { return m_billingDate != QVariant(0); }

private:
    void clear();

    QString m_idNumber, m_hospitalNumber, m_admissionDate, m_age;
    QDateTime m_admitted;
    RoomData m_room;
    AdmissionPatientData m_patient;
    AttendingDoctorData m_doctor;
    AccountData m_account;
    HistoryData m_history;
    QVariant m_billingDate = 0;
};

// One patient of the master file, found by hospital number.
class clsPatientMaster {
public:
    // True when the number names a patient of the master file; then the fields are filled. A
    // walk-in's hospital number is not in the master file: False.
    bool LoadPatient(const QString& hospNum);

    QString HospitalNumber() const { return m_hospitalNumber; }
    QString LastName() const { return m_lastName; }
    QString FirstName() const { return m_firstName; }
    QString MiddleName() const { return m_middleName; }
    QString Age() const { return m_age; }
    QString BirthDate() const { return m_birthDate; }
    QString Sex() const { return m_sex; }
    QString BloodType() const { return m_bloodType; }
    // "0" child .. "5" divorced; a patient without one reads "1" (single).
    QString CivilStatus() const { return m_civilStatus; }
    const AddressData& Address() const { return m_address; }

private:
    void clear();

    QString m_hospitalNumber, m_lastName, m_firstName, m_middleName, m_age, m_birthDate, m_sex, m_bloodType, m_civilStatus;
    AddressData m_address;
};

// One out-patient registration (visit), found by registration number.
class clsOutPatientVisit {
public:
    // True when the registration exists and, when a hospital number is given, is that patient's.
    // An admission number is not a registration: False.
    bool OpenOutPatient(const QString& idNum, const QString& hospNum = QString());

    QString IdNumber() const { return m_idNumber; }
    QString HospitalNumber() const { return m_hospitalNumber; }
    QString AdmissionDate() const { return m_admissionDate; }
    QString dischargeDate() const { return m_dischargeDate; } // "" while the visit is open

private:
    QString m_idNumber, m_hospitalNumber, m_admissionDate, m_dischargeDate;
};

// What the patient search component keeps of the patient classes.
class clsPatientClass {
public:
    ::clsOutPatientVisit& clsOutPatient() { return m_outPatient; }
    const ::clsOutPatientVisit& clsOutPatient() const { return m_outPatient; }

private:
    ::clsOutPatientVisit m_outPatient;
};

// Whether the connection a connection string names is the program's connection and its patient
// files can be read. The connection string is the database file's path, optionally written as
// "Data Source=<path>"; an empty one stands for the program's connection.
bool patientFilesReadable(const QString& connectionString);

// The patient master component (gobjPatient): an admission class and a patient master class, each
// keeping its own current record.
class clsPatient {
public:
    clsPatient() = default;
    clsPatient(const clsPatient&) = delete;
    clsPatient& operator=(const clsPatient&) = delete;

    // True when the connection string names the program's connection and the patient files can be
    // read.
    bool OpenConnection(const QString& connectionString);
    QString ConnectionString() const { return m_connectionString; }

    // The component's admission and patient master objects; they live as long as the component.
    ::clsAdmission* clsAdmission() { return &m_admission; }
    ::clsPatientMaster* clsPatientMaster() { return &m_master; }

private:
    QString m_connectionString;
    ::clsAdmission m_admission;
    ::clsPatientMaster m_master;
};

// The patient search component (gobjPatientSearch).
class clsPatientSearch {
public:
    clsPatientSearch() = default;
    clsPatientSearch(const clsPatientSearch&) = delete;
    clsPatientSearch& operator=(const clsPatientSearch&) = delete;

    // True when the connection string names the program's connection and the patient files can be
    // read; False ends the program. The second argument is not used.
    bool InitConnection(const QString& connectionString, const QString& unused = QString());
    QString ConnectionString() const { return m_connectionString; }

    // True when the typed text (blanks around it ignored) is an admission number; the admission is
    // then the current one of Admission().
    bool ValidateAdmission(const QString& idNum);
    // True when the text is a hospital number of the master file; the patient is then the current
    // one of PatientMaster().
    bool ValidatePatient(const QString& hospNum);

    ::clsAdmission& Admission() { return m_admission; }
    ::clsPatientMaster& PatientMaster() { return m_master; }
    clsPatientClass& PatientClass() { return m_class; }

private:
    QString m_connectionString;
    ::clsAdmission m_admission;
    ::clsPatientMaster m_master;
    clsPatientClass m_class;
};

namespace qcomp {
// Shared by the patient components: the program's connection, or DbError when none is open.
qdb::Database& patientDb();
// A stored moment ('yyyy-MM-dd HH:mm:ss' or 'yyyy-MM-dd'); invalid when empty or unreadable.
QDateTime moment(const QVariant& stored);
// "MM/dd/yyyy" and "hh:mmAM" of a stored moment; "" when empty or unreadable.
QString dateText(const QVariant& stored);
QString timeText(const QVariant& stored);
// Completed years on the server's today of a stored birth date; "" when there is none.
QString ageText(qdb::Database& db, const QVariant& storedBirthDate);
// "0" .. "5"; empty or missing reads "1".
QString civilStatusText(const QVariant& stored);
// The parts that are filled, joined with ", ".
QString joinFilled(const QStringList& parts);
} // namespace qcomp
