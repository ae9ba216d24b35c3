// Every template of Reports/ printed from a hospital at its largest figures and longest names: the
// demo hospital at work (this and last month, every moment with its time) with every charge, fee and
// bill line at 9,999,999.99 for a quantity of 9,999, so that the reports' totals run to twelve figures
// and more, and with the long names of a hospital whose people have compound family names. No figure
// on a page ends in "…" or is set in a size too small to be read easily; no two texts of a page are
// drawn over each other; outside the detail columns no text is shortened, and every long name prints
// whole wherever a band line carries it. Each result form prints every value its window saved, each
// typed at a technician's length, whole.
#include "support/DrawnText.h"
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
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <cmath>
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
    QStringList typed; // what a technician typed into the result window: each prints whole
};

// The smallest size a figure set smaller for its room may take: three quarters of the reports'
// 8 points.
constexpr qreal kSmallestReadable = 6.0;

// Two drawn texts may touch; overlapping by more than this is drawing one over the other.
constexpr qreal kOverlap = 0.1;

struct Person {
    QString last, first, middle;
    QString name() const { return last + ", " + first + " " + middle; }
};

// Long real names in every text field the reports print.
const Person kPatient{"MONTEMAYOR-VILLAFUERTE-ZALDIVAR", "MARIA CONCEPCION", "BUENCAMINO"};
const Person kDoctor{"SANTOS-VILLAREAL", "MARIA CONCEPCION", "DE LOS REYES"};
const Person kUser{"CUNANAN-PANGILINAN", "JOEL ANTHONY", "PANGAN"};
const QString kNurse = QStringLiteral("DE GUZMAN-MACARAEG, ROSARIO THERESA VILLANUEVA, RN");
const QString kTherapist = QStringLiteral("BUENAVENTURA-CASTILLO, MARIA LOURDES SANTIAGO, RTRP");
const QString kDiagnosis = QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK; CHRONIC OBSTRUCTIVE PULMONARY "
                                          "DISEASE IN ACUTE EXACERBATION; GERD");
const QString kHospital = QStringLiteral("DON EMILIANO ZALDIVAR-VILLAFUERTE, SR. MEMORIAL MEDICAL CENTER, INC.");
const QString kAddress = QStringLiteral("GENERAL EMILIO AGUINALDO HIGHWAY CORNER DON PLACIDO CAMPOS AVENUE, "
                                        "BARANGAY SAN AGUSTIN III, DASMARINAS CITY, CAVITE");
const QString kCompany = QStringLiteral("PHILIPPINE HEALTH MAINTENANCE ORGANIZATION AND INSURANCE COOPERATIVE, INC.");

