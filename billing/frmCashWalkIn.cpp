/*
 * Provides a picker for the cash assessment: it lists patients matching a searched name and writes
 * the chosen one into the frmAssessment window. The search name lives in the globals
 * gstrCashSearchName and gstrCashSearchText, so Form_Load starts from the last name searched. Pick
 * checks the picked IdNum against the database for cash basis, refusing it with a message. On
 * acceptance, Pick copies the row's names and numbers into the assessment window, finds a room
 * class for admissions, and closes. A key filter on the search box upper-cases typing and runs the
 * search on Enter, and a printable key in the grid picks the current row.
 */
#include "billing/frmCashWalkIn.h"

#include "billing/AssessmentPricing.h"
#include "billing/frmAssessment.h"
#include "core/modGlobals.h"
#include "platform/components/PatientComponents.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace modGlobals;
using qui::Tw;

frmCashWalkIn::frmCashWalkIn(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(qui::twSize(8625, 7005));
    auto* band = qui::label(this, "lblTitle", QStringLiteral("PATIENT'S LIST   "), Tw{0, 0, 8625, 615});
    band->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    band->setFont(qui::designFont(QStringLiteral("Verdana"), 14.25, true));
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Highlight);
    band->setStyleSheet(QStringLiteral("color: navy;"));
    txtCash = qui::textBox(this, "txtCash", Tw{120, 720, 7995, 345});
    cmdSearch = qui::toolButton(this, "cmdSearch", QStringLiteral("Search"), Tw{8160, 720, 345, 345});
    MSHflexCash = qui::grid(this, "MSHflexCash", Tw{225, 1200, 8175, 4995}); // ends above the buttons
    cmdOK = qui::button(this, "cmdOK", QStringLiteral("&OK"), Tw{5280, 6240, 1575, 735});
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("&Exit"), Tw{6930, 6240, 1575, 735});
    cmdRegister = qui::button(this, "cmdRegister", QStringLiteral("&Register"), Tw{120, 6240, 1575, 735});
    // Register stays hidden, and every search also disables it.
    cmdRegister->setVisible(false);
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setFont(qui::designFont(QStringLiteral("Verdana"), 8.25, true));
    // Both filters feed eventFilter: the box for Enter and upper-casing, the grid for
    // pick-by-typing.
    txtCash->installEventFilter(this);
    MSHflexCash->installEventFilter(this);
    qui::linkSearchBox(txtCash, MSHflexCash); // Down arrow: into the list
    qui::onClick(cmdSearch, this, &frmCashWalkIn::cmdSearch_Click);
    qui::onClick(cmdOK, this, &frmCashWalkIn::Pick);
    qui::onClick(cmdCancel, this, &frmCashWalkIn::cmdCancel_Click);
    qui::connectGuarded(MSHflexCash, &qui::ListGrid::activated, this, tr("Pick"), &frmCashWalkIn::Pick);
}

void frmCashWalkIn::Form_Load()
{
    MSHflexCash->setEnabled(true);
    MSHflexCash->clearList();
    // Column 0 is a blank selector column; the widths give it 1 twip and the column after ADM.
    // DATE 0 twips, so neither shows.
    MSHflexCash->setFormatString(QStringLiteral(" |<HOSP. #|<LAST NAME     |<FIRST NAME     |<MIDDLE NAME     |<ADM. DATE "));
    MSHflexCash->setColumnWidthsTw({1, 1200, 1000, 1800, 1800, 1800, 0});
    // Starts from the name kept from the last search, so reopening the picker shows the same list.
    txtCash->setText(gstrCashSearchName);
    Search();
    qui::focusOnShow(this, txtCash);
}

qdb::RecordSet frmCashWalkIn::PatientList(const QString& name)
{
    // The name is trimmed before it reaches the stored procedure, so trailing spaces from the box
    // do not affect matching.
    return modGlobals::connection().call(QStringLiteral("CLINICAL_AREA..sp_Get_PulmoCashPatient"), {name.trimmed()});
}

void frmCashWalkIn::Search()
{
    // The searched text is kept apart from the typed name, which eventFilter overwrites on every
    // key.
    gstrCashSearchText = gstrCashSearchName;
    qdb::RecordSet rs = PatientList(gstrCashSearchText);
    const bool found = !rs.isEmpty();
    MSHflexCash->bind(std::move(rs), true);
    // A search that finds patients opens the list again after one that found nobody.
    MSHflexCash->setEnabled(found);
    // Register is disabled after every search, whether or not it found patients.
    cmdRegister->setEnabled(false);
}

void frmCashWalkIn::cmdSearch_Click()
{
    // The box as it stands is searched.
    gstrCashSearchName = txtCash->text();
    Search();
}

