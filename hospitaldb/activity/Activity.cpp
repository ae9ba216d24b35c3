#include "hospitaldb/Modules.h"
#include "hospitaldb/patients/Demo.h"
#include "hospitaldb/results/Results.h"
#include "platform/db/DateText.h"

#include <QDateTime>

// Module "activity": a demo hospital's work of this and last month, so that every report of the
// catalogue and the user log viewers have rows: charged exams, equipment and oxygen with their bill
// lines and the exams' results, paid and open cash assessments, the wards' pharmacy and central-supply requests, stock-card
// movements, and login sessions with their trails.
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

// A moment `daysAgo` days before now, in working hours, never in the future.
QDateTime momentBefore(const QDateTime& now, int daysAgo, Rng& rng)
{
    QDateTime at = now.addDays(-daysAgo);
    at.setTime(QTime(7 + rng.below(12), rng.below(60), rng.below(60)));
    if (at > now)
        at = now.addSecs(-60 * (1 + rng.below(240)));
    return at;
}

struct Stay {
    QString idNum, hospNum, kind, room, doctor, doctorName;
};

std::vector<Stay> stays(qdb::Database& db)
{
    std::vector<Stay> out;
    const qdb::RecordSet rs = db.query(
        "SELECT s.IdNum, s.HospNum, s.Kind, s.Room, s.DoctorID, coalesce('DR. ' || d.FirstName || ' ' || d.LastName, '') FROM ("
        "  SELECT IdNum, HospNum, 'I' AS Kind, coalesce(RoomID, '') AS Room, coalesce(DoctorID1, '') AS DoctorID "
        "  FROM PATIENT_DATA..tbPatient"
        "  UNION ALL SELECT IdNum, HospNum, 'O', 'OPD', coalesce(DoctorID1, '') FROM PATIENT_DATA..tbOutPatient) s "
        "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = s.DoctorID ORDER BY s.IdNum LIMIT 400");
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 4), rs.text(r, 5)});
    return out;
}

struct Item {
    QString code, revenue, formType, name;
    double rate = 0;
};

// Charged lines on charge slips after the counter's number, with their bill lines.
void chargedLines(qdb::Database& db, const std::vector<Stay>& st, int days, int count, Rng& rng)
{
    std::vector<Item> items;
    const qdb::RecordSet exams = db.query("SELECT QelExamID, 'PA', Formtype, QelExam, RateA FROM BUILD_FILE..tbCoQelExam "
                                          "WHERE RevenueID = 'PA' AND Active = 1 "
                                          "UNION ALL SELECT OtherRevenueID, RevenueID, '', OtherRevenue, RateA "
                                          "FROM BUILD_FILE..tbCoOtherRevenue WHERE RevenueID IN ('EQ', 'OX') ORDER BY 1");
    for (int r = 0; r < exams.rowCount(); ++r)
        items.push_back({exams.text(r, 0), exams.text(r, 1), exams.text(r, 2), exams.text(r, 3), exams.value(r, 4).toDouble()});
    if (st.empty() || items.empty())
        return;
    qint64 slip = db.scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong();
    qint64 request = db.scalar("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum").toLongLong();
    const QDateTime now = db.now();
    static const char* const users[] = {"1001", "1002", "1003", "1004"};
    for (int written = 0; written < count; ++slip) {
        const Stay& s = st[size_t(rng.below(int(st.size())))];
        const int daysAgo = rng.below(days + 1);
        const QString when = qdt::storage(momentBefore(now, daysAgo, rng));
        const QString ref = QStringLiteral("C%1PA").arg(slip);
        const QString user = QString::fromLatin1(users[rng.below(4)]);
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoIssuedSlip(ChargeSlip, RefNum, IssuedAt) VALUES(?, ?, ?)", {slip, ref, when});
        const int lines = qMin(1 + rng.below(3), count - written);
        written += lines;
        for (int l = 0; l < lines; ++l) {
            const Item& it = items[size_t(rng.below(int(items.size())))];
            const QString number = QString::number(request++);
            const int qty = it.revenue == QLatin1String("PA") ? 1 : 1 + rng.below(3);
            const double amount = it.rate * qty;
            // Exams of earlier days are resulted ("W"); equipment and oxygen stay charged.
            const bool exam = it.revenue == QLatin1String("PA");
            const QString status = rng.chance(5)         ? QStringLiteral("R")
                                   : exam && daysAgo > 0 ? QStringLiteral("W")
                                                         : QStringLiteral("X");
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, "
                    "PatientType, RefNum, UserID, NurseRequestNum, Formtype, Quantity, ChargeFlag, RevenueID, StatFlag, "
                    "DoctorName, RequestStatus, transdate, reasoncancellation, SlipDescription) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, '', ?, ?, ?, ?, ?)",
                    {number, s.hospNum, s.idNum, it.code, amount, s.doctor, s.kind, ref, user, number, it.formType, qty,
                     it.revenue, s.doctorName, status, when, status == QLatin1String("R") ? QVariant("WRONG EXAM") : QVariant(),
                     it.name});
            db.exec(
                "INSERT INTO BILLING..tbBillTransaction(PatientType, IdNum, HospNum, TransDate, RefNum, ItemID, Amount, "
                "RevenueID, UserID, Quantity, ChargeKind, RoomID, DoctorID, DoctorName) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'D', ?, ?, ?)",
                {s.kind, s.idNum, s.hospNum, when, ref, it.code, amount, it.revenue, user, qty, s.room, s.doctor, s.doctorName});
            if (status == QLatin1String("R")) // the revoked line's reversal
                db.exec("INSERT INTO BILLING..tbBillTransaction(PatientType, IdNum, HospNum, TransDate, RefNum, ItemID, Amount, "
                        "RevenueID, UserID, Quantity, ChargeKind, RoomID, DoctorID, DoctorName) "
                        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'D', ?, ?, ?)",
                        {s.kind, s.idNum, s.hospNum, when, ref, it.code, -amount, it.revenue, user, -qty, s.room, s.doctor,
                         s.doctorName});
        }
    }
    db.exec("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = max(chargeslip, ?)", {slip});
    db.exec("UPDATE CLINICAL_AREA..tbPulmoRequestNum SET Requestnum = max(Requestnum, ?)", {request});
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

