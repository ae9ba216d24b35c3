// The charge slip reprint (listing by admission or through the out-patient picker, the copy of the
// first print, its change log and its failure) and the next charge slip number (its refusals, and
// eight workstations drawing numbers while a ninth moves the counter).
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "core/modStoredProcs.h"
#include "hospitaldb/Passwords.h"
#include "patients/Openers.h"
#include "patients/frmDisplayOutPatient.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DateText.h"
#include "platform/db/Money.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"
#include "requests/ChargeSlips.h"
#include "requests/Openers.h"
#include "requests/RequestSaver.h"
#include "requests/frmChargeslipsetting.h"
#include "requests/frmRePrinting.h"
#include "support/TestDb.h"
#include "support/Workers.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace modGlobals;

namespace {

// The login code of the user every test acts as; the change log check later expects it as
// EmployeeID, and the direct buffer, print and setting calls pass it as the user.
const char* kUser = "RP01";

// One request line as `request` stores it. The four kLines amounts add up to 1,500.00 (800 + 350 +
// 200 + 150), the figure the first print is checked for, so each amount is the line's stored
// amount as written.
struct Line {
    const char* code;
    const char* description;
    double quantity;
    double amount;
    const char* revenue;
    const char* status;
};

// A saved request of 1,500.00: an exam, a reader's fee, equipment and a supply since revoked.
const Line kLines[] = {
    {"ABG", "ARTERIAL BLOOD GAS ANALYSIS", 1, 800.00, "PA", "W"},
    {"MD01", "READER'S FEE", 1, 350.00, "MD", "X"},
    {"EQ01", "PULSE OXIMETER", 1, 200.00, "EQ", "X"},
    {"200201", "NEBULIZER KIT ADULT", 2, 150.00, "CS", "R"},
};

// Inserts one tbPulmoMaster row. Rows that share `ref` make up one charge slip. `kind` is the
// patient type ("I" for an admission, "O" for an out-patient). The doctor id is blank and the
// entering user is fixed.
void request(qdb::Database& db, const QString& number, const QString& hosp, const QString& id, const QString& kind,
             const QString& ref, const Line& l, const QString& when)
{
    // The bound values follow the placeholders in order: number, hosp, id, code, amount, kind,
    // ref, quantity, revenue, status, when, description.
    db.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, PatientType, "
            "RefNum, UserID, Quantity, RevenueID, RequestStatus, transdate, SlipDescription, DoctorName) "
            "VALUES(?, ?, ?, ?, ?, '', ?, ?, '1002', ?, ?, ?, ?, ?, 'DR. JUAN DELA PAZ')",
            {number, hosp, id, QString::fromLatin1(l.code), l.amount, kind, ref, l.quantity, QString::fromLatin1(l.revenue),
             QString::fromLatin1(l.status), when, QString::fromLatin1(l.description)});
}

// The report's text without the moment it was printed.
QString withoutMoment(QString text)
{
    // Matches a two-two-four digit date, optionally followed by a time of one or two hour digits
    // and minutes and an AM/PM marker. The first print and the reprint carry different print
    // moments, so these must be masked before their lines are compared.
    static const QRegularExpression moment(QStringLiteral("\\d\\d/\\d\\d/\\d{4}( +\\d\\d?:\\d\\d( ?[AP]M)?)?"));
    return text.replace(moment, QStringLiteral("<when>"));
}

// Tests read this count before and after an action, so they can require exactly one new row, or
// none, for that action text.
qlonglong changeLogRows(qdb::Database& db, const QString& action)
{
    return db.scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE Action = ?", {action}).toLongLong();
}

// The counter draw of the request save, through its procedures: read the next number, advance the
// counter (which records the number as issued), in one write transaction.
QString drawSlipNumber(qdb::Database& db)
{
    // The read and the increment share one transaction, so no other connection can read the same
    // value between them and issue a duplicate number.
    qdb::Transaction tx(db);
    // Only the ChargeSlip column of the first row of the procedure's result is used.
    const qint64 n = db.call("CLINICAL_AREA..sp_pulmogetrefnum").value(0, "ChargeSlip").toLongLong();
    db.call("CLINICAL_AREA..sp_pulmoincrefnum");
    tx.commit();
    // A counter of 7002 becomes "C7002PA", the same form as the references stored on request rows.
    return QStringLiteral("C%1PA").arg(n);
}

} // namespace

