// The out-patient picker: its type-ahead list procedure, its layout set up by the openers, and its
// keys, through the opener registry as the other subsystems open it.
#include "PatientFixture.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "patients/Openers.h"
#include "patients/frmDisplayOutPatient.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;

namespace {

// Out-patients of the tests: three registrations of SANTOS (two of one patient), one of SANTIAGO
// with no company on its account, one of REYES.
void addPatients(qdb::Database& db)
{
    // The company row names account A100 only; R4's account P-H3 has no row here, which is why its
    // company comes back null in the Enter test.
    db.exec("INSERT INTO BUILD_FILE..tbCoCompany(AccountNum, Company) VALUES('A100', 'ACME HEALTH')");
    fixture::master(db, "H1", "SANTOS", "MARIA");
    fixture::master(db, "H2", "SANTOS", "JOSE");
    fixture::master(db, "H3", "SANTIAGO", "ANA");
    fixture::master(db, "H4", "REYES", "LUZ");
    // The seventh argument orders every list, newest first: R2 on 03-05, R4 on 03-04, R3 on 03-03,
    // R5 on 03-02, R1 on 03-01. The fifth argument is R2's billing date and the eighth is its
    // discharge.
    fixture::registration(db, "R1", "H1", "A100", QVariant(), 0, "2026-03-01 08:00:00");
    fixture::registration(db, "R2", "H1", "A100", "2026-03-06 10:00:00", 0, "2026-03-05 14:05:00", "2026-03-06 09:00:00");
    fixture::registration(db, "R3", "H2", "A100", QVariant(), 0, "2026-03-03 09:00:00");
    fixture::registration(db, "R4", "H3", "P-H3", QVariant(), 0, "2026-03-04 09:00:00");
    fixture::registration(db, "R5", "H4", "A100", QVariant(), 0, "2026-03-02 09:00:00");
}

// Gathers one named field from every row in order, so a test compares the whole list and its order
// at once; a set with no rows gives an empty list.
QStringList column(const qdb::RecordSet& rs, const QString& name)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, name);
    return out;
}

} // namespace

class TstOutPatientPicker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        fixture::scripted();
        m_t = std::make_unique<TestDb>(false);
        // The patients are added once for the whole class, so every test reads the same five
        // registrations, plus the walk-in that the last test adds.
        addPatients(m_t->db());
        // Clearing the registry first means open("frmDisplayOutPatient") reaches only what
        // patients::registerOpeners put there.
        openers::clear();
        patients::registerOpeners();
    }
    void cleanupTestCase()
    {
        // Windows are reset before the registry is cleared and the database released.
        qui::resetWindows();
        openers::clear();
        m_t.reset();
    }
    void init()
    {
        // Each test starts with no queued message replies and no queued modal actions, so an
        // action a failed test left unused cannot run in the next one.
        qui::MsgScript::reset();
        qui::ModalScript::reset();
    }
    // Windows are reset between tests, so a value held by the shared picker window, such as IDNum,
    // lasts only within one test.
    void cleanup() { qui::resetWindows(); }

    void listMatchesNamesAndNumbersNewestFirst_data();
    void listMatchesNamesAndNumbersNewestFirst();
    void commaLists_data();
    void commaLists();
    void setupLayoutOfTheOpeners();
    void downArrowLandsByRows_data();
    void downArrowLandsByRows();
    void typingListsMovingCopiesWithoutListing();
    void enterChoosesAndGivesTheRegistrationBack_data();
    void enterChoosesAndGivesTheRegistrationBack();
    void enterWithoutAutoSearchSearchesByHand();
    void erasingTheLastCharacterListsItFirst_data();
    void erasingTheLastCharacterListsItFirst();
    void cancelAndEscChooseNothing_data();
    void cancelAndEscChooseNothing();
    void walkInModeGivesTheWalkInBack();

