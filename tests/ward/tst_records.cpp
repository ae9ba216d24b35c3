// The ward's clinical records: the discharge notice list and the clearance (pending refusal, a cleared
// notice read-only, who clears, and a clearance that stops a cancellation), the nebulization record
// (counters, edits, the print) and the precautions (the history table by number, apostrophes, the
// co-signer, the request header's button).
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/Drug.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "requests/frmRequestEntry.h"
#include "support/TestDb.h"
#include "support/Workers.h"
#include "ward/CancelSaver.h"
#include "ward/NebulizationSaver.h"
#include "ward/Openers.h"
#include "ward/frmClearPatient.h"
#include "ward/frmDischargeNotice.h"
#include "ward/frmNebulization.h"
#include "ward/frmPrecautions.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace modGlobals;

namespace {
// The fixed clock given to the database in initTestCase; its 09:05:12 shows up in the clear date
// and the nebulization times below.
const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 5, 12));
// When this variable names a database file, the process acts as one workstation of
// threeWorkstationsNeverShareACounter instead of running the full setup.
const char* const kWorkerDb = "QUELLORA_NEB_WORKER_DB";
} // namespace

class TstRecords : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Closes every window a test left open so the next test starts with none.
    void cleanup() { qui::resetWindows(); }

    void noticeListShowsEachAdmissionOnceWithItsMark();
    void pendingRequestsRefuseTheClearance();
    void clearanceRecordsTheUserAndStopsACancellation_data();
    void clearanceRecordsTheUserAndStopsACancellation();
    void clearedNoticeIsReadOnly();

    void nebulizationCountersAndEdits();
    void nebulizationWindowAddEditPrint();
    void olderFileKeepsTheDayGivenAsADate();
    void threeWorkstationsNeverShareACounter();

    void precautionsTableByNumber_data();
    void precautionsTableByNumber();
    void precautionsCoSignerAndMissingHistory();
    void requestHeaderOpensThePrecautions();

private:
    // Stays null in a workstation process, which is how init() knows to skip its setup.
    std::unique_ptr<TestDb> m_t;
    // A program folder holding Reports, so the print finds its report file.
    QTemporaryDir m_program;
    qdb::Database& db() { return m_t->db(); }
    int count(const QString& table, const QString& where, const QVariantList& p = {})
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), p).toInt();
    }
    // The Remarks of the activity-trail row for the session init() opened, which the forms extend
    // as they are used.
    QString trail()
    {
        return db()
            .scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence})
            .toString();
    }
    // Scripts only the next co-sign dialog, so it must be called before the action that shows it:
    // either cancel, or enter user 1003 with its access code and confirm.
    static void cosign(bool accept)
    {
        qui::ModalScript::once<frmTransaction_UserValidation>([accept](frmTransaction_UserValidation* v) {
            if (!accept) {
                v->reject();
                return;
            }
            v->txtUserID->setText("1003");
            v->txtAccessCode->setText("therapy1003");
            v->txtAccessCode_Enter();
        });
    }
};

