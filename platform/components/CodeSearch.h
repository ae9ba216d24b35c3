#pragma once
#include "platform/components/PickList.h"

#include <QString>

namespace qdb {
class Database;
}

// The records the code search hands back, one per list kind. Texts are "" and numbers 0 until a
// search of that kind succeeds.
struct AddressRecordData { // kind 0: towns
    QString ResultCode; // zip code
    QString Town;
    QString Province;
};

struct DoctorRecordData { // kind 1: doctors
    QString ResultCode; // doctor code
    QString LastName;
    QString FirstName;
    QString MiddleName;
};

struct CivilStatusRecordData { // kind 13: civil statuses
    QString ResultCode; // "0" .. "5"
    QString CivilStatus;
};

struct DosageRecordData { // kind 16: dosages
    QString ResultCode; // dosage code
    double Frequency = 0; // doses a day
};

// The rates of the room classes A to I.
struct ClassRates {
    double RateA = 0, RateB = 0, RateC = 0, RateD = 0, RateE = 0, RateF = 0, RateG = 0, RateH = 0, RateI = 0;
    // The rate of a class letter "A" to "I" (either case, blanks ignored); 0 for any other text.
    double rate(const QString& roomClass) const;
};

struct OtherRevenueRecordData : ClassRates { // kind 21: equipment, oxygen and other sections' items
    QString ResultCode; // item code
    QString OtherRevenue; // item name
    double Outpatient = 0; // out-patient rate
    QString Fixrate; // "N": the price may be changed
};

struct QELExamRecordData : ClassRates { // kind 25: the department's exams
    QString ResultCode; // exam code
    QString QelExam; // exam name
    QString Fixrate; // "N": the price may be changed
    double Outpatient = 0; // out-patient rate
    QString Formtype; // result layout: "A" blood gas, "B" peak flow
};

// The code search component (gobjCodeSearch): looks up a code or a name in one of the hospital's
// master lists and, when the key does not settle one entry, shows its own pick list.
//
// The component keeps its settings (search mode, section, company name) and the record of each kind
// from one call to the next until they are set or found again. It works on the program's connection.
class clsCodeSearch {
public:
    enum Kind {
        Towns = 0,
        Doctors = 1,
        CivilStatuses = 13,
        Dosages = 16,
        OtherRevenues = 21, // items of the section OtherSectionID ("EQ", "OX", ...)
        QelExams = 25, // the department's exams: see ExamSectionID()
    };

    clsCodeSearch() = default;

    // Set-up at start-up. MTS_Server names a middle-tier server; the embedded database has none, so
    // it is only kept.
    void setMTS_Server(const QString& server) { m_mtsServer = server; }
    QString MTS_Server() const { return m_mtsServer; }
    // Empties every record and the Cancelled state.
    void Initialize_Classes();
    void setCompanyName(const QString& name) { m_companyName = name; }
    QString CompanyName() const { return m_companyName; }
    // True: a key is a code or the start of a name, and a key that settles one entry answers without
    // the list. False: the pick list is always shown for the key, for the user to confirm.
    void setSearchMode(bool on) { m_searchMode = on; }
    bool SearchMode() const { return m_searchMode; }
    // The connection to work on; the program's one connection (Database::current()) is used while it
    // is open, this one otherwise.
    void setConnection(qdb::Database* connection) { m_connection = connection; }
    qdb::Database* Connection() const { return m_connection; }
    // The section a caller sets before a kind 21 or kind 25 search: only its items are listed ("" lists
    // every section). Kind 21 (items of other sections: "EQ", "OX") always uses it. Kind 25 (this
    // department's exams) takes it only when it was set after the last sectioned search; a section
    // that a kind 21 search used is never carried over to the exams: kind 25 then keeps the section
    // its own last set-up gave (ExamSectionID(), "" for every exam until one was given).
    void setOtherSectionID(const QString& section)
    {
        m_otherSectionID = section;
        m_sectionFresh = true;
    }
    QString OtherSectionID() const { return m_otherSectionID; }
    // The section kind 25 lists.
    QString ExamSectionID() const { return m_examSectionID; }

    // Looks the key up in the list of the kind. In search mode, a key equal to an entry's code
    // (ignoring case and surrounding blanks) settles that entry, inactive ones too, so that stored
    // codes can always be named; otherwise the active entries whose code or name begins with the key
    // are the candidates: one settles, several show the pick list, none answers False with Cancelled
    // False. An empty key shows the whole list. True: the record of the kind holds the entry.
    // False after the pick list was closed without a choice sets Cancelled True.
    // An unknown kind throws std::invalid_argument; a database failure throws qdb::DbError.
    bool SearchListing(const qcomp::KeyText& key, int kind);

    // After a False SearchListing: True when the user closed the pick list without a choice, False
    // when nothing matched the key.
    bool Cancelled() const { return m_cancelled; }

    const AddressRecordData& AddressRecord() const { return m_address; }
    const DoctorRecordData& DoctorRecord() const { return m_doctor; }
    const CivilStatusRecordData& CivilStatusRecord() const { return m_civil; }
    const DosageRecordData& DosageRecord() const { return m_dosage; }
    // After a kind 21 search, QELExamRecord().Fixrate also holds the item's Fixrate (the request
    // windows read the fixed-rate flag of equipment and oxygen lines there); the exam fields stay.
    const OtherRevenueRecordData& OtherRevenueRecord() const { return m_other; }
    const QELExamRecordData& QELExamRecord() const { return m_exam; }

private:
    qdb::Database& db() const;
    bool fill(int kind, const QString& rowKey);
    void clearRecord(int kind);

    QString m_mtsServer;
    QString m_companyName;
    QString m_otherSectionID;
    bool m_sectionFresh = false; // OtherSectionID was set after the last sectioned search
    QString m_examSectionID; // the department's section, as kind 25 last took it
    bool m_searchMode = true;
    qdb::Database* m_connection = nullptr;
    bool m_cancelled = false;

    AddressRecordData m_address;
    DoctorRecordData m_doctor;
    CivilStatusRecordData m_civil;
    DosageRecordData m_dosage;
    OtherRevenueRecordData m_other;
    QELExamRecordData m_exam;
};

// The code search's pick list.
class frmCodeSearch : public qcomp::PickListWindow {
    Q_OBJECT
public:
    explicit frmCodeSearch(QWidget* parent = nullptr) : qcomp::PickListWindow(parent) {}
};
