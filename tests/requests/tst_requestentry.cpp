// The request windows as their openers show them: header, grid layout, total, precaution flash,
// trail texts, the refusals of the opener and the close.
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/components/PatientComponents.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "requests/frmRequestEntry.h"
#include "support/ShowsWhole.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

using namespace modGlobals;

// The class builds one test database for the whole run, with one patient H1 who has two in-patient
// encounters (E1, E3) and one out-patient encounter (E5B). Every test opens a request window
// through the registered openers and checks it while it is shown.
class TstRequestEntry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Message boxes are scripted before anything can raise one, so the tests read their texts
        // from MsgScript. The openers are registered last, after the database, the patient search
        // and the fixture they read.
        qui::MsgScript::enable();
        m_t = std::make_unique<TestDb>(true);
        gobjPatientSearch.reset(new clsPatientSearch);
        gstrEmployeeCode = "1002";
        addFixture();
        requests::registerOpeners();
    }
    void cleanupTestCase()
    {
        qui::resetWindows();
        openers::clear();
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    // Resetting both scripts keeps texts(), shown() and shownClasses() to this test's own messages
    // and windows. A fresh trail session per test lets trail() return only what this test's
    // windows wrote, e.g. "Open Request Entry Form; Click Exit; ".
    void init()
    {
        qui::MsgScript::reset();
        qui::ModalScript::reset();
        glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
    }
    // A window still loaded after a test would be brought forward by the next opener instead of a
    // fresh one (see secondOpenerBringsTheOpenWindowForward), so windows are reset after each
    // test.
    void cleanup() { qui::resetWindows(); }

    void opensWithItsHeaderAndGrid_data();
    void opensWithItsHeaderAndGrid();
    void closeWritesTheExitTextOnlyWhenDirty_data();
    void closeWritesTheExitTextOnlyWhenDirty();
    void cashBasisIsRefused_data();
    void cashBasisIsRefused();
    void secondOpenerBringsTheOpenWindowForward();
    void failingLoadOpensNothing();
    void linesAreTypedAppendedAndDeleted();
    void precautionFlashes();
    void failingPrecautionQueryWarnsOnce();
    void settingsShowAndHideTheBoxes_data();
    void settingsShowAndHideTheBoxes();
    void amountsShowWhole_data();
    void amountsShowWhole();
    void amountColumnNarrowsWhenTheLargeLineGoes_data();
    void amountColumnNarrowsWhenTheLargeLineGoes();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // mid(6) drops six leading characters, the length of the "LogIn:" text passed to OpenSession
    // in init, leaving the texts the windows appended. A refused opener leaves it empty, as
    // cashBasisIsRefused expects.
    QString trail()
    {
        return db()
            .scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence})
            .toString()
            .mid(6);
    }
    // Account K1 is stored as PERSONAL, yet the in-patient header shows "K1 - SELF-PAY", while K3
    // shows "K3 - ACME" and plain "ACME" for the out-patient. E1 carries a precaution and
    // admission type QV and E3 neither; E5B has Wexmora set to 1. The doubled quote stores the
    // last name O'BRIEN.
    void addFixture()
    {
        auto& d = db();
        d.exec("INSERT INTO BUILD_FILE..tbCoCompany(AccountNum, Company) VALUES ('K1', 'PERSONAL'), ('K3', 'ACME')");
        d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, BloodType) VALUES "
               "('H1', 'O''BRIEN', 'ANNA', 'CRUZ', 'F', '1990-03-15', 'A+')");
        d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum, AccountNum1) VALUES "
               "('E1', 'H1', '2026-01-02 08:00:00', NULL, 'K1', 'K1'), ('E3', 'H1', '2026-01-04 08:00:00', NULL, 'K3', 'K3')");
        d.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AdmissionTypeID) VALUES ('E1', 'QV'), ('E3', NULL)");
        d.exec("INSERT INTO PATIENT_DATA..tbPatientHistory(IDNum, Weight, Height, Precautions) VALUES "
               "('E1', '55', '160', 'FALL PRECAUTION'), ('E3', '60', '170', NULL)");
        d.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, AccountNum, Wexmora) VALUES "
               "('E5B', 'H1', '2026-02-01 09:00:00', 'K3', 1)");
    }
    // Opens the window of the kind ("I" or "O") for the number; action runs while it is shown.
    bool open(const QString& kind, const QString& number, bool nurse, const std::function<void(RequestEntryWindow*)>& action,
              bool cash = false)
    {
        // ModalScript::once attaches the action to the next shown window of this class, so the
        // action runs while the modal window is up and must close it itself. open's result is what
        // openers::open returns, which is true even when the opener refuses or the load fails. The
        // tests therefore use their own "ran" flag or QFAIL to tell whether a window appeared.
        const char* cls = kind == "I" ? "frmRequest" : "frmOutRequest";
        qui::ModalScript::once(cls, [&](QWidget* w) { action(static_cast<RequestEntryWindow*>(w)); });
        if (kind == "I") {
            openers::Request h;
            h.PatIdNum = number;
            h.PatientType = "I";
            h.NurseCommnunication = nurse;
            h.CashBasis = cash;
            return openers::open("frmRequest", h);
        }
        openers::OutRequest h;
        h.IdNumber = number;
        h.NurseCommnunication = nurse;
        h.CashBasis = cash;
        // Only the out-patient opener carries ShowListPatient.
        h.ShowListPatient = true;
        return openers::open("frmOutRequest", h);
    }
};

