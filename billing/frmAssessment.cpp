/*
 * A cash assessment window. First a patient is found by last name in the way the chosen patient
 * type asks. Then exam, doctor-fee and stock lines are entered in a grid, through one line editor
 * and one ROUTINE/STAT drop-down that are laid over the current cell. Return settles a cell:
 * Department validates the revenue code, Code looks the item up by its department's lookup kind,
 * and Quantity and Amount recompute the line and the total; MoveToNextCell then picks the next
 * open cell. Zero-width columns and a per-row looked-up value carry what the pricing and save
 * checks need later. Save and Print check the lines, save in one transaction and close the window.
 */
#include "billing/frmAssessment.h"

#include "billing/frmCashWalkIn.h"
#include "core/ChargePricing.h"
#include "core/DoctorCode.h"
#include "core/clsRevenueCode.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/clsOutpatientSearch.h"
#include "patients/clsRegularPatientSearch.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Reason.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypingLimit.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QToolButton>

using namespace modGlobals;
using qui::Tw;

namespace {

qdb::Database& db() { return modGlobals::connection(); }

// The grid row value that keeps the pair a line was last looked up for.
const QString kLookedUp = QStringLiteral("lookedUp");

// Lower-cases the text and capitalises each letter that starts it or follows a character that is
// neither letter nor digit: "CHEST X-RAY" becomes "Chest X-Ray", while "2ND" becomes "2nd".
QString properCase(const QString& s)
{
    QString out = s.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = !c.isLetterOrNumber();
    }
    return out;
}

} // namespace

frmAssessment::frmAssessment(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Cash Assessment Entry"));
    setFixedSize(qui::twSize(11160 - 120, 8415 - 405));

    auto* band = qui::label(this, "lblHeader", QStringLiteral("Assessment Entry     "), Tw{0, 0, 11040, 495});
    band->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    band->setFont(qui::designFont(QStringLiteral("Verdana"), 14.25, true));

    // Patient
    QGroupBox* fraType = qui::frame(this, "fraType", QStringLiteral("Patient Type"), Tw{120, 540, 2400, 1200});
    const char* typeNames[3] = {"&Walk-In", "&Out - Patient", "&In - Patient"};
    for (int i = 0; i < 3; ++i) {
        optType[i] = qui::optionButton(fraType, QStringLiteral("optType_%1").arg(i).toLatin1().constData(),
                                       QString::fromLatin1(typeNames[i]), Tw{120, 240 + i * 300, 2100, 255});
    }
    QGroupBox* fraName = qui::frame(this, "fraName", QStringLiteral("Patient's Name"), Tw{2640, 540, 8280, 1200});
    qui::label(fraName, "", QStringLiteral("Last Name "), Tw{120, 270, 1200, 255});
    txtSname = qui::textBox(fraName, "txtSname", Tw{1320, 240, 2800, 285});
    qui::label(fraName, "", QStringLiteral("First Name  "), Tw{4200, 270, 1200, 255});
    txtFname = qui::textBox(fraName, "txtFname", Tw{5400, 240, 2760, 285});
    qui::label(fraName, "", QStringLiteral("Middle Name "), Tw{120, 630, 1200, 255});
    txtMname = qui::textBox(fraName, "txtMname", Tw{1320, 600, 2800, 285});
    for (QLineEdit* b : {txtSname, txtFname, txtMname})
        qui::limitTyping(b, 30);
    txtFname->setReadOnly(true);
    txtMname->setReadOnly(true);
    txtHospNum = qui::textBox(fraName, "txtHospNum", Tw{4200, 600, 900, 285});
    txtIDNum = qui::textBox(fraName, "txtIDNum", Tw{5160, 600, 900, 285});
    txtRoomID = qui::textBox(fraName, "txtRoomID", Tw{6120, 600, 900, 285});
    txtRoomClassID = qui::textBox(fraName, "txtRoomClassID", Tw{7080, 600, 900, 285});
    // These boxes hold the chosen patient's hospital number, ID number, room and room class;
    // pricing and saving read them, and the user never sees or edits them.
    for (QLineEdit* b : {txtHospNum, txtIDNum, txtRoomID, txtRoomClassID}) {
        b->setVisible(false);
        b->setEnabled(false);
    }

    // Examinations
    fraExams = qui::frame(this, "fraExams", QStringLiteral("Examinations"), Tw{120, 1800, 10800, 5040});
    qui::label(fraExams, "", QStringLiteral("Requesting Doctor"), Tw{120, 270, 1800, 255});
    txtDoctorID = qui::textBox(fraExams, "txtDoctorID", Tw{1980, 240, 1000, 285});
    cmdDoctor = qui::button(fraExams, "cmdDoctor", QStringLiteral("..."), Tw{3000, 240, 375, 285});
    txtDoctor = qui::textBox(fraExams, "txtDoctor", Tw{3420, 240, 5000, 285});
    chkStatFee = qui::checkBox(fraExams, "chkStatFee", QStringLiteral("Mark-up Fee"), Tw{9240, 120, 1440, 255});
    chkStatFee->setFont(qui::designFont(QStringLiteral("Verdana"), 8.25));
    // Form_Load shows this box when the mark-up switch allows it.
    chkStatFee->setVisible(false);
    grdTable = new qui::EntryGrid(fraExams);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setGeometry(qui::twRect(120, 600, 10560, 3540));
    txtEntry = qui::textBox(fraExams, "txtEntry");
    txtEntry->setFrame(false);
    qui::setBackColor(txtEntry, QColor(Qt::cyan));
    txtEntry->setVisible(false);
    cboEntry = qui::comboBox(fraExams, "cboEntry", qui::ComboStyle::DropDownList);
    qui::setBackColor(cboEntry, QColor(Qt::cyan));
    cboEntry->setVisible(false);
    chkStat = qui::checkBox(fraExams, "chkStat", QStringLiteral("&Stat"), Tw{120, 4200, 1300, 255});
    chkHoliday = qui::checkBox(fraExams, "chkHoliday", QStringLiteral("&Holiday/Sunday/After 5 P.M."), Tw{1560, 4200, 3300, 255});
    for (QCheckBox* c : {chkStat, chkHoliday}) {
        c->setFont(qui::designFont(QStringLiteral("Tahoma"), 9.75));
        c->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    }
    qui::label(fraExams, "", QStringLiteral("Total Amount"), Tw{7200, 4230, 1300, 255});
    txtGross = qui::textBox(fraExams, "txtGross", Tw{8520, 4200, 2160, 315});
    txtGross->setReadOnly(true);
    txtGross->setAlignment(Qt::AlignRight);
    txtGross->setStyleSheet(QStringLiteral("color: red;"));
    qui::keepTextWhole(txtGross); // a total too large for the box is shown in a smaller type

    // The mark-up table's panel: ticking Mark-up Fee shows it, and its x button, a pick in the
    // table, unticking the box or the holiday step hide it.
    pctMarkup = new QFrame(fraExams);
    pctMarkup->setObjectName(QStringLiteral("pctMarkup"));
    pctMarkup->setFrameShape(QFrame::Box);
    pctMarkup->setGeometry(qui::twRect(3570, 750, 3375, 2205));
    qui::label(pctMarkup, "", QStringLiteral("Mark-up Fee"), Tw{45, 45, 3000, 255});
    ToolbarButton1 = qui::toolButton(pctMarkup, "ToolbarButton1", QStringLiteral("Close"), Tw{3060, 45, 255, 255});
    ToolbarButton1->setText(QStringLiteral("x"));
    grdMarkup = qui::grid(pctMarkup, "grdMarkup", Tw{45, 390, 3285, 1755});
    pctMarkup->setVisible(false);

    // Buttons
    QGroupBox* fraButtons = qui::frame(this, "fraButtons", QString(), Tw{120, 6900, 10800, 735});
    qui::label(fraButtons, "", QStringLiteral("Dept. Codes:  PA - Pulmonary  "), Tw{120, 270, 4000, 255});
    cmdPrint = qui::button(fraButtons, "cmdPrint", QStringLiteral("P&rint"), Tw{6000, 150, 1500, 495});
    cmdSave = qui::button(fraButtons, "cmdSave", QStringLiteral("&Save"), Tw{7560, 150, 1500, 495});
    cmdClose = qui::button(fraButtons, "cmdClose", QStringLiteral("&Close"), Tw{9120, 150, 1500, 495});
    lblHoliday = qui::label(this, "lblHoliday", QString(), Tw{120, 7650, 10800, 360}); // inside the window
    lblHoliday->setFont(qui::designFont(QStringLiteral("Verdana"), 14.25));
    lblHoliday->setAlignment(Qt::AlignCenter);
    lblHoliday->setStyleSheet(QStringLiteral("color: blue;"));

    // Timer3 reprices the lines each second once Form_Load starts it; Timer2 steps the holiday
    // marquee every quarter second.
    Timer1.setInterval(1);
    Timer2.setInterval(250);
    Timer3.setInterval(1000);

    // The grid: cells change only through the window's editors; moves raise leave and enter at once.
    grdTable->SetCodeOnly(true);
    grdTable->SetImmediateCellEvents(true);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);

    qui::installUpperCase(txtSname);
    qui::installUpperCase(txtMname);
    txtEntry->installEventFilter(this);
    cboEntry->installEventFilter(this);

    // The exam frame is usable only while a last name is typed, so clearing the name locks the
    // grid.
    qui::connectGuarded(txtSname, &QLineEdit::textChanged, this, tr("Last Name"),
                        [this](const QString& t) { fraExams->setEnabled(!t.isEmpty()); });
    qui::connectGuarded(txtSname, &QLineEdit::returnPressed, this, tr("Search"), &frmAssessment::txtSname_Enter);
    // Return in the middle name or the doctor name puts the cursor into the grid's current cell,
    // with its editor open.
    qui::connectGuarded(txtMname, &QLineEdit::returnPressed, this, tr("Middle Name"), &frmAssessment::focusGrid);
    qui::connectGuarded(txtDoctorID, &QLineEdit::returnPressed, this, tr("Doctor"), &frmAssessment::txtDoctorID_Enter);
    qui::connectGuarded(txtDoctor, &QLineEdit::returnPressed, this, tr("Doctor"), &frmAssessment::focusGrid);
    qui::onClick(cmdDoctor, this, &frmAssessment::cmdDoctor_Click);
    qui::connectGuarded(grdTable, &qui::EntryGrid::EnterCell, this, tr("Enter a cell"), &frmAssessment::grdTable_EnterCell);
    qui::connectGuarded(grdTable, &qui::EntryGrid::LeaveCell, this, tr("Leave a cell"), &frmAssessment::grdTable_LeaveCell);
    qui::connectGuarded(grdTable, &QAbstractItemView::clicked, this, tr("Enter a cell"), &frmAssessment::grdTable_Click);
    // m_laying is set while an editor is being filled, so loading a cell's text is not taken as
    // typing; cellTyped recomputes the line.
    qui::connectGuarded(txtEntry, &QLineEdit::textChanged, this, tr("Edit a cell"), [this](const QString& t) {
        if (!m_laying && !txtEntry->isHidden())
            cellTyped(grdTable->Row(), grdTable->Col(), t);
    });
    // activated fires only for a pick from the list; S and R keys are handled in eventFilter.
    qui::connectGuarded(cboEntry, &QComboBox::activated, this, tr("Type"),
                        [this](int i) { cboEntry_Choose(cboEntry->itemText(i), false); });
    qui::onClick(chkStat, this, &frmAssessment::chkStat_Click);
    qui::onClick(chkHoliday, this, &frmAssessment::chkHoliday_Click);
    qui::onClick(chkStatFee, this, &frmAssessment::chkStatFee_Click);
    qui::connectGuarded(grdMarkup, &QTableView::clicked, this, tr("Mark-up Fee"), &frmAssessment::grdMarkup_Click);
    qui::onClick(ToolbarButton1, this, &frmAssessment::ToolbarButton1_Click);
    qui::onClick(cmdSave, this, &frmAssessment::cmdSave_Click);
    qui::onClick(cmdPrint, this, &frmAssessment::cmdPrint_Click);
    qui::onClick(cmdClose, this, &frmAssessment::cmdClose_Click);
    qui::connectGuarded(&Timer1, &QTimer::timeout, this, tr("Timer"), &frmAssessment::Timer1_Timer);
    qui::connectGuarded(&Timer2, &QTimer::timeout, this, tr("Holiday greeting"), &frmAssessment::Timer2_Timer);
    qui::connectGuarded(&Timer3, &QTimer::timeout, this, tr("Surcharges"), &frmAssessment::Timer3_Timer);
}

