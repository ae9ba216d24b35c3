// The demo hospital as a new user meets it: a fresh demo database (made as the program makes it, with
// its month of work) whose codes fit the windows that type them, whose charges stand as the request
// save and the cancellation write them, whose CDF patient reaches the CDF window through Charge Entry,
// whose counters stand above every number the demo already holds, which is the same demo at every
// hour it is made at, and whose result patients are the ones the README names.
#include "billing/Openers.h"
#include "billing/frmCdfViewing.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "hospitaldb/HospitalDb.h"
#include "patients/Openers.h"
#include "patients/frmRegisteredOPD.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/db/Money.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "requests/frmRequestEntry.h"
#include "ward/Openers.h"
#include "ward/frmCancel.h"
#include "ward/frmRequestSlip.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace modGlobals;
using qui::MsgScript;

class TstDemoData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void codesFitTheirEditors_data();
    void codesFitTheirEditors();
    void doctorCodesNameADoctor_data();
    void doctorCodesNameADoctor();
    void wardSlipTakesADemoCode_data();
    void wardSlipTakesADemoCode();
    void chargesStandAsTheSaveWritesThem_data();
    void chargesStandAsTheSaveWritesThem();
    void demoEquipmentChargeCancelsWhole();
    void cdfPatientReachesItsWindowFromChargeEntry();
    void countersStandAboveTheNumbersHeld_data();
    void countersStandAboveTheNumbersHeld();
    void sameDemoAtEveryHour();
    void readmeResultPatientsHoldTheirResults();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<qdb::Database> m_db;
    qdb::Database& db() { return *m_db; }
    QStringList column(const QString& sql)
    {
        const qdb::RecordSet rs = db().query(sql);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0);
        return out;
    }
};

void TstDemoData::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The program's own demo: made when the file does not exist, with the month of work.
    m_db = hdb::open(m_dir.path() + "/hospital.db");
    qdb::Database::setCurrent(m_db.get());
    MsgScript::enable();
    gobjPatientSearch.reset(new clsPatientSearch);
    gobjDrug.reset(new clsDrug);
    gobjDrugList.reset(new clsListdrugs);
    gobjCodeSearch.reset(new clsCodeSearch);
    gobjDeptSearch.reset(new clsLumiket);
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
    gstrEmployeeCode = "1002";
    gstrRevenueID = "PA";
    patients::registerOpeners();
    requests::registerOpeners();
    billing::registerOpeners();
    ward::registerOpeners();
}

void TstDemoData::cleanupTestCase()
{
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
    qdb::Database::setCurrent(nullptr);
    m_db.reset();
}

void TstDemoData::init()
{
    MsgScript::reset();
    qui::ModalScript::reset();
    gblnByGeneric = false;
    gblnAllowZeroOnHand = false;
    gstrClientName = "";
}

void TstDemoData::cleanup()
{
    qui::resetWindows();
    QCOMPARE(qui::ModalScript::pending(), 0);
}

// Every code of the demo against the box or grid editor that types it: its length limit, and its key
// filter (letters typed become capitals; the ward slips take a Code that reads as a number above 0
// as a code and anything else as the start of a name).
void TstDemoData::codesFitTheirEditors_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("maxLength"); // 0: no limit
    QTest::addColumn<bool>("number"); // read as a number above 0 from its start
    QTest::newRow("medicines and supplies: the slips' Code (5)") << "SELECT ItemID FROM INVENTORY..tbInvMaster" << 5 << true;
    QTest::newRow("generics: the slips' Code by generic name (5)")
        << "SELECT GenericID FROM INVENTORY..tbInvGeneric" << 5 << true;
    QTest::newRow("dosages: the pharmacy slip's Freq. (8)") << "SELECT DosageID FROM BUILD_FILE..tbCoDosage" << 8 << false;
    QTest::newRow("exams: request entry and assessment Code") << "SELECT QelExamID FROM BUILD_FILE..tbCoQelExam" << 0 << false;
    QTest::newRow("equipment and oxygen: request entry Code")
        << "SELECT OtherRevenueID FROM BUILD_FILE..tbCoOtherRevenue" << 0 << false;
    QTest::newRow("revenue codes: Dept.") << "SELECT RevenueID FROM BUILD_FILE..tbCoRevenueCode" << 0 << false;
    QTest::newRow("doctors: the doctor code boxes") << "SELECT DoctorID FROM BUILD_FILE..tbCoDoctor" << 0 << false;
    QTest::newRow("users: the login's user ID (20)") << "SELECT EmployeeID FROM PASSWORD..tbPasswordMaster" << 20 << false;
    QTest::newRow("hospital numbers (15)")
        << "SELECT HospNum FROM PATIENT_DATA..tbMaster UNION ALL SELECT HospNum FROM PATIENT_DATA..tbCashPatient" << 15 << false;
    QTest::newRow("admission and registration numbers (20)")
        << "SELECT IdNum FROM PATIENT_DATA..tbPatient UNION ALL SELECT IdNum FROM PATIENT_DATA..tbOutPatient" << 20 << false;
}

