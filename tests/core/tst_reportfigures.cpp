// Every template of Reports/ printed from a hospital at its largest figures: the demo hospital at
// work (this and last month, every moment with its time) with every charge, fee and bill line at
// 9,999,999.99 for a quantity of 9,999, so that the reports' totals run to twelve figures and more.
// No figure on a page ends in "…", and none is set in a size too small to be read easily.
#include "support/TestDb.h"

#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "requests/ChargeSlips.h"
#include "results/ResultLayout.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace modGlobals;

namespace {

// How a template is printed: its file, the parameters by position, and whether its tables are
// pointed at the department's database first (as the ledger's are).
struct Printing {
    QString name;
    QString file;
    QVariantList params;
    bool relocated = false;
};

// The smallest size a figure set smaller for its room may take: three quarters of the reports'
// 8 points.
constexpr qreal kSmallestReadable = 6.0;

} // namespace

Q_DECLARE_METATYPE(Printing)

class TstReportFigures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase()
    {
        modGlobals::ReleaseAll();
        m_t.reset();
    }

    void noFigureIsCut_data();
    void noFigureIsCut();
    void everyTemplateIsSwept();

private:
    std::unique_ptr<TestDb> m_t;
    QList<Printing> m_printings;
    qdb::Database& db() { return m_t->db(); }
    QString first(const QString& sql) { return db().scalar(sql).toString(); }
    void plan();
};

void TstReportFigures::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    hdb::fillWorkDemo(db());
    QVERIFY(modMain::ReadHospitalSettings(db()));
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    QVERIFY(gobjCurrentUser->login("1001", "chief1001"));
    gstrEmployeeCode = "1001";
    gstrRevenueID = "PA";
    modMain::SetAppPath(qEnvironmentVariable("QUELLORA_SOURCE_DIR"));

    // Every line of every table at the largest amount and quantity a line holds (signs kept).
    const qdb::RecordSet tables = db().query("SELECT name FROM sqlite_master WHERE type = 'table'");
    int enlarged = 0;
    for (int t = 0; t < tables.rowCount(); ++t) {
        const QString table = tables.text(t, 0);
        const qdb::RecordSet columns = db().query(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
        for (int c = 0; c < columns.rowCount(); ++c) {
            const QString column = columns.text(c, 0);
            const char* largest = nullptr;
            if (column.compare("Amount", Qt::CaseInsensitive) == 0 || column.compare("ReaderFee", Qt::CaseInsensitive) == 0)
                largest = "9999999.99";
            else if (column.compare("Quantity", Qt::CaseInsensitive) == 0)
                largest = "9999";
            if (!largest)
                continue;
            enlarged += db().exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = CASE WHEN \"%2\" < 0 THEN -%3 ELSE %3 END "
                                                 "WHERE \"%2\" <> 0")
                                      .arg(table, column, QLatin1String(largest)));
        }
    }
    QVERIFY(enlarged > 1000);
    plan();
}

