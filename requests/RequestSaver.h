#pragma once
#include "requests/SaveRules.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qdb {
class Database;
}

// The request save without a window: the request windows, the tests and the stress program run this
// one code. prepare() checks a snapshot of the window (header and lines) and refreshes each line's
// revenue code without writing; save() writes the whole request in one transaction (numbers taken
// and advanced inside it) and returns what the window writes back after the commit.
namespace requestsave {

// The header boxes and window state the save reads.
struct Header {
    bool inPatient = true; // frmRequest ("I") or frmOutRequest ("O")
    QString hospNum; // txtHospNum text, as shown
    QString idNum; // txtIdNum text, as shown
    QString patIdNum; // PatIdNum (IdNumber of the out-patient window)
    QString room; // txtRoom text
    QString doctorID; // txtDoctorID text (the requesting doctor)
    QString doctorName; // txtDoctor text
    bool nurseMode = false; // NurseCommnunication: the lines close the ward's requests
    QString revenueID = QStringLiteral("PA"); // gstrRevenueID
    QString csRevenueID; // gstrCSRevenueID (supplies)
    QString phRevenueID; // gstrPHRevenueID (medicines)

    QString patientKind() const { return inPatient ? QStringLiteral("I") : QStringLiteral("O"); }
};

// A line ready to save: its cells after the revenue refresh, and its quantity and amount read.
struct Line {
    saverules::Row cells; // dept, description, withItems, locationID, inventoryCode refreshed
    qint64 quantity = 1; // the billed quantity
    qdb::Money amount;
};

struct Prepared {
    saverules::Refusal refusal; // set: nothing may be saved
    QList<Line> lines; // the non-blank lines, in grid order
};

// Checks the lines that are not blank and refreshes each one's revenue code by the exact search:
// a line whose Dept. names no revenue (or not exactly one), whose Quantity is no number from 1 to
// 9,999 or whose Amount is no amount, or a doctor's fee line whose code names no doctor of the list, is
// refused, naming its row; no line at all is refused. Then, every line being otherwise sound, a line
// whose code names no item of its department (as the window's look-up of the refreshed department
// and location would find it, editrules::codeLookup; `revenueID` the department's own exams) is
// refused, the cursor going to its Code. Reads only; opens no window.
Prepared prepare(qdb::Database& db, const QList<saverules::Row>& rows, const QString& revenueID = QStringLiteral("PA"));

struct Result {
    QString reference; // mstrRefNum: "C<n>PA"
    QString formType; // mstrFormType: Formtype of the last exam line
    QDateTime serverNow; // mvarServerNow
    QStringList requestNumbers; // one per line, in order
};

// Writes the request in one transaction (BEGIN IMMEDIATE) on `db`, which must be the program's
// connection (the stock-card posting runs on it): the reference, and for each line its request
// number and row, the ward side, the bill or stock-card movement; then the change log entry; then
// the commit. Every row carries the server time read at its start. `user` is the saving user (the
// co-signer, or the current login). The doctor's code is saved without the blanks around it; a code
// that names no doctor of the list, a doctor's fee line whose code names none, and then any line whose
// code names no item of its department and location (linelookup::requireKnown), are refused before
// BEGIN. Throws on any failure, with nothing written.
Result save(qdb::Database& db, const Header& header, const QList<Line>& lines, const QString& user);

// The print buffer's lines of a saved slip: the rows of `reference` are replaced by the lines the
// save stored (code, description, billed quantity and amount as plain numbers, the printing user),
// in one transaction. `procedure` is the buffer's line procedure as the window names it.
void writeChargeSlip(qdb::Database& db, const QString& procedure, const QString& reference, const QString& userCode,
                     const QList<Line>& lines);

// A cell's number as the print buffer takes it: plain decimal text without grouping or trailing
// zeros ("1,500.00" -> "1500", "2" -> "2"); a cell that is no number gives "0".
QString plainNumber(const QString& cell);

} // namespace requestsave
