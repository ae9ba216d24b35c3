// Result cancellation: Retrieve and Cancel with their messages, the confirmation and the co-signer,
// the one transaction (audit row with the deleted result, deletion, status), and what it leaves alone.
#include "support/results/ResultWindowFixture.h"
#include "core/frmTransaction_UserValidation.h"
#include "platform/db/DateText.h"
#include "platform/ui/MsgBox.h"
#include "results/frmCancelResult.h"
#include "support/TestDb.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;

class TstResultCancel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void cancellation_data();
    void cancellation();
    void staleCancellationWritesNothing_data();
    void staleCancellationWritesNothing();
    void failingDeleteChangesNothing();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // A request of the demo patient in `status`, with a result row when `resulted`.
    QString request(const QString& status, bool resulted, const QString& refNum = "auto");
    // Every table's row count except the three a cancellation writes, and the request rows' other columns.
    QString snapshot();
    void run(const std::function<void(frmCancelResult*)>& action);
    // Each call to request() takes the next number, starting at 970001. The database is created
    // once for the whole class, so rows from earlier cases stay, and the numbers keep cases from
    // meeting each other's rows.
    int m_next = 970001;
};

void TstResultCancel::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    // User 1001 is the one the audit row is expected to name when no co-signer steps in (see the
    // CancelledBy check in cancellation()).
    resultfixture::setUp("1001", "chief1001"); // the right to cancel results
}

void TstResultCancel::cleanupTestCase()
{
    resultfixture::tearDown();
    m_t.reset();
}

void TstResultCancel::init()
{
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    // Turned off before each case so the co-signer dialog only appears in the rows that turn it
    // on; cancellation() also turns it off again after its run.
    gblnAllowValidate = false;
}

void TstResultCancel::cleanup()
{
    qui::resetWindows();
    // Each scripted modal handler must have been used up; a handler left over means a window the
    // case expected never opened.
    QCOMPARE(qui::ModalScript::pending(), 0);
}

QString TstResultCancel::request(const QString& status, bool resulted, const QString& refNum)
{
    // The number is both the RequestNum and the base of the default RefNum, e.g. 970001 gives
    // "C970001PA"; passing "" instead leaves an empty RefNum for the "noref" case.
    const QString number = QString::number(m_next++);
    resultfixture::addChargedRequest(db(), number);
    db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = ?, RefNum = ? WHERE RequestNum = ?",
              {status, refNum == "auto" ? "C" + number + "PA" : refNum, number});
    // The nurse log book row gets the same status, so snapshot() can show whether a cancellation
    // touched it.
    db().exec("UPDATE STATION..tbNurseLogBook SET RecordStatus = ? WHERE RequestNum = ?", {status, number});
    // The result row copies its keys from the master row and fixes Result1 = 7.40 and
    // Interpretation = NORMAL, which the audit copy is later checked against.
    if (resulted)
        db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, IdNum, ItemID, resultdate, Interpretation, "
                  "Result1, Layout) SELECT RequestNum, HospNum, IDNum, ItemID, '2026-03-05 10:00:00', 'NORMAL', '7.40', "
                  "'frmResultVer3' FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
                  {number});
    return number;
}

QString TstResultCancel::snapshot()
{
    QStringList out;
    // Every attached database is walked, so tables in any schema are counted without being named
    // here.
    const qdb::RecordSet dbs = db().query("SELECT name FROM pragma_database_list");
    for (int i = 0; i < dbs.rowCount(); ++i) {
        const QString schema = dbs.text(i, 0);
        const qdb::RecordSet tables =
            db().query(QString("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' ORDER BY name").arg(schema));
        for (int t = 0; t < tables.rowCount(); ++t) {
            const QString name = tables.text(t, 0);
            // (the rights check fills its scratch table tbPulmoDumpUserRights)
            if (name.contains("tbPulmoResult", Qt::CaseInsensitive) || name.contains("tbPulmoCancelled", Qt::CaseInsensitive) ||
                name.contains("DumpUserRights", Qt::CaseInsensitive))
                continue;
            out << schema + "." + name + "=" +
                       db().scalar(QString("SELECT count(*) FROM \"%1\".\"%2\"").arg(schema, name)).toString();
        }
    }
    // RequestStatus is left out of the master rows on purpose, so a successful cancellation, which
    // only moves the status, still leaves the snapshot equal. In SQLite a NULL in any joined
    // column makes that row's text NULL, and group_concat drops it.
    out << db().query("SELECT group_concat(RequestNum || HospNum || RefNum || ItemID, ';') FROM CLINICAL_AREA..tbPulmoMaster")
               .text(0, 0);
    out << db().query("SELECT group_concat(RequestNum || RecordStatus, ';') FROM STATION..tbNurseLogBook").text(0, 0);
    return out.join('\n');
}

