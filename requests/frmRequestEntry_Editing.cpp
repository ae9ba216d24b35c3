// The request windows' grid editing (department check, duplicate test, item look-up, amounts and
// total, cursor steering), the requesting doctor's boxes and the lines preloaded from a nurse's
// request.
#include "requests/EditRules.h"
#include "core/clsRevenueCode.h"
#include "requests/frmRequestEntry.h"

#include "core/DoctorCode.h"
#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <utility>

using namespace modGlobals;

namespace {
// Grid column numbers. The code also writes columns by bare number: 0 holds the fixed-rate flag
// ("Y" or "N"), 3 the revenue or exam text, 11 the revenue's with-items value, 12 its location, 13
// a second copy of the price and 14 the inventory code.
constexpr int kDept = 1, kCode = 2, kType = 4, kPrice = 5, kQuantity = 6, kAmount = 7;
// The Type cell's list editor choices, one per CRLF-ended line.
const QString kTypeItems = QStringLiteral("ROUTINE\r\nSTAT\r\n");

// An amount as a plain number: 300, 150.5, 12.25.
QString plainNumber(qdb::Money m)
{
    // Drops zero decimals from the two-decimal text: "300.00" ends in "00" and loses three
    // characters to give "300"; "150.50" loses one to give "150.5"; "12.25" stays as it is.
    QString t = m.plain();
    if (t.endsWith(QLatin1String("00")))
        return t.left(t.size() - 3);
    if (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}
} // namespace

void RequestEntryWindow::wireEditing()
{
    // Each grid signal and each doctor-box Enter goes to its handler through connectGuarded, under
    // the caption passed with it ("Request line" or "Doctor").
    qui::connectGuarded(grdInput, &qui::EntryGrid::EnterCell, this, tr("Request line"), &RequestEntryWindow::grdInput_EnterCell);
    qui::connectGuarded(grdInput, &qui::EntryGrid::ButtonClick, this, tr("Request line"),
                        &RequestEntryWindow::grdInput_ButtonClick);
    qui::connectGuarded(grdInput, &qui::EntryGrid::KeyPress, this, tr("Request line"), &RequestEntryWindow::grdInput_KeyPress);
    qui::connectGuarded(grdInput, &qui::EntryGrid::GotFocus, this, tr("Request line"), &RequestEntryWindow::grdInput_GotFocus);
    qui::connectGuarded(txtDoctorID, &QLineEdit::returnPressed, this, tr("Doctor"), &RequestEntryWindow::txtDoctorID_KeyPress);
    qui::onClick(cmdDoctor, this, &RequestEntryWindow::cmdDoctor_Click);
    qui::installUpperCase(txtDoctor);
    qui::connectGuarded(txtDoctor, &QLineEdit::returnPressed, this, tr("Doctor"), &RequestEntryWindow::txtDoctor_KeyPress);
}

// ---- Shared steps ----

bool RequestEntryWindow::departmentCheck(const QString& text, bool failureTold)
{
    const int r = grdInput->Row();
    // On success ValidateRevenue leaves the revenue's fields in the shared revenue object, which
    // the lines below copy into the row.
    if (!gobjRevenueCode->ValidateRevenue(text)) {
        // Only the in-patient window, and only when asked, empties the refused Dept. and raises
        // mblnLookupFailed for the next EnterCell. The out-patient window keeps the typed text,
        // and both windows keep the cursor on Dept.
        if (failureTold && isInPatient()) {
            mblnLookupFailed = true;
            grdInput->SetCellText(r, kDept, QString());
        }
        grdInput->SetCol(kDept);
        return false;
    }
    const clsRevenueCode& rc = *gobjRevenueCode;
    grdInput->SetCellText(r, kDept, rc.RevenueID());
    grdInput->SetCellText(r, 14, rc.InventoryCode());
    grdInput->SetCellText(r, 3, rc.Revenue());
    grdInput->SetCellText(r, 11, rc.WithItems());
    grdInput->SetCellText(r, 12, rc.LocationID());
    // The next cell depends on the revenue's id, its with-items and search-inventory values, and
    // the pharmacy and CS revenue ids.
    const int col = editrules::columnAfterDepartment({rc.RevenueID(), rc.WithItems(), rc.SearchInventory()}, gstrPHRevenueID,
                                                     gstrCSRevenueID, QStringLiteral("PA"));
    if (col == kAmount)
        grdInput->UnlockCell(r, kAmount); // a revenue without items: its amount is typed
    // An empty code marks the line as checked for its department only; a later code look-up stamps
    // it again with its code.
    stampLookedUp(r, QString());
    grdInput->SetCol(col);
    return true;
}

void RequestEntryWindow::stampLookedUp(int row, const QString& code)
{
    const QString dept = grdInput->CellText(row, kDept);
    // The look-up kind comes from the line's department and its location (column 12), the same way
    // itemLookup chooses it.
    const editrules::CodeLookup how = editrules::codeLookup(dept, gstrRevenueID, grdInput->CellText(row, 12));
    // The stamp holds the department, the code, and a flag taken from the look-up kind. The
    // preload sets that flag true for a doctor's fee line, so the stamp written here matches the
    // preloaded form.
    grdInput->SetRowValue(row, QString::fromLatin1(kLookedUpKey),
                          linelookup::toValue({dept, code, linelookup::anyCodeOf(how.lookup)}));
}

void RequestEntryWindow::duplicateCheck()
{
    const int r = grdInput->Row();
    // The test uses the line's Code and Dept. as they stand, before the look-up writes anything.
    if (!IsDuplicateItem(grdInput->CellText(r, kCode), grdInput->CellText(r, kDept)))
        return;
    qui::msgBox(QStringLiteral("You have already entered that item."), qui::vbOKOnly | qui::vbInformation,
                QStringLiteral("Message"));
    // The code is emptied and the cursor goes back to Code, so the duplicate is never looked up.
    grdInput->SetCellText(r, kCode, QString());
    grdInput->SetCol(kCode);
}

void RequestEntryWindow::itemLookup(bool keyEvent)
{
    const int r = grdInput->Row();
    const QString code = grdInput->CellText(r, kCode);
    // Like stampLookedUp, the kind is chosen from the department, the global revenue id and column
    // 12.
    const editrules::CodeLookup how =
        editrules::codeLookup(grdInput->CellText(r, kDept), gstrRevenueID, grdInput->CellText(r, 12));
    switch (how.lookup) {
    case linelookup::Lookup::Doctor: LookupDoctorFee(code); break;
    case linelookup::Lookup::Exam:
    case linelookup::Lookup::OtherRevenue:
        // The in-patient window's cell button lists every exam.
        LookupExam(!keyEvent && isInPatient() ? QString() : code);
        // After the cell button, a successful exam look-up moves the cursor to Type. After a key,
        // the cursor is left to LookupExam and the next EnterCell.
        if (!keyEvent && !mblnLookupFailed)
            grdInput->SetCol(kType);
        break;
    case linelookup::Lookup::StockItem:
        if (LookupSupplyItem(code, how.where))
            grdInput->SetCol(kType);
        else if (keyEvent)
            mblnBackToCode = true;
        break;
    case linelookup::Lookup::Free: break; // a revenue without a location: nothing to look up
    }
    // The save commands are enabled after any look-up, whether it found the item or not.
    cmdSave->setEnabled(true);
    cmdSavePrint->setEnabled(true);
}

void RequestEntryWindow::amountCheck(bool keyEvent)
{
    const int r = grdInput->Row();
    // std::exchange reads and clears the refusal in one step, so a refused Amount holds the cursor
    // exactly once.
    if (std::exchange(m_refusedCol, -1) == kAmount) {
        grdInput->SetCol(kAmount); // refused just now: the cursor stays
        return;
    }
    // A blank line stays blank: Enter passing through its Amount writes no 0 into it.
    const bool blank = grdInput->CellText(r, kDept).trimmed().isEmpty() && grdInput->CellText(r, kCode).trimmed().isEmpty();
    // The blank test only changes what is passed as the key flag: a blank line is checked as a
    // cell button press would be.
    const editrules::AmountCheck c =
        editrules::amountAgainstPrice(grdInput->CellText(r, kPrice), grdInput->CellText(r, kAmount), keyEvent && !blank);
    if (c.belowPrice)
        qui::msgBox(QStringLiteral("You cannot enter amount lesser than the price."), qui::vbOKOnly | qui::vbInformation,
                    QStringLiteral("Message"));
    // The checked amount is written even when it was below the price and the message was shown.
    grdInput->SetCellText(r, kAmount, c.amount);
    showTotal();
}

bool RequestEntryWindow::quantityCommitted(bool keyEvent)
{
    const int r = grdInput->Row();
    // The check of the typed cell refused it just now (told, the earlier text back): stay.
    if (std::exchange(m_refusedCol, -1) == kQuantity) {
        grdInput->SetCol(kQuantity);
        return false;
    }
    const QString qty = grdInput->CellText(r, kQuantity);
    // The second argument tells the rules whether the line has a price. It is the only thing the
    // verdict learns about the Price cell.
    const editrules::QuantityCheck q = editrules::checkQuantity(qty, !grdInput->CellText(r, kPrice).trimmed().isEmpty());
    if (q.verdict == editrules::Verdict::Refused) {
        qui::msgBox(editrules::quantityMessage(), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message"));
        grdInput->SetCol(kQuantity);
        return false;
    }
    // A preloaded line whose quantity stands keeps the nurse's amount (a changed quantity ended it).
    const bool nurseAmount = grdInput->RowValue(r, QString::fromLatin1(kBaseKey)).isValid() && q.text == qty;
    // Only an Accepted verdict writes cells. Any other verdict that is not Refused moves on to
    // Amount with the line unchanged.
    if (q.verdict == editrules::Verdict::Accepted && !nurseAmount) {
        if (q.text != qty)
            grdInput->SetCellText(r, kQuantity, q.text);
        // Amount = price with the quantity factor and the boxes' current surcharge. When amountOf
        // yields nothing, the Amount cell keeps its text.
        if (const std::optional<qdb::Money> a = editrules::amountOf(grdInput->CellText(r, kPrice), q.factor, surchargeNow())) {
            // Enter writes the plain number (300), the cell button "0.00" (300.00).
            grdInput->SetCellText(r, kAmount, keyEvent ? plainNumber(*a) : a->plain());
        }
    }
    // The cursor leaves Quantity for Amount whenever the quantity was not refused.
    grdInput->SetCol(kAmount);
    return true;
}

// ---- Handlers ----

void RequestEntryWindow::grdInput_EnterCell(int row, int col)
{
    // Entering any cell drops a pending refusal, so a refusal only holds while the cursor has not
    // moved.
    m_refusedCol = -1;
    editrules::EnterCellState s;
    s.col = col;
    // Column 0 holds "N" for a line that is not fixed-rate.
    s.notFixedRate = grdInput->CellText(row, 0) == QLatin1String("N");
    s.backToCode = mblnBackToCode;
    s.lookupFailed = mblnLookupFailed;
    s.inPatient = isInPatient();
    // enterCell decides from this state which cells to unlock, the new values of both flags and
    // whether the cursor must move elsewhere.
    const editrules::EnterCellResult e = editrules::enterCell(s);
    if (e.unlockAmount)
        grdInput->UnlockCell(row, kAmount);
    if (e.unlockPrice)
        grdInput->UnlockCell(row, kPrice);
    mblnBackToCode = e.backToCode;
    mblnLookupFailed = e.lookupFailed;
    if (e.col != col)
        grdInput->SetCol(e.col);
    // Taken after any redirection: this is the cell whose edits lineChanged treats as typed, and
    // the text a refused value goes back to.
    m_entered = {grdInput->Row(), grdInput->Col(), grdInput->CellText(grdInput->Row(), grdInput->Col())};
}

void RequestEntryWindow::grdInput_ButtonClick(int row, int col)
{
    Q_UNUSED(row)
    switch (col) {
    case kCode:
        // Unlike Enter on Code, the cell button runs the duplicate test in nurse-request mode too.
        duplicateCheck();
        itemLookup(false);
        break;
    case kType: grdInput->SetCol(kQuantity); break;
    case kQuantity: quantityCommitted(false); break;
    case kAmount: amountCheck(false); break;
    case kDept:
        // In the in-patient window's nurse-request mode, the Dept. button skips the department
        // check and sends the cursor to Price.
        if (isInPatient() && NurseCommnunication) {
            grdInput->SetCol(kPrice);
            break;
        }
        departmentCheck(grdInput->CellText(grdInput->Row(), kDept), true);
        break;
    default: break;
    }
}

void RequestEntryWindow::grdInput_KeyPress(int keyAscii)
{
    Q_UNUSED(keyAscii) // every key event is taken as Enter
    const int r = grdInput->Row();
    switch (grdInput->Col()) {
    case kCode:
        // The row's Type cell gets its list editor before the look-up, which may move the cursor
        // onto it.
        grdInput->SetCellEditor(r, kType, qui::EntryGrid::ListEditor, kTypeItems);
        if (!NurseCommnunication)
            duplicateCheck();
        itemLookup(true);
        break;
    // The flag is left for enterCell to read on the next cell entry.
    case kType: mblnBackToCode = true; break;
    case kPrice:
        if (std::exchange(m_refusedCol, -1) == kPrice)
            grdInput->SetCol(kPrice); // refused just now: the cursor stays
        break;
    case kQuantity: quantityCommitted(true); break;
    case kAmount: amountCheck(true); break;
    case kDept: {
        const QString dept = grdInput->CellText(r, kDept);
        bool ok = false;
        // In nurse-request mode an empty Dept. asks first. Yes checks it without the failure
        // handling, and No leaves everything as it was.
        if (NurseCommnunication && dept.isEmpty()) {
            if (qui::msgBox(QStringLiteral("Do you want to add an item or procedure?"), qui::vbYesNo | qui::vbQuestion,
                            QStringLiteral("Message")) == qui::vbNo) {
                grdInput->SetCol(kDept); // nothing changes, the cursor included
                break;
            }
            ok = departmentCheck(dept, false);
        } else {
            ok = departmentCheck(dept, true);
        }
        // A Dept. accepted by Enter raises mblnBackToCode for the next cell entry.
        if (ok)
            mblnBackToCode = true;
        break;
    }
    default: break;
    }
}

// Connected in wireEditing, but gaining focus changes nothing.
void RequestEntryWindow::grdInput_GotFocus() {}

// A change of a line: a Quantity or Amount the user typed is checked; a Price or Quantity that
// changed gives the line its amount with the surcharge the boxes give now, whichever way the cell
// was left.
void RequestEntryWindow::lineChanged(int row, int col)
{
    // Row 0 is the header. Changes made while the pricing rules write, the save runs or a check is
    // under way are ignored. The last case stops this method's own SetCellText calls from
    // re-entering it.
    if (row < 1 || col < 0 || m_writingPrices || mblnSaving || m_checking)
        return;
    // The rollback clears m_checking on every return, the early refusals included.
    const QScopedValueRollback<bool> checking(m_checking, true);
    // Only the cell the cursor last entered counts as typed. Cells written by look-ups, the
    // preload or repricing skip the checks below.
    const bool typed = row == m_entered.row && col == m_entered.col;
    if (typed && col == kQuantity) {
        const editrules::QuantityCheck q =
            editrules::checkQuantity(grdInput->CellText(row, kQuantity), !grdInput->CellText(row, kPrice).trimmed().isEmpty());
        if (q.verdict == editrules::Verdict::Refused) {
            m_refusedCol = kQuantity;
            qui::msgBox(editrules::quantityMessage(), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message"));
            // The rejected text is replaced with the text the cell held on entry. m_refusedCol
            // makes the next Enter or button press keep the cursor there.
            grdInput->SetCellText(row, kQuantity, m_entered.text);
            return;
        }
        if (q.verdict == editrules::Verdict::Accepted && q.text != grdInput->CellText(row, kQuantity))
            grdInput->SetCellText(row, kQuantity, q.text);
        // The accepted value becomes the text a later refusal of the same cell goes back to.
        m_entered.text = grdInput->CellText(row, kQuantity);
    }
    if (typed && (col == kPrice || col == kAmount)) {
        const bool price = col == kPrice;
        const QString text = grdInput->CellText(row, col);
        if ((price ? editrules::checkPrice(text) : editrules::checkAmount(text)) == editrules::Verdict::Refused) {
            m_refusedCol = col;
            qui::msgBox(price ? editrules::priceMessage() : editrules::amountMessage(), qui::vbOKOnly | qui::vbExclamation,
                        QStringLiteral("Message"));
            grdInput->SetCellText(row, col, m_entered.text);
            return;
        }
        m_entered.text = text;
    }
    // This runs for typed and code-written changes alike. The quantity is checked as if a price
    // were present, and an unaccepted quantity or unusable price leaves the Amount as it is.
    if (col == kPrice || col == kQuantity) {
        const editrules::QuantityCheck q = editrules::checkQuantity(grdInput->CellText(row, kQuantity), true);
        if (q.verdict == editrules::Verdict::Accepted)
            if (const std::optional<qdb::Money> a = editrules::amountOf(grdInput->CellText(row, kPrice), q.factor, surchargeNow()))
                grdInput->SetCellText(row, kAmount, a->plain());
    }
}

// ---- Requesting doctor ----

void RequestEntryWindow::doctorChosen(const QString& name)
{
    txtDoctor->setText(name);
    // The code comes from the search's current doctor record, not from what the user typed.
    txtDoctorID->setText(gobjCodeSearch->DoctorRecord().ResultCode);
    // From now on the name box belongs to this code.
    m_doctorNameCode = txtDoctorID->text();
    if (grdInput->isVisible())
        grdInput->setFocus(Qt::OtherFocusReason);
    // One Tab keystroke, as a user's: it arrives once the handler has returned.
    QWidget* target = grdInput->isVisible() ? static_cast<QWidget*>(grdInput) : QApplication::focusWidget();
    if (target)
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void RequestEntryWindow::txtDoctorID_KeyPress()
{
    const QString code = doctorcode::normalized(txtDoctorID->text());
    // Code "0" opens the name box for a typed name, with no search.
    if (code == QLatin1String("0")) {
        txtDoctor->setEnabled(true);
        txtDoctor->setFocus(Qt::OtherFocusReason);
        m_doctorNameCode = code;
        return;
    }
    gobjCodeSearch->setSearchMode(true);
    // A code search writes the name as "DR. " and the first and last names. The name button below
    // also uses the middle name, through editrules::doctorName.
    if (gobjCodeSearch->SearchListing(code, clsCodeSearch::Doctors)) {
        const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
        doctorChosen(QStringLiteral("DR. ") + d.FirstName + QLatin1Char(' ') + d.LastName);
    } else if (gobjCodeSearch->Cancelled()) {
        qui::msgBox(QStringLiteral("You must fill in the Requesting Doctor First!"), qui::vbOKOnly | qui::vbCritical,
                    QStringLiteral("DoctorId"));
    } else {
        // Nothing in the list answers the code: the name box no longer shows a doctor of it.
        m_doctorNameCode.clear();
        // tellUnknown reports the code to the user, and its arguments give it both boxes, the icon
        // and the caption.
        doctorcode::tellUnknown(txtDoctorID, txtDoctor, qui::vbCritical, QStringLiteral("DoctorId"));
    }
}

void RequestEntryWindow::cmdDoctor_Click()
{
    // The search starts from the name box text, not from the code.
    bool found = gobjCodeSearch->SearchListing(txtDoctor->text(), clsCodeSearch::Doctors);
    // A name box text that names no doctor (as "DR. " and a name never does) lists every doctor,
    // so that the button always lets the user choose.
    if (!found && !gobjCodeSearch->Cancelled() && !txtDoctor->text().isEmpty())
        found = gobjCodeSearch->SearchListing(QString(), clsCodeSearch::Doctors);
    if (found) {
        const DoctorRecordData& d = gobjCodeSearch->DoctorRecord();
        // Both search paths end in doctorChosen, which fills both boxes and moves on with a Tab.
        doctorChosen(editrules::doctorName(d.FirstName, d.MiddleName, d.LastName));
    } else if (gobjCodeSearch->Cancelled()) {
        qui::msgBox(QStringLiteral("You must fill in the Requesting Doctor First!"), qui::vbOKOnly | qui::vbCritical,
                    QStringLiteral("DoctorId"));
    }
}

void RequestEntryWindow::txtDoctor_KeyPress()
{
    // Letters arrive in capitals already (the box's upper-case filter); Enter goes on to the lines.
    grdInput->setFocus(Qt::OtherFocusReason);
}

// ---- Preloaded lines ----

void RequestEntryWindow::PreloadNurseRequest()
{
    // The in-patient window asks for the admission number with the nurse's request reference; the
    // out-patient window asks for the registration number only.
    const qdb::RecordSet rs =
        isInPatient() ? connection().call(QStringLiteral("Clinical_Area..sp_pulmocommsearchexam"), {PatIdNum, RefNurseReq})
                      : connection().call(QStringLiteral("Clinical_Area..sp_pulmocommsearchexam"), {IdNumber});
    const int n = rs.rowCount();
    // The lines are placed without yielding to events in both windows: no tick reprices a line
    // half placed.
    if (n > 0) {
        // Header row, the n preloaded lines and one empty line for typing: 3 lines give 5 rows.
        int rows = n + 2;
        if (isInPatient()) {
            // The in-patient window lays the grid out again with its settings; the out-patient
            // window only changes the row count.
            Initialize_TableInput(rows);
        } else {
            grdInput->SetRows(rows);
        }
        // One entry per grid row from 0 to n, so grid row i reads entry i; entry 0 stays empty.
        mstrNurseReqNums = QStringList(n + 1, QString());
        // The requesting doctor comes from the first record only.
        txtDoctorID->setText(rs.text(0, QStringLiteral("DoctorID")));
        txtDoctor->setText(rs.text(0, QStringLiteral("DoctorName")));
        m_doctorNameCode = txtDoctorID->text();
        for (int i = 1; i <= n; ++i) {
            const int k = i - 1;
            grdInput->SetRow(i);
            grdInput->SetCellText(i, kDept, rs.text(k, QStringLiteral("RevenueID")));
            grdInput->SetCellText(i, kCode, rs.text(k, QStringLiteral("ItemID")));
            grdInput->SetCellText(i, 3, rs.text(k, QStringLiteral("Exam")));
            grdInput->SetCellText(i, kType, rs.text(k, QStringLiteral("Type")));
            // A missing or unreadable Amount counts as a zero amount.
            const qdb::Money amount = qdb::Money::fromValue(rs.value(k, QStringLiteral("Amount"))).value_or(qdb::Money());
            // The rules turn the stored quantity and amount into the quantity, price and amount
            // texts the cells receive.
            const editrules::PreloadedLine line = editrules::preloadedLine(rs.text(k, QStringLiteral("Quantity")), amount);
            grdInput->SetCellText(i, kQuantity, line.quantity);
            // The first STAT line ticks the box; its reaction sees the lines placed before it.
            if (gblnIsMarkup && rs.text(k, QStringLiteral("Type")) == QLatin1String("STAT"))
                chkStat->setChecked(true);
            grdInput->SetCellText(i, 13, line.price);
            grdInput->SetCellText(i, kPrice, line.price);
            grdInput->SetCellText(i, kAmount, line.amount);
            grdInput->SetRowValue(i, QString::fromLatin1(kBaseKey), line.amount); // charged as the nurse asked
            // The fixed-rate flag is asked of the rate query for each item, one call per line.
            grdInput->SetCellText(
                i, 0, IsFixrateComm(rs.text(k, QStringLiteral("ItemID"))) ? QStringLiteral("Y") : QStringLiteral("N"));
            const QString nurseReq = rs.text(k, QStringLiteral("Requestnum"));
            mstrNurseReqNums[i] = nurseReq;
            grdInput->SetRowValue(i, QString::fromLatin1(kNurseReqKey), nurseReq);
            // The nurse's line arrives looked up for its department and code; a doctor's fee code
            // stands as typed, as on a fee line looked up here.
            const QString dept = rs.text(k, QStringLiteral("RevenueID"));
            // The department alone decides whether the line is a doctor's fee; the location is
            // passed empty.
            const bool fee = editrules::codeLookup(dept, gstrRevenueID, QString()).lookup == linelookup::Lookup::Doctor;
            grdInput->SetRowValue(i, QString::fromLatin1(kLookedUpKey),
                                  linelookup::toValue({dept, rs.text(k, QStringLiteral("ItemID")), fee}));
        }
        showTotal();
        // Column settings again: editors of line 1, number-only columns, locks.
        grdInput->SetCellEditor(1, kDept, qui::EntryGrid::ButtonEditor);
        grdInput->SetCellEditor(1, kCode, qui::EntryGrid::ButtonEditor);
        grdInput->SetCellEditor(1, kType, qui::EntryGrid::ListEditor, kTypeItems);
        grdInput->SetColumnKind(kPrice, qui::EntryGrid::NumbersOnly);
        grdInput->SetColumnKind(kQuantity, qui::EntryGrid::NumbersOnly);
        grdInput->SetColumnKind(kAmount, qui::EntryGrid::NumbersOnly);
        // Price, Amount and the derived columns start locked. enterCell and departmentCheck unlock
        // Price and Amount for one cell at a time.
        for (int c : {3, 7, 11, 12, 5, 13, 14, 9, 10, 8})
            grdInput->LockColumn(c);
        if (gblnHolidayToday) {
            // Every preloaded exam takes the holiday rate; the last line through the holiday step,
            // which also shows the greeting.
            const QList<pricing::PriceRow> before = priceRows();
            QList<pricing::PriceRow> after = before;
            // The first n-1 price rows take the holiday percentage here. writePriceRows writes
            // only the cells that changed, and line n is left to ApplyHolidayRate with the cursor
            // on it.
            for (int i = 0; i + 1 < n; ++i)
                pricing::applyHolidayRate(after[i], pricing::percentage(gdblHolidayRate));
            writePriceRows(before, after);
            grdInput->SetRow(n);
            ApplyHolidayRate();
        } else {
            lblHoliday->setText(QString());
        }
    } else {
        // With no preloaded lines the list keeps only the unused entry 0.
        mstrNurseReqNums = QStringList(1, QString());
        if (gblnHolidayToday)
            ApplyHolidayRate();
        else
            lblHoliday->setText(QString());
    }
    grdInput->SetRow(1);
    grdInput->SetCol(kDept);
    // The window counts as changed after the preload, even when no line was found.
    mblnDirty = true;
}
