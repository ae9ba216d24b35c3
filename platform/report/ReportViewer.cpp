/*
 * Shows a Report on screen. ReportView holds a toolbar row, a group tree and a scroll area around
 * a PageWidget. viewReport starts the report's background layout and waits for its first page. If
 * the layout is done, m_doc points at the report's own Document. Otherwise it points at m_preview,
 * which a 100 ms timer (pollLayout) keeps adding pages to until the layout ends and the finished
 * document replaces it. updatePage recomputes the page label, the buttons and the scale after
 * every change. frmReportViewer lays Print and More buttons, plus an export panel, over the view;
 * showReport runs it modally and returns whether it printed. frmViewReport is the modeless window,
 * and it drops its share of the report when closed.
 */
#include "platform/report/ReportViewer.h"

#include "platform/report/Printing.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <climits>

namespace qrep {

// The current page, drawn on white at the viewer's scale.
class PageWidget : public QWidget {
public:
    // The opaque-paint attribute works because paintEvent fills the whole rect grey itself, so Qt
    // need not clear the background first.
    explicit PageWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    // Not owned: it points at ReportView's m_doc, and the view sets it to null whenever that
    // document goes away.
    const Document* doc = nullptr;
    int page = 0;
    qreal scale = 1;
    // Margin in pixels around the page on every side; relayout adds it twice to each dimension.
    static constexpr int kGap = 12;

    // pageSize is in points (scale() multiplies by dpi/72 for percent zooms); it is rounded up so
    // the paper covers a partial pixel, e.g. 595.3 × 1.5 = 892.95 gives 893.
    QSize pageSizePx() const
    {
        if (!doc)
            return QSize(0, 0);
        return QSize(int(std::ceil(doc->pageSize.width() * scale)), int(std::ceil(doc->pageSize.height() * scale)));
    }
    void relayout()
    {
        // The scroll area does not resize this widget, so this size is what sets its scroll bars.
        resize(pageSizePx() + QSize(2 * kGap, 2 * kGap));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (!doc || doc->pageCount() == 0)
            return;
        const QRect paper(QPoint(kGap, kGap), pageSizePx());
        // A shadow offset 3 px down and right is drawn first; the paper then covers all of it but
        // the right and bottom edges.
        p.fillRect(paper.translated(3, 3), QColor(0x40, 0x40, 0x40));
        p.fillRect(paper, Qt::white);
        doc->paint(p, page, scale, QPointF(kGap, kGap));
    }
};

ReportView::ReportView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CRViewer1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_toolRow = new QWidget(this);
    m_toolRow->setObjectName(QStringLiteral("toolRow"));
    auto* row = new QHBoxLayout(m_toolRow);
    row->setContentsMargins(4, 3, 4, 3);
    // A zero-width spacer; setToolbarIndent widens it so the Print and More buttons that
    // frmReportViewer lays over the left of this row do not hide the navigation buttons.
    m_indent = new QWidget(m_toolRow);
    m_indent->setFixedWidth(0);
    row->addWidget(m_indent);
    auto tool = [&](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QToolButton(m_toolRow);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    m_first = tool("cmdFirstPage", QStyle::SP_MediaSkipBackward, tr("First page"));
    m_prev = tool("cmdPreviousPage", QStyle::SP_MediaSeekBackward, tr("Previous page"));
    m_pageLabel = new QLabel(m_toolRow);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_pageLabel);
    m_next = tool("cmdNextPage", QStyle::SP_MediaSeekForward, tr("Next page"));
    m_last = tool("cmdLastPage", QStyle::SP_MediaSkipForward, tr("Last page"));
    row->addSpacing(12);
    m_zoomBox = new QComboBox(m_toolRow);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    // The item data is the zoom level itself: the PageWidth or WholePage value, or a percent.
    // setZoomLevel tells them apart by comparing with those two values.
    m_zoomBox->addItem(tr("Page Width"), int(PageWidth));
    m_zoomBox->addItem(tr("Whole Page"), int(WholePage));
    for (int pct : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(pct), pct);
    row->addWidget(m_zoomBox);
    row->addStretch(1);
    outer->addWidget(m_toolRow);

