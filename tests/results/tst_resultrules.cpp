// The result windows' rules without a window: the dispatch plan, the worklist's calls, the flag
// lists, the values statements of the layouts, and what a window may do with a stored result by the
// window that saved it.
#include "results/Dispatch.h"
#include "results/ResultLayout.h"
#include "results/WorklistRules.h"

#include <QtTest>

using namespace results;

class TstResultRules : public QObject {
    Q_OBJECT
private slots:
    void dispatchPlan_data();
    void dispatchPlan();
    void inquiryMessages_data();
    void inquiryMessages();
    void worklistCalls_data();
    void worklistCalls();
    void flags();
    void valuesArguments_data();
    void valuesArguments();
    void storedResultAccess_data();
    void storedResultAccess();
    void everyWindowIsToldApart();
};

namespace {

// The plan as text: "open frmX" or "say No data found." per step.
QStringList planText(const QList<DispatchStep>& steps)
{
    QStringList out;
    for (const DispatchStep& s : steps)
        out << (s.kind == DispatchStep::Open ? "open " + s.window + " " + s.row.requestNum : "say " + s.text);
    return out;
}

} // namespace

// The table crosses nine client codes with four form types, and each pair gets one row that has a
// request row; each client also gets one row without a request row.
void TstResultRules::dispatchPlan_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("formtype");
    QTest::addColumn<bool>("row");
    QTest::addColumn<QStringList>("plan");
    // The empty code means no client at all, and row names print it as none; lowercase "a" and the
    // empty form type sit beside "A" and "B" so that near misses are covered.
    const QString clients[] = {"VOKA", "GOLNEX", "GOLVEX", "TRAVO", "GAV", "NEXOW", "BEZ", "VUL", ""};
    const QString forms[] = {"A", "B", "a", ""};
    for (const QString& c : clients) {
        for (const QString& f : forms) {
            // The expected plan is built from the same rules the dispatcher keeps, and a client
            // can get two opens. For example GOLNEX with A gives frmABGResult and then
            // frmResultVer3, while GOLNEX with B gives only frmABGResult.
            QStringList plan;
            if (c == "VOKA")
                plan << "open frmResult_VOKA R1";
            if (c == "GOLNEX" || c == "GOLVEX")
                plan << "open frmABGResult R1";
            // Only form type A, or B for TRAVO, picks a second window, so "a" and the empty form
            // type add nothing; TRAVO, GAV and NEXOW with a form type they do not list fall
            // through every branch and open nothing here.
            if (c == "TRAVO" && f == "A")
                plan << "open frmResult R1";
            else if (c == "TRAVO" && f == "B")
                plan << "open frmResultPeak R1";
            else if (c == "GAV" && f == "A")
                plan << "open frmResultVer1 R1";
            else if (c == "NEXOW" && f == "A")
                plan << "open frmResultVer2 R1";
            else if (c != "TRAVO" && c != "GAV" && c != "NEXOW" && f == "A")
                plan << "open frmResultVer3 R1";
            // Empty codes are printed as none so that each row name stays readable and different
            // from the others.
            QTest::addRow("%s/%s/row", qPrintable(c.isEmpty() ? "none" : c), qPrintable(f.isEmpty() ? "none" : f))
                << c << f << true << plan;
        }
        // Without a row only the clients with a window of their own say so, once.
        const QStringList none = clientWindow(c).isEmpty() ? QStringList{} : QStringList{"say No data found."};
        QTest::addRow("%s/no row", qPrintable(c.isEmpty() ? "none" : c)) << c << "A" << false << none;
    }
    // TRAVO with " B " still opens the peak window, which shows that blanks around the form type
    // are trimmed before it is matched.
    QTest::newRow("blanks around the form type") << "TRAVO"
                                                 << " B " << true << QStringList{"open frmResultPeak R1"};
    // A lowercase client code misses TRAVO's branch and falls to the default window, so client
    // codes are not folded to one letter case.
    QTest::newRow("client codes are exact") << "travo"
                                            << "A" << true << QStringList{"open frmResultVer3 R1"};
}

// Each row runs the worklist dispatch once, with the request row built from the fetched form type
// or with no row at all.
void TstResultRules::dispatchPlan()
{
    QFETCH(QString, client);
    QFETCH(QString, formtype);
    QFETCH(bool, row);
    QFETCH(QStringList, plan);
    // An empty optional stands for "no row found", and the dispatcher must answer it with a
    // message instead of opening a window.
    std::optional<RequestRow> r;
    if (row)
        r = RequestRow{"H1", "E1", "R1", formtype};
    // The same row goes into both row arguments, so every chain sees the same request; planText
    // prints R1 from it in each open step.
    QCOMPARE(planText(results::dispatchPlan(client, DispatchSource::Worklist, r, r)), plan);
}

