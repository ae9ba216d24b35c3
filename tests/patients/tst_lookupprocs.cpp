// The look-up procedures: which patients each search finds, and the columns the windows read.
#include "PatientFixture.h"

#include "hospitaldb/HospitalDb.h"
#include "platform/db/DateText.h"

#include <QtTest>

using namespace fixture;

// Each test slot runs against a fresh database that init builds and cleanup drops. Every slot
// whose name ends in _data feeds table rows to the slot of the same name without that ending.
class TstLookupProcs : public QObject {
    Q_OBJECT
private slots:
    // The fixed clock makes "today" 2026-03-05. That decides which walk-ins are listed as today's
    // and the ages the choosers compute.
    void init();
    // Dropping the database here means no rows or schema changes carry over from one test, or one
    // data row, to the next.
    void cleanup() { m_t.reset(); }

    void finds_data();
    void finds();
    void listColumns();
    void chooserColumns();
    void currentNamesFollowChanges();
    void demoHospitalShowsEveryCase();
    void choosersListEveryMatch_data();
    void choosersListEveryMatch();
    void sameResultsAsTheStatementsBefore_data();
    void sameResultsAsTheStatementsBefore();
    void everyStayFollowsChanges();
    void olderFileGetsEveryStay();
    void thousandsOfDifferentNames();

private:
    // Owned by the test object. init creates it, demoHospitalShowsEveryCase replaces it, and
    // cleanup releases it.
    std::unique_ptr<TestDb> m_t;
    // Valid only between init and cleanup, because it dereferences m_t.
    qdb::Database& db() { return m_t->db(); }
};

void TstLookupProcs::init()
{
    m_t = std::make_unique<TestDb>();
    // W1001 and W2001 are walk-ins on this day and W1002 a year earlier, so only the first two
    // count as today's. Every age is computed against this date.
    db().setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(15, 0)); });
    // Six patient records. JANE DOE (100005) is only registered, never admitted, so an in-patient
    // search for "DOE, JA" finds nobody.
    master(db(), "100001", "SANTOS", "MARIA");
    master(db(), "100002", "SANTOS", "JUAN");
    master(db(), "100003", "SALAZAR", "PEDRO");
    master(db(), "100004", "DOE", "JOHN");
    master(db(), "100005", "DOE", "JANE");
    master(db(), "100006", "O'NEAL", "ROSE");
    // Of the four admissions, 300002 is discharged, so the admitted list is 300001, 300003 and
    // 300004.
    admission(db(), "300001", "100001");
    admission(db(), "300002", "100002", "2026-03-03 10:00:00", 0, "2026-03-03 09:00:00"); // went home
    admission(db(), "300003", "100004", QVariant(), 1); // cash basis
    admission(db(), "300004", "100006", "2026-03-05 08:00:00"); // bill closed
    // 500001B stays open. 500002B is given later times and counts as closed: the open-only OPD
    // search misses it, while the all-registrations search finds it.
    registration(db(), "500001B", "100003", "C0001");
    registration(db(), "500002B", "100005", "100005", QVariant(), 0, "2026-03-04 09:00:00", "2026-03-04 11:00:00");
    // Walk-ins are looked up in their own table. W2001 shares JOHN DOE's name but appears only in
    // walk-in results.
    walkIn(db(), "W1001", "SMITH", "ANA", "2026-03-05 09:00:00");
    walkIn(db(), "W1002", "SMITH", "BEA", "2025-03-05 09:00:00");
    walkIn(db(), "W2001", "DOE", "JOHN", "2026-03-05 11:00:00");
}

