// The shared postings (stock-card movement, charge slip number, keyed print buffer) against bare
// prepared SQLite doing the same rows at the same durability (WAL, synchronous FULL), one per
// committed transaction and 1,000 in one; a password check of the validation dialogs from Enter to
// the answer; and the shared look-ups on the large hospital.
#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modStoredProcs.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "hospitaldb/Passwords.h"
#include "platform/components/Drug.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace modGlobals;

namespace {

using bench::patientCount;

// Fixture shared by every benchmark here. It holds the kept database, plus one item, admission,
// registration and room for the postings and look-ups, and a logged-in user.
struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = patientCount();
    QString item; // a stocked item of location 20
    QString admitted; // an admission of a patient admitted now
    QString opd; // an out-patient registration
    // The room of the admitted patient, read just after it.
    QString room;

    Hospital()
    {
        // The fill lambda builds the data. The reads, global objects and login after it run on
        // each start.
        db = bench::keptHospital("postings", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5);
            qdb::Transaction tx(d);
            // Adds one extra row per patient, about one in twenty with AdmissionTypeID '9' and the
            // rest empty. OR IGNORE leaves rows that already exist.
            d.exec("INSERT OR IGNORE INTO PATIENT_DATA..tbPatient2(IdNum, AdmissionTypeID) "
                   "SELECT IdNum, CASE WHEN abs(random()) % 20 = 0 THEN '9' ELSE '' END FROM PATIENT_DATA..tbPatient");
            // A ward line of each tenth admission, and bill lines of each admission.
            // (each with its own request number: a station's number is unique within PH and within CS)
            d.exec("INSERT INTO STATION..tbNurseLogBook(IdNum, RevenueID, RequestNum, ItemID, RequestDate, RecordStatus, "
                   "processdate) SELECT IdNum, CASE WHEN rowid % 2 THEN 'PH' ELSE 'CS' END, 'BP' || rowid, '100101', AdmDate, "
                   "CASE WHEN rowid % 3 = 0 THEN 'X' ELSE '' END, AdmDate FROM PATIENT_DATA..tbPatient WHERE rowid % 10 = 0");
            // One bill line per patient, 'ABG' at 1850, dated at admission.
            d.exec("INSERT INTO BILLING..tbBillTransaction(IdNum, TransDate, ItemID, Amount, RevenueID) "
                   "SELECT IdNum, AdmDate, 'ABG', 1850, 'PA' FROM PATIENT_DATA..tbPatient");
            tx.commit();
            d.execScript("ANALYZE");
        });
        item = db->scalar("SELECT ItemID FROM INVENTORY..tbInvent WHERE LocationID = '20' ORDER BY ItemID LIMIT 1").toString();
        // The 2,001st not-discharged admission in IdNum order.
        admitted =
            db->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 1 OFFSET 2000")
                .toString();
        opd = db->scalar("SELECT IdNum FROM PATIENT_DATA..tbOutPatient LIMIT 1 OFFSET 5000").toString();
        room = db->scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {admitted}).toString();
        // Fresh global objects, then a login. The co-signer bench enters this same employee and
        // password.
        gobjDrug.reset(new clsDrug);
        gobjCurrentUser.reset(new clsCurrentUser);
        gobjCurrentUser->setPasswordDeptcode("PA");
        gobjCurrentUser->login("1002", "therapy1002");
        gstrEmployeeCode = "1002";
    }
};

Hospital& hospital()
{
    static Hospital h;
    return h;
}

// ---- Stock-card posting -------------------------------------------------------------------------

void post(Hospital& h)
{
    // One posting of quantity 1 at 11,250 centavos (112.50) for location 20. The bare bench binds
    // the same values.
    modMain::PostStockCard("PH", "1000001", h.admitted, h.item, "C1R", 1, qdb::Money::fromCentavos(11250), "", "20", h.room);
}

