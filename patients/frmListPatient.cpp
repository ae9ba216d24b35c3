/*
 * Drives the in-patient "List of Patients". The user picks a patient kind and a search mode, and
 * Search turns them into a stored-procedure call, binds the result to the grid and paints the
 * cash-basis rows pink. Process checks the current row and opens the request window. The decisions
 * about closed, cash-basis and cleared accounts come from listpatient; this code only shows their
 * messages and writes their trail text. Each user action is logged through the cash patient search
 * component under the employee code, and the first close adds a single exit entry.
 */
#include "patients/frmListPatient.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modStoredProcs.h"
#include "patients/ListPatientRules.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/frmAddWalkIn.h"
#include "patients/frmListCashComm.h"
#include "patients/frmListCashInPatient.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <stdexcept>

using namespace modGlobals;

namespace {

const QString kInPatient = QStringLiteral("In-Patient");
const QString kWalkIn = QStringLiteral("Walk-In");
const QString kByLastName = QStringLiteral("Last Name");
const QString kByAdmission = QStringLiteral("Admission No.");
const QString kByHospital = QStringLiteral("Hospital No.");
} // namespace

// The three message texts live in listpatient; these statics only forward to it, so the rules and
// the window show the same wording.
QString frmListPatient::closedAccountText() { return listpatient::closedAccountText(); }
QString frmListPatient::cashBasisText() { return listpatient::cashBasisText(); }
QString frmListPatient::clearedText() { return listpatient::clearedText(); }

frmListPatient::frmListPatient(QWidget* parent) : QWidget(parent)
{
    // Fixed border, no title-bar buttons: the window ends with Close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("List of Patients"));
    setFixedSize(qui::twSize(10875, 7440));
    setAttribute(Qt::WA_DeleteOnClose); // unloaded when it closes

    using qui::Tw;
    lblCashPatient[0] = qui::label(this, "lblCashPatient_0", QStringLiteral("Cash Patient's Name"), Tw{120, 90, 6600, 330});
    lblCashPatient[1] = qui::label(this, "lblCashPatient_1", QStringLiteral("OR Number"), Tw{6840, 90, 3900, 330});
    for (QLabel* l : lblCashPatient) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        qui::setForeColor(l, qui::rgb(0, 0, 128));
    }

    qui::label(this, "", QStringLiteral("Patient Type"), Tw{120, 480, 2160, 255});
    qui::label(this, "", QStringLiteral("Search By"), Tw{2400, 480, 2160, 255});
    qui::label(this, "", QStringLiteral("Search Text"), Tw{4680, 480, 5400, 255});
    cboPatientType = qui::comboBox(this, "cboPatientType", qui::ComboStyle::DropDownList, Tw{120, 750, 2160, 345});
    cboSearchBy = qui::comboBox(this, "cboSearchBy", qui::ComboStyle::DropDownList, Tw{2400, 750, 2160, 345});
    txtTextSearch = qui::textBox(this, "txtTextSearch", Tw{4680, 750, 5400, 345});
    qui::installUpperCase(txtTextSearch);
    tlbbtnSearch = qui::toolButton(this, "tlbbtnSearch", QStringLiteral("Search Patient"), Tw{10200, 720, 540, 405});
    tlbbtnSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    mfgrdPatient = qui::grid(this, "mfgrdPatient", Tw{120, 1260, 10635, 5040});
    qui::linkSearchBox(txtTextSearch, mfgrdPatient);

    qui::label(this, "", QStringLiteral("LEGEND"), Tw{120, 6420, 800, 255});
    auto* sample = new QFrame(this);
    sample->setObjectName("shpCashBasis");
    sample->setFrameShape(QFrame::Box);
    qui::setBackColor(sample, qui::rgb(255, 192, 192));
    qui::placeTw(sample, 960, 6420, 360, 240);
    qui::label(this, "", QStringLiteral("CASH BASIS"), Tw{1440, 6420, 1400, 255});
    qui::label(this, "", QStringLiteral("Double click the patient's name or click Process button."), Tw{120, 6840, 5200, 255});

    cmdCashLink = qui::button(this, "cmdCashLink", QStringLiteral("C&ash Link"), Tw{3000, 6360, 1500, 495});
    cmdInPatientCash = qui::button(this, "cmdInPatientCash", QStringLiteral("&In-Patient Cash "), Tw{4560, 6360, 1560, 495});
    cmdCashLink->hide(); // never shown
    cmdInPatientCash->hide(); // never shown
    cmdAddCashPatient = qui::button(this, "cmdAddCashPatient", QStringLiteral("&Add Cash Patient"), Tw{5400, 6360, 1800, 495});
    cmdProcess = qui::button(this, "cmdProcess", QStringLiteral("&Process"), Tw{7320, 6360, 1620, 495});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{9120, 6360, 1620, 495});

    qui::connectGuarded(tlbbtnSearch, &QToolButton::clicked, this, tr("Search"), &frmListPatient::Search);
    qui::connectGuarded(txtTextSearch, &QLineEdit::returnPressed, this, tr("Search"), &frmListPatient::txtTextSearch_Return);
    // Choosing a search mode or a patient kind sends the focus back to the search text, ready for
    // typing.
    qui::connectGuarded(cboSearchBy, &QComboBox::activated, this, tr("Search By"), &frmListPatient::focusSearchText);
    qui::connectGuarded(cboPatientType, &QComboBox::activated, this, tr("Patient Type"), &frmListPatient::focusSearchText);
    // Activating a grid row processes it exactly as the Process button does.
    qui::connectGuarded(mfgrdPatient, &qui::ListGrid::activated, this, tr("Process"), &frmListPatient::cmdProcess_Click);
    qui::onClick(cmdProcess, this, &frmListPatient::cmdProcess_Click);
    qui::onClick(cmdClose, this, &frmListPatient::cmdClose_Click);
    qui::onClick(cmdAddCashPatient, this, &frmListPatient::cmdAddCashPatient_Click);
    qui::onClick(cmdCashLink, this, &frmListPatient::cmdCashLink_Click);
    qui::onClick(cmdInPatientCash, this, &frmListPatient::cmdInPatientCash_Click);

    // Form_Load runs straight from the constructor, so each new window fills its lists and writes
    // its opening trail entry once.
    Form_Load();
}

