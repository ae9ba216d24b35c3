#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace qdb {
class Database;
}

// The cash request posting: every department line of a paid assessment becomes a charged request
// under the cashier's OR number, or under one new charge slip reference "C" + n + "R" when the key is
// no OR number. Window-free: the posting window reads its grid into lines and hands them here.
namespace cashposting {

// One grid row, by column: 1 department, 2 code, 3 exam, 5 quantity, 6 amount.
struct Line {
    QString department;
    QString code;
    QString exam;
    QString quantity;
    QString amount;
};

struct Header {
    QString hospNo; // Hospital No.
    QString opdNo; // OPD No. (the patient's IdNum)
    QString orNo; // O.R. Number: the Cash Link key
    QString doctorID; // the attending doctor's code, posted with every request
    bool doctorListed = false; // the doctor list's answer: doctorID, trimmed, names a doctor
    bool nursingRequest = false;
    QString revenueID; // the department's code
    QString userID; // the login component's EmployeeCode at the moment of the save
};

// The key is an OR number: its first two characters are "OR" (upper case, compared exactly).
bool isOrNumber(const QString& orNo);

// Why a posting is refused before anything is written.
struct Check {
    enum Outcome { Post, NoEntries, ZeroAmount, UnknownDoctor } outcome = Post;
    int row = -1; // ZeroAmount: the index of the first coded line whose amount is 0
    QString message;
    QString title;
};
// No row with an exam: "There are no entries to be saved."; without an OR number, the first coded
// line whose amount is 0 (an empty or unreadable amount reads as 0); then an attending doctor's code
// that names no doctor of the list (an empty code is posted empty).
Check validate(const Header& header, const QList<Line>& lines);

struct Result {
    QString reference;
    QStringList requestNumbers; // one per department line posted, in order
    // Not empty when the posting was refused whole: nothing was written and no number drawn; the
    // text tells the user why.
    QString refusal;
};

// What a posting is refused with when one of its lines no longer waits under the receipt.
QString notWaitingText(const QString& exam, const QString& orNo);

// Posts the lines in one transaction: the reference (drawn from the charge slip counter when not an
// OR number), per department line the cash update (OR number only), the request number read and
// advanced, the request and the nursing-station update; per doctor's fee line ("MD", no OR number)
// the doctor's charge. Under an OR number the cash update reads each department line's paid line
// again inside the transaction and marks it (one paid line per grid line); when it finds none to
// mark (posted or changed on another workstation meanwhile, or no line of the department at all)
// the whole posting is refused (Result::refusal) and nothing is written. A doctor's code that names
// no doctor of the list, the attending doctor's or a doctor's fee line's that would be charged, is
// refused before BEGIN. A failure anywhere rolls everything back and throws.
// Call validate first.
Result post(qdb::Database& db, const Header& header, const QList<Line>& lines);

} // namespace cashposting