void BM_PostStockCard(benchmark::State& state)
{
    Hospital& h = hospital();
    // Arg(1) commits after every posting, and Arg(1000) spreads one commit over 1,000 postings.
    // Items are postings, so per-item rates compare directly between the two.
    const int perTx = int(state.range(0));
    for (auto _ : state) {
        // One transaction per iteration, committed after perTx postings.
        qdb::Transaction tx(*h.db);
        for (int i = 0; i < perTx; ++i)
            post(h);
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * perTx);
}
BENCHMARK(BM_PostStockCard)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same rows by bare prepared statements: the item check, the stock update, the balance read and
// the stock-card row, each transaction BEGIN IMMEDIATE ... COMMIT.
void BM_BareStockCard(benchmark::State& state)
{
    Hospital& hs = hospital();
    const int perTx = int(state.range(0));
    // Statements 0 to 5 are BEGIN IMMEDIATE, COMMIT, the item check, the stock update, the balance
    // read and the stock-card insert. The b.st and b.run indexes below follow this order.
    bench::Bare b(hs.db->handle(),
                  {"BEGIN IMMEDIATE", "COMMIT", "SELECT 1 FROM \"INVENTORY.tbInvMaster\" WHERE ItemID = ?",
                   "UPDATE \"INVENTORY.tbInvent\" SET OnHand = OnHand + ? WHERE ItemID = ? AND LocationID = ?",
                   "SELECT OnHand FROM \"INVENTORY.tbInvent\" WHERE ItemID = ? AND LocationID = ?",
                   "INSERT INTO \"INVENTORY.tbInvStockCard\"(TransDate, StatedDate, HospNum, IdNum, ItemID, RefNum, Quantity, "
                   "QuantityIn, Amount, UserID, Dosage, Remarks, LocationID, RequestNum, RoomID, UnitCost, RevenueID, "
                   "InventoryCode, OrNum, TransType, BalanceAfter) VALUES(?,?,?,?,?,?,?,0,?,?,'PRN','',?,'',?,0,?,?,'','O',?)"});
    const QByteArray item = hs.item.toUtf8(), adm = hs.admitted.toUtf8(), room = hs.room.toUtf8();
    // Binds with SQLITE_STATIC, so the array must outlive the step. item, adm and room live for
    // the whole function; stamp and stated live until b.run(5).
    auto text = [](sqlite3_stmt* s, int i, const QByteArray& v) {
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_STATIC);
    };
    for (auto _ : state) {
        b.run(0);
        for (int i = 0; i < perTx; ++i) {
            text(b.st[2], 1, item);
            b.run(2);
            // Takes one off the on-hand count, matching the posted quantity of 1.
            sqlite3_bind_double(b.st[3], 1, -1);
            text(b.st[3], 2, item);
            sqlite3_bind_text(b.st[3], 3, "20", -1, SQLITE_STATIC);
            b.run(3);
            text(b.st[4], 1, item);
            sqlite3_bind_text(b.st[4], 2, "20", -1, SQLITE_STATIC);
            // Stays 0 when the item has no row at location 20.
            double balance = 0;
            if (sqlite3_step(b.st[4]) == SQLITE_ROW)
                balance = sqlite3_column_double(b.st[4], 0);
            sqlite3_reset(b.st[4]);
            // The clock is read for each posting from the workstation, not from the database.
            const QDateTime now = QDateTime::currentDateTime();
            const QByteArray stamp = qdt::storage(now).toUtf8(), stated = qdt::stockStamp(now).toUtf8();
            sqlite3_stmt* s = b.st[5];
            text(s, 1, stamp);
            text(s, 2, stated);
            sqlite3_bind_text(s, 3, "1000001", -1, SQLITE_STATIC);
            text(s, 4, adm);
            text(s, 5, item);
            sqlite3_bind_text(s, 6, "C1R", -1, SQLITE_STATIC);
            sqlite3_bind_double(s, 7, 1);
            // Amount as text: the same 112.50 as the 11,250-centavo posting.
            sqlite3_bind_text(s, 8, "112.50", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 9, "1002", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 10, "20", -1, SQLITE_STATIC);
            text(s, 11, room);
            // Bound to RevenueID; the next bind fills InventoryCode, and both are "PH".
            sqlite3_bind_text(s, 12, "PH", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 13, "PH", -1, SQLITE_STATIC);
            // The balance after the decrement, read just above.
            sqlite3_bind_double(s, 14, balance);
            b.run(5);
        }
        // Commits the perTx postings begun by run(0).
        b.run(1);
    }
    state.SetItemsProcessed(state.iterations() * perTx);
}
BENCHMARK(BM_BareStockCard)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- Charge slip number -------------------------------------------------------------------------

