// The key-press, patient master, patient search and department search components: which numbers
// open what, the record each look-up yields, when the department search shows its list and what
// closing it means, and the demo hospital's patients.
#include "platform/components/DeptSearch.h"
#include "platform/components/KeyPress.h"
#include "platform/components/PatientComponents.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Collects column 0 of every data row of the pick list's grid, from top to bottom, so a test can
// compare both which ids were listed and their order.
QStringList listed(const qcomp::PickListWindow* w)
{
    QStringList out;
    for (int r = 0; r < w->grdList->rowCountData(); ++r)
        out << w->grdList->text(r, 0);
    return out;
}

// The next department pick list: remember what it listed, then choose `key` (close it when empty).
void scriptPick(QStringList* seen, const QString& key)
{
    // The handler is registered for one frmDeptSearch shown modally, so it must be set up before
    // the call that opens the list; it records the rows first and then either closes the window or
    // chooses a row.
    qui::ModalScript::once<frmDeptSearch>([seen, key](frmDeptSearch* w) {
        // seen may be null when the caller only wants to close the list or choose from it.
        if (seen)
            *seen = listed(w);
        if (key.isEmpty()) {
            // Closing with cancel and no chosen row is what PatientListing then reports through
            // Cancelled(), as listClosedWithoutChoiceIsCancelled checks.
            w->cmdCancel->click();
            return;
        }
        // If key is not among the rows, the test fails and names the key, instead of clicking
        // select with no matching row selected.
        QVERIFY2(w->selectKey(key), qPrintable("not listed: " + key));
        w->cmdSelect->click();
    });
}

} // namespace

// Qt Test class: each private slot is a test, each _data slot supplies the rows of the test with
// the same name, and init and cleanup run around every test so no test sees another's database or
// windows.
class TstPatientComponents : public QObject {
    Q_OBJECT
private slots:
    // ModalScript is enabled once for the whole run, while init resets its per-test state.
    void initTestCase() { qui::ModalScript::enable(); }
    void init();
    void cleanup();

    void allUppers_data();
    void allUppers();

    void openAdmissionByNumber_data();
    void openAdmissionByNumber();
    void admissionRecord();
    void billingDateComparesToZeroWhileOpen();
    void failedLookupLeavesNoStaleRecord();
    void loadPatientByNumber_data();
    void loadPatientByNumber();
    void patientRecordAndAge();
    void validateLoadsTheRecords();
    void openOutPatient_data();
    void openOutPatient();
    void connection_data();
    void connection();

    void listingSettlesOnePatientWithoutList_data();
    void listingSettlesOnePatientWithoutList();
    void listingNeedsThePickList_data();
    void listingNeedsThePickList();
    void listClosedWithoutChoiceIsCancelled();
    void nothingMatchedIsNotCancelled_data();
    void nothingMatchedIsNotCancelled();
    void severalWithoutListAnswerFalse();
    void listingRecords();
    void unknownListingIsRefused();
    void townListAsOnTheCodeSearch();

    void demoHospital();

private:
    // Created in init and released in cleanup, so every test starts from the same freshly seeded
    // database.
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
};

// Windows and modal scripts are reset before the new database is made, so a handler or window left
// by an earlier test cannot act on this one.
void TstPatientComponents::init()
{
    qui::resetWindows();
    qui::ModalScript::reset();
    m_t = std::make_unique<TestDb>();
    // The clock is fixed at 15 March 2026, 10:00, so ages and "today" are known in advance: born
    // 1980-03-16 gives 45 (the birthday is tomorrow), 1950-03-15 gives 76 (the birthday is today),
    // and 2001-01-31 gives 25.
    db().setClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
    // 100001 has an open stay 300001 and a discharged one 300003, plus a closed visit 500002B.
    // 300002 is open but billed, in room X-1, which tbCoRoom lacks, with no doctor and the
    // patient's own number as account. 100003 has blanks and an apostrophe. 100004 has only
    // today's visit. W1001 is only a walk-in.
    db().execScript(R"(
INSERT INTO BUILD_FILE..tbCoDoctor(DoctorID, LastName, FirstName, MiddleName) VALUES ('1001', 'SANTOS', 'JUAN', 'REYES');
INSERT INTO BUILD_FILE..tbCoRoomClass(RoomClassID, RoomClass) VALUES ('C', 'PRIVATE');
INSERT INTO BUILD_FILE..tbCoRoom(RoomID, RoomClassID, StationID) VALUES ('3N-301', 'C', '3N');
INSERT INTO BUILD_FILE..tbCoCompany(AccountNum, Company) VALUES ('C0001', 'NORTHSTAR HEALTH PLAN');
INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus,
    HouseStreet, Barangay, Town, Province, ZipCode, BloodType) VALUES
 ('100001', 'DELA CRUZ', 'MARIA', 'SANTOS', 'F', '1980-03-16', '2', '12 RIZAL ST.', 'POBLACION', 'RIVERSIDE',
  'RIVER PROVINCE', '3101', 'O+'),
 ('100002', 'DELA PAZ', 'JOSE', '', 'M', '1950-03-15', NULL, NULL, '', 'SAN ISIDRO', 'RIVER PROVINCE', '3102', NULL),
 ('100003', 'O''NEAL', 'ANNA', '', 'F', NULL, '', NULL, NULL, NULL, NULL, NULL, NULL),
 ('100004', 'SANTOS', 'PEDRO', 'LIM', 'M', '2001-01-31', '1', NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AccountNum, AccountNum1, DoctorID1) VALUES
 ('300001', '100001', '2026-03-10 14:05:00', NULL, NULL, '3N-301', 'C0001', 'C0001', '1001'),
 ('300002', '100002', '2026-03-01 08:00:00', NULL, '2026-03-14 16:00:00', 'X-1', '100002', '100002', NULL),
 ('300003', '100001', '2025-05-01 09:00:00', '2025-05-05 11:00:00', '2025-05-05 11:00:00', '3N-301', 'C0001', 'C0001', '1001'),
 ('300004', '100003', '2026-03-14 22:40:00', NULL, NULL, '3N-301', '100003', '100003', '1001');
INSERT INTO PATIENT_DATA..tbPatientHistory(IDNum, Weight, Height) VALUES ('300001', '60', '158');
INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, DcrDate, AccountNum) VALUES
 ('500001B', '100004', '2026-03-15 09:30:00', NULL, '100004'),
 ('500002B', '100001', '2026-02-01 09:00:00', '2026-02-01 17:00:00', 'C0001');
INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName) VALUES ('W1001', 'RAMOS', 'LITO');
)");
}

// Windows are reset while the database still exists, and only then is the database released.
void TstPatientComponents::cleanup()
{
    qui::resetWindows();
    m_t.reset();
}

// ---------------------------------------------------------------------------------------------
// Key-press
// ---------------------------------------------------------------------------------------------

void TstPatientComponents::allUppers_data()
{
    // Each row gives a key code and the code KeyPress::AllUppers must return: lower-case letters
    // become capitals, and every other code comes back unchanged.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("a") << int('a') << int('A');
    QTest::newRow("z") << int('z') << int('Z');
    QTest::newRow("capital stays") << int('Q') << int('Q');
    QTest::newRow("digit") << int('7') << int('7');
    QTest::newRow("Enter") << 13 << 13;
    QTest::newRow("Backspace") << 8 << 8;
    QTest::newRow("backquote") << int('`') << int('`');
    QTest::newRow("brace") << int('{') << int('{');
    // Unicode cases: 0xF1 (ñ) becomes 0xD1 (Ñ), and 0xFF (ÿ) becomes 0x178 (Ÿ), a result above
    // 255. ß (0xDF) stays as it is, because its capital form is the two letters SS.
    QTest::newRow("n with tilde") << 0xF1 << 0xD1;
    QTest::newRow("y with diaeresis") << 0xFF << 0x178;
    QTest::newRow("sharp s has no one-letter capital") << 0xDF << 0xDF;
}

void TstPatientComponents::allUppers()
{
    QFETCH(int, key);
    QFETCH(int, expected);
    QCOMPARE(KeyPress::AllUppers(key), expected);
}

// ---------------------------------------------------------------------------------------------
// Patient master and patient search
// ---------------------------------------------------------------------------------------------

void TstPatientComponents::openAdmissionByNumber_data()
{
    // Only admission numbers from tbPatient open, whether the stay is open or discharged.
    // Registration, walk-in and hospital numbers all fail.
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("found");
    QTest::newRow("admission") << "300001" << true;
    QTest::newRow("blanks around it") << " 300002 " << true;
    QTest::newRow("discharged admission") << "300003" << true;
    QTest::newRow("out-patient registration") << "500001B" << false;
    QTest::newRow("walk-in hospital number") << "W1001" << false;
    QTest::newRow("hospital number") << "100001" << false;
    QTest::newRow("empty") << "" << false;
    // The quotes are taken as part of the number, so this text matches no admission rather than
    // changing which rows are read.
    QTest::newRow("apostrophe") << "3000' OR '1'='1" << false;
}

void TstPatientComponents::openAdmissionByNumber()
{
    QFETCH(QString, number);
    QFETCH(bool, found);
    clsPatient master;
    // clsPatient is connected by file path before the lookup. admissionRecord shows the search
    // object also works with no explicit connection.
    QVERIFY(master.OpenConnection(m_t->path()));
    QCOMPARE(master.clsAdmission()->OpenAdmission(number), found);
    // On success IdNumber holds the trimmed number, so " 300002 " gives "300002". On failure
    // IdNumber is blank.
    QCOMPARE(master.clsAdmission()->IdNumber(), found ? number.trimmed() : QString());

    // The same number is looked up through clsPatientSearch; its Admission().OpenAdmission and
    // ValidateAdmission must agree with clsPatient.
    clsPatientSearch search;
    QVERIFY(search.InitConnection(m_t->path(), QString()));
    QCOMPARE(search.Admission().OpenAdmission(number), found);
    QCOMPARE(search.ValidateAdmission(number), found);
}

