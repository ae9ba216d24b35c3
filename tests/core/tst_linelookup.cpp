// A charge line against the look-up its name and price came from, and the savers' check that a code
// names an item of its department.
#include "core/LineLookup.h"
#include "platform/db/DbError.h"
#include "support/TestDb.h"

#include <QtTest>

using linelookup::Lookup;
using linelookup::LookedUp;
using linelookup::Stale;

// Registers the optional look-up result as a metatype so QTest can carry it in a data column,
// including the empty case of "never looked up".
Q_DECLARE_METATYPE(std::optional<LookedUp>)

class TstLineLookup : public QObject {
    Q_OBJECT
private slots:
    void staleness_data();
    void staleness();
    void pairKeptAsRowValue();
    void staleWords();
    void codesNameItems_data();
    void codesNameItems();
    void saverRefusesInItsWords();
};

void TstLineLookup::staleness_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("code");
    QTest::addColumn<std::optional<LookedUp>>("lookedUp");
    QTest::addColumn<Stale>("stale");
    // The look-up the rows compare against: department "PA", code "NEB", not a free-code look-up.
    const LookedUp exam{"PA", "NEB", false};
    QTest::newRow("looked up") << "PA" << "NEB" << std::optional(exam) << Stale::None;
    QTest::newRow("blanks around") << " PA " << " NEB " << std::optional(exam) << Stale::None;
    // Both fields are compared after trimming blanks. The department ignores letter case while the
    // code does not, as the "code in other letters" row, stale as Code, shows.
    QTest::newRow("department in small letters") << "pa" << "NEB" << std::optional(exam) << Stale::None;
    QTest::newRow("code typed over") << "PA" << "ZZZ" << std::optional(exam) << Stale::Code;
    QTest::newRow("code in other letters") << "PA" << "neb" << std::optional(exam) << Stale::Code;
    // A different department reports Dept even though the code matches. Having no look-up at all
    // also counts as a stale department.
    QTest::newRow("department typed over") << "CS" << "NEB" << std::optional(exam) << Stale::Dept;
    QTest::newRow("never looked up") << "PA" << "NEB" << std::optional<LookedUp>() << Stale::Dept;
    // A look-up with an empty code covers the department only, so any code typed after it is stale
    // as Code.
    QTest::newRow("department looked up, code not yet") << "CS" << "20203" << std::optional(LookedUp{"CS", "", false})
                                                        << Stale::Code;
    // anyCode accepts every code, but only in the department it was looked up in; the next row is
    // stale as Dept.
    QTest::newRow("free code") << "HS" << "ANY" << std::optional(LookedUp{"HS", "", true}) << Stale::None;
    QTest::newRow("free code, department typed over") << "PA" << "ANY" << std::optional(LookedUp{"HS", "", true})
                                                      << Stale::Dept;
}

void TstLineLookup::staleness()
{
    QFETCH(QString, dept);
    QFETCH(QString, code);
    QFETCH(std::optional<LookedUp>, lookedUp);
    QFETCH(Stale, stale);
    QCOMPARE(linelookup::staleness(dept, code, lookedUp), stale);
}

void TstLineLookup::pairKeptAsRowValue()
{
    for (const LookedUp& p : {LookedUp{"PA", "NEB", false}, LookedUp{"MD", "1003", true}}) {
        // The pair goes out through toValue and back through fromValue, as a value kept on a table
        // row; all three fields must survive the trip.
        const std::optional<LookedUp> back = linelookup::fromValue(linelookup::toValue(p));
        QVERIFY(back);
        QCOMPARE(back->dept, p.dept);
        QCOMPARE(back->code, p.code);
        QCOMPARE(back->anyCode, p.anyCode);
    }
    // An empty QVariant, or a value that is only a string, gives no pair.
    QVERIFY(!linelookup::fromValue(QVariant()));
    QVERIFY(!linelookup::fromValue(QStringLiteral("PA")));
}