void BM_NextChargeSlipNumber(benchmark::State& state)
{
    Hospital& h = hospital();
    const int perTx = int(state.range(0));
    for (auto _ : state) {
        qdb::Transaction tx(*h.db);
        for (int i = 0; i < perTx; ++i)
            benchmark::DoNotOptimize(modStoredProcs::NextChargeSlipNumber(*h.db));
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * perTx);
}
BENCHMARK(BM_NextChargeSlipNumber)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BareChargeSlipNumber(benchmark::State& state)
{
    const int perTx = int(state.range(0));
    bench::Bare b(hospital().db->handle(),
                  {"BEGIN IMMEDIATE", "COMMIT",
                   "UPDATE \"CLINICAL_AREA.tbPulmoSlip\" SET chargeslip = chargeslip + 1 RETURNING chargeslip - 1"});
    for (auto _ : state) {
        b.run(0);
        for (int i = 0; i < perTx; ++i) {
            if (sqlite3_step(b.st[2]) == SQLITE_ROW)
                benchmark::DoNotOptimize(QStringLiteral("C%1R").arg(sqlite3_column_int64(b.st[2], 0)));
            // Drains any further returned rows so the statement finishes before the reset.
            while (sqlite3_step(b.st[2]) == SQLITE_ROW) {}
            sqlite3_reset(b.st[2]);
        }
        b.run(1);
    }
    state.SetItemsProcessed(state.iterations() * perTx);
}
BENCHMARK(BM_BareChargeSlipNumber)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- Print buffer: a slip's five lines are written (the same bare statement in both), then the
// slip's rows are cleared: by ClearPulmoChargeSlip, or by a bare prepared DELETE.

void clearSlip(benchmark::State& state, bool bare)
{
    // Both variants use the same insert statement inside the same qdb transaction, so only the
    // delete step differs.
    const int perTx = int(state.range(0));
    qdb::Database& db = *hospital().db;
    bench::Bare b(db.handle(),
                  {"BEGIN IMMEDIATE", "COMMIT", "DELETE FROM \"CLINICAL_AREA.tbPulmoChargeSlip\" WHERE SlipRef = ?",
                   "INSERT INTO \"CLINICAL_AREA.tbPulmoChargeSlip\"(SlipRef, ItemID, Quantity, Amount) VALUES(?, ?, 1, 100)"});
    // n keeps counting across iterations, so slip refs cycle from C0R through C49R.
    int n = 0;
    for (auto _ : state) {
        qdb::Transaction tx(db);
        for (int i = 0; i < perTx; ++i) {
            const QString ref = QStringLiteral("C%1R").arg(n++ % 50);
            const QByteArray r = ref.toUtf8();
            // Five lines per slip with ItemID "0" to "4". r and code live until run, as the
            // SQLITE_STATIC binds need.
            for (int l = 0; l < 5; ++l) {
                const QByteArray code = QByteArray::number(l);
                sqlite3_bind_text(b.st[3], 1, r.constData(), int(r.size()), SQLITE_STATIC);
                sqlite3_bind_text(b.st[3], 2, code.constData(), int(code.size()), SQLITE_STATIC);
                b.run(3);
            }
            if (bare) {
                sqlite3_bind_text(b.st[2], 1, r.constData(), int(r.size()), SQLITE_STATIC);
                // Bare path: deletes the rows of this ref, including the five just written.
                b.run(2);
            } else {
                modStoredProcs::ClearPulmoChargeSlip(db, ref);
            }
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * perTx);
}

void BM_ClearPulmoChargeSlip(benchmark::State& state) { clearSlip(state, false); }
BENCHMARK(BM_ClearPulmoChargeSlip)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);
void BM_BareClearChargeSlip(benchmark::State& state) { clearSlip(state, true); }
BENCHMARK(BM_BareClearChargeSlip)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- A co-signer's password: Enter in the password box to the answer ----------------------------

