#pragma once
#include "results/ResultCancel.h"

#include <QWidget>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;

// "Cancel Result": a resulted request looked up by its transaction number is taken back with a
// reason (audit row, result deleted, request back in the worklist).
class frmCancelResult : public QWidget {
    Q_OBJECT
public:
    explicit frmCancelResult(QWidget* parent = nullptr);

    void Form_Load();
    void cmdRetrieve_Click();
    void btnSave_Click();
    void txtTransNum_Change();

    // The retrieved row's values not shown.
    QString strIDNum, strRevenueID, strItemCode, strItemName;

    QLineEdit* txtTransNum = nullptr;
    QPushButton* cmdRetrieve = nullptr;
    QGroupBox* fraDetail = nullptr;
    QLineEdit *txtHospnum = nullptr, *txtRefNum = nullptr, *txtPatientName = nullptr, *txtExamName = nullptr;
    QLineEdit* txtReason = nullptr;
    QPushButton* btnSave = nullptr;

private:
    void clearRetrieved(bool keepReason = false);
    void lockReason();
    std::optional<results::CancelRow> m_retrieved; // what the shown boxes belong to
};
