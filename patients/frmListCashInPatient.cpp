#include "patients/frmListCashInPatient.h"

#include "patients/MainConnection.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"
#include "requests/frmRequest.h"

#include <QLabel>
#include <QPushButton>
#include <stdexcept>

frmListCashInPatient::frmListCashInPatient(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("List of Patients"));
    setFixedSize(qui::twSize(9525, 6570));
    setAttribute(Qt::WA_DeleteOnClose);

    mfgrdPatient = new qui::ListGrid(this);
    mfgrdPatient->setObjectName("mfgrdPatient");
    qui::placeTw(mfgrdPatient, 120, 120, 9285, 5400);
    auto* hint = new QLabel(QStringLiteral("Double click patient or Click button to choose."), this);
    qui::placeTw(hint, 120, 5700, 5000, 255);
    cmdChoose = new QPushButton(QStringLiteral("&Choose"), this);
    cmdChoose->setObjectName("cmdChoose");
    qui::placeTw(cmdChoose, 6120, 5880, 1560, 495);
    cmdCancel = new QPushButton(QStringLiteral("C&ancel"), this);  // has no action
    cmdCancel->setObjectName("cmdCancel");
    qui::placeTw(cmdCancel, 7800, 5880, 1560, 495);
    for (QPushButton* b : {cmdChoose, cmdCancel})
        b->setAutoDefault(false);
    cmdChoose->setEnabled(false);

    connect(mfgrdPatient, &qui::ListGrid::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            cmdChoose->setEnabled(true);
    });
    connect(mfgrdPatient, &qui::ListGrid::cellPressed, this, [this] { cmdChoose->setEnabled(true); });
    connect(mfgrdPatient, &qui::ListGrid::activated, this,
            [this] { qui::guard(this, tr("Choose"), [this] { cmdChoose_Click(); }); });
    connect(cmdChoose, &QPushButton::clicked, this, [this] { qui::guard(this, tr("Choose"), [this] { cmdChoose_Click(); }); });

    qui::guard(this, tr("List the patients"), [this] { Form_Load(); });
}

void frmListCashInPatient::Form_Load()
{
    move(0, 0);
    const qdb::RecordSet rs = patientlookup::mainConnection().call("Clinical_Area..sp_pulmoget_cashinpatient");
    if (rs.isEmpty()) {
        qui::msgBox(QStringLiteral("No data to process."), qui::vbOKOnly, QStringLiteral("Message"));
        m_closedAtLoad = true;
        return;
    }
    mfgrdPatient->bind(rs);
    mfgrdPatient->setColumnWidthsTw({1000, 1000, 2500, 2500, 2500});
    cmdChoose->setEnabled(false);  // until a row is entered
}

void frmListCashInPatient::cmdChoose_Click()
{
    const QString admission = mfgrdPatient->currentText(1).trimmed();
    if (!gobjPatientSearch)
        throw std::logic_error("the patient search component has not been created");
    if (!gobjPatientSearch->Admission().OpenAdmission(admission)) {
        qui::msgBox(QStringLiteral("No Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    frmRequest* request = qui::instance<frmRequest>();
    request->PatIdNum = admission;
    request->CashBasis = true;
    request->CashOrNum = PatOrNum;
    request->CashPrice = PatAmount;
    request->NurseCommnunication = false;
    request->PatientType = QStringLiteral("I");
    qui::showModal(request);
    close();
}
