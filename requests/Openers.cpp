#include "requests/Openers.h"

#include "core/Openers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/frmChargeSlipSearch.h"
#include "requests/frmChargeslipsetting.h"
#include "requests/frmRePrinting.h"
#include "requests/frmRequestEntry.h"
#include "requests/frmTransaction.h"

namespace requests {

namespace {

// Opens a request window: a cash-basis hand-over is refused (no request of that kind is entered
// here); a window of the kind already open (modeless, for a nurse's request) comes to the front
// unchanged; otherwise a fresh window takes the hand-over, loads (a failing load is told and the
// window does not open) and is shown as the hand-over asks.
template<class W, class H>
void openRequestWindow(H& h, const std::function<void(W*)>& take)
{
    if (h.CashBasis) {
        qui::msgBox(QStringLiteral("Cash-basis charges are not entered here."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    if (qui::isLoaded<W>() && qui::instance<W>()->isVisible()) {
        openers::show(qui::instance<W>(), h);
        return;
    }
    W* w = qui::instance<W>();
    take(w);
    w->CashBasis = h.CashBasis;
    w->CashOrNum = h.CashOrNum;
    w->CashPrice = h.CashPrice;
    w->NurseCommnunication = h.NurseCommnunication;
    w->RefNurseReq = h.RefNurseReq;
    w->RequestingNurse = h.RequestingNurse;
    w->NursingRemarks = h.NursingRemarks;
    if (!qui::guard(w, QStringLiteral("Open %1").arg(w->windowTitle()), [w] { w->Form_Load(); })) {
        qui::unload<W>();
        return;
    }
    h.Taken = true;
    openers::show(w, h);
}

// A window that loads anew for each opening: one closed but not yet deleted is dropped first.
template<class W>
W* freshInstance()
{
    if (qui::isLoaded<W>() && !qui::instance<W>()->isVisible())
        qui::unload<W>();
    return qui::instance<W>();
}

} // namespace

void registerOpeners()
{
    openers::add<openers::Request>("frmRequest", [](openers::Request& h) {
        openRequestWindow<frmRequest>(h, std::function<void(frmRequest*)>([&h](frmRequest* w) {
                                          w->PatIdNum = h.PatIdNum;
                                          w->PatientType = h.PatientType;
                                      }));
    });
    openers::add<openers::OutRequest>("frmOutRequest", [](openers::OutRequest& h) {
        // A cash-basis walk-in goes to cash billing's posting window, where there is one.
        if (h.CashBasis && openers::open("frmOutPatient", h))
            return;
        openRequestWindow<frmOutRequest>(h, std::function<void(frmOutRequest*)>([&h](frmOutRequest* w) {
                                             w->IdNumber = h.IdNumber;
                                             w->ShowListPatient = h.ShowListPatient;
                                         }));
    });
    // The charge slip search ("Search ChargeSlip") and the request transaction list (TRAVO's
    // "Print Request Form"), each loaded anew: the list lists today's transactions as it loads.
    openers::add<openers::Plain>("frmChargeSlipSearch",
                                 [](openers::Plain& h) { openers::show(freshInstance<frmChargeSlipSearch>(), h); });
    openers::add<openers::Plain>("frmTransaction", [](openers::Plain& h) { openers::show(freshInstance<frmTransaction>(), h); });

    // Re-Print Chargeslip: a fresh window each time (the patient type is fixed for its life).
    openers::add<openers::Plain>("frmRePrinting", [](openers::Plain& h) {
        qui::unload<frmRePrinting>();
        frmRePrinting* w = qui::instance<frmRePrinting>();
        w->Form_Load();
        openers::show(w, h);
    });
    // The next charge slip number.
    openers::add<openers::Plain>("frmChargeslipsetting",
                                 [](openers::Plain& h) { openers::show(qui::instance<frmChargeslipsetting>(), h); });
}

} // namespace requests
