#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace qui {
class ListGrid;
}

// "List of Patients ": the worklist of charged requests, for result entry (Process opens the
// request's result windows) or for request cancellation (Process opens the cancellation window),
// as gblnCancellationMode says.
class frmResultEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmResultEntry(QWidget* parent = nullptr);

    QComboBox* cboSearchBy = nullptr;
    QLineEdit* txtTextSearch = nullptr;
    QToolButton* tlbbtnSearch = nullptr;
    qui::ListGrid* mfgrdPatient = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void FillSearchBy();
    void tlbbtnSearch_Click();
    void cboSearchBy_Click();
    void cmdRefresh_Click();
    void cmdProcess_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void trail(const QString& text);
};
