#pragma once
#include <QString>

// The account rules of the in-patient list ("List of Patients"), over one grid row read into a
// struct: what Process does with the row, and which rows show as under cash basis. No widget and no
// database here: the window reads its grid into ListPatientRow and acts on the decision.
namespace listpatient {

// One row of the list, by grid column.
struct ListPatientRow {
    QString hospitalNumber; // column 0
    QString admissionNumber; // column 1 (IdNum)
    QString billedDate; // column 3: not empty once the account is closed
    QString accountStatus; // column 5: "Not Okey" (blanks around it allowed) under cash basis
};

// What Process knows beside the row.
struct ProcessContext {
    bool allowChargeCashBasis = false; // gblnAllowChargeCashBasis
    bool firstRowHasAdmission = false; // the list's first data row has an admission number
};

enum class Outcome {
    OpenAdmission, // go on: open the admission, hand it on, check the clearance
    ClosedAccount, // refused: the account is closed
    CashBasis, // refused: the account is under cash basis
    Cleared, // refused: this department already cleared the patient for discharge
    ShowRequest, // the request window opens for the admission
};

struct Decision {
    Outcome outcome = Outcome::OpenAdmission;
    QString message; // "" when nothing is said
    bool exclamation = false; // the message's icon: exclamation, else none
    bool writesTrail = true; // "Click Process; " follows
    QString admissionNumber; // column 1, trimmed
};

QString closedAccountText();
QString cashBasisText();
QString clearedText();
QString processTrailText(); // "Click Process; "

// Under cash basis: column 5, trimmed, is "Not Okey" (the list paints such rows light red).
bool isCashBasis(const ListPatientRow& row);

// Process of an in-patient row, before the admission is opened, refusals in this order: a closed
// account (the message, then the trail); an account under cash basis, only when such accounts may not
// be charged and the list's first row has an admission number (the message, no trail); otherwise
// OpenAdmission with the trimmed admission number.
Decision decideProcess(const ListPatientRow& row, const ProcessContext& context);

// After the admission opened and was handed on: a patient this department already cleared for
// discharge is refused (exclamation, no trail); otherwise the request window opens (then the trail).
Decision decideClearance(const QString& admissionNumber, bool clearedForDischarge);

} // namespace listpatient