void frmListPatient::Form_Load()
{
    move(0, 0);
    cboPatientType->addItems({kInPatient, kWalkIn});
    // While no kind is chosen, currentText is empty. searchCall then returns none, so Search
    // leaves the grid alone and Process only writes its trail entry.
    cboPatientType->setCurrentIndex(-1); // no entry chosen until the opener sets one
    cboSearchBy->addItems({kByLastName, kByAdmission, kByHospital});
    cboSearchBy->setCurrentIndex(0);
    mfgrdPatient->setHeaders({QStringLiteral("Hosp. No."), QStringLiteral("Adm. No."), QStringLiteral("Patient Name"),
                              QStringLiteral("Billed Date"), QStringLiteral("Discharge Date")});
    // These five widths cover the empty grid. Search later binds a result and sets seven widths
    // instead.
    mfgrdPatient->setColumnWidthsTw({1200, 1200, 3000, 2000, 2000});
    // Process is enabled only after a search has returned rows.
    cmdProcess->setEnabled(false);
    // In cancellation mode the two cash buttons are also disabled, on top of being hidden.
    if (gblnCancellationMode) {
        cmdCashLink->setEnabled(false);
        cmdInPatientCash->setEnabled(false);
    }
    qui::focusOnShow(this, txtTextSearch);
    trail(QStringLiteral("Open List of Patient Form; "));
}

void frmListPatient::focusSearchText()
{
    if (txtTextSearch->isVisible())
        txtTextSearch->setFocus(Qt::OtherFocusReason);
}

