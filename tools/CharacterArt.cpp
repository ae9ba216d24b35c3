/*
 * Paints two cartoon characters, a wizard and a nurse robot, with QPainter into transparent 128 ×
 * 160 images, and assembles the named animations they play. build derives each step's Pose from
 * the character's rest pose, and Builder renders each distinct pose once, keyed by Pose::key.
 * Animations refer to frames by index, each with a duration in ms. render places the figure by the
 * pose's bob, lean and scale about the feet, calls the character's painter, then adds sparkles and
 * the exclamation mark outside that transform. animationNames lists the names build produces, in
 * the same order.
 */
#include "CharacterArt.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace qagent::art {

namespace {

// Every frame is a 128 × 160 image; both painters draw in these coordinates, with kFeet near the
// bottom centre.
constexpr int kW = 128, kH = 160;
constexpr QPointF kFeet(64, 154); // the point the figure stands on (scaling and leaning turn about it)

// A prop is held in the right hand. Each painter draws Wand in its own way, and every other
// non-zero value goes to envelope, which picks its colour and shape from the value.
enum Prop { NoProp = 0, Wand, Envelope, EnvelopeBlue, EnvelopeOpen };

struct Pose {
    double armL = 12, armR = 12; // degrees from hanging down; 90 = straight out, 180 = straight up
    double bob = 0; // vertical offset, negative is up
    double lean = 0; // degrees, about the feet
    // scale resizes the figure about kFeet; opacity applies to the whole frame, sparkles and mark
    // included.
    double scale = 1, opacity = 1;
    int mouth = 0; // 0 smile, 1 open a little, 2 wide open
    int eyes = 0; // 0 open, 1 closed, 2 happy
    double look = 0; // pupils sideways, -2..2
    int prop = NoProp; // held in the right hand
    double sparkle = 0; // 0..1
    int twinkle = 0; // which set of sparkle positions
    bool mark = false; // an exclamation mark beside the head

    // Joins all thirteen fields into one string, which Builder uses to spot a pose already
    // rendered. A field added to Pose must be added here too, or poses differing only in that
    // field would share one cached frame.
    QString key() const
    {
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
            .arg(armL)
            .arg(armR)
            .arg(bob)
            .arg(lean)
            .arg(scale)
            .arg(opacity)
            .arg(mouth)
            .arg(eyes)
            .arg(look)
            .arg(prop)
            .arg(sparkle)
            .arg(twinkle)
            .arg(mark ? 1 : 0);
    }
};

using Painter = std::function<void(QPainter&, const Pose&)>;

// Angles run from straight down: sin gives the sideways part and cos the downward part, and a left
// arm mirrors the sideways part. With shoulder (77, 86) and length 27, 0° gives (77, 113), 90°
// gives (104, 86) and 180° gives (77, 59), since y grows downward.
QPointF armEnd(QPointF shoulder, double deg, double len, bool left)
{
    const double r = qDegreesToRadians(deg);
    return shoulder + QPointF((left ? -1 : 1) * std::sin(r) * len, std::cos(r) * len);
}

// Builds 2 × points vertices that alternate between the outer radius and 0.45 of it, each step π /
// points apart. Starting at -π/2 makes the first tip point straight up, so five points give ten
// vertices 36° apart. The outline is the fill darkened.
void starShape(QPainter& g, QPointF c, double r, const QColor& fill, int points = 5)
{
    QPolygonF poly;
    for (int i = 0; i < points * 2; ++i) {
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        const double a = -M_PI / 2 + i * M_PI / points;
        poly << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
    }
    g.setPen(QPen(fill.darker(140), 0.8));
    g.setBrush(fill);
    g.drawPolygon(poly);
}

// Nothing is drawn at sparkle 0. Otherwise five four-point stars sit at fixed canvas positions,
// with twinkle choosing between two sets. Each radius is 2.5 + 4.5 × sparkle, with odd-numbered
// stars scaled by 0.8, so at sparkle 1 they measure 7 and 6.1.
void sparkles(QPainter& g, const Pose& p)
{
    if (p.sparkle <= 0)
        return;
    static const QPointF setA[] = {{18, 40}, {108, 30}, {14, 100}, {112, 92}, {96, 136}};
    static const QPointF setB[] = {{26, 22}, {100, 54}, {20, 72}, {114, 120}, {30, 134}};
    const QPointF* pts = p.twinkle ? setB : setA;
    for (int i = 0; i < 5; ++i)
        starShape(g, pts[i], 2.5 + 4.5 * p.sparkle * (i % 2 ? 0.8 : 1.0), QColor(255, 226, 90), 4);
}

// A yellow disc of radius 10 centred on at, with a red bar above its centre and a dot below it.
void exclamation(QPainter& g, QPointF at)
{
    g.setPen(QPen(QColor(150, 30, 30), 1.5));
    g.setBrush(QColor(255, 214, 64));
    g.drawEllipse(at, 10, 10);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(190, 30, 40));
    g.drawRoundedRect(QRectF(at.x() - 2, at.y() - 7, 4, 9), 2, 2);
    g.drawEllipse(at + QPointF(0, 5), 2.1, 2.1);
}