// The slots run in declaration order against one TestDb built in initTestCase, so state left by
// one test carries into the next. Tests that depend on the slip buffer or the counter reset those
// tables first.
class TstReprint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Windows, registered openers and globals are released before the database is dropped.
    void cleanupTestCase()
    {
        qui::resetWindows();
        openers::clear();
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    // Scripted message boxes and modal handlers are cleared, because several tests compare
    // MsgScript::texts() with an exact list that must hold only that row's messages.
    void init()
    {
        qui::MsgScript::reset();
        qui::ModalScript::reset();
    }
    // Closes any window a failed check left open.
    void cleanup() { qui::resetWindows(); }

    void listing_data();
    void listing();
    void reprintNeedsAListedSlip_data();
    void reprintNeedsAListedSlip();
    void reprintCopiesTheFirstPrint_data();
    void reprintCopiesTheFirstPrint();
    void listedNumberIsPrintedNotTheTypedOne();
    void largestSlipShowsAndPrintsWhole();
    void failingBufferWriteLeavesNothing();
    void busyRefusalsSayWhatWasNotDone_data();
    void busyRefusalsSayWhatWasNotDone();
    void nextSlipNumber_data();
    void nextSlipNumber();
    void settingClosesByEscUnchanged();
    void eightWorkstationsDrawWhileTheNumberIsMoved();
    void drawChild();

private:
    // Valid only in the parent process. In a draw child, initTestCase returns before m_t is made,
    // so drawChild opens its own connection instead.
    qdb::Database& db() { return m_t->db(); }
    // Opens the reprint window as the main window does; `act` runs with it shown.
    void reprintWindow(const std::function<void(frmRePrinting*)>& act)
    {
        // `ran` proves the window really came up modally and the handler ran. Without it, an open
        // that shows nothing would pass silently.
        bool ran = false;
        qui::ModalScript::once<frmRePrinting>([&](frmRePrinting* w) {
            ran = true;
            act(w);
        });
        openers::Plain h;
        QVERIFY(openers::open("frmRePrinting", h));
        QVERIFY(ran);
    }
    // Chooses the patient type and lists by the typed text (Enter in the number box).
    static void list(frmRePrinting* w, const QString& type, const QString& text)
    {
        // Enter in the type box locks the type (the box goes disabled) and enables the number box.
        // The checks stop here if that order breaks.
        w->cboPatientType->setCurrentIndex(w->cboPatientType->findText(type));
        QTest::keyClick(w->cboPatientType, Qt::Key_Return);
        QVERIFY(!w->cboPatientType->isEnabled());
        QVERIFY(w->txtRequestEntry0->isEnabled());
        w->txtRequestEntry0->setText(text);
        QTest::keyClick(w->txtRequestEntry0, Qt::Key_Return);
    }
    // Re-print, the viewer's text captured ("" when no viewer came up).
    QString reprint(frmRePrinting* w)
    {
        // The viewer handler copies the report's text. If no viewer appears, the one-shot handler
        // is still armed, and the reset keeps it from firing in a later test.
        QString text;
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
            QCOMPARE(v->windowTitle(), QString("QEL Charge Slip"));
            text = v->report()->toText();
        });
        QTest::mouseClick(w->cmdRePrint, Qt::LeftButton);
        if (text.isEmpty())
            qui::ModalScript::reset();
        return text;
    }

    // Holds the program/Reports copy that ReportPath resolves against, for the whole run.
    QTemporaryDir m_dir;
    std::unique_ptr<TestDb> m_t;
};

void TstReprint::initTestCase()
{
    // A draw child skips the database, login and window set-up; drawChild works from the file path
    // its parent passes.
    if (!qEnvironmentVariable("QUELLORA_RP_DRAW_DB").isEmpty())
        return; // a child of eightWorkstationsDrawWhileTheNumberIsMoved
    QVERIFY(m_dir.isValid());
    qui::MsgScript::enable();
    qui::ModalScript::enable();
    // The charge slip report is copied from the source tree into a temporary program folder, and
    // the application path is pointed there.
    const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
    QDir().mkpath(m_dir.filePath("program/Reports"));
    QVERIFY(QFile::copy(source + "/Reports/ChargeSlipNew.rpt", m_dir.filePath("program/Reports/ChargeSlipNew.rpt")));
    modMain::SetAppPath(m_dir.filePath("program"));

    m_t = std::make_unique<TestDb>(true);
    // The user belongs to department PA. If login fails, `why` carries the reason into the failure
    // message.
    hdb::addUser(db(), {kUser, "BELMONTE", "CLARISSA", "D", "PA", "THERAPIST", false}, "Slip-2026");
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    QString why;
    QVERIFY2(gobjCurrentUser->login(kUser, "Slip-2026", &why), qPrintable(why));
    gstrEmployeeCode = kUser;
    gstrRevenueID = "PA"; // the department set-up of start-up
    QVERIFY(modMain::ReadHospitalSettings(db()));
    gobjPatientSearch.reset(new clsPatientSearch);

    auto& d = db();
    // AX1 and RX2 use account ZZACC, which has a company, so their company label joins account and
    // company. AX4 and RX3 point at accounts with no company row, and the label then shows the
    // bare account.
    d.exec("INSERT INTO BUILD_FILE..tbCoCompany(AccountNum, Company) VALUES('ZZACC', 'ZZ MUTUAL')");
    for (const auto& m : {std::pair{"HX1", "ANA"}, {"HX2", "BEN"}, {"HX3", "CORA"}, {"HX4", "DAN"}}) {
        d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName) VALUES(?, 'ZZREPRINT', ?, 'M')",
               {QString::fromLatin1(m.first), QString::fromLatin1(m.second)});
    }
    d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum) "
           "VALUES('AX1', 'HX1', '2026-03-01 09:30:00', '301', 'ZZACC'), ('AX4', 'HX4', '2026-03-02 09:30:00', '301', 'HX4')");
    d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, AccountNum) "
           "VALUES('RX2', 'HX2', '2026-03-04 10:00:00', 'ZZACC'), ('RX3', 'HX3', '2026-03-05 10:00:00', 'P-HX3')");
    // Request numbers run 990001 to 990004 for the four kLines under C9001PA, then 990005
    // (C9003PA, a later day), 990006 (RX2, C9002PA) and 990007 (RX3, C9004PA). nextSlipNumber
    // later moves 990005 and 990006 to other references.
    int n = 990001;
    for (const Line& l : kLines)
        request(d, QString::number(n++), "HX1", "AX1", "I", "C9001PA", l, "2026-03-01 10:00:00");
    request(d, QString::number(n++), "HX1", "AX1", "I", "C9003PA", kLines[0], "2026-03-02 10:00:00");
    request(d, QString::number(n++), "HX2", "RX2", "O", "C9002PA", kLines[2], "2026-03-04 11:00:00");
    request(d, QString::number(n++), "HX3", "RX3", "O", "C9004PA", kLines[1], "2026-03-05 11:00:00");

    // The opener registry is cleared and refilled, so openers::open finds the forms by name.
    openers::clear();
    patients::registerOpeners();
    requests::registerOpeners();
}

