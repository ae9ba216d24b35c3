// The pharmacy and supply request slips driven by keyboard: the slip editor (rows, numbering, F3,
// Home/End, key filters), the Code step over the item settings, the quantity and amount, the
// patient choice with its refusals, and Save; the status list's revoke.
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"
#include "ward/Openers.h"
#include "ward/frmRequestSlip.h"
#include "ward/frmRequestStatus.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

using namespace modGlobals;
using qui::MsgScript;

namespace {

// Grid column numbers; column 0 holds the row number, so the "row,col" strings from cursor() read
// like "1,4" for row 1's Qty. Generic and Price sit past Remarks and never appear in row().
enum { Code = 1, Desc, Freq, Qty, Amount, Remarks, Generic, Price };

// Runs a key script in the slip's editor (or the grid when no editor is open): words are typed;
// <Enter>, <Home>, <End>, <Up>, <Down> and <F3> are keys.
void keys(frmRequestSlip* w, const QString& script)
{
    // Only these six tokens are keys; a script's text between '<' and the first following '>' is
    // looked up here whole.
    static const QHash<QString, Qt::Key> named{{"<Enter>", Qt::Key_Return}, {"<Home>", Qt::Key_Home}, {"<End>", Qt::Key_End},
                                               {"<Up>", Qt::Key_Up},        {"<Down>", Qt::Key_Down}, {"<F3>", Qt::Key_F3}};
    QString s = script;
    while (!s.isEmpty()) {
        // The target is picked again before every key, because Enter, Home, End and F3 open, move
        // or close the grid's editor between keys.
        QWidget* target = w->mshflexEntry->Editor() ? w->mshflexEntry->Editor() : static_cast<QWidget*>(w->mshflexEntry);
        if (s.startsWith(QLatin1Char('<'))) {
            // For "<Enter>" end is 6, so left(7) is the token and mid(7) is the rest of the
            // script.
            const int end = s.indexOf(QLatin1Char('>'));
            QTest::keyClick(target, named.value(s.left(end + 1)));
            s = s.mid(end + 1);
        } else {
            // Any other character goes out as its own key click, including blanks and lower-case
            // letters, which the form's filters may drop or upper-case.
            QTest::keyClick(target, s.at(0).toLatin1());
            s = s.mid(1);
        }
        // Queued editor moves must finish here, or the next key would go to a stale target.
        QCoreApplication::processEvents();
    }
}

// Row cells: # Code|Desc|Freq|Qty|Amount|Remarks
QString row(frmRequestSlip* w, int r)
{
    // Joins cells 0 through Remarks, seven in all, so an empty first row reads "1||||||" and a
    // filled one "1|9150|TEST NEBULE|BID|2|301.00|".
    QStringList c;
    for (int col = 0; col <= Remarks; ++col)
        c << w->mshflexEntry->CellText(r, col);
    return c.join(QLatin1Char('|'));
}

QString cursor(frmRequestSlip* w) { return QStringLiteral("%1,%2").arg(w->mshflexEntry->Row()).arg(w->mshflexEntry->Col()); }

} // namespace

// Keyboard-level tests of the pharmacy and supply slip windows and the pharmacy status list, all
// sharing one test database and the global components set up in initTestCase.
class TstRequestSlip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Windows and openers go first and the database last, since the forms and globals may still
    // touch it while they are released.
    void cleanupTestCase()
    {
        qui::resetWindows();
        openers::clear();
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    // codeStep changes the two item settings, so each test starts with both off; resetting
    // MsgScript makes texts() hold only the boxes raised by the current test.
    void init()
    {
        MsgScript::reset();
        gblnByGeneric = false;
        gblnAllowZeroOnHand = false;
        gstrClientName = "VUL";
    }
    void cleanup() { qui::resetWindows(); }

    void newWindowWaitsForItsPatient();
    void patientRefusals_data();
    void patientRefusals();
    void outPatientRefusals_data();
    void outPatientRefusals();
    void keyScripts_data();
    void keyScripts();
    void quantityTakesDigitsPointAndSlash_data();
    void quantityTakesDigitsPointAndSlash();
    void bothTwinsOpenCentred();
    void f3OnTheOnlyRowAndOnRowTwoOfThree();
    void aNameOpensTheDrugList();
    void codeStep_data();
    void codeStep();
    void supplyConfinedPriceHoldsAcrossQuantities();
    void saveWritesTheSlipAndCloses();
    void failedSaveKeepsTheWindowAndItsRows();
    void statusListRevokesAPendingLine();
    void printByPatientTemplates();

private:
    // Owns the test database for the whole run; it is released last in cleanupTestCase.
    std::unique_ptr<TestDb> m_t;
    // With the default "TE1" the slip comes back with an accepted in-patient; an empty patient
    // leaves it waiting for one.
    frmRequestSlip* open(bool pharmacy, const QString& patient = "TE1");
};