void TstRecords::initTestCase()
{
    qui::MsgScript::enable();
    // A workstation opens only the shared file and makes it current; the static pointer keeps it
    // open for the whole process.
    if (const QString worker = qEnvironmentVariable(kWorkerDb); !worker.isEmpty()) {
        // A workstation of threeWorkstationsNeverShareACounter: the shared file only.
        static std::unique_ptr<qdb::Database> shared = hdb::open(worker);
        qdb::Database::setCurrent(shared.get());
        return;
    }
    // All tests below share this one database, so tests that change rows either reset them first
    // or remove them afterwards.
    m_t = std::make_unique<TestDb>(true);
    gobjPatientSearch.reset(new clsPatientSearch);
    gobjDrug.reset(new clsDrug);
    gobjCurrentUser.reset(new clsCurrentUser);
    // The login checks the PA department code before user 1002 signs in.
    gobjCurrentUser->setPasswordDeptcode("PA");
    QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
    gstrEmployeeCode = "1002";
    gstrRevenueID = "PA";
    gstrDeptRevenueID = "PA";
    gstrCompany = "ST. LUKE'S GENERAL HOSPITAL";
    qdb::Database& d = db();
    // O'BRIEN is written with a doubled quote inside the SQL literal and stored with a single
    // apostrophe.
    d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) VALUES "
           "('H1', 'O''BRIEN', 'ANNA', 'CRUZ', 'F', '1990-03-15'), ('H2', 'SANTOS', 'JOSE', '', 'M', '1970-01-01')");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID) VALUES ('E1', 'H1', '2026-03-01 08:00:00', "
           "'301'), ('E2', 'H2', '2026-03-02 08:00:00', '302')");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AdmissionTypeID) VALUES ('E1', NULL), ('E2', NULL)");
    d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate) VALUES ('E5B', 'H1', '2026-03-05 07:30:00')");
    // E5b with a lower-case b is an in-patient history row, unlike E5B in the out-patient history
    // below; precautionsTableByNumber relies on both.
    d.exec("INSERT INTO PATIENT_DATA..tbPatientHistory(IDNum, Precautions) VALUES ('E1', 'FALL RISK'), ('E5b', 'LOWER B')");
    d.exec("INSERT INTO PATIENT_DATA..tbOutPatientHistory(IDNum, Precautions) VALUES ('E5B', 'ISOLATION')");
    // Notices: E1 twice (the earlier one decides), E2 once.
    d.exec("DELETE FROM STATION..tbNurseDischargeNotice");
    d.exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, HospNum, NoticeDate, OrderedDate, DischargeNurse, Remarks) VALUES "
           "('E1', 'H1', '2026-03-05 06:00:00', '2026-03-05 05:30:00', 'L. DELA ROSA, RN', 'MAY GO HOME'), "
           "('E1', 'H1', '2026-03-05 07:00:00', NULL, 'L. DELA ROSA, RN', 'SECOND NOTICE'), "
           "('E2', 'H2', '2026-03-05 06:30:00', NULL, 'J. SORIANO, RN', 'HOME TODAY')");
    // Every time the database asks for is kNow, so stored dates can be compared exactly.
    d.setClock([] { return kNow; });
    QDir().mkpath(m_program.filePath("Reports"));
    const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
    // The report file must be copied or the print cannot run; the picture copy is not checked.
    QVERIFY(QFile::copy(source + "/Reports/PrintNebulization.RPT", m_program.filePath("Reports/PrintNebulization.RPT")));
    QFile::copy(source + "/resources/beside/VisualQEL.JPG", m_program.filePath("Reports/VisualQEL.JPG"));
    // Points the program at the temporary folder so Reports is looked up there.
    modMain::SetAppPath(m_program.path());
    ward::registerOpeners();
    requests::registerOpeners();
}

void TstRecords::cleanupTestCase()
{
    // Windows are closed before the openers and globals are released, and the database is dropped
    // last.
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
    m_t.reset();
}

void TstRecords::init()
{
    // A workstation process has no test database, so none of the setup below applies.
    if (!m_t)
        return;
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    qui::ModalScript::enable();
    gstrClientName = "";
    gstrValidatorID.clear();
    gstrValidatorName.clear();
    // A fresh session for each test, so trail() reflects what that test did.
    glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
}

// ---- Discharge notices ------------------------------------------------------------------------------

void TstRecords::noticeListShowsEachAdmissionOnceWithItsMark()
{
    bool seen = false;
    qui::ModalScript::once<frmDischargeNotice>([&](frmDischargeNotice* w) {
        seen = true;
        qui::ListGrid* g = w->lvwRequest;
        // E1 has two notices but shows once, so the list holds two admissions.
        QCOMPARE(g->rowCountData(), 2);
        QCOMPARE(g->headerText(0), QString("Patient"));
        QCOMPARE(g->text(0, 0), QString("O'BRIEN, ANNA CRUZ"));
        QCOMPARE(g->text(0, 2), QString("E1"));
        // The date shown for E1 is the earlier notice, 6:00, not the 7:00 one.
        QCOMPARE(g->text(0, 4), QString("3/5/2026 6:00:00 AM"));
        QVERIFY(!w->isCleared(0));
        QVERIFY(!g->cellPicture(0, 0).isNull());
        w->cmdClose->click();
    });
    openers::DischargeNotice h;
    QVERIFY(openers::open("frmDischargeNotice", h));
    QVERIFY(seen);
    // Closing hands back no admission: Valid stays false and IDNum empty.
    QVERIFY(!h.Valid);
    QVERIFY(h.IDNum.isEmpty());
}

