#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qui {
class DateBox;
class ListGrid;
} // namespace qui

// What both user log viewers show at their top: the panel "Search by Log Date:" (FROM, TO) and the
// panel "Search by User ID:"; and their search box's "CANCEL" (emptied, white, enabled).
namespace userlogs {
struct SearchPanels {
    QGroupBox* dates = nullptr;
    QGroupBox* user = nullptr;
    qui::DateBox* start = nullptr;
    qui::DateBox* end = nullptr;
    QLineEdit* search = nullptr;
};
SearchPanels searchPanels(QWidget* window);
void resetSearchBox(QLineEdit* box);
} // namespace userlogs

// "User Logs": the login sessions of a period, optionally of one user, with their trails.
class frmPulmoUserLogs : public QDialog {
    Q_OBJECT
public:
    explicit frmPulmoUserLogs(QWidget* parent = nullptr);

    qui::DateBox* txtStartDate = nullptr;
    qui::DateBox* txtEndDate = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdDate = nullptr;
    QPushButton* cmdNo = nullptr;
    qui::ListGrid* gridLog = nullptr;
    QLabel* lblNote = nullptr;

    // The grid's column widths in twips, by column.
    static const QList<int>& ColumnWidths();

    void Form_Load();
    void Form_Activate(); // today's sessions, at the showing
    void LoadUserLogs(); // SEARCH
    void cmdNo_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool periodIsValid();
    bool m_activated = false;
};