// Out-patients who paid their assessment at the cashier first: the paid lines, and the request
// lines posted to them under the official receipt.
void prepaidPostings(qdb::Database& db, const std::vector<Stay>& st, int days, int count, Rng& rng)
{
    std::vector<Stay> out;
    for (const Stay& s : st)
        if (s.kind == QLatin1String("O"))
            out.push_back(s);
    const qdb::RecordSet exams = db.query("SELECT QelExamID, RateA, Formtype, QelExam FROM BUILD_FILE..tbCoQelExam "
                                          "WHERE RevenueID = 'PA' AND Active = 1 ORDER BY QelExamID");
    if (out.empty() || exams.isEmpty())
        return;
    qint64 request = db.scalar("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum").toLongLong();
    const QDateTime now = db.now();
    for (int n = 0; n < count; ++n) {
        const Stay& s = out[size_t(rng.below(int(out.size())))];
        const int e = rng.below(exams.rowCount());
        const QString when = qdt::storage(momentBefore(now, 1 + rng.below(days), rng));
        const QString orNumber = QStringLiteral("OR%1").arg(620001 + n);
        const QString number = QString::number(request++);
        const QString name = db.scalar("SELECT LastName || ', ' || FirstName || ' ' || MiddleName FROM PATIENT_DATA..tbMaster "
                                       "WHERE HospNum = ?",
                                       {s.hospNum})
                                 .toString();
        db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, "
                "RefNum, IdNum, StatFlag, DoctorID, HospNum, DoctorName, Ornumber, Printed, LineNo, Status, Posted) "
                "VALUES(?, ?, 'PA', ?, 1, ?, '1002', ?, ?, 'N', ?, ?, ?, ?, 'Y', 1, 'OPEN', ?)",
                {name, when, exams.text(e, 0), exams.value(e, 1), QStringLiteral("PA%1").arg(6001 + n), s.idNum, s.doctor,
                 s.hospNum, s.doctorName, orNumber, number});
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, PatientType, "
                "RefNum, UserID, NurseRequestNum, Formtype, Quantity, ChargeFlag, RevenueID, StatFlag, DoctorName, "
                "RequestStatus, transdate, SlipDescription) VALUES(?, ?, ?, ?, ?, ?, 'O', ?, '1002', ?, ?, 1, '1', 'PA', '', ?, "
                "'W', ?, ?)",
                {number, s.hospNum, s.idNum, exams.text(e, 0), exams.value(e, 1), s.doctor, orNumber, number, exams.text(e, 2),
                 s.doctorName, when, exams.text(e, 3)});
    }
    db.exec("UPDATE CLINICAL_AREA..tbPulmoRequestNum SET Requestnum = max(Requestnum, ?)", {request});
}

