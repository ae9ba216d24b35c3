/*
 * Implements the User Logs Viewer over the stored procedure sp_QEL_Search_User. Its first argument
 * picks the query: "3" lists every session, "1" lists those of one typed user ID, and "2" fetches
 * one session by the key in the grid's column 0. On first show the full list loads and both date
 * boxes are set to the connection's date. SEARCH ID, and every key pressed in the search box,
 * relist for the typed ID. Clicking a row fills the read-only detail boxes. The print panel maps
 * its three options to the same three kinds for the listuserlogs report. Opening, printing and
 * closing are written to the activity trail.
 */
#include "core/frmUserLogs.h"

#include "core/ActivityTrail.h"
#include "core/frmPulmoUserLogs.h"
#include "core/modCDF.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "platform/db/Database.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace modGlobals;

namespace {
// Each trail entry is written under the logged-in employee's code.
void trail(const QString& text) { ActivityTrail::Write(gstrEmployeeCode, text); }
} // namespace

frmUserLogs::frmUserLogs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserLogs"));
    setWindowTitle(QStringLiteral("User Logs Viewer"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The date panel, the user panel and their boxes come prebuilt from userlogs::searchPanels.
    // Only the boxes are kept as members; the panels go into the top row.
    const userlogs::SearchPanels panels = userlogs::searchPanels(this);
    txtStartDate = panels.start;
    txtEndDate = panels.end;
    txtSearch = panels.search;

    cmdDate = qui::button(this, "cmdDate", QStringLiteral("SEARCH DATE")); // has no action
    cmdNo = qui::button(this, "cmdNo", QStringLiteral("CANCEL"));
    cmdSearch = qui::button(this, "cmdSearch", QStringLiteral("SEARCH ID"));
    gridLog = qui::grid(this, "gridLog");
    QLabel* note = qui::label(this, "", QStringLiteral("To view details of the user logs, click on the item below."));

    QGroupBox* details = qui::frame(this, "Frame3", QString());
    txtUserID = qui::textBox(details, "txtUserID");
    txtName = qui::textBox(details, "txtName");
    txtLogin = qui::textBox(details, "txtLogin");
    txtLogout = qui::textBox(details, "txtLogout");
    txtActivities = qui::textArea(details, "txtActivities");
    // The detail boxes are for display only; they are filled solely by ShowSelectedLog.
    for (QLineEdit* b : {txtUserID, txtName, txtLogin, txtLogout})
        b->setReadOnly(true);
    txtActivities->setReadOnly(true);
    auto* g = new QGridLayout(details);
    g->addWidget(qui::label(details, "", QStringLiteral("User ID")), 0, 0);
    g->addWidget(txtUserID, 0, 1);
    g->addWidget(qui::label(details, "", QStringLiteral("User Name")), 1, 0);
    g->addWidget(txtName, 1, 1);
    g->addWidget(qui::label(details, "", QStringLiteral("Login Date")), 2, 0);
    g->addWidget(txtLogin, 2, 1);
    g->addWidget(qui::label(details, "", QStringLiteral("Logout Date")), 3, 0);
    g->addWidget(txtLogout, 3, 1);
    g->addWidget(qui::label(details, "", QStringLiteral("Activities")), 4, 0, Qt::AlignTop);
    g->addWidget(txtActivities, 4, 1);

    cmdClear = qui::button(this, "cmdClear", QStringLiteral("CLEAR"));
    cmdPrint = qui::button(this, "cmdPrint", QStringLiteral("PRINT"));
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("CANCEL"));

    frPrint = qui::frame(this, "frPrint", QStringLiteral("PRINTING OPTIONS"));
    optAll = qui::optionButton(frPrint, "optAll", QStringLiteral("Print All User Logs"));
    optUser = qui::optionButton(frPrint, "optUser", QStringLiteral("Print User Logs"));
    optSelect = qui::optionButton(frPrint, "optSelect", QStringLiteral("Print Selected User Log"));
    cmdPrint1 = qui::button(frPrint, "cmdPrint1", QStringLiteral("PRINT"));
    cmdCancel = qui::button(frPrint, "cmdCancel", QStringLiteral("CANCEL"));
    auto* p = new QVBoxLayout(frPrint);
    for (QWidget* w : {static_cast<QWidget*>(optAll), static_cast<QWidget*>(optUser), static_cast<QWidget*>(optSelect)})
        p->addWidget(w);
    auto* pb = new QHBoxLayout;
    pb->addWidget(cmdPrint1);
    pb->addWidget(cmdCancel);
    p->addLayout(pb);
    // The printing options stay hidden until PRINT shows them. Both PRINT inside the panel and
    // CANCEL hide them again.
    frPrint->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(panels.dates);
    top->addWidget(panels.user);
    auto* strip = new QHBoxLayout;
    strip->addWidget(cmdDate);
    strip->addWidget(cmdNo);
    strip->addWidget(cmdSearch);
    strip->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(details, 1);
    right->addWidget(frPrint);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClear);
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdClose);
    right->addLayout(bottom);
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(note);
    left->addWidget(gridLog, 1);
    // The list takes three parts of the width and the details column two.
    middle->addLayout(left, 3);
    middle->addLayout(right, 2);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addLayout(strip);
    box->addLayout(middle, 1);
    // The start size is given in twips; the layouts share out the space.
    resize(qui::tw(15000), qui::tw(8000));

    // Down arrow: into the list, after the key's own search (the window's filter, installed last, sees
    // every key first).
    qui::linkSearchBox(txtSearch, gridLog);
    txtSearch->installEventFilter(this);
    qui::onClick(cmdSearch, this, &frmUserLogs::Search_Log);
    qui::onClick(cmdNo, this, &frmUserLogs::cmdNo_Click);
    // The click goes through connectGuarded with the action name "User Log".
    qui::connectGuarded(gridLog, &qui::ListGrid::cellClicked, this, QStringLiteral("User Log"), &frmUserLogs::gridLog_Click);
    qui::onClick(cmdClear, this, &frmUserLogs::Clear_Fields);
    qui::onClick(cmdPrint, this, &frmUserLogs::cmdPrint_Click);
    qui::onClick(cmdCancel, this, &frmUserLogs::cmdCancel_Click);
    qui::onClick(cmdPrint1, this, &frmUserLogs::cmdPrint1_Click);
    qui::onClick(cmdClose, this, &frmUserLogs::cmdClose_Click);

    // Form_Load runs in the constructor, so the "Open" trail entry is written once per
    // construction, not once per show.
    Form_Load();
    qui::focusOnShow(this, txtSearch);
}