void TstRequestSlip::initTestCase()
{
    // MsgScript must be on before any window opens, so every message box is recorded and the tests
    // can read it through texts() and shown().
    MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    gobjDrug.reset(new clsDrug);
    gobjDrugList.reset(new clsListdrugs);
    gobjCodeSearch.reset(new clsCodeSearch);
    gobjDeptSearch.reset(new clsLumiket);
    // gstrRevenueID is what ends up as the saved RequestingDept 'PA' in
    // saveWritesTheSlipAndCloses, and the pending row in codeStep uses the same value.
    gstrEmployeeCode = "1002";
    gstrRevenueID = "PA";
    auto& d = m_t->db();
    // Patient TH1 has three admissions in rooms 301 to 303 with doctor D9; TE1 gets no tbPatient2
    // row and is the one every slip accepts.
    d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex) VALUES "
           "('TH1', 'QUIAMBAO', 'ANA', 'CRUZ', 'F')");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, DoctorID1) VALUES "
           "('TE1', 'TH1', '2026-01-02 08:00:00', '301', 'D9'), ('TE2', 'TH1', '2026-01-02 08:00:00', '302', 'D9'), "
           "('TE3', 'TH1', '2026-01-02 08:00:00', '303', 'D9')");
    // TE2's zero flags make the pharmacy refuse it as closed while the supply slip takes it; TE3's
    // AskCashbasis of 1 brings the cash-basis refusal on the supply slip.
    d.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AskCashbasis, okeyqel) VALUES ('TE2', 0, 0), ('TE3', 1, NULL)");
    // A name longer than the name box lets a clerk type.
    d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex) VALUES "
           "('TH2', 'MALLARI', 'MIGUEL EMMANUEL', 'HERNANDEZ', 'M')");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, DoctorID1) VALUES "
           "('TE4', 'TH2', '2026-01-02 08:00:00', '304', 'D9')");
    // A drug given every four days: a quarter a day.
    d.exec("INSERT INTO BUILD_FILE..tbCoDosage(DosageID, Dosage, Frequency) VALUES ('Q4D', 'EVERY 4 DAYS', 0.25)");
    d.exec("INSERT INTO INVENTORY..tbInvGeneric(GenericID, GenericName, ClassificationName) VALUES "
           "('9900', 'SALBUTAMOL', 'BRONCHODILATOR')");
    // Writes the master row, plus a stock row only when qty is zero or more; 9153 is passed -1 and
    // so has no tbInvent row at all.
    auto item = [&](const char* id, const char* name, const char* type, double in, double out, int inactive, const char* loc,
                    double qty) {
        d.exec("INSERT INTO INVENTORY..tbInvMaster(ItemID, ItemName, ItemType, SellingPriceIn, SellingPriceOut, Inactive) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               {id, name, type, in, out, inactive});
        if (qty >= 0)
            d.exec("INSERT INTO INVENTORY..tbInvent(ItemID, LocationID, OnHand) VALUES (?, ?, ?)", {id, loc, qty});
    };
    // 9150 has 10 on hand, which is the limit the over-stock case hits with 11; 9151 has 3; 9152
    // is flagged inactive; 9210 is the supply item at location 21.
    item("9150", "TEST NEBULE", "PH", 150.5, 160, 0, "20", 10);
    item("9151", "TEST AMPULE", "PH", 20, 22, 0, "20", 3);
    item("9152", "TEST OLD VIAL", "PH", 5, 6, 1, "20", 10);
    item("9153", "TEST NO STOCK", "PH", 7, 8, 0, "20", -1);
    item("9210", "TEST MASK", "CS", 10, 12, 0, "21", 50);
    // Out-patient registrations: open; bill closed; registration revoked; cash basis (blank flag).
    d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, BillingDate, OPDStatus) VALUES "
           "('TO1B', 'TH1', '2026-03-05 08:00:00', NULL, ''), ('TO2B', 'TH1', '2026-03-05 08:00:00', '2026-03-05 12:00:00', ''), "
           "('TO3B', 'TH1', '2026-03-05 08:00:00', NULL, 'R '), ('TO4B', 'TH1', '2026-03-05 08:00:00', NULL, '')");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AskCashbasis) VALUES ('TO4B', NULL)");
    // Registered after the data, so the names given to openers::open in open() and in the status
    // test resolve to windows.
    ward::registerOpeners();
}

// Opens the chosen twin by name and, for a patient, picks optType_2 and presses Enter in the name
// box, the same path newWindowWaitsForItsPatient walks by hand.
frmRequestSlip* TstRequestSlip::open(bool pharmacy, const QString& patient)
{
    openers::Plain h;
    // Non-modal, so the open call comes back and the test can drive the window itself.
    h.Modal = false;
    openers::open(pharmacy ? "frmPHEntry" : "frmCSEntry", h);
    // Both twins are used through frmRequestSlip, so every test below works on either.
    frmRequestSlip* w = pharmacy ? static_cast<frmRequestSlip*>(qui::instance<frmPHEntry>())
                                 : static_cast<frmRequestSlip*>(qui::instance<frmCSEntry>());
    if (!patient.isEmpty()) {
        w->optType_2->setChecked(true);
        w->txtPname->setText(patient);
        w->txtPname_Enter();
    }
    QCoreApplication::processEvents();
    return w;
}