    m_split = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(m_split);
    m_tree->setObjectName(QStringLiteral("grpTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_scroll = new QScrollArea(m_split);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette grey = m_scroll->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m_scroll->setPalette(grey);
    m_scroll->setBackgroundRole(QPalette::Window);
    m_scroll->setAutoFillBackground(true);
    m_pageWidget = new PageWidget(m_scroll);
    m_scroll->setWidget(m_pageWidget);
    // The page widget keeps the size relayout gives it, so a page larger than the viewport scrolls
    // instead of shrinking.
    m_scroll->setWidgetResizable(false);
    m_split->addWidget(m_tree);
    m_split->addWidget(m_scroll);
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({200, 800});
    // Hidden until setDisplayGroupTree(true).
    m_tree->hide();
    outer->addWidget(m_split, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showFirstPage(); });
    connect(m_prev, &QToolButton::clicked, this, [this] { showPreviousPage(); });
    connect(m_next, &QToolButton::clicked, this, [this] { showNextPage(); });
    connect(m_last, &QToolButton::clicked, this, [this] { showLastPage(); });
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) { setZoomLevel(m_zoomBox->itemData(i).toInt()); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) { treeItemClicked(it); });
    // Drives pollLayout while a background layout runs; layingOut() is simply whether this timer
    // is active.
    m_poll = new QTimer(this);
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &ReportView::pollLayout);
    // With no document, this leaves the label empty and all four navigation buttons disabled.
    updatePage();
}

ReportView::~ReportView() = default;

void ReportView::setReportSource(std::shared_ptr<Report> report)
{
    // Polling stops first so that pollLayout never reads a preview of the report being replaced.
    if (m_poll)
        m_poll->stop();
    m_report = std::move(report);
    m_doc = nullptr;
    m_preview.reset();
    m_page = 0;
    m_pageWidget->doc = nullptr;
    m_tree->clear();
    updatePage();
}

void ReportView::viewReport()
{
    if (!m_report)
        throw ReportError(QStringLiteral("The viewer has no report to show."));
    m_poll->stop();
    // Laid out in the background: page 1 shows as soon as it is ready (a short report is simply
    // shown whole), the later pages come as they are laid out.
    m_report->startLayout();
    // Blocks with no time limit until page 1 exists or the layout ends, then allows 100 ms more so
    // that a short report finishes and shows without the "+" in its page count.
    m_report->waitForPages(1);
    if (!m_report->layoutFinished())
        m_report->waitForPages(INT_MAX, 100);
    if (m_report->layoutFinished()) {
        // document() throws ReportError on a failed layout, and that error leaves viewReport to
        // its caller.
        m_doc = &m_report->document();
    } else {
        // The preview is owned by the viewer and holds the pages laid out so far; pollLayout keeps
        // extending it.
        m_preview = std::make_unique<Document>();
        m_report->preview(*m_preview);
        m_doc = m_preview.get();
        m_poll->start();
    }
    m_pageWidget->doc = m_doc;
    m_page = 0;
    fillTree();
    updatePage();
}

bool ReportView::layingOut() const { return m_poll && m_poll->isActive(); }

void ReportView::pollLayout()
{
    // With no preview there is nothing to extend, so the timer has no work left.
    if (!m_report || !m_preview) {
        m_poll->stop();
        return;
    }
    if (m_report->layoutFinished()) {
        m_poll->stop();
        try {
            // The finished document replaces the preview; the preview is reset only after both
            // pointers have moved off it.
            m_doc = &m_report->document();
        } catch (const ReportError& e) {
            // A timer slot cannot pass the error on, so the view is emptied and the message is
            // shown here instead.
            m_doc = nullptr;
            m_pageWidget->doc = nullptr;
            m_preview.reset();
            updatePage();
            qui::msgBox(window(), e.message(), qui::vbCritical);
            return;
        }
        m_pageWidget->doc = m_doc;
        m_preview.reset();
        fillTree();
        updatePage();
        return;
    }
    const int before = m_preview->pageCount();
    m_report->preview(*m_preview);
    // Repaints only when the preview gained pages.
    if (m_preview->pageCount() != before)
        updatePage();
}

