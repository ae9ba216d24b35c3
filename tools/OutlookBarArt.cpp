/*
 * Paints every icon and picture the program shows with QPainter calls, so no image files are
 * needed. Small icons go through drawn(), which gives a callback a transparent 32-unit canvas at
 * twice the pixel density. The callbacks build each icon from shared helpers such as sheet, hand,
 * folder, penAt and lungs, all using the constant palette below. paintIcon maps an icon number to
 * its drawing, iconNumbers lists every number it draws, and icon() forwards to it. The larger
 * pictures (splash, logo, background, peak-flow) take a size and scale every coordinate by its
 * width or height, and several reuse the lungs emblem.
 */
#include "OutlookBarArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace outlookart {

namespace {

// Every icon is drawn on a 32-unit square, at twice the pixel density for sharp edges.
constexpr int kUnits = 32;
// Multiplies the pixel size of each icon pixmap: a 32-unit icon becomes 64 by 64 pixels, while the
// painting code still works in 0..32 coordinates.
constexpr int kScale = 2;

// Shared palette. The helpers take their defaults from it: hand fills with kSkin and outlines with
// kSkinDark, and folder fills with kFolder and outlines with kFolderDark unless a colour is
// passed.
const QColor kInk(40, 40, 48);
const QColor kPaper(252, 252, 246);
const QColor kSkin(246, 205, 160);
const QColor kSkinDark(196, 140, 96);
const QColor kFolder(246, 196, 64);
const QColor kFolderDark(190, 140, 30);
const QColor kGreen(60, 150, 80);
const QColor kBlue(50, 100, 190);
const QColor kRed(210, 40, 40);

// Round joins and caps make path corners and the ends of short strokes round rather than square or
// mitred, which reads better at these small sizes.
QPen pen(const QColor& c, qreal w = 1.0)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// Runs the callback on a fresh pixmap and returns it; the painter is destroyed on return, so
// painting is finished before the pixmap leaves. The default of kUnits gives 64x64 pixels at
// kScale 2.
QPixmap drawn(const std::function<void(QPainter&)>& paint, int units = kUnits)
{
    QPixmap pm(units * kScale, units * kScale);
    // A new QPixmap's contents are undefined, so it is cleared to transparent first; otherwise the
    // unpainted corners of each icon would show garbage.
    pm.fill(Qt::transparent);
    // Set before the painter is opened, so the painter maps one unit to kScale pixels and the
    // callbacks can paint in unit coordinates.
    pm.setDevicePixelRatio(kScale);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint(p);
    return pm;
}

// A peso sign: a P with two bars across its stem.
void pesoSign(QPainter& p, QPointF at, qreal h, const QColor& c)
{
    // The glyph is 62% as wide as it is tall; for h = 15 (icon 1) w is 9.3, the stem stroke 2.1
    // and the bars 1.2 units thick.
    const qreal w = h * 0.62;
    QPainterPath path;
    // The path starts at the foot of the stem and runs up it, so the stem and bowl form a single
    // stroke with round joins.
    path.moveTo(at.x(), at.y() + h);
    path.lineTo(at.x(), at.y());
    path.lineTo(at.x() + w * 0.55, at.y());
    // The arc starts at 90 degrees, the top middle of its rectangle, which is exactly x + 0.55w,
    // where the previous line ended. The sweep of -180 runs clockwise down the right side and ends
    // at half height, forming the bowl of the P.
    path.arcTo(QRectF(at.x() + w * 0.2, at.y(), w * 0.7, h * 0.5), 90, -180);
    // Closes the bowl back to the stem at half height; the path is stroked only, since the brush
    // is cleared below.
    path.lineTo(at.x(), at.y() + h * 0.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(c, h * 0.14));
    p.drawPath(path);
    p.setPen(pen(c, h * 0.08));
    // Both bars overhang the glyph, 0.25w to the left of the stem and 1.05w to the right, at 17%
    // and 33% of the height, so they cross the stem and the bowl.
    p.drawLine(QPointF(at.x() - w * 0.25, at.y() + h * 0.17), QPointF(at.x() + w * 1.05, at.y() + h * 0.17));
    p.drawLine(QPointF(at.x() - w * 0.25, at.y() + h * 0.33), QPointF(at.x() + w * 1.05, at.y() + h * 0.33));
}

// A hand seen from its back, fingers to the right (or mirrored), holding or reaching.
void hand(QPainter& p, QRectF r, bool mirrored = false)
{
    p.save();
    // Translating by twice the centre x and then flipping x maps each x to 2*cx - x, which mirrors
    // the hand about the vertical middle of r so it stays inside the same rectangle.
    if (mirrored) {
        p.translate(r.center().x() * 2, 0);
        p.scale(-1, 1);
    }
    p.setPen(pen(kSkinDark, 0.8));
    p.setBrush(kSkin);
    // fw is one finger's band height. The four fingers start 0.5fw down and are spaced 1.02fw
    // apart with 0.95fw height, ending at about 4.51fw, just inside the 4.6fw height. For a height
    // of 12, fw is about 2.6.
    const qreal fw = r.height() / 4.6;
    // palm
    QPainterPath palm;
    palm.addRoundedRect(QRectF(r.left(), r.top() + fw * 0.4, r.width() * 0.55, r.height() - fw * 0.4), fw, fw);
    p.drawPath(palm);
    // fingers
    for (int i = 0; i < 4; ++i) {
        // The outer fingers (first and last) are drawn shorter, 38% of the width against 45%, to
        // suggest a rounded hand. The thumb after the loop starts 0.3fw above r, so it pokes
        // slightly past the top of the rectangle.
        const qreal len = r.width() * (i == 0 || i == 3 ? 0.38 : 0.45);
        p.drawRoundedRect(QRectF(r.left() + r.width() * 0.42, r.top() + fw * (0.5 + i * 1.02), len, fw * 0.95), fw * 0.45,
                          fw * 0.45);
    }
    // thumb
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.3, r.top() - fw * 0.3, r.width() * 0.32, fw * 0.95), fw * 0.45, fw * 0.45);
    // Undoes the mirror transform and keeps the pen and brush set here from leaking into the
    // caller's later drawing.
    p.restore();
}

