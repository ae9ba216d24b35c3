#pragma once
#include <QString>
#include <optional>

class QLineEdit;

namespace qdb {
class Database;
}

// The requesting doctor's code of a charge, as the windows that save one take it: a code saved with
// a charge names a doctor of the doctor list (BUILD_FILE..tbCoDoctor, the list the doctor search
// reads), or is "0" (a doctor outside the list, his name typed), or is empty (the name alone). The
// name saved with a code is that doctor's, never the one an earlier code left in the name box.
namespace doctorcode {

// The doctor boxes of a window at a save, with the doctor list's answers for the code shown.
struct Boxes {
    QString code; // txtDoctorID as shown
    QString name; // txtDoctor as shown
    QString nameCode; // the code the name box was last filled for (load, search, "0")
    bool listed = false; // the code, trimmed, is a doctor's code of the list
    QString listedName; // the list's name of that doctor, as the window shows a code's doctor
};

// The code as it is looked up and saved: blanks around it are no part of it, and a code of blanks
// alone is no code (""). Every window and saver takes a typed code through this.
QString normalized(const QString& code);
// A code that is saved only when it names a doctor: any but "" and "0" (blanks around ignored).
bool mustBeListed(const QString& code);
// A typed code as a refusal's words name it: without the blanks around it, a long paste by its first
// 20 characters and "...".
QString codeAsShown(const QString& code);
// The words a code that names no doctor is refused with.
QString unknownText(const QString& code);
// "" when the boxes may be saved; otherwise the refusal's text.
QString refusal(const Boxes& b);
// A doctor's fee line (Dept. "MD", blanks around and letter case ignored): it bills the doctor its
// code names, so its code must be a doctor's code of the list (an inactive doctor's counting; "0" and
// "" name no doctor).
bool isFeeLine(const QString& dept);
// The words a fee line whose code names no doctor is refused and told with; `row` is its grid line.
QString unknownFeeText(int row, const QString& code);
// "" when the line may be saved; otherwise unknownFeeText(). `listed`: the list's answer for `code`.
QString feeLineRefusal(int row, const QString& dept, const QString& code, bool listed);
// The Particular of a doctor's fee line: the doctor its code names, as the fee search shows him.
QString feeParticular(const QString& lastName, const QString& firstName);
// The name saved with the boxes (once refusal() is ""): the name box's, unless the code names a
// doctor the name box was not filled for; then the list's name of that doctor.
QString nameToSave(const Boxes& b);

// The doctor list on `db`: the names of the doctor whose code is `code`, trimmed (an inactive
// doctor's too: a stored code always names its doctor); nullopt when no doctor has the code.
struct Names {
    QString first, middle, last;
};
std::optional<Names> namesOf(qdb::Database& db, const QString& code);
bool isListed(qdb::Database& db, const QString& code);
// The saver's own check, before anything is written: throws qdb::DbError with unknownText() when
// the code must be listed and is not.
void requireListed(qdb::Database& db, const QString& code);
// The same for a grid line: throws qdb::DbError with unknownFeeText() for a fee line whose code names
// no doctor.
void requireFeeListed(qdb::Database& db, int row, const QString& dept, const QString& code);

// At Enter, a code the doctor search found no doctor for: the name box no longer shows a doctor of
// it, the clerk is told with the window's own icon and title, and the code is selected in its box.
void tellUnknown(QLineEdit* code, QLineEdit* name, int icon, const QString& title);

} // namespace doctorcode
