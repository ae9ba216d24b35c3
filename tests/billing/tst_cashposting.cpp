// The cash request posting: the posting rules (OR number or a new charge slip reference, zero
// amounts, doctor's fees), one transaction for the whole posting, a line posted twice; and the cash
// patient listing that fills the posting window (surname, opening state, Display, Add Walk-In).
#include "billing/CashPatientRules.h"
#include "billing/CashPosting.h"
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

class TstCashPosting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup() { qui::resetWindows(); }

    void refusals_data();
    void refusals();
    void orNumberPostsEachDepartmentLineUnderIt();
    void otherKeyDrawsOneReferenceAndChargesTheDoctor();
    void failureAtTheThirdLineLeavesNothing();
    void orLinePostedTwiceIsRefused();
    void eightProcessesPostDistinctNumbers();
    void surnameOfTheCashLinkName_data();
    void surnameOfTheCashLinkName();
    void listingOpensOnWalkInsAndDisplaysTheChosenOne();
    void displayWithoutARowSaysSo();
    void addWalkInSearchesAgain();
    void registeredWalkInReachesThePostingWindow();
    void zeroAmountIsRefusedAtItsQuantity();

private:
    qdb::Database& db() { return m_t->db(); }
    int counter(const char* sql) { return db().scalar(sql).toInt(); }
    int slipCounter() { return counter("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip"); }
    int requestCounter() { return counter("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum"); }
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
    QString trail()
    {
        return db()
            .scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence})
            .toString();
    }

    std::unique_ptr<TestDb> m_t;
    QString m_walkIn, m_exam1, m_exam2;
};

void TstCashPosting::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
    gobjDeptSearch.reset(new clsLumiket);
    gstrEmployeeCode = "1002";
    gstrRevenueID = "PA";
    patients::registerOpeners();
    requests::registerOpeners();
    billing::registerOpeners();
    m_walkIn = db().scalar("SELECT HospNum FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR500101'").toString();
    const qdb::RecordSet exams =
        db().query("SELECT ItemID FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR500101' ORDER BY LineID");
    QCOMPARE(exams.rowCount(), 2);
    m_exam1 = exams.text(0, 0);
    m_exam2 = exams.text(1, 0);
}

void TstCashPosting::cleanupTestCase()
{
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
    m_t.reset();
}

void TstCashPosting::init()
{
    qui::MsgScript::reset();
    qui::ModalScript::reset();
    glngLogSequence = ActivityTrail::OpenSession(db(), QVariant(), gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
}

void TstCashPosting::refusals_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("rows"); // "department|code|exam|quantity|amount"
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::newRow("no row") << "OR1" << QStringList{} << int(cashposting::Check::NoEntries)
                            << "There are no entries to be saved.";
    QTest::newRow("rows without exam") << "OR1" << QStringList{"PA|X1||1|5.00", "PA|||1|"} << int(cashposting::Check::NoEntries)
                                       << "There are no entries to be saved.";
    QTest::newRow("OR number accepts 0.00") << "OR1" << QStringList{"PA|X1|ABG|1|0.00"} << int(cashposting::Check::Post) << "";
    QTest::newRow("other key refuses 0.00") << "PA3006" << QStringList{"PA||NOTE|1|0", "PA|X1| ABG |1|0.00"}
                                            << int(cashposting::Check::ZeroAmount)
                                            << "Please indicate the quantity for the exam 'ABG'.";
    QTest::newRow("lower-case or is no OR number") << "or55" << QStringList{"PA|X1|ABG|1|"} << int(cashposting::Check::ZeroAmount)
                                                   << "Please indicate the quantity for the exam 'ABG'.";
    QTest::newRow("other key with amounts") << "PA3006" << QStringList{"PA|X1|ABG|1|150.00"} << int(cashposting::Check::Post)
                                            << "";
}

void TstCashPosting::refusals()
{
    QFETCH(QString, key);
    QFETCH(QStringList, rows);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QList<Line> lines;
    for (const QString& r : rows) {
        const QStringList f = r.split('|');
        lines.append({f[0], f[1], f[2], f[3], f[4]});
    }
    const cashposting::Check c = cashposting::validate(header(key), lines);
    QCOMPARE(int(c.outcome), outcome);
    QCOMPARE(c.message, message);
    if (outcome == cashposting::Check::ZeroAmount)
        QCOMPARE(c.title, QString("Outpatient Charges"));
}

