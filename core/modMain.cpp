#include "core/modMain.h"

#include "core/ActivityTrail.h"
#include "core/frmMainMenu.h"
#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/KeyPress.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/BusyWait.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Reason.h"
#include "platform/ui/Windows.h"

#include <QLocale>

using namespace modGlobals;

namespace modMain {

QString RegionalDateTime(const QDateTime& t)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(t, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

bool IsClient(const QString& code) { return gstrClientName == code; }

bool ReadHospitalSettings(qdb::Database& db, QString* table)
{
    qdb::RecordSet patientData = db.query("Select *,getdate() as ServerDate from PATIENT_DATA..tbHospitalInfo");
    if (patientData.isEmpty()) {
        if (table)
            *table = QStringLiteral("PATIENT_DATA..tbHospitalInfo");
        return false;
    }
    qdb::RecordSet clinical = db.query("Select * from Clinical_area..tbHospitalInfo");
    if (clinical.isEmpty()) {
        if (table)
            *table = QStringLiteral("Clinical_area..tbHospitalInfo");
        return false;
    }

    // Every field is read before any global changes: a missing column leaves them all as they were.
    const qdb::RecordSet& p = patientData;
    const QString company = p.text("Company"), address = p.text("Address1"), title = p.text("Title");
    const QString tin = QString("") + p.text("TinNo"), mts = p.text("MtsServerName"), client = p.text("ClientName");
    const bool walkIn = p.boolean("IsAllowWalkInEntry");
    const QString serverDate = RegionalDateTime(qdt::parse(p.text("ServerDate")));
    const bool byGeneric = p.boolean("ByGeneric");

    const qdb::RecordSet& c = clinical;
    const bool isMarkup = c.boolean("IsMarkup"), wexmora = c.boolean("IsWexmora"), validate = c.boolean("IsAllowValidate");
    const bool vedid = c.boolean("IsAllowVedid"), allowMarkup = c.boolean("IsAllowMarkup");
    const double holidayRate = c.number("HolidayRate");
    const bool isHolidayRate = c.boolean("IsHolidayRate"), international = c.boolean("IsInterNationalRate");
    const bool cashBasis = c.boolean("IsAllowChargeCashBasis"), er = c.boolean("isAllowERRate");
    const bool icu = c.boolean("isAllowICURate"), hmo = c.boolean("isAllowHMORate");
    const bool zeroOnHand = c.boolean("AllowZeroOnHand"), rateG = c.boolean("IsAllowAssessmentRateG");
    const bool socialized = c.boolean("AllowHMOSocializedPricing"), hmoAll = c.boolean("IsAllowHMOPriceToAllPatients");
    const bool communication = c.boolean("IsCommunicationButtonEnable"), postToCash = c.boolean("IsAllowPostToCash");

    gstrCompany = company;
    gstrAddress = address;
    gstrTitle = title;
    gstrTinNo = tin;
    gstrMtsServerName = mts;
    gstrClientName = client;
    gblnAllowWalkInEntry = walkIn;
    gstrServerDate = serverDate;
    gblnByGeneric = byGeneric;

    gblnIsMarkup = isMarkup;
    gblnIsWexmora = wexmora;
    gblnAllowValidate = validate;
    gblnAllowVedid = vedid;
    gblnAllowMarkup = allowMarkup;
    gdblHolidayRate = holidayRate;
    gblnHolidayRate = isHolidayRate;
    gblnInternationalRate = international;
    gblnAllowChargeCashBasis = cashBasis;
    gblnAllowERRate = er;
    gblnAllowICURate = icu;
    gblnAllowHMORate = hmo;
    gblnAllowZeroOnHand = zeroOnHand;
    gblnAllowAssessmentRateG = rateG;
    gblnHMOSocializedPricing = socialized;
    gblnHMOPriceToAllPatients = hmoAll;
    gblnCommunicationButton = communication;
    gblnAllowPostToCash = postToCash;
    return true;
}

QVariant GetNextLogSequence()
{
    const qdb::RecordSet rs =
        modGlobals::connection().query("Select Max(logsequence) + 1  as LogSequence from Clinical_Area..tbQEL_UserLogin");
    if (rs.isEmpty())
        return QVariant();
    return rs.value(0, "LogSequence");
}

bool CheckHolidayToday()
{
    const qdb::RecordSet rs = modGlobals::connection().call("Build_file..Build_GetHolidayToday");
    if (!rs.isEmpty()) {
        gblnHolidayToday = true;
        gstrHolidayName = rs.text(0, "HolidayName");
        gstrHolidayGreeting = rs.text(0, "HolidayGreeting");
    }
    return gblnHolidayToday;
}

QString GetHolidayGreeting()
{
    const qdb::RecordSet rs = modGlobals::connection().call("BUILD_FILE..global_VerifyHoliday");
    if (!rs.isEmpty()) {
        const QString greeting = rs.text(0, "HolidayGreeting");
        if (!greeting.isEmpty())
            return greeting;
        return "Today is " + rs.text(0, "HolidayName") + ".";
    }
    return IsSunday() ? QStringLiteral("Today is Sunday.") : QString("");
}

bool IsSunday()
{
    const qdb::RecordSet rs = modGlobals::connection().query("select datepart(weekday, GETDATE()) as wd");
    return !rs.isEmpty() && rs.value(0, "WD").toInt() == 1;
}

void CloseLoginSession()
{
    if (!gcnLog || glngLogSequence <= 0)
        return;
    ActivityTrail::CloseSession(*gcnLog, gstrEmployeeCode, glngLogSequence);
    glngLogSequence = 0;
}

void SwitchSession(const QString& employeeCode)
{
    if (employeeCode == gstrEmployeeCode || !gcnLog)
        return;
    const QString loginTime = RegionalDateTime(QDateTime::currentDateTime());
    qdb::Transaction tx(*gcnLog);
    if (glngLogSequence > 0)
        ActivityTrail::CloseSession(*gcnLog, gstrEmployeeCode, glngLogSequence);
    const qlonglong number =
        ActivityTrail::OpenSession(*gcnLog, GetNextLogSequence(), employeeCode, QStringLiteral("LogIn:"), loginTime);
    tx.commit();
    gstrEmployeeCode = employeeCode;
    gstrLoginTime = loginTime;
    glngLogSequence = number;
}

namespace {

// Steps 9 to 11: the components, and the set-up of the code search and department search.
void CreateComponents(qdb::Database& connection)
{
    gobjKeyPress.reset(new KeyPress);
    gobjPatient.reset(new clsPatient);
    gobjPatientSearch.reset(new clsPatientSearch);
    gobjCodeSearch.reset(new clsCodeSearch);
    gobjDeptSearch.reset(new clsLumiket);

    gobjCodeSearch->setMTS_Server(QString(""));
    gobjCodeSearch->Initialize_Classes();
    gobjCodeSearch->setCompanyName(gstrCompany);
    gobjCodeSearch->setSearchMode(true);
    gobjCodeSearch->setConnection(&connection);

    gobjDeptSearch->Initialize_Classes();
    gobjDeptSearch->setInitConnection(&connection);
    gobjDeptSearch->setHospital(gstrCompany);
    gobjDeptSearch->setRevenueID(gstrRevenueID);
}

void ShowMainWindow() { qui::showModeless(qui::instance<frmMainMenu>()); }

} // namespace

void TellDatabaseNotOpened(const std::exception& e)
{
    const auto* dbError = dynamic_cast<const qdb::DbError*>(&e);
    if (!dbError || !dbError->busy())
        qWarning("start-up failed: %s", e.what());
    qui::msgBox(qui::reasonText(e), qui::vbOKOnly | qui::vbCritical);
}

StartupOutcome Main()
{
    try {
        // Trail texts an earlier run could not write (the database was busy when it ended) go first.
        if (qdb::Database* db = qdb::Database::current())
            ActivityTrail::TakeKeptFromEarlierRuns(*db);
        // 1. The department.
        QString department = QStringLiteral("8");
        modGlobals::SetDepartment(department);
        // 2. Login time and the first remarks of the session row.
        gstrLoginTime = RegionalDateTime(QDateTime::currentDateTime());
        gstrLoginRemarks = QStringLiteral("LogIn:");
        // 3. The login component and the file-system object.
        gobjCurrentUser.reset(new clsCurrentUser);
        gobjFSO.reset(new modGlobals::FileSystemObject);
        gstrRevenueID = QStringLiteral("PA");
        // 4. The login dialog.
        gobjCurrentUser->setPasswordDeptcode(QStringLiteral("PA"));
        gobjCurrentUser->showmain();
        // 5. Given up: the program ends without a word.
        if (!gobjCurrentUser->Connected())
            return StartupOutcome::NotLoggedIn;
        // 6. The login's connection is the program's one connection (gcnLog); the employee code.
        gstrEmployeeCode = gobjCurrentUser->EmployeeCode();
        // 7, 8. The hospital settings.
        QString emptyTable;
        if (!ReadHospitalSettings(*gcnLog, &emptyTable)) {
            qui::msgBox(QStringLiteral("The hospital settings are missing: the table %1 has no row. "
                                       "The program cannot start without them; please ask the system "
                                       "administrator to enter the hospital's settings.")
                            .arg(emptyTable),
                        qui::vbOKOnly | qui::vbCritical);
            return StartupOutcome::NoSettings;
        }
        // 9 to 11. The components.
        CreateComponents(*gcnLog);
        // 12. The session row.
        glngLogSequence =
            ActivityTrail::OpenSession(*gcnLog, GetNextLogSequence(), gstrEmployeeCode, gstrLoginRemarks, gstrLoginTime);
        // 13. The patient search; when it cannot connect the program ends without a word (the
        // session row stays open).
        if (!gobjPatientSearch->InitConnection(gobjCurrentUser->ConnectionString(), QString("")))
            return StartupOutcome::PatientSearchFailed;
        // 14. The program's own statements run on the same connection (gcnMain).
        // 15. The patient master.
        gobjPatient->OpenConnection(gobjCurrentUser->ConnectionString());
        gobjAdmission = gobjPatient->clsAdmission();
        gobjPatientMaster = gobjPatient->clsPatientMaster();
        // 16. The drug component (the main window connects it).
        gobjDrug.reset(new clsDrug);
        // 17. The main window.
        ShowMainWindow();
        return StartupOutcome::Started;
    } catch (const std::exception& e) {
        // The session row is the start's own write: a database held by another workstation past
        // the wait is told as a start that must wait, not as a failed save.
        // Any other failure is told by its reason alone; the statement or procedure goes to the log.
        const auto* dbError = dynamic_cast<const qdb::DbError*>(&e);
        if (!dbError || !dbError->busy())
            qWarning("start-up failed: %s", e.what());
        qui::msgBox(dbError && dbError->busy() ? qdb::startBusyText()
                                               : QStringLiteral("The program cannot start: %1").arg(qui::reasonText(e)),
                    qui::vbOKOnly | qui::vbCritical);
        return StartupOutcome::Failed;
    }
}

} // namespace modMain
