// Editing the request windows' lines by keyboard (department check, item look-ups of every kind of
// line, quantities and amounts, cursor steering), the requesting doctor's boxes, and the lines
// preloaded from a nurse's request.
#include "core/ActivityTrail.h"
#include "core/DoctorCode.h"
#include "core/LineLookup.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/PickList.h"
#include "platform/db/Database.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/EditRules.h"
#include "requests/Openers.h"
#include "requests/frmRequestEntry.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;
using editrules::Verdict;
using linelookup::Lookup;

// Registers the two enums with Qt's meta-type system; QTest::addColumn and QFETCH need that to
// carry Verdict and Lookup values in the rule tests' data tables.
Q_DECLARE_METATYPE(editrules::Verdict)
Q_DECLARE_METATYPE(linelookup::Lookup)

namespace {

// Sends keys to the focused widget only while it belongs to this window, such as the grid's open
// cell editor or a header box. When nothing has focus, or a widget of another window has it, the
// grid itself gets the key. keys() asks again before every key, because each key may move the
// focus.
QWidget* keyTarget(RequestEntryWindow* w)
{
    QWidget* f = QApplication::focusWidget();
    return f && w->isAncestorOf(f) ? f : w->grdInput;
}

// Runs a key script on the window's grid: words are typed, <Enter>, <Tab>, <F3>, <F4>, <Down> and
// <Right> are keys, <@n> puts the cursor on column n, <at r,c> on line r's column c, <click r,c> is a
// click on that cell, <tick> is one tick of the surcharge timer, <back> makes the window active again
// (as after a list it opened closes); EnterCell runs after each as the event loop lets it.
void keys(RequestEntryWindow* w, const QString& script)
{
    // Only these six tags map to keys. The tags for cursor placing, clicks, ticks and <back> are
    // handled before this table is consulted.
    static const QHash<QString, Qt::Key> named{{"<Enter>", Qt::Key_Return}, {"<Tab>", Qt::Key_Tab},   {"<F3>", Qt::Key_F3},
                                               {"<F4>", Qt::Key_F4},        {"<Down>", Qt::Key_Down}, {"<Right>", Qt::Key_Right}};
    QString s = script;
    while (!s.isEmpty()) {
        // A tag runs from '<' to the first '>' and is cut off the script whole: "<at 1,2>ZZZ"
        // leaves k = "<at 1,2>" and s = "ZZZ".
        if (s.startsWith(QLatin1Char('<'))) {
            const int end = s.indexOf(QLatin1Char('>'));
            const QString k = s.left(end + 1);
            s = s.mid(end + 1);
            // Row and column are read from the text after the tag's first blank, without the
            // closing '>': "<click 2,1>" gives "2,1", split into {"2","1"}. For a tag without a
            // blank, indexOf gives -1, so the whole tag is split, but only <at> and <click> use
            // the result.
            const QStringList rc = k.mid(k.indexOf(QLatin1Char(' ')) + 1).chopped(1).split(QLatin1Char(','));
            // "<@12>" has size 5, so mid(2, 2) gives "12". For a click, the cell rectangle is
            // moved by minus the viewport's top-left, and its centre is clicked on the viewport.
            if (k.startsWith(QLatin1String("<@")))
                w->grdInput->SetCol(k.mid(2, k.size() - 3).toInt());
            else if (k.startsWith(QLatin1String("<at ")))
                w->grdInput->SetRowCol(rc.value(0).toInt(), rc.value(1).toInt());
            else if (k.startsWith(QLatin1String("<click ")))
                QTest::mouseClick(w->grdInput->viewport(), Qt::LeftButton, {},
                                  w->grdInput->CellRect(rc.value(0).toInt(), rc.value(1).toInt())
                                      .translated(-w->grdInput->viewport()->geometry().topLeft())
                                      .center());
            else if (k == QLatin1String("<tick>"))
                w->Timer1_Timer();
            else if (k == QLatin1String("<back>")) // the window active again after a list closed
                QApplication::setActiveWindow(w);
            else
                QTest::keyClick(keyTarget(w), named.value(k));
        } else {
            // Plain text is typed one character per key click, each sent to the target chosen at
            // that moment, so characters after an Enter reach whatever editor the Enter opened.
            QTest::keyClick(keyTarget(w), s.at(0).toLatin1());
            s = s.mid(1);
        }
        // Running the queued events after every step lets the window's EnterCell and cursor moves
        // finish before the next key. Without it, later keys would be typed into the cell the
        // cursor was leaving.
        QCoreApplication::processEvents();
    }
}

// The cells of a line: Dept|Code|Type|Price|Quantity|Amount.
QString line(RequestEntryWindow* w, int row)
{
    // Joins columns 1, 2 and 4 to 7, skipping 0 and 3, so a line reads e.g.
    // "PA|SPIRO||1760.00|2|3520" with an empty Type; an empty line is "|||||".
    QStringList c;
    for (int col : {1, 2, 4, 5, 6, 7})
        c << w->grdInput->CellText(row, col);
    return c.join(QLatin1Char('|'));
}

QString cursor(RequestEntryWindow* w) { return QStringLiteral("%1,%2").arg(w->grdInput->Row()).arg(w->grdInput->Col()); }

} // namespace