void TstDemoData::codesFitTheirEditors()
{
    QFETCH(QString, sql);
    QFETCH(int, maxLength);
    QFETCH(bool, number);
    const QStringList codes = column(sql);
    QVERIFY(!codes.isEmpty());
    QStringList misfits;
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[0-9]*\\.?[0-9]*"));
    for (const QString& c : codes) {
        const bool tooLong = maxLength > 0 && c.size() > maxLength;
        const bool typed = c == c.toUpper() && !c.trimmed().isEmpty() && c.trimmed() == c && c != QLatin1String("0");
        const bool aCode = !number || leadingNumber.match(c).captured(0).toDouble() > 0;
        if (tooLong || !typed || !aCode)
            misfits << c;
    }
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(", ")));
}

// Every doctor's code the demo holds names a doctor of the list the doctor search reads: the codes an
// admission or a ward request brings into a charge, and those the charges, bills, assessments and
// results already carry ("0" is a doctor typed by name, "" none).
void TstDemoData::doctorCodesNameADoctor_data()
{
    // Every table the demo fills with doctors' codes (the heart station's tables it leaves empty).
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::newRow("admissions") << "PATIENT_DATA..tbPatient"
                                << "DoctorID1";
    QTest::newRow("out-patient registrations") << "PATIENT_DATA..tbOutPatient"
                                               << "DoctorID1";
    QTest::newRow("ward requests") << "STATION..tbNurseCommunicationFile"
                                   << "DoctorID";
    QTest::newRow("ward log book") << "STATION..tbNurseLogBook"
                                   << "DoctorID";
    QTest::newRow("charged requests") << "CLINICAL_AREA..tbPulmoMaster"
                                      << "DoctorID";
    QTest::newRow("bills") << "BILLING..tbBillTransaction"
                           << "DoctorID";
    QTest::newRow("cash assessments") << "BILLING..tbCashAssessment"
                                      << "DoctorID";
    QTest::newRow("results: requesting doctor") << "CLINICAL_AREA..tbPulmoResult"
                                                << "DoctorID";
    QTest::newRow("results: pulmonologist") << "CLINICAL_AREA..tbPulmoResult"
                                            << "pulmonologist";
}

void TstDemoData::doctorCodesNameADoctor()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    // The checked table's column, named through its alias: the doctor list has columns of the same
    // names, which a bare name inside the sub-query would mean.
    const QString code = QStringLiteral("trim(coalesce(t.%1, ''))").arg(field);
    const auto unknownCodes = [&] {
        return column(QStringLiteral("SELECT DISTINCT %1 FROM %2 t WHERE %1 NOT IN ('', '0') AND NOT EXISTS (SELECT 1 FROM "
                                     "BUILD_FILE..tbCoDoctor d WHERE d.DoctorID = %1)")
                          .arg(code, table));
    };
    // Each row checks codes the demo holds: a row over no code could not fail.
    const QStringList codes = column(QStringLiteral("SELECT DISTINCT %1 FROM %2 t WHERE %1 NOT IN ('', '0')").arg(code, table));
    QVERIFY(!codes.isEmpty());
    const QStringList unknown = unknownCodes();
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(", ")));
    // And the check sees a code of no doctor in this table.
    qdb::Transaction tx(db());
    db().exec(QStringLiteral("UPDATE %2 SET %1 = 'D999' WHERE rowid = (SELECT min(rowid) FROM %2 WHERE trim(coalesce(%1, '')) "
                             "NOT IN ('', '0'))")
                  .arg(field, table));
    QCOMPARE(unknownCodes(), QStringList{"D999"});
    tx.rollback();
}

