#pragma once
#include "patients/ListPatientRules.h"
#include "patients/ProcCall.h"
#include "platform/db/Money.h"

#include <QString>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qui {
class ListGrid;
}

// "List of Patients": the list in front of in-patient charge request entry. The user finds an
// admitted patient by last name, "last, first", admission number or hospital number; Process
// refuses closed accounts, accounts placed under cash basis and patients this department already
// cleared for discharge, and opens the request window for the admission. The window also has a
// walk-in side (patient kind "Walk-In", the cash buttons), which its opener leaves hidden.
//
// The window is unloaded when it closes: the next use makes a fresh one, which runs its load again.
class frmListPatient : public QWidget {
    Q_OBJECT
public:
    explicit frmListPatient(QWidget* parent = nullptr);

    // Write-only members of the walk-in side
    QString CashOrNum; // OR number handed on by Add Cash Patient, walk-in Process, In-Patient Cash
    qdb::Money CashPrice; // amount paid, handed on with CashOrNum
    bool CashLink = false;
    bool CashInPatient = false;
    QString PatHospNum;
    QString PatIdNum;
    QString PatCashPatientName;
    QString PatLastName;

    // The search statement for a patient kind ("In-Patient", "Walk-In"), a search-by text ("Last
    // Name", "Admission No.", "Hospital No.") and the search text (sent as typed). None when the kind
    // or the search-by text names no statement.
    static std::optional<ProcCall> searchCall(const QString& patientKind, const QString& searchBy, const QString& text);

    // True when this department has already cleared the admission for discharge (the earliest
    // discharge notice of the admission carries a clearance date).
    bool IsClearedForDischarge(const QString& admissionNumber);

    void Search();
    void txtTextSearch_Return(); // the search, then the current cell painted light violet
    void cmdProcess_Click();
    void cmdClose_Click();
    void cmdAddCashPatient_Click();
    void cmdCashLink_Click();
    void cmdInPatientCash_Click();

    // The statement the last search ran (none before the first).
    const std::optional<ProcCall>& lastSearch() const { return m_lastSearch; }

    static QString closedAccountText();
    static QString cashBasisText();
    static QString clearedText();

    QLabel* lblCashPatient[2] = {nullptr, nullptr}; // "Cash Patient's Name", "OR Number"
    QComboBox* cboPatientType = nullptr; // "In-Patient", "Walk-In"
    QComboBox* cboSearchBy = nullptr; // "Last Name", "Admission No.", "Hospital No."
    QLineEdit* txtTextSearch = nullptr;
    QToolButton* tlbbtnSearch = nullptr;
    qui::ListGrid* mfgrdPatient = nullptr;
    QPushButton* cmdCashLink = nullptr;
    QPushButton* cmdInPatientCash = nullptr;
    QPushButton* cmdAddCashPatient = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void focusSearchText(); // click on the search-by list, leaving the patient kind
    listpatient::ListPatientRow rowAt(int row) const;
    listpatient::ListPatientRow currentRow() const;
    void tell(const listpatient::Decision& d); // the decision's message, then its trail text
    void processInPatient();
    void processWalkIn();
    void trail(const QString& text);

    std::optional<ProcCall> m_lastSearch;
    bool m_unloaded = false;
};
