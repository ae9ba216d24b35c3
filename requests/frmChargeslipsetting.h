#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;

// The next charge slip number: the counter the request saves number their slips from. Proceed (a
// click on "Proceed", Enter in the box) stores a whole number from 1 that no slip reference carries
// and that is above every number issued, closes the window and shows the number on the main window;
// otherwise the window says why and stays. Esc closes it with the counter unchanged.
class frmChargeslipsetting : public QDialog {
    Q_OBJECT
public:
    explicit frmChargeslipsetting(QWidget* parent = nullptr);

    void Form_Load();
    // True when a slip reference already carries the number.
    bool Get_Refnum(const QString& number);
    void Proceed();

    QLabel* picBanner = nullptr;
    QLabel* picIcon = nullptr;
    QLabel* lblNotice = nullptr;
    QLineEdit* txtChargeslip = nullptr;
    QFrame* picButton = nullptr;
    QLabel* Label2 = nullptr; // "Proceed"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void setProceedColor(bool purple);
    bool m_purple = false;
};