void TstRecords::pendingRequestsRefuseTheClearance()
{
    // A blank-status communication-file row for E2 in PA counts as a pending request.
    db().exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, RevenueID, ItemID, RequestDate, "
              "RecordStatus) VALUES('P1', 'E2', 'H2', 'PA', 'ABG', '2026-03-05 08:00:00', '')");
    qui::ModalScript::once<frmDischargeNotice>([](frmDischargeNotice* w) {
        // Row 1 is E2, listed after E1.
        w->lvwRequest->setCurrentRowIndex(1);
        w->cmdSelect->click();
    });
    openers::DischargeNotice h;
    QVERIFY(openers::open("frmDischargeNotice", h));
    QCOMPARE(qui::MsgScript::texts(), QStringList{"The patient still have pending requests. Please process the requests before "
                                                  "clearing the patient for discharge."});
    QVERIFY(!h.Valid);
    // The clearance checks again in its own transaction: a request sent meanwhile refuses it.
    qui::MsgScript::reset();
    // Opening the clearance form directly, without the list, still checks for pending requests.
    qui::ModalScript::once<frmClearPatient>([](frmClearPatient* w) { w->cmdSave->click(); });
    openers::ClearPatient c;
    c.IDNum = "E2";
    c.UserID = "1002";
    QVERIFY(openers::open("frmClearPatient", c));
    QCOMPARE(qui::MsgScript::texts().value(0).left(42), QString("The patient still have pending requests. P"));
    // No notice of E2 received a clear date.
    QCOMPARE(count("STATION..tbNurseDischargeNotice", "IdNum = 'E2' AND PAClearDate IS NOT NULL"), 0);
    // Removed here so the pending request does not refuse clearances in later tests.
    db().exec("DELETE FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'P1'");
}

void TstRecords::clearanceRecordsTheUserAndStopsACancellation_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("clearedBy");
    // With no client name the clearance names the logged-in user, shown as "(code) name".
    QTest::newRow("any client: the login's user") << ""
                                                  << "1002"
                                                  << "(1002) " + gobjCurrentUser->employeename();
    // With client JAT it names the user given in the case, with the validator's name.
    QTest::newRow("JAT: the access code's user") << "JAT"
                                                 << "1003"
                                                 << "(1003) VALIDATOR NAME";
}

