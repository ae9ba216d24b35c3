#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace qui {
class EntryGrid;
}

// "Send Request to Pharmacy": the older sender of medicine requests for one patient. The opener
// sets PatIdNum and PatientType, then Form_Load; items are picked by code or from the drug list,
// with dosage, quantity and remark, and Save sends each as a communication file row and a log book
// row under its own pharmacy reference. Only frmListPharmacy opens it.
class frmSendPharmacy : public QWidget {
    Q_OBJECT
public:
    explicit frmSendPharmacy(QWidget* parent = nullptr);

    QString PatIdNum; // admission (or registration) number, set by the opener
    QString PatientType; // "I", "O" or "W", set by the opener

    void Form_Load();
    void Initialize_TableInput();
    void LookUpDrug(const QString& text);
    void SaveRequests(); // true when saved

    void cmdDoctor_Click();
    void txtDoctor_Edited();
    void cmdSave_Click();
    void cmdClose_Click();
    void grdInput_ButtonClick(int row, int col);
    void grdInput_KeyPress(int keyAscii);
    void grdInput_EnterCell(int row, int col);
    void grdInput_CellChange(int row, int col);

    QString mstrDoctorID;
    int mintGenericFlag = 0;
    bool mblnLookupFailed = false;
    bool mblnDirty = false;
    bool saved() const { return m_saved; }

    QLineEdit *txtLname = nullptr, *txtFname = nullptr, *txtMname = nullptr, *txtBdate = nullptr, *txtAge = nullptr,
              *txtWeight = nullptr, *txtHeight = nullptr, *txtSex = nullptr;
    QLineEdit *txtHospNum = nullptr, *txtIdNum = nullptr, *txtAdmDate = nullptr, *txtRoom = nullptr, *txtOrNo = nullptr,
              *txtAmount = nullptr, *txtDoctor = nullptr;
    QPushButton* cmdDoctor = nullptr;
    qui::EntryGrid* grdInput = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void dosageLookup(int row);
    bool m_saved = false;
    bool m_exitWritten = false;
};