// ---- Listing -------------------------------------------------------------------------------------

void TstReprint::listing_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("number"); // the number box afterwards
    QTest::addColumn<QStringList>("labels"); // hospital no., room, name, company
    QTest::addColumn<QStringList>("slips"); // column 1 of the list, newest first
    // " ax1" is trimmed and upper-cased to "AX1". C9003PA lists before C9001PA because its request
    // is dated later.
    QTest::newRow("in-patient by admission")
        << "Inpatient"
        << " ax1" << QStringList{} << "AX1" << QStringList{"HX1", "301", "ZZREPRINT, ANA", "ZZACC - ZZ MUTUAL"}
        << QStringList{"C9003PA", "C9001PA"};
    // AX4 has no requests, so "No Charges." clears the number box and the four labels.
    QTest::newRow("in-patient without company")
        << "Inpatient"
        << "AX4" << QStringList{"No Charges."} << "" << QStringList{"", "", "", ""} << QStringList{};
    // A typed name opens the out-patient picker. Its first row fills the box with RX2, and the
    // room label reads OPD. The company label has no blanks around the dash, unlike the in-patient
    // one.
    QTest::newRow("out-patient through the picker")
        << "Outpatient"
        << "ZZREPRINT, B" << QStringList{} << "RX2" << QStringList{"HX2", "OPD", "ZZREPRINT, BEN M", "ZZACC-ZZ MUTUAL"}
        << QStringList{"C9002PA"};
    // The picker also opens for a typed id (checked at the end of `listing`), and its first row is
    // RX3.
    QTest::newRow("out-patient whose account has no company")
        << "Outpatient"
        << "RX3" << QStringList{} << "RX3" << QStringList{"HX3", "OPD", "ZZREPRINT, CORA M", "P-HX3"} << QStringList{"C9004PA"};
    // An unknown out-patient gives "No Patient Found." and no picker, and the box keeps the typed
    // text.
    QTest::newRow("no out-patient") << "Outpatient"
                                    << "NOBODY" << QStringList{"No Patient Found."} << "NOBODY" << QStringList{"", "", "", ""}
                                    << QStringList{};
}

void TstReprint::listing()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    QFETCH(QString, number);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, slips);
    // The picker chooses its first row with Enter.
    qui::ModalScript::on<frmDisplayOutPatient>([](frmDisplayOutPatient* p) { QTest::keyClick(p->txtSearchStr, Qt::Key_Return); });
    // `on` rather than `once`: every picker shown in this row answers Enter, and init clears the
    // handler before the next row.
    reprintWindow([&](frmRePrinting* w) {
        // The window opens at the top-left corner with Inpatient chosen and the type box still
        // open.
        QCOMPARE(w->pos(), QPoint(0, 0));
        QCOMPARE(w->cboPatientType->currentText(), QString("Inpatient"));
        QVERIFY(w->cboPatientType->isEnabled());
        list(w, type, text);
        QCOMPARE(qui::MsgScript::texts(), messages);
        QCOMPARE(w->txtRequestEntry0->text(), number);
        // Labels 0, 4, 5 and 6 hold hospital number, room, name and company, in that order.
        QCOMPARE((QStringList{w->lblRequestEntry[0]->text(), w->lblRequestEntry[4]->text(), w->lblRequestEntry[5]->text(),
                              w->lblRequestEntry[6]->text()}),
                 labels);
        QStringList listed;
        for (int r = 0; r < w->grdInput->rowCountData(); ++r)
            listed << w->grdInput->text(r, 1);
        QCOMPARE(listed, slips);
        // The checks on the description column's width (3100 twips converted to pixels) and on the
        // number the list was built for apply only when something was listed.
        if (!slips.isEmpty()) {
            QCOMPARE(w->grdInput->columnWidth(3), qui::tw(3100));
            QCOMPARE(w->listedNumber(), number);
        }
    });
    // The picker must appear for every out-patient row except the unknown one, and never for an
    // in-patient.
    QCOMPARE(qui::ModalScript::shownClasses().contains("frmDisplayOutPatient"), type == "Outpatient" && text != "NOBODY");
}

