// The communication list: its colours, the empty list, client JAT's "00" requests on Choose and
// Recognize, the reference Choose hands on (and the lines the request window preloads with it), an
// open request window, the print with its mark and change log, a revoke of one request, and the
// list read again when the window comes back from another window, and the buttons acting only on
// the request the user chose when another workstation took or revoked it.
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "platform/components/Drug.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "requests/frmRequestEntry.h"
#include "support/RealMessage.h"
#include "support/TestDb.h"
#include "ward/Openers.h"
#include "ward/frmCommunication.h"

#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace modGlobals;

// Qt Test runs initTestCase once, then init, the slot and cleanup around every test function and
// every data row, so each test starts from the same four waiting requests in the communication
// table and with no window open.
class TstCommunication : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void rowsAreColouredByPrintAndHighlight();
    void opensCentredOnTheScreen();
    void emptyListClosesWithoutAMessage();
    void jatOtherDoctorsRequest_data();
    void jatOtherDoctorsRequest();
    void chooseHandsOnTheReferenceAndTheLinesPreload_data();
    void chooseHandsOnTheReferenceAndTheLinesPreload();
    void anOpenRequestWindowKeepsTheList();
    void printMarksTheRowsAndLogsTheChange();
    void revokeOfOneRequestLeavesTheOther();
    void listIsReadAgainOnReturnNotAfterItsMessage();
    void actsOnlyOnTheChosenRequest_data();
    void actsOnlyOnTheChosenRequest();
    void aRequestPickedAfterTheChosenOneWentIsRevoked();

private:
    // Owns the test database for the whole run; cleanupTestCase resets it last, after the windows,
    // the openers and the global objects are released.
    std::unique_ptr<TestDb> m_t;
    // Temporary program folder whose Reports subfolder receives the two report templates;
    // SetAppPath points the program at it, so it has to live as long as any print can run.
    QTemporaryDir m_program;
    // The first two active PA exam IDs in ID order, read once in initTestCase; m_exam is the lower
    // one, and it is the one the preloaded request line must show.
    QString m_exam, m_exam2;
    qdb::Database& db() { return m_t->db(); }
    // Pastes the table and the WHERE text into the statement as written, so callers give literal
    // SQL and bind any ? placeholders through p; it returns the row count as an int.
    int count(const QString& table, const QString& where, const QVariantList& p = {})
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), p).toInt();
    }
    // One waiting line of a request.
    void line(const QString& reqNo, const QString& id, const QString& hosp, const QString& kind, const QString& item,
              const QString& ref, const QString& control, const QString& code, const QString& type = "ROUTINE",
              const QString& printed = "", const QString& at = "2026-03-05 07:00:00")
    {
        // Inserts one waiting row: RecordStatus '' is what the later coalesce(RecordStatus, '') =
        // '' count treats as waiting. The item is bound twice, as ItemID and as the tail of
        // ItemName, so an item "X" gets the name "EXAM X". Revenue PA, amount 350, nurse and
        // remarks are fixed, and the Choose test compares against them.
        db().exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, ItemID, "
                  "ItemName, Type, Amount, RequestDate, RequestingNurse, Remarks, RefNurseReq, ControlNum, RequestCode, "
                  "PrintStatus, RecordStatus) VALUES(?, ?, ?, ?, 'PA', ?, 'EXAM ' || ?, ?, 350, ?, 'R. ALCANTARA, RN', "
                  "'PLEASE ATTEND', ?, ?, ?, ?, '')",
                  {reqNo, id, hosp, kind, item, item, type, at, ref, control, code, printed});
    }
    // Opens the list modeless through the opener registry and returns null when the opener fails
    // or the window did not stay loaded; otherwise it returns the one loaded instance.
    frmCommunication* openList()
    {
        openers::Plain h;
        h.Modal = false;
        if (!openers::open("frmCommunication", h) || !qui::isLoaded<frmCommunication>())
            return nullptr;
        return qui::instance<frmCommunication>();
    }
    // Column 10 of the grid holds the request's reference (RefNurseReq), so a test can find its
    // row whatever order the list loads in; -1 means the reference is not listed.
    int rowOf(frmCommunication* w, const QString& ref)
    {
        for (int r = 0; r < w->mfgrdPatient->rowCountData(); ++r)
            if (w->mfgrdPatient->text(r, 10) == ref)
                return r;
        return -1;
    }
};

