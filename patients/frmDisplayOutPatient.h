#pragma once
#include "platform/db/RecordSet.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qui {
class ListGrid;
}

// "Displayer Window": the type-ahead picker of registered out-patients. The opener checks that its
// typed text matches any registration, sets Mode (and Proc or Neb), puts its text into txtSearchStr
// (which lists the matches at once) and shows the window modally. Choosing a row (Enter, a double
// click) keeps its registration number in IDNum, sets gblnDisplaySelected and, as the window closes,
// looks the registration up in full (Found, HospNum, ... below) for the opener to write into its own
// controls. Cancel, Esc and the close box choose nothing. One instance for the run; Mode and IDNum
// keep their values from one showing to the next, Proc and Neb are False again after each.
class frmDisplayOutPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmDisplayOutPatient(QWidget* parent = nullptr);

    // Written by the opener
    int Mode = 1; // 1 registered out-patients, 3 walk-in (cash) patients
    bool Proc = false; // the opener is the patient ledger
    bool Neb = false; // the opener is the nebulization record
    // Read and written
    QString IDNum; // registration number of the row chosen last

    // The chosen registration in full, read back after a showing that chose one (Found).
    bool Found = false;
    QString HospNum, fullname, AccountNum, Company, DcrDate, AdmDate; // dates "mm/dd/yyyy hh:mm:ss AMPM"
    bool CompanyIsNull = true;

    // The window's load: runs once per showing, at the opener's first touch (SetupDisplayerWindow or
    // the search text). The flags, the load layout of the list, an empty search box.
    void ensureLoaded();

    void Data_Displayer();
    void WriteToBox();
    void HitSelect();
    void HighLight_DisplayRow(int intRow, bool IsHighlight); // intRow counts the header row as row 0
    void Highlight_SelectedRow();
    void InitGrid();

    // What modMain.SetupDisplayerWindow sets (the grid's rows follow the list; fixed rows are one).
    void setupLayout(int columns, int fixedColumns, const QString& format, const QString& help, const QString& widths,
                     const QString& heights, const QString& caption);

    // A comma list: the entries each ended by a comma, read left to right; an empty entry gives
    // nullopt (leave unchanged); a text after the last comma is not an entry.
    static QList<std::optional<int>> commaList(const QString& list);

    // Rows of the list below the header (0 when empty).
    int listedRows() const;
    // The value of a result column, by name, of a listed row ("" out of range).
    QString listed(int row, const QString& column) const;

    void reject() override; // "&Cancel", Esc, the close box: no choice
    void done(int r) override;

    QLabel* lblTitle = nullptr;
    QLabel* lblSTitle = nullptr;
    QLineEdit* txtSearchStr = nullptr;
    QPushButton* cmdSearch = nullptr; // "&Cancel"
    QGroupBox* fraTable = nullptr; // "Patients Table"
    qui::ListGrid* grdDispWindow = nullptr;
    QCheckBox* chkAutoSearch = nullptr;
    QLabel* lblHelpTip = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void txtSearchStr_Change();
    void grdDispWindow_SelChange();
    void grdDispWindow_GotFocus();
    void chooseRow();
    void closingSteps();
    void showList();

    bool m_loaded = false;
    bool m_caretToEnd = false; // the showing's first focus in the search box puts the caret at the end
    bool m_setupLayout = false; // SetupDisplayerWindow's layout: its columns are the named ones
    QStringList m_layoutColumns; // the result columns the grid shows, in order (setup layout)
    QList<std::optional<int>> m_heights;
    qdb::RecordSet m_rs; // the list as listed
};

namespace modMain {
// Prepares the picker before it is shown (loads it first): caption and both titles (the caption
// followed by three blanks), the grid's shape and format string, the help text, the column widths
// and row heights (comma lists). The first two and the row count are not used.
void SetupDisplayerWindow(int unused1, int unused2, int cols, int rows, int fixedCols, int fixedRows, const QString& format,
                          const QString& helpText, const QString& colWidths, const QString& rowHeights, const QString& caption);
} // namespace modMain