// QVERIFY here only returns from run(); a failure is still recorded for the case, but the caller's
// following checks go on.
void TstResultCancel::run(const std::function<void(frmCancelResult*)>& action)
{
    // The action is queued to run once frmCancelResult opens, so it drives the window while it is
    // shown.
    qui::ModalScript::once<frmCancelResult>(action);
    openers::Plain h;
    QVERIFY(openers::open("frmCancelResult", h));
}

// Each case: the request it starts from, what is typed and answered, the messages, and what is left.
void TstResultCancel::cancellation_data()
{
    QTest::addColumn<QString>("start"); // "W", "Wbare" (W without a result), "R", "noref", "none"
    QTest::addColumn<QString>("typed"); // "#" the request's number
    QTest::addColumn<QString>("answer"); // "yes", "no", "esc" (co-signer left), "edit" (number edited), "cosign"
    QTest::addColumn<bool>("reasonEnabled");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("statusAfter");
    const QString ok = "Result Successfully Deleted!", ask = "Proceed on Result Cancellation?";
    // With no number typed, Return gives two messages: the prompt for a number, then the failed
    // lookup.
    QTest::newRow("empty number") << "W" << "" << "" << false
                                  << QStringList{"Enter Transaction Number.", "No Data Found."} << false << "W";
    // An empty statusAfter skips the status check; here no request exists, so number stays empty.
    QTest::newRow("not found") << "none" << "NOPE" << "" << false << QStringList{"No Data Found."} << false << "";
    QTest::newRow("X without result") << "X" << "#" << "" << false << QStringList{"No Data Found."} << false << "X";
    QTest::newRow("empty RefNum") << "noref" << "#" << "yes" << false
                                  << QStringList{"Incomplete Data. Enter correct transaction number."} << false << "W";
    QTest::newRow("No") << "W" << "#" << "no" << true << QStringList{ask} << false << "W";
    QTest::newRow("co-signer Esc") << "W" << "#" << "esc" << true << QStringList{ask} << false << "W";
    // With the co-signer accepted, the audit row names 1003 rather than the logged-in user.
    QTest::newRow("co-signer given") << "W" << "#" << "cosign" << true << QStringList{ask, ok} << true << "X";
    QTest::newRow("confirmed") << "W" << "#" << "yes" << true << QStringList{ask, ok} << true << "X";
    QTest::newRow("number edited") << "W" << "#" << "edit" << true
                                   << QStringList{"Incomplete Data. Enter correct transaction number."} << false << "W";
    QTest::newRow("Print Only") << "Wbare" << "#" << "yes" << true << QStringList{ask, ok} << true << "X";
    // A revoked request is cancelled and audited, but its status stays "R".
    QTest::newRow("revoked") << "R" << "#" << "yes" << true << QStringList{ask, ok} << true << "R";
}