// What technicians type into the boxes of the result windows, at their length: one text for each of
// the values Result1..Result19 (a value with its remark, a device or set-up, a site), and for the
// named boxes of the windows that have them. The boxes a form prints on a band line of their own
// (the arterial form's Sample #, Accession # and FIO2, the peak flow form's Height) get a text longer
// than that line, whose end holds no figure: only a line that wraps prints it whole.
const QStringList kTypedValues = {
    "SIMV MODE, PRESSURE SUPPORT 10 CMH2O, PEEP 8 CMH2O",
    "LACTATE 2.1 MMOL/L AT 02:12 PM, REPEAT IN 6 HOURS",
    "AC MODE VT 450 ML, RR 16, PEEP 8 CMH2O, FIO2 60%",
    "RIGHT RADIAL ARTERY, MODIFIED ALLEN'S TEST POSITIVE",
    "NASAL CANNULA AT 3 LPM, SHIFTED TO VENTURI MASK 40%",
    "SECOND SAMPLE, DRAWN 20 MINUTES AFTER NEW SETTINGS",
    "MECHANICAL VENTILATOR SIMV, HEATED HUMIDIFIER ON LINE",
    "TIDAL VOLUME 420 ML MEASURED, 450 ML SET ON THE VENTILATOR",
    "BLOOD UREA NITROGEN FROM THE MORNING LABORATORY RESULTS",
    "POTASSIUM 3.1 MMOL/L, ATTENDING PHYSICIAN INFORMED AT 02:15 PM",
    "HEMOLYZED, REPEAT SAMPLE REQUESTED FROM THE WARD NURSE",
    "TAKEN DURING SPONTANEOUS BREATHING TRIAL ON T-PIECE 40%",
    "PATIENT SHIVERING DURING COLLECTION, TEMPERATURE 38.9 C",
    "READ ON THE SECOND ANALYZER, FIRST CARTRIDGE REJECTED",
    "VENTURI MASK 50%, PATIENT MOUTH BREATHING, SPO2 91%",
    "CALCULATED WITH THE BAROMETRIC PRESSURE OF 760 MMHG",
    "ALVEOLAR-ARTERIAL GRADIENT WIDENED, FOR CORRELATION",
    "ARTERIAL-ALVEOLAR RATIO LOW, SUGGESTS SHUNT PHYSIOLOGY",
    "FIO2 40% VIA HIGH FLOW NASAL CANNULA AT 40 LPM, HUMIDIFIED AND WARMED, WEANED FROM THE NON-REBREATHER MASK "
    "OVERNIGHT AS THE SATURATION IMPROVED, TO BE REASSESSED BY THE ATTENDING PHYSICIAN ON ROUNDS",
};
const QString kSampleNum = QStringLiteral("ABG-2026-04417, SECOND SAMPLE OF THE MORNING, THE FIRST ONE CLOTTED IN THE "
                                          "SYRINGE BEFORE IT REACHED THE ANALYZER");
const QString kAccessionNum = QStringLiteral("ACC-0099123, LABORATORY REFERENCE 2026-1130-0042 STAT, RELABELLED AT THE "
                                             "NURSES STATION AFTER THE WARD SENT IT WITHOUT A LABEL");
const QString kSampleType = QStringLiteral("ARTERIAL, RIGHT RADIAL LINE, HEPARINIZED SYRINGE, ON ICE");
const QString kTemperature = QStringLiteral("38.9 C AXILLARY, FEBRILE SINCE 06:00 AM, ON PARACETAMOL");
const QString kCaseNum = QStringLiteral("CASE 2026-0417, ICU READMISSION WITHIN 48 HOURS OF TRANSFER");
const QString kInterpretation = QStringLiteral("PARTIALLY COMPENSATED RESPIRATORY ACIDOSIS WITH MODERATE HYPOXEMIA; "
                                               "CORRELATE CLINICALLY AND REPEAT AFTER THE VENTILATOR IS ADJUSTED");
const QString kHeight = QStringLiteral("162 CM AS STATED BY THE PATIENT, UNABLE TO STAND FOR IT; ARM SPAN NOT MEASURED "
                                       "BECAUSE OF THE CAST ON THE LEFT FOREARM, TO BE CONFIRMED BY THE WARD NURSE");
const QStringList kTrials = {"320 L/MIN PRE-BRONCHODILATOR, POOR EFFORT", "380 L/MIN PRE-BRONCHODILATOR, GOOD TECHNIQUE",
                             "410 L/MIN POST-BRONCHODILATOR, BEST OF THE THREE TRIALS"};

QStringList longValues()
{
    return {kPatient.name(), kDoctor.name(), kUser.name(), kNurse, kTherapist, kDiagnosis, kHospital, kAddress, kCompany};
}

bool same(qreal a, qreal b) { return std::abs(a - b) < 0.01; }

// A text as printed is `whole`, or its start shortened with "…".
bool startsAs(const QString& shown, const QString& whole)
{
    static const QString ellipsis(QChar(0x2026));
    return shown == whole || (shown.endsWith(ellipsis) && whole.startsWith(shown.chopped(1).trimmed()));
}

// The detail columns of a printing: each column's heading and the values of its field.
struct DetailColumn {
    QString heading;
    QSet<QString> values;
};