void TstPatientComponents::admissionRecord()
{
    // This search is never given a connection, yet it still reads the database seeded in init, the
    // same fallback that the "empty" row of connection relies on.
    clsPatientSearch search;
    QVERIFY(search.Admission().OpenAdmission("300001"));
    const clsAdmission& a = search.Admission();
    QCOMPARE(a.IdNumber(), QString("300001"));
    QCOMPARE(a.HospitalNumber(), QString("100001"));
    // AdmissionDate is text in MM/dd/yyyy form, while AdmissionDateTime keeps the time as well:
    // 14:05 on 10 March.
    QCOMPARE(a.AdmissionDate(), QString("03/10/2026"));
    QCOMPARE(a.AdmissionDateTime(), QDateTime(QDate(2026, 3, 10), QTime(14, 5)));
    // 2026 minus 1980 is 46, less one because 16 March has not yet come on the fixed clock, which
    // gives 45.
    QCOMPARE(a.Age(), QString("45")); // 46 only tomorrow
    // Room converts to its RoomID as text, and also exposes the room class read from tbCoRoom.
    QCOMPARE(QString(a.Room()), QString("3N-301"));
    QCOMPARE(a.Room().RoomID, QString("3N-301"));
    QCOMPARE(a.Room().RoomClassID, QString("C"));
    QCOMPARE(a.Patient().LastName, QString("DELA CRUZ"));
    QCOMPARE(a.Patient().FirstName, QString("MARIA"));
    QCOMPARE(a.Patient().MiddleName, QString("SANTOS"));
    QCOMPARE(a.Patient().BirthDate, QString("03/16/1980"));
    QCOMPARE(a.Patient().Sex, QString("F"));
    QCOMPARE(a.AttendingDoctor1().code, QString("1001"));
    // The full name is "DR. " followed by first, middle and last name: JUAN, REYES, SANTOS.
    QCOMPARE(a.AttendingDoctor1().CompleteName, QString("DR. JUAN REYES SANTOS"));
    // The account number C0001 is resolved to its company name through tbCoCompany.
    QCOMPARE(a.Account().AccountNumber, QString("C0001"));
    QCOMPARE(a.Account().Company, QString("NORTHSTAR HEALTH PLAN"));
    QCOMPARE(a.History().Weight, QString("60"));
    QCOMPARE(a.History().Height, QString("158"));

    // An admission whose room, doctor, company and history are missing still opens, with blanks.
    QVERIFY(search.Admission().OpenAdmission("300002"));
    QCOMPARE(a.Room().RoomID, QString("X-1"));
    QCOMPARE(a.Room().RoomClassID, QString());
    QCOMPARE(a.AttendingDoctor1().code, QString());
    QCOMPARE(a.AttendingDoctor1().CompleteName, QString());
    // The account is the hospital number itself, which has no tbCoCompany row, so the company name
    // stays blank.
    QCOMPARE(a.Account().AccountNumber, QString("100002"));
    QCOMPARE(a.Account().Company, QString());
    QCOMPARE(a.History().Weight, QString());
    // Born 1950-03-15, so on the fixed date the patient turns exactly 76 today.
    QCOMPARE(a.Age(), QString("76")); // birthday today
}

void TstPatientComponents::billingDateComparesToZeroWhileOpen()
{
    // BillingDate compares equal to 0 while tbPatient's BillingDate is NULL, and BillClosed
    // follows from it.
    clsPatient master;
    clsAdmission* a = master.clsAdmission();
    QVERIFY(a->OpenAdmission("300001"));
    QVERIFY(a->BillingDate() == 0);
    QVERIFY(!a->BillClosed());
    QVERIFY(a->OpenAdmission("300002"));
    // 300002 was billed on 14 March at 16:00, so it is non-zero, the bill counts as closed, and
    // the date converts back to that date and time.
    QVERIFY(a->BillingDate() != 0);
    QVERIFY(a->BillClosed());
    QCOMPARE(a->BillingDate().toDateTime(), QDateTime(QDate(2026, 3, 14), QTime(16, 0)));
}

void TstPatientComponents::failedLookupLeavesNoStaleRecord()
{
    clsPatientSearch search;
    // A successful lookup of 300002 comes first, so stale values would show if the failed lookup
    // of 500001B left them in place.
    QVERIFY(search.ValidateAdmission("300002"));
    QVERIFY(!search.ValidateAdmission("500001B"));
    // The failed lookup blanks the id, patient, room and billing date instead of keeping 300002's.
    QCOMPARE(search.Admission().IdNumber(), QString());
    QCOMPARE(search.Admission().Patient().LastName, QString());
    QCOMPARE(search.Admission().Room().RoomID, QString());
    QVERIFY(search.Admission().BillingDate() == 0);

    // The patient master follows the same rule: after 100001 loads, the walk-in number W1001 fails
    // and the name and address are cleared.
    QVERIFY(search.ValidatePatient("100001"));
    QVERIFY(!search.PatientMaster().LoadPatient("W1001"));
    QCOMPARE(search.PatientMaster().LastName(), QString());
    QCOMPARE(search.PatientMaster().Address().CompleteAddress, QString());
}

