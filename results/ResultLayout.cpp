/*
 * Describes each result window as one constant ResultLayout and turns what a window holds into
 * what its save and print paths send. Each layout function builds its description in a lambda the
 * first time it is called and returns a reference to that function-local static, so the layouts
 * are built once and shared read-only. layoutOf finds a layout by the window name stored with a
 * result, and windowKnownAs and storedResultAccess use that name to describe the window or to gate
 * it. valuesArguments reads the layout's ValuesForm to order the input into the values statement,
 * and flagString and loadFlags write and read the check boxes as one string.
 */
#include "results/ResultLayout.h"

#include "platform/ui/MsgBox.h"

namespace results {

namespace {

// Takes its argument by value, so only the copy changes. Every apostrophe becomes a backquote, so
// "O'Neil" is sent as "O`Neil"; it is applied only to the free-text arguments listed in
// valuesArguments.
QString backquoted(QString s) { return s.replace(QLatin1Char('\''), QLatin1Char('`')); }

// The n first values (missing ones empty).
QStringList firstValues(const QStringList& values, int n)
{
    QStringList out;
    // Pads with empty strings and drops the extras, so {"7.4", "40"} with n = 4 gives {"7.4",
    // "40", "", ""}; the values statement's argument count then depends only on the layout, not on
    // what was typed.
    for (int i = 0; i < n; ++i)
        out << values.value(i, QString(""));
    return out;
}

} // namespace

const ResultLayout& travoLayout()
{
    // The lambda runs once, on the first call, and the static is initialised safely even if two
    // threads call this function at once; every caller gets the same object for the life of the
    // program.
    static const ResultLayout l = [] {
        ResultLayout r;
        r.window = QStringLiteral("frmResult");
        r.caption = QStringLiteral("Pulmonary Result");
        r.widthTw = 8505;
        r.heightTw = 7440;
        r.tabs = {QStringLiteral("Results"), QStringLiteral("Interpretation")};
        // The order is txtEntry's index order and the order the values are sent in. Eleven boxes
        // with ValuesForm::Eleven give request, interpretation, 11 values, pulmonologist and user:
        // 15 arguments, or 16 with the save mode. The last box is not hidden, is wide and sits in
        // the right column.
        r.boxes = {{"Vt", {}},
                   {"RR", {}},
                   {"FiO2%", {}},
                   {"Others", {}},
                   {"pH", QStringLiteral("7.36-7.45")},
                   {"Pco2", QStringLiteral("35-45 mmHg")},
                   {"Pao2", QStringLiteral("80-100 mmHg")},
                   {"HCO3", QStringLiteral("21-26 meq/l")},
                   {"ABE", QStringLiteral("-2 - +2")},
                   {"O2sat", QStringLiteral("90-100%")},
                   {"Others", {}, false, true, true}};
        // Headings over the label, value and normal-range columns; the empty first entry leaves
        // the labels without a heading.
        r.rangeHeadings = {QString(), QStringLiteral("Actual Range"), QStringLiteral("Normal Range")};
        r.interpretation = Interpretation::TabDisabled;
        r.values = ValuesForm::Eleven;
        // Report, five parameters, viewer caption, button caption; printing neither waits for a
        // committed save nor closes the window.
        r.print = {QStringLiteral("pulmoresultABG.RPT"), 5,     QStringLiteral("Arterial Blood Gas Official Result"),
                   QStringLiteral("S&ave and Print"),    false, false};
        return r;
    }();
    return l;
}

const ResultLayout& defaultLayout()
{
    static const ResultLayout l = [] {
        ResultLayout r;
        r.window = QStringLiteral("frmResultVer3");
        r.caption = QStringLiteral("Pulmonary Result");
        r.widthTw = 10530;
        r.heightTw = 8370;
        r.closeBox = false;
        r.whiteBack = true;
        r.tabs = {QStringLiteral("Screen 1"), QStringLiteral("Screen 2")};
        // Eighteen boxes for ValuesForm::Eighteen: request, interpretation, 18 values, flags, case
        // number, pulmonologist and user make 24 arguments, or 25 with the save mode.
        r.boxes = {{"FIO2/Lpm", {}},
                   {"TOTAL/R.R", {}},
                   {"Body Temp", {}},
                   {"Site", {}},
                   {"Hgb", {}},
                   {"Sample No.", {}},
                   {"MODE/O2 DEVICE", {}},
                   {"Vt", {}},
                   {"BUR", {}},
                   {"Other", {}, false, true},
                   {"pH", QStringLiteral("7.35-7.45")},
                   {"pCO2", QStringLiteral("35-45 mmHg")},
                   {"pO2", QStringLiteral("80-100 mmHg")},
                   {"HCO3", QStringLiteral("22-26 mEq/L")},
                   {"B.E.", QStringLiteral("+/-2m mEq/L")},
                   {"O2 Sat.", QStringLiteral("(97%)")},
                   {"PO2 (A.a)", QString("")},
                   {"PO2 (a/A)", QString("")}};
        // Eighteen captions, index-matched with the eighteen entries of flagPlaces and sent as one
        // flag string.
        r.flags = {"Allen's Test",      "Normal Acid - Base Balance",
                   "Fully Compensated", "Partially Compensated",
                   "Uncompensated",     "Mixed",
                   "Respiratory",       "Metabolic",
                   "Acidosis",          "Alkalosis",
                   "Adequate",          "More than Adequate",
                   "Inadequate",        "Mild",
                   "Moderate",          "Severe",
                   "Very Severe",       "Combined"};
        // Allen's Test under the values; the interpretation boxes under their three headings.
        r.flagPlaces = {{0, 240, 3600, 2400},  {1, 240, 420, 2900},  {1, 240, 720, 2900},   {1, 240, 1020, 2900},
                        {1, 240, 1320, 2900},  {1, 240, 1620, 1500}, {1, 3300, 420, 2000},  {1, 3300, 720, 2000},
                        {1, 5500, 420, 2000},  {1, 5500, 720, 2000}, {1, 240, 2400, 2000},  {1, 2400, 2400, 2400},
                        {1, 5000, 2400, 2000}, {1, 240, 3180, 1700}, {1, 2100, 3180, 1700}, {1, 3960, 3180, 1700},
                        {1, 5820, 3180, 1700}, {1, 1800, 1620, 1500}};
        // The headings stand on the interpretation tab at tops 120, 2100 and 2880. These are just
        // above the check-box rows that start at 420, 2400 and 3180.
        r.headings = {{{1, 120, 120, 3000}, QStringLiteral("INTERPRETATION:")},
                      {{1, 120, 2100, 3000}, QStringLiteral("Oxygenation:")},
                      {{1, 120, 2880, 3600}, QStringLiteral("Hypoxemia (AT ROOM AIR)")}};
        r.interpretation = Interpretation::HiddenBox;
        r.values = ValuesForm::Eighteen;
        r.caseNumber = true;
        r.technician = true;
        r.saveUser = SaveUserRule::CoSigner;
        // This print waits for a committed save and closes the window once the viewer closes.
        r.print = {QStringLiteral("ABGResult.RPT"), 5,    QStringLiteral("Arterial Blood Gas Official Result"),
                   QStringLiteral("Save/P&rint"),   true, true};
        r.printOnly = true;
        r.successIcon = qui::vbInformation;
        return r;
    }();
    return l;
}

const ResultLayout& nexowLayout()
{
    static const ResultLayout l = [] {
        ResultLayout r;
        r.window = QStringLiteral("frmResultVer2");
        r.caption = QStringLiteral("Pulmonary Result");
        r.widthTw = 8505;
        r.heightTw = 8265;
        r.tabs = {QStringLiteral("Results"), QStringLiteral("Interpretation")};
        // Eleven boxes plus the five device flags and the diagnosis make 17 arguments after the
        // save mode, 18 in all, as ElevenFlagsDiagnosis states.
        r.boxes = {{"MV/MODE:", {}},
                   {"FIO2:", {}},
                   {"RR:", {}},
                   {"PUNCSITE:", {}},
                   {"Others:", {}},
                   {"pH", QStringLiteral("7.35-7.45")},
                   {"PCO2", QStringLiteral("35-45 mmHg")},
                   {"PO2", QStringLiteral("80-100 mmHg")},
                   {"HCO3", QStringLiteral("22-26 mEq/L")},
                   {"BE", QStringLiteral("+/-2m mEq/L")},
                   {"SO2", QStringLiteral("90-100%")}};
        r.flags = {"MV/MODE:", "NC:", "T-Piece", "Venturi", "Others:"};
        r.rangeHeadings = {QStringLiteral("Results"), QStringLiteral("Actual Range"), QStringLiteral("Normal Range")};
        r.normalsEditable = true;
        r.interpretation = Interpretation::Tab;
        r.values = ValuesForm::ElevenFlagsDiagnosis;
        r.diagnosis = true;
        // Printed only once its save has committed (a failed save prints nothing); the window stays.
        r.print = {QStringLiteral("Pulmo_PrintResult.RPT"), 5,    QStringLiteral("Arterial Blood Gas Official Result"),
                   QStringLiteral("S&ave and Print"),       true, false};
        return r;
    }();
    return l;
}

namespace {

// The fifteen-value design: its boxes from (label, third column) pairs ("" : none).
ResultLayout fifteenValueLayout(const char* window, const std::vector<std::pair<const char*, const char*>>& boxes)
{
    // Shared base of the four fifteen-value windows. Each caller overrides what differs after this
    // returns, for example the report, the captions or hidden boxes.
    ResultLayout r;
    r.window = QString::fromLatin1(window);
    r.caption = QStringLiteral("Result Entry");
    r.widthTw = 8475;
    r.heightTw = 7230;
    r.tabs = {QStringLiteral("Results"), QStringLiteral("Interpretation")};
    for (const auto& [label, third] : boxes) {
        ValueBox b{QString::fromLatin1(label), {}};
        // Only the first character is tested, so an empty third text gives a box with no normal
        // range and any other text becomes that range.
        if (*third)
            b.normal = QString::fromLatin1(third);
        r.boxes << b;
    }
    // Makes the fifteenth box the wide one across the bottom of the grid. This assumes a non-empty
    // list, which every caller's fifteen pairs satisfy.
    r.boxes.last().wide = true;
    r.fifteenGrid = true;
    r.columnCaptions = {QStringLiteral("Parameter"), QStringLiteral("Result"), QString()};
    r.interpretation = Interpretation::Tab;
    r.values = ValuesForm::Fifteen;
    r.saveCloses = true;
    r.askOnExitWhenDirty = false;
    r.exitTextWhenDirty = true;
    r.pulmonologistRequiredOnSave = QStringLiteral("Please enter requesting doctor");
    // The same message guards both Save and Print; jatLayout replaces both texts.
    r.pulmonologistRequiredOnPrint = r.pulmonologistRequiredOnSave;
    // Three parameters: the request number, the hospital's name and its address.
    r.print = {QStringLiteral("Pulmo_PrintResult.rpt"), 3,    QStringLiteral("Arterial Blood Gas Official Result"),
               QStringLiteral("Print"),                 false, false};
    return r;
}

} // namespace

const ResultLayout& gavLayout()
{
    static const ResultLayout l = [] {
        ResultLayout r = fifteenValueLayout("frmResultVer1", {{"RR", ""},
                                                              {"FiO2", "per min."},
                                                              {"pH", ""},
                                                              {"pCO2", "mmHg"},
                                                              {"pO2", "mmHg"},
                                                              {"BE ecf", "mmol/L"},
                                                              {"HCO3", "mmol/L"},
                                                              {"TCO2", "mmol/L"},
                                                              {"sO2", ""},
                                                              {"Na", "mmol/L"},
                                                              {"K", "mmol/L"},
                                                              {"iCa", "mmol/L"},
                                                              {"Hct", "%PCV"},
                                                              {"Hb*(via Hct)", "g/dL"},
                                                              {"Ventilator Set-Up", ""}});
        // The analyzer frame is shown but adds no argument, so the values statement stays at 19
        // arguments.
        r.analyzerFrame = true;
        return r;
    }();
    return l;
}

const ResultLayout& vokaLayout()
{
    static const ResultLayout l = [] {
        ResultLayout r = fifteenValueLayout("frmResult_VOKA", {{"pH", ""},
                                                               {"PCO2", ""},
                                                               {"PO2", ""},
                                                               {"HC03", ""},
                                                               {"BE", ""},
                                                               {"O2 Sat", ""},
                                                               {"O2 CT", ""},
                                                               {"ct C02", ""},
                                                               {"P02 (A-a)", ""},
                                                               {"P02 (a/A)", ""},
                                                               {"Temp", ""},
                                                               {"Hb", ""},
                                                               {"Fi02", ""},
                                                               {"RR", ""},
                                                               {"Site", ""}});
        // Otherwise the fifteen-value print, but the window closes once the viewer closes.
        r.print.closesAfter = true;
        return r;
    }();
    return l;
}

const ResultLayout& bezLayout()
{
    static const ResultLayout l = [] {
        // The four unlabeled boxes are still sent as values 12 to 15, so the statement keeps its
        // fifteen values. windowKnownAs skips them because their labels are empty.
        ResultLayout r = fifteenValueLayout("frmResult_BEZ", {{"FiO2", ""},
                                                              {"RR", ""},
                                                              {"Temp", ""},
                                                              {"pH", "7.35-7.45"},
                                                              {"PCO2", "35-45"},
                                                              {"PO2", "80-100"},
                                                              {"HCO3", "22--26"},
                                                              {"B.E.", "+/-2"},
                                                              {"O2 Sat.", "95%-100"},
                                                              {"pO2 (A-a)", ""},
                                                              {"pO2 (a/A)", ""},
                                                              {"", ""},
                                                              {"", ""},
                                                              {"", ""},
                                                              {"", ""}});
        // The report keeps three parameters from the base; only the file, the viewer caption and
        // the closing change.
        r.print.report = QStringLiteral("Pulmo_PrintResult_BEZ.rpt");
        r.print.caption = QStringLiteral("ABG Analysis");
        r.print.closesAfter = true;
        return r;
    }();
    return l;
}

const ResultLayout& jatLayout()
{
    static const ResultLayout l = [] {
        ResultLayout r = fifteenValueLayout("frmResult_JAT", {{"T.V.", ""},
                                                              {"R.R", ""},
                                                              {"FI O2", ""},
                                                              {"PH", "7.35-7.45"},
                                                              {"PCO2", "35-45"},
                                                              {"PO2", "80-100"},
                                                              {"HCO3", "21-28"},
                                                              {"TCO2", "23-30"},
                                                              {"B.E.", "(-2)-(+2)"},
                                                              {"O2 Sat.", "80-100%"},
                                                              {"", ""},
                                                              {"", ""},
                                                              {"", ""},
                                                              {"", ""},
                                                              {"O2 Supplementation", ""}});
        // Hides boxes 10-13, the four unlabeled ones. Hidden boxes are still counted in
        // valuesArguments' n, so all fifteen values are still sent.
        for (int i = 10; i <= 13; ++i)
            r.boxes[i].hidden = true;
        r.tabs = {QStringLiteral("Results"), QStringLiteral("Impression")};
        r.columnCaptions = {QStringLiteral("Parameter"), QStringLiteral("Result"), QStringLiteral("Range")};
        // The time of collection travels as the twentieth argument, after the user.
        r.values = ValuesForm::FifteenTimeCollect;
        r.timeCollect = true;
        r.pulmonologistRequiredOnSave = QStringLiteral("Please enter pulmonologist");
        r.pulmonologistRequiredOnPrint = QStringLiteral("Please enter Pulmonologist");
        r.print.caption = QStringLiteral("ABG ANALYSIS RESULT");
        return r;
    }();
    return l;
}

const ResultLayout& arterialLayout()
{
    static const ResultLayout l = [] {
        ResultLayout r;
        r.window = QStringLiteral("frmABGResult");
        r.caption = QStringLiteral("Pulmonary Result");
        r.widthTw = 8475;
        r.heightTw = 8400;
        r.tabs = {QStringLiteral("Profile"), QStringLiteral("Interpretation")};
        // txtResult(0..8): 0-3 and 5, 7 on "Profile"; 4, 6 and 8 hidden on "Interpretation", kept and
        // saved again. Boxes 0-3 are stored in Result1-Result4, boxes 4-8 in Result7-Result11.
        const QString mmol = QStringLiteral("mmoI/L");
        // Fields in order: label, normal, hidden, wide, right, unit, column. The column numbers
        // 1-4 and 7-11 are the gaps that valuesArguments' ArterialNamed case leaves, so the column
        // stored and the position sent agree.
        r.boxes = {{"pH", {}, false, false, true, QString(""), 1},
                   {"PCO2", {}, false, false, true, QStringLiteral("mmHg"), 2},
                   {"PO2", {}, false, false, true, QStringLiteral("mmHg"), 3},
                   {"SO2", {}, false, false, true, QStringLiteral("%"), 4},
                   {"BE-ECF", {}, true, false, false, mmol, 7},
                   {"BE-B", {}, false, false, true, mmol, 8},
                   {"SBC", {}, true, false, false, mmol, 9},
                   {"HCO3", {}, false, false, true, mmol, 10},
                   {"TCO3", {}, true, false, false, mmol, 11}};
        r.interpretation = Interpretation::Tab;
        r.values = ValuesForm::ArterialNamed;
        // Sent in place of the save mode as the values statement's first argument.
        r.valuesFirstArgument = QStringLiteral("1");
        r.namedProfile = true;
        r.pulmonologistShown = false;
        r.saveUser = SaveUserRule::CoSigner;
        r.saveCloses = false;
        r.print = {QStringLiteral("PulmoResult_ABG.rpt"), 4,    QStringLiteral("ABG Analysis"),
                   QStringLiteral("P&rint / Save"),       true, true};
        // With four parameters, the report receives the request number, name, address and the
        // printed name in capitals instead of the section.
        r.printedNameParameter = true;
        r.askOnExitWhenDirty = false;
        // Edits never mark the window dirty, which goes together with askOnExitWhenDirty being
        // false: closing never asks.
        r.tracksDirty = false;
        r.cancelName = QStringLiteral("cmdClose");
        // The empty trail makes the cancel button write nothing.
        r.cancelTrail = QString();
        r.loginUserName = true;
        return r;
    }();
    return l;
}

const ResultLayout& peakLayout()
{
    static const ResultLayout l = [] {
        ResultLayout r;
        r.window = QStringLiteral("frmResultPeak");
        r.caption = QStringLiteral("Pulmonary Result");
        r.widthTw = 8505;
        r.heightTw = 7320;
        r.closeBox = false;
        // No boxes are set, so valuesArguments' n is 0 and the trials and height carry the values
        // instead.
        r.interpretation = Interpretation::HiddenBox;
        r.values = ValuesForm::Peak;
        r.peakFlow = true;
        r.resultDatePicker = true;
        r.backPicture = QStringLiteral(":/pictures/resultpeak.png");
        r.closeButton = QStringLiteral("C&lose");
        // One parameter: only the request number reaches the report.
        r.print = {QStringLiteral("PrintResultPeak.RPT"), 1,   QStringLiteral("Peak Expiratory Flow Rate (PEFR) Result"),
                   QStringLiteral("P&rint"),              false, true};
        return r;
    }();
    return l;
}

const ResultLayout* layoutOf(const QString& window)
{
    // Every layout function is called, so the first lookup builds all nine layouts. The names
    // differ, so at most one matches. Only the argument is trimmed, and the comparison ignores
    // case, so " FRMRESULT " finds frmResult.
    for (const ResultLayout* l : {&travoLayout(), &defaultLayout(), &nexowLayout(), &gavLayout(), &vokaLayout(), &bezLayout(),
                                  &jatLayout(), &arterialLayout(), &peakLayout()})
        if (l->window.compare(window.trimmed(), Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

QString windowKnownAs(const QString& window)
{
    const ResultLayout* l = layoutOf(window);
    // An unknown name is quoted as given, trimmed: "frmX" window.
    if (!l)
        return QStringLiteral("\"%1\" window").arg(window.trimmed());
    // The first boxes the window shows, as their labels read.
    QStringList first;
    // These two windows show fields that are not value boxes first, so those labels lead. The
    // arterial window already has three, so the loop below adds none.
    if (l->peakFlow)
        first = {QStringLiteral("Height"), QStringLiteral("Trials")};
    else if (l->namedProfile)
        first = {QStringLiteral("Sample #"), QStringLiteral("Accession #"), QStringLiteral("Sample Type")};
    // Stops at three labels. For nexowLayout this gives MV/MODE, FIO2 and RR. For peakLayout,
    // whose box list is empty, it stays at Height and Trials.
    for (int i = 0; i < l->boxes.size() && first.size() < 3; ++i) {
        QString label = l->boxes[i].label.trimmed();
        // Drops a trailing colon so that "MV/MODE:" reads "MV/MODE".
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        if (!l->boxes[i].hidden && !label.isEmpty())
            first << label;
    }
    // Three layouts share the caption "Pulmonary Result", so the box labels are what tell them
    // apart in the message.
    return QStringLiteral("\"%1\" window (%2, ...)").arg(l->caption, first.join(QStringLiteral(", ")));
}

StoredResultAccess storedResultAccess(const std::optional<QString>& storedLayout, const QString& window,
                                      const QString& agreedToReplace)
{
    // Both sides are trimmed and compared without case, unlike layoutOf, which trims only its
    // argument.
    const auto same = [](const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; };
    // Returns all three permissions for no stored result, a result stored with an empty name, or
    // the same window.
    if (!storedLayout || storedLayout->trimmed().isEmpty() || same(*storedLayout, window))
        return {};
    // Another window's result is neither shown nor printed. It is writable only if the user agreed
    // for that very window: stored "frmResult_BEZ", window "frmResult_JAT" and agreed "
    // frmresult_bez" give {false, false, true}.
    return {false, false, !agreedToReplace.trimmed().isEmpty() && same(*storedLayout, agreedToReplace)};
}

QString flagString(const QList<bool>& flags)
{
    QString out;
    // Every flag is followed by a separator, so {true, false, true} gives "1|0|1|" and an empty
    // list gives "".
    for (bool f : flags)
        out += f ? QStringLiteral("1|") : QStringLiteral("0|");
    return out;
}

QList<bool> loadFlags(const QString& saved, int count)
{
    // "1|0|1|" splits into four items, the last one empty. With count 5 the result is true, false,
    // true, false, false: missing items clear and " 1" still ticks.
    const QStringList items = saved.split(QLatin1Char('|'));
    QList<bool> out;
    for (int k = 0; k < count; ++k)
        out << (items.value(k).trimmed() == QLatin1String("1"));
    return out;
}

QStringList valuesArguments(const ResultLayout& layout, const ResultInput& in)
{
    // Counts hidden boxes too, so hidden values are sent in their places.
    const int n = int(layout.boxes.size());
    switch (layout.values) {
    // Here the interpretation is sent as typed; the next two forms pass it through backquoted.
    case ValuesForm::Eleven:
        return QStringList{in.requestNum, in.interpretation} + firstValues(in.values, n) +
               QStringList{in.pulmonologistCode, in.user};
    case ValuesForm::ElevenFlagsDiagnosis:
        return QStringList{in.requestNum, backquoted(in.interpretation)} + firstValues(in.values, n) +
               QStringList{flagString(in.flags), backquoted(in.diagnosis), in.pulmonologistCode, in.user};
    case ValuesForm::Eighteen:
        return QStringList{in.requestNum, backquoted(in.interpretation)} + firstValues(in.values, n) +
               QStringList{flagString(in.flags), backquoted(in.caseNumber), in.pulmonologistCode, in.user};
    case ValuesForm::Fifteen:
        // The interpretation is absent here; headerResultText carries it instead.
        return QStringList{in.requestNum} + firstValues(in.values, n) + QStringList{in.pulmonologistCode, in.user};
    case ValuesForm::FifteenTimeCollect:
        return QStringList{in.requestNum} + firstValues(in.values, n) +
               QStringList{in.pulmonologistCode, in.user, in.timeCollect.trimmed()};
    case ValuesForm::ArterialNamed: {
        // Request, sample, accession, the two times, sample type, temperature, Result1-Result18 (boxes
        // 0-3, two empty, boxes 4-8, seven empty), the interpretation, the FIO2 (Result19).
        const QStringList v = firstValues(in.values, n);
        // Boxes 0-3 fill Result1-Result4, two blanks fill Result5-Result6, boxes 4-8 fill
        // Result7-Result11, and seven blanks reach Result18. That makes 7 + 4 + 2 + 5 + 7 + 2 = 27
        // arguments, 28 with the first argument.
        return QStringList{in.requestNum, in.sample, in.accession, in.timeAnalysis, in.timeDrawn, in.sampleType, in.temperature} +
               v.mid(0, 4) + QStringList{QString(""), QString("")} + v.mid(4, 5) + QStringList(7, QString("")) +
               QStringList{in.interpretation, in.fio2};
    }
    // Peak flow ignores the boxes; exactly three trials are sent, padded or cut by firstValues.
    case ValuesForm::Peak:
        // The trials go as typed; the height is cleaned of apostrophes once more.
        return QStringList{in.requestNum, in.resultDate} + firstValues(in.trials, 3) +
               QStringList{in.pulmonologistCode, in.user, backquoted(in.height)};
    }
    // Reached only for a ValuesForm value outside the listed enumerators.
    return {};
}

QString valueColumn(const ResultLayout& layout, int box)
{
    // An index outside the boxes, or a box with column 0, gives the empty string. For
    // arterialLayout, box 4 gives "Result7"; every other layout leaves column at 0, so its boxes
    // are read by position.
    const int column = box >= 0 && box < layout.boxes.size() ? layout.boxes[box].column : 0;
    return column > 0 ? QStringLiteral("Result%1").arg(column) : QString();
}

// Only the two windows named below send an empty text; all others send txtResult unchanged,
// including the fifteen-value windows, whose values statement lacks it.
QString headerResultText(const ResultLayout& layout, const ResultInput& in)
{
    // The peak flow window has none; the arterial blood gas window sends its interpretation with the
    // values only.
    return layout.values == ValuesForm::Peak || layout.values == ValuesForm::ArterialNamed ? QString("") : in.interpretation;
}

QString valuesProcedure(const ResultLayout& layout)
{
    // Peak flow has its own save procedure; every other ValuesForm shares sp_PulmoSaveEntry.
    return layout.values == ValuesForm::Peak ? QStringLiteral("Clinical_area..sp_PulmoSaveResultPeak")
                                             : QStringLiteral("Clinical_Area..sp_PulmoSaveEntry");
}

QString savedValuesProcedure(const ResultLayout& layout)
{
    // The read side follows the same split as valuesProcedure, so a layout reads back from the
    // procedure matching the one it wrote with.
    return layout.values == ValuesForm::Peak ? QStringLiteral("CLINICAL_AREA..sp_PulmoGetResultPeak")
                                             : QStringLiteral("CLINICAL_AREA..sp_PulmoRetrieveResults");
}

QVariantList printParameters(const ResultLayout& layout, const QString& requestNum, const QString& company,
                             const QString& address, const QString& printedName)
{
    // Index 3 is the section, the entry that a printed name replaces.
    QVariantList all{requestNum, company, address, QStringLiteral("RESPIRATORY CARE SECTION"),
                     QStringLiteral("Arterial Blood Gas Result")};
    if (layout.printedNameParameter)
        all[3] = printedName.toUpper();
    // Keeps the first `parameters` entries: 1 gives only the request number, 3 adds name and
    // address, and 4 ends with the section or printed name. A count above five still yields all
    // five.
    return all.mid(0, layout.print.parameters);
}

} // namespace results
