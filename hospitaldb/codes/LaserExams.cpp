#include "hospitaldb/codes/Codes.h"

// The laser exams with their professional fees by price class (A to E), read by the receivable
// entry's fee look-up.
namespace hdb {

void createLaserExams(qdb::Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoLaserExam(
    OLExamID TEXT PRIMARY KEY COLLATE NOCASE,
    OLExam   TEXT NOT NULL DEFAULT '',
    ProfFeeA REAL, ProfFeeB REAL, ProfFeeC REAL, ProfFeeD REAL, ProfFeeE REAL,
    Active   INTEGER NOT NULL DEFAULT 1);
)");
}

void demoLaserExams(qdb::Database& db)
{
    const QList<QVariantList> exams = {
        {"LR01", "LOW-LEVEL LASER THERAPY, CHEST", 1500.0, 1350.0, 1200.0, 1000.0, 800.0},
        {"LR02", "LASER ACUPUNCTURE, BRONCHIAL ASTHMA", 1200.0, 1100.0, QVariant(), 900.0, 750.5},
        {"LR03", "LASER BLOOD IRRADIATION", 2500.25, 2300.0, 2100.0, 1900.0, QVariant()},
    };
    for (const QVariantList& e : exams)
        db.exec("INSERT INTO BUILD_FILE..tbCoLaserExam(OLExamID, OLExam, ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, ProfFeeE) "
                "VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                e);
}

} // namespace hdb
