/*
 * Cancels a saved result. A transaction number looked up through retrieveForCancel fills read-only
 * boxes, and the found row is kept in m_retrieved. The reason box opens only when all four boxes
 * have text. Cancel Result checks the retrieval and the reason, asks for confirmation, checks the
 * current user's right and optional user validation, then calls cancelResult. Editing the number,
 * a failed lookup or a refused cancel clears the retrieval, so the boxes never show a row other
 * than the one that would be cancelled.
 */
#include "results/frmCancelResult.h"

#include "core/clsCheckAccess.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "results/ResultCancel.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace modGlobals;
using qui::Tw;

namespace {

// The boxes that show retrieved values cannot be typed in.
QLineEdit* shownBox(QWidget* parent, const char* name, const Tw& at)
{
    QLineEdit* b = qui::textBox(parent, name, at);
    b->setReadOnly(true);
    return b;
}

} // namespace

frmCancelResult::frmCancelResult(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Cancel Result"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(qui::twSize(6600, 4860));
    qui::label(this, "", QStringLiteral("Transaction Number:"), Tw{120, 180, 1920, 255});
    txtTransNum = qui::textBox(this, "txtTransNum", Tw{2070, 150, 2550, 315});
    cmdRetrieve = qui::button(this, "cmdRetrieve", QStringLiteral("&Retrieve"), Tw{4740, 120, 1620, 375});
    fraDetail = qui::frame(this, "fraDetail", QStringLiteral("Patient's Detail"), Tw{120, 600, 6240, 1740});
    const char* const labels[] = {"Hospital #", "Reference # :", "Patient Name", "Exam Name"};
    const char* const names[] = {"txtHospnum", "txtRefNum", "txtPatientName", "txtExamName"};
    QLineEdit** boxes[] = {&txtHospnum, &txtRefNum, &txtPatientName, &txtExamName};
    // The rows are stacked 345 apart: box i has its top at 270 + i*345, so the fourth (i = 3) is
    // at 1305, with its label 30 lower.
    for (int i = 0; i < 4; ++i) {
        qui::label(fraDetail, "", QString::fromLatin1(labels[i]), Tw{120, 300 + i * 345, 1500, 255});
        *boxes[i] = shownBox(fraDetail, names[i], Tw{1680, 270 + i * 345, 4400, 315});
    }
    qui::label(this, "", QStringLiteral("Reason Of Cancellation"), Tw{120, 2460, 3000, 255});
    txtReason = qui::textBox(this, "txtReason", Tw{120, 2760, 6240, 315});
    btnSave = qui::button(this, "btnSave", QStringLiteral("Cancel Result"), Tw{4560, 3360, 1800, 495});
    // The reason stays locked until a retrieval fills every box.
    lockReason();

    qui::onClick(cmdRetrieve, this, &frmCancelResult::cmdRetrieve_Click);
    qui::onClick(btnSave, this, &frmCancelResult::btnSave_Click);
    // Enter in the number box retrieves, just as the button does.
    qui::connectGuarded(txtTransNum, &QLineEdit::returnPressed, this, tr("Retrieve"), &frmCancelResult::cmdRetrieve_Click);
    qui::connectGuarded(txtTransNum, &QLineEdit::textEdited, this, tr("Transaction Number"),
                        &frmCancelResult::txtTransNum_Change);
    qui::installApostropheToBackquote(this);
}

