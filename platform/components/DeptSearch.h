#pragma once
#include "platform/components/CodeSearch.h"
#include "platform/components/PickList.h"
#include "platform/db/RecordSet.h"

#include <QString>

namespace qdb {
class Database;
}

// A patient as the department search hands it back: texts, "" for a missing value; dates
// "MM/dd/yyyy", times "hh:mmAM" (14:05 reads 02:05PM); CivilStatus "0" .. "5", "1" when not recorded.
struct DeptPatientRecord {
    QString HospitalNumber;
    QString IdNumber; // admission number (in-patients) or registration number (out-patients)
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString BirthDate;
    QString Age; // completed years on the server's today
    QString Sex;
    QString CivilStatus;
    QString HouseStreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString AccountNum;
    QString Company;
    QString AdmDate;
    QString AdmTime;
    QString DcrDate; // "" while the stay or visit is open
    QString DcrTime;
};

struct DeptInpatientRecord : DeptPatientRecord {
    QString RoomID;
    QString RoomClassID;
    QString AttendingDr; // "DR. " + first, middle and last names
    QString AttendingDrID; // doctor code
};

// The department search component (gobjDeptSearch): finds an in-patient or out-patient by a typed
// name or number and, when the text does not settle one patient, lets the user pick one from its own
// list. It keeps the last chosen patient of each kind until the next search of that kind.
class clsLumiket {
public:
    enum Listing {
        OutPatients = 204,
        InPatients = 205,
    };

    clsLumiket() = default;
    clsLumiket(const clsLumiket&) = delete;
    clsLumiket& operator=(const clsLumiket&) = delete;

    // Empties both records and the Cancelled state.
    void Initialize_Classes();
    // The connection to work on: the program's connection (qdb::Database::current()) is used while
    // one is open, this one otherwise.
    void setInitConnection(qdb::Database* connection) { m_connection = connection; }
    qdb::Database* InitConnection() const { return m_connection; }
    // The hospital's name, shown in the pick list.
    void setHospital(const QString& name) { m_hospital = name; }
    QString Hospital() const { return m_hospital; }
    void setRevenueID(const QString& id) { m_revenueID = id; }
    QString RevenueID() const { return m_revenueID; }

    // Looks the text up among the out-patients (listing 204: out-patient registrations) or the
    // in-patients (205: admissions). The text is an admission or registration number, a hospital
    // number, a last name or its beginning, or "LAST,FIRST" (each part a beginning); blanks around it
    // and the letter case do not count; an empty text takes the admitted in-patients (205) or today's
    // out-patients (204).
    // One patient found: True, with no list. Several: with showList the pick list is shown, and True
    // when the user chose one; without it, False. None: False, Cancelled False, no list.
    // The chosen patient is then the Outpatient() or Inpatient() record. An unknown listing throws
    // std::invalid_argument; a database failure throws qdb::DbError.
    bool PatientListing(const qcomp::KeyText& text, int listing, bool showList = true);

    // After a False PatientListing: True when the user closed the pick list without a choice.
    bool Cancelled() const { return m_cancelled; }

    const DeptPatientRecord& Outpatient() const { return m_out; }
    const DeptInpatientRecord& Inpatient() const { return m_in; }

    // The pick list's rows for a search text: column 0 is the admission or registration number.
    // At most `limit` rows, in name order.
    qdb::RecordSet ListPatients(const QString& text, int listing, int limit) const;

    // The code search's lists (towns with their zip codes, kind 0, among them), as on gobjCodeSearch.
    void setSearchMode(bool on) { m_codes.setSearchMode(on); }
    bool SearchMode() const { return m_codes.SearchMode(); }
    bool SearchListing(const qcomp::KeyText& key, int kind) { return m_codes.SearchListing(key, kind); }
    bool SearchCancelled() const { return m_codes.Cancelled(); }
    const AddressRecordData& AddressRecord() const { return m_codes.AddressRecord(); }

private:
    qdb::Database& db() const;
    bool fill(int listing, const QString& idNum);

    qdb::Database* m_connection = nullptr;
    QString m_hospital;
    QString m_revenueID;
    bool m_cancelled = false;
    DeptPatientRecord m_out;
    DeptInpatientRecord m_in;
    clsCodeSearch m_codes;
};

// The department search's pick list.
class frmDeptSearch : public qcomp::PickListWindow {
    Q_OBJECT
public:
    explicit frmDeptSearch(QWidget* parent = nullptr) : qcomp::PickListWindow(parent) {}
};
