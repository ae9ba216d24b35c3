// The cash request posting: the posting rules (OR number or a new charge slip reference, zero
// amounts, doctor's fees), one transaction for the whole posting, a paid assessment of several
// departments posted twice, lines that find nothing to mark; and the cash patient listing that fills
// the posting window (surname, opening state, Display, Add Walk-In, the out- and in-patient picks).
#include "billing/CashPatientRules.h"
#include "billing/CashPosting.h"
#include "core/DoctorCode.h"
#include "billing/Openers.h"
#include "billing/frmCashPatient.h"
#include "billing/frmOutPatient.h"
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "patients/Openers.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace modGlobals;
using cashposting::Header;
using cashposting::Line;

// Runs the cash posting checks against one TestDb built once in initTestCase, so everything a slot
// writes stays for the slots after it; QtTest runs the slots in declaration order, which is why
// the OR500103 listing checks come before registeredWalkInReachesThePostingWindow posts that
// receipt.
class TstCashPosting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Closes the windows of the slot just run, so the top-level widget scan in
    // registeredWalkInReachesThePostingWindow cannot pick up a window left by an earlier slot.
    void cleanup() { qui::resetWindows(); }

    void refusals_data();
    void refusals();
    void orNumberPostsEachDepartmentLineUnderIt();
    void otherKeyDrawsOneReferenceAndChargesTheDoctor();
    void failureAtTheThirdLineLeavesNothing();
    void mixedAssessmentPostedTwice();
    void lineWithNothingToMarkRefusesTheWholeSave_data();
    void lineWithNothingToMarkRefusesTheWholeSave();
    void eightProcessesPostDistinctNumbers();
    void surnameOfTheCashLinkName_data();
    void surnameOfTheCashLinkName();
    void listingOpensOnWalkInsAndDisplaysTheChosenOne();
    void outAndInPatientPicksFillThePostingWindow_data();
    void outAndInPatientPicksFillThePostingWindow();
    void displayWithoutARowSaysSo();
    void addWalkInSearchesAgain();
    void registeredWalkInReachesThePostingWindow();
    void zeroAmountIsRefusedAtItsQuantity();

private:
    // Valid only between initTestCase, which creates m_t, and cleanupTestCase, which releases it.
    qdb::Database& db() { return m_t->db(); }
    int counter(const char* sql) { return db().scalar(sql).toInt(); }
    // Reads the stored charge-slip counter, which is the number the next slip will take: a counter
    // of 42 gives reference C42R and is left at 43 (see
    // otherKeyDrawsOneReferenceAndChargesTheDoctor).
    int slipCounter() { return counter("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip"); }
    // Reads the request counter, which also holds the next number to use: with a value of 70, two
    // posted lines get 70 and 71 and the counter becomes 72.
    int requestCounter() { return counter("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum"); }
    // Every posting is for the walk-in, with the same number as both hospital and OPD number; only
    // the key varies. Per refusals_data, "OR1" is treated as an OR number, while "PA3006" and a
    // lower-case "or55" make the posting draw a new charge slip reference.
    Header header(const QString& key)
    {
        Header h;
        h.hospNo = m_walkIn;
        h.opdNo = m_walkIn;
        h.orNo = key;
        h.revenueID = "PA";
        h.userID = "1002";
        return h;
    }
    // A paid assessment of the walk-in under the receipt, as the assessment save writes it: a
    // department exam, a doctor's fee ("MD", the doctor's code as its item) and another department's
    // item.
    void paidMixedAssessment(const QString& orNo)
    {
        // The assessment reference is "PA9" followed by the receipt from its third character on,
        // so OR600001 gives PA9600001.
        const QString ref = "PA9" + orNo.mid(2);
        // Each line holds revenue, item, quantity and amount, in the order the procedure takes
        // them; the doctor's fee uses the doctor's code as its item.
        const QStringList lines[3] = {{"PA", m_exam1, "1", "150.00"}, {"MD", "1005", "1", "300.00"}, {"LB", "LB100", "1", "90.00"}};
        for (int i = 0; i < 3; ++i)
            db().call("Clinical_Area..spPulmo_AssessmentEntry",
                      {orNo, "WALK, IN", "03/05/2026", lines[i][0], lines[i][1], lines[i][2], lines[i][3], "1002", ref, "CASH",
                       "N", "0", m_walkIn, "DR. ROSARIO LUNA", QString::number(i + 1)});
    }
    // The posting window's line rows: "department|code|classification".
    static QStringList gridRows(frmOutPatient* w)
    {
        // Reads columns 1, 2 and 7 from row 1 on; rows with an empty code are skipped, so blank
        // rows at the end never show up as lines.
        QStringList rows;
        for (int r = 1; r < w->grdTable->Rows(); ++r)
            if (!w->grdTable->CellText(r, 2).isEmpty())
                rows << w->grdTable->CellText(r, 1) + "|" + w->grdTable->CellText(r, 2) + "|" + w->grdTable->CellText(r, 7);
        return rows;
    }
    static QString checkedCivil(frmOutPatient* w)
    {
        // Returns the index of the first checked of the six civil-status options, or "none". The
        // pick check compares this with cashpatient::civilOption, where a negative result is
        // expected to show as option 1.
        for (int i = 0; i < 6; ++i)
            if (w->optCivil[i]->isChecked())
                return QString::number(i);
        return "none";
    }
    QString classOf(const QString& exam)
    {
        // The coalesce makes an exam without a classification read as 'A'. The grid's column 7 is
        // compared against this value.
        return db().scalar("SELECT coalesce(Classification, 'A') FROM BUILD_FILE..tbCoQelExam WHERE QelExamID = ?", {exam}).toString();
    }
    // Loads the lines waiting under the key into a new posting window for the walk-in.
    // mixedAssessmentPostedTwice calls it twice before saving, which gives one window that saves
    // and one that still shows the exam afterwards.
    frmOutPatient* postingWindow(const QString& key)
    {
        frmOutPatient* w = qui::fresh<frmOutPatient>();
        w->txtHospNo->setText(m_walkIn);
        w->txtOPDNo->setText(m_walkIn);
        w->loadLines(key, false);
        return w;
    }
    // Returns only the remarks of the session opened in init, so each slot's contains/endsWith
    // checks see only its own activity.
    QString trail()
    {
        return db()
            .scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence})
            .toString();
    }

    std::unique_ptr<TestDb> m_t;
    // The walk-in's hospital number and the item IDs of the two lines of seeded receipt OR500101,
    // in LineID order.
    QString m_walkIn, m_exam1, m_exam2;
};

