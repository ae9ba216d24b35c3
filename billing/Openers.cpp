#include "billing/Openers.h"

#include "billing/frmCdfViewing.h"
#include "billing/frmPatientLedger.h"
#include "billing/modCDF.h"
#include "core/Openers.h"
#include "platform/ui/Windows.h"

namespace billing {

void registerOpeners()
{
    // The CDF summary of request entry: the figures and whether its button shows; then the window.
    openers::add<openers::CdfSummary>("ComputeCDF", [](openers::CdfSummary& h) {
        h.Show = modCDF::ComputeCDF(h.IdNum, h.HospNum);
        frmCdfViewing* w = qui::instance<frmCdfViewing>();
        h.HospBill = w->hospBill();
        h.TotalCDF = w->totalCDF();
        h.PaidCDF = w->paidCDF();
        h.CDFBalance = w->cdfBalance();
        h.NetHospBill = w->netHospBill();
    });
    openers::add<openers::CdfSummary>("frmCdfViewing", [](openers::CdfSummary& h) {
        frmCdfViewing* w = qui::instance<frmCdfViewing>();
        w->setHospBill(h.HospBill);
        w->setTotalCDF(h.TotalCDF);
        w->setPaidCDF(h.PaidCDF);
        w->setCDFBalance(h.CDFBalance);
        w->setNetHospBill(h.NetHospBill);
        openers::show(w, h);
    });
    // The main window's ledger and assessment status entries.
    openers::add<openers::Plain>("frmPatientLedger", [](openers::Plain& h) { openers::show(qui::instance<frmPatientLedger>(), h); });
}

} // namespace billing
