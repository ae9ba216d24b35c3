// Exact amounts: reading REAL values and text, sums, products, percentages, averages, formatting.
#include "platform/db/Money.h"

#include <QtTest>

using qdb::Decimal;
using qdb::Money;

// Each slot pair takes its rows from the _data function and checks Money or Decimal against exact
// centavo values.
class TstMoney : public QObject {
    Q_OBJECT
private slots:
    void fromDouble_data();
    void fromDouble();
    void parse_data();
    void parse();
    void parseTyped_data();
    void parseTyped();
    void sumsAreExact();
    void products_data();
    void products();
    void percentages_data();
    void percentages();
    void averages_data();
    void averages();
    void shareOfTotal_data();
    void shareOfTotal();
    void fromValue_data();
    void fromValue();
};

void TstMoney::fromDouble_data()
{
    // Amounts round half away from zero to whole centavos. The rows expect the decimal the double
    // was typed as, not its binary value: 1.005 gives 101, and 1.015 gives 102 although it is held
    // as 101.4999... centavos.
    QTest::addColumn<double>("value");
    QTest::addColumn<qlonglong>("centavos");
    QTest::newRow("plain") << 1234.56 << 123456LL;
    QTest::newRow("half up") << 0.125 << 13LL;
    QTest::newRow("half away from zero, negative") << -0.125 << -13LL;
    // 1.005 is held as 1.00499999999999989...; it was typed as 1.005 and rounds as that.
    QTest::newRow("typed half not held exactly") << 1.005 << 101LL;
    QTest::newRow("2.675") << 2.675 << 268LL;
    QTest::newRow("below half") << 0.0049 << 0LL;
    QTest::newRow("negative below half") << -0.004 << 0LL;
    QTest::newRow("zero") << 0.0 << 0LL;
    QTest::newRow("large") << 12345678901.23 << 1234567890123LL;
    QTest::newRow("tiny exponent form") << 1e-7 << 0LL;
    QTest::newRow("held just below") << 0.29 << 29LL; // 28.999999999999996 centavos
    QTest::newRow("half held below, 1.015") << 1.015 << 102LL; // 101.49999999999999 centavos
    QTest::newRow("negative half held below") << -1.015 << -102LL;
    // 10000000.005 is a half at a size where doubles carry few decimals, and it still rounds up,
    // to 1000000001.
    QTest::newRow("large half") << 10000000.005 << 1000000001LL;
    // A quarter centavo is below half, so -0.0025 gives 0.
    QTest::newRow("negative quarter centavo") << -0.0025 << 0LL;
}

void TstMoney::fromDouble()
{
    QFETCH(double, value);
    QFETCH(qlonglong, centavos);
    // Every row gives a value; fromDouble returns an optional, and these inputs all have one.
    const auto m = Money::fromDouble(value);
    QVERIFY(m.has_value());
    QCOMPARE(m->centavos(), centavos);
}

void TstMoney::parse_data()
{
    // parse accepts commas only in groups of three before the dot, blanks around the number, a
    // leading or trailing dot and a plus sign. Digits past the second decimal round half away:
    // 0.0050000000001 is just past half a centavo and gives 1.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("centavos");
    QTest::newRow("grouped") << "1,234.56" << true << 123456LL;
    QTest::newRow("blanks around") << "  75.5 " << true << 7550LL;
    QTest::newRow("no decimals") << "12" << true << 1200LL;
    QTest::newRow("leading dot") << ".5" << true << 50LL;
    QTest::newRow("trailing dot") << "3." << true << 300LL;
    QTest::newRow("third decimal rounds half away") << "-0.125" << true << -13LL;
    QTest::newRow("third decimal below half") << "10.994" << true << 1099LL;
    QTest::newRow("many decimals") << "0.0050000000001" << true << 1LL;
    QTest::newRow("plus sign") << "+2.10" << true << 210LL;
    QTest::newRow("millions") << "1,000,000.00" << true << 100000000LL;
    QTest::newRow("empty") << "" << false << 0LL;
    QTest::newRow("letters") << "12abc" << false << 0LL;
    QTest::newRow("misplaced comma") << "1,23.00" << false << 0LL;
    QTest::newRow("comma after dot") << "1.000,5" << false << 0LL;
    QTest::newRow("sign only") << "-" << false << 0LL;
    QTest::newRow("two dots") << "1.2.3" << false << 0LL;
    // A value too large for 64 bits of centavos is refused instead of wrapping around.
    QTest::newRow("beyond 64 bits") << "999999999999999999999" << false << 0LL;
}

void TstMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, centavos);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), ok);
    if (ok)
        QCOMPARE(m->centavos(), centavos);
}

// A typed amount is taken as typed: a third decimal is refused, never rounded away.
void TstMoney::parseTyped_data()
{
    // parseTyped accepts 10.500 because the zeros change nothing. A nonzero third decimal, an
    // exponent, letters or an empty string are refused.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("centavos");
    QTest::newRow("two decimals") << "1,234.56" << true << 123456LL;
    QTest::newRow("one decimal") << "75.5" << true << 7550LL;
    QTest::newRow("whole") << "9999999" << true << 999999900LL;
    QTest::newRow("trailing zero decimals") << "10.500" << true << 1050LL;
    QTest::newRow("three decimals") << "10.125" << false << 0LL;
    QTest::newRow("three decimals below half") << "10.994" << false << 0LL;
    QTest::newRow("a digit far below") << "0.0050000000001" << false << 0LL;
    QTest::newRow("exponent") << "1e2" << false << 0LL;
    QTest::newRow("letters") << "12abc" << false << 0LL;
    QTest::newRow("empty") << "" << false << 0LL;
}

void TstMoney::parseTyped()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, centavos);
    const auto m = Money::parseTyped(text);
    QCOMPARE(m.has_value(), ok);
    if (ok)
        QCOMPARE(m->centavos(), centavos);
}

void TstMoney::sumsAreExact()
{
    // A thousand lines of 0.10: a double sum drifts, the centavo sum is exactly 100.00.
    Money total;
    // fromDouble(0.1) gives 10 centavos, so 1000 lines add to exactly 10000. The double sum of the
    // same lines does not reach 100.0.
    double drift = 0;
    for (int i = 0; i < 1000; ++i) {
        total += *Money::fromDouble(0.1);
        drift += 0.1;
    }
    QCOMPARE(total.centavos(), 10000LL);
    QCOMPARE(total.toString(), QStringLiteral("100.00"));
    QVERIFY(drift != 100.0); // what the exact sum avoids
    // 100.00 minus 100.01 gives -1 centavo, shown as "-0.01".
    QCOMPARE((total - Money::fromCentavos(10001)).toString(), QStringLiteral("-0.01"));
}

void TstMoney::products_data()
{
    // times rounds once, on the exact product: 333 × 1.5 = 499.5 centavos, which gives 500, shown
    // as "5.00"; 123456789 × 10 centavos is shown with grouping as "12,345,678.90".
    QTest::addColumn<qlonglong>("centavos");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole quantity") << 12550LL << "3"
                                    << "376.50";
    QTest::newRow("half quantity rounds once") << 333LL << "1.5"
                                               << "5.00"; // 4.995 -> 5.00
    QTest::newRow("negative rounds away") << -333LL << "1.5"
                                          << "-5.00";
    QTest::newRow("three decimals") << 100000LL << "0.333"
                                    << "333.00";
    QTest::newRow("zero") << 99999LL << "0"
                          << "0.00";
    QTest::newRow("grouping") << 123456789LL << "10"
                              << "12,345,678.90";
}

void TstMoney::products()
{
    QFETCH(qlonglong, centavos);
    QFETCH(QString, quantity);
    QFETCH(QString, expected);
    const auto q = Decimal::parse(quantity);
    QVERIFY(q.has_value());
    QCOMPARE(Money::fromCentavos(centavos).times(*q).toString(), expected);
}

void TstMoney::percentages_data()
{
    // percent rounds the exact result once: 19999 × 12.5 / 100 = 2499.875 gives 2500, and 100 ×
    // 0.0001 / 100 = 0.0001 gives 0.
    QTest::addColumn<qlonglong>("centavos");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("12% of 1,000.00") << 100000LL << "12" << 12000LL;
    QTest::newRow("12.5% of 0.99 rounds once") << 99LL << "12.5" << 12LL; // 12.375 -> 12
    QTest::newRow("12.5% of 199.99") << 19999LL << "12.5" << 2500LL; // 24.99875 -> 25.00
    QTest::newRow("20% of 0.63 half away") << 63LL << "20" << 13LL; // 12.6 -> 13
    QTest::newRow("50% of 0.01") << 1LL << "50" << 1LL; // 0.5 -> 1
    QTest::newRow("50% of -0.01") << -1LL << "50" << -1LL;
    QTest::newRow("100%") << 123LL << "100" << 123LL;
    QTest::newRow("tiny percentage") << 100LL << "0.0001" << 0LL;
}

