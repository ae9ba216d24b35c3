/*
 * Builds the modal pick list and two connection helpers used by the drug components. prepare()
 * stores the caller's query and key column, widens the window to fit the columns and runs the
 * first search; after that, every edit of the search box runs the query again through runSearch(),
 * which rebinds the grid and updates the count and Select. choose() records the key column of a
 * row and accepts; Select and the grid's activated signal both end a showing through it, while
 * Cancel clears the choice. componentDb() prefers the program's current connection to a handed
 * one, and probeConnection() turns a failed probe into false instead of an exception.
 */
#include "platform/components/PickList.h"

#include "platform/db/Database.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/TextStart.h"
#include "platform/ui/Twips.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qcomp {

// The text is read once, here, so later typing in the box does not change the key; a null box
// gives an empty key.
KeyText::KeyText(const QLineEdit* box) : text(box ? box->text() : QString()) {}

// The backslash is escaped first, because otherwise the backslashes added for % and _ would be
// doubled as well. Example: "10%_A" becomes "10\%\_A%", which with ESCAPE '\' matches only texts
// that begin with the literal "10%_A".
QString likePrefix(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('%'), QLatin1String("\\%"));
    s.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return s + QLatin1Char('%');
}

PickListWindow::PickListWindow(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(qui::twSize(7800, 5400));
    resize(qui::twSize(9000, 6600));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    QFont tf(QStringLiteral("Tahoma"));
    tf.setPointSize(14);
    tf.setBold(true);
    lblTitle->setFont(tf);

    lblHospital = new QLabel(this);
    lblHospital->setObjectName("lblHospital");
    QFont hf(QStringLiteral("Arial"));
    hf.setPointSizeF(9.75);
    hf.setBold(true);
    hf.setItalic(true);
    lblHospital->setFont(hf);
    qui::setForeColor(lblHospital, qui::rgb(128, 0, 0));

    auto* lblSearch = new QLabel(tr("Search:"), this);
    txtSearch = new QLineEdit(this);
    qui::showFromStart(txtSearch);
    txtSearch->setObjectName("txtSearch");
    lblSearch->setBuddy(txtSearch);
    qui::installUpperCase(txtSearch);

    grdList = new qui::ListGrid(this);
    grdList->setObjectName("grdList");
    qui::linkSearchBox(txtSearch, grdList);

    lblCount = new QLabel(this);
    lblCount->setObjectName("lblCount");

    cmdSelect = new QPushButton(tr("&Select"), this);
    cmdSelect->setObjectName("cmdSelect");
    cmdCancel = new QPushButton(tr("&Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    // Enter belongs to the search box and the list, never to a default button.
    for (QPushButton* b : {cmdSelect, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* top = new QVBoxLayout(this);
    top->addWidget(lblTitle);
    top->addWidget(lblHospital);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(lblSearch);
    searchRow->addWidget(txtSearch, 1);
    top->addLayout(searchRow);
    top->addWidget(grdList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblCount, 1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);

    // textEdited fires only for the user's typing, not for setText(), so prepare() runs the first
    // search itself.
    connect(txtSearch, &QLineEdit::textEdited, this, [this] { qui::guard(this, tr("Search"), [this] { runSearch(); }); });
    connect(txtSearch, &QLineEdit::returnPressed, this,
            [this] { qui::guard(this, tr("Search"), [this] { txtSearch_Return(); }); });
    connect(grdList, &qui::ListGrid::activated, this, [this](int row) { choose(row); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void PickListWindow::prepare(const QString& caption, const QString& hospital, const QString& searchText, Query query,
                             int keyColumn, const QList<int>& widthsTw)
{
    setWindowTitle(caption);
    lblTitle->setText(caption);
    lblHospital->setText(hospital);
    lblHospital->setVisible(!hospital.isEmpty());
    txtSearch->setText(searchText);
    m_query = std::move(query);
    m_keyColumn = keyColumn;
    // The choice is reset so that a previous showing's key never carries over into this one.
    m_chosen = false;
    m_chosenKey.clear();
    grdList->setColumnWidthsTw(widthsTw);
    int listTw = 0;
    for (int w : widthsTw)
        listTw += w;
    // Example: widths {1500, 3000, 0} sum to 4500 twips, and 4500 + 1200 = 5700 twips, converted
    // to pixels by qui::tw. The window only grows to this width; it never shrinks.
    const int wanted = qui::tw(listTw + 1200); // the columns, the scroll bar and the margins
    if (width() < wanted)
        resize(wanted, height());
    // A showing ends Rejected unless choose() accepts it.
    setResult(QDialog::Rejected);
    // A search runs at once, so the list is filled for the handed search text before the window
    // appears.
    runSearch();
}

void PickListWindow::runSearch()
{
    // Before any prepare() there is no query, and the list is left as it is.
    if (!m_query)
        return;
    // The query gets the text without surrounding blanks, so blanks typed around it do not change
    // the result.
    const qdb::RecordSet rs = m_query(txtSearch->text().trimmed());
    grdList->bind(rs);
    const int n = grdList->rowCountData();
    if (n == 0)
        lblCount->setText(tr("Nothing matches the search text."));
    else
        lblCount->setText(n == 1 ? tr("1 record") : tr("%1 records").arg(n));
    // Select is enabled only while the list has rows, which matches the range that choose()
    // accepts.
    cmdSelect->setEnabled(n > 0);
}

bool PickListWindow::selectKey(const QString& key)
{
    // The rows are scanned in order and the key column is compared without case; the first match
    // is made current, and its result is what setCurrentRowIndex reports.
    for (int r = 0; r < grdList->rowCountData(); ++r) {
        if (grdList->text(r, m_keyColumn).compare(key, Qt::CaseInsensitive) == 0)
            return grdList->setCurrentRowIndex(r);
    }
    return false;
}

void PickListWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Focus and selection are set after the base show, so the user's first keystroke replaces the
    // handed search text.
    txtSearch->setFocus(Qt::OtherFocusReason);
    txtSearch->selectAll();
}

void PickListWindow::txtSearch_Return()
{
    runSearch();
    // Row 0 becomes current and focus moves to the grid only when the search found rows; with none
    // found, focus stays in the search box.
    if (grdList->rowCountData() > 0) {
        grdList->setCurrentRowIndex(0);
        grdList->setFocus(Qt::OtherFocusReason);
    }
}

void PickListWindow::choose(int row)
{
    if (row < 0 || row >= grdList->rowCountData())
        return; // the empty list: nothing to choose
    // The key is stored before accept(), so chosenKey() already holds it when the modal showing
    // returns.
    m_chosenKey = grdList->text(row, m_keyColumn);
    m_chosen = true;
    accept();
}

// A current row index outside the list is ignored by choose(), so Select with no current row does
// nothing.
void PickListWindow::cmdSelect_Click() { choose(grdList->currentRowIndex()); }

void PickListWindow::cmdCancel_Click()
{
    m_chosen = false;
    m_chosenKey.clear();
    reject();
}

} // namespace qcomp

namespace qcomp {

// The program's current connection wins even when one is handed; the handed one is used only when
// none is current, and with neither there is a DbError naming `who`.
qdb::Database& componentDb(qdb::Database* handed, const QString& who)
{
    if (qdb::Database* d = qdb::Database::current())
        return *d;
    if (handed)
        return *handed;
    throw qdb::DbError(who, QStringLiteral("there is no database connection"));
}

// The probes run in order and the first DbError skips the rest. A DbError from componentDb itself
// is caught the same way, logged with qWarning and answered false. With an empty probe list the
// result is true whenever a connection exists.
bool probeConnection(qdb::Database* handed, const QString& who, const QStringList& probes)
{
    try {
        qdb::Database& d = componentDb(handed, who);
        for (const QString& sql : probes)
            d.query(sql);
        return true;
    } catch (const qdb::DbError& e) {
        qWarning("%s: cannot connect: %s", qPrintable(who), e.what());
        return false;
    }
}

} // namespace qcomp
