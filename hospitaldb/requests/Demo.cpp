#include "hospitaldb/patients/Demo.h"
#include "hospitaldb/DemoDay.h"
#include "hospitaldb/requests/Requests.h"
#include "platform/db/DateText.h"

#include <QDateTime>
#include <functional>

// Demo rows of the request side: the counters, Wexmora admissions, the past week of the demo
// hospital's charges, and the writers that save the demo's charges as the program's saves do (the
// large hospital's many requests are written in bulk).
namespace hdb {

using patientdemo::Rng;

namespace {

struct Stay {
    QString idNum, hospNum, kind, room, doctor;
};

struct Exam {
    QString code, formType, description;
    double rate = 0;
};

// The large hospital's charged requests over the stays, written in bulk: `count` lines on charge
// slips of one to three lines each, on the days from `daysBack` ago up to today; lines older than a
// day are resulted ("W") when their exam has a result form, one in twenty revoked ("R"). Each line has its bill line. Numbers start at
// the counters' and the counters are advanced past the numbers used.
void writeRequests(qdb::Database& db, const std::vector<Stay>& stays, const std::vector<Exam>& exams, int count, int daysBack,
                   Rng& rng)
{
    if (stays.empty() || exams.empty() || count <= 0)
        return;
    qint64 slip = db.scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong();
    qint64 request = db.scalar("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum").toLongLong();
    const QDateTime now = db.now();
    static const char* const users[] = {"1001", "1002", "1003"};
    for (int written = 0; written < count;) {
        const Stay& stay = stays[std::size_t(rng.below(int(stays.size())))];
        const int daysAgo = rng.below(daysBack + 1);
        // In working hours; today's moments keep their order within the part of the day that has passed.
        const QDateTime at =
            demoMoment(QDateTime(now.date().addDays(-daysAgo), QTime(7 + rng.below(12), rng.below(60), rng.below(60))), now);
        const QString when = qdt::storage(at);
        const QString ref = QStringLiteral("C%1PA").arg(slip);
        const QString user = QString::fromLatin1(users[rng.below(3)]);
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoIssuedSlip(ChargeSlip, RefNum, IssuedAt) VALUES(?, ?, ?)", {slip, ref, when});
        const int lines = qMin(1 + rng.below(3), count - written);
        written += lines;
        for (int l = 0; l < lines; ++l) {
            const Exam& e = exams[std::size_t(rng.below(int(exams.size())))];
            const QString number = QString::number(request++);
            const QString status = daysAgo == 0                     ? QStringLiteral("X")
                                   : rng.chance(5)                  ? QStringLiteral("R")
                                   : e.formType.trimmed().isEmpty() ? QStringLiteral("X")
                                                                    : QStringLiteral("W");
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, "
                    "PatientType, RefNum, UserID, NurseRequestNum, Formtype, Quantity, ChargeFlag, RevenueID, StatFlag, "
                    "RequestStatus, transdate, reasoncancellation, SlipDescription) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, '1', 'PA', '', ?, ?, ?, ?)",
                    {number, stay.hospNum, stay.idNum, e.code, e.rate, stay.doctor, stay.kind, ref, user, number, e.formType,
                     status, when, status == QLatin1String("R") ? QVariant("WRONG EXAM") : QVariant(), e.description});
            db.exec("INSERT INTO BILLING..tbBillTransaction(PatientType, IdNum, HospNum, TransDate, RefNum, ItemID, Amount, "
                    "RevenueID, UserID, Quantity, ChargeKind, RoomID, DoctorID) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?, 'PA', ?, 1, 'D', ?, ?)",
                    {stay.kind, stay.idNum, stay.hospNum, when, ref, e.code, e.rate, user, stay.room, stay.doctor});
        }
        ++slip;
    }
    db.exec("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = max(chargeslip, ?)", {slip});
    db.exec("UPDATE CLINICAL_AREA..tbPulmoRequestNum SET Requestnum = max(Requestnum, ?)", {request});
}

std::vector<Exam> activeExams(qdb::Database& db)
{
    std::vector<Exam> exams;
    const qdb::RecordSet rs = db.query("SELECT QelExamID, Formtype, RateA, QelExam FROM BUILD_FILE..tbCoQelExam "
                                       "WHERE RevenueID = 'PA' AND Active = 1 ORDER BY QelExamID");
    for (int r = 0; r < rs.rowCount(); ++r)
        exams.push_back({rs.text(r, 0), rs.text(r, 1), rs.text(r, 3), rs.value(r, 2).toDouble()});
    return exams;
}

// The stays admitted or registered since the date (every `every`-th of them).
std::vector<Stay> staysSince(qdb::Database& db, const QString& since, int every = 1)
{
    std::vector<Stay> stays;
    const qdb::RecordSet rs =
        db.query("SELECT IdNum, HospNum, 'I', coalesce(RoomID, ''), coalesce(DoctorID1, '') FROM PATIENT_DATA..tbPatient "
                 "WHERE (DcrDate IS NULL OR DcrDate >= ?1) AND rowid % ?2 = 0 "
                 "UNION ALL SELECT IdNum, HospNum, 'O', 'OPD', coalesce(DoctorID1, '') FROM PATIENT_DATA..tbOutPatient "
                 "WHERE AdmDate >= ?1 AND rowid % ?2 = 0 ORDER BY 1",
                 {since, every});
    for (int r = 0; r < rs.rowCount(); ++r)
        stays.push_back({rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 4)});
    return stays;
}

} // namespace

