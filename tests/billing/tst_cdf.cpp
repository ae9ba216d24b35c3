// The CDF summary: every bill line sorted into its bucket, the five figures and the button's answer
// as a pure function of the rows; the billing database read for a patient (a failure hides the
// button); the window's figures; the out-patient request window's button.
#include "billing/CdfRules.h"
#include "billing/Openers.h"
#include "billing/frmCdfViewing.h"
#include "billing/modCDF.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "requests/frmRequestEntry.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;
using qdb::Money;

namespace {

// Checks the CDF summary from single bill lines up to the buttons that show it. The row helper
// turns a pipe-separated spec into a cdf::BillRow, and both data-driven tests feed such rows to
// the pure functions cdf::bucketOf and cdf::compute. pesos turns money text into Money for specs,
// expected figures and window values. Later tests run modCDF::ReadCdfFacts and ComputeCDF against
// a TestDb and swap a registered procedure for one that throws. They also drive frmCdfViewing and
// the out-patient request window through scripted modal handlers, which cleanup clears after each
// test so none carries into the next.
Money pesos(const QString& text) { return Money::parse(text).value(); }

// "RevenueID|ItemID|DrCr|LGRP|LocationID|hemorequest|Amount"; "~" stands for a Null RevenueID.
cdf::BillRow row(const QString& spec)
{
    // QStringList::value returns an empty string past the end, so a spec with fewer than seven
    // fields reads its missing fields as blank instead of indexing out of range.
    const QStringList f = spec.split('|');
    cdf::BillRow r;
    // Only the exact field "~" becomes a null QString; every other field is kept verbatim, blanks
    // and case included, so "  x1 " reaches bucketOf unchanged and the test expects bucketOf
    // itself to place it in X1.
    r.RevenueID = f.value(0) == "~" ? QString() : f.value(0);
    r.ItemID = f.value(1);
    r.DrCr = f.value(2);
    r.LGRP = f.value(3);
    r.LocationID = f.value(4);
    // An empty field becomes an invalid QVariant, otherwise the field's text; the two CS rows at
    // location 22 differ only here, and only "1" sends the line to X7.
    r.hemorequest = f.value(5).isEmpty() ? QVariant() : QVariant(f.value(5));
    // An empty amount leaves a default-constructed Money; any other text must parse, since pesos
    // takes the parsed value without a check.
    r.Amount = f.value(6).isEmpty() ? Money() : pesos(f.value(6));
    return r;
}

} // namespace

// Qt Test runs each private slot as a test function in declaration order; a slot ending in _data
// supplies the rows of the slot of the same name, which reads them with QFETCH.
class TstCdf : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so a window left open or a handler queued but never used in
    // one test cannot reach the next.
    void cleanup()
    {
        qui::resetWindows();
        qui::MsgScript::reset();
        qui::ModalScript::reset();
    }

    void eachRowGoesToOneBucket_data();
    void eachRowGoesToOneBucket();
    void figuresFromTheRows_data();
    void figuresFromTheRows();
    void figuresShowGroupedWithNegativesInParentheses();
    void patientIsReadByTheProcedureOfItsNumber();
    void failureHidesTheButtonWithZeroFigures();
    void outPatientRequestShowsTheButtonAndTheFigures();
};