void TstMoney::percentages()
{
    QFETCH(qlonglong, centavos);
    QFETCH(QString, percent);
    QFETCH(qlonglong, expected);
    QCOMPARE(Money::fromCentavos(centavos).percent(*Decimal::parse(percent)).centavos(), expected);
}

void TstMoney::averages_data()
{
    // dividedBy rounds half away: 1/2 gives 1 and 200/3 = 66.67 gives 67. Dividing by zero gives
    // no value.
    QTest::addColumn<qlonglong>("total");
    QTest::addColumn<qlonglong>("count");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("exact") << 900LL << 3LL << true << 300LL;
    QTest::newRow("a third") << 100LL << 3LL << true << 33LL;
    QTest::newRow("a half rounds away") << 1LL << 2LL << true << 1LL;
    QTest::newRow("negative half") << -1LL << 2LL << true << -1LL;
    QTest::newRow("two thirds") << 200LL << 3LL << true << 67LL;
    QTest::newRow("none") << 100LL << 0LL << false << 0LL;
}

void TstMoney::averages()
{
    QFETCH(qlonglong, total);
    QFETCH(qlonglong, count);
    QFETCH(bool, ok);
    QFETCH(qlonglong, expected);
    const auto m = Money::fromCentavos(total).dividedBy(count);
    QCOMPARE(m.has_value(), ok);
    if (ok)
        QCOMPARE(m->centavos(), expected);
}

void TstMoney::shareOfTotal_data()
{
    // percentOf rounds the share to two decimals: 100 of 1600 centavos is 0.0625%, which gives
    // 0.06.
    QTest::addColumn<qlonglong>("part");
    QTest::addColumn<qlonglong>("whole");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a third") << 100LL << 300LL << "33.33";
    QTest::newRow("two thirds") << 200LL << 300LL << "66.67";
    QTest::newRow("all") << 300LL << 300LL << "100";
    QTest::newRow("an eighth rounds half away") << 1LL << 1600LL << "0.06"; // 0.0625
    QTest::newRow("negative part") << -50LL << 200LL << "-25";
    QTest::newRow("25.00 of 199.99") << 2500LL << 19999LL << "12.5"; // 12.50062... -> 12.50
}

void TstMoney::shareOfTotal()
{
    QFETCH(qlonglong, part);
    QFETCH(qlonglong, whole);
    QFETCH(QString, expected);
    const auto p = Money::percentOf(Money::fromCentavos(part), Money::fromCentavos(whole));
    QVERIFY(p.has_value());
    Decimal d = *p;
    // Trailing zero digits are removed so the expected texts stay short: 12.50 (units 1250, scale
    // 2) becomes units 125, scale 1, shown as "12.5", and 100.00 becomes "100".
    while (d.scale > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.scale;
    }
    QCOMPARE(d.toString(), expected);
    // A share of a zero total has no value.
    QVERIFY(!Money::percentOf(Money::fromCentavos(part), Money()).has_value());
}

void TstMoney::fromValue_data()
{
    // An integer counts as whole pesos, a REAL is rounded (1234.565 gives 1,234.57), text may
    // carry grouping and a sign, and a Money inside a QVariant is taken as it is. A null value or
    // text that is not an amount gives no value.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("shown");
    QTest::newRow("integer pesos") << QVariant(qlonglong(15)) << true << "15.00";
    QTest::newRow("real") << QVariant(1234.565) << true << "1,234.57";
    QTest::newRow("text") << QVariant(QStringLiteral("-7,500.25")) << true << "-7,500.25";
    QTest::newRow("null") << QVariant() << false << "";
    QTest::newRow("not an amount") << QVariant(QStringLiteral("N/A")) << false << "";
    QTest::newRow("money itself") << QVariant::fromValue(Money::fromCentavos(-5)) << true << "-0.05";
}

void TstMoney::fromValue()
{
    QFETCH(QVariant, value);
    QFETCH(bool, ok);
    QFETCH(QString, shown);
    const auto m = Money::fromValue(value);
    QCOMPARE(m.has_value(), ok);
    if (ok) {
        QCOMPARE(m->toString(), shown);
        // plain() must give a text that parse reads back to the same amount.
        QCOMPARE(*Money::parse(m->plain()), *m);
    }
}

// QTEST_MAIN supplies main, which builds the application object and runs every slot of TstMoney.
QTEST_MAIN(TstMoney)
#include "tst_money.moc"
