/*
 * Creates the results module's tables and its fixed label rows, and assembles them into a module.
 * tbPulmoResult gets its nineteen positional value columns from a loop. The log book is a view
 * over the request master. tbPulmoResultLabel is filled from in-code tables of window layouts, so
 * a printed form can look up each value's label and normal range by layout, kind and position.
 * resultsModule lists the schema steps, the demo filler and the procedure registrations; both
 * label steps write into the table made by the second step, so they come after it in the list.
 */
#include "hospitaldb/results/Results.h"

// The department's results. One row of tbPulmoResult per charged request (tbPulmoMaster.RequestNum)
// holds the result's header (the patient, the exam, the dates, the requesting doctor and the user who
// saved it), its interpretation, the values of every result layout and the peak flow values. The
// blood gas layouts store their values by position in Result1..Result19 (value i of a layout in
// Result<i+1>), the others in named columns; `Layout` names the window layout that last saved the row,
// so that a printed form picks the labels and ranges of that layout.
//
// Dates are stored as 'yyyy-MM-dd HH:mm:ss' text.
namespace hdb {

namespace {

// Builds nineteen column definitions, Result1 through Result19, and puts them at the %1
// placeholder just before the pulmonologist column, so the table has one plain TEXT column per
// value position.
void createResultTables(qdb::Database& db)
{
    // Each generated line ends in a comma and a newline, so the column list stays valid when the
    // written pulmonologist column follows the last one.
    QString results1to19;
    for (int i = 1; i <= 19; ++i)
        results1to19 += QStringLiteral("    Result%1 TEXT,\n").arg(i);
    db.execScript(QStringLiteral(R"(
CREATE TABLE CLINICAL_AREA..tbPulmoResult(
    ResultID       INTEGER PRIMARY KEY,
    RequestNum     TEXT NOT NULL UNIQUE COLLATE NOCASE,  -- the charged request (one result per request)
    HospNum        TEXT COLLATE NOCASE,                  -- header: null until the header is saved
    IdNum          TEXT COLLATE NOCASE,
    ItemID         TEXT COLLATE NOCASE,
    PatientType    TEXT,                                 -- "I" in-patient, "O" out-patient
    transdate      TEXT,                                 -- the request's date
    resultdate     TEXT,                                 -- the result's date
    DoctorID       TEXT,                                 -- requesting doctor
    UserID         TEXT,                                 -- who saved the header (the co-signer when co-signing)
    SavedAt        TEXT,                                 -- server time of the last save
    Interpretation TEXT,                                 -- the one interpretation (header result and values)
%1    pulmonologist  TEXT,                                 -- reading pulmonologist's code
    RT             TEXT,                                 -- who saved the values
    CaseNum        TEXT,
    Interpret      TEXT,                                 -- the interpretation check boxes, "0|1|..."
    Diagnosis      TEXT,
    ABG            TEXT,                                 -- the device check boxes, "0|1|..."
    TimeCollect    TEXT,                                 -- time of collection
    TimeAnalysis   TEXT,
    TimeDrawn      TEXT,
    SampleNum      TEXT,
    AccessionNum   TEXT,
    SampleType     TEXT,
    Temperature    TEXT,
    Height         TEXT,                                 -- peak flow: height and three trials
    trial1         TEXT,
    trial2         TEXT,
    trial3         TEXT,
    Layout         TEXT NOT NULL DEFAULT '');            -- the layout that last saved the row
CREATE INDEX ix_tbPulmoResult_Patient ON CLINICAL_AREA..tbPulmoResult(HospNum, resultdate);
CREATE INDEX ix_tbPulmoResult_Date ON CLINICAL_AREA..tbPulmoResult(resultdate);
)")
                      .arg(results1to19));
}

// The department's log book: its charged requests whatever their status, as the result inquiry reads
// them; the stock interpretations of the interpretation picker; the printed labels of the layouts.
void createLogBookAndInterpretations(qdb::Database& db)
{
    // The view copies tbPulmoMaster's columns with no WHERE clause, so every request appears
    // whatever its RequestStatus.
    db.execScript(R"(
CREATE VIEW CLINICAL_AREA..tbPulmoLogBook AS
    SELECT RequestNum, HospNum, IDNum, ItemID, PatientType, RefNum, NurseRequestNum, Formtype, RevenueID,
           DoctorID, UserID, RequestStatus, transdate
    FROM CLINICAL_AREA..tbPulmoMaster;

CREATE TABLE CLINICAL_AREA..tbPulmoInterpretation(
    InterpretationCode TEXT PRIMARY KEY COLLATE NOCASE,
    Interpretation     TEXT);

-- The printed labels of each result layout: its values (Kind "V", Position i for Result<i>) with
-- their normal ranges, and its check boxes (Kind "F", Position k for item k of the flag list).
CREATE TABLE CLINICAL_AREA..tbPulmoResultLabel(
    Layout   TEXT NOT NULL,
    Kind     TEXT NOT NULL,
    Position INTEGER NOT NULL,
    Label    TEXT NOT NULL,
    Normal   TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (Layout, Kind, Position));
)");
    // Labels of the blood gas layouts.
    struct Layout {
        // The window layout the labels belong to. A name may appear once per kind, as
        // frmResultVer3 and frmResultVer2 do, and the key (Layout, Kind, Position) keeps the two
        // sets apart.
        const char* name;
        // "V" for values or "F" for check boxes; the insert loop below counts positions
        // differently for each.
        const char* kind;
        // Pairs of printed label and normal range, in position order; an empty range is stored as
        // an empty text, matching the column's default.
        std::vector<std::pair<const char*, const char*>> labels;
    };
    const std::vector<Layout> layouts = {
        {"frmResult",
         "V",
         {{"Vt", ""},
          {"RR", ""},
          {"FiO2%", ""},
          {"Others", ""},
          {"pH", "7.36-7.45"},
          {"Pco2", "35-45 mmHg"},
          {"Pao2", "80-100 mmHg"},
          {"HCO3", "21-26 meq/l"},
          {"ABE", "-2 - +2"},
          {"O2sat", "90-100%"},
          {"Others", ""}}},
        {"frmResultVer3",
         "V",
         {{"FIO2/Lpm", ""},
          {"TOTAL/R.R", ""},
          {"Body Temp", ""},
          {"Site", ""},
          {"Hgb", ""},
          {"Sample No.", ""},
          {"MODE/O2 DEVICE", ""},
          {"Vt", ""},
          {"BUR", ""},
          {"Other", ""},
          {"pH", "7.35-7.45"},
          {"pCO2", "35-45 mmHg"},
          {"pO2", "80-100 mmHg"},
          {"HCO3", "22-26 mEq/L"},
          {"B.E.", "+/-2m mEq/L"},
          {"O2 Sat.", "(97%)"},
          {"PO2 (A.a)", ""},
          {"PO2 (a/A)", ""}}},
        {"frmResultVer3",
         "F",
         {{"Allen's Test", ""},
          {"Normal Acid - Base Balance", ""},
          {"Fully Compensated", ""},
          {"Partially Compensated", ""},
          {"Uncompensated", ""},
          {"Mixed", ""},
          {"Respiratory", ""},
          {"Metabolic", ""},
          {"Acidosis", ""},
          {"Alkalosis", ""},
          {"Adequate Oxygenation", ""},
          {"More than Adequate Oxygenation", ""},
          {"Inadequate Oxygenation", ""},
          {"Mild Hypoxemia", ""},
          {"Moderate Hypoxemia", ""},
          {"Severe Hypoxemia", ""},
          {"Very Severe Hypoxemia", ""},
          {"Combined", ""}}},
        {"frmResultVer2",
         "V",
         {{"MV/MODE", ""},
          {"FIO2", ""},
          {"RR", ""},
          {"PUNCSITE", ""},
          {"Others", ""},
          {"pH", "7.35-7.45"},
          {"PCO2", "35-45 mmHg"},
          {"PO2", "80-100 mmHg"},
          {"HCO3", "22-26 mEq/L"},
          {"BE", "+/-2m mEq/L"},
          {"SO2", "90-100%"}}},
        {"frmResultVer2", "F", {{"MV/MODE", ""}, {"NC", ""}, {"T-Piece", ""}, {"Venturi", ""}, {"Others", ""}}},
        {"frmResultVer1",
         "V",
         {{"RR", ""},       {"FiO2", "per min."}, {"pH", ""},     {"pCO2", "mmHg"},     {"pO2", "mmHg"},
          {"BE ecf", "mmol/L"}, {"HCO3", "mmol/L"}, {"TCO2", "mmol/L"}, {"sO2", ""},   {"Na", "mmol/L"},
          {"K", "mmol/L"},  {"iCa", "mmol/L"},  {"Hct", "%PCV"},  {"Hb*(via Hct)", "g/dL"}, {"Ventilator Set-Up", ""}}},
        {"frmResult_VOKA",
         "V",
         {{"pH", ""},   {"PCO2", ""},      {"PO2", ""},       {"HC03", ""}, {"BE", ""},   {"O2 Sat", ""}, {"O2 CT", ""},
          {"ct C02", ""}, {"P02 (A-a)", ""}, {"P02 (a/A)", ""}, {"Temp", ""}, {"Hb", ""},   {"Fi02", ""},   {"RR", ""},
          {"Site", ""}}},
        {"frmResult_BEZ",
         "V",
         {{"FiO2", ""}, {"RR", ""}, {"Temp", ""}, {"pH", "7.35-7.45"}, {"PCO2", "35-45"}, {"PO2", "80-100"},
          {"HCO3", "22--26"}, {"B.E.", "+/-2"}, {"O2 Sat.", "95%-100"}, {"pO2 (A-a)", ""}, {"pO2 (a/A)", ""}}},
        {"frmResult_JAT",
         "V",
         {{"T.V.", ""}, {"R.R", ""}, {"FI O2", ""}, {"PH", "7.35-7.45"}, {"PCO2", "35-45"}, {"PO2", "80-100"},
          {"HCO3", "21-28"}, {"TCO2", "23-30"}, {"B.E.", "(-2)-(+2)"}, {"O2 Sat.", "80-100%"}}},
    };
    for (const Layout& l : layouts) {
        // Value labels are numbered from 1 so that Position names the Result column. In frmResult,
        // pH is the fifth entry (index 4), so it is stored at Position 5, which is Result5. Check
        // box labels keep their zero-based index, so Allen's Test in frmResultVer3 is flag item 0.
        const bool values = QLatin1String(l.kind) == QLatin1String("V");
        for (std::size_t i = 0; i < l.labels.size(); ++i)
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoResultLabel(Layout, Kind, Position, Label, Normal) VALUES(?, ?, ?, ?, ?)",
                    {QString::fromLatin1(l.name), QString::fromLatin1(l.kind), int(values ? i + 1 : i),
                     QString::fromUtf8(l.labels[i].first), QString::fromUtf8(l.labels[i].second)});
    }
}

// The printed labels of the arterial blood gas window: each value at the ResultN column that holds it.
void labelArterialLayout(qdb::Database& db)
{
    // The positions are ResultN numbers written out rather than taken from list order. Result5,
    // Result6 and Result12 to Result18 therefore get no label in this layout.
    const std::pair<int, const char*> labels[] = {{1, "pH"},   {2, "PCO2"}, {3, "PO2"},   {4, "SO2"},   {7, "BE-ECF"},
                                                  {8, "BE-B"}, {9, "SBC"},  {10, "HCO3"}, {11, "TCO3"}, {19, "FIO2(%/lpm)"}};
    for (const auto& [position, label] : labels)
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoResultLabel(Layout, Kind, Position, Label, Normal) "
                "VALUES('frmABGResult', 'V', ?, ?, '')",
                {position, QString::fromLatin1(label)});
}

// JAT's box 14, "O2 Supplementation" (Result15), is printed with its label like the other boxes.
void labelJatSupplementation(qdb::Database& db)
{
    // JAT's value list above stops at Position 10, and this adds Position 15. ON CONFLICT DO
    // NOTHING leaves any existing row with the same layout, kind and position untouched, so a
    // second run of the step raises no key error.
    db.exec("INSERT INTO CLINICAL_AREA..tbPulmoResultLabel(Layout, Kind, Position, Label, Normal) "
            "VALUES('frmResult_JAT', 'V', 15, 'O2 Supplementation', '') ON CONFLICT DO NOTHING");
}

} // namespace

Module resultsModule()
{
    Module m;
    m.name = "results";
    m.steps = {createResultTables, createLogBookAndInterpretations, createCancelledResults, labelArterialLayout,
               labelJatSupplementation};
    m.demo = fillResultsDemo;
    // One hook registers all four procedure sets, so a caller that runs it gets the result,
    // worklist, cancellation and inquiry procedures together.
    m.registerProcedures = [] {
        registerResultProcedures();
        registerWorklistProcedures();
        registerCancelProcedures();
        registerInquiryProcedures();
    };
    return m;
}

} // namespace hdb