void TstCdf::eachRowGoesToOneBucket_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<int>("kind"); // 0 none, 1 charge, 2 credit
    // An index of -1 is expected together with kind 0, a line counted in no bucket.
    QTest::addColumn<int>("bucket");
    using namespace cdf;
    QTest::newRow("CP") << "CP||||||1" << 2 << int(CP);
    QTest::newRow("lower-case x1 with blanks") << "  x1 ||||||1" << 1 << int(X1);
    // OR goes to X4 even with DrCr P and LGRP D, which would send an unknown code to MD, so the
    // code is matched before those fallbacks.
    QTest::newRow("OR always X4") << "OR||P|D|114||1" << 1 << int(X4);
    // For PH the location picks the bucket: 113 gives Y5, 114 OtherCharges, any other such as 77
    // gives X2; PC at 109 gives X8.
    QTest::newRow("PH at 113") << "PH||||113||1" << 1 << int(Y5);
    QTest::newRow("PH at 114") << "PH||||114||1" << 1 << int(OtherCharges);
    QTest::newRow("PC at 109") << "PC||||109||1" << 1 << int(X8);
    QTest::newRow("PH elsewhere") << "PH||||77||1" << 1 << int(X2);
    // CS at location 22 splits on hemorequest, "1" to X7 and "0" to OtherCharges; CS elsewhere,
    // such as at 5, is X3.
    QTest::newRow("CS hemo at 22") << "CS||||22|1|1" << 1 << int(X7);
    QTest::newRow("CS at 22") << "CS||||22|0|1" << 1 << int(OtherCharges);
    QTest::newRow("NS at 36") << "NS||||36||1" << 1 << int(X4);
    QTest::newRow("CC at 31") << "CC||||31||1" << 1 << int(Y5);
    QTest::newRow("CS elsewhere") << "CS||||5||1" << 1 << int(X3);
    QTest::newRow("PA") << "PA||||||1" << 1 << int(Y5);
    QTest::newRow("LB") << "LB||||||1" << 1 << int(Y1);
    // SS counts only with item ss3 (credit Z3); item SS9 puts it nowhere, while item ss2 gives
    // credit Z2 even under the unknown code ZZ.
    QTest::newRow("SS ss3") << "SS|ss3|||||1" << 2 << int(Z3);
    QTest::newRow("SS other item: nowhere") << "SS|SS9|||||1" << 0 << -1;
    QTest::newRow("ZZ with ss2") << "ZZ|ss2|||||1" << 2 << int(Z2);
    QTest::newRow("Z4") << "Z4||||||1" << 2 << int(Z4);
    QTest::newRow("PY") << "PY||||||1" << 2 << int(Z5);
    QTest::newRow("QF") << "QF||||||1" << 2 << int(Z8);
    QTest::newRow("MD") << "MD||||||1" << 1 << int(MD);
    // An unknown code falls back in order: DrCr P makes an MD charge, else LGRP D a Z6 credit,
    // else an OtherCharges charge.
    QTest::newRow("unknown, DrCr P") << "ZZ||P|D|||1" << 1 << int(MD);
    QTest::newRow("unknown, LGRP D") << "ZZ||C|D|||1" << 2 << int(Z6);
    QTest::newRow("unknown, neither") << "ZZ||C||||1" << 1 << int(OtherCharges);
    // A null RevenueID with DrCr "p" in lower case still becomes an MD charge, so the DrCr test
    // ignores case.
    QTest::newRow("Null code takes the last line") << "~||p||||1" << 1 << int(MD);
}

void TstCdf::eachRowGoesToOneBucket()
{
    QFETCH(QString, spec);
    QFETCH(int, kind);
    QFETCH(int, bucket);
    const cdf::Bucket b = cdf::bucketOf(row(spec));
    QCOMPARE(int(b.kind), kind);
    QCOMPARE(b.index, bucket);
}

