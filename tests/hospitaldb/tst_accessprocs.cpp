// The password scrambler and the database's checks behind the validation dialogs.
#include "hospitaldb/Passwords.h"
#include "platform/db/Scrambler.h"
#include "support/TestDb.h"

#include <QtTest>

namespace {

// The library's key constant is read as Latin-1 into the QString that every call here passes.
const QString kKey = QString::fromLatin1(qdb::kScramblerKey);

// Mode "E" scrambles and "D" reads back; otherModesGiveEmptyText shows that any other mode gives
// empty text.
QString scramble(const QString& text) { return qdb::scrambleText("E", kKey, text); }

} // namespace

class TstAccessProcs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // One database serves every test, and the extra user is added once. storedHashUnchanged
        // relies on the checks not rewriting the stored password.
        m_t = std::make_unique<TestDb>(true);
        addOtherDepartmentUser();
    }
    void cleanupTestCase() { m_t.reset(); }

    void knownScrambles_data();
    void knownScrambles();
    void keyIsThirteenCapitals();
    void unscrambleInvertsEveryCode();
    void otherModesGiveEmptyText_data();
    void otherModesGiveEmptyText();
    void textOutsideTheCodePageCannotBeCarried();
    void strictReadBackRefusesForgeries_data();
    void strictReadBackRefusesForgeries();

    void checks_data();
    void checks();
    void acceptedRowsCarryTheName();
    void storedHashUnchanged();

private:
    std::unique_ptr<TestDb> m_t;
    qdb::Database& db() { return m_t->db(); }
    void addOtherDepartmentUser()
    {
        // A user of radiology granted everything: only the station module check looks past the department.
        hdb::addUser(db(), {"XR01", "RAMOS", "LINA", "", "XR", "TECHNOLOGIST", false}, "xray-01");
        // The rights value '|8|' grants right 8, which the cancel check looks for, and the next
        // row grants module 29 for the station check.
        db().exec("INSERT INTO CLINICAL_AREA..tbPulmoUserRights(EmployeeID, EmployeeRights) VALUES('XR01', '|8|')");
        db().exec("INSERT INTO STATION..tbUserModuleAccess(EmployeeID, ModuleID) VALUES('XR01', '29')");
    }
};

// Vectors worked out by hand from the algorithm: start byte 4B, key VENTILAMBOREX.
void TstAccessProcs::knownScrambles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("scrambled");
    QTest::newRow("empty: the start digits alone") << ""
                                                   << "4B";
    QTest::newRow("one character") << "A"
                                   << "4BDA";
    QTest::newRow("a value below 16 is a blank and a digit") << "5i"
                                                             << "4BD6 5";
    QTest::newRow("a demo password") << "therapy1002"
                                     << "4BE91732F01BC7 07CEE50D0";
    QTest::newRow("14th character takes the first key letter again") << "AAAAAAAAAAAAAA"
                                                                     << "4BDA59D442CA40C04FD25BCE55CE46";
    QTest::newRow("several small values") << "ABCDEFGHIJKLMN"
                                          << "4BDA58D54EDA6DF573FE 6 3 A F B";
}

void TstAccessProcs::knownScrambles()
{
    QFETCH(QString, text);
    QFETCH(QString, scrambled);
    const QString s = scramble(text);
    QCOMPARE(s, scrambled);
    // The result is two start characters plus two per input character. For example, the
    // 11-character "therapy1002" gives 24.
    QCOMPARE(s.size(), 2 + 2 * text.size());
    // Mode "D" must give back the original text.
    QCOMPARE(qdb::scrambleText("D", kKey, s), text);
}

void TstAccessProcs::keyIsThirteenCapitals()
{
    // The key must be exactly 13 characters, each from A to Z.
    QCOMPARE(kKey.size(), 13);
    for (QChar c : kKey)
        QVERIFY(c >= 'A' && c <= 'Z');
}

