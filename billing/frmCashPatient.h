#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;

// The cash patient window. Only the members the cash link list sets are in place for now: showing
// it tells the user that the window is not available yet.
class frmCashPatient : public QWidget {
    Q_OBJECT
public:
    explicit frmCashPatient(QWidget* parent = nullptr);

    QString PatientName;  // written before the window loads

    // Hidden boxes of the chosen cash link item
    QLineEdit* txtAssessNum = nullptr;
    QLineEdit* txtItemID = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtAmount = nullptr;

    static QString notAvailableText();

    void setVisible(bool visible) override;
};
