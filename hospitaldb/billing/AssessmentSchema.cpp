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

// Paid assessments of walk-ins: three today (one with its request form printed), two of earlier days,
// and one assessed today and not yet paid.
void demoAssessments(qdb::Database& db)
{
    const qdb::RecordSet walkIns = db.query("SELECT HospNum, LastName || ', ' || FirstName || ' ' || MiddleName "
                                            "FROM PATIENT_DATA..tbCashPatient ORDER BY HospNum LIMIT 6");
    const qdb::RecordSet exams = db.query("SELECT QelExamID, RateA FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' "
                                          "AND Active = 1 ORDER BY QelExamID LIMIT 2");
    if (walkIns.rowCount() < 6 || exams.rowCount() < 2)
        return;
    const QDateTime now = db.now();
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
            at = now.addSecs(-60 * (6 - i));
        const QString ref = QStringLiteral("PA%1").arg(assessment++);
        for (int line = 0; line < 2; ++line)
            db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, "
                    "UserID, RefNum, IdNum, StatFlag, DoctorID, HospNum, DoctorName, Ornumber, Printed) "
                    "VALUES(?, ?, 'PA', ?, 1, ?, '1002', ?, 'CASH', 'N', '0', ?, 'DR. ROSARIO LUNA', ?, ?)",
                    {walkIns.text(i, 1).trimmed(), qdt::storage(at), exams.text(line, 0), exams.value(line, 1), ref,
                     walkIns.text(i, 0), demo[i].orNumber ? QVariant(demo[i].orNumber) : QVariant(),
                     demo[i].printed ? QVariant(demo[i].printed) : QVariant()});
    }
}

} // namespace

Module assessmentModule()
{
    Module m;
    m.name = "assessment";
    m.steps = {createCashAssessment};
    m.demo = demoAssessments;
    return m;
}

} // namespace hdb
