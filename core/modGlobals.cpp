/*
 * Defines the program-wide variables the header declares, with their start values. It also defines
 * the file-system helper and the Connection operators. Connection holds no state: each use asks
 * qdb::Database::current() again, so gcnLog and gcnMain always reach the same connection.
 * ReleaseAll deletes the held objects and puts every variable back to the value given here.
 */
#include "core/modGlobals.h"

#include "core/ActivityTrail.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace modGlobals {

bool FileSystemObject::FileExists(const QString& path) const
{
    const QFileInfo fi(path);
    // A folder of that name gives false.
    return fi.exists() && fi.isFile();
}

QString FileSystemObject::BuildPath(const QString& folder, const QString& name) const
{
    // When either part is empty, the other comes back unchanged, with no separator added.
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    QString f = folder;
    // size() > 1 keeps a lone "/" root. For example, "C:\exp\" and "\a.pdf" give "C:\exp", the
    // platform's separator, then "a.pdf".
    while (f.size() > 1 && (f.endsWith('/') || f.endsWith('\\')))
        f.chop(1);
    QString n = name;
    while (n.startsWith('/') || n.startsWith('\\'))
        n.remove(0, 1);
    return f + QDir::separator() + n;
}

QString FileSystemObject::GetBaseName(const QString& path) const
{
    // Backslashes become slashes first, so a Windows path splits on any platform. completeBaseName
    // drops only the last suffix: "a\b.tar.gz" gives "b.tar".
    return QFileInfo(QString(path).replace('\\', '/')).completeBaseName();
}

QString gstrCompany;
QString gstrAddress;
QString gstrTitle;
QString gstrTinNo;
QString gstrMtsServerName;
QString gstrClientName;
bool gblnAllowWalkInEntry = false;
QString gstrServerDate;
bool gblnByGeneric = false;
bool gblnIsMarkup = false;
bool gblnIsWexmora = false;
bool gblnAllowValidate = false;
bool gblnAllowVedid = false;
bool gblnAllowMarkup = false;
double gdblHolidayRate = 0;
bool gblnHolidayRate = false;
bool gblnInternationalRate = false;
bool gblnAllowChargeCashBasis = false;
bool gblnAllowERRate = false;
bool gblnAllowICURate = false;
bool gblnAllowHMORate = false;
bool gblnAllowZeroOnHand = false;
bool gblnAllowAssessmentRateG = false;
bool gblnHMOSocializedPricing = false;
bool gblnHMOPriceToAllPatients = false;
bool gblnCommunicationButton = false;
bool gblnAllowPostToCash = false;

bool gblnHolidayToday = false;
QString gstrHolidayName;
QString gstrHolidayGreeting;

// The name given to each handle appears in the logic_error that an empty handle throws.
Handle<clsCurrentUser> gobjCurrentUser("gobjCurrentUser");
const Connection gcnLog;
const Connection gcnMain;
QString gstrEmployeeCode;
QString gstrLoginTime;
QString gstrLoginRemarks;
qlonglong glngLogSequence = 0;

QString gstrRevenueID;
QString gstrDeptRevenueID;
QString gstrLocationCode;
bool gblnDeptFlag = false;

Handle<KeyPress> gobjKeyPress("gobjKeyPress");
Handle<clsPatient> gobjPatient("gobjPatient");
// Plain pointers, not owned here: ReleaseAll only sets them to null.
clsAdmission* gobjAdmission = nullptr;
clsPatientMaster* gobjPatientMaster = nullptr;
Handle<clsPatientSearch> gobjPatientSearch("gobjPatientSearch");
Handle<clsCodeSearch> gobjCodeSearch("gobjCodeSearch");
Handle<clsLumiket> gobjDeptSearch("gobjDeptSearch");
Handle<clsDrug> gobjDrug("gobjDrug");
Handle<clsDrugList> gobjDrugList("gobjDrugList");
Handle<clsCodeSearch> gobjDosageSearch("gobjDosageSearch");
Handle<FileSystemObject> gobjFSO("gobjFSO");

// The first -> or * on these makes a default-built object.
FirstUse<clsCashPatientSearch> gobjCashPatientSearch("gobjCashPatientSearch");
FirstUse<clsRevenueCode> gobjRevenueCode("gobjRevenueCode");
FirstUse<clsLoadExam> gobjLoadExam("gobjLoadExam");
Handle<qrep::Report> gobjReport("gobjReport");

