// The result save without a window, and the procedures behind it: header, values of each layout,
// status step, the second save, the refusals, a failing statement; the worklist procedures.
#include "hospitaldb/HospitalDb.h"
#include "platform/db/Database.h"
#include "results/ResultLayout.h"
#include "results/ResultSaver.h"
#include "support/TestDb.h"

#include <QScopeGuard>
#include <QtTest>

using namespace results;

// Each test gets a database of its own from init, seeded there and dropped in cleanup, so nothing
// written by one test reaches the next.
class TstResultSave : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_t.reset(); }

    void newResultThenSecondSave_data();
    void newResultThenSecondSave();
    void savedResultChangesNoStatus();
    void eachArityWritesItsColumns_data();
    void eachArityWritesItsColumns();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void replacedResultHoldsTheNewWindowsOnly_data();
    void replacedResultHoldsTheNewWindowsOnly();
    void storedWindowIsReadInsideTheSave_data();
    void storedWindowIsReadInsideTheSave();
    void requestChangedMeanwhile_data();
    void requestChangedMeanwhile();
    void failingValuesStatementRollsBackAll();
    void statusOnlyMovesTheRowsAlone();
    void wardRowsNeedANurseRequestNumber();
    void logBookListsEveryStatus();
    void worklist_data();
    void worklist();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    // saveOf builds the full save input for one layout and request, the way the window would fill
    // it.
    ResultSaveInput saveOf(const ResultLayout& l, bool newResult, const QString& request, const QString& interp,
                           const QString& firstValue);
    // The stored result of the request, every column but its key and the moment it was saved.
    QStringList result(const QString& request)
    {
        const qdb::RecordSet r = db().query("SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
        QStringList out;
        // The loop only runs when exactly one row exists, so a missing or doubled result gives an
        // empty list.
        for (int c = 0; c < r.columnCount() && r.rowCount() == 1; ++c)
            if (!QStringList{"ResultID", "RequestNum", "SavedAt"}.contains(r.columnName(c)))
                out << r.columnName(c) + "=" + r.text(0, c);
        return out;
    }
    QString status(const QString& request)
    {
        return db().scalar("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request}).toString();
    }
};

void TstResultSave::init()
{
    // A new TestDb for each test also means a new transaction state, which several tests check
    // after a refusal or a failure.
    m_t = std::make_unique<TestDb>(false);
    auto& d = db();
    // D1 is the requesting doctor named by every request, and P1 is the pulmonologist code that
    // saveOf sends.
    d.exec("INSERT INTO BUILD_FILE..tbCoDoctor(DoctorID, LastName, FirstName) VALUES ('D1', 'REYES', 'JOSE'), "
           "('P1', 'LIM', 'ANA')");
    // ABG carries form type A; NEB has an empty form type, which the worklist search uses to leave
    // such lines out.
    d.exec("INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam, Formtype) VALUES ('ABG', 'ARTERIAL BLOOD GAS', 'A'), "
           "('NEB', 'NEBULIZATION', '')");
    // The apostrophe is doubled inside the SQL literal, so the stored surname holds a single
    // apostrophe that later searches must match.
    d.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex) VALUES "
           "('H1', 'O''BRIEN', 'ANNA', 'CRUZ', 'F'), ('H2', 'SMITH', 'JOHN', 'P', 'M')");
    d.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate) VALUES ('E1', 'H1', '2026-01-02 08:00:00'), "
           "('E2', 'H2', '2026-01-03 08:00:00')");
    // R1, R2: exams charged here (their log book rows); R3 a ward's exam (its communication file row);
    // R4 a line without a result form; R5 resulted already.
    const char* rows[][8] = {{"R1", "H1", "E1", "ABG", "R1", "A", "X", "C1001PA"},
                             {"R2", "H1", "E1", "ABG", "R2", "A", "X", "C1001PA"},
                             {"R3", "H2", "E2", "ABG", "NR3", "A", "X", "C1002PA"},
                             {"R4", "H2", "E2", "NEB", "R4", "", "X", "C1002PA"},
                             {"R5", "H2", "E2", "ABG", "R5", "A", "W", "C1003PA"}};
    // Each row's eight texts fill the eight placeholders in column order; NurseRequestNum is the
    // fifth, which is how R3 comes to point at NR3 while the others point at themselves.
    for (const auto& r : rows)
        d.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, NurseRequestNum, Formtype, "
               "RequestStatus, RefNum, DoctorID, PatientType, RevenueID, transdate) "
               "VALUES(?, ?, ?, ?, ?, ?, ?, ?, 'D1', 'I', 'PA', '2026-03-05 09:00:00')",
               {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]});
    // R1 and R2 get log book rows under their own request numbers, so the status step can find
    // them by nurse request number.
    for (const char* r : {"R1", "R2"})
        d.exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, HospNum, RevenueID, ItemID, RequestDate, RecordStatus) "
               "VALUES(?, 'E1', 'H1', 'PA', 'ABG', '2026-03-05 09:00:00', 'X')",
               {r});
    // R3's ward row exists in the communication file and in the log book under NR3, so a save of
    // R3 has to move both through its nurse number and not through R3.
    d.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, RevenueID, ItemID, RequestDate, "
           "RecordStatus) VALUES('NR3', 'E2', 'H2', 'PA', 'ABG', '2026-03-05 08:00:00', 'X')");
    d.exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, HospNum, RevenueID, ItemID, RequestDate, RecordStatus) "
           "VALUES('NR3', 'E2', 'H2', 'PA', 'ABG', '2026-03-05 08:00:00', 'X')");
}