void TstPatientComponents::loadPatientByNumber_data()
{
    // Only hospital numbers in tbMaster load, and surrounding blanks are trimmed. Walk-in,
    // admission and registration numbers fail.
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("found");
    QTest::newRow("master file") << "100002" << true;
    QTest::newRow("blanks around it") << " 100001" << true;
    QTest::newRow("walk-in hospital number") << "W1001" << false;
    QTest::newRow("admission number") << "300001" << false;
    QTest::newRow("registration number") << "500001B" << false;
    QTest::newRow("empty") << "" << false;
}

void TstPatientComponents::loadPatientByNumber()
{
    QFETCH(QString, number);
    QFETCH(bool, found);
    clsPatient master;
    // This clsPatient is never given a connection, so the lookup reads the current database.
    QCOMPARE(master.clsPatientMaster()->LoadPatient(number), found);
    clsPatientSearch search;
    QCOMPARE(search.PatientMaster().LoadPatient(number), found);
    QCOMPARE(search.ValidatePatient(number), found);
    // The stored hospital number is the trimmed input, or blank when the load failed.
    QCOMPARE(search.PatientMaster().HospitalNumber(), found ? number.trimmed() : QString());
}

void TstPatientComponents::patientRecordAndAge()
{
    clsPatientSearch search;
    clsPatientMaster& p = search.PatientMaster();
    QVERIFY(p.LoadPatient("100001"));
    QCOMPARE(p.LastName(), QString("DELA CRUZ"));
    QCOMPARE(p.FirstName(), QString("MARIA"));
    QCOMPARE(p.MiddleName(), QString("SANTOS"));
    QCOMPARE(p.BirthDate(), QString("03/16/1980"));
    QCOMPARE(p.Age(), QString("45"));
    QCOMPARE(p.Sex(), QString("F"));
    QCOMPARE(p.BloodType(), QString("O+"));
    // The civil status comes back as the stored code, here "2".
    QCOMPARE(p.CivilStatus(), QString("2"));
    // The address joins street, barangay, town and province with ", ", in that order. The zip code
    // is left out.
    QCOMPARE(p.Address().CompleteAddress, QString("12 RIZAL ST., POBLACION, RIVERSIDE, RIVER PROVINCE"));

    QVERIFY(p.LoadPatient("100002"));
    QCOMPARE(p.Age(), QString("76"));
    // A NULL civil status reads as "1", and so does the empty string for 100003.
    QCOMPARE(p.CivilStatus(), QString("1")); // not recorded: single
    QCOMPARE(p.BloodType(), QString());
    // 100002's street is NULL and its barangay is '', and both are dropped without leaving empty
    // separators.
    QCOMPARE(p.Address().CompleteAddress, QString("SAN ISIDRO, RIVER PROVINCE"));

    QVERIFY(p.LoadPatient("100003"));
    QCOMPARE(p.LastName(), QString("O'NEAL"));
    // A NULL birth date gives a blank date and a blank age rather than a failure.
    QCOMPARE(p.BirthDate(), QString());
    QCOMPARE(p.Age(), QString());
    QCOMPARE(p.CivilStatus(), QString("1"));
}

void TstPatientComponents::validateLoadsTheRecords()
{
    // Callers read Admission.IdNumber right after ValidateAdmission.
    clsPatientSearch search;
    // The leading blank is trimmed before matching, and the admission record is filled by
    // ValidateAdmission itself.
    QVERIFY(search.ValidateAdmission(" 300004"));
    QCOMPARE(search.Admission().IdNumber(), QString("300004"));
    QCOMPARE(search.Admission().Patient().LastName, QString("O'NEAL"));
    // ValidatePatient fills PatientMaster without touching the admission loaded just before.
    QVERIFY(search.ValidatePatient("100004"));
    QCOMPARE(search.PatientMaster().FirstName(), QString("PEDRO"));
    // The two records are independent.
    QCOMPARE(search.Admission().IdNumber(), QString("300004"));
}

void TstPatientComponents::openOutPatient_data()
{
    // A visit opens only if its number is in tbOutPatient and it belongs to hospNum. An empty
    // hospNum skips that check. An open visit has a blank discharge date.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("hospNum");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("admitted");
    QTest::addColumn<QString>("discharged");
    QTest::newRow("open visit") << "500001B"
                                << "100004" << true << "03/15/2026"
                                << "";
    QTest::newRow("closed visit") << "500002B"
                                  << "100001" << true << "02/01/2026"
                                  << "02/01/2026";
    QTest::newRow("without hospital number") << "500002B"
                                             << "" << true << "02/01/2026"
                                             << "02/01/2026";
    // 500001B belongs to 100004, so asking for it under 100001 fails.
    QTest::newRow("another patient's visit") << "500001B"
                                             << "100001" << false << ""
                                             << "";
    QTest::newRow("admission number") << "300001"
                                      << "100001" << false << ""
                                      << "";
    QTest::newRow("empty") << ""
                           << "100001" << false << ""
                           << "";
}