// ---- The demo's charges, as the program's saves write them ----------------------------------

namespace {

// A moment as the server clock gives it to a save: whole seconds.
QDateTime wholeSeconds(const QDateTime& t)
{
    QDateTime s = t;
    s.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return s;
}

QString completeDoctorName(const QString& first, const QString& middle, const QString& last)
{
    const QString name = QStringList{first, middle, last}.join(QLatin1Char(' ')).simplified();
    return name.isEmpty() ? QString() : QStringLiteral("DR. ") + name;
}

// The active revenue code that keeps the stock card of `stockCard` ("CS" supplies, "PH" medicines).
QString stockRevenue(qdb::Database& db, const char* stockCard)
{
    return db
        .scalar("SELECT coalesce(RevenueID, '') FROM BUILD_FILE..tbCoRevenueCode WHERE PAActive = 'Y' AND "
                "StockCardRevenueID = ? LIMIT 1",
                {QString::fromLatin1(stockCard)})
        .toString();
}

// A ward's row of a line taken over in nurse-request mode, charged under the reference.
bool closeWardRow(qdb::Database& db, const QString& procedure, const QVariantList& args, const QString& reference,
                  const QString& user, const QDateTime& at, bool logBook)
{
    qdb::RecordSet row = db.call(procedure, args);
    if (row.isEmpty())
        return false;
    row.moveFirst();
    row.setValue(QStringLiteral("referencenum"), reference);
    row.setValue(QStringLiteral("RecordStatus"), QStringLiteral("X"));
    if (logBook) {
        row.setValue(QStringLiteral("processby"), user);
        row.setValue(QStringLiteral("processdate"), qdt::storage(at));
    }
    row.update(db);
    return true;
}

// The first row of an updatable result set to `status` (with the log book's result fields).
void setWardStatus(qdb::Database& db, qdb::RecordSet row, const QString& status, const QList<QPair<QString, QVariant>>& more = {})
{
    if (row.isEmpty())
        return;
    row.moveFirst();
    row.setValue(QStringLiteral("RecordStatus"), status);
    for (const auto& [field, value] : more)
        row.setValue(field, value);
    row.update(db);
}

} // namespace

DemoStay demoStay(qdb::Database& db, const QString& idNum)
{
    DemoStay s;
    const qdb::RecordSet in =
        db.query("SELECT a.IdNum, a.HospNum, coalesce(a.RoomID, ''), coalesce(a.DoctorID1, ''), d.FirstName, d.MiddleName, "
                 "d.LastName FROM PATIENT_DATA..tbPatient a LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = a.DoctorID1 "
                 "WHERE a.IdNum = ?",
                 {idNum});
    if (!in.isEmpty()) {
        s = {in.text(0, 0), in.text(0, 1), true,
             in.text(0, 2), in.text(0, 3), completeDoctorName(in.text(0, 4), in.text(0, 5), in.text(0, 6))};
        return s;
    }
    const qdb::RecordSet out = db.call(QStringLiteral("Clinical_Area..sp_pulmosearchoutpatient"), {idNum});
    if (out.isEmpty())
        throw qdb::DbError(QStringLiteral("demo"), QStringLiteral("no stay %1").arg(idNum));
    return {idNum, out.text(0, "HospNum"), false, QStringLiteral("OPD"), out.text(0, "doctorid1"), out.text(0, "Doctor")};
}

