/*
 * Builds and runs the dialog that shows one admission's discharge notice and lets this department
 * clear it. The opener sets IDNum, UserID and UserName and then calls Form_Load. Form_Load fills
 * every box from one stored-procedure row and picks one of two states. With no clear date the
 * clearance is editable and Save is on. With a clear date the view is read-only and has only a
 * Close button. Save sends the admission number shown, UserID, the typed remarks and the global
 * revenue ID to discharge::clear, and the window closes only on success.
 */
#include "ward/frmClearPatient.h"

#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypingLimit.h"
#include "ward/DischargeClearance.h"
#include "ward/WardCommon.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

using namespace modGlobals;

frmClearPatient::frmClearPatient(QWidget* parent) : QDialog(parent)
{
    // A tool window with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Clear Patient"));
    setFixedSize(qui::twSize(9600, 7560));

    using qui::Tw;
    QLabel* header = qui::label(this, "lblHeader", QStringLiteral("Clear Patient for Discharge"), Tw{120, 45, 9360, 405});
    header->setFont(qui::designFont(QStringLiteral("Arial"), 14, true));
    header->setAlignment(Qt::AlignCenter);

    QGroupBox* fraName = qui::frame(this, "fraName", QStringLiteral("Patient's Name"), Tw{120, 480, 4680, 1425});
    txtSname = ward::lockedBox(fraName, "txtSname", QStringLiteral("Last Name "), 300, 30, 2760);
    txtSname->setReadOnly(false); // editable; nothing reads it back
    txtFname = ward::lockedBox(fraName, "txtFname", QStringLiteral("First Name  "), 660, 30, 2760);
    txtMname = ward::lockedBox(fraName, "txtMname", QStringLiteral("Middle Name "), 1020, 30, 2760);

    QGroupBox* fraHosp = qui::frame(this, "fraHosp", QStringLiteral("Hospital Information"), Tw{4920, 480, 4560, 2145});
    txtHospNo = ward::lockedBox(fraHosp, "txtHospNo", QStringLiteral("Hospital No."), 300, 15, 2640);
    txtAdmNo = ward::lockedBox(fraHosp, "txtAdmNo", QStringLiteral("Admission No."), 660, 20, 2640);
    txtAdmDate = ward::lockedBox(fraHosp, "txtAdmDate", QStringLiteral("Admission Date"), 1020, 0, 2640);
    txtRoomNo = ward::lockedBox(fraHosp, "txtRoomNo", QStringLiteral("Room No."), 1380, 0, 2640);
    txtDoctor = ward::lockedBox(fraHosp, "txtDoctor", QStringLiteral("Attending Doctor"), 1740, 0, 2640);

    QGroupBox* fraNotice = qui::frame(this, "fraNotice", QStringLiteral("Notice Information"), Tw{120, 2700, 9360, 2100});
    txtNoticeDate = ward::lockedBox(fraNotice, "txtNoticeDate", QStringLiteral("Notice Date/Time "), 300, 0, 2900);
    txtOrderDate = ward::lockedBox(fraNotice, "txtOrderDate", QStringLiteral("Order Date/Time "), 660, 0, 2900);
    txtDischargeNurse = ward::lockedBox(fraNotice, "txtDischargeNurse", QStringLiteral("Discharge Nurse"), 1020, 0, 7380);
    qui::label(fraNotice, "", QStringLiteral("Remarks"), Tw{120, 1410, 1620, 255});
    txtRemarks = qui::textArea(fraNotice, "txtRemarks", Tw{1800, 1380, 7380, 600});
    txtRemarks->setReadOnly(true);
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QGroupBox* fraClear = qui::frame(this, "fraClear", QStringLiteral("Clearing Information"), Tw{120, 4860, 9360, 1800});
    txtClearedBy = ward::lockedBox(fraClear, "txtClearedBy", QStringLiteral("Cleared by:"), 300, 0, 7380);
    txtClearDate = ward::lockedBox(fraClear, "txtClearDate", QStringLiteral("Cleared Date:"), 660, 0, 2880);
    qui::label(fraClear, "", QStringLiteral("Remarks"), Tw{120, 1050, 1620, 255});
    txtClearRemarks = qui::textArea(fraClear, "txtClearRemarks", Tw{1800, 1020, 7380, 660});
    txtClearRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Typing into the clearance remarks is held to 30 by qui::limitTyping.
    qui::limitTyping(txtClearRemarks, 30);

    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"), Tw{6480, 6840, 1335, 495});
    cmdIgnore = qui::button(this, "cmdIgnore", QStringLiteral("&Ignore"), Tw{8040, 6840, 1335, 495});
    qui::onClick(cmdSave, this, &frmClearPatient::cmdSave_Click);
    qui::onClick(cmdIgnore, this, &frmClearPatient::cmdIgnore_Click);
}