QString gstrDateFrom;
QString gstrDateTo;
QString gstrPatientClass;
QString gstrReportItemCode;
QString gstrPerExam;
QString gstrReportHeading;
bool gblnCancellationMode = false;
QString gstrValidatorID;
QString gstrValidatorName;
QString gstrCSRevenueID;
QString gstrPHRevenueID;
QDateTime gdtmServerDate;
bool gblnDisplaySelected = false;
bool gblnDisplayWriteEnabled = false;
// Starts as "A", and ReleaseAll puts back "A" rather than an empty text.
QString gstrRoomClassID = QStringLiteral("A");
QString gstrCashSearchName;
QString gstrCashSearchText;
qdb::RecordSet grsCashWalkIn;
qdb::RecordSet grsUserLogs;
bool gblnCheckCDF = false;
double gdblStockOnHand = 0;

void SetDepartment(QString& code)
{
    // The code is compared exactly, and the reference is never written to.
    if (code != QLatin1String("8"))
        return;
    gstrLocationCode = QStringLiteral("R");
    gstrRevenueID = QStringLiteral("PA");
    gstrDeptRevenueID = QStringLiteral("PA");
    gblnDeptFlag = true;
}

// Nothing is cached: each call asks for the current connection and throws qdb::DbError when there
// is none.
qdb::Database& connection()
{
    if (qdb::Database* db = qdb::Database::current())
        return *db;
    throw qdb::DbError(QString(), QStringLiteral("there is no database connection"));
}

qdb::Database* Connection::operator->() const { return &connection(); }
qdb::Database& Connection::operator*() const { return connection(); }
// Unlike -> and *, this test never throws, so callers such as modMain's CloseLoginSession check it
// before use.
Connection::operator bool() const { return qdb::Database::current() != nullptr; }

void ReleaseAll()
{
    // Trail texts the database has not taken yet: a last try, the rest kept for the next start.
    ActivityTrail::KeepUntilNextStart(qdb::Database::current());
    // Components first: they may own windows, which must go while the window system is up.
    gobjDrugList.reset();
    gobjDrug.reset();
    gobjDeptSearch.reset();
    gobjCodeSearch.reset();
    gobjDosageSearch.reset();
    gobjPatientSearch.reset();
    // These two point into gobjPatient's object, so they are cleared before that object is deleted
    // and never dangle.
    gobjAdmission = nullptr;
    gobjPatientMaster = nullptr;
    gobjPatient.reset();
    gobjKeyPress.reset();
    gobjCashPatientSearch.reset();
    gobjRevenueCode.reset();
    gobjLoadExam.reset();
    gobjReport.reset();
    gobjFSO.reset();
    gobjCurrentUser.reset();

    gstrCompany.clear();
    gstrAddress.clear();
    gstrTitle.clear();
    gstrTinNo.clear();
    gstrMtsServerName.clear();
    gstrClientName.clear();
    gblnAllowWalkInEntry = false;
    gstrServerDate.clear();
    gblnByGeneric = false;
    // A chained assignment: every flag in the chain becomes false.
    gblnIsMarkup = gblnIsWexmora = gblnAllowValidate = gblnAllowVedid = gblnAllowMarkup = false;
    gdblHolidayRate = 0;
    gblnHolidayRate = gblnInternationalRate = gblnAllowChargeCashBasis = gblnAllowERRate = gblnAllowICURate = false;
    gblnAllowHMORate = gblnAllowZeroOnHand = gblnAllowAssessmentRateG = gblnHMOSocializedPricing = false;
    gblnHMOPriceToAllPatients = gblnCommunicationButton = gblnAllowPostToCash = false;

    gblnHolidayToday = false;
    gstrHolidayName.clear();
    gstrHolidayGreeting.clear();

    gstrEmployeeCode.clear();
    gstrLoginTime.clear();
    gstrLoginRemarks.clear();
    // 0 means no session row is open, so a later CloseLoginSession does nothing.
    glngLogSequence = 0;

    gstrRevenueID.clear();
    gstrDeptRevenueID.clear();
    gstrLocationCode.clear();
    gblnDeptFlag = false;

    gstrDateFrom.clear();
    gstrDateTo.clear();
    gstrPatientClass.clear();
    gstrReportItemCode.clear();
    gstrPerExam.clear();
    gstrReportHeading.clear();
    gblnCancellationMode = false;
    gstrValidatorID.clear();
    gstrValidatorName.clear();
    gstrCSRevenueID.clear();
    gstrPHRevenueID.clear();
    gdtmServerDate = QDateTime();
    gblnDisplaySelected = false;
    gblnDisplayWriteEnabled = false;
    gstrRoomClassID = QStringLiteral("A");
    gstrCashSearchName.clear();
    gstrCashSearchText.clear();
    // Each record set is replaced by an empty, default-built one.
    grsCashWalkIn = qdb::RecordSet();
    grsUserLogs = qdb::RecordSet();
    gblnCheckCDF = false;
    gdblStockOnHand = 0;
}

} // namespace modGlobals