// Draws a page of ruled lines, optionally with its top-right corner folded down. The pen is left
// on the line colour and the brush on paper when it returns.
void sheet(QPainter& p, QRectF r, int lines = 5, bool folded = true)
{
    p.setPen(pen(kInk, 0.8));
    p.setBrush(kPaper);
    QPainterPath path;
    // The fold cuts a square of a quarter of the width off the top-right corner; with folded
    // false, f is 0 and the path is a plain rectangle.
    const qreal f = folded ? r.width() * 0.25 : 0;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.drawPath(path);
    // The shaded triangle goes on top of the cut corner to look like the underside of the folded
    // paper.
    if (folded) {
        p.setBrush(QColor(220, 220, 210));
        QPainterPath corner;
        corner.moveTo(r.right() - f, r.top());
        corner.lineTo(r.right() - f, r.top() + f);
        corner.lineTo(r.right(), r.top() + f);
        corner.closeSubpath();
        p.drawPath(corner);
    }
    p.setPen(pen(QColor(120, 130, 160), 0.8));
    // Spreads the lines evenly inside a 2-unit margin: for a height of 27 and 6 lines the step is
    // 23/7, about 3.3, so the last line sits near top + 21.7. With lines = 0 the loop below draws
    // nothing.
    const qreal step = (r.height() - 4) / (lines + 1);
    // Only the first line is shortened by f, since it is the only line high enough to run into the
    // folded corner.
    for (int i = 1; i <= lines; ++i)
        p.drawLine(QPointF(r.left() + 2, r.top() + 2 + i * step),
                   QPointF(r.right() - 2 - (i == 1 ? f : 0), r.top() + 2 + i * step));
}

// Draws a pen whose nib point is at tip, pointing along the rotated x axis. The nib spans 0..3.2,
// the body 3..len and a grey end cap len-3..len-1.
void penAt(QPainter& p, QPointF tip, qreal angle, qreal len = 16, const QColor& body = kBlue)
{
    p.save();
    p.translate(tip);
    // QPainter rotates clockwise on screen, so negative angles such as -55 send the body up and to
    // the right of the tip, which sits at the lower left.
    p.rotate(angle);
    p.setPen(pen(kInk, 0.7));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3, -1.6, len - 3, 3.2), 1, 1);
    p.setBrush(QColor(230, 200, 120));
    QPainterPath nib;
    nib.moveTo(0, 0);
    nib.lineTo(3.2, -1.6);
    nib.lineTo(3.2, 1.6);
    nib.closeSubpath();
    p.drawPath(nib);
    p.setBrush(QColor(200, 200, 210));
    // The cap is drawn after the body so it covers the body's far end.
    p.drawRect(QRectF(len - 3, -1.6, 2, 3.2));
    p.restore();
}

// The back panel carries the tab: a flat top to 35% of the width, then a slope down to 15% of the
// height at 45%. It is filled 12% darker than the front.
void folder(QPainter& p, QRectF r, const QColor& c = kFolder)
{
    p.setPen(pen(kFolderDark.darker(120), 0.8));
    p.setBrush(c.darker(112));
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top());
    back.lineTo(r.left() + r.width() * 0.35, r.top());
    back.lineTo(r.left() + r.width() * 0.45, r.top() + r.height() * 0.15);
    back.lineTo(r.right(), r.top() + r.height() * 0.15);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(c);
    // The front covers the lower 72%, leaving the back's tab and a strip of the back visible above
    // it.
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.28, r.width(), r.height() * 0.72));
}

void book(QPainter& p, QRectF r, const QColor& c)
{
    p.setPen(pen(c.darker(160), 0.8));
    p.setBrush(c);
    p.drawRoundedRect(r, 1, 1);
    p.setBrush(kPaper);
    // A paper-coloured strip inside the right edge stands for the page block; the stripe along the
    // middle stops 5 units short of the edge so it does not cross it.
    p.drawRect(QRectF(r.right() - 2.5, r.top() + 1, 2, r.height() - 2));
    p.setPen(pen(QColor(255, 240, 170), 0.8));
    p.drawLine(QPointF(r.left() + 2, r.center().y()), QPointF(r.right() - 5, r.center().y()));
}

void drawer(QPainter& p, QRectF r)
{
    // cabinet front with a pulled drawer of cards
    p.setPen(pen(QColor(90, 60, 30), 0.8));
    p.setBrush(QColor(170, 120, 70));
    // The cabinet fills the lower 65% of r. Four cards are then drawn over its top edge, each
    // shifted 1.6 units right and 1.2 down. For a height of 24 their bottoms run from 9.6 to 13.2,
    // past the cabinet top at 8.4.
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.65));
    p.setBrush(kPaper);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(r.left() + 2 + i * 1.6, r.top() + r.height() * 0.1 + i * 1.2, r.width() * 0.6, r.height() * 0.3));
    p.setBrush(QColor(200, 160, 100));
    // The handle is drawn last so it sits on the cabinet front, at 62% of the height.
    p.drawRect(QRectF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.62, r.width() * 0.4, 2.5));
}

// Draws a page with a coloured band over its top 28% and the text big centred in the rest.
void calendarPage(QPainter& p, QRectF r, const QString& big, const QColor& band)
{
    p.setPen(pen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setBrush(band);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.28));
    QFont f("DejaVu Sans");
    f.setBold(true);
    // The font size follows the page: a 24-unit page gives int(13.2) = 13.
    f.setPixelSize(int(r.height() * 0.55));
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(r.left(), r.top() + r.height() * 0.28, r.width(), r.height() * 0.72), Qt::AlignCenter, big);
}