// QtTest runs the private slots in declaration order, with each data row between init() and
// cleanup(). init gives every row fresh message and modal scripts and a new activity session.
// cleanup closes the windows and turns the surcharge globals off, so one row's mark-up or holiday
// does not reach the next.
class TstRequestEditing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // From here on, the tests read the texts of the message boxes through MsgScript::texts()
        // and answer questions with values pushed beforehand.
        qui::MsgScript::enable();
        m_t = std::make_unique<TestDb>(true);
        gobjPatientSearch.reset(new clsPatientSearch);
        gobjCodeSearch.reset(new clsCodeSearch);
        gobjDrug.reset(new clsDrug);
        gobjDrugList.reset(new clsListdrugs);
        // Revenue PA is the window's own department here: the nurse rows are filed under it, and
        // codeLookupRule passes the same code as the window's revenue.
        gstrEmployeeCode = "1002";
        gstrRevenueID = QStringLiteral("PA");
        auto& d = m_t->db();
        d.exec("INSERT INTO BUILD_FILE..tbCoCompany(AccountNum, Company) VALUES ('TK1', 'PERSONAL')");
        d.exec("INSERT INTO BUILD_FILE..tbCoRoom(RoomID, RoomClassID, StationID) VALUES ('TR-B', 'B', 'W1')");
        d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) VALUES "
               "('TH1', 'REYES', 'ANA', 'CRUZ', 'F', '1990-03-15')");
        // Admission TE1 names DoctorID1 1003, which doctorBoxes expects in the code box when the
        // window loads.
        d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum, AccountNum1, DoctorID1) "
               "VALUES ('TE1', 'TH1', '2026-01-02 08:00:00', 'TR-B', 'TK1', 'TK1', '1003')");
        // Registration TE6B gets no nurse rows, which preloadWithoutLines relies on.
        d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, AccountNum) VALUES "
               "('TE5B', 'TH1', '2026-02-01 09:00:00', 'TK1'), ('TE6B', 'TH1', '2026-02-02 09:00:00', 'TK1')");
        // A nurse's request of the admission (reference TNR1): an exam of quantity 2, a STAT exam and a
        // supply; a line of another request and a line already charged are not loaded.
        auto nurse = [&](const char* num, const char* id, const char* item, const char* name, const char* type, double qty,
                         double amount, const char* ref, const char* status, const char* when) {
            // The ? placeholders are bound in list order, so the list follows the column list:
            // RequestNum, IdNum, PatientType, ItemID, ItemName, Type, Quantity, Amount,
            // RequestDate, RefNurseReq, RecordStatus.
            d.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, ItemID, "
                   "ItemName, Type, Quantity, Amount, DoctorID, RequestDate, RefNurseReq, RecordStatus) "
                   "VALUES (?, ?, 'TH1', ?, 'PA', ?, ?, ?, ?, ?, '1002', ?, ?, ?)",
                   {num, id, QString(id).endsWith('B') ? "O" : "I", item, name, type, qty, amount, when, ref, status});
        };
        // Of TE1's five lines, preload expects only T1, T2 and T3 (300 + 200 + 800 = 1,300.00
        // gross). T4 is filed under TNR2 and T5 carries status "X".
        nurse("T1", "TE1", "SPIRO", "SPIROMETRY", "ROUTINE", 2, 300, "TNR1", "", "2026-03-05 08:00:00");
        nurse("T2", "TE1", "MV", "MECHANICAL VENTILATOR CARE", "STAT", 1, 200, "TNR1", "", "2026-03-05 08:01:00");
        nurse("T3", "TE1", "20201", "NEBULIZER KIT", "ROUTINE", 1, 800, "TNR1", "", "2026-03-05 08:02:00");
        nurse("T4", "TE1", "IS", "INCENTIVE SPIROMETRY", "ROUTINE", 1, 50, "TNR2", "", "2026-03-05 08:03:00");
        nurse("T5", "TE1", "SPBD", "SPIROMETRY PRE AND POST", "ROUTINE", 1, 70, "TNR1", "X", "2026-03-05 07:00:00");
        // TE5B's lines span TNR3 and TNR4, yet the out-patient preload expects all three. T7's
        // lower-case "stat" is the line that must tick nothing, and T8 is 3 for 1,000.
        nurse("T6", "TE5B", "SPIRO", "SPIROMETRY", "ROUTINE", 2, 300, "TNR3", "", "2026-03-05 09:00:00");
        nurse("T7", "TE5B", "MV", "MECHANICAL VENTILATOR CARE", "stat", 1, 200, "TNR4", "", "2026-03-05 09:01:00");
        nurse("T8", "TE5B", "20201", "NEBULIZER KIT", "ROUTINE", 3, 1000, "TNR4", "", "2026-03-05 09:02:00");
        // Amounts that a quantity does not divide, for an admission (TE8) and a registration (TE7B).
        d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum, AccountNum1) "
               "VALUES ('TE8', 'TH1', '2026-01-03 08:00:00', 'TR-B', 'TK1', 'TK1')");
        d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, AccountNum) VALUES "
               "('TE7B', 'TH1', '2026-02-03 09:00:00', 'TK1')");
        // An admission whose nurse's request (TNR1) the look-up tests charge: an exam and a supply.
        d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum, AccountNum1) "
               "VALUES ('TE9', 'TH1', '2026-01-04 08:00:00', 'TR-B', 'TK1', 'TK1')");
        // TE9's two lines are what typedOverLines expects saved untouched: SPIRO at 1760.00 and
        // 20201 at 170.00.
        nurse("T9-1", "TE9", "SPIRO", "SPIROMETRY", "ROUTINE", 1, 1760, "TNR1", "", "2026-03-07 08:00:00");
        nurse("T9-2", "TE9", "20201", "NEBULIZER KIT", "ROUTINE", 2, 170, "TNR1", "", "2026-03-07 08:01:00");
        // TE8 and TE7B get the same four lines (3 for 100, 3 for 200, 3 for 0.01, 2 for 150).
        // These give the prices 33.33, 66.67, 0.00 and 75.00 and the 450.01 gross that
        // nurseAmountChargedAsRequested checks.
        for (const char* id : {"TE8", "TE7B"}) {
            const QString n = QString::fromLatin1(id);
            // qPrintable points into a temporary that lives only until the end of this statement.
            // nurse() uses num inside d.exec before returning, so it must not keep the pointer.
            nurse(qPrintable(n + "-1"), id, "SPIRO", "SPIROMETRY", "ROUTINE", 3, 100, "TNR1", "", "2026-03-06 08:00:00");
            nurse(qPrintable(n + "-2"), id, "MV", "MECHANICAL VENTILATOR CARE", "ROUTINE", 3, 200, "TNR1", "",
                  "2026-03-06 08:01:00");
            nurse(qPrintable(n + "-3"), id, "IS", "INCENTIVE SPIROMETRY", "ROUTINE", 3, 0.01, "TNR1", "", "2026-03-06 08:02:00");
            nurse(qPrintable(n + "-4"), id, "SPBD", "SPIROMETRY PRE AND POST", "ROUTINE", 2, 150, "TNR1", "",
                  "2026-03-06 08:03:00");
        }
        // Lets openers::open find frmRequest and frmOutRequest by name; cleanupTestCase clears the
        // table again.
        requests::registerOpeners();
    }
    void cleanupTestCase()
    {
        // Windows are reset before the openers and globals are cleared; the database is released
        // last.
        qui::resetWindows();
        openers::clear();
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    void init()
    {
        qui::MsgScript::reset();
        qui::ModalScript::reset();
        // Every row starts a new activity-trail session for the employee code and keeps its
        // sequence in glngLogSequence.
        glngLogSequence = ActivityTrail::OpenSession(m_t->db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
    }
    void cleanup()
    {
        qui::resetWindows();
        // These four are the globals the tests set (mark-up, holiday flag, rate and greeting).
        // Putting them back here keeps each row's surcharge to itself.
        gblnIsMarkup = false;
        gblnHolidayToday = false;
        gdblHolidayRate = 0;
        gstrHolidayGreeting.clear();
    }

    void quantityRule_data();
    void quantityRule();
    void amountRule_data();
    void amountRule();
    void enterCellRule_data();
    void enterCellRule();
    void preloadedLineRule_data();
    void preloadedLineRule();
    void codeLookupRule_data();
    void codeLookupRule();

    void keyScripts_data();
    void keyScripts();
    void typingAcrossTheSurchargeTick_data();
    void typingAcrossTheSurchargeTick();
    void typedPrice_data();
    void typedPrice();
    void cellButtons_data();
    void cellButtons();
    void duplicateOnAnotherLine();
    void earlierLineRecommitted();
    void nurseModeEnterOnEmptyDept_data();
    void nurseModeEnterOnEmptyDept();

    void doctorBoxes_data();
    void doctorBoxes();
    void doctorNameBoxTakesCapitals();

    void preload_data();
    void preload();
    void preloadKeepsNurseNumbersAcrossF3();
    void preloadWithoutLines();
    void nurseAmountChargedAsRequested_data();
    void nurseAmountChargedAsRequested();

    // Last: its saves charge the patient (the daily warning then speaks for what they charged).
    void typedOverLines_data();
    void typedOverLines();

private:
    // The test database lives for the whole test case: every row shares its seeded data and
    // anything earlier rows saved.
    std::unique_ptr<TestDb> m_t;

    // Opens an in-patient ("I") or out-patient (any other kind) request window through its opener
    // and runs action on it once it is shown, then returns what openers::open returns. The script
    // is registered before the window opens. keyScripts checks afterwards that its action ran, so
    // the reference captures of action and of the locals are expected to be used during
    // openers::open.
    bool open(const QString& kind, const std::function<void(RequestEntryWindow*)>& action, bool nurse = false,
              const QString& number = QString())
    {
        const char* cls = kind == "I" ? "frmRequest" : "frmOutRequest";
        qui::ModalScript::once(cls, [&](QWidget* win) {
            auto* w = static_cast<RequestEntryWindow*>(win);
            // Before the action, the window is made active, the grid focused and events run, so
            // that keyTarget finds the grid or its editor and key clicks reach this window.
            QApplication::setActiveWindow(w);
            w->grdInput->setFocus();
            QCoreApplication::processEvents();
            const QPointer<RequestEntryWindow> alive(w); // a completed save closes it
            action(w);
            // Only a window that still exists is closed: the QPointer turns null once a save has
            // closed and deleted it.
            if (alive)
                alive->close();
        });
        if (kind == "I") {
            openers::Request h;
            // An empty number means TE1; typedOverLines passes TE9 for its nurse rows.
            h.PatIdNum = number.isEmpty() ? QStringLiteral("TE1") : number;
            h.PatientType = "I";
            h.NurseCommnunication = nurse;
            // Reference TNR1 matches the nurse lines of TE1 (T1 to T3), TE8 and TE9 when nurse is
            // true.
            h.RefNurseReq = QStringLiteral("TNR1");
            return openers::open("frmRequest", h);
        }
        openers::OutRequest h;
        h.IdNumber = number.isEmpty() ? QStringLiteral("TE5B") : number;
        h.NurseCommnunication = nurse;
        h.RefNurseReq = QStringLiteral("TNR3"); // not used: the registration's lines all come
        h.ShowListPatient = true;
        return openers::open("frmOutRequest", h);
    }
};

// ---- Rules ----

void TstRequestEditing::quantityRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("priced");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("text");
    // Rounding is half to even: 2.5 gives 2 and 3.5 gives 4. "0" and "-7" are taken as 1, while
    // "0.4" and "0.5", which round to 0, are refused.
    QTest::newRow("whole") << "3" << true << Verdict::Accepted << "3";
    QTest::newRow("half to even down") << "2.5" << true << Verdict::Accepted << "2";
    QTest::newRow("half to even up") << "3.5" << true << Verdict::Accepted << "4";
    QTest::newRow("zero counts one") << "0" << true << Verdict::Accepted << "1";
    QTest::newRow("negative counts one") << "-7" << true << Verdict::Accepted << "1";
    QTest::newRow("factor 0 refused") << "0.4" << true << Verdict::Refused << "";
    QTest::newRow("half rounds to 0: refused") << "0.5" << true << Verdict::Refused << "";
    // 9999.4 rounds to 9999, the top. 9999.5 rounds to 10000 and is refused, as is 40000, which is
    // beyond a 16-bit signed number.
    QTest::newRow("9,999 is the top") << "9999.4" << true << Verdict::Accepted << "9999";
    QTest::newRow("above 9,999 refused") << "9999.5" << true << Verdict::Refused << "";
    QTest::newRow("16-bit overflow refused") << "40000" << true << Verdict::Refused << "";
    // A lone sign and digits grouped with a comma are not numbers here. An empty entry is refused
    // only when the line has a price; otherwise it is Blank (the last row types a single blank).
    QTest::newRow("a sign alone") << "-" << true << Verdict::Refused << "";
    QTest::newRow("grouped digits") << "1,000" << true << Verdict::Refused << "";
    QTest::newRow("empty on a priced line") << "" << true << Verdict::Refused << "";
    QTest::newRow("empty without a price") << " " << false << Verdict::Blank << "";
}

void TstRequestEditing::quantityRule()
{
    QFETCH(QString, typed);
    QFETCH(bool, priced);
    QFETCH(Verdict, verdict);
    QFETCH(QString, text);
    // The checked text is what the cell should show after an accepted entry; the rows expect it
    // empty when the entry is refused or blank.
    const editrules::QuantityCheck q = editrules::checkQuantity(typed, priced);
    QCOMPARE(q.verdict, verdict);
    QCOMPARE(q.text, text);
}

void TstRequestEditing::amountRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Verdict>("verdict");
    // Amounts are accepted from 0 to 9,999,999.99 with at most two decimals. A negative, a third
    // decimal or a bare point is refused, and an empty entry is Blank.
    QTest::newRow("zero") << "0" << Verdict::Accepted;
    QTest::newRow("centavos") << "1234.56" << Verdict::Accepted;
    QTest::newRow("top") << "9999999.99" << Verdict::Accepted;
    QTest::newRow("above the top") << "10000000" << Verdict::Refused;
    QTest::newRow("negative") << "-1" << Verdict::Refused;
    QTest::newRow("three decimals") << "1.005" << Verdict::Refused;
    QTest::newRow("a point alone") << "." << Verdict::Refused;
    QTest::newRow("empty") << "" << Verdict::Blank;
}