// Each row names a procedure and its text arguments. It also gives the result column that holds
// the stay or walk-in number, and the numbers expected. The in-patient list puts its number in
// column 1, after the hospital number, and the choosers put theirs in column 0.
void TstLookupProcs::finds_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("numberColumn");
    QTest::addColumn<QStringList>("numbers"); // sorted

    const QString all = "Clinical_Area..sp_pulmoGet_patient";
    const QString byLast = "Clinical_Area..sp_pulmoget_patientbylastname";
    const QString byFirst = "Clinical_Area..sp_pulmoget_patientbyfirstname";
    const QString byId = "Clinical_Area..sp_pulmoget_patientbyidnum";
    const QString byHosp = "Clinical_Area..sp_pulmoget_patientbyhospnum";
    // "I" with no name lists admitted patients whose stay has no discharge date, which leaves out
    // 300002.
    QTest::newRow("admitted patients") << all << QStringList{"I"} << 1 << QStringList{"300001", "300003", "300004"};
    // "SA" matches SANTOS and SALAZAR. JUAN SANTOS is discharged and PEDRO SALAZAR is only
    // registered, so MARIA SANTOS alone is found.
    QTest::newRow("last name prefix") << byLast << QStringList{"I", "SA"} << 1 << QStringList{"300001"};
    QTest::newRow("any case") << byLast << QStringList{"I", "santos"} << 1 << QStringList{"300001"};
    QTest::newRow("apostrophe") << byLast << QStringList{"I", "O'NEAL"} << 1 << QStringList{"300004"};
    // The percent sign is matched as a literal character rather than as a wildcard, and no stored
    // last name contains it.
    QTest::newRow("percent is a character") << byLast << QStringList{"I", "%"} << 1 << QStringList{};
    QTest::newRow("last, first") << byFirst << QStringList{"I", "DOE", "JOHN"} << 1 << QStringList{"300003"};
    // The blank after the comma is dropped before matching, so " JOHN" behaves like "JOHN".
    QTest::newRow("first name with its blank") << byFirst << QStringList{"I", "DOE", " JOHN"} << 1 << QStringList{"300003"};
    // An empty first name adds no condition, so every admitted DOE is found. Only JOHN qualifies.
    QTest::newRow("empty first name") << byFirst << QStringList{"I", "DOE", ""} << 1 << QStringList{"300003"};
    // An empty last name matches any last name, so "MA" finds MARIA SANTOS by her first name
    // alone.
    QTest::newRow("empty last name") << byFirst << QStringList{"I", "", "MA"} << 1 << QStringList{"300001"};
    QTest::newRow("first name of nobody admitted") << byFirst << QStringList{"I", "DOE", "JA"} << 1 << QStringList{};
    QTest::newRow("admission number") << byId << QStringList{"I", "300003"} << 1 << QStringList{"300003"};
    // Admission numbers match by prefix. "30000" covers every open admission, and discharged
    // 300002 is still left out.
    QTest::newRow("admission number prefix")
        << byId << QStringList{"I", "30000"} << 1 << QStringList{"300001", "300003", "300004"};
    QTest::newRow("discharged admission") << byId << QStringList{"I", "300002"} << 1 << QStringList{};
    QTest::newRow("hospital number") << byHosp << QStringList{"I", "100006"} << 1 << QStringList{"300004"};
    // With no name, "W" lists only the walk-ins of the clock's day.
    QTest::newRow("walk-ins of today") << all << QStringList{"W"} << 0 << QStringList{"W1001", "W2001"};
    // A walk-in search by name is not limited to today, so the 2025 walk-in W1002 is found too.
    QTest::newRow("walk-ins by last name") << byLast << QStringList{"W", "SMITH"} << 0 << QStringList{"W1001", "W1002"};
    QTest::newRow("walk-ins by last, first")
        << "Clinical_Area..get_Pulmopatientbyfirstname" << QStringList{"W", "SMITH", "B"} << 0 << QStringList{"W1002"};
    // The hospital number matches by prefix whatever its case: "w1" finds W1001 and W1002 but not
    // W2001.
    QTest::newRow("walk-ins by hospital number") << byHosp << QStringList{"W", "w1"} << 0 << QStringList{"W1001", "W1002"};
    // "O" lists open registrations, which leaves out closed 500002B.
    QTest::newRow("open registrations") << all << QStringList{"O"} << 1 << QStringList{"500001B"};

    // The arguments are the flag ("0" for open only, "1" for all), then whether the text is a
    // number, then the text itself.
    const QString opd = "Clinical_Area..spGlobal_RegisteredOPD";
    QTest::newRow("OPD: open only") << opd << QStringList{"0", "0", ""} << 0 << QStringList{"500001B"};
    QTest::newRow("OPD: all") << opd << QStringList{"1", "0", ""} << 0 << QStringList{"500001B", "500002B"};
    QTest::newRow("OPD: by name") << opd << QStringList{"0", "0", "SAL"} << 0 << QStringList{"500001B"};
    // A number search finds the registration even when the flag asks for open ones only.
    QTest::newRow("OPD: a number whatever the flag") << opd << QStringList{"0", "1", "500002B"} << 0 << QStringList{"500002B"};
    // Registration numbers are exact, unlike admission numbers: "500001" does not find 500001B.
    QTest::newRow("OPD: numbers are exact") << opd << QStringList{"0", "1", "500001"} << 0 << QStringList{};
    QTest::newRow("OPD: empty key as number") << opd << QStringList{"0", "1", ""} << 0 << QStringList{};

    const QString regular = "Clinical_Area..spGlobal_RegularPatients";
    // "1" means current stays of both kinds: the three open admissions and the open registration.
    // 300002 and 500002B are closed and left out.
    QTest::newRow("regular: current stays") << regular << QStringList{"1", "0", ""} << 0
                                            << QStringList{"300001", "300003", "300004", "500001B"};
    QTest::newRow("regular: current by name") << regular << QStringList{"1", "0", "SANTOS"} << 0 << QStringList{"300001"};
    // "0" means every stay, so discharged 300002 joins 300001 under SANTOS.
    QTest::newRow("regular: every stay by name")
        << regular << QStringList{"0", "0", "SANTOS"} << 0 << QStringList{"300001", "300002"};
    QTest::newRow("regular: a registration number") << regular << QStringList{"0", "1", "500002B"} << 0 << QStringList{"500002B"};
    // With an empty flag, a number search still finds a discharged admission.
    QTest::newRow("regular: first look-up") << regular << QStringList{"", "1", "300002"} << 0 << QStringList{"300002"};

    const QString cash = "RADIOLOGY..spGlobal_CashPatients";
    QTest::newRow("cash: by name") << cash << QStringList{"1", "0", "SMITH"} << 0 << QStringList{"W1001", "W1002"};
    QTest::newRow("cash: by number") << cash << QStringList{"0", "1", "W1002"} << 0 << QStringList{"W1002"};
    // A number search compares the whole hospital number, so a name finds nothing.
    QTest::newRow("cash: a name is no number") << cash << QStringList{"", "1", "SMITH"} << 0 << QStringList{};
    // The walk-in number is found despite the surrounding blanks and the lower case.
    QTest::newRow("one walk-in") << "Clinical_Area..sp_searchcashpatient" << QStringList{" w1001 "} << 0 << QStringList{"W1001"};
    QTest::newRow("ward walk-in header") << "Clinical_Area..sp_pulmosearchcashpatient" << QStringList{" w1002 "} << 0
                                         << QStringList{"W1002"};
    QTest::newRow("ward walk-in header: unknown") << "Clinical_Area..sp_pulmosearchcashpatient" << QStringList{"W9999"} << 0
                                                  << QStringList{};
    // Only 300003 was admitted on a cash basis, so the cash lists hold it alone.
    QTest::newRow("cash in-patients") << "Clinical_Area..get_cashinpatient" << QStringList{} << 1 << QStringList{"300003"};
    QTest::newRow("cash in-patient list") << "Clinical_Area..sp_pulmoget_cashinpatient" << QStringList{} << 1
                                          << QStringList{"300003"};
}

// The arguments go in as strings. The numbers read from the chosen column are sorted before the
// comparison, so the procedure's row order does not matter here.
void TstLookupProcs::finds()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, args);
    QFETCH(int, numberColumn);
    QFETCH(QStringList, numbers);
    QVariantList values;
    for (const QString& a : args)
        values << a;
    const qdb::RecordSet rs = db().call(procedure, values);
    QStringList found;
    for (int r = 0; r < rs.rowCount(); ++r)
        found << rs.text(r, numberColumn);
    found.sort();
    QCOMPARE(found, numbers);
}

// The in-patient list has seven columns, checked by position. The rows come in name order, so row
// 0 is JOHN DOE and row 1 is ROSE O'NEAL.
void TstLookupProcs::listColumns()
{
    const qdb::RecordSet rs = db().call("Clinical_Area..sp_pulmoGet_patient", {"I"});
    QCOMPARE(rs.columnCount(), 7);
    QCOMPARE(rs.rowCount(), 3);
    // in name order: DOE (300003), O'NEAL (300004), SANTOS (300001)
    QCOMPARE(rs.text(0, 0), QString("100004"));
    QCOMPARE(rs.text(0, 1), QString("300003"));
    // The name is built as "last, first middle".
    QCOMPARE(rs.text(0, 2), QString("DOE, JOHN CRUZ"));
    // 300003 has no billing date, so the billed column is empty.
    QCOMPARE(rs.text(0, 3), QString());
    // "Not Okey" marks the cash-basis admission.
    QCOMPARE(rs.text(0, 5), QString("Not Okey"));
    QCOMPARE(rs.text(0, 6), QString("2N-201"));
    QCOMPARE(rs.text(1, 3), QString("03/05/2026")); // a billed date: the account is closed
    QCOMPARE(rs.text(1, 5), QString("Okey"));
}

