// The assessment list: today's assessments at opening, the reading of the status texts, the reprint
// (change log first, the slip of that assessment only, each line named as its own print names it) and
// the revoke of an open assessment.
#include "billing/AssessmentListRules.h"
#include "billing/AssessmentSaver.h"
#include "billing/Openers.h"
#include "billing/frmListAssessment.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;

class TstAssessmentList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup() { qui::resetWindows(); }

    void statusTexts_data();
    void statusTexts();
    void opensOnTodaysAssessments();
    void searchFindingNothingEmptiesTheList();
    void datesAndTotalsAsTheProgramShowsThem();
    void largestTotalShowsWhole();
    void reprintLogsThenShowsThatAssessmentsSlip();
    void reprintOfAnUnprintedAssessmentNamesEachLine_data();
    void reprintOfAnUnprintedAssessmentNamesEachLine();
    void slipCodesPrintTrimmed_data();
    void slipCodesPrintTrimmed();
    void revokeOfAnOpenAssessment();
    void paidAndRevokedAreRefused();
    void noOnTheDoubleClickQuestionCloses();
    void datePickersOpenTheirCalendarFromTheKeyboard();

private:
    // Opens the list as the main window does; act runs while it is shown.
    void open(const std::function<void(frmListAssessment*)>& act)
    {
        // The script is queued before the opener runs, since the window is shown from inside the
        // open call.
        qui::ModalScript::once<frmListAssessment>(act);
        QVERIFY(openers::open("frmListAssessment", m_plain));
    }
    static bool select(frmListAssessment* w, const QString& number)
    {
        // Column 3 holds the assessment number. The result is whatever setCurrentRowIndex gives,
        // or false when no row holds the number.
        for (int r = 0; r < w->mfgrdPatient->rowCountData(); ++r)
            if (w->mfgrdPatient->text(r, 3) == number)
                return w->mfgrdPatient->setCurrentRowIndex(r);
        return false;
    }
    QString statusOf(const QString& number)
    {
        // A date range from 2000 to 2099 lets any day's assessment be found. Column 5 holds its
        // status text, and "?" means it was not listed.
        const qdb::RecordSet rs = m_t->db().call("CLINICAL_AREA..sp_PulmoAssessment", {"", "01/01/2000", "12/31/2099"});
        for (int r = 0; r < rs.rowCount(); ++r)
            if (rs.text(r, 3) == number)
                return rs.text(r, 5);
        return "?";
    }

    // Saves a walk-in's assessment of these lines as the assessment window saves it (no print).
    QString saveAssessment(const QList<assessmentsave::Line>& lines)
    {
        // A walk-in's header. The number the save hands back is what reprint and the queries use.
        assessmentsave::Header h;
        h.lastName = "ZZREPRINT";
        h.firstName = "ANA";
        h.idNum = "CASH";
        h.hospNum = "W1";
        h.doctorID = "1002";
        h.doctorName = "DR. CYNTHIA BELMONTE";
        return assessmentsave::save(m_t->db(), h, lines, "1002");
    }
    static assessmentsave::Line line(const QString& dept, const QString& code)
    {
        assessmentsave::Line l;
        l.dept = dept;
        l.code = code;
        l.particular = "AS THE WINDOW SHOWED IT";
        // A doctor's-fee line has no quantity, and the department is trimmed first: "MD " gives an
        // empty quantity, while any other department gives "1".
        l.quantity = dept.trimmed() == "MD" ? "" : "1";
        l.amount = "500.00";
        return l;
    }
    // The lines of the slip the list's Print shows for the assessment: "code | particulars" each.
    QStringList reprint(const QString& number)
    {
        QStringList shown;
        // The viewer's script is queued before the list opens. It reads the rows of the report's
        // ChargeSlip table at the moment the viewer is shown.
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
            const qdb::RecordSet& rows = v->report()->tableData(v->report()->tableIndex("ChargeSlip"));
            for (int r = 0; r < rows.rowCount(); ++r)
                shown << rows.text(r, "ItemID") + " | " + rows.text(r, "Description");
        });
        open([&](frmListAssessment* w) {
            QVERIFY(select(w, number));
            QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        });
        return shown;
    }

    std::unique_ptr<TestDb> m_t;
    QTemporaryDir m_program;
    openers::Plain m_plain;
};

