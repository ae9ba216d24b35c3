#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// What tells the result windows apart. Every result window is one ResultForm with one of these
// descriptions: its caption and size, its value boxes and check boxes, where the interpretation
// stands, its extra fields, the values statement it sends, what Save and Print do, and how it closes.
// The rules below are pure functions over it, tested as tables.
//
// A further window is a further description: its layout function here, its class beside the others
// in ResultForm.h (a constructor that hands over the layout), its opener in Openers.cpp. What it sends
// that no layout sends yet is a new ValuesForm (valuesArguments gives its arguments; the saver takes
// another values procedure or a fixed first argument), and what it shows that no layout shows yet is
// a new setting of ResultLayout that ResultForm::build reads; nothing of the load, the save or the
// closing is written twice.
namespace results {

// One value box of txtEntry: its label, the normal range shown beside it (or nothing), and whether it
// is hidden (loaded and saved all the same).
struct ValueBox {
    QString label;
    std::optional<QString> normal; // a txtNormal box beside it, with this text
    bool hidden = false;
    bool wide = false; // a box twice as wide (or across the tab)
    bool right = false; // in the right column (boxes with a normal range always are)
    QString unit; // the unit caption right of the box (the named layout; "" an empty caption)
    int column = 0; // the ResultN column the box is read back from by name (0: by position)
};

// A control placed on a tab: the tab's index and its place there, in twips.
struct TabPlace {
    int tab = 0;
    int left = 0, top = 0, width = 0;
};

// A heading over a group of check boxes.
struct TabHeading {
    TabPlace at;
    QString text;
};

// Where the window's interpretation (txtResult) stands and where it is saved.
enum class Interpretation {
    TabDisabled, // a tab shown disabled: loaded and saved, never typed (TRAVO)
    Tab, // its own tab, typed
    HiddenBox, // a box that is never shown (loaded and saved)
};

// The values statement a layout sends (sp_PulmoSaveEntry), by its number of arguments.
enum class ValuesForm {
    Eleven = 16, // interpretation and 11 values
    ElevenFlagsDiagnosis = 18, // interpretation, 11 values, device flags, diagnosis
    Eighteen = 25, // interpretation, 18 values, interpretation flags, case number
    Fifteen = 19, // 15 values (the interpretation goes into the header only)
    FifteenTimeCollect = 20, // 15 values and the time of collection
    ArterialNamed = 28, // the named boxes of the arterial blood gas window, its values and its interpretation
    Peak = 9, // peak flow: result date, three trials, pulmonologist, user, height (sp_PulmoSaveResultPeak)
};

// Who the save records.
enum class SaveUserRule {
    CurrentUser, // the login component's current employee code
    CoSigner, // the co-signer when co-signing is on (asked before the save begins), else the current user
};

struct PrintSpec {
    QString report; // the template's file name in Reports/
    int parameters = 5; // how many of: request number, hospital name, address, section, title
    QString caption; // the viewer's caption
    QString button; // "S&ave and Print", "Save/P&rint"
    bool onlyAfterCommittedSave = false;
    bool closesAfter = false; // the window closes once the viewer has closed
};

struct ResultLayout {
    QString window; // the window's name (frmResult, ...), also stored with the result
    QString caption;
    int widthTw = 0, heightTw = 0;
    bool closeBox = true; // the title-bar close box
    bool whiteBack = false;
    QStringList tabs; // captions of sstbResultEntry's tabs
    QList<ValueBox> boxes; // txtEntry(0..)
    QStringList flags; // chkABG(0..) captions, in index order
    QList<TabPlace> flagPlaces; // where each check box stands (empty: beside its box, or in a row under the boxes)
    QList<TabHeading> headings;
    // Headings over the right column's labels, value boxes and normal ranges ("" : none over that one).
    QStringList rangeHeadings;
    bool normalsEditable = false; // txtNormal can be typed in (never loaded or saved)
    Interpretation interpretation = Interpretation::Tab;
    ValuesForm values = ValuesForm::Eleven;
    bool caseNumber = false; // txtCaseNum
    bool diagnosis = false; // txtDiagnosis
    bool technician = false; // txtUserName and TechnicianCode
    bool hiddenInterpretationsButton = true; // cmdListInterpretations, never shown
    SaveUserRule saveUser = SaveUserRule::CurrentUser;
    bool saveCloses = true; // "&Save" closes the window
    PrintSpec print;
    bool printOnly = false; // the "  Print Only" button
    bool askOnExitWhenDirty = true; // "Are you sure you want to exit without saving?"
    int successIcon = 0; // the icon of "Data Successfully Saved!" (a qui::vb... value, 0: none)
    // Fifteen-value windows.
    bool fifteenGrid = false; // boxes 0-6 left, 7-13 right, 14 wide across the bottom
    QStringList columnCaptions; // captions over the value grid's columns (twice: left and right half)
    bool analyzerFrame = false; // "Type Of Analyzer" (I-STAT, ABL), stored nowhere
    bool timeCollect = false; // txtTimeCollect, saved as the values' last argument
    QString pulmonologistRequiredOnSave; // the message when the pulmonologist box is empty ("" : no check)
    QString pulmonologistRequiredOnPrint;
    bool exitTextWhenDirty = false; // no question on close; the exit text when the interpretation is unsaved
    // The arterial blood gas window.
    bool namedProfile = false; // the sample boxes, two pickers and txtResult(0..8) on "Profile"; txtInterpretation
    QString valuesFirstArgument; // "" the save mode; else sent as the values statement's first argument
    bool pulmonologistShown = true; // txtPulmonologist, its button and its label
    QString cancelName = QStringLiteral("cmdCancel"); // the cancel button's name
    QString cancelTrail = QStringLiteral("Click Cancel; "); // what the cancel button writes ("" nothing)
    bool loginUserName = false; // txtUserName shows the login component's current employeename
    bool printedNameParameter = false; // the report's fourth parameter is the printed name, in capitals
    bool tracksDirty = true; // a change of the interpretation sets IsDirty
    // Peak flow window.
    bool peakFlow = false; // the peak flow frame (txtHeight, txtTrials) in place of the value tabs
    bool resultDatePicker = false; // txtResultDate is a date box; the window keeps the time of day it was given
    QString backPicture; // a picture stretched over the window (the frames white on it); "" : none
    QString closeButton = QStringLiteral("&Cancel"); // cmdCancel's caption
};

// The layouts of the windows built so far.
const ResultLayout& travoLayout(); // frmResult
const ResultLayout& defaultLayout(); // frmResultVer3
const ResultLayout& nexowLayout(); // frmResultVer2
const ResultLayout& gavLayout(); // frmResultVer1
const ResultLayout& vokaLayout(); // frmResult_VOKA
const ResultLayout& bezLayout(); // frmResult_BEZ
const ResultLayout& jatLayout(); // frmResult_JAT
const ResultLayout& arterialLayout(); // frmABGResult
const ResultLayout& peakLayout(); // frmResultPeak

// The layout of a window by its name (nullptr for a name no layout has).
const ResultLayout* layoutOf(const QString& window);

// The words that tell the user which window a result was saved in: its caption and the first boxes it
// shows ("\"Pulmonary Result\" window (Sample #, Accession #, Sample Type, ...)"), which tell apart the
// windows that share a caption; a name no layout has is given as it is.
QString windowKnownAs(const QString& window);

// What a window may do with the result stored for its request, by the layout stored with it (nullopt:
// no result is stored; "": saved before results named their window, which every window takes as its
// own). A result another window saved is that window's values in that window's places: this window
// shows none of them in its boxes, never prints it on its own form, and writes over it only once the
// user agreed to replace that window's result (`agreedToReplace` names the window agreed to).
struct StoredResultAccess {
    bool show = true; // its values go into this window's boxes
    bool print = true; // this window's form prints it
    bool write = true; // this window's save may write over it without asking
};
StoredResultAccess storedResultAccess(const std::optional<QString>& storedLayout, const QString& window,
                                      const QString& agreedToReplace = QString());

// What a layout's window holds when it saves.
struct ResultInput {
    QString requestNum; // the request number box, trimmed by the caller
    QString interpretation; // txtResult as it stands
    QStringList values; // txtEntry(0..) as typed
    QList<bool> flags; // chkABG(0..)
    QString caseNumber;
    QString diagnosis;
    QString pulmonologistCode;
    QString user; // who the save records
    QString timeCollect; // the time of collection as the workstation writes it
    // The named boxes of the arterial blood gas window, as typed (the two times as the workstation
    // writes them).
    QString sample, accession, timeAnalysis, timeDrawn, sampleType, temperature, fio2;
    QString resultDate; // the result date and time as the workstation writes it (peak flow)
    QString height; // txtHeight (peak flow)
    QStringList trials; // txtTrials(0..2) as typed (peak flow)
};

// The flag list of the check boxes: "0" or "1" each, followed by "|".
QString flagString(const QList<bool>& flags);
// The check boxes from a saved flag list: the first `count` items ("1" ticks; anything else, or a
// missing item, clears).
QList<bool> loadFlags(const QString& saved, int count);

// The values statement's arguments after the save mode, in order.
QStringList valuesArguments(const ResultLayout& layout, const ResultInput& in);

// The ResultN column box i is saved in and read back from, for layouts that read by name ("" : by
// position).
QString valueColumn(const ResultLayout& layout, int box);

// The header's result text: the interpretation as it stands (empty for the peak flow window, and for
// the arterial blood gas window, whose values carry it).
QString headerResultText(const ResultLayout& layout, const ResultInput& in);

// The procedures that write and read a layout's values.
QString valuesProcedure(const ResultLayout& layout);
QString savedValuesProcedure(const ResultLayout& layout);

// The report's parameters, in order: the request number, then as many of the hospital's name and
// address, the section (or the printed name in capitals, where the layout prints one) and the title as
// the layout's report takes.
QVariantList printParameters(const ResultLayout& layout, const QString& requestNum, const QString& company,
                             const QString& address, const QString& printedName = QString());

} // namespace results
