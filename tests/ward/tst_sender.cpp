// The older pharmacy request sender and its patient list: the save (references, both rows of each
// item, refusals, a failure that leaves nothing, several workstations at once), the window's load
// and its unsaved-entries question, and the finder's searches and Process.
#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"
#include "support/Workers.h"
#include "ward/SenderSaver.h"
#include "ward/frmListPharmacy.h"
#include "ward/frmSendPharmacy.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;
using qui::MsgScript;
using sender::SenderInput;
using sender::SenderLine;

namespace {

// main checks for this variable to decide whether the binary runs as a save worker instead of the
// test suite. The concurrency test sets it in each child's environment, holding the path of the
// test database.
const char* kWorkerEnv = "QUELLORA_TEST_SENDER_WORKER"; // the database file a worker process saves into
// Each worker therefore prints 2 × 4 = 8 references, which is the count the parent checks per
// process.
const int kWorkerSaves = 4; // each save sends two items

// Builds an in-patient ("I") input for one fixed admission, doctor and employee. Tests read D9 and
// 1002 back from the saved rows, and change patientType to get the walk-in refusal.
SenderInput input(const QList<SenderLine>& lines)
{
    SenderInput in;
    in.patientType = "I";
    in.hospNum = "TH1";
    in.idNum = "TE1";
    in.doctorId = "D9";
    in.employeeCode = "1002";
    in.lines = lines;
    return in;
}

// Fills the SenderLine fields in order. The description is made from the code ("ITEM 100101"), so
// each log-book row can be matched to its item; passing "1" as the last argument marks the item
// generic.
SenderLine line(const QString& code, const QString& qty = "2", const QString& generic = "0")
{
    return {code, "ITEM " + code, "BID", qty, "NOTE", generic};
}

// A workstation saving on its own connection; a save the busy database refused is tried again
// (bounded, counted). Prints the references it took.
int senderWorker(const QString& path)
{
    hdb::registerProcedures();
    qdb::Database db(path);
    QTextStream out(stdout);
    // runWhile repeats the save while the result reports busy, within the bound given here. A save
    // that stays busy, or is refused, reaches the check below.
    testsupport::BusyRetries retries(50);
    for (int i = 0; i < kWorkerSaves; ++i) {
        const sender::SenderResult r =
            retries.runWhile([&] { return sender::saveRequests(db, input({line("100101"), line("9900", "1", "1")})); },
                             [](const sender::SenderResult& res) { return res.busy; });
        // The worker stops at the first save that did not go through. It exits with code 2 and
        // puts the message on stderr, so the parent's exit-code check fails with a reason.
        if (!r.saved) {
            fprintf(stderr, "%s\n", qPrintable(r.message));
            return 2;
        }
        // One reference per stdout line; the parent splits the output on newlines and pools the
        // references of all workers.
        for (const QString& ref : r.references)
            out << ref << '\n';
    }
    return 0;
}

} // namespace

class TstSender : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Message boxes and modal windows are scripted, so tests run without anyone answering
        // them. The employee code and revenue ID are the globals the saved rows are expected to
        // carry (UserID 1002, RequestingDept PA).
        MsgScript::enable();
        qui::ModalScript::enable();
        gstrEmployeeCode = "1002";
        gstrRevenueID = "PA";
    }
    void init()
    {
        // Each test gets a fresh test database and new global search and drug components, and the
        // scripted answers left by the previous test are cleared.
        m_t = std::make_unique<TestDb>(true);
        gobjPatientSearch.reset(new clsPatientSearch);
        gobjCodeSearch.reset(new clsCodeSearch);
        gobjDrug.reset(new clsDrug);
        gobjDrugList.reset(new clsListdrugs);
        MsgScript::reset();
        qui::ModalScript::reset();
    }
    void cleanup()
    {
        qui::resetWindows();
        modGlobals::ReleaseAll();
        m_t.reset();
    }

    void twoItemsTakeSuccessiveReferences();
    void quantities_data();
    void quantities();
    void refusalsWriteNothing();
    void failureRollsBackEveryItem();
    void workstationsSavingAtOnceGetDistinctNumbers();
    void walkInLoadShowsTodayAndSavesNothing();
    void unsavedEntriesAreAskedAbout();
    void failedLookUpLeavesNoItemOnTheRow();
    void finderSearchesAndRefuses();

