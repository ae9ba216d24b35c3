#include "ward/Openers.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Windows.h"
#include "ward/frmCancel.h"
#include "ward/frmClearPatient.h"
#include "ward/frmCommunication.h"
#include "ward/frmDischargeNotice.h"
#include "ward/frmNebulization.h"
#include "ward/frmPrecautions.h"
#include "ward/frmRequestSlip.h"
#include "ward/frmRequestStatus.h"

namespace ward {

namespace {

// A modal window loaded anew for each opening; a failing load is told and the window does not open.
template<class W, class H>
void openFresh(H& h, const std::function<void(W*)>& take)
{
    qui::unload<W>();
    W* w = qui::instance<W>();
    take(w);
    if (!qui::guard(w, QStringLiteral("Open %1").arg(w->windowTitle()), [w] { w->Form_Load(); })) {
        qui::unload<W>();
        return;
    }
    openers::show(w, h);
}

// A window that starts afresh for each opening: one closed but not yet deleted is dropped first;
// one still open comes to the front (openers::show).
template<class W>
W* freshInstance()
{
    if (qui::isLoaded<W>() && !qui::instance<W>()->isVisible())
        qui::unload<W>();
    return qui::instance<W>();
}

template<class W>
void addFresh(const char* name)
{
    openers::add<openers::Plain>(QString::fromLatin1(name), [](openers::Plain& h) { openers::show(freshInstance<W>(), h); });
}

} // namespace

void registerOpeners()
{
    // The communication file: one window beside the main window; an open one comes to the front (and
    // reads the list again as it becomes active); a new one opens only when a request waits.
    openers::add<openers::Plain>("frmCommunication", [](openers::Plain& h) {
        if (qui::isLoaded<frmCommunication>() && qui::instance<frmCommunication>()->isVisible()) {
            openers::show(qui::instance<frmCommunication>(), h);
            return;
        }
        qui::unload<frmCommunication>();
        frmCommunication* w = qui::instance<frmCommunication>();
        bool waiting = false;
        if (!qui::guard(w, QStringLiteral("Open Communication File"), [w, &waiting] { waiting = w->Form_Activate(); }) ||
            !waiting)
            return;
        openers::show(w, h);
    });

    openers::add<openers::CancelRequest>("frmCancel", [](openers::CancelRequest& h) {
        openFresh<frmCancel>(h, std::function<void(frmCancel*)>([&h](frmCancel* w) {
                                 w->PatHospNum = h.PatHospNum;
                                 w->PatIdNum = h.PatIdNum;
                                 w->PatRequestNum = h.PatRequestNum;
                             }));
    });

    openers::add<openers::DischargeNotice>("frmDischargeNotice", [](openers::DischargeNotice& h) {
        qui::unload<frmDischargeNotice>();
        frmDischargeNotice* w = qui::instance<frmDischargeNotice>();
        h.Valid = false;
        h.IDNum.clear();
        if (!qui::guard(w, QStringLiteral("Open Discharge Notice"), [w] { w->Form_Load(); })) {
            qui::unload<frmDischargeNotice>();
            return;
        }
        openers::show(w, h);
        h.Valid = w->Valid;
        h.IDNum = w->IDNum;
    });

    openers::add<openers::ClearPatient>("frmClearPatient", [](openers::ClearPatient& h) {
        openFresh<frmClearPatient>(
            h, std::function<void(frmClearPatient*)>([&h](frmClearPatient* w) {
                w->IDNum = h.IDNum;
                w->UserID = h.UserID;
                // JAT clears under the user whose access code was accepted.
                w->UserName = modMain::IsClient(QStringLiteral("JAT"))
                                  ? modGlobals::gstrValidatorName
                                  : (modGlobals::gobjCurrentUser ? modGlobals::gobjCurrentUser->employeename() : QString());
            }));
    });

    openers::add<openers::Plain>("frmNebulization", [](openers::Plain& h) {
        openFresh<frmNebulization>(h, std::function<void(frmNebulization*)>([](frmNebulization*) {}));
    });

    openers::add<openers::Precautions>("frmPrecautions", [](openers::Precautions& h) {
        openFresh<frmPrecautions>(h, std::function<void(frmPrecautions*)>([&h](frmPrecautions* w) { w->IDNum = h.IDNum; }));
    });

    // The pharmacy and central-supply request slips and their status lists.
    addFresh<frmPHEntry>("frmPHEntry");
    addFresh<frmCSEntry>("frmCSEntry");
    addFresh<frmPHStatus>("frmPHStatus");
    addFresh<frmCSRStatus>("frmCSRStatus");
}

} // namespace ward
