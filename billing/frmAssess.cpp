/*
 * A dialog that takes up to eight priced items in a grid. One hidden line edit is laid over the
 * current cell, and each change of its text is copied back into that cell. Entering a cell opens
 * the editor and leaving hides it. Return finishes the cell: the code column is looked up in the
 * other-revenue listing to fill the name and price, and the cursor then walks on. Quantity times
 * price gives the amount, and the total box sums the amounts. The column tables that InitGrid
 * fills decide which cells open the editor and which keys it takes.
 */
#include "billing/frmAssess.h"

#include "core/ChargePricing.h"
#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypingLimit.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

using namespace modGlobals;
using qui::Tw;

frmAssess::frmAssess(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Dialog);
    setWindowTitle(QString());
    setFixedSize(qui::twSize(9600, 6000));
    QGroupBox* fraName = qui::frame(this, "fraName", QStringLiteral("Patient's Name"), Tw{120, 60, 9240, 735});
    qui::label(fraName, "", QStringLiteral("Name "), Tw{120, 330, 800, 255});
    txtSname = qui::textBox(fraName, "txtSname", Tw{960, 300, 5000, 285});
    qui::limitTyping(txtSname, 30);
    QGroupBox* fraGrid = qui::frame(this, "fraGrid", QString(), Tw{120, 840, 9240, 4200});
    grdTable = new qui::EntryGrid(fraGrid);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setGeometry(qui::twRect(120, 240, 9000, 3300));
    qui::label(fraGrid, "", QStringLiteral("Total Amount"), Tw{5400, 3690, 1300, 255});
    txtGross = qui::textBox(fraGrid, "txtGross", Tw{6720, 3660, 2400, 315});
    txtGross->setReadOnly(true);
    txtGross->setAlignment(Qt::AlignRight);
    txtEntry = qui::textBox(fraGrid, "txtEntry");
    txtEntry->setFrame(false);
    qui::setBackColor(txtEntry, QColor(Qt::cyan));
    txtEntry->setVisible(false);
    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"), Tw{4560, 5160, 1500, 495});
    cmdPrint = qui::button(this, "cmdPrint", QStringLiteral("Save/&Print"), Tw{6180, 5160, 1500, 495});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{7800, 5160, 1500, 495});

    grdTable->SetCodeOnly(true);
    grdTable->SetImmediateCellEvents(true);
    txtEntry->installEventFilter(this);
    // Gaining focus also opens the editor, so tabbing into the grid lands in its current cell as a
    // click would.
    qui::connectGuarded(grdTable, &qui::EntryGrid::EnterCell, this, tr("Enter a cell"), &frmAssess::showEditor);
    qui::connectGuarded(grdTable, &qui::EntryGrid::GotFocus, this, tr("Enter a cell"), &frmAssess::showEditor);
    qui::connectGuarded(grdTable, &qui::EntryGrid::LeaveCell, this, tr("Leave a cell"), &frmAssess::hideEditor);
    // m_laying is true only while showEditor loads a cell's text into the editor, so that load is
    // not written back; a hidden editor never writes.
    qui::connectGuarded(txtEntry, &QLineEdit::textChanged, this, tr("Edit a cell"), [this](const QString& t) {
        if (!m_laying && !txtEntry->isHidden())
            grdTable->SetCellText(grdTable->Row(), grdTable->Col(), t);
    });
    InitGrid();
}

