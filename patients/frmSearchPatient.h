#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace qui {
class ListGrid;
}

// "Patient List": the nursing stations' search over the current in-patients or out-patients,
// searched again on every key. A click on a patient marks the row, checks the patient and the stay
// through the patient search component and sets the room class; a double-click first refuses an
// out-patient whose bill is closed. Nothing in the program opens it.
class frmSearchPatient : public QWidget {
    Q_OBJECT
public:
    explicit frmSearchPatient(QWidget* parent = nullptr);

    void SearchPatients();
    void MSHFlexList_Click();
    void MSHFlexList_DblClick();
    void tmrBlink_Timer();
    void Form_Resize();
    // Entering a search box: box 0 empties all three, box 1 or 2 the other two.
    void txtSearch_GotFocus(int index);

    // ">" on the marked row, " " on a row marked before, "" elsewhere.
    QString markerText(int row) const;
    int markedRow() const { return m_marked; }
    int blinkImage() const { return m_blink; } // 0 first image, 1 second

    QGroupBox* fraHeader = nullptr;
    QLabel* imgBlink = nullptr;
    QGroupBox* fraPatientType = nullptr;
    QRadioButton* optPatientType[2] = {};
    QWidget* picPanel = nullptr;
    QLineEdit* txtSearch[3] = {};
    QPushButton* cmdSearch = nullptr;
    QWidget* Frame3 = nullptr;
    QLabel* Label7[3] = {};
    QLabel* Image2 = nullptr;
    QLabel* lblProcedures[3] = {};
    qui::ListGrid* MSHFlexList = nullptr;
    QTimer* tmrBlink = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void rowCheck();
    void linksBlue();

    int m_marked = -1;
    int m_blink = 0;
    QPixmap m_images[2];
};
