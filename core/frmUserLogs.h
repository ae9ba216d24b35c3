#pragma once
#include <QDialog>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace qui {
class DateBox;
class ListGrid;
} // namespace qui

// "User Logs Viewer": the sessions by user, one session's details, and three printouts of them.
class frmUserLogs : public QDialog {
    Q_OBJECT
public:
    explicit frmUserLogs(QWidget* parent = nullptr);

    qui::DateBox* txtStartDate = nullptr;
    qui::DateBox* txtEndDate = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdDate = nullptr;
    QPushButton* cmdNo = nullptr;
    QPushButton* cmdSearch = nullptr;
    qui::ListGrid* gridLog = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtLogin = nullptr;
    QLineEdit* txtLogout = nullptr;
    QTextEdit* txtActivities = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QGroupBox* frPrint = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optUser = nullptr;
    QRadioButton* optSelect = nullptr;
    QPushButton* cmdPrint1 = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void Form_Activate();
    void Search_Log();
    void Clear_Fields();
    void ShowSelectedLog();
    void gridLog_Click();
    void cmdNo_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdPrint1_Click();
    void cmdClose_Click();

    // The incremental find of the search box, for a key typed into a box holding `text` over the
    // rows' user IDs: whether the key is swallowed, the key to type (letters upper-cased), and the
    // row to choose (-1: none).
    struct Find {
        bool swallowed = false;
        int key = 0;
        int row = -1;
    };
    static Find IncrementalFind(const QString& text, int key, const QStringList& userIds);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void list(const QString& kind, const QString& argument);
    void printReport(const QString& kind, const QString& argument);
    bool m_activated = false;
};
