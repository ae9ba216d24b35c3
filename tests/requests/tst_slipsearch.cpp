// The charge slip search and the request transaction list: the rules of a row (colours, processed
// marker, Print Request Form), the transaction searches of the database, the printed flag, and the
// windows driven as a user drives them.
#include "billing/AssessmentSaver.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "hospitaldb/LineNameSql.h"
#include "platform/components/Drug.h"
#include "platform/db/DateText.h"
#include "platform/report/Printing.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"
#include "requests/RequestForm.h"
#include "requests/RequestSaver.h"
#include "requests/SlipSearchRules.h"
#include "requests/frmChargeSlipSearch.h"
#include "requests/frmTransaction.h"
#include "support/TestDb.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace modGlobals;

// Tests the charge-slip search rules, the two transaction stored procedures, the printed-flag
// update and the two search windows against a test database. The pure rules (row colours, marker
// picture, print decision) are table-driven and need no data. The database tests build a Fixture
// inside the test function, sometimes change its rows, call a procedure and compare the reference
// column. The window tests create a window through qui::instance, feed it keys or clicks, then
// read back the grid, the recorded message boxes and the modal windows. cleanup resets the windows
// and both scripts after each run, so each test starts with no window open and no message
// recorded.
Q_DECLARE_METATYPE(slipsearch::PrintStep)

namespace {

// Three patients of the master file and a walk-in, their charge slips and a paid cash assessment:
//   C12PA    H1 (SANTOS) today 09:00, two lines, one printed
//   C120PA   H1          today 10:00, printed
//   C13PA    H2 (SANCHEZ) yesterday
//   C1200PA  H3 (REYES)  two days ago
//   OR12345  W9 (SANDOVAL, walk-in) today 11:00, two lines; an unpaid assessment of W9 beside it
struct Fixture {
    // Each test function builds its own Fixture, and with it its own TestDb, so one data row's
    // changes are gone before the next row runs.
    TestDb t{true};
    // Midnight of the database's own current date. Every row time below is an offset from it, so
    // "today" follows the database clock and not the test machine's.
    QDateTime today;

    Fixture()
    {
        qdb::Database& db = t.db();
        // The request and cash tables are emptied first so the searches see only the rows written
        // below. The master file is only added to, and W9 gets no master row here.
        db.exec("DELETE FROM CLINICAL_AREA..tbPulmoMaster");
        db.exec("DELETE FROM BILLING..tbCashAssessment");
        for (const auto& [h, last, first] :
             {std::tuple{"H1", "SANTOS", "ANA"}, std::tuple{"H2", "SANCHEZ", "BEN"}, std::tuple{"H3", "REYES", "CARL"}})
            db.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName) VALUES(?, ?, ?)", {h, last, first});
        // With 09:00, 10:00 and 11:00 offsets, today's list comes out newest first as OR12345,
        // C120PA, C12PA.
        today = QDateTime(db.now().date(), QTime(0, 0));
        // C12PA gets two rows: R1 printed "Y" and R2 null. The slip as a whole therefore counts as
        // unprinted, and its flag column is empty in transactionColumns.
        request("R1", "H1", "ADM1", "C12PA", today.addSecs(9 * 3600), "Y");
        request("R2", "H1", "ADM1", "C12PA", today.addSecs(9 * 3600), QVariant());
        request("R3", "H1", "ADM1", "C120PA", today.addSecs(10 * 3600), "Y");
        // The one row given type "O"; the rest take the default "I", which transactionColumns
        // expects to show as "IPD".
        request("R4", "H2", "OPD2", "C13PA", today.addDays(-1).addSecs(9 * 3600), QVariant(), "O");
        // Printed is an empty string here, not a null; printedFlag expects markPrinted to mark it
        // just as it marks a null.
        request("R5", "H3", "ADM3", "C1200PA", today.addDays(-2).addSecs(9 * 3600), "");
        // Two paid lines under OR12345, one with a null flag and one with an empty flag, so
        // flags("OR12345") reads "-," until something marks them.
        cash("W9", "SANDOVAL, DINA", "PA3001", "OR12345", today.addSecs(11 * 3600), QVariant());
        cash("W9", "SANDOVAL, DINA", "PA3001", "OR12345", today.addSecs(11 * 3600), "");
        // An assessment with no OR number. The "walk-in number" search for W9 still lists only
        // OR12345, so this unpaid row never shows.
        cash("W9", "SANDOVAL, DINA", "PA3002", QVariant(), today.addSecs(11 * 3600), QVariant());
    }

    // Writes one ABG row of 1850 under revenue PA. The two C12PA rows therefore total 2 × 1850 =
    // 3700, which requestFormLines expects as "3,700.00".
    void request(const QString& num, const QString& hosp, const QString& id, const QString& ref, const QDateTime& at,
                 const QVariant& printed, const QString& type = "I")
    {
        // qdt::storage turns the QDateTime into the text form the transdate column holds; the
        // searches and the date checks compare against that text.
        t.db().exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, PatientType, RefNum, "
                    "transdate, Printed, RevenueID, SlipDescription) VALUES(?, ?, ?, 'ABG', 1850, ?, ?, ?, ?, 'PA', "
                    "'ARTERIAL BLOOD GAS')",
                    {num, hosp, id, type, ref, qdt::storage(at), printed});
    }

    // Writes one cash-assessment line of quantity 1 and 1850 under IdNum 'CASH'. The "CASH" search
    // row shows this IdNum is not matched as a number.
    void cash(const QString& hosp, const QString& name, const QString& assessment, const QVariant& orNumber, const QDateTime& at,
              const QVariant& printed)
    {
        t.db().exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, "
                    "RefNum, IdNum, HospNum, Ornumber, Printed) VALUES(?, ?, 'PA', 'ABG', 1, 1850, ?, 'CASH', ?, ?, ?)",
                    {name, qdt::storage(at), assessment, hosp, orNumber, printed});
    }

    // The printed flags of a reference's rows, in row order ("-" for a null).
    QString flags(const QString& ref)
    {
        // Picks the table by the same upper-case "OR" prefix the rowColors test gives
        // isCashReference. Cash lines are ordered by LineID and request rows by RequestNum, so the
        // order is fixed from run to run.
        const bool cash = ref.startsWith("OR");
        const qdb::RecordSet rs =
            cash ? t.db().query("SELECT Printed FROM BILLING..tbCashAssessment WHERE Ornumber = ? ORDER BY LineID", {ref})
                 : t.db().query("SELECT Printed FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? ORDER BY RequestNum", {ref});
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << (rs.value(r, 0).isNull() ? QString("-") : rs.text(r, 0));
        return out.join(',');
    }
};

