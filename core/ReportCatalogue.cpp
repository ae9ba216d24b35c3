/*
 * Builds the report catalogue once as a static table and answers two questions from it: which
 * entry a menu control runs for a given client code, and which parameter values that entry passes,
 * in order. entries() fills the table on its first call through build(), which assembles each row
 * with entry(). entryFor() searches that table. parameters() turns an entry's value list into a
 * QVariantList from a Values snapshot taken when the entry runs. Some controls have a row for a
 * named client and a row for every other client, and the row naming the client wins over the
 * general one.
 */
#include "core/ReportCatalogue.h"

namespace catalogue {

namespace {

using V = Value;

// Turns the Latin-1 literals into QStrings and moves the value list into the row, so each call in
// build() lists its fields in the same order as Entry's members.
Entry entry(const char* control, const char* client, bool right16, Ask ask, bool fileCheck, const char* file, bool relocated,
            QList<Value> values, const char* caption, bool exportOffer)
{
    return Entry{QString::fromLatin1(control),
                 QString::fromLatin1(client),
                 right16,
                 ask,
                 fileCheck,
                 QString::fromLatin1(file),
                 relocated,
                 std::move(values),
                 QString::fromLatin1(caption),
                 exportOffer};
}

QList<Entry> build()
{
    // The shared lists name the parameter orders that recur. ftPAca and ftPAac differ only in
    // whether Company or Address follows PA, and parameters() emits values in exactly the listed
    // order, so the two are not interchangeable.
    const Ask P = Ask::Period;
    const QList<V> ftcau{V::From, V::To, V::Company, V::Address, V::User};
    const QList<V> ftca{V::From, V::To, V::Company, V::Address};
    const QList<V> ftPAca{V::From, V::To, V::PA, V::Company, V::Address};
    const QList<V> ftPAac{V::From, V::To, V::PA, V::Address, V::Company};
    // Control names repeat on purpose. mnuMonthRepMonth and menuIncomeReportDetailed have a BEZ
    // row and a general row. mnuCharge and mnuCash have a VUL row that asks for the period and
    // passes four values, while other clients get the Marker test and pass only the group letter.
    return {
        entry("mnuABGMonth", "", false, P, false, "PulmoMonthly.rpt", false, {V::From, V::To}, "ABG Daily Report", false),
        entry("mnuABGDaily", "", false, P, false, "ABGMonthlyReport.rpt", false, ftcau, "ABG Monthly Report", false),
        entry("mnuProcedureStat", "", false, P, false, "StatisticalReport.rpt", false, ftcau, "Statistical Report", false),
        entry("mnuMedsSuppliesDaily", "", false, P, false, "PulmoMonthlyINV.rpt", false, ftca, "Daily Report", false),
        entry("mnuMedsSuppliesStat", "", false, P, false, "StatisticalReportMedsSupplies.rpt", false, ftcau, "Statistical Report",
              false),
        entry("mnuDoctorContribution", "", false, P, false, "DoctorsContribution.rpt", false,
              {V::Company, V::Address, V::PulmoDept, V::From, V::To}, "Doctor Contribution Report", false),
        entry("mnuMonthRepMonth", "BEZ", true, P, false, "PulmoMonthly.RPT", false, {V::From, V::To, V::Company},
              "Monthly Report", true),
        entry("mnuMonthRepMonth", "", true, P, true, "PulmoMonthly.rpt", false,
              {V::From, V::To, V::PA, V::Address, V::Company, V::Client}, "Monthly REPORT", false),
        entry("mnuMonthDiagnostic", "", true, P, true, "ReportStatistical.rpt", false, ftPAac, "INCOME REPORT", false),
        entry("menuIncomeReportDetailed", "BEZ", true, P, false, "IncomeReport_Detailed.RPT", true, ftPAca, "Monthly Report",
              true),
        entry("menuIncomeReportDetailed", "", true, P, true, "ReportIncome.rpt", false, ftPAac, "INCOME REPORT", false),
        entry("menuIncomeReportSummary", "", true, P, false, "IncomeReport_Summary.RPT", true, ftPAca, "Monthly Report", true),
        entry("mnuCommission", "", true, P, true, "CommissionReport.rpt", false, {V::From, V::To, V::Address, V::Company},
              "COMMISSION REPORT", false),
        entry("mnuPharmaRequest", "", true, P, false, "rptStatusReport.rpt", false, {V::From, V::To, V::Company},
              "Pharmacy Request Report", false),
        entry("mnuABGReport", "", false, P, false, "PulmoResultABGMonthly.rpt", false, ftca, "Monthly Report", false),
        entry("mnuABGExam", "", true, P, false, "CensusReport_Exams.RPT", false, ftcau, "Monthly Report", true),
        entry("mnuProcedureCensus", "", true, P, false, "CensusReport_Procedures.RPT", false, ftcau, "Monthly Report", true),
        entry("mnuSuppliesCensus", "", true, P, false, "CensusReport_Supplies.RPT", false, ftcau, "Monthly Report", true),
        entry("mnuPromissory", "", true, P, false, "PromissoryNote.RPT", false, {V::From, V::To, V::Company}, "Monthly Report",
              true),
        entry("mnuInSummary", "", false, P, false, "PulmoMonthlyReport_InPatient.rpt", false, ftca, "In Patient Summary Report",
              false),
        entry("mnuOutSummary", "", false, P, false, "PulmoMonthlyReport_OutPatient.rpt", false, ftca,
              "Out Patient Summary Report", false),
        entry("mnuCashSummary", "", false, P, false, "PulmoMonthlyReport_Cash.rpt", false, ftca, "Cash Patient Summary Report",
              false),
        entry("mnuPrepaid", "", false, P, false, "PulmoMonthlyReport_Prepaid.rpt", false, ftca, "Prepaid Summary Report", false),
        entry("menuRental", "", false, P, false, "RentalReport.rpt", false, {V::Company, V::Address, V::From, V::To, V::User},
              "Rental Report", false),
        entry("mnuMonthlyReportSupplies", "", false, P, false, "PulmoMonthlyINV.rpt", false, ftca, "Monthly Report Supplies",
              false),
        entry("mnuInPatient", "", false, P, false, "IncomeReport_Newer.rpt", false, ftPAca, "In-Patient Income Report", false),
        entry("mnuOutPatient", "", false, P, false, "IncomeReport_OPDNewer.rpt", false, ftPAca, "Out-Patient Income Report",
              false),
        entry("mnuProcedureStatistical", "", false, P, false, "StatisticalReport.rpt", false, ftcau, "Statistical Report", false),
        entry("mnuMedsStat", "", false, P, false, "StatisticalReportMedsSupplies.rpt", false, ftcau, "Statistical Report", false),
        entry("mnuCharge", "VUL", false, P, false, "PulmoDailyIncomeReport.RPT", false, {V::GroupA, V::From, V::To, V::User},
              "Daily Income Report (CHARGE PATIENTS)", false),
        entry("mnuCharge", "", false, Ask::Marker, false, "PulmoDailyIncomeReport.RPT", false, {V::GroupA},
              "Daily Income Report (CHARGE PATIENTS)", false),
        entry("mnuCash", "VUL", false, P, false, "PulmoDailyIncomeReport.RPT", false, {V::GroupB, V::From, V::To, V::User},
              "Daily Income Report (CASH PATIENTS)", false),
        entry("mnuCash", "", false, Ask::Marker, false, "PulmoDailyIncomeReport.RPT", false, {V::GroupB},
              "Daily Income Report (CASH PATIENTS)", false),
        entry("mnuAll", "", false, P, false, "PulmoDailyIncomeReport.RPT", false, {V::GroupC, V::From, V::To, V::User},
              "Daily Income Report (ALL PATIENTS)", false),
    };
}

} // namespace

const QList<Entry>& entries()
{
    // A function-local static, so the table is built on the first call only and the returned
    // reference stays valid for the rest of the program.
    static const QList<Entry> all = build();
    return all;
}

// The control name is matched case-insensitively, but the client code is matched exactly. For
// example, ("MNUCHARGE", "VUL") gives the VUL row, ("mnuCharge", "BEZ") gives the general Marker
// row, and an unknown control gives null. An empty client argument never picks a named row.
const Entry* entryFor(const QString& control, const QString& client)
{
    const Entry* any = nullptr;
    for (const Entry& e : entries()) {
        if (e.control.compare(control, Qt::CaseInsensitive) != 0)
            continue;
        if (!e.client.isEmpty() && e.client == client)
            return &e;
        // Only the first general row is kept, and the scan goes on because a row naming this
        // client may still come later.
        if (e.client.isEmpty() && !any)
            any = &e;
    }
    return any;
}

// Emits one element per Value in e.values. The user-supplied values come from v, and PA, PulmoDept
// and the group letters are fixed strings. For example, the VUL mnuCharge row gives {"A", from,
// to, user}. Every Value has a case, so nothing is skipped.
QVariantList parameters(const Entry& e, const Values& v)
{
    QVariantList out;
    for (Value k : e.values) {
        switch (k) {
        case V::From: out << v.from; break;
        case V::To: out << v.to; break;
        case V::Company: out << v.company; break;
        case V::Address: out << v.address; break;
        case V::User: out << v.user; break;
        case V::Client: out << v.client; break;
        case V::PA: out << QStringLiteral("PA"); break;
        case V::PulmoDept: out << QStringLiteral("Pulmonary Department"); break;
        case V::GroupA: out << QStringLiteral("A"); break;
        case V::GroupB: out << QStringLiteral("B"); break;
        case V::GroupC: out << QStringLiteral("C"); break;
        }
    }
    return out;
}

} // namespace catalogue