void TstAccessProcs::unscrambleInvertsEveryCode()
{
    // Every Windows-1252 code, in one text (the running value carries from each to the next), and
    // each code alone after a fixed lead.
    QByteArray all;
    // Codes 1 to 254 go into one text; code 0 is checked on its own below.
    for (int c = 1; c < 255; ++c)
        all.append(char(c));
    // The bytes are read as Windows-1252 text, so the scrambler sees one character per code.
    const QString text = qdb::fromCp1252(all);
    QCOMPARE(qdb::scrambleText("D", kKey, scramble(text)), text);
    for (int c = 1; c < 255; ++c) {
        // The same two-character lead puts each code after the same running value.
        const QString t = QStringLiteral("pw") + qdb::fromCp1252(QByteArray(1, char(c)));
        QCOMPARE(qdb::scrambleText("D", kKey, scramble(t)), t);
    }
    // 0 and 255 scramble alike; reading back gives 255.
    QCOMPARE(scramble(QString(QChar(0))), scramble(QString(QChar(0xFF))));
    QCOMPARE(qdb::scrambleText("D", kKey, scramble(QString(QChar(0)))), QString(QChar(0xFF)));
}

void TstAccessProcs::otherModesGiveEmptyText_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("lower-case e") << "e";
    QTest::newRow("lower-case d") << "d";
    QTest::newRow("empty") << "";
    QTest::newRow("other") << "X";
}

void TstAccessProcs::otherModesGiveEmptyText()
{
    QFETCH(QString, mode);
    // The mode is matched exactly, so lower-case "e" and "d" count as other modes.
    const QString s = qdb::scrambleText(mode, kKey, "therapy1002");
    QVERIFY(s.isEmpty());
    // The result is empty but not null, unlike the null given for text the code page cannot carry.
    QVERIFY(!s.isNull());
}

void TstAccessProcs::textOutsideTheCodePageCannotBeCarried()
{
    // The euro sign counts as one character: 5 characters give 2 + 10 = 12.
    QVERIFY(scramble(QString::fromUtf8("pass\xE2\x82\xAC")).size() == 2 + 10); // the euro sign has a code
    QVERIFY(scramble(QString::fromUtf8("pass\xE6\x97\xA5")).isNull()); // a CJK character has none
    // A character outside the Basic Multilingual Plane also gives null.
    QVERIFY(scramble(QString::fromUtf8("\xF0\x9F\x98\x80")).isNull());
}

void TstAccessProcs::strictReadBackRefusesForgeries_data()
{
    QTest::addColumn<QString>("text");
    // Each row breaks a real scrambled password in one way, or gives text that was never
    // scrambled.
    const QString good = scramble("therapy1002");
    QTest::newRow("plain password") << "therapy1002";
    QTest::newRow("empty") << "";
    QTest::newRow("odd length") << good.left(good.size() - 1);
    QTest::newRow("other start byte") << "4C" + good.mid(2);
    QTest::newRow("not hexadecimal") << "4BZZ";
    QTest::newRow("trailing blank in a pair") << "4BD5 ";
    QTest::newRow("lower-case digits") << good.toLower();
}

void TstAccessProcs::strictReadBackRefusesForgeries()
{
    QFETCH(QString, text);
    // Every malformed row reads back as null, while the unbroken scrambled password still reads
    // back in full.
    QVERIFY(qdb::unscrambleStrict(kKey, text).isNull());
    QCOMPARE(qdb::unscrambleStrict(kKey, scramble("therapy1002")), QString("therapy1002"));
}