void TstRequestSlip::newWindowWaitsForItsPatient()
{
    frmRequestSlip* w = open(true, QString());
    QCOMPARE(w->windowTitle(), QString("Pharmacy Request Entry"));
    QVERIFY(!w->fmeItemList->isEnabled());
    QVERIFY(!w->cmdMedOption_0->isEnabled());
    QCOMPARE(w->mshflexEntry->Rows(), 2);
    QCOMPARE(w->mshflexEntry->CellText(1, 0), QString("1"));
    QCOMPARE(w->lblMessage->text(), QString("Type Item Code or first 4 letters of Item Name then Press <Enter>...."));
    w->txtPname->setText("TE1");
    w->txtPname_Enter();
    // Enter without a classification is refused with a box and the item list stays disabled; the
    // next Enter after optType_2 is set goes through.
    QCOMPARE(MsgScript::texts(), QStringList{"Please select Patient Classification."});
    w->optType_2->setChecked(true);
    w->txtPname_Enter();
    QVERIFY(w->fmeItemList->isEnabled());
    w->txtPname->setText("TE4"); // a name longer than a clerk may type shows whole
    w->txtPname_Enter();
    // The name box shows the whole long name, even though it is longer than a clerk may type into
    // it.
    QCOMPARE(w->txtPname->text(), QString("MALLARI, MIGUEL EMMANUEL HERNANDEZ"));
    w->txtPname->setText("TE1");
    w->txtPname_Enter();
    QVERIFY(w->cmdMedOption_0->isEnabled());
    QCOMPARE(w->txtHospNum->text(), QString("TH1"));
    QCOMPARE(w->txtIdNum->text(), QString("TE1"));
    QCOMPARE(w->txtRoomNo->text(), QString("301"));
    QCOMPARE(w->txtPname->text(), QString("QUIAMBAO, ANA CRUZ"));
    QCOMPARE(w->attendingDoctor(), QString("D9"));
    // An accepted patient puts the editor on row 1's Code cell, ready for the first item.
    QCOMPARE(cursor(w), QString("1,1"));
    QVERIFY(w->mshflexEntry->Editor());
    QCOMPARE(w->mshflexEntry->Editor()->objectName(), QString("txtEntry"));
}

void TstRequestSlip::patientRefusals_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::addColumn<QString>("patient");
    QTest::addColumn<QString>("message");
    // Each row tries a second patient after TE1 was accepted; an empty message means the new
    // patient is accepted without any box.
    QTest::newRow("pharmacy: closed account") << true << "TE2"
                                              << "Patient's account has already been closed.";
    // TE2 is refused by the pharmacy slip but taken by the supply slip.
    QTest::newRow("supply: okeyqel not asked") << false << "TE2"
                                               << "";
    QTest::newRow("cash basis") << false << "TE3"
                                << "Patient's account has been placed under cash basis.";
}

// A refusal after an accepted patient clears the patient and takes Item List and Save away.
void TstRequestSlip::patientRefusals()
{
    QFETCH(bool, pharmacy);
    QFETCH(QString, patient);
    QFETCH(QString, message);
    frmRequestSlip* w = open(pharmacy, "TE1");
    QVERIFY(w->cmdMedOption_0->isEnabled());
    w->txtPname->setText(patient);
    w->txtPname_Enter();
    // Comparing with an empty list also proves that an accepted patient raises no box at all.
    QCOMPARE(MsgScript::texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(w->cmdMedOption_0->isEnabled(), message.isEmpty());
    QCOMPARE(w->fmeItemList->isEnabled(), message.isEmpty());
    // A refusal empties the admission number; an acceptance replaces TE1 with the new one.
    QCOMPARE(w->txtIdNum->text(), message.isEmpty() ? patient : QString());
}

void TstRequestSlip::outPatientRefusals_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::addColumn<QString>("registration");
    QTest::addColumn<QString>("message");
    const QString closed = "Cannot post charges because the patient's account has already been closed. \n"
                           "Please contact BILLING DEPARTMENT for further instructions.";
    QTest::newRow("open") << true << "TO1B"
                          << "";
    QTest::newRow("closed bill") << true << "TO2B" << closed;
    // The same revoked registration passes on the pharmacy slip and is refused on the supply slip,
    // as the next row shows.
    QTest::newRow("revoked: pharmacy does not ask") << true << "TO3B"
                                                    << "";
    QTest::newRow("revoked: supply") << false << "TO3B"
                                     << "Patient's Registration is Revoked.";
    // TO4B's AskCashbasis is NULL, and the supply slip still treats it as cash basis; the expected
    // text ends with a blank.
    QTest::newRow("cash basis, blank flag")
        << false << "TO4B"
        << "Cannot post charges because the patient's account has been made under cash basis. ";
}