ResultSaveInput TstResultSave::saveOf(const ResultLayout& l, bool newResult, const QString& request, const QString& interp,
                                      const QString& firstValue)
{
    // The admission number follows the seed: R1 and R2 belong to E1, every other request to E2.
    const QString idNum = request == "R1" || request == "R2" ? "E1" : "E2";
    const QString nurse = request == "R3" ? "NR3" : request;
    ResultInput in;
    in.requestNum = request;
    in.interpretation = interp;
    // firstValue goes into box 1 and the other boxes get v1, v2 and so on, so Result1 shows which
    // save wrote the row, and with 11 boxes the last column holds v10.
    in.values << firstValue;
    for (int i = 1; i < l.boxes.size(); ++i)
        in.values << QString("v%1").arg(i);
    for (int k = 0; k < l.flags.size(); ++k)
        in.flags << (k == 1);
    in.caseNumber = "CASE 7";
    in.diagnosis = "PNEUMONIA";
    in.pulmonologistCode = "P1";
    in.user = "1002";
    // Times are given as month/day/year text with AM or PM, as the window shows them; the save
    // must turn them into stored dates.
    in.timeCollect = "3/5/2026 10:00:00 AM";
    in.sample = "S-1";
    in.accession = "A-1";
    in.timeAnalysis = "3/5/2026 10:20:00 AM";
    in.timeDrawn = "3/5/2026 10:00:00 AM";
    in.sampleType = "ARTERIAL";
    in.temperature = "37.0";
    in.fio2 = "21%";
    in.resultDate = "3/5/2026 10:30:00 AM";
    in.height = "165 cm";
    in.trials = {"320", "340", "335"};
    ResultSaveInput s;
    s.layout = l.window;
    // The values procedure and its first argument come from the layout, so each window sends the
    // arity that its columns need.
    s.valuesProcedure = valuesProcedure(l);
    s.valuesFirstArgument = l.valuesFirstArgument;
    // The header fields in order are hospital number, admission number, request, item, transaction
    // date, result date, patient type, user, doctor, and the result text taken from the
    // interpretation.
    s.header = {request == "R1" || request == "R2" ? "H1" : "H2",
                idNum,
                request,
                "ABG",
                "3/5/2026 9:00:00 AM",
                "3/5/2026 10:30:00 AM",
                "I",
                "1002",
                "D1",
                headerResultText(l, in)};
    s.valuesArguments = valuesArguments(l, in);
    s.newResult = newResult;
    // The status step names the nurse request number, NR3 for R3, which ties it to the ward rows
    // seeded above.
    s.status = {"I", "ABG", idNum, idNum, nurse, "3/5/2026 10:30:00 AM", "1002"};
    // A new result expects no stored header, and a reopened one expects one; a header found where
    // none may exist is refused as saved on another workstation.
    s.headerMayExist = !newResult;
    return s;
}

void TstResultSave::newResultThenSecondSave_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("flagColumn");
    QTest::addColumn<QString>("flags");
    // frmResult has no flag column, so the empty column name skips the flag check.
    QTest::newRow("frmResult") << "frmResult"
                               << "R1"
                               << ""
                               << "";
    // frmResultVer3 stores its 18 flags in Interpret, with only flag 1 set: "0|1|" followed by 16
    // repeats of "0|".
    QTest::newRow("frmResultVer3") << "frmResultVer3"
                                   << "R1"
                                   << "Interpret"
                                   << "0|1|" + QString("0|").repeated(16);
    // frmResultVer2 stores its five flags in the ABG column; R3 covers the ward path through NR3.
    QTest::newRow("frmResultVer2, a ward's request") << "frmResultVer2"
                                                     << "R3"
                                                     << "ABG"
                                                     << "0|1|0|0|0|";
}

