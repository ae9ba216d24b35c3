#pragma once
#include "core/DoctorCode.h"
#include "core/LineLookup.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace qdb {
class Database;
}

// The cash assessment's save and slip without a window: the window, the tests and the stress program
// run this one code. The checks read a snapshot of the window; save() writes the assessment in one
// transaction under a number drawn inside it; writeSlip() replaces the number's rows of the print
// buffer.
namespace assessmentsave {

// The patient and doctor boxes the save reads, as shown.
struct Header {
    QString lastName; // txtSname
    QString firstName; // txtFname
    QString middleName; // txtMname
    QString idNum; // txtIDNum
    QString hospNum; // txtHospNum
    QString doctorID; // txtDoctorID
    QString doctorName; // txtDoctor
    bool doctorListed = false; // the doctor list's answer: doctorID, trimmed, names a doctor
    QString revenueID = QStringLiteral("PA"); // gstrRevenueID, the change log's module
};

// One grid row, by column.
struct Line {
    QString dept; // 1 Department
    QString code; // 2 Code
    QString particular; // 3 Particular
    QString type; // 4 Type
    QString price; // 5 Price
    QString quantity; // 6 Quantity
    QString amount; // 7 Amount
    QString routinePrice; // 13 RoutinePrice
    // The department and code the line's last look-up was made for (kept with the grid row); none
    // when it was never looked up.
    std::optional<linelookup::LookedUp> lookedUp;
};

// How the window's Enter looks up a code of a line of the department `dept` whose revenue code has
// the stock location `location`: a doctor's fee ("MD") in the doctor list; "PA" among the
// department's exams; a department with a location among the items held there (an inactive item
// too: the look-up takes any item on file); any other department (equipment and oxygen among them)
// not at all: its code stands as typed. Blanks around the department and its letter case are no part
// of it.
using CodeLookup = linelookup::CodeLookup;
CodeLookup codeLookupOf(const QString& dept, const QString& location);

// A row with nothing in Department, Code and Particular (blanks only): skipped by the checks, the
// save and the print.
bool isBlank(const Line& l);

enum class Focus { None, DoctorID, Dept, Code };

// A refusal: the message as the window shows it, and where the focus goes.
struct Refusal {
    QString text;
    int buttons = 0; // qui::vbInformation and the like
    QString title; // "" for no title of its own
    Focus focus = Focus::None;
    int row = 0; // Focus::Dept, Focus::Code: the grid row (from 1) whose cell takes the cursor
};

// The doctor list's answer for a code (trimmed): it names a doctor, an inactive one included.
using DoctorListed = std::function<bool(const QString& code)>;
// The doctor list's names for a code (trimmed); nullopt when it names no doctor.
using DoctorNames = std::function<std::optional<doctorcode::Names>(const QString& code)>;

// The checks of the Save and Print buttons, in order: the requesting doctor (a code or a name; a
// code other than "0" names a doctor of the list), then each row's Department and Code, and a doctor's
// fee row's code naming a doctor of the list; then each row whose Department and Code are not the pair
// its name and price were looked up for (linelookup::staleness: the cursor to the cell typed over).
// `lines` are the grid rows from row 1, blank ones included.
std::optional<Refusal> buttonChecks(const Header& h, const QList<Line>& lines, const DoctorListed& listed);
// The Particular a row is saved and printed with: a doctor's fee row's is the "(PF) DR. " text of the
// doctor its own code names, whatever doctor the row was looked up for before; any other row, and a
// fee row whose code names no doctor, keeps its own.
QString particularOf(const Line& l, const DoctorNames& names);
// The patient's name "LAST, FIRST MIDDLE" as saved.
QString patientName(const Header& h);
// The checks of the save before the co-signer: the patient's name.
std::optional<Refusal> nameCheck(const Header& h);
// The checks of the save after the co-signer: at least one line; each row with a Department has a
// Code and an Amount above 0.
std::optional<Refusal> lineChecks(const QList<Line>& lines);

// Draws the next assessment number: the counter is advanced and a number already held in
// BILLING..tbCashAssessment is skipped. Runs inside the caller's transaction.
QString NextAssessmentNumber(qdb::Database& db);

// Writes the assessment in one transaction: its number, one line per row with a Code (numbered from 1),
// the change log entry "SAVE ASSESSMENT " + number; then commits and returns the number. Refused
// before BEGIN (a qdb::DbError): a doctor's code that names no doctor of the list, the requesting
// doctor's or a fee row's (the buttons' words); a row whose Department names no revenue code in use
// (unknownDepartmentText), or whose Code names no item of it as its Enter finds items
// (codeLookupOf, with the location of the revenue code; linelookup::unknownText). Throws on any
// failure with nothing written and the counter unchanged.
QString save(qdb::Database& db, const Header& h, const QList<Line>& lines, const QString& user);

// The slip's buffer rows: the rows of the number are replaced by one per row with a Department, in
// one transaction; a doctor's fee row prints under its own code's doctor (particularOf).
void writeSlip(qdb::Database& db, const QString& number, const QList<Line>& lines, const QString& user);

// The words a line is refused with whose department names no revenue code in use; `row` is its grid
// line.
QString unknownDepartmentText(int row, const QString& dept);

// Success text of the save.
inline QString savedText() { return QStringLiteral("Data Successfully Saved!"); }

} // namespace assessmentsave
