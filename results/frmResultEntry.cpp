/*
 * Lists patients' requests for result entry or, while gblnCancellationMode is set, for
 * cancellation, and sends the chosen row on. Form_Load fills the search kinds from
 * results::searchKinds and logs the opening. Search lets results::worklistCall pick the procedure
 * and arguments from the mode, the search kind and the text, then binds the rows into the grid.
 * Process reads columns 5, 7 and 8 of the current row. It either opens the cancellation window
 * once results::chargedRequest confirms the request, or hands the request number to
 * results::OpenResultForm. Opening, Refresh, Close, the close event and a result-entry Process
 * each write a line to the log through trail.
 */
#include "results/frmResultEntry.h"

#include "core/Openers.h"
#include "core/frmDeletePassword.h"
#include "core/modGlobals.h"
#include "patients/clsCashPatientSearch.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "results/Dispatch.h"
#include "results/WorklistRules.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

using namespace modGlobals;
using qui::Tw;

frmResultEntry::frmResultEntry(QWidget* parent) : QWidget(parent)
{
    // Fixed border, no title-bar buttons: the window ends with Close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("List of Patients "));
    setFixedSize(qui::twSize(11820, 7080));
    setWindowModality(Qt::ApplicationModal);

    qui::label(this, "", QStringLiteral("Search By"), Tw{120, 120, 2400, 255});
    cboSearchBy = qui::comboBox(this, "cboSearchBy", qui::ComboStyle::DropDownList, Tw{120, 390, 2400, 345});
    qui::label(this, "", QStringLiteral("Text Search"), Tw{2640, 120, 6000, 255});
    txtTextSearch = qui::textBox(this, "txtTextSearch", Tw{2640, 390, 6000, 345});
    qui::installUpperCase(txtTextSearch);
    tlbbtnSearch = qui::toolButton(this, "tlbbtnSearch", QStringLiteral("Search Patient"), Tw{8760, 360, 540, 405});
    tlbbtnSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    mfgrdPatient = qui::grid(this, "mfgrdPatient", Tw{120, 900, 11580, 5280});
    qui::linkSearchBox(txtTextSearch, mfgrdPatient);
    qui::label(this, "", QStringLiteral("Double click the patient's name or click Process button."), Tw{120, 6420, 5600, 255});
    cmdRefresh = qui::button(this, "cmdRefresh", QStringLiteral("&Refresh"), Tw{6900, 6360, 1500, 495});
    cmdProcess = qui::button(this, "cmdProcess", QStringLiteral("&Process"), Tw{8520, 6360, 1500, 495});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{10140, 6360, 1500, 495});

    qui::onClick(tlbbtnSearch, this, &frmResultEntry::tlbbtnSearch_Click);
    qui::onClick(cmdRefresh, this, &frmResultEntry::cmdRefresh_Click);
    qui::onClick(cmdProcess, this, &frmResultEntry::cmdProcess_Click);
    qui::onClick(cmdClose, this, &frmResultEntry::cmdClose_Click);
    // Return in the search box, activating a grid row and picking a search kind lead to Search,
    // Process and the focus moving to the text box.
    qui::connectGuarded(txtTextSearch, &QLineEdit::returnPressed, this, tr("Search"), &frmResultEntry::tlbbtnSearch_Click);
    qui::connectGuarded(mfgrdPatient, &qui::ListGrid::activated, this, tr("Process"), &frmResultEntry::cmdProcess_Click);
    qui::connectGuarded(cboSearchBy, &QComboBox::activated, this, tr("Search By"), &frmResultEntry::cboSearchBy_Click);
}

// Every log line carries gstrEmployeeCode, so the log records which employee took each step.
void frmResultEntry::trail(const QString& text) { gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, text); }

void frmResultEntry::Form_Load()
{
    move(0, 0);
    trail(QStringLiteral("Open Process Entry (List of Patient) Form; "));
    FillSearchBy();
    qui::focusOnShow(this, txtTextSearch);
}

