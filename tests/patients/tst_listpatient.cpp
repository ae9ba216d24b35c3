// The in-patient list in front of request entry, and the two cash lists.
#include "PatientFixture.h"
#include "core/Openers.h"
#include "patients/ListPatientRules.h"
#include "patients/frmAddWalkIn.h"
#include "patients/frmListCashComm.h"
#include "patients/frmListCashInPatient.h"
#include "patients/frmListPatient.h"
#include "platform/components/PatientComponents.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;

using namespace fixture;

class TstListPatient : public QObject {
    Q_OBJECT
private slots:
    // scripted() runs once for the whole class, before the first init, and is not undone between
    // tests.
    void initTestCase() { scripted(); }
    void init();
    void cleanup();

    void searchStatement_data();
    void searchStatement();
    void searchShowsRowsAndMarksCashBasis();
    void searchWithoutRowsKeepsTheList();
    void process_data();
    void process();
    void processBeforeAnySearch();
    void clearanceByTheEarliestNotice_data();
    void clearanceByTheEarliestNotice();
    void openAndCloseTexts();
    void walkInSide();
    void cashInPatientList();
    void cashLinkList();
    void processRules_data();
    void processRules();
    void cashBasisMark_data();
    void cashBasisMark();
    void focusInTheNamedControlWhenShown_data();
    void focusInTheNamedControlWhenShown();

    void screenshot();

private:
    // Owned per test: init builds it and cleanup resets it last, so db() may only be used while a
    // test slot, init or cleanup is running.
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // What the windows of the other subsystems were handed.
    QList<openers::Request> m_requests;
    // Filled only by the frmOutRequest opener; walkInSide clears all openers and registers this
    // one again with its own handler.
    QList<openers::OutRequest> m_outRequests;
    // Filled by the frmCashPatient opener when the cash link list hands a row on.
    QList<openers::CashPatient> m_cash;
    // The list as the main window opens it: kind fixed at "In-Patient".
    frmListPatient* openList(const QString& kind = "In-Patient");
    // Returns false when no data row holds the id in column 1, and otherwise returns whatever the
    // grid answers to setting that row current.
    bool selectAdmission(frmListPatient* w, const QString& id);
};

void TstListPatient::init()
{
    // A new database for each test, so rows deleted or updated by one test never reach the next.
    m_t = std::make_unique<TestDb>();
    // A fixed clock keeps the closed-account, clearance and trail checks independent of when the
    // tests run.
    db().setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(15, 0)); });
    resetScripts();
    m_requests.clear();
    m_outRequests.clear();
    m_cash.clear();
    // Drops the handlers of the previous test before the three recording handlers are added, so
    // every window name has exactly one handler.
    openers::clear();
    // Each handler copies the hand-over structure into its list, so a test reads what the list
    // would have passed to the window without that window being built.
    openers::add<openers::Request>("frmRequest", [this](openers::Request& h) { m_requests << h; });
    openers::add<openers::OutRequest>("frmOutRequest", [this](openers::OutRequest& h) { m_outRequests << h; });
    openers::add<openers::CashPatient>("frmCashPatient", [this](openers::CashPatient& h) { m_cash << h; });
    // The global patient objects are replaced before session() and before any window loads, so no
    // window sees objects left by an earlier test.
    gobjPatient.reset(new clsPatient);
    // The admission object is taken from the patient object just created, so this line must follow
    // the reset above.
    gobjAdmission = gobjPatient->clsAdmission();
    gobjPatientSearch.reset(new clsPatientSearch);
    session(db());

    master(db(), "100001", "SANTOS", "MARIA");
    master(db(), "100002", "REYES", "JUAN");
    master(db(), "100003", "CRUZ", "ANA");
    master(db(), "100004", "GARCIA", "JOSE");
    master(db(), "100005", "TORRES", "LUZ");
    master(db(), "100006", "VALDEZ", "RITA");
    // Six admissions cover each Process path: the third argument is the billing date (non-null
    // closes the bill) and the fourth the cash-basis flag.
    admission(db(), "300001", "100001"); // normal
    admission(db(), "300002", "100002", "2026-03-05 08:00:00"); // bill closed
    admission(db(), "300003", "100003", QVariant(), 1); // cash basis
    admission(db(), "300004", "100004"); // cleared
    admission(db(), "300005", "100005", "2026-03-05 08:00:00", 1); // closed and cash basis
    admission(db(), "300006", "100006"); // removed after the search
    // A notice with a clearance time makes the fourth admission cleared for discharge.
    notice(db(), "300004", "2026-03-05 10:00:00");
    // A notice whose clearance is null: the first admission has a notice but is still not cleared,
    // so Process opens the request window for it.
    notice(db(), "300001", QVariant());
}

