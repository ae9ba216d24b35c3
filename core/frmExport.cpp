/*
 * Implements a period dialog that checks its own dates and then opens and shows the monthly report
 * itself, instead of handing the period back. Each show by the program resets both dates to today.
 * &Ok checks the period with periodIsValid, opens the report with parameters taken from the end
 * date, closes the dialog and only then shows the report. &Cancel and the close box only reject.
 * Esc and Enter are swallowed, so the buttons and the close box are the only ways out.
 */
#include "core/frmExport.h"

#include "core/frmDateEntry.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace modGlobals;

frmExport::frmExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Date Entry"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    lblStart = qui::label(this, "lblStart", QStringLiteral("Start Date"));
    lblEnd = qui::label(this, "lblEnd", QStringLiteral("End Date"));
    dtStart = reportdialogs::datePicker(this, "dtStart");
    dtEnd = reportdialogs::datePicker(this, "dtEnd");

    cmdOk = qui::button(this, "cmdOk", QStringLiteral("&Ok"));
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("&Cancel"));
    for (QPushButton* b : {cmdOk, cmdCancel})
        b->setMinimumSize(qui::tw(1100), qui::tw(420));
    // A failure to open or show the report is told under the report's name.
    qui::connectGuarded(cmdOk, &QPushButton::clicked, this, QStringLiteral("Pulmo Monthly Report"), &frmExport::cmdOk_Click);
    qui::onClick(cmdCancel, this, &frmExport::cmdCancel_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(lblStart, 0, 0);
    grid->addWidget(dtStart, 0, 1);
    grid->addWidget(lblEnd, 1, 0);
    grid->addWidget(dtEnd, 1, 1);
    grid->setHorizontalSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 10);
    outer->addLayout(grid);
    outer->addSpacing(6);
    outer->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(qui::tw(3900), 0)));
    qui::focusOnShow(this, dtStart);
}

void frmExport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows made by the program reset the dates; spontaneous ones from the window system
    // leave the user's choice.
    if (!e->spontaneous())
        Form_Load();
}

void frmExport::Form_Load()
{
    const QDate today = QDate::currentDate();
    dtStart->setDate(today);
    dtEnd->setDate(today);
}

bool frmExport::periodIsValid(const QDate& start, const QDate& end, const QDate& today)
{
    // Invalid dates fail first. Example with today being day 10 of a month: start day 1 and end
    // day 10 pass; end day 11 fails because it is in the future; start day 5 with end day 4 fails
    // because the period is reversed. Start and end may be the same day.
    return start.isValid() && end.isValid() && end <= today && start <= end;
}

void frmExport::cmdOk_Click()
{
    const QDate start = dtStart->date();
    const QDate end = dtEnd->date();
    // Today is read at click time, so a dialog left open past midnight checks against the new day.
    if (!periodIsValid(start, end, QDate::currentDate())) {
        qui::msgBox(this, invalidPeriodText(), qui::vbOKOnly);
        return;
    }
    // The hourglass covers only the opening of the report and is released before accept, so the
    // cursor is normal again while the report is shown.
    qui::Hourglass wait;
    modMain::OpenReport(QDir(modMain::AppPath()).filePath(QStringLiteral("reports/") + reportFile()),
                        QStringLiteral("CLINICAL_AREA"), {qdt::usDate(end.addDays(1)), gstrCompany, qdt::usDate(end)});
    wait.release();
    // Accepted before ShowReport, so this dialog is already closed when the report appears.
    accept();
    modMain::ShowReport(true, QStringLiteral("Pulmo Monthly Report"), false);
}

// Leaves the window without opening anything.
void frmExport::cmdCancel_Click() { reject(); }

void frmExport::keyPressEvent(QKeyEvent* e)
{
    // Esc and Enter do nothing here; every other key reaches the controls as typed.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: e->accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}
