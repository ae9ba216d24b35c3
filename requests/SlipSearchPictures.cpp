/*
 * Paints the small pictures of the slip search and the transaction list in code instead of loading
 * them from files. Each picture function passes a painting lambda to drawn. drawn sets up a
 * transparent, antialiased pixmap at device pixel ratio 2 and returns it once the lambda has
 * painted in logical units. box gives the two processed-marker pictures a shared outlined square.
 * buttonFace repeats the same set-up itself because its size comes from the caller. The functions
 * share no state, so they can be called in any order, and each call paints a fresh pixmap.
 */
#include "requests/SlipSearchPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace slipsearch::pictures {

namespace {

// A picture of size x size units, drawn at twice the pixel density for sharp edges.
QPixmap drawn(int size, const std::function<void(QPainter&)>& paint)
{
    // The backing store is twice the logical size, e.g. 28 by 28 pixels for size 14, so that
    // layouts still see a 14-unit picture once the ratio is set.
    QPixmap pm(size * 2, size * 2);
    // Filled first so that anything the lambda leaves unpainted stays see-through instead of
    // holding whatever the new pixmap contained.
    pm.fill(Qt::transparent);
    // Set before the painter opens, so the painter works in logical units: a point drawn at (14,
    // 14) lands on pixel (28, 28).
    pm.setDevicePixelRatio(2);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The lambda draws in the 0 to size range; anything beyond it is cut off by the pixmap's edge.
    paint(p);
    return pm;
}

void box(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(QColor(70, 70, 80), 1));
    p.setBrush(fill);
    // The half-unit offset centres the 1-unit pen on pixel edges; the 11-unit square spans 1.5 to
    // 12.5, leaving the pen inside the 14-unit picture.
    p.drawRoundedRect(QRectF(1.5, 1.5, 11, 11), 2, 2);
}

} // namespace

QPixmap unprocessed()
{
    return drawn(14, [](QPainter& p) {
        box(p, QColor(250, 250, 250));
        p.setPen(QPen(QColor(160, 160, 170), 1.2));
        // A short grey dash across the middle (x 4.5 to 9.5 at y 7) marks the open state.
        p.drawLine(QPointF(4.5, 7), QPointF(9.5, 7));
    });
}

QPixmap processed()
{
    return drawn(14, [](QPainter& p) {
        box(p, QColor(226, 246, 226));
        QPen tick(QColor(30, 140, 50), 2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        p.setPen(tick);
        QPainterPath path;
        // Three points make the tick: down to its low point at (6.2, 9.8), then up to the right;
        // round caps and joins soften the 2-unit stroke's ends and bend.
        path.moveTo(3.8, 7.2);
        path.lineTo(6.2, 9.8);
        path.lineTo(10.6, 4.2);
        // Cleared so the open path is only stroked; with the box's light green brush still set,
        // drawPath would also fill the triangle the path encloses.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    });
}

QPixmap search()
{
    return drawn(24, [](QPainter& p) {
        QPen handle(QColor(110, 70, 30), 3.2);
        handle.setCapStyle(Qt::RoundCap);
        p.setPen(handle);
        // The handle is drawn before the lens, so the lens (radius 6.5 around (10, 10)) covers its
        // inner end at (14.5, 14.5).
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
        // The gradient's centre sits up and left of the lens centre (8.5 against 10), so the
        // lighter colour falls toward the upper left.
        QRadialGradient glass(QPointF(8.5, 8.5), 7);
        glass.setColorAt(0, QColor(235, 245, 255));
        glass.setColorAt(1, QColor(150, 190, 235));
        p.setPen(QPen(QColor(40, 60, 110), 2));
        p.setBrush(glass);
        p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
        // Arc angles are in sixteenths of a degree: an 80-degree arc starting at 100 degrees, a
        // small glint in the lens's upper left.
        p.drawArc(QRectF(6, 6, 6, 6), 100 * 16, 80 * 16);
    });
}

QPixmap close()
{
    return drawn(14, [](QPainter& p) {
        p.setPen(QPen(QColor(140, 30, 30), 1));
        p.setBrush(QColor(220, 70, 60));
        // Unlike the marker boxes, this red square fills almost the whole 14-unit picture, from
        // 0.5 to 13.5.
        p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
        QPen cross(Qt::white, 2);
        cross.setCapStyle(Qt::RoundCap);
        p.setPen(cross);
        p.drawLine(QPointF(4, 4), QPointF(10, 10));
        p.drawLine(QPointF(10, 4), QPointF(4, 10));
    });
}

QPixmap hint()
{
    return drawn(18, [](QPainter& p) {
        // A hand pointing right: palm, folded fingers and the stretched forefinger.
        p.setPen(QPen(QColor(90, 60, 30), 1));
        p.setBrush(QColor(246, 205, 160));
        QPainterPath hand;
        hand.addRoundedRect(QRectF(2, 6, 8, 9), 2.5, 2.5);
        hand.addRoundedRect(QRectF(7, 6, 9, 3), 1.5, 1.5);
        // simplified() merges the palm and the finger rectangles into one outline, so their
        // overlap (x 7 to 10) is stroked once, with no seam inside the hand.
        p.drawPath(hand.simplified());
        p.setPen(QPen(QColor(150, 100, 60), 0.8));
        // Two thin darker lines across the palm stand for the folded fingers.
        p.drawLine(QPointF(5, 10.5), QPointF(9.5, 10.5));
        p.drawLine(QPointF(5, 13), QPointF(9.5, 13));
    });
}

QPixmap buttonFace(const QSize& size)
{
    // Multiplying the QSize doubles both sides, e.g. 120 by 30 becomes a 240 by 60 pixmap that
    // shows as 120 by 30 units.
    QPixmap pm(size * 2);
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(2);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a unit and shrunk by one, so the 1-unit border falls wholly inside the
    // picture.
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, QColor(252, 252, 252));
    face.setColorAt(0.5, QColor(226, 230, 238));
    face.setColorAt(1, QColor(196, 202, 214));
    p.setPen(QPen(QColor(110, 118, 135), 1));
    p.setBrush(face);
    p.drawRoundedRect(r, 5, 5);
    p.setPen(QPen(QColor(255, 255, 255, 180), 1));
    // A translucent white highlight 1.5 units below the top edge, kept 5 units from each end so
    // that it clears the 5-unit rounded corners.
    p.drawLine(QPointF(r.left() + 5, r.top() + 1.5), QPointF(r.right() - 5, r.top() + 1.5));
    return pm;
}

} // namespace slipsearch::pictures
