#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <exception>

#include "platform/db/Money.h"

namespace qdb {
class Database;
}

// Start-up, the login session and the holiday of today. (The report procedures of modMain live in
// their own source file.)
namespace modMain {

// How start-up ended.
enum class StartupOutcome {
    NotLoggedIn, // the login was given up: nothing written, no message
    NoSettings, // a settings table has no row: one message, nothing written
    PatientSearchFailed, // the patient search could not connect: no message, the session row stays open
    Failed, // anything else failed: one message naming the failure
    Started, // the main window is shown
};

// The program's entry procedure: logs the user in, reads the hospital settings, creates the
// components, writes the session row and shows the main window.
StartupOutcome Main();

// The hospital database could not be opened at start (before Main): one message with the reason in
// the program's words, as the database layer gives it; the statement or step behind it goes to the
// log (a database held by another workstation past the wait is only told).
void TellDatabaseNotOpened(const std::exception& e);

// One more than the largest session number; null when there is no session row yet.
QVariant GetNextLogSequence();

// Looks up today's holiday on the server; when there is one sets gblnHolidayToday,
// gstrHolidayName and gstrHolidayGreeting. Returns gblnHolidayToday (never cleared once set).
bool CheckHolidayToday();

// The greeting of today: the holiday's greeting, else "Today is <name>.", else "Today is Sunday."
// on the server's Sunday, else "". Leaves the holiday globals alone.
QString GetHolidayGreeting();

// True when the server's weekday (Sunday = 1) of its current date is 1.
bool IsSunday();

// Reads both settings tables into their globals. False (and nothing changed) when a table has no
// row; *table then names it.
bool ReadHospitalSettings(qdb::Database& db, QString* table = nullptr);

// True when the client code is exactly code (same case, no trimming); any other code, the empty
// one included, takes the common behaviour.
bool IsClient(const QString& code);

// Closes this run's session row (the main window's unload, after it wrote "Exit program;").
void CloseLoginSession();

// Another user has logged in on this workstation (an unlock): this run's session row is closed,
// a new one is opened for that user, and from now on gstrEmployeeCode and the trail name the new
// user. Nothing changes when it is the same user.
void SwitchSession(const QString& employeeCode);

// ---- Shared look-ups and postings ------------------------------------------------------------------
// Completed years from the birth date (any date text the program reads) to today (the server's day),
// 0 for a text that is no date.
int AgeInYears(const QString& birthDate);
int AgeInYears(const QString& birthDate, const QDate& today);

// Posts one stock-card movement through the drug component (gobjDrug): arguments in the order
// inventory code, hospital number, admission number, item code, charge slip reference, quantity,
// amount, remark, stock location, room. A negative quantity and amount return stock. It runs as a
// savepoint of the caller's transaction (or as its own), dated with the server time of the posting,
// and throws on any failure, so that the caller's save fails whole and nothing is posted.
void PostStockCard(const QString& inventoryCode, const QString& hospNum, const QString& admission, const QString& itemCode,
                   const QString& reference, double quantity, qdb::Money amount, const QString& remark, const QString& location,
                   const QString& room);

// The ward line of the item was processed today: asks whether to repeat it; True when the user
// declines (No). False without asking when nothing was processed today.
bool ConfirmRepeatPostedExam(const QString& admission, const QString& itemCode, const QString& department);
// The item waits already on the patient's ward lines: says so, True. False without a message.
bool IsAlreadyRequested(const QString& admission, const QString& itemCode, const QString& department);
// gdtmServerDate = the server's clock.
void LoadServerDate();
// gstrCSRevenueID and gstrPHRevenueID: the active revenue codes of the supplies' and medicines'
// stock cards ("" when there is none).
void LoadStockCardRevenueIDs();

// A date and time in the workstation's regional form, "3/5/2018 9:05:12 AM".
QString RegionalDateTime(const QDateTime& t);

} // namespace modMain
