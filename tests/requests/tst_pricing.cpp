// The pricing rules of the request windows as tables: the exam chains, equipment, supplies,
// surcharges, the holiday rate, the marquee and the mark-up fee.
#include "requests/Pricing.h"

#include <QtTest>

using namespace pricing;

// These declarations let the types serve as QTest data columns, which QTest::addColumn and QFETCH
// require.
Q_DECLARE_METATYPE(pricing::Switches)
Q_DECLARE_METATYPE(pricing::InPatientFacts)
Q_DECLARE_METATYPE(pricing::OutPatientFacts)
Q_DECLARE_METATYPE(std::optional<qdb::Money>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Both helpers dereference the parse result without checking it, so they are meant only for
// literals that are known to parse.
Money pesos(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

// A record whose rates tell which one was taken: A 100, B 200 ... I 900, Outpatient 50.
Rates record()
{
    Rates r;
    r.outpatient = Money::fromPesos(50);
    for (int i = 0; i < 9; ++i)
        r.byClass[i] = Money::fromPesos(100 * (i + 1));
    return r;
}

// The rate queries' answers, each its own figure.
const Money kIntlRoom = Money::fromPesos(1111), kIcu = Money::fromPesos(2222), kHmoIcu = Money::fromPesos(3333),
            kEr = Money::fromPesos(4444), kIntlA = Money::fromPesos(5555), kIntlH = Money::fromPesos(6666),
            kIntlI = Money::fromPesos(7777);

// The kind is always in-patient "I"; the three rate answers are filled so that a result of 1111,
// 2222 or 3333 names the rule that chose it, while every flag keeps its default until a row
// changes it.
InPatientFacts inFacts(const QString& room)
{
    InPatientFacts f;
    f.patientKind = QStringLiteral("I");
    f.roomClass = room;
    f.internationalRoomRate = kIntlRoom;
    f.icuRate = kIcu;
    f.hmoIcuRate = kHmoIcu;
    return f;
}

// Only the rate answers are filled (4444 to 7777); the flags are left off for each row to set.
OutPatientFacts outFacts()
{
    OutPatientFacts f;
    f.erRate = kEr;
    f.internationalA = kIntlA;
    f.internationalH = kIntlH;
    f.internationalI = kIntlI;
    return f;
}

// The cells are set as the window holds them, as text; markup, base and type keep their defaults.
PriceRow row(const char* dept, const char* price, const char* quantity, const char* amount)
{
    PriceRow r;
    r.dept = QString::fromLatin1(dept);
    r.price = QString::fromLatin1(price);
    r.quantity = QString::fromLatin1(quantity);
    r.amount = QString::fromLatin1(amount);
    return r;
}

} // namespace

class TstPricing : public QObject {
    Q_OBJECT
private slots:
    // The number is read from the front of the trimmed text and stops at the first character that
    // cannot continue it, so a comma ends "1,234.50" at 1; text with no leading number reads as 0.
    void cellNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::newRow("plain") << "200.00"
                               << "200.00";
        QTest::newRow("trailing text") << "12.5 pcs"
                                       << "12.5";
        QTest::newRow("thousands separator ends it") << "1,234.50"
                                                     << "1";
        QTest::newRow("no number") << "abc"
                                   << "0";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("negative") << "-3.25"
                                  << "-3.25";
        QTest::newRow("blanks around") << "  7 "
                                       << "7";
        QTest::newRow("leading point") << ".5"
                                       << "0.5";
    }
    void cellNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QCOMPARE(leadingNumber(text).toString(), number);
    }

    // A null value counts as zero; every other value is rounded to centavos half away from zero,
    // which takes -0.005 to -1 centavo.
    void rates_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("null counts 0") << std::optional<double>{} << qint64(0);
        QTest::newRow("2.675 up") << std::optional<double>(2.675) << qint64(268);
        QTest::newRow("1.005 up") << std::optional<double>(1.005) << qint64(101);
        QTest::newRow("-0.005 away from zero") << std::optional<double>(-0.005) << qint64(-1);
        QTest::newRow("0.004 down") << std::optional<double>(0.004) << qint64(0);
        // 99999999.99 pesos are 9,999,999,999 centavos, more than a 32-bit integer holds, so the
        // column is qint64.
        QTest::newRow("large") << std::optional<double>(99999999.99) << qint64(9999999999);
    }
    void rates()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(qint64, centavos);
        QCOMPARE(rate(value).centavos(), centavos);
    }

    // The amount is quantity × price × (1 + pct / 100), rounded once: 199.99 × 1.125 = 224.98875
    // gives 224.99, 0.05 × 1.1 = 0.055 gives 0.06, and 1.5 × 0.01 = 0.015 gives 0.02.
    void amounts_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<std::optional<Money>>("amount");
        QTest::newRow("12.5 % of 199.99") << "1"
                                          << "199.99"
                                          << "12.5" << std::optional<Money>(pesos("224.99"));
        QTest::newRow("30 % on 2 x 100") << "2"
                                         << "100"
                                         << "30" << std::optional<Money>(pesos("260"));
        QTest::newRow("half centavo away from zero") << "1"
                                                     << "0.05"
                                                     << "10" << std::optional<Money>(pesos("0.06"));
        QTest::newRow("decimal quantity") << "1.5"
                                          << "0.01"
                                          << "0" << std::optional<Money>(pesos("0.02"));
        // 32767 × 99,999,999,999.99 = 3,276,699,999,999,672.33; × 1.5 gives
        // 491,504,999,999,950,849.5 centavos, rounded up to ...850, still below the 64-bit limit.
        QTest::newRow("largest quantity x largest price")
            << "32767"
            << "99999999999.99"
            << "50" << std::optional<Money>(Money::fromCentavos(491504999999950850LL));
        // This product comes to about 4.9 × 10^22 centavos, past what 64 bits hold, so amountOf
        // returns no value rather than a wrapped one.
        QTest::newRow("beyond 64 bits") << "32767"
                                        << "9999999999999999.99"
                                        << "50" << std::optional<Money>();
        QTest::newRow("zero quantity") << "0"
                                       << "100"
                                       << "50" << std::optional<Money>(Money{});
    }
    void amounts()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, pct);
        QFETCH(std::optional<Money>, amount);
        QCOMPARE(amountOf(*Decimal::parse(quantity), *Money::parse(price), *Decimal::parse(pct)), amount);
    }

    // The double becomes a Decimal of at most four decimals, with no trailing zeros: 7.123456
    // gives 7.1235 and 10.0 gives 10.
    void holidayPercentage()
    {
        QCOMPARE(percentage(10.0).toString(), QStringLiteral("10"));
        QCOMPARE(percentage(12.5).toString(), QStringLiteral("12.5"));
        QCOMPARE(percentage(7.123456).toString(), QStringLiteral("7.1235"));
    }

    void inPatientChain_data()
    {
        QTest::addColumn<Switches>("s");
        QTest::addColumn<InPatientFacts>("f");
        QTest::addColumn<qint64>("pesos");

        const Switches none;
        auto with = [](auto change) {
            Switches s;
            change(s);
            return s;
        };
        auto fact = [](const QString& room, auto change) {
            InPatientFacts f = inFacts(room);
            change(f);
            return f;
        };
        InPatientFacts outKind = inFacts(QStringLiteral("B"));
        outKind.patientKind = QStringLiteral("O");

        // Any kind other than "I" takes the Outpatient rate (50), whatever the room.
        QTest::newRow("not an in-patient: Outpatient") << none << outKind << qint64(50);
        QTest::newRow("room class B") << none << inFacts("B") << qint64(200);
        QTest::newRow("room class empty: 0") << none << inFacts("") << qint64(0);
        QTest::newRow("room class outside A-I: 0") << none << inFacts("J") << qint64(0);
        QTest::newRow("lower-case class: 0") << none << inFacts("b") << qint64(0);

        const Switches bez = with([](Switches& s) { s.clientName = QStringLiteral("BEZ"); });
        const InPatientFacts bezF = fact("B", [](InPatientFacts& f) { f.priceClass = QStringLiteral("F"); });
        // For BEZ, price class F takes RateF (600) over room class B's 200.
        QTest::newRow("BEZ price class F, room B: RateF") << bez << bezF << qint64(600);
        const Switches bezIntl = with([](Switches& s) {
            s.clientName = QStringLiteral("BEZ");
            s.internationalRate = true;
        });
        // International BEZ patients take the international room rate (1111), except in room class
        // F, where RateF stays.
        QTest::newRow("BEZ international: HMO rate of room class B") << bezIntl << fact("B", [](InPatientFacts& f) {
            f.priceClass = QStringLiteral("F");
            f.international = true;
        }) << qint64(1111);
        QTest::newRow("BEZ international, room F keeps the base") << bezIntl << fact("F", [](InPatientFacts& f) {
            f.priceClass = QStringLiteral("F");
            f.international = true;
        }) << qint64(600);
        // The international fact counts only with its switch on; otherwise room class C gives 300.
        QTest::newRow("international switch off") << with([](Switches& s) { s.internationalRate = false; })
                                                  << fact("C", [](InPatientFacts& f) { f.international = true; }) << qint64(300);

        const Switches luwo = with([](Switches& s) { s.clientName = QStringLiteral("LUWO"); });
        // For LUWO, a radiology HMO patient takes RateH (800); the client name must match exactly,
        // so "luwo" falls back to room class C.
        QTest::newRow("LUWO radiology HMO: RateH")
            << luwo << fact("C", [](InPatientFacts& f) { f.radiologyHmo = true; }) << qint64(800);
        QTest::newRow("LUWO not HMO: room class") << luwo << inFacts("C") << qint64(300);
        QTest::newRow("client code compares exactly")
            << with([](Switches& s) { s.clientName = QStringLiteral("luwo"); })
            << fact("C", [](InPatientFacts& f) { f.radiologyHmo = true; }) << qint64(300);

        const Switches wex = with([](Switches& s) { s.isWexmora = true; });
        // The Wexmora patient takes RateF (600) only while the Wexmora switch is on.
        QTest::newRow("Wexmora patient: RateF") << wex << fact("C", [](InPatientFacts& f) { f.wexmora = true; }) << qint64(600);
        QTest::newRow("Wexmora switch off") << none << fact("C", [](InPatientFacts& f) { f.wexmora = true; }) << qint64(300);

        // With the ICU switch on, an ICU patient takes the queried ICU rate (2222).
        QTest::newRow("intensive care") << with([](Switches& s) { s.allowICURate = true; })
                                        << fact("C", [](InPatientFacts& f) { f.icu = true; }) << qint64(2222);

        // Under socialized pricing, a non-HMO patient loses the Wexmora and international rates
        // and keeps the room class; an HMO patient in ICU takes the HMO ICU rate (3333); any other
        // HMO patient takes the room's HMO rate (1111), except outside A to I, where the Wexmora
        // 600 stands.
        const Switches social = with([](Switches& s) {
            s.hmoSocializedPricing = true;
            s.isWexmora = true;
            s.internationalRate = true;
        });
        QTest::newRow("socialized: Wexmora non-HMO gets the room class")
            << social << fact("C", [](InPatientFacts& f) { f.wexmora = true; }) << qint64(300);
        QTest::newRow("socialized: international non-HMO loses it")
            << social << fact("A", [](InPatientFacts& f) { f.international = true; }) << qint64(100);
        QTest::newRow("socialized: HMO in ICU") << social << fact("C", [](InPatientFacts& f) {
            f.hmo = true;
            f.icu = true;
        }) << qint64(3333);
        QTest::newRow("socialized: HMO, HMO rate of the class")
            << social << fact("G", [](InPatientFacts& f) { f.hmo = true; }) << qint64(1111);
        QTest::newRow("socialized: HMO, class outside A-I keeps the price") << social << fact("X", [](InPatientFacts& f) {
            f.hmo = true;
            f.wexmora = true;
        }) << qint64(600);

        // Under HMO-to-all, an HMO patient in ICU takes RateH (800), not the ICU rate; a non-HMO
        // patient in ICU still gets 2222, room class D gives 400, and class Z keeps the Wexmora
        // 600.
        const Switches all = with([](Switches& s) {
            s.hmoPriceToAllPatients = true;
            s.allowICURate = true;
        });
        QTest::newRow("HMO to all: HMO in ICU gets RateH") << all << fact("C", [](InPatientFacts& f) {
            f.hmo = true;
            f.icu = true;
        }) << qint64(800);
        QTest::newRow("HMO to all: ICU") << all << fact("C", [](InPatientFacts& f) { f.icu = true; }) << qint64(2222);
        QTest::newRow("HMO to all: room class D") << all << inFacts("D") << qint64(400);
        QTest::newRow("HMO to all: class outside keeps Wexmora") << with([](Switches& s) {
            s.hmoPriceToAllPatients = true;
            s.isWexmora = true;
        }) << fact("Z", [](InPatientFacts& f) { f.wexmora = true; })
                                                                 << qint64(600);
    }
    void inPatientChain()
    {
        QFETCH(Switches, s);
        QFETCH(InPatientFacts, f);
        QFETCH(qint64, pesos);
        // Because record() is the same for every row, the expected pesos alone show which rate the
        // chain chose.
        QCOMPARE(inPatientExamPrice(s, f, record()), Money::fromPesos(pesos));
    }

    void outPatientChain_data()
    {
        QTest::addColumn<Switches>("s");
        QTest::addColumn<OutPatientFacts>("f");
        QTest::addColumn<qint64>("pesos");
        auto with = [](auto change) {
            Switches s;
            change(s);
            return s;
        };
        auto fact = [](auto change) {
            OutPatientFacts f = outFacts();
            change(f);
            return f;
        };
        // For LUWO, only the IsHmo text decides: "Y" gives RateH (800), while the hmo and er flags
        // and their switches leave RateA (100).
        const Switches luwo = with([](Switches& s) {
            s.clientName = QStringLiteral("LUWO");
            s.allowHMORate = true;
            s.allowERRate = true;
        });
        QTest::newRow("LUWO IsHmo Y") << luwo << fact([](OutPatientFacts& f) { f.isHmo = QStringLiteral("Y"); }) << qint64(800);
        QTest::newRow("LUWO: HMO and ER settings no effect") << luwo << fact([](OutPatientFacts& f) {
            f.hmo = true;
            f.er = true;
        }) << qint64(100);

        const Switches hmoRate = with([](Switches& s) { s.allowHMORate = true; });
        // The HMO switch gives an HMO patient RateH; with both switches on, an ER patient who is
        // not HMO is not given the ER rate and takes RateA (100).
        QTest::newRow("HMO rate: HMO patient") << hmoRate << fact([](OutPatientFacts& f) { f.hmo = true; }) << qint64(800);
        QTest::newRow("HMO and ER rates: ER not asked") << with([](Switches& s) {
            s.allowHMORate = true;
            s.allowERRate = true;
        }) << fact([](OutPatientFacts& f) { f.er = true; })
                                                        << qint64(100);
        const Switches erRate = with([](Switches& s) { s.allowERRate = true; });
        // The ER switch alone gives an ER patient the ER rate (4444); otherwise a C/I plan gives
        // RateH (800), and a patient with neither takes RateA (100).
        QTest::newRow("ER rate") << erRate << fact([](OutPatientFacts& f) { f.er = true; }) << qint64(4444);
        QTest::newRow("ER setting, not ER, plan C/I")
            << erRate << fact([](OutPatientFacts& f) { f.planCI = true; }) << qint64(800);
        QTest::newRow("ER setting, neither") << erRate << outFacts() << qint64(100);
        // With both switches off, plan C/I still gives RateH, and an unknown registration falls to
        // RateA.
        QTest::newRow("both off, plan C/I") << Switches{} << fact([](OutPatientFacts& f) { f.planCI = true; }) << qint64(800);
        QTest::newRow("unknown registration: RateA") << Switches{} << outFacts() << qint64(100);

        QTest::newRow("Wexmora") << with([](Switches& s) { s.isWexmora = true; })
                                 << fact([](OutPatientFacts& f) { f.wexmora = true; }) << qint64(600);
        // The international rate A (5555) wins over plan C/I's RateH.
        QTest::newRow("international: rate A")
            << with([](Switches& s) { s.internationalRate = true; }) << fact([](OutPatientFacts& f) {
                   f.international = true;
                   f.planCI = true;
               })
            << qint64(5555);

        const Switches social = with([](Switches& s) {
            s.hmoSocializedPricing = true;
            s.isWexmora = true;
            s.internationalRate = true;
        });
        QTest::newRow("socialized non-HMO B replaces Wexmora") << social << fact([](OutPatientFacts& f) {
            f.endsInB = true;
            f.wexmora = true;
        }) << qint64(100);
        QTest::newRow("socialized non-HMO B replaces international") << social << fact([](OutPatientFacts& f) {
            f.endsInB = true;
            f.international = true;
        }) << qint64(100);
        QTest::newRow("socialized, not ending in B")
            << social << fact([](OutPatientFacts& f) { f.wexmora = true; }) << qint64(600);
        QTest::newRow("socialized HMO from ER") << social << fact([](OutPatientFacts& f) {
            f.endsInB = true;
            f.hmo = true;
            f.er = true;
        }) << qint64(7777);
        QTest::newRow("socialized HMO") << social << fact([](OutPatientFacts& f) {
            f.endsInB = true;
            f.hmo = true;
        }) << qint64(6666);

        // Under HMO-to-all, an HMO patient takes RateH (800) over international, an ER patient
        // RateI (900), and an international one loses it to RateA (100).
        const Switches all = with([](Switches& s) {
            s.hmoPriceToAllPatients = true;
            s.internationalRate = true;
        });
        QTest::newRow("HMO to all: HMO") << all << fact([](OutPatientFacts& f) {
            f.hmo = true;
            f.international = true;
        }) << qint64(800);
        QTest::newRow("HMO to all: ER takes RateI") << all << fact([](OutPatientFacts& f) { f.er = true; }) << qint64(900);
        QTest::newRow("HMO to all replaces international")
            << all << fact([](OutPatientFacts& f) { f.international = true; }) << qint64(100);
    }
    void outPatientChain()
    {
        QFETCH(Switches, s);
        QFETCH(OutPatientFacts, f);
        QFETCH(qint64, pesos);
        QCOMPARE(outPatientExamPrice(s, f, record()), Money::fromPesos(pesos));
    }

    void outPatientNeedsFollowTheSwitches()
    {
        Switches s;
        // The needs say which facts the loader must query; by default only plan C/I is asked.
        OutPatientNeeds n = outPatientNeeds(s, false);
        QVERIFY(!n.hmo && !n.er && !n.wexmora && !n.international && !n.internationalH);
        QVERIFY(n.planCI);
        s.clientName = QStringLiteral("LUWO");
        // LUWO never asks plan C/I, since its chain reads IsHmo instead.
        QVERIFY(!outPatientNeeds(s, false).planCI);
        s.hmoSocializedPricing = true;
        QVERIFY(!outPatientNeeds(s, false).internationalH);
        n = outPatientNeeds(s, true);
        QVERIFY(n.hmo && n.er && n.internationalH && n.internationalI);
    }

    // In the in-patient window, kind "I" takes its room class rate (0 outside A to I) and other
    // kinds the Outpatient rate; the out-patient window takes RateA; Wexmora overrides both with
    // RateF (600).
    void equipment_data()
    {
        QTest::addColumn<bool>("inWindow");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("wexmora");
        QTest::addColumn<qint64>("pesos");
        QTest::newRow("in-patient room C") << true << "I"
                                           << "C" << false << qint64(300);
        QTest::newRow("in-patient room outside A-I") << true << "I"
                                                     << "Q" << false << qint64(0);
        QTest::newRow("other kind: Outpatient") << true << "O"
                                                << "C" << false << qint64(50);
        QTest::newRow("out-patient window: RateA") << false << "O"
                                                   << "C" << false << qint64(100);
        QTest::newRow("Wexmora in-patient") << true << "I"
                                            << "C" << true << qint64(600);
        QTest::newRow("Wexmora out-patient") << false << "O"
                                             << "" << true << qint64(600);
    }
    void equipment()
    {
        QFETCH(bool, inWindow);
        QFETCH(QString, kind);
        QFETCH(QString, room);
        QFETCH(bool, wexmora);
        QFETCH(qint64, pesos);
        QCOMPARE(equipmentPrice(inWindow, kind, room, wexmora, record()), Money::fromPesos(pesos));
    }

    void supply_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("company");
        QTest::addColumn<std::optional<Money>>("companyPrice");
        QTest::addColumn<qint64>("pesos");
        // Only VOKA, on a company account that has a company price, uses that price (80); every
        // other case sells at 120.
        QTest::newRow("VOKA company with a row") << "VOKA" << true << std::optional<Money>(Money::fromPesos(80)) << qint64(80);
        QTest::newRow("VOKA company without a row: selling price") << "VOKA" << true << std::optional<Money>() << qint64(120);
        QTest::newRow("VOKA own account") << "VOKA" << false << std::optional<Money>(Money::fromPesos(80)) << qint64(120);
        QTest::newRow("other client") << "BEZ" << true << std::optional<Money>(Money::fromPesos(80)) << qint64(120);
    }
    void supply()
    {
        QFETCH(QString, client);
        QFETCH(bool, company);
        QFETCH(std::optional<Money>, companyPrice);
        QFETCH(qint64, pesos);
        SupplyFacts f;
        f.clientName = client;
        f.companyAccount = company;
        f.companyPrice = companyPrice;
        f.sellingPrice = Money::fromPesos(120);
        QCOMPARE(supplyPrice(f), Money::fromPesos(pesos));
    }

    void surchargePercentages()
    {
        // Stat and holiday each add 30 %, and both together 50 %, not 60 %.
        QCOMPARE(surchargePercent(true, true), 50);
        QCOMPARE(surchargePercent(true, false), 30);
        QCOMPARE(surchargePercent(false, true), 30);
        QCOMPARE(surchargePercent(false, false), 0);
    }

    // Price 100, Quantity 2 through Stat, Holiday, un-Stat, un-Holiday; blank rows stay as they are.
    void surchargeSequence()
    {
        // Row 0 is fully priced; row 1 has no amount; row 2 has a typed amount but no price; row 3
        // has no quantity.
        QList<PriceRow> rows{row("PA", "100.00", "2", "200.00"), row("PA", "50.00", "1", ""), row("XR", "", "1", "75.00"),
                             row("MD", "300.00", "", "300.00")};
        // A markup is set so the pass can be seen to drop it.
        rows[0].markup = dec("10");
        struct Step {
            bool stat, holiday;
            const char* amount;
            const char* type;
        };
        // Each amount comes from price × quantity, never from the previous pass: 200 × 1.3 = 260,
        // × 1.5 = 300, holiday alone 260, and 200 with none.
        const Step steps[] = {{true, false, "260.00", "STAT"},
                              {true, true, "300.00", "STAT"},
                              {false, true, "260.00", "ROUTINE"},
                              {false, false, "200.00", "ROUTINE"}};
        bool wasStat = false;
        for (const Step& st : steps) {
            const PassResult r = surchargePass(rows, surchargePercent(st.stat, st.holiday));
            // The type is written only when Stat changes, and only on the rows the pass priced, so
            // row 1 keeps an empty type.
            if (st.stat != wasStat)
                markType(rows, r.priced, st.stat);
            wasStat = st.stat;
            QCOMPARE(rows[0].amount, QString::fromLatin1(st.amount));
            QCOMPARE(rows[0].type, QString::fromLatin1(st.type));
            QVERIFY(!rows[0].markup); // the pass set the amount afresh
            QCOMPARE(rows[1].amount, QString());
            QCOMPARE(rows[1].type, QString());
            QCOMPARE(rows[2].amount, QStringLiteral("75.00")); // typed amount on a blank price
            QCOMPARE(rows[3].amount, QStringLiteral("0.00")); // blank quantity counts 0
            // Gross sums every amount, row 2's typed 75 included, while row 3 counts 0.
            QCOMPARE(r.gross, leadingAmount(rows[0].amount) + Money::fromPesos(75));
            // Only rows with both a price and an amount are priced; rows 1 and 2 lack one of them.
            QCOMPARE(r.priced, (QList<int>{0, 3}));
        }
    }

    // 10 % holiday on 200 raises Price and Amount; Stat then starts from the raised price.
    void holidayRate_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        // The holiday raises the price: 200 × 1.1 = 220, and the amount is price × quantity (3
        // units give 660); a rate of 0 rewrites both as 200.00, 12.5 % gives 225.00, and a row
        // that is not PA keeps its text "200".
        QTest::newRow("10 % on 200") << "PA"
                                     << "1"
                                     << "10"
                                     << "220.00"
                                     << "220.00";
        QTest::newRow("quantity counts") << "PA"
                                         << "3"
                                         << "10"
                                         << "220.00"
                                         << "660.00";
        QTest::newRow("rate 0 rewrites") << "PA"
                                         << "1"
                                         << "0"
                                         << "200.00"
                                         << "200.00";
        QTest::newRow("12.5 % rounds once") << "PA"
                                            << "1"
                                            << "12.5"
                                            << "225.00"
                                            << "225.00";
        QTest::newRow("not an exam row") << "EQ"
                                         << "1"
                                         << "10"
                                         << "200"
                                         << "200";
    }
    void holidayRate()
    {
        QFETCH(QString, dept);
        QFETCH(QString, quantity);
        QFETCH(QString, rate);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        PriceRow r = row("", "200", "", "200");
        r.dept = dept;
        r.quantity = quantity;
        r.markup = dec("10");
        // A raised price is returned only for PA rows, and the markup is dropped exactly when one
        // is.
        const std::optional<Money> raised = applyHolidayRate(r, *Decimal::parse(rate));
        QCOMPARE(r.price, price);
        QCOMPARE(r.amount, amount);
        QCOMPARE(raised.has_value(), dept == QLatin1String("PA"));
        QCOMPARE(r.markup.has_value(), !raised.has_value());
    }
    void holidayThenStat()
    {
        QList<PriceRow> rows{row("PA", "200.00", "1", "200.00")};
        QVERIFY(applyHolidayRate(rows[0], dec("10")));
        // Stat starts from the raised price: 220 × 1.3 = 286.
        surchargePass(rows, 30);
        QCOMPARE(rows[0].amount, QStringLiteral("286.00"));
        QCOMPARE(rows[0].price, QStringLiteral("220.00"));
    }
    void holidayLeavesBlankRows()
    {
        PriceRow r = row("PA", "", "1", "50.00");
        // A blank price, or an amount of only blanks, leaves the row unchanged and returns no
        // value.
        QVERIFY(!applyHolidayRate(r, dec("10")));
        QCOMPARE(r.amount, QStringLiteral("50.00"));
        r = row("PA", "100", "1", " ");
        QVERIFY(!applyHolidayRate(r, dec("10")));
        QCOMPARE(r.price, QStringLiteral("100"));
    }

    void marquee()
    {
        const QString g = QStringLiteral("AB");
        int pos = 0;
        QStringList shown;
        // With "AB", the caption grows one letter per step from empty to whole; the next step
        // returns no caption, so the label keeps its text, and then the cycle starts again at "A".
        for (int i = 0; i < 6; ++i) {
            const MarqueeStep st = marqueeStep(pos, g);
            shown << (st.caption ? *st.caption : QStringLiteral("="));
            pos = st.nextPos;
        }
        // empty, A, AB, (kept), A, AB
        QCOMPARE(shown, (QStringList{"", "A", "AB", "=", "A", "AB"}));
        // For an empty text, the first step shows the empty caption and the next one returns none.
        const MarqueeStep e0 = marqueeStep(0, QString());
        QCOMPARE(*e0.caption, QString());
        QVERIFY(!marqueeStep(e0.nextPos, QString()).caption);
    }

    void markupPercentText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pct");
        // Percentages from 0 to 1000 are accepted; empty, non-numeric or negative text, anything
        // above 1000, and five decimals are all refused.
        QTest::newRow("whole") << "10"
                               << "10";
        QTest::newRow("decimal") << "12.5"
                                 << "12.5";
        QTest::newRow("upper bound") << "1000"
                                     << "1000";
        QTest::newRow("empty") << ""
                               << "-";
        QTest::newRow("not a number") << "ten"
                                      << "-";
        QTest::newRow("negative") << "-1"
                                  << "-";
        QTest::newRow("beyond 1,000") << "1000.01"
                                      << "-";
        QTest::newRow("five decimals") << "1.12345"
                                       << "-";
    }
    void markupPercentText()
    {
        QFETCH(QString, text);
        QFETCH(QString, pct);
        const std::optional<Decimal> d = markupPercent(text);
        QCOMPARE(d ? d->toString() : QStringLiteral("-"), pct);
    }

    // Price 200 Quantity 3: 10 % gives 660.00, unchecking 600.00; 10 then 20 % on one unit 240.00.
    void markup()
    {
        QList<PriceRow> rows{row("PA", "200.00", "3", "600.00"), row("MD", "500", "1", "500.00"), row("PA", "", "1", "70.00"),
                             row("PA", "200.00", "1", "200.00")};
        // PA rows with a price are marked up on price × quantity: row 0 goes 600 → 660, while the
        // MD row is left alone, and the PA row with a blank price becomes 0.00; the pick returns
        // 220, the price 200 raised by 10 %.
        QCOMPARE(markupPick(rows, dec("10")), std::optional<Money>(Money::fromPesos(220)));
        QCOMPARE(rows[0].amount, QStringLiteral("660.00"));
        QCOMPARE(rows[0].markup->toString(), QStringLiteral("10"));
        QCOMPARE(rows[1].amount, QStringLiteral("500.00"));
        QVERIFY(!rows[1].markup);
        QCOMPARE(rows[2].amount, QStringLiteral("0.00"));
        // A second pick replaces the first, not adding to it: 200 × 1.2 = 240 for one unit, and
        // row 0 becomes 720.
        markupPick(rows, dec("20"));
        QCOMPARE(rows[3].amount, QStringLiteral("240.00"));
        QCOMPARE(rows[3].markup->toString(), QStringLiteral("20"));
        QCOMPARE(gross(rows), pesos("720") + pesos("500") + pesos("240"));
        // Unchecking sets each marked row back to price × quantity and clears its markup.
        markupUncheck(rows);
        QCOMPARE(rows[0].amount, QStringLiteral("600.00"));
        QCOMPARE(rows[3].amount, QStringLiteral("200.00"));
        QCOMPARE(rows[1].amount, QStringLiteral("500.00"));
        QVERIFY(!rows[0].markup && !rows[3].markup);
    }

    // A line charged a requested amount (a nurse's): every repricing multiplies that amount, rounded
    // once; Quantity x the rounded Price never comes into it.
    void requestedAmountRepricing_data()
    {
        // The requested amount (base) is what each repricing multiplies: 100 for 3 gives 130 at
        // Stat, not 33.33 × 3 × 1.3 = 129.99; the holiday raises the base to 110 and shows the
        // price 110 / 3 = 36.67.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price"); // as shown: base / quantity, rounded
        QTest::addColumn<QString>("stat"); // 30 %; and 0 % gives the base back
        QTest::addColumn<QString>("markup"); // 10 %
        QTest::addColumn<QString>("holiday"); // 10 %: price|amount
        QTest::newRow("100 for 3") << "100.00"
                                   << "3"
                                   << "33.33"
                                   << "130.00"
                                   << "110.00"
                                   << "36.67|110.00";
        QTest::newRow("200 for 3") << "200.00"
                                   << "3"
                                   << "66.67"
                                   << "260.00"
                                   << "220.00"
                                   << "73.33|220.00";
        // 0.01 × 1.3 = 0.013 rounds to 0.01, and the price shown, 0.01 / 3, is 0.00.
        QTest::newRow("0.01 for 3") << "0.01"
                                    << "3"
                                    << "0.00"
                                    << "0.01"
                                    << "0.01"
                                    << "0.00|0.01";
        QTest::newRow("150 for 2") << "150.00"
                                   << "2"
                                   << "75.00"
                                   << "195.00"
                                   << "165.00"
                                   << "82.50|165.00";
    }
    void requestedAmountRepricing()
    {
        QFETCH(QString, base);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, stat);
        QFETCH(QString, markup);
        QFETCH(QString, holiday);
        PriceRow r = row("PA", qPrintable(price), qPrintable(quantity), qPrintable(base));
        r.base = Money::parse(base);
        QList<PriceRow> rows{r};
        surchargePass(rows, 30);
        QCOMPARE(rows[0].amount, stat);
        surchargePass(rows, 0);
        QCOMPARE(rows[0].amount, base);
        markupPick(rows, dec("10"));
        QCOMPARE(rows[0].amount, markup);
        markupUncheck(rows);
        QCOMPARE(rows[0].amount, base);
        QCOMPARE(rows[0].price, price); // the price shown is never rewritten by these
        QVERIFY(applyHolidayRate(rows[0], dec("10")));
        QCOMPARE(rows[0].price + '|' + rows[0].amount, holiday);
        // The holiday leaves the raised amount as the new base for later repricing.
        QCOMPARE(rows[0].base->plain(), holiday.section('|', 1));
    }

    void inPatientNeedsAskOnlyWhatCounts()
    {
        Switches s;
        // With no switches on, none of the queries is needed.
        InPatientNeeds n = inPatientNeeds(s, QStringLiteral("I"), QStringLiteral("B"));
        QVERIFY(!n.priceClass && !n.radiologyHmo && !n.wexmora && !n.international && !n.icu && !n.hmo);
        s.clientName = QStringLiteral("BEZ");
        // Price class is asked only for BEZ in-patients; the international rate is asked for room
        // class E but never for F.
        QVERIFY(inPatientNeeds(s, QStringLiteral("I"), QStringLiteral("B")).priceClass);
        QVERIFY(!inPatientNeeds(s, QStringLiteral("O"), QStringLiteral("B")).priceClass);
        s.internationalRate = true;
        QVERIFY(inPatientNeeds(s, QStringLiteral("I"), QStringLiteral("E")).international);
        QVERIFY(!inPatientNeeds(s, QStringLiteral("I"), QStringLiteral("F")).international);
        s.hmoPriceToAllPatients = true;
        n = inPatientNeeds(s, QStringLiteral("I"), QStringLiteral("F"));
        // HMO-to-all asks for HMO, ICU and the ICU rate, but not for the HMO ICU rate.
        QVERIFY(n.hmo && n.icu && n.icuRate && !n.hmoIcuRate);
    }
};

QTEST_GUILESS_MAIN(TstPricing)
#include "tst_pricing.moc"