// A real demo medicine and supply typed by their codes in the ward slips of a demo in-patient: the
// row takes the item.
void TstDemoData::wardSlipTakesADemoCode_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::newRow("pharmacy") << true;
    QTest::newRow("central supply") << false;
}

void TstDemoData::wardSlipTakesADemoCode()
{
    QFETCH(bool, pharmacy);
    const QString location = pharmacy ? "20" : "21";
    // An admitted patient the slips accept, and an item kept at the slip's location that the patient
    // has not asked for.
    const qdb::RecordSet pick =
        db().query("SELECT p.IdNum, i.ItemID, m.ItemName FROM PATIENT_DATA..tbPatient p "
                   "LEFT JOIN PATIENT_DATA..tbPatient2 t ON t.IdNum = p.IdNum "
                   "JOIN INVENTORY..tbInvent i ON i.LocationID = ? AND i.OnHand > 2 "
                   "JOIN INVENTORY..tbInvMaster m ON m.ItemID = i.ItemID AND m.Inactive = 0 AND m.ItemType = ? "
                   "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND coalesce(t.AskCashbasis, 0) = 0 AND t.okeyqel IS NULL "
                   "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseLogBook l WHERE l.IdNum = p.IdNum AND l.ItemID = i.ItemID) "
                   "ORDER BY p.IdNum, i.ItemID LIMIT 1",
                   {location, pharmacy ? "PH" : "CS"});
    QVERIFY(!pick.isEmpty());
    const QString code = pick.text(0, 1);

    openers::Plain h;
    h.Modal = false;
    QVERIFY(openers::open(pharmacy ? "frmPHEntry" : "frmCSEntry", h));
    frmRequestSlip* w = pharmacy ? static_cast<frmRequestSlip*>(qui::instance<frmPHEntry>())
                                 : static_cast<frmRequestSlip*>(qui::instance<frmCSEntry>());
    QVERIFY(QTest::qWaitForWindowActive(w));
    // As a user types: the admission number and Enter, then the code where the focus went and Enter.
    w->optType_2->setChecked(true);
    w->txtPname->setFocus();
    QTest::keyClicks(w->txtPname, pick.text(0, 0));
    QTest::keyClick(w->txtPname, Qt::Key_Return);
    QCOMPARE(w->txtIdNum->text(), pick.text(0, 0));
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor);
    QCOMPARE(editor, w->mshflexEntry->Editor());
    QTest::keyClicks(editor, code);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY2(MsgScript::texts().isEmpty(), qPrintable(MsgScript::texts().join(" | ")));
    QCOMPARE(w->mshflexEntry->CellText(1, 1), code);
    QCOMPARE(w->mshflexEntry->CellText(1, 2), pick.text(0, 2));
}

// The demo's charged lines stand as the request save wrote them and the cancellation reversed them:
// each query lists the lines that do not.
struct Check {
    const char* name;
    QString sql;
};