void TstRequestEntry::opensWithItsHeaderAndGrid_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("reader"); // header of column 9
    QTest::addColumn<bool>("precaution");
    QTest::addColumn<QString>("opening");
    // Each row gives the expected header, the column 9 heading (spelled differently in each window
    // kind and compared exactly), whether the precaution button shows, and the first trail text.
    QTest::newRow("in-patient, self-pay") << "I"
                                          << "E1"
                                          << "Request Entry"
                                          << "K1 - SELF-PAY"
                                          << ""
                                          << "Reader's Name" << true << "Open Request Entry Form; ";
    QTest::newRow("in-patient, company") << "I"
                                         << "E3"
                                         << "Request Entry"
                                         << "K3 - ACME"
                                         << ""
                                         << "Reader's Name" << false << "Open Request Entry Form; ";
    // An unknown encounter still opens the window, with name, company, room and age left empty.
    QTest::newRow("in-patient not found: empty header") << "I"
                                                        << "NOPE"
                                                        << "Request Entry"
                                                        << ""
                                                        << ""
                                                        << "Reader's Name" << false << "Open Request Entry Form; ";
    QTest::newRow("out-patient") << "O"
                                 << "E5B"
                                 << "OutPatient Request Entry"
                                 << "ACME"
                                 << "OPD"
                                 << "Reader` Name" << false << "Open Out-Patient Request Entry Form; ";
}

