// The two ledger windows: the in-patient and out-patient ledgers of frmPatientLedger (parameters,
// captions, the picker's choice and its cancellation), and frmLedger's named report fields over the
// ledger rows spPulmo_Ledger prepares per user and patient.
#include "billing/frmLedger.h"
#include "billing/frmPatientLedger.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "patients/Openers.h"
#include "patients/frmDisplayOutPatient.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;

// Tests the two ledger windows against one TestDb prepared once in initTestCase. frmPatientLedger
// prints the in-patient ledger straight from an admission number and the out-patient ledger
// through the frmDisplayOutPatient picker. enter() types in its entry box, presses Return and
// captures what the report viewer shows through a one-shot modal handler. frmLedger is driven by
// key presses and its View button, and its report fields are also checked through the static
// reportValues. init clears the scripts before each test, cleanup closes the windows after it, and
// cleanupTestCase releases globals, openers, app path and database.
class TstLedgers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void inPatientLedgerPrintsWithItsFourParameters();
    void refusedAdmissionPrintsNothing();
    void outPatientPickPrintsAndEmptiesTheBoxes();
    void cancelledOrFruitlessPickPrintsNothing_data();
    void cancelledOrFruitlessPickPrintsNothing();
    void reportValuesOfAFoundPatient_data();
    void reportValuesOfAFoundPatient();
    void viewShowsTheUsersLedgerRows();
    void refusedSearchDisablesViewForInPatientsOnly();

private:
    // What enter() captured from the report viewer; every field stays empty when no viewer opened.
    struct Shown {
        QString caption;
        QVariantList params;
        QString text;
        QString boxAtShow;
    };
    // Enter in the ledger's entry box with `type` chosen; the viewer's caption and parameters.
    Shown enter(frmPatientLedger* w, int type, const QString& text)
    {
        Shown s;
        // Queued before Return so it is waiting when the viewer opens modally; boxAtShow records
        // the entry box at that moment, showing whether the window emptied it before printing.
        qui::ModalScript::once<frmReportViewer>([&](frmReportViewer* v) {
            s.caption = v->windowTitle();
            for (int i = 0; i < v->report()->parameterCount(); ++i)
                s.params << v->report()->parameterValue(i);
            s.text = v->report()->toText();
            s.boxAtShow = w->txtRequestEntry->text();
        });
        // Index 0 is the in-patient type, as the first test's currentText check shows; index 1 is
        // used for out-patients.
        w->cboPatientType->setCurrentIndex(type);
        w->txtRequestEntry->setText(text);
        QTest::keyClick(w->txtRequestEntry, Qt::Key_Return);
        return s;
    }
    frmPatientLedger* ledger()
    {
        frmPatientLedger* w = qui::instance<frmPatientLedger>();
        w->show();
        return w;
    }

    // Held in a unique_ptr so cleanupTestCase can release the database explicitly.
    std::unique_ptr<TestDb> m_t;
    QTemporaryDir m_program;
    QString m_admission, m_registration, m_regHosp;
};