void TstCdf::figuresFromTheRows_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("totalCDF"); // "" no CDF row
    QTest::addColumn<QString>("utilized");
    QTest::addColumn<QStringList>("figures"); // HospBill, TotalCDF, PaidCDF, CDFBalance, NetHospBill
    QTest::addColumn<bool>("show");
    // No transactions and no CDF row: every figure is zero and the button stays hidden.
    QTest::newRow("nothing") << QStringList{} << ""
                             << "0" << QStringList{"0", "0", "0", "0", "0"} << false;
    // NetHospBill is HospBill less TotalCDF less PaidCDF: 0 - 5,000 - 0 = -5,000, while the
    // balance is the whole 5,000.
    QTest::newRow("CDF 5,000 only") << QStringList{} << "5000"
                                    << "0" << QStringList{"0", "5000", "0", "5000", "-5000"} << true;
    // The CP credit lowers HospBill to -3,000 and counts as 3,000 paid, so the balance is 0 and
    // the button stays hidden although a CDF row exists; NetHospBill is -3,000 - 3,000 - 3,000 =
    // -9,000.
    QTest::newRow("balance exactly 0") << QStringList{"CP||||||3000"} << "3000"
                                       << "0" << QStringList{"-3000", "3000", "3000", "0", "-9000"} << false;
    // The PY credit takes 2,000 off the 10,000 LB charge whichever its sign, as the next row
    // shows.
    QTest::newRow("credits 2,000") << QStringList{"LB||||||10000", "PY||||||2000"} << ""
                                   << "0" << QStringList{"8000", "0", "0", "0", "8000"} << false;
    QTest::newRow("credits -2,000") << QStringList{"LB||||||10000", "PY||||||-2000"} << ""
                                    << "0" << QStringList{"8000", "0", "0", "0", "8000"} << false;
    // Utilized moves PaidCDF further in the CP line's direction: -200 with 300 gives -500, balance
    // 1,000 + 500 = 1,500, NetHospBill -200 - 1,000 + 500 = -700; with CP 200 the paid figure is
    // 500.
    QTest::newRow("CP -200, utilized 300") << QStringList{"CP||||||-200"} << "1000"
                                           << "300" << QStringList{"-200", "1000", "-500", "1500", "-700"} << true;
    QTest::newRow("CP 200, utilized 300") << QStringList{"CP||||||200"} << "1000"
                                          << "300" << QStringList{"-200", "1000", "500", "500", "-1700"} << true;
    // A utilized of -50 leaves PaidCDF at the CP line's 200, giving balance 800 and NetHospBill
    // -200 - 1,000 - 200 = -1,400.
    QTest::newRow("utilized -50") << QStringList{"CP||||||200"} << "1000"
                                  << "-50" << QStringList{"-200", "1000", "200", "800", "-1400"} << true;
    // Without a CP line the paid figure is the utilized 2,000 alone: balance 3,000, NetHospBill
    // 12,000 - 5,000 - 2,000 = 5,000.
    QTest::newRow("bill 12,000, CDF 5,000, paid 2,000") << QStringList{"LB||||||12000"} << "5000"
                                                        << "2000" << QStringList{"12000", "5000", "2000", "3000", "5000"} << true;
    // The SS line with item X falls in no bucket, so its 700 is left out and HospBill is the PA
    // charge of 100.25.
    QTest::newRow("SS elsewhere counted nowhere") << QStringList{"SS|X|||||700", "PA||||||100.25"} << ""
                                                  << "0" << QStringList{"100.25", "0", "0", "0", "100.25"} << false;
}

void TstCdf::figuresFromTheRows()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, totalCDF);
    QFETCH(QString, utilized);
    QFETCH(QStringList, figures);
    QFETCH(bool, show);
    cdf::CdfFacts facts;
    for (const QString& r : rows)
        facts.transactions.push_back(row(r));
    // totalCDF stays unset when the column is empty, standing for a patient with no CDF row;
    // utilized is always set.
    if (!totalCDF.isEmpty())
        facts.totalCDF = pesos(totalCDF);
    facts.utilized = pesos(utilized);
    const cdf::CdfResult r = cdf::compute(facts);
    // The five expected figures fill CDFSummary in its member order, the same order as the figures
    // column.
    const cdf::CDFSummary expected{pesos(figures[0]), pesos(figures[1]), pesos(figures[2]), pesos(figures[3]), pesos(figures[4])};
    QCOMPARE(r.summary.HospBill, expected.HospBill);
    QCOMPARE(r.summary.TotalCDF, expected.TotalCDF);
    QCOMPARE(r.summary.PaidCDF, expected.PaidCDF);
    QCOMPARE(r.summary.CDFBalance, expected.CDFBalance);
    QCOMPARE(r.summary.NetHospBill, expected.NetHospBill);
    QCOMPARE(r.show, show);
}

void TstCdf::figuresShowGroupedWithNegativesInParentheses()
{
    frmCdfViewing* w = qui::instance<frmCdfViewing>();
    w->setHospBill(pesos("1234.5"));
    w->setTotalCDF(pesos("-1234.5"));
    w->setPaidCDF(pesos("0.5"));
    w->setCDFBalance(pesos("1000000"));
    w->setNetHospBill(Money());
    qui::MsgScript::enable();
    // Queued before showModal and run when the window opens: thousands separators, two decimals,
    // parentheses for a negative and 0.00 for a default Money.
    qui::ModalScript::once<frmCdfViewing>([](frmCdfViewing* v) {
        QCOMPARE(v->windowTitle(), QString("CDF"));
        QCOMPARE(v->txtHospBill->text(), QString("1,234.50"));
        QCOMPARE(v->txtTotalCDF->text(), QString("(1,234.50)"));
        QCOMPARE(v->txtPaidCDF->text(), QString("0.50"));
        QCOMPARE(v->txtCDFBalance->text(), QString("1,000,000.00"));
        QCOMPARE(v->txtNetHospBill->text(), QString("0.00"));
        QVERIFY(v->txtHospBill->isReadOnly());
    });
    qui::showModal(w);
    // No handler left pending shows the window was opened and the checks inside ran.
    QCOMPARE(qui::ModalScript::pending(), 0);
}