void frmUserLogs::Form_Load() { trail(QStringLiteral("Open User Logs;")); }

void frmUserLogs::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_activated lets Form_Activate run only on the first show. Later shows keep whatever list
    // and dates the user left.
    if (!m_activated) {
        m_activated = true;
        qui::guard(this, QStringLiteral("User Logs Viewer"), [this] { Form_Activate(); });
    }
}

void frmUserLogs::Form_Activate()
{
    // Kind "3" with an empty argument lists every user's sessions, the same selection that "Print
    // All User Logs" prints.
    list(QStringLiteral("3"), QString(""));
    const QDate today = connection().now().date();
    txtStartDate->setDate(today);
    txtEndDate->setDate(today);
}

void frmUserLogs::list(const QString& kind, const QString& argument)
{
    // The third argument is always empty here.
    qdb::RecordSet rs = connection().call("Clinical_Area..sp_QEL_Search_User", {kind, argument, QString("")});
    // An empty result returns before binding, so the grid keeps its previous rows. A search with
    // no match leaves the old list visible.
    if (rs.isEmpty())
        return;
    gridLog->bind(std::move(rs));
    // Widths are in twips. Zero width hides columns 0, 4 and 5. Column 0 still holds the session
    // key read by ShowSelectedLog and by selected printing, and column 1 holds the user ID used by
    // the incremental find.
    gridLog->setColumnWidthsTw({0, 1500, 4000, 4500, 0, 0});
}

void frmUserLogs::Search_Log() { list(QStringLiteral("1"), txtSearch->text().trimmed()); }

void frmUserLogs::Clear_Fields()
{
    txtUserID->clear();
    txtName->clear();
    txtLogin->clear();
    txtLogout->clear();
    txtActivities->clear();
}