void frmCashWalkIn::cmdCancel_Click() { close(); }

// A null flag counts as cash basis, so an admission row without the flag set is accepted.
bool frmCashWalkIn::admissionUnderCashBasis(const QVariant& okeyqel) { return okeyqel.isNull() || !okeyqel.toBool(); }

bool frmCashWalkIn::registrationUnderCashBasis(bool found, const QVariant& accountNum)
{
    if (!found)
        return true;
    // A registration row is accepted only with a non-null, numeric account number; a null or
    // non-numeric one is refused.
    return !accountNum.isNull() && assessmentpricing::isNumericText(accountNum.toString());
}

void frmCashWalkIn::Pick()
{
    // With nothing listed there is no row to read, and no assessment box is touched.
    if (MSHflexCash->isEmptyList())
        return; // nothing listed: nothing to take
    const int row = MSHflexCash->currentRowIndex();
    // 1.
    const QString idNum = MSHflexCash->text(row, 2);
    mstrIdNum = idNum;
    // 2.
    qdb::Database& db = modGlobals::connection();
    bool accepted = true;
    // A numeric IdNum is checked against the admissions table and any other against out-patient
    // registrations; an empty result accepts in the first case and, through
    // registrationUnderCashBasis, in the second.
    if (assessmentpricing::isNumericText(idNum)) {
        const qdb::RecordSet rs =
            db.query(QStringLiteral("Select okeyqel from patient_data..tbPatient2 where Idnum = ?"), {idNum});
        accepted = rs.isEmpty() || admissionUnderCashBasis(rs.value(0, 0));
    } else {
        const qdb::RecordSet rs =
            db.query(QStringLiteral("Select AccountNum from patient_data..tbOutPatient where Idnum = ?"), {idNum});
        accepted = registrationUnderCashBasis(!rs.isEmpty(), rs.isEmpty() ? QVariant() : rs.value(0, 0));
    }
    if (!accepted) {
        qui::msgBox(QStringLiteral("Patient is not Under Cash Basis. Use Post Charges Option."),
                    qui::vbOKOnly | qui::vbInformation, QStringLiteral("Message Alert"));
        return;
    }
    // 3.
    frmAssessment* a = qui::instance<frmAssessment>();
    a->txtSname->setText(MSHflexCash->text(row, 3));
    a->txtFname->setText(MSHflexCash->text(row, 4));
    a->txtMname->setText(MSHflexCash->text(row, 5));
    a->txtHospNum->setText(MSHflexCash->text(row, 1));
    a->txtIDNum->setText(idNum);
    // The surname box is made read-only so the picked patient's name is not edited in the
    // assessment.
    a->txtSname->setReadOnly(true);
    a->cmdSave->setEnabled(true);
    a->cmdPrint->setEnabled(true);
    a->cmdClose->setEnabled(true);
    // 4. Each pick starts from no room and class "A": nothing of an earlier pick prices this one.
    mstrRoomID.clear();
    gstrRoomClassID = QStringLiteral("A");
    const QString id = idNum.trimmed();
    // The room is looked up only when every condition holds, with the patient search object
    // present; otherwise the room stays empty and the class stays "A".
    if (!id.isEmpty() && !id.endsWith(QLatin1Char('B')) && assessmentpricing::isNumericText(id) && gobjPatientSearch &&
        gobjPatientSearch->ValidateAdmission(id)) {
        gstrRoomClassID = gobjPatientSearch->Admission().Room().RoomClassID;
        mstrRoomID = gobjPatientSearch->Admission().Room().RoomID;
    }
    // 5.
    a->txtRoomClassID->setText(gstrRoomClassID);
    a->txtRoomID->setText(mstrRoomID);
    // 6.
    close();
}

bool frmCashWalkIn::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == txtCash) {
        // Any key in the box discards the shared walk-in record set and copies the box's text as
        // it stood before this key.
        grsCashWalkIn = qdb::RecordSet();
        gstrCashSearchName = txtCash->text();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            qui::guard(this, tr("Search"), [this] { Search(); });
            return true;
        }
        const QString t = k->text();
        // Text with lower-case letters is inserted upper-cased and the key is consumed, so typing
        // "s" puts "S" in the box; digits and capitals pass through normally.
        if (!t.isEmpty() && t != t.toUpper()) {
            txtCash->insert(t.toUpper());
            gstrCashSearchName = txtCash->text();
            return true;
        }
        return false;
    }
    // Any printable key in the grid picks the current row; arrows and other non-printing keys
    // still move through the list.
    if (o == MSHflexCash && !k->text().isEmpty() && k->text()[0].isPrint()) {
        qui::guard(this, tr("Pick"), [this] { Pick(); });
        return true;
    }
    return QDialog::eventFilter(o, e);
}