// Draws text centred in r. px is truncated to an int pixel size, and the painter keeps this font
// and pen for the caller.
void textMark(QPainter& p, QRectF r, const QString& text, const QColor& c, qreal px, bool bold = true)
{
    QFont f("DejaVu Sans");
    f.setBold(bold);
    f.setPixelSize(int(px));
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// A pair of lungs, the department's emblem, inside r.
void lungs(QPainter& p, QRectF r, const QColor& c, const QColor& outline)
{
    // Every coordinate is a fraction of r's width or height, so one emblem drawing serves
    // everything from a 20-unit icon to a large background.
    const qreal w = r.width(), h = r.height();
    // The stroke is 3% of the width but never thinner than 0.8. In a 20-wide icon, 0.6 is raised
    // to 0.8; in a 120-wide picture it is 3.6.
    p.setPen(pen(outline, qMax<qreal>(0.8, w * 0.03)));
    // windpipe and bronchi
    p.drawLine(QPointF(r.left() + w * 0.5, r.top()), QPointF(r.left() + w * 0.5, r.top() + h * 0.38));
    p.drawLine(QPointF(r.left() + w * 0.5, r.top() + h * 0.38), QPointF(r.left() + w * 0.36, r.top() + h * 0.5));
    p.drawLine(QPointF(r.left() + w * 0.5, r.top() + h * 0.38), QPointF(r.left() + w * 0.64, r.top() + h * 0.5));
    // side takes only -1 and +1; multiplying every x offset by it draws the left lobe and its
    // mirror-image right lobe from one path.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath lobe;
        const qreal cx = r.left() + w * 0.5;
        lobe.moveTo(cx + side * w * 0.07, r.top() + h * 0.25);
        lobe.cubicTo(cx + side * w * 0.45, r.top() + h * 0.05, cx + side * w * 0.55, r.top() + h * 0.8, cx + side * w * 0.42,
                     r.top() + h * 0.97);
        lobe.cubicTo(cx + side * w * 0.3, r.top() + h * 1.0, cx + side * w * 0.1, r.top() + h * 0.9, cx + side * w * 0.07,
                     r.top() + h * 0.75);
        lobe.closeSubpath();
        // The lobes are filled after the windpipe lines, so where the shapes overlap, the lobe
        // fill paints over those lines.
        p.setBrush(c);
        p.drawPath(lobe);
    }
    // The inner branches use a lighter outline and are drawn after both lobes, so they show on top
    // of the fill.
    p.setPen(pen(outline.lighter(130), qMax<qreal>(0.6, w * 0.02)));
    for (int side = -1; side <= 1; side += 2) {
        const qreal cx = r.left() + w * 0.5 + side * w * 0.14;
        p.drawLine(QPointF(cx, r.top() + h * 0.5), QPointF(cx + side * w * 0.12, r.top() + h * 0.7));
        p.drawLine(QPointF(cx + side * w * 0.06, r.top() + h * 0.6), QPointF(cx + side * w * 0.2, r.top() + h * 0.58));
    }
}

