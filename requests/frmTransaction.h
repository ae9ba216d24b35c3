#pragma once
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace qui {
class ListGrid;
}

// The request transaction list (client TRAVO): the department's transactions that a search text
// finds, coloured cash or charge and marked processed (request form printed) or not; "Print Request
// Form" (a click, a double-click on the list or a character key in it) prints the current row's
// request form and, once the viewer printed it, marks that transaction printed. No title bar; the
// small button at the top right closes it. It lists the empty text's transactions while it loads
// (with "No Patient Found." before it shows when there are none). A new window for each opening.
class frmTransaction : public QWidget {
    Q_OBJECT
public:
    explicit frmTransaction(QWidget* parent = nullptr);

    // Runs the search for the search box's text and fills the list; a search that finds nothing
    // sets the marker to "0", says "No Patient Found." and leaves the list as it was. A search that
    // fills the list clears the marker.
    void ShowList();
    // Print Request Form for the current row.
    void Label2_Click();
    void tlbbtnSearch_Click() { ShowList(); }
    void ToolbarButton2_Click() { close(); }

    // The text marker: "0" once a search found nothing, until a search fills the list.
    QString marker() const { return m_marker; }

    // Grid columns the window reads.
    static constexpr int kHospNumColumn = 2;
    static constexpr int kReferenceColumn = 9;
    static constexpr int kPrintedColumn = 10;

    QLabel* lblSearch = nullptr;
    QLineEdit* txtTextSearch = nullptr;
    QToolButton* tlbbtnSearch = nullptr;
    QToolButton* ToolbarButton2 = nullptr;
    QGroupBox* fraList = nullptr;
    qui::ListGrid* grdList = nullptr;
    QList<QPixmap> ImageList1; // picture 1: unprocessed, picture 2: processed
    QLabel* imgHint = nullptr;
    QLabel* lblHint = nullptr;
    QLabel* imgButton = nullptr; // the button-shaped picture under Label2
    QLabel* Label2 = nullptr; // "Print Request Form"

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void legend();

    QString m_marker;
};