void TstCdf::patientIsReadByTheProcedureOfItsNumber()
{
    TestDb t;
    auto& db = t.db();
    // The billing procedures must be registered before ReadCdfFacts or ComputeCDF can call them.
    hdb::registerProcedures();
    // Both patients share HospNum H9: the 'I' admission 900001 has one bill line, the 'O'
    // registration OP77B two, while the CDF and utilized rows carry the hospital number alone.
    db.exec(
        "INSERT INTO BILLING..tbBillTransaction(PatientType, IdNum, HospNum, TransDate, RevenueID, Amount, ChargeKind) VALUES "
        "('I', '900001', 'H9', '2026-03-01 08:00:00', 'LB', 1000, 'D'), "
        "('O', 'OP77B', 'H9', '2026-03-02 08:00:00', 'PA', 250, 'D'), "
        "('O', 'OP77B', 'H9', '2026-03-02 09:00:00', 'CP', -100, 'C')");
    db.exec("INSERT INTO BILLING..tbParsCDFTransaction(HospNum, TransDate, Amount) VALUES "
            "('H9', '2026-03-01', 1000), ('H9', '2026-03-02', 2000)");
    db.exec("INSERT INTO BILLING..tbParsCDFUtilized(HospNum, TransDate, Amount) VALUES ('H9', '2026-03-02', 300)");
    // Bill lines come by IdNum and the CDF amounts by HospNum: each read sees 3,000 total and 300
    // utilized, but only its own lines.
    const cdf::CdfFacts admission = modCDF::ReadCdfFacts(db, "900001", "H9");
    QCOMPARE(int(admission.transactions.size()), 1);
    QCOMPARE(admission.transactions[0].Amount, pesos("1000"));
    QCOMPARE(admission.totalCDF.value(), pesos("3000")); // two rows: their sum
    QCOMPARE(admission.utilized, pesos("300"));
    const cdf::CdfFacts registration = modCDF::ReadCdfFacts(db, "OP77B", "H9");
    QCOMPARE(int(registration.transactions.size()), 2);
    QCOMPARE(registration.transactions[1].RevenueID, QString("CP"));
    // A hospital number with no CDF row leaves totalCDF empty rather than zero.
    QVERIFY(!modCDF::ReadCdfFacts(db, "OP77B", "H0").totalCDF.has_value());

    QVERIFY(modCDF::ComputeCDF("OP77B", "H9")); // paid -100 - 300 = -400; balance 3,400
    frmCdfViewing* w = qui::instance<frmCdfViewing>();
    QCOMPARE(w->paidCDF(), pesos("-400"));
    QCOMPARE(w->cdfBalance(), pesos("3400"));
    // HospBill 150 is the PA charge 250 less the CP credit 100; NetHospBill is 150 - 3,000 + 400 =
    // -2,450.
    QCOMPARE(w->hospBill(), pesos("150"));
    QCOMPARE(w->netHospBill(), pesos("-2450"));
}

