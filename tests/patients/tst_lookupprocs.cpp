// The look-up procedures: which patients each search finds, and the columns the windows read.
#include "PatientFixture.h"

#include <QtTest>

using namespace fixture;

class TstLookupProcs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_t.reset(); }

    void finds_data();
    void finds();
    void listColumns();
    void chooserColumns();
    void currentNamesFollowChanges();
    void demoHospitalShowsEveryCase();
    void choosersListEveryMatch_data();
    void choosersListEveryMatch();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
};

void TstLookupProcs::init()
{
    m_t = std::make_unique<TestDb>();
    db().setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(15, 0)); });
    master(db(), "100001", "SANTOS", "MARIA");
    master(db(), "100002", "SANTOS", "JUAN");
    master(db(), "100003", "SALAZAR", "PEDRO");
    master(db(), "100004", "DOE", "JOHN");
    master(db(), "100005", "DOE", "JANE");
    master(db(), "100006", "O'NEAL", "ROSE");
    admission(db(), "300001", "100001");
    admission(db(), "300002", "100002", "2026-03-03 10:00:00", 0, "2026-03-03 09:00:00");  // went home
    admission(db(), "300003", "100004", QVariant(), 1);                                    // cash basis
    admission(db(), "300004", "100006", "2026-03-05 08:00:00");                            // bill closed
    registration(db(), "500001B", "100003", "C0001");
    registration(db(), "500002B", "100005", "100005", QVariant(), 0, "2026-03-04 09:00:00", "2026-03-04 11:00:00");
    walkIn(db(), "W1001", "SMITH", "ANA", "2026-03-05 09:00:00");
    walkIn(db(), "W1002", "SMITH", "BEA", "2025-03-05 09:00:00");
    walkIn(db(), "W2001", "DOE", "JOHN", "2026-03-05 11:00:00");
}