void TstResultCancel::cancellation()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(bool, reasonEnabled);
    QFETCH(QStringList, messages);
    QFETCH(bool, cancelled);
    QFETCH(QString, statusAfter);
    QString number;
    if (start == "W" || start == "R")
        number = request(start, true);
    else if (start == "Wbare")
        number = request("W", false);
    else if (start == "X")
        number = request("X", false);
    else if (start == "noref")
        number = request("W", true, "");
    // "#" stands for the number request() returned; any other text is typed as it is.
    const QString text = typed == "#" ? number : typed;
    const QString before = snapshot();
    // Taken before the run, so the uncancelled cases can check that the result row is still
    // exactly there or absent. It is false when no request was made.
    const bool hadResult = !number.isEmpty() &&
                           db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {number}).toInt();
    bool closed = false;
    run([&](frmCancelResult* w) {
        QTest::keyClicks(w->txtTransNum, text);
        QTest::keyClick(w->txtTransNum, Qt::Key_Return);
        // The reason box is enabled only after a successful Retrieve, so it tells the lookup rows
        // apart from the ones that reach Cancel.
        QCOMPARE(w->txtReason->isEnabled(), reasonEnabled);
        // Rows with no answer only test the lookup and its messages; the window is closed without
        // pressing Cancel.
        if (answer.isEmpty()) {
            w->close();
            return;
        }
        if (reasonEnabled)
            QTest::keyClicks(w->txtReason, "WRONG PATIENT");
        // Typing after the retrieved number appends to it (970005 becomes 9700059), so Cancel sees
        // a number other than the one retrieved and refuses.
        if (answer == "edit")
            QTest::keyClicks(w->txtTransNum, "9");
        // Only a window that reached Cancel gets an answer queued for the confirmation; the edited
        // number is refused before any question, so nothing is queued for it.
        if (answer == "no")
            qui::MsgScript::push(qui::vbNo);
        else if (answer != "edit" && reasonEnabled)
            qui::MsgScript::push(qui::vbYes);
        // gblnAllowValidate makes Cancel ask for a co-signer. "esc" rejects that dialog, and
        // "cosign" logs in as user 1003 through it.
        if (answer == "esc" || answer == "cosign") {
            gblnAllowValidate = true;
            if (answer == "esc")
                qui::ModalScript::once<frmTransaction_UserValidation>([](frmTransaction_UserValidation* d) { d->reject(); });
            else
                qui::ModalScript::once<frmTransaction_UserValidation>([](frmTransaction_UserValidation* d) {
                    QTest::keyClicks(d->txtUserID, "1003");
                    QTest::keyClick(d->txtUserID, Qt::Key_Return);
                    QTest::keyClicks(d->txtAccessCode, "therapy1003");
                    QTest::keyClick(d->txtAccessCode, Qt::Key_Return);
                });
        }
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        // A successful cancellation or a No answer closes the window itself; any other outcome
        // leaves it open, and it is closed here so run() returns.
        closed = !w->isVisible();
        if (!closed)
            w->close();
    });
    gblnAllowValidate = false;
    QCOMPARE(qui::MsgScript::texts(), messages);
    // Answering No closes the window even though nothing is cancelled, hence the second term.
    QCOMPARE(closed, cancelled || answer == "no");
    const int audits =
        db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoCancelledResults WHERE RequestNum = ?", {number}).toInt();
    // Exactly one audit row on success and none otherwise, so a repeated or partial write would
    // fail here.
    QCOMPARE(audits, cancelled ? 1 : 0);
    if (!statusAfter.isEmpty())
        QCOMPARE(db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {number}).toString(),
                 statusAfter);
    // Without a cancellation every table outside the three it writes, and the result row's
    // presence, must be as before.
    if (!cancelled) {
        const QString after = snapshot();
        QCOMPARE(after, before);
        QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {number}).toBool(),
                 hadResult);
        return;
    }
    // The audit row: who, why, when (the server's time), and the deleted result whole.
    const qdb::RecordSet a = db().query("SELECT * FROM CLINICAL_AREA..tbPulmoCancelledResults WHERE RequestNum = ?", {number});
    QCOMPARE(a.text(0, "CancelledBy"), QString(answer == "cosign" ? "1003" : "1001"));
    QCOMPARE(a.text(0, "ReasonOfCancellation"), QString("WRONG PATIENT"));
    QVERIFY(!a.text(0, "PatientName").isEmpty() && !a.text(0, "Itemname").isEmpty() && !a.text(0, "Idnum").isEmpty());
    // CancelledDate must be within two minutes of the database's own clock.
    QVERIFY(qAbs(qdt::parse(a.text(0, "CancelledDate")).secsTo(db().now())) < 120);
    // CancelledResult holds the deleted row as JSON; the Print Only case had no result, so it
    // stays NULL.
    if (hadResult) {
        const QJsonObject copy = QJsonDocument::fromJson(a.text(0, "CancelledResult").toUtf8()).object();
        QCOMPARE(copy.value("Result1").toString(), QString("7.40"));
        QCOMPARE(copy.value("Interpretation").toString(), QString("NORMAL"));
    } else {
        QVERIFY(a.value(0, "CancelledResult").isNull());
    }
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {number}).toInt(), 0);
    // Only the status moved: bills, stock and the nurse rows stand.
    QString expected = before;
    QCOMPARE(snapshot(), expected);
    // A second Retrieve finds nothing (unless the request is back in "W", which it is not).
    qui::MsgScript::reset();
    // cmdRetrieve is clicked this time instead of Return, and the now-"X" request must not be
    // found again.
    run([&](frmCancelResult* w) {
        QTest::keyClicks(w->txtTransNum, number);
        QTest::mouseClick(w->cmdRetrieve, Qt::LeftButton);
        w->close();
    });
    QCOMPARE(qui::MsgScript::texts(), QStringList{"No Data Found."});
}

