// The request save on the large hospital: a 10-line request (4 exams, 2 doctor's fees, 2 equipment,
// oxygen, a supply) with all its postings, against bare prepared SQLite looking each line's code up
// as the saver does and writing the same rows in one transaction at the same durability (WAL,
// synchronous FULL); and the charge slip of a saved request from its buffer lines to the PDF written
// where no printer exists.
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/LargeHospital.h"
#include "platform/components/Drug.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/RequestSaver.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace modGlobals;

namespace {

using bench::patientCount;

// Holds the kept database, one admitted patient with the codes a 10-line request needs, and the
// rows and header handed to requestsave::save. It is built once through hospital().
struct Hospital {
    std::unique_ptr<qdb::Database> db;
    int patients = patientCount();
    QString admitted, hospNum, room, supply, doctor1, doctor2;
    QStringList exams;
    QList<saverules::Row> rows;
    requestsave::Header header;

    Hospital()
    {
        db = bench::keptHospital("requestsave", [this](qdb::Database& d) {
            hdb::fillLargeHospital(d, patients, patients / 5, -1, -1, 2 * patients);
            // ANALYZE runs once, right after the fill, so SQLite's planner has table statistics
            // for the saver's queries.
            d.execScript("ANALYZE");
        });
        // The ordered OFFSET among patients not yet discharged picks the same admission on every
        // run of the kept file.
        admitted =
            db->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 1 OFFSET 2000")
                .toString();
        hospNum = db->scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {admitted}).toString();
        // coalesce yields an empty room text for a patient with no RoomID.
        room = db->scalar("SELECT coalesce(RoomID, '') FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {admitted}).toString();
        // An active supply held at the supplies' location: the saver refuses any other.
        supply = db->scalar("SELECT s.ItemID FROM INVENTORY..tbInvent s JOIN INVENTORY..tbInvMaster m ON m.ItemID = s.ItemID "
                            "WHERE s.LocationID = '21' AND coalesce(m.Inactive, 0) = 0 ORDER BY s.ItemID LIMIT 1")
                     .toString();
        // Takes up to four PA exams in ID order. If fewer exist, the request below simply has
        // fewer exam lines.
        const qdb::RecordSet e =
            db->query("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' ORDER BY QelExamID LIMIT 4");
        for (int r = 0; r < e.rowCount(); ++r)
            exams << e.text(r, 0);
        // Reads rows 0 and 1, so the file must hold at least two doctors.
        const qdb::RecordSet d = db->query("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 2");
        doctor1 = d.text(0, 0);
        doctor2 = d.text(1, 0);
        // Sets the global drug and user objects, logs user 1002 into department PA and sets the
        // employee and revenue globals before any benchmark uses them.
        gobjDrug.reset(new clsDrug);
        gobjCurrentUser.reset(new clsCurrentUser);
        gobjCurrentUser->setPasswordDeptcode("PA");
        gobjCurrentUser->login("1002", "therapy1002");
        gstrEmployeeCode = "1002";
        gstrRevenueID = "PA";

        // Row numbers are 1-based positions in rows. Only the first line is STAT, so the request
        // has exactly one STAT line.
        auto line = [&](const QString& dept, const QString& code, const QString& qty, const QString& amount) {
            saverules::Row r;
            r.row = int(rows.size()) + 1;
            r.dept = dept;
            r.code = code;
            r.description = "ITEM " + code;
            r.type = rows.size() == 0 ? "STAT" : "ROUTINE";
            r.quantity = qty;
            r.amount = amount;
            rows << r;
        };
        // With four exams the request is rows 1–4 PA at 1850.00, rows 5–6 MD, rows 7–8 EQ, row 9
        // OX with quantity 3 and row 10 CS with quantity 2: ten lines.
        for (const QString& x : exams)
            line("PA", x, "1", "1850.00");
        line("MD", doctor1, "1", "500");
        line("MD", doctor2, "1", "750");
        line("EQ", "EQ001", "2", "300");
        line("EQ", "EQ003", "1", "1500");
        line("OX", "OX001", "3", "180");
        line("CS", supply, "2", "197.15");
        // idNum and patIdNum are both the admission's number. The doctor is doctor1, the same one
        // billed in row 5.
        header.inPatient = true;
        header.hospNum = hospNum;
        header.idNum = admitted;
        header.patIdNum = admitted;
        header.room = room;
        header.doctorID = doctor1;
        header.doctorName = "DR. ANA MARIA REYES";
        header.revenueID = "PA";
        header.csRevenueID = "CS";
        header.phRevenueID = "PH";
    }
};

Hospital& hospital()
{
    static Hospital h;
    return h;
}

// ---- The request save ---------------------------------------------------------------------------

void BM_SaveRequest10(benchmark::State& state)
{
    Hospital& h = hospital();
    // Prepared once outside the loop. A refusal ends the benchmark with the saver's own text, and
    // each iteration saves a new request from the same prepared lines.
    const requestsave::Prepared p = requestsave::prepare(*h.db, h.rows);
    if (p.refusal) {
        state.SkipWithError(qPrintable(p.refusal.text));
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(requestsave::save(*h.db, h.header, p.lines, "1002"));
    // One item per iteration, so the report shows saved requests per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveRequest10)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The checks and revenue refresh before the save (read only, outside the transaction).
void BM_PrepareRequest10(benchmark::State& state)
{
    Hospital& h = hospital();
    // Measures only the preparation, repeated on the same rows; nothing is written.
    for (auto _ : state)
        benchmark::DoNotOptimize(requestsave::prepare(*h.db, h.rows));
}
BENCHMARK(BM_PrepareRequest10)->Unit(benchmark::kMicrosecond);

// The same rows by bare prepared statements: first each line's code looked up by its kind (the
// doctor list, the exams or other revenues of its section, the active stock items held at its
// location), then in one BEGIN IMMEDIATE ... COMMIT the counters and the issued slip, per line its
// request number, the exam's form, the request row, the exam's log book row, the bill (with the
// stay's hospital number) or the stock-card movement (item check, stock, balance, row), and the
// change log entry.
void BM_BareSave10(benchmark::State& state)
{
    Hospital& hs = hospital();
    // Each enumerator is an index into the statement list given to bench::Bare, in the same order.
    // A new statement must be added at the same position in both lists.
    enum {
        Begin,
        Commit,
        GetSlip,
        IncSlip,
        Issued,
        GetReq,
        IncReq,
        Form,
        Master,
        Log,
        HospNum,
        Bill,
        Item,
        Stock,
        Balance,
        Card,
        Change,
        IsDoctor,
        IsExam,
        IsOther,
        IsStock
    };
    bench::Bare b(
        hs.db->handle(),
        {"BEGIN IMMEDIATE",
         "COMMIT",
         "SELECT chargeslip FROM \"CLINICAL_AREA.tbPulmoSlip\"",
         "UPDATE \"CLINICAL_AREA.tbPulmoSlip\" SET chargeslip = chargeslip + 1 RETURNING chargeslip - 1",
         "INSERT INTO \"CLINICAL_AREA.tbPulmoIssuedSlip\"(ChargeSlip, RefNum, IssuedAt) VALUES(?, ?, ?)",
         "SELECT Requestnum FROM \"CLINICAL_AREA.tbPulmoRequestNum\"",
         "UPDATE \"CLINICAL_AREA.tbPulmoRequestNum\" SET Requestnum = Requestnum + 1",
         "SELECT Formtype FROM \"BUILD_FILE.tbCoQelExam\" WHERE QelExamID = ?",
         "INSERT INTO \"CLINICAL_AREA.tbPulmoMaster\"(HospNum, IDNum, RequestNum, ItemID, Amount, DoctorID, PatientType, "
         "RefNum, UserID, NurseRequestNum, Formtype, Quantity, ChargeFlag, RevenueID, StatFlag, Remarks, ReaderFee, "
         "DoctorName, SlipDescription, RequestStatus, transdate) VALUES(?,?,?,?,?,?,'I',?,'1002',?,?,?,?,?,?,'',0,?,?,'X',?)",
         "INSERT INTO \"STATION.tbNurseLogBook\"(HospNum, IdNum, ItemID, ItemName, Description, Amount, UserID, processby, "
         "referencenum, RevenueID, RequestingDept, PatientType, RequestNum, Quantity, Remarks, RequestDate, processdate, "
         "RecordStatus) VALUES(?,?,?,?,?,?,'1002','1002',?,'PA','PA','I',?,?,'',?,?,'X')",
         "SELECT coalesce((SELECT HospNum FROM \"PATIENT_DATA.tbPatient\" WHERE IdNum = ?1), "
         "(SELECT HospNum FROM \"PATIENT_DATA.tbOutPatient\" WHERE IdNum = ?1), '')",
         "INSERT INTO \"BILLING.tbBillTransaction\"(PatientType, IdNum, HospNum, TransDate, RefNum, ItemID, Amount, RevenueID, "
         "UserID, Quantity, DeptRevenue, ChargeKind, RoomID, MarkupPct, DoctorID, DoctorName) "
         "VALUES('I',?,?,?,?,?,?,?,'1002',?,'',?,?,?,?,?)",
         "SELECT 1 FROM \"INVENTORY.tbInvMaster\" WHERE ItemID = ?1 UNION ALL "
         "SELECT 1 FROM \"BUILD_FILE.tbCoOtherRevenue\" WHERE OtherRevenueID = ?1",
         "UPDATE \"INVENTORY.tbInvent\" SET OnHand = OnHand + ? WHERE ItemID = ? AND LocationID = ?",
         "SELECT OnHand FROM \"INVENTORY.tbInvent\" WHERE ItemID = ? AND LocationID = ?",
         "INSERT INTO \"INVENTORY.tbInvStockCard\"(TransDate, StatedDate, HospNum, IdNum, ItemID, RefNum, Quantity, QuantityIn, "
         "Amount, UserID, Dosage, Remarks, LocationID, RequestNum, RoomID, UnitCost, RevenueID, InventoryCode, OrNum, "
         "TransType, BalanceAfter) VALUES(?,?,?,?,?,?,?,0,?,'1002','PRN','',?,'',?,0,?,?,'','O',?)",
         "INSERT INTO \"BUILD_FILE.tbUserUpdateLog\"(EmployeeID, Module, Action, LogDate) VALUES('1002', 'PA', ?, ?)",
         "SELECT 1 FROM \"BUILD_FILE.tbCoDoctor\" WHERE DoctorID = ?",
         "SELECT 1 FROM \"BUILD_FILE.tbCoQelExam\" WHERE QelExamID = ? AND RevenueID = ?",
         "SELECT 1 FROM \"BUILD_FILE.tbCoOtherRevenue\" WHERE OtherRevenueID = ? AND RevenueID = ?",
         "SELECT 1 FROM \"INVENTORY.tbInvMaster\" m JOIN \"INVENTORY.tbInvent\" s ON s.ItemID = m.ItemID AND s.LocationID = ? "
         "WHERE m.ItemID = ? AND coalesce(m.Inactive, 0) = 0"});
    // Stops the benchmark with bench::Bare's error text when it reports a failure.
    if (!b.ok()) {
        state.SkipWithError(b.error.constData());
        return;
    }
    // Indexed by department in the description choice below: PA, MD, EQ, OX, then everything else.
    const QStringList revenueNames{"PULMONARY EXAMS", "DOCTOR'S FEE", "PULMONARY EQUIPMENT", "OXYGEN", "PULMO SUPPLIES"};
    for (auto _ : state) {
        for (const saverules::Row& r : hs.rows) {
            // MD codes are checked against the doctor list, PA against exams, EQ and OX against
            // other revenues, and anything else against stock.
            const bool pa = r.dept == "PA", md = r.dept == "MD", other = r.dept == "EQ" || r.dept == "OX";
            const int look = md ? IsDoctor : pa ? IsExam : other ? IsOther : IsStock;
            if (md) {
                b.text(look, 1, r.code);
            } else if (look == IsStock) {
                // The stock check binds the location first and the code second, matching the order
                // of the two placeholders in the IsStock SQL.
                b.text(look, 1, "21");
                b.text(look, 2, r.code);
            } else {
                b.text(look, 1, r.code);
                b.text(look, 2, r.dept);
            }
            // An empty first column means no row matched. The code is missing, so the benchmark
            // ends rather than timing a partial save.
            if (b.first(look).isEmpty()) {
                state.SkipWithError(qPrintable("no item " + r.code + " of " + r.dept));
                return;
            }
        }
        // One timestamp serves every row of the request, so all its rows carry the same date.
        const QDateTime now = QDateTime::currentDateTime();
        const QString stamp = qdt::storage(now);
        // BEGIN IMMEDIATE takes the write lock at the start, before the counters are read.
        b.run(Begin);
        b.first(GetSlip);
        // RETURNING chargeslip - 1 gives the value before the increment. For example, a stored
        // 1234 becomes 1235 and slip is "1234", so ref is "C1234PA".
        const QString slip = b.first(IncSlip);
        const QString ref = "C" + slip + "PA";
        b.text(Issued, 1, slip);
        b.text(Issued, 2, ref);
        b.text(Issued, 3, stamp);
        b.run(Issued);
        for (const saverules::Row& r : hs.rows) {
            // The request number is read before the increment, so each line gets its own number
            // from the counter.
            const QString number = b.first(GetReq);
            b.run(IncReq);
            const bool pa = r.dept == "PA";
            QString form;
            // Only exams carry a form type from tbCoQelExam; other lines bind an empty form.
            if (pa) {
                b.text(Form, 1, r.code);
                form = b.first(Form);
            }
            const QString desc = pa               ? revenueNames[0]
                                 : r.dept == "MD" ? revenueNames[1]
                                 : r.dept == "EQ" ? revenueNames[2]
                                 : r.dept == "OX" ? revenueNames[3]
                                                  : revenueNames[4];
            const double qty = r.quantity.toDouble(), amount = r.amount.toDouble();
            // c walks the 16 placeholders of the Master insert in order. number is bound twice, as
            // RequestNum and as NurseRequestNum.
            int c = 1;
            for (const QString& v : {hs.hospNum, hs.admitted, number, r.code})
                b.text(Master, c++, v);
            b.num(Master, c++, amount);
            b.text(Master, c++, hs.header.doctorID);
            b.text(Master, c++, ref);
            b.text(Master, c++, number);
            b.text(Master, c++, form);
            b.num(Master, c++, qty);
            // The ChargeFlag is "0" for exams, empty for oxygen and "1" for doctors, equipment and
            // supplies.
            b.text(Master, c++, pa ? "0" : r.dept == "OX" ? "" : "1");
            b.text(Master, c++, r.dept);
            b.text(Master, c++, r.type == "STAT" ? "Y" : "N");
            b.text(Master, c++, hs.header.doctorName);
            b.text(Master, c++, desc);
            b.text(Master, c++, stamp);
            b.run(Master);
            // Only exams get a log book row. desc fills both ItemName and Description, and stamp
            // fills both RequestDate and processdate.
            if (pa) {
                c = 1;
                for (const QString& v : {hs.hospNum, hs.admitted, r.code, desc, desc})
                    b.text(Log, c++, v);
                b.num(Log, c++, amount);
                b.text(Log, c++, ref);
                b.text(Log, c++, number);
                b.num(Log, c++, qty);
                b.text(Log, c++, stamp);
                b.text(Log, c++, stamp);
                b.run(Log);
            }
            // Exams and doctor's fees are billed. The hospital number comes from tbPatient, then
            // tbOutPatient, or '' when neither has the stay.
            if (pa || r.dept == "MD") {
                b.text(HospNum, 1, hs.admitted);
                const QString hosp = b.first(HospNum);
                c = 1;
                for (const QString& v : {hs.admitted, hosp, stamp, ref, r.code})
                    b.text(Bill, c++, v);
                b.num(Bill, c++, amount);
                b.text(Bill, c++, r.dept);
                b.num(Bill, c++, qty);
                // ChargeKind is D for an exam and P for a doctor's fee. MarkupPct is 0 for exams
                // and NULL for doctor's fees, and the doctor's id and name go only on exam bills.
                b.text(Bill, c++, pa ? "D" : "P");
                b.text(Bill, c++, hs.room);
                if (pa)
                    b.num(Bill, c++, 0);
                else
                    sqlite3_bind_null(b.st[Bill], c++);
                b.text(Bill, c++, pa ? hs.header.doctorID : QString());
                b.text(Bill, c++, pa ? hs.header.doctorName : QString());
                b.run(Bill);
            } else {
                // Equipment, oxygen and supplies take the stock path. Only supplies use location
                // "21"; the others use an empty location.
                const QString loc = r.dept == "CS" ? "21" : "";
                b.text(Item, 1, r.code);
                b.first(Item);
                // OnHand drops by the quantity, so the supply line with quantity 2 lowers it by 2.
                // Balance is read after the update, so BalanceAfter is the stock left after the
                // issue.
                b.num(Stock, 1, -qty);
                b.text(Stock, 2, r.code);
                b.text(Stock, 3, loc);
                b.run(Stock);
                b.text(Balance, 1, r.code);
                b.text(Balance, 2, loc);
                const QString balance = b.first(Balance);
                c = 1;
                for (const QString& v : {stamp, qdt::stockStamp(now), hs.hospNum, hs.admitted, r.code, ref})
                    b.text(Card, c++, v);
                b.num(Card, c++, qty);
                b.num(Card, c++, amount);
                b.text(Card, c++, loc);
                b.text(Card, c++, hs.room);
                b.text(Card, c++, r.dept == "CS" ? "CS" : "");
                b.text(Card, c++, r.dept == "CS" ? "CS" : "");
                // When no tbInvent row matches the item and location, the balance text is empty
                // and NULL is stored.
                if (balance.isEmpty())
                    sqlite3_bind_null(b.st[Card], c++);
                else
                    b.num(Card, c++, balance.toDouble());
                b.run(Card);
            }
        }
        // One change-log entry per request, then COMMIT ends the transaction opened at Begin.
        b.text(Change, 1, "IPD SAVE REQUEST " + hs.admitted);
        b.text(Change, 2, stamp);
        b.run(Change);
        b.run(Commit);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareSave10)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// ---- The charge slip ----------------------------------------------------------------------------

// A saved request's slip: its buffer lines written, the template opened with its six parameters and
// printed; with no printer installed the print is the PDF the program writes instead.
void BM_ChargeSlipToPdf(benchmark::State& state)
{
    Hospital& h = hospital();
    // One real save before the loop gives a reference that exists. Every iteration prints that
    // same slip.
    const requestsave::Prepared p = requestsave::prepare(*h.db, h.rows);
    const requestsave::Result saved = requestsave::save(*h.db, h.header, p.lines, "1002");
    const QString program = bench::programFolder();
    // Without the template folder, OpenReport has nothing to open, so the benchmark stops here.
    if (program.isEmpty()) {
        state.SkipWithError("no Reports folder with the template: build the program or set QUELLORA_SOURCE_DIR");
        return;
    }
    modMain::SetAppPath(program);
    // HOME and XDG_CONFIG_HOME point into a fresh temporary folder, so the Documents location, and
    // the PDFs the program writes there, start empty and are deleted with the folder.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    std::vector<double> ms;
    for (auto _ : state) {
        // A second clock per iteration records each run in milliseconds, so the slowest can be
        // reported beside the benchmark's average.
        QElapsedTimer t;
        t.start();
        requestsave::writeChargeSlip(*h.db, "CLINICAL_AREA..sp_PulmoSaveChargeSlip2", saved.reference, "1002", p.lines);
        // The six parameters are passed in a fixed order: hospital name, address, a person's name,
        // the slip reference, the admission and the department.
        modMain::OpenReport(modMain::AppPath() + "\\Reports\\ChargeSlipNew.rpt", "CLINICAL_AREA",
                            {"ST. LUKE'S GENERAL HOSPITAL", "12 O'Brien Street, Cebu City", "BELMONTE, CLARISSA D.",
                             saved.reference, h.admitted, "PA"});
        modMain::ShowReport(false, "Charge Slip Printing", true);
        ms.push_back(t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        // Every iteration must write its own PDF, since the files are removed, untimed, after each
        // check.
        const QStringList pdfs = QDir(docs).entryList({"ChargeSlipNew.*.pdf"}, QDir::Files);
        if (pdfs.isEmpty())
            state.SkipWithError("no PDF was written");
        for (const QString& f : pdfs)
            QFile::remove(QDir(docs).filePath(f));
        state.ResumeTiming();
    }
    // After sorting, back() is the slowest of the recorded runs.
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
        state.counters["max_ms"] = ms.back();
    // Clears the program path so later code does not find the template folder set by this
    // benchmark.
    modMain::SetAppPath(QString());
}
// A fixed 20 iterations bounds the time spent writing PDFs.
BENCHMARK(BM_ChargeSlipToPdf)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform so the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quellora");
    qdt::fixWorkstationLocale();
    qui::MsgScript::enable();
    hospital();
    // The plan comes from a real prepare and save, run before the benchmarks. It writes one
    // request into the file.
    bench::printPlan(hospital().db->handle(), "request save (10 lines)", [] {
        Hospital& h = hospital();
        const requestsave::Prepared p = requestsave::prepare(*h.db, h.rows);
        requestsave::save(*h.db, h.header, p.lines, "1002");
    });
    // The BENCHMARK registrations above already exist; Initialize only reads the command-line
    // options before the runs.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qui::resetWindows();
    modGlobals::ReleaseAll();
    return 0;
}
