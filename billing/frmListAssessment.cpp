/*
 * Lists the assessments that a stored procedure returns for the search box text and the period
 * between the two pickers, and lets the user reprint or revoke the selected one. A program-made
 * show runs Form_Load, which sets both pickers to the server day's midnight and fills the list
 * straight away; Enter in the box or the "..." button fills it again. Print, Revoke and a
 * double-click all start with hasAssessment, so they need a selected row with an assessment number
 * in column 3. Every statement then takes that number from column 3, and revoke reads the status
 * from column 5.
 */
#include "billing/frmListAssessment.h"

#include "billing/AssessmentListRules.h"
#include "billing/CashPictures.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace modGlobals;
using qui::Tw;

namespace {
// The date column holds a whole "MM/dd/yyyy" at the default font.
constexpr int kDateWidth = 1200;
// The assessment's total.
constexpr int kTotalColumn = 4;
} // namespace

frmListAssessment::frmListAssessment(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("List of Assessment Entries"));
    setFixedSize(qui::twSize(12000, 7200));

    qui::label(this, "", QStringLiteral("PATIENT NAME :"), Tw{120, 150, 1500, 255});
    txtAssesNo = qui::textBox(this, "txtAssesNo", Tw{1680, 120, 2400, 315});
    qui::installUpperCase(txtAssesNo);
    cmdSearch = qui::button(this, "cmdSearch", QStringLiteral("..."), Tw{4140, 120, 420, 315});
    qui::label(this, "", QStringLiteral("Start Date "), Tw{4740, 150, 1000, 255});
    dtSDate = new QDateTimeEdit(this);
    dtSDate->setObjectName("dtSDate");
    qui::label(this, "", QStringLiteral("End Date "), Tw{8400, 150, 900, 255});
    dtEDate = new QDateTimeEdit(this);
    dtEDate->setObjectName("dtEDate");
    // Wide enough for the date and the time.
    dtSDate->setGeometry(qui::twRect(5760, 120, 2520, 315));
    dtEDate->setGeometry(qui::twRect(9360, 120, 2520, 315));
    for (QDateTimeEdit* d : {dtSDate, dtEDate}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
        d->setCalendarPopup(true);
        qui::installCalendarKeys(d);
    }
    mfgrdPatient = qui::grid(this, "mfgrdPatient", Tw{120, 600, 11760, 5640});
    cmdPrint = qui::button(this, "cmdPrint", QStringLiteral("&Pint Assessment"), Tw{4740, 6420, 2300, 555});
    cmdRevoke = qui::button(this, "cmdRevoke", QStringLiteral("&Revoke Assessment"), Tw{7160, 6420, 2300, 555});
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("&Close Window"), Tw{9580, 6420, 2300, 555});
    cashpictures::put(cmdPrint, cashpictures::Picture::Print);
    cashpictures::put(cmdRevoke, cashpictures::Picture::Revoke);
    cashpictures::put(cmdCancel, cashpictures::Picture::Close);

    qui::connectGuarded(txtAssesNo, &QLineEdit::returnPressed, this, tr("Search"), &frmListAssessment::LoadAssessments);
    qui::linkSearchBox(txtAssesNo, mfgrdPatient); // Down arrow: into the list
    qui::connectGuarded(cmdSearch, &QPushButton::clicked, this, tr("Search"), &frmListAssessment::LoadAssessments);
    // A double-click asks first and only then revokes.
    qui::connectGuarded(mfgrdPatient, &qui::ListGrid::cellDoubleClicked, this, tr("Revoke Assessment"),
                        &frmListAssessment::mfgrdPatient_DblClick);
    qui::onClick(cmdPrint, this, &frmListAssessment::cmdPrint_Click);
    qui::onClick(cmdRevoke, this, &frmListAssessment::cmdRevoke_Click);
    qui::onClick(cmdCancel, this, &frmListAssessment::cmdCancel_Click);
    qui::focusOnShow(this, txtAssesNo);
}

void frmListAssessment::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored, so it does not reload the list or reset the pickers.
    if (e->spontaneous())
        return;
    qui::guard(this, tr("List the assessments"), [this] { Form_Load(); });
}

void frmListAssessment::Form_Load()
{
    // The default period comes from the server's date, not the workstation's. Both pickers start
    // at 00:00 of that day, so pickerText sends each one as a bare short date.
    modMain::LoadServerDate();
    const QDateTime midnight(gdtmServerDate.date(), QTime(0, 0));
    dtSDate->setDateTime(midnight);
    dtEDate->setDateTime(midnight);
    // The dialog opens at the top-left corner of its parent area.
    move(0, 0);
    LoadAssessments();
}

// A picker at exactly 00:00 gives only qdt::shortDate of its date. Any other time, for example
// 08:30, gives RegionalDateTime's text, which carries the time as well.
QString frmListAssessment::pickerText(const QDateTimeEdit* picker)
{
    const QDateTime t = picker->dateTime();
    if (t.time() == QTime(0, 0))
        return qdt::shortDate(t.date());
    return modMain::RegionalDateTime(t);
}

