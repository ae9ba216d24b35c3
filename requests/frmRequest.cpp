/*
 * Turns every attempt to show the request window into an information box; the widget itself is
 * never made visible.
 */
#include "requests/frmRequest.h"

#include "platform/ui/MsgBox.h"

frmRequest::frmRequest(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Request Entry"));
}

QString frmRequest::notAvailableText()
{
    return QStringLiteral("Request Entry is not available yet.");
}

void frmRequest::setVisible(bool visible)
{
    if (visible) {
        qui::msgBox(notAvailableText(), qui::vbOKOnly | qui::vbInformation);
        return;  // nothing to show: the window closes at once
    }
    QWidget::setVisible(false);
}
