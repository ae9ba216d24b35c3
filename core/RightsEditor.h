#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qdb {
class Database;
}

// The rules and saves of the two rights editors: a user's granted items (frmUserRights) and the list
// of items itself (frmProgSettings). Only a supervisor (CheckUserSettings of the user's record, read at
// the save) changes either.
namespace userrights {

// One entry of the rights list: the item's number and whether it is marked.
struct RightsEntry {
    QString itemId;
    bool marked = false;
};

// The list's text of an item: its description, 120 blanks and its number (the number sits past the
// list's right edge; the entry keeps the number as its data).
QString listEntryText(const QString& description, const QString& itemId);

// The saved form of the marks: "|" and the number of each marked entry, in list order ("" for none).
QString rightsText(const QList<RightsEntry>& entries);

// Which entries a saved rights text marks: each part after the first bar marks the first entry with
// that number (exact text). A text shorter than 2 characters marks nothing; a number without an
// entry (an inactive item) marks nothing.
QList<bool> marksFor(const QString& saved, const QStringList& itemIds);

// The outcome of a save: saved, or the refusal's message (with its icon style) and nothing written.
struct SaveOutcome {
    bool saved = false;
    QString message;
    int style = 0; // message-box icon of a refusal
    QString itemId; // the item a settings save wrote
    // Refused because another workstation saved what the window read since it read it: the window
    // shows the stored values again.
    bool changedMeanwhile = false;
};

// What a rights save is told when the stored rights are no longer as the window read them.
QString rightsChangedMeanwhileText();
// What an access-item save is told when the stored item is no longer as the window read it.
QString itemChangedMeanwhileText();

// A user's saved rights text as stored ("" when the user has none).
QString storedRights(qdb::Database& db, const QString& employee);

// An access item as stored: its description and status (nothing when no item has the number).
struct StoredItem {
    QString description;
    QString status;
};
std::optional<StoredItem> storedItem(qdb::Database& db, const QString& itemId);

// True when the employee's record allows editing the access rights.
bool isSupervisor(qdb::Database& db, const QString& employeeCode);

// Saves a user's rights and its change-log row in one transaction, after checking that the acting
// employee is a supervisor and the code names a user of the department.
struct UserRightsSave {
    QString actingEmployee; // the login component's EmployeeCode at the save
    QString department; // the department whose users the editor lists
    QString employee; // the chosen user's code (trimmed by the save)
    QString typedEmployee; // the code as the box holds it, for the change log
    QString rights; // rightsText of the list
    // The user's saved rights text as the window read them when the user was chosen: the save
    // writes only while the stored text is still this (nothing: no such check).
    std::optional<QString> readRights;
};
SaveOutcome saveUserRights(qdb::Database& db, const UserRightsSave& s);

// Adds (code not numeric: "(NEW)" or empty) or changes (numeric code) an access item.
struct ProgramSettingsSave {
    QString actingEmployee;
    QString code; // txtCode as it stands
    QString description; // as typed
    bool active = true;
    // The item as the window read it (a change of a numbered item): the save writes only while the
    // stored item is still as read (nothing: no such check).
    std::optional<StoredItem> readItem;
};
SaveOutcome saveProgramSettings(qdb::Database& db, const ProgramSettingsSave& s);

} // namespace userrights