void TstLookupProcs::chooserColumns()
{
    // The chooser is called by number, so one row comes back whatever the flag says.
    const qdb::RecordSet opd = db().call("Clinical_Area..spGlobal_RegisteredOPD", {"0", "1", "500001B"});
    // Only the first five columns are checked by position. The loop below checks the rest by name.
    QCOMPARE(opd.columns().mid(0, 5), (QStringList{"IDNum", "LastName", "FirstName", "MiddleName", "AdmDate"}));
    // The admission moment is shown as month/day/year with a 12-hour time.
    QCOMPARE(opd.text(0, "AdmDate"), QString("03/05/2026 02:05 PM"));
    // The age is computed on the clock's day, 2026-03-05, and returned as text.
    QCOMPARE(opd.text(0, "Age"), QString("45"));
    // The registration is open, so its discharge date is null.
    QVERIFY(opd.value(0, "DcrDate").isNull());
    for (const char* field : {"HospNum", "AccountNum", "Company", "BillingDate", "Sex", "BirthDate", "HouseStreet", "Barangay",
                              "Town", "Province", "CivilStatus"})
        QVERIFY2(opd.hasColumn(field), field);

    const qdb::RecordSet cash = db().call("RADIOLOGY..spGlobal_CashPatients", {"0", "1", "W2001"});
    // The cash chooser starts with the hospital number and registration date instead of the stay
    // number and admission date.
    QCOMPARE(cash.columns().mid(0, 5), (QStringList{"HospNum", "LastName", "FirstName", "MiddleName", "RegDate"}));
}

// Name searches over the patients who are in read the names of the current stays, which follow
// admissions, discharges, registrations and changes of the patients' names.
void TstLookupProcs::currentNamesFollowChanges()
{
    // Collects the admission numbers from column 1 of the in-patient list, sorted, so each call
    // can be compared with a literal list.
    auto byLast = [this](const QString& kind, const QString& name) {
        const qdb::RecordSet rs = db().call("Clinical_Area..sp_pulmoget_patientbylastname", {kind, name});
        QStringList ids;
        for (int r = 0; r < rs.rowCount(); ++r)
            ids << rs.text(r, 1);
        ids.sort();
        return ids;
    };
    QCOMPARE(byLast("I", "SANTOS"), QStringList{"300001"});
    // Discharging 300001 takes it off the list at once, with no other call needed.
    db().exec("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-03-05 12:00:00' WHERE IdNum = '300001'");
    QCOMPARE(byLast("I", "SANTOS"), QStringList{});
    // Clearing a discharge date puts the stay back under its patient's name.
    db().exec("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL WHERE IdNum = '300002'"); // back in
    QCOMPARE(byLast("I", "SANTOS"), QStringList{"300002"});

    // Renaming the patient's record moves the stay to the new name: the old prefix misses it and
    // the new one finds it.
    db().exec("UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELA PAZ' WHERE HospNum = '100004'");
    QCOMPARE(byLast("I", "DOE"), QStringList{});
    QCOMPARE(byLast("I", "DELA"), QStringList{"300003"});

    // The stay is found by name once the patient's record is written after it.
    admission(db(), "300009", "100009"); // admitted before the patient's record is written
    master(db(), "100009", "NUNEZ", "ELENA");
    QCOMPARE(byLast("I", "NU"), QStringList{"300009"});
    // Deleting the stay removes it from the list.
    db().exec("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = '300009'");
    QCOMPARE(byLast("I", "NU"), QStringList{});

    // Closing the registration removes it from the open list and from the open-only OPD chooser.
    // It stays visible when the OPD chooser lists all registrations.
    QCOMPARE(byLast("O", "SAL"), QStringList{"500001B"});
    db().exec("UPDATE PATIENT_DATA..tbOutPatient SET DcrDate = '2026-03-05 17:00:00' WHERE IdNum = '500001B'");
    QCOMPARE(byLast("O", "SAL"), QStringList{});
    QCOMPARE(db().call("Clinical_Area..spGlobal_RegisteredOPD", {"0", "0", "SAL"}).rowCount(), 0);
    QCOMPARE(db().call("Clinical_Area..spGlobal_RegisteredOPD", {"1", "0", "SAL"}).rowCount(), 1);

    // the names kept agree with the stays
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'I'").toInt(),
             db().scalar("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL").toInt());
}

// The demo hospital lists its admitted patients with every case the in-patient list refuses.
void TstLookupProcs::demoHospitalShowsEveryCase()
{
    // Assigning a new TestDb destroys the database that init built. The tests below see only the
    // one built with true.
    m_t = std::make_unique<TestDb>(true);
    const qdb::RecordSet rs = db().call("Clinical_Area..sp_pulmoGet_patient", {"I"});
    QCOMPARE(rs.rowCount(), db().scalar("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL").toInt());
    int closed = 0, cashBasis = 0, cleared = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // A billed date marks a closed account, "Not Okey" marks cash basis, and a clearance date
        // in the nurse's discharge notice marks a cleared patient. Each case must appear at least
        // once among the listed rows.
        closed += !rs.text(r, 3).isEmpty();
        cashBasis += rs.text(r, 5) == "Not Okey";
        cleared +=
            !db().scalar("SELECT PAClearDate FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?", {rs.text(r, 1)}).isNull();
    }
    QVERIFY(closed > 0);
    QVERIFY(cashBasis > 0);
    QVERIFY(cleared > 0);
    const qdb::RecordSet opd = db().call("Clinical_Area..spGlobal_RegisteredOPD", {"0", "0", ""});
    QVERIFY(opd.rowCount() > 0);
    const qdb::RecordSet all = db().call("Clinical_Area..spGlobal_RegisteredOPD", {"1", "0", ""});
    // Closed registrations exist, so listing all of them gives more rows than the open ones alone.
    QVERIFY(all.rowCount() > opd.rowCount());
    QVERIFY(db().scalar("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE Wexmora = 1 AND DcrDate IS NULL").toInt() > 0);
}

// No row cap: a name shared by hundreds of patients lists every one of them, in name order.
void TstLookupProcs::choosersListEveryMatch_data()
{
    // Every one of the 700 ZAMORA patients gets one admission, one registration and one walk-in.
    // The regular chooser therefore lists 2n rows, and each other chooser lists n.
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rows");
    const int n = 700;
    QTest::newRow("regular: current stays") << "Clinical_Area..spGlobal_RegularPatients" << QStringList{"1", "0", "ZAMORA"}
                                            << 2 * n;
    QTest::newRow("regular: every stay") << "Clinical_Area..spGlobal_RegularPatients" << QStringList{"0", "0", "ZAM"} << 2 * n;
    QTest::newRow("OPD: open registrations") << "Clinical_Area..spGlobal_RegisteredOPD" << QStringList{"0", "0", "ZAMORA"} << n;
    // "ZAMORA, N" matches every first name here, since all of them begin with N.
    QTest::newRow("OPD: every registration")
        << "Clinical_Area..spGlobal_RegisteredOPD" << QStringList{"1", "0", "ZAMORA, N"} << n;
    QTest::newRow("walk-ins") << "RADIOLOGY..spGlobal_CashPatients" << QStringList{"1", "0", "ZAMORA"} << n;
}

