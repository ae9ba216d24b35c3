/*
 * A dialog that searches billed patients by the typed text, lists them in a grid and opens
 * receivable entry for the chosen row. Enter in the search box runs SearchBilledPatients, which
 * calls a stored procedure with the text, binds its rows into the grid and reapplies the column
 * layout through FormatGrid. Select and a double-click both run SelectPatient. SelectPatient turns
 * away an account whose LateCharges marks it closed. Otherwise it builds a PatientHeader from the
 * current row's cells and hands it to the receivable entry opener.
 */
#include "billing/frmReceivableSearch.h"

#include "billing/ReceivableSearchRules.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace modGlobals;
using qui::Tw;

frmReceivableSearch::frmReceivableSearch(QWidget* parent) : QDialog(parent)
{
    // The customized flags keep only a title bar and a close button, so the dialog has no minimize
    // or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The form's size and every control's Tw rectangle below are given in the same twip design
    // units.
    setFixedSize(qui::twSize(11400, 6900));
    lblBanner = qui::label(this, "lblBanner", QString(), Tw{0, 0, 11400, 495});
    lblBanner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBanner->setFont(qui::designFont(QStringLiteral("Tahoma"), 12, true));
    qui::setBackColor(lblBanner, qui::rgb(0, 0, 128));
    qui::setForeColor(lblBanner, qui::rgb(255, 255, 255));
    cmbSearch = qui::comboBox(this, "cmbSearch", qui::ComboStyle::DropDownList, Tw{120, 600, 1800, 315});
    cmbSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Admission #")});
    cmbSearch->setCurrentIndex(0);
    qui::label(this, "", QStringLiteral("Search"), Tw{2040, 630, 800, 255});
    txtSearch = qui::textBox(this, "txtSearch", Tw{2880, 600, 4800, 315});
    qui::installUpperCase(txtSearch);
    chkCurrent = qui::checkBox(this, "chkCurrent", QStringLiteral("Current Registration Only"), Tw{7920, 630, 3300, 255});
    chkCurrent->setChecked(true);
    // setCurrentCaption shows the box once it is given a non-empty caption.
    chkCurrent->setVisible(false); // no opener gives it a caption
    QGroupBox* fra = qui::frame(this, "fraList", QStringLiteral("Patient List"), Tw{120, 1020, 11160, 5040});
    grdTable = qui::grid(fra, "grdTable", Tw{120, 240, 10920, 4680});
    grdTable->setFixedFirstColumn(true);
    cmdSelect = qui::button(this, "cmdSelect", QStringLiteral("&Select"), Tw{8280, 6180, 1440, 495});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{9840, 6180, 1440, 495});

    // This filter is what lets eventFilter turn Down arrow in the search box into a move to the
    // grid.
    txtSearch->installEventFilter(this);
    qui::connectGuarded(txtSearch, &QLineEdit::returnPressed, this, tr("Search"), &frmReceivableSearch::SearchBilledPatients);
    qui::connectGuarded(grdTable, &qui::ListGrid::cellDoubleClicked, this, tr("Select"), &frmReceivableSearch::SelectPatient);
    qui::onClick(cmdSelect, this, &frmReceivableSearch::SelectPatient);
    qui::onClick(cmdClose, this, [this] { reject(); }); // Esc too
    // Running it once here gives the empty grid its 20 columns and headings and starts Select
    // disabled.
    FormatGrid();
    qui::focusOnActivation(this, txtSearch);
}

void frmReceivableSearch::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only a show the program asks for, not one reported by the window system such as a restore,
    // puts the focus back in the search box.
    if (!e->spontaneous())
        txtSearch->setFocus();
}

void frmReceivableSearch::setListCaption(const QString& caption)
{
    setWindowTitle(caption);
    // The trailing spaces keep the right-aligned banner text off the label's edge.
    lblBanner->setText(caption + "    ");
}

void frmReceivableSearch::setCurrentCaption(const QString& caption)
{
    chkCurrent->setText(caption);
    // An empty caption hides the check box again.
    chkCurrent->setVisible(!caption.isEmpty());
}

void frmReceivableSearch::setPatientRecord(const QString& text) { txtSearch->setText(text); }

