#pragma once
#include "ward/SlipRules.h"

#include <QString>
#include <QVector>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qui {
class EntryGrid;
}

// The pharmacy and central-supply request slips: the patient is chosen (confined or out-patient,
// with the account refusals), items are keyed into the slip grid by code or name (stock, duplicate,
// pending and posted checks, dosage, quantity and amount), and Save writes each complete row to the
// stations' log book in one transaction. frmPHEntry and frmCSEntry are the twins.
//
// The grid mshflexEntry: 0 "#", 1 Code, 2 Item Description, 3 Freq., 4 Quantity, 5 Amount,
// 6 Remarks, 7 the generic flag, 8 the unit price (7 and 8 hidden). Its editor is txtEntry; a typed
// text reaches its cell only through Enter, which runs the step of the column (Code, Item
// Description, Freq., Quantity, Remarks). A step that writes nothing leaves the cell as it was.
class frmRequestSlip : public QWidget {
    Q_OBJECT
public:
    explicit frmRequestSlip(slip::Twin twin, QWidget* parent = nullptr);

    slip::Twin twin() const { return m_twin; }

    // ---- the slip grid
    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    bool CompleteRow(int row) const;
    bool QualifiedRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    bool Check_Code(const QString& code) const;
    slip::SlipRow rowAt(int row) const;

    // ---- the patient and the stock
    bool LoadConfinedPatient(const QString& text);
    bool LoadOPDPatient(const QString& text);
    bool IsOPDRegistrationActive(const QString& idNum);
    void GetStockOnHand(const QString& itemCode);

    // ---- handlers
    void txtPname_Enter();
    void optType_Click(int index);
    void mshflexEntry_EnterCell(int row, int col);
    void mshflexEntry_KeyPress(int keyAscii);
    void cmdMedOption_Click(int index); // 0 Save, 1 Cancel, 2 Delete

    // Per-column tables of the slip (columns 0 to 7) and the exempt columns.
    QVector<short> ColMaxLength;
    QVector<short> ExemptCols;
    QVector<bool> NumericCols;
    short RowCount = 1;
    QString ListLocation;

    QRadioButton* optType_1 = nullptr; // "&OPD Patients"
    QRadioButton* optType_2 = nullptr; // "&Confined Patients"
    QLineEdit* txtPname = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtIdNum = nullptr;
    QLineEdit* txtAgeSex = nullptr;
    QLineEdit* txtRoomNo = nullptr;
    QGroupBox* fmeItemList = nullptr;
    qui::EntryGrid* mshflexEntry = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdMedOption_0 = nullptr; // "&Save"
    QPushButton* cmdMedOption_1 = nullptr; // "&Cancel"
    QPushButton* cmdMedOption_2 = nullptr; // "&Delete"

    // The accepted patient's kind ("I" / "O"; "" while none is accepted) and attending doctor.
    QString acceptedPatientType() const { return m_patientType; }
    QString attendingDoctor() const { return m_doctorId; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void setUpGrid();
    void syncLocks();
    void showPrompt(int col);
    void clearPatient();
    void acceptPatient();
    void updatePatientLock();
    void renumber();
    int lastRow() const;
    // The steps of Enter; true: continue (the editor advances), false: stop with m_editorText.
    bool codeStep(int row, const QString& typed);
    bool freqStep(int row, const QString& typed);
    bool quantityStep(int row, const QString& typed);
    bool pendingOrPosted(const QString& code) const;
    void clearCode(int row);
    void emptyItem(int row, int lastCol);
    void save();
    void trail(const QString& text) const;

    slip::Twin m_twin;
    QString m_patientType;
    QString m_doctorId;
    QString m_editorText;
    int m_prevRow = -1;
    int m_prevCol = -1;
    bool m_exitWritten = false;
    bool m_closing = false;
};

class frmPHEntry : public frmRequestSlip {
    Q_OBJECT
public:
    explicit frmPHEntry(QWidget* parent = nullptr) : frmRequestSlip(slip::Twin::Pharmacy, parent) {}
};

class frmCSEntry : public frmRequestSlip {
    Q_OBJECT
public:
    explicit frmCSEntry(QWidget* parent = nullptr) : frmRequestSlip(slip::Twin::Supply, parent) {}
};
