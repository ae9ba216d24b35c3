// The stored procedures of the hospital database against their declared signatures: every
// procedure declares one, runs on the demo hospital with each argument count it accepts and returns
// the columns it declares, in order; any other count is refused before the procedure runs.
#include "support/TestDb.h"

#include <QtTest>

using qdb::DbError;
using qdb::ProcedureRegistry;
using qdb::ProcedureSignature;

namespace {

// A plausible value of each parameter name the procedures use, on the demo hospital. A procedure
// with a parameter name not listed here fails the test: add a sample for it.
const QHash<QString, QString>& samples()
{
    // Built once on first use and kept for the whole run. A value is chosen only by the
    // parameter's name, so every procedure with that parameter gets the same sample. Each value is
    // a string, so every argument reaches the procedure as text.
    static const QHash<QString, QString> s = {
        {"PatientType", "I"},
        {"LastName", "A"},
        {"SearchKind", "L"},
        {"CashPatient", "N"},
        {"FirstName", ""},
        {"IdNum", ""},
        {"HospNum", ""},
        {"CurrentOnly", "1"},
        {"SearchType", "0"},
        {"Criteria", ""},
        {"EmployeeID", "1001"},
        {"LogSequence", "1"},
        {"MadeAt", "2024-01-02 08:00:00"},
        {"Remarks", "LogIn:"},
        {"LoginDate", "03/05/2026 09:05:12 AM"},
        {"Workstation", ""},
        {"Module", "PA"},
        {"Action", "TEST"},
        {"UserID", "1001"},
        {"Password", "chief1001"},
        {"DeptCode", "PA"},
        {"ItemID", "10101"},
        {"LocationID", "R"},
        {"RoomID", "301"},
        {"RevenueID", "PA"},
        {"Mode", "0"},
        {"NewWalkInNum", "W9999"},
        {"WalkInNum", "W1001"},
        {"MiddleName", ""},
        {"HouseStreet", ""},
        {"Barangay", ""},
        {"ZipCode", ""},
        {"Sex", "M"},
        {"BirthDate", "1/2/1990"},
        {"CivilStatus", "1"},
        {"Age", "36"},
        {"PatientKind", "A"},
        {"SearchBy", "0"},
        {"SearchText", "A"},
        {"AsOf", "03/05/2026"},
        {"RefNurseReq", "NR501"},
        {"RefNum", "C1001PA"},
        {"Description", "ARTERIAL BLOOD GAS "},
        {"Quantity", "1"},
        {"Amount", "1500.00"},
        {"RequestNum", "900001"},
        {"DoctorID", ""},
        {"NurseRequestNum", ""},
        {"Formtype", ""},
        {"ChargeFlag", "0"},
        {"StatFlag", "N"},
        {"ReaderFee", "0"},
        {"DoctorName", ""},
        {"SlipDescription", ""},
        {"ProcessBy", "1001"},
        {"NurseStage", "0"},
        {"TransDate", "03/05/2026 09:05:12 AM"},
        {"DeptRevenue", ""},
        {"ChargeKind", "D"},
        {"MarkupPct", "0"},
        {"PatIdNum", "300001"},
        {"Frequency", "PRN"},
        {"Blank", " "},
        {"Blank2", " "},
        {"RequestDate", "03/05/2026 09:05:12 AM"},
        {"RequestingDept", "PA"},
        {"IsCSR", "Y"},
        {"IsGeneric", "0"},
        {"Zero1", "0"},
        {"Zero2", "0"},
        {"Zero3", "0"},
        {"ZeroBare", "0"},
        {"Empty1", ""},
        {"Empty2", ""},
        {"RegistrationNum", ""},
        {"StartDate", "03/01/2026"},
        {"EndDate", "03/05/2026"},
        {"AssessNum", "PA3006"},
        {"EmployeeRights", "|1|2"},
        {"UpdatedBy", "1001"},
        {"AccessSaveMode", "A"},
        {"AccessItemID", "0"},
        {"ItemStatus", "A"},
        {"StartDate", "03/01/2026"},
        {"EndDate", "03/31/2026"},
        {"LogSearchKind", "3"},
        {"LogSearchArgument", ""},
        {"LogSearchExtra", ""},
        {"DateFrom", "03/01/2026"},
        {"DateTo", "03/31/2026"},
        {"CensusDate", "2026/03/05"},
        {"CensusOption", ""},
        {"PatientGroup", "C"},
        {"PatientClass", "3"},
        {"ReportItem", "ABG"},
        {"DateOrder", "03/05/2026 09:05:12 AM"},
        {"DateGiven", "03/05/2026"},
        {"TimeGiven", "03/05/2026 09:20:00 AM"},
        {"Medicine", "SALBUTAMOL NEB"},
        {"Counter", "1"},
        {"PulmoTherapist1", "A. SANTOS"},
        {"PulmoTherapist2", ""},
        {"PulmoTherapist3", ""},
        {"RequestCode", "01"},
        {"PatientIdNum", "5001"},
        {"SaveMode", "0"},
        {"ResultDate", "03/05/2026 09:30:00 AM"},
        {"Result", ""},
        {"Code", ""},
        {"Value1", ""}, {"Value2", ""}, {"Value3", ""}, {"Value4", ""}, {"Value5", ""}, {"Value6", ""}, {"Value7", ""}, {"Value8", ""}, {"Value9", ""}, {"Value10", ""}, {"Value11", ""}, {"Value12", ""}, {"Value13", ""}, {"Value14", ""}, {"Value15", ""}, {"Value16", ""}, {"Value17", ""}, {"Value18", ""}, {"Value19", ""}, {"Value20", ""}, {"Value21", ""}, {"Value22", ""}, {"Value23", ""}, {"Value24", ""}, {"Value25", ""}, {"Value26", ""},
        {"OrNumber", ""},
        {"PatientName", "DELA CRUZ, JUAN A"},
        {"LineNo", "9"},
        {"RoutinePrice", "1500.00"},
        {"OtherInfo", "0"},
        {"OtherDoctor", ""},
        {"Reader1", ""},
        {"Reader2", ""},
        {"Reader3", ""},
        {"Processed", "N"},
        {"CashOrNum", "OR500101"},
        {"Trial1", "320 L/min"},
        {"Trial2", "340"},
        {"Trial3", ""},
        {"Pulmonologist", ""},
        {"Height", "165 cm"},
    };
    return s;
}

// Takes the list by value and sorts the copy, so the data rows come in the same alphabetical order
// whatever order ProcedureRegistry::names returns.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

// Every test reads one registry, filled once in initTestCase. The data functions read it again
// when they build their rows.
class TstProcedures : public QObject {
    Q_OBJECT
private slots:
    // Must come before any data function, since each one reads the registry to build its rows.
    // QtTest calls initTestCase before them.
    void initTestCase() { hdb::registerProcedures(); }