void frmUserLogs::ShowSelectedLog()
{
    // With no list or no current row there is nothing to fetch, and the details stay as
    // gridLog_Click cleared them.
    if (gridLog->isEmptyList() || gridLog->currentRowIndex() < 0)
        return;
    // The key is column 0 of the current row, trimmed, sent with kind "2".
    grsUserLogs = connection().call("Clinical_Area..sp_QEL_Search_User",
                                    {QStringLiteral("2"), gridLog->currentText(0).trimmed(), QString("")});
    // Only the first returned row is shown. With no rows the boxes stay blank.
    if (!grsUserLogs.isEmpty()) {
        txtUserID->setText(grsUserLogs.text(0, "EmployeeID"));
        txtName->setText(grsUserLogs.text(0, "Name"));
        txtLogin->setText(grsUserLogs.text(0, "LoginDate"));
        txtLogout->setText(grsUserLogs.text(0, "LogoutDate"));
        txtActivities->setPlainText(grsUserLogs.text(0, "Remarks"));
    }
    // The shared record set is emptied after use, so no other code finds this session in it.
    grsUserLogs = qdb::RecordSet();
}

void frmUserLogs::gridLog_Click()
{
    // Clearing first means a fetch that returns nothing leaves blank details rather than the
    // previous session's.
    Clear_Fields();
    ShowSelectedLog();
}

void frmUserLogs::cmdNo_Click()
{
    // Whatever resetSearchBox does to the box, SEARCH ID is enabled again afterwards.
    userlogs::resetSearchBox(txtSearch);
    cmdSearch->setEnabled(true);
}

void frmUserLogs::cmdPrint_Click() { frPrint->show(); }

void frmUserLogs::cmdCancel_Click() { frPrint->hide(); }

void frmUserLogs::printReport(const QString& kind, const QString& argument)
{
    trail(QStringLiteral("Click print User Logs;"));
    // The report gets five parameters: the kind, the argument, an empty third value, then the
    // company name and address from the globals.
    modMain::OpenReportRelocated(modMain::ReportPath(QStringLiteral("listuserlogs.rpt")), QStringLiteral("Clinical_Area"),
                                 {kind, argument, QString(""), gstrCompany, gstrAddress});
    modMain::ShowReport(false, QStringLiteral("User Logs"), false);
}

void frmUserLogs::cmdPrint1_Click()
{
    // This entry is written on every press, even when no option is chosen and nothing prints.
    trail(QStringLiteral(" Print User Logs;"));
    // With no option checked, no branch runs: nothing prints and the panel stays open.
    if (optAll->isChecked()) {
        frPrint->hide();
        printReport(QStringLiteral("3"), QString(""));
    } else if (optUser->isChecked()) {
        frPrint->hide();
        // The check looks at the untrimmed text, while the argument printed below is trimmed.
        if (txtSearch->text().isEmpty()) {
            qui::msgBox(this, QStringLiteral("Cannot Print Your Request because the User ID is blank."), qui::vbOKOnly,
                        QStringLiteral("Message"));
            txtSearch->setFocus(Qt::OtherFocusReason);
            return;
        }
        printReport(QStringLiteral("1"), txtSearch->text().trimmed());
    } else if (optSelect->isChecked()) {
        frPrint->hide();
        // txtUserID is filled only when a session's details are shown, so an empty box means no
        // row has been opened.
        if (txtUserID->text().isEmpty()) {
            qui::msgBox(this, QStringLiteral("Cannot Print Your Request because you did not choose any user."), qui::vbOKOnly,
                        QStringLiteral("Message"));
            return;
        }
        // The argument is the grid's current column 0, untrimmed, not the text shown in the detail
        // boxes.
        printReport(QStringLiteral("2"), gridLog->currentText(0));
    }
}

void frmUserLogs::cmdClose_Click()
{
    trail(QStringLiteral(" Cancel;"));
    close();
}