void TstPatientComponents::openOutPatient()
{
    QFETCH(QString, number);
    QFETCH(QString, hospNum);
    QFETCH(bool, found);
    QFETCH(QString, admitted);
    QFETCH(QString, discharged);
    clsPatientSearch search;
    clsOutPatientVisit& v = search.PatientClass().clsOutPatient();
    // 500002B is opened first, so a failed second call must clear its id and dates rather than
    // leave them showing.
    QVERIFY(v.OpenOutPatient("500002B", "100001")); // a visit opened before must not linger
    QCOMPARE(v.OpenOutPatient(number, hospNum), found);
    QCOMPARE(v.IdNumber(), found ? number : QString());
    QCOMPARE(v.AdmissionDate(), admitted);
    QCOMPARE(v.dischargeDate(), discharged);
}

void TstPatientComponents::connection_data()
{
    // The connection string may be the seeded file's path, the same path as "Data Source=...;", or
    // empty, which means the current database. A file without patient tables, a missing file, or
    // an empty string with no current database is refused.
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("ok");
    QTest::newRow("the program's file") << "path" << true;
    QTest::newRow("as a data source") << "source" << true;
    QTest::newRow("empty: the program's connection") << "empty" << true;
    QTest::newRow("another file") << "other" << false;
    QTest::newRow("a missing file") << "missing" << false;
    QTest::newRow("no connection open") << "none" << false;
    QTest::newRow("a file without patient tables") << "bare" << false;
}

void TstPatientComponents::connection()
{
    QFETCH(QString, which);
    QFETCH(bool, ok);
    // The temporary directory and any files made in it are removed when the test ends.
    QTemporaryDir dir;
    std::unique_ptr<qdb::Database> bare;
    QString cs;
    if (which == "path")
        cs = m_t->path();
    if (which == "source")
        cs = "Data Source=" + m_t->path() + ";";
    if (which == "other") {
        cs = dir.filePath("other.db");
        // The Database object is destroyed at once, leaving only a file without tables.
        qdb::Database other(cs); // creates the file
    }
    if (which == "missing")
        cs = dir.filePath("missing.db");
    if (which == "none")
        qdb::Database::setCurrent(nullptr);
    if (which == "bare") {
        // The bare file becomes current and is also passed by path, so it is refused only for
        // lacking patient tables.
        bare = std::make_unique<qdb::Database>(dir.filePath("bare.db"));
        qdb::Database::setCurrent(bare.get());
        cs = bare->path();
    }
    clsPatientSearch search;
    QCOMPARE(search.InitConnection(cs, QString()), ok);
    // ConnectionString returns exactly the string passed in, even when connecting failed.
    QCOMPARE(search.ConnectionString(), cs);
    clsPatient master;
    QCOMPARE(master.OpenConnection(cs), ok);
    // The test's database is made current again before bare is destroyed at the end of the scope,
    // because the "none" and "bare" rows changed it.
    qdb::Database::setCurrent(&db());
}

// ---------------------------------------------------------------------------------------------
// Department search
// ---------------------------------------------------------------------------------------------

void TstPatientComponents::listingSettlesOnePatientWithoutList_data()
{
    // Listing 205 searches in-patient stays and 204 searches out-patient visits. Each text here
    // matches exactly one, so the result is taken without a pick list.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("listing");
    QTest::addColumn<QString>("idNumber");
    QTest::newRow("admission number") << "300001" << 205 << "300001";
    // 100003 has only the stay 300004, so its hospital number settles on that stay.
    QTest::newRow("hospital number with one stay") << "100003" << 205 << "300004";
    // Text before the comma matches the start of the last name and text after it the start of the
    // first name, in any letter case. "dela,jo" leaves DELA PAZ JOSE and drops DELA CRUZ MARIA.
    QTest::newRow("last and first name") << "dela,jo" << 205 << "300002";
    QTest::newRow("name with apostrophe") << "O'NEAL" << 205 << "300004";
    // The registration number is trimmed and matched in any case, so " 500001b " finds 500001B.
    QTest::newRow("registration number") << " 500001b " << 204 << "500001B";
    // 100001 has two stays but only one out-patient visit, 500002B, so listing 204 settles on that
    // visit.
    QTest::newRow("hospital number of an out-patient") << "100001" << 204 << "500002B";
    // Empty text for out-patients means today's visits. Only 500001B was admitted on 15 March.
    QTest::newRow("today's out-patients") << "" << 204 << "500001B";
}

void TstPatientComponents::listingSettlesOnePatientWithoutList()
{
    QFETCH(QString, text);
    QFETCH(int, listing);
    QFETCH(QString, idNumber);
    clsLumiket dept;
    // The third argument allows the pick list, yet none appears because one patient matched.
    QVERIFY(dept.PatientListing(text, listing, true));
    QVERIFY(!dept.Cancelled());
    // In-patient results fill Inpatient() and out-patient results fill Outpatient().
    QCOMPARE(listing == 205 ? dept.Inpatient().IdNumber : dept.Outpatient().IdNumber, idNumber);
    QVERIFY(qui::ModalScript::shownClasses().isEmpty());
}

