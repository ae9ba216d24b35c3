// The cash assessment's pricing as tables: the exam's base price by client, switch and patient, the
// numeric rule, line amounts, the holiday step, the Type editor's price, and the Stat, Holiday,
// repricing and mark-up passes.
#include "billing/AssessmentPricing.h"

#include <QtTest>

using namespace assessmentpricing;
using pricing::PriceRow;

// Lets QTest data columns carry the switches and exam facts by value; QFETCH needs these
// declarations.
Q_DECLARE_METATYPE(pricing::Switches)
Q_DECLARE_METATYPE(assessmentpricing::ExamFacts)

namespace {

// Builds a Money from whole pesos, so the tables and comparisons read in pesos rather than
// centavos.
Money pesos(qint64 p) { return Money::fromPesos(p); }

// A record whose rates tell which one was taken: A 100, B 200 ... I 900.
pricing::Rates record()
{
    pricing::Rates r;
    // The out-patient rate of 50 differs from every class rate, so a result of 50 would show it
    // was taken; no basePrice row expects it.
    r.outpatient = pesos(50);
    // Slot i holds 100 × (i + 1): slot 0 (A) 100, slot 6 (G) 700, slot 7 (H) 800.
    for (int i = 0; i < 9; ++i)
        r.byClass[i] = pesos(100 * (i + 1));
    return r;
}

// Client switches: the name the pricing compares, plus the RateG and ER-rate settings, both off
// unless given.
pricing::Switches client(const char* name, bool rateG = false, bool er = false)
{
    pricing::Switches s;
    s.clientName = QString::fromLatin1(name);
    s.allowAssessmentRateG = rateG;
    s.allowERRate = er;
    return s;
}

ExamFacts facts(const char* id, const char* cls, const char* station = "", bool erVisit = false, bool planCI = false)
{
    ExamFacts f;
    f.idNum = QString::fromLatin1(id);
    f.roomClass = QString::fromLatin1(cls);
    f.stationID = QString::fromLatin1(station);
    f.erVisit = erVisit;
    // 1,234.56 is no whole-peso rate of record(), so a row that takes the ER rate cannot be
    // mistaken for a class rate.
    f.erRate = Money::fromCentavos(123456);
    f.planCI = planCI;
    return f;
}

// Every cell is text, as the grid holds it; Type is empty unless given.
PriceRow row(const char* dept, const char* price, const char* qty, const char* amount, const char* type = "")
{
    PriceRow r;
    r.dept = QString::fromLatin1(dept);
    r.price = QString::fromLatin1(price);
    r.quantity = QString::fromLatin1(qty);
    r.amount = QString::fromLatin1(amount);
    r.type = QString::fromLatin1(type);
    return r;
}

} // namespace

// Each *_data slot fills a table that the slot of the same name then runs once per row.
class TstAssessmentPricing : public QObject {
    Q_OBJECT
private slots:
    void basePrice_data()
    {
        QTest::addColumn<pricing::Switches>("s");
        QTest::addColumn<ExamFacts>("f");
        QTest::addColumn<qint64>("pesos");
        // With RateG on, a class C patient (300 by class) still gets 700, the G rate.
        QTest::newRow("RateG for every patient") << client("X", true) << facts("123", "C") << qint64(700);
        QTest::newRow("walk-in class A") << client("X") << facts("CASH", "A") << qint64(100);
        QTest::newRow("number ending in B: RateA") << client("X") << facts("O77B", "D") << qint64(100);
        QTest::newRow("class G") << client("X") << facts("123", "G") << qint64(700);
        // H carries 800 in record(), yet the exam base price is 0.
        QTest::newRow("class H is no assessment class") << client("X") << facts("123", "H") << qint64(0);
        QTest::newRow("no class") << client("X") << facts("123", "") << qint64(0);
        QTest::newRow("BEZ admission in ICU") << client("BEZ") << facts("123", "B", "ICU") << qint64(500);
        QTest::newRow("BEZ admission in NUR") << client("BEZ") << facts("123", "A", "NUR") << qint64(500);
        // The blanks around the number do not stop it reading as an admission in PICU.
        QTest::newRow("BEZ admission in PICU") << client("BEZ") << facts(" 123 ", "C", "PICU") << qint64(500);
        QTest::newRow("BEZ admission elsewhere") << client("BEZ") << facts("123", "C", "W3") << qint64(300);
        // The pesos column (1234) is not compared here: basePrice checks this row against the
        // exact ER rate of 1,234.56.
        QTest::newRow("BEZ ER visit, ER rate on") << client("BEZ", false, true) << facts("O5", "A", "", true) << qint64(1234);
        // With the ER-rate setting off and plan C, the price is 800, the rate in slot 7 of
        // record().
        QTest::newRow("BEZ ER visit, setting off, plan C") << client("BEZ") << facts("O5", "A", "", true, true) << qint64(800);
        QTest::newRow("BEZ out-patient, other plan") << client("BEZ") << facts("O5", "A") << qint64(100);
        QTest::newRow("BEZ walk-in") << client("BEZ") << facts("CASH", "A") << qint64(100);
    }
    void basePrice()
    {
        QFETCH(pricing::Switches, s);
        QFETCH(ExamFacts, f);
        QFETCH(qint64, pesos);
        const Money got = examBasePrice(s, f, record());
        // The ER rate has centavos, which a whole-peso column cannot express, so this row is
        // matched by its tag and compared with facts()'s erRate.
        if (QByteArray(QTest::currentDataTag()).contains("ER rate on"))
            QCOMPARE(got, Money::fromCentavos(123456));
        else
            QCOMPARE(got, Money::fromPesos(pesos));
    }