    void everyProcedureDeclaresItsSignature();
    void eachFormRunsWithItsDeclaredColumns_data();
    void eachFormRunsWithItsDeclaredColumns();
    void wrongArgumentCountIsRefusedBeforeRunning_data();
    void wrongArgumentCountIsRefusedBeforeRunning();
    void countsAreTold_data();
    void countsAreTold();
};

// Checks the registry as a whole: every name has a signature, every accepted count lies between
// zero and the number of parameters, and every parameter has a sample. Together these let the data
// functions below build arguments for every form.
void TstProcedures::everyProcedureDeclaresItsSignature()
{
    const QStringList names = sorted(ProcedureRegistry::names());
    // A lower bound that fails when only a handful of procedures got registered.
    QVERIFY(names.size() > 20);
    for (const QString& name : names) {
        const ProcedureSignature* sig = ProcedureRegistry::signature(name);
        QVERIFY2(sig, qPrintable(name + " declares no signature"));
        for (int n : sig->acceptedCounts())
            QVERIFY2(n >= 0 && n <= sig->params.size(), qPrintable(name + ": a count beyond its parameters"));
        for (const QString& p : sig->params)
            QVERIFY2(samples().contains(p), qPrintable(name + ": no sample value for the parameter " + p));
    }
    // One known and one unknown name check that signature() tells them apart, returning null for
    // the unknown one.
    QVERIFY(ProcedureRegistry::signature("PASSWORD..sp_QEL_CheckLogin"));
    QVERIFY(!ProcedureRegistry::signature("CLINICAL_AREA..sp_no_such_procedure"));
}

// One row per procedure and accepted count, named like name/2. Each shorter form of a procedure
// with optional trailing parameters is then run on its own.
void TstProcedures::eachFormRunsWithItsDeclaredColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    for (const QString& name : sorted(ProcedureRegistry::names())) {
        const ProcedureSignature* sig = ProcedureRegistry::signature(name);
        if (!sig)
            continue; // reported by everyProcedureDeclaresItsSignature
        for (int n : sig->acceptedCounts())
            QTest::addRow("%s/%d", qPrintable(name), n) << name << n;
    }
}