// A new result writes header and values and moves the request, its nurse communication file row
// and its log book row to "W"; the second save of the same opening rewrites with save mode "1".
void TstResultSave::newResultThenSecondSave()
{
    QFETCH(QString, window);
    QFETCH(QString, request);
    QFETCH(QString, flagColumn);
    QFETCH(QString, flags);
    const ResultLayout& l = window == "frmResult" ? travoLayout() : window == "frmResultVer2" ? nexowLayout() : defaultLayout();
    // The interpretation carries an apostrophe, to check which layouts store it as typed.
    ResultSaveOutcome out = saveResult(db(), saveOf(l, true, request, "O'BRIEN is fine", "21%"));
    QVERIFY2(out.saved, qPrintable(out.refusal));
    // Save mode "0" marks the first write of a new result.
    QCOMPARE(out.saveMode, QString("0"));
    qdb::RecordSet r = db().query("SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(r.text(0, "HospNum"), request == "R1" ? QString("H1") : QString("H2"));
    // The result date and transaction date come back in year-month-day form, converted from the
    // text given in the header.
    QCOMPARE(r.text(0, "resultdate"), QString("2026-03-05 10:30:00"));
    QCOMPARE(r.text(0, "transdate"), QString("2026-03-05 09:00:00"));
    QCOMPARE(r.text(0, "UserID"), QString("1002"));
    QCOMPARE(r.text(0, "DoctorID"), QString("D1"));
    QCOMPARE(r.text(0, "Result1"), QString("21%"));
    // The last box's column is Result followed by the box count, holding v with a number one
    // lower: frmResultVer3 has 18 boxes, so Result18 holds v17.
    QCOMPARE(r.text(0, QString("Result%1").arg(l.boxes.size())), QString("v%1").arg(l.boxes.size() - 1));
    QCOMPARE(r.text(0, "pulmonologist"), QString("P1"));
    QCOMPARE(r.text(0, "RT"), QString("1002"));
    // The Layout column records the saving window; the access rules read it back.
    QCOMPARE(r.text(0, "Layout"), window);
    if (!flagColumn.isEmpty())
        QCOMPARE(r.text(0, flagColumn), flags);
    // One interpretation: the header's result text and the values' interpretation are one column.
    const QString expected = window == "frmResult" ? "O'BRIEN is fine" : "O`BRIEN is fine";
    QCOMPARE(r.text(0, "Interpretation"), expected);
    QCOMPARE(status(request), QString("W"));
    const QString nurse = request == "R3" ? "NR3" : request;
    const qdb::RecordSet log =
        db().query("SELECT RecordStatus, resultdate, resultby FROM STATION..tbNurseLogBook WHERE RequestNum = ?", {nurse});
    QCOMPARE(log.text(0, 0), QString("W"));
    QCOMPARE(log.text(0, 1), QString("2026-03-05 10:30:00"));
    QCOMPARE(log.text(0, 2), QString("1002"));
    // Only R3 has a communication file row, so only its status is checked there.
    if (request == "R3")
        QCOMPARE(db().scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'NR3'").toString(),
                 QString("W"));
    // The other request of the slip is untouched.
    QCOMPARE(status("R2"), QString("X"));

    ResultSaveInput again = saveOf(l, true, request, "second", "22%");
    again.headerMayExist = true; // this opening saved it
    out = saveResult(db(), again);
    QVERIFY(out.saved);
    QCOMPARE(out.saveMode, QString("1"));
    // One row after both saves shows that the second save rewrites the stored result instead of
    // adding another, and Result1 moves from 21% to 22%.
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult").toInt(), 1);
    QCOMPARE(db().scalar("SELECT Result1 FROM CLINICAL_AREA..tbPulmoResult").toString(), QString("22%"));
    QCOMPARE(status(request), QString("W"));
}

// A saved result saved again runs no status step: its nurse rows (set back here to tell) stay as
// they are.
void TstResultSave::savedResultChangesNoStatus()
{
    // This first, new save moves R1 and its log book row to W.
    QVERIFY(saveResult(db(), saveOf(defaultLayout(), true, "R1", "", "1")).saved);
    // Setting the log book back to X with no result user makes any later status step visible.
    db().exec("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X', resultby = NULL WHERE RequestNum = 'R1'");
    // newResult false marks a result that is already saved, which gives save mode "1" and skips
    // the status step.
    const ResultSaveOutcome out = saveResult(db(), saveOf(defaultLayout(), false, "R1", "", "2"));
    QVERIFY(out.saved);
    QCOMPARE(out.saveMode, QString("1"));
    QCOMPARE(status("R1"), QString("W"));
    // A bare "X" means both that the status stayed X and that resultby stayed null, since coalesce
    // turns a null into nothing.
    QCOMPARE(db().scalar("SELECT RecordStatus || coalesce(resultby, '') FROM STATION..tbNurseLogBook WHERE RequestNum = 'R1'")
                 .toString(),
             QString("X"));
}

void TstResultSave::eachArityWritesItsColumns_data()
{
    QTest::addColumn<int>("arity");
    QTest::addColumn<QStringList>("written"); // column=value after the call
    QTest::addColumn<QStringList>("kept"); // columns the call leaves as they were
    // Argument i carries "a" followed by i. At arity 16, index 2 goes to Interpretation, indexes 3
    // to 13 go to Result1 to Result11, then come pulmonologist (a14) and RT (a15).
    QTest::newRow("16") << 16 << QStringList{"Interpretation=a2", "Result1=a3", "Result11=a13", "pulmonologist=a14", "RT=a15"}
                        << QStringList{"Result12", "CaseNum", "Diagnosis", "SampleNum"};
    // At arity 18, Result1 to Result11 end at a13, then come the flag string in ABG (a14),
    // Diagnosis (a15), pulmonologist and RT.
    QTest::newRow("18") << 18 << QStringList{"Result11=a13", "ABG=a14", "Diagnosis=a15", "pulmonologist=a16", "RT=a17"}
                        << QStringList{"Result12", "CaseNum", "Interpret"};
    // At arity 19 there is no interpretation: Result1 to Result15 take a2 to a16, then come
    // pulmonologist (a17) and RT (a18).
    QTest::newRow("19") << 19 << QStringList{"Result1=a2", "Result15=a16", "pulmonologist=a17", "RT=a18"}
                        << QStringList{"Interpretation", "Result16", "TimeCollect"};
    // Arity 20 adds TimeCollect at index 19 to the 19-argument form, given as a date text.
    QTest::newRow("20") << 20 << QStringList{"Result15=a16", "RT=a18", "TimeCollect=2026-03-05 07:15:00"}
                        << QStringList{"Interpretation", "Result16"};
    // At arity 25, Interpretation is a2, Result1 to Result18 are a3 to a20, then come the flag
    // string in Interpret (a21), CaseNum (a22), pulmonologist and RT (a24).
    QTest::newRow("25") << 25 << QStringList{"Interpretation=a2", "Result18=a20", "Interpret=a21", "CaseNum=a22", "RT=a24"}
                        << QStringList{"Result19", "Diagnosis", "ABG"};
    // At arity 28, the sample fields come first, with two date texts at indexes 4 and 5, then
    // SampleType (a6), Temperature (a7), Result1 to Result18 (a8 to a25), Interpretation (a26) and
    // Result19 (a27).
    QTest::newRow("28") << 28 << QStringList{"SampleNum=a2",  "AccessionNum=a3",    "TimeAnalysis=2026-03-05 07:15:00",
                                             "SampleType=a6", "Temperature=a7",     "Result1=a8",
                                             "Result18=a25",  "Interpretation=a26", "Result19=a27"}
                        << QStringList{"pulmonologist", "RT", "CaseNum"};
}

// sp_PulmoSaveEntry tells the layout by its number of arguments and writes only the columns it sends.
void TstResultSave::eachArityWritesItsColumns()
{
    QFETCH(int, arity);
    QFETCH(QStringList, written);
    QFETCH(QStringList, kept);
    // Every checked column starts as "old", so a column that an arity does not send must still
    // read "old" afterwards.
    db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, Interpretation, Result12, Result16, Result19, CaseNum, "
              "Diagnosis, SampleNum, TimeCollect, pulmonologist, RT, Interpret, ABG) "
              "VALUES('R1', 'old', 'old', 'old', 'old', 'old', 'old', 'old', 'old', 'old', 'old', 'old', 'old')");
    // Index 0 is the save mode, "1" here because a row exists, and index 1 is the request number.
    QVariantList args{"1", "R1"};
    for (int i = 2; i < arity; ++i)
        args << QString("a%1").arg(i);
    // Date columns need readable date text at their index, or the stored value could not be
    // compared.
    if (arity == 20)
        args[19] = "3/5/2026 7:15:00 AM";
    if (arity == 28)
        args[4] = args[5] = "3/5/2026 7:15:00 AM";
    db().call("Clinical_Area..sp_PulmoSaveEntry", args);
    const qdb::RecordSet r = db().query("SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = 'R1'");
    for (const QString& w : written)
        QCOMPARE(w.section('=', 0, 0) + "=" + r.text(0, w.section('=', 0, 0)), w);
    for (const QString& k : kept)
        QCOMPARE(k + "=" + r.text(0, k), k + "=old");
}

