/*
 * Builds the charge slip search window and runs its search. The constructor lays out the search
 * box and a grid, and gives the grid a per-row colour callback that reads the reference column
 * through slipsearch::rowColors. It also connects Enter in the box to ShowList. ShowList calls the
 * stored procedure with the fixed code "PA" and the search text, then rebinds the grid. showEvent
 * centres the window once, on its first showing.
 */
#include "requests/frmChargeSlipSearch.h"

#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "requests/SlipSearchPictures.h"
#include "requests/SlipSearchRules.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

using qui::Tw;

frmChargeSlipSearch::frmChargeSlipSearch(QWidget* parent) : QWidget(parent)
{
    // CustomizeWindowHint with only the title and close hints gives a title bar with a close box
    // and no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    setFixedSize(qui::twSize(10575, 6600));
    setAttribute(Qt::WA_DeleteOnClose);
    qui::setBackColor(this, qui::vbColor(0x8000000C));

    lblSearch = qui::label(this, "lblSearch", QStringLiteral("Search Patient"), Tw{60, 180, 1530, 255});
    lblSearch->setFont(qui::designFont(QStringLiteral("Arial"), 9, true));
    qui::setForeColor(lblSearch, qui::vbColor(0x00800000));
    txtTextSearch = qui::textBox(this, "txtTextSearch", Tw{1620, 120, 4455, 345});
    txtTextSearch->setFont(qui::designFont(QStringLiteral("MS Sans Serif"), 9.75, false));
    qui::installUpperCase(txtTextSearch);

    fraList = qui::frame(this, "fraList", QString(), Tw{120, 570, 10335, 5340});
    qui::setBackColor(fraList, Qt::white);
    grdList = qui::grid(fraList, "grdList", Tw{60, 60, 10215, 5220});
    qui::linkSearchBox(txtTextSearch, grdList);
    // The callback runs as rows are painted, so the colours follow whatever data is bound, e.g. a
    // reference "OR123" in column kReferenceColumn gives the cash colours.
    grdList->setRowLook([this](int row) {
        const slipsearch::RowColors c = slipsearch::rowColors(grdList->text(row, kReferenceColumn));
        qui::ListGrid::RowLook look;
        look.back = c.back;
        look.fore = c.fore;
        // Colouring starts at column 1, so column 0 keeps the grid's own look.
        look.fromColumn = 1;
        look.pictureColumn = -1;
        return look;
    });

    imgHint = qui::label(this, "imgHint", QString(), Tw{120, 6030, 270, 270});
    imgHint->setPixmap(slipsearch::pictures::hint());
    lblHint =
        qui::label(this, "lblHint", QStringLiteral("Double-click on the patient you want to process."), Tw{450, 6060, 5000, 255});
    lblHint->setFont(qui::designFont(QStringLiteral("Arial"), 9, true));
    qui::setForeColor(lblHint, qui::vbColor(0x00800000));

    // The search runs only on Enter; typing alone never queries the database.
    qui::connectGuarded(txtTextSearch, &QLineEdit::returnPressed, this, tr("Search"), &frmChargeSlipSearch::ShowList);
    qui::focusOnShow(this, txtTextSearch);
}

void frmChargeSlipSearch::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show places the window; later shows keep it where the user moved it.
    if (m_placed)
        return;
    m_placed = true;
    // Centred on its owner (the window that was active when it opened), else on the screen.
    const QWidget* owner = QApplication::activeWindow();
    // The window may already be the active one when it shows; it is excluded so it never centres
    // on itself.
    QRect around = owner && owner != this ? owner->frameGeometry() : QRect();
    // With no owner the window centres on its screen's available area; if that is missing too, it
    // stays where the system put it.
    if (!around.isValid())
        if (const QScreen* s = screen())
            around = s->availableGeometry();
    if (around.isValid())
        move(around.center() - rect().center());
}

void frmChargeSlipSearch::ShowList()
{
    qdb::RecordSet rs = modGlobals::connection().call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction_chargeslip"),
                                                      {QStringLiteral("PA"), txtTextSearch->text()});
    // On an empty result the grid keeps its previous rows and only the message shows.
    if (rs.isEmpty()) {
        qui::msgBox(QStringLiteral("No Patient Found."), qui::vbOKOnly | qui::vbInformation, QStringLiteral("Message"));
        return;
    }
    grdList->bind(std::move(rs), true);
    // Column 8 (the reference) keeps the width it has.
    grdList->setColumnWidthsTw({250, 0, 1000, 1000, 2500, 800, 2500, 0});
}