void TstCashPosting::initTestCase()
{
    // Message boxes are scripted before any window opens, so MsgScript::texts() collects them
    // instead of showing them.
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    // Posting signs the lines as user 1002 in department PA; the whole fixture stops if this login
    // fails.
    QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
    gobjDeptSearch.reset(new clsLumiket);
    gstrEmployeeCode = "1002";
    gstrRevenueID = "PA";
    // Registers the openers, so openers::open can reach frmCashPatient, frmOutRequest and the
    // walk-in form by name.
    patients::registerOpeners();
    requests::registerOpeners();
    billing::registerOpeners();
    m_walkIn = db().scalar("SELECT HospNum FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR500101'").toString();
    const qdb::RecordSet exams =
        db().query("SELECT ItemID FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR500101' ORDER BY LineID");
    // The fixture's exam codes come from OR500101, which must hold exactly two lines; every
    // posting below uses these two exams.
    QCOMPARE(exams.rowCount(), 2);
    m_exam1 = exams.text(0, 0);
    m_exam2 = exams.text(1, 0);
}

void TstCashPosting::cleanupTestCase()
{
    // Shuts down in reverse order: windows first, then the openers and globals that reference
    // them, and the database last.
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
    m_t.reset();
}

void TstCashPosting::init()
{
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    // Each slot gets a fresh activity session, and trail() reads back by its sequence number.
    glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
}

void TstCashPosting::refusals_data()
{
    QTest::addColumn<QString>("key");
    // Each row is split on '|' into a Line; an empty field stays an empty string, so "PA|||1|" has
    // no code, no exam and no amount.
    QTest::addColumn<QStringList>("rows"); // "department|code|exam|quantity|amount"
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    // Only "1001" counts as a listed doctor (see refusals); "9999" has a code but is not on the
    // list.
    QTest::addColumn<QString>("doctorID"); // the attending doctor's code box; the list of the table: 1001
    QTest::newRow("no row") << "OR1" << QStringList{} << int(cashposting::Check::NoEntries)
                            << "There are no entries to be saved." << "";
    // Lines without a code or exam are ignored, so two such rows count the same as no rows.
    QTest::newRow("rows without exam") << "OR1" << QStringList{"PA|X1||1|5.00", "PA|||1|"} << int(cashposting::Check::NoEntries)
                                       << "There are no entries to be saved." << "";
    QTest::newRow("OR number accepts 0.00") << "OR1" << QStringList{"PA|X1|ABG|1|0.00"} << int(cashposting::Check::Post) << "" << "";
    // The first row has no code and is ignored. The second has a code and 0.00 under a non-OR key,
    // so it is refused, and the message names the exam as 'ABG' without the surrounding spaces.
    QTest::newRow("other key refuses 0.00") << "PA3006" << QStringList{"PA||NOTE|1|0", "PA|X1| ABG |1|0.00"}
                                            << int(cashposting::Check::ZeroAmount)
                                            << "Please indicate the quantity for the exam 'ABG'." << "";
    // The key is case-sensitive: "or55" posts as an other key, and its blank amount is refused the
    // same way as zero.
    QTest::newRow("lower-case or is no OR number") << "or55" << QStringList{"PA|X1|ABG|1|"} << int(cashposting::Check::ZeroAmount)
                                                   << "Please indicate the quantity for the exam 'ABG'." << "";
    QTest::newRow("other key with amounts") << "PA3006" << QStringList{"PA|X1|ABG|1|150.00"} << int(cashposting::Check::Post)
                                            << "" << "";
    QTest::newRow("a code that names no doctor") << "OR1" << QStringList{"PA|X1|ABG|1|150.00"}
                                                 << int(cashposting::Check::UnknownDoctor) << doctorcode::unknownText("9999")
                                                 << "9999";
    QTest::newRow("a code of the list") << "OR1" << QStringList{"PA|X1|ABG|1|150.00"} << int(cashposting::Check::Post) << ""
                                        << "1001";
}

