#pragma once
#include <QString>
#include <QWidget>

// The in-patient charge request window. Only the members its openers set are in place for now:
// showing it tells the user that request entry is not available yet.
class frmRequest : public QWidget {
    Q_OBJECT
public:
    explicit frmRequest(QWidget* parent = nullptr);

    // Written by the opener before the window is shown
    QString PatIdNum;                  // admission number of the in-patient to charge
    bool CashBasis = false;            // True: already paid under the receipt CashOrNum
    QString CashOrNum;                 // official receipt number of a cash-basis entry
    double CashPrice = 0;              // amount paid under that receipt
    QString PatientType;               // "I"
    bool NurseCommnunication = false;  // True: fulfils a nurse's electronic request

    static QString notAvailableText();

    void setVisible(bool visible) override;
};