// What another workstation did between Retrieve and Cancel: the cancellation finds the request no
// longer as it was retrieved, refuses whole in its own words, writes nothing (no audit row, no
// deletion, no status) and keeps the window with the reason typed.
void TstResultCancel::staleCancellationWritesNothing_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("cancelled elsewhere") << "cancelled";
    QTest::newRow("cancelled and resulted anew") << "resulted anew";
    QTest::newRow("saved again elsewhere") << "saved again";
    QTest::newRow("revoked elsewhere") << "revoked";
    QTest::newRow("result removed, still W") << "bare";
}

void TstResultCancel::staleCancellationWritesNothing()
{
    QFETCH(QString, meanwhile);
    // Each case starts from a waiting request with a result, which is retrieved before the other
    // workstation acts.
    const QString number = request("W", true);
    const QString refused = "This result was changed or cancelled on another workstation. Retrieve it again.";
    // Everything, the three tables a cancellation writes included.
    const auto state = [&] {
        return snapshot() + "\n" +
               db().query("SELECT group_concat(RequestNum || coalesce(Result1, '') || coalesce(SavedAt, ''), ';') "
                          "FROM CLINICAL_AREA..tbPulmoResult")
                   .text(0, 0) +
               "\n" + db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoCancelledResults").toString() + "\n" +
               db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {number}).toString();
    };
    QString after;
    QString reasonLeft;
    bool open = false;
    run([&](frmCancelResult* w) {
        QTest::keyClicks(w->txtTransNum, number);
        QTest::keyClick(w->txtTransNum, Qt::Key_Return);
        QTest::keyClicks(w->txtReason, "WRONG PATIENT");
        // The other workstation.
        if (meanwhile == "cancelled" || meanwhile == "resulted anew") {
            db().exec("INSERT INTO CLINICAL_AREA..tbPulmoCancelledResults(Hospnum, RequestNum, CancelledBy, "
                      "ReasonOfCancellation) VALUES('', ?, '1003', 'ELSEWHERE')",
                      {number});
            db().exec("DELETE FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {number});
            db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'X' WHERE RequestNum = ?", {number});
        }
        if (meanwhile == "resulted anew") {
            db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, ItemID, resultdate, Result1, SavedAt, Layout) "
                      "SELECT RequestNum, HospNum, ItemID, '2026-03-06 08:00:00', '7.20', '2026-03-06 08:01:00', "
                      "'frmResultVer3' FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
                      {number});
            db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?", {number});
        }
        // Same status and same row count as retrieved; only the result value and SavedAt differ,
        // so the cancellation has to notice the changed content.
        if (meanwhile == "saved again")
            db().exec("UPDATE CLINICAL_AREA..tbPulmoResult SET Result1 = '7.35', SavedAt = '2026-03-06 08:01:00' "
                      "WHERE RequestNum = ?",
                      {number});
        if (meanwhile == "revoked")
            db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R' WHERE RequestNum = ?", {number});
        // The status is still "W", but the result row the window retrieved is gone.
        if (meanwhile == "bare")
            db().exec("DELETE FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {number});
        // Recorded after the other workstation's changes and before Save, so comparing with it
        // later shows only what the cancellation itself wrote.
        after = state();
        qui::MsgScript::push(qui::vbYes);
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        open = w->isVisible();
        reasonLeft = w->txtReason->text();
        // What was shown no longer stands: Cancel again needs a new Retrieve.
        QVERIFY(w->txtHospnum->text().isEmpty());
        QVERIFY(!w->txtReason->isEnabled());
        w->close();
    });
    // The confirmation is still asked; the refusal comes after the Yes.
    QCOMPARE(qui::MsgScript::texts(), (QStringList{"Proceed on Result Cancellation?", refused}));
    QVERIFY(open);
    QCOMPARE(reasonLeft, QString("WRONG PATIENT"));
    QCOMPARE(state(), after);
    // No transaction may be left open after the refusal.
    QVERIFY(!db().inTransaction());
}

