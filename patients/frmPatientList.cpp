#include "patients/frmPatientList.h"

#include "patients/frmAddWalkIn.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

frmPatientList::frmPatientList(QWidget* parent) : PatientChooser(parent)
{
    cmdAddWalkIn = new QPushButton(tr("&Add Cash Patient"), this);
    cmdAddWalkIn->setObjectName("cmdAddWalkIn");
    cmdAddWalkIn->setAutoDefault(false);
    cmdAddWalkIn->setMinimumSize(qui::twSize(1800, 450));
    cmdAddWalkIn->hide();
    buttonRow->insertWidget(0, cmdAddWalkIn); // at the left of the button row
    connect(cmdAddWalkIn, &QPushButton::clicked, this,
            [this] { qui::guard(this, tr("Add Cash Patient"), [this] { cmdAddWalkIn_Click(); }); });
}

ProcCall frmPatientList::spPatientList(const QString& strCurrent, const QString& strType, const QString& strCriteria) const
{
    return ProcCall::fromTemplate(PatientQuery, {strCurrent, strType, strCriteria});
}

QString frmPatientList::currentFlag() const
{
    // The box's state as it reads: ticked "1" (also while hidden, as its openers leave it).
    return chkCurrent->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

ProcCall frmPatientList::statement(const QString& strCurrent, const QString& strType, const QString& strCriteria)
{
    return spPatientList(strCurrent, strType, strCriteria);
}

void frmPatientList::prepareShowing()
{
    setWindowTitle(ListCaption);
    lblLabel0->setText(ListCaption + QStringLiteral("    "));
    chkCurrent->setVisible(!CurrentCaption.isEmpty());
    if (!CurrentCaption.isEmpty())
        chkCurrent->setText(CurrentCaption);
    cmdAddWalkIn->setVisible(EnableAddPatient);
}

void frmPatientList::cmdAddWalkIn_Click()
{
    frmAddWalkIn* add = qui::instance<frmAddWalkIn>();
    add->setChooserSearchBox(txtSearch); // a save writes the new patient's last name into it
    qui::showModal(add);
    // A saved patient's last name is in the search box now: list it.
    if (add->NewEntry)
        LoadList();
}