void TstListPatient::cleanup()
{
    // Scripts are reset here as well as in init, so handlers left unconsumed by a failed test do
    // not fire during teardown.
    resetScripts();
    // Windows closed during the test are deleted later; delivering those events now destroys them
    // before the globals and the database they use are released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modGlobals::ReleaseAll();
    // The database goes last, after every window and global object that might still query it.
    m_t.reset();
}

frmListPatient* TstListPatient::openList(const QString& kind)
{
    // qui::instance returns the loaded window or loads a new one, so the list's load-time trail
    // entry is written here.
    frmListPatient* w = qui::instance<frmListPatient>();
    // Locking the kind box and hiding the walk-in button is what process later checks has been
    // restored after the request window returns.
    w->cboPatientType->setEnabled(false);
    w->cmdAddCashPatient->hide();
    // findText returns -1 for a kind the box does not hold, which leaves no kind selected.
    w->cboPatientType->setCurrentIndex(w->cboPatientType->findText(kind));
    // Both cash labels are cleared so a row painted for cash basis is not confused with a label
    // left from loading.
    w->lblCashPatient[0]->clear();
    w->lblCashPatient[1]->clear();
    return w;
}

bool TstListPatient::selectAdmission(frmListPatient* w, const QString& id)
{
    // rowCountData counts data rows only, so the empty placeholder row of an unsearched grid is
    // never matched.
    for (int r = 0; r < w->mfgrdPatient->rowCountData(); ++r)
        if (w->mfgrdPatient->text(r, 1) == id)
            return w->mfgrdPatient->setCurrentRowIndex(r);
    return false;
}

void TstListPatient::searchStatement_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("searchBy");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("procedure"); // "" : no statement
    QTest::addColumn<QStringList>("args");

    // With Last Name, a comma splits the text at its first comma into last and first name, and
    // neither part is trimmed: "DOE, JOHN" gives "DOE" and " JOHN", and "A,B,C" gives "A" and
    // "B,C".
    QTest::newRow("last, first") << "In-Patient"
                                 << "Last Name"
                                 << "DOE,JOHN"
                                 << "Clinical_Area..sp_pulmoget_patientbyfirstname" << QStringList{"I", "DOE", "JOHN"};
    QTest::newRow("first name keeps its blank")
        << "In-Patient"
        << "Last Name"
        << "DOE, JOHN"
        << "Clinical_Area..sp_pulmoget_patientbyfirstname" << QStringList{"I", "DOE", " JOHN"};
    QTest::newRow("empty first name") << "In-Patient"
                                      << "Last Name"
                                      << "DOE,"
                                      << "Clinical_Area..sp_pulmoget_patientbyfirstname" << QStringList{"I", "DOE", ""};
    QTest::newRow("empty last name") << "In-Patient"
                                     << "Last Name"
                                     << ",JOHN"
                                     << "Clinical_Area..sp_pulmoget_patientbyfirstname" << QStringList{"I", "", "JOHN"};
    QTest::newRow("first comma splits") << "In-Patient"
                                        << "Last Name"
                                        << "A,B,C"
                                        << "Clinical_Area..sp_pulmoget_patientbyfirstname" << QStringList{"I", "A", "B,C"};
    // Without a comma the whole text goes to the last-name procedure exactly as typed, blanks
    // included.
    QTest::newRow("last name, sent untrimmed") << "In-Patient"
                                               << "Last Name"
                                               << " DOE "
                                               << "Clinical_Area..sp_pulmoget_patientbylastname" << QStringList{"I", " DOE "};
    // Empty text overrides the search-by choice: any search-by lists every patient of the kind
    // with only the kind letter as argument.
    QTest::newRow("empty text lists all") << "In-Patient"
                                          << "Hospital No."
                                          << ""
                                          << "Clinical_Area..sp_pulmoGet_patient" << QStringList{"I"};
    QTest::newRow("admission number") << "In-Patient"
                                      << "Admission No."
                                      << "12345"
                                      << "Clinical_Area..sp_pulmoget_patientbyidnum" << QStringList{"I", "12345"};
    // Only a Last Name search splits on a comma; an admission number is sent whole.
    QTest::newRow("admission number with a comma") << "In-Patient"
                                                   << "Admission No."
                                                   << "12,3"
                                                   << "Clinical_Area..sp_pulmoget_patientbyidnum" << QStringList{"I", "12,3"};
    QTest::newRow("hospital number") << "In-Patient"
                                     << "Hospital No."
                                     << "100004"
                                     << "Clinical_Area..sp_pulmoget_patientbyhospnum" << QStringList{"I", "100004"};
    // Walk-ins use their own procedure names and the kind letter "W" instead of "I".
    QTest::newRow("walk-in, last, first") << "Walk-In"
                                          << "Last Name"
                                          << "DOE,JOHN"
                                          << "Clinical_Area..get_Pulmopatientbyfirstname" << QStringList{"W", "DOE", "JOHN"};
    QTest::newRow("walk-ins, all") << "Walk-In"
                                   << "Last Name"
                                   << ""
                                   << "Clinical_Area..sp_PulmoGet_Patient" << QStringList{"W"};
    // No kind chosen, or a search-by the list does not know, yields no call at all, which
    // searchStatement checks as an empty procedure.
    QTest::newRow("no patient kind chosen") << ""
                                            << "Last Name"
                                            << "DOE"
                                            << "" << QStringList{};
    QTest::newRow("unknown search-by") << "In-Patient"
                                       << "Room"
                                       << "DOE"
                                       << "" << QStringList{};
}