void TstCashPosting::refusals()
{
    QFETCH(QString, key);
    QFETCH(QStringList, rows);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFETCH(QString, doctorID);
    QList<Line> lines;
    for (const QString& r : rows) {
        const QStringList f = r.split('|');
        lines.append({f[0], f[1], f[2], f[3], f[4]});
    }
    Header h = header(key);
    h.doctorID = doctorID;
    // Sets the listed flag only for "1001", matching the data column's note; validate receives it
    // without looking the doctor up.
    h.doctorListed = doctorID == "1001";
    const cashposting::Check c = cashposting::validate(h, lines);
    QCOMPARE(int(c.outcome), outcome);
    QCOMPARE(c.message, message);
    // Only the zero-amount refusal carries a title, and it is checked only there.
    if (outcome == cashposting::Check::ZeroAmount)
        QCOMPARE(c.title, QString("Outpatient Charges"));
}

void TstCashPosting::orNumberPostsEachDepartmentLineUnderIt()
{
    // The Cash Link lists the paid assessment under its OR number until its lines are posted.
    const auto linked = [this] {
        QStringList keys;
        // Takes the first column of each Cash Link row as the listed receipt.
        const qdb::RecordSet rs = db().call("CLINICAL_AREA..spPulmo_CashLink");
        for (int r = 0; r < rs.rowCount(); ++r)
            keys << rs.text(r, 0);
        return keys;
    };
    QVERIFY(linked().contains("OR500101"));
    const int slips = slipCounter(), requests = requestCounter();
    // A 0.00 line is accepted under an OR number, and the MD line is neither posted as a request
    // nor charged. So of three lines, two requests come out and nothing goes to the doctor charge
    // table.
    const QList<Line> lines{
        {"PA", m_exam1, "EXAM 1", "1", "0.00"}, {"MD", "DR1", "READER", "1", "300.00"}, {"PA", m_exam2, "EXAM 2", "2", "10.00"}};
    const cashposting::Result r = cashposting::post(db(), header("OR500101"), lines);
    // Under an OR number the receipt itself is the reference; no charge slip is drawn.
    QCOMPARE(r.reference, QString("OR500101"));
    QVERIFY(!linked().contains("OR500101"));
    QCOMPARE(r.requestNumbers, (QStringList{QString::number(requests), QString::number(requests + 1)}));
    QCOMPARE(slipCounter(), slips); // no charge slip number drawn
    QCOMPARE(requestCounter(), requests + 2);
    QCOMPARE(counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR500101' AND PatientType = 'O' "
                     "AND RequestStatus = 'X'"),
             2);
    QCOMPARE(counter("SELECT count(*) FROM RADIOLOGY..tbRadioDoctorCharge"), 0); // MD skipped under an OR number
    // Each paid line carries the request number its posting made; the requests their result form.
    QCOMPARE(db().query("SELECT Posted FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR500101' ORDER BY LineID").text(1, 0),
             QString::number(requests + 1));
    // Each request takes its exam's Formtype, or '' when the exam has none, so both joined rows
    // must match.
    QCOMPARE(
        counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster m JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = m.ItemID "
                "WHERE m.RefNum = 'OR500101' AND m.Formtype = coalesce(e.Formtype, '')"),
        2);
}