void TstResultSave::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("resultDate");
    QTest::addColumn<QString>("stored"); // the window of a result saved elsewhere ("-" : none)
    QTest::addColumn<bool>("headerMayExist");
    QTest::addColumn<QString>("agreed"); // the window whose result the caller agreed to replace
    QTest::addColumn<QString>("refusal"); // "" : saved
    const QString date = "3/5/2026 10:30:00 AM";
    // A result date that cannot be read is refused before anything is written; no result is stored
    // in this row.
    QTest::newRow("result date no date") << "yesterday" << "-" << false << "" << "The result date \"yesterday\" is not a date";
    // A stored header that the caller did not expect means another workstation saved first.
    QTest::newRow("header saved elsewhere") << date << "frmResultVer3" << false << "" << "another workstation";
    QTest::newRow("another window's result, not agreed")
        << date << "frmResult" << true << "" << "saved in the \"Pulmonary Result\" window (Vt, RR, FiO2%, ...) on another workstation";
    QTest::newRow("another window's result, agreed to replace another one")
        << date << "frmResult_VOKA" << true << "frmResult" << "saved in the \"Result Entry\" window (pH, PCO2, PO2, ...)";
    QTest::newRow("another window's result, agreed to replace it") << date << "frmResult" << true << "frmResult" << "";
    // A stored result with an empty window name is written over without any agreement.
    QTest::newRow("an older file's result") << date << "" << true << "" << "";
}

