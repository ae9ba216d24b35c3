/*
 * Builds and runs the dialog that cancels one charged request. The opener fills PatHospNum,
 * PatIdNum and PatRequestNum and then calls Form_Load. Form_Load reads the patient into locked
 * boxes and the request row into both the boxes and the fields ItemID, RevenueID, ItemDept,
 * ChargedQty, ChargedAmount and the rest. The CM button enables the quantity box. While the box is
 * edited, key presses, edits and focus loss re-check the typed quantity against ChargedQty and
 * recompute the price from ChargedAmount. The Cancel button copies the box texts and the loaded
 * fields into a cancelsave::Request, and the window closes only when the result says so.
 */
#include "ward/frmCancel.h"

#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "ward/CancelSaver.h"
#include "ward/WardCommon.h"
#include "ward/WardRules.h"

#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>

using namespace modGlobals;

namespace {} // namespace

frmCancel::frmCancel(QWidget* parent) : QDialog(parent)
{
    // No minimise, maximise or control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Request Cancellation"));
    setFixedSize(qui::twSize(9840, 7200));

    using qui::Tw;
    QLabel* header = qui::label(this, "lblHeader", QStringLiteral("REQUEST CANCELLATION"), Tw{120, 45, 9600, 405});
    header->setFont(qui::designFont(QStringLiteral("Arial"), 14, true));
    header->setAlignment(Qt::AlignCenter);

    QGroupBox* fraName = qui::frame(this, "fraName", QStringLiteral("Patient's Name"), Tw{120, 480, 4800, 1425});
    txtLname = ward::lockedBox(fraName, "txtLname", QStringLiteral("Family Name "), 300, 30);
    txtFname = ward::lockedBox(fraName, "txtFname", QStringLiteral("Given Name  "), 660, 30);
    txtMname = ward::lockedBox(fraName, "txtMname", QStringLiteral("Middle Name "), 1020, 30);

    QGroupBox* fraHosp = qui::frame(this, "fraHosp", QStringLiteral("Hospital Information"), Tw{5040, 480, 4680, 2500});
    txtHospNum = ward::lockedBox(fraHosp, "txtHospNum", QStringLiteral("Hospital No."), 300, 15, 2760);
    txtIdNum = ward::lockedBox(fraHosp, "txtIdNum", QStringLiteral("Admission No."), 660, 20, 2760);
    txtAdmDate = ward::lockedBox(fraHosp, "txtAdmDate", QStringLiteral("Admission Date"), 1020, 15, 2760);
    txtRoom = ward::lockedBox(fraHosp, "txtRoom", QStringLiteral("Room No."), 1380, 0, 2760);
    txtRequestNum = ward::lockedBox(fraHosp, "txtRequestNum", QStringLiteral("Transaction No."), 1740, 0, 2760);
    txtTransDate = ward::lockedBox(fraHosp, "txtTransDate", QStringLiteral("Transaction Date"), 2100, 0, 2760);

    QGroupBox* fraExam = qui::frame(this, "fraExam", QStringLiteral("Requested Exam"), Tw{120, 3060, 9600, 1425});
    txtCslip = ward::lockedBox(fraExam, "txtCslip", QStringLiteral("Charge Slip No."), 300, 0, 2400);
    txtDesc = ward::lockedBox(fraExam, "txtDesc", QStringLiteral("Exam Name"), 660, 0, 7680);
    qui::label(fraExam, "", QStringLiteral("Quantity"), Tw{4320, 330, 900, 255});
    // The only box the user may change besides the reason; cmdCM_Click makes it enabled and
    // writable.
    txtQuantity = qui::textBox(fraExam, "txtQuantity", Tw{5280, 300, 1200, 315});
    qui::label(fraExam, "", QStringLiteral("Price"), Tw{6600, 330, 700, 255});
    txtPrice = qui::textBox(fraExam, "txtPrice", Tw{7320, 300, 2160, 315});
    // Read-only; after the load only showPrice writes it, from the quantity.
    txtPrice->setReadOnly(true);
    txtPrice->setAlignment(Qt::AlignRight);

    QGroupBox* fraReason = qui::frame(this, "fraReason", QStringLiteral("Reason for Cancellation"), Tw{120, 4560, 9600, 1680});
    txtReason = qui::textArea(fraReason, "txtReason", Tw{120, 300, 9360, 1260});

    // The button shows the short text CM; it unlocks the quantity so a lower quantity can be
    // cancelled (a credit memo).
    cmdCM = qui::toolButton(this, "cmdCM", QStringLiteral("Credit Memo"), Tw{120, 6360, 735, 615});
    cmdCM->setText(QStringLiteral("CM"));
    // The captions differ from the names: cmdRevoke, captioned "&Cancel", runs the cancellation,
    // while cmdCancel, captioned "C&lose", only closes the window.
    cmdRevoke = qui::button(this, "cmdRevoke", QStringLiteral("&Cancel"), Tw{6600, 6360, 1500, 615});
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("C&lose"), Tw{8220, 6360, 1500, 615});

    qui::onClick(cmdCM, this, &frmCancel::cmdCM_Click);
    qui::onClick(cmdRevoke, this, &frmCancel::cmdRevoke_Click);
    qui::onClick(cmdCancel, this, &frmCancel::cmdCancel_Click);
    // textEdited fires only on the user's edits, not on setText, so resetQuantity calls showPrice
    // itself.
    qui::connectGuarded(txtQuantity, &QLineEdit::textEdited, this, tr("Quantity"), &frmCancel::showPrice);
    // The filter routes key presses and focus loss of the quantity box to the quantity checks.
    txtQuantity->installEventFilter(this);
}

