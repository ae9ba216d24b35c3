#pragma once
#include "core/Openers.h"
#include "platform/db/Money.h"
#include "requests/Pricing.h"
#include "requests/RateQueries.h"
#include "requests/RequestRules.h"
#include "requests/RequestSaver.h"

#include <QDateTime>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace qui {
class EntryGrid;
class ListGrid;
} // namespace qui

// The charge request window: one design for admitted patients (frmRequest, "Request Entry") and
// out-patients (frmOutRequest, "OutPatient Request Entry"); what differs is data (Kind below).
//
// The opener sets the public members, then asks the window to load (Form_Load, through the opener
// registry); each opening starts from a fresh window (the window is deleted when it closes).
class RequestEntryWindow : public QWidget {
    Q_OBJECT
public:
    // What differs between the two windows.
    struct Kind {
        requestrates::Kind kind;
        const char* title;
        int widthTw, heightTw;
        const char* openText; // trail texts
        const char* exitText;
        const char* legend; // the department codes legend
        const char* readerName; // header of column 9
        const char* readerFee; // header of column 10
        int readerWidthTw; // columns 8 to 10
        bool tooltipCells; // cells in the tooltip background colour
    };
    static const Kind& inPatientKind();
    static const Kind& outPatientKind();

    // ---- RequestEntryForm (set by the opener before the load)
    QString PatIdNum; // frmRequest: admission number
    QString IdNumber; // frmOutRequest: registration number
    QString PatientType = QStringLiteral("I");
    bool NurseCommnunication = false;
    QString RefNurseReq;
    QString RequestingNurse;
    QString NursingRemarks;
    bool CashBasis = false;
    QString CashOrNum;
    qdb::Money CashPrice;
    bool ShowListPatient = false;

    // ---- window variables (fresh at each opening)
    bool mblnDirty = false;
    bool mblnSaving = false;
    bool mblnSaved = false;
    bool mblnLookupFailed = false;
    bool mblnBackToCode = false;
    QStringList mstrNurseReqNums;
    QString mstrDoctorID;
    QString mstrRoomClass;
    QString mstrIsHmo;
    QString mstrRefNum;
    QString mstrFormType;
    QDateTime mvarServerNow;
    qdb::Money mdblWorkPrice;
    qdb::Decimal mdblMarkupPct;
    qdb::Money mdblGross;
    int mintFlashStep = 0;
    int mintMarqueePos = 0;

    bool isInPatient() const { return m_kind.kind == requestrates::Kind::InPatient; }
    QString patientNumber() const { return isInPatient() ? PatIdNum : IdNumber; }

    // The load's steps; throws when a query fails (the opener's guard tells it; the window does not
    // open).
    void Form_Load();
    // Lays the grid out for `rows` rows (header row included) and applies the settings.
    void Initialize_TableInput(int& rows);
    // Patient header helpers (the load uses them).
    QString ComputeAge(const QString& birthDate);
    QString GetPrecaution(const QString& number);
    void refreshPrecaution();

    // Rate queries on the window's patient kind.
    bool IsFixrateComm(const QString& examCode);
    bool GetCompanyPrice(const QString& number);
    bool isWexmoraPatient(const QString& number);
    bool Check_IfInterNationalRate(const QString& number);
    qdb::Money GetInterNationalRate(const QString& examCode, const QString& cls);

    // Grid rules on the current lines.
    QList<requestrules::GridLine> gridLines() const;
    bool IsDuplicateItem(const QString& code, const QString& dept);
    void showTotal();