private:
    // Opens the picker as an opener does; `act` runs with the window shown.
    openers::OutPatientPicker pick(const QString& text, const std::function<void(frmDisplayOutPatient*)>& act, bool neb = false,
                                   bool proc = false)
    {
        openers::OutPatientPicker h;
        // Every pick uses mode 1; walkInModeGivesTheWalkInBack sets mode 3 itself.
        h.Mode = 1;
        h.Neb = neb;
        h.Proc = proc;
        h.SearchText = text;
        // The action is queued for the next modal showing of the picker, so it must be queued
        // before open() shows the window.
        qui::ModalScript::once<frmDisplayOutPatient>(act);
        // QVERIFY returns from the function it sits in on failure; inside a void lambda it can do
        // that while pick still returns h.
        [&] { QVERIFY(openers::open("frmDisplayOutPatient", h)); }();
        // h comes back by value after open() has written the choice, or its absence, into it.
        return h;
    }

    std::unique_ptr<TestDb> m_t;
};

void TstOutPatientPicker::listMatchesNamesAndNumbersNewestFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    // SANT matches SANTOS and SANTIAGO: four registrations by admission date, R2, R4, R3, R1.
    // REYES's R5 is left out.
    QTest::newRow("last name prefix") << "SANT" << QStringList{"R2", "R4", "R3", "R1"};
    // The text is trimmed and matched in any case, so this lists the same as SANTOS.
    QTest::newRow("any case, blanks around") << "  santos " << QStringList{"R2", "R3", "R1"};
    // After the comma the text matches the first name by prefix: JO finds JOSE, whose only
    // registration is R3.
    QTest::newRow("last, first") << "SANTOS, JO" << QStringList{"R3"};
    QTest::newRow("registration number") << "R5" << QStringList{"R5"};
    // A hospital number lists all of its patient's registrations, here R2 and then R1.
    QTest::newRow("hospital number: every registration") << "H1" << QStringList{"R2", "R1"};
    // The apostrophe is matched as a character, so the call lists nothing and raises no error.
    QTest::newRow("apostrophe is text") << "O'NEIL" << QStringList{};
    QTest::newRow("empty text lists nothing") << "" << QStringList{};
}

void TstOutPatientPicker::listMatchesNamesAndNumbersNewestFirst()
{
    QFETCH(QString, text);
    QFETCH(QStringList, ids);
    // The procedure is called directly, with no window, and the search text is its only argument.
    const qdb::RecordSet rs = m_t->db().call("CLINICAL_AREA..sp_Search_SubRegisteredOPD", {text});
    QCOMPARE(column(rs, "IDNum"), ids);
    // Names and dates are checked only when R2 leads the list. The middle name CRUZ is not one of
    // the arguments given to fixture::master.
    if (!ids.isEmpty() && ids[0] == "R2") {
        QCOMPARE(rs.text(0, "FullName"), QString("SANTOS, MARIA CRUZ"));
        // The stored 2026-03-06 10:00:00 comes back as month/day/year on a 12-hour clock.
        QCOMPARE(rs.text(0, "BillingDate"), QString("03/06/2026 10:00 AM"));
    }
}

void TstOutPatientPicker::commaLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<int>>("values"); // -1: the entry leaves its column unchanged
    // Only entries followed by a comma count: four numbers give three values, and the 1000 after
    // the last comma is dropped.
    QTest::newRow("the openers' widths: the last has no comma") << "3500,1000,1000,1000" << QList<int>{3500, 1000, 1000};
    // 600 sets the first value; the two empty entries before the later commas give unset values;
    // the empty text after the last comma is dropped.
    QTest::newRow("the openers' heights") << "600,,," << QList<int>{600, -1, -1};
    // With no comma there is no finished entry, so nothing comes back.
    QTest::newRow("one entry without comma") << "1000" << QList<int>{};
    QTest::newRow("empty") << "" << QList<int>{};
    // The empty first entry is unset, 200 is kept, and the empty tail is dropped.
    QTest::newRow("empty first entry") << ",200," << QList<int>{-1, 200};
}

