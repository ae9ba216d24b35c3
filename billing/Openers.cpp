#include "billing/Openers.h"

#include "billing/frmAssessment.h"
#include "billing/frmReceivableEntry.h"
#include "core/Openers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Windows.h"

namespace billing {

void registerOpeners()
{
    // The cash assessment: a fresh window for each opening.
    openers::add<openers::Plain>("frmAssessment", [](openers::Plain& h) {
        if (qui::isLoaded<frmAssessment>())
            qui::unload<frmAssessment>();
        frmAssessment* w = qui::instance<frmAssessment>();
        if (!qui::guard(w, QStringLiteral("Open Cash Assessment Entry"), [w] { w->Form_Load(); })) {
            qui::unload<frmAssessment>();
            return;
        }
        openers::show(w, h);
    });
    // The receivable entry: its load reads the search list's admission number first, then the
    // header the select writes replaces what the load put there.
    openers::add<openers::ReceivableEntry>("frmReceivableEntry", [](openers::ReceivableEntry& h) {
        if (qui::isLoaded<frmReceivableEntry>())
            qui::unload<frmReceivableEntry>();
        frmReceivableEntry* w = qui::instance<frmReceivableEntry>();
        w->CashBasis = h.CashBasis;
        w->CashOrNum = h.CashOrNum;
        w->CashPrice = h.CashPrice;
        w->NurseCommnunication = h.NurseCommnunication;
        w->SearchRowAdmission = h.AdmissionNumber;
        if (!qui::guard(w, QStringLiteral("Open Receivable Entry"), [w] { w->Form_Load(); })) {
            qui::unload<frmReceivableEntry>();
            return;
        }
        w->txtHospNum->setText(h.HospNum.trimmed());
        w->txtIdNum->setText(h.IdNum.trimmed());
        w->txtLname->setText(h.LastName.trimmed());
        w->txtFname->setText(h.FirstName.trimmed());
        w->txtMname->setText(h.MiddleName.trimmed());
        w->txtRoom->setText(h.Room.trimmed());
        w->txtBdate->setText(h.BirthDate.trimmed());
        w->txtAge->setText(h.Age.trimmed());
        w->txtSex->setText(h.Sex.trimmed());
        w->txtDoctorID->clear();
        w->txtDoctor->clear();
        openers::show(w, h);
    });
}

} // namespace billing
