/*
 * Loads one exam master record into clsLoadExam through take, which checks every amount before it
 * changes any member. The flags and fees are converted to the forms the getters give out. LoadExam
 * uses the connection kept at creation, or the program's current one when none was kept.
 */
#include "core/clsLoadExam.h"

#include "core/modGlobals.h"
#include "platform/db/Database.h"

namespace {

qdb::Money moneyOf(const QVariant& v)
{
    // A null amount is 0; a value that is no amount throws qdb::DbError naming the text.
    if (v.isNull())
        return {};
    const std::optional<qdb::Money> m = qdb::Money::fromValue(v);
    if (!m)
        throw qdb::DbError(QStringLiteral("exam master"), QStringLiteral("\"%1\" is no amount").arg(v.toString()));
    return *m;
}

bool flagOf(const QVariant& v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    // "true" or "y" in any case, or any nonzero number, counts as set; "N", "" and "0" do not.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

} // namespace

clsLoadExam::clsLoadExam() : m_db(qdb::Database::current()) {}

void clsLoadExam::LoadExam(const QString& examCode)
{
    qdb::Database* db = m_db ? m_db : &modGlobals::connection();
    take(db->call(QStringLiteral("CLINICAL_AREA..spPulmo_LoadExamEntry"), {examCode}));
}

void clsLoadExam::take(const qdb::RecordSet& rs)
{
    if (rs.isEmpty()) {
        m_found = false;
        return;
    }
    // Read everything first, so that a value that is no amount leaves the previous exam whole.
    const QString examID = rs.text(0, "ExamID");
    const QString exam = rs.text(0, "Exam");
    qdb::Money rate[5], fee[5];
    static const char* const rates[] = {"RateA", "RateB", "RateC", "RateD", "RateE"};
    static const char* const fees[] = {"ProfFeeA", "ProfFeeB", "ProfFeeC", "ProfFeeD", "ProfFeeE"};
    for (int i = 0; i < 5; ++i) {
        rate[i] = moneyOf(rs.value(0, rates[i]));
        fee[i] = moneyOf(rs.value(0, fees[i])); // a null fee is 0, like a null rate
    }
    const QVariant cls = rs.value(0, "Classification");
    m_found = true;
    m_examID = examID;
    m_exam = exam;
    for (int i = 0; i < 5; ++i) {
        m_rate[i] = rate[i];
        m_fee[i] = fee[i];
    }
    m_status = rs.text(0, "Status");
    // A null classification defaults to "A", while an empty text stays empty.
    m_classification = cls.isNull() ? QStringLiteral("A") : cls.toString();
    m_withPF = flagOf(rs.value(0, "WithPF"));
}

QString clsLoadExam::plainNumber(qdb::Money m)
{
    QString t = m.plain(); // "1500.00", "312.50"
    // Example: "1500.00" loses its zeros down to "1500.", then its point, giving "1500"; "312.50"
    // gives "312.5"; "0.00" gives "0".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A negative zero such as "-0.00" reduces to "-0" and is given out as "0".
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}
