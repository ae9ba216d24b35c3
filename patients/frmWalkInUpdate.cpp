/*
 * Lets staff find a walk-in patient and correct the stored details in a fixed-size window with two
 * tabs. Tab 0 lists PATIENT_DATA..spGlobal_ListWalkIn results for the search text, and Edit loads
 * the chosen hospital number through spGlobal_LoadWalkIn into the tab 1 boxes. Save checks the
 * birth date and hands the boxes as a walkin::WalkInUpdate to walkin::updateWalkIn. On success it
 * clears the boxes, returns to tab 0 and searches again. Enter moves through the fields in entry
 * order, and opening, the main clicks and closing each write a line through
 * gobjCashPatientSearch->Update_LogFile.
 */
#include "patients/frmWalkInUpdate.h"

#include "core/modGlobals.h"
#include "patients/WalkInSaver.h"
#include "patients/clsCashPatientSearch.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

using namespace modGlobals;
using qui::Tw;

frmWalkInUpdate::frmWalkInUpdate(QWidget* parent) : QWidget(parent)
{
    // Only title and close buttons are offered, and with setFixedSize below the window keeps one
    // size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Update Walk-In File"));
    setFixedSize(qui::twSize(8880, 7080));

    QLabel* banner = qui::label(this, "lblBanner", QStringLiteral("Walk In Update"), Tw{120, 60, 8640, 420});
    QFont bf = banner->font();
    bf.setBold(true);
    bf.setPointSize(bf.pointSize() + 4);
    banner->setFont(bf);
    qui::setForeColor(banner, qui::rgb(0, 0, 128));

    ssWalkIn = new QTabWidget(this);
    ssWalkIn->setObjectName("ssWalkIn");
    qui::placeTw(ssWalkIn, 120, 540, 8640, 5760);
    auto* tab0 = new QWidget;
    auto* tab1 = new QWidget;
    ssWalkIn->addTab(tab0, QStringLiteral("&Search Entry     "));
    ssWalkIn->addTab(tab1, QStringLiteral("&Edit Entry     "));

    // Tab 0: the search.
    QGroupBox* fraSearch = qui::frame(tab0, "fraSearch", QString(), Tw{120, 60, 8280, 780});
    qui::label(fraSearch, "", QStringLiteral("Search by"), Tw{120, 330, 1000, 255});
    cmbSearchBy = qui::comboBox(fraSearch, "cmbSearchBy", qui::ComboStyle::DropDownList, Tw{1140, 270, 1800, 345});
    txtSearch = qui::textBox(fraSearch, "txtSearch", Tw{3060, 270, 5040, 345});
    QGroupBox* fraList = qui::frame(tab0, "fraList", QStringLiteral("Search List"), Tw{120, 900, 8280, 3900});
    grdTable = qui::grid(fraList, "grdTable", Tw{120, 300, 8040, 3480});
    cmdEdit = qui::button(tab0, "cmdEdit", QStringLiteral("&Edit"), Tw{6960, 4860, 1440, 435});

    // Tab 1: the record.
    qui::label(tab1, "", QStringLiteral("Hospital #"), Tw{120, 150, 1200, 255});
    txtHospNum = qui::textBox(tab1, "txtHospNum", Tw{1380, 120, 1800, 315});
    txtHospNum->setReadOnly(true);
    QGroupBox* fraName = qui::frame(tab1, "fraName", QStringLiteral("Name"), Tw{120, 540, 8280, 1140});
    qui::label(fraName, "", QStringLiteral("Last Name"), Tw{120, 300, 2640, 255});
    txtLastName = qui::textBox(fraName, "txtLastName", Tw{120, 570, 2640, 315});
    qui::label(fraName, "", QStringLiteral("First Name"), Tw{2820, 300, 2640, 255});
    txtFirstName = qui::textBox(fraName, "txtFirstName", Tw{2820, 570, 2640, 315});
    qui::label(fraName, "", QStringLiteral("Middle Name"), Tw{5520, 300, 2640, 255});
    txtMiddleName = qui::textBox(fraName, "txtMiddleName", Tw{5520, 570, 2640, 315});
    QGroupBox* fraPersonal = qui::frame(tab1, "fraPersonal", QStringLiteral("Personal Information"), Tw{120, 1740, 8280, 1140});
    qui::label(fraPersonal, "", QStringLiteral("Birth Date:"), Tw{120, 300, 1800, 255});
    dtpBirthDate = qui::dateBox(fraPersonal, "dtpBirthDate", Tw{120, 570, 1800, 315});
    qui::label(fraPersonal, "", QStringLiteral("Age"), Tw{2040, 300, 900, 255});
    txtAge = qui::textBox(fraPersonal, "txtAge", Tw{2040, 570, 900, 315});
    qui::label(fraPersonal, "", QStringLiteral("Sex:"), Tw{3060, 300, 1800, 255});
    cmbSex = qui::comboBox(fraPersonal, "cmbSex", qui::ComboStyle::DropDownList, Tw{3060, 570, 1800, 315});
    qui::label(fraPersonal, "", QStringLiteral("Civil Status"), Tw{4980, 300, 2400, 255});
    cmbCivil = qui::comboBox(fraPersonal, "cmbCivil", qui::ComboStyle::DropDownList, Tw{4980, 570, 2400, 315});
    QGroupBox* fraAddress = qui::frame(tab1, "fraAddress", QStringLiteral("Address"), Tw{120, 2940, 8280, 1500});
    qui::label(fraAddress, "", QStringLiteral("House # / Street"), Tw{120, 330, 1700, 255});
    txtAddress1 = qui::textBox(fraAddress, "txtAddress1", Tw{1860, 300, 6300, 315});
    qui::label(fraAddress, "", QStringLiteral("Barangay"), Tw{120, 690, 1700, 255});
    txtAddress2 = qui::textBox(fraAddress, "txtAddress2", Tw{1860, 660, 6300, 315});
    qui::label(fraAddress, "", QStringLiteral("Town /  Province"), Tw{120, 1050, 1700, 255});
    txtZipCode = qui::textBox(fraAddress, "txtZipCode", Tw{1860, 1020, 900, 315});
    cmdZipCode = qui::toolButton(fraAddress, "cmdZipCode", QStringLiteral("Towns"), Tw{2820, 1020, 420, 315});
    cmdZipCode->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    txtAddress3 = qui::textBox(fraAddress, "txtAddress3", Tw{3300, 1020, 4860, 315});
    txtAddress3->setReadOnly(true);
    cmdSave = qui::button(tab1, "cmdSave", QStringLiteral("&Save"), Tw{6960, 4860, 1440, 435});

    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{7320, 6420, 1440, 495});

    // These boxes turn typed text to upper case; txtAddress3 and txtHospNum are read-only and
    // filled by code.
    for (QLineEdit* box : {txtSearch, txtLastName, txtFirstName, txtMiddleName, txtAddress1, txtAddress2, txtZipCode})
        qui::installUpperCase(box);
    qui::linkSearchBox(txtSearch, grdTable); // Down arrow: into the list
    // The filter watches these ten widgets for Return or Enter only.
    for (QWidget* w : {static_cast<QWidget*>(txtSearch), static_cast<QWidget*>(txtLastName), static_cast<QWidget*>(txtFirstName),
                       static_cast<QWidget*>(txtMiddleName), static_cast<QWidget*>(dtpBirthDate), static_cast<QWidget*>(cmbSex),
                       static_cast<QWidget*>(cmbCivil), static_cast<QWidget*>(txtAddress1), static_cast<QWidget*>(txtAddress2),
                       static_cast<QWidget*>(txtZipCode)})
        w->installEventFilter(this);

    // A double-click or Enter on a row edits only while Edit is enabled, which Search sets from
    // whether it found rows.
    qui::connectGuarded(grdTable, &qui::ListGrid::activated, this, tr("Edit"), [this] {
        if (cmdEdit->isEnabled())
            cmdEdit_Click();
    });
    qui::connectGuarded(dtpBirthDate, &qui::DateBox::left, this, tr("Birth Date"), &frmWalkInUpdate::dtpBirthDate_LostFocus);
    // LoadWalkIn fills txtHospNum and ClearEntry empties it; each change re-decides whether Save
    // is enabled.
    connect(txtHospNum, &QLineEdit::textChanged, this, &frmWalkInUpdate::refreshSave);
    qui::onClick(cmdEdit, this, &frmWalkInUpdate::cmdEdit_Click);
    qui::onClick(cmdSave, this, &frmWalkInUpdate::cmdSave_Click);
    qui::onClick(cmdClose, this, &frmWalkInUpdate::cmdClose_Click);
    qui::onClick(cmdZipCode, this, &frmWalkInUpdate::cmdZipCode_Click);

    Form_Load();
}