// A save refused before it writes leaves the stored result and the request as they were; a result
// another window saved is written over only when the caller agreed to replace that window's.
void TstResultSave::refusalsWriteNothing()
{
    QFETCH(QString, resultDate);
    QFETCH(QString, stored);
    QFETCH(bool, headerMayExist);
    QFETCH(QString, agreed);
    QFETCH(QString, refusal);
    // The stored row holds "theirs" and the fetched window, so the checks can see whether it
    // survived.
    if (stored != "-")
        db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, Result1, Layout) VALUES('R1', 'H1', 'theirs', ?)",
                  {stored});
    ResultSaveInput s = saveOf(defaultLayout(), true, "R1", "mine", "mine");
    s.header.resultDate = resultDate;
    s.headerMayExist = headerMayExist;
    s.replacesLayout = agreed;
    const ResultSaveOutcome out = saveResult(db(), s);
    // No transaction may be left open after a save, whether it was saved or refused.
    QVERIFY(!db().inTransaction());
    if (refusal.isEmpty()) {
        QVERIFY2(out.saved, qPrintable(out.refusal));
        // After a save the single row holds this save's first value and the default window, and
        // the stored row has been written over.
        QCOMPARE(db().scalar("SELECT Result1 || ' ' || Layout FROM CLINICAL_AREA..tbPulmoResult").toString(),
                 QString("mine frmResultVer3"));
        return;
    }
    QVERIFY(!out.saved);
    QVERIFY2(out.refusal.contains(refusal), qPrintable(out.refusal));
    // Each refusal that meets a stored result ends with "Nothing was saved."; the check is waived
    // only when nothing was stored.
    QVERIFY2(out.refusal.endsWith("Nothing was saved.") || stored == "-", qPrintable(out.refusal));
    // A refused save leaves R1 charged.
    QCOMPARE(status("R1"), QString("X"));
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult WHERE Result1 = 'mine'").toInt(), 0);
    if (stored != "-")
        QCOMPARE(db().scalar("SELECT Layout FROM CLINICAL_AREA..tbPulmoResult").toString(), stored);
}

void TstResultSave::replacedResultHoldsTheNewWindowsOnly_data()
{
    QTest::addColumn<QString>("saved"); // the window whose result is replaced
    QTest::addColumn<QString>("replacing"); // the window whose save replaces it (the user agreed)
    // Each pair saves the first window's result and then replaces it with the second's; several
    // windows appear on both sides.
    const char* const pairs[][2] = {{"frmABGResult", "frmResultVer3"},  {"frmResultVer3", "frmABGResult"},
                                    {"frmResult", "frmResultPeak"},     {"frmResultPeak", "frmResult_VOKA"},
                                    {"frmResult_VOKA", "frmResultVer2"}, {"frmResultVer2", "frmResult_JAT"},
                                    {"frmResult_JAT", "frmResult"},     {"frmResult_BEZ", "frmResultPeak"},
                                    {"frmResultVer1", "frmABGResult"},  {"frmABGResult", "frmResultVer1"},
                                    {"frmResultPeak", "frmResult_BEZ"}};
    for (const auto& [saved, replacing] : pairs)
        QTest::newRow(qPrintable(QString("%1 replaced by %2").arg(saved, replacing))) << saved << replacing;
}