void TstCashPosting::otherKeyDrawsOneReferenceAndChargesTheDoctor()
{
    const int slips = slipCounter(), requests = requestCounter();
    // Only the two PA lines become requests; the LB line is neither a request nor a doctor's
    // charge, and the MD line goes to the doctor charge table.
    const QList<Line> lines{{"PA", m_exam1, "EXAM 1", "1", "150.00"},
                            {"MD", "1005", "READER", "1", "300.00"},
                            {"PA", m_exam2, "EXAM 2", "1", "200.00"},
                            {"LB", "LB1", "CBC", "1", "90.00"}};
    const cashposting::Result r = cashposting::post(db(), header("PA3006"), lines);
    // Every line shares one drawn reference, "C" + slip number + "R".
    QCOMPARE(r.reference, QString("C%1R").arg(slips));
    QCOMPARE(slipCounter(), slips + 1);
    QCOMPARE(requestCounter(), requests + 2);
    QCOMPARE(counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = '" + r.reference.toLatin1() + "'"), 2);
    // Row 0 is this posting's charge, because the earlier OR-number posting left the table empty.
    // It holds the new reference, the walk-in, the doctor's code as item and the 300.00 amount.
    QCOMPARE(db().query("SELECT RefNum, IdNum, ItemID, Amount FROM RADIOLOGY..tbRadioDoctorCharge").row(0),
             (QVariantList{r.reference, m_walkIn, "1005", 300.0}));
}

void TstCashPosting::failureAtTheThirdLineLeavesNothing()
{
    const int slips = slipCounter(), requests = requestCounter();
    const int masters = counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster");
    // The registered procedure is copied before the wrapper replaces it, so the wrapper can call
    // it and the line after the post can put it back.
    const qdb::Procedure original = *qdb::ProcedureRegistry::find("Clinical_Area..sp_PulmoAddRequest");
    int calls = 0;
    qdb::ProcedureRegistry::add("Clinical_Area..sp_PulmoAddRequest", [&](qdb::Database& d, const QStringList& a) {
        // The first two lines reach the real procedure and write their requests; the third throws
        // a DbError.
        if (++calls == 3)
            throw qdb::DbError("sp_pulmoaddrequest", "disk I/O error");
        return original(d, a);
    });
    const QList<Line> lines{{"PA", m_exam1, "EXAM 1", "1", "150.00"},
                            {"PA", m_exam2, "EXAM 2", "1", "200.00"},
                            {"PA", m_exam1, "EXAM 1", "1", "150.00"}};
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, cashposting::post(db(), header("PA3006"), lines));
    qdb::ProcedureRegistry::add("Clinical_Area..sp_PulmoAddRequest", original);
    QCOMPARE(calls, 3);
    // The slip number and the two requests already written are all gone, showing the posting runs
    // as one transaction.
    QCOMPARE(slipCounter(), slips);
    QCOMPARE(requestCounter(), requests);
    QCOMPARE(counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster"), masters);
}

// A paid assessment holding a department exam, a doctor's fee and another department's item: the
// posting window lists the exam alone and Save posts it alone, marked as posted under the receipt;
// listed again, the receipt has nothing left, and a window still showing it posts nothing again.
void TstCashPosting::mixedAssessmentPostedTwice()
{
    // Both windows are loaded before anything is posted, so both list the PA exam.
    paidMixedAssessment("OR600001");
    frmOutPatient* first = postingWindow("OR600001");
    frmOutPatient* stale = postingWindow("OR600001");
    // Of the three paid lines, only the department's own exam is listed; the MD fee and the LB
    // item are not.
    QCOMPARE(gridRows(first), QStringList{"PA|" + m_exam1 + "|" + classOf(m_exam1)});
    const int requests = requestCounter();
    first->show();
    QTest::mouseClick(first->cmdSave, Qt::LeftButton);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Requests has been saved."});
    // A successful Save closes the window after its message.
    QVERIFY(!first->isVisible());
    const auto posted = [this] {
        QStringList rows;
        const qdb::RecordSet rs = db().query(
            "SELECT ItemID, RevenueID FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR600001' ORDER BY RequestNum");
        for (int r = 0; r < rs.rowCount(); ++r)
            rows << rs.text(r, 0) + "|" + rs.text(r, 1);
        return rows;
    };
    QCOMPARE(posted(), QStringList{m_exam1 + "|PA"});
    QCOMPARE(requestCounter(), requests + 1);
    const auto marks = [this] {
        QStringList rows;
        const qdb::RecordSet rs =
            db().query("SELECT RevenueID, coalesce(Posted, '') FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR600001' "
                       "ORDER BY LineNo");
        for (int r = 0; r < rs.rowCount(); ++r)
            rows << rs.text(r, 0) + "=" + rs.text(r, 1);
        return rows;
    };
    // The posted line is marked with the single request number drawn (requests); the MD and LB
    // lines stay unmarked.
    QCOMPARE(marks(), (QStringList{"PA=" + QString::number(requests), "MD=", "LB="}));

    // Listed again: nothing of the department waits under the receipt.
    qui::MsgScript::reset();
    frmOutPatient* again = postingWindow("OR600001");
    // Loaded after the save, the receipt has no line left, so Save only reports that there are no
    // entries.
    QCOMPARE(gridRows(again), QStringList{});
    again->show();
    QTest::mouseClick(again->cmdSave, Qt::LeftButton);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"There are no entries to be saved."});
    again->close();

    // The window that still shows the exam: refused whole, in the program's words; nothing written.
    qui::MsgScript::reset();
    stale->show();
    QTest::mouseClick(stale->cmdSave, Qt::LeftButton);
    QCOMPARE(qui::MsgScript::texts(),
             QStringList{"The exam '" + stale->grdTable->CellText(1, 3) +
                         "' is no longer waiting to be posted under O.R. Number OR600001: it was posted or changed on another "
                         "workstation. Nothing was saved."});
    QVERIFY(stale->isVisible());
    QCOMPARE(posted(), QStringList{m_exam1 + "|PA"});
    QCOMPARE(requestCounter(), requests + 1);
    QCOMPARE(marks(), (QStringList{"PA=" + QString::number(requests), "MD=", "LB="}));
    stale->close();
}

// Under a receipt every department line marks one paid line of its own; a line that finds none
// (a doctor's fee or another department's item shown as the department's, the exam twice though
// paid once, a line posted meanwhile) refuses the whole save: no request, no mark, no number drawn.
void TstCashPosting::lineWithNothingToMarkRefusesTheWholeSave_data()
{
    QTest::addColumn<QString>("orNo");
    // "=" repeats m_exam1 as the second line; "" posts the exam through cashposting::post before
    // Save, and the grid shows that line alone.
    QTest::addColumn<QString>("code"); // the second department line's code; "" posts the exam first
    QTest::addColumn<QString>("exam");
    QTest::newRow("doctor's fee as the department's") << "OR600011" << "1005" << "READER";
    QTest::newRow("other department's item") << "OR600012" << "LB100" << "CBC";
    QTest::newRow("the exam twice, paid once") << "OR600013" << "=" << "EXAM 1";
    QTest::newRow("posted meanwhile") << "OR600014" << "" << "EXAM 1";
}