std::vector<DetailColumn> detailColumns(qrep::Report& report)
{
    const qrep::Template& tp = report.layout();
    const qdb::RecordSet& rows =
        report.tableData(report.tableIndex(tp.detailTable.isEmpty() ? tp.tables.value(0).name : tp.detailTable));
    std::vector<DetailColumn> columns;
    for (const qrep::ColumnDef& c : tp.columns) {
        DetailColumn column{c.heading, {}};
        const int field = rows.columnIndex(c.source.isEmpty() ? c.heading : c.source);
        for (int r = 0; r < rows.rowCount() && field >= 0; ++r)
            column.values.insert(rows.text(r, field));
        columns.push_back(std::move(column));
    }
    return columns;
}

// The texts of a page's detail columns: a column's heading, and its cells, each in the heading's room
// and showing one of the column's values, or the start of one shortened with "…".
std::vector<bool> detailCells(const qrep::Page& page, const std::vector<DetailColumn>& columns)
{
    std::vector<bool> cell(page.texts.size(), false);
    for (const DetailColumn& c : columns) {
        // The heading: the topmost text that shows it (the column headings print above the rows).
        const qrep::TextItem* heading = nullptr;
        for (const qrep::TextItem& t : page.texts)
            if (startsAs(t.text, c.heading) && (!heading || t.rect.top() < heading->rect.top()))
                heading = &t;
        if (!heading)
            continue;
        cell[size_t(heading - page.texts.data())] = true;
        for (size_t i = 0; i < page.texts.size(); ++i) {
            const qrep::TextItem& t = page.texts[i];
            if (cell[i] || !same(t.rect.left(), heading->rect.left()) || !same(t.rect.width(), heading->rect.width()))
                continue;
            cell[i] = c.values.contains(t.text) ||
                      std::any_of(c.values.begin(), c.values.end(), [&](const QString& v) { return startsAs(t.text, v); });
        }
    }
    return cell;
}

// The texts of a page outside the detail columns, each wrapped text's lines joined: a line that goes on
// on the next line is continued there in the same room (left, width and alignment).
QStringList bandTexts(const qrep::Page& page, const std::vector<bool>& cell)
{
    std::vector<const qrep::TextItem*> items;
    for (size_t i = 0; i < page.texts.size(); ++i)
        if (!cell[i])
            items.push_back(&page.texts[i]);
    std::stable_sort(items.begin(), items.end(),
                     [](const qrep::TextItem* a, const qrep::TextItem* b) { return a->rect.top() < b->rect.top(); });
    QStringList texts;
    std::vector<bool> used(items.size(), false);
    for (size_t i = 0; i < items.size(); ++i) {
        if (used[i])
            continue;
        QString text = items[i]->text;
        const qrep::TextItem* last = items[i];
        for (size_t k = i + 1; k < items.size(); ++k) {
            const qrep::TextItem* t = items[k];
            if (!used[k] && t->align == last->align && same(t->rect.left(), last->rect.left()) &&
                same(t->rect.width(), last->rect.width()) && std::abs(t->rect.top() - last->rect.bottom()) < 0.5) {
                text += ' ' + t->text;
                used[k] = true;
                last = t;
            }
        }
        texts << text;
    }
    return texts;
}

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

    void printsWhole_data();
    void printsWhole();
    void everyTemplateIsSwept();

private:
    std::unique_ptr<TestDb> m_t;
    QList<Printing> m_printings;
    QSet<QString> m_printedWhole; // the long values some band line printed whole
    qdb::Database& db() { return m_t->db(); }
    QString first(const QString& sql) { return db().scalar(sql).toString(); }
    void plan();
    QStringList typeResult(const results::ResultLayout& layout, const QString& request);
};