void TstCommunication::initTestCase()
{
    // Message boxes are scripted from here on: their texts are recorded and their answers are
    // taken from values pushed with MsgScript::push.
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    gobjPatientSearch.reset(new clsPatientSearch);
    gobjDrug.reset(new clsDrug);
    gobjCurrentUser.reset(new clsCurrentUser);
    // The login has to succeed before any window opens; the department and employee globals below
    // must match it.
    gobjCurrentUser->setPasswordDeptcode("PA");
    QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
    gstrEmployeeCode = "1002";
    gstrRevenueID = "PA";
    // The apostrophes here and in O'BRIEN make every query and report that carries these texts
    // quote them correctly.
    gstrCompany = "ST. LUKE'S GENERAL HOSPITAL";
    gstrAddress = "12 O'Brien Street";
    qdb::Database& d = db();
    const qdb::RecordSet exams = d.query("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' AND Active = 1 "
                                         "ORDER BY QelExamID LIMIT 2");
    m_exam = exams.text(0, 0);
    m_exam2 = exams.text(1, 0);
    d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) VALUES "
           "('H1', 'O''BRIEN', 'ANNA', 'CRUZ', 'F', '1990-03-15'), ('H2', 'SANTOS', 'JOSE', '', 'M', '1970-01-01')");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID) VALUES ('E1', 'H1', '2026-03-01 08:00:00', "
           "'301'), ('E2', 'H2', '2026-03-02 08:00:00', '302')");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AdmissionTypeID) VALUES ('E1', NULL), ('E2', NULL)");
    // The templates are copied from the source tree that QUELLORA_SOURCE_DIR names; a missing one
    // fails initTestCase and so the whole run.
    QDir().mkpath(m_program.filePath("Reports"));
    const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
    for (const char* f : {"PulmoNurseRequestForm.rpt", "PulmoNurseRequestForm_Recognize.rpt"})
        QVERIFY(QFile::copy(source + "/Reports/" + f, m_program.filePath(QString("Reports/") + f)));
    // Reports are looked up under the application path, so this points it at the temporary folder
    // that holds the copied templates.
    modMain::SetAppPath(m_program.path());
    ward::registerOpeners();
    requests::registerOpeners();
}

void TstCommunication::cleanupTestCase()
{
    // Windows go first and the database last, so nothing still open or held globally refers to a
    // database that is gone.
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
    m_t.reset();
}

void TstCommunication::init()
{
    // Both scripts are reset for every test, so texts() holds only this test's messages and
    // shownModeless() only this test's windows.
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    // With the modal script enabled, a modal window runs the handler registered with once()
    // instead of blocking the test.
    qui::ModalScript::enable();
    // Blank client: the JAT-only behaviour stays off unless a test sets the name after init.
    gstrClientName = "";
    // Only the communication table is emptied; the update log keeps the rows of earlier tests, so
    // log checks either name their action or compare against a count taken at the start.
    db().exec("DELETE FROM STATION..tbNurseCommunicationFile");
    // Each test opens its own activity-trail session and stores its sequence in glngLogSequence.
    glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
    // E1: a printed request, a STAT one, a STAT one printed too; E2: another doctor's order.
    line("1", "E1", "H1", "I", m_exam, "NR1", "CF-1", "01", "ROUTINE", "P", "2026-03-05 06:00:00");
    line("2", "E1", "H1", "I", m_exam, "NR2", "CF-2", "01", "STAT", "", "2026-03-05 06:10:00");
    line("3", "E1", "H1", "I", m_exam2, "NR3", "CF-3", "01", "STAT", "P", "2026-03-05 06:20:00");
    line("4", "E2", "H2", "I", m_exam2, "NR4", "CF-4", "00", "ROUTINE", "", "2026-03-05 06:30:00");
}