// requestsave::save of request entry, for a request keyed at `at`.
DemoSaved saveDemoRequest(qdb::Database& db, const DemoStay& stay, const QList<DemoLine>& lines, const QString& user,
                          const QDateTime& at, bool nurseMode)
{
    const QString where = QStringLiteral("demo request");
    const QDateTime now = wholeSeconds(at);
    const DemoClock clock(db, now);
    const QString revenueID = QStringLiteral("PA");
    const QString csRevenue = stockRevenue(db, "CS"), phRevenue = stockRevenue(db, "PH");
    const QString kind = stay.inPatient ? QStringLiteral("I") : QStringLiteral("O");

    DemoSaved saved;
    const qdb::RecordSet slip = db.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrefnum"));
    if (slip.isEmpty())
        throw qdb::DbError(where, QStringLiteral("the charge slip counter has no row"));
    db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrefnum"));
    saved.reference = QStringLiteral("C%1PA").arg(slip.value(0, "ChargeSlip").toLongLong());
    const QString billDate = qdt::saveStamp(now);

    for (const DemoLine& l : lines) {
        // The revenue refresh of the save: the line's Dept., description, location and inventory code.
        const qdb::RecordSet rev =
            db.call(QStringLiteral("CLINICAL_AREA..spPulmo_SearchRevenue"), {QStringLiteral("1"), l.revenue});
        if (rev.rowCount() != 1)
            throw qdb::DbError(where, QStringLiteral("no revenue code %1").arg(l.revenue));
        const QString dept = rev.text(0, "RevenueID");
        const QString description = rev.text(0, "Revenue").trimmed();
        const QString location = rev.text(0, "LocationID"), inventoryCode = rev.text(0, "InvCode");
        const QString code = l.code.trimmed();
        const QString quantity = QString::number(l.quantity);
        const QString amount = l.amount.plain();

        const qdb::RecordSet num = db.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrequestnum"));
        if (num.isEmpty())
            throw qdb::DbError(where, QStringLiteral("the request counter has no row"));
        const QString number = num.text(0, "Requestnum").remove(QLatin1Char(' '));
        db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrequestnum"));
        saved.requestNumbers << number;

        QString formType("");
        if (dept == revenueID) {
            const qdb::RecordSet f = db.call(QStringLiteral("Clinical_area..sp_getPulmoFormtype"), {code});
            formType = f.isEmpty() ? QString("") : f.text(0, "Formtype");
        }
        QString chargeFlag = QStringLiteral("1");
        if (dept == revenueID)
            chargeFlag = QStringLiteral("0");
        else if (stay.inPatient ? dept == QLatin1String("OX") : (dept == QLatin1String("RU") || dept == QLatin1String("RN")))
            chargeFlag = QString("");
        db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                {stay.hospNum.trimmed(), stay.idNum.trimmed(), number, code, amount, stay.doctorID, kind, saved.reference, user,
                 nurseMode ? l.nurseRequestNum : number, formType, quantity, chargeFlag, dept,
                 l.stat ? QStringLiteral("Y") : QStringLiteral("N"), QString(""), QStringLiteral("0"), stay.doctorName,
                 description});

        const bool ward =
            dept == revenueID || (!csRevenue.isEmpty() && dept == csRevenue) || (!phRevenue.isEmpty() && dept == phRevenue);
        if (ward && nurseMode) {
            const QString wardRevenue = stay.inPatient ? dept : revenueID;
            const bool comm = closeWardRow(db, QStringLiteral("CLINICAL_AREA..sp_pulmochecknursecommunicationfile"),
                                           {QStringLiteral("0"), kind, wardRevenue, code, stay.idNum, l.nurseRequestNum},
                                           saved.reference, user, now, false);
            const bool log = closeWardRow(db, QStringLiteral("CLINICAL_AREA..sp_pulmochecknurselogbook"),
                                          {QStringLiteral("0"), kind, stay.idNum, revenueID, code, l.nurseRequestNum},
                                          saved.reference, user, now, true);
            if (!comm && !log && !l.nurseRequestNum.trimmed().isEmpty())
                throw qdb::DbError(where, QStringLiteral("the ward's request %1 is not waiting").arg(l.nurseRequestNum));
        } else if (dept == revenueID) {
            db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddnurselogbook"),
                    {stay.hospNum, stay.idNum, code, description, amount, user, user, saved.reference, revenueID, kind, number,
                     quantity, QString("")});
        }

        if (dept == revenueID)
            db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddbill"),
                    {kind, stay.idNum, billDate, saved.reference, code, amount, revenueID, user, quantity, QString(""),
                     QStringLiteral("D"), stay.room.trimmed(), QStringLiteral("0"), stay.doctorID, stay.doctorName});
        else if (dept == QLatin1String("MD"))
            db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddbill"),
                    {kind, stay.idNum, billDate, saved.reference, code, amount, QStringLiteral("MD"), user, quantity, QString(""),
                     QStringLiteral("P"), stay.room.trimmed()});
        else
            postDemoStockCard(db, inventoryCode, stay.hospNum, stay.idNum, code, saved.reference, double(l.quantity), l.amount,
                              location, stay.room, user);
    }
    db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            {user, revenueID,
             stay.inPatient ? QStringLiteral("IPD SAVE REQUEST ") + stay.idNum.trimmed()
                            : QStringLiteral("SAVE OPD CHARGES ") + saved.reference});
    return saved;
}