void TstRequestEntry::opensWithItsHeaderAndGrid()
{
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(QString, title);
    QFETCH(QString, company);
    QFETCH(QString, room);
    QFETCH(QString, reader);
    QFETCH(bool, precaution);
    QFETCH(QString, opening);
    bool ran = false;
    // The checks run inside the action because the modal window exists only while the opener waits
    // on it.
    QVERIFY(open(kind, number, false, [&](RequestEntryWindow* w) {
        ran = true;
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->pos(), QPoint(0, 0));
        QCOMPARE(w->txtCompany->text(), company);
        QCOMPARE(w->txtRoom->text(), room);
        QCOMPARE(w->txtLname->text(), number == "NOPE" ? QString() : QStringLiteral("O'BRIEN"));
        QCOMPARE(w->txtAge->text().isEmpty(), number == "NOPE");
        // Two rows means the heading row 0 plus one empty entry row, and the cursor starts in row
        // 1, column 1.
        QCOMPARE(w->grdInput->Rows(), 2);
        QCOMPARE(w->grdInput->Cols(), 15);
        QCOMPARE(w->grdInput->CellText(0, 3), QStringLiteral("Examimantion Description"));
        QCOMPARE(w->grdInput->CellText(0, 9), reader);
        QCOMPARE(w->grdInput->CellText(0, 13), QString());
        QCOMPARE(w->grdInput->Row(), 1);
        QCOMPARE(w->grdInput->Col(), 1);
        // Price (column 5) and Amount (column 7) are locked while Quantity (column 6) is editable,
        // matching the "Dept Code Price Quantity" layout in amountsShowWhole.
        QVERIFY(w->grdInput->IsColumnLocked(7) && w->grdInput->IsColumnLocked(5) && !w->grdInput->IsColumnLocked(6));
        QCOMPARE(w->grdInput->CellEditorItems(1, 4), (QStringList{"ROUTINE", "STAT"}));
        QCOMPARE(w->txtGross->text(), QStringLiteral("0.00"));
        QCOMPARE(w->cmdPrecaution->isVisibleTo(w), precaution);
        // Timer3 drives the precaution flash and runs only when the button is shown; Timer1 is
        // always running at open and Timer2 is not.
        QCOMPARE(w->Timer3.isActive(), precaution);
        QVERIFY(w->Timer1.isActive() && !w->Timer2.isActive());
        QVERIFY(!w->cmdCDF->isVisibleTo(w));
        QCOMPARE(w->txtOrNo->isVisibleTo(w), kind == "O");
        QCOMPARE(w->txtCompany->isEnabled(), kind == "O");
        QCOMPARE(w->mstrNurseReqNums.size(), 6);
        // Nothing was typed, so closing adds only "Click Exit; " and no exit text.
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    }));
    QVERIFY(ran);
    QCOMPARE(trail(), opening + "Click Exit; ");
    // The close schedules the window's deletion; flushing DeferredDelete here lets isLoaded see it
    // gone, so the next data row opens a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!qui::isLoaded<frmRequest>() && !qui::isLoaded<frmOutRequest>()); // the next opening is fresh
}

void TstRequestEntry::closeWritesTheExitTextOnlyWhenDirty_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("nurse");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("expected");
    // "Exit ... Form; " follows "Click Exit; " when a line was typed, and in nurse mode even with
    // nothing typed.
    QTest::newRow("regular, nothing typed") << "I" << false << false << "Open Request Entry Form; Click Exit; ";
    QTest::newRow("regular, a line typed") << "I" << false << true
                                           << "Open Request Entry Form; Click Exit; Exit Request Entry Form; ";
    QTest::newRow("nurse mode") << "I" << true << false << "Open Request Entry Form; Click Exit; Exit Request Entry Form; ";
    QTest::newRow("out-patient nurse mode")
        << "O" << true << false << "Open Out-Patient Request Entry Form; Click Exit; Exit Out-Patient Request Entry Form; ";
}

void TstRequestEntry::closeWritesTheExitTextOnlyWhenDirty()
{
    QFETCH(QString, kind);
    QFETCH(bool, nurse);
    QFETCH(bool, typed);
    QFETCH(QString, expected);
    QVERIFY(open(kind, kind == "I" ? "E3" : "E5B", nurse, [&](RequestEntryWindow* w) {
        if (typed) {
            w->grdInput->setFocus();
            // Typing "PA" and pressing Tab commits the cell, which sets the window dirty.
            QTest::keyClicks(w->grdInput, "PA");
            QTest::keyClick(w->grdInput, Qt::Key_Tab);
        }
        // Calling the slot directly writes the same trail as clicking cmdClose.
        w->cmdClose_Click();
    }));
    QCOMPARE(trail(), expected);
}

void TstRequestEntry::cashBasisIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("in-patient") << "I";
    QTest::newRow("out-patient") << "O";
}

