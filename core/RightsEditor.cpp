/*
 * Keeps a user's rights as one string of item IDs, each preceded by '|', and converts between that
 * string and per-item marks. It also saves rights and program-setting items after a series of
 * checks. Each save first confirms the acting employee's CheckUserSettings flag through
 * isSupervisor(), then validates the input. Inside a transaction it compares what the window read
 * earlier with what is stored now, and rolls back with a changedMeanwhile outcome when they
 * differ. Only then are the stored procedures called and the transaction committed. SaveOutcome
 * carries success, the message, its message-box style and, for settings, the first value the
 * procedure returned.
 */
#include "core/RightsEditor.h"

#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"

namespace userrights {

// Puts 120 spaces between description and ID, so the ID is always the text's tail after the
// padding.
QString listEntryText(const QString& description, const QString& itemId) { return description + QString(120, u' ') + itemId; }

// For example, with items "3" and "7" marked the text is "|3|7", and with nothing marked it is
// empty.
QString rightsText(const QList<RightsEntry>& entries)
{
    QString text;
    for (const RightsEntry& e : entries)
        if (e.marked)
            text += u'|' + e.itemId;
    return text;
}

// This is the inverse of rightsText. "|3|7" splits into "", "3" and "7", and part 0, the text
// before the first bar, is skipped. A string shorter than 2 cannot hold a bar and an ID, so it
// leaves every mark false. IDs not in itemIds are ignored.
QList<bool> marksFor(const QString& saved, const QStringList& itemIds)
{
    QList<bool> marks(itemIds.size(), false);
    if (saved.size() < 2)
        return marks;
    const QStringList parts = saved.split(u'|');
    for (qsizetype p = 1; p < parts.size(); ++p) {
        const qsizetype i = itemIds.indexOf(parts[p]);
        if (i >= 0)
            marks[i] = true;
    }
    return marks;
}

bool isSupervisor(qdb::Database& db, const QString& employeeCode)
{
    return qdb::RecordSet::toBoolean(
        db.scalar("SELECT CheckUserSettings FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?", {employeeCode}));
}

QString rightsChangedMeanwhileText()
{
    return QStringLiteral("These rights have been changed on another workstation since this window opened them. "
                          "Nothing was saved.");
}

QString itemChangedMeanwhileText()
{
    return QStringLiteral("This access item has been changed on another workstation since this window opened it. "
                          "Nothing was saved.");
}

QString storedRights(qdb::Database& db, const QString& employee)
{
    const qdb::RecordSet rs =
        db.query("SELECT EmployeeRights FROM CLINICAL_AREA..tbPulmoUserRights WHERE EmployeeID = ?", {employee.trimmed()});
    return rs.isEmpty() ? QString() : rs.text(0, 0);
}

// Gives nullopt when no row has the item. Both fields are trimmed, so the later comparison ignores
// padding.
std::optional<StoredItem> storedItem(qdb::Database& db, const QString& itemId)
{
    const qdb::RecordSet rs =
        db.query("SELECT Description, Status FROM CLINICAL_AREA..tbPulmoUserSettings WHERE ItemID = ?", {itemId.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    return StoredItem{rs.text(0, 0).trimmed(), rs.text(0, 1).trimmed()};
}

namespace {
// The builders below produce failed outcomes with no result value. Only changedMeanwhile sets the
// flag that tells the caller the stored data moved on.
SaveOutcome refuse(const QString& message, int style) { return {false, message, style, {}}; }
SaveOutcome accessDenied() { return refuse(QStringLiteral("Access denied"), qui::vbCritical); }
SaveOutcome changedMeanwhile(const QString& message)
{
    SaveOutcome out = refuse(message, qui::vbExclamation);
    out.changedMeanwhile = true;
    return out;
}
} // namespace

// The checks run in a fixed order: supervisor right, a chosen user, then membership of
// s.department. Nothing is read or written inside a transaction until all three pass.
SaveOutcome saveUserRights(qdb::Database& db, const UserRightsSave& s)
{
    if (!isSupervisor(db, s.actingEmployee))
        return accessDenied();
    const QString employee = s.employee.trimmed();
    if (employee.isEmpty())
        return refuse(QStringLiteral("Please choose a user from the list first."), qui::vbExclamation);
    if (db.query("SELECT 1 FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ? AND DeptCode = ?", {employee, s.department})
            .isEmpty())
        return refuse(QStringLiteral("%1 is not a user of this department.").arg(employee), qui::vbExclamation);
    qdb::Transaction tx(db);
    // Read inside the (immediate) transaction: no other workstation writes between the check and the
    // save, and a save made elsewhere since the window read the rights is never written over.
    if (s.readRights && storedRights(db, employee) != *s.readRights) {
        tx.rollback();
        return changedMeanwhile(rightsChangedMeanwhileText());
    }
    db.call("CLINICAL_AREA..spPulmo_SaveUserRights", {employee, s.rights, s.actingEmployee});
    // The log entry records typedEmployee as entered, not the trimmed employee code that was
    // saved.
    db.call("BUILD_FILE..spBuild_LogUserUpdate", {s.actingEmployee, QStringLiteral("User Rights"),
                                                  QStringLiteral("SAVE/EDIT USER RIGHTS; EmployeeCode:") + s.typedEmployee});
    tx.commit();
    return {true, QStringLiteral("User Rights Updated"), qui::vbInformation, {}};
}

SaveOutcome saveProgramSettings(qdb::Database& db, const ProgramSettingsSave& s)
{
    if (!isSupervisor(db, s.actingEmployee))
        return accessDenied();
    if (s.description.trimmed().isEmpty())
        return refuse(QStringLiteral("Please enter the description."), qui::vbExclamation);
    // A code that parses as an integer selects mode "B" for that item, and passes the untrimmed
    // code. Anything else, including an empty code, selects mode "A" with code "0". For example,
    // "12" gives B/"12" and "" gives A/"0".
    bool numeric = false;
    s.code.trimmed().toLongLong(&numeric);
    const QString mode = numeric ? QStringLiteral("B") : QStringLiteral("A");
    const QString code = numeric ? s.code : QStringLiteral("0");
    qdb::Transaction tx(db);
    // Only an existing numeric item that the window read is checked. A missing row counts as
    // changed.
    if (numeric && s.readItem) {
        const std::optional<StoredItem> now = storedItem(db, code);
        if (!now || now->description != s.readItem->description.trimmed() || now->status != s.readItem->status.trimmed()) {
            tx.rollback();
            return changedMeanwhile(itemChangedMeanwhileText());
        }
    }
    const qdb::RecordSet rs = db.call("CLINICAL_AREA..spPulmo_SaveProgramSettings",
                                      {mode, code, s.description, s.active ? QStringLiteral("A") : QStringLiteral("I")});
    tx.commit();
    // The result is the first column of the procedure's first row, or empty when it returned no
    // rows.
    return {true, QStringLiteral("Record Successfully Added"), qui::vbInformation, rs.isEmpty() ? QString() : rs.text(0, 0)};
}

} // namespace userrights