void ReportView::waitForLayout()
{
    // Each pass blocks for up to 50 ms, then polls. pollLayout stops the timer once the layout is
    // over or the preview is gone, and that ends the loop.
    while (layingOut()) {
        if (m_report)
            m_report->waitForPages(INT_MAX, 50);
        pollLayout();
    }
}

bool ReportView::printReport(bool withDialog)
{
    if (!m_report)
        throw ReportError(QStringLiteral("The viewer has no report to print."));
    // True unless the print was cancelled.
    return !qrep::printReport(*m_report, window(), withDialog).cancelled;
}

int ReportView::pageCount() const { return m_doc ? m_doc->pageCount() : 0; }

void ReportView::showPage(int page)
{
    if (!m_doc)
        return;
    // With no pages, max(0, -1) gives page 0. The early return keeps the scroll position when the
    // page is already shown; the widget check covers a page number updatePage has not yet copied
    // to the widget.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == m_page && m_pageWidget->page == page)
        return;
    m_page = page;
    updatePage();
    m_scroll->verticalScrollBar()->setValue(0);
    emit pageChanged(m_page);
}

qreal ReportView::scale() const
{
    if (!m_doc)
        return 1;
    // Room is the viewport less the page widget's gaps; e.g. a 1000 × 700 viewport leaves 976 ×
    // 676.
    const QSize room = m_scroll->viewport()->size() - QSize(2 * PageWidget::kGap, 2 * PageWidget::kGap);
    const qreal screen = logicalDpiX() / 72.0;
    switch (m_zoom) {
    case PageWidth: {
        // Leave room for the vertical scroll bar the taller page will need.
        const int w = room.width() - m_scroll->verticalScrollBar()->sizeHint().width();
        // E.g. with 976 px of room and a 17 px scroll bar: 959 / 595 ≈ 1.61. The 0.1 floor keeps a
        // tiny viewport from giving zero or a negative scale.
        return std::max<qreal>(0.1, w / m_doc->pageSize.width());
    }
    case WholePage:
        return std::max<qreal>(0.1, std::min(room.width() / m_doc->pageSize.width(), room.height() / m_doc->pageSize.height()));
    // A percent is scaled by screen points per inch: at 96 dpi and 100%, 96 / 72 ≈ 1.33.
    default: return screen * m_zoom / 100.0;
    }
}

void ReportView::setZoomLevel(int level)
{
    if (level != PageWidth && level != WholePage)
        level = std::clamp(level, 25, 400);
    m_zoom = level;
    const int i = m_zoomBox->findData(level);
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
    updatePage();
}

void ReportView::setDisplayGroupTree(bool on)
{
    m_groupTreeShown = on;
    m_tree->setVisible(on);
    if (on) {
        // The tree gets a quarter of the width, bounded to 120–220 px: at 1000 px it is 220, with
        // at least 200 px left for the page.
        const int tree = std::min(220, std::max(120, width() / 4));
        m_split->setSizes({tree, std::max(200, width() - tree)});
    }
    updatePage();
}

void ReportView::setEnableGroupTree(bool on) { m_tree->setEnabled(on); }

// A negative indent is taken as 0.
void ReportView::setToolbarIndent(int pixels) { m_indent->setFixedWidth(std::max(0, pixels)); }

void ReportView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Page Width and Whole Page depend on the viewport, so each resize recomputes the scale.
    updatePage();
}

