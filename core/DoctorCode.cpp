#include "core/DoctorCode.h"

#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

namespace doctorcode {

bool mustBeListed(const QString& code)
{
    const QString c = code.trimmed();
    return !c.isEmpty() && c != QLatin1String("0");
}

QString unknownText(const QString& code)
{
    QString c = code.trimmed();
    if (c.size() > 20) // a long paste is named by its start
        c = c.left(20) + QStringLiteral("...");
    return QStringLiteral("Doctor code %1 is not in the list of doctors. Enter a doctor's code from the list, or 0 and "
                          "the doctor's name.")
        .arg(c);
}

QString refusal(const Boxes& b)
{
    return mustBeListed(b.code) && !b.listed ? unknownText(b.code) : QString();
}

QString nameToSave(const Boxes& b)
{
    if (!mustBeListed(b.code) || b.code.trimmed().compare(b.nameCode.trimmed(), Qt::CaseInsensitive) == 0)
        return b.name;
    return b.listedName;
}

std::optional<Names> namesOf(qdb::Database& db, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    const qdb::RecordSet rs =
        db.query(QStringLiteral("SELECT FirstName, MiddleName, LastName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {c});
    if (rs.isEmpty())
        return std::nullopt;
    return Names{rs.text(0, 0), rs.text(0, 1), rs.text(0, 2)};
}

bool isListed(qdb::Database& db, const QString& code) { return namesOf(db, code).has_value(); }

void requireListed(qdb::Database& db, const QString& code)
{
    if (mustBeListed(code) && !isListed(db, code))
        throw qdb::DbError(QString(), unknownText(code));
}

void tellUnknown(QLineEdit* code, QLineEdit* name, int icon, const QString& title)
{
    name->clear();
    qui::msgBox(unknownText(code->text()), qui::vbOKOnly | icon, title);
    code->setFocus(Qt::OtherFocusReason);
    code->selectAll();
}

} // namespace doctorcode
