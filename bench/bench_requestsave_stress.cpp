// Stress of the request save: several processes save requests into one hospital file at once, then
// processes are killed (SIGKILL) in the middle of their saves. Afterwards the file must be whole
// (integrity_check ok), no request or slip number may be given twice, and every request must be
// all or nothing: its 5 request rows, 2 bills, 3 stock-card movements, its log book row and its
// change log entry, or none of them.
//
//   bench_requestsave_stress [processes=8] [saves=500] [kill rounds=3]
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/components/Drug.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/db/DbError.h"
#include "requests/RequestSaver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace modGlobals;

namespace {

struct Fixture {
    requestsave::Header header;
    QList<saverules::Row> rows;
};

Fixture fixture(qdb::Database& db)
{
    Fixture f;
    const qdb::RecordSet opd = db.query("SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient ORDER BY IdNum LIMIT 1");
    f.header.inPatient = false;
    f.header.idNum = f.header.patIdNum = opd.text(0, 0);
    f.header.hospNum = opd.text(0, 1);
    f.header.room = "OPD";
    f.header.doctorName = "DR. STRESS";
    f.header.revenueID = "PA";
    f.header.csRevenueID = "CS";
    f.header.phRevenueID = "PH";
    const QString exam =
        db.scalar("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' ORDER BY QelExamID LIMIT 1").toString();
    // An active supply held at the supplies' location: the saver refuses any other.
    const QString supply =
        db.scalar("SELECT s.ItemID FROM INVENTORY..tbInvent s JOIN INVENTORY..tbInvMaster m ON m.ItemID = s.ItemID "
                  "WHERE s.LocationID = '21' AND coalesce(m.Inactive, 0) = 0 ORDER BY s.ItemID LIMIT 1")
            .toString();
    const QString doctor = db.scalar("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 1").toString();
    f.header.doctorID = doctor; // the requesting doctor: a doctor of the list
    const QList<QStringList> lines = {{"PA", exam, "1", "1850"},
                                      {"MD", doctor, "1", "500"},
                                      {"EQ", "EQ001", "2", "300"},
                                      {"OX", "OX001", "3", "180"},
                                      {"CS", supply, "1", "98.50"}};
    for (const QStringList& l : lines) {
        saverules::Row r;
        r.row = int(f.rows.size()) + 1;
        r.dept = l[0];
        r.code = l[1];
        r.description = "ITEM " + l[1];
        r.type = "ROUTINE";
        r.quantity = l[2];
        r.amount = l[3];
        f.rows << r;
    }
    return f;
}

// Tries of one save refused because the database stayed busy before the worker gives it up.
const int kBusyTries = 20;

// Runs f again while the database refuses it as busy (as a user tries again), at most kBusyTries
// times; counts the retries in `retried`.
template<class F>
decltype(auto) retryBusy(F&& f, qlonglong& retried)
{
    for (int tries = 1;; ++tries) {
        try {
            return f();
        } catch (const qdb::DbError& e) {
            if (!e.busy() || tries >= kBusyTries)
                throw;
            ++retried;
        }
    }
}

// A worker: `saves` saves (as many as it can until killed when saves is 0). Prints its tally: saves
// done, saves failed, busy refusals retried.
int worker(const QString& path, int saves)
{
    qlonglong busy = 0;
    std::unique_ptr<qdb::Database> db = retryBusy([&] { return hdb::open(path); }, busy);
    qdb::Database::setCurrent(db.get());
    gobjDrug.reset(new clsDrug);
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    gobjCurrentUser->login("1002", "therapy1002");
    gstrEmployeeCode = "1002";
    const Fixture f = fixture(*db);
    const requestsave::Prepared p = requestsave::prepare(*db, f.rows);
    if (p.refusal) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(p.refusal.text));
        return 2;
    }
    int done = 0, failed = 0;
    for (int i = 0; saves == 0 || i < saves; ++i) {
        try {
            retryBusy([&] { return requestsave::save(*db, f.header, p.lines, "1002"); }, busy);
            ++done;
        } catch (const std::exception& e) {
            ++failed;
            std::fprintf(stderr, "save failed: %s\n", e.what());
        }
    }
    std::printf("%d %d %lld\n", done, failed, busy);
    qdb::Database::setCurrent(nullptr);
    gobjDrug.reset();
    gobjCurrentUser.reset();
    return failed == 0 ? 0 : 1;
}

