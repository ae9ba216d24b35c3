#pragma once
#include "platform/db/Money.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "CDF": the patient's CDF details beside request entry. ComputeCDF hands it the five figures (kept
// after the window closes, until the next ComputeCDF); its load writes them into the boxes.
class frmCdfViewing : public QDialog {
    Q_OBJECT
public:
    explicit frmCdfViewing(QWidget* parent = nullptr);

    void setHospBill(qdb::Money m) { m_hospBill = m; }
    void setTotalCDF(qdb::Money m) { m_totalCDF = m; }
    void setPaidCDF(qdb::Money m) { m_paidCDF = m; }
    void setCDFBalance(qdb::Money m) { m_cdfBalance = m; }
    void setNetHospBill(qdb::Money m) { m_netHospBill = m; }
    // Read by the opener that hands the figures on (the window itself shows them only).
    qdb::Money hospBill() const { return m_hospBill; }
    qdb::Money totalCDF() const { return m_totalCDF; }
    qdb::Money paidCDF() const { return m_paidCDF; }
    qdb::Money cdfBalance() const { return m_cdfBalance; }
    qdb::Money netHospBill() const { return m_netHospBill; }

    void Form_Load();
    void cmdClose_Click();

    QLineEdit* txtHospBill = nullptr;
    QLineEdit* txtTotalCDF = nullptr;
    QLineEdit* txtPaidCDF = nullptr;
    QLineEdit* txtCDFBalance = nullptr;
    QLineEdit* txtNetHospBill = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    qdb::Money m_hospBill, m_totalCDF, m_paidCDF, m_cdfBalance, m_netHospBill;
};
