// The request save: the commands' checks, the saver's rows, arguments and counters, a failure that
// leaves nothing, the co-signer, the ward rows it closes, the charge slip prints, and saves from
// several processes at once.
#include "core/ActivityTrail.h"
#include "core/DoctorCode.h"
#include "core/LineLookup.h"
#include "core/Openers.h"
#include "core/frmMainMenu.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/Drug.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "requests/RequestSaver.h"
#include "requests/frmRePrinting.h"
#include "requests/frmRequestEntry.h"
#include "support/TestDb.h"
#include "support/Workers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;

namespace {

// The fixed moment that initTestCase sets as the database clock. Every save stamps it, so tests
// compare stored dates with qdt::storage(kNow) and compare Result::serverNow with it directly.
const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 5, 12));
// Name of the environment variable that marks a child process of fourProcessesNeverShareANumber.
// Its value is the shared database file's path. When it is unset or empty, the run is the ordinary
// parent run.
const char* const kWorkerDb = "QUELLORA_SAVE_WORKER_DB";

// A line as typed: Dept., Code, Type, Quantity, Amount (description and revenue cells come from the
// lookups, which these tests skip; the window counts the line as looked up).
struct Typed {
    // Each field holds a cell's text as typed. A non-empty nurseReq is attached to the grid row as
    // its nurse request number. markup becomes the row's mark-up percent for the saver.
    QString dept, code, type, quantity, amount, nurseReq, markup;
};

QList<saverules::Row> rowsOf(const QList<Typed>& lines)
{
    QList<saverules::Row> rows;
    for (int i = 0; i < lines.size(); ++i) {
        saverules::Row r;
        r.row = i + 1;
        r.dept = lines[i].dept;
        r.code = lines[i].code;
        // An empty code leaves the description empty too, so a blank typed line reaches the checks
        // as a fully blank row rather than a description without a code.
        r.description = lines[i].code.isEmpty() ? QString() : QStringLiteral("ITEM ") + lines[i].code;
        r.type = lines[i].type;
        r.quantity = lines[i].quantity;
        r.amount = lines[i].amount;
        r.nurseRequestNum = lines[i].nurseReq;
        r.markupPct = lines[i].markup;
        rows.append(r);
    }
    return rows;
}

// Makes a row for the command checks with only Dept., Code, Description and Amount set. Its row
// number stays unset until commandChecks_data's at lambda gives it one.
saverules::Row row(const QString& dept, const QString& code, const QString& description, const QString& amount)
{
    saverules::Row r;
    r.dept = dept;
    r.code = code;
    r.description = description;
    r.amount = amount;
    return r;
}

// The program's folder with the charge slip template and its logo.
// The requesting doctor the fixture's requests name: a doctor of the list.
void addFixtureDoctor(qdb::Database& db)
{
    // D77 is the requesting doctor's code in every header and every typed window here. In
    // commandChecks, the lookup lambda accepts only D77 as a listed code.
    db.exec("INSERT INTO BUILD_FILE..tbCoDoctor(DoctorID, LastName, FirstName, MiddleName) VALUES ('D77', 'REYES', 'ANA', "
            "'MARIA')");
    // A doctor no longer active: his code still names him.
    db.exec("INSERT INTO BUILD_FILE..tbCoDoctor(DoctorID, LastName, FirstName, MiddleName, Active) VALUES ('D78', 'SANTOS', "
            "'PEDRO', 'LIM', 0)");
}

// Copies the charge slip template and its logo into a Reports folder under the temporary directory
// and points the program's path there. Callers reset the path with SetAppPath(QString()) once the
// window is gone, and the QTemporaryDir must outlive the print.
void makeProgramFolder(const QTemporaryDir& program)
{
    const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
    QDir().mkpath(program.filePath("Reports"));
    QFile::copy(source + "/Reports/ChargeSlipNew.rpt", program.filePath("Reports/ChargeSlipNew.rpt"));
    QFile::copy(source + "/resources/beside/VisualQEL.JPG", program.filePath("Reports/VisualQEL.JPG"));
    modMain::SetAppPath(program.path());
}

} // namespace

// Registers the list types with the meta-type system so QTest::addColumn and QFETCH can carry them
// as data columns.
Q_DECLARE_METATYPE(QList<Typed>)
Q_DECLARE_METATYPE(QList<saverules::Row>)

class TstRequestSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void commandChecks_data();
    void commandChecks();
    void quantityFactor_data();
    void quantityFactor();
    void saveRefusesBeforeBegin_data();
    void saveRefusesBeforeBegin();
    void codeNamesAnItemOfItsDepartment_data();
    void codeNamesAnItemOfItsDepartment();
    void fullSaveWritesEveryRow_data();
    void fullSaveWritesEveryRow();
    void nurseRequestClosesTheWardRows();
    void wardRowChargedMeanwhileFailsTheSave();
    void windowSaveAndPrint_data();
    void windowSaveAndPrint();
    void failureAtLineTwoLeavesNothing_data();
    void failureAtLineTwoLeavesNothing();
    void deptGoneInvalidIsRefusedBeforeTheCoSigner();
    void twoPrintsKeepTheirOwnLines();
    void tickWhileTheCoSignerAsks_data();
    void tickWhileTheCoSignerAsks();
    void reprintGivesTheSlipSaveAndPrintGave_data();
    void reprintGivesTheSlipSaveAndPrintGave();
    void f3KeepsTheNurseRequestWithItsLine();
    void missingSlipCounterFailsPlainly();
    void failedPrintKeepsTheSaveAndClosesTheWindow();
    void busyDatabaseRefusesTheSaveWhole_data();
    void busyDatabaseRefusesTheSaveWhole();
    void fourProcessesNeverShareANumber();
    void typedQuantityKeepsItsSurcharge_data();
    void typedQuantityKeepsItsSurcharge();

private:
    // The test database. A worker child releases it in initTestCase and works on the shared file
    // as the current connection, so in a child db() must not be called; workerSaves uses
    // connection() instead.
    std::unique_ptr<TestDb> m_t;
    // Codes read from the fixture in initTestCase: the first PA exam that has a form type, that
    // form type, the first listed doctor, and the first supply held at location 21.
    QString m_exam, m_formType, m_doctor, m_supply;
    qdb::Database& db() { return m_t->db(); }
    // Counts the rows of table matching where, with p bound to its placeholders. The default "1"
    // matches every row. Table and where text are spliced into the SQL as given.
    int count(const QString& table, const QString& where = QString("1"), const QVariantList& p = {})
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), p).toInt();
    }
    // The next charge slip number. A save's reference is "C" plus this counter plus "PA", so tests
    // build the expected reference from it before saving.
    qlonglong slipCounter() { return db().scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong(); }
    // The next request number. Each saved line takes one, so a save of five lines moves it by
    // five.
    qlonglong requestCounter() { return db().scalar("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum").toLongLong(); }
    // Reads the remarks of the activity trail session that init opened. mid(6) drops the six
    // characters of the "LogIn:" text that session was opened with, leaving only the clicks and
    // exits recorded since.
    QString trail()
    {
        return db()
            .scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence})
            .toString()
            .mid(6);
    }
    // EQ, PA (stat, with a mark-up), MD, OX ("stat" in lower case), CS (a half quantity).
    QList<Typed> fiveLines() const
    {
        // The exam line's Dept. is typed "pa" in small letters, so a kept grid shows it unchanged
        // while the saved row stores "PA". The supply quantity "2.5" is stored as 2, and amounts
        // come both with thousands separators and without decimals.
        return {{"EQ", "EQ001", "ROUTINE", "2", "300.00", {}, {}},
                {"pa", m_exam, "STAT", "1", "1,850.00", {}, "10"},
                {"MD", m_doctor, "ROUTINE", "1", "500", {}, {}},
                {"OX", "OX001", "stat", "3", "180", {}, {}},
                {"CS", m_supply, "ROUTINE", "2.5", "197.15", {}, {}}};
    }
    // The hospital number and room carry surrounding blanks on purpose: fullSaveWritesEveryRow
    // expects "H1" and "2S-211" in every stored row. E1 and E5B are the admissions initTestCase
    // inserted for the in-patient and out-patient kinds.
    requestsave::Header header(bool inPatient) const
    {
        requestsave::Header h;
        h.inPatient = inPatient;
        h.hospNum = QStringLiteral(" H1 ");
        h.idNum = inPatient ? QStringLiteral("E1") : QStringLiteral("E5B");
        h.patIdNum = h.idNum;
        h.room = QStringLiteral("2S-211 ");
        h.doctorID = QStringLiteral("D77");
        h.doctorName = QStringLiteral("DR. ANA MARIA REYES");
        h.revenueID = QStringLiteral("PA");
        h.csRevenueID = QStringLiteral("CS");
        h.phRevenueID = QStringLiteral("PH");
        return h;
    }
    // Runs the save in its two steps. prepare checks and looks up the rows outside any
    // transaction; only an unrefused preparation reaches save, as employee 1002. A refusal becomes
    // a runtime_error, so the calling test fails with the refusal's own text.
    requestsave::Result saveLines(const requestsave::Header& h, const QList<Typed>& lines)
    {
        const requestsave::Prepared p = requestsave::prepare(db(), rowsOf(lines));
        if (p.refusal)
            throw std::runtime_error(p.refusal.text.toStdString());
        return requestsave::save(db(), h, p.lines, QStringLiteral("1002"));
    }
    // Opens the window of the kind ("I" or "O") for E1 or E5B; action runs while it is shown.
    void open(bool inPatient, const std::function<void(RequestEntryWindow*)>& action, bool nurse = false)
    {
        // The action is registered before the window opens because the window is modal.
        // openers::open returns only after it closes, so values captured inside the action are
        // read once open returns.
        qui::ModalScript::once(inPatient ? "frmRequest" : "frmOutRequest",
                               [&](QWidget* w) { action(static_cast<RequestEntryWindow*>(w)); });
        if (inPatient) {
            openers::Request h;
            h.PatIdNum = "E1";
            h.PatientType = "I";
            // Opens the window in nurse mode, where preloaded lines carry ward request numbers.
            // The field name is spelled as the opener's struct has it.
            h.NurseCommnunication = nurse;
            QVERIFY(openers::open("frmRequest", h));
        } else {
            openers::OutRequest h;
            h.IdNumber = "E5B";
            h.NurseCommnunication = nurse;
            QVERIFY(openers::open("frmOutRequest", h));
        }
    }
    // Fills the grid as the user would. Lines go in rows 1 to n; column 3 takes the description, 4
    // the type, 6 the quantity and 7 the amount. Column 5, the price, is left for the tests that
    // need it.
    static void type(RequestEntryWindow* w, const QList<Typed>& lines)
    {
        w->txtDoctorID->setText("D77");
        w->txtDoctor->setText("DR. ANA MARIA REYES");
        // Two rows more than the lines leave one empty row after the last line, besides row 0.
        w->grdInput->SetRows(int(lines.size()) + 2);
        for (int i = 0; i < lines.size(); ++i) {
            const int r = i + 1;
            w->grdInput->SetCellText(r, 1, lines[i].dept);
            w->grdInput->SetCellText(r, 2, lines[i].code);
            w->grdInput->SetCellText(r, 3, lines[i].code.isEmpty() ? QString() : "ITEM " + lines[i].code);
            w->grdInput->SetCellText(r, 4, lines[i].type);
            w->grdInput->SetCellText(r, 6, lines[i].quantity);
            w->grdInput->SetCellText(r, 7, lines[i].amount);
            // The nurse request number is kept as a value of the row, not in a cell. Moving or
            // deleting rows must carry it with its line, which f3KeepsTheNurseRequestWithItsLine
            // checks.
            if (!lines[i].nurseReq.isEmpty())
                w->grdInput->SetRowValue(r, RequestEntryWindow::kNurseReqKey, lines[i].nurseReq);
            w->stampLookedUp(r, lines[i].code); // as its look-ups left it: these tests are about the save
        }
    }
    // The whole request side's row counts, and both counters.
    QList<qlonglong> state()
    {
        // Comparing this whole list before and after proves a refused or failed save wrote nothing
        // and took no number. Index 6 is the slip counter, which busyDatabaseRefusesTheSaveWhole
        // reads as before[6].
        return {count("CLINICAL_AREA..tbPulmoMaster"),
                count("BILLING..tbBillTransaction"),
                count("INVENTORY..tbInvStockCard"),
                count("STATION..tbNurseLogBook"),
                count("BUILD_FILE..tbUserUpdateLog"),
                count("CLINICAL_AREA..tbPulmoIssuedSlip"),
                slipCounter(),
                requestCounter()};
    }
    void workerSaves(const QString& path, int saves);
};

