/*
 * Maps each Picture to a pixmap, taken either from the program's own outlook icons or from the
 * current style's standard icons. Buttons and labels then show that pixmap at a given square size.
 */
#include "billing/CashPictures.h"

#include "core/OutlookBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QStyle>

namespace cashpictures {

namespace {
// Standard icons are rendered at 64 by 64, leaving room to scale down cleanly.
QPixmap standard(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which).pixmap(64, 64); }
} // namespace

QPixmap picture(Picture p)
{
    switch (p) {
    case Picture::Cash: return outlook::icon(1);
    case Picture::Ledger: return outlook::icon(22);
    case Picture::Search: return outlook::icon(25);
    case Picture::AddWalkIn: return outlook::icon(3);
    case Picture::Display: return outlook::icon(33);
    case Picture::Save: return standard(QStyle::SP_DialogSaveButton);
    case Picture::Print: return outlook::icon(21);
    case Picture::Revoke: return standard(QStyle::SP_TrashIcon);
    case Picture::Close: return outlook::icon(40);
    }
    // A value outside the enum yields a null pixmap.
    return {};
}

void put(QAbstractButton* button, Picture p, int size)
{
    button->setIcon(QIcon(picture(p)));
    button->setIconSize(QSize(size, size));
}

void put(QLabel* label, Picture p, int size)
{
    // The pixmap is scaled to device pixels and then tagged with the ratio, so on a ratio-2 screen
    // size 32 becomes 64 physical pixels but still shows 32 logical pixels across.
    QPixmap pm = picture(p).scaled(QSize(size, size) * label->devicePixelRatioF(), Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
    pm.setDevicePixelRatio(label->devicePixelRatioF());
    label->setPixmap(pm);
    label->setAlignment(Qt::AlignCenter);
}

} // namespace cashpictures
