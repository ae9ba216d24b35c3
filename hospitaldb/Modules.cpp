/*
 * Gathers every subsystem's module into one list, built once and then returned by reference to all
 * callers.
 */
#include "Modules.h"
#include "HospitalDb.h"

namespace hdb {

const std::vector<Module>& modules()
{
    // Function-local static, so it is initialised once, thread-safely, on first call.
    static const std::vector<Module> all = {
        coreModule(),    patientsModule(), codesModule(),   stationModule(),    lookupModule(),
        reportsModule(), requestsModule(), billingModule(), assessmentModule(),
        resultsModule(),
        wardRecordsModule(),
        activityModule(),
        cardioModule(),
    };
    return all;
}

} // namespace hdb
