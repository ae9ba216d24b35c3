/*
 * Runs a modal pick list. The caller sets SearchCaption, Query, Criteria and DisableSearch, shows
 * the window, and then reads Valid and ResultCode. On the first showing, Form_Load fills the
 * titles and runs the query. Keys typed into the search box set m_pendingSearch in the event
 * filter, so the textChanged they cause reruns the query with the new text, while text the program
 * puts into the box runs no search. m_quiet keeps row moves made by a load or search from
 * overwriting the box, and Select or Cancel clear m_loaded so the next showing loads afresh.
 */
#include "core/frmSearch.h"

#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

using qui::Tw;

frmSearch::frmSearch(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Sizes and positions are in twips through qui::twSize and qui::Tw, placed by hand with no
    // layout manager.
    setFixedSize(qui::twSize(6720, 6540));

    QFont title(QStringLiteral("Tahoma"));
    title.setPointSize(18);
    title.setBold(true);
    // The two title labels: the second a shadow under the first.
    lblSTitle = qui::label(this, "lblSTitle", QString(), Tw{150, 90, 6300, 465});
    lblSTitle->setFont(title);
    qui::setForeColor(lblSTitle, qui::rgb(128, 128, 128));
    lblTitle = qui::label(this, "lblTitle", QString(), Tw{120, 60, 6300, 465});
    lblTitle->setFont(title);
    lblHospital = qui::label(this, "lblHospital", QString(), Tw{120, 540, 6300, 255});
    QFont hosp(QStringLiteral("Arial"));
    hosp.setPointSizeF(9.75);
    hosp.setBold(true);
    hosp.setItalic(true);
    lblHospital->setFont(hosp);
    qui::setForeColor(lblHospital, qui::rgb(255, 255, 0));
    qui::setBackColor(lblHospital, qui::rgb(0, 0, 128));

    txtSearchStr = qui::textBox(this, "txtSearchStr", Tw{120, 900, 6420, 315});
    QFont sf(QStringLiteral("Arial"));
    sf.setPointSize(9);
    sf.setBold(true);
    txtSearchStr->setFont(sf);
    qui::setForeColor(txtSearchStr, qui::rgb(0, 0, 255));
    qui::setBackColor(txtSearchStr, qui::rgb(192, 192, 192));
    qui::installUpperCase(txtSearchStr);
    // The filter lets the window see the box's key and focus events before the box handles them.
    txtSearchStr->installEventFilter(this);

    fraDispWinFrame = qui::frame(this, "fraDispWinFrame", QStringLiteral("Records List"), Tw{120, 1320, 6420, 4320});
    grdDispWindow = qui::grid(fraDispWinFrame, "grdDispWindow", Tw{90, 240, 6240, 3990});

    chkAutoSearch = qui::checkBox(this, "chkAutoSearch", QStringLiteral("AutoSearch"), Tw{120, 5760, 1500, 255});
    chkAutoSearch->setChecked(true);
    lblHelpTip = qui::label(this, "lblHelpTip", QStringLiteral("Help Tip"), Tw{1800, 5760, 1500, 255});
    cmdSelect = qui::button(this, "cmdSelect", QStringLiteral("&Select"), Tw{3780, 5700, 1320, 435});
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("&Cancel"), Tw{5220, 5700, 1320, 435});

    qui::connectGuarded(txtSearchStr, &QLineEdit::textChanged, this, tr("Search"), &frmSearch::txtSearchStr_Change);
    // Activating a row selects it only while Select is enabled, which means the last query gave at
    // least one row.
    qui::connectGuarded(grdDispWindow, &qui::ListGrid::activated, this, tr("Select"), [this] {
        if (cmdSelect->isEnabled())
            cmdSelect_Click();
    });
    qui::onClick(cmdSelect, this, &frmSearch::cmdSelect_Click);
    qui::onClick(cmdCancel, this, &frmSearch::cmdCancel_Click);
}

