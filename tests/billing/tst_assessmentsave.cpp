// The cash assessment's save without a window: the checks in their order, the number drawn inside
// the transaction (skipping numbers taken), the 14 values of each line, a failure leaving nothing,
// and the slip's buffer rows under the number.
#include "billing/AssessmentSaver.h"
#include "billing/CashPosting.h"
#include "billing/ReceivableSaver.h"
#include "core/DoctorCode.h"
#include "core/LineLookup.h"
#include "platform/db/Database.h"
#include "requests/RequestSaver.h"
#include "support/TestDb.h"
#include "support/Workers.h"

#include "platform/ui/MsgBox.h"

#include <QProcess>
#include <QtTest>

using namespace assessmentsave;

// Lets QTest data columns carry the saver's header, lines, cursor focus and look-up kind.
Q_DECLARE_METATYPE(assessmentsave::Header)
Q_DECLARE_METATYPE(QList<assessmentsave::Line>)
Q_DECLARE_METATYPE(assessmentsave::Line)
Q_DECLARE_METATYPE(assessmentsave::Focus)
Q_DECLARE_METATYPE(linelookup::Lookup)

namespace {

// The blanks around the names and numbers are deliberate: the saved row shows IdNum and HospNum
// trimmed and the patient's name joined without them, while DoctorName is stored as given,
// trailing blank included. Doctor code "0" passes the button checks and is stored as "0".
Header header()
{
    Header h;
    h.lastName = " DELA CRUZ ";
    h.firstName = "JUAN";
    h.middleName = "A";
    h.idNum = " CASH ";
    h.hospNum = " W1001 ";
    h.doctorID = "0";
    h.doctorName = "DR. LUNA ";
    return h;
}

// The routine price fills both Price and Routine Price, so slip rows can show it; Type defaults to
// ROUTINE.
Line line(const char* dept, const char* code, const char* particular, const char* qty, const char* amount,
          const char* type = "ROUTINE", const char* routine = "")
{
    Line l;
    l.dept = dept;
    l.code = code;
    l.particular = particular;
    l.type = type;
    l.quantity = qty;
    l.amount = amount;
    l.price = routine;
    l.routinePrice = routine;
    l.lookedUp = linelookup::LookedUp{dept, code, false}; // looked up as it stands
    return l;
}

// `l` as looked up for another pair (nullopt: never looked up).
Line lookedUpAs(Line l, std::optional<linelookup::LookedUp> pair)
{
    l.lookedUp = pair;
    return l;
}

// The refusal's text, or an empty string when nothing was refused; the check tables compare with
// "" for a pass.
QString refusalText(const std::optional<Refusal>& r) { return r ? r->text : QString(); }

// The doctor list of the checks' table.
bool listed(const QString& code) { return code == "D1" || code == "1001"; }

// Every check the Save and Print buttons run before anything is written, in order.
QString firstRefusal(const Header& h, const QList<Line>& lines)
{
    // Button checks (doctor, line shape, look-ups) come first, then the patient's name, then each
    // line's values. The "rows before the name" row of the table depends on this order.
    if (auto r = buttonChecks(h, lines, listed))
        return r->text;
    if (auto r = nameCheck(h))
        return r->text;
    return refusalText(lineChecks(lines));
}

// Runs the saver named (request, assessment, receivable, cash posting) for a walk-in or out-patient
// with the requesting doctor `doctorID`: an exam line, and a doctor's fee line of `feeCode` as line 2
// unless it is "".
void saveWith(qdb::Database& db, const QString& saver, const QString& doctorID, const QString& feeCode)
{
    // A fee line is added only for a non-empty fee code; every branch saves as user "1002".
    const bool fee = !feeCode.isEmpty();
    if (saver == "request") {
        requestsave::Header h;
        h.hospNum = "H1";
        h.idNum = "E1";
        h.patIdNum = "E1";
        h.doctorID = doctorID;
        h.doctorName = "DR. X";
        requestsave::Line exam, feeLine;
        exam.cells.row = 1;
        exam.cells.dept = "PA";
        exam.cells.code = "X1";
        exam.amount = qdb::Money::fromCentavos(10000);
        feeLine.cells.row = 2;
        feeLine.cells.dept = "MD";
        feeLine.cells.code = feeCode;
        feeLine.amount = qdb::Money::fromCentavos(50000);
        requestsave::save(db, h, fee ? QList<requestsave::Line>{exam, feeLine} : QList<requestsave::Line>{exam}, "1002");
    } else if (saver == "assessment") {
        Header h = header();
        h.doctorID = doctorID;
        h.doctorName = "DR. RENATO ALCANTARA";
        QList<Line> lines{line("PA", "ABG", "ARTERIAL BLOOD GAS", "1", "1500.00")};
        if (fee)
            lines << line("MD", qPrintable(feeCode), "DOCTOR'S FEE", "", "500.00");
        save(db, h, lines, "1002");
    } else if (saver == "receivable") {
        receivablesave::Header h;
        h.idNum = "50001";
        h.hospNum = "H1";
        h.doctorID = doctorID;
        h.doctorName = "ALCANTARA,RENATO BUENAVENTURA";
        QList<receivablesave::Line> lines{{1, "PA", "A1", "ITEM A1", "1", "100.00"}};
        if (fee)
            lines.append({2, "MD", feeCode, "FEE", "1", "500.00"});
        receivablesave::save(db, h, lines, "1002");
    } else {
        cashposting::Header h;
        h.hospNo = "H1";
        h.opdNo = "E5B";
        h.orNo = "PA3006";
        h.doctorID = doctorID;
        h.revenueID = "PA";
        h.userID = "1002";
        QList<cashposting::Line> lines{{"PA", "X1", "ABG", "1", "150.00"}};
        if (fee)
            lines.append({"MD", feeCode, "READER", "1", "300.00"});
        cashposting::post(db, h, lines);
    }
}

} // namespace