void TstLedgers::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    // QUELLORA_SOURCE_DIR must name a source tree with a Reports folder; a failed copy fails
    // initTestCase, and Qt Test then runs none of the tests.
    const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
    QDir().mkpath(m_program.filePath("Reports"));
    for (const char* f : {"soa_departmental.rpt", "QELLedger.rpt"})
        QVERIFY(QFile::copy(source + "/Reports/" + f, m_program.filePath(QString("Reports/") + f)));
    // The app path is the temporary directory holding the copied Reports folder.
    modMain::SetAppPath(m_program.path());
    gobjPatientSearch.reset(new clsPatientSearch);
    gobjDeptSearch.reset(new clsLumiket);
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    // The login is verified, so a failed login stops the whole test case.
    QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
    gstrEmployeeCode = "1002";
    // The trailing blank is not passed on: the in-patient test expects "PA" as the third report
    // parameter.
    gstrRevenueID = "PA ";
    gstrCompany = "ST. LUKE'S GENERAL HOSPITAL";
    // The address, apostrophe included, is expected verbatim as the second report parameter.
    gstrAddress = "12 O'Brien Street";
    patients::registerOpeners();
    auto& db = m_t->db();
    // One patient HL1 with an admission 990011 and an out-patient registration LQ77B under the
    // same account C0001.
    db.exec(
        "INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, HouseStreet, Barangay, "
        "Town, Province) VALUES ('HL1', 'LEDGERTON', 'ANA', 'CRUZ', 'F', '1980-01-02', '1 MAIN ST', 'POBLACION', 'RIVERSIDE', "
        "'RIVER PROVINCE')");
    db.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, RoomID, AccountNum, AccountNum1) VALUES "
            "('990011', 'HL1', '2026-03-01 09:30:00', '2N-201', 'C0001', 'C0001')");
    db.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum) VALUES ('990011')");
    db.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, AccountNum, Wexmora, OPDStatus) VALUES "
            "('LQ77B', 'HL1', '2026-03-05 14:05:00', 'C0001', 0, 'A')");
    // Two in-patient lines of different departments (PA 1,500, LB 400) and one out-patient PA line
    // of 725.50; the ledgers are expected to show only the PA lines.
    db.exec("INSERT INTO BILLING..tbBillTransaction(PatientType, IdNum, HospNum, TransDate, RefNum, ItemID, Amount, RevenueID, "
            "Quantity) VALUES ('I', '990011', 'HL1', '2026-03-02 08:00:00', 'C77PA', 'ZZ1', 1500, 'PA', 1), "
            "('I', '990011', 'HL1', '2026-03-02 09:00:00', 'C78PA', 'LB9', 400, 'LB', 1), "
            "('O', 'LQ77B', 'HL1', '2026-03-05 15:00:00', 'C79R', 'ZZ2', 725.5, 'PA', 1)");
    m_admission = "990011";
    m_registration = "LQ77B";
    m_regHosp = "HL1";
}

void TstLedgers::cleanupTestCase()
{
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
    modMain::SetAppPath(QString());
    m_t.reset();
}

void TstLedgers::init()
{
    qui::MsgScript::reset();
    qui::ModalScript::reset();
}

void TstLedgers::cleanup() { qui::resetWindows(); }

void TstLedgers::inPatientLedgerPrintsWithItsFourParameters()
{
    frmPatientLedger* w = ledger();
    QCOMPARE(w->cboPatientType->currentText(), QString("Inpatient"));
    QVERIFY(w->txtRequestEntry->isEnabled());
    QVERIFY(!w->txtRequestEntry->hasFocus()); // the load does not move the focus
    // The leading blank is trimmed: the parameters hold the admission number unchanged.
    const Shown s = enter(w, 0, " " + m_admission);
    QVERIFY2(s.caption == "In Patient Ledger", qPrintable(qui::MsgScript::texts().join(" | ")));
    QCOMPARE(s.boxAtShow, QString()); // emptied before the viewer opened
    // The admission number is both the first and the fourth parameter, around the address and the
    // trimmed department code.
    QCOMPARE(s.params, (QVariantList{m_admission, gstrAddress, "PA", m_admission}));
    QVERIFY2(s.text.contains("1,500.00") && !s.text.contains("400.00"), qPrintable(s.text)); // the department's lines
    QVERIFY(s.text.contains("LEDGERTON"));
    // Dates as the program shows them: "MM/dd/yyyy", not the stored moment.
    QVERIFY2(s.text.contains("Admitted: 03/01/2026") && !s.text.contains("2026-03-01"), qPrintable(s.text));
}

void TstLedgers::refusedAdmissionPrintsNothing()
{
    frmPatientLedger* w = ledger();
    // An admission number with no patient opens no viewer and leaves the typed text in the box.
    enter(w, 0, "NOSUCH");
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmReportViewer"));
    QCOMPARE(w->txtRequestEntry->text(), QString("NOSUCH"));
}