void TstCashPosting::lineWithNothingToMarkRefusesTheWholeSave()
{
    QFETCH(QString, orNo);
    QFETCH(QString, code);
    QFETCH(QString, exam);
    paidMixedAssessment(orNo);
    // The grid is filled by hand instead of with loadLines, so it can show lines the receipt would
    // never list.
    frmOutPatient* w = qui::fresh<frmOutPatient>();
    w->txtHospNo->setText(m_walkIn);
    w->txtOPDNo->setText(m_walkIn);
    w->txtOrNo->setText(orNo);
    // Cells 1 to 6 hold department, code, exam, a price, quantity and amount; column 5 is the
    // quantity (see zeroAmountIsRefusedAtItsQuantity).
    QList<QStringList> rows{{"PA", m_exam1, "EXAM 1", "150.00", "1", "150.00"}};
    if (code.isEmpty()) {
        // Another workstation posts the exam after this window listed it.
        cashposting::post(db(), header(orNo), {{"PA", m_exam1, "EXAM 1", "1", "150.00"}});
        rows = {{"PA", m_exam1, "EXAM 1", "150.00", "1", "150.00"}};
    } else {
        rows << QStringList{"PA", code == "=" ? m_exam1 : code, exam, "150.00", "1", "150.00"};
    }
    qui::EntryGrid* g = w->grdTable;
    g->SetRows(1 + int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 6; ++c)
            g->SetCellText(r + 1, c + 1, rows[r][c]);
    const int requests = requestCounter(), slips = slipCounter();
    const int masters = counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster");
    // Snapshots the marks as one string, with '-' for unmarked lines, to show afterwards that no
    // mark changed.
    const QString marks = db().query("SELECT group_concat(coalesce(Posted, '-')) FROM BILLING..tbCashAssessment WHERE "
                                     "Ornumber = ?",
                                     {orNo})
                              .text(0, 0);
    w->show();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    // Each case is refused with the exam named in its data row: for a doctor's fee or other
    // department's item that is the second line; in the two m_exam1 cases it is "EXAM 1".
    QCOMPARE(qui::MsgScript::texts(), QStringList{"The exam '" + exam + "' is no longer waiting to be posted under O.R. Number " +
                                                  orNo + ": it was posted or changed on another workstation. Nothing was saved."});
    QVERIFY(w->isVisible());
    QCOMPARE(requestCounter(), requests);
    QCOMPARE(slipCounter(), slips);
    QCOMPARE(counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster"), masters);
    QCOMPARE(db().query("SELECT group_concat(coalesce(Posted, '-')) FROM BILLING..tbCashAssessment WHERE Ornumber = ?", {orNo})
                 .text(0, 0),
             marks);
    // The cash update says it marked nothing.
    QCOMPARE(db().call("Clinical_Area..sp_PulmoUpdateCash", {orNo, "1005", "PA"}).value(0, "Marked").toInt(), 0);
    w->close();
}

// Eight workstations post 15 times three lines each on one hospital file: every posting has its own
// reference and every line its own request number. A busy refusal is retried (bounded, counted).
void TstCashPosting::eightProcessesPostDistinctNumbers()
{
    // When this variable names a database file, the process is a worker started by this same slot:
    // it posts against that file and returns. Otherwise it is the parent that starts the workers.
    const char* kWorker = "QUELLORA_CP_WORKER_DB";
    const int postings = 15;
    const QList<Line> lines{{"PA", m_exam1, "EXAM 1", "1", "150.00"},
                            {"PA", m_exam2, "EXAM 2", "1", "200.00"},
                            {"PA", m_exam1, "EXAM 1", "2", "300.00"}};
    // Each worker makes 15 postings under a non-OR key; every posting draws one reference and
    // three request numbers.
    if (const QString path = qEnvironmentVariable(kWorker); !path.isEmpty()) {
        qdb::Database shared(path);
        int retries = 0;
        for (int i = 0; i < postings; ++i) {
            for (int attempt = 0;; ++attempt) {
                try {
                    cashposting::post(shared, header("PA3006"), lines);
                    break;
                } catch (const qdb::DbError& e) {
                    // Only errors mentioning "busy" are retried, and only while attempt is below
                    // 50. Any other error, or a busy error on attempt 50, fails the worker and
                    // gives a nonzero exit code.
                    QVERIFY2(QString::fromUtf8(e.what()).contains("busy", Qt::CaseInsensitive) && attempt < 50, e.what());
                    ++retries;
                }
            }
        }
        qInfo("retries: %d", retries);
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.db");
    // The TRUNCATE checkpoint moves SQLite's write-ahead log into the main file, so copying that
    // file alone captures everything committed so far.
    db().execScript("PRAGMA wal_checkpoint(TRUNCATE)");
    QVERIFY(QFile::copy(m_t->path(), path));
    const auto postedRows = [&](qdb::Database& d) {
        // Counts the walk-in's requests with charge-slip references (C…R): total rows, distinct
        // request numbers and distinct references.
        return d.query("SELECT count(*), count(DISTINCT RequestNum), count(DISTINCT RefNum) "
                       "FROM CLINICAL_AREA..tbPulmoMaster WHERE IDNum = ? AND RefNum LIKE 'C%R'",
                       {m_walkIn});
    };
    const qdb::RecordSet before = postedRows(db());
    QList<QProcess*> children;
    for (int i = 0; i < 8; ++i) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWorker, path);
        // Workers run without a display, and each runs only this slot through the test binary's
        // function-name argument.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        // Merging the channels lets readAll return a failed worker's whole output as the failure
        // text.
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"eightProcessesPostDistinctNumbers"});
        children << p;
    }
    for (QProcess* p : children) {
        // Each worker gets up to 300000 ms, five minutes, to finish.
        QVERIFY(p->waitForFinished(300000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAll().constData());
    }
    qdb::Database d(path);
    const qdb::RecordSet posted = postedRows(d);
    // Every number distinct across the file: the earlier postings' and the workers'.
    QCOMPARE(posted.value(0, 0).toInt() - before.value(0, 0).toInt(), 8 * postings * 3);
    // The distinct request count equals the total, counted over the earlier rows as well as the
    // workers' rows.
    QCOMPARE(posted.value(0, 1).toInt(), posted.value(0, 0).toInt());
    // 8 × 15 = 120 new distinct references, one per posting.
    QCOMPARE(posted.value(0, 2).toInt() - before.value(0, 2).toInt(), 8 * postings);
}