// Check tables compare only the first refusal's text. The database tests use a fresh test database
// each and compare row counts and total_changes() before and after.
class TstAssessmentSave : public QObject {
    Q_OBJECT
private slots:
    void checks_data()
    {
        QTest::addColumn<Header>("h");
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QString>("refusal");
        // A line that passes every check; rows expecting "" use it alone or below the line under
        // test.
        const Line exam = line("PA", "ABG", "ARTERIAL BLOOD GAS", "1", "1500.00");
        Header noDoctor = header();
        noDoctor.doctorID.clear();
        noDoctor.doctorName.clear();
        // A doctor's name without a code passes the doctor check.
        Header nameOnly = noDoctor;
        nameOnly.doctorName = "DR. X";
        Header noName = header();
        noName.lastName = noName.firstName = noName.middleName = "  ";
        Header unknownCode = header();
        unknownCode.doctorID = "9999";
        unknownCode.doctorName.clear();
        // A code from the list passes without a doctor's name.
        Header listedCode = unknownCode;
        listedCode.doctorID = "1001";
        listedCode.doctorListed = true;
        // The lone line is malformed on purpose: the doctor refusal must win over the line
        // refusal.
        QTest::newRow("no doctor, before the rows")
            << noDoctor << QList<Line>{line("", "X", "", "", "")} << "Incomplete Data. Enter requesting doctor.";
        QTest::newRow("a doctor's name alone is enough") << nameOnly << QList<Line>{exam} << "";
        QTest::newRow("a code that names no doctor, before the rows")
            << unknownCode << QList<Line>{line("", "X", "", "", "")} << doctorcode::unknownText("9999");
        QTest::newRow("a code of the list is enough") << listedCode << QList<Line>{exam} << "";
        // Blanks alone are no code.
        Header blankCode = noDoctor;
        blankCode.doctorID = "   ";
        QTest::newRow("a code of blanks is no code")
            << blankCode << QList<Line>{exam} << "Incomplete Data. Enter requesting doctor.";
        // A Particular with only blanks for department and code is refused as a department and
        // code error, not skipped as blank.
        QTest::newRow("particular alone") << header() << QList<Line>{line(" ", " ", "SOMETHING", "", "")}
                                          << "Please check your entry for Department Code and Item Code.";
        // The valid exam above shows that the check goes on past lines that pass.
        QTest::newRow("code without department") << header() << QList<Line>{exam, line("", "ABG", "", "", "")}
                                                 << "Department Code is Missing. Please check your entry.";
        QTest::newRow("department without code")
            << header() << QList<Line>{line("PA", " ", "", "", "")} << "Item Code is Missing. Please check your entry.";
        // The row checks run before the name check, so a bad row is reported even with no patient
        // name.
        QTest::newRow("rows before the name")
            << noName << QList<Line>{line("PA", "", "", "", "")} << "Item Code is Missing. Please check your entry.";
        QTest::newRow("no name") << noName << QList<Line>{exam} << "Please enter the patient's lastname.";
        // A row of empty cells is no line, so nothing is left to save.
        QTest::newRow("no line at all") << header() << QList<Line>{line("", "", "", "", "")}
                                        << "There is nothing to save: enter at least one exam, fee or item.";
        // A STAT line priced at 0.00 is refused with the quantity message, naming its Particular.
        QTest::newRow("stat priced at 0") << header() << QList<Line>{line("PA", "ABG", "ARTERIAL BLOOD GAS", "1", "0.00", "STAT")}
                                          << "Please enter the quantity for the exam ARTERIAL BLOOD GAS.";
        QTest::newRow("fee without amount") << header() << QList<Line>{line("MD", "D1", "(PF) DR. LUNA, ROSA", "", "")}
                                            << "Please enter the quantity for the exam (PF) DR. LUNA, ROSA.";
        QTest::newRow("typed quantity no number") << header() << QList<Line>{line("PA", "ABG", "ABG", "2x", "10.00")}
                                                  << "The quantity \"2x\" of ABG is not a number from 1 to 9,999.";
        // Blank rows are skipped, even one whose only cell is a Quantity of "1".
        QTest::newRow("blank rows are skipped")
            << header() << QList<Line>{line("", "", "", "", ""), exam, line("", "", "", "1", "")} << "";
        // A doctor's fee line names a doctor of the list, its row counted among the grid's rows.
        QTest::newRow("a fee line whose code names no doctor")
            << header() << QList<Line>{line("", "", "", "", ""), exam, line("MD", "9999", "DOCTOR'S FEE", "", "500.00")}
            << "Line 3: the doctor's fee code \"9999\" names no doctor in the list of doctors. Enter a doctor's code from the list.";
        // The department is matched without regard to case ("md"), and code "0" is refused on a
        // fee line although a header doctor code of "0" passes.
        QTest::newRow("a fee line of code 0 names no doctor")
            << header() << QList<Line>{line("md", "0", "DOCTOR'S FEE", "", "500.00")}
            << "Line 1: the doctor's fee code \"0\" names no doctor in the list of doctors. Enter a doctor's code from the list.";
        // The fee code is trimmed before it is looked up in the list.
        QTest::newRow("a fee line's code with blanks around")
            << header() << QList<Line>{line("MD", " 1001 ", "(PF) DR. X", "", "500.00")} << "";
        // The unknown code is reported before the missing amount.
        QTest::newRow("a fee line's unknown code before its missing amount")
            << header() << QList<Line>{line("MD", "9999", "DOCTOR'S FEE", "", "")}
            << "Line 1: the doctor's fee code \"9999\" names no doctor in the list of doctors. Enter a doctor's code from the list.";
    }
    void checks()
    {
        QFETCH(Header, h);
        QFETCH(QList<Line>, lines);
        QFETCH(QString, refusal);
        QCOMPARE(firstRefusal(h, lines), refusal);
    }