    void numericRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("digits") << "1234" << true;
        QTest::newRow("blanks around") << "  12 " << true;
        QTest::newRow("sign") << "-5" << true;
        QTest::newRow("one point") << "1.5" << true;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("sign only") << "+" << false;
        QTest::newRow("letter") << "12B" << false;
        QTest::newRow("inner blank") << "1 2" << false;
    }
    void numericRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(isNumericText(text), numeric);
        // Checked on every row: a null string is never numeric, like the empty string.
        QCOMPARE(isNumericText(QString()), false);
    }

    // Only client BEZ out-patients read the ER test, the ER rate and the plan.
    void needs()
    {
        // A client other than BEZ never needs the ER test, even with the ER rate on.
        QVERIFY(!examNeeds(client("X", false, true), "O5").erVisit);
        // An admission number (no O prefix) of client BEZ does not need the plan.
        QVERIFY(!examNeeds(client("BEZ", false, true), "123").planCI);
        const ExamNeeds n = examNeeds(client("BEZ", false, true), "O5");
        QVERIFY(n.erVisit && n.erRate && n.planCI);
        // With the ER-rate setting off, a BEZ out-patient still needs no ER test.
        QVERIFY(!examNeeds(client("BEZ"), "O5").erVisit);
    }

    void flagAndAmounts()
    {
        // Only "N" flips to "Y"; every other flag, the empty one included, gives "N".
        QCOMPARE(priceEditableFlag("N"), QString("Y"));
        QCOMPARE(priceEditableFlag("Y"), QString("N"));
        QCOMPARE(priceEditableFlag(""), QString("N"));
        QCOMPARE(lineAmount("150.00", "3"), QString("450.00"));
        QCOMPARE(lineAmount("", "3"), QString("0.00"));
        // Only the leading number of "12.5 pcs" counts: 12.5 × 1.5 = 18.75.
        QCOMPARE(lineAmount("12.5 pcs", "1.5"), QString("18.75"));
        // Amounts are summed with empty ones as zero: 1234.5 + 500 + 0 = 1,734.50, shown with a
        // thousands separator and two decimals.
        QCOMPARE(grossText({row("PA", "1", "1", "1234.5"), row("MD", "", "", "500"), row("", "", "", "")}), QString("1,734.50"));
    }

    // A line's amount after its Quantity changes: Price x Quantity with the surcharge the boxes give
    // now (none without the boxes in use); a doctor's fee keeps its fee; an unpriced empty line 0.00.
    void computedAmounts()
    {
        // First argument: the boxes in use. Either box alone gives 30 %, both give 50 %, and boxes
        // not in use give none.
        QCOMPARE(surchargeNow(true, true, false), 30);
        QCOMPARE(surchargeNow(true, false, true), 30);
        QCOMPARE(surchargeNow(true, true, true), 50);
        QCOMPARE(surchargeNow(false, true, true), 0);
        // Price × Quantity replaces the stale 975.00: 250 × 5 = 1250.00; with 30 %, 1250 × 1.3 =
        // 1625.00; with 50 %, 1875.00.
        QCOMPARE(computedAmount(row("PA", "250", "5", "975.00"), 0).value_or("kept"), QString("1250.00"));
        QCOMPARE(computedAmount(row("PA", "250", "5", "975.00"), 30).value_or("kept"), QString("1625.00"));
        QCOMPARE(computedAmount(row("PA", "250", "5", ""), 50).value_or("kept"), QString("1875.00"));
        // nullopt means the amount is kept; value_or("kept") makes that visible.
        QCOMPARE(computedAmount(row("MD", "", "", "700.00"), 30).value_or("kept"), QString("kept"));
        QCOMPARE(computedAmount(row("PA", "", "", ""), 30).value_or("kept"), QString("0.00"));
        for (const char* ok : {"", "1", "5", "2.5", "9999"})
            QVERIFY2(quantityAccepted(QString::fromLatin1(ok)), ok);
        for (const char* refused : {"0", "-1", "abc", "10000", "1.00001"})
            QVERIFY2(!quantityAccepted(QString::fromLatin1(refused)), refused);
    }

    // Holiday 10 % on 500: Price 550.00, Amount Quantity x 550 (an empty Quantity counts 1), Type ROUTINE.
    void holiday()
    {
        // An empty Quantity counts as 1, so Amount equals the new Price; the STAT type becomes
        // ROUTINE.
        PriceRow r = row("PA", "500.00", "", "", "STAT");
        QVERIFY(applyHoliday(r, Decimal::whole(10)));
        QCOMPARE(r.price, QString("550.00"));
        QCOMPARE(r.amount, QString("550.00"));
        QCOMPARE(r.type, QString("ROUTINE"));
        PriceRow two = row("PA", "500.00", "2", "1000.00");
        QVERIFY(applyHoliday(two, Decimal::whole(10)));
        QCOMPARE(two.amount, QString("1100.00"));
        PriceRow fee = row("MD", "", "", "700.00");
        // A doctor's fee has no price to raise: false is returned and the row stays as it was.
        QVERIFY(!applyHoliday(fee, Decimal::whole(10)));
        QCOMPARE(fee.amount, QString("700.00"));
    }

    void typePrice()
    {
        // A STAT exam keeps its price (nullopt); a ROUTINE exam gets its price as a plain number
        // without trailing zeros, or "0" when the text is no number.
        QCOMPARE(priceForType("PA", "STAT", "300.00"), std::optional<QString>()); // keeps its price
        QCOMPARE(priceForType("PA", "ROUTINE", "300.00"), std::optional<QString>("300"));
        QCOMPARE(priceForType("PA", "ROUTINE", "x"), std::optional<QString>("0"));
        // A supply (RU) is repriced whatever its type: "12.50" becomes "12.5", and empty becomes
        // "0".
        QCOMPARE(priceForType("RU", "STAT", "12.50"), std::optional<QString>("12.5"));
        QCOMPARE(priceForType("RU", "ROUTINE", ""), std::optional<QString>("0"));
        QCOMPARE(priceForType("MD", "STAT", "100"), std::optional<QString>()); // a doctor's fee has no price
    }

    // Price 100, Quantity 2: Stat 260.00 STAT; Holiday too 260 at the click, 300 at the next tick;
    // Stat off 200 ROUTINE at once, 260 at the next tick. A fee and an unpriced row stay.
    void surcharges()
    {
        QList<PriceRow> rows = {row("PA", "100", "2", "200.00"), row("MD", "", "", "700.00"), row("", "", "", "")};
        // The returned gross is 260 + 700 + 0 for the empty row = 960.
        pricing::PassResult res = statClick(rows, true);
        QCOMPARE(rows[0].amount, QString("260.00"));
        QCOMPARE(rows[0].type, QString("STAT"));
        QCOMPARE(rows[1].amount, QString("700.00"));
        QCOMPARE(rows[1].type, QString(""));
        QCOMPARE(rows[2].amount, QString(""));
        QCOMPARE(res.gross, Money::fromPesos(960));
        // Ticking Holiday does not touch the amounts at once; the next timerPass(rows, stat,
        // holiday) applies both surcharges.
        holidayClick(rows, true);
        QCOMPARE(rows[0].amount, QString("260.00"));
        QVERIFY(timerPass(rows, true, true));
        // Both boxes: 100 × 2 × 1.5 = 300.00.
        QCOMPARE(rows[0].amount, QString("300.00"));
        statClick(rows, false);
        QCOMPARE(rows[0].amount, QString("200.00"));
        QCOMPARE(rows[0].type, QString("ROUTINE"));
        timerPass(rows, false, true);
        // Holiday alone at the tick: 100 × 2 × 1.3 = 260.00.
        QCOMPARE(rows[0].amount, QString("260.00"));
        QCOMPARE(rows[1].amount, QString("700.00"));
        // With both boxes off, the pass reports false.
        QVERIFY(!timerPass(rows, false, false));
    }

    // Mark-up 20 on Price 100 x 3: 360.00 (Quantity applied); a supply too; the fee and the empty row
    // stay; unticking puts the same rows back.
    void markup()
    {
        QList<PriceRow> rows = {row("PA", "100", "3", "300.00"), row("RU", "10", "2", "20.00"), row("MD", "", "", "700.00"),
                                row("", "", "", "")};
        // 20 % on each priced line with its Quantity: 100 × 3 × 1.2 = 360.00, and 10 × 2 × 1.2 =
        // 24.00.
        applyMarkup(rows, Decimal::whole(20));
        QCOMPARE(rows[0].amount, QString("360.00"));
        QCOMPARE(rows[1].amount, QString("24.00"));
        QCOMPARE(rows[2].amount, QString("700.00"));
        QCOMPARE(rows[3].amount, QString(""));
        // Unticking restores the amounts held before the mark-up: 300.00 and 20.00.
        removeMarkup(rows);
        QCOMPARE(rows[0].amount, QString("300.00"));
        QCOMPARE(rows[1].amount, QString("20.00"));
        QCOMPARE(rows[2].amount, QString("700.00"));
    }
};

// Generates main(); the moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstAssessmentPricing)
#include "tst_assessmentpricing.moc"
