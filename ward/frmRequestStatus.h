#pragma once
#include "ward/SlipRules.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qui {
class ListGrid;
}

// The status lists of the department's pharmacy and central-supply requests: search, revoke while
// pending, and a print by patient behind a button that is never shown. frmPHStatus and
// frmCSRStatus are the twins; both write the pharmacy trail texts.
class frmRequestStatus : public QWidget {
    Q_OBJECT
public:
    explicit frmRequestStatus(slip::Twin twin, QWidget* parent = nullptr);

    // Fills the list from the listing procedure with the text; Revoke goes off for good after a
    // load without rows.
    void LoadRequests(const QString& text);

    void txtSearch_Enter();
    void btnCancel_Click(); // Revoke
    void btnClose_Click();
    void btnPrint_Click(); // Print by Patient

    // The picture of a status ("paid", "pending", "revoke").
    static QPixmap statusPicture(const QString& key);

    QLabel* lblHeader = nullptr;
    QComboBox* cmbSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    qui::ListGrid* lvwListAssessment = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();

    slip::Twin m_twin;
    bool m_placed = false;
    bool m_exitWritten = false;
};

class frmPHStatus : public frmRequestStatus {
    Q_OBJECT
public:
    explicit frmPHStatus(QWidget* parent = nullptr) : frmRequestStatus(slip::Twin::Pharmacy, parent) {}
};

class frmCSRStatus : public frmRequestStatus {
    Q_OBJECT
public:
    explicit frmCSRStatus(QWidget* parent = nullptr) : frmRequestStatus(slip::Twin::Supply, parent) {}
};