void TstRequestEntry::cashBasisIsRefused()
{
    QFETCH(QString, kind);
    QVERIFY(open(
        kind, kind == "I" ? "E3" : "E5B", false, [](RequestEntryWindow*) { QFAIL("the window opened"); }, true));
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Cash-basis charges are not entered here."});
    QCOMPARE(qui::MsgScript::shown().first().title, QStringLiteral("Message"));
    // No modal window was shown and nothing reached the trail, not even the opening text. The
    // unused once-script is dropped afterwards.
    QVERIFY(qui::ModalScript::shownClasses().isEmpty());
    QCOMPARE(trail(), QString());
    qui::ModalScript::reset();
}

// A window open beside the main window (nurse mode) comes to the front unchanged.
void TstRequestEntry::secondOpenerBringsTheOpenWindowForward()
{
    openers::Request first;
    first.PatIdNum = "E1";
    first.NurseCommnunication = true;
    // Non-modal, openers::open returns with the window still shown, so the test goes on outside
    // any action.
    first.Modal = false;
    QVERIFY(openers::open("frmRequest", first));
    frmRequest* w = qui::instance<frmRequest>();
    QVERIFY(w->isVisible());
    openers::Request second;
    second.PatIdNum = "E3";
    second.Modal = false;
    // The second opener names another patient and no nurse mode, yet the same instance comes
    // forward with E1 and nurse mode kept.
    QVERIFY(openers::open("frmRequest", second));
    QCOMPARE(qui::instance<frmRequest>(), w);
    QCOMPARE(w->PatIdNum, QStringLiteral("E1"));
    QCOMPARE(w->txtIdNum->text(), QStringLiteral("E1"));
    QVERIFY(w->NurseCommnunication);
    QCOMPARE(trail(), QStringLiteral("Open Request Entry Form; ")); // loaded once
    w->cmdClose_Click();
}

void TstRequestEntry::failingLoadOpensNothing()
{
    const QString name = "Clinical_Area..sp_pulmosearchoutpatient";
    // The stored procedure is swapped for one that throws DbError. The original is put back before
    // any check, so a failing QVERIFY cannot leave the throwing procedure registered for later
    // tests.
    const qdb::Procedure original = *qdb::ProcedureRegistry::find(name);
    qdb::ProcedureRegistry::add(name, [](qdb::Database&, const QStringList&) -> qdb::RecordSet {
        throw qdb::DbError("sp_pulmosearchoutpatient", "the disk is full");
    });
    const bool opened = open("O", "E5B", false, [](RequestEntryWindow*) { QFAIL("the window opened"); });
    qdb::ProcedureRegistry::add(name, original);
    QVERIFY(opened);
    // The load error becomes exactly one message carrying the DbError text, and no out-patient
    // window stays loaded.
    QCOMPARE(qui::MsgScript::texts().size(), 1);
    QVERIFY2(qui::MsgScript::texts().first().contains("the disk is full"), qPrintable(qui::MsgScript::texts().first()));
    QVERIFY(!qui::isLoaded<frmOutRequest>());
    qui::ModalScript::reset();
}

void TstRequestEntry::linesAreTypedAppendedAndDeleted()
{
    QVERIFY(open("I", "E3", false, [&](RequestEntryWindow* w) {
        qui::EntryGrid* g = w->grdInput;
        g->setFocus();
        QTest::keyClicks(g, "PA");
        QTest::keyClick(g, Qt::Key_Tab);
        // Text committed in the last row appends a new empty row, so two typed rows leave three.
        QCOMPARE(g->Rows(), 3); // text in the last row appends the next
        QVERIFY(w->mblnDirty);
        g->SetCellText(1, 7, "150");
        g->SetCellText(2, 1, "MD");
        g->SetCellText(2, 7, "1234.5");
        // Writing the Amount column (7) directly updates the total: 150 + 1234.5 shown with a
        // thousands separator as "1,384.50".
        QCOMPARE(w->txtGross->text(), QStringLiteral("1,384.50"));
        QVERIFY(w->IsDuplicateItem("", "PA") == false);
        g->SetRow(1);
        // F3 deletes the current line (row 1), row 2 moves up into it, and the total falls to
        // 1,234.50.
        QTest::keyClick(g, Qt::Key_F3);
        QCOMPARE(g->CellText(1, 1), QStringLiteral("MD"));
        QCOMPARE(w->txtGross->text(), QStringLiteral("1,234.50"));
        w->cmdClose_Click();
    }));
}