void frmAssess::InitGrid()
{
    // The heading row, the widths and the tables first: the grid enters its first cell as soon as
    // it has one, and the editor is laid over that cell as the columns then stand.
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetCols(kCols);
    grdTable->SetRows(1);
    // The code and price columns are as wide as their headings.
    grdTable->SetColumnWidths({200, 1200, 4000, 1200, 1000, 1000});
    const char* headers[kCols] = {"", "Exam Code", "Exam Name", "Exam Price", "Quantity", "Amount"};
    for (int c = 0; c < kCols; ++c)
        grdTable->SetCellText(0, c, QString::fromLatin1(headers[c]));
    // Columns run from 1 to kCols. Only Exam Name is locked and only Exam Code is looked up.
    // Filter 1 turns Exam Code into capitals and filter 2 limits Quantity to number characters.
    // Filter 3 marks Exam Price, but eventFilter acts only on 1 and 2.
    for (int c = 1; c <= kCols; ++c) {
        mblnColLocked[c] = c == 2;
        mblnColLookup[c] = c == 1;
        mintColKeyFilter[c] = c == 1 ? 1 : c == 3 ? 3 : c == 4 ? 2 : 0;
    }
    // Eight entry lines; the extra row is the heading.
    grdTable->SetRows(kLines + 1);
}

// Opens nothing on the heading row, the fixed column, a column outside 1 to kCols-1, or a locked
// column.
void frmAssess::showEditor()
{
    const int r = grdTable->Row(), c = grdTable->Col();
    if (r < 1 || c < 1 || c >= kCols || mblnColLocked[c])
        return;
    if (c == 3 || c == 5) {
        // The editor skips price and amount: it walks on to the next cell.
        hideEditor();
        MoveToNextCell();
        return;
    }
    // The rollback restores m_laying when the function returns, so only the setText below is kept
    // from writing the cell back.
    const QScopedValueRollback<bool> laying(m_laying, true);
    txtEntry->setText(grdTable->CellText(r, c));
    // CellRect is in grid coordinates; shifting it by the grid's position places the editor in the
    // frame that holds both.
    txtEntry->setGeometry(grdTable->CellRect(r, c).translated(grdTable->pos()));
    txtEntry->setVisible(true);
    txtEntry->raise();
    txtEntry->selectAll();
    txtEntry->setFocus();
}

void frmAssess::hideEditor()
{
    txtEntry->setVisible(false);
    // Focus goes back to the grid only while the window is shown, so hiding the editor while it is
    // built or closed takes no focus.
    if (isVisible())
        grdTable->setFocus();
}

// Walks right to the next unlocked column of the row, and past the last one to the first unlocked
// column of the next row. From Exam Code it skips the locked Exam Name and stops on Exam Price,
// and showEditor passes that on to Quantity. From Quantity it stops on Amount, and showEditor's
// skip then finds no column to its right and goes to the next row.
void frmAssess::MoveToNextCell()
{
    const int r = grdTable->Row();
    for (int c = grdTable->Col() + 1; c < kCols; ++c)
        if (!mblnColLocked[c]) {
            grdTable->SetRowCol(r, c);
            return;
        }
    if (r >= kLines && !mblnAllowMoreRows) {
        qui::msgBox(QStringLiteral("Data entry is limited to 8 items only."), qui::vbOKOnly | qui::vbInformation);
        cmdSave->setFocus();
        return;
    }
    // With InitGrid's tables the first unlocked column is Exam Code.
    int first = 1;
    while (first < kCols && mblnColLocked[first])
        ++first;
    grdTable->SetRowCol(r + 1, first);
}

// The amount is the leading number of Quantity times the leading amount of Price; when amountOf
// gives no value, the cell shows an empty Money's plain text.
void frmAssess::ComputeLineAmount()
{
    const int r = grdTable->Row();
    const qdb::Money amount =
        pricing::amountOf(pricing::leadingNumber(grdTable->CellText(r, 4)), pricing::leadingAmount(grdTable->CellText(r, 3)))
            .value_or(qdb::Money{});
    grdTable->SetCellText(r, 5, amount.plain());
}

// Sums the leading amount of each Amount cell over the rows from 1 to 8 that exist.
void frmAssess::RefreshGross()
{
    qdb::Money sum;
    for (int r = 1; r <= kLines && r < grdTable->Rows(); ++r)
        sum += pricing::leadingAmount(grdTable->CellText(r, 5));
    txtGross->setText(sum.plain());
}

