/*
 * Runs the charge slip counter, the print buffer and the receivable look-ups, each as one
 * statement or stored-procedure call. The overloads without a database go to the login connection
 * (modGlobals::connection()). The formatting and the fee and warning rules come from
 * sharedlookups, so this code only fetches rows. The single counter row is shared state:
 * ShowNextChargeSlip reads it, and NextChargeSlipNumber takes and advances it.
 */
#include "core/modStoredProcs.h"

#include "core/SharedLookupRules.h"
#include "core/frmMainMenu.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QLabel>

namespace modStoredProcs {

// Same as the two-argument form, on the login connection.
void ClearPulmoChargeSlip(const QString& slipReference) { ClearPulmoChargeSlip(modGlobals::connection(), slipReference); }

// Blanks around the reference are dropped before matching.
void ClearPulmoChargeSlip(qdb::Database& db, const QString& slipReference)
{
    // One statement: whole or nothing, inside the caller's transaction or alone.
    db.exec(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ?"), {slipReference.trimmed()});
}

QString NextChargeSlipNumber() { return NextChargeSlipNumber(modGlobals::connection()); }

QString NextChargeSlipNumber(qdb::Database& db)
{
    // One statement (the counter has one row, which its table enforces): taken and advanced whole,
    // inside the caller's transaction or alone (alone, a busy refusal says no number was taken).
    const qdb::BusyWords busy(db,
                              db.inTransaction() ? QString() : qdb::busyText(QStringLiteral("No charge slip number was taken")));
    // RETURNING chargeslip - 1 gives the value before the increment. With the counter at 41, the
    // slip gets 41 and the row is left at 42. So the number taken is the one ShowNextChargeSlip
    // showed before.
    const qdb::RecordSet rs =
        db.query(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = chargeslip + 1 RETURNING chargeslip - 1"));
    // No row means the UPDATE touched nothing, so no counter moved.
    if (rs.isEmpty())
        throw qdb::DbError(QStringLiteral("CLINICAL_AREA..tbPulmoSlip"), QStringLiteral("the charge slip counter has no row"));
    return sharedlookups::chargeSlipReference(rs.value(0, 0).toLongLong());
}

void ShowNextChargeSlip()
{
    const qdb::RecordSet rs = modGlobals::connection().query(QStringLiteral("Select chargeslip from CLINICAL_AREA..tbPulmoSlip"));
    // The label is only set on an already loaded main menu; this never loads the window.
    if (rs.isEmpty() || !qui::isLoaded<frmMainMenu>())
        return;
    qui::instance<frmMainMenu>()->lblChargeslip->setText(rs.text(0, "chargeslip"));
}

bool IsFixedRate(const QString& otherRevenueCode)
{
    const qdb::RecordSet rs = modGlobals::connection().query(
        QStringLiteral("Select FixRate From Build_File..tbcoOtherRevenue Where OtherRevenueID = ?"), {otherRevenueCode});
    // No row, or any FixRate other than "Y", counts as not fixed.
    return !rs.isEmpty() && rs.text(0, "FixRate") == QLatin1String("Y");
}

QString GetRoomClassID(const QVariant& room)
{
    const qdb::RecordSet rs = modGlobals::connection().query(
        QStringLiteral("Select RoomID, RoomClassID From Build_file..tbCoroom Where RoomID = ?"), {room.toString()});
    // An unknown room gives an empty ID rather than a null value.
    return rs.isEmpty() ? QString("") : rs.text(0, "RoomClassID");
}

qdb::Money GetLaserExamProfFee(const QString& examType, const QString& examCode, const QString& feeClass)
{
    // The row stays not found unless the type is "LR" and the exam exists; laserExamFee then
    // chooses the fee from the type, the row and the class.
    sharedlookups::LaserExamRow row;
    if (examType == QLatin1String("LR")) {
        const qdb::RecordSet rs = modGlobals::connection().query(
            QStringLiteral("SELECT * FROM BUILD_FILE..tbCoLaserExam WHERE OLExamID = ?"), {examCode});
        if (!rs.isEmpty()) {
            row.found = true;
            // The fee columns A to E fill fees[0] to fees[4] in that order.
            static const char* const cols[5] = {"ProfFeeA", "ProfFeeB", "ProfFeeC", "ProfFeeD", "ProfFeeE"};
            for (int i = 0; i < 5; ++i)
                row.fees[size_t(i)] = rs.value(0, QString::fromLatin1(cols[i]));
        }
    }
    return sharedlookups::laserExamFee(examType, row, feeClass);
}

void WarnCurrentCharges(const QString& admission, const QString& revenueCode, const QString& itemCode, const QString& itemName)
{
    const qdb::RecordSet rs =
        modGlobals::connection().call(QStringLiteral("Reports..sp_Check_CurrentCharges"), {admission, revenueCode, itemCode});
    // No row, or an Amount that chargedAlready rejects, shows nothing.
    if (rs.isEmpty() || !sharedlookups::chargedAlready(rs.value(0, "Amount")))
        return;
    qui::msgBox(sharedlookups::currentChargesWarning(itemCode, itemName, rs.text(0, "DateCharge")),
                qui::vbInformation | qui::vbOKOnly, QStringLiteral("WARNING!"));
}

// The test is case-sensitive: "123b" and "" count as admissions.
bool IsOutPatientNumber(const QString& number) { return number.endsWith(QLatin1Char('B')); }

QString GetPrecaution(qdb::Database& db, const QString& number)
{
    const QString id = number.trimmed();
    // The table is chosen from the trimmed number, so "  00123B " reads the out-patient history
    // with "00123B".
    const QString table = IsOutPatientNumber(id) ? QStringLiteral("PATIENT_DATA..tbOutpatientHistory")
                                                 : QStringLiteral("PATIENT_DATA..tbpatientHistory");
    const qdb::RecordSet rs = db.query(QStringLiteral("select Precautions from %1 Where IDNum = ?").arg(table), {id});
    return rs.isEmpty() ? QString() : rs.text(0, 0);
}

bool IsClearedForDischarge(qdb::Database& db, const QString& admissionNumber)
{
    // The earliest notice of the admission decides.
    const qdb::RecordSet rs = db.query(
        "SELECT PAClearDate FROM STATION..tbNurseDischargeNotice WHERE IdNum = ? ORDER BY NoticeDate, rowid LIMIT 1",
        {admissionNumber.trimmed()});
    // A clear date that is only blanks counts as not cleared. rowid breaks ties between notices
    // with the same date.
    return !rs.isEmpty() && !rs.text(0, 0).trimmed().isEmpty();
}

} // namespace modStoredProcs