void TstPatientComponents::listingNeedsThePickList_data()
{
    // Expected rows in order: DELA CRUZ's two stays, newest first, come before DELA PAZ's.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("listing");
    QTest::addColumn<QStringList>("listedRows");
    QTest::addColumn<QString>("choice");
    QTest::newRow("last name beginning") << "DELA" << 205 << QStringList{"300001", "300003", "300002"} << "300002";
    QTest::newRow("any letter case, two stays") << "dela cruz, m" << 205 << QStringList{"300001", "300003"} << "300003";
    QTest::newRow("hospital number, newest first") << "100001" << 205 << QStringList{"300001", "300003"} << "300003";
    // Empty text for in-patients lists stays with no discharge date, so the discharged 300003 is
    // left out.
    QTest::newRow("admitted in-patients") << "" << 205 << QStringList{"300001", "300002", "300004"} << "300004";
    // An empty choice marks the row where only SANTOS matches "S", so no list is needed.
    QTest::newRow("out-patients by name") << "S" << 204 << QStringList{"500001B"} << "";
}

void TstPatientComponents::listingNeedsThePickList()
{
    QFETCH(QString, text);
    QFETCH(int, listing);
    QFETCH(QStringList, listedRows);
    QFETCH(QString, choice);
    if (choice.isEmpty()) {
        // one out-patient whose name begins with S: settled without the list
        clsLumiket dept;
        // With the third argument left out, a single match still succeeds without a window.
        QVERIFY(dept.PatientListing(text, listing));
        QCOMPARE(dept.Outpatient().IdNumber, listedRows.first());
        QVERIFY(qui::ModalScript::shownClasses().isEmpty());
        return;
    }
    QStringList seen;
    // The handler is registered before PatientListing opens the list.
    scriptPick(&seen, choice);
    clsLumiket dept;
    dept.setHospital("SAINT ANSELM GENERAL HOSPITAL");
    QVERIFY(dept.PatientListing(text, listing, true));
    // Exactly one window appeared, and it was the department pick list.
    QCOMPARE(qui::ModalScript::shownClasses(), QStringList{"frmDeptSearch"});
    QCOMPARE(seen, listedRows);
    QVERIFY(!dept.Cancelled());
    // The chosen row's stay becomes the in-patient record, and it is not cancelled.
    QCOMPARE(dept.Inpatient().IdNumber, choice);
}

void TstPatientComponents::listClosedWithoutChoiceIsCancelled()
{
    clsLumiket dept;
    // 300001 is chosen first, so a stale record would show after the cancel.
    QVERIFY(dept.PatientListing("300001", 205));
    scriptPick(nullptr, QString());
    // Closing the list without a choice returns false and sets Cancelled, and Inpatient is
    // blanked.
    QVERIFY(!dept.PatientListing("DELA", 205));
    QVERIFY(dept.Cancelled());
    QCOMPARE(dept.Inpatient().IdNumber, QString()); // the earlier choice is not handed out again
    // The next search starts afresh.
    QVERIFY(dept.PatientListing("300004", 205));
    QVERIFY(!dept.Cancelled());
}

void TstPatientComponents::nothingMatchedIsNotCancelled_data()
{
    // These texts match nothing, so PatientListing returns false, Cancelled stays false and no
    // list opens. Each kind of number only matches its own listing.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("listing");
    QTest::newRow("unknown name") << "ZZZ" << 205;
    QTest::newRow("registration number as in-patient") << "500001B" << 205;
    QTest::newRow("admission number as out-patient") << "300001" << 204;
    QTest::newRow("walk-in") << "W1001" << 205;
    // "%" is matched as an ordinary character, not as a pattern that would match every patient.
    QTest::newRow("wildcard is a letter") << "%" << 205;
    // DELA matches two last names, but no first name starts with ZZ.
    QTest::newRow("first name that nobody has") << "DELA,ZZ" << 205;
}

void TstPatientComponents::nothingMatchedIsNotCancelled()
{
    QFETCH(QString, text);
    QFETCH(int, listing);
    clsLumiket dept;
    QVERIFY(!dept.PatientListing(text, listing, true));
    QVERIFY(!dept.Cancelled());
    QVERIFY(qui::ModalScript::shownClasses().isEmpty());
}

void TstPatientComponents::severalWithoutListAnswerFalse()
{
    // Three stays match "DELA" but the list is not allowed, so the answer is false and not
    // cancelled. That is the same outcome as when nothing matches.
    clsLumiket dept;
    QVERIFY(!dept.PatientListing("DELA", 205, false));
    QVERIFY(!dept.Cancelled());
    QVERIFY(qui::ModalScript::shownClasses().isEmpty());
}

