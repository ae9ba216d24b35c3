// Cash billing on the large generated hospital, with the billing rows the generator does not make:
//  - the assessment list of a period holding 10,000 assessments (sp_PulmoAssessment bound to the
//    window's grid), beside the same grouping as one bare prepared SQLite statement;
//  - the cash patient listing's walk-in search matching 10,000 walk-ins, beside bare SQLite;
//  - a ledger of 5,000 bill lines: spPulmo_Ledger, and the ledger template's query over its rows;
//  - ComputeCDF over 5,000 bill lines;
//  - one posting of five department lines (one transaction: slip number, request numbers, requests).
//
// The hospital file is made once and kept: $QUELLORA_BENCH_BILLING_DB, or
// <temp>/quellora-bench-billing-<patients>.db. Set QUELLORA_BENCH_PATIENTS to change the size.
#include "billing/CashPosting.h"
#include "billing/frmCashPatient.h"
#include "billing/frmListAssessment.h"
#include "billing/modCDF.h"
#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/Windows.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace modGlobals;

namespace {

using bench::patientCount;

// All of these are dated kPeriodStart, the day BM_AssessmentList selects.
const int kAssessments = 10000; // in the benchmark's period
const int kWalkIns = 10000; // named BENCHWALK...
const int kLedgerLines = 5000; // of one admission, department PA
const char* const kPeriodStart = "2026-02-01";

struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = patientCount();
    QString admission, admissionHosp, exam;

    Hospital()
    {
        db = bench::keptHospital("billing", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, patients / 5, 0, patients * 2);
        });
        // The first PA exam is the item of every generated assessment, ledger line and posting
        // line.
        exam = db->scalar("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' ORDER BY QelExamID LIMIT 1")
                   .toString();
        // The eighth current admission (OFFSET 7); the ledger lines and the CDF row below belong
        // to it.
        admission = db->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 1 OFFSET 7")
                        .toString();
        admissionHosp = db->scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {admission}).toString();
        // These rows are added apart from keptHospital's make and checked by their BA numbers, so
        // a kept file gets them once, even if it was made without them.
        if (db->scalar("SELECT count(*) FROM BILLING..tbCashAssessment WHERE RefNum LIKE 'BA%'").toInt() == 0)
            addBillingRows();
        gstrEmployeeCode = "1002";
        gstrRevenueID = "PA";
        // The session and the current user are set before any benchmark builds a window.
        glngLogSequence = ActivityTrail::OpenSession(*db, QVariant(), gstrEmployeeCode, "LogIn:", "2/1/2026 8:00:00 AM");
        gobjCurrentUser.reset(new clsCurrentUser);
    }

    // All rows go in one transaction. Assessment i has two lines dated 8:00 to 17:59 of the period
    // day: i = 123 gives "2026-02-01 11:03:00", number BA123, HospNum BW123, and no OR number
    // since 123 % 3 is 0.
    void addBillingRows()
    {
        qdb::Transaction tx(*db);
        const QString day(kPeriodStart);
        for (int i = 0; i < kAssessments; ++i)
            for (int line = 1; line <= 2; ++line)
                db->exec(
                    "INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, "
                    "RefNum, IdNum, HospNum, DoctorName, Ornumber, LineNo) VALUES(?, ?, 'PA', ?, 1, 350, '1002', ?, 'CASH', ?, "
                    "'DR. BENCH', ?, ?)",
                    {QStringLiteral("BENCH, PATIENT %1").arg(i),
                     day + QStringLiteral(" %1:%2:00")
                               .arg(8 + i % 10, 2, 10, QLatin1Char('0'))
                               .arg(i % 60, 2, 10, QLatin1Char('0')),
                     exam, QStringLiteral("BA%1").arg(i), QStringLiteral("BW%1").arg(i),
                     i % 3 ? QVariant(QStringLiteral("OR9%1").arg(i)) : QVariant(), line});
        // Walk-ins are named BENCHWALK00000 to BENCHWALK09999, and their hospital numbers BW<i>
        // match the assessments' HospNum.
        for (int i = 0; i < kWalkIns; ++i)
            db->exec("INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, "
                     "CivilStatus, RegDate) VALUES(?, ?, 'ANA', 'CRUZ', 'F', '1990-01-02', '36', '1', '2026-01-02 10:00:00')",
                     {QStringLiteral("BW%1").arg(i), QStringLiteral("BENCHWALK%1").arg(i, 5, 10, QLatin1Char('0'))});
        // Ledger line i = 10 is dated 2026-01-11, with amount 110, location 110, and department
        // PH, because every fifth line (i % 5 == 0) is PH and the rest PA.
        for (int i = 0; i < kLedgerLines; ++i)
            db->exec("INSERT INTO BILLING..tbBillTransaction(PatientType, IdNum, HospNum, TransDate, RefNum, ItemID, Amount, "
                     "RevenueID, UserID, Quantity, ChargeKind, LocationID) VALUES('I', ?, ?, ?, ?, ?, ?, ?, '1002', 1, 'D', ?)",
                     {admission, admissionHosp, QStringLiteral("2026-01-%1 09:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                      QStringLiteral("C%1R").arg(900000 + i), exam, 100 + i % 50,
                      i % 5 ? QStringLiteral("PA") : QStringLiteral("PH"), QString::number(100 + i % 20)});
        // A single CDF transaction of 50000 for the admission's hospital number, for ComputeCDF to
        // read.
        db->exec("INSERT INTO BILLING..tbParsCDFTransaction(HospNum, TransDate, Amount) VALUES(?, '2026-01-02', 50000)",
                 {admissionHosp});
        tx.commit();
    }
};