// Every trail line is written under the global employee code, not the current user object's code.
void frmCancel::trail(const QString& text) { ActivityTrail::Write(gstrEmployeeCode, text); }

void frmCancel::Form_Load()
{
    // The form sits at the top-left corner of the screen.
    move(0, 0);
    // The patient boxes depend only on PatHospNum and PatIdNum, and the request only on
    // PatRequestNum, so all three must be set before this call.
    loadPatient();
    loadRequest();
    trail(QStringLiteral("Open Request Cancellation Form; "));
    qui::focusOnShow(this, txtReason);
}

void frmCancel::loadPatient()
{
    qdb::Database& db = connection();
    clsPatientMaster master;
    // A patient found in the master file is shown from there; otherwise the cash-patient search
    // below is tried.
    if (master.LoadPatient(PatHospNum)) {
        txtLname->setText(master.LastName());
        txtFname->setText(master.FirstName());
        txtMname->setText(master.MiddleName());
        txtHospNum->setText(PatHospNum);
        txtIdNum->setText(PatIdNum);
        clsAdmission admission;
        // An open admission supplies the admission date and room. Otherwise the out-patient table
        // is tried. When neither has a row, the date and room boxes stay empty.
        if (admission.OpenAdmission(PatIdNum)) {
            txtAdmDate->setText(admission.AdmissionDate());
            txtRoom->setText(admission.Room().RoomID);
            return;
        }
        // An out-patient has no room, so the room box shows OPD.
        const qdb::RecordSet out = db.query("select AdmDate from patient_data..tboutpatient where idnum = ?", {PatIdNum});
        if (!out.isEmpty()) {
            txtAdmDate->setText(qcomp::dateText(out.value(0, 0)));
            txtRoom->setText(QStringLiteral("OPD"));
        }
        return;
    }
    // A walk-in cash patient.
    const qdb::RecordSet cash = db.call(QStringLiteral("CLINICAL_AREA..sp_pulmosearchcashpatient"), {PatHospNum});
    // Without a cash-patient row every patient box stays empty.
    if (cash.isEmpty())
        return;
    txtHospNum->setText(PatHospNum);
    txtLname->setText(cash.text(0, "LastName"));
    txtFname->setText(cash.text(0, "FirstName"));
    txtMname->setText(cash.text(0, "MiddleName"));
    txtIdNum->setText(PatIdNum);
    txtRoom->setText(QStringLiteral("OPD"));
    // A cash patient has no admission, so the connection's current date is shown as month/day/year
    // with two-digit month and day.
    txtAdmDate->setText(db.now().date().toString(QStringLiteral("MM/dd/yyyy")));
}