// The status step of the result save (results::saveResult for a new result). Result entry lists only
// the exams with a result form: an exam without one stays charged and waiting, as the program leaves it.
void resultDemoRequest(qdb::Database& db, const QString& requestNum, const QString& user, const QDateTime& at)
{
    qdb::RecordSet request =
        db.queryTable(QStringLiteral("CLINICAL_AREA..tbPulmoMaster"), QStringLiteral("RequestNum = ?"), {requestNum.trimmed()});
    if (request.isEmpty() || request.text(0, "RequestStatus") == QLatin1String("R") ||
        request.text(0, "Formtype").trimmed().isEmpty())
        return;
    const QString kind = request.text(0, "PatientType"), item = request.text(0, "ItemID").trimmed();
    const QString idNum = request.text(0, "IDNum"), nurseReq = request.text(0, "NurseRequestNum");
    request.moveFirst();
    request.setValue(QStringLiteral("RequestStatus"), QStringLiteral("W"));
    request.update(db);
    setWardStatus(db,
                  db.call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknursecommunicationfile"),
                          {QStringLiteral("1"), kind, QStringLiteral("PA"), item, idNum, nurseReq}),
                  QStringLiteral("W"));
    setWardStatus(db,
                  db.call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknurselogbook"),
                          {QStringLiteral("1"), kind, idNum, QStringLiteral("PA"), item, nurseReq}),
                  QStringLiteral("W"),
                  {{QStringLiteral("resultdate"), qdt::storage(wholeSeconds(at))}, {QStringLiteral("resultby"), user}});
}

