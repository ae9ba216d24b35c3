#pragma once
#include "platform/db/RecordSet.h"
#include "results/ResultLayout.h"
#include "results/ResultSaver.h"

#include <QList>
#include <QTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;
class QRadioButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
namespace qui {
class DateBox;
}

namespace results {
// Opens the form of `layout`'s window for the request into gobjReport, as that window prints it: its
// report with its parameters, and the window that prints it, under whose labels a result saved
// without a window's name prints.
void openResultReport(const ResultLayout& layout, const QString& requestNum, const QString& printedName);
} // namespace results

// The result window family: one window class per result window of the design, each a ResultForm
// built from its layout description (ResultLayout). The opener hands the request over through the
// contract (PatHospNum, PatIdNum, PatRequestNum, ShowRecord) and shows the window modally; each
// opening is a new window, so every piece of window state starts empty.
class ResultForm : public QWidget {
    Q_OBJECT
public:
    explicit ResultForm(const results::ResultLayout& layout, QWidget* parent = nullptr);

    const results::ResultLayout& layout() const { return m_layout; }

    // The contract, set by the opener in this order before the window is shown.
    QString PatHospNum;
    QString PatIdNum;
    QString PatRequestNum;
    bool ShowRecord = false;

    // Window state.
    QString DoctorCode;
    QString PulmonologistCode;
    QString ExamItemID;
    QString RequestPatientType;
    QString NurseRequestNum;
    bool IsDirty = false;
    qdb::RecordSet rsResult;
    QString TechnicianCode; // layouts with a technician
    QString FlagString; // the flag list of the last save
    bool IsSaved = false; // a save of this opening has committed

    // Controls.
    QGroupBox* fraPatient = nullptr;
    QGroupBox* fraHospital = nullptr;
    QGroupBox* fraRequest = nullptr;
    QLineEdit *txtLname = nullptr, *txtFname = nullptr, *txtMname = nullptr, *txtBdate = nullptr, *txtAge = nullptr,
              *txtSex = nullptr;
    QLineEdit *txtHospNum = nullptr, *txtIdNum = nullptr, *txtAdmDate = nullptr, *txtRoom = nullptr;
    QLineEdit *txtRequestNum = nullptr, *txtTransDate = nullptr, *txtResultDate = nullptr, *txtExamName = nullptr;
    QLineEdit *txtDoctor = nullptr, *txtPulmonologist = nullptr;
    QPushButton *cmdDoctor = nullptr, *cmdPulmonologist = nullptr;
    QLineEdit* txtCaseNum = nullptr; // layouts with a case number
    QLineEdit* txtDiagnosis = nullptr; // layouts with a diagnosis
    QLineEdit* txtUserName = nullptr; // layouts with a technician
    QDateTimeEdit* txtTimeCollect = nullptr; // layouts with a time of collection
    // The arterial blood gas window's named boxes; its value boxes txtResult(0..8) are txtEntry, named
    // "txtResult_<i>", and its interpretation box is txtResult, named "txtInterpretation".
    QLineEdit *txtSample = nullptr, *txtAccession = nullptr, *txtSampleType = nullptr, *txtTemp = nullptr, *txtResult19 = nullptr;
    QDateTimeEdit *txtTimeAnalysis = nullptr, *txtTimeDrawn = nullptr;
    QGroupBox* fraAnalyzer = nullptr; // "Type Of Analyzer": shown on the layouts that have it
    QRadioButton *optISTAT = nullptr, *optABL = nullptr;
    QTabWidget* sstbResultEntry = nullptr;
    QList<QLineEdit*> txtEntry;
    QList<QLineEdit*> txtNormal; // by value box index; null where a box has none
    QList<QCheckBox*> chkABG;
    QTextEdit* txtResult = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdSave = nullptr, *cmdCancel = nullptr, *cmdPrintOnly = nullptr,
                *cmdListInterpretations = nullptr;
    // The peak flow window: its frame, height and trials; the result date box is a date box there.
    QGroupBox* fraPeak = nullptr;
    QLineEdit* txtHeight = nullptr;
    QList<QLineEdit*> txtTrials;
    QLabel* picBackground = nullptr; // the picture stretched over the window
    // Across the top of a window opened on a result another window saved: where it was saved, and
    // that it is not shown here (hidden otherwise).
    QLabel* lblNotShown = nullptr;
    qui::DateBox* resultDateBox() const { return m_resultDateBox; }
    // The result date and time the window saves: the date box's day at the time of day the window
    // was given; "" while the box is empty, the box's text while it holds no whole date.
    QString resultDateText() const;