void TstRequestSave::initTestCase()
{
    // Scripted message boxes are switched on first, so nothing in setup can block on a real
    // dialog.
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    const QString worker = qEnvironmentVariable(kWorkerDb);
    // In a worker child the local test database is dropped and the shared file becomes the current
    // connection. The static keeps that connection alive until the process ends, past
    // initTestCase.
    if (!worker.isEmpty()) {
        // A child process of fourProcessesNeverShareANumber: the shared file instead.
        m_t.reset();
        testsupport::BusyRetries opening; // opening checks the schema in a write transaction
        static std::unique_ptr<qdb::Database> shared = opening.run([&] { return hdb::open(worker); });
        qdb::Database::setCurrent(shared.get());
    }
    // The global components the windows use. The login as 1002 with department PA is the default
    // user whose ID the tests expect in UserID.
    gobjPatientSearch.reset(new clsPatientSearch);
    gobjDrug.reset(new clsDrug);
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
    gstrEmployeeCode = "1002";
    gstrRevenueID = "PA";
    gstrCompany = "ST. LUKE'S GENERAL HOSPITAL";
    gstrAddress = "12 O'Brien Street";
    // The current connection, which in a child is the shared file. The code lookups below run in
    // both processes so parent and children agree on m_exam, m_doctor and m_supply.
    qdb::Database& d = connection();
    m_exam = d.scalar("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' AND coalesce(Formtype, '') <> '' "
                      "ORDER BY QelExamID LIMIT 1")
                 .toString();
    m_formType = d.scalar("SELECT Formtype FROM BUILD_FILE..tbCoQelExam WHERE QelExamID = ?", {m_exam}).toString();
    m_doctor = d.scalar("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 1").toString();
    m_supply = d.scalar("SELECT ItemID FROM INVENTORY..tbInvent WHERE LocationID = '21' ORDER BY ItemID LIMIT 1").toString();
    // Every test relies on these four codes; an empty one means the fixture lacks an item the
    // saves need.
    QVERIFY(!m_exam.isEmpty() && !m_formType.isEmpty() && !m_doctor.isEmpty() && !m_supply.isEmpty());
    // A child stops here. The doctor rows, patient rows, clock and window openers below belong to
    // the parent's own database and windows; the parent gives the shared file its fixture doctors
    // itself.
    if (!worker.isEmpty())
        return;
    addFixtureDoctor(d);
    // One patient H1 with an in-patient admission E1 and an out-patient visit E5B. The header()
    // helper names exactly these two. The quote in the last name is doubled for SQL.
    d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) VALUES "
           "('H1', 'O''BRIEN', 'ANNA', 'CRUZ', 'F', '1990-03-15')");
    d.exec(
        "INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID) VALUES ('E1', 'H1', '2026-01-02 08:00:00', NULL)");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AdmissionTypeID) VALUES ('E1', NULL)");
    d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate) VALUES ('E5B', 'H1', '2026-02-01 09:00:00')");
    d.setClock([] { return kNow; });
    // Lets openers::open find the request entry windows by name.
    requests::registerOpeners();
}

void TstRequestSave::cleanupTestCase()
{
    // Windows go first, then openers and globals, and the database is released last, after
    // everything that could still query it.
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
    m_t.reset();
}

void TstRequestSave::init()
{
    // Each test starts with empty message and modal scripts, co-signing off, and the CS and PH
    // revenue IDs the headers also use.
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    qui::ModalScript::enable();
    gblnAllowValidate = false;
    gstrCSRevenueID = "CS";
    gstrPHRevenueID = "PH";
    // A fresh trail session per test means trail() sees only this test's clicks. It is skipped
    // when m_t is null, as in a worker child.
    if (m_t)
        glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
}

void TstRequestSave::cleanup()
{
    // Closes any window a test left open and turns mark-up off again, since several tests switch
    // it on.
    qui::resetWindows();
    gblnIsMarkup = false;
}

// ---- The commands' checks -------------------------------------------------------------------------

void TstRequestSave::commandChecks_data()
{
    // doctor is the name box and doctorID the code box. An empty message means the checks pass.
    // title is "" or "Message". refusedRow 0 means the refusal concerns the header or nothing.
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QString>("doctorID");
    QTest::addColumn<QList<saverules::Row>>("rows");
    QTest::addColumn<QString>("message"); // "" passes
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("refusedRow");
    // A complete exam line, and a row of blanks that the checks must treat as no line at all.
    const saverules::Row good = row("PA", "ABG", "ARTERIAL BLOOD GAS", "1,850.00");
    const saverules::Row blank = row(" ", "", " ", "");
    // Returns a copy of the row with its grid row number set, so one template can sit at several
    // positions.
    auto at = [](saverules::Row r, int n) {
        r.row = n;
        return r;
    };
    // Neither name nor code: refused on row 0 with the cursor sent to the doctor boxes.
    QTest::newRow("no doctor") << ""
                               << "" << QList<saverules::Row>{at(good, 1)} << "Incomplete Data. Enter requesting doctor."
                               << "Message" << 0;
    QTest::newRow("doctor code alone passes") << ""
                                              << "D77" << QList<saverules::Row>{at(good, 1)} << ""
                                              << "" << 0;
    // The code " 9999 " is trimmed before lookup and checked before the lines, so the line missing
    // its code below is never reported.
    QTest::newRow("a code that names no doctor, before the lines")
        << "DR. ANA MARIA REYES"
        << " 9999 " << QList<saverules::Row>{at(row("PA", "", "", "1"), 1)} << doctorcode::unknownText("9999") << "Message"
        << 0;
    // Code 0 in the header is not looked up as a doctor, so a freely typed name passes. A doctor's
    // fee line of code 0 is refused further down.
    QTest::newRow("code 0 with a name typed freely passes") << "DR. JUAN DELA CRUZ"
                                                           << "0" << QList<saverules::Row>{at(good, 1)} << ""
                                                           << "" << 0;
    // A description without Dept. or Code is refused at its own row, with an empty title unlike
    // the header refusals.
    QTest::newRow("description alone") << "DR. X"
                                       << "" << QList<saverules::Row>{at(good, 1), at(row("", "", "ITEM", "100"), 2)}
                                       << "Please check your entry for RevenueID and Code."
                                       << "" << 2;
    QTest::newRow("code without dept") << "DR. X"
                                       << "" << QList<saverules::Row>{at(row("", "ABG", "ITEM", "100"), 1)}
                                       << "RevenueID is Missing. Please check your entry."
                                       << "" << 1;
    QTest::newRow("dept without code") << "DR. X"
                                       << "" << QList<saverules::Row>{at(row("PA", "", "", "100"), 1)}
                                       << "Code is Missing. Please check your entry."
                                       << "" << 1;
    // Zero is refused here, but an empty amount passes these checks. The saver's prepare refuses
    // an empty amount later with badAmountText.
    QTest::newRow("zero amount") << "DR. X"
                                 << "" << QList<saverules::Row>{at(row("PA", "ABG", "", "0.00"), 1)}
                                 << "You cannot post zero amount. Please check your entry."
                                 << "Message" << 1;
    QTest::newRow("empty amount passes the checks") << "DR. X"
                                                    << "" << QList<saverules::Row>{at(row("PA", "ABG", "", ""), 1)} << ""
                                                    << "" << 0;
    // A blank row between lines is skipped rather than ending the request, so lines below it are
    // still saved and, in the next row, still checked.
    QTest::newRow("blank row between lines passes") << "DR. X"
                                                    << "" << QList<saverules::Row>{at(good, 1), at(blank, 2), at(good, 3)} << ""
                                                    << "" << 0;
    QTest::newRow("a line below a blank row is still checked")
        << "DR. X"
        << "" << QList<saverules::Row>{at(good, 1), at(blank, 2), at(row("PA", "", "", "1"), 3)}
        << "Code is Missing. Please check your entry."
        << "" << 3;
    // Only blank rows gives the empty-request text on row 0, and this is the one row-0 refusal
    // that does not focus the doctor boxes.
    QTest::newRow("only blank rows: nothing to save")
        << "DR. X"
        << "" << QList<saverules::Row>{at(blank, 1), at(blank, 2)} << saverules::emptyRequestText() << "Message" << 0;
    // Blanks alone are no code.
    QTest::newRow("a code of blanks is no code")
        << ""
        << "   " << QList<saverules::Row>{at(good, 1)} << "Incomplete Data. Enter requesting doctor."
        << "Message" << 0;
    // A doctor's fee line bills the doctor its code names: a code that names none is refused, naming
    // the line and the code, the cursor going to its Code cell.
    const saverules::Row fee = row("MD", " D77 ", "DOCTOR'S FEE", "500");
    // The fee code " D77 " is trimmed before the lookup, so it passes with a listed code.
    QTest::newRow("fee line of a listed code passes") << "DR. X"
                                                      << "" << QList<saverules::Row>{at(good, 1), at(fee, 2)} << ""
                                                      << "" << 0;
    QTest::newRow("fee line of code 9999") << "DR. X"
                                           << "D77"
                                           << QList<saverules::Row>{at(good, 1), at(row("MD", "9999", "DOCTOR'S FEE", "500"), 2)}
                                           << "Line 2: the doctor's fee code \"9999\" names no doctor in the list of doctors. Enter a doctor's code from the list." << "Message" << 2;
    // Dept. "md " with small letters and a trailing blank still marks a fee line, and the refusal
    // quotes the code trimmed to "ABC".
    QTest::newRow("fee line of code ABC, Dept. in small letters")
        << "DR. X"
        << "" << QList<saverules::Row>{at(row("md ", " ABC", "DOCTOR'S FEE", "500"), 1)} << doctorcode::unknownFeeText(1, "ABC")
        << "Message" << 1;
    QTest::newRow("fee line of code 0: 0 names no doctor")
        << "DR. X"
        << "" << QList<saverules::Row>{at(row("MD", "0", "DOCTOR'S FEE", "500"), 1)} << doctorcode::unknownFeeText(1, "0")
        << "Message" << 1;
    // A blank fee code is reported as missing code, with empty title and column 0, before any
    // doctor lookup.
    QTest::newRow("fee line without a code: the code is missing")
        << "DR. X"
        << "" << QList<saverules::Row>{at(row("MD", " ", "DOCTOR'S FEE", "500"), 1)}
        << "Code is Missing. Please check your entry."
        << "" << 1;
    // Only fee lines have their code checked against the doctor list; an exam code that matches no
    // doctor passes.
    QTest::newRow("another line's code is no doctor's")
        << "DR. X"
        << "" << QList<saverules::Row>{at(row("PA", "9999", "ITEM", "5"), 1)} << ""
        << "" << 0;
}