// ---- Loading and closing ------------------------------------------------------------------------

void frmAssessment::Form_Load()
{
    // 1.
    lblHoliday->setText(QString());
    InitGrid();
    // The same rule as the last-name handler: without a name the exam frame stays disabled.
    fraExams->setEnabled(!txtSname->text().isEmpty());
    txtDoctor->setEnabled(false); // a name is typed only after the code "0"
    m_doctorNameCode.clear();
    // 2.
    cmdSave->setEnabled(false);
    cmdPrint->setEnabled(false);
    // 3.
    optType[0]->setVisible(gblnAllowWalkInEntry);
    // 4.
    cboEntry->clear();
    cboEntry->addItems({QStringLiteral("ROUTINE"), QStringLiteral("STAT")});
    // 5.
    chkStatFee->setVisible(gblnAllowMarkup);
    // The Stat and Holiday boxes appear only when surcharges are on, which also gates every
    // repricing handler.
    chkStat->setVisible(gblnIsMarkup);
    chkHoliday->setVisible(gblnIsMarkup);
    // The one-second repricing runs only from here on.
    Timer3.start();
    qui::focusOnShow(this, txtSname);
}

void frmAssessment::closeEvent(QCloseEvent* e)
{
    // Asks before closing while a last name is typed. Save and Print set m_closing after a
    // successful save and clear the name, so they close without the question.
    if (!m_closing && !txtSname->text().isEmpty() &&
        qui::msgBox(QStringLiteral("Abandon current entry?"), qui::vbYesNo | qui::vbQuestion) != qui::vbYes) {
        e->ignore();
        return;
    }
    // The timers stop on every close that goes ahead, so their handlers no longer run.
    Timer1.stop();
    Timer2.stop();
    Timer3.stop();
    e->accept();
    QWidget::closeEvent(e);
}

void frmAssessment::cmdClose_Click() { close(); }

// ---- The grid -----------------------------------------------------------------------------------

QString frmAssessment::cell(int row, int col) const { return grdTable->CellText(row, col); }

void frmAssessment::setCell(int row, int col, const QString& text) { grdTable->SetCellText(row, col, text); }