void TstResultRules::inquiryMessages_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QStringList>("plan");
    QTest::newRow("TRAVO") << "TRAVO" << QStringList{"say No data found.", "say No data found."};
    QTest::newRow("GAV") << "GAV" << QStringList{"say No data found.", "say No data found."};
    QTest::newRow("NEXOW") << "NEXOW" << QStringList{"say No data found."};
    QTest::newRow("VOKA") << "VOKA" << QStringList{"say No data found."};
}

// The inquiry's chains without rows: the first says so for every client, the second for TRAVO and GAV.
void TstResultRules::inquiryMessages()
{
    QFETCH(QString, client);
    QFETCH(QStringList, plan);
    // With no row for either chain, the plan can hold only messages; the client decides how many
    // appear.
    QCOMPARE(planText(results::dispatchPlan(client, DispatchSource::Inquiry, std::nullopt, std::nullopt)), plan);
}

void TstResultRules::worklistCalls_data()
{
    QTest::addColumn<bool>("cancellation");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("arguments");
    // Every expected procedure name is this database prefix joined to the procedure's own name.
    const QString p = "Clinical_Area..";
    QTest::newRow("last name") << false << "Last Name"
                               << "SMITH" << p + "sp_pulmoGetResultsEntry" << QStringList{"SMITH"};
    // The text splits at its first comma, and the part after the comma keeps its leading blank, so
    // " JOHN" reaches the procedure untrimmed.
    QTest::newRow("last, first") << false << "Last Name"
                                 << "SMITH, JOHN" << p + "sp_Pulmogetpatientbyfirstname" << QStringList{"SMITH", " JOHN"};
    // "A,B,C" gives "A" and "B,C": later commas stay inside the second argument.
    QTest::newRow("first comma only") << false << "Last Name"
                                      << "A,B,C" << p + "sp_Pulmogetpatientbyfirstname" << QStringList{"A", "B,C"};
    // Empty text still goes to the last-name procedure, with one empty argument, and is not
    // rejected.
    QTest::newRow("empty text") << false << "Last Name"
                                << "" << p + "sp_pulmoGetResultsEntry" << QStringList{""};
    // The apostrophe reaches the argument unchanged; worklistCall neither doubles it nor swaps it
    // for another sign.
    QTest::newRow("apostrophe as typed") << false << "Last Name"
                                         << "O'BRIEN" << p + "sp_pulmoGetResultsEntry" << QStringList{"O'BRIEN"};
    QTest::newRow("charge slip") << false << "Charge Slip"
                                 << "C1001PA" << p + "sp_PulmogetpatientbyChargeSlip" << QStringList{"C1001PA"};
    QTest::newRow("admission") << false << "Admission No."
                               << "E1" << p + "sp_Pulmogetpatientbyidnum" << QStringList{"E1"};
    QTest::newRow("hospital") << false << "Hospital No."
                              << "H1" << p + "sp_Pulmogetpatientbyhospnum" << QStringList{"H1"};
    // With the cancellation flag set, each search kind maps to its cancel procedure, and the
    // arguments are split the same way.
    QTest::newRow("cancel last name") << true << "Last Name"
                                      << "SMITH" << p + "sp_Pulmogetcancelbylastname" << QStringList{"SMITH"};
    QTest::newRow("cancel last, first") << true << "Last Name"
                                        << "SMITH, JOHN" << p + "sp_Pulmogetcancelbyfirstname" << QStringList{"SMITH", " JOHN"};
    QTest::newRow("cancel charge slip") << true << "Charge Slip"
                                        << "C1" << p + "sp_PulmogetcancelbyChargeSlip" << QStringList{"C1"};
    QTest::newRow("cancel admission") << true << "Admission No."
                                      << "E1" << p + "sp_Pulmogetcancelbyidnum" << QStringList{"E1"};
    QTest::newRow("cancel hospital") << true << "Hospital No."
                                     << "H1" << p + "sp_Pulmogetcancelbyhospnum" << QStringList{"H1"};
}

void TstResultRules::worklistCalls()
{
    QFETCH(bool, cancellation);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, procedure);
    QFETCH(QStringList, arguments);
    const WorklistCall call = worklistCall(cancellation, kind, text);
    QCOMPARE(call.procedure, procedure);
    QCOMPARE(call.arguments, arguments);
}

