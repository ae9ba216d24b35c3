#include "ward/Openers.h"

#include "core/Openers.h"
#include "platform/ui/Windows.h"
#include "ward/frmRequestSlip.h"
#include "ward/frmRequestStatus.h"

namespace ward {

namespace {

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
    // The pharmacy and central-supply request slips and their status lists.
    addFresh<frmPHEntry>("frmPHEntry");
    addFresh<frmCSEntry>("frmCSEntry");
    addFresh<frmPHStatus>("frmPHStatus");
    addFresh<frmCSRStatus>("frmCSRStatus");
}

} // namespace ward