// Keeps on the row the department, code and lookup kind it was last settled with; saveLines hands
// this to the save checks through lookedUpOf.
void frmAssessment::stampLookedUp(int row, const linelookup::LookedUp& pair)
{
    grdTable->SetRowValue(row, kLookedUp, linelookup::toValue(pair));
}

std::optional<linelookup::LookedUp> frmAssessment::lookedUpOf(int row) const
{
    return linelookup::fromValue(grdTable->RowValue(row, kLookedUp));
}

void frmAssessment::InitGrid()
{
    // The header row, the columns' widths and the tables first: the grid enters its first cell as
    // soon as it has one, and the editor is laid over that cell as the columns then stand.
    grdTable->SetCols(colCount);
    grdTable->SetRows(1);
    const QStringList headers = {QString(),
                                 QStringLiteral("Department"),
                                 QStringLiteral("Code"),
                                 QStringLiteral("Particular"),
                                 QStringLiteral("Type"),
                                 QStringLiteral("Price"),
                                 QStringLiteral("Quantity"),
                                 QStringLiteral("Amount"),
                                 QStringLiteral("With Items"),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QStringLiteral("Inventory Code"),
                                 QStringLiteral("RoutinePrice")};
    for (int c = 0; c < colCount; ++c)
        grdTable->SetCellText(0, c, headers[c]);
    // Amount holds 999999999.99 whole (the largest typed fee, 99,999,999.00, and 9,999 at a price of
    // 66,000.00 with both surcharges), Particular and Type giving it the room, so that every column
    // stays in view beside the vertical scroll bar; a larger price or amount widens its column.
    grdTable->SetColumnWidths({200, 1200, 800, 3400, 1200, 1000, 1000, 1500, 0, 0, 0, 0, 0, 0});
    grdTable->SetColumnFitsContents(colPrice, true);
    grdTable->SetColumnFitsContents(colAmount, true);
    // At first only Department, Code, Type and Quantity open an editor. Amount is one flag for the
    // whole window: a doctor fee, an MD department or an editable price unlocks it, and each
    // Department Enter locks it again. Only Code is looked up. Filter 1 turns Department and Code
    // into capitals, 2 limits Quantity to number characters, and 3 marks Price.
    for (int c = 1; c < colCount; ++c) {
        mblnColLocked[c] = !(c == colDept || c == colCode || c == colType || c == colQuantity);
        mblnColLookup[c] = c == colCode;
        mintColKeyFilter[c] = (c == colDept || c == colCode) ? 1 : c == colQuantity ? 2 : c == colPrice ? 3 : 0;
    }
    grdTable->SetRows(2); // the empty line: its first cell is entered now
}

QList<pricing::PriceRow> frmAssessment::priceRows() const
{
    // One PriceRow per entry line, so row 1 is index 0; the last field is left at its default.
    QList<pricing::PriceRow> rows;
    for (int r = 1; r < grdTable->Rows(); ++r)
        rows.append({cell(r, colDept), cell(r, colType), cell(r, colPrice), cell(r, colQuantity), cell(r, colAmount), {}});
    return rows;
}

void frmAssessment::writePriceRows(const QList<pricing::PriceRow>& rows)
{
    // Writes back Type, Price and Amount only where the text differs; rows past the grid's end are
    // ignored.
    for (int i = 0; i < rows.size() && i + 1 < grdTable->Rows(); ++i) {
        const int r = i + 1;
        if (cell(r, colType) != rows[i].type)
            setCell(r, colType, rows[i].type);
        if (cell(r, colPrice) != rows[i].price)
            setCell(r, colPrice, rows[i].price);
        if (cell(r, colAmount) != rows[i].amount)
            setCell(r, colAmount, rows[i].amount);
    }
}

int frmAssessment::surchargeNow() const
{
    return assessmentpricing::surchargeNow(gblnIsMarkup, chkStat->isChecked(), chkHoliday->isChecked());
}

void frmAssessment::ComputeLineAmount()
{
    const int r = grdTable->Row();
    const QList<pricing::PriceRow> rows = priceRows();
    // Only the current row is repriced, with the surcharge the boxes give now; the heading row or
    // a row past the lines does nothing.
    if (r < 1 || r > rows.size())
        return;
    // A doctor's fee is typed without a price: it keeps its fee.
    if (const std::optional<QString> amount = assessmentpricing::computedAmount(rows[r - 1], surchargeNow()))
        setCell(r, colAmount, *amount);
}

void frmAssessment::cellTyped(int row, int col, const QString& text)
{
    setCell(row, col, text);
    // The line follows its quantity at once, however the cell is left afterwards (Enter, a click,
    // Save or Print): a quantity that Enter would refuse leaves the amount until it is mended.
    if (col == colQuantity && assessmentpricing::quantityAccepted(text)) {
        ComputeLineAmount();
        RefreshGross();
    } else if (col == colAmount) {
        RefreshGross();
    }
}

void frmAssessment::settleLines()
{
    // The cell being typed is left: the surcharges the boxes give are on every priced line now,
    // not a tick later.
    leaveCurrentCell();
    repriceLines(false);
}

void frmAssessment::RefreshGross()
{
    // The total of every line, kept in mdblGross for the other passes.
    mdblGross = pricing::gross(priceRows());
    txtGross->setText(mdblGross.toString());
}

bool frmAssessment::IsExamInOtherRow(int row, const QString& dept, const QString& code) const
{
    // A clash needs the same department and the same code on another row, so one code may stand
    // under two departments.
    for (int r = 1; r < grdTable->Rows(); ++r)
        if (r != row && cell(r, colDept) == dept && cell(r, colCode) == code)
            return true;
    return false;
}

bool frmAssessment::IsItemUnique(const QString& dept, const QString& code, int row) const
{
    return !IsExamInOtherRow(row, dept, code);
}

void frmAssessment::ClearEntry()
{
    // Empties the patient boxes, drops every line by shrinking to the heading row, and lets
    // InitGrid rebuild the tables and one empty line.
    for (QLineEdit* b : {txtSname, txtFname, txtMname, txtHospNum, txtIDNum})
        b->clear();
    grdTable->SetRows(1);
    InitGrid();
}

frmAssessment::Target frmAssessment::nextCell(int row, int col, int rows, const bool locked[colCount], const QString& dept,
                                              const QString& priceEditable)
{
    Target t;
    bool lock[colCount];
    // Works on a copy of the lock table, so deciding changes nothing; the caller applies
    // unlockAmount.
    std::copy(locked, locked + colCount, lock);
    // 1.
    if (priceEditable == QLatin1String("Y")) {
        t.unlockAmount = true;
        lock[colAmount] = false;
    }
    int target = 0;
    // On an MD line the cursor goes straight to Amount only from Department or Code; from any
    // later column target stays 0 and the cursor wraps to the next row, even past an open Type or
    // Quantity.
    if (dept == QLatin1String("MD")) {
        // 2.
        t.unlockAmount = true;
        lock[colAmount] = false;
        if (col == colDept || col == colCode)
            target = colAmount;
    } else {
        // 3.
        for (int c = col + 1; c < colCount; ++c)
            if (!lock[c]) {
                target = c;
                break;
            }
    }
    if (target != 0) {
        t.row = row;
        t.col = target;
        return t;
    }
    // 4.
    t.row = row + 1;
    // On row 3 of a grid of 4 rows (the heading and 3 lines), row + 1 = 4 reaches the count, so
    // the caller adds a row before moving.
    t.append = row + 1 >= rows;
    for (int c = 1; c < colCount; ++c)
        if (!lock[c]) {
            t.col = c;
            break;
        }
    return t;
}