// Collects one column's text from every row. The callers pass column 8 for
// spPulmo_RequestTransaction and column 7 for its chargeslip variant, where each puts the
// reference.
QStringList references(const qdb::RecordSet& rs, int column)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, column);
    return out;
}

// One transaction of each kind with the same five lines (an exam, a supply, a medicine, a doctor's
// fee and equipment), each written by its own save: walk-in W9's cash assessment, paid under OR777,
// and patient H1's charge slip (returned).
const QStringList kLineCodes{"ABG", "20212", "10101", "1001", "EQ001"};

// Saves the same five lines twice, once as a cash assessment and once as a charge slip. It returns
// the charge slip's reference; the cash lines are afterwards found under OR777.
QString saveBothKinds(qdb::Database& db)
{
    // Indexed in step with kLineCodes: PA goes with ABG, CS with 20212, PH with 10101, MD with
    // 1001 and EQ with EQ001.
    const QStringList depts{"PA", "CS", "PH", "MD", "EQ"};
    assessmentsave::Header a;
    a.lastName = "SANDOVAL";
    a.firstName = "DINA";
    a.idNum = "CASH";
    a.hospNum = "W9";
    a.doctorID = "1002";
    a.doctorName = "DR. CYNTHIA BELMONTE";
    QList<assessmentsave::Line> cash;
    QList<saverules::Row> rows;
    for (int i = 0; i < depts.size(); ++i) {
        assessmentsave::Line l;
        l.dept = depts[i];
        l.code = kLineCodes[i];
        // These texts differ from every file's name on purpose. A form that printed them instead
        // of looking the name up would fail requestFormNamesEachLine.
        l.particular = "AS THE WINDOW SHOWED IT";
        // The doctor's-fee line is the only one saved with an empty quantity.
        l.quantity = depts[i] == "MD" ? "" : "1";
        l.amount = "500.00";
        cash << l;
        saverules::Row r;
        r.row = i + 1;
        r.dept = depts[i];
        r.code = kLineCodes[i];
        r.description = "AS THE GRID SHOWED IT";
        r.type = "ROUTINE";
        r.quantity = "1";
        r.amount = "500.00";
        rows << r;
    }
    // Returns the assessment's number, which the next statement uses to find its lines by RefNum.
    const QString number = assessmentsave::save(db, a, cash, "1002");
    // Stamps every line of that assessment with the receipt number the form is then opened by.
    db.exec("UPDATE BILLING..tbCashAssessment SET Ornumber = 'OR777' WHERE RefNum = ?", {number}); // the cashier's receipt

    requestsave::Header h;
    h.hospNum = "H1";
    h.idNum = "ADM1";
    h.patIdNum = "ADM1";
    h.doctorID = "1002";
    h.doctorName = "DR. CYNTHIA BELMONTE";
    h.csRevenueID = "CS";
    h.phRevenueID = "PH";
    // prepare checks the grid rows before any save. A refusal is thrown so a broken setup fails
    // the test at once instead of leaving a half-written slip.
    const requestsave::Prepared p = requestsave::prepare(db, rows);
    if (p.refusal)
        throw std::runtime_error(p.refusal.text.toStdString());
    return requestsave::save(db, h, p.lines, "1002").reference;
}

// The transaction list of the window as its grid shows it: references in grid order.
QStringList listed(frmTransaction* w)
{
    QStringList out;
    for (int r = 0; r < w->grdList->rowCountData(); ++r)
        out << w->grdList->text(r, frmTransaction::kReferenceColumn);
    return out;
}

} // namespace