// ---- Re-print ------------------------------------------------------------------------------------

void TstReprint::reprintNeedsAListedSlip_data()
{
    QTest::addColumn<QString>("before"); // "", or the admission listed first
    QTest::newRow("no list yet") << "";
    QTest::newRow("the list emptied by No Charges.") << "AX4";
}

void TstReprint::reprintNeedsAListedSlip()
{
    QFETCH(QString, before);
    // All change log rows are counted, so a refused reprint may add no row of any kind.
    const qlonglong logs = db().scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog").toLongLong();
    reprintWindow([&](frmRePrinting* w) {
        list(w, "Inpatient", "AX1");
        // Listing AX4 after AX1 empties the list through "No Charges."; otherwise clearList
        // reproduces the window as opened.
        if (!before.isEmpty()) {
            w->txtRequestEntry0->setText(before);
            QTest::keyClick(w->txtRequestEntry0, Qt::Key_Return);
        } else {
            w->grdInput->clearList(); // as opened
        }
        // The listing's own messages are dropped, so the check below sees only the re-print's. The
        // refusal must be silent: no message, no viewer and no log row.
        qui::MsgScript::reset();
        QCOMPARE(reprint(w), QString());
        QVERIFY(qui::MsgScript::texts().isEmpty());
    });
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmReportViewer"));
    QCOMPARE(db().scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog").toLongLong(), logs);
}

void TstReprint::reprintCopiesTheFirstPrint_data()
{
    QTest::addColumn<QString>("firstPrintedBy");
    QTest::newRow("the same user") << "BELMONTE, CLARISSA D";
    QTest::newRow("a co-signer printed first") << "VALDEZ, ROMEO";
}

// The first print as the request save leaves it (the lines in the buffer under the slip's
// reference, the user's code on each), then the reprint of the same slip: the same pages.
void TstReprint::reprintCopiesTheFirstPrint()
{
    QFETCH(QString, firstPrintedBy);
    auto& d = db();
    // The buffer is refilled as a request save leaves it: the four kLines under C9001PA, each with
    // user code '1002'.
    d.exec("DELETE FROM CLINICAL_AREA..tbPulmoChargeSlip");
    for (const Line& l : kLines) {
        d.exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID, Description, Quantity, Amount, UserID) "
               "VALUES('C9001PA', ?, ?, ?, ?, '1002')",
               {QString::fromLatin1(l.code), QString::fromLatin1(l.description), l.quantity, l.amount});
    }
    // The report parameters are company, address, printed-by name, slip reference, admission and
    // revenue id. The printed-by name is the only one that changes between rows.
    modMain::OpenReport(modMain::ReportPath("ChargeSlipNew.rpt"), "CLINICAL_AREA",
                        {gstrCompany, gstrAddress, firstPrintedBy, "C9001PA", "AX1", gstrRevenueID});
    QString first;
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) { first = v->report()->toText(); });
    modMain::ShowReport(false, "Charge Slip Printing", false);
    QVERIFY(first.contains("1,500.00"));
    // The name the first print wrote, as the co-signer's name may be longer or shorter.
    const QString user = gobjCurrentUser->employeename();

    // Read before the reprint so the log check after it can require exactly one new row.
    const qlonglong logs = changeLogRows(d, "REPRINT CHARGESLIP C9001PA");
    QString again;
    reprintWindow([&](frmRePrinting* w) {
        list(w, "Inpatient", "AX1");
        // Row 1 is C9001PA, because the list is newest first and C9003PA takes row 0.
        QVERIFY(w->grdInput->setCurrentRowIndex(1)); // C9001PA
        again = reprint(w);
        QVERIFY(w->isVisible()); // the window stays open
    });
    QVERIFY(!again.isEmpty());
    // Exactly one row is added, and the newest by rowid carries the logged-in code and the
    // department as module.
    QCOMPARE(changeLogRows(d, "REPRINT CHARGESLIP C9001PA"), logs + 1);
    QCOMPARE(d.scalar("SELECT EmployeeID || '/' || Module FROM BUILD_FILE..tbUserUpdateLog "
                      "WHERE Action = 'REPRINT CHARGESLIP C9001PA' ORDER BY rowid DESC LIMIT 1")
                 .toString(),
             QString("%1/PA").arg(kUser));
    // The buffer holds the slip's lines once, in the slip's order, each description with one blank.
    const qdb::RecordSet buffer =
        d.query("SELECT ItemID, Description FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = 'C9001PA' ORDER BY LineID");
    // Still four rows, not eight: the reprint replaced the four inserted above instead of adding
    // to them.
    QCOMPARE(buffer.rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        QCOMPARE(buffer.text(r, 1), QString::fromLatin1(kLines[r].description) + " ");

    // After masking, both prints must have the same line count. Each pair of lines that differs is
    // kept as "first | again" for the report.
    const QStringList a = withoutMoment(first).split('\n');
    const QStringList b = withoutMoment(again).split('\n');
    QCOMPARE(b.size(), a.size());
    QStringList differing;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            differing << a[i] + " | " + b[i];
    }
    // Printed by the same user, the pages match. When someone else printed first, exactly one line
    // differs, and it holds both names: the reprint prints the current user's name.
    if (firstPrintedBy == user) {
        QCOMPARE(differing, QStringList{});
    } else {
        QCOMPARE(differing.size(), 1);
        QVERIFY2(differing[0].contains(firstPrintedBy) && differing[0].contains(user), qPrintable(differing[0]));
    }
}

