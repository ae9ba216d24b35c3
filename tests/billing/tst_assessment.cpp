// The cash assessment window as a clerk uses it: the grid walk through the window's own editors, the
// doctor's-fee line, the Type editor, the surcharge boxes, the in-patient picker, and Save and Print
// on the demo hospital; the surcharge tick held under the save's dialogs (the slip prints what was
// saved), where the editor stands, and the doctor's and walk-in boxes by keyboard.
#include "billing/Openers.h"
#include "billing/frmAssessment.h"
#include "billing/frmCashWalkIn.h"
#include "core/DoctorCode.h"
#include "core/LineLookup.h"
#include "core/Openers.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Money.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace modGlobals;
using W = frmAssessment;

Q_DECLARE_METATYPE(linelookup::Stale)

class TstAssessment : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qui::MsgScript::enable();
        qui::ModalScript::enable();
        QDir().mkpath(m_dir.filePath("program/Reports"));
        QVERIFY(QFile::copy(qEnvironmentVariable("QUELLORA_SOURCE_DIR") + "/Reports/ChargeSlipNew.rpt",
                            m_dir.filePath("program/Reports/ChargeSlipNew.rpt")));
        modMain::SetAppPath(m_dir.filePath("program"));
        m_t = std::make_unique<TestDb>(true);
        gobjCodeSearch.reset(new clsCodeSearch);
        gobjPatientSearch.reset(new clsPatientSearch);
        gobjDrug.reset(new clsDrug); // the supply and medicine look-ups
        gobjDrugList.reset(new clsListdrugs);
        gstrEmployeeCode = "1002";
        gstrRevenueID = "PA";
        billing::registerOpeners();
        m_exam = db().scalar("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' AND Active = 1 AND "
                             "coalesce(FixRate, 'Y') <> 'N' AND RateA > 0 ORDER BY QelExamID LIMIT 1")
                     .toString();
        m_exam2 = db().scalar("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE RevenueID = 'PA' AND Active = 1 AND "
                              "QelExamID <> ? ORDER BY QelExamID LIMIT 1",
                              {m_exam})
                      .toString();
        m_doctor = db().scalar("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 1").toString();
        QVERIFY(!m_exam.isEmpty() && !m_exam2.isEmpty() && !m_doctor.isEmpty());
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
        gblnIsMarkup = gblnAllowMarkup = gblnAllowValidate = gblnHolidayToday = false;
        gblnAllowWalkInEntry = true;
        gstrClientName = "X";
    }
    void cleanup() { qui::resetWindows(); }

    void opensThroughItsEntry();
    void gridWalkOfAnExamLine();
    void doctorsFeeLineGoesToAmountAndKeepsItsFee();
    void enteringACellChangesNoData();
    void leaveComesBeforeEnter();
    void surchargeBoxesAndTimer();
    void saveWritesTheAssessmentAndClosesTheWindow();
    void refusedPrintKeepsTheWindow();
    void printPutsTheSlipUnderItsNumber();
    void pickerRefusesAnAdmissionNotUnderCashBasis();
    void holidayRaisesThePriceAndSpellsTheGreeting();
    void cashBasisRules_data();
    void cashBasisRules();
    void outPatientTypeKeepsItsRoomWhenTheSearchFails();
    void aTickWhileTheCoSignerAsksLeavesTheLines();
    void aTickUnderTheSavedMessageLeavesTheSlip();
    void slipIsWrittenFromTheStoredLines();
    void theEditorStandsOverTheCellItEdits();
    void doctorsNameIsTypedOnlyAfterCodeZero_data();
    void doctorsNameIsTypedOnlyAfterCodeZero();
    void aDoctorsCodeNamesADoctorOrIsRefused_data();
    void aDoctorsCodeNamesADoctorOrIsRefused();
    void enterFromTheDoctorsNameOpensTheGridsEditor();
    void walkInChooserTakesItsFirstRowByAltS();
    void quantityLeftWithoutEnterIsStoredWithItsAmount_data();
    void quantityLeftWithoutEnterIsStoredWithItsAmount();
    void aFeeLineNamesADoctorOfTheList_data();
    void aFeeLineNamesADoctorOfTheList();
    void aLineTypedOverWithoutEnterIsRefused_data();
    void aLineTypedOverWithoutEnterIsRefused();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestDb> m_t;
    QString m_exam, m_exam2, m_doctor;
    qdb::Database& db() { return m_t->db(); }

    // A loaded window with a walk-in patient and a doctor, not shown.
    W* window()
    {
        W* w = qui::instance<W>();
        w->Form_Load();
        w->txtSname->setText("DELA CRUZ");
        w->txtFname->setText("JUAN");
        w->txtHospNum->setText("W1001");
        w->txtIDNum->setText("CASH");
        w->txtRoomClassID->setText("A");
        w->txtDoctorID->setText("0");
        w->txtDoctor->setText("DR. LUNA");
        w->cmdSave->setEnabled(true);
        w->cmdPrint->setEnabled(true);
        return w;
    }
    static void type(W* w, const QString& text)
    {
        QVERIFY(!w->txtEntry->isHidden());
        w->txtEntry->selectAll();
        QTest::keyClicks(w->txtEntry, text);
    }
    static void enter(QWidget* editor) { QTest::keyClick(editor, Qt::Key_Return); }
    // A loaded window, shown and active, with a last name typed (the frame open).
    W* shownWindow()
    {
        W* w = qui::instance<W>();
        w->Form_Load();
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the window did not become active");
        w->txtSname->setText("DELA CRUZ");
        return w;
    }
    // The grid cell (row, column) under the middle of the text editor.
    static QPair<int, int> cellUnderTheEditor(W* w)
    {
        const QPoint c = w->grdTable->viewport()->mapFrom(w->fraExams, w->txtEntry->geometry().center());
        return {w->grdTable->rowAt(c.y()) + 1, w->grdTable->columnAt(c.x())};
    }
    qint64 nextNumber() { return db().scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toLongLong(); }
    // Stat is ticked; line 1 was surcharged already (3,700.00 + 30 %), line 2 (400.00) has just got its
    // quantity 12 and Enter: 4,800.00 with its surcharge at once, 6,240.00.
    void statLinesJustTyped(W* w)
    {
        gblnIsMarkup = true;
        w->chkStat->setChecked(true);
        w->grdTable->SetRows(3);
        const QStringList codes = {m_exam, m_exam2}, prices = {"3700.00", "400.00"};
        for (int r = 1; r <= 2; ++r) {
            w->setCell(r, W::colDept, "PA");
            w->setCell(r, W::colCode, codes[r - 1]);
            w->setCell(r, W::colParticular, "EXAM " + codes[r - 1]);
            w->setCell(r, W::colType, "STAT");
            w->setCell(r, W::colPrice, prices[r - 1]);
            w->setCell(r, W::colRoutinePrice, prices[r - 1]);
            w->stampLookedUp(r, {"PA", codes[r - 1], false}); // as if looked up: the lines are priced here
        }
        w->setCell(1, W::colQuantity, "1");
        w->setCell(1, W::colAmount, "4810.00");
        w->grdTable->SetRowCol(2, W::colQuantity);
        type(w, "12");
        enter(w->txtEntry);
        QCOMPARE(w->cell(2, W::colAmount), QString("6240.00"));
        QCOMPARE(w->txtGross->text(), QString("11,050.00"));
    }
    // The slip's rows are the rows the save stored: item, quantity and amount, in order; the line
    // just typed at 6,240.00.
    void slipIsWhatWasStored(const QString& number)
    {
        const qdb::RecordSet stored = db().query("SELECT RevenueID || ItemID, Quantity, Amount FROM BILLING..tbCashAssessment "
                                                 "WHERE RefNum = ? ORDER BY LineNo",
                                                 {number});
        const qdb::RecordSet slip = db().query(
            "SELECT ItemID, Quantity, Amount FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ? ORDER BY LineID", {number});
        QCOMPARE(stored.rowCount(), 2);
        QCOMPARE(slip.rowCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(slip.text(i, 0), stored.text(i, 0));
            QCOMPARE(slip.value(i, 1).toDouble(), stored.value(i, 1).toDouble());
            QCOMPARE(slip.value(i, 2).toDouble(), stored.value(i, 2).toDouble());
        }
        QCOMPARE(stored.value(1, 2).toDouble(), 6240.0);
    }
    // Types an exam line from its Department cell to the next row.
    void examLine(W* w, const QString& quantity)
    {
        w->grdTable->SetRowCol(w->grdTable->Rows() - 1, W::colDept);
        type(w, "pa");
        enter(w->txtEntry);
        QCOMPARE(w->grdTable->Col(), int(W::colCode));
        type(w, m_exam);
        enter(w->txtEntry);
        QCOMPARE(w->grdTable->Col(), int(W::colType));
        QVERIFY(!w->cboEntry->isHidden());
        enter(w->cboEntry);
        QCOMPARE(w->grdTable->Col(), int(W::colQuantity));
        type(w, quantity);
        enter(w->txtEntry);
    }
    // Line `row` of `dept` looked up with Enter on its Department and on `code`, then walked as a
    // clerk does: a fee to its Amount (500), any other line through Type to Quantity 1.
    void lookedUpLine(W* w, int row, const QString& dept, const QString& code)
    {
        if (row >= w->grdTable->Rows())
            w->grdTable->SetRows(row + 1);
        w->grdTable->SetRowCol(row, W::colDept);
        type(w, dept);
        enter(w->txtEntry);
        QCOMPARE(w->grdTable->Col(), int(W::colCode));
        type(w, code);
        enter(w->txtEntry);
        QCOMPARE(w->cell(row, W::colCode), code);
        if (dept == "MD") {
            QCOMPARE(w->grdTable->Col(), int(W::colAmount));
            type(w, "500");
            enter(w->txtEntry);
            return;
        }
        QCOMPARE(w->grdTable->Col(), int(W::colType));
        enter(w->cboEntry);
        type(w, "1");
        enter(w->txtEntry);
        QCOMPARE(w->grdTable->Row(), row + 1);
    }
};