void frmCancel::loadRequest()
{
    qdb::Database& db = connection();
    // The left join keeps the request row even when its revenue code has no match, leaving
    // StockCardRevenueID and LocationID without values.
    const qdb::RecordSet rs = db.query("SELECT A.*, R.StockCardRevenueID, R.LocationID FROM Clinical_area..tbpulmoMaster A "
                                       "LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON A.RevenueID = R.RevenueID "
                                       "WHERE requestnum = ?",
                                       {PatRequestNum.trimmed()});
    // With no request row the boxes stay empty and ChargedQty keeps 0.
    if (rs.isEmpty())
        return;
    txtRequestNum->setText(PatRequestNum);
    txtTransDate->setText(ward::generalDate(rs.value(0, "transdate")));
    txtCslip->setText(rs.text(0, "RefNum"));
    ItemID = rs.text(0, "ItemID");
    RevenueID = rs.text(0, "RevenueID");
    LocationID = rs.text(0, "LocationID");
    StockCardRevenueID = rs.text(0, "StockCardRevenueID");
    // PA requests are exams: the name comes from the code search's exam listing when found, and
    // the department and kind are fixed to PA and D.
    if (RevenueID == QLatin1String("PA")) {
        if (gobjCodeSearch && gobjCodeSearch->SearchListing(ItemID, clsCodeSearch::QelExams))
            txtDesc->setText(gobjCodeSearch->QELExamRecord().QelExam);
        ItemDept = QStringLiteral("PA");
        ItemKind = QStringLiteral("D");
    } else {
        // Any other revenue with a stock-card revenue keeps its own code as department; without
        // one the item is treated as a doctor's fee. For example, RevenueID "XR" with
        // StockCardRevenueID set gives "XR", and with it empty gives "MD".
        ItemDept = !StockCardRevenueID.isEmpty() ? RevenueID : QStringLiteral("MD");
        ItemKind.clear();
        // Uses the current user's own connection when a current user exists, otherwise the form's
        // connection.
        qdb::Database& login = gobjCurrentUser ? gobjCurrentUser->sqlconnection() : db;
        const qdb::RecordSet item =
            login.query("SELECT ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ?", {ItemID.trimmed()});
        if (!item.isEmpty())
            txtDesc->setText(item.text(0, 0));
        // For MD items ItemID is also looked up as a doctor ID, and the doctor's "Last, First"
        // replaces the inventory name.
        if (ItemDept == QLatin1String("MD")) {
            const qdb::RecordSet doctor =
                login.query("SELECT LastName,FirstName FROM Build_file..tbcodoctor WHERE DoctorID = ?", {ItemID.trimmed()});
            // A doctor without both names on file keeps what the box shows.
            if (!doctor.isEmpty() && !doctor.value(0, 0).isNull() && !doctor.value(0, 1).isNull())
                txtDesc->setText(doctor.text(0, 0) + QStringLiteral(", ") + doctor.text(0, 1));
        }
    }
    // An Amount that cannot be read as money gives a default Money, so the price and every
    // reversed amount start from that.
    ChargedAmount = qdb::Money::fromValue(rs.value(0, "Amount")).value_or(qdb::Money());
    txtPrice->setText(ChargedAmount.toString());
    NurseRequestNum = rs.text(0, "NurseRequestNum");
    const double q = rs.value(0, "Quantity").toDouble();
    // Rounds to the nearest whole number, with halves away from zero, and clamps to the 16-bit
    // range. For example, 2.5 gives 3, and -40000 gives -32768.
    ChargedQty = int(std::clamp(std::round(q), -32768.0, 32767.0));
    txtQuantity->setText(QString::number(ChargedQty));
}

void frmCancel::cmdCM_Click()
{
    txtQuantity->setEnabled(true);
    txtQuantity->setReadOnly(false);
    qui::setBackColor(txtQuantity, qui::vbColor(0x00FFC0C0));
    txtQuantity->setFocus();
}

// Tells the user why, puts back the charged quantity and brings the price in line with it.
void frmCancel::resetQuantity(const QString& message)
{
    qui::msgBox(this, message, qui::vbOKOnly | qui::vbInformation, QStringLiteral("Message"));
    txtQuantity->setText(QString::number(ChargedQty));
    // The key that follows replaces the charged quantity rather than being added to it.
    txtQuantity->selectAll();
    txtQuantity->setFocus();
    // Needed because the setText above does not emit textEdited.
    showPrice();
}