// A number typed over the listed one is not the patient number of the slip.
void TstReprint::listedNumberIsPrintedNotTheTypedOne()
{
    QString text;
    reprintWindow([&](frmRePrinting* w) {
        list(w, "Inpatient", "AX1");
        // Text typed over the listed admission is ignored; the slip printed is the one listed for
        // AX1.
        w->txtRequestEntry0->setText("AX4");
        text = reprint(w);
    });
    QVERIFY(text.contains("Patient no.: AX1"));
    QVERIFY(!text.contains("AX4"));
}

// A slip of the largest amounts a save accepts (9,999 at the highest listed price and the largest
// amount a line may have): the list shows its amount whole, and the reprint prints every amount whole.
void TstReprint::largestSlipShowsAndPrintsWhole()
{
    auto& d = db();
    // The line is the highest listed price times 9999, in centavos. If that price were 5,000.00,
    // the line would be 49,995,000.00 and the total 59,994,999.99.
    const qdb::Money line = qdb::Money::fromCentavos(highestListPrice(d).centavos() * 9999);
    const qdb::Money typed = *qdb::Money::parse("9,999,999.99");
    const qdb::Money total = qdb::Money::fromCentavos(line.centavos() + typed.centavos());
    // The total must exceed 10,000,000.00 (1,000,000,000 centavos), so the test really exercises
    // wide amounts.
    QVERIFY(total.centavos() > qint64(1000000000));
    d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName) VALUES('HX5', 'ZZREPRINT', 'EVA', 'M')");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum) "
           "VALUES('AX5', 'HX5', '2026-03-06 09:30:00', '301', 'ZZACC')");
    // Both lines sit on one slip, C9005PA. The first line's quantity is 9999, and its amount is
    // already the whole line.
    const Line big[] = {{"HIGH", "THE HIGHEST LISTED PRICE", 9999, line.toDouble(), "PA", "X"},
                        {"MD01", "READER'S FEE", 1, typed.toDouble(), "MD", "X"}};
    request(d, "990101", "HX5", "AX5", "I", "C9005PA", big[0], "2026-03-06 10:00:00");
    request(d, "990102", "HX5", "AX5", "I", "C9005PA", big[1], "2026-03-06 10:00:00");
    QString shown, printed;
    int width = 0, needed = 0;
    reprintWindow([&](frmRePrinting* w) {
        list(w, "Inpatient", "AX5");
        // Row 0's amount column shows the slip total. Its width must reach the column's size hint,
        // so nothing is cut off in the grid.
        shown = w->grdInput->text(0, frmRePrinting::kAmountColumn);
        width = w->grdInput->columnWidth(frmRePrinting::kAmountColumn);
        needed = static_cast<QAbstractItemView*>(w->grdInput)->sizeHintForColumn(frmRePrinting::kAmountColumn);
        QVERIFY(w->grdInput->setCurrentRowIndex(0));
        printed = reprint(w);
    });
    // The rows are removed before the comparisons, because a failing QCOMPARE returns early and
    // would otherwise leave C9005PA for later tests.
    d.exec("DELETE FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C9005PA'");
    d.exec("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = 'AX5'");
    d.exec("DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = 'HX5'");
    QCOMPARE(shown, total.toString());
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
    for (const qdb::Money& m : {line, typed, total})
        QVERIFY2(printed.contains(m.toString()), qPrintable(m.toString() + " in\n" + printed));
    // An ellipsis character in the text would mean a field was shortened on the page.
    QVERIFY2(!printed.contains(QChar(0x2026)), qPrintable(printed));
}

void TstReprint::failingBufferWriteLeavesNothing()
{
    auto& d = db();
    d.exec("DELETE FROM CLINICAL_AREA..tbPulmoChargeSlip");
    // One stale row is left in the buffer. After the failure the buffer must still hold only it,
    // so the refill's delete and its two written lines were both rolled back.
    d.exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID, Description) VALUES('C9001PA', 'OLD', 'EARLIER ROW')");
    // The registered procedure is wrapped so its third call throws a disk error partway through
    // the refill. The original is restored after the window closes.
    const qdb::Procedure real = *qdb::ProcedureRegistry::find("Clinical_Area..sp_pulmosavechargeslip");
    int calls = 0;
    qdb::ProcedureRegistry::add("Clinical_Area..sp_pulmosavechargeslip", [&](qdb::Database& db, const QStringList& a) {
        if (++calls == 3)
            throw qdb::DbError("Clinical_Area..sp_pulmosavechargeslip", "disk I/O error");
        return real(db, a);
    });
    const qlonglong logs = changeLogRows(d, "REPRINT CHARGESLIP C9001PA");
    reprintWindow([&](frmRePrinting* w) {
        list(w, "Inpatient", "AX1");
        w->grdInput->setCurrentRowIndex(1);
        QCOMPARE(reprint(w), QString());
        QCOMPARE(qui::MsgScript::texts().size(), 1);
        QVERIFY(qui::MsgScript::texts()[0].startsWith("Re-print failed: "));
    });
    qdb::ProcedureRegistry::add("Clinical_Area..sp_pulmosavechargeslip", real);
    // Exactly three calls: the refill stops at the failing write and tries no further lines.
    QCOMPARE(calls, 3);
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmReportViewer"));
    QCOMPARE(changeLogRows(d, "REPRINT CHARGESLIP C9001PA"), logs);
    QCOMPARE(d.scalar("SELECT group_concat(ItemID) FROM CLINICAL_AREA..tbPulmoChargeSlip").toString(), QString("OLD"));
    // No transaction may be left open on the shared connection after the failure.
    QVERIFY(!d.inTransaction());
}