void TstRecords::clearanceRecordsTheUserAndStopsACancellation()
{
    QFETCH(QString, client);
    QFETCH(QString, user);
    QFETCH(QString, clearedBy);
    gstrClientName = client;
    gstrValidatorName = "VALIDATOR NAME";
    // Both data rows clear the same notices, so the clear fields are emptied first.
    db().exec("UPDATE STATION..tbNurseDischargeNotice SET PAClearDate = NULL, PAClearBy = NULL, PAClearRemarks = NULL");
    // Select hands on a valid admission; the list shows no access-code dialog itself.
    qui::ModalScript::once<frmDischargeNotice>([](frmDischargeNotice* w) {
        w->lvwRequest->setCurrentRowIndex(0);
        w->cmdSelect->click();
    });
    openers::DischargeNotice h;
    QVERIFY(openers::open("frmDischargeNotice", h));
    QVERIFY(h.Valid);
    QCOMPARE(h.IDNum, QString("E1"));
    // Select on the list opens no frmPassCode dialog.
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmPassCode"));
    QString shownBy, shownDate;
    qui::ModalScript::once<frmClearPatient>([&](frmClearPatient* w) {
        shownBy = w->txtClearedBy->text();
        shownDate = w->txtClearDate->text();
        QCOMPARE(w->txtNoticeDate->text(), QString("3/5/2026 6:00:00 AM"));
        QCOMPARE(w->txtRemarks->toPlainText(), QString("MAY GO HOME"));
        // The apostrophe in the clear remarks is what the count below expects to find changed.
        w->txtClearRemarks->setPlainText("NO PENDING EXAM'S");
        w->cmdSave->click();
    });
    openers::ClearPatient c;
    c.IDNum = h.IDNum;
    c.UserID = user;
    QVERIFY(openers::open("frmClearPatient", c));
    QCOMPARE(shownBy, clearedBy);
    // Before saving, the clear date reads "For clearing" instead of a date.
    QCOMPARE(shownDate, QString("For clearing"));
    QCOMPARE(qui::MsgScript::texts().last(), QString("Patient has been cleared for discharge."));
    // Both notices of the admission are cleared by that user, the remarks with a backquote.
    QCOMPARE(
        count("STATION..tbNurseDischargeNotice",
              "IdNum = 'E1' AND PAClearBy = ? AND PAClearRemarks = 'NO PENDING EXAM`S' AND PAClearDate = '2026-03-05 09:05:12'",
              {user}),
        2);
    // One change-log row for the clearance, under the clearing user.
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "EmployeeID = ? AND Action = 'DISCHARGE NOTICE(CLEAR PATIENT) E1'", {user}), 1);
    QVERIFY(trail().endsWith("Open Clear Patient Form; Click Save; Open Clear Patient Form; "));
    // The department no longer cancels the admission's charges.
    db().exec("INSERT OR IGNORE INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, PatientType, "
              "RefNum, Quantity, RevenueID, RequestStatus, transdate) VALUES('K1', 'H1', 'E1', 'ABG', 500, 'I', 'C5PA', 1, "
              "'PA', 'X', '2026-03-05 08:00:00')");
    cancelsave::Request r;
    r.idNum = "E1";
    r.requestNum = "K1";
    r.chargeSlip = "C5PA";
    r.quantity = "1";
    r.chargedQty = 1;
    const cancelsave::Result res = cancelsave::cancel(db(), r); // empty reason: the clearance is told first
    // The charge is removed before the check, so it does not stay behind if the check fails.
    db().exec("DELETE FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 'K1'");
    QVERIFY(res.message.startsWith("Patient is already cleared in your department."));
}

void TstRecords::clearedNoticeIsReadOnly()
{
    // E2 is marked cleared by 1009, so the form opens on the stored values.
    db().exec("UPDATE STATION..tbNurseDischargeNotice SET PAClearDate = '2026-03-05 08:00:00', PAClearBy = '1009', "
              "PAClearRemarks = 'DONE' WHERE IdNum = 'E2'");
    bool seen = false;
    qui::ModalScript::once<frmClearPatient>([&](frmClearPatient* w) {
        seen = true;
        QCOMPARE(w->txtClearedBy->text(), QString("1009"));
        QCOMPARE(w->txtClearDate->text(), QString("3/5/2026 8:00:00 AM"));
        QCOMPARE(w->txtClearRemarks->toPlainText(), QString("DONE"));
        QVERIFY(w->txtClearRemarks->isReadOnly());
        QVERIFY(!w->cmdSave->isEnabled());
        // With saving disabled the ignore button reads Close.
        QCOMPARE(w->cmdIgnore->text(), QString("&Close"));
        w->cmdIgnore->click();
    });
    openers::ClearPatient c;
    c.IDNum = "E2";
    c.UserID = "1002";
    QVERIFY(openers::open("frmClearPatient", c));
    QVERIFY(seen);
    QVERIFY(trail().endsWith("Open Clear Patient Form; Click Ignore; Open Clear Patient Form; "));
}

// ---- Nebulization -----------------------------------------------------------------------------------

