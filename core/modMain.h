#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace qdb { class Database; }

// Start-up, the login session and the holiday of today. (The report procedures of modMain live in
// their own source file.)
namespace modMain {

// How start-up ended.
enum class StartupOutcome {
    NotLoggedIn,          // the login was given up: nothing written, no message
    NoSettings,           // a settings table has no row: one message, nothing written
    PatientSearchFailed,  // the patient search could not connect: no message, the session row stays open
    Failed,               // anything else failed: one message naming the failure
    Started,              // the main window is shown
};

// The program's entry procedure: logs the user in, reads the hospital settings, creates the
// components, writes the session row and shows the main window.
StartupOutcome Main();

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

// A date and time in the workstation's regional form, "3/5/2018 9:05:12 AM".
QString RegionalDateTime(const QDateTime& t);

} // namespace modMain