void frmWalkInUpdate::Form_Load()
{
    // Index 0 (Last Name) is sent to the listing procedure as "0"; with the combo disabled, the
    // searches here go by last name.
    cmbSearchBy->addItems({QStringLiteral("Last Name"), QStringLiteral("Hospital #")});
    cmbSearchBy->setCurrentIndex(0);
    cmbSearchBy->setEnabled(false); // the user cannot change it
    cmbSex->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
    // The order matters: the save sends the list index, not the text, and entry falls back to
    // index 1, SINGLE.
    cmbCivil->addItems({QStringLiteral("CHILD"), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"), QStringLiteral("WIDOW/ER"),
                        QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED")});
    grdTable->keepHeaders({QString(), QStringLiteral("Hospital #"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                           QStringLiteral("Middle Name")});
    grdTable->setFixedFirstColumn(true);
    // The zero-width first column is hidden; Edit reads the hospital number from column 1.
    grdTable->setColumnWidthsTw({0, 1500, 2250, 2250, 2250});
    grdTable->clearList(5);
    ssWalkIn->setCurrentIndex(0);
    dtpBirthDate->setNull();
    // Edit starts enabled while the list is empty; a click then asks for an empty hospital number.
    cmdEdit->setEnabled(true);
    // The hospital box is empty here, so Save starts disabled.
    refreshSave();
    qui::focusOnActivation(this, txtSearch);
}

void frmWalkInUpdate::showEvent(QShowEvent* e)
{
    // Window-system shows, such as restoring from minimised, are spontaneous, so the centring and
    // the opening log line happen only for the program's own show.
    if (!e->spontaneous()) {
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
        trail(QStringLiteral("Open Update WalkIn File Form; "));
    }
    QWidget::showEvent(e);
}

void frmWalkInUpdate::refreshSave()
{
    // Save needs a loaded walk-in.
    cmdSave->setEnabled(!txtHospNum->text().trimmed().isEmpty());
}

void frmWalkInUpdate::focusIfVisible(QWidget* w)
{
    // Focus goes only to a visible widget, so a jump aimed at the tab not shown does nothing.
    if (w->isVisible())
        w->setFocus();
}

void frmWalkInUpdate::Search()
{
    // The search-by index and the raw box text go to the procedure; an empty text is sent as it
    // is.
    qdb::RecordSet rs = modGlobals::connection().call("PATIENT_DATA..spGlobal_ListWalkIn",
                                                      {QString::number(cmbSearchBy->currentIndex()), txtSearch->text()});
    // Edit follows the result: no rows means no editing.
    cmdEdit->setEnabled(!rs.isEmpty());
    grdTable->bind(std::move(rs), true);
    focusIfVisible(txtSearch);
}

void frmWalkInUpdate::cmdEdit_Click()
{
    // An empty list sends an empty hospital number; when the procedure returns no rows, the boxes
    // keep their earlier contents and the Edit tab still opens.
    LoadWalkIn(grdTable->isEmptyList() ? QString("") : grdTable->currentText(1));
    // The tab is switched before the focus call, because focusIfVisible ignores a widget on a
    // hidden tab.
    ssWalkIn->setCurrentIndex(1);
    trail(QStringLiteral("Click Edit; "));
    focusIfVisible(txtLastName);
}

void frmWalkInUpdate::LoadWalkIn(const QString& hospNum)
{
    const qdb::RecordSet rs = modGlobals::connection().call("PATIENT_DATA..spGlobal_LoadWalkIn", {hospNum});
    // With no row, every box keeps what it held, including txtHospNum, so the Save state is
    // unchanged.
    if (rs.isEmpty())
        return;
    // walkin::loadedWalkIn turns the row into display values, including the combo indexes for sex
    // and civil status.
    const walkin::LoadedWalkIn w = walkin::loadedWalkIn(rs);
    txtHospNum->setText(w.hospNum);
    txtLastName->setText(w.lastName);
    txtFirstName->setText(w.firstName);
    txtMiddleName->setText(w.middleName);
    dtpBirthDate->setDate(w.birthDate);
    txtAge->setText(w.age);
    cmbSex->setCurrentIndex(w.sexIndex);
    cmbCivil->setCurrentIndex(w.civilIndex);
    txtAddress1->setText(w.address1);
    txtAddress2->setText(w.address2);
    txtAddress3->setText(w.address3);
    txtZipCode->setText(w.zipCode);
}

void frmWalkInUpdate::ClearEntry()
{
    // The combos keep their choices; only the text boxes and the birth date are reset.
    for (QLineEdit* box :
         {txtAddress1, txtAddress2, txtAddress3, txtAge, txtFirstName, txtHospNum, txtLastName, txtMiddleName, txtZipCode})
        box->clear();
    dtpBirthDate->setNull();
}

walkin::WalkInUpdate frmWalkInUpdate::entry() const
{
    walkin::WalkInUpdate u;
    u.hospNum = txtHospNum->text();
    u.lastName = txtLastName->text();
    u.firstName = txtFirstName->text();
    u.middleName = txtMiddleName->text();
    u.birthDate = dtpBirthDate->date();
    u.age = txtAge->text();
    // The first letter of the sex entry: "M" or "F".
    u.sex = cmbSex->currentText().left(1);
    // With no civil status chosen (-1) the entry carries 1, which is SINGLE in the list Form_Load
    // fills.
    u.civilIndex = cmbCivil->currentIndex() < 0 ? 1 : cmbCivil->currentIndex();
    u.address1 = txtAddress1->text();
    u.address2 = txtAddress2->text();
    // txtAddress3 is not sent; it only shows the town and province from the look-up.
    u.zipCode = txtZipCode->text();
    return u;
}

void frmWalkInUpdate::cmdSave_Click()
{
    // An invalid birth date stops the save before anything is sent, and focus returns to the date
    // box.
    if (dtpBirthDate->isInvalid()) {
        qui::msgBox(this, walkin::birthDateInvalidText(), qui::vbOKOnly | qui::vbExclamation);
        focusIfVisible(dtpBirthDate);
        return;
    }
    // The logged-in user's code is used when the user object exists; otherwise the global employee
    // code is used.
    const QString employee = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : gstrEmployeeCode;
    const walkin::SaveResult r = walkin::updateWalkIn(modGlobals::connection(), entry(), employee, gstrRevenueID);
    // On failure the message and title come from the saver, and the entry stays on screen for
    // correction.
    if (!r.saved) {
        qui::msgBox(this, r.message, qui::vbOKOnly | qui::vbExclamation, r.title);
        return;
    }
    trail(QStringLiteral("Click Save; "));
    qui::msgBox(this, QStringLiteral("Patient's information has been updated."), qui::vbOKOnly | qui::vbInformation);
    // Clearing empties txtHospNum, which disables Save until the next Edit.
    ClearEntry();
    ssWalkIn->setCurrentIndex(0);
    // The search reruns with the text still in the box, so the list shows the updated names.
    Search();
}

void frmWalkInUpdate::cmdClose_Click()
{
    trail(QStringLiteral("Click Exit; "));
    // close() leads to closeEvent, so a Close click writes two log lines: the click and the exit.
    close();
}

void frmWalkInUpdate::closeEvent(QCloseEvent* e)
{
    // Closing by the title-bar button also passes here and logs the exit.
    trail(QStringLiteral("Exit Update WalkIn File Form; "));
    QWidget::closeEvent(e);
}

void frmWalkInUpdate::txtZipCode_Return()
{
    gobjCodeSearch->setSearchMode(true);
    // The typed zip text is looked up among the towns; with no match, both boxes and the focus
    // stay as they were.
    if (gobjCodeSearch->SearchListing(txtZipCode->text(), clsCodeSearch::Towns)) {
        const AddressRecordData& a = gobjCodeSearch->AddressRecord();
        txtZipCode->setText(a.ResultCode);
        // The display reads "Town, Province" from the found record, while the zip box takes the
        // record's code.
        txtAddress3->setText(a.Town + QStringLiteral(", ") + a.Province);
        focusIfVisible(cmdSave);
    }
}

void frmWalkInUpdate::cmdZipCode_Click()
{
    gobjDeptSearch->setSearchMode(true);
    // The Towns button opens the town listing through gobjDeptSearch with an empty text, not the
    // box's content.
    if (gobjDeptSearch->SearchListing(QString(""), clsCodeSearch::Towns)) {
        const AddressRecordData& a = gobjDeptSearch->AddressRecord();
        txtZipCode->setText(a.ResultCode);
        txtAddress3->setText(a.Town + QStringLiteral(", ") + a.Province);
        focusIfVisible(cmdSave);
    }
}

void frmWalkInUpdate::dtpBirthDate_LostFocus()
{
    // ageCorrection gives a value only when the age box must change for the chosen birth date as
    // of today; the user is told before the box is overwritten.
    if (const std::optional<int> age = walkin::ageCorrection(dtpBirthDate->date(), txtAge->text(), QDate::currentDate())) {
        qui::msgBox(this, walkin::ageUpdatedText(*age), qui::vbOKOnly);
        txtAge->setText(QString::number(*age));
    }
}

bool frmWalkInUpdate::eventFilter(QObject* watched, QEvent* e)
{
    // Only Return and Enter are handled; other keys and events pass on unchanged.
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    if (watched == txtSearch)
        qui::guard(this, tr("Search"), [this] { Search(); });
    else if (watched == txtLastName)
        focusIfVisible(txtFirstName);
    else if (watched == txtFirstName)
        focusIfVisible(txtMiddleName);
    else if (watched == txtMiddleName)
        focusIfVisible(dtpBirthDate);
    else if (watched == dtpBirthDate)
        focusIfVisible(cmbSex);
    else if (watched == cmbSex)
        focusIfVisible(cmbCivil);
    else if (watched == cmbCivil)
        focusIfVisible(txtAddress1);
    else if (watched == txtAddress1)
        focusIfVisible(txtAddress2);
    else if (watched == txtAddress2)
        focusIfVisible(txtZipCode);
    else if (watched == txtZipCode)
        qui::guard(this, tr("Zip Code"), [this] { txtZipCode_Return(); });
    else
        return false;
    // Consuming the handled key keeps it from also reaching the widget itself.
    return true;
}

// The log line carries gstrEmployeeCode, even when the save used the current user's code.
void frmWalkInUpdate::trail(const QString& text) { gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, text); }