void frmCancelResult::Form_Load()
{
    // Centres the window on the primary screen's available area. With no primary screen it stays
    // where it is.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCancelResult::lockReason()
{
    txtReason->setReadOnly(true);
    txtReason->setEnabled(false);
}

// keepReason keeps the typed reason for the next Retrieve after a refused cancel.
void frmCancelResult::clearRetrieved(bool keepReason)
{
    for (QLineEdit* b : {txtHospnum, txtRefNum, txtPatientName, txtExamName})
        b->clear();
    if (!keepReason)
        txtReason->clear();
    strIDNum.clear();
    strRevenueID.clear();
    strItemCode.clear();
    strItemName.clear();
    m_retrieved.reset();
}

// A number edited after a retrieval no longer names what the boxes show.
void frmCancelResult::txtTransNum_Change()
{
    // With nothing retrieved and the boxes empty there is nothing to undo.
    if (!m_retrieved && txtHospnum->text().isEmpty())
        return;
    clearRetrieved();
    lockReason();
}

void frmCancelResult::cmdRetrieve_Click()
{
    if (txtTransNum->text().isEmpty()) {
        qui::msgBox(QStringLiteral("Enter Transaction Number."), qui::vbInformation);
        txtTransNum->setFocus();
    }
    // The lookup runs on the global connection gcnMain.
    const std::optional<results::CancelRow> row = results::retrieveForCancel(*gcnMain, txtTransNum->text());
    if (!row) {
        // A failed lookup also clears an earlier retrieval, so its boxes do not stay on screen.
        clearRetrieved();
        lockReason();
        qui::msgBox(QStringLiteral("No Data Found."), qui::vbInformation);
        txtTransNum->setFocus();
        return;
    }
    txtHospnum->setText(row->hospNum);
    txtRefNum->setText(row->refNum);
    txtPatientName->setText(row->patientName);
    txtExamName->setText(row->exam);
    strIDNum = row->idNum;
    strRevenueID = row->revenueID;
    strItemCode = row->itemID;
    strItemName = row->exam;
    m_retrieved = row;
    // All four shown boxes must have text before a reason can be typed.
    const bool complete = !txtHospnum->text().isEmpty() && !txtRefNum->text().isEmpty() &&
                          !txtPatientName->text().isEmpty() && !txtExamName->text().isEmpty();
    if (complete) {
        txtReason->setReadOnly(false);
        txtReason->setEnabled(true);
        txtReason->setFocus();
    } else {
        lockReason();
    }
}

void frmCancelResult::btnSave_Click()
{
    // Cancelled is what was retrieved, and only while the reason box could be typed in.
    if (!m_retrieved || !txtReason->isEnabled()) {
        qui::msgBox(QStringLiteral("Incomplete Data. Enter correct transaction number."), qui::vbInformation);
        txtTransNum->setFocus();
        return;
    }
    if (txtReason->text().isEmpty()) {
        qui::msgBox(QStringLiteral("Reason to Cancel is Empty!"), qui::vbInformation);
        txtReason->setFocus();
        return;
    }
    // No is the default button. Any answer other than Yes closes the window without cancelling.
    if (qui::msgBox(QStringLiteral("Proceed on Result Cancellation?"), qui::vbYesNo | qui::vbQuestion | qui::vbDefaultButton2) !=
        qui::vbYes) {
        close();
        return;
    }
    // The right is checked again for whoever is logged in now.
    const QString current = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : QString();
    // Without a current user object, the check is made for an empty employee code.
    if (!clsCheckAccess().WithRights(current, QStringLiteral("20"))) {
        qui::msgBox(QStringLiteral("Access denied"), qui::vbOKOnly | qui::vbCritical);
        return;
    }
    QString by = current;
    // When validation is on, the validated user is recorded as the one who cancelled. An empty
    // answer stops the cancel without a message.
    if (gblnAllowValidate) {
        by = frmTransaction_UserValidation::Run().trimmed();
        if (by.isEmpty())
            return;
    }
    results::CancelInput in;
    // Fields that are neither shown nor kept come from the retrieved row. The rest are taken from
    // the boxes and the kept strings.
    in.row = *m_retrieved;
    in.row.hospNum = txtHospnum->text();
    in.row.idNum = strIDNum;
    in.row.patientName = txtPatientName->text();
    in.row.revenueID = strRevenueID;
    in.row.itemID = strItemCode;
    in.row.exam = strItemName;
    in.cancelledBy = by;
    in.reason = txtReason->text();
    results::CancelOutcome done;
    {
        // The hourglass lasts only for the call, so it is gone before any message box appears.
        qui::Hourglass wait;
        done = results::cancelResult(*gcnMain, in);
    }
    if (!done.cancelled) {
        // Another workstation changed it: what the boxes show no longer stands; the reason stays
        // for the next Retrieve.
        qui::msgBox(done.refusal, qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message"));
        clearRetrieved(true);
        lockReason();
        txtTransNum->setFocus();
        return;
    }
    qui::msgBox(QStringLiteral("Result Successfully Deleted!"), qui::vbOKOnly, QStringLiteral("Message"));
    // On success the boxes and reason are cleared before the window closes.
    clearRetrieved();
    close();
}