void TstLookupProcs::choosersListEveryMatch()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, args);
    QFETCH(int, rows);
    {
        // The 2800 writes are grouped in one transaction and committed before the procedure is
        // called.
        qdb::Transaction tx(db());
        for (int k = 0; k < 700; ++k) {
            // 37 and 700 share no factor, so k*37 % 700 takes each value from 0 to 699 exactly
            // once. For example, k=1 gives 37 and k=19 gives 703 % 700 = 3.
            const int i = (k * 37) % 700; // written out of name order
            // Zero-padding to four digits makes text order match number order, from N0000 to
            // N0699.
            const QString first = QStringLiteral("N%1").arg(i, 4, 10, QChar('0'));
            master(db(), QString::number(700000 + i), "ZAMORA", first);
            admission(db(), QString::number(800000 + i), QString::number(700000 + i));
            registration(db(), QStringLiteral("%1B").arg(900000 + i), QString::number(700000 + i), "C0001");
            walkIn(db(), QStringLiteral("W%1").arg(700000 + i), "ZAMORA", first);
        }
        tx.commit();
    }
    QVariantList values;
    for (const QString& a : args)
        values << a;
    const qdb::RecordSet rs = db().call(procedure, values);
    QCOMPARE(rs.rowCount(), rows);
    // Checks that first names never decrease from one row to the next. The two checks after it
    // show that neither end of the list was cut off.
    for (int r = 1; r < rs.rowCount(); ++r)
        QVERIFY2(rs.text(r - 1, "FirstName") <= rs.text(r, "FirstName"), qPrintable(QString::number(r)));
    QCOMPARE(rs.text(0, "FirstName"), QString("N0000"));
    QCOMPARE(rs.text(rs.rowCount() - 1, "FirstName"), QString("N0699"));
}

// ---- The searches as they were written before the stays by name ------------------------------------
//
// The statements the choosers ran before every stay was kept under its patient's name, and the way
// their rows were shaped, as the reference the procedures' results are compared with. Their order
// is by name only; among equal names, every stay of a name prefix came in the order the large
// hospital's plan gave (admissions first, then the patient's hospital number, the latest stay first),
// which the reference states. Every stay of every patient (no name at all) still runs the statement
// as it was.
namespace reference {

// Appends the highest surrogate pair, so every string that starts with the prefix sorts at or
// after the prefix and before this end. The range [prefix, prefixEnd) therefore selects the prefix
// matches without using LIKE.
QString prefixEnd(const QString& prefix) { return prefix + QChar(0xDBFF) + QChar(0xDFFF); }

// An empty prefix adds no condition and no parameters, so an empty name part matches everything.
// Otherwise two placeholders and two parameters are appended together, which keeps them in the
// same order.
void addPrefix(QString& where, qdb::Params& params, const QString& column, const QString& prefix)
{
    if (prefix.isEmpty())
        return;
    where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(column);
    params << prefix << prefixEnd(prefix);
}

// Splits at the first comma and trims both sides. For example, "SANTOS, MA" gives ("SANTOS",
// "MA"), "  sa  " gives ("sa", ""), ", MA" gives ("", "MA"), and "SANTOS," gives ("SANTOS", "").
std::pair<QString, QString> nameKey(const QString& text)
{
    const qsizetype p = text.indexOf(QLatin1Char(','));
    if (p < 0)
        return {text.trimmed(), QString()};
    return {text.left(p).trimmed(), text.mid(p + 1).trimmed()};
}

// Turns a stored moment into the chooser's text. Null stays null and blank text becomes an empty
// string. "2026-03-04T07:05:00" becomes "03/04/2026 07:05 AM". Hour 0 shows as 12 AM and hour 23
// as 11 PM. A date with no time keeps only "MM/dd/yyyy". Other forms go through qdt::parse, and
// text it cannot read comes back trimmed and unchanged.
QVariant moment(const QVariant& stored)
{
    if (stored.isNull())
        return stored;
    const QString s = stored.toString().trimmed();
    if (s.isEmpty())
        return QString();
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        QString out = s.mid(5, 2) + QLatin1Char('/') + s.mid(8, 2) + QLatin1Char('/') + s.left(4);
        // The time is added only when a colon sits where hours end. A moment without seconds, such
        // as "2026-03-05 23:59", still qualifies.
        if (s.size() >= 16 && s.at(13) == QLatin1Char(':')) {
            const int h = s.mid(11, 2).toInt();
            const int h12 = h % 12 == 0 ? 12 : h % 12;
            out += QStringLiteral(" %1:%2 %3")
                       .arg(h12, 2, 10, QLatin1Char('0'))
                       .arg(s.mid(14, 2))
                       .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
        }
        return out;
    }
    const QDateTime t = qdt::parse(s);
    return t.isValid() ? QVariant(qdt::saveStamp(t)) : QVariant(s);
}

// Same year-first rewrite as moment, without the time, so " 1970-01-01" gives "01/01/1970". Other
// forms such as "03/15/1985" are read by qdt::parseDate and written back by qdt::usDate.
// Unreadable text, including empty text, is returned trimmed.
QVariant day(const QVariant& stored)
{
    if (stored.isNull())
        return stored;
    const QString s = stored.toString().trimmed();
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-'))
        return s.mid(5, 2) + QLatin1Char('/') + s.mid(8, 2) + QLatin1Char('/') + s.left(4);
    const QDate d = qdt::parseDate(s);
    return d.isValid() ? QVariant(qdt::usDate(d)) : QVariant(s);
}

// A null or unreadable birth date gives a null age. Otherwise the age on today is returned as
// text.
QVariant age(const QVariant& stored, const QDate& today)
{
    const QDate b = stored.isNull() ? QDate() : qdt::parseDate(stored.toString());
    return b.isValid() ? QVariant(QString::number(qdt::ageOn(b, today))) : QVariant();
}

// 'K' keep, 'M' moment, 'D' day, 'A' age of the raw column (one letter and one raw column per
// result column).
qdb::RecordSet shaped(const qdb::RecordSet& raw, const QStringList& names, const QList<int>& from, const QString& shapes,
                      const QDate& today)
{
    std::vector<QVariantList> rows;
    for (int r = 0; r < raw.rowCount(); ++r) {
        QVariantList row;
        for (qsizetype i = 0; i < from.size(); ++i) {
            const QVariant v = raw.value(r, from[i]);
            switch (shapes.at(i).toLatin1()) {
            case 'M': row << moment(v); break;
            case 'D': row << day(v); break;
            case 'A': row << age(v, today); break;
            default: row << v; break;
            }
        }
        rows.push_back(row);
    }
    return qdb::RecordSet(names, std::move(rows));
}

const char* kPerson = "m.LastName, m.FirstName, m.MiddleName";
const char* kDetails = "m.Sex, m.BirthDate, m.HouseStreet, m.Barangay, m.Town, m.Province, m.CivilStatus";