Hospital& hospital()
{
    static Hospital h;
    return h;
}

void BM_AssessmentList(benchmark::State& state)
{
    hospital();
    // Start and end are both set to the period day, so the window's load selects the 10,000
    // assessments.
    frmListAssessment* w = qui::instance<frmListAssessment>();
    const QDateTime day(QDate(2026, 2, 1), QTime(0, 0));
    w->dtSDate->setDateTime(day);
    w->dtEDate->setDateTime(day);
    for (auto _ : state)
        w->LoadAssessments();
    // The grid's rows after the last load.
    state.counters["rows"] = w->mfgrdPatient->rowCountData();
}

// The same grouping as one bare prepared statement, every cell read.
void BM_AssessmentListBare(benchmark::State& state)
{
    Hospital& h = hospital();
    sqlite3_stmt* st = nullptr;
    // The end bound is the next day, exclusive, and LIKE '%' admits every name. The status column
    // shows the OR number if any, otherwise REVOKED, otherwise OPEN.
    sqlite3_prepare_v2(
        h.db->handle(),
        "SELECT max(PatientName), min(TransDate), max(DoctorName), RefNum, sum(Amount), "
        "CASE WHEN max(coalesce(Ornumber, '')) <> '' THEN max(Ornumber) WHEN max(Status) = 'REVOKED' THEN 'REVOKED' "
        "ELSE 'OPEN' END, max(UserID), max(HospNum) FROM \"BILLING.tbCashAssessment\" "
        "WHERE TransDate >= ? AND TransDate < ? AND PatientName LIKE ? GROUP BY RefNum ORDER BY min(TransDate), RefNum",
        -1, &st, nullptr);
    int rows = 0;
    for (auto _ : state) {
        // Rebound each iteration; SQLITE_STATIC suits string literals, which outlive the
        // statement.
        sqlite3_bind_text(st, 1, "2026-02-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "2026-02-02", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "%", -1, SQLITE_STATIC);
        rows = bench::readAll(st, 8);
    }
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}

void BM_WalkInListing(benchmark::State& state)
{
    hospital();
    frmCashPatient* w = qui::instance<frmCashPatient>();
    w->cboSearchBy->addItems({QStringLiteral("Out-Patient"), QStringLiteral("Walk In"), QStringLiteral("In-Patient")});
    // Index 1 is "Walk In" among the three items just added.
    w->cboSearchBy->setCurrentIndex(1);
    w->txtName->setText(QStringLiteral("BENCHWALK"));
    for (auto _ : state)
        w->cmdSearch_Click();
    state.counters["rows"] = w->grdOutPatient->rowCountData();
}

void BM_WalkInListingBare(benchmark::State& state)
{
    Hospital& h = hospital();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        h.db->handle(),
        "SELECT HospNum, HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, Town, BirthDate, Age, "
        "CivilStatus, Sex FROM \"PATIENT_DATA.tbCashPatient\" WHERE LastName LIKE ? ORDER BY LastName, FirstName, HospNum",
        -1, &st, nullptr);
    int rows = 0;
    for (auto _ : state) {
        // The prefix matches all 10,000 BENCHWALK names.
        sqlite3_bind_text(st, 1, "BENCHWALK%", -1, SQLITE_STATIC);
        rows = bench::readAll(st, 12);
    }
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}