void BM_CoSignerEnter(benchmark::State& state)
{
    // Builds the database and logs in employee 1002 before the dialog exists.
    hospital();
    auto* w = qui::instance<frmTransaction_UserValidation>();
    // Arg(1) enters the password used at login, and Arg(0) enters a different one.
    const bool right = state.range(0) != 0;
    for (auto _ : state) {
        w->txtUserID->setText("1002");
        w->txtAccessCode->setText(right ? "therapy1002" : "therapy1003");
        w->txtAccessCode_Enter();
        // Read after each Enter so the answer is observed.
        benchmark::DoNotOptimize(gstrValidatorID);
    }
    state.SetLabel(right ? "accepted" : "refused");
}
BENCHMARK(BM_CoSignerEnter)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- The look-ups on the large hospital --------------------------------------------------------

void BM_Lookup(benchmark::State& state)
{
    Hospital& h = hospital();
    // Ranges over 0 to 9 from DenseRange. names holds the labels in the same order as the cases.
    const int which = int(state.range(0));
    static const char* const names[] = {"GetPatientPriceClass",
                                        "IsSpecialAdmission",
                                        "IsHMOPatient",
                                        "IsOutPatientPlanCI",
                                        "GetRoomClass",
                                        "IsAlreadyRequested",
                                        "ConfirmRepeatPostedExam",
                                        "WarnCurrentCharges(no charge)",
                                        "GetLaserExamProfFee",
                                        "AgeInYears"};
    for (auto _ : state) {
        switch (which) {
        case 0: benchmark::DoNotOptimize(GetPatientPriceClass(h.admitted, "I", h.room)); break;
        case 1: benchmark::DoNotOptimize(IsSpecialAdmission(h.admitted)); break;
        case 2: benchmark::DoNotOptimize(IsHMOPatient(h.admitted)); break;
        case 3: benchmark::DoNotOptimize(IsOutPatientPlanCI(h.opd)); break;
        case 4: benchmark::DoNotOptimize(GetRoomClass(h.room)); break;
        case 5: benchmark::DoNotOptimize(modMain::IsAlreadyRequested(h.admitted, "NOITEM", "PH")); break;
        case 6: benchmark::DoNotOptimize(modMain::ConfirmRepeatPostedExam(h.admitted, "NOITEM", "PH")); break;
        // Returns nothing, so there is no result to keep from the optimizer.
        case 7: modStoredProcs::WarnCurrentCharges(h.admitted, "PA", "NOITEM", "X"); break;
        case 8: benchmark::DoNotOptimize(modStoredProcs::GetLaserExamProfFee("LR", "LR01", "C")); break;
        case 9: benchmark::DoNotOptimize(modMain::AgeInYears("03/05/1990")); break;
        }
    }
    state.SetLabel(names[which]);
}
BENCHMARK(BM_Lookup)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quellora");
    qdt::fixWorkstationLocale();
    // Enabled once, before any benchmark opens a window.
    qui::MsgScript::enable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // After the benchmarks, the windows are reset first, then ReleaseAll runs on the globals.
    qui::resetWindows();
    modGlobals::ReleaseAll();
    return 0;
}