void ReportView::updatePage()
{
    const int n = pageCount();
    // While the later pages are being laid out, their number is not known yet.
    m_pageLabel->setText(
        n ? (layingOut() ? tr("Page %1 of %2+").arg(m_page + 1).arg(n) : tr("Page %1 of %2").arg(m_page + 1).arg(n)) : QString());
    m_first->setEnabled(n && m_page > 0);
    m_prev->setEnabled(n && m_page > 0);
    m_next->setEnabled(n && m_page + 1 < n);
    m_last->setEnabled(n && m_page + 1 < n);
    m_pageWidget->page = m_page;
    // Recomputed on every update, so a new zoom, size or document takes effect here.
    m_pageWidget->scale = scale();
    m_pageWidget->relayout();
}

void ReportView::fillTree()
{
    m_tree->clear();
    if (!m_doc)
        return;
    std::vector<QTreeWidgetItem*> items;
    items.reserve(m_doc->groups.size());
    for (const GroupNode& g : m_doc->groups) {
        // Relies on every group's parent index naming an earlier entry of groups, since items
        // holds only the ones made so far.
        QTreeWidgetItem* it = g.parent >= 0 ? new QTreeWidgetItem(items[size_t(g.parent)]) : new QTreeWidgetItem(m_tree);
        it->setText(0, g.label);
        // Page number and y position in page units; treeItemClicked multiplies y by the current
        // scale to scroll there.
        it->setData(0, Qt::UserRole, g.page);
        it->setData(0, Qt::UserRole + 1, g.y);
        items.push_back(it);
    }
}

void ReportView::treeItemClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    showPage(item->data(0, Qt::UserRole).toInt());
    const qreal y = item->data(0, Qt::UserRole + 1).toDouble();
    // Set after showPage, which has just scrolled to the top.
    m_scroll->verticalScrollBar()->setValue(int(y * m_pageWidget->scale));
}

// A picture for the "&More" panel, drawn so the program needs no image file for it.
static QPixmap panelIcon(int kind)
{
    // kind 0 draws a printer; 1 a green "X" badge; any other value a blue "RTF" badge.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == 0) { // printer
        p.setBrush(QColor(0xE8, 0xE8, 0xE8));
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.2));
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(0x90, 0x90, 0x98));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 20, 14, 9));
    } else { // a page with a coloured badge
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.2));
        QPainterPath page;
        page.moveTo(6, 2);
        page.lineTo(20, 2);
        page.lineTo(26, 8);
        page.lineTo(26, 30);
        page.lineTo(6, 30);
        page.closeSubpath();
        p.drawPath(page);
        p.setPen(Qt::NoPen);
        p.setBrush(kind == 1 ? QColor(0x1D, 0x6F, 0x42) : QColor(0x2B, 0x57, 0x9A));
        p.drawRect(QRectF(2, 12, 18, 14));
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(kind == 1 ? 12 : 8);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(2, 12, 18, 14), Qt::AlignCenter, kind == 1 ? QStringLiteral("X") : QStringLiteral("RTF"));
    }
    return pm;
}

bool showReport(std::shared_ptr<Report> report, bool showGroupTree, const QString& caption, bool directPrint)
{
    if (!report)
        throw ReportError(QStringLiteral("There is no report to show."));
    if (directPrint) {
        // Direct printing shows no window; it counts as done when the report was printed or saved
        // as a PDF.
        const PrintOutcome out = printReport(*report);
        return out.printed || !out.pdfPath.isEmpty();
    }
    frmReportViewer* w = qui::fresh<frmReportViewer>();
    w->setReport(std::move(report));
    w->setShowGroupTree(showGroupTree);
    w->setWindowTitle(caption);
    w->setDirectPrint(false);
    w->CRViewer1->setZoomLevel(ReportView::PageWidth);
    // The window deletes itself once closed: what it printed is read as it unloads, or after the
    // showing when it is still there.
    auto printed = std::make_shared<bool>(false);
    // The shared flag outlives the window. unloaded fires on close or destruction, and the
    // QPointer tells whether the window survived showModal.
    QObject::connect(w, &frmReportViewer::unloaded, w, [w, printed] { *printed = w->printed(); });
    const QPointer<frmReportViewer> viewer(w);
    qui::showModal(w);
    return viewer ? viewer->printed() : *printed;
}

} // namespace qrep

