#pragma once
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
namespace qui {
class ListGrid;
}

// The charge slip search: the department's transactions that a search text finds, one row each,
// coloured cash (an OR number) or charge (a charge slip reference). The list does nothing more.
// Opens centred on its owner with an empty list and the focus in the search box; closes through its
// title bar. A new window for each opening (it deletes itself when closed).
class frmChargeSlipSearch : public QWidget {
    Q_OBJECT
public:
    explicit frmChargeSlipSearch(QWidget* parent = nullptr);

    // Runs the search for the search box's text and fills the list; a search that finds nothing
    // says "No Patient Found." and leaves the list as it was.
    void ShowList();

    // Grid columns the window reads: the reference.
    static constexpr int kReferenceColumn = 8;

    QLabel* lblSearch = nullptr;
    QLineEdit* txtTextSearch = nullptr;
    QGroupBox* fraList = nullptr;
    qui::ListGrid* grdList = nullptr;
    QLabel* imgHint = nullptr;
    QLabel* lblHint = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_placed = false;
};