void frmResultEntry::FillSearchBy()
{
    cboSearchBy->clear();
    cboSearchBy->addItems(results::searchKinds());
    // Index 0 is selected so a search always has a kind, even if the list is never opened.
    cboSearchBy->setCurrentIndex(0);
}

void frmResultEntry::cboSearchBy_Click() { txtTextSearch->setFocus(); }

void frmResultEntry::tlbbtnSearch_Click()
{
    // This method only converts the string arguments to QVariants for the call; which procedure
    // runs, and with what, is decided by results::worklistCall.
    const results::WorklistCall call =
        results::worklistCall(gblnCancellationMode, cboSearchBy->currentText(), txtTextSearch->text());
    QVariantList args;
    for (const QString& a : call.arguments)
        args << a;
    qdb::RecordSet rs = gcnMain->call(call.procedure, args);
    if (rs.isEmpty()) {
        // The grid keeps the rows of the previous search.
        qui::msgBox(QStringLiteral("No Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
        // The text is cleared and focused so the next search starts from an empty box.
        txtTextSearch->clear();
        txtTextSearch->setFocus();
        return;
    }
    mfgrdPatient->bind(std::move(rs));
    // Widths are given in twips for the first eight columns of the bound rows.
    mfgrdPatient->setColumnWidthsTw({2200, 2200, 2200, 3500, 2000, 1000, 1000, 1000});
}

void frmResultEntry::cmdRefresh_Click()
{
    trail(QStringLiteral("Click Refresh; "));
    // Refresh logs first and then repeats the search with the current kind and text, so an empty
    // result also clears the search box.
    tlbbtnSearch_Click();
}

void frmResultEntry::cmdProcess_Click()
{
    // For the client VUL, frmDeletePassword::Run must return true before anything else happens;
    // other clients skip the password.
    const bool proceed = gstrClientName == QLatin1String("VUL") ? frmDeletePassword::Run() : true;
    if (!proceed)
        return;
    // Nothing listed yet (or the list emptied): nothing to process.
    if (mfgrdPatient->isEmptyList() || mfgrdPatient->currentRowIndex() < 0)
        return;
    // Column 7 gives the hospital number, 8 the id number and 5 the request number; all three are
    // passed untrimmed to the cancellation window.
    const QString hospNum = mfgrdPatient->currentText(7);
    const QString idNum = mfgrdPatient->currentText(8);
    const QString requestNum = mfgrdPatient->currentText(5);
    if (gblnCancellationMode) {
        // Only the check against charged requests uses the trimmed request number.
        if (!results::chargedRequest(*gcnMain, requestNum.trimmed())) {
            qui::msgBox(QStringLiteral("No data found."), qui::vbOKOnly, QStringLiteral("Message"));
            return;
        }
        openers::CancelRequest h;
        h.PatHospNum = hospNum;
        h.PatIdNum = idNum;
        h.PatRequestNum = requestNum;
        openers::openOrTell("frmCancel", QStringLiteral("Request Cancellation"), h);
        // Returning here means a cancellation-mode Process writes no log line.
        return;
    }
    // Worklist and false tell OpenResultForm this request came from the worklist; the inquiry
    // passes Inquiry and true.
    results::OpenResultForm(*gcnMain, gstrClientName, results::DispatchSource::Worklist, requestNum, false);
    // The log line is written only after OpenResultForm returns.
    trail(QStringLiteral("Click Process; "));
}

void frmResultEntry::cmdClose_Click()
{
    trail(QStringLiteral("Click Close; "));
    close();
}

void frmResultEntry::closeEvent(QCloseEvent* e)
{
    // Every close is logged here, including one from cmdClose_Click, which has already logged its
    // own line.
    trail(QStringLiteral("Exit Process Entry (List of Patient) Form; "));
    QWidget::closeEvent(e);
}