void envelope(QPainter& g, QPointF hand, int kind)
{
    // The envelope is 26 × 17, centred on the hand horizontally, with its bottom edge 2 above the
    // hand's centre.
    const QRectF r(hand.x() - 13, hand.y() - 19, 26, 17);
    const QColor paper = kind == EnvelopeBlue ? QColor(200, 225, 255) : QColor(255, 253, 240);
    // The letter is drawn first, reaching 9 above the envelope and 7 into it, so the envelope body
    // drawn next hides its lower part.
    if (kind == EnvelopeOpen) {
        // the letter sticking out of the open envelope
        g.setPen(QPen(QColor(120, 120, 120), 1));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(r.left() + 4, r.top() - 9, r.width() - 8, 16));
        g.setPen(QPen(QColor(90, 130, 200), 1.2));
        for (int i = 0; i < 3; ++i)
            g.drawLine(QPointF(r.left() + 7, r.top() - 5 + 4 * i), QPointF(r.right() - 7, r.top() - 5 + 4 * i));
    }
    g.setPen(QPen(QColor(110, 100, 80), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(paper);
    g.drawRect(r);
    // An open envelope gets a flap pointing up above its top edge. A closed one gets a V reaching
    // 9 below the top edge, with a red seal at its point.
    if (kind == EnvelopeOpen) {
        g.drawPolygon(QPolygonF({r.topLeft(), QPointF(r.center().x(), r.top() - 8), r.topRight()}));
    } else {
        g.setBrush(Qt::NoBrush);
        g.drawPolyline(QPolygonF({r.topLeft(), QPointF(r.center().x(), r.top() + 9), r.topRight()}));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(210, 50, 60));
        g.drawEllipse(QPointF(r.center().x(), r.top() + 9), 2.6, 2.6);
    }
}

// Shared by both characters, each passing its own eye and mouth positions, colours and eye radius.
// For eyes, 1 is a flat line, 2 an upward arc, and any other value an open oval shifted sideways
// by look, with a highlight. For the mouth, 0 is a curved smile, 1 a small oval, and any other
// value a larger 4.8 × 4.2 oval.
void eyesAndMouth(QPainter& g, const Pose& p, QPointF le, QPointF re, QPointF mouth, const QColor& ink, const QColor& mouthFill,
                  double eyeR)
{
    g.setBrush(Qt::NoBrush);
    for (QPointF e : {le, re}) {
        if (p.eyes == 1) {
            g.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(e + QPointF(-eyeR - 0.5, 0.5), e + QPointF(eyeR + 0.5, 0.5));
        } else if (p.eyes == 2) {
            g.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
            QPainterPath arc;
            arc.moveTo(e + QPointF(-eyeR - 0.5, 1.5));
            arc.quadTo(e + QPointF(0, -eyeR - 2), e + QPointF(eyeR + 0.5, 1.5));
            g.drawPath(arc);
        } else {
            g.setPen(Qt::NoPen);
            g.setBrush(ink);
            g.drawEllipse(e + QPointF(p.look, 0), eyeR, eyeR * 1.25);
            g.setBrush(QColor(255, 255, 255, 220));
            g.drawEllipse(e + QPointF(p.look + eyeR * 0.35, -eyeR * 0.45), eyeR * 0.35, eyeR * 0.35);
            g.setBrush(Qt::NoBrush);
        }
    }
    if (p.mouth == 0) {
        g.setPen(QPen(mouthFill, 2, Qt::SolidLine, Qt::RoundCap));
        g.setBrush(Qt::NoBrush);
        QPainterPath s;
        s.moveTo(mouth + QPointF(-5, -1));
        s.quadTo(mouth + QPointF(0, 4), mouth + QPointF(5, -1));
        g.drawPath(s);
    } else {
        g.setPen(QPen(mouthFill.darker(130), 1));
        g.setBrush(mouthFill);
        const double rx = p.mouth == 1 ? 3.6 : 4.8, ry = p.mouth == 1 ? 2.4 : 4.2;
        g.drawEllipse(mouth + QPointF(0, 1), rx, ry);
    }
}