void TstAssessment::opensThroughItsEntry()
{
    bool seen = false;
    qui::ModalScript::once<W>([&](W* w) {
        seen = true;
        QVERIFY(!w->cmdSave->isEnabled());
        QVERIFY(!w->cmdPrint->isEnabled());
        QVERIFY(!w->fraExams->isEnabled());
        QCOMPARE(w->grdTable->Rows(), 2);
        QCOMPARE(w->cboEntry->count(), 2);
    });
    openers::Plain h;
    QVERIFY(openers::open("frmAssessment", h));
    QVERIFY(seen);
    gblnAllowWalkInEntry = false;
    W* w = qui::instance<W>();
    w->Form_Load();
    QVERIFY(w->optType[0]->isHidden());
    QVERIFY(w->chkStat->isHidden() && w->chkStatFee->isHidden());
}

// Department, Code, Type, Quantity, then the next row's Department (appended); the Amount is
// Price x Quantity and the total follows.
void TstAssessment::gridWalkOfAnExamLine()
{
    W* w = window();
    examLine(w, "2");
    const QString price = w->cell(1, W::colPrice);
    QVERIFY(!price.isEmpty());
    QCOMPARE(w->cell(1, W::colPriceEditable), QString("N"));
    QCOMPARE(w->cell(1, W::colAmount), pricing::amountOf(qdb::Decimal::whole(2), *qdb::Money::parse(price))->plain());
    QCOMPARE(w->cell(1, W::colRoutinePrice), price);
    QCOMPARE(w->grdTable->Rows(), 3);
    QCOMPARE(w->grdTable->Row(), 2);
    QCOMPARE(w->grdTable->Col(), int(W::colDept));
    QCOMPARE(w->txtGross->text(), pricing::leadingAmount(w->cell(1, W::colAmount)).toString());
    // The same exam again is refused and its Code emptied.
    w->grdTable->SetRowCol(2, W::colDept);
    type(w, "PA");
    enter(w->txtEntry);
    type(w, m_exam);
    enter(w->txtEntry);
    QCOMPARE(qui::MsgScript::texts(), QStringList({"Exam already selected.", "Invalid Code."}));
    QCOMPARE(w->cell(2, W::colCode), QString());
    QCOMPARE(w->grdTable->Col(), int(W::colCode));
}

void TstAssessment::doctorsFeeLineGoesToAmountAndKeepsItsFee()
{
    W* w = window();
    w->grdTable->SetRowCol(1, W::colDept);
    type(w, "MD");
    enter(w->txtEntry);
    QCOMPARE(w->grdTable->Col(), int(W::colCode));
    type(w, m_doctor);
    enter(w->txtEntry);
    QCOMPARE(w->grdTable->Col(), int(W::colAmount));
    QVERIFY(w->cell(1, W::colParticular).startsWith("(PF) DR. "));
    QCOMPARE(w->cell(1, W::colPrice), QString());
    type(w, "700");
    enter(w->txtEntry);
    QCOMPARE(w->cell(1, W::colAmount), QString("700.00"));
    QCOMPARE(w->grdTable->Row(), 2);
    // Enter in its Quantity cell keeps the fee; a typed amount that is no number is refused.
    w->grdTable->SetRowCol(1, W::colQuantity);
    QCOMPARE(w->txtEntry->text(), QString("1"));
    w->txtEntry->clear();
    enter(w->txtEntry);
    QCOMPARE(w->cell(1, W::colAmount), QString("700.00"));
    w->grdTable->SetRowCol(1, W::colAmount);
    type(w, "7.001");
    enter(w->txtEntry);
    QCOMPARE(qui::MsgScript::texts().last(), QString("Enter the amount as a number of pesos, with at most two decimals."));
    QCOMPARE(w->grdTable->Col(), int(W::colAmount));
}