void TstLedgers::outPatientPickPrintsAndEmptiesTheBoxes()
{
    frmPatientLedger* w = ledger();
    QString searchText;
    QString hospitalLabel;
    // The picker opens with the entry's text already in its search box; Return there takes the
    // found registration.
    qui::ModalScript::once<frmDisplayOutPatient>([&](frmDisplayOutPatient* p) {
        searchText = p->txtSearchStr->text();
        QTest::keyClick(p->txtSearchStr, Qt::Key_Return);
        hospitalLabel = w->lblRequestEntry[0]->text();
    });
    const Shown s = enter(w, 1, "LEDGERTON");
    QCOMPARE(searchText, QString("LEDGERTON"));
    QVERIFY2(s.caption == "Out Patient Ledger", qPrintable(qui::MsgScript::texts().join(" | ")));
    // The printed ledger is of LQ77B, the registration matching LEDGERTON, with its 725.50 line.
    QCOMPARE(s.params.value(0).toString(), m_registration);
    QCOMPARE(s.boxAtShow, m_registration); // the picker's choice stood in the box while printing
    QVERIFY2(s.text.contains("725.50"), qPrintable(s.text));
    QVERIFY2(s.text.contains("Admitted: 03/05/2026") && !s.text.contains("2026-03-05"), qPrintable(s.text));
    // After printing the entry box and labels 0, 2 and 3 are cleared, while AccountNum keeps the
    // picked patient's account.
    QCOMPARE(w->txtRequestEntry->text(), QString());
    for (int i : {0, 2, 3})
        QCOMPARE(w->lblRequestEntry[i]->text(), QString());
    QCOMPARE(w->AccountNum, QString("C0001"));
}

void TstLedgers::cancelledOrFruitlessPickPrintsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("picker cancelled") << "LEDGERTON" << true;
    QTest::newRow("nobody found") << "NOBODYHERE" << false;
}

void TstLedgers::cancelledOrFruitlessPickPrintsNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    frmPatientLedger* w = ledger();
    // Both rows click the picker's search button instead of pressing Return: LEDGERTON opens the
    // picker but no viewer follows; NOBODYHERE finds no one, so the picker never opens and the
    // only message is "OPD Patient Not Found!".
    qui::ModalScript::once<frmDisplayOutPatient>(
        [](frmDisplayOutPatient* p) { QTest::mouseClick(p->cmdSearch, Qt::LeftButton); });
    enter(w, 1, text);
    QVERIFY(!qui::ModalScript::shownClasses().contains("frmReportViewer"));
    QCOMPARE(qui::ModalScript::shownClasses().contains("frmDisplayOutPatient"), found);
    QCOMPARE(qui::MsgScript::texts(), found ? QStringList{} : QStringList{"OPD Patient Not Found!"});
    // When no picker opened the handler is still queued, so it is dropped here.
    qui::ModalScript::reset();
}

void TstLedgers::reportValuesOfAFoundPatient_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<QString>("room");
    // ROOM takes the given room for an in-patient and "OP" for an out-patient.
    QTest::newRow("in-patient") << true << "2N-201";
    QTest::newRow("out-patient") << false << "OP";
}

void TstLedgers::reportValuesOfAFoundPatient()
{
    QFETCH(bool, inPatient);
    QFETCH(QString, room);
    // Empty MiddleName and Barangay show that the separators stay: "DELA CRUZ, JUAN " and "1 MAIN
    // ST, ".
    DeptPatientRecord p;
    p.LastName = "DELA CRUZ";
    p.FirstName = "JUAN";
    p.MiddleName = "";
    p.HouseStreet = "1 MAIN ST";
    p.Barangay = "";
    p.Town = "RIVERSIDE";
    p.Province = "RIVER PROVINCE";
    p.IdNumber = "990011";
    p.HospitalNumber = "HL1";
    p.AdmDate = "03/01/2026";
    p.AdmTime = "09:30AM";
    const QMap<QString, QString> v = frmLedger::reportValues(p, "2N-201", inPatient);
    // Twelve named fields in all; DISCHARGED is among them and empty here.
    QCOMPARE(v.size(), 12);
    QCOMPARE(v.value("PATIENT"), QString("DELA CRUZ, JUAN "));
    QCOMPARE(v.value("ADDRESS1"), QString("1 MAIN ST, "));
    QCOMPARE(v.value("ADDRESS2"), QString("RIVERSIDE, RIVER PROVINCE"));
    QCOMPARE(v.value("ROOM"), room);
    QCOMPARE(v.value("ADMITTEDTIME"), QString("09:30AM"));
    QCOMPARE(v.value("DISCHARGED"), QString());
}