void TstListPatient::searchStatement()
{
    QFETCH(QString, kind);
    QFETCH(QString, searchBy);
    QFETCH(QString, text);
    QFETCH(QString, procedure);
    QFETCH(QStringList, args);
    // searchCall is static and builds the call from the three texts alone, so this test needs no
    // window.
    const std::optional<ProcCall> call = frmListPatient::searchCall(kind, searchBy, text);
    // An empty procedure in the data row stands for an empty optional.
    QCOMPARE(call.has_value(), !procedure.isEmpty());
    if (call)
        QCOMPARE(*call, (ProcCall{procedure, args}));
}

void TstListPatient::searchShowsRowsAndMarksCashBasis()
{
    frmListPatient* w = openList();
    // The Discharge Date header is still set although columns 4 and 5 are hidden after a search.
    QCOMPARE(w->mfgrdPatient->horizontalHeaderItem(4)->text(), QString("Discharge Date"));
    // Process stays disabled until a search has put at least one data row in the grid.
    QVERIFY(!w->cmdProcess->isEnabled());
    // The keys are typed in lower case; the search box turns them upper case as they arrive, so
    // the procedure gets the upper-case name.
    QTest::keyClicks(w->txtTextSearch, "cruz"); // typed upper case
    QCOMPARE(w->txtTextSearch->text(), QString("CRUZ"));
    // Return in the search box runs the search, here by last name because no comma was typed.
    w->txtTextSearch_Return();
    QCOMPARE(*w->lastSearch(), (ProcCall{"Clinical_Area..sp_pulmoget_patientbylastname", {"I", "CRUZ"}}));
    QCOMPARE(w->mfgrdPatient->rowCountData(), 1);
    QVERIFY(w->cmdProcess->isEnabled());
    // A row under cash basis has its name cell in column 2 painted this light red.
    QCOMPARE(w->mfgrdPatient->cellBackColor(0, 2), qui::rgb(255, 192, 192)); // under cash basis
    QVERIFY(w->mfgrdPatient->isColumnHidden(4));
    QVERIFY(w->mfgrdPatient->isColumnHidden(5));

    w->cboSearchBy->setCurrentIndex(w->cboSearchBy->findText("Admission No."));
    w->txtTextSearch->setText("300001");
    w->Search();
    QCOMPARE(w->mfgrdPatient->rowCountData(), 1);
    // Column 2 holds the name as last name, a comma, then first and middle name.
    QCOMPARE(w->mfgrdPatient->text(0, 2), QString("SANTOS, MARIA CRUZ"));
    // An invalid colour means the cell was not painted: the first admission is not under cash
    // basis.
    QVERIFY(!w->mfgrdPatient->cellBackColor(0, 2).isValid());

    // Clearing the text lists all six admissions, the sixth included, because nothing has been
    // deleted yet.
    w->txtTextSearch->clear();
    w->Search();
    QCOMPARE(w->mfgrdPatient->rowCountData(), 6);
    QVERIFY(qui::MsgScript::shown().isEmpty());
}

void TstListPatient::searchWithoutRowsKeepsTheList()
{
    frmListPatient* w = openList();
    // Empty text lists every in-patient.
    w->Search(); // all admitted
    QCOMPARE(w->mfgrdPatient->rowCountData(), 6);
    w->txtTextSearch->setText("NOBODY");
    w->txtTextSearch_Return();
    // A search without rows shows this message and is checked as the only one shown.
    QCOMPARE(qui::MsgScript::texts(), QStringList{"No Existing Patient Found."});
    QCOMPARE(qui::MsgScript::shown().first().title, QString("Message"));
    // After a search without rows the search box is emptied while the grid keeps the rows of the
    // earlier search.
    QCOMPARE(w->txtTextSearch->text(), QString());
    QCOMPARE(w->mfgrdPatient->rowCountData(), 6);
    // Enter paints the current cell light violet, also after a search without rows
    QCOMPARE(w->mfgrdPatient->cellBackColor(w->mfgrdPatient->currentRow(), w->mfgrdPatient->currentColumn()),
             qui::rgb(255, 192, 255));
}