// Closing every window makes the next openList build a fresh list that reads the table again.
void TstCommunication::cleanup() { qui::resetWindows(); }

void TstCommunication::rowsAreColouredByPrintAndHighlight()
{
    frmCommunication* w = openList();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->mfgrdPatient->rowCountData(), 4);
    // The last row is current after a load.
    QCOMPARE(w->mfgrdPatient->currentRowIndex(), 3);
    // The colour helpers read column 1 of the row that holds the given reference.
    auto back = [&](const QString& ref) { return w->mfgrdPatient->item(rowOf(w, ref), 1)->background().color(); };
    auto fore = [&](const QString& ref) { return w->mfgrdPatient->item(rowOf(w, ref), 1)->foreground().color(); };
    auto bold = [&](const QString& ref) { return w->mfgrdPatient->item(rowOf(w, ref), 1)->font().bold(); };
    // Printed ROUTINE NR1 gets one background; unprinted STAT NR2 gets another with red bold text.
    // NR3, printed and STAT, shows NR2's background, so the STAT colour wins over the printed one.
    QCOMPARE(back("NR1"), QColor(255, 192, 255));
    QVERIFY(!bold("NR1"));
    QCOMPARE(back("NR2"), QColor(192, 255, 192));
    QCOMPARE(fore("NR2"), QColor(255, 0, 0));
    QVERIFY(bold("NR2"));
    QCOMPARE(back("NR3"), QColor(192, 255, 192)); // printed and highlighted: green
    // With the blank client name set in init, the Recognize button stays hidden.
    QVERIFY(!w->cmdRecognize->isVisible());
    // Columns 2, 8 and 11 are hidden by a zero width rather than removed, so the column indexes
    // used elsewhere stay the same.
    QVERIFY(w->mfgrdPatient->columnWidth(2) == 0 && w->mfgrdPatient->columnWidth(8) == 0 &&
            w->mfgrdPatient->columnWidth(11) == 0);
}

void TstCommunication::opensCentredOnTheScreen()
{
    frmCommunication* w = openList();
    QVERIFY(w && w->isVisible());
    // availableGeometry excludes the parts of the screen the desktop reserves, which is the area
    // the window is centred in.
    const QRect screen = w->screen()->availableGeometry();
    // Centred on the screen, give or take the window's frame.
    QVERIFY2((w->geometry().center() - screen.center()).manhattanLength() <= 32,
             qPrintable(QString("at %1,%2").arg(w->x()).arg(w->y())));
}

void TstCommunication::emptyListClosesWithoutAMessage()
{
    // Marking every row 'R' leaves no waiting request to list.
    db().exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R'");
    // Either the opener reports failure or the loaded window is hidden; both count as closing
    // without a message.
    QVERIFY(!openList() || !qui::instance<frmCommunication>()->isVisible());
    QVERIFY(qui::MsgScript::texts().isEmpty());
    QVERIFY(!qui::ModalScript::shownModeless().contains("frmCommunication"));
}

void TstCommunication::jatOtherDoctorsRequest_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message"); // "" none
    QTest::addColumn<QString>("report"); // the template printed, "" none
    // Choose on a "00" order is refused with the Recognize hint; Recognize on a "01" request is
    // refused. Recognize on "00" prints the Recognize template and Print on "00" prints the
    // ordinary one, and neither opens the request window.
    QTest::newRow("JAT, 00, Choose") << "JAT"
                                     << "NR4"
                                     << "cmdChoose"
                                     << "ATTENTION: OTHER DOCTOR'S REQUEST/ORDER. Please Use Recognize Button."
                                     << "";
    QTest::newRow("JAT, 01, Recognize") << "JAT"
                                        << "NR2"
                                        << "cmdRecognize"
                                        << "You Are Not Allowed To Use This Option"
                                        << "";
    QTest::newRow("JAT, 00, Recognize") << "JAT"
                                        << "NR4"
                                        << "cmdRecognize"
                                        << ""
                                        << "PulmoNurseRequestForm_Recognize.rpt";
    QTest::newRow("JAT, 00, Print Request") << "JAT"
                                            << "NR4"
                                            << "cmdPrint"
                                            << ""
                                            << "PulmoNurseRequestForm.rpt";
}