// ---------------------------------------------------------------------------------------------
// frmReportViewer
// ---------------------------------------------------------------------------------------------

static frmReportViewer::SaveDialog& saveDialogHook()
{
    // One hook shared by every viewer window; while it is empty the standard save dialog is used.
    static frmReportViewer::SaveDialog hook;
    return hook;
}

void frmReportViewer::setSaveDialog(SaveDialog dialog) { saveDialogHook() = std::move(dialog); }

frmReportViewer::frmReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowTitle(QStringLiteral("VIEW REPORT"));
    resize(1024, 740);
    setWindowState(Qt::WindowMaximized);

    CRViewer1 = new qrep::ReportView(this);
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdMore = new QPushButton(QStringLiteral("&More"), this);
    cmdMore->setObjectName(QStringLiteral("cmdMore"));
    // The buttons sit at fixed places over the view's toolbar row (the view fills the form); More
    // ends at 4 + 72 + 2 + 72 = 150, and the indent of 152 starts the navigation just past it.
    for (QPushButton* b : {cmdPrint, cmdMore})
        b->setFixedSize(72, 25);
    cmdPrint->move(4, 2);
    cmdMore->move(4 + 72 + 2, 2);
    CRViewer1->setToolbarIndent(2 * 72 + 8);

    pctMore = new QFrame(this);
    pctMore->setObjectName(QStringLiteral("pctMore"));
    pctMore->setAutoFillBackground(true);
    QPalette pal = pctMore->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pctMore->setPalette(pal);
    pctMore->setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(pctMore);
    grid->setContentsMargins(8, 8, 12, 8);
    grid->setHorizontalSpacing(10);
    auto icon = [&](QLabel*& img, QLabel*& label, const char* name, int kind, const QString& text, int row) {
        img = new QLabel(pctMore);
        img->setObjectName(QString::fromLatin1(name));
        img->setPixmap(qrep::panelIcon(kind));
        img->setCursor(Qt::PointingHandCursor);
        // QLabel has no click signal, so eventFilter turns a left-button release on an icon into
        // its *_Click handler.
        img->installEventFilter(this);
        label = new QLabel(text, pctMore);
        // "imgPrint".mid(3) is "Print", giving "lblPrint".
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(3));
        grid->addWidget(img, row, 0);
        grid->addWidget(label, row, 1);
    };
    icon(imgPrint, lblPrint, "imgPrint", 0, QStringLiteral("Print report without closing the report window"), 0);
    icon(imgExcel, lblExcel, "imgExcel", 1, QStringLiteral("Export Report to Microsoft Excel Document"), 1);
    icon(imgRTF, lblRTF, "imgRTF", 2, QStringLiteral("Export Report to Rich Text Format"), 2);
    pctMore->adjustSize();
    // Placed just under the More button, which toggles it.
    pctMore->move(cmdMore->x(), cmdMore->y() + cmdMore->height() + 2);
    pctMore->hide();

    connect(cmdPrint, &QPushButton::clicked, this, &frmReportViewer::cmdPrint_Click);
    connect(cmdMore, &QPushButton::clicked, this, &frmReportViewer::cmdMore_Click);
    // Raised so they stay above the view that is resized to cover the whole form.
    cmdPrint->raise();
    cmdMore->raise();
    pctMore->raise();
}

frmReportViewer::~frmReportViewer()
{
    // m_unloaded makes unloaded fire once, whether the close or the destruction comes first.
    if (!m_unloaded) {
        m_unloaded = true;
        emit unloaded();
    }
}

void frmReportViewer::setReport(std::shared_ptr<qrep::Report> report)
{
    m_report = std::move(report);
    CRViewer1->setReportSource(m_report);
}

void frmReportViewer::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Form_Load runs on the first show only.
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

void frmReportViewer::Form_Load()
{
    CRViewer1->setZoomLevel(qrep::ReportView::PageWidth);
    CRViewer1->setDisplayGroupTree(m_showGroupTree);
    CRViewer1->setEnableGroupTree(m_showGroupTree);
    qui::guard(this, QStringLiteral("View Report"), [&] {
        if (m_directPrint)
            m_printed = CRViewer1->printReport() || m_printed;
        CRViewer1->viewReport();
    });
}