static QList<Check> chargeChecks()
{
    QList<Check> checks;
    // Charge slips of this department ("C<n>PA"): the lines of request entry.
    const QString slips = "r.RefNum LIKE 'C%PA'";
    checks.append(Check{"an item once a request", "SELECT r.RefNum FROM CLINICAL_AREA..tbPulmoMaster r WHERE " + slips +
                                                      " GROUP BY r.RefNum, r.RevenueID, r.ItemID "
                                                      "HAVING count(*) > 1"});
    checks.append(Check{"equipment and oxygen have no bill line",
                        "SELECT r.RequestNum FROM CLINICAL_AREA..tbPulmoMaster r WHERE " + slips +
                            " AND r.RevenueID NOT IN ('PA', 'MD') AND EXISTS (SELECT 1 FROM BILLING..tbBillTransaction b "
                            "WHERE b.IdNum = r.IDNum AND b.RefNum = r.RefNum AND b.ItemID = r.ItemID)"});
    checks.append(Check{"equipment and oxygen go to the stock card",
                        "SELECT r.RequestNum FROM CLINICAL_AREA..tbPulmoMaster r WHERE " + slips +
                            " AND r.RevenueID NOT IN ('PA', 'MD') AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStockCard s "
                            "WHERE s.IdNum = r.IDNum AND s.RefNum = r.RefNum AND s.ItemID = r.ItemID AND s.Quantity = r.Quantity "
                            "AND s.TransType = 'O')"});
    checks.append(Check{"exams and doctor's fees have their bill line",
                        "SELECT r.RequestNum FROM CLINICAL_AREA..tbPulmoMaster r WHERE " + slips +
                            " AND r.RevenueID IN ('PA', 'MD') AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillTransaction b "
                            "WHERE b.IdNum = r.IDNum AND b.RefNum = r.RefNum AND b.ItemID = r.ItemID AND b.Amount > 0)"});
    checks.append(
        Check{"revoked lines are reversed on the bill",
              "SELECT r.RequestNum FROM CLINICAL_AREA..tbPulmoMaster r WHERE " + slips +
                  " AND r.RequestStatus = 'R' AND coalesce((SELECT round(sum(b.Amount), 2) FROM BILLING..tbBillTransaction b "
                  "WHERE b.IdNum = r.IDNum AND b.RefNum = r.RefNum AND b.ItemID = r.ItemID), 0) <> 0"});
    checks.append(
        Check{"revoked lines are reversed on the stock card",
              "SELECT r.RequestNum FROM CLINICAL_AREA..tbPulmoMaster r WHERE " + slips +
                  " AND r.RequestStatus = 'R' AND coalesce((SELECT round(sum(s.Amount), 2) FROM INVENTORY..tbInvStockCard s "
                  "WHERE s.IdNum = r.IDNum AND s.RefNum = r.RefNum AND s.ItemID = r.ItemID), 0) <> 0"});
    // The exams keyed at request entry (their own number as the nurse's) have the log book row the
    // save writes: charged while the exam waits (resulted when a result was saved and cancelled, as
    // the result cancellation leaves it), resulted once its result is saved.
    checks.append(
        Check{"waiting exams have their log book row",
              "SELECT r.RequestNum FROM CLINICAL_AREA..tbPulmoMaster r WHERE " + slips +
                  " AND r.RevenueID = 'PA' AND r.RequestStatus = 'X' AND r.NurseRequestNum = r.RequestNum "
                  "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseLogBook l WHERE l.IdNum = r.IDNum "
                  "AND l.RequestNum = r.RequestNum AND l.referencenum = r.RefNum AND (l.RecordStatus = 'X' OR "
                  "EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoCancelledResults c WHERE c.RequestNum = r.RequestNum)))"});
    checks.append(Check{"resulted exams have their log book row resulted",
                        "SELECT r.RequestNum FROM CLINICAL_AREA..tbPulmoMaster r WHERE " + slips +
                            " AND r.RevenueID = 'PA' AND r.RequestStatus = 'W' AND r.NurseRequestNum = r.RequestNum "
                            "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseLogBook l WHERE l.IdNum = r.IDNum "
                            "AND l.RequestNum = r.RequestNum AND l.RecordStatus = 'W' AND l.referencenum = r.RefNum)"});
    // Result entry lists only the exams with a result form: no other exam is resulted or has a result.
    checks.append(Check{"resulted exams have a result form",
                        "SELECT r.RequestNum FROM CLINICAL_AREA..tbPulmoMaster r WHERE r.RequestStatus = 'W' "
                        "AND trim(coalesce(r.Formtype, '')) = ''"});
    checks.append(Check{"results belong to exams with a result form",
                        "SELECT s.RequestNum FROM CLINICAL_AREA..tbPulmoResult s JOIN CLINICAL_AREA..tbPulmoMaster r "
                        "ON r.RequestNum = s.RequestNum WHERE trim(coalesce(r.Formtype, '')) = ''"});
    checks.append(
        Check{"charged ward requests name their charge",
              "SELECT c.RequestNum FROM STATION..tbNurseCommunicationFile c WHERE c.RevenueID = 'PA' AND c.RecordStatus = 'X' "
              "AND NOT EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoMaster r WHERE r.IDNum = c.IdNum "
              "AND r.RefNum = c.referencenum AND r.NurseRequestNum = c.RequestNum)"});
    return checks;
}

void TstDemoData::chargesStandAsTheSaveWritesThem_data()
{
    QTest::addColumn<QString>("sql");
    for (const auto& [name, sql] : chargeChecks())
        QTest::newRow(name) << sql;
}

void TstDemoData::chargesStandAsTheSaveWritesThem()
{
    QFETCH(QString, sql);
    QVERIFY(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RevenueID IN ('EQ', 'OX')").toInt() > 0);
    const QStringList wrong = column(sql);
    QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + ": " + wrong.mid(0, 10).join(", ")));
}