// cancelsave::cancel of the cancellation window, the whole charged quantity.
bool cancelDemoRequest(qdb::Database& db, const QString& requestNum, const QString& reason, const QString& user,
                       const QDateTime& at)
{
    const QDateTime now = wholeSeconds(at);
    const DemoClock clock(db, now);
    const qdb::RecordSet r = db.query("SELECT A.*, R.StockCardRevenueID, R.LocationID AS StockLocation "
                                      "FROM Clinical_area..tbpulmoMaster A "
                                      "LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON A.RevenueID = R.RevenueID "
                                      "WHERE requestnum = ?",
                                      {requestNum.trimmed()});
    if (r.isEmpty() || r.text(0, "RequestStatus") != QLatin1String("X"))
        return false;
    const QString idNum = r.text(0, "IDNum").trimmed(), hospNum = r.text(0, "HospNum"), item = r.text(0, "ItemID").trimmed();
    const QString chargeSlip = r.text(0, "RefNum").trimmed(), revenue = r.text(0, "RevenueID");
    if (chargeSlip.left(2).toUpper() == QLatin1String("OR"))
        return false;
    // A patient this department has cleared for discharge: the charges are billing's.
    if (!db.query("SELECT PAClearDate FROM STATION..tbNurseDischargeNotice WHERE IdNum = ? ORDER BY NoticeDate, rowid LIMIT 1",
                  {idNum})
             .text(0, 0)
             .trimmed()
             .isEmpty())
        return false;
    // The window's patient: the admission's room, or "OPD".
    const qdb::RecordSet admission =
        db.query("SELECT coalesce(RoomID, ''), BillingDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {idNum});
    const bool opens = !admission.isEmpty();
    if (opens && !admission.text(0, 1).isEmpty() && qdt::parse(admission.text(0, 1)) <= now)
        return false; // the bill is closed: nothing is reversed
    const QString room = opens ? admission.text(0, 0) : QStringLiteral("OPD");
    const QString klass = room == QLatin1String("OPD") ? QStringLiteral("O") : QStringLiteral("I");
    const QString stockCardRevenue = r.text(0, "StockCardRevenueID");
    const QString itemDept =
        revenue == QLatin1String("PA") ? revenue : (!stockCardRevenue.isEmpty() ? revenue : QStringLiteral("MD"));
    const QString itemKind = revenue == QLatin1String("PA") ? QStringLiteral("D") : QString();
    const qdb::Money amount = qdb::Money::fromValue(r.value(0, "Amount")).value_or(qdb::Money());
    const qint64 quantity = qRound64(r.value(0, "Quantity").toDouble());
    const QString nurseReq = r.text(0, "NurseRequestNum");

    if (db.exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET reasoncancellation = ?, requeststatus = 'R' "
                "WHERE requestnum = ? AND requeststatus = 'X'",
                {reason, requestNum.trimmed()}) == 0)
        return false;
    if (itemDept == QLatin1String("PA")) {
        setWardStatus(db,
                      db.call(QStringLiteral("CLINICAL_AREA..sp_PulmoCheckNursecommunicationfile"),
                              {QStringLiteral("1"), klass, QStringLiteral("PA"), item, idNum, nurseReq}),
                      QStringLiteral("R"));
        setWardStatus(db,
                      db.call(QStringLiteral("CLINICAL_AREA..sp_PulmoCheckNurseLogbook"),
                              {QStringLiteral("1"), klass, idNum, QStringLiteral("PA"), item, nurseReq}),
                      QStringLiteral("R"));
    }
    bool billLine = false, stockCard = false;
    if (opens) {
        billLine = itemDept == QLatin1String("PA") || revenue == QLatin1String("PA") || revenue == QLatin1String("MD");
        stockCard = !billLine;
    } else if (!idNum.startsWith(QLatin1Char('T'))) {
        billLine = revenue == QLatin1String("PA") || revenue == QLatin1String("MD");
        stockCard = !billLine;
    }
    if (billLine)
        db.call(QStringLiteral("CLINICAL_AREA..sp_PulmoAddBill"),
                {klass, idNum, qdt::saveStamp(now), chargeSlip, item, (-amount).plain(), itemDept, user,
                 QString::number(opens ? quantity : -quantity),
                 itemDept == QLatin1String("MD") ? QStringLiteral("PA") : QString(""), itemKind, room.trimmed()});
    if (stockCard)
        postDemoStockCard(db, stockCardRevenue, hospNum, idNum, item, chargeSlip, -double(quantity), -amount,
                          r.text(0, "StockLocation"), room, user);
    if (!opens)
        db.call(QStringLiteral("BILLING..spGlobal_CashUpdate"), {chargeSlip, QStringLiteral("PA"), item, QString("")});
    db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            {user, QStringLiteral("PA"), QStringLiteral("CANCEL REQUEST ") + chargeSlip});
    return true;
}

// cashposting::post of the cash request posting window for one paid department line under the
// receipt: the line marked posted, then its request.
QString postDemoPaidLine(qdb::Database& db, const QString& orNumber, const QString& hospNum, const QString& opdNum,
                         const QString& code, qdb::Money amount, const QString& doctorID, const QString& user,
                         const QDateTime& at)
{
    const DemoClock clock(db, wholeSeconds(at));
    // The posting refuses a line that marks no paid line.
    const qdb::RecordSet marked =
        db.call(QStringLiteral("Clinical_Area..sp_PulmoUpdateCash"), {orNumber, code, QStringLiteral("PA")});
    if (!marked.isEmpty() && marked.value(0, 0).toInt() == 0)
        throw qdb::DbError(QStringLiteral("demo posting"),
                           QStringLiteral("no paid line of %1 waits under %2").arg(code, orNumber));
    const qdb::RecordSet num = db.call(QStringLiteral("Clinical_Area..sp_pulmogetrequestnum"));
    if (num.isEmpty())
        throw qdb::DbError(QStringLiteral("demo posting"), QStringLiteral("the request counter has no row"));
    const QString number = QString::number(num.value(0, "Requestnum").toLongLong());
    db.call(QStringLiteral("Clinical_Area..Sp_pulmoincrequestnum"));
    db.call(QStringLiteral("Clinical_Area..sp_PulmoAddRequest"),
            {hospNum, opdNum, number, code, amount.plain(), doctorID, QStringLiteral("O"), orNumber, user, QString(""),
             QString(""), QStringLiteral("1"), QString(""), QStringLiteral("PA")});
    return number;
}

