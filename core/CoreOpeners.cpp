#include "core/CoreOpeners.h"

#include "core/Openers.h"
#include "core/frmStandBy.h"
#include "platform/ui/Windows.h"

namespace core {

void registerOpeners()
{
    openers::add<openers::Plain>("frmStandBy", [](openers::Plain& h) { openers::show(qui::instance<frmStandBy>(), h); });
}

} // namespace core
