#include "hospitaldb/DemoDay.h"
#include "hospitaldb/Modules.h"
#include "hospitaldb/patients/Demo.h"
#include "hospitaldb/requests/Requests.h"
#include "hospitaldb/results/Results.h"
#include "hospitaldb/ward/Ward.h"
#include "platform/db/DateText.h"

#include <QDateTime>

// Module "activity": a demo hospital's work of this and last month, so that every report of the
// catalogue and the user log viewers have rows: charged exams, equipment and oxygen saved as request
// entry saves them, with the exams' results, paid and open cash assessments, the department's
// pharmacy and central-supply requests, medicines and supplies charged and received, and login
// sessions with their trails.
namespace hdb {

using patientdemo::Rng;

namespace {

// The reports of the wards' requests read them by the department that wrote them.
void indexRequestsByWriter(qdb::Database& db)
{
    db.exec("CREATE INDEX ix_NurseLog_Writer ON STATION..tbNurseLogBook(RequestingDept, RevenueID, RequestDate)");
}

// The catalogue's reports of a period read the charged lines of those days, with the fields they
// print, from the index alone; and the results of those days with their requests, in the order
// printed, reading a result's whole row only for the results they print.
void indexPeriodReports(qdb::Database& db)
{
    db.execScript(R"(
CREATE INDEX ix_tbPulmoMaster_Period ON CLINICAL_AREA..tbPulmoMaster(
    transdate, RequestStatus, PatientType, HospNum, RefNum, IDNum, ItemID, Quantity, Amount, SlipDescription);
CREATE INDEX ix_tbPulmoResult_DateRequest ON CLINICAL_AREA..tbPulmoResult(resultdate, RequestNum);
)");
}

// A moment `daysAgo` days before now, in working hours, never in the future (today's moments keep
// their order within the part of the day that has passed).
QDateTime momentBefore(const QDateTime& now, int daysAgo, Rng& rng)
{
    return demoMoment(QDateTime(now.date().addDays(-daysAgo), QTime(7 + rng.below(12), rng.below(60), rng.below(60))), now);
}

struct Stay {
    QString idNum, hospNum, kind;
    QDateTime from, until; // within the period: admitted or registered, and discharged, billed or now
};

// The stays open at some time of the period since `since`, with the part of the period they span.
std::vector<Stay> stays(qdb::Database& db, const QDateTime& since)
{
    std::vector<Stay> out;
    const qdb::RecordSet rs =
        db.query("SELECT IdNum, HospNum, 'I' FROM PATIENT_DATA..tbPatient "
                 "UNION ALL SELECT IdNum, HospNum, 'O' FROM PATIENT_DATA..tbOutPatient ORDER BY 1 LIMIT 400");
    for (int r = 0; r < rs.rowCount(); ++r) {
        const auto [from, until] = demoStayPeriod(db, rs.text(r, 0));
        const Stay s{rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), qMax(from, since), until};
        if (s.from.isValid() && s.from.secsTo(s.until) > 3600)
            out.push_back(s);
    }
    return out;
}

// A moment of the stay in working hours, `daysAgo` days before now when the stay spans that day.
QDateTime momentOf(const Stay& s, const QDateTime& now, int daysAgo, Rng& rng)
{
    QDateTime at = momentBefore(now, daysAgo, rng);
    if (at < s.from || at > s.until)
        at = s.from.addSecs(qint64(rng.below(1000)) * s.from.secsTo(s.until) / 1000);
    return qMin(at, s.until.addSecs(-600));
}

struct Item {
    QString code, revenue;
    double rate = 0;
};

// Charged lines saved through request entry on charge slips of one to three lines: exams of the
// department, equipment and oxygen. Exams of earlier days are resulted an hour later; one line in
// twenty is cancelled as a wrong charge instead.
void chargedLines(qdb::Database& db, const std::vector<Stay>& st, int days, int count, Rng& rng)
{
    std::vector<Item> items;
    const qdb::RecordSet exams = db.query("SELECT QelExamID, 'PA', RateA FROM BUILD_FILE..tbCoQelExam "
                                          "WHERE RevenueID = 'PA' AND Active = 1 "
                                          "UNION ALL SELECT OtherRevenueID, RevenueID, RateA "
                                          "FROM BUILD_FILE..tbCoOtherRevenue WHERE RevenueID IN ('EQ', 'OX') ORDER BY 1");
    for (int r = 0; r < exams.rowCount(); ++r)
        items.push_back({exams.text(r, 0), exams.text(r, 1), exams.value(r, 2).toDouble()});
    if (st.empty() || items.empty())
        return;
    const QDateTime now = db.now();
    static const char* const users[] = {"1001", "1002", "1003", "1004"};
    for (int written = 0; written < count;) {
        const Stay& s = st[size_t(rng.below(int(st.size())))];
        const int daysAgo = rng.below(days + 1);
        const QDateTime at = momentOf(s, now, daysAgo, rng);
        const QString user = QString::fromLatin1(users[rng.below(4)]);
        const int lines = qMin(1 + rng.below(3), count - written);
        written += lines;
        QList<DemoLine> charged;
        QList<QChar> status;
        QList<int> taken; // request entry takes an item once a request
        for (int l = 0; l < lines; ++l) {
            int pick = rng.below(int(items.size()));
            while (taken.contains(pick))
                pick = rng.below(int(items.size()));
            taken.append(pick);
            const Item& it = items[size_t(pick)];
            const bool exam = it.revenue == QLatin1String("PA");
            const int qty = exam ? 1 : 1 + rng.below(3);
            const qdb::Money rate = qdb::Money::fromDouble(it.rate).value_or(qdb::Money());
            charged.append({it.revenue, it.code, qty, rate.times(qty), false, {}});
            status.append(rng.chance(5) ? QLatin1Char('R') : exam && at.daysTo(now) > 0 ? QLatin1Char('W') : QLatin1Char('X'));
        }
        const DemoSaved saved = saveDemoRequest(db, demoStay(db, s.idNum), charged, user, at);
        for (int l = 0; l < lines; ++l) {
            if (status[l] == QLatin1Char('R') && at.addSecs(600) <= now)
                cancelDemoRequest(db, saved.requestNumbers[l], QStringLiteral("WRONG CHARGE"), user, at.addSecs(600));
            else if (status[l] == QLatin1Char('W') && at.addSecs(3600) <= now)
                resultDemoRequest(db, saved.requestNumbers[l], user, at.addSecs(3600));
        }
    }
}

// Cash assessments of walk-in patients: most paid (an OR number), some still open.
void assessments(qdb::Database& db, int days, int count, Rng& rng)
{
    const qdb::RecordSet walkIns = db.query("SELECT HospNum, LastName || ', ' || FirstName || ' ' || MiddleName "
                                            "FROM PATIENT_DATA..tbCashPatient ORDER BY HospNum LIMIT 40");
    const qdb::RecordSet exams = db.query("SELECT QelExamID, RateA FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' "
                                          "AND Active = 1 ORDER BY QelExamID");
    if (walkIns.isEmpty() || exams.isEmpty())
        return;
    const QDateTime now = db.now();
    int number = 5001;
    int receipt = 610001;
    for (int a = 0; a < count; ++a) {
        const int w = rng.below(walkIns.rowCount());
        const int daysAgo = rng.below(days + 1);
        const QString when = qdt::storage(momentBefore(now, daysAgo, rng));
        const QString ref = QStringLiteral("PA%1").arg(number++);
        // Most paid; of the others, some revoked and the rest still open.
        const bool paid = !rng.chance(20);
        const bool revoked = !paid && rng.chance(40);
        const QVariant orNumber = paid ? QVariant(QStringLiteral("OR%1").arg(receipt++)) : QVariant();
        const int lines = 1 + rng.below(2);
        for (int l = 0; l < lines; ++l) {
            const int e = rng.below(exams.rowCount());
            db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, "
                    "UserID, RefNum, IdNum, StatFlag, DoctorID, HospNum, DoctorName, Ornumber, Printed, LineNo, Status) "
                    "VALUES(?, ?, 'PA', ?, 1, ?, '1002', ?, 'CASH', 'N', '0', ?, '', ?, ?, ?, ?)",
                    {walkIns.text(w, 1), when, exams.text(e, 0), exams.value(e, 1), ref, walkIns.text(w, 0), orNumber,
                     paid ? QVariant("Y") : QVariant(), l + 1, revoked ? "REVOKED" : "OPEN"});
        }
    }
}