void TstCommunication::jatOtherDoctorsRequest()
{
    QFETCH(QString, client);
    QFETCH(QString, ref);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(QString, report);
    gstrClientName = client;
    frmCommunication* w = openList();
    QVERIFY(w);
    // isVisibleTo checks the button against the window itself; with JAT as the client, Recognize
    // is offered, unlike in the colour test.
    QVERIFY(w->cmdRecognize->isVisibleTo(w));
    w->mfgrdPatient->setCurrentRowIndex(rowOf(w, ref));
    QString shown;
    // The viewer handler has to be registered before the click, because the report opens modally
    // inside the click.
    if (!report.isEmpty())
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) { shown = v->report()->toText(); });
    w->findChild<QPushButton*>(button)->click();
    if (!message.isEmpty())
        QCOMPARE(qui::MsgScript::texts(), QStringList{message});
    QCOMPARE(qui::ModalScript::shownModeless().contains("frmRequest"), false);
    if (!report.isEmpty()) {
        QVERIFY2(shown.contains(report.contains("Recognize") ? "FOR RECOGNITION" : "NURSE REQUEST"), qPrintable(shown));
        QVERIFY(shown.contains("SANTOS, JOSE"));
        // Request 4 is marked printed only in the rows that show a report; a refused button leaves
        // its PrintStatus as it was.
        QCOMPARE(count("STATION..tbNurseCommunicationFile", "RequestNum = '4' AND PrintStatus = 'P'"), 1);
    } else {
        QCOMPARE(count("STATION..tbNurseCommunicationFile", "RequestNum = '4' AND PrintStatus = 'P'"), 0);
    }
}

void TstCommunication::chooseHandsOnTheReferenceAndTheLinesPreload_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("reference");
    // Without JAT, Choose hands on RefNurseReq (NR2); with JAT it hands on the ControlNum of the
    // same row (CF-2).
    QTest::newRow("any client: the request's reference") << ""
                                                         << "NR2";
    QTest::newRow("JAT: the form's control number") << "JAT"
                                                    << "CF-2";
}

void TstCommunication::chooseHandsOnTheReferenceAndTheLinesPreload()
{
    QFETCH(QString, client);
    QFETCH(QString, reference);
    gstrClientName = client;
    frmCommunication* w = openList();
    QVERIFY(w);
    w->mfgrdPatient->setCurrentRowIndex(rowOf(w, "NR2"));
    w->cmdChoose->click();
    // On failure the message texts are printed, since a refusal message usually explains why the
    // request window did not open.
    QVERIFY2(qui::ModalScript::shownModeless().contains("frmRequest"), qPrintable(qui::MsgScript::texts().join("|")));
    frmRequest* r = qui::instance<frmRequest>();
    QCOMPARE(r->RefNurseReq, reference);
    QCOMPARE(r->RequestingNurse, QString("R. ALCANTARA, RN"));
    QCOMPARE(r->NursingRemarks, QString("PLEASE ATTEND"));
    QVERIFY(r->NurseCommnunication);
    // The request's one line is preloaded, and only it.
    QCOMPARE(r->grdInput->CellText(1, 2), m_exam);
    QVERIFY(r->grdInput->CellText(2, 2).isEmpty());
    // The request window took it: the list closed.
    QVERIFY(!qui::isLoaded<frmCommunication>() || !qui::instance<frmCommunication>()->isVisible());
}

void TstCommunication::anOpenRequestWindowKeepsTheList()
{
    frmCommunication* w = openList();
    QVERIFY(w);
    w->mfgrdPatient->setCurrentRowIndex(rowOf(w, "NR2"));
    w->cmdChoose->click();
    QVERIFY(qui::instance<frmRequest>()->isVisible());
    // Reopens the list while the request window from the first Choose is still up.
    w = openList();
    QVERIFY(w && w->isVisible());
    w->mfgrdPatient->setCurrentRowIndex(rowOf(w, "NR3"));
    w->cmdChoose->click();
    // The second Choose is refused: the open request window keeps NR2, and the list stays visible.
    QCOMPARE(qui::instance<frmRequest>()->RefNurseReq, QString("NR2")); // unchanged
    QVERIFY(w->isVisible());
    QCOMPARE(qui::MsgScript::texts().last(),
             QString("The request window is already open. Save or close it before choosing another request."));
}