void TstOutPatientPicker::commaLists()
{
    QFETCH(QString, list);
    QFETCH(QList<int>, values);
    QList<int> got;
    // Unset entries become -1, so they can be compared with the data column.
    for (const std::optional<int>& v : frmDisplayOutPatient::commaList(list))
        got << (v ? *v : -1);
    QCOMPARE(got, values);
}

void TstOutPatientPicker::setupLayoutOfTheOpeners()
{
    // Runs inside the modal showing and checks the layout that the RegisteredOpdLayout opener sets
    // up.
    const auto look = [](frmDisplayOutPatient* w) {
        QCOMPARE(w->windowTitle(), QString("Registered OPD List"));
        QCOMPARE(w->lblTitle->text(), QString("Registered OPD List   "));
        QCOMPARE(w->lblSTitle->text(), QString("Registered OPD List   "));
        QCOMPARE(w->lblHelpTip->text(), QString("Up,Down,PgUp & PgDown Keys to Scroll"));
        qui::ListGrid* g = w->grdDispWindow;
        QCOMPARE(g->columnCount(), 4);
        QVERIFY(!g->hasFixedFirstColumn());
        QCOMPARE(g->headerText(0), QString("FullName"));
        QCOMPARE(g->headerText(3), QString("Admission#"));
        // Widths and the header height are given in twips and converted by qui::tw; 3500, 1000 and
        // 600 are the first entries of the openers' lists in commaLists_data.
        QCOMPARE(g->columnWidth(0), qui::tw(3500));
        QCOMPARE(g->columnWidth(1), qui::tw(1000));
        QCOMPARE(g->horizontalHeader()->height(), qui::tw(600));
        // the layout's columns by name: the number sits in "Admission#"
        QCOMPARE(g->rowCountData(), 3);
        QCOMPARE(g->text(0, 0), QString("SANTOS, MARIA CRUZ"));
        // With four columns the number sits in column 3, found by name, not in column 2 as in the
        // picker's own layout.
        QCOMPARE(g->text(0, 3), QString("R2"));
    };
    // This opener is built by hand because pick always sets Mode 1 and never sets the layout flag.
    openers::OutPatientPicker h;
    h.RegisteredOpdLayout = true;
    h.Proc = true;
    h.SearchText = "SANTOS";
    qui::ModalScript::once<frmDisplayOutPatient>(look);
    QVERIFY(openers::open("frmDisplayOutPatient", h));

    // A later showing without the set-up has the picker's own layout again.
    pick("SANTOS", [](frmDisplayOutPatient* w) {
        QCOMPARE(w->windowTitle(), QString("Displayer Window"));
        QCOMPARE(w->lblHelpTip->text(), QString("Help Tip"));
        QCOMPARE(w->grdDispWindow->columnCount(), 6);
        QVERIFY(w->grdDispWindow->hasFixedFirstColumn());
        QCOMPARE(w->grdDispWindow->text(0, 2), QString("R2"));
    });
}

void TstOutPatientPicker::downArrowLandsByRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("row"); // -1: the search box keeps the focus
    // Down from the box lands on the second row when more than one row is listed.
    QTest::newRow("four listed: the second") << "SANT" << 4 << 1;
    QTest::newRow("two listed: the second") << "H1" << 2 << 1;
    // With a single row listed, Down lands on that row, index 0.
    QTest::newRow("one listed: the first") << "R5" << 1 << 0;
    QTest::newRow("none: nothing") << "NOBODY" << 0 << -1;
}