// Passes the first count samples, in declared parameter order, to the procedure on a fresh demo
// hospital. It then compares the column names of the result with the declared ones, position by
// position.
void TstProcedures::eachFormRunsWithItsDeclaredColumns()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    TestDb t(true);
    // Copied out of the registry. The pointer cannot be null here, because the data function made
    // no row for a name without a signature.
    const ProcedureSignature sig = *ProcedureRegistry::signature(name);
    QVariantList args;
    // A parameter with no sample gives a default-constructed QString.
    // everyProcedureDeclaresItsSignature reports that case separately.
    for (int i = 0; i < count; ++i)
        args << samples().value(sig.params[i]);
    qdb::RecordSet rs;
    try {
        // A DbError is caught and turned into a test failure that carries its message.
        rs = t->call(name, args);
    } catch (const DbError& e) {
        QFAIL(e.what());
    }
    QCOMPARE(rs.columnCount(), int(sig.columns.size()));
    // A declared column may list alternatives separated by '|'. For example, "A|B" accepts a
    // column named A or one named B, compared case-sensitively.
    for (int c = 0; c < rs.columnCount(); ++c)
        QVERIFY2(sig.columns[c].split('|').contains(rs.columnName(c)),
                 qPrintable(QStringLiteral("column %1 is \"%2\", declared \"%3\"").arg(c).arg(rs.columnName(c), sig.columns[c])));
}

// Picks the counts just outside each accepted one. For accepted {1, 2, 4} with four parameters,
// the set starts as {5}. The count 1 adds 0, the count 2 adds 3, and the count 4 adds 3 again and
// 5 again. The rows are 0, 3 and 5, each once.
void TstProcedures::wrongArgumentCountIsRefusedBeforeRunning_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    for (const QString& name : sorted(ProcedureRegistry::names())) {
        const ProcedureSignature* sig = ProcedureRegistry::signature(name);
        if (!sig)
            continue;
        const QList<int> ok = sig->acceptedCounts();
        // Starts with one more than the number of parameters. That count is never accepted,
        // because every accepted count is checked above to be at most params.size().
        QSet<int> wrong{int(sig->params.size()) + 1};
        for (int n : ok) {
            // The n > 0 check keeps -1 out of the rows when zero arguments are accepted.
            if (n > 0 && !ok.contains(n - 1))
                wrong.insert(n - 1);
            if (!ok.contains(n + 1))
                wrong.insert(n + 1);
        }
        // QSet keeps no order, so the counts are sorted to keep the row names the same from run to
        // run.
        QList<int> counts = wrong.values();
        std::sort(counts.begin(), counts.end());
        for (int n : counts)
            QTest::addRow("%s/%d", qPrintable(name), n) << name << n;
    }
}

// The refusal names the procedure and the counts it takes, and nothing was written: the demo file
// is the same as before the call, row for row.
void TstProcedures::wrongArgumentCountIsRefusedBeforeRunning()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    TestDb t(true);
    const ProcedureSignature sig = *ProcedureRegistry::signature(name);
    QVariantList args;
    // A count beyond the declared parameters has no name: sig.params.value(i) gives an empty name,
    // which has no sample, so "x" is passed.
    for (int i = 0; i < count; ++i)
        args << samples().value(sig.params.value(i), QStringLiteral("x"));
    // total_changes() is the SQLite function counting the rows changed on this connection since it
    // opened. Equal values before and after the call show that the refusal wrote nothing.
    auto changes = [&] { return t->scalar("SELECT total_changes()").toLongLong(); };
    const qlonglong before = changes();
    try {
        t->call(name, args);
        QFAIL("a wrong argument count must be refused");
    } catch (const DbError& e) {
        const QString msg = QString::fromUtf8(e.what());
        QVERIFY2(msg.startsWith(name), qPrintable(msg));
        QVERIFY2(msg.contains(QStringLiteral("takes %1 argument").arg(sig.countsText())), qPrintable(msg));
        QVERIFY2(msg.contains(QStringLiteral("but %1 were given").arg(count)), qPrintable(msg));
    }
    // The check runs after the catch, so it covers the refused call whatever its message was.
    QCOMPARE(changes(), before);
}

