#include "core/CoreOpeners.h"

#include "core/Openers.h"
#include "core/frmPassEntry.h"
#include "core/frmStandBy.h"
#include "core/frmUserRights.h"
#include "platform/ui/Windows.h"

namespace core {

void registerOpeners()
{
    openers::add<openers::Plain>("frmStandBy", [](openers::Plain& h) { openers::show(qui::instance<frmStandBy>(), h); });
    // The user log viewer's password gate.
    openers::add<openers::Plain>("frmPassEntry", [](openers::Plain& h) { openers::show(qui::fresh<frmPassEntry>(), h); });
    // Loaded afresh at each opening: a closed editor keeps no user or marks.
    openers::add<openers::Plain>("frmUserRights", [](openers::Plain& h) { openers::show(qui::fresh<frmUserRights>(), h); });
}

} // namespace core