private:
    std::unique_ptr<TestDb> m_t;
    // Returns the query's single value as an int; tests use it to compare row counts before and
    // after a save.
    int count(const QString& sql, const QVariantList& p = {}) { return m_t->db().scalar(sql, p).toInt(); }
};

void TstSender::twoItemsTakeSuccessiveReferences()
{
    // The reference counter is read first so the expected references can be derived: with 500
    // stored, the two items get "500PH" and "501PH" and the counter ends at 502.
    const int first = m_t->db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoPHRefNum").toInt();
    // The blank middle line is skipped rather than refused, so only two references come back for
    // three lines.
    const sender::SenderResult r = sender::saveRequests(m_t->db(), input({line("100101"), SenderLine{}, line("9900", "1", "1")}));
    QVERIFY2(r.saved, qPrintable(r.message));
    QCOMPARE(r.message, QString("Data Successfully Saved!"));
    QCOMPARE(r.references, (QStringList{QString::number(first) + "PH", QString::number(first + 1) + "PH"}));
    // For each reference, exactly one communication-file row and one log-book row must exist, and
    // they must share a request number.
    for (int i = 0; i < 2; ++i) {
        const QString ref = r.references[i];
        const qdb::RecordSet c =
            m_t->db().query("SELECT RequestNum, ItemID, Quantity, Frequency, DoctorID, UserID, Remarks, IsGeneric, RevenueID "
                            "FROM STATION..tbNurseCommunicationFile WHERE RefNurseReq = ?",
                            {ref});
        const qdb::RecordSet l =
            m_t->db().query("SELECT RequestNum, ItemID, Description, UserID, IsGeneric, RequestingDept, RevenueID "
                            "FROM STATION..tbNurseLogBook WHERE referencenum = ?",
                            {ref});
        QCOMPARE(c.rowCount(), 1);
        QCOMPARE(l.rowCount(), 1);
        QCOMPARE(c.text(0, 0), l.text(0, 0)); // one station number for both rows
        // text(row, column) counts columns in the SELECT list: in the communication file, 8 is
        // RevenueID, 4 DoctorID, 5 UserID and 7 IsGeneric.
        QCOMPARE(c.text(0, 8), QString("PH"));
        QCOMPARE(c.text(0, 4), QString("D9"));
        QCOMPARE(c.text(0, 5), QString("1002"));
        QCOMPARE(c.text(0, 7), i == 0 ? QString("0") : QString("1")); // each item its own flag
        // In the log book, column 5 is RequestingDept, which takes gstrRevenueID ("PA"), while the
        // communication file's RevenueID is "PH".
        QCOMPARE(l.text(0, 5), QString("PA"));
        QCOMPARE(l.text(0, 2), i == 0 ? QString("ITEM 100101") : QString("ITEM 9900"));
    }
    QCOMPARE(m_t->db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoPHRefNum").toInt(), first + 2);
}

void TstSender::quantities_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    // Leading zeros and trailing decimal zeros are dropped ("02" to "2", "2.50" to "2.5"); zero
    // and empty both give an empty quantity.
    QTest::newRow("02") << "02"
                        << "2";
    QTest::newRow("2.50") << "2.50"
                          << "2.5";
    QTest::newRow("3") << "3"
                       << "3";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("zero") << "0"
                          << "";
}

void TstSender::quantities()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QCOMPARE(sender::plainQuantity(typed), sent);
}

void TstSender::refusalsWriteNothing()
{
    // Three inputs are refused before anything is written: a walk-in patient, a list holding only
    // a blank line, and a list whose second row has a quantity but no code. The log-book count
    // must not move.
    const int before = count("SELECT count(*) FROM STATION..tbNurseLogBook");
    SenderInput walkIn = input({line("100101")});
    walkIn.patientType = "W";
    sender::SenderResult r = sender::saveRequests(m_t->db(), walkIn);
    // A refusal is neither saved nor failed, unlike the rollback case in the next test.
    QVERIFY(!r.saved && !r.failed);
    QVERIFY(r.message.contains("admitted patients only"));
    r = sender::saveRequests(m_t->db(), input({SenderLine{}}));
    QCOMPARE(r.message, QString("There is no request to save."));
    // The message counts rows from 1, and the valid first row is not saved either.
    r = sender::saveRequests(m_t->db(), input({line("100101"), SenderLine{"", "", "BID", "2", "", "0"}}));
    QVERIFY(r.message.startsWith("Row 2 has no code"));
    QCOMPARE(count("SELECT count(*) FROM STATION..tbNurseLogBook"), before);
}

