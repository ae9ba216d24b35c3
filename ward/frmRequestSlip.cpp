/*
 * Request-slip entry shared by two twins, pharmacy and supply (CSS), chosen at construction and
 * kept in m_twin. The twin sets the window frame, the trail, the Freq. column, the list and stock
 * location codes, and the price kept per row. The user picks a patient type and presses Enter on a
 * name. A loaded patient enables the grid and Save. Each Enter in the grid runs its column's step
 * (code, frequency, quantity), which fills cells, and a complete row adds one empty row below. Any
 * filled row locks the patient controls. Save hands every row to slip::saveSlip and closes on
 * success.
 */
#include "ward/frmRequestSlip.h"

#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "patients/clsOutpatientSearch.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/Drug.h"
#include "platform/components/DrugList.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypingLimit.h"
#include "ward/SlipSaver.h"
#include "ward/WardCommon.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

using namespace modGlobals;

namespace {

// GenericCol and PriceCol are hidden at width 0 and hold the generic flag and the unit price. Loop
// bounds throughout this file (ColCount, < GenericCol, <= RemarksCol) rely on this order.
enum Col { NumCol = 0, CodeCol, DescCol, FreqCol, QtyCol, AmountCol, RemarksCol, GenericCol, PriceCol, ColCount };

// This value is kept with SetRowValue beside the row, not in a cell, so it takes no column.
const char* kPriceIn = "priceIn"; // the in-patient price of the row's item (supply, confined patients)

// A price as the drug component gives it, as text ("150.5").
QString priceText(double v)
{
    // The decimal form is used when the double converts, so 150.5 gives "150.5". Otherwise the
    // number is written with up to 15 significant digits.
    if (const auto d = qdb::Decimal::fromDouble(v))
        return d->toString();
    return QString::number(v, 'g', 15);
}

// "List of Medicines" with every word capitalised.
QString properCase(const QString& text)
{
    // The whole text is lower-cased first, so "LIST OF SUPPLIES" becomes "List Of Supplies". Empty
    // words from double spaces are kept, so the join restores the spacing.
    QStringList words = text.toLower().split(QLatin1Char(' '));
    for (QString& w : words)
        if (!w.isEmpty())
            w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

} // namespace

frmRequestSlip::frmRequestSlip(slip::Twin twin, QWidget* parent) : QWidget(parent), m_twin(twin)
{
    // The pharmacy twin gets a fixed-size window without a close box. The supply twin gets a
    // normal, resizable window.
    const bool ph = twin == slip::Twin::Pharmacy;
    if (ph) {
        // Fixed single border, no minimise, maximise or close box.
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setFixedSize(qui::twSize(8790, 7125));
    } else {
        setWindowFlags(Qt::Window);
        resize(qui::twSize(8790, 7125));
    }
    setWindowTitle(ph ? QStringLiteral("Pharmacy Request Entry") : QStringLiteral("CSS Request Entry"));
    // The widget is deleted on close, so each opening builds a fresh window and grid.
    setAttribute(Qt::WA_DeleteOnClose);
    ward::centreOnScreen(this);

    using qui::Tw;
    QGroupBox* fraType = qui::frame(this, "fraType", QStringLiteral("Patient Type"), Tw{120, 60, 2415, 1440});
    optType_1 = qui::optionButton(fraType, "optType_1", QStringLiteral("&OPD Patients"), Tw{180, 360, 2100, 315});
    optType_2 = qui::optionButton(fraType, "optType_2", QStringLiteral("&Confined Patients"), Tw{180, 840, 2100, 315});

    QGroupBox* fraInfo = qui::frame(this, "fraInfo", QStringLiteral("Patient's Info"), Tw{2640, 60, 6030, 1440});
    qui::label(fraInfo, "", QStringLiteral("Patient Name "), Tw{120, 300, 1230, 255});
    txtPname = qui::textBox(fraInfo, "txtPname", Tw{1380, 255, 4530, 315});
    qui::limitTyping(txtPname, 30);
    qui::label(fraInfo, "", QStringLiteral("Hosp. No. "), Tw{120, 660, 1230, 255});
    txtHospNum = qui::textBox(fraInfo, "txtHospNum", Tw{1380, 615, 1440, 315});
    qui::label(fraInfo, "", QStringLiteral("Adm. No. "), Tw{2940, 660, 940, 255});
    txtIdNum = qui::textBox(fraInfo, "txtIdNum", Tw{3900, 615, 2010, 315});
    qui::label(fraInfo, "", QStringLiteral("Age/ Sex"), Tw{120, 1020, 1230, 255});
    txtAgeSex = qui::textBox(fraInfo, "txtAgeSex", Tw{1380, 975, 1440, 315});
    qui::label(fraInfo, "", QStringLiteral("Room No. "), Tw{2940, 1020, 940, 255});
    txtRoomNo = qui::textBox(fraInfo, "txtRoomNo", Tw{3900, 975, 2010, 315});
    // These boxes are filled only by the patient look-ups and emptied by clearPatient.
    for (QLineEdit* b : {txtHospNum, txtIdNum, txtAgeSex, txtRoomNo})
        b->setReadOnly(true);

    fmeItemList = qui::frame(this, "fmeItemList", QStringLiteral("Item List"), Tw{120, 1560, 8550, 4440});
    mshflexEntry = new qui::EntryGrid(fmeItemList);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    mshflexEntry->setGeometry(qui::twRect(120, 270, 8205, 4050));

    lblMessage = qui::label(this, "lblMessage", QString(), Tw{120, 6090, 8550, 255});
    cmdMedOption_0 = qui::button(this, "cmdMedOption_0", QStringLiteral("&Save"), Tw{4440, 6480, 1335, 435});
    cmdMedOption_1 = qui::button(this, "cmdMedOption_1", QStringLiteral("&Cancel"), Tw{5880, 6480, 1335, 435});
    cmdMedOption_2 = qui::button(this, "cmdMedOption_2", QStringLiteral("&Delete"), Tw{7320, 6480, 1335, 435});

    qui::connectGuarded(txtPname, &QLineEdit::returnPressed, this, tr("Choose the patient"), &frmRequestSlip::txtPname_Enter);
    qui::connectGuarded(optType_1, &QRadioButton::clicked, this, tr("Patient Type"), [this] { optType_Click(1); });
    qui::connectGuarded(optType_2, &QRadioButton::clicked, this, tr("Patient Type"), [this] { optType_Click(2); });
    qui::connectGuarded(mshflexEntry, &qui::EntryGrid::EnterCell, this, tr("Item List"), &frmRequestSlip::mshflexEntry_EnterCell);
    qui::connectGuarded(mshflexEntry, &qui::EntryGrid::KeyPress, this, tr("Item List"), &frmRequestSlip::mshflexEntry_KeyPress);
    qui::onClick(cmdMedOption_0, this, [this] { cmdMedOption_Click(0); });
    qui::onClick(cmdMedOption_1, this, [this] { cmdMedOption_Click(1); });
    qui::onClick(cmdMedOption_2, this, [this] { cmdMedOption_Click(2); });

    if (ph)
        qui::installApostropheToBackquote(this);

    // Form_Load runs inside the constructor, so the grid is set up before the window is first
    // shown.
    qui::guard(this, tr("Open %1").arg(windowTitle()), [this] { Form_Load(); });
}

void frmRequestSlip::trail(const QString& text) const
{
    // The supply window writes no trail.
    if (m_twin == slip::Twin::Pharmacy)
        ActivityTrail::Write(gstrEmployeeCode, text);
}

// ---------------------------------------------------------------- load and grid set-up

void frmRequestSlip::Form_Load()
{
    setUpGrid();
    fmeItemList->setEnabled(false);
    cmdMedOption_0->setEnabled(false);
    lblMessage->setText(QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>...."));
    qui::focusOnShow(this, txtPname);
    trail(QStringLiteral("Open Pharmacy Request Entry Form; "));
}

void frmRequestSlip::setUpGrid()
{
    const bool ph = m_twin == slip::Twin::Pharmacy;
    // ColMaxLength and NumericCols cover columns 0 to 7: Code takes 5 characters, Description 35,
    // Freq. 8, Quantity and Amount 3 each and are numeric, Remarks takes 30.
    ColMaxLength = {0, 5, 35, 8, 3, 3, 30, 0};
    // Amount (5) starts as the only exempt column, and codeStep fills slots 1 to 3 later. The zero
    // entries never lock anything, because syncLocks starts at column 1.
    ExemptCols = {0, 0, 5, 0, 0, 0};
    NumericCols = {false, false, false, false, true, true, false, false};
    // RowCount matches the "1" written into row 1's number cell below.
    RowCount = 1;
    ListLocation.clear();

    qui::EntryGrid* g = mshflexEntry;
    g->SetCols(ColCount);
    g->SetRows(2);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    const QStringList headers{"#", "Code", "Item Description", "Freq.", "Quantity", "Amount", "Remarks", "", ""};
    for (int c = 0; c < ColCount; ++c)
        g->SetCellText(0, c, headers[c]);
    g->SetCellText(1, NumCol, QStringLiteral("1"));

    // Widths in twips, each from those set before: Quantity is the grid's width / 11; "#" a third of
    // the Freq. header's width + 50; Code "#" + 500; Item Description 4 x Code (supply + 1,000); Freq.
    // "#" + 500 (supply: none); Amount 1 twip (supply: none); Remarks 2 x Quantity + 500; 7 and 8 none.
    const int quantity = 8205 / 11;
    const int freqHeader = 600; // the width the format string gives "Freq.  "
    const int number = freqHeader / 3 + 50;
    const int code = number + 500;
    const int desc = code * 4 + (ph ? 0 : 1000);
    const int freq = ph ? number + 500 : 0;
    const int amount = ph ? 1 : 0;
    const int remarks = quantity * 2 + 500;
    // With the grid 8205 twips wide, the pharmacy widths are 250, 750, 3000, 750, 745, 1, 1990, 0,
    // 0. The supply widths are 250, 750, 4000, 0, 745, 0, 1990, 0, 0.
    g->SetColumnWidths({number, code, desc, freq, quantity, amount, remarks, 0, 0});

    // The numeric columns take digits, the point and the slash, nothing else.
    for (int c = 0; c < 8; ++c) {
        g->SetColumnMaxLength(c, ColMaxLength[c]);
        g->SetColumnKind(c, NumericCols[c] ? qui::EntryGrid::NumbersOnly : qui::EntryGrid::AnyText);
        g->SetColumnCharacters(c, NumericCols[c] ? QStringLiteral("0123456789./") : QString());
    }
    g->SetUpperCase(true);
    g->SetEditorLook(QStringLiteral("txtEntry"), qui::vbColor(0x00FFFFC0), qui::designFont(QStringLiteral("Arial"), 9, true));
    g->SetStoreOnEnterOnly(true);
    g->SetHomeEndToUnlocked(true);
    g->SetDeleteKeyToWindow(true);
    syncLocks();
    // The grid starts on row 1's Code cell, recorded as the previous cell, so the first EnterCell
    // tests a real cell.
    g->SetRow(1);
    g->SetCol(CodeCol);
    m_prevRow = 1;
    m_prevCol = CodeCol;
}

// The grid's column locks follow the exempt columns (and the hidden columns are never typed into).
void frmRequestSlip::syncLocks()
{
    for (int c = 1; c < ColCount; ++c) {
        // The hidden columns are always locked, and so is the supply twin's Freq. column. Column 0
        // is the fixed number column and is left alone.
        bool locked = c >= GenericCol || (m_twin == slip::Twin::Supply && c == FreqCol);
        for (short e : ExemptCols)
            locked = locked || e == c;
        if (locked)
            mshflexEntry->LockColumn(c);
        else
            mshflexEntry->UnlockColumn(c);
    }
}

// Row 0 is the header, so this is also the count of data rows.
int frmRequestSlip::lastRow() const { return mshflexEntry->Rows() - 1; }

// ---------------------------------------------------------------- the slip grid

bool frmRequestSlip::ExcemptCol(int col) const
{
    // The test reads the grid's current row, not a row passed in. A "00" code makes the exempt
    // columns editable by hand.
    const bool codeIs00 = mshflexEntry->CellText(mshflexEntry->Row(), CodeCol) == QLatin1String("00");
    // The supply window's Freq. column has no room for the editor: always exempt.
    if (m_twin == slip::Twin::Supply && col == FreqCol)
        return true;
    // For example, with Description exempt, the Description cell is skipped when the row's code is
    // "A1234" and editable when the code is "00".
    for (short e : ExemptCols)
        if (e == col)
            return !codeIs00;
    return false;
}

void frmRequestSlip::PutTextBox(int col, int row)
{
    // The editor opens only over Code to Remarks and never over an exempt column.
    if (ExcemptCol(col) || col < CodeCol || col > RemarksCol)
        return;
    if (mshflexEntry->Row() != row || mshflexEntry->Col() != col)
        return; // the editor is laid over the current cell only
    mshflexEntry->EditCurrentCell(mshflexEntry->CellText(row, col));
}

slip::SlipRow frmRequestSlip::rowAt(int row) const
{
    const qui::EntryGrid* g = mshflexEntry;
    return {g->CellText(row, CodeCol),   g->CellText(row, DescCol),    g->CellText(row, FreqCol),    g->CellText(row, QtyCol),
            g->CellText(row, AmountCol), g->CellText(row, RemarksCol), g->CellText(row, GenericCol), g->CellText(row, PriceCol)};
}

bool frmRequestSlip::CompleteRow(int row) const { return slip::completeRow(rowAt(row), m_twin); }

bool frmRequestSlip::QualifiedRow(int row) const { return slip::qualifiedRow(rowAt(row)); }

void frmRequestSlip::AddRow(int row)
{
    // The grid does not grow while it has more than one data row and the bottom one is incomplete,
    // which keeps at most one unfilled row at the end.
    if (mshflexEntry->Rows() - 1 > 1 && !CompleteRow(lastRow()))
        return;
    if (!CompleteRow(row))
        return;
    // RowCount carries the number shown in the new bottom row's first cell.
    ++RowCount;
    mshflexEntry->SetRows(mshflexEntry->Rows() + 1);
    mshflexEntry->SetCellText(lastRow(), NumCol, QString::number(RowCount));
}

void frmRequestSlip::renumber()
{
    for (int r = 1; r <= lastRow(); ++r)
        mshflexEntry->SetCellText(r, NumCol, QString::number(r));
    // After a deletion, RowCount is reset to the number of data rows, so the next added row
    // continues the sequence.
    RowCount = short(lastRow());
}

void frmRequestSlip::DeleteRow(int row)
{
    if (row < 1 || row > lastRow())
        return;
    if (row == 1) {
        // The first row is emptied, its generic flag and price with it (they would go with the next item).
        for (int c = CodeCol; c < ColCount; ++c)
            mshflexEntry->SetCellText(row, c, QString());
        mshflexEntry->SetRowValue(row, QString::fromLatin1(kPriceIn), QVariant());
    } else {
        // Any other row is removed outright, and the rows below it are renumbered.
        mshflexEntry->DeleteRow(row);
        renumber();
    }
    // Removing the last filled row unlocks the patient controls again.
    updatePatientLock();
    PutTextBox(mshflexEntry->Col(), mshflexEntry->Row());
    if (QWidget* e = mshflexEntry->Editor())
        e->setFocus();
}

bool frmRequestSlip::Check_Code(const QString& code) const
{
    QStringList codes;
    for (int r = 1; r <= lastRow(); ++r)
        codes << mshflexEntry->CellText(r, CodeCol);
    // Every row's code is passed along with the current row's index, so slip::duplicateCode can
    // compare the new code against the other rows.
    return slip::duplicateCode(codes, mshflexEntry->Row(), code);
}

void frmRequestSlip::showPrompt(int col)
{
    switch (col) {
    case CodeCol:
        lblMessage->setText(QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>...."));
        break;
    case FreqCol:
        lblMessage->setText(QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>...."));
        break;
    case QtyCol: lblMessage->setText(QStringLiteral("Type Quantity to request then Press <Enter>....")); break;
    case RemarksCol: lblMessage->setText(QStringLiteral("Type Addition Remarks and then Press <Enter>....")); break;
    default: break;
    }
}

void frmRequestSlip::mshflexEntry_EnterCell(int row, int col)
{
    // The cell left: a complete row gets the next empty row.
    if (m_prevRow >= 1 && m_prevRow <= lastRow() && m_prevCol < GenericCol && CompleteRow(m_prevRow))
        AddRow(m_prevRow);
    // The previous cell is recorded only after its test, so the next EnterCell judges the cell
    // entered now. The m_prevCol check above keeps the hidden columns from adding rows.
    m_prevRow = row;
    m_prevCol = col;
    showPrompt(col);
    PutTextBox(col, row);
}

// ---------------------------------------------------------------- Enter

void frmRequestSlip::mshflexEntry_KeyPress(int keyAscii)
{
    // Only Enter (13) runs a step. Other keys are left to the grid.
    if (keyAscii != 13)
        return;
    qui::EntryGrid* g = mshflexEntry;
    const int row = g->Row();
    const int col = g->Col();
    const QString typed = g->CellText(row, col);
    // The grid stored the typed text; each step writes what it accepts, the rest stays as it was.
    g->SetCellText(row, col, g->TextBeforeEnter());
    if (m_twin == slip::Twin::Pharmacy)
        ListLocation = QStringLiteral("196");
    // m_editorText starts as the typed text, and each step may change it. When a step refuses, the
    // editor reopens with this value, for example empty after a cancelled picker.
    m_editorText = typed;

    bool go = true;
    switch (col) {
    case CodeCol: go = codeStep(row, typed); break;
    case DescCol: g->SetCellText(row, DescCol, typed); break;
    case FreqCol: go = m_twin == slip::Twin::Pharmacy ? freqStep(row, typed) : true; break;
    case QtyCol: go = quantityStep(row, typed); break;
    case RemarksCol: g->SetCellText(row, RemarksCol, typed); break;
    default: break;
    }
    updatePatientLock();
    if (!go) {
        g->SetCol(col); // the editor stays on its cell
        g->EditCurrentCell(m_editorText);
        return;
    }
    if (col < GenericCol && CompleteRow(row))
        AddRow(row);
    // After Remarks, the cursor goes to the next row's Code cell if that row exists, or back to
    // the same row's Code cell if it does not.
    if (col == RemarksCol) {
        if (row < lastRow())
            g->SetRow(row + 1);
        g->SetCol(CodeCol);
    } else {
        // The loop skips exempt columns. In pharmacy, Code with Description exempt moves to Freq.
        // (3). In supply, Code moves past Description and Freq. to Quantity (4). In pharmacy,
        // Quantity moves past Amount to Remarks (6). The result is capped at Remarks.
        int c = col;
        do {
            if (c < ColCount)
                ++c;
        } while (c < ColCount && ExcemptCol(c));
        g->SetCol(qMin(c, int(RemarksCol)));
    }
}

bool frmRequestSlip::pendingOrPosted(const QString& code) const
{
    // A true result from either check makes the caller refuse the item. The department passed
    // depends on the twin.
    const QString dept = slip::department(m_twin);
    if (modMain::IsAlreadyRequested(txtIdNum->text(), code, dept))
        return true;
    return modMain::ConfirmRepeatPostedExam(txtIdNum->text(), code, dept);
}

void frmRequestSlip::clearCode(int row)
{
    // The editor text is cleared as well as the cell, so the editor reopens empty after a refusal.
    m_editorText.clear();
    mshflexEntry->SetCellText(row, CodeCol, QString());
}

// Empties the row's item cells from Code to lastCol, with the generic flag and prices.
void frmRequestSlip::emptyItem(int row, int lastCol)
{
    // The hidden cells and the in-patient price are cleared too, so no price from the previous
    // item stays with the row.
    for (int c = CodeCol; c <= lastCol; ++c)
        mshflexEntry->SetCellText(row, c, QString());
    mshflexEntry->SetCellText(row, GenericCol, QString());
    mshflexEntry->SetCellText(row, PriceCol, QString());
    mshflexEntry->SetRowValue(row, QString::fromLatin1(kPriceIn), QVariant());
}

bool frmRequestSlip::codeStep(int row, const QString& typed)
{
    qui::EntryGrid* g = mshflexEntry;
    const bool ph = m_twin == slip::Twin::Pharmacy;
    // A "00" code skips every look-up and check and writes nothing to the row, leaving its cells
    // for entry by hand.
    if (typed.trimmed() == QLatin1String("00")) {
        m_editorText.clear();
        return true;
    }
    // From the first looked-up code on, Description is exempt, and in supply Freq. and Amount are
    // exempt too. These slots are reset only by setUpGrid, which runs only from Form_Load.
    ExemptCols[1] = DescCol;
    if (!ph) {
        ExemptCols[2] = FreqCol;
        ExemptCols[3] = AmountCol;
    }
    syncLocks();

    if (!gobjDrug || !gobjDrugList)
        throw std::logic_error("the drug components have not been created");
    QString code = typed;
    bool fromList = false;
    // Only text whose leading number has positive units is looked up directly as a code. Any other
    // text opens the list picker, and the picker's choice becomes the code.
    if (qdb::leadingNumber(typed).units <= 0) {
        gobjDrugList->setListTitle(properCase(ph ? QStringLiteral("List of Medicines") : QStringLiteral("List of Supplies")));
        QString chosen;
        if (ph)
            chosen = gstrClientName == QLatin1String("JAT") ? gobjDrugList->ShowList(typed, true, ListLocation)
                                                            : gobjDrugList->ShowList(typed, QStringLiteral("20"));
        else
            chosen = gobjDrugList->ShowList(typed, false, QStringLiteral("21"));
        m_editorText = chosen;
        // Closing the picker without a choice fails the step and leaves the editor empty.
        if (chosen.isEmpty())
            return false;
        code = chosen;
        fromList = true;
    }

    clsDrugItem& drug = gobjDrug->Drug();
    const QString location = slip::stockLocation(m_twin);
    // In generic mode, the generic search runs first. A generic match writes a row flagged "1"
    // with Amount, PriceCol and the in-patient price all set to zero.
    if (gblnByGeneric) {
        clsDrugGeneric& generic = drug.generic();
        // Only the supply twin searches generics by location, and only for a code taken from the
        // picker.
        const bool isGeneric = !ph && fromList ? generic.Search(code, location) : generic.Search(code);
        if (isGeneric) {
            if (pendingOrPosted(code)) {
                clearCode(row);
                return false;
            }
            g->SetCellText(row, CodeCol, code);
            g->SetCellText(row, DescCol,
                           generic.GenericName() + QLatin1Char('(') + generic.ClassificationName() + QLatin1Char(')'));
            g->SetCellText(row, AmountCol, QStringLiteral("0"));
            g->SetCellText(row, GenericCol, QStringLiteral("1"));
            g->SetCellText(row, PriceCol, QStringLiteral("0"));
            g->SetRowValue(row, QString::fromLatin1(kPriceIn), QStringLiteral("0"));
            return true;
        }
        const bool found =
            ph ? (fromList ? drug.SearchDrug(code, location) : drug.SearchDrug(code)) : drug.SearchDrug(code, location);
        if (!found) {
            qui::msgBox(QStringLiteral("Code Not Exists!"), qui::vbOKOnly);
            return false;
        }
    } else {
        if (!(ph ? drug.SearchDrug(code) : drug.SearchDrug(code, location))) {
            qui::msgBox(QStringLiteral("Code Not Exists!"), qui::vbOKOnly);
            return false;
        }
        // This stock test runs only outside generic mode. A stock at or below zero at the twin's
        // location refuses the item and empties the row from Code to Amount.
        if (gblnAllowZeroOnHand) {
            GetStockOnHand(code);
            if (gdblStockOnHand <= 0) {
                qui::msgBox(drug.DrugName() + QStringLiteral(" has no stocks left. The system can't process the specified item."),
                            qui::vbInformation);
                emptyItem(row, AmountCol);
                return false;
            }
        }
    }
    // A true Status marks the item inactive, and the step refuses it.
    if (drug.Status()) {
        qui::msgBox(QStringLiteral("Record is inactive...please reenter..."), qui::vbExclamation, QStringLiteral("Message"));
        return false;
    }
    // The editor shows the found code even when a later check refuses it.
    m_editorText = drug.DrugCode();
    if (Check_Code(drug.DrugCode())) {
        qui::msgBox(ph ? QStringLiteral("Can't Request the Same Medicine!") : QStringLiteral("Can't Request the Same Supply!"),
                    qui::vbOKOnly);
        m_editorText.clear();
        return false;
    }
    if (pendingOrPosted(drug.DrugCode())) {
        clearCode(row);
        return false;
    }
    // Amount first shows the in-patient unit price. PriceCol holds the in-patient price in
    // pharmacy and the out-patient price in supply. The row value keeps the in-patient price for
    // quantityStep.
    const QString priceIn = priceText(drug.Invent().SellingPriceIn());
    g->SetCellText(row, CodeCol, drug.DrugCode());
    g->SetCellText(row, DescCol, drug.DrugName());
    // In generic mode, a stock item also gets Freq. "PRN" and Quantity "1".
    if (gblnByGeneric) {
        g->SetCellText(row, FreqCol, QStringLiteral("PRN"));
        g->SetCellText(row, QtyCol, QStringLiteral("1"));
    }
    g->SetCellText(row, AmountCol, priceIn);
    g->SetCellText(row, GenericCol, QStringLiteral("0")); // a stock item (never a stale generic flag)
    g->SetCellText(row, PriceCol, priceText(ph ? drug.Invent().SellingPriceIn() : drug.Invent().SellingPriceOut()));
    g->SetRowValue(row, QString::fromLatin1(kPriceIn), priceIn);
    return true;
}

bool frmRequestSlip::freqStep(int row, const QString& typed)
{
    if (!gobjCodeSearch)
        throw std::logic_error("the code search component has not been created");
    if (!gobjCodeSearch->SearchListing(typed, 16)) {
        qui::msgBox(QStringLiteral("Dosage Code Does not Exist !"), qui::vbOKOnly);
        return false;
    }
    const DosageRecordData& d = gobjCodeSearch->DosageRecord();
    // The dosage's result code fills Freq., and its frequency as text becomes the quantity, so a
    // frequency of 3 gives "3".
    mshflexEntry->SetCellText(row, FreqCol, d.ResultCode);
    const QString qty = priceText(d.Frequency);
    mshflexEntry->SetCellText(row, QtyCol, qty);
    // The quantity the dosage gives prices the row at once.
    if (const auto a = slip::lineAmount(qty, mshflexEntry->CellText(row, PriceCol)))
        mshflexEntry->SetCellText(row, AmountCol, a->plain());
    return true;
}

bool frmRequestSlip::quantityStep(int row, const QString& typed)
{
    // The stock found here goes into the shared gdblStockOnHand, which the check below reads.
    GetStockOnHand(mshflexEntry->CellText(row, CodeCol));
    switch (slip::checkQuantity(typed, gdblStockOnHand)) {
    case slip::QuantityCheck::OverStock:
        qui::msgBox(slip::stockMessage(gdblStockOnHand), qui::vbInformation);
        m_editorText.clear();
        return false;
    case slip::QuantityCheck::NotAboveZero:
        qui::msgBox(QStringLiteral("Quantity should be greater than zero!"), qui::vbOKOnly);
        return false;
    case slip::QuantityCheck::Accepted: break;
    }
    // Pharmacy and supply out-patients: the unit price column; supply confined patients: the
    // in-patient price the Code step took.
    const bool confinedSupply = m_twin == slip::Twin::Supply && m_patientType != QLatin1String("O");
    const QString price = confinedSupply ? mshflexEntry->RowValue(row, QString::fromLatin1(kPriceIn)).toString()
                                         : mshflexEntry->CellText(row, PriceCol);
    const std::optional<qdb::Money> amount = slip::lineAmount(typed, price);
    // No amount from slip::lineAmount gives the same message as a quantity that is not above zero.
    if (!amount) {
        qui::msgBox(QStringLiteral("Quantity should be greater than zero!"), qui::vbOKOnly);
        return false;
    }
    // The trimmed quantity is stored, replacing the text that was restored before the step.
    mshflexEntry->SetCellText(row, QtyCol, typed.trimmed());
    mshflexEntry->SetCellText(row, AmountCol, amount->plain());
    return true;
}

// ---------------------------------------------------------------- patient

void frmRequestSlip::optType_Click(int)
{
    // Another kind of patient: the one shown was checked for the other kind.
    if (!m_patientType.isEmpty())
        clearPatient();
}

void frmRequestSlip::clearPatient()
{
    // An empty m_patientType means that no patient is loaded. The typed name stays in txtPname.
    m_patientType.clear();
    m_doctorId.clear();
    for (QLineEdit* b : {txtHospNum, txtIdNum, txtAgeSex, txtRoomNo})
        b->clear();
    fmeItemList->setEnabled(false);
    cmdMedOption_0->setEnabled(false);
}

void frmRequestSlip::acceptPatient()
{
    // Accepting a patient enables the grid and Save, then opens the editor on the current cell.
    fmeItemList->setEnabled(true);
    cmdMedOption_0->setEnabled(true);
    mshflexEntry->setFocus();
    PutTextBox(mshflexEntry->Col(), mshflexEntry->Row());
    if (QWidget* e = mshflexEntry->Editor())
        e->setFocus();
}

// While the slip holds a filled row the patient stays as it is: each row was checked for them.
void frmRequestSlip::updatePatientLock()
{
    bool filled = false;
    // The scan stops at the first qualified row.
    for (int r = 1; r <= lastRow() && !filled; ++r)
        filled = QualifiedRow(r);
    optType_1->setEnabled(!filled);
    optType_2->setEnabled(!filled);
    txtPname->setReadOnly(filled);
}

void frmRequestSlip::txtPname_Enter()
{
    // A read-only name box means the slip holds filled rows, so Enter is ignored.
    if (txtPname->isReadOnly())
        return;
    bool accepted = false;
    // The look-up follows the checked option. With neither option checked, only the message is
    // shown.
    if (optType_1->isChecked()) {
        accepted = LoadOPDPatient(txtPname->text());
    } else if (optType_2->isChecked()) {
        accepted = LoadConfinedPatient(txtPname->text());
    } else {
        qui::msgBox(QStringLiteral("Please select Patient Classification."), qui::vbInformation, QStringLiteral("Message"));
        return;
    }
    if (accepted)
        acceptPatient();
}

bool frmRequestSlip::LoadConfinedPatient(const QString& text)
{
    if (!gobjDeptSearch)
        throw std::logic_error("the department search component has not been created");
    // A false result (nothing chosen) leaves the current patient as it was.
    if (!gobjDeptSearch->PatientListing(text, clsLumiket::InPatients, true))
        return false;
    const DeptInpatientRecord rec = gobjDeptSearch->Inpatient();
    const qdb::RecordSet flags = modGlobals::connection().query(
        "SELECT AskCashbasis, okeyqel FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?", {rec.IdNumber.trimmed()});
    slip::ConfinedFlags f;
    // A patient without a tbPatient2 row goes to slip::confinedRefusal with hasRow false. Any
    // non-empty refusal text rejects the patient.
    f.hasRow = !flags.isEmpty();
    if (f.hasRow) {
        f.askCashbasis = flags.value(0, 0);
        f.okeyqel = flags.value(0, 1);
    }
    if (const QString refusal = slip::confinedRefusal(f, m_twin); !refusal.isEmpty()) {
        clearPatient();
        qui::msgBox(refusal, qui::vbInformation, QStringLiteral("Message"));
        txtPname->setFocus();
        return false;
    }
    txtHospNum->setText(rec.HospitalNumber);
    txtIdNum->setText(rec.IdNumber);
    // The name is shown as "Last, First Middle". The out-patient look-up writes " , " instead.
    txtPname->setText(rec.LastName + QStringLiteral(", ") + rec.FirstName + QLatin1Char(' ') + rec.MiddleName);
    txtRoomNo->setText(rec.RoomID);
    // The "I" type is read by quantityStep for supply pricing and passed to the save in the slip
    // header.
    m_patientType = QStringLiteral("I");
    m_doctorId = rec.AttendingDrID;
    return true;
}

bool frmRequestSlip::LoadOPDPatient(const QString& text)
{
    clsOutpatientSearch search;
    if (!search.ValidatePatient(text))
        return false;
    // A non-empty billing date means the account is closed, and no charges are taken.
    if (!search.BillingDate().isEmpty()) {
        clearPatient();
        qui::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. ") +
                        QLatin1Char('\n') + QStringLiteral("Please contact BILLING DEPARTMENT for further instructions."),
                    qui::vbExclamation, QStringLiteral("Closed Bill"));
        return false;
    }
    const qdb::RecordSet flag = modGlobals::connection().query(
        "SELECT AskCashbasis FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?", {search.IdNumber().trimmed()});
    if (slip::opdCashBasis(!flag.isEmpty(), flag.isEmpty() ? QVariant() : flag.value(0, 0))) {
        clearPatient();
        qui::msgBox(QStringLiteral("Cannot post charges because the patient's account has been made under cash basis. "),
                    qui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    // Only the supply twin checks that the out-patient registration is active.
    if (m_twin == slip::Twin::Supply && !IsOPDRegistrationActive(search.IdNumber())) {
        clearPatient();
        qui::msgBox(QStringLiteral("Patient's Registration is Revoked."), qui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    txtHospNum->setText(search.HospitalNumber());
    txtIdNum->setText(search.IdNumber());
    txtPname->setText(search.LastName() + QStringLiteral(" , ") + search.FirstName() + QLatin1Char(' ') + search.MiddleName());
    // Out-patients get "OPD" as their room and no attending doctor.
    txtRoomNo->setText(QStringLiteral("OPD"));
    m_patientType = QStringLiteral("O");
    m_doctorId.clear();
    return true;
}

bool frmRequestSlip::IsOPDRegistrationActive(const QString& idNum)
{
    const qdb::RecordSet rs =
        modGlobals::connection().query("SELECT OPDStatus FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?", {idNum.trimmed()});
    return slip::registrationActive(!rs.isEmpty(), rs.isEmpty() ? QString() : rs.text(0, 0));
}

void frmRequestSlip::GetStockOnHand(const QString& itemCode)
{
    // The reset to 0 makes an item missing at the location count as having no stock.
    gdblStockOnHand = 0;
    const qdb::RecordSet rs = modGlobals::connection().query(
        "SELECT coalesce(OnHand, 0) AS Onhand FROM INVENTORY..tbInvent WHERE ItemID = ? AND LocationID = ?",
        {itemCode, slip::stockLocation(m_twin)});
    if (!rs.isEmpty())
        gdblStockOnHand = rs.value(0, 0).toDouble();
}

// ---------------------------------------------------------------- buttons and keys

void frmRequestSlip::cmdMedOption_Click(int index)
{
    switch (index) {
    case 0: save(); return;
    case 1:
        trail(QStringLiteral("Click Close; "));
        close();
        return;
    case 2: {
        const int row = mshflexEntry->Row();
        // Only a qualified row can be deleted with this button.
        if (!QualifiedRow(row)) {
            qui::msgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), qui::vbInformation,
                        QStringLiteral("MESSAGE"));
            return;
        }
        if (qui::msgBox(QStringLiteral("Are you sure to delete the request?"), qui::vbQuestion | qui::vbYesNo,
                        QStringLiteral("MESSAGE")) == qui::vbYes) {
            // A single data row is emptied instead of removed, and only that case writes the
            // trail. Renumbering and the patient lock below also run when the user answers No.
            if (lastRow() == 1) {
                for (int c = CodeCol; c < ColCount; ++c)
                    mshflexEntry->SetCellText(row, c, QString());
                mshflexEntry->SetRowValue(row, QString::fromLatin1(kPriceIn), QVariant());
                trail(QStringLiteral("Click Delete; "));
            } else {
                mshflexEntry->DeleteRow(row);
            }
            PutTextBox(mshflexEntry->Col(), mshflexEntry->Row());
        }
        renumber();
        updatePatientLock();
        return;
    }
    default: return;
    }
}

void frmRequestSlip::save()
{
    // Every data row, the unfilled bottom row included, is handed to slip::saveSlip.
    QList<slip::SlipRow> rows;
    for (int r = 1; r <= lastRow(); ++r)
        rows << rowAt(r);
    slip::SlipHeader h;
    h.hospNum = txtHospNum->text();
    h.idNum = txtIdNum->text();
    h.patientType = m_patientType;
    h.doctorId = m_doctorId;
    // The employee code comes from the current-user component when it exists, otherwise from the
    // global.
    h.employeeCode = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;
    h.clientName = gstrClientName;
    h.revenueId = gstrRevenueID;
    const slip::SaveResult r = slip::saveSlip(modGlobals::connection(), h, rows, m_twin);
    // A save that failed gives a plain message. A refused save gives an exclamation titled
    // Message.
    if (!r.saved) {
        if (r.failed)
            qui::msgBox(r.message, qui::vbOKOnly);
        else
            qui::msgBox(r.message, qui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    // The server time from the save is kept in the shared gdtmServerDate.
    gdtmServerDate = r.serverNow;
    // Pharmacy records the save in the trail. Supply shows the save's message instead.
    if (m_twin == slip::Twin::Pharmacy)
        trail(QStringLiteral("Click Save; "));
    else
        qui::msgBox(r.message, qui::vbOKOnly, QStringLiteral("Message"));
    close();
}

void frmRequestSlip::keyPressEvent(QKeyEvent* e)
{
    // F3 deletes the current row at once through DeleteRow, without the confirmation the Delete
    // button asks for.
    if (e->key() == Qt::Key_F3) {
        e->accept();
        qui::guard(this, tr("Delete the row"), [this] { DeleteRow(mshflexEntry->Row()); });
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmRequestSlip::closeEvent(QCloseEvent* e)
{
    // m_exitWritten makes the exit entry be written once, even if closeEvent runs more than once.
    if (!m_exitWritten) {
        m_exitWritten = true;
        trail(QStringLiteral("Exit Pharmacy Request Entry Form; "));
    }
    QWidget::closeEvent(e);
}
