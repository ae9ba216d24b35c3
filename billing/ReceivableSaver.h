#pragma once
#include "platform/db/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qdb {
class Database;
}

// The receivable save without a window: checks before anything is written, then one transaction
// that takes the charge slip reference (none in cash-basis mode) and one request number per line
// and posts each line by its Dept.ID; then the patient's billing update and the commit.
namespace receivablesave {

struct Header {
    QString idNum; // txtIdNum as shown
    QString hospNum; // txtHospNum
    QString room; // txtRoom
    QString doctorID; // txtDoctorID
    QString doctorName; // txtDoctor
    bool doctorListed = false; // the doctor list's answer: doctorID, trimmed, names a doctor
    bool cashBasis = false;
    bool nurseMode = false;
    QString cashOrNum;
    QStringList nurseReqNums; // mstrNurseReqNums, by grid row
    QString revenueID = QStringLiteral("PA"); // gstrRevenueID
};

// One grid row.
struct Line {
    int gridRow = 0;
    QString dept; // 1 Dept.ID
    QString code; // 2 Code
    QString description; // 3
    QString quantity; // 5
    QString amount; // 7
};

bool isBlank(const Line& l);
// The Dept.IDs the save posts: the department's exams, doctors' fees and the heart station's.
bool isPosted(const QString& dept);
// "I" when the admission number reads as a number, else "O" (heart-station statements).
QString patientKind(const QString& idNum);

struct Refusal {
    QString text;
    int buttons = 0;
    QString title;
    bool focusDoctor = false;
};
// The doctor first (both boxes; a code other than "0" names a doctor of the list), then the lines (blank rows skipped): at least one, each of a posted Dept.ID,
// with a quantity from 1 to 9,999 and an amount.
std::optional<Refusal> check(const Header& h, const QList<Line>& lines);

struct Result {
    QString refNum; // mstrRefNum: "C<n>PA"; empty in cash-basis mode
    QStringList requestNumbers;
};
// Writes the lines in one transaction on `db`; `user` is the login's EmployeeCode. A doctor's code
// that names no doctor of the list, the requesting doctor's or a fee line's ("MD"), is refused before
// BEGIN. Throws on any failure with nothing
// written.
Result save(qdb::Database& db, const Header& h, const QList<Line>& lines, const QString& user);

// The slip's buffer rows under `key` (the reference, or the OR number in cash-basis mode): replaced
// by the non-blank lines, in one transaction.
void writeSlip(qdb::Database& db, const QString& key, const QList<Line>& lines, const QString& user);

} // namespace receivablesave
