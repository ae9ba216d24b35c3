// Stress of the result save: several processes save results into one hospital file at once, some
// requests shared by every process and some each process's own; then processes are killed (SIGKILL)
// in the middle of their saves. Afterwards the file must be whole (integrity_check ok), every request
// must have at most one result row, and every result must be all or nothing: a result row exactly
// when its request and log book row are at "W".
//
//   bench_resultsave_stress [processes=8] [rounds of saves=20] [kill rounds=3]
#include "hospitaldb/HospitalDb.h"
#include "platform/db/DateText.h"
#include "results/ResultLayout.h"
#include "results/ResultSaver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kShared = 20;
constexpr int kOwn = 40;

QString sharedRequest(int i) { return QStringLiteral("S%1").arg(i); }
QString ownRequest(int worker, int i) { return QStringLiteral("P%1-%2").arg(worker).arg(i); }

// The requests of the run, in "X", each with its log book row.
void addRequests(qdb::Database& db, int workers)
{
    const qdb::RecordSet stay = db.query("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient ORDER BY IdNum LIMIT 1");
    const QString exam =
        db.scalar("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE Formtype = 'A' ORDER BY QelExamID LIMIT 1").toString();
    QStringList all;
    for (int i = 0; i < kShared; ++i)
        all << sharedRequest(i);
    for (int w = 0; w < workers; ++w)
        for (int i = 0; i < kOwn; ++i)
            all << ownRequest(w, i);
    qdb::Transaction tx(db);
    for (const QString& r : all) {
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, NurseRequestNum, Formtype, "
                "RequestStatus, RefNum, PatientType, RevenueID, transdate) VALUES(?, ?, ?, ?, ?, 'A', 'X', ?, 'I', 'PA', "
                "'2026-03-05 09:00:00')",
                {r, stay.text(0, 1), stay.text(0, 0), exam, r, "C" + r});
        db.exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, HospNum, RevenueID, ItemID, RequestDate, RecordStatus) "
                "VALUES(?, ?, ?, 'PA', ?, '2026-03-05 09:00:00', 'X')",
                {r, stay.text(0, 0), stay.text(0, 1), exam});
    }
    tx.commit();
}

bool busy(const qdb::DbError& e)
{
    const int c = e.code() & 0xff;
    return c == SQLITE_BUSY || c == SQLITE_LOCKED;
}

// A worker: `rounds` passes over the shared requests and its own (endless when 0). Prints its tally:
// saves, failures, busy refusals retried.
int worker(const QString& path, int id, int rounds)
{
    std::unique_ptr<qdb::Database> db = hdb::open(path);
    qdb::Database::setCurrent(db.get());
    QStringList mine;
    for (int i = 0; i < kShared; ++i)
        mine << sharedRequest(i);
    for (int i = 0; i < kOwn; ++i)
        mine << ownRequest(id, i);
    int done = 0, failed = 0, retried = 0;
    for (int round = 0; rounds == 0 || round < rounds; ++round) {
        for (const QString& request : mine) {
            const qdb::RecordSet r = db->query("SELECT HospNum, IDNum, ItemID FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
                                               {request});
            results::ResultInput in;
            in.requestNum = request;
            for (int v = 0; v < 18; ++v)
                in.values << QStringLiteral("w%1r%2v%3").arg(id).arg(round).arg(v);
            in.flags = QList<bool>(18, false);
            in.user = "1002";
            results::ResultSaveInput s;
            s.layout = "frmResultVer3";
            s.header = {r.text(0, 0), r.text(0, 1), request, r.text(0, 2), "3/5/2026 9:00:00 AM", "3/5/2026 10:30:00 AM",
                        "I",          "1002",       "",      ""};
            s.valuesArguments = results::valuesArguments(results::defaultLayout(), in);
            s.newResult = true;
            s.status = {"I", r.text(0, 2), r.text(0, 1), r.text(0, 1), request, "3/5/2026 10:30:00 AM", "1002"};
            s.headerMayExist = true; // the shared requests are written by every worker, as a chain's second window does
            // A busy database refuses the save whole; the user tries again (bounded).
            for (int attempt = 0;; ++attempt) {
                try {
                    if (results::saveResult(*db, s).saved)
                        ++done;
                    else
                        ++failed;
                    break;
                } catch (const qdb::DbError& e) {
                    if (busy(e) && attempt < 100) {
                        ++retried;
                        continue;
                    }
                    ++failed;
                    std::fprintf(stderr, "save failed: %s\n", e.what());
                    break;
                }
            }
        }
    }
    std::printf("%d %d %d\n", done, failed, retried);
    qdb::Database::setCurrent(nullptr);
    return failed == 0 ? 0 : 1;
}

QProcess* spawn(const QString& path, int id, int rounds)
{
    auto* p = new QProcess;
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QCoreApplication::applicationFilePath(), {"--worker", path, QString::number(id), QString::number(rounds)});
    p->waitForStarted();
    return p;
}