// A number search matches IdNum exactly and ignores both flag and name. Flag "0" finds open
// registrations through the names kept in tbLookupStay, ordered by name and then admission moment.
// Any other flag finds every registration by the patient's current record, ordered by name,
// hospital number, latest stay first, then IdNum. A number search adds no ORDER BY.
qdb::RecordSet registeredOpd(qdb::Database& db, const QString& flag, bool byNumber, const QString& text)
{
    QString from, where, tail;
    qdb::Params params;
    if (byNumber) {
        from = "PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum";
        where = " AND o.IdNum = ?";
        params << text;
    } else {
        const auto [last, first] = nameKey(text);
        if (flag == "0") {
            addPrefix(where, params, "s.LastName", last);
            addPrefix(where, params, "s.FirstName", first);
            from = "CLINICAL_AREA..tbLookupStay s CROSS JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = s.IdNum "
                   "CROSS JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum";
            where += " AND s.Kind = 'O' AND o.DcrDate IS NULL";
            tail = " ORDER BY s.LastName, s.FirstName, o.AdmDate";
        } else {
            addPrefix(where, params, "m.LastName", last);
            addPrefix(where, params, "m.FirstName", first);
            from = "PATIENT_DATA..tbMaster m CROSS JOIN PATIENT_DATA..tbOutPatient o ON o.HospNum = m.HospNum";
            tail = " ORDER BY m.LastName, m.FirstName, m.HospNum, o.AdmDate DESC, o.IdNum";
        }
    }
    // The company is left-joined on the account number, so a registration with no matching company
    // still appears, with a null Company.
    const QString sql = QStringLiteral("SELECT o.IdNum, %1, o.AdmDate, o.HospNum, o.AccountNum, c.Company, o.DcrDate, "
                                       "o.BillingDate, %2 FROM %3 "
                                       "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = o.AccountNum "
                                       "WHERE 1 = 1%4%5")
                            .arg(kPerson, kDetails, from, where, tail);
    return shaped(db.query(sql, params),
                  {"IDNum", "LastName", "FirstName", "MiddleName", "AdmDate", "HospNum", "AccountNum", "Company", "DcrDate",
                   "BillingDate", "Sex", "BirthDate", "Age", "HouseStreet", "Barangay", "Town", "Province", "CivilStatus"},
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12, 13, 14, 15, 16}, "KKKKMKKKMMKDAKKKKK", db.now().date());
}

// Builds one SELECT for admissions and one for registrations and joins them with UNION ALL. Each
// part appends its own parameters as it is built, so the admission parameters come first, matching
// the order of the placeholders.
qdb::RecordSet regularPatients(qdb::Database& db, const QString& flag, bool byNumber, const QString& text)
{
    const bool current = flag == "1";
    const auto [last, first] = nameKey(text);
    qdb::Params params;
    auto part = [&](bool admission) {
        const QString table = admission ? "PATIENT_DATA..tbPatient" : "PATIENT_DATA..tbOutPatient";
        QString where;
        QString from = QStringLiteral("%1 s LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum").arg(table);
        if (byNumber) {
            where = " AND s.IdNum = ?";
            params << text;
        } else if (current) {
            where += admission ? " AND n.Kind = 'I'" : " AND n.Kind = 'O'";
            addPrefix(where, params, "n.LastName", last);
            addPrefix(where, params, "n.FirstName", first);
            where += " AND s.DcrDate IS NULL";
            from = QStringLiteral("CLINICAL_AREA..tbLookupStay n CROSS JOIN %1 s ON s.IdNum = n.IdNum "
                                  "CROSS JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum")
                       .arg(table);
        } else {
            addPrefix(where, params, "m.LastName", last);
            addPrefix(where, params, "m.FirstName", first);
        }
        // The seventh column is 'I' or 'O'. Admissions report their room, and registrations report
        // the literal 'OPD'.
        return QStringLiteral("SELECT s.IdNum, %1, s.AdmDate, s.HospNum, '%2', %3, %4, s.DcrDate FROM %5 WHERE 1 = 1%6")
            .arg(kPerson, admission ? "I" : "O", admission ? "s.RoomID" : "'OPD'", kDetails, from, where);
    };
    // A number search matches IdNum in both parts, so the text is bound twice.
    QString sql = part(true) + " UNION ALL " + part(false);
    // The outer sort is by last name, then first name. Every stay searched with a name is also
    // sorted by kind (admissions first), hospital number, latest admission moment and stay number.
    if (!byNumber)
        sql = QStringLiteral("SELECT * FROM (%1) ORDER BY 2, 3%2")
                  .arg(sql, current || (last.isEmpty() && first.isEmpty()) ? QString() : QStringLiteral(", 7, 6, 5 DESC, 1"));
    return shaped(db.query(sql, params),
                  {"IDNum", "LastName", "FirstName", "MiddleName", "AdmDate", "HospNum", "PatientType", "Room", "Sex",
                   "BirthDate", "Age", "HouseStreet", "Barangay", "Town", "Province", "CivilStatus", "DcrDate"},
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 10, 11, 12, 13, 14, 15}, "KKKKMKKKKDAKKKKKM", db.now().date());
}

// A number search matches the hospital number exactly, with no ORDER BY. A name search matches by
// prefix and sorts by last, then first name. Age is taken as stored, so no day is needed and
// QDate() is passed.
qdb::RecordSet cashPatients(qdb::Database& db, bool byNumber, const QString& text)
{
    QString where, order;
    qdb::Params params;
    if (byNumber) {
        where = " AND m.HospNum = ?";
        params << text;
    } else {
        const auto [last, first] = nameKey(text);
        addPrefix(where, params, "m.LastName", last);
        addPrefix(where, params, "m.FirstName", first);
        order = " ORDER BY m.LastName, m.FirstName";
    }
    return shaped(db.query("SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.RegDate, m.Sex, m.BirthDate, m.Age, "
                           "m.HouseStreet, m.Barangay, m.Town, m.Province, m.CivilStatus, m.ZipCode "
                           "FROM PATIENT_DATA..tbCashPatient m WHERE 1 = 1" +
                               where + order,
                           params),
                  {"HospNum", "LastName", "FirstName", "MiddleName", "RegDate", "Sex", "BirthDate", "Age", "HouseStreet",
                   "Barangay", "Town", "Province", "CivilStatus", "ZipCode"},
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "KKKKMKDKKKKKKK", QDate());
}

