// The shared look-ups and postings of modGlobals and modMain that request, billing and ward windows
// call: patient and room look-ups of pricing, the age, the stock-card posting, the duplicate checks
// of the ward lines, the server clock and the stock-card revenue codes.
#include "core/SharedLookupRules.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/components/Drug.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/MsgBox.h"

namespace modGlobals {

bool IsSpecialAdmission(const QString& admission)
{
    // The coalesce turns a null type into '', which is not special; only 9, as a number or as
    // text, is special.
    const qdb::RecordSet rs = connection().query(
        QStringLiteral("Select coalesce(AdmissionTypeID,'') as isSpecial  From Patient_Data..tbPatient2  Where Idnum = ?"),
        {admission});
    // When the patient has no row, the admission is not special.
    return !rs.isEmpty() && sharedlookups::isSpecialAdmissionType(rs.value(0, "isSpecial"));
}

QString GetPatientPriceClass(const QString& admission, const QString& patientType, const QString& room)
{
    // Both keys are trimmed for the procedure, but decidePriceClass gets patientType untrimmed, so
    // "O " does not count as the out-patient type there.
    const qdb::RecordSet rs =
        connection().call(QStringLiteral("STATION..sp_Nurse_Get_PatientType"), {admission.trimmed(), patientType.trimmed()});
    sharedlookups::PatientTypeRow row;
    if (!rs.isEmpty()) {
        row.found = true;
        row.isSpecial = rs.value(0, "isSpecial");
    }
    const sharedlookups::PriceClass c = sharedlookups::decidePriceClass(row, patientType);
    // When the rule names the room's class, a second procedure call reads it, and an unknown room
    // gives "".
    return c.roomClass ? GetRoomClass(room) : c.letter;
}

QString GetRoomClass(const QString& room)
{
    const qdb::RecordSet rs = connection().call(QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"), {room.trimmed()});
    return rs.isEmpty() ? QString("") : rs.text(0, "RoomClassID");
}

bool IsOutPatientPlanCI(const QString& admission)
{
    // The admission is passed as given here, untrimmed, unlike the procedure calls of this file.
    const qdb::RecordSet rs =
        connection().query(QStringLiteral("Select HosPlan From PATIENT_DATA..tbOutPatient Where IdNum = ?"), {admission});
    // Only an exact "C" or "I" counts; a lowercase plan or one padded with blanks does not.
    return !rs.isEmpty() && sharedlookups::isPlanCI(rs.value(0, "HosPlan"));
}

bool IsHMOPatient(const QString& admission)
{
    const qdb::RecordSet rs = connection().call(QStringLiteral("Clinical_Area..fn_IsHMO"), {admission.trimmed()});
    // Only the exact text "Y" counts as HMO.
    return rs.text(0, "IsHmo") == QLatin1String("Y");
}

void ReloadHMOSocializedPricing()
{
    const qdb::RecordSet rs = connection().query(QStringLiteral("Select * from Clinical_area..tbHospitalInfo"));
    // Without a row, the global keeps the value it had before.
    if (!rs.isEmpty())
        gblnHMOSocializedPricing = rs.boolean("AllowHMOSocializedPricing");
}

} // namespace modGlobals

namespace modMain {

using namespace modGlobals;

int AgeInYears(const QString& birthDate)
{
    // Uses the server's clock when the main connection exists, and the workstation's date
    // otherwise.
    const QDate today = gcnMain ? gcnMain->now().date() : QDate::currentDate();
    return AgeInYears(birthDate, today);
}

// The day is a parameter so that an age can be computed against a chosen date.
int AgeInYears(const QString& birthDate, const QDate& today) { return qdt::ageOn(qdt::parseDate(birthDate), today); }

void PostStockCard(const QString& inventoryCode, const QString& hospNum, const QString& admission, const QString& itemCode,
                   const QString& reference, double quantity, qdb::Money amount, const QString& remark, const QString& location,
                   const QString& room)
{
    qdb::Database& db = connection();
    // Uses the signed-in user's code when the user object exists, and otherwise the code kept in
    // the global.
    const QString user = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;
    // The drug component writes the movement as a savepoint of the caller's transaction (or as its
    // own) and throws on any failure.
    gobjDrug->Drug().AppendStockCard(hospNum, admission, itemCode, qdt::stockStamp(db.now()), reference, quantity, 0, amount,
                                     user, QStringLiteral("PRN"), remark, location, QString(""), room, 0, inventoryCode,
                                     inventoryCode, QString(""), QVariant(), QVariant(), QVariant(), QStringLiteral("O"));
}

bool ConfirmRepeatPostedExam(const QString& admission, const QString& itemCode, const QString& department)
{
    // All three keys are trimmed before the call.
    const qdb::RecordSet rs = connection().call(QStringLiteral("STATION..Nurse_CheckExam_Posted"),
                                                {admission.trimmed(), itemCode.trimmed(), department.trimmed()});
    if (rs.isEmpty())
        return false;
    // Returns true only when an earlier posting exists and the user answers No to repeating it;
    // when nothing was posted, the result is false and no question is asked.
    return qui::msgBox(sharedlookups::repeatQuestion(rs.text(0, "processdate")), qui::vbYesNo | qui::vbCritical,
                       QStringLiteral("Message ")) == qui::vbNo;
}

bool IsAlreadyRequested(const QString& admission, const QString& itemCode, const QString& department)
{
    const qdb::RecordSet rs = connection().call(QStringLiteral("STATION..Nurse_CheckExamStatus"),
                                                {admission.trimmed(), itemCode.trimmed(), department.trimmed()});
    if (rs.isEmpty())
        return false;
    // The message is shown here, so a caller that gets true need not tell the user again.
    qui::msgBox(sharedlookups::alreadyRequestedMessage(rs.text(0, "RequestDate")), qui::vbOKOnly, QStringLiteral("Message"));
    return true;
}

void LoadServerDate()
{
    // gdtmServerDate takes the server's clock, not the workstation's.
    const qdb::RecordSet rs = connection().query(QStringLiteral("select GETDATE() AS Tdate"));
    gdtmServerDate = rs.date("Tdate");
}

void LoadStockCardRevenueIDs()
{
    // Each code is read by its stock-card key ("CS" or "PH") among the active revenue codes; no
    // match gives "".
    auto revenue = [](const char* stockCard) {
        const qdb::RecordSet rs =
            connection().query(QStringLiteral("Select coalesce(RevenueID,'') as RevenueID from build_file..tbcorevenuecode "
                                              "where paactive='Y' and stockcardrevenueid = ?"),
                               {QString::fromLatin1(stockCard)});
        return rs.isEmpty() ? QString("") : rs.text(0, "RevenueID");
    };
    gstrCSRevenueID = revenue("CS");
    gstrPHRevenueID = revenue("PH");
}

} // namespace modMain