// A visit fills only empty cells; "S" typed in the Type editor acts as picking "STAT" (the price kept),
// "R" takes the routine price.
void TstAssessment::enteringACellChangesNoData()
{
    W* w = window();
    examLine(w, "3");
    const QString amount = w->cell(1, W::colAmount);
    w->grdTable->SetRowCol(1, W::colQuantity);
    QCOMPARE(w->txtEntry->text(), QString("3"));
    w->grdTable->SetRowCol(1, W::colType);
    QCOMPARE(w->cell(1, W::colType), QString("ROUTINE"));
    const QString price = w->cell(1, W::colPrice);
    QTest::keyClick(w->cboEntry, Qt::Key_S);
    QCOMPARE(w->cell(1, W::colType), QString("STAT"));
    QCOMPARE(w->cell(1, W::colPrice), price);
    QTest::keyClick(w->cboEntry, Qt::Key_X); // discarded
    QCOMPARE(w->cell(1, W::colType), QString("STAT"));
    QTest::keyClick(w->cboEntry, Qt::Key_R);
    QCOMPARE(w->cell(1, W::colType), QString("ROUTINE"));
    QCOMPARE(w->cell(1, W::colAmount), amount);
    // The arrows move within the column and never add rows.
    QTest::keyClick(w->cboEntry, Qt::Key_Down);
    QCOMPARE(w->grdTable->Row(), 2);
    QTest::keyClick(w->cboEntry, Qt::Key_Down);
    QCOMPARE(w->grdTable->Row(), 2);
    QCOMPARE(w->grdTable->Rows(), 3);
}

void TstAssessment::leaveComesBeforeEnter()
{
    W* w = window();
    QStringList order;
    connect(w->grdTable, &qui::EntryGrid::LeaveCell, w, [&](int r, int c) { order << QString("leave %1,%2").arg(r).arg(c); });
    connect(w->grdTable, &qui::EntryGrid::EnterCell, w, [&](int r, int c) { order << QString("enter %1,%2").arg(r).arg(c); });
    w->grdTable->SetRowCol(1, W::colDept);
    order.clear();
    w->grdTable->SetRowCol(1, W::colCode);
    QCOMPARE(order, QStringList({"leave 1,1", "enter 1,2"}));
    QVERIFY(!w->txtEntry->isHidden());
    w->grdTable->SetRowCol(1, W::colParticular); // locked: no editor
    QVERIFY(w->txtEntry->isHidden() && w->cboEntry->isHidden());
}

// Price 100 x 2: Stat 260.00 and STAT; Holiday too: 300.00 after one tick; a fee keeps its amount.
void TstAssessment::surchargeBoxesAndTimer()
{
    gblnIsMarkup = true;
    W* w = window();
    w->setCell(1, W::colDept, "PA");
    w->setCell(1, W::colCode, "X1");
    w->setCell(1, W::colPrice, "100");
    w->setCell(1, W::colQuantity, "2");
    w->setCell(1, W::colAmount, "200.00");
    w->grdTable->SetRows(3);
    w->setCell(2, W::colDept, "MD");
    w->setCell(2, W::colAmount, "700.00");
    w->chkStat->setChecked(true);
    w->chkStat_Click();
    QCOMPARE(w->cell(1, W::colAmount), QString("260.00"));
    QCOMPARE(w->cell(1, W::colType), QString("STAT"));
    QCOMPARE(w->cell(2, W::colAmount), QString("700.00"));
    QCOMPARE(w->txtGross->text(), QString("960.00"));
    w->chkHoliday->setChecked(true);
    w->chkHoliday_Click();
    QCOMPARE(w->cell(1, W::colAmount), QString("260.00"));
    w->Timer3_Timer();
    QCOMPARE(w->cell(1, W::colAmount), QString("300.00"));
    gblnIsMarkup = false;
    w->chkStat->setChecked(false);
    w->chkStat_Click();
    QCOMPARE(w->cell(1, W::colAmount), QString("300.00")); // the boxes act only with mark-ups on
}

void TstAssessment::saveWritesTheAssessmentAndClosesTheWindow()
{
    W* w = window();
    // A chosen walk-in's names are kept whole, longer than the boxes let a clerk type.
    w->txtSname->setText("MONTEMAYOR-VILLAFUERTE-ZALDIVAR");
    w->txtFname->setText("MARIA CRISTINA ESPERANZA DE LOS ANGELES");
    examLine(w, "1");
    const qint64 next = db().scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toLongLong();
    w->show();
    w->cmdSave_Click();
    QCOMPARE(qui::MsgScript::texts().last(), QString("Data Successfully Saved!"));
    QVERIFY(!w->isVisible());
    const QString number = QString("PA%1").arg(next);
    QCOMPARE(db().scalar("SELECT count(*) FROM BILLING..tbCashAssessment WHERE RefNum = ?", {number}).toInt(), 1);
    QCOMPARE(db().scalar("SELECT PatientName FROM BILLING..tbCashAssessment WHERE RefNum = ?", {number}).toString(),
             QString("MONTEMAYOR-VILLAFUERTE-ZALDIVAR, MARIA CRISTINA ESPERANZA DE LOS ANGELES "));
}

// A refused save (no doctor) keeps the window and its lines; nothing is written, no number drawn.
void TstAssessment::refusedPrintKeepsTheWindow()
{
    W* w = window();
    examLine(w, "1");
    w->txtDoctorID->clear();
    w->txtDoctor->clear();
    const qint64 next = db().scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toLongLong();
    w->show();
    w->cmdPrint_Click();
    QCOMPARE(qui::MsgScript::texts(), QStringList({"Incomplete Data. Enter requesting doctor."}));
    QVERIFY(w->isVisible());
    QCOMPARE(w->cell(1, W::colCode), m_exam);
    QCOMPARE(db().scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toLongLong(), next);
    // Closing with a last name asks; No keeps it.
    qui::MsgScript::push(qui::vbNo);
    w->cmdClose_Click();
    QVERIFY(w->isVisible());
    QCOMPARE(qui::MsgScript::texts().last(), QString("Abandon current entry?"));
}

void TstAssessment::printPutsTheSlipUnderItsNumber()
{
    W* w = window();
    examLine(w, "2");
    const qint64 next = db().scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toLongLong();
    QString title, text;
    qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
        title = v->windowTitle();
        text = v->report()->toText();
    });
    w->show();
    w->cmdPrint_Click();
    const QString number = QString("PA%1").arg(next);
    QCOMPARE(title, QString("Respiratory Therapy Assessment"));
    QVERIFY2(text.contains("Assessment no.: " + number), qPrintable(text));
    QVERIFY(text.contains("CASH ASSESSMENT") && !text.contains("CHARGE SLIP"));
    QVERIFY(text.contains("PA" + m_exam));
    QCOMPARE(db().scalar("SELECT ItemID FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ?", {number}).toString(),
             "PA" + m_exam);
    QVERIFY(!w->isVisible());
}