bool frmReceivableSearch::eventFilter(QObject* o, QEvent* e)
{
    // Down arrow in the search box: the list's first row takes the focus.
    if (o == txtSearch && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down) {
        // With rows, the first one becomes current; an empty list still takes the focus. Returning
        // true consumes the key so the line edit does not also handle it.
        if (!grdTable->isEmptyList())
            grdTable->setCurrentRowIndex(0);
        grdTable->setFocus();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmReceivableSearch::FormatGrid()
{
    // Grows to 20 columns but never shrinks a wider bound result. Columns 8 to 19 get width 0, so
    // cells such as sex (11), birth date (12) and age (13) stay hidden but readable by
    // headerOfCurrentRow.
    if (grdTable->columnCount() < 20)
        grdTable->setColumnCount(20);
    // Middle Name as wide as its heading at the default font.
    grdTable->setColumnWidthsTw({200, 1000, 2000, 2000, 2000, 1300, 1500, 1500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    grdTable->keepHeaders({QString(), QStringLiteral("Hosp. #"), QStringLiteral("Adm. #"), QStringLiteral("Last Name"),
                           QStringLiteral("First Name"), QStringLiteral("Middle Name"), QStringLiteral("Room #"),
                           QStringLiteral("Adm. Date"), QStringLiteral("Dcr. Date")});
    // Every format disables Select; only a search that bound rows enables it again, and
    // SelectPatient checks it, so an empty result leaves nothing selectable.
    cmdSelect->setEnabled(false);
}

void frmReceivableSearch::SearchBilledPatients()
{
    // The busy cursor lasts for the whole method, the early return included.
    qui::Hourglass wait;
    qdb::RecordSet rs = connection().call(QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"), {txtSearch->text()});
    if (rs.isEmpty()) {
        // An empty result empties the list and reformats it, leaving Select disabled.
        grdTable->clearList(20);
        FormatGrid();
        return;
    }
    // Painting is held off while binding and reformatting, so the grid redraws once.
    grdTable->setUpdatesEnabled(false);
    grdTable->bind(std::move(rs), true);
    // Binding may reshape the columns, so the widths and headings are applied after it.
    FormatGrid();
    grdTable->setUpdatesEnabled(true);
    cmdSelect->setEnabled(true);
}

bool frmReceivableSearch::IsAccountClosed(const QString& idNum)
{
    // An admission number is looked up in tbPatient and anything else in tbOutPatient; only
    // LateCharges is read.
    const qdb::RecordSet rs =
        receivablesearch::isAdmissionNumber(idNum)
            ? connection().query(QStringLiteral("SELECT LateCharges FROM Patient_data..tbPatient WHERE IdNum = ?"), {idNum})
            : connection().query(QStringLiteral("SELECT LateCharges FROM Patient_data..tbOutPatient WHERE IdNum = ?"), {idNum});
    // With no row, isClosed gets false and a null value, so the no-row case is decided there.
    return receivablesearch::isClosed(!rs.isEmpty(), rs.isEmpty() ? QVariant() : rs.value(0, 0));
}

frmReceivableSearch::PatientHeader frmReceivableSearch::headerOfCurrentRow()
{
    const auto cell = [this](int col) { return grdTable->currentText(col).trimmed(); };
    // Fields follow PatientHeader's order: columns 1 to 6 for hospital number, ID, names and room,
    // 12 for birth date, and sex derived from column 11. Age is filled below.
    PatientHeader h{cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), cell(12), QString(), receivablesearch::sexOf(cell(11))};
    h.txtAge = receivablesearch::listedAge(cell(13));
    // When column 13 gives no listed age, Lab_GetAge works it out from the birth date in column
    // 12; no row gives "0".
    if (h.txtAge.isEmpty()) {
        const qdb::RecordSet age = connection().call(QStringLiteral("Laboratory..Lab_GetAge"), {cell(12)});
        h.txtAge = age.isEmpty() ? QStringLiteral("0") : age.text(0, "Age");
    }
    return h;
}

void frmReceivableSearch::SelectPatient()
{
    // The same method serves double-clicks, so a disabled Select also blocks them.
    if (grdTable->isEmptyList() || grdTable->currentRowIndex() < 0 || !cmdSelect->isEnabled())
        return; // only a listed patient
    const QString idNum = grdTable->currentText(2).trimmed();
    if (IsAccountClosed(idNum)) {
        qui::msgBox(receivablesearch::closedAccountText(), qui::vbInformation | qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    // The receivable window's own load reads the admission number from this grid's current cell.
    grdTable->setCurrentCell(grdTable->currentRow(), 2);
    const PatientHeader p = headerOfCurrentRow();
    openers::ReceivableEntry entry;
    // The admission number is passed untrimmed, while IdNum comes trimmed from the header.
    entry.AdmissionNumber = grdTable->currentText(2);
    entry.HospNum = p.txtHospNum;
    entry.IdNum = p.txtIdNum;
    entry.LastName = p.txtLname;
    entry.FirstName = p.txtFname;
    entry.MiddleName = p.txtMname;
    entry.Room = p.txtRoom;
    entry.BirthDate = p.txtBdate;
    entry.Age = p.txtAge;
    entry.Sex = p.txtSex;
    openers::openOrTell("frmReceivableEntry", QStringLiteral("Receivable Entry"), entry); // this window stays open beneath
}
