#include "hospitaldb/patients/Demo.h"
#include "hospitaldb/requests/Requests.h"
#include "platform/db/DateText.h"

#include <QDateTime>

// Demo rows of the request side: the counters, Wexmora admissions, and charged requests with their
// bill lines (the past week of the demo hospital; many more for the large one).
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

// Charged requests over the stays: `count` lines on charge slips of one to three lines each, on the
// days from `daysBack` ago up to today; lines older than a day are resulted ("W"), one in twenty
// revoked ("R"). Each line has its bill line. Slip numbers start at firstSlip (0: the counter's
// next number), request numbers at the counter's; the counters are advanced past the numbers used.
void writeRequests(qdb::Database& db, const std::vector<Stay>& stays, const std::vector<Exam>& exams, int count, int daysBack,
                   qint64 firstSlip, Rng& rng)
{
    if (stays.empty() || exams.empty() || count <= 0)
        return;
    qint64 slip = firstSlip > 0 ? firstSlip : db.scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong();
    qint64 request = db.scalar("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum").toLongLong();
    const QDateTime now = db.now();
    static const char* const users[] = {"1001", "1002", "1003"};
    for (int written = 0; written < count;) {
        const Stay& stay = stays[std::size_t(rng.below(int(stays.size())))];
        const int daysAgo = rng.below(daysBack + 1);
        QDateTime at = now.addDays(-daysAgo);
        at.setTime(QTime(7 + rng.below(12), rng.below(60), rng.below(60)));
        if (at > now)
            at = now.addSecs(-60 * (1 + rng.below(120)));
        const QString when = qdt::storage(at);
        const QString ref = QStringLiteral("C%1PA").arg(slip);
        const QString user = QString::fromLatin1(users[rng.below(3)]);
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoIssuedSlip(ChargeSlip, RefNum, IssuedAt) VALUES(?, ?, ?)", {slip, ref, when});
        const int lines = qMin(1 + rng.below(3), count - written);
        written += lines;
        for (int l = 0; l < lines; ++l) {
            const Exam& e = exams[std::size_t(rng.below(int(exams.size())))];
            const QString number = QString::number(request++);
            const QString status = daysAgo == 0 ? QStringLiteral("X") : rng.chance(5) ? QStringLiteral("R") : QStringLiteral("W");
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

void demoRequests(qdb::Database& db)
{
    // The demo hospital has printed slips and charged requests before.
    db.exec("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = 2001");
    db.exec("UPDATE CLINICAL_AREA..tbPulmoRequestNum SET Requestnum = 700001");
    // Two current admissions of the Wexmora programme (admission type "QV").
    db.exec("UPDATE PATIENT_DATA..tbPatient2 SET AdmissionTypeID = 'QV' WHERE IdNum IN ("
            "SELECT p.IdNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbPatient2 t ON t.IdNum = p.IdNum "
            "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND coalesce(t.AdmissionTypeID, '') = '' "
            "AND coalesce(t.AskCashbasis, 0) = 0 ORDER BY p.IdNum DESC LIMIT 2)");
}

// A week of charged requests on slips numbered from 1001, below the slip counter's 2001 (module
// "billing" writes them: its bill table exists by then).
void demoRequestHistory(qdb::Database& db)
{
    Rng rng(20261213);
    writeRequests(db, staysSince(db, qdt::storage(db.now().addDays(-7))), activeExams(db), 120, 7, 1001, rng);
}

void fillLargeRequests(qdb::Database& db, int count, quint32 seed)
{
    Rng rng(seed);
    const std::vector<Exam> exams = activeExams(db);
    // One stay in ten of the large hospital has requests (enough to spread them, little to hold).
    writeRequests(db, staysSince(db, QStringLiteral("0000"), 10), exams, count, 1800, 0, rng);
}

void fillLargeMonthRequests(qdb::Database& db, int count, quint32 seed)
{
    Rng rng(seed);
    writeRequests(db, staysSince(db, QStringLiteral("0000"), 10), activeExams(db), count, 30, 0, rng);
}

} // namespace hdb