void TstLineLookup::staleWords()
{
    // The first argument is the number printed after "Line". The code is trimmed inside the
    // message, so " ZZZ " prints as "ZZZ".
    QCOMPARE(linelookup::staleText(2, "PA", " ZZZ ", Stale::Code),
             QStringLiteral("Line 2: the code \"ZZZ\" was not looked up, so the line's name and price are not its own. "
                            "Press Enter on the code to look it up."));
    QCOMPARE(linelookup::staleText(3, "PH", "20203", Stale::Dept),
             QStringLiteral("Line 3: the department \"PH\" and the code \"20203\" were not looked up together, so the line's "
                            "name and price are not theirs. Press Enter on the department, then on the code."));
    // Stale::None gives an empty text.
    QVERIFY(linelookup::staleText(1, "PA", "NEB", Stale::None).isEmpty());
}

void TstLineLookup::codesNameItems_data()
{
    // Each row gives the look-up kind, where it looks (a section, a stock location, or nothing for
    // doctors and free codes), the code, and whether only active items count; names is the
    // expected answer.
    QTest::addColumn<Lookup>("lookup");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("activeOnly");
    QTest::addColumn<bool>("names");
    QTest::newRow("exam") << Lookup::Exam << "PA" << "NEB" << false << true;
    QTest::newRow("exam, blanks around") << Lookup::Exam << "PA" << " NEB " << false << true;
    QTest::newRow("no such exam") << Lookup::Exam << "PA" << "ZZZ" << false << false;
    QTest::newRow("exam of another section") << Lookup::Exam << "EQ" << "NEB" << false << false;
    QTest::newRow("equipment") << Lookup::OtherRevenue << "EQ" << "EQ003" << false << true;
    QTest::newRow("equipment under oxygen") << Lookup::OtherRevenue << "OX" << "EQ003" << false << false;
    QTest::newRow("supply at its location") << Lookup::StockItem << "21" << "20212" << false << true;
    QTest::newRow("supply not held there") << Lookup::StockItem << "20" << "20203" << false << false;
    QTest::newRow("equipment code as a supply") << Lookup::StockItem << "21" << "EQ002" << false << false;
    // An inactive item still names an item unless activeOnly is set.
    QTest::newRow("inactive medicine") << Lookup::StockItem << "20" << "10112" << false << true;
    QTest::newRow("inactive medicine, active only") << Lookup::StockItem << "20" << "10112" << true << false;
    QTest::newRow("doctor") << Lookup::Doctor << "" << "1003" << false << true;
    QTest::newRow("no such doctor") << Lookup::Doctor << "" << "9999" << false << false;
    QTest::newRow("free code") << Lookup::Free << "" << "ANYTHING" << false << true;
    // A blank code names nothing, even in a section that has exams.
    QTest::newRow("no code") << Lookup::Exam << "PA" << "  " << false << false;
}

void TstLineLookup::codesNameItems()
{
    QFETCH(Lookup, lookup);
    QFETCH(QString, where);
    QFETCH(QString, code);
    QFETCH(bool, activeOnly);
    QFETCH(bool, names);
    TestDb t(true);
    QCOMPARE(linelookup::names(t.db(), lookup, where, code, activeOnly), names);
}

void TstLineLookup::saverRefusesInItsWords()
{
    TestDb t(true);
    // A known supply at its location returns without throwing.
    linelookup::requireKnown(t.db(), 1, "CS", "20212", {Lookup::StockItem, "21"});
    try {
        // An unknown code throws qdb::DbError whose text is the message for that line; reaching
        // QFAIL means nothing was thrown.
        linelookup::requireKnown(t.db(), 4, "CS", "ZZZ", {Lookup::StockItem, "21"});
        QFAIL("an unknown supply was let through");
    } catch (const qdb::DbError& e) {
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("Line 4: the code \"ZZZ\" names no item of the department \"CS\". Enter a code from its list."));
    }
    try {
        // A doctor look-up takes no location, and its message names the doctor's fee code instead
        // of a department.
        linelookup::requireKnown(t.db(), 2, "MD", "9999", {Lookup::Doctor});
        QFAIL("an unknown doctor was let through");
    } catch (const qdb::DbError& e) {
        QVERIFY(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Line 2: the doctor's fee code \"9999\"")));
    }
}

QTEST_MAIN(TstLineLookup)
#include "tst_linelookup.moc"
