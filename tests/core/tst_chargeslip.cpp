// The department's charge slip as the program prints it: the shipped template on the demo hospital,
// through the program's report calls, to paper (here: the PDF that stands in for a missing printer).
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/db/Money.h"
#include "platform/report/Printing.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace modGlobals;

namespace {

// Runs an external tool and returns its standard output as UTF-8. A process that does not finish
// within 30 seconds, or never starts, yields an empty string, so the text searches that follow
// fail instead of hanging.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// On the printed line of item `code`, the word just before `amount`; empty when no line holds both.
QString wordBefore(const QString& text, const QString& code, const QString& amount)
{
    for (const QString& row : text.split('\n')) {
        const QStringList words = row.split(' ', Qt::SkipEmptyParts);
        // Rows and words are split on single spaces with empty pieces dropped, so the column gaps
        // of the layout output vanish. For a row whose words run "HIGH", then the description,
        // then "9,999" and the amount, the result is "9,999". A row without the code, or one where
        // the amount is the first word (at == 0), is skipped, and the first row holding both wins.
        const qsizetype at = words.indexOf(amount);
        if (words.contains(code) && at > 0)
            return words[at - 1];
    }
    return QString();
}

// A particular far longer than one printed line, so the slip must wrap it; slipPrintsWhole looks
// for each of its words separately.
const QString kLongParticular =
    QStringLiteral("MECHANICAL VENTILATOR CARE INCLUDING CIRCUIT CHANGE, HUMIDIFIER WATER, BACTERIAL FILTERS AND "
                   "CLOSED SUCTION CATHETER FOR THE FIRST TWENTY FOUR HOURS OF CARE IN THE INTENSIVE CARE UNIT");

} // namespace

