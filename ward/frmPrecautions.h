#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QTextEdit;

// "Precautions Entry": the precautions to be taken for a patient, kept with the patient's history
// (the out-patient history for a registration number ending in "B", else the in-patient history).
// Edit unlocks the text; Save asks for a confirmation and a co-signer, then updates the existing
// history row. The request windows open it modally with the patient's number.
class frmPrecautions : public QDialog {
    Q_OBJECT
public:
    explicit frmPrecautions(QWidget* parent = nullptr);

    QString IDNum; // written by the opener before the load

    // The precautions of the number ("" when there are none, or after a failure it told).
    QString GetPrecaution(const QString& number);
    // One row of the stations' log, with the server's time and the workstation's name; errors are
    // ignored.
    void SaveLog(const QString& number, const QString& remarks, const QString& userID, const QString& stationID);

    void Form_Load();
    void cmdBtn_Click(int index); // 0 Close, 1 Edit / Save

    QTextEdit* txtPrecautions = nullptr;
    QPushButton* cmdBtn[2] = {nullptr, nullptr};

private:
    void save();
};