// A demo equipment or oxygen charge cancelled in the cancellation window: nothing of it stays on the
// patient's bill or stock card.
void TstDemoData::demoEquipmentChargeCancelsWhole()
{
    const qdb::RecordSet rs = db().query(
        "SELECT r.RequestNum, r.HospNum, r.IDNum, r.RefNum, r.ItemID FROM CLINICAL_AREA..tbPulmoMaster r "
        "JOIN PATIENT_DATA..tbPatient p ON p.IdNum = r.IDNum "
        "WHERE r.RevenueID IN ('EQ', 'OX') AND r.RequestStatus = 'X' AND p.DcrDate IS NULL AND p.BillingDate IS NULL "
        "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseDischargeNotice n WHERE n.IdNum = p.IdNum AND n.PAClearDate IS NOT NULL) "
        "ORDER BY r.RequestNum LIMIT 1");
    QVERIFY(!rs.isEmpty());
    const QString request = rs.text(0, 0), id = rs.text(0, 2), ref = rs.text(0, 3), item = rs.text(0, 4);
    bool shown = false;
    qui::ModalScript::once<frmCancel>([&](frmCancel* w) {
        shown = true;
        w->txtReason->setPlainText("CHARGED TO THE WRONG PATIENT");
        w->cmdRevoke->click();
    });
    openers::CancelRequest h;
    h.PatHospNum = rs.text(0, 1);
    h.PatIdNum = id;
    h.PatRequestNum = request;
    QVERIFY(openers::open("frmCancel", h));
    QVERIFY(shown);
    QCOMPARE(MsgScript::texts(), QStringList{"Data Successfully Revoked."});
    QCOMPARE(db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request}).toString(),
             QString("R"));
    const QVariantList key{id, ref, item};
    QCOMPARE(db().scalar("SELECT coalesce(round(sum(Amount), 2), 0) FROM BILLING..tbBillTransaction "
                         "WHERE IdNum = ? AND RefNum = ? AND ItemID = ?",
                         key)
                 .toDouble(),
             0.0);
    QCOMPARE(db().scalar("SELECT coalesce(round(sum(Amount), 2), 0) FROM INVENTORY..tbInvStockCard "
                         "WHERE IdNum = ? AND RefNum = ? AND ItemID = ?",
                         key)
                 .toDouble(),
             0.0);
    QCOMPARE(
        db().scalar("SELECT count(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND RefNum = ? AND ItemID = ?", key).toInt(),
        2); // the issue and its return
}

// The demo patient with a CDF is an out-patient that Charge Entry accepts when chosen from its list,
// and the request window shows the CDF button and its figures.
void TstDemoData::cdfPatientReachesItsWindowFromChargeEntry()
{
    const QStringList withCdf = column("SELECT DISTINCT o.IdNum FROM PATIENT_DATA..tbOutPatient o "
                                       "JOIN BILLING..tbParsCDFTransaction c ON c.HospNum = o.HospNum "
                                       "WHERE o.BillingDate IS NULL ORDER BY o.IdNum");
    QVERIFY(!withCdf.isEmpty());
    const QString id = withCdf.first();

    qui::ModalScript::once<frmRegisteredOPD>([&](frmRegisteredOPD* c) {
        c->ResultCode = id;
        c->Valid = true;
        c->hide();
    });
    openers::OutPatientLookup lookup;
    QVERIFY(openers::open("clsOutpatientSearch", lookup));
    QVERIFY2(lookup.Chosen, qPrintable(id + ": " + MsgScript::texts().join(" | ")));
    QCOMPARE(lookup.IdNumber, id);

    bool visible = false;
    QString total;
    qui::ModalScript::once("frmOutRequest", [&](QWidget* w) {
        auto* r = static_cast<RequestEntryWindow*>(w);
        visible = r->cmdCDF->isVisibleTo(r);
        qui::ModalScript::once<frmCdfViewing>([&](frmCdfViewing* v) { total = v->txtTotalCDF->text(); });
        if (visible)
            r->cmdCDF->click();
        r->close();
    });
    openers::OutRequest request;
    request.IdNumber = lookup.IdNumber;
    request.ShowListPatient = true;
    QVERIFY(openers::open("frmOutRequest", request));
    QVERIFY(visible);
    QCOMPARE(total, QString("5,000.00"));
    QVERIFY2(MsgScript::texts().isEmpty(), qPrintable(MsgScript::texts().join(" | ")));
}

