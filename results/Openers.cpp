#include "results/Openers.h"

#include "core/Openers.h"

namespace results {

void registerOpeners()
{
    // No window of results is part of the program yet: the entries that open one say
    // "<caption> is not available yet.".
}

} // namespace results
