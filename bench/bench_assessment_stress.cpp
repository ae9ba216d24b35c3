// Stress of the assessment save: several processes save 3-line assessments into one hospital file at
// once (a save the database keeps busy is tried again, and counted), then processes are killed
// (SIGKILL) in the middle of their saves. Afterwards the file must be whole (integrity_check ok), no
// assessment number given twice, and every assessment whole: its 3 lines and its change log entry.
//
//   bench_assessment_stress [processes=8] [saves=500] [kill rounds=3]
#include "billing/AssessmentSaver.h"
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/db/DateText.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// The saver builds the patient name 'STRESS, TEST ' from these fields, and verify finds this
// program's rows by that name.
assessmentsave::Header header()
{
    assessmentsave::Header h;
    h.lastName = "STRESS";
    h.firstName = "TEST";
    h.idNum = "CASH";
    h.hospNum = "W1";
    h.doctorID = "0";
    h.doctorName = "DR. STRESS";
    return h;
}

// Codes of the demo's lists: the saver refuses a code that names no item of its department.
const QList<assessmentsave::Line> kLines = {{"PA", "ABG", "EXAM 1", "ROUTINE", "100", "1", "100.00", "100", std::nullopt},
                                            {"PA", "PFT", "EXAM 2", "STAT", "200", "2", "400.00", "200", std::nullopt},
                                            {"MD", "1002", "(PF) DR. X", "", "", "", "500.00", "", std::nullopt}};

// Runs in a child process. When saves is 0 it saves until it is killed. It prints "done failed
// busy" as one line for the parent to add up, and exits 1 when any save failed.
int worker(const QString& path, int saves)
{
    std::unique_ptr<qdb::Database> db = hdb::open(path);
    qdb::Database::setCurrent(db.get());
    int done = 0, failed = 0, busy = 0;
    for (int i = 0; saves == 0 || i < saves; ++i) {
        for (int attempt = 0;; ++attempt) {
            try {
                assessmentsave::save(*db, header(), kLines, "1002");
                ++done;
                break;
            } catch (const qdb::DbError& e) {
                // A database kept busy past the wait refuses the save whole: the clerk tries again.
                if (e.busy() && attempt < 50) {
                    // Counted so the parent can report how many refusals were tried again; the
                    // 51st busy refusal of one save counts as a failure instead.
                    ++busy;
                    continue;
                }
                ++failed;
                std::fprintf(stderr, "save failed: %s\n", e.what());
                break;
            }
        }
    }
    // This is the only line written to stdout; the parent splits it on spaces.
    std::printf("%d %d %d\n", done, failed, busy);
    qdb::Database::setCurrent(nullptr);
    return failed == 0 ? 0 : 1;
}

// Starts this same program with --worker and waits only for the start, not the end. The caller
// owns the QProcess and deletes it.
QProcess* spawn(const QString& path, int saves)
{
    auto* p = new QProcess;
    p->start(QCoreApplication::applicationFilePath(), {"--worker", path, QString::number(saves)});
    p->waitForStarted();
    return p;
}

// Prints every figure with its verdict; ok stays false once any expectation fails.
struct Check {
    bool ok = true;
    void expect(bool cond, const char* what, qlonglong value)
    {
        std::printf("  %-58s %lld %s\n", what, value, cond ? "ok" : "FAILED");
        ok = ok && cond;
    }
};