void frmAssessment::MoveToNextCell()
{
    const int r = grdTable->Row();
    const Target t = nextCell(r, grdTable->Col(), grdTable->Rows(), mblnColLocked, cell(r, colDept), cell(r, colPriceEditable));
    // The unlock goes into the window's table, so Amount stays open for later lines until a
    // Department Enter locks it again.
    if (t.unlockAmount)
        mblnColLocked[colAmount] = false;
    if (t.append)
        grdTable->SetRows(grdTable->Rows() + 1);
    moveTo(t.row, t.col);
}

void frmAssessment::moveTo(int row, int col)
{
    // A move to the cell already current re-runs leave and enter here, so its editor reopens as it
    // would after a real move.
    if (row == grdTable->Row() && col == grdTable->Col()) {
        leaveCurrentCell();
        enterCurrentCell();
        return;
    }
    grdTable->SetRowCol(row, col); // raises leave, then enter
}

void frmAssessment::grdTable_LeaveCell() { leaveCurrentCell(); }

void frmAssessment::grdTable_EnterCell() { enterCurrentCell(); }

// A click enters the cell clicked, also the current one whose editor was left (Esc).
void frmAssessment::grdTable_Click()
{
    // Only when neither editor is open, so a click does not reload an editor that is being typed
    // in.
    if (txtEntry->isHidden() && cboEntry->isHidden())
        enterCurrentCell();
}

void frmAssessment::focusGrid()
{
    if (!grdTable->isEnabled() || !fraExams->isEnabled())
        return;
    grdTable->setFocus();
    enterCurrentCell(); // the current cell's editor takes what is typed next
}

// Hides both editors. Their text is already in the cell through cellTyped or cboEntry_Choose, so
// nothing is written here.
void frmAssessment::leaveCurrentCell()
{
    txtEntry->setVisible(false);
    cboEntry->setVisible(false);
    if (grdTable->isEnabled() && fraExams->isEnabled() && isVisible())
        grdTable->setFocus();
}

void frmAssessment::enterCurrentCell()
{
    const int r = grdTable->Row();
    const int c = grdTable->Col();
    // The heading row, the fixed column and locked columns get no editor.
    if (r < 1 || c < 1 || c >= colCount || mblnColLocked[c])
        return;
    const QRect at = grdTable->CellRect(r, c).translated(grdTable->pos());
    const QScopedValueRollback<bool> laying(m_laying, true);
    if (c == colType) {
        // An empty Type cell starts from "ROUTINE"; a set one keeps its text and the line its price.
        QString text = cell(r, c);
        if (text.isEmpty()) {
            text = QStringLiteral("ROUTINE");
            setCell(r, c, text);
        }
        cboEntry->setCurrentIndex(cboEntry->findText(text));
        // The drop-down keeps its own height and takes only the cell's position and width.
        cboEntry->setGeometry(at.x(), at.y(), at.width(), cboEntry->sizeHint().height());
        cboEntry->setVisible(true);
        cboEntry->raise();
        cboEntry->setFocus();
        return;
    }
    QString text = cell(r, c);
    // An empty Quantity starts at 1 and is written to the cell too, so a line passed through
    // without typing bills one.
    if (c == colQuantity && text.isEmpty()) {
        text = QStringLiteral("1");
        setCell(r, c, text);
    }
    txtEntry->setText(text);
    txtEntry->setGeometry(at);
    txtEntry->setVisible(true);
    txtEntry->raise();
    txtEntry->selectAll();
    txtEntry->setFocus();
}

void frmAssessment::cboEntry_Choose(const QString& text, bool typed)
{
    Q_UNUSED(typed); // a typed letter acts as the pick of its entry
    const int r = grdTable->Row();
    setCell(r, colType, text);
    const int i = cboEntry->findText(text);
    // The drop-down is synced under m_laying when a key, not the list, chose the type.
    if (i >= 0 && cboEntry->currentIndex() != i) {
        const QScopedValueRollback<bool> laying(m_laying, true);
        cboEntry->setCurrentIndex(i);
    }
    // priceForType works from the department, the type and the routine price kept in the hidden
    // column; when it gives no price, the line is left as it is.
    if (const std::optional<QString> price = assessmentpricing::priceForType(cell(r, colDept), text, cell(r, colRoutinePrice))) {
        const bool changed = cell(r, colPrice) != *price;
        setCell(r, colPrice, *price);
        // A priced line follows its new price at once.
        if (changed && !pricing::isBlank(cell(r, colAmount))) {
            ComputeLineAmount();
            RefreshGross();
        }
    }
}

void frmAssessment::keyArrow(int step)
{
    // Up and Down keep the column and stop at the heading row and at the last line.
    const int r = grdTable->Row() + step;
    if (r < 1 || r >= grdTable->Rows())
        return;
    moveTo(r, grdTable->Col());
}

bool frmAssessment::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || (o != txtEntry && o != cboEntry))
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
        qui::guard(this, tr("Move"), [&] { keyArrow(k->key() == Qt::Key_Up ? -1 : 1); });
        return true;
    }
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // The drop-down takes only Return, S, R, Up, Down and Tab; S and R pick a type without opening
    // the list.
    if (o == cboEntry) {
        const QString t = k->text().toUpper();
        if (enter)
            qui::guard(this, tr("Type"), [this] {
                leaveCurrentCell();
                MoveToNextCell();
            });
        else if (t == QLatin1String("S"))
            qui::guard(this, tr("Type"), [this] { cboEntry_Choose(QStringLiteral("STAT"), true); });
        else if (t == QLatin1String("R"))
            qui::guard(this, tr("Type"), [this] { cboEntry_Choose(QStringLiteral("ROUTINE"), true); });
        else if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        return true; // every other key is discarded
    }
    if (enter) {
        qui::guard(this, tr("Enter"), [this] { txtEntry_Enter(); });
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        qui::guard(this, tr("Leave"), [this] { leaveCurrentCell(); });
        return true;
    }
    const int c = grdTable->Col();
    // Outside the column tables no filter applies.
    const int filter = c >= 0 && c < colCount ? mintColKeyFilter[c] : 0;
    const QString t = k->text();
    if (filter == 2 && !t.isEmpty() && t[0] >= QLatin1Char(' ') && !QStringLiteral("1234567890.+-").contains(t[0]))
        return true;
    // Ctrl and Alt combinations pass through, so they are not turned into typed capitals.
    if (filter == 1 && !t.isEmpty() && t != t.toUpper() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        txtEntry->insert(t.toUpper());
        return true;
    }
    return false;
}