    // A line whose Department or Code is not the pair its name and price were looked up for is
    // refused after the other checks, naming the line and its code, with the cursor to the cell typed
    // over. A code that stands as typed once its department is looked up (equipment; a doctor's fee,
    // which the fee check looks up at every save) is no such line.
    void staleLines_data()
    {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<Focus>("focus");
        QTest::addColumn<int>("row");
        using linelookup::LookedUp;
        using linelookup::Stale;
        // Equipment is looked up for its department alone (empty code, flag true), so any code
        // stands as typed.
        const Line equipment = lookedUpAs(line("EQ", "EQ999", "PULMONARY EQUIPMENT", "", "1200.00"), LookedUp{"EQ", "", true});
        // The fee was looked up for another code, but the flag lets it stand, since the fee check
        // looks it up again.
        const Line feeRetyped = lookedUpAs(line("MD", "1001", "(PF) DR. LUNA, ROSA", "", "500.00"), LookedUp{"MD", "1002", true});
        // The stale line is row 3, behind two lines that stand as typed; the cursor goes to its
        // Code cell.
        QTest::newRow("a code typed over, below a code typed as equipment's and a fee's")
            << QList<Line>{equipment, feeRetyped, lookedUpAs(line("PA", "ZZZ", "NEBULIZATION", "1", "250.00"), LookedUp{"PA", "NEB", false})}
            << linelookup::staleText(3, "PA", "ZZZ", Stale::Code) << Focus::Code << 3;
        QTest::newRow("a department typed over")
            << QList<Line>{line("", "", "", "", ""), lookedUpAs(line("PH", "20203", "NASAL CANNULA ADULT", "1", "45.00"),
                                                                LookedUp{"CS", "20203", false})}
            << linelookup::staleText(2, "PH", "20203", Stale::Dept) << Focus::Dept << 2;
        // The flag does not cover a changed department: a fee looked up under MD but now under PA
        // is stale by department.
        QTest::newRow("a fee line's department typed over")
            << QList<Line>{lookedUpAs(line("PA", "1003", "(PF) DR. CORDERO, MANUEL", "", "500.00"), LookedUp{"MD", "1003", true})}
            << linelookup::staleText(1, "PA", "1003", Stale::Dept) << Focus::Dept << 1;
        // A line never looked up is stale by department.
        QTest::newRow("a line never looked up")
            << QList<Line>{lookedUpAs(line("PA", "NEB", "NEBULIZATION", "1", "250.00"), std::nullopt)}
            << linelookup::staleText(1, "PA", "NEB", Stale::Dept) << Focus::Dept << 1;
        // Department matched, code empty and flag false: stale by code.
        QTest::newRow("a department looked up, its code not")
            << QList<Line>{lookedUpAs(line("CS", "20203", "PULMO SUPPLIES", "1", "45.00"), LookedUp{"CS", "", false})}
            << linelookup::staleText(1, "CS", "20203", Stale::Code) << Focus::Code << 1;
    }
    void staleLines()
    {
        QFETCH(QList<Line>, lines);
        QFETCH(QString, refusal);
        QFETCH(Focus, focus);
        QFETCH(int, row);
        // The default header passes the doctor check, so the only refusal possible here is the
        // stale line's.
        const std::optional<Refusal> r = buttonChecks(header(), lines, listed);
        QVERIFY(r);
        QCOMPARE(r->text, refusal);
        QCOMPARE(r->focus, focus);
        QCOMPARE(r->row, row);
        // Every stale-line refusal is titled "Message".
        QCOMPARE(r->title, QString("Message"));
    }