// An admission charged normally is refused by the picker and nothing is written back; a cash-basis
// one fills the boxes, locks the last name and takes the admission's room and class.
void TstAssessment::pickerRefusesAnAdmissionNotUnderCashBasis()
{
    const qdb::RecordSet normal = db().query(
        "SELECT p.IdNum, m.LastName FROM PATIENT_DATA..tbPatient2 p2 JOIN PATIENT_DATA..tbPatient p ON p.IdNum = p2.IdNum "
        "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p2.okeyqel = 1");
    QCOMPARE(normal.rowCount(), 1);
    W* w = qui::instance<W>();
    w->Form_Load();
    gstrCashSearchName = normal.text(0, 1);
    frmCashWalkIn* p = qui::instance<frmCashWalkIn>();
    p->Form_Load();
    QVERIFY(!p->MSHflexCash->isEmptyList());
    int row = -1;
    for (int r = 0; r < p->MSHflexCash->rowCountData(); ++r)
        if (p->MSHflexCash->text(r, 2) == normal.text(0, 0))
            row = r;
    QVERIFY(row >= 0);
    p->MSHflexCash->setCurrentRowIndex(row);
    p->Pick();
    QCOMPARE(qui::MsgScript::texts(), QStringList({"Patient is not Under Cash Basis. Use Post Charges Option."}));
    QCOMPARE(w->txtIDNum->text(), QString());
    // Another current admission of the list is taken.
    for (int r = 0; r < p->MSHflexCash->rowCountData(); ++r)
        if (r != row && p->MSHflexCash->text(r, 2).at(0).isDigit()) {
            p->MSHflexCash->setCurrentRowIndex(r);
            p->Pick();
            QCOMPARE(w->txtIDNum->text(), p->MSHflexCash->text(r, 2));
            QVERIFY(w->txtSname->isReadOnly());
            QVERIFY(w->cmdSave->isEnabled());
            QCOMPARE(w->txtRoomID->text(), db().scalar("SELECT coalesce(RoomID, '') FROM PATIENT_DATA..tbPatient WHERE IdNum = ?",
                                                       {w->txtIDNum->text()})
                                               .toString());
            break;
        }
    QVERIFY(!w->txtIDNum->text().isEmpty());
}

// On a holiday of 10 %: Price and Amount raised, RoutinePrice kept, Type "ROUTINE", the cursor on to
// Quantity; the greeting is spelled out one letter a tick.
void TstAssessment::holidayRaisesThePriceAndSpellsTheGreeting()
{
    gblnHolidayToday = true;
    gdblHolidayRate = 10;
    gstrHolidayGreeting = "HAPPY";
    W* w = window();
    w->grdTable->SetRowCol(1, W::colDept);
    type(w, "PA");
    enter(w->txtEntry);
    type(w, m_exam);
    enter(w->txtEntry);
    const qdb::Money base = *qdb::Money::parse(w->cell(1, W::colRoutinePrice));
    const qdb::Money raised = *pricing::holidayPrice(base, qdb::Decimal::whole(10));
    QCOMPARE(w->cell(1, W::colPrice), raised.plain());
    QCOMPARE(w->cell(1, W::colAmount), raised.plain());
    QCOMPARE(w->cell(1, W::colType), QString("ROUTINE"));
    QCOMPARE(w->grdTable->Col(), int(W::colQuantity));
    QCOMPARE(w->txtGross->text(), raised.toString());
    QVERIFY(w->Timer2.isActive());
    QStringList shown;
    for (int i = 0; i < 7; ++i) {
        w->Timer2_Timer();
        shown << w->lblHoliday->text();
    }
    QCOMPARE(shown, QStringList({"H", "HA", "HAP", "HAPP", "HAPPY", "HAPPY", "H"}));
    gblnHolidayToday = false;
}

// Under cash basis: an admission unless okeyqel is set; a registration when its account number is
// numeric (no row: accepted).
void TstAssessment::cashBasisRules_data()
{
    QTest::addColumn<bool>("admission");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("okeyqel null") << true << true << QVariant() << true;
    QTest::newRow("okeyqel false") << true << true << QVariant(0) << true;
    QTest::newRow("okeyqel true") << true << true << QVariant(1) << false;
    QTest::newRow("account numeric") << false << true << QVariant(" 1234 ") << true;
    QTest::newRow("account with letters") << false << true << QVariant("K3") << false;
    QTest::newRow("account empty") << false << true << QVariant("") << false;
    QTest::newRow("account null") << false << true << QVariant() << false;
    QTest::newRow("no registration row") << false << false << QVariant() << true;
}
void TstAssessment::cashBasisRules()
{
    QFETCH(bool, admission);
    QFETCH(bool, found);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QCOMPARE(admission ? frmCashWalkIn::admissionUnderCashBasis(value) : frmCashWalkIn::registrationUnderCashBasis(found, value),
             accepted);
}

// "Out - Patient": the room is "OPD-CASH" even when nobody is found, and nothing else changes.
void TstAssessment::outPatientTypeKeepsItsRoomWhenTheSearchFails()
{
    W* w = qui::instance<W>();
    w->Form_Load();
    w->optType[1]->setChecked(true);
    w->txtSname->setText("ZZQ NOBODY");
    qui::ModalScript::once("frmPatientList", [](QWidget*) {}); // the chooser closed without a choice
    w->txtSname_Enter();
    QCOMPARE(w->txtRoomID->text(), QString("OPD-CASH"));
    QCOMPARE(w->txtIDNum->text(), QString());
    QVERIFY(!w->cmdSave->isEnabled());
}

// Print pressed right after the quantity: the surcharge tick that comes while the co-signer asks
// leaves the lines alone, and the slip holds exactly the rows the save stored.
void TstAssessment::aTickWhileTheCoSignerAsksLeavesTheLines()
{
    gblnAllowValidate = true;
    W* w = window();
    statLinesJustTyped(w);
    QString underTheDialog;
    qui::ModalScript::once<frmTransaction_UserValidation>([&](frmTransaction_UserValidation* v) {
        w->Timer3_Timer(); // the window's tick, as the timer would run it now
        underTheDialog = w->cell(2, W::colAmount);
        v->txtUserID->setText("1003");
        v->txtAccessCode->setText("therapy1003");
        v->txtAccessCode_Enter();
    });
    qui::ModalScript::once<frmReportViewer>([](frmReportViewer*) {});
    const QString number = QString("PA%1").arg(nextNumber());
    w->show();
    w->cmdPrint_Click();
    QCOMPARE(underTheDialog, QString("6240.00"));
    QVERIFY(!w->isVisible());
    slipIsWhatWasStored(number);
    QCOMPARE(db().scalar("SELECT UserID FROM BILLING..tbCashAssessment WHERE RefNum = ? AND LineNo = 1", {number}).toString(),
             QString("1003"));
}