// clsDrugItem::AppendStockCard as the stock-card posting calls it (dosage "PRN", no remark, no
// request number, no unit cost, movement type "O").
void postDemoStockCard(qdb::Database& db, const QString& inventoryCode, const QString& hospNum, const QString& idNum,
                       const QString& itemCode, const QString& reference, double quantity, qdb::Money amount,
                       const QString& location, const QString& room, const QString& user)
{
    const QString item = itemCode.trimmed(), loc = location.trimmed();
    if (db.query("SELECT 1 FROM INVENTORY..tbInvMaster WHERE ItemID = ?1 "
                 "UNION ALL SELECT 1 FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = ?1",
                 {item})
            .isEmpty())
        throw qdb::DbError(QStringLiteral("stock card"), QStringLiteral("item %1 is not on file").arg(item));
    QVariant balance;
    if (db.exec("UPDATE INVENTORY..tbInvent SET OnHand = OnHand + ? WHERE ItemID = ? AND LocationID = ?",
                {-quantity, item, loc}) > 0)
        balance = db.scalar("SELECT OnHand FROM INVENTORY..tbInvent WHERE ItemID = ? AND LocationID = ?", {item, loc});
    const QDateTime now = db.now();
    db.exec("INSERT INTO INVENTORY..tbInvStockCard(TransDate, StatedDate, HospNum, IdNum, ItemID, RefNum, Quantity, QuantityIn, "
            "Amount, UserID, Dosage, Remarks, LocationID, RequestNum, RoomID, UnitCost, RevenueID, InventoryCode, OrNum, LotNo, "
            "ExpiryDate, Batch, TransType, BalanceAfter) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 'PRN', '', ?, '', ?, 0, ?, ?, '', NULL, NULL, NULL, 'O', ?)",
            {qdt::storage(now), qdt::stockStamp(now), hospNum.trimmed(), idNum.trimmed(), item, reference.trimmed(), quantity,
             amount.plain(), user, loc, room, inventoryCode.trimmed(), inventoryCode.trimmed(), balance});
}

void demoRequests(qdb::Database& db)
{
    // The demo hospital has printed slips and charged requests before; its charges take their
    // numbers from here on.
    db.exec("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = 1001");
    db.exec("UPDATE CLINICAL_AREA..tbPulmoRequestNum SET Requestnum = 700001");
    // Two current admissions of the Wexmora programme (admission type "QV").
    db.exec("UPDATE PATIENT_DATA..tbPatient2 SET AdmissionTypeID = 'QV' WHERE IdNum IN ("
            "SELECT p.IdNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbPatient2 t ON t.IdNum = p.IdNum "
            "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND coalesce(t.AdmissionTypeID, '') = '' "
            "AND coalesce(t.AskCashbasis, 0) = 0 ORDER BY p.IdNum DESC LIMIT 2)");
}

QPair<QDateTime, QDateTime> demoStayPeriod(qdb::Database& db, const QString& idNum)
{
    const qdb::RecordSet rs =
        db.query("SELECT AdmDate, DcrDate, BillingDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?1 "
                 "UNION ALL SELECT AdmDate, DcrDate, BillingDate FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?1",
                 {idNum});
    QDateTime until = db.now();
    if (rs.isEmpty())
        return {until, until.addSecs(-1)};
    for (int c = 1; c <= 2; ++c)
        if (const QDateTime t = qdt::parse(rs.text(0, c)); t.isValid() && t < until)
            until = t;
    return {qdt::parse(rs.text(0, 0)), until};
}