// Each counter's next number against the numbers of its kind that the demo holds.
void TstDemoData::countersStandAboveTheNumbersHeld_data()
{
    QTest::addColumn<QString>("next"); // the number the counter gives next
    QTest::addColumn<QString>("held"); // the texts holding numbers of its kind
    QTest::addColumn<QString>("pattern"); // the number inside such a text
    const QString refs =
        "SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster UNION ALL SELECT RefNum FROM BILLING..tbBillTransaction "
        "UNION ALL SELECT RefNum FROM INVENTORY..tbInvStockCard UNION ALL SELECT RefNum FROM "
        "CLINICAL_AREA..tbPulmoIssuedSlip UNION ALL SELECT referencenum FROM STATION..tbNurseLogBook "
        "UNION ALL SELECT referencenum FROM STATION..tbNurseCommunicationFile UNION ALL SELECT RefNum "
        "FROM CARDIO..tbHrtMaster UNION ALL SELECT RefNum FROM BILLING..tbParsCDFUtilized";
    QTest::newRow("charge slip") << "SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip" << refs << "^C([0-9]+)(PA|R)$";
    QTest::newRow("request") << "SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum"
                             << "SELECT RequestNum FROM CLINICAL_AREA..tbPulmoMaster UNION ALL SELECT Posted FROM "
                                "BILLING..tbCashAssessment UNION ALL SELECT RequestNum FROM CARDIO..tbHrtMaster"
                             << "^([0-9]+)$";
    QTest::newRow("assessment") << "SELECT AssessmentNum FROM BILLING..tbAssessmentNum"
                                << "SELECT RefNum FROM BILLING..tbCashAssessment"
                                << "^PA([0-9]+)$";
    QTest::newRow("walk-in") << "SELECT CAST(transnum AS INTEGER) + 1 FROM PATIENT_DATA..tbLastWalkInNum"
                             << "SELECT HospNum FROM PATIENT_DATA..tbCashPatient UNION ALL SELECT lastopd FROM "
                                "PATIENT_DATA..tbLastWalkInNum"
                             << "^W([0-9]+)$";
    // The wards' requests and the slips' pharmacy and supply rows (the department's own exam rows of the
    // log book carry their request numbers).
    QTest::newRow("station request") << "SELECT LastNum + 1 FROM STATION..tbStationRequestNum"
                                     << "SELECT RequestNum FROM STATION..tbNurseCommunicationFile UNION ALL "
                                        "SELECT RequestNum FROM STATION..tbNurseLogBook WHERE RevenueID IN ('PH', 'CS')"
                                     << "^([0-9]+)$";
    QTest::newRow("pharmacy reference") << "SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoPHRefNum"
                                        << "SELECT RefNurseReq FROM STATION..tbNurseCommunicationFile UNION ALL "
                                           "SELECT referencenum FROM STATION..tbNurseLogBook"
                                        << "^([0-9]+)PH$";
}

void TstDemoData::countersStandAboveTheNumbersHeld()
{
    QFETCH(QString, next);
    QFETCH(QString, held);
    QFETCH(QString, pattern);
    const qlonglong counter = db().scalar(next).toLongLong();
    QVERIFY(counter > 0);
    const QRegularExpression number(pattern);
    qlonglong highest = 0;
    QString highestText;
    for (const QString& t : column(held)) {
        const QRegularExpressionMatch m = number.match(t.trimmed());
        if (m.hasMatch() && m.captured(1).toLongLong() > highest) {
            highest = m.captured(1).toLongLong();
            highestText = t;
        }
    }
    QVERIFY2(counter > highest, qPrintable(QString("next %1, held %2").arg(counter).arg(highestText)));
}