// Rules on the key come first: any key not in the allowed set, or one rejected by
// FilterSeparatorKey, is swallowed. Either check may rewrite f.key, and the caller types that
// value. Enter leaves the selection alone. A typed character is appended to the box text to build
// the pattern. Other keys, such as Backspace or '/', use the text alone, or select the first row
// when fewer than two non-blank characters are in the box.
frmUserLogs::Find frmUserLogs::IncrementalFind(const QString& text, int key, const QStringList& userIds)
{
    Find f;
    f.key = key;
    const QString allowed = modCDF::DigitChars() + modCDF::LetterChars() + QStringLiteral(",.-/ ");
    if (modCDF::AllowOnlyChars(allowed, f.key) == 0 || modCDF::FilterSeparatorKey(text, f.key) == 0) {
        f.swallowed = true;
        return f;
    }
    if (f.key == 13)
        return f;
    QString typed(QChar(char16_t(f.key)));
    const bool character =
        f.key == '-' || f.key == ' ' || f.key == '.' || f.key == ',' || (f.key >= '0' && f.key <= '9') || modCDF::IsLetter(typed);
    QString pattern;
    if (character) {
        // Example: the box holds "AB" and 'C' is typed. The pattern "ABC*" becomes the regex
        // "ABC.*", which matches trimmed, upper-cased IDs that begin with "ABC".
        pattern = text + QChar(char16_t(f.key)) + u'*';
    } else if (text.trimmed().size() < 2) {
        // Row 0 when any IDs exist, otherwise -1 for no selection.
        f.row = userIds.isEmpty() ? -1 : 0;
        return f;
    } else {
        pattern = text + u'*';
    }
    // "*" stands for any run of characters, "?" for one; everything else is itself.
    QString rx;
    for (const QChar c : pattern)
        rx += c == u'*' ? QStringLiteral(".*") : c == u'?' ? QStringLiteral(".") : QRegularExpression::escape(QString(c));
    // Anchoring means the whole ID must match, so the pattern works as a prefix test.
    // DotMatchesEverything lets ".*" also run over line breaks.
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(rx), QRegularExpression::DotMatchesEverythingOption);
    // The first matching row wins. With no match, f.row stays -1 and the selection is not changed.
    for (qsizetype r = 0; r < userIds.size(); ++r)
        if (anchored.match(modCDF::TrimUpper(userIds[r])).hasMatch()) {
            f.row = int(r);
            break;
        }
    return f;
}

bool frmUserLogs::eventFilter(QObject* watched, QEvent* e)
{
    // Only the search box is handled here; other watched objects go straight to the base filter.
    if (watched != txtSearch)
        return QDialog::eventFilter(watched, e);
    // Entering the search box colours it, disables SEARCH DATE and enables SEARCH ID.
    if (qui::focusMovedIn(txtSearch, e)) {
        qui::setBackColor(txtSearch, qui::vbColor(0xC0FFFF));
        cmdDate->setEnabled(false);
        cmdSearch->setEnabled(true);
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        int code = 0;
        // Keys are turned into character codes: Backspace 8, Tab 9, Enter 13, Esc 27, and
        // otherwise the first character of the key's text. Keys with no text, such as the arrows,
        // give 0.
        switch (k->key()) {
        case Qt::Key_Backspace: code = 8; break;
        case Qt::Key_Tab: code = 9; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: code = 13; break;
        case Qt::Key_Escape: code = 27; break;
        default: code = k->text().isEmpty() ? 0 : k->text().at(0).unicode();
        }
        // The key going down searches the user ID as the box holds it before the key is typed.
        bool ok = qui::guard(this, QStringLiteral("SEARCH ID"), [this] { Search_Log(); });
        // A failed search consumes the key. A key with code 0 gets no find and passes on, so the
        // arrows still reach the list link.
        if (!ok || code == 0)
            return !ok;
        QStringList ids;
        // The candidates are column 1 of every data row, in grid order, so a match's index is also
        // its grid row.
        for (int r = 0; r < gridLog->rowCountData(); ++r)
            ids << gridLog->text(r, 1);
        const Find f = IncrementalFind(txtSearch->text(), code, ids);
        // A swallowed key is consumed here and never reaches the box.
        if (f.swallowed)
            return true;
        if (f.row >= 0) {
            // The matching row becomes current and is scrolled to the top of the view.
            gridLog->setCurrentRowIndex(f.row);
            gridLog->scrollTo(gridLog->model()->index(f.row, 0), QAbstractItemView::PositionAtTop);
        }
        if (f.key != code) { // a letter typed in lower case goes in upper case
            // The rewritten key is inserted by hand, and the original is consumed so the box does
            // not receive both.
            txtSearch->insert(QString(QChar(char16_t(f.key))));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