void TstSender::failureRollsBackEveryItem()
{
    const int before = count("SELECT count(*) FROM STATION..tbNurseLogBook");
    // The counter value before the saves is compared at the end, to show that the failed save gave
    // back the references it took.
    const QVariant ref = m_t->db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoPHRefNum");
    // An empty quantity fails the whole save.
    sender::SenderResult r = sender::saveRequests(m_t->db(), input({line("100101"), line("100102", "")}));
    QVERIFY(r.failed);
    QCOMPARE(r.message, QString("Data Not Successfully Saved."));
    // The second item's reference is taken already: the database refuses its row, and the first
    // item goes too.
    m_t->db().exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, RevenueID, RequestDate, RefNurseReq) "
                   "VALUES ('X1', 'OTHER', 'PH', '2026-03-05 08:00:00', ?)",
                   {QString::number(ref.toInt() + 1) + "PH"});
    // With the counter at N, the first item takes NPH and the second collides with the row
    // inserted above under N+1PH.
    r = sender::saveRequests(m_t->db(), input({line("100101"), line("100102")}));
    QVERIFY(r.failed);
    // After the failure the first item's rows are gone as well and the counter is back at N. The
    // inserted row has IdNum OTHER, so it does not affect the TE1 count.
    QCOMPARE(count("SELECT count(*) FROM STATION..tbNurseLogBook"), before);
    QCOMPARE(count("SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE IdNum = 'TE1' AND RevenueID = 'PH'"), 0);
    QCOMPARE(m_t->db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoPHRefNum"), ref);
}

void TstSender::workstationsSavingAtOnceGetDistinctNumbers()
{
    // 8 workers × 4 saves × 2 items = 64 references, all expected to be consecutive from the
    // counter's starting value.
    const int workers = 8;
    const int first = m_t->db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoPHRefNum").toInt();
    QList<QProcess*> procs;
    for (int i = 0; i < workers; ++i) {
        // Each child is this same test binary; the variable set below makes its main run
        // senderWorker on this test's database file.
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWorkerEnv, m_t->path());
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        procs << p;
    }
    QSet<QString> refs;
    for (QProcess* p : procs) {
        // Up to 600000 ms, ten minutes, per worker; a worker that hangs fails the test here.
        QVERIFY(p->waitForFinished(600000));
        QCOMPARE(p->exitCode(), 0);
        const QStringList lines = QString::fromLatin1(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2 * kWorkerSaves);
        for (const QString& l : lines)
            refs.insert(l);
    }
    const int total = workers * kWorkerSaves * 2;
    // A set holding all 64 means no reference was handed out twice, and the loop then shows they
    // run exactly from first to first + 63 with no gaps.
    QCOMPARE(int(refs.size()), total);
    for (int n = first; n < first + total; ++n)
        QVERIFY2(refs.contains(QStringLiteral("%1PH").arg(n)), qPrintable(QString::number(n)));
    // Each item also got its own request number, and each communication row has a log-book row
    // with the same reference and request number.
    QCOMPARE(count("SELECT count(DISTINCT RequestNum) FROM STATION..tbNurseLogBook WHERE RevenueID = 'PH' AND IdNum = 'TE1'"),
             total);
    QCOMPARE(
        count("SELECT count(*) FROM STATION..tbNurseCommunicationFile c JOIN STATION..tbNurseLogBook l "
              "ON l.referencenum = c.RefNurseReq AND l.RequestNum = c.RequestNum WHERE c.IdNum = 'TE1' AND c.RevenueID = 'PH'"),
        total);
}

