#include "patients/frmAddWalkIn.h"

#include "platform/ui/MsgBox.h"

frmAddWalkIn::frmAddWalkIn(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Walk-In Patients"));
}

QString frmAddWalkIn::notAvailableText()
{
    return QStringLiteral("Walk-In Patient registration is not available yet.");
}

void frmAddWalkIn::setVisible(bool visible)
{
    if (visible) {
        qui::msgBox(notAvailableText(), qui::vbOKOnly | qui::vbInformation);
        return;  // nothing to show: the window closes at once
    }
    QWidget::setVisible(false);
}
