#include "requests/Openers.h"

#include "core/Openers.h"

namespace requests {

void registerOpeners()
{
    // No window of charge request entry is part of the program yet: the entries that open one say
    // "<caption> is not available yet.".
}

} // namespace requests