// Out-patients who paid their assessment at the cashier first: the paid lines, posted as requests
// under the official receipt by the cash request posting window, and resulted an hour later.
void prepaidPostings(qdb::Database& db, const std::vector<Stay>& st, int days, int count, Rng& rng)
{
    std::vector<Stay> out;
    for (const Stay& s : st)
        if (s.kind == QLatin1String("O"))
            out.push_back(s);
    const qdb::RecordSet exams = db.query("SELECT QelExamID, RateA FROM BUILD_FILE..tbCoQelExam "
                                          "WHERE RevenueID = 'PA' AND Active = 1 ORDER BY QelExamID");
    if (out.empty() || exams.isEmpty())
        return;
    const QDateTime now = db.now();
    for (int n = 0; n < count; ++n) {
        const Stay& s = out[size_t(rng.below(int(out.size())))];
        const int e = rng.below(exams.rowCount());
        const QDateTime at = momentOf(s, now, 1 + rng.below(days), rng);
        const QString orNumber = QStringLiteral("OR%1").arg(620001 + n);
        const DemoStay stay = demoStay(db, s.idNum);
        const qdb::Money amount = qdb::Money::fromValue(exams.value(e, 1)).value_or(qdb::Money());
        const QString name = db.scalar("SELECT LastName || ', ' || FirstName || ' ' || MiddleName FROM PATIENT_DATA..tbMaster "
                                       "WHERE HospNum = ?",
                                       {s.hospNum})
                                 .toString();
        db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, "
                "RefNum, IdNum, StatFlag, DoctorID, HospNum, DoctorName, Ornumber, Printed, LineNo, Status) "
                "VALUES(?, ?, 'PA', ?, 1, ?, '1002', ?, ?, 'N', ?, ?, ?, ?, 'Y', 1, 'OPEN')",
                {name, qdt::storage(at.addSecs(-1800)), exams.text(e, 0), amount.plain(), QStringLiteral("PA%1").arg(6001 + n),
                 s.idNum, stay.doctorID, s.hospNum, stay.doctorName, orNumber});
        const QString request = postDemoPaidLine(db, orNumber, s.hospNum, s.idNum, exams.text(e, 0), amount, stay.doctorID,
                                                 QStringLiteral("1002"), at);
        if (at.addSecs(3600) <= now)
            resultDemoRequest(db, request, QStringLiteral("1002"), at.addSecs(3600));
    }
}