void TstCommunication::printMarksTheRowsAndLogsTheChange()
{
    frmCommunication* w = openList();
    QVERIFY(w);
    w->mfgrdPatient->setCurrentRowIndex(rowOf(w, "NR2"));
    QString caption, shown;
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
        caption = v->windowTitle();
        shown = v->report()->toText();
    });
    w->cmdPrint->click();
    QCOMPARE(caption, QString("Nurse Request Form"));
    QVERIFY2(shown.contains("ST. LUKE'S GENERAL HOSPITAL") && shown.contains("O'BRIEN, ANNA CRUZ") && shown.contains("CF-2"),
             qPrintable(shown));
    // Every waiting request of the patient is printed.
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "IdNum = 'E1' AND PrintStatus = 'P'"), 3);
    // One log entry for the print, although three rows were marked; the action text names the
    // patient's IdNum.
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "Action = 'PRINT COMM.REQUEST FORM E1' AND EmployeeID = '1002'"), 1);
    // The user's row stays current through the reload.
    QCOMPARE(w->mfgrdPatient->currentText(10), QString("NR2"));
    // NR2 keeps the STAT background after printing, as NR3 does, because the STAT colour wins over
    // the printed one.
    QCOMPARE(w->mfgrdPatient->item(rowOf(w, "NR2"), 1)->background().color(), QColor(192, 255, 192));
}

void TstCommunication::revokeOfOneRequestLeavesTheOther()
{
    frmCommunication* w = openList();
    QVERIFY(w);
    w->mfgrdPatient->setCurrentRowIndex(rowOf(w, "NR2"));
    // The queued Yes answers the confirmation that Revoke asks first.
    qui::MsgScript::push(qui::vbYes);
    w->cmdRevoke->click();
    QCOMPARE(qui::MsgScript::texts(), (QStringList{"Are you sure to revoke?", "Nurse Request Successfully Revoked"}));
    // Only NR2 is revoked although NR1 and NR3 belong to the same patient: revoke acts on one
    // request, unlike print.
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "RecordStatus = 'R'"), 1);
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "RequestNum = '2' AND RecordStatus = 'R'"), 1);
    // The revoked row leaves the list, so four rows become three.
    QCOMPARE(w->mfgrdPatient->rowCountData(), 3);
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "Action = 'REVOKE COMM.REQUEST FORM E1'"), 1);
    // No: nothing happens.
    qui::MsgScript::push(qui::vbNo);
    w->cmdRevoke->click();
    // After No, the revoked count is still the single row from the first revoke.
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "RecordStatus = 'R'"), 1);
}

// A request that arrives while the list is open shows once the user comes back to the window from
// another one, also when a message of the list was answered before; answering one of the list's own
// messages does not read the list again.
void TstCommunication::listIsReadAgainOnReturnNotAfterItsMessage()
{
    // JAT makes Choose on NR4 raise the other-doctor message that this test answers.
    gstrClientName = "JAT";
    frmCommunication* w = openList();
    QVERIFY(w);
    // The list must be active before NR5 is added, so that the later activation counts as coming
    // back to it.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->mfgrdPatient->rowCountData(), 4);
    // NR5 is a "01" routine, unprinted request of E2 written after the load; the list shows it
    // only after a read.
    line("5", "E2", "H2", "I", m_exam, "NR5", "CF-5", "01");
    w->mfgrdPatient->setCurrentRowIndex(rowOf(w, "NR4"));

    // Choose on another doctor's order: a real message box, answered by the person.
    auto chooseAndAnswer = [&] { return answerRealMessage(Qt::Key_Return, [&] { w->cmdChoose->click(); }); };
    QCOMPARE(chooseAndAnswer(), QString("ATTENTION: OTHER DOCTOR'S REQUEST/ORDER. Please Use Recognize Button."));
    w->activateWindow(); // as the window manager gives it back
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Getting the focus back after its own message does not read the list again: still four rows,
    // and NR4 stays current.
    QCOMPARE(w->mfgrdPatient->rowCountData(), 4);
    QCOMPARE(w->mfgrdPatient->currentText(10), QString("NR4"));

    // Another message; then the user goes to another window of the program and comes back.
    QVERIFY(!chooseAndAnswer().isEmpty());
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Losing the focus to another window does not read the list either; only the return does.
    QCOMPARE(w->mfgrdPatient->rowCountData(), 4);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // QTRY_COMPARE polls, because the read can run after the activation event has been handled.
    QTRY_COMPARE(w->mfgrdPatient->rowCountData(), 5);
    QVERIFY(rowOf(w, "NR5") >= 0);
}