void TstRequestEditing::amountRule()
{
    QFETCH(QString, typed);
    QFETCH(Verdict, verdict);
    QCOMPARE(editrules::checkAmount(typed), verdict);
}

void TstRequestEditing::enterCellRule_data()
{
    // The inputs are the column entered, whether the line's price is not fixed ("N"), the
    // back-to-Code flag, the failed look-up flag and in-patient. The outputs are the column the
    // cursor ends on, whether Amount or Price is unlocked, and the failed flag afterwards.
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("notFixed");
    QTest::addColumn<bool>("backToCode");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<int>("toCol");
    QTest::addColumn<bool>("unlockAmount");
    QTest::addColumn<bool>("unlockPrice");
    QTest::addColumn<bool>("failedAfter");
    // Description (3) and column 12 both send the cursor to Dept. (1). Quantity and Amount of an N
    // line unlock Amount, Price of an N line unlocks Price, and a fixed line unlocks nothing.
    QTest::newRow("description to Dept.") << 3 << false << false << false << true << 1 << false << false << false;
    QTest::newRow("LocationID to Dept.") << 12 << false << false << false << true << 1 << false << false << false;
    QTest::newRow("Quantity of an N line") << 6 << true << false << false << true << 6 << true << false << false;
    QTest::newRow("Amount of an N line") << 7 << true << false << false << true << 7 << true << false << false;
    QTest::newRow("Amount of a fixed line") << 7 << false << false << false << true << 7 << false << false << false;
    QTest::newRow("Price of an N line") << 5 << true << false << false << true << 5 << false << true << false;
    // Back-to-Code acts only on Type, sending 4 to 2. On Quantity it is dropped and the cursor
    // stays on 6.
    QTest::newRow("back to Code from Type") << 4 << false << true << false << true << 2 << false << false << false;
    QTest::newRow("back-to-code flag elsewhere") << 6 << false << true << false << true << 6 << false << false << false;
    // After a failed look-up, an in-patient cursor stays on Dept. and the flag is kept. Anywhere
    // else, or for an out-patient, the cursor goes to Dept. and the flag clears. With both flags
    // set, Type goes to Code and then on to Dept.
    QTest::newRow("failed, in-patient on Dept.: kept") << 1 << false << false << true << true << 1 << false << false << true;
    QTest::newRow("failed, in-patient elsewhere") << 2 << false << false << true << true << 1 << false << false << false;
    QTest::newRow("failed, out-patient on Dept.") << 1 << false << false << true << false << 1 << false << false << false;
    QTest::newRow("both flags: Type -> Code -> Dept.") << 4 << false << true << true << false << 1 << false << false << false;
}

void TstRequestEditing::enterCellRule()
{
    QFETCH(int, col);
    QFETCH(bool, notFixed);
    QFETCH(bool, backToCode);
    QFETCH(bool, failed);
    QFETCH(bool, inPatient);
    QFETCH(int, toCol);
    QFETCH(bool, unlockAmount);
    QFETCH(bool, unlockPrice);
    QFETCH(bool, failedAfter);
    // The braced list fills the rule's input in the order the data columns are declared.
    const editrules::EnterCellResult r = editrules::enterCell({col, notFixed, backToCode, failed, inPatient});
    QCOMPARE(r.col, toCol);
    QCOMPARE(r.unlockAmount, unlockAmount);
    QCOMPARE(r.unlockPrice, unlockPrice);
    // Every row expects the back-to-Code flag consumed, whatever it was on input.
    QVERIFY(!r.backToCode);
    QCOMPARE(r.lookupFailed, failedAfter);
}

void TstRequestEditing::preloadedLineRule_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected"); // quantity|price|amount
    // The nurse's amount is charged as requested; the price shown is rounded from it.
    QTest::newRow("3 for 100") << "3"
                               << "100"
                               << "3|33.33|100.00";
    // Price is the amount divided by the quantity, rounded to cents, while the amount stays as
    // requested: 100 / 3 = 33.333 gives 33.33 and 200 / 3 = 66.666 gives 66.67.
    QTest::newRow("3 for 200") << "3"
                               << "200"
                               << "3|66.67|200.00";
    // 0.01 / 3 rounds to a price of 0.00, yet 0.01 is still charged, so price times quantity need
    // not equal the amount.
    QTest::newRow("3 for 0.01") << "3"
                                << "0.01"
                                << "3|0.00|0.01";
    QTest::newRow("2 for 150") << "2"
                               << "150"
                               << "2|75.00|150.00";
    // The quantity goes through the quantity rule first. 2.5 becomes 2, so the price is 300 / 2 =
    // 150.00; 0.2 and 0 become 1, so the price is the whole 80.
    QTest::newRow("2.5 counts 2") << "2.5"
                                  << "300"
                                  << "2|150.00|300.00";
    QTest::newRow("refused factor counts 1") << "0.2"
                                             << "80"
                                             << "1|80.00|80.00";
    QTest::newRow("zero counts 1") << "0"
                                   << "80"
                                   << "1|80.00|80.00";
}

void TstRequestEditing::preloadedLineRule()
{
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    // The amount is parsed from text into Money first. Every row gives a valid amount, and the
    // parse result is used directly.
    const editrules::PreloadedLine l = editrules::preloadedLine(quantity, *qdb::Money::parse(amount));
    QCOMPARE(QStringList({l.quantity, l.price, l.amount}).join('|'), expected);
}

void TstRequestEditing::codeLookupRule_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("location"); // column 12, as the department check left it
    QTest::addColumn<Lookup>("lookup");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("activeOnly");
    // With PA as the window's revenue, MD is the doctor's-fee list with no where, and PA is the
    // exams of PA. EQ and OX are the other-revenue lists of their own code. In each of these,
    // activeOnly is off.
    QTest::newRow("doctor's fee") << "MD"
                                  << "" << Lookup::Doctor << "" << false;
    QTest::newRow("the department's exams") << "PA"
                                            << "" << Lookup::Exam << "PA" << false;
    QTest::newRow("equipment") << "EQ"
                               << "" << Lookup::OtherRevenue << "EQ" << false;
    QTest::newRow("oxygen") << "OX"
                            << "" << Lookup::OtherRevenue << "OX" << false;
    // A location turns any other revenue into a stock-item look-up at that location with
    // activeOnly on; without a location, the Code is free text.
    QTest::newRow("supplies at their location") << "CS"
                                                << "21" << Lookup::StockItem << "21" << true;
    QTest::newRow("any revenue with a location") << "RU"
                                                 << "196" << Lookup::StockItem << "196" << true;
    QTest::newRow("a revenue without a location") << "HS"
                                                  << "" << Lookup::Free << "" << false;
    // The kinds that have a list of their own go before a location.
    QTest::newRow("equipment with a location") << "EQ"
                                               << "21" << Lookup::OtherRevenue << "EQ" << false;
    QTest::newRow("a fee with a location") << "MD"
                                           << "20" << Lookup::Doctor << "" << false;
    // The Dept. as the cell holds it: only the exact code is the fee's or the exams'.
    QTest::newRow("md in small letters") << "md"
                                         << "" << Lookup::Free << "" << false;
    QTest::newRow("pa in small letters") << "pa"
                                         << "" << Lookup::Free << "" << false;
}

void TstRequestEditing::codeLookupRule()
{
    QFETCH(QString, dept);
    QFETCH(QString, location);
    QFETCH(Lookup, lookup);
    QFETCH(QString, where);
    QFETCH(bool, activeOnly);
    // The second argument is the window's own revenue, fixed at PA for every row.
    const editrules::CodeLookup how = editrules::codeLookup(dept, QStringLiteral("PA"), location);
    QCOMPARE(how.lookup, lookup);
    QCOMPARE(how.where, where);
    QCOMPARE(how.activeOnly, activeOnly);
}

// ---- Editing by keyboard ----

