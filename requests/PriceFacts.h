#pragma once
#include "requests/Pricing.h"
#include "requests/RateQueries.h"

#include "platform/components/CodeSearch.h"
namespace qdb {
class Database;
}

// Gathers what the pricing rules read, line by line and afresh: the switches as they stand, the
// record's rates, and only those facts of the patient that the switches, the client and the line
// kind make the rules read, each through its one shared query.
namespace pricefacts {

// The hospital's switches as they stand now; the rates of a code search record.
using pricing::ratesOf;
using pricing::switches;

// The in-patient chain's facts for an exam code. `number` is the admission number (trimmed here);
// `room` the room text of the header, `roomClass` the window's room class.
pricing::InPatientFacts inPatientFacts(qdb::Database& db, const pricing::Switches& s, const QString& number,
                                       const QString& patientType, const QString& room, const QString& roomClass,
                                       const QString& examCode);

// The out-patient chain's facts for an exam code. `number` is the registration number as the header
// shows it (the plan test takes it untrimmed, every other test trimmed); `isHmo` the registration's
// IsHmo column. `s.hmoSocializedPricing` must be the reloaded setting.
pricing::OutPatientFacts outPatientFacts(qdb::Database& db, const pricing::Switches& s, const QString& number,
                                         const QString& isHmo, const QString& examCode);

// Equipment and oxygen: the Wexmora test is asked whatever the switch says.
bool equipmentWexmora(qdb::Database& db, requestrates::Kind kind, const QString& number);

} // namespace pricefacts