void TstRequestSave::commandChecks()
{
    QFETCH(QString, doctor);
    QFETCH(QString, doctorID);
    QFETCH(QList<saverules::Row>, rows);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(int, refusedRow);
    // The doctor list of the table: D77 alone.
    const saverules::Refusal r = saverules::checkCommand(
        doctor, doctorID, [](const QString& c) { return c == "D77"; }, rows);
    QCOMPARE(r.text, message);
    QCOMPARE(r.title, title);
    QCOMPARE(r.row, refusedRow);
    // The cursor goes to the doctor boxes only for a header refusal: row 0, some text, and not the
    // empty-request text.
    QCOMPARE(r.focusDoctor, r.row == 0 && r.text != saverules::emptyRequestText() && !r.text.isEmpty());
    // A fee refusal is recognised by its text. rows is indexed refusedRow - 1 because rows are
    // numbered from 1.
    const bool feeRefused = refusedRow > 0 && message == doctorcode::unknownFeeText(refusedRow, rows[refusedRow - 1].code);
    // Column 2 is the Code column; every other refusal leaves the column at 0.
    QCOMPARE(r.col, feeRefused ? 2 : 0); // the fee line's Code cell
}

void TstRequestSave::quantityFactor_data()
{
    // -1 marks a refusal. The cases show halves rounding to even (2.5 to 2, 3.5 to 4), zero and
    // negatives counting as one, and 0.4 refused because it rounds to zero. 9999 is accepted, and
    // 9999.6 is refused because it rounds to 10000.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<qlonglong>("factor"); // -1: refused
    QTest::newRow("whole") << "3" << 3LL;
    QTest::newRow("half to even down") << "2.5" << 2LL;
    QTest::newRow("half to even up") << "3.5" << 4LL;
    QTest::newRow("zero counts one") << "0" << 1LL;
    QTest::newRow("negative counts one") << "-4" << 1LL;
    QTest::newRow("rounds to zero") << "0.4" << -1LL;
    QTest::newRow("largest") << "9999" << 9999LL;
    QTest::newRow("too large") << "9999.6" << -1LL;
    QTest::newRow("text") << "two" << -1LL;
    QTest::newRow("empty") << "" << -1LL;
}

void TstRequestSave::quantityFactor()
{
    QFETCH(QString, cell);
    QFETCH(qlonglong, factor);
    const std::optional<qint64> f = saverules::quantityFactor(cell);
    // An empty optional, meaning a refused cell, is mapped to -1 so it can be compared with the
    // data column.
    QCOMPARE(f ? qlonglong(*f) : -1LL, factor);
}

// ---- The saver --------------------------------------------------------------------------------------

void TstRequestSave::saveRefusesBeforeBegin_data()
{
    // Each row is refused by prepare: an unknown or inactive Dept. by its line number, a quantity
    // that is no number or above 9999, an empty amount or one of ten million, all-blank rows, and
    // fee lines whose code names no doctor.
    QTest::addColumn<QList<Typed>>("lines");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown dept") << QList<Typed>{{"PA", "X1", "", "1", "100", {}, {}}, {"ZZ", "X2", "", "1", "100", {}, {}}}
                                  << saverules::unknownRevenueText(2, "ZZ");
    QTest::newRow("inactive dept") << QList<Typed>{{"LB", "X1", "", "1", "100", {}, {}}}
                                   << saverules::unknownRevenueText(1, "LB");
    QTest::newRow("quantity no number") << QList<Typed>{{"PA", "X1", "", "abc", "100", {}, {}}} << saverules::badQuantityText(1);
    QTest::newRow("quantity too large") << QList<Typed>{{"PA", "X1", "", "10000", "100", {}, {}}}
                                        << saverules::badQuantityText(1);
    QTest::newRow("amount empty") << QList<Typed>{{"PA", "X1", "", "1", "", {}, {}}} << saverules::badAmountText(1);
    QTest::newRow("amount too large") << QList<Typed>{{"PA", "X1", "", "1", "10,000,000.00", {}, {}}}
                                      << saverules::badAmountText(1);
    QTest::newRow("blank rows only") << QList<Typed>{{"", "", "", "", "", {}, {}}} << saverules::emptyRequestText();
    QTest::newRow("doctor's fee of code 9999")
        << QList<Typed>{{"PA", "X1", "", "1", "100", {}, {}}, {"MD", "9999", "", "1", "500", {}, {}}}
        << "Line 2: the doctor's fee code \"9999\" names no doctor in the list of doctors. Enter a doctor's code from the list.";
    QTest::newRow("doctor's fee of code 0") << QList<Typed>{{"MD", "0", "", "1", "500", {}, {}}}
                                            << doctorcode::unknownFeeText(1, "0");
}

void TstRequestSave::saveRefusesBeforeBegin()
{
    QFETCH(QList<Typed>, lines);
    QFETCH(QString, message);
    const QList<qlonglong> before = state();
    // prepare reads the revenue and item tables but starts no transaction.
    const requestsave::Prepared p = requestsave::prepare(db(), rowsOf(lines));
    QCOMPARE(p.refusal.text, message);
    // Only fee-line refusals, whose text begins "Line" and names the doctor's fee, point the
    // cursor at the Code column.
    QCOMPARE(p.refusal.col, message.startsWith("Line") && message.contains("doctor's fee") ? 2 : 0);
    QVERIFY(p.lines.isEmpty());
    QVERIFY(!db().inTransaction());
    // The unchanged row counts and counters show a refusal before begin wrote nothing and took no
    // number.
    QCOMPARE(state(), before);
}

void TstRequestSave::codeNamesAnItemOfItsDepartment_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("gridLocation"); // column 12 as the grid holds it
    QTest::addColumn<bool>("known");
    QTest::newRow("no such exam") << "PA"
                                  << "ZZZ"
                                  << "" << false;
    QTest::newRow("equipment's code on an exam line") << "PA"
                                                      << "EQ002"
                                                      << "" << false;
    QTest::newRow("no such supply") << "CS"
                                    << "ZZZ"
                                    << "21" << false;
    QTest::newRow("equipment's code on a supply line") << "CS"
                                                       << "EQ002"
                                                       << "21" << false;
    QTest::newRow("a medicine not held with the supplies") << "CS"
                                                           << "10101"
                                                           << "21" << false;
    QTest::newRow("an inactive medicine") << "PH"
                                          << "10112"
                                          << "20" << false;
    QTest::newRow("oxygen's code on an equipment line") << "EQ"
                                                        << "OX004"
                                                        << "" << false;
    QTest::newRow("no such oxygen") << "OX"
                                    << "ZZZ"
                                    << "" << false;
    // The revenue's location, not the grid's: the supply is held where its revenue keeps it.
    QTest::newRow("a supply, the grid holding another location") << "CS"
                                                                 << "20212"
                                                                 << "20" << true;
    // A revenue without a location looks nothing up: its code stands as typed.
    QTest::newRow("a revenue without a location") << "HS"
                                                  << "ANY CODE"
                                                  << "" << true;
}

// A line whose code names no item of its department (line 2 here) is refused before anything is
// written: by the checks before the co-signer, naming it, the cursor to its Code; and by the saver
// itself, in the same words, when its caller skipped them.
void TstRequestSave::codeNamesAnItemOfItsDepartment()
{
    QFETCH(QString, dept);
    QFETCH(QString, code);
    QFETCH(QString, gridLocation);
    QFETCH(bool, known);
    QList<saverules::Row> rows =
        rowsOf({{"PA", m_exam, "ROUTINE", "1", "1850", {}, {}}, {dept, code, "ROUTINE", "1", "100", {}, {}}});
    rows[1].locationID = gridLocation;
    // The one text both the checks and the saver must use for this refusal.
    const QString words = linelookup::unknownText(2, dept, code);
    const QList<qlonglong> before = state();
    // prepare refuses at row 2, column 2 and returns no lines; a known code returns both lines.
    // Either way nothing is written.
    const requestsave::Prepared p = requestsave::prepare(db(), rows);
    QCOMPARE(p.refusal.text, known ? QString() : words);
    QCOMPARE(p.refusal.row, known ? 0 : 2);
    QCOMPARE(p.refusal.col, known ? 0 : 2);
    QCOMPARE(p.lines.size(), known ? 2 : 0);
    QCOMPARE(state(), before);

    // The saver, handed the lines as the revenue refresh gives them.
    QList<requestsave::Line> lines;
    // These lines skip prepare. Their location is taken from the revenue table rather than the
    // grid, and the amount is parsed from text, so the saver's own item check is exercised.
    for (const saverules::Row& r : rows) {
        requestsave::Line l;
        l.cells = r;
        l.cells.locationID =
            db().scalar("SELECT coalesce(LocationID, '') FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?", {r.dept})
                .toString();
        // Both amounts here, "1850" and "100", parse, so the dereference has a value.
        l.amount = *qdb::Money::parse(r.amount);
        lines << l;
    }
    // told keeps the DbError reason, and stays empty when the save completes.
    QString told;
    try {
        requestsave::save(db(), header(false), lines, QStringLiteral("1002"));
    } catch (const qdb::DbError& e) {
        told = e.reason();
    }
    // (A code of a revenue without a location stands; the stock-card posting still wants an item of
    // the inventory, and says so inside the transaction.)
    QCOMPARE(told == words, !known);
    // A throw from inside save must not leave the transaction open for the next test.
    QVERIFY(!db().inTransaction());
    if (!known)
        QCOMPARE(state(), before);
}