void TstListPatient::process_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<bool>("allowCash");
    QTest::addColumn<QString>("message"); // "" : the request window opens
    QTest::addColumn<bool>("trailWritten");

    // trailWritten tells whether Process writes its "Click Process; " trail entry: refusals for
    // cash basis and for clearance write none, a closed account and a vanished admission still do.
    QTest::newRow("normal") << "300001" << false << "" << true;
    QTest::newRow("bill closed") << "300002" << false << frmListPatient::closedAccountText() << true;
    QTest::newRow("closed before cash basis") << "300005" << false << frmListPatient::closedAccountText() << true;
    QTest::newRow("cash basis") << "300003" << false << frmListPatient::cashBasisText() << false;
    QTest::newRow("cash basis may be charged") << "300003" << true << "" << true;
    QTest::newRow("cleared for discharge") << "300004" << false << frmListPatient::clearedText() << false;
    // The sixth admission is deleted after the list was read, so Process finds it no more.
    QTest::newRow("admission does not open") << "300006" << false << "No Existing Patient Found." << true;
}

void TstListPatient::process()
{
    QFETCH(QString, admission);
    QFETCH(bool, allowCash);
    QFETCH(QString, message);
    QFETCH(bool, trailWritten);
    // Set before the list opens, so every check Process runs reads the permission for this row.
    gblnAllowChargeCashBasis = allowCash;

    frmListPatient* w = openList();
    w->Search();
    // The search above lists all six, so every admission in the data can be selected.
    QVERIFY(selectAdmission(w, admission));
    if (admission == "300006") // gone since the list was read
        db().exec("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = '300006'");
    w->cboPatientType->setEnabled(true); // as the request window's unload may leave the list
    w->cmdAddCashPatient->show();
    // Messages from opening and searching are dropped so only what Process shows is compared.
    qui::MsgScript::reset();
    w->cmdProcess_Click();

    const bool opened = message.isEmpty();
    // The request window is handed something exactly when no message is expected.
    QCOMPARE(m_requests.size(), opened ? 1 : 0);
    QCOMPARE(qui::MsgScript::texts(), opened ? QStringList{} : QStringList{message});
    if (!opened) {
        QCOMPARE(qui::MsgScript::shown().first().title, QString("Message"));
        // Only the cleared-for-discharge refusal carries the exclamation icon; the other refusals
        // show no icon.
        QCOMPARE(qui::msgIcon(qui::MsgScript::shown().first().buttons),
                 message == frmListPatient::clearedText() ? int(qui::vbExclamation) : 0);
    }
    // Loading the list always writes its open entry first; Process appends its own only when
    // trailWritten says so.
    QCOMPARE(trail(db()), QString("Open List of Patient Form; ") + (trailWritten ? "Click Process; " : ""));

    // the hand-over: the admission, not on cash basis, an in-patient, no nurse's request
    if (opened) {
        const openers::Request& request = m_requests.first();
        // The admission number handed on is the one selected, which selectAdmission matched as
        // text in column 1.
        QCOMPARE(request.PatIdNum, admission);
        QVERIFY(!request.CashBasis);
        QCOMPARE(request.PatientType, QString("I"));
        QVERIFY(!request.NurseCommnunication);
        // The request window is opened modally, so the list is what the user returns to.
        QVERIFY(request.Modal);
        // back from the request window, the list is fixed to in-patients again without the walk-in button
        QVERIFY(!w->cboPatientType->isEnabled());
        QVERIFY(w->cmdAddCashPatient->isHidden());
    }
    // Whether Process refuses or hands over, the list stays loaded.
    QVERIFY(qui::isLoaded<frmListPatient>()); // the list stays
}

void TstListPatient::processBeforeAnySearch()
{
    frmListPatient* w = openList();
    // activated on the grid runs the same path as Process; only the empty placeholder row exists
    // because no search was made.
    emit w->mfgrdPatient->activated(0); // double click on the one empty row
    // The placeholder row holds no admission, so Process reports no patient found.
    QCOMPARE(qui::MsgScript::texts(), QStringList{"No Existing Patient Found."});
    // Process writes its trail entry before it finds that the row holds no admission.
    QCOMPARE(trail(db()), QString("Open List of Patient Form; Click Process; "));
}

void TstListPatient::clearanceByTheEarliestNotice_data()
{
    QTest::addColumn<QVariant>("clear"); // invalid: no notice
    QTest::addColumn<bool>("cleared");
    QTest::newRow("no notice") << QVariant() << false;
    // A null string clearance: a notice exists but was never cleared.
    QTest::newRow("notice not cleared") << QVariant(QMetaType(QMetaType::QString)) << false;
    // A clearance of blanks only counts as not cleared.
    QTest::newRow("blank clearance") << QVariant("  ") << false;
    QTest::newRow("cleared") << QVariant("2026-03-05 10:00:00") << true;
}

