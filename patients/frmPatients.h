#pragma once
#include "patients/WalkInRules.h"
#include "platform/db/Money.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Walk-In Patients", the older registration window: registers a walk-in with the town and civil
// status chosen from the code lists, then hands the new patient to the out-patient request window in
// cash-basis mode. Nothing in the program opens it.
class frmPatients : public QWidget {
    Q_OBJECT
public:
    explicit frmPatients(QWidget* parent = nullptr);

    // Handed on to the out-patient request window at the save.
    QString PatOrNum;
    qdb::Money PatAmount;

    // The codes of the last successful look-ups (sent by the save; Ignore forgets them).
    QString zipCode() const { return m_zipCode; }
    QString civilStatusCode() const { return m_civilCode; }

    walkin::WalkInRecord record() const;
    walkin::EntryCheck entryCheck() const;
    QStringList fieldState() const;
    bool unsavedEntry() const { return walkin::unsaved(fieldState(), m_opening); }
    // The birth date as sent: the box's text, "" while it reads "__/__/____".
    QString birthDateText() const;

    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdExit_Click();
    void cmdTown_Click();
    void cmdCivilStatus_Click();
    void mskBdate_LostFocus();

    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* mskBdate = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtHouse = nullptr;
    QLineEdit* txtBarangay = nullptr;
    QLineEdit* txtTown = nullptr;
    QPushButton* cmdTown = nullptr;
    QLineEdit* txtCivilStatus = nullptr;
    QPushButton* cmdCivilStatus = nullptr;
    QComboBox* cboSex = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void resetEntry();
    void refreshSave();
    void townList();
    void civilStatusList();
    void trail(const QString& text);

    QString m_zipCode;
    QString m_civilCode;
    QStringList m_opening;
    bool m_closing = false;
};