void TstCashPosting::surnameOfTheCashLinkName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("surname");
    // The surname is the text before the comma, or the first word when there is no comma; empty
    // stays empty.
    QTest::newRow("comma") << "DELA CRUZ, JUAN P"
                           << "DELA CRUZ";
    QTest::newRow("no comma") << "SANTOS MARIA"
                              << "SANTOS";
    QTest::newRow("one word") << "SANTOS"
                              << "SANTOS";
    QTest::newRow("empty") << ""
                           << "";
}

void TstCashPosting::surnameOfTheCashLinkName()
{
    QFETCH(QString, name);
    QFETCH(QString, surname);
    QCOMPARE(cashpatient::surname(name), surname);
}

void TstCashPosting::listingOpensOnWalkInsAndDisplaysTheChosenOne()
{
    const qdb::RecordSet walkIn =
        db().query("SELECT LastName, FirstName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?", {m_walkIn});
    openers::CashPatient h;
    // The name and receipt are padded with spaces; the label and the posting window show them
    // trimmed.
    h.PatientName = " " + walkIn.text(0, 0) + ", " + walkIn.text(0, 1) + " ";
    h.AssessNum = " OR500103 ";
    QStringList grid;
    QString orNo, room, sex;
    qui::ModalScript::once<frmCashPatient>([&](frmCashPatient* w) {
        QCOMPARE(w->cboSearchBy->currentText(), QString("Walk In"));
        QVERIFY(w->cmdAddNew->isEnabled());
        QCOMPARE(w->lblPatientName->text(), h.PatientName.trimmed());
        // The search box holds the surname with the leading space of the padded name still in
        // place.
        QCOMPARE(w->txtName->text(), " " + walkIn.text(0, 0));
        QVERIFY(w->grdOutPatient->rowCountData() >= 1);
        bool found = false;
        for (int r = 0; r < w->grdOutPatient->rowCountData() && !found; ++r)
            if (w->grdOutPatient->text(r, 1) == m_walkIn)
                found = w->grdOutPatient->setCurrentRowIndex(r);
        QVERIFY(found);
        w->cboSearchBy->setCurrentIndex(0);
        // The other search choice disables Add Walk-In; index 1 is selected again before Display.
        QVERIFY(!w->cmdAddNew->isEnabled());
        w->cboSearchBy->setCurrentIndex(1);
        // Registered before Display is clicked, so the callback runs when the posting window opens
        // modally inside that click.
        qui::ModalScript::once<frmOutPatient>([&](frmOutPatient* p) {
            orNo = p->txtOrNo->text();
            room = p->txtRoomNo->text();
            for (int r = 1; r < p->grdTable->Rows(); ++r)
                grid << p->grdTable->CellText(r, 1) + "|" + p->grdTable->CellText(r, 2) + "|" + p->grdTable->CellText(r, 7);
        });
        QTest::mouseClick(w->cmdDisplay, Qt::LeftButton);
        // Display hides the listing once the posting window has been handled.
        QVERIFY(!w->isVisible());
    });
    QVERIFY(openers::open("frmCashPatient", h));
    QCOMPARE(orNo, QString("OR500103"));
    QCOMPARE(room, QString("OPD"));
    // Each line under the department's code with its own exam's classification, in the assessment's order.
    QStringList expected;
    const qdb::RecordSet items =
        db().query("SELECT ItemID FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR500103' ORDER BY LineID");
    for (int r = 0; r < items.rowCount(); ++r)
        expected << "PA|" + items.text(r, 0) + "|" + classOf(items.text(r, 0));
    QCOMPARE(expected.size(), 2);
    // The two exams must have different classes, so the grid check would catch a class taken from
    // the wrong line.
    QVERIFY2(classOf(items.text(0, 0)) != classOf(items.text(1, 0)), "the two exams' classes must differ");
    QCOMPARE(grid, expected);
    const QString t = trail();
    // The trail records the opening, the posting window, the Display click and the listing's exit
    // in this order.
    QVERIFY2(
        t.contains("Open Cash Patient Listing Form; Open Out-Patient Request Entry Form; Click Display and Exit Cash Patient "
                   "Listing Form; Exit Cash Patient Listing Form; "),
        qPrintable(t));
}