void TstListPatient::clearanceByTheEarliestNotice()
{
    QFETCH(QVariant, clear);
    QFETCH(bool, cleared);
    // Only a valid value adds a notice; the invalid case leaves the third admission with none.
    if (clear.isValid())
        notice(db(), "300003", clear);
    frmListPatient* w = openList();
    // The number is passed with blanks around it, so IsClearedForDischarge must trim it before the
    // look-up to find the notice.
    QCOMPARE(w->IsClearedForDischarge(" 300003 "), cleared);
}

void TstListPatient::openAndCloseTexts()
{
    frmListPatient* w = openList();
    // The guard becomes null when the window is deleted, which tells that Close unloaded it.
    QPointer<frmListPatient> guard(w);
    w->cmdClose_Click();
    // Close deletes the window later; delivering the deferred deletes makes the deletion happen
    // before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard); // unloaded
    QCOMPARE(trail(db()), QString("Open List of Patient Form; Click Close; Exit List of Patient Form; "));
    // the next use loads a fresh list
    frmListPatient* again = qui::instance<frmListPatient>();
    // With no kind preset the kind box starts with nothing selected.
    QCOMPARE(again->cboPatientType->currentIndex(), -1);
    QCOMPARE(again->cboSearchBy->currentText(), QString("Last Name"));
    // The trail is kept in the same database, so the new open entry follows the exit entry of the
    // closed window.
    QVERIFY(trail(db()).endsWith("Exit List of Patient Form; Open List of Patient Form; "));
}

void TstListPatient::walkInSide()
{
    walkIn(db(), "W1001", "SMITH", "ANA", "2026-03-05 09:00:00");
    walkIn(db(), "W1002", "SMITH", "BEA", "2026-03-05 09:30:00");
    // The walk-in form is shown modally and this empty script returns at once, so the form closes
    // without saving.
    qui::ModalScript::on("frmAddWalkIn", [](QWidget*) {});
    frmListPatient* w = openList("Walk-In");
    // The cash receipt number and price set on the list are passed on to the walk-in form when it
    // is opened, as the next checks show.
    w->CashOrNum = "OR-123";
    w->CashPrice = qdb::Money::fromPesos(150);
    w->Search();
    // Walk-In with empty text lists all walk-ins with "W" as the only argument.
    QCOMPARE(*w->lastSearch(), (ProcCall{"Clinical_Area..sp_PulmoGet_Patient", {"W"}}));
    // Column 0 holds the walk-in number, and the first walk-in is listed first.
    QCOMPARE(w->mfgrdPatient->text(0, 0), QString("W1001"));

    w->cmdAddCashPatient_Click();
    QCOMPARE(qui::instance<frmAddWalkIn>()->PatOrNum, QString("OR-123"));
    QCOMPARE(qui::instance<frmAddWalkIn>()->PatAmount, qdb::Money::fromPesos(150));
    qui::MsgScript::reset();
    // No nurse communication rows exist, so the cash link list reports no data instead of opening.
    w->cmdCashLink_Click();
    QCOMPARE(qui::MsgScript::texts(), QStringList{"No data found."});

    // a walk-in gone since the list was read
    db().exec("DELETE FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W1001'");
    qui::MsgScript::reset();
    // Row 0, the walk-in just deleted, is still current, so Process reports it missing after
    // writing its trail entry.
    w->cmdProcess_Click();
    QCOMPARE(qui::MsgScript::texts(), QStringList{"No Existing Patient Found."});
    // The walk-in form writes its own open and exit entries, between the list's open entry and
    // Process's.
    QCOMPARE(trail(db()), QString("Open List of Patient Form; Open Walk-In Patient Form; Exit Walk-In Patient Form; "
                                  "Click Process; "));

    // a walk-in found: handed on to the out-patient request window on cash basis
    w->mfgrdPatient->setCurrentRowIndex(1);
    qui::MsgScript::reset();
    openers::clear(); // no out-patient request window in the program: the list says so and stays
    w->cmdProcess_Click();
    // With no frmOutRequest handler the list reports that the window is not available, writes
    // Process's trail entry and stays loaded.
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Out-Patient Request Entry is not available yet."});
    QCOMPARE(
        trail(db()),
        QString(
            "Open List of Patient Form; Open Walk-In Patient Form; Exit Walk-In Patient Form; Click Process; Click Process; "));
    QVERIFY(qui::isLoaded<frmListPatient>());

    // the request window refuses what it is handed (it shows nothing): the list stays open
    openers::add<openers::OutRequest>("frmOutRequest", [this](openers::OutRequest& h) { m_outRequests << h; });
    qui::MsgScript::reset();
    // This handler leaves Shown false, which the list takes as the request window not showing, so
    // the list stays.
    w->cmdProcess_Click();
    QCOMPARE(m_outRequests.size(), 1);
    QVERIFY(qui::isLoaded<frmListPatient>());
    QCOMPARE(
        trail(db()),
        QString("Open List of Patient Form; Open Walk-In Patient Form; Exit Walk-In Patient Form; Click Process; Click Process; "
                "Click Process; "));

    // the request window shows: the list ends with it
    m_outRequests.clear();
    // Setting Shown tells the list that the request window showed; the list then unloads itself.
    openers::add<openers::OutRequest>("frmOutRequest", [this](openers::OutRequest& h) {
        h.Shown = true;
        m_outRequests << h;
    });
    qui::MsgScript::reset();
    w->cmdProcess_Click();
    QVERIFY(qui::MsgScript::texts().isEmpty());
    QCOMPARE(m_outRequests.size(), 1);
    // IdNumber is column 0 of the second row, trimmed.
    QCOMPARE(m_outRequests.first().IdNumber, w->mfgrdPatient->text(1, 0).trimmed());
    // A walk-in is always handed on under cash basis.
    QVERIFY(m_outRequests.first().CashBasis);
    QVERIFY(!m_outRequests.first().NurseCommnunication);
    // When the request window shows, the list's exit entry is written before this Process's own
    // entry.
    QCOMPARE(
        trail(db()),
        QString("Open List of Patient Form; Open Walk-In Patient Form; Exit Walk-In Patient Form; Click Process; Click Process; "
                "Click Process; Exit List of Patient Form; Click Process; "));
}

