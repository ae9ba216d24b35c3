// The receivable entry: its save by Dept.ID and mode (request rows, bills, heart-station rows, the
// billing update), the checks before anything is written, the slip under its key, and the window's
// loads through the receivable search's hand-over.
#include "billing/Openers.h"
#include "billing/ReceivableSaver.h"
#include "billing/frmReceivableEntry.h"
#include "core/DoctorCode.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/CodeSearch.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace receivablesave;

// Tests the receivable entry at two levels. The receivablesave functions check, save and writeSlip
// are called directly on a demo TestDb with values built by header() and line(); Header and
// QList<Line> are registered as metatypes here so they can be test-data columns.
// frmReceivableEntry is opened through the billing openers with a hand-over, or loaded with
// Form_Load and driven by its grid handlers, while scripted message boxes and modal handlers
// answer for the user. The database persists across the test functions, so the save tests measure
// row-count differences.
Q_DECLARE_METATYPE(receivablesave::Header)
Q_DECLARE_METATYPE(QList<receivablesave::Line>)
using namespace modGlobals;

namespace {

// The default header passes every doctor check, code "0" with a name, as the "nothing to write"
// row shows by reaching the line checks.
Header header(const char* id = "50001")
{
    Header h;
    h.idNum = id;
    h.hospNum = "H1";
    h.room = "301";
    h.doctorID = "0";
    h.doctorName = "DR. OUTSIDE";
    return h;
}

// Fields in Line's order: grid row, Dept.ID, code, description "ITEM " plus the code, quantity and
// amount; empty Dept.ID and code make a blank row.
Line line(int row, const char* dept, const char* code, const char* qty = "1", const char* amount = "100.00")
{
    return Line{row, dept, code, QString("ITEM ") + code, qty, amount};
}

qlonglong count(qdb::Database& db, const QString& sql, const qdb::Params& p = {}) { return db.scalar(sql, p).toLongLong(); }

} // namespace