void TstRecords::nebulizationCountersAndEdits()
{
    // A new entry has counter 0, and each save returns the counter it wrote.
    nebsave::Entry e;
    e.idNum = "E2";
    e.orderDate = kNow;
    e.dateGiven = kNow.date();
    e.timeGiven = QTime(9, 30);
    e.medicine = "SALBUTAMOL";
    e.userID = "1002";
    // The first save for E2 gets counter 1; the apostrophe in the list's first entry is stored
    // without error.
    QCOMPARE(nebsave::save(db(), e, {"A'S", "", ""}), 1);
    QCOMPARE(nebsave::save(db(), e, {}), 2);
    // Gaps: the highest plus 1.
    db().exec("UPDATE CLINICAL_AREA..tbPulmoNebulization SET Counter = 7 WHERE IdNum = 'E2' AND Counter = 2");
    // With counters 1 and 7 present the next one is 8, the highest plus 1, not a filled gap.
    QCOMPARE(nebsave::save(db(), e, {}), 8);
    // An edit saves the same row.
    e.counter = 7;
    e.medicine = "BUDESONIDE D'S";
    QCOMPARE(nebsave::save(db(), e, {}), 7);
    QCOMPARE(count("CLINICAL_AREA..tbPulmoNebulization", "IdNum = 'E2'"), 3);
    QCOMPARE(db().scalar("SELECT Medicine FROM CLINICAL_AREA..tbPulmoNebulization WHERE IdNum = 'E2' AND Counter = 7").toString(),
             QString("BUDESONIDE D`S"));
    // TimeGiven stores the day given joined with the time given: 5 March and 09:30 give
    // "2026-03-05 09:30:00".
    QCOMPARE(
        db().scalar("SELECT TimeGiven FROM CLINICAL_AREA..tbPulmoNebulization WHERE IdNum = 'E2' AND Counter = 7").toString(),
        QString("2026-03-05 09:30:00"));
    // Two workstations that pressed Add before either saved get two numbers.
    nebsave::Entry a = e, b = e;
    // Both copies ask for a new row; saved one after the other they get 9 and 10.
    a.counter = b.counter = 0;
    const int first = nebsave::save(db(), a, {});
    const int second = nebsave::save(db(), b, {});
    QCOMPARE(first, 9);
    QCOMPARE(second, 10);
}

void TstRecords::nebulizationWindowAddEditPrint()
{
    QString report;
    qui::ModalScript::once<frmNebulization>([&](frmNebulization* w) {
        // The window opens on in-patients with the list disabled until a patient is shown.
        QCOMPARE(w->cboPatientType->currentText(), QString("Inpatient"));
        QVERIFY(!w->grdNeb->isEnabled());
        // Nothing may be added before a patient is shown.
        w->cmdAdd->click();
        QCOMPARE(qui::MsgScript::texts().value(0), QString("Can't proceed without Patient Name."));
        w->txtRequestEntry->setText("E1");
        // Return in the request entry box loads the patient, filling IdNum and the name fields.
        QTest::keyClick(w->txtRequestEntry, Qt::Key_Return);
        QCOMPARE(w->IdNum, QString("E1"));
        QCOMPARE(w->txtFName->text(), QString("ANNA"));
        QCOMPARE(w->txtHospNum->text(), QString("H1"));
        // Edit without a chosen row is refused.
        w->cmdEdit->click();
        QCOMPARE(qui::MsgScript::texts().last(), QString("Sorry there's no entry to edit or save"));
        w->cmdAdd->click();
        QVERIFY(w->pctEntry->isVisibleTo(w) && w->cmdSave->isEnabled());
        w->txtMedicine->setPlainText("SALBUTAMOL 2.5MG");
        w->txtPulmoTherapist1->setText("A. SANTOS");
        w->cmdSave->click();
        QCOMPARE(qui::MsgScript::texts().last(), QString("New Record was Saved."));
        QVERIFY(!w->pctEntry->isVisibleTo(w) && !w->cmdSave->isEnabled());
        QCOMPARE(w->grdNeb->rowCountData(), 1);
        // Column 9 shows the counter the save assigned.
        QCOMPARE(w->grdNeb->text(0, 9), QString("1"));
        // The list shows dates as the program does and hides the columns it does not show.
        QCOMPARE(w->grdNeb->text(0, 2), QString("03/05/2026 09:05 AM"));
        QCOMPARE(w->grdNeb->text(0, 4), QString("03/05/2026"));
        QCOMPARE(w->grdNeb->text(0, 5), QString("09:05 AM"));
        // The order-date column is wide enough for its text plus a small margin.
        QVERIFY(w->grdNeb->columnWidth(2) >= w->grdNeb->fontMetrics().horizontalAdvance(w->grdNeb->text(0, 2)) + 6);
        for (int col : {0, 1, 3, 10, 11, 12})
            QVERIFY2(w->grdNeb->isColumnHidden(col) || w->grdNeb->columnWidth(col) == 0, qPrintable(QString::number(col)));
        w->grdNeb->setCurrentRowIndex(0);
        w->cmdEdit->click();
        QCOMPARE(w->txtMedicine->toPlainText(), QString("SALBUTAMOL 2.5MG"));
        // The order date and time came from the fixed clock, kNow.
        QCOMPARE(w->dtpOrderDate->dateTime(), kNow);
        QCOMPARE(w->dtpTimeGiven->time(), kNow.time());
        w->txtRemarks->setPlainText("TOLERATED");
        w->cmdSave->click();
        QCOMPARE(w->grdNeb->rowCountData(), 1);
        QCOMPARE(w->grdNeb->text(0, 7), QString("TOLERATED"));
        // An edit stores each date as the other rows hold it.
        const qdb::RecordSet stored = db().query(
            "SELECT dateorder, DateGiven, TimeGiven FROM CLINICAL_AREA..tbPulmoNebulization WHERE IdNum = 'E1' AND Counter = 1");
        // dateorder and TimeGiven keep date and time, while DateGiven keeps only the date.
        QCOMPARE(stored.row(0), (QVariantList{"2026-03-05 09:05:12", "2026-03-05", "2026-03-05 09:05:12"}));
        // Scripts the report viewer to capture its text before the print button shows it.
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) { report = v->report()->toText(); });
        // The second therapist entered just before printing appears in the report and is stored in
        // tbPulmoTherapist.
        w->txtPulmoTherapist2->setText("B. REYES");
        w->cmdPrint->click();
        w->cmdExit->click();
    });
    openers::Plain h;
    QVERIFY(openers::open("frmNebulization", h));
    QVERIFY2(report.contains("SALBUTAMOL 2.5MG") && report.contains("O'BRIEN, ANNA") && report.contains("B. REYES"),
             qPrintable(report));
    QCOMPARE(db().scalar("SELECT PulmoTherapist2 FROM CLINICAL_AREA..tbPulmoTherapist WHERE IdNum = 'E1'").toString(),
             QString("B. REYES"));
}

