#pragma once
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qui {
class AwayWatch;
class ListGrid;
} // namespace qui
namespace wardrules {
struct CommRow;
}

// "Communication File": the requests that ward nurses sent to this department and that still wait for
// it. Choose turns the current request into a charge request (the request window in nurse-request
// mode); Print Request prints the patient's request form; Recognize (client JAT) prints another
// doctor's order; Revoke revokes the current request. Modeless beside the main window; the list is
// read again whenever the window becomes active again (not on the answer of one of its messages),
// and the window closes when nothing waits.
//
// The buttons act only on the request the user chose. Another workstation may take or revoke it
// while this list shows it: a reload keeps the chosen request current while it is listed and leaves
// no request current once it is gone, and each action asks the database whether the request still
// waits before it acts, telling the user when it does not.
class frmCommunication : public QWidget {
    Q_OBJECT
public:
    explicit frmCommunication(QWidget* parent = nullptr);

    void Form_Load(); // pictures, trail
    // Recognize's visibility, then LoadCommunicationFile.
    bool Form_Activate(bool afresh = false); // false: nothing waits (the window closed itself)
    // Reads the list; with no row the window closes itself. False when it found nothing. A list shown
    // afresh starts on its last row; otherwise the chosen request stays current, or none is when it
    // is no longer listed.
    bool LoadCommunicationFile(bool afresh = false);

    void cmdChoose_Click();
    void cmdPrint_Click();
    void cmdRecognize_Click();
    void cmdRevoke_Click();
    void cmdCancel_Click();

    qui::ListGrid* mfgrdPatient = nullptr;
    QPushButton *cmdRecognize = nullptr, *cmdPrint = nullptr, *cmdRevoke = nullptr, *cmdChoose = nullptr, *cmdCancel = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    wardrules::CommRow currentRow() const;
    // The chosen request, when there is one and it still waits; otherwise the user is told and
    // the list is read again.
    bool chosenStillWaits();
    void tellGone();
    void printForm(const QString& markProcedure, const QString& report);
    void trail(const QString& text);

    bool m_loading = false;
    qui::AwayWatch* m_away = nullptr; // what the window met while it was not the active one
};