void TstRequestSlip::outPatientRefusals()
{
    QFETCH(bool, pharmacy);
    QFETCH(QString, registration);
    QFETCH(QString, message);
    // optType_1 is the classification these out-patient registrations are entered under; with no
    // patient given, open() leaves the choice to this test.
    frmRequestSlip* w = open(pharmacy, QString());
    w->optType_1->setChecked(true);
    w->txtPname->setText(registration);
    w->txtPname_Enter();
    QCOMPARE(MsgScript::texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(w->cmdMedOption_0->isEnabled(), message.isEmpty());
    // acceptedPatientType is "O" only when the registration went through; a refusal leaves it
    // empty.
    QCOMPARE(w->acceptedPatientType(), message.isEmpty() ? QString("O") : QString());
    if (message.isEmpty()) {
        QCOMPARE(w->txtRoomNo->text(), QString("OPD"));
        // An out-patient shows room "OPD", no attending doctor and a name with a blank before the
        // comma, unlike the in-patient form on the same person.
        QCOMPARE(w->txtPname->text(), QString("QUIAMBAO , ANA CRUZ"));
        QCOMPARE(w->attendingDoctor(), QString());
    }
}

// Each script runs on a fresh pharmacy slip for TE1; row2 empty means no second row was appended,
// and "at" is the cursor left behind.
void TstRequestSlip::keyScripts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("row1");
    QTest::addColumn<QString>("row2");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QStringList>("messages");
    const QString item = "1|9150|TEST NEBULE|";
    // A code alone fills Desc and shows the price 150.5 as Amount without formatting, then moves
    // to Freq.
    QTest::newRow("code: Freq. next") << "9150<Enter>" << item + "||150.5|"
                                      << ""
                                      << "1,3" << QStringList{};
    // BID gives quantity 2 and amount 2 x 150.5 = 301.00, appends row 2 with its number and puts
    // the cursor on Qty.
    QTest::newRow("dosage: quantity and amount, row 2 appended") << "9150<Enter>BID<Enter>" << item + "BID|2|301.00|"
                                                                 << "2||||||"
                                                                 << "1,4" << QStringList{};
    QTest::newRow("quantity: 2 x 150.5") << "9150<Enter>BID<Enter>2<Enter>" << item + "BID|2|301.00|"
                                         << "2||||||"
                                         << "1,6" << QStringList{};
    // The second Enter accepts the 0.25 already in Qty and moves to Remarks.
    QTest::newRow("a quarter a day: the quantity editor opens with it whole")
        << "9150<Enter>Q4D<Enter><Enter>" << item + "Q4D|0.25|37.63|"
        << "2||||||"
        << "1,6" << QStringList{};
    // Remarks are stored upper-cased, and Enter on them moves to the next row's Code.
    QTest::newRow("remarks: next row's code") << "9150<Enter>BID<Enter>2<Enter>pls<Enter>" << item + "BID|2|301.00|PLS"
                                              << "2||||||"
                                              << "2,1" << QStringList{};
    // Two Ends go from Freq through Qty to Remarks; with no quantity no row 2 is appended, so
    // Enter returns to row 1's own Code.
    QTest::newRow("remarks of the last row: its own code") << "9150<Enter><End><End>note<Enter>" << item + "||150.5|NOTE"
                                                           << ""
                                                           << "1,1" << QStringList{};
    // The letters are dropped by the quantity filter, so Enter keeps the quantity 2 that BID gave.
    QTest::newRow("letters refused in quantity") << "9150<Enter>BID<Enter>ab<Enter>" << item + "BID|2|301.00|"
                                                 << "2||||||"
                                                 << "1,6" << QStringList{};
    // 11 is more than the 10 on hand, so the box appears, the quantity stays 2 and the cursor
    // stays on Qty.
    QTest::newRow("over stock") << "9150<Enter>BID<Enter>11<Enter>" << item + "BID|2|301.00|"
                                << "2||||||"
                                << "1,4"
                                << QStringList{"Available stockOnhand for this item is : (10) \n Please enter quantity not "
                                               "greater than the stock onhand"};
    QTest::newRow("zero quantity") << "9150<Enter>BID<Enter>0<Enter>" << item + "BID|2|301.00|"
                                   << "2||||||"
                                   << "1,4" << QStringList{"Quantity should be greater than zero!"};
    // Home on an empty Code stays put; after BID the cursor is on Qty and Home takes it back to
    // Freq, column 3.
    QTest::newRow("Home: Code stays, Quantity to Freq., Remarks to Quantity")
        << "<Home>9150<Enter>BID<Enter><Home>" << item + "BID|2|301.00|"
        << "2||||||"
        << "1,3" << QStringList{};
    // The third End finds the cursor already on Remarks and leaves it there.
    QTest::newRow("End on Remarks stays") << "9150<Enter><End><End><End>" << item + "||150.5|"
                                          << ""
                                          << "1,6" << QStringList{};
    // Home from Freq returns to Code; the unknown 9999 is refused and row 1 keeps 9150 and its
    // cells.
    QTest::newRow("a refused code keeps the row's item") << "9150<Enter><Home>9999<Enter>" << item + "||150.5|"
                                                         << ""
                                                         << "1,1" << QStringList{"Code Not Exists!"};
    // The Enter after the quantity passes Remarks, so the repeated 9150 is tried on row 2,
    // refused, and row 2 stays empty.
    QTest::newRow("the same item on the next row") << "9150<Enter>BID<Enter>2<Enter><Enter>9150<Enter>" << item + "BID|2|301.00|"
                                                   << "2||||||"
                                                   << "2,1" << QStringList{"Can't Request the Same Medicine!"};
    // "00" leaves Code empty and steps to Desc without any box.
    QTest::newRow("00 moves on without a look-up") << "00<Enter>"
                                                   << "1||||||"
                                                   << ""
                                                   << "1,2" << QStringList{};
    // The unknown dosage leaves Freq empty and the cursor on it, with the price still shown as
    // Amount.
    QTest::newRow("unknown dosage") << "9150<Enter>XYZQ<Enter>" << item + "||150.5|"
                                    << ""
                                    << "1,3" << QStringList{"Dosage Code Does not Exist !"};
}

