#pragma once
#include "platform/report/Report.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTimer;

namespace qrep {

class PageWidget;

// Shows the report in a new modal viewer window (maximised, with the caption given, at page width,
// the group tree as asked) and returns once the window has closed. With directPrint the report goes
// to the printer at once, with no window and no dialog. Failures throw ReportError.
// Returns true when the report was printed: sent to a printer, or its PDF written where no printer is
// installed (from the viewer's Print, or at once); false when the viewer closed without printing.
bool showReport(std::shared_ptr<Report> report, bool showGroupTree, const QString& caption, bool directPrint);

// The report viewer control: a tool row (first/previous/next/last page, page number, zoom), the group
// tree at the left (when asked for) and the current page. It shows the report it is given as its
// source, laid out by the report runtime.
class ReportView : public QWidget {
    Q_OBJECT
public:
    enum Zoom { PageWidth = 1, WholePage = 2 }; // other levels are percentages (25 to 400)

    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    void setReportSource(std::shared_ptr<Report> report);
    std::shared_ptr<Report> reportSource() const { return m_report; }
    // Lays the report out and shows its first page; a long report is laid out in the background and
    // its later pages come as they are ready (the page label says "of N+" until all are). Failures
    // of the open and the query throw ReportError; a layout failure found later is told in a message.
    void viewReport();
    bool layingOut() const;
    // Waits until every page is laid out (the viewer then holds the whole document).
    void waitForLayout();
    // Prints the report (see qrep::printReport): on the default printer, or through the printer
    // dialog. False when the person cancelled the dialog.
    bool printReport(bool withDialog = false);

    int pageCount() const;
    int currentPage() const { return m_page; } // from 0
    void showPage(int page);
    void showFirstPage() { showPage(0); }
    void showPreviousPage() { showPage(m_page - 1); }
    void showNextPage() { showPage(m_page + 1); }
    void showLastPage() { showPage(pageCount() - 1); }

    void setZoomLevel(int level);
    int zoomLevel() const { return m_zoom; }
    qreal scale() const; // screen pixels per point at the current zoom

    void setDisplayGroupTree(bool on);
    bool displayGroupTree() const { return m_groupTreeShown; }
    void setEnableGroupTree(bool on);

    // Room kept free at the left of the tool row (for buttons the window lays over it).
    void setToolbarIndent(int pixels);

    QTreeWidget* groupTree() const { return m_tree; }
    QLabel* pageLabel() const { return m_pageLabel; }
    const Document* document() const { return m_doc; }

signals:
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void updatePage();
    void fillTree();
    void treeItemClicked(QTreeWidgetItem* item);

    void pollLayout();

    std::shared_ptr<Report> m_report;
    const Document* m_doc = nullptr;
    std::unique_ptr<Document> m_preview; // the pages laid out so far, while the rest are
    QTimer* m_poll = nullptr;
    int m_page = 0;
    int m_zoom = PageWidth;
    bool m_groupTreeShown = false;
    QWidget* m_toolRow = nullptr;
    QWidget* m_indent = nullptr;
    QToolButton *m_first = nullptr, *m_prev = nullptr, *m_next = nullptr, *m_last = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QSplitter* m_split = nullptr;
    QTreeWidget* m_tree = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageWidget* m_pageWidget = nullptr;
};

} // namespace qrep

// The report viewer window: the report of its opener in the viewer control, "&Print", and "&More"
// with a panel of three export icons. A new instance for every showing.
class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr);
    ~frmReportViewer() override;

    // The report shown (the opener's current report).
    void setReport(std::shared_ptr<qrep::Report> report);
    std::shared_ptr<qrep::Report> report() const { return m_report; }
    // Write-only in use; both false until set.
    void setShowGroupTree(bool on) { m_showGroupTree = on; }
    void setDirectPrint(bool on) { m_directPrint = on; }
    bool showGroupTree() const { return m_showGroupTree; }
    bool directPrint() const { return m_directPrint; }

    // The save dialog (dlgOpen1): returns the chosen file name, or empty when cancelled. Tests put
    // their own in place; nullptr restores the real dialog.
    using SaveDialog = std::function<QString(QWidget* parent, const QString& filter, const QString& previous)>;
    static void setSaveDialog(SaveDialog dialog);

    static QString excelFilter() { return QStringLiteral("Microsof Excel (*.xls)"); }
    static QString richTextFilter() { return QStringLiteral("Rich Text Format (*.rtf)"); }

    qrep::ReportView* CRViewer1 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdMore = nullptr;
    QFrame* pctMore = nullptr;
    QLabel* imgPrint = nullptr;
    QLabel* imgExcel = nullptr;
    QLabel* imgRTF = nullptr;
    QLabel* lblPrint = nullptr;
    QLabel* lblExcel = nullptr;
    QLabel* lblRTF = nullptr;

    // Handlers (tests call them as a click would).
    void Form_Load();
    void cmdPrint_Click();
    void cmdMore_Click();
    void imgPrint_Click();
    void imgExcel_Click();
    void imgRTF_Click();

    QString lastExportFile() const { return m_lastFile; }
    // True once the window printed its report: sent to a printer, or its PDF written where no
    // printer is installed. Exports do not count; a cancelled printer dialog does not either.
    bool printed() const { return m_printed; }

signals:
    // The window is unloading: its opener lets go of the report.
    void unloaded();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void exportAs(qrep::ExportFormat format, const QString& filter, const QString& suffix);

    std::shared_ptr<qrep::Report> m_report;
    bool m_showGroupTree = false;
    bool m_directPrint = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_printed = false;
    QString m_lastFile;
};

// The bare viewer window: one viewer control filling it, no buttons of its own. The report given to
// its viewer is shared with it: a caller may let go of its own reference at once, and the window
// keeps the report until it closes.
class frmViewReport : public QWidget {
    Q_OBJECT
public:
    explicit frmViewReport(QWidget* parent = nullptr);
    qrep::ReportView* CRViewer1 = nullptr;

    // A new window showing `report` modeless (the report laid out, page 1 shown), deleted when it
    // closes. The window owns its share of the report from here on. Failures throw ReportError and
    // leave no window.
    static frmViewReport* showModeless(std::shared_ptr<qrep::Report> report, const QString& caption);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