void TstOutPatientPicker::downArrowLandsByRows()
{
    QFETCH(QString, text);
    QFETCH(int, listed);
    QFETCH(int, row);
    // Proves the modal action ran; if it never ran, none of the checks inside would fail.
    bool ran = false;
    pick(text, [&](frmDisplayOutPatient* w) {
        ran = true;
        QCOMPARE(w->listedRows(), listed);
        // The window is made active first, so that setFocus takes effect and focusWidget can be
        // compared.
        QApplication::setActiveWindow(w);
        w->txtSearchStr->setFocus();
        QTest::keyClick(w->txtSearchStr, Qt::Key_Down);
        if (row < 0) {
            QCOMPARE(QApplication::focusWidget(), w->txtSearchStr);
            QCOMPARE(w->txtSearchStr->text(), text);
            return;
        }
        QCOMPARE(w->grdDispWindow->currentRowIndex(), row);
        QCOMPARE(QApplication::focusWidget(), w->grdDispWindow);
        // the row's name is in the box, the list stays as it was
        QCOMPARE(w->txtSearchStr->text(), w->listed(row, "FullName"));
        QCOMPARE(w->listedRows(), listed);
    });
    QVERIFY(ran);
}

void TstOutPatientPicker::typingListsMovingCopiesWithoutListing()
{
    // An empty search text opens the picker with nothing listed and AutoSearch ticked.
    pick("", [](frmDisplayOutPatient* w) {
        QVERIFY(w->chkAutoSearch->isChecked());
        QCOMPARE(w->listedRows(), 0);
        QApplication::setActiveWindow(w);
        w->txtSearchStr->setFocus();
        // Lowercase typing comes out in capitals; SA lists four, the three SANTOS registrations
        // and SANTIAGO's.
        QTest::keyClicks(w->txtSearchStr, "sa");
        QCOMPARE(w->txtSearchStr->text(), QString("SA")); // capitals as typed
        QCOMPARE(w->listedRows(), 4);
        // SANTOS drops SANTIAGO and lists three: R2, R3, R1.
        QTest::keyClicks(w->txtSearchStr, "NTOS");
        QCOMPARE(w->listedRows(), 3);
        // Down in the box lands on row 1 and Down in the list moves to row 2, which is R1.
        QTest::keyClick(w->txtSearchStr, Qt::Key_Down);
        QTest::keyClick(w->grdDispWindow, Qt::Key_Down);
        QCOMPARE(w->grdDispWindow->currentRowIndex(), 2);
        QCOMPARE(w->txtSearchStr->text(), QString("SANTOS, MARIA CRUZ")); // R1's patient
        QCOMPARE(w->listedRows(), 3); // the copied name did not list again
        // Backspace in the list goes back to the box with the whole text selected
        QTest::keyClick(w->grdDispWindow, Qt::Key_Backspace);
        QCOMPARE(QApplication::focusWidget(), w->txtSearchStr);
        QCOMPARE(w->txtSearchStr->selectedText(), w->txtSearchStr->text());
    });
}

void TstOutPatientPicker::enterChoosesAndGivesTheRegistrationBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("downFirst");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("company"); // "<null>": no company
    QTest::addColumn<QString>("dcr");
    // R2 leads the SANTOS list; its discharge 2026-03-06 09:00:00 comes back with seconds and
    // AM/PM.
    QTest::newRow("the first row, with a company and a discharge") << "SANTOS" << false << "R2"
                                                                   << "A100"
                                                                   << "ACME HEALTH"
                                                                   << "03/06/2026 09:00:00 AM";
    // R3, second after Down, has no discharge, so its date is an empty string.
    QTest::newRow("the second row after Down") << "SANTOS" << true << "R3"
                                               << "A100"
                                               << "ACME HEALTH"
                                               << "";
    // SANTIAGO's R4 has account P-H3, which has no company row.
    QTest::newRow("null company") << "SANTIAGO" << false << "R4"
                                  << "P-H3"
                                  << "<null>"
                                  << "";
}