// Maps an icon number to its drawing. Several numbers share no case, and those fall out of the
// switch to return a null pixmap.
QPixmap paintIcon(int n)
{
    switch (n) {
    case 1: // a peso sign over bank notes
        return drawn([](QPainter& p) {
            // The three notes step 2 units right and 3 up, each in a lighter green. They are drawn
            // back to front, so the last and lightest note sits on top.
            for (int i = 0; i < 3; ++i) {
                p.setPen(pen(QColor(30, 100, 50), 0.8));
                p.setBrush(QColor(110 + i * 30, 190 + i * 15, 120 + i * 20));
                p.drawRoundedRect(QRectF(2 + i * 2, 14 - i * 3, 24, 13), 1.5, 1.5);
            }
            p.setPen(pen(QColor(30, 100, 50), 0.8));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(12, 11, 8, 8));
            // The peso sign is drawn last so it overlaps the notes; with height 15 from y 1.5, it
            // reaches down to 16.5.
            pesoSign(p, QPointF(13, 1.5), 15, QColor(150, 30, 20));
        });
    case 2: // a pay envelope with a peso sign
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(120, 80, 30), 0.9));
            p.setBrush(QColor(214, 170, 110));
            p.drawRect(QRectF(4, 5, 24, 23));
            QPainterPath flap;
            flap.moveTo(4, 5);
            flap.lineTo(16, 13);
            flap.lineTo(28, 5);
            p.setBrush(QColor(196, 150, 90));
            p.drawPath(flap);
            p.setBrush(QColor(250, 240, 220));
            p.drawRect(QRectF(7, 17, 12, 8));
            pesoSign(p, QPointF(20, 14), 12, QColor(20, 110, 40));
        });
    case 3: // a form with a pen
        return drawn([](QPainter& p) {
            sheet(p, QRectF(4, 2, 19, 27), 6);
            // At -55 degrees the red pen's tip rests on the lower page and its body rises to the
            // upper right.
            penAt(p, QPointF(15, 24), -55, 17, kRed);
        });
    case 4: // a hand drawing a slip from a dispenser
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(60, 60, 90), 0.8));
            p.setBrush(QColor(120, 140, 190));
            p.drawRoundedRect(QRectF(2, 14, 16, 15), 2, 2);
            p.setBrush(QColor(60, 70, 110));
            p.drawRect(QRectF(6, 14, 8, 2));
            p.setBrush(QColor(255, 250, 200));
            p.setPen(pen(kInk, 0.7));
            p.drawRect(QRectF(7, 3, 6, 12));
            p.drawLine(QPointF(8, 6), QPointF(12, 6));
            p.drawLine(QPointF(8, 8), QPointF(12, 8));
            // Mirrored, so the fingers point left, towards the slip sticking out of the dispenser.
            hand(p, QRectF(11, 1, 19, 12), true);
        });
    case 5: // a medicine bottle
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(80, 40, 10), 0.9));
            p.setBrush(QColor(160, 80, 30));
            p.drawRoundedRect(QRectF(8, 9, 16, 21), 3, 3);
            p.drawRect(QRectF(12, 6, 8, 4));
            p.setBrush(QColor(240, 240, 250));
            p.drawRoundedRect(QRectF(11, 1.5, 10, 5), 1, 1);
            p.setBrush(kPaper);
            p.drawRect(QRectF(10, 15, 12, 10));
            p.setPen(pen(kRed, 1.6));
            p.drawLine(QPointF(16, 16.5), QPointF(16, 23.5));
            p.drawLine(QPointF(12.5, 20), QPointF(19.5, 20));
        });
    case 6: // a card-file drawer with a hand taking a card
    // Numbers 6 and 34 share one drawing; n is captured only to shift the hand one unit right for
    // 34.
    case 34:
        return drawn([n](QPainter& p) {
            drawer(p, QRectF(2, 6, 22, 24));
            hand(p, QRectF(n == 6 ? 13 : 14, 1, 17, 11), true);
        });
    case 7: // a clipboard with a list
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(90, 60, 30), 0.8));
            p.setBrush(QColor(180, 130, 70));
            p.drawRoundedRect(QRectF(5, 3, 22, 28), 2, 2);
            // The unfolded sheet has no corner cut, so it sits square on the board; the clip is
            // drawn afterwards to cover its top edge.
            sheet(p, QRectF(8, 6, 16, 22), 5, false);
            p.setBrush(QColor(170, 170, 180));
            p.drawRoundedRect(QRectF(11, 1.5, 10, 4), 1, 1);
        });
    case 10: // a hand writing on a sheet
        return drawn([](QPainter& p) {
            sheet(p, QRectF(2, 3, 20, 26), 6);
            penAt(p, QPointF(14, 20), -50, 16, QColor(40, 40, 40));
            hand(p, QRectF(15, 12, 16, 11));
        });
    case 11: // books with a question mark
        return drawn([](QPainter& p) {
            book(p, QRectF(3, 23, 24, 6), kBlue);
            book(p, QRectF(5, 17, 22, 6), kRed);
            book(p, QRectF(2, 11, 23, 6), kGreen);
            // The question mark is 15 pixels in unit space, placed over the upper right of the
            // book pile.
            textMark(p, QRectF(14, 0, 18, 15), "?", QColor(230, 120, 0), 15);
        });
    case 20: // a computer and a telephone with a red cross on the screen
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(60, 60, 70), 0.8));
            p.setBrush(QColor(200, 200, 195));
            p.drawRoundedRect(QRectF(2, 3, 20, 16), 1.5, 1.5);
            p.setBrush(QColor(230, 240, 255));
            p.drawRect(QRectF(4, 5, 16, 11));
            p.setBrush(kRed);
            // The two bars of the cross are filled without an outline, so where they overlap they
            // merge into one shape with no seam.
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(10.5, 6.5, 3, 8));
            p.drawRect(QRectF(8, 9, 8, 3));
            p.setPen(pen(QColor(60, 60, 70), 0.8));
            p.setBrush(QColor(200, 200, 195));
            p.drawRect(QRectF(9, 19, 6, 3));
            p.drawRect(QRectF(4, 22, 16, 3));
            // telephone
            p.setBrush(QColor(40, 40, 48));
            p.drawRoundedRect(QRectF(20, 21, 10, 8), 2, 2);
            p.drawRoundedRect(QRectF(19, 17.5, 12, 3.5), 1.5, 1.5);
            p.setBrush(QColor(200, 200, 200));
            p.drawEllipse(QRectF(23, 23, 4, 4));
        });
    case 21: // a printer
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(60, 60, 70), 0.8));
            p.setBrush(kPaper);
            p.drawRect(QRectF(9, 2, 14, 10));
            p.setBrush(QColor(180, 180, 190));
            p.drawRoundedRect(QRectF(2, 10, 28, 12), 2, 2);
            p.setBrush(QColor(130, 130, 140));
            p.drawRect(QRectF(5, 20, 22, 4));
            p.setBrush(kPaper);
            p.drawRect(QRectF(8, 22, 16, 8));
            p.setPen(pen(QColor(120, 130, 160), 0.7));
            p.drawLine(QPointF(10, 25), QPointF(22, 25));
            p.drawLine(QPointF(10, 27.5), QPointF(20, 27.5));
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawEllipse(QRectF(25, 13, 2.5, 2.5));
        });
    case 22: // a hand holding a folder
        return drawn([](QPainter& p) {
            // The folder is drawn before the hand, so the hand overlaps the folder's lower left as
            // if holding it.
            folder(p, QRectF(6, 3, 23, 19));
            hand(p, QRectF(1, 16, 18, 13));
        });
    case 23: // a hand holding a folder with a chart
        return drawn([](QPainter& p) {
            folder(p, QRectF(6, 3, 23, 19));
            p.setPen(pen(kInk, 0.6));
            // The three bars are 4, 7 and 10 tall, all with their bottoms at y = 19 on the folder
            // front.
            const QColor bars[3] = {kRed, kBlue, kGreen};
            for (int i = 0; i < 3; ++i) {
                p.setBrush(bars[i]);
                const qreal h = 4 + i * 3;
                p.drawRect(QRectF(14 + i * 4, 19 - h, 3, h));
            }
            hand(p, QRectF(1, 16, 18, 13));
        });
    case 24: // a stack of folders
        return drawn([](QPainter& p) {
            // The folders are painted back to front, each 2 units left of and about 5 units below
            // the previous one.
            folder(p, QRectF(7, 2, 22, 16), QColor(120, 170, 230));
            folder(p, QRectF(5, 7, 22, 16), QColor(240, 140, 120));
            folder(p, QRectF(3, 12, 22, 17));
        });
    case 25: // a magnifying glass
        return drawn([](QPainter& p) {
            // The handle goes in first, and the translucent lens (alpha 200) is painted
            // afterwards.
            p.setPen(pen(QColor(60, 60, 70), 3));
            p.drawLine(QPointF(19, 19), QPointF(28, 28));
            p.setPen(pen(QColor(60, 60, 70), 2));
            p.setBrush(QColor(200, 230, 255, 200));
            p.drawEllipse(QRectF(3, 3, 18, 18));
        });
    case 26: // a hospital bed
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(60, 60, 70), 1.4));
            p.drawLine(QPointF(3, 8), QPointF(3, 28));
            p.drawLine(QPointF(29, 14), QPointF(29, 28));
            p.drawLine(QPointF(3, 21), QPointF(29, 21));
            p.setPen(pen(QColor(60, 60, 70), 0.8));
            p.setBrush(QColor(200, 220, 255));
            p.drawRoundedRect(QRectF(4, 16, 25, 5), 1.5, 1.5);
            p.setBrush(kPaper);
            p.drawRoundedRect(QRectF(5, 12.5, 7, 4), 1.5, 1.5);
        });
    case 30: // a report with a pie chart and a check list
        return drawn([](QPainter& p) {
            // lines = 0 leaves the page blank below the fold for the chart and check list.
            sheet(p, QRectF(3, 2, 24, 28), 0);
            p.setPen(pen(kInk, 0.6));
            p.setBrush(kBlue);
            // Pie angles are in sixteenths of a degree, counter-clockwise from 3 o'clock. Blue
            // sweeps 250 degrees from 12 o'clock round to 340, and yellow sweeps the remaining 110
            // from 340 back to 90.
            p.drawPie(QRectF(6, 5, 12, 12), 90 * 16, 250 * 16);
            p.setBrush(QColor(240, 180, 40));
            p.drawPie(QRectF(6, 5, 12, 12), 340 * 16, 110 * 16);
            p.setBrush(kRed);
            // Red sweeps 20 degrees clockwise from 12 o'clock, covering 70..90 of the yellow
            // slice, which leaves yellow showing 90 degrees.
            p.drawPie(QRectF(6, 5, 12, 12), 90 * 16, -20 * 16);
            // Each row steps 3.2 units down and has a box, a green tick drawn as two strokes, and
            // a text line.
            for (int i = 0; i < 3; ++i) {
                const qreal y = 20 + i * 3.2;
                p.setPen(pen(kInk, 0.6));
                p.setBrush(kPaper);
                p.drawRect(QRectF(6, y, 2.4, 2.4));
                p.setPen(pen(kGreen, 0.9));
                p.drawLine(QPointF(6.3, y + 1.2), QPointF(7.2, y + 2.1));
                p.drawLine(QPointF(7.2, y + 2.1), QPointF(8.8, y - 0.3));
                p.setPen(pen(QColor(120, 130, 160), 0.8));
                p.drawLine(QPointF(10.5, y + 1.2), QPointF(23, y + 1.2));
            }
        });
    case 31: // a tear-off day calendar
        return drawn([](QPainter& p) {
            p.setPen(pen(kInk, 0.6));
            p.setBrush(QColor(230, 230, 225));
            p.drawRect(QRectF(5, 6, 23, 24));
            // A page offset 2 right and 2 down is painted first, so the front page seems to sit on
            // a pad; the two rings are drawn last over its top edge.
            calendarPage(p, QRectF(3, 4, 23, 24), "15", kRed);
            p.setBrush(QColor(140, 140, 150));
            p.drawRoundedRect(QRectF(8, 2.5, 3, 4), 1, 1);
            p.drawRoundedRect(QRectF(18, 2.5, 3, 4), 1, 1);
        });
    case 32: // a calendar book
        return drawn([](QPainter& p) {
            p.setPen(pen(kInk, 0.7));
            p.setBrush(QColor(40, 110, 160));
            p.drawRoundedRect(QRectF(3, 3, 26, 27), 1.5, 1.5);
            p.setBrush(kPaper);
            p.drawRect(QRectF(5, 7, 22, 21));
            p.setPen(pen(QColor(120, 130, 160), 0.5));
            // A grid of 4 rows by 5 columns of day cells, 4 units apart across and 4.5 down.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 5; ++c)
                    p.drawRect(QRectF(6.5 + c * 4, 9 + r * 4.5, 3.2, 3.5));
            p.setPen(pen(QColor(150, 150, 160), 1.2));
            // Five binding rings 4.5 units apart stick up above the cover.
            for (int i = 0; i < 5; ++i)
                p.drawLine(QPointF(7 + i * 4.5, 1.5), QPointF(7 + i * 4.5, 5));
        });
    case 33: // a clipped document
        return drawn([](QPainter& p) {
            sheet(p, QRectF(5, 4, 21, 26), 6);
            p.setPen(pen(QColor(120, 120, 130), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(9, 1, 5, 12), 2.5, 2.5);
            p.drawRoundedRect(QRectF(10.3, 3, 2.4, 8), 1.2, 1.2);
        });
    case 35: // a paper clip on a yellow note
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(180, 150, 30), 0.8));
            p.setBrush(QColor(255, 236, 110));
            p.drawRect(QRectF(4, 6, 24, 23));
            p.setPen(pen(QColor(150, 120, 40), 0.7));
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(7, 13 + i * 4), QPointF(25, 13 + i * 4));
            p.setPen(pen(QColor(90, 100, 130), 1.4));
            p.setBrush(Qt::NoBrush);
            // The clip is two nested rounded outlines with no fill, so the note shows through
            // between them.
            p.drawRoundedRect(QRectF(19, 1, 6, 15), 3, 3);
            p.drawRoundedRect(QRectF(20.6, 3.5, 2.8, 10), 1.4, 1.4);
        });
    case 36: // a scroll with a pen
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(150, 110, 50), 0.8));
            p.setBrush(QColor(245, 228, 180));
            p.drawRect(QRectF(5, 6, 19, 20));
            p.setBrush(QColor(230, 205, 150));
            p.drawRoundedRect(QRectF(3, 3, 23, 5), 2.5, 2.5);
            p.drawRoundedRect(QRectF(3, 24, 23, 5), 2.5, 2.5);
            p.setPen(pen(QColor(150, 110, 50), 0.7));
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(8, 12 + i * 4), QPointF(20, 12 + i * 4));
            // The pen's tip lands on the lower roller of the scroll.
            penAt(p, QPointF(19, 22), -60, 14, QColor(120, 30, 120));
        });
    case 40: // a door with an arrow leading out
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(70, 50, 30), 0.9));
            p.setBrush(QColor(90, 70, 50));
            p.drawRect(QRectF(3, 3, 16, 27));
            // The leaf is a four-point shape, narrower at the hinge side, drawn over the dark
            // frame so the door looks swung open.
            QPainterPath leaf;
            leaf.moveTo(3, 3);
            leaf.lineTo(12, 6);
            leaf.lineTo(12, 31);
            leaf.lineTo(3, 30);
            leaf.closeSubpath();
            p.setBrush(QColor(190, 130, 70));
            p.drawPath(leaf);
            p.setBrush(QColor(240, 210, 80));
            p.drawEllipse(QRectF(9.5, 17, 2, 2));
            p.setPen(pen(kGreen.darker(120), 0.8));
            p.setBrush(QColor(60, 180, 80));
            // The arrow is one seven-point path: a shaft 6 units thick from x 15 to 23, then a
            // head from y 10 to 24 with its point at x 30.5.
            QPainterPath arrow;
            arrow.moveTo(15, 14);
            arrow.lineTo(23, 14);
            arrow.lineTo(23, 10);
            arrow.lineTo(30.5, 17);
            arrow.lineTo(23, 24);
            arrow.lineTo(23, 20);
            arrow.lineTo(15, 20);
            arrow.closeSubpath();
            p.drawPath(arrow);
        });
    case 41: // keys and a padlock
        return drawn([](QPainter& p) {
            p.setPen(pen(QColor(110, 110, 120), 2.2));
            p.setBrush(Qt::NoBrush);
            // The shackle is the upper half of an ellipse (0 to 180 degrees), with short legs
            // continuing down each side.
            p.drawArc(QRectF(13, 4, 12, 14), 0, 180 * 16);
            p.drawLine(QPointF(13, 11), QPointF(13, 14));
            p.drawLine(QPointF(25, 11), QPointF(25, 14));
            p.setPen(pen(QColor(140, 100, 20), 0.8));
            p.setBrush(QColor(230, 180, 50));
            // The lock body is drawn after the shackle, so it covers the ends of the legs.
            p.drawRoundedRect(QRectF(10, 13, 18, 15), 2, 2);
            p.setBrush(kInk);
            p.drawEllipse(QRectF(17.5, 17, 3, 3));
            p.drawRect(QRectF(18.4, 19, 1.2, 4));
            // a key
            p.setPen(pen(QColor(120, 120, 130), 0.8));
            p.setBrush(QColor(200, 200, 210));
            // The key bow is a grey disc with a white hole, followed by the shaft and two teeth of
            // different lengths.
            p.drawEllipse(QRectF(1, 17, 8, 8));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(3.5, 19.5, 3, 3));
            p.setBrush(QColor(200, 200, 210));
            p.drawRect(QRectF(8.5, 20, 8, 2));
            p.drawRect(QRectF(13, 22, 1.5, 2.5));
            p.drawRect(QRectF(15, 22, 1.5, 3.5));
        });
    }
    // Reached for any number without a case, so callers get a null pixmap rather than a blank
    // icon.
    return QPixmap();
}

} // namespace

