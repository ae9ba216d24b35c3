#include "ward/Openers.h"

#include "core/Openers.h"

namespace ward {

void registerOpeners()
{
    // No window of ward requests is part of the program yet: the entries that open one say
    // "<caption> is not available yet.".
}

} // namespace ward