struct Check {
    bool ok = true;
    void expect(bool cond, const char* what, qlonglong value)
    {
        std::printf("  %-60s %lld %s\n", what, value, cond ? "ok" : "FAILED");
        ok = ok && cond;
    }
};

void verify(qdb::Database& db, bool everySaved, int workers, Check& c)
{
    c.expect(db.scalar("PRAGMA integrity_check").toString() == "ok", "integrity_check (1 = ok)",
             db.scalar("PRAGMA integrity_check").toString() == "ok");
    const qlonglong dup =
        db.scalar("SELECT count(*) - count(DISTINCT RequestNum) FROM CLINICAL_AREA..tbPulmoResult").toLongLong();
    c.expect(dup == 0, "requests with more than one result row", dup);
    // All or nothing: a result row exactly when the request and its log book row are at "W".
    const qlonglong partial =
        db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster r "
                  "LEFT JOIN CLINICAL_AREA..tbPulmoResult x ON x.RequestNum = r.RequestNum "
                  "LEFT JOIN STATION..tbNurseLogBook l ON l.IdNum = r.IDNum AND l.RequestNum = r.RequestNum "
                  "WHERE (r.RequestNum LIKE 'S%' OR r.RequestNum LIKE 'P%') AND ("
                  "(x.RequestNum IS NULL) <> (r.RequestStatus = 'X') OR r.RequestStatus <> l.RecordStatus "
                  "OR (x.RequestNum IS NOT NULL AND (x.HospNum IS NULL OR x.Result18 IS NULL)))")
            .toLongLong();
    c.expect(partial == 0, "results not whole (row, request and log book disagree)", partial);
    const qlonglong results = db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum LIKE 'S%' "
                                        "OR RequestNum LIKE 'P%'")
                                  .toLongLong();
    if (everySaved)
        c.expect(results == kShared + qlonglong(workers) * kOwn, "result rows", results);
    else
        c.expect(results > 0, "result rows", results);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qdt::fixWorkstationLocale();
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args[1] == "--worker")
        return worker(args[2], args[3].toInt(), args[4].toInt());

    const int processes = args.size() > 1 ? args[1].toInt() : 8;
    const int rounds = args.size() > 2 ? args[2].toInt() : 20;
    const int kills = args.size() > 3 ? args[3].toInt() : 3;
    QTemporaryDir dir;
    const QString path = dir.filePath("stress.db");
    std::unique_ptr<qdb::Database> db = hdb::open(path);
    addRequests(*db, processes);
    Check c;

    // 1. Processes saving at once, shared and distinct requests.
    std::printf("%d processes x %d rounds over %d shared and %d own requests\n", processes, rounds, kShared, kOwn);
    QElapsedTimer t;
    t.start();
    QList<QProcess*> ps;
    for (int i = 0; i < processes; ++i)
        ps << spawn(path, i, rounds);
    qlonglong done = 0, failed = 0, retried = 0;
    for (QProcess* p : ps) {
        p->waitForFinished(-1);
        const QList<QByteArray> tally = p->readAllStandardOutput().trimmed().split(' ');
        done += tally.value(0).toLongLong();
        failed += tally.value(1).toLongLong();
        retried += tally.value(2).toLongLong();
        const QByteArray err = p->readAllStandardError();
        if (!err.isEmpty())
            std::fprintf(stderr, "%s", err.left(2000).constData());
        delete p;
    }
    const double secs = t.elapsed() / 1000.0;
    std::printf("  %lld saves in %.1f s (%.0f saves/s), %lld failed, %lld busy refusals retried\n", done, secs, done / secs,
                failed, retried);
    c.expect(failed == 0, "saves failed", failed);
    c.expect(done == qlonglong(processes) * rounds * (kShared + kOwn), "saves done", done);
    verify(*db, true, processes, c);

    // 2. Killed in the middle of their saves: the requests are taken back first, so that the killed
    // saves are new results again.
    for (int round = 1; round <= kills; ++round) {
        db->exec("DELETE FROM CLINICAL_AREA..tbPulmoResult");
        db->exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'X' WHERE RequestNum LIKE 'S%' OR RequestNum LIKE 'P%'");
        db->exec("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE RequestNum LIKE 'S%' OR RequestNum LIKE 'P%'");
        std::printf("kill round %d: 4 processes saving, SIGKILL after %d ms\n", round, 300 + 200 * round);
        QList<QProcess*> ks;
        for (int i = 0; i < 4; ++i)
            ks << spawn(path, i, 0);
        QThread::msleep(300 + 200 * round);
        for (QProcess* p : ks)
            p->kill(); // SIGKILL
        for (QProcess* p : ks) {
            p->waitForFinished(-1);
            delete p;
        }
        db.reset();
        db = hdb::open(path); // a later opening recovers the journal
        verify(*db, false, processes, c);
    }
    std::printf(c.ok ? "PASSED\n" : "FAILED\n");
    return c.ok ? 0 : 1;
}