// Holds 25 numbers, and each has a case in paintIcon, so icon() returns a painted pixmap for every
// number listed here.
QList<int> iconNumbers() { return {1, 2, 3, 4, 5, 6, 7, 10, 11, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33, 34, 35, 36, 40, 41}; }

// Repaints on every call; nothing is cached.
QPixmap icon(int number) { return paintIcon(number); }

QPixmap programIcon()
{
    return drawn([](QPainter& p) {
        // The gradient's centre sits up and left of the disc centre (16,16), giving the disc a
        // light spot at its upper left.
        QRadialGradient g(QPointF(12, 10), 20);
        g.setColorAt(0, QColor(90, 140, 230));
        g.setColorAt(1, QColor(22, 44, 131));
        p.setPen(pen(QColor(10, 20, 70), 0.8));
        p.setBrush(g);
        p.drawEllipse(QRectF(1, 1, 30, 30));
        lungs(p, QRectF(6, 6, 20, 20), QColor(250, 150, 160), QColor(120, 30, 50));
    });
}

// Unlike drawn(), this pixmap has no device pixel ratio, so the coordinates below are plain pixels
// on a 32x32 image.
QPixmap handCursor()
{
    // A pointing hand: the index finger up, its tip at 12,1.
    QPixmap pm(32, 32);
    {
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath h;
        h.moveTo(10.5, 3);
        // Each fingertip is a 3-wide arc from 180 degrees sweeping -180, over the top from the
        // finger's left side to its right. The index finger is longest, and the next three start
        // at y 9.5, 10.5 and 11.5.
        h.arcTo(QRectF(10.5, 0.5, 3, 3), 180, -180); // finger tip at 12, 1
        h.lineTo(13.5, 12);
        h.arcTo(QRectF(13.5, 9.5, 3, 3), 180, -180);
        h.lineTo(16.5, 13);
        h.arcTo(QRectF(16.5, 10.5, 3, 3), 180, -180);
        h.lineTo(19.5, 14);
        h.arcTo(QRectF(19.5, 11.5, 3, 3), 180, -180);
        // After the last finger the outline drops down the right side, curves round the base of
        // the palm, and bulges out left for the thumb before closing.
        h.lineTo(22.5, 22);
        h.cubicTo(22.5, 26, 20, 29, 17, 29);
        h.lineTo(13, 29);
        h.cubicTo(10, 29, 8, 24, 5.5, 19.5);
        h.cubicTo(4.5, 17.5, 6.5, 16, 8, 17.5);
        h.lineTo(10.5, 20);
        h.closeSubpath();
        p.setPen(QPen(Qt::black, 1.0));
        p.setBrush(Qt::white);
        p.drawPath(h);
        p.setPen(QPen(Qt::black, 0.7));
        // The creases sit on the borders between fingers, at the x where each fingertip arc began,
        // and run 5 pixels down into the hand.
        p.drawLine(QPointF(13.5, 12), QPointF(13.5, 17));
        p.drawLine(QPointF(16.5, 13), QPointF(16.5, 18));
        p.drawLine(QPointF(19.5, 14), QPointF(19.5, 19));
    }
    // The painter lived only in the inner block, so it has finished painting before the pixmap is
    // returned.
    return pm;
}

