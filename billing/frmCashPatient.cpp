#include "billing/frmCashPatient.h"

#include "platform/ui/MsgBox.h"

#include <QLineEdit>

frmCashPatient::frmCashPatient(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Cash Patient"));
    for (QLineEdit** box : {&txtAssessNum, &txtItemID, &txtDescription, &txtAmount}) {
        *box = new QLineEdit(this);
        (*box)->hide();
    }
    txtAssessNum->setObjectName("txtAssessNum");
    txtItemID->setObjectName("txtItemID");
    txtDescription->setObjectName("txtDescription");
    txtAmount->setObjectName("txtAmount");
}

QString frmCashPatient::notAvailableText()
{
    return QStringLiteral("Cash Patient entry is not available yet.");
}

void frmCashPatient::setVisible(bool visible)
{
    if (visible) {
        qui::msgBox(notAvailableText(), qui::vbOKOnly | qui::vbInformation);
        return;  // nothing to show: the window closes at once
    }
    QWidget::setVisible(false);
}