// The out-patient and in-patient picks of the department search: a text that finds nobody leaves the
// listing as it was; a pick fills the posting window from the component's record (room "OPD" or the
// admission's room, the attending doctor only for an in-patient, town and province joined) with the
// Cash Link item's lines, and the listing closes before the posting window shows.
void TstCashPosting::outAndInPatientPicksFillThePostingWindow_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("listing");
    QTest::newRow("out-patient") << "Out-Patient" << int(clsLumiket::OutPatients);
    QTest::newRow("in-patient") << "In-Patient" << int(clsLumiket::InPatients);
}

void TstCashPosting::outAndInPatientPicksFillThePostingWindow()
{
    QFETCH(QString, source);
    QFETCH(int, listing);
    const bool inPatient = listing == clsLumiket::InPatients;
    // A patient of that kind whose number settles one patient, with a doctor for the in-patient.
    const QString number =
        db().scalar(inPatient ? "SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND coalesce(DoctorID1, '') <> '' "
                                "AND RoomID IS NOT NULL ORDER BY IdNum LIMIT 1"
                              : "SELECT IdNum FROM PATIENT_DATA..tbOutPatient ORDER BY IdNum LIMIT 1")
            .toString();
    QVERIFY(!number.isEmpty());
    // A separate component loads the same patient, and its record supplies the expected values for
    // the window.
    clsLumiket probe;
    QVERIFY(probe.PatientListing(number, listing, false));
    const DeptInpatientRecord in = probe.Inpatient();
    // For an in-patient, the shared fields come from the in-patient record viewed through its
    // DeptPatientRecord base.
    const DeptPatientRecord p = inPatient ? static_cast<const DeptPatientRecord&>(in) : probe.Outpatient();
    QVERIFY(!p.LastName.isEmpty());
    if (inPatient)
        QVERIFY(!in.AttendingDrID.isEmpty() && !in.RoomID.isEmpty());

    openers::CashPatient h;
    // A name that finds nobody leaves the listing empty before the search.
    h.PatientName = "NOBODY-AT-ALL";
    h.AssessNum = " OR500103 ";
    bool stayedOnNoPick = false, closedBeforePosting = false;
    QStringList shown, grid;
    bool nursing = true;
    qui::ModalScript::once<frmCashPatient>([&](frmCashPatient* w) {
        w->cboSearchBy->setCurrentIndex(w->cboSearchBy->findText(source));
        // Add Walk-In is disabled for both out- and in-patient search.
        QVERIFY(!w->cmdAddNew->isEnabled());
        // Nobody by that text: no pick list, no posting window, the listing as it was.
        w->txtName->setText("ZZNOBODY");
        QTest::keyClick(w->txtName, Qt::Key_Return);
        // Read right after the failed search: the listing is still visible and no posting window
        // has been shown.
        stayedOnNoPick = w->isVisible() && !qui::ModalScript::shownClasses().contains("frmOutPatient");
        qui::ModalScript::once<frmOutPatient>([&](frmOutPatient* o) {
            closedBeforePosting = !w->isVisible();
            shown << o->txtHospNo->text() << o->txtOPDNo->text() << o->txtSname->text() << o->txtFname->text()
                  << o->txtMname->text() << o->txtRoomNo->text() << o->txtBirth->text() << o->txtAge->text()
                  << (o->optSex[0]->isChecked() ? "M" : "F") << checkedCivil(o)
                  << o->txtHouse->text() << o->txtBarangay->text() << o->txtTown->text() << o->txtDoctorID->text()
                  << o->txtDoctor->text() << o->txtOrNo->text();
            grid = gridRows(o);
            nursing = o->NursingRequest();
        });
        // Typing the number and pressing Return makes the pick that opens the posting window.
        w->txtName->setText(number);
        QTest::keyClick(w->txtName, Qt::Key_Return);
    });
    QVERIFY(openers::open("frmCashPatient", h));
    QVERIFY(stayedOnNoPick);
    QVERIFY(closedBeforePosting);
    QCOMPARE(shown, (QStringList{p.HospitalNumber, p.IdNumber, p.LastName, p.FirstName, p.MiddleName,
                                 inPatient ? in.RoomID : "OPD", p.BirthDate, p.Age, p.Sex == "M" ? "M" : "F",
                                 QString::number(cashpatient::civilOption(p.CivilStatus) < 0 ? 1
                                                                                               : cashpatient::civilOption(p.CivilStatus)),
                                 p.HouseStreet, p.Barangay, p.Town + ", " + p.Province, inPatient ? in.AttendingDrID : "",
                                 inPatient ? in.AttendingDr : "", "OR500103"}));
    QCOMPARE(grid, (QStringList{"PA|" + m_exam1 + "|" + classOf(m_exam1), "PA|" + m_exam2 + "|" + classOf(m_exam2)}));
    // A window opened from a pick is not a nursing request.
    QVERIFY(!nursing);
    // The pick reaches the posting window without a Display click, so the trail has no such entry.
    QVERIFY(!trail().contains("Click Display"));
}