// The same with real dialogs: the tick comes while "Data Successfully Saved!" is up (a person then
// presses Enter, and closes the slip's viewer).
void TstAssessment::aTickUnderTheSavedMessageLeavesTheSlip()
{
    W* w = window();
    statLinesJustTyped(w);
    const QString number = QString("PA%1").arg(nextNumber());
    w->show();
    QString message, underTheMessage;
    bool viewed = false;
    int tries = 0;
    QTimer person;
    person.setInterval(10);
    connect(&person, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message = box->text();
            w->Timer3_Timer();
            underTheMessage = w->cell(2, W::colAmount);
            QTest::keyClick(box, Qt::Key_Return);
        } else if (auto* viewer = qobject_cast<frmReportViewer*>(modal)) {
            viewed = true;
            viewer->close();
        } else if (modal && modal != w) {
            modal->close(); // nothing else is expected: the test fails below
        } else if (++tries > 3000) { // never wait for ever
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != w)
                    top->close();
        }
    });
    qui::MsgScript::disable();
    person.start();
    w->cmdPrint_Click();
    person.stop();
    qui::MsgScript::enable();
    QCOMPARE(message, QString("Data Successfully Saved!"));
    QVERIFY(viewed);
    QCOMPARE(underTheMessage, QString("6240.00"));
    slipIsWhatWasStored(number);
}

// The slip is written from the lines the save stored, not from the grid: a line that shows something
// else by the time the slip is written (here changed while the co-signer is asked, after the save has
// read the lines) does not reach the slip.
void TstAssessment::slipIsWrittenFromTheStoredLines()
{
    gblnAllowValidate = true;
    W* w = window();
    statLinesJustTyped(w);
    qui::ModalScript::once<frmTransaction_UserValidation>([&](frmTransaction_UserValidation* v) {
        w->setCell(2, W::colQuantity, "1");
        w->setCell(2, W::colAmount, "400.00");
        v->txtUserID->setText("1003");
        v->txtAccessCode->setText("therapy1003");
        v->txtAccessCode_Enter();
    });
    qui::ModalScript::once<frmReportViewer>([](frmReportViewer*) {});
    const QString number = QString("PA%1").arg(nextNumber());
    w->show();
    w->cmdPrint_Click();
    QVERIFY(!w->isVisible());
    slipIsWhatWasStored(number);
}

// On opening, the editor stands over the cell it edits (line 1's Department): "SPIRO" typed there is
// a department. After Esc, a click on that same current cell opens the editor again.
void TstAssessment::theEditorStandsOverTheCellItEdits()
{
    W* w = shownWindow();
    QCOMPARE(w->cell(0, W::colDept), QString("Department"));
    QCOMPARE(w->grdTable->Row(), 1);
    QCOMPARE(w->grdTable->Col(), int(W::colDept));
    QVERIFY(!w->txtEntry->isHidden());
    QCOMPARE(cellUnderTheEditor(w), qMakePair(1, int(W::colDept)));
    QCOMPARE(w->txtEntry->size(), w->grdTable->CellRect(1, W::colDept).size());
    QTest::keyClick(w->txtEntry, Qt::Key_Escape);
    QVERIFY(w->txtEntry->isHidden());
    const QPoint at = w->grdTable->CellRect(1, W::colDept).center() - w->grdTable->viewport()->geometry().topLeft();
    QTest::mouseClick(w->grdTable->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!w->txtEntry->isHidden());
    QCOMPARE(QApplication::focusWidget(), w->txtEntry);
    QCOMPARE(cellUnderTheEditor(w), qMakePair(1, int(W::colDept)));
    QTest::keyClicks(w->txtEntry, "spiro");
    QCOMPARE(w->cell(1, W::colDept), QString("SPIRO"));
    // A line below the grid's bottom edge: the grid scrolls to it, and the editor follows.
    w->grdTable->SetRows(20);
    w->grdTable->SetRowCol(19, W::colQuantity);
    QCOMPARE(cellUnderTheEditor(w), qMakePair(19, int(W::colQuantity)));
}

void TstAssessment::doctorsNameIsTypedOnlyAfterCodeZero_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("0") << "0";
    QTest::newRow("0 with blanks around") << " 0 "; // blanks around a code are no part of it
}

// The doctor's name box opens closed; the code "0" and Enter open it for a name typed freely.
void TstAssessment::doctorsNameIsTypedOnlyAfterCodeZero()
{
    QFETCH(QString, typed);
    W* w = shownWindow();
    QVERIFY(!w->txtDoctor->isEnabled());
    w->txtDoctorID->setFocus();
    QTest::keyClicks(w->txtDoctorID, typed);
    QTest::keyClick(w->txtDoctorID, Qt::Key_Return);
    QCOMPARE(qui::MsgScript::texts(), QStringList{});
    QVERIFY(w->txtDoctor->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w->txtDoctor);
}

void TstAssessment::aDoctorsCodeNamesADoctorOrIsRefused_data()
{
    QTest::addColumn<bool>("print");
    QTest::newRow("Save") << false;
    QTest::newRow("Print") << true;
}

// A code that names no doctor: Enter tells it, leaves the name box empty and the cursor in the code
// box; Save tells it again and writes nothing. A code of the list typed without Enter is saved with
// its own doctor's name, not the one an earlier doctor's Enter left in the name box.
void TstAssessment::aDoctorsCodeNamesADoctorOrIsRefused()
{
    QFETCH(bool, print);
    W* w = window(); // the code "0" and "DR. LUNA"
    examLine(w, "1");
    const qint64 next = nextNumber();
    w->show();
    w->txtDoctorID->setText("9999");
    w->txtDoctorID_Enter();
    QCOMPARE(qui::MsgScript::texts(), QStringList{doctorcode::unknownText("9999")});
    QCOMPARE(w->txtDoctor->text(), QString());
    QCOMPARE(w->focusWidget(), w->txtDoctorID);
    qui::MsgScript::reset();
    w->txtDoctor->setText("DR. LUNA");
    w->txtDoctor->setFocus();
    print ? w->cmdPrint_Click() : w->cmdSave_Click();
    QCOMPARE(qui::MsgScript::texts(), QStringList{doctorcode::unknownText("9999")});
    QVERIFY(w->isVisible());
    QCOMPARE(w->focusWidget(), w->txtDoctorID);
    QCOMPARE(nextNumber(), next);
    QCOMPARE(db().scalar("SELECT count(*) FROM BILLING..tbCashAssessment WHERE DoctorID = '9999'").toInt(), 0);

    // Another doctor's code and Enter, then this one typed without Enter.
    const QString other =
        db().scalar("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor WHERE DoctorID <> ? ORDER BY DoctorID LIMIT 1", {m_doctor})
            .toString();
    w->txtDoctorID->setText(other);
    w->txtDoctorID_Enter();
    QVERIFY(w->txtDoctor->text().startsWith("DR. "));
    qui::MsgScript::reset();
    w->txtDoctorID->setText(m_doctor);
    if (print) {
        qui::ModalScript::once<frmReportViewer>([](frmReportViewer*) {});
        w->cmdPrint_Click();
    } else {
        w->cmdSave_Click();
    }
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Data Successfully Saved!"});
    const qdb::RecordSet d = db().query("SELECT FirstName, LastName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?", {m_doctor});
    const qdb::RecordSet saved = db().query("SELECT DoctorID, DoctorName FROM BILLING..tbCashAssessment WHERE RefNum = ?",
                                            {QString("PA%1").arg(next)});
    QCOMPARE(saved.text(0, "DoctorID"), m_doctor);
    QCOMPARE(saved.text(0, "DoctorName"), "DR. " + d.text(0, "FirstName") + " " + d.text(0, "LastName"));
}