// The department's pharmacy and central-supply requests, saved by the request slips (one row a
// slip), most of them since processed by the pharmacy or central supply.
void wardRequests(qdb::Database& db, const std::vector<Stay>& st, int days, int count, Rng& rng)
{
    const qdb::RecordSet items = db.query("SELECT ItemID, ItemName, SellingPriceIn, ItemType, SellingPriceOut "
                                          "FROM INVENTORY..tbInvMaster WHERE Inactive = 0 ORDER BY ItemID");
    if (items.isEmpty() || st.empty())
        return;
    const QDateTime now = db.now();
    for (int n = 0; n < count; ++n) {
        const Stay& s = st[size_t(rng.below(int(st.size())))];
        const int i = rng.below(items.rowCount());
        const bool pharmacy = items.text(i, 3) == QLatin1String("PH");
        const QDateTime at = momentOf(s, now, 1 + rng.below(days), rng);
        const bool processed = !rng.chance(15);
        const int qty = 1 + rng.below(4);
        // The slips' unit price: the in-patient price, the supply slip's out-patient price for an out-patient.
        const int price = !pharmacy && s.kind == QLatin1String("O") ? 4 : 2;
        const qdb::Money amount = qdb::Money::fromValue(items.value(i, price)).value_or(qdb::Money()).times(qty);
        const qlonglong row =
            saveDemoSlipRow(db, s.hospNum, s.idNum, s.kind, pharmacy ? "PH" : "CS", items.text(i, 0), items.text(i, 1), qty,
                            amount.plain(), pharmacy ? "PRN" : "", demoStay(db, s.idNum).doctorID, "", "1002", at);
        if (processed) // by the pharmacy or central supply, under its own issue slip
            db.exec("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X', referencenum = ?, processby = ?, processdate = ? "
                    "WHERE LogID = ?",
                    {QStringLiteral("%1-%2").arg(pharmacy ? "RX" : "CSR").arg(7001 + n), pharmacy ? "PHARMACY" : "CSR",
                     qdt::storage(qMin(at.addSecs(3600), now)), row});
    }
}