// Everything is placed by fractions of the size. For 480x300 the emblem centre is at (76.8, 150)
// and the title font is int(78) = 78 pixels.
QPixmap splashPicture(const QSize& size)
{
    // The pixmap starts undefined, but the fillRect below covers the whole of it before anything
    // else is drawn.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = size.width(), h = size.height();
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(22, 44, 131));
    g.setColorAt(1, QColor(60, 110, 200));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // Six faint rings with radii from 0.25h to 0.75h around the emblem. The larger rings run past
    // the picture's edges and are clipped there.
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(w * 0.16, h * 0.5), h * (0.25 + i * 0.1), h * (0.25 + i * 0.1));
    QRadialGradient halo(QPointF(w * 0.16, h * 0.5), h * 0.32);
    halo.setColorAt(0, QColor(255, 255, 255, 230));
    halo.setColorAt(1, QColor(255, 255, 255, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(w * 0.16, h * 0.5), h * 0.32, h * 0.32);
    // The lungs rectangle starts 0.2h left of the halo centre and is 0.4h wide, so it is centred
    // on the halo horizontally. Its height of 0.42h from 0.3h puts its middle at 0.51h.
    lungs(p, QRectF(w * 0.16 - h * 0.2, h * 0.3, h * 0.4, h * 0.42), QColor(240, 120, 140), QColor(120, 20, 50));

    QFont title("DejaVu Serif");
    title.setBold(true);
    title.setPixelSize(int(h * 0.26));
    p.setFont(title);
    p.setPen(Qt::white);
    // The text column begins at about a third of the width, clear of the emblem, whose halo
    // reaches 0.16w + 0.32h.
    p.drawText(QRectF(w * 0.34, h * 0.14, w * 0.64, h * 0.34), Qt::AlignLeft | Qt::AlignVCenter, "Quellora");
    QFont sub("DejaVu Sans");
    sub.setPixelSize(int(h * 0.085));
    p.setFont(sub);
    p.setPen(QColor(220, 230, 255));
    p.drawText(QRectF(w * 0.345, h * 0.5, w * 0.64, h * 0.12), Qt::AlignLeft | Qt::AlignVCenter,
               "Respiratory Therapy Department");
    p.setPen(QPen(QColor(255, 220, 120), 2));
    p.drawLine(QPointF(w * 0.345, h * 0.64), QPointF(w * 0.95, h * 0.64));
    sub.setPixelSize(int(h * 0.065));
    p.setFont(sub);
    p.setPen(QColor(200, 210, 240));
    p.drawText(QRectF(w * 0.345, h * 0.68, w * 0.64, h * 0.1), Qt::AlignLeft | Qt::AlignVCenter,
               "Requests  \u00b7  Results  \u00b7  Billing  \u00b7  Ward Notices");
    // The 2-pixel border is inset by 1, so its stroke straddles the rectangle and stays within the
    // image.
    p.setPen(QPen(QColor(10, 20, 60), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    return pm;
}

// Painted on the same 32-unit canvas as the icons, through drawn().
QPixmap communicationPicture()
{
    // A nurse's request: an envelope with a red cross and a call bell.
    return drawn([](QPainter& p) {
        p.setPen(pen(QColor(70, 70, 90), 0.9));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2, 9, 22, 16));
        QPainterPath flap;
        flap.moveTo(2, 9);
        flap.lineTo(13, 18);
        flap.lineTo(24, 9);
        // The flap is only stroked, as a V across the envelope, because the brush is cleared
        // first.
        p.setBrush(Qt::NoBrush);
        p.drawPath(flap);
        // The cross has no outline, so its two overlapping bars read as one shape.
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRect(QRectF(5, 19.5, 2, 5));
        p.drawRect(QRectF(3.5, 21, 5, 2));
        // bell
        p.setPen(pen(QColor(140, 100, 10), 0.8));
        p.setBrush(QColor(250, 200, 40));
        QPainterPath bell;
        bell.moveTo(19, 14);
        // The dome is one cubic from (19,14) to (29,14) whose control points sit 8 units higher.
        // The sides then flare out to a wider rim at y 18 before the path closes.
        bell.cubicTo(19, 6, 29, 6, 29, 14);
        bell.lineTo(30.5, 18);
        bell.lineTo(17.5, 18);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QRectF(22.8, 17.5, 2.4, 2.4));
        // The knob line still uses the bell's outline pen, set above.
        p.drawLine(QPointF(24, 4), QPointF(24, 7));
    });
}