void TstReportFigures::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    hdb::fillWorkDemo(db());

    // Every name the reports print at its longest: the people's own records, the names copied onto
    // the department's rows, the result's diagnosis, the hospital itself.
    const QString person = QStringLiteral("LastName = ?, FirstName = ?, MiddleName = ?");
    const std::pair<QString, std::pair<QString, qdb::Params>> named[] = {
        {"PATIENT_DATA..tbMaster", {person, {kPatient.last, kPatient.first, kPatient.middle}}},
        {"PATIENT_DATA..tbCashPatient", {person, {kPatient.last, kPatient.first, kPatient.middle}}},
        {"BUILD_FILE..tbCoDoctor", {person, {kDoctor.last, kDoctor.first, kDoctor.middle}}},
        {"PASSWORD..tbPasswordMaster", {person, {kUser.last, kUser.first, kUser.middle}}},
        {"CLINICAL_AREA..tbPulmoTherapist",
         {"PulmoTherapist1 = ?, PulmoTherapist2 = ?, PulmoTherapist3 = ?", {kTherapist, kTherapist, kTherapist}}},
        {"CLINICAL_AREA..tbPulmoResult", {"Diagnosis = ?", {kDiagnosis}}},
        {"BUILD_FILE..tbCoCompany", {"Company = ?", {kCompany}}},
        {"PATIENT_DATA..tbHospitalInfo", {"Company = ?, Address1 = ?", {kHospital, kAddress}}},
    };
    for (const auto& [table, update] : named)
        QVERIFY2(db().exec(QStringLiteral("UPDATE %1 SET %2").arg(table, update.first), update.second) > 0, qPrintable(table));
    int copies = 0;
    for (const auto& [column, value] : {std::pair{"PatientName", kPatient.name()}, std::pair{"DoctorName", kDoctor.name()},
                                        std::pair{"RequestingNurse", kNurse}, std::pair{"DischargeNurse", kNurse}}) {
        const qdb::RecordSet tables = db().query(
            "SELECT m.name FROM sqlite_master m JOIN pragma_table_info(m.name) c WHERE m.type = 'table' AND c.name = ?",
            {column});
        for (int t = 0; t < tables.rowCount(); ++t)
            copies += db().exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE \"%2\" <> ''").arg(tables.text(t, 0), column),
                                {value});
    }
    QVERIFY(copies > 100);
    QVERIFY(modMain::ReadHospitalSettings(db()));
    QCOMPARE(gstrCompany, kHospital);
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
            {r.text(0, "IdNum"), gstrCompany, gstrAddress, kPatient.name(), r.text(0, "ControlNum"), "ICU-301",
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
        m_printings.last().typed = typeResult(*layout, request);
    }

    // The statement of account and the department's ledger of the in-patient with the most bill lines.
    const QString billed = first("SELECT b.IdNum FROM BILLING..tbBillTransaction b JOIN PATIENT_DATA..tbPatient p ON p.IdNum = b.IdNum "
                                 "WHERE b.RevenueID = 'PA' GROUP BY b.IdNum ORDER BY count(*) DESC, b.IdNum LIMIT 1");
    add("soa_departmental.rpt", "soa_departmental.rpt", {billed, gstrAddress, "PA", billed});
    db().call("Clinical_Area..spPulmo_Ledger", {"I", billed, "PA", gstrEmployeeCode});
    add("QELLedger.rpt", "QELLedger.rpt",
        {gstrCompany, gstrAddress, "", "Patient's QEL Ledger", gstrEmployeeCode, kPatient.name(), kAddress,
         "DASMARINAS CITY, CAVITE", billed, kCompany, billed, "", "ICU-301", qdt::usDate(from), "12:59 PM", qdt::usDate(to),
         "12:59 PM"},
        true);
}

// The saved result of `request` as a technician types at length into every box of the layout's window
// that its form prints: each printed value (the positions the layout labels), the interpretation, the
// case number, the sample's boxes, the height and the trials. Gives what was typed.
QStringList TstReportFigures::typeResult(const results::ResultLayout& layout, const QString& request)
{
    QStringList typed;
    auto type = [&](const QString& column, const QString& text) {
        if (db().exec(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoResult SET %1 = ? WHERE RequestNum = ?").arg(column),
                      {text, request}) == 1)
            typed << text;
    };
    const qdb::RecordSet positions = db().query("SELECT Position FROM CLINICAL_AREA..tbPulmoResultLabel "
                                                "WHERE Layout = ? AND Kind = 'V' ORDER BY Position",
                                                {layout.window});
    for (int i = 0; i < positions.rowCount(); ++i) {
        const int position = positions.value(i, 0).toInt();
        type(QStringLiteral("Result%1").arg(position), kTypedValues.value(position - 1));
    }
    if (layout.caseNumber)
        type("CaseNum", kCaseNum);
    if (layout.namedProfile)
        for (const auto& [column, text] : {std::pair{"SampleNum", kSampleNum}, std::pair{"AccessionNum", kAccessionNum},
                                           std::pair{"SampleType", kSampleType}, std::pair{"Temperature", kTemperature}})
            type(column, text);
    if (layout.peakFlow) {
        type("Height", kHeight);
        for (int k = 0; k < kTrials.size(); ++k)
            type(QStringLiteral("trial%1").arg(k + 1), kTrials[k]);
    }
    if (layout.interpretation == results::Interpretation::Tab && !layout.peakFlow)
        type("Interpretation", kInterpretation);
    return typed;
}