void TstListPatient::cashInPatientList()
{
    frmListPatient* list = openList();
    list->CashOrNum = "OR-9";
    // 8050 centavos is 80.50 pesos; the request must get that amount unchanged.
    list->CashPrice = qdb::Money::fromCentavos(8050);
    // The cash in-patient list opens modeless, not modal.
    list->cmdInPatientCash_Click();
    QVERIFY(qui::ModalScript::shownModeless().contains("frmListCashInPatient"));
    frmListCashInPatient* cash = qui::instance<frmListCashInPatient>();
    QCOMPARE(cash->mfgrdPatient->rowCountData(), 2); // CRUZ, TORRES: the accounts under cash basis
    // Column 1 holds the admission number; the third admission is the first row.
    QCOMPARE(cash->mfgrdPatient->text(0, 1), QString("300003"));
    // Choose starts disabled; the test calls its slot directly, which hands on the current row.
    QVERIFY(!cash->cmdChoose->isEnabled());
    // The receipt number is copied from the list onto the cash window when it opens.
    QCOMPARE(cash->PatOrNum, QString("OR-9"));
    cash->cmdChoose_Click();
    QCOMPARE(m_requests.size(), 1);
    const openers::Request& request = m_requests.first();
    QCOMPARE(request.PatIdNum, QString("300003"));
    // Unlike Process, this path hands the admission on under cash basis, with the receipt number
    // and price of the list.
    QVERIFY(request.CashBasis);
    QCOMPARE(request.CashOrNum, QString("OR-9"));
    QCOMPARE(request.CashPrice, qdb::Money::fromCentavos(8050));
    QCOMPARE(request.PatientType, QString("I"));
    QVERIFY(!request.NurseCommnunication);

    // nobody under cash basis: the list says so
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With every cash-basis flag cleared no admission qualifies for the cash list.
    db().exec("UPDATE PATIENT_DATA..tbPatient2 SET AskCashbasis = 0");
    qui::MsgScript::reset();
    // Unloading first makes the next instance call load a new window, which runs the empty check
    // at load.
    qui::unload<frmListCashInPatient>();
    // closedAtLoad reports that the window closed itself while loading because it had no rows.
    QVERIFY(qui::instance<frmListCashInPatient>()->closedAtLoad());
    QCOMPARE(qui::MsgScript::texts(), QStringList{"No data to process."});
}

void TstListPatient::cashLinkList()
{
    // One nurse communication row marked as cash for the first admission, the only row the cash
    // link list can show.
    db().exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, RevenueID, ItemID, ItemName, "
              "Amount, RequestDate, IsCash) VALUES('N1', '300001', '100001', 'PA', 'ABG', 'ARTERIAL BLOOD GAS', 850, "
              "'2026-03-05 09:00:00', 'Y')");
    // The script runs while the cash link list is shown modally from cmdCashLink_Click below.
    qui::ModalScript::once<frmListCashComm>([](frmListCashComm* w) {
        QCOMPARE(w->grdPatient->rowCountData(), 1);
        QCOMPARE(w->grdPatient->columnCount(), 8);
        QCOMPARE(w->grdPatient->text(0, 2), QString("SANTOS, MARIA CRUZ"));
        // Choose hands the row to the cash patient window without closing the list; Cancel then
        // closes it.
        w->cmdChoose_Click();
        QVERIFY(w->isVisible()); // the list stays open
        w->cmdCancel_Click();
    });
    frmListPatient* list = openList();
    list->cmdCashLink_Click();
    QCOMPARE(m_cash.size(), 1);
    const openers::CashPatient& cash = m_cash.first();
    QCOMPARE(cash.PatientName, QString("SANTOS, MARIA CRUZ"));
    QCOMPARE(cash.ItemID, QString("ABG"));
    QCOMPARE(cash.Description, QString("ARTERIAL BLOOD GAS"));
    // The amount reaches the cash patient window as text.
    QCOMPARE(cash.Amount, QString("850"));
    QVERIFY(qui::MsgScript::texts().isEmpty());
}

