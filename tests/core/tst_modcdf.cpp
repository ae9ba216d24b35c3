// The search box's key filters and text helpers.
#include "core/modCDF.h"

#include <QtTest>

// Qt Test first runs each _data slot to build a table of named rows, then runs the matching slot
// once per row, and QFETCH reads that row's columns.
class TstModCdf : public QObject {
    Q_OBJECT
private slots:
    void allowOnlyChars_data();
    void allowOnlyChars();
    void filterSeparatorKey_data();
    void filterSeparatorKey();
    void isLetter_data();
    void isLetter();
    void trimUpper_data();
    void trimUpper();
};

void TstModCdf::allowOnlyChars_data()
{
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("keyAfter");
    // The allowed set for most rows is digits, letters and the five separators comma, period,
    // hyphen, slash and blank.
    const QString box = modCDF::DigitChars() + modCDF::LetterChars() + ",.-/ ";
    QTest::newRow("lower letter upper-cased") << box << int('m') << int('M') << int('M');
    QTest::newRow("upper letter") << box << int('Z') << int('Z') << int('Z');
    QTest::newRow("digit") << box << int('7') << int('7') << int('7');
    QTest::newRow("separator") << box << int('/') << int('/') << int('/');
    QTest::newRow("not allowed") << box << int('*') << 0 << int('*');
    // With only digits allowed, the letter is refused (result 0), yet the key, passed by
    // reference, is still expected back upper-cased.
    QTest::newRow("letter not allowed, still upper-cased") << modCDF::DigitChars() << int('a') << 0 << int('A');
    // Backspace, tab, enter and escape are expected to pass even with an empty allowed set, so
    // editing and navigation keys never depend on the set.
    QTest::newRow("backspace") << QString() << 8 << 8 << 8;
    QTest::newRow("tab") << QString() << 9 << 9 << 9;
    QTest::newRow("enter") << QString() << 13 << 13 << 13;
    QTest::newRow("esc") << QString() << 27 << 27 << 27;
    QTest::newRow("accented letter") << box << int(0xE9) << 0 << int(0xE9);
}

void TstModCdf::allowOnlyChars()
{
    QFETCH(QString, allowed);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(int, keyAfter);
    QCOMPARE(modCDF::AllowOnlyChars(allowed, key), result);
    // AllowOnlyChars takes the key by reference, so the return value and the rewritten key are
    // checked separately.
    QCOMPARE(key, keyAfter);
}

void TstModCdf::filterSeparatorKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // Each row pairs the text already in the box with the new key, and 0 means the key is dropped.
    // A separator is refused at the start or after blanks alone, and a second comma is refused
    // once one is typed.
    QTest::newRow("comma first") << "" << int(',') << 0;
    QTest::newRow("blank first") << "  " << int(' ') << 0;
    QTest::newRow("comma after blanks only") << "   " << int(',') << 0;
    QTest::newRow("letter first") << "" << int('A') << int('A');
    QTest::newRow("first comma") << "DELA CRUZ" << int(',') << int(',');
    QTest::newRow("second comma") << "DELA CRUZ, JUAN" << int(',') << 0;
    QTest::newRow("blank after text") << "DELA" << int(' ') << int(' ');
    QTest::newRow("letter after comma") << "CRUZ," << int('J') << int('J');
}

void TstModCdf::filterSeparatorKey()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, result);
    QCOMPARE(modCDF::FilterSeparatorKey(text, key), result);
}

void TstModCdf::isLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("textAfter");
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("upper") << "ABC" << true << "A";
    QTest::newRow("lower") << "z" << true << "z";
    QTest::newRow("digit") << "5X" << false << "5";
    QTest::newRow("blank") << " A" << false << " ";
    // The accented row is expected to fail like the digit and blank rows, and its text is still
    // cut to its first character.
    QTest::newRow("accented") << QString::fromUtf8("\xc3\xa9t\xc3\xa9") << false << QString::fromUtf8("\xc3\xa9");
}

void TstModCdf::isLetter()
{
    QFETCH(QString, text);
    QFETCH(bool, result);
    QFETCH(QString, textAfter);
    QCOMPARE(modCDF::IsLetter(text), result);
    // IsLetter takes the text by reference and leaves only its first character (empty stays
    // empty), so this compare checks that cut as well as the verdict.
    QCOMPARE(text, textAfter);
}

void TstModCdf::trimUpper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("blanks around") << "  dela cruz, juan  " << "DELA CRUZ, JUAN";
    QTest::newRow("inner blanks kept") << "a  b" << "A  B";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("only blanks") << "   " << "";
    QTest::newRow("apostrophe") << " o'brien" << "O'BRIEN";
    // Only blanks are trimmed: the leading tab stays and is not upper-cased, while the trailing
    // blank goes.
    QTest::newRow("tab is no blank") << "\tx " << "\tX";
}

void TstModCdf::trimUpper()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    // TrimUpper must return a new string, and the copy taken before the call checks that the
    // argument is left as it was.
    const QString before = text;
    QCOMPARE(modCDF::TrimUpper(text), result);
    QCOMPARE(text, before);
}

QTEST_GUILESS_MAIN(TstModCdf)
#include "tst_modcdf.moc"