void TstLedgers::viewShowsTheUsersLedgerRows()
{
    auto& db = m_t->db();
    // Another user's rows of the same patient stay apart.
    db.call("Clinical_Area..spPulmo_Ledger", {"I", m_admission, "LB", "1003"});
    frmLedger* w = qui::fresh<frmLedger>();
    w->show();
    // Index 0 of cmbPatientCode is used for an in-patient admission number.
    w->cmbPatientCode->setCurrentIndex(0);
    w->txtIDNum->setText(m_admission);
    QTest::keyClick(w->txtIDNum, Qt::Key_Return);
    QCOMPARE(w->txtHospNum->text(), QString("HL1"));
    QCOMPARE(w->txtLastName->text(), QString("LEDGERTON"));
    QVERIFY(w->cmdView->isEnabled());
    QCOMPARE(w->fieldValue("Patient").toString(), QString("LEDGERTON, ANA CRUZ")); // matched in any case
    // A known field with no value gives an empty string, an unknown name a null QVariant.
    QCOMPARE(w->fieldValue("tin"), QVariant(QString("")));
    QVERIFY(w->fieldValue("SOMETHINGELSE").isNull());

    // View prepares the rows of the current user 1002, one for the admission, while user 1003's
    // single row is left as it was.
    QTest::mouseClick(w->cmdView, Qt::LeftButton);
    QCOMPARE(
        db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoLedger WHERE UserID = '1002' AND IdNum = ?", {m_admission}).toInt(),
        1);
    QCOMPARE(db.scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoLedger WHERE UserID = '1003'").toInt(), 1);
    frmViewReport* viewer = nullptr;
    // The viewer is not opened through a modal handler, so it is found among the visible top-level
    // windows.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmViewReport*>(top); v && v->isVisible())
            viewer = v;
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QString("PATIENT'S LEDGER"));
    QVERIFY(!gobjReport.get()); // handed over to the viewer
    const QString text = viewer->CRViewer1->reportSource()->toText();
    // Only the PA line of 1,500 appears; the LB 400 line belongs to user 1003's rows.
    QVERIFY2(text.contains("1,500.00") && !text.contains("400.00"), qPrintable(text));
    QVERIFY(text.contains("Room: 2N-201"));
    QVERIFY2(text.contains("Admitted: 03/01/2026 09:30AM") && !text.contains("2026-03-01"), qPrintable(text));
    // The ledger window is hidden once the viewer opens.
    QVERIFY(!w->isVisible());
    viewer->close();
}

void TstLedgers::refusedSearchDisablesViewForInPatientsOnly()
{
    frmLedger* w = qui::fresh<frmLedger>();
    w->show();
    // With index 1 an unknown number leaves View enabled; with index 0 the failed search disables
    // it.
    w->cmbPatientCode->setCurrentIndex(1);
    w->txtIDNum->setText("zz-nobody");
    QCOMPARE(w->txtIDNum->text(), QString("zz-nobody")); // set, not typed
    QTest::keyClick(w->txtIDNum, Qt::Key_Return);
    QVERIFY(w->cmdView->isEnabled());
    w->cmbPatientCode->setCurrentIndex(0);
    w->txtIDNum->clear();
    QTest::keyClicks(w->txtIDNum, "zz9");
    // Typed keys are upper-cased by the box, while the text set with setText kept its lower case.
    QCOMPARE(w->txtIDNum->text(), QString("ZZ9"));
    QTest::keyClick(w->txtIDNum, Qt::Key_Return);
    QVERIFY(!w->cmdView->isEnabled());
    qui::ModalScript::reset();
}

QTEST_MAIN(TstLedgers)
#include "tst_ledgers.moc"
