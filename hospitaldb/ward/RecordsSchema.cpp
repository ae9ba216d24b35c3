#include "hospitaldb/requests/Requests.h"
#include "hospitaldb/ward/Ward.h"
#include "platform/db/DateText.h"
#include "platform/db/DbError.h"

#include <QDateTime>

// The department's clinical records of the wards (module "wardrecords"): the nebulization treatments
// of a stay with the therapists of its three shifts, the stations' log, and the procedures of the
// communication list, the discharge clearance and the nebulization record.
namespace hdb {

namespace {

using qdb::DbError;

void createRecords(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE CLINICAL_AREA..tbPulmoNebulization(
    IdNum       TEXT NOT NULL COLLATE NOCASE,   -- admission or out-patient registration number
    dateorder   TEXT NOT NULL,                  -- the order's date and time
    DoctorOrder TEXT NOT NULL DEFAULT '',
    DateGiven   TEXT,
    TimeGiven   TEXT,
    Medicine    TEXT NOT NULL DEFAULT '',
    Remarks     TEXT NOT NULL DEFAULT '',
    UserID      TEXT NOT NULL DEFAULT '',
    Counter     INTEGER NOT NULL,               -- the row's number within its IdNum: 1, then max + 1
    EntryDate   TEXT NOT NULL,                  -- server time of the first save
    EditedBy    TEXT,
    EditDate    TEXT,                           -- server time of the last change
    UNIQUE(IdNum, Counter));
CREATE INDEX ix_tbPulmoNebulization_Order ON CLINICAL_AREA..tbPulmoNebulization(IdNum, dateorder);

CREATE TABLE CLINICAL_AREA..tbPulmoTherapist(
    IdNum           TEXT PRIMARY KEY COLLATE NOCASE,
    PulmoTherapist1 TEXT,                       -- 7-3 shift
    PulmoTherapist2 TEXT,                       -- 3-11 shift
    PulmoTherapist3 TEXT);                      -- 11-7 shift

CREATE TABLE STATION..tbStationLogs(
    LogID     INTEGER PRIMARY KEY,
    Idnum     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Transdate TEXT NOT NULL,
    Remarks   TEXT NOT NULL DEFAULT '',
    UserID    TEXT NOT NULL DEFAULT '',
    Hostname  TEXT NOT NULL DEFAULT '',
    StationID TEXT NOT NULL DEFAULT '');
CREATE INDEX ix_tbStationLogs_Idnum ON STATION..tbStationLogs(Idnum, Transdate);
CREATE INDEX ix_NurseComm_Control ON STATION..tbNurseCommunicationFile(IdNum, ControlNum);
CREATE INDEX IF NOT EXISTS ix_tbPulmoMaster_IdStatus ON CLINICAL_AREA..tbPulmoMaster(IDNum, RequestStatus);
)");
}

// The day a treatment was given is kept as a date ("2026-03-05"): rows an edit stored with a
// midnight time take the date form the others hold.
void dateGivenAsDate(qdb::Database& db)
{
    db.exec("UPDATE CLINICAL_AREA..tbPulmoNebulization SET DateGiven = substr(DateGiven, 1, 10) "
            "WHERE DateGiven LIKE '____-__-__ 00:00:00'");
}

// The earliest notice of each admission decides its clearance (by NoticeDate, then the order of
// posting), as everywhere clearance is read.
const char* kEarliest = "NOT EXISTS (SELECT 1 FROM STATION..tbNurseDischargeNotice e WHERE e.IdNum = n.IdNum "
                        "AND (e.NoticeDate < n.NoticeDate OR (e.NoticeDate = n.NoticeDate AND e.rowid < n.rowid)))";

// A date-time as a workstation sends it ("03/05/2026 9:05:12 AM", "2026-03-05 09:05:12", ...) in
// storage form; an empty text is null, an unreadable one refused.
QVariant momentArg(const QString& where, const char* what, const QString& text)
{
    if (text.trimmed().isEmpty())
        return QVariant();
    const QDateTime t = qdt::parse(text.trimmed());
    if (!t.isValid())
        throw DbError(where, QStringLiteral("the %1 \"%2\" is no date").arg(QLatin1String(what), text));
    return qdt::storage(t);
}

// A day as a workstation sends it, stored as a date ("2026-03-05"); an empty text is null.
QVariant dayArg(const QString& where, const char* what, const QString& text)
{
    if (text.trimmed().isEmpty())
        return QVariant();
    const QDateTime t = qdt::parse(text.trimmed());
    if (!t.isValid())
        throw DbError(where, QStringLiteral("the %1 \"%2\" is no date").arg(QLatin1String(what), text));
    return qdt::storage(t.date());
}

void registerRecordsProcedures()
{
    using qdb::Database;
    using qdb::ProcedureRegistry;
    using qdb::RecordSet;

    // The patient's waiting requests are marked printed ("P"), each request form once.
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoSavePrinted", {{"IdNum"}, {}, {}}, [](Database& db, const QStringList& a) {
        db.exec("UPDATE STATION..tbNurseCommunicationFile SET PrintStatus = 'P' WHERE IdNum = ? AND RevenueID = 'PA' "
                "AND coalesce(RecordStatus, '') = ''",
                {arg(a, 0).trimmed()});
        return RecordSet();
    });
    // Another doctor's requests or orders (code "00") of the patient, printed for recognition.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_PulmoSavePrinted_Recognize", {{"IdNum"}, {}, {}}, [](Database& db, const QStringList& a) {
            db.exec("UPDATE STATION..tbNurseCommunicationFile SET PrintStatus = 'P' WHERE IdNum = ? AND RevenueID = 'PA' "
                    "AND coalesce(RecordStatus, '') = '' AND RequestCode = '00'",
                    {arg(a, 0).trimmed()});
            return RecordSet();
        });

    // One waiting request of the patient is revoked: its lines of the code under its reference, and
    // their log book rows still waiting. Another request of the patient with the same code stays.
    // Returns one row: how many lines of the request it revoked (0 when the request no longer
    // waited: taken or revoked meanwhile on another workstation).
    ProcedureRegistry::add(
        "CLINICAL_AREA..spPulmo_RevokeNurseRequest", {{"RequestCode", "IdNum", "RefNurseReq"}, {}, {"Revoked"}},
        [](Database& db, const QStringList& a) {
            const QVariantList key{arg(a, 1).trimmed(), arg(a, 0).trimmed(), arg(a, 2).trimmed()};
            const QString lines =
                QStringLiteral("SELECT RequestNum FROM STATION..tbNurseCommunicationFile WHERE IdNum = ? AND RevenueID = 'PA' "
                               "AND RequestCode = ? AND RefNurseReq = ? AND coalesce(RecordStatus, '') = ''");
            db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R' WHERE IdNum = ? AND RevenueID = 'PA' "
                                   "AND coalesce(RecordStatus, '') = '' AND RequestNum IN (%1)")
                        .arg(lines),
                    QVariantList{key[0]} + key);
            const int revoked =
                db.exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R' WHERE IdNum = ? AND RevenueID = 'PA' "
                        "AND RequestCode = ? AND RefNurseReq = ? AND coalesce(RecordStatus, '') = ''",
                        key);
            return RecordSet(QStringList{"Revoked"}, {QVariantList{revoked}});
        });

    // One row per admission with a notice, its earliest notice, cleared ones too; oldest first.
    ProcedureRegistry::add("CLINICAL_AREA..sp_Pulmo_LoadDischargeNotice",
                           {{}, {}, {"PatientName", "RoomID", "IDNum", "DischargeNurse", "NoticeDate", "ClearDate"}},
                           [](Database& db, const QStringList&) {
                               return db.query(QStringLiteral(R"(
SELECT CASE WHEN m.HospNum IS NULL THEN NULL ELSE m.LastName || ', ' || m.FirstName ||
            CASE WHEN coalesce(m.MiddleName, '') = '' THEN '' ELSE ' ' || m.MiddleName END END AS PatientName,
       p.RoomID, n.IdNum AS IDNum, n.DischargeNurse, n.NoticeDate, n.PAClearDate AS ClearDate
FROM STATION..tbNurseDischargeNotice n
LEFT JOIN PATIENT_DATA..tbPatient p ON p.IdNum = n.IdNum
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = coalesce(p.HospNum, n.HospNum)
WHERE %1
ORDER BY n.NoticeDate, n.rowid
)")
                                                   .arg(QLatin1String(kEarliest)));
                           });

    // The earliest notice of one admission with its patient, stay and clearance.
    ProcedureRegistry::add("CLINICAL_AREA..sp_Pulmo_LoadDischargeNoticePatient",
                           {{"IdNum"},
                            {},
                            {"LastName", "FirstName", "MiddleName", "HospNum", "IDNum", "AdmDate", "Doctor", "RoomID",
                             "NoticeDate", "OrderedDate", "DischargeNurse", "Remarks", "UserID", "ClearDate", "ClearRemarks"}},
                           [](Database& db, const QStringList& a) {
                               return db.query(QStringLiteral(R"(
SELECT m.LastName, m.FirstName, m.MiddleName, coalesce(p.HospNum, n.HospNum) AS HospNum, n.IdNum AS IDNum, p.AdmDate,
       CASE WHEN d.DoctorID IS NULL THEN '' ELSE 'DR. ' || trim(trim(d.FirstName || ' ' || coalesce(d.MiddleName, ''))
            || ' ' || d.LastName) END AS Doctor,
       p.RoomID, n.NoticeDate, n.OrderedDate, n.DischargeNurse, n.Remarks, n.PAClearBy AS UserID,
       n.PAClearDate AS ClearDate, n.PAClearRemarks AS ClearRemarks
FROM STATION..tbNurseDischargeNotice n
LEFT JOIN PATIENT_DATA..tbPatient p ON p.IdNum = n.IdNum
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = coalesce(p.HospNum, n.HospNum)
LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.DoctorID1
WHERE n.IdNum = ? AND %1
)")
                                                   .arg(QLatin1String(kEarliest)),
                                               {arg(a, 0).trimmed()});
                           });

    // The admission is cleared: every notice of it not cleared yet gets the clear date (server
    // time), the user and the remarks. Gives back how many notices it cleared (0: none was waiting).
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_Pulmo_ClearPatientForDischarge", {{"IdNum", "UserID", "Remarks"}, {}, {"Cleared"}},
        [](Database& db, const QStringList& a) {
            const int n = db.exec("UPDATE STATION..tbNurseDischargeNotice SET PAClearDate = ?, PAClearBy = ?, PAClearRemarks = ? "
                                  "WHERE IdNum = ? AND PAClearDate IS NULL",
                                  {qdt::storage(db.now()), arg(a, 1).trimmed(), arg(a, 2), arg(a, 0).trimmed()});
            return RecordSet(QStringList{QStringLiteral("Cleared")}, {QVariantList{n}});
        });

    // What the department still has to do for the patient: requests of the wards still waiting, and
    // charged exams waiting for their result (status "X" with a result form: the lines the result
    // worklist offers). Equipment, oxygen, supplies and doctors' fees stay "X" once charged; they
    // need nothing more and hold nothing up.
    ProcedureRegistry::add(
        "RADIOLOGY..spRadio_PendingRequestPatient", {{"IdNum", "RevenueID"}, {}, {"RequestNum", "ItemID", "Status"}},
        [](Database& db, const QStringList& a) {
            const QString id = arg(a, 0).trimmed();
            const QString dept = arg(a, 1).trimmed();
            return db.query("SELECT RequestNum, ItemID, 'WAITING' AS Status FROM STATION..tbNurseCommunicationFile "
                            "WHERE IdNum = ? AND RevenueID = ? AND coalesce(RecordStatus, '') = '' "
                            "UNION ALL SELECT RequestNum, ItemID, 'CHARGED' FROM CLINICAL_AREA..tbPulmoMaster "
                            "WHERE IDNum = ? AND RequestStatus = 'X' AND Formtype <> ''",
                            {id, dept, id});
        });

    // One nebulization row: inserted under its counter, or the row of that counter updated.
    ProcedureRegistry::add(
        "CLINICAL_AREA..spPulmo_GetNebulization",
        {{"PatientIdNum", "DateOrder", "DateGiven", "TimeGiven", "Medicine", "UserID", "Counter", "Remarks"}, {}, {}},
        [](Database& db, const QStringList& a) {
            const QString where = QStringLiteral("spPulmo_GetNebulization");
            const QString id = arg(a, 0).trimmed();
            bool ok = false;
            const int counter = arg(a, 6).trimmed().toInt(&ok);
            if (id.isEmpty())
                throw DbError(where, QStringLiteral("the patient number is empty"));
            if (!ok || counter < 1)
                throw DbError(where, QStringLiteral("the counter \"%1\" is not a number from 1").arg(arg(a, 6)));
            const QVariant order = momentArg(where, "order date", arg(a, 1));
            if (order.isNull())
                throw DbError(where, QStringLiteral("the order date is empty"));
            const QVariant given = dayArg(where, "date given", arg(a, 2));
            const QVariant time = momentArg(where, "time given", arg(a, 3));
            const QString now = qdt::storage(db.now());
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoNebulization(IdNum, dateorder, DateGiven, TimeGiven, Medicine, UserID, "
                    "Counter, Remarks, EntryDate) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?) "
                    "ON CONFLICT(IdNum, Counter) DO UPDATE SET dateorder = excluded.dateorder, DateGiven = excluded.DateGiven, "
                    "TimeGiven = excluded.TimeGiven, Medicine = excluded.Medicine, Remarks = excluded.Remarks, "
                    "EditedBy = excluded.UserID, EditDate = excluded.EntryDate",
                    {id, order, given, time, arg(a, 4), arg(a, 5), counter, arg(a, 7), now});
            return RecordSet();
        });

    // The therapists of the stay's three shifts: one row per patient number.
    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_SavePulmoTherapist",
                           {{"PatientIdNum", "PulmoTherapist1", "PulmoTherapist2", "PulmoTherapist3"}, {}, {}},
                           [](Database& db, const QStringList& a) {
                               const QString id = arg(a, 0).trimmed();
                               if (id.isEmpty())
                                   throw DbError(QStringLiteral("spPulmo_SavePulmoTherapist"),
                                                 QStringLiteral("the patient number is empty"));
                               db.exec("INSERT INTO CLINICAL_AREA..tbPulmoTherapist(IdNum, PulmoTherapist1, PulmoTherapist2, "
                                       "PulmoTherapist3) VALUES(?, ?, ?, ?) ON CONFLICT(IdNum) DO UPDATE SET "
                                       "PulmoTherapist1 = excluded.PulmoTherapist1, PulmoTherapist2 = excluded.PulmoTherapist2, "
                                       "PulmoTherapist3 = excluded.PulmoTherapist3",
                                       {id, arg(a, 1), arg(a, 2), arg(a, 3)});
                               return RecordSet();
                           });
}