listpatient::ListPatientRow frmListPatient::rowAt(int row) const
{
    // The rule row is built from columns 0, 1, 3 and 5 of the given row. Column 5 is one of the
    // two columns Search sets to width 0, so the rules read data the user does not see.
    return {mfgrdPatient->text(row, 0), mfgrdPatient->text(row, 1), mfgrdPatient->text(row, 3), mfgrdPatient->text(row, 5)};
}

listpatient::ListPatientRow frmListPatient::currentRow() const
{
    // Same four columns as rowAt, but taken from the grid's current row, the one Process acts on.
    return {mfgrdPatient->currentText(0), mfgrdPatient->currentText(1), mfgrdPatient->currentText(3),
            mfgrdPatient->currentText(5)};
}

void frmListPatient::tell(const listpatient::Decision& d)
{
    // A decision marked exclamation adds the warning icon. A decision marked writesTrail also logs
    // the process trail text after the message.
    qui::msgBox(d.message, qui::vbOKOnly | (d.exclamation ? qui::vbExclamation : 0), QStringLiteral("Message"));
    if (d.writesTrail)
        trail(listpatient::processTrailText());
}

// Every trail entry goes to the cash patient search component's log, stamped with
// gstrEmployeeCode.
void frmListPatient::trail(const QString& text) { gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, text); }

std::optional<ProcCall> frmListPatient::searchCall(const QString& patientKind, const QString& searchBy, const QString& text)
{
    struct Family {
        const char* all;
        const char* lastName;
        const char* firstName;
        const char* idNum;
        const char* hospNum;
        const char* letter;
    };
    // Each kind names one procedure per search mode, plus the letter sent as the first argument of
    // every call. The walk-in names differ from the in-patient ones in spelling and, for the
    // first-name search, in prefix.
    static const Family inPatient = {"Clinical_Area..sp_pulmoGet_patient",
                                     "Clinical_Area..sp_pulmoget_patientbylastname",
                                     "Clinical_Area..sp_pulmoget_patientbyfirstname",
                                     "Clinical_Area..sp_pulmoget_patientbyidnum",
                                     "Clinical_Area..sp_pulmoget_patientbyhospnum",
                                     "I"};
    static const Family walkIn = {"Clinical_Area..sp_PulmoGet_Patient",          "Clinical_Area..sp_PulmoGet_Patientbylastname",
                                  "Clinical_Area..get_Pulmopatientbyfirstname",  "Clinical_Area..sp_PulmoGet_patientbyidnum",
                                  "Clinical_Area..sp_PulmoGet_Patientbyhospnum", "W"};
    // Any kind other than the two list entries yields no call, and that includes the empty text
    // shown when nothing is selected.
    const Family* f = patientKind == kInPatient ? &inPatient : patientKind == kWalkIn ? &walkIn : nullptr;
    if (!f)
        return std::nullopt;
    const QString letter = QString::fromLatin1(f->letter);
    // Empty search text lists every patient of the kind, and the call then carries only the
    // letter.
    if (text.isEmpty())
        return ProcCall{QString::fromLatin1(f->all), {letter}};
    if (searchBy == kByLastName) {
        // A comma switches to the first-name procedure. For "ABC,DE", p is 3, so the call sends
        // "ABC" and "DE"; any spaces around the comma are kept as typed. Text without a comma goes
        // whole to the last-name procedure.
        const int p = int(text.indexOf(QLatin1Char(',')));
        if (p < 0)
            return ProcCall{QString::fromLatin1(f->lastName), {letter, text}};
        return ProcCall{QString::fromLatin1(f->firstName), {letter, text.left(p), text.mid(p + 1)}};
    }
    if (searchBy == kByAdmission)
        return ProcCall{QString::fromLatin1(f->idNum), {letter, text}};
    if (searchBy == kByHospital)
        return ProcCall{QString::fromLatin1(f->hospNum), {letter, text}};
    // A search-by text that matches none of the three modes also gives no call.
    return std::nullopt;
}

