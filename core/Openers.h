#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>

class QWidget;

// The opener registry: the one way a window of one subsystem opens a window (or a look-up) of
// another. Each subsystem registers its openers by window name from its registerOpeners(), which
// app/main.cpp calls at start-up; the caller fills a typed hand-over, opens the window by name and
// reads back what the window gives back in the same struct.
//
// A window that no subsystem registers is not part of the program yet: its entries tell the user
// "<caption> is not available yet." after their access check.
namespace openers {

// What every hand-over carries: how the window is shown.
struct HandOver {
    bool Modal = true; // false: beside the main window (an open one is brought to the front)
    bool Shown = false; // given back: the window was shown (a window may refuse what it is handed)
};

// A window that takes nothing and gives nothing back.
struct Plain : HandOver {};

// frmListPatient in front of in-patient request entry: in-patients only, no walk-in side.
struct InPatientList : HandOver {};

// clsOutpatientSearch: the out-patient look-up of charge entry (its chooser and account checks).
struct OutPatientLookup : HandOver {
    bool Chosen = false; // given back: a patient was chosen and passed the look-up's checks
    QString IdNumber; // given back: the registration number
    QString AdmDate; // given back: the registration date as stored
    QString BillingDate; // given back: the date the bill was closed ("" while open)
};

// frmRequest: the in-patient charge request window (every member of its RequestEntryForm).
struct Request : HandOver {
    QString PatIdNum; // admission number of the in-patient to charge
    bool CashBasis = false; // already paid under the receipt CashOrNum (the window refuses it)
    QString CashOrNum; // official receipt number of a cash-basis entry
    qdb::Money CashPrice; // amount paid under that receipt
    QString PatientType; // "I"
    bool NurseCommnunication = false; // fulfils a nurse's electronic request
    QString RefNurseReq; // the nurse's request reference
    QString RequestingNurse; // the nurse who sent it
    QString NursingRemarks; // the remarks of the nurse's request
    bool Taken = false; // given back: a window took this hand-over (an open one only comes to the front)
};

// frmOutRequest: the out-patient charge request window (every member of its RequestEntryForm).
struct OutRequest : HandOver {
    QString IdNumber; // registration or walk-in hospital number
    bool CashBasis = false; // the window refuses cash-basis charges
    QString CashOrNum;
    qdb::Money CashPrice;
    bool NurseCommnunication = false;
    QString RefNurseReq; // accepted, not used by the out-patient window
    QString RequestingNurse;
    QString NursingRemarks;
    bool ShowListPatient = false; // the out-patient list of charge entry stands behind it
    bool Taken = false; // given back: a window took this hand-over (an open one only comes to the front)
};

// frmCashPatient: the cash patient window, for a waiting cash link item.
struct CashPatient : HandOver {
    QString PatientName;
    QString AssessNum;
    QString ItemID;
    QString Description;
    QString Amount;
};

// frmAddWalkIn: walk-in registration (the cash patient window's Add New); gives back whether a
// walk-in was saved.
struct AddWalkIn : HandOver {
    QString PatOrNum; // official receipt number, stored by the window
    qdb::Money PatAmount; // amount paid under it
    bool NewEntry = false; // given back: a walk-in was registered
};

// frmDischargeNotice: the list of discharge notices; gives back the chosen admission.
struct DischargeNotice : HandOver {
    bool Valid = false; // given back: a notice was chosen
    QString IDNum; // given back: its admission number
};

// frmClearPatient: the clearance of one admission.
struct ClearPatient : HandOver {
    QString IDNum;
    // Who clears: for client JAT the user whose access code frmPassCode accepted (gstrValidatorName
    // names that user); for every other client the login component's current EmployeeCode. Written
    // by the opener before every showing.
    QString UserID;
};

// frmDisplayOutPatient: the out-patient picker. The opener checks first that its text matches a
// registered out-patient; the picker lists the matches as the user types and, when one is chosen,
// gives back the registration in full. The opener writes its own controls from what comes back.
struct OutPatientPicker : HandOver {
    int Mode = 1; // 1 registered out-patients; 3 walk-in (cash) patients
    bool Proc = false; // the opener is the patient ledger
    bool Neb = false; // the opener is the nebulization record
    QString SearchText; // the opener's typed text, put into the picker's search box
    // The opener's layout of the list (captions, four columns, the header row's height), as
    // modMain.SetupDisplayerWindow sets it with the values of the ledger and nebulization windows;
    // false: the picker's own layout (the reprint window).
    bool RegisteredOpdLayout = false;

