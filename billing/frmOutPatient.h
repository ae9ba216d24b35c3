#pragma once
#include "billing/CashPosting.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace qui {
class EntryGrid;
}

// "Out-Patient Request Entry": confirms a paid assessment's lines for a patient and posts each
// department line as a charged request (the cash request posting). The listing fills it; nothing in
// it can be changed but the attending doctor's code.
class frmOutPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmOutPatient(QWidget* parent = nullptr);

    // The line grid: 9 columns (column 0 fixed), the header row and one empty line.
    void InitTable();
    void setNursingRequest(bool on) { m_nursingRequest = on; }
    bool NursingRequest() const { return m_nursingRequest; }

    // Posts the lines; true when all were posted (the reference used is then in `reference`).
    bool SaveCashRequests(QString& reference);

    // The patient part, as the listing (or the walk-in registration) fills it.
    struct PatientPart {
        QString hospNo, opdNo, lastName, firstName, middleName, room, birthDate, age, sex, civilStatus, house, barangay, town;
    };
    void setPatient(const PatientPart& p);
    // The lines waiting under a Cash Link key (an OR number or an assessment number): the key goes
    // into the O.R. Number box and each line into the grid with its exam's classification. An empty
    // key (after trimming) fills nothing. initTable: the grid is set up afresh first.
    void loadLines(const QString& key, bool initTable);

    // The grid's rows 1.. as posting lines, and the header of the save.
    QList<cashposting::Line> lines() const;
    cashposting::Header header() const;

    void Form_Load();
    void grdTable_EnterCell();
    void cmdSave_Click();
    void cmdClose_Click();

    QLineEdit *txtSname, *txtFname, *txtMname, *txtHospNo, *txtRoomNo, *txtOPDNo, *txtBirth, *txtAge;
    QLineEdit *txtHouse, *txtBarangay, *txtTown;
    QRadioButton* optSex[2] = {};
    QRadioButton* optCivil[6] = {};
    QLineEdit* txtDoctorID = nullptr;
    QPushButton* cmdDoctor = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtOrNo = nullptr;
    QCheckBox* chkPortable = nullptr;
    QLineEdit* txtTotal = nullptr;
    qui::EntryGrid* grdTable = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void done(int r) override;

private:
    void trail(const QString& text);
    bool m_nursingRequest = false;
    bool m_saving = false;
};
