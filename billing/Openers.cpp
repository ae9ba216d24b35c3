#include "billing/Openers.h"

#include "core/Openers.h"

namespace billing {

void registerOpeners()
{
    // No window of cash billing is part of the program yet: the entries that open one say
    // "<caption> is not available yet.".
}

} // namespace billing