void TstRequestEditing::keyScripts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("line1"); // Dept|Code|Type|Price|Quantity|Amount
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("gross");
    // The texts come from editrules, so the rows expect the very message the window shows for a
    // refused quantity or amount.
    const QString qtyMsg = editrules::quantityMessage();
    const QString amtMsg = editrules::amountMessage();
    // Room class B: SPIRO 1,760 (fixed), MV 3,850 (not fixed), EQ002 3,080, OX001 66; out-patients RateA.
    QTest::newRow("in: exam, Enter on Quantity writes the plain amount") << "I"
                                                                         << "PA<Enter>SPIRO<Enter><Enter>2<Enter>"
                                                                         << "PA|SPIRO||1760.00|2|3520"
                                                                         << "1,7" << QStringList{} << "3,520.00";
    // In the row above, 1,760 × 2 = 3,520: the cell keeps the unformatted "3520" while the gross
    // shows "3,520.00", and the cursor stays on Amount (1,7). Here a second Enter commits Amount
    // and, by the expected cursor 2,1, starts the next line.
    QTest::newRow("in: committing the Amount goes on to the next line") << "I"
                                                                        << "PA<Enter>SPIRO<Enter><Enter>2<Enter><Enter>"
                                                                        << "PA|SPIRO||1760.00|2|3520"
                                                                        << "2,1" << QStringList{} << "3,520.00";
    // The out-patient window prices at RateA: 1,600 × 3 = 4,800.
    QTest::newRow("out: exam at RateA") << "O"
                                        << "PA<Enter>SPIRO<Enter><Enter>3<Enter>"
                                        << "PA|SPIRO||1600.00|3|4800"
                                        << "1,7" << QStringList{} << "4,800.00";
    // 2.5 goes through the quantity rule to 2, so the amount is 1,760 × 2, the same as typing 2.
    QTest::newRow("quantity 2.5 bills 2") << "I"
                                          << "PA<Enter>SPIRO<Enter><Enter>2.5<Enter>"
                                          << "PA|SPIRO||1760.00|2|3520"
                                          << "1,7" << QStringList{} << "3,520.00";
    // A quantity of -4 is taken as 1, so the amount is the price alone.
    QTest::newRow("quantity 0 or less counts 1") << "I"
                                                 << "PA<Enter>SPIRO<Enter><Enter>-4<Enter>"
                                                 << "PA|SPIRO||1760.00|1|1760"
                                                 << "1,7" << QStringList{} << "1,760.00";
    // After a refused quantity, the cell goes back to 1, the amount stays the formatted 1760.00,
    // and the cursor stays on Quantity (1,6).
    QTest::newRow("quantity 0.4 refused, cell restored") << "I"
                                                         << "PA<Enter>SPIRO<Enter><Enter>0.4<Enter>"
                                                         << "PA|SPIRO||1760.00|1|1760.00"
                                                         << "1,6" << QStringList{qtyMsg} << "1,760.00";
    // On the out-patient window, 10000 is above the top. The line keeps quantity 1 at 1,600.00,
    // and the message is shown once.
    QTest::newRow("quantity above 9,999 refused") << "O"
                                                  << "PA<Enter>SPIRO<Enter><Enter>10000<Enter>"
                                                  << "PA|SPIRO||1600.00|1|1600.00"
                                                  << "1,6" << QStringList{qtyMsg} << "1,600.00";
    // With Tab, the checked quantity 3 gives the formatted 5280.00, and the cursor lands on 2,1.
    QTest::newRow("quantity left by Tab is checked too") << "I"
                                                         << "PA<Enter>SPIRO<Enter><Enter>3<Tab>"
                                                         << "PA|SPIRO||1760.00|3|5280.00"
                                                         << "2,1" << QStringList{} << "5,280.00";
    // MV's price is not fixed, so four Enters reach its Amount. 100 is below 3,850, so the line is
    // raised to the price with a message and the cursor moves on to 2,1.
    QTest::newRow("N line: amount below the price becomes the price")
        << "I"
        << "PA<Enter>MV<Enter><Enter><Enter><Enter>100<Enter>"
        << "PA|MV||3850.00|1|3850.00"
        << "2,1" << QStringList{"You cannot enter amount lesser than the price."} << "3,850.00";
    // Typing exactly the price is no undercut: the typed "3850" stays unformatted and no message
    // appears.
    QTest::newRow("N line: amount equal to the price is kept") << "I"
                                                               << "PA<Enter>MV<Enter><Enter><Enter><Enter>3850<Enter>"
                                                               << "PA|MV||3850.00|1|3850"
                                                               << "2,1" << QStringList{} << "3,850.00";
    // Ten million is above the amount rule's top. It is refused with its message, the earlier
    // "3850" is kept, and the cursor is left on Amount.
    QTest::newRow("N line: amount above the top refused") << "I"
                                                          << "PA<Enter>MV<Enter><Enter><Enter><Enter>10000000<Enter>"
                                                          << "PA|MV||3850.00|1|3850"
                                                          << "1,7" << QStringList{amtMsg} << "3,850.00";
    // HS has no items, so Enter on Dept. goes straight to Amount, where the typed 500 is kept and
    // no price is written.
    QTest::newRow("revenue without items: straight to a typed Amount") << "I"
                                                                       << "HS<Enter>500<Enter>"
                                                                       << "HS|||||500"
                                                                       << "2,1" << QStringList{} << "500.00";
    // The out-patient window keeps "75.5" as typed in the cell, while the gross shows it as 75.50.
    QTest::newRow("out: revenue without items, no price, amount kept") << "O"
                                                                       << "HS<Enter>75.5<Enter>"
                                                                       << "HS|||||75.5"
                                                                       << "2,1" << QStringList{} << "75.50";
    // For a doctor's fee, Enter on the code 1001 and a Tab reach Price. 1500 there gives quantity
    // 1 and amount 1500.00, with the cursor on Quantity (1,6).
    QTest::newRow("doctor's fee typed in Price") << "I"
                                                 << "MD<Enter>1001<Enter><Tab>1500<Enter>"
                                                 << "MD|1001||1500|1|1500.00"
                                                 << "1,6" << QStringList{} << "1,500.00";
    // Equipment is priced at its look-up, and the cursor waits on Type (1,4).
    QTest::newRow("equipment") << "I"
                               << "EQ<Enter>EQ002<Enter>"
                               << "EQ|EQ002||3080.00|1|3080.00"
                               << "1,4" << QStringList{} << "3,080.00";
    // Oxygen on the out-patient window is priced at 60.00, and the cursor again waits on Type.
    QTest::newRow("oxygen") << "O"
                            << "OX<Enter>OX001<Enter>"
                            << "OX|OX001||60.00|1|60.00"
                            << "1,4" << QStringList{} << "60.00";
    // A supply at 85.00 for 2 gives 170, written unformatted.
    QTest::newRow("supply: the grid computes its amount") << "I"
                                                          << "CS<Enter>20201<Enter><Enter>2<Enter>"
                                                          << "CS|20201||85.00|2|170"
                                                          << "1,7" << QStringList{} << "170.00";
    // An unknown supply code stays in Code with its message. The line gets no price, and the
    // cursor stays on Code (1,2).
    QTest::newRow("supply not on file: back to Code") << "I"
                                                      << "CS<Enter>999999<Enter>"
                                                      << "CS|999999||||"
                                                      << "1,2" << QStringList{"Item not found on file."} << "0.00";
    // On the in-patient window, an unknown Dept. is cleared and the cursor is kept on it with the
    // failed flag set.
    QTest::newRow("in: unknown Dept. emptied, cursor kept on it") << "I"
                                                                  << "QQQ<Enter>"
                                                                  << "|||||"
                                                                  << "1,1" << QStringList{"Item does not exists."} << "0.00";
    // Trace: after the failure, the cursor is on 1,1. The first Tab reaches Code, but the failed
    // flag brings it back to Dept. and clears, as enterCellRule's in-patient row shows. The second
    // Tab then lands on Code, 1,2.
    QTest::newRow("in: unknown Dept. brings the next move back once") << "I"
                                                                      << "QQQ<Enter><Tab><Tab>"
                                                                      << "|||||"
                                                                      << "1,2" << QStringList{"Item does not exists."} << "0.00";
    // The out-patient window keeps the unknown Dept.'s text, with the cursor still on Dept.
    QTest::newRow("out: unknown Dept. keeps the text") << "O"
                                                       << "QQQ<Enter>"
                                                       << "QQQ|||||"
                                                       << "1,1" << QStringList{"Item does not exists."} << "0.00";
    // <@7> puts the cursor on the Amount of a blank line; Enter there changes no cell and gives no
    // message.
    QTest::newRow("Enter through a blank line writes nothing") << "I"
                                                               << "<@7><Enter>"
                                                               << "|||||"
                                                               << "1,7" << QStringList{} << "0.00";
}

void TstRequestEditing::keyScripts()
{
    QFETCH(QString, kind);
    QFETCH(QString, script);
    QFETCH(QString, line1);
    QFETCH(QString, cursor);
    QFETCH(QStringList, messages);
    QFETCH(QString, gross);
    bool ran = false;
    QVERIFY(open(kind, [&](RequestEntryWindow* w) {
        ran = true;
        QCOMPARE(::cursor(w), QStringLiteral("1,1"));
        keys(w, script);
        QCOMPARE(line(w, 1), line1);
        QCOMPARE(::cursor(w), cursor);
        QCOMPARE(qui::MsgScript::texts(), messages);
        QCOMPARE(w->txtGross->text(), gross);
        // What Step A unlocked is its own line's Amount only.
        if (w->grdInput->Rows() > 2)
            QVERIFY(w->grdInput->IsCellLocked(2, 7));
    }));
    // QCOMPARE inside the lambda returns only from the lambda, and if the modal script never
    // fired, none of the checks would run; this check makes such a row fail.
    QVERIFY(ran);
}

void TstRequestEditing::typingAcrossTheSurchargeTick_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("stat"); // else the Holiday box
    QTest::addColumn<QString>("line1");
    // Room class B: SPIRO 1,760; out-patients 1,600. Twelve of them and 30 % once the line is done.
    QTest::newRow("in, Stat") << "I" << true << "PA|SPIRO||1760.00|12|27456.00";
    // Trace: 1,760 × 12 = 21,120, and 30 % more gives 27,456.00. For out-patients, 1,600 × 12 =
    // 19,200 gives 24,960.00.
    QTest::newRow("in, Holiday") << "I" << false << "PA|SPIRO||1760.00|12|27456.00";
    QTest::newRow("out, Stat") << "O" << true << "PA|SPIRO||1600.00|12|24960.00";
    QTest::newRow("out, Holiday") << "O" << false << "PA|SPIRO||1600.00|12|24960.00";
}

// The surcharge tick comes while a code and a quantity are being typed: neither is cut; the line
// takes the surcharge at the first tick after it is committed.
void TstRequestEditing::typingAcrossTheSurchargeTick()
{
    QFETCH(QString, kind);
    QFETCH(bool, stat);
    QFETCH(QString, line1);
    // Mark-up must be on for the Stat or Holiday box to surcharge; cleanup() turns it off again.
    gblnIsMarkup = true;
    QVERIFY(open(kind, [&](RequestEntryWindow* w) {
        (stat ? w->chkStat : w->chkHoliday)->setChecked(true);
        w->grdInput->setFocus();
        QCoreApplication::processEvents();
        // Ticks land between the letters of the code, and the test expects no message and the
        // whole "SPIRO" in Code.
        keys(w, "PA<Enter>SP<tick>IR<tick>O<Enter>");
        QCOMPARE(qui::MsgScript::texts(), QStringList{});
        QCOMPARE(w->grdInput->CellText(1, 2), QStringLiteral("SPIRO"));
        // The quantity "12" is typed across two ticks and must arrive whole.
        keys(w, "<tick><Enter>1<tick>2<tick><Enter>");
        QCOMPARE(w->grdInput->CellText(1, 6), QStringLiteral("12"));
        // Only this tick, after the quantity is committed, applies the 30 %.
        keys(w, "<tick>");
        QCOMPARE(line(w, 1), line1);
        QCOMPARE(qui::MsgScript::texts(), QStringList{});
        // A tick that reprices nothing leaves the cursor where it stands.
        const QString at = ::cursor(w);
        // The line is already surcharged, so this tick reprices nothing, and the cursor must not
        // move.
        keys(w, "<tick>");
        QCOMPARE(::cursor(w), at);
    }));
}