void TstRequestSave::fullSaveWritesEveryRow_data()
{
    // chargeFlags follow fiveLines' order EQ, PA, MD, OX, CS. The in-patient oxygen line stores an
    // empty flag, the out-patient one "1". action is the change-log text, with %1 standing for the
    // reference.
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<QStringList>("chargeFlags"); // EQ, PA, MD, OX, CS
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("doctorID");
    QTest::newRow("in-patient") << true << QStringList{"1", "0", "1", "", "1"} << "IPD SAVE REQUEST E1"
                                << "D77";
    // The third row gives the header code with blanks around it, and expects "D77" stored on
    // request and bill rows alike.
    QTest::newRow("out-patient") << false << QStringList{"1", "0", "1", "1", "1"} << "SAVE OPD CHARGES %1"
                                 << "D77";
    // Blanks around the code are no part of it: the request rows and the bill store the same code.
    QTest::newRow("out-patient, code with blanks around")
        << false << QStringList{"1", "0", "1", "1", "1"} << "SAVE OPD CHARGES %1"
        << " D77 ";
}

void TstRequestSave::fullSaveWritesEveryRow()
{
    QFETCH(bool, inPatient);
    QFETCH(QStringList, chargeFlags);
    QFETCH(QString, action);
    QFETCH(QString, doctorID);
    // Both counters are read before the save because the reference and the first request number
    // are the values they hold now.
    const qlonglong slip = slipCounter();
    const qlonglong request = requestCounter();
    const QString kind = inPatient ? "I" : "O";
    const QString idNum = inPatient ? "E1" : "E5B";
    requestsave::Header h = header(inPatient);
    h.doctorID = doctorID;
    const requestsave::Result res = saveLines(h, fiveLines());
    const QString ref = QStringLiteral("C%1PA").arg(slip);
    QCOMPARE(res.reference, ref);
    QCOMPARE(res.formType, m_formType);
    QCOMPARE(res.serverNow, kNow);
    // One slip number per save, one request number per line: five lines move the request counter
    // by five.
    QCOMPARE(slipCounter(), slip + 1);
    QCOMPARE(requestCounter(), request + 5);
    QCOMPARE(count("CLINICAL_AREA..tbPulmoIssuedSlip", "ChargeSlip = ? AND RefNum = ?", {slip, ref}), 1);
    QVERIFY(!db().inTransaction());

    // Request rows: one per line, numbered in order, each its own linked request.
    const QString stamp = qdt::storage(kNow);
    // RequestNum is cast to integer so that, for example, "10" sorts after "9".
    const qdb::RecordSet m = db().query(
        "SELECT RequestNum, ItemID, RevenueID, ChargeFlag, Formtype, StatFlag, Quantity, Amount, NurseRequestNum, DoctorID, "
        "DoctorName, PatientType, UserID, SlipDescription, transdate, HospNum, IDNum, RequestStatus "
        "FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? ORDER BY CAST(RequestNum AS INTEGER)",
        {ref});
    QCOMPARE(m.rowCount(), 5);
    const QStringList items{"EQ001", m_exam, m_doctor, "OX001", m_supply};
    const QStringList revenues{"EQ", "PA", "MD", "OX", "CS"};
    const QStringList names{"PULMONARY EQUIPMENT", "PULMONARY EXAMS", "DOCTOR'S FEE", "OXYGEN", "PULMO SUPPLIES"};
    // The supply's typed 2.5 is stored as 2, rounded half to even as quantityFactor rounds it. The
    // amount "1,850.00" is stored as 1850.
    const QList<double> quantities{2, 1, 1, 3, 2};
    const QList<double> amounts{300, 1850, 500, 180, 197.15};
    for (int r = 0; r < 5; ++r) {
        // Lines take consecutive numbers from the counter's value in line order, and
        // Result::requestNumbers lists the same numbers.
        QCOMPARE(m.text(r, "RequestNum"), QString::number(request + r));
        QCOMPARE(res.requestNumbers.value(r), QString::number(request + r));
        QCOMPARE(m.text(r, "ItemID"), items[r]);
        QCOMPARE(m.text(r, "RevenueID"), revenues[r]);
        QCOMPARE(m.text(r, "ChargeFlag"), chargeFlags[r]);
        QCOMPARE(m.text(r, "Formtype"), r == 1 ? m_formType : QString()); // only the exam line
        QCOMPARE(m.text(r, "StatFlag"), r == 1 ? QString("Y") : QString("N")); // "stat" is not STAT
        QCOMPARE(m.value(r, "Quantity").toDouble(), quantities[r]);
        QCOMPARE(m.value(r, "Amount").toDouble(), amounts[r]);
        // With no ward request number, each line's NurseRequestNum repeats its own request number.
        QCOMPARE(m.text(r, "NurseRequestNum"), m.text(r, "RequestNum"));
        // D77 on every row, including the row whose header code was " D77 ".
        QCOMPARE(m.text(r, "DoctorID"), QString("D77"));
        QCOMPARE(m.text(r, "DoctorName"), QString("DR. ANA MARIA REYES"));
        QCOMPARE(m.text(r, "PatientType"), kind);
        QCOMPARE(m.text(r, "UserID"), QString("1002"));
        QCOMPARE(m.text(r, "SlipDescription"), names[r]);
        QCOMPARE(m.text(r, "transdate"), stamp);
        QCOMPARE(m.text(r, "HospNum"), QString("H1"));
        QCOMPARE(m.text(r, "IDNum"), idNum);
        QCOMPARE(m.text(r, "RequestStatus"), QString("X"));
    }

    // Bills: the exam (with its mark-up and the requesting doctor) and the doctor's fee.
    const qdb::RecordSet b =
        db().query("SELECT ItemID, RevenueID, ChargeKind, Amount, Quantity, MarkupPct, DoctorID, DoctorName, "
                   "TransDate, PatientType, IdNum, HospNum, RoomID, UserID FROM BILLING..tbBillTransaction "
                   "WHERE RefNum = ? ORDER BY TransID",
                   {ref});
    QCOMPARE(b.rowCount(), 2);
    QCOMPARE(b.text(0, "ItemID"), m_exam);
    QCOMPARE(b.text(0, "RevenueID"), QString("PA"));
    // The exam bills as kind "D" with the 10 % mark-up typed on its line. The fee bills as kind
    // "P" with a null mark-up.
    QCOMPARE(b.text(0, "ChargeKind"), QString("D"));
    QCOMPARE(b.value(0, "Amount").toDouble(), 1850.0);
    QCOMPARE(b.value(0, "MarkupPct").toDouble(), 10.0);
    QCOMPARE(b.text(0, "DoctorID"), QString("D77"));
    QCOMPARE(b.text(0, "DoctorName"), QString("DR. ANA MARIA REYES"));
    QCOMPARE(b.text(1, "ItemID"), m_doctor);
    QCOMPARE(b.text(1, "RevenueID"), QString("MD"));
    QCOMPARE(b.text(1, "ChargeKind"), QString("P"));
    QVERIFY(b.value(1, "MarkupPct").isNull());
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(b.text(r, "TransDate"), stamp);
        QCOMPARE(b.text(r, "PatientType"), kind);
        QCOMPARE(b.text(r, "IdNum"), idNum);
        QCOMPARE(b.text(r, "HospNum"), QString("H1"));
        // The header's "2S-211 " is stored trimmed.
        QCOMPARE(b.text(r, "RoomID"), QString("2S-211"));
        QCOMPARE(b.text(r, "UserID"), QString("1002"));
    }

    // Stock-card movements: equipment, oxygen, supply, with the billed quantity.
    const qdb::RecordSet s = db().query(
        "SELECT ItemID, Quantity, Amount, TransDate FROM INVENTORY..tbInvStockCard WHERE RefNum = ? ORDER BY StockCardID", {ref});
    QCOMPARE(s.rowCount(), 3);
    QCOMPARE((QStringList{s.text(0, 0), s.text(1, 0), s.text(2, 0)}), (QStringList{"EQ001", "OX001", m_supply}));
    QCOMPARE((QList<double>{s.value(0, 1).toDouble(), s.value(1, 1).toDouble(), s.value(2, 1).toDouble()}),
             (QList<double>{2, 3, 2}));
    QCOMPARE(s.text(2, "TransDate"), stamp);

    // The exam's own log book row, under its request number; the change log entry.
    const qdb::RecordSet l =
        db().query("SELECT ItemID, Description, RequestNum, RecordStatus, processby, RequestDate FROM STATION..tbNurseLogBook "
                   "WHERE referencenum = ?",
                   {ref});
    QCOMPARE(l.rowCount(), 1);
    QCOMPARE(l.text(0, "ItemID"), m_exam);
    QCOMPARE(l.text(0, "Description"), QString("PULMONARY EXAMS"));
    QCOMPARE(l.text(0, "RequestNum"), QString::number(request + 1));
    QCOMPARE(l.text(0, "RecordStatus"), QString("X"));
    QCOMPARE(l.text(0, "RequestDate"), stamp);
    // Exactly one change-log entry per save. The in-patient text is fixed; the out-patient text
    // carries the reference.
    QCOMPARE(count("BUILD_FILE..tbUserUpdateLog", "EmployeeID = '1002' AND Module = 'PA' AND Action = ? AND LogDate = ?",
                   {action.contains("%1") ? action.arg(ref) : action, stamp}),
             1);
}

void TstRequestSave::nurseRequestClosesTheWardRows()
{
    auto& d = db();
    // The ward asked for the exam and the supply; the log book rows wait too.
    for (const auto& [num, rev, item] : {std::tuple{"N1", "PA", m_exam}, std::tuple{"N2", "CS", m_supply}}) {
        d.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, RevenueID, ItemID, RequestDate) "
               "VALUES(?, 'E1', ?, ?, '2026-03-05 08:00:00')",
               {num, rev, item});
        d.exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, RevenueID, ItemID, RequestDate) "
               "VALUES(?, 'E1', ?, ?, '2026-03-05 08:00:00')",
               {num, rev, item});
    }
    requestsave::Header h = header(true);
    h.nurseMode = true;
    const int logRows = count("STATION..tbNurseLogBook");
    // The third line was added by the user and carries no ward request number.
    const requestsave::Result res =
        saveLines(h, {{"PA", m_exam, "ROUTINE", "1", "1850", "N1", {}},
                      {"CS", m_supply, "ROUTINE", "1", "98.50", "N2", {}},
                      {"EQ", "EQ001", "ROUTINE", "1", "150", {}, {}}}); // added by the user: no ward row
    // In nurse mode the exam writes no log book row of its own; the ward's existing rows are
    // closed instead.
    QCOMPARE(count("STATION..tbNurseLogBook"), logRows); // no row of its own in this mode
    // Each ward request is closed with "X" and the save's reference in both tables. The log book
    // row also records who processed it and when.
    for (const char* num : {"N1", "N2"}) {
        QCOMPARE(count("STATION..tbNurseCommunicationFile", "RequestNum = ? AND RecordStatus = 'X' AND referencenum = ?",
                       {num, res.reference}),
                 1);
        QCOMPARE(count("STATION..tbNurseLogBook",
                       "RequestNum = ? AND RecordStatus = 'X' AND referencenum = ? AND processby = '1002' AND processdate = ?",
                       {num, res.reference, qdt::storage(kNow)}),
                 1);
    }
    // The request rows in order hold N1, N2 and then an empty text for the user's line, which
    // group_concat joins as the trailing comma. In nurse mode an unlinked line does not take its
    // own request number as in fullSaveWritesEveryRow.
    QCOMPARE(
        db().scalar("SELECT group_concat(NurseRequestNum, ',') FROM (SELECT NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster "
                    "WHERE RefNum = ? ORDER BY CAST(RequestNum AS INTEGER))",
                    {res.reference})
            .toString(),
        QString("N1,N2,"));
}

