#pragma once
#include "billing/ReceivableSaver.h"
#include "platform/db/Money.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace qui {
class EntryGrid;
}

// "Receivable Entry": charges one billed patient with department exams, doctors' fees, other
// sections' items and heart-station items; opened by the receivable search's select (through the
// hand-over openers::ReceivableEntry), which fills the header after the window's own load.
class frmReceivableEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmReceivableEntry(QWidget* parent = nullptr);

    // ---- opening members
    QString IdNumber;
    bool CashBasis = false;
    QString CashOrNum;
    qdb::Money CashPrice;
    bool NurseCommnunication = false;
    QString ChargeSlip; // stored by its Let, returned by its Get
    QString SearchRowAdmission; // column 2 of the receivable search's selected row, read by the load

    void Form_Load();
    void Initialize_TableInput(int rows = 2);
    bool Is_SeniorCitizen(const QString& hospNum);
    bool Save_Data();
    void PrintChargeSlip();

    void cmdDoctor_Click();
    void txtDoctorID_Enter();
    void grdInput_ButtonClick(int row, int col);
    void grdInput_KeyPress(int key);
    void grdInput_CellChange(int row, int col);
    void grdInput_EnterCell(int row, int col);
    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdClose_Click();
    void RefreshTotal();

    QLineEdit *txtLname = nullptr, *txtFname = nullptr, *txtMname = nullptr, *txtBdate = nullptr, *txtAge = nullptr,
              *txtHeight = nullptr, *txtWeight = nullptr, *txtSex = nullptr;
    QLineEdit *txtHospNum = nullptr, *txtIdNum = nullptr, *txtAdmDate = nullptr, *txtRoom = nullptr, *txtOrNo = nullptr,
              *txtAmount = nullptr, *txtDoctorID = nullptr, *txtDoctor = nullptr, *txtGross = nullptr;
    QLabel* lblOrNo = nullptr;
    QPushButton *cmdDoctor = nullptr, *cmdSavePrint = nullptr, *cmdSave = nullptr, *cmdClose = nullptr;
    QCheckBox* chkPortable = nullptr;
    QFrame* fmSenior = nullptr;
    qui::EntryGrid* grdInput = nullptr;

    QString mstrDoctorID;
    // The code the doctor's name box was last filled for (a search, the code "0"): the name box
    // holds that doctor's name, and no other code's.
    QString m_doctorNameCode;
    QStringList mstrNurseReqNums;
    QString mstrRefNum;
    bool mblnSaving = false;
    bool mblnDirty = false;
    bool mblnSaved = false;

    QList<receivablesave::Line> saveLines() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void trail(const QString& text);
    bool LookupExam(const QString& code);
    bool LookupOtherRevenue(const QString& code);
    bool LookupDoctorFee();
    bool pickDoctorRow();
    void fillItem(int row, const QString& code, const QString& name, double rateA, const QString& revenue);
    bool m_exitAsked = false;
};