// When expected is -1 (after kills), the number of assessments cannot be known, so it must only be
// above 0.
void verify(qdb::Database& db, qlonglong expected, Check& c)
{
    const bool intact = db.scalar("PRAGMA integrity_check").toString() == "ok";
    c.expect(intact, "integrity_check (1 = ok)", intact);
    const QString mine = "FROM BILLING..tbCashAssessment WHERE PatientName = 'STRESS, TEST '";
    const qlonglong numbers = db.scalar("SELECT count(DISTINCT RefNum) " + mine).toLongLong();
    if (expected >= 0)
        c.expect(numbers == expected, "assessments saved (distinct numbers)", numbers);
    else
        c.expect(numbers > 0, "assessments saved (distinct numbers)", numbers);
    // Groups the stress rows by number and counts any assessment without exactly 3 lines or
    // exactly one log entry. A save killed after writing 2 lines would count 1 here.
    const qlonglong partial =
        db.scalar("SELECT count(*) FROM (SELECT a.RefNum, count(*) AS n, "
                  "(SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog u WHERE u.Action = 'SAVE ASSESSMENT ' || a.RefNum) AS u "
                  "FROM BILLING..tbCashAssessment a WHERE a.PatientName = 'STRESS, TEST ' GROUP BY a.RefNum) "
                  "WHERE n <> 3 OR u <> 1")
            .toLongLong();
    c.expect(partial == 0, "assessments not whole", partial);
    // The counter must be strictly above the largest number given: substr(RefNum, 3) turns PA37
    // into 37, and a counter of 38 gives 1.
    const qlonglong ahead = db.scalar("SELECT (SELECT AssessmentNum FROM BILLING..tbAssessmentNum) > "
                                      "(SELECT max(CAST(substr(RefNum, 3) AS INTEGER)) FROM BILLING..tbCashAssessment)")
                                .toLongLong();
    c.expect(ahead == 1, "counter past every number given (1 = yes)", ahead);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qdt::fixWorkstationLocale();
    const QStringList args = app.arguments();
    // The worker branch comes first, so a child never spawns workers of its own.
    if (args.size() >= 4 && args[1] == "--worker")
        return worker(args[2], args[3].toInt());

    // The positional arguments are processes, saves and kill rounds, with defaults 8, 500 and 3.
    const int processes = args.size() > 1 ? args[1].toInt() : 8;
    const int saves = args.size() > 2 ? args[2].toInt() : 500;
    const int rounds = args.size() > 3 ? args[3].toInt() : 3;
    QTemporaryDir dir;
    const QString path = dir.filePath("stress.db");
    // The parent's own connection stays open while the workers write, and verify reads the file
    // through it.
    std::unique_ptr<qdb::Database> db = hdb::open(path);
    Check c;

    std::printf("%d processes x %d saves of 3 lines\n", processes, saves);
    QElapsedTimer t;
    t.start();
    QList<QProcess*> ps;
    for (int i = 0; i < processes; ++i)
        ps << spawn(path, saves);
    qlonglong done = 0, failed = 0, busy = 0;
    // Waits for each worker in turn, then reads its output once it has finished.
    for (QProcess* p : ps) {
        p->waitForFinished(-1);
        // value() gives an empty array for a missing field, so a worker that printed nothing adds
        // 0.
        const QList<QByteArray> tally = p->readAllStandardOutput().trimmed().split(' ');
        done += tally.value(0).toLongLong();
        failed += tally.value(1).toLongLong();
        busy += tally.value(2).toLongLong();
        const QByteArray err = p->readAllStandardError();
        // At most the first 2000 bytes of a worker's stderr are echoed.
        if (!err.isEmpty())
            std::fprintf(stderr, "%s", err.left(2000).constData());
        delete p;
    }
    const double secs = t.elapsed() / 1000.0;
    std::printf("  %lld saves in %.1f s (%.0f saves/s), %lld failed, %lld busy refusals tried again\n", done, secs, done / secs,
                failed, busy);
    c.expect(failed == 0, "saves failed", failed);
    // After the clean run every save must have its own number: processes × saves distinct numbers.
    verify(*db, qlonglong(processes) * saves, c);

    for (int round = 1; round <= rounds; ++round) {
        // The delay grows each round: 1100, 1500 and 1900 ms for rounds 1 to 3.
        std::printf("kill round %d: 4 processes saving, SIGKILL after %d ms\n", round, 700 + 400 * round);
        QList<QProcess*> ks;
        for (int i = 0; i < 4; ++i)
            ks << spawn(path, 0);
        QThread::msleep(700 + 400 * round);
        for (QProcess* p : ks)
            p->kill();
        for (QProcess* p : ks) {
            p->waitForFinished(-1);
            delete p;
        }
        // Reopened after the kills, so verify reads the file as a fresh connection finds it.
        db.reset();
        db = hdb::open(path);
        verify(*db, -1, c);
    }
    std::printf(c.ok ? "PASSED\n" : "FAILED\n");
    return c.ok ? 0 : 1;
}