QPixmap pendingPicture()
{
    // Waiting request slips with a clock.
    return drawn([](QPainter& p) {
        // The back sheet is drawn first so the front sheet, 4 units left and down, overlaps it.
        sheet(p, QRectF(7, 2, 17, 21), 4);
        sheet(p, QRectF(3, 6, 17, 22), 5);
        p.setPen(pen(QColor(30, 60, 130), 1));
        p.setBrush(QColor(230, 240, 255));
        // The clock face is centred at (23,23) with radius 7. Its hands start at that centre, one
        // straight up 4.5 units and one down to the right.
        p.drawEllipse(QRectF(16, 16, 14, 14));
        p.setPen(pen(QColor(30, 60, 130), 1.3));
        p.drawLine(QPointF(23, 23), QPointF(23, 18.5));
        p.drawLine(QPointF(23, 23), QPointF(26.5, 24.5));
    });
}

// QImage data starts undefined, but the gradient fill covers it all. RGB32 has no alpha, so the
// result is always opaque.
QImage logoPicture(const QSize& size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = size.width(), h = size.height();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(250, 252, 255));
    g.setColorAt(1, QColor(208, 222, 245));
    p.fillRect(img.rect(), g);
    // soft rings behind the emblem
    const QPointF c(w * 0.5, h * 0.38);
    // Rings go from the largest (radius 0.295h, alpha 44) down to the smallest (0.12h, alpha 14).
    // The translucent layers pile up, so the area near the centre is tinted most.
    for (int i = 5; i >= 0; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 100, 190, 14 + i * 6));
        p.drawEllipse(c, h * (0.12 + i * 0.035), h * (0.12 + i * 0.035));
    }
    // The gradient's centre is shifted 0.05h up and left from the disc's centre, giving a
    // highlight at the upper left. The disc's radius of 0.2h hides the smaller rings under it.
    QRadialGradient disc(c - QPointF(h * 0.05, h * 0.05), h * 0.26);
    disc.setColorAt(0, QColor(110, 160, 240));
    disc.setColorAt(1, QColor(22, 44, 131));
    p.setBrush(disc);
    p.setPen(QPen(QColor(255, 255, 255), h * 0.012));
    p.drawEllipse(c, h * 0.2, h * 0.2);
    lungs(p, QRectF(c.x() - h * 0.12, c.y() - h * 0.12, h * 0.24, h * 0.25), QColor(250, 150, 165), QColor(120, 20, 50));

    QFont title("DejaVu Serif");
    title.setBold(true);
    title.setPixelSize(int(h * 0.13));
    p.setFont(title);
    p.setPen(QColor(22, 44, 131));
    p.drawText(QRectF(0, h * 0.61, w, h * 0.16), Qt::AlignCenter, "Quellora");
    QFont sub("DejaVu Sans");
    sub.setPixelSize(int(h * 0.045));
    // Spacing is widened to 115% for the capitals line and set back to 100 below, because the same
    // QFont object is reused for the last line.
    sub.setLetterSpacing(QFont::PercentageSpacing, 115);
    p.setFont(sub);
    p.setPen(QColor(70, 80, 120));
    p.drawText(QRectF(0, h * 0.77, w, h * 0.07), Qt::AlignCenter, "RESPIRATORY THERAPY DEPARTMENT");
    p.setPen(QPen(QColor(200, 150, 40), h * 0.006));
    p.drawLine(QPointF(w * 0.3, h * 0.855), QPointF(w * 0.7, h * 0.855));
    sub.setPixelSize(int(h * 0.032));
    sub.setLetterSpacing(QFont::PercentageSpacing, 100);
    p.setFont(sub);
    p.setPen(QColor(90, 100, 140));
    p.drawText(QRectF(0, h * 0.87, w, h * 0.06), Qt::AlignCenter,
               "Charges \u00b7 Results \u00b7 Cash Billing \u00b7 Ward Requests");
    return img;
}