void TstReprint::busyRefusalsSayWhatWasNotDone_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("notDone");
    QTest::newRow("re-print, from its window") << "reprint window"
                                               << "The charge slip was not reprinted";
    QTest::newRow("re-print") << "reprint"
                              << "The charge slip was not reprinted";
    QTest::newRow("slip print after a save") << "print"
                                             << "The charge slip was not printed";
    QTest::newRow("next number setting") << "setting"
                                         << "The charge slip number was not changed";
    QTest::newRow("number drawn alone") << "number"
                                        << "No charge slip number was taken";
}

// Another workstation holds the database past the wait: the print, re-print, number setting or
// number draw is refused whole, saying in the program's words what was not done.
void TstReprint::busyRefusalsSayWhatWasNotDone()
{
    QFETCH(QString, action);
    QFETCH(QString, notDone);
    auto& d = db();
    d.exec("DELETE FROM CLINICAL_AREA..tbPulmoChargeSlip");
    d.exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID, Description) VALUES('C9001PA', 'OLD', 'EARLIER ROW')");
    // Buffer contents, counter and change log count are joined into one string, so one comparison
    // shows that a refused action changed none of them.
    auto snapshot = [&] {
        return d
            .scalar("SELECT (SELECT group_concat(SlipRef || ItemID) FROM CLINICAL_AREA..tbPulmoChargeSlip) || '/' || "
                    "(SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip) || '/' || "
                    "(SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog)")
            .toString();
    };
    const QString before = snapshot();
    // The expected refusal text is built from the action's words by the same helper the program
    // uses.
    const QString want = qdb::busyText(notDone);
    QString told;
    d.setBusyTimeout(30);
    {
        // A second connection to the same file holds a transaction for the whole block, and
        // releases it only at the closing brace, after the action has run.
        qdb::Database other(m_t->path()); // another workstation, in the middle of its save
        qdb::Transaction hold(other);
        // Through the window, the refusal appears as an OK-only exclamation box and the window
        // stays open. The other actions are called directly and must throw a busy DbError.
        if (action == "reprint window") {
            reprintWindow([&](frmRePrinting* w) {
                list(w, "Inpatient", "AX1");
                QVERIFY(w->grdInput->setCurrentRowIndex(1)); // C9001PA
                QCOMPARE(reprint(w), QString());
                QVERIFY(w->isVisible());
            });
            told = qui::MsgScript::texts().join('|');
            QCOMPARE(qui::MsgScript::shown().value(0).buttons, qui::vbOKOnly | qui::vbExclamation);
        } else {
            // A single ABG line in department PA, for the print after a save.
            saverules::Row line;
            line.row = 1;
            line.dept = "PA";
            line.code = "ABG";
            line.description = "ARTERIAL BLOOD GAS ANALYSIS";
            try {
                if (action == "reprint")
                    chargeslips::refillForReprint(d, "C9001PA", kUser, "PA");
                else if (action == "print")
                    requestsave::writeChargeSlip(d, "CLINICAL_AREA..sp_PulmoSaveChargeSlip2", "C9001PA", kUser,
                                                 {requestsave::Line{line}});
                else if (action == "setting")
                    chargeslips::setNextSlipNumber(d, "99001");
                else
                    modStoredProcs::NextChargeSlipNumber(d);
                // Reached only if the action returned while the other connection still held the
                // database.
                QFAIL("done while another workstation held the database");
            } catch (const qdb::DbError& e) {
                QVERIFY(e.busy());
                told = QString::fromUtf8(e.what());
            }
        }
    }
    d.setBusyTimeout(10000);
    QCOMPARE(told, want);
    // Once the action ends, the busy wording returns to the plain default, so a later refusal does
    // not carry this action's words.
    QCOMPARE(d.busyWords(), qdb::busyText()); // the action's words ended with it
    QCOMPARE(snapshot(), before);
    QVERIFY(!d.inTransaction());
}

// ---- The next charge slip number ---------------------------------------------------------------

