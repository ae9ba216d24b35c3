#include "patients/frmListPatient.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "patients/clsCashPatientSearch.h"
#include "patients/frmAddWalkIn.h"
#include "patients/frmListCashComm.h"
#include "patients/frmListCashInPatient.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <stdexcept>

namespace {

const QString kInPatient = QStringLiteral("In-Patient");
const QString kWalkIn = QStringLiteral("Walk-In");
const QString kByLastName = QStringLiteral("Last Name");
const QString kByAdmission = QStringLiteral("Admission No.");
const QString kByHospital = QStringLiteral("Hospital No.");
const QString kNotOkey = QStringLiteral("Not Okey");


QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    qui::placeTw(l, left, top, width, height);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    qui::placeTw(b, left, top, width, height);
    return b;
}

} // namespace

QString frmListPatient::closedAccountText()
{
    return QStringLiteral("Patient`s account has already been closed.\r\n"
                          "If you have charges to make, pls. notify the billing for further instructions.");
}

QString frmListPatient::cashBasisText()
{
    return QStringLiteral("Patient`s account has been placed under cash basis.\r\n"
                          "Pls. refer to Credit and Collection Dept. for further instructions.");
}

QString frmListPatient::clearedText()
{
    return QStringLiteral("Patient is already cleared in your department. \r\n"
                          "Please refer to Billing department for further instructions");
}