    // Given back (gblnDisplaySelected also tells whether a row was chosen):
    bool Selected = false; // a row was chosen and its registration found in full
    QString IDNum; // the picker's IDNum: the number of the row chosen in this or an earlier showing
    QString HospNum;
    QString fullname;
    QString AccountNum; // "" when null
    QString Company; // "" when null
    bool CompanyIsNull = true;
    QString DcrDate; // "mm/dd/yyyy hh:mm:ss AMPM", "" when not discharged
    QString AdmDate; // "mm/dd/yyyy hh:mm:ss AMPM"
};

// frmCancel: the cancellation of one charged request, opened from the result worklist.
struct CancelRequest : HandOver {
    QString PatHospNum;
    QString PatIdNum;
    QString PatRequestNum;
};

// ComputeCDF and frmCdfViewing: where the patient stands against the patient's CDF. ComputeCDF works
// out the five figures and whether the request window shows its CDF button; frmCdfViewing shows the
// figures it is handed.
struct CdfSummary : HandOver {
    QString IdNum; // admission or registration number
    QString HospNum;
    bool Show = false; // given back by ComputeCDF: a CDF row exists and its balance is not 0
    qdb::Money HospBill; // given back by ComputeCDF, handed to frmCdfViewing
    qdb::Money TotalCDF;
    qdb::Money PaidCDF;
    qdb::Money CDFBalance;
    qdb::Money NetHospBill;
};

// frmReceivableEntry: the receivable entry of one billed patient, opened by the receivable search's
// select. `AdmissionNumber` is what the window's load reads from the search list's selected row
// (column 2); the header is what the select writes over the load's own after it (each trimmed; the
// doctor boxes are emptied). The opening members keep their defaults unless an opener sets them.
struct ReceivableEntry : HandOver {
    QString AdmissionNumber; // column 2 ("Adm. #") of the search list's selected row
    QString HospNum; // column 1
    QString IdNum; // column 2
    QString LastName; // column 3
    QString FirstName; // column 4
    QString MiddleName; // column 5
    QString Room; // column 6
    QString BirthDate; // column 12
    QString Age; // column 13 when not 0, else Laboratory..Lab_GetAge of the birth date ("0" without a row)
    QString Sex; // "M" when column 11 is "M", else "F"
    bool CashBasis = false;
    QString CashOrNum;
    qdb::Money CashPrice;
    bool NurseCommnunication = false;
};

// A result window (frmResult, frmResultVer3, ...): the request whose result it keys or shows.
struct ResultEntry : HandOver {
    QString PatHospNum;
    QString PatIdNum;
    QString PatRequestNum;
    bool ShowRecord = false; // false: a new result for a request in "X"; true: the saved result
};

// frmPrecautions: the precautions of one patient, from the request windows.
struct Precautions : HandOver {
    QString IDNum; // admission number, or a registration number ending in "B"
};

// "<caption> is not available yet."
void notAvailable(const QString& caption);
QString notAvailableText(const QString& caption);

namespace detail {
using Erased = std::function<void(HandOver&)>;
void add(const QString& window, std::type_index type, const char* typeName, Erased open);
// The opener of window for a hand-over of the given type; null when none is registered. Throws
// std::logic_error when the window takes another kind of hand-over.
const Erased* find(const QString& window, std::type_index type, const char* typeName);
} // namespace detail

// Registers (or replaces) the opener of window.
template<class H>
void add(const QString& window, std::function<void(H&)> open)
{
    detail::add(window, std::type_index(typeid(H)), typeid(H).name(),
                [open = std::move(open)](HandOver& h) { open(static_cast<H&>(h)); });
}

// Opens window with the hand-over h; false (and nothing happens) when the window is not registered.
template<class H>
bool open(const QString& window, H& h)
{
    const detail::Erased* fn = detail::find(window, std::type_index(typeid(H)), typeid(H).name());
    if (!fn)
        return false;
    (*fn)(h);
    return true;
}

// Opens window, or tells the user "<caption> is not available yet." when it is not registered.
template<class H>
bool openOrTell(const QString& window, const QString& caption, H& h)
{
    if (open(window, h))
        return true;
    notAvailable(caption);
    return false;
}
template<class H = Plain>
bool openOrTell(const QString& window, const QString& caption)
{
    H h;
    return openOrTell(window, caption, h);
}

bool isRegistered(const QString& window);
QStringList registered();
// Forgets every opener (tests).
void clear();

// Shows w as the hand-over asks: modally, or beside the main window; a window already open is
// brought to the front instead of being shown a second time.
void show(QWidget* w, HandOver& h);

} // namespace openers