void TstRequestEntry::precautionFlashes()
{
    QVERIFY(open("I", "E1", false, [&](RequestEntryWindow* w) {
        QCOMPARE(w->mintFlashStep, 0);
        // With the timer stopped, only the six manual ticks advance the flash, taking
        // mintFlashStep from 0 to 6.
        w->Timer3.stop();
        for (int i = 0; i < 6; ++i)
            w->Timer3_Timer();
        QCOMPARE(w->precautionFirst(), QColor(128, 128, 0)); // step 4, the last of the first colour
        QCOMPARE(w->precautionSecond(), QColor(64, 64, 0)); // step 5
        QCOMPARE(w->mintFlashStep, 6);
        w->cmdPrecaution_Click();
        // The button only reports that precautions are unavailable, and the refresh around it
        // leaves it shown with the step count kept.
        QCOMPARE(qui::MsgScript::texts(), QStringList{"Precautions is not available yet."});
        QVERIFY(w->cmdPrecaution->isVisibleTo(w));
        QCOMPARE(w->mintFlashStep, 6); // not reset by the refresh
        w->cmdClose_Click();
    }));
}

// A failing precautions query is told once ("Warning") and leaves the button hidden; the window opens.
void TstRequestEntry::failingPrecautionQueryWarnsOnce()
{
    // Renaming the out-patient history table makes the precautions query fail during load. The
    // name is restored right after the window closes, before the checks, so later tests find the
    // table.
    db().exec("ALTER TABLE \"PATIENT_DATA.tbOutPatientHistory\" RENAME TO \"PATIENT_DATA.tbOutPatientHistoryAway\"");
    bool ran = false;
    const bool opened = open("O", "E5B", false, [&](RequestEntryWindow* w) {
        ran = true;
        QVERIFY(!w->cmdPrecaution->isVisibleTo(w));
        QVERIFY(!w->Timer3.isActive());
        w->cmdClose_Click();
    });
    db().exec("ALTER TABLE \"PATIENT_DATA.tbOutPatientHistoryAway\" RENAME TO \"PATIENT_DATA.tbOutPatientHistory\"");
    QVERIFY(opened && ran);
    QCOMPARE(qui::MsgScript::shown().size(), 1);
    // One critical, OK-only message titled "Warning" ends with the IT notice; the window still
    // opened and ran.
    QVERIFY(qui::MsgScript::texts().first().endsWith("\n\nPlease notify the IT department."));
    QCOMPARE(qui::MsgScript::shown().first().title, QStringLiteral("Warning"));
    QCOMPARE(qui::MsgScript::shown().first().buttons, qui::vbOKOnly | qui::vbCritical);
}

void TstRequestEntry::settingsShowAndHideTheBoxes_data()
{
    QTest::addColumn<bool>("markup");
    QTest::addColumn<bool>("allowMarkup");
    QTest::addColumn<bool>("wexmora");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("banner");
    // chkStat and chkHoliday follow gblnIsMarkup and chkStatFee follows gblnAllowMarkup. The
    // Wexmora banner needs gblnIsWexmora and a qualifying encounter: E1 and E5B show it, E3 does
    // not, and in the fixture E1 and E3 differ in AdmissionTypeID.
    QTest::newRow("all off") << false << false << false << "I"
                             << "E1" << false;
    QTest::newRow("mark-up, Wexmora in-patient") << true << true << true << "I"
                                                 << "E1" << true;
    QTest::newRow("Wexmora setting, other patient") << true << false << true << "I"
                                                    << "E3" << false;
    QTest::newRow("Wexmora out-patient") << false << true << true << "O"
                                         << "E5B" << true;
}

