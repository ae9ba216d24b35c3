#pragma once
#include "core/LineLookup.h"
#include "platform/db/Money.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The rules of the request windows' Save and Print commands and of the request save, over plain
// values: the window reads the grid into Rows, asks, and acts on the answer.
namespace saverules {

// One grid line as the commands and the save read it (cells as text, by grid column).
struct Row {
    int row = 0; // grid row (1 = first line)
    QString dept; // 1
    QString code; // 2
    QString description; // 3
    QString type; // 4 "STAT" / "ROUTINE"
    QString quantity; // 6
    QString amount; // 7
    QString withItems; // 11
    QString locationID; // 12
    QString inventoryCode; // 14
    QString nurseRequestNum; // the preloaded line's nurse request number ("" for a typed line)
    QString markupPct; // the line's applied mark-up, a decimal text ("" when none)
    std::optional<linelookup::LookedUp> lookedUp; // the pair its last look-up was made for (none: never)
};

// A refusal: the message box to show (an empty text: nothing refused).
struct Refusal {
    QString text;
    QString title; // "" = the program's title
    int icon = 0; // qui icon flag
    int row = 0; // the grid row refused (0: none)
    int col = 0; // the cell of that row the cursor goes to (0: the cursor stays)
    bool focusDoctor = false; // the doctor check: the focus goes to txtDoctorID
    bool openEditor = false; // the cell's editor opens over its text
    explicit operator bool() const { return !text.isEmpty(); }
};

// A line with Dept., Code, description and Amount all blank: skipped by the checks, the save and the
// print alike (it never ends them).
bool isBlank(const Row& r);

// The doctor list's answer for a code: true when a doctor of the list has it.
using DoctorListed = std::function<bool(const QString& code)>;

// The commands' checks, in their order: the requesting doctor (one of the two boxes is enough, a
// code of blanks being none; a code other than "0" must name a doctor), then each line (blank lines
// pass; a doctor's fee line's code must name a doctor, the cursor going to its Code cell), then at
// least one line to save. `listed` is asked only for codes that must name a doctor.
Refusal checkCommand(const QString& doctorName, const QString& doctorID, const DoctorListed& listed, const QList<Row>& rows);
// A doctor's fee line whose code names no doctor, refused (text, row, Code cell); nothing otherwise.
Refusal feeLineCheck(const Row& row, const DoctorListed& listed);
// After the commands' checks: the first line (blank lines skipped) that no longer holds the
// department and code its name and price were looked up for, refused with its cell's editor open:
// its Dept. when the department changed or was never looked up (or when its code can only be looked
// up once the department is: a stock line without its location), else its Code. `revenueID`: the
// department's own exams (editrules::codeLookup).
Refusal staleLine(const QList<Row>& rows, const QString& revenueID);

// The billed quantity of a Quantity cell: its number, 0 or less counting 1, rounded to a whole
// number with halves to the even neighbour. nullopt when the cell is no number or the factor is 0
// or above 9,999.
std::optional<qint64> quantityFactor(const QString& quantity);
// A typed Amount: money from 0 to 9,999,999.99 (grouping allowed); nullopt otherwise.
std::optional<qdb::Money> lineAmount(const QString& amount);

// The messages of the save's own refusals (row = grid row).
QString badQuantityText(int row);
QString badAmountText(int row);
QString unknownRevenueText(int row, const QString& dept);
QString emptyRequestText();

// Values of a saved line.
QString chargeFlag(const QString& dept, bool inPatient, const QString& revenueID);
QString statFlag(const QString& type); // "Y" for exactly "STAT"
// The change log's action text of a completed save.
QString changeLogAction(bool inPatient, const QString& patIdNum, const QString& reference);
// The success message (then the reference).
QString successText(bool inPatient, const QString& reference);
// The charge slip reference of a slip number: "C1234PA".
QString requestReference(qlonglong slipNumber);

} // namespace saverules
