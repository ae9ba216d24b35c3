/*
 * Measures a text item in its document font and places that width in the item's rect by alignment;
 * any alignment other than right or center starts at the rect's left.
 */
#include "support/DrawnText.h"

QRectF drawnBox(const qrep::TextItem& t, const qrep::Document& d, qrep::TextMeasure& measure)
{
    const qreal w = measure.width(d.fonts.at(size_t(t.font)), t.text);
    qreal x = t.rect.left();
    if (t.align == qrep::Align::Right)
        x = t.rect.right() - w;
    else if (t.align == qrep::Align::Center)
        x = t.rect.center().x() - w / 2;
    return QRectF(x, t.rect.top(), w, t.rect.height());
}