void TstRequestEditing::typedPrice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("price"); // typed into the doctor's fee line's Price
    QTest::addColumn<bool>("stat");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<QStringList>("messages");
    // The one message a refused Price shows, taken from editrules.
    const QStringList refused{editrules::priceMessage()};
    // 10.125 has a third decimal and is refused: the Price goes back to 0 and the cursor is kept
    // on Price (1,5).
    QTest::newRow("a third decimal is refused, the Price back") << "I"
                                                                << "10.125" << false << "MD|1001||0|1|0.00"
                                                                << "1,5" << refused;
    // Ten million typed on the out-patient window is refused the same way, leaving the Price at 0.
    QTest::newRow("above the top is refused") << "O"
                                              << "10000000" << false << "MD|1001||0|1|0.00"
                                              << "1,5" << refused;
    // The Price cell does not take letters, so "1x5" arrives as 15, and the amount is 15.00 for
    // quantity 1.
    QTest::newRow("letters are not taken") << "I"
                                           << "1x5" << false << "MD|1001||15|1|15.00"
                                           << "1,6" << QStringList{};
    // 10.12 × 1.30 = 13.156, rounded once to 13.16, while Price keeps 10.12.
    QTest::newRow("with Stat: 10.12 x 130 %, rounded once") << "I"
                                                            << "10.12" << true << "MD|1001||10.12|1|13.16"
                                                            << "1,6" << QStringList{};
    QTest::newRow("out, with Stat: 10.12 x 130 %") << "O"
                                                   << "10.12" << true << "MD|1001||10.12|1|13.16"
                                                   << "1,6" << QStringList{};
}

// A doctor's fee typed into Price: numbers only, checked as an amount is, never rounded before the
// surcharge multiplies it.
void TstRequestEditing::typedPrice()
{
    QFETCH(QString, kind);
    QFETCH(QString, price);
    QFETCH(bool, stat);
    QFETCH(QString, line1);
    QFETCH(QString, cursor);
    QFETCH(QStringList, messages);
    gblnIsMarkup = true;
    QVERIFY(open(kind, [&](RequestEntryWindow* w) {
        w->chkStat->setChecked(stat);
        // The script enters MD and doctor 1001 by Enter, Tabs to Price, types the price and
        // presses Enter. One tick follows so any Stat surcharge is applied before the checks.
        keys(w, "MD<Enter>1001<Enter><Tab>" + price + "<Enter><tick>");
        QCOMPARE(line(w, 1), line1);
        QCOMPARE(::cursor(w), cursor);
        QCOMPARE(qui::MsgScript::texts(), messages);
    }));
}

// The cell buttons (and a choice in the Type list) of a line PA / SPIRO typed by keyboard.
void TstRequestEditing::cellButtons_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("before"); // keys before the button, from Dept. of line 1
    QTest::addColumn<bool>("listed"); // the exam list is shown
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<QStringList>("messages");
    // The in-patient window's button on Code lists every exam (SPIRO chosen there); the
    // out-patient window's looks the typed code up.
    QTest::newRow("in: Code lists the exams") << "I" << 2 << "PA<Enter>SPIRO" << true << "PA|SPIRO||1760.00|1|1760.00"
                                              << "1,4" << QStringList{};
    // The out-patient window's button takes the typed SPIRO directly and prices it at 1,600.00,
    // leaving the cursor on Type.
    QTest::newRow("out: Code looks the code up") << "O" << 2 << "PA<Enter>SPIRO" << false << "PA|SPIRO||1600.00|1|1600.00"
                                                 << "1,4" << QStringList{};
    // From Type, the button moves the cursor to Quantity (1,6).
    QTest::newRow("Type goes to Quantity") << "I" << 4 << "PA<Enter>SPIRO<Enter>" << false << "PA|SPIRO||1760.00|1|1760.00"
                                           << "1,6" << QStringList{};
    // "3<@6>" types 3 into Quantity and sets the column without Enter; the button then commits it:
    // 1,760 × 3 = 5,280.00, with the cursor on Amount.
    QTest::newRow("Quantity writes 0.00") << "I" << 6 << "PA<Enter>SPIRO<Enter><Enter>3<@6>" << false
                                          << "PA|SPIRO||1760.00|3|5280.00"
                                          << "1,7" << QStringList{};
    // MV's Amount holds 5 when its button is pressed. Being below 3,850, it is raised to the price
    // with the message, and the cursor stays on Amount.
    QTest::newRow("Amount: step D") << "I" << 7 << "PA<Enter>MV<Enter><Enter><Enter><Enter>5<@7>" << false
                                    << "PA|MV||3850.00|1|3850.00"
                                    << "1,7" << QStringList{"You cannot enter amount lesser than the price."};
    // On the out-patient window, the Dept. button after "EQ" moves the cursor to Code and fills
    // nothing yet.
    QTest::newRow("Dept.: step A") << "O" << 1 << "EQ" << false << "EQ|||||"
                                   << "1,2" << QStringList{};
}

void TstRequestEditing::cellButtons()
{
    QFETCH(QString, kind);
    QFETCH(int, col);
    QFETCH(QString, before);
    QFETCH(bool, listed);
    QFETCH(QString, line1);
    QFETCH(QString, cursor);
    QFETCH(QStringList, messages);
    QVERIFY(open(kind, [&](RequestEntryWindow* w) {
        keys(w, before);
        // Committing the open editor first puts the typed text in its cell before the column
        // changes.
        w->grdInput->CommitEdit();
        w->grdInput->SetCol(col);
        QCoreApplication::processEvents();
        // The list script is registered only for the row that expects the exam list, and it picks
        // SPIRO.
        if (listed)
            qui::ModalScript::once("frmCodeSearch", [](QWidget* list) {
                auto* l = static_cast<qcomp::PickListWindow*>(list);
                QVERIFY(l->selectKey("SPIRO"));
                l->cmdSelect_Click();
            });
        w->grdInput_ButtonClick(1, col);
        QCoreApplication::processEvents();
        // Counts how often the exam list window was shown: once for the listing row, never
        // otherwise.
        QCOMPARE(qui::ModalScript::shownClasses().count("frmCodeSearch"), listed ? 1 : 0);
        QCOMPARE(line(w, 1), line1);
        QCOMPARE(::cursor(w), cursor);
        QCOMPARE(qui::MsgScript::texts(), messages);
    }));
}

// The same exam on a later line: told, the Code emptied, the look-up runs with the empty Code (the
// whole list, closed here).
void TstRequestEditing::duplicateOnAnotherLine()
{
    QVERIFY(open("I", [&](RequestEntryWindow* w) {
        keys(w, "PA<Enter>SPIRO<Enter>");
        w->grdInput->SetRow(2);
        w->grdInput->SetCol(1);
        QCoreApplication::processEvents();
        // The look-up with the emptied Code opens the whole list, and this script cancels it.
        qui::ModalScript::once("frmCodeSearch",
                               [](QWidget* list) { static_cast<qcomp::PickListWindow*>(list)->cmdCancel_Click(); });
        keys(w, "PA<Enter>SPIRO<Enter>");
        QCOMPARE(qui::MsgScript::texts(), (QStringList{"You have already entered that item.", "Item Code does not exist."}));
        QCOMPARE(line(w, 2), QStringLiteral("PA|||||"));
        QCOMPARE(::cursor(w), QStringLiteral("2,2"));
        QCOMPARE(line(w, 1), QStringLiteral("PA|SPIRO||1760.00|1|1760.00"));
    }));
}

// Enter again on the Code of an earlier line is no duplicate of itself; its typed quantity stays
// and the line keeps its amount.
void TstRequestEditing::earlierLineRecommitted()
{
    QVERIFY(open("O", [&](RequestEntryWindow* w) {
        keys(w, "PA<Enter>SPIRO<Enter><Enter>2<Enter><Enter>");
        keys(w, "PA<Enter>MV<Enter>");
        QCOMPARE(line(w, 2), QStringLiteral("PA|MV||3500.00|1|3500.00"));
        w->grdInput->SetRow(1);
        w->grdInput->SetCol(2);
        QCoreApplication::processEvents();
        keys(w, "<Enter>");
        QCOMPARE(qui::MsgScript::texts(), QStringList{});
        QCOMPARE(line(w, 1), QStringLiteral("PA|SPIRO||1600.00|1|1600.00")); // the look-up sets the line afresh
        QCOMPARE(w->txtGross->text(), QStringLiteral("5,100.00"));
        // The Tab and the 4 end in Quantity, as the line shows: 1,600 × 4 = 6,400, and the gross
        // is 6,400 + 3,500 = 9,900.00.
        keys(w, "<Tab>4<Enter>");
        QCOMPARE(line(w, 1), QStringLiteral("PA|SPIRO||1600.00|4|6400"));
        QCOMPARE(w->txtGross->text(), QStringLiteral("9,900.00"));
    }));
}

void TstRequestEditing::nurseModeEnterOnEmptyDept_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("cursor");
    // Either answer must leave the cursor on 4,1 and the line empty.
    QTest::newRow("No: nothing changes") << int(qui::vbNo) << "4,1";
    QTest::newRow("Yes: the empty text is checked") << int(qui::vbYes) << "4,1";
}

