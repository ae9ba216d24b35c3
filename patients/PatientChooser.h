#pragma once
#include "patients/ProcCall.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qui {
class ListGrid;
}

// What the two patient choosers share (frmRegisteredOPD, frmPatientList): a search strip, the list
// of patients (every match, in the procedure's order) and Select and Close, which alone end the window. The opener sets PatientRecord and
// shows the window modally; afterwards it reads Valid and, when that is True, ResultCode: the number
// in column 1 of the chosen row (registration, admission or hospital number). The members keep their
// values after the window has closed, until the next opener writes them or the next showing resets
// ResultCode and Valid.
class PatientChooser : public QDialog {
    Q_OBJECT
public:
    // Written by the opener
    QString PatientRecord; // the first search text, put into the search box when the window opens
    // Read by the opener
    QString ResultCode; // the chosen number; empty until a row is chosen
    bool Valid = false; // True when the window was closed with Select

    // Lists the patients for the flag, the search type and the search text.
    void LoadList();
    // Six columns, the widths of the list; Select disabled.
    void FormatGrid();
    void cmdSelect_Click();
    void cmdClose_Click();
    // Esc, or the window closed otherwise: as Close.
    void reject() override;

    // The procedure call the last LoadList ran.
    const ProcCall& lastCall() const { return m_lastCall; }

    QLabel* lblLabel0 = nullptr; // banner
    QComboBox* cmbSearch = nullptr; // "Last Name", "Admission #"
    QLineEdit* txtSearch = nullptr;
    QGroupBox* fraList = nullptr; // "Patient List"
    qui::ListGrid* grdTable = nullptr;
    QCheckBox* chkCurrent = nullptr; // "Current Registration Only": ticked at every showing
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    explicit PatientChooser(QWidget* parent = nullptr);

    // The current-registration flag as this window sends it.
    virtual QString currentFlag() const = 0;
    // The statement for the flag, the search type ("0" last name, "1" number) and the text.
    virtual ProcCall statement(const QString& strCurrent, const QString& strType, const QString& strCriteria) = 0;
    // What a showing sets up before the first list (captions, buttons); the box is ticked by then.
    virtual void prepareShowing() {}
    // The header row this window writes itself (empty: the result's column names).
    virtual QStringList ownHeaders() const { return {}; }

    void showEvent(QShowEvent* e) override;

    QHBoxLayout* buttonRow = nullptr; // Select and Close, right-aligned

private:
    void Form_Load();
    void grdTable_Activated();

    ProcCall m_lastCall;
};
