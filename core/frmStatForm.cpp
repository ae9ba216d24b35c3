/*
 * Builds the fixed-size stat request dialog. Across the top is a bold white Tahoma heading on a
 * filled coloured band. Below it is a framed remarks panel, created hidden, that holds a text area
 * and a Save button wired to cmdSave_Click. The window size and each control's rectangle are given
 * in twips and converted by the qui helpers.
 */
#include "core/frmStatForm.h"

#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

frmStatForm::frmStatForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmStatForm");
    setWindowTitle("STAT REQUEST FORM");
    setFixedSize(qui::twSize(5625, 2430));

    using qui::Tw;
    lblHeading = qui::label(this, "lblHeading", QStringLiteral("STAT REQUEST FORM"), Tw{0, 0, 5625, 600});
    lblHeading->setAlignment(Qt::AlignCenter);
    // A QLabel paints no background of its own, so without auto-fill the back colour set next
    // would not show behind the heading.
    lblHeading->setAutoFillBackground(true);
    qui::setBackColor(lblHeading, qui::vbColor(0x00832C16));
    qui::setForeColor(lblHeading, Qt::white);
    QFont f("Tahoma");
    f.setPointSizeF(14);
    f.setBold(true);
    lblHeading->setFont(f);

    fraRemarks = new QFrame(this);
    fraRemarks->setObjectName("fraRemarks");
    fraRemarks->setFrameShape(QFrame::StyledPanel);
    qui::placeTw(fraRemarks, 120, 720, 5385, 1560);
    lblRemarks = qui::label(fraRemarks, "lblRemarks", QStringLiteral("Remarks"), Tw{120, 120, 1200, 255});
    txtRemarks = qui::textArea(fraRemarks, "txtRemarks", Tw{120, 420, 3900, 1020});
    cmdSave = qui::button(fraRemarks, "cmdSave", QStringLiteral("Save"), Tw{4140, 1020, 1125, 420});
    qui::onClick(cmdSave, this, &frmStatForm::cmdSave_Click);
    // The panel is hidden until something shows it, so only the heading is visible at first.
    fraRemarks->hide();
    // The only control that takes the focus lies on the hidden panel: it gets the focus once the
    // panel is shown.
    qui::focusOnShow(this, txtRemarks);
}