// The in-patient list by last name (sp_pulmoget_patientbylastname "I").
qdb::RecordSet admittedByLastName(qdb::Database& db, const QString& text)
{
    QString where = " AND s.Kind = ?";
    qdb::Params params{"I"};
    const auto [last, first] = nameKey(text);
    addPrefix(where, params, "s.LastName", last);
    addPrefix(where, params, "s.FirstName", first);
    // coalesce turns a missing name part into an empty string, so a patient with no middle name
    // still gets "LAST, FIRST " rather than a null name. Standing is "Not Okey" only when
    // tbPatient2 marks the stay as cash basis.
    const QString sql =
        QStringLiteral("SELECT a.HospNum, a.IdNum, coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || "
                       "coalesce(m.MiddleName, '') AS PatientName, a.BillingDate, a.DcrDate, "
                       "CASE WHEN p2.AskCashbasis = 1 THEN 'Not Okey' ELSE 'Okey' END AS Standing, a.RoomID "
                       "FROM CLINICAL_AREA..tbLookupStay s CROSS JOIN PATIENT_DATA..tbPatient a ON a.IdNum = s.IdNum "
                       "CROSS JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
                       "LEFT JOIN PATIENT_DATA..tbPatient2 p2 ON p2.IdNum = a.IdNum WHERE a.DcrDate IS NULL%1 "
                       "ORDER BY s.LastName, s.FirstName, s.IdNum")
            .arg(where);
    return shaped(db.query(sql, params),
                  {"Hosp. No.", "Adm. No.", "Patient Name", "Billed Date", "Discharge Date", "Standing", "Room"},
                  {0, 1, 2, 3, 4, 5, 6}, "KKKDDKK", QDate());
}

} // namespace reference

namespace {

// Patients with several stays each, open and closed; names that differ in case only, with an
// apostrophe, with a letter beyond ASCII; dates in the stored form and in others; a stay whose
// patient has no record, and one whose record came after it.
void severalStays(qdb::Database& db)
{
    // Adds a patient record with a fixed address. The house street is built from the hospital
    // number, for example "200001 RIZAL ST.".
    auto patient = [&db](const QString& hosp, const QString& last, const QString& first, const QString& middle,
                         const QVariant& birth) {
        db.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, "
                "HouseStreet, Barangay, Town, Province) VALUES(?, ?, ?, ?, 'F', ?, '2', ?, 'SAN ROQUE', 'RIVERSIDE', "
                "'RIVER PROVINCE')",
                {hosp, last, first, middle, birth, QStringLiteral("%1 RIZAL ST.").arg(hosp)});
    };
    // The billing date is set to the discharge date, so open stays have neither. Unless given, the
    // account is C0001.
    auto stay = [&db](bool admission, const QString& id, const QString& hosp, const QString& adm, const QVariant& dcr,
                      const QVariant& account = "C0001") {
        if (admission)
            db.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AccountNum) "
                    "VALUES(?, ?, ?, ?, ?, '2N-201', ?)",
                    {id, hosp, adm, dcr, dcr, account});
        else
            db.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum) "
                    "VALUES(?, ?, ?, ?, ?, ?)",
                    {id, hosp, adm, dcr, dcr, account});
    };
    stay(true, "310011", "200011", "2026-03-02 08:00:00", QVariant()); // before the patient's record
    patient("200001", "SANTOS", "MARIA", "CRUZ", "1980-05-17");
    // Differs from 200001 only in case, so ties under one name can be checked.
    patient("200002", "Santos", "maria", "ABAD", "1990-02-28");
    patient("200003", "SANTOS", "JUAN", "DELA PAZ", "2000-02-29");
    patient("200004", "O'NEAL", "ROSE", "", "1975-12-31");
    patient("200005", "o'neal", "Rosa", "LIM", QVariant());
    // A birth date stored month first, which day() and age() must read through the date parser.
    patient("200006", "DELA CRUZ", "ANA", "GO", "03/15/1985");
    patient("200007", "DELA CRUZ", "ANTONIO", "GO", " 1970-01-01");
    patient("200008", "SALAZAR", "PEDRO", "SY", "1966-06-06"); // no stay
    // A name with a letter beyond ASCII.
    patient("200009", "PEÑA", "LUIS", "UY", "1950-03-05");
    patient("200010", "SAMSON", "ELLA", "TAN", "2026-03-06"); // born after today
    patient("200011", "SANTOS", "ZED", "ONG", "1999-09-09");
    stay(true, "310001", "200001", "2025-01-10 08:00:00", "2025-01-15 10:00:00");
    stay(true, "310002", "200001", "2026-03-01 09:30:00", QVariant());
    stay(true, "310003", "200001", "2025-01-10 08:00:00", "2025-01-12 10:00:00"); // same moment as 310001
    stay(true, "310004", "200002", "2026-02-27 17:15:00", QVariant());
    stay(false, "510001", "200002", "2026-02-01 13:45:00", "2026-02-01 16:00:00");
    // A registration whose account is the patient's own hospital number.
    stay(false, "510002", "200002", "2026-03-05 07:00:00", QVariant(), "200002");
    // A moment with a 'T' between date and time.
    stay(false, "510003", "200003", "2026-03-04T07:05:00", QVariant());
    stay(true, "310005", "200003", "2026-02-01 00:10:00", "2026-02-02 00:10:00");
    stay(true, "310006", "200004", "2025-11-30 12:00:00", "2025-12-02 12:30:00");
    // A moment with a leading blank.
    stay(false, "510004", "200004", " 2026-01-01 12:00:00", "2026-01-01 15:00:00");
    // A registration with no account, so the company join finds nothing.
    stay(false, "510005", "200005", "2026-03-05 11:11:00", QVariant(), QVariant());
    stay(true, "310007", "200006", "2026-03-03 03:03:00", QVariant());
    stay(false, "510006", "200006", "2025-07-07 07:07:00", "2025-07-07 09:00:00");
    // A moment without seconds.
    stay(false, "510007", "200007", "2026-03-05 23:59", QVariant());
    stay(true, "310008", "200009", "2026-03-04 13:00:00", QVariant());
    stay(false, "510008", "200009", "2024-12-24 22:00:00", "2024-12-25 01:00:00");
    stay(false, "510009", "200010", "2026-03-05 09:00:00", QVariant());
    stay(true, "310009", "209999", "2026-03-04 10:00:00", QVariant()); // no record
    // A closed registration whose patient has no record.
    stay(false, "510010", "209998", "2026-03-04 10:00:00", "2026-03-04 11:00:00");
    walkIn(db, "W3001", "SANTOS", "MARIA", "2026-03-05 09:00:00");
    walkIn(db, "W3002", "O'NEAL", "ROSE", "2026-03-01 09:00:00");
}

// The first difference of two results ("" when they are the same, row by row and value by value,
// types included).
QString difference(const qdb::RecordSet& got, const qdb::RecordSet& want)
{
    if (got.columns() != want.columns())
        return "columns " + got.columns().join(',') + " | " + want.columns().join(',');
    if (got.rowCount() != want.rowCount())
        return QStringLiteral("%1 rows, %2 wanted").arg(got.rowCount()).arg(want.rowCount());
    for (int r = 0; r < got.rowCount(); ++r) {
        for (int c = 0; c < got.columnCount(); ++c) {
            const QVariant a = got.value(r, c), b = want.value(r, c);
            if (a.isNull() != b.isNull() || a.typeId() != b.typeId() || a != b)
                return QStringLiteral("row %1 (%2) %3: \"%4\" (%5), \"%6\" (%7) wanted")
                    .arg(r)
                    .arg(want.text(r, 0), want.columnName(c), a.toString(), a.typeName(), b.toString(), b.typeName());
        }
    }
    return QString();
}