QProcess* spawn(const QString& path, int saves)
{
    auto* p = new QProcess;
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QCoreApplication::applicationFilePath(), {"--worker", path, QString::number(saves)});
    p->waitForStarted();
    return p;
}

struct Check {
    bool ok = true;
    void expect(bool cond, const char* what, qlonglong value)
    {
        std::printf("  %-58s %lld %s\n", what, value, cond ? "ok" : "FAILED");
        ok = ok && cond;
    }
};

// Every request issued from `firstSlip` on: whole, once, nothing left of an unfinished one.
void verify(qdb::Database& db, qlonglong firstSlip, qlonglong expectedRequests, Check& c)
{
    c.expect(db.scalar("PRAGMA integrity_check").toString() == "ok", "integrity_check (1 = ok)",
             db.scalar("PRAGMA integrity_check").toString() == "ok");
    const QString mine = "RefNum IN (SELECT RefNum FROM CLINICAL_AREA..tbPulmoIssuedSlip WHERE ChargeSlip >= ?)";
    const qlonglong requests =
        db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoIssuedSlip WHERE ChargeSlip >= ?", {firstSlip}).toLongLong();
    if (expectedRequests >= 0)
        c.expect(requests == expectedRequests, "requests saved", requests);
    else
        c.expect(requests > 0, "requests saved", requests);
    const qlonglong partial =
        db.scalar("SELECT count(*) FROM (SELECT i.RefNum, "
                  "(SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster m WHERE m.RefNum = i.RefNum) AS m, "
                  "(SELECT count(*) FROM BILLING..tbBillTransaction b WHERE b.RefNum = i.RefNum) AS b, "
                  "(SELECT count(*) FROM INVENTORY..tbInvStockCard s WHERE s.RefNum = i.RefNum) AS s, "
                  "(SELECT count(*) FROM STATION..tbNurseLogBook l WHERE l.referencenum = i.RefNum) AS l, "
                  "(SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog u WHERE u.Action = 'SAVE OPD CHARGES ' || i.RefNum) AS u "
                  "FROM CLINICAL_AREA..tbPulmoIssuedSlip i WHERE i.ChargeSlip >= ?) "
                  "WHERE m <> 5 OR b <> 2 OR s <> 3 OR l <> 1 OR u <> 1",
                  {firstSlip})
            .toLongLong();
    c.expect(partial == 0, "requests not whole", partial);
    // Rows of a request whose slip was never issued (an unfinished save's leftovers).
    qlonglong orphans = 0;
    for (const char* t : {"CLINICAL_AREA..tbPulmoMaster", "BILLING..tbBillTransaction", "INVENTORY..tbInvStockCard"})
        orphans += db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE RefNum LIKE 'C%PA' AND RefNum NOT IN "
                                            "(SELECT RefNum FROM CLINICAL_AREA..tbPulmoIssuedSlip)")
                                 .arg(QLatin1String(t)))
                       .toLongLong();
    c.expect(orphans == 0, "rows of no issued slip", orphans);
    const qlonglong dupRequests =
        db.scalar("SELECT count(*) - count(DISTINCT RequestNum) FROM CLINICAL_AREA..tbPulmoMaster WHERE " + mine, {firstSlip})
            .toLongLong();
    const qlonglong dupSlips =
        db.scalar("SELECT count(*) - count(DISTINCT RefNum) FROM CLINICAL_AREA..tbPulmoIssuedSlip").toLongLong();
    c.expect(dupRequests == 0, "duplicate request numbers", dupRequests);
    c.expect(dupSlips == 0, "duplicate slip numbers", dupSlips);
    // The counters stand past every number given.
    const qlonglong slipAhead = db.scalar("SELECT (SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip) > "
                                          "(SELECT max(ChargeSlip) FROM CLINICAL_AREA..tbPulmoIssuedSlip)")
                                    .toLongLong();
    const qlonglong requestAhead = db.scalar("SELECT (SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum) > "
                                             "(SELECT max(CAST(RequestNum AS INTEGER)) FROM CLINICAL_AREA..tbPulmoMaster)")
                                       .toLongLong();
    c.expect(slipAhead == 1 && requestAhead == 1, "counters past every number given (1 = yes)", slipAhead && requestAhead);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qdt::fixWorkstationLocale();
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == "--worker")
        return worker(args[2], args[3].toInt());

    const int processes = args.size() > 1 ? args[1].toInt() : 8;
    const int saves = args.size() > 2 ? args[2].toInt() : 500;
    const int rounds = args.size() > 3 ? args[3].toInt() : 3;
    QTemporaryDir dir;
    const QString path = dir.filePath("stress.db");
    std::unique_ptr<qdb::Database> db = hdb::open(path);
    const qlonglong firstSlip = db->scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong();
    Check c;

    // 1. Processes saving at once.
    std::printf("%d processes x %d saves of 5 lines\n", processes, saves);
    QElapsedTimer t;
    t.start();
    QList<QProcess*> ps;
    for (int i = 0; i < processes; ++i)
        ps << spawn(path, saves);
    qlonglong done = 0, failed = 0, busy = 0, brokenWorkers = 0;
    for (int w = 0; w < ps.size(); ++w) {
        QProcess* p = ps[w];
        p->waitForFinished(-1);
        const QList<QByteArray> tally = p->readAllStandardOutput().trimmed().split(' ');
        done += tally.value(0).toLongLong();
        failed += tally.value(1).toLongLong();
        busy += tally.value(2).toLongLong();
        const QByteArray err = p->readAllStandardError();
        if (p->exitStatus() != QProcess::NormalExit || (p->exitCode() != 0 && p->exitCode() != 1)) {
            ++brokenWorkers; // it ended before its tally: its own error follows
            std::fprintf(stderr, "worker %d ended with exit code %d%s\n", w, p->exitCode(),
                         p->exitStatus() == QProcess::CrashExit ? " (crashed)" : "");
        }
        if (!err.isEmpty())
            std::fprintf(stderr, "%s", err.right(4000).constData());
        delete p;
    }
    const double secs = t.elapsed() / 1000.0;
    std::printf("  %lld saves in %.1f s (%.0f saves/s), %lld failed, %lld busy refusals retried\n", done, secs, done / secs,
                failed, busy);
    c.expect(failed == 0, "saves failed", failed);
    c.expect(brokenWorkers == 0, "workers that ended without their tally", brokenWorkers);
    verify(*db, firstSlip, qlonglong(processes) * saves, c);

    // 2. Killed in the middle of their saves.
    for (int round = 1; round <= rounds; ++round) {
        std::printf("kill round %d: 4 processes saving, SIGKILL after %d ms\n", round, 700 + 400 * round);
        QList<QProcess*> ks;
        for (int i = 0; i < 4; ++i)
            ks << spawn(path, 0);
        QThread::msleep(700 + 400 * round);
        for (QProcess* p : ks)
            p->kill(); // SIGKILL
        for (QProcess* p : ks) {
            p->waitForFinished(-1);
            delete p;
        }
        db.reset();
        db = hdb::open(path); // a later opening recovers the journal
        verify(*db, firstSlip, -1, c);
    }
    std::printf(c.ok ? "PASSED\n" : "FAILED\n");
    return c.ok ? 0 : 1;
}