// Stock-card movements: the cart's receipts from inventory, and medicines and supplies charged to
// patients through request entry (an item kept at its revenue's location, while enough is on hand).
void stockMovements(qdb::Database& db, const std::vector<Stay>& st, int days, int count, Rng& rng)
{
    const qdb::RecordSet items = db.query("SELECT m.ItemID, m.SellingPriceIn, m.SellingPriceOut, m.ItemType, r.LocationID "
                                          "FROM INVENTORY..tbInvMaster m JOIN BUILD_FILE..tbCoRevenueCode r "
                                          "ON r.RevenueID = m.ItemType WHERE m.Inactive = 0 ORDER BY m.ItemID");
    if (items.isEmpty() || st.empty())
        return;
    const QDateTime now = db.now();
    for (int n = 0; n < count; ++n) {
        const Stay& s = st[size_t(rng.below(int(st.size())))];
        const int i = rng.below(items.rowCount());
        const QDateTime at = momentOf(s, now, 1 + rng.below(days), rng);
        const bool receipt = rng.chance(15);
        const int qty = receipt ? 20 + rng.below(30) : 1 + rng.below(3);
        if (receipt) {
            db.exec("INSERT INTO INVENTORY..tbInvStockCard(TransDate, StatedDate, HospNum, IdNum, ItemID, RefNum, Quantity, "
                    "QuantityIn, Amount, UserID, LocationID, RevenueID, TransType) VALUES(?, ?, '', '', ?, ?, 0, ?, 0, '1002', "
                    "'196', 'CS', 'I')",
                    {qdt::storage(at), qdt::stockStamp(at), items.text(i, 0), QStringLiteral("RR%1").arg(n + 1), qty});
            continue;
        }
        if (db.scalar("SELECT OnHand FROM INVENTORY..tbInvent WHERE ItemID = ? AND LocationID = ?",
                      {items.text(i, 0), items.text(i, 4)})
                .toDouble() < qty)
            continue;
        const bool in = s.kind == QLatin1String("I");
        const qdb::Money price = qdb::Money::fromValue(items.value(i, in ? 1 : 2)).value_or(qdb::Money());
        saveDemoRequest(db, demoStay(db, s.idNum), {{items.text(i, 3), items.text(i, 0), qty, price.times(qty), false, {}}},
                        QStringLiteral("1002"), at);
    }
}

// Login sessions of the department's users, each with a trail; the last one of each day may still be open.
void sessions(qdb::Database& db, int days, Rng& rng)
{
    static const char* const users[] = {"1001", "1002", "1003", "1004", "1005"};
    static const char* const trails[] = {
        "Open Request Entry Form; Click Save; Exit Request Entry Form; ", "Open Result Entry Form; Click Save; ",
        "Open Assessment Form; Click Save; Click Print; ", "Open User Logs;", "Open Patient Ledger; Click Print; "};
    qlonglong number = db.scalar("SELECT coalesce(max(logsequence), 0) FROM CLINICAL_AREA..tbQEL_UserLogin").toLongLong();
    const QDateTime now = db.now();
    for (int d = days; d >= 1; --d) {
        for (int s = 0; s < 6; ++s) {
            const QDateTime in = momentBefore(now, d, rng);
            const QDateTime out = in.addSecs(600 + rng.below(6 * 3600));
            db.exec("INSERT INTO CLINICAL_AREA..tbQEL_UserLogin(logsequence, EmployeeID, LoginDate, LogoutDate, Remarks) "
                    "VALUES(?, ?, ?, ?, ?)",
                    {++number, users[rng.below(5)], qdt::storage(in), out < now ? QVariant(qdt::storage(out)) : QVariant(),
                     QStringLiteral("LogIn:") + QString::fromLatin1(trails[rng.below(5)])});
        }
    }
}

// This and last month (from the first of last month to today).
void demoActivity(qdb::Database& db)
{
    const QDate today = db.now().date();
    const int days = int(QDate(today.year(), today.month(), 1).addMonths(-1).daysTo(today));
    Rng rng(20261214);
    const std::vector<Stay> st = stays(db, QDateTime(today.addDays(-days), QTime(0, 0)));
    if (db.tableExists("BILLING..tbBillTransaction"))
        chargedLines(db, st, days, 600, rng);

    if (db.tableExists("BILLING..tbCashAssessment")) {
        assessments(db, days, 80, rng);
        prepaidPostings(db, st, days, 30, rng);
        // The assessment counter goes past the numbers used here.
        if (db.tableExists("BILLING..tbAssessmentNum"))
            db.exec("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = max(AssessmentNum, ("
                    "SELECT coalesce(max(CAST(substr(RefNum, 3) AS INTEGER)), 0) + 1 FROM BILLING..tbCashAssessment "
                    "WHERE RefNum LIKE 'PA%'))");
    }
    if (db.tableExists("CLINICAL_AREA..tbPulmoResult"))
        fillLargeResults(db); // a result for every resulted exam
    wardRequests(db, st, days, 120, rng);
    stockMovements(db, st, days, 300, rng);
    sessions(db, days, rng);
}

} // namespace

Module activityModule()
{
    Module m;
    m.name = "activity";
    m.steps = {indexRequestsByWriter, indexPeriodReports};
    m.workDemo = demoActivity;
    return m;
}

} // namespace hdb