void frmCancel::txtQuantity_KeyPress()
{
    // Runs from the event filter before the key reaches the box, so the check sees the text as it
    // was before this key. Higher and Zero both restore the charged quantity.
    switch (wardrules::checkTypedQuantity(txtQuantity->text(), ChargedQty)) {
    case wardrules::QuantityCheck::Higher:
        resetQuantity(QStringLiteral("You cannot post a quantity higher than what is originally charged."));
        break;
    case wardrules::QuantityCheck::Zero: resetQuantity(QStringLiteral("You cannot post a zero quantity.")); break;
    case wardrules::QuantityCheck::Fine: break;
    }
}

void frmCancel::txtQuantity_LostFocus()
{
    // Leaving the box reports only a quantity above the charge; a zero is let through here, and
    // the price is still recomputed.
    if (wardrules::checkTypedQuantity(txtQuantity->text(), ChargedQty) == wardrules::QuantityCheck::Higher)
        resetQuantity(QStringLiteral("You cannot post a quantity higher than what is originally charged."));
    showPrice();
}

// Runs on every user edit, after each reset and on focus loss.
void frmCancel::showPrice()
{
    // The amount the quantity reverses; a quantity the cancellation would refuse leaves the box as is.
    if (const std::optional<int> q = wardrules::cancelQuantity(txtQuantity->text(), ChargedQty))
        txtPrice->setText(wardrules::plainAmountText(wardrules::reversedAmount(ChargedAmount, *q, ChargedQty)));
}

bool frmCancel::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtQuantity) {
        // Only keys that produce text are checked, not arrows or modifiers. Focus loss counts only
        // while the dialog is visible and when qui::focusLeft reports that focus left the box.
        if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->text().isEmpty())
            qui::guard(this, tr("Quantity"), [this] { txtQuantity_KeyPress(); });
        else if (e->type() == QEvent::FocusOut && isVisible() && qui::focusLeft(txtQuantity, e))
            qui::guard(this, tr("Quantity"), [this] { txtQuantity_LostFocus(); });
    }
    // The base result is returned, so the filter never swallows the event and the key still
    // reaches the box.
    return QDialog::eventFilter(watched, e);
}

void frmCancel::cmdRevoke_Click()
{
    // The request is built from what the boxes show and from the fields loadRequest stored. The
    // quantity goes as typed text and the reason as plain text.
    cancelsave::Request r;
    r.idNum = txtIdNum->text();
    r.hospNum = txtHospNum->text();
    r.room = txtRoom->text();
    r.chargeSlip = txtCslip->text();
    r.quantity = txtQuantity->text();
    r.reason = txtReason->toPlainText();
    r.patIdNum = PatIdNum;
    r.requestNum = PatRequestNum;
    r.itemID = ItemID;
    r.revenueID = RevenueID;
    r.stockCardRevenueID = StockCardRevenueID;
    r.locationID = LocationID;
    r.itemDept = ItemDept;
    r.itemKind = ItemKind;
    r.nurseRequestNum = NurseRequestNum;
    r.chargedAmount = ChargedAmount;
    r.chargedQty = ChargedQty;
    // Falls back to the global employee code when there is no current user object.
    r.userCode = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;

    qui::Hourglass wait;
    const cancelsave::Result res = cancelsave::cancel(connection(), r);
    // The busy cursor is dropped before the message so the user answers it with a normal cursor.
    wait.release();
    qui::msgBox(this, res.message, res.style, res.title);
    // A result that does not close the window leaves the form as it is, so the user can change the
    // quantity or reason and press Cancel again.
    if (!res.closesWindow())
        return;
    // Sets the shared flag gblnCancellationMode, as ExitCancellation does, before closing.
    gblnCancellationMode = true;
    trail(QStringLiteral("Click Cancel Request; "));
    // Closing passes through done, which writes its own exit line after this one.
    close();
}

void frmCancel::ExitCancellation()
{
    gblnCancellationMode = true;
    close();
}

void frmCancel::cmdCancel_Click()
{
    // Closing then reaches done, which writes this same line a second time.
    trail(QStringLiteral("Exit Request Cancellation Form; "));
    close();
}

void frmCancel::done(int r)
{
    // However the window closes.
    trail(QStringLiteral("Exit Request Cancellation Form; "));
    QDialog::done(r);
}