void TstSender::walkInLoadShowsTodayAndSavesNothing()
{
    // Takes the first walk-in (cash) patient by hospital number, so the test needs no patient of
    // its own.
    const qdb::RecordSet walkIn =
        m_t->db().query("SELECT HospNum, LastName FROM PATIENT_DATA..tbCashPatient ORDER BY HospNum LIMIT 1");
    frmSendPharmacy* w = qui::instance<frmSendPharmacy>();
    // Form_Load reads PatIdNum and PatientType, so both are set before it runs.
    w->PatIdNum = walkIn.text(0, 0);
    w->PatientType = "W";
    w->Form_Load();
    QCOMPARE(w->windowTitle(), QString("Send Request to Pharmacy"));
    QCOMPARE(w->txtHospNum->text(), walkIn.text(0, 0));
    QCOMPARE(w->txtLname->text(), walkIn.text(0, 1));
    // A walk-in shows "OPD" as room and today's date as admission date, and the Save button stays
    // disabled.
    QCOMPARE(w->txtRoom->text(), QString("OPD"));
    QCOMPARE(w->txtAdmDate->text(), QDate::currentDate().toString("MM/dd/yyyy"));
    QVERIFY(!w->cmdSave->isEnabled());
    QCOMPARE(w->grdInput->Cols(), 6);
    QCOMPARE(w->grdInput->CellText(0, 2), QString("Examimantion Description"));
    QVERIFY(w->grdInput->IsColumnLocked(2));
    QCOMPARE(w->grdInput->CellEditorKind(1, 1), int(qui::EntryGrid::ButtonEditor));
    const int before = count("SELECT count(*) FROM STATION..tbNurseLogBook");
    // SaveRequests is called directly despite the disabled button. It refuses the walk-in with a
    // "Message" box and writes no rows.
    w->grdInput->SetCellText(1, 1, "100101");
    w->grdInput->SetCellText(1, 4, "1");
    w->SaveRequests();
    QVERIFY(!w->saved());
    QCOMPARE(MsgScript::shown().last().title, QString("Message"));
    QCOMPARE(count("SELECT count(*) FROM STATION..tbNurseLogBook"), before);
}

void TstSender::unsavedEntriesAreAskedAbout()
{
    frmSendPharmacy* w = qui::instance<frmSendPharmacy>();
    w->PatIdNum = "NONE";
    w->PatientType = "I";
    w->Form_Load(); // an admission not found: empty particulars, no message
    QVERIFY(MsgScript::texts().isEmpty());
    // The window is shown so that close() goes through its close handling, where unsaved entries
    // are asked about.
    w->show();
    w->grdInput->SetCellText(1, 5, "TYPED");
    QVERIFY(w->mblnDirty);
    // The scripted No answers the single exit question and keeps the window open; the later Yes
    // lets it close.
    MsgScript::push(qui::vbNo);
    QVERIFY(!w->close());
    QCOMPARE(MsgScript::texts(), QStringList{"Are you sure you want to exit?"});
    MsgScript::push(qui::vbYes);
    QVERIFY(w->close());
}

// A code retyped on a row that held an item and not found: the row keeps the code as typed and no
// longer the earlier item's description or flag, and is saved so.
void TstSender::failedLookUpLeavesNoItemOnTheRow()
{
    // A known inventory item gives the drug list a key to select.
    m_t->db().exec("INSERT INTO INVENTORY..tbInvMaster(ItemID, ItemName, ItemType, SellingPriceIn, SellingPriceOut, Inactive) "
                   "VALUES ('9150', 'TEST NEBULE', 'PH', 150, 160, 0)");
    const qdb::RecordSet adm =
        m_t->db().query("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 1");
    frmSendPharmacy* w = qui::instance<frmSendPharmacy>();
    w->PatIdNum = adm.text(0, 0);
    w->PatientType = "I";
    w->Form_Load();
    QVERIFY(!w->txtHospNum->text().isEmpty());
    // once runs the handler when frmDrugList next opens modally. Here it picks 9150, which fills
    // the row's description and sets its generic flag to "0".
    qui::ModalScript::once<frmDrugList>([](frmDrugList* list) {
        QVERIFY(list->selectKey("9150"));
        list->cmdSelect_Click();
    });
    w->grdInput->SetCellText(1, 1, "9150");
    w->LookUpDrug("9150");
    QCOMPARE(w->grdInput->CellText(1, 2), QString("TEST NEBULE"));
    QCOMPARE(w->grdInput->RowValue(1, "generic").toString(), QString("0"));
    // This time the list is cancelled, so the look-up of 91999 fails.
    qui::ModalScript::once<frmDrugList>([](frmDrugList* list) { list->cmdCancel_Click(); });
    w->grdInput->SetCellText(1, 1, "91999");
    w->LookUpDrug("91999");
    // The failed look-up keeps the typed code but clears both the description and the generic
    // value left by 9150.
    QVERIFY(w->mblnLookupFailed);
    QCOMPARE(w->grdInput->CellText(1, 1), QString("91999"));
    QCOMPARE(w->grdInput->CellText(1, 2), QString());
    QVERIFY(!w->grdInput->RowValue(1, "generic").isValid());
    // Once it has a quantity the row still saves, with an empty description in the log book.
    w->grdInput->SetCellText(1, 4, "1");
    w->SaveRequests();
    QVERIFY(w->saved());
    QCOMPARE(m_t->db().scalar("SELECT Description FROM STATION..tbNurseLogBook WHERE ItemID = '91999'").toString(), QString());
}