// Draws a full-size opaque background; as with the logo, every position is a fraction of the size.
QImage backgroundPicture(const QSize& size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = size.width(), h = size.height();
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(226, 246, 232));
    g.setColorAt(0.55, QColor(186, 228, 200));
    g.setColorAt(1, QColor(120, 190, 150));
    p.fillRect(img.rect(), g);
    // gentle waves across the picture
    for (int i = 0; i < 7; ++i) {
        QPainterPath wave;
        // The seven waves run from 0.18h down to 0.84h, 0.11h apart.
        const qreal y = h * (0.18 + i * 0.11);
        wave.moveTo(0, y);
        // Each of the six segments covers a sixth of the width, with one control point 0.04h above
        // and one below the baseline, making one S-shaped swell per segment.
        for (int k = 0; k < 6; ++k)
            wave.cubicTo(w * (k + 0.33) / 6, y - h * 0.04, w * (k + 0.66) / 6, y + h * 0.04, w * (k + 1) / 6, y);
        p.setPen(QPen(QColor(255, 255, 255, 70), h * 0.004));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
    // the emblem, large and faint, to the right of where the outlook bar sits
    const QPointF c(w * 0.62, h * 0.42);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(c, h * 0.26, h * 0.26);
    // The lungs rectangle is 0.32h wide and starts 0.16h left of c, so it is centred on the faint
    // disc.
    lungs(p, QRectF(c.x() - h * 0.16, c.y() - h * 0.16, h * 0.32, h * 0.34), QColor(240, 160, 170, 200), QColor(60, 110, 80));
    QFont title("DejaVu Serif");
    title.setBold(true);
    title.setPixelSize(int(h * 0.085));
    p.setFont(title);
    p.setPen(QColor(30, 90, 60));
    // This rectangle spans 0.25w to 0.99w, so its centre is 0.62w, right under the emblem's
    // centre; the subtitle uses the same span.
    p.drawText(QRectF(w * 0.25, h * 0.72, w * 0.74, h * 0.11), Qt::AlignCenter, "Quellora");
    QFont sub("DejaVu Sans");
    sub.setPixelSize(int(h * 0.03));
    sub.setLetterSpacing(QFont::PercentageSpacing, 115);
    p.setFont(sub);
    p.setPen(QColor(40, 100, 70));
    p.drawText(QRectF(w * 0.25, h * 0.83, w * 0.74, h * 0.05), Qt::AlignCenter, "RESPIRATORY THERAPY DEPARTMENT");
    return img;
}

// Draws an opaque background of zone bands, a grid, one curve and a small emblem, all scaled to
// size.
QImage peakFlowBackground(const QSize& size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(240, 246, 252));
    g.setColorAt(1, QColor(214, 228, 244));
    p.fillRect(img.rect(), g);
    // the diary's zones, faint bands from the top: green, yellow, red
    const QColor zones[] = {QColor(120, 200, 130, 70), QColor(245, 215, 90, 70), QColor(235, 120, 110, 70)};
    // The bands start at 0.12h, 0.41h and 0.70h, each 0.29h tall, so together they cover 0.12h to
    // 0.99h with no gaps.
    for (int z = 0; z < 3; ++z)
        p.fillRect(QRectF(0, h * (0.12 + z * 0.29), w, h * 0.29), zones[z]);
    // chart paper
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // Grid lines are stepped by floating-point fractions of the size: 24 columns and 20 rows.
    for (qreal x = 0; x <= w; x += w / 24)
        p.drawLine(QPointF(x, 0), QPointF(x, h));
    for (qreal y = 0; y <= h; y += h / 20)
        p.drawLine(QPointF(0, y), QPointF(w, y));
    // a flow curve: a quick rise to the peak, then the long fall of the breath out
    QPainterPath curve;
    // The first segment climbs steeply from near the bottom left to the peak at (0.14w, 0.18h).
    // The second falls away slowly to 0.96w at the same height it started.
    curve.moveTo(w * 0.04, h * 0.9);
    curve.cubicTo(w * 0.08, h * 0.3, w * 0.1, h * 0.18, w * 0.14, h * 0.18);
    curve.cubicTo(w * 0.3, h * 0.22, w * 0.7, h * 0.6, w * 0.96, h * 0.9);
    // The line is 0.8% of the height but at least 2 pixels wide, so on a 200-pixel-high image it
    // stays at 2 rather than 1.6.
    p.setPen(QPen(QColor(30, 70, 140, 120), qMax<qreal>(2, h * 0.008), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    // the peak, marked
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 70, 140, 140));
    // The dot is placed at the exact end point of the first segment, where the curve peaks.
    p.drawEllipse(QPointF(w * 0.14, h * 0.18), h * 0.012, h * 0.012);
    // A small lungs emblem, 0.09h square, sits near the top right corner, starting at 0.86w.
    lungs(p, QRectF(w * 0.86, h * 0.02, h * 0.09, h * 0.09), QColor(240, 150, 160, 170), QColor(40, 80, 140));
    return img;
}

} // namespace outlookart