class TstReceivable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qui::MsgScript::enable();
        // Both scripts are enabled once here; init clears their queues before each test.
        qui::ModalScript::enable();
        QDir().mkpath(m_dir.filePath("program/Reports"));
        // The charge slip report is copied into a temporary program folder, and the app path is
        // set before the database is created.
        QVERIFY(QFile::copy(qEnvironmentVariable("QUELLORA_SOURCE_DIR") + "/Reports/PulmoChargeSlip_New.rpt",
                            m_dir.filePath("program/Reports/PulmoChargeSlip_New.rpt")));
        modMain::SetAppPath(m_dir.filePath("program"));
        // TestDb(true) supplies the demo rows the load tests look up, such as an HS nurse request
        // and the OR600001 payment.
        m_t = std::make_unique<TestDb>(true);
        gobjCodeSearch.reset(new clsCodeSearch);
        gstrEmployeeCode = "1002";
        gstrRevenueID = "PA";
        billing::registerOpeners();
    }
    void cleanupTestCase()
    {
        qui::resetWindows();
        openers::clear();
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    void init()
    {
        qui::MsgScript::reset();
        qui::ModalScript::reset();
    }

    void checks_data()
    {
        QTest::addColumn<Header>("h");
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QString>("refusal");
        Header noDoctor = header();
        noDoctor.doctorName.clear();
        // The missing doctor name is refused even with no lines, so the doctor is checked before
        // anything else.
        QTest::newRow("doctor first") << noDoctor << QList<Line>{} << "Pls. supply requesting doctor.";
        Header unknownCode = header();
        unknownCode.doctorID = "9999";
        // Code 9999 names no doctor and is refused with doctorcode's own text before the empty
        // line list is looked at.
        QTest::newRow("a code that names no doctor, before the lines")
            << unknownCode << QList<Line>{} << doctorcode::unknownText("9999");
        Header listedCode = unknownCode;
        listedCode.doctorID = "1001";
        // doctorListed marks code 1001 as taken from the list, which the "a code of the list" row
        // expects to pass.
        listedCode.doctorListed = true;
        // Blanks alone are no code.
        Header blankCode = header();
        blankCode.doctorID = "   ";
        // Three blanks get the missing-doctor text although the name DR. OUTSIDE is set.
        QTest::newRow("a code of blanks is no code")
            << blankCode << QList<Line>{line(1, "PA", "A1")} << "Pls. supply requesting doctor.";
        QTest::newRow("a code of the list") << listedCode << QList<Line>{line(1, "PA", "A1")} << "";
        // A list whose only row is blank gets the nothing-to-save refusal, since blank rows are
        // skipped.
        QTest::newRow("nothing to write") << header() << QList<Line>{line(1, "", "")}
                                          << "There is nothing to save: enter at least one line.";
        QTest::newRow("a Dept.ID not charged here")
            << header() << QList<Line>{line(1, "PA", "A1"), line(2, "EQ", "E1")}
            << "Line 2 (EQ E1) is of a department this window does not charge: change its Dept.ID.";
        QTest::newRow("a nurse's HS row")
            << header() << QList<Line>{line(1, "HS", "HK01")}
            << "Line 1 (HS HK01) is of a department this window does not charge: change its Dept.ID.";
        // "0" is outside 1 to 9,999; an empty amount is refused as not an amount.
        QTest::newRow("quantity") << header() << QList<Line>{line(1, "PA", "A1", "0")}
                                  << "Line 1 (PA A1): the quantity is not a number from 1 to 9,999.";
        QTest::newRow("amount") << header() << QList<Line>{line(1, "MD", "D1", "1", "")}
                                << "Line 1 (MD D1): the amount is not an amount.";
        QTest::newRow("blank rows skipped") << header() << QList<Line>{line(1, "", ""), line(2, "PA", "A1"), line(3, "", "")}
                                            << "";
    }
    void checks()
    {
        QFETCH(Header, h);
        QFETCH(QList<Line>, lines);
        QFETCH(QString, refusal);
        const std::optional<Refusal> r = check(h, lines);
        // An empty expected text means check returns no refusal.
        QCOMPARE(r ? r->text : QString(), refusal);
    }

    // PA, MD, HK, HN: four request numbers; a request row and a bill for PA (kind "O"), a fee bill for
    // MD, a heart-station request and bill for HK, a heart-station request for HN; the billing update.
    void plainSaveMatrix()
    {
        auto& d = m_t->db();
        // Counted first because the database keeps the bills of earlier tests.
        const qlonglong bills = count(d, "SELECT count(*) FROM BILLING..tbBillTransaction");
        const Result r = save(d, header(),
                              {line(1, "PA", "A1"), line(2, "", ""), line(3, "MD", "1005", "1", "700"),
                               line(4, "HK", "HK01", "2", "900"), line(5, "HN", "HN01")},
                              "1002");
        // One slip reference covers all lines; it starts with "C" and ends with "PA".
        QVERIFY(r.refNum.startsWith("C") && r.refNum.endsWith("PA"));
        // Four request numbers for five rows, the blank row 2 getting none; they follow line
        // order, so index 0 is PA and index 2 is HK.
        QCOMPARE(r.requestNumbers.size(), 4);
        const qdb::RecordSet pa = d.query("SELECT PatientType, RefNum, NurseRequestNum, ItemID FROM CLINICAL_AREA..tbPulmoMaster "
                                          "WHERE RequestNum = ?",
                                          {r.requestNumbers[0]});
        QCOMPARE(pa.rowCount(), 1);
        QCOMPARE(pa.text(0, "PatientType"), QString("O"));
        QCOMPARE(pa.text(0, "RefNum"), r.refNum);
        // Outside nurse mode the PA row's nurse request number is its own request number.
        QCOMPARE(pa.text(0, "NurseRequestNum"), r.requestNumbers[0]);
        // Two new bill rows, the PA bill and the MD fee bill; the HK bill goes to the heart
        // station's own table.
        QCOMPARE(count(d, "SELECT count(*) FROM BILLING..tbBillTransaction") - bills, 2);
        QCOMPARE(count(d, "SELECT count(*) FROM BILLING..tbBillTransaction WHERE RefNum = ? AND RevenueID = 'MD'", {r.refNum}),
                 1);
        // HK and HN each make a heart-station request under the slip reference; only HK gets a
        // heart-station bill, and these requests are of patient type "I" while the PA row is "O".
        QCOMPARE(count(d, "SELECT count(*) FROM CARDIO..tbHrtMaster WHERE RefNum = ?", {r.refNum}), 2);
        QCOMPARE(d.scalar("SELECT PatientType FROM CARDIO..tbHrtMaster WHERE RequestNum = ?", {r.requestNumbers[2]}).toString(),
                 QString("I"));
        QCOMPARE(count(d, "SELECT count(*) FROM CARDIO..tbHrtBill WHERE RefNum = ?", {r.refNum}), 1);
        // One row for 50001 holds only while this is the first save of that number; modes saves
        // 50001 again later, in declaration order.
        QCOMPARE(count(d, "SELECT count(*) FROM BILLING..tbReceivableInfo WHERE IdNum = '50001'"), 1);
    }

    // Cash basis: no slip number; the PA row carries the OR number and an empty nurse number and gets
    // no bill; the fee bill carries an empty reference. Nurse mode: the loaded row's nurse number, a
    // row below it its own request number.
    void modes()
    {
        auto& d = m_t->db();
        Header cash = header();
        cash.cashBasis = true;
        cash.cashOrNum = "OR777";
        // Only the MD fee bill is added, since the cash PA line gets none.
        const qlonglong bills = count(d, "SELECT count(*) FROM BILLING..tbBillTransaction");
        const Result c = save(d, cash, {line(1, "PA", "A2"), line(2, "MD", "1006")}, "1002");
        QCOMPARE(c.refNum, QString());
        const qdb::RecordSet pa = d.query("SELECT RefNum, NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
                                          {c.requestNumbers[0]});
        QCOMPARE(pa.text(0, "RefNum"), QString("OR777"));
        QCOMPARE(pa.text(0, "NurseRequestNum"), QString());
        QCOMPARE(count(d, "SELECT count(*) FROM BILLING..tbBillTransaction") - bills, 1);
        // The newest bill row by TransID is the fee bill, and its reference is empty.
        QCOMPARE(d.scalar("SELECT RefNum FROM BILLING..tbBillTransaction ORDER BY TransID DESC LIMIT 1").toString(), QString());

        Header nurse = header();
        nurse.nurseMode = true;
        // Indexed by grid row with entry 0 unused: row 1 takes "NR9", and row 2, past the list's
        // end, gets its own request number.
        nurse.nurseReqNums = {"", "NR9"};
        const Result n = save(d, nurse, {line(1, "PA", "A3"), line(2, "PA", "A4")}, "1002");
        QCOMPARE(d.scalar("SELECT NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {n.requestNumbers[0]})
                     .toString(),
                 QString("NR9"));
        QCOMPARE(d.scalar("SELECT NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {n.requestNumbers[1]})
                     .toString(),
                 n.requestNumbers[1]);
    }

    void slipUnderItsKey()
    {
        auto& d = m_t->db();
        writeSlip(d, "OR778", {line(1, "PA", "A1", "2", "300.00"), line(2, "", "")}, "1002");
        QCOMPARE(count(d, "SELECT count(*) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = 'OR778'"), 1);
        QCOMPARE(d.scalar("SELECT Quantity FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = 'OR778'").toDouble(), 2.0);
    }

    // Nurse mode loads the heart station's requested items as "HS" rows; cash basis the paid lines,
    // locked, with their total; the select's header replaces the load's.
    void loadsThroughTheHandOver()
    {
        auto& d = m_t->db();
        // A demo admission with an HS nurse request is looked up rather than named.
        const QString nurseAdm =
            d.scalar("SELECT IdNum FROM STATION..tbNurseCommunicationFile WHERE RevenueID = 'HS' LIMIT 1").toString();
        QVERIFY(!nurseAdm.isEmpty());
        int rows = -1;
        QString first, reqNum;
        // Runs when the opener shows the window modally; grid row 1 should hold an HS line with
        // nurse request number "HS1", and the last name is the hand-over's text trimmed of its
        // blanks.
        qui::ModalScript::once<frmReceivableEntry>([&](frmReceivableEntry* w) {
            rows = w->grdInput->Rows();
            first = w->grdInput->CellText(1, 1);
            reqNum = w->mstrNurseReqNums.value(1);
            QCOMPARE(w->txtLname->text(), QString("SEARCHED"));
            QVERIFY(w->cmdSave->isEnabled());
        });
        openers::ReceivableEntry h;
        h.AdmissionNumber = nurseAdm;
        h.IdNum = nurseAdm;
        h.LastName = " SEARCHED ";
        h.NurseCommnunication = true;
        QVERIFY(openers::open("frmReceivableEntry", h));
        // Four grid rows after the nurse load, with Dept.ID "HS" in the first line.
        QCOMPARE(rows, 4);
        QCOMPARE(first, QString("HS"));
        QCOMPARE(reqNum, QString("HS1"));
        QVERIFY(qui::MsgScript::texts().contains("Save changes?")); // closed after a nurse load

        // The cash load's admission is found by the OR number OR600001 in the heart-station
        // requests.
        const QString paidAdm = d.scalar("SELECT IdNum FROM CARDIO..tbHrtMaster WHERE RefNum = 'OR600001' LIMIT 1").toString();
        QString gross;
        bool locked = false;
        qui::ModalScript::once<frmReceivableEntry>([&](frmReceivableEntry* w) {
            rows = w->grdInput->Rows();
            gross = w->txtGross->text();
            locked = w->grdInput->IsCellLocked(1, 1);
        });
        openers::ReceivableEntry c;
        c.AdmissionNumber = paidAdm;
        c.CashBasis = true;
        c.CashOrNum = "OR600001";
        QVERIFY(openers::open("frmReceivableEntry", c));
        QCOMPARE(rows, 4);
        // The paid lines total 3,250.00 in the gross box, and their cells are locked.
        QCOMPARE(gross, QString("3,250.00"));
        QVERIFY(locked);
    }

    // A "PA" code looked up: "STATION", quantity 1, Amt/Item and Amount the exam's RateA (+ 500 with
    // Portable); "STAT/BEDSIDE" raises the amount by a quarter at the next Enter in Quantity.
    void lookupAndStatBedside()
    {
        auto& d = m_t->db();
        const qdb::RecordSet exam = d.query("SELECT QelExamID, RateA FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' "
                                            "AND Active = 1 AND RateA > 0 ORDER BY QelExamID LIMIT 1");
        // The first active PA exam with a positive RateA supplies the expected amounts.
        const qdb::Money rate = *qdb::Money::fromValue(exam.value(0, 1));
        frmReceivableEntry* w = qui::instance<frmReceivableEntry>();
        // Form_Load runs directly, outside the opener, with an admission number that finds no one.
        w->SearchRowAdmission = "NOBODY";
        w->Form_Load();
        w->txtOrNo->setText("OR1"); // no current-charges warning for a cash entry
        w->grdInput->SetCellText(1, 1, "PA");
        w->grdInput->SetCellText(1, 2, exam.text(0, 0));
        // The code column's button click runs the look-up; column 6 must equal the rate's plain
        // text and column 8 hold "LR".
        w->grdInput_ButtonClick(1, 2);
        QCOMPARE(w->grdInput->CellText(1, 4), QString("STATION"));
        QCOMPARE(w->grdInput->CellText(1, 5), QString("1"));
        QCOMPARE(w->grdInput->CellText(1, 6), rate.plain());
        QCOMPARE(w->grdInput->CellText(1, 8), QString("LR"));
        QVERIFY(w->cmdSave->isEnabled());
        w->chkPortable->setChecked(true);
        // Looked up again with Portable checked, the amount in column 7 becomes RateA plus 500.
        w->grdInput_ButtonClick(1, 2);
        QCOMPARE(w->grdInput->CellText(1, 7), (rate + qdb::Money::fromPesos(500)).plain());
        w->grdInput->SetCellText(1, 4, "STAT/BEDSIDE");
        w->grdInput->SetCellText(1, 5, "2");
        w->grdInput->SetRowCol(1, 5);
        // 13 is the carriage-return code of Enter; on Quantity with STAT/BEDSIDE in column 4 the
        // amount is redone as (RateA + 500) × 2 × 125%, so a rate of 1,000 gives 3,000 then 3,750.
        w->grdInput_KeyPress(13);
        QCOMPARE(w->grdInput->CellText(1, 7),
                 (rate + qdb::Money::fromPesos(500)).times(2).percent(qdb::Decimal::whole(125)).plain());
        // The gross equals this amount, the only priced line.
        QCOMPARE(w->txtGross->text(), w->grdInput->CellText(1, 7));
        // A Dept.ID that takes no look-up keeps its code as typed.
        w->grdInput->SetCellText(2, 1, "RN");
        w->grdInput->SetCellText(2, 2, "X9");
        w->grdInput_ButtonClick(2, 2);
        // No description is filled for RN.
        QCOMPARE(w->grdInput->CellText(2, 3), QString());
        qui::unload<frmReceivableEntry>();
    }

    // Save and Print: the lines saved under a new reference, the slip printed from the buffer rows of
    // that reference, the window closed.
    void savePrintPrintsTheSlipOfItsReference()
    {
        auto& d = m_t->db();
        const QString exam = d.scalar("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' AND Active = 1 "
                                      "AND RateA > 0 ORDER BY QelExamID LIMIT 1")
                                 .toString();
        frmReceivableEntry* w = qui::instance<frmReceivableEntry>();
        // Header fields set directly: id 50002, hospital H2, OR number OR1 and the outside doctor
        // code 0 with its name.
        w->SearchRowAdmission = "NOBODY";
        w->Form_Load();
        w->txtIdNum->setText("50002");
        w->txtHospNum->setText("H2");
        w->txtOrNo->setText("OR1");
        w->txtDoctorID->setText("0");
        w->txtDoctor->setText("DR. OUTSIDE");
        w->grdInput->SetCellText(1, 1, "PA");
        w->grdInput->SetCellText(1, 2, exam);
        w->grdInput_ButtonClick(1, 2);
        QString text;
        // Queued before the click; the slip viewer opens modally and its text is kept for the
        // checks after.
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
            QCOMPARE(v->windowTitle(), QString("Charge Slip Printing"));
            text = v->report()->toText();
        });
        w->show();
        // Save and Print sets mstrRefNum to the new reference; the printed text must name it and
        // the exam, and one slip row must carry it.
        w->cmdSavePrint_Click();
        QVERIFY2(text.contains("Reference: " + w->mstrRefNum), qPrintable(text));
        QVERIFY(text.contains(exam));
        QCOMPARE(d.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ?", {w->mstrRefNum}).toInt(), 1);
        // The entry window is closed after printing.
        QVERIFY(!w->isVisible());
    }

private:
    // Members are destroyed in reverse order, so m_dir and its copied report outlive m_t.
    QTemporaryDir m_dir;
    std::unique_ptr<TestDb> m_t;
};

QTEST_MAIN(TstReceivable)
#include "tst_receivable.moc"
