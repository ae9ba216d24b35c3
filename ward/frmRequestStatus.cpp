/*
 * Lists a department's pharmacy or central-supply requests from a stored procedure and lets the
 * user revoke one or print by patient. The constructor builds the window and runs Form_Load, which
 * fills the list with an empty search. Each Enter in the search box reloads the list through
 * LoadRequests. The list's columns are addressed by position through the Col enum, so the listing
 * procedure must return its columns in that order. Revoke reads the current row's status, request
 * number and admission number, asks the revoke rules, and reloads the list after a revoke that
 * went through.
 */
#include "ward/frmRequestStatus.h"

#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "core/modMainReports.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "ward/RequestRevoke.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

using namespace modGlobals;

namespace {

// Columns of the list (and of the listing procedure's result).
enum Col {
    // Each enumerator is a column position in both the procedure's result and the list; for
    // example, RecordStatus (10) is read by the row pictures and by Revoke.
    Name,
    RequestDate,
    Code,
    ItemName,
    ItemDesc,
    Quantity,
    Amount,
    Remarks,
    RequestNum,
    RefNum,
    RecordStatus,
    IdNum,
    HospNum
};

// There are thirteen headings in Col order; their count also sizes the cleared list and each
// rebuilt row in LoadRequests.
const QStringList kHeaders{"Name",    "RequestDate", "Code",   "ItemName",     "ItemDesc", "Quantity", "Amount",
                           "Remarks", "RequestNum",  "RefNum", "RecordStatus", "IdNum",    "HospNum"};

QString trail(const QString& text)
{
    ActivityTrail::Write(gstrEmployeeCode, text);
    return text;
}

} // namespace

// The pixmap is 32 by 32 pixels at a device pixel ratio of 2, so it is drawn on a 16 by 16 logical
// canvas, and every shape stays within 1 to 15. Only "paid" and "revoke" have their own pictures;
// any other key, "pending" included, gets the yellow clock.
QPixmap frmRequestStatus::statusPicture(const QString& key)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(2);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("paid")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 60));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
    } else if (key == QLatin1String("revoke")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    } else {
        p.setPen(QPen(QColor(120, 90, 0), 1));
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(QColor(60, 50, 0), 1.5));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    }
    return pm;
}