class TstSlipSearch : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any test. Report lookups, the home directory and the documents folder all
    // point into m_dir, so printing and saved settings stay inside the temporary directory.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // With both scripts enabled, message boxes and modal windows are recorded and answered
        // instead of waiting for a user. The tests read them back through shown(), texts() and
        // shownClasses().
        qui::MsgScript::enable();
        qui::ModalScript::enable();
        // The report file and its picture are copied from the source tree named by this
        // environment variable; a failed copy stops the whole run.
        const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
        QDir().mkpath(m_dir.filePath("program/Reports"));
        QVERIFY(QFile::copy(source + "/Reports/RequestForm.rpt", m_dir.filePath("program/Reports/RequestForm.rpt")));
        QVERIFY(QFile::copy(source + "/resources/beside/VisualQEL.JPG", m_dir.filePath("program/Reports/VisualQEL.JPG")));
        // modMain::ReportPath later resolves "RequestForm.rpt" under this program directory.
        modMain::SetAppPath(m_dir.filePath("program"));
        qputenv("HOME", m_dir.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("home/.config").toUtf8());
        QDir().mkpath(m_dir.filePath("home/Documents"));
        // The procedures are also called with "PA" explicitly; this global serves the windows,
        // which search without being handed a revenue.
        gstrRevenueID = "PA";
        // Kept alive for the whole run and released in cleanupTestCase.
        gobjDrug.reset(new clsDrug); // the request save's stock-card movements
        // The printer dialog answers Print; with no printer installed the print becomes a PDF.
        qrep::setPrintDialog([](QPrinter&, QWidget*) { return true; });
    }
    void cleanupTestCase()
    {
        // Puts the default print dialog back and drops the drug object set up in initTestCase.
        qrep::setPrintDialog(nullptr);
        gobjDrug.reset();
    }
    void cleanup()
    {
        // Runs after every test function and every data row: closes the windows and clears both
        // scripts' recorded messages and handlers.
        qui::resetWindows();
        qui::MsgScript::reset();
        qui::ModalScript::reset();
    }

    // The cash test is a case-sensitive "OR" prefix: "OR" alone counts as cash, while "or12345",
    // "O" and the empty reference do not.
    void rowColors_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("cash");
        QTest::newRow("OR12345") << "OR12345" << true;
        QTest::newRow("C12PA") << "C12PA" << false;
        QTest::newRow("C12R") << "C12R" << false;
        QTest::newRow("lower-case or") << "or12345" << false;
        QTest::newRow("OR alone") << "OR" << true;
        QTest::newRow("O") << "O" << false;
        QTest::newRow("empty") << "" << false;
    }
    void rowColors()
    {
        QFETCH(QString, reference);
        QFETCH(bool, cash);
        QCOMPARE(slipsearch::isCashReference(reference), cash);
        const slipsearch::RowColors c = slipsearch::rowColors(reference);
        // A cash row expects the light red background and a default (invalid) fore colour; any
        // other reference gets the blue background and the vbColor fore colour.
        QCOMPARE(c.back, cash ? QColor(0xFF, 0xC0, 0xC0) : QColor(0x80, 0x80, 0xFF));
        QCOMPARE(c.fore, cash ? QColor() : qui::vbColor(0x80000005));
        // Cash references mark the assessment table and all others the request rows, matching the
        // table Fixture::flags reads.
        QCOMPARE(slipsearch::printedTable(reference),
                 cash ? slipsearch::PrintedTable::CashAssessment : slipsearch::PrintedTable::RequestRows);
    }

    // Only the exact text "Y" selects picture 2. A lower-case "y", a blank, "Y " with a trailing
    // blank and "N" all select picture 1.
    void marker_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("picture");
        QTest::newRow("Y") << "Y" << 2;
        QTest::newRow("y") << "y" << 1;
        QTest::newRow("blank") << "" << 1;
        QTest::newRow("Y with a blank") << "Y " << 1;
        QTest::newRow("N") << "N" << 1;
    }
    void marker()
    {
        QFETCH(QString, flag);
        QFETCH(int, picture);
        QCOMPARE(slipsearch::markerPicture(flag), picture);
    }

    // A hospital number of blanks only counts as no patient. A missing patient is reported before
    // the marker "0" is looked at, so "" with "0" still gives NoPatient.
    void printSteps_data()
    {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<slipsearch::PrintStep>("step");
        QTest::newRow("a row") << "H1"
                               << "" << slipsearch::PrintStep::Print;
        QTest::newRow("no hospital number") << ""
                                            << "" << slipsearch::PrintStep::NoPatient;
        QTest::newRow("blanks only") << "  "
                                     << "" << slipsearch::PrintStep::NoPatient;
        QTest::newRow("no patient comes first") << ""
                                                << "0" << slipsearch::PrintStep::NoPatient;
        QTest::newRow("last search found nothing") << "H1"
                                                   << "0" << slipsearch::PrintStep::SelectPatient;
    }
    void printSteps()
    {
        QFETCH(QString, hospNum);
        QFETCH(QString, marker);
        QFETCH(slipsearch::PrintStep, step);
        QCOMPARE(slipsearch::decidePrint(hospNum, marker), step);
    }

    // What each text finds: one row per patient and reference, newest first, every match.
    void searches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("empty: today's") << "" << QStringList{"OR12345", "C120PA", "C12PA"};
        QTest::newRow("reference prefix") << "C12" << QStringList{"C120PA", "C12PA", "C1200PA"};
        QTest::newRow("whole reference, any case") << "c12pa" << QStringList{"C12PA"};
        QTest::newRow("admission number") << "ADM1" << QStringList{"C120PA", "C12PA"};
        QTest::newRow("hospital number, blanks around") << " H2 " << QStringList{"C13PA"};
        QTest::newRow("last-name prefix") << "SAN" << QStringList{"OR12345", "C120PA", "C12PA", "C13PA"};
        QTest::newRow("LAST, FIRST") << "SANTOS, A" << QStringList{"C120PA", "C12PA"};
        QTest::newRow("OR prefix") << "OR123" << QStringList{"OR12345"};
        QTest::newRow("walk-in number") << "W9" << QStringList{"OR12345"};
        QTest::newRow("the walk-ins' CASH is no number") << "CASH" << QStringList{};
        QTest::newRow("a wildcard is a character") << "C1_" << QStringList{};
        QTest::newRow("nothing") << "ZZZ" << QStringList{};
    }
    void searches()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Fixture f;
        // Both procedures take the revenue and the search text and must find the same references
        // in the same order.
        const qdb::RecordSet list = f.t->call("Clinical_area..spPulmo_RequestTransaction", {"PA", text});
        QCOMPARE(references(list, 8), found);
        const qdb::RecordSet slips = f.t->call("Clinical_area..spPulmo_RequestTransaction_chargeslip", {"PA", text});
        QCOMPARE(references(slips, 7), found);
        // inside a transaction (its statements read through the connection's own): the same rows
        qdb::Transaction tx(f.t.db());
        const qdb::RecordSet inside = f.t->call("Clinical_area..spPulmo_RequestTransaction", {"PA", text});
        QCOMPARE(inside.rowCount(), list.rowCount());
        for (int r = 0; r < list.rowCount(); ++r)
            QCOMPARE(inside.row(r), list.row(r));
    }

    // A name search follows the request rows and the patients' records as they change, at once:
    // each row makes its changes, then searches the text; a slip is listed as "reference, name,
    // printed flag".
    void nameSearchFollowsChanges_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        const QString rename = "UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELGADO' WHERE HospNum = 'H3'";
        // The name is read from the patient files when the search runs: after the rename only the
        // new prefix finds C1200PA.
        QTest::newRow("renamed: the new name") << QStringList{rename} << "DEL" << QStringList{"C1200PA DELGADO, CARL "};
        QTest::newRow("renamed: not the old") << QStringList{rename} << "REY" << QStringList{};
        QTest::newRow("first name changed")
            << QStringList{"UPDATE PATIENT_DATA..tbMaster SET FirstName = 'BETH' WHERE HospNum = 'H1'"} << "SANTOS, B"
            << QStringList{"C120PA SANTOS, BETH Y", "C12PA SANTOS, BETH "};
        QTest::newRow("middle name shown")
            << QStringList{"UPDATE PATIENT_DATA..tbMaster SET MiddleName = 'DIAZ' WHERE HospNum = 'H2'"} << "SANCHEZ"
            << QStringList{"C13PA SANCHEZ, BEN DIAZ "};
        QTest::newRow("renumbered record: its slips have no name")
            << QStringList{"UPDATE PATIENT_DATA..tbMaster SET HospNum = 'H9' WHERE HospNum = 'H3'"} << "REY" << QStringList{};
        QTest::newRow("record removed") << QStringList{"DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H2'"} << "SANCHEZ"
                                        << QStringList{};
        // The slip row is written before its patient record, and the search still names it, since
        // the name is looked up at search time.
        QTest::newRow("record written after its slips")
            << QStringList{"INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, RefNum, transdate) "
                           "VALUES('R9', 'H4', 'ADM4', 'C14PA', '2020-01-02 08:00:00')",
                           "INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName) VALUES('H4', 'DELOS', 'EVA')"}
            << "DEL" << QStringList{"C14PA DELOS, EVA "};
        QTest::newRow("new request row: at once")
            << QStringList{"INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, RefNum, transdate) "
                           "VALUES('R9', 'H2', 'OPD2', 'C14PA', '2099-01-02 08:00:00')"}
            << "sanchez" << QStringList{"C14PA SANCHEZ, BEN ", "C13PA SANCHEZ, BEN "};
        QTest::newRow("new row of a printed slip: no longer printed")
            << QStringList{"INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, RefNum, transdate) "
                           "VALUES('R9', 'H1', 'ADM1', 'C120PA', '2000-01-02 08:00:00')"}
            << "SANTOS" << QStringList{"C120PA SANTOS, ANA ", "C12PA SANTOS, ANA "};
        // A revoked slip (RequestStatus 'R') is still listed, with its flag unchanged.
        QTest::newRow("revoked: listed as before")
            << QStringList{"UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R', reasoncancellation = 'X' "
                           "WHERE RefNum = 'C13PA'"}
            << "SANCHEZ" << QStringList{"C13PA SANCHEZ, BEN "};
        // Deleting the null-flag row R2 leaves only the printed R1, so C12PA turns "Y".
        QTest::newRow("one row of a slip deleted")
            << QStringList{"DELETE FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 'R2'"} << "SANTOS"
            << QStringList{"C120PA SANTOS, ANA Y", "C12PA SANTOS, ANA Y"};
        QTest::newRow("every row of a slip deleted")
            << QStringList{"DELETE FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C12PA'"} << "SANTOS"
            << QStringList{"C120PA SANTOS, ANA Y"};
        QTest::newRow("slip printed")
            << QStringList{"UPDATE CLINICAL_AREA..tbPulmoMaster SET Printed = 'Y' WHERE RefNum = 'C12PA'"} << "SANTOS"
            << QStringList{"C120PA SANTOS, ANA Y", "C12PA SANTOS, ANA Y"};
        QTest::newRow("row moved to another patient")
            << QStringList{"UPDATE CLINICAL_AREA..tbPulmoMaster SET HospNum = 'H2' WHERE RequestNum = 'R3'"} << "SAN"
            << QStringList{"OR12345 SANDOVAL, DINA ", "C120PA SANCHEZ, BEN Y", "C12PA SANTOS, ANA ", "C13PA SANCHEZ, BEN "};
        QTest::newRow("row moved to another slip")
            << QStringList{"UPDATE CLINICAL_AREA..tbPulmoMaster SET RefNum = 'C15PA' WHERE RequestNum = 'R3'"} << "SANTOS"
            << QStringList{"C15PA SANTOS, ANA Y", "C12PA SANTOS, ANA "};
        const QString walkIn =
            "INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, RefNum, PatientType, transdate) "
            "VALUES('R9', 'W5', 'W5', 'C16PA', 'W', '2020-01-02 08:00:00')";
        QTest::newRow("walk-in") << QStringList{"INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName) "
                                                "VALUES('W5', 'DELA CRUZ', 'FE')",
                                                walkIn}
                                 << "DELA CRUZ, F" << QStringList{"C16PA DELA CRUZ, FE "};
        // Once the walk-in is renamed, the old prefix "DELA" no longer finds C16PA.
        QTest::newRow("walk-in renamed")
            << QStringList{walkIn,
                           "INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName) VALUES('W5', 'DELA CRUZ', "
                           "'FE')",
                           "UPDATE PATIENT_DATA..tbCashPatient SET LastName = 'DELEON' WHERE HospNum = 'W5'"}
            << "DELA" << QStringList{};
        QTest::newRow("number in both files: either name finds it, the master file's shown")
            << QStringList{"INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName) VALUES('H3', 'DELA CRUZ', "
                           "'FE')"}
            << "DEL" << QStringList{"C1200PA REYES, CARL "};
    }
    void nameSearchFollowsChanges()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Fixture f;
        for (const QString& sql : changes)
            f.t.db().exec(sql);
        const qdb::RecordSet rs = f.t->call("Clinical_area..spPulmo_RequestTransaction", {"PA", text});
        QStringList listed;
        for (int r = 0; r < rs.rowCount(); ++r)
            listed << rs.text(r, 8) + ' ' + rs.text(r, 3) + ' ' + rs.text(r, 9);
        QCOMPARE(listed, found);
    }

    // The doctor and the date a slip shows: the doctor as the request rows name him, else the
    // doctor of the doctors' file by number (capitals and small letters alike), "DR. " before the
    // name; the date "MM/dd/yyyy", a text that is no date as it is stored.
    void doctorAndDateShown_data()
    {
        QTest::addColumn<QString>("doctorId");
        QTest::addColumn<QString>("doctorName");
        QTest::addColumn<QString>("transdate");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("date");
        QTest::newRow("the rows' doctor") << "D77"
                                          << "  DR. ROWS OWN  "
                                          << "2021-03-04 05:06:07"
                                          << "DR. ROWS OWN"
                                          << "03/04/2021";
        QTest::newRow("from the file") << "D77"
                                       << ""
                                       << "2021-03-04 05:06:07"
                                       << "DR. ANA B. CRUZ"
                                       << "03/04/2021";
        QTest::newRow("blanks: from the file") << "D77"
                                               << "   "
                                               << "2021-03-04"
                                               << "DR. ANA B. CRUZ"
                                               << "03/04/2021";
        QTest::newRow("number in small letters") << "d77"
                                                 << ""
                                                 << "2021-12-31 23:59:59"
                                                 << "DR. ANA B. CRUZ"
                                                 << "12/31/2021";
        QTest::newRow("no such doctor") << "D78"
                                        << ""
                                        << "2021-03-04 05:06:07"
                                        << ""
                                        << "03/04/2021";
        QTest::newRow("no doctor") << ""
                                   << ""
                                   << "2021-03-04 05:06:07"
                                   << ""
                                   << "03/04/2021";
        QTest::newRow("no such day") << "D77"
                                     << ""
                                     << "2021-02-30 05:06:07"
                                     << "DR. ANA B. CRUZ"
                                     << "2021-02-30 05:06:07";
        QTest::newRow("no such hour") << "D77"
                                      << ""
                                      << "2021-02-03 25:06:07"
                                      << "DR. ANA B. CRUZ"
                                      << "2021-02-03 25:06:07";
        QTest::newRow("another form") << "D77"
                                      << ""
                                      << "2021-03-04T05:06:07"
                                      << "DR. ANA B. CRUZ"
                                      << "03/04/2021";
    }
    void doctorAndDateShown()
    {
        QFETCH(QString, doctorId);
        QFETCH(QString, doctorName);
        QFETCH(QString, transdate);
        QFETCH(QString, doctor);
        QFETCH(QString, date);
        Fixture f;
        // The one doctor the file can match, with blanks around the last and first names.
        f.t.db().exec(
            "INSERT INTO BUILD_FILE..tbCoDoctor(DoctorID, LastName, FirstName, MiddleName) VALUES('D77', ' CRUZ', 'ANA ', 'B.')");
        f.t.db().exec(
            "INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, RefNum, transdate, DoctorID, DoctorName) "
            "VALUES('R9', 'H3', 'ADM3', 'C19PA', ?, ?, ?)",
            {transdate, doctorId, doctorName});
        // by the name, by the slip number, by the patient's number: each the same; and so inside a
        // transaction (its statements read through the connection's own)
        const auto check = [&] {
            for (const char* text : {"REYES", "C19PA", "H3"}) {
                const qdb::RecordSet rs = f.t->call("Clinical_area..spPulmo_RequestTransaction", {"PA", text});
                int row = -1;
                for (int r = 0; r < rs.rowCount(); ++r)
                    if (rs.text(r, 8) == "C19PA")
                        row = r;
                QVERIFY2(row >= 0, qPrintable(text));
                QCOMPARE(rs.text(row, 5), doctor);
                QCOMPARE(rs.text(row, 6), transdate);
                QCOMPARE(rs.text(row, 7), date);
            }
        };
        check();
        // The second check runs inside an open Transaction and must see the same values.
        qdb::Transaction tx(f.t.db());
        check();
    }

    // The columns the windows read: the hospital number, the reference, the printed flag ("Y" only
    // when every row of the transaction is printed); the kind and the name.
    void transactionColumns()
    {
        Fixture f;
        const qdb::RecordSet rs = f.t->call("Clinical_area..spPulmo_RequestTransaction", {"PA", ""});
        QCOMPARE(rs.rowCount(), 3);
        const QStringList expected[] = {{"W9", "CASH", "SANDOVAL, DINA", "OR12345", ""},
                                        {"H1", "IPD", "SANTOS, ANA", "C120PA", "Y"},
                                        {"H1", "IPD", "SANTOS, ANA", "C12PA", ""}};
        for (int r = 0; r < 3; ++r)
            QCOMPARE((QStringList{rs.text(r, 1), rs.text(r, 4), rs.text(r, 3), rs.text(r, 8), rs.text(r, 9)}), expected[r]);
        // Column 7 of the first row holds today's date in the form qdt::usDate gives.
        QCOMPARE(rs.text(0, 7), qdt::usDate(f.today.date()));
        // An empty revenue is refused with a DbError, not answered with an empty list.
        QVERIFY_THROWS_EXCEPTION(qdb::DbError, f.t->call("Clinical_area..spPulmo_RequestTransaction", {"", ""}));
    }

    // The flag goes on the rows of that patient and reference whose Printed is empty or missing:
    // the cash lines by Ornumber, the request rows by Refnum; other patients' rows stay as they are.
    void printedFlag_data()
    {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("flags");
        QTest::newRow("cash by Ornumber") << "W9"
                                          << "OR12345" << 2 << "Y,Y";
        QTest::newRow("charge by Refnum, one already printed") << "H1"
                                                               << "C12PA" << 1 << "Y,Y";
        QTest::newRow("charge, blank flag") << "H3"
                                            << "C1200PA" << 1 << "Y";
        QTest::newRow("all printed before") << "H1"
                                            << "C120PA" << 0 << "Y";
        QTest::newRow("another patient's reference") << "H2"
                                                     << "C12PA" << 0 << "Y,-";
        QTest::newRow("a cash number of another patient") << "H1"
                                                          << "OR12345" << 0 << "-,";
    }
    void printedFlag()
    {
        QFETCH(QString, hospNum);
        QFETCH(QString, reference);
        QFETCH(int, marked);
        QFETCH(QString, flags);
        Fixture f;
        // The returned count must equal the number of rows whose flag actually changed.
        QCOMPARE(requestform::markPrinted(f.t.db(), hospNum, reference), marked);
        QCOMPARE(f.flags(reference), flags);
    }

    // Five rows coloured by their reference from column 1 on, column 0 keeping the fixed look and
    // showing the marker: picture 2 for "Y", picture 1 otherwise.
    void listLooks()
    {
        Fixture f;
        f.t.db().exec("UPDATE PATIENT_DATA..tbMaster SET LastName = 'SANTIAGO' WHERE HospNum = 'H3'");
        // qui::instance builds the window. The explicit ShowList then runs the "SAN" search.
        auto* w = qui::instance<frmTransaction>();
        w->txtTextSearch->setText("SAN");
        w->ShowList();
        QCOMPARE(listed(w), (QStringList{"OR12345", "C120PA", "C12PA", "C13PA", "C1200PA"}));
        for (int r = 0; r < w->grdList->rowCountData(); ++r) {
            const QString ref = w->grdList->text(r, frmTransaction::kReferenceColumn);
            const slipsearch::RowColors c = slipsearch::rowColors(ref);
            for (int col = 1; col < w->grdList->columnCount(); ++col) {
                QCOMPARE(w->grdList->cellBackColor(r, col), c.back);
                QCOMPARE(w->grdList->cellForeColor(r, col), c.fore);
            }
            // Column 0 keeps its own background, never the reference colour.
            QVERIFY(w->grdList->cellBackColor(r, 0) != c.back);
            // The rule's picture 2 (for "Y") is ImageList1[1] here and picture 1 is ImageList1[0].
            const int picture = w->grdList->text(r, frmTransaction::kPrintedColumn) == "Y" ? 1 : 0;
            QCOMPARE(w->grdList->cellPicture(r, 0).cacheKey(), w->ImageList1[picture].cacheKey());
            QVERIFY(w->grdList->cellPicture(r, 1).isNull());
        }
        // Row 0 is the cash OR12345 and row 1 the charge C120PA, pinning both colours to the grid
        // itself.
        QCOMPARE(w->grdList->cellBackColor(0, 1), QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(w->grdList->cellBackColor(1, 1), QColor(0x80, 0x80, 0xFF));
    }

    // Print Request Form prints the current row's form; only a print marks the transaction.
    void printMarksOnlyWhenPrinted_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("flags");
        QTest::newRow("cash, printed") << 0 << true << "OR12345"
                                       << "Y,Y";
        QTest::newRow("cash, closed unprinted") << 0 << false << "OR12345"
                                                << "-,";
        QTest::newRow("charge, printed") << 2 << true << "C12PA"
                                         << "Y,Y";
        QTest::newRow("charge, closed unprinted") << 2 << false << "C12PA"
                                                  << "Y,-";
    }
    void printMarksOnlyWhenPrinted()
    {
        QFETCH(int, row);
        QFETCH(bool, print);
        QFETCH(QString, reference);
        QFETCH(QString, flags);
        Fixture f;
        auto* w = qui::instance<frmTransaction>();
        // No search is run first: the window opens on today's list, so the row indexes follow the
        // fixture's times.
        QVERIFY(w->grdList->setCurrentRowIndex(row));
        QString caption, report;
        // The handler runs when the viewer is shown modally. It records the caption and report
        // name, and prints only for the rows that ask for it.
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
            caption = v->windowTitle();
            report = v->report() ? v->report()->name() : QString();
            if (print)
                v->cmdPrint_Click();
        });
        w->Label2_Click();
        QCOMPARE(caption, QString("Request Form"));
        QVERIFY2(report.contains("RequestForm", Qt::CaseInsensitive), qPrintable(report));
        QCOMPARE(f.flags(reference), flags);
        // The grid still shows the old empty flag, because the printed state is read again only by
        // the next search.
        QCOMPARE(w->grdList->text(row, frmTransaction::kPrintedColumn), QString("")); // until the next search
    }

    // The request form holds the lines of that patient and reference and the four values.
    void requestFormLines()
    {
        Fixture f;
        // The four report values are the revenue, the hospital number, the reference and the name
        // printed on the form.
        modMain::OpenReport(modMain::ReportPath("RequestForm.rpt"), "Clinical_Area", {"PA", "H1", "C12PA", "MARIA DELA CRUZ"});
        const QString text = gobjReport->toText();
        QVERIFY2(text.contains("SANTOS, ANA") && text.contains("C12PA") && text.contains("MARIA DELA CRUZ") &&
                     text.contains("3,700.00"),
                 qPrintable(text));
        // Both C12PA rows appear, and 2 × 1850 is the "3,700.00" checked above.
        QCOMPARE(text.count("ARTERIAL BLOOD GAS"), 2);
        modMain::OpenReport(modMain::ReportPath("RequestForm.rpt"), "Clinical_Area", {"PA", "W9", "OR12345", "MARIA DELA CRUZ"});
        const QString cash = gobjReport->toText();
        QVERIFY2(cash.contains("SANDOVAL, DINA") && cash.contains("3,700.00"), qPrintable(cash));
        // Releases the report the global gobjReport still holds so later tests start without one.
        gobjReport.reset();
    }

    // Every line of a transaction is named from its own file, chosen by the line's revenue, on a cash
    // assessment's receipt and on a charge slip alike: an exam by the exam master, a supply and a
    // medicine by the stock items, equipment by the other revenues, a doctor's fee by the doctor in
    // the words the assessment shows ("(PF) DR. LAST, FIRST"). Each row may change the files after
    // the saves.
    void requestFormNamesEachLine_data()
    {
        QTest::addColumn<bool>("cash");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("name");
        const QString salbutamol = "SALBUTAMOL 2.5MG/2.5ML NEBULE", alcantara = "(PF) DR. ALCANTARA, RENATO";
        QTest::newRow("cash: exam") << true << "ABG" << QString() << "ARTERIAL BLOOD GAS ANALYSIS";
        QTest::newRow("cash: supply") << true << "20212" << QString() << "VENTILATOR CIRCUIT ADULT";
        QTest::newRow("cash: medicine") << true << "10101" << QString() << salbutamol;
        QTest::newRow("cash: doctor's fee") << true << "1001" << QString() << alcantara;
        QTest::newRow("cash: equipment") << true << "EQ001" << QString() << "NEBULIZER MACHINE (PER USE)";
        QTest::newRow("cash: an exam of the medicine's code")
            << true << "10101"
            << "INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam) VALUES('10101', 'AN EXAM')" << salbutamol;
        QTest::newRow("cash: an item of the doctor's code")
            << true << "1001"
            << "INSERT INTO INVENTORY..tbInvMaster(ItemID, ItemName) VALUES('1001', 'AN ITEM')" << alcantara;
        QTest::newRow("cash: the doctor left the file: his code") << true << "1001"
                                                                  << "DELETE FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = '1001'"
                                                                  << "1001";
        QTest::newRow("charge: exam") << false << "ABG" << QString() << "ARTERIAL BLOOD GAS ANALYSIS";
        QTest::newRow("charge: supply") << false << "20212" << QString() << "VENTILATOR CIRCUIT ADULT";
        QTest::newRow("charge: medicine") << false << "10101" << QString() << salbutamol;
        QTest::newRow("charge: doctor's fee") << false << "1001" << QString() << alcantara;
        QTest::newRow("charge: equipment") << false << "EQ001" << QString() << "NEBULIZER MACHINE (PER USE)";
        QTest::newRow("charge: the exam left the file: what its slip printed")
            << false << "ABG"
            << "DELETE FROM BUILD_FILE..tbCoQelExam WHERE QelExamID = 'ABG'"
            << "PULMONARY EXAMS";
    }
    void requestFormNamesEachLine()
    {
        QFETCH(bool, cash);
        QFETCH(QString, code);
        QFETCH(QString, change);
        QFETCH(QString, name);
        Fixture f;
        // Both transactions are saved before the change, so each change acts on files that the
        // saved lines already point to.
        const QString slip = saveBothKinds(f.t.db());
        if (!change.isEmpty())
            f.t.db().exec(change);
        // The cash form is opened by W9 and OR777, the charge form by H1 and the slip reference
        // that saveBothKinds returned.
        modMain::OpenReport(modMain::ReportPath("RequestForm.rpt"), "Clinical_Area",
                            {"PA", cash ? "W9" : "H1", cash ? "OR777" : slip, "MARIA DELA CRUZ"});
        // Reads the "Lines" table the report was filled with, not its printed text, so names are
        // compared line by line.
        const qdb::RecordSet& lines = gobjReport->tableData(gobjReport->tableIndex("Lines"));
        QStringList codes, names;
        for (int r = 0; r < lines.rowCount(); ++r) {
            codes << lines.text(r, "Code");
            if (lines.text(r, "Code") == code)
                names << lines.text(r, "Examination");
        }
        // Five codes, one per saved line. A name lookup that joined a file twice would repeat
        // lines here.
        QCOMPARE(codes.size(), kLineCodes.size()); // each line once
        QCOMPARE(names, QStringList{name});
        gobjReport.reset();
    }

    // The rule that names a printed line looks each file up by its key, over the request rows and the
    // assessment lines alike: no file is read whole for a line.
    void lineNamesLookUpByKey_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::newRow("request rows") << "CLINICAL_AREA..tbPulmoMaster";
        QTest::newRow("assessment lines") << "BILLING..tbCashAssessment";
    }
    void lineNamesLookUpByKey()
    {
        QFETCH(QString, lines);
        TestDb t(true);
        const qdb::RecordSet plan = t->query("EXPLAIN QUERY PLAN SELECT " + hdb::lineNameSql("l.RevenueID", "l.ItemID", "?1") +
                                                 " FROM " + lines + " l WHERE l.HospNum = ?2",
                                             {"PA", "H1"});
        QStringList lookUps;
        for (int r = 0; r < plan.rowCount(); ++r)
            if (const QString step = plan.text(r, plan.columnCount() - 1); step.contains(" ln_"))
                lookUps << step;
        QCOMPARE(lookUps.size(), 5); // the doctor, the exam (twice), the stock item, the other revenue
        // Each lookup must be an index SEARCH ending in an equality on a bound value, so no file
        // is scanned whole.
        for (const QString& step : lookUps)
            QVERIFY2(step.startsWith("SEARCH ") && step.contains(" INDEX ") && step.endsWith("=?)"), qPrintable(step));
    }

    // A search that finds nothing sets the marker: the list keeps its rows and Print Request Form
    // refuses; a search that fills the list again clears it.
    void markerReset()
    {
        Fixture f;
        auto* w = qui::instance<frmTransaction>();
        QCOMPARE(w->marker(), QString());
        w->txtTextSearch->setText("ZZZ");
        QTest::keyClick(w->txtTextSearch, Qt::Key_Return);
        QCOMPARE(qui::MsgScript::shown().last().text, QString("No Patient Found."));
        QCOMPARE(qui::MsgScript::shown().last().title, QString("Message"));
        QCOMPARE(w->marker(), QString("0"));
        QCOMPARE(listed(w), (QStringList{"OR12345", "C120PA", "C12PA"}));
        // Cleared so that texts() below holds only the refusal.
        qui::MsgScript::reset();
        w->Label2_Click();
        // With the marker "0" and a row still selected, the refusal asks for a patient (the
        // SelectPatient step), and no viewer opens.
        QCOMPARE(qui::MsgScript::texts(), QStringList{"Can't Print Request Form. Please Select Patient."});
        QVERIFY(!qui::ModalScript::shownClasses().contains("frmReportViewer"));

        w->txtTextSearch->setText("H2");
        // The toolbar search button finds H2's one slip and clears the marker, so Print Request
        // Form opens the viewer again.
        w->tlbbtnSearch->click();
        QCOMPARE(w->marker(), QString());
        QCOMPARE(listed(w), QStringList{"C13PA"});
        // The handler closes the viewer without printing, so the flags stay unchanged.
        qui::ModalScript::once("frmReportViewer", [](QWidget*) {});
        w->Label2_Click();
        QCOMPARE(qui::ModalScript::shownClasses(), QStringList{"frmReportViewer"});
    }

    // With no transaction today the window says so as it loads and opens with an empty list; Print
    // Request Form on that list answers "No Patient Found." titled "Message Alert" and prints nothing.
    void printOnAListNoSearchFilled()
    {
        Fixture f;
        f.t.db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET transdate = '2020-01-01 08:00:00'");
        f.t.db().exec("UPDATE BILLING..tbCashAssessment SET TransDate = '2020-01-01 08:00:00'");
        auto* w = qui::instance<frmTransaction>();
        // The message appears while the window is built, before any search is typed.
        QCOMPARE(qui::MsgScript::texts(), QStringList{"No Patient Found."});
        QVERIFY(w->grdList->isEmptyList());
        qui::MsgScript::reset();
        w->Label2_Click();
        // On the empty list the answer is a single information box titled "Message Alert", not the
        // "Message" title a failed search uses, and no modal window opens.
        QCOMPARE(qui::MsgScript::shown().size(), 1);
        QCOMPARE(qui::MsgScript::shown()[0].text, QString("No Patient Found."));
        QCOMPARE(qui::MsgScript::shown()[0].title, QString("Message Alert"));
        QCOMPARE(qui::MsgScript::shown()[0].buttons, int(qui::vbOKOnly | qui::vbInformation));
        QVERIFY(qui::ModalScript::shownClasses().isEmpty());
        // C12PA keeps "Y,-", so nothing was marked.
        QCOMPARE(f.flags("C12PA"), QString("Y,-"));
    }

    // Keys in the list: a key that yields a character prints (Enter and Esc included); moving keys
    // and Tab move. Keys in the search box: Down moves into the list.
    void listKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("prints");
        QTest::newRow("a letter") << int(Qt::Key_A) << "a" << true;
        QTest::newRow("a digit") << int(Qt::Key_5) << "5" << true;
        QTest::newRow("space") << int(Qt::Key_Space) << " " << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b" << true;
        QTest::newRow("Down") << int(Qt::Key_Down) << "" << false;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << "" << false;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "\t" << false;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << false;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << "" << false;
    }
    void listKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, prints);
        Fixture f;
        auto* w = qui::instance<frmTransaction>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->txtTextSearch->setFocus();
        // Down in the search box must move the focus into the grid and select row 0, so the keys
        // below act on OR12345.
        QTest::keyClick(w->txtTextSearch, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->grdList));
        QCOMPARE(w->grdList->currentRowIndex(), 0);
        // on, not once, so every viewer shown in this test is recorded and can be counted exactly.
        qui::ModalScript::on("frmReportViewer", [](QWidget*) {});
        // The event is built by hand so each row controls the character sent with its key.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w->grdList, &press);
        QCOMPARE(qui::ModalScript::shownClasses().count("frmReportViewer"), prints ? 1 : 0);
        QVERIFY(w->isVisible()); // Esc in the list prints; it does not close the window
        // The handler closes each viewer without printing, so OR12345's null and empty flags
        // survive even the keys that print.
        QCOMPARE(f.flags("OR12345"), QString("-,")); // a closed viewer marks nothing
    }

    // The label's colours: a press turns it purple, each movement over it switches navy and purple;
    // a click prints.
    void label2()
    {
        Fixture f;
        auto* w = qui::instance<frmTransaction>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QColor navy = qui::vbColor(0x00800000), purple = qui::vbColor(0x00800080);
        auto colour = [&] { return w->Label2->palette().color(QPalette::WindowText); };
        QCOMPARE(colour(), navy);
        QTest::mouseMove(w->Label2, QPoint(5, 5));
        QCOMPARE(colour(), purple);
        QTest::mouseMove(w->Label2, QPoint(8, 6));
        QCOMPARE(colour(), navy);
        qui::ModalScript::once("frmReportViewer", [](QWidget*) {});
        QTest::mouseClick(w->Label2, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(colour(), purple);
        QCOMPARE(qui::ModalScript::shownClasses(), QStringList{"frmReportViewer"});
        // The second toolbar button hides the window.
        w->ToolbarButton2->click();
        QVERIFY(!w->isVisible());
    }

    // The charge slip search opens empty with the focus in its box; Enter searches; its rows are
    // coloured by their reference in column 8.
    void chargeSlipSearch()
    {
        Fixture f;
        auto* w = qui::instance<frmChargeSlipSearch>();
        w->show();
        // Waits until the window is active, since the focus check below holds only for the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(w->grdList->isEmptyList());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtTextSearch));
        QTest::keyClicks(w->txtTextSearch, "san");
        QCOMPARE(w->txtTextSearch->text(), QString("SAN"));
        QTest::keyClick(w->txtTextSearch, Qt::Key_Return);
        QCOMPARE(w->grdList->rowCountData(), 4);
        QCOMPARE(w->grdList->text(0, frmChargeSlipSearch::kReferenceColumn), QString("OR12345"));
        QCOMPARE(w->grdList->cellBackColor(0, 3), QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(w->grdList->text(1, frmChargeSlipSearch::kReferenceColumn), QString("C120PA"));
        QCOMPARE(w->grdList->cellForeColor(1, 3), qui::vbColor(0x80000005));
        QVERIFY(w->grdList->isColumnHidden(1) && w->grdList->isColumnHidden(7));
        w->txtTextSearch->setText("ZZZ");
        QTest::keyClick(w->txtTextSearch, Qt::Key_Return);
        QCOMPARE(qui::MsgScript::texts(), QStringList{"No Patient Found."});
        QCOMPARE(w->grdList->rowCountData(), 4); // the list keeps what it showed
        QTest::keyClick(w->grdList, Qt::Key_Return); // the list has no action of its own here
        QVERIFY(qui::ModalScript::shownClasses().isEmpty());
    }

private:
    // The program and home directories live here and are removed with the test object.
    QTemporaryDir m_dir;
};

// Builds the application the window tests need and runs every private slot in order.
QTEST_MAIN(TstSlipSearch)
#include "tst_slipsearch.moc"