void TstRequestEditing::nurseModeEnterOnEmptyDept()
{
    QFETCH(int, answer);
    QFETCH(QString, cursor);
    QVERIFY(open(
        "I",
        [&](RequestEntryWindow* w) {
            w->grdInput->SetRow(4);
            w->grdInput->SetCol(1);
            QCoreApplication::processEvents();
            // Messages from loading are dropped so the question is the first text, and the answer
            // is queued before Enter asks it.
            qui::MsgScript::reset();
            qui::MsgScript::push(answer);
            if (answer == qui::vbYes)
                qui::ModalScript::once("frmSearch", [](QWidget* list) { list->close(); });
            keys(w, "<Enter>");
            QCOMPARE(qui::MsgScript::texts().first(), QStringLiteral("Do you want to add an item or procedure?"));
            QCOMPARE(::cursor(w), cursor);
            QCOMPARE(line(w, 4), QStringLiteral("|||||"));
            // Closing the list must not leave the failed look-up flag set.
            QVERIFY(!w->mblnLookupFailed);
        },
        true));
}

// ---- Requesting doctor ----

void TstRequestEditing::doctorBoxes_data()
{
    QTest::addColumn<QString>("how"); // "code" (Enter in the code box) or "button"
    QTest::addColumn<QString>("typed"); // code box (code) or name box (button) text
    QTest::addColumn<QString>("pick"); // the doctor chosen in the list, "" to close it, "-" no list
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("tabbed"); // the grid's cursor moved on by the Tab sent
    // The refusal shown when the list closes without a doctor.
    const QStringList refused{"You must fill in the Requesting Doctor First!"};
    // Code 1001 is found directly (no list, "-") and fills the name box. The Tab the window sends
    // then moves the grid's cursor on to 1,2.
    QTest::newRow("code: first and last name") << "code"
                                               << "1001"
                                               << "-"
                                               << "1001"
                                               << "DR. RENATO ALCANTARA" << QStringList{} << true;
    // An empty code opens the doctor list. Cancelled, it is refused, and the name box keeps the
    // name it showed.
    QTest::newRow("code: list closed") << "code"
                                       << ""
                                       << ""
                                       << ""
                                       << "DR. MANUEL ESTRADA CORDERO" << refused << false;
    // A code that names no doctor is told; the name box keeps no other doctor's name for it.
    QTest::newRow("code: nothing matches") << "code"
                                           << "ZZZ9"
                                           << "-"
                                           << "ZZZ9"
                                           << "" << QStringList{doctorcode::unknownText("ZZZ9")} << false;
    // Blanks around a code are no part of it: " 0 " is the code 0 (the name box opens, nothing is said).
    QTest::newRow("code: 0 with blanks around") << "code"
                                                << " 0 "
                                                << "-"
                                                << " 0 "
                                                << "DR. MANUEL ESTRADA CORDERO" << QStringList{} << false;
    // From the button with an empty name, the list opens, and choosing 1002 fills both code and
    // name.
    QTest::newRow("button: names joined by single blanks") << "button"
                                                           << ""
                                                           << "1002"
                                                           << "1002"
                                                           << "DR. CYNTHIA DELGADO BELMONTE" << QStringList{} << true;
    QTest::newRow("button: a shown name lists every doctor") << "button"
                                                             << "DR. MANUEL ESTRADA CORDERO"
                                                             << "1004"
                                                             << "1004"
                                                             << "DR. LUISA FRANCISCO DAVID" << QStringList{} << true;
    // Cancelling the button's list leaves the loaded code 1003 and the emptied name box, and the
    // refusal is shown.
    QTest::newRow("button: list closed") << "button"
                                         << ""
                                         << ""
                                         << "1003"
                                         << "" << refused << false;
}

void TstRequestEditing::doctorBoxes()
{
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, pick);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QStringList, messages);
    QFETCH(bool, tabbed);
    QVERIFY(open("I", [&](RequestEntryWindow* w) {
        // The admission's doctor 1003 fills the boxes at load.
        QCOMPARE(w->txtDoctorID->text(), QStringLiteral("1003"));
        QCOMPARE(w->mstrDoctorID, QStringLiteral("1003"));
        // The list script is registered unless the row expects no list ("-"); an empty pick
        // cancels the list.
        if (pick != "-")
            qui::ModalScript::once("frmCodeSearch", [&](QWidget* list) {
                auto* l = static_cast<qcomp::PickListWindow*>(list);
                if (pick.isEmpty()) {
                    l->cmdCancel_Click();
                    return;
                }
                QVERIFY(l->selectKey(pick));
                l->cmdSelect_Click();
            });
        if (how == "code") {
            // The focus goes back to the grid before Return is sent to the code box, so that where
            // the focus ends is decided by the window.
            w->txtDoctorID->setText(typed);
            // The focus elsewhere: where it is afterwards is the window's doing.
            w->grdInput->setFocus();
            QTest::keyClick(w->txtDoctorID, Qt::Key_Return);
        } else {
            w->txtDoctor->setText(typed);
            // The button path fills the name box and then clicks the doctor button.
            QTest::mouseClick(w->cmdDoctor, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        // Zero pending scripts means that any list the row expected did open and was handled.
        QCOMPARE(qui::ModalScript::pending("frmCodeSearch"), 0);
        QCOMPARE(w->txtDoctorID->text(), code);
        QCOMPARE(w->txtDoctor->text(), name);
        QCOMPARE(qui::MsgScript::texts(), messages);
        if (!messages.isEmpty()) {
            // A refusal comes with the title "DoctorId" and the critical icon.
            QCOMPARE(qui::MsgScript::shown().first().title, QStringLiteral("DoctorId"));
            QCOMPARE(qui::msgIcon(qui::MsgScript::shown().first().buttons), int(qui::vbCritical));
        }
        // Only the rows where a doctor was taken expect the grid's cursor moved on to 1,2.
        QCOMPARE(::cursor(w), tabbed ? QStringLiteral("1,2") : QStringLiteral("1,1"));
        if (how == "code" && !messages.isEmpty() && !pick.isEmpty())
            QCOMPARE(w->focusWidget(), w->txtDoctorID); // told: the code box again, for the code
        // Code 0, with the blanks around it ignored, enables the name box and puts the focus
        // there.
        if (how == "code" && typed.trimmed() == "0") {
            QVERIFY(w->txtDoctor->isEnabled());
            QCOMPARE(w->focusWidget(), w->txtDoctor); // the name is typed next
        }
        QCOMPARE(w->mstrDoctorID, QStringLiteral("1003")); // the boxes change, not the loaded code
    }));
}

// Code "0": the name box opens for a name typed freely, in capitals; no search runs.
void TstRequestEditing::doctorNameBoxTakesCapitals()
{
    QVERIFY(open("O", [&](RequestEntryWindow* w) {
        // The name box is disabled until code 0 is entered.
        QVERIFY(!w->txtDoctor->isEnabled());
        w->txtDoctorID->setText("0");
        w->txtDoctorID->setFocus();
        QTest::keyClick(w->txtDoctorID, Qt::Key_Return);
        QVERIFY(w->txtDoctor->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w->txtDoctor);
        // The box is cleared first, so only the typed name remains.
        w->txtDoctor->clear();
        QTest::keyClicks(w->txtDoctor, "dr. juan dela cruz");
        // Lower-case input shows in capitals, while the code box keeps 0.
        QCOMPARE(w->txtDoctor->text(), QStringLiteral("DR. JUAN DELA CRUZ"));
        QCOMPARE(w->txtDoctorID->text(), QStringLiteral("0"));
        // Return in the name box sends the focus to the grid, and no doctor list opens at any
        // point.
        QTest::keyClick(w->txtDoctor, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->grdInput);
        QVERIFY(qui::ModalScript::shownClasses().count("frmCodeSearch") == 0);
    }));
}

// ---- Preloaded lines ----

void TstRequestEditing::preload_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("markup");
    QTest::addColumn<bool>("holiday");
    QTest::addColumn<QStringList>("lines"); // Dept|Code|Type|Price|Quantity|Amount, flag
    QTest::addColumn<QString>("gross");
    QTest::addColumn<bool>("stat");
    // In-patient TNR1: SPIRO 2 for 300, MV STAT 200, the supply 800 (its stock revenue CS).
    QTest::newRow("in-patient") << "I" << false << false
                                << QStringList{"PA|SPIRO|ROUTINE|150.00|2|300.00 Y", "PA|MV|STAT|200.00|1|200.00 N",
                                               "CS|20201|ROUTINE|800.00|1|800.00 N"}
                                << "1,300.00" << false;
    // Mark-up on: the STAT line ticks the box while it is placed; the box's pass sees line 1 only.
    QTest::newRow("in-patient, STAT ticks the box")
        << "I" << true << false
        << QStringList{"PA|SPIRO|STAT|150.00|2|390.00 Y", "PA|MV|STAT|200.00|1|200.00 N", "CS|20201|ROUTINE|800.00|1|800.00 N"}
        << "1,390.00" << true;
    // Holiday 10 % on every exam line, not on the supply.
    QTest::newRow("in-patient, holiday") << "I" << false << true
                                         << QStringList{"PA|SPIRO|ROUTINE|165.00|2|330.00 Y", "PA|MV|STAT|220.00|1|220.00 N",
                                                        "CS|20201|ROUTINE|800.00|1|800.00 N"}
                                         << "1,350.00" << false;
    // Out-patient: every pending line of the registration, whatever the reference; "stat" in
    // lower case ticks nothing; 3 for 1,000 shows 333.33 each and is charged 1,000.
    QTest::newRow("out-patient") << "O" << true << false
                                 << QStringList{"PA|SPIRO|ROUTINE|150.00|2|300.00 Y", "PA|MV|stat|200.00|1|200.00 N",
                                                "CS|20201|ROUTINE|333.33|3|1000.00 N"}
                                 << "1,500.00" << false;
}