void TstPatientComponents::listingRecords()
{
    clsLumiket dept;
    QVERIFY(dept.PatientListing("300001", 205));
    const DeptInpatientRecord& in = dept.Inpatient();
    QCOMPARE(in.HospitalNumber, QString("100001"));
    QCOMPARE(in.LastName, QString("DELA CRUZ"));
    QCOMPARE(in.FirstName, QString("MARIA"));
    QCOMPARE(in.MiddleName, QString("SANTOS"));
    QCOMPARE(in.BirthDate, QString("03/16/1980"));
    QCOMPARE(in.Age, QString("45"));
    QCOMPARE(in.Sex, QString("F"));
    QCOMPARE(in.CivilStatus, QString("2"));
    // Unlike the patient master, the listing record keeps the address parts in separate fields.
    QCOMPARE(in.HouseStreet, QString("12 RIZAL ST."));
    QCOMPARE(in.Barangay, QString("POBLACION"));
    QCOMPARE(in.Town, QString("RIVERSIDE"));
    QCOMPARE(in.Province, QString("RIVER PROVINCE"));
    QCOMPARE(in.AccountNum, QString("C0001"));
    QCOMPARE(in.Company, QString("NORTHSTAR HEALTH PLAN"));
    QCOMPARE(in.AdmDate, QString("03/10/2026"));
    // Times are 12-hour hh:mm followed by AM or PM with no space, so 14:05 becomes 02:05PM.
    QCOMPARE(in.AdmTime, QString("02:05PM"));
    // The stay is still open, so both discharge fields are blank.
    QCOMPARE(in.DcrDate, QString());
    QCOMPARE(in.DcrTime, QString());
    QCOMPARE(in.RoomID, QString("3N-301"));
    QCOMPARE(in.RoomClassID, QString("C"));
    QCOMPARE(in.AttendingDr, QString("DR. JUAN REYES SANTOS"));
    QCOMPARE(in.AttendingDrID, QString("1001"));

    // 300003 was discharged on 2025-05-05 at 11:00, which gives 05/05/2025 and 11:00AM.
    QVERIFY(dept.PatientListing("300003", 205));
    QCOMPARE(dept.Inpatient().DcrDate, QString("05/05/2025"));
    QCOMPARE(dept.Inpatient().DcrTime, QString("11:00AM"));

    // The visit from 09:00 to 17:00 reads as 09:00AM and 05:00PM, and C0001 resolves to its
    // company.
    QVERIFY(dept.PatientListing("500002B", 204));
    const DeptPatientRecord& out = dept.Outpatient();
    QCOMPARE(out.IdNumber, QString("500002B"));
    QCOMPARE(out.HospitalNumber, QString("100001"));
    QCOMPARE(out.AdmTime, QString("09:00AM"));
    QCOMPARE(out.DcrTime, QString("05:00PM"));
    QCOMPARE(out.Company, QString("NORTHSTAR HEALTH PLAN"));
    // Each kind keeps its own patient.
    QCOMPARE(dept.Inpatient().IdNumber, QString("300003"));

    // 500001B's account equals its hospital number and has no company, so Company is blank.
    // 100004's stored status "1" is kept, and born 2001-01-31 gives 25.
    QVERIFY(dept.PatientListing("500001B", 204));
    QCOMPARE(dept.Outpatient().AccountNum, QString("100004")); // personal account
    QCOMPARE(dept.Outpatient().Company, QString());
    QCOMPARE(dept.Outpatient().CivilStatus, QString("1"));
    QCOMPARE(dept.Outpatient().Age, QString("25"));
}

void TstPatientComponents::unknownListingIsRefused()
{
    clsLumiket dept;
    // A listing code other than 204 or 205 throws std::invalid_argument instead of returning
    // false.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, dept.PatientListing("DELA", 206));
}

void TstPatientComponents::townListAsOnTheCodeSearch()
{
    // Towns are added only for this test; the zip codes match the seeded patients' addresses.
    db().execScript("INSERT INTO BUILD_FILE..tbCoTown(ZipCode, Town, Province) VALUES "
                    "('3101', 'RIVERSIDE', 'RIVER PROVINCE'), ('3102', 'SAN ISIDRO', 'RIVER PROVINCE')");
    clsLumiket dept;
    dept.setSearchMode(true);
    // With search mode on, SearchListing("3102", 0) fills AddressRecord with the code, town and
    // province of that row.
    QVERIFY(dept.SearchListing("3102", 0));
    QCOMPARE(dept.AddressRecord().ResultCode, QString("3102"));
    QCOMPARE(dept.AddressRecord().Town, QString("SAN ISIDRO"));
    QCOMPARE(dept.AddressRecord().Province, QString("RIVER PROVINCE"));
    // An unknown code returns false, and it does not count as cancelled.
    QVERIFY(!dept.SearchListing("9999", 0));
    QVERIFY(!dept.SearchCancelled());
}

// ---------------------------------------------------------------------------------------------
// Demo hospital
// ---------------------------------------------------------------------------------------------