    // ---- Lookups of a line (the current row of the grid)
    // The key of the pair a line was last looked up for (hidden row value, linelookup::toValue): a
    // department check stamps its department, a code look-up its department and code, a preloaded
    // line arrives with its own. Save and Print refuse a line that no longer holds its pair.
    static constexpr const char* kLookedUpKey = "LookedUp";
    // Stamps `row` as looked up for the Dept. it holds and `code` ("" after a department check).
    void stampLookedUp(int row, const QString& code);
    void LookupDoctorFee(const QString& code);
    void WarnDailyCharges(const QString& code);
    void LookupExam(const QString& key);
    // A supply or medicine line: the typed code (a number) or the drug list's pick, priced by the
    // window's selling price (VOKA company accounts: the company price). False: nothing written.
    bool LookupSupplyItem(const QString& code, const QString& location);
    // The price of an exam just chosen, by the window's chain (facts asked afresh).
    qdb::Money examPrice(const QString& code);

    // ---- Stat and holiday surcharges, holiday rate, marquee
    void chkStat_Click();
    void chkHoliday_Click();
    void Timer1_Timer();
    void ApplyHolidayRate();
    void Timer2_Timer();
    // ---- Mark-up fee
    void chkStatFee_Click();
    void Get_Markup();
    void grdMarkup_Click(int row);
    void ToolbarButton1_Click();
    // The lines as the pricing rules see them, and back (only changed cells are written).
    QList<pricing::PriceRow> priceRows() const;
    void writePriceRows(const QList<pricing::PriceRow>& before, const QList<pricing::PriceRow>& after);
    // A tick waits while a cell is being edited, a look-up or the save runs, or a dialog is up.
    bool repricingHeld() const;
    // The surcharge pass of the boxes' states (Type marked after a Stat click); true when a cell
    // changed. A tick moves the cursor only when it changed a cell.
    bool surcharge(bool markStat, bool tick);
    // The surcharge the boxes give a line now: both 50, one 30, neither (or the boxes not in use) 0.
    int surchargeNow() const;
    // Before Save and Print: the cell being typed is stored and checked, and every priced line
    // takes the boxes' surcharge at once, so the save stores what the screen shows. False when the
    // typed cell was refused (told).
    bool settleLines();
    // The key of a line's applied mark-up (hidden row value, a decimal text; none when absent).
    static constexpr const char* kMarkupKey = "MarkupPct";
    // The key of a preloaded line's base amount (hidden row value, the nurse's amount as "0.00"):
    // repricing multiplies it; a Price, Quantity or Amount set afterwards ends it.
    static constexpr const char* kBaseKey = "BaseAmount";

    // ---- Saving: Save and Print, the request save, the charge slip (frmRequestEntry_Save.cpp)
    // The key of a preloaded line's nurse request number (hidden row value; none on a typed line).
    static constexpr const char* kNurseReqKey = "NurseReqNum";
    void cmdSave_Click();
    void cmdSavePrint_Click();
    // Checks and saves the lines (mblnSaved tells whether a save completed); throws when the save
    // fails, with nothing written.
    void SaveRequest();
    // Writes the saved lines into the print buffer under mstrRefNum and shows the slip.
    void PrintChargeSlip();
    QList<requestsave::Line> m_savedLines; // the lines the last completed save stored
    // The grid's lines and the header as the save reads them.
    QList<saverules::Row> saveRows() const;
    requestsave::Header saveHeader() const;
    QString mstrSaveUser; // the user code and name the slip prints (the co-signer or the login)
    QString mstrSaveUserName;

    void cmdClose_Click();
    void cmdPrecaution_Click();
    void cmdCDF_Click();
    void Timer3_Timer();
    void grdInput_CellChange(int row, int col);

