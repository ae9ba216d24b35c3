/*
 * Checks and words for the requesting doctor's code of a charge. normalized() trims a code,
 * mustBeListed() decides whether it must name a doctor, and the text builders word a refusal
 * through codeAsShown(). The window-side checks (refusal, nameToSave, feeLineRefusal) take the
 * list's answer as a flag. The saver-side ones (namesOf, isListed, requireListed,
 * requireFeeListed) query BUILD_FILE..tbCoDoctor themselves and throw qdb::DbError with the same
 * words, so a window and its saver refuse a code alike.
 */
#include "core/DoctorCode.h"

#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

namespace doctorcode {

QString normalized(const QString& code) { return code.trimmed(); }

bool mustBeListed(const QString& code)
{
    const QString c = normalized(code);
    // " 0 " trims to "0" and blanks trim to "", so neither needs a doctor; "D12 " becomes "D12"
    // and must be listed.
    return !c.isEmpty() && c != QLatin1String("0");
}

QString codeAsShown(const QString& code)
{
    QString c = normalized(code);
    // A 25-character paste shows as its first 20 characters plus "...", 23 in all; a code of 20
    // characters or fewer shows whole.
    if (c.size() > 20)
        c = c.left(20) + QStringLiteral("...");
    return c;
}

QString unknownText(const QString& code)
{
    const QString c = codeAsShown(code);
    return QStringLiteral("Doctor code %1 is not in the list of doctors. Enter a doctor's code from the list, or 0 and "
                          "the doctor's name.")
        .arg(c);
}

bool isFeeLine(const QString& dept) { return dept.trimmed().compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0; }

QString unknownFeeText(int row, const QString& code)
{
    return QStringLiteral("Line %1: the doctor's fee code \"%2\" names no doctor in the list of doctors. Enter a doctor's "
                          "code from the list.")
        .arg(row)
        .arg(codeAsShown(code));
}

QString feeLineRefusal(int row, const QString& dept, const QString& code, bool listed)
{
    // A line whose Dept. is not "MD" is never refused here, whatever `listed` says.
    return isFeeLine(dept) && !listed ? unknownFeeText(row, code) : QString();
}

QString feeParticular(const QString& lastName, const QString& firstName)
{
    return QStringLiteral("(PF) DR. ") + lastName + QStringLiteral(", ") + firstName;
}

QString refusal(const Boxes& b)
{
    return mustBeListed(b.code) && !b.listed ? unknownText(b.code) : QString();
}

QString nameToSave(const Boxes& b)
{
    // The typed name stands for "" or "0", and when the name box was filled for this very code
    // (letter case ignored). Code "d12" with nameCode "D12" keeps the box's name; code "D12" with
    // nameCode "D7" saves listedName.
    if (!mustBeListed(b.code) || normalized(b.code).compare(normalized(b.nameCode), Qt::CaseInsensitive) == 0)
        return b.name;
    return b.listedName;
}

std::optional<Names> namesOf(qdb::Database& db, const QString& code)
{
    const QString c = normalized(code);
    // An empty code is not queried; it names no doctor.
    if (c.isEmpty())
        return std::nullopt;
    const qdb::RecordSet rs =
        db.query(QStringLiteral("SELECT FirstName, MiddleName, LastName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {c});
    if (rs.isEmpty())
        return std::nullopt;
    // Only the first row is read, by column position: first, middle, last.
    return Names{rs.text(0, 0), rs.text(0, 1), rs.text(0, 2)};
}

bool isListed(qdb::Database& db, const QString& code) { return namesOf(db, code).has_value(); }

void requireListed(qdb::Database& db, const QString& code)
{
    if (mustBeListed(code) && !isListed(db, code))
        throw qdb::DbError(QString(), unknownText(code));
}

void requireFeeListed(qdb::Database& db, int row, const QString& dept, const QString& code)
{
    // The list is queried only for a fee line; for any other line feeLineRefusal gives "" without
    // needing the answer.
    if (const QString text = feeLineRefusal(row, dept, code, isFeeLine(dept) && isListed(db, code)); !text.isEmpty())
        throw qdb::DbError(QString(), text);
}

void tellUnknown(QLineEdit* code, QLineEdit* name, int icon, const QString& title)
{
    // The name box is emptied before the message, so it no longer shows another code's doctor
    // while the clerk reads it.
    name->clear();
    qui::msgBox(unknownText(code->text()), qui::vbOKOnly | icon, title);
    code->setFocus(Qt::OtherFocusReason);
    code->selectAll();
}

} // namespace doctorcode
