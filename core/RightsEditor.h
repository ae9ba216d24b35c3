#pragma once
#include <QList>
#include <QString>
#include <QStringList>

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
};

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
};
SaveOutcome saveUserRights(qdb::Database& db, const UserRightsSave& s);

// Adds (code not numeric: "(NEW)" or empty) or changes (numeric code) an access item.
struct ProgramSettingsSave {
    QString actingEmployee;
    QString code; // txtCode as it stands
    QString description; // as typed
    bool active = true;
};
SaveOutcome saveProgramSettings(qdb::Database& db, const ProgramSettingsSave& s);

} // namespace userrights
