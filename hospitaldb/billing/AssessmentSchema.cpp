#include "hospitaldb/Modules.h"
#include "platform/db/DateText.h"

#include <QDateTime>

// The cash assessments (module "assessment"): one row per assessed line under its assessment number,
// with the cashier's official receipt number once the patient has paid, and the request form's
// printed flag.
namespace hdb {

namespace {

void createCashAssessment(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS BILLING..tbCashAssessment(
    LineID      INTEGER PRIMARY KEY,
    PatientName TEXT NOT NULL DEFAULT '' COLLATE NOCASE,  -- "LAST, FIRST MIDDLE" as assessed
    TransDate   TEXT NOT NULL,                           -- server time of the save
    RevenueID   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,  -- the line's department
    ItemID      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Quantity    REAL NOT NULL DEFAULT 0,
    Amount      REAL NOT NULL DEFAULT 0,
    UserID      TEXT NOT NULL DEFAULT '',
    RefNum      TEXT NOT NULL COLLATE NOCASE,             -- the assessment number ("PA" + counter)
    IdNum       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,  -- registration number, or "CASH" for walk-ins
    StatFlag    TEXT NOT NULL DEFAULT 'N',
    DoctorID    TEXT NOT NULL DEFAULT '',
    HospNum     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    DoctorName  TEXT NOT NULL DEFAULT '',
    Ornumber    TEXT COLLATE NOCASE,                      -- the cashier's official receipt, once paid
    Printed     TEXT);                                    -- "Y" once its request form was printed
CREATE INDEX IF NOT EXISTS ix_tbCashAssessment_Ref ON BILLING..tbCashAssessment(RefNum);
CREATE INDEX IF NOT EXISTS ix_tbCashAssessment_OR ON BILLING..tbCashAssessment(Ornumber, HospNum);
CREATE INDEX IF NOT EXISTS ix_tbCashAssessment_HospNum ON BILLING..tbCashAssessment(HospNum, Ornumber);
CREATE INDEX IF NOT EXISTS ix_tbCashAssessment_IdNum ON BILLING..tbCashAssessment(IdNum);
CREATE INDEX IF NOT EXISTS ix_tbCashAssessment_Name ON BILLING..tbCashAssessment(PatientName);
CREATE INDEX IF NOT EXISTS ix_tbCashAssessment_Date ON BILLING..tbCashAssessment(TransDate);
)");
}

// The counter stands above the highest "PA" number held (1 when none is).
void seedAssessmentNumber(qdb::Database& db)
{
    const qdb::RecordSet rs = db.query("SELECT RefNum FROM BILLING..tbCashAssessment WHERE RefNum LIKE 'PA%'");
    qint64 next = 1;
    for (int i = 0; i < rs.rowCount(); ++i) {
        bool ok = false;
        const qint64 n = rs.text(i, 0).mid(2).trimmed().toLongLong(&ok);
        if (ok && n >= next)
            next = n + 1;
    }
    db.exec("INSERT INTO BILLING..tbAssessmentNum(CounterID, AssessmentNum) VALUES(1, ?) "
            "ON CONFLICT(CounterID) DO UPDATE SET AssessmentNum = max(AssessmentNum, excluded.AssessmentNum)",
            {next});
}

// The assessment numbers and the lines' own state: each line numbered within its assessment (two
// saves of one number collide at line 1), open or revoked, and the request number its posting made;
// the assessment counter, one row, seeded above the highest "PA" number already held.
void numberAssessmentLines(qdb::Database& db)
{
    db.execScript(R"(
ALTER TABLE BILLING..tbCashAssessment ADD COLUMN LineNo INTEGER;
ALTER TABLE BILLING..tbCashAssessment ADD COLUMN Status TEXT NOT NULL DEFAULT 'OPEN';
ALTER TABLE BILLING..tbCashAssessment ADD COLUMN Posted TEXT;
UPDATE BILLING..tbCashAssessment SET LineNo = (SELECT n FROM (SELECT LineID AS id,
    row_number() OVER (PARTITION BY RefNum ORDER BY LineID) AS n FROM BILLING..tbCashAssessment) WHERE id = LineID);
CREATE UNIQUE INDEX ux_tbCashAssessment_Line ON BILLING..tbCashAssessment(RefNum, LineNo);
CREATE TABLE BILLING..tbAssessmentNum(
    CounterID        INTEGER PRIMARY KEY CHECK (CounterID = 1),  -- one row only
    AssessmentNum INTEGER NOT NULL);                               -- the next number to give
)");
    seedAssessmentNumber(db);
}

// Paid assessments of walk-ins: three today (one with its request form printed), two of earlier days,
// one assessed today and not yet paid, and one revoked.
void demoAssessments(qdb::Database& db)
{
    const qdb::RecordSet walkIns = db.query("SELECT HospNum, LastName || ', ' || FirstName || ' ' || MiddleName "
                                            "FROM PATIENT_DATA..tbCashPatient ORDER BY HospNum LIMIT 6");
    const qdb::RecordSet exams = db.query("SELECT QelExamID, RateA FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' "
                                          "AND Active = 1 ORDER BY QelExamID LIMIT 2");
    if (walkIns.rowCount() < 6 || exams.rowCount() < 2)
        return;
    const QDateTime now = db.now();
    const QDateTime today(now.date(), QTime(0, 0)); // "today" stays today just after midnight too
    struct Demo {
        int daysAgo;
        const char* orNumber; // nullptr: not paid yet
        const char* printed;
    };
    const Demo demo[] = {{0, "OR500101", nullptr}, {0, "OR500102", "Y"},     {0, "OR500103", nullptr},
                         {1, "OR500095", "Y"},     {3, "OR500081", nullptr}, {0, nullptr, nullptr}};
    int assessment = 3001;
    for (int i = 0; i < 6; ++i) {
        QDateTime at = now.addDays(-demo[i].daysAgo);
        at.setTime(QTime(8 + i, 15));
        if (at > now)
            at = qMax(now.addSecs(-60 * (6 - i)), today);
        const QString ref = QStringLiteral("PA%1").arg(assessment++);
        for (int line = 0; line < 2; ++line)
            db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, "
                    "UserID, RefNum, IdNum, StatFlag, DoctorID, HospNum, DoctorName, Ornumber, Printed, LineNo) "
                    "VALUES(?, ?, 'PA', ?, 1, ?, '1002', ?, 'CASH', 'N', '0', ?, 'DR. ROSARIO LUNA', ?, ?, ?)",
                    {walkIns.text(i, 1).trimmed(), qdt::storage(at), exams.text(line, 0), exams.value(line, 1), ref,
                     walkIns.text(i, 0), demo[i].orNumber ? QVariant(demo[i].orNumber) : QVariant(),
                     demo[i].printed ? QVariant(demo[i].printed) : QVariant(), line + 1});
    }
    // One assessment of today revoked by the list.
    const QDateTime at = qMax(now.addSecs(-30 * 60), today);
    for (int line = 0; line < 2; ++line)
        db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, "
                "RefNum, IdNum, StatFlag, DoctorID, HospNum, DoctorName, LineNo, Status) "
                "VALUES(?, ?, 'PA', ?, 1, ?, '1002', 'PA3007', 'CASH', 'N', '0', ?, 'DR. ROSARIO LUNA', ?, 'REVOKED')",
                {walkIns.text(0, 1).trimmed(), qdt::storage(at), exams.text(line, 0), exams.value(line, 1), walkIns.text(0, 0),
                 line + 1});
    // One current admission is charged normally (not under cash basis): the cash picker refuses it.
    db.exec("UPDATE PATIENT_DATA..tbPatient2 SET okeyqel = 1 WHERE IdNum = (SELECT p.IdNum FROM PATIENT_DATA..tbPatient p "
            "JOIN PATIENT_DATA..tbPatient2 p2 ON p2.IdNum = p.IdNum WHERE p.DcrDate IS NULL ORDER BY p.IdNum DESC LIMIT 1)");
    seedAssessmentNumber(db);
}

} // namespace

void registerAssessmentProcedures(); // AssessmentProcs.cpp

Module assessmentModule()
{
    Module m;
    m.name = "assessment";
    m.steps = {createCashAssessment, numberAssessmentLines};
    m.demo = demoAssessments;
    m.registerProcedures = registerAssessmentProcedures;
    return m;
}

} // namespace hdb
