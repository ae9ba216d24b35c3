#pragma once
#include "platform/db/Money.h"
#include <QString>
#include <QWidget>

class QPushButton;

namespace qui {
class ListGrid;
}

// "List of Patients" of the in-patients charged on cash basis: Choose opens the request window for
// the admission with the official receipt and the amount paid. The window lists its patients when
// it is made; with none it says so and closes (closedAtLoad()). It is unloaded when it closes.
class frmListCashInPatient : public QWidget {
    Q_OBJECT
public:
    explicit frmListCashInPatient(QWidget* parent = nullptr);

    // Written by the opener
    QString PatOrNum; // official receipt number
    qdb::Money PatAmount; // amount paid

    // True when the load found no patient (it showed "No data to process.").
    bool closedAtLoad() const { return m_closedAtLoad; }

    void mfgrdPatient_EnterCell(int row); // a row entered: Choose becomes available
    void cmdChoose_Click();

    qui::ListGrid* mfgrdPatient = nullptr;
    QPushButton* cmdChoose = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Form_Load();

    bool m_closedAtLoad = false;
};