void TstPatientComponents::demoHospital()
{
    // A separate database filled with the demo hospital is built; the counts below check the shape
    // of its generated data.
    TestDb demo(true);
    qdb::Database& d = demo.db();
    auto count = [&](const char* sql) { return d.scalar(sql).toInt(); };
    const int patients =
        count("SELECT count(*) FROM PATIENT_DATA..tbMaster") + count("SELECT count(*) FROM PATIENT_DATA..tbCashPatient");
    // Master and walk-in patients together must number from 180 to 240, and the failure message
    // shows the actual count.
    QVERIFY2(patients >= 180 && patients <= 240, qPrintable(QString::number(patients)));
    QCOMPARE(count("SELECT count(*) FROM BUILD_FILE..tbCoDoctor"), 30);
    QVERIFY(count("SELECT count(DISTINCT RoomClassID) FROM BUILD_FILE..tbCoRoom") >= 4);
    QVERIFY(count("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL") >= 40);
    // At least one stay is still open but already billed, the same case as 300002 in the seeded
    // data.
    QVERIFY(count("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NOT NULL") > 0);
    QVERIFY(count("SELECT count(*) FROM PATIENT_DATA..tbPatient2 WHERE AskCashbasis = 1") > 0);
    QVERIFY(count("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE AdmDate >= date(getdate())") > 0);
    QVERIFY(count("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE AdmDate < date(getdate())") > 0);
    // Some visits use the patient's own number as account, like 500001B.
    QVERIFY(count("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE AccountNum = HospNum") > 0);
    QVERIFY(count("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE BillingDate IS NOT NULL") > 0);
    // Every stay names a patient of the master file; no walk-in number is a master number.
    QCOMPARE(count("SELECT count(*) FROM PATIENT_DATA..tbPatient a LEFT JOIN PATIENT_DATA..tbMaster m "
                   "ON m.HospNum = a.HospNum WHERE m.HospNum IS NULL"),
             0);
    // The same check for out-patient visits: each names a patient in the master file.
    QCOMPARE(count("SELECT count(*) FROM PATIENT_DATA..tbOutPatient a LEFT JOIN PATIENT_DATA..tbMaster m "
                   "ON m.HospNum = a.HospNum WHERE m.HospNum IS NULL"),
             0);
    // No walk-in number also appears as a master hospital number.
    QCOMPARE(count("SELECT count(*) FROM PATIENT_DATA..tbCashPatient c JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum"),
             0);
    // Admitted patients are in existing rooms, never more of them than the room has beds.
    QCOMPARE(count("SELECT count(*) FROM PATIENT_DATA..tbPatient a LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID "
                   "WHERE a.DcrDate IS NULL AND r.RoomID IS NULL"),
             0);
    // Open stays are grouped per room with its bed count, and any group with more patients than
    // beds would be counted.
    QCOMPARE(count("SELECT count(*) FROM (SELECT a.RoomID FROM PATIENT_DATA..tbPatient a JOIN BUILD_FILE..tbCoRoom r "
                   "ON r.RoomID = a.RoomID WHERE a.DcrDate IS NULL GROUP BY a.RoomID, r.Beds HAVING count(*) > r.Beds)"),
             0);
    // The walk-in counter stands at the last walk-in number given.
    const QString last = d.scalar("SELECT lastopd FROM PATIENT_DATA..tbLastWalkInNum").toString();
    // Exactly one walk-in carries the number stored in tbLastWalkInNum.
    QCOMPARE(count("SELECT count(*) FROM PATIENT_DATA..tbCashPatient WHERE HospNum = (SELECT lastopd FROM "
                   "PATIENT_DATA..tbLastWalkInNum)"),
             1);
    QVERIFY(last.startsWith('W'));

    // A look-up through the components on the demo hospital, and a look at the pick list.
    clsPatientSearch search;
    QVERIFY(search.InitConnection(demo.path(), QString()));
    // The lowest number among the open stays, so the lookup targets a stay that is still admitted.
    const QString idNum = d.scalar("SELECT min(IdNum) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL").toString();
    QVERIFY(search.ValidateAdmission(idNum));
    QVERIFY(!search.Admission().Patient().LastName.isEmpty());
    // The demo's open stay has an attending doctor whose full name resolves.
    QVERIFY(!search.Admission().AttendingDoctor1().CompleteName.isEmpty());
    // The demo's list of open stays must show more than 10 rows before it is closed without a
    // choice.
    qui::ModalScript::once<frmDeptSearch>([](frmDeptSearch* w) {
        QVERIFY(w->grdList->rowCountData() > 10);
        w->cmdCancel->click();
    });
    clsLumiket dept;
    dept.setHospital("SAINT ANSELM GENERAL HOSPITAL");
    // Empty text for in-patients needs the list, and cancelling it gives false with Cancelled set.
    QVERIFY(!dept.PatientListing("", 205));
    QVERIFY(dept.Cancelled());
    // The test's own database is made current again before demo is destroyed at the end of the
    // scope.
    qdb::Database::setCurrent(&db());
}

// QTEST_MAIN supplies main, which creates the application object and runs every test slot of this
// class.
QTEST_MAIN(TstPatientComponents)
#include "tst_patientcomponents.moc"
