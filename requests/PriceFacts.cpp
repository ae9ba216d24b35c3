/*
 * Gathers the patient facts and exam rates that the pricing chains read. Each database question is
 * asked only when a step will use its answer. Both fact builders first ask pricing which facts
 * these switches need, then fill a facts struct field by field. The rate lookups are gated on
 * yes/no facts read above them, so the order of the queries matters. Fields left unread keep their
 * defaults (false or zero Money), and the struct then goes to inPatientExamPrice or
 * outPatientExamPrice.
 */
#include "requests/PriceFacts.h"

#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"

namespace pricefacts {

using namespace modGlobals;
using pricing::rate;
using requestrates::Kind;

pricing::InPatientFacts inPatientFacts(qdb::Database& db, const pricing::Switches& s, const QString& number,
                                       const QString& patientType, const QString& room, const QString& roomClass,
                                       const QString& examCode)
{
    const QString n = number.trimmed();
    const pricing::InPatientNeeds need = pricing::inPatientNeeds(s, patientType, roomClass);
    pricing::InPatientFacts f;
    f.patientKind = patientType;
    f.roomClass = roomClass;
    if (need.priceClass)
        f.priceClass = GetPatientPriceClass(n, patientType, room);
    if (need.radiologyHmo)
        f.radiologyHmo = requestrates::Check_IfHMO(db, n);
    if (need.wexmora)
        f.wexmora = requestrates::isWexmoraPatient(db, Kind::InPatient, n);
    if (need.international) {
        f.international = requestrates::Check_IfInterNationalRate(db, Kind::InPatient, n);
    }
    if (need.hmo)
        f.hmo = IsHMOPatient(n);
    if (need.icu)
        f.icu = requestrates::Check_IfICURate(db, n);
    // The rates, only where a step will take them.
    const bool classAtoI = pricing::Rates{}.ofClass(roomClass).has_value();
    // The room rate is read by step 3 for an international patient and by step 5's HMO branch.
    // Step 5 reads it only for an HMO patient outside intensive care whose class ofClass
    // recognises, so both conditions are fetched here.
    if ((need.internationalRoomRate && f.international) || (s.hmoSocializedPricing && f.hmo && !f.icu && classAtoI))
        f.internationalRoomRate = requestrates::GetInterNationalRate(db, Kind::InPatient, examCode, roomClass);
    // The ICU rate is read by step 4 when ICU rates are allowed, and by step 6 for a non-HMO
    // intensive care patient.
    if (f.icu && ((s.allowICURate) || (s.hmoPriceToAllPatients && !f.hmo)))
        f.icuRate = requestrates::GetICURate(db, examCode);
    // Only step 5's HMO-and-ICU branch reads this rate, under the "HMOICURATE" class.
    if (need.hmoIcuRate && f.hmo && f.icu)
        f.hmoIcuRate = requestrates::GetInterNationalRate(db, Kind::InPatient, examCode, QStringLiteral("HMOICURATE"));
    return f;
}

pricing::OutPatientFacts outPatientFacts(qdb::Database& db, const pricing::Switches& s, const QString& number,
                                         const QString& isHmo, const QString& examCode)
{
    const QString n = number.trimmed();
    pricing::OutPatientFacts f;
    f.isHmo = isHmo;
    // The test counts letter case: a number ending in "b" is not counted.
    f.endsInB = n.endsWith(QLatin1Char('B'));
    const pricing::OutPatientNeeds need = pricing::outPatientNeeds(s, f.endsInB);
    if (need.hmo)
        f.hmo = IsHMOPatient(n);
    // LUWO's base step reads the registration's IsHmo column instead of the plan test.
    const bool luwo = s.clientName == QLatin1String("LUWO");
    // The base step asks the ER test only with the HMO rate off; later steps may need it anyway.
    if (need.er)
        f.er = requestrates::Check_IfERRate(db, n);
    if (need.erRate && f.er)
        f.erRate = requestrates::GetERRate(db, examCode);
    // The plan test is used by the base step only when the ER rate has not already set the price,
    // and never for LUWO. It takes the number untrimmed.
    if (need.planCI && !(s.allowERRate && f.er) && !luwo)
        f.planCI = IsOutPatientPlanCI(number);
    if (need.wexmora)
        f.wexmora = requestrates::isWexmoraPatient(db, Kind::OutPatient, n);
    if (need.international)
        f.international = requestrates::Check_IfInterNationalRate(db, Kind::OutPatient, n);
    if (need.internationalA && f.international)
        f.internationalA = requestrates::GetInterNationalRate(db, Kind::OutPatient, examCode, QStringLiteral("A"));
    // Step 4 uses rate "I" for an HMO patient with the ER flag and rate "H" for one without it, so
    // only the matching rate is fetched.
    if (need.internationalI && f.hmo && f.er)
        f.internationalI = requestrates::GetInterNationalRate(db, Kind::OutPatient, examCode, QStringLiteral("I"));
    if (need.internationalH && f.hmo && !f.er)
        f.internationalH = requestrates::GetInterNationalRate(db, Kind::OutPatient, examCode, QStringLiteral("H"));
    return f;
}

bool equipmentWexmora(qdb::Database& db, requestrates::Kind kind, const QString& number)
{
    return requestrates::isWexmoraPatient(db, kind, number.trimmed());
}

} // namespace pricefacts
