/*
 * Tells whether a charge line still holds the department and code its last look-up was made for,
 * and checks at save that a code names an item of its department. toValue and fromValue pack that
 * pair into a three-entry QStringList kept as the line's row value. staleness compares it with
 * what the line shows, and staleText words the answer. names() queries the exam, other-revenue or
 * stock tables, or the doctor list. requireKnown throws qdb::DbError with unknownText, or with the
 * doctor fee's words for a Doctor department.
 */
#include "core/LineLookup.h"

#include "core/DoctorCode.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace linelookup {

namespace {

// The third entry of a packed pair: "*" for anyCode, "" otherwise.
const QString kAnyCode = QStringLiteral("*");

} // namespace

bool anyCodeOf(Lookup lookup) { return lookup == Lookup::Free || lookup == Lookup::Doctor; }

QVariant toValue(const LookedUp& pair)
{
    // {" LAB ", " X1", false} packs as ["LAB", "X1", ""]. The blanks go before the value is
    // stored.
    return QStringList{pair.dept.trimmed(), pair.code.trimmed(), pair.anyCode ? kAnyCode : QString()};
}

std::optional<LookedUp> fromValue(const QVariant& value)
{
    // A line never looked up holds no QStringList; it reads as no pair, which staleness reports as
    // Stale::Dept.
    if (!value.isValid() || value.metaType().id() != QMetaType::QStringList)
        return std::nullopt;
    const QStringList v = value.toStringList();
    if (v.size() != 3)
        return std::nullopt;
    // Any third entry other than "*" reads as anyCode false.
    return LookedUp{v[0], v[1], v[2] == kAnyCode};
}

Stale staleness(const QString& dept, const QString& code, const std::optional<LookedUp>& lookedUp)
{
    // "lab" matches a looked-up "LAB ". A line without a pair counts as a stale department, so its
    // words ask for Enter on both fields.
    if (!lookedUp || dept.trimmed().compare(lookedUp->dept.trimmed(), Qt::CaseInsensitive) != 0)
        return Stale::Dept;
    // Codes compare with letter case counting: "x1" is stale against "X1". With anyCode the code
    // is not compared at all.
    if (!lookedUp->anyCode && code.trimmed() != lookedUp->code.trimmed())
        return Stale::Code;
    return Stale::None;
}

QString staleText(int row, const QString& dept, const QString& code, Stale stale)
{
    switch (stale) {
    case Stale::None: return QString();
    case Stale::Dept:
        return QStringLiteral("Line %1: the department \"%2\" and the code \"%3\" were not looked up together, so the line's "
                              "name and price are not theirs. Press Enter on the department, then on the code.")
            .arg(row)
            .arg(doctorcode::codeAsShown(dept), doctorcode::codeAsShown(code));
    case Stale::Code:
        return QStringLiteral("Line %1: the code \"%2\" was not looked up, so the line's name and price are not its own. "
                              "Press Enter on the code to look it up.")
            .arg(row)
            .arg(doctorcode::codeAsShown(code));
    }
    return QString();
}

bool names(qdb::Database& db, Lookup lookup, const QString& where, const QString& code, bool activeOnly)
{
    const QString c = code.trimmed();
    switch (lookup) {
    case Lookup::Free: return true;
    case Lookup::Doctor: return doctorcode::isListed(db, c);
    case Lookup::Exam:
        // An empty code is refused without a query; otherwise one row must match both the code and
        // the section.
        return !c.isEmpty() &&
               !db.query(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoQelExam WHERE QelExamID = ? AND RevenueID = ?"),
                         {c, where.trimmed()})
                    .isEmpty();
    case Lookup::OtherRevenue:
        return !c.isEmpty() &&
               !db.query(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = ? AND RevenueID = ?"),
                         {c, where.trimmed()})
                    .isEmpty();
    case Lookup::StockItem:
        // The item needs a stock row at the location `where`. With activeOnly the parameter is 1,
        // so "? = 0" fails and only an item whose Inactive is null or 0 passes; with 0, an
        // inactive item passes too.
        return !c.isEmpty() &&
               !db.query(QStringLiteral("SELECT 1 FROM INVENTORY..tbInvMaster m "
                                        "JOIN INVENTORY..tbInvent s ON s.ItemID = m.ItemID AND s.LocationID = ? "
                                        "WHERE m.ItemID = ? AND (? = 0 OR coalesce(m.Inactive, 0) = 0)"),
                         {where.trimmed(), c, activeOnly ? 1 : 0})
                    .isEmpty();
    }
    return false;
}

QString unknownText(int row, const QString& dept, const QString& code)
{
    return QStringLiteral("Line %1: the code \"%2\" names no item of the department \"%3\". Enter a code from its list.")
        .arg(row)
        .arg(doctorcode::codeAsShown(code), doctorcode::codeAsShown(dept));
}

void requireKnown(qdb::Database& db, int row, const QString& dept, const QString& code, const CodeLookup& how)
{
    if (how.lookup == Lookup::Doctor) {
        // A doctor's fee goes through the "MD" check whatever Dept. the line shows, so the code is
        // refused with doctorcode's fee words.
        doctorcode::requireFeeListed(db, row, QStringLiteral("MD"), code);
        return;
    }
    // names() trims the code and `where` itself; the refusal names the department and code as
    // typed.
    if (!names(db, how.lookup, how.where, code, how.activeOnly))
        throw qdb::DbError(QString(), unknownText(row, dept, code));
}

} // namespace linelookup
