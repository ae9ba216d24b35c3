#include "patients/frmListCashComm.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"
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

    lblBanner = new QLabel(QStringLiteral("CASH   PATIENTS"), this);
    lblBanner->setObjectName("lblBanner");
    lblBanner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bf(QStringLiteral("Verdana"));
    bf.setPointSizeF(14.25);
    bf.setBold(true);
    lblBanner->setFont(bf);
    lblBanner->setMinimumHeight(qui::tw(600));
    lblBanner->setIndent(qui::tw(120));
    qui::setBackColor(lblBanner, qui::rgb(0, 0, 128));
    qui::setForeColor(lblBanner, qui::rgb(255, 255, 255));

    auto* lblName = new QLabel(QStringLiteral("Name of Patient"), this);
    txtTextSearch = new QLineEdit(this);
    txtTextSearch->setObjectName("txtTextSearch");
    qui::installUpperCase(txtTextSearch);
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName("cmdSearch");
    cmdSearch->setAutoDefault(false);
    grdPatient = new qui::ListGrid(this);
    grdPatient->setObjectName("grdPatient");
    auto* hint = new QLabel(QStringLiteral("Double click patient or Click button to choose."), this);
    cmdChoose = new QPushButton(QStringLiteral("&Choose Patient"), this);
    cmdChoose->setObjectName("cmdChoose");
    cmdCancel = new QPushButton(QStringLiteral("C&lose Window"), this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* b : {cmdChoose, cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumSize(qui::twSize(1700, 450));
    }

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

    connect(cmdSearch, &QPushButton::clicked, this, [this] { qui::guard(this, tr("Search"), [this] { cmdSearch_Click(); }); });
    connect(txtTextSearch, &QLineEdit::returnPressed, this,
            [this] { qui::guard(this, tr("Search"), [this] { cmdSearch_Click(); }); });
    connect(grdPatient, &qui::ListGrid::activated, this,
            [this] { qui::guard(this, tr("Choose Patient"), [this] { cmdChoose_Click(); }); });
    connect(cmdChoose, &QPushButton::clicked, this,
            [this] { qui::guard(this, tr("Choose Patient"), [this] { cmdChoose_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmListCashComm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    FormatGrid();
    qui::guard(this, tr("Search"), [this] { cmdSearch_Click(); });
}

void frmListCashComm::FormatGrid()
{
    grdPatient->setFixedFirstColumn(true);
    grdPatient->clearList(8);
    grdPatient->setColumnWidthsTw({100, 800, 3000, 800, 3000, 1000, 800, 2000});
}

void frmListCashComm::cmdSearch_Click()
{
    // The whole list of waiting cash items; the name box does not narrow it.
    grdPatient->bind(modGlobals::connection().call("Clinical_Area..spPulmo_CashLink"), true);
}

void frmListCashComm::cmdChoose_Click()
{
    openers::CashPatient cash;
    cash.PatientName = grdPatient->currentText(2);
    cash.AssessNum = grdPatient->currentText(1);
    cash.ItemID = grdPatient->currentText(3);
    cash.Description = grdPatient->currentText(4);
    cash.Amount = grdPatient->currentText(5);
    openers::openOrTell("frmCashPatient", QStringLiteral("Cash Patient entry"), cash);  // this list stays open
}

void frmListCashComm::cmdCancel_Click()
{
    reject();
}