void TstRequestSlip::keyScripts()
{
    QFETCH(QString, script);
    QFETCH(QString, row1);
    QFETCH(QString, row2);
    QFETCH(QString, at);
    QFETCH(QStringList, messages);
    frmRequestSlip* w = open(true);
    keys(w, script);
    QCOMPARE(MsgScript::texts(), messages);
    QCOMPARE(row(w, 1), row1);
    // An empty row2 means the grid still has only its header and row 1.
    if (row2.isEmpty())
        QCOMPARE(w->mshflexEntry->Rows(), 2);
    else
        QCOMPARE(row(w, 2), row2);
    QCOMPARE(cursor(w), at);
    // In every case an editor is open over the cell the cursor names.
    QVERIFY(w->mshflexEntry->Editor()); // the editor is over the current cell
}

// The Quantity editor's key filter: digits, the point and the slash pass; every other key is dropped.
void TstRequestSlip::quantityTakesDigitsPointAndSlash_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a fraction") << "1/2"
                                << "1/2";
    QTest::newRow("a decimal") << "2.5"
                               << "2.5";
    QTest::newRow("minus dropped") << "-3"
                                   << "3";
    QTest::newRow("letters and blanks dropped") << "a 1b"
                                                << "1";
}

// The checks read the open editor's text, not the cell, so the filter is tested before any Enter
// commits it.
void TstRequestSlip::quantityTakesDigitsPointAndSlash()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    frmRequestSlip* w = open(true);
    // BID puts the cursor on Qty first, which the next check makes sure of.
    keys(w, "9150<Enter>BID<Enter>");
    QCOMPARE(cursor(w), QString("1,4"));
    keys(w, typed);
    auto* editor = qobject_cast<QLineEdit*>(w->mshflexEntry->Editor());
    QVERIFY(editor);
    QCOMPARE(editor->text(), shown);
}

// Opened from the menu bar (beside the main window), each twin comes up centred on the screen.
void TstRequestSlip::bothTwinsOpenCentred()
{
    // Each twin is opened with no patient and closed again before the other opens.
    for (bool pharmacy : {true, false}) {
        frmRequestSlip* w = open(pharmacy, QString());
        QVERIFY(w->isVisible());
        const QRect screen = w->screen()->availableGeometry();
        // Centred, give or take the window's frame.
        QVERIFY2((w->geometry().center() - screen.center()).manhattanLength() <= 32,
                 qPrintable(QString("%1 at %2,%3").arg(w->windowTitle()).arg(w->x()).arg(w->y())));
        w->close();
    }
}

