/*
 * Measures the pixels a QLineEdit gives its text and shrinks the box's font until the text fits.
 * keepTextWhole keeps the font the box has when called; on every textChanged it starts again from
 * that font and steps down while fits() finds the text's advance larger than textRoom(), so a
 * shorter text gets the full size back.
 */
#include "platform/ui/AmountBox.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace qui {

namespace {

constexpr int kEditMargin = 2; // the line edit's own margin either side of its text
constexpr qreal kSmallestPoints = 5;

bool fits(const QLineEdit* box, const QFont& font) { return QFontMetrics(font).horizontalAdvance(box->text()) <= textRoom(box); }

} // namespace

int textRoom(const QLineEdit* box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->contentsRect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    const QMargins text = box->textMargins();
    const int caret = box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box);
    // One pixel more and the caret width are taken off, so text that fits still shows whole with
    // the caret at its end.
    return contents.width() - text.left() - text.right() - 2 * kEditMargin - 1 - caret;
}

void keepTextWhole(QLineEdit* box)
{
    const QFont design = box->font();
    QObject::connect(box, &QLineEdit::textChanged, box, [box, design] {
        QFont f = design;
        // Point fonts step 0.5 pt down to 5 pt; pixel fonts step 1 px down to 5 x 4/3, about 6.7
        // px. A font that still doesn't fit at the smallest size is left there.
        const bool points = f.pointSizeF() > 0;
        qreal size = points ? f.pointSizeF() : f.pixelSize();
        const qreal step = points ? 0.5 : 1;
        const qreal smallest = points ? kSmallestPoints : kSmallestPoints * 4 / 3;
        while (!fits(box, f) && size - step >= smallest) {
            size -= step;
            if (points)
                f.setPointSizeF(size);
            else
                f.setPixelSize(int(size));
        }
        // The font is set only when it changed, which avoids needless relayouts on each keystroke.
        if (box->font() != f)
            box->setFont(f);
    });
}

} // namespace qui