void frmAssessment::txtEntry_Enter()
{
    const int r = grdTable->Row();
    const int c = grdTable->Col();
    switch (c) {
    case colDept: {
        // When the department is unknown, target stays on Department, and moveTo to the same cell
        // reopens its editor.
        const bool ok = gobjRevenueCode->ValidateRevenue(cell(r, colDept));
        int target = colDept;
        if (ok) {
            const clsRevenueCode& rc = *gobjRevenueCode;
            setCell(r, colDept, rc.RevenueID());
            setCell(r, colParticular, rc.Revenue());
            setCell(r, colWithItems, rc.WithItems());
            // A new department resets the price-editable flag to N and locks Amount, so an earlier
            // line's unlock does not carry over.
            setCell(r, colPriceEditable, QStringLiteral("N"));
            mblnColLocked[colAmount] = true;
            setCell(r, colSearchInventory, rc.SearchInventory() ? QStringLiteral("Y") : QStringLiteral("N"));
            setCell(r, colLocation, rc.LocationID());
            // The line now stands for its department; its code is looked up next (or stands as typed).
            stampLookedUp(r, {rc.RevenueID(), QString(),
                              linelookup::anyCodeOf(assessmentsave::codeLookupOf(rc.RevenueID(), rc.LocationID()).lookup)});
            const QString id = rc.RevenueID();
            // Departments with items, with inventory search, or with the codes RU, TM or MD go on
            // to Code; any other department goes to Amount.
            target = (rc.WithItems() == QLatin1String("Y") || rc.SearchInventory() || id == QLatin1String("RU") ||
                      id == QLatin1String("TM") || id == QLatin1String("MD"))
                         ? colCode
                         : colAmount;
        }
        moveTo(r, target);
        return;
    }
    case colCode: LookupItemCode(cell(r, colCode), cell(r, colDept)); return;
    case colQuantity: {
        // A refused quantity keeps the editor on its cell and leaves the amount as it was.
        if (!assessmentpricing::quantityAccepted(cell(r, colQuantity))) {
            qui::msgBox(QStringLiteral("Enter a quantity from 1 to 9,999."), qui::vbOKOnly | qui::vbExclamation,
                        QStringLiteral("Assessment"));
            return;
        }
        ComputeLineAmount();
        RefreshGross();
        leaveCurrentCell();
        MoveToNextCell();
        return;
    }
    case colAmount: {
        const QString a = cell(r, colAmount).trimmed();
        // An empty Amount counts as zero; otherwise parseTyped must read it, and the value must
        // lie from 0 to 99,999,999 pesos.
        const std::optional<qdb::Money> m = a.isEmpty() ? std::optional<qdb::Money>(qdb::Money{}) : qdb::Money::parseTyped(a);
        if (!m || *m < qdb::Money{} || *m > qdb::Money::fromPesos(99'999'999)) {
            qui::msgBox(QStringLiteral("Enter the amount as a number of pesos, with at most two decimals."),
                        qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Assessment"));
            return;
        }
        // The cell is rewritten in plain form, the form the total reads.
        setCell(r, colAmount, m->plain());
        RefreshGross();
        leaveCurrentCell();
        MoveToNextCell();
        return;
    }
    default: leaveCurrentCell(); MoveToNextCell();
    }
}

// The department and location choose the lookup. A department with none keeps the code as typed,
// and the cursor stays on the cell.
void frmAssessment::LookupItemCode(const QString& code, const QString& dept)
{
    const int r = grdTable->Row();
    const QString location = cell(r, colLocation);
    const linelookup::Lookup lookup = assessmentsave::codeLookupOf(dept, location).lookup;
    const QString amountBefore = cell(r, colAmount);
    switch (lookup) {
    case linelookup::Lookup::Doctor:
        if (!LookupDoctorFee(code)) {
            qui::msgBox(QStringLiteral("Invalid Code"), qui::vbOKOnly);
            return;
        }
        // A doctor fee is typed into Amount, so the column opens.
        mblnColLocked[colAmount] = false;
        break;
    case linelookup::Lookup::Exam:
        if (!LookupExam(code)) {
            qui::msgBox(QStringLiteral("Invalid Code."), qui::vbOKOnly | qui::vbExclamation);
            return;
        }
        break;
    case linelookup::Lookup::StockItem:
        // LookupSupplyItem gives its own message on failure.
        if (!LookupSupplyItem(code, location))
            return;
        break;
    default: return; // a department whose codes stand as typed: nothing to look up
    }
    stampLookedUp(r, {cell(r, colDept), cell(r, colCode), linelookup::anyCodeOf(lookup)});
    // A line priced before (its code typed over and looked up again) bills the item now looked up: its
    // Amount follows the new Price, as after its Quantity (a fee keeps its typed amount; on a holiday
    // the holiday step has priced an exam).
    if (!pricing::isBlank(amountBefore) && !(lookup == linelookup::Lookup::Exam && gblnHolidayToday)) {
        const QList<pricing::PriceRow> rows = priceRows();
        if (const std::optional<QString> amount = assessmentpricing::computedAmount(rows[r - 1], surchargeNow())) {
            setCell(r, colAmount, *amount);
            RefreshGross();
        }
    }
    leaveCurrentCell();
    MoveToNextCell();
}

bool frmAssessment::LookupDoctorFee(const QString& code)
{
    // Price and Quantity are emptied below, so the line's fee is what is typed into Amount.
    gobjCodeSearch->setSearchMode(true);
    if (!gobjCodeSearch->SearchListing(code, clsCodeSearch::Doctors))
        return false;
    const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
    const int r = grdTable->Row();
    setCell(r, colCode, d.ResultCode);
    setCell(r, colParticular, doctorcode::feeParticular(d.LastName, d.FirstName));
    setCell(r, colPrice, QString());
    setCell(r, colQuantity, QString());
    return true;
}

// ---- Pricing ------------------------------------------------------------------------------------

bool frmAssessment::LookupExam(const QString& code)
{
    const int r = grdTable->Row();
    const QString dept = cell(r, colDept);
    // 1.
    gobjCodeSearch->setSearchMode(true);
    gobjCodeSearch->setOtherSectionID(dept);
    if (!gobjCodeSearch->SearchListing(code, clsCodeSearch::QelExams))
        return false;
    // 2.
    const QELExamRecordData exam = gobjCodeSearch->QELExamRecord();
    // 3.
    const pricing::Switches s = pricing::switches();
    // Each check below runs only when examNeeds asks for it. The ER rate is read only for an ER
    // visit, and the plan check is skipped when ER rates already apply to an ER visit.
    assessmentpricing::ExamFacts f;
    f.idNum = txtIDNum->text().trimmed();
    f.roomClass = txtRoomClassID->text().trimmed();
    f.stationID = mstrStationID;
    const assessmentpricing::ExamNeeds need = assessmentpricing::examNeeds(s, f.idNum);
    if (need.erVisit)
        f.erVisit = Check_IfERRate(f.idNum);
    if (need.erRate && f.erVisit)
        f.erRate = pricing::GetERRate(db(), exam.ResultCode);
    if (need.planCI && !(s.allowERRate && f.erVisit))
        f.planCI = IsOutPatientPlanCI(f.idNum);
    // The base price comes from the switches, the facts gathered and the exam's rates, with the
    // exam's outpatient flag.
    const qdb::Money base = assessmentpricing::examBasePrice(s, f, pricing::ratesOf(exam, exam.Outpatient));
    // 4.
    const QString editable = assessmentpricing::priceEditableFlag(exam.Fixrate);
    // 5.
    WarnDailyCharges(exam.ResultCode);
    // 6.
    setCell(r, colRoutinePrice, base.plain());
    // 7.
    if (IsExamInOtherRow(r, dept, exam.ResultCode)) {
        qui::msgBox(QStringLiteral("Exam already selected."), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Assessment"));
        setCell(r, colCode, QString());
        moveTo(r, colCode);
        return false;
    }
    // 8.
    setCell(r, colCode, exam.ResultCode);
    setCell(r, colParticular, exam.QelExam);
    // Price starts at the base; a later type change reprices from RoutinePrice.
    setCell(r, colPrice, base.plain());
    setCell(r, colPriceEditable, editable);
    // 9.
    if (gblnHolidayToday)
        ApplyHolidayRate();
    else
        lblHoliday->setText(QString());
    return true;
}

bool frmAssessment::LookupSupplyItem(const QString& code, const QString& location)
{
    const int r = grdTable->Row();
    // 1.
    gobjDrugList->setListTitle(properCase(cell(r, colParticular)));
    gobjDrugList->setDrugsORCSR(false);
    // 2.
    const QString typed = code.trimmed();
    // A code of digits alone is taken as the item code directly. Any other text opens the item
    // list at that text for the location, and an empty pick is refused below.
    const QString itemCode = assessmentpricing::isNumericText(typed) ? typed : gobjDrugList->ShowList(code, true, location);
    // 3.
    clsDrugItem& drug = gobjDrug->Drug();
    if (itemCode.isEmpty() || !drug.SearchDrug(itemCode, location)) {
        qui::msgBox(QStringLiteral("Item not found on file."), qui::vbOKOnly | qui::vbInformation);
        return false;
    }
    // Price and routine price are both the item's selling price, so a type change starts from it.
    const QString price = pricing::rate(drug.Invent().SellingPriceIn()).plain();
    setCell(r, colCode, itemCode);
    setCell(r, colParticular, drug.DrugName());
    setCell(r, colRoutinePrice, price);
    setCell(r, colPrice, price);
    return true;
}

// Like Department Enter, it fills the line and stamps it, and it also fills Inventory Code; it
// leaves the flags, locks and cursor alone.
bool frmAssessment::ValidateDepartment(const QString& dept)
{
    if (!gobjRevenueCode->ValidateRevenue(dept))
        return false;
    const int r = grdTable->Row();
    setCell(r, colDept, gobjRevenueCode->RevenueID());
    setCell(r, colParticular, gobjRevenueCode->Revenue());
    setCell(r, colLocation, gobjRevenueCode->LocationID());
    setCell(r, colInventoryCode, gobjRevenueCode->InventoryCode());
    stampLookedUp(r, {gobjRevenueCode->RevenueID(), QString(),
                      linelookup::anyCodeOf(
                          assessmentsave::codeLookupOf(gobjRevenueCode->RevenueID(), gobjRevenueCode->LocationID()).lookup)});
    return true;
}

void frmAssessment::WarnDailyCharges(const QString& examCode)
{
    const qdb::RecordSet rs =
        db().call(QStringLiteral("Clinical_Area..sp_Pulmo_SearchDailyCharges"), {txtHospNum->text().trimmed(), examCode});
    // When the procedure returns a row for this hospital number and exam, its Remarks are shown;
    // the lookup goes on either way.
    if (!rs.isEmpty())
        qui::msgBox(rs.text(0, "Remarks"), qui::vbOKOnly | qui::vbInformation, QStringLiteral("Message"));
}

void frmAssessment::ApplyHolidayRate()
{
    const int r = grdTable->Row();
    // 1.-2. Amount = Quantity x the raised price (an empty Quantity counts 1).
    QList<pricing::PriceRow> rows = priceRows();
    if (r >= 1 && r <= rows.size() && assessmentpricing::applyHoliday(rows[r - 1], pricing::percentage(gdblHolidayRate)))
        writePriceRows(rows);
    // 3. The total is the sum of every line.
    RefreshGross();
    // 4.
    pctMarkup->setVisible(false);
    setCell(r, colType, QStringLiteral("ROUTINE"));
    {
        // The cursor stands on the Type cell without its editor; the next move goes on from there.
        const QScopedValueRollback<bool> laying(m_laying, true);
        // Signals are blocked, so this move raises no leave or enter and no editor opens.
        grdTable->blockSignals(true);
        grdTable->SetRowCol(r, colType);
        grdTable->blockSignals(false);
        txtEntry->setVisible(false);
    }
    // 5.
    lblHoliday->setText(gstrHolidayGreeting);
    // The marquee starts and its first step is shown at once, not a quarter second later.
    Timer2.start();
    Timer2_Timer();
}

void frmAssessment::Timer2_Timer()
{
    const pricing::MarqueeStep st = pricing::marqueeStep(mintMarqueePos, gstrHolidayGreeting);
    if (st.caption)
        lblHoliday->setText(*st.caption);
    mintMarqueePos = st.nextPos;
}

QString frmAssessment::Get_StationID(const QString& roomID)
{
    const qdb::RecordSet rs = db().query(QStringLiteral("Select StationID from Build_file..tbcoroom where RoomID = ?"), {roomID});
    // An unknown room gives an empty station.
    return rs.isEmpty() ? QString() : rs.text(0, 0);
}

bool frmAssessment::Check_IfERRate(const QString& idNum) { return pricing::Check_IfERRate(db(), idNum); }

double frmAssessment::GetERRate(const QString& examID, const QString& rateName)
{
    Q_UNUSED(rateName); // the only rate asked for is RateI
    return pricing::GetERRate(db(), examID).toDouble();
}

// ---- Surcharges ---------------------------------------------------------------------------------

void frmAssessment::chkStat_Click()
{
    // Surcharge boxes act only when surcharges are on.
    if (!gblnIsMarkup)
        return;
    const bool ticked = chkStat->isChecked();
    applyPass([ticked](QList<pricing::PriceRow>& rows) { return assessmentpricing::statClick(rows, ticked); });
}

void frmAssessment::chkHoliday_Click()
{
    if (!gblnIsMarkup)
        return;
    const bool ticked = chkHoliday->isChecked();
    applyPass([ticked](QList<pricing::PriceRow>& rows) { return assessmentpricing::holidayClick(rows, ticked); });
}

// Runs a surcharge pass over a copy of the lines, writes them back, and takes the total from the
// pass's own result.
void frmAssessment::applyPass(const std::function<pricing::PassResult(QList<pricing::PriceRow>&)>& pass)
{
    QList<pricing::PriceRow> rows = priceRows();
    const pricing::PassResult res = pass(rows);
    writePriceRows(rows);
    mdblGross = res.gross;
    txtGross->setText(mdblGross.plain());
}

bool frmAssessment::repricingHeld() const
{
    // Any dialog in front of the window (a list, a message, the co-signer, the slip's viewer): the
    // lines stand still until it closes.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != this;
}

void frmAssessment::Timer3_Timer()
{
    // Skipped while another dialog is in front, so a list or message never sees the lines change
    // under it.
    if (!gblnIsMarkup || repricingHeld())
        return;
    repriceLines(true);
}

void frmAssessment::repriceLines(bool keepTyped)
{
    if (!gblnIsMarkup)
        return;
    QList<pricing::PriceRow> rows = priceRows();
    // An Amount being typed is left as typed until its cell is left.
    const int editing = keepTyped && !txtEntry->isHidden() && grdTable->Col() == colAmount ? grdTable->Row() - 1 : -1;
    const QString typed = editing >= 0 && editing < rows.size() ? rows[editing].amount : QString();
    const std::optional<pricing::PassResult> res =
        assessmentpricing::timerPass(rows, chkStat->isChecked(), chkHoliday->isChecked());
    // When timerPass returns no result, the lines and the total stay as they are.
    if (!res)
        return;
    if (editing >= 0 && editing < rows.size())
        rows[editing].amount = typed;
    writePriceRows(rows);
    mdblGross = pricing::gross(rows);
    txtGross->setText(mdblGross.plain());
}

void frmAssessment::Timer1_Timer()
{
    qui::msgBox(QString::number(grdTable->Row()) + QStringLiteral(" Total = ") + QString::number(grdTable->Rows()));
}

void frmAssessment::Get_Markup()
{
    const qdb::RecordSet rs = db().query(QStringLiteral("Select * from Build_file..tbcoMarkup"));
    // The table is bound only when it has rows; the widths are set either way.
    if (!rs.isEmpty())
        grdMarkup->bind(rs, true);
    // The fixed column and the table's first are hidden; the percentage as wide as its heading.
    grdMarkup->setColumnWidthsTw({0, 0, 1200, 2000});
}

void frmAssessment::chkStatFee_Click()
{
    // Ticking shows the table to pick from. Unticking strips the mark-up from every line and
    // totals again.
    if (chkStatFee->isChecked()) {
        pctMarkup->setVisible(true);
        pctMarkup->raise();
        Get_Markup();
        return;
    }
    QList<pricing::PriceRow> rows = priceRows();
    assessmentpricing::removeMarkup(rows);
    writePriceRows(rows);
    RefreshGross();
    pctMarkup->setVisible(false);
}

void frmAssessment::grdMarkup_Click()
{
    if (grdMarkup->isEmptyList())
        return;
    // The percentage is read from the third column of the picked row.
    const std::optional<qdb::Decimal> pct = pricing::markupPercent(grdMarkup->currentText(2));
    if (!pct) {
        qui::msgBox(QStringLiteral("The mark-up picked is not a percentage."), qui::vbOKOnly | qui::vbExclamation,
                    QStringLiteral("Assessment"));
        return;
    }
    // The percentage picked is kept, and every line gets the mark-up.
    mdblMarkupPct = *pct;
    QList<pricing::PriceRow> rows = priceRows();
    assessmentpricing::applyMarkup(rows, *pct);
    writePriceRows(rows);
    mdblGross = pricing::gross(rows);
    txtGross->setText(mdblGross.plain());
    pctMarkup->setVisible(false);
}

void frmAssessment::ToolbarButton1_Click() { pctMarkup->setVisible(false); }

// ---- Patient and doctor boxes -------------------------------------------------------------------

void frmAssessment::txtSname_Enter()
{
    // Walk-in searches cash patients. Out-patient sets the room to OPD-CASH and enables only Save
    // when found. In-patient hands the name to the walk-in picker through gstrCashSearchName and
    // then takes the station from the room. Focus moves on in every case.
    if (optType[0]->isChecked()) {
        SearchCashPatient();
    } else if (optType[1]->isChecked()) {
        txtRoomID->setText(QStringLiteral("OPD-CASH"));
        if (SearchRegularPatient())
            cmdSave->setEnabled(true);
    } else if (optType[2]->isChecked()) {
        gstrCashSearchName = txtSname->text();
        frmCashWalkIn* picker = qui::instance<frmCashWalkIn>();
        picker->Form_Load();
        qui::showModal(picker);
        qui::unload<frmCashWalkIn>();
        mstrStationID = Get_StationID(txtRoomID->text());
    }
    focusNextChild();
}

void frmAssessment::patientTaken(bool closeToo)
{
    // Save and Print open once a patient is taken; the close flag also opens Close.
    cmdSave->setEnabled(true);
    cmdPrint->setEnabled(true);
    if (closeToo)
        cmdClose->setEnabled(true);
}

void frmAssessment::takePatient(const QString& hospNum, const QString& idNum, const QString& last, const QString& first,
                                const QString& middle, const QString& roomClass)
{
    txtHospNum->setText(hospNum);
    txtIDNum->setText(idNum);
    txtSname->setText(last);
    txtFname->setText(first);
    txtMname->setText(middle);
    txtRoomClassID->setText(roomClass);
}

bool frmAssessment::SearchCashPatient()
{
    clsCashPatientSearch search;
    if (!search.ValidatePatient(txtSname->text().trimmed(), true))
        return false;
    // A walk-in gets the ID number "CASH" and the room class "A".
    takePatient(search.HospitalNumber(), QStringLiteral("CASH"), search.LastName(), search.FirstName(), search.MiddleName(),
                QStringLiteral("A"));
    patientTaken(true);
    return true;
}

bool frmAssessment::SearchRegularPatient()
{
    clsRegularPatientSearch search;
    if (!search.ValidatePatient(txtSname->text().trimmed(), true))
        return false;
    patientTaken(false);
    takePatient(search.HospitalNumber(), search.IdNumber(), search.LastName(), search.FirstName(), search.MiddleName(),
                QStringLiteral("A"));
    return true;
}

bool frmAssessment::SearchInPatient()
{
    if (!gobjDeptSearch->PatientListing(txtSname->text().trimmed(), 205, true))
        return false;
    const auto& p = gobjDeptSearch->Inpatient();
    // The in-patient record also gives the room, from which the station is read.
    takePatient(p.HospitalNumber, p.IdNumber, p.LastName, p.FirstName, p.MiddleName, p.RoomClassID);
    txtRoomID->setText(p.RoomID);
    mstrStationID = Get_StationID(p.RoomID);
    patientTaken(true);
    return true;
}

bool frmAssessment::SearchOutPatient()
{
    clsOutpatientSearch search;
    if (!search.ValidatePatient(QString()))
        return false;
    takePatient(search.HospitalNumber(), search.IdNumber(), search.LastName(), search.FirstName(), search.MiddleName(),
                QStringLiteral("A"));
    return true;
}

void frmAssessment::txtDoctorID_Enter()
{
    const QString code = doctorcode::normalized(txtDoctorID->text());
    // The code "0" opens the name box so a doctor's name can be typed.
    if (code == QLatin1String("0")) {
        txtDoctor->setEnabled(true);
        txtDoctor->setFocus();
        m_doctorNameCode = code;
        return;
    }
    gobjCodeSearch->setSearchMode(true);
    if (!gobjCodeSearch->SearchListing(code, clsCodeSearch::Doctors)) {
        if (gobjCodeSearch->Cancelled())
            return; // the list closed without a choice: nothing changes
        // Nothing in the list answers the code: the name box no longer shows a doctor of it.
        m_doctorNameCode.clear();
        doctorcode::tellUnknown(txtDoctorID, txtDoctor, qui::vbInformation, QStringLiteral("Message"));
        return;
    }
    const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
    // Enter shows "DR. First Last"; m_doctorNameCode records which code the name was set for.
    txtDoctor->setText(QStringLiteral("DR. ") + d.FirstName + QLatin1Char(' ') + d.LastName);
    txtDoctorID->setText(d.ResultCode);
    m_doctorNameCode = d.ResultCode;
    focusNextChild();
}

void frmAssessment::cmdDoctor_Click()
{
    gobjCodeSearch->setSearchMode(true);
    // The search starts from the typed name, or from nothing when the box is empty.
    if (!gobjCodeSearch->SearchListing(txtDoctor->text().isEmpty() ? QString() : txtDoctor->text(), clsCodeSearch::Doctors))
        return;
    const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
    txtDoctor->setText(QStringLiteral("DR. ") + d.LastName + QLatin1Char(',') + d.FirstName + QLatin1Char(' ') + d.MiddleName);
    txtDoctorID->setText(d.ResultCode);
    m_doctorNameCode = d.ResultCode;
}

void frmAssessment::settleDoctorName()
{
    const QString code = doctorcode::normalized(txtDoctorID->text());
    const std::optional<doctorcode::Names> doctor = doctorcode::namesOf(db(), code);
    doctorcode::Boxes boxes{code, txtDoctor->text(), m_doctorNameCode, doctor.has_value(), QString()};
    if (doctor) // as Enter in the code box shows it
        boxes.listedName = QStringLiteral("DR. ") + doctor->first + QLatin1Char(' ') + doctor->last;
    // nameToSave weighs the code, the typed name, the code that name was set for and the listed
    // name; only a different name is written, and then the name is tied to the code.
    if (const QString name = doctorcode::nameToSave(boxes); name != txtDoctor->text()) {
        txtDoctor->setText(name);
        m_doctorNameCode = code;
    }
}

// ---- Save and print -----------------------------------------------------------------------------

assessmentsave::Header frmAssessment::saveHeader() const
{
    assessmentsave::Header h;
    h.lastName = txtSname->text();
    h.firstName = txtFname->text();
    h.middleName = txtMname->text();
    h.idNum = txtIDNum->text();
    h.hospNum = txtHospNum->text();
    h.doctorID = doctorcode::normalized(txtDoctorID->text());
    h.doctorName = txtDoctor->text();
    h.doctorListed = doctorcode::isListed(db(), h.doctorID);
    // With no revenue ID set, the assessment is saved under "PA".
    h.revenueID = gstrRevenueID.isEmpty() ? QStringLiteral("PA") : gstrRevenueID;
    return h;
}

QList<assessmentsave::Line> frmAssessment::saveLines() const
{
    QList<assessmentsave::Line> lines;
    // Every row under the heading, the empty last line included.
    for (int r = 1; r < grdTable->Rows(); ++r)
        lines.append({cell(r, colDept), cell(r, colCode), cell(r, colParticular), cell(r, colType), cell(r, colPrice),
                      cell(r, colQuantity), cell(r, colAmount), cell(r, colRoutinePrice), lookedUpOf(r)});
    return lines;
}

bool frmAssessment::tellRefusal(const std::optional<assessmentsave::Refusal>& r)
{
    // With no refusal, returns false and does nothing.
    if (!r)
        return false;
    // Redraw is turned on before the message, so the grid shows its lines behind it.
    grdTable->SetRedraw(true);
    qui::msgBox(r->text, qui::vbOKOnly | r->buttons, r->title);
    if (r->focus == assessmentsave::Focus::DoctorID) {
        txtDoctorID->setFocus();
        txtDoctorID->selectAll();
    } else if (r->focus == assessmentsave::Focus::Code && r->row >= 1 && r->row < grdTable->Rows()) {
        moveTo(r->row, colCode); // its editor opens over the code, selected
    } else if (r->focus == assessmentsave::Focus::Dept && r->row >= 1 && r->row < grdTable->Rows()) {
        moveTo(r->row, colDept);
    }
    return true;
}

void frmAssessment::settleFeeParticulars()
{
    const assessmentsave::DoctorNames names = [this](const QString& code) { return doctorcode::namesOf(db(), code); };
    const QList<assessmentsave::Line> lines = saveLines();
    for (int i = 0; i < lines.size(); ++i)
        if (const QString particular = assessmentsave::particularOf(lines[i], names); particular != lines[i].particular)
            setCell(i + 1, colParticular, particular);
}

std::optional<assessmentsave::Refusal> frmAssessment::buttonChecks() const
{
    return assessmentsave::buttonChecks(saveHeader(), saveLines(),
                                        [this](const QString& code) { return doctorcode::isListed(db(), code); });
}

bool frmAssessment::SaveAssessment(QString& assessmentNumber)
{
    const assessmentsave::Header h = saveHeader();
    // 1.
    if (tellRefusal(assessmentsave::nameCheck(h)))
        return false;
    // 3. Every line is checked before the co-signer is asked and before anything is written.
    const QList<assessmentsave::Line> lines = saveLines();
    if (tellRefusal(assessmentsave::lineChecks(lines)))
        return false;
    // 2.
    if (gblnAllowValidate) {
        // The co-signer dialog must return text and set a validator ID; either empty cancels the
        // save.
        if (frmTransaction_UserValidation::Run().trimmed().isEmpty() || gstrValidatorID.trimmed().isEmpty())
            return false;
        mstrUserID = gstrValidatorID;
        mstrUserName = gstrValidatorName;
    } else {
        // Without a current user object, the global employee code is used and the name is left
        // empty.
        mstrUserID = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;
        mstrUserName = gobjCurrentUser ? gobjCurrentUser->employeename() : QString();
    }
    // 4.-7. One transaction; the message after the commit.
    {
        qui::Hourglass wait;
        assessmentNumber = assessmentsave::save(db(), h, lines, mstrUserID);
    }
    m_savedLines = lines; // what the slip prints: the lines as stored, whatever the grid shows later
    qui::msgBox(assessmentsave::savedText(), qui::vbOKOnly, QStringLiteral("Message"));
    return true;
}

void frmAssessment::PrintAssessmentSlip(const QString& assessmentNumber)
{
    modMain::OpenReport(modMain::AppPath() + QStringLiteral("\\Reports\\ChargeSlipNew.rpt"), QStringLiteral("CLINICAL_AREA"),
                        {gstrCompany, gstrAddress, mstrUserName, assessmentNumber, txtIDNum->text(), gstrRevenueID});
    modMain::ShowReport(false, QStringLiteral("Respiratory Therapy Assessment"), false);
}

void frmAssessment::cmdSave_Click()
{
    // Surcharges go onto every line, and fee particulars are settled, before the checks, so the
    // checks see what is saved.
    settleLines();
    settleFeeParticulars();
    if (tellRefusal(buttonChecks()))
        return;
    settleDoctorName();
    QString number;
    if (!SaveAssessment(number))
        return; // the window stays with its entries
    m_closing = true;
    txtSname->clear();
    close();
}

// The assessment is committed before its slip prints: a failing print names the number, which the
// assessment list can print again.
void frmAssessment::printAfterSave(const QString& number)
{
    try {
        qui::Hourglass wait;
        // Any exception in writing the slip or opening the report rolls back an open transaction
        // and names the saved number.
        assessmentsave::writeSlip(db(), number, m_savedLines, mstrUserID);
        // The busy cursor ends before the report viewer opens.
        wait.release();
        PrintAssessmentSlip(number);
    } catch (const std::exception& e) {
        if (db().inTransaction())
            db().rollbackAll();
        qui::msgBox(QStringLiteral("The assessment was saved under %1, but its slip could not be printed: %2\n\n"
                                   "Print it from the assessment list.")
                        .arg(number, qui::reasonText(e)),
                    qui::vbOKOnly | qui::vbCritical, QStringLiteral("Message"));
    }
}

void frmAssessment::cmdPrint_Click()
{
    settleLines();
    settleFeeParticulars();
    if (tellRefusal(buttonChecks()))
        return;
    settleDoctorName();
    QString number;
    if (!SaveAssessment(number))
        return; // a refused or failed save keeps the window as it was
    // The window closes even when printing fails, since the message has already named the number.
    printAfterSave(number);
    m_closing = true;
    txtSname->clear();
    close();
}