void TstAssessmentList::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
    // The report is copied into a temporary program folder's Reports subfolder, and the
    // application path points there, so Print finds ChargeSlipNew.rpt. The source folder comes
    // from QUELLORA_SOURCE_DIR.
    QDir().mkpath(m_program.filePath("Reports"));
    QVERIFY(QFile::copy(source + "/Reports/ChargeSlipNew.rpt", m_program.filePath("Reports/ChargeSlipNew.rpt")));
    modMain::SetAppPath(m_program.path());
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    // The user logs in as employee 1002 in department PA.
    QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
    gstrEmployeeCode = "1002";
    gstrRevenueID = "PA";
    // Company and address each hold an apostrophe. They come back as the slip's first two report
    // parameters.
    gstrCompany = "ST. LUKE'S GENERAL HOSPITAL";
    gstrAddress = "12 O'Brien Street";
    // The billing openers are registered so that openers::open can find "frmListAssessment".
    billing::registerOpeners();
}

void TstAssessmentList::cleanupTestCase()
{
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
    // The application path is cleared so that no later run prints from the temporary folder.
    modMain::SetAppPath(QString());
    m_t.reset();
}

void TstAssessmentList::init()
{
    // The scripts are reset before each test, so messages and shown windows count that test's
    // only.
    qui::MsgScript::reset();
    qui::ModalScript::reset();
}

void TstAssessmentList::statusTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    using assessmentlist::Status;
    // An upper-case "OR" anywhere in the text marks the assessment as paid, as "XOR9" shows.
    QTest::newRow("OR number") << "OR123" << int(Status::Paid);
    QTest::newRow("OR inside") << "XOR9" << int(Status::Paid);
    QTest::newRow("PAID") << "PAID" << int(Status::Paid);
    QTest::newRow("REVOKED") << "REVOKED" << int(Status::Revoked);
    // Matching is case-sensitive: "or12" and "paid" both read as open.
    QTest::newRow("lower-case or") << "or12" << int(Status::Open);
    QTest::newRow("OPEN") << "OPEN" << int(Status::Open);
    QTest::newRow("paid in lower case") << "paid" << int(Status::Open);
}

void TstAssessmentList::statusTexts()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QCOMPARE(int(assessmentlist::statusOf(text)), status);
}

void TstAssessmentList::opensOnTodaysAssessments()
{
    QStringList numbers;
    QString start, end;
    open([&](frmListAssessment* w) {
        for (int r = 0; r < w->mfgrdPatient->rowCountData(); ++r)
            numbers << w->mfgrdPatient->text(r, 3) + "=" + w->mfgrdPatient->text(r, 5);
        start = frmListAssessment::pickerText(w->dtSDate);
        end = frmListAssessment::pickerText(w->dtEDate);
        // The start picker opens at midnight.
        QCOMPARE(w->dtSDate->time(), QTime(0, 0));
        QCOMPARE(w->mfgrdPatient->headerText(3), QString("Assessment #"));
    });
    // The demo's assessments of today; those of earlier days are not listed. (Their order follows their
    // times, which the demo places before the clock's time early in the day.)
    numbers.sort();
    QCOMPARE(numbers, (QStringList{"PA3001=OR500101", "PA3002=OR500102", "PA3003=OR500103", "PA3006=OPEN", "PA3007=REVOKED"}));
    // Both pickers show the same day, which is today.
    QCOMPARE(start, end);
    QCOMPARE(qui::MsgScript::texts(), QStringList{});
}

void TstAssessmentList::searchFindingNothingEmptiesTheList()
{
    int rowsAfter = -1;
    QStringList messages;
    open([&](frmListAssessment* w) {
        QVERIFY(w->mfgrdPatient->rowCountData() > 0);
        // The scripted OK answers the "nothing found" message.
        qui::MsgScript::push(qui::vbOK);
        w->txtAssesNo->setText("NOBODY BY THAT NAME");
        QTest::keyClick(w->txtAssesNo, Qt::Key_Return);
        rowsAfter = w->mfgrdPatient->rowCountData();
        messages = qui::MsgScript::texts();
        // Print and Revoke do nothing on the empty list.
        QTest::mouseClick(w->cmdRevoke, Qt::LeftButton);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        QVERIFY(w->isVisible());
    });
    QCOMPARE(rowsAfter, 0);
    QCOMPARE(messages, QStringList{"No Patient/s Found!"});
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmReportViewer"));
}