    // ---- Grid editing, requesting doctor, preloaded lines (frmRequestEntry_Editing.cpp)
    void grdInput_EnterCell(int row, int col);
    void grdInput_ButtonClick(int row, int col);
    void grdInput_KeyPress(int keyAscii);
    void grdInput_GotFocus();
    void txtDoctorID_KeyPress(); // Enter in the doctor code box
    void cmdDoctor_Click();
    void txtDoctor_KeyPress(); // Enter in the doctor name box
    // Load step 6 in nurse-request mode: the pending lines of the nurse's request.
    void PreloadNurseRequest();
    // (A preloaded line keeps its nurse request number under kNurseReqKey; added lines have none,
    // and the value moves with its line on F3.)
    // Step A (the department check of the current line): true when the Dept. names a revenue.
    // `failureTold`: the in-patient window empties the cell and sets mblnLookupFailed on failure.
    bool departmentCheck(const QString& text, bool failureTold);
    void duplicateCheck(); // step B
    void itemLookup(bool keyEvent); // step C
    void amountCheck(bool keyEvent); // step D
    // A Quantity committed by Enter or the cell button: its factor and the line's amount; false
    // when it was refused (the cursor stays on Quantity).
    bool quantityCommitted(bool keyEvent);

    // Controls, by their design names.
    QGroupBox* fraPatient = nullptr;
    QGroupBox* fraHospital = nullptr;
    QGroupBox* fraExams = nullptr;
    QLineEdit *txtLname, *txtFname, *txtMname, *txtBdate, *txtHeight, *txtSex, *txtAge, *txtWeight, *txtBloodType;
    QLineEdit *txtHospNum, *txtIdNum, *txtAdmDate, *txtRoom, *txtDoctorID, *txtDoctor, *txtCompany, *txtOrNo, *txtAmount,
        *txtGross;
    QLabel *lblOrNum, *lblAmount, *lblWexmora, *lblCS, *lblPH, *lblHoliday, *lblLegend;
    QPushButton *cmdDoctor, *cmdPrecaution, *cmdCDF, *cmdSavePrint, *cmdSave, *cmdClose;
    QCheckBox *chkStatFee, *chkStat, *chkHoliday;
    qui::EntryGrid* grdInput = nullptr;
    QWidget* pctMarkup = nullptr;
    QLabel* Image2 = nullptr;
    QToolButton* ToolbarButton1 = nullptr;
    qui::ListGrid* grdMarkup = nullptr;
    int m_busy = 0; // lookups under way (a tick waits)
    bool m_writingPrices = false; // the pricing rules are writing the lines
    QTimer Timer1, Timer2, Timer3;

    // The two face colours the flash set last.
    QColor precautionFirst() const { return m_faceFirst; }
    QColor precautionSecond() const { return m_faceSecond; }

protected:
    RequestEntryWindow(const Kind& kind, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    void wireEditing();
    void lineChanged(int row, int col);
    void doctorChosen(const QString& name);
    // The code the name box was last filled for (the load, a search, the code "0"): the name box
    // holds that doctor's name, and no other code's.
    QString m_doctorNameCode;
    // The cell the cursor entered last and its text then (what a refused typed value goes back to).
    struct EnteredCell {
        int row = -1, col = -1;
        QString text;
    } m_entered;
    bool m_checking = false; // a typed value is being checked
    int m_refusedCol = -1; // the typed cell whose value was refused just now (told once)

    void connectSaveCommands(); // frmRequestEntry_Save.cpp
    bool saveChecksPass();
    void tellRefusal(const saverules::Refusal& r); // told; the cursor to the doctor's code or the line's cell
    void printAfterSave();
    void trail(const QString& text);
    void Form_Unload();
    void paintPrecautionFace();

    const Kind& m_kind;
    bool m_unloaded = false;
    openers::CdfSummary m_cdf; // the figures of the load's CDF summary, shown by cmdCDF
    QColor m_faceFirst, m_faceSecond;
};

class frmRequest : public RequestEntryWindow {
    Q_OBJECT
public:
    explicit frmRequest(QWidget* parent = nullptr);
    bool Check_IfHMO(const QString& number);
    bool Check_IfICURate(const QString& number);
    qdb::Money GetICURate(const QString& examCode);
};

class frmOutRequest : public RequestEntryWindow {
    Q_OBJECT
public:
    explicit frmOutRequest(QWidget* parent = nullptr);
    void Initialize_TableInput();
    bool Check_IfERRate(const QString& number);
    qdb::Money GetERRate(const QString& examCode);
};