void TstSender::finderSearchesAndRefuses()
{
    frmListPharmacy* w = qui::instance<frmListPharmacy>();
    w->Form_Load();
    // The finder is fixed to in-patients: the type box is disabled.
    QVERIFY(!w->cboPatientType->isEnabled());
    QCOMPARE(w->cboPatientType->currentText(), QString("In-Patient"));
    w->cmdProcess_Click(); // nothing listed: nothing happens
    QVERIFY(MsgScript::texts().isEmpty());
    w->Search(); // every admitted patient
    QVERIFY(w->cmdProcess->isEnabled());
    const int listed = w->mfgrdPatient->rowCountData();
    QVERIFY(listed > 0);
    w->txtTextSearch->setText("ZZZQ");
    w->Search();
    // A search with no match shows one message and leaves the earlier list and the Process button
    // as they were.
    QCOMPARE(MsgScript::texts(), QStringList{"No Existing Patient Found."});
    QCOMPARE(w->mfgrdPatient->rowCountData(), listed); // the earlier rows stay
    QVERIFY(w->cmdProcess->isEnabled());
    // A closed account is refused; an open one opens the sender modally, then the finder closes.
    int closed = -1, open = -1;
    // A non-empty column 3 marks a closed account; an open row has column 3 empty and column 5
    // other than "Not Okey". The first row of each kind is taken.
    for (int r = 0; r < listed; ++r) {
        if (!w->mfgrdPatient->text(r, 3).isEmpty() && closed < 0)
            closed = r;
        if (w->mfgrdPatient->text(r, 3).isEmpty() && w->mfgrdPatient->text(r, 5).trimmed() != "Not Okey" && open < 0)
            open = r;
    }
    QVERIFY(open >= 0);
    // The closed-account refusal is checked only when the test data holds such a row.
    if (closed >= 0) {
        MsgScript::reset();
        w->mfgrdPatient->setCurrentRowIndex(closed);
        w->cmdProcess_Click();
        QCOMPARE(MsgScript::texts(),
                 QStringList{"Patient`s account has already been closed.\r\nIf you have charges to make, pls. "
                             "notify the billing for further instructions."});
    }
    QString shownFor;
    // The handler runs when the sender window opens modally. It records the admission number and
    // patient type, then closes the window so the modal call returns.
    qui::ModalScript::once("frmSendPharmacy", [&](QWidget* win) {
        auto* s = static_cast<frmSendPharmacy*>(win);
        shownFor = s->txtIdNum->text() + "/" + s->PatientType;
        s->close();
    });
    const QString admission = w->mfgrdPatient->text(open, 1).trimmed();
    // QPointer turns null if the finder is deleted after closing, so the last check accepts a
    // finder that is either deleted or hidden.
    QPointer<frmListPharmacy> alive(w);
    w->mfgrdPatient->setCurrentRowIndex(open);
    w->cmdProcess_Click();
    // Events are processed so that a deferred close or deletion of the finder happens before the
    // check.
    QCoreApplication::processEvents();
    QCOMPARE(shownFor, admission + "/I");
    QVERIFY(!alive || !alive->isVisible());
}

int main(int argc, char** argv)
{
    // Worker mode creates no window, so a QCoreApplication is enough. Any exception becomes exit
    // code 2 with its text on stderr, the same as a failed save.
    if (qEnvironmentVariableIsSet(kWorkerEnv)) {
        QCoreApplication app(argc, argv);
        try {
            return senderWorker(qEnvironmentVariable(kWorkerEnv));
        } catch (const std::exception& e) {
            fprintf(stderr, "%s\n", e.what());
            return 2;
        }
    }
    QApplication app(argc, argv);
    TstSender tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_sender.moc"