void BM_Ledger(benchmark::State& state)
{
    Hospital& h = hospital();
    int rows = 0;
    for (auto _ : state) {
        // The procedure fills tbPulmoLedger, and the query reads the rows the ledger template
        // would; both are timed.
        h.db->call("Clinical_Area..spPulmo_Ledger", {"I", h.admission, "PA", "1002"});
        rows = h.db->query("SELECT TransDate, RefNum, ItemID, Description, Quantity, Amount FROM CLINICAL_AREA..tbPulmoLedger "
                           "WHERE UserID = ? AND IdNum = ? ORDER BY TransDate, LineID",
                           {"1002", h.admission})
                   .rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_ComputeCDF(benchmark::State& state)
{
    Hospital& h = hospital();
    bool shown = false;
    for (auto _ : state)
        shown = modCDF::ComputeCDF(h.admission, h.admissionHosp);
    // The result of the last call only.
    state.counters["shown"] = shown;
}

void BM_Posting(benchmark::State& state)
{
    Hospital& h = hospital();
    cashposting::Header header;
    header.hospNo = "BW1";
    header.opdNo = "BW1";
    header.orNo = "BA1";
    header.revenueID = "PA";
    header.userID = "1002";
    // Five identical lines of one exam at 350.00; the same header is posted every iteration.
    const QList<cashposting::Line> lines(5, cashposting::Line{"PA", h.exam, "BENCH EXAM", "1", "350.00"});
    for (auto _ : state)
        benchmark::DoNotOptimize(cashposting::post(*h.db, header, lines).requestNumbers.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Benchmark flags are parsed before the hospital is built, and the hospital is built before
    // registration, so its making is never timed.
    benchmark::Initialize(&argc, argv);
    hospital();
    // Every benchmark reports in milliseconds and runs for at least 0.5 s.
    auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinTime(0.5); };
    ms(benchmark::RegisterBenchmark("assessment list/10,000 of a period", BM_AssessmentList));
    ms(benchmark::RegisterBenchmark("assessment list/bare SQLite", BM_AssessmentListBare));
    ms(benchmark::RegisterBenchmark("walk-in listing/10,000 matches", BM_WalkInListing));
    ms(benchmark::RegisterBenchmark("walk-in listing/bare SQLite", BM_WalkInListingBare));
    ms(benchmark::RegisterBenchmark("ledger/spPulmo_Ledger and its rows, 5,000 lines", BM_Ledger));
    ms(benchmark::RegisterBenchmark("CDF/ComputeCDF over 5,000 lines", BM_ComputeCDF));
    ms(benchmark::RegisterBenchmark("posting/five lines", BM_Posting));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Windows are reset before the globals are released.
    qui::resetWindows();
    modGlobals::ReleaseAll();
    return 0;
}