void TstCdf::failureHidesTheButtonWithZeroFigures()
{
    TestDb t;
    hdb::registerProcedures();
    t->exec("INSERT INTO BILLING..tbParsCDFTransaction(HospNum, TransDate, Amount) VALUES ('H9', '2026-03-01', 1000)");
    QVERIFY(modCDF::ComputeCDF("900001", "H9"));
    // The registered procedure is copied out so it can be put back at the end for the later tests,
    // which share the registry.
    const qdb::Procedure original = *qdb::ProcedureRegistry::find("Billing..sp_Pars_Get_UtilizedCDF");
    qdb::ProcedureRegistry::add("Billing..sp_Pars_Get_UtilizedCDF", [](qdb::Database&, const QStringList&) -> qdb::RecordSet {
        throw qdb::DbError("Billing..sp_Pars_Get_UtilizedCDF", "no such table: tbParsCDFUtilized");
    });
    // A DbError from the utilized read makes ComputeCDF return false and leaves the window's
    // figures, TotalCDF included, at zero.
    QVERIFY(!modCDF::ComputeCDF("900001", "H9"));
    QCOMPARE(qui::instance<frmCdfViewing>()->totalCDF(), Money());
    qdb::ProcedureRegistry::add("Billing..sp_Pars_Get_UtilizedCDF", [](qdb::Database&, const QStringList&) {
        return qdb::RecordSet(QStringList{"Amount"}, {}); // no row: nothing utilized
    });
    // No utilized row is not a failure, so ComputeCDF succeeds again.
    QVERIFY(modCDF::ComputeCDF("900001", "H9"));
    qdb::ProcedureRegistry::add("Billing..sp_Pars_Get_UtilizedCDF", original);
}

void TstCdf::outPatientRequestShowsTheButtonAndTheFigures()
{
    // TestDb(true) is expected to hold demo out-patients, one with a CDF row; the queries below
    // find them rather than naming them.
    TestDb t(true);
    qui::MsgScript::enable();
    // The request window needs the patient search, the employee code and both sets of openers
    // before frmOutRequest can be opened by name.
    gobjPatientSearch.reset(new clsPatientSearch);
    gstrEmployeeCode = "1002";
    requests::registerOpeners();
    billing::registerOpeners();
    // The demo out-patient with a CDF: 5,000.00 of which 1,200.00 utilized.
    const qdb::RecordSet cdfPatient = t->query("SELECT o.IdNum FROM PATIENT_DATA..tbOutPatient o JOIN "
                                               "BILLING..tbParsCDFTransaction c ON c.HospNum = o.HospNum LIMIT 1");
    QVERIFY(!cdfPatient.isEmpty());
    const QString withCdf = cdfPatient.text(0, 0);
    // The second patient must differ from the first, have null DcrDate and BillingDate and no CDF
    // row, so its window is expected to hide the button.
    const QString without =
        t->scalar("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum <> ? AND DcrDate IS NULL "
                  "AND BillingDate IS NULL AND HospNum NOT IN (SELECT HospNum FROM BILLING..tbParsCDFTransaction) "
                  "ORDER BY IdNum LIMIT 1",
                  {withCdf})
            .toString();
    QVERIFY(!without.isEmpty());

    bool visible = true;
    QString paid;
    // Runs once when frmOutRequest opens modally: records whether the CDF button is visible within
    // the window, queues a handler for the frmCdfViewing the click opens, clicks only when the
    // button shows, then closes.
    qui::ModalScript::once("frmOutRequest", [&](QWidget* w) {
        auto* r = static_cast<RequestEntryWindow*>(w);
        visible = r->cmdCDF->isVisibleTo(r);
        qui::ModalScript::once<frmCdfViewing>([&](frmCdfViewing* v) { paid = v->txtPaidCDF->text(); });
        if (visible)
            r->cmdCDF->click();
        r->close();
    });
    openers::OutRequest h;
    h.IdNumber = withCdf;
    QVERIFY(openers::open("frmOutRequest", h));
    QVERIFY(visible);
    QCOMPARE(paid, QString("(1,500.00)")); // the CP line -300 less the 1,200 utilized

    // Reset between the two opens so the first run's windows and any unused handler cannot affect
    // the second.
    qui::ModalScript::reset();
    qui::resetWindows();
    qui::ModalScript::once("frmOutRequest", [&](QWidget* w) {
        auto* r = static_cast<RequestEntryWindow*>(w);
        visible = r->cmdCDF->isVisibleTo(r);
        r->close();
    });
    h.IdNumber = without;
    // Set back to true so the check below fails if the handler never ran.
    visible = true;
    QVERIFY(openers::open("frmOutRequest", h));
    QVERIFY2(!visible, qPrintable(without + ": " + qui::MsgScript::texts().join(" | ")));
    // This test set the patient search and registered openers itself, so it clears them and
    // releases the globals.
    qui::resetWindows();
    openers::clear();
    modGlobals::ReleaseAll();
}

QTEST_MAIN(TstCdf)
#include "tst_cdf.moc"