void TstLookupProcs::finds_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("numberColumn");
    QTest::addColumn<QStringList>("numbers");  // sorted

    const QString all = "Clinical_Area..sp_pulmoGet_patient";
    const QString byLast = "Clinical_Area..sp_pulmoget_patientbylastname";
    const QString byFirst = "Clinical_Area..sp_pulmoget_patientbyfirstname";
    const QString byId = "Clinical_Area..sp_pulmoget_patientbyidnum";
    const QString byHosp = "Clinical_Area..sp_pulmoget_patientbyhospnum";
    QTest::newRow("admitted patients") << all << QStringList{"I"} << 1 << QStringList{"300001", "300003", "300004"};
    QTest::newRow("last name prefix") << byLast << QStringList{"I", "SA"} << 1 << QStringList{"300001"};
    QTest::newRow("any case") << byLast << QStringList{"I", "santos"} << 1 << QStringList{"300001"};
    QTest::newRow("apostrophe") << byLast << QStringList{"I", "O'NEAL"} << 1 << QStringList{"300004"};
    QTest::newRow("percent is a character") << byLast << QStringList{"I", "%"} << 1 << QStringList{};
    QTest::newRow("last, first") << byFirst << QStringList{"I", "DOE", "JOHN"} << 1 << QStringList{"300003"};
    QTest::newRow("first name with its blank") << byFirst << QStringList{"I", "DOE", " JOHN"} << 1 << QStringList{"300003"};
    QTest::newRow("empty first name") << byFirst << QStringList{"I", "DOE", ""} << 1 << QStringList{"300003"};
    QTest::newRow("empty last name") << byFirst << QStringList{"I", "", "MA"} << 1 << QStringList{"300001"};
    QTest::newRow("first name of nobody admitted") << byFirst << QStringList{"I", "DOE", "JA"} << 1 << QStringList{};
    QTest::newRow("admission number") << byId << QStringList{"I", "300003"} << 1 << QStringList{"300003"};
    QTest::newRow("admission number prefix") << byId << QStringList{"I", "30000"} << 1
                                             << QStringList{"300001", "300003", "300004"};
    QTest::newRow("discharged admission") << byId << QStringList{"I", "300002"} << 1 << QStringList{};
    QTest::newRow("hospital number") << byHosp << QStringList{"I", "100006"} << 1 << QStringList{"300004"};
    QTest::newRow("walk-ins of today") << all << QStringList{"W"} << 0 << QStringList{"W1001", "W2001"};
    QTest::newRow("walk-ins by last name") << byLast << QStringList{"W", "SMITH"} << 0 << QStringList{"W1001", "W1002"};
    QTest::newRow("walk-ins by last, first") << "Clinical_Area..get_Pulmopatientbyfirstname" << QStringList{"W", "SMITH", "B"}
                                             << 0 << QStringList{"W1002"};
    QTest::newRow("walk-ins by hospital number") << byHosp << QStringList{"W", "w1"} << 0 << QStringList{"W1001", "W1002"};
    QTest::newRow("open registrations") << all << QStringList{"O"} << 1 << QStringList{"500001B"};

    const QString opd = "Clinical_Area..spGlobal_RegisteredOPD";
    QTest::newRow("OPD: open only") << opd << QStringList{"0", "0", ""} << 0 << QStringList{"500001B"};
    QTest::newRow("OPD: all") << opd << QStringList{"1", "0", ""} << 0 << QStringList{"500001B", "500002B"};
    QTest::newRow("OPD: by name") << opd << QStringList{"0", "0", "SAL"} << 0 << QStringList{"500001B"};
    QTest::newRow("OPD: a number whatever the flag") << opd << QStringList{"0", "1", "500002B"} << 0 << QStringList{"500002B"};
    QTest::newRow("OPD: numbers are exact") << opd << QStringList{"0", "1", "500001"} << 0 << QStringList{};
    QTest::newRow("OPD: empty key as number") << opd << QStringList{"0", "1", ""} << 0 << QStringList{};

    const QString regular = "Clinical_Area..spGlobal_RegularPatients";
    QTest::newRow("regular: current stays") << regular << QStringList{"1", "0", ""} << 0
                                             << QStringList{"300001", "300003", "300004", "500001B"};
    QTest::newRow("regular: current by name") << regular << QStringList{"1", "0", "SANTOS"} << 0 << QStringList{"300001"};
    QTest::newRow("regular: every stay by name") << regular << QStringList{"0", "0", "SANTOS"} << 0
                                                 << QStringList{"300001", "300002"};
    QTest::newRow("regular: a registration number") << regular << QStringList{"0", "1", "500002B"} << 0
                                                    << QStringList{"500002B"};
    QTest::newRow("regular: first look-up") << regular << QStringList{"", "1", "300002"} << 0 << QStringList{"300002"};

    const QString cash = "RADIOLOGY..spGlobal_CashPatients";
    QTest::newRow("cash: by name") << cash << QStringList{"1", "0", "SMITH"} << 0 << QStringList{"W1001", "W1002"};
    QTest::newRow("cash: by number") << cash << QStringList{"0", "1", "W1002"} << 0 << QStringList{"W1002"};
    QTest::newRow("cash: a name is no number") << cash << QStringList{"", "1", "SMITH"} << 0 << QStringList{};
    QTest::newRow("one walk-in") << "Clinical_Area..sp_searchcashpatient" << QStringList{" w1001 "} << 0
                                 << QStringList{"W1001"};
    QTest::newRow("cash in-patients") << "Clinical_Area..get_cashinpatient" << QStringList{} << 1 << QStringList{"300003"};
    QTest::newRow("cash in-patient list") << "Clinical_Area..sp_pulmoget_cashinpatient" << QStringList{} << 1
                                          << QStringList{"300003"};
}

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

void TstLookupProcs::listColumns()
{
    const qdb::RecordSet rs = db().call("Clinical_Area..sp_pulmoGet_patient", {"I"});
    QCOMPARE(rs.columnCount(), 7);
    QCOMPARE(rs.rowCount(), 3);
    // in name order: DOE (300003), O'NEAL (300004), SANTOS (300001)
    QCOMPARE(rs.text(0, 0), QString("100004"));
    QCOMPARE(rs.text(0, 1), QString("300003"));
    QCOMPARE(rs.text(0, 2), QString("DOE, JOHN CRUZ"));
    QCOMPARE(rs.text(0, 3), QString());
    QCOMPARE(rs.text(0, 5), QString("Not Okey"));
    QCOMPARE(rs.text(0, 6), QString("2N-201"));
    QCOMPARE(rs.text(1, 3), QString("03/05/2026"));  // a billed date: the account is closed
    QCOMPARE(rs.text(1, 5), QString("Okey"));
}

void TstLookupProcs::chooserColumns()
{
    const qdb::RecordSet opd = db().call("Clinical_Area..spGlobal_RegisteredOPD", {"0", "1", "500001B"});
    QCOMPARE(opd.columns().mid(0, 5), (QStringList{"IDNum", "LastName", "FirstName", "MiddleName", "AdmDate"}));
    QCOMPARE(opd.text(0, "AdmDate"), QString("03/05/2026 02:05 PM"));
    QCOMPARE(opd.text(0, "Age"), QString("45"));
    QVERIFY(opd.value(0, "DcrDate").isNull());
    for (const char* field : {"HospNum", "AccountNum", "Company", "BillingDate", "Sex", "BirthDate", "HouseStreet",
                              "Barangay", "Town", "Province", "CivilStatus"})
        QVERIFY2(opd.hasColumn(field), field);

    const qdb::RecordSet cash = db().call("RADIOLOGY..spGlobal_CashPatients", {"0", "1", "W2001"});
    QCOMPARE(cash.columns().mid(0, 5), (QStringList{"HospNum", "LastName", "FirstName", "MiddleName", "RegDate"}));
}

