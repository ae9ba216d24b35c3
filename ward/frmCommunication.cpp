/*
 * Lists the pending nurse communication requests in a grid and lets the user choose, print,
 * recognize or revoke one. The constructor calls Form_Load, which only sets icons and focus. The
 * grid itself is filled each time the window becomes active, through changeEvent, Form_Activate
 * and LoadCommunicationFile, and the window closes when nothing is pending. Choose, Print and
 * Recognize first ask the server whether the chosen row still waits, and reload the list when it
 * does not. Revoke asks for confirmation and relies on commfile::revoke's own check. The window
 * deletes itself on close.
 */
#include "ward/frmCommunication.h"

#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "ward/CommRequests.h"
#include "ward/WardCommon.h"
#include "ward/WardRules.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace modGlobals;

namespace {

// Background of the legend swatch for printed request forms.
const QColor kPrinted(255, 192, 255);

// Shown when no row is current or the chosen row no longer waits on the server.
const char* kGone = "The request you chose is no longer waiting: it was taken or revoked on another workstation. "
                    "Choose a request from the list.";
const char* kRevokedElsewhere = "This request was already taken or revoked on another workstation. Nothing was revoked.";

// A request is identified on the server by its number, reference and code taken from the row.
commfile::RequestKey keyOf(const wardrules::CommRow& row) { return {row.number, row.reference, row.code}; }

// Builds a CommRow from grid columns 0 and 6 to 13 of row r, in that order; most of these columns
// are hidden by zero widths.
wardrules::CommRow rowOf(const qui::ListGrid* g, int r)
{
    return {g->text(r, 0),  g->text(r, 6),  g->text(r, 7),  g->text(r, 8), g->text(r, 9),
            g->text(r, 10), g->text(r, 11), g->text(r, 12), g->text(r, 13)};
}

} // namespace

frmCommunication::frmCommunication(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Communication File"));
    setFixedSize(qui::twSize(11340, 6285));
    // Closing destroys the window, including the close made when the list comes back empty.
    setAttribute(Qt::WA_DeleteOnClose);
    ward::centreOnScreen(this);

    using qui::Tw;
    QGroupBox* fra = qui::frame(this, "Frame1", QString(), Tw{120, 60, 11100, 4905});
    mfgrdPatient = qui::grid(fra, "mfgrdPatient", Tw{90, 150, 10920, 4665});
    // The hint above the buttons; the legend left of them; Print Request wide enough for its
    // picture and caption.
    qui::label(this, "", QStringLiteral("Double click patient or Click button to choose."), Tw{120, 5010, 4500, 255});
    qui::label(this, "", QStringLiteral("* Legend : "), Tw{120, 5460, 960, 255});
    QLabel* legend = qui::label(this, "lblPrintedColour", QString(), Tw{1080, 5460, 375, 255});
    qui::setBackColor(legend, kPrinted);
    legend->setAutoFillBackground(true);
    qui::label(this, "", QStringLiteral("- Printed Request Form "), Tw{1500, 5460, 2220, 255});
    cmdRecognize = qui::button(this, "cmdRecognize", QStringLiteral("Recognize"), Tw{3840, 5280, 1245, 855});
    cmdPrint = qui::button(this, "cmdPrint", QStringLiteral("&Print Request"), Tw{5190, 5280, 1620, 855});
    cmdRevoke = qui::button(this, "cmdRevoke", QStringLiteral("&Revoke"), Tw{6915, 5280, 1365, 855});
    cmdChoose = qui::button(this, "cmdChoose", QStringLiteral("C&hoose"), Tw{8385, 5280, 1365, 855});
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("&Close"), Tw{9855, 5280, 1365, 855});

    // Printed rows pink; highlighted rows green with bold red text.
    mfgrdPatient->setRowLook([this](int r) {
        const wardrules::CommLook l = wardrules::commLook(rowOf(mfgrdPatient, r));
        qui::ListGrid::RowLook look;
        look.back = l.back;
        look.fore = l.fore;
        look.bold = l.bold;
        return look;
    });

    qui::onClick(cmdChoose, this, &frmCommunication::cmdChoose_Click);
    qui::onClick(cmdPrint, this, &frmCommunication::cmdPrint_Click);
    qui::onClick(cmdRecognize, this, &frmCommunication::cmdRecognize_Click);
    qui::onClick(cmdRevoke, this, &frmCommunication::cmdRevoke_Click);
    qui::onClick(cmdCancel, this, &frmCommunication::cmdCancel_Click);
    // Activating a row, by double click per the hint, runs the same path as the Choose button.
    qui::connectGuarded(mfgrdPatient, &qui::ListGrid::activated, this, tr("Choose"), &frmCommunication::cmdChoose_Click);
    // Must exist before the first activation, since changeEvent asks it where focus went.
    m_away = new qui::AwayWatch(this);
    // Runs here, so the opener does not call it. The list itself loads on the first activation.
    Form_Load();
}

void frmCommunication::trail(const QString& text) { ActivityTrail::Write(gstrEmployeeCode, text); }