// Every search of the choosers and of the in-patient list compared with the reference, outside and
// inside a transaction.
QStringList compareAll(qdb::Database& db)
{
    // The texts cover prefixes, case, comma forms with and without blanks, surrounding blanks,
    // apostrophes, a non-ASCII letter, no name, a first name alone, a single letter, no match, and
    // a literal percent sign.
    const QStringList texts{"SA",     "santos",        "SANTOS, MA", "santos,ma", "SANTOS,", "  sa  ", "O'N", "o'neal, ro",
                            "DELA C", "dela cruz, an", "PE",         "PEÑA",      "",        ", MA",   "S",   "ZZ",
                            "%",      "SANTOS, Z"};
    QStringList failures;
    auto check = [&](const QString& what, const qdb::RecordSet& got, const qdb::RecordSet& want) {
        const QString d = difference(got, want);
        if (!d.isEmpty())
            failures << what + ": " + d;
    };
    for (bool inTransaction : {false, true}) {
        // The transaction is never committed. It ends when tx goes out of scope at the end of the
        // second pass, and the pass only reads.
        std::unique_ptr<qdb::Transaction> tx;
        if (inTransaction)
            tx = std::make_unique<qdb::Transaction>(db);
        const QString where = inTransaction ? " (in a transaction)" : "";
        for (const QString& text : texts) {
            for (const QString& flag : QStringList{"0", "1", ""}) {
                check(QStringLiteral("OPD %1 [%2]%3").arg(flag, text, where),
                      db.call("Clinical_Area..spGlobal_RegisteredOPD", {flag, "0", text}),
                      reference::registeredOpd(db, flag, false, text));
                check(QStringLiteral("regular %1 [%2]%3").arg(flag, text, where),
                      db.call("Clinical_Area..spGlobal_RegularPatients", {flag, "0", text}),
                      reference::regularPatients(db, flag, false, text));
            }
            check(QStringLiteral("cash [%1]%2").arg(text, where), db.call("RADIOLOGY..spGlobal_CashPatients", {"1", "0", text}),
                  reference::cashPatients(db, false, text));
            check(QStringLiteral("in-patients [%1]%2").arg(text, where),
                  db.call("Clinical_Area..sp_pulmoget_patientbylastname", {"I", text}), reference::admittedByLastName(db, text));
        }
        for (const QString& number : QStringList{"510002", "510003", "310001", "W3001", "x"}) {
            check("OPD number " + number + where, db.call("Clinical_Area..spGlobal_RegisteredOPD", {"1", "1", number}),
                  reference::registeredOpd(db, "1", true, number));
            check("regular number " + number + where, db.call("Clinical_Area..spGlobal_RegularPatients", {"0", "1", number}),
                  reference::regularPatients(db, "0", true, number));
            check("cash number " + number + where, db.call("RADIOLOGY..spGlobal_CashPatients", {"0", "1", number}),
                  reference::cashPatients(db, true, number));
        }
    }
    return failures;
}

// The rows kept of every stay, and the rows the stays and the patients' records give now.
QString everyStayKept(qdb::Database& db)
{
    const QString cols = "Kind, LastName, FirstName, HospNum, AdmDate, IdNum, MiddleName, Sex, BirthDate, CivilStatus, "
                         "HouseStreet, Barangay, Town, Province, DcrDate, BillingDate, AccountNum, coalesce(RoomID, '-')";
    // Nulls are written as "null" and each row is joined with '|', so a difference shows up as one
    // readable line.
    auto text = [](const qdb::RecordSet& rs) {
        QStringList lines;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList f;
            for (const QVariant& v : rs.row(r))
                f << (v.isNull() ? "null" : v.toString());
            lines << f.join('|');
        }
        return lines.join('\n');
    };
    const QString kept = text(db.query("SELECT " + cols + " FROM CLINICAL_AREA..tbLookupEveryStay ORDER BY Kind, IdNum"));
    const QString person = "m.LastName, m.FirstName, s.HospNum, s.AdmDate, s.IdNum, m.MiddleName, m.Sex, m.BirthDate, "
                           "m.CivilStatus, m.HouseStreet, m.Barangay, m.Town, m.Province, s.DcrDate, s.BillingDate, s.AccountNum";
    // Registrations have no room, so they give '-', the same text that coalesce gives a null room
    // on the kept side.
    const QString now =
        text(db.query("SELECT * FROM (SELECT 'I' AS Kind, " + person +
                      ", coalesce(s.RoomID, '-') FROM PATIENT_DATA..tbPatient s "
                      "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum UNION ALL SELECT 'O', " +
                      person +
                      ", '-' "
                      "FROM PATIENT_DATA..tbOutPatient s JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum) ORDER BY 1, 6"));
    return kept == now ? QString() : "kept:\n" + kept + "\nwanted:\n" + now;
}

} // namespace

// The choosers and the in-patient list give what the statements before the stays by name gave:
// the same rows, values and order, on a fixture of several stays per patient; then again after the
// stays and the patients changed.
void TstLookupProcs::sameResultsAsTheStatementsBefore_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("as written") << false;
    QTest::newRow("after changes") << true;
}

void TstLookupProcs::sameResultsAsTheStatementsBefore()
{
    QFETCH(bool, changed);
    severalStays(db());
    // The changes rename a patient and change a middle name, discharge a stay and move its room,
    // move an admission moment, delete a stay, and move a registration to another patient.
    if (changed) {
        db().exec("UPDATE PATIENT_DATA..tbMaster SET LastName = 'SAAVEDRA', MiddleName = 'KO' WHERE HospNum = '200004'");
        db().exec("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-03-05 12:00:00', RoomID = '3N-301' WHERE IdNum = '310002'");
        db().exec("UPDATE PATIENT_DATA..tbOutPatient SET AdmDate = '2026-03-05 06:00:00' WHERE IdNum = '510002'");
        db().exec("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = '310003'");
        db().exec("UPDATE PATIENT_DATA..tbOutPatient SET HospNum = '200001' WHERE IdNum = '510001'");
    }
    const QStringList failures = compareAll(db());
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 8).join('\n')));
    // the fixture is found: every stay of the SANTOS and Santos patients, both kinds, JUAN first
    const qdb::RecordSet santos = db().call("Clinical_Area..spGlobal_RegularPatients", {"0", "0", "santos"});
    // The fixture's four SANTOS and Santos patients have 9 stays, and init adds 2, giving 11.
    // Deleting 310003 leaves 10. Moving 510001 to 200001 keeps it under SANTOS.
    QCOMPARE(santos.rowCount(), changed ? 10 : 11); // two more from init()
    QCOMPARE(santos.text(0, "FirstName"), QString("JUAN"));
}