void TstCashPosting::orNumberPostsEachDepartmentLineUnderIt()
{
    // The Cash Link lists the paid assessment under its OR number until its lines are posted.
    const auto linked = [this] {
        QStringList keys;
        const qdb::RecordSet rs = db().call("CLINICAL_AREA..spPulmo_CashLink");
        for (int r = 0; r < rs.rowCount(); ++r)
            keys << rs.text(r, 0);
        return keys;
    };
    QVERIFY(linked().contains("OR500101"));
    const int slips = slipCounter(), requests = requestCounter();
    const QList<Line> lines{
        {"PA", m_exam1, "EXAM 1", "1", "0.00"}, {"MD", "DR1", "READER", "1", "300.00"}, {"PA", m_exam2, "EXAM 2", "2", "10.00"}};
    const cashposting::Result r = cashposting::post(db(), header("OR500101"), lines);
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
    QCOMPARE(
        counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster m JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = m.ItemID "
                "WHERE m.RefNum = 'OR500101' AND m.Formtype = coalesce(e.Formtype, '')"),
        2);
}

void TstCashPosting::otherKeyDrawsOneReferenceAndChargesTheDoctor()
{
    const int slips = slipCounter(), requests = requestCounter();
    const QList<Line> lines{{"PA", m_exam1, "EXAM 1", "1", "150.00"},
                            {"MD", "DR1", "READER", "1", "300.00"},
                            {"PA", m_exam2, "EXAM 2", "1", "200.00"},
                            {"LB", "LB1", "CBC", "1", "90.00"}};
    const cashposting::Result r = cashposting::post(db(), header("PA3006"), lines);
    QCOMPARE(r.reference, QString("C%1R").arg(slips));
    QCOMPARE(slipCounter(), slips + 1);
    QCOMPARE(requestCounter(), requests + 2);
    QCOMPARE(counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = '" + r.reference.toLatin1() + "'"), 2);
    QCOMPARE(db().query("SELECT RefNum, IdNum, ItemID, Amount FROM RADIOLOGY..tbRadioDoctorCharge").row(0),
             (QVariantList{r.reference, m_walkIn, "DR1", 300.0}));
}

void TstCashPosting::failureAtTheThirdLineLeavesNothing()
{
    const int slips = slipCounter(), requests = requestCounter();
    const int masters = counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster");
    const qdb::Procedure original = *qdb::ProcedureRegistry::find("Clinical_Area..sp_PulmoAddRequest");
    int calls = 0;
    qdb::ProcedureRegistry::add("Clinical_Area..sp_PulmoAddRequest", [&](qdb::Database& d, const QStringList& a) {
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
    QCOMPARE(slipCounter(), slips);
    QCOMPARE(requestCounter(), requests);
    QCOMPARE(counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster"), masters);
}

void TstCashPosting::orLinePostedTwiceIsRefused()
{
    const QList<Line> lines{{"PA", m_exam1, "EXAM 1", "1", "100.00"}};
    cashposting::post(db(), header("OR500102"), lines);
    const int requests = requestCounter();
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, cashposting::post(db(), header("OR500102"), lines));
    QCOMPARE(requestCounter(), requests);
    QCOMPARE(counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR500102'"), 1);
}

// Eight workstations post 15 times three lines each on one hospital file: every posting has its own
// reference and every line its own request number. A busy refusal is retried (bounded, counted).
void TstCashPosting::eightProcessesPostDistinctNumbers()
{
    const char* kWorker = "QUELLORA_CP_WORKER_DB";
    const int postings = 15;
    const QList<Line> lines{{"PA", m_exam1, "EXAM 1", "1", "150.00"},
                            {"PA", m_exam2, "EXAM 2", "1", "200.00"},
                            {"PA", m_exam1, "EXAM 1", "2", "300.00"}};
    if (const QString path = qEnvironmentVariable(kWorker); !path.isEmpty()) {
        qdb::Database shared(path);
        int retries = 0;
        for (int i = 0; i < postings; ++i) {
            for (int attempt = 0;; ++attempt) {
                try {
                    cashposting::post(shared, header("PA3006"), lines);
                    break;
                } catch (const qdb::DbError& e) {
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
    db().execScript("PRAGMA wal_checkpoint(TRUNCATE)");
    QVERIFY(QFile::copy(m_t->path(), path));
    const auto postedRows = [&](qdb::Database& d) {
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
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"eightProcessesPostDistinctNumbers"});
        children << p;
    }
    for (QProcess* p : children) {
        QVERIFY(p->waitForFinished(300000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAll().constData());
    }
    qdb::Database d(path);
    const qdb::RecordSet posted = postedRows(d);
    // Every number distinct across the file: the earlier postings' and the workers'.
    QCOMPARE(posted.value(0, 0).toInt() - before.value(0, 0).toInt(), 8 * postings * 3);
    QCOMPARE(posted.value(0, 1).toInt(), posted.value(0, 0).toInt());
    QCOMPARE(posted.value(0, 2).toInt() - before.value(0, 2).toInt(), 8 * postings);
}

void TstCashPosting::surnameOfTheCashLinkName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("surname");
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
    h.PatientName = " " + walkIn.text(0, 0) + ", " + walkIn.text(0, 1) + " ";
    h.AssessNum = " OR500103 ";
    QStringList grid;
    QString orNo, room, sex;
    qui::ModalScript::once<frmCashPatient>([&](frmCashPatient* w) {
        QCOMPARE(w->cboSearchBy->currentText(), QString("Walk In"));
        QVERIFY(w->cmdAddNew->isEnabled());
        QCOMPARE(w->lblPatientName->text(), h.PatientName.trimmed());
        QCOMPARE(w->txtName->text(), " " + walkIn.text(0, 0));
        QVERIFY(w->grdOutPatient->rowCountData() >= 1);
        bool found = false;
        for (int r = 0; r < w->grdOutPatient->rowCountData() && !found; ++r)
            if (w->grdOutPatient->text(r, 1) == m_walkIn)
                found = w->grdOutPatient->setCurrentRowIndex(r);
        QVERIFY(found);
        w->cboSearchBy->setCurrentIndex(0);
        QVERIFY(!w->cmdAddNew->isEnabled());
        w->cboSearchBy->setCurrentIndex(1);
        qui::ModalScript::once<frmOutPatient>([&](frmOutPatient* p) {
            orNo = p->txtOrNo->text();
            room = p->txtRoomNo->text();
            for (int r = 1; r < p->grdTable->Rows(); ++r)
                grid << p->grdTable->CellText(r, 1) + "|" + p->grdTable->CellText(r, 2) + "|" + p->grdTable->CellText(r, 7);
        });
        QTest::mouseClick(w->cmdDisplay, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QVERIFY(openers::open("frmCashPatient", h));
    QCOMPARE(orNo, QString("OR500103"));
    QCOMPARE(room, QString("OPD"));
    QCOMPARE(grid.size(), 2);
    QVERIFY2(grid[0].startsWith("PA|" +
                                db().scalar("SELECT ItemID FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR500103' "
                                            "ORDER BY LineID")
                                    .toString() +
                                "|"),
             qPrintable(grid.join(";")));
    QVERIFY(!grid[0].endsWith("|")); // the exam's classification
    const QString t = trail();
    QVERIFY2(
        t.contains("Open Cash Patient Listing Form; Open Out-Patient Request Entry Form; Click Display and Exit Cash Patient "
                   "Listing Form; Exit Cash Patient Listing Form; "),
        qPrintable(t));
}

void TstCashPosting::displayWithoutARowSaysSo()
{
    openers::CashPatient h;
    h.PatientName = "NOBODY-AT-ALL";
    qui::ModalScript::once<frmCashPatient>([&](frmCashPatient* w) {
        QCOMPARE(w->grdOutPatient->rowCountData(), 0);
        QTest::mouseClick(w->cmdDisplay, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    });
    QVERIFY(openers::open("frmCashPatient", h));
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
    patients::registerOpeners();
    QCOMPARE(before, 0);
    QCOMPARE(after, 1);
}

void TstCashPosting::registeredWalkInReachesThePostingWindow()
{
    openers::OutRequest h;
    h.IdNumber = m_walkIn;
    h.CashBasis = true;
    h.CashOrNum = "OR500103";
    h.Modal = false;
    QVERIFY(openers::open("frmOutRequest", h));
    frmOutPatient* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmOutPatient*>(top); p && p->isVisible())
            w = p;
    QVERIFY2(w, qPrintable(qui::MsgScript::texts().join(" | ")));
    QCOMPARE(w->txtHospNo->text(), m_walkIn);
    QCOMPARE(w->txtOrNo->text(), QString("OR500103"));
    QCOMPARE(w->grdTable->Rows(), 3);
    // Save posts both lines under the receipt and closes the window.
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(qui::MsgScript::texts(), QStringList{"Requests has been saved."});
    QVERIFY(!w->isVisible());
    QCOMPARE(counter("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR500103'"), 2);
    QVERIFY(trail().endsWith("Click Save; Exit Out-Patient Request Entry Form; "));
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
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 5);
    QVERIFY(w->txtEntry->isVisible());
    QCOMPARE(w->txtEntry->text(), QString("0"));
    QTest::keyClicks(w->txtEntry, "3");
    QCOMPARE(g->CellText(2, 5), QString("0"));
    QVERIFY(w->isVisible());
    QVERIFY(w->cmdSave->isEnabled());
    QCOMPARE(slipCounter(), slips);
    QCOMPARE(requestCounter(), requests);
    w->close();
}

QTEST_MAIN(TstCashPosting)
#include "tst_cashposting.moc"