void TstAccessProcs::checks_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("args"); // "<scrambled:pw>" stands for the scrambled pw
    QTest::addColumn<bool>("row");
    const QString co = "Clinical_area..spPulmo_CheckUserAccess";
    const QString st = "Station..sp_Check_User_Department_Access";
    const QString ca = "Clinical_Area..spPulmo_CheckIfCancel";
    // The marker lets the table hold plain passwords; checks() replaces each marker with the
    // scrambled form when the row runs.
    auto s = [](const char* pw) { return QStringLiteral("<scrambled:%1>").arg(QString::fromLatin1(pw)); };

    QTest::newRow("co-signer: right") << co << QStringList{"1003", s("therapy1003")} << true;
    QTest::newRow("co-signer: wrong") << co << QStringList{"1003", s("therapy1002")} << false;
    // User IDs are trimmed, but blanks in the password are part of it.
    QTest::newRow("co-signer: user blanks trimmed") << co << QStringList{" 1003 ", s("therapy1003")} << true;
    QTest::newRow("co-signer: password blanks count") << co << QStringList{"1003", s(" therapy1003")} << false;
    QTest::newRow("co-signer: other department") << co << QStringList{"XR01", s("xray-01")} << false;
    QTest::newRow("co-signer: unknown user") << co << QStringList{"9999", s("therapy1003")} << false;
    QTest::newRow("co-signer: plain password sent") << co << QStringList{"1003", "therapy1003"} << false;
    QTest::newRow("co-signer: garbage") << co << QStringList{"1003", "4B%%%%"} << false;
    QTest::newRow("co-signer: empty password") << co << QStringList{"1003", s("")} << false;

    // The station check needs the module grant and the right password, and unlike the other checks
    // it accepts a user from another department.
    QTest::newRow("module 29: granted, right") << st << QStringList{"1002", s("therapy1002"), "29"} << true;
    QTest::newRow("module 29: granted, wrong") << st << QStringList{"1002", s("therapy1003"), "29"} << false;
    QTest::newRow("module 29: not granted") << st << QStringList{"1003", s("therapy1003"), "29"} << false;
    QTest::newRow("module 29: other module") << st << QStringList{"1002", s("therapy1002"), "30"} << false;
    QTest::newRow("module 29: other department granted") << st << QStringList{"XR01", s("xray-01"), "29"} << true;
    QTest::newRow("module 29: garbage") << st << QStringList{"1002", "4BFFFF", "29"} << false;

    // The cancel check takes the department first, and only a user of that department holding
    // right 8 passes.
    QTest::newRow("cancel: right 8, right") << ca << QStringList{"PA", "1002", s("therapy1002")} << true;
    QTest::newRow("cancel: right 8, wrong") << ca << QStringList{"PA", "1002", s("chief1001")} << false;
    QTest::newRow("cancel: no right 8") << ca << QStringList{"PA", "1003", s("therapy1003")} << false;
    QTest::newRow("cancel: rights 18 is not 8") << ca << QStringList{"PA", "1004", s("clerk1004")} << false;
    QTest::newRow("cancel: other department") << ca << QStringList{"PA", "XR01", s("xray-01")} << false;
    QTest::newRow("cancel: department given") << ca << QStringList{"XR", "XR01", s("xray-01")} << true;
    QTest::newRow("cancel: garbage") << ca << QStringList{"PA", "1002", "therapy1002"} << false;
}

void TstAccessProcs::checks()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, args);
    QFETCH(bool, row);
    QVariantList values;
    static const QRegularExpression marker("^<scrambled:(.*)>$");
    for (const QString& a : args) {
        const QRegularExpressionMatch m = marker.match(a);
        // Arguments that are not markers are passed unchanged, so plain and malformed passwords
        // reach the procedure as they are.
        values << (m.hasMatch() ? scramble(m.captured(1)) : a);
    }
    const qdb::RecordSet rs = db().call(procedure, values);
    // Acceptance means exactly one row and refusal means none.
    QCOMPARE(rs.rowCount(), row ? 1 : 0);
}

void TstAccessProcs::acceptedRowsCarryTheName()
{
    const qdb::RecordSet co = db().call("Clinical_area..spPulmo_CheckUserAccess", {"1002", scramble("therapy1002")});
    // An accepted co-signer comes back with exactly three name columns, in this order.
    QCOMPARE(co.columns(), (QStringList{"LastName", "FirstName", "MiddleName"}));
    QCOMPARE(co.row(0), (QVariantList{"BELMONTE", "CLARISSA", "DIZON"}));
    const qdb::RecordSet ca = db().call("Clinical_Area..spPulmo_CheckIfCancel", {"PA", "1001", scramble("chief1001")});
    // The cancel check returns one VerifyName column, formatted "LAST, FIRST MIDDLE".
    QCOMPARE(ca.text(0, "VerifyName"), QString("ALMAZAN, RICARDO TUAZON"));
}

void TstAccessProcs::storedHashUnchanged()
{
    // The stored hash is read before and after three checks, one of them with a wrong password. It
    // must stay the same, must not hold the plain password and must be an argon2id hash.
    const QString before =
        db().scalar("SELECT PasswordHash FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = '1002'").toString();
    db().call("Clinical_area..spPulmo_CheckUserAccess", {"1002", scramble("therapy1002")});
    db().call("Station..sp_Check_User_Department_Access", {"1002", scramble("wrong"), "29"});
    db().call("Clinical_Area..spPulmo_CheckIfCancel", {"PA", "1002", scramble("therapy1002")});
    const QString after = db().scalar("SELECT PasswordHash FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = '1002'").toString();
    QCOMPARE(after, before);
    QVERIFY(!after.contains("therapy1002"));
    QVERIFY(after.startsWith("$argon2id$"));
}

// QTEST_MAIN creates the application object and runs every private slot in order.
QTEST_MAIN(TstAccessProcs)
#include "tst_accessprocs.moc"
