#include "results/ResultLayout.h"

#include "platform/ui/MsgBox.h"

namespace results {

namespace {

QString backquoted(QString s) { return s.replace(QLatin1Char('\''), QLatin1Char('`')); }

// The n first values (missing ones empty).
QStringList firstValues(const QStringList& values, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << values.value(i, QString(""));
    return out;
}

} // namespace

const ResultLayout& travoLayout()
{
    static const ResultLayout l = [] {
        ResultLayout r;
        r.window = QStringLiteral("frmResult");
        r.caption = QStringLiteral("Pulmonary Result");
        r.widthTw = 8505;
        r.heightTw = 7440;
        r.tabs = {QStringLiteral("Results"), QStringLiteral("Interpretation")};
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
        r.interpretation = Interpretation::TabDisabled;
        r.values = ValuesForm::Eleven;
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
        r.headings = {{{1, 120, 120, 3000}, QStringLiteral("INTERPRETATION:")},
                      {{1, 120, 2100, 3000}, QStringLiteral("Oxygenation:")},
                      {{1, 120, 2880, 3600}, QStringLiteral("Hypoxemia (AT ROOM AIR)")}};
        r.interpretation = Interpretation::HiddenBox;
        r.values = ValuesForm::Eighteen;
        r.caseNumber = true;
        r.technician = true;
        r.saveUser = SaveUserRule::CoSigner;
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

QString flagString(const QList<bool>& flags)
{
    QString out;
    for (bool f : flags)
        out += f ? QStringLiteral("1|") : QStringLiteral("0|");
    return out;
}

QList<bool> loadFlags(const QString& saved, int count)
{
    const QStringList items = saved.split(QLatin1Char('|'));
    QList<bool> out;
    for (int k = 0; k < count; ++k)
        out << (items.value(k).trimmed() == QLatin1String("1"));
    return out;
}

QStringList valuesArguments(const ResultLayout& layout, const ResultInput& in)
{
    const int n = int(layout.boxes.size());
    switch (layout.values) {
    case ValuesForm::Eleven:
        return QStringList{in.requestNum, in.interpretation} + firstValues(in.values, n) +
               QStringList{in.pulmonologistCode, in.user};
    case ValuesForm::ElevenFlagsDiagnosis:
        return QStringList{in.requestNum, backquoted(in.interpretation)} + firstValues(in.values, n) +
               QStringList{flagString(in.flags), backquoted(in.diagnosis), in.pulmonologistCode, in.user};
    case ValuesForm::Eighteen:
        return QStringList{in.requestNum, backquoted(in.interpretation)} + firstValues(in.values, n) +
               QStringList{flagString(in.flags), backquoted(in.caseNumber), in.pulmonologistCode, in.user};
    }
    return {};
}

QString headerResultText(const ResultLayout&, const ResultInput& in) { return in.interpretation; }

} // namespace results