// One printing of every template, each as the program prints it, on the largest figures.
void TstReportFigures::plan()
{
    const QDate to = QDate::currentDate(), from = QDate(to.year(), to.month(), 1).addMonths(-1);
    const QString f = qdt::shortDate(from), t = qdt::shortDate(to);
    const QString user = gobjCurrentUser->employeename();
    auto add = [this](const QString& name, const QString& file, const QVariantList& params, bool relocated = false) {
        m_printings << Printing{name, file, params, relocated};
    };

    // The period reports of the menus and the outlook bar.
    for (const char* file : {"PulmoMonthly.rpt", "ABGMonthlyReport.rpt", "PulmoResultABGMonthly.rpt", "StatisticalReport.rpt",
                             "PulmoStatisticalReport.RPT", "StatisticalReportMedsSupplies.rpt", "PulmoMonthlyINV.rpt",
                             "CommissionReport.rpt", "ReportStatistical.rpt", "ReportIncome.rpt", "IncomeReport_Detailed.RPT",
                             "IncomeReport_Summary.RPT", "IncomeReport_Newer.rpt", "IncomeReport_OPDNewer.rpt",
                             "rptStatusReport.rpt", "CensusReport_Exams.RPT", "CensusReport_Procedures.RPT",
                             "CensusReport_Supplies.RPT", "PulmoMonthlyReport_InPatient.rpt", "PulmoMonthlyReport_OutPatient.rpt",
                             "PulmoMonthlyReport_Cash.rpt", "PulmoMonthlyReport_Prepaid.rpt", "PromissoryNote.RPT"})
        add(file, file, {f, t, gstrCompany, gstrAddress, user});
    add("DoctorsContribution.rpt", "DoctorsContribution.rpt", {gstrCompany, gstrAddress, "PA", f, t});
    add("RentalReport.rpt", "RentalReport.rpt", {gstrCompany, gstrAddress, f, t, user});
    add("PulmoDailyIncomeReport.RPT", "PulmoDailyIncomeReport.RPT", {"C", f, t, user});
    add("PulmoMonthlyReport.RPT", "PulmoMonthlyReport.RPT", {qdt::usDate(from), qdt::usDate(to), "3", "x", "x"});
    add("PulmoMonthlyReport_PerExam.RPT", "PulmoMonthlyReport_PerExam.RPT",
        {qdt::usDate(from), qdt::usDate(to), "3",
         first("SELECT ItemID FROM CLINICAL_AREA..tbPulmoMaster GROUP BY ItemID ORDER BY count(*) DESC LIMIT 1"), gstrAddress});
    add("listuserlogs.rpt", "listuserlogs.rpt", {"3", "", "", gstrCompany, gstrAddress});

    // The census of today, built first as the outlook bar builds it.
    for (const auto& [procedure, file] : {std::pair{"PATIENT_DATA..sp_adm_censusbystation", "CensusByStation.RPT"},
                                          std::pair{"patient_data..sp_adm_censusallpatient", "GrandCensus.RPT"}}) {
        db().call(procedure, {qdt::ymdSlash(to), QString()});
        add(file, file, {qdt::usDate(to)});
    }

    // A charge slip reprinted: the slip with the most lines, put back into the print buffer.
    const QString reference = first("SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum <> '' "
                                    "GROUP BY RefNum ORDER BY count(*) DESC, RefNum LIMIT 1");
    const QString slip = chargeslips::refillForReprint(db(), reference, gstrEmployeeCode, "PA");
    const QString slipPatient = first(QStringLiteral("SELECT IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = '%1'").arg(reference));
    add("PulmoChargeSlip_New.rpt", "PulmoChargeSlip_New.rpt", {slip, slipPatient, "PA", user, gstrCompany, gstrAddress});
    add("ChargeSlipNew.rpt", "ChargeSlipNew.rpt", {gstrCompany, gstrAddress, user, slip, slipPatient, "PA"});
    const QString slipHosp = first(QStringLiteral("SELECT HospNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = '%1'").arg(reference));
    add("RequestForm.rpt", "RequestForm.rpt", {"PA", slipHosp, reference, user});

    // The ward's requests of the patient with the most of them.
    for (const auto& [revenue, file] : {std::pair{"PH", "PharmacyRequestByPatient.RPT"}, std::pair{"CS", "CSRRequestByPatient.RPT"}}) {
        const QString id = first(QStringLiteral("SELECT IdNum FROM STATION..tbNurseLogBook WHERE RevenueID = '%1' AND "
                                                "RequestingDept = 'PA' GROUP BY IdNum ORDER BY count(*) DESC, IdNum LIMIT 1")
                                     .arg(revenue));
        add(file, file, {id, gstrCompany, gstrAddress, user});
    }
    add("PrintNebulization.RPT", "PrintNebulization.RPT",
        {first("SELECT IdNum FROM CLINICAL_AREA..tbPulmoNebulization GROUP BY IdNum ORDER BY count(*) DESC LIMIT 1")});
    for (const auto& [code, file] : {std::pair{"", "PulmoNurseRequestForm.rpt"}, std::pair{"00", "PulmoNurseRequestForm_Recognize.rpt"}}) {
        const qdb::RecordSet r = db().query(
            QStringLiteral("SELECT IdNum, ControlNum, RequestDate, RequestingNurse FROM STATION..tbNurseCommunicationFile "
                           "WHERE RevenueID = 'PA' AND coalesce(RecordStatus, '') = '' %1 "
                           "GROUP BY IdNum ORDER BY count(*) DESC, IdNum LIMIT 1")
                .arg(QString(code).isEmpty() ? QString() : QStringLiteral("AND RequestCode = '00'")));
        QVERIFY2(!r.isEmpty(), file);
        add(file, file,
            {r.text(0, "IdNum"), gstrCompany, gstrAddress, "DELA CRUZ-SANTIAGO, MARIA CONCEPCION", r.text(0, "ControlNum"), "ICU-301",
             r.text(0, "RequestDate"), r.text(0, "RequestingNurse"), user});
    }

    // The result forms of every layout, each with its own saved result.
    for (const results::ResultLayout* layout :
         {&results::travoLayout(), &results::defaultLayout(), &results::nexowLayout(), &results::gavLayout(),
          &results::vokaLayout(), &results::bezLayout(), &results::jatLayout(), &results::arterialLayout(),
          &results::peakLayout()}) {
        const QString request =
            first(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoResult WHERE Layout = '%1' LIMIT 1").arg(layout->window));
        QVERIFY2(!request.isEmpty(), qPrintable(layout->window));
        add(layout->window + " " + layout->print.report, layout->print.report,
            results::printParameters(*layout, request, gstrCompany, gstrAddress, user));
    }

    // The statement of account and the department's ledger of the in-patient with the most bill lines.
    const QString billed = first("SELECT b.IdNum FROM BILLING..tbBillTransaction b JOIN PATIENT_DATA..tbPatient p ON p.IdNum = b.IdNum "
                                 "WHERE b.RevenueID = 'PA' GROUP BY b.IdNum ORDER BY count(*) DESC, b.IdNum LIMIT 1");
    add("soa_departmental.rpt", "soa_departmental.rpt", {billed, gstrAddress, "PA", billed});
    db().call("Clinical_Area..spPulmo_Ledger", {"I", billed, "PA", gstrEmployeeCode});
    add("QELLedger.rpt", "QELLedger.rpt",
        {gstrCompany, gstrAddress, "", "Patient's QEL Ledger", gstrEmployeeCode, "DELA CRUZ-SANTIAGO, MARIA CONCEPCION",
         gstrAddress, "", billed, gstrCompany, billed, "", "ICU-301", qdt::usDate(from), "12:59 PM", qdt::usDate(to), "12:59 PM"},
        true);
}

void TstReportFigures::noFigureIsCut_data()
{
    QTest::addColumn<Printing>("printing");
    for (const Printing& p : std::as_const(m_printings))
        QTest::newRow(qPrintable(p.name)) << p;
}

// Each template printed on the largest figures: rows to print, the figures whole, none too small.
void TstReportFigures::noFigureIsCut()
{
    QFETCH(Printing, printing);
    if (printing.relocated)
        modMain::OpenReportRelocated(modMain::ReportPath(printing.file), "CLINICAL_AREA", printing.params);
    else
        modMain::OpenReport(modMain::ReportPath(printing.file), "CLINICAL_AREA", printing.params);
    QVERIFY(gobjReport);
    qrep::Report& report = *gobjReport;
    int rows = 0;
    for (int i = 0; i < report.tableCount(); ++i)
        rows += report.tableData(i).rowCount();
    QVERIFY2(rows > 0, "nothing to print");
    const qrep::Document& d = report.document();

    // A figure cut: an ellipsis right after a digit, or after a digit and its mark ("139,000,000.…",
    // "03:27:…").
    static const QRegularExpression cut(QStringLiteral("\\d[,.:/-]?\\x{2026}"));
    QStringList faults;
    for (int p = 0; p < d.pageCount(); ++p) {
        for (const qrep::TextItem& t : d.pages[size_t(p)].texts) {
            if (t.text.contains(cut))
                faults << QStringLiteral("page %1: cut \"%2\"").arg(p + 1).arg(t.text);
            const qreal size = d.fonts[size_t(t.font)].size;
            if (size < kSmallestReadable)
                faults << QStringLiteral("page %1: \"%2\" in %3 points").arg(p + 1).arg(t.text).arg(size);
        }
    }
    gobjReport.reset();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join('\n')));
}

// The sweep leaves out no template of Reports/.
void TstReportFigures::everyTemplateIsSwept()
{
    QStringList swept;
    for (const Printing& p : std::as_const(m_printings))
        swept << p.file.toLower();
    QStringList missing;
    for (const QString& file : QDir(modMain::AppPath() + "/Reports").entryList(QDir::Files))
        if (!swept.contains(file.toLower()))
            missing << file;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
}

QTEST_MAIN(TstReportFigures)
#include "tst_reportfigures.moc"