void TstRequestEntry::settingsShowAndHideTheBoxes()
{
    QFETCH(bool, markup);
    QFETCH(bool, allowMarkup);
    QFETCH(bool, wexmora);
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(bool, banner);
    gblnIsMarkup = markup;
    gblnAllowMarkup = allowMarkup;
    gblnIsWexmora = wexmora;
    QVERIFY(open(kind, number, false, [&](RequestEntryWindow* w) {
        QCOMPARE(w->chkStat->isVisibleTo(w), markup);
        QCOMPARE(w->chkHoliday->isVisibleTo(w), markup);
        QCOMPARE(w->chkStatFee->isVisibleTo(w), allowMarkup);
        QCOMPARE(w->lblWexmora->isVisibleTo(w), banner);
        QCOMPARE(w->lblCS->text(), QStringLiteral("CS - Pulmo Supplies"));
        QCOMPARE(w->lblPH->text(), QStringLiteral("PH - Pulmo Meds"));
        w->cmdClose_Click();
    }));
    // The settings are globals, so they are cleared to keep later tests at "all off".
    gblnIsMarkup = gblnAllowMarkup = gblnIsWexmora = false;
}

// The largest lines and totals the windows save show whole, in the windows' own format: each line's
// Price and Amount in its cell, in view beside the vertical scroll bar, and the total in "Total
// Charges:", each measured through the control's own font and size. A line takes at most 9,999,999.99
// (the save refuses more), a request any number of lines. A line the save refuses (PFT 9,999 at
// 6,240.00) shows whole too, for the clerk to see what to mend.
void TstRequestEntry::amountsShowWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("lines"); // "Dept Code Price Quantity": the window computes the Amount
    QTest::addColumn<int>("copies"); // how many times the lines are entered
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("inView"); // every Price and Amount column stays inside the grid's view
    for (const QString kind : {"I", "O"}) {
        const QString w = kind == "I" ? "in-patient: " : "out-patient: ";
        // 1000.00 × 9999 = 9,999,000.00 plus 720.00 × 9999 = 7,199,280.00 gives 17,198,280.00.
        QTest::newRow(qPrintable(w + "MV and POXC, 9,999 each"))
            << kind << QStringList{"EQ MV 1000.00 9999", "OX POXC 720.00 9999"} << 1 << "17,198,280.00" << true;
        QTest::newRow(qPrintable(w + "the largest line"))
            << kind << QStringList{"MD D1 9999999.99 1"} << 1 << "9,999,999.99" << true;
        // One hundred lines of 9,999,999.99 total 999,999,999.00, the largest total checked.
        QTest::newRow(qPrintable(w + "one hundred of the largest lines"))
            << kind << QStringList{"MD D1 9999999.99 1"} << 100 << "999,999,999.00" << true;
        // 6,240.00 × 9999 = 62,393,760.00. This Amount exceeds what a line may hold, so it must
        // show whole but is not required to stay in view.
        QTest::newRow(qPrintable(w + "a line the save refuses"))
            << kind << QStringList{"PA PFT 6240.00 9999"} << 1 << "62,393,760.00" << false;
    }
}