// Process's refusals, in their order, over a row as the grid holds it: no window, no database.
void TstListPatient::processRules_data()
{
    using listpatient::Outcome;
    QTest::addColumn<QString>("admission"); // column 1
    QTest::addColumn<QString>("billed"); // column 3
    QTest::addColumn<QString>("status"); // column 5
    QTest::addColumn<bool>("allowCash");
    QTest::addColumn<bool>("firstRowHasAdmission");
    QTest::addColumn<bool>("cleared");
    // The enum is stored and compared as int.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("exclamation");
    QTest::addColumn<bool>("trail");

    const QString closed = listpatient::closedAccountText();
    const QString cash = listpatient::cashBasisText();
    const QString clear = listpatient::clearedText();
    // The admission number is given with blanks around it; the decision carries it trimmed.
    QTest::newRow("an open account goes to the request window")
        << " 300001 "
        << ""
        << "" << false << true << false << int(Outcome::ShowRequest) << "" << false << true;
    // Any billing text that is not blank closes the account; "x" in the last row counts as closed
    // too.
    QTest::newRow("billed date: closed") << "300002"
                                         << "03/05/2026"
                                         << "" << false << true << false << int(Outcome::ClosedAccount) << closed << false
                                         << true;
    QTest::newRow("blank billed date is open")
        << "300001"
        << "   "
        << "" << false << true << false << int(Outcome::ShowRequest) << "" << false << true;
    // Rules are applied in this order: closed account, then cash basis, then clearance; the first
    // that fits decides and later ones are not told.
    QTest::newRow("closed is told before cash basis")
        << "300005"
        << "03/05/2026"
        << "Not Okey" << false << true << false << int(Outcome::ClosedAccount) << closed << false << true;
    // Permission to charge cash basis does not lift the closed-account refusal.
    QTest::newRow("closed even when cash basis may be charged")
        << "300005"
        << "03/05/2026"
        << "Not Okey" << true << true << false << int(Outcome::ClosedAccount) << closed << false << true;
    // The cash-basis refusal writes no trail entry.
    QTest::newRow("cash basis: refused, no trail")
        << "300003"
        << ""
        << "Not Okey" << false << true << false << int(Outcome::CashBasis) << cash << false << false;
    QTest::newRow("cash basis with blanks around")
        << "300003"
        << ""
        << "  Not Okey " << false << true << false << int(Outcome::CashBasis) << cash << false << false;
    // With the permission on, a cash-basis row passes to the request window.
    QTest::newRow("cash basis may be charged")
        << "300003"
        << ""
        << "Not Okey" << true << true << false << int(Outcome::ShowRequest) << "" << false << true;
    // When the first grid row holds no admission the cash-basis test is skipped and the row
    // passes.
    QTest::newRow("no cash test when the first row has no admission")
        << "300003"
        << ""
        << "Not Okey" << false << false << false << int(Outcome::ShowRequest) << "" << false << true;
    // Only the status text marking cash basis refuses; any other status passes.
    QTest::newRow("another status is no cash basis")
        << "300003"
        << ""
        << "Okey" << false << true << false << int(Outcome::ShowRequest) << "" << false << true;
    // The clearance refusal is the only one with the exclamation icon, and it writes no trail.
    QTest::newRow("cleared: exclamation, no trail")
        << "300004"
        << ""
        << "" << false << true << true << int(Outcome::Cleared) << clear << true << false;
    QTest::newRow("cash basis is told before the clearance")
        << "300004"
        << ""
        << "Not Okey" << false << true << true << int(Outcome::CashBasis) << cash << false << false;
    QTest::newRow("closed is told before the clearance")
        << "300004"
        << "x"
        << "" << false << true << true << int(Outcome::ClosedAccount) << closed << false << true;
}