void frmCommunication::Form_Load()
{
    cmdChoose->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdRevoke->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    cmdPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    trail(QStringLiteral("Open Communication File Form; "));
    qui::focusOnShow(this, mfgrdPatient);
}

void frmCommunication::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Only a change that makes this window active can start a reload.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Back from the report viewer or another window the list is read again; back from one of its
    // own messages alone it is not (the revoke reads it itself once its messages are answered).
    const bool fromMessage = m_away->leftForMessage() && !m_away->metProgramWindow();
    // m_loading skips activations that arrive while a load is already running.
    if (!fromMessage && isVisible() && !m_loading)
        qui::guard(this, tr("List the pending requests"), [this] { Form_Activate(); });
}

bool frmCommunication::Form_Activate(bool afresh)
{
    // The Recognize button shows only for the JAT client and is rechecked on each activation.
    cmdRecognize->setVisible(modMain::IsClient(QStringLiteral("JAT")));
    return LoadCommunicationFile(afresh);
}

bool frmCommunication::LoadCommunicationFile(bool afresh)
{
    // The local Done object resets m_loading on every return path of the load.
    m_loading = true;
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{m_loading};
    // The user's row stays current across reloads while it is listed; once it is gone no row is
    // current (and none stays so) until the user picks one. A new list starts on its last row.
    const bool fresh = afresh || mfgrdPatient->isEmptyList();
    const int before = fresh ? -1 : mfgrdPatient->currentRowIndex();
    // Column 0 and column 10 are joined with character 1 so that different splits cannot match.
    // For example, "A1" with "B" differs from "A" with "1B".
    const QString key = before < 0 ? QString() : mfgrdPatient->text(before, 0) + QChar(1) + mfgrdPatient->text(before, 10);
    qdb::RecordSet rs = connection().call(QStringLiteral("Clinical_Area..sp_pulmoCommunication"));
    // An empty result clears the grid and closes, and thereby deletes, the window; callers see
    // false.
    if (rs.isEmpty()) {
        mfgrdPatient->clearList();
        close();
        return false;
    }
    mfgrdPatient->bind(std::move(rs));
    // Thirteen widths, one per column; the zeros hide column 2 and columns 8 to 12.
    mfgrdPatient->setColumnWidthsTw({1000, 3000, 0, 600, 3000, 2000, 3000, 1500, 0, 0, 0, 0, 0});
    // A fresh list starts on its last row; otherwise no row is current until the saved key is
    // found again.
    int current = fresh ? mfgrdPatient->rowCountData() - 1 : -1;
    if (!key.isEmpty())
        for (int r = 0; r < mfgrdPatient->rowCountData(); ++r)
            if (mfgrdPatient->text(r, 0) + QChar(1) + mfgrdPatient->text(r, 10) == key) {
                current = r;
                break;
            }
    if (current >= 0)
        mfgrdPatient->setCurrentRowIndex(current);
    else
        mfgrdPatient->clearCurrentRow();
    return true;
}

// Callers check that a row is current before using this.
wardrules::CommRow frmCommunication::currentRow() const { return rowOf(mfgrdPatient, mfgrdPatient->currentRowIndex()); }

void frmCommunication::tellGone() { qui::msgBox(this, QString::fromLatin1(kGone), qui::vbOKOnly | qui::vbExclamation); }

// Rejects an empty list or a missing current row at once. A row that no longer waits is reported,
// and the list is reloaded while the window is visible.
bool frmCommunication::chosenStillWaits()
{
    if (mfgrdPatient->isEmptyList() || mfgrdPatient->currentRowIndex() < 0) {
        tellGone();
        return false;
    }
    if (commfile::stillWaiting(connection(), keyOf(currentRow())))
        return true;
    tellGone();
    if (isVisible())
        LoadCommunicationFile();
    return false;
}

void frmCommunication::cmdChoose_Click()
{
    if (!chosenStillWaits())
        return;
    const wardrules::CommRow row = currentRow();
    const bool jat = modMain::IsClient(QStringLiteral("JAT"));
    // Rows refused here must go through Recognize instead.
    if (wardrules::chooseRefused(row, jat)) {
        qui::msgBox(this, QStringLiteral("ATTENTION: OTHER DOCTOR'S REQUEST/ORDER. Please Use Recognize Button."),
                    qui::vbOKOnly | qui::vbExclamation);
        return;
    }
    const QString number = row.number.trimmed();
    const QString kind = row.kind.trimmed();
    const QString reference = wardrules::commReference(row, jat);
    bool opened = false;
    bool taken = false;
    if (kind == QLatin1String("I")) {
        clsAdmission admission;
        if (admission.OpenAdmission(number)) {
            openers::Request h;
            h.Modal = false;
            h.PatIdNum = number;
            h.CashBasis = false;
            h.PatientType = QStringLiteral("I");
            h.NurseCommnunication = true;
            h.RequestingNurse = row.nurse;
            h.NursingRemarks = row.remarks;
            h.RefNurseReq = reference;
            // The entry window opens non-modal; h.Taken is read back after the call to learn
            // whether it took this request.
            opened = openers::openOrTell("frmRequest", QStringLiteral("Request Entry"), h);
            taken = h.Taken;
        }
    } else if (kind == QLatin1String("O")) {
        if (!connection().call(QStringLiteral("Clinical_Area..sp_pulmosearchoutpatient"), {number}).isEmpty()) {
            openers::OutRequest h;
            h.Modal = false;
            h.IdNumber = number;
            h.CashBasis = false;
            h.RequestingNurse = row.nurse;
            h.NursingRemarks = row.remarks;
            h.RefNurseReq = reference;
            h.NurseCommnunication = true;
            opened = openers::openOrTell("frmOutRequest", QStringLiteral("Out-Patient Request Entry"), h);
            taken = h.Taken;
        }
    }
    // A request taken by the entry window leaves the list, so this window closes.
    if (taken) {
        close();
    } else if (opened) {
        // A request window is open with another request: it came to the front as it was.
        qui::msgBox(this, QStringLiteral("The request window is already open. Save or close it before choosing another request."),
                    qui::vbOKOnly | qui::vbInformation, QStringLiteral("Message"));
    }
    // Written after every choose that passed the waiting check, whether or not a window opened.
    trail(QStringLiteral("Click Choose; "));
}