frmSearch::Call frmSearch::parseQuery(const QString& query, const QString& criteria)
{
    const QString q = query.trimmed();
    int i = 0;
    // The procedure name runs up to the first space or quote; for example, "spPulmo_SearchRevenue
    // '0','##'" gives spPulmo_SearchRevenue.
    while (i < q.size() && !q[i].isSpace() && q[i] != QLatin1Char('\''))
        ++i;
    Call call;
    call.procedure = q.left(i);
    if (call.procedure.isEmpty())
        throw std::invalid_argument("the list's query names no procedure");
    // Arguments: quoted texts separated by commas ('' inside a quote is one quote).
    bool expectArg = true;
    while (i < q.size()) {
        const QChar c = q[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char(',') && !expectArg) {
            expectArg = true;
            ++i;
            continue;
        }
        if (c != QLatin1Char('\'') || !expectArg)
            throw std::invalid_argument("the list's query is no procedure call with quoted arguments");
        QString arg;
        ++i;
        bool closed = false;
        while (i < q.size()) {
            if (q[i] == QLatin1Char('\'')) {
                // A doubled quote inside a quote is one quote: 'O''BRIEN' yields O'BRIEN.
                if (i + 1 < q.size() && q[i + 1] == QLatin1Char('\'')) {
                    arg += QLatin1Char('\'');
                    i += 2;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            arg += q[i++];
        }
        if (!closed)
            throw std::invalid_argument("the list's query has an unclosed quote");
        // Each "##" is replaced with the criteria as typed; for example, '%##%' with the criteria
        // "ASP" becomes %ASP%. The copy keeps replace from changing arg in place.
        call.args << QString(arg).replace(QLatin1String("##"), criteria);
        expectArg = false;
    }
    // A trailing comma, as in "sp 'a',", leaves expectArg true with one argument and throws. A
    // bare name such as "sp" has no arguments and passes as a call without any.
    if (expectArg && !call.args.isEmpty())
        throw std::invalid_argument("the list's query ends with a comma");
    return call;
}

void frmSearch::RunQuery()
{
    // An invalid Query throws out of RunQuery before the grid is touched.
    const Call call = parseQuery(Query, Criteria);
    // The bind moves the current row; m_quiet makes grdDispWindow_RowChange ignore those moves.
    m_quiet = true; // the list's own row changes leave the search box alone
    grdDispWindow->bind(modGlobals::connection().call(call.procedure, call.args), true);
    grdDispWindow->setColumnWidthsTw({200, 4150, 1500});
    m_quiet = false;
    // UniqueConnection keeps repeated runs from connecting the handler more than once to the same
    // selection model.
    connect(grdDispWindow->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmSearch::grdDispWindow_RowChange,
            Qt::UniqueConnection);
    // rowCountData counts the data rows; Select is enabled only when there is at least one.
    cmdSelect->setEnabled(grdDispWindow->rowCountData() > 0);
}

void frmSearch::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmSearch::Form_Load()
{
    // The state is reset at each load, since the same window can be shown again after Select or
    // Cancel clear m_loaded.
    m_valid = false;
    m_resultCode.clear();
    m_pendingSearch = false;
    lblHospital->setText(modGlobals::gstrCompany);
    setWindowTitle(SearchCaption);
    lblTitle->setText(SearchCaption);
    lblSTitle->setText(SearchCaption);
    {
        const QSignalBlocker quiet(txtSearchStr); // the first text runs no search of its own
        txtSearchStr->setText(Criteria);
    }
    txtSearchStr->setEnabled(!DisableSearch);
    // With searching disabled, no query runs; the grid keeps whatever rows it already holds, and
    // Select follows those rows.
    if (!DisableSearch)
        RunQuery();
    else
        cmdSelect->setEnabled(grdDispWindow->rowCountData() > 0);
    // Row 0 is made current while quiet, so the box keeps Criteria rather than taking the row's
    // name.
    m_quiet = true;
    if (grdDispWindow->rowCountData() > 0)
        grdDispWindow->setCurrentRowIndex(0);
    grdDispWindow->setColumnWidthsTw({200, 4150, 1500});
    QFont heading = grdDispWindow->horizontalHeader()->font(); // the heading row in bold
    heading.setBold(true);
    grdDispWindow->horizontalHeader()->setFont(heading);
    m_quiet = false;
    // With searching disabled, the focus goes to the list, since the box is disabled.
    QWidget* focus = DisableSearch ? static_cast<QWidget*>(grdDispWindow) : txtSearchStr;
    qui::focusOnActivation(this, focus);
    // The criteria are selected so the first key typed replaces them.
    txtSearchStr->selectAll();
}

bool frmSearch::eventFilter(QObject* watched, QEvent* e)
{
    // Entering the search box, by any means, selects its whole text (a click's own placing of the
    // cursor comes after the focus: the selection is made again once the click is through).
    if (watched == txtSearchStr && qui::focusMovedIn(txtSearchStr, e)) {
        txtSearchStr->selectAll();
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(txtSearchStr, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (watched == txtSearchStr && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Down moves into the list at its top visible row, and the key is consumed.
        if (k->key() == Qt::Key_Down) {
            selectTopRow();
            grdDispWindow->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Enter picks the top visible row and selects it at once. It is consumed even with an
        // empty list, so it never reaches the dialog's default button.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (grdDispWindow->rowCountData() > 0) {
                selectTopRow();
                qui::guard(this, tr("Select"), [this] { cmdSelect_Click(); });
            }
            return true;
        }
        // For example, typing "A" sets the flag, and the textChanged that follows runs the query
        // with Criteria "A"; a key that changes no text leaves the flag set until the next change.
        m_pendingSearch = true; // the text change this key makes runs the search
    }
    return QDialog::eventFilter(watched, e);
}

void frmSearch::selectTopRow()
{
    if (grdDispWindow->rowCountData() == 0)
        return;
    // rowAt(0) is the row at the top of the visible area, or -1 when there is none there, in which
    // case row 0 is used.
    const int top = grdDispWindow->rowAt(0);
    grdDispWindow->setCurrentRowIndex(top < 0 ? 0 : top);
}

void frmSearch::txtSearchStr_Change()
{
    if (!m_pendingSearch)
        return;
    m_pendingSearch = false;
    // Criteria is updated too, so it holds the typed text when the query runs.
    Criteria = txtSearchStr->text();
    RunQuery();
}

void frmSearch::grdDispWindow_RowChange()
{
    const int row = grdDispWindow->currentRowIndex();
    // Moves made while quiet, and rows outside the data, leave the box alone.
    if (m_quiet || row < 0 || row >= grdDispWindow->rowCountData())
        return;
    // The flag is cleared because an earlier key may have left it set.
    m_pendingSearch = false; // the row's name fills the box; it runs no search
    txtSearchStr->setText(grdDispWindow->text(row, 1));
}

void frmSearch::cmdSelect_Click()
{
    const int row = grdDispWindow->currentRowIndex();
    if (row < 0 || row >= grdDispWindow->rowCountData())
        return;
    // Column 1 holds the name shown in the box, and column 2 the code returned to the caller.
    m_resultCode = grdDispWindow->text(row, 2);
    m_valid = true;
    // Clearing m_loaded makes the next showing run Form_Load again.
    m_loaded = false;
    accept();
}

void frmSearch::cmdCancel_Click()
{
    m_valid = false;
    m_loaded = false;
    // QDialog::reject is called directly, since this class's reject leads back here.
    QDialog::reject();
}

// Esc and the close box go through Cancel, so Valid is false and the next showing reloads.
void frmSearch::reject() { cmdCancel_Click(); }