// The wizard: tall starry hat, white beard, indigo robe, and a wand for announcements.
void paintWizard(QPainter& g, const Pose& p)
{
    // The wizard is painted back to front (shoes, robe, sleeves, head, beard, face, mustache,
    // brows, hat, then prop and hands), so each part covers the ones painted before it.
    const QColor robe(88, 66, 178), robeDark(44, 30, 108), gold(252, 206, 64);
    const QColor skin(248, 208, 170), skinDark(214, 150, 112), beard(250, 250, 250), beardLine(160, 160, 175);
    const QPen outline(robeDark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // shoes
    g.setPen(QPen(QColor(60, 40, 25), 1));
    g.setBrush(QColor(110, 70, 40));
    g.drawEllipse(QPointF(52, 151), 10, 4.5);
    g.drawEllipse(QPointF(76, 151), 10, 4.5);

    // robe
    QPainterPath robePath;
    // The robe widens from a 30-wide neck (49 to 79) to a hem curving between 28 and 100.
    robePath.moveTo(49, 80);
    robePath.lineTo(79, 80);
    robePath.cubicTo(88, 100, 96, 128, 100, 147);
    robePath.quadTo(64, 155, 28, 147);
    robePath.cubicTo(32, 128, 40, 100, 49, 80);
    g.setPen(outline);
    g.setBrush(robe);
    g.drawPath(robePath);
    g.setPen(QPen(gold, 3, Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    QPainterPath hem;
    hem.moveTo(31, 141);
    hem.quadTo(64, 149, 97, 141);
    g.drawPath(hem);
    starShape(g, {44, 126}, 4.5, gold);
    starShape(g, {84, 118}, 4, gold);
    starShape(g, {67, 133}, 3.2, gold);

    // arms: wide sleeves and hands
    auto arm = [&](QPointF shoulder, double deg, bool left) {
        // Each sleeve is drawn twice along the same line, first 14 wide in the dark colour and
        // then 11 wide in the robe colour, leaving a 1.5 outline. The cuff sits 21 along the
        // 27-long arm. Dividing by 21 makes d a unit vector, and n, at right angles to it, lays a
        // 13-wide gold band across the cuff. The hand point is returned so the hand can be painted
        // last.
        const QPointF hand = armEnd(shoulder, deg, 27, left);
        const QPointF cuff = armEnd(shoulder, deg, 21, left);
        g.setPen(QPen(robeDark, 14, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(shoulder, cuff);
        g.setPen(QPen(robe, 11, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(shoulder, cuff);
        g.setPen(QPen(gold, 2.5, Qt::SolidLine, Qt::RoundCap));
        const QPointF d = (cuff - shoulder) / 21.0;
        const QPointF n(-d.y(), d.x());
        g.drawLine(cuff + n * 6.5, cuff - n * 6.5);
        return hand;
    };
    const QPointF handL = arm({51, 86}, p.armL, true);
    // The right shoulder is kept because the wand's direction is measured from it.
    const QPointF shoulderR(77, 86);
    const QPointF handR = arm(shoulderR, p.armR, false);

    // head
    g.setPen(QPen(skinDark, 1.5));
    g.setBrush(skin);
    g.drawEllipse(QPointF(64, 58), 17, 17);
    g.drawEllipse(QPointF(47, 59), 3.5, 5);
    g.drawEllipse(QPointF(81, 59), 3.5, 5);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(240, 140, 140, 120));
    g.drawEllipse(QPointF(54, 63), 3.8, 3);
    g.drawEllipse(QPointF(74, 63), 3.8, 3);

    // beard
    QPainterPath beardPath;
    // The beard is drawn after the head, so it covers the lower face from ear to ear down to its
    // point at y 113.
    beardPath.moveTo(47, 58);
    beardPath.cubicTo(43, 86, 56, 104, 64, 113);
    beardPath.cubicTo(72, 104, 85, 86, 81, 58);
    beardPath.cubicTo(78, 66, 72, 68, 64, 68);
    beardPath.cubicTo(56, 68, 50, 66, 47, 58);
    g.setPen(QPen(beardLine, 1.5));
    g.setBrush(beard);
    g.drawPath(beardPath);
    g.setPen(QPen(QColor(215, 215, 225), 1.2, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(58, 84), QPointF(60, 96));
    g.drawLine(QPointF(70, 84), QPointF(68, 96));
    g.drawLine(QPointF(64, 88), QPointF(64, 104));

    eyesAndMouth(g, p, {58, 55}, {70, 55}, {64, 72}, QColor(40, 30, 40), QColor(150, 40, 55), 2.4);

    // mustache and nose over the mouth
    g.setPen(QPen(beardLine, 1.2));
    g.setBrush(beard);
    g.drawEllipse(QPointF(58.5, 67.5), 6.5, 3.6);
    g.drawEllipse(QPointF(69.5, 67.5), 6.5, 3.6);
    g.setPen(QPen(skinDark, 1));
    g.setBrush(QColor(240, 180, 150));
    g.drawEllipse(QPointF(64, 62), 3.8, 3.4);
    // eyebrows
    g.setPen(QPen(beardLine, 4, Qt::SolidLine, Qt::RoundCap));
    // The brows rise by 1.5 when the mark shows or the mouth is wide open. Each brow is drawn 4
    // wide in the line colour, then 2.6 wide in white over it, which outlines it.
    const double lift = (p.mark || p.mouth == 2) ? -1.5 : 0;
    g.drawLine(QPointF(54, 50 + lift), QPointF(61, 49 + lift));
    g.drawLine(QPointF(67, 49 + lift), QPointF(74, 50 + lift));
    g.setPen(QPen(beard, 2.6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(54, 50 + lift), QPointF(61, 49 + lift));
    g.drawLine(QPointF(67, 49 + lift), QPointF(74, 50 + lift));

    // hat: a bent cone over a wide brim
    QPainterPath cone;
    // The hat is painted after the head so it covers the top of it; the brim ellipse comes after
    // the cone and hides the cone's base.
    cone.moveTo(46, 44);
    cone.cubicTo(50, 32, 60, 18, 80, 10);
    cone.cubicTo(74, 20, 78, 32, 83, 44);
    cone.closeSubpath();
    g.setPen(outline);
    g.setBrush(robe);
    g.drawPath(cone);
    g.setBrush(robe.darker(115));
    g.drawEllipse(QPointF(64, 45), 28, 5.5);
    starShape(g, {62, 34}, 4.5, gold);
    starShape(g, {72, 22}, 3, gold);
    // a crescent moon on the hat
    QPainterPath moon;
    // The crescent is a disc with a smaller, offset disc subtracted from it.
    moon.addEllipse(QPointF(74, 36), 4.2, 4.2);
    QPainterPath bite;
    bite.addEllipse(QPointF(76, 34.5), 3.6, 3.6);
    g.setPen(Qt::NoPen);
    g.setBrush(gold);
    g.drawPath(moon.subtracted(bite));
    starShape(g, {80.5, 10}, 3.2, gold);

    // hands on top of everything they hold
    auto handAt = [&](QPointF h) {
        // Hands are painted last so they lie over the sleeves, and the right hand goes after its
        // prop so it covers the grip.
        g.setPen(QPen(skinDark, 1.3));
        g.setBrush(skin);
        g.drawEllipse(h, 5.5, 5.5);
    };
    handAt(handL);
    if (p.prop == Wand) {
        // handR is 27 from shoulderR, so this gives a unit vector along the arm. The wand runs
        // from 4 behind the hand to 22 beyond it, and its star's radius grows from 5 to 8 as
        // sparkle goes from 0 to 1.
        const QPointF dir = (handR - shoulderR) / 27.0;
        const QPointF tip = handR + dir * 22;
        g.setPen(QPen(QColor(95, 60, 30), 3.2, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(handR - dir * 4, tip);
        starShape(g, tip, 5 + 3 * p.sparkle, QColor(255, 236, 120));
    } else if (p.prop != NoProp) {
        envelope(g, handR, p.prop);
    }
    handAt(handR);
}

// The nurse robot: white shell, nurse's cap, a glowing face screen and teal arms.
void paintNurseRobot(QPainter& g, const Pose& p)
{
    // The robot is painted back to front as well: wheels, arms, body, joints, head, face, cap,
    // then prop and hands.
    const QColor shell(247, 250, 252), line(70, 104, 124), teal(40, 170, 158), tealDark(22, 112, 106);
    const QColor screen(26, 50, 72), glow(130, 236, 255), red(222, 52, 64);

    // wheel base
    g.setPen(QPen(QColor(40, 48, 56), 1.2));
    g.setBrush(QColor(86, 96, 108));
    g.drawRoundedRect(QRectF(42, 142, 44, 12), 6, 6);
    g.setBrush(QColor(150, 160, 170));
    g.drawEllipse(QPointF(50, 148), 4, 4);
    g.drawEllipse(QPointF(78, 148), 4, 4);

    // arms behind the body's edge
    auto arm = [&](QPointF shoulder, double deg, bool left) {
        // Arms come before the body so the body's edge hides their inner ends. Each arm is a
        // 9-wide dark line under a 6.5-wide teal one, with a joint disc 14 along.
        const QPointF hand = armEnd(shoulder, deg, 28, left);
        const QPointF elbow = armEnd(shoulder, deg, 14, left);
        g.setPen(QPen(tealDark, 9, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(shoulder, hand);
        g.setPen(QPen(teal, 6.5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(shoulder, hand);
        g.setPen(QPen(line, 1));
        g.setBrush(QColor(200, 215, 222));
        g.drawEllipse(elbow, 3.4, 3.4);
        return hand;
    };
    const QPointF handL = arm({44, 96}, p.armL, true);
    const QPointF shoulderR(84, 96);
    const QPointF handR = arm(shoulderR, p.armR, false);

    // body
    QPainterPath body;
    body.addRoundedRect(QRectF(40, 84, 48, 60), 16, 16);
    g.setPen(QPen(line, 2));
    g.setBrush(shell);
    g.drawPath(body);
    // The teal band is clipped to the rounded body so its ends follow the corners. restore drops
    // the clip, and the outline is drawn again over the band's edges.
    g.save();
    g.setClipPath(body);
    g.setPen(Qt::NoPen);
    g.setBrush(teal);
    g.drawRect(QRectF(40, 126, 48, 7));
    g.restore();
    g.setPen(QPen(line, 2));
    g.setBrush(Qt::NoBrush);
    g.drawPath(body);
    // red cross on the chest
    g.setPen(Qt::NoPen);
    g.setBrush(red);
    g.drawRoundedRect(QRectF(57, 104, 14, 5), 1.5, 1.5);
    g.drawRoundedRect(QRectF(61.5, 99.5, 5, 14), 1.5, 1.5);
    // shoulder joints
    g.setPen(QPen(line, 1.2));
    g.setBrush(QColor(200, 215, 222));
    g.drawEllipse(QPointF(44, 96), 5, 5);
    g.drawEllipse(QPointF(84, 96), 5, 5);

    // neck and head
    g.setPen(QPen(line, 1.2));
    g.setBrush(QColor(170, 185, 195));
    g.drawRect(QRectF(57, 78, 14, 8));
    g.setPen(QPen(line, 1.2));
    g.setBrush(teal);
    // The teal ear discs are drawn before the head, which then covers their inner halves.
    g.drawEllipse(QPointF(35, 58), 5, 8);
    g.drawEllipse(QPointF(93, 58), 5, 8);
    g.setPen(QPen(line, 2));
    g.setBrush(shell);
    g.drawRoundedRect(QRectF(35, 36, 58, 45), 17, 17);
    g.setPen(QPen(QColor(12, 28, 40), 1.2));
    g.setBrush(screen);
    g.drawRoundedRect(QRectF(42, 44, 44, 30), 11, 11);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 120, 150, 110));
    g.drawEllipse(QPointF(49, 66), 3.2, 2.2);
    g.drawEllipse(QPointF(79, 66), 3.2, 2.2);
    // The glow colour serves for both eyes and mouth, drawn over the dark screen.
    eyesAndMouth(g, p, {55, 56}, {73, 56}, {64, 66}, glow, glow, 3.4);

    // nurse's cap
    QPainterPath cap;
    cap.moveTo(45, 39);
    cap.lineTo(48, 22);
    cap.quadTo(64, 15, 80, 22);
    cap.lineTo(83, 39);
    cap.quadTo(64, 43, 45, 39);
    g.setPen(QPen(line, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(Qt::white);
    g.drawPath(cap);
    g.setPen(QPen(QColor(190, 205, 215), 1.2));
    g.drawLine(QPointF(47, 33), QPointF(81, 33));
    g.setPen(Qt::NoPen);
    g.setBrush(red);
    g.drawRoundedRect(QRectF(59, 25, 10, 3.6), 1, 1);
    g.drawRoundedRect(QRectF(62.2, 21.8, 3.6, 10), 1, 1);

    // hands (and what the right one holds)
    auto handAt = [&](QPointF h) {
        g.setPen(QPen(line, 1.3));
        g.setBrush(shell);
        g.drawEllipse(h, 5.8, 5.8);
    };
    handAt(handL);
    if (p.prop == Wand) {
        // the robot points with a little light instead of a wand
        const QPointF dir = (handR - shoulderR) / 28.0;
        starShape(g, handR + dir * 12, 5 + 3 * p.sparkle, QColor(255, 236, 120), 4);
    } else if (p.prop != NoProp) {
        envelope(g, handR, p.prop);
    }
    handAt(handR);
}

QImage render(const Painter& paint, const Pose& p)
{
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.save();
    g.setOpacity(p.opacity);
    // Moving to the feet plus bob, rotating, scaling and then moving back makes lean and scale
    // pivot about kFeet, while bob shifts the whole figure. At scale 0.2 the head centre (64, 58)
    // maps to (64, 134.8) and the feet stay put.
    g.translate(kFeet + QPointF(0, p.bob));
    g.rotate(p.lean);
    g.scale(p.scale, p.scale);
    g.translate(-kFeet);
    paint(g, p);
    // Sparkles and the mark are drawn without lean and scale. Opacity is set again because restore
    // resets it, and the mark follows bob only.
    g.restore();
    g.setOpacity(p.opacity);
    sparkles(g, p);
    if (p.mark)
        exclamation(g, {106, 22 + p.bob});
    return img;
}

// Collects frames, frame ids and animations. frames and frameIds grow together, so id "fN" names
// frames[N].
struct Builder {
    CharacterData data;
    Painter paint;
    QHash<QString, int> byPose;

    int frame(const Pose& p)
    {
        // A pose seen before returns its existing index. Otherwise it is rendered, appended and
        // remembered under its key, so the rest pose, used by many animations, is rendered only
        // once.
        const QString k = p.key();
        const auto it = byPose.constFind(k);
        if (it != byPose.constEnd())
            return *it;
        const int idx = int(data.frames.size());
        data.frameIds << QStringLiteral("f%1").arg(idx);
        data.frames << render(paint, p);
        byPose.insert(k, idx);
        return idx;
    }
    void animation(const QString& name, const QList<std::pair<Pose, int>>& steps)
    {
        // Each step becomes a frame index plus its duration in ms, kept in the given order, and
        // the animation is appended once all its steps are in.
        Animation a;
        a.name = name;
        for (const auto& [pose, ms] : steps)
            a.frames << AnimationFrame{frame(pose), ms};
        data.animations << a;
    }
};

// The same choreography for both characters; `rest` is the character's own standing pose and
// `hasWand` chooses the wizard's wand for announcements.
CharacterData build(const QString& name, const Painter& paint, const Pose& rest)
{
    Builder b;
    b.data.name = name;
    b.data.size = QSize(kW, kH);
    b.paint = paint;
    // P copies rest and applies the tweak, so every field a step does not set keeps the rest
    // value: arms at 14 and the rest at Pose's defaults.
    auto P = [&](auto&& tweak) {
        Pose p = rest;
        tweak(p);
        return p;
    };

    // RestPose is the rest frame alone, held 1000 ms. Being the first pose rendered, it becomes
    // frame f0.
    b.animation(QStringLiteral("RestPose"), {{rest, 1000}});

    QList<std::pair<Pose, int>> show;
    // Show grows through scales 0.2, 0.45, 0.75 and an overshoot of 1.06 to 1.0, at 80 ms each.
    // Opacity is 0.35 + 0.18 × i capped at 1 (0.35, 0.53, 0.71, 0.89, then 1 instead of 1.07).
    // Sparkle falls from 1 to 0.2, twinkle alternates, and the eyes are happy in every step but
    // the last.
    const double scales[] = {0.2, 0.45, 0.75, 1.06, 1.0};
    for (int i = 0; i < 5; ++i)
        show.append({P([&](Pose& p) {
                         p.scale = scales[i];
                         p.opacity = qMin(1.0, 0.35 + 0.18 * i);
                         p.sparkle = 1.0 - 0.2 * i;
                         p.twinkle = i % 2;
                         p.eyes = i < 4 ? 2 : 0;
                     }),
                     80});
    b.animation(QStringLiteral("Show"), show);
    // Hide plays Show's steps backwards, reusing their frames, then adds one new frame shrunk to
    // 0.05 at opacity 0.2.
    QList<std::pair<Pose, int>> hide;
    for (int i = 4; i >= 0; --i)
        hide.append(show[i]);
    hide.append({P([](Pose& p) {
                     p.scale = 0.05;
                     p.opacity = 0.2;
                     p.sparkle = 1;
                     p.twinkle = 1;
                 }),
                 80});
    b.animation(QStringLiteral("Hide"), hide);

    // Speak's six steps mix the three mouth shapes with small arm lifts. The step that only sets
    // mouth 0 equals the rest pose and reuses its frame.
    b.animation(QStringLiteral("Speak"), {{P([](Pose& p) { p.mouth = 1; }), 110},
                                          {P([](Pose& p) {
                                               p.mouth = 2;
                                               p.armR = 34;
                                           }),
                                           130},
                                          {P([](Pose& p) {
                                               p.mouth = 1;
                                               p.armR = 24;
                                           }),
                                           110},
                                          {P([](Pose& p) { p.mouth = 0; }), 120},
                                          {P([](Pose& p) {
                                               p.mouth = 2;
                                               p.armL = 30;
                                           }),
                                           130},
                                          {P([](Pose& p) { p.mouth = 1; }), 110}});

    // Move rocks side to side: lean ±3 with bob -3 and the arms swinging opposite ways. Each
    // tilted step is followed by one with bob 0, which equals the rest pose and reuses its frame.
    b.animation(QStringLiteral("Move"), {{P([](Pose& p) {
                                              p.bob = -3;
                                              p.lean = 3;
                                              p.armL = 24;
                                              p.armR = 4;
                                          }),
                                          100},
                                         {P([](Pose& p) { p.bob = 0; }), 100},
                                         {P([](Pose& p) {
                                              p.bob = -3;
                                              p.lean = -3;
                                              p.armL = 4;
                                              p.armR = 24;
                                          }),
                                          100},
                                         {P([](Pose& p) { p.bob = 0; }), 100}});

    // Wave raises the right arm to 100, swings it between 165 and 135 three times, lowers it to 70
    // and returns to rest. The six swing steps hold only two distinct poses, so only two frames
    // are rendered for them.
    QList<std::pair<Pose, int>> wave{{P([](Pose& p) {
                                          p.armR = 100;
                                          p.eyes = 2;
                                      }),
                                      110}};
    for (int i = 0; i < 3; ++i) {
        wave.append({P([](Pose& p) {
                         p.armR = 165;
                         p.eyes = 2;
                         p.mouth = 2;
                     }),
                     140});
        wave.append({P([](Pose& p) {
                         p.armR = 135;
                         p.eyes = 2;
                         p.mouth = 2;
                     }),
                     140});
    }
    wave.append({P([](Pose& p) { p.armR = 70; }), 110});
    wave.append({rest, 150});
    b.animation(QStringLiteral("Wave"), wave);

    // Greet raises the right arm with a smile, then bows: lowered by bob 2 and 3, shrunk to 0.97
    // and 0.95, eyes closed.
    b.animation(QStringLiteral("Greet"), {{P([](Pose& p) {
                                               p.armR = 150;
                                               p.eyes = 2;
                                               p.mouth = 2;
                                           }),
                                           160},
                                          {P([](Pose& p) {
                                               p.armR = 170;
                                               p.eyes = 2;
                                               p.mouth = 2;
                                           }),
                                           160},
                                          {P([](Pose& p) {
                                               p.armR = 145;
                                               p.eyes = 2;
                                               p.mouth = 2;
                                           }),
                                           160},
                                          {P([](Pose& p) {
                                               p.bob = 2;
                                               p.scale = 0.97;
                                               p.eyes = 1;
                                               p.armL = 30;
                                               p.armR = 30;
                                           }),
                                           220},
                                          {P([](Pose& p) {
                                               p.bob = 3;
                                               p.scale = 0.95;
                                               p.eyes = 1;
                                               p.armL = 34;
                                               p.armR = 34;
                                           }),
                                           300},
                                          {P([](Pose& p) { p.eyes = 2; }), 200},
                                          {rest, 150}});

    // Announce lifts the wand (the light, for the robot). The four held steps at 168 show the mark
    // and alternate sparkle 1 and 0.7, twinkle switching sets on the 0.7 steps, so the sparkles
    // and the wand star flicker.
    b.animation(QStringLiteral("Announce"), {{P([](Pose& p) {
                                                  p.armR = 80;
                                                  p.prop = Wand;
                                              }),
                                              140},
                                             {P([](Pose& p) {
                                                  p.armR = 140;
                                                  p.armL = 40;
                                                  p.prop = Wand;
                                                  p.sparkle = 0.4;
                                              }),
                                              140},
                                             {P([](Pose& p) {
                                                  p.armR = 168;
                                                  p.armL = 70;
                                                  p.prop = Wand;
                                                  p.sparkle = 1;
                                                  p.mouth = 2;
                                                  p.mark = true;
                                              }),
                                              200},
                                             {P([](Pose& p) {
                                                  p.armR = 168;
                                                  p.armL = 70;
                                                  p.prop = Wand;
                                                  p.sparkle = 0.7;
                                                  p.twinkle = 1;
                                                  p.mouth = 2;
                                                  p.mark = true;
                                              }),
                                              200},
                                             {P([](Pose& p) {
                                                  p.armR = 168;
                                                  p.armL = 70;
                                                  p.prop = Wand;
                                                  p.sparkle = 1;
                                                  p.mouth = 1;
                                                  p.mark = true;
                                              }),
                                              200},
                                             {P([](Pose& p) {
                                                  p.armR = 168;
                                                  p.armL = 70;
                                                  p.prop = Wand;
                                                  p.sparkle = 0.7;
                                                  p.twinkle = 1;
                                                  p.mouth = 2;
                                                  p.mark = true;
                                              }),
                                              200},
                                             {P([](Pose& p) {
                                                  p.armR = 120;
                                                  p.armL = 40;
                                                  p.prop = Wand;
                                                  p.sparkle = 0.3;
                                              }),
                                              150},
                                             {P([](Pose& p) {
                                                  p.armR = 60;
                                                  p.prop = Wand;
                                              }),
                                              140},
                                             {rest, 150}});

    // GetAttention crouches (bob 3, scale 0.96), then jumps twice with bob -8 and both arms at
    // 160. The mark shows in every step up to the final rest.
    b.animation(QStringLiteral("GetAttention"), {{P([](Pose& p) {
                                                      p.bob = 3;
                                                      p.scale = 0.96;
                                                      p.armL = 35;
                                                      p.armR = 35;
                                                  }),
                                                  100},
                                                 {P([](Pose& p) {
                                                      p.bob = -8;
                                                      p.armL = 160;
                                                      p.armR = 160;
                                                      p.mouth = 2;
                                                      p.mark = true;
                                                  }),
                                                  120},
                                                 {P([](Pose& p) {
                                                      p.bob = -4;
                                                      p.armL = 150;
                                                      p.armR = 150;
                                                      p.mouth = 2;
                                                      p.mark = true;
                                                  }),
                                                  100},
                                                 {P([](Pose& p) {
                                                      p.bob = 0;
                                                      p.armL = 140;
                                                      p.armR = 140;
                                                      p.mouth = 2;
                                                      p.mark = true;
                                                  }),
                                                  100},
                                                 {P([](Pose& p) {
                                                      p.bob = -8;
                                                      p.armL = 160;
                                                      p.armR = 160;
                                                      p.mouth = 2;
                                                      p.mark = true;
                                                  }),
                                                  120},
                                                 {P([](Pose& p) {
                                                      p.bob = 0;
                                                      p.armL = 140;
                                                      p.armR = 140;
                                                      p.mouth = 1;
                                                      p.mark = true;
                                                  }),
                                                  160},
                                                 {P([](Pose& p) {
                                                      p.armL = 60;
                                                      p.armR = 60;
                                                      p.mark = true;
                                                  }),
                                                  160},
                                                 {rest, 150}});

    // Explain gestures with the left arm while looking left (look -1.5), then with the right arm
    // while looking right.
    b.animation(QStringLiteral("Explain"), {{P([](Pose& p) {
                                                 p.armL = 60;
                                                 p.mouth = 1;
                                             }),
                                             160},
                                            {P([](Pose& p) {
                                                 p.armL = 85;
                                                 p.mouth = 2;
                                                 p.look = -1.5;
                                             }),
                                             200},
                                            {P([](Pose& p) {
                                                 p.armL = 75;
                                                 p.mouth = 1;
                                                 p.look = -1.5;
                                             }),
                                             200},
                                            {P([](Pose& p) {
                                                 p.armL = 40;
                                                 p.armR = 70;
                                                 p.mouth = 2;
                                             }),
                                             200},
                                            {P([](Pose& p) {
                                                 p.armL = 30;
                                                 p.armR = 85;
                                                 p.mouth = 1;
                                                 p.look = 1.5;
                                             }),
                                             200},
                                            {rest, 150}});

    // Pleased bounces twice with bob -4 and happy eyes, then settles through a happy-eyed step to
    // rest.
    b.animation(QStringLiteral("Pleased"), {{P([](Pose& p) {
                                                 p.armL = 45;
                                                 p.armR = 45;
                                                 p.eyes = 2;
                                                 p.mouth = 2;
                                             }),
                                             150},
                                            {P([](Pose& p) {
                                                 p.armL = 50;
                                                 p.armR = 50;
                                                 p.eyes = 2;
                                                 p.mouth = 2;
                                                 p.bob = -4;
                                             }),
                                             150},
                                            {P([](Pose& p) {
                                                 p.armL = 45;
                                                 p.armR = 45;
                                                 p.eyes = 2;
                                                 p.mouth = 2;
                                             }),
                                             150},
                                            {P([](Pose& p) {
                                                 p.armL = 50;
                                                 p.armR = 50;
                                                 p.eyes = 2;
                                                 p.mouth = 2;
                                                 p.bob = -4;
                                             }),
                                             150},
                                            {P([](Pose& p) { p.eyes = 2; }), 250},
                                            {rest, 150}});

    // Idle1_1 looks left and right with a blink after each. Both blinks are the same pose and
    // share one frame, and the rest steps reuse the rest frame.
    b.animation(QStringLiteral("Idle1_1"), {{P([](Pose& p) { p.look = -1.8; }), 500},
                                            {rest, 300},
                                            {P([](Pose& p) { p.eyes = 1; }), 120},
                                            {P([](Pose& p) { p.look = 1.8; }), 500},
                                            {rest, 300},
                                            {P([](Pose& p) { p.eyes = 1; }), 120},
                                            {rest, 200}});

    // MailCheckFull raises a closed envelope, looks at it, and shows the mark. It ends holding the
    // envelope, without a rest step.
    b.animation(QStringLiteral("MailCheckFull"), {{P([](Pose& p) {
                                                       p.armR = 70;
                                                       p.prop = Envelope;
                                                   }),
                                                   150},
                                                  {P([](Pose& p) {
                                                       p.armR = 125;
                                                       p.prop = Envelope;
                                                       p.look = 2;
                                                   }),
                                                   200},
                                                  {P([](Pose& p) {
                                                       p.armR = 125;
                                                       p.prop = Envelope;
                                                       p.look = 2;
                                                       p.mark = true;
                                                       p.mouth = 2;
                                                   }),
                                                   260},
                                                  {P([](Pose& p) {
                                                       p.armR = 132;
                                                       p.prop = Envelope;
                                                       p.look = 2;
                                                       p.mark = true;
                                                       p.mouth = 2;
                                                       p.bob = -3;
                                                   }),
                                                   160},
                                                  {P([](Pose& p) {
                                                       p.armR = 125;
                                                       p.prop = Envelope;
                                                       p.look = 2;
                                                       p.mark = true;
                                                       p.mouth = 1;
                                                   }),
                                                   260}});

    // MailNext shows the envelope opened, blinks, lowers it, swaps it for a blue envelope and
    // raises that one. It too ends holding the envelope.
    b.animation(QStringLiteral("MailNext"), {{P([](Pose& p) {
                                                  p.armR = 125;
                                                  p.prop = EnvelopeOpen;
                                                  p.look = 2;
                                              }),
                                              220},
                                             {P([](Pose& p) {
                                                  p.armR = 125;
                                                  p.prop = EnvelopeOpen;
                                                  p.look = 2;
                                                  p.eyes = 1;
                                              }),
                                              120},
                                             {P([](Pose& p) {
                                                  p.armR = 70;
                                                  p.prop = EnvelopeOpen;
                                              }),
                                              150},
                                             {P([](Pose& p) {
                                                  p.armR = 70;
                                                  p.prop = EnvelopeBlue;
                                              }),
                                              150},
                                             {P([](Pose& p) {
                                                  p.armR = 125;
                                                  p.prop = EnvelopeBlue;
                                                  p.look = 2;
                                              }),
                                              220},
                                             {P([](Pose& p) {
                                                  p.armR = 125;
                                                  p.prop = EnvelopeBlue;
                                                  p.look = 2;
                                                  p.mouth = 1;
                                              }),
                                              220}});

    // MailReturn lowers the envelope and ends at rest. The step with the arm at 20 has no prop, so
    // the envelope is gone from that step on.
    b.animation(QStringLiteral("MailReturn"), {{P([](Pose& p) {
                                                    p.armR = 110;
                                                    p.prop = Envelope;
                                                }),
                                                150},
                                               {P([](Pose& p) {
                                                    p.armR = 70;
                                                    p.prop = Envelope;
                                                }),
                                                150},
                                               {P([](Pose& p) {
                                                    p.armR = 30;
                                                    p.prop = Envelope;
                                                    p.scale = 0.98;
                                                }),
                                                150},
                                               {P([](Pose& p) {
                                                    p.armR = 20;
                                                    p.eyes = 2;
                                                }),
                                                200},
                                               {rest, 150}});

    return b.data;
}

// Both characters stand with arms at 14°, slightly wider than Pose's default of 12.
Pose restPose()
{
    Pose p;
    p.armL = 14;
    p.armR = 14;
    return p;
}

} // namespace

// The same fifteen names, in the order build adds the animations.
QStringList animationNames()
{
    return {QStringLiteral("RestPose"),      QStringLiteral("Show"),     QStringLiteral("Hide"),      QStringLiteral("Speak"),
            QStringLiteral("Move"),          QStringLiteral("Wave"),     QStringLiteral("Greet"),     QStringLiteral("Announce"),
            QStringLiteral("GetAttention"),  QStringLiteral("Explain"),  QStringLiteral("Pleased"),   QStringLiteral("Idle1_1"),
            QStringLiteral("MailCheckFull"), QStringLiteral("MailNext"), QStringLiteral("MailReturn")};
}

// Both characters share the rest pose and the choreography; only the painter differs, so each gets
// the same animations drawn with its own frames.
CharacterData drawWizard(const QString& name) { return build(name, paintWizard, restPose()); }

CharacterData drawNurseRobot(const QString& name) { return build(name, paintNurseRobot, restPose()); }

} // namespace qagent::art
