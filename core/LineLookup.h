#pragma once
#include <QString>
#include <QVariant>
#include <optional>

namespace qdb {
class Database;
}

// A charge line is billed for the department and code its name and price were looked up for. Enter on
// a line's Dept. or Code looks it up and fills the line; a Dept. or Code typed over and left without
// Enter leaves the line holding another item's name and price. The charge windows keep, with each
// line, the pair its last look-up was made for (a hidden row value) and refuse at Save and Print a
// line whose pair is no longer that one; their savers refuse a code that names no item of its
// department, as that department's look-up would.
namespace linelookup {

// How a window looks up the code of a line of a department.
enum class Lookup {
    Free, // none: the code stands as typed (the line has the department's name and a typed amount)
    Doctor, // the doctor list (a doctor's fee); its code is checked against the list at every save
    Exam, // the exam master, in the section `where` names
    OtherRevenue, // the other revenues (equipment, oxygen), in the section `where` names
    StockItem, // the stock items held at the location `where` names
};

// The department and code a line's last look-up was made for. With anyCode, the department was
// looked up and its codes need none of their own (a Free or Doctor department): any code stands.
struct LookedUp {
    QString dept;
    QString code;
    bool anyCode = false;
};

// How a window looks up the codes of one department: the kind of look-up, the section of the exams
// or other revenues or the stock location it reads (`where`), and whether an inactive item is refused.
struct CodeLookup {
    Lookup lookup = Lookup::Free;
    QString where;
    bool activeOnly = false;
};

// A Lookup's codes stand as typed once the department is looked up.
bool anyCodeOf(Lookup lookup);

// The pair as the grid keeps it with its line (a row value), and back; a value that holds no pair
// gives nullopt.
QVariant toValue(const LookedUp& pair);
std::optional<LookedUp> fromValue(const QVariant& value);

// What of a line is not what it was looked up for: nothing, its department (or the line was never
// looked up), or its code. Blanks around a department or code are no part of it; a department is
// compared without regard to letter case.
enum class Stale { None, Dept, Code };
Stale staleness(const QString& dept, const QString& code, const std::optional<LookedUp>& lookedUp);

// The words a stale line is refused with; `row` is its grid line.
QString staleText(int row, const QString& dept, const QString& code, Stale stale);

// Whether `code` (blanks around it ignored) names an item the way `lookup` finds a whole code: an exam
// or other revenue of the section `where`, a stock item held at the location `where` (an inactive one
// only when not `activeOnly`), a doctor of the list (an inactive one included). A Free code always does.
bool names(qdb::Database& db, Lookup lookup, const QString& where, const QString& code, bool activeOnly = false);

// The words a code that names no item of its department is refused with.
QString unknownText(int row, const QString& dept, const QString& code);

// The saver's own check, before anything is written: throws qdb::DbError with unknownText() (a doctor's
// fee: doctorcode::unknownFeeText()) when the code names no item.
void requireKnown(qdb::Database& db, int row, const QString& dept, const QString& code, const CodeLookup& how);

} // namespace linelookup