frmListPatient::frmListPatient(QWidget* parent) : QWidget(parent)
{
    // Fixed border, no title-bar buttons: the window ends with Close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("List of Patients"));
    setFixedSize(qui::twSize(10875, 7440));
    setAttribute(Qt::WA_DeleteOnClose);  // unloaded when it closes

    lblCashPatient[0] = label(this, QStringLiteral("Cash Patient's Name"), 120, 90, 6600, 330);
    lblCashPatient[1] = label(this, QStringLiteral("OR Number"), 6840, 90, 3900, 330);
    for (int i = 0; i < 2; ++i) {
        lblCashPatient[i]->setObjectName(QStringLiteral("lblCashPatient_%1").arg(i));
        QFont f = lblCashPatient[i]->font();
        f.setBold(true);
        lblCashPatient[i]->setFont(f);
        qui::setForeColor(lblCashPatient[i], qui::rgb(0, 0, 128));
    }

    label(this, QStringLiteral("Patient Type"), 120, 480, 2160, 255);
    label(this, QStringLiteral("Search By"), 2400, 480, 2160, 255);
    label(this, QStringLiteral("Search Text"), 4680, 480, 5400, 255);
    cboPatientType = new QComboBox(this);
    cboPatientType->setObjectName("cboPatientType");
    qui::placeTw(cboPatientType, 120, 750, 2160, 345);
    cboSearchBy = new QComboBox(this);
    cboSearchBy->setObjectName("cboSearchBy");
    cboSearchBy->setEditable(false);  // a drop-down list: only its three entries
    qui::placeTw(cboSearchBy, 2400, 750, 2160, 345);
    txtTextSearch = new QLineEdit(this);
    txtTextSearch->setObjectName("txtTextSearch");
    qui::placeTw(txtTextSearch, 4680, 750, 5400, 345);
    qui::installUpperCase(txtTextSearch);
    tlbbtnSearch = new QToolButton(this);
    tlbbtnSearch->setObjectName("tlbbtnSearch");
    tlbbtnSearch->setToolTip(QStringLiteral("Search Patient"));
    tlbbtnSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    qui::placeTw(tlbbtnSearch, 10200, 720, 540, 405);

    mfgrdPatient = new qui::ListGrid(this);
    mfgrdPatient->setObjectName("mfgrdPatient");
    qui::placeTw(mfgrdPatient, 120, 1260, 10635, 5040);
    qui::linkSearchBox(txtTextSearch, mfgrdPatient);

    label(this, QStringLiteral("LEGEND"), 120, 6420, 800, 255);
    auto* sample = new QFrame(this);
    sample->setObjectName("shpCashBasis");
    sample->setFrameShape(QFrame::Box);
    qui::setBackColor(sample, qui::rgb(255, 192, 192));
    qui::placeTw(sample, 960, 6420, 360, 240);
    label(this, QStringLiteral("CASH BASIS"), 1440, 6420, 1400, 255);
    label(this, QStringLiteral("Double click the patient's name or click Process button."), 120, 6840, 5200, 255);

    cmdCashLink = button(this, "cmdCashLink", QStringLiteral("C&ash Link"), 3000, 6360, 1500, 495);
    cmdInPatientCash = button(this, "cmdInPatientCash", QStringLiteral("&In-Patient Cash "), 4560, 6360, 1560, 495);
    cmdCashLink->hide();       // never shown
    cmdInPatientCash->hide();  // never shown
    cmdAddCashPatient = button(this, "cmdAddCashPatient", QStringLiteral("&Add Cash Patient"), 5400, 6360, 1800, 495);
    cmdProcess = button(this, "cmdProcess", QStringLiteral("&Process"), 7320, 6360, 1620, 495);
    cmdClose = button(this, "cmdClose", QStringLiteral("&Close"), 9120, 6360, 1620, 495);

    connect(tlbbtnSearch, &QToolButton::clicked, this, [this] { qui::guard(this, tr("Search"), [this] { Search(); }); });
    connect(txtTextSearch, &QLineEdit::returnPressed, this,
            [this] { qui::guard(this, tr("Search"), [this] { txtTextSearch_Return(); }); });
    auto focusSearch = [this] {
        if (txtTextSearch->isVisible())
            txtTextSearch->setFocus(Qt::OtherFocusReason);
    };
    connect(cboSearchBy, &QComboBox::activated, this, focusSearch);
    connect(cboPatientType, &QComboBox::activated, this, focusSearch);
    connect(mfgrdPatient, &qui::ListGrid::activated, this,
            [this] { qui::guard(this, tr("Process"), [this] { cmdProcess_Click(); }); });
    connect(cmdProcess, &QPushButton::clicked, this,
            [this] { qui::guard(this, tr("Process"), [this] { cmdProcess_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { qui::guard(this, tr("Close"), [this] { cmdClose_Click(); }); });
    connect(cmdAddCashPatient, &QPushButton::clicked, this,
            [this] { qui::guard(this, tr("Add Cash Patient"), [this] { cmdAddCashPatient_Click(); }); });
    connect(cmdCashLink, &QPushButton::clicked, this,
            [this] { qui::guard(this, tr("Cash Link"), [this] { cmdCashLink_Click(); }); });
    connect(cmdInPatientCash, &QPushButton::clicked, this,
            [this] { qui::guard(this, tr("In-Patient Cash"), [this] { cmdInPatientCash_Click(); }); });

    Form_Load();
}

void frmListPatient::Form_Load()
{
    move(0, 0);
    cboPatientType->addItems({kInPatient, kWalkIn});
    cboPatientType->setCurrentIndex(-1);  // no entry chosen until the opener sets one
    cboSearchBy->addItems({kByLastName, kByAdmission, kByHospital});
    cboSearchBy->setCurrentIndex(0);
    mfgrdPatient->setHeaders({QStringLiteral("Hosp. No."), QStringLiteral("Adm. No."), QStringLiteral("Patient Name"),
                              QStringLiteral("Billed Date"), QStringLiteral("Discharge Date")});
    mfgrdPatient->setColumnWidthsTw({1200, 1200, 3000, 2000, 2000});
    cmdProcess->setEnabled(false);
    if (gblnCancellationMode) {
        cmdCashLink->setEnabled(false);
        cmdInPatientCash->setEnabled(false);
    }
    setFocusProxy(txtTextSearch);
    trail(QStringLiteral("Open List of Patient Form; "));
}

void frmListPatient::trail(const QString& text)
{
    gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, text);
}

std::optional<ProcCall> frmListPatient::searchCall(const QString& patientKind, const QString& searchBy, const QString& text)
{
    struct Family {
        const char* all;
        const char* lastName;
        const char* firstName;
        const char* idNum;
        const char* hospNum;
        const char* letter;
    };
    static const Family inPatient = {"Clinical_Area..sp_pulmoGet_patient", "Clinical_Area..sp_pulmoget_patientbylastname",
                                     "Clinical_Area..sp_pulmoget_patientbyfirstname",
                                     "Clinical_Area..sp_pulmoget_patientbyidnum",
                                     "Clinical_Area..sp_pulmoget_patientbyhospnum", "I"};
    static const Family walkIn = {"Clinical_Area..sp_PulmoGet_Patient", "Clinical_Area..sp_PulmoGet_Patientbylastname",
                                  "Clinical_Area..get_Pulmopatientbyfirstname", "Clinical_Area..sp_PulmoGet_patientbyidnum",
                                  "Clinical_Area..sp_PulmoGet_Patientbyhospnum", "W"};
    const Family* f = patientKind == kInPatient ? &inPatient : patientKind == kWalkIn ? &walkIn : nullptr;
    if (!f)
        return std::nullopt;
    const QString letter = QString::fromLatin1(f->letter);
    if (text.isEmpty())
        return ProcCall{QString::fromLatin1(f->all), {letter}};
    if (searchBy == kByLastName) {
        const int p = int(text.indexOf(QLatin1Char(',')));
        if (p < 0)
            return ProcCall{QString::fromLatin1(f->lastName), {letter, text}};
        return ProcCall{QString::fromLatin1(f->firstName), {letter, text.left(p), text.mid(p + 1)}};
    }
    if (searchBy == kByAdmission)
        return ProcCall{QString::fromLatin1(f->idNum), {letter, text}};
    if (searchBy == kByHospital)
        return ProcCall{QString::fromLatin1(f->hospNum), {letter, text}};
    return std::nullopt;
}

void frmListPatient::Search()
{
    const std::optional<ProcCall> call =
        searchCall(cboPatientType->currentText(), cboSearchBy->currentText(), txtTextSearch->text());
    if (!call)
        return;  // no statement for this kind: the list stays as it is
    m_lastSearch = call;
    const qdb::RecordSet rs = call->run(modGlobals::connection());
    if (rs.isEmpty()) {
        qui::msgBox(QStringLiteral("No Existing Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
        txtTextSearch->clear();
        if (txtTextSearch->isVisible())
            txtTextSearch->setFocus(Qt::OtherFocusReason);
        return;  // the list keeps what it showed
    }
    cmdProcess->setEnabled(true);
    const bool updates = mfgrdPatient->updatesEnabled();
    mfgrdPatient->setUpdatesEnabled(false);
    mfgrdPatient->bind(rs);
    mfgrdPatient->setColumnWidthsTw({1200, 1200, 3000, 2000, 0, 0, 2000});
    for (int r = 0; r < mfgrdPatient->rowCountData(); ++r) {
        if (mfgrdPatient->text(r, 5).trimmed() == kNotOkey)
            mfgrdPatient->setRowColors(r, qui::rgb(255, 192, 192));
    }
    mfgrdPatient->setUpdatesEnabled(updates);
}

void frmListPatient::txtTextSearch_Return()
{
    Search();
    const int row = mfgrdPatient->currentRow();
    const int col = mfgrdPatient->currentColumn();
    if (row >= 0 && col >= 0)
        mfgrdPatient->setCellColors(row, col, qui::rgb(255, 192, 255));
}

bool frmListPatient::IsClearedForDischarge(const QString& admissionNumber)
{
    // The earliest notice of the admission decides.
    const qdb::RecordSet rs = modGlobals::connection().query(
        "SELECT PAClearDate FROM STATION..tbNurseDischargeNotice WHERE IdNum = ? ORDER BY NoticeDate, rowid LIMIT 1",
        {admissionNumber.trimmed()});
    return !rs.isEmpty() && !rs.text(0, 0).trimmed().isEmpty();
}

void frmListPatient::cmdProcess_Click()
{
    const QString kind = cboPatientType->currentText();
    if (kind == kInPatient)
        processInPatient();
    else if (kind == kWalkIn)
        processWalkIn();
    else
        trail(QStringLiteral("Click Process; "));
}

void frmListPatient::processInPatient()
{
    // 1. Closed account.
    if (!mfgrdPatient->currentText(3).trimmed().isEmpty()) {
        qui::msgBox(closedAccountText(), qui::vbOKOnly, QStringLiteral("Message"));
        trail(QStringLiteral("Click Process; "));
        return;
    }
    // 2. Account placed under cash basis, unless such accounts may be charged.
    if (!gblnAllowChargeCashBasis && !mfgrdPatient->text(0, 1).isEmpty()
        && mfgrdPatient->currentText(5).trimmed() == kNotOkey) {
        qui::msgBox(cashBasisText(), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    // 3. The admission must open.
    const QString admission = mfgrdPatient->currentText(1).trimmed();
    if (!gobjAdmission)
        throw std::logic_error("the patient master component has not been created");
    if (!gobjAdmission->OpenAdmission(admission)) {
        qui::msgBox(QStringLiteral("No Existing Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
        trail(QStringLiteral("Click Process; "));
        return;
    }
    // 4. Hand the admission on.
    openers::Request request;
    request.PatIdNum = admission;
    request.CashBasis = false;
    // 5. A patient this department already cleared for discharge is not charged.
    if (IsClearedForDischarge(admission)) {
        qui::msgBox(clearedText(), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    // 6. The request window, modally; the list stays open behind it.
    request.PatientType = QStringLiteral("I");
    request.NurseCommnunication = false;
    openers::openOrTell("frmRequest", QStringLiteral("Request Entry"), request);
    trail(QStringLiteral("Click Process; "));
}

void frmListPatient::processWalkIn()
{
    const QString hospNum = mfgrdPatient->currentText(0).trimmed();
    const qdb::RecordSet rs = modGlobals::connection().call("Clinical_Area..sp_searchcashpatient", {hospNum});
    if (rs.isEmpty())
        qui::msgBox(QStringLiteral("No Existing Patient Found."), qui::vbOKOnly, QStringLiteral("Message"));
    else {
        openers::OutRequest request;
        request.IdNumber = rs.text(0, "HospNum");
        request.CashBasis = true;
        request.CashOrNum = CashOrNum;
        request.CashPrice = CashPrice;
        request.NurseCommnunication = false;
        if (openers::openOrTell("frmOutRequest", QStringLiteral("Out-Patient Request Entry"), request))
            close();  // the walk-in was handed on: the list ends with the request window
    }
    trail(QStringLiteral("Click Process; "));
}

void frmListPatient::cmdClose_Click()
{
    trail(QStringLiteral("Click Close; "));
    close();
}

void frmListPatient::cmdAddCashPatient_Click()
{
    frmAddWalkIn* add = qui::instance<frmAddWalkIn>();
    add->PatOrNum = CashOrNum;
    add->PatAmount = CashPrice;
    qui::showModal(add);
}

void frmListPatient::cmdCashLink_Click()
{
    if (modGlobals::connection().call("Clinical_Area..sp_nucashlink").isEmpty()) {
        qui::msgBox(QStringLiteral("No data found."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    qui::showModal(qui::instance<frmListCashComm>());
}

void frmListPatient::cmdInPatientCash_Click()
{
    if (modGlobals::connection().call("Clinical_Area..get_cashinpatient").isEmpty()) {
        qui::msgBox(QStringLiteral("No data found."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    frmListCashInPatient* list = qui::instance<frmListCashInPatient>();
    list->PatOrNum = CashOrNum;
    list->PatAmount = CashPrice;
    if (list->closedAtLoad()) {
        // Its load found nobody (and said so): this list stays.
        qui::unload<frmListCashInPatient>();
        return;
    }
    qui::showModeless(list);
    close();
}

void frmListPatient::closeEvent(QCloseEvent* e)
{
    if (!m_unloaded) {
        m_unloaded = true;
        trail(QStringLiteral("Exit List of Patient Form; "));
    }
    QWidget::closeEvent(e);
}
