/*
 * Lets the user find the patient of a Cash Link item and opens the cash request posting window
 * (frmOutPatient) filled with that patient and the item's lines. Each time the program shows the
 * window, Form_Load selects the Walk In source and searches at once with the surname taken from
 * the name given through setPatientName. For Out-Patient and In-Patient sources, the search goes
 * through the shared department search and jumps straight to the posting window. For Walk In, it
 * fills the grid, and Display or a double-click takes the chosen row. Every route to the posting
 * window first closes this dialog, so done() writes the exit trail and releases the shared exam
 * loader.
 */
#include "billing/frmCashPatient.h"

#include "billing/CashPatientRules.h"
#include "billing/CashPictures.h"
#include "billing/frmOutPatient.h"
#include "core/ActivityTrail.h"
#include "core/Openers.h"
#include "core/clsLoadExam.h"
#include "core/modGlobals.h"
#include "platform/components/DeptSearch.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/db/Money.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

using namespace modGlobals;
using qui::Tw;

frmCashPatient::frmCashPatient(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Cash Patient Listing"));
    setFixedSize(qui::twSize(9600, 6000));

    QLabel* banner = qui::label(this, "", QString(), Tw{0, 0, 9600, 600});
    qui::setBackColor(banner, qui::rgb(255, 255, 255));
    // The banner picture and the labels sit on the white strip placed first, which spans the full
    // 9600-twip width.
    cashpictures::put(qui::label(this, "imgBanner", QString(), Tw{120, 60, 720, 480}), cashpictures::Picture::Cash);
    lblPatientName = qui::label(this, "lblPatientName", QString(), Tw{1200, 150, 8250, 300});
    lblPatientName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = qui::designFont(QStringLiteral("Arial"), 9, true);
    f.setItalic(true);
    lblPatientName->setFont(f);
    qui::label(this, "Label1", QStringLiteral("Search from"), Tw{120, 780, 1100, 255});
    cboSearchBy = qui::comboBox(this, "cboSearchBy", qui::ComboStyle::DropDownList, Tw{1260, 750, 1800, 315});
    txtName = qui::textBox(this, "txtName", Tw{3120, 750, 5400, 315});
    cmdSearch = qui::toolButton(this, "cmdSearch", QStringLiteral("Search"), Tw{8580, 720, 900, 375});
    cashpictures::put(cmdSearch, cashpictures::Picture::Search, 20);
    grdOutPatient = qui::grid(this, "grdOutPatient", Tw{120, 1200, 9360, 3900});
    cmdAddNew = qui::button(this, "cmdAddNew", QStringLiteral("&Add Walk-In Patient"), Tw{3600, 5250, 2200, 555});
    cmdDisplay = qui::button(this, "cmdDisplay", QStringLiteral("&Display"), Tw{5880, 5250, 1700, 555});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{7680, 5250, 1700, 555});
    for (QPushButton* b : {cmdAddNew, cmdDisplay, cmdClose})
        b->setFlat(true);
    cashpictures::put(cmdAddNew, cashpictures::Picture::AddWalkIn);
    cashpictures::put(cmdDisplay, cashpictures::Picture::Display);
    cashpictures::put(cmdClose, cashpictures::Picture::Close);
    // The Cash Link item, below the visible part of the window.
    txtAssessNum = qui::textBox(this, "txtAssessNum", Tw{120, 6300, 1000, 315});
    txtItemID = qui::textBox(this, "txtItemID", Tw{1200, 6300, 1000, 315});
    txtDescription = qui::textBox(this, "txtDescription", Tw{2300, 6300, 1000, 315});
    txtAmount = qui::textBox(this, "txtAmount", Tw{3400, 6300, 1000, 315});

    // The guarded connections run each handler under the given caption, while the plain onClick
    // buttons call their handlers directly.
    qui::connectGuarded(cboSearchBy, &QComboBox::currentIndexChanged, this, tr("Search from"),
                        &frmCashPatient::cboSearchBy_Click);
    qui::connectGuarded(cmdSearch, &QToolButton::clicked, this, tr("Search"), &frmCashPatient::cmdSearch_Click);
    qui::connectGuarded(txtName, &QLineEdit::returnPressed, this, tr("Search"), &frmCashPatient::cmdSearch_Click);
    qui::linkSearchBox(txtName, grdOutPatient); // Down arrow: into the list
    qui::connectGuarded(grdOutPatient, &qui::ListGrid::cellDoubleClicked, this, tr("Display"), &frmCashPatient::cmdDisplay_Click);
    qui::onClick(cmdAddNew, this, &frmCashPatient::cmdAddNew_Click);
    qui::onClick(cmdDisplay, this, &frmCashPatient::cmdDisplay_Click);
    qui::onClick(cmdClose, this, &frmCashPatient::cmdClose_Click);
    qui::focusOnShow(this, txtName);
}

