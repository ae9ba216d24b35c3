/*
 * Shows five CDF money figures, read-only, in a small tool window. The figures arrive through the
 * setters before showing and stay in the members, so the getters read them after the window
 * closes. Each time the program shows the window, it is centred on the primary screen and
 * Form_Load writes the figures into the boxes through cdf::figureText.
 */
#include "billing/frmCdfViewing.h"

#include "billing/CdfRules.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

using qui::Tw;

frmCdfViewing::frmCdfViewing(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("CDF"));
    setFixedSize(qui::twSize(4890, 3480));

    QLabel* band = qui::label(this, "lblTitle", QStringLiteral("CDF Details"), Tw{0, 0, 4890, 420});
    band->setAlignment(Qt::AlignCenter);
    band->setFont(qui::designFont(QStringLiteral("Tahoma"), 9.75, true));
    qui::setBackColor(band, qui::rgb(0, 0, 128));
    qui::setForeColor(band, qui::rgb(255, 255, 255));

    // Each row ties a caption to the member that receives its box, so one loop builds all five
    // label and box pairs.
    const struct {
        const char* name;
        const char* caption;
        QLineEdit** box;
    } rows[] = {{"txtHospBill", "Hospital Bill :", &txtHospBill},
                {"txtTotalCDF", "Total CDF :", &txtTotalCDF},
                {"txtPaidCDF", "Utilized CDF :", &txtPaidCDF},
                {"txtCDFBalance", "CDF Balance :", &txtCDFBalance},
                {"txtNetHospBill", "Net Hosp. Bill After CDF :", &txtNetHospBill}};
    int top = 600;
    for (const auto& r : rows) {
        // Labels sit 30 twips below their box's top, which aligns the 285-high caption with the
        // 315-high box.
        QLabel* l = qui::label(this, "", QString::fromLatin1(r.caption), Tw{120, top + 30, 2400, 285});
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *r.box = qui::textBox(this, r.name, Tw{2580, top, 2100, 315});
        (*r.box)->setReadOnly(true);
        (*r.box)->setAlignment(Qt::AlignRight);
        // Rows are 420 twips apart from 600, so the fifth box starts at 600 + 4 × 420 = 2280 and
        // ends at 2595, above the Close button at 2760.
        top += 420;
    }
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{3360, 2760, 1320, 435});
    qui::onClick(cmdClose, this, &frmCdfViewing::cmdClose_Click); // Esc presses it too (the dialog's cancel)
    qui::focusOnShow(this, cmdClose);
}

void frmCdfViewing::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Centring runs on every show by the program, and is skipped when no primary screen is
    // reported.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    Form_Load();
}

void frmCdfViewing::Form_Load()
{
    // The boxes show whatever the members hold, so figures set after the window is shown appear
    // only on its next show.
    txtHospBill->setText(cdf::figureText(m_hospBill));
    txtTotalCDF->setText(cdf::figureText(m_totalCDF));
    txtPaidCDF->setText(cdf::figureText(m_paidCDF));
    txtCDFBalance->setText(cdf::figureText(m_cdfBalance));
    txtNetHospBill->setText(cdf::figureText(m_netHospBill));
}

void frmCdfViewing::cmdClose_Click() { reject(); }