void TstOutPatientPicker::enterChoosesAndGivesTheRegistrationBack()
{
    QFETCH(QString, text);
    QFETCH(bool, downFirst);
    QFETCH(QString, id);
    QFETCH(QString, account);
    QFETCH(QString, company);
    QFETCH(QString, dcr);
    // The window is kept so that its fields can be read after it closes.
    frmDisplayOutPatient* picker = nullptr;
    const openers::OutPatientPicker h = pick(
        text,
        [&](frmDisplayOutPatient* w) {
            picker = w;
            QApplication::setActiveWindow(w);
            w->txtSearchStr->setFocus();
            if (downFirst) {
                QTest::keyClick(w->txtSearchStr, Qt::Key_Down);
                QTest::keyClick(w->grdDispWindow, Qt::Key_Return); // Enter in the list
            } else {
                QTest::keyClick(w->txtSearchStr, Qt::Key_Return); // Enter in the box, AutoSearch ticked
            }
            // Enter, whether in the box or in the list, closes the window once a row is chosen.
            QVERIFY(!w->isVisible());
        },
        /*neb*/ true);
    // The global flag is set by a choice; cancelAndEscChooseNothing and
    // enterWithoutAutoSearchSearchesByHand expect it false.
    QVERIFY(gblnDisplaySelected);
    QVERIFY(h.Selected);
    QCOMPARE(h.IDNum, id);
    QCOMPARE(picker->IDNum, id);
    QCOMPARE(h.AccountNum, account);
    // A missing company is reported both by CompanyIsNull and by an empty Company.
    QCOMPARE(h.CompanyIsNull, company == "<null>");
    QCOMPARE(h.Company, company == "<null>" ? QString() : company);
    QCOMPARE(h.DcrDate, dcr);
    // Only the 12-hour suffix of the admission date is checked.
    QVERIFY(h.AdmDate.endsWith(" AM") || h.AdmDate.endsWith(" PM"));
    // the showing's opener flags are gone
    QVERIFY(!picker->Neb);
    QVERIFY(!picker->Proc);
    // Unlike Neb and Proc, Mode keeps its value after the showing.
    QCOMPARE(picker->Mode, 1);
}

void TstOutPatientPicker::enterWithoutAutoSearchSearchesByHand()
{
    pick("SANTOS", [](frmDisplayOutPatient* w) {
        // AutoSearch is unticked before typing, so keys only edit the text.
        w->chkAutoSearch->setChecked(false);
        QApplication::setActiveWindow(w);
        w->txtSearchStr->setFocus();
        // Everything is selected so that typing replaces SANTOS.
        w->txtSearchStr->selectAll();
        QTest::keyClicks(w->txtSearchStr, "REYES");
        QCOMPARE(w->listedRows(), 3); // typing lists nothing now
        // With AutoSearch off, Enter searches instead of choosing: the window stays open and REYES
        // lists only R5.
        QTest::keyClick(w->txtSearchStr, Qt::Key_Return);
        QVERIFY(w->isVisible());
        QCOMPARE(w->listedRows(), 1);
        QCOMPARE(w->listed(0, "IDNum"), QString("R5"));
    });
    // A search by Enter chooses nothing.
    QVERIFY(!gblnDisplaySelected);
}

// Delete or Backspace on a one-character text (or Delete on the whole text selected) lists by the
// text as it stands before the key erases it; with AutoSearch off that list stays.
void TstOutPatientPicker::erasingTheLastCharacterListsItFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<int>("listed");
    // The key lists by "R" before erasing it, which gives one row.
    QTest::newRow("Backspace on one character") << "R" << int(Qt::Key_Backspace) << false << 1;
    // Delete at position 0 lists by "S": four registrations whose last names start with S.
    QTest::newRow("Delete on one character") << "S" << int(Qt::Key_Delete) << false << 4;
    // Delete on a full selection lists by the whole text first; REY finds only REYES.
    QTest::newRow("Delete on the whole text selected") << "REY" << int(Qt::Key_Delete) << true << 1;
    // Backspace on a full selection erases the text without listing.
    QTest::newRow("Backspace on the whole text selected: no list") << "REY" << int(Qt::Key_Backspace) << true << 0;
}