void TstReprint::nextSlipNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // "" accepted
    QTest::addColumn<bool>("byClick"); // a click on "Proceed", else Enter
    // The expected messages come from chargeslips, so the rows follow the program's own wording.
    const QString inUse = chargeslips::inUseText();
    const QString notNumber = chargeslips::notANumberText();
    QTest::newRow("empty") << "" << notNumber << false;
    QTest::newRow("letters") << "abc" << notNumber << true;
    QTest::newRow("zero") << "0" << notNumber << false;
    QTest::newRow("negative") << "-5" << notNumber << false;
    // 7105, 7106 and 7107 match references set up in `nextSlipNumber`: C7105PA on request 990005,
    // C7106R on 990006, and the laboratory's C7107W.
    QTest::newRow("used by a slip of the department") << "7105" << inUse << false;
    QTest::newRow("used by a slip of the receivables") << "7106" << inUse << false;
    QTest::newRow("used by the laboratory") << "7107" << inUse << true;
    // 7000 is recorded as issued, so 7000 and anything below it are refused as in use.
    QTest::newRow("below the highest issued") << "6999" << inUse << false;
    QTest::newRow("the highest issued") << "7000" << inUse << false;
    // The blanks are trimmed; 7002 is above every issued number and unused, so it is stored.
    QTest::newRow("above the highest, blanks around") << " 7002 "
                                                      << "" << true;
}

void TstReprint::nextSlipNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, byClick);
    auto& d = db();
    // The counter stands at 7001 with 7000 issued. The inserts use OR IGNORE because these rows
    // persist from one data row to the next.
    d.exec("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = 7001");
    d.exec("INSERT OR IGNORE INTO CLINICAL_AREA..tbPulmoIssuedSlip(ChargeSlip, RefNum, IssuedAt) VALUES(7000, 'C7000PA', '')");
    d.exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RefNum = 'C7105PA' WHERE RequestNum = '990005'");
    d.exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RefNum = 'C7106R' WHERE RequestNum = '990006'");
    d.exec("INSERT OR IGNORE INTO LABORATORY..tbLabChargeSlip(RefNum, TransDate) VALUES('C7107W', '')");
    bool ran = false;
    // The setting window must show the current counter and have no frame.
    qui::ModalScript::once<frmChargeslipsetting>([&](frmChargeslipsetting* w) {
        ran = true;
        QCOMPARE(w->txtChargeslip->text(), QString("7001")); // the counter as it stands
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        w->txtChargeslip->setText(typed);
        if (byClick)
            QTest::mouseClick(w->Label2, Qt::LeftButton);
        else
            QTest::keyClick(w->txtChargeslip, Qt::Key_Return);
        // The window closes only when the number is accepted; after a refusal it stays open with
        // the text as typed.
        QCOMPARE(w->isVisible(), !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(w->txtChargeslip->text(), typed); // as typed
    });
    openers::Plain h;
    QVERIFY(openers::open("frmChargeslipsetting", h));
    QVERIFY(ran);
    QCOMPARE(qui::MsgScript::texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(qui::MsgScript::shown()[0].title, QString("Message"));
        QCOMPARE(qui::msgIcon(qui::MsgScript::shown()[0].buttons), int(qui::vbInformation));
    }
    // An accepted number replaces the counter (7002); a refused one leaves 7001.
    QCOMPARE(d.scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong(), message.isEmpty() ? 7002 : 7001);
    // The draw's issued record for 7002 is deleted, so later tests start from the same issued set.
    if (message.isEmpty()) {
        // the number stored is the one typed: a later save draws it
        QCOMPARE(drawSlipNumber(d), QString("C7002PA"));
        d.exec("DELETE FROM CLINICAL_AREA..tbPulmoIssuedSlip WHERE ChargeSlip = 7002");
    }
}