void TstRequestSlip::f3OnTheOnlyRowAndOnRowTwoOfThree()
{
    frmRequestSlip* w = open(true);
    // F3 on row 1 empties its shown cells and the hidden Generic and Price, but the empty row 2
    // appended by BID is kept.
    keys(w, "9150<Enter>BID<Enter>2<Enter><F3>");
    QCOMPARE(row(w, 1), QString("1||||||"));
    QCOMPARE(w->mshflexEntry->CellText(1, Generic), QString());
    QCOMPARE(w->mshflexEntry->CellText(1, Price), QString());
    QCOMPARE(w->mshflexEntry->Rows(), 3); // the empty row 2 that followed stays
    w->close();

    w = open(true);
    // The Enter after each quantity passes Remarks to the next row, so two items leave rows 1 and
    // 2 filled and an empty row 3.
    keys(w, "9150<Enter>BID<Enter>2<Enter><Enter>9151<Enter>BID<Enter>2<Enter><Enter>");
    QCOMPARE(w->mshflexEntry->Rows(), 4); // rows 1, 2 and the empty 3
    // processEvents lets the editor follow the row change before F3 is sent.
    w->mshflexEntry->SetRow(2);
    QCoreApplication::processEvents();
    keys(w, "<F3>");
    // Removing row 2 lifts the empty row up and renumbers it "2", and RowCount drops to 2.
    QCOMPARE(w->mshflexEntry->Rows(), 3);
    QCOMPARE(w->mshflexEntry->CellText(1, 0), QString("1"));
    QCOMPARE(w->mshflexEntry->CellText(2, 0), QString("2"));
    QCOMPARE(w->RowCount, short(2));
    QCOMPARE(w->mshflexEntry->CellText(2, Code), QString());
    w->mshflexEntry->SetRow(2);
    w->mshflexEntry->SetCol(Code);
    QCoreApplication::processEvents();
    // 9151 is accepted again on the new row 2 after its removal, and the row appended after it is
    // numbered "3", so numbering continues from the renumbered rows.
    keys(w, "9151<Enter>BID<Enter>");
    QCOMPARE(w->mshflexEntry->CellText(3, 0), QString("3"));
}

// Letters are the start of a name: the drug list opens, titled in proper case; closed without a
// choice it leaves an empty editor on Code, and Item Description is no longer typed into.
void TstRequestSlip::aNameOpensTheDrugList()
{
    // once() answers the next frmDrugList window by closing it without a choice.
    qui::ModalScript::reset();
    frmRequestSlip* w = open(true);
    bool shown = false;
    qui::ModalScript::once("frmDrugList", [&](QWidget* list) {
        shown = true;
        list->close();
    });
    keys(w, "test<Enter>");
    QVERIFY(shown);
    // The list title is given in proper case for the pharmacy twin.
    QCOMPARE(gobjDrugList->ListTitle(), QString("List Of Medicines"));
    QCOMPARE(cursor(w), QString("1,1"));
    QCOMPARE(w->mshflexEntry->CellText(1, Code), QString());
    // After the list closes without a pick, Desc is both listed in ExcemptCol and locked in the
    // grid, so the editor does not stop on it.
    QVERIFY(w->ExcemptCol(Desc));
    QVERIFY(w->mshflexEntry->IsColumnLocked(Desc));
    QCOMPARE(w->ListLocation, QString("196"));
}

void TstRequestSlip::codeStep_data()
{
    QTest::addColumn<bool>("byGeneric");
    QTest::addColumn<bool>("allowZero");
    QTest::addColumn<QString>("code");
    // The expected string leaves out Remarks and appends the hidden Generic and Price cells, in
    // the order read back in codeStep.
    QTest::addColumn<QString>("row1"); // Code|Desc|Freq|Qty|Amount|Generic|Price
    QTest::addColumn<QStringList>("messages");
    // By generic, a generic code shows its name with its classification in brackets, flags Generic
    // as 1, and leaves Qty empty and Amount and Price at 0.
    QTest::newRow("generic") << true << false << "9900"
                             << "9900|SALBUTAMOL(BRONCHODILATOR)|||0|1|0" << QStringList{};
    // An item code under the by-generic setting also fills Freq with PRN and a quantity of 1.
    QTest::newRow("item, by generic") << true << false << "9150"
                                      << "9150|TEST NEBULE|PRN|1|150.5|0|150.5" << QStringList{};
    QTest::newRow("item") << false << false << "9150"
                          << "9150|TEST NEBULE|||150.5|0|150.5" << QStringList{};
    // With gblnAllowZeroOnHand set, an item with no stock row is refused and row 1 stays blank;
    // with it off, as in the next row, the item goes in at its price of 7.
    QTest::newRow("no stock, zero refused") << false << true << "9153"
                                            << "||||||"
                                            << QStringList{"TEST NO STOCK has no stocks left. The system can't process the "
                                                           "specified item."};
    QTest::newRow("no stock, not asked") << false << false << "9153"
                                         << "9153|TEST NO STOCK|||7|0|7" << QStringList{};
    // An inactive item is refused under either setting.
    QTest::newRow("inactive") << false << false << "9152"
                              << "||||||" << QStringList{"Record is inactive...please reenter..."};
    QTest::newRow("inactive, by generic") << true << true << "9152"
                                          << "||||||" << QStringList{"Record is inactive...please reenter..."};
    QTest::newRow("pending") << false << false << "9151"
                             << "||||||" << QStringList{"Item is already requested. Time: PENDING"};
}

