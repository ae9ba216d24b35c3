#pragma once
#include "platform/db/RecordSet.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <stdexcept>
#include <utility>

// Every program-wide variable of the program, with the lifetime of the program.
//
// Objects are held in handles: `gobjCodeSearch->SearchListing(...)`. A handle deletes its object when
// it is reset or at ReleaseAll(); a handle may name a class that is only declared here (the caller
// that creates or uses the object includes its header). Using an empty handle throws
// std::logic_error naming it, which the action guard reports. "First use" handles make their object
// when first used.

namespace qdb {
class Database;
}
namespace qrep {
class Report;
}
class clsCurrentUser;
class clsCashPatientSearch;
class clsCodeSearch;
class clsDrug;
class clsDrugList;
class clsRevenueCode;
class clsLoadExam;
class KeyPress;
class clsPatient;
class clsAdmission;
class clsPatientMaster;
class clsPatientSearch;
class clsLumiket;

namespace modGlobals {

// An owned object of a class that may be incomplete here.
template<class T>
class Handle {
public:
    explicit Handle(const char* name) : m_name(name) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    T* get() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const
    {
        if (!m_ptr)
            throw std::logic_error(std::string(m_name) + " has not been created");
        return *m_ptr;
    }
    // Takes ownership of p (deleting the object held before).
    template<class U>
    void reset(U* p)
    {
        reset();
        m_ptr = p;
        if (p)
            m_delete = [](T* q) { delete static_cast<U*>(q); };
    }
    void reset()
    {
        T* old = m_ptr;
        m_ptr = nullptr;
        if (old)
            m_delete(old);
    }
    // Gives up ownership: returns the object (its deleter with it) and leaves the handle empty.
    // The caller now owns the object; one whose class is incomplete here is deleted through the
    // returned deleter.
    std::pair<T*, void (*)(T*)> releaseWithDeleter()
    {
        std::pair<T*, void (*)(T*)> out{m_ptr, m_delete};
        m_ptr = nullptr;
        m_delete = nullptr;
        return out;
    }
    // Gives up ownership of a complete class's object: the caller deletes it.
    T* release() { return releaseWithDeleter().first; }
    // Hands the object to shared owners (a modeless window keeping it while it shows it); the handle
    // is left empty. An empty handle gives an empty pointer.
    std::shared_ptr<T> releaseShared()
    {
        auto [p, del] = releaseWithDeleter();
        if (!p)
            return nullptr;
        return std::shared_ptr<T>(p, del);
    }
    const char* name() const { return m_name; }

private:
    const char* m_name;
    T* m_ptr = nullptr;
    void (*m_delete)(T*) = nullptr;
};

// A handle whose object comes into being at its first use, as an empty object of its class.
template<class T>
class FirstUse : public Handle<T> {
public:
    using Handle<T>::Handle;
    T* operator->() { return &**this; }
    T& operator*()
    {
        if (!this->get())
            this->reset(new T());
        return *this->get();
    }
};

// The file-system operations the report exports use.
class FileSystemObject {
public:
    bool FileExists(const QString& path) const;
    QString BuildPath(const QString& folder, const QString& name) const;
    QString GetBaseName(const QString& path) const; // file name without folder and extension
};

// ---- Hospital settings (read once at start-up) -------------------------------------------------
// PATIENT_DATA..tbHospitalInfo
extern QString gstrCompany;
extern QString gstrAddress;
extern QString gstrTitle;
extern QString gstrTinNo;
extern QString gstrMtsServerName;
extern QString gstrClientName; // the client code, compared exactly ("VUL" only is VUL)
extern bool gblnAllowWalkInEntry;
extern QString gstrServerDate; // the server's date and time at start-up, "M/d/yyyy h:mm:ss AM"
extern bool gblnByGeneric; // read by the main window's load
// CLINICAL_AREA..tbHospitalInfo
extern bool gblnIsMarkup;
extern bool gblnIsWexmora;
extern bool gblnAllowValidate;
extern bool gblnAllowVedid;
extern bool gblnAllowMarkup;
extern double gdblHolidayRate;
extern bool gblnHolidayRate;
extern bool gblnInternationalRate;
extern bool gblnAllowChargeCashBasis;
extern bool gblnAllowERRate;
extern bool gblnAllowICURate;
extern bool gblnAllowHMORate;
extern bool gblnAllowZeroOnHand;
extern bool gblnAllowAssessmentRateG;
extern bool gblnHMOSocializedPricing;
extern bool gblnHMOPriceToAllPatients;
extern bool gblnCommunicationButton;
extern bool gblnAllowPostToCash;

// ---- Holiday of the day the program started -----------------------------------------------------
extern bool gblnHolidayToday;
extern QString gstrHolidayName;
extern QString gstrHolidayGreeting;

// ---- Login, connection and session --------------------------------------------------------------
extern Handle<clsCurrentUser> gobjCurrentUser; // replaced on unlock
// The program's one database connection, opened by start-up before the login and kept for the
// whole run (an unlock keeps it). gcnLog (the session row and the activity trail) and gcnMain (the
// program's own statements) are the names the windows use: both reach it, `gcnMain->call(...)`.
// Using either while no connection is open throws qdb::DbError.
class Connection {
public:
    qdb::Database* operator->() const;
    qdb::Database& operator*() const;
    explicit operator bool() const; // a connection is open
};
extern const Connection gcnLog;
extern const Connection gcnMain;
extern QString gstrEmployeeCode; // the user of the session row, the trail and saved rows
extern QString gstrLoginTime;
extern QString gstrLoginRemarks;
extern qlonglong glngLogSequence; // this run's session row (0 when none is open)

// ---- Department ---------------------------------------------------------------------------------
extern QString gstrRevenueID;
extern QString gstrDeptRevenueID;
extern QString gstrLocationCode;
extern bool gblnDeptFlag;

// ---- The maker's components ---------------------------------------------------------------------
extern Handle<KeyPress> gobjKeyPress;
extern Handle<clsPatient> gobjPatient;
extern clsAdmission* gobjAdmission; // belongs to gobjPatient
extern clsPatientMaster* gobjPatientMaster; // belongs to gobjPatient
extern Handle<clsPatientSearch> gobjPatientSearch;
extern Handle<clsCodeSearch> gobjCodeSearch;
extern Handle<clsLumiket> gobjDeptSearch;
extern Handle<clsDrug> gobjDrug;
extern Handle<clsDrugList> gobjDrugList; // made by the main window's load, released at its unload
extern Handle<clsCodeSearch> gobjDosageSearch; // named by a dosage look-up; nothing creates it
extern Handle<FileSystemObject> gobjFSO;

// ---- Shared objects made on first use -----------------------------------------------------------
extern FirstUse<clsCashPatientSearch> gobjCashPatientSearch; // Update_LogFile for every window
extern FirstUse<clsRevenueCode> gobjRevenueCode;
extern FirstUse<clsLoadExam> gobjLoadExam;
extern Handle<qrep::Report> gobjReport; // the report modMain.OpenReport opened

// ---- Values windows hand to each other ----------------------------------------------------------
extern QString gstrDateFrom; // "CANCEL" when the period dialog was cancelled
extern QString gstrDateTo;
extern QString gstrPatientClass;
extern QString gstrReportItemCode;
extern QString gstrPerExam;
extern QString gstrReportHeading;
extern bool gblnCancellationMode;
extern QString gstrValidatorID;
extern QString gstrValidatorName;
extern QString gstrCSRevenueID;
extern QString gstrPHRevenueID;
extern QDateTime gdtmServerDate;
extern bool gblnDisplaySelected;
extern bool gblnDisplayWriteEnabled;
extern QString gstrRoomClassID; // "A" by default
extern QString gstrCashSearchName;
extern QString gstrCashSearchText;
extern qdb::RecordSet grsCashWalkIn;
extern qdb::RecordSet grsUserLogs;
extern bool gblnCheckCDF;
extern double gdblStockOnHand;

// For department "8" sets the location "R", the revenue codes "PA" and the department flag; any
// other code (also "08") changes nothing.
void SetDepartment(QString& code);

// The program's one connection (what gcnMain and gcnLog reach). Throws qdb::DbError when none is open.
qdb::Database& connection();

// ---- Patient and room look-ups of request pricing ------------------------------------------------
// True when the admission's type prices exams at rate F (type 9).
bool IsSpecialAdmission(const QString& admission);
// The price class letter of an in-patient item: "A" when the patient is not found or is an
// out-patient of an ordinary admission type, "F" for a special type (1 or 9), else the room's class.
QString GetPatientPriceClass(const QString& admission, const QString& patientType, const QString& room);
// The room's class, "" when the room is not found.
QString GetRoomClass(const QString& room);
// True when the out-patient's plan is "C" or "I".
bool IsOutPatientPlanCI(const QString& admission);
// True when the account company of the admission or registration is an HMO.
bool IsHMOPatient(const QString& admission);
// Reads AllowHMOSocializedPricing again into gblnHMOSocializedPricing (kept when the settings have
// no row).
void ReloadHMOSocializedPricing();

// Deletes every object the globals hold (the components before the window system goes) and puts
// every variable back to its value at program start.
void ReleaseAll();

} // namespace modGlobals