// A file whose edits stored the day given with a midnight time: opening it gives those rows the
// date form the others hold; a row without a day given stays without one.
void TstRecords::olderFileKeepsTheDayGivenAsADate()
{
    // Restores the shared database as current however the test ends, since this test uses a
    // database of its own.
    const auto back = qScopeGuard([this] { qdb::Database::setCurrent(&db()); });
    TestDb t;
    t->exec("INSERT INTO CLINICAL_AREA..tbPulmoNebulization(IdNum, dateorder, DateGiven, TimeGiven, Counter, EntryDate) VALUES "
            "('E7', '2026-03-05 08:00:00', '2026-03-05 00:00:00', '2026-03-05 08:15:00', 1, '2026-03-05 08:20:00'), "
            "('E7', '2026-03-05 09:00:00', '2026-03-04', '2026-03-05 09:15:00', 2, '2026-03-05 09:20:00'), "
            "('E7', '2026-03-05 10:00:00', NULL, NULL, 3, '2026-03-05 10:20:00')");
    // Setting the module version back to 1 makes install run the later steps again on this file.
    t->exec("UPDATE quellora_schema SET version = 1 WHERE module = 'wardrecords'");
    hdb::install(t.db(), false);
    const qdb::RecordSet rs = t->query("SELECT DateGiven FROM CLINICAL_AREA..tbPulmoNebulization WHERE IdNum = 'E7' ORDER BY Counter");
    // The midnight date-time becomes a plain date; the row already holding a date keeps it.
    QCOMPARE(rs.text(0, 0), QString("2026-03-05"));
    QCOMPARE(rs.text(1, 0), QString("2026-03-04"));
    QVERIFY(rs.value(2, 0).isNull());
}