// Enter in the doctor's name takes the cursor into the grid with the current cell's editor open:
// what is typed next lands in the cell.
void TstAssessment::enterFromTheDoctorsNameOpensTheGridsEditor()
{
    W* w = shownWindow();
    w->txtDoctorID->setText("0");
    w->txtDoctorID_Enter();
    QTest::keyClicks(w->txtDoctor, "DR. LUNA");
    QTest::keyClick(w->txtDoctor, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->txtEntry);
    QVERIFY(!w->txtEntry->isHidden());
    QCOMPARE(cellUnderTheEditor(w), qMakePair(1, int(W::colDept)));
    QTest::keyClicks(QApplication::focusWidget(), "pa");
    QCOMPARE(w->cell(1, W::colDept), QString("PA"));
}

// "Walk-In" with a last name two walk-ins share: the chooser opens on its first row, and Alt+S
// takes that patient.
void TstAssessment::walkInChooserTakesItsFirstRowByAltS()
{
    const QString key = db().scalar("SELECT upper(substr(LastName, 1, 1)) AS k FROM PATIENT_DATA..tbCashPatient "
                                    "GROUP BY k HAVING count(*) >= 2 ORDER BY k LIMIT 1")
                            .toString();
    QVERIFY(!key.isEmpty());
    W* w = qui::instance<W>();
    w->Form_Load();
    w->optType[0]->setChecked(true);
    w->txtSname->setText(key);
    int listed = 0;
    QString first;
    qui::ModalScript::once("frmPatientList", [&](QWidget* chooser) {
        auto* grid = chooser->findChild<qui::ListGrid*>("grdTable");
        listed = grid->rowCountData();
        first = grid->text(0, 1);
        chooser->activateWindow();
        if (!QTest::qWaitForWindowActive(chooser))
            qWarning("the chooser did not become active");
        QTest::keyClick(chooser->windowHandle(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!chooser->isVisible()); // the button's click comes as the event loop runs
    });
    w->txtSname_Enter();
    QVERIFY(listed >= 2);
    QVERIFY(!first.isEmpty());
    QCOMPARE(w->txtHospNum->text(), first);
    QCOMPARE(w->txtIDNum->text(), QString("CASH"));
    QVERIFY(w->cmdSave->isEnabled());
}


void TstAssessment::quantityLeftWithoutEnterIsStoredWithItsAmount_data()
{
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("routine"); // the walk-in's routine price of the exam
    QTest::addColumn<bool>("stat");
    QTest::addColumn<bool>("holidayToday"); // a holiday rate of 10 %
    // After Quantity 5 is typed: "" nothing; "ROUTINE" picked in the Type cell; the "Holiday" box
    // ticked; an "Amount" typed over the line's and Save refused (no doctor), the doctor then given.
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("shownAtThree"); // the line after Quantity 3 and Enter
    QTest::addColumn<QString>("shownAtFive"); // the line as Quantity 5 is typed over it
    QTest::addColumn<QString>("stored"); // the line left by Save or Print
    QTest::newRow("walk-in NEB 250.00, 3 then 5, Save")
        << "NEB" << "250.00" << false << false << "" << false << "750.00" << "1250.00" << "1250.00";
    QTest::newRow("walk-in NEB 250.00 with Stat, 3 then 5, Print")
        << "NEB" << "250.00" << true << false << "" << true << "975.00" << "1625.00" << "1625.00";
    // The routine price the pick gives (250.00) prices the line: 5 x 250.00, not 5 x 275.00.
    QTest::newRow("walk-in NEB 275.00 on a holiday, 3 then 5, ROUTINE picked, Save")
        << "NEB" << "250.00" << false << true << "ROUTINE" << false << "825.00" << "1375.00" << "1250.00";
    // Stat and Holiday give 50 %; the Holiday click gives 30 % until the next tick, which Print
    // does not wait for.
    QTest::newRow("walk-in NEB 250.00 with Stat, 3 then 5, Holiday ticked, Print")
        << "NEB" << "250.00" << true << false << "Holiday" << true << "975.00" << "1625.00" << "1875.00";
    // MV's Amount is open to typing; the Stat box prices the line over what is typed there, and the
    // refused Save leaves no editor showing 9000 over a line of 22,750.00.
    QTest::newRow("walk-in MV 3,500.00 with Stat, 3 then 5, 9000 typed as its Amount, Save refused, Print")
        << "MV" << "3500.00" << true << false << "Amount" << true << "13650.00" << "22750.00" << "22750.00";
}

// A walk-in's line takes Quantity 3 with Enter; the clerk clicks the Quantity cell, types 5 over it
// (perhaps picks a Type, ticks a box or types an Amount then) and clicks Save (or Print) without
// Enter: the line shows, stores and prints Quantity 5 with its amount, priced at the line's Price
// with the surcharge the boxes give.
void TstAssessment::quantityLeftWithoutEnterIsStoredWithItsAmount()
{
    QFETCH(QString, exam);
    QFETCH(QString, routine);
    QFETCH(bool, stat);
    QFETCH(bool, holidayToday);
    QFETCH(QString, then);
    QFETCH(bool, print);
    QFETCH(QString, shownAtThree);
    QFETCH(QString, shownAtFive);
    QFETCH(QString, stored);
    gblnIsMarkup = true;
    gblnHolidayToday = holidayToday;
    gdblHolidayRate = 10;
    gstrHolidayGreeting = "HAPPY";
    W* w = window();
    w->txtSname->setText("OCAMPO");
    w->txtFname->setText("LIGAYA");
    w->txtMname->setText("ELENA");
    if (stat) {
        w->chkStat->setChecked(true);
        w->chkStat_Click();
    }
    w->grdTable->SetRowCol(1, W::colDept);
    type(w, "pa");
    enter(w->txtEntry);
    type(w, exam);
    enter(w->txtEntry);
    const qdb::Money base = *qdb::Money::parse(routine);
    QCOMPARE(w->cell(1, W::colRoutinePrice), routine);
    QCOMPARE(w->cell(1, W::colPrice), holidayToday ? pricing::holidayPrice(base, qdb::Decimal::whole(10))->plain() : routine);
    if (!holidayToday) // the holiday step takes the cursor past the Type cell
        enter(w->cboEntry);
    type(w, "3");
    enter(w->txtEntry);
    QCOMPARE(w->cell(1, W::colAmount), shownAtThree);
    w->grdTable->SetRowCol(1, W::colQuantity);
    type(w, "5");
    QCOMPARE(w->cell(1, W::colAmount), shownAtFive); // at once, before the cell is left
    QCOMPARE(w->txtGross->text(), qdb::Money::parse(shownAtFive)->toString());
    if (then == "ROUTINE") {
        w->grdTable->SetRowCol(1, W::colType);
        QTest::keyClick(w->cboEntry, Qt::Key_R);
        QCOMPARE(qdb::Money::parse(w->cell(1, W::colPrice)), base);
        QCOMPARE(w->cell(1, W::colAmount), stored); // at once
    } else if (then == "Holiday") {
        w->chkHoliday->setChecked(true);
        w->chkHoliday_Click();
    } else if (then == "Amount") {
        w->grdTable->SetRowCol(1, W::colAmount);
        type(w, "9000");
        w->txtDoctorID->clear();
        w->txtDoctor->clear();
        w->show();
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QCOMPARE(qui::MsgScript::texts(), QStringList{"Incomplete Data. Enter requesting doctor."});
        QCOMPARE(w->cell(1, W::colAmount), stored);
        // An editor left open shows the line's amount, not the one typed before the Save.
        if (!w->txtEntry->isHidden())
            QCOMPARE(qdb::Money::parse(w->txtEntry->text())->plain(), stored);
        w->txtDoctorID->setText("0");
        w->txtDoctor->setText("DR. LUNA");
    }
    QString slipText;
    if (print)
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) { slipText = v->report()->toText(); });
    const QString number = QString("PA%1").arg(nextNumber());
    w->show();
    QTest::mouseClick(print ? w->cmdPrint : w->cmdSave, Qt::LeftButton);
    QVERIFY2(qui::MsgScript::texts().contains("Data Successfully Saved!"), qPrintable(qui::MsgScript::texts().join('|')));
    const qdb::RecordSet line =
        db().query("SELECT Quantity, Amount FROM BILLING..tbCashAssessment WHERE RefNum = ? ORDER BY LineNo", {number});
    QCOMPARE(line.rowCount(), 1);
    QCOMPARE(line.value(0, 0).toDouble(), 5.0);
    QCOMPARE(line.value(0, 1).toDouble(), stored.toDouble());
    if (print) {
        const qdb::RecordSet slip =
            db().query("SELECT Quantity, Amount FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ?", {number});
        QCOMPARE(slip.rowCount(), 1);
        QCOMPARE(slip.value(0, 0).toDouble(), 5.0);
        QCOMPARE(slip.value(0, 1).toDouble(), stored.toDouble());
        QVERIFY2(slipText.contains(qdb::Money::parse(stored)->toString()), qPrintable(slipText));
    }
}

