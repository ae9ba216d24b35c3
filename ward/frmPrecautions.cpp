/*
 * Shows and edits the precautions text stored with one patient's history record. The constructor
 * builds a read-only text area and two buttons, each wired to cmdBtn_Click with its index. The
 * opener must set IDNum before calling Form_Load, which fills the text through the stored
 * procedure. The second button's caption is the only state: Edit unlocks the text and becomes
 * Save, and Save runs save(). save() asks for a confirmation and a co-signer, updates the history
 * row, writes the activity trail and closes.
 */
#include "ward/frmPrecautions.h"

#include "core/ActivityTrail.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "core/modStoredProcs.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Reason.h"
#include "platform/ui/Twips.h"
#include "ward/WardCommon.h"

#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTextEdit>

using namespace modGlobals;

namespace {

// The window's own error message: the failure's description and whom to tell.
void warn(const std::exception& e)
{
    qui::msgBox(qui::reasonText(e) + QStringLiteral("\n\nPlease notify the IT department."), qui::vbOKOnly | qui::vbCritical,
                QStringLiteral("Warning"));
}

} // namespace

frmPrecautions::frmPrecautions(QWidget* parent) : QDialog(parent)
{
    // No control box: the window closes through its Close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Precautions Entry"));
    setFixedSize(qui::twSize(7200, 3810));

    using qui::Tw;
    qui::label(this, "", QStringLiteral("Please review the precautions that should be taken for the patient."),
               Tw{120, 120, 6900, 255});
    qui::label(this, "", QStringLiteral("Precaution details:"), Tw{120, 480, 3000, 255});
    txtPrecautions = qui::textArea(this, "txtPrecautions", Tw{120, 750, 6900, 2160});
    txtPrecautions->setReadOnly(true);
    txtPrecautions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdBtn[1] = qui::button(this, "cmdBtn_1", QStringLiteral("Edit"), Tw{4200, 3060, 1335, 435});
    cmdBtn[0] = qui::button(this, "cmdBtn_0", QStringLiteral("Close"), Tw{5640, 3060, 1335, 435});
    // The lambda captures i by value, so each button passes its own index: 0 for Close and 1 for
    // Edit or Save.
    for (int i = 0; i < 2; ++i)
        qui::onClick(cmdBtn[i], this, [this, i] { cmdBtn_Click(i); });
}

void frmPrecautions::Form_Load()
{
    // Form_Load puts the window back in its viewing state. It reloads the text, locks it and
    // relabels the button Edit, so a reload drops any edit that was not saved.
    txtPrecautions->setPlainText(GetPrecaution(IDNum));
    txtPrecautions->setReadOnly(true);
    cmdBtn[1]->setText(QStringLiteral("Edit"));
    qui::focusOnShow(this, cmdBtn[1]);
}

QString frmPrecautions::GetPrecaution(const QString& number)
{
    try {
        // A failure is reported through warn and gives an empty text, so the box opens empty
        // instead of the window failing.
        return modStoredProcs::GetPrecaution(ward::loginConnection(), number);
    } catch (const std::exception& e) {
        warn(e);
        return QString();
    }
}

void frmPrecautions::SaveLog(const QString& number, const QString& remarks, const QString& userID, const QString& stationID)
{
    try {
        qdb::Database& db = ward::loginConnection();
        // The time comes from the database server through db.now(), converted to storage form. The
        // host name comes from the workstation.
        db.exec("INSERT INTO STATION..tbStationLogs(Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                "VALUES(?, ?, ?, ?, ?, ?)",
                {number, qdt::storage(db.now()), remarks, userID, QSysInfo::machineHostName(), stationID});
    } catch (const std::exception&) {
        // The log is a courtesy: its failure is ignored.
    }
}

void frmPrecautions::cmdBtn_Click(int index)
{
    try {
        if (index == 0) {
            close();
        } else if (cmdBtn[1]->text() == QLatin1String("Edit")) {
            txtPrecautions->setReadOnly(false);
            txtPrecautions->setFocus();
            cmdBtn[1]->setText(QStringLiteral("Save"));
        } else {
            save();
        }
    } catch (const std::exception& e) {
        warn(e);
    }
}

void frmPrecautions::save()
{
    if (qui::msgBox(this, QStringLiteral("You are about to save the changes made. Do you want to continue?"),
                    qui::vbYesNo | qui::vbInformation, QStringLiteral("Confirmation")) != qui::vbYes)
        return;
    // The co-signer is asked always; a cancelled one keeps the edit on the screen.
    const QString validator = frmTransaction_UserValidation::Run();
    if (validator.isEmpty())
        return;
    const QString text = txtPrecautions->toPlainText();
    const QString number = IDNum;
    // The trimmed number both chooses the table and goes into the WHERE clause, so spaces around
    // IDNum affect neither.
    const QString table = modStoredProcs::IsOutPatientNumber(number.trimmed())
                              ? QStringLiteral("PATIENT_DATA..TBOUTPATIENTHISTORY")
                              : QStringLiteral("PATIENT_DATA..TBPATIENTHISTORY");
    // The table name is inserted with arg because a bound parameter cannot name a table. Only the
    // two fixed names above can reach it. exec returns the count of rows changed.
    const int changed = ward::loginConnection().exec(QStringLiteral("UPDATE %1 SET PRECAUTIONS = ? WHERE IDNUM = ?").arg(table),
                                                     {text, number.trimmed()});
    if (changed == 0) {
        // Nothing stored: the patient has no history record to keep the text in.
        qui::msgBox(this,
                    QStringLiteral("The precautions were not saved: ID Number %1 has no patient history record.").arg(number),
                    qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    // The trail entry is written under the login user and records the text, the number and the
    // co-signer's name.
    ActivityTrail::Write(ward::loginUser(), QStringLiteral("UPDATE PRECAUTIONS: ") + text + QStringLiteral(" for ID Number ") +
                                                number + QStringLiteral(" by ") + validator + QStringLiteral(";"));
    qui::msgBox(this, QStringLiteral("Successfully updated precautions for the patient."), qui::vbOKOnly | qui::vbInformation,
                QStringLiteral("Notification"));
    close();
}