// The list shows an assessment's date as "MM/dd/yyyy" and its total as money, to the centavo.
void TstAssessmentList::datesAndTotalsAsTheProgramShowsThem()
{
    auto& db = m_t->db();
    // Three lines of PA8801 are placed at 01:05, 02:05 and 03:05 on one day. Their sum is 1500.10
    // + 1249.80 + 0.10 = 2750.00, which the list shows as one row reading "2,750.00".
    const char* lines[3][2] = {{"1", "1500.10"}, {"2", "1249.80"}, {"3", "0.10"}};
    for (const auto& l : lines)
        db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, "
                "RefNum, IdNum, HospNum, LineNo) VALUES ('ZZLISTED, ANA', ?, 'PA', 'X1', 1, ?, '1002', 'PA8801', 'CASH', 'W1', ?)",
                {QString("2025-01-15 0%1:05:00").arg(l[0]), QString(l[1]).toDouble(), QString(l[0]).toInt()});
    QStringList row;
    open([&](frmListAssessment* w) {
        // Both pickers are set to that day, so the range covers it.
        w->dtSDate->setDateTime(QDateTime(QDate(2025, 1, 15), QTime(0, 0)));
        w->dtEDate->setDateTime(QDateTime(QDate(2025, 1, 15), QTime(0, 0)));
        w->txtAssesNo->setText("ZZLISTED");
        QTest::keyClick(w->txtAssesNo, Qt::Key_Return);
        QCOMPARE(w->mfgrdPatient->rowCountData(), 1);
        row << w->mfgrdPatient->text(0, 1) << w->mfgrdPatient->text(0, 3) << w->mfgrdPatient->text(0, 4);
    });
    QCOMPARE(row, (QStringList{"01/15/2025", "PA8801", "2,750.00"}));
}

// An assessment of the largest amounts a save accepts (9,999 at the highest listed price and the
// largest amount a line may have): its total shows whole in the list.
void TstAssessmentList::largestTotalShowsWhole()
{
    auto& db = m_t->db();
    // The line amount is the highest list price times 9999, in centavos. Adding the largest typed
    // amount gives a total above 1,000,000,000 centavos, which is 10,000,000.00.
    const qdb::Money line = qdb::Money::fromCentavos(highestListPrice(db).centavos() * 9999);
    const qdb::Money typed = *qdb::Money::parse("9,999,999.99");
    const qdb::Money total = qdb::Money::fromCentavos(line.centavos() + typed.centavos());
    QVERIFY(total.centavos() > qint64(1000000000));
    int n = 0;
    // Two lines are stored, and ++n gives them LineNo 1 and 2.
    for (const auto& [quantity, amount] : {std::pair{9999, line}, std::pair{1, typed}})
        db.exec("INSERT INTO BILLING..tbCashAssessment(PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, "
                "RefNum, IdNum, HospNum, LineNo) VALUES ('ZZLARGEST, ANA', '2025-02-03 09:00:00', 'PA', 'X1', ?, ?, '1002', "
                "'PA8802', 'CASH', 'W1', ?)",
                {quantity, amount.toDouble(), ++n});
    QString shown;
    int width = 0, needed = 0;
    open([&](frmListAssessment* w) {
        w->dtSDate->setDateTime(QDateTime(QDate(2025, 2, 3), QTime(0, 0)));
        w->dtEDate->setDateTime(QDateTime(QDate(2025, 2, 3), QTime(0, 0)));
        w->txtAssesNo->setText("ZZLARGEST");
        QTest::keyClick(w->txtAssesNo, Qt::Key_Return);
        QCOMPARE(w->mfgrdPatient->rowCountData(), 1);
        shown = w->mfgrdPatient->text(0, 4);
        width = w->mfgrdPatient->columnWidth(4);
        // The call goes through QAbstractItemView, where sizeHintForColumn is public; the column's
        // width must be at least that hint.
        needed = static_cast<QAbstractItemView*>(w->mfgrdPatient)->sizeHintForColumn(4);
    });
    QCOMPARE(shown, total.toString());
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
}