// Three processes add rows for one patient at once; each save takes its counter inside its own
// transaction, and a save refused because the file stayed busy is tried again (bounded, counted).
void TstRecords::threeWorkstationsNeverShareACounter()
{
    // Each of the three workstations saves 30 rows, so 90 rows are expected in all.
    const int saves = 30;
    if (const QString worker = qEnvironmentVariable(kWorkerDb); !worker.isEmpty()) {
        qdb::Database& d = *qdb::Database::current();
        nebsave::Entry e;
        e.idNum = "SHARED1";
        e.orderDate = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
        e.medicine = "SALBUTAMOL";
        // Each process writes its own ID as the user, so the rows show three distinct writers.
        e.userID = QString::number(QCoreApplication::applicationPid());
        // Retries a save refused because the file stayed busy, within a bound, and counts the
        // retries.
        testsupport::BusyRetries busy;
        for (int i = 0; i < saves; ++i)
            busy.run([&] { return nebsave::save(d, e, {"A", "B", "C"}); });
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.db");
    {
        // Creates the shared file and closes it before any workstation starts.
        const std::unique_ptr<qdb::Database> made = hdb::open(path);
    }
    QList<QProcess*> children;
    for (int i = 0; i < 3; ++i) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWorkerDb, path);
        p->setProcessEnvironment(env);
        // Each child runs only this test function, and with the variable set it takes the
        // workstation branch.
        p->start(QCoreApplication::applicationFilePath(), {"threeWorkstationsNeverShareACounter"});
        children << p;
    }
    QList<testsupport::WorkerEnd> ends;
    for (QProcess* p : children)
        ends << testsupport::awaitWorker(*p, QStringLiteral("workstation"));
    for (const testsupport::WorkerEnd& end : ends)
        QVERIFY2(end.ok(), qPrintable(end.story()));
    // Prints how often each workstation had to retry.
    qInfo("%s", qPrintable(testsupport::busyTallies(ends)));
    const std::unique_ptr<qdb::Database> d = hdb::open(path);
    const qdb::RecordSet rs = d->query("SELECT count(*), count(DISTINCT Counter), min(Counter), max(Counter), "
                                       "count(DISTINCT UserID) FROM CLINICAL_AREA..tbPulmoNebulization WHERE IdNum = 'SHARED1'");
    // 90 rows with 90 distinct counters running from 1 to 90 means no number was taken twice or
    // skipped.
    QCOMPARE(rs.value(0, 0).toInt(), 3 * saves);
    QCOMPARE(rs.value(0, 1).toInt(), 3 * saves);
    QCOMPARE(rs.value(0, 2).toInt(), 1);
    QCOMPARE(rs.value(0, 3).toInt(), 3 * saves);
    QCOMPARE(rs.value(0, 4).toInt(), 3);
}

// ---- Precautions ------------------------------------------------------------------------------------

void TstRecords::precautionsTableByNumber_data()
{
    // A number ending in upper-case B reads the out-patient history; any other number reads the
    // in-patient history.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("before");
    QTest::newRow("B: out-patient history") << "E5B"
                                            << "PATIENT_DATA..tbOutPatientHistory"
                                            << "ISOLATION";
    QTest::newRow("lower-case b: in-patient history") << "E5b"
                                                      << "PATIENT_DATA..tbPatientHistory"
                                                      << "LOWER B";
    QTest::newRow("admission") << "E1"
                               << "PATIENT_DATA..tbPatientHistory"
                               << "FALL RISK";
}

void TstRecords::precautionsTableByNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, table);
    QFETCH(QString, before);
    // The apostrophes are stored as typed; the check below compares against this text unchanged.
    const QString text = "DON'T LEAVE ALONE; O'BRIEN'S ORDER";
    // Scripted before the form opens, because the save asks for the co-signer.
    cosign(true);
    qui::ModalScript::once<frmPrecautions>([&](frmPrecautions* w) {
        QCOMPARE(w->txtPrecautions->toPlainText(), before);
        QVERIFY(w->txtPrecautions->isReadOnly());
        // The first click makes the text editable and turns the button into Save; the second click
        // saves.
        w->cmdBtn[1]->click();
        QCOMPARE(w->cmdBtn[1]->text(), QString("Save"));
        w->txtPrecautions->setPlainText(text);
        // Answers Yes to the confirmation the save asks.
        qui::MsgScript::push(qui::vbYes);
        w->cmdBtn[1]->click();
    });
    openers::Precautions h;
    h.IDNum = number;
    QVERIFY(openers::open("frmPrecautions", h));
    QCOMPARE(qui::MsgScript::texts().last(), QString("Successfully updated precautions for the patient."));
    QCOMPARE(db().scalar(QString("SELECT Precautions FROM %1 WHERE IDNum = ?").arg(table), {number}).toString(), text);
    // The trail names the co-signer 1003, not the logged-in user.
    QVERIFY(trail().endsWith("UPDATE PRECAUTIONS: " + text + " for ID Number " + number + " by 1003;"));
}