    void Form_Load();
    void LoadResultHeader();
    // "Data Successfully Saved!" after a committed save; false when nothing was saved (a refusal
    // told, the co-signer left, the replace question answered No).
    bool SaveResult();
    // "  Print Only": the status step of a new result; false (told) when it failed.
    bool SaveStatusOnly();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdPrintOnly_Click();
    void cmdCancel_Click();
    void cmdDoctor_Click();
    void cmdPulmonologist_Click();
    void cmdListInterpretations_Click();
    void txtResult_Change();

    // What the window holds for the values statement.
    results::ResultInput input(const QString& user) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool pulmonologistGiven(const QString& message);
    void build();
    void buildProfile(QWidget* profile, QWidget* interpretation, int pageW);
    void loadProfile();
    void trail(const QString& text);
    void loadSaved(bool showValues);
    void showNotShown(const QString& text);
    void hideNotShown();
    void moveBelowNote(int dy);
    void loadNew();
    void loadPeakValues();
    void showResultDate(const QString& stored);
    void showNewResultMoment(const QString& stored);
    void buildPeakFrame(int top);
    bool printReport();
    bool printable(); // the stored result may be printed on this window's form; else told
    QString saveUser(bool* refused);
    results::StatusStepInput statusInput(const QString& user) const;
    QString printedName() const;

    const results::ResultLayout& m_layout;
    bool m_savedHere = false; // this opening committed a save
    bool m_keptOtherResult = false; // the last save kept another window's result (the user said No)
    qui::DateBox* m_resultDateBox = nullptr;
    int m_noteStrip = 0; // the height the note adds at the top of the window (0: no note)
    QTime m_resultTime; // the time of day the result date box keeps
};

// TRAVO's blood gas window ("A").
class frmResult : public ResultForm {
    Q_OBJECT
public:
    explicit frmResult(QWidget* parent = nullptr);
};

// The default blood gas window ("A" at every client without a layout of its own).
class frmResultVer3 : public ResultForm {
    Q_OBJECT
public:
    explicit frmResultVer3(QWidget* parent = nullptr);
};

// NEXOW's blood gas window ("A"), with device flags and a diagnosis.
class frmResultVer2 : public ResultForm {
    Q_OBJECT
public:
    explicit frmResultVer2(QWidget* parent = nullptr);
};

// The fifteen-value blood gas windows: GAV's ("A"), VOKA's (any exam), BEZ's.
class frmResultVer1 : public ResultForm {
    Q_OBJECT
public:
    explicit frmResultVer1(QWidget* parent = nullptr);
};

class frmResult_VOKA : public ResultForm {
    Q_OBJECT
public:
    explicit frmResult_VOKA(QWidget* parent = nullptr);
};

class frmResult_BEZ : public ResultForm {
    Q_OBJECT
public:
    explicit frmResult_BEZ(QWidget* parent = nullptr);
};

// The fifteen-value window with the time the sample was collected.
class frmResult_JAT : public ResultForm {
    Q_OBJECT
public:
    explicit frmResult_JAT(QWidget* parent = nullptr);
};

// The arterial blood gas window of GOLNEX and GOLVEX (any exam).
class frmABGResult : public ResultForm {
    Q_OBJECT
public:
    explicit frmABGResult(QWidget* parent = nullptr);
};

// TRAVO's peak flow window ("B"): height and three trials.
class frmResultPeak : public ResultForm {
    Q_OBJECT
public:
    explicit frmResultPeak(QWidget* parent = nullptr);
};