void TstListPatient::processRules()
{
    QFETCH(QString, admission);
    QFETCH(QString, billed);
    QFETCH(QString, status);
    QFETCH(bool, allowCash);
    QFETCH(bool, firstRowHasAdmission);
    QFETCH(bool, cleared);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFETCH(bool, exclamation);
    QFETCH(bool, trail);

    // The row holds hospital number, admission, billing date and status, taken from grid columns
    // 0, 1, 3 and 5.
    const listpatient::ListPatientRow row{"100001", admission, billed, status};
    // The second argument carries the cash permission and whether the grid's first row has an
    // admission.
    listpatient::Decision d = listpatient::decideProcess(row, {allowCash, firstRowHasAdmission});
    QCOMPARE(d.admissionNumber, admission.trimmed());
    // Only a row that passed every row rule goes on to the clearance rule, which needs the
    // database in the window but here gets the cleared flag directly.
    if (d.outcome == listpatient::Outcome::OpenAdmission) {
        QVERIFY(d.message.isEmpty());
        // decideClearance yields Cleared with its message, or ShowRequest, keeping the same
        // admission number.
        d = listpatient::decideClearance(d.admissionNumber, cleared);
        QCOMPARE(d.admissionNumber, admission.trimmed());
    }
    QCOMPARE(int(d.outcome), outcome);
    QCOMPARE(d.message, message);
    QCOMPARE(d.exclamation, exclamation);
    QCOMPARE(d.writesTrail, trail);
}

void TstListPatient::cashBasisMark_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("marked");
    QTest::newRow("Not Okey") << "Not Okey" << true;
    // The status is trimmed before it is compared, but the match is otherwise exact and
    // case-sensitive, as the last two rows show.
    QTest::newRow("blanks around") << " Not Okey  " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("Okey") << "Okey" << false;
    QTest::newRow("other case") << "NOT OKEY" << false;
    QTest::newRow("longer text") << "Not Okey yet" << false;
}

void TstListPatient::cashBasisMark()
{
    QFETCH(QString, status);
    QFETCH(bool, marked);
    // Only the fourth field, the status, is read.
    QCOMPARE(listpatient::isCashBasis({"", "", "", status}), marked);
}

// Each list, shown as its opener shows it, has the focus in its named control, so typing needs no click.
void TstListPatient::focusInTheNamedControlWhenShown_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("in-patient list, modal") << "frmListPatient"
                                            << "txtTextSearch";
    QTest::newRow("cash in-patient list, modeless") << "frmListCashInPatient"
                                                    << "mfgrdPatient";
    QTest::newRow("cash link list, modal") << "frmListCashComm"
                                           << "txtTextSearch";
}

void TstListPatient::focusInTheNamedControlWhenShown()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    // Stays "(none)" if look never runs or nothing has focus.
    QString focused = "(none)";
    QString typed;
    auto look = [&](QWidget* w) {
        // QTRY_VERIFY waits, because a shown window becomes active asynchronously.
        QTRY_VERIFY(w->isActiveWindow());
        QWidget* f = QApplication::focusWidget();
        focused = f ? f->objectName() : QString("(none)");
        // Only a focused line edit is typed into; a focused grid is checked by name alone.
        if (auto* box = qobject_cast<QLineEdit*>(f)) {
            QTest::keyClicks(f, "cruz");
            typed = box->text();
        }
    };
    if (window == "frmListPatient") {
        // As the main window opens it: kind fixed and locked, then shown modally.
        frmListPatient* w = openList();
        // The script runs while the modal window is shown, so look sees it active and typing goes
        // into it.
        qui::ModalScript::once<frmListPatient>([&](frmListPatient* p) { look(p); });
        qui::showModal(w);
        // Typing into the focused box is upper-cased, which shows the focus was in the search box.
        QCOMPARE(typed, QString("CRUZ")); // typing reached the search box, upper-cased
    } else if (window == "frmListCashInPatient") {
        frmListCashInPatient* w = qui::instance<frmListCashInPatient>();
        // A modeless window returns from showing at once, so look runs right after it.
        qui::showModeless(w);
        look(w);
    } else {
        qui::ModalScript::once<frmListCashComm>([&](frmListCashComm* p) { look(p); });
        qui::showModal(qui::instance<frmListCashComm>());
        QCOMPARE(typed, QString("CRUZ"));
    }
    QCOMPARE(focused, control);
}

void TstListPatient::screenshot()
{
    // Pictures are saved only when this environment variable names a folder.
    const QString dir = qEnvironmentVariable("QUELLORA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("set QUELLORA_SCREENSHOTS to a folder to save pictures of the windows");
    frmListPatient* w = openList();
    w->Search();
    QVERIFY(w->grab().save(dir + "/frmListPatient.png"));
    // Opens the cash in-patient list, so its instance below is the loaded window.
    w->cmdInPatientCash_Click();
    QVERIFY(qui::instance<frmListCashInPatient>()->grab().save(dir + "/frmListCashInPatient.png"));
    frmListCashComm* comm = qui::instance<frmListCashComm>();
    // The grid is formatted and searched by hand because this window is not shown through its
    // opener.
    comm->FormatGrid();
    comm->cmdSearch_Click();
    QVERIFY(comm->grab().save(dir + "/frmListCashComm.png"));
}

QTEST_MAIN(TstListPatient)
#include "tst_listpatient.moc"
