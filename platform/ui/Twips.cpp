#include "platform/ui/Twips.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace qui {

void placeTw(QWidget* w, int left, int top, int width, int height) { w->setGeometry(twRect(left, top, width, height)); }

void resizeTw(QWidget* w, int width, int height) { w->resize(twSize(width, height)); }

QColor rgb(int r, int g, int b) { return QColor(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255)); }

namespace {

QColor systemColor(quint32 index)
{
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0x00: return pal.color(QPalette::Window); // scroll bars
    case 0x01: return pal.color(QPalette::Dark); // desktop
    case 0x02: return pal.color(QPalette::Highlight); // active title bar
    case 0x03: return pal.color(QPalette::Mid); // inactive title bar
    case 0x04: return pal.color(QPalette::Window); // menu bar
    case 0x05: return pal.color(QPalette::Base); // window background
    case 0x06: return pal.color(QPalette::Shadow); // window frame
    case 0x07: return pal.color(QPalette::WindowText); // menu text
    case 0x08: return pal.color(QPalette::Text); // window text
    case 0x09: return pal.color(QPalette::HighlightedText); // active title text
    case 0x0A: return pal.color(QPalette::Mid); // active border
    case 0x0B: return pal.color(QPalette::Mid); // inactive border
    case 0x0C: return pal.color(QPalette::Dark); // application workspace
    case 0x0D: return pal.color(QPalette::Highlight); // highlight
    case 0x0E: return pal.color(QPalette::HighlightedText); // highlight text
    case 0x0F: return pal.color(QPalette::Button); // button face
    case 0x10: return pal.color(QPalette::Dark); // button shadow
    case 0x11: return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 0x12: return pal.color(QPalette::ButtonText); // button text
    case 0x13: return pal.color(QPalette::Inactive, QPalette::WindowText); // inactive title text
    case 0x14: return pal.color(QPalette::Light); // button highlight
    case 0x15: return pal.color(QPalette::Shadow); // 3-D dark shadow
    case 0x16: return pal.color(QPalette::Midlight); // 3-D light
    case 0x17: return pal.color(QPalette::ToolTipText); // tool tip text
    case 0x18: return pal.color(QPalette::ToolTipBase); // tool tip background
    }
    return pal.color(QPalette::Window);
}

} // namespace

QColor vbColor(quint32 value)
{
    if (value & 0x80000000u)
        return systemColor(value & 0xFFu);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

namespace {

// Which palette roles carry a control's own background and text. A window's or frame's roles pass
// on to the controls inside it, so a container only sets the roles of its own surface.
enum class Surface { Container, Input, Button };

Surface surfaceOf(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w))
        return Surface::Input;
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w))
        return Surface::Button;
    return Surface::Container;
}

} // namespace

void setBackColor(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    switch (surfaceOf(w)) {
    case Surface::Input: pal.setColor(QPalette::Base, c); break;
    case Surface::Button: pal.setColor(QPalette::Button, c); break;
    case Surface::Container: pal.setColor(QPalette::Window, c); break;
    }
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setForeColor(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    switch (surfaceOf(w)) {
    case Surface::Input: pal.setColor(QPalette::Text, c); break;
    case Surface::Button: pal.setColor(QPalette::ButtonText, c); break;
    case Surface::Container: pal.setColor(QPalette::WindowText, c); break;
    }
    w->setPalette(pal);
}

} // namespace qui
