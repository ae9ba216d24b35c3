/*
 * Lists the discharge notices returned by the login connection's stored procedure and lets the
 * user pick one admission. Form_Load fills the grid and a parallel list of cleared flags. The row
 * look reads that list by row index to draw a check or cancel picture in column 0. Select reads
 * the admission number from grid column 2 and asks discharge::hasPendingRequests whether this
 * revenue department still has requests for it. It then sets IDNum and Valid before closing, and
 * the caller reads those two members once the dialog is closed.
 */
#include "ward/frmDischargeNotice.h"

#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "ward/DischargeClearance.h"
#include "ward/WardCommon.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

using namespace modGlobals;

frmDischargeNotice::frmDischargeNotice(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Discharge Notice"));
    setFixedSize(qui::twSize(11400, 5400));

    using qui::Tw;
    lvwRequest = qui::grid(this, "lvwRequest", Tw{120, 120, 11160, 4335});
    qui::label(this, "", QStringLiteral("Legend:"), Tw{120, 4680, 780, 255});
    imgCheck = qui::label(this, "imgCheck", QString(), Tw{900, 4650, 300, 300});
    qui::label(this, "", QStringLiteral("Cleared"), Tw{1260, 4680, 900, 255});
    imgUncheck = qui::label(this, "imgUncheck", QString(), Tw{2220, 4650, 300, 300});
    qui::label(this, "", QStringLiteral("Not Cleared"), Tw{2580, 4680, 1200, 255});
    cmdSelect = qui::button(this, "cmdSelect", QStringLiteral("&Select"), Tw{8400, 4560, 1335, 495});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{9900, 4560, 1335, 495});
    const QPixmap check = style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16);
    const QPixmap uncheck = style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16, 16);
    imgCheck->setPixmap(check);
    imgUncheck->setPixmap(uncheck);
    // The picture is chosen per row from m_cleared, so m_cleared must stay index-aligned with the
    // bound rows; a row past its end reads false through QList::value and shows the uncheck
    // picture.
    lvwRequest->setRowLook([this, check, uncheck](int r) {
        qui::ListGrid::RowLook look;
        look.picture = isCleared(r) ? check : uncheck;
        look.pictureColumn = 0;
        return look;
    });

    qui::onClick(cmdSelect, this, &frmDischargeNotice::cmdSelect_Click);
    qui::onClick(cmdClose, this, &frmDischargeNotice::cmdClose_Click);
    qui::connectGuarded(lvwRequest, &qui::ListGrid::activated, this, tr("Select"), &frmDischargeNotice::cmdSelect_Click);
}

void frmDischargeNotice::Form_Load()
{
    // Both results are reset so a reload never carries an earlier choice forward.
    IDNum.clear();
    Valid = false;
    qui::Hourglass wait;
    const qdb::RecordSet rs = ward::loginConnection().call(QStringLiteral("CLINICAL_AREA..sp_Pulmo_LoadDischargeNotice "));
    std::vector<QVariantList> rows;
    m_cleared.clear();
    for (int r = 0; r < rs.rowCount(); ++r) {
        rows.push_back({rs.text(r, "PatientName"), rs.text(r, "RoomID"), rs.text(r, "IDNum"), rs.text(r, "DischargeNurse"),
                        ward::generalDate(rs.value(r, "NoticeDate"))});
        // A notice counts as cleared when its ClearDate is not null; it is appended in the same
        // loop as the row, so index r matches grid row r.
        m_cleared.append(!rs.value(r, "ClearDate").isNull());
    }
    // The grid gets a new record set with display headers in place of the query's columns; the
    // admission number lands in column 2, which cmdSelect_Click reads.
    lvwRequest->bind(qdb::RecordSet({QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
                                     QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time")},
                                    std::move(rows)));
    lvwRequest->setColumnWidthsTw({3000, 1200, 1500, 2600, 2100});
    qui::focusOnShow(this, lvwRequest);
}

bool frmDischargeNotice::HasPendingRequests(const QString& admission)
{
    return discharge::hasPendingRequests(ward::loginConnection(), admission, gstrRevenueID);
}

void frmDischargeNotice::cmdSelect_Click()
{
    // With nothing chosen the dialog stays open and Valid keeps its value.
    if (lvwRequest->isEmptyList() || lvwRequest->currentRowIndex() < 0)
        return;
    IDNum = lvwRequest->currentText(2);
    // When requests are still pending, IDNum keeps the admission but Valid is false, so callers
    // must test Valid rather than IDNum.
    if (HasPendingRequests(IDNum)) {
        qui::msgBox(this, discharge::pendingMessage(), qui::vbOKOnly | qui::vbInformation);
        Valid = false;
        close();
        return;
    }
    Valid = true;
    close();
}

void frmDischargeNotice::cmdClose_Click()
{
    // Close clears both results, so the caller sees no choice.
    IDNum.clear();
    Valid = false;
    close();
}
