#pragma once
#include "platform/db/Money.h"
#include <QString>
#include <QWidget>

// The walk-in registration window ("Walk-In Patients"). Only its members are in place for now:
// showing it tells the user that the registration is not available yet, and registers nobody.
class frmAddWalkIn : public QWidget {
    Q_OBJECT
public:
    explicit frmAddWalkIn(QWidget* parent = nullptr);

    // Read by the openers after the window has closed: whether a patient was saved.
    bool NewEntry = false;
    // Written by the in-patient list's walk-in side: the official receipt and the amount paid.
    QString PatOrNum;
    qdb::Money PatAmount;

    static QString notAvailableText();

    void setVisible(bool visible) override;
};