class TstChargeSlip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The scripted message and modal boxes are turned on before any window can open, so the
        // texts of message boxes can be read back later with MsgScript::texts.
        QVERIFY(m_dir.isValid());
        qui::MsgScript::enable();
        qui::ModalScript::enable();
        const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
        // The template and the logo are copied into a Reports folder under the temporary program
        // path, which SetAppPath then makes the program's own; OpenReport later opens the template
        // from there.
        QDir().mkpath(m_dir.filePath("program/Reports"));
        QVERIFY(QFile::copy(source + "/Reports/ChargeSlipNew.rpt", m_dir.filePath("program/Reports/ChargeSlipNew.rpt")));
        QVERIFY(QFile::copy(source + "/resources/beside/VisualQEL.JPG", m_dir.filePath("program/Reports/VisualQEL.JPG")));
        modMain::SetAppPath(m_dir.filePath("program"));
        // HOME and XDG_CONFIG_HOME point inside the temporary directory, so that where these
        // variables decide it, the documents location where the PDF lands starts empty and holds
        // only this run's prints.
        qputenv("HOME", m_dir.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("home/.config").toUtf8());
        QDir().mkpath(m_dir.filePath("home"));
    }

    // Half-letter paper, the hospital's logo, every word of a long particular, only this print's
    // lines (another print's rows wait in the same buffer), and the exact total.
    void slipPrintsWhole()
    {
        TestDb t(true);
        auto line = [&](const QString& ref, const QString& code, const QString& text, double qty, double amount) {
            t.db().exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID, Description, Quantity, Amount, UserID) "
                        "VALUES(?, ?, ?, ?, ?, '1002')",
                        {ref, code, text, qty, amount});
        };
        // The three C2001R rows are the slip being printed; the C2002R row belongs to another slip
        // in the same table and must stay off the page.
        line("C2001R", "ABG", "ARTERIAL BLOOD GAS ANALYSIS", 1, 1850);
        line("C2001R", "MV", kLongParticular, 1, 3500);
        line("C2001R", "200201", "NEBULIZER KIT ADULT", 2, 197.15);
        line("C2002R", "PFT", "PULMONARY FUNCTION TEST OF ANOTHER SLIP", 1, 5200);

        // Messages from earlier prints are cleared, so the comparison below sees only this print's
        // single message: that the slip was saved to the PDF instead.
        qui::MsgScript::reset();
        modMain::OpenReport(
            m_dir.filePath("program") + "\\Reports\\ChargeSlipNew.rpt", "CLINICAL_AREA",
            {"ST. LUKE'S GENERAL HOSPITAL", "12 O'Brien Street, Cebu City", "BELMONTE, CLARISSA D.", "C2001R", "300001", "PA"});
        modMain::ShowReport(false, "Charge Slip Printing", true);

        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Exactly one PDF named after the template must exist. The middle of its name varies, so
        // the file is found by listing rather than by a fixed name.
        const QStringList pdfs = QDir(docs).entryList({"ChargeSlipNew.*.pdf"}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        const QString pdf = QDir(docs).filePath(pdfs[0]);
        QCOMPARE(qui::MsgScript::texts(), QStringList{qrep::savedInsteadText(pdf)});

        QString text = run("pdftotext", {"-layout", pdf, "-"});
        // pdftotext can emit the fi and fl ligatures as single characters; they are turned back
        // into letter pairs so the words can match.
        text.replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl");
        // simplified joins the wrapped rows into one line of single-spaced words, so a phrase
        // broken across lines still matches.
        const QString words = text.simplified();
        // A trailing comma is dropped before the search, so "CHANGE," is looked up as "CHANGE".
        for (const QString& w : kLongParticular.split(' '))
            QVERIFY2(words.contains(w.chopped(w.endsWith(',') ? 1 : 0)), qPrintable(w));
        QVERIFY(words.contains("ST. LUKE'S GENERAL HOSPITAL"));
        QVERIFY(words.contains("C2001R"));
        QVERIFY(words.contains("300001"));
        QVERIFY(words.contains("5,547.15")); // 1,850 + 3,500 + 197.15, to the centavo
        QVERIFY(!words.contains("ANOTHER SLIP"));
        QVERIFY(words.contains("BELMONTE, CLARISSA D."));

        const QString info = run("pdfinfo", {pdf});
        QVERIFY2(info.contains("396 x 612 pts"), qPrintable(info)); // 5.5 x 8.5 inches
        const QStringList images = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(images.size() >= 3, qPrintable(images.join('\n'))); // two heading lines, then the logo
        // The PDF is removed so that the next print again finds exactly one matching file.
        QFile::remove(pdf);
    }

    // The largest amounts a save accepts print whole on every slip: a line of 9,999 at the highest
    // price of the demo's price lists, the largest amount a line may be given, and their total (above
    // 10,000,000.00), on the charge slip, the assessment slip, the receivable entry's slip and the
    // request form.
    void largestAmountsPrintWhole_data()
    {
        // Each row names the template, the reference its lines are stored under, and the
        // parameters passed to OpenReport in order.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QStringList>("values");
        const QString company = "ST. LUKE'S GENERAL HOSPITAL", address = "12 O'Brien Street, Cebu City";
        QTest::newRow("charge slip") << "ChargeSlipNew.rpt"
                                     << "C7001PA" << QStringList{company, address, "BELMONTE, CLARISSA D.", "C7001PA", "300001", "PA"};
        QTest::newRow("assessment slip") << "ChargeSlipNew.rpt"
                                         << "PA7001" << QStringList{company, address, "1002", "PA7001", "W7001", "PA"};
        QTest::newRow("receivable slip") << "PulmoChargeSlip_New.rpt"
                                         << "OR7001" << QStringList{"OR7001", "300001", "PA", "1002", company, address};
        QTest::newRow("request form") << "RequestForm.rpt"
                                      << "C7002PA" << QStringList{"PA", "H7001", "C7002PA", "BELMONTE, CLARISSA D."};
    }
    void largestAmountsPrintWhole()
    {
        QFETCH(QString, file);
        QFETCH(QString, reference);
        QFETCH(QStringList, values);
        TestDb t(true);
        const QString source = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
        // QFile::copy does not overwrite an existing file. The charge slip template is already
        // there from initTestCase, so for that row the copy returns false and the earlier file is
        // used, which is why the result is not checked.
        QFile::copy(source + "/Reports/" + file, m_dir.filePath("program/Reports/" + file));
        const qdb::Money price = highestListPrice(t.db());
        QVERIFY(price.centavos() > 0);
        // Amounts are summed in whole centavos. For example, a highest price of 1,000.00 (100000
        // centavos) gives a line of 9,999,000.00. Adding the typed 9,999,999.99 gives a total of
        // 19,998,999.99, above the 1,000,000,000 centavos (10,000,000.00) checked below.
        const qdb::Money line = qdb::Money::fromCentavos(price.centavos() * 9999);
        const qdb::Money typed = *qdb::Money::parse("9,999,999.99");
        const qdb::Money total = qdb::Money::fromCentavos(line.centavos() + typed.centavos());
        QVERIFY(total.centavos() > qint64(1000000000));
        auto write = [&](const QString& code, const QString& text, double qty, qdb::Money amount) {
            t.db().exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID, Description, Quantity, Amount, UserID) "
                        "VALUES(?, ?, ?, ?, ?, '1002')",
                        {reference, code, text, qty, amount.toDouble()});
            // Each line is also stored as a request row under the same reference (RefNum). Its
            // request number is R7001 followed by the code, and its description is the slip text.
            t.db().exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, Quantity, Amount, "
                        "PatientType, RefNum, RequestStatus, transdate, SlipDescription) "
                        "VALUES(?, 'H7001', 'A7001', ?, ?, ?, 'I', ?, 'X', '2026-12-01 09:00:00', ?)",
                        {"R7001" + code, code, qty, amount.toDouble(), reference, text});
        };
        write("HIGH", "THE HIGHEST PRICE OF THE LISTS", 9999, line);
        write("MD01", "READER'S FEE", 1, typed);

        qui::MsgScript::reset();
        QVariantList params;
        for (const QString& v : values)
            params << v;
        modMain::OpenReport(m_dir.filePath("program") + "\\Reports\\" + file, "CLINICAL_AREA", params);
        modMain::ShowReport(false, "Charge Slip Printing", true);
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The PDF is named after the template's base name, so "PulmoChargeSlip_New.rpt" is found
        // as "PulmoChargeSlip_New.*.pdf".
        const QStringList pdfs = QDir(docs).entryList({QFileInfo(file).completeBaseName() + ".*.pdf"}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        const QString pdf = QDir(docs).filePath(pdfs[0]);
        const QString text = run("pdftotext", {"-layout", pdf, "-"});
        // The file is removed right after its text is read, so a failing check below leaves no
        // file to spoil the count of one in a later data row.
        QFile::remove(pdf);
        // The line amount, the typed amount and their total must each appear in full in the form
        // Money::toString gives them.
        for (const qdb::Money& m : {line, typed, total})
            QVERIFY2(text.contains(m.toString()), qPrintable(m.toString() + " in\n" + text));
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text)); // nothing cut
        // Each line's quantity in its own column, whole: the word just before the line's amount.
        QCOMPARE(wordBefore(text, "HIGH", line.toString()), QString("9,999"));
        QCOMPARE(wordBefore(text, "MD01", typed.toString()), QString("1"));
    }

private:
    // Holds the program folder and the home folder for the whole run; it is deleted together with
    // the test object.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstChargeSlip)
#include "tst_chargeslip.moc"