void frmCashPatient::trail(const QString& text) { ActivityTrail::Write(gstrEmployeeCode, text); }

void frmCashPatient::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs only when the program shows the window, not when the window system re-exposes it, so a
    // restore does not reset the source and search again.
    if (!e->spontaneous())
        qui::guard(this, tr("Search"), [this] { Form_Load(); });
}

void frmCashPatient::Form_Load()
{
    {
        // Signals are blocked while the list is rebuilt, so cboSearchBy_Click does not fire on the
        // intermediate -1 and 1 indexes.
        const QSignalBlocker quiet(cboSearchBy);
        cboSearchBy->clear();
        cboSearchBy->addItems({QStringLiteral("Out-Patient"), QStringLiteral("Walk In"), QStringLiteral("In-Patient")});
        cboSearchBy->setCurrentIndex(-1);
    }
    cmdAddNew->setEnabled(false);
    {
        const QSignalBlocker quiet(cboSearchBy);
        // Index 1 is "Walk In", the only source that lists rows in this window's grid.
        cboSearchBy->setCurrentIndex(1);
    }
    // Called once by hand because the blocked change raised no signal; it enables Add Walk-In
    // Patient for the Walk In source.
    cboSearchBy_Click();
    lblPatientName->setText(m_patientName.trimmed());
    txtName->setText(cashpatient::surname(m_patientName));
    trail(QStringLiteral("Open Cash Patient Listing Form; "));
    // The search runs last, after the name box holds the surname, so the first listing is already
    // narrowed to it.
    cmdSearch_Click();
}

void frmCashPatient::cboSearchBy_Click() { cmdAddNew->setEnabled(cboSearchBy->currentText() == QLatin1String("Walk In")); }

void frmCashPatient::cmdSearch_Click()
{
    // The source is compared by its display text, so renaming an item in Form_Load changes which
    // branch it takes.
    const QString source = cboSearchBy->currentText();
    if (source == QLatin1String("Out-Patient")) {
        // When the department search returns false, this window stays open and unchanged.
        if (!gobjDeptSearch->PatientListing(txtName->text(), clsLumiket::OutPatients, true))
            return;
        frmOutPatient* w = qui::fresh<frmOutPatient>();
        FillFromOutpatient(w, gobjDeptSearch->Outpatient());
        showPosting(w);
        return;
    }
    if (source == QLatin1String("In-Patient")) {
        if (!gobjDeptSearch->PatientListing(txtName->text(), clsLumiket::InPatients, true))
            return;
        frmOutPatient* w = qui::fresh<frmOutPatient>();
        FillFromInpatient(w, gobjDeptSearch->Inpatient());
        showPosting(w);
        return;
    }
    // Any other text, including an empty one when no item is selected, lists walk-ins from the
    // stored procedure with the name box's text, and the grid is rebound.
    grdOutPatient->bind(connection().call(QStringLiteral("Clinical_Area..spPulmo_CashPatient"), {txtName->text()}), true);
}

void frmCashPatient::fillPatientPart(frmOutPatient* w, const DeptPatientRecord& p, const QString& room)
{
    // Address parts are passed as house and street, barangay, and then town and province joined as
    // "Town, Province"; the room is the caller's, such as "OPD" or the in-patient's RoomID.
    w->setPatient({p.HospitalNumber, p.IdNumber, p.LastName, p.FirstName, p.MiddleName, room, p.BirthDate, p.Age, p.Sex,
                   p.CivilStatus, p.HouseStreet, p.Barangay, p.Town + ", " + p.Province});
}