    // A department's code is looked up as the window's Enter looks it up: the saver's check and the
    // window's record of a look-up take it from here.
    void codeLookupOfADepartment_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("location"); // its revenue code's stock location
        QTest::addColumn<linelookup::Lookup>("lookup");
        QTest::addColumn<QString>("where");
        using linelookup::Lookup;
        // The fee department is trimmed and matched without regard to case, and is looked up
        // against the doctors with no location.
        QTest::newRow("doctor's fee") << "MD" << "" << Lookup::Doctor << "";
        QTest::newRow("doctor's fee, small letters and blanks") << " md " << "" << Lookup::Doctor << "";
        // Exams are looked up within the department itself, so where is the department code.
        QTest::newRow("the department's exams") << "PA" << "" << Lookup::Exam << "PA";
        // Stock items are looked up at the revenue code's stock location, passed in here as
        // location.
        QTest::newRow("supplies at their location") << "CS" << "21" << Lookup::StockItem << "21";
        QTest::newRow("medicines at their location") << "PH" << "20" << Lookup::StockItem << "20";
        // A department without a location takes its code as typed.
        QTest::newRow("equipment, no location: as typed") << "EQ" << "" << Lookup::Free << "";
        QTest::newRow("oxygen, no location: as typed") << "OX" << "" << Lookup::Free << "";
        QTest::newRow("reader's fee, no location: as typed") << "HS" << "" << Lookup::Free << "";
    }
    void codeLookupOfADepartment()
    {
        QFETCH(QString, dept);
        QFETCH(QString, location);
        QFETCH(linelookup::Lookup, lookup);
        QFETCH(QString, where);
        const CodeLookup l = codeLookupOf(dept, location);
        QCOMPARE(l.lookup, lookup);
        QCOMPARE(l.where, where);
        QVERIFY(!l.activeOnly); // the look-up takes an inactive item on file too
    }

    // A fee line's Particular is its own code's doctor; a code of no doctor, and any other line, keep
    // theirs.
    void particularOfAFeeLine_data()
    {
        QTest::addColumn<Line>("l");
        QTest::addColumn<QString>("particular");
        // The code is trimmed before the look-up, and the Particular looked up earlier is
        // replaced. The expected text is built from the third and first names the look-up returns,
        // without the middle one.
        QTest::newRow("another doctor looked up before") << line("MD", " 1002 ", "(PF) DR. ALCANTARA, RENATO", "", "1")
                                                         << "(PF) DR. BELMONTE, CYNTHIA";
        QTest::newRow("a code of no doctor") << line("MD", "9999", "(PF) DR. ALCANTARA, RENATO", "", "1")
                                             << "(PF) DR. ALCANTARA, RENATO";
        QTest::newRow("an exam whose code is a doctor's") << line("PA", "1002", "ARTERIAL BLOOD GAS", "1", "1")
                                                          << "ARTERIAL BLOOD GAS";
    }
    void particularOfAFeeLine()
    {
        QFETCH(Line, l);
        QFETCH(QString, particular);
        // Stands in for the doctor look-up: only code "1002" names a doctor.
        const DoctorNames names = [](const QString& code) -> std::optional<doctorcode::Names> {
            if (code == "1002")
                return doctorcode::Names{"CYNTHIA", "DELGADO", "BELMONTE"};
            return std::nullopt;
        };
        QCOMPARE(particularOf(l, names), particular);
    }

    // Each saver that stores a doctor's code refuses, before its transaction, a code that names no
    // doctor of the list, whoever calls it and whatever its window checked: nothing is written.
    void saversRefuseACodeThatNamesNoDoctor_data()
    {
        QTest::addColumn<QString>("saver");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("tables"); // the tables the saver writes
        // Tables each saver writes; counting their rows before and after shows nothing was added.
        const QStringList request{"CLINICAL_AREA..tbPulmoMaster",     "BILLING..tbBillTransaction",
                                  "STATION..tbNurseLogBook",          "INVENTORY..tbInvStockCard",
                                  "CLINICAL_AREA..tbPulmoIssuedSlip", "BUILD_FILE..tbUserUpdateLog"};
        QTest::newRow("request") << "request" << doctorcode::unknownText("9999") << request;
        const QString feeLine2 =
            "Line 2: the doctor's fee code \"9999\" names no doctor in the list of doctors. Enter a doctor's code from the list.";
        const QStringList assessment{"BILLING..tbCashAssessment", "BUILD_FILE..tbUserUpdateLog"};
        const QStringList receivable{"CLINICAL_AREA..tbPulmoMaster", "BILLING..tbBillTransaction", "CARDIO..tbHrtMaster",
                                     "CARDIO..tbHrtBill"};
        const QStringList cashPosting{"CLINICAL_AREA..tbPulmoMaster", "CLINICAL_AREA..tbPulmoIssuedSlip",
                                      "RADIOLOGY..tbRadioDoctorCharge"};
        // The " fee" suffix in the row's saver name makes the requesting doctor a listed one
        // (1001), so only the fee line's "9999" can be refused.
        QTest::newRow("request: a doctor's fee line") << "request fee" << feeLine2 << request;
        QTest::newRow("assessment") << "assessment" << doctorcode::unknownText("9999") << assessment;
        QTest::newRow("assessment: a doctor's fee line") << "assessment fee" << feeLine2 << assessment;
        QTest::newRow("receivable") << "receivable" << doctorcode::unknownText("9999") << receivable;
        QTest::newRow("receivable: a doctor's fee line") << "receivable fee" << feeLine2 << receivable;
        QTest::newRow("cash posting") << "cash posting" << doctorcode::unknownText("9999") << cashPosting;
        QTest::newRow("cash posting: a doctor's fee line") << "cash posting fee" << feeLine2 << cashPosting;
    }
    void saversRefuseACodeThatNamesNoDoctor()
    {
        QFETCH(QString, saver);
        QFETCH(QString, refusal);
        QFETCH(QStringList, tables);
        TestDb t(true);
        // Row counts of the saver's tables, plus total_changes(), which also catches rows changed
        // in place, such as the number counter.
        auto counts = [&] {
            QList<qlonglong> n;
            for (const QString& table : tables)
                n << t->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
            n << t->scalar("SELECT total_changes()").toLongLong(); // counters and updates included
            return n;
        };
        const QList<qlonglong> before = counts();
        QString told;
        try {
            const bool plain = !saver.endsWith(" fee"); // the requesting doctor's code is refused
            // In plain rows both the requesting code and the fee code are "9999", yet the doctor's
            // refusal is expected, so the header check runs ahead of the fee lines.
            saveWith(t.db(), saver.section(" fee", 0, 0), plain ? "9999" : "1001", "9999");
        } catch (const qdb::DbError& e) {
            told = e.reason();
        }
        QCOMPARE(told, refusal);
        // The refusal must come before any transaction opens, or one that is rolled back leaves
        // nothing open.
        QVERIFY(!t->inTransaction());
        QCOMPARE(counts(), before);
    }

    // Blanks around the doctor's code are no part of it: every row a saver writes carries the code
    // trimmed, whatever its caller handed over.
    void saversStoreTheDoctorsCodeTrimmed_data()
    {
        QTest::addColumn<QString>("saver");
        QTest::addColumn<QStringList>("written"); // "table|column" of each doctor's code the saver writes
        QTest::newRow("assessment, code with blanks around") << "assessment" << QStringList{"BILLING..tbCashAssessment|DoctorID"};
        QTest::newRow("receivable, code with blanks around")
            << "receivable" << QStringList{"CLINICAL_AREA..tbPulmoMaster|DoctorID", "BILLING..tbBillTransaction|DoctorID"};
        QTest::newRow("cash posting, code with blanks around")
            << "cash posting" << QStringList{"CLINICAL_AREA..tbPulmoMaster|DoctorID"};
    }
    void saversStoreTheDoctorsCodeTrimmed()
    {
        QFETCH(QString, saver);
        QFETCH(QStringList, written);
        TestDb t(true);
        // The highest rowid before the save, or 0 for an empty table, so only rows this save
        // writes are checked.
        QList<qlonglong> last;
        for (const QString& w : written)
            last << t->scalar(QStringLiteral("SELECT coalesce(max(rowid), 0) FROM %1").arg(w.section('|', 0, 0))).toLongLong();
        // No fee line, so every doctor code in the written rows is the requesting doctor's.
        saveWith(t.db(), saver, " 1001 ", QString());
        for (int i = 0; i < written.size(); ++i) {
            const QString table = written[i].section('|', 0, 0), column = written[i].section('|', 1, 1);
            const qdb::RecordSet rs =
                t->query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE rowid > ?").arg(column, table), {last[i]});
            QCOMPARE(rs.rowCount(), 1);
            QCOMPARE(rs.text(0, 0), QString("1001"));
        }
    }

    // The saver refuses, before anything is written, a line whose code names no item of its department
    // as that department's Enter finds items (its location from the revenue codes, not from the
    // caller), and a department that is no revenue code in use; the lines above it pass: equipment and
    // oxygen codes as typed, an inactive medicine of the pharmacy.
    void saveRefusesACodeOfNoItem_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        const auto unknown = [](const char* dept, const char* code) { return linelookup::unknownText(4, dept, code); };
        QTest::newRow("no such exam") << "PA" << "ZZZ" << unknown("PA", "ZZZ");
        QTest::newRow("a doctor's code as an exam") << "PA" << "1003" << unknown("PA", "1003");
        QTest::newRow("no such supply") << "CS" << "ZZZ" << unknown("CS", "ZZZ");
        QTest::newRow("equipment's code as a supply") << "CS" << "EQ002" << unknown("CS", "EQ002");
        QTest::newRow("a supply the pharmacy does not hold") << "PH" << "20203" << unknown("PH", "20203");
        QTest::newRow("a medicine the supply room does not hold") << "CS" << "10101" << unknown("CS", "10101");
        // A department that is no revenue code in use gets its own refusal text, which names the
        // line.
        QTest::newRow("a department no longer in use") << "LB" << "CBC" << unknownDepartmentText(4, "LB");
        QTest::newRow("no such department") << "ZZ" << "ZZZ" << unknownDepartmentText(4, "ZZ");
    }
    void saveRefusesACodeOfNoItem()
    {
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        TestDb t(true);
        // The first three must pass so the refusal can only be the fourth line's: equipment and
        // oxygen codes as typed, and a pharmacy medicine.
        const QList<Line> lines{line("EQ", "EQ999", "PULMONARY EQUIPMENT", "", "1200.00"),
                                line("OX", "OX004", "OXYGEN", "", "1800.00"),
                                line("PH", "10112", "SALBUTAMOL 5MG/ML RESPIRATOR SOLUTION 20ML", "1", "260.00"),
                                line(qPrintable(dept), qPrintable(code), "AS THE GRID SHOWED IT", "1", "45.00")};
        const qlonglong changes = t->scalar("SELECT total_changes()").toLongLong();
        QString told;
        try {
            save(t.db(), header(), lines, "1002");
        } catch (const qdb::DbError& e) {
            told = e.reason();
        }
        QCOMPARE(told, refusal);
        QVERIFY(!t->inTransaction());
        QCOMPARE(t->scalar("SELECT total_changes()").toLongLong(), changes); // no line, no log, the counter as it stood
    }

    // PA512 is taken: the save gets PA513 and the counter stands at 514; the 14 values as saved.
    void numberSkipsTakenAndLinesCarryTheirValues()
    {
        TestDb t(true);
        // A fixed clock makes TransDate predictable.
        t->setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(15, 30)); });
        // Counter at 512 with PA512 already on file, so the draw must skip a number it finds
        // taken.
        t->exec("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 512");
        t->exec("INSERT INTO BILLING..tbCashAssessment(TransDate, RefNum, LineNo) VALUES('2026-01-01', 'PA512', 1)");
        // The amount's thousands separator is stripped on save (3000). The blank row takes no
        // saved line, so the fee is stored as LineNo 2.
        const QList<Line> lines = {line("PA", "ABG", "ARTERIAL BLOOD GAS", "2", "3,000.00", "STAT", "1500.00"),
                                   line("", "", "", "", ""), line("MD", "1002", "(PF) DR. BELMONTE, CYNTHIA", "", "700.00", "")};
        const QString number = save(t.db(), header(), lines, "1002");
        QCOMPARE(number, QString("PA513"));
        // The counter is left one past the number used.
        QCOMPARE(t->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toLongLong(), 514);
        const qdb::RecordSet rs = t->query(
            "SELECT Ornumber, PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID, IdNum, StatFlag, DoctorID, "
            "HospNum, DoctorName, LineNo, Status FROM BILLING..tbCashAssessment WHERE RefNum = 'PA513' ORDER BY LineNo");
        QCOMPARE(rs.rowCount(), 2);
        // No official receipt number is written at assessment.
        QVERIFY(rs.value(0, "Ornumber").isNull());
        // Saved as last name, comma, first name and middle name, with the blanks around the last
        // name dropped.
        QCOMPARE(rs.text(0, "PatientName"), QString("DELA CRUZ, JUAN A"));
        QCOMPARE(rs.text(0, "TransDate"), QString("2026-03-05 15:30:00"));
        QCOMPARE(rs.text(0, "RevenueID"), QString("PA"));
        QCOMPARE(rs.value(0, "Quantity").toDouble(), 2.0);
        QCOMPARE(rs.value(0, "Amount").toDouble(), 3000.0);
        QCOMPARE(rs.text(0, "UserID"), QString("1002"));
        QCOMPARE(rs.text(0, "IdNum"), QString("CASH"));
        // STAT is stored as "Y", and any other type (the fee's empty one included) as "N".
        QCOMPARE(rs.text(0, "StatFlag"), QString("Y"));
        QCOMPARE(rs.text(0, "DoctorID"), QString("0"));
        QCOMPARE(rs.text(0, "HospNum"), QString("W1001"));
        QCOMPARE(rs.text(0, "DoctorName"), QString("DR. LUNA "));
        QCOMPARE(rs.text(0, "Status"), QString("OPEN"));
        QCOMPARE(rs.text(1, "ItemID"), QString("1002"));
        QCOMPARE(rs.value(1, "Quantity").toDouble(), 0.0); // a fee has no quantity
        QCOMPARE(rs.text(1, "StatFlag"), QString("N"));
        QCOMPARE(rs.value(1, "LineNo").toInt(), 2);
        // One log row per save, its Action naming the number.
        QCOMPARE(t->scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE Action = 'SAVE ASSESSMENT PA513'").toInt(), 1);
    }

    // A line failing part-way leaves nothing: no line, no log, the counter where it stood.
    void failureLeavesNothing()
    {
        TestDb t(true);
        const QString name = "Clinical_Area..spPulmo_AssessmentEntry";
        // Keeps the registered procedure so the wrapper can forward to it and the test can put it
        // back; find() is taken as non-null.
        const qdb::Procedure real = *qdb::ProcedureRegistry::find(name);
        int calls = 0;
        qdb::ProcedureRegistry::add(name, [&](qdb::Database& db, const QStringList& a) {
            // Throws on the second call, that is, on the second line, after the first line's
            // write.
            if (++calls == 2)
                throw qdb::DbError(name, "disk I/O error");
            return real(db, a);
        });
        const qint64 counter = t->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toLongLong();
        const qint64 lines = t->scalar("SELECT count(*) FROM BILLING..tbCashAssessment").toLongLong();
        QVERIFY_THROWS_EXCEPTION(
            qdb::DbError,
            save(t.db(), header(), {line("PA", "ABG", "ABG", "1", "10"), line("PA", "PFT", "PFT", "1", "10")}, "1002"));
        // Restored before the checks: a failing QCOMPARE returns from the slot and would otherwise
        // leave the wrapper registered, still holding the local calls.
        qdb::ProcedureRegistry::add(name, real);
        QCOMPARE(calls, 2);
        QVERIFY(!t->inTransaction());
        // The drawn number was rolled back with the lines, so the counter did not move.
        QCOMPARE(t->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toLongLong(), counter);
        QCOMPARE(t->scalar("SELECT count(*) FROM BILLING..tbCashAssessment").toLongLong(), lines);
    }

    // The slip's rows: department and code joined, the routine price; only this number's rows are
    // replaced; blank rows and rows without a department are not printed; a fee line prints under
    // its own code's doctor.
    void slipRowsByNumber()
    {
        TestDb t(true);
        // A row of another slip; writeSlip must leave it alone.
        t->exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID) VALUES('C77PA', 'OTHER')");
        const QList<Line> lines = {line("PA", "101", "ABG", "2", "3000.00", "STAT", "1500.00"), line("", "", "", "", ""),
                                   line("MD", "1002", "(PF) DR. ALCANTARA, RENATO", "", "700.00")};
        writeSlip(t.db(), "PA9", lines, "1002");
        // Two writes still leave two rows, so a write replaces the rows already under its number.
        writeSlip(t.db(), "PA9", lines, "1002"); // a reprint replaces its own rows
        const qdb::RecordSet rs =
            t->query("SELECT ItemID, Description, Quantity, RoutinePrice, Amount, UserID FROM CLINICAL_AREA..tbPulmoChargeSlip "
                     "WHERE SlipRef = 'PA9' ORDER BY LineID");
        QCOMPARE(rs.rowCount(), 2);
        // ItemID joins department and code, and RoutinePrice holds the routine price while Amount
        // holds the line's amount.
        QCOMPARE(rs.text(0, "ItemID"), QString("PA101"));
        QCOMPARE(rs.value(0, "RoutinePrice").toDouble(), 1500.0);
        QCOMPARE(rs.value(0, "Amount").toDouble(), 3000.0);
        QCOMPARE(rs.text(1, "ItemID"), QString("MD1002"));
        // The Description is the name on file for code 1002, not the Particular the line carried.
        QCOMPARE(rs.text(1, "Description"), QString("(PF) DR. BELMONTE, CYNTHIA"));
        // The fee prints with Quantity 0, as it saves.
        QCOMPARE(rs.value(1, "Quantity").toDouble(), 0.0);
        QCOMPARE(t->scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE SlipRef = 'C77PA'").toInt(), 1);
    }

    // Four workstations save at once: every assessment whole under its own number, none lost; a save
    // the database keeps busy is tried again (bounded) and counted.
    void fourWorkstationsSaveAtOnce()
    {
        // Four child processes of 50 saves each, so 200 new numbers are expected.
        const int workstations = 4, each = 50;
        TestDb t(true);
        const qlonglong before = t->scalar("SELECT count(DISTINCT RefNum) FROM BILLING..tbCashAssessment").toLongLong();
        QList<QProcess*> running;
        for (int p = 0; p < workstations; ++p) {
            // Each child is this same test binary run with only the saveChild slot; environment
            // variables give it the shared database path and the number of saves.
            auto* proc = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QUELLORA_AS_SAVE_DB", t.path());
            env.insert("QUELLORA_AS_SAVE_COUNT", QString::number(each));
            proc->setProcessEnvironment(env);
            // Merged output lets a child's failure text appear in the QVERIFY2 message below.
            proc->setProcessChannelMode(QProcess::MergedChannels);
            proc->start(QCoreApplication::applicationFilePath(), {"saveChild"});
            running << proc;
        }
        for (QProcess* proc : running) {
            // Waits up to 600000 ms (ten minutes) per child.
            QVERIFY(proc->waitForFinished(600000));
            const QByteArray out = proc->readAll();
            QVERIFY2(proc->exitStatus() == QProcess::NormalExit && proc->exitCode() == 0, out.constData());
        }
        QCOMPARE(t->scalar("SELECT count(DISTINCT RefNum) FROM BILLING..tbCashAssessment").toLongLong() - before,
                 qlonglong(workstations * each));
        // Each child save writes exactly two rows (exam and fee) under one number; any other count
        // would show a split or mixed assessment.
        QCOMPARE(t->scalar("SELECT count(*) FROM (SELECT RefNum FROM BILLING..tbCashAssessment WHERE UserID = 'CHILD' "
                           "GROUP BY RefNum HAVING count(*) <> 2)")
                     .toLongLong(),
                 0);
        // substr(RefNum, 3) drops the two-letter prefix ("PA513" gives 513); the counter must
        // stand above every number used.
        QVERIFY(t->scalar("SELECT (SELECT AssessmentNum FROM BILLING..tbAssessmentNum) > "
                          "(SELECT max(CAST(substr(RefNum, 3) AS INTEGER)) FROM BILLING..tbCashAssessment)")
                    .toBool());
    }
    void saveChild()
    {
        const QString path = qEnvironmentVariable("QUELLORA_AS_SAVE_DB");
        // Without the path the slot is running directly, not as a child, and is skipped.
        if (path.isEmpty())
            QSKIP("runs as a child of fourWorkstationsSaveAtOnce");
        // A child process shares nothing with its parent, so it registers the procedures again and
        // opens the database file by its path.
        hdb::registerProcedures();
        qdb::Database shared(path);
        const QList<Line> lines = {line("PA", "ABG", "ABG", "1", "10"), line("MD", "1002", "FEE", "", "500")};
        testsupport::BusyRetries retries; // a save refused busy is tried again, bounded and counted
        for (int i = 0; i < qEnvironmentVariableIntValue("QUELLORA_AS_SAVE_COUNT"); ++i) {
            try {
                retries.run([&] { return save(shared, header(), lines, "CHILD"); });
            } catch (const std::exception& e) {
                // QFAIL fails the slot, so the child exits non-zero and the parent's exit-code
                // check reports it.
                QFAIL(e.what());
            }
        }
    }
};

// Generates main(); the parent starts the same main with the "saveChild" argument, and the moc
// include serves the Q_OBJECT class declared here.
QTEST_MAIN(TstAssessmentSave)
#include "tst_assessmentsave.moc"