void TstRequestEntry::amountsShowWhole()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, lines);
    QFETCH(int, copies);
    QFETCH(QString, total);
    QFETCH(bool, inView);
    bool ran = false;
    QVERIFY(open(kind, kind == "I" ? "E1" : "E5B", false, [&](RequestEntryWindow* w) {
        ran = true;
        // The window is shown and exposed so fonts, column widths and the scroll bar have their
        // real sizes before cells are measured.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        qui::EntryGrid* g = w->grdInput;
        // Row 0 is the heading, so lines start at row 1; after the loop r is one past the last
        // filled row.
        int r = 1;
        for (int n = 0; n < copies; ++n)
            for (const QString& line : lines) {
                const QStringList f = line.split(' ');
                g->SetCellText(r, 1, f[0]);
                g->SetCellText(r, 2, f[1]);
                g->SetCellText(r, 5, f[2]);
                g->SetCellText(r, 6, f[3]); // the window prices the line
                // Setting Quantity makes the window price the line; Amount must equal Price ×
                // Quantity in Money's plain format, e.g. 720.00 × 9999 = 7199280.00.
                QCOMPARE(g->CellText(r, 7), qdb::Money::parse(f[2])->times(f[3].toLongLong()).plain());
                ++r;
            }
        g->doItemsLayout();
        // With 100 rows the vertical scroll bar appears and narrows the view, so the check waits
        // for it before measuring.
        if (copies > 1) // the vertical scroll bar takes its room from the view
            QTRY_VERIFY(g->verticalScrollBar()->isVisible());
        // cutCells checks the Price and Amount cells of rows 1 to r−1 and returns a description of
        // any cut one, empty when all show whole.
        const QString cut = cutCells(g, 1, r - 1, {5, 7}, inView);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        QLineEdit* box = w->txtGross;
        QCOMPARE(box->text(), total);
        const QString boxCut = cutBoxText(box);
        QVERIFY2(boxCut.isEmpty(), qPrintable(boxCut));
        // The total box is measured in its own bold Verdana font, which this checks is in effect.
        QVERIFY(box->font().bold() && box->font().family() == QStringLiteral("Verdana"));
        w->cmdClose_Click();
    }));
    QVERIFY(ran);
}

// A line the save refuses widens the Amount column past the view; once the clerk mends or deletes it,
// the column has the width the window lays out again, in view.
void TstRequestEntry::amountColumnNarrowsWhenTheLargeLineGoes_data()
{
    QTest::addColumn<bool>("deleted"); // the line deleted by F3, else its quantity mended
    QTest::newRow("quantity mended") << false;
    QTest::newRow("line deleted") << true;
}

void TstRequestEntry::amountColumnNarrowsWhenTheLargeLineGoes()
{
    QFETCH(bool, deleted);
    QVERIFY(open("O", "E5B", false, [&](RequestEntryWindow* w) {
        qui::EntryGrid* g = w->grdInput;
        // The Amount width laid out at open, before any line, is the width the column must return
        // to.
        const int laidOut = g->columnWidth(7);
        for (int r : {1, 2}) {
            g->SetCellText(r, 1, "PA");
            g->SetCellText(r, 2, r == 1 ? "PFT" : "SPIRO");
            g->SetCellText(r, 5, r == 1 ? "6240.00" : "9999999.99");
            g->SetCellText(r, 6, r == 1 ? "1" : "9999");
        }
        // SPIRO at 9,999,999.99 × 9999 gives an Amount too wide for the laid-out column, so the
        // column widens.
        QVERIFY(g->columnWidth(7) > laidOut);
        if (deleted) {
            g->setFocus();
            g->SetRow(2);
            QTest::keyClick(g, Qt::Key_F3);
            // F3 removes row 2, leaving row 1 (PFT, 6,240.00 × 1) and an empty row 2.
            QCOMPARE(g->CellText(2, 2), QString());
        } else {
            g->SetCellText(2, 6, "1");
            // With the quantity mended to 1 the Amount is 9999999.99, and the column returns to
            // its laid-out width.
            QCOMPARE(g->CellText(2, 7), QStringLiteral("9999999.99"));
        }
        QCOMPARE(g->columnWidth(7), laidOut);
        w->cmdClose_Click();
    }));
}

QTEST_MAIN(TstRequestEntry)
#include "tst_requestentry.moc"