void TstRequestSlip::codeStep()
{
    QFETCH(bool, byGeneric);
    QFETCH(bool, allowZero);
    QFETCH(QString, code);
    QFETCH(QString, row1);
    QFETCH(QStringList, messages);
    gblnByGeneric = byGeneric;
    gblnAllowZeroOnHand = allowZero;
    // A pending log row for 9151 and TE1 exists only for this case, with an empty RecordStatus,
    // and is deleted right after the keys so no later case or test sees it.
    if (QTest::currentDataTag() == QLatin1String("pending"))
        m_t->db().exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, RevenueID, RequestingDept, ItemID, RequestDate, "
                       "RecordStatus) VALUES ('P1', 'TE1', 'PH', 'PA', '9151', '2026-03-05 08:00:00', '')");
    frmRequestSlip* w = open(true);
    keys(w, code + "<Enter>");
    m_t->db().exec("DELETE FROM STATION..tbNurseLogBook WHERE RequestNum = 'P1'");
    QStringList texts = MsgScript::texts();
    // The box ends with the request's time, so that part is replaced by PENDING before the
    // expected text is compared.
    for (QString& t : texts)
        if (t.startsWith("Item is already requested. Time: "))
            t = "Item is already requested. Time: PENDING";
    QCOMPARE(texts, messages);
    QStringList c;
    for (int col : {Code, Desc, Freq, Qty, Amount, Generic, Price})
        c << w->mshflexEntry->CellText(1, col);
    QCOMPARE(c.join('|'), row1);
}

void TstRequestSlip::supplyConfinedPriceHoldsAcrossQuantities()
{
    // The supply twin opens on the same TE1 patient through open().
    frmRequestSlip* w = open(false);
    QCOMPARE(w->windowTitle(), QString("CSS Request Entry"));
    // Supply items skip Freq, so Code leads straight to Qty.
    keys(w, "9210<Enter>");
    QCOMPARE(cursor(w), QString("1,4")); // Freq. is never the supply's
    keys(w, "2<Enter>");
    // 2 x 10 = 20.00, taken from 9210's SellingPriceIn and not its out price of 12.
    QCOMPARE(w->mshflexEntry->CellText(1, Amount), QString("20.00"));
    // Home on Remarks returns to Qty; 3 x 10 = 30.00 shows the price holds when the quantity
    // changes.
    keys(w, "<Home>3<Enter>");
    QCOMPARE(w->mshflexEntry->CellText(1, Qty), QString("3"));
    QCOMPARE(w->mshflexEntry->CellText(1, Amount), QString("30.00"));
    // Row 2 was appended once, by the first quantity, and numbered "2".
    QCOMPARE(w->mshflexEntry->CellText(2, 0), QString("2"));
}

void TstRequestSlip::saveWritesTheSlipAndCloses()
{
    frmRequestSlip* w = open(true);
    keys(w, "9150<Enter>BID<Enter>2<Enter>");
    QVERIFY(!w->optType_1->isEnabled()); // the patient stays while the slip holds a row
    QVERIFY(w->txtPname->isReadOnly());
    // The window may be deleted when it closes, so the check passes if it is gone or just hidden.
    QPointer<frmRequestSlip> alive(w);
    w->cmdMedOption_0->click();
    QCoreApplication::processEvents();
    QCOMPARE(MsgScript::texts(), QStringList{});
    QVERIFY(!alive || !alive->isVisible());
    const qdb::RecordSet rs = m_t->db().query(
        "SELECT IdNum, HospNum, ItemID, Quantity, Amount, Frequency, DoctorID, RequestingDept FROM STATION..tbNurseLogBook "
        "WHERE RevenueID = 'PH' AND IdNum = 'TE1'");
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.text(0, 2), QString("9150"));
    // The saved amount is the grid's 2 x 150.5, D9 comes from TE1's admission and PA from
    // gstrRevenueID.
    QCOMPARE(rs.value(0, 4).toDouble(), 301.0);
    QCOMPARE(rs.text(0, 5), QString("BID"));
    QCOMPARE(rs.text(0, 6), QString("D9"));
    QCOMPARE(rs.text(0, 7), QString("PA"));
    // The saved rows are removed so later tests start with no request on TE1.
    m_t->db().exec("DELETE FROM STATION..tbNurseLogBook WHERE IdNum = 'TE1'");
}

// A save the database refuses tells the reason and keeps the window, its patient and its rows.
void TstRequestSlip::failedSaveKeepsTheWindowAndItsRows()
{
    const QString logged = "SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE Action = 'SAVE PHARMACY REQUEST TE1'";
    const int before = m_t->db().scalar(logged).toInt();
    frmRequestSlip* w = open(true);
    keys(w, "9150<Enter>BID<Enter>2<Enter>");
    // The station procedure is swapped for one that always throws, so the save fails inside the
    // database call.
    qdb::ProcedureRegistry::add("STATION..Nurse_AppendNurseLogBook", [](qdb::Database&, const QStringList&) -> qdb::RecordSet {
        throw qdb::DbError("STATION..Nurse_AppendNurseLogBook", "the station refuses the row");
    });
    w->cmdMedOption_0->click();
    // The real procedures are registered again right after the click, before any check can fail,
    // so later tests save normally.
    hdb::registerProcedures(); // the real procedure again
    // The text joins the window's prefix and the error's message with two blanks between them.
    QCOMPARE(MsgScript::texts(), QStringList{"Error While Saving Pharmacy Requests  the station refuses the row"});
    QCOMPARE(MsgScript::shown().first().title, QCoreApplication::applicationName());
    QVERIFY(w->isVisible());
    QCOMPARE(row(w, 1), QString("1|9150|TEST NEBULE|BID|2|301.00|"));
    // The user log count is unchanged, so a failed save writes no SAVE PHARMACY REQUEST entry.
    QCOMPARE(m_t->db().scalar(logged).toInt(), before);
}