void TstRecords::precautionsCoSignerAndMissingHistory()
{
    // A cancelled co-signer keeps the edit on the screen, unsaved.
    cosign(false);
    qui::ModalScript::once<frmPrecautions>([&](frmPrecautions* w) {
        w->cmdBtn[1]->click();
        w->txtPrecautions->setPlainText("CHANGED");
        qui::MsgScript::push(qui::vbYes);
        // The cancelled co-sign leaves the window open with the button still reading Save and the
        // text unchanged.
        w->cmdBtn[1]->click();
        QVERIFY(w->isVisible());
        QCOMPARE(w->cmdBtn[1]->text(), QString("Save"));
        QCOMPARE(w->txtPrecautions->toPlainText(), QString("CHANGED"));
        // Button 0 closes the window.
        w->cmdBtn[0]->click();
    });
    openers::Precautions h;
    h.IDNum = "E2";
    QVERIFY(openers::open("frmPrecautions", h));
    // E2 has no history row: the save is refused and says so.
    cosign(true);
    qui::ModalScript::once<frmPrecautions>([&](frmPrecautions* w) {
        w->cmdBtn[1]->click();
        w->txtPrecautions->setPlainText("CHANGED");
        qui::MsgScript::push(qui::vbYes);
        w->cmdBtn[1]->click();
        QVERIFY(w->isVisible());
        w->cmdBtn[0]->click();
    });
    // Opens E2 again, this time with an accepted co-signer.
    QVERIFY(openers::open("frmPrecautions", h));
    QCOMPARE(qui::MsgScript::texts().last(),
             QString("The precautions were not saved: ID Number E2 has no patient history record."));
    // Neither attempt added a precautions entry to the trail.
    QVERIFY(!trail().contains("UPDATE PRECAUTIONS"));
}

void TstRecords::requestHeaderOpensThePrecautions()
{
    // An earlier test rewrote E1's precautions, so they are set back to a non-empty text.
    db().exec("UPDATE PATIENT_DATA..tbPatientHistory SET Precautions = 'FALL RISK' WHERE IDNum = 'E1'");
    QString opened;
    bool buttonAfter = true;
    // Scripts the request window by class name and casts it back to reach its controls.
    qui::ModalScript::once("frmRequest", [&](QWidget* w) {
        auto* r = static_cast<RequestEntryWindow*>(w);
        // The precautions button shows because E1 has precautions.
        QVERIFY(r->cmdPrecaution->isVisibleTo(r));
        cosign(true);
        qui::ModalScript::once<frmPrecautions>([&](frmPrecautions* p) {
            opened = p->IDNum;
            p->cmdBtn[1]->click();
            // Saving an empty text clears the precautions.
            p->txtPrecautions->setPlainText("");
            qui::MsgScript::push(qui::vbYes);
            p->cmdBtn[1]->click();
        });
        r->cmdPrecaution->click();
        buttonAfter = r->cmdPrecaution->isVisibleTo(r);
        r->close();
    });
    openers::Request h;
    // The leading blank is trimmed: the precautions open for E1.
    h.PatIdNum = " E1";
    h.PatientType = "I";
    QVERIFY(openers::open("frmRequest", h));
    QCOMPARE(opened, QString("E1"));
    // Cleared precautions: the button hides.
    QVERIFY(!buttonAfter);
}

QTEST_MAIN(TstRecords)
#include "tst_records.moc"