void frmCashPatient::FillFromOutpatient(frmOutPatient* w, const DeptPatientRecord& p)
{
    fillPatientPart(w, p, QStringLiteral("OPD"));
    // The second argument is false for out-patients and true in FillFromInpatient.
    w->loadLines(txtAssessNum->text(), false);
}

void frmCashPatient::FillFromInpatient(frmOutPatient* w, const DeptInpatientRecord& p)
{
    fillPatientPart(w, p, p.RoomID);
    // Only in-patients carry an attending doctor, so only this path writes the doctor boxes.
    w->txtDoctorID->setText(p.AttendingDrID);
    w->txtDoctor->setText(p.AttendingDr);
    w->loadLines(txtAssessNum->text(), true);
    w->setNursingRequest(false);
}

void frmCashPatient::fillFromWalkIn(frmOutPatient* w)
{
    // Reads columns of the grid's current row: 1 to 8 go to the patient fields in order, 10 is
    // age, 12 is sex and 11 is civil status.
    const auto cell = [this](int col) { return grdOutPatient->currentText(col); };
    // If the birth date in column 9 parses, it is rewritten as MM/dd/yyyy (7 March 1980 becomes
    // "03/07/1980"); otherwise the cell text passes through unchanged.
    const QDate birth = qdt::parseDate(cell(9));
    w->setPatient({cell(1), cell(2), cell(3), cell(4), cell(5), QStringLiteral("OPD"),
                   birth.isValid() ? birth.toString(QStringLiteral("MM/dd/yyyy")) : cell(9), cell(10), cell(12), cell(11),
                   cell(6), cell(7), cell(8)});
    w->loadLines(txtAssessNum->text(), false);
    w->setNursingRequest(false);
}

void frmCashPatient::showPosting(frmOutPatient* w)
{
    // Closing first runs done() while this dialog is still visible, so the exit trail and the
    // exam-loader release happen before the modal posting window takes over.
    close();
    qui::showModal(w);
}

void frmCashPatient::cmdDisplay_Click()
{
    // Refuses when the list is empty, when no row is current, or when the row's column 1 (the
    // hospital number used by fillFromWalkIn) is blank.
    if (grdOutPatient->isEmptyList() || grdOutPatient->currentRowIndex() < 0 || grdOutPatient->currentText(1).isEmpty()) {
        qui::msgBox(QStringLiteral("Select a name first!"), qui::vbExclamation | qui::vbOKOnly,
                    QStringLiteral("Outpatient Listing"));
        return;
    }
    frmOutPatient* w = qui::fresh<frmOutPatient>();
    // Only the Walk In source fills the posting window from the grid here.
    if (cboSearchBy->currentText() == QLatin1String("Walk In"))
        fillFromWalkIn(w);
    trail(QStringLiteral("Click Display and Exit Cash Patient Listing Form; "));
    showPosting(w);
}

void frmCashPatient::cmdAddNew_Click()
{
    openers::AddWalkIn walkIn;
    openers::openOrTell("frmAddWalkIn", QStringLiteral("Walk-In Patients"), walkIn);
    // Searches again only when the walk-in window reports a new entry, so the added patient shows
    // in the list.
    if (walkIn.NewEntry)
        cmdSearch_Click();
}

void frmCashPatient::cmdClose_Click()
{
    trail(QStringLiteral("Exit Cash Patient Listing Form; "));
    close();
}

void frmCashPatient::done(int r)
{
    // Every way of closing: the exit text, and the shared exam loader is let go.
    if (isVisible()) {
        trail(QStringLiteral("Exit Cash Patient Listing Form; "));
        // Done only while the dialog is visible, so a second done() on a closed dialog writes no
        // trail and resets nothing.
        gobjLoadExam.reset();
    }
    QDialog::done(r);
}
