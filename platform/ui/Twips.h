#pragma once
#include <QColor>
#include <QRect>
#include <QSize>
#include <QtGlobal>

class QWidget;

// Sizes, positions and colours as window designs give them.
namespace qui {

// Twips (1/1440 inch) to pixels: 15 twips are one pixel at 96 dpi, rounded to the nearest pixel.
// (Qt's device-independent pixels take care of screens with other densities.)
inline int tw(int twips) { return qRound(twips / 15.0); }
inline QRect twRect(int left, int top, int width, int height) { return QRect(tw(left), tw(top), tw(width), tw(height)); }
inline QSize twSize(int width, int height) { return QSize(tw(width), tw(height)); }

// Places a control inside its parent (or a window on the screen) at a twips rectangle.
void placeTw(QWidget* w, int left, int top, int width, int height);
// Sizes a window or control in twips, keeping its position.
void resizeTw(QWidget* w, int width, int height);

// A colour from red, green and blue from 0 to 255 (out-of-range parts are clamped).
QColor rgb(int r, int g, int b);

// A colour as a design stores it: &H00BBGGRR& (blue in the high byte). A value with the high bit
// set (&H8000000F&) names a system colour; it is taken from the application's palette.
QColor vbColor(quint32 value);

// Background and text colour of a control or window (through its palette; the control fills its
// background).
void setBackColor(QWidget* w, const QColor& c);
void setForeColor(QWidget* w, const QColor& c);

} // namespace qui