// A result another window saved, replaced: the row holds what the replacing window's save alone
// writes (here the same result saved for another request of the patient), nothing of the other's.
void TstResultSave::replacedResultHoldsTheNewWindowsOnly()
{
    QFETCH(QString, saved);
    QFETCH(QString, replacing);
    // The first window stores a full new result for R1.
    QVERIFY(saveResult(db(), saveOf(*layoutOf(saved), true, "R1", "theirs", "theirs")).saved);
    // The replacing save opens R1 as an already saved result, so it expects the header and sends
    // the agreement named on the next line.
    ResultSaveInput replace = saveOf(*layoutOf(replacing), false, "R1", "mine", "mine");
    replace.replacesLayout = saved;
    const ResultSaveOutcome out = saveResult(db(), replace);
    QVERIFY2(out.saved, qPrintable(out.refusal));
    // R2 belongs to the same patient and admission, so a fresh save of R2 by the replacing window
    // is the model; the rows must match outside their keys and save time, and any column left over
    // from the first window would differ.
    QVERIFY(saveResult(db(), saveOf(*layoutOf(replacing), true, "R2", "mine", "mine")).saved);
    QCOMPARE(result("R1"), result("R2"));
}

void TstResultSave::storedWindowIsReadInsideTheSave_data()
{
    QTest::addColumn<QString>("stored"); // the window of the result when the window checked it
    QTest::addColumn<QString>("agreed"); // the window whose result the user agreed to replace
    QTest::newRow("its own result, reopened") << "frmResultVer3" << "";
    QTest::newRow("another window's, agreed to replace it") << "frmResult" << "frmResult";
}

// Another workstation saves the request's result in VOKA's window just as this save's transaction
// begins (a stand-in of the first procedure the save calls in it): the save finds that window's
// result, refuses naming it, and writes nothing.
void TstResultSave::storedWindowIsReadInsideTheSave()
{
    QFETCH(QString, stored);
    QFETCH(QString, agreed);
    // The row already stored names the window that the data row gives, the one the user saw when
    // the window checked it.
    db().exec("INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, Result1, Layout) VALUES('R1', 'H1', 'theirs', ?)",
              {stored});
    // The status is set to W so that the reopened result passes the request check and the save
    // reaches the procedure that is swapped in below.
    db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = 'R1'");
    const QString name = "CLINICAL_AREA..sp_pulmosearchresult";
    // The registered procedure is kept, and the scope guard puts it back even when a failed check
    // returns early, so other tests get the real one.
    const qdb::Procedure real = *qdb::ProcedureRegistry::find(name);
    const auto restore = qScopeGuard([&] { qdb::ProcedureRegistry::add(name, real); });
    bool landed = false;
    // The replacement procedure switches the stored window to VOKA's once, on its first call
    // inside a transaction, and then runs the real procedure.
    qdb::ProcedureRegistry::add(name, [&](qdb::Database& d, const QStringList& a) {
        if (!landed && d.inTransaction())
            d.exec("UPDATE CLINICAL_AREA..tbPulmoResult SET Layout = 'frmResult_VOKA' WHERE RequestNum = 'R1'");
        landed = landed || d.inTransaction();
        return real(d, a);
    });
    ResultSaveInput s = saveOf(defaultLayout(), false, "R1", "mine", "mine");
    s.replacesLayout = agreed;
    const ResultSaveOutcome out = saveResult(db(), s);
    // landed proves that the procedure ran inside the save's transaction, so the refusal came from
    // what the save read there.
    QVERIFY(landed);
    QVERIFY(!out.saved);
    QVERIFY2(out.refusal.contains(windowKnownAs("frmResult_VOKA")), qPrintable(out.refusal));
    // Nothing of this save was written (the stand-in's write went back with the refused transaction).
    QCOMPARE(db().scalar("SELECT Result1 || ' ' || Layout FROM CLINICAL_AREA..tbPulmoResult").toString(), "theirs " + stored);
    QVERIFY(!db().inTransaction());
}

// The request as the save finds it inside its transaction: a new result needs it charged ("X") or
// resulted ("W": a chain's first window, "  Print Only" elsewhere), a reopened saved result needs it
// resulted; revoked, gone or cancelled meanwhile, nothing is written (header, values, nurse rows).
void TstResultSave::requestChangedMeanwhile_data()
{
    QTest::addColumn<QString>("meanwhile"); // the request's status at the save, "gone" for no row
    QTest::addColumn<bool>("newResult");
    QTest::addColumn<QString>("refusal"); // "" : saved
    QTest::newRow("new result, revoked") << "R" << true << "revoked on another workstation";
    QTest::newRow("saved result, revoked") << "R" << false << "revoked on another workstation";
    QTest::newRow("new result, request gone") << "gone" << true << "no longer exists";
    QTest::newRow("saved result, cancelled") << "X" << false << "cancelled on another workstation";
    // A new result is still accepted when the request already shows W without stored values.
    QTest::newRow("new result, resulted elsewhere without values") << "W" << true << "";
    QTest::newRow("new result, still charged") << "X" << true << "";
    QTest::newRow("saved result, still resulted") << "W" << false << "";
}

