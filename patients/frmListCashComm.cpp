/*
 * Shows a fixed-size list of waiting cash items and hands the chosen one to the cash patient entry
 * window. Each showing started by the program clears the grid to eight columns and loads the whole
 * list from one stored procedure, and the search button and Enter reload that same list. Choosing,
 * by the button or by activating a row, copies five columns of the current row into a CashPatient
 * record and opens the entry window, while this list stays open.
 */
#include "patients/frmListCashComm.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

frmListCashComm::frmListCashComm(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("List of Cash Patients"));
    setFixedSize(qui::twSize(11490, 6615));

    lblBanner = qui::label(this, "lblBanner", QStringLiteral("CASH   PATIENTS"));
    lblBanner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bf(QStringLiteral("Verdana"));
    bf.setPointSizeF(14.25);
    bf.setBold(true);
    lblBanner->setFont(bf);
    lblBanner->setMinimumHeight(qui::tw(600));
    lblBanner->setIndent(qui::tw(120));
    qui::setBackColor(lblBanner, qui::rgb(0, 0, 128));
    qui::setForeColor(lblBanner, qui::rgb(255, 255, 255));

    auto* lblName = qui::label(this, "", QStringLiteral("Name of Patient"));
    txtTextSearch = qui::textBox(this, "txtTextSearch");
    qui::installUpperCase(txtTextSearch);
    cmdSearch = qui::button(this, "cmdSearch", QStringLiteral("..."));
    grdPatient = qui::grid(this, "grdPatient");
    auto* hint = qui::label(this, "", QStringLiteral("Double click patient or Click button to choose."));
    cmdChoose = qui::button(this, "cmdChoose", QStringLiteral("&Choose Patient"));
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("C&lose Window"));
    for (QPushButton* b : {cmdChoose, cmdCancel})
        b->setMinimumSize(qui::twSize(1700, 450));

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, qui::tw(120));
    top->addWidget(lblBanner);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(qui::tw(120), 0, qui::tw(120), 0);
    auto* strip = new QHBoxLayout;
    strip->addWidget(lblName);
    strip->addWidget(txtTextSearch, 1);
    strip->addWidget(cmdSearch);
    inner->addLayout(strip);
    inner->addWidget(grdPatient, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(cmdChoose);
    bottom->addWidget(cmdCancel);
    inner->addLayout(bottom);
    top->addLayout(inner, 1);

    qui::linkSearchBox(txtTextSearch, grdPatient); // Down arrow: into the list
    qui::connectGuarded(cmdSearch, &QPushButton::clicked, this, tr("Search"), &frmListCashComm::cmdSearch_Click);
    qui::connectGuarded(txtTextSearch, &QLineEdit::returnPressed, this, tr("Search"), &frmListCashComm::cmdSearch_Click);
    // Activating a row chooses it just as the button does.
    qui::connectGuarded(grdPatient, &qui::ListGrid::activated, this, tr("Choose Patient"), &frmListCashComm::cmdChoose_Click);
    qui::onClick(cmdChoose, this, &frmListCashComm::cmdChoose_Click);
    qui::onClick(cmdCancel, this, &frmListCashComm::cmdCancel_Click);
    qui::focusOnShow(this, txtTextSearch);
}

void frmListCashComm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showings the window system makes on its own, such as a restore, leave the list as it is;
    // only the program's showings reformat and reload it.
    if (e->spontaneous())
        return;
    FormatGrid();
    qui::guard(this, tr("Search"), [this] { cmdSearch_Click(); });
}

void frmListCashComm::FormatGrid()
{
    grdPatient->setFixedFirstColumn(true);
    // Clears the list to eight columns, the first fixed and narrow, matching the eight widths set
    // below.
    grdPatient->clearList(8);
    grdPatient->setColumnWidthsTw({100, 800, 3000, 800, 3000, 1000, 800, 2000});
}

// The bind keeps the fixed first column that FormatGrid switched on.
void frmListCashComm::cmdSearch_Click()
{
    // The whole list of waiting cash items; the name box does not narrow it.
    grdPatient->bind(modGlobals::connection().call("Clinical_Area..spPulmo_CashLink"), true);
}

void frmListCashComm::cmdChoose_Click()
{
    openers::CashPatient cash;
    // Grid columns 1 to 5 hold, in order, the assessment number, patient name, item id,
    // description and amount; column 0 is the fixed column.
    cash.PatientName = grdPatient->currentText(2);
    cash.AssessNum = grdPatient->currentText(1);
    cash.ItemID = grdPatient->currentText(3);
    cash.Description = grdPatient->currentText(4);
    cash.Amount = grdPatient->currentText(5);
    openers::openOrTell("frmCashPatient", QStringLiteral("Cash Patient entry"), cash); // this list stays open
}

// Closing chooses nothing and passes nothing on to the entry window.
void frmListCashComm::cmdCancel_Click() { reject(); }
