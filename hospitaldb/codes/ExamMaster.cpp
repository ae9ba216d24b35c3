#include "hospitaldb/codes/Codes.h"

// The exam master's record as the exam loader reads it: classification, status, whether the exam
// carries a professional fee, and the fees by price class A to E.
namespace hdb {

namespace {

// The demo values: the classification follows the exam's kind, an exam that needs a reader carries
// a professional fee, and the fees are a share of the exam's class rates rounded to whole pesos.
void fillExamMasterValues(qdb::Database& db)
{
    db.execScript(R"(
UPDATE BUILD_FILE..tbCoQelExam SET
    Status = CASE WHEN Active = 1 THEN 'A' ELSE 'I' END,
    Classification = CASE WHEN Formtype IN ('A', 'B') THEN 'B' ELSE 'A' END,
    WithPF = CASE WHEN Formtype IN ('A', 'B') THEN 1 ELSE 0 END
WHERE Status IS NULL;
UPDATE BUILD_FILE..tbCoQelExam SET
    ProfFeeA = round(RateA * 0.3), ProfFeeB = round(RateB * 0.3), ProfFeeC = round(RateC * 0.3),
    ProfFeeD = round(RateD * 0.3), ProfFeeE = round(RateE * 0.3)
WHERE WithPF = 1 AND ProfFeeA IS NULL;
)");
}

} // namespace

void addExamMasterFields(qdb::Database& db)
{
    db.execScript(R"(
ALTER TABLE BUILD_FILE..tbCoQelExam ADD COLUMN Classification TEXT;
ALTER TABLE BUILD_FILE..tbCoQelExam ADD COLUMN Status TEXT;
ALTER TABLE BUILD_FILE..tbCoQelExam ADD COLUMN WithPF INTEGER;
ALTER TABLE BUILD_FILE..tbCoQelExam ADD COLUMN ProfFeeA REAL;
ALTER TABLE BUILD_FILE..tbCoQelExam ADD COLUMN ProfFeeB REAL;
ALTER TABLE BUILD_FILE..tbCoQelExam ADD COLUMN ProfFeeC REAL;
ALTER TABLE BUILD_FILE..tbCoQelExam ADD COLUMN ProfFeeD REAL;
ALTER TABLE BUILD_FILE..tbCoQelExam ADD COLUMN ProfFeeE REAL;
)");
    // A demo file made before these fields gets their demo values now (a new one gets them with
    // its demo rows); a hospital's own exams stay without values until the hospital gives them.
    if (!db.query("SELECT 1 FROM quellora_meta WHERE key = 'demo' AND value = '1'").isEmpty())
        fillExamMasterValues(db);
}

void demoExamMaster(qdb::Database& db) { fillExamMasterValues(db); }

} // namespace hdb