void TstRequestEditing::preload()
{
    QFETCH(QString, kind);
    QFETCH(bool, markup);
    QFETCH(bool, holiday);
    QFETCH(QStringList, lines);
    QFETCH(QString, gross);
    QFETCH(bool, stat);
    // These four are set for each row, and cleanup() puts them back.
    gblnIsMarkup = markup;
    gblnHolidayToday = holiday;
    gdblHolidayRate = 10;
    gstrHolidayGreeting = QStringLiteral("HAPPY HOLIDAY");
    QVERIFY(open(
        kind,
        [&](RequestEntryWindow* w) {
            // The count is row 0, plus the loaded lines, plus one blank line after them (the blank
            // line is checked below).
            QCOMPARE(w->grdInput->Rows(), lines.size() + 2);
            for (int i = 0; i < lines.size(); ++i) {
                const int r = i + 1;
                // Each line is compared with its column 0 flag appended after a blank.
                QCOMPARE(line(w, r) + ' ' + w->grdInput->CellText(r, 0), lines[i]);
                // Every preloaded line has something in column 13.
                QCOMPARE(w->grdInput->CellText(r, 13).isEmpty(), false);
            }
            QCOMPARE(line(w, lines.size() + 1), QStringLiteral("|||||"));
            QCOMPARE(w->txtGross->text(), gross);
            QCOMPARE(w->chkStat->isChecked(), stat);
            // The doctor boxes come from the nurse's lines (1002), not from the admission's 1003.
            QCOMPARE(w->txtDoctorID->text(), QStringLiteral("1002"));
            QCOMPARE(w->txtDoctor->text(), QStringLiteral("DR. CYNTHIA DELGADO BELMONTE"));
            // A preloaded window counts as changed before any key is typed.
            QVERIFY(w->mblnDirty);
            QCOMPARE(::cursor(w), QStringLiteral("1,1"));
            // The list starts with an empty entry, so index r holds line r's request number; each
            // line also carries that number as a row value.
            const QStringList nums = kind == "I" ? QStringList{"", "T1", "T2", "T3"} : QStringList{"", "T6", "T7", "T8"};
            QCOMPARE(w->mstrNurseReqNums, nums);
            for (int r = 1; r <= 3; ++r)
                QCOMPARE(w->grdInput->RowValue(r, RequestEntryWindow::kNurseReqKey).toString(), nums[r]);
            // The holiday counts as shown either by a visible label with text or by Timer2
            // running.
            QCOMPARE(w->lblHoliday->isVisible() && !w->lblHoliday->text().isEmpty() ? true : w->Timer2.isActive(), holiday);
            QCOMPARE(qui::MsgScript::texts(), QStringList{});
        },
        true));
}

// F3 on a preloaded line takes its number with it; an added line has none.
void TstRequestEditing::preloadKeepsNurseNumbersAcrossF3()
{
    QVERIFY(open(
        "I",
        [&](RequestEntryWindow* w) {
            keys(w, "<F3>");
            QCOMPARE(w->grdInput->CellText(1, 2), QStringLiteral("MV"));
            QCOMPARE(w->grdInput->RowValue(1, RequestEntryWindow::kNurseReqKey).toString(), QStringLiteral("T2"));
            QCOMPARE(w->grdInput->RowValue(2, RequestEntryWindow::kNurseReqKey).toString(), QStringLiteral("T3"));
            QCOMPARE(w->txtGross->text(), QStringLiteral("1,000.00"));
            w->grdInput->SetRow(3);
            w->grdInput->SetCol(1);
            QCoreApplication::processEvents();
            keys(w, "EQ<Enter>EQ002<Enter>");
            QCOMPARE(line(w, 3), QStringLiteral("EQ|EQ002||3080.00|1|3080.00"));
            QVERIFY(!w->grdInput->RowValue(3, RequestEntryWindow::kNurseReqKey).isValid());
            // The cell button on Dept. of the in-patient nurse window only moves to Price.
            w->grdInput->SetRow(1);
            w->grdInput->SetCol(1);
            w->grdInput_ButtonClick(1, 1);
            QCOMPARE(w->grdInput->Col(), 5);
        },
        true));
}

void TstRequestEditing::preloadWithoutLines()
{
    QVERIFY(open(
        "O",
        [&](RequestEntryWindow* w) {
            // TE6B has no nurse lines, so the window has only row 0 and the blank line, a zero
            // gross, and a list holding just its leading empty entry.
            QCOMPARE(w->grdInput->Rows(), 2);
            QCOMPARE(w->txtGross->text(), QStringLiteral("0.00"));
            QCOMPARE(w->txtDoctorID->text(), QString()); // the header's doctor (none here)
            QVERIFY(w->mblnDirty);
            QCOMPARE(w->mstrNurseReqNums, QStringList{QString()});
        },
        true, QStringLiteral("TE6B")));
}

void TstRequestEditing::nurseAmountChargedAsRequested_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::newRow("frmRequest") << "I"
                                << "TE8";
    QTest::newRow("frmOutRequest") << "O"
                                   << "TE7B";
}

// A preloaded line is charged the nurse's amount, whatever its quantity; its Price shows the amount
// per unit rounded; Stat multiplies the amount itself, rounded once, and unticking gives it back.
void TstRequestEditing::nurseAmountChargedAsRequested()
{
    QFETCH(QString, kind);
    QFETCH(QString, number);
    gblnIsMarkup = true;
    QVERIFY(open(
        kind,
        [&](RequestEntryWindow* w) {
            auto cells = [w](int col) {
                QStringList c;
                for (int r = 1; r <= 4; ++r)
                    c << w->grdInput->CellText(r, col);
                return c;
            };
            // The quantities are as filed. Columns 5 and 13 both show the amount per unit: 100 / 3
            // = 33.33, 200 / 3 = 66.67, 0.01 / 3 = 0.00 and 150 / 2 = 75.00. Amount keeps the
            // nurse's figures: 100 + 200 + 0.01 + 150 = 450.01.
            QCOMPARE(cells(6), (QStringList{"3", "3", "3", "2"}));
            QCOMPARE(cells(5), (QStringList{"33.33", "66.67", "0.00", "75.00"}));
            QCOMPARE(cells(13), (QStringList{"33.33", "66.67", "0.00", "75.00"}));
            QCOMPARE(cells(7), (QStringList{"100.00", "200.00", "0.01", "150.00"}));
            QCOMPARE(w->txtGross->text(), QStringLiteral("450.01"));
            // Stat multiplies each amount by 1.30 and rounds once, giving 130.00, 260.00, 0.013 to
            // 0.01, and 195.00; the gross is 585.01.
            w->chkStat->setChecked(true);
            QCOMPARE(cells(7), (QStringList{"130.00", "260.00", "0.01", "195.00"}));
            QCOMPARE(w->txtGross->text(), QStringLiteral("585.01"));
            // A tick after the box is ticked must not surcharge again.
            w->Timer1_Timer();
            QCOMPARE(cells(7), (QStringList{"130.00", "260.00", "0.01", "195.00"}));
            // Enter on a quantity that stands keeps the nurse's amount.
            w->grdInput->SetRow(1);
            w->grdInput->SetCol(6);
            QCoreApplication::processEvents();
            keys(w, "<Enter><tick>");
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("130.00"));
            // Unticking gives back exactly the nurse's amounts.
            w->chkStat->setChecked(false);
            QCOMPARE(cells(7), (QStringList{"100.00", "200.00", "0.01", "150.00"}));
            QStringList saved;
            // saveRows() gives the rows a save would write, and their first four amounts must be
            // the nurse's.
            for (const saverules::Row& r : w->saveRows().mid(0, 4))
                saved << r.amount;
            QCOMPARE(saved, (QStringList{"100.00", "200.00", "0.01", "150.00"}));
            // A quantity changed ends the nurse's amount: quantity x Price from then on.
            keys(w, "<@6>4<Enter>");
            QCOMPARE(w->grdInput->CellText(1, 7), QStringLiteral("133.32"));
        },
        true, number));
}

// ---- A line typed over without Enter ----