// Demo: nebulization rows of the first admitted patient, and charged requests to cancel: a cash
// request, an out-patient's and one of an admission whose bill is closed.
void fillRecordsDemo(qdb::Database& db)
{
    const QDateTime now = db.now();
    const qdb::RecordSet in = db.query("SELECT IdNum, HospNum, coalesce(RoomID, '') FROM PATIENT_DATA..tbPatient "
                                       "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum LIMIT 1");
    if (!in.isEmpty()) {
        const QString id = in.text(0, 0);
        const char* medicine[] = {"SALBUTAMOL 2.5MG NEB", "IPRATROPIUM + SALBUTAMOL NEB", "BUDESONIDE 0.5MG NEB"};
        for (int i = 0; i < 3; ++i) {
            const QDateTime order = now.addSecs(-3600 * (8 - 3 * i));
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoNebulization(IdNum, dateorder, DateGiven, TimeGiven, Medicine, Remarks, "
                    "UserID, Counter, EntryDate) VALUES(?, ?, ?, ?, ?, ?, '1002', ?, ?)",
                    {id, qdt::storage(order), qdt::storage(order.date()), qdt::storage(order.addSecs(900)), medicine[i],
                     i == 0 ? "TOLERATED WELL" : "", i + 1, qdt::storage(order.addSecs(1200))});
        }
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoTherapist(IdNum, PulmoTherapist1, PulmoTherapist2, PulmoTherapist3) "
                "VALUES(?, 'A. SANTOS, RTRP', 'B. REYES, RTRP', 'C. LIM, RTRP')",
                {id});
    }

    const qdb::RecordSet exam = db.query("SELECT QelExamID, coalesce(RateA, 0) FROM BUILD_FILE..tbCoQelExam "
                                         "WHERE RevenueID = 'PA' ORDER BY QelExamID LIMIT 1");
    if (exam.isEmpty())
        return;
    // The cash request, numbered from the request counter as the posting numbers its lines.
    const qdb::RecordSet cash = db.query("SELECT HospNum, Ornumber FROM BILLING..tbCashAssessment WHERE Ornumber IS NOT NULL "
                                         "ORDER BY Ornumber LIMIT 1");
    if (!cash.isEmpty()) {
        const QString number = db.scalar("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum").toString();
        db.exec("UPDATE CLINICAL_AREA..tbPulmoRequestNum SET Requestnum = Requestnum + 1");
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, PatientType, RefNum, "
                "UserID, NurseRequestNum, Quantity, RevenueID, RequestStatus, transdate) "
                "VALUES(?, ?, ?, ?, ?, 'W', ?, '1002', ?, 1, 'PA', 'X', ?)",
                {number, cash.text(0, 0), cash.text(0, 0), exam.text(0, 0), exam.value(0, 1), cash.text(0, 1), number,
                 qdt::storage(now.addSecs(-5400))});
    }
    // Charged through request entry: today's out-patient, and an admission before its bill closed.
    const DemoLine line{
        QStringLiteral("PA"), exam.text(0, 0), 1, qdb::Money::fromValue(exam.value(0, 1)).value_or(qdb::Money()), false, {}};
    const qdb::RecordSet out = db.query("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE BillingDate IS NULL "
                                        "ORDER BY AdmDate DESC, IdNum LIMIT 1");
    if (!out.isEmpty())
        saveDemoRequest(db, demoStay(db, out.text(0, 0)), {line}, QStringLiteral("1002"), now.addSecs(-5400));
    const qdb::RecordSet closed = db.query("SELECT IdNum, AdmDate, BillingDate FROM PATIENT_DATA..tbPatient "
                                           "WHERE BillingDate IS NOT NULL AND DcrDate IS NULL ORDER BY IdNum LIMIT 1");
    if (!closed.isEmpty())
        saveDemoRequest(db, demoStay(db, closed.text(0, 0)), {line}, QStringLiteral("1002"),
                        qMax(qdt::parse(closed.text(0, 1)).addSecs(3600),
                             qMin(qdt::parse(closed.text(0, 2)).addSecs(-7200), now.addSecs(-5400))));
}

} // namespace

Module wardRecordsModule()
{
    Module m;
    m.name = "wardrecords";
    m.steps = {createRecords, dateGivenAsDate};
    m.demo = fillRecordsDemo;
    m.registerProcedures = registerRecordsProcedures;
    return m;
}

} // namespace hdb