frmRequestStatus::frmRequestStatus(slip::Twin twin, QWidget* parent) : QWidget(parent), m_twin(twin)
{
    const bool ph = twin == slip::Twin::Pharmacy;
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    if (ph)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setWindowTitle(ph ? QStringLiteral("Pharmacy Requests") : QStringLiteral("CSR Requests"));
    resize(qui::twSize(12150, 7680));
    setAttribute(Qt::WA_DeleteOnClose);

    using qui::Tw;
    lblHeader =
        qui::label(this, "lblHeader", ph ? QStringLiteral("Pharmacy Request Status") : QStringLiteral("CSR Request Status"),
                   Tw{0, 0, 12150, 615});
    lblHeader->setAutoFillBackground(true);
    qui::setBackColor(lblHeader, qui::vbColor(0x00800000));
    qui::setForeColor(lblHeader, Qt::white);
    lblHeader->setFont(qui::designFont(QStringLiteral("Arial"), 14, true));
    lblHeader->setIndent(qui::tw(240));

    qui::label(this, "lblSearch", QStringLiteral("Search"), Tw{120, 780, 700, 255});
    cmbSearch = qui::comboBox(this, "cmbSearch", qui::ComboStyle::DropDownList, Tw{840, 735, 1800, 315});
    cmbSearch->addItems({QStringLiteral("Adm #"), QStringLiteral("Last Name")});
    txtSearch = qui::textBox(this, "txtSearch", Tw{2760, 735, 4200, 315});
    qui::label(this, "lblHint", QStringLiteral("To Search, type the admission Number or Lastname on the box provided for it."),
               Tw{840, 1110, 7500, 255});

    lvwListAssessment = qui::grid(this, "lvwListAssessment", Tw{120, 1440, 11910, 5460});
    qui::linkSearchBox(txtSearch, lvwListAssessment);
    lvwListAssessment->keepHeaders(kHeaders);
    lvwListAssessment->setHeaders(kHeaders);
    // RefNum and RecordStatus get width 0, so they are hidden while their values stay readable by
    // the row pictures and by Revoke.
    lvwListAssessment->setColumnWidthsTw({5080, 1764, 1411, 3704, 2293, 1235, 1764, 2117, 1764, 0, 0, 1587, 1587});
    // Each row's picture is chosen from its RecordStatus text through slip::statusIcon and is
    // drawn in the Name column.
    lvwListAssessment->setRowLook([this](int row) {
        qui::ListGrid::RowLook look;
        look.picture = statusPicture(slip::statusIcon(lvwListAssessment->text(row, RecordStatus)));
        look.pictureColumn = Name;
        return look;
    });

    btnPrint = qui::button(this, "btnPrint", QStringLiteral(" &Print by Patient"), Tw{6840, 7020, 1695, 435});
    btnPrint->setVisible(false);
    btnCancel = qui::button(this, "btnCancel", QStringLiteral(" &Revoke"), Tw{8640, 7020, 1575, 435});
    btnClose = qui::button(this, "btnClose", QStringLiteral(" &Close"), Tw{10320, 7020, 1575, 435});

    qui::connectGuarded(txtSearch, &QLineEdit::returnPressed, this, tr("Search"), &frmRequestStatus::txtSearch_Enter);
    qui::onClick(btnCancel, this, &frmRequestStatus::btnCancel_Click);
    qui::onClick(btnClose, this, &frmRequestStatus::btnClose_Click);
    qui::onClick(btnPrint, this, &frmRequestStatus::btnPrint_Click);

    // Form_Load runs inside the constructor under qui::guard, so the list is filled before the
    // window is first shown.
    qui::guard(this, tr("List the requests"), [this] { Form_Load(); });
}

void frmRequestStatus::Form_Load()
{
    cmbSearch->setCurrentIndex(1); // "Last Name"
    qui::focusOnShow(this, txtSearch);
    LoadRequests(QString());
    trail(QStringLiteral("Open Pharmacy Request Status Form; "));
}

void frmRequestStatus::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Placement happens once per window, and only for the pharmacy twin; m_placed stops later show
    // events from moving it again.
    if (m_placed || m_twin != slip::Twin::Pharmacy)
        return;
    m_placed = true;
    // The pharmacy list opens centred on its owner (the window active when it opened).
    const QWidget* owner = QApplication::activeWindow();
    // The active window is the owner unless it is this window itself. Without a valid owner the
    // screen's available area is used, and without either the window stays where it is.
    QRect around = owner && owner != this ? owner->frameGeometry() : QRect();
    if (!around.isValid())
        if (const QScreen* s = screen())
            around = s->availableGeometry();
    if (around.isValid())
        move(around.center() - rect().center());
}

void frmRequestStatus::LoadRequests(const QString& text)
{
    qui::Hourglass wait;
    const qdb::RecordSet rs =
        modGlobals::connection().call(m_twin == slip::Twin::Pharmacy ? QStringLiteral("CLINICAL_AREA..spPulmo_PHStatus")
                                                                     : QStringLiteral("CLINICAL_AREA..spPulmo_CSStatus"),
                                      {text});
    if (rs.isEmpty()) {
        // Clearing with the header count leaves thirteen empty columns, and the headings are
        // written again over the cleared list.
        lvwListAssessment->clearList(int(kHeaders.size()));
        lvwListAssessment->setHeaders(kHeaders);
        btnCancel->setEnabled(false); // nothing to revoke
        return;
    }
    // Every value shows as text (null as empty text); an empty quantity shows 1.
    bool emptyQuantity = false;
    // The scan stops at the first row whose Quantity text is empty. Only then is the result
    // rebuilt; otherwise it is bound as it came.
    for (int r = 0; r < rs.rowCount() && !emptyQuantity; ++r)
        emptyQuantity = rs.text(r, Quantity).isEmpty();
    if (!emptyQuantity) {
        lvwListAssessment->bind(rs);
    } else {
        std::vector<QVariantList> rows;
        rows.reserve(size_t(rs.rowCount()));
        // Every cell is copied as text. For example, quantities "" and "3" become "1" and "3".
        for (int r = 0; r < rs.rowCount(); ++r) {
            QVariantList row;
            row.reserve(int(kHeaders.size()));
            for (int c = 0; c < int(kHeaders.size()); ++c)
                row << rs.text(r, c);
            if (row[Quantity].toString().isEmpty())
                row[Quantity] = QStringLiteral("1");
            rows.push_back(std::move(row));
        }
        lvwListAssessment->bind(qdb::RecordSet(kHeaders, std::move(rows)));
    }
    // A list with rows can always be revoked from, also after an empty search.
    btnCancel->setEnabled(true);
}

