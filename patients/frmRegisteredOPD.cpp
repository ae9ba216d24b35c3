/*
 * Overrides the shared chooser's hooks for registered out-patients: currentFlag gives the
 * open-only flag, statement gives the stored-procedure call, and ownHeaders gives the list's
 * column titles.
 */
#include "patients/frmRegisteredOPD.h"

#include <QCheckBox>
#include <QLabel>

frmRegisteredOPD::frmRegisteredOPD(QWidget* parent) : PatientChooser(parent)
{
    setWindowTitle(QStringLiteral("Registered Outpatients"));
    lblLabel0->setText(QStringLiteral("Registered Outpatients    "));
}

// The three strings reach the procedure in this order: flag, search type, criteria.
ProcCall frmRegisteredOPD::spOutpatient(const QString& strCurrent, const QString& strType, const QString& strCriteria)
{
    return {QStringLiteral("Clinical_Area..spGlobal_RegisteredOPD"), {strCurrent, strType, strCriteria}};
}

QString frmRegisteredOPD::currentFlag() const
{
    // Ticked: the open registrations only ("0").
    return chkCurrent->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
}

ProcCall frmRegisteredOPD::statement(const QString& strCurrent, const QString& strType, const QString& strCriteria)
{
    return spOutpatient(strCurrent, strType, strCriteria);
}

QStringList frmRegisteredOPD::ownHeaders() const
{
    return {QString(),
            QStringLiteral("Adm #"),
            QStringLiteral("Last Name"),
            QStringLiteral("First Name"),
            QStringLiteral("Middle Name"),
            QStringLiteral("Adm. Date")};
}