void TstRequestEditing::typedOverLines_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("nurse"); // TE9's nurse's request, preloaded
    QTest::addColumn<QString>("script"); // keys, from Dept. of line 1
    QTest::addColumn<QString>("pick"); // the doctor chosen when the doctor list opens ("" none)
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("refusal"); // "": saved
    QTest::addColumn<QString>("cell"); // the refused cell, its editor open
    QTest::addColumn<QStringList>("saved"); // RevenueID|ItemID|Amount of the request rows written
    using linelookup::Stale;
    // code() and dept() build the refusal text the window is expected to show for a stale Code or
    // a stale Dept. on a given line.
    auto code = [](int row, const char* dept, const char* c) { return linelookup::staleText(row, dept, c, Stale::Code); };
    auto dept = [](int row, const char* d, const char* c) { return linelookup::staleText(row, d, c, Stale::Dept); };
    // Every refused row expects nothing saved.
    const QStringList none;
    // Each line looked up, then a cell typed over and left by a click on another cell.
    QTest::newRow("in: an exam's code typed over, Save") << "I" << false << "PA<Enter>NEB<Enter><at 1,2>ZZZ<click 2,1>"
                                                         << "" << false << code(1, "PA", "ZZZ") << "1,2" << none;
    QTest::newRow("in: by another exam's code, Print") << "I" << false << "PA<Enter>NEB<Enter><at 1,2>CPT<click 2,1>"
                                                       << "" << true << code(1, "PA", "CPT") << "1,2" << none;
    QTest::newRow("in: a supply's code") << "I" << false << "CS<Enter>20203<Enter><at 1,2>20212<click 2,1>"
                                         << "" << false << code(1, "CS", "20212") << "1,2" << none;
    QTest::newRow("in: a medicine's code, on line 2")
        << "I" << false << "PA<Enter>NEB<Enter><at 2,1>PH<Enter>10101<Enter><at 2,2>10111<click 1,1>"
        << "" << true << code(2, "PH", "10111") << "2,2" << none;
    QTest::newRow("in: equipment") << "I" << false << "EQ<Enter>EQ001<Enter><at 1,2>EQ003<click 2,1>"
                                   << "" << false << code(1, "EQ", "EQ003") << "1,2" << none;
    QTest::newRow("in: oxygen") << "I" << false << "OX<Enter>OX001<Enter><at 1,2>OX004<click 2,1>"
                                << "" << true << code(1, "OX", "OX004") << "1,2" << none;
    // A code from another department on a supply line is still a stale Code of that supply line.
    QTest::newRow("in: another department's code") << "I" << false << "CS<Enter>20204<Enter><at 1,2>EQ002<click 2,1>"
                                                   << "" << false << code(1, "CS", "EQ002") << "1,2" << none;
    // A typed-over Dept. is refused with the new Dept. and the code the line still holds.
    QTest::newRow("in: a supply's Dept. made medicines") << "I" << false << "CS<Enter>20203<Enter><at 1,1>PH<click 2,1>"
                                                         << "" << false << dept(1, "PH", "20203") << "1,1" << none;
    // On a medicine line, a Dept. typed over as PA is refused the same way, here through Save and
    // Print.
    QTest::newRow("in: a medicine's Dept. made the exams'") << "I" << false << "PH<Enter>10101<Enter><at 1,1>PA<click 2,1>"
                                                            << "" << true << dept(1, "PA", "10101") << "1,1" << none;
    // A doctor's fee line whose Dept. becomes PA is refused as a stale Dept., naming the fee's
    // code 1003.
    QTest::newRow("in: a doctor's fee's Dept. made the exams'")
        << "I" << false << "MD<Enter>1003<Enter><Tab>500<Enter><at 1,1>PA<click 2,1>"
        << "" << false << dept(1, "PA", "1003") << "1,1" << none;
    // Enter found no such exam: the line still holds the earlier exam; the refusal's cursor stands.
    QTest::newRow("in: a code Enter found nothing for") << "I" << false << "PA<Enter>NEB<Enter><at 1,2>ZZZ<Enter>"
                                                        << "" << false << code(1, "PA", "ZZZ") << "1,2" << none;
    // Save is clicked while the editor still holds ZZZ, with no click or Enter before it.
    QTest::newRow("in: still typing the code when Save is clicked") << "I" << false << "PA<Enter>NEB<Enter><at 1,2>ZZZ"
                                                                    << "" << false << code(1, "PA", "ZZZ") << "1,2" << none;
    // The out-patient window refuses a typed-over exam code exactly as the in-patient one does.
    QTest::newRow("out: an exam's code typed over") << "O" << false << "PA<Enter>NEB<Enter><at 1,2>ZZZ<click 2,1>"
                                                    << "" << false << code(1, "PA", "ZZZ") << "1,2" << none;
    // The out-patient window also refuses a supply's typed-over Dept. on Save and Print.
    QTest::newRow("out: a supply's Dept. made medicines, Print") << "O" << false << "CS<Enter>20203<Enter><at 1,1>PH<click 2,1>"
                                                                 << "" << true << dept(1, "PH", "20203") << "1,1" << none;
    // A line that came with the nurse's request holds the nurse's department and code.
    QTest::newRow("in: a preloaded exam's code typed over") << "I" << true << "<at 1,2>CPT<click 2,1>"
                                                            << "" << false << code(1, "PA", "CPT") << "1,2" << none;
    // Its supply has no location until its Dept. is looked up: Enter there comes first.
    QTest::newRow("in: a preloaded supply's code typed over") << "I" << true << "<at 2,2>20203<click 1,1>"
                                                              << "" << false << dept(2, "CS", "20203") << "2,1" << none;
    // What was looked up (again) saves as it is.
    QTest::newRow("in: typed over, then Enter: looked up again") << "I" << false << "PA<Enter>NEB<Enter><at 1,2>CPT<Enter>"
                                                                 << "" << false << ""
                                                                 << "" << QStringList{"PA|CPT|440.00"};
    // In the row above, Enter looks CPT up and the line saves at 440.00. Here Enter on both the
    // new Dept. and the code makes the line a medicine: PH 10101 at 32.00.
    QTest::newRow("out: a Dept. typed over, then Enter on it and on the code")
        << "O" << false << "CS<Enter>20203<Enter><at 1,1>PH<Enter>10101<Enter>"
        << "" << false << ""
        << "" << QStringList{"PH|10101|32.00"};
    // "MD" typed as an exam line's code picks a doctor: a fee line.
    QTest::newRow("in: MD as an exam line's code") << "I" << false << "PA<Enter>MD<Enter><back><at 1,5>700<Enter>"
                                                   << "1004" << false << ""
                                                   << "" << QStringList{"MD|1004|700.00"};
    // A fee's code retyped without Enter bills its own doctor (the fee check names the code).
    QTest::newRow("in: a fee's code retyped without Enter")
        << "I" << false << "MD<Enter>1003<Enter><Tab>500<Enter><at 1,2>1001<click 2,1>"
        << "" << false << ""
        << "" << QStringList{"MD|1001|500.00"};
    // The rows above save the picked doctor 1004 at the 700 typed in Price (<back> reactivates the
    // window after the list) and doctor 1001 at 500. This row, with no keys, saves TE9's lines at
    // the nurse's amounts.
    QTest::newRow("in: the nurse's lines as they came") << "I" << true << ""
                                                        << "" << false << ""
                                                        << "" << QStringList{"PA|SPIRO|1760.00", "CS|20201|170.00"};
}

// Save and Print refuse a line whose Dept. or Code was typed over and left without Enter: told in
// the line's words, the cursor in the cell with its editor open over the typed text, nothing written,
// printed or moved in stock.
void TstRequestEditing::typedOverLines()
{
    QFETCH(QString, kind);
    QFETCH(bool, nurse);
    QFETCH(QString, script);
    QFETCH(QString, pick);
    QFETCH(bool, print);
    QFETCH(QString, refusal);
    QFETCH(QString, cell);
    QFETCH(QStringList, saved);
    auto& d = m_t->db();
    // Takes a snapshot of the highest request row id, the stock card count and the billing
    // transaction count; a refusal must leave all three as they were.
    auto rows = [&d] {
        return QList<qlonglong>{d.scalar("SELECT coalesce(max(rowid), 0) FROM CLINICAL_AREA..tbPulmoMaster").toLongLong(),
                                d.scalar("SELECT count(*) FROM INVENTORY..tbInvStockCard").toLongLong(),
                                d.scalar("SELECT count(*) FROM BILLING..tbBillTransaction").toLongLong()};
    };
    const QList<qlonglong> before = rows();
    // The doctor list opens while the keys run, so its script must be in place before the window
    // opens.
    if (!pick.isEmpty())
        qui::ModalScript::once("frmCodeSearch", [&](QWidget* list) {
            auto* l = static_cast<qcomp::PickListWindow*>(list);
            QVERIFY(l->selectKey(pick));
            l->cmdSelect_Click();
        });
    // The results are copied out of the lambda, because the checks below run only after
    // openers::open has returned.
    bool open = false, editing = false;
    QString at, editorText, cellText;
    QVERIFY(this->open(
        kind,
        [&](RequestEntryWindow* w) {
            QPointer<RequestEntryWindow> alive(w);
            if (w->txtDoctorID->text().isEmpty())
                w->txtDoctorID->setText(QStringLiteral("1003")); // the registration names none
            keys(w, script);
            qui::MsgScript::reset(); // the look-ups' own words (a daily charge) are not the question
            // Print rows click Save and Print; the others click Save.
            QTest::mouseClick(print ? w->cmdSavePrint : w->cmdSave, Qt::LeftButton);
            QCoreApplication::processEvents();
            // A window still visible after the click means the save was refused. In that case the
            // cursor, the editor state and the cell text are recorded.
            open = alive && alive->isVisible();
            if (!open)
                return;
            at = ::cursor(w);
            editing = w->grdInput->IsEditing();
            // The editor's text is read only when the editor is a line edit.
            if (auto* e = qobject_cast<QLineEdit*>(w->grdInput->Editor()))
                editorText = e->text();
            cellText = w->grdInput->CellText(w->grdInput->Row(), w->grdInput->Col());
        },
        nurse, nurse ? QStringLiteral("TE9") : QString()));
    // No doctor-list script may be left unused.
    QCOMPARE(qui::ModalScript::pending("frmCodeSearch"), 0);
    if (!refusal.isEmpty()) {
        QVERIFY(open);
        QCOMPARE(qui::MsgScript::texts(), QStringList{refusal});
        QCOMPARE(qui::MsgScript::shown().first().title, QStringLiteral("Message"));
        QCOMPARE(at, cell);
        QVERIFY(editing);
        // The open editor shows the very text the cell holds, ready to be looked up.
        QCOMPARE(editorText, cellText); // the typed text, to be looked up
        // Nothing is written to requests, stock or billing, and no report viewer is shown for
        // Print.
        QCOMPARE(rows(), before);
        QVERIFY(!qui::ModalScript::shownClasses().contains("frmReportViewer"));
        return;
    }
    // On failure, the recorded messages are shown.
    QVERIFY2(!open, qPrintable(qui::MsgScript::texts().join(" | ")));
    // Only the rows written after the snapshot are read, in insertion order, each as
    // RevenueID|ItemID|Amount with two decimals.
    const qdb::RecordSet stored =
        d.query("SELECT RevenueID || '|' || ItemID || '|' || printf('%.2f', Amount) FROM CLINICAL_AREA..tbPulmoMaster "
                "WHERE rowid > ? ORDER BY rowid",
                {before[0]});
    QStringList got;
    for (int r = 0; r < stored.rowCount(); ++r)
        got << stored.text(r, 0);
    QCOMPARE(got, saved);
}

// QTEST_MAIN supplies main() with the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstRequestEditing)
#include "tst_requestediting.moc"