// Another workstation charged the nurse's line first: this save fails whole instead of charging it twice.
void TstRequestSave::wardRowChargedMeanwhileFailsTheSave()
{
    // N9 is already closed under another reference, as if charged at another workstation.
    db().exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, RevenueID, ItemID, RequestDate, RecordStatus, "
              "referencenum) VALUES('N9', 'E1', 'PA', ?, '2026-03-05 08:00:00', 'X', 'C1PA')",
              {m_exam});
    requestsave::Header h = header(true);
    h.nurseMode = true;
    const QList<qlonglong> before = state();
    // The save throws a DbError, and the unchanged state shows that everything it had written,
    // counters too, was rolled back.
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, saveLines(h, {{"PA", m_exam, "ROUTINE", "1", "1850", "N9", {}}}));
    QCOMPARE(state(), before);
    QVERIFY(!db().inTransaction());
}

// ---- The windows ----------------------------------------------------------------------------------

void TstRequestSave::windowSaveAndPrint_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<bool>("print");
    // cosigner 0 leaves validation off, 1 has employee 1003 sign, 2 cancels the dialog. trailText
    // must appear in the trail. An empty refusal means the save completes.
    QTest::addColumn<int>("cosigner"); // 0 off, 1 accepted, 2 refused
    QTest::addColumn<QString>("trailText");
    QTest::addColumn<QString>("doctorID"); // typed in the code box without Enter
    QTest::addColumn<bool>("otherName"); // the name box shows the list's first doctor (false: empty)
    QTest::addColumn<QString>("feeCode"); // the doctor's fee line's code ("": the list's first doctor)
    QTest::addColumn<QString>("refusal"); // "": saved
    // Twelve rows: both kinds, Save or Save and Print, and the three co-signer outcomes, all with
    // valid codes.
    for (bool in : {true, false})
        for (bool print : {false, true})
            for (int cosigner : {0, 1, 2}) {
                const QString name = QStringLiteral("%1, %2, %3")
                                         .arg(in ? "in-patient" : "out-patient", print ? "Print" : "Save",
                                              cosigner == 0   ? "no co-signer"
                                              : cosigner == 1 ? "co-signed"
                                                              : "co-signer refused");
                QTest::newRow(qPrintable(name))
                    << in << print << cosigner << (print ? QString("Click Save and Print; ") : QString("Click Save; ")) << "D77"
                    << true << QString() << QString();
            }
    // A code that names no doctor is told before anything else; the window keeps its lines.
    QTest::newRow("in-patient, Save, code 9999")
        << true << false << 1 << QString() << "9999" << true << QString() << doctorcode::unknownText("9999");
    QTest::newRow("out-patient, Print, code 9999")
        << false << true << 0 << QString() << "9999" << true << QString() << doctorcode::unknownText("9999");
    // Blanks around a code are no part of it; blanks alone are no code.
    QTest::newRow("out-patient, Save, code with blanks around") << false << false << 0 << "Click Save; "
                                                                << " D77 " << true << QString() << QString();
    // A code of blanks with an empty name box counts as no doctor at all.
    QTest::newRow("in-patient, Print, a code of blanks and no name")
        << true << true << 0 << QString() << "   " << false << QString() << "Incomplete Data. Enter requesting doctor.";
    // A doctor's fee line (line 3) whose code names no doctor: told naming it, the cursor in its Code cell.
    QTest::newRow("in-patient, Save, fee code 9999")
        << true << false << 1 << QString() << "D77" << true << "9999" << "Line 3: the doctor's fee code \"9999\" names no doctor in the list of doctors. Enter a doctor's code from the list.";
    QTest::newRow("out-patient, Print, fee code ABC")
        << false << true << 0 << QString() << "D77" << true << "ABC" << "Line 3: the doctor's fee code \"ABC\" names no doctor in the list of doctors. Enter a doctor's code from the list.";
    // D78 is inactive but still in the list, so as a fee code it is accepted and billed.
    QTest::newRow("in-patient, Print, fee code of a doctor no longer active") << true << true << 0 << "Click Save and Print; "
                                                                              << "D77" << true << "D78" << QString();
}

// A completed save tells its reference, disables both commands and closes the window last; with
// Print the slip shows first. A refused co-signer writes nothing, keeps every line as typed and the
// window open, and still writes the trail.
void TstRequestSave::windowSaveAndPrint()
{
    QFETCH(bool, inPatient);
    QFETCH(bool, print);
    QFETCH(int, cosigner);
    QFETCH(QString, trailText);
    QFETCH(QString, doctorID);
    QFETCH(bool, otherName);
    QFETCH(QString, feeCode);
    QFETCH(QString, refusal);
    // Refusals not starting with "Line " concern the header's doctor; the others concern a line's
    // code.
    const bool refused = !refusal.isEmpty();
    const bool doctorRefused = refused && !refusal.startsWith("Line ");
    QList<Typed> lines = fiveLines();
    if (!feeCode.isEmpty())
        lines[2].code = feeCode;
    // The first listed doctor's name is put in the name box, to show that the stored name comes
    // from the code and not from the box.
    const qdb::RecordSet first =
        db().query("SELECT FirstName, LastName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?", {m_doctor});
    const QString firstDoctorsName = "DR. " + first.text(0, 0) + " " + first.text(0, 1);
    gblnAllowValidate = cosigner != 0;
    if (cosigner)
        qui::ModalScript::once<frmTransaction_UserValidation>([cosigner](frmTransaction_UserValidation* v) {
            if (cosigner == 2) {
                v->reject();
                return;
            }
            v->txtUserID->setText("1003");
            v->txtAccessCode->setText("therapy1003");
            v->txtAccessCode_Enter();
        });
    QString viewerParams;
    if (print)
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) { viewerParams = v->windowTitle(); });
    QTemporaryDir program;
    makeProgramFolder(program);
    const qlonglong slip = slipCounter();
    const QList<qlonglong> before = state();
    const QString ref = QStringLiteral("C%1PA").arg(slip);
    bool openAfter = false, focusOnCode = false, focusOnGrid = false;
    QString cursorAfter;
    QStringList cellsAfter;
    open(inPatient, [&](RequestEntryWindow* w) {
        type(w, lines);
        // Another doctor's name in the name box, then a code typed without Enter.
        w->txtDoctor->setText(otherName ? firstDoctorsName : QString());
        w->txtDoctorID->setText(doctorID);
        // A completed save closes the window and may delete it, so every later read goes through
        // the guarded pointer.
        QPointer<RequestEntryWindow> alive(w);
        QTest::mouseClick(print ? w->cmdSavePrint : w->cmdSave, Qt::LeftButton);
        openAfter = alive && alive->isVisible();
        focusOnCode = alive && alive->focusWidget() == alive->txtDoctorID;
        focusOnGrid = alive && alive->focusWidget() && alive->grdInput->isAncestorOf(alive->focusWidget());
        // The focus may sit on an editor inside the grid or on the grid itself; either counts as
        // the grid.
        focusOnGrid = focusOnGrid || (alive && alive->focusWidget() == alive->grdInput);
        if (alive)
            cursorAfter = QStringLiteral("%1,%2").arg(alive->grdInput->Row()).arg(alive->grdInput->Col());
        if (alive)
            for (int r = 1; r <= 5; ++r)
                cellsAfter << alive->grdInput->CellText(r, 1) + "|" + alive->grdInput->CellText(r, 3);
    });
    modMain::SetAppPath(QString());
    // Nothing is saved when the co-signer is refused or when any check refuses.
    const bool saved = cosigner != 2 && !refused;
    QCOMPARE(openAfter, !saved);
    if (refused) {
        QCOMPARE(focusOnCode, doctorRefused);
        if (!doctorRefused) {
            QVERIFY(focusOnGrid);
            // Row 3 is the fee line and column 2 its Code cell.
            QCOMPARE(cursorAfter, QString("3,2")); // the fee line's Code cell
        }
        // Every refusal comes before the co-signer dialog, so the dialog never showed.
        QVERIFY(!qui::ModalScript::shownClasses().contains("frmTransaction_UserValidation"));
    }
    if (!saved) {
        QCOMPARE(state(), before);
        QCOMPARE(qui::MsgScript::texts(), refused ? QStringList{refusal} : QStringList{});
        // The grid still holds the lines as typed: the Dept. "pa" and the "ITEM" descriptions, not
        // the refreshed names.
        QCOMPARE(cellsAfter.first(), QString("EQ|ITEM EQ001")); // as typed, not refreshed
        QCOMPARE(cellsAfter.value(1), QString("pa|ITEM ") + m_exam);
    } else {
        QCOMPARE(qui::MsgScript::texts().value(0), saverules::successText(inPatient, ref));
        // Rows are stored under the co-signer's ID when one signed, and under the logged-in user's
        // otherwise.
        QCOMPARE(count("CLINICAL_AREA..tbPulmoMaster", "RefNum = ? AND UserID = ?", {ref, cosigner == 1 ? "1003" : "1002"}), 5);
        // The code as the list has it, with its own doctor's name, not the one the name box showed.
        QCOMPARE(count("CLINICAL_AREA..tbPulmoMaster", "RefNum = ? AND DoctorID = 'D77' AND DoctorName = 'DR. ANA REYES'", {ref}),
                 5);
        QCOMPARE(count("BILLING..tbBillTransaction", "RefNum = ? AND RevenueID = 'PA' AND DoctorID = 'D77'", {ref}), 1);
        QCOMPARE(count("BILLING..tbBillTransaction", "RefNum = ? AND RevenueID = 'MD' AND ItemID = ?",
                       {ref, feeCode.isEmpty() ? m_doctor : feeCode}),
                 1);
        // Slip rows, one per line, exist only when Print was used.
        QCOMPARE(count("CLINICAL_AREA..tbPulmoChargeSlip", "SlipRef = ?", {ref}), print ? 5 : 0);
        QCOMPARE(viewerParams, print ? QString("Charge Slip Printing") : QString());
        if (print) {
            // The slip's lines: the refreshed description, plain quantity and amount, the printing user.
            const qdb::RecordSet b =
                db().query("SELECT Description, Quantity, Amount, UserID FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ? "
                           "ORDER BY LineID",
                           {ref});
            // Index 1 is the exam with its refreshed description, and index 4 the supply, whose
            // typed 2.5 comes back as the billed 2.
            QCOMPARE(b.text(1, "Description"), QString("PULMONARY EXAMS"));
            QCOMPARE(b.value(1, "Amount").toDouble(), 1850.0);
            QCOMPARE(b.value(4, "Quantity").toDouble(), 2.0); // the billed quantity written back
            QCOMPARE(b.text(0, "UserID"), QString(cosigner == 1 ? "1003" : "1002"));
        }
    }
    // For refusals trailText is empty, which any trail contains.
    QVERIFY(trail().contains(trailText));
    if (saved) // a completed save leaves nothing unsaved: the close writes no exit text
        QVERIFY(!trail().contains("Exit "));
}