void TstAssessment::aFeeLineNamesADoctorOfTheList_data()
{
    QTest::addColumn<int>("row"); // the fee line's row: row 1 holds an exam when it is 2
    QTest::addColumn<QString>("looked"); // the code typed and Enter in the Code cell
    QTest::addColumn<QString>("retyped"); // then typed over the code, without Enter ("" none)
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("refusal"); // "" saved
    QTest::addColumn<QString>("particular"); // the fee line's Particular as saved and printed
    QTest::newRow("Save: an unknown code, Enter")
        << 1 << "9999" << "" << false
        << "Line 1: the doctor's fee code \"9999\" names no doctor in the list of doctors. Enter a doctor's code from the list."
        << "";
    QTest::newRow("Print: a digit typed after a listed code")
        << 1 << "1002" << "10029" << true
        << "Line 1: the doctor's fee code \"10029\" names no doctor in the list of doctors. Enter a doctor's code from the list."
        << "";
    QTest::newRow("Print: an unknown code typed over a listed one, below an exam")
        << 2 << "1003" << "9999" << true
        << "Line 2: the doctor's fee code \"9999\" names no doctor in the list of doctors. Enter a doctor's code from the list."
        << "";
    QTest::newRow("Print: another doctor's code typed over a listed one")
        << 1 << "1002" << "1003" << true << "" << "(PF) DR. CORDERO, MANUEL";
    QTest::newRow("Save: the code of a doctor no longer active typed over a listed one")
        << 2 << "1002" << "1013" << false << "" << "(PF) DR. NARVAEZ, CELSO";
}

// A doctor's fee line bills the doctor its code names. Enter on an unknown code says "Invalid Code";
// Save and Print refuse a fee line whose code names no doctor of the list, naming the line and the
// code, and put the cursor in its Code cell: no number is drawn, nothing written or printed. A listed
// code typed without Enter is saved and printed under its own doctor, not the one looked up before.
void TstAssessment::aFeeLineNamesADoctorOfTheList()
{
    QFETCH(int, row);
    QFETCH(QString, looked);
    QFETCH(QString, retyped);
    QFETCH(bool, print);
    QFETCH(QString, refusal);
    QFETCH(QString, particular);
    db().exec("UPDATE BUILD_FILE..tbCoDoctor SET Active = 0 WHERE DoctorID = '1013'");
    const auto activeAgain = qScopeGuard([this] { db().exec("UPDATE BUILD_FILE..tbCoDoctor SET Active = 1 WHERE DoctorID = '1013'"); });
    W* w = window();
    w->show();
    if (row == 2)
        examLine(w, "1");
    w->grdTable->SetRowCol(row, W::colDept);
    type(w, "MD");
    enter(w->txtEntry);
    type(w, looked);
    enter(w->txtEntry);
    if (looked == "9999") {
        QCOMPARE(qui::MsgScript::texts(), QStringList{"Invalid Code"});
        QCOMPARE(w->grdTable->Col(), int(W::colCode));
        QCOMPARE(w->cell(row, W::colParticular), QString("DOCTOR'S FEE"));
        w->setCell(row, W::colAmount, "500.00");
    } else {
        QCOMPARE(w->grdTable->Col(), int(W::colAmount));
        type(w, "600");
        enter(w->txtEntry);
    }
    if (!retyped.isEmpty()) {
        w->grdTable->SetRowCol(row, W::colCode);
        type(w, retyped);
    }
    qui::MsgScript::reset();
    const qint64 next = nextNumber();
    const qlonglong lines = db().scalar("SELECT count(*) FROM BILLING..tbCashAssessment").toLongLong();
    QString slipText;
    if (print)
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) { slipText = v->report()->toText(); });
    QTest::mouseClick(print ? w->cmdPrint : w->cmdSave, Qt::LeftButton);
    if (!refusal.isEmpty()) {
        QCOMPARE(qui::MsgScript::texts(), QStringList{refusal});
        QVERIFY(w->isVisible());
        QCOMPARE(w->grdTable->Row(), row);
        QCOMPARE(w->grdTable->Col(), int(W::colCode));
        QVERIFY(!w->txtEntry->isHidden());
        QCOMPARE(w->focusWidget(), w->txtEntry);
        QCOMPARE(nextNumber(), next);
        QCOMPARE(db().scalar("SELECT count(*) FROM BILLING..tbCashAssessment").toLongLong(), lines);
        QVERIFY(slipText.isEmpty());
        return;
    }
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Data Successfully Saved!"});
    const QString number = QString("PA%1").arg(next);
    QCOMPARE(db().scalar("SELECT ItemID FROM BILLING..tbCashAssessment WHERE RefNum = ? AND RevenueID = 'MD'", {number}).toString(),
             retyped);
    if (print) {
        QCOMPARE(db().scalar("SELECT Description FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ? AND ItemID = ?",
                             {number, "MD" + retyped})
                     .toString(),
                 particular);
        QVERIFY2(slipText.contains("MD" + retyped) && slipText.contains(particular), qPrintable(slipText));
    } else {
        QCOMPARE(w->cell(row, W::colParticular), particular);
    }
}

