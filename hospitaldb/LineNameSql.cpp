#include "hospitaldb/LineNameSql.h"

#include <QRegularExpression>

namespace hdb {

namespace {

// A column ("r.ItemID") or a numbered parameter ("?1"): what the expression is built of. A value
// is never pasted into it.
bool isColumnOrParameter(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^(\\?[1-9][0-9]*|[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?)$"));
    return re.match(s).hasMatch();
}

} // namespace

QString lineNameSql(const QString& revenue, const QString& code, const QString& department)
{
    Q_ASSERT(isColumnOrParameter(revenue) && isColumnOrParameter(code) && isColumnOrParameter(department));
    // The look-ups' own aliases stand apart from any of the caller's.
    const QString exam =
        QStringLiteral("(SELECT ln_e.QelExam FROM BUILD_FILE..tbCoQelExam ln_e WHERE ln_e.QelExamID = %1)").arg(code);
    return QStringLiteral(
               "CASE %1 "
               "WHEN 'MD' THEN (SELECT '(PF) DR. ' || trim(ln_d.LastName) || ', ' || trim(ln_d.FirstName) "
               "FROM BUILD_FILE..tbCoDoctor ln_d WHERE ln_d.DoctorID = %2) "
               "WHEN %3 THEN %4 "
               "ELSE coalesce((SELECT ln_i.ItemName FROM INVENTORY..tbInvMaster ln_i WHERE ln_i.ItemID = %2), "
               "(SELECT ln_o.OtherRevenue FROM BUILD_FILE..tbCoOtherRevenue ln_o WHERE ln_o.OtherRevenueID = %2), %4) END")
        .arg(revenue, code, department, exam);
}

} // namespace hdb