void TstResultSave::requestChangedMeanwhile()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, newResult);
    QFETCH(QString, refusal);
    // "gone" deletes the request, and any other value overwrites its status before the save.
    if (meanwhile == "gone")
        db().exec("DELETE FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 'R1'");
    else
        db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = ? WHERE RequestNum = 'R1'", {meanwhile});
    const ResultSaveOutcome out = saveResult(db(), saveOf(defaultLayout(), newResult, "R1", "mine", "mine"));
    QVERIFY(!db().inTransaction());
    const QString logBook = db().scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = 'R1'").toString();
    if (refusal.isEmpty()) {
        QVERIFY2(out.saved, qPrintable(out.refusal));
        // A new result runs the status step and moves the log book to W; a saved result runs none,
        // so it stays X.
        QCOMPARE(logBook, QString(newResult ? "W" : "X"));
        if (newResult)
            QCOMPARE(status("R1"), QString("W"));
        return;
    }
    QVERIFY(!out.saved);
    QVERIFY2(out.refusal.contains(refusal), qPrintable(out.refusal));
    QVERIFY2(out.refusal.endsWith("Nothing was saved."), qPrintable(out.refusal));
    // No result was seeded, so zero rows means that the refused save wrote no header.
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult").toInt(), 0);
    QCOMPARE(logBook, QString("X"));
    // A deleted request has no status to compare, so only the other refusals check theirs.
    if (meanwhile != "gone")
        QCOMPARE(status("R1"), meanwhile);
}

// A statement failing inside the save (here the values) leaves nothing: no header, no status.
void TstResultSave::failingValuesStatementRollsBackAll()
{
    // The trigger fires only when Result1 is updated to "boom", so the header's insert passes and
    // the values statement after it fails; the checks below then show the header went back too.
    db().execScript("CREATE TRIGGER trg_fail BEFORE UPDATE OF Result1 ON CLINICAL_AREA..tbPulmoResult "
                    "WHEN NEW.Result1 = 'boom' BEGIN SELECT RAISE(ABORT, 'values refused'); END;");
    // The failure surfaces as a DbError thrown out of saveResult, not as a refusal.
    QVERIFY_THROWS_EXCEPTION(qdb::DbError, saveResult(db(), saveOf(defaultLayout(), true, "R1", "x", "boom")));
    QVERIFY(!db().inTransaction());
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult").toInt(), 0);
    QCOMPARE(status("R1"), QString("X"));
    QCOMPARE(db().scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = 'R1'").toString(), QString("X"));
}

void TstResultSave::statusOnlyMovesTheRowsAlone()
{
    // The status step alone moves R1 to W, with 1003 as the result user.
    saveStatusOnly(db(), true, "R1", {"I", "ABG", "E1", "E1", "R1", "3/5/2026 10:30:00 AM", "1003"});
    QCOMPARE(status("R1"), QString("W"));
    QCOMPARE(db().scalar("SELECT resultby FROM STATION..tbNurseLogBook WHERE RequestNum = 'R1'").toString(), QString("1003"));
    // No result row is written by a status step.
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoResult").toInt(), 0);
    // A saved result: nothing is written.
    saveStatusOnly(db(), false, "R2", {"I", "ABG", "E1", "E1", "R2", "3/5/2026 10:30:00 AM", "1003"});
    QCOMPARE(status("R2"), QString("X"));
    // A request revoked while the window was open: its nurse rows stay as they are.
    db().exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R' WHERE RequestNum = 'R2'");
    // A revoked request keeps R, and its log book row stays X.
    saveStatusOnly(db(), true, "R2", {"I", "ABG", "E1", "E1", "R2", "3/5/2026 10:30:00 AM", "1003"});
    QCOMPARE(status("R2"), QString("R"));
    QCOMPARE(db().scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = 'R2'").toString(), QString("X"));
}

// A request without a nurse request number names no ward row, not the rows that have none.
void TstResultSave::wardRowsNeedANurseRequestNumber()
{
    // A log book row with an empty request number would match an empty nurse number if blanks were
    // compared directly.
    db().exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, HospNum, RevenueID, ItemID, RequestDate, RecordStatus) "
              "VALUES('', 'E1', 'H1', 'PA', 'ABG', '2026-03-05 09:00:00', 'X')");
    // An empty nurse number finds no rows in either ward table, although an empty-keyed row
    // exists.
    QVERIFY(db().call("CLINICAL_AREA..sp_pulmochecknurselogbook", {"1", "I", "E1", "PA", "ABG", ""}).isEmpty());
    QVERIFY(db().call("CLINICAL_AREA..sp_pulmochecknursecommunicationfile", {"1", "I", "PA", "ABG", "E1", ""}).isEmpty());
    // The same call with R1 finds R1's single log book row.
    QCOMPARE(db().call("CLINICAL_AREA..sp_pulmochecknurselogbook", {"1", "I", "E1", "PA", "ABG", "R1"}).rowCount(), 1);
}