void TstCashPosting::displayWithoutARowSaysSo()
{
    openers::CashPatient h;
    h.PatientName = "NOBODY-AT-ALL";
    qui::ModalScript::once<frmCashPatient>([&](frmCashPatient* w) {
        // The placeholder name finds no row.
        QCOMPARE(w->grdOutPatient->rowCountData(), 0);
        QTest::mouseClick(w->cmdDisplay, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    });
    QVERIFY(openers::open("frmCashPatient", h));
    // Display with no row only shows a message; no posting window opens.
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Select a name first!"});
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmOutPatient"));
    // Close writes the exit text, and the unload writes it again.
    QVERIFY(trail().endsWith("Exit Cash Patient Listing Form; Exit Cash Patient Listing Form; "));
}

void TstCashPosting::addWalkInSearchesAgain()
{
    openers::CashPatient h;
    h.PatientName = "ZZNEWCOMER, ANA";
    int before = -1, after = -1;
    qui::ModalScript::once<frmCashPatient>([&](frmCashPatient* w) {
        before = w->grdOutPatient->rowCountData();
        // Replaces the frmAddWalkIn opener with one that inserts a cash patient matching the
        // listing's name and reports a new entry.
        openers::add<openers::AddWalkIn>("frmAddWalkIn", [&](openers::AddWalkIn& a) {
            db().exec("INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName, MiddleName, Sex, RegDate) "
                      "VALUES ('W8888', 'ZZNEWCOMER', 'ANA', '', 'F', '2026-03-05 10:00:00')");
            a.NewEntry = true;
        });
        QTest::mouseClick(w->cmdAddNew, Qt::LeftButton);
        after = w->grdOutPatient->rowCountData();
        w->close();
    });
    QVERIFY(openers::open("frmCashPatient", h));
    // Registers the patients openers again, so frmAddWalkIn no longer opens this slot's scripted
    // version.
    patients::registerOpeners();
    QCOMPARE(before, 0);
    // The listing starts empty and, after the new entry, searches again and finds the one inserted
    // row.
    QCOMPARE(after, 1);
}

void TstCashPosting::registeredWalkInReachesThePostingWindow()
{
    openers::OutRequest h;
    h.IdNumber = m_walkIn;
    h.CashBasis = true;
    h.CashOrNum = "OR500103";
    // Opened non-modal, so the call returns while the posting window stays open and can be found
    // among the top-level widgets.
    h.Modal = false;
    QVERIFY(openers::open("frmOutRequest", h));
    frmOutPatient* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmOutPatient*>(top); p && p->isVisible())
            w = p;
    // When no posting window is visible, the failure shows whatever messages came up instead.
    QVERIFY2(w, qPrintable(qui::MsgScript::texts().join(" | ")));
    QCOMPARE(w->txtHospNo->text(), m_walkIn);
    QCOMPARE(w->txtOrNo->text(), QString("OR500103"));
    // Three rows: row 0 plus the receipt's two lines.
    QCOMPARE(w->grdTable->Rows(), 3);
    // Save posts both lines under the receipt and closes the window.
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Requests has been saved."});
    QVERIFY(!w->isVisible());
    QCOMPARE(counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR500103'"), 2);
    QVERIFY(trail().endsWith("Click Save; Exit Out-Patient Request Entry Form; "));
    // frmOutRequest never shows modally on the cash path; the posting window opens directly.
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmOutRequest"));
}

// Without an OR number a coded line of amount 0 is refused: the message, the editor over its quantity,
// nothing written and no number drawn; what is typed into the editor never reaches the grid.
void TstCashPosting::zeroAmountIsRefusedAtItsQuantity()
{
    frmOutPatient* w = qui::fresh<frmOutPatient>();
    w->txtHospNo->setText(m_walkIn);
    w->txtOPDNo->setText(m_walkIn);
    w->txtOrNo->setText("PA3006");
    qui::EntryGrid* g = w->grdTable;
    // Row 0 plus the two lines below.
    g->SetRows(3);
    const QStringList rows[2] = {{"PA", m_exam1, "EXAM 1", "150.00", "1", "150.00"},
                                 {"PA", m_exam2, " EXAM 2 ", "0.00", "0", "0.00"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            g->SetCellText(r + 1, c + 1, rows[r][c]);
    w->show();
    const int slips = slipCounter(), requests = requestCounter();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Please indicate the quantity for the exam 'EXAM 2'."});
    // The refusal puts the cursor on row 2, column 5, the zero line's quantity, and opens the
    // editor there holding "0".
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 5);
    QVERIFY(w->txtEntry->isVisible());
    QCOMPARE(w->txtEntry->text(), QString("0"));
    QTest::keyClicks(w->txtEntry, "3");
    // Typing into the editor does not change the cell; the cell still reads "0".
    QCOMPARE(g->CellText(2, 5), QString("0"));
    QVERIFY(w->isVisible());
    // The window stays open with Save enabled, so the user can correct the line and save again.
    QVERIFY(w->cmdSave->isEnabled());
    QCOMPARE(slipCounter(), slips);
    QCOMPARE(requestCounter(), requests);
    w->close();
}

QTEST_MAIN(TstCashPosting)
#include "tst_cashposting.moc"