void frmReportViewer::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    CRViewer1->setGeometry(0, 0, width(), height());
}

void frmReportViewer::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (!m_unloaded) {
        m_unloaded = true;
        emit unloaded();
    }
}

void frmReportViewer::cmdPrint_Click()
{
    // The printer dialog first (printer, copies, pages); the window closes once the report has gone
    // to the printer. A cancelled dialog or a failed print leaves it open.
    bool printed = false;
    // The window closes only when qui::guard returns true and the print was not cancelled.
    if (qui::guard(this, QStringLiteral("Print Report"), [&] { printed = CRViewer1->printReport(true); }) && printed) {
        m_printed = true;
        close();
    }
}

void frmReportViewer::cmdMore_Click() { pctMore->setVisible(!pctMore->isVisible()); }

// The first icon exports a spreadsheet, as the second does (its label notwithstanding).
void frmReportViewer::imgPrint_Click() { exportAs(qrep::ExportFormat::Excel, excelFilter(), QStringLiteral("xls")); }
void frmReportViewer::imgExcel_Click() { exportAs(qrep::ExportFormat::Excel, excelFilter(), QStringLiteral("xls")); }
void frmReportViewer::imgRTF_Click() { exportAs(qrep::ExportFormat::RichText, richTextFilter(), QStringLiteral("rtf")); }

void frmReportViewer::exportAs(qrep::ExportFormat format, const QString& filter, const QString& suffix)
{
    QString file;
    if (saveDialogHook())
        file = saveDialogHook()(this, filter, m_lastFile);
    else
        file = QFileDialog::getSaveFileName(this, QString(), m_lastFile, filter);
    if (file.isEmpty())
        return; // cancelled: no export
    // A suffix is added only when there is none: "report" becomes "report.xls", while "a.txt" is
    // kept as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += '.' + suffix;
    // Remembered as the next dialog's starting name even when the export then fails.
    m_lastFile = file;
    qui::guard(this, QStringLiteral("Export Report"), [&] {
        if (!m_report)
            throw qrep::ReportError(QStringLiteral("The viewer has no report to export."));
        m_report->exportTo(file, format);
    });
}

bool frmReportViewer::eventFilter(QObject* watched, QEvent* e)
{
    // Only a left-button release on one of the three icons is consumed; every other event goes on
    // to QWidget.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (watched == imgPrint) {
            imgPrint_Click();
            return true;
        }
        if (watched == imgExcel) {
            imgExcel_Click();
            return true;
        }
        if (watched == imgRTF) {
            imgRTF_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------
// frmViewReport
// ---------------------------------------------------------------------------------------------

frmViewReport::frmViewReport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmViewReport"));
    setWindowTitle(QStringLiteral("View Report"));
    resize(1024, 740);
    setWindowState(Qt::WindowMaximized);
    CRViewer1 = new qrep::ReportView(this);
}

frmViewReport* frmViewReport::showModeless(std::shared_ptr<qrep::Report> report, const QString& caption)
{
    if (!report)
        throw qrep::ReportError(QStringLiteral("There is no report to show."));
    frmViewReport* w = qui::fresh<frmViewReport>();
    // If setting up or laying out throws, the window is deleted before the error goes on, so no
    // half-built window is left.
    try {
        if (!caption.isEmpty())
            w->setWindowTitle(caption);
        w->CRViewer1->setReportSource(std::move(report));
        w->CRViewer1->viewReport();
    } catch (...) {
        delete w;
        throw;
    }
    qui::showModeless(w);
    return w;
}

void frmViewReport::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // Closed: the window's share of the report goes (the report ends with its last owner).
    if (e->isAccepted())
        CRViewer1->setReportSource(nullptr);
}

void frmViewReport::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    CRViewer1->setGeometry(0, 0, width(), height());
}
