#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace qdb {
class RecordSet;
}

// The rules of walk-in registration and of the walk-in file update, over plain values: the windows
// read their controls into these structs and act on the answers.
namespace walkin {

// ---- Numbers -------------------------------------------------------------------------------------

// The numeric value at the start of a text, read from the left: leading blanks and zeros are
// skipped, reading stops at the first character that is not a digit; no digits give 0.
qlonglong leadingValue(const QString& text);

// The walk-in number after the counter's last one: the prefix is its first character (blanks
// trimmed away), the digits the rest; the next number is the prefix followed by the digits' value
// plus one, without leading zeros ("X999" -> "X1000", "X0009" -> "X10").
struct NextNumber {
    QString number; // prefix and digits: the new lastopd
    QString digits; // the new transnum
};
// None when the counter holds no number (an empty lastopd).
std::optional<NextNumber> nextNumber(const QString& lastopd);

// ---- Ages ------------------------------------------------------------------------------------------

// Completed years on `today` of a birth date given as text ("mm/dd/yyyy", "m/d/yyyy", ...); 0 when
// the text is no date.
int AgeInYears(const QString& birthDate, const QDate& today);

// ---- Registration ------------------------------------------------------------------------------------

// The values a registration sends to the add procedure, after the mode and the number.
struct WalkInRecord {
    QString lastName;
    QString firstName;
    QString middleName;
    QString house;
    QString barangay;
    QString zipCode;
    QString sex; // "M" or "F"
    QString birthDate; // as the window sends it ("" for none)
    QString civilStatus; // "0" .. "5" (or the code the civil status list gave)
    QString age;
};

// The twelve values of the add procedure, in its order.
QStringList addValues(const QString& mode, const QString& number, const WalkInRecord& r);

// What the checks before a save look at.
struct EntryCheck {
    QString lastName;
    QString firstName;
    bool birthRequired = true; // the registration window asks for a birth date
    bool birthEmpty = true; // no digit of a date typed
    std::optional<QDate> birthDate; // the date, when the box holds a whole, real one
    QString age;
};

// The refusal's text, or "" when the entry may be saved (`today` is the workstation's day).
QString checkEntry(const EntryCheck& c, const QDate& today);

QString namesMissingText();
QString birthDateMissingText(); // "Enter Birth Date."
QString birthDateInvalidText();
QString birthDateFutureText();
QString ageInvalidText();
QString notSavedText(); // "Data Not Successfully Saved!"

// Save is available while the last and the first name hold text.
bool saveAvailable(const QString& lastName, const QString& firstName);

// The entry differs from the state the window opened with (each field's text, in a fixed order).
inline bool unsaved(const QStringList& now, const QStringList& opening) { return now != opening; }

// ---- The walk-in file update ---------------------------------------------------------------------------

// A walk-in as the update window shows it (PATIENT_DATA..spGlobal_LoadWalkIn), nulls as empty.
struct LoadedWalkIn {
    QString hospNum, lastName, firstName, middleName;
    std::optional<QDate> birthDate;
    QString age;
    int sexIndex = 0; // 0 "MALE" (Sex "M"), 1 "FEMALE" (anything else)
    int civilIndex = 1; // the list index; "SINGLE" when none is recorded (or an unknown code)
    QString address1, address2, address3, zipCode;
};
LoadedWalkIn loadedWalkIn(const qdb::RecordSet& rs, int row = 0);

// The age check on leaving the birth date: the age to write and tell, or none when the box holds
// the right age already (or no date is given).
std::optional<int> ageCorrection(const std::optional<QDate>& birth, const QString& ageText, const QDate& today);
QString ageUpdatedText(int age); // "The patient's age will be updated to <age>."

// The eleven values of PATIENT_DATA..spGlobal_UpdateWalkIn.
struct WalkInUpdate {
    QString hospNum, lastName, firstName, middleName;
    std::optional<QDate> birthDate; // sent "mm/dd/yyyy", none as ""
    QString age;
    QString sex; // "M" or "F"
    int civilIndex = 1;
    QString address1, address2, zipCode;
};
QStringList updateValues(const WalkInUpdate& u);

// ---- The stations' patient search --------------------------------------------------------------------

// Column widths (twips) of the search list for its width W: columns 1 and 2 W / 13 + 350, column 3
// four times column 1, columns 4 and 5 column 1 + 1200; column 0 (the marker) 300.
QList<int> searchColumnWidths(int listWidthTw);

// A double-click is refused when an out-patient's bill is closed (a billing date is shown).
bool closedBillRefused(bool outPatient, const QString& billingDate);
QString closedBillText();

} // namespace walkin