void frmListAssessment::LoadAssessments()
{
    // The arguments are, in order, the name text, the start, and the end.
    qdb::RecordSet rs = connection().call(QStringLiteral("CLINICAL_AREA..sp_PulmoAssessment"),
                                          {txtAssesNo->text(), pickerText(dtSDate), pickerText(dtEDate)});
    // Emptiness has to be read before the record set is moved into the grid. After bind, rs no
    // longer holds the rows.
    const bool none = rs.isEmpty();
    mfgrdPatient->bind(std::move(rs));
    // An empty result is still bound, which replaces the old rows. Only then does the warning
    // show, and the column widths are skipped.
    if (none) {
        qui::msgBox(QStringLiteral("No Patient/s Found!"), qui::vbOKOnly);
        return;
    }
    // Six widths, in twips. Column 1 is the date.
    mfgrdPatient->setColumnWidthsTw({3500, kDateWidth, 2500, 1500, 1200, 2000});
    mfgrdPatient->widenToContents(kTotalColumn); // an assessment's total shows whole, however large
}

void frmListAssessment::LoadAssessmentsByName()
{
    // The list is cleared before the call here, and seven widths are set instead of six.
    mfgrdPatient->clearList();
    qdb::RecordSet rs = connection().call(QStringLiteral("Clinical_Area..sp_PulmoAssessmentByName"),
                                          {txtAssesNo->text(), pickerText(dtSDate), pickerText(dtEDate)});
    const bool none = rs.isEmpty();
    mfgrdPatient->bind(std::move(rs));
    if (none) {
        qui::msgBox(QStringLiteral("No Patient Found!"), qui::vbOKOnly);
        return;
    }
    mfgrdPatient->setColumnWidthsTw({3500, kDateWidth, 2500, 1500, 1200, 2000, 1500});
    mfgrdPatient->widenToContents(kTotalColumn); // an assessment's total shows whole, however large
}

bool frmListAssessment::hasAssessment() const
{
    // True only when the list has rows, a row is current (index 0 or more), and that row's column
    // 3 is not blank after trimming.
    return !mfgrdPatient->isEmptyList() && mfgrdPatient->currentRowIndex() >= 0 &&
           !mfgrdPatient->currentText(3).trimmed().isEmpty();
}

void frmListAssessment::cmdPrint_Click()
{
    if (!hasAssessment())
        return;
    const QString number = mfgrdPatient->currentText(3).trimmed();
    const QString user = gobjCurrentUser->EmployeeCode();
    {
        // The hourglass lives only inside this block, so it is gone before ShowReport opens the
        // viewer.
        qui::Hourglass wait;
        // The slip's lines stand in the print buffer under the assessment's number (its own print left
        // them; one never printed gets them now), with the change-log row, in one transaction.
        qdb::Database& db = connection();
        qdb::Transaction tx(db);
        db.call(QStringLiteral("CLINICAL_AREA..sp_PulmoAssessmentSlipLines"), {number, user, gstrRevenueID});
        db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
                {user, gstrRevenueID, QStringLiteral("REPRINT ASSESSMENT ") + number});
        tx.commit();
        // The slip opens only after the commit. Its parameters are the company, the address, the
        // user, the assessment number, the row's column 7, and the revenue ID.
        modMain::OpenReport(
            modMain::ReportPath(QStringLiteral("ChargeSlipNew.rpt")), QStringLiteral("CLINICAL_AREA"),
            {gstrCompany, gstrAddress, user, mfgrdPatient->currentText(3), mfgrdPatient->currentText(7), gstrRevenueID});
    }
    modMain::ShowReport(false, QStringLiteral("Assessment Slip"), false);
}

void frmListAssessment::cmdRevoke_Click()
{
    // With nothing selected the button does nothing and shows no message.
    if (hasAssessment())
        revoke();
}

void frmListAssessment::revoke()
{
    // statusOf classifies the text in column 5. Paid and Revoked stop with a message, and only
    // Open goes on to the revoke statement.
    switch (assessmentlist::statusOf(mfgrdPatient->currentText(5))) {
    case assessmentlist::Status::Paid:
        qui::msgBox(QStringLiteral("Entry is already Paid."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    case assessmentlist::Status::Revoked:
        qui::msgBox(QStringLiteral("Entry is already Revoked."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    case assessmentlist::Status::Open: break;
    }
    // After the revoke the dialog closes instead of refreshing the list.
    connection().call(QStringLiteral("Clinical_Area..sp_PulmoAssessmentByAssessnum"), {mfgrdPatient->currentText(3)});
    qui::msgBox(QStringLiteral("Data is Successfully Revoked."), qui::vbOKOnly, QStringLiteral("Message"));
    close();
}

void frmListAssessment::mfgrdPatient_DblClick()
{
    if (!hasAssessment())
        return;
    // No is the default button, so pressing Enter refuses. Answering No closes the whole dialog
    // rather than going back to the list.
    if (qui::msgBox(QStringLiteral("Are you sure to cancel the selected request?"),
                    qui::vbYesNo | qui::vbQuestion | qui::vbDefaultButton2, QStringLiteral("Message")) == qui::vbYes)
        revoke();
    else
        close();
}

void frmListAssessment::cmdCancel_Click() { close(); }