// A week of the department's work, saved through request entry on the stays of that week: one to
// three exams a slip, each within its stay; the exams of earlier days resulted an hour later (one
// whose hour falls today still waits: the demo's results all lie before today), one in twenty of them
// cancelled as a wrong exam instead. Then the wards' requests waiting for more than a
// day are taken over by request entry an hour after they came. (Module "billing" writes them: its
// bill table exists by then.)
void demoRequestHistory(qdb::Database& db)
{
    Rng rng(20261213);
    const QDateTime now = db.now();
    const int count = 200, daysBack = 7;
    const QDateTime since = now.addDays(-daysBack);
    // The stays of the week with an hour or more of it, and the part of the week they span.
    struct Span {
        QString idNum;
        QDateTime from, until;
    };
    std::vector<Span> stays;
    for (const Stay& s : staysSince(db, qdt::storage(since))) {
        const auto [from, until] = demoStayPeriod(db, s.idNum);
        const Span span{s.idNum, qMax(from, since), until};
        if (span.from.isValid() && span.from.secsTo(span.until) > 3600)
            stays.push_back(span);
    }
    const std::vector<Exam> exams = activeExams(db);
    if (stays.empty() || exams.empty())
        return;
    static const char* const users[] = {"1001", "1002", "1003"};
    for (int written = 0; written < count;) {
        const Span& stay = stays[std::size_t(rng.below(int(stays.size())))];
        // In working hours of a day of the week; moved into the stay when it was not there that day.
        QDateTime at = now.addDays(-rng.below(daysBack + 1));
        at.setTime(QTime(7 + rng.below(12), rng.below(60), rng.below(60)));
        if (at < stay.from || at > stay.until)
            at = stay.from.addSecs(qint64(rng.below(1000)) * stay.from.secsTo(stay.until) / 1000);
        at = qMin(at, stay.until.addSecs(-600));
        const QString user = QString::fromLatin1(users[rng.below(3)]);
        const int lines = qMin(1 + rng.below(3), count - written);
        written += lines;
        QList<DemoLine> charged;
        QList<QChar> status;
        QList<int> taken; // request entry takes an exam once a request
        for (int l = 0; l < lines; ++l) {
            int pick = rng.below(int(exams.size()));
            while (taken.contains(pick))
                pick = rng.below(int(exams.size()));
            taken.append(pick);
            const Exam& e = exams[std::size_t(pick)];
            charged.append({QStringLiteral("PA"), e.code, 1, qdb::Money::fromDouble(e.rate).value_or(qdb::Money()), false, {}});
            status.append(at.date() == now.date() ? QLatin1Char('X') : rng.chance(5) ? QLatin1Char('R') : QLatin1Char('W'));
        }
        const DemoSaved saved = saveDemoRequest(db, demoStay(db, stay.idNum), charged, user, at);
        for (int l = 0; l < lines; ++l) {
            if (status[l] == QLatin1Char('R') && at.addSecs(600) <= now)
                cancelDemoRequest(db, saved.requestNumbers[l], QStringLiteral("WRONG EXAM"), user, at.addSecs(600));
            else if (status[l] == QLatin1Char('W') && at.addSecs(3600).date() < now.date())
                resultDemoRequest(db, saved.requestNumbers[l], user, at.addSecs(3600));
        }
    }

    const qdb::RecordSet ward = db.query("SELECT RequestNum, IdNum, ItemID, Quantity, Amount, Type, RequestDate "
                                         "FROM STATION..tbNurseCommunicationFile WHERE RevenueID = 'PA' "
                                         "AND coalesce(RecordStatus, '') = '' AND RequestDate < ? ORDER BY RequestDate",
                                         {qdt::storage(now.addDays(-1))});
    for (int r = 0; r < ward.rowCount(); ++r) {
        const DemoLine line{QStringLiteral("PA"),
                            ward.text(r, 2),
                            qRound64(ward.value(r, 3).toDouble()),
                            qdb::Money::fromValue(ward.value(r, 4)).value_or(qdb::Money()),
                            ward.text(r, 5) == QLatin1String("STAT"),
                            ward.text(r, 0)};
        saveDemoRequest(db, demoStay(db, ward.text(r, 1)), {line}, QStringLiteral("1002"),
                        qdt::parse(ward.text(r, 6)).addSecs(3600), true);
    }
}

void fillLargeRequests(qdb::Database& db, int count, quint32 seed)
{
    Rng rng(seed);
    const std::vector<Exam> exams = activeExams(db);
    // One stay in ten of the large hospital has requests (enough to spread them, little to hold).
    writeRequests(db, staysSince(db, QStringLiteral("0000"), 10), exams, count, 1800, rng);
}

void fillLargeMonthRequests(qdb::Database& db, int count, quint32 seed)
{
    Rng rng(seed);
    writeRequests(db, staysSince(db, QStringLiteral("0000"), 10), activeExams(db), count, 30, rng);
}

} // namespace hdb
