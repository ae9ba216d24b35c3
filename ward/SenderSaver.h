#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace qdb {
class Database;
}

// The save of the older pharmacy request sender, without a window: each item becomes one
// communication file row and one log book row addressed to the pharmacy, under a pharmacy
// reference of its own (the counter's number + "PH"), all in one transaction.
namespace sender {

struct SenderLine {
    QString code; // column 1
    QString description; // column 2
    QString dosage; // column 3
    QString quantity; // column 4
    QString remark; // column 5
    QString generic; // the line's generic flag: "1" found by generic name, "0" by item
};

struct SenderInput {
    QString patientType; // "I", "O" or "W"
    QString hospNum;
    QString idNum;
    QString doctorId; // mstrDoctorID
    QString employeeCode; // the login component's current user
    QList<SenderLine> lines;
};

struct SenderResult {
    bool saved = false;
    bool failed = false; // a statement failed or a quantity was no number: the "Warning" message
    bool busy = false; // failed because the database stayed busy: the message is the program's busy words
    QString message;
    QStringList references; // the references taken, in line order
};

// A quantity as the sender writes it: the number back as plain decimal text ("02" -> "2",
// "2.50" -> "2.5"); "" when the text is no number.
QString plainQuantity(const QString& text);

// Refused (nothing written): a patient that is not admitted ("I"), no line with a code, a line with
// text but no code. Failed (nothing written): a quantity that is no number above 0, or a statement
// the database refuses; blank lines are skipped.
SenderResult saveRequests(qdb::Database& db, const SenderInput& in);

} // namespace sender
