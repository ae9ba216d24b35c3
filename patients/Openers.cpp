#include "patients/Openers.h"

#include "core/Openers.h"
#include "patients/clsOutpatientSearch.h"
#include "patients/frmAddWalkIn.h"
#include "patients/frmListCashComm.h"
#include "patients/frmListPatient.h"
#include "platform/ui/Windows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace patients {

void registerOpeners()
{
    // The patient list in front of in-patient request entry: loaded first (made, its load fills
    // its lists), then fixed to in-patients, without the walk-in button and captions.
    openers::add<openers::InPatientList>("frmListPatient", [](openers::InPatientList& h) {
        frmListPatient* w = qui::instance<frmListPatient>();
        w->cboPatientType->setEnabled(false);
        w->cboPatientType->setCurrentIndex(0);
        w->cmdAddCashPatient->setVisible(false);
        w->lblCashPatient[0]->setText(QString(""));
        w->lblCashPatient[1]->setText(QString(""));
        openers::show(w, h);
    });

    // The out-patient look-up of charge entry, with its chooser and account checks.
    openers::add<openers::OutPatientLookup>("clsOutpatientSearch", [](openers::OutPatientLookup& h) {
        clsOutpatientSearch search;
        h.Chosen = search.ValidatePatient(QString(""));
        h.IdNumber = h.Chosen ? search.IdNumber() : QString();
        h.AdmDate = h.Chosen ? search.AdmDate() : QString();
        h.BillingDate = h.Chosen ? search.BillingDate() : QString();
    });

    // Walk-in registration (the cash patient window's Add New): tells whether a walk-in was saved.
    openers::add<openers::AddWalkIn>("frmAddWalkIn", [](openers::AddWalkIn& h) {
        frmAddWalkIn* w = qui::instance<frmAddWalkIn>();
        w->PatOrNum = h.PatOrNum;
        w->PatAmount = h.PatAmount;
        w->setChooserSearchBox(nullptr);
        openers::show(w, h);
        h.NewEntry = w->NewEntry;
    });

    // The waiting cash link items.
    openers::add<openers::Plain>("frmListCashComm",
                                 [](openers::Plain& h) { openers::show(qui::instance<frmListCashComm>(), h); });
}

} // namespace patients