void frmClearPatient::trail(const QString& text) { ActivityTrail::Write(gstrEmployeeCode, text); }

void frmClearPatient::Form_Load()
{
    // Runs on the login connection, as the save does, rather than on the form's connection.
    const qdb::RecordSet rs =
        ward::loginConnection().call(QStringLiteral("CLINICAL_AREA..sp_Pulmo_LoadDischargeNoticePatient"), {IDNum});
    // Without a notice there is nothing to clear.
    cmdSave->setEnabled(!rs.isEmpty());
    if (!rs.isEmpty()) {
        txtSname->setText(rs.text(0, "LastName"));
        txtFname->setText(rs.text(0, "FirstName"));
        txtMname->setText(rs.text(0, "MiddleName"));
        txtHospNo->setText(rs.text(0, "HospNum"));
        txtAdmNo->setText(rs.text(0, "IDNum"));
        txtAdmDate->setText(ward::generalDate(rs.value(0, "AdmDate")));
        txtDoctor->setText(rs.text(0, "Doctor"));
        txtRoomNo->setText(rs.text(0, "RoomID"));
        txtNoticeDate->setText(ward::generalDate(rs.value(0, "NoticeDate")));
        txtOrderDate->setText(ward::generalDate(rs.value(0, "OrderedDate")));
        txtDischargeNurse->setText(rs.text(0, "DischargeNurse"));
        txtRemarks->setPlainText(rs.text(0, "Remarks"));
        // A clearance already recorded shows its stored user. Otherwise the opener's user is shown
        // as "(" + UserID + ") " + UserName, the user who will clear it.
        if (!rs.value(0, "UserID").isNull())
            txtClearedBy->setText(rs.text(0, "UserID"));
        else
            txtClearedBy->setText(QStringLiteral("(") + UserID + QStringLiteral(") ") + UserName);
        // With no clear date the notice still waits for clearing and the remarks stay editable.
        // Once cleared, the remarks are locked, Save is off and Ignore becomes Close.
        if (rs.value(0, "ClearDate").isNull()) {
            txtClearDate->setText(QStringLiteral("For clearing"));
        } else {
            txtClearDate->setText(ward::generalDate(rs.value(0, "ClearDate")));
            txtClearRemarks->setPlainText(rs.text(0, "ClearRemarks"));
            txtClearRemarks->setReadOnly(true);
            cmdSave->setEnabled(false);
            cmdIgnore->setText(QStringLiteral("&Close"));
        }
    }
    // A text longer than its box shows its beginning.
    for (QLineEdit* b : findChildren<QLineEdit*>())
        b->setCursorPosition(0);
    trail(QStringLiteral("Open Clear Patient Form; "));
    // Focus goes to the remarks when a clearance can be saved, otherwise to the Ignore/Close
    // button. The cast gives both branches one pointer type.
    qui::focusOnShow(this, cmdSave->isEnabled() ? static_cast<QWidget*>(txtClearRemarks) : cmdIgnore);
}

void frmClearPatient::cmdSave_Click()
{
    qui::Hourglass wait;
    // The admission number is read from its box, which the load filled from the notice row; Save
    // is disabled whenever that row was missing.
    const discharge::Result res =
        discharge::clear(ward::loginConnection(), txtAdmNo->text(), UserID, txtClearRemarks->toPlainText(), gstrRevenueID);
    wait.release();
    // On failure the reason from discharge::clear is shown and the window stays open with the
    // typed remarks, so Save can be tried again.
    if (!res.cleared) {
        qui::msgBox(this, res.message, qui::vbOKOnly | qui::vbInformation);
        return;
    }
    trail(QStringLiteral("Click Save; "));
    qui::msgBox(this, QStringLiteral("Patient has been cleared for discharge."), qui::vbOKOnly | qui::vbInformation);
    close();
}

// Leaves without saving anything.
void frmClearPatient::cmdIgnore_Click()
{
    trail(QStringLiteral("Click Ignore; "));
    close();
}

void frmClearPatient::CloseForm() { close(); }

void frmClearPatient::done(int r)
{
    // Closing writes the load's text again.
    trail(QStringLiteral("Open Clear Patient Form; "));
    QDialog::done(r);
}