void TstAssessment::aLineTypedOverWithoutEnterIsRefused_data()
{
    QTest::addColumn<QString>("dept"); // line 2 as looked up
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("col"); // the cell then typed over, left without Enter
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("print");
    QTest::addColumn<linelookup::Stale>("stale");
    QTest::addColumn<QString>("thenEntered"); // Enter on the refused cell, then Save: the line's stored amount ("" none)
    const int code = W::colCode, dept = W::colDept;
    using linelookup::Stale;
    QTest::newRow("Save: PA NEB, its code typed over to no exam") << "PA" << "NEB" << code << "ZZZ" << false << Stale::Code << "";
    QTest::newRow("Print: PA NEB, its code typed over to another exam") << "PA" << "NEB" << code << "CPT" << true << Stale::Code
                                                                        << "";
    QTest::newRow("Save: CS 20203, its code typed over to no item") << "CS" << "20203" << code << "ZZZ" << false << Stale::Code
                                                                    << "";
    QTest::newRow("Save: CS 20204, its code typed over to another supply, then Enter")
        << "CS" << "20204" << code << "20212" << false << Stale::Code << "950.00";
    QTest::newRow("Print: PH 10101, its code typed over to another medicine, then Enter")
        << "PH" << "10101" << code << "10111" << true << Stale::Code << "690.00";
    QTest::newRow("Print: PH 10101, its code typed over to no item") << "PH" << "10101" << code << "ZZZ1" << true << Stale::Code
                                                                     << "";
    QTest::newRow("Save: CS 20204, its code typed over to equipment's") << "CS" << "20204" << code << "EQ002" << false
                                                                        << Stale::Code << "";
    QTest::newRow("Save: CS 20203, its department typed over to PH") << "CS" << "20203" << dept << "PH" << false << Stale::Dept
                                                                     << "";
    QTest::newRow("Print: PH 10101, its department typed over to PA") << "PH" << "10101" << dept << "PA" << true << Stale::Dept
                                                                      << "";
    QTest::newRow("Save: MD 1003, its department typed over to PA") << "MD" << "1003" << dept << "PA" << false << Stale::Dept
                                                                    << "";
}

// A line's Department or Code typed over and left without Enter (a click on another cell, or Save or
// Print at once) holds another item's name and price: Save and Print refuse it, naming the line and its
// code, and put the cursor in the cell typed over with its editor open; no number is drawn, nothing is
// written or printed. Enter there looks the line up: saved at its own price. Line 1, equipment whose
// code the window takes as typed, is no look-up's and stands.
void TstAssessment::aLineTypedOverWithoutEnterIsRefused()
{
    QFETCH(QString, dept);
    QFETCH(QString, code);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(bool, print);
    QFETCH(linelookup::Stale, stale);
    QFETCH(QString, thenEntered);
    W* w = window();
    w->show();
    w->grdTable->SetRowCol(1, W::colDept);
    type(w, "EQ");
    enter(w->txtEntry);
    QCOMPARE(w->grdTable->Col(), int(W::colCode));
    type(w, "EQ003");
    w->setCell(1, W::colAmount, "1500.00");
    lookedUpLine(w, 2, dept, code);
    w->grdTable->SetRowCol(2, col);
    type(w, typed);
    qui::MsgScript::reset();
    const qint64 next = nextNumber();
    const qlonglong stored = db().scalar("SELECT count(*) FROM BILLING..tbCashAssessment").toLongLong();
    bool printed = false;
    if (print)
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer*) { printed = true; });
    QTest::mouseClick(print ? w->cmdPrint : w->cmdSave, Qt::LeftButton);
    const QString shownDept = col == W::colDept ? typed : dept, shownCode = col == W::colCode ? typed : code;
    QCOMPARE(qui::MsgScript::texts(), QStringList{linelookup::staleText(2, shownDept, shownCode, stale)});
    QVERIFY(w->isVisible());
    QCOMPARE(w->grdTable->Row(), 2);
    QCOMPARE(w->grdTable->Col(), col);
    QVERIFY(!w->txtEntry->isHidden());
    QCOMPARE(w->focusWidget(), w->txtEntry);
    QCOMPARE(w->txtEntry->text(), typed);
    QCOMPARE(nextNumber(), next);
    QCOMPARE(db().scalar("SELECT count(*) FROM BILLING..tbCashAssessment").toLongLong(), stored);
    QVERIFY(!printed);
    if (thenEntered.isEmpty())
        return;
    enter(w->txtEntry);
    qui::MsgScript::reset();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Data Successfully Saved!"});
    const qdb::RecordSet rs = db().query(
        "SELECT RevenueID, ItemID, Amount FROM BILLING..tbCashAssessment WHERE RefNum = ? ORDER BY LineNo", {QString("PA%1").arg(next)});
    QCOMPARE(rs.rowCount(), 2);
    QCOMPARE(rs.text(0, "ItemID"), QString("EQ003"));
    QCOMPARE(rs.text(1, "RevenueID") + "|" + rs.text(1, "ItemID"), dept + "|" + typed);
    QCOMPARE(qdb::Money::fromValue(rs.value(1, "Amount"))->plain(), thenEntered);
}

QTEST_MAIN(TstAssessment)
#include "tst_assessment.moc"