void TstRequestSave::failureAtLineTwoLeavesNothing_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<bool>("print");
    QTest::newRow("in-patient, Save") << true << false;
    QTest::newRow("out-patient, Print") << false << true;
}

// The request row of the second line fails: nothing of the request stays, the counters stand, the
// window stays open with its lines as typed and says the save failed.
void TstRequestSave::failureAtLineTwoLeavesNothing()
{
    QFETCH(bool, inPatient);
    QFETCH(bool, print);
    // The real procedure is kept so the wrapper can pass the first call through and be swapped
    // back out afterwards.
    const qdb::Procedure real = *qdb::ProcedureRegistry::find("CLINICAL_AREA..sp_pulmoaddrequest");
    int calls = 0;
    qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoaddrequest", [&](qdb::Database& d, const QStringList& a) {
        if (++calls == 2)
            throw qdb::DbError("CLINICAL_AREA..sp_pulmoaddrequest", "disk I/O error");
        return real(d, a);
    });
    const QList<qlonglong> before = state();
    bool openAfter = false;
    QString cell;
    open(inPatient, [&](RequestEntryWindow* w) {
        type(w, fiveLines());
        QTest::mouseClick(print ? w->cmdSavePrint : w->cmdSave, Qt::LeftButton);
        // The window must still be shown with Save enabled, so the user can try again.
        openAfter = w->isVisible() && w->cmdSave->isEnabled();
        cell = w->grdInput->CellText(2, 1) + "|" + w->grdInput->CellText(2, 3);
        // The saving and saved flags both cleared show the window treats the request as unsaved.
        QVERIFY(!w->mblnSaving);
        QVERIFY(!w->mblnSaved);
    });
    qdb::ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoaddrequest", real);
    QCOMPARE(calls, 2);
    QVERIFY(openAfter);
    QCOMPARE(cell, QString("pa|ITEM ") + m_exam);
    QCOMPARE(state(), before);
    QCOMPARE(qui::MsgScript::texts().size(), 1);
    QVERIFY(qui::MsgScript::texts()[0].startsWith("Save failed: "));
    QVERIFY(qui::MsgScript::texts()[0].contains("disk I/O error"));
    QVERIFY(!db().inTransaction());
}

// A Dept. made inactive after it was typed is refused, naming its line, before the co-signer is asked.
void TstRequestSave::deptGoneInvalidIsRefusedBeforeTheCoSigner()
{
    // Co-signing is on only so the test can show the dialog never came.
    gblnAllowValidate = true;
    const QList<qlonglong> before = state();
    bool openAfter = false;
    open(true, [&](RequestEntryWindow* w) {
        type(w, fiveLines());
        db().exec("UPDATE BUILD_FILE..tbCoRevenueCode SET PAActive = 'N' WHERE RevenueID = 'OX'");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        openAfter = w->isVisible();
    });
    // Restores OX for the tests that follow, whose fiveLines need it.
    db().exec("UPDATE BUILD_FILE..tbCoRevenueCode SET PAActive = 'Y' WHERE RevenueID = 'OX'");
    QVERIFY(openAfter);
    QCOMPARE(qui::MsgScript::texts(), QStringList{saverules::unknownRevenueText(4, "OX")});
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmTransaction_UserValidation"));
    QCOMPARE(state(), before);
}

// Two saves printed one after the other: each slip's rows stay under its own reference.
void TstRequestSave::twoPrintsKeepTheirOwnLines()
{
    QTemporaryDir program;
    makeProgramFolder(program);
    QStringList refs;
    // First a one-line request, then a two-line one. Each slip must keep exactly its own rows.
    for (const QList<Typed>& lines :
         {QList<Typed>{{"PA", m_exam, "ROUTINE", "1", "1850", {}, {}}},
          QList<Typed>{{"EQ", "EQ001", "ROUTINE", "1", "150", {}, {}}, {"OX", "OX001", "ROUTINE", "2", "120", {}, {}}}}) {
        // once scripts a single appearance, so each print needs its own viewer script.
        qui::ModalScript::once<frmReportViewer>([](frmReportViewer*) {});
        open(false, [&](RequestEntryWindow* w) {
            type(w, lines);
            QTest::mouseClick(w->cmdSavePrint, Qt::LeftButton);
        });
        // The newest reference is the one on the highest request number.
        refs << db().scalar("SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster ORDER BY CAST(RequestNum AS INTEGER) DESC LIMIT 1")
                    .toString();
        qui::resetWindows(); // the closed window is gone (its deletion waits for the event loop)
    }
    modMain::SetAppPath(QString());
    QVERIFY(refs[0] != refs[1]);
    // One slip row for the first request and two for the second, none mixed.
    QCOMPARE(count("CLINICAL_AREA..tbPulmoChargeSlip", "SlipRef = ?", {refs[0]}), 1);
    QCOMPARE(count("CLINICAL_AREA..tbPulmoChargeSlip", "SlipRef = ?", {refs[1]}), 2);
    QCOMPARE(db().scalar("SELECT ItemID FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ?", {refs[0]}).toString(), m_exam);
}

void TstRequestSave::tickWhileTheCoSignerAsks_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::newRow("frmRequest") << true;
    QTest::newRow("frmOutRequest") << false;
}

// Stat is ticked and a quantity was just changed (its amount surcharged with it) when Print is
// pressed: the surcharge tick that comes while the co-signer asks leaves the lines alone, and the slip
// holds exactly the rows the save stored.
void TstRequestSave::tickWhileTheCoSignerAsks()
{
    QFETCH(bool, inPatient);
    // Mark-up on makes the Stat box surcharge the amounts; co-signing on makes the dialog come
    // while the lines are in the grid.
    gblnAllowValidate = true;
    gblnIsMarkup = true;
    QString amountUnderTheDialog;
    // Inside the co-signer dialog the window's timer tick is run by hand, as the timer would fire
    // during the modal wait, and the first line's amount is read right after.
    qui::ModalScript::once<frmTransaction_UserValidation>([&](frmTransaction_UserValidation* v) {
        // The window's tick, as the timer would run it now.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<RequestEntryWindow*>(top); r && r->isVisible()) {
                r->Timer1_Timer();
                amountUnderTheDialog = r->grdInput->CellText(1, 7);
            }
        v->txtUserID->setText("1003");
        v->txtAccessCode->setText("therapy1003");
        v->txtAccessCode_Enter();
    });
    qui::ModalScript::once<frmReportViewer>([](frmReportViewer*) {});
    QTemporaryDir program;
    makeProgramFolder(program);
    const QString ref = QStringLiteral("C%1PA").arg(slipCounter());
    open(inPatient, [&](RequestEntryWindow* w) {
        // The exam is 2 at 3,700.00 and the equipment 1 at 150.00; column 5 then gets their unit
        // prices.
        type(w, {{"PA", m_exam, "ROUTINE", "2", "3700.00", {}, {}}, {"EQ", "EQ001", "ROUTINE", "1", "150.00", {}, {}}});
        w->grdInput->SetCellText(1, 5, "1850.00");
        w->grdInput->SetCellText(2, 5, "150.00");
        // Ticking Stat surcharges at once: 3,700.00 plus 30 % is 4,810.00.
        w->chkStat->setChecked(true);
        QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("4810.00"));
        // Quantity 3 reprices at once: 3 x 1,850.00 = 5,550.00, plus 30 % is 7,215.00.
        w->grdInput->SetCellText(1, 6, "3"); // the line's amount: 3 x 1,850 + 30 %, at once
        QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("7215.00"));
        QTest::mouseClick(w->cmdSavePrint, Qt::LeftButton);
    });
    modMain::SetAppPath(QString());
    // The tick during the dialog left the amount as it stood before Print.
    QCOMPARE(amountUnderTheDialog, QStringLiteral("7215.00"));
    const qdb::RecordSet stored = db().query("SELECT ItemID, SlipDescription, Quantity, Amount FROM CLINICAL_AREA..tbPulmoMaster "
                                             "WHERE RefNum = ? ORDER BY CAST(RequestNum AS INTEGER)",
                                             {ref});
    const qdb::RecordSet slip = db().query(
        "SELECT ItemID, Description, Quantity, Amount FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ? ORDER BY LineID",
        {ref});
    QCOMPARE(stored.rowCount(), 2);
    QCOMPARE(slip.rowCount(), 2);
    // Values are compared as text, column by column, so the slip row must match the stored row in
    // item, description, quantity and amount.
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(slip.value(i, c).toString(), stored.value(i, c).toString());
    QCOMPARE(stored.value(0, 3).toDouble(), 7215.0);
}

void TstRequestSave::reprintGivesTheSlipSaveAndPrintGave_data()
{
    QTest::addColumn<bool>("cosigned");
    QTest::newRow("the same user reprints") << false;
    QTest::newRow("a co-signer saved it") << true;
}