void TstRequestSlip::statusListRevokesAPendingLine()
{
    openers::Plain h;
    h.Modal = false;
    openers::open("frmPHStatus", h);
    frmRequestStatus* w = qui::instance<frmPHStatus>();
    QCOMPARE(w->windowTitle(), QString("Pharmacy Requests"));
    QCOMPARE(w->cmbSearch->currentText(), QString("Last Name"));
    qui::ListGrid* list = w->lvwListAssessment;
    // The revoke check needs at least six rows in the list.
    QVERIFY(list->rowCountData() >= 6);
    int pending = -1;
    // Picks the first row whose status column 10 is empty; statusIcon names that state "pending".
    for (int r = 0; r < list->rowCountData() && pending < 0; ++r)
        if (list->text(r, 10).isEmpty())
            pending = r;
    QVERIFY(pending >= 0);
    QCOMPARE(slip::statusIcon(list->text(pending, 10)), QString("pending"));
    // Column 11 holds the admission number and column 8 the request number; together with 'PH'
    // they find the revoked row in the log book.
    const QString id = list->text(pending, 11);
    const QString num = list->text(pending, 8);
    list->setCurrentRowIndex(pending);
    w->btnCancel->click();
    QCOMPARE(MsgScript::texts(), QStringList{"Record Successfully Revoked"});
    QCOMPARE(
        m_t->db()
            .scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE IdNum = ? AND RequestNum = ? AND RevenueID = 'PH'",
                    {id, num})
            .toString(),
        QString("R"));
    // An empty search disables Revoke; a search with rows gives it back.
    w->txtSearch->setText("ZZZ");
    w->txtSearch_Enter();
    QVERIFY(!w->btnCancel->isEnabled());
    w->txtSearch->setText(id);
    w->txtSearch_Enter();
    QVERIFY(w->btnCancel->isEnabled());
    QVERIFY(!w->btnPrint->isVisible());
}

// The two print-by-patient templates list one admission's requests of their department with the
// four values the status lists hand them.
void TstRequestSlip::printByPatientTemplates()
{
    // The templates are copied from the source tree, named by QUELLORA_SOURCE_DIR, into a Reports
    // folder under a temporary app path, so ReportPath resolves to these copies.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Reports"));
    const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
    for (const char* f : {"PharmacyRequestByPatient.RPT", "CSRRequestByPatient.RPT"})
        QVERIFY(QFile::copy(source + "/Reports/" + f, dir.filePath(QStringLiteral("Reports/") + f)));
    modMain::SetAppPath(dir.path());
    // The first row of each status procedure gives the admission number in column 11 and the
    // values in columns 0 and 2 that the printed text must hold.
    const qdb::RecordSet ph = m_t->db().call("CLINICAL_AREA..spPulmo_PHStatus", {""});
    const QString id = ph.text(0, 11);
    // The four values are the admission number, two heading lines and the printing user's name, in
    // that order.
    modMain::OpenReport(modMain::ReportPath("PharmacyRequestByPatient.RPT"), "CLINICAL_AREA",
                        {id, "GENERAL HOSPITAL", "1 MAIN ST.", "ANA PRINTER"});
    QString text = gobjReport->toText();
    QVERIFY2(text.contains(ph.text(0, 0)) && text.contains("GENERAL HOSPITAL") && text.contains("ANA PRINTER") &&
                 text.contains(ph.text(0, 2)),
             qPrintable(text));
    const qdb::RecordSet cs = m_t->db().call("CLINICAL_AREA..spPulmo_CSStatus", {""});
    modMain::OpenReport(modMain::ReportPath("CSRRequestByPatient.RPT"), "CLINICAL_AREA",
                        {cs.text(0, 11), "GENERAL HOSPITAL", "1 MAIN ST.", "ANA PRINTER"});
    text = gobjReport->toText();
    QVERIFY2(text.contains("CENTRAL SUPPLY REQUESTS") && text.contains(cs.text(0, 2)), qPrintable(text));
    // The report is released here so it does not outlive the temporary folder it was opened from.
    gobjReport.reset();
}

// Builds the test runner's main with an application object, which the window and message box tests
// need.
QTEST_MAIN(TstRequestSlip)
#include "tst_requestslip.moc"