// A procedure of the tests' own: the refusal comes before the function runs, in every form.
void TstProcedures::countsAreTold_data()
{
    // Each row registers a procedure of its own. An empty counts list accepts only the full
    // parameter count, which is three in the two "exact" rows.
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("given");
    QTest::addColumn<QString>("told"); // empty: accepted
    QTest::newRow("exact, given") << QList<int>{} << 3 << QString();
    QTest::newRow("exact, one short") << QList<int>{} << 2 << QString("takes 3 argument(s)");
    QTest::newRow("optional tail, shortest") << QList<int>{1, 2, 4} << 1 << QString();
    QTest::newRow("optional tail, longest") << QList<int>{1, 2, 4} << 4 << QString();
    QTest::newRow("optional tail, between") << QList<int>{1, 2, 4} << 3 << QString("takes 1, 2 or 4 argument(s)");
    QTest::newRow("optional tail, none") << QList<int>{1, 2, 4} << 0 << QString("takes 1, 2 or 4 argument(s)");
    QTest::newRow("two forms") << QList<int>{2, 3} << 5 << QString("takes 2 or 3 argument(s) (A, B, C, D)");
}

void TstProcedures::countsAreTold()
{
    QFETCH(QList<int>, counts);
    QFETCH(int, given);
    QFETCH(QString, told);
    TestDb t;
    int ran = 0;
    QStringList params{"A", "B", "C"};
    // The parameters are matched to the row: three names by default, and a fourth when the longest
    // form takes four. The two-form row gets four names, so its refusal lists A to D and 5 lies
    // beyond them.
    if (!counts.isEmpty() && counts.last() == 4)
        params << "D";
    if (counts == QList<int>{2, 3})
        params = {"A", "B", "C", "D"};
    // The function counts its runs in ran and returns the number of arguments it received as a
    // one-row column n, so an accepted row can check both.
    ProcedureRegistry::add("CLINICAL_AREA..sp_test_forms", {params, counts, {"n"}}, [&ran](qdb::Database&, const QStringList& a) {
        ++ran;
        return qdb::RecordSet({"n"}, {{QVariant(qlonglong(a.size()))}});
    });
    QVariantList args;
    for (int i = 0; i < given; ++i)
        args << i;
    if (told.isEmpty()) {
        // The call spells the name in another case and with .dbo. in place of the double dot, so
        // the lookup has to treat these spellings as one procedure.
        QCOMPARE(t->call("Clinical_Area.dbo.SP_TEST_FORMS", args).text(0, 0), QString::number(given));
        QCOMPARE(ran, 1);
        return;
    }
    try {
        t->call("Clinical_Area.dbo.SP_TEST_FORMS", args);
        QFAIL("refused");
    } catch (const DbError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("sp_test_forms", Qt::CaseInsensitive), e.what());
        QVERIFY2(QString::fromUtf8(e.what()).contains(told), e.what());
    }
    // The count is checked before the function would be entered, so ran stays at 0.
    QCOMPARE(ran, 0);
    // a stand-in put in place by a test keeps the declared signature
    ProcedureRegistry::add("CLINICAL_AREA..sp_test_forms", [&ran](qdb::Database&, const QStringList&) {
        ++ran;
        return qdb::RecordSet();
    });
    // The same arguments are still refused after the function is registered again without a
    // signature, and it still never runs.
    QVERIFY_THROWS_EXCEPTION(DbError, t->call("CLINICAL_AREA..sp_test_forms", args));
    QCOMPARE(ran, 0);
}

QTEST_GUILESS_MAIN(TstProcedures)
#include "tst_procedures.moc"