// Skips the row passed in, so a line never clashes with its own code, and stops at the first
// match; redraw is off while the rows are read.
bool frmAssess::IsCodeInOtherRow(int row, const QString& code) const
{
    grdTable->SetRedraw(false);
    bool found = false;
    for (int r = 1; r <= kLines && r < grdTable->Rows() && !found; ++r)
        found = r != row && grdTable->CellText(r, 1) == code;
    grdTable->SetRedraw(true);
    return found;
}

// On a match, fills the code, the name and the RateA price of the item; a failed search leaves the
// cell untouched and returns false.
bool frmAssess::LookupOtherRevenue(const QString& key)
{
    gobjCodeSearch->setSearchMode(true);
    if (!gobjCodeSearch->SearchListing(key, clsCodeSearch::OtherRevenues))
        return false; // told once by the component when it fails; the key stays
    const OtherRevenueRecordData item = gobjCodeSearch->OtherRevenueRecord();
    const int r = grdTable->Row();
    // A code already on another line empties the cell being typed and reopens the editor on it, so
    // the user types again.
    if (IsCodeInOtherRow(r, item.ResultCode)) {
        qui::msgBox(QStringLiteral("Exam already selected."), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Assessment"));
        hideEditor();
        grdTable->SetCellText(r, grdTable->Col(), QString());
        showEditor();
        return false;
    }
    grdTable->SetCellText(r, 1, item.ResultCode);
    grdTable->SetCellText(r, 2, item.OtherRevenue);
    grdTable->SetCellText(r, 3, pricing::rate(item.RateA).plain());
    return true;
}

// Looks up whatever the current cell holds; only the code column reaches here, since it is the
// only lookup column.
bool frmAssess::CommitEntryCell() { return LookupOtherRevenue(grdTable->CellText(grdTable->Row(), grdTable->Col())); }

void frmAssess::txtEntry_Enter()
{
    const int r = grdTable->Row(), c = grdTable->Col();
    // Price and Amount are rewritten to their leading amount before anything reads them.
    if (c == 3 || c == 5)
        grdTable->SetCellText(r, c, pricing::leadingAmount(grdTable->CellText(r, c)).plain());
    if (c == 4) {
        ComputeLineAmount();
        RefreshGross();
    }
    if (c == 5)
        RefreshGross();
    // Other columns just move on. A failed lookup leaves the editor open on the code.
    if (!mblnColLookup[c]) {
        hideEditor();
        MoveToNextCell();
        return;
    }
    if (CommitEntryCell()) {
        hideEditor();
        MoveToNextCell();
    }
}

bool frmAssess::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses in the editor are handled; returning true swallows the key.
    if (o != txtEntry || e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int r = grdTable->Row();
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
        const int to = r + (k->key() == Qt::Key_Up ? -1 : 1);
        if (to >= 1 && to <= kLines)
            qui::guard(this, tr("Move"), [&] { grdTable->SetRowCol(to, grdTable->Col()); });
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        qui::guard(this, tr("Enter"), [this] { txtEntry_Enter(); });
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        hideEditor();
        return true;
    }
    const int c = grdTable->Col();
    const int filter = c >= 1 && c <= kCols ? mintColKeyFilter[c] : 0;
    const QString t = k->text();
    // Printable characters other than digits, '.', '+' and '-' are dropped; control characters
    // such as Backspace sort below a space and pass.
    if (filter == 2 && !t.isEmpty() && t[0] >= QLatin1Char(' ') && !QStringLiteral("1234567890.+-").contains(t[0]))
        return true;
    if (filter == 1 && !t.isEmpty() && t != t.toUpper()) {
        // The capital is inserted directly and the lower-case key swallowed, so codes are always
        // typed in capitals.
        txtEntry->insert(t.toUpper());
        return true;
    }
    return false;
}