void frmCommunication::printForm(const QString& markProcedure, const QString& report)
{
    const wardrules::CommRow row = currentRow();
    const QString number = mfgrdPatient->currentText(0);
    // The report receives these parameters in this order: the number, the company, the address,
    // then grid columns 1, 11, 3, 5 and 7, and the user's name.
    const QVariantList params{number,
                              gstrCompany,
                              gstrAddress,
                              mfgrdPatient->currentText(1),
                              mfgrdPatient->currentText(11),
                              mfgrdPatient->currentText(3),
                              mfgrdPatient->currentText(5),
                              mfgrdPatient->currentText(7),
                              gobjCurrentUser ? gobjCurrentUser->employeename() : QString()};
    {
        qdb::Database& db = ward::loginConnection();
        // Marking the request printed and logging the print run in one transaction, committed only
        // after both calls return.
        qdb::Transaction tx(db);
        db.call(markProcedure, {number.trimmed()});
        db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
                {ward::loginUser(), gstrRevenueID, QStringLiteral("PRINT COMM.REQUEST FORM ") + number.trimmed()});
        tx.commit();
    }
    trail(QStringLiteral("Click Print Request; "));
    // The report opens only after the mark and the log are committed.
    modMain::OpenReport(modMain::ReportPath(report), QStringLiteral("CLINICAL_AREA"), params);
    modMain::ShowReport(false, QStringLiteral("Nurse Request Form"), false);
    // Back from the viewer: the printed rows turn pink.
    if (isVisible())
        Form_Activate();
}

void frmCommunication::cmdPrint_Click()
{
    if (!chosenStillWaits())
        return;
    printForm(QStringLiteral("CLINICAL_AREA..sp_PulmoSavePrinted"), QStringLiteral("PulmoNurseRequestForm.rpt"));
}

void frmCommunication::cmdRecognize_Click()
{
    if (!chosenStillWaits())
        return;
    // Only rows with code "00" may be recognized.
    if (currentRow().code.trimmed() != QLatin1String("00")) {
        qui::msgBox(this, QStringLiteral("You Are Not Allowed To Use This Option"), qui::vbOKOnly | qui::vbExclamation);
        return;
    }
    printForm(QStringLiteral("CLINICAL_AREA..sp_PulmoSavePrinted_Recognize"),
              QStringLiteral("PulmoNurseRequestForm_Recognize.rpt"));
}

void frmCommunication::cmdRevoke_Click()
{
    // Unlike the other buttons, Revoke does not call stillWaiting first.
    if (mfgrdPatient->isEmptyList() || mfgrdPatient->currentRowIndex() < 0) {
        tellGone();
        return;
    }
    const wardrules::CommRow row = currentRow();
    if (qui::msgBox(this, QStringLiteral("Are you sure to revoke?"), qui::vbYesNo | qui::vbQuestion, QStringLiteral("Message")) !=
        qui::vbYes)
        return;
    // The revoke itself checks, inside its transaction, that the request still waits.
    if (!commfile::revoke(ward::loginConnection(), keyOf(row), ward::loginUser(), gstrRevenueID)) {
        qui::msgBox(this, QString::fromLatin1(kRevokedElsewhere), qui::vbOKOnly | qui::vbExclamation);
        if (isVisible())
            Form_Activate();
        return;
    }
    trail(QStringLiteral("Click Revoke; "));
    qui::msgBox(this, QStringLiteral("Nurse Request Successfully Revoked"), qui::vbOKOnly | qui::vbInformation);
    Form_Activate(true); // the list shown afresh: its last row is current
}

void frmCommunication::cmdCancel_Click()
{
    trail(QStringLiteral("Click Close; "));
    close();
}

// Every close writes the exit line, including the close made by an empty reload.
void frmCommunication::closeEvent(QCloseEvent* e)
{
    trail(QStringLiteral("Exit Communication File Form; "));
    QWidget::closeEvent(e);
}