void TstResultRules::flags()
{
    // Each flag is written as "0" or "1" followed by "|", the last one too; so n flags give 2n
    // characters, and 18 give 36.
    QCOMPARE(flagString({false, true, false, true, false}), QString("0|1|0|1|0|"));
    const QString allClear = flagString(QList<bool>(18, false));
    QCOMPARE(allClear.size(), 36);
    QCOMPARE(allClear, QString("0|").repeated(18));
    // Short or foreign lists: missing and unreadable items clear, items past the count are ignored.
    QCOMPARE(loadFlags("1|0|1", 5), (QList<bool>{true, false, true, false, false}));
    QCOMPARE(loadFlags("", 3), (QList<bool>{false, false, false}));
    // "x" cannot be read, so it loads as false; of the seven items only the first two are kept,
    // because the count is 2.
    QCOMPARE(loadFlags("x|1|1|1|1|1|1", 2), (QList<bool>{false, true}));
}

void TstResultRules::valuesArguments_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("arity"); // with the save mode
    QTest::addColumn<QStringList>("head"); // the first arguments after the save mode
    QTest::addColumn<QStringList>("tail"); // the last ones
    // frmResult keeps the apostrophe in the interpretation, while frmResultVer2 and frmResultVer3
    // turn every apostrophe into a backquote; the expected flag strings come from flags 1 and 3,
    // which are set below.
    QTest::newRow("frmResult") << "frmResult" << 16 << QStringList{"R1", "it's fine", "v0"} << QStringList{"v10", "P1", "U1"};
    // The arity works out as 18: save mode, request, interpretation, 11 values v0 to v10, the flag
    // string, diagnosis, pulmonologist and user.
    QTest::newRow("frmResultVer2") << "frmResultVer2" << 18 << QStringList{"R1", "it`s fine", "v0"}
                                   << QStringList{"v10", "0|1|0|1|0|", "dx `a`", "P1", "U1"};
    // The arity works out as 25: save mode, request, interpretation, 18 values, the flag string of
    // 18 flags (5 given plus 13 clear), case number, pulmonologist and user.
    QTest::newRow("frmResultVer3") << "frmResultVer3" << 25 << QStringList{"R1", "it`s fine", "v0"}
                                   << QStringList{"v17", QString("0|1|0|1|0|") + QString("0|").repeated(13), "case`1", "P1",
                                                  "U1"};
}

void TstResultRules::valuesArguments()
{
    QFETCH(QString, window);
    QFETCH(int, arity);
    QFETCH(QStringList, head);
    QFETCH(QStringList, tail);
    // The window name picks the layout; any name other than the first two gets the default layout,
    // and the next line checks that this really is the named window.
    const ResultLayout& l = window == "frmResult" ? travoLayout() : window == "frmResultVer2" ? nexowLayout() : defaultLayout();
    QCOMPARE(l.window, window);
    ResultInput in;
    in.requestNum = "R1";
    in.interpretation = "it's fine";
    // Each box gets the value v followed by its index, so the head and tail show where the first
    // and last boxes land among the arguments.
    for (int i = 0; i < l.boxes.size(); ++i)
        in.values << QString("v%1").arg(i);
    for (int k = 0; k < l.flags.size(); ++k)
        in.flags << (k == 1 || k == 3);
    in.caseNumber = "case'1";
    in.diagnosis = "dx 'a'";
    in.pulmonologistCode = "P1";
    in.user = "U1";
    const QStringList args = results::valuesArguments(l, in);
    // The arity counts the save mode, which valuesArguments leaves out; that is why one is added
    // to the list's size.
    QCOMPARE(args.size() + 1, arity);
    QCOMPARE(args.mid(0, head.size()), head);
    QCOMPARE(args.mid(args.size() - tail.size()), tail);
    // The header keeps the interpretation as typed.
    QCOMPARE(headerResultText(l, in), QString("it's fine"));
}