void TstAssessmentList::reprintLogsThenShowsThatAssessmentsSlip()
{
    auto& db = m_t->db();
    const int logBefore = db.scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog").toInt();
    QString caption, text;
    QVariantList params;
    int logAtShow = -1;
    // This handler runs on every viewer shown, not just once, so the values kept are those of the
    // last reprint.
    qui::ModalScript::on<frmReportViewer>([&](frmReportViewer* v) {
        caption = v->windowTitle();
        text = v->report()->toText();
        params.clear();
        for (int i = 0; i < v->report()->parameterCount(); ++i)
            params << v->report()->parameterValue(i);
        // The log is counted when the viewer appears, so it shows whether the log row was written
        // before the slip was shown. After the second Print it reads 2, one row for each reprint.
        logAtShow =
            db.scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE Action = 'REPRINT ASSESSMENT PA3002'").toInt();
    });
    const QString walkIn = db.scalar("SELECT HospNum FROM BILLING..tbCashAssessment WHERE RefNum = 'PA3002'").toString();
    open([&](frmListAssessment* w) {
        QVERIFY(select(w, "PA3002"));
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton); // a second reprint adds no line
    });
    QCOMPARE(caption, QString("Assessment Slip"));
    QCOMPARE(logAtShow, 2);
    QCOMPARE(db.scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog").toInt(), logBefore + 2);
    // The report's parameters in order: company, address, user, assessment number, hospital number
    // and revenue.
    QCOMPARE(params, (QVariantList{gstrCompany, gstrAddress, "1002", "PA3002", walkIn, "PA"}));
    // The slip holds two rows, one per line of PA3002, even after two reprints.
    QCOMPARE(db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = 'PA3002'").toInt(), 2);
    const qdb::RecordSet lines =
        db.query("SELECT a.ItemID, e.QelExam FROM BILLING..tbCashAssessment a JOIN BUILD_FILE..tbCoQelExam e "
                 "ON e.QelExamID = a.ItemID WHERE a.RefNum = 'PA3002' ORDER BY a.LineID");
    QCOMPARE(lines.rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        QVERIFY2(text.contains(lines.text(r, 0)), qPrintable(text));
    QVERIFY(text.contains("PA3002"));
    // Only this assessment's lines: the slip of another one is not there.
    QCOMPARE(db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = 'PA3001'").toInt(), 0);
}

// An assessment saved and never printed: its reprint prints each line as the assessment's own print
// does, the department and code joined and the line named from its own file by its revenue; only a
// line that no file names prints its code.
void TstAssessmentList::reprintOfAnUnprintedAssessmentNamesEachLine_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("printed");
    // The expected print is department and code joined, then " | ", then the name from the item's
    // own file.
    QTest::newRow("exam") << "PA" << "SPIRO" << "PASPIRO | SPIROMETRY";
    QTest::newRow("supply") << "CS" << "20201" << "CS20201 | NEBULIZER KIT ADULT";
    QTest::newRow("medicine") << "PH" << "10101" << "PH10101 | SALBUTAMOL 2.5MG/2.5ML NEBULE";
    QTest::newRow("doctor's fee") << "MD" << "1006" << "MD1006 | (PF) DR. FONTANILLA, MERCEDES";
    QTest::newRow("equipment") << "EQ" << "EQ001" << "EQEQ001 | NEBULIZER MACHINE (PER USE)";
    QTest::newRow("oxygen") << "OX" << "OX001" << "OXOX001 | OXYGEN VIA NASAL CANNULA (PER HOUR)";
    // A code that no file names prints as its own code.
    QTest::newRow("a code no file names") << "CS" << "ZZ404" << "CSZZ404 | ZZ404";
}

void TstAssessmentList::reprintOfAnUnprintedAssessmentNamesEachLine()
{
    QFETCH(QString, dept);
    QFETCH(QString, code);
    QFETCH(QString, printed);
    // The save refuses a code no file names: such a line is one stored before it did (or whose item
    // left its file since), stored here under a code of the file and then given its own.
    const bool named = code != "ZZ404";
    const QString number = saveAssessment({line(dept, named ? code : "20201")});
    if (!named)
        m_t->db().exec("UPDATE BILLING..tbCashAssessment SET ItemID = ? WHERE RefNum = ?", {code, number});
    QCOMPARE(reprint(number), QStringList{printed});
}

// A code or department typed with blanks around it (and no Enter) prints trimmed: the assessment's
// own print and its reprint alike.
void TstAssessmentList::slipCodesPrintTrimmed_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("printed");
    QTest::newRow("fee code between blanks") << "MD" << " 1003 " << "MD1003";
    QTest::newRow("department with a blank after it") << "MD " << "1003" << "MD1003";
    QTest::newRow("supply code after a blank") << "CS" << " 20201" << "CS20201";
}

void TstAssessmentList::slipCodesPrintTrimmed()
{
    QFETCH(QString, dept);
    QFETCH(QString, code);
    QFETCH(QString, printed);
    const QList<assessmentsave::Line> lines{line(dept, code)};
    const QString number = saveAssessment(lines);
    // The slip is written as the Print button writes it, so the stored ItemID can be checked
    // before the reprint.
    assessmentsave::writeSlip(m_t->db(), number, lines, "1002"); // the Print button's slip
    QCOMPARE(m_t->db().scalar("SELECT ItemID FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = ?", {number}).toString(),
             printed);
    const QStringList shown = reprint(number);
    QCOMPARE(shown.size(), 1);
    // Only the code part is compared; the description is not part of this check.
    QCOMPARE(shown[0].section(" | ", 0, 0), printed);
}

void TstAssessmentList::revokeOfAnOpenAssessment()
{
    auto& db = m_t->db();
    const int logBefore = db.scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog").toInt();
    bool closed = false;
    open([&](frmListAssessment* w) {
        QVERIFY(select(w, "PA3006"));
        QTest::mouseClick(w->cmdRevoke, Qt::LeftButton);
        // A successful revoke closes the list.
        closed = !w->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Data is Successfully Revoked."});
    QCOMPARE(statusOf("PA3006"), QString("REVOKED"));
    QCOMPARE(db.scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog").toInt(), logBefore); // no change-log row
    // The procedure reads the status again: a second revoke is refused and changes nothing.
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, db.call("Clinical_Area..sp_PulmoAssessmentByAssessnum", {"PA3006"}));
    // A paid assessment is refused by the procedure too, and its status stays at its OR number.
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, db.call("Clinical_Area..sp_PulmoAssessmentByAssessnum", {"PA3001"}));
    QCOMPARE(statusOf("PA3001"), QString("OR500101"));
}

void TstAssessmentList::paidAndRevokedAreRefused()
{
    // Set here so this test does not depend on an earlier one having revoked PA3006. Both refusals
    // are seen in one run.
    m_t->db().exec("UPDATE BILLING..tbCashAssessment SET Status = 'REVOKED' WHERE RefNum = 'PA3006'");
    QStringList texts;
    open([&](frmListAssessment* w) {
        QVERIFY(select(w, "PA3001"));
        QTest::mouseClick(w->cmdRevoke, Qt::LeftButton);
        QVERIFY(select(w, "PA3006"));
        QTest::mouseClick(w->cmdRevoke, Qt::LeftButton);
        QVERIFY(w->isVisible());
    });
    QCOMPARE(qui::MsgScript::texts(), (QStringList{"Entry is already Paid.", "Entry is already Revoked."}));
    QCOMPARE(statusOf("PA3001"), QString("OR500101"));
}

void TstAssessmentList::noOnTheDoubleClickQuestionCloses()
{
    // Reopened so that a No answer can be checked against an open assessment.
    m_t->db().exec("UPDATE BILLING..tbCashAssessment SET Status = 'OPEN' WHERE RefNum = 'PA3006'");
    bool closed = false;
    open([&](frmListAssessment* w) {
        QVERIFY(select(w, "PA3006"));
        // The scripted No answers the cancel question. The list still closes, and the status stays
        // OPEN.
        qui::MsgScript::push(qui::vbNo);
        w->mfgrdPatient_DblClick();
        closed = !w->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Are you sure to cancel the selected request?"});
    QCOMPARE(statusOf("PA3006"), QString("OPEN"));
}

// Start and End Date open their calendar with F4 and Alt+Down and keep their date and time.
void TstAssessmentList::datePickersOpenTheirCalendarFromTheKeyboard()
{
    open([&](frmListAssessment* w) {
        for (QDateTimeEdit* picker : {w->dtSDate, w->dtEDate})
            for (const auto& [key, modifiers] :
                 {std::pair{Qt::Key_F4, Qt::KeyboardModifiers()}, std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
                const QDateTime before = picker->dateTime();
                picker->setFocus();
                // Each picker gets both keys in turn: F4, then Alt+Down.
                QTest::keyClick(picker, key, modifiers);
                QWidget* popup = picker->calendarWidget()->window();
                QTRY_VERIFY2(popup->isVisible(), qPrintable(picker->objectName()));
                // The calendar opens on the picker's current date.
                QCOMPARE(picker->calendarWidget()->selectedDate(), before.date());
                // Escape goes to the popup's focus widget if it has one, else to the popup itself.
                // Closing this way must leave both date and time unchanged.
                QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
                QTRY_VERIFY(!popup->isVisible());
                QCOMPARE(picker->dateTime(), before);
            }
    });
}

QTEST_MAIN(TstAssessmentList)
#include "tst_assessmentlist.moc"