// The wards' pharmacy and central-supply requests written by the department, most of them issued.
void wardRequests(qdb::Database& db, const std::vector<Stay>& st, int days, int count, Rng& rng)
{
    const qdb::RecordSet items = db.query("SELECT ItemID, ItemName, SellingPriceIn, ItemType FROM INVENTORY..tbInvMaster "
                                          "WHERE Inactive = 0 ORDER BY ItemID");
    if (items.isEmpty() || st.empty())
        return;
    const QDateTime now = db.now();
    for (int n = 0; n < count; ++n) {
        const Stay& s = st[size_t(rng.below(int(st.size())))];
        const int i = rng.below(items.rowCount());
        const bool pharmacy = items.text(i, 3) == QLatin1String("PH");
        const QString when = qdt::storage(momentBefore(now, 1 + rng.below(days), rng));
        const bool processed = !rng.chance(15);
        db.exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, HospNum, PatientType, RevenueID, RequestingDept, "
                "ItemID, ItemName, Description, Quantity, Amount, RequestDate, UserID, LocationID, RecordStatus, "
                "referencenum, processby, processdate) VALUES(?, ?, ?, ?, ?, 'PA', ?, ?, ?, ?, ?, ?, '1002', ?, ?, ?, ?, ?)",
                {QStringLiteral("AL%1").arg(n + 1), s.idNum, s.hospNum, s.kind, pharmacy ? "PH" : "CS", items.text(i, 0),
                 items.text(i, 1), items.text(i, 1), 1 + rng.below(4), items.value(i, 2), when, pharmacy ? "20" : "21",
                 processed ? "X" : "", processed ? QVariant(QStringLiteral("C%1R").arg(7000 + n)) : QVariant(),
                 processed ? QVariant("1002") : QVariant(), processed ? QVariant(when) : QVariant()});
    }
}

// Stock-card movements of the department's cart: receipts and issues to patients.
void stockMovements(qdb::Database& db, const std::vector<Stay>& st, int days, int count, Rng& rng)
{
    const qdb::RecordSet items = db.query("SELECT ItemID, SellingPriceIn FROM INVENTORY..tbInvMaster WHERE Inactive = 0 "
                                          "ORDER BY ItemID");
    if (items.isEmpty() || st.empty())
        return;
    const QDateTime now = db.now();
    for (int n = 0; n < count; ++n) {
        const Stay& s = st[size_t(rng.below(int(st.size())))];
        const int i = rng.below(items.rowCount());
        const QDateTime at = momentBefore(now, 1 + rng.below(days), rng);
        const bool receipt = rng.chance(15);
        const int qty = receipt ? 20 + rng.below(30) : 1 + rng.below(3);
        db.exec("INSERT INTO INVENTORY..tbInvStockCard(TransDate, StatedDate, HospNum, IdNum, ItemID, RefNum, Quantity, "
                "QuantityIn, Amount, UserID, LocationID, RevenueID, TransType) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, '1002', '196', "
                "'CS', ?)",
                {qdt::storage(at), qdt::stockStamp(at), receipt ? QString("") : s.hospNum, receipt ? QString("") : s.idNum,
                 items.text(i, 0), receipt ? QStringLiteral("RR%1").arg(n + 1) : QStringLiteral("C%1R").arg(8000 + n),
                 receipt ? 0 : qty, receipt ? qty : 0, receipt ? 0.0 : items.value(i, 1).toDouble() * qty, receipt ? "I" : "O"});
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
    const std::vector<Stay> st = stays(db);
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