// Name searches over the patients who are in read the names of the current stays, which follow
// admissions, discharges, registrations and changes of the patients' names.
void TstLookupProcs::currentNamesFollowChanges()
{
    auto byLast = [this](const QString& kind, const QString& name) {
        const qdb::RecordSet rs = db().call("Clinical_Area..sp_pulmoget_patientbylastname", {kind, name});
        QStringList ids;
        for (int r = 0; r < rs.rowCount(); ++r)
            ids << rs.text(r, 1);
        ids.sort();
        return ids;
    };
    QCOMPARE(byLast("I", "SANTOS"), QStringList{"300001"});
    db().exec("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-03-05 12:00:00' WHERE IdNum = '300001'");
    QCOMPARE(byLast("I", "SANTOS"), QStringList{});
    db().exec("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL WHERE IdNum = '300002'");  // back in
    QCOMPARE(byLast("I", "SANTOS"), QStringList{"300002"});

    db().exec("UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELA PAZ' WHERE HospNum = '100004'");
    QCOMPARE(byLast("I", "DOE"), QStringList{});
    QCOMPARE(byLast("I", "DELA"), QStringList{"300003"});

    admission(db(), "300009", "100009");  // admitted before the patient's record is written
    master(db(), "100009", "NUNEZ", "ELENA");
    QCOMPARE(byLast("I", "NU"), QStringList{"300009"});
    db().exec("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = '300009'");
    QCOMPARE(byLast("I", "NU"), QStringList{});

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
    m_t = std::make_unique<TestDb>(true);
    const qdb::RecordSet rs = db().call("Clinical_Area..sp_pulmoGet_patient", {"I"});
    QCOMPARE(rs.rowCount(), db().scalar("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL").toInt());
    int closed = 0, cashBasis = 0, cleared = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        closed += !rs.text(r, 3).isEmpty();
        cashBasis += rs.text(r, 5) == "Not Okey";
        cleared += !db().scalar("SELECT PAClearDate FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?", {rs.text(r, 1)})
                        .isNull();
    }
    QVERIFY(closed > 0);
    QVERIFY(cashBasis > 0);
    QVERIFY(cleared > 0);
    const qdb::RecordSet opd = db().call("Clinical_Area..spGlobal_RegisteredOPD", {"0", "0", ""});
    QVERIFY(opd.rowCount() > 0);
    const qdb::RecordSet all = db().call("Clinical_Area..spGlobal_RegisteredOPD", {"1", "0", ""});
    QVERIFY(all.rowCount() > opd.rowCount());
    QVERIFY(db().scalar("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE Wexmora = 1 AND DcrDate IS NULL").toInt() > 0);
}

// No row cap: a name shared by hundreds of patients lists every one of them, in name order.
void TstLookupProcs::choosersListEveryMatch_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rows");
    const int n = 700;
    QTest::newRow("regular: current stays") << "Clinical_Area..spGlobal_RegularPatients" << QStringList{"1", "0", "ZAMORA"}
                                            << 2 * n;
    QTest::newRow("regular: every stay") << "Clinical_Area..spGlobal_RegularPatients" << QStringList{"0", "0", "ZAM"} << 2 * n;
    QTest::newRow("OPD: open registrations") << "Clinical_Area..spGlobal_RegisteredOPD" << QStringList{"0", "0", "ZAMORA"} << n;
    QTest::newRow("OPD: every registration") << "Clinical_Area..spGlobal_RegisteredOPD" << QStringList{"1", "0", "ZAMORA, N"}
                                             << n;
    QTest::newRow("walk-ins") << "RADIOLOGY..spGlobal_CashPatients" << QStringList{"1", "0", "ZAMORA"} << n;
}

void TstLookupProcs::choosersListEveryMatch()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, args);
    QFETCH(int, rows);
    {
        qdb::Transaction tx(db());
        for (int k = 0; k < 700; ++k) {
            const int i = (k * 37) % 700;  // written out of name order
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
    for (int r = 1; r < rs.rowCount(); ++r)
        QVERIFY2(rs.text(r - 1, "FirstName") <= rs.text(r, "FirstName"), qPrintable(QString::number(r)));
    QCOMPARE(rs.text(0, "FirstName"), QString("N0000"));
    QCOMPARE(rs.text(rs.rowCount() - 1, "FirstName"), QString("N0699"));
}

QTEST_MAIN(TstLookupProcs)
#include "tst_lookupprocs.moc"
