/*
 * Builds what the request windows show: the patient header from an admission or a registration,
 * the age, the flashing colour cycle, the duplicate-line test and the grid total. The header
 * functions return a Header whose found flags tell the window how much was read.
 */
#include "requests/RequestRules.h"

#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"

#include <cmath>

namespace requestrules {

QString accountText(const QString& accountNumber, const QString& company)
{
    // For example, account "123" with company "PERSONAL" reads "123 - SELF-PAY"; any other company
    // name is shown as it is.
    return accountNumber + QStringLiteral(" - ") + (company == QLatin1String("PERSONAL") ? QStringLiteral("SELF-PAY") : company);
}

Header inPatientHeader(clsAdmission& admission, const QString& idNum)
{
    Header h;
    // A failed open returns the default Header, with both found flags false and every field empty.
    if (!admission.OpenAdmission(idNum))
        return h;
    h.found = true;
    h.patientFound = true;
    h.lastName = admission.Patient().LastName;
    h.firstName = admission.Patient().FirstName;
    h.middleName = admission.Patient().MiddleName;
    h.birthDate = admission.Patient().BirthDate;
    h.sex = admission.Patient().Sex;
    h.hospNum = admission.HospitalNumber();
    h.idNum = idNum;
    h.admDate = admission.AdmissionDate();
    h.room = admission.Room().text();
    h.doctorID = admission.AttendingDoctor1().code;
    h.doctor = admission.AttendingDoctor1().CompleteName;
    h.company = accountText(admission.Account().AccountNumber, admission.Account().Company);
    h.weight = admission.History().Weight;
    h.height = admission.History().Height;
    h.roomClass = admission.Room().RoomClassID;
    return h;
}

Header outPatientHeader(qdb::Database& db, clsPatientMaster& master, const QString& idNum)
{
    Header h;
    const qdb::RecordSet rs = db.call(QStringLiteral("Clinical_Area..sp_pulmosearchoutpatient"), {idNum});
    if (rs.isEmpty())
        return h;
    h.found = true;
    h.idNum = idNum;
    h.hospNum = rs.text(0, "HospNum");
    h.admDate = rs.text(0, "AdmDate");
    h.doctorID = rs.text(0, "doctorid1");
    h.doctor = rs.text(0, "Doctor");
    h.company = rs.text(0, "Company");
    h.isHmo = rs.text(0, "IsHmo");
    // The registration counts as found even when the patient master does not load; only the name,
    // birth date, sex and blood type are then left empty.
    if (master.LoadPatient(h.hospNum)) {
        h.patientFound = true;
        h.lastName = master.LastName();
        h.firstName = master.FirstName();
        h.middleName = master.MiddleName();
        h.birthDate = master.BirthDate();
        h.sex = master.Sex();
        h.bloodType = master.BloodType();
    }
    h.room = QStringLiteral("OPD");
    return h;
}

QString computeAge(qdb::Database& db, const QString& birthDate, const QDate& today)
{
    // An empty birth date is replaced by today, so the age function is asked with the same date
    // twice.
    const QString birth = birthDate.trimmed().isEmpty() ? qdt::usDate(today) : birthDate.trimmed();
    const qdb::RecordSet rs = db.call(QStringLiteral("Clinical_Area..fn_ComputeAge"), {birth, qdt::usDate(today)});
    if (rs.isEmpty())
        return QStringLiteral("0");
    return rs.text(0, "Age");
}

FlashColour flashColour(int step)
{
    static const int rgb[12][3] = {{255, 255, 192}, {255, 255, 128}, {255, 255, 0},   {192, 192, 0},
                                   {128, 128, 0},   {64, 64, 0},     {64, 64, 0},     {128, 128, 0},
                                   {192, 192, 0},   {255, 255, 0},   {255, 255, 128}, {255, 255, 192}};
    // Folds any step, negatives included, into 0..11: step 13 gives 1 and step -1 gives 11.
    const int s = ((step % 12) + 12) % 12;
    // The flag is true for steps 0 to 4 only. The colours darken from light yellow to dark olive
    // and come back in reverse.
    return {s <= 4, QColor(rgb[s][0], rgb[s][1], rgb[s][2])};
}

bool isDuplicateItem(const QList<GridLine>& lines, int currentRow, const QString& code, const QString& dept)
{
    for (int i = 0; i < lines.size(); ++i) {
        // Grid rows are counted from 1, so entry i is row i+1 when compared with currentRow.
        const int row = i + 1;
        // The line being edited and lines without a code never count as duplicates.
        if (row == currentRow || lines[i].code.isEmpty())
            continue;
        if (lines[i].dept == dept && lines[i].code == code)
            return true;
    }
    return false;
}

qdb::Money total(const QList<GridLine>& lines)
{
    qdb::Money sum;
    for (const GridLine& l : lines)
        sum += qdb::Money::parse(l.amount.trimmed()).value_or(qdb::Money());
    return sum;
}

QString totalText(const QList<GridLine>& lines) { return total(lines).toString(); }

} // namespace requestrules