void frmRequestStatus::txtSearch_Enter() { LoadRequests(txtSearch->text().trimmed()); }

void frmRequestStatus::btnCancel_Click()
{
    // An empty list has no current row to read, so the click does nothing.
    if (lvwListAssessment->isEmptyList())
        return;
    const QString status = lvwListAssessment->currentText(RecordStatus);
    const QString requestNum = lvwListAssessment->currentText(RequestNum);
    const QString idNum = lvwListAssessment->currentText(IdNum);
    // The status alone decides whether a revoke is allowed; a refusal shows its own message and
    // nothing is written.
    const slip::RevokeCheck check = slip::revokeCheck(status);
    if (!check.allowed) {
        qui::msgBox(check.refusal, qui::vbInformation, QStringLiteral("Message"));
        return;
    }
    // The department follows the twin. The result's message is shown whether or not the revoke
    // went through.
    const slip::RevokeResult r = slip::revokeRequest(modGlobals::connection(), slip::department(m_twin), idNum, requestNum);
    qui::msgBox(r.message, qui::vbInformation, QStringLiteral("Message"));
    if (!r.done)
        return;
    // Only a completed revoke reloads the list, using the search box text as it stands
    // (untrimmed), so the revoked row shows its new status.
    LoadRequests(txtSearch->text());
    trail(QStringLiteral("Click Revoked; "));
}

void frmRequestStatus::btnClose_Click()
{
    trail(QStringLiteral("Click Close; "));
    close();
}

void frmRequestStatus::btnPrint_Click()
{
    const QString idNum = lvwListAssessment->currentText(IdNum);
    // The print is first logged through the build-file procedure with the current user's employee
    // code (empty when there is no user), the revenue ID and the trimmed admission number.
    modGlobals::connection().call("BUILD_FILE..spBuild_LogUserUpdate",
                                  {gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : QString(), gstrRevenueID,
                                   QStringLiteral("PRINT PHARMACY REQUEST ") + idNum.trimmed()});
    trail(QStringLiteral("Click Print by Patient; "));
    const bool ph = m_twin == slip::Twin::Pharmacy;
    // The report file follows the twin and receives the admission number, the company, its address
    // and the user's name as parameters.
    modMain::OpenReport(
        modMain::ReportPath(ph ? QStringLiteral("PharmacyRequestByPatient.RPT") : QStringLiteral("CSRRequestByPatient.RPT")),
        QStringLiteral("CLINICAL_AREA"),
        {idNum, gstrCompany, gstrAddress, gobjCurrentUser ? gobjCurrentUser->employeename() : QString()});
    modMain::ShowReport(false, ph ? QStringLiteral("Pharmacy Request") : QStringLiteral("CSR Request"), false);
}

void frmRequestStatus::closeEvent(QCloseEvent* e)
{
    // m_exitWritten keeps the exit line to one trail entry even if the close event arrives again.
    if (!m_exitWritten) {
        m_exitWritten = true;
        trail(QStringLiteral("Exit Pharmacy Request Status Form; "));
    }
    QWidget::closeEvent(e);
}