void TstReportFigures::printsWhole_data()
{
    QTest::addColumn<Printing>("printing");
    for (const Printing& p : std::as_const(m_printings))
        QTest::newRow(qPrintable(p.name)) << p;
}

// Each template printed on the largest figures and the longest names: rows to print, the figures
// whole and none too small, no text drawn over another, nothing but a detail cell shortened, and
// every long value whole wherever a band line prints it.
void TstReportFigures::printsWhole()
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
    static const QString ellipsis(QChar(0x2026));
    const std::vector<DetailColumn> columns = detailColumns(report);
    qrep::TextMeasure measure;
    QStringList faults;
    QStringList printed; // every page's texts, a wrapped text's lines joined
    for (int p = 0; p < d.pageCount(); ++p) {
        const qrep::Page& page = d.pages[size_t(p)];
        const std::vector<bool> cell = detailCells(page, columns);
        std::vector<QRectF> boxes;
        for (size_t i = 0; i < page.texts.size(); ++i) {
            const qrep::TextItem& t = page.texts[i];
            if (t.text.contains(cut))
                faults << QStringLiteral("page %1: cut \"%2\"").arg(p + 1).arg(t.text);
            else if (t.text.endsWith(ellipsis) && !cell[i]) // a band line's text
                faults << QStringLiteral("page %1: shortened \"%2\"").arg(p + 1).arg(t.text);
            const qreal size = d.fonts[size_t(t.font)].size;
            if (size < kSmallestReadable)
                faults << QStringLiteral("page %1: \"%2\" in %3 points").arg(p + 1).arg(t.text).arg(size);
            boxes.push_back(drawnBox(t, d, measure));
            for (size_t k = 0; k < i; ++k) {
                const QRectF both = boxes[i].intersected(boxes[k]);
                if (both.width() > kOverlap && both.height() > kOverlap)
                    faults << QStringLiteral("page %1: \"%2\" over \"%3\" by %4 pt")
                                  .arg(p + 1)
                                  .arg(page.texts[k].text, t.text)
                                  .arg(both.width(), 0, 'f', 1);
            }
        }
        printed << bandTexts(page, cell);
        for (const QString& text : bandTexts(page, cell))
            for (const QString& value : longValues()) {
                if (text.contains(value))
                    m_printedWhole.insert(value);
                else if (text.contains(value.left(12)))
                    faults << QStringLiteral("page %1: \"%2\" not whole in \"%3\"").arg(p + 1).arg(value, text);
            }
    }
    for (const QString& value : std::as_const(printing.typed))
        if (!std::any_of(printed.begin(), printed.end(), [&](const QString& text) { return text.contains(value); }))
            faults << QStringLiteral("typed \"%1\" not printed whole").arg(value);
    gobjReport.reset();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join('\n')));
}

// The sweep leaves out no template of Reports/, and prints each long value of its hospital whole
// somewhere.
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
    QStringList unprinted;
    for (const QString& value : longValues())
        if (!m_printedWhole.contains(value))
            unprinted << value;
    QVERIFY2(unprinted.isEmpty(), qPrintable(unprinted.join('\n')));
}

QTEST_MAIN(TstReportFigures)
#include "tst_reportfigures.moc"