// Save and Print's slip and its reprint by the same login are the same pages (but for the moment
// printed); when a co-signer saved it, only the printing user's name differs.
void TstRequestSave::reprintGivesTheSlipSaveAndPrintGave()
{
    QFETCH(bool, cosigned);
    // Without co-signing the saving user and the reprinting user are the same login, 1002. With
    // it, 1003 saves and 1002 reprints.
    gblnAllowValidate = cosigned;
    if (cosigned)
        qui::ModalScript::once<frmTransaction_UserValidation>([](frmTransaction_UserValidation* v) {
            v->txtUserID->setText("1003");
            v->txtAccessCode->setText("therapy1003");
            v->txtAccessCode_Enter();
        });
    QTemporaryDir program;
    makeProgramFolder(program);
    const QString ref = QStringLiteral("C%1PA").arg(slipCounter());
    QString first;
    // The text of the slip shown by Save and Print, to compare with the reprint's text.
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) { first = v->report()->toText(); });
    // Exam, doctor's fee, equipment and supply: 1,500.00.
    open(true, [&](RequestEntryWindow* w) {
        // 1,000.00 + 250 + 150.00 + 100.00 = 1,500.00; the supply's 100.00 is the amount of its
        // line, not a unit price.
        type(w, {{"PA", m_exam, "ROUTINE", "1", "1,000.00", {}, {}},
                 {"MD", m_doctor, "ROUTINE", "1", "250", {}, {}},
                 {"EQ", "EQ001", "ROUTINE", "1", "150.00", {}, {}},
                 {"CS", m_supply, "ROUTINE", "2", "100.00", {}, {}}});
        QTest::mouseClick(w->cmdSavePrint, Qt::LeftButton);
    });
    // The closed request window is removed before the reprint window opens.
    qui::resetWindows();
    QVERIFY(first.contains(ref) && first.contains("1,500.00"));

    QString again;
    qui::ModalScript::once<frmRePrinting>([&](frmRePrinting* w) {
        // Selects in-patients and confirms with Enter, then types E1 and confirms, so the reprint
        // window lists that patient's slips.
        w->cboPatientType->setCurrentIndex(w->cboPatientType->findText("Inpatient"));
        QTest::keyClick(w->cboPatientType, Qt::Key_Return);
        w->txtRequestEntry0->setText("E1");
        QTest::keyClick(w->txtRequestEntry0, Qt::Key_Return);
        bool found = false;
        for (int r = 0; r < w->grdInput->rowCountData() && !found; ++r)
            found = w->grdInput->text(r, 1) == ref && w->grdInput->setCurrentRowIndex(r);
        QVERIFY(found);
        // The viewer script is registered inside the reprint window, just before the click that
        // shows the viewer.
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) { again = v->report()->toText(); });
        QTest::mouseClick(w->cmdRePrint, Qt::LeftButton);
    });
    openers::Plain h;
    QVERIFY(openers::open("frmRePrinting", h));
    modMain::SetAppPath(QString());

    // Matches a date with day, month and four-digit year, optionally followed by a time and AM or
    // PM. These are blanked so the print moments do not count as differences.
    static const QRegularExpression moment(QStringLiteral("\\d\\d/\\d\\d/\\d{4}( +\\d\\d?:\\d\\d( ?[AP]M)?)?"));
    const QStringList a = first.replace(moment, "<when>").split('\n');
    const QStringList b = again.replace(moment, "<when>").split('\n');
    // Both slips must have the same number of lines before they are compared line by line.
    QCOMPARE(b.size(), a.size());
    QStringList differing;
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            differing << a[i] + " | " + b[i];
    if (!cosigned) {
        QCOMPARE(differing, QStringList{});
    } else {
        QCOMPARE(differing.size(), 1);
        // The one line that differs names the reprinting user, logged in as 1002, where the first
        // slip named the co-signer.
        QVERIFY2(differing[0].contains(gobjCurrentUser->employeename()), qPrintable(differing[0]));
    }
}

// F3 deletes a preloaded line: the line below keeps its own nurse request number and closes its rows.
void TstRequestSave::f3KeepsTheNurseRequestWithItsLine()
{
    // Two ward requests: N21 for the exam and N22 for the supply, both still open.
    db().exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, RevenueID, ItemID, RequestDate) VALUES "
              "('N21', 'E1', 'PA', ?, '2026-03-05 08:00:00'), ('N22', 'E1', 'CS', ?, '2026-03-05 08:00:00')",
              {m_exam, m_supply});
    open(
        true,
        [&](RequestEntryWindow* w) {
            type(w, {{"PA", m_exam, "ROUTINE", "1", "1850", "N21", {}}, {"CS", m_supply, "ROUTINE", "1", "98.50", "N22", {}}});
            // The cursor goes to the first line's Code cell before F3 deletes that line.
            w->grdInput->SetRow(1);
            w->grdInput->SetCol(2);
            w->grdInput->setFocus();
            QTest::keyClick(w->grdInput, Qt::Key_F3);
            // The supply has moved up to row 1.
            QCOMPARE(w->grdInput->CellText(1, 2), m_supply);
            QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        },
        true);
    // The supply line closed N22, which it still carried. N21, whose line was deleted, stays open.
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "RequestNum = 'N22' AND RecordStatus = 'X'"), 1);
    QCOMPARE(count("STATION..tbNurseCommunicationFile", "RequestNum = 'N21' AND coalesce(RecordStatus, '') = ''"), 1);
    QCOMPARE(count("CLINICAL_AREA..tbPulmoMaster", "NurseRequestNum = 'N22' AND ItemID = ?", {m_supply}), 1);
}

void TstRequestSave::missingSlipCounterFailsPlainly()
{
    // With no counter row, the save cannot take a charge slip number.
    db().exec("DELETE FROM CLINICAL_AREA..tbPulmoSlip");
    // Only request rows and the request counter are compared; the slip counter cannot be read
    // while its row is gone.
    const QList<qlonglong> before = {count("CLINICAL_AREA..tbPulmoMaster"), requestCounter()};
    QString what, reason;
    try {
        saveLines(header(true), fiveLines());
    } catch (const qdb::DbError& e) {
        what = QString::fromUtf8(e.what());
        reason = e.reason();
    }
    // Puts a counter row back so the later tests can save.
    db().exec("INSERT INTO CLINICAL_AREA..tbPulmoSlip(SlipID, chargeslip) VALUES(1, 5000)");
    // The user reads what is missing; the log also names the table.
    QCOMPARE(reason, QString("the charge slip counter has no row"));
    QVERIFY2(what.contains("tbPulmoSlip"), qPrintable(what));
    // No request row was written and the request counter did not move.
    QCOMPARE((QList<qlonglong>{count("CLINICAL_AREA..tbPulmoMaster"), requestCounter()}), before);
}

// The template cannot be found: the request stays saved, the failure is told with its reference,
// and the window closes (the reprint prints the slip).
void TstRequestSave::failedPrintKeepsTheSaveAndClosesTheWindow()
{
    QTemporaryDir empty;
    // The template is missing from this folder, so the print fails after the save is complete.
    modMain::SetAppPath(empty.path());
    const QString ref = QStringLiteral("C%1PA").arg(slipCounter());
    bool openAfter = true;
    open(true, [&](RequestEntryWindow* w) {
        type(w, fiveLines());
        QPointer<RequestEntryWindow> alive(w);
        QTest::mouseClick(w->cmdSavePrint, Qt::LeftButton);
        openAfter = alive && alive->isVisible();
    });
    modMain::SetAppPath(QString());
    QVERIFY(!openAfter);
    QCOMPARE(count("CLINICAL_AREA..tbPulmoMaster", "RefNum = ?", {ref}), 5);
    // First the success text with the reference, then the print failure naming the same reference,
    // and no other message.
    QCOMPARE(qui::MsgScript::texts().size(), 2);
    QCOMPARE(qui::MsgScript::texts()[0], saverules::successText(true, ref));
    QVERIFY(qui::MsgScript::texts()[1].startsWith("The request was saved under " + ref + ", but its charge slip could not"));
    QVERIFY(trail().contains("Click Save and Print; "));
}

void TstRequestSave::busyDatabaseRefusesTheSaveWhole_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<bool>("print");
    QTest::newRow("in-patient, Save") << true << false;
    QTest::newRow("out-patient, Save and Print") << false << true;
}

// Another workstation holds the database past the wait: the save is refused whole in the program's
// words, the window stays open with its lines as typed, and the same click saves once it is free.
void TstRequestSave::busyDatabaseRefusesTheSaveWhole()
{
    QFETCH(bool, inPatient);
    QFETCH(bool, print);
    // A viewer script is needed only when the retried click prints.
    if (print)
        qui::ModalScript::once<frmReportViewer>([](frmReportViewer*) {});
    QTemporaryDir program;
    makeProgramFolder(program);
    const QList<qlonglong> before = state();
    const QString ref = QStringLiteral("C%1PA").arg(slipCounter());
    // A short busy timeout makes the refusal come quickly while the other connection holds the
    // lock; it is restored to 10000 afterwards.
    db().setBusyTimeout(30);
    bool openAfterRefusal = false, savedAfter = false;
    QStringList cellsBefore, cellsAfter;
    QStringList refusal;
    open(inPatient, [&](RequestEntryWindow* w) {
        type(w, fiveLines());
        // Reads every typed column except the price, so the comparison shows the refusal left the
        // lines exactly as typed.
        auto cells = [w] {
            QStringList c;
            for (int r = 1; r <= 5; ++r)
                for (int col : {1, 2, 3, 4, 6, 7})
                    c << w->grdInput->CellText(r, col);
            return c;
        };
        cellsBefore = cells();
        {
            // A second connection with an open transaction keeps the database busy until this
            // block ends.
            qdb::Database other(m_t->path()); // another workstation, in the middle of its save
            qdb::Transaction hold(other);
            QTest::mouseClick(print ? w->cmdSavePrint : w->cmdSave, Qt::LeftButton);
            refusal = qui::MsgScript::texts();
            // After the refusal the window stays open with both commands enabled and nothing
            // marked saved.
            openAfterRefusal = w->isVisible() && w->cmdSave->isEnabled() && w->cmdSavePrint->isEnabled() && !w->mblnSaved;
            cellsAfter = cells();
        }
        QPointer<RequestEntryWindow> alive(w);
        // With the other connection gone, the same click completes the save and the window closes.
        QTest::mouseClick(print ? w->cmdSavePrint : w->cmdSave, Qt::LeftButton); // tried again
        savedAfter = !alive || !alive->isVisible();
    });
    db().setBusyTimeout(10000);
    modMain::SetAppPath(QString());
    QCOMPARE(refusal, QStringList{qdb::busyText()});
    // The busy refusal is an OK-only message with the exclamation icon.
    QCOMPARE(qui::MsgScript::shown().value(0).buttons, qui::vbOKOnly | qui::vbExclamation);
    QVERIFY(openAfterRefusal);
    QCOMPARE(cellsAfter, cellsBefore);
    QVERIFY(savedAfter);
    QCOMPARE(qui::MsgScript::texts().value(1), saverules::successText(inPatient, ref));
    // The reference taken before the first click is the one used: the refused attempt took no slip
    // number.
    QCOMPARE(count("CLINICAL_AREA..tbPulmoMaster", "RefNum = ?", {ref}), 5); // the first number: the refusal took none
    // Only the completed save moved the slip counter, and only by one.
    QCOMPARE(slipCounter(), before[6] + 1);
    QVERIFY(!db().inTransaction());
}

// ---- Several processes ----------------------------------------------------------------------------

void TstRequestSave::workerSaves(const QString& path, int saves)
{
    // The current connection already is the shared file, set up in initTestCase, so the path is
    // not used here.
    Q_UNUSED(path);
    testsupport::BusyRetries retries; // a save refused as busy is made again, as its user would
    for (int i = 0; i < saves; ++i) {
        // Alternates in-patient and out-patient saves, two lines each: an exam and a doctor's fee.
        requestsave::Header h = header(i % 2 == 0);
        const requestsave::Prepared p = requestsave::prepare(
            connection(),
            rowsOf({{"PA", m_exam, "ROUTINE", "1", "1850", {}, {}}, {"MD", m_doctor, "ROUTINE", "1", "500", {}, {}}}));
        // prepare only reads, so it needs no retries; only the save, which writes, is retried
        // while busy.
        QVERIFY(!p.refusal);
        retries.run([&] { return requestsave::save(connection(), h, p.lines, QStringLiteral("1002")); });
    }
}