void TstCommunication::actsOnlyOnTheChosenRequest_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("chosen"); // the request the user chose; Recognize is for another doctor's order
    QTest::addColumn<QString>("status"); // what the other workstation did: "R" revoked, "X" charged
    QTest::addColumn<bool>("reload"); // the window was activated again before the click
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("messages");
    // "gone" is the answer whenever the list was read again, and also for every button except
    // Revoke while the list still shows the request.
    const QString gone = "The request you chose is no longer waiting: it was taken or revoked on another workstation. "
                         "Choose a request from the list.";
    // Only Revoke on a still-listed request asks for confirmation first and then finds the row
    // changed, whether it was revoked or charged.
    const QString revokedElsewhere = "This request was already taken or revoked on another workstation. Nothing was revoked.";
    QTest::newRow("revoke, list as it was") << "" << "NR2" << "R" << false << "cmdRevoke"
                                            << QStringList{"Are you sure to revoke?", revokedElsewhere};
    QTest::newRow("revoke of a charged request, list as it was")
        << "" << "NR2" << "X" << false << "cmdRevoke" << QStringList{"Are you sure to revoke?", revokedElsewhere};
    QTest::newRow("choose, list as it was") << "" << "NR2" << "X" << false << "cmdChoose" << QStringList{gone};
    QTest::newRow("print, list as it was") << "" << "NR2" << "R" << false << "cmdPrint" << QStringList{gone};
    QTest::newRow("recognize, list as it was") << "JAT" << "NR4" << "X" << false << "cmdRecognize" << QStringList{gone};
    // After the read the chosen row no longer exists, so even Revoke answers with "gone" and asks
    // nothing.
    QTest::newRow("revoke after the reload") << "" << "NR2" << "R" << true << "cmdRevoke" << QStringList{gone};
    QTest::newRow("choose after the reload") << "" << "NR2" << "X" << true << "cmdChoose" << QStringList{gone};
    QTest::newRow("print after the reload") << "" << "NR2" << "R" << true << "cmdPrint" << QStringList{gone};
    QTest::newRow("recognize after the reload") << "JAT" << "NR4" << "R" << true << "cmdRecognize" << QStringList{gone};
}