void TstReprint::settingClosesByEscUnchanged()
{
    db().exec("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = 7001");
    qui::ModalScript::once<frmChargeslipsetting>([](frmChargeslipsetting* w) {
        w->txtChargeslip->setText("8000");
        // Esc closes the window with no message and leaves the counter at 7001, even with 8000
        // typed.
        QTest::keyClick(w->txtChargeslip, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    });
    openers::Plain h;
    QVERIFY(openers::open("frmChargeslipsetting", h));
    QCOMPARE(db().scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong(), 7001);
    QVERIFY(qui::MsgScript::texts().isEmpty());
}

// Eight workstations draw 500 slip numbers each through the save's counter draw while a ninth moves
// the counter forward through Proceed: every reference is distinct and no draw is refused.
void TstReprint::eightWorkstationsDrawWhileTheNumberIsMoved()
{
    // 8 × 500 = 4000 draws. The ninth process (p == drawers) is the setter.
    const int drawers = 8, each = 500;
    auto& d = db();
    // Issued numbers from earlier tests are cleared and the counter is set to 10001, so every
    // number drawn here is above 10000.
    d.exec("DELETE FROM CLINICAL_AREA..tbPulmoIssuedSlip WHERE ChargeSlip >= 7000");
    d.exec("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = 10001");
    const qlonglong before = d.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoIssuedSlip").toLongLong();
    QList<QProcess*> running;
    for (int p = 0; p <= drawers; ++p) {
        auto* proc = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUELLORA_RP_DRAW_DB", m_t->path());
        env.insert("QUELLORA_RP_DRAW_COUNT", QString::number(each));
        env.insert("QUELLORA_RP_DRAW_TOTAL", QString::number(drawers * each));
        env.insert("QUELLORA_RP_DRAW_ROLE", p == drawers ? "setter" : "drawer");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        proc->setProcessEnvironment(env);
        proc->setProcessChannelMode(QProcess::MergedChannels);
        // Each child re-runs this binary with only drawChild. The environment carries the database
        // path, the counts and the role, and the offscreen platform needs no display.
        proc->start(QCoreApplication::applicationFilePath(), {"drawChild"});
        running << proc;
    }
    QList<testsupport::WorkerEnd> ends;
    // Each child is awaited under a label; its end carries its output and how it finished.
    for (int p = 0; p <= drawers; ++p)
        ends << testsupport::awaitWorker(*running[p],
                                         p == drawers ? QStringLiteral("setter") : QStringLiteral("drawer %1").arg(p));
    for (const testsupport::WorkerEnd& w : std::as_const(ends))
        QVERIFY2(w.ok(), qPrintable(w.story()));
    qInfo("%s", qPrintable(testsupport::busyTallies(ends)));
    const QString setterOutput = QString::fromUtf8(ends.last().out);
    // 4000 new issued rows with 4000 distinct references: no number was handed out twice.
    QCOMPARE(d.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoIssuedSlip").toLongLong() - before, qlonglong(drawers * each));
    QCOMPARE(
        d.scalar("SELECT count(DISTINCT RefNum) FROM CLINICAL_AREA..tbPulmoIssuedSlip WHERE ChargeSlip > 10000").toLongLong(),
        qlonglong(drawers * each));
    // the setter moved the counter while the drawers drew: the numbers have gaps
    const qlonglong span =
        d.scalar("SELECT max(ChargeSlip) - min(ChargeSlip) + 1 FROM CLINICAL_AREA..tbPulmoIssuedSlip WHERE ChargeSlip > 10000")
            .toLongLong();
    // A span wider than 4000 shows the setter's moves left gaps. On failure, the setter's output
    // says how many of its settings were stored.
    QVERIFY2(span > drawers * each, qPrintable(setterOutput));
    qInfo("%s",
          qPrintable(setterOutput.section(QLatin1String("setter:"), 1).section(QLatin1Char('\n'), 0, 0).prepend("setter:")));
    // The counter must stand above every number issued, so the next draw cannot repeat one.
    QVERIFY(d.scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong() >
            d.scalar("SELECT max(ChargeSlip) FROM CLINICAL_AREA..tbPulmoIssuedSlip").toLongLong());
}

// The child processes of eightWorkstationsDrawWhileTheNumberIsMoved (skipped in an ordinary run).
void TstReprint::drawChild()
{
    // Without the path, this is an ordinary run and the slot skips.
    const QString path = qEnvironmentVariable("QUELLORA_RP_DRAW_DB");
    if (path.isEmpty())
        QSKIP("runs as a child of eightWorkstationsDrawWhileTheNumberIsMoved");
    const int count = qEnvironmentVariableIntValue("QUELLORA_RP_DRAW_COUNT");
    hdb::registerProcedures();
    qdb::Database shared(path);
    // A draw or setting refused as busy is retried; one that still fails aborts the child, and the
    // parent sees that at its end.
    testsupport::BusyRetries retries; // a draw or a setting refused as busy is made again, as its user would
    // A drawer makes `count` draws with a short pause between them, then returns.
    if (qEnvironmentVariable("QUELLORA_RP_DRAW_ROLE") == "drawer") {
        for (int i = 0; i < count; ++i) {
            try {
                retries.run([&] { return drawSlipNumber(shared); });
                QThread::usleep(500); // a workstation does something else between two saves
            } catch (const std::exception& e) {
                QFAIL(qPrintable(QStringLiteral("draw %1 refused: %2").arg(i).arg(QString::fromUtf8(e.what()))));
            }
        }
        return;
    }
    // The setter: again and again while the drawers draw, a number above the counter it read (the
    // drawers may pass it before the setter has the lock: then it is refused).
    const qint64 total = qEnvironmentVariableIntValue("QUELLORA_RP_DRAW_TOTAL");
    // Counts the drawers' progress; the setter stops once they have drawn everything.
    const auto drawn = [&] {
        return shared.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoIssuedSlip WHERE ChargeSlip > 10000").toLongLong();
    };
    int stored = 0, refused = 0;
    QElapsedTimer clock;
    clock.start();
    // Runs until all draws are done or 300000 ms have passed.
    while (drawn() < total && clock.elapsed() < 300000) {
        const qint64 at = shared.scalar("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip").toLongLong();
        // bounded(50) yields 0 to 49, so from a counter of 12000 the setter asks for 12100 to
        // 12149.
        const QString next = QString::number(at + 100 + QRandomGenerator::global()->bounded(50));
        // The setting is refused when the drawers have already passed the number before the setter
        // gets the lock; stored and refused are tallied.
        if (retries.run([&] { return chargeslips::setNextSlipNumber(shared, next); }) == chargeslips::SlipSetting::Stored)
            ++stored;
        else
            ++refused;
        QThread::msleep(2);
    }
    qInfo("setter: %d stored, %d refused", stored, refused);
    // Without at least one stored move, the gap check in the parent would have nothing to show.
    QVERIFY(stored > 0);
}

// The same main serves the parent and the draw children; the children name drawChild on the
// command line.
QTEST_MAIN(TstReprint)
#include "tst_reprint.moc"
