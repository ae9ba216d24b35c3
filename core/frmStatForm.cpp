#include "core/frmStatForm.h"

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

    lblHeading = new QLabel("STAT REQUEST FORM", this);
    lblHeading->setObjectName("lblHeading");
    lblHeading->setAlignment(Qt::AlignCenter);
    lblHeading->setAutoFillBackground(true);
    qui::setBackColor(lblHeading, qui::vbColor(0x00832C16));
    qui::setForeColor(lblHeading, Qt::white);
    QFont f("Tahoma");
    f.setPointSizeF(14);
    f.setBold(true);
    lblHeading->setFont(f);
    qui::placeTw(lblHeading, 0, 0, 5625, 600);

    fraRemarks = new QFrame(this);
    fraRemarks->setObjectName("fraRemarks");
    fraRemarks->setFrameShape(QFrame::StyledPanel);
    qui::placeTw(fraRemarks, 120, 720, 5385, 1560);
    lblRemarks = new QLabel("Remarks", fraRemarks);
    lblRemarks->setObjectName("lblRemarks");
    qui::placeTw(lblRemarks, 120, 120, 1200, 255);
    txtRemarks = new QTextEdit(fraRemarks);
    txtRemarks->setObjectName("txtRemarks");
    qui::placeTw(txtRemarks, 120, 420, 3900, 1020);
    cmdSave = new QPushButton("Save", fraRemarks);
    cmdSave->setObjectName("cmdSave");
    qui::placeTw(cmdSave, 4140, 1020, 1125, 420);
    connect(cmdSave, &QPushButton::clicked, this, &frmStatForm::cmdSave_Click);
    fraRemarks->hide();
}
