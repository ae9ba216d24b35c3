#pragma once
#include "platform/db/Money.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

class clsAdmission;
class clsPatientMaster;
namespace qdb {
class Database;
}

// The rules of the request windows' header and grid that decide something, over plain values:
// the windows read their controls into these and write the answers back.
namespace requestrules {

// ---- Patient header ----

// What the header shows of the patient (every value as text; "" where there is no source).
struct Header {
    bool found = false; // the admission (registration) was found: the rest is filled
    bool patientFound = false; // the patient's names, birth date and sex were found
    QString lastName, firstName, middleName, birthDate, sex, bloodType, weight, height;
    QString hospNum, idNum, admDate, room, doctorID, doctor, company;
    QString roomClass; // in-patients
    QString isHmo; // out-patients
};

// "<account> - <company>", a company named exactly "PERSONAL" shown as "SELF-PAY".
QString accountText(const QString& accountNumber, const QString& company);

// The in-patient header of an admission, from the patient search component's admission.
Header inPatientHeader(clsAdmission& admission, const QString& idNum);
// The out-patient header of a registration: sp_pulmosearchoutpatient, then the patient master.
Header outPatientHeader(qdb::Database& db, clsPatientMaster& master, const QString& idNum);

// The age of a birth date on the day (an empty birth date: born on the day), as the database's age
// function gives it; "0" when it gives no row, "" when it cannot read the date.
QString computeAge(qdb::Database& db, const QString& birthDate, const QDate& today);

// The precaution button's flash: the colour of a step (0..11) and which face colour it sets
// (steps 0..4 the first, 5..11 the second).
struct FlashColour {
    bool first = true;
    QColor colour;
};
FlashColour flashColour(int step);
inline int nextFlashStep(int step) { return (step + 1) % 12; }

// ---- Entry grid ----

// One line of the grid as the rules see it.
struct GridLine {
    QString dept; // column 1
    QString code; // column 2
    QString amount; // column 7
};

// True when a line other than `currentRow` holds the same Dept. and Code, both compared exactly;
// lines with an empty Code are no match. Rows count from 1 (row 0 is the header): lines[i] is row i+1.
bool isDuplicateItem(const QList<GridLine>& lines, int currentRow, const QString& code, const QString& dept);

// The sum of the Amount cells (an empty or unreadable cell counts 0), exact.
qdb::Money total(const QList<GridLine>& lines);
// The total as txtGross shows it: "1,234.50".
QString totalText(const QList<GridLine>& lines);

} // namespace requestrules