// The stays by name follow admissions, registrations, discharges, and changes of the patients'
// records and numbers, rows written over themselves included.
void TstLookupProcs::everyStayFollowsChanges()
{
    severalStays(db());
    QCOMPARE(everyStayKept(db()), QString());
    // These change stay numbers, move stays to a number with no record, give an orphan stay a
    // record, delete a record, and write rows over themselves with INSERT OR REPLACE. They also
    // add a record for a number that already has stays.
    const char* const changes[] = {
        "UPDATE PATIENT_DATA..tbMaster SET FirstName = 'MARIE', BirthDate = '1981-01-01', Town = 'SANTA CRUZ' WHERE HospNum = "
        "'200001'",
        "UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-03-05 12:00:00', BillingDate = '2026-03-05 12:00:00' WHERE IdNum = "
        "'310002'",
        "UPDATE PATIENT_DATA..tbPatient SET RoomID = '5W-501', AccountNum = 'C0002' WHERE IdNum = '310004'",
        "UPDATE PATIENT_DATA..tbOutPatient SET IdNum = '510099' WHERE IdNum = '510001'",
        "UPDATE PATIENT_DATA..tbOutPatient SET HospNum = '200009' WHERE IdNum = '510003'",
        "UPDATE PATIENT_DATA..tbPatient SET HospNum = '209999' WHERE IdNum = '310005'", // to a number with no record
        "UPDATE PATIENT_DATA..tbMaster SET HospNum = '209998' WHERE HospNum = '200010'", // takes an orphan stay
        "DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = '200006'",
        "DELETE FROM PATIENT_DATA..tbOutPatient WHERE IdNum = '510008'",
        "INSERT OR REPLACE INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName) VALUES('200003', 'SANTIAGO', 'JUAN')",
        "INSERT OR REPLACE INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate) VALUES('510005', '200002', '2026-03-05 "
        "15:00:00')",
        "INSERT OR REPLACE INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate) VALUES('310020', '200005', '2026-03-05 "
        "15:30:00')",
        "INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName) VALUES('209999', 'NUNEZ', 'ELENA')",
    };
    // 'X' || column changes each text column of the patient record. coalesce(column, '') || '1'
    // changes each stay column, and a null column becomes "1".
    QStringList each; // every column kept, changed alone
    for (const char* column : {"LastName", "FirstName", "MiddleName", "Sex", "BirthDate", "CivilStatus", "HouseStreet",
                               "Barangay", "Town", "Province"})
        each << QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET %1 = 'X' || %1 WHERE HospNum = '200002'").arg(column);
    for (const char* column : {"AdmDate", "DcrDate", "BillingDate", "AccountNum", "RoomID"})
        each << QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET %1 = coalesce(%1, '') || '1' WHERE IdNum = '310004'")
                    .arg(column);
    for (const char* column : {"AdmDate", "DcrDate", "BillingDate", "AccountNum"})
        each << QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET %1 = coalesce(%1, '') || '1' WHERE IdNum = '510002'")
                    .arg(column);
    for (const char* change : changes)
        each << QString::fromUtf8(change);
    // Each change is checked on its own, right after it runs, so a failure names the one statement
    // the kept table did not follow.
    for (const QString& change : each) {
        db().exec(change);
        const QString d = everyStayKept(db());
        QVERIFY2(d.isEmpty(), qPrintable(change + "\n" + d));
    }
    const QStringList failures = compareAll(db());
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 8).join('\n')));
}

// A file made before the stays were kept by name gets them, every stay already there included, and
// keeps them from then on.
void TstLookupProcs::olderFileGetsEveryStay()
{
    // The kept table and its nine triggers are removed, and the lookup module's version is set
    // back to 3, so the file looks like one written before every stay was kept.
    severalStays(db());
    QStringList triggers;
    const qdb::RecordSet ts =
        db().query("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'trg_LookupEveryStay%'");
    for (int r = 0; r < ts.rowCount(); ++r)
        triggers << ts.text(r, 0);
    QCOMPARE(triggers.size(), 9);
    for (const QString& t : triggers)
        db().exec("DROP TRIGGER \"" + t + "\"");
    db().exec("DROP TABLE CLINICAL_AREA..tbLookupEveryStay");
    db().exec("UPDATE quellora_schema SET version = 3 WHERE module = 'lookup'");
    // Written while no trigger exists, so the table only has this stay if the install rebuilds it
    // from the stays already in the file.
    admission(db(), "310030", "200008"); // written while the file was older

    // Installing again must raise the version to 4 and fill the table with every stay that has a
    // patient record.
    hdb::install(db(), false);
    QCOMPARE(db().scalar("SELECT version FROM quellora_schema WHERE module = 'lookup'").toInt(), 4);
    QCOMPARE(everyStayKept(db()), QString());
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbLookupEveryStay").toInt(),
             db().scalar("SELECT (SELECT count(*) FROM PATIENT_DATA..tbPatient s JOIN PATIENT_DATA..tbMaster m "
                         "ON m.HospNum = s.HospNum) + (SELECT count(*) FROM PATIENT_DATA..tbOutPatient s "
                         "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum)")
                 .toInt());
    // A change after the install is still followed, which shows the triggers were created again.
    db().exec("UPDATE PATIENT_DATA..tbMaster SET LastName = 'SALCEDO' WHERE HospNum = '200008'");
    QCOMPARE(everyStayKept(db()), QString());
    const QStringList failures = compareAll(db());
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 8).join('\n')));
}

// A list shares the texts that repeat from row to row; thousands of different ones (more than it
// keeps) still come back each as it is stored.
void TstLookupProcs::thousandsOfDifferentNames()
{
    {
        qdb::Transaction tx(db());
        // 7919 shares no factor with 2600, so (i*7919) % 2600 gives each first name from N0000 to
        // N2599 once. For example, i=1 gives 119, or N0119. Middle names repeat for i and i+2300.
        // Every third registration carries its own hospital number as its account.
        for (int i = 0; i < 2600; ++i) {
            const QString hosp = QString::number(700000 + i);
            master(db(), hosp, "ZAMORA", QStringLiteral("N%1").arg((i * 7919) % 2600, 4, 10, QChar('0')),
                   QStringLiteral("M%1").arg(i % 2300));
            registration(db(), QStringLiteral("%1B").arg(900000 + i), hosp, i % 3 ? QVariant("C0001") : QVariant(hosp));
        }
        tx.commit();
    }
    // "ZAM" with flag "1" lists every registration, so all 2600 rows must come back.
    const qdb::RecordSet rs = db().call("Clinical_Area..spGlobal_RegisteredOPD", {"1", "0", "ZAM"});
    QCOMPARE(rs.rowCount(), 2600);
    QCOMPARE(difference(rs, reference::registeredOpd(db(), "1", false, "ZAM")), QString());
    // The last row, in name order, must be the highest first name, so no text was lost or swapped
    // at the end of the list.
    QCOMPARE(rs.text(2599, "FirstName"), QString("N2599"));
}

// Provides main, which runs every private slot in order, calling init before and cleanup after
// each one.
QTEST_MAIN(TstLookupProcs)
#include "tst_lookupprocs.moc"