// A statement failing inside the cancellation (here the deletion) leaves everything as it was, is told,
// and keeps the window; a patient named O'BRIEN is kept as named.
void TstResultCancel::failingDeleteChangesNothing()
{
    const QString number = request("W", true);
    const QString hosp = db().scalar("SELECT HospNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {number}).toString();
    const QString oldName = db().scalar("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {hosp}).toString();
    // The doubled quote is SQL escaping, so the stored surname contains one apostrophe.
    db().exec("UPDATE PATIENT_DATA..tbMaster SET LastName = 'O''BRIEN' WHERE HospNum = ?", {hosp});
    // The trigger makes every delete from the result table abort with "delete refused", so the
    // cancellation fails partway through.
    db().execScript("CREATE TRIGGER trg_nodelete BEFORE DELETE ON CLINICAL_AREA..tbPulmoResult "
                    "BEGIN SELECT RAISE(ABORT, 'delete refused'); END;");
    run([&](frmCancelResult* w) {
        QTest::keyClicks(w->txtTransNum, number);
        QTest::keyClick(w->txtTransNum, Qt::Key_Return);
        QVERIFY(w->txtPatientName->text().startsWith("O'BRIEN, "));
        QTest::keyClicks(w->txtReason, "DUPLICATE");
        qui::MsgScript::push(qui::vbYes);
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QVERIFY(!db().inTransaction());
        w->close();
    });
    // Two messages are expected: the confirmation, then the error, which must carry the database's
    // message.
    QCOMPARE(qui::MsgScript::texts().size(), 2);
    QVERIFY2(qui::MsgScript::texts()[1].contains("delete refused"), qPrintable(qui::MsgScript::texts().join("|")));
    // Nothing from the failed attempt stays: no audit row, the result row still there, the status
    // still "W".
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoCancelledResults WHERE RequestNum = ?", {number}).toInt(), 0);
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {number}).toInt(), 1);
    QCOMPARE(db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {number}).toString(),
             QString("W"));
    // The trigger is dropped so the second run, on the same request, can succeed.
    db().execScript("DROP TRIGGER trg_nodelete");
    // Without the trigger the same name goes into the audit row as it stands.
    run([&](frmCancelResult* w) {
        QTest::keyClicks(w->txtTransNum, number);
        QTest::keyClick(w->txtTransNum, Qt::Key_Return);
        QTest::keyClicks(w->txtReason, "DUPLICATE");
        qui::MsgScript::push(qui::vbYes);
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
    });
    // The audit row's patient name must begin with the apostrophe surname as stored.
    QVERIFY(db().scalar("SELECT PatientName FROM CLINICAL_AREA..tbPulmoCancelledResults WHERE RequestNum = ?", {number})
                .toString()
                .startsWith("O'BRIEN, "));
    // The surname is put back because the demo patient is shared by the cases that run later.
    db().exec("UPDATE PATIENT_DATA..tbMaster SET LastName = ? WHERE HospNum = ?", {oldName, hosp});
}

QTEST_MAIN(TstResultCancel)
#include "tst_resultcancel.moc"
