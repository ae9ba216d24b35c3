#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;

namespace qui {
class ListGrid;
}

// "Discharge Notice": the admissions the wards have posted discharge notices for, cleared ones
// marked. Select hands the chosen admission on (Valid, IDNum) unless the department still has
// requests of it. Modal, from the main window's discharge notice opener.
class frmDischargeNotice : public QDialog {
    Q_OBJECT
public:
    explicit frmDischargeNotice(QWidget* parent = nullptr);

    QString IDNum; // given back: the chosen admission
    bool Valid = false; // given back: a notice was chosen and may be cleared

    void Form_Load();
    void cmdSelect_Click();
    void cmdClose_Click();

    qui::ListGrid* lvwRequest = nullptr;
    QPushButton *cmdSelect = nullptr, *cmdClose = nullptr;
    QLabel *imgCheck = nullptr, *imgUncheck = nullptr;

    // Whether the row's notice is cleared (its small icon is "Check").
    bool isCleared(int row) const { return m_cleared.value(row); }

private:
    bool HasPendingRequests(const QString& admission);

    QList<bool> m_cleared;
};