void frmListPatient::Search()
{
    const std::optional<ProcCall> call =
        searchCall(cboPatientType->currentText(), cboSearchBy->currentText(), txtTextSearch->text());
    if (!call)
        return; // no statement for this kind: the list stays as it is
    // The call is stored before it runs, so lastSearch reports it even when it finds nothing.
    m_lastSearch = call;
    const qdb::RecordSet rs = call->run(modGlobals::connection());
    // With no rows, the grid keeps its earlier result and Process keeps its earlier state; only
    // the search text is cleared for another try.
    if (rs.isEmpty()) {
        qui::msgBox(QStringLiteral("No Existing Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
        txtTextSearch->clear();
        if (txtTextSearch->isVisible())
            txtTextSearch->setFocus(Qt::OtherFocusReason);
        return; // the list keeps what it showed
    }
    cmdProcess->setEnabled(true);
    // Repaints are held off while the grid binds and colours each row. Afterwards the earlier
    // setting is restored rather than forced on.
    const bool updates = mfgrdPatient->updatesEnabled();
    mfgrdPatient->setUpdatesEnabled(false);
    mfgrdPatient->bind(rs);
    // Seven widths for the result's columns: columns 4 and 5 get width 0 and so are hidden.
    mfgrdPatient->setColumnWidthsTw({1200, 1200, 3000, 2000, 0, 0, 2000});
    // Each data row that listpatient counts as cash basis gets the same pink as the legend sample.
    for (int r = 0; r < mfgrdPatient->rowCountData(); ++r) {
        if (listpatient::isCashBasis(rowAt(r)))
            mfgrdPatient->setRowColors(r, qui::rgb(255, 192, 192));
    }
    mfgrdPatient->setUpdatesEnabled(updates);
}

void frmListPatient::txtTextSearch_Return()
{
    Search();
    const int row = mfgrdPatient->currentRow();
    const int col = mfgrdPatient->currentColumn();
    // After an Enter search the current cell is painted violet. If no cell is current (row or
    // column -1), nothing is painted. If the search found nothing, the cell is painted in the
    // earlier result.
    if (row >= 0 && col >= 0)
        mfgrdPatient->setCellColors(row, col, qui::rgb(255, 192, 255));
}

bool frmListPatient::IsClearedForDischarge(const QString& admissionNumber)
{
    return modStoredProcs::IsClearedForDischarge(modGlobals::connection(), admissionNumber);
}

void frmListPatient::cmdProcess_Click()
{
    // Process follows the kind chosen now, not the kind used by the last search.
    const QString kind = cboPatientType->currentText();
    if (kind == kInPatient)
        processInPatient();
    else if (kind == kWalkIn)
        processWalkIn();
    else
        trail(QStringLiteral("Click Process; "));
}

void frmListPatient::processInPatient()
{
    // 1. Closed account; 2. account placed under cash basis, unless such accounts may be charged.
    const listpatient::Decision account =
        listpatient::decideProcess(currentRow(), {gblnAllowChargeCashBasis, !mfgrdPatient->text(0, 1).isEmpty()});
    // Any outcome other than OpenAdmission is a refusal, and tell shows its message and writes its
    // trail.
    if (account.outcome != listpatient::Outcome::OpenAdmission) {
        tell(account);
        return;
    }
    // 3. The admission must open.
    const QString admission = account.admissionNumber;
    if (!gobjAdmission)
        throw std::logic_error("the patient master component has not been created");
    // A failed open is reported and logged, and the list stays open for another choice.
    if (!gobjAdmission->OpenAdmission(admission)) {
        qui::msgBox(QStringLiteral("No Existing Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
        trail(QStringLiteral("Click Process; "));
        return;
    }
    // 4. Hand the admission on.
    openers::Request request;
    request.PatIdNum = admission;
    request.CashBasis = false;
    // 5. A patient this department already cleared for discharge is not charged.
    const listpatient::Decision clearance = listpatient::decideClearance(admission, IsClearedForDischarge(admission));
    if (clearance.outcome == listpatient::Outcome::Cleared) {
        tell(clearance);
        return;
    }
    // 6. The request window, modally; the list stays open behind it.
    request.PatientType = QStringLiteral("I");
    request.NurseCommnunication = false;
    openers::openOrTell("frmRequest", QStringLiteral("Request Entry"), request);
    // Back from the request window: the list stays fixed to in-patients, without the walk-in button
    // (the request window writes into no other window).
    if (!request.NurseCommnunication) {
        cboPatientType->setEnabled(false);
        cmdAddCashPatient->setVisible(false);
    }
    trail(QStringLiteral("Click Process; "));
}

void frmListPatient::processWalkIn()
{
    // Walk-ins are looked up by the hospital number in column 0 of the current row, trimmed.
    const QString hospNum = mfgrdPatient->currentText(0).trimmed();
    const qdb::RecordSet rs = modGlobals::connection().call("Clinical_Area..sp_searchcashpatient", {hospNum});
    if (rs.isEmpty())
        qui::msgBox(QStringLiteral("No Existing Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
    else {
        openers::OutRequest request;
        // The request takes the HospNum of the first record found, together with the OR number and
        // amount this window was given.
        request.IdNumber = rs.text(0, "HospNum");
        request.CashBasis = true;
        request.CashOrNum = CashOrNum;
        request.CashPrice = CashPrice;
        request.NurseCommnunication = false;
        // The list closes only when the window opened and reports itself shown; otherwise it stays
        // open.
        if (openers::openOrTell("frmOutRequest", QStringLiteral("Out-Patient Request Entry"), request) && request.Shown)
            close(); // the walk-in was handed on: the list ends with the request window
    }
    // The trail entry is written on every walk-in path, whether a patient was found or not.
    trail(QStringLiteral("Click Process; "));
}

void frmListPatient::cmdClose_Click()
{
    trail(QStringLiteral("Click Close; "));
    close();
}

void frmListPatient::cmdAddCashPatient_Click()
{
    frmAddWalkIn* add = qui::instance<frmAddWalkIn>();
    add->PatOrNum = CashOrNum;
    add->PatAmount = CashPrice;
    // No search box is passed, unlike the patient chooser, which hands over its own.
    add->setChooserSearchBox(nullptr);
    qui::showModal(add);
}

void frmListPatient::cmdCashLink_Click()
{
    // Only whether the procedure returns any row is checked here; its rows are not used further
    // before the list window is shown.
    if (modGlobals::connection().call("Clinical_Area..sp_nucashlink").isEmpty()) {
        qui::msgBox(QStringLiteral("No data found."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    qui::showModal(qui::instance<frmListCashComm>());
}

void frmListPatient::cmdInPatientCash_Click()
{
    // The same kind of check for In-Patient Cash, but with a different procedure from the one the
    // list window calls when it loads.
    if (modGlobals::connection().call("Clinical_Area..get_cashinpatient").isEmpty()) {
        qui::msgBox(QStringLiteral("No data found."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    frmListCashInPatient* list = qui::instance<frmListCashInPatient>();
    list->PatOrNum = CashOrNum;
    list->PatAmount = CashPrice;
    // The list ran its load when it was made. Writing the OR number and amount afterwards is
    // enough, because only Choose reads them.
    if (list->closedAtLoad()) {
        // Its load found nobody (and said so): this list stays.
        qui::unload<frmListCashInPatient>();
        return;
    }
    // The cash list is shown modeless and this list closes, so the choice continues in the cash
    // list alone.
    qui::showModeless(list);
    close();
}

void frmListPatient::closeEvent(QCloseEvent* e)
{
    // The flag keeps the exit entry to one, even if close events arrive more than once. The base
    // handler then accepts the event.
    if (!m_unloaded) {
        m_unloaded = true;
        trail(QStringLiteral("Exit List of Patient Form; "));
    }
    QWidget::closeEvent(e);
}
