#pragma once
#include "billing/AssessmentPricing.h"
#include "billing/AssessmentSaver.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
namespace qui {
class EntryGrid;
class ListGrid;
} // namespace qui

// "Cash Assessment Entry": a clerk prices a cash-paying patient's exams, doctors' fees and supplies
// before payment, saves them under a new assessment number and prints the slip.
//
// The grid grdTable is edited through two editors of the window laid over its current cell: txtEntry
// (text) and cboEntry (the Type column). Grid rows count from 1 (row 0 is the header), columns 1 to 13
// as below; column 0 is the fixed selector column.
class frmAssessment : public QWidget {
    Q_OBJECT
public:
    enum Col {
        colDept = 1,
        colCode = 2,
        colParticular = 3,
        colType = 4,
        colPrice = 5,
        colQuantity = 6,
        colAmount = 7,
        colWithItems = 8,
        colPriceEditable = 9,
        colSearchInventory = 10,
        colLocation = 11,
        colInventoryCode = 12,
        colRoutinePrice = 13,
        colCount = 14
    };

    explicit frmAssessment(QWidget* parent = nullptr);

    void Form_Load();

    // ---- 5.201
    void InitGrid();
    void MoveToNextCell();
    void ComputeLineAmount();
    void RefreshGross();
    bool IsExamInOtherRow(int row, const QString& dept, const QString& code) const;
    void LookupItemCode(const QString& code, const QString& dept);
    bool LookupDoctorFee(const QString& code);
    bool IsItemUnique(const QString& dept, const QString& code, int row) const;
    void ClearEntry();

    // Where MoveToNextCell goes from (row, col): a data row and column, the Amount column unlocked
    // first when `unlockAmount`, a row appended first when `append`.
    struct Target {
        int row = 0, col = 0;
        bool unlockAmount = false;
        bool append = false;
    };
    static Target nextCell(int row, int col, int rows, const bool locked[colCount], const QString& dept,
                           const QString& priceEditable);

    // ---- 5.202
    bool LookupExam(const QString& code);
    bool LookupSupplyItem(const QString& code, const QString& location);
    bool ValidateDepartment(const QString& dept);
    void WarnDailyCharges(const QString& examCode);
    void ApplyHolidayRate();
    QString Get_StationID(const QString& roomID);
    bool Check_IfERRate(const QString& idNum);
    double GetERRate(const QString& examID, const QString& rateName);
    void Timer2_Timer();

    // ---- 5.203
    bool SaveAssessment(QString& assessmentNumber);
    void PrintAssessmentSlip(const QString& assessmentNumber);
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

    // ---- 5.204
    bool SearchCashPatient();
    bool SearchRegularPatient();
    bool SearchInPatient();
    bool SearchOutPatient();

    // ---- 5.214
    void Get_Markup();
    void chkStat_Click();
    void chkHoliday_Click();
    void Timer3_Timer();
    void Timer1_Timer();
    void chkStatFee_Click();
    void grdMarkup_Click();
    void ToolbarButton1_Click();

    // ---- the editors and boxes
    void grdTable_EnterCell();
    void grdTable_LeaveCell();
    void grdTable_Click();
    void txtSname_Enter();
    void txtDoctorID_Enter();
    void cmdDoctor_Click();

    // ---- controls
    QRadioButton* optType[3] = {};
    QLineEdit *txtSname = nullptr, *txtFname = nullptr, *txtMname = nullptr;
    QLineEdit *txtHospNum = nullptr, *txtIDNum = nullptr, *txtRoomID = nullptr, *txtRoomClassID = nullptr;
    QGroupBox* fraExams = nullptr;
    QLineEdit *txtDoctorID = nullptr, *txtDoctor = nullptr;
    QPushButton* cmdDoctor = nullptr;
    qui::EntryGrid* grdTable = nullptr;
    QLineEdit* txtEntry = nullptr;
    QComboBox* cboEntry = nullptr;
    QCheckBox *chkStat = nullptr, *chkHoliday = nullptr, *chkStatFee = nullptr;
    QFrame* pctMarkup = nullptr;
    qui::ListGrid* grdMarkup = nullptr;
    QToolButton* ToolbarButton1 = nullptr;
    QLineEdit* txtGross = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdSave = nullptr, *cmdClose = nullptr;
    QLabel* lblHoliday = nullptr;
    QTimer Timer1, Timer2, Timer3;

    // ---- state
    bool mblnColLocked[colCount] = {};
    bool mblnColLookup[colCount] = {};
    int mintColKeyFilter[colCount] = {};
    QString mstrStationID;
    QString mstrUserID;
    QString mstrUserName; // who the slip names: the co-signer, or the current login
    qdb::Money mdblGross;
    int mintMarqueePos = 0;
    qdb::Decimal mdblMarkupPct;

    // Reads and writes the grid's rows as the pricing rules see them.
    QList<pricing::PriceRow> priceRows() const;
    void writePriceRows(const QList<pricing::PriceRow>& rows);
    QList<assessmentsave::Line> saveLines() const;
    assessmentsave::Header saveHeader() const;
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    // The department and code line `row`'s last look-up was made for, kept with the line: Save and
    // Print refuse a line whose Department or Code no longer shows that pair.
    void stampLookedUp(int row, const linelookup::LookedUp& pair);
    std::optional<linelookup::LookedUp> lookedUpOf(int row) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void enterCurrentCell(); // lays the column's editor over the current cell
    void leaveCurrentCell(); // hides both editors
    void focusGrid(); // the grid, with the current cell's editor, takes the focus
    void moveTo(int row, int col); // leave, move, enter
    void txtEntry_Enter();
    void cboEntry_Choose(const QString& text, bool typed);
    void keyArrow(int step);
    bool tellRefusal(const std::optional<assessmentsave::Refusal>& r);
    void patientTaken(bool closeToo);
    void takePatient(const QString& hospNum, const QString& idNum, const QString& last, const QString& first,
                     const QString& middle, const QString& roomClass);
    void printAfterSave(const QString& number);
    // A surcharge pass over every row, then the total it gives.
    void applyPass(const std::function<pricing::PassResult(QList<pricing::PriceRow>&)>& pass);

    // Whether the surcharge tick waits: a dialog stands in front of the window.
    bool repricingHeld() const;
    // The surcharge the boxes give a line now (0 without the boxes in use).
    int surchargeNow() const;
    // What the cell editor types into its cell: a Quantity reprices its line and the total, an
    // Amount the total.
    void cellTyped(int row, int col, const QString& text);
    // The timer's repricing with the boxes as they stand (an Amount being typed is kept when asked).
    void repriceLines(bool keepTyped);
    // Before Save and Print: the open cell is left and every line priced as the boxes give it, so
    // the save stores what the screen shows.
    void settleLines();

    QList<assessmentsave::Line> m_savedLines; // the lines the last save stored, for its slip
    bool m_laying = false; // an editor is being laid over its cell: its text is the cell's own
    bool m_closing = false; // a completed save closes without the question
    // The code the doctor's name box was last filled for (a search, the code "0"): the name box
    // holds that doctor's name, and no other code's.
    QString m_doctorNameCode;
    // After the buttons' checks: a code typed without Enter saves its own doctor's name.
    void settleDoctorName();
    // Before the buttons' checks: each doctor's fee row shows, saves and prints its own code's
    // doctor, also for a code typed without Enter.
    void settleFeeParticulars();
    // The buttons' checks over what the window shows, with the doctor list's answers.
    std::optional<assessmentsave::Refusal> buttonChecks() const;
};