void TstResultRules::storedResultAccess_data()
{
    QTest::addColumn<QString>("stored"); // the layout stored with the result; "-" : no result stored
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("agreed"); // the window whose result the user agreed to replace
    QTest::addColumn<QString>("access"); // "show print write", "-" for each not allowed
    QTest::newRow("nothing stored") << "-" << "frmResultVer3" << "" << "show print write";
    // An empty stored window means that no window was recorded with the result, so every window
    // gets full access, just as when nothing is stored.
    QTest::newRow("an older file's result") << "" << "frmResultVer3" << "" << "show print write";
    QTest::newRow("an older file's result, blanks") << "  " << "frmABGResult" << "" << "show print write";
    QTest::newRow("its own") << "frmResultVer3" << "frmResultVer3" << "" << "show print write";
    // The stored name is compared without letter case and without surrounding blanks.
    QTest::newRow("its own, other letter case and blanks") << " FRMRESULTVER3" << "frmResultVer3" << "" << "show print write";
    QTest::newRow("its own, after agreeing to another") << "frmResultVer3" << "frmResultVer3" << "frmABGResult" << "show print write";
    // A result stored by any other window, known or not, is hidden from show, print and write
    // unless the user agreed to replace it.
    QTest::newRow("arterial in the default window") << "frmABGResult" << "frmResultVer3" << "" << "- - -";
    QTest::newRow("VOKA's in the default window") << "frmResult_VOKA" << "frmResultVer3" << "" << "- - -";
    QTest::newRow("the default's in VOKA's window") << "frmResultVer3" << "frmResult_VOKA" << "" << "- - -";
    QTest::newRow("peak flow in TRAVO's blood gas window") << "frmResultPeak" << "frmResult" << "" << "- - -";
    QTest::newRow("a window no layout has") << "frmResult_ZELO" << "frmResultVer3" << "" << "- - -";
    // Agreeing to replace the stored window's result unlocks writing only; the other window's
    // result is still neither shown nor printed.
    QTest::newRow("agreed to replace it") << "frmABGResult" << "frmResultVer3" << "frmABGResult" << "- - write";
    QTest::newRow("agreed, other letter case") << "frmABGResult" << "frmResultVer3" << "FRMABGRESULT" << "- - write";
    // The agreement counts only when it names the stored window; agreeing to replace a different
    // window unlocks nothing.
    QTest::newRow("agreed to replace another window's") << "frmResult_VOKA" << "frmResultVer3" << "frmABGResult" << "- - -";
}

// A stored result is shown, printed and written over freely by the window that saved it, and by any
// window when no window is named with it; another window's result is neither shown nor printed, and
// written over only once the user agreed to replace that window's result.
void TstResultRules::storedResultAccess()
{
    QFETCH(QString, stored);
    QFETCH(QString, window);
    QFETCH(QString, agreed);
    QFETCH(QString, access);
    const StoredResultAccess a =
        results::storedResultAccess(stored == "-" ? std::nullopt : std::optional<QString>(stored), window, agreed);
    // The three access bits are shown as the same three-word text that the data rows use.
    QCOMPARE(QString("%1 %2 %3").arg(a.show ? "show" : "-", a.print ? "print" : "-", a.write ? "write" : "-"), access);
}

// The words naming the window a result was saved in tell every window apart, also those that share a
// caption, by the caption and the first boxes the window shows.
void TstResultRules::everyWindowIsToldApart()
{
    QStringList names;
    // The loop visits each of the nine layouts once and checks them all against each other.
    for (const ResultLayout* l : {&travoLayout(), &defaultLayout(), &nexowLayout(), &gavLayout(), &vokaLayout(), &bezLayout(),
                                  &jatLayout(), &arterialLayout(), &peakLayout()}) {
        // layoutOf returns the very object that each accessor returns, compared by address, so
        // looking a layout up by its window finds the shared instance.
        QCOMPARE(layoutOf(l->window), l);
        const QString name = windowKnownAs(l->window);
        QVERIFY2(name.startsWith("\"" + l->caption + "\" window ("), qPrintable(name));
        // Each name must differ from every name seen so far, including windows that share a
        // caption.
        QVERIFY2(!names.contains(name), qPrintable(name));
        names << name;
    }
    // frmResultVer3 and frmABGResult share a caption, so only the first three box labels and "..."
    // tell them apart.
    QCOMPARE(windowKnownAs("frmResultVer3"), QString("\"Pulmonary Result\" window (FIO2/Lpm, TOTAL/R.R, Body Temp, ...)"));
    QCOMPARE(windowKnownAs("frmABGResult"), QString("\"Pulmonary Result\" window (Sample #, Accession #, Sample Type, ...)"));
    QCOMPARE(windowKnownAs("frmResult_VOKA"), QString("\"Result Entry\" window (pH, PCO2, PO2, ...)"));
    QCOMPARE(windowKnownAs("frmResultVer2"), QString("\"Pulmonary Result\" window (MV/MODE, FIO2, RR, ...)"));
    // A window that no layout knows gets its own name as the caption, with no box list.
    QCOMPARE(windowKnownAs("frmResult_ZELO"), QString("\"frmResult_ZELO\" window"));
}

// A QCoreApplication main is enough, because these rules need no window.
QTEST_GUILESS_MAIN(TstResultRules)
#include "tst_resultrules.moc"
