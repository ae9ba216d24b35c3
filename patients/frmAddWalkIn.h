#pragma once
#include "patients/WalkInRules.h"
#include "platform/db/Money.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

namespace qui {
class DateBox;
}

// "Walk-In Patients": registers a walk-in (cash) patient under a new walk-in hospital number. The
// entry is checked before anything is written; the number, the mode read and the add procedure run
// in one transaction. Shown modally and centred; each showing starts with an empty entry.
class frmAddWalkIn : public QWidget {
    Q_OBJECT
public:
    explicit frmAddWalkIn(QWidget* parent = nullptr);

    // Read by the openers after the window has closed: True once a save has succeeded, False after
    // "&Exit w/o Saving"; nothing else changes it.
    bool NewEntry = false;
    // Written by the in-patient list's walk-in side: the official receipt and the amount paid.
    QString PatOrNum;
    qdb::Money PatAmount;

    // The patient chooser that opens the window hands its search box: a save writes the new
    // patient's last name into it. Every showing forgets it when the window closes.
    void setChooserSearchBox(QLineEdit* box) { m_chooserSearch = box; }

    // What the window reads from its controls for a save.
    walkin::WalkInRecord record() const;
    walkin::EntryCheck entryCheck() const;
    // Each field's text, in a fixed order (the unsaved-entry flag compares them).
    QStringList fieldState() const;
    // Any field differs from the state the window opened with.
    bool unsavedEntry() const { return walkin::unsaved(fieldState(), m_opening); }

    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdExit_Click();
    void cmdTown_Click();
    void txtZipCode_Return();
    void mskBdate_Return();
    void mskBdate_LostFocus(QWidget* next);
    void txtTown_LostFocus();

    static QString exitQuestionText() { return QStringLiteral("Are you sure you want to exit?"); }

    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QRadioButton* optSex[2] = {};
    qui::DateBox* mskBdate = nullptr;
    QLineEdit* txtAge = nullptr;
    QRadioButton* optCivil[6] = {};
    QLineEdit* txtHouse = nullptr;
    QLineEdit* txtBarangay = nullptr;
    QLineEdit* txtZipCode = nullptr;
    QPushButton* cmdTown = nullptr;
    QLineEdit* txtTown = nullptr;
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
    void townList(const QString& key);
    void trail(const QString& text);
    bool leaveChecksRun(QWidget* next) const;
    // Moves the focus to the field after w in the tab order (into an option frame: its chosen option).
    void focusAfter(QWidget* w);

    QList<QWidget*> m_order; // the tab order

    QStringList m_opening;
    QPointer<QLineEdit> m_chooserSearch;
    bool m_townTyped = false; // the town box was typed into since a list filled it
    bool m_closing = false; // the close after a save: no question
};