void TstOutPatientPicker::erasingTheLastCharacterListsItFirst()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(bool, selectAll);
    QFETCH(int, listed);
    pick("", [&](frmDisplayOutPatient* w) {
        w->chkAutoSearch->setChecked(false);
        QApplication::setActiveWindow(w);
        w->txtSearchStr->setFocus();
        QTest::keyClicks(w->txtSearchStr, text);
        // With AutoSearch off, typing has listed nothing.
        QCOMPARE(w->listedRows(), 0);
        if (selectAll)
            w->txtSearchStr->selectAll();
        else
            w->txtSearchStr->setCursorPosition(key == Qt::Key_Delete ? 0 : int(text.size()));
        QTest::keyClick(w->txtSearchStr, Qt::Key(key));
        QVERIFY(w->txtSearchStr->text().isEmpty());
        QCOMPARE(w->listedRows(), listed);
    });
}

void TstOutPatientPicker::cancelAndEscChooseNothing_data()
{
    QTest::addColumn<bool>("esc");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc in the list") << true;
}

void TstOutPatientPicker::cancelAndEscChooseNothing()
{
    QFETCH(bool, esc);
    // An earlier showing chose R5.
    pick("REYES", [](frmDisplayOutPatient* w) { QTest::keyClick(w->txtSearchStr, Qt::Key_Return); });
    // The second showing uses this same window, so its IDNum is still R5 when that showing is
    // cancelled.
    QCOMPARE(qui::instance<frmDisplayOutPatient>()->IDNum, QString("R5"));

    const openers::OutPatientPicker h = pick(
        "SANTOS",
        [&](frmDisplayOutPatient* w) {
            if (esc) {
                QApplication::setActiveWindow(w);
                w->grdDispWindow->setFocus();
                QTest::keyClick(w->grdDispWindow, Qt::Key_Escape);
            } else {
                // The Cancel row clicks cmdSearch.
                QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
            }
            QVERIFY(!w->isVisible());
        },
        false, /*proc*/ true);
    QVERIFY(!gblnDisplaySelected);
    QVERIFY(!h.Selected);
    QVERIFY(h.HospNum.isEmpty());
    // h.IDNum is compared with R5 because the cancelled showing left the window's IDNum unchanged.
    QCOMPARE(h.IDNum, QString("R5")); // still the earlier showing's
    QVERIFY(!qui::instance<frmDisplayOutPatient>()->Proc);
}

// Mode 3 lists a walk-in by its hospital number and gives it back when chosen; cancelled, nothing.
void TstOutPatientPicker::walkInModeGivesTheWalkInBack()
{
    // The walk-in joins the database shared by the class and stays there for the rest of the run.
    fixture::walkIn(m_t->db(), "W7001", "DIMAANO", "CARLA");
    openers::OutPatientPicker h;
    // Mode 3 looks walk-ins up by hospital number, so the number comes back both as IDNum and as
    // HospNum.
    h.Mode = 3;
    h.SearchText = "W7001";
    qui::ModalScript::once<frmDisplayOutPatient>(
        [](frmDisplayOutPatient* w) { QTest::keyClick(w->txtSearchStr, Qt::Key_Return); });
    QVERIFY(openers::open("frmDisplayOutPatient", h));
    QVERIFY(h.Selected);
    QCOMPARE(h.IDNum, QString("W7001"));
    QCOMPARE(h.HospNum, QString("W7001"));
    // The middle name REYES is not one of the arguments given to fixture::walkIn.
    QCOMPARE(h.fullname, QString("DIMAANO, CARLA REYES"));

    // A fresh opener struct is used, so nothing from the chosen showing carries into this one.
    openers::OutPatientPicker cancelled;
    cancelled.Mode = 3;
    cancelled.SearchText = "W7001";
    qui::ModalScript::once<frmDisplayOutPatient>(
        [](frmDisplayOutPatient* w) { QTest::mouseClick(w->cmdSearch, Qt::LeftButton); });
    // open() returns true even when the picker is cancelled; the outcome is in Selected.
    QVERIFY(openers::open("frmDisplayOutPatient", cancelled));
    QVERIFY(!cancelled.Selected);
    QVERIFY(cancelled.HospNum.isEmpty());
}

QTEST_MAIN(TstOutPatientPicker)
#include "tst_outpatientpicker.moc"