namespace {

// Every row of every table of the file, in row order, with the dates and times inside its values
// blanked (and the passwords' hashes, whose salts are drawn anew for each file): what stays is what
// the demo holds whatever the hour it was made at. `latest` gets the latest moment of them.
QStringList rowsWithoutMoments(qdb::Database& db, QDateTime* latest)
{
    static const QRegularExpression moment(
        QStringLiteral("\\d{4}-\\d{2}-\\d{2}(?:[ T]\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?"
                       "|\\d{1,2}/\\d{1,2}/\\d{4}(?: \\d{1,2}:\\d{2}(?::\\d{2})?(?: ?[AP]M)?)?"
                       "|\\d{4}/\\d{2}/\\d{2}|\\d{4}(?:\\.\\d{2}){5}|\\b\\d{1,2}:\\d{2}(?::\\d{2})?(?: ?[AP]M)?"));
    static const QRegularExpression hash(QStringLiteral("\\$argon2id\\$\\S+"));
    QStringList out;
    const qdb::RecordSet tables = db.query("SELECT name, sql LIKE '%WITHOUT ROWID%' FROM sqlite_master WHERE type = 'table' "
                                           "AND name NOT LIKE 'sqlite%' ORDER BY name");
    for (int t = 0; t < tables.rowCount(); ++t) {
        const QString name = tables.text(t, 0);
        // A table without row numbers comes in the order of its key.
        const qdb::RecordSet rows =
            db.query(tables.value(t, 1).toBool() ? QStringLiteral("SELECT * FROM \"%1\"").arg(name)
                                                 : QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(name));
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList values{name};
            for (int c = 0; c < rows.columnCount(); ++c) {
                QString v = rows.text(r, c);
                for (QRegularExpressionMatchIterator it = moment.globalMatch(v); it.hasNext();)
                    if (const QDateTime at = qdt::parse(it.next().captured()); at.isValid() && at > *latest)
                        *latest = at;
                values << v.replace(moment, QStringLiteral("<t>")).replace(hash, QStringLiteral("<hash>"));
            }
            out << values.join(QLatin1Char('|'));
        }
    }
    return out;
}

} // namespace

// The demo made just after midnight and late in the evening of one day: the same patients, stays,
// charges, results, assessments and ward requests under the same numbers and in the same rows; only
// their dates and times move with the hour, none of them after the moment it was made. The charges
// of both stand as the saves write them.
void TstDemoData::sameDemoAtEveryHour()
{
    const QDate day = QDate::currentDate();
    QList<QStringList> made;
    for (const QTime& at : {QTime(0, 20), QTime(23, 40)}) {
        const QDateTime now(day, at);
        qdb::Database file(m_dir.path() + QStringLiteral("/at-%1.db").arg(at.toString("hhmm")));
        file.setClock([now] { return now; });
        hdb::install(file, true, true);
        QDateTime latest;
        made << rowsWithoutMoments(file, &latest);
        QVERIFY2(latest <= now, qPrintable(now.toString() + ": " + latest.toString()));
        for (const auto& [check, sql] : chargeChecks())
            QVERIFY2(file.query(sql).isEmpty(), qPrintable(now.toString() + ": " + check));
    }
    QStringList differ;
    if (made[0].size() != made[1].size())
        differ << QStringLiteral("%1 rows against %2").arg(made[0].size()).arg(made[1].size());
    for (int i = 0; i < qMin(made[0].size(), made[1].size()) && differ.size() < 10; ++i)
        if (made[0][i] != made[1][i])
            differ << made[0][i] + QStringLiteral("\n  ") + made[1][i];
    QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QLatin1Char('\n'))));
}

// The README names, for each client's result window, the demo patient whose results it saved: Result
// Inquiry finds those results under that hospital number.
void TstDemoData::readmeResultPatientsHoldTheirResults()
{
    QFile readme(qEnvironmentVariable("QUELLORA_SOURCE_DIR") + QStringLiteral("/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const QHash<QString, QString> layoutOf{{"GAV", "frmResultVer1"}, {"VOKA", "frmResult_VOKA"}, {"NEXOW", "frmResultVer2"},
                                           {"TRAVO", "frmResult"},   {"GOLNEX", "frmABGResult"}, {"BEZ", "frmResult_BEZ"},
                                           {"JAT", "frmResult_JAT"}};
    static const QRegularExpression named(QStringLiteral("\\b(\\d{6}) (GAV|VOKA|NEXOW|TRAVO|GOLNEX|BEZ|JAT)\\b"));
    QSet<QString> clients;
    for (QRegularExpressionMatchIterator it = named.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        clients << m.captured(2);
        QVERIFY2(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE HospNum = ? AND Layout = ?",
                             {m.captured(1), layoutOf.value(m.captured(2))})
                         .toInt() > 0,
                 qPrintable(m.captured()));
    }
    QCOMPARE(clients.size(), layoutOf.size());
}

QTEST_MAIN(TstDemoData)
#include "tst_demodata.moc"
