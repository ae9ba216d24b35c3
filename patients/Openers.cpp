#include "patients/Openers.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "patients/clsOutpatientSearch.h"
#include "patients/frmAddWalkIn.h"
#include "patients/frmDisplayOutPatient.h"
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

    // The out-patient picker: listed from the opener's text, shown modally; what was chosen comes
    // back in the hand-over, and the opener writes it into its own controls.
    openers::add<openers::OutPatientPicker>("frmDisplayOutPatient", [](openers::OutPatientPicker& h) {
        frmDisplayOutPatient* w = qui::instance<frmDisplayOutPatient>();
        w->ensureLoaded();
        if (h.RegisteredOpdLayout) {
            modMain::SetupDisplayerWindow(
                1, 0, 4, 2, 0, 1, QStringLiteral("  FullName       |  BillingDate  |  AdmDate |  Admission#  "),
                QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"), QStringLiteral("3500,1000,1000,1000"),
                QStringLiteral("600,,,"), QStringLiteral("Registered OPD List"));
        }
        w->Mode = h.Mode;
        w->Proc = h.Proc;
        w->Neb = h.Neb;
        w->txtSearchStr->setText(h.SearchText);
        openers::show(w, h);
        h.Selected = modGlobals::gblnDisplaySelected && w->Found;
        h.IDNum = w->IDNum;
        if (h.Selected) {
            h.HospNum = w->HospNum;
            h.fullname = w->fullname;
            h.AccountNum = w->AccountNum;
            h.Company = w->Company;
            h.CompanyIsNull = w->CompanyIsNull;
            h.DcrDate = w->DcrDate;
            h.AdmDate = w->AdmDate;
        }
    });

    // The waiting cash link items.
    openers::add<openers::Plain>("frmListCashComm",
                                 [](openers::Plain& h) { openers::show(qui::instance<frmListCashComm>(), h); });
}

} // namespace patients