// The department's log book (the result inquiry's first chain) has every request, whatever its status.
void TstResultSave::logBookListsEveryStatus()
{
    // R5 already shows W but still appears beside R1, which shows X.
    const qdb::RecordSet rs = db().query("SELECT RequestNum, HospNum, IDNum, RequestStatus FROM CLINICAL_AREA..tbPulmoLogBook "
                                         "WHERE RequestNum IN ('R1', 'R5') ORDER BY RequestNum");
    QCOMPARE(rs.rowCount(), 2);
    QCOMPARE(rs.text(0, "RequestStatus"), QString("X"));
    QCOMPARE(rs.text(1, "RequestStatus"), QString("W"));
    QCOMPARE(rs.text(1, "IDNum"), QString("E2"));
}

void TstResultSave::worklist_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("requests"); // column 5, in order
    // An empty name lists every charged exam line: R4 has no result form and R5 is resulted, so
    // only R1, R2 and R3 come back.
    QTest::newRow("every exam line in X") << "sp_pulmoGetResultsEntry" << QStringList{""} << QStringList{"R1", "R2", "R3"};
    // A partial surname with its apostrophe as typed matches the stored surname.
    QTest::newRow("O'BRIEN as typed") << "sp_pulmoGetResultsEntry" << QStringList{"O'BR"} << QStringList{"R1", "R2"};
    QTest::newRow("last, first with the blank")
        << "sp_Pulmogetpatientbyfirstname" << QStringList{"SMITH", " JOHN"} << QStringList{"R3"};
    // "%" is matched as a letter, and no surname contains one.
    QTest::newRow("a wildcard is a letter") << "sp_pulmoGetResultsEntry" << QStringList{"%"} << QStringList{};
    // The slip number without its letters finds R3; R4 shares the slip but has no result form.
    QTest::newRow("charge slip number") << "sp_PulmogetpatientbyChargeSlip" << QStringList{"1002"} << QStringList{"R3"};
    QTest::newRow("admission") << "sp_Pulmogetpatientbyidnum" << QStringList{"E2"} << QStringList{"R3"};
    QTest::newRow("hospital") << "sp_Pulmogetpatientbyhospnum" << QStringList{"H1"} << QStringList{"R1", "R2"};
    // Cancellation lists every charged line, including R4 without a result form.
    QTest::newRow("cancellation: any line in X")
        << "sp_Pulmogetcancelbylastname" << QStringList{"SMITH"} << QStringList{"R3", "R4"};
    QTest::newRow("cancellation by slip") << "sp_PulmogetcancelbyChargeSlip" << QStringList{"C1002PA"} << QStringList{"R3", "R4"};
    // The first-name search matches the start of the first name.
    QTest::newRow("cancellation by first name")
        << "sp_Pulmogetcancelbyfirstname" << QStringList{"O'BRIEN", "AN"} << QStringList{"R1", "R2"};
    QTest::newRow("cancellation by admission") << "sp_Pulmogetcancelbyidnum" << QStringList{"E2"} << QStringList{"R3", "R4"};
    QTest::newRow("cancellation by hospital") << "sp_Pulmogetcancelbyhospnum" << QStringList{"H2"} << QStringList{"R3", "R4"};
}

void TstResultSave::worklist()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, args);
    QFETCH(QStringList, requests);
    QVariantList a;
    for (const QString& s : args)
        a << s;
    const qdb::RecordSet rs = db().call("Clinical_Area.." + procedure, a);
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << rs.text(r, 5);
    QCOMPARE(got, requests);
    // Every worklist row has nine columns, with the hospital number in column 7 and the admission
    // number in column 8, checked on the first expected request.
    if (!rs.isEmpty()) {
        QCOMPARE(rs.columnCount(), 9);
        const int r = int(got.indexOf(requests.first()));
        QCOMPARE(rs.text(r, 7), requests.first() == "R1" || requests.first() == "R2" ? QString("H1") : QString("H2"));
        QCOMPARE(rs.text(r, 8), requests.first() == "R1" || requests.first() == "R2" ? QString("E1") : QString("E2"));
    }
}

// A QCoreApplication main is enough, because the save needs no window.
QTEST_GUILESS_MAIN(TstResultSave)
#include "tst_resultsave.moc"
