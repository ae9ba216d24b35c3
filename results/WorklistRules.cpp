/*
 * Chooses the stored procedure, and its arguments, that a worklist search runs. Each search kind
 * has one procedure for the cancellation mode and one for the result mode, all under the
 * Clinical_Area.. prefix.
 */
#include "results/WorklistRules.h"

namespace results {

const QStringList& searchKinds()
{
    static const QStringList kinds = {QStringLiteral("Last Name"), QStringLiteral("Charge Slip"), QStringLiteral("Admission No."),
                                      QStringLiteral("Hospital No.")};
    return kinds;
}

WorklistCall worklistCall(bool cancellation, const QString& kind, const QString& text)
{
    const QString prefix = QStringLiteral("Clinical_Area..");
    if (kind == QLatin1String("Charge Slip"))
        return {prefix + (cancellation ? "sp_PulmogetcancelbyChargeSlip" : "sp_PulmogetpatientbyChargeSlip"), {text}};
    if (kind == QLatin1String("Admission No."))
        return {prefix + (cancellation ? "sp_Pulmogetcancelbyidnum" : "sp_Pulmogetpatientbyidnum"), {text}};
    if (kind == QLatin1String("Hospital No."))
        return {prefix + (cancellation ? "sp_Pulmogetcancelbyhospnum" : "sp_Pulmogetpatientbyhospnum"), {text}};
    // With a comma, "DOE,JOHN" gives {"DOE","JOHN"} and "DOE, JOHN" keeps the leading space in "
    // JOHN". Only the first comma splits: "A,B,C" gives {"A","B,C"}.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        return {prefix + (cancellation ? "sp_Pulmogetcancelbyfirstname" : "sp_Pulmogetpatientbyfirstname"),
                {text.left(comma), text.mid(comma + 1)}};
    // Used for "Last Name" without a comma and for any kind not matched above.
    return {prefix + (cancellation ? "sp_Pulmogetcancelbylastname" : "sp_pulmoGetResultsEntry"), {text}};
}

} // namespace results