// The user chose a request of the list; another workstation then revokes or charges it.
// Whether the list still shows it or was read again, no button acts on it or on any other
// request: nothing is revoked, opened, printed or logged, and the user is told.
void TstCommunication::actsOnlyOnTheChosenRequest()
{
    QFETCH(QString, client);
    QFETCH(QString, chosen);
    QFETCH(QString, status);
    QFETCH(bool, reload);
    QFETCH(QString, button);
    QFETCH(QStringList, messages);
    gstrClientName = client;
    // A baseline is needed because the update log is not emptied between tests.
    const int logged = count("BUILD_FILE..tbUserUpdateLog", "Action LIKE '%COMM.REQUEST FORM%'");
    frmCommunication* w = openList();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // setCurrentRowIndex reports whether the row could be made current; rowOf returning -1 would
    // fail here.
    QVERIFY(w->mfgrdPatient->setCurrentRowIndex(rowOf(w, chosen)));
    {
        // A second connection to the same database file, closed at the end of the block before any
        // click; exec returns the number of rows changed, which must be exactly the chosen one.
        qdb::Database other(m_t->path()); // the other workstation
        QCOMPARE(other.exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = ? WHERE RefNurseReq = ?", {status, chosen}), 1);
    }
    if (reload) {
        QWidget elsewhere;
        elsewhere.resize(100, 100);
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The row changed to R or X is no longer waiting, so the read leaves three of the four
        // rows.
        QTRY_COMPARE(w->mfgrdPatient->rowCountData(), 3);
        // The chosen request is gone: no other becomes current, also once the list takes the focus
        // (checked below, after the click).
        w->mfgrdPatient->setFocus(Qt::TabFocusReason);
    }
    bool printed = false;
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer*) { printed = true; });
    // Only the rows that expect the confirmation get a queued Yes; an unused answer would be left
    // over in the script.
    if (messages.first() == "Are you sure to revoke?")
        qui::MsgScript::push(qui::vbYes);
    QPushButton* b = w->findChild<QPushButton*>(button);
    QVERIFY(b);
    b->click();
    QCOMPARE(qui::MsgScript::texts(), messages);
    // A revoked row exists only when the other workstation revoked it; the user's click added
    // none.
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "RecordStatus = 'R'"), status == "R" ? 1 : 0);
    // Three rows are still waiting: the four in the table less the chosen one.
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "coalesce(RecordStatus, '') = ''"), 3);
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "PrintStatus = 'P'"), 2); // as the fixture has them
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "Action LIKE '%COMM.REQUEST FORM%'"), logged);
    QVERIFY(!printed);
    QVERIFY(!qui::ModalScript::shownModeless().contains("frmRequest"));
    // The list was read again: the request is gone from it and no other took its place.
    QVERIFY(w->isVisible());
    QCOMPARE(w->mfgrdPatient->rowCountData(), 3);
    QCOMPARE(rowOf(w, chosen), -1);
    // No row is current, so any further click still has no request to act on.
    QCOMPARE(w->mfgrdPatient->currentRowIndex(), -1);
}

// Once the user picks another request, the buttons act on it; after the user's own revoke the list
// starts on its last row again.
void TstCommunication::aRequestPickedAfterTheChosenOneWentIsRevoked()
{
    // The baseline counts only revoke entries for E1, which earlier tests may already have
    // written.
    const int logged = count("BUILD_FILE..tbUserUpdateLog", "Action = 'REVOKE COMM.REQUEST FORM E1'");
    frmCommunication* w = openList();
    QVERIFY(w);
    w->mfgrdPatient->setCurrentRowIndex(rowOf(w, "NR2"));
    // Here the change goes through the test's own connection, and Form_Activate is called directly
    // instead of switching windows.
    db().exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R' WHERE RefNurseReq = 'NR2'");
    w->Form_Activate();
    QCOMPARE(w->mfgrdPatient->currentRowIndex(), -1);
    // With no current row, Down moves to the first row, NR1.
    QTest::keyClick(w->mfgrdPatient, Qt::Key_Down); // the user picks the first row
    QCOMPARE(w->mfgrdPatient->currentText(10), QString("NR1"));
    qui::MsgScript::push(qui::vbYes);
    w->cmdRevoke->click();
    QCOMPARE(qui::MsgScript::texts(), (QStringList{"Are you sure to revoke?", "Nurse Request Successfully Revoked"}));
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "RecordStatus = 'R' AND RefNurseReq = 'NR1'"), 1);
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "Action = 'REVOKE COMM.REQUEST FORM E1'"), logged + 1);
    // Revoking NR1 takes the three listed rows down to two.
    QCOMPARE(w->mfgrdPatient->rowCountData(), 2);
    // After the user's own revoke the list makes its last row, NR4, current again.
    QCOMPARE(w->mfgrdPatient->currentText(10), QString("NR4"));
}

QTEST_MAIN(TstCommunication)
#include "tst_communication.moc"
