/*
 * Shows the login sessions of a period, optionally narrowed to one user ID, in a grid filled by
 * sp_Load_Pulmo_UserLogs. The procedure takes the start date text, the end date text and the
 * trimmed search text as bound arguments. Construction builds the shared search panels and writes
 * the opening trail line. The first showing then loads today's sessions, SEARCH checks the period
 * before reloading, and CANCEL resets only the user ID box.
 */
#include "core/frmPulmoUserLogs.h"

#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace modGlobals;

namespace userlogs {

// The panels are created on the given window but placed in no layout, so the caller must add
// p.dates and p.user to its own layout, as the constructor does.
SearchPanels searchPanels(QWidget* window)
{
    SearchPanels p;
    p.dates = qui::frame(window, "Frame1", QStringLiteral("Search by Log Date:"));
    p.start = qui::dateBox(p.dates, "txtStartDate");
    p.end = qui::dateBox(p.dates, "txtEndDate");
    auto* d = new QGridLayout(p.dates);
    d->addWidget(qui::label(p.dates, "", QStringLiteral("FROM:")), 0, 0);
    d->addWidget(p.start, 0, 1);
    d->addWidget(qui::label(p.dates, "", QStringLiteral("TO:")), 0, 2);
    d->addWidget(p.end, 0, 3);
    p.user = qui::frame(window, "Frame2", QStringLiteral("Search by User ID:"));
    p.search = qui::textBox(p.user, "txtSearch");
    auto* u = new QHBoxLayout(p.user);
    u->addWidget(qui::label(p.user, "", QStringLiteral("USER ID")));
    u->addWidget(p.search, 1);
    return p;
}

void resetSearchBox(QLineEdit* box)
{
    box->clear();
    // The box comes back white and enabled, whatever colour or state it was left in.
    qui::setBackColor(box, Qt::white);
    box->setEnabled(true);
}

} // namespace userlogs

const QList<int>& frmPulmoUserLogs::ColumnWidths()
{
    // Twelve widths in twips, one per column. They are reapplied after each bind and clearList.
    static const QList<int> widths{1000, 3500, 2000, 1500, 1500, 4000, 1000, 1500, 1000, 4000, 1000, 2000};
    return widths;
}

frmPulmoUserLogs::frmPulmoUserLogs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPulmoUserLogs"));
    setWindowTitle(QStringLiteral("User Logs"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    const userlogs::SearchPanels panels = userlogs::searchPanels(this);
    txtStartDate = panels.start;
    txtEndDate = panels.end;
    txtSearch = panels.search;

    cmdDate = qui::button(this, "cmdDate", QStringLiteral("SEARCH"));
    cmdNo = qui::button(this, "cmdNo", QStringLiteral("CANCEL"));
    gridLog = qui::grid(this, "gridLog");
    gridLog->setColumnWidthsTw(ColumnWidths());
    lblNote = qui::label(this, "lblNote", QStringLiteral("To view details of the user logs, click on the item below."));
    lblNote->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(panels.dates);
    top->addWidget(panels.user);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdDate);
    buttons->addWidget(cmdNo);
    top->addLayout(buttons);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(lblNote);
    box->addWidget(gridLog, 1);
    // The starting size is 16000 by 7000 twips, converted by qui::tw.
    resize(qui::tw(16000), qui::tw(7000));

    qui::onClick(cmdDate, this, &frmPulmoUserLogs::LoadUserLogs);
    qui::connectGuarded(txtSearch, &QLineEdit::returnPressed, this, QStringLiteral("SEARCH"), &frmPulmoUserLogs::LoadUserLogs);
    qui::linkSearchBox(txtSearch, gridLog); // Down arrow: into the list
    qui::onClick(cmdNo, this, &frmPulmoUserLogs::cmdNo_Click);

    // Form_Load writes only the trail line; the data load waits for the first showing.
    Form_Load();
    qui::focusOnShow(this, txtStartDate);
}

void frmPulmoUserLogs::Form_Load() { ActivityTrail::Write(gstrEmployeeCode, QStringLiteral("Open User Logs;")); }

void frmPulmoUserLogs::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Today's sessions once, when the window comes up; a later activation (after a message about a
    // date) keeps the period and the list the user has.
    if (!m_activated) {
        // The flag is set before the load runs, so a load that fails is not tried again at a later
        // showing.
        m_activated = true;
        qui::guard(this, QStringLiteral("User Logs"), [this] { Form_Activate(); });
    }
}

void frmPulmoUserLogs::Form_Activate()
{
    // Today comes from connection().now() rather than the local clock.
    const QDate today = connection().now().date();
    txtStartDate->setDate(today);
    txtEndDate->setDate(today);
    // The dates go as the boxes' text, formatted as the boxes show them after setDate.
    qdb::RecordSet rs = connection().call("Clinical_Area..sp_Load_Pulmo_UserLogs",
                                          {txtStartDate->text(), txtEndDate->text(), txtSearch->text().trimmed()});
    // With no result, the grid keeps the empty columns and widths set up in the constructor.
    if (rs.isEmpty())
        return;
    gridLog->bind(std::move(rs));
    gridLog->setColumnWidthsTw(ColumnWidths());
}

bool frmPulmoUserLogs::periodIsValid()
{
    // The start box is checked first, so when both dates are invalid, only the start box gets the
    // message and the focus.
    for (qui::DateBox* box : {txtStartDate, txtEndDate}) {
        if (!box->date()) {
            qui::msgBox(this, QStringLiteral("Please enter a valid date (mm/dd/yyyy)."), qui::vbExclamation,
                        QStringLiteral("User Logs"));
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // Equal dates pass as a single day, for example start and end both set to today.
    if (*txtEndDate->date() < *txtStartDate->date()) {
        qui::msgBox(this, QStringLiteral("The end date is before the start date."), qui::vbExclamation,
                    QStringLiteral("User Logs"));
        txtEndDate->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void frmPulmoUserLogs::LoadUserLogs()
{
    if (!periodIsValid())
        return;
    // The grid is emptied before the query, so a search with no result leaves it empty and
    // disabled rather than showing the previous list.
    gridLog->clearList(14);
    gridLog->setColumnWidthsTw(ColumnWidths());
    qdb::RecordSet rs = connection().call("Clinical_Area..sp_Load_Pulmo_UserLogs",
                                          {txtStartDate->text(), txtEndDate->text(), txtSearch->text().trimmed()});
    if (rs.isEmpty()) {
        gridLog->setEnabled(false);
        return;
    }
    gridLog->bind(std::move(rs));
    gridLog->setEnabled(true);
}

// CANCEL touches only the user ID box; the dates and the grid keep their contents.
void frmPulmoUserLogs::cmdNo_Click() { userlogs::resetSearchBox(txtSearch); }