void TstRequestSave::fourProcessesNeverShareANumber()
{
    const QString worker = qEnvironmentVariable(kWorkerDb);
    // In a child, this test function runs fifty saves and returns without checking anything.
    if (!worker.isEmpty()) {
        workerSaves(worker, 50);
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.db");
    {
        // Creates the shared file with its fixture doctors and closes it before any child opens
        // it.
        const std::unique_ptr<qdb::Database> made = hdb::open(path);
        addFixtureDoctor(*made);
    }
    QList<QProcess*> children;
    for (int i = 0; i < 4; ++i) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWorkerDb, path);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        // Each child runs this same test program, limited to this function, with the variable
        // pointing at the shared file.
        p->start(QCoreApplication::applicationFilePath(), {"fourProcessesNeverShareANumber"});
        children << p;
    }
    QList<testsupport::WorkerEnd> ends;
    for (int i = 0; i < children.size(); ++i)
        ends << testsupport::awaitWorker(*children[i], QString::number(i));
    for (const testsupport::WorkerEnd& w : std::as_const(ends))
        QVERIFY2(w.ok(), qPrintable(w.story()));
    // Prints how often the children met a busy database, for whoever reads the run's output.
    qInfo("%s", qPrintable(testsupport::busyTallies(ends)));
    const std::unique_ptr<qdb::Database> d = hdb::open(path);
    // 200 requests of two lines: 200 references, 400 request numbers, all different.
    const qdb::RecordSet refs = d->query("SELECT count(*), count(DISTINCT RefNum) FROM (SELECT DISTINCT RefNum FROM "
                                         "CLINICAL_AREA..tbPulmoMaster WHERE UserID = '1002' AND ItemID = ?)",
                                         {m_doctor});
    // Every reference with a fee bill has two request rows, so 400 rows, and all 400 numbers must
    // differ.
    const qdb::RecordSet lines = d->query("SELECT count(*), count(DISTINCT RequestNum) FROM CLINICAL_AREA..tbPulmoMaster "
                                          "WHERE RefNum IN (SELECT RefNum FROM BILLING..tbBillTransaction WHERE RevenueID = 'MD' "
                                          "AND ItemID = ?)",
                                          {m_doctor});
    QCOMPARE(refs.value(0, 0).toInt(), 200);
    QCOMPARE(lines.value(0, 0).toInt(), 400);
    QCOMPARE(lines.value(0, 1).toInt(), 400);
    // No charge slip number may be issued twice.
    QCOMPARE(d->scalar("SELECT count(*) - count(DISTINCT ChargeSlip) FROM CLINICAL_AREA..tbPulmoIssuedSlip").toInt(), 0);
    QCOMPARE(d->scalar("PRAGMA integrity_check").toString(), QString("ok"));
}

void TstRequestSave::typedQuantityKeepsItsSurcharge_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<QString>("box"); // "stat" or "holiday"
    QTest::addColumn<QList<Typed>>("lines"); // the Price in Typed::amount, Quantity 1
    QTest::addColumn<QString>("typed"); // line 1's Quantity, typed over its own
    // How the typed cell is left: "click", the grid stores it as the click on Print leaves it;
    // "keyboard", the editor is still open when Print is pressed; "Enter", Enter, then Print.
    QTest::addColumn<QString>("leftBy");
    // want gives each line's amount as shown, stored, billed and printed. total is the shown
    // gross, in the slip's format.
    QTest::addColumn<QStringList>("want"); // each line's amount as shown, stored, billed and printed
    QTest::addColumn<QString>("total");
    // With the box ticked each amount is 30 % above Quantity x Price: ABG 2 x 2,128.00 = 4,256.00
    // becomes 5,532.80, and NEB 288.00 becomes 374.40, 5,907.20 in all.
    QTest::newRow("out-patient, Stat: ABG 2,128.00 x 2 and NEB 288.00")
        << false << "stat" << QList<Typed>{{"PA", "ABG", "", "1", "2128.00", {}, {}}, {"PA", "NEB", "", "1", "288.00", {}, {}}}
        << "2" << "click" << QStringList{"5532.80", "374.40"} << "5,907.20";
    // 2 x 110.00 = 220.00 becomes 286.00 with the Holiday box.
    QTest::newRow("out-patient, Holiday: PH 10105 110.00 x 2")
        << false << "holiday" << QList<Typed>{{"PH", "10105", "", "1", "110.00", {}, {}}} << "2" << "click"
        << QStringList{"286.00"} << "286.00";
    // 3 x 180.00 = 540.00 becomes 702.00 with the Stat box.
    QTest::newRow("in-patient, Stat: POX 180.00 x 3")
        << true << "stat" << QList<Typed>{{"PA", "POX", "", "1", "180.00", {}, {}}} << "3" << "keyboard" << QStringList{"702.00"}
        << "702.00";
    QTest::newRow("out-patient, Stat: ABG 2,128.00 x 2 and NEB 288.00, Enter")
        << false << "stat" << QList<Typed>{{"PA", "ABG", "", "1", "2128.00", {}, {}}, {"PA", "NEB", "", "1", "288.00", {}, {}}}
        << "2" << "Enter" << QStringList{"5532.80", "374.40"} << "5,907.20";
    QTest::newRow("in-patient, Holiday: POX 180.00 x 3, Enter")
        << true << "holiday" << QList<Typed>{{"PA", "POX", "", "1", "180.00", {}, {}}} << "3" << "Enter" << QStringList{"702.00"}
        << "702.00";
}

// A line priced with a surcharge box ticked gets another Quantity typed over its own, and the cell
// is left by Print or by Enter: the line is priced as the box gives it (Quantity x Price + the
// surcharge) on the screen (after Enter at once, not a tick later), in its stored request row, its
// bill row or stock-card movement, and on the slip.
void TstRequestSave::typedQuantityKeepsItsSurcharge()
{
    QFETCH(bool, inPatient);
    QFETCH(QString, box);
    QFETCH(QList<Typed>, lines);
    QFETCH(QString, typed);
    QFETCH(QString, leftBy);
    QFETCH(QStringList, want);
    QFETCH(QString, total);
    // Mark-up on so the ticked box surcharges.
    gblnIsMarkup = true;
    QString slipText;
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) { slipText = v->report()->toText(); });
    QTemporaryDir program;
    makeProgramFolder(program);
    const QString ref = QStringLiteral("C%1PA").arg(slipCounter());
    QStringList shown;
    QString shownTotal;
    open(inPatient, [&](RequestEntryWindow* w) {
        // The lines are typed without amounts; each price is then set in column 5, as a lookup
        // would leave it.
        QList<Typed> priced = lines;
        for (Typed& t : priced)
            t.amount.clear();
        type(w, priced);
        for (int r = 1; r <= lines.size(); ++r)
            w->grdInput->SetCellText(r, 5, lines[r - 1].amount); // the looked-up price: Amount = Price
        (box == "stat" ? w->chkStat : w->chkHoliday)->setChecked(true);
        // Quantity clicked, the new one typed over it.
        w->grdInput->SetRowCol(1, 6);
        // Opens the editor with the new quantity. Until it is committed, the cell still holds the
        // old "1".
        w->grdInput->EditCurrentCell(typed);
        QVERIFY(w->grdInput->IsEditing());
        QCOMPARE(w->grdInput->CellText(1, 6), QString("1"));
        if (leftBy == "click") {
            // Commits as the editor's losing focus to the button would. In the "keyboard" case
            // nothing commits here, so the Print click must.
            w->grdInput->CommitEdit(); // the editor's focus leaving for the button
            QCOMPARE(w->grdInput->CellText(1, 6), typed);
        } else if (leftBy == "Enter") {
            // After Enter the cell holds the new quantity, and the amount shown must already be
            // repriced.
            QTest::keyClick(w->grdInput->Editor(), Qt::Key_Return);
            QCOMPARE(w->grdInput->CellText(1, 6), typed);
            const QString shownNow = w->grdInput->CellText(1, 7);
            // The amounts are compared as money, so a different text format of the same value
            // passes.
            QVERIFY2(qdb::Money::parse(shownNow) == qdb::Money::parse(want[0]), qPrintable(shownNow + " shown for " + want[0]));
        }
        QTest::mouseClick(w->cmdSavePrint, Qt::LeftButton);
        // The amounts as shown after the save, which must equal want as text.
        for (int r = 1; r <= lines.size(); ++r)
            shown << w->grdInput->CellText(r, 7);
        shownTotal = w->txtGross->text();
    });
    modMain::SetAppPath(QString());
    QCOMPARE(qui::MsgScript::texts().join("|"), saverules::successText(inPatient, ref));
    QCOMPARE(shown, want);
    QCOMPARE(qdb::Money::parse(shownTotal), qdb::Money::parse(total));
    const qdb::RecordSet stored = db().query("SELECT ItemID, Quantity, Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                                             "ORDER BY CAST(RequestNum AS INTEGER)",
                                             {ref});
    const qdb::RecordSet slip = db().query(
        "SELECT ItemID, Quantity, Amount FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ? ORDER BY LineID", {ref});
    QCOMPARE(stored.rowCount(), int(lines.size()));
    QCOMPARE(slip.rowCount(), int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        // PA lines are billed. The PH line is posted to the stock card instead, so its amount is
        // read there.
        const bool exam = lines[i].dept == "PA";
        const double quantity = i == 0 ? typed.toDouble() : 1.0;
        QCOMPARE(stored.value(i, "Quantity").toDouble(), quantity);
        QCOMPARE(stored.value(i, "Amount").toDouble(), want[i].toDouble());
        QCOMPARE(slip.value(i, "Amount").toDouble(), want[i].toDouble());
        QCOMPARE(slip.value(i, "Quantity").toDouble(), quantity);
        const QVariant posted =
            exam ? db().scalar("SELECT Amount FROM BILLING..tbBillTransaction WHERE RefNum = ? AND ItemID = ?", {ref, lines[i].code})
                 : db().scalar("SELECT Amount FROM INVENTORY..tbInvStockCard WHERE RefNum = ? AND ItemID = ?", {ref, lines[i].code});
        QCOMPARE(posted.toDouble(), want[i].toDouble());
        // The slip text must carry each amount in Money's own text form.
        QVERIFY2(slipText.contains(qdb::Money::parse(want[i])->toString()), qPrintable(want[i] + " in " + slipText));
    }
    // The gross total must appear on the slip as the data row writes it.
    QVERIFY2(slipText.contains(total), qPrintable(slipText));
}

QTEST_MAIN(TstRequestSave)
#include "tst_requestsave.moc"
