/*
 * Implements the type-ahead picker. ensureLoaded resets the shared flags and the grid at the first
 * touch of each showing, and setupLayout can replace the grid's columns with named result columns.
 * Each search calls one of two stored procedures, chosen by Mode, and rebinds the grid through
 * showList. gblnDisplayWriteEnabled is the shared guard: it is cleared while code moves the
 * current cell or writes the search box, so the change handlers react only to the user. Choosing a
 * row stores its number and accepts; done then runs closingSteps, which looks the row up in full
 * and resets Proc, Neb and m_loaded so the next showing loads afresh.
 */
#include "patients/frmDisplayOutPatient.h"

#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

using namespace modGlobals;
using qui::Tw;

namespace {

// The load layout's headers: the empty first entry is the fixed first column, so the six entries
// match the six widths InitGrid sets.
const QString kLoadFormat = QStringLiteral(" | Name | Id. Num | Hosp. Num | Billing Date | Adm. Date ");

// The result column a header of SetupDisplayerWindow's format shows ("" none).
QString columnOfHeader(const QString& header)
{
    const QString h = header.trimmed();
    // Matching ignores case and returns the result column's own spelling; "Admission#" is the only
    // header shown under another name. A header such as "Name" is not among the five and gives "",
    // so showList fills that column with blanks.
    if (h.compare(QLatin1String("Admission#"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("IDNum");
    for (const char* c : {"FullName", "IDNum", "HospNum", "BillingDate", "AdmDate"}) {
        if (h.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(c);
    }
    return QString();
}

// "mm/dd/yyyy hh:mm:ss AMPM" of a stored moment; "" for none.
QString fullStamp(const QVariant& stored)
{
    // A null or blank stored value gives "", and a text that does not parse as a moment is
    // returned unchanged rather than dropped.
    if (stored.isNull() || stored.toString().trimmed().isEmpty())
        return QString();
    const QDateTime t = qdt::parse(stored.toString());
    return t.isValid() ? qdt::saveStamp(t) : stored.toString();
}

} // namespace

frmDisplayOutPatient::frmDisplayOutPatient(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Displayer Window"));
    // A fixed tool window without minimise and maximise buttons, out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(qui::twSize(9000, 6600));

    auto* picTitle = qui::label(this, "picTitle", QString(), Tw{120, 120, 480, 480});
    picTitle->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(qui::tw(480), qui::tw(480)));
    lblTitle = qui::label(this, "lblTitle", QStringLiteral("Search Patient"), Tw{720, 120, 8000, 300});
    QFont tf = lblTitle->font();
    tf.setBold(true);
    tf.setPointSizeF(12);
    lblTitle->setFont(tf);
    lblSTitle = qui::label(this, "lblSTitle", QStringLiteral("Search Patient"), Tw{720, 420, 8000, 240});

    txtSearchStr = qui::textBox(this, "txtSearchStr", Tw{120, 780, 7300, 315});
    qui::installUpperCase(txtSearchStr);
    cmdSearch = qui::button(this, "cmdSearch", QStringLiteral("&Cancel"), Tw{7560, 750, 1320, 375});

    fraTable = qui::frame(this, "fraTable", QStringLiteral("Patients Table"), Tw{120, 1200, 8760, 4560});
    grdDispWindow = qui::grid(fraTable, "grdDispWindow", Tw{120, 300, 8520, 4140});

    chkAutoSearch = qui::checkBox(this, "chkAutoSearch", QStringLiteral("AutoSearch"), Tw{120, 5880, 1800, 300});
    auto* picHelp = qui::label(this, "picHelp", QString(), Tw{2160, 5850, 360, 360});
    picHelp->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(qui::tw(360), qui::tw(360)));
    lblHelpTip = qui::label(this, "lblHelpTip", QStringLiteral("Help Tip"), Tw{2640, 5880, 6240, 300});

    // Both filters feed eventFilter: the search box's keys and first focus, and the grid's focus
    // and Backspace.
    txtSearchStr->installEventFilter(this);
    grdDispWindow->installEventFilter(this);
    qui::connectGuarded(txtSearchStr, &QLineEdit::textChanged, this, tr("Search"), &frmDisplayOutPatient::txtSearchStr_Change);
    qui::connectGuarded(grdDispWindow, &qui::ListGrid::currentCellChanged, this, tr("Search"),
                        &frmDisplayOutPatient::grdDispWindow_SelChange);
    // Activating a row while the list is empty chooses nothing.
    qui::connectGuarded(grdDispWindow, &qui::ListGrid::activated, this, tr("Choose"), [this] {
        if (listedRows() > 0)
            chooseRow();
    });
    // Toggling AutoSearch hands the focus straight back to the search box with the caret at the
    // end, so typing can go on.
    qui::connectGuarded(chkAutoSearch, &QCheckBox::clicked, this, tr("AutoSearch"), [this] {
        txtSearchStr->setCursorPosition(int(txtSearchStr->text().size()));
        txtSearchStr->setFocus(Qt::OtherFocusReason);
    });
    // The "&Cancel" button only rejects; done still runs closingSteps, which looks nothing up
    // because no row was chosen.
    qui::onClick(cmdSearch, this, &frmDisplayOutPatient::reject);
}

void frmDisplayOutPatient::ensureLoaded()
{
    // m_loaded stays true until closingSteps or a failed close clears it, so setupLayout,
    // showEvent and the opener's writes within one showing load only once.
    if (m_loaded)
        return;
    m_loaded = true;
    gblnDisplayWriteEnabled = true;
    gblnDisplaySelected = false;
    Found = false;
    setWindowTitle(QStringLiteral("Displayer Window"));
    lblTitle->setText(QStringLiteral("Search Patient"));
    lblSTitle->setText(QStringLiteral("Search Patient"));
    lblHelpTip->setText(QStringLiteral("Help Tip"));
    chkAutoSearch->setChecked(true);
    m_setupLayout = false;
    m_layoutColumns.clear();
    m_heights.clear();
    m_rs = qdb::RecordSet();
    {
        const QSignalBlocker quiet(txtSearchStr); // a fresh window's box is empty: no list yet
        txtSearchStr->clear();
    }
    InitGrid();
    qui::focusOnShow(this, txtSearchStr);
    // Set after focusOnShow so that eventFilter's first focus-in of this showing moves the caret
    // to the end.
    m_caretToEnd = true;
}

void frmDisplayOutPatient::InitGrid()
{
    grdDispWindow->setFixedFirstColumn(true);
    // The kept headers are emptied before the format string is applied and are set again
    // afterwards, from the same trimmed parts of kLoadFormat.
    grdDispWindow->keepHeaders({});
    grdDispWindow->setFormatString(kLoadFormat);
    QStringList headers;
    for (const QString& part : kLoadFormat.split(QLatin1Char('|')))
        headers << part.trimmed();
    grdDispWindow->keepHeaders(headers);
    grdDispWindow->setColumnWidthsTw({100, 2500, 1000, 1100, 2100, 2100});
    grdDispWindow->horizontalHeader()->setMinimumHeight(0);
}

void frmDisplayOutPatient::setupLayout(int columns, int fixedColumns, const QString& format, const QString& help,
                                       const QString& widths, const QString& heights, const QString& caption)
{
    ensureLoaded();
    setWindowTitle(caption);
    lblTitle->setText(caption + QStringLiteral("   "));
    lblSTitle->setText(caption + QStringLiteral("   "));
    m_setupLayout = true;
    // fixedColumns only switches the fixed first column on or off; any count above zero acts as
    // one.
    grdDispWindow->setFixedFirstColumn(fixedColumns > 0);
    QStringList headers;
    for (const QString& part : format.split(QLatin1Char('|')))
        headers << part.trimmed();
    // The headers are padded with blanks or cut to exactly columns entries: with columns 4,
    // "|Name|Admission#" becomes "", "Name", "Admission#", "".
    while (headers.size() < columns)
        headers << QString();
    headers = headers.mid(0, columns);
    m_layoutColumns.clear();
    // Each shown column after the fixed one maps to a result column; for that example, with
    // fixedColumns 1, this gives "", "IDNum", "".
    for (qsizetype c = fixedColumns > 0 ? 1 : 0; c < headers.size(); ++c)
        m_layoutColumns << columnOfHeader(headers[c]);
    grdDispWindow->keepHeaders({});
    grdDispWindow->setFormatString(format);
    grdDispWindow->setColumnCount(columns);
    grdDispWindow->keepHeaders(headers);
    lblHelpTip->setText(help);
    // An empty width entry keeps the column's current width.
    const QList<std::optional<int>> w = commaList(widths);
    for (int c = 0; c < w.size(); ++c) {
        if (w[c])
            grdDispWindow->setColumnWidthTw(c, *w[c]);
    }
    // The first height is the header's. The rest are the heights of listed rows, which showList
    // applies after every bind because a bind replaces the rows.
    m_heights = commaList(heights);
    if (!m_heights.isEmpty() && m_heights[0])
        grdDispWindow->horizontalHeader()->setFixedHeight(qui::tw(*m_heights[0]));
}

QList<std::optional<int>> frmDisplayOutPatient::commaList(const QString& list)
{
    QList<std::optional<int>> out;
    qsizetype from = 0;
    // Each comma closes one entry: "100,,2500" gives 100 and nullopt, and the trailing "2500" is
    // dropped because no comma ends it. An entry that is not a whole number also gives nullopt.
    for (qsizetype comma = list.indexOf(QLatin1Char(',')); comma >= 0; comma = list.indexOf(QLatin1Char(','), from)) {
        const QString entry = list.mid(from, comma - from).trimmed();
        bool ok = false;
        const int v = entry.toInt(&ok);
        out << (ok ? std::optional<int>(v) : std::nullopt);
        from = comma + 1;
    }
    return out;
}

int frmDisplayOutPatient::listedRows() const { return grdDispWindow->rowCountData(); }

QString frmDisplayOutPatient::listed(int row, const QString& column) const
{
    // Reads m_rs, the result as fetched, rather than the grid, so a column left out by the setup
    // layout can still be read by name; out-of-range rows and unknown columns give "".
    if (row < 0 || row >= m_rs.rowCount() || !m_rs.hasColumn(column))
        return QString("");
    return m_rs.text(row, column);
}

void frmDisplayOutPatient::Data_Displayer()
{
    // The text goes as typed (not trimmed); the procedure binds it, so an apostrophe is only text.
    const QString text = txtSearchStr->text();
    // Mode 3 searches walk-in cash patients; any other Mode searches registered out-patients.
    m_rs = Mode == 3 ? connection().call(QStringLiteral("CLINICAL_AREA..sp_SearchCashPatient"), {text})
                     : connection().call(QStringLiteral("CLINICAL_AREA..sp_Search_SubRegisteredOPD"), {text});
    showList();
}

void frmDisplayOutPatient::showList()
{
    // The flag is saved and put back afterwards rather than set to true, so a caller that had
    // already cleared it finds it still cleared.
    const bool write = gblnDisplayWriteEnabled;
    gblnDisplayWriteEnabled = false; // binding moves the current cell: that is no user's move
    if (m_setupLayout) {
        // The setup layout binds a copy that holds only the named columns, in display order, and
        // fills a column with no result name with empty text. Row indexes stay those of m_rs,
        // which listed and closingSteps rely on.
        std::vector<QVariantList> rows;
        rows.reserve(size_t(m_rs.rowCount()));
        for (int r = 0; r < m_rs.rowCount(); ++r) {
            QVariantList row;
            for (const QString& c : m_layoutColumns)
                row << (c.isEmpty() ? QVariant(QString()) : m_rs.value(r, c));
            rows.push_back(std::move(row));
        }
        QStringList names = m_layoutColumns;
        // Unnamed columns are named "_0", "_1" and so on by position, so the copy's column names
        // do not repeat.
        for (int c = 0; c < names.size(); ++c) {
            if (names[c].isEmpty())
                names[c] = QStringLiteral("_%1").arg(c);
        }
        grdDispWindow->bind(qdb::RecordSet(names, std::move(rows)), grdDispWindow->hasFixedFirstColumn());
    } else {
        grdDispWindow->bind(m_rs, true);
    }
    // m_heights[k] sets listed row k-1; entries for rows past the end of the list are skipped.
    for (int k = 1; k < m_heights.size(); ++k) {
        if (m_heights[k] && k - 1 < listedRows())
            grdDispWindow->setRowHeight(k - 1, qui::tw(*m_heights[k]));
    }
    gblnDisplayWriteEnabled = write;
}

void frmDisplayOutPatient::txtSearchStr_Change()
{
    // Only the user's typing searches here: WriteToBox and ensureLoaded change the text with this
    // flag cleared or with signals blocked. With AutoSearch off, the search waits for Enter.
    if (gblnDisplayWriteEnabled && chkAutoSearch->isChecked())
        Data_Displayer();
}

void frmDisplayOutPatient::WriteToBox()
{
    // Cleared first so that setting the box's text does not start a search and moving the current
    // cell does not call back into this method.
    gblnDisplayWriteEnabled = false;
    // Painting is held off across the text and cell changes, then restored to its previous state.
    const bool updates = grdDispWindow->updatesEnabled();
    grdDispWindow->setUpdatesEnabled(false);
    const int col = grdDispWindow->currentColumn();
    const int row = grdDispWindow->currentRowIndex();
    // The name of the row (a walk-in's hospital number), read by name whatever the layout.
    txtSearchStr->setText(listed(row, Mode == 3 ? QStringLiteral("HospNum") : QStringLiteral("FullName")));
    // The cell is set again on the same row, falling back to column 0 when no column was current.
    grdDispWindow->setCurrentCell(row, col < 0 ? 0 : col);
    Highlight_SelectedRow();
    grdDispWindow->setUpdatesEnabled(updates);
    gblnDisplayWriteEnabled = true;
}

void frmDisplayOutPatient::Highlight_SelectedRow()
{
    const int row = grdDispWindow->currentRowIndex();
    if (row >= 0)
        grdDispWindow->selectRow(row);
}

void frmDisplayOutPatient::HighLight_DisplayRow(int intRow, bool IsHighlight)
{
    const int row = intRow - 1; // the header is row 0
    if (row < 0 || row >= listedRows())
        return;
    const int current = grdDispWindow->currentRowIndex();
    // Cyan marks the row and white clears it; the current cell is then put back on the current
    // row's last column.
    grdDispWindow->setRowColors(row, IsHighlight ? qui::rgb(0, 255, 255) : qui::rgb(255, 255, 255));
    grdDispWindow->setCurrentCell(current, grdDispWindow->columnCount() - 1);
}

void frmDisplayOutPatient::HitSelect()
{
    // With AutoSearch on, the list already follows the text, so Enter chooses the current row;
    // with no rows listed it does nothing.
    if (!chkAutoSearch->isChecked()) {
        Data_Displayer(); // Enter searches by hand
        return;
    }
    if (listedRows() > 0)
        chooseRow();
}

void frmDisplayOutPatient::grdDispWindow_SelChange()
{
    // A move the user makes in the list (binding a new list is none).
    if (gblnDisplayWriteEnabled && grdDispWindow->hasFocus())
        WriteToBox();
}

void frmDisplayOutPatient::grdDispWindow_GotFocus()
{
    // On entering the list, the first listed row's colours are set to white and the current row's
    // name is copied into the search box.
    if (listedRows() == 0)
        return;
    HighLight_DisplayRow(1, false);
    WriteToBox();
}

void frmDisplayOutPatient::chooseRow()
{
    // Mode 3 rows are identified by hospital number and all others by registration number; both go
    // into IDNum.
    const int row = grdDispWindow->currentRowIndex();
    IDNum = listed(row, Mode == 3 ? QStringLiteral("HospNum") : QStringLiteral("IDNum"));
    gblnDisplaySelected = true;
    // accept() goes through done, so closingSteps runs straight after, while this row is still
    // current.
    accept();
}

void frmDisplayOutPatient::reject() { QDialog::reject(); }

void frmDisplayOutPatient::done(int r)
{
    // The dialog closes first; the lookups in closingSteps run after it, and only for a showing
    // that was loaded.
    QDialog::done(r);
    if (!m_loaded)
        return;
    // If a lookup throws, the per-showing flags are still reset so the next showing loads afresh,
    // and the error passes on to the caller.
    try {
        closingSteps();
    } catch (...) {
        Proc = false;
        Neb = false;
        m_loaded = false;
        throw;
    }
}

void frmDisplayOutPatient::closingSteps()
{
    // Found is cleared first, so it stays false for a showing that chose nothing or whose lookup
    // returns no row; the other outputs then keep their previous values.
    Found = false;
    if (gblnDisplaySelected) {
        const int row = grdDispWindow->currentRowIndex();
        if (Mode == 3) {
            const qdb::RecordSet rs = connection().call(QStringLiteral("CLINICAL_AREA..sp_pulmoSearch_FullCashPatient"),
                                                        {listed(row, QStringLiteral("HospNum"))});
            if (!rs.isEmpty()) {
                Found = true;
                HospNum = rs.text(0, "HospNum");
                // The full name is built as "Last, First Middle"; the other mode's procedure
                // returns it as a single column.
                fullname = rs.text(0, "LastName") + ", " + rs.text(0, "FirstName") + " " + rs.text(0, "MiddleName");
            }
        } else {
            const qdb::RecordSet rs = connection().call(QStringLiteral("CLINICAL_AREA..sp_Search_FullRegisteredOPD"),
                                                        {listed(row, QStringLiteral("IDNum")).trimmed()});
            if (!rs.isEmpty()) {
                Found = true;
                IDNum = rs.text(0, "IDNum");
                HospNum = rs.text(0, "HospNum");
                fullname = rs.text(0, "fullname");
                AccountNum = rs.text(0, "AccountNum");
                // CompanyIsNull tells a null Company apart from an empty one, which the text alone
                // cannot do.
                CompanyIsNull = rs.value(0, "Company").isNull();
                Company = rs.text(0, "Company");
                DcrDate = fullStamp(rs.value(0, "DcrDate"));
                AdmDate = fullStamp(rs.value(0, "AdmDate"));
            }
        }
    }
    // gblnDisplaySelected is not cleared here; ensureLoaded clears it at the next showing's load.
    Proc = false;
    Neb = false;
    m_loaded = false;
}

void frmDisplayOutPatient::showEvent(QShowEvent* e)
{
    // Loads now if the opener touched nothing before showing the window.
    ensureLoaded();
    QDialog::showEvent(e);
    // Centred on the screen; the caret at the end of the search text.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    txtSearchStr->setCursorPosition(int(txtSearchStr->text().size()));
}

bool frmDisplayOutPatient::eventFilter(QObject* watched, QEvent* event)
{
    // Only the first focus-in after a load is handled, because m_caretToEnd is cleared at once.
    if (watched == txtSearchStr && m_caretToEnd && qui::focusMovedIn(txtSearchStr, event)) {
        // the showing's focus may select the text: the caret goes to its end instead
        m_caretToEnd = false;
        QTimer::singleShot(0, txtSearchStr, [box = txtSearchStr] { box->setCursorPosition(int(box->text().size())); });
    }
    if (watched == txtSearchStr && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString text = txtSearchStr->text();
        switch (k->key()) {
        case Qt::Key_Return:
        // Enter is consumed so the box does nothing else with it; HitSelect either searches or
        // chooses.
        case Qt::Key_Enter: qui::guard(this, tr("Choose"), [this] { HitSelect(); }); return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete: {
            // A search runs before the key acts, on the text as it still stands, when one
            // character is left or when Delete is about to clear a wholly selected text. The
            // change the key then makes reaches txtSearchStr_Change as usual.
            const bool wholeSelected = !text.isEmpty() && txtSearchStr->selectedText() == text;
            if (text.size() == 1 || (k->key() == Qt::Key_Delete && wholeSelected))
                qui::guard(this, tr("Search"), [this] { Data_Displayer(); });
            return false; // the key then acts
        }
        case Qt::Key_Down:
            if (listedRows() > 0) {
                // flex rows: more than two in all (the header and two or more listed) -> row 2
                grdDispWindow->setCurrentRowIndex(listedRows() >= 2 ? 1 : 0);
                grdDispWindow->setFocus(Qt::OtherFocusReason);
                if (!grdDispWindow->hasFocus()) // the window is not active (yet): the list's own steps
                    qui::guard(this, tr("Search"), [this] { grdDispWindow_GotFocus(); });
            }
            // Down is consumed even when the list is empty.
            return true;
        default: break;
        }
    }
    if (watched == grdDispWindow) {
        if (qui::focusMovedIn(grdDispWindow, event)) {
            qui::guard(this, tr("Search"), [this] { grdDispWindow_GotFocus(); });
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
            txtSearchStr->selectAll();
            txtSearchStr->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace modMain {

void SetupDisplayerWindow(int, int, int cols, int, int fixedCols, int, const QString& format, const QString& helpText,
                          const QString& colWidths, const QString& rowHeights, const QString& caption)
{
    // The single instance is prepared in place; the row counts, the fixed-row count and the two
    // leading arguments are dropped.
    qui::instance<frmDisplayOutPatient>()->setupLayout(cols, fixedCols, format, helpText, colWidths, rowHeights, caption);
}

} // namespace modMain
