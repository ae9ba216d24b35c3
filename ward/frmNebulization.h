#pragma once
#include "platform/db/RecordSet.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimeEdit;
class QToolButton;
class QWidget;

namespace qui {
class DateBox;
class ListGrid;
} // namespace qui

// "Nebulization": the nebulization treatments of one stay (an admission or an out-patient visit) with
// the respiratory therapists of its three shifts. Rows are added and edited in the entry panel and
// printed as one report. Modal, from the main window's menu.
class frmNebulization : public QDialog {
    Q_OBJECT
public:
    explicit frmNebulization(QWidget* parent = nullptr);

    QString IdNum; // the patient shown ("" until a look-up found one)
    int Counter = 0; // the row being edited; 0 while adding (numbered by the save)
    bool Loading = false;
    QString Company, AccountNum; // kept for the caller; nothing reads them

    void Form_Load();
    void EnablePatientEntry();
    void Grid_Initialize();
    // The out-patient picker for the typed text: False when nothing matches (no picker shown).
    bool Search_RegisteredOPD();

    void txtRequestEntry_Enter(); // the patient look-up
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdPrint_Click();
    void Image3_Click();

    QComboBox* cboPatientType = nullptr;
    QLineEdit* txtRequestEntry = nullptr;
    QLabel *txtHospNum = nullptr, *txtLName = nullptr, *txtFName = nullptr, *txtMName = nullptr;
    QLineEdit *txtPulmoTherapist1 = nullptr, *txtPulmoTherapist2 = nullptr, *txtPulmoTherapist3 = nullptr;
    qui::ListGrid* grdNeb = nullptr;
    QWidget* pctEntry = nullptr;
    QDateTimeEdit* dtpOrderDate = nullptr;
    qui::DateBox* dtpDateGiven = nullptr;
    QTimeEdit* dtpTimeGiven = nullptr;
    QTextEdit *txtMedicine = nullptr, *txtRemarks = nullptr;
    QToolButton* Image3 = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdSave = nullptr, *cmdAdd = nullptr, *cmdEdit = nullptr, *cmdExit = nullptr;

private:
    bool needPatient();
    void showPatient(const QString& idNum, const QString& hospNum);
    void clearPatient();

    bool m_picked = false; // the last picker closed with a choice
    qdb::RecordSet m_rows; // the listed rows as stored (the list shows them formatted)
};
